/*
 * Drives the sales list screen, SalesShow with its SalesListView, against a fake backend. It
 * covers the list request and its date and salesman filters, row rendering, paging, cancellation
 * and the details dialog. serveList registers both the sales list and the users list that fills
 * the salesman filter. serveSale answers the single-sale request that cancellation and details
 * rely on. The cell helpers read an inner "cellText" label or the cell label itself, so they work
 * with either cell layout. Tests wait with QTRY_* on recorded requests, and use delays, queued
 * answers or error statuses to make answers late or failing.
 */
#include "app/views/home_page/home_page.h"
#include "app/views/sales/sales_info.h"
#include "app/views/sales/sales_list_view.h"
#include "app/views/sales/sales_show.h"
#include "services/storage/signed_in_state.h"
#include "support/fixtures.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

const QString listPath = u"/cms/v1/sales/list"_s;
const QString usersPath = u"/cms/v1/users/list"_s;
// Amounts on screen put a no-break space after "R$".
const QString nbsp = QStringLiteral("\u00A0");

// The fixture wraps its sales as content.sales. This unwraps them so that tests can edit one and
// serve the list again.
QJsonArray fixtureSales()
{
    return testing::fixture(u"sales.json"_s)
        .object()
        .value(u"content"_s)
        .toObject()
        .value(u"sales"_s)
        .toArray();
}

// Wraps an array back into the same content.sales shape.
QByteArray salesAnswer(const QJsonArray &sales)
{
    return QJsonDocument(QJsonObject{{u"content"_s, QJsonObject{{u"sales"_s, sales}}}})
        .toJson(QJsonDocument::Compact);
}

// A sale of register 317 with one line.
QJsonObject madeUpSale(qint64 id, const QJsonValue &customer, const QString &price, int usedPoints)
{
    // Every made-up sale totals 1234.50 whatever the line's price, and all share one creation
    // time. Only id, customer, price and used_points tell them apart.
    return QJsonObject{
        {u"id"_s, id},
        {u"status"_s, u"DONE"_s},
        {u"total"_s, u"1234.50"_s},
        {u"discount"_s, u"0.00"_s},
        {u"created_at"_s, u"2024-03-05T09:05:00.000-03:00"_s},
        {u"cashier_id"_s, 317},
        {u"customer"_s, customer},
        {u"salesman"_s, QJsonObject{{u"id"_s, 27}, {u"name"_s, u"Juliana Prado"_s}}},
        {u"sale_items"_s, QJsonArray{QJsonObject{{u"item_type"_s, u"Product"_s},
                                                 {u"item_name"_s, u"Escova"_s},
                                                 {u"qty"_s, u"1.0"_s},
                                                 {u"price"_s, price},
                                                 {u"used_points"_s, usedPoints}}}},
    };
}

// The screen and its table, taken once right after opening.
struct Screen
{
    SalesShow *show = nullptr;
    QTableWidget *table = nullptr;
};

Screen openList(testing::UiTestEnvironment &env)
{
    auto *show = new SalesShow;
    // The new SalesShow becomes the navigator's only page.
    env.navigator().replaceAll(show);
    return {show, show->listView()->table()};
}

// Only GET requests to the list path count. The users and single-sale requests are left out.
QList<FakeBackend::Request> listRequests(const FakeBackend &backend)
{
    QList<FakeBackend::Request> requests;
    for (const FakeBackend::Request &request : backend.requests()) {
        if (request.method == "GET" && request.path == listPath)
            requests.append(request);
    }
    return requests;
}

// Some cells wrap their text label beside icons, while others are the label itself. A missing cell
// or label reads as an empty string.
QString cellText(const QTableWidget *table, int row, int column)
{
    const QWidget *cell = table->cellWidget(row, column);
    const auto *label = cell ? cell->findChild<QLabel *>(u"cellText"_s) : nullptr;
    if (!label)
        label = qobject_cast<const QLabel *>(cell);
    return label ? label->text() : QString();
}

QStringList idColumn(const QTableWidget *table)
{
    QStringList ids;
    for (int row = 0; row < table->rowCount(); ++row)
        ids.append(cellText(table, row, SalesListView::idColumn));
    return ids;
}

// Whether the "#" cell of each row shows its sale's id whole: the column at least as wide as the
// id's text in the cell's font, with the cell's margins.
bool idsFit(const QTableWidget *table, const QStringList &ids)
{
    if (idColumn(table) != ids)
        return false;
    // Checks both the column width and the label's own width, since either one could clip the
    // text.
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto *label =
            qobject_cast<const QLabel *>(table->cellWidget(row, SalesListView::idColumn));
        const QMargins margins = label->contentsMargins();
        const int needed =
            label->fontMetrics().horizontalAdvance(ids.at(row)) + margins.left() + margins.right();
        // The needed width is the id's advance in the label's font plus its left and right
        // margins. The warning reports both numbers behind a failure.
        if (table->columnWidth(SalesListView::idColumn) < needed || label->width() < needed) {
            qWarning().noquote() << "sale" << ids.at(row) << "needs" << needed << "has"
                                 << table->columnWidth(SalesListView::idColumn);
            return false;
        }
    }
    return true;
}

template <class T> T *inCell(const QTableWidget *table, int row, int column, const QString &name)
{
    // Null when either the cell or the named child is missing.
    const QWidget *cell = table->cellWidget(row, column);
    return cell ? cell->findChild<T *>(name) : nullptr;
}

QToolButton *cancelButton(const QTableWidget *table, int row)
{
    return inCell<QToolButton>(table, row, SalesListView::actionsColumn, u"cancelButton"_s);
}

// The colour of the strip's left border, as drawn.
QColor stripColor(const QTableWidget *table, int row)
{
    auto *strip = inCell<QWidget>(table, row, SalesListView::statusColumn, u"statusStrip"_s);
    if (!strip)
        return QColor();
    // Grabbing renders the strip as drawn. The pixel at x 0, halfway down, lies on its left
    // border.
    const QImage image = strip->grab().toImage();
    return image.pixelColor(0, image.height() / 2);
}

void serveList(FakeBackend &backend, const QJsonArray &sales)
{
    backend.on("GET", listPath, FakeBackend::json(200, salesAnswer(sales)));
    backend.on("GET", usersPath, FakeBackend::json(200, testing::fixtureBytes(u"users.json"_s)));
}

// The backend's answer to the single sale's request, which a cancellation decides on.
void serveSale(FakeBackend &backend, const QJsonObject &sale)
{
    // The path carries the sale's id, e.g. /cms/v1/sales/4821, and the body wraps the sale in
    // content.
    backend.on(
        "GET", u"/cms/v1/sales/%1"_s.arg(sale.value(u"id"_s).toInteger()),
        FakeBackend::json(
            200, QJsonDocument(QJsonObject{{u"content"_s, sale}}).toJson(QJsonDocument::Compact)));
}

ui::AlertDialog *openCancelDialog(testing::UiTestEnvironment &env, const QTableWidget *table,
                                  int row)
{
    QToolButton *cancel = cancelButton(table, row);
    if (!cancel)
        return nullptr;
    QTest::mouseClick(cancel, Qt::LeftButton);
    // A top dialog with any other title counts as not opened, so the caller's QVERIFY fails.
    return env.topDialogTitle() == u"CANCELAR VENDA"_s ? env.topDialog() : nullptr;
}

bool asked(const FakeBackend &backend, const QString &path)
{
    for (const FakeBackend::Request &request : backend.requests()) {
        if (request.method == "GET" && request.path == path)
            return true;
    }
    return false;
}

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int index = 0; index < combo->count(); ++index)
        texts.append(combo->itemText(index));
    return texts;
}

} // namespace

class SalesShowTest : public QObject
{
    Q_OBJECT

private slots:
    // Through the home page's sales body, the screen asks for today's sales of every salesman and
    // lists them newest first.
    void asksForTodayOfEverySalesmanAndListsTheNewestFirst()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        SignedInState::setCashierID(317);
        serveList(env.backend, fixtureSales());
        env.navigator().replaceAll(new HomePage(HomePage::salesList));
        // The home page's body in sales-list mode is the SalesShow.
        auto *show = qobject_cast<SalesShow *>(env.page<HomePage>()->body());
        QVERIFY(show);
        QCOMPARE(show->objectName(), u"body1"_s);
        QTableWidget *table = show->listView()->table();

        QTRY_COMPARE(table->rowCount(), 3);
        const QList<FakeBackend::Request> requests = listRequests(env.backend);
        QCOMPARE(requests.size(), 1);
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        // start_date begins with today's date and a space. The time after it is not fixed.
        QVERIFY(requests.constFirst()
                    .queryValue(u"start_date"_s)
                    .value_or(QString())
                    .startsWith(today + u' '));
        // Both bounds carry the same value.
        QCOMPARE(requests.constFirst().queryValue(u"end_date"_s).value_or(QString()),
                 requests.constFirst().queryValue(u"start_date"_s).value_or(u"absent"_s));
        // salesman_id is sent with an empty value rather than left out, since a missing key would
        // read "absent".
        QCOMPARE(requests.constFirst().queryValue(u"salesman_id"_s).value_or(u"absent"_s),
                 QString());

        QStringList headers;
        for (int column = 0; column < table->columnCount(); ++column)
            headers.append(table->horizontalHeaderItem(column)->text());
        QCOMPARE(headers, (QStringList{QString(), u"#"_s, u"Data/Hora"_s, u"Cliente"_s,
                                       u"Operador(a)"_s, u"Desconto"_s, u"Total"_s, u"Ações"_s}));
        // Ids appear newest first.
        QCOMPARE(idColumn(table), (QStringList{u"4823"_s, u"4822"_s, u"4821"_s}));
        QCOMPARE(cellText(table, 0, SalesListView::dateColumn), u"05/03/2024 16:45"_s);
        QCOMPARE(cellText(table, 0, SalesListView::customerColumn), u"Consumidor"_s);
        QCOMPARE(cellText(table, 1, SalesListView::customerColumn), u"Venda Balcão"_s);
        QCOMPARE(cellText(table, 2, SalesListView::customerColumn), u"Mariana Azevedo"_s);
        QCOMPARE(cellText(table, 1, SalesListView::salesmanColumn), u"Rafael Nogueira"_s);
        QCOMPARE(cellText(table, 2, SalesListView::discountColumn), u"R$"_s + nbsp + u"10,00"_s);
        QCOMPARE(cellText(table, 2, SalesListView::totalColumn), u"R$"_s + nbsp + u"139,80"_s);
        QCOMPARE(table->rowHeight(0), 35);

        // Rows 0 and 2 hold done sales and share one strip colour. Row 1, the cancelled sale, has
        // another.
        QCOMPARE(stripColor(table, 0), QColor(0xFF4CAF50));
        QCOMPARE(stripColor(table, 1), QColor(0xFFF44336));
        QCOMPARE(stripColor(table, 2), QColor(0xFF4CAF50));
    }

    void theIdColumnFitsTheWidestIdOfThePage_data()
    {
        QTest::addColumn<QString>("shown");
        // before is the number of older sales with small ids added after the three of interest.
        QTest::addColumn<int>("before");
        QTest::addColumn<QStringList>("ids");
        const QStringList ours{u"123456"_s, u"4822"_s, u"41"_s};
        QTest::newRow("the first answer") << u"first answer"_s << 0 << ours;
        // The refresh cancels row 0 and gets the same list back.
        QTest::newRow("the refresh after a cancellation") << u"refresh"_s << 0 << ours;
        // Seventeen older sales: the second page, as full as the first, ends with ours.
        QTest::newRow("the next page")
            << u"next page"_s << 17
            << QStringList{u"7"_s, u"6"_s, u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s} + ours;
    }

    void theIdColumnFitsTheWidestIdOfThePage()
    {
        QFETCH(QString, shown);
        QFETCH(int, before);
        QFETCH(QStringList, ids);
        testing::UiTestEnvironment env;
        testing::signInStore();
        SignedInState::setCashierID(317);
        QJsonArray sales;
        // The screen shows the answer reversed. Here that means 17 down to 1, then 123456, 4822
        // and 41. With 17 older sales, page one holds 17 to 8 and page two holds 7 to 1 followed
        // by the three.
        for (const qint64 id : {qint64(41), qint64(4822), qint64(123456)})
            sales.append(madeUpSale(id, u"Ana"_s, u"10.00"_s, 0));
        for (qint64 id = 1; id <= before; ++id)
            sales.append(madeUpSale(id, u"Ana"_s, u"10.00"_s, 0));
        serveList(env.backend, sales);
        // Index 2 is sale 123456, row 0 of the first page when there are no older sales, which the
        // refresh row cancels.
        serveSale(env.backend, sales.at(2).toObject());
        // Cancellation is a DELETE on the pos path with the sale's id.
        env.backend.on("DELETE", u"/cms/v1/pos/123456"_s,
                       FakeBackend::json(200, R"({"messages":"Venda cancelada."})"));
        const Screen screen = openList(env);
        QTRY_VERIFY(screen.table->rowCount() > 0);

        if (shown == u"refresh"_s) {
            ui::AlertDialog *dialog = openCancelDialog(env, screen.table, 0);
            QVERIFY(dialog);
            dialog->findChild<QPlainTextEdit *>(u"cancelReason"_s)
                ->insertPlainText(u"Lançada em duplicidade"_s);
            // Action 1 is CONFIRMAR. The refresh comes only after SalesShow's delay, hence the
            // longer timeout.
            QTest::mouseClick(dialog->actions().at(1), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(listRequests(env.backend).size(), 2,
                                      SalesShow::refreshDelayMilliseconds + 10'000);
        } else if (shown == u"next page"_s) {
            QTest::mouseClick(screen.show->listView()->findChild<QToolButton *>(u"nextPage"_s),
                              Qt::LeftButton);
        }
        QTRY_COMPARE(idColumn(screen.table), ids);
        // Past the table's own delayed layout.
        QTest::qWait(100);
        QVERIFY(idsFit(screen.table, ids));
    }

    void offersTheCancelOnlyForLiveSalesOfTheOpenRegister_data()
    {
        QTest::addColumn<qint64>("openRegister");
        // Per row, newest first: 4823 done, 4822 cancelled, 4821 done.
        QTest::addColumn<QList<bool>>("cancellable");
        QTest::newRow("register 317 is open") << qint64(317) << QList<bool>{true, false, true};
        QTest::newRow("another register is open")
            << qint64(318) << QList<bool>{false, false, false};
        // -1 stands for no open register.
        QTest::newRow("no register is open") << qint64(-1) << QList<bool>{false, false, false};
    }

    void offersTheCancelOnlyForLiveSalesOfTheOpenRegister()
    {
        QFETCH(qint64, openRegister);
        QFETCH(QList<bool>, cancellable);
        testing::UiTestEnvironment env;
        testing::signInStore();
        SignedInState::setCashierID(openRegister);
        serveList(env.backend, fixtureSales());
        const Screen screen = openList(env);

        QTRY_COMPARE(screen.table->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            // Only done sales whose cashier_id matches the open register get a cancel button.
            // Every row has a details button.
            QCOMPARE(cancelButton(screen.table, row) != nullptr, cancellable.at(row));
            QVERIFY(inCell<QToolButton>(screen.table, row, SalesListView::actionsColumn,
                                        u"detailsButton"_s));
        }
    }

    void marksCourtesiesOfACustomerAndUsedPoints_data()
    {
        QTest::addColumn<QJsonObject>("sale");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("coin");
        // coin expects the courtesy icon, banknote the used-points icon.
        QTest::addColumn<bool>("banknote");
        QTest::newRow("a customer's courtesy")
            << madeUpSale(1, u"Ana"_s, u"0.00"_s, 0) << u"Ana"_s << true << false;
        // A zero-price line without a customer gets no courtesy mark.
        QTest::newRow("a counter sale's free line has no coin")
            << madeUpSale(2, QJsonValue(), u"0.00"_s, 0) << u"Venda Balcão"_s << false << false;
        // used_points above zero marks the row, even with a paid line and no customer.
        QTest::newRow("points used")
            << madeUpSale(3, QJsonValue(), u"10.00"_s, 5) << u"Venda Balcão"_s << false << true;
        QTest::newRow("a paid line, no points")
            << madeUpSale(4, u"Ana"_s, u"10.00"_s, 0) << u"Ana"_s << false << false;
    }

    void marksCourtesiesOfACustomerAndUsedPoints()
    {
        QFETCH(QJsonObject, sale);
        QFETCH(QString, customer);
        QFETCH(bool, coin);
        QFETCH(bool, banknote);
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveList(env.backend, QJsonArray{sale});
        const Screen screen = openList(env);

        QTRY_COMPARE(screen.table->rowCount(), 1);
        const int column = SalesListView::customerColumn;
        QCOMPARE(cellText(screen.table, 0, column), customer);
        QCOMPARE(inCell<QLabel>(screen.table, 0, column, u"courtesyIcon"_s) != nullptr, coin);
        QCOMPARE(inCell<QLabel>(screen.table, 0, column, u"pointsIcon"_s) != nullptr, banknote);
        // The total comes from the sale's own total, 1234.50, not from the line's price.
        QCOMPARE(cellText(screen.table, 0, SalesListView::totalColumn),
                 u"R$"_s + nbsp + u"1.234,50"_s);
    }

    void theCancelDialogAsksForAReason()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        SignedInState::setCashierID(317);
        serveList(env.backend, fixtureSales());
        const Screen screen = openList(env);
        QTRY_COMPARE(screen.table->rowCount(), 3);

        ui::AlertDialog *dialog = openCancelDialog(env, screen.table, 0);
        QVERIFY(dialog);
        QCOMPARE(dialog->width(), 300);
        auto *reason = dialog->findChild<QPlainTextEdit *>(u"cancelReason"_s);
        auto *error = dialog->findChild<QLabel *>(u"cancelReasonError"_s);
        QVERIFY(reason && error);
        QCOMPARE(dialog->findChild<QLabel *>(u"cancelPrompt"_s)->text(),
                 u"Motivo do cancelamento:"_s);
        // Focus lands in the reason field only once the dialog is shown, hence the wait.
        QTRY_VERIFY(reason->hasFocus());
        QVERIFY(!error->isVisible());
        QStringList actions;
        for (const QPushButton *button : dialog->actions())
            actions.append(button->text());
        QCOMPARE(actions, (QStringList{u"CANCELAR"_s, u"CONFIRMAR"_s}));

        // Neither the button nor Return goes on without a reason.
        QTest::mouseClick(dialog->actions().at(1), Qt::LeftButton);
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), u"Insira um motivo de cancelamento."_s);
        QCOMPARE(env.topDialog(), dialog);
        // Hidden again so that the next check proves Return shows the error by itself.
        error->hide();
        QTest::keyClick(reason, Qt::Key_Return);
        QVERIFY(error->isVisible());
        QCOMPARE(env.topDialog(), dialog);

        // CANCELAR closes the dialog and sends nothing, so the list stays at its first request.
        QTest::mouseClick(dialog->actions().at(0), Qt::LeftButton);
        QTRY_VERIFY(!env.topDialog());
        QCOMPARE(listRequests(env.backend).size(), 1);
    }

    void aConfirmedCancelClosesTheDialogsAndRefetchesFourSecondsLater_data()
    {
        QTest::addColumn<bool>("byReturn");
        QTest::newRow("CONFIRMAR") << false;
        QTest::newRow("Return in the field") << true;
    }

    void aConfirmedCancelClosesTheDialogsAndRefetchesFourSecondsLater()
    {
        QFETCH(bool, byReturn);
        testing::UiTestEnvironment env;
        testing::signInStore();
        SignedInState::setCashierID(317);
        serveList(env.backend, fixtureSales());
        serveSale(env.backend, fixtureSales().at(2).toObject());
        const Screen screen = openList(env);
        QTRY_COMPARE(screen.table->rowCount(), 3);

        ui::AlertDialog *dialog = openCancelDialog(env, screen.table, 0);
        QVERIFY(dialog);
        auto *reason = dialog->findChild<QPlainTextEdit *>(u"cancelReason"_s);
        // keyClicks types into the field, so the Return that may follow goes to the same field.
        QTest::keyClicks(reason, u"Lancada em duplicidade"_s);
        if (byReturn)
            QTest::keyClick(reason, Qt::Key_Return);
        else
            QTest::mouseClick(dialog->actions().at(1), Qt::LeftButton);
        QElapsedTimer sinceClosed;
        sinceClosed.start();
        // Only the cancel dialog was open; whatever the controller shows of the backend's answer
        // comes after it.
        const QPointer<ui::AlertDialog> closing(dialog);
        QTRY_VERIFY(closing.isNull());

        // The backend has the cancellation by the time the list is asked for again.
        QJsonArray afterwards = fixtureSales();
        // Index 2 of the fixture is the sale in row 0, the one just cancelled.
        QJsonObject cancelled = afterwards.at(2).toObject();
        cancelled.insert(u"status"_s, u"CANCELED"_s);
        afterwards[2] = cancelled;
        // Swapped in after the dialog closes, but before the delayed refresh asks for the list.
        serveList(env.backend, afterwards);
        // Not before its delay: the clock started before the dialog closed, and the request is
        // seen no sooner than it came.
        QTRY_COMPARE_WITH_TIMEOUT(listRequests(env.backend).size(), 2, 20'000);
        QVERIFY2(sinceClosed.elapsed() >= SalesShow::refreshDelayMilliseconds,
                 qPrintable(QString::number(sinceClosed.elapsed())));
        // The refreshed row 0 has lost its cancel button and shows the cancelled strip colour from
        // the first test.
        QTRY_VERIFY(!cancelButton(screen.table, 0));
        QCOMPARE(stripColor(screen.table, 0), QColor(0xFFF44336));
    }

    // The list on a page above the first, as "Nova Venda" leaves it: the cancellation goes back
    // to the first page, and the list that was left behind asks for nothing more.
    void aConfirmedCancelGoesBackToTheFirstPage()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        SignedInState::setCashierID(317);
        serveList(env.backend, fixtureSales());
        serveSale(env.backend, fixtureSales().at(2).toObject());
        auto *first = new QWidget;
        env.navigator().replaceAll(first);
        auto *show = new SalesShow;
        // Pushed above a plain page, so the navigator holds two pages.
        env.navigator().push(show);
        QTRY_COMPARE(show->listView()->table()->rowCount(), 3);

        ui::AlertDialog *dialog = openCancelDialog(env, show->listView()->table(), 0);
        QVERIFY(dialog);
        dialog->findChild<QPlainTextEdit *>(u"cancelReason"_s)->insertPlainText(u"Duplicada"_s);
        const QPointer<SalesShow> left(show);
        QTest::mouseClick(dialog->actions().at(1), Qt::LeftButton);

        // Confirming pops back to the plain first page and deletes the pushed SalesShow.
        QTRY_COMPARE(env.navigator().pages(), (QList<QWidget *>{first}));
        QTRY_VERIFY(left.isNull());
        // Waits past the refresh delay to show that the deleted screen's refresh never goes out.
        QTest::qWait(SalesShow::refreshDelayMilliseconds + 200);
        QCOMPARE(listRequests(env.backend).size(), 1);
    }

    void theDateFilterAsksForThePickedDay_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("picked");
        QTest::newRow("OK") << u"datePickerOk"_s << true;
        QTest::newRow("CANCELAR") << u"datePickerCancel"_s << false;
    }

    void theDateFilterAsksForThePickedDay()
    {
        QFETCH(QString, button);
        QFETCH(bool, picked);
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveList(env.backend, fixtureSales());
        const Screen screen = openList(env);
        QTRY_COMPARE(screen.table->rowCount(), 3);
        auto *filter = screen.show->findChild<QWidget *>(u"dateFilter"_s);
        QVERIFY(filter);
        QCOMPARE(filter->width(), 200);
        QCOMPARE(filter->findChild<QLabel *>(u"dateFilterLabel"_s)->text(), u"Data de Venda"_s);
        const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
        QCOMPARE(filter->findChild<QLabel *>(u"dateFilterText"_s)->text(), today);

        QTest::mouseClick(filter, Qt::LeftButton);
        ui::AlertDialog *picker = env.topDialog();
        QVERIFY(picker);
        auto *calendar = picker->findChild<QCalendarWidget *>();
        QVERIFY(calendar);
        // The calendar allows 1 January 2000 up to today and opens on today.
        QCOMPARE(calendar->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate::currentDate());
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        calendar->setSelectedDate(QDate(2024, 3, 5));
        QTest::mouseClick(picker->findChild<QPushButton *>(button), Qt::LeftButton);
        QTRY_VERIFY(!env.topDialog());

        if (picked) {
            QTRY_COMPARE(listRequests(env.backend).size(), 2);
            const FakeBackend::Request request = listRequests(env.backend).constLast();
            // A picked day goes out from midnight.
            QVERIFY(request.queryValue(u"start_date"_s)
                        .value_or(QString())
                        .startsWith(u"2024-03-05 00:00:00"_s));
            QCOMPARE(screen.show->selectedDate(),
                     std::optional<QDateTime>(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
            QCOMPARE(filter->findChild<QLabel *>(u"dateFilterText"_s)->text(), u"05/03/2024"_s);
            // The picker opens on the day chosen last.
            QTest::mouseClick(filter, Qt::LeftButton);
            // The reopened picker is left open, and the environment ends with it still open.
            QCOMPARE(env.topDialog()->findChild<QCalendarWidget *>()->selectedDate(),
                     QDate(2024, 3, 5));
        } else {
            QTest::qWait(200);
            QCOMPARE(listRequests(env.backend).size(), 1);
            // CANCELAR leaves selectedDate empty and sends nothing.
            QCOMPARE(screen.show->selectedDate(), std::optional<QDateTime>());
            QCOMPARE(filter->findChild<QLabel *>(u"dateFilterText"_s)->text(), today);
        }
    }

    void theSalesmanFilterNarrowsAndWidensTheList()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveList(env.backend, fixtureSales());
        const Screen screen = openList(env);
        auto *combo = screen.show->findChild<QComboBox *>(u"salesmanFilter"_s);
        QVERIFY(combo);
        QCOMPARE(combo->width(), 230);
        QCOMPARE(combo->placeholderText(), u"Profissional"_s);
        // The first entry stands for every salesman, followed by the users in the fixture's order.
        QTRY_COMPARE(comboTexts(combo),
                     (QStringList{u"Todos os Vendedores"_s, u"Marina Albuquerque Teixeira"_s,
                                  u"Rafael Nogueira Campos"_s, u"Juliana Freitas Moraes"_s}));
        QCOMPARE(combo->currentIndex(), 0);
        QTRY_COMPARE(listRequests(env.backend).size(), 1);

        combo->setFocus();
        // Each arrow step changes the selection and asks again. The first user's id is 41 and the
        // next one's is 44.
        QTest::keyClick(combo, Qt::Key_Down);
        QTRY_COMPARE(listRequests(env.backend).size(), 2);
        QCOMPARE(
            listRequests(env.backend).constLast().queryValue(u"salesman_id"_s).value_or(QString()),
            u"41"_s);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), u"Rafael Nogueira Campos"_s);
        QTRY_COMPARE(listRequests(env.backend).size(), 3);
        QCOMPARE(
            listRequests(env.backend).constLast().queryValue(u"salesman_id"_s).value_or(QString()),
            u"44"_s);
        QCOMPARE(screen.show->salesmanFilter(), std::optional<qint64>(44));

        // Home goes back to the every-salesman entry, which sends salesman_id empty and clears
        // salesmanFilter.
        QTest::keyClick(combo, Qt::Key_Home);
        QCOMPARE(combo->currentText(), u"Todos os Vendedores"_s);
        QTRY_COMPARE(listRequests(env.backend).size(), 4);
        QCOMPARE(listRequests(env.backend)
                     .constLast()
                     .queryValue(u"salesman_id"_s)
                     .value_or(u"absent"_s),
                 QString());
        QCOMPARE(screen.show->salesmanFilter(), std::optional<qint64>());
    }

    // An answer to an older filter that arrives after the newer one must not replace the rows.
    void aLateAnswerToAnEarlierFilterIsNotShown()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.backend.on("GET", usersPath,
                       FakeBackend::json(200, testing::fixtureBytes(u"users.json"_s)));
        // The first request (every salesman) answers long after the second (Marina's).
        env.backend.enqueue(FakeBackend::json(200, salesAnswer(fixtureSales())));
        // Queued answers go out in request order, so the first list request gets the full list and
        // the second gets only sale 4822.
        env.backend.enqueue(FakeBackend::json(200, salesAnswer({fixtureSales().at(1)})));
        env.backend.setDelay([](const FakeBackend::Request &request) {
            const bool everySalesman =
                request.queryValue(u"salesman_id"_s).value_or(u"absent"_s).isEmpty();
            // Only the list request without a salesman is delayed, by 1000 ms.
            return request.path == listPath && everySalesman ? 1000 : 0;
        });
        const Screen screen = openList(env);
        auto *combo = screen.show->findChild<QComboBox *>(u"salesmanFilter"_s);
        QTRY_COMPARE(combo->count(), 4);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);

        QTRY_COMPARE(idColumn(screen.table), QStringList{u"4822"_s});
        // Waits past the delayed answer, which must leave the filtered rows alone.
        QTest::qWait(1200);
        QCOMPARE(idColumn(screen.table), QStringList{u"4822"_s});
    }

    void aFailedLoadKeepsTheList()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveList(env.backend, fixtureSales());
        const Screen screen = openList(env);
        QTRY_COMPARE(screen.table->rowCount(), 3);
        // From here on, list requests fail with status 500.
        env.backend.on("GET", listPath, FakeBackend::json(500, R"({"messages":["falhou"]})"));
        auto *combo = screen.show->findChild<QComboBox *>(u"salesmanFilter"_s);
        QTRY_COMPARE(combo->count(), 4);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);

        QTRY_COMPARE(listRequests(env.backend).size(), 2);
        QTest::qWait(200);
        // The earlier rows stay, and no error dialog opens.
        QCOMPARE(idColumn(screen.table), (QStringList{u"4823"_s, u"4822"_s, u"4821"_s}));
        QVERIFY(!env.topDialog());
    }

    void showsTenSalesAPage()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        QJsonArray sales;
        // Ids 1 to 12 are shown reversed, starting with 12.
        for (int id = 1; id <= 12; ++id)
            sales.append(madeUpSale(id, u"Ana"_s, u"10.00"_s, 0));
        serveList(env.backend, sales);
        const Screen screen = openList(env);
        SalesListView *view = screen.show->listView();

        // Ten rows to a page: 12 down to 3 on the first, then 2 and 1 on the second.
        QTRY_COMPARE(screen.table->rowCount(), 10);
        QCOMPARE(idColumn(screen.table).first(), u"12"_s);
        QCOMPARE(idColumn(screen.table).last(), u"3"_s);
        // The label reads first–last of the total, with an en dash.
        QCOMPARE(view->findChild<QLabel *>(u"pageLabel"_s)->text(), u"1–10 de 12"_s);
        QVERIFY(!view->findChild<QToolButton *>(u"previousPage"_s)->isEnabled());
        // The next page is checked right after the click, with no wait.
        QTest::mouseClick(view->findChild<QToolButton *>(u"nextPage"_s), Qt::LeftButton);
        QCOMPARE(idColumn(screen.table), (QStringList{u"2"_s, u"1"_s}));
        QCOMPARE(view->findChild<QLabel *>(u"pageLabel"_s)->text(), u"11–12 de 12"_s);
        QVERIFY(!view->findChild<QToolButton *>(u"nextPage"_s)->isEnabled());
    }

    void theDetailsButtonShowsTheSaleFetchedAgain_data()
    {
        QTest::addColumn<int>("status");
        // shown says whether the details dialog must appear.
        QTest::addColumn<bool>("shown");
        QTest::newRow("found") << 200 << true;
        QTest::newRow("failed shows nothing") << 500 << false;
    }

    void theDetailsButtonShowsTheSaleFetchedAgain()
    {
        QFETCH(int, status);
        QFETCH(bool, shown);
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveList(env.backend, fixtureSales());
        env.backend.on("GET", u"/cms/v1/sales/4821"_s,
                       FakeBackend::json(status, status == 200
                                                     ? testing::fixtureBytes(u"sale.json"_s)
                                                     : R"({"messages":["falhou"]})"));
        const Screen screen = openList(env);
        QTRY_COMPARE(screen.table->rowCount(), 3);

        // Row 2 is sale 4821, whose own request is answered above.
        QTest::mouseClick(
            inCell<QToolButton>(screen.table, 2, SalesListView::actionsColumn, u"detailsButton"_s),
            Qt::LeftButton);
        if (shown) {
            QTRY_VERIFY(qobject_cast<SalesInfo *>(env.topDialog()));
            // The id is padded to six digits in the title.
            QCOMPARE(env.topDialogTitle(), u"VENDA 004821"_s);
            // The sale as fetched, not the row: only the single sale carries the access key.
            QVERIFY(qobject_cast<SalesInfo *>(env.topDialog())->sale().accessKey.has_value());
        } else {
            QTRY_VERIFY(asked(env.backend, u"/cms/v1/sales/4821"_s));
            QTest::qWait(200);
            // A failed fetch opens no dialog at all, error or otherwise.
            QVERIFY(!env.topDialog());
        }
    }

    void novaPushesTheNewSaleScreen()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveList(env.backend, fixtureSales());
        const Screen screen = openList(env);
        auto *nova = screen.show->findChild<QPushButton *>(u"newSaleButton"_s);
        QVERIFY(nova);
        QCOMPARE(nova->text(), u"Nova"_s);
        QCOMPARE(nova->size(), QSize(120, 40));

        // Nova pushes a HomePage in new-sale mode above the list, which stays as the first page.
        QTest::mouseClick(nova, Qt::LeftButton);
        QCOMPARE(env.navigator().pages().size(), 2);
        QCOMPARE(env.navigator().pages().constFirst(), screen.show);
        auto *home = env.page<HomePage>();
        QVERIFY(home);
        QCOMPARE(home->selectedIndex(), int(HomePage::newSale));
    }
};

QTEST_MAIN(SalesShowTest)
#include "tst_sales_show.moc"
