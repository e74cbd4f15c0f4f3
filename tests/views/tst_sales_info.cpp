/*
 * Qt Test suite for the SalesInfo dialog, run in a UI test environment with a signed-in store and
 * a fake backend. Each test builds a Sale from the content object of the sale.json fixture with
 * chosen keys replaced (saleWith) and opens the dialog over a fresh root widget (openInfo). It
 * then reads labels, tables and buttons by object name. Data-driven slots cover the header, status
 * chip, cancellation fields, action buttons, item and payment tables, tips on cut item names, and
 * which actions ask the backend for the sale before the dialog closes.
 */
#include "app/models/sale.h"
#include "app/views/sales/sales_info.h"
#include "support/fixtures.h"
#include "support/signed_in_store.h"
#include "support/tips.h"
#include "support/ui_test_environment.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <ctime>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString nbsp = QStringLiteral("\u00A0");

// The sale of the fixture with some keys replaced; an undefined value removes its key.
Sale saleWith(const QJsonObject &changes)
{
    // Missing "content" yields an empty object, so every replacement then starts from nothing.
    QJsonObject json = testing::fixture(u"sale.json"_s).object().value(u"content"_s).toObject();
    // QJsonValue() is null, not undefined, so rows that pass it keep the key with a null value
    // rather than removing it.
    for (auto change = changes.begin(); change != changes.end(); ++change)
        json.insert(change.key(), change.value());
    return Sale::fromJson(json);
}

// Builds one sale_items entry: quantity 1 at 12.00 with no discount. measurement_id is set only
// for a defined value; a null one is still inserted, and "Pente" then shows as "1.0  Pente" with
// an empty unit.
QJsonObject item(const QString &type, const QString &name, const QJsonValue &measurement)
{
    QJsonObject line{{u"item_type"_s, type},    {u"item_name"_s, name},
                     {u"qty"_s, u"1.0"_s},      {u"price"_s, u"12.00"_s},
                     {u"discount"_s, u"0.0"_s}, {u"subtotal"_s, u"12.00"_s}};
    if (!measurement.isUndefined())
        line.insert(u"measurement_id"_s, measurement);
    return line;
}

// Replacing the navigator stack gives the dialog a known root. The cast yields null if the top
// dialog is not a SalesInfo, which each caller checks with QVERIFY.
SalesInfo *openInfo(testing::UiTestEnvironment &env, const Sale &sale)
{
    env.navigator().replaceAll(new QWidget);
    SalesInfo::open({sale});
    return qobject_cast<SalesInfo *>(env.topDialog());
}

QString labelText(const QWidget *parent, const QString &name)
{
    const auto *label = parent->findChild<QLabel *>(name);
    return label ? label->text() : u"<none>"_s;
}

QStringList actionTexts(const SalesInfo *dialog)
{
    QStringList texts;
    // Keeps the order of actions(), so comparisons also check the order of the buttons.
    for (const QPushButton *button : dialog->actions())
        texts.append(button->text());
    return texts;
}

QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem *cell = table->item(row, column);
        // A missing cell reads as an empty string, as in the unit-value column of a TOTAL row.
        texts.append(cell ? cell->text() : QString());
    }
    return texts;
}

QPushButton *action(const SalesInfo *dialog, const QString &text)
{
    // Matching is exact, so texts with a trailing space such as "IMPRIMIR " must be given with it.
    for (QPushButton *button : dialog->actions()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

bool asked(const testing::FakeBackend &backend, const QString &path)
{
    for (const testing::FakeBackend::Request &request : backend.requests()) {
        // Only a GET to exactly this path counts; other methods or query strings do not match.
        if (request.method == "GET" && request.path == path)
            return true;
    }
    return false;
}

const QString fechar = u"FECHAR"_s;
const QString pedido = u"IMPRIMIR PEDIDO"_s;

} // namespace

// Each slot builds its own environment and signs in again, so no dialog or request log carries
// over between rows.
class SalesInfoTest : public QObject
{
    Q_OBJECT

private slots:
    // The shop's clock: times the backend writes in UTC are shown in it.
    void initTestCase()
    {
        qputenv("TZ", "America/Sao_Paulo");
        // tzset makes the C library reread TZ in this process. For example, out_at 18:10:05Z is
        // shown as 15:10 at UTC-3.
        tzset();
    }

    void showsTheHeaderChipAndActionsOfTheSale_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("accessKey");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QStringList>("actions");
        // Cancelled by, cancelled at, reason; empty for a sale that is not cancelled.
        QTest::addColumn<QStringList>("cancellation");
        // The "done" row has no changes and still expects this key, so the fixture sale carries
        // it.
        const QString key = u"35240311222333000181590001234560004821123456"_s;
        const QString none = u"<none>"_s;
        const QJsonArray services{item(u"Service"_s, u"Corte"_s, u"SV"_s)};
        const QJsonObject cancelled{{u"status"_s, u"CANCELED"_s},
                                    {u"canceled_by_id"_s, 32},
                                    {u"out_at"_s, u"2024-03-05T18:10:05.000Z"_s},
                                    {u"reason_for_cancel"_s, u"Lançado em duplicidade"_s}};
        // The same cancellation by an id that is not stored: 32 resolves to "Joana Prado", 99 to
        // empty text.
        QJsonObject unknownCanceller = cancelled;
        unknownCanceller.insert(u"canceled_by_id"_s, 99);

        QTest::newRow("done with a key reprints")
            << QJsonObject{} << u"Mariana Azevedo"_s << key << u"REALIZADO"_s
            << QStringList{fechar, u"IMPRIMIR "_s, pedido} << QStringList{};
        // A null customer shows as "VENDA BALCÃO". A null key turns "IMPRIMIR " into "EMITIR NFE "
        // and removes the key labels.
        QTest::newRow("counter sale without a key issues")
            << QJsonObject{{u"customer"_s, QJsonValue()}, {u"access_key"_s, QJsonValue()}}
            << u"VENDA BALCÃO"_s << none << u"REALIZADO"_s
            << QStringList{fechar, u"EMITIR NFE "_s, pedido} << QStringList{};
        // With no key and only service items, neither printing nor issuing is offered.
        QTest::newRow("services only print the order alone")
            << QJsonObject{{u"access_key"_s, QJsonValue()}, {u"sale_items"_s, services}}
            << u"Mariana Azevedo"_s << none << u"REALIZADO"_s << QStringList{fechar, pedido}
            << QStringList{};
        QTest::newRow("cancelled shows who, when and why")
            << cancelled << u"Mariana Azevedo"_s << key << u"CANCELADA"_s << QStringList{fechar}
            << QStringList{u"Joana Prado"_s, u"05/03/2024 15:10"_s, u"Lançado em duplicidade"_s};
        QTest::newRow("cancelled by someone not stored")
            << unknownCanceller << u"Mariana Azevedo"_s << key << u"CANCELADA"_s
            << QStringList{fechar}
            << QStringList{QString(), u"05/03/2024 15:10"_s, u"Lançado em duplicidade"_s};
        // A status other than done or cancelled gets no chip label and leaves only FECHAR.
        QTest::newRow("another status has no chip")
            << QJsonObject{{u"status"_s, u"PENDING"_s}} << u"Mariana Azevedo"_s << key << none
            << QStringList{fechar} << QStringList{};
    }

    void showsTheHeaderChipAndActionsOfTheSale()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QString, customer);
        QFETCH(QString, accessKey);
        QFETCH(QString, chip);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, cancellation);
        testing::UiTestEnvironment env;
        testing::signInStore();
        SalesInfo *dialog = openInfo(env, saleWith(changes));
        QVERIFY(dialog);

        // The window title and the inner title label must agree.
        QCOMPARE(env.topDialogTitle(), u"VENDA 004821"_s);
        QCOMPARE(labelText(dialog, u"salesInfoTitle"_s), u"VENDA 004821"_s);
        QCOMPARE(labelText(dialog, u"statusChip"_s), chip);
        QCOMPARE(labelText(dialog, u"customer"_s), customer);
        QCOMPARE(labelText(dialog, u"accessKey"_s), accessKey);
        // The caption "Chave de acesso:" exists only while a key is shown.
        QCOMPARE(labelText(dialog, u"accessKeyLabel"_s),
                 accessKey == u"<none>"_s ? accessKey : u"Chave de acesso:"_s);
        QCOMPARE(labelText(dialog, u"salesman"_s), u"Juliana Prado"_s);
        QCOMPARE(labelText(dialog, u"createdAt"_s), u"05/03/2024 14:30"_s);
        // Without a cancellation, the cancellation labels must not be created at all, not just
        // left empty.
        if (cancellation.isEmpty()) {
            QVERIFY(!dialog->findChild<QLabel *>(u"canceledByLabel"_s));
            QVERIFY(!dialog->findChild<QLabel *>(u"reasonForCancel"_s));
        } else {
            QCOMPARE(labelText(dialog, u"canceledByLabel"_s), u"Cancelado Por:"_s);
            QCOMPARE(labelText(dialog, u"canceledAtLabel"_s), u"Cancelada em:"_s);
            QCOMPARE(labelText(dialog, u"reasonForCancelLabel"_s), u"Motivo:"_s);
            QCOMPARE(
                (QStringList{labelText(dialog, u"canceledBy"_s), labelText(dialog, u"canceledAt"_s),
                             labelText(dialog, u"reasonForCancel"_s)}),
                cancellation);
        }
        QCOMPARE(actionTexts(dialog), actions);
    }

    void listsItemsAndPaymentsWithTheirTotals()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        // Two fixture items plus the two added below, plus a TOTAL row, give the five rows
        // checked.
        QJsonArray items = testing::fixture(u"sale.json"_s)
                               .object()
                               .value(u"content"_s)
                               .toObject()
                               .value(u"sale_items"_s)
                               .toArray();
        // A measurement of "UNIDADE" is expected to appear shortened as "UNID".
        items.append(item(u"Product"_s, u"Escova"_s, u"UNIDADE"_s));
        items.append(item(u"Product"_s, u"Pente"_s, QJsonValue()));
        QJsonArray payments = testing::fixture(u"sale.json"_s)
                                  .object()
                                  .value(u"content"_s)
                                  .toObject()
                                  .value(u"sale_payments"_s)
                                  .toArray();
        // Only the second payment gets an NSU, which shows after its installment count as "NSU
        // 123456".
        QJsonObject card = payments.at(1).toObject();
        card.insert(u"nsu"_s, u"123456"_s);
        payments[1] = card;
        SalesInfo *dialog =
            openInfo(env, saleWith({{u"sale_items"_s, items}, {u"sale_payments"_s, payments}}));
        QVERIFY(dialog);

        const auto *itemsTable = dialog->findChild<QTableWidget *>(u"itemsTable"_s);
        QVERIFY(itemsTable);
        const auto money = [](const QString &amount) {
            return u"R$"_s + nbsp + amount;
        };
        QCOMPARE(itemsTable->horizontalHeaderItem(0)->text(), u"Produtos / Serviços"_s);
        QCOMPARE(itemsTable->horizontalHeaderItem(2)->text(), u"Valor UN"_s);
        // Rows 0 and 1 are the fixture items: 2.0 × 34,90 = 69,80, and 80,00 less a 10,00 discount
        // = 70,00.
        QCOMPARE(itemsTable->rowCount(), 5);
        QCOMPARE(rowTexts(itemsTable, 0),
                 (QStringList{u"2.0 UN Shampoo Hidratante Ervas 300 ml"_s, money(u"0,00"_s),
                              money(u"34,90"_s), money(u"69,80"_s)}));
        QCOMPARE(rowTexts(itemsTable, 1),
                 (QStringList{u"1.0 SV Corte e Escova"_s, money(u"10,00"_s), money(u"80,00"_s),
                              money(u"70,00"_s)}));
        QCOMPARE(itemsTable->item(2, 0)->text(), u"1.0 UNID Escova"_s);
        QCOMPARE(itemsTable->item(3, 0)->text(), u"1.0  Pente"_s);
        // The TOTAL row leaves the unit-value column empty and must match the payments total of
        // 139,80.
        QCOMPARE(rowTexts(itemsTable, 4),
                 (QStringList{u"TOTAL"_s, money(u"10,00"_s), QString(), money(u"139,80"_s)}));
        // Totals are bold and amounts right-aligned.
        QVERIFY(itemsTable->item(4, 0)->font().bold());
        QVERIFY(itemsTable->item(0, 3)->textAlignment() & Qt::AlignRight);

        const auto *paymentsTable = dialog->findChild<QTableWidget *>(u"paymentsTable"_s);
        QVERIFY(paymentsTable);
        QCOMPARE(paymentsTable->horizontalHeaderItem(0)->text(), u"Pagamentos"_s);
        QCOMPARE(paymentsTable->horizontalHeaderItem(1)->text(), u"Valor"_s);
        QCOMPARE(paymentsTable->rowCount(), 3);
        QCOMPARE(rowTexts(paymentsTable, 0), (QStringList{u"Dinheiro"_s, money(u"39,80"_s)}));
        QCOMPARE(rowTexts(paymentsTable, 1),
                 (QStringList{u"Cartão de Crédito  3x  NSU 123456"_s, money(u"100,00"_s)}));
        QCOMPARE(rowTexts(paymentsTable, 2), (QStringList{u"TOTAL"_s, money(u"139,80"_s)}));

        const auto *scroll = dialog->findChild<QWidget *>(u"salesInfoScroll"_s);
        // The scroll area must stay at or under 500 px even with five item rows and three payment
        // rows.
        QVERIFY(scroll->height() <= 500);
    }

    void anItemCutInItsColumnShowsWholeInATip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        // The name is far wider than the first column, so the cell is cut and should carry a tip.
        QTest::newRow("a package of many services")
            << u"Pacote Dia da Noiva: Penteado, Maquiagem Profissional, Manicure & Pedicure com "
               u"Esmaltação em Gel, Design de Sobrancelhas e Hidratação Capilar Profunda"_s
            << true;
        QTest::newRow("short") << u"Escova"_s << false;
    }

    void anItemCutInItsColumnShowsWholeInATip()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        testing::UiTestEnvironment env;
        testing::signInStore();
        SalesInfo *dialog = openInfo(
            env, saleWith({{u"sale_items"_s, QJsonArray{item(u"Service"_s, name, u"SV"_s)}}}));
        QVERIFY(dialog);
        auto *itemsTable = dialog->findChild<QTableWidget *>(u"itemsTable"_s);
        // Waiting until the table is visible ensures it is laid out before the cell rectangle is
        // measured.
        QTRY_VERIFY(itemsTable->isVisible());

        const QString shown = u"1.0 SV "_s + name;
        QCOMPARE(itemsTable->item(0, 0)->text(), shown);
        const QPoint onTheName = itemsTable->visualItemRect(itemsTable->item(0, 0)).center();
        // A cell that fits shows no tip, so tipAt must return an empty string; a cut one shows the
        // whole cell text.
        QCOMPARE(testing::tipAt(itemsTable->viewport(), onTheName), cut ? shown : QString());
    }

    void eachActionStartsItsOperationAndCloses_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("button");
        // Whether the operation first asks the backend for the sale.
        QTest::addColumn<bool>("fetchesTheSale");
        // FECHAR only closes the dialog.
        QTest::newRow("FECHAR") << QJsonObject{} << fechar << false;
        QTest::newRow("IMPRIMIR PEDIDO prints the order") << QJsonObject{} << pedido << true;
        QTest::newRow("EMITIR NFE issues")
            << QJsonObject{{u"access_key"_s, QJsonValue()}} << u"EMITIR NFE "_s << true;
        // Reprinting uses the sale already loaded and sends no request.
        QTest::newRow("IMPRIMIR prints from the sale at hand")
            << QJsonObject{} << u"IMPRIMIR "_s << false;
    }

    void eachActionStartsItsOperationAndCloses()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QString, button);
        QFETCH(bool, fetchesTheSale);
        testing::UiTestEnvironment env;
        testing::signInStore();
        SalesInfo *dialog = openInfo(env, saleWith(changes));
        QVERIFY(dialog);
        QPushButton *pressed = action(dialog, button);
        QVERIFY(pressed);

        QTest::mouseClick(pressed, Qt::LeftButton);
        // Every action closes the dialog first, whatever it starts.
        QTRY_VERIFY(!env.topDialog());
        if (fetchesTheSale) {
            QTRY_VERIFY(asked(env.backend, u"/cms/v1/sales/4821"_s));
        } else {
            // Waits 200 ms so that any deferred request would have been logged before the check
            // that none was sent.
            QTest::qWait(200);
            QVERIFY(env.backend.requests().isEmpty());
        }
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs each private slot in
// turn.
QTEST_MAIN(SalesInfoTest)
#include "tst_sales_info.moc"
