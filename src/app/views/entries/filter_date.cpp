/*
 * Shows a framed day filter: a caption above a flat button with the chosen day as dd/MM/yyyy, next
 * to a calendar icon. A click opens the date picker at the stored day, within the bounds below.
 * The picked date becomes the start of that day, updates the button text and is passed to the
 * owner's callback as both the start and the end. The callback is the only way the owner learns of
 * a choice.
 */
#include "filter_date.h"

#include "app/tarvik_pdv.h"
#include "app/widgets/date_picker.h"
#include "ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::entries {

namespace {

// The earliest and latest days the picker offers.
const QDate firstPickableDate(2000, 1, 1);
const QDate lastPickableDate(2100, 1, 1);

} // namespace

FilterDate::FilterDate(const QString &label, const QDateTime &initialDate, Callback onChanged,
                       QWidget *parent)
    : QFrame(parent)
    , m_onChanged(std::move(onChanged))
    , m_selectedStartDate(initialDate)
    , m_button(new QPushButton)
{
    setObjectName(QStringLiteral("entriesDateFilter"));
    setStyleSheet(QStringLiteral("QFrame#entriesDateFilter { border: 1px solid #9e9e9e; "
                                 "border-radius: 4px; background: white; }"));
    auto *caption = new QLabel(label);
    caption->setObjectName(QStringLiteral("entriesDateFilterLabel"));
    caption->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    m_button->setObjectName(QStringLiteral("entriesDateButton"));
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: #424242; font-size: 15px; "
                                           "text-align: left; padding: 2px 0; border: none; }"));
    // Only the day is shown, but any time of day in initialDate stays in m_selectedStartDate until
    // the first pick.
    m_button->setText(m_selectedStartDate.toString(QStringLiteral("dd/MM/yyyy")));
    auto *icon = new QLabel;
    icon->setPixmap(ui::pixmap(ui::Glyph::Calendar, QColor::fromRgba(TarvikPDV::primaryColor), 28));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(caption);
    texts->addWidget(m_button);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(16);
    layout->addLayout(texts);
    layout->addWidget(icon);

    connect(m_button, &QPushButton::clicked, this, &FilterDate::selectDate);
}

void FilterDate::selectDate()
{
    // If the filter is destroyed before the picker answers, this pointer turns null and the answer
    // is dropped.
    const QPointer<FilterDate> alive(this);
    pickDate(m_selectedStartDate.date(), firstPickableDate, lastPickableDate, [alive](QDate date) {
        if (alive)
            alive->pick(date);
    });
}

void FilterDate::pick(QDate date)
{
    // The first moment of the day: midnight, or the end of a clock change's gap at midnight.
    m_selectedStartDate = date.startOfDay();
    m_button->setText(date.toString(QStringLiteral("dd/MM/yyyy")));
    // The owner gets the same moment twice; the page that owns the filter ignores the end.
    m_onChanged(m_selectedStartDate, m_selectedStartDate);
}

} // namespace pdv::entries
