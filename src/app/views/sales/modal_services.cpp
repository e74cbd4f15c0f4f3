/*
 * Service picker: on construction fetchServices loads every service once, and each later change of
 * the search field filters that local copy with filtered, without further requests. The result is
 * pushed to ServicesListView. An add request builds a CartItem that carries the service's courtesy
 * id, hands it to SalesPage::addRow and closes the picker. A failed load leaves an empty list.
 */
#include "modal_services.h"

#include "picker_widgets.h"
#include "sales_page.h"
#include "services/api/api_service_sales.h"
#include "services_list_view.h"
#include "ui/overlay_host.h"

#include <QDebug>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <exception>

namespace pdv {

ModalServices::ModalServices(QWidget *parent)
    : ui::AlertDialog(QString(), parent)
    , m_search(sales::pickerSearchField(QStringLiteral("Pesquisar Serviço")))
    , m_list(new ServicesListView)
{
    setObjectName(QStringLiteral("modalServices"));
    setFixedWidth(dialogWidth);
    setStyleSheet(styleSheet() + QStringLiteral("QFrame#modalServices { background: #f5f5f5; }"));

    QPushButton *close = sales::layOutPicker(this, m_search, m_list);

    connect(close, &QPushButton::clicked, this, &ModalServices::finished);
    // Every change filters, with no minimum length, because no request is sent.
    connect(m_search, &QLineEdit::textChanged, this, &ModalServices::filterSevices);
    connect(m_list, &ServicesListView::addRequested, this, [this](auto service, int q) {
        add(service, q);
        emit finished();
    });

    fetchServices();
}

ui::Overlay *ModalServices::open()
{
    auto *modal = new ModalServices;
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal);
    connect(modal, &ModalServices::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

// With text "12", a service with id 123 and one named "Corte 12" both match. An empty text matches
// every service, since any string contains "". A missing id becomes "" and matches only an empty
// text.
QList<Service> ModalServices::filtered(const QList<Service> &services, const QString &text)
{
    const QString wanted = text.toLower();
    QList<Service> matches;
    for (const Service &service : services) {
        const QString name = service.name.value_or(QString()).toLower();
        const QString id = service.id ? QString::number(*service.id) : QString();
        if (name.contains(wanted) || id.contains(wanted))
            matches.append(service);
    }
    return matches;
}

QCoro::Task<> ModalServices::fetchServices()
{
    const QPointer<ModalServices> alive(this);
    QList<Service> answer;
    try {
        answer = co_await ApiService::getServices();
    } catch (const std::exception &error) {
        // The list stays empty; "Fechar" still closes the picker.
        qWarning().noquote() << "The services could not be loaded:" << error.what();
        co_return;
    }
    if (!alive)
        co_return;
    // The whole list, whatever was typed meanwhile, until the next change of the field.
    m_allSevices = answer;
    // Both lists are replaced, so a text typed before the answer arrived is not applied until the
    // field changes again.
    m_filteredSevices = answer;
    m_list->setServices(m_filteredSevices);
}

void ModalServices::filterSevices(const QString &text)
{
    // Before the load finishes, m_allSevices is empty and every filter yields an empty list.
    m_filteredSevices = filtered(m_allSevices, text);
    m_list->setServices(m_filteredSevices);
}

void ModalServices::add(const Service &service, int quantity)
{
    CartItem item;
    item.name = service.name.value_or(QString());
    // Services are counted in whole units.
    item.quantity = Quantity::fromUnits(quantity);
    item.amount = sales::pickerPrice(service.amount);
    item.itemId = service.id.value_or(0);
    item.itemType = ItemType::Service;
    item.courtesy = service.courtesyId.value_or(0);
    // Services carry a default Quantity for availability and are never weighed.
    item.available = Quantity();
    item.weightScale = false;
    SalesPage::addRow(item);
}

} // namespace pdv
