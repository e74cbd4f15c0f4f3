#pragma once

#include "app/models/sale_per_professional.h"

#include <QList>
#include <QTableWidget>

namespace pdv {

// The sales-per-professional table: one line per professional, each with a button that opens
// its totals by payment method, and the closing "TOTAL" line on grey. An empty report shows the
// "TOTAL" line alone.
class SaleProfessionalListView : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 48;
    static constexpr int headerHeight = 48;

    enum Column
    {
        professionalColumn,
        salesCountColumn,
        productsColumn,
        servicesColumn,
        averageTicketColumn,
        salesTotalColumn,
        detailsColumn,
        columnCount,
    };

    explicit SaleProfessionalListView(QWidget *parent = nullptr);

    // Replaces the lines with those of rows, in their order.
    void setItems(const QList<SalePerProfessional> &rows);
    const QList<SalePerProfessional> &items() const { return m_items; }

private:
    void rebuild();
    void showTotalLine(int row);
    QWidget *detailsCell(const SalePerProfessional &sale, const QString &name);

    QList<SalePerProfessional> m_items;
};

} // namespace pdv
