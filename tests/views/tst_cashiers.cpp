/*
 * Tests the cashier history screen, reached as the cash-registers body of HomePage, against a
 * FakeBackend that answers the list, details, check and reopen endpoints with canned JSON. Each
 * test signs in a store and sets the signed-in cashier id, which decides which register counts as
 * the open one. It then registers the backend answers it needs, opens the history and waits with
 * QTRY for the asynchronous list to fill the table. After that it reads texts and buttons out of
 * the table's cell widgets and the dialogs' labels. The helpers in the anonymous namespace build
 * the JSON answers and do that reading, and the *_data slots run one check over several JSON
 * shapes.
 */
#include "app/views/cashier/cashier_details_modal.h"
#include "app/views/cashier/cashiers.h"
#include "app/views/cashier/cashiers_list_view.h"
#include "app/views/home_page/home_page.h"
#include "app/views/sales/sales_page.h"
#include "services/storage/signed_in_state.h"
#include "support/fixtures.h"
#include "support/signed_in_store.h"
#include "support/tips.h"
#include "support/ui_test_environment.h"
#include "ui/elided_label.h"
#include "ui/paged_table.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::action;
using testing::FakeBackend;

namespace {

// Endpoint paths that the fake backend answers. The tests also count requests to them, to prove
// what was or was not sent.
const QString listPath = u"/cms/v1/cashiers/list"_s;
const QString reopenPath = u"/cms/v1/cashiers/reopen"_s;
const QString checkPath = u"/cms/v1/cashiers/check_cashier"_s;
const QString nbsp = QStringLiteral("\u00A0");
// Long enough for a request that was sent to reach the fake backend and be answered.
constexpr int requestWindow = 300;

// Prefixes a non-breaking space, so that "R$" + money("150,00") matches the amount text the views
// show, which has that space between the currency sign and the number.
QString money(const QString &form)
{
    return nbsp + form;
}

QByteArray compact(const QJsonObject &object)
{
    // Compact JSON bytes, used as the body of a fake backend answer.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray historyAnswer(const QJsonArray &cashiers)
{
    // Wraps registers as {"content":{"cashier":[...]}}, the shape the list endpoint answers with.
    // fixtureHistory reads the same path out of the fixture, so made-up and fixture registers
    // reach the view in the same shape.
    return compact(QJsonObject{{u"content"_s, QJsonObject{{u"cashier"_s, cashiers}}}});
}

QJsonArray fixtureHistory()
{
    // The tests rely on this fixture holding three registers, with id 318 in row 0 and id 317 in
    // row 1: the details requests for those rows go to /cashiers/318 and /cashiers/317.
    return testing::fixture(u"cashiers.json"_s)
        .object()
        .value(u"content"_s)
        .toObject()
        .value(u"cashier"_s)
        .toArray();
}

// A closed register of unit 12 opened on 5 March 2024.
QJsonObject madeUpCashier(qint64 id)
{
    // The non-null closed_by_name and end_amount are what the tests null or remove to build open
    // or incomplete variants. The id is taken as a parameter so that rows can be told apart and
    // compared against the signed-in cashier id.
    return QJsonObject{
        {u"id"_s, id},
        {u"unit_id"_s, 12},
        {u"created_at"_s, u"2024-03-05T08:15:42.318Z"_s},
        {u"updated_at"_s, u"2024-03-05T17:02:10.004Z"_s},
        {u"start_amount"_s, u"150.00"_s},
        {u"total_amount"_s, u"900.00"_s},
        {u"opened_by_name"_s, u"Marina Albuquerque Teixeira"_s},
        {u"closed_by_name"_s, u"Rogério Pacheco Lins"_s},
        {u"end_amount"_s, u"812.60"_s},
    };
}

QJsonObject fixturePosition()
{
    // The details answer's content object. Tests wrap it back under "content" when they register
    // it.
    return testing::fixture(u"cashier_position.json"_s).object().value(u"content"_s).toObject();
}

// The history as the menu's "Caixas" shows it: body 5 of the home shell, the only route.
Cashiers *openHistory(testing::UiTestEnvironment &env)
{
    // replaceAll leaves HomePage as the only page, with the cash-registers entry selected.
    env.navigator().replaceAll(new HomePage(HomePage::cashRegisters));
    auto *home = env.page<HomePage>();
    // Null when the top page is not a HomePage or its body is not a Cashiers, so every caller
    // verifies the result before using it.
    return home ? qobject_cast<Cashiers *>(home->body()) : nullptr;
}

QTableWidget *tableOf(const Cashiers *history)
{
    return history->listView()->table();
}

QString cellText(const QTableWidget *table, int row, int column)
{
    // Cells hold widgets rather than QTableWidgetItems, so the text has to come from the cell
    // widget. A cell with no QLabel reads as an empty string.
    const QWidget *cell = table->cellWidget(row, column);
    const auto *label = qobject_cast<const QLabel *>(cell);
    return label ? label->text() : QString();
}

QStringList textColumns(const QTableWidget *table, int row)
{
    QStringList texts;
    // Walks from the opened-at column to the end-amount column inclusive. The expected lists in
    // showsEachRegisterInItsRow have six entries, one for each column in this range.
    for (int column = CashiersListView::openedAtColumn; column <= CashiersListView::endAmountColumn;
         ++column)
        texts.append(cellText(table, row, column));
    return texts;
}

template <class T> T *inCell(const QTableWidget *table, int row, int column, const QString &name)
{
    const QWidget *cell = table->cellWidget(row, column);
    // Null when the cell has no widget or no child of that type and name, which is how tests check
    // whether a button is present.
    return cell ? cell->findChild<T *>(name) : nullptr;
}

QList<int> rowsWithReopen(const QTableWidget *table)
{
    QList<int> rows;
    // Only the rows of the current page exist in the table, and rows are collected in ascending
    // order.
    for (int row = 0; row < table->rowCount(); ++row) {
        if (inCell<QToolButton>(table, row, CashiersListView::reopenColumn, u"reopenButton"_s))
            rows.append(row);
    }
    return rows;
}

// The texts a dialog shows, in the order of its widgets.
QStringList shownTexts(const QWidget *dialog)
{
    QStringList texts;
    // isVisibleTo checks visibility relative to the dialog, so the result does not depend on
    // whether the dialog is on screen. Labels with empty text are skipped.
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->isVisibleTo(dialog) && !label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

QString labelText(const QWidget *parent, const QString &name)
{
    const auto *label = parent->findChild<QLabel *>(name);
    // A "<missing name>" marker instead of a null dereference, so a failed QCOMPARE names the
    // absent label.
    return label ? label->text() : u"<missing %1>"_s.arg(name);
}

QStringList paymentLines(const QWidget *dialog)
{
    QStringList lines;
    // Pairs the n-th paymentName with the n-th paymentTotal, so both lists must come back in the
    // same creation order. The loop stops at the shorter list.
    const QList<QLabel *> names = dialog->findChildren<QLabel *>(u"paymentName"_s);
    const QList<QLabel *> totals = dialog->findChildren<QLabel *>(u"paymentTotal"_s);
    for (qsizetype at = 0; at < names.size() && at < totals.size(); ++at)
        lines.append(names.at(at)->text() + u" | "_s + totals.at(at)->text());
    return lines;
}

// The history of the fixture with its first register closed, so that it can be reopened.
Cashiers *openReopenableHistory(testing::UiTestEnvironment &env)
{
    testing::signInStore();
    // An id of -1 means the signed-in user has no open register, so row 0 offers the reopening.
    // The reopen route is left for each test to register with the answer it needs.
    SignedInState::setCashierID(-1);
    env.backend.on("GET", listPath, FakeBackend::json(200, historyAnswer(fixtureHistory())));
    env.backend.on("GET", checkPath,
                   FakeBackend::json(200, testing::fixtureBytes(u"check_cashier.json"_s)));
    return openHistory(env);
}

ui::AlertDialog *openReopenConfirmation(testing::UiTestEnvironment &env, const Cashiers *history)
{
    auto *reopen =
        inCell<QToolButton>(tableOf(history), 0, CashiersListView::reopenColumn, u"reopenButton"_s);
    if (!reopen)
        return nullptr;
    QTest::mouseClick(reopen, Qt::LeftButton);
    // Takes the top dialog right after the click without waiting, so the confirmation must open
    // before any request to the backend is answered.
    return env.topDialog();
}

} // namespace

class CashiersTest : public QObject
{
    Q_OBJECT

private slots:
    void listsTheRegistersInTheBackendsOrder()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        // 318 is the fixture's first register, so that row is the signed-in one.
        SignedInState::setCashierID(318);
        env.backend.on("GET", listPath, FakeBackend::json(200, historyAnswer(fixtureHistory())));
        Cashiers *history = openHistory(env);
        QVERIFY(history);
        QTableWidget *table = tableOf(history);

        // The list arrives asynchronously, so the test polls until all three fixture rows are
        // there.
        QTRY_COMPARE(table->rowCount(), 3);
        // A single list request shows that opening the history fetches it once.
        QCOMPARE(env.backend.requestsTo("GET", listPath).size(), 1);
        QCOMPARE(history->allCashiers().size(), 3);
        QCOMPARE(labelText(history, u"cashiersTitle"_s), u"CAIXAS"_s);
        QStringList headers;
        for (int column = 0; column < table->columnCount(); ++column)
            headers.append(table->horizontalHeaderItem(column)->text());
        // The last two columns hold the details and reopen buttons and have no header text.
        QCOMPARE(headers,
                 (QStringList{u"Aberto em"_s, u"Aberto por"_s, u"Valor Abertura"_s, u"Fechado em"_s,
                              u"Fechado por"_s, u"Valor Bruto de Vendas"_s, QString(), QString()}));
        QCOMPARE(table->verticalHeader()->defaultSectionSize(), CashiersListView::rowHeight);
        // The opening times are shown as day/month/year hours:minutes, so the seconds and
        // milliseconds of created_at are dropped. Rows keep the descending order the backend sent.
        QCOMPARE(cellText(table, 0, CashiersListView::openedAtColumn), u"05/03/2024 08:15"_s);
        QCOMPARE(cellText(table, 1, CashiersListView::openedAtColumn), u"04/03/2024 08:02"_s);
        QCOMPARE(cellText(table, 2, CashiersListView::openedAtColumn), u"02/03/2024 09:00"_s);
        for (int row = 0; row < 3; ++row)
            QVERIFY(inCell<QToolButton>(table, row, CashiersListView::detailsColumn,
                                        u"detailsButton"_s));
    }

    void showsEachRegisterInItsRow_data()
    {
        QTest::addColumn<QJsonObject>("cashier");
        QTest::addColumn<QStringList>("texts");

        QJsonObject open = madeUpCashier(318);
        // With a null closer and end amount, the row shows "-" in both closing columns and "R$
        // 0,00" as the end amount, even though updated_at is set.
        open.insert(u"closed_by_name"_s, QJsonValue::Null);
        open.insert(u"end_amount"_s, QJsonValue::Null);
        QTest::newRow("open register") << open
                                       << QStringList{u"05/03/2024 08:15"_s,
                                                      u"Marina Albuquerque Teixeira"_s,
                                                      u"R$"_s + money(u"150,00"_s),
                                                      u"-"_s,
                                                      u"-"_s,
                                                      u"R$"_s + money(u"0,00"_s)};

        QJsonObject closed = madeUpCashier(317);
        // Worked example: "1234.5" is shown as "1.234,50", with a dot grouping the thousands, a
        // decimal comma and two decimals. The closed-at column takes updated_at, 17:02.
        closed.insert(u"start_amount"_s, u"1234.5"_s);
        closed.insert(u"end_amount"_s, u"1893.25"_s);
        QTest::newRow("closed register shows its last change and end amount")
            << closed
            << QStringList{u"05/03/2024 08:15"_s,          u"Marina Albuquerque Teixeira"_s,
                           u"R$"_s + money(u"1.234,50"_s), u"05/03/2024 17:02"_s,
                           u"Rogério Pacheco Lins"_s,      u"R$"_s + money(u"1.893,25"_s)};

        QJsonObject absent = madeUpCashier(316);
        // Missing amounts read as 0,00, and a null opener gives an empty cell.
        absent.remove(u"start_amount"_s);
        absent.remove(u"end_amount"_s);
        absent.insert(u"opened_by_name"_s, QJsonValue::Null);
        QTest::newRow("absent amounts and opener")
            << absent << QStringList{u"05/03/2024 08:15"_s,      QString(),
                                     u"R$"_s + money(u"0,00"_s), u"05/03/2024 17:02"_s,
                                     u"Rogério Pacheco Lins"_s,  u"R$"_s + money(u"0,00"_s)};

        QJsonObject unreadable = madeUpCashier(315);
        // A word and an empty string both fall back to 0,00 rather than leaving the cell blank.
        unreadable.insert(u"start_amount"_s, u"cento e cinquenta"_s);
        unreadable.insert(u"end_amount"_s, u""_s);
        QTest::newRow("amounts that are no number")
            << unreadable
            << QStringList{u"05/03/2024 08:15"_s,      u"Marina Albuquerque Teixeira"_s,
                           u"R$"_s + money(u"0,00"_s), u"05/03/2024 17:02"_s,
                           u"Rogério Pacheco Lins"_s,  u"R$"_s + money(u"0,00"_s)};
    }

    void showsEachRegisterInItsRow()
    {
        QFETCH(QJsonObject, cashier);
        QFETCH(QStringList, texts);
        testing::UiTestEnvironment env;
        testing::signInStore();
        // With no signed-in register, the row texts come from the JSON alone.
        SignedInState::setCashierID(-1);
        env.backend.on("GET", listPath, FakeBackend::json(200, historyAnswer({cashier})));
        Cashiers *history = openHistory(env);
        QVERIFY(history);

        QTRY_COMPARE(tableOf(history)->rowCount(), 1);
        QCOMPARE(textColumns(tableOf(history), 0), texts);
    }

    void aNameTooLongForItsColumnEndsInAnEllipsisAndShowsWholeInATip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("four names, an ampersand")
            << u"Maria Aparecida dos Santos Conceição & Filhos"_s << true;
        QTest::newRow("accents, longer than the column")
            << u"José Henrique de Albuquerque Figueiredo Júnior"_s << true;
        QTest::newRow("short") << u"Rogério Lins"_s << false;
    }

    void aNameTooLongForItsColumnEndsInAnEllipsisAndShowsWholeInATip()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        testing::UiTestEnvironment env;
        testing::signInStore();
        SignedInState::setCashierID(-1);
        QJsonObject cashier = madeUpCashier(317);
        // The name goes into the opened-by column, whose cell is an ElidedLabel.
        cashier.insert(u"opened_by_name"_s, name);
        env.backend.on("GET", listPath, FakeBackend::json(200, historyAnswer({cashier})));
        Cashiers *history = openHistory(env);
        QVERIFY(history);
        QTRY_COMPARE(tableOf(history)->rowCount(), 1);

        auto *cell = qobject_cast<ui::ElidedLabel *>(
            tableOf(history)->cellWidget(0, CashiersListView::openedByColumn));
        QVERIFY(cell);
        QTRY_VERIFY(cell->isVisible());
        // text() keeps the whole name, while shownText() is what fits in the column.
        QCOMPARE(cell->text(), name);
        // The cell takes its column's width once the table has laid its columns out.
        if (cut) {
            // QTRY because elision happens only after layout. The shown text is a prefix of the
            // name followed by the ellipsis character, and chopped(1) drops that character for the
            // prefix check.
            QTRY_VERIFY2(cell->shownText().endsWith(u'…'), qPrintable(cell->shownText()));
            QVERIFY(name.startsWith(cell->shownText().chopped(1)));
            QCOMPARE(testing::tipAt(cell), name);
        } else {
            QTRY_COMPARE(cell->shownText(), name);
            // A name that fits gets no tooltip.
            QCOMPARE(testing::tipAt(cell), QString());
        }
    }

    void offersTheReopeningOnTheMostRecentClosedRegisterOnly_data()
    {
        QTest::addColumn<int>("registers");
        QTest::addColumn<qint64>("cashierID");
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<int>>("rows");

        // The registers are numbered from 400 down, the most recent first.
        QTest::newRow("the first register is the open one")
            << 3 << qint64(400) << 0 << QList<int>{};
        QTest::newRow("no register open") << 3 << qint64(-1) << 0 << QList<int>{0};
        // The open register is older than row 0, so row 0 still gets the button.
        QTest::newRow("an older register is the open one")
            << 3 << qint64(399) << 0 << QList<int>{0};
        QTest::newRow("first page of fifteen") << 15 << qint64(-1) << 0 << QList<int>{0};
        // Pages after the first never offer the reopening, even with no register open.
        QTest::newRow("second page of fifteen") << 15 << qint64(-1) << 1 << QList<int>{};
    }

    void offersTheReopeningOnTheMostRecentClosedRegisterOnly()
    {
        QFETCH(int, registers);
        QFETCH(qint64, cashierID);
        QFETCH(int, page);
        QFETCH(QList<int>, rows);
        testing::UiTestEnvironment env;
        testing::signInStore();
        SignedInState::setCashierID(cashierID);
        QJsonArray cashiers;
        for (int at = 0; at < registers; ++at)
            cashiers.append(madeUpCashier(400 - at));
        env.backend.on("GET", listPath, FakeBackend::json(200, historyAnswer(cashiers)));
        Cashiers *history = openHistory(env);
        QVERIFY(history);
        QTableWidget *table = tableOf(history);
        // The first page holds at most rowsPerPage rows.
        QTRY_COMPARE(table->rowCount(), qMin(registers, CashiersListView::rowsPerPage));

        for (int next = 0; next < page; ++next)
            QTest::mouseClick(history->findChild<QToolButton *>(u"nextPage"_s), Qt::LeftButton);
        QCOMPARE(history->listView()->pagedTable()->page(), page);
        // A later page holds whatever is left after the earlier pages, up to rowsPerPage.
        QCOMPARE(table->rowCount(), qMin(CashiersListView::rowsPerPage,
                                         registers - page * CashiersListView::rowsPerPage));
        QCOMPARE(rowsWithReopen(table), rows);
    }

    void aFailedLoadLeavesTheTableEmpty()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        // A 500 answer for the list.
        env.backend.on("GET", listPath, FakeBackend::json(500, R"({"messages":["falhou"]})"));
        Cashiers *history = openHistory(env);
        QVERIFY(history);

        QTRY_COMPARE(env.backend.requestsTo("GET", listPath).size(), 1);
        // Waits past the request so that the failure answer has been handled before the table is
        // checked.
        QTest::qWait(requestWindow);
        QCOMPARE(tableOf(history)->rowCount(), 0);
        // The pager reads "0–0 de 0" with an en dash, and no error dialog is raised for the failed
        // load.
        QCOMPARE(labelText(history, u"pageLabel"_s), u"0–0 de 0"_s);
        QVERIFY(!env.topDialog());
    }

    void theSearchIconShowsTheRegistersPosition_data()
    {
        QTest::addColumn<QJsonObject>("position");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QStringList>("payments");

        QTest::newRow("open register")
            << fixturePosition()
            << QVariantMap{
                   {u"openedAtValue"_s, u" 05/03/2024 08:15"_s},
                   {u"openedByValue"_s, u"Marina Albuquerque Teixeira"_s},
                   {u"startAmountValue"_s, u"R$"_s + money(u"150,00"_s)},
                   {u"closedAtValue"_s, u"-"_s},
                   {u"depositValue"_s, u"R$"_s + money(u"0,00"_s)},
                   {u"endAmountValue"_s, u"R$"_s + money(u"0,00"_s)},
                   {u"noteValue"_s, u"-"_s},
                   {u"complementValue"_s, u"R$"_s + money(u"50,00"_s)},
                   {u"pickupValue"_s, u"R$"_s + money(u"200,00"_s)},
                   {u"salesTotalValue"_s, u"R$"_s + money(u"1.287,45"_s)},
                   {u"outgoingValue"_s, u"R$"_s + money(u"35,90"_s)},
               }
            << QStringList{u"Dinheiro | R$"_s + money(u"412,30"_s),
                           u"Cartão de Crédito | R$"_s + money(u"538,15"_s),
                           u"Cartão de Débito | R$"_s + money(u"201,00"_s),
                           u"PIX | R$"_s + money(u"136,00"_s)};

        QJsonObject closed = fixturePosition();
        closed.insert(u"closed_at"_s, u"2024-03-05T17:02:10.004Z"_s);
        closed.insert(u"end_amount"_s, u"1245.00"_s);
        // A whole "1000" is shown as "1.000,00".
        closed.insert(u"deposit"_s, u"1000"_s);
        closed.insert(u"note"_s, u"Conferido com a gerência"_s);
        closed.insert(u"total"_s, u"1287.45"_s);
        closed.insert(u"payments"_s,
                      QJsonArray{QJsonObject{{u"name"_s, u"PIX"_s}, {u"total"_s, 1287.45}}});
        QTest::newRow("closed register")
            << closed
            << QVariantMap{
                   {u"closedAtValue"_s, u" 05/03/2024 17:02"_s},
                   {u"depositValue"_s, u"R$"_s + money(u"1.000,00"_s)},
                   {u"endAmountValue"_s, u"R$"_s + money(u"1.245,00"_s)},
                   {u"noteValue"_s, u"Conferido com a gerência"_s},
                   {u"salesTotalValue"_s, u"R$"_s + money(u"1.287,45"_s)},
               }
            << QStringList{u"PIX | R$"_s + money(u"1.287,45"_s)};

        QJsonObject unreadable = fixturePosition();
        // An opener object without a name shows "-".
        unreadable.insert(u"opened_by"_s, QJsonObject{{u"id"_s, 41}});
        for (const QString &key : {u"start_amount"_s, u"outgoing"_s, u"pickup"_s, u"complement"_s,
                                   u"total"_s, u"end_amount"_s, u"deposit"_s})
            unreadable.insert(key, u"n/d"_s);
        unreadable.insert(u"payments"_s,
                          QJsonArray{QJsonObject{{u"name"_s, u"Dinheiro"_s}, {u"total"_s, u"?"_s}},
                                     QJsonObject{{u"name"_s, u"PIX"_s}}});
        QTest::newRow("amounts that are no number and no opener")
            << unreadable
            << QVariantMap{
                   {u"openedByValue"_s, u"-"_s},
                   {u"startAmountValue"_s, u"R$ -"_s},
                   {u"depositValue"_s, u"R$ -"_s},
                   {u"endAmountValue"_s, u"R$ -"_s},
                   {u"complementValue"_s, u"R$ -"_s},
                   {u"pickupValue"_s, u"R$ -"_s},
                   {u"salesTotalValue"_s, u"R$ -"_s},
                   {u"outgoingValue"_s, u"-"_s},
               }
            << QStringList{u"Dinheiro | R$ -"_s, u"PIX | R$ -"_s};
    }

    void theSearchIconShowsTheRegistersPosition()
    {
        QFETCH(QJsonObject, position);
        QFETCH(QVariantMap, values);
        QFETCH(QStringList, payments);
        testing::UiTestEnvironment env;
        testing::signInStore();
        // Only the label names listed in each data row are checked, so the closed-register row
        // checks only the fields it changes.
        SignedInState::setCashierID(318);
        env.backend.on("GET", listPath, FakeBackend::json(200, historyAnswer(fixtureHistory())));
        // Row 1 of the fixture is register 317, so its details request goes to this path.
        env.backend.on("GET", u"/cms/v1/cashiers/317"_s,
                       FakeBackend::json(200, compact(QJsonObject{{u"content"_s, position}})));
        Cashiers *history = openHistory(env);
        QVERIFY(history);
        QTRY_COMPARE(tableOf(history)->rowCount(), 3);

        QTest::mouseClick(inCell<QToolButton>(tableOf(history), 1, CashiersListView::detailsColumn,
                                              u"detailsButton"_s),
                          Qt::LeftButton);
        // The dialog opens only once the details answer arrives, hence the QTRY.
        QTRY_VERIFY(qobject_cast<CashierDetailsModal *>(env.topDialog()));
        auto *dialog = qobject_cast<CashierDetailsModal *>(env.topDialog());
        QCOMPARE(dialog->width(), CashierDetailsModal::dialogWidth);
        QCOMPARE(labelText(dialog, u"cashierDetailsTitle"_s), u"DETALHES DO CAIXA"_s);
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            QCOMPARE(labelText(dialog, value.key()), value.value().toString());
        QCOMPARE(paymentLines(dialog), payments);
        const QStringList texts = shownTexts(dialog);
        // Captions are checked for presence only, not for their order.
        for (const QString &caption :
             {u"Aberto em:"_s, u"Aberto Por:"_s, u"Valor de Abertura:"_s, u"Fechado em:"_s,
              u"Valor de Depósito:"_s, u"Valor de Fechamento:"_s, u"Anotações:"_s,
              u"OPERAÇÕES DE CAIXA"_s, u"Complemento(s)"_s, u"Sangria(s)"_s, u"VENDAS"_s,
              u"TOTAL DE VENDAS"_s, u"TOTAL DE DESPESAS"_s})
            QVERIFY2(texts.contains(caption), qPrintable(caption));

        // The close button removes the dialog from the overlays.
        QTest::mouseClick(dialog->findChild<QToolButton *>(u"cashierDetailsClose"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(!env.topDialog());
    }

    void aFailedPositionRequestOpensNoDialog()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.backend.on("GET", listPath, FakeBackend::json(200, historyAnswer(fixtureHistory())));
        // Row 0 is register 318. Its details request fails with 500.
        env.backend.on("GET", u"/cms/v1/cashiers/318"_s,
                       FakeBackend::json(500, R"({"messages":["falhou"]})"));
        Cashiers *history = openHistory(env);
        QVERIFY(history);
        QTRY_COMPARE(tableOf(history)->rowCount(), 3);

        QTest::mouseClick(inCell<QToolButton>(tableOf(history), 0, CashiersListView::detailsColumn,
                                              u"detailsButton"_s),
                          Qt::LeftButton);
        QTRY_COMPARE(env.backend.requestsTo("GET", u"/cms/v1/cashiers/318"_s).size(), 1);
        // Gives the failed answer time to be handled, so that a dialog opened late would still be
        // caught.
        QTest::qWait(requestWindow);
        QVERIFY(!env.topDialog());
    }

    void anEmptyPositionShowsTheHeaderAlone()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        // A bare widget as the only page hosts the overlay without loading HomePage or calling the
        // backend.
        env.navigator().replaceAll(new QWidget);
        CashierDetailsModal::open({});

        auto *dialog = qobject_cast<CashierDetailsModal *>(env.topDialog());
        QVERIFY(dialog);
        // An empty position leaves position() false, and the dialog shows only its title, with no
        // columns widget.
        QVERIFY(!dialog->position());
        QCOMPARE(shownTexts(dialog), QStringList{u"DETALHES DO CAIXA"_s});
        QVERIFY(!dialog->findChild<QWidget *>(u"cashierDetailsColumns"_s));
        QTest::mouseClick(dialog->findChild<QToolButton *>(u"cashierDetailsClose"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(!env.topDialog());
    }

    void confirmingTheReopeningOpensTheNewSaleScreenAtOnce()
    {
        testing::UiTestEnvironment env;
        Cashiers *history = openReopenableHistory(env);
        QVERIFY(history);
        QTRY_COMPARE(tableOf(history)->rowCount(), 3);
        // The reopen route answers {"content":true}.
        env.backend.on("GET", reopenPath, FakeBackend::json(200, R"({"content":true})"));

        ui::AlertDialog *confirmation = openReopenConfirmation(env, history);
        QVERIFY(confirmation);
        QCOMPARE(shownTexts(confirmation),
                 (QStringList{u"REABRIR CAIXA"_s, u"Deseja realmente reabrir o caixa?"_s}));
        // The confirmation is 30% of the window's width, truncated to an int.
        QCOMPARE(confirmation->width(), int(env.window->width() * 0.3));
        QVERIFY(action(confirmation, u"CANCELAR"_s));
        QTest::mouseClick(action(confirmation, u"Confirmar"_s), Qt::LeftButton);

        // Confirming goes straight to the new-sale body, with no outcome dialog in between.
        QTRY_VERIFY(env.page<HomePage>() &&
                    env.page<HomePage>()->selectedIndex() == HomePage::newSale);
        QCOMPARE(env.backend.requestsTo("GET", reopenPath).size(), 1);
        // The backend chooses the register: nothing names it.
        QVERIFY(env.backend.requestsTo("GET", reopenPath).constFirst().rawQuery.isEmpty());
        QVERIFY(env.backend.requestsTo("GET", reopenPath).constFirst().body.isEmpty());
        // One page in the stack and no overlays left, so the confirmation has closed and nothing
        // was pushed on top.
        QCOMPARE(env.navigator().pages().size(), 1);
        QVERIFY(qobject_cast<SalesPage *>(env.page<HomePage>()->body()));
        QVERIFY(env.overlays().overlays().isEmpty());
    }

    void cancellingOrAFailedReopeningKeepsTheHistory_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("confirmationOpen");
        // Cancelling sends nothing and closes the confirmation.
        QTest::newRow("CANCELAR closes the confirmation") << u"CANCELAR"_s << false << false;
        // A refused answer leaves the confirmation open.
        QTest::newRow("a refused reopening keeps it open") << u"Confirmar"_s << true << true;
    }

    void cancellingOrAFailedReopeningKeepsTheHistory()
    {
        QFETCH(QString, button);
        QFETCH(bool, sent);
        QFETCH(bool, confirmationOpen);
        testing::UiTestEnvironment env;
        Cashiers *history = openReopenableHistory(env);
        QVERIFY(history);
        // QPointer nulls itself if HomePage is deleted, so the comparison below also catches the
        // history being replaced.
        const QPointer<HomePage> home(env.page<HomePage>());
        QTRY_COMPARE(tableOf(history)->rowCount(), 3);
        // A 400 answer for the reopening.
        env.backend.on("GET", reopenPath, FakeBackend::json(400, R"({"messages":["falhou"]})"));

        // Guarded, so that a deleted confirmation reads as closed instead of leaving a dangling
        // pointer.
        const QPointer<ui::AlertDialog> confirmation = openReopenConfirmation(env, history);
        QVERIFY(confirmation);
        QTest::mouseClick(action(confirmation, button), Qt::LeftButton);
        if (sent)
            QTRY_COMPARE(env.backend.requestsTo("GET", reopenPath).size(), 1);
        // Waits in both cases, so that a late request or dialog would show in the counts below.
        QTest::qWait(requestWindow);

        QCOMPARE(env.backend.requestsTo("GET", reopenPath).size(), sent ? 1 : 0);
        // The stack is still exactly the original home page, so no navigation took place.
        QCOMPARE(env.navigator().pages(), QList<QWidget *>{home.data()});
        const bool open = confirmation && env.topDialog() == confirmation.data();
        QCOMPARE(open, confirmationOpen);
        // No outcome dialog of any kind over the history.
        QCOMPARE(env.overlays().overlays().size(), confirmationOpen ? 1 : 0);
        if (confirmationOpen)
            QVERIFY(action(confirmation, u"Confirmar"_s)->isEnabled());
    }
};

// QTEST_MAIN builds main, which creates the application and runs each private slot as a test, with
// each *_data slot feeding the slot of the same name.
QTEST_MAIN(CashiersTest)
#include "tst_cashiers.moc"
