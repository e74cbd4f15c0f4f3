/*
 * Tests appointment_clock. instantOf reads an ISO date-time text, or nothing, into a UTC
 * QDateTime. shown turns that instant into the date and time on Brasília's clock. stateOf picks a
 * State from an appointment's status and start compared with a given now, and stateText gives that
 * state's label.
 */
#include "app/logic/appointment_clock.h"

#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using appointment_clock::State;

// QTest columns need their types registered with the meta-type system.
Q_DECLARE_METATYPE(pdv::WallClock)
Q_DECLARE_METATYPE(pdv::appointment_clock::State)

namespace {

// Only the status and start fields matter to stateOf in these cases.
AppoitmentModel appointment(const QString &status, const QString &startedAt)
{
    AppoitmentModel model;
    model.status = status;
    model.startedAt = startedAt;
    return model;
}

} // namespace

class AppointmentClockTest : public QObject
{
    Q_OBJECT

private slots:
    void showsInstantsOnBrasiliasClock_data();
    void showsInstantsOnBrasiliasClock();
    void refusesTextsThatDoNotRead();
    void drawsEachStatusInItsState_data();
    void drawsEachStatusInItsState();
};

void AppointmentClockTest::showsInstantsOnBrasiliasClock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<WallClock>("shown");

    // Brasília is three hours behind UTC here, so 13:00Z shows as 10:00.
    QTest::newRow("13:00Z") << u"2027-03-28T13:00:00.000Z"_s
                            << WallClock{QDate(2027, 3, 28), QTime(10, 0)};
    // Taking three hours off 01:00Z crosses midnight back into the previous day, giving 22:00 on
    // the 1st.
    QTest::newRow("01:00Z on the 2nd falls on the 1st")
        << u"2027-05-02T01:00:00.000Z"_s << WallClock{QDate(2027, 5, 1), QTime(22, 0)};
    // Berlin springs forward at 01:00Z that day; Brasília's clock has no such gap.
    QTest::newRow("Berlin's gap") << u"2027-03-28T05:30:00Z"_s
                                  << WallClock{QDate(2027, 3, 28), QTime(2, 30)};
    // 10:00+02:00 is 08:00Z, which shows as 05:00.
    QTest::newRow("an offset is applied")
        << u"2027-05-02T10:00:00.000+02:00"_s << WallClock{QDate(2027, 5, 2), QTime(5, 0)};
    // Text with no zone is read as UTC, not as the machine's local time.
    QTest::newRow("no designator is UTC")
        << u"2027-05-02T13:00:00.000"_s << WallClock{QDate(2027, 5, 2), QTime(10, 0)};
}

void AppointmentClockTest::showsInstantsOnBrasiliasClock()
{
    QFETCH(QString, text);
    QFETCH(WallClock, shown);
    const std::optional<QDateTime> instant = appointment_clock::instantOf(text);
    QVERIFY(instant);
    // The instant is normalised to UTC whatever offset the text carried.
    QCOMPARE(instant->timeSpec(), Qt::UTC);
    QCOMPARE(appointment_clock::shown(*instant), shown);
}

void AppointmentClockTest::refusesTextsThatDoNotRead()
{
    QVERIFY(!appointment_clock::instantOf(std::nullopt));
    QVERIFY(!appointment_clock::instantOf(u""_s));
    QVERIFY(!appointment_clock::instantOf(u"amanhã às 10"_s));
    // The text has the right form, but 30 February does not exist.
    QVERIFY(!appointment_clock::instantOf(u"2027-02-30T10:00:00.000Z"_s));
}

void AppointmentClockTest::drawsEachStatusInItsState_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("startedAt");
    QTest::addColumn<State>("state");
    QTest::addColumn<QString>("text");

    // Now is 2027-05-03 13:00:00Z.
    QTest::newRow("scheduled, a second ago")
        << u"SCHEDULED"_s << u"2027-05-03T12:59:59.000Z"_s << State::Late << u"ATRASADO"_s;
    // A start equal to now is not late; only a start strictly before now is.
    QTest::newRow("scheduled, exactly now")
        << u"SCHEDULED"_s << u"2027-05-03T13:00:00.000Z"_s << State::Scheduled << u"AGENDADO"_s;
    // A start that cannot be read never counts as late.
    QTest::newRow("scheduled, with a start that does not read")
        << u"SCHEDULED"_s << u"?"_s << State::Scheduled << u"AGENDADO"_s;
    QTest::newRow("confirmed in the past")
        << u"CONFIRMED"_s << u"2027-05-01T10:00:00.000Z"_s << State::Confirmed << u"CONFIRMADO"_s;
    // An unknown status is drawn as scheduled, and, unlike SCHEDULED itself, it is not made late
    // by a past start.
    QTest::newRow("a status of its own, in the past")
        << u"PENDING"_s << u"2027-05-01T10:00:00.000Z"_s << State::Scheduled << u"AGENDADO"_s;
    // A cancelled appointment has no label text.
    QTest::newRow("cancelled") << u"CANCELED"_s << u"2027-05-04T10:00:00.000Z"_s << State::Canceled
                               << QString();
}

void AppointmentClockTest::drawsEachStatusInItsState()
{
    QFETCH(QString, status);
    QFETCH(QString, startedAt);
    QFETCH(State, state);
    QFETCH(QString, text);
    // A fixed now makes every case independent of the real clock.
    const QDateTime now(QDate(2027, 5, 3), QTime(13, 0), Qt::UTC);
    QCOMPARE(appointment_clock::stateOf(appointment(status, startedAt), now), state);
    QCOMPARE(appointment_clock::stateText(state), text);
}

QTEST_GUILESS_MAIN(AppointmentClockTest)
#include "tst_appointment_clock.moc"
