/*
 * Tests what the sales and entries controllers do when a backend answer is lost. init gives each
 * test function a fresh environment signed in to unit 12, a one-second limit on requests, and a
 * delay hook. The hook holds the answer of any request named in m_losing for sixty seconds, so
 * that request times out. Sales go through SalesController::create with a shared SaleAttempts that
 * carries the "unsure since" mark from one press to the next. When the mark is set, the next press
 * first looks for the sale in the day's list and posts again only if it is not there. cleanup
 * drops the environment and the held requests, so no test inherits another's.
 */
#include "app/controllers/cashier_controller.h"
#include "app/controllers/entries_controller.h"
#include "app/controllers/sales_controller.h"
#include "app/logic/posted_sale.h"
#include "services/storage/signed_in_state.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

const QString postPath = u"/cms/v1/pos"_s;
const QString listPath = u"/cms/v1/sales/list"_s;
const QString entriesPath = u"/cms/v1/entries"_s;
// Longer than any request may take here: an answer held this long is lost.
constexpr int lostMilliseconds = 60'000;

// A sale of R$ 2.888,80 as the payment dialog posts it: a weighed product and a service with a
// discount, paid in cash, for customer 905 by professional 27 at register 317.
struct Posting
{
    // The amounts agree: subtotal 2988.80 less discount 100.00 is total 2888.80, which is also
    // item subtotals 12.04 + 2876.76.
    std::optional<qint64> customerId = 905;
    Money total = Money::fromCentavos(288880);
    Money subtotal = Money::fromCentavos(298880);
    Money discount = Money::fromCentavos(10000);
    qint64 cashierId = 317;
    qint64 salesmanId = 27;
    QList<ApiService::SalePaymentRequest> payments{{1, 3000, 111.20, u" "_s}};
    // The product line is 0.345 × 34.90 = 12.0405, shown as 12.04; the service line is 2976.76
    // less 100 = 2876.76.
    QList<ApiService::SaleItemRequest> items{{u"Product"_s, 58, 34.90, 0.345, 0, 12.04},
                                             {u"Service"_s, 7, 2976.76, 1, 100, 2876.76}};
};

QCoro::Task<bool> postSale(SalesController &sales, std::shared_ptr<SaleAttempts> attempts,
                           const Posting &sale = Posting())
{
    // Forwards every field of the posting; attempts is the shared state that lets a later press
    // know an earlier answer was lost.
    return sales.create(sale.customerId, sale.total, sale.subtotal, sale.discount, sale.cashierId,
                        sale.salesmanId, sale.payments, sale.items, std::move(attempts));
}

// The backend's day, holding the sale the first post stored as sale 7002, made now.
QByteArray dayWithTheSale()
{
    // The fields match Posting: total, subtotal, discount, customer 905, salesman 27, cashier 317
    // and both items, so the lookup can recognise it as the lost sale.
    const QJsonObject sale{
        {u"id"_s, 7002},
        {u"status"_s, u"DONE"_s},
        {u"total"_s, u"2888.80"_s},
        {u"subtotal"_s, u"2988.80"_s},
        {u"discount"_s, u"100.00"_s},
        {u"created_at"_s,
         QDateTime::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz-03:00"_s)},
        {u"cashier_id"_s, 317},
        {u"customer"_s, QJsonObject{{u"id"_s, 905}, {u"short_name"_s, u"Mariana Azevedo"_s}}},
        {u"salesman"_s, QJsonObject{{u"id"_s, 27}, {u"name"_s, u"Juliana Prado"_s}}},
        {u"sale_items"_s, QJsonArray{QJsonObject{{u"item_type"_s, u"Product"_s},
                                                 {u"item_id"_s, 58},
                                                 {u"qty"_s, u"0.345"_s},
                                                 {u"price"_s, u"34.90"_s},
                                                 {u"discount"_s, u"0.00"_s},
                                                 {u"subtotal"_s, u"12.04"_s}},
                                     QJsonObject{{u"item_type"_s, u"Service"_s},
                                                 {u"item_id"_s, 7},
                                                 {u"qty"_s, u"1.0"_s},
                                                 {u"price"_s, u"2976.76"_s},
                                                 {u"discount"_s, u"100.00"_s},
                                                 {u"subtotal"_s, u"2876.76"_s}}}},
        {u"sale_payments"_s, QJsonArray{}},
    };
    return QJsonDocument(QJsonObject{{u"content"_s, QJsonObject{{u"sales"_s, QJsonArray{sale}}}}})
        .toJson(QJsonDocument::Compact);
}

// A day with no sales, so the lookup finds nothing and the sale is posted again.
const QByteArray emptyDay = R"({"content":{"sales":[]}})";

bool sawSuccessCard(const testing::UiTestEnvironment &env)
{
    // The success card is told apart from other dialogs only by its object name.
    return env.topDialog() && env.topDialog()->objectName() == u"successCard"_s;
}

} // namespace

class LostAnswersTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each test function; the environment is rebuilt so no backend route or
        // request log carries over.
        m_env = std::make_unique<testing::UiTestEnvironment>();
        testing::signInStore();
        Company unit;
        unit.id = 12;
        unit.state = u"MG"_s;
        SignedInState::setCompany(unit);
        // One second for every request: an answer held longer is lost on the way.
        testing::ApiTestEnvironment::limitRequestsTo(1);
        // Requests are keyed as "METHOD path"; any key in m_losing is delayed past the limit, and
        // all others are answered at once.
        m_env->backend.setDelay([this](const FakeBackend::Request &request) {
            return m_losing.contains(request.method + ' ' + request.path.toUtf8())
                       ? lostMilliseconds
                       : 0;
        });
    }
    void cleanup()
    {
        // The environment is reset before m_losing is cleared.
        m_env.reset();
        m_losing.clear();
    }

    // The backend stored the sale and its answer was lost, or came without the sale's id: the
    // next press finds it among the day's sales and goes on as after its answer, or posts when
    // it is not there.
    void aSaleWhoseAnswerWasLostIsLookedForBeforeItIsPostedAgain_data()
    {
        // The first post's answer: none (held past the time limit), or a 201 that cannot be
        // read.
        QTest::addColumn<QByteArray>("firstAnswer");
        // day is what the sales list returns on the second press; posts is how many POSTs the
        // backend should have seen in all.
        QTest::addColumn<QByteArray>("day");
        QTest::addColumn<int>("posts");
        const QByteArray none;
        // The id sits under content.sale rather than directly under content, so the answer cannot
        // be read for an id.
        const QByteArray withoutId = R"({"content":{"sale":{"id":7002}}})";
        QTest::newRow("no answer, stored") << none << dayWithTheSale() << 1;
        QTest::newRow("no answer, not stored") << none << emptyDay << 2;
        QTest::newRow("a 201 without the id, stored") << withoutId << dayWithTheSale() << 1;
        QTest::newRow("a 201 cut short, stored")
            << QByteArray(R"({"content":{"id":70)") << dayWithTheSale() << 1;
    }

    void aSaleWhoseAnswerWasLostIsLookedForBeforeItIsPostedAgain()
    {
        QFETCH(QByteArray, firstAnswer);
        QFETCH(QByteArray, day);
        QFETCH(int, posts);
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);
        const auto attempts = std::make_shared<SaleAttempts>();
        // An empty first answer means a lost one: the backend still stores the sale and answers
        // 201 with id 7002, but only after the request has timed out.
        if (firstAnswer.isEmpty()) {
            m_losing.insert("POST " + postPath.toUtf8());
            firstAnswer = R"({"content":{"id":7002}})";
        }
        m_env->backend.on("POST", postPath, FakeBackend::json(201, firstAnswer));
        m_env->backend.on("GET", listPath, FakeBackend::json(200, day));

        QCoro::Task<bool> first = postSale(*sales, attempts);
        QTRY_VERIFY_WITH_TIMEOUT(first.isReady(), 20'000);
        // The first press fails with the message for an unknown outcome, and the attempts are
        // marked unsure.
        QVERIFY(!QCoro::waitFor(std::move(first)));
        QCOMPARE(m_env->topDialogMessage(), SalesController::unknownPostMessage);
        QVERIFY(attempts->unsureSince());
        QCOMPARE(m_env->backend.requestsTo("POST", postPath).size(), 1);
        m_env->overlays().top()->dismiss();

        // From here on nothing is held; id 7003 tells a second post apart from the first.
        m_losing.clear();
        m_env->backend.on("POST", postPath, FakeBackend::json(201, R"({"content":{"id":7003}})"));
        QCoro::Task<bool> second = postSale(*sales, attempts);
        QTRY_VERIFY(m_env->snackBars().contains(SalesController::checkingPostMessage));
        QTRY_VERIFY_WITH_TIMEOUT(second.isReady(), 20'000);
        QVERIFY(QCoro::waitFor(std::move(second)));
        // Exactly one lookup of the day's list comes before any new post.
        QCOMPARE(m_env->backend.requestsTo("GET", listPath).size(), 1);
        QCOMPARE(m_env->backend.requestsTo("POST", postPath).size(), posts);
        QTRY_VERIFY(sawSuccessCard(*m_env));
        // The id kept is 7002 when the lookup found the stored sale, or 7003 from the new post.
        QCOMPARE(SignedInState::idXML(), std::optional<qint64>(posts == 1 ? 7002 : 7003));
        QVERIFY(!attempts->unsureSince());
    }

    // A post lost just before midnight is looked for among the sales of its day as well.
    void aSaleLostBeforeMidnightIsLookedForOnItsDayToo()
    {
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);
        const auto attempts = std::make_shared<SaleAttempts>();
        const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
        // Marks an answer lost a day ago, so the lookup must search yesterday as well as today.
        attempts->answerLost(yesterday);
        m_env->backend.on("GET", listPath, FakeBackend::json(200, dayWithTheSale()));
        QCoro::Task<bool> press = postSale(*sales, attempts);
        QTRY_VERIFY_WITH_TIMEOUT(press.isReady(), 20'000);
        QVERIFY(QCoro::waitFor(std::move(press)));
        QStringList days;
        for (const FakeBackend::Request &request : m_env->backend.requestsTo("GET", listPath))
            days.append(request.queryValue(u"start_date"_s).value_or(QString()).left(10));
        // Today is searched first, then the day the answer was lost.
        QCOMPARE(days, (QStringList{QDate::currentDate().toString(Qt::ISODate),
                                    yesterday.date().toString(Qt::ISODate)}));
        QVERIFY(m_env->backend.requestsTo("POST", postPath).isEmpty());
        QCOMPARE(SignedInState::idXML(), std::optional<qint64>(7002));
    }

    // What cannot be checked is not posted again; what the backend refused is no lost answer.
    void aCheckThatFailsPostsNothing()
    {
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);
        const auto attempts = std::make_shared<SaleAttempts>();
        // The mark is set but the list answers 500, so the press fails and the mark stays.
        attempts->answerLost(QDateTime::currentDateTime());
        m_env->backend.on("GET", listPath,
                          FakeBackend::json(500, R"({"messages":["Erro interno"]})"));
        QCoro::Task<bool> press = postSale(*sales, attempts);
        QTRY_VERIFY_WITH_TIMEOUT(press.isReady(), 20'000);
        QVERIFY(!QCoro::waitFor(std::move(press)));
        QCOMPARE(m_env->topDialogMessage(), SalesController::uncheckedPostMessage);
        QVERIFY(m_env->backend.requestsTo("POST", postPath).isEmpty());
        QVERIFY(attempts->unsureSince());
    }

    void aRefusedSaleIsNoLostAnswer()
    {
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);
        const auto attempts = std::make_shared<SaleAttempts>();
        // A 422 is a plain refusal: no mark is set and no lookup is made.
        m_env->backend.on("POST", postPath,
                          FakeBackend::json(422, R"({"messages":["Caixa fechado"]})"));
        QCoro::Task<bool> press = postSale(*sales, attempts);
        QTRY_VERIFY_WITH_TIMEOUT(press.isReady(), 20'000);
        QVERIFY(!QCoro::waitFor(std::move(press)));
        QCOMPARE(m_env->topDialogMessage(), u"Não foi possivel realizar a venda!"_s);
        QVERIFY(!attempts->unsureSince());
        QVERIFY(m_env->backend.requestsTo("GET", listPath).isEmpty());
    }

    // A withdrawal whose answer was lost may be booked: the operator is told so, not that it
    // failed.
    void anEntryWhoseAnswerWasLostSaysItMayBeBooked()
    {
        QWidget owner;
        auto entries = ui::Container::instance().put<EntriesController>(&owner);
        bool toldToReload = false;
        // The signal tells the page to reload its entries, since the lost entry may be booked.
        connect(entries.get(), &EntriesController::entriesMayHaveChanged, this,
                [&toldToReload] { toldToReload = true; });
        m_losing.insert("POST " + entriesPath.toUtf8());
        m_env->backend.on("POST", entriesPath, FakeBackend::json(201, R"({"content":{}})"));
        // Withdrawal of 250 in register 7; its answer is held until it is lost.
        entries->create(7, u"Sangria"_s, 250);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->topDialogMessage(), EntriesController::unknownEntryMessage,
                                  20'000);
        // The page is told to reload, and the entry was posted only once.
        QVERIFY(toldToReload);
        QCOMPARE(m_env->backend.requestsTo("POST", entriesPath).size(), 1);
    }

private:
    std::unique_ptr<testing::UiTestEnvironment> m_env;
    // The requests ("POST /path") whose answers are held until they are lost.
    QSet<QByteArray> m_losing;
};

QTEST_MAIN(LostAnswersTest)
#include "tst_lost_answers.moc"
