/*
 * Tests for the customer picker modal and its use from the new-sale page, against a fake backend
 * that answers contact searches with fixtures or built lists. openPicker opens the modal and
 * records each callback as a Choice, an optional id and a name. Typing drives the search: one
 * character sends nothing, and from two the text goes out as the search query and the contacts
 * come back as tiles. The tests check tile layout and tips, each way of closing and what it hands
 * back, the client form opened on top, and how the sales page shows the chosen customer.
 */
#include "app/views/cashier/open_register_flow.h"
#include "app/views/customers/modal_sales_type.h"
#include "app/views/customers/my_dialog.h"
#include "app/views/sales/sales_page.h"
#include "support/fixtures.h"
#include "support/optional_values.h"
#include "support/signed_in_store.h"
#include "support/tips.h"
#include "support/ui_test_environment.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// searches() reads the search query of each GET to this path.
const QString contactsPath = u"/cms/v1/contacts/list"_s;
// Shown in the result area while the search field is empty.
const QString prompt = u"Digite o Nome Completo, email, telefone ou CPF (sem pontuação) do(a) "
                       u"cliente para pesquisar"_s;
// Shown after one character, before any request is made.
const QString noResults = u"Nenhum resultado encontrado"_s;
// Long enough for a request that was sent to reach the fake backend and be answered.
constexpr int requestWindow = 300;

// One callback call; an empty id with the name VENDA BALCÃO is what Remover Cliente hands back.
struct Choice
{
    std::optional<qint64> id;
    QString name;
};

QByteArray contactsAnswer(const QJsonArray &contacts)
{
    // Nests the list under content.contacts, where the picker reads contacts from.
    return QJsonDocument(QJsonObject{{u"content"_s, QJsonObject{{u"contacts"_s, contacts}}}})
        .toJson(QJsonDocument::Compact);
}

// The form loads its states (and a customer's cities) as it opens.
void serveFormLists(FakeBackend &backend)
{
    // Both lists are empty, so the form's requests on opening get an answer.
    backend.on("GET", u"/cms/v1/states/list"_s, FakeBackend::json(200, R"({"content": []})"));
    backend.on("GET", u"/cms/v1/cities/list"_s, FakeBackend::json(200, R"({"content": []})"));
}

struct Picker
{
    QPointer<ui::Overlay> overlay;
    QPointer<ModalSalesType> modal;
};

Picker openPicker(QList<Choice> &choices)
{
    // The callback keeps a reference to choices, so the list must outlive the picker; each test
    // declares it before opening.
    ui::Overlay *overlay =
        ModalSalesType::open([&choices](std::optional<qint64> id, const QString &name) {
            choices.append(Choice{id, name});
        });
    return Picker{overlay, qobject_cast<ModalSalesType *>(overlay->card())};
}

QList<QAbstractButton *> tiles(const QWidget *modal)
{
    // Tiles are found by object name, in findChildren order, which the tests treat as the order on
    // screen.
    return modal->findChildren<QAbstractButton *>(u"customerTile"_s);
}

QStringList tileNames(const QWidget *modal)
{
    QStringList names;
    for (const QAbstractButton *tile : tiles(modal))
        names.append(tile->findChild<QLabel *>(u"customerName"_s)->text());
    return names;
}

// The visible text of the result area when it shows one text instead of tiles.
QString areaText(const QWidget *modal)
{
    // findChild ignores visibility, so this relies on the area holding at most one of these labels
    // at a time.
    for (const QString &name : {u"customerPrompt"_s, u"customerNoResults"_s}) {
        if (const auto *label = modal->findChild<QLabel *>(name))
            return label->text();
    }
    return QString();
}

// The texts of a tile's contact line, each with its icon: "taxId=...", "email=..."...
QStringList contactLine(const QWidget *tile)
{
    QStringList parts;
    for (const QString &name : {u"taxId"_s, u"email"_s, u"phone"_s}) {
        const auto *icon = tile->findChild<QLabel *>(name + u"Icon"_s);
        const auto *text = tile->findChild<QLabel *>(name + u"Text"_s);
        // A field is listed if its icon or its text exists; a missing half is marked, as in
        // taxId=<no icon>123.456.789-09. A field with neither is left out.
        if (icon || text)
            parts.append(name + u"="_s + (icon ? u""_s : u"<no icon>"_s) +
                         (text ? text->text() : u"<no text>"_s));
    }
    return parts;
}

QStringList searches(const FakeBackend &backend)
{
    QStringList texts;
    for (const FakeBackend::Request &request : backend.requestsTo("GET", contactsPath))
        texts.append(request.queryValue(u"search"_s).value_or(u"<absent>"_s));
    return texts;
}

} // namespace

class CustomerPickerTest : public QObject
{
    Q_OBJECT

private slots:
    void opensWithThePromptAndTheFocusInTheSearch()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        QList<Choice> choices;
        const Picker picker = openPicker(choices);

        // The modal is 800 by 600 and starts with the prompt and the three actions Fechar, Remover
        // Cliente and Novo Cliente.
        QCOMPARE(picker.modal->size(), QSize(800, 600));
        QCOMPARE(picker.modal->searchField()->placeholderText(), u"Pesquisar"_s);
        // Focus arrives after opening, so it is polled.
        QTRY_VERIFY(picker.modal->searchField()->hasFocus());
        QCOMPARE(areaText(picker.modal), prompt);
        QCOMPARE(testing::actionTexts(picker.modal),
                 (QStringList{u"Fechar"_s, u"Remover Cliente"_s, u"Novo Cliente"_s}));
        QTest::qWait(requestWindow);
        // Opening alone sends no request of any kind.
        QVERIFY(env.backend.requests().isEmpty());
    }

    void searchesFromTheSecondCharacterAndShowsTheContacts()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        env.backend.on("GET", contactsPath,
                       FakeBackend::json(200, testing::fixtureBytes(u"customers.json"_s)));
        QList<Choice> choices;
        const Picker picker = openPicker(choices);
        QLineEdit *field = picker.modal->searchField();

        QTest::keyClicks(field, u"M"_s);
        // One character replaces the prompt with the no-results text at once, and even after the
        // wait no search was sent.
        QCOMPARE(areaText(picker.modal), noResults);
        QTest::qWait(requestWindow);
        QVERIFY(searches(env.backend).isEmpty());

        QTest::keyClicks(field, u"a"_s);
        QTRY_COMPARE(tileNames(picker.modal),
                     (QStringList{u"Mariana Azevedo"_s, u"Thiago Barros"_s}));
        // Two characters send one search with the text as typed.
        QCOMPARE(searches(env.backend), QStringList{u"Ma"_s});
        const QList<QAbstractButton *> shown = tiles(picker.modal);
        QCOMPARE(shown.first()->cursor().shape(), Qt::PointingHandCursor);
        // The first phone of two; a customer without e-mail has neither its icon nor a text.
        QCOMPARE(contactLine(shown.at(0)),
                 (QStringList{u"taxId=123.456.789-09"_s, u"email=mariana.azevedo@exemplo.com.br"_s,
                              u"phone=(11) 98765-4321"_s}));
        QCOMPARE(contactLine(shown.at(1)), QStringList{u"taxId=987.654.321-00"_s});
        QVERIFY(shown.at(1)->findChild<QPushButton *>(u"customerEdit"_s));

        // Back to one character: no request, the last results stay; empty: the prompt again.
        QTest::keyClick(field, Qt::Key_Backspace);
        // The wait gives a request from the one-character text time to arrive; none does, and the
        // two tiles stay.
        QTest::qWait(requestWindow);
        QCOMPARE(tileNames(picker.modal).size(), 2);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(areaText(picker.modal), prompt);
        QVERIFY(tiles(picker.modal).isEmpty());
        // Only the first search was ever sent.
        QCOMPARE(searches(env.backend), QStringList{u"Ma"_s});
        QVERIFY(choices.isEmpty());
    }

    void editarClienteStaysInViewBesideLongTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::newRow("four names, a long e-mail")
            << u"Maria Aparecida dos Santos Conceição"_s
            << u"maria.aparecida.santos.conceicao@salaobelaflor.com.br"_s;
        QTest::newRow("a name longer than the tile")
            << u"José Henrique de Albuquerque Figueiredo & Filhos Comércio de Cosméticos Ltda"_s
            << u"financeiro@albuquerquefigueiredo.com.br"_s;
        QTest::newRow("short") << u"Ana Lima"_s << u"ana@exemplo.com.br"_s;
    }

    void editarClienteStaysInViewBesideLongTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        QJsonArray contacts;
        // Enough of them for the scroll bar to show.
        for (qint64 id = 900; id < 908; ++id)
            contacts.append(QJsonObject{
                {u"id"_s, id},
                {u"short_name"_s, name},
                {u"federal_tax_id"_s, u"123.456.789-09"_s},
                {u"phones"_s, QJsonArray{QJsonObject{{u"number"_s, u"(11) 98765-4321"_s}}}},
                {u"emails"_s, QJsonArray{QJsonObject{{u"address"_s, email}}}}});
        env.backend.on("GET", contactsPath, FakeBackend::json(200, contactsAnswer(contacts)));
        QList<Choice> choices;
        const Picker picker = openPicker(choices);
        QTest::keyClicks(picker.modal->searchField(), u"Ma"_s);
        QTRY_COMPARE(tiles(picker.modal).size(), 8);

        const auto *scroll = picker.modal->findChild<QAbstractScrollArea *>(u"customerScroll"_s);
        // The scroll bar appears after layout, so it is polled; it narrows the viewport the edit
        // buttons must fit in.
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        for (const QAbstractButton *tile : tiles(picker.modal)) {
            const auto *edit = tile->findChild<QPushButton *>(u"customerEdit"_s);
            // Across, that is: the list scrolls only up and down.
            const int left = edit->mapTo(scroll->viewport(), QPoint(0, 0)).x();
            // The edit button must lie wholly inside the viewport's width, whatever the length of
            // the name or e-mail.
            QVERIFY2(left >= 0 && left + edit->width() <= scroll->viewport()->width(),
                     qPrintable(u"Editar Cliente ends at %1, the list is %2 wide"_s
                                    .arg(left + edit->width())
                                    .arg(scroll->viewport()->width())));
            QCOMPARE(tile->findChild<QLabel *>(u"customerName"_s)->text(), name);
            QCOMPARE(tile->findChild<QLabel *>(u"phoneText"_s)->text(), u"(11) 98765-4321"_s);
        }
    }

    void aCutNameOrEMailShowsWholeInATip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("cut");
        QTest::newRow("long name and e-mail")
            << u"Maria Conceição D’Ávila & Filhos — Estética Albuquerque “Unidade Centro” Ltda"_s
            << u"maria.conceicao.davila.filhos.estetica.albuquerque@salaobelaflor-centro.com.br"_s
            << true;
        QTest::newRow("short") << u"Ana D’Ávila & Cia"_s << u"ana@exemplo.com.br"_s << false;
    }

    void aCutNameOrEMailShowsWholeInATip()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(bool, cut);
        testing::UiTestEnvironment env;
        // A fixed window size, so whether a text is cut depends only on the row's strings.
        env.window->resize(1366, 768);
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        const QJsonArray contacts{
            QJsonObject{{u"id"_s, 900},
                        {u"short_name"_s, name},
                        {u"federal_tax_id"_s, u"123.456.789-09"_s},
                        {u"phones"_s, QJsonArray{QJsonObject{{u"number"_s, u"(11) 98765-4321"_s}}}},
                        {u"emails"_s, QJsonArray{QJsonObject{{u"address"_s, email}}}}}};
        env.backend.on("GET", contactsPath, FakeBackend::json(200, contactsAnswer(contacts)));
        QList<Choice> choices;
        const Picker picker = openPicker(choices);
        QTest::keyClicks(picker.modal->searchField(), u"Ma"_s);
        QTRY_COMPARE(tiles(picker.modal).size(), 1);
        QAbstractButton *tile = tiles(picker.modal).constFirst();
        // Tips depend on laid-out widths, so the tile must be shown first.
        QTRY_VERIFY(tile->isVisible());

        // The texts let the pointer through: the tile is what it rests on.
        for (const auto &[label, whole] :
             {std::pair{u"customerName"_s, name}, std::pair{u"emailText"_s, email}}) {
            const auto *text = tile->findChild<QLabel *>(label);
            QCOMPARE(text->text(), whole);
            // Label centres are mapped into tile coordinates; a cut text gives its whole string as
            // the tile's tip there, an uncut one gives none.
            const QPoint onText = text->mapTo(tile, text->rect().center());
            QCOMPARE(testing::tipAt(tile, onText), cut ? whole : QString());
        }
        const auto *phone = tile->findChild<QLabel *>(u"phoneText"_s);
        // The phone gives no tip in either row.
        QCOMPARE(testing::tipAt(tile, phone->mapTo(tile, phone->rect().center())), QString());
        QVERIFY(choices.isEmpty());
    }

    void eachWayOutHandsItsChoiceAndCloses_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("control"); // a button's name, or "tile <index>"
        QTest::addColumn<bool>("called");
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<QString>("name");
        const QByteArray fixture = testing::fixtureBytes(u"customers.json"_s);
        // Tile 1 in the fixture's results is Thiago Barros, id 911.
        QTest::newRow("a tile") << fixture << u"tile 1"_s << true << std::optional<qint64>(911)
                                << u"Thiago Barros"_s;
        // A contact with only an id is handed back with an empty name.
        QTest::newRow("a tile without a name")
            << contactsAnswer({QJsonObject{{u"id"_s, 77}}}) << u"tile 0"_s << true
            << std::optional<qint64>(77) << QString();
        // Remover Cliente hands back no id and the VENDA BALCÃO name.
        QTest::newRow("Remover Cliente") << fixture << u"customerRemove"_s << true
                                         << std::optional<qint64>() << u"VENDA BALCÃO"_s;
        // Fechar closes without calling back at all.
        QTest::newRow("Fechar") << fixture << u"customerClose"_s << false << std::optional<qint64>()
                                << QString();
    }

    void eachWayOutHandsItsChoiceAndCloses()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, control);
        QFETCH(bool, called);
        QFETCH(std::optional<qint64>, id);
        QFETCH(QString, name);
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        env.backend.on("GET", contactsPath, FakeBackend::json(200, answer));
        QList<Choice> choices;
        const Picker picker = openPicker(choices);
        QTest::keyClicks(picker.modal->searchField(), u"Ma"_s);
        QTRY_VERIFY(!tiles(picker.modal).isEmpty());

        // mid(5) drops the "tile " prefix, leaving the index.
        QAbstractButton *target = control.startsWith(u"tile "_s)
                                      ? tiles(picker.modal).at(control.mid(5).toInt())
                                      : picker.modal->findChild<QAbstractButton *>(control);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(choices.size(), called ? 1 : 0);
        if (called) {
            QCOMPARE(choices.first().id, id);
            QCOMPARE(choices.first().name, name);
        }
        // Every way out closes the modal's overlay, whether or not it calls back.
        QVERIFY(env.overlays().overlays().isEmpty());
    }

    void theFormOpensOverThePickerAndLeavesItAsItWas_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("formTitle");
        QTest::newRow("Novo Cliente") << u"customerNew"_s << u"NOVO CLIENTE"_s;
        QTest::newRow("Editar Cliente") << u"customerEdit"_s << u"EDITAR CLIENTE"_s;
    }

    void theFormOpensOverThePickerAndLeavesItAsItWas()
    {
        QFETCH(QString, control);
        QFETCH(QString, formTitle);
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        serveFormLists(env.backend);
        env.backend.on("GET", contactsPath,
                       FakeBackend::json(200, testing::fixtureBytes(u"customers.json"_s)));
        QList<Choice> choices;
        const Picker picker = openPicker(choices);
        QTest::keyClicks(picker.modal->searchField(), u"Ma"_s);
        QTRY_COMPARE(tiles(picker.modal).size(), 2);

        // "Editar Cliente" of the first tile: the form, not a choice of the tile.
        QTest::mouseClick(picker.modal->findChild<QPushButton *>(control), Qt::LeftButton);
        // The form is a MyDialog on a second overlay, with the picker's overlay still first in the
        // stack.
        QVERIFY(qobject_cast<MyDialog *>(env.topDialog()));
        QCOMPARE(env.topDialogTitle(), formTitle);
        QCOMPARE(env.overlays().overlays().size(), 2);
        QCOMPARE(env.overlays().overlays().first()->card(), picker.modal.data());

        // Closing the form leaves the picker on top with the same tiles, and no new search is sent
        // for them.
        env.overlays().top()->dismiss();
        QTest::qWait(requestWindow);
        QCOMPARE(env.overlays().overlays().size(), 1);
        QCOMPARE(env.topDialog(), picker.modal.data());
        QCOMPARE(tileNames(picker.modal), (QStringList{u"Mariana Azevedo"_s, u"Thiago Barros"_s}));
        QCOMPARE(searches(env.backend), QStringList{u"Ma"_s});
        QVERIFY(choices.isEmpty());
    }

    void theNewSaleScreenOpensThePickerAndTakesItsChoice_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("the CLIENTE block") << u"customerBlock"_s;
        QTest::newRow("ALTERAR CLIENTE") << u"changeCustomer"_s;
    }

    void theNewSaleScreenOpensThePickerAndTakesItsChoice()
    {
        QFETCH(QString, opener);
        testing::UiTestEnvironment env;
        testing::signInStore();
        // The sales page's product, service and cashier-check requests are all answered before it
        // is shown.
        env.backend.on("GET", u"/cms/v1/products/list"_s,
                       FakeBackend::json(200, R"({"content": []})"));
        env.backend.on("GET", u"/cms/v1/services/list"_s,
                       FakeBackend::json(200, R"({"content": []})"));
        env.backend.on("GET", u"/cms/v1/cashiers/check_cashier"_s,
                       FakeBackend::json(200, testing::fixtureBytes(u"check_cashier.json"_s)));
        env.backend.on("GET", contactsPath,
                       FakeBackend::json(200, testing::fixtureBytes(u"customers.json"_s)));
        auto *page = new SalesPage;
        env.navigator().replaceAll(page);
        // Waits until the page has an open register before using the customer controls.
        QTRY_VERIFY(page->openRegisterFlow()->openRegisterId());
        auto *customerName = page->findChild<QLabel *>(u"customerName"_s);
        // With no customer chosen the page shows the VENDA BALCÃO name.
        QCOMPARE(customerName->text(), u"VENDA BALCÃO"_s);

        // Each round clicks the opener, expects the picker on top, runs the given action in it,
        // then expects every overlay closed.
        const auto pick = [&](const std::function<void(ModalSalesType *)> &action) {
            QTest::mouseClick(page->findChild<QWidget *>(opener), Qt::LeftButton);
            auto *modal = qobject_cast<ModalSalesType *>(env.topDialog());
            QVERIFY(modal);
            action(modal);
            QVERIFY(env.overlays().overlays().isEmpty());
        };
        pick([&](ModalSalesType *modal) {
            QTest::keyClicks(modal->searchField(), u"Ma"_s);
            QTRY_COMPARE(tiles(modal).size(), 2);
            QTest::mouseClick(tiles(modal).first(), Qt::LeftButton);
        });
        // Choosing Mariana Azevedo puts her name in the block and shows the avatar instead of the
        // counter-sale icon.
        QCOMPARE(customerName->text(), u"Mariana Azevedo"_s);
        QVERIFY(page->findChild<QWidget *>(u"customerAvatar"_s)->isVisible());
        QVERIFY(!page->findChild<QWidget *>(u"counterSaleIcon"_s)->isVisible());

        pick([](ModalSalesType *modal) {
            QTest::mouseClick(modal->findChild<QPushButton *>(u"customerRemove"_s), Qt::LeftButton);
        });
        // Remover Cliente brings back the VENDA BALCÃO name and the counter-sale icon.
        QCOMPARE(customerName->text(), u"VENDA BALCÃO"_s);
        QVERIFY(page->findChild<QWidget *>(u"counterSaleIcon"_s)->isVisible());
    }
};

QTEST_MAIN(CustomerPickerTest)
#include "tst_customer_picker.moc"
