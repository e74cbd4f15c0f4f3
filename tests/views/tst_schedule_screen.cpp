/*
 * Tests the schedule screen in two ways: directly, through schedule_entries::calendarEntries,
 * which turns appointment records into calendar entries with shop-clock times, colours, a filter
 * and a list of skipped ids; and as a whole, by opening the home page's appointments tab against a
 * FakeBackend that answers the users and appointments paths. The helpers in the anonymous
 * namespace build backend JSON, register it with serve(), open the screen, and read back what is
 * shown as lists of appointment ids taken from each entry's notes. The UI tests then drive rows,
 * the refresh button, layout tabs and canvas taps, and check the entries, overlays, display dates
 * and request counts that follow.
 */
#include "app/logic/appointment_clock.h"
#include "app/views/home_page/home_page.h"
#include "app/views/schedule/appointment_details.h"
#include "app/views/schedule/appointment_new.h"
#include "app/views/schedule/schedule_entries.h"
#include "app/views/schedule/schedule_screen.h"
#include "support/optional_values.h"
#include "support/signed_in_store.h"
#include "support/tips.h"
#include "support/ui_test_environment.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;
using Layout = ui::CalendarView::Layout;

namespace {

// Route the fake backend answers for appointment loads; every refresh or filter tap sends one GET
// here.
const QString appointmentsPath = u"/appointments"_s;
// Route for the professionals behind the filter rows; the screen requests it after the
// appointments.
const QString usersPath = u"/cms/v1/users/list"_s;
// Text colour greyNames() looks for on a row's name label; the UI tests find it only on the
// selected row.
const QColor grey(0x9E, 0x9E, 0x9E);
// Delay in milliseconds for the first appointments request in theLoadStartedLastIsTheOneShown; the
// test waits this long plus a margin so that the held answer surely arrives.
constexpr int heldBack = 700;

// The day the shop's clock (UTC−3) shows now: the screen opens at it.
QDate shopToday()
{
    return appointment_clock::shown(QDateTime::currentDateTimeUtc()).date;
}

// The UTC text the backend sends for a time read on the shop's clock.
QString instantText(const QDate &date, const QTime &time)
{
    // The shop time is built as if it were UTC and then moved three hours on, so 10:00 on the
    // shop's clock today becomes "…T13:00:00.000Z", with the date rolling over for late evening
    // times.
    return QDateTime(date, time, QTimeZone::utc()).addSecs(3 * 60 * 60).toString(Qt::ISODateWithMs);
}

// One backend appointment record; the customer name "Cliente <id>" lets a test tell entries apart
// by subject, and created_at is a fixed value no test checks.
QJsonObject appointmentJson(qint64 id, qint64 professionalId, const QString &status,
                            const QString &start, const QString &end)
{
    return QJsonObject{{u"id"_s, id},
                       {u"professional_id"_s, professionalId},
                       {u"status"_s, status},
                       {u"started_at"_s, start},
                       {u"ended_at"_s, end},
                       {u"customer_name"_s, u"Cliente %1"_s.arg(id)},
                       {u"created_at"_s, u"2024-03-10T09:15:22.481Z"_s}};
}

// The same record parsed into the model, for tests that call calendarEntries without a backend.
AppoitmentModel appointment(qint64 id, qint64 professionalId, const QString &status,
                            const QString &start, const QString &end)
{
    return AppoitmentModel::fromJson(appointmentJson(id, professionalId, status, start, end));
}

// A professional with an optional id; the "Indiferente" row is built here with no id and no
// profile.
Professional professional(std::optional<qint64> id, const QString &name, const QString &profile,
                          std::optional<QString> avatar = {})
{
    Professional user;
    user.id = id;
    user.name = name;
    user.profile = profile;
    user.avatarUrl = avatar;
    return user;
}

// An admin and two professionals, the first of them without a photo.
const QList<Professional> users{
    professional(41, u"Marina Albuquerque"_s, u"ADMIN"_s, u"https://cdn.example/41.jpg"_s),
    professional(44, u"Rafael Campos"_s, u"PROFESSIONAL"_s),
    professional(47, u"Juliana Moraes"_s, u"PROFESSIONAL"_s, u"https://cdn.example/47.jpg"_s),
};

// Serves the shared users list in the {"content": [...]} shape the backend uses, with every
// avatar_url set to null, so the subjects of the UI tests begin with "null".
QByteArray usersAnswer()
{
    QJsonArray list;
    for (const Professional &user : users) {
        QJsonObject json = user.toJson();
        // Photos stay off the network: the rows show the default avatar.
        json.insert(u"avatar_url"_s, QJsonValue::Null);
        list.append(json);
    }
    return QJsonDocument(QJsonObject{{u"content"_s, list}}).toJson(QJsonDocument::Compact);
}

// Wraps records in {"appointments": [...]}, compact, as the appointments route answers.
QByteArray appointmentsAnswer(const QJsonArray &appointments)
{
    return QJsonDocument(QJsonObject{{u"appointments"_s, appointments}})
        .toJson(QJsonDocument::Compact);
}

// Today on the shop's clock: Rafael's 1 at 10:00 and Juliana's confirmed 2 at 11:00, Rafael's 3
// tomorrow at 15:00, and a cancelled 4 of Juliana's today.
QJsonArray shopAppointments()
{
    // Taken when called, so the records always fall on the shop's current day and the next one,
    // whatever day the tests run.
    const QDate today = shopToday();
    const QDate tomorrow = today.addDays(1);
    return QJsonArray{
        appointmentJson(1, 44, u"SCHEDULED"_s, instantText(today, QTime(10, 0)),
                        instantText(today, QTime(11, 0))),
        appointmentJson(2, 47, u"CONFIRMED"_s, instantText(today, QTime(11, 0)),
                        instantText(today, QTime(12, 0))),
        appointmentJson(3, 44, u"SCHEDULED"_s, instantText(tomorrow, QTime(15, 0)),
                        instantText(tomorrow, QTime(16, 0))),
        appointmentJson(4, 47, u"CANCELED"_s, instantText(today, QTime(13, 0)),
                        instantText(today, QTime(14, 0))),
    };
}

// Registers 200 answers for both routes; calling it again later replaces a failing answer with
// good ones.
void serve(FakeBackend &backend, const QJsonArray &appointments = shopAppointments())
{
    backend.on("GET", usersPath, FakeBackend::json(200, usersAnswer()));
    backend.on("GET", appointmentsPath, FakeBackend::json(200, appointmentsAnswer(appointments)));
}

ScheduleScreen *openSchedule(testing::UiTestEnvironment &env)
{
    // Signs the store in before the home page is built, so the appointments tab opens with a
    // session.
    testing::signInStore();
    auto *home = new HomePage(HomePage::appointments);
    env.navigator().replaceAll(home);
    // Null if the home page holds no ScheduleScreen; the first UI test checks for this.
    return home->findChild<ScheduleScreen *>();
}

// Each entry's notes hold its appointment id as text (see the "1207" check), so this yields the
// ids in entry order.
QStringList notes(const QList<ui::CalendarEntry> &entries)
{
    QStringList ids;
    for (const ui::CalendarEntry &entry : entries)
        ids.append(entry.notes);
    return ids;
}

// The appointments shown, once all three layouts show the same.
QStringList shownIds(const ScheduleScreen *screen)
{
    // Day, week and month are each compared with the day layout; any difference returns a marker
    // list, so QTRY_COMPARE keeps retrying until all three agree or the wait runs out.
    const QStringList day = notes(screen->calendar(Layout::Day)->entries());
    if (notes(screen->calendar(Layout::Week)->entries()) != day ||
        notes(screen->calendar(Layout::Month)->entries()) != day)
        return {u"the layouts differ"_s};
    return day;
}

// The filter rows in the order the screen lists them, "Indiferente" first.
QList<QAbstractButton *> rows(const ScheduleScreen *screen)
{
    return screen->findChildren<QAbstractButton *>(u"scheduleFilterRow"_s);
}

QStringList rowNames(const ScheduleScreen *screen)
{
    QStringList names;
    for (const QAbstractButton *row : rows(screen))
        names.append(row->findChild<QLabel *>(u"scheduleFilterName"_s)->text());
    return names;
}

// The rows whose name is drawn grey.
QStringList greyNames(const ScheduleScreen *screen)
{
    QStringList names;
    for (const QAbstractButton *row : rows(screen)) {
        const QLabel *name = row->findChild<QLabel *>(u"scheduleFilterName"_s);
        if (name->palette().color(QPalette::WindowText) == grey)
            names.append(name->text());
    }
    return names;
}

// Clicks the first row whose name label matches; with no match, QFAIL records the failure and
// returns from this helper only.
void tapRow(const ScheduleScreen *screen, const QString &name)
{
    for (QAbstractButton *row : rows(screen)) {
        if (row->findChild<QLabel *>(u"scheduleFilterName"_s)->text() == name) {
            QTest::mouseClick(row, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(u"No row for "_s + name));
}

void tapRefresh(const ScheduleScreen *screen)
{
    // The "Atualizar" button, which starts a new load of the appointments.
    QTest::mouseClick(screen->findChild<QPushButton *>(u"scheduleRefresh"_s), Qt::LeftButton);
}

ui::CalendarView *showLayout(ScheduleScreen *screen, Layout layout)
{
    // The tab order is Day at 0, Week at 1 and Month at 2; the same mapping appears inline in the
    // first test.
    const int index = layout == Layout::Day ? 0 : layout == Layout::Week ? 1 : 2;
    QTabBar *bar = screen->tabs()->tabBar();
    // Clicks the tab's centre in the tab bar rather than setting the index, so the switch goes
    // through the same path as a user's click.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    // The layouts open at the present hour; the user scrolls back to midnight, so the headings
    // at the top of the view cover none of the slots tapped.
    screen->calendar(layout)->scrollToHour(0);
    return screen->calendar(layout);
}

// Taps go to the canvas widget, in canvas coordinates, which is where slotRect and entryRects are
// measured.
void tap(ui::CalendarView *view, const QPoint &point)
{
    QTest::mouseClick(view->canvas(), Qt::LeftButton, {}, point);
}

qsizetype indexOfId(const ui::CalendarView *view, const QString &id)
{
    // -1 when no entry carries the id; entryRects is then asked about index -1.
    return notes(view->entries()).indexOf(id);
}

} // namespace

// Each slot below is a test function; those ending in _data fill QTest rows that the same-named
// test fetches with QFETCH and runs once per row.
class ScheduleScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void dayAndWeekOpenAtTheFirstAppointmentOfTheDaysShown_data()
    {
        QTest::addColumn<QList<QTime>>("starts"); // today, on the shop's clock
        QTest::addColumn<int>("hour");
        // Appointments are listed out of order to show the earliest start wins, not the first
        // record.
        QTest::newRow("09:00 before 14:00") << QList<QTime>{QTime(14, 0), QTime(9, 0)} << 9;
        // A 07:30 start opens at the 07 slot, the start of the hour it falls in.
        QTest::newRow("07:30") << QList<QTime>{QTime(7, 30)} << 7;
        QTest::newRow("none: the shop's first hour")
            << QList<QTime>{} << schedule_entries::shopFirstHour;
    }

    void dayAndWeekOpenAtTheFirstAppointmentOfTheDaysShown()
    {
        QFETCH(QList<QTime>, starts);
        QFETCH(int, hour);
        testing::UiTestEnvironment env;
        // A fixed window size so the layouts have room to scroll and the first visible hour can be
        // measured.
        env.window->resize(1366, 768);
        QJsonArray appointments;
        for (qsizetype index = 0; index < starts.size(); ++index) {
            const QTime start = starts.at(index);
            // Each appointment lasts one hour and belongs to Rafael (44); ids count up from 1.
            appointments.append(appointmentJson(index + 1, 44, u"SCHEDULED"_s,
                                                instantText(shopToday(), start),
                                                instantText(shopToday(), start.addSecs(3600))));
        }
        serve(env.backend, appointments);
        ScheduleScreen *screen = openSchedule(env);
        // Waits until the load has ended, so the scroll position is read after the entries are
        // known.
        QTRY_COMPARE(screen->appointments().size(), starts.size());

        for (const Layout layout : {Layout::Day, Layout::Week}) {
            QTabBar *bar = screen->tabs()->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->tabRect(layout == Layout::Day ? 0 : 1).center());
            const ui::CalendarView *view = screen->calendar(layout);
            // The scroll position is only checked once the layout is on screen.
            QTRY_VERIFY(view->isVisible());
            // The hour's slot right under the headings.
            QTRY_COMPARE(view->firstVisibleY() + view->dayHeaderRect(shopToday()).height(),
                         view->slotRect(shopToday(), hour).top());
        }
    }

    void aLongProfessionalNameShowsWholeInATip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        // Long enough not to fit the row at 1366 pixels wide, so the label cuts it and a tip
        // carries the whole name.
        QTest::newRow("long") << u"Maria Conceição D’Ávila & Filhos — Estética Albuquerque"_s
                              << true;
        QTest::newRow("short") << u"Ana D’Ávila"_s << false;
    }

    void aLongProfessionalNameShowsWholeInATip()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        testing::UiTestEnvironment env;
        env.window->resize(1366, 768);
        // A single professional, so the rows are just "Indiferente" and this name.
        const QJsonArray list{professional(44, name, u"PROFESSIONAL"_s).toJson()};
        env.backend.on("GET", usersPath,
                       FakeBackend::json(200, QJsonDocument(QJsonObject{{u"content"_s, list}})
                                                  .toJson(QJsonDocument::Compact)));
        env.backend.on("GET", appointmentsPath, FakeBackend::json(200, appointmentsAnswer({})));
        ScheduleScreen *screen = openSchedule(env);
        QTRY_COMPARE(rowNames(screen), (QStringList{u"Indiferente"_s, name}));
        auto *label = rows(screen).at(1)->findChild<QLabel *>(u"scheduleFilterName"_s);
        QTRY_VERIFY(label->isVisible());

        // Inside the list, which does not scroll across.
        const auto *filter = screen->findChild<QAbstractScrollArea *>(u"scheduleFilterList"_s);
        // The label's right edge must stay inside the list's viewport: the name is shortened
        // within the row and never pushed past it.
        QVERIFY(label->mapTo(filter->viewport(), QPoint(label->width(), 0)).x() <=
                filter->viewport()->width());
        // A cut name gives a tip with the full text; a name that fits gives no tip, which reads as
        // an empty string.
        QCOMPARE(testing::tipAt(label), cut ? name : QString());
    }

    void showsEachTimeOnTheShopsClock_data()
    {
        QTest::addColumn<QString>("startedAt");
        QTest::addColumn<QString>("endedAt");
        QTest::addColumn<std::optional<QString>>("avatar");
        QTest::addColumn<std::optional<QString>>("customer");
        QTest::addColumn<QDate>("startDate");
        QTest::addColumn<QTime>("startTime");
        QTest::addColumn<QDate>("endDate");
        QTest::addColumn<QTime>("endTime");
        QTest::addColumn<QString>("subject");
        // May 2nd, 2024; every row but the spring-forward one books on or around it.
        const QDate second(2024, 5, 2);
        const QString photo = u"https://cdn.example/47.jpg"_s;
        // 13:00Z minus three hours is 10:00 on the shop's clock; the subject is the avatar link,
        // the start time and the customer name.
        QTest::newRow("13:00Z") << u"2024-05-02T13:00:00.000Z"_s << u"2024-05-02T14:00:00.000Z"_s
                                << std::optional(photo) << std::optional(u"Ana Souza"_s) << second
                                << QTime(10, 0) << second << QTime(11, 0)
                                << photo + u" 10:00 - Ana Souza"_s;
        // 01:00Z on the 2nd is 22:00 on the 1st, so the date moves back too; 02:30Z ends at 23:30
        // on the same day.
        QTest::newRow("01:00Z on the 2nd is the 1st")
            << u"2024-05-02T01:00:00.000Z"_s << u"2024-05-02T02:30:00.000Z"_s
            << std::optional(photo) << std::optional(u"Ana Souza"_s) << second.addDays(-1)
            << QTime(22, 0) << second.addDays(-1) << QTime(23, 30)
            << photo + u" 22:00 - Ana Souza"_s;
        // 02:00Z to 04:00Z on the 3rd is 23:00 on the 2nd to 01:00 on the 3rd, so the end lands on
        // the next date.
        QTest::newRow("ending past midnight")
            << u"2024-05-03T02:00:00.000Z"_s << u"2024-05-03T04:00:00.000Z"_s
            << std::optional(photo) << std::optional(u"Ana Souza"_s) << second << QTime(23, 0)
            << second.addDays(1) << QTime(1, 0) << photo + u" 23:00 - Ana Souza"_s;
        // Berlin's clocks skip from 02:00 to 03:00 that night; the shop's do not.
        QTest::newRow("02:30 of Berlin's spring-forward day")
            << u"2024-03-31T05:30:00.000Z"_s << u"2024-03-31T06:00:00.000Z"_s
            << std::optional(photo) << std::optional(u"Ana Souza"_s) << QDate(2024, 3, 31)
            << QTime(2, 30) << QDate(2024, 3, 31) << QTime(3, 0) << photo + u" 02:30 - Ana Souza"_s;
        // Booked without a customer, the entry shows its time alone.
        QTest::newRow("no photo, no customer")
            << u"2024-05-02T13:00:00.000Z"_s << u"2024-05-02T13:20:00.000Z"_s
            << std::optional<QString>() << std::optional<QString>() << second << QTime(10, 0)
            << second << QTime(10, 20) << u"null 10:00"_s;
        // An empty customer name drops the " - name" part just as a missing one does.
        QTest::newRow("a customer without a name")
            << u"2024-05-02T19:30:00.000Z"_s << u"2024-05-02T20:30:00.000Z"_s
            << std::optional(photo) << std::optional(QString()) << second << QTime(16, 30) << second
            << QTime(17, 30) << photo + u" 16:30"_s;
        QTest::newRow("four names and an ampersand")
            << u"2024-05-02T19:30:00.000Z"_s << u"2024-05-02T20:30:00.000Z"_s
            << std::optional(photo) << std::optional(u"Maria Aparecida dos Santos & Conceição"_s)
            << second << QTime(16, 30) << second << QTime(17, 30)
            << photo + u" 16:30 - Maria Aparecida dos Santos & Conceição"_s;
    }

    void showsEachTimeOnTheShopsClock()
    {
        QFETCH(QString, startedAt);
        QFETCH(QString, endedAt);
        QFETCH(std::optional<QString>, avatar);
        QFETCH(std::optional<QString>, customer);
        QFETCH(QDate, startDate);
        QFETCH(QTime, startTime);
        QFETCH(QDate, endDate);
        QFETCH(QTime, endTime);
        QFETCH(QString, subject);
        AppoitmentModel booked = appointment(1207, 47, u"SCHEDULED"_s, startedAt, endedAt);
        booked.customerName = customer;
        // The filter list as the screen builds it: "Indiferente" without an id, then Juliana (47),
        // whose avatar comes from the data row.
        const QList<Professional> filterList{
            professional({}, u"Indiferente"_s, {}),
            professional(47, u"Juliana Moraes"_s, u"PROFESSIONAL"_s, avatar)};
        // A current time well before every booking, so none of them counts as late.
        const QDateTime now(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());

        const schedule_entries::Mapped mapped =
            schedule_entries::calendarEntries({booked}, filterList, {}, now);
        QVERIFY(mapped.skipped.isEmpty());
        QCOMPARE(mapped.entries.size(), 1);
        const ui::CalendarEntry &entry = mapped.entries.first();
        // WallClock pairs a date and a time on the shop's clock, so both halves of start and end
        // are compared.
        QCOMPARE(entry.start, (WallClock{startDate, startTime}));
        QCOMPARE(entry.end, (WallClock{endDate, endTime}));
        QCOMPARE(entry.subject, subject);
        // The avatar part is a link, never drawn; the caption is what the calendar writes.
        QVERIFY(!ui::entry_painter::caption(entry).contains(u"null"_s));
        // The notes carry the appointment id, which the UI helpers read back through notes().
        QCOMPARE(entry.notes, u"1207"_s);
    }

    void coloursEachAppointmentByItsState_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("startedAt");
        // An invalid colour marks the cancelled row, which yields no entry at all.
        QTest::addColumn<QColor>("colour"); // invalid: not drawn
        // With now at 13:00Z, a SCHEDULED start one second earlier is already late.
        QTest::newRow("scheduled one second ago")
            << u"SCHEDULED"_s << u"2024-05-02T12:59:59.000Z"_s << schedule_entries::lateColour;
        // A start equal to now is not yet late: only a start strictly before now counts.
        QTest::newRow("scheduled exactly now")
            << u"SCHEDULED"_s << u"2024-05-02T13:00:00.000Z"_s << schedule_entries::scheduledColour;
        // Started an hour ago and, with the two-hour length set below, still running, it is late
        // all the same.
        QTest::newRow("scheduled, running since an hour")
            << u"SCHEDULED"_s << u"2024-05-02T12:00:00.000Z"_s << schedule_entries::lateColour;
        // 10:30 on the shop's clock reads earlier than 13:00 UTC but is half an hour from now.
        QTest::newRow("an instant with an offset, not yet begun")
            << u"SCHEDULED"_s << u"2024-05-02T10:30:00.000-03:00"_s
            << schedule_entries::scheduledColour;
        // CONFIRMED keeps its colour whether its start is past or future.
        QTest::newRow("confirmed in the past")
            << u"CONFIRMED"_s << u"2024-04-01T13:00:00.000Z"_s << schedule_entries::confirmedColour;
        QTest::newRow("confirmed later")
            << u"CONFIRMED"_s << u"2024-06-01T13:00:00.000Z"_s << schedule_entries::confirmedColour;
        // A status the mapping does not know takes the scheduled colour even in the past, so only
        // SCHEDULED turns late.
        QTest::newRow("unknown status in the past")
            << u"DONE"_s << u"2024-04-01T13:00:00.000Z"_s << schedule_entries::scheduledColour;
        QTest::newRow("cancelled") << u"CANCELED"_s << u"2024-06-01T13:00:00.000Z"_s << QColor();
    }

    void coloursEachAppointmentByItsState()
    {
        QFETCH(QString, status);
        QFETCH(QString, startedAt);
        QFETCH(QColor, colour);
        // The start is parsed with the app's own reader, so rows with an offset give the same
        // instant the mapping sees.
        const std::optional<QDateTime> start = appointment_clock::instantOf(startedAt);
        QVERIFY(start);
        const AppoitmentModel booked = appointment(
            1207, 44, status, startedAt, start->addSecs(2 * 60 * 60).toString(Qt::ISODateWithMs));
        const QDateTime now(QDate(2024, 5, 2), QTime(13, 0), QTimeZone::utc());

        const schedule_entries::Mapped mapped = schedule_entries::calendarEntries(
            {booked}, schedule_entries::filterListOf(users), {}, now);
        // Cancelled records must not show up as skipped either.
        QVERIFY(mapped.skipped.isEmpty());
        if (!colour.isValid()) {
            QVERIFY(mapped.entries.isEmpty());
            return;
        }
        QCOMPARE(mapped.entries.size(), 1);
        QCOMPARE(mapped.entries.first().colour, colour);
    }

    void leavesOutOnlyTheRecordThatCannotBeDrawn_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QStringList>("skipped");
        // A record that maps cleanly; each data row changes one field of it through with().
        const QJsonObject fine = appointmentJson(
            2, 47, u"SCHEDULED"_s, u"2024-05-02T13:00:00.000Z"_s, u"2024-05-02T14:00:00.000Z"_s);
        const auto with = [&](const QString &key, const QJsonValue &value) {
            QJsonObject record = fine;
            record.insert(key, value);
            return record;
        };
        // An admin's appointment (41) is skipped: the filter list built from users has no row for
        // the admin.
        QTest::newRow("an admin's") << with(u"professional_id"_s, 41) << QStringList{u"2"_s};
        QTest::newRow("a professional nobody knows")
            << with(u"professional_id"_s, 99) << QStringList{u"2"_s};
        QTest::newRow("without a start")
            << with(u"started_at"_s, QJsonValue::Null) << QStringList{u"2"_s};
        QTest::newRow("an end that does not read")
            << with(u"ended_at"_s, u"amanhã às 10"_s) << QStringList{u"2"_s};
        // With no id the skipped list names it as "null".
        QTest::newRow("without an id") << with(u"id"_s, QJsonValue::Null) << QStringList{u"null"_s};
        // Dropped before anything else is looked at.
        QJsonObject cancelled = with(u"professional_id"_s, 99);
        cancelled.insert(u"status"_s, u"CANCELED"_s);
        cancelled.insert(u"ended_at"_s, u"nunca"_s);
        QTest::newRow("cancelled, whatever else") << cancelled << QStringList();
    }

    void leavesOutOnlyTheRecordThatCannotBeDrawn()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QStringList, skipped);
        // The changed record sits between two good ones, so the test shows only it is left out and
        // the order of 1 and 3 holds.
        const QList<AppoitmentModel> appointments{
            appointment(1, 44, u"SCHEDULED"_s, u"2024-05-02T10:00:00.000Z"_s,
                        u"2024-05-02T11:00:00.000Z"_s),
            AppoitmentModel::fromJson(record),
            appointment(3, 47, u"CONFIRMED"_s, u"2024-05-02T15:00:00.000Z"_s,
                        u"2024-05-02T16:00:00.000Z"_s),
        };
        // A day before every booking, so lateness plays no part in what is kept.
        const QDateTime now(QDate(2024, 5, 1), QTime(0, 0), QTimeZone::utc());

        const schedule_entries::Mapped mapped = schedule_entries::calendarEntries(
            appointments, schedule_entries::filterListOf(users), {}, now);
        QCOMPARE(notes(mapped.entries), (QStringList{u"1"_s, u"3"_s}));
        QCOMPARE(mapped.skipped, skipped);
    }

    void filtersByTheSelectedProfessional_data()
    {
        QTest::addColumn<std::optional<qint64>>("selected");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nobody: all")
            << std::optional<qint64>() << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
        QTest::newRow("Rafael") << std::optional<qint64>(44) << QStringList{u"1"_s, u"3"_s};
        QTest::newRow("Juliana") << std::optional<qint64>(47) << QStringList{u"2"_s};
        QTest::newRow("someone without appointments") << std::optional<qint64>(99) << QStringList();
    }

    void filtersByTheSelectedProfessional()
    {
        QFETCH(std::optional<qint64>, selected);
        QFETCH(QStringList, shown);
        const QString start = u"2024-05-02T13:00:00.000Z"_s;
        const QString end = u"2024-05-02T14:00:00.000Z"_s;
        // Built with 0 and then reset, so the record has no professional id at all rather than the
        // id 0.
        AppoitmentModel unassigned = appointment(4, 0, u"SCHEDULED"_s, start, end);
        // Nobody's appointment falls to "Indiferente", which has no id either.
        unassigned.professionalId.reset();
        const QList<AppoitmentModel> appointments{
            appointment(1, 44, u"SCHEDULED"_s, start, end),
            appointment(2, 47, u"CONFIRMED"_s, start, end),
            appointment(3, 44, u"DONE"_s, start, end),
            unassigned,
        };
        const QDateTime now(QDate(2024, 5, 1), QTime(0, 0), QTimeZone::utc());

        const schedule_entries::Mapped mapped = schedule_entries::calendarEntries(
            appointments, schedule_entries::filterListOf(users), selected, now);
        QCOMPARE(notes(mapped.entries), shown);
        QVERIFY(mapped.skipped.isEmpty());
    }

    void filtersByTheTappedRowAndRefreshesAll()
    {
        testing::UiTestEnvironment env;
        // Serves the four shop appointments; 4 is cancelled, so only 1, 2 and 3 are drawn.
        serve(env.backend);
        ScheduleScreen *screen = openSchedule(env);
        QVERIFY(screen);
        // The screen opens on the day layout at the shop's today.
        QCOMPARE(screen->tabs()->currentIndex(), 0);
        QCOMPARE(screen->displayDate(), shopToday());

        const QStringList all{u"1"_s, u"2"_s, u"3"_s};
        QTRY_COMPARE(shownIds(screen), all);
        QCOMPARE(rowNames(screen),
                 (QStringList{u"Indiferente"_s, u"Rafael Campos"_s, u"Juliana Moraes"_s}));
        QVERIFY(greyNames(screen).isEmpty());
        // Index 1 of the day layout is appointment 2, Juliana's confirmed 11:00 one.
        const ui::CalendarEntry &confirmed = screen->calendar(Layout::Day)->entries().at(1);
        QCOMPARE(confirmed.start, (WallClock{shopToday(), QTime(11, 0)}));
        QCOMPARE(confirmed.end, (WallClock{shopToday(), QTime(12, 0)}));
        // "null" is the avatar part, since usersAnswer sends no photos.
        QCOMPARE(confirmed.subject, u"null 11:00 - Cliente 2"_s);
        QCOMPARE(confirmed.colour, schedule_entries::confirmedColour);

        // A tapped row turns grey at once, and the entries follow after its load.
        tapRow(screen, u"Rafael Campos"_s);
        QCOMPARE(greyNames(screen), QStringList{u"Rafael Campos"_s});
        QTRY_COMPARE(shownIds(screen), (QStringList{u"1"_s, u"3"_s}));

        // Refresh loads and shows all appointments again, while the Rafael row stays grey.
        tapRefresh(screen);
        QTRY_COMPARE(shownIds(screen), all);
        QCOMPARE(greyNames(screen), QStringList{u"Rafael Campos"_s});

        tapRow(screen, u"Juliana Moraes"_s);
        QCOMPARE(greyNames(screen), QStringList{u"Juliana Moraes"_s});
        QTRY_COMPARE(shownIds(screen), QStringList{u"2"_s});

        tapRow(screen, u"Indiferente"_s);
        QCOMPARE(greyNames(screen), QStringList{u"Indiferente"_s});
        QTRY_COMPARE(shownIds(screen), all);

        // The filter list is fetched once for the screen's life.
        QCOMPARE(env.backend.requestsTo("GET", appointmentsPath).size(), 5);
        QCOMPARE(env.backend.requestsTo("GET", usersPath).size(), 1);
    }

    void aFailedLoadShowsNothingAndTheNextLoadTriesAgain_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("usersFetchedByTheFailedLoad");
        // When the appointments fail, the load stops there and never asks for the professionals;
        // when the professionals fail, they were asked for once.
        QTest::newRow("the appointments") << appointmentsPath << 0;
        QTest::newRow("the professionals") << usersPath << 1;
    }

    void aFailedLoadShowsNothingAndTheNextLoadTriesAgain()
    {
        QFETCH(QString, failing);
        QFETCH(int, usersFetchedByTheFailedLoad);
        testing::UiTestEnvironment env;
        serve(env.backend);
        // Registered after serve(), so this 500 answer replaces the good one for the failing
        // route.
        env.backend.on("GET", failing, FakeBackend::json(500, R"({"messages": ["Erro interno"]})"));
        // The failed load logs this warning; declaring it keeps the test from failing on an
        // unexpected message.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^Error fetching appointments from API: "_s));
        ScheduleScreen *screen = openSchedule(env);
        // Waits for the professionals request, if any, then gives the load a moment to finish.
        QTRY_COMPARE(env.backend.requestsTo("GET", usersPath).size(), usersFetchedByTheFailedLoad);
        QTest::qWait(200);
        QVERIFY(shownIds(screen).isEmpty());
        // No professionals are kept and no rows are built after either failure.
        QVERIFY(!screen->professionals());
        QVERIFY(rows(screen).isEmpty());

        // Good answers again, then a refresh: the next load fetches both, so the professionals are
        // asked for one more time.
        serve(env.backend);
        tapRefresh(screen);
        QTRY_COMPARE(shownIds(screen), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(rows(screen).size(), 3);
        QCOMPARE(env.backend.requestsTo("GET", usersPath).size(), usersFetchedByTheFailedLoad + 1);
    }

    void oneUnreadableRecordLeavesTheOthersOnTheCalendar()
    {
        testing::UiTestEnvironment env;
        QJsonArray appointments = shopAppointments();
        // A copy of Juliana's 2 is turned into the admin's appointment 9 and put in front of it,
        // pushing 2 to index 2.
        QJsonObject admins = appointments.at(1).toObject();
        admins.insert(u"id"_s, 9);
        admins.insert(u"professional_id"_s, 41);
        appointments.insert(1, admins);
        serve(env.backend, appointments);
        // The skipped record is logged by id; the other three still reach every layout.
        QTest::ignoreMessage(QtWarningMsg, "Compromisso ignorado: 9");
        ScheduleScreen *screen = openSchedule(env);
        QTRY_COMPARE(shownIds(screen), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    }

    void theLoadStartedLastIsTheOneShown_data()
    {
        QTest::addColumn<bool>("refreshFirst");
        QTest::addColumn<QStringList>("shown");
        // Refresh first, then a Rafael tap: the tap's load is the later one, so only Rafael's 1
        // and 3 remain.
        QTest::newRow("a filter tap after Atualizar") << true << QStringList{u"1"_s, u"3"_s};
        // Tap first, then refresh: the refresh started last, so all three show, though Rafael's
        // row stays grey.
        QTest::newRow("Atualizar after a filter tap")
            << false << QStringList{u"1"_s, u"2"_s, u"3"_s};
    }

    void theLoadStartedLastIsTheOneShown()
    {
        QFETCH(bool, refreshFirst);
        QFETCH(QStringList, shown);
        testing::UiTestEnvironment env;
        serve(env.backend);
        ScheduleScreen *screen = openSchedule(env);
        // Waits for the first load to finish fully before the two racing loads begin.
        QTRY_COMPARE(rows(screen).size(), 3);
        QTRY_COMPARE(shownIds(screen).size(), 3);

        // The first of the two loads is answered last.
        const auto started = std::make_shared<int>(0);
        env.backend.setDelay([started](const FakeBackend::Request &request) {
            // Only the first appointments request after this point is held back; later ones and
            // the users request are answered at once.
            return request.path == appointmentsPath && ++*started == 1 ? heldBack : 0;
        });
        // The second load starts once the backend holds the first one's request.
        const qsizetype before = env.backend.requestsTo("GET", appointmentsPath).size();
        if (refreshFirst)
            tapRefresh(screen);
        else
            tapRow(screen, u"Rafael Campos"_s);
        // Waits until the backend holds the first load's request, so the second load surely starts
        // after it.
        QTRY_COMPARE(env.backend.requestsTo("GET", appointmentsPath).size(), before + 1);
        if (refreshFirst)
            tapRow(screen, u"Rafael Campos"_s);
        else
            tapRefresh(screen);
        QTRY_COMPARE(shownIds(screen), shown);
        // Long enough for the held first answer to arrive; the shown ids must not change when it
        // does.
        QTest::qWait(heldBack + 300);
        // Exactly two appointments requests passed through the delay function.
        QCOMPARE(*started, 2);
        QCOMPARE(shownIds(screen), shown);
        QCOMPARE(greyNames(screen), QStringList{u"Rafael Campos"_s});
    }

    void aLoadEndingAfterTheScreenIsGoneDoesNothing()
    {
        testing::UiTestEnvironment env;
        serve(env.backend);
        // Every request is delayed by 200 milliseconds, leaving time to remove the screen while
        // its load is running.
        env.backend.setDelay([](const FakeBackend::Request &) { return 200; });
        // A QPointer turns null once the screen is destroyed, which the wait below relies on.
        QPointer<ScheduleScreen> screen = openSchedule(env);
        QTRY_COMPARE(env.backend.requestsTo("GET", appointmentsPath).size(), 1);
        // Replacing the navigator's pages removes the home page, and with it the screen.
        env.navigator().replaceAll(new QWidget);
        QTRY_VERIFY(!screen);
        // Twice the delay, so the appointments answer has arrived and any next request would have
        // been sent.
        QTest::qWait(400);
        // The load stopped with its screen: it never went on to the professionals.
        QVERIFY(env.backend.requestsTo("GET", usersPath).isEmpty());
    }

    void aSlotTapOpensTheFormAtTheStartOfItsHour_data()
    {
        QTest::addColumn<Layout>("layout");
        // Counted from today's position and wrapped inside the visible week, so the tapped date is
        // always on screen.
        QTest::addColumn<int>("daysFromToday"); // within the week shown
        QTest::addColumn<QTime>("tappedAt");
        QTest::newRow("day, 14:37") << Layout::Day << 0 << QTime(14, 37);
        QTest::newRow("week, another day at 09:10") << Layout::Week << 3 << QTime(9, 10);
        // An hour near the end of the day with no entries, so the tap lands on the slot and not on
        // an entry.
        QTest::newRow("week, an entry-free hour of today at 23:59")
            << Layout::Week << 0 << QTime(23, 59);
    }

    void aSlotTapOpensTheFormAtTheStartOfItsHour()
    {
        QFETCH(Layout, layout);
        QFETCH(int, daysFromToday);
        QFETCH(QTime, tappedAt);
        testing::UiTestEnvironment env;
        serve(env.backend);
        ScheduleScreen *screen = openSchedule(env);
        QTRY_COMPARE(shownIds(screen).size(), 3);
        ui::CalendarView *view = showLayout(screen, layout);
        const QList<QDate> week = view->visibleDates();
        // Wraps within the visible dates: with seven dates, today at index 5 and three days on, (5
        // + 3) % 7 gives index 1.
        const QDate date = week.at((week.indexOf(shopToday()) + daysFromToday) % week.size());

        const QRect slot = view->slotRect(date, tappedAt.hour());
        // The slot is empty until the layout has been sized and laid out.
        QTRY_VERIFY(!slot.isEmpty());
        // How far down the slot the minute lies: 30 minutes taps halfway down the hour's height.
        const int down = tappedAt.minute() * ui::CalendarView::slotHeight / 60;
        // Four pixels in from the slot's left edge, inside the slot.
        tap(view, QPoint(slot.left() + 4, slot.top() + down));

        auto *form = qobject_cast<AppointmentNew *>(env.overlays().top()->card());
        QVERIFY(form);
        // The form starts at the top of the tapped hour: 14:37 opens at 14:00.
        QCOMPARE(form->start(), (WallClock{date, QTime(tappedAt.hour(), 0)}));
        QCOMPARE(env.overlays().overlays().size(), 1);
        // The tapped date becomes the display date of the screen and of all three layouts.
        QCOMPARE(screen->displayDate(), date);
        for (const Layout each : {Layout::Day, Layout::Week, Layout::Month})
            QCOMPARE(screen->calendar(each)->displayDate(), date);
    }

    void anEntryTapOpensItsDetails_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("id");
        // In the day layout 2 is drawn today at 11:00; in the week layout 1 is today's 10:00
        // booking.
        QTest::newRow("day") << Layout::Day << u"2"_s;
        QTest::newRow("week") << Layout::Week << u"1"_s;
    }

    void anEntryTapOpensItsDetails()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, id);
        testing::UiTestEnvironment env;
        serve(env.backend);
        ScheduleScreen *screen = openSchedule(env);
        QTRY_COMPARE(shownIds(screen).size(), 3);
        ui::CalendarView *view = showLayout(screen, layout);
        // Waits until the entry has been given a rectangle on the canvas.
        QTRY_VERIFY(!view->entryRects(indexOfId(view, id)).isEmpty());
        tap(view, view->entryRects(indexOfId(view, id)).first().center());

        auto *details = qobject_cast<AppointmentDetails *>(env.overlays().top()->card());
        QVERIFY(details);
        QCOMPARE(details->appointmentId(), id.toLongLong());
        QCOMPARE(env.overlays().overlays().size(), 1);
        // Opening details does not move the display date.
        QCOMPARE(screen->displayDate(), shopToday());
    }

    void tapsThatOnlyMoveTheDateOrDoNothing_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("place");
        // Values of zero or more move the display date that many days on; -1 leaves it at today.
        QTest::addColumn<int>("movesToDaysFromToday"); // -1: stays
        QTest::newRow("day header") << Layout::Day << u"header"_s << -1;
        QTest::newRow("month header") << Layout::Month << u"header"_s << -1;
        QTest::newRow("month cell of tomorrow") << Layout::Month << u"cell"_s << 1;
        QTest::newRow("month entry of tomorrow") << Layout::Month << u"entry"_s << 1;
    }

    void tapsThatOnlyMoveTheDateOrDoNothing()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, place);
        QFETCH(int, movesToDaysFromToday);
        testing::UiTestEnvironment env;
        serve(env.backend);
        ScheduleScreen *screen = openSchedule(env);
        QTRY_COMPARE(shownIds(screen).size(), 3);
        ui::CalendarView *view = showLayout(screen, layout);
        const QDate today = shopToday();
        const QDate tomorrow = today.addDays(1);
        QTRY_VERIFY(!view->dayHeaderRect(today).isEmpty());

        QRect target;
        if (place == u"header"_s)
            target = view->dayHeaderRect(today);
        else if (place == u"cell"_s)
            target = view->dayCellRect(tomorrow);
        else
            target = view->entryRects(indexOfId(view, u"3"_s)).value(0);
        QVERIFY(!target.isEmpty());
        // A cell is tapped two pixels inside its lower-right corner, since bottomRight is the
        // cell's last pixel; headers and entries are tapped at their centre.
        tap(view, place == u"cell"_s ? target.bottomRight() - QPoint(2, 2) : target.center());

        // Gives any overlay time to open before checking that none did.
        QTest::qWait(50);
        QVERIFY(env.overlays().overlays().isEmpty());
        // Header taps leave today; tapping tomorrow's month cell or its entry moves every layout
        // to tomorrow without opening a form or details.
        const QDate expected =
            movesToDaysFromToday < 0 ? today : today.addDays(movesToDaysFromToday);
        QCOMPARE(screen->displayDate(), expected);
        for (const Layout each : {Layout::Day, Layout::Week, Layout::Month})
            QCOMPARE(screen->calendar(each)->displayDate(), expected);
    }
};

// Builds the test executable's main, which creates the application and runs every slot of
// ScheduleScreenTest.
QTEST_MAIN(ScheduleScreenTest)
#include "tst_schedule_screen.moc"
