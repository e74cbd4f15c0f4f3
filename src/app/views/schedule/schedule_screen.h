#pragma once

#include "app/models/professional.h"
#include "ui/calendar_entry.h"
#include "ui/calendar_view.h"

#include <QDate>
#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QTabWidget;
class QVBoxLayout;

namespace pdv {

// The appointments calendar, body 3 of the home shell: the unit's appointments in day, week and
// month layouts, coloured by state and filtered by professional. A free slot opens a new
// appointment, an appointment its details. It changes nothing itself and loads again only on
// "Atualizar" or a tap on the filter list.
class ScheduleScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ScheduleScreen(QWidget *parent = nullptr);

    // What the three layouts show.
    const QList<ui::CalendarEntry> &appointments() const { return m_appointments; }
    // The filter list; none until it was fetched.
    const std::optional<QList<Professional>> &professionals() const { return m_professionals; }
    // The entry of the filter list last tapped.
    std::optional<Professional> selectedProfessional() const;
    QDate displayDate() const { return m_displayDate; }
    ui::CalendarView *calendar(ui::CalendarView::Layout layout) const;
    QTabWidget *tabs() const { return m_tabs; }

private:
    QWidget *buildFilterPanel();
    QWidget *buildLegend();
    ui::CalendarView *buildCalendar(ui::CalendarView::Layout layout);

    // Never awaited: overlapping loads may run, and only the one started last shows.
    QCoro::Task<> loadCalendarAppointments(std::optional<qint64> selectedProfessionalId = {});
    QCoro::Task<QList<ui::CalendarEntry>>
    getCalendarAppointments(std::optional<qint64> selectedProfessionalId);
    // The filter list is fetched by the first load that finds it absent and kept from then on.
    void keepProfessionals(const QList<Professional> &users);

    void showProfessionals();
    void showSelection();
    void select(qsizetype index);
    void setDisplayDate(const QDate &date);
    void tapped(ui::CalendarView::Layout layout, const ui::CalendarTap &tap);

    QList<ui::CalendarEntry> m_appointments;
    std::optional<QList<Professional>> m_professionals;
    std::optional<qsizetype> m_selectedIndex;
    QDate m_displayDate;
    quint64 m_loadGeneration = 0;

    QVBoxLayout *m_filterRows;
    QTabWidget *m_tabs;
    QList<ui::CalendarView *> m_calendars;
};

} // namespace pdv
