/*
 * Qt Test suite that drives the password-recovery page through a UiTestEnvironment whose
 * FakeBackend answers the recovery POST with a canned reply. Each test builds its own environment
 * and reaches the page the way a user does, through openRecovery from the sign-in page. The tests
 * then check the page's widgets, the single request the backend recorded, the dialog the page
 * raises and how leaving rebuilds the sign-in page. The data-driven cases pair the typed email and
 * the way it is submitted with the backend's answer and the dialog texts that answer must produce.
 */
#include "app/views/forget_password_page/forget_password_page.h"
#include "app/views/login_page/login_page.h"
#include "app/widgets/velmiran_submit_button.h"
#include "app/widgets/velmiran_text_form_field.h"
#include "support/ui_test_environment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Registers the answer type with the meta-type system, which QTest::addColumn and QFETCH need
// before they can carry it as a column.
Q_DECLARE_METATYPE(pdv::testing::FakeBackend::Answer)

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;
using testing::UiTestEnvironment;

namespace {

// Route the fake backend is told to answer on, and that the recorded request's path must equal.
const QString recoveryPath = u"/auth/v1/authentications/forgot_password"_s;

// Leaves the first sign-in page, with something typed in it, for the recovery page.
ForgetPasswordPage *openRecovery(const UiTestEnvironment &env)
{
    auto *login = env.page<LoginPage>();
    // qFatal ends the whole test process, because callers go on to use the returned page without
    // checking it.
    if (!login)
        qFatal("The sign-in page is not on top");
    // Both sign-in fields get text first, so the later emptiness checks prove that nothing typed
    // here carries over to the recovery page or to a rebuilt sign-in page.
    QTest::keyClicks(login->emailField(), u"ana.souza@studioipe.com.br"_s);
    QTest::keyClicks(login->passwordField(), u"segredo"_s);
    QTest::mouseClick(login->forgetPasswordLink(), Qt::LeftButton);
    return env.page<ForgetPasswordPage>();
}

} // namespace

class ForgetPasswordPageTest : public QObject
{
    Q_OBJECT

private slots:
    void theSignInLinkOpensAnEmptyRecoveryPage();
    void sendsTheEmailAsTypedAndTellsTheOutcome_data();
    void sendsTheEmailAsTypedAndTellsTheOutcome();
    void leavingBuildsANewEmptySignInPage_data();
    void leavingBuildsANewEmptySignInPage();
};

void ForgetPasswordPageTest::theSignInLinkOpensAnEmptyRecoveryPage()
{
    UiTestEnvironment env;
    ForgetPasswordPage *page = openRecovery(env);
    QVERIFY(page);
    // The navigator holds one page, so the recovery page replaced the sign-in page instead of
    // stacking on it.
    QCOMPARE(env.navigator().pages().size(), 1);
    QCOMPARE(page->emailField()->text(), QString());
    QCOMPARE(page->emailField()->echoMode(), QLineEdit::Normal);
    QVERIFY(page->sendButton()->isEnabled());
    QCOMPARE(page->sendButton()->text(), u"Enviar"_s);
    QCOMPARE(page->backButton()->text(), u"Voltar"_s);
    // Focus arrives through the event loop, so QTRY_VERIFY keeps processing events until it lands
    // or the timeout runs out.
    QTRY_VERIFY(page->emailField()->hasFocus());
}

// Each row is the email typed, whether Return submits it instead of the button, the backend's
// answer, and the dialog title, message and single button label expected.
void ForgetPasswordPageTest::sendsTheEmailAsTypedAndTellsTheOutcome_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<FakeBackend::Answer>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("button");

    const QString sentTitle = u"Email enviado"_s;
    const QString sent = u"Você receberá no seu email as instruções para gerar uma nova senha"_s;
    const QString invalidTitle = u"Email inválido"_s;
    const QString invalid = u"Email não encontrado na nossa base de dados"_s;
    const FakeBackend::Answer accepted = FakeBackend::json(201, "{}");
    QTest::newRow("sent with Enviar")
        << u"ana.souza@studioipe.com.br"_s << false << accepted << sentTitle << sent << u"Ok"_s;
    QTest::newRow("sent with Enter")
        << u"ana.souza@studioipe.com.br"_s << true << accepted << sentTitle << sent << u"Ok"_s;
    // With an empty email the page still posts, sending an empty "email" value, and the 422 reply
    // leads to the same dialog as every other failure.
    QTest::newRow("empty e-mail") << QString() << false
                                  << FakeBackend::json(422,
                                                       R"({"error": "O e-mail é obrigatório"})")
                                  << invalidTitle << invalid << u"Fechar"_s;
    QTest::newRow("unknown e-mail")
        << u"ninguem@exemplo.com.br"_s << true
        << FakeBackend::json(404, R"({"error": "Usuário não encontrado"})") << invalidTitle
        << invalid << u"Fechar"_s;
    QTest::newRow("backend error") << u"ana.souza@studioipe.com.br"_s << false
                                   << FakeBackend::json(500, R"({"status": "falhou"})")
                                   << invalidTitle << invalid << u"Fechar"_s;
    // Built by hand instead of with FakeBackend::json so the reply carries an HTML body and
    // content type that cannot be parsed as JSON.
    QTest::newRow("answer that is not JSON")
        << u"ana.souza@studioipe.com.br"_s << false
        << FakeBackend::Answer{502, "<html>Bad Gateway</html>", "text/html", {}} << invalidTitle
        << invalid << u"Fechar"_s;
}

void ForgetPasswordPageTest::sendsTheEmailAsTypedAndTellsTheOutcome()
{
    QFETCH(QString, email);
    QFETCH(bool, byEnter);
    QFETCH(FakeBackend::Answer, answer);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, button);
    UiTestEnvironment env;
    // The answer is registered before the page exists, so the one request the page sends finds it.
    env.backend.on("POST", recoveryPath, answer);
    ForgetPasswordPage *page = openRecovery(env);
    QTest::keyClicks(page->emailField(), email);

    if (byEnter)
        QTest::keyClick(page->emailField(), Qt::Key_Return);
    else
        QTest::mouseClick(page->sendButton(), Qt::LeftButton);
    // These checks run straight after the click, before the reply is handled, so the send button
    // is disabled while a request is pending but both ways back stay usable.
    QVERIFY(!page->sendButton()->isEnabled());
    QVERIFY(page->backButton()->isEnabled());
    QVERIFY(page->backArrow()->isEnabled());

    QTRY_COMPARE(env.topDialogTitle(), title);
    // "Enviar" is back behind the dialog.
    QVERIFY(page->sendButton()->isEnabled());
    QCOMPARE(env.topDialogMessage(), message);
    const QList<QPushButton *> actions = env.topDialog()->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.first()->text(), button);
    // Exactly one request reaches the backend, and its JSON body holds only the email exactly as
    // typed.
    QCOMPARE(env.backend.requests().size(), 1);
    QCOMPARE(env.backend.lastRequest().path, recoveryPath);
    QCOMPARE(QJsonDocument::fromJson(env.backend.lastRequest().body).object(),
             QJsonObject({{"email"_L1, email}}));

    // Dismissing the dialog removes every overlay and leaves the same page on top, with the typed
    // email still in place.
    QTest::mouseClick(actions.first(), Qt::LeftButton);
    QVERIFY(env.overlays().overlays().isEmpty());
    QCOMPARE(env.page<ForgetPasswordPage>(), page);
    QCOMPARE(page->emailField()->text(), email);
}

void ForgetPasswordPageTest::leavingBuildsANewEmptySignInPage_data()
{
    QTest::addColumn<bool>("byArrow");
    QTest::newRow("Voltar") << false;
    QTest::newRow("back arrow") << true;
}

void ForgetPasswordPageTest::leavingBuildsANewEmptySignInPage()
{
    QFETCH(bool, byArrow);
    UiTestEnvironment env;
    // QPointer becomes null once the first sign-in page is deleted, which lets the test tell a
    // rebuilt page from the original.
    const QPointer<LoginPage> first = env.page<LoginPage>();
    ForgetPasswordPage *recovery = openRecovery(env);
    QTest::keyClicks(recovery->emailField(), u"ana.souza@studioipe.com.br"_s);

    if (byArrow)
        QTest::mouseClick(recovery->backArrow(), Qt::LeftButton);
    else
        QTest::mouseClick(recovery->backButton(), Qt::LeftButton);
    // Pages removed with deleteLater are destroyed only when deferred-delete events run, so they
    // are flushed here before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto *login = env.page<LoginPage>();
    QVERIFY(login);
    QVERIFY(!first);
    QCOMPARE(env.navigator().pages().size(), 1);
    QCOMPARE(login->emailField()->text(), QString());
    QCOMPARE(login->passwordField()->text(), QString());
    QTRY_VERIFY(login->emailField()->hasFocus());

    // Opening recovery again also yields an empty page, and leaving never contacted the backend.
    QTest::mouseClick(login->forgetPasswordLink(), Qt::LeftButton);
    QVERIFY(env.page<ForgetPasswordPage>());
    QCOMPARE(env.page<ForgetPasswordPage>()->emailField()->text(), QString());
    QVERIFY(env.backend.requests().isEmpty());
}

QTEST_MAIN(ForgetPasswordPageTest)
#include "tst_forget_password_page.moc"
