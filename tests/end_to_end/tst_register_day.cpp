/*
 * Drives the real window through one register's whole day against the demo backend, as a single
 * ordered test where each step starts from the screen the previous one left. A register is opened,
 * two sales are made, and entries are posted through the position modal. The position's amounts
 * are checked, the opening amount is edited, and the register is closed. It is then found in the
 * history and reopened. Each step clicks a widget by object name and then waits for the overlay or
 * page it should bring up before touching it. The register id read after opening ties the backend
 * record and the reopened register back to the same register.
 */
#include "app/views/cashier/cashier_details_modal.h"
#include "app/views/cashier/cashiers.h"
#include "app/views/cashier/cashiers_list_view.h"
#include "app/views/cashier/cost_modal.h"
#include "app/views/cashier/edit_modal.h"
#include "app/views/cashier/entry_page.h"
#include "app/views/cashier/fechar_caixa_modal.h"
#include "app/views/cashier/position_modal.h"
#include "app/views/cashier/sales_cashier.h"
#include "app/views/cashier/sangria_modal.h"
#include "app/views/sales/sales_show.h"
#include "counter.h"
#include "services/storage/signed_in_state.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace pdv;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Currency labels put a non-breaking space, not a plain one, between "R$" and the amount, so
// expected texts must be built with this character to compare equal.
const QString nbsp = QString(QChar(0x00A0));

// For example, reais("34,90") gives "R$", U+00A0, "34,90", with the Brazilian decimal comma as the
// labels show it.
QString reais(const QString &amount)
{
    return u"R$"_s + nbsp + amount;
}

// Null while no alert dialog is on top, which is why callers use it as the condition of
// QTRY_VERIFY before clicking into it.
ui::AlertDialog *topDialog(const Counter &counter)
{
    return counter.top<ui::AlertDialog>();
}

// "POSIÇÃO DO CAIXA" on the new-sale screen.
PositionModal *openPosition(Counter &counter)
{
    // The screen asks for the position of the register its check found.
    if (!QTest::qWaitFor(
            [&] { return salesPage(counter)->openRegisterFlow()->openRegisterId().has_value(); },
            stepTimeoutMs))
        return nullptr;
    // The click only happens once the sales page knows which register is open; on a timeout either
    // wait returns nullptr, so every caller wraps the result in QVERIFY.
    QTest::mouseClick(salesPage(counter)->findChild<QPushButton *>(u"cashierPosition"_s),
                      Qt::LeftButton);
    // Re-queried on every poll because the modal is only created some time after the click.
    const auto shown = [&counter] {
        return counter.top<PositionModal>();
    };
    return QTest::qWaitFor([&] { return shown() != nullptr; }, stepTimeoutMs) ? shown() : nullptr;
}

// Reads the amount label of a position line, named after the line plus "Amount", e.g.
// "openingLine" gives "openingLineAmount". A missing label yields "(none)", so QCOMPARE fails with
// a readable value instead of dereferencing null.
QString line(const PositionModal *position, const QString &name)
{
    const auto *label = position->findChild<QLabel *>(name + u"Amount"_s);
    return label ? label->text() : u"(none)"_s;
}

} // namespace

// A register's whole day at the São Paulo unit against the demo backend: opened, two sales, a
// withdrawal, a top-up and an expense, its position, a new opening amount, the closing, the
// history and the reopening.
class RegisterDayTest : public QObject
{
    Q_OBJECT

private slots:
    // Set once, before any Counter exists, to the temp directory; the sale end-to-end test unsets
    // this same variable so its receipts reach a CUPS capture queue instead.
    void initTestCase() { qputenv("PDV_PRINT_TO_FILE", QDir::tempPath().toUtf8()); }

    void aRegisterFromOpeningToReopening()
    {
        Counter counter;
        signIn(counter, moema);
        openRegister(counter);
        // The register id is filled in asynchronously after opening, so it must be waited for
        // before being dereferenced to keep it for the final checks.
        QTRY_VERIFY_WITH_TIMEOUT(salesPage(counter)->openRegisterFlow()->openRegisterId(),
                                 stepTimeoutMs);
        const qint64 registerId = *salesPage(counter)->openRegisterFlow()->openRegisterId();

        // 34,90 in cash with 15,10 of change, to a customer of the demo's; 44,90 by card.
        tapCard(counter, shampoo);
        // Attaches the demo customer with id 3 to the pending sale before it is paid.
        salesPage(counter)->handleSelectedCustomer(3,
                                                   u"Luciana Conceição Ferraz de Souza Araújo"_s);
        // Amounts are typed as digits in cents: "5000" is 50,00, leaving 15,10 of change on the
        // 34,90 shampoo, so the cash counted for the register is 34,90.
        payInCash(counter, u"5000"_s);
        startNewSale(counter);
        tapCard(counter, argan);
        // Exactly the argan price in cents, so no change; card payments appear in the position's
        // total but not in the cash closing.
        payByCard(counter, u"4490"_s);
        startNewSale(counter);

        // A withdrawal of 20,00 and a top-up of 10,00, each closing every dialog; an expense of
        // 5,50 for coffee, which leaves the entries dialog open.
        for (const auto &[button, typed] :
             {std::pair{u"entryWithdrawal"_s, u"2000"_s}, std::pair{u"entryTopUp"_s, u"1000"_s}}) {
            // Reopened on each pass because submitting an entry closes every overlay, as the wait
            // at the end of the loop checks.
            QVERIFY(openPosition(counter));
            QTest::mouseClick(buttonNamed(counter.top<PositionModal>(), u"entriesButton"_s),
                              Qt::LeftButton);
            QTRY_VERIFY(counter.top<EntryPage>());
            QTest::mouseClick(buttonNamed(counter.top<EntryPage>(), button), Qt::LeftButton);
            QTRY_VERIFY(counter.top<SangriaModal>());
            // "2000" and "1000" are cents, 20,00 and 10,00.
            counter.top<SangriaModal>()->amountField()->insert(typed);
            if (button == u"entryWithdrawal"_s)
                saveScreenshot(counter.window->grab(), u"36-register-withdrawal"_s);
            QTest::mouseClick(buttonNamed(counter.top<SangriaModal>(), u"sangriaSubmit"_s),
                              Qt::LeftButton);
            // Waiting for an empty overlay stack keeps the next pass from clicking into a modal
            // that is still closing.
            QTRY_VERIFY_WITH_TIMEOUT(!counter.overlays().top(), stepTimeoutMs);
        }
        QVERIFY(openPosition(counter));
        QTest::mouseClick(buttonNamed(counter.top<PositionModal>(), u"entriesButton"_s),
                          Qt::LeftButton);
        // Waits until the entries table has loaded its four rows so the screenshot shows the full
        // list.
        QTRY_COMPARE(counter.top<EntryPage>()->table()->rowCount(), 4);
        saveScreenshot(counter.window->grab(), u"34-register-entries"_s);
        QTest::mouseClick(buttonNamed(counter.top<EntryPage>(), u"entryExpense"_s), Qt::LeftButton);
        CostModal *expense = counter.top<CostModal>();
        QVERIFY(expense);
        // Categories arrive asynchronously; selecting before "Café e lanches" is listed would
        // leave findText at -1.
        QTRY_VERIFY(expense->categoryField()->findText(u"Café e lanches"_s) >= 0);
        expense->categoryField()->setCurrentIndex(
            expense->categoryField()->findText(u"Café e lanches"_s));
        expense->amountField()->insert(u"550"_s);
        expense->descriptionField()->insertPlainText(u"Café da tarde"_s);
        saveScreenshot(counter.window->grab(), u"35-register-expense"_s);
        QTest::mouseClick(buttonNamed(expense, u"costConfirm"_s), Qt::LeftButton);
        // Confirming an expense returns to the entries dialog rather than closing everything, so
        // the stack is unwound here down to the first route by hand.
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<EntryPage>(), stepTimeoutMs);
        counter.overlays().closeDownToFirstRoute();

        // closing = opening + cash net of change + top-ups - withdrawals - expenses
        PositionModal *position = openPosition(counter);
        QVERIFY(position);
        // Worked closing: 100,00 opening + 34,90 cash + 10,00 top-up - 20,00 withdrawal - 5,50
        // expense = 119,40. The total 79,80 is both sales, 34,90 + 44,90.
        QCOMPARE(line(position, u"openingLine"_s), reais(u"100,00"_s));
        QCOMPARE(line(position, u"paymentLine0"_s), reais(u"34,90"_s));
        QCOMPARE(line(position, u"paymentLine1"_s), reais(u"44,90"_s));
        QCOMPARE(line(position, u"outgoingLine"_s), reais(u"5,50"_s));
        QCOMPARE(line(position, u"pickupLine"_s), reais(u"20,00"_s));
        QCOMPARE(line(position, u"complementLine"_s), reais(u"10,00"_s));
        QCOMPARE(line(position, u"totalLine"_s), reais(u"79,80"_s));
        QCOMPARE(line(position, u"closingLine"_s), reais(u"119,40"_s));
        saveScreenshot(counter.window->grab(), u"30-register-position"_s);
        QTest::mouseClick(buttonNamed(position, u"salesButton"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<SalesCashier>(), stepTimeoutMs);
        // Exactly the two sales made above belong to this register.
        QCOMPARE(counter.top<SalesCashier>()->model()->rowCount(), 2);
        saveScreenshot(counter.window->grab(), u"37-register-sales"_s);
        // Pops only the sales list, leaving the position modal on top, whose pointer the next step
        // still uses.
        counter.overlays().back();

        // A new opening amount of 120,00; the new-sale screen comes back.
        QTest::mouseClick(position->findChild<QWidget *>(u"openingLine"_s), Qt::LeftButton);
        QTRY_VERIFY(counter.top<EditModal>());
        // Cleared first so the typed "12000" (120,00) does not append to the current amount.
        counter.top<EditModal>()->amountField()->clear();
        counter.top<EditModal>()->amountField()->insert(u"12000"_s);
        // Confirming the new opening amount replaces the sales page; the guarded pointer going
        // null, together with a new page being present, shows the replacement happened.
        const QPointer<SalesPage> before(salesPage(counter));
        QTest::mouseClick(buttonNamed(counter.top<EditModal>(), u"editConfirm"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(before.isNull() && salesPage(counter), stepTimeoutMs);
        position = openPosition(counter);
        QVERIFY(position);
        QCOMPARE(line(position, u"openingLine"_s), reais(u"120,00"_s));
        // The same movements on the new opening: 120,00 + 19,40 = 139,40.
        QCOMPARE(line(position, u"closingLine"_s), reais(u"139,40"_s));

        // The closing with 100,00 to the bank; the sales list follows.
        QTest::mouseClick(buttonNamed(position, u"closeRegisterButton"_s), Qt::LeftButton);
        FecharCaixaModal *closing = counter.top<FecharCaixaModal>();
        QVERIFY(closing);
        // The closing modal fetches its check of the register before it can be used.
        QTRY_VERIFY(closing->cashierCheck());
        // 100,00 to the bank, in cents.
        closing->depositField()->insert(u"10000"_s);
        saveScreenshot(counter.window->grab(), u"31-register-closing"_s);
        QTest::mouseClick(buttonNamed(closing, u"closingConfirm"_s), Qt::LeftButton);
        // A cashier id of -1 in the signed-in state is how the closed register shows up there.
        QTRY_COMPARE_WITH_TIMEOUT(SignedInState::cashierID(), std::optional<qint64>(-1),
                                  stepTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SalesShow *>(counter.body()), stepTimeoutMs);
        const QJsonObject closed =
            counter.backend.state().find(u"cashiers"_s, registerId).value_or(QJsonObject());
        // The backend stores cents: 13940 is the 139,40 closing amount shown on the position.
        QCOMPARE(closed.value(u"end_amount"_s).toInteger(), 13940);
        QCOMPARE(closed.value(u"deposit"_s).toInteger(), 10000);

        // The history from the drawer: this register first, closed, with the reopen icon.
        auto *home = qobject_cast<HomePage *>(counter.navigator().current());
        home->openDrawer();
        QTest::mouseClick(home->drawerItem(u"Financeiro"_s), Qt::LeftButton);
        QTest::mouseClick(home->drawerItem(u"Caixas"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Cashiers *>(counter.body()), stepTimeoutMs);
        QTableWidget *history = qobject_cast<Cashiers *>(counter.body())->listView()->table();
        // More than one row is needed so the second row exists for the negative reopen check.
        QTRY_VERIFY_WITH_TIMEOUT(history->rowCount() > 1, stepTimeoutMs);
        QCOMPARE(cellText(history, 0, CashiersListView::closedByColumn),
                 u"Helena Duarte Vasconcelos"_s);
        QCOMPARE(cellText(history, 0, CashiersListView::startAmountColumn),
                 u"R$"_s + nbsp + u"120,00"_s);
        QCOMPARE(cellText(history, 0, CashiersListView::endAmountColumn),
                 u"R$"_s + nbsp + u"139,40"_s);
        const auto cellButton = [history](int row, int column, const QString &name) {
            QWidget *cell = history->cellWidget(row, column);
            return cell ? cell->findChild<QToolButton *>(name) : nullptr;
        };
        // Only the newest register, row 0, offers reopening; the older one must not.
        QVERIFY(cellButton(0, CashiersListView::reopenColumn, u"reopenButton"_s));
        QVERIFY(!cellButton(1, CashiersListView::reopenColumn, u"reopenButton"_s));
        saveScreenshot(counter.window->grab(), u"32-register-history"_s);

        QTest::mouseClick(cellButton(0, CashiersListView::detailsColumn, u"detailsButton"_s),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<CashierDetailsModal>(), stepTimeoutMs);
        saveScreenshot(counter.window->grab(), u"33-register-details"_s);
        // Pops the details modal so the history table is clickable again.
        counter.overlays().back();

        // The reopening: the new-sale screen at once, which finds the register open again.
        QTest::mouseClick(cellButton(0, CashiersListView::reopenColumn, u"reopenButton"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(topDialog(counter));
        QTest::mouseClick(buttonNamed(topDialog(counter), u"reopenConfirm"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(salesPage(counter), stepTimeoutMs);
        // The reopened register must be the same one, and no opening modal may ask for a new
        // register.
        QTRY_COMPARE_WITH_TIMEOUT(salesPage(counter)->openRegisterFlow()->openRegisterId(),
                                  std::optional<qint64>(registerId), stepTimeoutMs);
        QVERIFY(!counter.top<OpenCashModal>());
    }
};

// Provides main() to run the slots with a QApplication.
QTEST_MAIN(RegisterDayTest)
#include "tst_register_day.moc"
