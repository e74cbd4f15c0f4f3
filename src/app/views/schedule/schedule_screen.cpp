/*
 * Builds the schedule screen: a white filter panel on the left (heading, refresh button, scrolling
 * list of professional rows, colour legend) and tabs holding a day, a week and a month calendar.
 * loadCalendarAppointments numbers each load and awaits getCalendarAppointments. That method
 * fetches the appointments, plus the professionals the first time, and maps them through
 * schedule_entries::calendarEntries. Only the most recently started load writes m_appointments and
 * the three calendars. Tapping a filter row stores its index, greys its name and reloads for that
 * professional. Taps on the calendars move the shared display date, open an appointment's details
 * or open a new appointment.
 */
#include "schedule_screen.h"

#include "app/logic/appointment_clock.h"
#include "app/tarvik_pdv.h"
#include "appointment_details.h"
#include "appointment_new.h"
#include "schedule_entries.h"
#include "services/api/api_service_back_office.h"
#include "services/api/api_service_sales.h"
#include "ui/elided_label.h"
#include "ui/hover_button.h"
#include "ui/net_image.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

using Layout = ui::CalendarView::Layout;

// The filter list's fixed height in pixels; rows past it scroll inside it.
constexpr int filterListHeight = 430;
constexpr int avatarSize = 36;
const QColor primaryColor = QColor::fromRgba(TarvikPDV::primaryColor);
// A selected row's name turns this grey, while the others stay black (see FilterRow::setSelected).
const QColor selectedNameColour(0x9E, 0x9E, 0x9E);
const QColor nameColour(Qt::black);

// One entry of the filter list: the round avatar and the name; the whole row is the button.
class FilterRow : public ui::HoverButton
{
public:
    FilterRow(const Professional &professional, QWidget *parent)
        : ui::HoverButton(6, parent)
    {
        // showSelection finds the rows by this object name, so renaming it would stop the
        // selection from showing.
        setObjectName(u"scheduleFilterRow"_s);
        // A button would not be narrower than its texts: the row takes the list's width.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

        // No address, or one that fails, shows the default avatar.
        auto *avatar = new ui::NetImage(this);
        avatar->setObjectName(u"scheduleFilterAvatar"_s);
        avatar->setFixedSize(avatarSize, avatarSize);
        avatar->setShape(ui::NetImage::Shape::Circle);
        avatar->setFailurePicture(ui::NetImage::FailurePicture::DefaultAvatar);
        avatar->setUrl(QUrl(professional.avatarUrl.value_or(QString())));

        // A name too long for the panel ends in "…" and shows whole in a tip.
        m_name = new ui::ElidedLabel(professional.name.value_or(QString()), this);
        m_name->setObjectName(u"scheduleFilterName"_s);
        QFont font = m_name->font();
        font.setPixelSize(14);
        m_name->setFont(font);

        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 6, 8, 6);
        row->setSpacing(12);
        row->addWidget(avatar);
        // Stretch 1 gives the name all the width the avatar leaves, which is what the elided label
        // shortens against.
        row->addWidget(m_name, 1);
        // Each row starts unselected; showSelection recolours rows once a selection exists.
        setSelected(false);
    }

    // Only the name's WindowText colour changes; the avatar and the button's hover look are
    // untouched.
    void setSelected(bool selected)
    {
        QPalette palette = m_name->palette();
        palette.setColor(QPalette::WindowText, selected ? selectedNameColour : nameColour);
        m_name->setPalette(palette);
    }

private:
    QLabel *m_name;
};

// One legend row: a 24×6 rounded bar and a bold word, both in the state's colour, written into the
// style sheets as #rrggbb. The row's object name is the caller's, so each legend row can be found
// on its own.
QWidget *legendLine(const QString &word, const QColor &colour, const QString &name)
{
    auto *line = new QWidget;
    line->setObjectName(name);
    auto *bar = new QFrame;
    bar->setObjectName(u"scheduleLegendBar"_s);
    bar->setFixedSize(24, 6);
    bar->setStyleSheet(u"background: %1; border: none; border-radius: 3px;"_s.arg(colour.name()));
    auto *label = new QLabel(word);
    label->setObjectName(u"scheduleLegendWord"_s);
    label->setStyleSheet(u"font-size: 13px; font-weight: bold; color: %1;"_s.arg(colour.name()));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(bar);
    row->addWidget(label, 1);
    return line;
}

} // namespace

// The first display date is today's date as appointment_clock::shown gives it for the current UTC
// instant. m_tabs exists before the body runs, since the calendars are added to it there.
ScheduleScreen::ScheduleScreen(QWidget *parent)
    : QWidget(parent)
    , m_displayDate(appointment_clock::shown(QDateTime::currentDateTimeUtc()).date)
    , m_filterRows(nullptr)
    , m_tabs(new QTabWidget)
{
    setObjectName(u"scheduleScreen"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    setPalette(background);

    m_tabs->setObjectName(u"scheduleTabs"_s);
    // buildCalendar also appends each view to m_calendars, so the tab order Day, Week, Month is
    // also that list's order.
    m_tabs->addTab(buildCalendar(Layout::Day), u"Dia"_s);
    m_tabs->addTab(buildCalendar(Layout::Week), u"Semana"_s);
    m_tabs->addTab(buildCalendar(Layout::Month), u"Mês"_s);
    m_tabs->setCurrentIndex(0);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    // Stretch 1 against 4 gives the filter panel a fifth of the spare width.
    layout->addWidget(buildFilterPanel(), 1);
    layout->addWidget(m_tabs, 4);

    // Called last, after buildFilterPanel has set m_filterRows, which keepProfessionals needs once
    // the professionals arrive. The first load has no professional filter, and its task is not
    // awaited.
    loadCalendarAppointments();
}

// Empty until a row was tapped. The stored index is always valid: m_professionals is set once and
// never changed, and indexes come from its rows.
std::optional<Professional> ScheduleScreen::selectedProfessional() const
{
    if (!m_selectedIndex || !m_professionals)
        return std::nullopt;
    return m_professionals->at(*m_selectedIndex);
}

// Looks through the views built in the constructor; nullptr only for a layout with no view.
ui::CalendarView *ScheduleScreen::calendar(Layout layout) const
{
    for (ui::CalendarView *view : m_calendars) {
        if (view->calendarLayout() == layout)
            return view;
    }
    return nullptr;
}

// Sets m_filterRows as a side effect; the row and selection code depends on it.
QWidget *ScheduleScreen::buildFilterPanel()
{
    auto *card = new QFrame;
    card->setObjectName(u"scheduleFilterPanel"_s);
    card->setStyleSheet(u"#scheduleFilterPanel { background: white; border-radius: 8px; }"_s);

    auto *heading = new QLabel(u"Filtrar Profissionais"_s);
    heading->setObjectName(u"scheduleFilterHeading"_s);
    heading->setWordWrap(true);
    heading->setStyleSheet(
        u"font-size: 18px; font-weight: bold; color: %1;"_s.arg(primaryColor.name()));

    auto *refresh = new QPushButton(u"Atualizar"_s);
    refresh->setObjectName(u"scheduleRefresh"_s);
    refresh->setCursor(Qt::PointingHandCursor);
    refresh->setFixedHeight(36);
    refresh->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; "
        u"border-radius: 18px; font-size: 14px; padding: 0 16px; }"_s.arg(primaryColor.name()));
    // The selection stays as it is: the professional last tapped stays grey.
    connect(refresh, &QPushButton::clicked, this, [this] { loadCalendarAppointments(); });

    auto *rows = new QWidget;
    rows->setObjectName(u"scheduleFilterRows"_s);
    m_filterRows = new QVBoxLayout(rows);
    m_filterRows->setContentsMargins(0, 0, 0, 0);
    m_filterRows->setSpacing(2);
    // The trailing stretch keeps the rows packed at the top. showProfessionals inserts rows in
    // front of it, so with 3 professionals they sit at indexes 0–2 and the stretch at 3.
    m_filterRows->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"scheduleFilterList"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows widget follows the scroll area's width, so long names are elided instead of
    // scrolled sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(filterListHeight);
    scroll->setWidget(rows);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    column->addWidget(heading);
    column->addWidget(refresh, 0, Qt::AlignLeft);
    column->addWidget(scroll);
    column->addWidget(buildLegend());
    column->addStretch(1);
    return card;
}

QWidget *ScheduleScreen::buildLegend()
{
    auto *legend = new QWidget;
    legend->setObjectName(u"scheduleLegend"_s);
    auto *column = new QVBoxLayout(legend);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        legendLine(u"ATRASADO"_s, schedule_entries::lateColour, u"scheduleLegendLate"_s));
    column->addWidget(
        legendLine(u"AGENDADO"_s, schedule_entries::scheduledColour, u"scheduleLegendScheduled"_s));
    column->addWidget(legendLine(u"CONFIRMADO"_s, schedule_entries::confirmedColour,
                                 u"scheduleLegendConfirmed"_s));
    return legend;
}

// Builds one calendar view on the current display date and names it after its layout. The tap
// handler captures the layout, so tapped knows which view answered.
ui::CalendarView *ScheduleScreen::buildCalendar(Layout layout)
{
    auto *view = new ui::CalendarView(layout);
    view->setObjectName(layout == Layout::Day    ? u"scheduleDay"_s
                        : layout == Layout::Week ? u"scheduleWeek"_s
                                                 : u"scheduleMonth"_s);
    view->setDisplayDate(m_displayDate);
    // Day and week open at the first appointment of the days shown, so none is hidden above.
    view->setOpeningHour(schedule_entries::shopFirstHour);
    connect(view, &ui::CalendarView::tapped, this,
            [this, layout](const ui::CalendarTap &tap) { tapped(layout, tap); });
    m_calendars.append(view);
    return view;
}

// alive catches the screen being destroyed during the await. generation orders overlapping loads:
// if load A gets 1 and load B gets 2, and A answers after B, then 1 ≠ 2 and A's entries are
// dropped.
QCoro::Task<> ScheduleScreen::loadCalendarAppointments(std::optional<qint64> selectedProfessionalId)
{
    const QPointer<ScheduleScreen> alive(this);
    const quint64 generation = ++m_loadGeneration;
    const QList<ui::CalendarEntry> entries =
        co_await getCalendarAppointments(selectedProfessionalId);
    // A load started later owns the calendar, whichever answers first.
    if (!alive || generation != m_loadGeneration)
        co_return;
    // The same list goes to all three views, so an entry index from any view's tap indexes
    // m_appointments in tapped. An empty result from a failed fetch also empties the calendars.
    m_appointments = entries;
    for (ui::CalendarView *view : std::as_const(m_calendars))
        view->setEntries(m_appointments);
}

// The professionals are fetched only while none are kept. If either request throws, the warning is
// logged and an empty list is returned.
QCoro::Task<QList<ui::CalendarEntry>>
ScheduleScreen::getCalendarAppointments(std::optional<qint64> selectedProfessionalId)
{
    const QPointer<ScheduleScreen> alive(this);
    QList<AppoitmentModel> appointments;
    try {
        appointments = co_await ApiService::getAppointments();
        // alive is checked after each await, because the screen may be gone by the time the answer
        // arrives.
        if (alive && !m_professionals) {
            const QList<Professional> users = co_await ApiService::getProfessionals();
            if (alive)
                keepProfessionals(users);
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << u"Error fetching appointments from API: "_s +
                                    QString::fromUtf8(error.what());
        co_return {};
    }
    if (!alive)
        co_return {};
    // Past the checks above, m_professionals is set, either by an earlier load or by this one. The
    // current UTC instant decides each appointment's state, such as late.
    const schedule_entries::Mapped mapped = schedule_entries::calendarEntries(
        appointments, *m_professionals, selectedProfessionalId, QDateTime::currentDateTimeUtc());
    // One record the calendar cannot draw leaves the others on it.
    for (const QString &id : mapped.skipped)
        qWarning().noquote() << u"Compromisso ignorado: "_s + id;
    co_return mapped.entries;
}

void ScheduleScreen::keepProfessionals(const QList<Professional> &users)
{
    // Two loads may both have fetched it; the rows are made once.
    if (m_professionals)
        return;
    // The list starts with "Indiferente", which has no id, followed by the users whose profile is
    // PROFESSIONAL.
    m_professionals = schedule_entries::filterListOf(users);
    showProfessionals();
}

// Creates one row per professional; each click handler captures that row's index. The rows' parent
// is the rows widget, so showSelection finds them as its direct children.
void ScheduleScreen::showProfessionals()
{
    for (qsizetype index = 0; index < m_professionals->size(); ++index) {
        auto *row = new FilterRow(m_professionals->at(index), m_filterRows->parentWidget());
        connect(row, &QAbstractButton::clicked, this, [this, index] { select(index); });
        // Inserting at the list index keeps the stretch last and makes each row's layout index
        // equal its professional's index, which showSelection compares.
        m_filterRows->insertWidget(int(index), row);
    }
    showSelection();
}

// With no selection every name is black. Otherwise only the row whose layout index equals
// m_selectedIndex is grey.
void ScheduleScreen::showSelection()
{
    const QList<FilterRow *> rows = m_filterRows->parentWidget()->findChildren<FilterRow *>(
        u"scheduleFilterRow"_s, Qt::FindDirectChildrenOnly);
    for (FilterRow *row : rows)
        row->setSelected(m_selectedIndex && m_filterRows->indexOf(row) == int(*m_selectedIndex));
}

void ScheduleScreen::select(qsizetype index)
{
    // The index is stored before the reload, so selectedProfessional reflects the tap even while
    // the load is pending.
    m_selectedIndex = index;
    showSelection();
    // "Indiferente" has no id: all professionals' appointments.
    loadCalendarAppointments(m_professionals->at(index).id);
}

// All three views get the date, so switching tabs keeps the same day.
void ScheduleScreen::setDisplayDate(const QDate &date)
{
    m_displayDate = date;
    for (ui::CalendarView *view : std::as_const(m_calendars))
        view->setDisplayDate(date);
}

void ScheduleScreen::tapped(Layout layout, const ui::CalendarTap &tap)
{
    // A tap in the month view only moves the date of all views; the tab stays on the month.
    if (layout == Layout::Month) {
        if (tap.at)
            setDisplayDate(tap.at->date);
        return;
    }
    if (tap.place == ui::CalendarTap::Place::Entry && tap.entry) {
        bool read = false;
        // notes holds the appointment id as text. value() gives an empty entry for an index
        // outside the list; its notes do not read, and nothing opens.
        const qint64 id = m_appointments.value(*tap.entry).notes.toLongLong(&read);
        if (read)
            AppointmentDetails::open(id);
        return;
    }
    // A tap that carries no instant does nothing.
    if (!tap.at)
        return;
    // The day and week views move to the tapped day before the new appointment opens at the tapped
    // instant.
    setDisplayDate(tap.at->date);
    AppointmentNew::open(*tap.at);
}

} // namespace pdv
