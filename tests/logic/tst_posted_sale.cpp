/*
 * Tests postedSaleOf, which searches one day's sales for the sale a post led to when the post's
 * answer was lost. Each case starts from a post and the copy the backend is expected to store,
 * then changes one field of that copy. A different customer, professional, register, total, line
 * weight, line discount or line count, a cancelled status, or a creation time earlier than the
 * press by more than postClockSkewSeconds means no match. A different line order and a clock a
 * minute behind still match. When two copies match, the test expects 7003, the one listed first.
 */
#include "app/logic/posted_sale.h"
#include "support/optional_values.h"

#include <QJsonObject>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

// Registers the list of sales as a metatype so QTest can carry it in a data column.
Q_DECLARE_METATYPE(QList<pdv::Sale>)

namespace {

// The moment the sale was pressed, given to the search to compare with each sale's creation time.
const QDateTime pressed(QDate(2026, 12, 17), QTime(15, 30));

// What the payment dialog posted: a weighed shampoo and a discounted haircut & escova, for a
// customer, by professional 27 at register 317.
SalePost post()
{
    SalePost posted;
    posted.customerId = 905;
    // Post money is in centavos: 288880 is 2888,80, which is the 2988,80 subtotal less a 100,00
    // discount.
    posted.total = Money::fromCentavos(288880);
    posted.subtotal = Money::fromCentavos(298880);
    posted.discount = Money::fromCentavos(10000);
    posted.cashierId = 317;
    posted.salesmanId = 27;
    posted.items = {{u"Product"_s, 58, 34.90, 0.345, 0, 12.04},
                    {u"Service"_s, 7, 2976.76, 1, 100, 2876.76}};
    posted.payments = {{1, 3000, 111.20, u" "_s}};
    return posted;
}

SaleItem line(const QString &type, qint64 id, double qty, double price, double discount)
{
    SaleItem item;
    item.itemType = type;
    item.itemId = id;
    item.qty = qty;
    item.amount = price;
    item.discount = discount;
    return item;
}

// The backend's copy of that post, made a minute after the press.
Sale stored(qint64 id)
{
    Sale sale;
    sale.id = id;
    sale.status = u"DONE"_s;
    // Stored a minute after the press, inside the window the search accepts.
    sale.createdAt = pressed.addSecs(60);
    sale.customerId = 905;
    // The professional comes back as an object whose id, 27, must match the post's salesmanId.
    sale.salesman = QJsonObject{{u"id"_s, 27}, {u"name"_s, u"Juliana Prado"_s}};
    sale.cashierId = 317;
    // Stored money is in reais as doubles, so 2888.80 has to match the post's 288880 centavos.
    sale.total = 2888.80;
    sale.subtotal = 2988.80;
    sale.discount = 100;
    sale.saleItems = {line(u"Product"_s, 58, 0.345, 34.90, 0),
                      line(u"Service"_s, 7, 1, 2976.76, 100)};
    return sale;
}

} // namespace

class PostedSaleTest : public QObject
{
    Q_OBJECT

private slots:
    void findsTheSaleALostAnswerStored_data()
    {
        QTest::addColumn<QList<Sale>>("daySales");
        QTest::addColumn<std::optional<qint64>>("found");
        // Makes a one-sale day from the stored copy with one change applied, so each case differs
        // from a match in a single field.
        const auto with = [](auto change) {
            Sale sale = stored(7002);
            change(sale);
            return QList<Sale>{sale};
        };
        using Id = std::optional<qint64>;
        QTest::newRow("stored") << QList<Sale>{stored(7002)} << Id(7002);
        QTest::newRow("none that day") << QList<Sale>{} << Id();
        QTest::newRow("lines in another order")
            << with([](Sale &sale) { std::swap(sale.saleItems[0], sale.saleItems[1]); })
            << Id(7002);
        QTest::newRow("stored twice: the newest")
            << QList<Sale>{stored(7003), stored(7002)} << Id(7003);
        QTest::newRow("on a clock a minute behind")
            << with([](Sale &sale) { sale.createdAt = pressed.addSecs(-60); }) << Id(7002);
        // One second beyond postClockSkewSeconds before the press is too early, so nothing is
        // found.
        QTest::newRow("made before the press")
            << with([](Sale &sale) { sale.createdAt = pressed.addSecs(-postClockSkewSeconds - 1); })
            << Id();
        QTest::newRow("cancelled") << with([](Sale &sale) { sale.status = u"CANCELED"_s; }) << Id();
        QTest::newRow("another customer") << with([](Sale &sale) { sale.customerId = 0; }) << Id();
        QTest::newRow("another professional") << with([](Sale &sale) {
            sale.salesman = QJsonObject{{u"id"_s, 31}};
        }) << Id();
        QTest::newRow("another register") << with([](Sale &sale) { sale.cashierId = 318; }) << Id();
        // A difference of one centavo in the total is enough to reject the sale.
        QTest::newRow("a centavo more") << with([](Sale &sale) { sale.total = 2888.81; }) << Id();
        // A weight that is 0.001 off also rejects it.
        QTest::newRow("another weight")
            << with([](Sale &sale) { sale.saleItems[0].qty = 0.346; }) << Id();
        QTest::newRow("a line less")
            << with([](Sale &sale) { sale.saleItems.removeLast(); }) << Id();
        QTest::newRow("another discount on a line")
            << with([](Sale &sale) { sale.saleItems[1].discount = 90; }) << Id();
    }

    void findsTheSaleALostAnswerStored()
    {
        QFETCH(QList<Sale>, daySales);
        QFETCH(std::optional<qint64>, found);
        QCOMPARE(postedSaleOf(post(), daySales, pressed), found);
    }

    // A counter sale is posted without a customer and comes back with the customer id 0.
    void findsACounterSale()
    {
        SalePost counter = post();
        // A post without a customer matches a sale stored with customer id 0. The post with
        // customer 905 no longer matches that same sale.
        counter.customerId.reset();
        Sale sale = stored(7002);
        sale.customerId = 0;
        QCOMPARE(postedSaleOf(counter, {sale}, pressed), std::optional<qint64>(7002));
        QCOMPARE(postedSaleOf(post(), {sale}, pressed), std::optional<qint64>());
    }
};

// Runs the tests without creating any application object.
QTEST_APPLESS_MAIN(PostedSaleTest)
#include "tst_posted_sale.moc"
