#include "ui/money_field.h"

#include <QTest>

using namespace pdv;

class MoneyFieldTest : public QObject
{
    Q_OBJECT

private slots:
    void shapesWhatIsTyped_data();
    void shapesWhatIsTyped();
    void showsSetTextAsSetUntilTheNextEdit();
};

void MoneyFieldTest::shapesWhatIsTyped_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("money") << 2 << "12345"
                           << "123,45";
    QTest::newRow("a short amount") << 2 << "7"
                                    << "7";
    QTest::newRow("letters and the comma vanish") << 2 << "1a,2-3"
                                                  << "1,23";
    QTest::newRow("weight") << 3 << "1500"
                            << "1,500";
}

void MoneyFieldTest::shapesWhatIsTyped()
{
    QFETCH(int, decimals);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    ui::MoneyField field(decimals);
    field.show();
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), shown);
    QCOMPARE(field.cursorPosition(), shown.size());

    // A digit typed at the start still goes through the rule, and the caret ends at the end.
    field.setCursorPosition(0);
    QTest::keyClick(&field, Qt::Key_9);
    QCOMPARE(field.text(), CustomNumberTextInputFormatter::format(u'9' + shown, decimals));
    QCOMPARE(field.cursorPosition(), field.text().size());

    // Deleting the last digit moves the comma back.
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(),
             CustomNumberTextInputFormatter::format(u'9' + shown.chopped(1), decimals));
}

void MoneyFieldTest::showsSetTextAsSetUntilTheNextEdit()
{
    ui::MoneyField field(2);
    field.show();
    field.setText(QStringLiteral("1.500,00"));
    QCOMPARE(field.text(), QStringLiteral("1.500,00"));

    field.end(false);
    QTest::keyClick(&field, Qt::Key_5);
    QCOMPARE(field.text(), QStringLiteral("15000,05"));
}

QTEST_MAIN(MoneyFieldTest)

#include "tst_money_field.moc"
