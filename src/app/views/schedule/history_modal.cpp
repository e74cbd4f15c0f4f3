/*
 * Shows an appointment's recorded changes as a scrolling column of blocks, one per record in list
 * order. Each block stacks the backend's HTML for the change, sized to its text height, then a
 * line with the user and the creation date, then a divider. The list sits in a FitScrollArea
 * capped at 480 px. "Fechar" emits finished, which open connects to dismissing the overlay.
 */
#include "history_modal.h"

#include "app/logic/appointment_details_texts.h"
#include "ui/elided_label.h"
#include "ui/fit_scroll_area.h"
#include "ui/html_fragment_view.h"
#include "ui/icons.h"
#include "ui/overlay_host.h"

#include <QAbstractTextDocumentLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace pdv {

namespace {

constexpr int blockWidth = 520;
constexpr int iconSize = 18;
constexpr int maximumListHeight = 480;
const QColor iconColor(0xFF616161);

QLabel *iconLabel(ui::Glyph glyph, const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setPixmap(ui::pixmap(glyph, iconColor, iconSize));
    return label;
}

// A name too long for the line ends in "…" and shows whole in a tip.
QLabel *textLabel(const QString &text, const QString &name)
{
    auto *label = new ui::ElidedLabel(text);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("font-size: 13px; color: #49454f;"));
    return label;
}

// The fragment at the height of its text, so the blocks read as one list.
ui::HtmlFragmentView *changeView(const QString &html)
{
    auto *view = new ui::HtmlFragmentView(html);
    view->setObjectName(QStringLiteral("historyChange"));
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->viewport()->setAutoFillBackground(false);
    view->setStyleSheet(QStringLiteral("background: transparent; font-size: 14px;"));
    view->setFixedWidth(blockWidth);
    // The text width matches the fixed view width, so the document height is measured at the width
    // it is shown at.
    view->document()->setTextWidth(blockWidth);
    // The view takes its font from its style only once it is shown, and the text grows with it:
    // the height follows every new layout of the text, so its last line is never cut off.
    const auto fitText = [view](const QSizeF &size) {
        // Rounds up so a fractional height is never cut: 37.2 px of text gives a 38 px view.
        view->setFixedHeight(static_cast<int>(std::ceil(size.height())));
    };
    QObject::connect(view->document()->documentLayout(),
                     &QAbstractTextDocumentLayout::documentSizeChanged, view, fitText);
    // Sets a first height at once, before any relayout signal arrives.
    fitText(view->document()->size());
    return view;
}

} // namespace

HistoryModal::HistoryModal(QList<AppoitmentModel> history, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("Informações do Histórico"), parent)
    , m_history(std::move(history))
{
    setObjectName(QStringLiteral("historyModal"));

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("historyList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Blocks follow the order of m_history; the trailing stretch keeps them at the top when the
    // area is taller than the list.
    for (const AppoitmentModel &record : std::as_const(m_history))
        column->addWidget(buildBlock(record));
    column->addStretch(1);

    // As tall as the changes, up to its maximum; only then does it scroll.
    auto *scroll = new ui::FitScrollArea(maximumListHeight);
    scroll->setObjectName(QStringLiteral("historyScroll"));
    scroll->setWidget(list);
    scroll->setFixedWidth(blockWidth + 16);
    setContent(scroll);

    QPushButton *close = addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("historyClose"));
    connect(close, &QPushButton::clicked, this, &HistoryModal::finished);
}

ui::Overlay *HistoryModal::open(QList<AppoitmentModel> history)
{
    auto *modal = new HistoryModal(std::move(history));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal);
    connect(modal, &HistoryModal::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

QWidget *HistoryModal::buildBlock(const AppoitmentModel &record)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("historyBlock"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(changeView(record.changesToText.value_or(QString())));

    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(iconLabel(ui::Glyph::Person, QStringLiteral("historyUserIcon")));
    const QString user = record.userName.value_or(QString());
    line->addWidget(
        textLabel(user.isEmpty() ? QStringLiteral("-") : user, QStringLiteral("historyUser")));
    line->addSpacing(16);
    line->addWidget(iconLabel(ui::Glyph::Calendar, QStringLiteral("historyDateIcon")));
    // The date text comes from AppointmentDetailsTexts::createdText applied to the record's
    // creation time.
    line->addWidget(textLabel(AppointmentDetailsTexts::createdText(record.createdAt),
                              QStringLiteral("historyDate")));
    line->addStretch(1);
    column->addLayout(line);

    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("historyDivider"));
    // A 1-px #e0e0e0 line closes every block, the last one included.
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    column->addWidget(divider);
    return block;
}

} // namespace pdv
