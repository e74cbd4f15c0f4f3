/*
 * Opens the stock adjustment dialog through Fit::open for an item id and type, then drives it as a
 * user would: typing, pressing Entrada and Saída, SALVAR, CANCELAR, a tap outside and Escape. The
 * tests check the form's captions and colours, the input filter, the exact POST body sent to
 * /cms/v1/adjusts/<id>, the validation messages, and the timing of the close that follows a save.
 * The callback given to Fit::open only counts its runs in m_saved. The QPointers in Opened turn
 * null once the overlay or dialog is gone, which is how the tests see the dialog close. A spy on
 * the AdjustController's changed signal marks when a request starts and when its answer is in.
 */
#include "app/controllers/adjust_controller.h"
#include "app/views/stock/fit.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"
#include "ui/feedback.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// Expected button fills: green for a chosen Entrada, red for a chosen Saída, grey for whichever is
// not chosen.
const QColor green(0x4c, 0xaf, 0x50);
const QColor red(0xf4, 0x43, 0x36);
const QColor grey(0x9e, 0x9e, 0x9e);

// Validation texts shown under the quantity and reason fields.
const QString noQuantity = u"Digite a quantidade."_s;
const QString notWhole = u"A quantidade deve ser um número inteiro."_s;
const QString noReason = u"Digite o motivo / razão."_s;

// Finds a child by object name. A missing one aborts the run with its name, instead of handing the
// test a null pointer.
template <class Widget> Widget *part(QWidget *dialog, const char *name)
{
    Widget *widget = dialog->findChild<Widget *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("The dialog has no %s", name);
    return widget;
}

QLineEdit *quantityField(Fit *dialog)
{
    return part<QLineEdit>(dialog, "fitQuantity");
}

QLineEdit *reasonField(Fit *dialog)
{
    return part<QLineEdit>(dialog, "fitReason");
}

void typeInto(QLineEdit *field, const QString &text)
{
    // Focus, then select all, so typed text replaces what the field holds. An empty text types
    // nothing and leaves the field as it was.
    field->setFocus();
    field->selectAll();
    // "Devolução", "Uso no salão" and the reason with a tab fail this check, so they go through
    // insert.
    bool ascii = true;
    for (const QChar character : text)
        ascii = ascii && character.unicode() < 0x80;
    // Key events carry Latin letters only; other text goes in as a typed insertion.
    if (ascii)
        QTest::keyClicks(field, text);
    else
        field->insert(text);
}

// The colour the button is filled with, away from its text.
QColor fillOf(QPushButton *button)
{
    // Renders the button and samples the pixel six in from the left edge, at mid-height.
    const QImage image = button->grab().toImage();
    return image.pixelColor(6, image.height() / 2);
}

// The message of the dialog on top: the success card's or the error dialog's.
QString outcomeShown(const testing::UiTestEnvironment &env)
{
    // When there is no dialog, or it is not the success card, the environment's message of the top
    // dialog is used.
    ui::AlertDialog *dialog = env.topDialog();
    if (dialog && dialog->objectName() == u"successCard"_s)
        return dialog->findChild<QLabel *>(u"successMessage"_s)->text();
    return env.topDialogMessage();
}

// QPointers become null when their object is destroyed, so `!fit.overlay` shows the dialog has
// closed.
struct Opened
{
    QPointer<ui::Overlay> overlay;
    QPointer<Fit> dialog;
};

} // namespace

class FitTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<testing::UiTestEnvironment>();
        testing::signInStore();
        // Each test starts with a blank page under the overlays and the save counter at zero.
        m_env->navigator().replaceAll(new QWidget);
        m_saved = 0;
    }

    void cleanup() { m_env.reset(); }

    void opensEmptyWithEntryChosenAndTheFocusInTheQuantity()
    {
        // Item 42 as a Product.
        const Opened fit = open(42, u"Product"_s);
        QCOMPARE(m_env->topDialog(), fit.dialog.data());
        QCOMPARE(m_env->topDialogTitle(), u"Novo Ajuste"_s);
        QCOMPARE(testing::actionTexts(fit.dialog), (QStringList{u"CANCELAR"_s, u"SALVAR"_s}));
        QCOMPARE(part<QLabel>(fit.dialog, "fitQuantityCaption")->text(), u"Quantidade"_s);
        QCOMPARE(part<QLabel>(fit.dialog, "fitOperationCaption")->text(), u"Operação"_s);
        QCOMPARE(quantityField(fit.dialog)->placeholderText(), u"Quantidade"_s);
        QCOMPARE(reasonField(fit.dialog)->placeholderText(), u"Motivo / Razão"_s);
        QCOMPARE(quantityField(fit.dialog)->text(), QString());
        QCOMPARE(reasonField(fit.dialog)->text(), QString());
        // Focus arrives after the dialog shows, so it is polled.
        QTRY_COMPARE(QApplication::focusWidget(), quantityField(fit.dialog));
        QCOMPARE(fit.dialog->itemId(), 42);
        QCOMPARE(fit.dialog->itemType(), u"Product"_s);

        QPushButton *entry = part<QPushButton>(fit.dialog, "fitEntry");
        QPushButton *exit = part<QPushButton>(fit.dialog, "fitExit");
        QCOMPARE(entry->text(), u"Entrada"_s);
        QCOMPARE(exit->text(), u"Saída"_s);
        // A new dialog starts on Entrada.
        QVERIFY(fit.dialog->isEntry());
        QCOMPARE(fillOf(entry), green);
        QCOMPARE(fillOf(exit), grey);

        // Pressing Saída switches the choice and both fills.
        QTest::mouseClick(exit, Qt::LeftButton);
        QVERIFY(!fit.dialog->isEntry());
        QCOMPARE(fillOf(entry), grey);
        QCOMPARE(fillOf(exit), red);
        // Choosing again what is chosen changes nothing; both stay enabled.
        QTest::mouseClick(exit, Qt::LeftButton);
        QCOMPARE(fillOf(exit), red);
        QVERIFY(entry->isEnabled() && exit->isEnabled());

        QTest::mouseClick(entry, Qt::LeftButton);
        QVERIFY(fit.dialog->isEntry());
        QCOMPARE(fillOf(entry), green);
        QCOMPARE(fillOf(exit), grey);
    }

    void onlyDigitsAndSeparatorsCanBeTyped()
    {
        const Opened fit = open(42, u"Product"_s);
        QLineEdit *quantity = quantityField(fit.dialog);
        // Letters, the minus, the space and the plus are dropped; digits, commas and points stay,
        // giving "1,2.34".
        typeInto(quantity, u"a1b,2.3-x 4+e"_s);
        QCOMPARE(quantity->text(), u"1,2.34"_s);
        // A pasted text goes through the same filter.
        quantity->clear();
        // An insertion with any refused character is refused whole, leaving the field empty.
        quantity->insert(u"12 caixas"_s);
        QCOMPARE(quantity->text(), QString());
        // Separators alone pass the filter, so "1.000" is accepted here even though saving refuses
        // it as not whole.
        quantity->insert(u"1.000"_s);
        QCOMPARE(quantity->text(), u"1.000"_s);
        // The reason takes any text.
        typeInto(reasonField(fit.dialog), u"Avaria: 2 un."_s);
        QCOMPARE(reasonField(fit.dialog)->text(), u"Avaria: 2 un."_s);
    }

    // The body is compared byte for byte, so the key order id, reason, operator, quantity, status
    // is part of what is checked.
    void sendsTheAdjustmentAtOnce_data()
    {
        QTest::addColumn<qint64>("itemId");
        QTest::addColumn<QString>("itemType");
        QTest::addColumn<QStringList>("choices"); // the direction buttons pressed, in order
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QByteArray>("body");
        // operator is the text "true" for an entry and "false" for an exit, not a JSON boolean.
        QTest::newRow("an entry without touching the buttons")
            << qint64(42) << u"Product"_s << QStringList() << u"12"_s << u"Compra de estoque"_s
            << QByteArray(R"({"id":42,"reason":"Compra de estoque","operator":"true",)"
                          R"("quantity":12,"status":"DONE"})");
        QTest::newRow("an exit")
            << qint64(42) << u"Product"_s << QStringList{u"fitExit"_s} << u"3"_s
            << u"Quebra na vitrine"_s
            << QByteArray(R"({"id":42,"reason":"Quebra na vitrine","operator":"false",)"
                          R"("quantity":3,"status":"DONE"})");
        QTest::newRow("an exit and back to an entry")
            << qint64(42) << u"Product"_s << QStringList{u"fitExit"_s, u"fitEntry"_s} << u"5"_s
            << u"Devolução"_s
            << QByteArray(R"({"id":42,"reason":"Devolução","operator":"true",)"
                          R"("quantity":5,"status":"DONE"})");
        QTest::newRow("a material, the same shape")
            << qint64(9001) << u"Material"_s << QStringList{u"fitExit"_s} << u"2"_s
            << u"Uso no salão"_s
            << QByteArray(R"({"id":9001,"reason":"Uso no salão","operator":"false",)"
                          R"("quantity":2,"status":"DONE"})");
        // "0010" goes out as the number 10, and the spaces and tab around the reason are trimmed.
        QTest::newRow("the reason trimmed")
            << qint64(7) << u"Product"_s << QStringList() << u"0010"_s << u"  Inventário \t"_s
            << QByteArray(R"({"id":7,"reason":"Inventário","operator":"true",)"
                          R"("quantity":10,"status":"DONE"})");
        // Blanks trim to an empty reason, which is sent rather than refused.
        QTest::newRow("a reason of blanks goes out empty")
            << qint64(7) << u"Material"_s << QStringList() << u"1"_s << u"   "_s
            << QByteArray(R"({"id":7,"reason":"","operator":"true","quantity":1,)"
                          R"("status":"DONE"})");
        // 2147483647, the largest 32-bit signed value, is still accepted; 99999999999 is refused
        // in the broken-form test.
        QTest::newRow("the largest quantity")
            << qint64(7) << u"Product"_s << QStringList() << u"2147483647"_s << u"x"_s
            << QByteArray(R"({"id":7,"reason":"x","operator":"true","quantity":2147483647,)"
                          R"("status":"DONE"})");
    }

    void sendsTheAdjustmentAtOnce()
    {
        QFETCH(qint64, itemId);
        QFETCH(QString, itemType);
        QFETCH(QStringList, choices);
        QFETCH(QString, quantity);
        QFETCH(QString, reason);
        QFETCH(QByteArray, body);
        // The item id is part of the path.
        const QString path = u"/cms/v1/adjusts/%1"_s.arg(itemId);
        m_env->backend.on("POST", path, FakeBackend::json(201, "{}"));

        const Opened fit = open(itemId, itemType);
        // The choices are object names of the direction buttons, pressed in order.
        for (const QString &choice : choices)
            QTest::mouseClick(part<QPushButton>(fit.dialog, choice.toLatin1().constData()),
                              Qt::LeftButton);
        typeInto(quantityField(fit.dialog), quantity);
        typeInto(reasonField(fit.dialog), reason);
        const std::shared_ptr<AdjustController> controller =
            ui::Container::instance().find<AdjustController>();
        QVERIFY(controller);
        // changed is counted from just before the press.
        QSignalSpy notified(controller.get(), &ui::Controller::changed);
        QPushButton *save = testing::action(fit.dialog, u"SALVAR"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        // The request is under way on the press, before the dialog's second can end.
        QCOMPARE(notified.size(), 1);
        // The dialog still exists at this point.
        QVERIFY(fit.dialog);
        // A second press while the dialog is closing moves the stock only once.
        QTest::mouseClick(save, Qt::LeftButton);

        // Waits up to ten seconds for the one request.
        QTRY_COMPARE_WITH_TIMEOUT(m_env->backend.requests().size(), 1, 10'000);
        const FakeBackend::Request &sent = m_env->backend.lastRequest();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, path);
        QCOMPARE(sent.body, body);
        // The overlay closes and the callback runs once. The request count is still one, so the
        // second press sent nothing.
        QTRY_VERIFY(!fit.overlay);
        QCOMPARE(m_saved, 1);
        QCOMPARE(m_env->backend.requests().size(), 1);
    }

    // Only 201 counts as accepted. A 1500 ms delay makes the answer arrive after the dialog has
    // closed.
    void closesASecondAfterSaveAndRunsOnSavedWhateverTheAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("answerDelay");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted before the close") << 201 << 0 << true;
        QTest::newRow("refused before the close") << 500 << 0 << false;
        QTest::newRow("200 is no acceptance") << 200 << 0 << false;
        QTest::newRow("accepted after the close") << 201 << 1500 << true;
        QTest::newRow("refused after the close") << 500 << 1500 << false;
    }

    void closesASecondAfterSaveAndRunsOnSavedWhateverTheAnswer()
    {
        QFETCH(int, status);
        QFETCH(int, answerDelay);
        QFETCH(bool, accepted);
        const QString path = u"/cms/v1/adjusts/42"_s;
        m_env->backend.on("POST", path,
                          FakeBackend::json(status, R"({"messages": ["Estoque bloqueado"]})"));
        // Every request waits answerDelay ms before its answer.
        m_env->backend.setDelay(
            [answerDelay](const FakeBackend::Request &) { return answerDelay; });

        const Opened fit = open(42, u"Product"_s);
        const std::shared_ptr<AdjustController> controller =
            ui::Container::instance().find<AdjustController>();
        QVERIFY(controller);
        QSignalSpy notified(controller.get(), &ui::Controller::changed);
        typeInto(quantityField(fit.dialog), u"4"_s);
        typeInto(reasonField(fit.dialog), u"Contagem"_s);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(testing::action(fit.dialog, u"SALVAR"_s), Qt::LeftButton);
        QCOMPARE(notified.size(), 1);

        const QString message = accepted ? u"Ajuste concluído com sucesso!"_s
                                         : u"Não foi possível realizar o ajuste!"_s;
        // With an immediate answer, the outcome dialog opens over the still-open adjustment
        // dialog: two overlays, and no callback yet.
        if (answerDelay == 0) {
            // The outcome shows above the dialog, which stays for now.
            QTRY_COMPARE(outcomeShown(*m_env), message);
            QVERIFY(fit.overlay);
            QCOMPARE(m_env->overlays().overlays().size(), 2);
            QCOMPARE(m_saved, 0);
        }
        QTRY_VERIFY(!fit.overlay);
        // The close comes no sooner than Fit::closeMilliseconds after the press, with 50 ms of
        // slack.
        QVERIFY2(clock.elapsed() >= Fit::closeMilliseconds - 50,
                 qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
        QCOMPARE(m_saved, 1);
        // With a late answer, the dialog closes first and leaves no overlay. The outcome shows up
        // to ten seconds later.
        if (answerDelay > 0) {
            QVERIFY(m_env->overlays().overlays().isEmpty());
            QTRY_COMPARE_WITH_TIMEOUT(outcomeShown(*m_env), message, 10'000);
        }
        // The outcome stays when the dialog goes.
        QCOMPARE(m_env->overlays().overlays().size(), 1);
        // The second changed marks the answer.
        QTRY_COMPARE(notified.size(), 2);
        if (accepted) {
            // The success card cannot be dismissed by the user and leaves on its own.
            QCOMPARE(m_env->overlays().top()->barrier(), ui::Barrier::NotDismissible);
            // With the two seconds and a 1500 ms delay, the bound below is (1500 + 2000) * 9 / 10
            // = 3150 ms; with no delay it is 1800 ms.
            QTRY_VERIFY_WITH_TIMEOUT(m_env->overlays().overlays().isEmpty(), 10'000);
            // Two seconds, not one, from an answer that came no sooner than its delay. Qt's
            // coarse timers may fire up to 5% early.
            QVERIFY2(clock.elapsed() >= (answerDelay + ui::Feedback::successMilliseconds) * 9 / 10,
                     qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
        } else {
            QCOMPARE(m_env->topDialogTitle(), u"Erro"_s);
            QCOMPARE(testing::actionTexts(m_env->topDialog()), QStringList{u"Fechar"_s});
            // It stays past the success card's two seconds, until "Fechar".
            QTest::qWait(2300);
            // The error dialog is still the one on top.
            QCOMPARE(outcomeShown(*m_env), message);
            QTest::mouseClick(testing::action(m_env->topDialog(), u"Fechar"_s), Qt::LeftButton);
            QVERIFY(m_env->overlays().overlays().isEmpty());
        }
        QCOMPARE(m_saved, 1);
        // Exactly one POST, whatever the answer.
        QCOMPARE(m_env->backend.requestsTo("POST", path).size(), 1);
    }

    // An empty message column means that field's error label stays hidden.
    void refusesAnIncompleteOrBrokenForm_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("quantityMessage"); // empty: no message
        QTest::addColumn<QString>("reasonMessage");
        QTest::newRow("nothing typed") << QString() << QString() << noQuantity << noReason;
        QTest::newRow("no quantity") << QString() << u"Contagem"_s << noQuantity << QString();
        QTest::newRow("no reason") << u"5"_s << QString() << QString() << noReason;
        // A comma, a point and a thousands point all give the same not-whole message; only plain
        // digits pass.
        QTest::newRow("a decimal comma") << u"1,5"_s << u"Contagem"_s << notWhole << QString();
        QTest::newRow("a decimal point") << u"1.0"_s << u"Contagem"_s << notWhole << QString();
        QTest::newRow("a thousands point") << u"1.000"_s << u"Contagem"_s << notWhole << QString();
        // 99999999999 does not fit in 32 bits and gets the not-whole message too.
        QTest::newRow("beyond a 32-bit integer")
            << u"99999999999"_s << u"Contagem"_s << notWhole << QString();
        QTest::newRow("a decimal and no reason") << u"2,5"_s << QString() << notWhole << noReason;
    }

    void refusesAnIncompleteOrBrokenForm()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, reason);
        QFETCH(QString, quantityMessage);
        QFETCH(QString, reasonMessage);
        m_env->backend.on("POST", u"/cms/v1/adjusts/42"_s, FakeBackend::json(201, "{}"));
        const Opened fit = open(42, u"Product"_s);
        typeInto(quantityField(fit.dialog), quantity);
        typeInto(reasonField(fit.dialog), reason);
        QTest::mouseClick(testing::action(fit.dialog, u"SALVAR"_s), Qt::LeftButton);

        const QLabel *quantityError = part<QLabel>(fit.dialog, "fitQuantityError");
        const QLabel *reasonError = part<QLabel>(fit.dialog, "fitReasonError");
        // Each error label shows exactly when its row expects a message.
        QCOMPARE(quantityError->isVisible(), !quantityMessage.isEmpty());
        QCOMPARE(reasonError->isVisible(), !reasonMessage.isEmpty());
        if (!quantityMessage.isEmpty())
            QCOMPARE(quantityError->text(), quantityMessage);
        if (!reasonMessage.isEmpty())
            QCOMPARE(reasonError->text(), reasonMessage);
        // What was typed is kept, never cut down to a whole number.
        QCOMPARE(quantityField(fit.dialog)->text(), quantity);

        // Waits past the close time to show that a refused save neither closes the dialog nor
        // sends later.
        QTest::qWait(Fit::closeMilliseconds + 200);
        QVERIFY(m_env->backend.requests().isEmpty());
        QCOMPARE(m_env->topDialog(), fit.dialog.data());
        QCOMPARE(m_saved, 0);

        // Mended, the same dialog saves and its messages go.
        typeInto(quantityField(fit.dialog), u"6"_s);
        // The select-all in typeInto makes this retyping replace the broken text rather than
        // append to it.
        typeInto(reasonField(fit.dialog), u"Contagem"_s);
        QTest::mouseClick(testing::action(fit.dialog, u"SALVAR"_s), Qt::LeftButton);
        // The messages hide on the press that passes validation.
        QVERIFY(!quantityError->isVisible());
        QVERIFY(!reasonError->isVisible());
        QTRY_COMPARE(m_env->backend.requests().size(), 1);
        QCOMPARE(m_env->backend.lastRequest().body,
                 QByteArray(R"({"id":42,"reason":"Contagem","operator":"true","quantity":6,)"
                            R"("status":"DONE"})"));
        QTRY_COMPARE(m_saved, 1);
    }

    // Three ways out without saving.
    void leavingWithoutSavingSendsNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("CANCELAR") << u"cancel"_s;
        QTest::newRow("a tap outside") << u"tap"_s;
        QTest::newRow("Escape") << u"escape"_s;
    }

    void leavingWithoutSavingSendsNothing()
    {
        QFETCH(QString, how);
        m_env->backend.on("POST", u"/cms/v1/adjusts/42"_s, FakeBackend::json(201, "{}"));
        const Opened fit = open(42, u"Product"_s);
        typeInto(quantityField(fit.dialog), u"8"_s);
        typeInto(reasonField(fit.dialog), u"Contagem"_s);
        // The spy is set before leaving, so the one close is counted.
        QSignalSpy closed(fit.overlay.data(), &ui::Overlay::closed);
        if (how == u"cancel"_s) {
            QTest::mouseClick(testing::action(fit.dialog, u"CANCELAR"_s), Qt::LeftButton);
        } else if (how == u"tap"_s) {
            // A press at (5, 5) on the overlay itself, near its corner.
            QTest::mouseClick(fit.overlay, Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            QTest::keyClick(quantityField(fit.dialog), Qt::Key_Escape);
        }
        // Leaving closes at once, unlike a save.
        QCOMPARE(closed.size(), 1);
        QVERIFY(m_env->overlays().overlays().isEmpty());
        // Waits past the close time, in case a send were delayed.
        QTest::qWait(Fit::closeMilliseconds + 200);
        QVERIFY(m_env->backend.requests().isEmpty());
        QCOMPARE(m_saved, 0);
    }

private:
    Opened open(qint64 itemId, const QString &itemType)
    {
        // The onSaved callback only counts its runs.
        ui::Overlay *overlay = Fit::open(itemId, itemType, [this] { ++m_saved; });
        // qobject_cast gives null if the card is not a Fit.
        return Opened{overlay, qobject_cast<Fit *>(overlay->card())};
    }

    std::unique_ptr<testing::UiTestEnvironment> m_env;
    // Runs of the onSaved callback in the current test, reset in init.
    int m_saved = 0;
};

QTEST_MAIN(FitTest)
#include "tst_fit.moc"
