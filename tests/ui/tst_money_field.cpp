/*
 * Tests MoneyField, which keeps only typed digits and lays them out with
 * CustomNumberTextInputFormatter for a fixed number of decimals: 2 for money, 3 for weight. An
 * edit that would go past maximumDigits is refused whole. A note label then appears in the window
 * just under the field and hides again on the next accepted edit or when focus leaves.
 * holdsTypedAmount and its change signal tell whether the field still holds what the operator
 * typed: a refusal clears it, and the next accepted edit or a setText restores it. Window gives
 * each test an active window with a second line edit that can take focus away, since the note
 * depends on focus and is placed in the window.
 */
#include "ui/money_field.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

class MoneyFieldTest : public QObject
{
    Q_OBJECT

private slots:
    void shapesWhatIsTyped_data();
    void shapesWhatIsTyped();
    void showsSetTextAsSetUntilTheNextEdit();
    void refusesDigitsBeyondTheLimitAndSaysSoUnderTheField_data();
    void refusesDigitsBeyondTheLimitAndSaysSoUnderTheField();
    void aRefusedPasteKeepsWhatTheFieldShowed_data();
    void aRefusedPasteKeepsWhatTheFieldShowed();
    void theNoteGoesWithTheNextAcceptedEditOrTheFocus();
    void aRefusedEditLeavesTheFieldNotHoldingTheTypedAmount_data();
    void aRefusedEditLeavesTheFieldNotHoldingTheTypedAmount();
    void aTextTheDialogSetsIsHeldWhole_data();
    void aTextTheDialogSetsIsHeldWhole();
};

namespace {

// A field in a window of its own, with a button under it to take the focus.
struct Window
{
    // The layout installed on widget reparents field and below, so both are deleted with widget;
    // members are built in declaration order, widget first.
    explicit Window(int decimals)
        : field(new ui::MoneyField(decimals))
        , below(new QLineEdit)
    {
        auto *column = new QVBoxLayout(&widget);
        column->addWidget(field);
        column->addWidget(below);
        column->addStretch(1);
        widget.resize(400, 200);
        widget.show();
        widget.activateWindow();
        // qFatal ends the whole run, because the focus and note checks mean nothing without an
        // active window.
        if (!QTest::qWaitForWindowActive(&widget))
            qFatal("The test window never became active");
        field->setFocus();
    }

    QWidget widget;
    ui::MoneyField *field;
    QLineEdit *below;
};

} // namespace

void MoneyFieldTest::shapesWhatIsTyped_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // "12345" with two decimals gives "123,45", while a single digit stays "7" with no comma; in
    // "1a,2-3" only 1, 2 and 3 survive, giving "1,23".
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
    // The expected text is computed by the formatter itself from the new digit put in front, e.g.
    // "9123,45" for the money row.
    QCOMPARE(field.text(), CustomNumberTextInputFormatter::format(u'9' + shown, decimals));
    QCOMPARE(field.cursorPosition(), field.text().size());

    // Deleting the last digit moves the comma back.
    QTest::keyClick(&field, Qt::Key_Backspace);
    // Dropping the last shown character mirrors the backspace: "123,45" becomes "9123,4" before
    // formatting.
    QCOMPARE(field.text(),
             CustomNumberTextInputFormatter::format(u'9' + shown.chopped(1), decimals));
}

void MoneyFieldTest::showsSetTextAsSetUntilTheNextEdit()
{
    ui::MoneyField field(2);
    field.show();
    // Grouping dots in set text are shown as given.
    field.setText(QStringLiteral("1.500,00"));
    QCOMPARE(field.text(), QStringLiteral("1.500,00"));

    field.end(false);
    QTest::keyClick(&field, Qt::Key_5);
    // The edit reflows from the digits alone: 150000 plus 5 is 1500005, shown as "15000,05"
    // without a grouping dot.
    QCOMPARE(field.text(), QStringLiteral("15000,05"));
}

void MoneyFieldTest::refusesDigitsBeyondTheLimitAndSaysSoUnderTheField_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note");
    // Both rows expect fifteen digits kept, "9876543210987,65" and "123456789012,345"; the money
    // note has a no-break space after R$.
    QTest::newRow("money") << 2 << "98765432109876543210"
                           << "9876543210987,65"
                           << QStringLiteral("Valor máximo: R$\u00A09.999.999.999.999,99");
    QTest::newRow("weight") << 3 << "1234567890123456"
                            << "123456789012,345"
                            << "Peso máximo: 999.999.999.999,999 kg";
}

void MoneyFieldTest::refusesDigitsBeyondTheLimitAndSaysSoUnderTheField()
{
    QFETCH(int, decimals);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, note);
    Window window(decimals);

    // Typing exactly up to the limit creates no note (the pointer is still null); only the
    // remainder is refused, and the text and caret stay where the last accepted digit left them.
    QTest::keyClicks(window.field, typed.left(CustomNumberTextInputFormatter::maximumDigits));
    QVERIFY(!window.field->limitNote());
    QTest::keyClicks(window.field, typed.mid(CustomNumberTextInputFormatter::maximumDigits));
    QCOMPARE(window.field->text(), shown);
    QCOMPARE(window.field->cursorPosition(), shown.size());

    const QLabel *limit = window.field->limitNote();
    QVERIFY(limit && limit->isVisible());
    QCOMPARE(limit->text(), note);
    // In the window, just under the field and over what lies there.
    QCOMPARE(limit->parentWidget(), &window.widget);
    QCOMPARE(limit->x(), window.field->x());
    // The note's top must be at or below the field's bottom edge and less than 8 px under it,
    // inside the window's rect.
    QVERIFY(limit->y() >= window.field->geometry().bottom());
    QVERIFY(limit->y() < window.field->geometry().bottom() + 8);
    QVERIFY(window.widget.rect().contains(limit->geometry()));
}

void MoneyFieldTest::aRefusedPasteKeepsWhatTheFieldShowed_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("setQuietly");
    QTest::addColumn<bool>("selectAll");
    // Rows with setQuietly set the text with the field's signals blocked, and the others type the
    // digits with the comma removed; selectAll decides whether the paste replaces everything or
    // goes to the end.
    QTest::newRow("typed, pasted at the end") << u"123,45"_s << false << false;
    QTest::newRow("typed, pasted over everything") << u"123,45"_s << false << true;
    QTest::newRow("set by the dialog") << u"1.500,00"_s << true << false;
    QTest::newRow("set with the field's signals blocked") << u"95,00"_s << true << true;
}

void MoneyFieldTest::aRefusedPasteKeepsWhatTheFieldShowed()
{
    QFETCH(QString, before);
    QFETCH(bool, setQuietly);
    QFETCH(bool, selectAll);
    Window window(2);
    if (setQuietly) {
        const QSignalBlocker quiet(window.field);
        window.field->setText(before);
    } else {
        QTest::keyClicks(window.field, QString(before).remove(u','));
    }
    QCOMPARE(window.field->text(), before);

    // Sixteen digits in the clipboard overflow both at the end and over a selection, so the field
    // must keep its text and show the note.
    QApplication::clipboard()->setText(u"R$ 12.345.678.901.234,56"_s);
    if (selectAll)
        window.field->selectAll();
    else
        window.field->end(false);
    QTest::keyClick(window.field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window.field->text(), before);
    QVERIFY(window.field->limitNote() && window.field->limitNote()->isVisible());

    // A paste that fits goes through.
    QApplication::clipboard()->setText(u"R$ 9.999.999.999.999,99"_s);
    window.field->selectAll();
    QTest::keyClick(window.field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window.field->text(), u"9999999999999,99"_s);
}

void MoneyFieldTest::theNoteGoesWithTheNextAcceptedEditOrTheFocus()
{
    Window window(2);
    // Sixteen nines keep fifteen and show the note; a further refused 9 leaves it up, and the
    // accepted backspace hides it, leaving fourteen digits.
    QTest::keyClicks(window.field, u"9999999999999999"_s);
    QVERIFY(window.field->limitNote()->isVisible());
    QTest::keyClick(window.field, Qt::Key_9);
    QVERIFY(window.field->limitNote()->isVisible());
    QTest::keyClick(window.field, Qt::Key_Backspace);
    QCOMPARE(window.field->text(), u"999999999999,99"_s);
    QVERIFY(!window.field->limitNote()->isVisible());

    // The first 9 is accepted back up to fifteen digits and the second is refused, bringing the
    // note back; moving focus to below hides it.
    QTest::keyClicks(window.field, u"99"_s);
    QVERIFY(window.field->limitNote()->isVisible());
    window.below->setFocus();
    QVERIFY(!window.field->limitNote()->isVisible());
}

void MoneyFieldTest::aRefusedEditLeavesTheFieldNotHoldingTheTypedAmount_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("before"); // typed first
    QTest::addColumn<QString>("pasted"); // empty: the digits are typed one by one instead
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("twenty digits typed")
        << 2 << QString() << QString() << u"12345678901234567890"_s << u"1234567890123,45"_s;
    QTest::newRow("one digit past fifteen typed")
        << 2 << QString() << QString() << u"9999999999999999"_s << u"9999999999999,99"_s;
    QTest::newRow("twenty digits pasted into an empty field")
        << 2 << QString() << u"12345678901234567890"_s << QString() << QString();
    // "15000" shows "150,00", and a sixteen-digit paste at its end is refused, so "150,00" stays.
    QTest::newRow("a long paste after an amount typed")
        << 2 << u"15000"_s << u"R$ 12.345.678.901.234,56"_s << QString() << u"150,00"_s;
    QTest::newRow("a weight typed past the limit")
        << 3 << QString() << QString() << u"1234567890123456"_s << u"123456789012,345"_s;
}

void MoneyFieldTest::aRefusedEditLeavesTheFieldNotHoldingTheTypedAmount()
{
    QFETCH(int, decimals);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Window window(decimals);
    // The spy is attached before anything is typed, so every change of the flag is counted; an
    // empty before types nothing and the flag starts true.
    QSignalSpy holding(window.field, &ui::MoneyField::holdsTypedAmountChanged);
    QTest::keyClicks(window.field, before);
    QVERIFY(window.field->holdsTypedAmount());
    QVERIFY(holding.isEmpty());

    // Captures pasted and typed by value and window by reference; an empty pasted means typing
    // typed, otherwise the clipboard text is pasted at the end with Ctrl+V.
    const auto overflow = [&window, pasted, typed] {
        if (pasted.isEmpty()) {
            QTest::keyClicks(window.field, typed);
            return;
        }
        QApplication::clipboard()->setText(pasted);
        window.field->end(false);
        QTest::keyClick(window.field, Qt::Key_V, Qt::ControlModifier);
    };
    overflow();
    QCOMPARE(window.field->text(), shown);
    QVERIFY(!window.field->holdsTypedAmount());
    // Exactly one change, to false.
    QCOMPARE(holding.size(), 1);
    QCOMPARE(holding.at(0).at(0).toBool(), false);

    // Coming back to the field, the operator is told again why it holds less than was typed.
    window.below->setFocus();
    // Losing focus hides the note without restoring the flag, and regaining focus shows the note
    // again.
    QVERIFY(!window.field->limitNote()->isVisible());
    QVERIFY(!window.field->holdsTypedAmount());
    window.field->setFocus();
    QVERIFY(window.field->limitNote()->isVisible());

    // Refused again, it still does not; the next edit the field takes, made with the note in
    // view, is what the operator now means.
    overflow();
    QCOMPARE(window.field->text(), shown);
    QVERIFY(!window.field->holdsTypedAmount());
    // A second refusal emits nothing, since the flag is already false.
    QCOMPARE(holding.size(), 1);
    window.field->selectAll();
    // Typing over the whole selection is an accepted edit: the text becomes "5", the flag turns
    // true with a second signal, and the note hides.
    QTest::keyClick(window.field, Qt::Key_5);
    QCOMPARE(window.field->text(), u"5"_s);
    QVERIFY(window.field->holdsTypedAmount());
    QCOMPARE(holding.size(), 2);
    QCOMPARE(holding.at(1).at(0).toBool(), true);
    QVERIFY(!window.field->limitNote()->isVisible());
}

void MoneyFieldTest::aTextTheDialogSetsIsHeldWhole_data()
{
    QTest::addColumn<bool>("setQuietly");
    QTest::newRow("with the field's signals") << false;
    QTest::newRow("with the field's signals blocked") << true;
}

void MoneyFieldTest::aTextTheDialogSetsIsHeldWhole()
{
    QFETCH(bool, setQuietly);
    Window window(2);
    // Twenty digits typed leave a cut amount, so the flag is false before the dialog's text
    // arrives.
    QTest::keyClicks(window.field, u"98765432109876543210"_s);
    QVERIFY(!window.field->holdsTypedAmount());

    // The dialog proposes an amount of its own in place of the one that was cut.
    if (setQuietly) {
        const QSignalBlocker quiet(window.field);
        window.field->setText(u"150,00"_s);
    } else {
        QSignalSpy holding(window.field, &ui::MoneyField::holdsTypedAmountChanged);
        window.field->setText(u"150,00"_s);
        QCOMPARE(holding.size(), 1);
        // Unblocked, setText emits the change to true once and hides the note; blocked, only the
        // flag itself is checked afterwards.
        QCOMPARE(holding.at(0).at(0).toBool(), true);
        QVERIFY(!window.field->limitNote()->isVisible());
    }
    QVERIFY(window.field->holdsTypedAmount());
}

QTEST_MAIN(MoneyFieldTest)

#include "tst_money_field.moc"
