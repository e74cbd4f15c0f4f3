#pragma once

#include "app/models/cashier.h"

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace pdv {

class CashiersListView;

// The register history: the unit's cash registers as the backend lists them, loaded once when
// the page opens.
class Cashiers : public QWidget
{
    Q_OBJECT

public:
    explicit Cashiers(QWidget *parent = nullptr);

    // The registers shown, in the order of the backend's answer; empty until it arrives.
    const QList<Cashier> &allCashiers() const { return m_allCashiers; }
    CashiersListView *listView() const { return m_listView; }

private:
    QCoro::Task<> fetchProducts();

    QList<Cashier> m_allCashiers;
    CashiersListView *m_listView;
};

} // namespace pdv
