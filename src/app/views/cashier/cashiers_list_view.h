#pragma once

#include "app/models/cashier.h"

#include <QList>
#include <QWidget>

class QTableWidget;

namespace pdv {

namespace ui {
class PagedTable;
} // namespace ui

// The register history's table under the header "CAIXAS", ten registers a page. The most
// recent register, when it is not the open one, can be reopened from its row; every row opens
// the register's details.
class CashiersListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowsPerPage = 10;
    static constexpr int rowHeight = 45;

    enum Column
    {
        openedAtColumn,
        openedByColumn,
        startAmountColumn,
        closedAtColumn,
        closedByColumn,
        endAmountColumn,
        reopenColumn,
        detailsColumn,
        columnCount,
    };

    explicit CashiersListView(QWidget *parent = nullptr);

    // Shows the registers in the order given, staying on the page shown when it still exists.
    void setCashiers(const QList<Cashier> &cashiers);

    ui::PagedTable *pagedTable() const { return m_pagedTable; }
    QTableWidget *table() const;

private:
    ui::PagedTable *m_pagedTable;
};

} // namespace pdv
