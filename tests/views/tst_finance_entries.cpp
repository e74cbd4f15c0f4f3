/*
 * Qt Test suite for the finance entries page, run against a fake backend. Each test builds its own
 * UiTestEnvironment and registers the backend answers first. It then opens an Entry page through
 * openEntries, which signs in, may set the cashier id, and puts the page on the navigator. The
 * list request starts while the page opens. The tests check that request's query, the table built
 * from the answer, and the action buttons per row. They also cover the sale and delete dialogs,
 * reloads from the date picker, and which of two overlapping loads decides the rows. The helpers
 * read cells by looking for labels and buttons inside the cell widgets.
 */
#include "app/views/entries/entries_list_view.h"
#include "app/views/entries/entry.h"
#include "app/views/entries/filter_date.h"
#include "app/views/sales/sales_info.h"
#include "support/date_picker.h"
#include "support/fixtures.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"
#include "ui/feedback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// The list endpoint every test answers and counts requests to.
const QString listPath = u"/cms/v1/entries/list"_s;
const QString saleEntryRelated = u"VENDA 9021"_s;
// Used both as an error body and as the DELETE body whatever the status, so the delete test shows
// the outcome follows the status code, not this body.
const QByteArray failure = R"({"messages":["falhou"]})";
// Passed to QTest::ignoreMessage, which also fails the test if no matching warning is logged, so a
// failed list load must warn.
const QRegularExpression loadFailure(u"^The finance entries could not be loaded: "_s);
// The register open at this counter in the fixture: the sale's entry and the top-up are its own,
// the expense is of register 317, closed.
constexpr qint64 openRegister = 318;
// Row indexes follow the order of the fixture's entries, which listsTheEntriesOfThePresentDay
// checks column by column.
constexpr int saleRow = 0;
constexpr int topUpRow = 1;
constexpr int expenseRow = 2;

// The three-entry fixture that most tests load.
QByteArray fixtureEntries()
{
    return testing::fixtureBytes(u"entries.json"_s);
}

// One top-up of another day, to tell its answer from the fixture's.
QByteArray otherDay()
{
    // The same cashier as the open register, so it is a top-up of the open register on a different
    // day. Its description "Outro dia" identifies its row.
    const QJsonObject entry{
        {u"id"_s, 6001},
        {u"cashier_id"_s, openRegister},
        {u"amount"_s, u"10.00"_s},
        {u"operation"_s, u"C"_s},
        {u"description"_s, u"Outro dia"_s},
        {u"created_at"_s, u"2024-06-09T09:00:00.000Z"_s},
        {u"updated_at"_s, u"2024-06-09T09:00:00.000Z"_s},
        {u"created_by"_s, QJsonObject{{u"id"_s, 41}, {u"name"_s, u"Marina"_s}}},
    };
    // Wrapped in the same "content" envelope the list answers use.
    return QJsonDocument(QJsonObject{{u"content"_s, QJsonArray{entry}}})
        .toJson(QJsonDocument::Compact);
}

// Pass std::nullopt to leave the cashier id unset. This is how the no-open-register case is built.
// The default of 318 marks the fixture's first two entries as belonging to the open register.
Entry *openEntries(testing::UiTestEnvironment &env, std::optional<qint64> cashier = openRegister)
{
    testing::signInStore();
    if (cashier)
        SignedInState::setCashierID(*cashier);
    env.navigator().replaceAll(new Entry);
    return env.page<Entry>();
}

QTableWidget *tableOf(const Entry *page)
{
    return page->listView()->table();
}

// The text a cell shows, whether the cell is a label or holds a label or a button.
QString cellText(const QTableWidget *table, int row, int column)
{
    // Checked in this order: a label that is the cell itself, then the first push button inside
    // it, then the first label inside it. A cell holding both a button and a label therefore gives
    // the button's text. A cell with no widget gives "(empty)", which the empty-day test expects
    // in every column but one.
    QWidget *cell = table->cellWidget(row, column);
    if (!cell)
        return u"(empty)"_s;
    if (const auto *label = qobject_cast<const QLabel *>(cell))
        return label->text();
    if (const auto *button = cell->findChild<QPushButton *>())
        return button->text();
    if (const auto *label = cell->findChild<QLabel *>())
        return label->text();
    return u"(no text)"_s;
}

// One text per row, in row order, for comparing a whole column at once.
QStringList column(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts.append(cellText(table, row, column));
    return texts;
}

QString actionIn(const QTableWidget *table, int row)
{
    // Gives the object name of the first tool button in the action column. It gives "none" when
    // the cell or the button is absent, which is how rows without an action are checked.
    QWidget *cell = table->cellWidget(row, EntriesListView::actionColumn);
    const auto *button = cell ? cell->findChild<QToolButton *>() : nullptr;
    return button ? button->objectName() : u"none"_s;
}

// Clicks the first QAbstractButton in the cell, so it works for both push-button and tool-button
// cells.
void tapIn(const QTableWidget *table, int row, int columnIndex)
{
    QWidget *cell = table->cellWidget(row, columnIndex);
    QVERIFY(cell);
    QAbstractButton *button = cell->findChild<QAbstractButton *>();
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

QPushButton *dateButton(const Entry *page)
{
    return page->findChild<QPushButton *>(u"entriesDateButton"_s);
}

// Gives "absent" when the query has no start_date, so a failed comparison prints readable text.
QString startDateOf(const FakeBackend::Request &request)
{
    return request.queryValue(u"start_date"_s).value_or(u"absent"_s);
}

// Gives an empty string unless the top dialog is the success card, so QTRY_COMPARE can poll it
// until the card appears.
QString successText(const testing::UiTestEnvironment &env)
{
    ui::AlertDialog *dialog = env.topDialog();
    if (!dialog || dialog->objectName() != u"successCard"_s)
        return QString();
    return dialog->findChild<QLabel *>(u"successMessage"_s)->text();
}

} // namespace

// Each slot is one scenario. Slots ending in _data supply the rows that QFETCH reads in the slot
// of the same name.
class FinanceEntriesTest : public QObject
{
    Q_OBJECT

private slots:
    // Opening the page shows today on the date button and sends one list request. That request has
    // start_date set to the current moment and no end_date. The fixture's three entries become
    // three rows with formatted dates, amounts, cashier state, sign icons and per-row actions.
    void listsTheEntriesOfThePresentDay()
    {
        testing::UiTestEnvironment env;
        env.backend.on("GET", listPath, FakeBackend::json(200, fixtureEntries()));
        // A 1 ms margin on each side brackets the opening, so a start_date with millisecond
        // precision taken during it falls inside.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        Entry *page = openEntries(env);
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
        QVERIFY(page);
        QCOMPARE(page->findChild<QLabel *>(u"financeEntriesTitle"_s)->text(), u"LANÇAMENTOS"_s);
        QCOMPARE(page->findChild<QLabel *>(u"entriesDateFilterLabel"_s)->text(),
                 u"Data do Lançamento"_s);
        QCOMPARE(dateButton(page)->text(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));

        QTRY_COMPARE(env.backend.requestsTo("GET", listPath).size(), 1);
        const FakeBackend::Request request = env.backend.lastRequest();
        // The present moment, and no end.
        const QDateTime sent =
            QDateTime::fromString(startDateOf(request), u"yyyy-MM-dd HH:mm:ss.zzz"_s);
        QVERIFY2(sent >= before && sent <= after, qPrintable(startDateOf(request)));
        QVERIFY(!request.queryValue(u"end_date"_s));

        const QTableWidget *table = tableOf(page);
        QTRY_COMPARE(page->filteredItems().size(), 3);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(
            column(table, EntriesListView::createdAtColumn),
            (QStringList{u"05/03/2024 10:41"_s, u"05/03/2024 11:03"_s, u"04/03/2024 15:20"_s}));
        // The currency prefix uses a non-breaking space (U+00A0) between the symbol and the
        // number, not a plain space.
        const QString rs = u"R$"_s + QChar(0x00A0);
        QCOMPARE(column(table, EntriesListView::amountColumn),
                 (QStringList{rs + u"89,90"_s, rs + u"50,00"_s, rs + u"35,90"_s}));
        QCOMPARE(column(table, EntriesListView::relatedColumn),
                 (QStringList{saleEntryRelated, u"Complemento"_s, u"Despesa"_s}));
        // Rows of register 318, the open one, show ABERTO. The expense of register 317 shows
        // FECHADO.
        QCOMPARE(column(table, EntriesListView::cashierColumn),
                 (QStringList{u"ABERTO"_s, u"ABERTO"_s, u"FECHADO"_s}));
        QCOMPARE(column(table, EntriesListView::createdByColumn),
                 (QStringList{u"Marina Albuquerque Teixeira"_s, u"Marina Albuquerque Teixeira"_s,
                              u"Rogério Pacheco Lins"_s}));
        QCOMPARE(column(table, EntriesListView::descriptionColumn),
                 (QStringList{u"Venda 9021"_s, u"Troco para o caixa"_s, u"Material de limpeza"_s}));
        QCOMPARE(table->cellWidget(saleRow, EntriesListView::signColumn)->objectName(),
                 u"plusSign"_s);
        QCOMPARE(table->cellWidget(expenseRow, EntriesListView::signColumn)->objectName(),
                 u"minusSign"_s);
        // Only the sale row gets a details button, only the open register's top-up gets a delete
        // button, and the closed register's expense gets none.
        QCOMPARE(actionIn(table, saleRow), u"entryDetailsButton"_s);
        QCOMPARE(actionIn(table, topUpRow), u"deleteEntryButton"_s);
        QCOMPARE(actionIn(table, expenseRow), u"none"_s);
    }

    // With no cashier id set, every row counts as a closed register, so the top-up loses its
    // delete button. The sale keeps its details button.
    void withoutAnOpenRegisterNothingCanBeDeleted()
    {
        testing::UiTestEnvironment env;
        env.backend.on("GET", listPath, FakeBackend::json(200, fixtureEntries()));
        Entry *page = openEntries(env, std::nullopt);
        QTRY_COMPARE(tableOf(page)->rowCount(), 3);
        QCOMPARE(column(tableOf(page), EntriesListView::cashierColumn),
                 (QStringList{u"FECHADO"_s, u"FECHADO"_s, u"FECHADO"_s}));
        QCOMPARE(actionIn(tableOf(page), saleRow), u"entryDetailsButton"_s);
        QCOMPARE(actionIn(tableOf(page), topUpRow), u"none"_s);
    }

    // An empty "content" array still gives one row: a placeholder whose only text sits in the
    // Relacionado column.
    void aDayWithoutEntriesSaysSo()
    {
        testing::UiTestEnvironment env;
        env.backend.on("GET", listPath, FakeBackend::json(200, R"({"content":[]})"));
        Entry *page = openEntries(env);
        QTRY_COMPARE(env.backend.requestsTo("GET", listPath).size(), 1);
        const QTableWidget *table = tableOf(page);
        // The request is counted before its answer is drawn, so a short wait lets the placeholder
        // row appear.
        QTest::qWait(100);
        QCOMPARE(table->rowCount(), 1);
        for (int at = 0; at < EntriesListView::columnCount; ++at) {
            QCOMPARE(cellText(table, 0, at), at == EntriesListView::relatedColumn
                                                 ? u"Nenhum item encontrado"_s
                                                 : u"(empty)"_s);
        }
    }

    // Tapping either the Relacionado cell or the details icon of the sale row opens the sale.
    // Tapping Relacionado on a manual entry does not.
    void aSaleEntryOpensTheSale_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("tapped");
        QTest::addColumn<bool>("opens");
        QTest::newRow("sale, Relacionado")
            << saleRow << int(EntriesListView::relatedColumn) << true;
        QTest::newRow("sale, details icon")
            << saleRow << int(EntriesListView::actionColumn) << true;
        QTest::newRow("manual entry, Relacionado")
            << topUpRow << int(EntriesListView::relatedColumn) << false;
    }

    void aSaleEntryOpensTheSale()
    {
        QFETCH(int, row);
        QFETCH(int, tapped);
        QFETCH(bool, opens);
        testing::UiTestEnvironment env;
        env.backend.on("GET", listPath, FakeBackend::json(200, fixtureEntries()));
        env.backend.on("GET", u"/cms/v1/sales/9021"_s,
                       FakeBackend::json(200, testing::fixtureBytes(u"sale.json"_s)));
        Entry *page = openEntries(env);
        QTRY_COMPARE(tableOf(page)->rowCount(), 3);

        tapIn(tableOf(page), row, tapped);
        if (opens) {
            // The sale dialog must be on top and fetched with exactly one request.
            QTRY_VERIFY(qobject_cast<SalesInfo *>(env.topDialog()));
            QCOMPARE(env.backend.requestsTo("GET", u"/cms/v1/sales/9021"_s).size(), 1);
        } else {
            QTest::qWait(200);
            // The only request ever sent is the initial list load, so no sale was fetched.
            QCOMPARE(env.backend.requests().size(), 1);
            QVERIFY(!env.topDialog());
        }
    }

    // A sale request answered with 500 must log the warning and leave no dialog open.
    void aFailedSaleRequestOpensNothing()
    {
        testing::UiTestEnvironment env;
        env.backend.on("GET", listPath, FakeBackend::json(200, fixtureEntries()));
        env.backend.on("GET", u"/cms/v1/sales/9021"_s, FakeBackend::json(500, failure));
        Entry *page = openEntries(env);
        QTRY_COMPARE(tableOf(page)->rowCount(), 3);
        // Registered before the tap because the warning is logged as the answer arrives.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^The sale could not be loaded: "_s));
        tapIn(tableOf(page), saleRow, EntriesListView::actionColumn);
        QTRY_COMPARE(env.backend.requestsTo("GET", u"/cms/v1/sales/9021"_s).size(), 1);
        QTest::qWait(100);
        QVERIFY(!env.topDialog());
    }

    // Status 200 should show the success card. Status 422 should show an "Erro" dialog with the
    // refusal message.
    void deletingAsksAndKeepsTheConfirmationOpen_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("success");
        QTest::addColumn<QString>("error");
        QTest::newRow("deleted") << 200 << u"Deletado com sucesso!"_s << QString();
        QTest::newRow("refused") << 422 << QString() << u"Não foi possivel deletar!"_s;
    }

    // The delete confirmation for the top-up (entry 5532) can be cancelled without a request.
    // After OK it stays open under the result dialog, so a second OK sends a second DELETE. The
    // list is never reloaded and the rows stay.
    void deletingAsksAndKeepsTheConfirmationOpen()
    {
        QFETCH(int, status);
        QFETCH(QString, success);
        QFETCH(QString, error);
        testing::UiTestEnvironment env;
        env.backend.on("GET", listPath, FakeBackend::json(200, fixtureEntries()));
        env.backend.on("DELETE", u"/entries/5532"_s, FakeBackend::json(status, failure));
        Entry *page = openEntries(env);
        QTRY_COMPARE(tableOf(page)->rowCount(), 3);

        // CANCELAR closes the confirmation and deletes nothing.
        tapIn(tableOf(page), topUpRow, EntriesListView::actionColumn);
        QCOMPARE(env.topDialog()->objectName(), u"deleteEntryConfirmation"_s);
        QCOMPARE(env.topDialog()->findChild<QLabel *>(u"deleteEntryQuestion"_s)->text(),
                 u"Deseja excluir o lançamento?"_s);
        QTest::mouseClick(env.topDialog()->findChild<QPushButton *>(u"deleteEntryCancel"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(!env.topDialog());

        tapIn(tableOf(page), topUpRow, EntriesListView::actionColumn);
        // QPointer turns null if the confirmation is destroyed. The later comparisons with data()
        // then fail instead of touching a dead dialog.
        QPointer<ui::AlertDialog> confirmation = env.topDialog();
        QTest::mouseClick(confirmation->findChild<QPushButton *>(u"deleteEntryOk"_s),
                          Qt::LeftButton);
        QTRY_COMPARE(env.backend.requestsTo("DELETE", u"/entries/5532"_s).size(), 1);
        if (!success.isEmpty()) {
            QTRY_COMPARE(successText(env), success);
            // The success card stays for successMilliseconds before the confirmation is on top
            // again. The extra 10 s covers slow machines.
            QTRY_COMPARE_WITH_TIMEOUT(env.topDialog(), confirmation.data(),
                                      ui::Feedback::successMilliseconds + 10'000);
        } else {
            QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
            QCOMPARE(env.topDialogMessage(), error);
            // The error dialog's first action dismisses it, which should reveal the confirmation
            // underneath.
            QTest::mouseClick(env.topDialog()->actions().constFirst(), Qt::LeftButton);
            QTRY_COMPARE(env.topDialog(), confirmation.data());
        }

        // Still open: another OK asks again. The list is not loaded again.
        QTest::mouseClick(confirmation->findChild<QPushButton *>(u"deleteEntryOk"_s),
                          Qt::LeftButton);
        QTRY_COMPARE(env.backend.requestsTo("DELETE", u"/entries/5532"_s).size(), 2);
        QCOMPARE(env.backend.requestsTo("GET", listPath).size(), 1);
        QCOMPARE(tableOf(page)->rowCount(), 3);
        // The second answer is told too; waiting for it keeps it out of the next case's window.
        if (!success.isEmpty())
            QTRY_COMPARE(successText(env), success);
        else
            QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
    }

    // Picking a day reloads the list with start_date at that day's midnight. Dismissing the picker
    // sends nothing. Picking the day already shown still reloads.
    void aPickedDayIsAskedForAtMidnight()
    {
        testing::UiTestEnvironment env;
        env.backend.on("GET", listPath, FakeBackend::json(200, fixtureEntries()));
        Entry *page = openEntries(env);
        QTRY_COMPARE(tableOf(page)->rowCount(), 3);

        // A dismissed picker changes nothing.
        QTest::mouseClick(dateButton(page), Qt::LeftButton);
        // An invalid QDate answers the picker as dismissed.
        QVERIFY(testing::answerDatePicker(env, QDate::currentDate(), QDate()));
        QTest::qWait(100);
        QCOMPARE(env.backend.requestsTo("GET", listPath).size(), 1);
        QCOMPARE(dateButton(page)->text(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));

        // The previous day's rows stay until the picked day answers.
        env.backend.on("GET", listPath, FakeBackend::json(200, otherDay()));
        env.backend.setDelay([](const FakeBackend::Request &) { return 300; });
        QTest::mouseClick(dateButton(page), Qt::LeftButton);
        QVERIFY(testing::answerDatePicker(env, QDate::currentDate(), QDate(2024, 6, 9)));
        // The button shows the picked day at once, before the answer comes.
        QCOMPARE(dateButton(page)->text(), u"09/06/2024"_s);
        QTRY_COMPARE(env.backend.requestsTo("GET", listPath).size(), 2);
        QCOMPARE(startDateOf(env.backend.lastRequest()), u"2024-06-09 00:00:00.000"_s);
        // Right after the request the three old rows are still shown. They are replaced only when
        // the answer arrives.
        QCOMPARE(tableOf(page)->rowCount(), 3);
        QTRY_COMPARE(tableOf(page)->rowCount(), 1);
        QCOMPARE(cellText(tableOf(page), 0, EntriesListView::descriptionColumn), u"Outro dia"_s);

        // The day already shown is asked for again.
        QTest::mouseClick(dateButton(page), Qt::LeftButton);
        QVERIFY(testing::answerDatePicker(env, QDate(2024, 6, 9), QDate(2024, 6, 9)));
        QTRY_COMPARE(env.backend.requestsTo("GET", listPath).size(), 3);
        QCOMPARE(startDateOf(env.backend.lastRequest()), u"2024-06-09 00:00:00.000"_s);
    }

    // The first load comes from opening the page and the second from picking a day. In the first
    // row, the stale first answer arrives 1 s after the second and must be dropped, leaving the
    // other day's top-up. In the second row, the second load fails at once and the late first
    // answer is still dropped, so the placeholder remains. In the third row, a failed reload keeps
    // the fixture rows already shown.
    void onlyTheNewestLoadDecidesTheRows_data()
    {
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("firstDelay");
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<int>("secondDelay");
        QTest::addColumn<QStringList>("shown");

        const QStringList fixtureRows{saleEntryRelated, u"Complemento"_s, u"Despesa"_s};
        QTest::newRow("the older answers last: the newer rows stay")
            << 200 << 1000 << 200 << 0 << QStringList{u"Complemento"_s};
        QTest::newRow("the newest fails, the older answers later: the table stays")
            << 200 << 1000 << 500 << 0 << QStringList{u"Nenhum item encontrado"_s};
        QTest::newRow("a failed load keeps the rows") << 200 << 0 << 500 << 0 << fixtureRows;
    }

    void onlyTheNewestLoadDecidesTheRows()
    {
        QFETCH(int, firstStatus);
        QFETCH(int, firstDelay);
        QFETCH(int, secondStatus);
        QFETCH(int, secondDelay);
        QFETCH(QStringList, shown);
        testing::UiTestEnvironment env;
        // Queued answers go to the list requests in the order they arrive: the fixture first, then
        // the other day or the failure.
        env.backend.enqueue(FakeBackend::json(firstStatus, fixtureEntries()));
        env.backend.enqueue(
            FakeBackend::json(secondStatus, secondStatus == 200 ? otherDay() : failure));
        // Shared so every copy of the lambda counts the same requests. The first request gets
        // firstDelay and every later one gets secondDelay.
        auto arrived = std::make_shared<int>(0);
        env.backend.setDelay([arrived, firstDelay, secondDelay](const FakeBackend::Request &) {
            return ++*arrived == 1 ? firstDelay : secondDelay;
        });
        Entry *page = openEntries(env);
        QTRY_COMPARE(env.backend.requestsTo("GET", listPath).size(), 1);
        // When the first answer is immediate, wait for its rows so the failing reload starts from
        // a full table.
        if (firstDelay == 0)
            QTRY_COMPARE(tableOf(page)->rowCount(), 3);
        // Registered before the pick because the second, failing request answers without delay.
        if (secondStatus != 200)
            QTest::ignoreMessage(QtWarningMsg, loadFailure);

        QTest::mouseClick(dateButton(page), Qt::LeftButton);
        QVERIFY(testing::answerDatePicker(env, QDate::currentDate(), QDate(2024, 6, 9)));
        QTRY_COMPARE(env.backend.requestsTo("GET", listPath).size(), 2);
        // Long enough for both answers to have come.
        QTest::qWait(firstDelay + 300);
        // On a loaded machine the answers may come later still.
        QTRY_COMPARE_WITH_TIMEOUT(column(tableOf(page), EntriesListView::relatedColumn), shown,
                                  10'000);
    }

    // The page is replaced and deleted while its list request is still delayed by 200 ms. The test
    // passes if the late answer then arrives without a crash.
    void aPageClosedBeforeItsAnswerDoesNothing()
    {
        testing::UiTestEnvironment env;
        env.backend.on("GET", listPath, FakeBackend::json(200, fixtureEntries()));
        env.backend.setDelay([](const FakeBackend::Request &) { return 200; });
        openEntries(env);
        QTRY_COMPARE(env.backend.requestsTo("GET", listPath).size(), 1);
        env.navigator().replaceAll(new QWidget);
        // Processes pending deleteLater events now, so the replaced page is destroyed before its
        // answer comes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Longer than the 200 ms delay, so the answer is delivered within the test.
        QTest::qWait(400);
    }
};

// Creates the application object the widgets need and runs every private slot. The .moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(FinanceEntriesTest)
#include "tst_finance_entries.moc"
