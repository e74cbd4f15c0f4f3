/*
 * Builds the outlined date-range control: a caption, two flat buttons showing the start and the
 * end day as dd/MM/yyyy, and a calendar icon. Each button opens pickDate; a picked start is stored
 * and shown, and the picker is reopened for the end, while only a picked end calls onChanged with
 * both days. The picker's callback holds a QPointer to the control, so a choice arriving after the
 * control is destroyed is dropped.
 */
#include "filter_date_page.h"

#include "app/tarvik_pdv.h"
#include "app/widgets/date_picker.h"
#include "ui/icons.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv {

namespace {

// The picker's bounds for both days, from 2000-01-01 to 2100-01-01.
const QDate firstPickableDate(2000, 1, 1);
const QDate lastPickableDate(2100, 1, 1);
const QString dateFormat = QStringLiteral("dd/MM/yyyy");
const QColor iconColor(0xFF49454F);
constexpr int iconSize = 24;

// A flat, pointing-hand button; its left-aligned text and hover shade come from the control's
// style sheet.
QPushButton *dateButton(const QString &name)
{
    auto *button = new QPushButton;
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The label argument is ignored; the caption text is fixed below.
FilterDate::FilterDate(const QString & /*label*/, QDate start, QDate end,
                       std::function<void(QDate, QDate)> onChanged, QWidget *parent)
    : QFrame(parent)
    , m_onChanged(std::move(onChanged))
    , m_selectedStartDate(start)
    , m_selectedEndDate(end)
    , m_startButton(dateButton(QStringLiteral("rangeStart")))
    , m_endButton(dateButton(QStringLiteral("rangeEnd")))
{
    setObjectName(QStringLiteral("dateRangeFilter"));
    // The border width comes from borderWidth.
    setStyleSheet(QStringLiteral("QFrame#dateRangeFilter { border: %1px solid #bdbdbd; "
                                 "border-radius: 4px; background: white; }"
                                 "QLabel { border: none; }"
                                 "QPushButton { border: none; color: #1c1b1f; font-size: 16px; "
                                 "padding: 2px 4px; text-align: left; }"
                                 "QPushButton:hover { background: #e6edef; border-radius: 4px; }")
                      .arg(borderWidth));

    auto *caption = new QLabel(QStringLiteral("Data de Venda"));
    caption->setObjectName(QStringLiteral("dateRangeFilterLabel"));
    caption->setStyleSheet(QStringLiteral("color: #49454f; font-size: 12px; font-weight: bold;"));
    auto *separator = new QLabel(QStringLiteral("-"));
    separator->setObjectName(QStringLiteral("dateRangeSeparator"));
    separator->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("dateRangeIcon"));
    icon->setPixmap(ui::pixmap(ui::Glyph::Calendar, iconColor, iconSize));

    auto *dates = new QHBoxLayout;
    dates->setContentsMargins(0, 0, 0, 0);
    dates->setSpacing(4);
    dates->addWidget(m_startButton);
    dates->addWidget(separator);
    dates->addWidget(m_endButton);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(caption);
    texts->addLayout(dates);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->setSpacing(12);
    // The texts take the spare width with stretch 1, pushing the icon to the right end.
    layout->addLayout(texts, 1);
    layout->addWidget(icon);

    connect(m_startButton, &QPushButton::clicked, this, [this] { selectDate(true); });
    connect(m_endButton, &QPushButton::clicked, this, [this] { selectDate(false); });
    // Fills both buttons at once, so they show the initial range before any pick.
    showDates();
}

void FilterDate::selectDate(bool start)
{
    // The picker outlives this call, so the callback must check the control still exists.
    const QPointer<FilterDate> alive(this);
    // The picker opens on the day currently held by the end being chosen.
    const QDate initial = start ? m_selectedStartDate : m_selectedEndDate;
    pickDate(initial, firstPickableDate, lastPickableDate, [alive, start](QDate picked) {
        if (!alive)
            return;
        if (start) {
            alive->m_selectedStartDate = picked;
            alive->showDates();
            // The start picker is dismissed before this callback runs, so the end picker opens
            // alone; onChanged is not called yet.
            alive->selectDate(false);
            return;
        }
        // No order check: an end before the start is stored and reported as it is.
        alive->m_selectedEndDate = picked;
        alive->showDates();
        // An empty onChanged leaves the range only shown on the buttons and readable through the
        // getters.
        if (alive->m_onChanged)
            alive->m_onChanged(alive->m_selectedStartDate, alive->m_selectedEndDate);
    });
}

void FilterDate::showDates()
{
    // An invalid QDate turns into an empty string, leaving the button blank.
    m_startButton->setText(m_selectedStartDate.toString(dateFormat));
    m_endButton->setText(m_selectedEndDate.toString(dateFormat));
}

} // namespace pdv
