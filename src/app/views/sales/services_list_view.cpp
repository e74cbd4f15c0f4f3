/*
 * Connects service rows to the shared picker list. Both the base list and m_services hold the same
 * rows object, and row taps emit addRequested with that row's service and quantity.
 */
#include "services_list_view.h"

namespace pdv {

ServicesListView::ServicesListView(QWidget *parent)
    : ServicesListView(new ServicePickerRows, parent)
{}

ServicesListView::ServicesListView(ServicePickerRows *rows, QWidget *parent)
    : PickerListView(QStringLiteral("servicesListView"), QStringLiteral("servicesScroll"),
                     QStringLiteral("servicesTable"), rows, false, parent)
    , m_services(rows)
{
    refresh();
}

void ServicesListView::setServices(const QList<Service> &services)
{
    m_services->setServices(services);
}

// A tap on the name adds nothing while the row's quantity is 0 or below.
void ServicesListView::nameTapped(int row)
{
    const int q = m_services->quantity(row);
    if (q > 0)
        emit addRequested(m_services->service(row), q);
}

void ServicesListView::addTapped(int row)
{
    emit addRequested(m_services->service(row), m_services->quantity(row));
}

} // namespace pdv
