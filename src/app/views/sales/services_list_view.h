#pragma once

#include "app/models/service.h"
#include "picker_widgets.h"

#include <QHash>
#include <QList>

class QGridLayout;

namespace pdv {

// The service picker's list: the loading placeholder, then one row per service with its name,
// price, quantity and "Adicionar". Services have no stock limit.
class ServicesListView : public sales::PickerListView
{
    Q_OBJECT

public:
    explicit ServicesListView(QWidget *parent = nullptr);

    void setServices(const QList<Service> &services);

    // The quantity a service's row shows, 1 when first seen whatever its availability; kept
    // while the filter changes.
    int quantity(const Service &service);

signals:
    // The name was tapped or "Adicionar" pressed, with a quantity above 0.
    void addRequested(const Service &service, int quantity);

protected:
    void rebuild() override;

private:
    QWidget *table();
    void addRow(QGridLayout *grid, int row, const Service &service);
    void setQuantity(const Service &service, int quantity);

    QList<Service> m_services;
    QHash<qint64, int> m_quantities;
};

} // namespace pdv
