/*
 * Shows a register's sales as a table, newest first: new sales go on the end of the stored list
 * but take the top rows. Cell texts are built lazily for each sale and cached in m_texts, which
 * keeps one slot per sale; an empty slot means its texts must be rebuilt. setSales merges a fresh
 * read into the shown list when the read only extends it, and resets the model otherwise.
 * markCanceled changes one sale locally.
 */
#include "register_sales_model.h"

#include "app/logic/money.h"
#include "app/logic/number_text.h"

#include <QJsonObject>

namespace pdv {

namespace {

const QString doneStatus = QStringLiteral("DONE");
const QString canceledStatus = QStringLiteral("CANCELED");

const QStringList headers = {QStringLiteral("Data"),
                             QStringLiteral("Horário"),
                             QStringLiteral("Status"),
                             QStringLiteral("Cliente"),
                             QStringLiteral("Profissional/Vendedor"),
                             QStringLiteral("Desconto"),
                             QStringLiteral("Total"),
                             QStringLiteral("Ações")};

QString localText(const std::optional<QDateTime> &time, const QString &format)
{
    return time ? time->toLocalTime().toString(format) : QString();
}

// "R$" and the pt-BR currency form, as the other sale screens write an amount of a sale: the
// backend sent it as a decimal text, whose shortest form reads back exactly.
QString amountText(double amount)
{
    // A text that Money cannot read falls back to a default-constructed Money.
    return QStringLiteral("R$") +
           Money::fromText(floatingPointText(amount)).value_or(Money()).currencyTextWithoutSymbol();
}

RegisterSalesModel::Badge badgeOf(const Sale &sale)
{
    if (sale.status == doneStatus)
        return RegisterSalesModel::Badge::done;
    if (sale.status == canceledStatus)
        return RegisterSalesModel::Badge::canceled;
    return RegisterSalesModel::Badge::none;
}

QString badgeText(RegisterSalesModel::Badge badge)
{
    switch (badge) {
    case RegisterSalesModel::Badge::done:
        return QStringLiteral("REALIZADA");
    case RegisterSalesModel::Badge::canceled:
        return QStringLiteral("CANCELADA");
    case RegisterSalesModel::Badge::none:
        break;
    }
    return QString();
}

QString cellText(const Sale &sale, int column)
{
    switch (column) {
    case RegisterSalesModel::dateColumn:
        return localText(sale.createdAt, QStringLiteral("dd/MM"));
    case RegisterSalesModel::timeColumn:
        return localText(sale.createdAt, QStringLiteral("HH:mm"));
    case RegisterSalesModel::statusColumn:
        return badgeText(badgeOf(sale));
    case RegisterSalesModel::customerColumn:
        // A sale without a customer is shown as a counter sale.
        return sale.customer.value_or(QStringLiteral("VENDA BALCÃO"));
    case RegisterSalesModel::salesmanColumn:
        // No salesman, or one without a name, gives an empty cell.
        return sale.salesman.value_or(QJsonObject()).value(QLatin1String("name")).toString();
    case RegisterSalesModel::discountColumn:
        return amountText(sale.discount);
    case RegisterSalesModel::totalColumn:
        return amountText(sale.total);
    default:
        return QString();
    }
}

// Whether the row of one sale would show the same as the row of the other.
bool showsTheSame(const Sale &shown, const Sale &next)
{
    // Only what the cells display counts, so a change to a field that no column shows leaves the
    // row unannounced.
    for (int column = 0; column < RegisterSalesModel::columnTotal; ++column) {
        if (cellText(shown, column) != cellText(next, column))
            return false;
    }
    return true;
}

} // namespace

RegisterSalesModel::RegisterSalesModel(QList<Sale> sales, QObject *parent)
    : QAbstractTableModel(parent)
    , m_sales(std::move(sales))
    , m_texts(m_sales.size())
{}

int RegisterSalesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_sales.size());
}

int RegisterSalesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columnTotal);
}

QVariant RegisterSalesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Sale &shown = sale(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return textsOf(indexOf(index.row())).at(index.column());
    case badgeRole:
        return QVariant::fromValue(badgeOf(shown));
    case cancellableRole:
        // Every status except CANCELED, an unknown one included, lets the sale be cancelled.
        return shown.status != canceledStatus;
    default:
        return {};
    }
}

QVariant RegisterSalesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= headers.size())
        return {};
    return headers.at(section);
}

const Sale &RegisterSalesModel::sale(int row) const
{
    return m_sales.at(indexOf(row));
}

const QStringList &RegisterSalesModel::textsOf(int index) const
{
    // m_texts is written here from a const method: the first display of a sale fills its slot with
    // one text per column.
    QStringList &texts = m_texts[index];
    if (texts.isEmpty()) {
        for (int column = 0; column < columnTotal; ++column)
            texts.append(cellText(m_sales.at(index), column));
    }
    return texts;
}

Sale RegisterSalesModel::markCanceled(int row)
{
    Sale &canceled = m_sales[indexOf(row)];
    canceled.status = canceledStatus;
    // The slot is cleared before the row is announced, so when the view fetches again the status
    // text is rebuilt as CANCELADA.
    m_texts[indexOf(row)].clear();
    announceRow(row);
    return canceled;
}

void RegisterSalesModel::setSales(QList<Sale> sales)
{
    const qsizetype kept = m_sales.size();
    // The new list counts as a continuation only if it is at least as long and keeps each shown
    // sale's id in the same place. For example, shown ids 4,5 and new ids 4,5,6 merge, while new
    // ids 5,6 reset the model.
    bool sameSales = sales.size() >= kept;
    for (qsizetype index = 0; sameSales && index < kept; ++index)
        sameSales = sales.at(index).id == m_sales.at(index).id;
    if (!sameSales) {
        beginResetModel();
        m_sales = std::move(sales);
        m_texts = QList<QStringList>(m_sales.size());
        endResetModel();
        return;
    }
    for (qsizetype index = 0; index < kept; ++index) {
        const bool changed = !showsTheSame(m_sales.at(index), sales.at(index));
        // The details open with the sale as it was read last, whatever its row shows.
        m_sales[index] = sales.at(index);
        if (changed) {
            m_texts[index].clear();
            // Stored index i sits on row kept-1-i, so with 3 kept sales index 0 is row 2.
            announceRow(int(kept - 1 - index));
        }
    }
    // The sales that came after the ones shown: the newest rows, on top.
    if (sales.size() > kept) {
        // New sales go on the end of the stored list but are the top rows, so n new sales take
        // rows 0 to n-1 and push the old ones down.
        beginInsertRows(QModelIndex(), 0, int(sales.size() - kept) - 1);
        m_sales.append(sales.mid(kept));
        // The cache grows by one empty slot for each new sale.
        m_texts.resize(m_sales.size());
        endInsertRows();
    }
}

void RegisterSalesModel::announceRow(int row)
{
    // The range covers every column, up to the actions column.
    emit dataChanged(index(row, 0), index(row, actionsColumn));
}

} // namespace pdv
