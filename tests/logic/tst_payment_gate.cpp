/*
 * Checks the gate in front of payment. missingFieldsMessage names each empty field or gives
 * nothing, and paymentStep sends the sale to that message, to a register check, or on to the
 * payment.
 */
#include "app/logic/payment_gate.h"

#include <QTest>

#include <optional>

using namespace pdv;

// Registering the types lets QTest carry them in data columns and QFETCH.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(PaymentStep)

class PaymentGateTest : public QObject
{
    Q_OBJECT

private slots:
    void namesWhatIsMissing_data();
    void namesWhatIsMissing();
    void opensThePaymentOnlyWithAnOpenRegister_data();
    void opensThePaymentOnlyWithAnOpenRegister();
};

// The message quotes 'Profissional' then 'Operador', each followed by a space, and ends with
// Produto/Serviço when the cart has no rows. Any missing field gives MissingFields even with
// register 12 open.
void PaymentGateTest::namesWhatIsMissing_data()
{
    QTest::addColumn<bool>("hasProfessional");
    QTest::addColumn<bool>("hasOperator");
    QTest::addColumn<bool>("hasRows");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty cart") << true << true << false
                                << "Por favor, preencha o campo Produto/Serviço";
    QTest::newRow("no operator, empty cart")
        << true << false << false << "Por favor, preencha o campo 'Operador' Produto/Serviço";
    QTest::newRow("no professional")
        << false << true << true << "Por favor, preencha o campo 'Profissional' ";
    QTest::newRow("nothing") << false << false << false
                             << "Por favor, preencha o campo 'Profissional' 'Operador' "
                                "Produto/Serviço";
}

void PaymentGateTest::namesWhatIsMissing()
{
    QFETCH(bool, hasProfessional);
    QFETCH(bool, hasOperator);
    QFETCH(bool, hasRows);
    QFETCH(QString, message);
    QCOMPARE(missingFieldsMessage(hasProfessional, hasOperator, hasRows), message);
    QCOMPARE(paymentStep(hasProfessional, hasOperator, hasRows, 12), PaymentStep::MissingFields);
}

// With every field filled, register id 12 opens the payment. Both -1 and an empty optional lead to
// CheckRegister.
void PaymentGateTest::opensThePaymentOnlyWithAnOpenRegister_data()
{
    QTest::addColumn<std::optional<qint64>>("registerId");
    QTest::addColumn<PaymentStep>("step");

    QTest::newRow("open register") << std::optional<qint64>(12) << PaymentStep::Payment;
    QTest::newRow("none open") << std::optional<qint64>(-1) << PaymentStep::CheckRegister;
    QTest::newRow("check not answered or failed")
        << std::optional<qint64>() << PaymentStep::CheckRegister;
}

void PaymentGateTest::opensThePaymentOnlyWithAnOpenRegister()
{
    QFETCH(std::optional<qint64>, registerId);
    QFETCH(PaymentStep, step);
    // No message may come back when all three are present, or the step would not depend on the
    // register alone.
    QVERIFY(!missingFieldsMessage(true, true, true));
    QCOMPARE(paymentStep(true, true, true, registerId), step);
}

QTEST_APPLESS_MAIN(PaymentGateTest)
#include "tst_payment_gate.moc"
