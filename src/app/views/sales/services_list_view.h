#pragma once

#include "app/logic/picker_rows.h"
#include "app/models/service.h"
#include "picker_widgets.h"

#include <QList>

namespace pdv {

// The service picker's list: the loading placeholder, then one row per service with its name,
// price, quantity and "Adicionar". Services have no stock limit.
class ServicesListView : public sales::PickerListView
{
    Q_OBJECT

public:
    explicit ServicesListView(QWidget *parent = nullptr);

    void setServices(const QList<Service> &services);
    // The quantities rows show, 1 when first seen; kept while the filter changes.
    const ServicePickerRows &services() const { return *m_services; }

signals:
    // The name was tapped or "Adicionar" pressed, with a quantity above 0.
    void addRequested(const Service &service, int quantity);

protected:
    void nameTapped(int row) override;
    void addTapped(int row) override;

private:
    ServicesListView(ServicePickerRows *rows, QWidget *parent);

    ServicePickerRows *m_services;
};

} // namespace pdv
