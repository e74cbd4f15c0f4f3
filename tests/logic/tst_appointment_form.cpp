/*
 * Tests AppointmentTimes, the start, length and end of an appointment form. It offers a fixed list
 * of lengths in seconds, finds one by exact match, wraps an end time of day around midnight, and
 * keeps the start and end as WallClock dates and times tied to no zone. ofAppointment takes the
 * shown start from the caller and the length from a stored appointment's UTC start and end texts,
 * falling back to the default length.
 */
#include "app/logic/appointment_form.h"

#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Lengths are counted in seconds, so this is one minute's worth and 15 * minutes is 900.
constexpr qint64 minutes = 60;

// Expects "yyyy-MM-dd HH:mm", with the date in the first ten characters and the time from index
// 11.
WallClock at(const QString &text)
{
    // Read field by field: a local date-time would not hold 02:30 on a spring-forward day.
    return {QDate::fromString(text.left(10), Qt::ISODate),
            QTime::fromString(text.mid(11), u"HH:mm"_s)};
}

// Writes a WallClock back in the same form that at reads, so results can be compared as text.
QString textOf(const WallClock &clock)
{
    return clock.date.toString(u"yyyy-MM-dd"_s) + u' ' + clock.time.toString(u"HH:mm"_s);
}

// Only the start and end texts are filled in; ofAppointment reads the length from them.
AppoitmentModel stored(const QString &startedAt, const QString &endedAt)
{
    AppoitmentModel appointment;
    appointment.startedAt = startedAt;
    appointment.endedAt = endedAt;
    return appointment;
}

} // namespace

class AppointmentFormTest : public QObject
{
    Q_OBJECT

private slots:
    void offersTheQuarterHoursUpToTwelveHoursWithoutTheLateQuartersToTheHour()
    {
        QStringList texts;
        for (const qint64 duration : AppointmentTimes::durations())
            texts.append(AppointmentTimes::durationText(duration));
        // After 07:30 the :45 quarters are left out. That gives 30 quarters up to 07:30, then
        // three per hour from 08:00 to 11:30, then 12:00: 30 + 12 + 1 = 43.
        const QStringList expected =
            u"00:15 00:30 00:45 01:00 01:15 01:30 01:45 02:00 02:15 02:30 02:45 03:00 03:15 03:30 "
            u"03:45 04:00 04:15 04:30 04:45 05:00 05:15 05:30 05:45 06:00 06:15 06:30 06:45 07:00 "
            u"07:15 07:30 08:00 08:15 08:30 09:00 09:15 09:30 10:00 10:15 10:30 11:00 11:15 11:30 "
            u"12:00"_s.split(u' ');
        QCOMPARE(texts, expected);
        QCOMPARE(AppointmentTimes::durations().size(), 43);
        QCOMPARE(AppointmentTimes::durations().first(), 15 * minutes);
        QCOMPARE(AppointmentTimes::durations().last(), 12 * 60 * minutes);
    }

    void findsAnOfferedLengthAndNoOther_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<int>("index"); // -1: not offered
        QTest::newRow("00:15") << 15 * minutes << 0;
        // The default length is 30 minutes, the second entry.
        QTest::newRow("00:30, the default") << AppointmentTimes::defaultDuration << 1;
        QTest::newRow("01:00") << 60 * minutes << 3;
        QTest::newRow("07:30") << 450 * minutes << 29;
        // Because 07:45 is not offered, 08:00 sits at index 30, right after 07:30 at index 29.
        QTest::newRow("08:00 follows 07:30") << 480 * minutes << 30;
        QTest::newRow("12:00") << 720 * minutes << 42;
        QTest::newRow("07:45") << 465 * minutes << -1;
        QTest::newRow("11:45") << 705 * minutes << -1;
        QTest::newRow("50 minutes") << 50 * minutes << -1;
        // The lookup is exact, so being one second off a quarter is not found.
        QTest::newRow("a quarter and a second") << 15 * minutes + 1 << -1;
        // Anything past twelve hours is not offered.
        QTest::newRow("12:15") << 735 * minutes << -1;
        QTest::newRow("nothing") << qint64(0) << -1;
    }

    void findsAnOfferedLengthAndNoOther()
    {
        QFETCH(qint64, duration);
        QFETCH(int, index);
        QCOMPARE(AppointmentTimes::durationIndex(duration).value_or(-1), index);
    }

    void theEndTimeWrapsOnTheDial_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QTime>("end");
        QTest::newRow("14:00 + 00:30") << QTime(14, 0) << 30 * minutes << QTime(14, 30);
        QTest::newRow("09:15 + 01:45") << QTime(9, 15) << 105 * minutes << QTime(11, 0);
        QTest::newRow("10:00 + 50 minutes") << QTime(10, 0) << 50 * minutes << QTime(10, 50);
        // Only the time of day comes back, so 23:00 plus two hours is 01:00 with no day change
        // shown.
        QTest::newRow("23:00 + 02:00") << QTime(23, 0) << 120 * minutes << QTime(1, 0);
        QTest::newRow("23:45 + 00:15") << QTime(23, 45) << 15 * minutes << QTime(0, 0);
        // A full twelve hours from noon lands exactly on midnight.
        QTest::newRow("12:00 + 12:00") << QTime(12, 0) << 720 * minutes << QTime(0, 0);
    }

    void theEndTimeWrapsOnTheDial()
    {
        QFETCH(QTime, time);
        QFETCH(qint64, duration);
        QFETCH(QTime, end);
        QCOMPARE(AppointmentTimes::calculateEndTime(time, duration), end);
    }

    // Each step is "date D", "time T" or "duration M" (minutes), applied in order.
    void theEndIsTheStartMovedOnByTheLength_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("sentStart");
        QTest::addColumn<QString>("sentEnd");
        QTest::addColumn<QTime>("endTime");
        // With no steps, the default 30 minutes puts the end at 14:30.
        QTest::newRow("the 14:00 slot unchanged")
            << u"2024-05-02 14:00"_s << QStringList() << u"2024-05-02 14:00"_s
            << u"2024-05-02 14:30"_s << QTime(14, 30);
        QTest::newRow("09:15 for 01:45")
            << u"2024-05-02 14:00"_s << QStringList{u"time 09:15"_s, u"duration 105"_s}
            << u"2024-05-02 09:15"_s << u"2024-05-02 11:00"_s << QTime(11, 0);
        // Setting the time after the length keeps the length, and the result matches the previous
        // row.
        QTest::newRow("a length, then a time: the length stays")
            << u"2024-05-02 14:00"_s << QStringList{u"duration 105"_s, u"time 09:15"_s}
            << u"2024-05-02 09:15"_s << u"2024-05-02 11:00"_s << QTime(11, 0);
        // A new date moves the start's day but keeps its time and the chosen hour.
        QTest::newRow("another day keeps the time and the length")
            << u"2024-05-02 14:00"_s << QStringList{u"duration 60"_s, u"date 2024-06-10"_s}
            << u"2024-06-10 14:00"_s << u"2024-06-10 15:00"_s << QTime(15, 0);
        QTest::newRow("past midnight ends on the next day")
            << u"2024-05-02 14:00"_s << QStringList{u"time 23:00"_s, u"duration 120"_s}
            << u"2024-05-02 23:00"_s << u"2024-05-03 01:00"_s << QTime(1, 0);
        // 22:00 plus twelve hours rolls both the day and the year.
        QTest::newRow("past midnight at the end of a year")
            << u"2024-12-31 22:00"_s << QStringList{u"duration 720"_s} << u"2024-12-31 22:00"_s
            << u"2025-01-01 10:00"_s << QTime(10, 0);
        QTest::newRow("ending at midnight")
            << u"2024-05-02 23:45"_s << QStringList{u"duration 15"_s} << u"2024-05-02 23:45"_s
            << u"2024-05-03 00:00"_s << QTime(0, 0);
        // A clock of a zone that skips from 02:00 to 03:00 that night has no 02:30: this one
        // is tied to no zone.
        QTest::newRow("02:30 on a spring-forward day")
            << u"2027-03-28 02:30"_s << QStringList() << u"2027-03-28 02:30"_s
            << u"2027-03-28 03:00"_s << QTime(3, 0);
        // 01:30 plus two hours is 03:30 on the wall clock, with no hour lost to a daylight-saving
        // change.
        QTest::newRow("across a spring-forward hour")
            << u"2027-03-28 01:30"_s << QStringList{u"duration 120"_s} << u"2027-03-28 01:30"_s
            << u"2027-03-28 03:30"_s << QTime(3, 30);
    }

    void theEndIsTheStartMovedOnByTheLength()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, steps);
        QFETCH(QString, sentStart);
        QFETCH(QString, sentEnd);
        QFETCH(QTime, endTime);
        AppointmentTimes times(at(start));
        for (const QString &step : std::as_const(steps)) {
            // The value is everything after the first space, such as "09:15" in "time 09:15".
            const QString value = step.section(u' ', 1);
            if (step.startsWith(u"date"_s))
                times.setDate(QDate::fromString(value, Qt::ISODate));
            else if (step.startsWith(u"time"_s))
                times.setTime(QTime::fromString(value, u"HH:mm"_s));
            else
                times.setDuration(value.toLongLong() * minutes);
        }
        QCOMPARE(textOf(times.start()), sentStart);
        QCOMPARE(textOf(times.end()), sentEnd);
        QCOMPARE(times.endTime(), endTime);
        // The end is always after the start, because an end past midnight moves to a later date.
        QVERIFY(times.start() < times.end());
    }

    void anEditTakesTheAppointmentsOwnLength_data()
    {
        QTest::addColumn<QString>("shownStart");
        QTest::addColumn<QString>("startedAt");
        QTest::addColumn<QString>("endedAt");
        QTest::addColumn<QString>("change"); // "", "time T" or "duration M"
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("sentStart");
        QTest::addColumn<QString>("sentEnd");
        // The shown start is the caller's local reading of startedAt, 13:00Z as 10:00. The stored
        // hour is kept as the length, at index 3.
        QTest::newRow("13:00Z to 14:00Z unchanged")
            << u"2024-05-02 10:00"_s << u"2024-05-02T13:00:00.000Z"_s
            << u"2024-05-02T14:00:00.000Z"_s << QString() << 60 * minutes << 3
            << u"2024-05-02 10:00"_s << u"2024-05-02 11:00"_s;
        // A stored length that is not in the list is still kept, so the end stays at 10:50 and the
        // index is -1.
        QTest::newRow("50 minutes, not offered: the end stays")
            << u"2024-05-02 10:00"_s << u"2024-05-02T13:00:00.000Z"_s
            << u"2024-05-02T13:50:00.000Z"_s << QString() << 50 * minutes << -1
            << u"2024-05-02 10:00"_s << u"2024-05-02 10:50"_s;
        // Choosing an offered length replaces the stored 50 minutes.
        QTest::newRow("50 minutes, then a length")
            << u"2024-05-02 10:00"_s << u"2024-05-02T13:00:00.000Z"_s
            << u"2024-05-02T13:50:00.000Z"_s << u"duration 45"_s << 45 * minutes << 2
            << u"2024-05-02 10:00"_s << u"2024-05-02 10:45"_s;
        // 01:00Z on the 2nd is 22:00 on the 1st at UTC-3. A new time keeps that shown date, not
        // the UTC date.
        QTest::newRow("22:00 at UTC-3, another time keeps the day")
            << u"2024-05-01 22:00"_s << u"2024-05-02T01:00:00.000Z"_s
            << u"2024-05-02T02:00:00.000Z"_s << u"time 21:30"_s << 60 * minutes << 3
            << u"2024-05-01 21:30"_s << u"2024-05-01 22:30"_s;
        // Three hours from 22:00 ends at 01:00 on the next day; 03:00 is index 11 in the list.
        QTest::newRow("22:00 at UTC-3, a longer length ends on the next day")
            << u"2024-05-01 22:00"_s << u"2024-05-02T01:00:00.000Z"_s
            << u"2024-05-02T02:00:00.000Z"_s << u"duration 180"_s << 180 * minutes << 11
            << u"2024-05-01 22:00"_s << u"2024-05-02 01:00"_s;
        // 10:00-03:00 is 13:00Z, and 14:15Z minus that gives 75 minutes, the 01:15 entry at index
        // 4.
        QTest::newRow("an offset is applied")
            << u"2024-05-02 10:00"_s << u"2024-05-02T10:00:00.000-03:00"_s
            << u"2024-05-02T14:15:00.000Z"_s << QString() << 75 * minutes << 4
            << u"2024-05-02 10:00"_s << u"2024-05-02 11:15"_s;
        // An end that cannot be read falls back to the default 30 minutes.
        QTest::newRow("an end that does not read")
            << u"2024-05-02 10:00"_s << u"2024-05-02T13:00:00.000Z"_s << u"amanhã"_s << QString()
            << AppointmentTimes::defaultDuration << 1 << u"2024-05-02 10:00"_s
            << u"2024-05-02 10:30"_s;
        // An end before the start would give a negative length, so the default 30 minutes is used
        // instead.
        QTest::newRow("an end before the start")
            << u"2024-05-02 10:00"_s << u"2024-05-02T13:00:00.000Z"_s
            << u"2024-05-02T12:00:00.000Z"_s << QString() << AppointmentTimes::defaultDuration << 1
            << u"2024-05-02 10:00"_s << u"2024-05-02 10:30"_s;
    }

    void anEditTakesTheAppointmentsOwnLength()
    {
        QFETCH(QString, shownStart);
        QFETCH(QString, startedAt);
        QFETCH(QString, endedAt);
        QFETCH(QString, change);
        QFETCH(qint64, duration);
        QFETCH(int, index);
        QFETCH(QString, sentStart);
        QFETCH(QString, sentEnd);
        // The start shown comes from the caller, not from startedAt; the stored texts only supply
        // the length.
        AppointmentTimes times =
            AppointmentTimes::ofAppointment(at(shownStart), stored(startedAt, endedAt));
        const QString value = change.section(u' ', 1);
        if (change.startsWith(u"time"_s))
            times.setTime(QTime::fromString(value, u"HH:mm"_s));
        else if (change.startsWith(u"duration"_s))
            times.setDuration(value.toLongLong() * minutes);
        QCOMPARE(times.selectedDuration(), duration);
        QCOMPARE(AppointmentTimes::durationIndex(times.selectedDuration()).value_or(-1), index);
        QCOMPARE(textOf(times.start()), sentStart);
        QCOMPARE(textOf(times.end()), sentEnd);
    }
};

QTEST_APPLESS_MAIN(AppointmentFormTest)
#include "tst_appointment_form.moc"
