/*
 * Tests of the cashier entries dialog of register 318, run against a fake backend. Each test
 * builds its own UiTestEnvironment and registers the backend's answers before the request they
 * answer. It then opens the home shell, a page above it and the position dialog, and opens the
 * entries dialog over them. The tests check the table cells built from the JSON answer and the
 * POST bodies that the expense, withdrawal and top-up dialogs send. They also check which dialogs
 * and pages remain afterwards. The last test calls the entries controller directly and drops the
 * object that asked, to show that the outcome card and the controller's signals still arrive.
 */
#include "app/controllers/entries_controller.h"
#include "app/views/cashier/cost_modal.h"
#include "app/views/cashier/entry_page.h"
#include "app/views/cashier/sangria_modal.h"
#include "services/storage/signed_in_state.h"
#include "support/fixtures.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"
#include "ui/container.h"
#include "ui/feedback.h"
#include "ui/money_field.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::action;
using testing::actionTexts;
using testing::FakeBackend;

namespace {

// Must agree with the register segment inside entriesPath; changing one without the other leaves
// the GET unanswered and openEntries returns null.
constexpr qint64 registerId = 318;
// The GET path that the entries dialog of registerId loads from; openEntries waits until a request
// to it has been seen.
const QString entriesPath = u"/cms/v1/cashiers/318/entries"_s;
// Every booking, whether expense, withdrawal or top-up, is a POST to this path; bookings() counts
// only these.
const QString postPath = u"/cms/v1/entries"_s;
// The cost modal fills its category combo from the answer to this path.
const QString categoriesPath = u"/cms/v1/categories/list"_s;
// Long enough for a request that was sent to reach the fake backend and be answered.
constexpr int requestWindow = 300;

// Compared whole against the message of the error dialog, both for a refused booking and for a
// withdrawal or top-up whose category ID is not stored.
const QString bookingError = u"Não foi possivel realizar! Tente novamente!"_s;

QString reais(const QString &amount)
{
    return u"R$\u00A0"_s + amount;
}

// Compact JSON bytes, the form FakeBackend::json is handed as an answer body.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Wraps the entries under "content", the shape the entries page reads; an empty array gives a
// register with no rows.
QByteArray entriesAnswer(const QJsonArray &entries)
{
    return compact(QJsonObject{{u"content"_s, entries}});
}

// Categories go one level deeper, under content.categories, unlike the entries answer.
QByteArray categoriesAnswer(const QJsonArray &categories)
{
    return compact(QJsonObject{{u"content"_s, QJsonObject{{u"categories"_s, categories}}}});
}

// The {id, name} shape used for category, payment method and created_by alike.
QJsonObject named(qint64 id, const QString &name)
{
    return QJsonObject{{u"id"_s, id}, {u"name"_s, name}};
}

// An entry of the register; the keys given replace those of a plain withdrawal.
QJsonObject madeUpEntry(const QJsonObject &changes)
{
    // Base entry: a withdrawal with operation "D" and amount "200.00" as text, no sale and no
    // payment method. Its flags are strings, not JSON booleans, and most rows of
    // showsEachEntrysCells start from it.
    QJsonObject entry{
        {u"id"_s, 6001},
        {u"sale_id"_s, QJsonValue::Null},
        {u"category"_s, named(7, u"Sangria"_s)},
        {u"payment_method"_s, QJsonValue::Null},
        {u"created_by"_s, named(41, u"Marina Albuquerque Teixeira"_s)},
        {u"description"_s, u"Retirada"_s},
        {u"operation"_s, u"D"_s},
        {u"amount"_s, u"200.00"_s},
        {u"is_sale"_s, u"false"_s},
        {u"can_delete"_s, u"true"_s},
        {u"created_at"_s, u"2024-03-05T15:47:12.930"_s},
    };
    // insert overwrites keys already present and adds new ones. A Null value therefore sets that
    // key to null rather than removing it, so {"amount": "0.5"} changes only the amount cell, to
    // "0,50".
    for (auto change = changes.begin(); change != changes.end(); ++change)
        entry.insert(change.key(), change.value());
    return entry;
}

// Only POSTs to postPath; the entries GET and any DELETE are left out of the count.
QList<FakeBackend::Request> bookings(const FakeBackend &backend)
{
    return backend.requestsTo("POST", postPath);
}

// One text per column; an empty cell reads "<no cell>", so a compare shows which cell is missing.
QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem *item = table->item(row, column);
        texts.append(item ? item->text() : u"<no cell>"_s);
    }
    return texts;
}

// The header texts in column order, left to right.
QStringList headerTexts(const QTableWidget *table)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts.append(table->horizontalHeaderItem(column)->text());
    return texts;
}

// Returns the empty string unless the top dialog is the success card, so QTRY_COMPARE on it polls
// until the card shows.
QString successText(const testing::UiTestEnvironment &env)
{
    ui::AlertDialog *dialog = env.topDialog();
    if (!dialog || dialog->objectName() != u"successCard"_s)
        return QString();
    return dialog->findChild<QLabel *>(u"successMessage"_s)->text();
}

// The home shell with a page above it and the register's position dialog open over that: the
// routes the entries dialog is opened from.
QPointer<QWidget> openRoutes(testing::UiTestEnvironment &env)
{
    // Signs in the store before any route is built; every test here starts from a signed-in shell.
    testing::signInStore();
    // Returned through a QPointer so a test can both compare it and see that it survives the
    // return to the home shell.
    auto *home = new QWidget;
    home->setObjectName(u"homeStandIn"_s);
    // replaceAll leaves home as the only page and push adds one above it, giving the two pages
    // that anEmptyAmountDoesNothing counts.
    env.navigator().replaceAll(home);
    env.navigator().push(new QWidget);
    // The first overlay. Overlays then count 1 for this dialog, 2 with the entries dialog and 3
    // with a booking dialog over both.
    auto *position = new ui::AlertDialog(u"POSIÇÃO DO CAIXA"_s);
    env.overlays().show(position);
    return home;
}

// The entries dialog of register 318 once it has its entries.
EntryPage *openEntries(testing::UiTestEnvironment &env, const QByteArray &answer)
{
    // Registered before open, so the GET that opening triggers finds this answer.
    env.backend.on("GET", entriesPath, FakeBackend::json(200, answer));
    ui::Overlay *overlay = EntryPage::open(registerId);
    // open returns the overlay; the entries dialog is its card.
    auto *page = qobject_cast<EntryPage *>(overlay->card());
    // Null when no GET to entriesPath is ever seen, which callers catch with QVERIFY(page).
    if (!QTest::qWaitFor([&] { return !env.backend.requestsTo("GET", entriesPath).isEmpty(); }))
        return nullptr;
    // A short pause for the answer to be read; tests still use QTRY for the row count.
    QTest::qWait(50);
    return page;
}

// Clicks the expense button and waits until the combo holds exactly as many items as categories
// were answered. Returns null if the top dialog is no CostModal or the combo never fills.
CostModal *openCostModal(testing::UiTestEnvironment &env, EntryPage *page,
                         const QJsonArray &categories)
{
    env.backend.on("GET", categoriesPath, FakeBackend::json(200, categoriesAnswer(categories)));
    QTest::mouseClick(action(page, u"Lançar Despesa"_s), Qt::LeftButton);
    auto *modal = qobject_cast<CostModal *>(env.topDialog());
    if (!modal ||
        !QTest::qWaitFor([&] { return modal->categoryField()->count() == categories.size(); }))
        return nullptr;
    return modal;
}

// The amount dialog that the button of an empty register's entries opens, its amount field in
// the focus; null when it does not come to that.
ui::AlertDialog *openAmountDialog(testing::UiTestEnvironment &env, const QString &button)
{
    // Both answers are registered up front, so whichever of the three buttons is passed, its POST
    // and category loads are answered.
    env.backend.on("POST", postPath, FakeBackend::json(201, R"({"content": true})"));
    env.backend.on("GET", categoriesPath,
                   FakeBackend::json(200, categoriesAnswer({named(5, u"Água e luz"_s)})));
    openRoutes(env);
    // Stored pickup and complement IDs let the withdrawal and top-up buttons open their dialogs
    // instead of the error dialog.
    SignedInState::setPickupID(7);
    SignedInState::setComplementID(8);
    EntryPage *page = openEntries(env, entriesAnswer({}));
    if (!page)
        return nullptr;
    QTest::mouseClick(action(page, button), Qt::LeftButton);
    ui::AlertDialog *dialog = env.topDialog();
    // The entries page still on top means the button opened nothing.
    if (dialog == page)
        return nullptr;
    auto *amount = dialog->findChild<ui::MoneyField *>();
    // Waits for the focus so that key clicks and Enter from the caller reach the amount field.
    if (!QTest::qWaitFor([amount] { return QApplication::focusWidget() == amount; }))
        return nullptr;
    return dialog;
}

} // namespace

// Each private slot is a test; a slot ending in _data supplies the rows of the slot with the same
// name minus that suffix.
class EntryPageTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheRegistersEntriesInTheOrderOfTheAnswer()
    {
        testing::UiTestEnvironment env;
        openRoutes(env);
        EntryPage *page = openEntries(env, testing::fixture(u"cashier_entries.json"_s).toJson());
        QVERIFY(page);
        QCOMPARE(env.topDialog(), page);
        QCOMPARE(env.topDialogTitle(), u"LANÇAMENTOS DO CAIXA ATUAL"_s);
        QCOMPARE(headerTexts(page->table()),
                 QStringList({u"Horario"_s, u"Categoria"_s, u"Valor"_s, u"Forma de Pgto."_s,
                              u"Operador"_s, u"Descrição"_s}));
        QCOMPARE(actionTexts(page), QStringList({u"Lançar Despesa"_s, u"Realizar Sangria"_s,
                                                 u"Realizar Complemento"_s, u"Fechar"_s}));
        // Opening sends exactly one GET for the entries.
        QCOMPARE(env.backend.requestsTo("GET", entriesPath).size(), 1);

        // QTRY because rows are filled only after the answer has been read.
        QTRY_COMPARE(page->table()->rowCount(), 3);
        QCOMPARE(page->entries().size(), 3);
        QCOMPARE(rowTexts(page->table(), 0),
                 QStringList({u"10:41"_s, u"Vendas"_s, reais(u"89,90"_s), u"Cartão de Crédito"_s,
                              u"Marina Albuquerque Teixeira"_s, u"-"_s}));
        // Only the time, category and amount cells are checked for the second and third rows.
        QCOMPARE(rowTexts(page->table(), 1).mid(0, 3),
                 QStringList({u"11:03"_s, u"Complemento"_s, reais(u"50,00"_s)}));
        QCOMPARE(rowTexts(page->table(), 2).mid(0, 3),
                 QStringList({u"15:47"_s, u"Sangria"_s, reais(u"200,00"_s)}));

        // "Fechar" closes the entries dialog alone.
        QTest::mouseClick(action(page, u"Fechar"_s), Qt::LeftButton);
        // Overlays go from 2 to 1: only the position dialog stays below.
        QCOMPARE(env.overlays().overlays().size(), 1);
        QCOMPARE(env.topDialogTitle(), u"POSIÇÃO DO CAIXA"_s);
    }

    // Each row's changes are merged into madeUpEntry, and cells holds the six expected texts in
    // header order. Seconds and milliseconds are dropped, not rounded, so 00:00:59.999 still shows
    // "00:00". A null category or payment method shows "-".
    void showsEachEntrysCells_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QStringList>("cells");
        const QString marina = u"Marina Albuquerque Teixeira"_s;
        const QString longName = u"Despesas administrativas com material de escritório"_s;
        QTest::newRow("a withdrawal")
            << QJsonObject{} << QStringList{u"15:47"_s, u"Sangria"_s, reais(u"200,00"_s),
                                            u"-"_s,     marina,       u"Retirada"_s};
        QTest::newRow("the hour and minute of the time, seconds dropped")
            << QJsonObject{{u"created_at"_s, u"2024-03-05T14:05:09.000"_s}}
            << QStringList{u"14:05"_s, u"Sangria"_s, reais(u"200,00"_s),
                           u"-"_s,     marina,       u"Retirada"_s};
        QTest::newRow("midnight") << QJsonObject{{u"created_at"_s, u"2024-03-06T00:00:59.999"_s}}
                                  << QStringList{u"00:00"_s, u"Sangria"_s, reais(u"200,00"_s),
                                                 u"-"_s,     marina,       u"Retirada"_s};
        // "1234.5" becomes "1.234,50": dots group the thousands, a comma separates two decimal
        // places.
        QTest::newRow("an amount in the thousands with one decimal")
            << QJsonObject{{u"amount"_s, u"1234.5"_s}}
            << QStringList{u"15:47"_s, u"Sangria"_s, reais(u"1.234,50"_s),
                           u"-"_s,     marina,       u"Retirada"_s};
        QTest::newRow("an amount with centavos")
            << QJsonObject{{u"amount"_s, u"139.04"_s}}
            << QStringList{u"15:47"_s, u"Sangria"_s, reais(u"139,04"_s),
                           u"-"_s,     marina,       u"Retirada"_s};
        QTest::newRow("fifty centavos") << QJsonObject{{u"amount"_s, u"0.5"_s}}
                                        << QStringList{u"15:47"_s, u"Sangria"_s, reais(u"0,50"_s),
                                                       u"-"_s,     marina,       u"Retirada"_s};
        // An amount that does not parse keeps its text and is not formatted through reais, so no
        // no-break space appears.
        QTest::newRow("a text that is no amount, as it came")
            << QJsonObject{{u"amount"_s, u"NaN"_s}}
            << QStringList{u"15:47"_s, u"Sangria"_s, u"R$NaN"_s, u"-"_s, marina, u"Retirada"_s};
        QTest::newRow("a sale with its payment method, without description")
            << QJsonObject{{u"category"_s, named(3, u"Vendas"_s)},
                           {u"payment_method"_s, named(1, u"Dinheiro"_s)},
                           {u"description"_s, QJsonValue::Null},
                           {u"sale_id"_s, 9021}}
            << QStringList{u"15:47"_s,    u"Vendas"_s, reais(u"200,00"_s),
                           u"Dinheiro"_s, marina,      u"-"_s};
        // A null description shows "-", as in the sale row above, but an empty one shows an empty
        // cell.
        QTest::newRow("without category, an empty description")
            << QJsonObject{{u"category"_s, QJsonValue::Null}, {u"description"_s, u""_s}}
            << QStringList{u"15:47"_s, u"-"_s, reais(u"200,00"_s), u"-"_s, marina, QString()};
        QTest::newRow("a long category name shown whole")
            << QJsonObject{{u"category"_s, named(11, longName)},
                           {u"created_by"_s, named(42, u"Joana Prado"_s)}}
            << QStringList{u"15:47"_s, longName,         reais(u"200,00"_s),
                           u"-"_s,     u"Joana Prado"_s, u"Retirada"_s};
    }

    // One entry per row, so the single table row is that entry.
    void showsEachEntrysCells()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QStringList, cells);
        testing::UiTestEnvironment env;
        openRoutes(env);
        EntryPage *page = openEntries(env, entriesAnswer({madeUpEntry(changes)}));
        QVERIFY(page);
        QTRY_COMPARE(page->table()->rowCount(), 1);
        QCOMPARE(rowTexts(page->table(), 0), cells);
    }

    // Two ways to fail: a 500 answer, or a 200 answer whose created_at is a number where text is
    // read.
    void aFailedLoadLeavesTheTableEmptyAndTellsTheConsole_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("refused") << 500 << QByteArray(R"({"messages": ["erro"]})");
        QTest::newRow("an entry that does not read")
            << 200 << entriesAnswer({madeUpEntry({{u"created_at"_s, 1709650032}})});
    }

    void aFailedLoadLeavesTheTableEmptyAndTellsTheConsole()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        testing::UiTestEnvironment env;
        openRoutes(env);
        env.backend.on("GET", entriesPath, FakeBackend::json(status, answer));
        // The test fails unless exactly such a warning, with some text after the colon, is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error fetching entries: .+"_s));

        // Opened directly rather than through openEntries, because the GET here is answered with
        // the row's own status.
        EntryPage *page = qobject_cast<EntryPage *>(EntryPage::open(registerId)->card());
        QTRY_COMPARE(env.backend.requestsTo("GET", entriesPath).size(), 1);
        // After the request, waits a full window so that a late fill of the table would show in
        // the row count.
        QTest::qWait(requestWindow);
        QCOMPARE(page->table()->rowCount(), 0);
        QVERIFY(page->entries().isEmpty());
        // Nothing on screen says so: the entries dialog stays on top.
        QCOMPARE(env.topDialog(), page);
    }

    // Names are cut after 38 UTF-16 code units and "..." is added. The emoji counts as two units,
    // so 37 letters plus the emoji make 39 units, and the cut keeps only the first half of its
    // pair.
    void categoryNamesAreCutAfter38CodeUnits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        const QString letters38 = QString(38, u'a');
        const QString emoji = u"\U0001F4B0"_s; // two UTF-16 code units
        QTest::newRow("short") << u"Aluguel"_s << u"Aluguel"_s;
        QTest::newRow("38 letters, whole") << letters38 << letters38;
        QTest::newRow("39 letters, 38 and the dots")
            << QString(letters38 + u'b') << QString(letters38 + u"..."_s);
        QTest::newRow("36 letters and a two-unit emoji are 38 units, whole")
            << QString(QString(36, u'c') + emoji) << QString(QString(36, u'c') + emoji);
        QTest::newRow("37 letters and a two-unit emoji are 39 units, cut inside it")
            << QString(QString(37, u'c') + emoji)
            << QString(QString(37, u'c') + emoji.at(0) + u"..."_s);
    }

    void categoryNamesAreCutAfter38CodeUnits()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // Checks truncateString alone, then the same name as the cost modal's combo shows it.
        QCOMPARE(CostModal::truncateString(name), shown);

        testing::UiTestEnvironment env;
        openRoutes(env);
        EntryPage *page = openEntries(env, entriesAnswer({}));
        QVERIFY(page);
        // The name under test is the second category, item 1 of the combo.
        CostModal *modal = openCostModal(env, page, {named(5, u"Água e luz"_s), named(9, name)});
        QVERIFY(modal);
        QCOMPARE(modal->categoryField()->itemText(0), u"Água e luz"_s);
        QCOMPARE(modal->categoryField()->itemText(1), shown);
        // The hint shows until a category is chosen.
        QCOMPARE(modal->categoryField()->currentIndex(), -1);
        QCOMPARE(modal->categoryField()->placeholderText(), u"Selecione uma Categoria"_s);
    }

    // chosen is a combo index: 0 is id 5, 1 is id 9, and -1 leaves none, sent as category_id 0. In
    // the first row, typed "15000" is expected to go out as 150.0.
    void confirmSendsTheExpenseAndClosesItsDialogAlone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("chosen"); // -1: none
        QTest::addColumn<QString>("description");
        QTest::addColumn<qint64>("categoryId");
        QTest::addColumn<double>("amount");
        QTest::newRow("category chosen")
            << u"15000"_s << 1 << u"Conta de luz de março"_s << qint64(9) << 150.0;
        QTest::newRow("no category goes as 0") << u"4590"_s << -1 << u"Café"_s << qint64(0) << 45.9;
        QTest::newRow("an empty description goes as the empty text")
            << u"12"_s << 0 << QString() << qint64(5) << 0.12;
        QTest::newRow("a description of several lines, unchanged")
            << u"7"_s << 0 << u"  Linha 1\nLinha 2 "_s << qint64(5) << 7.0;
    }

    void confirmSendsTheExpenseAndClosesItsDialogAlone()
    {
        QFETCH(QString, typed);
        QFETCH(int, chosen);
        QFETCH(QString, description);
        QFETCH(qint64, categoryId);
        QFETCH(double, amount);
        testing::UiTestEnvironment env;
        env.backend.on("POST", postPath, FakeBackend::json(201, R"({"content": true})"));
        openRoutes(env);
        EntryPage *page = openEntries(env, entriesAnswer({madeUpEntry({})}));
        QVERIFY(page);
        CostModal *modal =
            openCostModal(env, page, {named(5, u"Água e luz"_s), named(9, u"Manutenção"_s)});
        QVERIFY(modal);
        QCOMPARE(env.topDialogTitle(), u"NOVO LANÇAMENTO"_s);
        QCOMPARE(actionTexts(modal), QStringList({u"Fechar"_s, u"Confirmar"_s}));
        QCOMPARE(modal->descriptionField()->placeholderText(), u"Observações"_s);
        // The amount field takes the focus, so the key clicks below go to it.
        QTRY_COMPARE(QApplication::focusWidget(), modal->amountField());

        QTest::keyClicks(modal->amountField(), typed);
        if (chosen >= 0)
            modal->categoryField()->setCurrentIndex(chosen);
        modal->descriptionField()->setPlainText(description);
        QTest::mouseClick(action(modal, u"Confirmar"_s), Qt::LeftButton);

        // The expense dialog goes at once; the entries dialog stays as it was.
        QCOMPARE(env.topDialog(), page);
        QTRY_COMPARE(successText(env), u"Realizado com sucesso!"_s);
        const QList<FakeBackend::Request> sent = bookings(env.backend);
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
        // QJsonObject::keys() comes sorted, so this checks that exactly these three keys are sent.
        QCOMPARE(body.keys(), QStringList({u"amount"_s, u"category_id"_s, u"description"_s}));
        // The category ID must go as a JSON number, not as text.
        QVERIFY(body.value("category_id"_L1).isDouble());
        QCOMPARE(body.value("category_id"_L1).toInteger(), categoryId);
        // The default makes a null or non-text description read "<not text>", so it cannot pass as
        // the empty QString.
        QCOMPARE(body.value("description"_L1).toString(u"<not text>"_s), description);
        QCOMPARE(body.value("amount"_L1).toDouble(), amount);

        // The card closes itself and leaves the entries dialog, not loaded again.
        QTRY_COMPARE_WITH_TIMEOUT(env.topDialog(), page,
                                  ui::Feedback::successMilliseconds + 10'000);
        // Still one GET and one row: the entries are not loaded again after an expense.
        QCOMPARE(env.backend.requestsTo("GET", entriesPath).size(), 1);
        QCOMPARE(page->table()->rowCount(), 1);
        // The position and entries dialogs remain.
        QCOMPARE(env.overlays().overlays().size(), 2);
    }

    void fecharOfABookingDialogSendsNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("expense") << u"Lançar Despesa"_s << u"NOVO LANÇAMENTO"_s;
        QTest::newRow("withdrawal") << u"Realizar Sangria"_s << u"Realizar Sangria"_s;
        QTest::newRow("top-up") << u"Realizar Complemento"_s << u"Realizar Complemento"_s;
    }

    void fecharOfABookingDialogSendsNothing()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        testing::UiTestEnvironment env;
        openRoutes(env);
        // Needed so that the withdrawal and top-up buttons open their dialogs rather than the
        // error dialog.
        SignedInState::setPickupID(7);
        SignedInState::setComplementID(8);
        EntryPage *page = openEntries(env, entriesAnswer({}));
        QVERIFY(page);
        QTest::mouseClick(action(page, button), Qt::LeftButton);
        QCOMPARE(env.topDialogTitle(), title);
        auto *amount = env.topDialog()->findChild<ui::MoneyField *>();
        // An amount is typed so that closing is tested with something that could have been booked.
        QTest::keyClicks(amount, u"5000"_s);

        QTest::mouseClick(action(env.topDialog(), u"Fechar"_s), Qt::LeftButton);
        QCOMPARE(env.topDialog(), page);
        // Gives a stray POST the time to reach the fake backend before checking that none came.
        QTest::qWait(requestWindow);
        QVERIFY(bookings(env.backend).isEmpty());
    }

    void anEmptyAmountDoesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("pressed"); // empty: the Enter key
        // An empty pressed value stands for the Enter key in the amount field.
        QTest::newRow("Confirmar of an expense") << u"Lançar Despesa"_s << u"Confirmar"_s;
        QTest::newRow("Realizar of a withdrawal") << u"Realizar Sangria"_s << u"Realizar"_s;
        QTest::newRow("Enter in a withdrawal") << u"Realizar Sangria"_s << QString();
        QTest::newRow("Enter in a top-up") << u"Realizar Complemento"_s << QString();
    }

    void anEmptyAmountDoesNothing()
    {
        QFETCH(QString, button);
        QFETCH(QString, pressed);
        testing::UiTestEnvironment env;
        ui::AlertDialog *dialog = openAmountDialog(env, button);
        QVERIFY(dialog);
        auto *amount = dialog->findChild<ui::MoneyField *>();

        if (pressed.isEmpty())
            QTest::keyClick(amount, Qt::Key_Return);
        else
            QTest::mouseClick(action(dialog, pressed), Qt::LeftButton);
        QTest::qWait(requestWindow);
        QVERIFY(bookings(env.backend).isEmpty());
        // Nothing closed: the booking dialog is still third over the position and entries dialogs,
        // with the two pages below.
        QCOMPARE(env.topDialog(), dialog);
        QCOMPARE(env.overlays().overlays().size(), 3);
        QCOMPARE(env.navigator().pages().size(), 2);
    }

    // The expected category IDs are the pickup and complement IDs the test stores, 7 and 8.
    void aWithdrawalOrTopUpBooksTheAmountAndClosesEveryDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("categoryId");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("withdrawal")
            << u"Realizar Sangria"_s << u"Realizar Sangria"_s << qint64(7) << false;
        QTest::newRow("withdrawal by Enter")
            << u"Realizar Sangria"_s << u"Realizar Sangria"_s << qint64(7) << true;
        QTest::newRow("top-up") << u"Realizar Complemento"_s << u"Realizar Complemento"_s
                                << qint64(8) << false;
    }

    void aWithdrawalOrTopUpBooksTheAmountAndClosesEveryDialog()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(qint64, categoryId);
        QFETCH(bool, byEnter);
        testing::UiTestEnvironment env;
        env.backend.on("POST", postPath, FakeBackend::json(201, R"({"content": true})"));
        QPointer<QWidget> home = openRoutes(env);
        EntryPage *page = openEntries(env, entriesAnswer({}));
        QVERIFY(page);
        // The store is read when the button is pressed, not when the dialog opened.
        SignedInState::setPickupID(7);
        SignedInState::setComplementID(8);
        QTest::mouseClick(action(page, button), Qt::LeftButton);
        auto *modal = qobject_cast<SangriaModal *>(env.topDialog());
        QVERIFY(modal);
        QCOMPARE(env.topDialogTitle(), title);
        // The modal carries the stored ID of its kind: pickup for withdrawal, complement for
        // top-up.
        QCOMPARE(modal->categoryId(), categoryId);
        QCOMPARE(modal->findChild<QLabel *>(u"sangriaAmountLabel"_s)->text(),
                 u"Valor em dinheiro"_s);
        QCOMPARE(actionTexts(modal), QStringList({u"Realizar"_s, u"Fechar"_s}));
        QTRY_COMPARE(QApplication::focusWidget(), modal->amountField());

        QTest::keyClicks(modal->amountField(), u"5000"_s);
        // Typed "5000" shows as "50,00".
        QCOMPARE(modal->amountField()->text(), u"50,00"_s);
        if (byEnter)
            QTest::keyClick(modal->amountField(), Qt::Key_Return);
        else
            QTest::mouseClick(action(modal, u"Realizar"_s), Qt::LeftButton);

        // Every dialog and every page above the home shell go at once.
        QVERIFY(env.overlays().overlays().isEmpty());
        QCOMPARE(env.navigator().pages(), QList<QWidget *>{home.data()});
        QCOMPARE(env.currentPage(), home.data());

        QTRY_COMPARE(successText(env), u"Realizado com sucesso!"_s);
        // The success card is shown over the home route, the only page left.
        QCOMPARE(env.overlays().top()->route(), home.data());
        const QList<FakeBackend::Request> sent = bookings(env.backend);
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
        QCOMPARE(body.keys(), QStringList({u"amount"_s, u"category_id"_s, u"description"_s}));
        QCOMPARE(body.value("category_id"_L1).toInteger(), categoryId);
        // A withdrawal or top-up sends an empty description as text.
        QCOMPARE(body.value("description"_L1).toString(u"<not text>"_s), QString());
        QCOMPARE(body.value("amount"_L1).toDouble(), 50.0);
        // The card then closes itself, leaving no overlay at all.
        QTRY_VERIFY_WITH_TIMEOUT(env.overlays().overlays().isEmpty(),
                                 ui::Feedback::successMilliseconds + 10'000);
    }

    // primary is the object name of the dialog's confirming button, looked up by findChild.
    void aCutAmountBooksNothingUntilTheOperatorTypesOneWhole_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("withdrawal, typed, Enter")
            << u"Realizar Sangria"_s << u"sangriaSubmit"_s << false << true;
        QTest::newRow("withdrawal, pasted, Realizar")
            << u"Realizar Sangria"_s << u"sangriaSubmit"_s << true << false;
        QTest::newRow("top-up, typed, Realizar")
            << u"Realizar Complemento"_s << u"sangriaSubmit"_s << false << false;
        QTest::newRow("expense, typed, Confirmar")
            << u"Lançar Despesa"_s << u"costConfirm"_s << false << false;
        QTest::newRow("expense, pasted, Enter")
            << u"Lançar Despesa"_s << u"costConfirm"_s << true << true;
    }

    void aCutAmountBooksNothingUntilTheOperatorTypesOneWhole()
    {
        QFETCH(QString, button);
        QFETCH(QString, primary);
        QFETCH(bool, pasted);
        QFETCH(bool, byEnter);
        testing::UiTestEnvironment env;
        QPointer<ui::AlertDialog> dialog = openAmountDialog(env, button);
        QVERIFY(dialog);
        auto *amount = dialog->findChild<ui::MoneyField *>();
        auto *primaryButton = dialog->findChild<QPushButton *>(primary);
        QVERIFY(primaryButton);
        const auto press = [&] {
            if (byEnter)
                QTest::keyClick(amount, Qt::Key_Return);
            else
                QTest::mouseClick(primaryButton, Qt::LeftButton);
        };

        if (pasted) {
            // A pasted value above the maximum, with symbol and dot grouping.
            QApplication::clipboard()->setText(u"R$ 98.765.432.109.876.543,21"_s);
            QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
        } else {
            // Twenty typed digits, also above the maximum.
            QTest::keyClicks(amount, u"98765432109876543210"_s);
        }
        // The note is searched for in the whole window, not just the dialog, and must be visible
        // while the amount is over the limit.
        const auto *note = env.window->findChild<QLabel *>(u"moneyLimitNote"_s);
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), u"Valor máximo: R$\u00A09.999.999.999.999,99"_s);
        // With the button disabled, neither the click nor Enter books anything.
        QVERIFY(!primaryButton->isEnabled());
        press();
        // Still open over the entries and the position: nothing went to the controller.
        QCOMPARE(env.topDialog(), dialog.data());
        QCOMPARE(env.overlays().overlays().size(), 3);

        // selectAll makes the next keys replace the cut amount; "4590" then goes out as 45.9.
        amount->selectAll();
        QTest::keyClicks(amount, u"4590"_s);
        QVERIFY(primaryButton->isEnabled());
        press();
        // The QPointer reads null if the dialog was deleted; otherwise it must at least be hidden.
        QVERIFY(dialog.isNull() || !dialog->isVisible());
        QTRY_COMPARE(bookings(env.backend).size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(bookings(env.backend).first().body).object();
        QCOMPARE(body.value("amount"_L1).toDouble(), 45.9);
        // The answer is read before the backend goes with the test: cut off, it would be an
        // answer lost, told over the next test's window.
        QTRY_COMPARE(successText(env), u"Realizado com sucesso!"_s);
    }

    void withoutItsStoredCategoryABookingShowsTheErrorAndSendsNothing_data()
    {
        QTest::addColumn<QString>("button");
        // An empty optional means that category ID is not stored.
        QTest::addColumn<std::optional<qint64>>("pickupID");
        QTest::addColumn<std::optional<qint64>>("complementID");
        QTest::newRow("withdrawal without pickupID")
            << u"Realizar Sangria"_s << std::optional<qint64>() << std::optional<qint64>(8);
        QTest::newRow("top-up without complementID")
            << u"Realizar Complemento"_s << std::optional<qint64>(7) << std::optional<qint64>();
    }

    void withoutItsStoredCategoryABookingShowsTheErrorAndSendsNothing()
    {
        QFETCH(QString, button);
        QFETCH(std::optional<qint64>, pickupID);
        QFETCH(std::optional<qint64>, complementID);
        testing::UiTestEnvironment env;
        env.backend.on("POST", postPath, FakeBackend::json(201, R"({"content": true})"));
        openRoutes(env);
        SignedInState::setPickupID(pickupID);
        SignedInState::setComplementID(complementID);
        EntryPage *page = openEntries(env, entriesAnswer({}));
        QVERIFY(page);

        QTest::mouseClick(action(page, button), Qt::LeftButton);
        QCOMPARE(env.topDialogTitle(), u"Erro"_s);
        QCOMPARE(env.topDialogMessage(), bookingError);
        // No withdrawal or top-up dialog was made anywhere in the window, only the error dialog.
        QVERIFY(!env.window->findChild<SangriaModal *>());
        QTest::mouseClick(action(env.topDialog(), u"Fechar"_s), Qt::LeftButton);
        QCOMPARE(env.topDialog(), page);
        QTest::qWait(requestWindow);
        QVERIFY(bookings(env.backend).isEmpty());
    }

    void eachOperationTellsItsOutcomeAndOutlivesItsScreen_data()
    {
        QTest::addColumn<bool>("deletion");
        QTest::addColumn<int>("status");
        // An empty success means an error dialog is expected, showing the text in error.
        QTest::addColumn<QString>("success"); // empty: the error dialog
        QTest::addColumn<QString>("error");
        QTest::newRow("booked") << false << 201 << u"Realizado com sucesso!"_s << QString();
        QTest::newRow("booking refused") << false << 422 << QString() << bookingError;
        // Only 201 books an entry.
        QTest::newRow("booking answered 200") << false << 200 << QString() << bookingError;
        QTest::newRow("deleted") << true << 200 << u"Deletado com sucesso!"_s << QString();
        QTest::newRow("deletion refused")
            << true << 403 << QString() << u"Não foi possivel deletar!"_s;
        QTest::newRow("deletion of an entry gone")
            << true << 404 << QString() << u"Não foi possivel deletar!"_s;
    }

    void eachOperationTellsItsOutcomeAndOutlivesItsScreen()
    {
        QFETCH(bool, deletion);
        QFETCH(int, status);
        QFETCH(QString, success);
        QFETCH(QString, error);
        testing::UiTestEnvironment env;
        openRoutes(env);
        // A deletion is a DELETE of entry 5532; a booking posts to postPath.
        const QByteArray method = deletion ? "DELETE" : "POST";
        const QString path = deletion ? u"/entries/5532"_s : postPath;
        // The same body for every status, so the outcome rests on the status alone. The expected
        // error texts are fixed ones, not this message.
        env.backend.on(method, path,
                       FakeBackend::json(status, R"({"messages": ["Não permitido"]})"));
        // The spy and the QPointer are declared outside the block so they outlive the screen and
        // the shared_ptr.
        std::unique_ptr<QSignalSpy> changed;
        QPointer<EntriesController> alive;
        {
            auto screen = std::make_unique<QObject>();
            // The controller is put in the container for the screen object; both the screen and
            // this shared_ptr go at the end of the block.
            const std::shared_ptr<EntriesController> controller =
                ui::Container::instance().put<EntriesController>(screen.get());
            changed = std::make_unique<QSignalSpy>(controller.get(), &ui::Controller::changed);
            alive = controller.get();
            if (deletion)
                controller->cancelEntry(5532);
            else
                controller->create(7, u"Troco"_s, 25.5);
            // The first changed is emitted when the call is made, before any answer.
            QCOMPARE(changed->size(), 1);
            // The screen that asked goes before the answer comes.
        }

        // The second changed comes with the answer, even though the screen is gone.
        QTRY_COMPARE(changed->size(), 2);
        QCOMPARE(env.backend.requestsTo(method, path).size(), 1);
        if (!success.isEmpty()) {
            QCOMPARE(successText(env), success);
            // The success card cannot be dismissed by the operator; it closes on its own timer.
            QCOMPARE(env.overlays().top()->barrier(), ui::Barrier::NotDismissible);
            QTRY_COMPARE_WITH_TIMEOUT(env.topDialogTitle(), u"POSIÇÃO DO CAIXA"_s,
                                      ui::Feedback::successMilliseconds + 10'000);
        } else {
            QCOMPARE(env.topDialogTitle(), u"Erro"_s);
            QCOMPARE(env.topDialogMessage(), error);
            QCOMPARE(actionTexts(env.topDialog()), QStringList{u"Fechar"_s});
            // Only the error dialog closes; the position dialog is then on top.
            QTest::mouseClick(action(env.topDialog(), u"Fechar"_s), Qt::LeftButton);
            QCOMPARE(env.topDialogTitle(), u"POSIÇÃO DO CAIXA"_s);
        }
        // Its operation over, the controller goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(alive.isNull());
    }
};

// Creates the application object and runs every test slot of EntryPageTest.
QTEST_MAIN(EntryPageTest)
#include "tst_entry_page.moc"
