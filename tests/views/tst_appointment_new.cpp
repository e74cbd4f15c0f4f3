/*
 * Exercises the appointment form that opens over the schedule, both for a new booking from a time
 * slot and for editing a stored appointment, against a fake backend that serves users, services
 * and contacts. Each row builds a fresh UI environment in init, opens the form through
 * AppointmentNew::open with a wall-clock start, and waits for the asynchronously loaded
 * professional and service lists before touching anything. The helpers find form parts by object
 * name, choose combo items the way a user would, and collect every visible field into one Shown
 * value so a whole form compares in a single check. The tests cover what the form displays, the
 * exact JSON sent on submit and that the form closes before the answer arrives, the refusals when
 * no professional or service is chosen, and that cancelled or dismissed pickers leave the form
 * unchanged.
 */
#include "app/logic/appointment_clock.h"
#include "app/views/customers/modal_sales_type.h"
#include "app/views/schedule/appointment_new.h"
#include "support/fixtures.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// Endpoints the form loads its choices from; init answers all three so every form can fill its
// lists.
const QString usersPath = u"/cms/v1/users/list"_s;
const QString servicesPath = u"/cms/v1/services/list"_s;
const QString contactsPath = u"/cms/v1/contacts/list"_s;
// Carla does not serve customers.
const QByteArray usersAnswer =
    R"({"content": [{"id": 41, "name": "Beatriz Lima", "profile": "PROFESSIONAL"},)"
    R"( {"id": 42, "name": "Carla Souza", "profile": "ADMIN"},)"
    R"( {"id": 43, "name": "Diego Ramos", "profile": "PROFESSIONAL"}]})";
// Two services whose ids 7 and 9 are what the submitted bodies carry as service_id.
const QByteArray servicesAnswer =
    R"({"content": [{"id": 7, "name": "Corte feminino"}, {"id": 9, "name": "Escova"}]})";
// What the professional box lists once users load: the placeholder first, then only the
// PROFESSIONAL profiles in answer order.
const QStringList professionalItems{u"Selecionar o profissional"_s, u"Beatriz Lima"_s,
                                    u"Diego Ramos"_s};
// The service box holds the placeholder plus both services from servicesAnswer, so three items
// once loaded.
const QStringList serviceItems{u"Selecionar o Serviço"_s, u"Corte feminino"_s, u"Escova"_s};
// Long enough for a request that was sent to reach the fake backend and be answered.
constexpr int requestWindow = 300;

// Takes text as "yyyy-MM-dd HH:mm" by position: the first ten characters are the date and
// everything from index 11 is the time, e.g. "2024-05-02 14:00" gives 2024-05-02 and 14:00.
WallClock at(const QString &text)
{
    // Read field by field: a local date-time would not hold 02:30 on a spring-forward day.
    return {QDate::fromString(text.left(10), Qt::ISODate),
            QTime::fromString(text.mid(11), u"HH:mm"_s)};
}

// An appointment as the backend lists it.
AppoitmentModel stored(const QString &json)
{
    // A string that is not a JSON object gives an empty object, which stops the whole run below
    // rather than letting a row compare against a blank appointment.
    QJsonObject record = QJsonDocument::fromJson(json.toUtf8()).object();
    if (record.isEmpty())
        qFatal("Not an appointment: %s", qPrintable(json));
    // The rows leave created_at out, so every stored record gets this one fixed instant.
    record.insert(u"created_at"_s, u"2024-04-30T18:20:00.000Z"_s);
    return AppoitmentModel::fromJson(record);
}

// The date the details hand the form: the start shown on the shop's clock.
WallClock shownStart(const AppoitmentModel &appointment)
{
    // The converted start is dereferenced without a check, so each row's started_at must be a
    // readable instant; the rows expect 13:00Z to come out as 10:00 and 01:00Z as 22:00 on the day
    // before.
    return appointment_clock::shown(*appointment_clock::instantOf(appointment.startedAt));
}

// Looks a child up by object name and aborts the run when it is missing, so callers can use the
// pointer without a null check.
template <class Widget> Widget *part(const QWidget *form, const QString &name)
{
    Widget *widget = form->findChild<Widget *>(name);
    if (!widget)
        qFatal("The form has no %s", qPrintable(name));
    return widget;
}

// Collects every item's text in order so a whole combo list compares in one QCOMPARE.
QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts.append(box->itemText(index));
    return texts;
}

// Picks the item as the user does, through the choice's activation.
void choose(QComboBox *box, const QString &text)
{
    // On a text the box does not hold, QVERIFY2 records a failure naming the text and returns
    // before anything is chosen.
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction, so
    // the signal is raised by hand to reach whatever the form connects to a user's choice.
    emit box->activated(index);
}

// The text each form field shows, in screen order; the defaulted equality lets a row state the
// whole expected form at once.
struct Shown
{
    QString customer;
    QString professional;
    QString service;
    QString date;
    QString time;
    QString duration;
    QString endTime;
    QString note;

    friend bool operator==(const Shown &, const Shown &) = default;
};

// The object names here are the ones every test uses to reach the form's fields; an empty duration
// or customer text is a real expected value, not a missing one.
Shown shownBy(const QWidget *form)
{
    return Shown{part<QLineEdit>(form, u"appointmentCustomer"_s)->text(),
                 part<QComboBox>(form, u"appointmentProfessional"_s)->currentText(),
                 part<QComboBox>(form, u"appointmentService"_s)->currentText(),
                 part<QPushButton>(form, u"appointmentDate"_s)->text(),
                 part<QPushButton>(form, u"appointmentTime"_s)->text(),
                 part<QComboBox>(form, u"appointmentDuration"_s)->currentText(),
                 part<QLineEdit>(form, u"appointmentEndTime"_s)->text(),
                 part<QPlainTextEdit>(form, u"appointmentNote"_s)->toPlainText()};
}

// Found by QTest through argument lookup, so a failed Shown comparison prints each field joined by
// " | " instead of an opaque value.
char *toString(const Shown &shown)
{
    return QTest::toString(QStringList{shown.customer, shown.professional, shown.service,
                                       shown.date, shown.time, shown.duration, shown.endTime,
                                       shown.note}
                               .join(u" | "_s));
}

} // namespace

// Each row runs against its own environment, signed in and with all three list endpoints answered
// before the form opens.
class AppointmentNewTest : public QObject
{
    Q_OBJECT

private slots:
    // A new environment per row keeps recorded requests, handlers and overlays from leaking
    // between rows.
    void init()
    {
        m_env = std::make_unique<testing::UiTestEnvironment>();
        testing::signInStore();
        // Gives the navigator a blank base page so the form and its dialogs open over a known
        // stack.
        m_env->navigator().replaceAll(new QWidget);
        m_env->backend.on("GET", usersPath, FakeBackend::json(200, usersAnswer));
        m_env->backend.on("GET", servicesPath, FakeBackend::json(200, servicesAnswer));
        m_env->backend.on("GET", contactsPath,
                          FakeBackend::json(200, testing::fixture(u"customers.json"_s).toJson()));
    }

    // Destroying the environment ends each row with no overlays or pending answers carried into
    // the next one.
    void cleanup() { m_env.reset(); }

    // Either slot or appointment is set in a row: a slot opens a new appointment, a stored
    // appointment opens an edit at its start on the shop's clock.
    void opensWithTheSlotOrTheAppointment_data()
    {
        QTest::addColumn<QString>("slot");        // a new appointment's slot
        QTest::addColumn<QString>("appointment"); // or the edited one
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("professionals");
        QTest::addColumn<Shown>("shown");
        // Edits and new appointments share CANCELAR but differ in the confirming action, EDITAR
        // against CRIAR.
        const QStringList edit{u"CANCELAR"_s, u"EDITAR"_s};
        // Filled with QString::arg: %1 is the professional id, %2 an optional note fragment that
        // carries its own trailing comma, %3 the end instant; the start is always 13:00Z.
        const QString ofThirteen =
            uR"({"id": 501, "status": "SCHEDULED", "professional_id": %1, "service_id": 9,)"
            uR"( "customer_id": 905, "customer_name": "Mariana Azevedo", %2)"
            uR"( "started_at": "2024-05-02T13:00:00.000Z", "ended_at": "%3"})"_s;
        // A new appointment starts with no customer, both boxes on their placeholders and a
        // default length of 00:30, so the 14:00 slot ends at 14:30.
        QTest::newRow("a new appointment from the 14:00 slot")
            << u"2024-05-02 14:00"_s << QString() << u"Novo Agendamento"_s
            << QStringList{u"CANCELAR"_s, u"CRIAR"_s} << professionalItems
            << Shown{QString(),
                     u"Selecionar o profissional"_s,
                     u"Selecionar o Serviço"_s,
                     u"02/05/2024"_s,
                     u"14:00"_s,
                     u"00:30"_s,
                     u"14:30"_s,
                     QString()};
        // 13:00Z to 14:00Z appears as 10:00 for 01:00, ending 11:00, with professional 41 and
        // service 9 resolved to their names.
        QTest::newRow("an edit of 13:00Z to 14:00Z")
            << QString()
            << ofThirteen.arg(u"41"_s, uR"("note": "Chegar 10 min antes",)"_s,
                              u"2024-05-02T14:00:00.000Z"_s)
            << u"Editar Agendamento"_s << edit << professionalItems
            << Shown{
                   u"Mariana Azevedo"_s, u"Beatriz Lima"_s, u"Escova"_s, u"02/05/2024"_s,
                   u"10:00"_s,           u"01:00"_s,        u"11:00"_s,  u"Chegar 10 min antes"_s};
        // No duration item matches 50 minutes, so the duration box shows empty text while the end
        // time still reads 10:50.
        QTest::newRow("an edit of 50 minutes without a note")
            << QString() << ofThirteen.arg(u"43"_s, QString(), u"2024-05-02T13:50:00.000Z"_s)
            << u"Editar Agendamento"_s << edit << professionalItems
            << Shown{u"Mariana Azevedo"_s, u"Diego Ramos"_s, u"Escova"_s, u"02/05/2024"_s,
                     u"10:00"_s,           QString(),        u"10:50"_s,  QString()};
        // Carla is missing from the normal list, yet when her appointment is edited her name is
        // appended as the last item and selected.
        QTest::newRow("an edit by a user who serves no customers")
            << QString() << ofThirteen.arg(u"42"_s, QString(), u"2024-05-02T14:00:00.000Z"_s)
            << u"Editar Agendamento"_s << edit << professionalItems + QStringList{u"Carla Souza"_s}
            << Shown{u"Mariana Azevedo"_s, u"Carla Souza"_s, u"Escova"_s, u"02/05/2024"_s,
                     u"10:00"_s,           u"01:00"_s,       u"11:00"_s,  QString()};
        // Professional 99 is not among the users, so the box stays on its placeholder while every
        // other field is filled.
        QTest::newRow("an edit by a user nobody has")
            << QString() << ofThirteen.arg(u"99"_s, QString(), u"2024-05-02T14:00:00.000Z"_s)
            << u"Editar Agendamento"_s << edit << professionalItems
            << Shown{u"Mariana Azevedo"_s, u"Selecionar o profissional"_s,
                     u"Escova"_s,          u"02/05/2024"_s,
                     u"10:00"_s,           u"01:00"_s,
                     u"11:00"_s,           QString()};
        // 01:00Z to 03:00Z becomes 22:00 on 01/05 for 02:00, ending at 00:00, so both the day and
        // the start move back with the shop's clock.
        QTest::newRow("an edit at 22:00 on the shop's clock, 01:00Z on the next day")
            << QString()
            << uR"({"id": 502, "status": "SCHEDULED", "professional_id": 41, "service_id": 7,)"
               uR"( "started_at": "2024-05-02T01:00:00.000Z", "ended_at": "2024-05-02T03:00:00.000Z"})"_s
            << u"Editar Agendamento"_s << edit << professionalItems
            << Shown{QString(),  u"Beatriz Lima"_s, u"Corte feminino"_s, u"01/05/2024"_s,
                     u"22:00"_s, u"02:00"_s,        u"00:00"_s,          QString()};
    }

    // Checks the title, the actions, both loaded lists and every field, then that the customer and
    // end time cannot be typed into and the duration list's shape.
    void opensWithTheSlotOrTheAppointment()
    {
        QFETCH(QString, slot);
        QFETCH(QString, appointment);
        QFETCH(QString, title);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, professionals);
        QFETCH(Shown, shown);
        std::optional<AppoitmentModel> edited;
        if (!appointment.isEmpty())
            edited = stored(appointment);
        ui::Overlay *overlay =
            AppointmentNew::open(edited ? shownStart(*edited) : at(slot), edited);
        auto *form = qobject_cast<AppointmentNew *>(overlay->card());
        // qobject_cast gives null if the overlay's card is not the appointment form, which fails
        // the row here.
        QVERIFY(form);
        QCOMPARE(m_env->topDialogTitle(), title);
        QCOMPARE(testing::actionTexts(form), actions);
        auto *professional = part<QComboBox>(form, u"appointmentProfessional"_s);
        // Retried because the lists arrive only after the fake backend answers the form's
        // requests.
        QTRY_COMPARE(itemTexts(professional), professionals);
        QTRY_COMPARE(itemTexts(part<QComboBox>(form, u"appointmentService"_s)), serviceItems);
        QCOMPARE(shownBy(form), shown);
        // The customer changes only through the picker and the end time only follows start and
        // length, so both fields stay disabled.
        QVERIFY(!part<QLineEdit>(form, u"appointmentCustomer"_s)->isEnabled());
        QVERIFY(!part<QLineEdit>(form, u"appointmentEndTime"_s)->isEnabled());

        auto *duration = part<QComboBox>(form, u"appointmentDuration"_s);
        // 43 lengths in all; 07:30 at index 29 followed directly by 08:00 at index 30 pins where
        // the step between items widens.
        QCOMPARE(duration->count(), 43);
        QCOMPARE(duration->itemText(29), u"07:30"_s);
        QCOMPARE(duration->itemText(30), u"08:00"_s);
    }

    // Each step: "professional P", "service S", "date yyyy-MM-dd" (through the calendar),
    // "time HH:mm" (through the time picker), "duration HH:mm", "note N", "customer <tile>"
    // or "customer remove" (through the customer picker).
    void sendsWhatTheFormShowsAndClosesBeforeTheAnswer_data()
    {
        // Each row sends what the form shows after its steps; endTime is checked before submit and
        // body must match byte for byte.
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("appointment");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // Most rows need both a professional and a service, since the form refuses to send without
        // them.
        const QStringList both{u"professional Beatriz Lima"_s, u"service Escova"_s};
        const QString ofThirteen =
            uR"({"id": 501, "status": "%1", "professional_id": %2, "service_id": 9,)"
            uR"( "customer_id": 905, "customer_name": "Mariana Azevedo", "note": "Retoque",)"
            uR"( "started_at": "2024-05-02T13:00:00.000Z", "ended_at": "%3"})"_s;
        // Wraps the given keys into the {"appointment":{...}} envelope in the order the form
        // writes them.
        const auto body = [](const char *keys) {
            return QByteArray(R"({"appointment":{)") + keys + "}}";
        };
        // Times go out as wall-clock text with no zone suffix, e.g. the 14:00 slot is sent as
        // "2024-05-02T14:00:00.000" and ends 30 minutes later.
        QTest::newRow("the 14:00 slot unchanged")
            << u"2024-05-02 14:00"_s << QString() << both << u"14:30"_s << QByteArray("POST")
            << u"/appointments"_s
            << body(R"("professional_id":41,"note":"","customer_id":null,"status":"SCHEDULED",)"
                    R"("service_id":9,"started_at":"2024-05-02T14:00:00.000",)"
                    R"("ended_at":"2024-05-02T14:30:00.000")");
        // A picked start of 09:15 plus 01:45 gives 11:00, and the typed note is sent as is.
        QTest::newRow("09:15 for 01:45 with a note")
            << u"2024-05-02 14:00"_s << QString()
            << both + QStringList{u"time 09:15"_s, u"duration 01:45"_s, u"note Cliente nova"_s}
            << u"11:00"_s << QByteArray("POST") << u"/appointments"_s
            << body(R"("professional_id":41,"note":"Cliente nova","customer_id":null,)"
                    R"("status":"SCHEDULED","service_id":9,"started_at":"2024-05-02T09:15:00.000",)"
                    R"("ended_at":"2024-05-02T11:00:00.000")");
        QTest::newRow("another day from the calendar")
            << u"2024-05-02 14:00"_s << QString()
            << QStringList{u"date 2024-06-10"_s, u"professional Diego Ramos"_s,
                           u"service Corte feminino"_s}
            << u"14:30"_s << QByteArray("POST") << u"/appointments"_s
            << body(R"("professional_id":43,"note":"","customer_id":null,"status":"SCHEDULED",)"
                    R"("service_id":7,"started_at":"2024-06-10T14:00:00.000",)"
                    R"("ended_at":"2024-06-10T14:30:00.000")");
        // 23:00 plus 02:00 crosses midnight, so the end is sent on 2024-05-03 while the end field
        // shows 01:00.
        QTest::newRow("past midnight ends on the next day")
            << u"2024-05-02 14:00"_s << QString()
            << both + QStringList{u"time 23:00"_s, u"duration 02:00"_s} << u"01:00"_s
            << QByteArray("POST") << u"/appointments"_s
            << body(R"("professional_id":41,"note":"","customer_id":null,"status":"SCHEDULED",)"
                    R"("service_id":9,"started_at":"2024-05-02T23:00:00.000",)"
                    R"("ended_at":"2024-05-03T01:00:00.000")");
        // 02:30 on 2027-03-28 is sent as 02:30 and ends 03:00, so a wall-clock time that a local
        // date-time could not hold is not shifted.
        QTest::newRow("the 02:30 slot of a spring-forward day")
            << u"2027-03-28 02:30"_s << QString() << both << u"03:00"_s << QByteArray("POST")
            << u"/appointments"_s
            << body(R"("professional_id":41,"note":"","customer_id":null,"status":"SCHEDULED",)"
                    R"("service_id":9,"started_at":"2027-03-28T02:30:00.000",)"
                    R"("ended_at":"2027-03-28T03:00:00.000")");
        // The same day and hour reached through the calendar and time picker gives the same
        // unshifted values.
        QTest::newRow("02:30 picked on a spring-forward day")
            << u"2027-03-20 10:00"_s << QString()
            << both + QStringList{u"date 2027-03-28"_s, u"time 02:30"_s, u"duration 01:00"_s}
            << u"03:30"_s << QByteArray("POST") << u"/appointments"_s
            << body(R"("professional_id":41,"note":"","customer_id":null,"status":"SCHEDULED",)"
                    R"("service_id":9,"started_at":"2027-03-28T02:30:00.000",)"
                    R"("ended_at":"2027-03-28T03:30:00.000")");
        // Choosing a second customer replaces the first, so only the later tile's id, 911, is
        // sent.
        QTest::newRow("a customer from the picker, then another")
            << u"2024-05-02 14:00"_s << QString()
            << both + QStringList{u"customer 0"_s, u"customer 1"_s} << u"14:30"_s
            << QByteArray("POST") << u"/appointments"_s
            << body(R"("professional_id":41,"note":"","customer_id":911,"status":"SCHEDULED",)"
                    R"("service_id":9,"started_at":"2024-05-02T14:00:00.000",)"
                    R"("ended_at":"2024-05-02T14:30:00.000")");
        // An untouched edit is sent by PUT to its own id, with the stored 13:00Z start sent back
        // as 10:00 shop time.
        QTest::newRow("an unchanged edit of 13:00Z to 14:00Z")
            << QString() << ofThirteen.arg(u"SCHEDULED"_s, u"41"_s, u"2024-05-02T14:00:00.000Z"_s)
            << QStringList() << u"11:00"_s << QByteArray("PUT") << u"/appointments/501"_s
            << body(R"("professional_id":41,"note":"Retoque","customer_id":905,)"
                    R"("status":"SCHEDULED","service_id":9,"started_at":"2024-05-02T10:00:00.000",)"
                    R"("ended_at":"2024-05-02T11:00:00.000")");
        // The stored status is CONFIRMED, yet the row expects the body to carry "SCHEDULED", and
        // the 50-minute length survives unchanged.
        QTest::newRow("an unchanged 50-minute edit of a confirmed appointment")
            << QString() << ofThirteen.arg(u"CONFIRMED"_s, u"41"_s, u"2024-05-02T13:50:00.000Z"_s)
            << QStringList() << u"10:50"_s << QByteArray("PUT") << u"/appointments/501"_s
            << body(R"("professional_id":41,"note":"Retoque","customer_id":905,)"
                    R"("status":"SCHEDULED","service_id":9,"started_at":"2024-05-02T10:00:00.000",)"
                    R"("ended_at":"2024-05-02T10:50:00.000")");
        // Moving the start keeps the stored length: 15:00 plus 50 minutes ends at 15:50.
        QTest::newRow("a 50-minute edit moved to 15:00")
            << QString() << ofThirteen.arg(u"SCHEDULED"_s, u"41"_s, u"2024-05-02T13:50:00.000Z"_s)
            << QStringList{u"time 15:00"_s} << u"15:50"_s << QByteArray("PUT")
            << u"/appointments/501"_s
            << body(R"("professional_id":41,"note":"Retoque","customer_id":905,)"
                    R"("status":"SCHEDULED","service_id":9,"started_at":"2024-05-02T15:00:00.000",)"
                    R"("ended_at":"2024-05-02T15:50:00.000")");
        // Carla's id 42 is sent back unchanged even though she is not among the professionals
        // normally listed.
        QTest::newRow("an edit by a user who serves no customers, unchanged")
            << QString() << ofThirteen.arg(u"SCHEDULED"_s, u"42"_s, u"2024-05-02T14:00:00.000Z"_s)
            << QStringList() << u"11:00"_s << QByteArray("PUT") << u"/appointments/501"_s
            << body(R"("professional_id":42,"note":"Retoque","customer_id":905,)"
                    R"("status":"SCHEDULED","service_id":9,"started_at":"2024-05-02T10:00:00.000",)"
                    R"("ended_at":"2024-05-02T11:00:00.000")");
        // Removing the customer sends customer_id null, and the step "note " sets an empty note,
        // so "Retoque" is sent as "".
        QTest::newRow("an edit whose customer is removed, for another professional")
            << QString() << ofThirteen.arg(u"SCHEDULED"_s, u"42"_s, u"2024-05-02T14:00:00.000Z"_s)
            << QStringList{u"customer remove"_s, u"professional Diego Ramos"_s, u"note "_s}
            << u"11:00"_s << QByteArray("PUT") << u"/appointments/501"_s
            << body(R"("professional_id":43,"note":"","customer_id":null,)"
                    R"("status":"SCHEDULED","service_id":9,"started_at":"2024-05-02T10:00:00.000",)"
                    R"("ended_at":"2024-05-02T11:00:00.000")");
        // The start shows as 22:00 on 05-01 although its UTC day is 05-02; changing only the time
        // keeps 05-01, so 21:00 to 22:00 is sent on that day.
        QTest::newRow("an edit at 22:00 on the shop's clock keeps its day for another time")
            << QString()
            << uR"({"id": 502, "status": "SCHEDULED", "professional_id": 41, "service_id": 9,)"
               uR"( "started_at": "2024-05-02T01:00:00.000Z", "ended_at": "2024-05-02T02:00:00.000Z"})"_s
            << QStringList{u"time 21:00"_s} << u"22:00"_s << QByteArray("PUT")
            << u"/appointments/502"_s
            << body(R"("professional_id":41,"note":"","customer_id":null,)"
                    R"("status":"SCHEDULED","service_id":9,"started_at":"2024-05-01T21:00:00.000",)"
                    R"("ended_at":"2024-05-01T22:00:00.000")");
        // Lengthening to 03:00 from 22:00 on 05-01 ends at 01:00 on 05-02, the day after the
        // start.
        QTest::newRow("an edit at 22:00 on the shop's clock keeps its day for a longer length")
            << QString()
            << uR"({"id": 502, "status": "SCHEDULED", "professional_id": 41, "service_id": 9,)"
               uR"( "started_at": "2024-05-02T01:00:00.000Z", "ended_at": "2024-05-02T02:00:00.000Z"})"_s
            << QStringList{u"duration 03:00"_s} << u"01:00"_s << QByteArray("PUT")
            << u"/appointments/502"_s
            << body(R"("professional_id":41,"note":"","customer_id":null,)"
                    R"("status":"SCHEDULED","service_id":9,"started_at":"2024-05-01T22:00:00.000",)"
                    R"("ended_at":"2024-05-02T01:00:00.000")");
    }

    // Submits after the steps and checks that the form and any details dialog are gone before the
    // delayed answer, then that the success card follows.
    void sendsWhatTheFormShowsAndClosesBeforeTheAnswer()
    {
        QFETCH(QString, slot);
        QFETCH(QString, appointment);
        QFETCH(QStringList, steps);
        QFETCH(QString, endTime);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        // The answer for this row's request is registered here, since the method and path depend
        // on whether the row is an edit.
        m_env->backend.on(method, path, FakeBackend::json(200, R"({"appointments": []})"));
        // Only the submitted request waits 500 ms, leaving a window in which the test can see the
        // overlays already closed while the answer is still pending.
        m_env->backend.setDelay(
            [path](const FakeBackend::Request &request) { return request.path == path ? 500 : 0; });
        std::optional<AppoitmentModel> edited;
        if (!appointment.isEmpty()) {
            edited = stored(appointment);
            // The details the edit was opened from go with the form.
            m_env->overlays().show(new ui::AlertDialog(u"Detalhes do Compromisso"_s));
        }
        ui::Overlay *overlay =
            AppointmentNew::open(edited ? shownStart(*edited) : at(slot), edited);
        QPointer<AppointmentNew> form = qobject_cast<AppointmentNew *>(overlay->card());
        // More than one item means the users have loaded, since the placeholder alone is one.
        QTRY_VERIFY(part<QComboBox>(form, u"appointmentProfessional"_s)->count() > 1);
        QTRY_COMPARE(part<QComboBox>(form, u"appointmentService"_s)->count(), serviceItems.size());

        for (const QString &step : std::as_const(steps)) {
            // Everything after the first space, so "professional Beatriz Lima" gives "Beatriz
            // Lima" and "note " gives an empty string.
            const QString value = step.section(u' ', 1);
            if (step.startsWith(u"professional"_s)) {
                choose(part<QComboBox>(form, u"appointmentProfessional"_s), value);
            } else if (step.startsWith(u"service"_s)) {
                choose(part<QComboBox>(form, u"appointmentService"_s), value);
            } else if (step.startsWith(u"duration"_s)) {
                choose(part<QComboBox>(form, u"appointmentDuration"_s), value);
            } else if (step.startsWith(u"note"_s)) {
                part<QPlainTextEdit>(form, u"appointmentNote"_s)->setPlainText(value);
            } else if (step.startsWith(u"date"_s)) {
                // The date is picked in a separate dialog; the button must show the chosen day as
                // dd/MM/yyyy once OK closes it.
                QTest::mouseClick(part<QPushButton>(form, u"appointmentDate"_s), Qt::LeftButton);
                QCOMPARE(m_env->topDialog()->objectName(), u"appointmentDatePicker"_s);
                auto *calendar =
                    part<QCalendarWidget>(m_env->topDialog(), u"appointmentDateCalendar"_s);
                calendar->setSelectedDate(QDate::fromString(value, Qt::ISODate));
                QTest::mouseClick(testing::action(m_env->topDialog(), u"OK"_s), Qt::LeftButton);
                QCOMPARE(part<QPushButton>(form, u"appointmentDate"_s)->text(),
                         QDate::fromString(value, Qt::ISODate).toString(u"dd/MM/yyyy"_s));
            } else if (step.startsWith(u"time"_s)) {
                // Same pattern for the time: the picker dialog's edit is set, OK closes it, and
                // the button shows HH:mm.
                QTest::mouseClick(part<QPushButton>(form, u"appointmentTime"_s), Qt::LeftButton);
                QCOMPARE(m_env->topDialog()->objectName(), u"appointmentTimePicker"_s);
                auto *edit = part<QTimeEdit>(m_env->topDialog(), u"appointmentTimeEdit"_s);
                edit->setTime(QTime::fromString(value, u"HH:mm"_s));
                QTest::mouseClick(testing::action(m_env->topDialog(), u"OK"_s), Qt::LeftButton);
                QCOMPARE(part<QPushButton>(form, u"appointmentTime"_s)->text(), value);
            } else if (step.startsWith(u"customer"_s)) {
                QTest::mouseClick(part<QPushButton>(form, u"appointmentCustomerSearch"_s),
                                  Qt::LeftButton);
                // The customer search opens ModalSalesType as the top dialog; a different dialog
                // fails the row here.
                auto *picker = qobject_cast<ModalSalesType *>(m_env->topDialog());
                QVERIFY(picker);
                // The customer field's text after a removal, replaced below by the chosen tile's
                // name when a customer is picked.
                QString name = u"VENDA BALCÃO"_s;
                if (value == u"remove"_s) {
                    QTest::mouseClick(picker->findChild<QPushButton *>(u"customerRemove"_s),
                                      Qt::LeftButton);
                } else {
                    // Typing "Ma" is expected to leave exactly two tiles; the step's number picks
                    // one of them by index.
                    QTest::keyClicks(picker->searchField(), u"Ma"_s);
                    QTRY_COMPARE(picker->findChildren<QAbstractButton *>(u"customerTile"_s).size(),
                                 2);
                    QAbstractButton *tile =
                        picker->findChildren<QAbstractButton *>(u"customerTile"_s)
                            .at(value.toInt());
                    name = tile->findChild<QLabel *>(u"customerName"_s)->text();
                    QTest::mouseClick(tile, Qt::LeftButton);
                }
                // Choosing or removing closes the picker, leaving the form on top with the new
                // customer name.
                QCOMPARE(m_env->topDialog(), form.data());
                QCOMPARE(part<QLineEdit>(form, u"appointmentCustomer"_s)->text(), name);
            }
        }
        // Checked before submit, so a wrong body can be told apart from a wrong end shown on
        // screen.
        QCOMPARE(part<QLineEdit>(form, u"appointmentEndTime"_s)->text(), endTime);

        QTest::mouseClick(part<QPushButton>(form, u"appointmentSubmit"_s), Qt::LeftButton);
        // Both the form and any details dialog close at once on submit, before the request has
        // even been answered.
        QVERIFY(m_env->overlays().overlays().isEmpty());
        QTRY_COMPARE(m_env->backend.requestsTo(method, path).size(), 1);
        QCOMPARE(m_env->backend.requestsTo(method, path).first().body, body);
        // Checked again after the request is recorded, while its 500 ms answer is still pending.
        QVERIFY(m_env->overlays().overlays().isEmpty());
        // topDialog may be null between the closed form and the success card, so it is guarded
        // before reading its name.
        QTRY_COMPARE(m_env->topDialog() ? m_env->topDialog()->objectName() : QString(),
                     u"successCard"_s);
    }

    // usersLoad false makes the users list fail, leaving the professional box with only its
    // placeholder.
    void refusesWithoutAProfessionalOrAService_data()
    {
        QTest::addColumn<QString>("appointment");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<bool>("usersLoad");
        QTest::addColumn<bool>("professionalMessage");
        QTest::addColumn<bool>("serviceMessage");
        QTest::newRow("nothing chosen") << QString() << QStringList() << true << true << true;
        QTest::newRow("a professional only")
            << QString() << QStringList{u"professional Beatriz Lima"_s} << true << false << true;
        QTest::newRow("a service only")
            << QString() << QStringList{u"service Escova"_s} << true << true << false;
        // Going back to the placeholder counts as no professional again.
        QTest::newRow("a professional chosen, then none again")
            << QString()
            << QStringList{u"professional Beatriz Lima"_s, u"service Escova"_s,
                           u"professional Selecionar o profissional"_s}
            << true << true << false;
        // An edit whose professional is unknown opens on the placeholder and is refused just like
        // a new form with none chosen.
        QTest::newRow("an edit by a user nobody has")
            << uR"({"id": 501, "status": "SCHEDULED", "professional_id": 99, "service_id": 9,)"
               uR"( "started_at": "2024-05-02T13:00:00.000Z", "ended_at": "2024-05-02T14:00:00.000Z"})"_s
            << QStringList() << true << true << false;
        QTest::newRow("the users did not load")
            << QString() << QStringList{u"service Escova"_s} << false << true << false;
    }

    // Submits with a professional or a service missing and checks that nothing is sent, the form
    // stays, and only the matching messages show.
    void refusesWithoutAProfessionalOrAService()
    {
        QFETCH(QString, appointment);
        QFETCH(QStringList, choices);
        QFETCH(bool, usersLoad);
        QFETCH(bool, professionalMessage);
        QFETCH(bool, serviceMessage);
        if (!usersLoad)
            m_env->backend.on("GET", usersPath, FakeBackend::json(500, R"({"messages": []})"));
        // Both routes are answered so a request sent by mistake would be recorded and caught by
        // the emptiness checks.
        m_env->backend.on("POST", u"/appointments"_s, FakeBackend::json(200, "{}"));
        m_env->backend.on("PUT", u"/appointments/501"_s, FakeBackend::json(200, "{}"));
        std::optional<AppoitmentModel> edited;
        if (!appointment.isEmpty())
            edited = stored(appointment);
        ui::Overlay *overlay =
            AppointmentNew::open(edited ? shownStart(*edited) : at(u"2024-05-02 14:00"_s), edited);
        QPointer<AppointmentNew> form = qobject_cast<AppointmentNew *>(overlay->card());
        auto *professional = part<QComboBox>(form, u"appointmentProfessional"_s);
        QTRY_COMPARE(part<QComboBox>(form, u"appointmentService"_s)->count(), serviceItems.size());
        // Waits until the users request has gone out, so the failing row judges the box after its
        // answer rather than before the request.
        QTRY_VERIFY(m_env->backend.requestsTo("GET", usersPath).size() == 1);
        // The form is judged once the professionals are in: on a busy machine they may take
        // longer than the request window.
        if (usersLoad) {
            QTRY_COMPARE(professional->count(), professionalItems.size());
        } else {
            QTest::qWait(requestWindow);
            // With the users failing, only the placeholder remains.
            QCOMPARE(professional->count(), 1);
        }
        for (const QString &choice : std::as_const(choices)) {
            const bool isProfessional = choice.startsWith(u"professional"_s);
            choose(part<QComboBox>(form, isProfessional ? u"appointmentProfessional"_s
                                                        : u"appointmentService"_s),
                   choice.section(u' ', 1));
        }

        QTest::mouseClick(part<QPushButton>(form, u"appointmentSubmit"_s), Qt::LeftButton);
        // Leaves time for a request to reach the backend, so the emptiness checks cannot pass just
        // because nothing had arrived yet.
        QTest::qWait(requestWindow);
        // The QPointer turns null if the form was deleted, so this proves the refused form is
        // still alive.
        QVERIFY(form);
        QCOMPARE(m_env->topDialog(), form.data());
        QVERIFY(m_env->backend.requestsTo("POST", u"/appointments"_s).isEmpty());
        QVERIFY(m_env->backend.requestsTo("PUT", u"/appointments/501"_s).isEmpty());
        auto *professionalError = part<QLabel>(form, u"appointmentProfessionalError"_s);
        auto *serviceError = part<QLabel>(form, u"appointmentServiceError"_s);
        QCOMPARE(professionalError->isVisible(), professionalMessage);
        QCOMPARE(serviceError->isVisible(), serviceMessage);
        if (professionalMessage)
            QCOMPARE(professionalError->text(), u"Por favor, selecione um profissional."_s);
        if (serviceMessage)
            QCOMPARE(serviceError->text(), u"Por favor, selecione um serviço."_s);

        // Once both are chosen, the form goes through and the messages are gone.
        if (!usersLoad)
            return;
        // Each choice alone clears its message, before any second submit.
        choose(professional, u"Diego Ramos"_s);
        choose(part<QComboBox>(form, u"appointmentService"_s), u"Corte feminino"_s);
        QVERIFY(!professionalError->isVisible());
        QVERIFY(!serviceError->isVisible());
        QTest::mouseClick(part<QPushButton>(form, u"appointmentSubmit"_s), Qt::LeftButton);
        // Once valid, the form closes on submit just as in the sending test.
        QVERIFY(m_env->overlays().overlays().isEmpty());
        // An edit goes by PUT to its id, a new one by POST; both rows switch to Diego Ramos, whose
        // id 43 the body must carry.
        const QByteArray method = edited ? "PUT" : "POST";
        const QString path = edited ? u"/appointments/501"_s : u"/appointments"_s;
        QTRY_COMPARE(m_env->backend.requestsTo(method, path).size(), 1);
        QVERIFY(m_env->backend.requestsTo(method, path)
                    .first()
                    .body.contains(R"("professional_id":43,)"));
        // The answer is awaited here: one that failed after the row had ended would put its
        // error over the next row's form.
        QTRY_COMPARE(m_env->topDialog() ? m_env->topDialog()->objectName() : QString(),
                     u"successCard"_s);
    }

    // Checks that closing pickers without OK keeps the shown date and time, and that cancelling
    // the form closes only the form and sends nothing.
    void cancellingAndDismissedPickersChangeNothing()
    {
        // The details dialog lies under the form so the final cancel can be seen to return to it.
        auto *details = new ui::AlertDialog(u"Detalhes do Compromisso"_s);
        m_env->overlays().show(details);
        ui::Overlay *overlay = AppointmentNew::open(at(u"2024-05-02 14:00"_s));
        QPointer<AppointmentNew> form = qobject_cast<AppointmentNew *>(overlay->card());
        QTRY_COMPARE(part<QComboBox>(form, u"appointmentService"_s)->count(), serviceItems.size());
        auto *dateButton = part<QPushButton>(form, u"appointmentDate"_s);
        auto *timeButton = part<QPushButton>(form, u"appointmentTime"_s);

        // The calendar spans 2000 to 2100 and opens at the day shown; "CANCELAR" keeps it.
        QTest::mouseClick(dateButton, Qt::LeftButton);
        auto *calendar = part<QCalendarWidget>(m_env->topDialog(), u"appointmentDateCalendar"_s);
        // The calendar's bounds and its opening on the day already shown.
        QCOMPARE(calendar->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2100, 1, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2024, 5, 2));
        calendar->setSelectedDate(QDate(2024, 7, 9));
        QTest::mouseClick(testing::action(m_env->topDialog(), u"CANCELAR"_s), Qt::LeftButton);
        QCOMPARE(m_env->topDialog(), form.data());
        QCOMPARE(dateButton->text(), u"02/05/2024"_s);

        // A day picked opens the next calendar at that day; a tap beside the calendar keeps it.
        QTest::mouseClick(dateButton, Qt::LeftButton);
        calendar = part<QCalendarWidget>(m_env->topDialog(), u"appointmentDateCalendar"_s);
        // The 20th is picked with OK, then the next calendar must open on the 20th, not the
        // original 2nd.
        calendar->setSelectedDate(QDate(2024, 5, 20));
        QTest::mouseClick(testing::action(m_env->topDialog(), u"OK"_s), Qt::LeftButton);
        QCOMPARE(dateButton->text(), u"20/05/2024"_s);
        QTest::mouseClick(dateButton, Qt::LeftButton);
        calendar = part<QCalendarWidget>(m_env->topDialog(), u"appointmentDateCalendar"_s);
        QCOMPARE(calendar->selectedDate(), QDate(2024, 5, 20));
        calendar->setSelectedDate(QDate(2024, 5, 21));
        // Clicking at (2,2) on the top overlay lands beside the calendar and dismisses the picker,
        // discarding the 21st.
        QTest::mouseClick(m_env->overlays().top(), Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_COMPARE(m_env->topDialog(), form.data());
        QCOMPARE(dateButton->text(), u"20/05/2024"_s);

        // The time picker opens at the time shown; Escape keeps it.
        QTest::mouseClick(timeButton, Qt::LeftButton);
        auto *edit = part<QTimeEdit>(m_env->topDialog(), u"appointmentTimeEdit"_s);
        QCOMPARE(edit->time(), QTime(14, 0));
        edit->setTime(QTime(8, 45));
        // Escape on the overlay closes the time picker without taking 08:45.
        QTest::keyClick(m_env->overlays().top(), Qt::Key_Escape);
        QTRY_COMPARE(m_env->topDialog(), form.data());
        QCOMPARE(timeButton->text(), u"14:00"_s);
        QCOMPARE(part<QLineEdit>(form, u"appointmentEndTime"_s)->text(), u"14:30"_s);
        // start and end combine the picked 20th with the untouched 14:00 and its default 30
        // minutes.
        QCOMPARE(form->start(), at(u"2024-05-20 14:00"_s));
        QCOMPARE(form->end(), at(u"2024-05-20 14:30"_s));

        // "CANCELAR" closes the form alone and sends nothing.
        QTest::mouseClick(part<QPushButton>(form, u"appointmentCancel"_s), Qt::LeftButton);
        // Cancel returns to the details dialog, which stays the only overlay.
        QCOMPARE(m_env->topDialog(), details);
        QCOMPARE(m_env->overlays().overlays().size(), 1);
        // Waits a request window so a request sent on cancel would have time to show up before the
        // check.
        QTest::qWait(requestWindow);
        QVERIFY(m_env->backend.requestsTo("POST", u"/appointments"_s).isEmpty());
    }

private:
    // Created in init and reset in cleanup, so it holds a live environment only while a row runs.
    std::unique_ptr<testing::UiTestEnvironment> m_env;
};

// Creates the application object and runs every private slot as a test; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(AppointmentNewTest)
#include "tst_appointment_new.moc"
