/*
 * Drives the appointment details dialog against a FakeBackend inside a UiTestEnvironment. serve
 * signs in, lists another appointment ahead of 1204, accepts PUTs to 1204 and puts a blank page
 * under the dialog. open shows the dialog and takes its card from the returned overlay, and
 * openLoaded also waits until the dialog has actions. Small helpers read labels by object name and
 * decode the PUT bodies, so each test checks what is shown, which requests go out and which
 * overlays and pages remain afterwards.
 */
#include "app/views/home_page/home_page.h"
#include "app/views/schedule/appointment_details.h"
#include "app/views/schedule/appointment_new.h"
#include "app/views/schedule/history_modal.h"
#include "support/sign_in_answers.h"
#include "support/signed_in_store.h"
#include "support/tips.h"
#include "support/ui_test_environment.h"
#include "ui/html_fragment_view.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// Each path is served by the fake backend and also used to count or delay requests.
const QString appointmentsPath = u"/appointments"_s;
const QString servicesPath = u"/cms/v1/services/list"_s;
const QString usersPath = u"/cms/v1/users/list"_s;
constexpr qint64 shownId = 1204;
// Long enough for a request that was sent to reach the fake backend and be answered.
constexpr int requestWindow = 300;

// The actions expected, in this order, for a confirmed appointment and for one still open.
const QStringList confirmedActions{u"HISTÓRICO"_s, u"CRIAR NOVA VENDA"_s, u"REABRIR"_s};
const QStringList openActions{u"HISTÓRICO"_s, u"EDITAR"_s, u"CONFIRMAR"_s, u"EXCLUIR"_s};

// Always UTC with milliseconds and a trailing Z. For example, 10:00 at -03:00 becomes
// T13:00:00.000Z.
QString isoUtc(const QDateTime &instant)
{
    return instant.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s) + u'Z';
}

// Appointment 1204 as the backend lists it: Rafael (a professional of users.json) serves
// "Corte feminino" to Mariana on 2 May 2024 from 13:00Z to 14:00Z, booked by Marina (an admin).
QJsonObject appointment(const QJsonObject &changes = {})
{
    QJsonObject record{
        {"id"_L1, shownId},
        {"customer_id"_L1, 905},
        {"professional_id"_L1, 44},
        {"service_id"_L1, 31},
        {"created_by_id"_L1, 41},
        {"updated_by_id"_L1, 41},
        {"note"_L1, u"Prefere horário depois do almoço"_s},
        {"status"_L1, u"SCHEDULED"_s},
        {"started_at"_L1, u"2024-05-02T13:00:00.000Z"_s},
        {"ended_at"_L1, u"2024-05-02T14:00:00.000Z"_s},
        {"deleted_at"_L1, QJsonValue::Null},
        {"customer_federal_tax_id"_L1, u"12345678909"_s},
        {"customer_name"_L1, u"Mariana Azevedo"_s},
        {"customer_phone"_L1, u"(11) 98765-4321"_s},
        {"customer_email"_L1, u"mariana.azevedo@exemplo.com.br"_s},
        {"created_at"_L1, u"2024-04-30T23:15:00.000Z"_s},
    };
    // Each change replaces or adds a key. A Null value stays in the record as null rather than
    // removing the key.
    for (auto change = changes.begin(); change != changes.end(); ++change)
        record.insert(change.key(), change.value());
    return record;
}

// Wraps the records as {"appointments": [...]} in compact JSON, as the list endpoint answers.
QByteArray listAnswer(const QJsonArray &appointments)
{
    return QJsonDocument(QJsonObject{{"appointments"_L1, appointments}})
        .toJson(QJsonDocument::Compact);
}

// The signed-in store, a page to open the details over, the staff and services of the
// fixtures, and the unit's appointments: another one first, then the one shown.
void serve(testing::UiTestEnvironment &env, const QJsonObject &shown)
{
    // The store must be signed in before the backend routes are set and before any dialog opens.
    testing::signInStore();
    testing::serveSignIn(env.backend, 1);
    // A different id and professional in first place, so a dialog that took the first record
    // instead of the one with shownId would show the wrong values.
    const QJsonObject other = appointment({{"id"_L1, 1203}, {"professional_id"_L1, 47}});
    env.backend.on("GET", appointmentsPath, FakeBackend::json(200, listAnswer({other, shown})));
    // Every PUT to the shown appointment is answered 200 with an empty appointment object.
    env.backend.on("PUT", u"/appointments/%1"_s.arg(shownId),
                   FakeBackend::json(200, R"({"appointment": {}})"));
    env.navigator().replaceAll(new QWidget);
}

// QPointers, so a test can tell whether the overlay or its dialog has been deleted.
struct Opened
{
    QPointer<ui::Overlay> overlay;
    QPointer<AppointmentDetails> details;
};

Opened open()
{
    // The cast yields null if the overlay's card is not an AppointmentDetails.
    ui::Overlay *overlay = AppointmentDetails::open(shownId);
    return {overlay, qobject_cast<AppointmentDetails *>(overlay->card())};
}

// Opened, and shown once both lists are in.
Opened openLoaded()
{
    Opened opened = open();
    // Only warns on timeout, so the test's own checks report what failed.
    if (!QTest::qWaitFor([&] { return !opened.details->actions().isEmpty(); }))
        qWarning("The details never loaded");
    return opened;
}

QString value(const AppointmentDetails *details, const QString &name)
{
    const auto *label = details->findChild<QLabel *>(name);
    return label ? label->text() : u"<none>"_s;
}

QStringList labels(const AppointmentDetails *details)
{
    QStringList texts;
    // findChildren lists the children in creation order, which the tests compare as the order of
    // the lines.
    for (const QLabel *label : details->findChildren<QLabel *>(u"detailsLabel"_s))
        texts.append(label->text());
    return texts;
}

QList<FakeBackend::Request> updates(const FakeBackend &backend)
{
    return backend.requestsTo("PUT", u"/appointments/%1"_s.arg(shownId));
}

QJsonObject sentAppointment(const FakeBackend::Request &request)
{
    // The PUT body's "appointment" object. A body that is not JSON gives an empty object.
    return QJsonDocument::fromJson(request.body).object().value("appointment"_L1).toObject();
}

// Collects only the overlays whose card is an AppointmentDetails, skipping any other dialog.
QList<AppointmentDetails *> openDetails(const testing::UiTestEnvironment &env)
{
    QList<AppointmentDetails *> open;
    for (ui::Overlay *overlay : env.overlays().overlays()) {
        if (auto *details = qobject_cast<AppointmentDetails *>(overlay->card()))
            open.append(details);
    }
    return open;
}

} // namespace

class AppointmentDetailsTest : public QObject
{
    Q_OBJECT

private slots:
    // Confirmed appointments always show CONFIRMADO in green. A SCHEDULED one shows AGENDADO in
    // blue until its start and ATRASADO in red from then on. An unknown status shows AGENDADO even
    // in the past, and offers the open actions.
    void offersTheActionsAndTheChipOfItsStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("startedAt");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QColor>("colour");
        const QColor red(0xFFF44336);
        const QColor blue(0xFF2196F3);
        const QColor green(0xFF4CAF50);
        // now is read when the rows are built, so "30 s from now" is still in the future and "a
        // second ago" already past when the test runs.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString future = u"2100-05-02T13:00:00.000Z"_s;
        const QString past = u"2024-05-02T13:00:00.000Z"_s;
        QTest::newRow("confirmed, past")
            << u"CONFIRMED"_s << past << confirmedActions << u"CONFIRMADO"_s << green;
        QTest::newRow("confirmed, future")
            << u"CONFIRMED"_s << future << confirmedActions << u"CONFIRMADO"_s << green;
        QTest::newRow("scheduled, future")
            << u"SCHEDULED"_s << future << openActions << u"AGENDADO"_s << blue;
        QTest::newRow("scheduled a few seconds from now")
            << u"SCHEDULED"_s << isoUtc(now.addSecs(30)) << openActions << u"AGENDADO"_s << blue;
        QTest::newRow("scheduled, started a second ago")
            << u"SCHEDULED"_s << isoUtc(now.addSecs(-1)) << openActions << u"ATRASADO"_s << red;
        QTest::newRow("scheduled, past")
            << u"SCHEDULED"_s << past << openActions << u"ATRASADO"_s << red;
        QTest::newRow("unknown status, past")
            << u"PENDING"_s << past << openActions << u"AGENDADO"_s << blue;
    }

    void offersTheActionsAndTheChipOfItsStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, startedAt);
        QFETCH(QStringList, actions);
        QFETCH(QString, chip);
        QFETCH(QColor, colour);
        testing::UiTestEnvironment env;
        const QDateTime start = QDateTime::fromString(startedAt, Qt::ISODateWithMs);
        // The end is set one hour, 3600 s, after whatever start the row gives.
        serve(env, appointment({{"status"_L1, status},
                                {"started_at"_L1, startedAt},
                                {"ended_at"_L1, isoUtc(start.addSecs(3600))}}));
        Opened opened = openLoaded();
        QCOMPARE(env.topDialogTitle(), u"Detalhes do Compromisso"_s);
        QCOMPARE(testing::actionTexts(opened.details), actions);

        auto *statusChip = opened.details->findChild<QLabel *>(u"statusChip"_s);
        QVERIFY(statusChip);
        QCOMPARE(statusChip->text(), chip);
        // White text on the state's colour.
        QTRY_VERIFY(statusChip->isVisible());
        // Rendered on its own: the card's shadow effect keeps grab() from reaching it.
        QImage drawn(statusChip->size(), QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        statusChip->render(&drawn);
        // The top row's centre pixel is the chip's background. Only the RGB is compared, so alpha
        // does not matter.
        QCOMPARE(drawn.pixelColor(drawn.width() / 2, 1).rgb(), colour.rgb());
        bool hasWhite = false;
        // Both loops stop at the first white pixel found, which comes from the chip's text.
        for (int x = 0; x < drawn.width() && !hasWhite; ++x) {
            for (int y = 0; y < drawn.height() && !hasWhite; ++y)
                hasWhite = drawn.pixelColor(x, y).rgb() == QColor(Qt::white).rgb();
        }
        QVERIFY(hasWhite);
    }

    // Each row lists the value labels' texts. Appointment times are shown three hours behind UTC,
    // 13:00Z as 10:00, while the creation time is shown as stored. Unknown or missing staff and
    // service show "N/A", and missing or empty text shows "-".
    void showsEachLineWithItsFallback_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QStringList>("values"); // in the order of the lines, the chip left out
        QTest::newRow("every value") << QJsonObject()
                                     << QStringList{u"Mariana Azevedo"_s,
                                                    u"(11) 98765-4321"_s,
                                                    u"mariana.azevedo@exemplo.com.br"_s,
                                                    u"Rafael Nogueira Campos"_s,
                                                    u"Corte feminino"_s,
                                                    u"02/05/2024 10:00 - 11:00"_s,
                                                    u"Prefere horário depois do almoço"_s,
                                                    u"Marina Albuquerque Teixeira"_s,
                                                    u"30/04/2024 23:15"_s};
        // 01:00Z is 22:00 of the day before on the shop's clock; the creation is not moved.
        QTest::newRow("past midnight in UTC")
            << QJsonObject{{"started_at"_L1, u"2024-05-02T01:00:00.000Z"_s},
                           {"ended_at"_L1, u"2024-05-02T02:30:00.000Z"_s},
                           {"created_at"_L1, u"2024-05-02T01:00:00.000Z"_s}}
            << QStringList{u"Mariana Azevedo"_s,
                           u"(11) 98765-4321"_s,
                           u"mariana.azevedo@exemplo.com.br"_s,
                           u"Rafael Nogueira Campos"_s,
                           u"Corte feminino"_s,
                           u"01/05/2024 22:00 - 23:30"_s,
                           u"Prefere horário depois do almoço"_s,
                           u"Marina Albuquerque Teixeira"_s,
                           u"02/05/2024 01:00"_s};
        // Ids 99 and 98 match no user, and a null service_id leaves the service as "N/A".
        QTest::newRow("staff unknown, nothing written")
            << QJsonObject{{"professional_id"_L1, 99},
                           {"created_by_id"_L1, 98},
                           {"note"_L1, QJsonValue::Null},
                           {"customer_name"_L1, QJsonValue::Null},
                           {"customer_phone"_L1, QJsonValue::Null},
                           {"customer_email"_L1, QJsonValue::Null},
                           {"service_id"_L1, QJsonValue::Null}}
            << QStringList{u"-"_s,   u"-"_s,   u"-"_s,
                           u"N/A"_s, u"N/A"_s, u"02/05/2024 10:00 - 11:00"_s,
                           u"-"_s,   u"N/A"_s, u"30/04/2024 23:15"_s};
        // A null id is treated like an unknown one, and an empty note shows "-" like a null note.
        QTest::newRow("staff without an id is nobody")
            << QJsonObject{{"professional_id"_L1, QJsonValue::Null},
                           {"created_by_id"_L1, QJsonValue::Null},
                           {"note"_L1, u""_s}}
            << QStringList{u"Mariana Azevedo"_s,
                           u"(11) 98765-4321"_s,
                           u"mariana.azevedo@exemplo.com.br"_s,
                           u"N/A"_s,
                           u"Corte feminino"_s,
                           u"02/05/2024 10:00 - 11:00"_s,
                           u"-"_s,
                           u"N/A"_s,
                           u"30/04/2024 23:15"_s};
    }

    void showsEachLineWithItsFallback()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QStringList, values);
        testing::UiTestEnvironment env;
        serve(env, appointment(changes));
        Opened opened = openLoaded();
        // Status is one of the label texts, but its value is the chip, so the values list has one
        // entry fewer.
        QCOMPARE(labels(opened.details),
                 (QStringList{u"Cliente"_s, u"Telefone"_s, u"E-mail"_s, u"Status"_s,
                              u"Profissional"_s, u"Serviço"_s, u"Horario Agendado"_s,
                              u"Observações"_s, u"Criado por"_s, u"Criado em"_s}));
        // The service is filled in on its own, so the test waits until its value is visible.
        QTRY_VERIFY(opened.details->findChild<QLabel *>(u"serviceValue"_s)->isVisible());
        const QStringList names{u"customerValue"_s,     u"phoneValue"_s,     u"emailValue"_s,
                                u"professionalValue"_s, u"serviceValue"_s,   u"scheduledValue"_s,
                                u"noteValue"_s,         u"createdByValue"_s, u"createdAtValue"_s};
        QStringList shown;
        for (const QString &name : names)
            shown.append(value(opened.details, name));
        QCOMPARE(shown, values);
    }

    void showsTheWholeNoteOnAsManyLinesAsItTakes_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("a few words") << u"Cliente prefere escova lisa"_s;
        QTest::newRow("three lines")
            << u"Cliente prefere escova lisa e secagem com difusor.\n"
               u"Alérgica a amônia: usar a linha sem amônia & sem parabenos.\n"
               u"Chega de bicicleta e prefere a cadeira junto à janela."_s;
        QTest::newRow("one long paragraph")
            << u"Coloração iniciada em março: raiz no tom 6.0 com mechas 8.1 nas pontas, "
               u"tonalizante a cada retorno, sempre com proteção térmica antes da escova; a "
               u"cliente pediu que a tesoura desfiadeira não seja usada na franja e que o "
               u"horário não passe das 18h, quando busca a filha na escola da Rua Afonso Brás."_s;
    }

    // A long note must wrap to its full height and stay inside the dialog. A long customer name
    // beside it must get its full width.
    void showsTheWholeNoteOnAsManyLinesAsItTakes()
    {
        QFETCH(QString, note);
        testing::UiTestEnvironment env;
        serve(env, appointment({{"note"_L1, note},
                                {"customer_name"_L1, u"Maria Aparecida dos Santos Conceição"_s}}));
        Opened opened = openLoaded();
        auto *noteValue = opened.details->findChild<QLabel *>(u"noteValue"_s);
        QVERIFY(noteValue);
        QTRY_VERIFY(noteValue->isVisible());

        QCOMPARE(noteValue->text(), note);
        // Every line the note takes at the width it is drawn fits in its height.
        QVERIFY2(noteValue->height() >= noteValue->heightForWidth(noteValue->width()),
                 qPrintable(u"%1 high, %2 needed"_s.arg(noteValue->height())
                                .arg(noteValue->heightForWidth(noteValue->width()))));
        // The note's rectangle is mapped into the dialog's coordinates and must lie within the
        // dialog.
        const QRect inDialog(noteValue->mapTo(opened.details, QPoint(0, 0)), noteValue->size());
        QVERIFY(opened.details->rect().contains(inDialog));
        const auto *customer = opened.details->findChild<QLabel *>(u"customerValue"_s);
        QCOMPARE(customer->text(), u"Maria Aparecida dos Santos Conceição"_s);
        QVERIFY(customer->width() >= customer->sizeHint().width());
    }

    // At a fixed 1366×768 window the long texts cannot fit their lines: each is shown cut and
    // carries its whole text as a tip. The short ones fit and carry no tip.
    void aValueTooLongForTheDialogShowsWholeInATip_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("cut");
        QTest::newRow("long")
            << u"Maria Conceição D’Ávila & Filhos — Estética Albuquerque “Unidade Centro” "
               u"Representações Comerciais Ltda"_s
            << u"maria.conceicao.davila.filhos.estetica.albuquerque.unidade.centro@"
               u"salaobelaflor-representacoes.com.br"_s
            << u"Pacote Dia da Noiva — Penteado, Maquiagem Profissional, Manicure & Pedicure "
               u"com Esmaltação em Gel e Hidratação “Albuquerque”"_s
            << true;
        QTest::newRow("short") << u"Ana D’Ávila & Cia"_s << u"ana@exemplo.com.br"_s
                               << u"Corte & Escova — Pontas"_s << false;
    }

    void aValueTooLongForTheDialogShowsWholeInATip()
    {
        QFETCH(QString, customer);
        QFETCH(QString, email);
        QFETCH(QString, service);
        QFETCH(bool, cut);
        testing::UiTestEnvironment env;
        // A fixed size, so whether a text fits does not depend on the default window size.
        env.window->resize(1366, 768);
        serve(env, appointment({{"customer_name"_L1, customer}, {"customer_email"_L1, email}}));
        // A services list with only id 31, which matches the appointment's service_id, named as
        // the row asks.
        env.backend.on(
            "GET", servicesPath,
            FakeBackend::json(
                200,
                QJsonDocument(
                    QJsonObject{{"content"_L1, QJsonArray{QJsonObject{{"id"_L1, 31},
                                                                      {"name"_L1, service},
                                                                      {"amount"_L1, u"80.00"_s}}}}})
                    .toJson(QJsonDocument::Compact)));
        Opened opened = openLoaded();
        auto *serviceValue = opened.details->findChild<QLabel *>(u"serviceValue"_s);
        QTRY_VERIFY(serviceValue->isVisible());
        // Waits for the service's progress widget to go, so the service value has its final text.
        QTRY_VERIFY(!opened.details->findChild<QWidget *>(u"serviceProgress"_s));

        const QList<std::pair<QString, QString>> lines{
            {u"customerValue"_s, customer}, {u"emailValue"_s, email}, {u"serviceValue"_s, service}};
        for (const auto &[name, whole] : lines) {
            auto *label = opened.details->findChild<QLabel *>(name);
            QCOMPARE(label->text(), whole);
            // Inside the dialog: a text is never cut off at its edge.
            const QRect inDialog(label->mapTo(opened.details, QPoint(0, 0)), label->size());
            QVERIFY2(opened.details->rect().contains(inDialog), qPrintable(name));
            if (!cut)
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name));
            // testing::tipAt reads the label's tip. It must equal the whole text when cut, and be
            // empty otherwise.
            QCOMPARE(testing::tipAt(label), cut ? whole : QString());
        }
    }

    // Service 34 is in the fixtures. 77 is in no list, and a 500 fails the list. Both failures
    // show a value starting "Error: " followed by a message.
    void theServiceLoadsOnItsOwnAndShowsItsFailure_data()
    {
        QTest::addColumn<qint64>("serviceId");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown"); // a prefix of the value
        QTest::newRow("found") << qint64(34) << 200 << u"Escova progressiva"_s;
        QTest::newRow("no service has the id") << qint64(77) << 200 << u"Error: "_s;
        QTest::newRow("the list fails") << qint64(31) << 500 << u"Error: "_s;
    }

    void theServiceLoadsOnItsOwnAndShowsItsFailure()
    {
        QFETCH(qint64, serviceId);
        QFETCH(int, status);
        QFETCH(QString, shown);
        testing::UiTestEnvironment env;
        serve(env, appointment({{"service_id"_L1, serviceId}}));
        // Only the failing row replaces the fixtures' services answer.
        if (status != 200)
            env.backend.on("GET", servicesPath,
                           FakeBackend::json(status, R"({"messages": ["falhou"]})"));
        // The 600 ms delay on the services list only, so the dialog is loaded while the service
        // still shows its progress.
        env.backend.setDelay([](const FakeBackend::Request &request) {
            return request.path == servicesPath ? 600 : 0;
        });
        Opened opened = openLoaded();
        auto *serviceValue = opened.details->findChild<QLabel *>(u"serviceValue"_s);
        QVERIFY(opened.details->findChild<QWidget *>(u"serviceProgress"_s));
        QVERIFY(!serviceValue->isVisible());

        QTRY_VERIFY(serviceValue->isVisible());
        QVERIFY(serviceValue->text().startsWith(shown));
        // Longer than the bare prefix: the error carries a message.
        QVERIFY(serviceValue->text().size() > u"Error: "_s.size());
        QTRY_VERIFY(!opened.details->findChild<QWidget *>(u"serviceProgress"_s));
        // The rest of the dialog works all the same.
        QCOMPARE(value(opened.details, u"professionalValue"_s), u"Rafael Nogueira Campos"_s);
        QCOMPARE(testing::actionTexts(opened.details), openActions);
    }

    // Each row fails the dialog differently: the list answers 500, the list lacks 1204 because the
    // record is relabelled 1299, or the users list answers 500.
    void showsTheErrorFormWhenTheAppointmentOrTheStaffCannotBeHad_data()
    {
        QTest::addColumn<QString>("failing"); // the path that fails, or "" for none
        QTest::addColumn<qint64>("listedId");
        QTest::newRow("the list fails") << appointmentsPath << shownId;
        QTest::newRow("the appointment is gone") << QString() << qint64(1299);
        QTest::newRow("the users fail") << usersPath << shownId;
    }

    void showsTheErrorFormWhenTheAppointmentOrTheStaffCannotBeHad()
    {
        QFETCH(QString, failing);
        QFETCH(qint64, listedId);
        testing::UiTestEnvironment env;
        serve(env, appointment({{"id"_L1, listedId}}));
        if (!failing.isEmpty())
            env.backend.on("GET", failing, FakeBackend::json(500, R"({"messages": ["falhou"]})"));
        // Delays the appointment list by 400 ms, so the loading state can be seen before the
        // error.
        env.backend.setDelay([](const FakeBackend::Request &request) {
            return request.path == appointmentsPath ? 400 : 0;
        });
        // open, not openLoaded: the progress and the empty actions must be checked before loading
        // ends.
        Opened opened = open();
        QCOMPARE(env.topDialogTitle(), u"Detalhes do Compromisso"_s);
        QVERIFY(opened.details->findChild<QWidget *>(u"detailsProgress"_s));
        QVERIFY(opened.details->actions().isEmpty());

        // The same dialog turns into the error form: its title becomes "Erro" and its only action
        // "Fechar".
        QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
        QCOMPARE(env.topDialogMessage(), u"Ocorreu um erro ao buscar os appointments."_s);
        QCOMPARE(testing::actionTexts(opened.details), QStringList{u"Fechar"_s});
        QVERIFY(labels(opened.details).isEmpty());
        // A users request goes out here only in the row that fails it; the test expects none in
        // the others.
        QCOMPARE(env.backend.requestsTo("GET", usersPath).size(), failing == usersPath ? 1 : 0);

        QTest::mouseClick(testing::action(opened.details, u"Fechar"_s), Qt::LeftButton);
        QVERIFY(env.overlays().overlays().isEmpty());
    }

    // Each action sends the appointment back with its staff, customer, service, note and times,
    // and the new status. A null note is sent as "", a null customer_id stays null, and times with
    // an offset go back in UTC: 10:00-03:00 as 13:00Z.
    void aStatusActionSendsTheAppointmentBackAndClosesAtOnce_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("sent");
        const QJsonObject base{{"professional_id"_L1, 44},
                               {"customer_id"_L1, 905},
                               {"service_id"_L1, 31},
                               {"started_at"_L1, u"2024-05-02T13:00:00.000Z"_s},
                               {"ended_at"_L1, u"2024-05-02T14:00:00.000Z"_s}};
        QJsonObject confirmed = base;
        confirmed.insert("note"_L1, u""_s);
        confirmed.insert("status"_L1, u"CONFIRMED"_s);
        QTest::newRow("CONFIRMAR, without a note")
            << QJsonObject{{"note"_L1, QJsonValue::Null}} << u"CONFIRMAR"_s << confirmed;
        QJsonObject reopened = base;
        reopened.insert("note"_L1, u"Prefere horário depois do almoço"_s);
        reopened.insert("status"_L1, u"SCHEDULED"_s);
        QTest::newRow("REABRIR") << QJsonObject{{"status"_L1, u"CONFIRMED"_s}} << u"REABRIR"_s
                                 << reopened;
        QJsonObject withoutCustomer = base;
        withoutCustomer.insert("customer_id"_L1, QJsonValue::Null);
        withoutCustomer.insert("note"_L1, u"Prefere horário depois do almoço"_s);
        withoutCustomer.insert("status"_L1, u"CONFIRMED"_s);
        // An offset in the list is the same instant, sent back in UTC.
        QTest::newRow("CONFIRMAR, no customer, times with an offset")
            << QJsonObject{{"customer_id"_L1, QJsonValue::Null},
                           {"started_at"_L1, u"2024-05-02T10:00:00.000-03:00"_s},
                           {"ended_at"_L1, u"2024-05-02T11:00:00.000-03:00"_s}}
            << u"CONFIRMAR"_s << withoutCustomer;
    }

    void aStatusActionSendsTheAppointmentBackAndClosesAtOnce()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QString, action);
        QFETCH(QJsonObject, sent);
        testing::UiTestEnvironment env;
        serve(env, appointment(changes));
        Opened opened = openLoaded();
        // The PUT is delayed by 500 ms, so the dialog must already be gone while the request is
        // pending.
        env.backend.setDelay(
            [](const FakeBackend::Request &request) { return request.method == "PUT" ? 500 : 0; });

        QTest::mouseClick(testing::action(opened.details, action), Qt::LeftButton);
        // Closed before the backend answers.
        QVERIFY(env.overlays().overlays().isEmpty());
        QTRY_COMPARE(updates(env.backend).size(), 1);
        const FakeBackend::Request request = updates(env.backend).constFirst();
        QCOMPARE(sentAppointment(request), sent);
        // The raw body is checked too, so the exact format with milliseconds and Z is pinned, not
        // only the parsed instant.
        QVERIFY(request.body.contains("\"started_at\":\"2024-05-02T13:00:00.000Z\""));
        QVERIFY(request.body.contains("\"ended_at\":\"2024-05-02T14:00:00.000Z\""));
        QVERIFY(env.overlays().overlays().isEmpty());
        // The success card appears only after the PUT has been answered.
        QTRY_COMPARE(env.topDialog() ? env.topDialog()->objectName() : QString(), u"successCard"_s);
    }

    // OK confirms the cancellation, and CANCELAR backs out of it.
    void excluirAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cancels");
        QTest::newRow("OK") << u"OK"_s << true;
        QTest::newRow("CANCELAR") << u"CANCELAR"_s << false;
    }

    void excluirAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, cancels);
        testing::UiTestEnvironment env;
        serve(env, appointment({{"note"_L1, QJsonValue::Null}}));
        QWidget *firstPage = env.currentPage();
        // A second page, so the test can see every page above the first being popped.
        env.navigator().push(new QWidget);
        Opened opened = openLoaded();

        QTest::mouseClick(testing::action(opened.details, u"EXCLUIR"_s), Qt::LeftButton);
        // The confirmation is stacked as a second overlay over the details.
        QCOMPARE(env.overlays().overlays().size(), 2);
        ui::AlertDialog *confirmation = env.topDialog();
        QCOMPARE(confirmation->objectName(), u"cancelConfirmation"_s);
        QVERIFY(confirmation->findChild<QLabel *>(u"cancelQuestionIcon"_s));
        QCOMPARE(confirmation->findChild<QLabel *>(u"cancelQuestion"_s)->text(),
                 u"Deseja excluir o agendamento?"_s);
        QCOMPARE(testing::actionTexts(confirmation), (QStringList{u"OK"_s, u"CANCELAR"_s}));

        QTest::mouseClick(testing::action(confirmation, answer), Qt::LeftButton);
        if (!cancels) {
            QCOMPARE(env.overlays().overlays().size(), 1);
            QCOMPARE(env.topDialog(), opened.details.data());
            // Waits long enough for any PUT to arrive, so the empty list shows that none was sent.
            QTest::qWait(requestWindow);
            QVERIFY(updates(env.backend).isEmpty());
            QCOMPARE(env.navigator().pages().size(), 2);
            return;
        }
        // Every dialog and every page above the first.
        QVERIFY(env.overlays().overlays().isEmpty());
        QCOMPARE(env.navigator().pages(), QList<QWidget *>{firstPage});
        QTRY_COMPARE(updates(env.backend).size(), 1);
        // Cancelling sends status CANCELED, with the null note sent as "".
        QCOMPARE(sentAppointment(updates(env.backend).constFirst()),
                 (QJsonObject{{"professional_id"_L1, 44},
                              {"note"_L1, u""_s},
                              {"customer_id"_L1, 905},
                              {"status"_L1, u"CANCELED"_s},
                              {"service_id"_L1, 31},
                              {"started_at"_L1, u"2024-05-02T13:00:00.000Z"_s},
                              {"ended_at"_L1, u"2024-05-02T14:00:00.000Z"_s}}));
        QTRY_COMPARE(env.topDialog() ? env.topDialog()->objectName() : QString(), u"successCard"_s);
    }

    // Each history record gives a block with its change text as rich text, the user, or "-" when
    // null, and the date as stored. An empty list shows a modal with no blocks. A failed request
    // opens no modal at all.
    void historicoShowsEachChangeAboveTheDetails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("history");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("two changes")
            << 200
            << QJsonDocument(
                   QJsonArray{
                       QJsonObject{{"id"_L1, 1},
                                   {"user_name"_L1, u"Marina Albuquerque Teixeira"_s},
                                   {"changes_to_text"_L1,
                                    u"<p>Status: <b>SCHEDULED</b> → <b>CONFIRMED</b></p>"_s},
                                   {"created_at"_L1, u"2024-05-02T09:40:00.000Z"_s}},
                       QJsonObject{{"id"_L1, 2},
                                   {"user_name"_L1, QJsonValue::Null},
                                   {"changes_to_text"_L1,
                                    u"<p>Nota alterada <img src='file:///etc/hostname'></p>"_s},
                                   {"created_at"_L1, u"2024-05-03T23:05:00.000Z"_s}}})
                   .toJson(QJsonDocument::Compact)
            << QStringList{u"Status: SCHEDULED → CONFIRMED"_s, u"Nota alterada"_s}
            << QStringList{u"Marina Albuquerque Teixeira"_s, u"-"_s}
            << QStringList{u"02/05/2024 09:40"_s, u"03/05/2024 23:05"_s};
        QTest::newRow("empty") << 200 << QByteArray("[]") << QStringList() << QStringList()
                               << QStringList();
        QTest::newRow("the request fails") << 500 << QByteArray(R"({"messages": ["falhou"]})")
                                           << QStringList() << QStringList() << QStringList();
    }

    void historicoShowsEachChangeAboveTheDetails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, history);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, users);
        QFETCH(QStringList, dates);
        testing::UiTestEnvironment env;
        serve(env, appointment());
        const QString historyPath = u"/appointments/%1/history"_s.arg(shownId);
        env.backend.on("GET", historyPath, FakeBackend::json(status, history));
        Opened opened = openLoaded();

        // HISTÓRICO sends one request for the history. The modal opens only once the answer is in.
        QTest::mouseClick(testing::action(opened.details, u"HISTÓRICO"_s), Qt::LeftButton);
        QTRY_COMPARE(env.backend.requestsTo("GET", historyPath).size(), 1);
        if (status != 200) {
            // Waits out requestWindow, so a modal that opened late would still be counted.
            QTest::qWait(requestWindow);
            QCOMPARE(env.overlays().overlays().size(), 1);
            QCOMPARE(env.topDialog(), opened.details.data());
            return;
        }
        QTRY_COMPARE(env.overlays().overlays().size(), 2);
        auto *modal = qobject_cast<HistoryModal *>(env.topDialog());
        QVERIFY(modal);
        QCOMPARE(env.topDialogTitle(), u"Informações do Histórico"_s);
        QCOMPARE(testing::actionTexts(modal), QStringList{u"Fechar"_s});

        // The blocks are found in creation order, which must match the record order.
        const QList<QWidget *> blocks = modal->findChildren<QWidget *>(u"historyBlock"_s);
        QCOMPARE(blocks.size(), changes.size());
        for (qsizetype index = 0; index < blocks.size(); ++index) {
            const QWidget *block = blocks.at(index);
            const auto *change = block->findChild<ui::HtmlFragmentView *>(u"historyChange"_s);
            // An image stays an empty object in the text.
            QCOMPARE(change->toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed(),
                     changes.at(index));
            QCOMPARE(block->findChild<QLabel *>(u"historyUser"_s)->text(), users.at(index));
            QCOMPARE(block->findChild<QLabel *>(u"historyDate"_s)->text(), dates.at(index));
            QVERIFY(block->findChild<QLabel *>(u"historyUserIcon"_s));
            QVERIFY(block->findChild<QLabel *>(u"historyDateIcon"_s));
            // The divider is a 1 px line.
            QCOMPARE(block->findChild<QFrame *>(u"historyDivider"_s)->height(), 1);
        }

        // Closing the history leaves the details open beneath.
        QTest::mouseClick(testing::action(modal, u"Fechar"_s), Qt::LeftButton);
        QCOMPARE(env.overlays().overlays().size(), 1);
        QCOMPARE(env.topDialog(), opened.details.data());
    }

    // One change fits without scrolling. Eight changes overflow the modal and must scroll, and the
    // long user name is cut with a tip.
    void theWholeHistoryCanBeRead_data()
    {
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("userCut");
        QTest::newRow("one change of many lines") << 1 << u"Marina Albuquerque"_s << false;
        QTest::newRow("more changes than the dialog holds")
            << 8
            << u"Maria Conceição D’Ávila & Filhos — Estética Albuquerque “Unidade Centro” "
               u"Representações Comerciais e Administração de Salões Ltda"_s
            << true;
    }

    void theWholeHistoryCanBeRead()
    {
        QFETCH(int, changes);
        QFETCH(QString, user);
        QFETCH(bool, userCut);
        testing::UiTestEnvironment env;
        env.window->resize(1366, 768);
        serve(env, appointment());
        QJsonArray records;
        // Every record carries the same five-paragraph change, so each view must end with its last
        // paragraph.
        for (int index = 0; index < changes; ++index)
            records.append(QJsonObject{
                {"id"_L1, index + 1},
                {"user_name"_L1, user},
                {"changes_to_text"_L1,
                 u"<p>Status: <b>SCHEDULED</b> → <b>CONFIRMED</b></p>"
                 u"<p>Profissional: Rafael Nogueira Campos → Maria Conceição D’Ávila</p>"
                 u"<p>Serviço: Corte & Escova → Pacote “Dia da Noiva”</p>"
                 u"<p>Horário: 02/05/2024 09:00 → 03/05/2024 14:30</p>"
                 u"<p>Observação: cliente pediu a cadeira junto à janela</p>"_s},
                {"created_at"_L1, u"2024-05-02T09:40:00.000Z"_s}});
        const QString historyPath = u"/appointments/%1/history"_s.arg(shownId);
        env.backend.on("GET", historyPath, FakeBackend::json(200, QJsonDocument(records).toJson()));
        Opened opened = openLoaded();
        QTest::mouseClick(testing::action(opened.details, u"HISTÓRICO"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<HistoryModal *>(env.topDialog()));
        auto *modal = qobject_cast<HistoryModal *>(env.topDialog());
        auto *scroll = modal->findChild<QScrollArea *>(u"historyScroll"_s);
        QTRY_VERIFY(scroll->isVisible());

        // Each change is as tall as its text: no line of it is hidden inside its block.
        const QList<ui::HtmlFragmentView *> views =
            modal->findChildren<ui::HtmlFragmentView *>(u"historyChange"_s);
        QCOMPARE(views.size(), changes);
        for (const ui::HtmlFragmentView *view : views) {
            // QTRY_VERIFY because a view's height settles only after its document is laid out.
            QTRY_VERIFY(view->height() >= view->document()->size().height());
            QVERIFY(view->toPlainText().endsWith(u"cliente pediu a cadeira junto à janela"_s));
        }
        // The list shows whole, or scrolls with its bar in view, to its very last line.
        QScrollBar *bar = scroll->verticalScrollBar();
        // The list scrolls when its content is taller than the viewport, and the scroll bar must
        // show exactly then.
        const bool scrolls = scroll->widget()->height() > scroll->viewport()->height();
        QCOMPARE(bar->isVisible(), scrolls);
        QCOMPARE(scrolls, changes > 1);
        // At the bottom of the scroll range the last change's lower edge must be inside the
        // viewport.
        bar->setValue(bar->maximum());
        const QWidget *last = views.constLast();
        // The lower edge of the last view, mapped into viewport coordinates.
        const int lastBottom = last->mapTo(scroll->viewport(), QPoint(0, last->height())).y();
        QVERIFY2(lastBottom <= scroll->viewport()->height(),
                 qPrintable(u"The last change ends at %1 of %2"_s.arg(lastBottom)
                                .arg(scroll->viewport()->height())));
        // The modal itself must lie within the window.
        const QRect inWindow(modal->mapTo(env.window.get(), QPoint(0, 0)), modal->size());
        QVERIFY(env.window->rect().contains(inWindow));

        auto *userLabel = modal->findChild<QLabel *>(u"historyUser"_s);
        QCOMPARE(userLabel->text(), user);
        QCOMPARE(testing::tipAt(userLabel), userCut ? user : QString());
    }

    // CRIAR NOVA VENDA pushes the home page on its new-sale tab over the first page and sends no
    // PUT. The details stay bound to the first page, hidden, and show again when the home page is
    // popped.
    void criarNovaVendaPushesTheShellOverTheDetails()
    {
        testing::UiTestEnvironment env;
        serve(env, appointment({{"status"_L1, u"CONFIRMED"_s}}));
        QWidget *firstPage = env.currentPage();
        Opened opened = openLoaded();

        QTest::mouseClick(testing::action(opened.details, u"CRIAR NOVA VENDA"_s), Qt::LeftButton);
        QCOMPARE(env.navigator().pages().size(), 2);
        QCOMPARE(env.navigator().pages().constFirst(), firstPage);
        auto *home = env.page<HomePage>();
        QVERIFY(home);
        QCOMPARE(home->selectedIndex(), int(HomePage::newSale));
        // The details wait beneath with their page, and come back with it.
        QCOMPARE(openDetails(env), QList<AppointmentDetails *>{opened.details.data()});
        QCOMPARE(opened.overlay->route(), firstPage);
        QVERIFY(!opened.overlay->isVisible());
        QVERIFY(updates(env.backend).isEmpty());

        env.navigator().pop();
        // Deferred deletions are run, so a details overlay that was released with the popped page
        // would already read null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(opened.overlay);
        QVERIFY(opened.overlay->isVisible());
        QCOMPARE(env.topDialog(), opened.details.data());
    }

    // EDITAR stacks the edit form as a second overlay. The details stay visible beneath it, and no
    // PUT goes out until the form is saved.
    void editarOpensTheFormAboveTheDetails()
    {
        testing::UiTestEnvironment env;
        serve(env, appointment());
        Opened opened = openLoaded();

        QTest::mouseClick(testing::action(opened.details, u"EDITAR"_s), Qt::LeftButton);
        QCOMPARE(env.overlays().overlays().size(), 2);
        QVERIFY(qobject_cast<AppointmentNew *>(env.topDialog()));
        QCOMPARE(env.topDialogTitle(), u"Editar Agendamento"_s);
        QCOMPARE(env.overlays().overlays().constFirst()->card(), opened.details.data());
        QVERIFY(opened.overlay->isVisible());
        QVERIFY(updates(env.backend).isEmpty());
    }
};

QTEST_MAIN(AppointmentDetailsTest)
#include "tst_appointment_details.moc"
