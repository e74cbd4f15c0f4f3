#pragma once

#include "app/models/professional.h"
#include "app/models/sale.h"

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;

namespace pdv {

class SalesListView;

// The sales list: the sales of one day, of every salesman or of one, newest first. A sale opens
// its details, and a sale of the open register can be cancelled from here.
class SalesShow : public QWidget
{
    Q_OBJECT

public:
    // How long after a cancellation the list is asked for again, so that the backend has it.
    static constexpr int refreshDelayMilliseconds = 4000;

    explicit SalesShow(QWidget *parent = nullptr);

    // The sales shown, as the backend answered them.
    const QList<Sale> &filteredSales() const { return m_filteredSales; }
    // The salesmen the filter offers.
    const QList<Professional> &allProfessional() const { return m_allprofessional; }
    // The day asked for; none is today.
    std::optional<QDateTime> selectedDate() const { return m_selectedDate; }
    // The salesman asked for; none is every salesman.
    std::optional<qint64> salesmanFilter() const { return m_salesmanId; }

    SalesListView *listView() const { return m_listView; }

private:
    QWidget *buildHeader();
    QWidget *buildActions();
    QCoro::Task<> fetchSales();
    QCoro::Task<> fetchProfissionals();
    void refreshSales();
    void rebuild();
    void fillSalesmanFilter();
    void chooseSalesman(int index);
    void chooseDate(const QDate &date);

    QList<Sale> m_filteredSales;
    QList<Professional> m_allprofessional;
    std::optional<QDateTime> m_selectedDate;
    std::optional<qint64> m_salesmanId;
    // Only the answer to the latest request is shown: an earlier one arriving late would show
    // the sales of a filter no longer chosen.
    quint64 m_salesRequest = 0;

    QComboBox *m_salesmanCombo = nullptr;
    SalesListView *m_listView = nullptr;
};

} // namespace pdv
