/*
 * Tests the change-password dialog opened over the signed-in HomePage. It checks the dialog's
 * empty masked fields and starting focus, which confirmations reach the change-password endpoint
 * and with what body, and the outcome dialog for each backend answer. It also checks that
 * ChangePasswordController outlives the dialog until its request ends. The Dialog helper holds
 * guarded pointers to the overlay and its card, so the tests can tell when either has been
 * deleted. Requests are picked out by path, and their bodies are decoded as JSON.
 */
#include "app/controllers/change_password_controller.h"
#include "app/views/home_page/change_password_modal.h"
#include "app/views/home_page/home_page.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"
#include "ui/container.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

const QString changePath = u"/cms/v1/users/change_password"_s;
// Shown for both the 400 and the 500 answers. The message the backend sends is never shown.
const QString failureMessage = u"Erro ao trocar de senha. Tente novamente ou consulte os "
                               u"requisitos para uma nova senha."_s;
// Long enough for a request that was sent to reach the fake backend.
constexpr int requestWindow = 300;

// Both pointers turn null once their object is deleted. modal is the overlay's card.
struct Dialog
{
    QPointer<ui::Overlay> overlay;
    QPointer<ChangePasswordModal> modal;

    QLineEdit *field(const QString &name) const { return modal->findChild<QLineEdit *>(name); }
    QPushButton *action(const QString &text) const
    {
        // Returns the first button whose text matches exactly, case included, and null if none
        // does.
        for (QPushButton *button : modal->actions()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }
    void fill(const QString &current, const QString &newPassword, const QString &confirmation)
    {
        // keyClicks sends real key events, so the fields' own input handling runs, in the order
        // current, new, confirmation.
        QTest::keyClicks(field(u"currentPassword"_s), current);
        QTest::keyClicks(field(u"newPassword"_s), newPassword);
        QTest::keyClicks(field(u"confirmPassword"_s), confirmation);
    }
};

// The signed-in shell with the dialog open over it.
Dialog openDialog(testing::UiTestEnvironment &env)
{
    testing::signInStore();
    env.navigator().replaceAll(new HomePage(HomePage::newSale));
    ui::Overlay *overlay = ChangePasswordModal::open();
    // modal is null if the card is not a ChangePasswordModal.
    return Dialog{overlay, qobject_cast<ChangePasswordModal *>(overlay->card())};
}

QList<FakeBackend::Request> changeRequests(const FakeBackend &backend)
{
    QList<FakeBackend::Request> found;
    // Filters by path only, whatever the method.
    for (const FakeBackend::Request &request : backend.requests()) {
        if (request.path == changePath)
            found.append(request);
    }
    return found;
}

QStringList actionTexts(const ui::AlertDialog *dialog)
{
    QStringList texts;
    for (const QPushButton *button : dialog->actions())
        texts.append(button->text());
    return texts;
}

} // namespace

class ChangePasswordTest : public QObject
{
    Q_OBJECT

private slots:
    void opensEmptyWithTheFocusOnTheCurrentPassword()
    {
        testing::UiTestEnvironment env;
        Dialog dialog = openDialog(env);
        QVERIFY(dialog.modal);
        QCOMPARE(env.topDialogTitle(), u"ALTERAR SENHA"_s);
        QCOMPARE(actionTexts(dialog.modal), QStringList({u"Cancelar"_s, u"Confirmar"_s}));
        const QList<std::pair<QString, QString>> fields = {
            {u"currentPassword"_s, u"Informe a senha atual"_s},
            {u"newPassword"_s, u"Informe a nova senha"_s},
            {u"confirmPassword"_s, u"Confirme a nova senha"_s},
        };
        for (const auto &[name, label] : fields) {
            QLineEdit *field = dialog.field(name);
            QVERIFY2(field, qPrintable(name));
            QCOMPARE(field->text(), QString());
            QCOMPARE(dialog.modal->findChild<QLabel *>(name + u"Label"_s)->text(), label);
            QTest::keyClicks(field, u"ab1"_s);
            // The fields are in password mode, so each typed character shows as a bullet: three
            // characters give three bullets.
            QCOMPARE(field->displayText(), u"•••"_s);
        }
        // QTRY because focus lands only after the dialog is shown.
        QTRY_COMPARE(QApplication::focusWidget(), dialog.field(u"currentPassword"_s));

        // Another opening starts over.
        QTest::mouseClick(dialog.action(u"Cancelar"_s), Qt::LeftButton);
        // After Cancelar the overlay is either deleted or hidden.
        QVERIFY(dialog.overlay.isNull() || !dialog.overlay->isVisible());
        Dialog again = Dialog{ChangePasswordModal::open(), nullptr};
        // The modal is looked up after the overlay exists, and a fresh opening has empty fields.
        again.modal = qobject_cast<ChangePasswordModal *>(again.overlay->card());
        QCOMPARE(again.field(u"newPassword"_s)->text(), QString());
    }

    void confirmClosesAtOnceAndSendsOnlyAMatchingConfirmation_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("status"); // 0: nothing may be sent
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("button");
        QTest::newRow("confirmation differs by one character")
            << u"segredo1"_s << u"NovaSenha9!"_s << u"NovaSenha9?"_s << 0 << QString() << QString()
            << QString();
        QTest::newRow("confirmation differs in case")
            << u"segredo1"_s << u"ipe2025"_s << u"Ipe2025"_s << 0 << QString() << QString()
            << QString();
        QTest::newRow("accepted") << u"segredo1"_s << u"NovaSenha9!"_s << u"NovaSenha9!"_s << 201
                                  << u"Senha Alterada"_s << u"Você alterou sua senha com sucesso!"_s
                                  << u"Ok"_s;
        QTest::newRow("wrong current password")
            << u"errada"_s << u"NovaSenha9!"_s << u"NovaSenha9!"_s << 400
            << u"Nova senha inválida"_s << failureMessage << u"Fechar"_s;
        QTest::newRow("server error")
            << u"segredo1"_s << u"NovaSenha9!"_s << u"NovaSenha9!"_s << 500
            << u"Nova senha inválida"_s << failureMessage << u"Fechar"_s;
        QTest::newRow("both new fields empty")
            << u"segredo1"_s << QString() << QString() << 201 << u"Senha Alterada"_s
            << u"Você alterou sua senha com sucesso!"_s << u"Ok"_s;
    }

    void confirmClosesAtOnceAndSendsOnlyAMatchingConfirmation()
    {
        QFETCH(QString, current);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, button);
        testing::UiTestEnvironment env;
        env.backend.on("POST", changePath,
                       FakeBackend::json(status ? status : 201,
                                         R"({"message": "A senha atual não confere."})"));
        Dialog dialog = openDialog(env);
        dialog.fill(current, newPassword, confirmation);

        QTest::mouseClick(dialog.action(u"Confirmar"_s), Qt::LeftButton);
        // The dialog closes as soon as Confirmar is pressed, before any answer and even when
        // nothing is sent.
        QVERIFY(env.overlays().overlays().isEmpty());

        if (status == 0) {
            // Gives a request sent by mistake time to reach the backend.
            QTest::qWait(requestWindow);
            QVERIFY(changeRequests(env.backend).isEmpty());
            QVERIFY(env.overlays().overlays().isEmpty());
            return;
        }
        // The outcome dialog appears only once the backend answers.
        QTRY_COMPARE(env.topDialogTitle(), title);
        QCOMPARE(env.topDialogMessage(), message);
        QCOMPARE(actionTexts(env.topDialog()), QStringList{button});
        const QList<FakeBackend::Request> sent = changeRequests(env.backend);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
        // The body carries only the current and new passwords. The confirmation is not sent.
        QCOMPARE(body, QJsonObject({{"password"_L1, current}, {"new_password"_L1, newPassword}}));
        // The sign-in is left as it was.
        QCOMPARE(SignedInState::authToken(), std::optional(u"token-of-marina"_s));
    }

    void cancelSendsNothing()
    {
        testing::UiTestEnvironment env;
        Dialog dialog = openDialog(env);
        dialog.fill(u"segredo1"_s, u"NovaSenha9!"_s, u"NovaSenha9!"_s);

        // Cancelling also closes the dialog at once.
        QTest::mouseClick(dialog.action(u"Cancelar"_s), Qt::LeftButton);
        QVERIFY(env.overlays().overlays().isEmpty());
        QTest::qWait(requestWindow);
        QVERIFY(changeRequests(env.backend).isEmpty());
        QVERIFY(env.overlays().overlays().isEmpty());
    }

    void theControllerOutlivesTheDialogUntilItsRequestEnds()
    {
        testing::UiTestEnvironment env;
        env.backend.on("POST", changePath, FakeBackend::json(201, R"({"message": "ok"})"));
        Dialog dialog = openDialog(env);
        // A weak_ptr observes the controller without keeping it alive.
        const std::weak_ptr<ChangePasswordController> controller =
            ui::Container::instance().find<ChangePasswordController>();
        QVERIFY(!controller.expired());
        dialog.fill(u"segredo1"_s, u"NovaSenha9!"_s, u"NovaSenha9!"_s);

        QTest::mouseClick(dialog.action(u"Confirmar"_s), Qt::LeftButton);
        // The dialog goes before the backend can answer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.modal.isNull());
        // The container has dropped the controller, yet something still holds it while the request
        // is pending.
        QVERIFY(!ui::Container::instance().find<ChangePasswordController>());
        QVERIFY(!controller.expired());

        QTRY_COMPARE(env.topDialogTitle(), u"Senha Alterada"_s);
        // The controller is released only after the answer has been handled and the outcome dialog
        // shown.
        QTRY_VERIFY(controller.expired());
    }
};

QTEST_MAIN(ChangePasswordTest)
#include "tst_change_password.moc"
