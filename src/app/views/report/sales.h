#pragma once

#include "app/models/sale_per_professional.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace pdv {

class FilterDate;
class SaleProfessionalListView;

// The report "VENDAS POR PROFISSIONAL", body 8 of the home shell: the sales of each
// professional over a range of sale days, as the backend totals them. It opens on the present
// moment and asks again after each range chosen in its filter.
class Sales : public QWidget
{
    Q_OBJECT

public:
    explicit Sales(QWidget *parent = nullptr);

    const QList<SalePerProfessional> &filteredItems() const { return m_filteredItems; }
    QDateTime startDate() const { return m_startDate; }
    QDateTime endDate() const { return m_endDate; }

    FilterDate *filter() const { return m_filter; }
    SaleProfessionalListView *listView() const { return m_listView; }

private:
    QWidget *buildHeader();
    QCoro::Task<> fetchItems();
    void filterItemsByDate(QDate start, QDate end);

    QList<SalePerProfessional> m_filteredItems;
    QDateTime m_startDate;
    QDateTime m_endDate;
    // Only the latest load may show its answer: loads are not queued, and an earlier one
    // answering late would bring back the report of a range no longer chosen.
    quint64 m_loadRequest = 0;

    FilterDate *m_filter = nullptr;
    SaleProfessionalListView *m_listView;
};

} // namespace pdv
