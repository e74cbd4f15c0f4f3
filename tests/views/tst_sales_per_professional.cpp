/*
 * Drives the sales-per-professional report page against a fake backend and checks both what it
 * asks for and what it shows. Each test builds its own UiTestEnvironment, registers canned answers
 * for the report path and the payment methods path, and opens the page with openReport. It then
 * waits with QTRY_* for the asynchronous requests and table updates. The helpers in the anonymous
 * namespace read back query values, cell labels and dialog items, and return marker strings such
 * as "(no text)" instead of crashing, so a mismatch shows in the failure message. Backend delays
 * and queued answers put the answers in a set order in time, to test stale, failed and late loads.
 */
#include "app/views/report/details_modal.h"
#include "app/views/report/sale_professional_list_view.h"
#include "app/views/report/sales.h"
#include "app/widgets/filter_date_page.h"
#include "support/date_picker.h"
#include "support/fixtures.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// The report path has no /cms/v1 prefix, unlike the payment methods path below, and requests are
// matched on it exactly.
const QString reportPath = u"/reports/sales_per_professional"_s;
const QString methodsPath = u"/cms/v1/payment_methods/list"_s;
// Formatted amounts put a no-break space between the currency sign and the figure, so the expected
// strings must use it too.
const QString noBreakSpace = QString(QChar(0x00A0));
// Body sent with the error statuses in the tests below.
const QByteArray failure = R"({"messages":["falhou"]})";
// Matches the warning logged when a report load fails. QTest::ignoreMessage with it also fails the
// test if that warning never appears.
const QRegularExpression loadFailure(u"^The sales per professional could not be loaded: "_s);

// Amounts are passed already in Brazilian format, e.g. money("1.850,50") gives "R$", a no-break
// space, then "1.850,50".
QString money(const QString &amount)
{
    return u"R$"_s + noBreakSpace + amount;
}

QByteArray fixtureReport()
{
    return testing::fixtureBytes(u"sales_per_professional.json"_s);
}

// A report with a single professional, so it can be told apart from the fixture's two. The race
// test uses it as the newer answer.
QByteArray oneRowReport()
{
    const QJsonObject ana{{u"professional_name"_s, u"Ana Lima"_s},
                          {u"sales_count"_s, 1},
                          {u"services_total"_s, 100.0},
                          {u"products_total"_s, 0.0},
                          {u"products_services_total"_s, 100.0}};
    return QJsonDocument(QJsonObject{{u"professionals"_s, QJsonArray{ana}}})
        .toJson(QJsonDocument::Compact);
}

// Two methods, listed in the order the dialog is expected to show them next to its amounts.
const QByteArray methodsAnswer =
    R"({"content":[{"id":1,"name":"Dinheiro"},{"id":2,"name":"Cartão"}]})";

QList<FakeBackend::Request> reportRequests(const FakeBackend &backend)
{
    return backend.requestsTo("GET", reportPath);
}

// An absent key yields "absent", so a missing parameter can be told apart from one sent with an
// empty value.
QString query(const FakeBackend::Request &request, const QString &key)
{
    return request.queryValue(key).value_or(u"absent"_s);
}

// Signs the store in before the page is created, then makes a new Sales page the navigator's only
// page. It returns that page as the environment finds it.
Sales *openReport(testing::UiTestEnvironment &env)
{
    testing::signInStore();
    env.navigator().replaceAll(new Sales);
    return env.page<Sales>();
}

// Report cells hold QLabel widgets rather than items. A cell without a label reads "(no text)".
QString cellText(const QTableWidget *table, int row, int column)
{
    const auto *label = qobject_cast<const QLabel *>(table->cellWidget(row, column));
    return label ? label->text() : u"(no text)"_s;
}

QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    // Stops before the details column, whose cell holds a button or a blank label rather than a
    // figure.
    for (int column = 0; column < SaleProfessionalListView::detailsColumn; ++column)
        texts.append(cellText(table, row, column));
    return texts;
}

QStringList professionals(const QTableWidget *table)
{
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names.append(cellText(table, row, SaleProfessionalListView::professionalColumn));
    return names;
}

QString buttonText(const Sales *page, const QString &name)
{
    const auto *button = page->filter()->findChild<QPushButton *>(name);
    return button ? button->text() : u"(no button)"_s;
}

void tap(Sales *page, const QString &name)
{
    QTest::mouseClick(page->filter()->findChild<QPushButton *>(name), Qt::LeftButton);
}

// Unlike the report table, the dialog's table holds QTableWidgetItems. A missing item reads "(no
// item)".
QStringList dialogColumn(const DetailsModal *dialog, int column)
{
    QStringList texts;
    for (int row = 0; row < dialog->table()->rowCount(); ++row) {
        const QTableWidgetItem *item = dialog->table()->item(row, column);
        texts.append(item ? item->text() : u"(no item)"_s);
    }
    return texts;
}

// Returns null when the row has no details button, as on the total line, so the caller's QVERIFY
// fails instead of clicking on nothing.
DetailsModal *openDetails(testing::UiTestEnvironment &env, Sales *page, int row)
{
    const QWidget *cell =
        page->listView()->cellWidget(row, SaleProfessionalListView::detailsColumn);
    auto *button = cell ? cell->findChild<QToolButton *>(u"paymentDetailsButton"_s) : nullptr;
    if (!button)
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    // The dialog opened by the click is expected to be the environment's top dialog.
    return qobject_cast<DetailsModal *>(env.topDialog());
}

} // namespace

class SalesPerProfessionalTest : public QObject
{
    Q_OBJECT

private slots:
    // Opening the page asks once for a single instant, the present moment, as both start and end,
    // and shows today on both range buttons.
    void asksForThePresentMomentOnOpening()
    {
        testing::UiTestEnvironment env;
        env.backend.on("GET", reportPath, FakeBackend::json(200, fixtureReport()));
        // The request is made between these two readings. The one-millisecond margins absorb the
        // millisecond rounding of the sent timestamp.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        Sales *page = openReport(env);
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
        QVERIFY(page);
        QCOMPARE(page->objectName(), u"salesReport"_s);

        // The request is asynchronous, so the test waits for it instead of checking at once.
        QTRY_COMPARE(reportRequests(env.backend).size(), 1);
        const FakeBackend::Request request = reportRequests(env.backend).constFirst();
        // start_date must be the first parameter in the raw query, followed by end_date.
        QVERIFY2(request.rawQuery.startsWith("start_date="), request.rawQuery.constData());
        QVERIFY(request.rawQuery.contains("&end_date="));
        QCOMPARE(query(request, u"end_date"_s), query(request, u"start_date"_s));
        const QDateTime sent =
            QDateTime::fromString(query(request, u"start_date"_s), u"yyyy-MM-dd HH:mm:ss.zzz"_s);
        QVERIFY2(sent >= before && sent <= after, qPrintable(query(request, u"start_date"_s)));
        QCOMPARE(page->startDate(), sent);
        QCOMPARE(page->endDate(), sent);

        const auto *title = page->findChild<QLabel *>(u"salesReportTitle"_s);
        QVERIFY(title);
        QCOMPARE(title->text(), u"VENDAS POR PROFISSIONAL"_s);
        QVERIFY(page->findChild<QWidget *>(u"dateRangeFilter"_s));
        QCOMPARE(page->filter()->findChild<QLabel *>(u"dateRangeFilterLabel"_s)->text(),
                 u"Data de Venda"_s);
        const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
        QCOMPARE(buttonText(page, u"rangeStart"_s), today);
        QCOMPARE(buttonText(page, u"rangeEnd"_s), today);
        // No dialog, error or otherwise, is open after the first load.
        QVERIFY(!env.topDialog());
    }

    void theCaptionIsFixedWhateverTheLabel()
    {
        // The label argument "Período" is passed, yet the caption stays "Data de Venda". The
        // callback does nothing, since only the widget's texts and selection are checked.
        FilterDate filter(u"Período"_s, QDate(2024, 3, 1), QDate(2024, 3, 31), [](QDate, QDate) {});
        QCOMPARE(filter.findChild<QLabel *>(u"dateRangeFilterLabel"_s)->text(), u"Data de Venda"_s);
        QCOMPARE(filter.findChild<QPushButton *>(u"rangeStart"_s)->text(), u"01/03/2024"_s);
        QCOMPARE(filter.findChild<QPushButton *>(u"rangeEnd"_s)->text(), u"31/03/2024"_s);
        QCOMPARE(filter.selectedStartDate(), QDate(2024, 3, 1));
        QCOMPARE(filter.selectedEndDate(), QDate(2024, 3, 31));
    }

    void aChosenRangeAsksForThoseDaysAtMidnight_data()
    {
        // start: the day picked after tapping the start (none: the end is tapped alone);
        // end: the day picked in the end picker (none: it is dismissed).
        QTest::addColumn<QDate>("start");
        // shownStart and shownEnd are what the buttons and the filter hold afterwards. asks tells
        // whether a second report request must follow.
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("shownStart");
        QTest::addColumn<QDate>("shownEnd");
        QTest::addColumn<bool>("asks");

        const QDate today = QDate::currentDate();
        QTest::newRow("a start, then an end") << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                                              << QDate(2024, 3, 1) << QDate(2024, 3, 31) << true;
        // Dismissing the end picker keeps the new start on screen but sends nothing.
        QTest::newRow("a start, then the end picker dismissed")
            << QDate(2024, 3, 1) << QDate() << QDate(2024, 3, 1) << today << false;
        // Tapping the end alone leaves the start at today, the date it had on opening.
        QTest::newRow("an end alone keeps the start")
            << QDate() << QDate(2030, 6, 15) << today << QDate(2030, 6, 15) << true;
        // There is no swap or check: a start of 10 May and an end of 1 May go out as they are.
        QTest::newRow("a start after the end is sent as chosen")
            << QDate(2024, 5, 10) << QDate(2024, 5, 1) << QDate(2024, 5, 10) << QDate(2024, 5, 1)
            << true;
    }

    void aChosenRangeAsksForThoseDaysAtMidnight()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QDate, shownStart);
        QFETCH(QDate, shownEnd);
        QFETCH(bool, asks);
        testing::UiTestEnvironment env;
        env.backend.on("GET", reportPath, FakeBackend::json(200, fixtureReport()));
        Sales *page = openReport(env);
        QVERIFY(page);
        QTRY_COMPARE(reportRequests(env.backend).size(), 1);
        // The opening instant, compared against later to show that a dismissed picker leaves the
        // page's dates untouched.
        const QDateTime opened = page->startDate();
        const QDate today = opened.date();

        if (start.isValid()) {
            tap(page, u"rangeStart"_s);
            // The pickers open on today, the date both buttons show after opening.
            QVERIFY(testing::answerDatePicker(env, today, start));
            // The end picker follows at once, opened at the end still shown.
            QCOMPARE(buttonText(page, u"rangeStart"_s), start.toString(u"dd/MM/yyyy"_s));
        } else {
            tap(page, u"rangeEnd"_s);
        }
        // An invalid end makes the helper dismiss the picker instead of picking a day.
        QVERIFY(testing::answerDatePicker(env, today, end));
        QTRY_VERIFY(!env.topDialog());

        QCOMPARE(buttonText(page, u"rangeStart"_s), shownStart.toString(u"dd/MM/yyyy"_s));
        QCOMPARE(buttonText(page, u"rangeEnd"_s), shownEnd.toString(u"dd/MM/yyyy"_s));
        QCOMPARE(page->filter()->selectedStartDate(), shownStart);
        QCOMPARE(page->filter()->selectedEndDate(), shownEnd);
        if (!asks) {
            // A fixed wait is used, since the absence of a request cannot be awaited.
            QTest::qWait(200);
            QCOMPARE(reportRequests(env.backend).size(), 1);
            QCOMPARE(page->startDate(), opened);
            QCOMPARE(page->endDate(), opened);
            return;
        }
        QTRY_COMPARE(reportRequests(env.backend).size(), 2);
        const FakeBackend::Request request = reportRequests(env.backend).constLast();
        QVERIFY(request.rawQuery.startsWith("start_date="));
        // Chosen days go out at midnight, e.g. 1 March 2024 as "2024-03-01 00:00:00.000", unlike
        // the exact instant sent on opening.
        QCOMPARE(query(request, u"start_date"_s),
                 shownStart.toString(u"yyyy-MM-dd"_s) + u" 00:00:00.000"_s);
        QCOMPARE(query(request, u"end_date"_s),
                 shownEnd.toString(u"yyyy-MM-dd"_s) + u" 00:00:00.000"_s);
        QCOMPARE(page->startDate(), QDateTime(shownStart, QTime(0, 0)));
        QCOMPARE(page->endDate(), QDateTime(shownEnd, QTime(0, 0)));
    }

    void showsOneLinePerProfessionalAndTheTotal()
    {
        testing::UiTestEnvironment env;
        env.backend.on("GET", reportPath, FakeBackend::json(200, fixtureReport()));
        Sales *page = openReport(env);
        QVERIFY(page);
        QTableWidget *table = page->listView();
        QCOMPARE(table->objectName(), u"salesReportTable"_s);
        QStringList headers;
        for (int column = 0; column < table->columnCount(); ++column)
            headers.append(table->horizontalHeaderItem(column)->text());
        // The last header is a single space over the details column.
        QCOMPARE(headers, (QStringList{u"Profissional"_s, u"Vendas"_s, u"Total de Produtos"_s,
                                       u"Total de Serviços"_s, u"Ticket Médio"_s,
                                       u"Total de Vendas"_s, u" "_s}));
        // Before the answer, and for an empty report, the total line stands alone.
        QCOMPARE(rowTexts(table, 0),
                 (QStringList{u"TOTAL"_s, u"0"_s, money(u"0,00"_s), money(u"0,00"_s),
                              money(u"0,00"_s), money(u"0,00"_s)}));

        // Two professionals plus the total line.
        QTRY_COMPARE(table->rowCount(), 3);
        // filteredItems counts only the professionals, not the total line.
        QCOMPARE(page->filteredItems().size(), 2);
        // Ticket Médio is the sales total divided by the sales count. Here that is 2270.50 / 14 ≈
        // 162.18, and 306.90 / 6 = 51.15 on the next line.
        QCOMPARE(rowTexts(table, 0),
                 (QStringList{u"Juliana Prado"_s, u"14"_s, money(u"420,00"_s), money(u"1.850,50"_s),
                              money(u"162,18"_s), money(u"2.270,50"_s)}));
        QCOMPARE(rowTexts(table, 1),
                 (QStringList{u"Rafael Nogueira"_s, u"6"_s, money(u"36,90"_s), money(u"270,00"_s),
                              money(u"51,15"_s), money(u"306,90"_s)}));
        // Each total adds the two lines, e.g. 420.00 + 36.90 = 456.90 and 2270.50 + 306.90 =
        // 2577.40. Its ticket is 2577.40 / 20 ≈ 128.87, not the mean of the two tickets.
        QCOMPARE(rowTexts(table, 2),
                 (QStringList{u"TOTAL"_s, u"20"_s, money(u"456,90"_s), money(u"2.120,50"_s),
                              money(u"128,87"_s), money(u"2.577,40"_s)}));
        for (int row = 0; row < 2; ++row) {
            QVERIFY(table->cellWidget(row, SaleProfessionalListView::detailsColumn)
                        ->findChild<QToolButton *>(u"paymentDetailsButton"_s));
        }
        // The total line's details cell is a blank label with no button.
        const QWidget *lastCell = table->cellWidget(2, SaleProfessionalListView::detailsColumn);
        QVERIFY(!lastCell->findChild<QToolButton *>());
        QCOMPARE(qobject_cast<const QLabel *>(lastCell)->text(), QString());
        // The total line is styled through style sheets, so the checks look for fragments of them.
        const auto *caption = qobject_cast<const QLabel *>(
            table->cellWidget(2, SaleProfessionalListView::professionalColumn));
        QVERIFY(caption->styleSheet().contains(u"font-size: 20px"_s));
        QVERIFY(caption->styleSheet().contains(u"font-weight: bold"_s));
        const auto *figure = qobject_cast<const QLabel *>(
            table->cellWidget(2, SaleProfessionalListView::salesTotalColumn));
        QVERIFY(figure->styleSheet().contains(u"font-size: 17px"_s));
        QVERIFY(figure->styleSheet().contains(u"background"_s));
    }

    void theDialogListsThePaymentsByMethod_data()
    {
        QTest::addColumn<int>("methodsStatus");
        QTest::addColumn<QStringList>("names");
        // names are the method texts expected once the delayed methods answer is in. A failing
        // answer leaves them empty.
        QTest::newRow("the names arrive after the amounts")
            << 200 << QStringList{u"Dinheiro"_s, u"Cartão"_s};
        QTest::newRow("the methods cannot be loaded: amounts without names")
            << 500 << QStringList{QString(), QString()};
    }

    void theDialogListsThePaymentsByMethod()
    {
        QFETCH(int, methodsStatus);
        QFETCH(QStringList, names);
        testing::UiTestEnvironment env;
        env.backend.on("GET", reportPath, FakeBackend::json(200, fixtureReport()));
        env.backend.on(
            "GET", methodsPath,
            FakeBackend::json(methodsStatus, methodsStatus == 200 ? methodsAnswer : failure));
        // Only the methods request is held back, by 400 ms, so the dialog opens with its amounts
        // first and the names arrive later.
        env.backend.setDelay([](const FakeBackend::Request &request) {
            return request.path == methodsPath ? 400 : 0;
        });
        Sales *page = openReport(env);
        QVERIFY(page);
        QTRY_COMPARE(page->listView()->rowCount(), 3);
        // Registered before the dialog opens, because the warning comes from the methods request
        // the dialog starts. ignoreMessage also fails the test if the warning never arrives.
        if (methodsStatus != 200) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^The payment methods could not be loaded"_s));
        }

        DetailsModal *dialog = openDetails(env, page, 0);
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), u"paymentDetails"_s);
        // The title breaks the line after "Pagamentos " and ends with the professional's name.
        QCOMPARE(env.topDialogTitle(), u"Métodos de Pagamentos \nJuliana Prado"_s);
        QVERIFY(dialog->titleLabel()->alignment().testFlag(Qt::AlignHCenter));
        QCOMPARE(dialog->table()->horizontalHeaderItem(0)->text(), u"Método de Pagamento"_s);
        QCOMPARE(dialog->table()->horizontalHeaderItem(1)->text(), u"Valor"_s);
        // These add up to the first professional's sales total: 850.50 + 1420.00 = 2270.50.
        const QStringList amounts{money(u"850,50"_s), money(u"1.420,00"_s)};
        QCOMPARE(dialogColumn(dialog, DetailsModal::amountColumn), amounts);
        // Before the methods answer arrives, every amount row has an empty method cell.
        QCOMPARE(dialogColumn(dialog, DetailsModal::methodColumn),
                 (QStringList{QString(), QString()}));

        QTRY_COMPARE(env.backend.requestsTo("GET", methodsPath).size(), 1);
        // Longer than the 400 ms delay, so the methods answer has landed.
        QTest::qWait(600);
        QCOMPARE(dialogColumn(dialog, DetailsModal::methodColumn), names);
        QCOMPARE(dialogColumn(dialog, DetailsModal::amountColumn), amounts);

        QCOMPARE(testing::actionTexts(dialog), QStringList{u"Fechar"_s});
        QTest::mouseClick(testing::action(dialog, u"Fechar"_s), Qt::LeftButton);
        QTRY_VERIFY(!env.topDialog());

        // A professional without payments: an empty table, the methods asked for again.
        DetailsModal *second = openDetails(env, page, 1);
        QVERIFY(second);
        QCOMPARE(env.topDialogTitle(), u"Métodos de Pagamentos \nRafael Nogueira"_s);
        QCOMPARE(second->table()->rowCount(), 0);
        // The methods are requested again for each dialog rather than reused from the first.
        QTRY_COMPARE(env.backend.requestsTo("GET", methodsPath).size(), 2);
        // The second failing answer logs its warning once more.
        if (methodsStatus != 200) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^The payment methods could not be loaded"_s));
        }
        // Keeps the environment alive until the delayed answer arrives, so its warning falls
        // within this test.
        QTest::qWait(600);
    }

    void onlyTheNewestLoadDecidesTheRows_data()
    {
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("firstDelay");
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<int>("secondDelay");
        QTest::addColumn<QStringList>("shown");

        const QStringList fixtureRows{u"Juliana Prado"_s, u"Rafael Nogueira"_s, u"TOTAL"_s};
        // Statuses and delays of the opening load and of the load started by the new end date.
        // shown is the professional column afterwards.
        QTest::newRow("the older answers last: the newer rows stay")
            << 200 << 1000 << 200 << 0 << QStringList{u"Ana Lima"_s, u"TOTAL"_s};
        QTest::newRow("the newer answers last")
            << 200 << 0 << 200 << 300 << QStringList{u"Ana Lima"_s, u"TOTAL"_s};
        // The older answer, arriving after the newer one failed, is still dropped. Only the lone
        // total line from before any answer remains.
        QTest::newRow("the newest fails, the older answers later: the table stays")
            << 200 << 1000 << 500 << 0 << QStringList{u"TOTAL"_s};
        // With both answers immediate, the fixture rows are on screen when the second load fails,
        // and they stay.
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
        // Queued answers are handed out in request order, not matched by path.
        env.backend.enqueue(FakeBackend::json(firstStatus, fixtureReport()));
        env.backend.enqueue(
            FakeBackend::json(secondStatus, secondStatus == 200 ? oneRowReport() : failure));
        // The counter is shared so that every copy of the lambda counts the same requests. The
        // first request gets firstDelay and every later one gets secondDelay.
        auto arrived = std::make_shared<int>(0);
        env.backend.setDelay([arrived, firstDelay, secondDelay](const FakeBackend::Request &) {
            return ++*arrived == 1 ? firstDelay : secondDelay;
        });
        Sales *page = openReport(env);
        QVERIFY(page);
        QTRY_COMPARE(reportRequests(env.backend).size(), 1);
        // With an immediate first answer, the test waits for its rows so that the second load
        // replaces loaded data.
        if (firstDelay == 0)
            QTRY_COMPARE(page->listView()->rowCount(), 3);
        // ignoreMessage also fails the test unless the load warning appears.
        if (secondStatus != 200)
            QTest::ignoreMessage(QtWarningMsg, loadFailure);

        tap(page, u"rangeEnd"_s);
        // The end picker opens on the current end date. Picking 31 March 2024 starts the second
        // load.
        QVERIFY(
            testing::answerDatePicker(env, page->filter()->selectedEndDate(), QDate(2024, 3, 31)));
        QTRY_COMPARE(reportRequests(env.backend).size(), 2);
        // Waits past the slower answer, so a stale answer would have had its chance to overwrite
        // the rows.
        QTest::qWait(std::max(firstDelay, secondDelay) + 300);
        // On a loaded machine the answers may come later still.
        QTRY_COMPARE_WITH_TIMEOUT(professionals(page->listView()), shown, 10'000);
        // One less than shown, for the total line.
        QCOMPARE(page->filteredItems().size(), shown.size() - 1);
        QVERIFY(!env.topDialog());
    }

    // Closing the page while its request is pending must leave the destroyed page untouched when
    // the answer arrives.
    void aPageClosedBeforeTheAnswerIsLeftAlone()
    {
        testing::UiTestEnvironment env;
        env.backend.on("GET", reportPath, FakeBackend::json(200, fixtureReport()));
        env.backend.setDelay([](const FakeBackend::Request &) { return 300; });
        // QPointer turns null once the page is deleted, which the next lines wait for.
        QPointer<Sales> page = openReport(env);
        QVERIFY(page);
        QTRY_COMPARE(reportRequests(env.backend).size(), 1);
        // Replacing the whole stack with a plain widget removes the report page and deletes it.
        env.navigator().replaceAll(new QWidget);
        QTRY_VERIFY(page.isNull());
        // Waits past the 300 ms delay, so the late answer is handled while the page is gone.
        QTest::qWait(500);
    }
};

QTEST_MAIN(SalesPerProfessionalTest)
#include "tst_sales_per_professional.moc"
