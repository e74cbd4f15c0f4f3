/*
 * Drives a CalendarView in day, week and month layouts and checks where entries, slots, headers
 * and the agenda are placed, what a click on each reports through the tapped signal, and how the
 * view scrolls and steps between periods. Most tests build a Shown fixture, read rectangles back
 * from the view's geometry queries, and then click inside them. The geometry queries and hitTest
 * return canvas coordinates, and clicks go to the canvas. The last tests call the entry_painter
 * helpers directly to check subject parsing, box painting and avatar placement.
 */
#include "ui/calendar_view.h"
#include "ui/net_image.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using Layout = ui::CalendarView::Layout;
using Place = ui::CalendarTap::Place;

namespace pdv::ui {

// Lets QCOMPARE print a WallClock as "yyyy-MM-dd HH:mm:ss" on failure; QTest::toString returns a
// heap copy that QTest frees after printing.
char *toString(const WallClock &clock)
{
    return QTest::toString(clock.date.toString(Qt::ISODate) + u' ' +
                           clock.time.toString(u"HH:mm:ss"_s));
}

} // namespace pdv::ui

namespace {

// Border colours for entries; the painter test compares drawn pixels against these exact values.
const QColor blue(0x21, 0x96, 0xF3);
const QColor green(0x4C, 0xAF, 0x50);
const QColor red(0xF4, 0x43, 0x36);
// Berlin moves from 02:00 to 03:00 on this day; São Paulo skipped midnight on the other.
const QDate berlinSpringForward(2024, 3, 31);
// Berlin's clocks go back on this day, so 02:00 to 03:00 happens twice; the tests expect it drawn
// as a single wall-clock hour.
const QDate berlinFallBack(2024, 10, 27);
const QDate saoPauloGap(2018, 11, 4);
// Its week, as laid out here, runs from Sunday 2024-03-10 to Saturday 2024-03-16.
const QDate wednesday(2024, 3, 13);

ui::WallClock at(const QDate &date, int hour, int minute = 0)
{
    return {date, QTime(hour, minute)};
}

// The subject starts with the word "null", which parses as no avatar, so the caption is "HH:mm -
// name".
ui::CalendarEntry entry(const ui::WallClock &start, int minutes, const QString &name = u"Ana"_s,
                        const QColor &colour = blue)
{
    return {start, start.addSecs(minutes * 60LL),
            u"null "_s + start.time.toString(u"HH:mm"_s) + u" - "_s + name, colour, u"7"_s};
}

// Sets the date and entries before the first show, so the first layout already holds them, and
// waits until the window is exposed so the geometry queries reflect a laid-out view.
struct Shown
{
    explicit Shown(Layout layout, const QDate &date, const QList<ui::CalendarEntry> &entries = {})
        : view(layout)
    {
        view.setDisplayDate(date);
        view.setEntries(entries);
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    // Returns the last tap emitted by a left click at a canvas point, or nullopt if no tap was
    // emitted. The connection is dropped before returning because the lambda captures the local by
    // reference.
    std::optional<ui::CalendarTap> tap(const QPoint &point)
    {
        std::optional<ui::CalendarTap> reported;
        auto connection = QObject::connect(&view, &ui::CalendarView::tapped,
                                           [&](const ui::CalendarTap &tap) { reported = tap; });
        QTest::mouseClick(view.canvas(), Qt::LeftButton, {}, point);
        QObject::disconnect(connection);
        return reported;
    }

    // The point of the time slots at the given wall-clock minute, in the middle of its column.
    QPoint pointAt(const ui::WallClock &clock) const
    {
        // At 40 pixels an hour, 14:37 lands 37 * 40 / 60 = 24 pixels below the top of the 14:00
        // slot; integer division rounds the result down.
        const QRect slot = view.slotRect(clock.date, clock.time.hour());
        return {slot.center().x(), slot.top() + clock.time.minute() * 40 / 60};
    }

    ui::CalendarView view;
};

} // namespace

// Each private slot is run by QTEST_MAIN; a slot ending in _data supplies the rows for the slot of
// the same name without that suffix.
class CalendarViewTest : public QObject
{
    Q_OBJECT

private slots:
    void entriesAreDrawnAtTheirWallClockTimeAndAtLeastHalfAnHourTall_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<ui::WallClock>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("height");
        // 40 pixels an hour: the 30 shortest minutes are 20 pixels.
        QTest::newRow("20 minutes drawn 20 pixels")
            << Layout::Day << at(wednesday, 14) << 20 << 0 << 20;
        // 09:15 is 15 * 40 / 60 = 10 pixels into its slot, and 5 minutes is raised to the 20-pixel
        // minimum.
        QTest::newRow("5 minutes drawn 20 pixels, week")
            << Layout::Week << at(wednesday, 9, 15) << 5 << 10 << 20;
        QTest::newRow("exactly 30 minutes") << Layout::Week << at(wednesday, 14) << 30 << 0 << 20;
        // A start at 14:30 is 20 pixels down, and 45 minutes is 45 * 40 / 60 = 30 pixels.
        QTest::newRow("45 minutes") << Layout::Day << at(wednesday, 14, 30) << 45 << 20 << 30;
        QTest::newRow("90 minutes") << Layout::Week << at(wednesday, 8) << 90 << 0 << 60;
        // 02:30 does not exist in Berlin on this day, but it is still drawn at its wall-clock
        // place.
        QTest::newRow("02:30 on the Berlin spring-forward day")
            << Layout::Day << at(berlinSpringForward, 2, 30) << 60 << 20 << 40;
        // The end is 03:30 by wall clock, so the box spans two slot heights, 80 pixels, across the
        // skipped hour.
        QTest::newRow("01:30 to 03:30 across the Berlin gap is two hours")
            << Layout::Week << at(berlinSpringForward, 1, 30) << 120 << 20 << 80;
        QTest::newRow("02:00 to 03:00 on the Berlin fall-back day is one hour")
            << Layout::Day << at(berlinFallBack, 2) << 60 << 0 << 40;
        QTest::newRow("midnight of the São Paulo gap day")
            << Layout::Week << at(saoPauloGap, 0) << 60 << 0 << 40;
    }

    void entriesAreDrawnAtTheirWallClockTimeAndAtLeastHalfAnHourTall()
    {
        QFETCH(Layout, layout);
        QFETCH(ui::WallClock, start);
        QFETCH(int, minutes);
        QFETCH(int, offset);
        QFETCH(int, height);
        // Only one entry is shown, so it takes lane 0 and its rects are the only ones for index 0.
        Shown shown(layout, start.date, {entry(start, minutes)});
        const QList<QRect> rects = shown.view.entryRects(0);
        QCOMPARE(rects.size(), 1);
        const QRect slot = shown.view.slotRect(start.date, start.time.hour());
        QCOMPARE(rects.first().top(), slot.top() + offset);
        QCOMPARE(rects.first().height(), height);
        // The box stays horizontally inside the column of its start hour.
        QVERIFY(slot.left() <= rects.first().left() && rects.first().right() <= slot.right());

        // Clicking the box reports the entry itself, its index, and its start time, not the hour
        // of its slot.
        const auto tap = shown.tap(rects.first().center());
        QVERIFY(tap);
        QCOMPARE(tap->place, Place::Entry);
        QCOMPARE(tap->entry, std::optional<qsizetype>(0));
        QCOMPARE(tap->at, std::optional(start));
    }

    void aSlotReportsTheStartOfItsHour_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QDate>("shownDate");
        QTest::addColumn<ui::WallClock>("tapped");
        QTest::addColumn<ui::WallClock>("reported");
        QTest::newRow("14:37 reports 14:00")
            << Layout::Day << wednesday << at(wednesday, 14, 37) << at(wednesday, 14);
        QTest::newRow("first minute of the day")
            << Layout::Day << wednesday << at(wednesday, 0, 1) << at(wednesday, 0);
        QTest::newRow("last slot")
            << Layout::Week << wednesday << at(wednesday, 23, 59) << at(wednesday, 23);
        // The week shown around Wednesday includes Saturday 2024-03-16, so its column can be
        // tapped.
        QTest::newRow("Saturday of the week")
            << Layout::Week << wednesday << at(QDate(2024, 3, 16), 9, 10)
            << at(QDate(2024, 3, 16), 9);
        QTest::newRow("02:30 on the Berlin spring-forward day")
            << Layout::Week << berlinSpringForward << at(berlinSpringForward, 2, 30)
            << at(berlinSpringForward, 2);
        QTest::newRow("midnight of the São Paulo gap day")
            << Layout::Day << saoPauloGap << at(saoPauloGap, 0, 20) << at(saoPauloGap, 0);
    }

    void aSlotReportsTheStartOfItsHour()
    {
        QFETCH(Layout, layout);
        QFETCH(QDate, shownDate);
        QFETCH(ui::WallClock, tapped);
        QFETCH(ui::WallClock, reported);
        // The entry covers 14:45 to 15:45, which starts 30 pixels into the 14:00 slot. The 14:37
        // tap lands at 24 pixels, so it hits the slot and not the entry.
        Shown shown(layout, shownDate, {entry(at(shownDate, 14, 45), 60)});
        const QPoint point = shown.pointAt(tapped);
        // hitTest gives the same answer as a real click without emitting tapped.
        QCOMPARE(shown.view.hitTest(point).at, std::optional(reported));

        const auto tap = shown.tap(point);
        QVERIFY(tap);
        QCOMPARE(tap->place, Place::TimeSlot);
        QCOMPARE(tap->at, std::optional(reported));
        QCOMPARE(tap->entry, std::nullopt);
        // A slot tap also moves the display date to the tapped day; in the Saturday row it moves
        // from Wednesday to the 16th.
        QCOMPARE(shown.view.displayDate(), reported.date);
    }

    void headersAndTheRulerReportNoTime_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<bool>("onRuler");
        QTest::addColumn<Place>("place");
        QTest::newRow("day header") << Layout::Day << false << Place::Header;
        QTest::newRow("week header") << Layout::Week << false << Place::Header;
        QTest::newRow("month header") << Layout::Month << false << Place::Header;
        QTest::newRow("time ruler") << Layout::Week << true << Place::Nothing;
    }

    void headersAndTheRulerReportNoTime()
    {
        QFETCH(Layout, layout);
        QFETCH(bool, onRuler);
        QFETCH(Place, place);
        Shown shown(layout, wednesday);
        // The day layout heads only Wednesday; the week and month layouts both contain Saturday
        // 2024-03-16.
        const QDate headed = layout == Layout::Day ? wednesday : QDate(2024, 3, 16);
        // x = 5 lies in the hour ruler to the left of the day columns, at the height of the 10:00
        // slot.
        const QPoint point = onRuler ? QPoint(5, shown.view.slotRect(wednesday, 10).center().y())
                                     : shown.view.dayHeaderRect(headed).center();
        // An empty header rect would make its centre click land elsewhere, so this check guards
        // the click.
        QVERIFY(onRuler || !shown.view.dayHeaderRect(headed).isEmpty());
        const auto tap = shown.tap(point);
        QVERIFY(tap);
        QCOMPARE(tap->place, place);
        QCOMPARE(tap->at, std::nullopt);
        QCOMPARE(tap->entry, std::nullopt);
        // Header and ruler taps leave the display date where it was.
        QCOMPARE(shown.view.displayDate(), wednesday);
    }

    void overlappingEntriesStandSideBySide()
    {
        // Entries by index: 0 runs 9-12, 1 runs 9-10, 2 runs 10-11, 3 runs 13-14, 4 runs
        // 15:00-15:20 and 5 runs 15:20-15:40.
        Shown shown(Layout::Day, wednesday,
                    {entry(at(wednesday, 9), 180), entry(at(wednesday, 9), 60),
                     entry(at(wednesday, 10), 60), entry(at(wednesday, 13), 60),
                     entry(at(wednesday, 15), 20), entry(at(wednesday, 15, 20), 20)});
        const QRect column = shown.view.slotRect(wednesday, 9);
        auto box = [&](qsizetype index) {
            return shown.view.entryRects(index).value(0);
        };

        // 9-12 keeps the first lane; 10-11 takes the second lane once 9-10 has ended.
        QVERIFY(box(0).right() < box(1).left());
        QCOMPARE(box(2).left(), box(1).left());
        QCOMPARE(box(2).width(), box(1).width());
        // Two lanes share the column; each lane is at most half the column and at most 3 pixels
        // narrower, to allow for spacing.
        QVERIFY(box(0).width() <= column.width() / 2 && box(0).width() >= column.width() / 2 - 3);
        // Alone in its hour, an entry has the whole column.
        QVERIFY(box(3).width() >= column.width() - 3);
        // Two 20-minute entries back to back overlap once drawn 30 minutes tall.
        QVERIFY(box(4).right() < box(5).left());
        // Entry 4 is raised to 20 pixels, so it reaches 15:30. Entry 5 starts 20 * 40 / 60 = 13
        // pixels lower, inside that box, so the two entries take separate lanes.
        QCOMPARE(box(5).top(), box(4).top() + 13);
        // Checks every pair once; the message names the two indices that overlap.
        for (qsizetype a = 0; a < 6; ++a) {
            for (qsizetype b = a + 1; b < 6; ++b)
                QVERIFY2(!box(a).intersects(box(b)), qPrintable(u"%1 and %2"_s.arg(a).arg(b)));
        }
    }

    void opensAtTheFirstEntryOfTheDaysShown_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QList<ui::WallClock>>("starts");
        QTest::addColumn<int>("hour");
        const QDate thursday = wednesday.addDays(1);
        QTest::newRow("day: the earlier of two")
            << Layout::Day
            << QList<ui::WallClock>{{wednesday, QTime(14, 0)}, {wednesday, QTime(9, 30)}} << 9;
        QTest::newRow("day: another day's entry does not count")
            << Layout::Day
            << QList<ui::WallClock>{{thursday, QTime(6, 0)}, {wednesday, QTime(10, 0)}} << 10;
        QTest::newRow("week: the earliest hour of the week")
            << Layout::Week
            << QList<ui::WallClock>{{wednesday, QTime(11, 0)}, {thursday, QTime(7, 15)}} << 7;
        // With no entry on the shown day, the view falls back to setOpeningHour(8).
        QTest::newRow("nothing on the days shown: the opening hour")
            << Layout::Day << QList<ui::WallClock>{{thursday, QTime(6, 0)}} << 8;
    }

    void opensAtTheFirstEntryOfTheDaysShown()
    {
        QFETCH(Layout, layout);
        QFETCH(QList<ui::WallClock>, starts);
        QFETCH(int, hour);
        // Built by hand rather than with Shown so the opening hour is set before showing; the
        // entries arrive only after the window is exposed.
        ui::CalendarView view(layout);
        view.setDisplayDate(wednesday);
        view.setOpeningHour(8);
        view.resize(1000, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QList<ui::CalendarEntry> entries;
        for (const ui::WallClock &start : starts)
            entries.append(entry(start, 60));
        view.setEntries(entries);
        // The heading stays pinned at the top of the viewport, so the first slot visible below it
        // is at firstVisibleY plus the heading height. QTRY waits in case the scroll is applied
        // later.
        QTRY_COMPARE(view.firstVisibleY() + view.dayHeaderRect(wednesday).height(),
                     view.slotRect(wednesday, hour).top());

        // Another day of the same week keeps the week where it is; another week opens again.
        view.scrollToHour(0);
        // The week layout moves to Thursday of the same week, while the day layout moves a week on
        // to a day with no entries.
        view.setDisplayDate(wednesday.addDays(layout == Layout::Week ? 1 : 7));
        if (layout == Layout::Week) {
            QCOMPARE(view.firstVisibleY(), 0);
        } else {
            const QDate shown = view.displayDate();
            // The new day has no entries, so it reopens at the opening hour 8.
            QTRY_COMPARE(view.firstVisibleY() + view.dayHeaderRect(shown).height(),
                         view.slotRect(shown, 8).top());
        }
    }

    void opensAtTheHourAskedBeforeItIsLaidOut()
    {
        ui::CalendarView view(Layout::Week);
        view.setDisplayDate(wednesday);
        // Asked before the view has a size; the hour is kept and applied once the view is laid
        // out.
        view.scrollToHour(8);
        view.resize(1000, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_COMPARE(view.firstVisibleY() + view.dayHeaderRect(wednesday).height(),
                     view.slotRect(wednesday, 8).top());
        // The headings stay on top of the slots scrolled under them.
        QCOMPARE(view.dayHeaderRect(wednesday).top(), view.firstVisibleY());
        QCOMPARE(view.hitTest(view.dayHeaderRect(wednesday).center()).place,
                 ui::CalendarTap::Place::Header);
        const QPoint eight = view.slotRect(wednesday, 8).center();
        // Even while scrolled, the slot under its on-screen centre reports its own hour.
        QCOMPARE(view.hitTest(eight).at, (ui::WallClock{wednesday, QTime(8, 0)}));

        // Once there, the user's scrolling is not undone by a new size.
        view.scrollToHour(20);
        const int evening = view.firstVisibleY();
        QVERIFY(evening > view.slotRect(wednesday, 8).top());
        view.resize(1000, 450);
        // Gives any queued relayout after the resize time to run before checking the scroll
        // position.
        QTest::qWait(50);
        QCOMPARE(view.firstVisibleY(), evening);
    }

    void anEntryPastMidnightIsDrawnOnBothDays()
    {
        const QDate tuesday(2024, 3, 12);
        // 23:00 plus 120 minutes ends at 01:00 on Wednesday, which is in the same
        // Sunday-to-Saturday week.
        Shown shown(Layout::Week, tuesday, {entry(at(tuesday, 23), 120)});
        const QList<QRect> rects = shown.view.entryRects(0);
        QCOMPARE(rects.size(), 2);
        // The Tuesday part is cut at the end of the day, filling exactly the 23:00 slot.
        QCOMPARE(rects.at(0).top(), shown.view.slotRect(tuesday, 23).top());
        QCOMPARE(rects.at(0).bottom(), shown.view.slotRect(tuesday, 23).bottom());
        QVERIFY(shown.view.slotRect(tuesday, 23).contains(rects.at(0).center()));
        QVERIFY(shown.view.slotRect(wednesday, 0).contains(rects.at(1).center()));
        // The Wednesday part covers 00:00 to 01:00, one 40-pixel hour.
        QCOMPARE(rects.at(1).height(), 40);

        // The week of 2024-03-20 holds neither day, so the entry has no rects.
        shown.view.setDisplayDate(wednesday.addDays(7));
        QVERIFY(shown.view.entryRects(0).isEmpty());
    }

    void weekendsAreShaded_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QDate>("shownDate");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("shaded");
        QTest::newRow("Sunday of a week")
            << Layout::Week << wednesday << QDate(2024, 3, 10) << true;
        QTest::newRow("Saturday of a week")
            << Layout::Week << wednesday << QDate(2024, 3, 16) << true;
        QTest::newRow("Monday of a week")
            << Layout::Week << wednesday << QDate(2024, 3, 11) << false;
        QTest::newRow("Friday of a week")
            << Layout::Week << wednesday << QDate(2024, 3, 15) << false;
        QTest::newRow("a Saturday alone")
            << Layout::Day << QDate(2024, 3, 16) << QDate(2024, 3, 16) << true;
        QTest::newRow("a Wednesday alone") << Layout::Day << wednesday << wednesday << false;
    }

    void weekendsAreShaded()
    {
        QFETCH(Layout, layout);
        QFETCH(QDate, shownDate);
        QFETCH(QDate, day);
        QFETCH(bool, shaded);
        Shown shown(layout, shownDate);
        // grab() is in device pixels, so the logical slot point is scaled by the device pixel
        // ratio before sampling. No entries are set, so the 03:00 slot shows only its background.
        const QImage picture = shown.view.canvas()->grab().toImage();
        const QRect slot = shown.view.slotRect(day, 3);
        const QColor colour = picture.pixelColor(slot.center() * picture.devicePixelRatio());
        QCOMPARE(colour != QColor(Qt::white), shaded);
    }

    void aMonthShowsSixWeeksAndAtMostThreeEntriesACell()
    {
        // Out of order: cells and agenda draw a day's entries by start time.
        const QList<ui::CalendarEntry> entries{
            entry(at(wednesday, 16), 30),       entry(at(wednesday, 8), 30),
            entry(at(wednesday, 12), 30),       entry(at(wednesday, 9), 30),
            entry(at(wednesday, 18), 30),       entry(at(QDate(2024, 4, 6), 9), 30),
            entry(at(QDate(2024, 4, 7), 9), 30)};
        Shown shown(Layout::Month, QDate(2024, 3, 20), entries);
        // March 2024 begins on a Friday; the grid starts on the Sunday before it and runs six full
        // weeks, 42 days.
        const QList<QDate> dates = shown.view.visibleDates();
        QCOMPARE(dates.size(), 42);
        QCOMPARE(dates.first(), QDate(2024, 2, 25));
        QCOMPARE(dates.last(), QDate(2024, 4, 6));

        // Entries 1, 3 and 2 start at 08:00, 09:00 and 12:00, the three earliest on Wednesday, so
        // they are the ones drawn in the cell.
        const QRect cell = shown.view.dayCellRect(wednesday);
        for (qsizetype index : {1, 3, 2}) {
            QCOMPARE(shown.view.entryRects(index).size(), 1);
            QVERIFY(cell.contains(shown.view.entryRects(index).first()));
        }
        QVERIFY(shown.view.entryRects(1).first().top() < shown.view.entryRects(3).first().top());
        QVERIFY(shown.view.entryRects(3).first().top() < shown.view.entryRects(2).first().top());
        // The 16:00 and 18:00 entries are past the three-entry limit, so the cell does not draw
        // them.
        QVERIFY(shown.view.entryRects(0).isEmpty());
        QVERIFY(shown.view.entryRects(4).isEmpty());
        // The last day of the sixth week is shown; the day after is not.
        QVERIFY(
            shown.view.dayCellRect(QDate(2024, 4, 6)).contains(shown.view.entryRects(5).value(0)));
        QVERIFY(shown.view.entryRects(6).isEmpty());

        // The agenda of the chosen day lists all five, by start.
        shown.view.setDisplayDate(wednesday);
        const QRect agenda = shown.view.agendaRect();
        int previousTop = -1;
        for (qsizetype index : {1, 3, 2, 0, 4}) {
            const QRect line = shown.view.entryRects(index).last();
            QVERIFY(agenda.contains(line));
            // Agenda lines must go down the page in start order: 08:00, 09:00, 12:00, 16:00,
            // 18:00.
            QVERIFY(line.top() > previousTop);
            previousTop = line.top();
        }
    }

    void aMonthTapOnlyMovesTheDisplayDate_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<Place>("place");
        QTest::addColumn<QDate>("date");
        QTest::newRow("a day cell") << u"cell"_s << Place::MonthCell << QDate(2024, 3, 5);
        QTest::newRow("an entry in a cell") << u"entry"_s << Place::MonthCell << wednesday;
        QTest::newRow("a day of the next month")
            << u"cell"_s << Place::MonthCell << QDate(2024, 4, 2);
        QTest::newRow("an agenda line") << u"agenda"_s << Place::Agenda << QDate(2024, 3, 20);
    }

    void aMonthTapOnlyMovesTheDisplayDate()
    {
        QFETCH(QString, where);
        QFETCH(Place, place);
        QFETCH(QDate, date);
        // Entry 0 is on 2024-03-13 and entry 1 on the already chosen 2024-03-20, so entry 1
        // appears in the agenda.
        Shown shown(Layout::Month, QDate(2024, 3, 20),
                    {entry(at(wednesday, 10), 60), entry(at(QDate(2024, 3, 20), 10), 60)});
        // "entry" clicks entry 0's box inside its cell, "agenda" clicks entry 1's agenda line, and
        // "cell" clicks the middle of the row's date cell.
        const QPoint point = where == "entry"_L1    ? shown.view.entryRects(0).first().center()
                             : where == "agenda"_L1 ? shown.view.entryRects(1).last().center()
                                                    : shown.view.dayCellRect(date).center();
        const auto tap = shown.tap(point);
        QVERIFY(tap);
        QCOMPARE(tap->place, place);
        // Month taps report midnight of the day and never an entry index, even when the click
        // lands on an entry's box.
        QCOMPARE(tap->at, std::optional(at(date, 0)));
        QCOMPARE(tap->entry, std::nullopt);
        QCOMPARE(shown.view.displayDate(), date);
        // 2024-04-02 belongs to the next month but is still visible after the date moves.
        QVERIFY(shown.view.visibleDates().contains(date));
    }

    void theTitleBarStepsByThePeriodShown_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QDate>("after");
        QTest::newRow("day") << Layout::Day << QDate(2024, 1, 30);
        QTest::newRow("week") << Layout::Week << QDate(2024, 2, 5);
        // One month after 2024-01-29 is expected to be 2024-02-29, the last day of that leap
        // February.
        QTest::newRow("month, kept inside a short month") << Layout::Month << QDate(2024, 2, 29);
    }

    void theTitleBarStepsByThePeriodShown()
    {
        QFETCH(Layout, layout);
        QFETCH(QDate, after);
        // The entry lies on the expected next date, so rects for it show that the new period was
        // laid out.
        Shown shown(layout, QDate(2024, 1, 29), {entry(at(after, 10), 60)});
        // The step buttons are found by object name, so the view must keep those names.
        auto *next = shown.view.findChild<QWidget *>(u"calendarNext"_s);
        QVERIFY(next);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(shown.view.displayDate(), after);
        QVERIFY(!shown.view.entryRects(0).isEmpty());
        QTest::mouseClick(shown.view.findChild<QWidget *>(u"calendarPrevious"_s), Qt::LeftButton);
        // Stepping back makes 2024-01-29 visible again.
        QVERIFY(shown.view.visibleDates().contains(QDate(2024, 1, 29)));
    }

    void theSubjectGivesTheAvatarAndTheCaption_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("caption");
        QTest::newRow("https avatar") << u"https://cdn.test/ana.png 10:00 - Bia Souza"_s
                                      << u"https://cdn.test/ana.png"_s << u"10:00 - Bia Souza"_s;
        // Only the first word is taken as the address, so a later "null" stays part of the
        // caption.
        QTest::newRow("http avatar") << u"http://cdn.test/a.jpg 22:00 - null"_s
                                     << u"http://cdn.test/a.jpg"_s << u"22:00 - null"_s;
        QTest::newRow("no avatar") << u"null 10:00 - Ana"_s << QString() << u"10:00 - Ana"_s;
        // Only http and https addresses count; an ftp first word gives no address and is dropped
        // from the caption.
        QTest::newRow("not a web address")
            << u"ftp://cdn.test/a.png 09:00 - Ana"_s << QString() << u"09:00 - Ana"_s;
        // With no blank, the whole subject is the address and the caption is empty.
        QTest::newRow("no blank") << u"https://cdn.test/a.png"_s << u"https://cdn.test/a.png"_s
                                  << QString();
    }

    void theSubjectGivesTheAvatarAndTheCaption()
    {
        QFETCH(QString, subject);
        QFETCH(QString, address);
        QFETCH(QString, caption);
        // The last field is left empty; these helpers read only the subject.
        const ui::CalendarEntry shown{at(wednesday, 10), at(wednesday, 11), subject, blue, {}};
        QCOMPARE(ui::entry_painter::avatarAddress(shown), address);
        QCOMPARE(ui::entry_painter::caption(shown), caption);
    }

    void theEntryPainterDrawsAWhiteBoxWithAColouredBorder_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::newRow("red") << red;
        QTest::newRow("blue") << blue;
        QTest::newRow("green") << green;
    }

    void theEntryPainterDrawsAWhiteBoxWithAColouredBorder()
    {
        QFETCH(QColor, colour);
        QImage picture(200, 40, QImage::Format_ARGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        // The box spans x = 10 to 189 of a black 200 by 40 image. The empty name still starts with
        // "null", so no avatar is drawn.
        ui::entry_painter::paint(painter, QRect(10, 0, 180, 40),
                                 entry(at(wednesday, 10), 60, u""_s, colour));
        painter.end();
        // Columns 10 to 14 carry the border colour and column 15 does not, so the left border is 5
        // pixels wide.
        QCOMPARE(picture.pixelColor(10, 20), colour);
        QCOMPARE(picture.pixelColor(14, 20), colour);
        QVERIFY(picture.pixelColor(15, 20) != colour);
        QCOMPARE(picture.pixelColor(180, 20), QColor(Qt::white));
        // Pixels outside the box stay black, so painting is kept within the rect it is given.
        QCOMPARE(picture.pixelColor(5, 20), QColor(Qt::black));
        QCOMPARE(picture.pixelColor(195, 20), QColor(Qt::black));
    }

    void everyLayoutPutsTheEntrysAvatarOnItsBox_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("address");
        QTest::newRow("day, default avatar") << Layout::Day << u"null 10:00 - Ana"_s << QString();
        QTest::newRow("week, web avatar")
            << Layout::Week << u"http://127.0.0.1:9/a.png 10:00 - Ana"_s
            << u"http://127.0.0.1:9/a.png"_s;
        QTest::newRow("month, web avatar")
            << Layout::Month << u"http://127.0.0.1:9/a.png 10:00 - Ana"_s
            << u"http://127.0.0.1:9/a.png"_s;
    }

    void everyLayoutPutsTheEntrysAvatarOnItsBox()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, subject);
        QFETCH(QString, address);
        Shown shown(layout, wednesday,
                    {{at(wednesday, 10), at(wednesday, 11), subject, green, u"7"_s}});
        const QList<QRect> boxes = shown.view.entryRects(0);
        QVERIFY(!boxes.isEmpty());
        QList<QRect> avatars;
        // Hidden NetImage children are skipped; each visible one must carry the entry's address,
        // which is an empty URL for the default avatar.
        for (auto *avatar : shown.view.canvas()->findChildren<ui::NetImage *>()) {
            if (avatar->isVisible()) {
                QCOMPARE(avatar->url(), QUrl(address));
                avatars << avatar->geometry();
            }
        }
        // Every box drawn for the entry has exactly one visible avatar, placed at avatarRect of
        // that box and to the right of the border.
        QCOMPARE(avatars.size(), boxes.size());
        for (const QRect &box : boxes) {
            const QRect avatar = ui::entry_painter::avatarRect(box);
            QVERIFY(avatars.contains(avatar));
            QVERIFY(box.contains(avatar));
            QVERIFY(avatar.left() >= box.left() + ui::entry_painter::borderWidth);
        }
        // Only the day and week boxes are checked for the full avatar width; month boxes are not.
        if (layout != Layout::Month)
            QCOMPARE(avatars.first().width(), ui::entry_painter::avatarSize);
    }
};

QTEST_MAIN(CalendarViewTest)
#include "tst_calendar_view.moc"
