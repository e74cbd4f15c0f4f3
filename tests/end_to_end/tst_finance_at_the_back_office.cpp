/*
 * Exercises the back office's money screens end to end against the demo backend. It makes two
 * sales credited to two professionals, one paid in cash and one by card, then a withdrawal from
 * the open register. It then checks the per-professional sales report with its payment-method
 * details, and the day's finance entries, where the withdrawal is deleted. The helpers drive the
 * drawer's Financeiro group, the professional picker, the chain of cashier dialogs that ends in a
 * withdrawal and the date picker of the entries page, and they read table cells that hold either a
 * label or a button. The later checks rely on the sale ids and amounts produced by the earlier
 * steps, so the steps must run in this order.
 */
#include "app/views/cashier/entry_page.h"
#include "app/views/cashier/position_modal.h"
#include "app/views/cashier/sangria_modal.h"
#include "app/views/entries/entries_list_view.h"
#include "app/views/entries/entry.h"
#include "app/views/home_page/drawer_tile.h"
#include "app/views/report/details_modal.h"
#include "app/views/report/sale_professional_list_view.h"
#include "app/views/report/sales.h"
#include "app/views/sales/modal_professional.h"
#include "counter.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace pdv;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString operatorName = u"Helena Duarte Vasconcelos"_s;
const QString beatriz = u"Beatriz Nunes Carvalho"_s;
// Amounts are shown with a no-break space after the currency sign, so expected texts must use this
// character and not an ordinary space.
const QString nbsp = QString(QChar(0x00A0));

QString reais(const QString &amount)
{
    // For example, reais("34,90") gives "R$", then the no-break space, then "34,90".
    return u"R$"_s + nbsp + amount;
}

HomePage *home(const Counter &counter)
{
    // Null whenever the current page is not the home page.
    return qobject_cast<HomePage *>(counter.navigator().current());
}

// Chooses an entry of the drawer's "Financeiro" group; `picture` shows the open drawer first.
void openFinance(Counter &counter, const QString &item, const QString &picture = {})
{
    home(counter)->openDrawer();
    // Clicking the group header toggles it, so it is clicked only when collapsed; clicking an
    // expanded group would hide the item chosen next.
    if (!home(counter)->drawerItem(u"Financeiro"_s)->isExpanded())
        QTest::mouseClick(home(counter)->drawerItem(u"Financeiro"_s), Qt::LeftButton);
    if (!picture.isEmpty()) {
        QTest::qWait(300);
        saveScreenshot(counter.window->grab(), picture);
    }
    QTest::mouseClick(home(counter)->drawerItem(item), Qt::LeftButton);
}

void creditTheSaleTo(Counter &counter, const QString &name)
{
    // Opens the professional picker from the sales page; the chosen professional is credited with
    // the sale started next.
    QTest::mouseClick(salesPage(counter)->findChild<QPushButton *>(u"changeProfessional"_s),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(counter.top<ModalProfessional>(), stepTimeoutMs);
    // The tiles are searched only once the list of professionals has loaded.
    QTRY_VERIFY_WITH_TIMEOUT(!counter.top<ModalProfessional>()->professionals().isEmpty(),
                             stepTimeoutMs);
    for (QAbstractButton *tile :
         counter.top<ModalProfessional>()->findChildren<QAbstractButton *>(u"professionalTile"_s)) {
        // Tiles are matched by the text of their name label; with no match nothing is clicked and
        // the final wait times out.
        if (tile->findChild<QLabel *>(u"professionalName"_s)->text() == name) {
            QTest::mouseClick(tile, Qt::LeftButton);
            break;
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(!counter.top<ModalProfessional>(), stepTimeoutMs);
}

// A withdrawal from the open register, through its position and entries dialogs.
void withdraw(Counter &counter, const QString &typed)
{
    // The screen asks for the position of the register its check found.
    QTRY_VERIFY_WITH_TIMEOUT(salesPage(counter)->openRegisterFlow()->openRegisterId(),
                             stepTimeoutMs);
    QTest::mouseClick(salesPage(counter)->findChild<QPushButton *>(u"cashierPosition"_s),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(counter.top<PositionModal>(), stepTimeoutMs);
    // The withdrawal is reached through three nested dialogs: the position, then the entries, then
    // the withdrawal form.
    QTest::mouseClick(buttonNamed(counter.top<PositionModal>(), u"entriesButton"_s),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(counter.top<EntryPage>(), stepTimeoutMs);
    QTest::mouseClick(buttonNamed(counter.top<EntryPage>(), u"entryWithdrawal"_s), Qt::LeftButton);
    QTRY_VERIFY(counter.top<SangriaModal>());
    // The amount is typed as digits in cents: "2000" later appears as R$ 20,00 in the entries
    // list.
    counter.top<SangriaModal>()->amountField()->insert(typed);
    QTest::mouseClick(buttonNamed(counter.top<SangriaModal>(), u"sangriaSubmit"_s), Qt::LeftButton);
    // Every dialog closes, and the success card that follows closes itself.
    QTRY_VERIFY_WITH_TIMEOUT(counter.overlays().top() &&
                                 counter.overlays().top()->card()->objectName() == u"successCard"_s,
                             stepTimeoutMs);
    // The test continues only once every overlay is gone, so later drawer clicks reach the page.
    QTRY_VERIFY_WITH_TIMEOUT(!counter.overlays().top(), stepTimeoutMs);
}

int rowOf(const QTableWidget *table, int column, const QString &text)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        // A cell holds either a label or a widget with a push button inside. Rows with no widget
        // in that column are skipped, and -1 means no row matched.
        QWidget *cell = table->cellWidget(row, column);
        const auto *label = qobject_cast<QLabel *>(cell);
        const auto *button = cell ? cell->findChild<QPushButton *>() : nullptr;
        if ((label && label->text() == text) || (button && button->text() == text))
            return row;
    }
    return -1;
}

QStringList reportLine(const QTableWidget *table, int row)
{
    QStringList texts;
    // Reads every column to the left of the details column, whose cell holds the details button.
    for (int column = 0; column < SaleProfessionalListView::detailsColumn; ++column)
        texts.append(cellText(table, row, column));
    return texts;
}

// Picks `day` in the entries page's date picker, leaving a picture of the picker to the tour.
void pickDay(Counter &counter, Entry *page, QDate day, const QString &picture = {})
{
    QTest::mouseClick(page->findChild<QPushButton *>(u"entriesDateButton"_s), Qt::LeftButton);
    QTRY_VERIFY(counter.top<ui::AlertDialog>() &&
                counter.top<ui::AlertDialog>()->objectName() == u"datePicker"_s);
    counter.top<ui::AlertDialog>()->findChild<QCalendarWidget *>()->setSelectedDate(day);
    if (!picture.isEmpty()) {
        QTest::qWait(300);
        saveScreenshot(counter.window->grab(), picture);
    }
    // Confirming the day already shown still reloads it, which the test uses to refresh the list
    // after a deletion.
    QTest::mouseClick(buttonNamed(counter.top<ui::AlertDialog>(), u"datePickerOk"_s),
                      Qt::LeftButton);
}

} // namespace

// The back office's money against the demo backend: two sales by two professionals in two
// methods and a withdrawal, then the day's finance entries with the withdrawal deleted, and the
// report of sales per professional.
class FinanceAtTheBackOfficeTest : public QObject
{
    Q_OBJECT

private slots:
    // Sets PDV_PRINT_TO_FILE to the temporary directory once, before the test function runs.
    void initTestCase() { qputenv("PDV_PRINT_TO_FILE", QDir::tempPath().toUtf8()); }

    void aDaysMoneyInTheBackOffice()
    {
        Counter counter;
        signIn(counter, moema);
        openRegister(counter);

        // 34,90 in cash with 15,10 of change, by the operator; 44,90 by card, by Beatriz.
        tapCard(counter, shampoo);
        // The digits are cents: "5000" is 50,00, and 50,00 minus 34,90 gives the change.
        payInCash(counter, u"5000"_s);
        // The sale's id is kept so that its row can be found among the finance entries later.
        const qint64 cashSale = lastSale(counter.backend).value(u"id"_s).toInteger();
        startNewSale(counter);
        // The professional is credited before the item is tapped, so the card sale belongs to the
        // second professional.
        creditTheSaleTo(counter, beatriz);
        tapCard(counter, argan);
        payByCard(counter, u"4490"_s);
        const qint64 cardSale = lastSale(counter.backend).value(u"id"_s).toInteger();
        startNewSale(counter);
        withdraw(counter, u"2000"_s);

        // The report of today: each professional with their sales, and the total.
        openFinance(counter, u"Relatório de Vendas"_s, u"56-drawer-sales-report"_s);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Sales *>(counter.body()), stepTimeoutMs);
        auto *report = qobject_cast<Sales *>(counter.body());
        // The report fills asynchronously, so rows are read only after its items arrive.
        QTRY_VERIFY_WITH_TIMEOUT(!report->filteredItems().isEmpty(), stepTimeoutMs);
        const QTableWidget *table = report->listView();
        const int helenaRow =
            rowOf(table, SaleProfessionalListView::professionalColumn, operatorName);
        const int beatrizRow = rowOf(table, SaleProfessionalListView::professionalColumn, beatriz);
        // Both professionals must have a row; rowOf gives -1 when a name is absent.
        QVERIFY(helenaRow >= 0 && beatrizRow >= 0);
        QCOMPARE(reportLine(table, helenaRow),
                 (QStringList{operatorName, u"1"_s, reais(u"34,90"_s), reais(u"0,00"_s),
                              reais(u"34,90"_s), reais(u"34,90"_s)}));
        QCOMPARE(reportLine(table, beatrizRow),
                 (QStringList{beatriz, u"1"_s, reais(u"44,90"_s), reais(u"0,00"_s),
                              reais(u"44,90"_s), reais(u"44,90"_s)}));
        // The total row is the last one. Its fifth value is the average per sale for the whole
        // day: 79,80 over 2 sales gives 39,90. For each single-sale row that value equals the
        // sale.
        QCOMPARE(reportLine(table, table->rowCount() - 1),
                 (QStringList{u"TOTAL"_s, u"2"_s, reais(u"79,80"_s), reais(u"0,00"_s),
                              reais(u"39,90"_s), reais(u"79,80"_s)}));
        saveScreenshot(counter.window->grab(), u"57-sales-report"_s);

        // Beatriz's card sale under its method, the names arriving from the backend.
        QTest::mouseClick(table->cellWidget(beatrizRow, SaleProfessionalListView::detailsColumn)
                              ->findChild<QToolButton *>(u"paymentDetailsButton"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(counter.top<DetailsModal>());
        DetailsModal *methods = counter.top<DetailsModal>();
        QTRY_VERIFY_WITH_TIMEOUT(!methods->paymentMethods().isEmpty(), stepTimeoutMs);
        // Both methods are listed even when one has nothing, so the cash line shows 0,00 and the
        // card line holds the whole 44,90.
        QCOMPARE(methods->table()->item(0, DetailsModal::methodColumn)->text(), u"Dinheiro"_s);
        QCOMPARE(methods->table()->item(0, DetailsModal::amountColumn)->text(), reais(u"0,00"_s));
        QCOMPARE(methods->table()->item(1, DetailsModal::methodColumn)->text(),
                 u"Cartão de Crédito"_s);
        QCOMPARE(methods->table()->item(1, DetailsModal::amountColumn)->text(), reais(u"44,90"_s));
        saveScreenshot(counter.window->grab(), u"58-sales-report-methods"_s);
        QTest::mouseClick(buttonNamed(methods, u"paymentDetailsClose"_s), Qt::LeftButton);
        QTRY_VERIFY(!counter.overlays().top());

        // Today's entries: the two sales and the withdrawal of the open register.
        openFinance(counter, u"Lançamentos"_s);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Entry *>(counter.body()), stepTimeoutMs);
        auto *entries = qobject_cast<Entry *>(counter.body());
        // There must be at least three entries, the two sales and the withdrawal; other entries
        // may also be present.
        QTRY_VERIFY_WITH_TIMEOUT(entries->filteredItems().size() >= 3, stepTimeoutMs);
        QTableWidget *list = entries->listView()->table();
        const int cashRow =
            rowOf(list, EntriesListView::relatedColumn, u"VENDA %1"_s.arg(cashSale));
        // The withdrawal is listed as "Despesa" in the related column.
        const int withdrawalRow = rowOf(list, EntriesListView::relatedColumn, u"Despesa"_s);
        QVERIFY(cashRow >= 0 && withdrawalRow >= 0);
        QVERIFY(rowOf(list, EntriesListView::relatedColumn, u"VENDA %1"_s.arg(cardSale)) >= 0);
        QCOMPARE(cellText(list, cashRow, EntriesListView::amountColumn), reais(u"34,90"_s));
        QCOMPARE(cellText(list, withdrawalRow, EntriesListView::amountColumn), reais(u"20,00"_s));
        // The label in the cashier column reads ABERTO because the register is still open.
        QCOMPARE(list->cellWidget(withdrawalRow, EntriesListView::cashierColumn)
                     ->findChild<QLabel *>()
                     ->text(),
                 u"ABERTO"_s);
        saveScreenshot(counter.window->grab(), u"59-finance-entries"_s);

        // The withdrawal deleted; it leaves the list once the day is loaded again.
        QTest::mouseClick(list->cellWidget(withdrawalRow, EntriesListView::actionColumn)
                              ->findChild<QToolButton *>(u"deleteEntryButton"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(counter.top<ui::AlertDialog>());
        // QPointer turns null if the dialog is destroyed, so the later comparison never touches a
        // deleted object.
        QPointer<ui::AlertDialog> confirmation = counter.top<ui::AlertDialog>();
        QTest::mouseClick(buttonNamed(confirmation, u"deleteEntryOk"_s), Qt::LeftButton);
        // The success card goes on top of the confirmation dialog, which is still open.
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<ui::AlertDialog>() &&
                                     counter.top<ui::AlertDialog>()->objectName() ==
                                         u"successCard"_s,
                                 stepTimeoutMs);
        // When the success card closes, the same confirmation dialog is back on top, and its
        // cancel button then closes it.
        QTRY_COMPARE_WITH_TIMEOUT(counter.top<ui::AlertDialog>(), confirmation.data(), 10'000);
        QTest::mouseClick(buttonNamed(confirmation, u"deleteEntryCancel"_s), Qt::LeftButton);
        QTRY_VERIFY(!counter.overlays().top());
        // The count is taken before reloading, since the deletion shows only once the day loads
        // again.
        const qsizetype before = entries->filteredItems().size();
        pickDay(counter, entries, QDate::currentDate(), u"60-entries-date-picker"_s);
        QTRY_COMPARE_WITH_TIMEOUT(entries->filteredItems().size(), before - 1, stepTimeoutMs);
        // After the reload, no row in the related column reads "Despesa".
        QCOMPARE(rowOf(list, EntriesListView::relatedColumn, u"Despesa"_s), -1);
    }
};

QTEST_MAIN(FinanceAtTheBackOfficeTest)
#include "tst_finance_at_the_back_office.moc"
