/*
 * Lays out and paints a day, week or month of appointments, and maps taps back to what they hit.
 * CalendarView holds the entries, display date, layout and scroll position. Its private
 * CalendarCanvas reads these as a friend, turns them into a list of placed boxes with relayout(),
 * and then paints and hit-tests from that one list. Any change to entries, date, layout or width
 * must run relayout() before painting, so that the boxes, the avatar widgets laid over them and
 * hitTest() all agree. In day and week the headings are painted at the scrolled top, so a scroll
 * only repaints and rechecks which avatars to show.
 */
#include "ui/calendar_view.h"

#include "ui/net_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pdv::ui {

namespace {

constexpr int rulerWidth = 56;
constexpr int dayHeaderHeight = 44;
constexpr int minutesPerDay = 24 * 60;
constexpr int monthHeaderHeight = 28;
constexpr int monthCellHeight = 76;
constexpr int monthDayNumberHeight = 20;
constexpr int monthEntryHeight = 17;
constexpr int agendaTitleHeight = 32;
constexpr int agendaLineHeight = 44;
constexpr int gap = 2;

const QColor gridLine(0xE0, 0xE0, 0xE0);
const QColor weekendShade(0xF2, 0xF2, 0xF2);
const QColor quietText(0x75, 0x75, 0x75);
const QColor plainText(0x21, 0x21, 0x21);
const QColor selectedDay(0x00, 0x37, 0x4B);

const QLocale &brazil()
{
    // Built once on first use and shared by every heading and title.
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

bool isWeekend(const QDate &date)
{
    return date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday;
}

QDate sundayOnOrBefore(const QDate &date)
{
    // dayOfWeek() runs from Monday 1 to Sunday 7, so the modulo makes Sunday 0: a Wednesday (3)
    // steps back three days, and a Sunday stays put.
    return date.addDays(-(date.dayOfWeek() % 7));
}

int minuteOfDay(const QTime &time)
{
    // Seconds are dropped, so an entry at 10:00:59 is placed at minute 600.
    return time.hour() * 60 + time.minute();
}

int yOfMinute(double minute)
{
    // The slots start under the headings: minute 90 gives 44 + 90 * 40 / 60 = 104, and midnight at
    // the end of the day gives 44 + 960 = 1004.
    return dayHeaderHeight +
           int(std::lround(minute * CalendarView::slotHeight / CalendarView::slotMinutes));
}

// The part of an entry that falls on one day, in minutes from that day's midnight, already
// stretched to the shortest drawn length and kept inside the day.
struct DaySegment
{
    // The index of the entry in the view's entries list.
    qsizetype entry;
    int from;
    int to;
};

std::optional<DaySegment> segmentOn(const QDate &date, qsizetype index, const CalendarEntry &entry)
{
    const WallClock dayStart{date, QTime(0, 0)};
    const WallClock dayEnd{date.addDays(1), QTime(0, 0)};
    // An end before the start is treated as the start, so such an entry is drawn only at its
    // shortest length.
    const WallClock end = entry.start < entry.end ? entry.end : entry.start;
    const bool startsHere = !(entry.start < dayStart) && entry.start < dayEnd;
    // An entry that ends exactly at this day's midnight does not run into this day, since dayStart
    // < end is required.
    const bool runsInto = entry.start < dayStart && dayStart < end;
    if (!startsHere && !runsInto)
        return std::nullopt;
    const int from = startsHere ? minuteOfDay(entry.start.time) : 0;
    // Example: 23:30 to 00:15 the next day covers 1410 to 1440 on the first day, and 0 to 15 on
    // the second.
    const int to = dayEnd < end ? minutesPerDay : int(dayStart.secsTo(end) / 60);
    // Short segments are stretched to 30 minutes but cut at midnight: the 0 to 15 part becomes 0
    // to 30, while a 23:50 to 23:55 entry becomes 1430 to 1440.
    const int drawnTo =
        std::min(minutesPerDay, std::max(to, from + CalendarView::shortestDrawnMinutes));
    return DaySegment{index, from, drawnTo};
}

// Overlapping segments share the column's width, each in the first lane free at its start.
std::vector<std::pair<DaySegment, QRectF>> sideBySide(std::vector<DaySegment> segments)
{
    // Earlier starts come first, and at the same start the longer segment, so it takes the lower
    // lane.
    std::sort(segments.begin(), segments.end(), [](const DaySegment &a, const DaySegment &b) {
        return a.from != b.from ? a.from < b.from : a.to > b.to;
    });
    std::vector<std::pair<DaySegment, QRectF>> placed;
    std::size_t clusterBegin = 0;
    std::vector<int> laneEnds;
    std::vector<int> lanes;
    int clusterEnd = -1;
    // Gives every segment of the cluster just ended an equal share of the width, by lane, and
    // starts the next cluster. The QRectF carries only horizontal fractions; its top and height
    // stay zero.
    auto closeCluster = [&] {
        const double width = 1.0 / double(std::max<std::size_t>(1, laneEnds.size()));
        for (std::size_t i = clusterBegin; i < segments.size() && i < lanes.size(); ++i)
            placed.emplace_back(segments[i], QRectF(width * lanes[i], 0, width, 0));
        // lanes has one entry per segment in sorted order, so its size is the index of the next
        // cluster's first segment.
        clusterBegin = lanes.size();
        laneEnds.clear();
    };
    for (const DaySegment &segment : segments) {
        // A segment starting at or after the furthest end so far begins a new cluster, so segments
        // that only touch do not share width.
        if (segment.from >= clusterEnd && !laneEnds.empty())
            closeCluster();
        // Example: 60–120, 90–150 and 130–180 form one cluster. The third reuses lane 0, freed at
        // 120, so all three get half the width: lanes 0, 1 and 0.
        auto free = std::find_if(laneEnds.begin(), laneEnds.end(),
                                 [&](int laneEnd) { return laneEnd <= segment.from; });
        if (free == laneEnds.end()) {
            laneEnds.push_back(segment.to);
            lanes.push_back(int(laneEnds.size()) - 1);
        } else {
            *free = segment.to;
            lanes.push_back(int(free - laneEnds.begin()));
        }
        clusterEnd = std::max(clusterEnd, segment.to);
    }
    closeCluster();
    return placed;
}

// Indices of every entry that shows on the date, including those running in from earlier days,
// ordered by start; the stable sort keeps list order for equal starts.
QList<qsizetype> entriesOn(const QDate &date, const QList<CalendarEntry> &entries)
{
    QList<qsizetype> found;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (segmentOn(date, i, entries.at(i)))
            found << i;
    }
    std::stable_sort(found.begin(), found.end(), [&](qsizetype a, qsizetype b) {
        return entries.at(a).start < entries.at(b).start;
    });
    return found;
}

} // namespace

class CalendarCanvas : public QWidget
{
public:
    // A box drawn for an entry. Only day and week boxes are tappable; month cells and agenda lines
    // report their day instead.
    struct Placed
    {
        qsizetype entry;
        QRect box;
        bool tappable;
    };

    explicit CalendarCanvas(CalendarView *view)
        : QWidget(view)
        , m_view(view)
    {
        setObjectName(u"calendarCanvas"_s);
        // paintEvent() fills the whole widget white first, so Qt need not erase it beforehand.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void relayout()
    {
        // The minimum height sets how far the scroll area can scroll, since the area resizes the
        // canvas to at least this.
        setMinimumHeight(contentHeight());
        m_placed.clear();
        if (m_view->m_layout == CalendarView::Layout::Month)
            placeMonth();
        else
            placeDays();
        // Avatars are positioned from the new boxes, so this must follow the placing.
        showAvatars();
        update();
    }

    int columnCount() const { return m_view->m_layout == CalendarView::Layout::Week ? 7 : 1; }
    double columnWidth() const
    {
        // Example: a canvas 756 wide gives (756 - 56) / 7 = 100 per week column.
        return double(std::max(0, width() - rulerWidth)) / double(columnCount());
    }
    QRect column(int index, int top, int bottom) const
    {
        // Both edges are rounded from the column index, so neighbouring columns share an edge and
        // rounding errors do not add up across the row.
        const int left = rulerWidth + int(std::lround(columnWidth() * index));
        const int right = rulerWidth + int(std::lround(columnWidth() * (index + 1)));
        return {left, top, right - left, bottom - top};
    }
    int columnOf(const QDate &date) const { return int(m_view->visibleDates().indexOf(date)); }

    double cellWidth() const { return double(width()) / 7.0; }
    QRect cell(int index) const
    {
        // Cells run left to right and then down in rows of seven, under the weekday headings.
        const int row = index / 7;
        const int col = index % 7;
        const int left = int(std::lround(cellWidth() * col));
        const int right = int(std::lround(cellWidth() * (col + 1)));
        return {left, monthHeaderHeight + row * monthCellHeight, right - left, monthCellHeight};
    }
    // Six rows of 76 under the 28-pixel headings put the agenda at 484.
    int agendaTop() const { return monthHeaderHeight + CalendarView::monthWeeks * monthCellHeight; }

    const std::vector<Placed> &placed() const { return m_placed; }

    // Day and week: the headings stay at the top of what is seen, over the scrolled slots.
    int headerTop() const
    {
        // Equal to the scroll position, so the headings are painted at the top of the visible
        // part.
        return m_view->m_layout == CalendarView::Layout::Month ? 0 : m_view->firstVisibleY();
    }

    void scrolled()
    {
        // The avatars are child widgets, so a scroll must recheck which of them would sit under
        // the headings.
        showAvatars();
        update();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Column and cell widths come from the canvas width, so every box is placed again.
        relayout();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the canvas, after a press dragged away, taps nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_view->tapAt(event->position().toPoint());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_view->m_layout == CalendarView::Layout::Month)
            paintMonth(painter);
        else
            paintDays(painter);
        // Entries are painted in placing order, so a later box covers an earlier one; hitTest()
        // searches in reverse to match.
        for (const Placed &placed : m_placed)
            entry_painter::paint(painter, placed.box, m_view->m_entries.at(placed.entry));
        // The headings are painted last, so they cover the slots and entries scrolled beneath
        // them.
        if (m_view->m_layout != CalendarView::Layout::Month)
            paintDayHeadings(painter);
    }

private:
    int contentHeight() const
    {
        if (m_view->m_layout != CalendarView::Layout::Month)
            return yOfMinute(minutesPerDay) + 1;
        const qsizetype lines = entriesOn(m_view->m_displayDate, m_view->m_entries).size();
        // The agenda grows one line per entry of the display date, below its title.
        return agendaTop() + agendaTitleHeight + int(lines) * agendaLineHeight + gap;
    }

    void placeDays()
    {
        const QList<QDate> dates = m_view->visibleDates();
        for (int col = 0; col < dates.size(); ++col) {
            std::vector<DaySegment> segments;
            for (qsizetype i = 0; i < m_view->m_entries.size(); ++i) {
                if (auto segment = segmentOn(dates.at(col), i, m_view->m_entries.at(i)))
                    segments.push_back(*segment);
            }
            // Only the horizontal extent of the column is used here.
            const QRect area = column(col, 0, 0);
            for (const auto &[segment, share] : sideBySide(std::move(segments))) {
                const int left = area.left() + int(std::lround(share.left() * area.width()));
                const int right = area.left() + int(std::lround(share.right() * area.width()));
                const int top = yOfMinute(segment.from);
                const int bottom = yOfMinute(segment.to);
                m_placed.push_back(
                    {segment.entry,
                     QRect(left + 1, top, std::max(0, right - left - gap), bottom - top), true});
            }
        }
    }

    void placeMonth()
    {
        const QList<QDate> dates = m_view->visibleDates();
        for (int index = 0; index < dates.size(); ++index) {
            const QRect area = cell(index);
            const QList<qsizetype> onDay = entriesOn(dates.at(index), m_view->m_entries);
            // At most three entries per cell, in start order; paintMonth() counts the rest as
            // "+N".
            for (qsizetype i = 0;
                 i < std::min<qsizetype>(onDay.size(), CalendarView::entriesPerMonthCell); ++i) {
                // Entries stack under the day number, each 17 pixels apart and 16 high.
                const int top = area.top() + monthDayNumberHeight + int(i) * monthEntryHeight;
                m_placed.push_back(
                    {onDay.at(i),
                     QRect(area.left() + gap, top, area.width() - 2 * gap, monthEntryHeight - 1),
                     false});
            }
        }
        // The agenda lines follow the cells in the list, so entryRects() returns an entry's agenda
        // line after its cell.
        const QList<qsizetype> agenda = entriesOn(m_view->m_displayDate, m_view->m_entries);
        for (qsizetype i = 0; i < agenda.size(); ++i) {
            const int top = agendaTop() + agendaTitleHeight + int(i) * agendaLineHeight;
            m_placed.push_back(
                {agenda.at(i), QRect(8, top, width() - 16, agendaLineHeight - 2 * gap), false});
        }
    }

    void showAvatars()
    {
        // The pool of avatar widgets only grows; widgets beyond the boxes in use are hidden, and
        // avatar i always goes with box i.
        while (m_avatars.size() < m_placed.size()) {
            auto *avatar = new NetImage(this);
            avatar->setShape(NetImage::Shape::Circle);
            avatar->setFailurePicture(NetImage::FailurePicture::DefaultAvatar);
            // Taps pass through the avatar to the canvas, so hitTest() still sees the entry under
            // it.
            avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
            avatar->setObjectName(u"calendarAvatar"_s);
            m_avatars.push_back(avatar);
        }
        for (std::size_t i = 0; i < m_avatars.size(); ++i) {
            NetImage *avatar = m_avatars[i];
            if (i >= m_placed.size()) {
                avatar->hide();
                continue;
            }
            const CalendarEntry &entry = m_view->m_entries.at(m_placed[i].entry);
            // A subject without an http address gives an empty URL, and the widget is set to fall
            // back to the default avatar picture.
            avatar->setUrl(QUrl(entry_painter::avatarAddress(entry)));
            avatar->setGeometry(entry_painter::avatarRect(m_placed[i].box));
            // An avatar under the headings would be drawn over them.
            const bool underHeadings = m_view->m_layout != CalendarView::Layout::Month &&
                                       avatar->y() < headerTop() + dayHeaderHeight;
            avatar->setVisible(!underHeadings);
        }
    }

    void paintDays(QPainter &painter)
    {
        const QList<QDate> dates = m_view->visibleDates();
        const int gridBottom = yOfMinute(minutesPerDay);
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        for (int col = 0; col < dates.size(); ++col) {
            const QDate &date = dates.at(col);
            // The shading starts under the headings and stops at the end of the day.
            if (isWeekend(date))
                painter.fillRect(column(col, dayHeaderHeight, gridBottom), weekendShade);
            painter.setPen(gridLine);
            const int left = column(col, 0, 0).left();
            painter.drawLine(left, 0, left, gridBottom);
        }
        // Lines are drawn for all 25 hours, from 0 through 24, and labels only for 0 to 23, so the
        // closing line at midnight has none.
        for (int hour = 0; hour <= 24; ++hour) {
            const int y = yOfMinute(hour * 60);
            painter.setPen(gridLine);
            painter.drawLine(rulerWidth, y, width(), y);
            if (hour == 24)
                break;
            painter.setPen(quietText);
            // Each label sits in the ruler just under its hour's line; the C locale with "h AP"
            // shows hour 0 as "12 AM" and hour 13 as "1 PM".
            painter.drawText(QRect(0, y + 2, rulerWidth - 6, CalendarView::slotHeight - 4),
                             Qt::AlignRight | Qt::AlignTop,
                             QLocale::c().toString(QTime(hour, 0), u"h AP"_s));
        }
    }

    void paintDayHeadings(QPainter &painter)
    {
        const int top = headerTop();
        // The white band hides what is scrolled beneath the headings.
        painter.fillRect(QRect(0, top, width(), dayHeaderHeight), Qt::white);
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        const QList<QDate> dates = m_view->visibleDates();
        for (int col = 0; col < dates.size(); ++col) {
            const QDate &date = dates.at(col);
            const QRect heading = column(col, top, top + dayHeaderHeight);
            // The display date's heading is drawn in the selected colour, every other one in the
            // quiet colour.
            painter.setPen(date == m_view->m_displayDate ? selectedDay : quietText);
            painter.drawText(heading, Qt::AlignCenter,
                             brazil().dayName(date.dayOfWeek(), QLocale::ShortFormat).toUpper() +
                                 u'\n' + QString::number(date.day()));
            painter.setPen(gridLine);
            painter.drawLine(heading.left(), top, heading.left(), top + dayHeaderHeight);
        }
        painter.setPen(gridLine);
        painter.drawLine(0, top + dayHeaderHeight, width(), top + dayHeaderHeight);
    }

    void paintMonth(QPainter &painter)
    {
        const QList<QDate> dates = m_view->visibleDates();
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
        for (int weekday = 0; weekday < 7; ++weekday) {
            // The cells of the first row, moved up into the header band, give each weekday heading
            // its column.
            const QRect heading = cell(weekday).translated(0, -monthHeaderHeight);
            painter.setPen(quietText);
            painter.drawText(
                QRect(heading.left(), 0, heading.width(), monthHeaderHeight), Qt::AlignCenter,
                brazil().dayName(dates.at(weekday).dayOfWeek(), QLocale::ShortFormat).toUpper());
        }
        for (int index = 0; index < dates.size(); ++index) {
            const QDate &date = dates.at(index);
            const QRect area = cell(index);
            painter.setPen(gridLine);
            painter.drawRect(area.adjusted(0, 0, -1, -1));
            // Days of the neighbouring months, filling the first and last weeks, are drawn in the
            // quiet colour.
            const bool inMonth = date.month() == m_view->m_displayDate.month();
            const bool chosen = date == m_view->m_displayDate;
            painter.setPen(chosen ? selectedDay : inMonth ? plainText : quietText);
            QFont number = font;
            number.setBold(chosen);
            painter.setFont(number);
            const QRect numberArea(area.left() + 4, area.top(), area.width() - 8,
                                   monthDayNumberHeight);
            painter.drawText(numberArea, Qt::AlignLeft | Qt::AlignVCenter,
                             QString::number(date.day()));
            // Example: five entries on a day give 5 - 3 = 2, shown as "+2". A day with three or
            // fewer gives zero or less, and nothing is shown.
            const qsizetype hidden =
                entriesOn(date, m_view->m_entries).size() - CalendarView::entriesPerMonthCell;
            if (hidden > 0) {
                painter.setPen(quietText);
                painter.drawText(numberArea, Qt::AlignRight | Qt::AlignVCenter,
                                 u"+"_s + QString::number(hidden));
            }
            // Resets the font, since the day number may have been bolded.
            painter.setFont(font);
        }
        painter.setPen(plainText);
        painter.drawText(QRect(8, agendaTop(), width() - 16, agendaTitleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         brazil().toString(m_view->m_displayDate, u"dddd, d 'de' MMMM"_s));
    }

    CalendarView *m_view;
    std::vector<Placed> m_placed;
    std::vector<NetImage *> m_avatars;
};

CalendarView::CalendarView(Layout layout, QWidget *parent)
    : QWidget(parent)
    , m_displayDate(QDate::currentDate())
    , m_layout(layout)
    , m_title(new QLabel(this))
    , m_scroll(new QScrollArea(this))
    , m_canvas(new CalendarCanvas(this))
{
    setObjectName(u"calendarView"_s);
    auto *previous = new QToolButton(this);
    previous->setObjectName(u"calendarPrevious"_s);
    previous->setArrowType(Qt::LeftArrow);
    previous->setAutoRaise(true);
    auto *next = new QToolButton(this);
    next->setObjectName(u"calendarNext"_s);
    next->setArrowType(Qt::RightArrow);
    next->setAutoRaise(true);
    m_title->setObjectName(u"calendarTitle"_s);
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    m_title->setFont(titleFont);
    connect(previous, &QToolButton::clicked, this, [this] { step(-1); });
    connect(next, &QToolButton::clicked, this, [this] { step(1); });

    auto *bar = new QHBoxLayout;
    bar->addWidget(previous);
    bar->addWidget(m_title, 1);
    bar->addWidget(next);

    m_scroll->setObjectName(u"calendarScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // The scroll area takes the canvas over from the view. Being resizable, it keeps the canvas as
    // wide as the viewport, and with no horizontal bar it scrolls only vertically.
    m_scroll->setWidget(m_canvas);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bar);
    column->addWidget(m_scroll, 1);
    showTitle();
    // The canvas is placed once before any scroll signal is connected, so there are boxes to show
    // from the start.
    m_canvas->relayout();
    // The scroll range is only known once the view is laid out: a wanted position waits for it.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &CalendarView::scrollToWantedHour);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, m_canvas,
            &CalendarCanvas::scrolled);
}

void CalendarView::scrollToHour(int hour)
{
    if (m_layout == Layout::Month)
        return;
    // The hour's slot right under the headings, which stay at the top.
    m_firstHourTop = yOfMinute(std::clamp(hour, 0, 23) * slotMinutes) - dayHeaderHeight;
    scrollToWantedHour();
}

void CalendarView::scrollToWantedHour()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Nothing happens while no position is pending, or while the bar cannot scroll yet.
    if (!m_firstHourTop || bar->maximum() <= 0)
        return;
    bar->setValue(*m_firstHourTop);
    // Clearing the wanted position keeps later range changes from pulling the view back to it.
    m_firstHourTop.reset();
}

int CalendarView::firstVisibleY() const
{
    return m_scroll->verticalScrollBar()->value();
}

void CalendarView::setOpeningHour(int hour)
{
    m_openingHour = hour;
    openAtFirstEntry();
}

void CalendarView::openAtFirstEntry()
{
    // Nothing happens until setOpeningHour() has been called, and never in the month.
    if (!m_openingHour || m_layout == Layout::Month)
        return;
    const QList<QDate> days = visibleDates();
    std::optional<QTime> first;
    for (const CalendarEntry &entry : std::as_const(m_entries)) {
        // Only entries starting on a shown day count, by their date; one running in from the day
        // before does not. Minutes are dropped, so a 7:45 start opens at 7 h.
        if (days.contains(entry.start.date) && (!first || entry.start.time < *first))
            first = entry.start.time;
    }
    scrollToHour(first ? first->hour() : *m_openingHour);
}

void CalendarView::setEntries(const QList<CalendarEntry> &entries)
{
    m_entries = entries;
    // The canvas is placed again before scrolling, so the new content height is known.
    m_canvas->relayout();
    openAtFirstEntry();
}

void CalendarView::setDisplayDate(const QDate &date)
{
    // An invalid date, or the date already shown, changes nothing and emits no signal.
    if (!date.isValid() || date == m_displayDate)
        return;
    const QList<QDate> shownBefore = visibleDates();
    m_displayDate = date;
    showTitle();
    m_canvas->relayout();
    // Another day of the same week is no new opening of the week.
    if (visibleDates() != shownBefore)
        openAtFirstEntry();
    // Emitted after the title, boxes and scroll position are updated.
    emit displayDateChanged(date);
}

void CalendarView::setLayout(Layout layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    showTitle();
    m_canvas->relayout();
    openAtFirstEntry();
}

QList<QDate> CalendarView::visibleDates() const
{
    QDate first = m_displayDate;
    int count = 1;
    if (m_layout == Layout::Week) {
        first = sundayOnOrBefore(m_displayDate);
        count = 7;
    } else if (m_layout == Layout::Month) {
        // Example: for a month whose 1st is a Wednesday, the grid starts three days earlier, and
        // 42 days always cover every day of the month.
        first = sundayOnOrBefore(QDate(m_displayDate.year(), m_displayDate.month(), 1));
        count = 7 * monthWeeks;
    }
    QList<QDate> dates;
    for (int i = 0; i < count; ++i)
        dates << first.addDays(i);
    return dates;
}

QWidget *CalendarView::canvas() const
{
    return m_canvas;
}

CalendarTap CalendarView::hitTest(const QPoint &point) const
{
    if (m_layout == Layout::Month) {
        // In the month, entries are never hit-tested: a tap reports its cell or the agenda day.
        if (point.y() < monthHeaderHeight)
            return {CalendarTap::Place::Header, std::nullopt, std::nullopt};
        if (point.y() >= m_canvas->agendaTop())
            return {CalendarTap::Place::Agenda, WallClock{m_displayDate, QTime(0, 0)},
                    std::nullopt};
        const QList<QDate> dates = visibleDates();
        for (int index = 0; index < dates.size(); ++index) {
            if (m_canvas->cell(index).contains(point))
                return {CalendarTap::Place::MonthCell, WallClock{dates.at(index), QTime(0, 0)},
                        std::nullopt};
        }
        // A point past the cells, such as beyond the canvas's right edge, hits nothing.
        return {};
    }
    const int headerTop = m_canvas->headerTop();
    // The header band moves with the scroll, just as it is painted.
    if (point.y() >= headerTop && point.y() < headerTop + dayHeaderHeight)
        return {CalendarTap::Place::Header, std::nullopt, std::nullopt};
    const auto &placed = m_canvas->placed();
    // Searched from the last box placed, which is painted on top, so the visible box wins where
    // boxes meet.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        if (it->tappable && it->box.contains(point))
            return {CalendarTap::Place::Entry, m_entries.at(it->entry).start, it->entry};
    }
    const QList<QDate> dates = visibleDates();
    // Points in the time ruler fall in no slot and report nothing.
    for (int col = 0; col < dates.size(); ++col) {
        for (int hour = 0; hour < 24; ++hour) {
            if (slotRect(dates.at(col), hour).contains(point))
                return {CalendarTap::Place::TimeSlot, WallClock{dates.at(col), QTime(hour, 0)},
                        std::nullopt};
        }
    }
    return {};
}

QList<QRect> CalendarView::entryRects(qsizetype index) const
{
    QList<QRect> rects;
    for (const auto &placed : m_canvas->placed()) {
        if (placed.entry == index)
            rects << placed.box;
    }
    return rects;
}

QRect CalendarView::slotRect(const QDate &date, int hour) const
{
    const int col = m_canvas->columnOf(date);
    // A date outside the shown days, or an hour outside 0 to 23, gives an empty rectangle.
    if (m_layout == Layout::Month || col < 0 || hour < 0 || hour >= 24)
        return {};
    return m_canvas->column(col, yOfMinute(hour * slotMinutes),
                            yOfMinute((hour + 1) * slotMinutes));
}

QRect CalendarView::dayCellRect(const QDate &date) const
{
    const int index = int(visibleDates().indexOf(date));
    if (m_layout != Layout::Month || index < 0)
        return {};
    return m_canvas->cell(index);
}

QRect CalendarView::dayHeaderRect(const QDate &date) const
{
    const int index = int(visibleDates().indexOf(date));
    if (index < 0)
        return {};
    if (m_layout != Layout::Month)
        return m_canvas->column(index, m_canvas->headerTop(),
                                m_canvas->headerTop() + dayHeaderHeight);
    // In the month, a date's heading is its weekday's column over the header band, whichever row
    // the date is in.
    const QRect column = m_canvas->cell(index % 7);
    return {column.left(), 0, column.width(), monthHeaderHeight};
}

QRect CalendarView::agendaRect() const
{
    if (m_layout != Layout::Month)
        return {};
    const int top = m_canvas->agendaTop();
    // The agenda runs from its top to the canvas's bottom, which may lie below what is seen.
    return {0, top, m_canvas->width(), m_canvas->height() - top};
}

void CalendarView::step(int direction)
{
    switch (m_layout) {
    case Layout::Day:
        setDisplayDate(m_displayDate.addDays(direction));
        break;
    case Layout::Week:
        setDisplayDate(m_displayDate.addDays(7 * direction));
        break;
    case Layout::Month:
        // addMonths() keeps the day where it can and otherwise takes the month's last day: 31
        // January steps to the end of February.
        setDisplayDate(m_displayDate.addMonths(direction));
        break;
    }
}

void CalendarView::showTitle()
{
    const QString pattern =
        m_layout == Layout::Day ? u"d 'de' MMMM 'de' yyyy"_s : u"MMMM 'de' yyyy"_s;
    // A week is titled by its Sunday's month, so a week spanning two months shows the earlier one.
    const QDate shown = m_layout == Layout::Week ? sundayOnOrBefore(m_displayDate) : m_displayDate;
    const QString title = brazil().toString(shown, pattern);
    // The first letter is upper-cased because Brazilian Portuguese month names are lower case.
    m_title->setText(title.left(1).toUpper() + title.mid(1));
}

void CalendarView::tapAt(const QPoint &canvasPoint)
{
    const CalendarTap tap = hitTest(canvasPoint);
    // Any tap with a time moves the display date except a day or week entry. A slot of a shown
    // week stays in the same week, so the view does not scroll back to its opening hour.
    const bool movesDate = tap.at && (m_layout == Layout::Month || !tap.entry);
    if (movesDate)
        setDisplayDate(tap.at->date);
    // Emitted after any change of display date, so displayDateChanged() comes before tapped().
    emit tapped(tap);
}

} // namespace pdv::ui
