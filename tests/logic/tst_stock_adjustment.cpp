/*
 * Table-driven checks of how a typed stock adjustment is validated and converted before it is
 * sent. Each row gives the typed quantity and reason, the message expected for each field (an
 * empty string means no message), and either the quantity that goes out or -1. Taken together, the
 * rows accept only plain digits that fit a signed 32-bit integer, with no sign, separator or
 * surrounding blanks. The reason only has to be non-empty as typed, and it is trimmed on the way
 * out.
 */
#include "app/logic/stock_adjustment.h"

#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

// The texts checkAdjustment is expected to return for an empty quantity, a quantity that is not
// accepted as a whole number, and an empty reason.
const QString noQuantity = u"Digite a quantidade."_s;
const QString notWhole = u"A quantidade deve ser um número inteiro."_s;
const QString noReason = u"Digite o motivo / razão."_s;

} // namespace

class StockAdjustmentTest : public QObject
{
    Q_OBJECT

private slots:
    void checksTheTypedAdjustment_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("quantityMessage");
        QTest::addColumn<QString>("reasonMessage");
        QTest::addColumn<int>("sent"); // -1: nothing is sent
        QTest::addColumn<QString>("sentReason");
        QTest::newRow("a whole quantity and a reason")
            << u"12"_s << u"Quebra no transporte"_s << QString() << QString() << 12
            << u"Quebra no transporte"_s;
        QTest::newRow("zero") << u"0"_s << u"Contagem"_s << QString() << QString() << 0
                              << u"Contagem"_s;
        QTest::newRow("leading zeros")
            << u"007"_s << u"x"_s << QString() << QString() << 7 << u"x"_s;
        // 2147483647 is the qint32 maximum, so the row just past it must fail as not whole rather
        // than wrap around.
        QTest::newRow("the largest 32-bit integer")
            << u"2147483647"_s << u"x"_s << QString() << QString() << 2147483647 << u"x"_s;
        QTest::newRow("blanks around the reason are dropped")
            << u"3"_s << u"  Vencido \t"_s << QString() << QString() << 3 << u"Vencido"_s;
        // Only the raw text is tested for emptiness, so a reason made only of blanks passes and is
        // then trimmed to nothing.
        QTest::newRow("a reason of blanks passes and goes out empty")
            << u"3"_s << u"   "_s << QString() << QString() << 3 << QString();
        QTest::newRow("both empty")
            << QString() << QString() << noQuantity << noReason << -1 << QString();
        QTest::newRow("no quantity")
            << QString() << u"x"_s << noQuantity << QString() << -1 << QString();
        QTest::newRow("no reason")
            << u"5"_s << QString() << QString() << noReason << -1 << QString();
        QTest::newRow("a decimal comma")
            << u"1,5"_s << u"x"_s << notWhole << QString() << -1 << QString();
        QTest::newRow("a decimal point")
            << u"1.0"_s << u"x"_s << notWhole << QString() << -1 << QString();
        QTest::newRow("a thousands point")
            << u"1.000"_s << u"x"_s << notWhole << QString() << -1 << QString();
        QTest::newRow("a separator alone")
            << u","_s << u"x"_s << notWhole << QString() << -1 << QString();
        QTest::newRow("one past the largest 32-bit integer")
            << u"2147483648"_s << u"x"_s << notWhole << QString() << -1 << QString();
        QTest::newRow("too big") << u"99999999999"_s << u"x"_s << notWhole << QString() << -1
                                 << QString();
        QTest::newRow("beyond 64 bits") << u"123456789012345678901234567890"_s << u"x"_s << notWhole
                                        << QString() << -1 << QString();
        QTest::newRow("a sign") << u"-4"_s << u"x"_s << notWhole << QString() << -1 << QString();
        QTest::newRow("a plus sign")
            << u"+4"_s << u"x"_s << notWhole << QString() << -1 << QString();
        QTest::newRow("blanks around the quantity")
            << u" 4 "_s << u"x"_s << notWhole << QString() << -1 << QString();
        // These are digits, but not ASCII ones, and they are refused in the same way as any other
        // non-digit.
        QTest::newRow("digits of another script")
            << u"\u0664\u0662"_s << u"x"_s << notWhole << QString() << -1 << QString();
        // Both checks run independently, so one row can carry two messages at once.
        QTest::newRow("a decimal and no reason")
            << u"2,5"_s << QString() << notWhole << noReason << -1 << QString();
    }

    void checksTheTypedAdjustment()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, reason);
        QFETCH(QString, quantityMessage);
        QFETCH(QString, reasonMessage);
        QFETCH(int, sent);
        QFETCH(QString, sentReason);

        const AdjustmentMessages messages = checkAdjustment(quantity, reason);
        QCOMPARE(messages.quantity, quantityMessage);
        QCOMPARE(messages.reason, reasonMessage);
        // Passing means both messages are empty, and that must hold exactly for the rows that
        // expect something to be sent.
        QCOMPARE(messages.passes(), sent >= 0);
        if (sent >= 0) {
            QCOMPARE(adjustmentQuantityOf(quantity), std::optional<qint32>(sent));
            QCOMPARE(adjustmentReasonOf(reason), sentReason);
        } else if (!quantityMessage.isEmpty()) {
            QVERIFY(!adjustmentQuantityOf(quantity));
        }
    }

    void namesTheDirection()
    {
        // The direction flag goes out as the literal text of the boolean.
        QCOMPARE(adjustmentDirection(true), u"true"_s);
        QCOMPARE(adjustmentDirection(false), u"false"_s);
    }
};

QTEST_GUILESS_MAIN(StockAdjustmentTest)
#include "tst_stock_adjustment.moc"
