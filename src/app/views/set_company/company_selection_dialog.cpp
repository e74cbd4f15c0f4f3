#include "company_selection_dialog.h"

#include "app/tarvik_pdv.h"
#include "ui/flow_layout.h"
#include "ui/overlay_host.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv {

namespace {

constexpr int unitButtonWidth = 260;
constexpr int unitButtonHeight = 50;
constexpr int unitSidePadding = 8;
constexpr int unitTopPadding = 6;
constexpr int unitGap = 10;

// The unit's name is the button's label, not its text: a button reads "&" as the mark of a
// shortcut key, and names such as "Salão & Boutique" must read as they are. It wraps, so two
// units that differ only at the end of a long name are told apart.
QPushButton *unitButton(const Company &unit)
{
    const QString name = unit.name.value_or(QString());
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("unitButton"));
    button->setAccessibleName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; border-radius: 4px; }"
                       "QPushButton:hover { background: %2; }"
                       "QLabel { color: white; font-size: 16px; background: transparent; }")
            .arg(QColor::fromRgba(TarvikPDV::primaryColor).name(),
                 QColor::fromRgba(TarvikPDV::primaryColor).lighter(130).name()));

    auto *caption = new QLabel(name);
    caption->setObjectName(QStringLiteral("unitName"));
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(button);
    layout->setContentsMargins(unitSidePadding, unitTopPadding, unitSidePadding, unitTopPadding);
    layout->addWidget(caption);
    button->setFixedWidth(unitButtonWidth);
    return button;
}

// The height that shows the whole of every name, the same for all buttons so the rows stay
// even; two lines fit the usual height.
int unitButtonHeightFor(const QList<QPushButton *> &buttons)
{
    int height = unitButtonHeight;
    for (QPushButton *button : buttons) {
        auto *caption = button->findChild<QLabel *>();
        caption->ensurePolished();
        height = qMax(height, caption->heightForWidth(unitButtonWidth - 2 * unitSidePadding) +
                                  2 * unitTopPadding);
    }
    return height;
}

} // namespace

CompanySelectionDialog::CompanySelectionDialog(QList<Company> units, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("SELECIONA A EMPRESA"), parent)
    , m_controller(ui::Container::instance().put<ApplicationController>(this))
{
    titleLabel()->setAlignment(Qt::AlignCenter);

    auto *content = new QWidget;
    auto *flow = new ui::FlowLayout(content, unitGap);
    for (const Company &unit : units) {
        QPushButton *button = unitButton(unit);
        connect(button, &QPushButton::clicked, this, [this, unit] { choose(unit); });
        flow->addWidget(button);
        m_buttons.append(button);
    }
    const int height = unitButtonHeightFor(m_buttons);
    for (QPushButton *button : std::as_const(m_buttons))
        button->setFixedHeight(height);
    setContent(content);
}

void CompanySelectionDialog::keyPressEvent(QKeyEvent *event)
{
    // A unit's button walks on to the next one with an arrow itself; from the card, which has
    // the focus as the dialog opens, an arrow reaches the first unit, or the last going back.
    const bool forward = event->key() == Qt::Key_Down || event->key() == Qt::Key_Right;
    const bool backward = event->key() == Qt::Key_Up || event->key() == Qt::Key_Left;
    if ((forward || backward) && !m_buttons.isEmpty()) {
        QPushButton *reached = forward ? m_buttons.constFirst() : m_buttons.constLast();
        reached->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    // Enter on a unit's button presses it; on the card, with no unit reached, it does nothing.
    ui::AlertDialog::keyPressEvent(event);
}

void CompanySelectionDialog::choose(const Company &unit)
{
    m_chosen = unit;
    confirmSelection();
}

void CompanySelectionDialog::confirmSelection()
{
    if (!m_chosen || !m_chosen->id)
        return;
    const qint64 id = *m_chosen->id;
    const QFuture<void> idStored = ApplicationController().setCompanyId(id);
    m_controller->changeCompany(id, idStored);
    for (QWidget *holder = parentWidget(); holder; holder = holder->parentWidget()) {
        if (auto *overlay = qobject_cast<ui::Overlay *>(holder)) {
            overlay->dismiss();
            return;
        }
    }
}

} // namespace pdv
