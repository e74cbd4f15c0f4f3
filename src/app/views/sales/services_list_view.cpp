#include "services_list_view.h"


#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace pdv {

namespace {

constexpr int placeholderColumns = 5;

} // namespace

ServicesListView::ServicesListView(QWidget *parent)
    : PickerListView(QStringLiteral("servicesListView"), parent)
{
    rebuild();
}

void ServicesListView::setServices(const QList<Service> &services)
{
    m_services = services;
    rebuild();
}

int ServicesListView::quantity(const Service &service)
{
    const qint64 id = service.id.value_or(0);
    if (!m_quantities.contains(id))
        m_quantities.insert(id, 1);
    return m_quantities.value(id);
}

void ServicesListView::rebuild()
{
    setBody(sales::pickerScrollArea(QStringLiteral("servicesScroll"),
                                    isLoading() ? sales::pickerPlaceholder(placeholderColumns)
                                                : table()));
}

QWidget *ServicesListView::table()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("servicesTable"));
    QGridLayout *grid = sales::pickerTable(content);
    int row = 0;
    for (const Service &service : std::as_const(m_services))
        addRow(grid, row++, service);
    grid->setRowStretch(row, 1);
    return content;
}

void ServicesListView::addRow(QGridLayout *grid, int row, const Service &service)
{
    const int chosen = quantity(service);

    auto *name =
        new sales::PickerNameCell(service.name.value_or(QString()), service.id.value_or(0));
    connect(name, &QAbstractButton::clicked, this, [this, service] {
        const int q = quantity(service);
        if (q > 0)
            emit addRequested(service, q);
    });
    grid->addWidget(name, row, 0);

    auto *price = new QLabel(sales::pickerPriceText(sales::pickerPrice(service.amount)));
    price->setObjectName(QStringLiteral("pickerPrice"));
    grid->addWidget(price, row, 1);

    grid->addWidget(sales::pickerQuantityCell(
                        QString::number(chosen),
                        [this, service] {
                            const int q = quantity(service);
                            if (q > 0)
                                setQuantity(service, q - 1);
                        },
                        [this, service] { setQuantity(service, quantity(service) + 1); }),
                    row, 2);

    QPushButton *add = sales::pickerAddButton();
    add->setEnabled(chosen > 0);
    connect(add, &QPushButton::clicked, this,
            [this, service] { emit addRequested(service, quantity(service)); });
    grid->addWidget(add, row, 3);
}

void ServicesListView::setQuantity(const Service &service, int quantity)
{
    m_quantities.insert(service.id.value_or(0), quantity);
    rebuild();
}

} // namespace pdv
