#pragma once

#include "ui/calendar_entry.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;

namespace pdv::ui {

// What a tap landed on, with the date and time it reports. A time slot reports the start of its
// hour, an entry of the day and week layouts its start and its index in the entries, the month's
// cells and agenda their day at midnight. A header, the time ruler or empty space report no time.
struct CalendarTap
{
    enum class Place
    {
        Nothing,
        Header,
        TimeSlot,
        Entry,
        MonthCell,
        Agenda,
    };

    Place place = Place::Nothing;
    std::optional<WallClock> at;
    std::optional<qsizetype> entry;
};

class CalendarCanvas;

// The appointments calendar: a day, a week (Sunday to Saturday) or a month of six weeks with the
// agenda of the chosen day below it, with a title bar to move between periods. Day and week have
// one-hour slots 40 pixels high from 0 to 24 h, draw entries at least 30 minutes tall, shade
// Saturday and Sunday and put overlapping entries side by side. A month cell draws at most three
// entries. Every tap is reported through tapped(); in the month a tap also makes its day the
// display date, so the agenda shows that day, and never reports an entry.
class CalendarView : public QWidget
{
    Q_OBJECT

public:
    enum class Layout
    {
        Day,
        Week,
        Month,
    };
    Q_ENUM(Layout)

    static constexpr int slotMinutes = 60;
    static constexpr int slotHeight = 40;
    static constexpr int shortestDrawnMinutes = 30;
    static constexpr int entriesPerMonthCell = 3;
    static constexpr int monthWeeks = 6;

    explicit CalendarView(Layout layout = Layout::Day, QWidget *parent = nullptr);

    void setEntries(const QList<CalendarEntry> &entries);
    const QList<CalendarEntry> &entries() const { return m_entries; }

    void setDisplayDate(const QDate &date);
    QDate displayDate() const { return m_displayDate; }

    using QWidget::setLayout;
    void setLayout(Layout layout);
    Layout calendarLayout() const { return m_layout; }

    // Day and week: scrolls so that the hour's slot is the first one seen, now or, before the
    // view is laid out, as soon as it is. A month has no hours and stays where it is.
    void scrollToHour(int hour);
    int firstVisibleY() const;
    // Day and week: from now on the view opens at the hour of the earliest entry that starts on
    // the days shown, or at `hour` when none does, each time the entries or the days shown
    // change; in between it stays where the user scrolled it.
    void setOpeningHour(int hour);

    // The days drawn: one, seven from Sunday, or 42 from the Sunday on or before the 1st.
    QList<QDate> visibleDates() const;

    // The widget the calendar is painted on, inside the scrolling area; the rectangles below and
    // hitTest() use its coordinates.
    QWidget *canvas() const;
    CalendarTap hitTest(const QPoint &canvasPoint) const;
    // Every box drawn for the entry at index (one per day it covers, or its agenda line too).
    QList<QRect> entryRects(qsizetype index) const;
    // Day and week: the slot of hour on date; empty when that day is not shown.
    QRect slotRect(const QDate &date, int hour) const;
    // Month: the cell of date; empty when it is not shown.
    QRect dayCellRect(const QDate &date) const;
    // The heading over a day's column (day and week) or over a weekday's column (month).
    QRect dayHeaderRect(const QDate &date) const;
    QRect agendaRect() const;

signals:
    void tapped(const pdv::ui::CalendarTap &tap);
    void displayDateChanged(const QDate &date);

private:
    void step(int direction);
    void scrollToWantedHour();
    void openAtFirstEntry();
    void showTitle();
    void tapAt(const QPoint &canvasPoint);

    friend class CalendarCanvas;

    QList<CalendarEntry> m_entries;
    std::optional<int> m_firstHourTop;
    std::optional<int> m_openingHour;
    QDate m_displayDate;
    Layout m_layout;
    QLabel *m_title;
    QScrollArea *m_scroll;
    CalendarCanvas *m_canvas;
};

} // namespace pdv::ui

Q_DECLARE_METATYPE(pdv::ui::CalendarTap)
