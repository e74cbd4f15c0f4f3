#pragma once

#include "app/models/service.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QGridLayout;
class QVBoxLayout;

namespace pdv {

// The service picker's list: the loading placeholder, then one row per service with its name,
// price, quantity and "Adicionar". Services have no stock limit.
class ServicesListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int loadingMilliseconds = 1000;

    explicit ServicesListView(QWidget *parent = nullptr);

    void setServices(const QList<Service> &services);
    bool isLoading() const { return m_loading; }

    // The quantity a service's row shows, 1 when first seen whatever its availability; kept
    // while the filter changes.
    int quantity(const Service &service);

signals:
    // The name was tapped or "Adicionar" pressed, with a quantity above 0.
    void addRequested(const Service &service, int quantity);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    QWidget *table();
    void addRow(QGridLayout *grid, int row, const Service &service);
    void setQuantity(const Service &service, int quantity);

    QList<Service> m_services;
    QHash<qint64, int> m_quantities;
    bool m_loading = true;
    bool m_shown = false;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_body;
};

} // namespace pdv
