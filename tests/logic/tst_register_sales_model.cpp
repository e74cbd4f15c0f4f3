/*
 * Tests RegisterSalesModel, the table of a register's sales. The model is built from a list of
 * Sale records and shows them in reverse list order, newest on top. Each row has one text column
 * for date, time, status, customer, professional, discount and total, plus an empty actions cell;
 * a badge and a cancellable flag are exposed through roles. markCanceled changes one row and
 * announces only that row. setSales compares a new answer with the rows held: it inserts new sales
 * on top and redraws changed rows, and a reset is expected when the answer shares no sale with the
 * rows shown.
 */
#include "app/models/register_sales_model.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

// A no-break space, which every money text puts between R$ and the amount.
const QString nbsp = QString(QChar(0x00A0));

// Builds a sale with a fixed 12.5 discount, creation time and professional name, so only the
// status, customer and total vary between cases.
Sale sale(qint64 id, const QString &status, std::optional<QString> customer = std::nullopt,
          double total = 80)
{
    Sale made;
    made.id = id;
    made.status = status;
    made.customer = std::move(customer);
    made.total = total;
    made.discount = 12.5;
    made.createdAt = QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9));
    made.salesman = QJsonObject{{u"name"_s, u"Joana Prado"_s}};
    return made;
}

// Reads the display text of every column of one row, in column order.
QStringList rowTexts(const RegisterSalesModel &model, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

// Lists the shown sales' ids from top to bottom, with 0 for a sale without an id.
QList<qint64> shownIds(const RegisterSalesModel &model)
{
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.sale(row).id.value_or(0));
    return ids;
}

// The rows that each dataChanged announced, as "first-last".
QStringList announced(const QSignalSpy &changes)
{
    QStringList rows;
    for (const QList<QVariant> &change : changes) {
        rows.append(u"%1-%2"_s.arg(change.at(0).toModelIndex().row())
                        .arg(change.at(1).toModelIndex().row()));
    }
    return rows;
}

} // namespace

class RegisterSalesModelTest : public QObject
{
    Q_OBJECT

private slots:
    void showsEachSaleAsItsRow_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<std::optional<QString>>("customer");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("badge");
        QTest::addColumn<bool>("cancellable");
        // The texts expected for one row: day and month, hours and minutes without seconds, the
        // status word, the customer, the professional, the 12.5 discount as 12,50, the total and
        // an empty last cell.
        const auto texts = [](const QString &status, const QString &customer,
                              const QString &total) {
            return QStringList{u"05/03"_s,
                               u"14:05"_s,
                               status,
                               customer,
                               u"Joana Prado"_s,
                               u"R$"_s + nbsp + u"12,50"_s,
                               u"R$"_s + nbsp + total,
                               QString()};
        };
        // 1234.5 is shown as 1.234,50, with dots grouping thousands and a decimal comma. A done
        // sale reads REALIZADA and can still be cancelled.
        QTest::newRow("done") << u"DONE"_s << std::optional<QString>(u"Ana & Cia – “Tina”"_s)
                              << 1234.5
                              << texts(u"REALIZADA"_s, u"Ana & Cia – “Tina”"_s, u"1.234,50"_s)
                              << int(RegisterSalesModel::Badge::done) << true;
        // A cancelled sale without a customer shows the counter-sale text and can no longer be
        // cancelled.
        QTest::newRow("cancelled, a counter sale")
            << u"CANCELED"_s << std::optional<QString>() << 30.0
            << texts(u"CANCELADA"_s, u"VENDA BALCÃO"_s, u"30,00"_s)
            << int(RegisterSalesModel::Badge::canceled) << false;
        // Any other status leaves the status cell empty, shows no badge and still allows
        // cancelling.
        QTest::newRow("any other status")
            << u"OPEN"_s << std::optional<QString>(u"Mariana Azevedo"_s) << 45.9
            << texts(QString(), u"Mariana Azevedo"_s, u"45,90"_s)
            << int(RegisterSalesModel::Badge::none) << true;
    }

    void showsEachSaleAsItsRow()
    {
        QFETCH(QString, status);
        QFETCH(std::optional<QString>, customer);
        QFETCH(double, total);
        QFETCH(QStringList, texts);
        QFETCH(int, badge);
        QFETCH(bool, cancellable);
        const RegisterSalesModel model({sale(1, status, customer, total)});
        QCOMPARE(rowTexts(model, 0), texts);
        // The badge and cancellable roles are read from the status column.
        const QModelIndex status0 = model.index(0, RegisterSalesModel::statusColumn);
        QCOMPARE(
            int(status0.data(RegisterSalesModel::badgeRole).value<RegisterSalesModel::Badge>()),
            badge);
        QCOMPARE(status0.data(RegisterSalesModel::cancellableRole).toBool(), cancellable);
    }

    void listsTheLastSaleOnTop()
    {
        const RegisterSalesModel model(
            {sale(1, u"DONE"_s), sale(2, u"DONE"_s), sale(3, u"DONE"_s)});
        QCOMPARE(shownIds(model), (QList<qint64>{3, 2, 1}));
        QCOMPARE(model.headerData(RegisterSalesModel::actionsColumn, Qt::Horizontal).toString(),
                 u"Ações"_s);
    }

    void aCancellationRedrawsItsRowAlone()
    {
        RegisterSalesModel model({sale(1, u"DONE"_s), sale(2, u"DONE"_s), sale(3, u"DONE"_s)});
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        // markCanceled takes a row, not an id: row 1 holds sale 2, and the returned copy carries
        // the CANCELED status.
        const Sale canceled = model.markCanceled(1);
        QCOMPARE(canceled.id, std::optional<qint64>(2));
        QCOMPARE(canceled.status, std::optional<QString>(u"CANCELED"_s));
        // Only row 1 is announced, as the range 1-1, so the other rows are not redrawn.
        QCOMPARE(announced(changes), QStringList{u"1-1"_s});
        QCOMPARE(model.index(1, RegisterSalesModel::statusColumn).data().toString(),
                 u"CANCELADA"_s);
        QVERIFY(!model.index(1, 0).data(RegisterSalesModel::cancellableRole).toBool());
        QCOMPARE(model.index(0, RegisterSalesModel::statusColumn).data().toString(),
                 u"REALIZADA"_s);
    }

    void aNewAnswerTellsOnlyWhatChanged_data()
    {
        QTest::addColumn<QList<Sale>>("next");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<bool>("reset");
        const QList<Sale> day{sale(1, u"DONE"_s), sale(2, u"DONE"_s), sale(3, u"DONE"_s)};
        // An answer equal to the rows shown sends no signal at all.
        QTest::newRow("the same") << day << QList<qint64>{3, 2, 1} << QStringList() << QStringList()
                                  << false;
        QList<Sale> grown = day;
        grown << sale(4, u"DONE"_s) << sale(5, u"DONE"_s);
        // Sales 4 and 5 show on top as the inserted rows 0 to 1. The old rows only move down and
        // are not announced as changed.
        QTest::newRow("two new sales, on top") << grown << QList<qint64>{5, 4, 3, 2, 1}
                                               << QStringList() << QStringList{u"0-1"_s} << false;
        QList<Sale> canceled = day;
        canceled[0].status = u"CANCELED"_s;
        canceled << sale(4, u"DONE"_s);
        // The change is announced at row 2, which is where sale 1 stood before sale 4 was inserted
        // at row 0; sale 1 ends at row 3.
        QTest::newRow("the first cancelled and one new")
            << canceled << QList<qint64>{4, 3, 2, 1} << QStringList{u"2-2"_s}
            << QStringList{u"0-0"_s} << false;
        // An answer that shares no sale with the rows shown is taken with one reset rather than
        // row signals.
        QTest::newRow("another register's") << QList<Sale>{sale(8, u"DONE"_s)} << QList<qint64>{8}
                                            << QStringList() << QStringList() << true;
    }

    void aNewAnswerTellsOnlyWhatChanged()
    {
        QFETCH(QList<Sale>, next);
        QFETCH(QList<qint64>, shown);
        QFETCH(QStringList, changed);
        QFETCH(QStringList, inserted);
        QFETCH(bool, reset);
        RegisterSalesModel model({sale(1, u"DONE"_s), sale(2, u"DONE"_s), sale(3, u"DONE"_s)});
        // The texts are read before the answer, as a view shows them.
        for (int row = 0; row < model.rowCount(); ++row)
            rowTexts(model, row);
        // The spies start after the first reads, so only the signals sent by setSales are counted.
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setSales(next);
        QCOMPARE(shownIds(model), shown);
        QCOMPARE(announced(changes), changed);
        QStringList insertedRows;
        // rowsInserted carries the parent first, then the first and last inserted rows.
        for (const QList<QVariant> &insertion : insertions)
            insertedRows.append(
                u"%1-%2"_s.arg(insertion.at(1).toInt()).arg(insertion.at(2).toInt()));
        QCOMPARE(insertedRows, inserted);
        // Compared as a flag: when a reset is expected, there must be exactly one.
        QCOMPARE(resets.size() == 1, reset);
        for (int row = 0; row < model.rowCount(); ++row) {
            // Rows run in reverse order of the answer, so row r shows the sale at next.size() - 1
            // - r. Its status text must come from the new answer.
            const Sale &listed = next.at(next.size() - 1 - row);
            QCOMPARE(model.index(row, RegisterSalesModel::statusColumn).data().toString(),
                     listed.status == u"CANCELED"_s ? u"CANCELADA"_s : u"REALIZADA"_s);
        }
    }
};

QTEST_GUILESS_MAIN(RegisterSalesModelTest)
#include "tst_register_sales_model.moc"
