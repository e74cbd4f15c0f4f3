/*
 * Shows the register history as a paged table and carries out the actions of its rows. setCashiers
 * wraps the list in a CashierDataSource, which builds a widget for each cell on request: text for
 * times, names and amounts, a reopen button on the first row only, and a details button on each
 * row. The details button runs showDetails, which fetches the register's position and opens
 * CashierDetailsModal. The reopen button opens a confirmation whose Confirmar runs reopen; on
 * success it replaces the whole navigation stack with a new-sale home page.
 */
#include "cashiers_list_view.h"

#include "app/logic/money.h"
#include "app/tarvik_pdv.h"
#include "app/views/home_page/home_page.h"
#include "app/views/sales/sales_icons.h"
#include "cashier_details_modal.h"
#include "services/api/api_service_cashier.h"
#include "services/storage/signed_in_state.h"
#include "ui/alert_dialog.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/paged_table.h"
#include "ui/table_cells.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

#include <exception>

namespace pdv {

namespace {

// Eight headers in the order of the Column enum; the last two are blank because those columns hold
// only buttons.
const QStringList headers = {QStringLiteral("Aberto em"),
                             QStringLiteral("Aberto por"),
                             QStringLiteral("Valor Abertura"),
                             QStringLiteral("Fechado em"),
                             QStringLiteral("Fechado por"),
                             QStringLiteral("Valor Bruto de Vendas"),
                             QString(),
                             QString()};

const QColor primaryColor = QColor::fromRgba(TarvikPDV::primaryColor);
const QColor disabledColor = QColor::fromRgba(TarvikPDV::disabledColor);
const QColor iconColor(0xFF9E9E9E);
const QString dash = QStringLiteral("-");
const QString timeFormat = QStringLiteral("dd/MM/yyyy HH:mm");
constexpr int iconSize = ui::tableIconSize;
// The confirmation takes this share of the window's width, for example 0.3 of 1280 px gives 384
// px.
constexpr double confirmationShare = 0.3;

QString timeText(const std::optional<QDateTime> &time)
{
    // Times are converted to local time before formatting; an absent time gives an empty cell.
    return time ? time->toLocalTime().toString(timeFormat) : QString();
}

// "R$" and the money form of an amount text; an absent or unreadable amount counts as 0.
QString amountText(const std::optional<QString> &text)
{
    const std::optional<Money> amount = text ? Money::fromText(*text) : std::nullopt;
    // No space separates "R$" from the number here, unlike the details dialog's amounts.
    return QStringLiteral("R$") + amount.value_or(Money()).currencyTextWithoutSymbol();
}

// The context is only checked once the answer arrives; the dialog itself opens through the main
// OverlayHost, not over the context.
QCoro::Task<> showDetails(QPointer<QWidget> context, qint64 cashierId)
{
    QList<PositionCashier> positions;
    try {
        positions = co_await ApiService::getCashierPosition(cashierId);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The register's position could not be loaded:" << error.what();
        co_return;
    }
    if (!context)
        co_return;
    CashierDetailsModal::open(positions);
}

// The backend reopens the register; the new-sale screen then finds it open.
QCoro::Task<> reopen(QPointer<QWidget> context, QPointer<QPushButton> confirm)
{
    // Disabling the button keeps repeated taps from sending another request while one is pending.
    confirm->setEnabled(false);
    try {
        co_await ApiService::postReopenCashier();
    } catch (const std::exception &error) {
        // The confirmation stays open for another try.
        qWarning().noquote() << "The register could not be reopened:" << error.what();
        // The button may have been destroyed during the await, so it is re-enabled only if it
        // still exists.
        if (confirm)
            confirm->setEnabled(true);
        co_return;
    }
    if (!context)
        co_return;
    // replaceAll swaps the whole stack, so the history page is left and the new-sale screen
    // becomes the only page.
    ui::Navigator::main()->replaceAll(new HomePage(HomePage::newSale));
}

void showReopenConfirmation(QWidget *context)
{
    // The dialog's own title is left empty; the visible title is a label in the content.
    auto *dialog = new ui::AlertDialog(QString());
    dialog->setObjectName(QStringLiteral("reopenConfirmation"));
    // The width is taken from the window when the dialog opens and does not follow later resizes.
    dialog->setFixedWidth(int(context->window()->width() * confirmationShare));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *title = new QLabel(QStringLiteral("REABRIR CAIXA"));
    title->setObjectName(QStringLiteral("reopenTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold;"));
    auto *question = new QLabel(QStringLiteral("Deseja realmente reabrir o caixa?"));
    question->setObjectName(QStringLiteral("reopenQuestion"));
    question->setWordWrap(true);
    question->setStyleSheet(QStringLiteral("font-size: 19px;"));
    column->addWidget(title);
    column->addWidget(question);
    dialog->setContent(content);

    QPushButton *cancel = dialog->addAction(QStringLiteral("CANCELAR"));
    cancel->setObjectName(QStringLiteral("reopenCancel"));
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(disabledColor.name()));
    QPushButton *confirm = dialog->addAction(QStringLiteral("Confirmar"));
    confirm->setObjectName(QStringLiteral("reopenConfirm"));
    confirm->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(primaryColor.name()));

    // The overlay can be dismissed elsewhere before Cancel is tapped, so it is held through a
    // QPointer and checked.
    const QPointer<ui::Overlay> shown(ui::OverlayHost::main()->show(dialog));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [shown] {
        if (shown)
            shown->dismiss();
    });
    const QPointer<QWidget> alive(context);
    // With the dialog as context the connection ends with the dialog; Confirmar does not dismiss
    // the overlay itself.
    QObject::connect(confirm, &QPushButton::clicked, dialog,
                     [alive, confirm] { reopen(alive, confirm); });
}

// One row per register, in the order of the history.
class CashierDataSource : public ui::PagedTable::DataSource
{
public:
    // The source keeps its own list, so later changes to the caller's list do not reach the table.
    CashierDataSource(QList<Cashier> cashiers, QWidget *context)
        : m_cashiers(std::move(cashiers))
        , m_context(context)
    {}

    int rowCount() const override { return int(m_cashiers.size()); }

    QWidget *cell(int row, int column) const override
    {
        // A row outside the list yields no cell widget.
        if (row < 0 || row >= m_cashiers.size())
            return nullptr;
        const Cashier &cashier = m_cashiers.at(row);
        switch (column) {
        case CashiersListView::openedAtColumn:
            return ui::tableTextCell(timeText(cashier.createdAt));
        case CashiersListView::openedByColumn:
            return ui::tableTextCell(cashier.openedByName.value_or(QString()));
        case CashiersListView::startAmountColumn:
            return ui::tableTextCell(amountText(cashier.startAmount));
        case CashiersListView::closedAtColumn:
            // The close time is the record's update time, shown only when a closer's name exists;
            // an open register shows the dash.
            return ui::tableTextCell(cashier.closedByName ? timeText(cashier.updatedAt) : dash);
        case CashiersListView::closedByColumn:
            return ui::tableTextCell(cashier.closedByName.value_or(dash));
        case CashiersListView::endAmountColumn:
            return ui::tableTextCell(amountText(cashier.endAmount));
        case CashiersListView::reopenColumn:
            return reopenCell(row, cashier);
        case CashiersListView::detailsColumn:
            return detailsCell(cashier);
        default:
            return nullptr;
        }
    }

private:
    // Only the most recent register can be reopened, and only when it is not the open one.
    QWidget *reopenCell(int row, const Cashier &cashier) const
    {
        // Row 0 is the first register in the order given. No widget is returned when it is another
        // row or when its id equals the signed-in register's id, so that cell stays empty.
        if (row != 0 || cashier.id == SignedInState::cashierID())
            return nullptr;
        QToolButton *button =
            ui::tableIconButton(ui::icon(ui::Glyph::Reply, iconColor),
                                QStringLiteral("reopenButton"), QStringLiteral("Reabrir caixa"));
        const QPointer<QWidget> context = m_context;
        // The view may be gone by the time of the click, so the confirmation opens only while it
        // exists.
        QObject::connect(button, &QToolButton::clicked, button, [context] {
            if (context)
                showReopenConfirmation(context);
        });
        return ui::tableCellAtStart(button);
    }

    QWidget *detailsCell(const Cashier &cashier) const
    {
        QToolButton *button =
            ui::tableIconButton(salesIcon(SalesGlyph::Search, iconColor, iconSize),
                                QStringLiteral("detailsButton"), QStringLiteral("Detalhes"));
        const QPointer<QWidget> context = m_context;
        // The id is copied into the lambda, so the click does not depend on the data source still
        // existing.
        const std::optional<qint64> id = cashier.id;
        QObject::connect(button, &QToolButton::clicked, button, [context, id] {
            // A register without an id cannot be asked for.
            if (id)
                showDetails(context, *id);
        });
        return ui::tableCellAtStart(button);
    }

    QList<Cashier> m_cashiers;
    QPointer<QWidget> m_context;
};

} // namespace

CashiersListView::CashiersListView(QWidget *parent)
    : QWidget(parent)
    , m_pagedTable(new ui::PagedTable(headers, rowHeight, rowsPerPage))
{
    setObjectName(QStringLiteral("cashiersListView"));
    m_pagedTable->table()->setObjectName(QStringLiteral("cashiersTable"));

    auto *title = new QLabel(QStringLiteral("CAIXAS"));
    title->setObjectName(QStringLiteral("cashiersTitle"));
    title->setStyleSheet(
        QStringLiteral("font-size: 30px; font-weight: bold; color: %1;").arg(primaryColor.name()));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(m_pagedTable);
}

void CashiersListView::setCashiers(const QList<Cashier> &cashiers)
{
    // Each call builds a fresh source over a copy of the list and hands it to the paged table,
    // with this view as context for the buttons' actions.
    m_pagedTable->setSource(std::make_unique<CashierDataSource>(cashiers, this));
}

QTableWidget *CashiersListView::table() const
{
    return m_pagedTable->table();
}

} // namespace pdv
