#include "app/views/cashier/position_modal.h"
#include "app/views/cashier/sales_cashier.h"
#include "fiscal/fiscal_samples.h"
#include "services/storage/signed_in_state.h"
#include "support/signed_in_store.h"
#include "support/tips.h"
#include "support/ui_test_environment.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;
using Action = RegisterSalesView::Action;

namespace {

constexpr int daySales = 3000;
constexpr qint64 firstId = 70000;
constexpr int registerId = 318;
const QString nbsp = QString(QChar(0x00A0));

// The name of the customer of the sale listed at `at`: long, with "&", accents, dashes and
// typographic quotes.
QString customerAt(int at)
{
    return u"Maria “Tina” D’Ávila – Conceição & Filhos Cosméticos Ltda nº %1"_s.arg(at);
}

// The total of the sale listed at `at`, in the thousands, as the backend writes it.
QString totalAt(int at)
{
    return u"%1.%2"_s.arg(1000 + at).arg(at % 100, 2, 10, QChar(u'0'));
}

// What the row shows of that total.
QString shownTotalAt(int at)
{
    const int reais = 1000 + at;
    return u"R$"_s + nbsp +
           u"%1.%2,%3"_s.arg(reais / 1000)
               .arg(reais % 1000, 3, 10, QChar(u'0'))
               .arg(at % 100, 2, 10, QChar(u'0'));
}

// A register's day of sales as the backend lists them, oldest first; every seventh cancelled.
QByteArray dayAnswer()
{
    QJsonArray sales;
    for (int at = 0; at < daySales; ++at) {
        sales.append(QJsonObject{
            {u"id"_s, firstId + at},
            {u"status"_s, at % 7 == 6 ? u"CANCELED"_s : u"DONE"_s},
            {u"total"_s, totalAt(at)},
            {u"subtotal"_s, totalAt(at)},
            {u"discount"_s, u"0.0"_s},
            {u"created_at"_s, QDateTime(QDate(2026, 3, 5), QTime(8, 0))
                                  .addSecs(qint64(at) * 10)
                                  .toString(u"yyyy-MM-ddTHH:mm:ss.zzz-03:00"_s)},
            {u"cashier_id"_s, registerId},
            {u"customer"_s, QJsonObject{{u"id"_s, 900 + at}, {u"short_name"_s, customerAt(at)}}},
            {u"salesman"_s,
             QJsonObject{{u"id"_s, 27}, {u"name"_s, u"José Henrique de Albuquerque Júnior"_s}}},
            {u"sale_items"_s, QJsonArray{}},
            {u"sale_payments"_s, QJsonArray{}},
        });
    }
    return QJsonDocument(QJsonObject{{u"content"_s, sales}}).toJson(QJsonDocument::Compact);
}

// The row of the sale listed at `at`: the last sale on top.
int rowOf(int at)
{
    return daySales - 1 - at;
}

// The register's sales, opened through "VENDAS" of the position dialog, the table shown.
SalesCashier *openTheDay(testing::UiTestEnvironment &env)
{
    env.backend.on("GET", u"/cms/v1/cashiers/%1/sales"_s.arg(registerId),
                   FakeBackend::json(200, dayAnswer()));
    CheckCashier check;
    check.id = registerId;
    PositionModal::open({PositionCashier()}, {check});
    auto *position = qobject_cast<PositionModal *>(env.topDialog());
    if (!position)
        return nullptr;
    QTest::mouseClick(position->findChild<QPushButton *>(u"salesButton"_s), Qt::LeftButton);
    if (!QTest::qWaitFor([&env] { return qobject_cast<SalesCashier *>(env.topDialog()); }, 20000))
        return nullptr;
    auto *dialog = qobject_cast<SalesCashier *>(env.topDialog());
    if (!QTest::qWaitFor([dialog] { return dialog->view()->isVisible(); }, 20000))
        return nullptr;
    return dialog;
}

// Brings the row into sight, and tells whether it is in sight whole.
bool scrollToRow(const SalesCashier *dialog, int row)
{
    RegisterSalesView *view = dialog->view();
    view->scrollTo(dialog->model()->index(row, 0));
    const QRect cell = view->visualRect(dialog->model()->index(row, SalesCashier::actionsColumn));
    return view->viewport()->rect().contains(cell);
}

void clickAction(const SalesCashier *dialog, int row, Action action)
{
    const QRect button = dialog->view()->actionRect(row, action);
    QVERIFY2(button.isValid(), qPrintable(u"row %1"_s.arg(row)));
    QTest::mouseClick(dialog->view()->viewport(), Qt::LeftButton, {}, button.center());
}

// Sales at the top, in the middle and at the bottom of a day of thousands, none cancelled.
void saleRows()
{
    QTest::addColumn<int>("at");
    QTest::newRow("the last sale, on top") << daySales - 1;
    QTest::newRow("a sale in the middle") << daySales / 2 + 1;
    QTest::newRow("the first sale, at the bottom") << 0;
}

} // namespace

class RegisterSalesTest : public QObject
{
    Q_OBJECT

private slots:
    void showsEverySaleOfALongDayWhereverItIsScrolledTo_data()
    {
        saleRows();
        QTest::newRow("a cancelled sale") << 2995;
    }

    void showsEverySaleOfALongDayWhereverItIsScrolledTo()
    {
        QFETCH(int, at);
        testing::UiTestEnvironment env;
        SalesCashier *dialog = openTheDay(env);
        QVERIFY(dialog);
        QCOMPARE(dialog->model()->rowCount(), daySales);
        const int row = rowOf(at);
        QVERIFY(scrollToRow(dialog, row));

        const RegisterSalesModel *rows = dialog->model();
        const QString time =
            QDateTime(QDate(2026, 3, 5), QTime(8, 0)).addSecs(qint64(at) * 10).toString(u"HH:mm"_s);
        QCOMPARE((QStringList{rows->index(row, SalesCashier::dateColumn).data().toString(),
                              rows->index(row, SalesCashier::timeColumn).data().toString(),
                              rows->index(row, SalesCashier::totalColumn).data().toString()}),
                 (QStringList{u"05/03"_s, time, shownTotalAt(at)}));
        const QModelIndex customer = rows->index(row, SalesCashier::customerColumn);
        QCOMPARE(customer.data().toString(), customerAt(at));
        // The name is cut with "…" and shows whole under the pointer.
        QTRY_VERIFY(dialog->view()->shownText(customer).endsWith(u'…'));
        QCOMPARE(testing::tipAt(dialog->view()->viewport(),
                                dialog->view()->visualRect(customer).center()),
                 customerAt(at));
        const bool canceled = at % 7 == 6;
        QCOMPARE(rows->index(row, SalesCashier::statusColumn).data().toString(),
                 canceled ? u"CANCELADA"_s : u"REALIZADA"_s);
        QCOMPARE(dialog->view()->actionRect(row, Action::cancel).isValid(), !canceled);
        QVERIFY(dialog->view()->viewport()->rect().contains(
            dialog->view()->actionRect(row, Action::details)));
        QCOMPARE(testing::tipAt(dialog->view()->viewport(),
                                dialog->view()->actionRect(row, Action::details).center()),
                 u"Detalhes"_s);
    }

    void opensTheDetailsOfTheSaleOfTheRow_data() { saleRows(); }

    void opensTheDetailsOfTheSaleOfTheRow()
    {
        QFETCH(int, at);
        testing::UiTestEnvironment env;
        SalesCashier *dialog = openTheDay(env);
        QVERIFY(dialog);
        QVERIFY(scrollToRow(dialog, rowOf(at)));
        clickAction(dialog, rowOf(at), Action::details);
        QTRY_COMPARE(env.topDialog()->objectName(), u"salesInfo"_s);
        QCOMPARE(env.topDialogTitle(), u"VENDA 00%1"_s.arg(firstId + at));
    }

    // The sale goes to the backend alone (no SAT outside São Paulo), once; its row shows it
    // cancelled, with no cancel button, before every dialog closes.
    void cancelsTheSaleOfTheRowOnce_data() { saleRows(); }

    void cancelsTheSaleOfTheRowOnce()
    {
        QFETCH(int, at);
        testing::UiTestEnvironment env;
        testing::signInStore();
        Company unit = testing::unitWithEnvironment(1);
        unit.state = u"MG"_s;
        SignedInState::setCompany(unit);
        const qint64 id = firstId + at;
        env.backend.on("DELETE", u"/cms/v1/pos/%1"_s.arg(id),
                       FakeBackend::json(200, R"({"content":{}})"));
        env.backend.on(
            "GET", u"/cms/v1/sales/%1"_s.arg(id),
            FakeBackend::json(
                200,
                QJsonDocument(QJsonObject{{u"content"_s,
                                           QJsonObject{{u"id"_s, id}, {u"status"_s, u"DONE"_s}}}})
                    .toJson(QJsonDocument::Compact)));
        env.navigator().replaceAll(new QWidget);
        SalesCashier *dialog = openTheDay(env);
        QVERIFY(dialog);
        const int row = rowOf(at);
        QVERIFY(scrollToRow(dialog, row));

        // What the row shows when the model announces its change, and which rows changed.
        QStringList changes;
        const RegisterSalesModel *rows = dialog->model();
        connect(
            rows, &QAbstractItemModel::dataChanged, dialog,
            [&changes, rows, dialog](const QModelIndex &from, const QModelIndex &to) {
                changes.append(
                    u"rows %1-%2: %3, cancel %4"_s.arg(from.row())
                        .arg(to.row())
                        .arg(rows->index(from.row(), SalesCashier::statusColumn).data().toString())
                        .arg(dialog->view()->actionRect(from.row(), Action::cancel).isValid()
                                 ? u"shown"_s
                                 : u"gone"_s));
            });
        clickAction(dialog, row, Action::cancel);
        ui::AlertDialog *reason = env.topDialog();
        QCOMPARE(reason->objectName(), u"cancelSaleDialog"_s);
        reason->findChild<QPlainTextEdit *>(u"cancelReason"_s)->insertPlainText(u"Duplicada"_s);
        QTest::mouseClick(reason->findChild<QPushButton *>(u"cancelDialogConfirm"_s),
                          Qt::LeftButton);
        QCOMPARE(changes, QStringList{u"rows %1-%1: CANCELADA, cancel gone"_s.arg(row)});
        const auto successText = [&env] {
            const ui::Overlay *overlay = env.overlays().top();
            const auto *label =
                overlay ? overlay->card()->findChild<QLabel *>(u"successMessage"_s) : nullptr;
            return label ? label->text() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(successText(), u"Venda cancelada com sucesso!"_s, 20000);
        QCOMPARE(env.backend.requestsTo("DELETE", u"/cms/v1/pos/%1"_s.arg(id)).size(), 1);
        int deletions = 0;
        for (const FakeBackend::Request &request : env.backend.requests())
            deletions += request.method == "DELETE" ? 1 : 0;
        QCOMPARE(deletions, 1);
    }

    // Tab goes from button to button down the rows, scrolling with them; the space key acts on
    // the button that holds the focus.
    void theKeyboardReachesTheButtonsOfEveryRow()
    {
        testing::UiTestEnvironment env;
        SalesCashier *dialog = openTheDay(env);
        QVERIFY(dialog);
        RegisterSalesView *view = dialog->view();
        env.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env.window.get()));
        view->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(view->hasFocus());
        // The last sale, on top, is not cancelled: its cancel button first, then its details.
        QVERIFY(view->hasFocusOn(0, Action::cancel));
        QTest::keyClick(view, Qt::Key_Tab);
        QVERIFY(view->hasFocusOn(0, Action::details));
        // The button with the focus is ringed in the primary colour, not the whole table.
        QVERIFY(!view->findChild<QWidget *>(u"focusRing"_s));
        const QRect details = view->actionRect(0, Action::details);
        const QImage shot = view->viewport()->grab(details).toImage();
        QCOMPARE(shot.pixelColor(1, shot.height() / 2), QColor(0x00, 0x37, 0x4b));
        // Down to the row of a cancelled sale, which has only its details.
        int canceledRow = 0;
        while (dialog->model()->index(canceledRow, SalesCashier::statusColumn).data() !=
               u"CANCELADA"_s)
            ++canceledRow;
        for (int row = 1; row <= canceledRow; ++row) {
            const bool cancellable = view->actionRect(row, Action::cancel).isValid();
            QTest::keyClick(view, Qt::Key_Tab);
            if (cancellable)
                QTest::keyClick(view, Qt::Key_Tab);
        }
        QVERIFY(view->hasFocusOn(canceledRow, Action::details));
        QTest::keyClick(view, Qt::Key_Backtab);
        QVERIFY(view->hasFocusOn(canceledRow - 1, Action::details));
        QTest::keyClick(view, Qt::Key_Space);
        QTRY_COMPARE(env.topDialog()->objectName(), u"salesInfo"_s);
        QCOMPARE(env.topDialogTitle(),
                 u"VENDA 00%1"_s.arg(firstId + daySales - 1 - (canceledRow - 1)));
    }
};

QTEST_MAIN(RegisterSalesTest)
#include "tst_register_sales.moc"
