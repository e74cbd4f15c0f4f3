/*
 * Exercises the sale cart through its public calls: rows are added from a small keyed catalogue or
 * built inline, then changed with plus, minus, discounts, points and courtesy. Results are checked
 * through one-line row summaries, totals and display texts. The helpers in the anonymous namespace
 * build carts and flatten rows, so a whole cart compares as one QStringList. Points can only be
 * spent after setCustomerDetails gives the cart a balance, so every test that uses points sets
 * details first.
 */
#include "app/logic/cart.h"
#include "support/optional_values.h"

#include <QDate>
#include <QStringList>
#include <QTest>

#include <stdexcept>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

// Lets CartItem values sit in QTest data columns, as the refusal table's first and added columns
// do.
Q_DECLARE_METATYPE(pdv::CartItem)

namespace pdv {

// Shows the amounts and quantities of a failed comparison.
char *toString(const Money &money)
{
    return QTest::toString(money.decimalText());
}

// Both overloads live in pdv so QCOMPARE finds them by argument lookup and prints Money and
// Quantity as their texts.
char *toString(const Quantity &quantity)
{
    return QTest::toString(quantity.text());
}

} // namespace pdv

namespace {

// Goes through a two-decimal text, so 32.5 is read from "32.50" and 1209.5 from "1209.50".
Money reais(double amount)
{
    return *Money::fromText(QString::number(amount, 'f', 2));
}

Quantity units(qint64 count)
{
    return Quantity::fromUnits(count);
}

// The catalogue the tables add from, by a short name.
CartItem item(const QString &key)
{
    // Values in order: name, quantity, price, item id, type, a courtesy value, stock and whether
    // the item is weighed. The haircut's 55 is the wash's id, which the courtesy test shows the
    // row taking on, while 0 offers no courtesy. Cola, cola renamed and haircut all share id 1.
    if (key == "cola")
        return {"Cola", units(1), reais(5), 1, ItemType::Product, 0, units(10), false};
    if (key == "cola renamed")
        return {"Cola Zero", units(1), reais(9), 1, ItemType::Product, 0, units(99), false};
    if (key == "haircut")
        return {"Corte", units(1), reais(30), 1, ItemType::Service, 55, units(0), false};
    if (key == "cheese")
        return {
            "Queijo", *Quantity::fromText(u"0,355"), reais(40), 2, ItemType::Product, 0, units(5),
            true};
    if (key == "wash")
        return {"Lavagem", units(1), reais(20), 55, ItemType::Service, 0, units(0), false};
    // An unknown key stops the whole test run rather than failing one case.
    qFatal("no catalogue item %s", qPrintable(key));
}

QString summary(const CartRow &row)
{
    return QStringLiteral("%1 %2 %3 %4 x%5")
        .arg(row.itemId)
        .arg(itemTypeName(row.itemType), row.name, row.amount.decimalText(), row.quantityText());
}

// One summary per row in cart order, so row order is part of every comparison.
QStringList summaries(const Cart &cart)
{
    QStringList texts;
    for (const CartRow &row : cart.rows())
        texts << summary(row);
    return texts;
}

// Adds the catalogue items in the given order, letting addRow merge repeats.
Cart cartOf(const QStringList &keys)
{
    Cart cart;
    for (const QString &key : keys)
        cart.addRow(item(key));
    return cart;
}

// One row of `quantity` units at `price` with `discount` off.
Cart oneRow(qint64 quantity, double price, double discount)
{
    Cart cart;
    // Id 7 and a stock of 99 leave room for the plus and merges every table here asks of this row.
    cart.addRow({"Item", units(quantity), reais(price), 7, ItemType::Product, 0, units(99), false});
    // A zero discount skips applyDiscount, so the row stays as addRow made it.
    if (discount > 0)
        cart.applyDiscount(0, reais(discount), "motivo");
    return cart;
}

// Only the balance is set, which is enough for offersPoints and usePoints.
CustomerDetails detailsWithBalance(qint64 balance)
{
    CustomerDetails details;
    details.balance = balance;
    return details;
}

} // namespace

class CartTest : public QObject
{
    Q_OBJECT

private slots:
    void mergesRowsOfTheSameItem_data();
    void mergesRowsOfTheSameItem();
    void valuesAWeighedRowOnce_data();
    void valuesAWeighedRowOnce();
    void plusStopsAtTheStockOfProductsOnly_data();
    void plusStopsAtTheStockOfProductsOnly();
    void minusRemovesTheLastUnitAndGivesItsPointsBack_data();
    void minusRemovesTheLastUnitAndGivesItsPointsBack();
    void courtesyMakesTheRowFree();
    void courtesyNeedsACourtesyItem();
    void keepsTheDiscountWithinTheLine_data();
    void keepsTheDiscountWithinTheLine();
    void showsTotalsAndCellsByteForByte();
    void offersPointsFromASubtotalOfTen_data();
    void offersPointsFromASubtotalOfTen();
    void pointsSpendTheBalanceForADiscount();
    void refusesPositionsOutsideTheCart();
    void refusesAChangeItsValuesNoLongerFit_data();
    void refusesAChangeItsValuesNoLongerFit();
    void showsTheBirthdayBadgeInItsMonth_data();
    void showsTheBirthdayBadgeInItsMonth();
};

void CartTest::mergesRowsOfTheSameItem_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("rows");

    // Two colas merge into one row of 2.0.
    QTest::newRow("same product twice")
        << QStringList{"cola", "cola"} << QStringList{"1 Product Cola 5.00 x2.0"};
    // The second add only raises the quantity: the first add's name and price stay (5.00, not
    // 9.00), and so does its stock.
    QTest::newRow("first add's name and price kept")
        << QStringList{"cola", "cola renamed"} << QStringList{"1 Product Cola 5.00 x2.0"};
    // The haircut shares id 1 but is a service, so it keeps its own row and the second cola still
    // merges into the first.
    QTest::newRow("product and service sharing an id")
        << QStringList{"cola", "haircut", "cola"}
        << QStringList{"1 Product Cola 5.00 x2.0", "1 Service Corte 30.00 x1.0"};
    // Weighed items get a row for each add, even with equal weights.
    QTest::newRow("weighed product never merges")
        << QStringList{"cheese", "cheese"}
        << QStringList{"2 Product Queijo 40.00 x0.355", "2 Product Queijo 40.00 x0.355"};
}

void CartTest::mergesRowsOfTheSameItem()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, rows);
    const Cart cart = cartOf(added);
    QCOMPARE(summaries(cart), rows);
    const CartRow &first = cart.row(0);
    // After a merge the subtotal is recomputed from the new quantity, 2 x 5.00 = 10.00 for the
    // colas.
    QCOMPARE(first.subtotal, lineValue(first.quantity, first.amount));
    // The stock of the first add stays, so the renamed cola's 99 never replaces 10.
    QCOMPARE(first.available, item(added.first()).available);
}

void CartTest::valuesAWeighedRowOnce_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("subtotal");

    // An exact half of a centavo goes to the even one, as the SAT rounds the line.
    QTest::newRow("0,345 kg x 13,00") << "0,345"
                                      << "13.00"
                                      << "R$\u00A04,48";
    // 0,345 x 13,00 is 4,485, going down to 4,48; 0,375 x 13,00 is 4,875, going up to 4,88; 0,125
    // x 35,80 is 4,475, going to 4,48.
    QTest::newRow("0,375 kg x 13,00") << "0,375"
                                      << "13.00"
                                      << "R$\u00A04,88";
    QTest::newRow("0,125 kg x 35,80") << "0,125"
                                      << "35.80"
                                      << "R$\u00A04,48";
}

void CartTest::valuesAWeighedRowOnce()
{
    QFETCH(QString, weight);
    QFETCH(QString, price);
    QFETCH(QString, subtotal);
    Cart cart;
    const CartItem weighed{"Queijo",
                           *Quantity::fromText(weight),
                           *Money::fromText(price),
                           2,
                           ItemType::Product,
                           0,
                           units(5),
                           true};
    cart.addRow(weighed);
    // Weighed rows never merge, so these are two rows. For 0,345 kg they total 4,48 + 4,48 = 8,96,
    // a centavo less than 0,690 kg priced at once, 8,97.
    cart.addRow(weighed);
    // The quantity text uses a point, so the comma of the input is swapped before comparing;
    // replace changes weight itself.
    QCOMPARE(cart.row(0).quantityText(), weight.replace(u',', u'.'));
    QCOMPARE(cart.row(0).subtotalText(), subtotal);
    // Weighed rows offer neither plus nor minus.
    QVERIFY(!cart.row(0).offersPlusAndMinus());
    // Totals add the rounded lines, so what is charged is what the fiscal document totals.
    QCOMPARE(cart.calculateTotal(), cart.row(0).subtotal + cart.row(1).subtotal);
    // With no discount the price total equals the charged total.
    QCOMPARE(cart.calculateTotalPrice(), cart.calculateTotal());
}

void CartTest::plusStopsAtTheStockOfProductsOnly_data()
{
    QTest::addColumn<bool>("isService");
    QTest::addColumn<int>("stock");
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("quantityAfterPlus");

    QTest::newRow("product below its stock") << false << 2 << 1 << "2.0";
    // At the stock the plus leaves 2.0.
    QTest::newRow("product at its stock") << false << 2 << 2 << "2.0";
    // Quick cards may add past the stock; the plus still refuses.
    QTest::newRow("product past its stock") << false << 2 << 3 << "3.0";
    // A service ignores its stock of 0 and takes another unit.
    QTest::newRow("service without stock") << true << 0 << 1 << "2.0";
    QTest::newRow("service, many") << true << 0 << 5 << "6.0";
}

void CartTest::plusStopsAtTheStockOfProductsOnly()
{
    QFETCH(bool, isService);
    QFETCH(int, stock);
    QFETCH(int, added);
    QFETCH(QString, quantityAfterPlus);
    Cart cart;
    const CartItem one{
        "Item", units(1),     reais(10), 7, isService ? ItemType::Service : ItemType::Product,
        0,      units(stock), false};
    // Repeated adds merge into one row, even past the stock, which is how the past-stock row
    // reaches 3.0.
    for (int i = 0; i < added; ++i)
        cart.addRow(one);
    // One plus; whether it took shows only in the quantity checked below.
    cart.increaseQuantity(0);
    QCOMPARE(cart.rows().size(), 1);
    QCOMPARE(cart.row(0).quantityText(), quantityAfterPlus);
    // The subtotal follows the final quantity whether or not the plus took.
    QCOMPARE(cart.row(0).subtotal, lineValue(cart.row(0).quantity, reais(10)));
}

void CartTest::minusRemovesTheLastUnitAndGivesItsPointsBack_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<bool>("withBalance");
    QTest::addColumn<int>("rowsLeft");
    QTest::addColumn<std::optional<qint64>>("balance");

    // Two units lose one and the row stays, so the 4000 points spent on it stay spent and the
    // balance reads 0.
    QTest::newRow("two units lose one") << 2 << true << 1 << std::optional<qint64>(0);
    QTest::newRow("last unit gives its points back")
        << 1 << true << 0 << std::optional<qint64>(4000);
    // The details are cleared before the minus, so there is no balance, and removing the row does
    // not create one.
    QTest::newRow("no balance to give back to") << 1 << false << 0 << std::optional<qint64>();
}

void CartTest::minusRemovesTheLastUnitAndGivesItsPointsBack()
{
    QFETCH(int, quantity);
    QFETCH(bool, withBalance);
    QFETCH(int, rowsLeft);
    QFETCH(std::optional<qint64>, balance);
    Cart cart = oneRow(quantity, 20, 0);
    // The haircut sits after row 0, so the last row still being Corte shows that only row 0 was
    // changed or removed.
    cart.addRow(item("haircut"));
    cart.setCustomerDetails(detailsWithBalance(4000));
    // Row 0 is 20,00 or 40,00, above the 10,00 that points need, and a balance of 4000 covers
    // them.
    QVERIFY(cart.usePoints(0));
    if (!withBalance)
        cart.setCustomerDetails({});
    cart.decreaseQuantity(0);
    // The count includes the haircut row.
    QCOMPARE(cart.rows().size(), rowsLeft + 1);
    QCOMPARE(cart.rows().last().name, "Corte");
    QCOMPARE(cart.customerDetails().balance, balance);
}

void CartTest::courtesyMakesTheRowFree()
{
    Cart cart;
    CartItem haircut = item("haircut");
    // Two haircuts make 60,00, enough for the row to take points before the courtesy.
    haircut.quantity = units(2);
    cart.addRow(haircut);
    cart.setCustomerDetails(detailsWithBalance(4000));
    QVERIFY(cart.usePoints(0));

    QVERIFY(cart.row(0).offersCourtesy());
    // The courtesy turns the row into id 55, zeroes its money and keeps its quantity.
    QVERIFY(cart.applyCourtesy(0));
    const CartRow &row = cart.row(0);
    QCOMPARE(row.itemId, qint64(55));
    QCOMPARE(row.name, "Corte(cortesia)");
    QCOMPARE(row.quantityText(), "2.0");
    QCOMPARE(row.amount, Money());
    QCOMPARE(row.discount, Money());
    QCOMPARE(row.subtotal, Money());
    QCOMPARE(row.point, qint64(0));
    // The 4000 points spent before the courtesy are back in the balance.
    QCOMPARE(cart.customerDetails().balance, std::optional<qint64>(4000));
    // Only the removal is left to it.
    QVERIFY(!row.offersCourtesy());
    QVERIFY(!row.offersDiscount());
    QVERIFY(!cart.offersPoints(0));

    // The courtesy item bought on its own is charged: it does not merge into the free row.
    cart.addRow(item("wash"));
    QCOMPARE(cart.rows().size(), 2);
    // The free row adds nothing, so the total is the wash's 20,00 alone.
    QCOMPARE(cart.calculateTotal(), reais(20));
}

void CartTest::courtesyNeedsACourtesyItem()
{
    Cart cart = cartOf({"cola", "wash"});
    // Cola and wash both carry 0 as their courtesy value, so both calls fail and the rows stay as
    // added.
    QVERIFY(!cart.applyCourtesy(0));
    QVERIFY(!cart.applyCourtesy(1));
    QCOMPARE(summaries(cart),
             QStringList({"1 Product Cola 5.00 x1.0", "55 Service Lavagem 20.00 x1.0"}));
}

void CartTest::keepsTheDiscountWithinTheLine_data()
{
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<double>("discountAfter");
    QTest::addColumn<double>("subtotalAfter");

    // Three units at 10,00 each.
    QTest::newRow("minus within the discount") << 5.0 << "-" << 5.0 << 15.0;
    // 25 off 30,00 with a minus: the line drops to 20,00, the discount is cut to 20 and the
    // subtotal is 0.
    QTest::newRow("minus below the discount lowers it") << 25.0 << "-" << 20.0 << 0.0;
    // The cut discount stays at 20 when the line grows back to 30,00, so the subtotal is 10,00.
    QTest::newRow("a later plus does not bring it back") << 25.0 << "-+" << 20.0 << 10.0;
    // 30 off: after one minus it is 20 off 20,00, after two it is 10 off 10,00.
    QTest::newRow("two minuses") << 30.0 << "--" << 10.0 << 0.0;
    // The add merges a fourth unit: 40,00 less the same 5,00 is 35,00.
    QTest::newRow("a merge keeps the discount") << 5.0 << "a" << 5.0 << 35.0;
    // 8 replaces 5: 30,00 - 8,00 = 22,00.
    QTest::newRow("a new discount replaces the old") << 5.0 << "d" << 8.0 << 22.0;
    // 45 on a 30,00 line is lowered to 30, leaving 0.
    QTest::newRow("a discount above the line is lowered") << 5.0 << "D" << 30.0 << 0.0;
}

void CartTest::keepsTheDiscountWithinTheLine()
{
    QFETCH(double, discount);
    QFETCH(QString, steps);
    QFETCH(double, discountAfter);
    QFETCH(double, subtotalAfter);
    Cart cart = oneRow(3, 10, discount);
    // Each character is one step, taken in order; any character other than -, +, a or d applies a
    // discount of 45.
    for (QChar step : steps) {
        if (step == u'-')
            cart.decreaseQuantity(0);
        else if (step == u'+')
            cart.increaseQuantity(0);
        else if (step == u'a')
            cart.addRow({"Item", units(1), reais(10), 7, ItemType::Product, 0, units(99), false});
        else if (step == u'd')
            cart.applyDiscount(0, reais(8), "novo");
        else
            cart.applyDiscount(0, reais(45), "demais");
    }
    QCOMPARE(cart.row(0).discount, reais(discountAfter));
    QCOMPARE(cart.row(0).subtotal, reais(subtotalAfter));
    // Whatever the steps, the price total minus the discount total is what is charged.
    QCOMPARE(cart.calculateTotalPrice() - cart.calculateDiscount(), cart.calculateTotal());
}

void CartTest::showsTotalsAndCellsByteForByte()
{
    const Cart empty;
    // The texts are compared as UTF-8 bytes, so any difference in the character after the currency
    // sign fails.
    QCOMPARE(empty.calculateTotal().currencyText().toUtf8(), QByteArray("R$\xC2\xA0"
                                                                        "0,00"));

    // Three units at 10,00 with 5,00 off: 30,00 priced, 5,00 of discount, 25,00 charged.
    Cart cart = oneRow(3, 10, 5);
    QCOMPARE(cart.calculateTotalPrice().currencyText().toUtf8(), QByteArray("R$\xC2\xA0"
                                                                            "30,00"));
    QCOMPARE(cart.calculateDiscount().currencyText().toUtf8(), QByteArray("R$\xC2\xA0"
                                                                          "5,00"));
    QCOMPARE(cart.calculateTotal().currencyText().toUtf8(), QByteArray("R$\xC2\xA0"
                                                                       "25,00"));
    const CartRow &row = cart.row(0);
    QCOMPARE(row.priceText().toUtf8(), QByteArray("R$\xC2\xA0"
                                                  "10,00"));
    // Quantities use a point and one decimal, unlike the currency texts.
    QCOMPARE(row.quantityText(), "3.0");
    QCOMPARE(row.discountText().toUtf8(), QByteArray("R$\xC2\xA0"
                                                     "5,00"));
    QCOMPARE(row.subtotalText().toUtf8(), QByteArray("R$\xC2\xA0"
                                                     "25,00"));
    QCOMPARE(row.discountReason, "motivo");

    // 25,00 plus a kit at 1209,50 makes 1234,50, shown with a point between the thousands.
    cart.addRow({"Kit", units(1), reais(1209.5), 8, ItemType::Product, 0, units(1), false});
    QCOMPARE(cart.calculateTotal().currencyText().toUtf8(), QByteArray("R$\xC2\xA0"
                                                                       "1.234,50"));
}

void CartTest::offersPointsFromASubtotalOfTen_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<bool>("offered");

    QTest::newRow("10,00 with 4000 points") << 10.0 << qint64(4000) << true;
    // Both limits count: 9,99 is below the 10,00 subtotal and 3999 is below the 4000 points.
    QTest::newRow("9,99 with 4000 points") << 9.99 << qint64(4000) << false;
    QTest::newRow("10,00 with 3999 points") << 10.0 << qint64(3999) << false;
}

void CartTest::offersPointsFromASubtotalOfTen()
{
    QFETCH(double, price);
    QFETCH(qint64, balance);
    QFETCH(bool, offered);
    Cart cart = oneRow(1, price, 0);
    // Without customer details no points are offered.
    QVERIFY(!cart.offersPoints(0));
    cart.setCustomerDetails(detailsWithBalance(balance));
    QCOMPARE(cart.offersPoints(0), offered);
    // usePoints succeeds exactly when points are offered, and only then takes 4000 from the
    // balance.
    QCOMPARE(cart.usePoints(0), offered);
    QCOMPARE(cart.customerDetails().balance,
             std::optional<qint64>(offered ? balance - 4000 : balance));
}

void CartTest::pointsSpendTheBalanceForADiscount()
{
    Cart cart = oneRow(1, 10, 0);
    cart.setCustomerDetails(detailsWithBalance(4000));
    QVERIFY(cart.usePoints(0));
    const CartRow &row = cart.row(0);
    QCOMPARE(cart.customerDetails().balance, std::optional<qint64>(0));
    // The row's points text names the 4000 spent, and they cover the whole 10,00 line.
    QCOMPARE(row.pointsText(), "4000 pontos");
    QCOMPARE(row.discount, reais(10));
    QCOMPARE(row.subtotal, Money());
    // A row that has spent points is not offered them again.
    QVERIFY(!cart.offersPoints(0));

    // Destroying the row gives its spent points back to the balance.
    cart.destroyRow(0);
    QVERIFY(cart.isEmpty());
    QCOMPARE(cart.customerDetails().balance, std::optional<qint64>(4000));
}

void CartTest::refusesPositionsOutsideTheCart()
{
    Cart cart = cartOf({"cola"});
    // Position 1 is past the only row and -1 is before it; both throw.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, cart.increaseQuantity(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, cart.destroyRow(-1));
    // A negative discount throws invalid_argument rather than out_of_range.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             cart.applyDiscount(0, Money::fromCentavos(-1), ""));
    // None of the refused calls changed the cart.
    QCOMPARE(summaries(cart), QStringList{"1 Product Cola 5.00 x1.0"});
}

void CartTest::refusesAChangeItsValuesNoLongerFit_data()
{
    QTest::addColumn<CartItem>("first");
    QTest::addColumn<QString>("change"); // "add": the item again as a row; "+": one more unit
    QTest::addColumn<CartItem>("added");
    QTest::addColumn<bool>("kept");
    // Two units at 32,50, 65,00 in all, as the first row of most cases.
    const CartItem shampoo{"Shampoo Hidratante Camomila 300 ml",
                           units(2),
                           reais(32.5),
                           211,
                           ItemType::Product,
                           0,
                           units(40),
                           false};
    // The largest weight the scale dialog takes, at a price of R$ 100,00.
    const CartItem heaviest{"Café em grãos torra média (kg)",
                            Quantity::fromThousandths(999999999999999),
                            reais(100),
                            207,
                            ItemType::Product,
                            0,
                            units(99),
                            true};
    // Two units would be 10,000,000,000,000,000,000 centavos, past the largest qint64 of about
    // 9.22 x 10^18.
    const CartItem dearest{"Pacote Noiva",
                           units(1),
                           Money::fromCentavos(5'000'000'000'000'000),
                           9,
                           ItemType::Service,
                           0,
                           units(0),
                           false};
    // 12,350 kg at 64,90 is 801,515 before rounding, well within range, so the add is kept.
    QTest::newRow("a weighed line within centavos") << shampoo << u"add"_s << [] {
        CartItem item{"Café em grãos torra média (kg)",
                      Quantity::fromThousandths(12350),
                      reais(64.9),
                      207,
                      ItemType::Product,
                      0,
                      units(99),
                      true};
        return item;
    }() << true;
    // The largest scale weight at 100,00 cannot be valued in centavos, so the add is refused.
    QTest::newRow("a weighed line beyond centavos") << shampoo << u"add"_s << heaviest << false;
    QTest::newRow("a merge beyond centavos") << dearest << u"add"_s << dearest << false;
    // The + case never reads the added item, so an empty CartItem fills the column.
    QTest::newRow("one more unit beyond centavos") << dearest << u"+"_s << CartItem() << false;
}

void CartTest::refusesAChangeItsValuesNoLongerFit()
{
    QFETCH(CartItem, first);
    QFETCH(QString, change);
    QFETCH(CartItem, added);
    QFETCH(bool, kept);
    Cart cart;
    QVERIFY(cart.addRow(first));
    const QStringList before = summaries(cart);
    const Money totalBefore = cart.calculateTotal();

    // addRow and increaseQuantity both return whether the change was kept.
    QCOMPARE(change == u"add"_s ? cart.addRow(added) : cart.increaseQuantity(0), kept);
    if (!kept) {
        // A refused change leaves every row and the total as they were.
        QCOMPARE(summaries(cart), before);
        QCOMPARE(cart.calculateTotal(), totalBefore);
    }
    // Whatever happened, the cart's totals still read.
    QCOMPARE(cart.calculateTotalPrice() - cart.calculateDiscount(), cart.calculateTotal());
}

void CartTest::showsTheBirthdayBadgeInItsMonth_data()
{
    QTest::addColumn<QString>("birthdate");
    QTest::addColumn<bool>("shown");

    QTest::newRow("a date in May") << "1990-05-17" << true;
    // A full timestamp counts by its month too.
    QTest::newRow("a timestamp in May") << "1990-05-17T00:00:00.000Z" << true;
    QTest::newRow("another month") << "1990-06-17" << false;
    // Day-first text is not read as a date, so no badge is shown.
    QTest::newRow("not a date") << "17/05/1990" << false;
}

void CartTest::showsTheBirthdayBadgeInItsMonth()
{
    QFETCH(QString, birthdate);
    QFETCH(bool, shown);
    CustomerDetails details;
    // Details without a birthdate show no badge.
    QVERIFY(!details.hasBirthdayIn(QDate(2026, 5, 2)));
    details.birthdate = birthdate;
    // The reference date is in May, so May birthdates match whatever their year.
    QCOMPARE(details.hasBirthdayIn(QDate(2026, 5, 2)), shown);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(CartTest)
#include "tst_cart.moc"
