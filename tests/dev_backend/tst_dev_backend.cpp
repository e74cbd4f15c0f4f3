/*
 * Exercises the demo backend end to end, through the same client calls the program makes. Each
 * test builds an Environment, which starts a devbackend::DevBackend in this process and points
 * PDV_BACKEND_URL at it, then signs in through ApiService and checks the answers and the effects
 * on stock, registers, entries, appointments and reports. resultOf blocks on a QCoro task and
 * aborts the run if the task throws, while failureOf captures an expected ApiError. rawCall sends
 * hand-made requests with the signed-in headers, for bodies the client would never produce.
 * SignedInState and environment variables are process-wide, so every test starts its own backend
 * and signs in again. The helpers that post sales first find or open a register through
 * openRegister.
 */
#include "dev_backend.h"
#include "seed_data.h"
#include "services/api/api_service_account.h"
#include "services/api/api_service_back_office.h"
#include "services/api/api_service_cashier.h"
#include "services/api/api_service_sales.h"
#include "services/storage/signed_in_state.h"
#include "support/api_failure.h"
#include "support/demo_sales.h"
#include "support/test_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <ctime>
#include <memory>
#include <optional>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::failureOf;

namespace {

constexpr qint64 shampooId = 101; // 24 in stock when seeded
constexpr qint64 haircutId = 1;
constexpr qint64 cashMethodId = 1;
constexpr qint64 cardMethodId = 2;   // "Cartão de Crédito", the second of the method list
constexpr qint64 professionalId = 3; // serves in both units

// A fresh store, as the program opens it, and the demo backend in this process on a free port.
class Environment
{
public:
    // start runs in the body, so the backend is created after m_store, which is built first in
    // declaration order.
    explicit Environment(const QString &stateFile = {}) { start(stateFile); }

    // The URL is unset first; after this body the members go in reverse order of declaration,
    // m_store before the backend.
    ~Environment() { qunsetenv("PDV_BACKEND_URL"); }

    // A new backend process, as after a restart, on another port.
    void start(const QString &stateFile)
    {
        // The old backend is destroyed before the new one is built, so two instances never run
        // side by side on the same state file.
        backend.reset();
        backend = std::make_unique<devbackend::DevBackend>(stateFile);
        // listen is false for an unreadable state file, as leavesAnUnreadableStateFileAlone shows.
        QVERIFY(backend->listen());
        // Every later request, from ApiService or rawCall, takes the backend's address from this
        // variable, so a restart on a new port is followed.
        qputenv("PDV_BACKEND_URL", backend->url().toString().toUtf8());
    }

    std::unique_ptr<devbackend::DevBackend> backend;

private:
    testing::TestStore m_store;
};

// Runs a client call to completion and returns its value. The inner coroutine catches any
// exception, so waitFor itself never throws. An empty result then means the call failed: the error
// is already logged, and qFatal stops the whole test binary, not just the running test.
template <class T> T resultOf(QCoro::Task<T> call)
{
    std::optional<T> result;
    auto keep = [](QCoro::Task<T> inner, std::optional<T> &into) -> QCoro::Task<bool> {
        try {
            into = co_await inner;
        } catch (const std::exception &error) {
            qWarning() << "call failed:" << error.what();
        }
        // The bool only gives waitFor a task to wait on; the answer travels through into.
        co_return true;
    };
    QCoro::waitFor(keep(std::move(call), result));
    if (!result)
        qFatal("A call that should have succeeded failed");
    return *std::move(result);
}

void signIn()
{
    QVERIFY(resultOf(ApiService::signin(QString::fromLatin1(devbackend::demoEmail),
                                        QString::fromLatin1(devbackend::demoPassword))));
}

// What rawCall gets back. status is the HTTP code, or 0 when no code came. json is the body's
// object, empty when the body is not a JSON object. document keeps the whole parse, for answers
// that are bare arrays.
struct RawAnswer
{
    int status = 0;
    QJsonObject json;
    QJsonDocument document;
};

// A request the client would never send, with the signed-in headers.
RawAnswer rawCall(const QByteArray &method, const QString &path, const QByteArray &body)
{
    // The path is appended as text, so it may carry a query string, as
    // printsEachAnsweredRequestWhenAsked does.
    QNetworkRequest request(QUrl(qEnvironmentVariable("PDV_BACKEND_URL") + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json; charset=utf-8");
    // Before sign-in the unit header goes out as 0 and the token as empty text.
    request.setRawHeader("X-Company-Id",
                         QByteArray::number(SignedInState::companyId().value_or(0)));
    request.setRawHeader("Authorization", SignedInState::authToken().value_or(QString()).toUtf8());
    // The manager is declared before the reply, so the reply held by unique_ptr is deleted first
    // when the function returns.
    QNetworkAccessManager network;
    // sendCustomRequest takes any verb, so GET, PUT and POST all go out with the given body.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // Five seconds with no finished signal aborts the run rather than read a reply that has not
    // come.
    if (!finished.wait(5000))
        qFatal("The demo backend did not answer");
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), document.object(),
            document};
}

// Returns -1 both when the product is not listed and when it has no available quantity.
double stockOf(qint64 productId)
{
    for (const Product &product : resultOf(ApiService::getProducts())) {
        if (product.id == productId)
            return product.available.value_or(-1);
    }
    return -1;
}

// The first record of checkCashier has id -1 when no register is open. A register is then opened
// with 100,00 and looked up again to get its id.
qint64 openRegister()
{
    const QList<CheckCashier> check = resultOf(ApiService::checkCashier());
    if (check.constFirst().id != -1)
        return *check.constFirst().id;
    resultOf(ApiService::postNewCashier(100.0));
    return *resultOf(ApiService::checkCashier()).constFirst().id;
}

// Two shampoos and a haircut paid in cash: 170,00 handed over, 10,20 given back.
qint64 postCashSale(std::optional<qint64> customerId)
{
    const qint64 cashier = openRegister();
    // Shampoo 34,90 × 2 = 69,80, plus the haircut's 90,00, gives 159,80, the subtotal and total
    // passed below.
    QList<ApiService::SaleItemRequest> items{{u"Product"_s, shampooId, 34.9, 2, 0, 69.8},
                                             {u"Service"_s, haircutId, 90, 1, 0, 90}};
    // Cash method, with a single space as the instalments text.
    QList<ApiService::SalePaymentRequest> payments{{cashMethodId, 170.0, 10.2, u" "_s}};
    resultOf(ApiService::postSales(customerId, 159.8, 159.8, 0, cashier, professionalId, items,
                                   payments));
    // The client keeps the id of the sale it just posted in SignedInState, so it is read here,
    // before any other sale is posted.
    return *SignedInState::idXML();
}

std::optional<Sale> saleOfToday(qint64 saleId)
{
    // An empty filter asks for the sales of every professional for today.
    for (const Sale &sale : resultOf(ApiService::getSales(QDateTime::currentDateTime(), {}))) {
        if (sale.id == saleId)
            return sale;
    }
    return std::nullopt;
}

// The machine's time zone for the life of the object.
class MachineZone
{
public:
    explicit MachineZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The new zone takes effect at once, before any local time is computed.
        resetZone();
    }
    ~MachineZone()
    {
        // Restores the variable exactly as it was: the old text, or no variable at all.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        resetZone();
    }

private:
    // tzset makes the C library read TZ again; without it, local-time conversions keep the zone
    // the process started with.
    static void resetZone()
    {
#ifdef Q_OS_WIN
        _tzset();
#else
        tzset();
#endif
    }

    bool m_had;
    QByteArray m_old;
};

// Accepts only UTC text with exactly three millisecond digits and a trailing Z, such as
// 2027-05-03T13:00:00.000Z.
bool isBackendTimestamp(const QJsonValue &value)
{
    static const QRegularExpression form(
        u"^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}Z$"_s);
    return value.isString() && form.match(value.toString()).hasMatch();
}

// nullopt when the id is absent, so callers can QVERIFY before they dereference.
std::optional<AppoitmentModel> appointmentOf(const QList<AppoitmentModel> &list, qint64 id)
{
    for (const AppoitmentModel &appointment : list) {
        if (appointment.id == id)
            return appointment;
    }
    return std::nullopt;
}

std::optional<Mymaterial> materialNamed(const QString &name)
{
    for (const Mymaterial &material : resultOf(ApiService::getMymaterials())) {
        if (material.name == name)
            return material;
    }
    return std::nullopt;
}

// A product without an id is listed as -1.
QList<qint64> productIds()
{
    QList<qint64> ids;
    for (const Product &product : resultOf(ApiService::getProducts()))
        ids.append(product.id.value_or(-1));
    return ids;
}

// A seeded state file with one more product, whose id is the one after the last seeded
// material's: the id a count of materials alone would hand to the next material.
constexpr qint64 highProductId = 9008;

// Seeds a state as the backend would, copies the shampoo's record under highProductId with another
// name, puts the copy in and saves the state to stateFile.
void writeStateWithAHighProductId(const QString &stateFile)
{
    devbackend::DevBackendState state;
    devbackend::seed(state, QDateTime::currentDateTime());
    // The record is copied into product; the changes below touch the copy only, until put stores
    // it.
    QJsonObject product = *state.find(u"products"_s, shampooId);
    product.insert("id"_L1, highProductId);
    product.insert("name"_L1, u"Shampoo Reserva 1 L"_s);
    state.put(u"products"_s, product);
    // A failed save fails the calling test before any backend reads the file.
    QVERIFY(state.save(stateFile));
}

// The highest id in the list, taken as the latest booking; 0 when the list is empty.
qint64 lastIdIn(const QJsonArray &appointments)
{
    qint64 last = 0;
    for (const QJsonValue &appointment : appointments)
        last = std::max(last, appointment.toObject().value("id"_L1).toInteger());
    return last;
}

// Returns empty text when the id is not in the list, which makes the caller's comparison fail.
QString startIn(const QJsonArray &appointments, qint64 id)
{
    for (const QJsonValue &appointment : appointments) {
        if (appointment.toObject().value("id"_L1).toInteger() == id)
            return appointment.toObject().value("started_at"_L1).toString();
    }
    return {};
}

std::optional<SalePerProfessional> reportRowOf(const QList<SalePerProfessional> &rows,
                                               const QString &name)
{
    for (const SalePerProfessional &row : rows) {
        if (row.professionalName == name)
            return row;
    }
    return std::nullopt;
}

// Looks the id up in the staff stored at sign-in; empty text when that list is missing or lacks
// the id.
QString professionalNamed(qint64 id)
{
    const QList<Professional> staff =
        SignedInState::professionals().value_or(QList<Professional>());
    for (const Professional &professional : staff) {
        if (professional.id == id)
            return professional.name.value_or(QString());
    }
    return {};
}

// A haircut paid by credit card, in two instalments, with the card's transaction number.
qint64 postCardSale()
{
    const qint64 cashier = openRegister();
    QList<ApiService::SaleItemRequest> items{{u"Service"_s, haircutId, 90, 1, 0, 90}};
    // Card method, 90,00 paid, no change.
    QList<ApiService::SalePaymentRequest> payments{{cardMethodId, 90.0, 0, u"2"_s, u"004512"_s}};
    resultOf(
        ApiService::postSales(std::nullopt, 90, 90, 0, cashier, professionalId, items, payments));
    // Read at once, as in postCashSale, before another sale replaces it.
    return *SignedInState::idXML();
}

} // namespace

class DevBackendTest : public QObject
{
    Q_OBJECT

private slots:
    void signsInAndKeepsTheUnitAndCatalogue();
    void refusesAForgedToken();
    void refusesAUnitThatIsNotTheUsers();
    void findsTheRegisterItOpened();
    void listsAPostedSaleWithTextAmountsAndTakesItsStock();
    void listsTheSalesOfTheDayOldestFirst();
    void cancellationPutsTheStockBackOnce();
    void findsACreatedCustomerBySearch();
    void keepsTheSaleAcrossARestartWithTheStateFile();
    void leavesAnUnreadableStateFileAlone();
    void keepsTheEmissionInstantOfAReportedCfe();
    void issuesAReadableNfceOutsideSaoPaulo();
    void acceptsTheClientsUnusualBodies();
    void refusesAMalformedRequestUnderItsErrorKey_data();
    void refusesAMalformedRequestUnderItsErrorKey();
    void leavesNothingOfARefusedSale();
    void keepsABookingTimeAsTheInstantItNames_data();
    void keepsABookingTimeAsTheInstantItNames();
    void recordsEachAppointmentChangeInTheHistoryAsHtml();
    void drawsProductAndMaterialIdsFromOneSpace();
    void adjustsTheStockOfTheOneItemItsIdNames();
    void listsTheEntriesOfTheDayTheDateTextNames();
    void reportsTheSalesOfTheRangeByProfessionalAndMethod();
    void printsEachAnsweredRequestWhenAsked_data();
    void printsEachAnsweredRequestWhenAsked();
};

void DevBackendTest::signsInAndKeepsTheUnitAndCatalogue()
{
    Environment environment;
    signIn();
    QVERIFY(!SignedInState::authToken().value_or(QString()).isEmpty());
    QCOMPARE(SignedInState::companyId(), 1);
    // Sign-in also stores the unit's record, its sibling units and the catalogue, which later
    // calls read from SignedInState.
    const Company unit = *SignedInState::company();
    QCOMPARE(unit.state, u"SP"_s);
    QCOMPARE(unit.satModel, u"FAKESAT"_s);
    QCOMPARE(unit.satActivationCode, u"12345678"_s);
    QCOMPARE(unit.envId, 2);
    QCOMPARE(unit.autoIssue, false);
    QCOMPARE(SignedInState::companies()->size(), 2);
    QCOMPARE(SignedInState::pickupID(), 1);
    QCOMPARE(SignedInState::complementID(), 2);
    // Lower bounds only, so the checks hold however large the catalogue is.
    QVERIFY(SignedInState::products()->size() >= 30);
    QVERIFY(SignedInState::services()->size() >= 10);
    const QList<Professional> staff = *SignedInState::professionals();
    QVERIFY(std::count_if(staff.cbegin(), staff.cend(), [](const Professional &p) {
                return p.profile == u"PROFESSIONAL"_s;
            }) >= 3);

    // A wrong password must come back as an ApiError of kind Value.
    const std::optional<ApiError> wrongPassword =
        failureOf(ApiService::signin(QString::fromLatin1(devbackend::demoEmail), u"errada"_s));
    QVERIFY(wrongPassword);
    QCOMPARE(wrongPassword->kind(), ApiError::Kind::Value);
}

void DevBackendTest::refusesAForgedToken()
{
    Environment environment;
    signIn();
    // Replaces the token the client sends. The client must report a Value error, and the same
    // request sent raw must get 401.
    SignedInState::setAuthToken(u"forjado"_s);
    const std::optional<ApiError> error = failureOf(ApiService::getProducts());
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::Value);
    QCOMPARE(rawCall("GET", u"/cms/v1/products/list"_s, {}).status, 401);
}

void DevBackendTest::refusesAUnitThatIsNotTheUsers()
{
    Environment environment;
    signIn();
    // Unit 99 is not among the user's units, so the change is refused.
    QVERIFY(failureOf(ApiService::postChangeCompany(99)));
    // With the header forced to 99 anyway, the backend must answer 403.
    SignedInState::setCompanyId(99);
    QCOMPARE(rawCall("GET", u"/cms/v1/products/list"_s, {}).status, 403);

    // Back to unit 1, so the next request goes out under a unit the user holds.
    SignedInState::setCompanyId(1);
    const QString before = *SignedInState::authToken();
    QVERIFY(resultOf(ApiService::postChangeCompany(2)));
    // A successful change of unit hands out a new token.
    QVERIFY(*SignedInState::authToken() != before);
}

void DevBackendTest::findsTheRegisterItOpened()
{
    Environment environment;
    signIn();
    QCOMPARE(resultOf(ApiService::checkCashier()).constFirst().id, -1);
    QVERIFY(resultOf(ApiService::postNewCashier(150.5)));
    const CheckCashier check = resultOf(ApiService::checkCashier()).constFirst();
    QVERIFY(check.id > 0);
    // 150.5 comes back as the text 150.50, with two decimals.
    QCOMPARE(check.startAmount, u"150.50"_s);
    QVERIFY(check.createdAt);
    // A second register cannot be opened while one is open.
    QVERIFY(failureOf(ApiService::postNewCashier(10)));

    const PositionCashier position =
        resultOf(ApiService::getCashierPosition(*check.id)).constFirst();
    // With no sales yet, the closing position equals the opening amount.
    QCOMPARE(position.closing, u"150.50"_s);
    QVERIFY(resultOf(ApiService::postCloseCashier(0, 150.5)));
    QCOMPARE(resultOf(ApiService::checkCashier()).constFirst().id, -1);
    // Reopening brings back the same register, not a new one.
    QVERIFY(resultOf(ApiService::postReopenCashier()));
    QCOMPARE(resultOf(ApiService::checkCashier()).constFirst().id, check.id);
}

void DevBackendTest::listsAPostedSaleWithTextAmountsAndTakesItsStock()
{
    Environment environment;
    signIn();
    // The stock is read before the sale, so the check below does not depend on the seed's number.
    const double stock = stockOf(shampooId);
    const qint64 saleId = postCashSale(std::nullopt);

    const std::optional<Sale> sale = saleOfToday(saleId);
    QVERIFY(sale);
    QCOMPARE(sale->status, u"DONE"_s);
    QCOMPARE(sale->total, 159.8);
    QCOMPARE(sale->saleItems.size(), 2);
    QCOMPARE(sale->saleItems.constFirst().qty, 2.0);
    QCOMPARE(sale->salePayments.constFirst().sefazID, u"01"_s);
    QCOMPARE(sale->createdAt->date(), QDate::currentDate());
    // The two shampoos sold take 2 off the listed stock.
    QCOMPARE(stockOf(shampooId), stock - 2);

    const QList<Sale> ofOtherSalesman =
        resultOf(ApiService::getSales(QDateTime::currentDateTime(), professionalId + 1));
    QVERIFY(std::none_of(ofOtherSalesman.cbegin(), ofOtherSalesman.cend(),
                         [saleId](const Sale &s) { return s.id == saleId; }));
    const QList<Sale> ofRegister = resultOf(ApiService::getSaleByCashier(*sale->cashierId));
    QVERIFY(std::any_of(ofRegister.cbegin(), ofRegister.cend(),
                        [saleId](const Sale &s) { return s.id == saleId; }));

    // 170,00 handed over for 159,80: the drawer keeps the total, not what was handed over.
    const PositionCashier position =
        resultOf(ApiService::getCashierPosition(*sale->cashierId)).constFirst();
    QCOMPARE(position.total, u"159.80"_s);
    // 100,00 opened by openRegister + 159,80 of the sale = 259,80.
    QCOMPARE(position.closing, u"259.80"_s);

    // The card's transaction number comes back with its payment; cash has none.
    QCOMPARE(sale->salePayments.constFirst().nsu, QString());
    // postCardSale finds the register already open and posts into it.
    const std::optional<Sale> byCard = saleOfToday(postCardSale());
    QVERIFY(byCard);
    QCOMPARE(byCard->salePayments.constFirst().nsu, u"004512"_s);
}

void DevBackendTest::listsTheSalesOfTheDayOldestFirst()
{
    // Brasília: a sale of the evening is of the next day in UTC.
    const MachineZone brasilia("America/Sao_Paulo");
    // The zone is set before the backend starts and, since it is declared first, restored only
    // after the backend is gone.
    Environment environment;
    signIn();
    const qint64 cashier = openRegister();
    const qint64 unit = *SignedInState::companyId();
    const QDate today = QDate::currentDate();
    const auto saleAt = [&](const QDate &day, int hour, int minute, int second) {
        // Each sale is recorded straight into the backend's state at a chosen local time, not
        // through the API, and its id is returned.
        return testing::recordHaircutAt(environment.backend->state(), unit, cashier, professionalId,
                                        QDateTime(day, QTime(hour, minute, second)));
    };
    // Booked out of the order they were made in, so that neither the ids nor the order of
    // booking tell the answer.
    const qint64 afternoon = saleAt(today, 13, 30, 0);
    const qint64 sameMinuteLater = saleAt(today, 9, 14, 50);
    const qint64 afterMidnight = saleAt(today, 0, 5, 0);
    // At UTC-3, 21:30 is 00:30 UTC of the next day, yet it must be listed as today. Yesterday's
    // 23:58 is 02:58 UTC of today, yet it must not be.
    const qint64 evening = saleAt(today, 21, 30, 0);
    // Forty seconds apart within 9:14, so the order must go by the seconds too.
    const qint64 sameMinuteEarlier = saleAt(today, 9, 14, 10);
    const qint64 yesterday = saleAt(today.addDays(-1), 23, 58, 0);

    QList<qint64> listed;
    for (const Sale &sale : resultOf(ApiService::getSales(QDateTime::currentDateTime(), {})))
        listed.append(sale.id.value_or(-1));
    QCOMPARE(listed, (QList<qint64>{afterMidnight, sameMinuteEarlier, sameMinuteLater, afternoon,
                                    evening}));
    QVERIFY(!listed.contains(yesterday));

    // The register's sales come in the same order, yesterday's first.
    QList<qint64> ofTheRegister;
    for (const Sale &sale : resultOf(ApiService::getSaleByCashier(cashier)))
        ofTheRegister.append(sale.id.value_or(-1));
    QCOMPARE(ofTheRegister, (QList<qint64>{yesterday, afterMidnight, sameMinuteEarlier,
                                           sameMinuteLater, afternoon, evening}));
}

void DevBackendTest::cancellationPutsTheStockBackOnce()
{
    Environment environment;
    signIn();
    const double stock = stockOf(shampooId);
    const qint64 saleId = postCashSale(std::nullopt);
    // cancelSale takes the whole Sale record, so the record is fetched first.
    const Sale sale = resultOf(ApiService::getSale(saleId));
    // The reason holds an ampersand, and it must be stored exactly as written.
    QVERIFY(resultOf(ApiService::cancelSale(sale, u"Cliente desistiu & voltou"_s)));

    const Sale canceled = resultOf(ApiService::getSale(saleId));
    QCOMPARE(canceled.status, u"CANCELED"_s);
    QCOMPARE(canceled.reasonForCancel, u"Cliente desistiu & voltou"_s);
    // The canceller recorded is the operator signed in.
    QCOMPARE(canceled.canceledById, SignedInState::operatorId());
    QVERIFY(canceled.outAt);
    QCOMPARE(stockOf(shampooId), stock);

    // A second cancellation of the same sale fails with a False-kind error and must not return the
    // stock again.
    const std::optional<ApiError> again = failureOf(ApiService::cancelSale(sale, u"de novo"_s));
    QVERIFY(again);
    QCOMPARE(again->kind(), ApiError::Kind::False);
    QCOMPARE(stockOf(shampooId), stock);
}

void DevBackendTest::findsACreatedCustomerBySearch()
{
    Environment environment;
    signIn();
    QVERIFY(resultOf(ApiService::postCustumers(u"Joana D'Arc Albuquerque"_s, u"52998224725"_s,
                                               u"(11) 91111-2222"_s, u"joana@email.com.br"_s,
                                               3550308, 35, u"Rua Tutóia"_s, u"04007005"_s,
                                               u"Paraíso"_s, 88, u"Casa 2"_s)));
    // Lower-case text must find the capitalised name, so the search ignores case.
    const QList<Customer> found = resultOf(ApiService::getCustomers(u"joana d'arc"_s));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.constFirst().shortName, u"Joana D'Arc Albuquerque"_s);
    // The house number goes in as 88 and comes back as the text 88.
    QCOMPARE(found.constFirst().addressNumber, u"88"_s);
    QCOMPARE(found.constFirst().city, 3550308);
    QCOMPARE(found.constFirst().phones, u"(11) 91111-2222"_s);

    const qint64 id = *found.constFirst().id;
    // A sale for this customer, so the customer's details carry a last sale.
    postCashSale(id);
    const QJsonObject details = resultOf(ApiService::getCustomerById(id));
    QCOMPARE(details.value("city"_L1).toObject().value("name"_L1).toString(), u"São Paulo"_s);
    QCOMPARE(details.value("state"_L1).toObject().value("full_name"_L1).toString(), u"São Paulo"_s);
    // The first element of sales is taken as the sale just posted; its total comes as text with
    // two decimals.
    const QJsonObject lastSale = details.value("sales"_L1).toArray().first().toObject();
    QCOMPARE(lastSale.value("total"_L1).toString(), u"159.80"_s);
    QVERIFY(lastSale.value("salesman"_L1).toObject().contains("name"_L1));
}

void DevBackendTest::keepsTheSaleAcrossARestartWithTheStateFile()
{
    // folder is declared first, so the directory and its file outlive the environment.
    QTemporaryDir folder;
    const QString stateFile = folder.filePath(u"demo.json"_s);
    Environment environment(stateFile);
    signIn();
    const double stock = stockOf(shampooId);
    const qint64 saleId = postCashSale(std::nullopt);

    // A new backend on another port reads the same file, and PDV_BACKEND_URL follows it.
    environment.start(stateFile);
    // The token survives too, as it would with a real backend.
    QCOMPARE(resultOf(ApiService::getSale(saleId)).total, 159.8);
    QCOMPARE(stockOf(shampooId), stock - 2);
    // The register opened by postCashSale is still open after the restart.
    QVERIFY(resultOf(ApiService::checkCashier()).constFirst().id > 0);
}

void DevBackendTest::leavesAnUnreadableStateFileAlone()
{
    QTemporaryDir folder;
    const QString stateFile = folder.filePath(u"demo.json"_s);
    QFile file(stateFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // JSON cut off in the middle of an array, which cannot be parsed.
    file.write("{\"users\": [");
    file.close();

    // A bare backend, not an Environment, since this one must not listen at all.
    devbackend::DevBackend backend(stateFile);
    QVERIFY(backend.stateFileUnreadable());
    QVERIFY(!backend.listen());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file keeps its bytes: the backend must not write over what it could not read.
    QCOMPARE(file.readAll(), QByteArray("{\"users\": ["));
}

void DevBackendTest::keepsTheEmissionInstantOfAReportedCfe()
{
    Environment environment;
    signIn();
    Sale sale = resultOf(ApiService::getSale(postCashSale(std::nullopt)));
    // Fields of an issued CF-e, set by hand before the sale is reported.
    sale.accessKey = u"35261211222333000181590000000010000012345671"_s;
    sale.authorizationXml = u"<CFe/>"_s;
    sale.invoiceNumber = u"000123"_s;
    sale.invoiceSerie = u"1"_s;
    // 125 ms in the emission time, which must survive the round trip.
    sale.emissionAt = QDateTime(QDate(2026, 12, 10), QTime(14, 7, 9, 125));
    const QJsonObject answer = resultOf(ApiService::postIssueCfe(sale));
    QCOMPARE(answer.value("result"_L1).toString(), u"success"_s);

    const Sale issued = resultOf(ApiService::getSale(*sale.id));
    QCOMPARE(issued.accessKey, sale.accessKey);
    QCOMPARE(issued.authorizationXml, u"<CFe/>"_s);
    // Compared as milliseconds since the epoch, so a change of zone or format does not matter, but
    // a lost millisecond does.
    QCOMPARE(issued.emissionAt->toMSecsSinceEpoch(), sale.emissionAt->toMSecsSinceEpoch());
}

void DevBackendTest::issuesAReadableNfceOutsideSaoPaulo()
{
    Environment environment;
    signIn();
    // Switches the backend's unit first; the next line makes the client's header name unit 2 as
    // well.
    QVERIFY(resultOf(ApiService::postChangeCompany(2)));
    SignedInState::setCompanyId(2);
    const qint64 saleId = postCashSale(std::nullopt);

    const QJsonObject answer = resultOf(ApiService::sendDanfe(saleId));
    const QString key = answer.value("access_key"_L1).toString();
    // The access key has 44 characters and must appear in the XML as the NFe Id.
    QCOMPARE(key.size(), 44);
    QVERIFY(key.startsWith(u"31"_s));
    const QString xml = answer.value("authorization_xml"_L1).toString();
    QVERIFY(xml.startsWith(u"<nfeProc"_s));
    QVERIFY(xml.contains(u"Id=\"NFe"_s + key + u'"'));
    // 10.20 is the change in postCashSale and 159.80 its total.
    QVERIFY(xml.contains(u"<vTroco>10.20</vTroco>"_s));
    QVERIFY(xml.contains(u"<vNF>159.80</vNF>"_s));
    QVERIFY(xml.contains(u"<qrCode>"_s));
    QVERIFY(answer.value("invoice_number"_L1).isString());
    QVERIFY(answer.value("emission_at"_L1).isString());
    QCOMPARE(resultOf(ApiService::getSale(saleId)).accessKey, key);
    // A second NFC-e for the same sale is refused.
    QVERIFY(failureOf(ApiService::sendDanfe(saleId)));
}

void DevBackendTest::acceptsTheClientsUnusualBodies()
{
    Environment environment;
    signIn();
    const qint64 cashier = openRegister();
    // A counter sale: customer null, a blank for instalments.
    QVERIFY(postCashSale(std::nullopt) > 0);
    // A sale of courtesies: nothing to pay, no payment.
    QVERIFY(resultOf(ApiService::postSales(std::nullopt, 0, 0, 0, cashier, professionalId,
                                           {{u"Service"_s, haircutId, 0, 1, 0, 0}}, {})));
    // An expense without a category.
    QVERIFY(resultOf(ApiService::postEntries(0, QString(), 12.5)));
    // A withdrawal with an empty description.
    QVERIFY(resultOf(ApiService::postEntries(*SignedInState::pickupID(), QString(), 50)));
    // A CF-e report without an emission time goes out as the text "null".
    Sale sale = resultOf(ApiService::getSale(*SignedInState::idXML()));
    QVERIFY(resultOf(ApiService::postIssueCfe(sale)).contains("result"_L1));
    // A stock exit, "operator" as the text "false".
    QVERIFY(resultOf(ApiService::postAdjusts(shampooId, u"Avaria"_s, u"false"_s, 1)));
    // A customer with no city, no state and no house number.
    QVERIFY(
        resultOf(ApiService::postCustumers(u"Sem Endereço"_s, QString(), QString(), QString(), 0, 0,
                                           QString(), QString(), QString(), 0, QString())));
    // An appointment without customer.
    const QDateTime start(QDate::currentDate().addDays(1), QTime(10, 0));
    QVERIFY(resultOf(ApiService::postAppointment(professionalId, QString(), std::nullopt, haircutId,
                                                 start, start.addSecs(1800))));

    // The sale's line among the register's entries is flagged as a sale and cannot be deleted.
    const QList<EntriesCashier> lines = resultOf(ApiService::getEntries(cashier));
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(), [](const EntriesCashier &line) {
        return line.isSale == true && line.canDelete == false;
    }));
    // Each list and report must parse and hold at least one record after the posts above.
    QVERIFY(!resultOf(ApiService::getEntriesIndex(QDateTime::currentDateTime())).isEmpty());
    QVERIFY(!resultOf(ApiService::getSalesPerProfessional(QDateTime::currentDateTime(),
                                                          QDateTime::currentDateTime()))
                 .isEmpty());
    QVERIFY(!resultOf(ApiService::getAppointments()).isEmpty());
    QVERIFY(!resultOf(ApiService::getCashiers()).isEmpty());
    QVERIFY(!resultOf(ApiService::getMymaterials()).isEmpty());
    QVERIFY(!resultOf(ApiService::getCity(35)).isEmpty());
    QVERIFY(resultOf(ApiService::getCredit()).size() >= 8);
}

void DevBackendTest::refusesAMalformedRequestUnderItsErrorKey_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("errorKey");

    // Adds one row. The error field differs by endpoint, so each row names the key that must hold
    // the error text.
    const auto row = [](const char *name, const char *method, const char *path, const char *body,
                        int status, const char *key) {
        QTest::newRow(name) << QByteArray(method) << QString::fromUtf8(path) << QByteArray(body)
                            << status << QString::fromUtf8(key);
    };
    row("sign-in, not JSON", "POST", "/auth/v1/authentications/signin", "{\"email\":", 400,
        "messages");
    row("sign-in, no password", "POST", "/auth/v1/authentications/signin",
        R"({"email": "demo@belaflor.com.br"})", 400, "messages");
    row("recovery, e-mail a number", "POST", "/auth/v1/authentications/forgot_password",
        R"({"email": 5})", 400, "error");
    row("recovery, unknown e-mail", "POST", "/auth/v1/authentications/forgot_password",
        R"({"email": "ninguem@belaflor.com.br"})", 404, "error");
    row("password change, no new one", "POST", "/cms/v1/users/change_password",
        R"({"password": "demo1234"})", 400, "message");
    row("password change, wrong current", "POST", "/cms/v1/users/change_password",
        R"({"password": "x", "new_password": "segredo1"})", 422, "message");
    row("unit change, id as text", "POST", "/cms/v1/users/change_company", R"({"company_id": "2"})",
        400, "messages");
    row("sale, a list for a body", "POST", "/cms/v1/pos", "[]", 400, "messages");
    row("sale, items not a list", "POST", "/cms/v1/pos",
        R"({"customer_id": null, "total": 1, "payment_condition": 1, "subtotal": 1,
            "discount": 0, "cashier_id": 1, "salesman_id": 2, "sale_items": {},
            "sale_payments": []})",
        400, "messages");
    row("fiscal report, no sale id", "PUT", "/cms/v1/pos/cfe_issue", R"({"access_key": null})", 400,
        "messages");
    // Signed in to unit 1, an SP unit, where an NFC-e is refused with 422.
    row("NFC-e in an SP unit", "POST", "/sales/1/send_danfe", "", 422, "message");
    row("NFC-e of an unknown sale", "POST", "/sales/999999/send_danfe", "", 404, "message");
    row("register, amount as text", "POST", "/cms/v1/cashiers", R"({"start_amount": "100"})", 400,
        "messages");
    row("entry, category 1.5", "POST", "/cms/v1/entries",
        R"({"category_id": 1.5, "description": "", "amount": 5})", 400, "messages");
    row("customer, house number as text", "POST", "/cms/v1/contacts",
        R"({"short_name": "A", "full_name": "A", "federal_tax_id": "", "phones": [],
            "emails": [], "city_id": 0, "state_id": 0, "country_id": 1, "address": "",
            "zip": "", "neighborhood": "", "address_number": "12", "complement": ""})",
        400, "messages");
    row("appointment, no appointment key", "POST", "/appointments", R"({"note": "x"})", 400,
        "messages");
    // operator must be the text "true" or "false", not a JSON boolean.
    row("adjustment, operator not a flag text", "POST", "/cms/v1/adjusts/101",
        R"({"id": 101, "reason": "", "operator": true, "quantity": 1, "status": "DONE"})", 400,
        "messages");
    row("material, quantity as text", "POST", "/materials",
        R"({"material": {"name": "Touca", "initial_quantity": "3", "minimum_quantity": 1}})", 400,
        "messages");
}

void DevBackendTest::refusesAMalformedRequestUnderItsErrorKey()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, errorKey);
    // Each row signs in afresh, so only the malformed request can cause the refusal.
    Environment environment;
    signIn();
    const RawAnswer answer = rawCall(method, path, body);
    QCOMPARE(answer.status, status);
    // On failure, QVERIFY2 prints the key that was expected.
    QVERIFY2(answer.json.value(errorKey).isString(), qPrintable(errorKey));
}

void DevBackendTest::leavesNothingOfARefusedSale()
{
    Environment environment;
    signIn();
    const qint64 cashier = openRegister();
    const double stock = stockOf(shampooId);
    // The first line would take stock; the second names a product that does not exist.
    QList<ApiService::SaleItemRequest> items{{u"Product"_s, shampooId, 34.9, 1, 0, 34.9},
                                             {u"Product"_s, 99999, 1, 1, 0, 1}};
    // 35,90 = 34,90 + 1,00, the two lines' totals.
    QList<ApiService::SalePaymentRequest> payments{{cashMethodId, 35.9, 0, u" "_s}};
    QVERIFY(failureOf(ApiService::postSales(std::nullopt, 35.9, 35.9, 0, cashier, professionalId,
                                            items, payments)));
    // The valid first line must not have taken stock, because the sale is refused as a whole.
    QCOMPARE(stockOf(shampooId), stock);
    // The register is fresh, so it must hold no sale at all.
    QCOMPARE(resultOf(ApiService::getSaleByCashier(cashier)).size(), 0);
}

void DevBackendTest::keepsABookingTimeAsTheInstantItNames_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("kept");
    // 28 March 2027: Berlin's clocks jump from 02:00 to 03:00.
    QTest::newRow("no offset: the business's clock, UTC-3")
        << u"2027-03-28T10:00:00.000"_s << u"2027-03-28T13:00:00.000Z"_s;
    // 02:30 does not exist in Berlin that night, but it is read as UTC-3, so 05:30Z.
    QTest::newRow("no offset, in the machine's daylight-saving gap")
        << u"2027-03-28T02:30:00.000"_s << u"2027-03-28T05:30:00.000Z"_s;
    // 22:30 + 3 h = 01:30Z on 29 March.
    QTest::newRow("no offset, late evening: the next day in UTC")
        << u"2027-03-28T22:30:00.000"_s << u"2027-03-29T01:30:00.000Z"_s;
    QTest::newRow("no offset, no milliseconds")
        << u"2027-03-28T10:00:00"_s << u"2027-03-28T13:00:00.000Z"_s;
    QTest::newRow("Z: that instant")
        << u"2027-03-28T13:00:00.000Z"_s << u"2027-03-28T13:00:00.000Z"_s;
    // 10:00 at +02:00 is 08:00Z.
    QTest::newRow("an offset: that instant")
        << u"2027-03-28T10:00:00.000+02:00"_s << u"2027-03-28T08:00:00.000Z"_s;
}

void DevBackendTest::keepsABookingTimeAsTheInstantItNames()
{
    QFETCH(QString, sent);
    QFETCH(QString, kept);
    // Berlin differs from the business's UTC-3, so offset-less times read in the machine's zone
    // would give other instants and fail these rows.
    const MachineZone berlin("Europe/Berlin");
    // Confirms the zone took hold: noon that day is summer time, two hours ahead of UTC.
    QCOMPARE(QDateTime(QDate(2027, 3, 28), QTime(12, 0)).offsetFromUtc(), 2 * 3600);
    Environment environment;
    signIn();
    // Built by hand, so that started_at and ended_at go out as exactly the sent text.
    const QByteArray body =
        QJsonDocument(
            QJsonObject{{"appointment"_L1, QJsonObject{{"professional_id"_L1, professionalId},
                                                       {"note"_L1, QString()},
                                                       {"customer_id"_L1, QJsonValue::Null},
                                                       {"status"_L1, u"SCHEDULED"_s},
                                                       {"service_id"_L1, haircutId},
                                                       {"started_at"_L1, sent},
                                                       {"ended_at"_L1, sent}}}})
            .toJson(QJsonDocument::Compact);
    // Create and update answer with the whole list, the booking in it.
    const RawAnswer created = rawCall("POST", u"/appointments"_s, body);
    QCOMPARE(created.status, 200);
    const QJsonArray answered = created.json.value("appointments"_L1).toArray();
    // The new booking has the highest id; the list must also hold other bookings.
    const qint64 id = lastIdIn(answered);
    QVERIFY(answered.size() > 1);
    QCOMPARE(startIn(answered, id), kept);

    const std::optional<AppoitmentModel> listed =
        appointmentOf(resultOf(ApiService::getAppointments()), id);
    QVERIFY(listed);
    QCOMPARE(listed->startedAt, kept);
    QCOMPARE(listed->endedAt, kept);

    // Sent back as the instant it was answered with, it stays where it is.
    const RawAnswer updated = rawCall("PUT", u"/appointments/%1"_s.arg(id),
                                      QByteArray(body).replace(sent.toUtf8(), kept.toUtf8()));
    QCOMPARE(updated.status, 200);
    QCOMPARE(startIn(updated.json.value("appointments"_L1).toArray(), id), kept);
    QCOMPARE(appointmentOf(resultOf(ApiService::getAppointments()), id)->startedAt, kept);
}

void DevBackendTest::recordsEachAppointmentChangeInTheHistoryAsHtml()
{
    Environment environment;
    signIn();
    // The form's times: wall-clock values without an offset, read as UTC-3.
    const QDate day(2027, 5, 3);
    // 10:00 and 11:00, read as UTC-3, are 13:00Z and 14:00Z.
    QVERIFY(resultOf(ApiService::postAppointment(professionalId, u"Franja curta"_s, 1, haircutId,
                                                 QDateTime(day, QTime(10, 0)),
                                                 QDateTime(day, QTime(11, 0)))));
    // A raw listing, to check the created_at texts as they are sent.
    const QJsonObject listed = rawCall("GET", u"/appointments"_s, {}).json;
    const QJsonArray raw = listed.value("appointments"_L1).toArray();
    for (const QJsonValue &appointment : raw)
        QVERIFY2(isBackendTimestamp(appointment.toObject().value("created_at"_L1)),
                 qPrintable(appointment.toObject().value("created_at"_L1).toString()));
    const qint64 id = lastIdIn(raw);
    const AppoitmentModel booked = *appointmentOf(resultOf(ApiService::getAppointments()), id);
    QCOMPARE(booked.startedAt, u"2027-05-03T13:00:00.000Z"_s);
    QCOMPARE(booked.endedAt, u"2027-05-03T14:00:00.000Z"_s);
    QCOMPARE(booked.status, u"SCHEDULED"_s);
    QVERIFY(booked.createdAt);

    // The status actions: the received instants go back as UTC texts; only the status changes.
    const QDateTime start = QDateTime::fromString(*booked.startedAt, Qt::ISODateWithMs);
    const QDateTime end = QDateTime::fromString(*booked.endedAt, Qt::ISODateWithMs);
    QVERIFY(resultOf(ApiService::updateAppointment(id, professionalId, u"Franja curta"_s, 1,
                                                   u"CONFIRMED"_s, haircutId, start, end)));
    // The form: a new time and a note that holds markup.
    QVERIFY(resultOf(ApiService::updateAppointment(
        id, professionalId, u"<img src=x> & cia"_s, 1, u"SCHEDULED"_s, haircutId,
        QDateTime(day, QTime(14, 30)), QDateTime(day, QTime(15, 30)))));

    const QList<AppoitmentModel> history = resultOf(ApiService::getHistoryAppointment(id));
    // Three records: the creation, the confirmation and the move.
    QCOMPARE(history.size(), 3);
    const QString confirmed = *history.at(1).changesToText;
    QVERIFY2(confirmed.contains(u"Situação"_s) && confirmed.contains(u"<b>Confirmado</b>"_s),
             qPrintable(confirmed));
    // The confirmation sent back the same start, so its record names only the status change.
    QVERIFY2(!confirmed.contains(u"Início"_s), qPrintable(confirmed));
    QCOMPARE(history.at(1).status, u"CONFIRMED"_s);
    QCOMPARE(history.at(1).userName, u"Helena Duarte Vasconcelos"_s);
    const QString moved = *history.at(2).changesToText;
    // The new time is shown on the business's clock, as day/month/year.
    QVERIFY2(moved.contains(u"<b>03/05/2027 14:30</b>"_s), qPrintable(moved));
    // The note's markup is escaped, so it shows as text inside the HTML.
    QVERIFY2(moved.contains(u"&lt;img src=x&gt; &amp; cia"_s), qPrintable(moved));
    QVERIFY(!moved.contains(u"<img"_s));
    QVERIFY(history.constFirst().changesToText->startsWith(u"<p>"_s));

    // A bare list, each record with its own creation time.
    const RawAnswer answer = rawCall("GET", u"/appointments/%1/history"_s.arg(id), {});
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.document.isArray());
    for (const QJsonValue &record : answer.document.array())
        QVERIFY(isBackendTimestamp(record.toObject().value("created_at"_L1)));
}

void DevBackendTest::drawsProductAndMaterialIdsFromOneSpace()
{
    // The shared counter: an id held or handed out in either collection never comes again.
    devbackend::DevBackendState state;
    state.setRecords(u"products"_s, QJsonArray{QJsonObject{{"id"_L1, 40}}});
    state.setRecords(u"materials"_s, QJsonArray{QJsonObject{{"id"_L1, 7}}});
    const QStringList both{u"products"_s, u"materials"_s};
    // Over both collections: max(40, 7) + 1 = 41.
    QCOMPARE(state.nextId(u"items"_s, both), qint64(41));
    // The counter remembers 41, so the next id is 42 though no record holds 41.
    QCOMPARE(state.nextId(u"items"_s, both), qint64(42));
    state.put(u"materials"_s, QJsonObject{{"id"_L1, 90}});
    // A material put with id 90 raises the floor: 90 + 1 = 91.
    QCOMPARE(state.nextId(u"items"_s, both), qint64(91));
    // A collection counted alone keeps its own numbers.
    QCOMPARE(state.nextId(u"materials"_s), qint64(91));
    // entries holds no record, so its first id is 1.
    QCOMPARE(state.nextId(u"entries"_s), qint64(1));

    // The seed, and materials created over a product whose id is above them all.
    QTemporaryDir folder;
    const QString stateFile = folder.filePath(u"demo.json"_s);
    writeStateWithAHighProductId(stateFile);
    Environment environment(stateFile);
    signIn();
    QVERIFY(resultOf(ApiService::postMaterials(u"Touca descartável"_s, 30, 10)));
    QVERIFY(resultOf(ApiService::postMaterials(u"Papel crepom"_s, 5, 1)));
    const QList<qint64> products = productIds();
    QVERIFY(products.contains(highProductId));
    QList<qint64> materials;
    for (const Mymaterial &material : resultOf(ApiService::getMymaterials())) {
        QVERIFY(material.id);
        QVERIFY2(!products.contains(*material.id), qPrintable(QString::number(*material.id)));
        QVERIFY(!materials.contains(*material.id));
        materials.append(*material.id);
    }
    // Nine: seven from the seed plus the two created here.
    QCOMPARE(materials.size(), 9);
    // The new material's id lies above the product's 9008, not at the count of materials plus one.
    QVERIFY(materialNamed(u"Touca descartável"_s)->id.value_or(0) > highProductId);
    // Materials stay out of the product list.
    for (const Product &product : resultOf(ApiService::getProducts())) {
        QVERIFY(product.name != u"Touca descartável"_s);
        QVERIFY(product.name != u"Papel crepom"_s);
    }
}

void DevBackendTest::adjustsTheStockOfTheOneItemItsIdNames()
{
    QTemporaryDir folder;
    const QString stateFile = folder.filePath(u"demo.json"_s);
    writeStateWithAHighProductId(stateFile);
    Environment environment(stateFile);
    signIn();
    // Created raw, to set an initial quantity of 3.
    const RawAnswer created = rawCall(
        "POST", u"/materials"_s,
        R"({"material": {"name": "Touca descartável", "initial_quantity": 3, "minimum_quantity": 1}})");
    QCOMPARE(created.status, 200);
    const qint64 materialId = *materialNamed(u"Touca descartável"_s)->id;
    const double productStock = stockOf(highProductId);

    // A material's exit, below zero.
    const RawAnswer exit = rawCall("POST", u"/cms/v1/adjusts/%1"_s.arg(materialId),
                                   QJsonDocument(QJsonObject{{"id"_L1, materialId},
                                                             {"reason"_L1, u"Uso"_s},
                                                             {"operator"_L1, u"false"_s},
                                                             {"quantity"_L1, 5},
                                                             {"status"_L1, u"DONE"_s}})
                                       .toJson(QJsonDocument::Compact));
    // An accepted adjustment answers 201.
    QCOMPARE(exit.status, 201);
    // 3 − 5 = −2: a material's stock may go below zero.
    QCOMPARE(materialNamed(u"Touca descartável"_s)->available.value_or(0), qint64(-2));
    QCOMPARE(stockOf(highProductId), productStock);

    // A product's entry and exit, the material untouched.
    QVERIFY(resultOf(ApiService::postAdjusts(highProductId, u"Compra"_s, u"true"_s, 4)));
    QCOMPARE(stockOf(highProductId), productStock + 4);
    QVERIFY(resultOf(ApiService::postAdjusts(highProductId, u"Avaria"_s, u"false"_s, 30)));
    // productStock + 4 − 30 = productStock − 26.
    QCOMPARE(stockOf(highProductId), productStock - 26);
    QCOMPARE(materialNamed(u"Touca descartável"_s)->available.value_or(0), qint64(-2));
    QVERIFY(resultOf(ApiService::postAdjusts(materialId, u"Compra"_s, u"true"_s, 10)));
    // −2 + 10 = 8.
    QCOMPARE(materialNamed(u"Touca descartável"_s)->available.value_or(0), qint64(8));
    // An id that names neither a product nor a material is refused.
    QVERIFY(failureOf(ApiService::postAdjusts(99999, u"Compra"_s, u"true"_s, 1)));

    // Both quantities of every material go out as JSON integers, after a restart too.
    environment.start(stateFile);
    const RawAnswer list = rawCall("GET", u"/materials"_s, QByteArray());
    QCOMPARE(list.status, 200);
    const QJsonArray materials = list.json.value("materials"_L1).toArray();
    QVERIFY(!materials.isEmpty());
    for (const QJsonValue &material : materials) {
        for (const QLatin1StringView key : {"available"_L1, "minimum_quantity"_L1}) {
            const QJsonValue quantity = material.toObject().value(key);
            // LongLong means the number was kept as an integer, not as a floating-point value.
            QVERIFY2(quantity.toVariant().typeId() == QMetaType::LongLong,
                     qPrintable(QJsonDocument(material.toObject()).toJson()));
        }
    }
}

void DevBackendTest::listsTheEntriesOfTheDayTheDateTextNames()
{
    Environment environment;
    signIn();
    const qint64 saleId = postCashSale(std::nullopt);
    // An expense with no category, of 12,50.
    resultOf(ApiService::postEntries(0, u"Café"_s, 12.5));

    // Any moment of today names today, midnight included; yesterday's list holds neither entry.
    for (const QDateTime &moment :
         {QDateTime::currentDateTime(), QDate::currentDate().startOfDay()}) {
        const QList<Entries> today = resultOf(ApiService::getEntriesIndex(moment));
        const auto sale = std::find_if(today.cbegin(), today.cend(), [saleId](const Entries &e) {
            return e.relatableId == saleId;
        });
        QVERIFY(sale != today.cend());
        QCOMPARE(sale->paymentMethodName, u"Dinheiro"_s);
        QCOMPARE(sale->operation, u"C"_s);
        // The register keeps the total; the change went back.
        QCOMPARE(sale->amount, 159.8);
        QCOMPARE(sale->createdBy.value("name"_L1).isString(), true);
        const auto expense = std::find_if(today.cbegin(), today.cend(), [](const Entries &e) {
            return e.description == u"Café"_s;
        });
        QVERIFY(expense != today.cend());
        // The expense carries method NDA and operation D, against the sale's C.
        QCOMPARE(expense->paymentMethodName, u"NDA"_s);
        QCOMPARE(expense->operation, u"D"_s);
        // Both entries fall in the register that postCashSale opened.
        QCOMPARE(expense->cashierId, sale->cashierId);
    }
    const QList<Entries> yesterday =
        resultOf(ApiService::getEntriesIndex(QDate::currentDate().addDays(-1).startOfDay()));
    QVERIFY(std::none_of(yesterday.cbegin(), yesterday.cend(),
                         [saleId](const Entries &e) { return e.relatableId == saleId; }));
}

void DevBackendTest::reportsTheSalesOfTheRangeByProfessionalAndMethod()
{
    Environment environment;
    signIn();
    const QString name = professionalNamed(professionalId);
    const QDateTime today = QDate::currentDate().startOfDay();
    const QDateTime lastWeek = today.addDays(-7);
    // The end of the range comes first, then the start, as getSalesPerProfessional takes them.
    const auto salesIn = [&name](const QDateTime &end, const QDateTime &start) {
        const std::optional<SalePerProfessional> row =
            reportRowOf(resultOf(ApiService::getSalesPerProfessional(end, start)), name);
        // 0 when the professional has no row in the report.
        return row ? row->salesCount.value_or(0) : 0;
    };
    // Seeded sales are of past days only.
    QCOMPARE(salesIn(today, today), 0);
    const qint64 seededLastWeek = salesIn(today, lastWeek);

    postCashSale(std::nullopt);
    postCardSale();
    const std::optional<SalePerProfessional> row =
        reportRowOf(resultOf(ApiService::getSalesPerProfessional(today, today)), name);
    QVERIFY(row);
    // The cash sale and the card sale, both by professionalId.
    QCOMPARE(row->salesCount, qint64(2));
    QCOMPARE(row->productsTotal, 69.8);
    // 90,00 + 90,00, the haircuts of the two sales.
    QCOMPARE(row->servicesTotal, 180.0);
    QCOMPARE(row->productsServicesTotal, 249.8);
    const QList<Payment> methods = resultOf(ApiService::getPayment());
    // The method list must start with cash, then card, for the indexes below.
    QCOMPARE(methods.at(0).id, cashMethodId);
    QCOMPARE(methods.at(1).id, cardMethodId);
    QCOMPARE(row->payments.size(), methods.size() + 1);
    // The total of every method first, then each method in the list's order, change left out.
    QCOMPARE(row->payments.at(0).toDouble(), 249.8);
    // 159,80, not the 170,00 handed over.
    QCOMPARE(row->payments.at(1).toDouble(), 159.8);
    QCOMPARE(row->payments.at(2).toDouble(), 90.0);
    for (qsizetype position = 3; position < row->payments.size(); ++position)
        QCOMPARE(row->payments.at(position).toDouble(), 0.0);

    // Whole days, the end included, whatever the time of day of the texts.
    QCOMPARE(salesIn(today, lastWeek), seededLastWeek + 2);
    // An end at the current time, not at midnight, still names today.
    QCOMPARE(salesIn(QDateTime::currentDateTime(), lastWeek), seededLastWeek + 2);
    // An end at yesterday leaves out both new sales.
    QCOMPARE(salesIn(today.addDays(-1), lastWeek), seededLastWeek);
}

void DevBackendTest::printsEachAnsweredRequestWhenAsked_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("printed");
    const QStringList port{u"--port"_s, u"0"_s};
    // The query is expected as sent, percent-escapes included.
    QTest::newRow("asked") << port + QStringList{u"--log-requests"_s}
                           << QStringList{u"POST /auth/v1/authentications/signin 400"_s,
                                          u"GET /cms/v1/nowhere?day=2026-12-16&q=a%20b 404"_s};
    QTest::newRow("not asked") << port << QStringList();
}

// Scripts that drive a client against the program wait on these lines for what it has done.
void DevBackendTest::printsEachAnsweredRequestWhenAsked()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, printed);
    testing::TestStore store;
    QProcess program;
    // The backend's own executable, its path given at build time, run as a separate process.
    program.start(QStringLiteral(PDV_DEV_BACKEND_PATH), arguments);
    QVERIFY(program.waitForStarted());
    // Waits for a whole line, up to ten seconds per read; on a timeout the message shows the
    // program's stderr.
    while (!program.canReadLine())
        QVERIFY2(program.waitForReadyRead(10000), program.readAllStandardError().constData());
    const QString first = QString::fromUtf8(program.readLine()).trimmed();
    QVERIFY2(first.startsWith(u"listening on http://127.0.0.1:"_s), qPrintable(first));
    // Takes the URL from the printed line, so rawCall reaches this process's port.
    qputenv("PDV_BACKEND_URL", first.sliced(first.indexOf(u"http"_s)).toUtf8());

    // A body of one brace is not JSON, so the answer is 400.
    QCOMPARE(rawCall("POST", u"/auth/v1/authentications/signin"_s, "{").status, 400);
    QCOMPARE(rawCall("GET", u"/cms/v1/nowhere?day=2026-12-16&q=a%20b"_s, QByteArray()).status, 404);
    // The program is stopped before its output is read, so every line it printed is there.
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    qunsetenv("PDV_BACKEND_URL");
    // The listening line was read already, so only request lines remain.
    const QString rest = QString::fromUtf8(program.readAllStandardOutput());
    // Without --log-requests nothing more must be printed.
    QCOMPARE(rest.split(u'\n', Qt::SkipEmptyParts), printed);
}

QTEST_MAIN(DevBackendTest)
#include "tst_dev_backend.moc"
