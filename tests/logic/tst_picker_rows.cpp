/*
 * Tests the picker row models that list products and services for a sale. ProductPickerRows and
 * ServicePickerRows are filled with setProducts or setServices. Each row is read through
 * PickerRows roles on its index and changed with increase, decrease and setQuantity. The tests
 * expect products without an id to be dropped, a product's quantity to stay between zero and its
 * stock, and a service's quantity to start at one with no upper bound. They also expect a chosen
 * quantity to follow its id into a later answer in another order.
 */
#include "app/logic/picker_rows.h"

#include <QSignalSpy>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a product with a fixed price text of 35.80, so the formatted price is always the same; an
// empty id makes a product the rows are expected to leave out.
Product product(std::optional<qint64> id, const QString &name, double available,
                bool weighed = false)
{
    Product record;
    record.id = id;
    record.name = name;
    record.amount = u"35.80"_s;
    record.available = available;
    record.captureWeightOnScale = weighed;
    return record;
}

// Builds a service priced at the text 80.00; unlike a product, a service with an empty id still
// gets a row.
Service service(std::optional<qint64> id, const QString &name)
{
    Service record;
    record.id = id;
    record.name = name;
    record.amount = u"80.00"_s;
    return record;
}

// Reads one role of a row as text through the model's own index and data, as a view would.
QString text(const PickerRows &rows, int row, int role)
{
    return rows.index(row).data(role).toString();
}

} // namespace

class PickerRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void aProductRowShowsItsItem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("stock");
        QTest::addColumn<bool>("weighed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("stockText");
        QTest::addColumn<bool>("addable");
        const QString longName =
            u"Maria Conceição D’Ávila & Filhos — Estética Albuquerque: Kit “Noiva” Completo"_s;
        QTest::newRow("in stock") << u"Cera “Matte” & Brilho"_s << 5.0 << false
                                  << u"Cera “Matte” & Brilho"_s << u"1.0"_s << u"Qtd. 5.0"_s
                                  << true;
        QTest::newRow("out of stock")
            << u"Cera"_s << 0.0 << false << u"Cera"_s << u"0.0"_s << u"Qtd. 0.0"_s << false;
        // The shown name keeps the first 50 characters and adds three dots, while WholeNameRole
        // still returns the whole name.
        QTest::newRow("past 50 characters")
            << longName << 2.0 << false << longName.first(50) + u"..."_s << u"1.0"_s
            << u"Qtd. 2.0"_s << true;
        // A weighed product still starts at 1.0, but the test body expects it not to be steppable.
        QTest::newRow("weighed") << u"Queijo minas"_s << 3.5 << true << u"Queijo minas"_s
                                 << u"1.0"_s << u"Qtd. 3.5"_s << true;
    }

    void aProductRowShowsItsItem()
    {
        QFETCH(QString, name);
        QFETCH(double, stock);
        QFETCH(bool, weighed);
        QFETCH(QString, shown);
        QFETCH(QString, quantity);
        QFETCH(QString, stockText);
        QFETCH(bool, addable);
        ProductPickerRows rows;
        rows.setProducts({product(42, name, stock, weighed)});
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(text(rows, 0, PickerRows::NameRole), shown);
        QCOMPARE(text(rows, 0, PickerRows::WholeNameRole), name);
        QCOMPARE(rows.index(0).data(PickerRows::IdRole).toLongLong(), qint64(42));
        // The 35.80 text is shown as R$, a no-break space and the amount with a decimal comma.
        QCOMPARE(text(rows, 0, PickerRows::PriceTextRole), u"R$\u00A035,80"_s);
        QCOMPARE(text(rows, 0, PickerRows::QuantityTextRole), quantity);
        QCOMPARE(text(rows, 0, PickerRows::StockTextRole), stockText);
        QCOMPARE(rows.index(0).data(PickerRows::SteppableRole).toBool(), !weighed);
        QCOMPARE(rows.index(0).data(PickerRows::AddableRole).toBool(), addable);
    }

    void aProductWithoutIdCannotBeChosen()
    {
        ProductPickerRows rows;
        // The middle product has no id, so two rows remain and the third product moves to row 1.
        // rowOf then finds id 3 at row 1 and returns -1 for an id not listed.
        rows.setProducts({product(1, u"Escova"_s, 2), product({}, u"Sem código"_s, 9),
                          product(3, u"Esmalte"_s, 1)});
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(text(rows, 1, PickerRows::NameRole), u"Esmalte"_s);
        QCOMPARE(rows.rowOf(3), 1);
        QCOMPARE(rows.rowOf(2), -1);
    }

    void aProductQuantityStaysBetweenZeroAndTheStock_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<int>("plusses");
        QTest::addColumn<int>("minuses");
        QTest::addColumn<qint64>("thousandths");
        // Five plusses start from 1.0 and stop at the stock of 3, which is 3000 thousandths.
        QTest::newRow("up to the stock") << 3.0 << 5 << 0 << qint64(3000);
        // A step is taken while the quantity is below the stock, whole or not.
        QTest::newRow("a stock with a fraction") << 2.5 << 4 << 0 << qint64(3000);
        // Three minuses from 1.0 reach 0 and stop there.
        QTest::newRow("down to 0") << 5.0 << 0 << 3 << qint64(0);
        QTest::newRow("none in stock") << 0.0 << 2 << 0 << qint64(0);
    }

    void aProductQuantityStaysBetweenZeroAndTheStock()
    {
        QFETCH(double, stock);
        QFETCH(int, plusses);
        QFETCH(int, minuses);
        QFETCH(qint64, thousandths);
        ProductPickerRows rows;
        rows.setProducts({product(8, u"Cera"_s, stock)});
        // Traced for a stock of 2.5: 1.0 becomes 2.0, then 3.0 because 2.0 is still below 2.5, and
        // the last two plusses do nothing.
        for (int step = 0; step < plusses; ++step)
            rows.increase(0);
        for (int step = 0; step < minuses; ++step)
            rows.decrease(0);
        QCOMPARE(rows.quantity(0), Quantity::fromThousandths(thousandths));
        // A row is addable exactly when its quantity is not zero.
        QCOMPARE(rows.index(0).data(PickerRows::AddableRole).toBool(), thousandths != 0);
    }

    void aChangedQuantityChangesItsRowsOnlyAndOutlivesTheAnswer()
    {
        ProductPickerRows rows;
        QList<Product> answer;
        for (qint64 id = 1; id <= 5000; ++id)
            answer.append(product(id, u"Produto %1"_s.arg(id), 9));
        rows.setProducts(answer);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);

        // increase takes a row, not an id: row 4321 holds the product with id 4322, whose quantity
        // goes from 1.0 to 2.0.
        rows.increase(4321);
        // A single dataChanged whose first and last index are both row 4321, with no reset, means
        // only that row is redrawn.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 4321);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 4321);
        QCOMPARE(reset.size(), 0);

        // A newer answer, in another order, finds the quantity chosen.
        rows.setProducts({product(9, u"Outro"_s, 9), answer.at(4321)});
        // Replacing the list resets the model once. The product with id 4322, now at row 1, still
        // shows its 2.0, so quantities are kept by id rather than by row.
        QCOMPARE(reset.size(), 1);
        QCOMPARE(text(rows, 1, PickerRows::QuantityTextRole), u"2.0"_s);
        // setQuantity is given the id 4322 here, and the 0.355 is read back at row 1.
        rows.setQuantity(4322, Quantity::fromThousandths(355));
        QCOMPARE(rows.quantity(1), Quantity::fromThousandths(355));
    }

    void aServiceQuantityStartsAtOneWithoutLimit()
    {
        ServicePickerRows rows;
        rows.setServices({service(5, u"Corte & Escova — D’Ávila"_s), service({}, u"Sem id"_s)});
        QCOMPARE(rows.rowCount(), 2);
        // A service quantity is shown with no decimals, and a service has no stock text.
        QCOMPARE(text(rows, 0, PickerRows::QuantityTextRole), u"1"_s);
        QCOMPARE(text(rows, 0, PickerRows::StockTextRole), QString());
        QCOMPARE(text(rows, 0, PickerRows::NameRole), u"Corte & Escova — D’Ávila"_s);
        QCOMPARE(text(rows, 0, PickerRows::PriceTextRole), u"R$\u00A080,00"_s);
        // Twenty plusses from 1 reach 21, with no upper limit.
        for (int step = 0; step < 20; ++step)
            rows.increase(0);
        QCOMPARE(rows.quantity(0), 21);
        // Three minuses on the service without an id stop at 0, and the row is then not addable.
        for (int step = 0; step < 3; ++step)
            rows.decrease(1);
        QCOMPARE(rows.quantity(1), 0);
        QVERIFY(!rows.index(1).data(PickerRows::AddableRole).toBool());

        // Filtered, the list keeps what was chosen.
        rows.setServices({service(5, u"Corte & Escova — D’Ávila"_s)});
        // The narrowed list still shows the 21 chosen for id 5.
        QCOMPARE(rows.quantity(0), 21);
    }
};

QTEST_GUILESS_MAIN(PickerRowsTest)
#include "tst_picker_rows.moc"
