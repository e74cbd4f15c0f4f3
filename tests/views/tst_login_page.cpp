/*
 * Drives the sign-in page through a UiTestEnvironment whose fake backend records every request.
 * Each test sets up the backend's answers, types into the two fields and clicks or presses Enter.
 * It then checks which page, dialog or snack bar ends on top, which requests reached the backend
 * and with what body, and what SignedInState kept. The helpers build sign-in answers by editing
 * the JSON of testing::signInAnswer, locate the unit buttons of the company dialog, and measure
 * the store's file. With that size, a FileSizeLimit can leave exactly a chosen number of bytes for
 * the sign-in to write. Routes must be registered before the click that sends the request.
 */
#include "app/controllers/login_controller.h"
#include "app/views/forget_password_page/forget_password_page.h"
#include "app/views/home_page/home_page.h"
#include "app/views/login_page/login_page.h"
#include "app/views/set_company/company_selection_dialog.h"
#include "app/widgets/velmiran_submit_button.h"
#include "app/widgets/velmiran_text_form_field.h"
#include "services/storage/signed_in_state.h"
#include "services/storage/storage_service.h"
#include "support/file_size_limit.h"
#include "support/optional_values.h"
#include "support/sign_in_answers.h"
#include "support/signed_in_store.h"
#include "support/stalling_server.h"
#include "support/ui_test_environment.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <limits>
#include <memory>
#include <optional>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;
using testing::UiTestEnvironment;

namespace {

// Request paths as the fake backend records them; tests filter and compare recorded requests by
// exact equality with these.
const QString signInPath = u"/auth/v1/authentications/signin"_s;
const QString changePath = u"/cms/v1/users/change_company"_s;
const QString productsPath = u"/cms/v1/products/list"_s;
// The texts the tests expect in the error dialog when the store cannot write to disk, or refuses a
// value the backend sent.
const QString diskFailure = u"Não foi possível gravar no disco deste computador."_s;
const QString storeRefusal =
    u"O servidor enviou um dado que não pode ser gravado neste computador."_s;

// Spaces on both sides: the sign-in sends the texts exactly as typed.
const QString typedEmail = u" ana.souza@studioipe.com.br"_s;
const QString typedPassword = u"senha Ipe 1 "_s;

// Keeps the backend's recorded order and matches the path exactly, so a query string or trailing
// slash would not match; an empty list means no such request was made.
QList<FakeBackend::Request> requestsTo(const UiTestEnvironment &env, const QString &path)
{
    QList<FakeBackend::Request> found;
    for (const FakeBackend::Request &request : env.backend.requests()) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

// QJsonObject equality compares every key, so a sent body with any extra field, or with trimmed
// texts, fails against this two-key object.
QJsonObject signInBody(const QString &email, const QString &password)
{
    return {{"email"_L1, email}, {"password"_L1, password}};
}

QJsonObject bodyOf(const FakeBackend::Request &request)
{
    // A body that is not a JSON object parses to an empty object, which then fails the comparison
    // instead of crashing.
    return QJsonDocument::fromJson(request.body).object();
}

LoginPage *typeIn(const UiTestEnvironment &env, const QString &email, const QString &password)
{
    auto *page = env.page<LoginPage>();
    // Callers dereference the result at once, so a missing page ends the run here with a clear
    // message rather than a null dereference.
    if (!page)
        qFatal("The sign-in page is not on top");
    // keyClicks appends to whatever the field holds; the fields start empty, as the first test
    // checks, so the field ends up with exactly the given text.
    QTest::keyClicks(page->emailField(), email);
    QTest::keyClicks(page->passwordField(), password);
    return page;
}

// The names of the units the sign-in answer for unitCount units lists, in its order.
QStringList unitNames(int unitCount)
{
    // Reads content.companies from the same fixture the fake backend serves, so the expected names
    // follow its order, e.g. the first two names for unitCount 2.
    const QJsonObject answer = QJsonDocument::fromJson(testing::signInAnswer(unitCount)).object();
    QStringList names;
    for (const QJsonValue &unit : answer.value("content"_L1)["companies"_L1].toArray())
        names.append(unit["name"_L1].toString());
    return names;
}

QList<QPushButton *> unitButtons(CompanySelectionDialog *dialog)
{
    // Matches by object name at any depth under the dialog; tests compare the result positionally
    // with the served names, so they rely on the dialog creating its buttons in list order.
    return dialog->findChildren<QPushButton *>(u"unitButton"_s);
}

// The name a unit's button shows.
QLabel *unitName(const QPushButton *button)
{
    return button->findChild<QLabel *>(u"unitName"_s);
}

QString unitNameText(const QPushButton *button)
{
    const QLabel *name = unitName(button);
    // A missing label yields a visible placeholder, so QCOMPARE reports a mismatch instead of
    // dereferencing null.
    return name ? name->text() : u"<no name>"_s;
}

// The sign-in answer of a user of these units, ids from 201 on.
QByteArray signInAnswerWithUnits(const QStringList &names)
{
    // The first unit of the one-unit answer serves as a template, so every field but id and name
    // stays as the fixture has it; three names give ids 201, 202 and 203.
    QJsonObject answer = QJsonDocument::fromJson(testing::signInAnswer(1)).object();
    QJsonObject content = answer.value("content"_L1).toObject();
    const QJsonObject first = content.value("companies"_L1).toArray().first().toObject();
    QJsonArray units;
    for (const QString &name : names) {
        QJsonObject unit = first;
        unit.insert("id"_L1, 201 + units.size());
        unit.insert("name"_L1, name);
        units.append(unit);
    }
    content.insert("companies"_L1, units);
    answer.insert("content"_L1, content);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// Signs a user of two units in and waits for the unit dialog; null when it never opens.
CompanySelectionDialog *signInToUnitDialog(UiTestEnvironment &env)
{
    // Two units is the smallest count that makes the sign-in offer the unit dialog, as the tests
    // with fewer units show.
    testing::serveSignIn(env.backend, 2);
    QTest::mouseClick(typeIn(env, typedEmail, typedPassword)->submitButton(), Qt::LeftButton);
    const auto dialog = [&] {
        return qobject_cast<CompanySelectionDialog *>(env.topDialog());
    };
    // qWaitFor keeps calling the lambda while processing events until it returns non-null or its
    // default timeout passes; the lambda is called once more to hand back the pointer.
    return QTest::qWaitFor(dialog) ? dialog() : nullptr;
}

void verifyReadyToSignIn(LoginPage *page)
{
    // The idle state of the submit button: enabled, no spinner, and the caption "Entrar" back in
    // place.
    QVERIFY(page->submitButton()->isEnabled());
    QVERIFY(!page->submitButton()->spinner());
    QCOMPARE(page->submitButton()->text(), u"Entrar"_s);
}

QByteArray signInWithoutUnitList()
{
    QJsonObject answer = QJsonDocument::fromJson(testing::signInAnswer(1)).object();
    QJsonObject content = answer.value("content"_L1).toObject();
    // The key is removed rather than emptied; failedSignInShowsLoginInvalid expects this answer to
    // end in "Login inválido", unlike an empty list, which opens the home page.
    content.remove("companies"_L1);
    answer.insert("content"_L1, content);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// The sign-in answer of a user whose id is operatorId.
QByteArray signInAsOperator(qint64 operatorId)
{
    // Only content.user.id changes; the rest of the one-unit answer stays, so the sign-in fails
    // only if the store rejects the id.
    QJsonObject answer = QJsonDocument::fromJson(testing::signInAnswer(1)).object();
    QJsonObject content = answer.value("content"_L1).toObject();
    QJsonObject user = content.value("user"_L1).toObject();
    user.insert("id"_L1, operatorId);
    content.insert("user"_L1, user);
    answer.insert("content"_L1, content);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// The product list of the fixtures made long: 400 products, ids from 1000.
QByteArray longProductList()
{
    const QJsonArray fixture = testing::fixture(u"products.json"_s)["content"_L1].toArray();
    QJsonArray products;
    for (int i = 0; i < 400; ++i) {
        // The fixture's products are reused in turn by index modulo their count; ids 1000 to 1399
        // keep all 400 distinct, so the list's size, not duplicates, is what fills the disk.
        QJsonObject product = fixture.at(i % fixture.size()).toObject();
        product.insert("id"_L1, 1000 + i);
        products.append(product);
    }
    return QJsonDocument(QJsonObject{{"content"_L1, products}}).toJson(QJsonDocument::Compact);
}

qint64 storeFileSize()
{
    // Flushing first makes pending writes part of the measured size, so a limit derived from it
    // leaves exactly the intended room.
    StorageService::storage().flush();
    return QFileInfo(StorageService::storage().framesPath()).size();
}

// The paths of the requests from the one at index from on.
QStringList pathsFrom(const UiTestEnvironment &env, qsizetype from)
{
    QStringList paths;
    // sliced needs from to be no greater than the number of requests; callers pass 0 or a count
    // they read earlier.
    for (const FakeBackend::Request &request : env.backend.requests().sliced(from))
        paths.append(request.path);
    return paths;
}

} // namespace

class LoginPageTest : public QObject
{
    Q_OBJECT

private slots:
    void startsEmptyWithTheFocusInUsuario();
    void signInWithFewerThanTwoUnitsOpensNewSale_data();
    void signInWithFewerThanTwoUnitsOpensNewSale();
    void signInWithSeveralUnitsOffersThemOverTheSignInPage_data();
    void signInWithSeveralUnitsOffersThemOverTheSignInPage();
    void theUnitChoiceShowsEveryNameWholeAndAsItIs_data();
    void theUnitChoiceShowsEveryNameWholeAndAsItIs();
    void tappingBesideTheUnitDialogChangesNothing();
    void choosingAUnitOpensNewSaleInIt_data();
    void choosingAUnitOpensNewSaleInIt();
    void refusedUnitChangeLeavesTheUserOnTheSignInPage();
    void aSignInTheDiskCannotKeepSendsNothingMore_data();
    void aSignInTheDiskCannotKeepSendsNothingMore();
    void aUnitChoiceTheDiskCannotKeepSendsNothingMore_data();
    void aUnitChoiceTheDiskCannotKeepSendsNothingMore();
    void failedSignInTellsItsCause_data();
    void failedSignInTellsItsCause();
    void failedSignInShowsLoginInvalid_data();
    void failedSignInShowsLoginInvalid();
    void enterSignsInFromSenhaOnly_data();
    void enterSignsInFromSenhaOnly();
    void controllerOutlivesItsPageUntilTheSignInEnds();
};

// A fresh environment shows the sign-in page with both fields empty, only the password masked and
// the button idle.
void LoginPageTest::startsEmptyWithTheFocusInUsuario()
{
    UiTestEnvironment env;
    auto *page = env.page<LoginPage>();
    QVERIFY(page);
    QCOMPARE(page->emailField()->text(), QString());
    QCOMPARE(page->passwordField()->text(), QString());
    QCOMPARE(page->passwordField()->echoMode(), QLineEdit::Password);
    QCOMPARE(page->emailField()->echoMode(), QLineEdit::Normal);
    verifyReadyToSignIn(page);
    // QTRY_VERIFY because focus is given through the event loop, not when the page is constructed.
    QTRY_VERIFY(page->emailField()->hasFocus());
}

void LoginPageTest::signInWithFewerThanTwoUnitsOpensNewSale_data()
{
    QTest::addColumn<int>("unitCount");
    // An empty list of units counts like one: neither opens the unit dialog.
    QTest::newRow("one unit") << 1;
    QTest::newRow("empty list of units") << 0;
}

void LoginPageTest::signInWithFewerThanTwoUnitsOpensNewSale()
{
    QFETCH(int, unitCount);
    UiTestEnvironment env;
    testing::serveSignIn(env.backend, unitCount);
    // Checked before the click, so the later full-screen check proves the sign-in itself switched
    // the window.
    QVERIFY(!env.window->isFullScreen());

    QTest::mouseClick(typeIn(env, typedEmail, typedPassword)->submitButton(), Qt::LeftButton);

    QTRY_VERIFY(env.page<HomePage>());
    QCOMPARE(env.page<HomePage>()->selectedIndex(), int(HomePage::newSale));
    // One page on the navigator: the home page replaced the sign-in page instead of being stacked
    // over it.
    QCOMPARE(env.navigator().pages().size(), 1);
    QVERIFY(env.overlays().overlays().isEmpty());
    QVERIFY(env.window->isFullScreen());
    const QList<FakeBackend::Request> signIns = requestsTo(env, signInPath);
    QCOMPARE(signIns.size(), 1);
    // The body holds email and password with their spaces, as typed.
    QCOMPARE(bodyOf(signIns.first()), signInBody(typedEmail, typedPassword));
}

void LoginPageTest::signInWithSeveralUnitsOffersThemOverTheSignInPage_data()
{
    QTest::addColumn<int>("unitCount");
    QTest::newRow("two units") << 2;
    QTest::newRow("seven units") << 7;
}

void LoginPageTest::signInWithSeveralUnitsOffersThemOverTheSignInPage()
{
    QFETCH(int, unitCount);
    UiTestEnvironment env;
    testing::serveSignIn(env.backend, unitCount);
    LoginPage *page = typeIn(env, typedEmail, typedPassword);

    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    // The spinner replaces the caption as soon as the sign-in starts.
    QVERIFY(page->submitButton()->spinner());
    // Checked right after the click without waiting, while the request is still in flight.
    QVERIFY(!page->submitButton()->isEnabled());
    QCOMPARE(page->submitButton()->text(), QString());

    QTRY_VERIFY(qobject_cast<CompanySelectionDialog *>(env.topDialog()));
    auto *dialog = qobject_cast<CompanySelectionDialog *>(env.topDialog());
    QCOMPARE(dialog->titleLabel()->text(), u"SELECIONA A EMPRESA"_s);
    QStringList offered;
    for (QPushButton *button : unitButtons(dialog))
        offered.append(unitNameText(button));
    // Every unit of the answer is offered, each once, in the answer's order.
    QCOMPARE(offered, unitNames(unitCount));
    // No action buttons: the only way out of the dialog is a unit button or the backdrop.
    QVERIFY(dialog->actions().isEmpty());
    // The dialog's overlay belongs to the sign-in page, which stays on the navigator beneath it.
    QCOMPARE(env.overlays().top()->route(), static_cast<QWidget *>(page));
    QCOMPARE(env.page<LoginPage>(), page);
    QVERIFY(env.window->isFullScreen());
    // With the dialog up, the page behind is idle again.
    verifyReadyToSignIn(page);
}

void LoginPageTest::theUnitChoiceShowsEveryNameWholeAndAsItIs_data()
{
    QTest::addColumn<QStringList>("names");
    // Rows cover names that differ only at their end, a name long enough to wrap over three lines,
    // and "&" with no blanks around it.
    QTest::newRow("two units told apart by the end of a long name") << QStringList{
        u"Bela Flor Salão & Boutique - Moema"_s, u"Bela Flor Salão & Boutique - Savassi"_s};
    QTest::newRow("a name of three lines beside a short one")
        << QStringList{u"Bela Flor Salão & Boutique Estética Avançada, Spa Urbano & Barbearia - "
                       u"Vila Olímpia"_s,
                       u"Centro"_s};
    QTest::newRow("ampersands without blanks")
        << QStringList{u"Cabelo&Cia Pinheiros"_s, u"Studio S&B - Tatuapé"_s};
}

void LoginPageTest::theUnitChoiceShowsEveryNameWholeAndAsItIs()
{
    QFETCH(QStringList, names);
    UiTestEnvironment env;
    testing::serveSignIn(env.backend, 1);
    // Registered after serveSignIn so this answer is the one served; the count of buttons checked
    // below depends on it.
    env.backend.on("POST", signInPath, FakeBackend::json(201, signInAnswerWithUnits(names)));
    QTest::mouseClick(typeIn(env, typedEmail, typedPassword)->submitButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<CompanySelectionDialog *>(env.topDialog()));
    auto *dialog = qobject_cast<CompanySelectionDialog *>(env.topDialog());
    // Waiting until the dialog is shown makes the geometry below that of a laid-out dialog.
    QTRY_VERIFY(dialog->isVisible());

    const QList<QPushButton *> buttons = unitButtons(dialog);
    QCOMPARE(buttons.size(), names.size());
    for (qsizetype at = 0; at < buttons.size(); ++at) {
        QPushButton *button = buttons.at(at);
        const QLabel *caption = unitName(button);
        QVERIFY(caption);
        // A label without a buddy writes "&" as it is; a button's text would take it as the
        // mark of a shortcut key.
        QCOMPARE(caption->text(), names.at(at));
        QVERIFY(!caption->buddy());
        // The button's own text carries no shortcut mark, so an "&" in a name cannot become a key
        // shortcut.
        QVERIFY(QKeySequence::mnemonic(button->text()).isEmpty());
        // The whole name, wrapped at blanks, inside its label, the label inside its button and
        // the button inside the dialog.
        const QRect room = caption->contentsRect();
        // The rectangle the name needs when wrapped at blanks and centred within the label's room;
        // if it pokes out, part of the name is cut off.
        const QRect needed = caption->fontMetrics().boundingRect(
            room, int(Qt::TextWordWrap | Qt::AlignCenter), caption->text());
        QVERIFY2(room.contains(needed), qPrintable(names.at(at)));
        QVERIFY(button->rect().contains(caption->geometry()));
        // The button's rectangle in dialog coordinates, found by mapping its top-left corner.
        const QRect inDialog(button->mapTo(dialog, QPoint(0, 0)), button->size());
        QVERIFY(dialog->rect().contains(inDialog));
    }
}

void LoginPageTest::tappingBesideTheUnitDialogChangesNothing()
{
    UiTestEnvironment env;
    QVERIFY(signInToUnitDialog(env));
    // Snapshot taken with the dialog up, to prove the backdrop click sends nothing and changes
    // neither the unit nor the token.
    const qsizetype requestsBefore = env.backend.requests().size();
    const std::optional<qint64> unitBefore = SignedInState::companyId();
    const std::optional<QString> tokenBefore = SignedInState::authToken();
    QVERIFY(unitBefore);

    // The point (5, 5) of the top overlay lies on the backdrop, outside the dialog.
    QTest::mouseClick(env.overlays().top(), Qt::LeftButton, {}, QPoint(5, 5));

    QVERIFY(env.overlays().overlays().isEmpty());
    // Gives any late request time to reach the backend before the count is compared.
    QTest::qWait(100);
    QCOMPARE(env.backend.requests().size(), requestsBefore);
    QCOMPARE(SignedInState::companyId(), unitBefore);
    QCOMPARE(SignedInState::authToken(), tokenBefore);
    QVERIFY(env.page<LoginPage>());
    QVERIFY(env.window->isFullScreen());
    verifyReadyToSignIn(env.page<LoginPage>());
}

void LoginPageTest::choosingAUnitOpensNewSaleInIt_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<qint64>("unitId");
    // Button index and the unit id the two-unit answer gives that button; index 0 is the unit
    // already current, which still goes through the change.
    QTest::newRow("another unit") << 1 << qint64(15);
    QTest::newRow("the unit already current") << 0 << qint64(12);
}

void LoginPageTest::choosingAUnitOpensNewSaleInIt()
{
    QFETCH(int, button);
    QFETCH(qint64, unitId);
    UiTestEnvironment env;
    CompanySelectionDialog *dialog = signInToUnitDialog(env);
    QVERIFY(dialog);
    // Registered once the dialog is open, before the click that sends the change.
    env.backend.on("POST", changePath, FakeBackend::json(201, R"({"content": "unit-token"})"));

    QTest::mouseClick(unitButtons(dialog).at(button), Qt::LeftButton);

    // The choice is kept and the dialog gone before the backend answers.
    QVERIFY(env.overlays().overlays().isEmpty());
    QCOMPARE(SignedInState::companyId(), std::optional<qint64>(unitId));
    QTRY_VERIFY(env.page<HomePage>());
    QCOMPARE(env.page<HomePage>()->selectedIndex(), int(HomePage::newSale));
    QCOMPARE(env.navigator().pages().size(), 1);
    const QList<FakeBackend::Request> changes = requestsTo(env, changePath);
    QCOMPARE(changes.size(), 1);
    // The chosen id travels as decimal text in the x-company-id header.
    QCOMPARE(changes.first().headers.value("x-company-id"), QByteArray::number(unitId));
}

void LoginPageTest::refusedUnitChangeLeavesTheUserOnTheSignInPage()
{
    UiTestEnvironment env;
    CompanySelectionDialog *dialog = signInToUnitDialog(env);
    QVERIFY(dialog);
    // A 400 answer to the unit change, with a message that is not the one shown to the user.
    env.backend.on("POST", changePath,
                   FakeBackend::json(400, R"({"messages": "Usuário sem acesso à unidade"})"));

    QTest::mouseClick(unitButtons(dialog).at(1), Qt::LeftButton);

    QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
    QCOMPARE(env.topDialogMessage(), u"Não foi selecionar a unidade! Tente novamente!"_s);
    // Only the error dialog is up: the unit dialog closed when its button was clicked.
    QCOMPARE(env.overlays().overlays().size(), 1);
    QVERIFY(env.page<LoginPage>());
    // The sign-in page stays the only page on the navigator.
    QCOMPARE(env.navigator().pages().size(), 1);
}

void LoginPageTest::aSignInTheDiskCannotKeepSendsNothingMore_data()
{
    // room is how many bytes the store's file may grow past its current size; paths is every
    // request expected, in order.
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("no room: nothing after the sign-in") << qint64(0) << QStringList{signInPath};
    // 16 KiB fits the signed-in state but not the 400-product list longProductList serves.
    QTest::newRow("room for the sign-in, not for its products")
        << qint64(16 * 1024) << QStringList{signInPath, productsPath};
}

// A write the disk refuses puts the earlier value back in memory: going on would work in the
// name of the operator signed in before.
void LoginPageTest::aSignInTheDiskCannotKeepSendsNothingMore()
{
    QFETCH(qint64, room);
    QFETCH(QStringList, paths);
    UiTestEnvironment env;
    // An operator is already signed in to the store, so a refused write that restores old values
    // would leave that operator's state in memory.
    testing::signInStore();
    testing::serveSignIn(env.backend, 1);
    env.backend.on("GET", productsPath, FakeBackend::json(200, longProductList()));
    // The limit is measured after the store is filled and the products route registered, and holds
    // until full leaves scope at the end of the test.
    const testing::FileSizeLimit full(rlim_t(storeFileSize() + room));
    LoginPage *page = typeIn(env, typedEmail, typedPassword);

    QTest::mouseClick(page->submitButton(), Qt::LeftButton);

    QTRY_COMPARE(env.topDialogMessage(), diskFailure);
    QTRY_VERIFY(page->submitButton()->isEnabled());
    // The dialog says it: no snack bar repeats it behind the backdrop.
    QCOMPARE(env.snackBars(), QStringList());
    QCOMPARE(env.page<LoginPage>(), page);
    // Waits so any request sent after the failure would be recorded before the paths are compared.
    QTest::qWait(200);
    QCOMPARE(pathsFrom(env, 0), paths);
    // Every request after the sign-in is checked: none may carry the authorization the store held
    // before.
    for (const FakeBackend::Request &request : env.backend.requests().sliced(1))
        QVERIFY(request.header("authorization") != "token-of-marina");
}

void LoginPageTest::aUnitChoiceTheDiskCannotKeepSendsNothingMore_data()
{
    QTest::addColumn<bool>("roomForTheUnit");
    QTest::addColumn<QStringList>("paths");
    // With no room at all, even the unit change is never sent.
    QTest::newRow("no room: nothing asked") << false << QStringList();
    QTest::newRow("room for the unit, not for its token") << true << QStringList{changePath};
}

void LoginPageTest::aUnitChoiceTheDiskCannotKeepSendsNothingMore()
{
    QFETCH(bool, roomForTheUnit);
    QFETCH(QStringList, paths);
    UiTestEnvironment env;
    CompanySelectionDialog *dialog = signInToUnitDialog(env);
    QVERIFY(dialog);
    env.backend.on("POST", changePath, FakeBackend::json(201, R"({"content": "unit-token"})"));
    // What the file grows by for a unit id: the current one written again.
    const qint64 before = storeFileSize();
    SignedInState::setCompanyId(SignedInState::companyId());
    const qint64 unitFrame = storeFileSize() - before;
    const qsizetype requestsBefore = env.backend.requests().size();
    // The first row allows no growth; the second allows one unit frame, enough to keep the chosen
    // unit but not the token that follows.
    const testing::FileSizeLimit full(rlim_t(storeFileSize() + (roomForTheUnit ? unitFrame : 0)));

    QTest::mouseClick(unitButtons(dialog).at(1), Qt::LeftButton);

    // The dialog says why, and nothing flashes behind it.
    QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
    QCOMPARE(env.topDialogMessage(), diskFailure);
    QCOMPARE(env.snackBars(), QStringList());
    QVERIFY(env.page<LoginPage>());
    QTest::qWait(200);
    // Compared from the count taken before the click, so the sign-in's own requests are left out.
    QCOMPARE(pathsFrom(env, requestsBefore), paths);
}

void LoginPageTest::failedSignInTellsItsCause_data()
{
    // Each row gives the sign-in's status and body, whether the disk is full, and the dialog's
    // expected title and message.
    QTest::addColumn<int>("signInStatus");
    QTest::addColumn<QByteArray>("signInAnswer");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    QTest::newRow("wrong password")
        << 401 << QByteArray(R"({"messages": "E-mail ou senha incorretos"})") << false
        << u"Login inválido"_s << u"Email e/ou senha inválido"_s;
    // The sign-in succeeds on the backend, but with no room to grow the store cannot keep the
    // signed-in state.
    QTest::newRow("no room on the disk for the signed-in state")
        << 201 << testing::signInAnswer(1) << true << u"Erro"_s << diskFailure;
    // The store keeps integers as doubles: 2^63-1 would come back as 2^63.
    QTest::newRow("an operator id the store refuses")
        << 201 << signInAsOperator(std::numeric_limits<qint64>::max()) << false << u"Erro"_s
        << storeRefusal;
}

// The backend took the e-mail and password when the store does not keep what it sent: the
// person must not be sent to retype a password that was right.
void LoginPageTest::failedSignInTellsItsCause()
{
    QFETCH(int, signInStatus);
    QFETCH(QByteArray, signInAnswer);
    QFETCH(bool, diskFull);
    QFETCH(QString, title);
    QFETCH(QString, message);
    UiTestEnvironment env;
    testing::serveSignIn(env.backend, 1);
    env.backend.on("POST", signInPath, FakeBackend::json(signInStatus, signInAnswer));
    // The limit exists only in the disk-full row; set at the current size, it allows no growth at
    // all.
    std::optional<testing::FileSizeLimit> full;
    if (diskFull)
        full.emplace(rlim_t(storeFileSize()));
    LoginPage *page = typeIn(env, typedEmail, typedPassword);

    QTest::mouseClick(page->submitButton(), Qt::LeftButton);

    QTRY_COMPARE(env.topDialogTitle(), title);
    QCOMPARE(env.topDialogMessage(), message);
    // The dialog offers a single action, "Fechar".
    QCOMPARE(testing::actionTexts(env.topDialog()), QStringList{u"Fechar"_s});
    QTRY_VERIFY(page->submitButton()->isEnabled());
    // The dialog alone reports the failure, with no snack bar behind it.
    QCOMPARE(env.snackBars(), QStringList());
    QCOMPARE(env.page<LoginPage>(), page);
}

void LoginPageTest::failedSignInShowsLoginInvalid_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("signInStatus");
    QTest::addColumn<QByteArray>("signInAnswer");
    QTest::addColumn<bool>("productsLoad");
    // Rows are: a 401 refusal, empty fields, an answer with no unit list, a product list that
    // fails, and a backend that never answers.
    QTest::addColumn<bool>("answered"); // false: the backend takes the request and says nothing

    const QByteArray refusal = R"({"messages": "E-mail ou senha incorretos"})";
    QTest::newRow("wrong password") << typedEmail << u"errada"_s << 401 << refusal << true << true;
    // Empty fields are still sent; the refusal comes from the backend.
    QTest::newRow("empty fields") << QString() << QString() << 401 << refusal << true << true;
    QTest::newRow("answer without units")
        << typedEmail << typedPassword << 201 << signInWithoutUnitList() << true << true;
    QTest::newRow("product list fails to load")
        << typedEmail << typedPassword << 201 << testing::signInAnswer(1) << false << true;
    QTest::newRow("no answer in time")
        << typedEmail << typedPassword << 201 << testing::signInAnswer(1) << true << false;
}

void LoginPageTest::failedSignInShowsLoginInvalid()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(int, signInStatus);
    QFETCH(QByteArray, signInAnswer);
    QFETCH(bool, productsLoad);
    QFETCH(bool, answered);
    UiTestEnvironment env;
    testing::serveSignIn(env.backend, 1);
    env.backend.on("POST", signInPath, FakeBackend::json(signInStatus, signInAnswer));
    // Overrides the products route with a 500, so the sign-in itself succeeds and only the product
    // list fails.
    if (!productsLoad)
        env.backend.on("GET", u"/cms/v1/products/list"_s,
                       FakeBackend::json(500, R"({"messages": "erro interno"})"));
    // The stalling server exists in every row but is used only when the backend is silent.
    testing::StallingServer silent;
    if (!answered) {
        // Points the client at the stalling server and caps each request at one second, so the
        // sign-in times out instead of waiting.
        qputenv("PDV_BACKEND_URL", silent.url().toString().toUtf8());
        UiTestEnvironment::limitRequestsTo(1);
    }
    LoginPage *page = typeIn(env, email, password);

    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    QVERIFY(page->submitButton()->spinner());
    QVERIFY(!page->submitButton()->isEnabled());
    // Enter in "Senha" while the sign-in runs does not start another one.
    QTest::keyClick(page->passwordField(), Qt::Key_Return);

    QTRY_COMPARE(env.topDialogTitle(), u"Login inválido"_s);
    QCOMPARE(env.topDialogMessage(), u"Email e/ou senha inválido"_s);
    const QList<QPushButton *> actions = env.topDialog()->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.first()->text(), u"Fechar"_s);
    QTRY_VERIFY(page->submitButton()->isEnabled());
    verifyReadyToSignIn(page);
    QCOMPARE(env.page<LoginPage>(), page);
    // When answered, exactly one sign-in was recorded with the typed texts; when silent, the
    // server saw exactly one connection, so Enter during the sign-in did not open a second one.
    if (answered) {
        const QList<FakeBackend::Request> signIns = requestsTo(env, signInPath);
        QCOMPARE(signIns.size(), 1);
        QCOMPARE(bodyOf(signIns.first()), signInBody(email, password));
    } else {
        QCOMPARE(silent.connections(), 1);
    }

    // Closing the dialog with "Fechar" leaves no overlay up.
    QTest::mouseClick(actions.first(), Qt::LeftButton);
    QVERIFY(env.overlays().overlays().isEmpty());
    // The button takes a new sign-in.
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    // A second attempt starts a new sign-in, with a spinner, and ends the same way, with the
    // button idle afterwards.
    QVERIFY(page->submitButton()->spinner());
    QTRY_COMPARE(env.topDialogTitle(), u"Login inválido"_s);
    QTRY_VERIFY(page->submitButton()->isEnabled());
}

void LoginPageTest::enterSignsInFromSenhaOnly_data()
{
    // Enter in "Usuário" must do nothing; Enter in "Senha" signs in.
    QTest::addColumn<bool>("inPassword");
    QTest::addColumn<bool>("signsIn");
    QTest::newRow("Enter in Usuário") << false << false;
    QTest::newRow("Enter in Senha") << true << true;
}

void LoginPageTest::enterSignsInFromSenhaOnly()
{
    QFETCH(bool, inPassword);
    QFETCH(bool, signsIn);
    UiTestEnvironment env;
    testing::serveSignIn(env.backend, 1);
    LoginPage *page = typeIn(env, typedEmail, typedPassword);

    QTest::keyClick(inPassword ? page->passwordField() : page->emailField(), Qt::Key_Return);

    if (signsIn) {
        QTRY_VERIFY(env.page<HomePage>());
        // value(0) gives an empty request when none was recorded, whose body cannot match.
        QCOMPARE(bodyOf(requestsTo(env, signInPath).value(0)),
                 signInBody(typedEmail, typedPassword));
    } else {
        verifyReadyToSignIn(page);
        // Waits so a request that Enter started would be recorded before checking that none was.
        QTest::qWait(100);
        QVERIFY(env.backend.requests().isEmpty());
        QCOMPARE(env.page<LoginPage>(), page);
    }
}

void LoginPageTest::controllerOutlivesItsPageUntilTheSignInEnds()
{
    UiTestEnvironment env;
    testing::serveSignIn(env.backend, 1);
    // A weak reference lets the test see when the controller is destroyed without keeping it
    // alive.
    const std::weak_ptr<LoginController> controller =
        ui::Container::instance().find<LoginController>();
    QVERIFY(!controller.expired());
    QPointer<LoginPage> page = typeIn(env, typedEmail, typedPassword);

    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    // The user leaves the page before the backend answers.
    QTest::mouseClick(page->forgetPasswordLink(), Qt::LeftButton);
    // Runs pending deleteLater calls so the page is destroyed now and the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!page);
    QVERIFY(env.page<ForgetPasswordPage>());
    // The container no longer hands out the controller, yet the running sign-in keeps it alive
    // until the home page is reached.
    QVERIFY(!ui::Container::instance().find<LoginController>());
    QVERIFY(!controller.expired());
    QTRY_VERIFY(env.page<HomePage>());
    QVERIFY(env.window->isFullScreen());
    // Once the sign-in has finished, nothing holds the controller any more.
    QVERIFY(controller.expired());
}

QTEST_MAIN(LoginPageTest)
#include "tst_login_page.moc"
