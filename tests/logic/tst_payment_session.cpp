/*
 * Checks PaymentSession, built from a cart. It accepts or refuses a typed method name and amount,
 * records payments and removes them by index. It reports what is due, the change and the lists
 * sent with the sale request. The helpers build a cart from 'quantity x price' texts and replay
 * steps against a session. Every payment is checked with accepts before record is called, and the
 * results are compared as proposal texts and as one-line summaries.
 */
#include "app/logic/payment_session.h"

#include <QStringList>
#include <QTest>

#include <stdexcept>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Dereferenced unchecked, so it is only given texts that read.
Money reais(const char *text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

// A cart of lines given as "quantity x price", such as "0,345 x 13,00".
Cart cartOf(const QStringList &lines)
{
    // The counter is incremented before use, so item ids start at 101.
    Cart cart;
    qint64 id = 100;
    for (const QString &line : lines) {
        const QStringList parts = line.split(u" x "_s);
        const Quantity quantity = *Quantity::fromText(parts.at(0));
        // Any fraction of a unit marks the line as weighed: '0,345' is 345 thousandths and 345 %
        // 1000 is not 0.
        const bool weighed = quantity.thousandths() % 1000 != 0;
        cart.addRow({u"Item"_s, quantity, *Money::fromText(parts.at(1)), ++id, ItemType::Product, 0,
                     Quantity::fromUnits(99), weighed});
    }
    return cart;
}

// Each method name gets an id for the request; any other name, such as Pix, gets 4.
qint64 methodId(const QString &name)
{
    if (name == PaymentSession::cashMethod)
        return 1;
    if (name == u"Cartão de Débito"_s)
        return 2;
    if (name == PaymentSession::creditCardMethod)
        return 3;
    return 4;
}

// Steps such as "Dinheiro 100,00", "Cartão de Crédito 95,00 x3" or "remove 0".
void run(PaymentSession &session, const QString &step)
{
    // 'remove ' is seven characters, so sliced(7) leaves just the index.
    if (step.startsWith(u"remove "_s)) {
        session.remove(step.sliced(7).toInt());
        return;
    }
    QStringList words = step.split(u' ');
    // A single space stands for the parcels when no 'xN' word ends the step; the expected
    // summaries show it as ' '.
    QString parcels = u" "_s;
    if (words.constLast().startsWith(u'x'))
        parcels = words.takeLast().sliced(1);
    // The amount is the last word left, and everything before it, spaces included, is the method
    // name.
    const QString amount = words.takeLast();
    const QString name = words.join(u' ');
    // QVERIFY2 returns from run on failure, so a refused payment is never recorded.
    QVERIFY2(session.accepts(name, amount), qPrintable(step));
    session.record({methodId(name), name, *PaymentSession::typedAmount(amount), parcels});
}

// "method amount change 'parcels'" for each payment of the sale request.
QStringList summaries(const QList<ApiService::SalePaymentRequest> &payments)
{
    // Amount and change are doubles written through arg, which gives 100 as '100' and 0.1 as
    // '0.1', as the expected rows write them.
    QStringList lines;
    for (const ApiService::SalePaymentRequest &payment : payments)
        lines.append(u"%1 %2 %3 '%4'"_s.arg(payment.paymentMethodId)
                         .arg(payment.amount)
                         .arg(payment.change)
                         .arg(payment.parcels));
    return lines;
}

} // namespace

class PaymentSessionTest : public QObject
{
    Q_OBJECT

private slots:
    // proposal is the text offered for the next payment. It turns negative when cash went past
    // what was due, as in -5,00 after 100,00 against 95,00. toPay and change are in proposal form,
    // and change is empty when there is none.
    void takesPaymentsUntilNothingIsDue_data()
    {
        QTest::addColumn<QStringList>("cart");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("proposal");
        QTest::addColumn<QString>("toPay");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("payments");
        const QStringList cart95{u"1 x 95,00"_s};
        QTest::newRow("exact cash") << cart95 << QStringList{u"Dinheiro 95,00"_s} << u"0,00"_s
                                    << u"0,00"_s << QString() << QStringList{u"1 95 0 ' '"_s};
        QTest::newRow("cash above what is due gives change on it")
            << cart95 << QStringList{u"Dinheiro 100,00"_s} << u"-5,00"_s << u"0,00"_s << u"5,00"_s
            << QStringList{u"1 100 5 ' '"_s};
        QTest::newRow("a card in three instalments")
            << cart95 << QStringList{u"Cartão de Crédito 95,00 x3"_s} << u"0,00"_s << u"0,00"_s
            << QString() << QStringList{u"3 95 0 '3'"_s};
        QTest::newRow("two methods kept in their order")
            << cart95 << QStringList{u"Cartão de Débito 50,00"_s, u"Dinheiro 45,00"_s} << u"0,00"_s
            << u"0,00"_s << QString() << QStringList{u"2 50 0 ' '"_s, u"1 45 0 ' '"_s};
        // Once the debit payment is removed, the 100,00 in cash alone covers 95,00, so the change
        // of 5,00 moves onto it.
        QTest::newRow("the change follows a removed payment")
            << cart95
            << QStringList{u"Cartão de Débito 50,00"_s, u"Dinheiro 100,00"_s, u"remove 0"_s}
            << u"-5,00"_s << u"0,00"_s << u"5,00"_s << QStringList{u"1 100 5 ' '"_s};
        QTest::newRow("a removal proposes what is due again")
            << cart95 << QStringList{u"Dinheiro 95,00"_s, u"remove 0"_s} << u"95,00"_s << u"95,00"_s
            << QString() << QStringList{};
        // Amounts are whole centavos, so 0,10 and 0,20 leave nothing due; as doubles 0.1 + 0.2 is
        // not exactly 0.3.
        QTest::newRow("0,10 and 0,20 pay 0,30 exactly")
            << QStringList{u"1 x 0,30"_s} << QStringList{u"Pix 0,10"_s, u"Pix 0,20"_s} << u"0,00"_s
            << u"0,00"_s << QString() << QStringList{u"4 0.1 0 ' '"_s, u"4 0.2 0 ' '"_s};
        // Each weighed line is due as lineValue rounds it: 0,345 × 13,00 and 0,125 × 35,80 both
        // come to 4,48, so 8,96 in all.
        QTest::newRow("a weighed line is due as shown")
            << QStringList{u"0,345 x 13,00"_s, u"0,125 x 35,80"_s}
            << QStringList{u"Pix 4,48"_s, u"Dinheiro 4,48"_s} << u"0,00"_s << u"0,00"_s << QString()
            << QStringList{u"4 4.48 0 ' '"_s, u"1 4.48 0 ' '"_s};
    }

    void takesPaymentsUntilNothingIsDue()
    {
        QFETCH(QStringList, cart);
        QFETCH(QStringList, steps);
        QFETCH(QString, proposal);
        QFETCH(QString, toPay);
        QFETCH(QString, change);
        QFETCH(QStringList, payments);
        PaymentSession session(cartOf(cart));
        for (const QString &step : steps)
            run(session, step);

        QCOMPARE(session.proposal(), proposal);
        QCOMPARE(session.toPay().proposalText(), toPay);
        QCOMPARE(session.change() ? session.change()->proposalText() : QString(), change);
        // The sale can finish exactly when nothing remains to pay.
        QCOMPARE(session.canFinish(), toPay == u"0,00"_s);
        QCOMPARE(summaries(session.salePayments()), payments);
        // "PAGO" is what the payments left in the sale hand over, change included.
        double handedOver = 0;
        // Sums the amount column; with change this is 100 for a cart of 95, which paid() must
        // match.
        for (const QString &payment : payments)
            handedOver += payment.split(u' ').at(1).toDouble();
        QCOMPARE(session.paid().toNumber(), handedOver);
    }

    // Only the exact name 'Dinheiro' may go past what is due; 'dinheiro' counts as another method.
    // Empty, zero, negative and unreadable amounts are refused for any method.
    void onlyCashTakesMoreThanIsDue_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("what is due") << u"Pix"_s << u"95,00"_s << true;
        QTest::newRow("less than due") << u"Cartão de Crédito"_s << u"0,01"_s << true;
        QTest::newRow("more than due by card") << u"Cartão de Crédito"_s << u"95,01"_s << false;
        QTest::newRow("more than due in cash") << u"Dinheiro"_s << u"200,00"_s << true;
        QTest::newRow("a name close to cash") << u"dinheiro"_s << u"200,00"_s << false;
        QTest::newRow("nothing typed") << u"Dinheiro"_s << QString() << false;
        QTest::newRow("zero") << u"Dinheiro"_s << u"0,00"_s << false;
        QTest::newRow("below zero") << u"Dinheiro"_s << u"-5,00"_s << false;
        QTest::newRow("a comma alone") << u"Pix"_s << u","_s << false;
        QTest::newRow("digits without decimals") << u"Pix"_s << u"7"_s << true;
    }

    void onlyCashTakesMoreThanIsDue()
    {
        QFETCH(QString, method);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        PaymentSession session(cartOf({u"1 x 95,00"_s}));
        QCOMPARE(session.accepts(method, typed), accepted);
        // record throws std::invalid_argument for what accepts refused and leaves entries empty.
        // An amount that does not read is tried as Money().
        if (!accepted) {
            const Money amount = PaymentSession::typedAmount(typed).value_or(Money());
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                     session.record({methodId(method), method, amount}));
            QVERIFY(session.entries().isEmpty());
        }
    }

    // Once 100,00 covers 95,00, even more cash is refused, and index 1 of the single entry throws
    // std::out_of_range.
    void nothingIsTakenOnceAllIsPaid()
    {
        PaymentSession session(cartOf({u"1 x 95,00"_s}));
        run(session, u"Dinheiro 100,00"_s);
        QVERIFY(!session.accepts(PaymentSession::cashMethod, u"1,00"_s));
        QVERIFY(!session.accepts(u"Pix"_s, u"0,01"_s));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, session.remove(1));
    }

    // A cart whose only line costs 0,00 can finish at once, takes no payment and sends an empty
    // payment list.
    void aCartOfCourtesiesIsPaidWithNothing()
    {
        Cart cart = cartOf({u"1 x 0,00"_s});
        PaymentSession session(cart);
        QVERIFY(session.canFinish());
        QVERIFY(!session.accepts(PaymentSession::cashMethod, u"1,00"_s));
        QVERIFY(session.salePayments().isEmpty());
    }

    // 0,345 × 13,00 is 4,48 and 3 × 32,50 is 97,50, so the subtotal is 101,98, and the 5,00
    // discount on row 1 leaves 96,98. The request's items carry doubles: the weighed line's
    // subtotal is the rounded 4.48, and the discounted line's subtotal is 97.50 less 5.00, or
    // 92.5.
    void theRequestCarriesTheShownAmounts()
    {
        Cart cart = cartOf({u"0,345 x 13,00"_s, u"3 x 32,50"_s});
        cart.applyDiscount(1, reais("5,00"), u"Cliente fiel"_s);
        PaymentSession session(cart);
        QCOMPARE(session.subtotal().proposalText(), u"101,98"_s);
        QCOMPARE(session.discount().proposalText(), u"5,00"_s);
        QCOMPARE(session.total().proposalText(), u"96,98"_s);
        QCOMPARE(session.proposal(), u"96,98"_s);

        const QList<ApiService::SaleItemRequest> items = session.saleItems();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).itemType, u"Product"_s);
        QCOMPARE(items.at(0).qty, 0.345);
        QCOMPARE(items.at(0).price, 13.0);
        QCOMPARE(items.at(0).subtotal, 4.48);
        QCOMPARE(items.at(1).qty, 3.0);
        QCOMPARE(items.at(1).discount, 5.0);
        QCOMPARE(items.at(1).subtotal, 92.5);
    }

    // nameColumn pads or cuts the name to twenty characters. amountColumn writes R$, then the
    // amount without the symbol right-aligned to twelve characters in all: 'R$ ' plus the no-break
    // space and '1.500,00', or 'R$' with five spaces for '5,00'.
    void aPaymentsLineHasTwoColumns()
    {
        const PaymentEntry entry{3, u"Cartão de Crédito parcelado"_s, reais("1500,00"), u"3"_s};
        QCOMPARE(entry.nameColumn(), u"Cartão de Crédito pa"_s);
        QCOMPARE(entry.amountColumn(), u"R$ \u00A01.500,00"_s);
        const PaymentEntry cash{1, u"Dinheiro"_s, reais("5,00")};
        QCOMPARE(cash.nameColumn(), u"Dinheiro            "_s);
        QCOMPARE(cash.amountColumn(), u"R$     \u00A05,00"_s);
    }
};

QTEST_GUILESS_MAIN(PaymentSessionTest)
#include "tst_payment_session.moc"
