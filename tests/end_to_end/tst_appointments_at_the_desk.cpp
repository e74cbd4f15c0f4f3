/*
 * Drives the schedule end to end against the demo backend. It signs in, reaches the calendar from
 * the drawer, books from a free slot of the day view, then opens, confirms and sells from that
 * booking, saving screenshots along the way. The helpers in the anonymous namespace find the
 * schedule screen, map an appointment id to its calendar entry, click entries and wait out the
 * success card. The steps must run in order: the booking's id, found after a refresh, is what
 * every later step looks up. The calendar reflects changes only after refresh() reloads it.
 */
#include "app/views/home_page/drawer_tile.h"
#include "app/views/schedule/appointment_details.h"
#include "app/views/schedule/appointment_new.h"
#include "app/views/schedule/history_modal.h"
#include "app/views/schedule/schedule_entries.h"
#include "app/views/schedule/schedule_screen.h"
#include "counter.h"
#include "support/ui_test_environment.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

using namespace pdv;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

using Layout = ui::CalendarView::Layout;

ScheduleScreen *schedule(const Counter &counter)
{
    // qobject_cast yields null while the body is some other screen, so callers can poll this
    // inside QTRY_VERIFY until the schedule shows.
    return qobject_cast<ScheduleScreen *>(counter.body());
}

// The index of the appointment whose details open from the entry, or -1.
qsizetype entryOf(const ScheduleScreen *screen, qint64 id)
{
    // Matches on the entry's notes, which carry the appointment id as decimal text; the scan is
    // linear and the first match wins.
    const QList<ui::CalendarEntry> &entries = screen->appointments();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).notes == QString::number(id))
            return i;
    }
    return -1;
}

void tapEntry(ScheduleScreen *screen, qsizetype index)
{
    ui::CalendarView *day = screen->calendar(Layout::Day);
    // Clicks the centre of the entry's first rectangle in the day layout, so the entry must have
    // at least one rectangle there.
    QTest::mouseClick(day->canvas(), Qt::LeftButton, {}, day->entryRects(index).first().center());
}

// The dialogs have closed at once; waits for the backend's answer, the success card, and for
// the card to close itself.
void waitForTheSuccessCard(Counter &counter)
{
    // The card must first appear, then carry the success text in one of its labels, then close
    // without any click; a card with any other text fails the middle check.
    QTRY_VERIFY_WITH_TIMEOUT(counter.overlays().top(), stepTimeoutMs);
    QVERIFY(std::ranges::any_of(counter.overlays().top()->card()->findChildren<QLabel *>(),
                                [](const QLabel *label) {
                                    return label->text() == u"Agendamento concluído com sucesso!"_s;
                                }));
    QTRY_VERIFY_WITH_TIMEOUT(!counter.overlays().top(), stepTimeoutMs);
}

void refresh(Counter &counter)
{
    // Reloading is explicit: the calendar does not pick up changes made through the dialogs until
    // this button is clicked.
    QTest::mouseClick(buttonNamed(schedule(counter), u"scheduleRefresh"_s), Qt::LeftButton);
}

} // namespace

// The appointments against the demo backend: the calendar reached from the drawer, a booking
// from a free slot, its details and history, its confirmation and a sale started from it.
class AppointmentsAtTheDeskTest : public QObject
{
    Q_OBJECT

private slots:
    void bookConfirmAndSell()
    {
        Counter counter;
        signIn(counter, moema);
        openRegister(counter);

        auto *home = qobject_cast<HomePage *>(counter.navigator().current());
        home->openDrawer();
        QTest::mouseClick(home->drawerItem(u"Agenda"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(schedule(counter), stepTimeoutMs);
        ScheduleScreen *screen = schedule(counter);
        // Waits for the first load so the screenshots show entries rather than an empty calendar.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->appointments().isEmpty(), stepTimeoutMs);
        home->openDrawer();
        // The pauses before each grab let the drawer and tab changes settle on screen.
        QTest::qWait(300);
        saveScreenshot(counter.window->grab(), u"44-drawer-agenda"_s);
        home->closeDrawer();

        QTest::qWait(500);
        saveScreenshot(counter.window->grab(), u"45-calendar-day"_s);
        // Tab indices 1 and 2 hold the week and month views, as the screenshot names record; index
        // 0 returns to the day view used below.
        screen->tabs()->setCurrentIndex(1);
        QTest::qWait(300);
        saveScreenshot(counter.window->grab(), u"46-calendar-week"_s);
        screen->tabs()->setCurrentIndex(2);
        QTest::qWait(300);
        saveScreenshot(counter.window->grab(), u"47-calendar-month"_s);
        screen->tabs()->setCurrentIndex(0);

        // A booking from the free slot of 7 o'clock today, as the shop's clock reads.
        const QDate today = screen->displayDate();
        ui::CalendarView *day = screen->calendar(Layout::Day);
        // Scrolling to 6 o'clock brings the 7 o'clock slot onto the visible canvas before its
        // rectangle is clicked.
        day->scrollToHour(6);
        QTest::mouseClick(day->canvas(), Qt::LeftButton, {}, day->slotRect(today, 7).center());
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<AppointmentNew>(), stepTimeoutMs);
        AppointmentNew *form = counter.top<AppointmentNew>();
        // The form opens already set to the start of the clicked slot.
        QCOMPARE(form->start(), (WallClock{today, QTime(7, 0)}));
        auto *professional = form->findChild<QComboBox *>(u"appointmentProfessional"_s);
        auto *service = form->findChild<QComboBox *>(u"appointmentService"_s);
        // The combo boxes fill asynchronously; more than one item means at least one choice exists
        // beyond index 0.
        QTRY_VERIFY_WITH_TIMEOUT(professional->count() > 1 && service->count() > 1, stepTimeoutMs);
        for (QComboBox *choice : {professional, service}) {
            choice->setCurrentIndex(1);
            // setCurrentIndex alone does not emit activated, which Qt raises only for user
            // choices, so the signal is emitted by hand to make the form react as it would to a
            // real pick.
            emit choice->activated(1);
        }
        form->findChild<QPlainTextEdit *>(u"appointmentNote"_s)->insertPlainText(u"Primeira vez"_s);
        QTest::qWait(300);
        saveScreenshot(counter.window->grab(), u"48-appointment-form"_s);
        const qsizetype before = screen->appointments().size();
        QTest::mouseClick(buttonNamed(form, u"appointmentSubmit"_s), Qt::LeftButton);
        waitForTheSuccessCard(counter);

        // The calendar shows the booking only once it loads again.
        QCOMPARE(screen->appointments().size(), before);
        refresh(counter);
        QTRY_COMPARE_WITH_TIMEOUT(screen->appointments().size(), before + 1, stepTimeoutMs);
        // The new booking is taken to be the one with the largest id. For example, entries with
        // notes "12" and "15" plus the new "16" give 16; notes that do not parse count as 0.
        qint64 booked = 0;
        for (const ui::CalendarEntry &entry : screen->appointments())
            booked = std::max(booked, entry.notes.toLongLong());
        const qsizetype index = entryOf(screen, booked);
        QCOMPARE(screen->appointments().at(index).start, (WallClock{today, QTime(7, 0)}));
        // A start of 7:00 and an end of 7:30 show that both the slot and the length of the chosen
        // service were kept.
        QCOMPARE(screen->appointments().at(index).end, (WallClock{today, QTime(7, 30)}));

        tapEntry(screen, index);
        // Also waiting for the CONFIRMAR action ensures the details have loaded and the booking is
        // not yet confirmed.
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<AppointmentDetails>() &&
                                     action(counter.top<AppointmentDetails>(), u"CONFIRMAR"_s),
                                 stepTimeoutMs);
        AppointmentDetails *details = counter.top<AppointmentDetails>();
        QCOMPARE(details->appointmentId(), booked);
        QTest::qWait(500);
        saveScreenshot(counter.window->grab(), u"49-appointment-details"_s);

        QTest::mouseClick(action(details, u"HISTÓRICO"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<HistoryModal>(), stepTimeoutMs);
        // There is one history record at this point: the booking itself.
        QCOMPARE(counter.top<HistoryModal>()->history().size(), 1);
        QTest::qWait(300);
        saveScreenshot(counter.window->grab(), u"50-appointment-history"_s);
        QTest::mouseClick(action(counter.top<HistoryModal>(), u"Fechar"_s), Qt::LeftButton);
        // Closing the history must return to the same details dialog, not to a new one.
        QTRY_COMPARE_WITH_TIMEOUT(counter.top<AppointmentDetails>(), details, stepTimeoutMs);

        // Confirmed, it turns green at the next load.
        QTest::mouseClick(action(details, u"CONFIRMAR"_s), Qt::LeftButton);
        waitForTheSuccessCard(counter);
        refresh(counter);
        // entryOf runs again on each poll because the reload can move the booking to another
        // index.
        QTRY_COMPARE_WITH_TIMEOUT(screen->appointments().at(entryOf(screen, booked)).colour,
                                  schedule_entries::confirmedColour, stepTimeoutMs);

        // A sale from the confirmed appointment opens over the calendar and its details.
        tapEntry(screen, entryOf(screen, booked));
        QTRY_VERIFY_WITH_TIMEOUT(
            counter.top<AppointmentDetails>() &&
                action(counter.top<AppointmentDetails>(), u"CRIAR NOVA VENDA"_s),
            stepTimeoutMs);
        QTest::mouseClick(action(counter.top<AppointmentDetails>(), u"CRIAR NOVA VENDA"_s),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(salesPage(counter), stepTimeoutMs);
        // There are two pages: the home page and the sales page pushed over it.
        QCOMPARE(counter.navigator().pages().size(), 2);
        // The details card stays as the lowest overlay beneath the sales page.
        QVERIFY(qobject_cast<AppointmentDetails *>(counter.overlays().overlays().first()->card()));
        // Popping the sales page brings back the home page with the details still open on top.
        counter.navigator().pop();
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<AppointmentDetails>(), stepTimeoutMs);

        // The history now holds the booking and the confirmation.
        QTest::mouseClick(action(counter.top<AppointmentDetails>(), u"HISTÓRICO"_s),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<HistoryModal>(), stepTimeoutMs);
        // There are two records now: the booking and the confirmation.
        QCOMPARE(counter.top<HistoryModal>()->history().size(), 2);
    }
};

QTEST_MAIN(AppointmentsAtTheDeskTest)
#include "tst_appointments_at_the_desk.moc"
