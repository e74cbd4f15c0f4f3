/*
 * Tests, with Qt Test, the customer screens: the customer list body, the sales-type picker's
 * search, the customer details dialog and its sales table. Each test builds a UiTestEnvironment,
 * signs a store in, registers canned JSON answers per path on the fake backend, then drives the
 * widgets with simulated keys and clicks. Results are read back through the helpers below, by
 * widget object name, and through the requests the fake backend recorded. QTRY macros and
 * requestWindow waits give answers that the event loop delivers later time to land. initTestCase
 * fixes the process time zone so the sale dates the tests compare do not depend on the machine.
 */
#include "app/views/customers/customer_info.h"
#include "app/views/customers/customer_show.h"
#include "app/views/customers/modal_sales_type.h"
#include "app/views/customers/my_dialog.h"
#include "app/views/home_page/home_page.h"
#include "app/views/sales/sales_info.h"
#include "support/fixtures.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <ctime>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// The contacts search endpoint; searches() reads back the "search" query of every GET recorded
// against it.
const QString contactsPath = u"/cms/v1/contacts/list"_s;
const QString prompt = u"Digite o Nome Completo, email, telefone ou CPF (sem pontuação) do(a) "
                       u"cliente para pesquisar"_s;
const QString noResults = u"Nenhum resultado encontrado"_s;
// A wait in milliseconds, long enough for a request the screen would still send, or an answer
// still due, to be recorded before a test checks that nothing more happened.
constexpr int requestWindow = 300;
// The sales rows expect a no-break space after "R$", so the money texts in the data are built with
// this character rather than a plain space.
const QChar noBreakSpace(0x00A0);

// Compact serialization so the bytes can be handed straight to FakeBackend::json as a response
// body.
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Wraps contacts in the envelope {"content": {"contacts": [...]}}; an empty array is how a test
// produces the no-results case.
QByteArray contactsAnswer(const QJsonArray &contacts)
{
    return json(QJsonObject{{u"content"_s, QJsonObject{{u"contacts"_s, contacts}}}});
}

// A minimal contact with only id and short_name, enough for a card's name or as the base that the
// details tests add fields to.
QJsonObject contact(qint64 id, const QString &name)
{
    return QJsonObject{{u"id"_s, id}, {u"short_name"_s, name}};
}

// Registered before the edit or new-customer dialogs can open, so state and city list requests get
// a 200 with an empty content array.
void serveFormLists(FakeBackend &backend)
{
    backend.on("GET", u"/cms/v1/states/list"_s, FakeBackend::json(200, R"({"content": []})"));
    backend.on("GET", u"/cms/v1/cities/list"_s, FakeBackend::json(200, R"({"content": []})"));
}

// Search texts of the recorded contacts-list GETs, in recorded order; a request without the query
// shows as "<absent>", so it cannot pass for an empty search.
QStringList searches(const FakeBackend &backend)
{
    QStringList texts;
    for (const FakeBackend::Request &request : backend.requestsTo("GET", contactsPath))
        texts.append(request.queryValue(u"search"_s).value_or(u"<absent>"_s));
    return texts;
}

// An empty string when no QLabel of that name exists, so a missing label fails the comparison
// instead of crashing the test.
QString visibleText(const QWidget *root, const QString &name)
{
    const auto *label = root->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

// The names shown: the picker's tiles or the list's cards, in their order.
QStringList shownNames(const QWidget *screen)
{
    // Tiles are gathered before cards, each group in findChildren order; every item is expected to
    // hold a customerName label.
    QStringList names;
    for (const QString &holder : {u"customerTile"_s, u"customerCard"_s}) {
        for (const QWidget *item : screen->findChildren<QWidget *>(holder))
            names.append(item->findChild<QLabel *>(u"customerName"_s)->text());
    }
    return names;
}

// value() yields nullptr for an index past the last card, so callers get null rather than an
// out-of-range access.
QWidget *card(const CustomerShow *show, int index)
{
    return show->findChildren<QWidget *>(u"customerCard"_s).value(index);
}

// Makes the home page, opened on its customers section, the only screen and returns its body; the
// cast gives null when the body is not a CustomerShow.
CustomerShow *openList(testing::UiTestEnvironment &env)
{
    auto *home = new HomePage(HomePage::customers);
    env.navigator().replaceAll(home);
    return qobject_cast<CustomerShow *>(home->body());
}

// The details' record column as "label: value" lines.
QStringList record(const CustomerInfo *info)
{
    // Each line is the label named name + "Label", a space, then the value label, e.g. "CPF:" + "
    // " + "123.456.789-09"; with an empty value the line ends in that space, as in emptyRecord.
    QStringList lines;
    for (const QString &name :
         {u"infoName"_s, u"infoTaxId"_s, u"infoEmail"_s, u"infoPhone"_s, u"infoAddress"_s}) {
        lines.append(info->findChild<QLabel *>(name + u"Label"_s)->text() + u" "_s +
                     info->findChild<QLabel *>(name)->text());
    }
    return lines;
}

// The sales table's rows, each as "date | professional | value".
QStringList saleRows(const CustomerInfo *info)
{
    // The three lists are read as parallel columns in matching order; the row count follows dates,
    // and the other two must be at least as long.
    const QList<QLabel *> dates = info->findChildren<QLabel *>(u"saleDate"_s);
    const QList<QLabel *> people = info->findChildren<QLabel *>(u"saleProfessional"_s);
    const QList<QLabel *> values = info->findChildren<QLabel *>(u"saleValue"_s);
    QStringList rows;
    for (qsizetype i = 0; i < dates.size(); ++i)
        rows.append(dates.at(i)->text() + u" | "_s + people.at(i)->text() + u" | "_s +
                    values.at(i)->text());
    return rows;
}

// The texts of a scrolling content that are cut or lie outside the part one sees.
QStringList textsNotWhollySeen(const QScrollArea *scroll)
{
    QStringList cut;
    // A label counts when its rectangle, mapped into viewport coordinates, is not wholly inside
    // the viewport, or when it wraps and is shorter than the height its width needs, so its last
    // lines are clipped.
    const QRect seen = scroll->viewport()->rect();
    for (const QLabel *label : scroll->widget()->findChildren<QLabel *>()) {
        const QRect at(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
        if (!seen.contains(at) ||
            (label->wordWrap() && label->height() < label->heightForWidth(label->width())))
            cut.append(label->text());
    }
    return cut;
}

// What record() yields before the details arrive or after a failed load: e.g. the e-mail line is
// "E-mail" + " " + " - " and the address line is "Endereço" + " " + "-".
const QStringList emptyRecord{u"Nome Completo: "_s, u"CPF: "_s, u"E-mail  - "_s, u"Telefone  - "_s,
                              u"Endereço -"_s};

} // namespace

class CustomerShowTest : public QObject
{
    Q_OBJECT

private slots:
    // The shop's clock, three hours behind UTC: a sale's UTC date differs from the local one.
    void initTestCase()
    {
        // Set once before any test runs; tzset makes the C runtime re-read TZ, so the date checks
        // in theLastSalesAreListedAsReceived see the same zone on every machine.
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }

    // Searching starts only at the second character, cards show a contact line only for fields
    // present, and emptying the field then typing one character shows the previous answer again
    // without a new request.
    void bodyTwoSearchesFromTheSecondCharacterAndShowsCards()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        // Two contacts: the first contact of the customers.json fixture, which has every field,
        // and one with an empty tax id and an empty phone list.
        env.backend.on("GET", contactsPath,
                       FakeBackend::json(200, contactsAnswer({
                                                  testing::fixture(u"customers.json"_s)
                                                      .object()
                                                      .value(u"content"_s)
                                                      .toObject()
                                                      .value(u"contacts"_s)
                                                      .toArray()
                                                      .first(),
                                                  QJsonObject{{u"id"_s, 12},
                                                              {u"short_name"_s, u"Sem Contato"_s},
                                                              {u"federal_tax_id"_s, u""_s},
                                                              {u"phones"_s, QJsonArray()}},
                                              })));
        CustomerShow *show = openList(env);
        QVERIFY(show);
        QCOMPARE(show->objectName(), u"body2"_s);
        QCOMPARE(visibleText(show, u"customersTitle"_s), u"CLIENTES"_s);
        QCOMPARE(show->searchField()->placeholderText(), u"Pesquisar"_s);
        QCOMPARE(visibleText(show, u"customerPrompt"_s), prompt);

        // One character shows the no-results label at once, and after the wait no search has been
        // sent.
        QTest::keyClicks(show->searchField(), u"M"_s);
        QCOMPARE(visibleText(show, u"customerNoResults"_s), noResults);
        QTest::qWait(requestWindow);
        QVERIFY(searches(env.backend).isEmpty());
        QTest::keyClicks(show->searchField(), u"a"_s);
        // QTRY because the answer is handled by the event loop after "Ma" is sent; the single
        // recorded search proves one request covered both cards.
        QTRY_COMPARE(shownNames(show), (QStringList{u"Mariana Azevedo"_s, u"Sem Contato"_s}));
        QCOMPARE(searches(env.backend), QStringList{u"Ma"_s});

        const QWidget *full = card(show, 0);
        QCOMPARE(full->findChild<QLabel *>(u"taxIdText"_s)->text(), u"123.456.789-09"_s);
        QCOMPARE(full->findChild<QLabel *>(u"emailText"_s)->text(),
                 u"mariana.azevedo@exemplo.com.br"_s);
        QCOMPARE(full->findChild<QLabel *>(u"phoneText"_s)->text(), u"(11) 98765-4321"_s);
        // Without CPF, e-mail or phone: the name and "Editar Cliente" alone.
        const QWidget *bare = card(show, 1);
        // The pattern matches any label whose object name ends in Icon or Text, so an empty result
        // means no contact line was built for the blank fields.
        QVERIFY(bare->findChildren<QLabel *>(QRegularExpression(u"Icon$|Text$"_s)).isEmpty());
        QVERIFY(bare->findChild<QPushButton *>(u"customerEdit"_s));

        // Two backspaces empty the two-character field, which brings the prompt back.
        QTest::keyClick(show->searchField(), Qt::Key_Backspace);
        QTest::keyClick(show->searchField(), Qt::Key_Backspace);
        QCOMPARE(visibleText(show, u"customerPrompt"_s), prompt);
        // The last answer shows again with one character, without a request.
        QTest::keyClicks(show->searchField(), u"x"_s);
        QCOMPARE(shownNames(show).size(), 2);
        QTest::qWait(requestWindow);
        // Still the single "Ma" search: the one-character text reused the stored answer.
        QCOMPARE(searches(env.backend), QStringList{u"Ma"_s});
    }

    // An empty contacts array must end in the no-results label; the wait lets the answer be
    // handled before the label is read.
    void anEmptyAnswerShowsNoResults()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.backend.on("GET", contactsPath, FakeBackend::json(200, contactsAnswer({})));
        CustomerShow *show = openList(env);
        QTest::keyClicks(show->searchField(), u"Zz"_s);
        QTRY_COMPARE(searches(env.backend), QStringList{u"Zz"_s});
        QTest::qWait(requestWindow);
        QCOMPARE(visibleText(show, u"customerNoResults"_s), noResults);
    }

    // Each row names what is tapped, the title of the dialog expected on top, and whether contact
    // 905's details must be requested; an empty title is expected where nothing opens.
    void onlyTheNameOfACardOpensTheDetails_data()
    {
        QTest::addColumn<QString>("target"); // what is tapped
        QTest::addColumn<QString>("dialogTitle");
        QTest::addColumn<bool>("asksForTheContact");
        QTest::newRow("the name") << u"name"_s << u"Detalhes do Cliente"_s << true;
        QTest::newRow("the contact line") << u"line"_s << QString() << false;
        QTest::newRow("the card beside the name") << u"blank"_s << QString() << false;
        QTest::newRow("Editar Cliente") << u"edit"_s << u"EDITAR CLIENTE"_s << false;
        QTest::newRow("Novo Cliente") << u"new"_s << u"NOVO CLIENTE"_s << false;
    }

    void onlyTheNameOfACardOpensTheDetails()
    {
        QFETCH(QString, target);
        QFETCH(QString, dialogTitle);
        QFETCH(bool, asksForTheContact);
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFormLists(env.backend);
        env.backend.on(
            "GET", contactsPath,
            FakeBackend::json(
                200, testing::fixture(u"customers.json"_s).toJson(QJsonDocument::Compact)));
        // The details served for contact 905, the id the first fixture card is expected to carry,
        // as the check on customerId shows.
        env.backend.on("GET", u"/cms/v1/contacts/905"_s,
                       FakeBackend::json(200, json({{u"content"_s, contact(905, u"M"_s)}})));
        // The fixture holds two customers, so waiting for two names waits for the "Ma" answer to
        // be shown.
        CustomerShow *show = openList(env);
        QTest::keyClicks(show->searchField(), u"Ma"_s);
        QTRY_COMPARE(shownNames(show).size(), 2);
        QWidget *first = card(show, 0);
        auto *name = first->findChild<QLabel *>(u"customerName"_s);

        if (target == u"name"_s)
            QTest::mouseClick(name, Qt::LeftButton);
        else if (target == u"line"_s)
            QTest::mouseClick(first->findChild<QWidget *>(u"customerContactLine"_s),
                              Qt::LeftButton);
        else if (target == u"blank"_s)
            QTest::mouseClick(first, Qt::LeftButton, {},
                              QPoint(first->width() * 3 / 4, name->geometry().center().y()));
        else if (target == u"edit"_s)
            QTest::mouseClick(first->findChild<QPushButton *>(u"customerEdit"_s), Qt::LeftButton);
        else
            QTest::mouseClick(show->findChild<QPushButton *>(u"customerNew"_s), Qt::LeftButton);

        // For the line and blank rows the expected title is empty, so no dialog may have opened.
        QCOMPARE(env.topDialogTitle(), dialogTitle);
        if (target == u"name"_s) {
            auto *info = qobject_cast<CustomerInfo *>(env.topDialog());
            QCOMPARE(info->customerId(), 905);
        }
        if (target == u"edit"_s || target == u"new"_s)
            QVERIFY(qobject_cast<MyDialog *>(env.topDialog()));
        // The details ask for the contact once; a busy machine may take a while to send it.
        if (asksForTheContact)
            QTRY_COMPARE(env.backend.requestsTo("GET", u"/cms/v1/contacts/905"_s).size(), 1);
        // After the wait the count is checked exactly: a second details request, or one from a tap
        // that should open nothing, fails here.
        QTest::qWait(requestWindow);
        QCOMPARE(env.backend.requestsTo("GET", u"/cms/v1/contacts/905"_s).size(),
                 asksForTheContact ? 1 : 0);

        // Whatever opened, closing it leaves the cards as they were, with no new search.
        if (ui::Overlay *top = env.overlays().top())
            top->dismiss();
        QTest::qWait(requestWindow);
        // Closing must leave both cards in place and the single "Ma" search, so no overlay
        // triggered a new search.
        QCOMPARE(shownNames(show), (QStringList{u"Mariana Azevedo"_s, u"Thiago Barros"_s}));
        QCOMPARE(searches(env.backend), QStringList{u"Ma"_s});
    }

    // The answer to an older text never replaces the contacts of a newer one, in the picker
    // and in the list alike.
    void onlyTheNewestSearchIsShown_data()
    {
        // olderDelay applies to the "Ma" request and newerDelay to "Mar"; the last row has "Mar"
        // fail with 500 while "Ma" arrives 800 ms late, and nothing may be shown.
        QTest::addColumn<bool>("picker");
        QTest::addColumn<int>("olderDelay");
        QTest::addColumn<int>("newerDelay");
        QTest::addColumn<int>("newerStatus");
        QTest::addColumn<QStringList>("shown");
        const QStringList newer{u"Mariana Azevedo"_s};
        for (const bool picker : {true, false}) {
            const char *screen = picker ? "picker" : "list";
            QTest::addRow("%s: answers in order", screen) << picker << 0 << 400 << 200 << newer;
            QTest::addRow("%s: the older answer arrives last", screen)
                << picker << 800 << 0 << 200 << newer;
            QTest::addRow("%s: the newest failed, the older arrives last", screen)
                << picker << 800 << 0 << 500 << QStringList();
        }
    }

    void onlyTheNewestSearchIsShown()
    {
        QFETCH(bool, picker);
        QFETCH(int, olderDelay);
        QFETCH(int, newerDelay);
        QFETCH(int, newerStatus);
        QFETCH(QStringList, shown);
        testing::UiTestEnvironment env;
        testing::signInStore();
        // Two queued answers, taken as the test expects in the order the requests go out: the
        // first for "Ma", the second for "Mar".
        env.backend.enqueue(FakeBackend::json(
            200, contactsAnswer({contact(1, u"Marcos Antunes"_s), contact(2, u"Mara Lima"_s)})));
        env.backend.enqueue(
            newerStatus == 200
                ? FakeBackend::json(200, contactsAnswer({contact(905, u"Mariana Azevedo"_s)}))
                : FakeBackend::json(newerStatus, R"({"messages": ["falhou"]})"));
        // The delay is chosen by search text, so the older request can be made to answer after the
        // newer one.
        env.backend.setDelay([olderDelay, newerDelay](const FakeBackend::Request &request) {
            return request.queryValue(u"search"_s) == u"Ma"_s ? olderDelay : newerDelay;
        });
        QWidget *screen = nullptr;
        QLineEdit *field = nullptr;
        if (picker) {
            // The picker opens over a plain placeholder screen with a callback that ignores the
            // chosen customer; its card is the widget under test.
            env.navigator().replaceAll(new QWidget);
            auto *modal = qobject_cast<ModalSalesType *>(
                ModalSalesType::open([](std::optional<qint64>, const QString &) {})->card());
            screen = modal;
            field = modal->searchField();
        } else {
            CustomerShow *show = openList(env);
            screen = show;
            field = show->searchField();
        }

        QTest::keyClicks(field, u"Ma"_s);
        QTRY_COMPARE(searches(env.backend), QStringList{u"Ma"_s});
        // Adding "r" turns the text into "Mar", the newer search.
        QTest::keyClicks(field, u"r"_s);
        QTRY_COMPARE(searches(env.backend), (QStringList{u"Ma"_s, u"Mar"_s}));
        // Both answers are in by then on a machine that is not loaded; on one that is, the
        // list may still be waiting for the newest.
        QTest::qWait(std::max(olderDelay, newerDelay) + requestWindow);
        QTRY_COMPARE(shownNames(screen), shown);
        if (shown.isEmpty())
            QCOMPARE(visibleText(screen, u"customerNoResults"_s), noResults);
        // The list must have no dialog over it; the picker may be the top dialog itself, but no
        // other dialog may have opened.
        QVERIFY(!env.topDialog() || env.topDialog() == screen);
    }

    // Each row is a details answer built from the complete record with one change, and the five
    // record lines expected for it.
    void theDetailsShowTheRecordWithItsFallbacks_data()
    {
        QTest::addColumn<QJsonObject>("details");
        QTest::addColumn<QStringList>("lines");
        const QJsonObject city{{u"id"_s, 3550308}, {u"name"_s, u"São Paulo"_s}};
        const QJsonObject state{{u"id"_s, 35}, {u"full_name"_s, u"São Paulo"_s}};
        const QJsonObject full{
            {u"id"_s, 905},
            {u"short_name"_s, u"Mariana Azevedo"_s},
            {u"federal_tax_id"_s, u"123.456.789-09"_s},
            {u"emails"_s, QJsonArray{QJsonObject{{u"address"_s, u"mariana@exemplo.com.br"_s}},
                                     QJsonObject{{u"address"_s, u"outro@exemplo.com.br"_s}}}},
            {u"phones"_s, QJsonArray{QJsonObject{{u"number"_s, u"(11) 98765-4321"_s}}}},
            {u"address"_s, u"Avenida Paulista"_s},
            {u"address_number"_s, u"1578"_s},
            {u"city"_s, city},
            {u"state"_s, state},
        };
        // Copies the complete record and removes key when value is undefined, otherwise replaces
        // it; e.g. with("state", 35) leaves the state as a bare number.
        const auto with = [&full](const QString &key, const QJsonValue &value) {
            QJsonObject changed = full;
            if (value.isUndefined())
                changed.remove(key);
            else
                changed.insert(key, value);
            return changed;
        };
        // mid(9) drops "Endereço " (eight letters plus a space), leaving the value, because
        // contactRows adds that prefix back.
        const QString fullAddress = u"Endereço Avenida Paulista, 1578 - São Paulo - São Paulo"_s;
        QTest::newRow("complete") << full
                                  << QStringList{u"Nome Completo: Mariana Azevedo"_s,
                                                 u"CPF: 123.456.789-09"_s,
                                                 u"E-mail mariana@exemplo.com.br"_s,
                                                 u"Telefone (11) 98765-4321"_s, fullAddress};
        const auto contactRows = [&](const QString &email, const QString &phone,
                                     const QString &address) {
            return QStringList{u"Nome Completo: Mariana Azevedo"_s, u"CPF: 123.456.789-09"_s,
                               u"E-mail "_s + email, u"Telefone "_s + phone,
                               u"Endereço "_s + address};
        };
        // With e-mails removed and phones given as a string rather than an array, both lines fall
        // back to " - " while the address stays whole.
        QTest::newRow("e-mails absent, phones not a list") << [&] {
            QJsonObject changed = with(u"emails"_s, QJsonValue::Undefined);
            changed.insert(u"phones"_s, u"(11) 98765-4321"_s);
            return changed;
        }() << contactRows(u" - "_s, u" - "_s, fullAddress.mid(9));
        QTest::newRow("empty lists") << [&] {
            QJsonObject changed = with(u"emails"_s, QJsonArray());
            changed.insert(u"phones"_s, QJsonArray());
            return changed;
        }() << contactRows(u" - "_s, u" - "_s, fullAddress.mid(9));
        // A missing house number, a city with an empty name or a state given by bare id each turn
        // the whole address into "-", not a partial address.
        QTest::newRow("no house number")
            << with(u"address_number"_s, QJsonValue::Undefined)
            << contactRows(u"mariana@exemplo.com.br"_s, u"(11) 98765-4321"_s, u"-"_s);
        QTest::newRow("a city without a name")
            << with(u"city"_s, QJsonObject{{u"id"_s, 3550308}, {u"name"_s, u""_s}})
            << contactRows(u"mariana@exemplo.com.br"_s, u"(11) 98765-4321"_s, u"-"_s);
        QTest::newRow("the state as its bare id")
            << with(u"state"_s, 35)
            << contactRows(u"mariana@exemplo.com.br"_s, u"(11) 98765-4321"_s, u"-"_s);
        // A numeric house number still gives the full address, so the number is accepted as text
        // or as a number.
        QTest::newRow("the house number as a number")
            << with(u"address_number"_s, 1578)
            << contactRows(u"mariana@exemplo.com.br"_s, u"(11) 98765-4321"_s, fullAddress.mid(9));
    }

    void theDetailsShowTheRecordWithItsFallbacks()
    {
        QFETCH(QJsonObject, details);
        QFETCH(QStringList, lines);
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        env.backend.on("GET", u"/cms/v1/contacts/905"_s,
                       FakeBackend::json(200, json({{u"content"_s, details}})));
        // Every answer is delayed 200 ms, so the record can be checked empty before the details
        // arrive.
        env.backend.setDelay([](const FakeBackend::Request &) { return 200; });
        auto *info = qobject_cast<CustomerInfo *>(CustomerInfo::open(905)->card());
        QCOMPARE(env.topDialogTitle(), u"Detalhes do Cliente"_s);
        QCOMPARE(testing::actionTexts(info), QStringList{u"FECHAR"_s});
        // Before the answer: the empty record.
        QCOMPARE(record(info), emptyRecord);
        QVERIFY(saleRows(info).isEmpty());

        // customerDetails() holds the served object once loaded, so the wait ends exactly when the
        // answer has been taken in.
        QTRY_COMPARE(info->customerDetails(), details);
        QCOMPARE(record(info), lines);
        QTest::mouseClick(testing::action(info, u"FECHAR"_s), Qt::LeftButton);
        // FECHAR must close the details and leave no overlay open.
        QVERIFY(env.overlays().overlays().isEmpty());
    }

    // A 500 answer keeps the details dialog on top with the empty record.
    void aFailedLoadKeepsTheEmptyRecord()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        env.backend.on("GET", u"/cms/v1/contacts/905"_s,
                       FakeBackend::json(500, R"({"messages": ["falhou"]})"));
        auto *info = qobject_cast<CustomerInfo *>(CustomerInfo::open(905)->card());
        QTRY_COMPARE(env.backend.requestsTo("GET", u"/cms/v1/contacts/905"_s).size(), 1);
        QTest::qWait(requestWindow);
        QCOMPARE(env.topDialog(), info);
        QCOMPARE(record(info), emptyRecord);
    }

    // Only the row with 30 sales is expected to scroll; the three-line address must still fit
    // whole without scrolling.
    void theRecordIsShownWholeUntilTheContentMustScroll_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("sales");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("a short record") << u"Rua A"_s << 0 << false;
        QTest::newRow("an address on three lines")
            << u"Rua Doutor Antônio Bento de Souza e Castro Filho, Conjunto Habitacional "
               "Parque São José dos Campos & Jardim Satélite"_s
            << 3 << false;
        QTest::newRow("more sales than the dialog holds") << u"Avenida Ibirapuera"_s << 30 << true;
    }

    void theRecordIsShownWholeUntilTheContentMustScroll()
    {
        QFETCH(QString, address);
        QFETCH(int, sales);
        QFETCH(bool, scrolls);
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        // A long name and the full address fields make the record column tall enough for the
        // wrapping cases.
        QJsonObject details = contact(905, u"Mariana Conceição Azevedo de Souza Campos"_s);
        details.insert(u"address"_s, address);
        details.insert(u"address_number"_s, u"1580"_s);
        details.insert(u"city"_s,
                       QJsonObject{{u"id"_s, 3549904}, {u"name"_s, u"São José dos Campos"_s}});
        details.insert(u"state"_s, QJsonObject{{u"id"_s, 35}, {u"full_name"_s, u"São Paulo"_s}});
        QJsonArray list;
        // Sales are numbered from 1; zero sales gives an empty array rather than no key.
        for (int id = 1; id <= sales; ++id)
            list.append(QJsonObject{{u"id"_s, id},
                                    {u"total"_s, u"1234.50"_s},
                                    {u"salesman"_s, QJsonObject{{u"name"_s, u"Juliana Prado"_s}}}});
        details.insert(u"sales"_s, list);
        env.backend.on("GET", u"/cms/v1/contacts/905"_s,
                       FakeBackend::json(200, json({{u"content"_s, details}})));
        auto *info = qobject_cast<CustomerInfo *>(CustomerInfo::open(905)->card());
        QTRY_VERIFY(!info->customerDetails().isEmpty());

        auto *scroll = info->findChild<QScrollArea *>(u"customerInfoScroll"_s);
        // The layouts settle over a few turns of the event loop once the record has come.
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum() > 0, scrolls);
        // The visible height is capped by CustomerInfo::maximumContentHeight whether or not the
        // content scrolls.
        QVERIFY(scroll->viewport()->height() <= CustomerInfo::maximumContentHeight);
        // When the content does not scroll, no label may be clipped or outside the viewport.
        if (!scrolls)
            QTRY_COMPARE(textsNotWhollySeen(scroll), QStringList());
    }

    void theLastSalesAreListedAsReceived_data()
    {
        QTest::addColumn<QJsonValue>("sales"); // undefined: no "sales" key
        QTest::addColumn<QStringList>("rows");
        const auto sale = [](qint64 id, const QJsonValue &createdAt, const QJsonValue &total) {
            QJsonObject object{{u"id"_s, id},
                               {u"salesman"_s, QJsonObject{{u"name"_s, u"Juliana Prado"_s}}}};
            if (!createdAt.isUndefined())
                object.insert(u"created_at"_s, createdAt);
            if (!total.isUndefined())
                object.insert(u"total"_s, total);
            return object;
        };
        // The currency prefix each expected value begins with.
        const QString r = u"R$"_s + noBreakSpace;
        QTest::newRow("no sales") << QJsonValue(QJsonValue::Undefined) << QStringList();
        // The first sale's 01:30 UTC is the evening before in the zone set in initTestCase, yet
        // the row shows the UTC day; totals use a dot for thousands and a comma for decimals, so
        // "1234.5" shows as 1.234,50.
        QTest::newRow("the date written in UTC, the totals as text")
            << QJsonValue(QJsonArray{
                   sale(4821, u"2024-03-10T01:30:00.000Z"_s, u"150.5"_s),
                   sale(4822, u"2024-03-09T18:00:00.000Z"_s, u"1234.5"_s),
               })
            << QStringList{u" 10/03/2024 | Juliana Prado | "_s + r + u"150,50"_s,
                           u" 09/03/2024 | Juliana Prado | "_s + r + u"1.234,50"_s};
        // A total that is missing or not numeric is shown as 0,00 instead of leaving the row out.
        QTest::newRow("a total absent or not a number")
            << QJsonValue(QJsonArray{sale(1, u"2024-03-10T12:00:00.000Z"_s, QJsonValue::Undefined),
                                     sale(2, u"2024-03-10T12:00:00.000Z"_s, u"abc"_s)})
            << QStringList{u" 10/03/2024 | Juliana Prado | "_s + r + u"0,00"_s,
                           u" 10/03/2024 | Juliana Prado | "_s + r + u"0,00"_s};
    }

    void theLastSalesAreListedAsReceived()
    {
        QFETCH(QJsonValue, sales);
        QFETCH(QStringList, rows);
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        QJsonObject details = contact(905, u"Mariana Azevedo"_s);
        if (!sales.isUndefined())
            details.insert(u"sales"_s, sales);
        env.backend.on("GET", u"/cms/v1/contacts/905"_s,
                       FakeBackend::json(200, json({{u"content"_s, details}})));
        auto *info = qobject_cast<CustomerInfo *>(CustomerInfo::open(905)->card());
        QTRY_VERIFY(!info->customerDetails().isEmpty());

        QCOMPARE(visibleText(info, u"salesHeading"_s), u"ÚLTIMOS ATENDIMENTOS NA UNIDADE"_s);
        QStringList titles;
        for (const QLabel *title : info->findChildren<QLabel *>(u"salesColumnTitle"_s))
            titles.append(title->text());
        // Four column titles, the last empty.
        QCOMPARE(titles, (QStringList{u"Data"_s, u"Profissional"_s, u"Valor"_s, QString()}));
        QCOMPARE(saleRows(info), rows);
        // One details button per sale row, and none when there are no sales.
        QCOMPARE(info->findChildren<QToolButton *>(u"saleDetails"_s).size(), rows.size());
    }

    void aSaleOpensItsDetailsOnceLoaded_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("loaded") << 200;
        QTest::newRow("the load failed") << 500;
    }

    void aSaleOpensItsDetailsOnceLoaded()
    {
        QFETCH(int, status);
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        QJsonObject details = contact(905, u"Mariana Azevedo"_s);
        // Two sales without created_at or salesman; only the second, 4821, is tapped.
        details.insert(u"sales"_s,
                       QJsonArray{QJsonObject{{u"id"_s, 4820}, {u"total"_s, u"10.00"_s}},
                                  QJsonObject{{u"id"_s, 4821}, {u"total"_s, u"139.80"_s}}});
        env.backend.on("GET", u"/cms/v1/contacts/905"_s,
                       FakeBackend::json(200, json({{u"content"_s, details}})));
        env.backend.on(
            "GET", u"/cms/v1/sales/4821"_s,
            FakeBackend::json(status,
                              status == 200
                                  ? testing::fixture(u"sale.json"_s).toJson(QJsonDocument::Compact)
                                  : R"({"messages": ["falhou"]})"));
        auto *info = qobject_cast<CustomerInfo *>(CustomerInfo::open(905)->card());
        QTRY_COMPARE(info->findChildren<QToolButton *>(u"saleDetails"_s).size(), 2);

        QTest::mouseClick(info->findChildren<QToolButton *>(u"saleDetails"_s).at(1),
                          Qt::LeftButton);
        // Exactly one request for the tapped sale.
        QTRY_COMPARE(env.backend.requestsTo("GET", u"/cms/v1/sales/4821"_s).size(), 1);
        if (status == 200) {
            // On success the sale's dialog opens over the details, making two overlays.
            QTRY_VERIFY(qobject_cast<SalesInfo *>(env.topDialog()));
            QCOMPARE(qobject_cast<SalesInfo *>(env.topDialog())->sale().id, 4821);
            QCOMPARE(env.overlays().overlays().size(), 2);
        } else {
            // On failure, after the wait, the details stay on top and no sale dialog opens.
            QTest::qWait(requestWindow);
            QCOMPARE(env.topDialog(), info);
        }
        // The untapped sale is never requested.
        QVERIFY(env.backend.requestsTo("GET", u"/cms/v1/sales/4820"_s).isEmpty());
    }
};

// QTEST_MAIN provides main() for this test class; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(CustomerShowTest)
#include "tst_customer_show.moc"
