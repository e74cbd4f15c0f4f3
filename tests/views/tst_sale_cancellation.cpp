/*
 * Tests the cancellation of a sale: SalesController fetches the sale's backend copy, decides from
 * it whether the fake SAT must cancel the last sale first, then sends the DELETE, and shows a
 * success card, a snack bar or an error dialog. The tests drive it directly through cancelSale,
 * and through the cancel dialog of the sales list and of the register's sales. One
 * FakeSatWorkplace serves the whole run; init resets its device and deletes the kept cancellation
 * CF-e. So each test counts SAT calls and checks that file from zero. The order inside a test is:
 * sign in, set the backend's answers, then cancel.
 */
#include "app/controllers/sales_controller.h"
#include "app/views/cashier/sales_cashier.h"
#include "app/views/sales/sales_list_view.h"
#include "app/views/sales/sales_show.h"
#include "fiscal/fiscal_samples.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/sat/sat_service.h"
#include "services/io/io_service.h"
#include "services/storage/signed_in_state.h"
#include "support/fake_sat/fake_sat_device.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"

#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>

#include <memory>

using namespace pdv;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The two paths and cancellationFile all carry the id 4821, so they must change together.
const QString cancelPath = u"/cms/v1/pos/4821"_s;
const QString salePath = u"/cms/v1/sales/4821"_s;
const QString listPath = u"/cms/v1/sales/list"_s;
// Used both as the signed-in register and as cashier_id in saleRecord, so every record served
// belongs to the open register.
constexpr qint64 openRegister = 317;
// These strings are both the data-tag values and what openCancellation branches on: only salesList
// takes the list branch, and any other value takes the register's one.
const QString salesList = u"the sales list"_s;
const QString registerSales = u"the register's sales"_s;

// The activation code and model come from the fake SAT, so SatService reaches the fake device;
// passing another state, as "MG", keeps the SAT step out.
Company satUnit(const QString &state = u"SP"_s)
{
    Company unit = unitWithEnvironment(2);
    unit.state = state;
    unit.satActivationCode = QString::fromLatin1(fakesat::activationCode);
    unit.satModel = QString::fromLatin1(fakesat::model);
    return unit;
}

// Signed in at the unit in São Paulo whose SAT is the fake one, with its products stored and
// its register open.
void signInAtTheSatUnit()
{
    signInStore();
    SignedInState::setCompany(satUnit());
    SignedInState::setProducts({shampoo(), pomada()});
    SignedInState::setCashierID(openRegister);
}

// The payment, 64.80, equals two at 34.90 (69.80) less 5.
Sale productSale()
{
    return sale({productLine(shampoo(), 2, 34.90, 5)}, {payment(u"01"_s, 64.80)});
}

// Two fixed decimals, as the backend writes amounts: 64.8 gives "64.80".
QString decimalText(double value)
{
    return QString::number(value, 'f', 2);
}

// The sale as the backend sends it, of the open register.
QJsonObject saleRecord(const Sale &sold)
{
    // Unset optionals are written as empty strings or 0, never left out.
    QJsonArray items;
    for (const SaleItem &item : sold.saleItems) {
        items.append(QJsonObject{{u"item_type"_s, item.itemType.value_or(QString())},
                                 {u"item_id"_s, item.itemId.value_or(0)},
                                 {u"item_name"_s, item.itemName.value_or(QString())},
                                 {u"qty"_s, decimalText(item.qty)},
                                 {u"price"_s, decimalText(item.amount)},
                                 {u"discount"_s, decimalText(item.discount)},
                                 {u"subtotal"_s, decimalText(item.subtotal)}});
    }
    // cashier_id is always openRegister, whatever the sale says.
    QJsonObject record{{u"id"_s, sold.id.value_or(0)},
                       {u"status"_s, sold.status.value_or(QString())},
                       {u"cashier_id"_s, openRegister},
                       {u"total"_s, decimalText(sold.total)},
                       {u"subtotal"_s, decimalText(sold.subtotal)},
                       {u"discount"_s, decimalText(sold.discount)},
                       {u"salesman"_s, QJsonObject{{u"id"_s, 31}, {u"name"_s, operatorName}}},
                       {u"sale_items"_s, items}};
    // The fiscal fields are written only when set, so a sale never issued reaches the controller
    // with no access key and no emission time.
    if (sold.accessKey)
        record.insert(u"access_key"_s, *sold.accessKey);
    if (sold.emissionAt)
        record.insert(u"emission_at"_s, sold.emissionAt->toString(Qt::ISODateWithMs));
    if (sold.outAt)
        record.insert(u"out_at"_s, sold.outAt->toString(Qt::ISODateWithMs));
    return record;
}

// The backend's answer to the single sale's request, from now on.
void holdAtTheBackend(FakeBackend &backend, const Sale &sold)
{
    // The messages array is empty; a later call for the same path takes over, which the retry of
    // aSaleThatCannotBeFetchedIsNotCancelled relies on to replace its 500 answer.
    const QJsonObject answer{{u"content"_s, saleRecord(sold)}, {u"messages"_s, QJsonArray()}};
    backend.on("GET", salePath,
               FakeBackend::json(200, QJsonDocument(answer).toJson(QJsonDocument::Compact)));
}

void acceptCancellations(FakeBackend &backend)
{
    backend.on("DELETE", cancelPath, FakeBackend::json(200, R"({"content":{}})"));
}

// Counts every DELETE to cancelPath recorded so far in this test's backend.
qsizetype cancellations(const FakeBackend &backend)
{
    return backend.requestsTo("DELETE", cancelPath).size();
}

// With test mode on, this resolves under the tests' location; init deletes the file, so its
// existence shows only what the current test did.
QString cancellationFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           u"/cancel_sale_4821_cfe.xml"_s;
}

// The cancellation's result once it has got as far as asking the backend, or stopped short of
// it; none when it hung.
std::optional<bool> outcomeOf(QCoro::Task<bool> cancellation)
{
    // Shared ownership keeps the result slot alive for the coroutine even after a timeout has
    // returned from here.
    auto outcome = std::make_shared<std::optional<bool>>();
    auto keep = [](QCoro::Task<bool> task,
                   std::shared_ptr<std::optional<bool>> into) -> QCoro::Task<> {
        *into = co_await task;
    };
    keep(std::move(cancellation), outcome);
    // Spins the event loop for up to 10 s so backend replies and SAT calls can proceed; nullopt on
    // a hang differs from false, so a QCOMPARE against true or false fails.
    if (!QTest::qWaitFor([&outcome] { return outcome->has_value(); }, 10000))
        return std::nullopt;
    return *outcome;
}

QString successMessage(const UiTestEnvironment &env)
{
    // Empty when there is no dialog or it has no such label, which lets QTRY_COMPARE poll it until
    // the card shows.
    const ui::AlertDialog *card = env.topDialog();
    const auto *message = card ? card->findChild<QLabel *>(u"successMessage"_s) : nullptr;
    return message ? message->text() : QString();
}

QToolButton *cancelButtonOfTheOnlyRow(const QTableWidget *table, int actionsColumn)
{
    // Null unless the table has exactly one row, so a list showing more than the row under test
    // fails the caller.
    const QWidget *cell = table->rowCount() == 1 ? table->cellWidget(0, actionsColumn) : nullptr;
    return cell ? cell->findChild<QToolButton *>(u"cancelButton"_s) : nullptr;
}

// The screen listing only the row, as it was read, with the cancel dialog of that row open
// and the reason typed; null when the screen offers no cancellation.
ui::AlertDialog *openCancellation(UiTestEnvironment &env, const QString &screen, const Sale &row)
{
    // Serves a list holding only this record, then waits up to 10 s for the table to show its one
    // row before pressing that row's cancel button.
    if (screen == salesList) {
        const QJsonObject answer{
            {u"content"_s, QJsonObject{{u"sales"_s, QJsonArray{saleRecord(row)}}}}};
        env.backend.on(
            "GET", listPath,
            FakeBackend::json(200, QJsonDocument(answer).toJson(QJsonDocument::Compact)));
        auto *show = new SalesShow;
        env.navigator().replaceAll(show);
        const QTableWidget *table = show->listView()->table();
        if (!QTest::qWaitFor([table] { return table->rowCount() == 1; }, 10000))
            return nullptr;
        QToolButton *cancel = cancelButtonOfTheOnlyRow(table, SalesListView::actionsColumn);
        if (!cancel)
            return nullptr;
        QTest::mouseClick(cancel, Qt::LeftButton);
    } else {
        // The register's dialog takes the row directly, without fetching a list, over an empty
        // screen; the cancel rect is invalid when the dialog is missing, has another count of
        // rows, or the row offers no cancel.
        env.navigator().replaceAll(new QWidget);
        SalesCashier::open({row});
        auto *dialog = qobject_cast<SalesCashier *>(env.topDialog());
        const QRect button = dialog && dialog->model()->rowCount() == 1
                                 ? dialog->view()->actionRect(0, RegisterSalesView::Action::cancel)
                                 : QRect();
        if (!button.isValid())
            return nullptr;
        QTest::mouseClick(dialog->view()->viewport(), Qt::LeftButton, {}, button.center());
    }
    // Both branches should have raised the cancel dialog; the reason is typed but not confirmed,
    // leaving the press to the caller.
    ui::AlertDialog *dialog = env.topDialog();
    if (!dialog || dialog->objectName() != u"cancelSaleDialog"_s)
        return nullptr;
    dialog->findChild<QPlainTextEdit *>(u"cancelReason"_s)->insertPlainText(u"Cliente desistiu"_s);
    return dialog;
}

// The screens that cancel a sale.
void screenRows()
{
    // Each data tag equals the screen value it carries.
    QTest::addColumn<QString>("screen");
    QTest::newRow("the sales list") << salesList;
    QTest::newRow("the register's sales") << registerSales;
}

QPushButton *confirmButton(const ui::AlertDialog *dialog)
{
    return dialog->findChild<QPushButton *>(u"cancelDialogConfirm"_s);
}

} // namespace

// Most tests go through ui::Container's SalesController, owned by a local widget, so the
// controller ends with the test.
class SaleCancellationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The fiscal files go to a folder of the tests, not the user's.
        QStandardPaths::setTestModeEnabled(true);
        // Created after test mode is on, once for the run, and released in cleanupTestCase.
        m_workplace = std::make_unique<FakeSatWorkplace>();
    }
    void cleanupTestCase() { m_workplace.reset(); }
    void init()
    {
        // Runs before each test and each data row, so callCount and the indices of received start
        // at this test's calls.
        m_workplace->device.reset();
        QFile::remove(cancellationFile());
    }

    // Every row is checked at 10:14:59 -03:00. An emission at 10:00 is 899 s before, and goes
    // through the SAT. At 09:59:59 it is 900 s before, and does not, so the window ends just under
    // 900 s. 13:00Z is 10:00 -03:00, so the times are compared as instants.
    void theSatTakesACancellationForFifteenMinutes_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("products");
        QTest::addColumn<QString>("emission");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("throughSat");
        const QString at = u"2026-12-16T10:00:00-03:00"_s;
        const QString done = u"DONE"_s;
        QTest::newRow("899 s after") << u"SP"_s << true << at << false << done << true;
        QTest::newRow("900 s after")
            << u"SP"_s << true << u"2026-12-16T09:59:59-03:00"_s << false << done << false;
        QTest::newRow("an emission time in another offset")
            << u"SP"_s << true << u"2026-12-16T13:00:00Z"_s << false << done << true;
        QTest::newRow("no emission time") << u"SP"_s << true << QString() << false << done << false;
        QTest::newRow("already cancelled") << u"SP"_s << true << at << true << done << false;
        QTest::newRow("marked cancelled without a time")
            << u"SP"_s << true << at << false << u"CANCELED"_s << false;
        QTest::newRow("services only") << u"SP"_s << false << at << false << done << false;
        QTest::newRow("outside São Paulo") << u"MG"_s << true << at << false << done << false;
    }

    void theSatTakesACancellationForFifteenMinutes()
    {
        QFETCH(QString, state);
        QFETCH(bool, products);
        QFETCH(QString, emission);
        QFETCH(bool, cancelled);
        QFETCH(QString, status);
        QFETCH(bool, throughSat);
        // A services-only sale: one service line of 85 paid with 85.
        Sale sold = products ? productSale()
                             : sale({serviceLine(12, u"Corte"_s, 85)}, {payment(u"01"_s, 85)});
        if (!emission.isEmpty())
            sold.emissionAt = QDateTime::fromString(emission, Qt::ISODate);
        // A cancelled sale gets its out time equal to its emission time.
        if (cancelled)
            sold.outAt = sold.emissionAt;
        sold.status = status;
        // 14 minutes 59 seconds after 10:00 at -03:00.
        const QDateTime now = QDateTime::fromString(u"2026-12-16T10:14:59-03:00"_s, Qt::ISODate);
        // `now` is passed in, so the decision does not depend on the clock.
        QCOMPARE(cancelsThroughSat(sold, satUnit(state), now), throughSat);
    }

    void aRecentSaleIsCancelledAtTheSatThenAtTheBackend()
    {
        UiTestEnvironment env;
        signInAtTheSatUnit();
        acceptCancellations(env.backend);
        const Sale sold = issued();
        holdAtTheBackend(env.backend, sold);
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);

        // The issue through issued() is the device's first call, so the cancellation makes two,
        // with CancelarUltimaVenda at index 1.
        QCOMPARE(outcomeOf(sales->cancelSale(sold, u"Cliente desistiu"_s)), true);
        QCOMPARE(m_workplace->device.callCount(), 2);
        QCOMPARE(m_workplace->device.received(1, "function"), "CancelarUltimaVenda");
        // Polled, as the result of the task may come before the DELETE is seen.
        QTRY_COMPARE(cancellations(env.backend), 1);
        QCOMPARE(env.backend.requestsTo("DELETE", cancelPath)
                     .constFirst()
                     .queryValue(u"reason_for_cancel"_s),
                 std::optional<QString>(u"Cliente desistiu"_s));
        QTRY_COMPARE(env.topDialog() ? env.topDialog()->objectName() : QString(), u"successCard"_s);
        QTRY_VERIFY(QFile::exists(cancellationFile()));
        QVERIFY(sold.isCancelledAtSat());

        // The backend failed meanwhile, say, and still holds the sale as it was: a second try
        // asks the backend alone.
        QCOMPARE(outcomeOf(sales->cancelSale(sold, u"Cliente desistiu"_s)), true);
        // The backend's copy still has no out time, yet the device gets no third call: only a
        // second DELETE goes out.
        QCOMPARE(m_workplace->device.callCount(), 2);
        QTRY_COMPARE(cancellations(env.backend), 2);
    }

    // Whatever the caller read of the sale, the SAT step is decided on the backend's copy.
    void theSatStepIsDecidedOnTheSaleAsTheBackendHoldsIt_data()
    {
        QTest::addColumn<bool>("callerReadTheIssue");
        QTest::addColumn<QString>("sinceThen");
        QTest::addColumn<bool>("throughSat");
        // Here the caller passes a sale with no access key while the backend holds the issued one,
        // and the SAT step still runs.
        QTest::newRow("read before the issue") << false << QString() << true;
        QTest::newRow("cancelled at the backend since") << true << u"out_at"_s << false;
        QTest::newRow("marked cancelled at the backend since") << true << u"status"_s << false;
    }

    void theSatStepIsDecidedOnTheSaleAsTheBackendHoldsIt()
    {
        QFETCH(bool, callerReadTheIssue);
        QFETCH(QString, sinceThen);
        QFETCH(bool, throughSat);
        UiTestEnvironment env;
        signInAtTheSatUnit();
        acceptCancellations(env.backend);
        Sale held = issued();
        // A copy taken before `held` is changed, so when the caller read the issue it still holds
        // the issue's fields.
        const Sale read = callerReadTheIssue ? held : productSale();
        if (sinceThen == u"out_at"_s)
            held.outAt = QDateTime::currentDateTime();
        else if (sinceThen == u"status"_s)
            held.status = u"CANCELED"_s;
        holdAtTheBackend(env.backend, held);
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);

        QCOMPARE(outcomeOf(sales->cancelSale(read, u"Cliente desistiu"_s)), true);
        QTRY_COMPARE(cancellations(env.backend), 1);
        // Exactly one fetch of the sale per cancellation.
        QCOMPARE(env.backend.requestsTo("GET", salePath).size(), 1);
        // A count of 1 is the issue alone.
        QCOMPARE(m_workplace->device.callCount(), throughSat ? 2 : 1);
        if (throughSat)
            QCOMPARE(m_workplace->device.received(1, "chave"),
                     (u"CFe"_s + *held.accessKey).toLatin1());
    }

    void aFailedSatCancellationKeepsTheSaleAndAsksNoBackend()
    {
        UiTestEnvironment env;
        signInAtTheSatUnit();
        const Sale sold = issued();
        holdAtTheBackend(env.backend, sold);
        // With the device disconnected, the SAT step fails and the task returns false.
        m_workplace->device.setDisconnected(true);
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);

        QCOMPARE(outcomeOf(sales->cancelSale(sold, u"Cliente desistiu"_s)), false);
        QVERIFY(env.overlays().snackBar());
        QVERIFY2(env.overlays().snackBar()->text().startsWith(
                     u"Erro no cancelamento da ultima venda\n"_s),
                 qPrintable(env.overlays().snackBar()->text()));
        // Waits 200 ms so that a late DELETE would still be counted.
        QTest::qWait(200);
        QCOMPARE(cancellations(env.backend), 0);
        QVERIFY(!QFile::exists(cancellationFile()));

        // Nothing marks the sale as cancelled: once the SAT is back, a later try goes to it
        // again, then to the backend.
        m_workplace->device.setDisconnected(false);
        acceptCancellations(env.backend);
        QCOMPARE(outcomeOf(sales->cancelSale(sold, u"Cliente desistiu"_s)), true);
        // The failed attempt counted as the device's second call, so the retry is the third, at
        // index 2.
        QCOMPARE(m_workplace->device.callCount(), 3);
        QCOMPARE(m_workplace->device.received(2, "function"), "CancelarUltimaVenda");
        QTRY_COMPARE(cancellations(env.backend), 1);
        QVERIFY(QFile::exists(cancellationFile()));
    }

    // The backend is told of what the SAT cancelled, whatever the encoding of its CF-e.
    void aCancellationCfeInAnyEncodingReachesTheBackend_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("declared");
        QTest::newRow("Latin-1 without declaration") << QByteArray("ISO-8859-1") << QByteArray();
        QTest::newRow("Latin-1 declared as UTF-8")
            << QByteArray("ISO-8859-1") << QByteArray("UTF-8");
        QTest::newRow("Latin-1 that says so")
            << QByteArray("ISO-8859-1") << QByteArray("ISO-8859-1");
    }

    void aCancellationCfeInAnyEncodingReachesTheBackend()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, declared);
        UiTestEnvironment env;
        signInAtTheSatUnit();
        acceptCancellations(env.backend);
        const Sale sold = issued();
        holdAtTheBackend(env.backend, sold);
        // Sets the encoding in which the fake SAT writes the CF-e it returns, and the declaration
        // it gives it, if any.
        m_workplace->device.writeCfeIn(encoding, declared);
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);

        QCOMPARE(outcomeOf(sales->cancelSale(sold, u"Cliente desistiu"_s)), true);
        QCOMPARE(m_workplace->device.received(1, "function"), "CancelarUltimaVenda");
        QTRY_COMPARE(cancellations(env.backend), 1);
        QTRY_COMPARE(env.topDialog() ? env.topDialog()->objectName() : QString(), u"successCard"_s);
        // Kept as the SAT wrote it, under a declaration any XML reader reads it right by.
        QFile file(cancellationFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray kept = file.readAll();
        // The kept bytes hold São Paulo as written in Latin-1.
        QVERIFY(kept.contains("<xMun>S\xe3o Paulo</xMun>"));
        QXmlStreamReader reader(kept);
        while (!reader.atEnd() && !(reader.isStartElement() && reader.name() == u"xMun"))
            reader.readNext();
        // This passes only if the kept declaration lets a reader decode those bytes as Latin-1,
        // also in the row whose SAT declared UTF-8.
        QCOMPARE(reader.readElementText(), u"São Paulo"_s);
        QVERIFY(sold.isCancelledAtSat());
    }

    void aSatLibraryThatCannotBeUsedIsNamed_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("ending");
        // With no library placed, the lookup for the model's library fails; the other row places a
        // library without CancelarUltimaVenda.
        QTest::newRow("no file") << QString() << u"O arquivo "_s << u" não foi encontrado"_s;
        QTest::newRow("no CancelarUltimaVenda")
            << QStringLiteral(PDV_NOT_A_SAT_PATH) << u"A biblioteca do SAT "_s
            << u" não tem a função CancelarUltimaVenda."_s;
    }

    void aSatLibraryThatCannotBeUsedIsNamed()
    {
        QFETCH(QString, library);
        QFETCH(QString, why);
        QFETCH(QString, ending);
        UiTestEnvironment env;
        signInStore();
        Company unit = satUnit();
        // A model other than the fake one, so its name shows in the message as SAT_OUTRO.
        unit.satModel = u"OUTRO"_s;
        SignedInState::setCompany(unit);
        if (!library.isEmpty())
            placeSatLibrary(library, QDir::currentPath(), false, u"OUTRO"_s);
        Sale sold = productSale();
        // An access key and an emission time of now put the sale inside the SAT window, so the
        // library is needed.
        sold.accessKey = u"35261211222333000181599000040190000123456789"_s;
        sold.emissionAt = QDateTime::currentDateTime();
        holdAtTheBackend(env.backend, sold);
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);

        // The library cannot be used, so the task returns false and no DELETE follows.
        QCOMPARE(outcomeOf(sales->cancelSale(sold, u"Erro"_s)), false);
        const QString shown = env.overlays().snackBar()->text();
        QVERIFY2(shown.startsWith(u"Erro no cancelamento da ultima venda\n"_s + why) &&
                     shown.contains(u"SAT_OUTRO"_s) && shown.endsWith(ending),
                 qPrintable(shown));
        QTest::qWait(200);
        QCOMPARE(cancellations(env.backend), 0);
    }

    void theBackendsRefusalShowsItsDialog()
    {
        UiTestEnvironment env;
        signInStore();
        // Outside São Paulo no SAT step runs, so the device sees no call at all, since this test
        // issues nothing.
        SignedInState::setCompany(satUnit(u"MG"_s));
        env.backend.on("DELETE", cancelPath, FakeBackend::json(422, R"({"messages":"não"})"));
        const Sale sold = productSale();
        holdAtTheBackend(env.backend, sold);
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);
        // The task still returns true; the refusal shows up only as the error dialog.
        QCOMPARE(outcomeOf(sales->cancelSale(sold, u"Erro"_s)), true);
        QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
        QCOMPARE(env.topDialogMessage(), u"Não foi possivel cancelar a venda!"_s);
        QCOMPARE(m_workplace->device.callCount(), 0);
    }

    // The row was read before the sale's CF-e was issued from its details: it has neither the
    // access key nor the emission time that the backend holds by now.
    void aRowReadBeforeTheIssueIsCancelledAtTheSat_data() { screenRows(); }

    void aRowReadBeforeTheIssueIsCancelledAtTheSat()
    {
        QFETCH(QString, screen);
        UiTestEnvironment env;
        signInAtTheSatUnit();
        acceptCancellations(env.backend);
        const Sale held = issued();
        holdAtTheBackend(env.backend, held);
        // The row has no access key, while the backend holds the issued sale; the device's cancel
        // must carry the backend's key.
        ui::AlertDialog *dialog = openCancellation(env, screen, productSale());
        QVERIFY(dialog);

        QTest::mouseClick(confirmButton(dialog), Qt::LeftButton);
        QTRY_COMPARE(successMessage(env), u"Venda cancelada com sucesso!"_s);
        QCOMPARE(m_workplace->device.callCount(), 2);
        QCOMPARE(m_workplace->device.received(1, "function"), "CancelarUltimaVenda");
        QCOMPARE(m_workplace->device.received(1, "chave"), (u"CFe"_s + *held.accessKey).toLatin1());
        QTRY_VERIFY(QFile::exists(cancellationFile()));
        QCOMPARE(cancellations(env.backend), 1);
        // At the end exactly one overlay is open.
        QCOMPARE(env.overlays().overlays().size(), 1);
    }

    void aSaleThatCannotBeFetchedIsNotCancelled_data() { screenRows(); }

    void aSaleThatCannotBeFetchedIsNotCancelled()
    {
        QFETCH(QString, screen);
        UiTestEnvironment env;
        signInAtTheSatUnit();
        acceptCancellations(env.backend);
        const Sale held = issued();
        // A failing fetch must stop the cancellation before both the SAT and the backend.
        env.backend.on("GET", salePath, FakeBackend::json(500, R"({"messages":["falhou"]})"));
        ui::AlertDialog *dialog = openCancellation(env, screen, productSale());
        QVERIFY(dialog);
        // Null once the dialog is deleted, so the comparison below shows the same dialog is on top
        // again.
        const QPointer<ui::AlertDialog> cancelDialog(dialog);

        QTest::mouseClick(confirmButton(dialog), Qt::LeftButton);
        QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
        QCOMPARE(env.topDialogMessage(), u"Não foi possivel cancelar a venda!"_s);
        // The count of 1 is only the issue made by issued().
        QCOMPARE(m_workplace->device.callCount(), 1);
        QCOMPARE(cancellations(env.backend), 0);
        QVERIFY(!QFile::exists(cancellationFile()));
        // Only the sales list is checked for a retry.
        if (screen == registerSales)
            return;

        // The sales list keeps its dialog, with the reason, for another try.
        QTest::mouseClick(action(env.topDialog(), u"Fechar"_s), Qt::LeftButton);
        QTRY_COMPARE(env.topDialog(), cancelDialog.data());
        // Replaces the 500 answer, so the second press fetches the issued sale.
        holdAtTheBackend(env.backend, held);
        QTest::mouseClick(confirmButton(dialog), Qt::LeftButton);
        QTRY_COMPARE(successMessage(env), u"Venda cancelada com sucesso!"_s);
        QCOMPARE(m_workplace->device.callCount(), 2);
        QCOMPARE(cancellations(env.backend), 1);
    }

    // Presses while the sale is being fetched start no second cancellation.
    void oneConfirmationCancelsOnce()
    {
        UiTestEnvironment env;
        signInAtTheSatUnit();
        acceptCancellations(env.backend);
        holdAtTheBackend(env.backend, issued());
        // Delays only the sale's fetch by 300 ms, so the further presses land while it is pending.
        env.backend.setDelay([](const FakeBackend::Request &request) {
            return request.method == "GET" && request.path == salePath ? 300 : 0;
        });
        ui::AlertDialog *dialog = openCancellation(env, salesList, productSale());
        QVERIFY(dialog);

        QTest::mouseClick(confirmButton(dialog), Qt::LeftButton);
        QTest::mouseClick(confirmButton(dialog), Qt::LeftButton);
        // Return in the reason box is a third attempt to confirm.
        QTest::keyClick(dialog->findChild<QPlainTextEdit *>(u"cancelReason"_s), Qt::Key_Return);
        QTRY_COMPARE(successMessage(env), u"Venda cancelada com sucesso!"_s);
        // However many presses there were: one fetch, one SAT cancel after the issue, and one
        // DELETE.
        QCOMPARE(env.backend.requestsTo("GET", salePath).size(), 1);
        QCOMPARE(m_workplace->device.callCount(), 2);
        QCOMPARE(cancellations(env.backend), 1);
    }

private:
    // The sale issued through the fake SAT just now.
    Sale issued()
    {
        // Sends the sale's XML to the fake SAT through the unit's model, so every test that calls
        // this has the issue as the device's first call.
        Sale sold = productSale();
        const Company unit = *SignedInState::company();
        const SatAnswer answer =
            SatService(unit.satModel)
                .enviarDados(*unit.satActivationCode, NfcService::saleXml(sold));
        // qFatal stops the whole run, not just this test.
        if (!answer.chaveConsulta)
            qFatal("the fake SAT issued nothing");
        // Keeps the key without its first three characters, and an emission time of now, which is
        // within the cancellation window.
        sold.accessKey = answer.chaveConsulta->mid(3);
        sold.emissionAt = QDateTime::currentDateTime();
        return sold;
    }

    // Shared by every test; reset in init.
    std::unique_ptr<FakeSatWorkplace> m_workplace;
};

QTEST_MAIN(SaleCancellationTest)
#include "tst_sale_cancellation.moc"
