/*
 * Checks the rules for a row's discount: how typed text is read into Money, the largest discount a
 * row allows, the message stating it and the proposal text a field starts from. A Cart supplies a
 * real row for the maximum, so the limit is tested against a discount already applied.
 */
#include "app/logic/cart.h"
#include "app/logic/discount_rule.h"

#include <QTest>

using namespace pdv;

namespace {

const QString noBreakSpace = QString(QChar(0x00A0));

} // namespace

class DiscountRuleTest : public QObject
{
    Q_OBJECT

private slots:
    void acceptsADiscountUpToTheMaximum_data();
    void acceptsADiscountUpToTheMaximum();
    void takesTheMaximumFromTheSubtotalAsItStands();
    void readsItsProposalBackUnchanged_data();
    void readsItsProposalBackUnchanged();
};

void DiscountRuleTest::acceptsADiscountUpToTheMaximum_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("readCentavos");
    QTest::addColumn<bool>("valid");

    // A row with a subtotal of 50,00.
    QTest::newRow("the proposal of no discount") << "0,00" << qint64(0) << true;
    // A leading no-break space, as in a currency text, is skipped when reading.
    QTest::newRow("a currency text with its no-break space")
        << noBreakSpace + "10,00" << qint64(1000) << true;
    QTest::newRow("typed 5000") << "50,00" << qint64(5000) << true;
    // One centavo above the 50,00 subtotal is refused.
    QTest::newRow("typed 5001") << "50,01" << qint64(5001) << false;
    QTest::newRow("emptied field counts as 0") << "" << qint64(0) << true;
    // Point-grouped text reads as 0, which then passes as no discount.
    QTest::newRow("a grouped text does not read") << "1.500,00" << qint64(0) << true;
    // A negative text reads as -1,00 and is refused.
    QTest::newRow("a negative discount") << "-1,00" << qint64(-100) << false;
}

void DiscountRuleTest::acceptsADiscountUpToTheMaximum()
{
    QFETCH(QString, text);
    QFETCH(qint64, readCentavos);
    QFETCH(bool, valid);
    QCOMPARE(DiscountRule::read(text).centavos(), readCentavos);
    QCOMPARE(DiscountRule::isValid(text, Money::fromCentavos(5000)), valid);
}

void DiscountRuleTest::takesTheMaximumFromTheSubtotalAsItStands()
{
    Cart cart;
    cart.addRow({"Pacote", Quantity::fromUnits(1), Money::fromCentavos(10000), 3, ItemType::Service,
                 0, Quantity(), false});
    // With 10,00 already off a 100,00 service, the maximum is what is left of the subtotal, 90,00,
    // not the full price.
    cart.applyDiscount(0, Money::fromCentavos(1000), "");
    const Money maximum = DiscountRule::maximum(cart.row(0));
    QCOMPARE(DiscountRule::maximumText(maximum).toUtf8(),
             QByteArray("Valor M\xC3\xA1ximo para Desconto: R$\xC2\xA0"
                        "90,00"));
    QVERIFY(DiscountRule::isValid(u"90,00", maximum));
    QVERIFY(!DiscountRule::isValid(u"90,01", maximum));

    // The new discount replaces the old one.
    cart.applyDiscount(0, DiscountRule::read(u"90,00"), "cliente antigo");
    // 90,00 replaces the 10,00 instead of adding to it, leaving 100,00 - 90,00 = 10,00.
    QCOMPARE(cart.row(0).subtotal, Money::fromCentavos(1000));
}

void DiscountRuleTest::readsItsProposalBackUnchanged_data()
{
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("proposal");

    QTest::newRow("none") << qint64(0) << "0,00";
    QTest::newRow("centavos") << qint64(5) << "0,05";
    QTest::newRow("999,99") << qint64(99999) << "999,99";
    // Proposals carry no thousands point, since read takes grouped text as 0.
    QTest::newRow("1.000,00") << qint64(100000) << "1000,00";
    QTest::newRow("1.500,00") << qint64(150000) << "1500,00";
    QTest::newRow("1.234.567,89") << qint64(123456789) << "1234567,89";
}

void DiscountRuleTest::readsItsProposalBackUnchanged()
{
    QFETCH(qint64, centavos);
    QFETCH(QString, proposal);
    const Money current = Money::fromCentavos(centavos);
    QCOMPARE(DiscountRule::proposal(current), proposal);
    // Reading a proposal back gives the same centavos.
    QCOMPARE(DiscountRule::read(DiscountRule::proposal(current)).centavos(), centavos);
    // The current discount, used as its own maximum, lets the field's starting text pass.
    QVERIFY(DiscountRule::isValid(proposal, current));
}

QTEST_APPLESS_MAIN(DiscountRuleTest)
#include "tst_discount_rule.moc"
