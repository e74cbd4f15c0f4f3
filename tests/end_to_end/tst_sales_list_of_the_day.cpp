#include "app/views/sales/sales_list_view.h"
#include "app/views/sales/sales_show.h"
#include "counter.h"
#include "support/demo_sales.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <ctime>

using namespace pdv;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 savassiId = 2;
constexpr qint64 julianaId = 5; // serves at Savassi only
constexpr qint64 beatrizId = 3; // serves at both units

QStringList column(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts.append(cellText(table, row, column));
    return texts;
}

// The width the "#" column needs for its widest id, in the cells' font, with their margins.
int neededForIds(const QTableWidget *table)
{
    int needed = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto *label =
            qobject_cast<const QLabel *>(table->cellWidget(row, SalesListView::idColumn));
        const QMargins margins = label->contentsMargins();
        needed = qMax(needed, label->fontMetrics().horizontalAdvance(label->text()) +
                                  margins.left() + margins.right());
    }
    return needed;
}

QToolButton *cancelButton(const QTableWidget *table, int row)
{
    QWidget *cell = table->cellWidget(row, SalesListView::actionsColumn);
    return cell ? cell->findChild<QToolButton *>(u"cancelButton"_s) : nullptr;
}

} // namespace

// The day's sales at the counter, from the real window against the demo backend: newest on top
// whatever order the backend booked them in, and each id whole once the list comes back after a
// cancellation.
class SalesListOfTheDayTest : public QObject
{
    Q_OBJECT

private slots:
    // Brasília, as at the shop: a sale of the evening is already the next day in UTC.
    void initTestCase()
    {
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }

    void theNewestSaleIsOnTopAndStaysThereAfterACancellation()
    {
        Counter counter;
        signIn(counter, savassi);
        openRegister(counter);
        QTRY_VERIFY_WITH_TIMEOUT(salesPage(counter)->openRegisterFlow()->openRegisterId(),
                                 stepTimeoutMs);
        const qint64 registerId = *salesPage(counter)->openRegisterFlow()->openRegisterId();
        const QDate today = QDate::currentDate();
        const auto saleAt = [&](const QDate &day, int hour, int minute, int second,
                                qint64 salesman) {
            return QString::number(recordHaircutAt(counter.backend.state(), savassiId, registerId,
                                                   salesman,
                                                   QDateTime(day, QTime(hour, minute, second))));
        };
        // Booked out of the order they were made in.
        const QString afternoon = saleAt(today, 13, 30, 0, julianaId);
        const QString sameMinuteLater = saleAt(today, 9, 14, 50, beatrizId);
        const QString afterMidnight = saleAt(today, 0, 5, 0, julianaId);
        const QString evening = saleAt(today, 21, 30, 0, beatrizId);
        const QString sameMinuteEarlier = saleAt(today, 9, 14, 10, julianaId);
        saleAt(today.addDays(-1), 23, 58, 0, beatrizId);
        const QStringList newestFirst{evening, afternoon, sameMinuteLater, sameMinuteEarlier,
                                      afterMidnight};
        const QString day = today.toString(u"dd/MM/yyyy "_s);
        const QStringList times{day + u"21:30"_s, day + u"13:30"_s, day + u"09:14"_s,
                                day + u"09:14"_s, day + u"00:05"_s};

        auto *home = qobject_cast<HomePage *>(counter.navigator().current());
        home->openDrawer();
        QTest::mouseClick(home->drawerItem(u"Vendas"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SalesShow *>(counter.body()), stepTimeoutMs);
        QTableWidget *table = qobject_cast<SalesShow *>(counter.body())->listView()->table();
        QTRY_COMPARE_WITH_TIMEOUT(column(table, SalesListView::idColumn), newestFirst,
                                  stepTimeoutMs);
        QCOMPARE(column(table, SalesListView::dateColumn), times);

        QVERIFY(cancelButton(table, 0));
        QTest::mouseClick(cancelButton(table, 0), Qt::LeftButton);
        ui::AlertDialog *dialog = counter.top<ui::AlertDialog>();
        QVERIFY(dialog && dialog->objectName() == u"cancelSaleDialog"_s);
        dialog->findChild<QPlainTextEdit *>(u"cancelReason"_s)
            ->insertPlainText(u"Cliente desistiu da compra"_s);
        QTest::mouseClick(buttonNamed(dialog, u"cancelDialogConfirm"_s), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            counter.backend.state().find(u"sales"_s, evening.toLongLong())->value(u"status"_s),
            QJsonValue(u"CANCELED"_s), stepTimeoutMs);

        // The list as fetched again four seconds later: the cancelled sale keeps its place.
        QTRY_VERIFY_WITH_TIMEOUT(!cancelButton(table, 0),
                                 SalesShow::refreshDelayMilliseconds + 10'000);
        QCOMPARE(column(table, SalesListView::idColumn), newestFirst);
        QVERIFY(cancelButton(table, 1));
        QTest::qWait(100);
        QVERIFY2(table->columnWidth(SalesListView::idColumn) >= neededForIds(table),
                 qPrintable(u"%1 < %2"_s.arg(table->columnWidth(SalesListView::idColumn))
                                .arg(neededForIds(table))));
    }
};

QTEST_MAIN(SalesListOfTheDayTest)
#include "tst_sales_list_of_the_day.moc"
