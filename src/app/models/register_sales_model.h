#pragma once

#include "sale.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace pdv {

// The rows of the open register's sales: one row per sale, the last sale of the backend's list
// on top, each cell the text its column shows. A cancellation or a new answer for the register
// tells the views only of the rows that changed.
class RegisterSalesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        dateColumn,
        timeColumn,
        statusColumn,
        customerColumn,
        salesmanColumn,
        discountColumn,
        totalColumn,
        actionsColumn,
        columnTotal,
    };

    // The status badge of a row.
    enum class Badge
    {
        none,
        done,
        canceled,
    };
    Q_ENUM(Badge)

    enum Role
    {
        // The Badge of the status column.
        badgeRole = Qt::UserRole + 1,
        // Whether the row's sale may still be cancelled, on every column.
        cancellableRole,
    };

    explicit RegisterSalesModel(QList<Sale> sales = {}, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The sale shown on the row.
    const Sale &sale(int row) const;

    // Shows the row's sale as cancelled, and gives it as it is now.
    Sale markCanceled(int row);

    // Shows the register's sales as the backend lists them now. When the list only grew or
    // changed in place, the new sales are inserted on top and only the rows whose texts
    // changed are redrawn; any other answer shows the list anew.
    void setSales(QList<Sale> sales);

private:
    int indexOf(int row) const { return int(m_sales.size()) - 1 - row; }
    // The texts of the sale at that place of the list, written once it is first shown.
    const QStringList &textsOf(int index) const;
    void announceRow(int row);

    QList<Sale> m_sales;
    // By place in the list, as m_sales; empty until written.
    mutable QList<QStringList> m_texts;
};

} // namespace pdv
