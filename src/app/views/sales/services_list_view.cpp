#include "services_list_view.h"

#include "picker_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv {

namespace {

constexpr int placeholderColumns = 5;

} // namespace

ServicesListView::ServicesListView(QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("servicesListView"));
    setMaximumHeight(550);
    m_column->setContentsMargins(0, 0, 0, 0);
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

void ServicesListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    QTimer::singleShot(loadingMilliseconds, this, [this] {
        m_loading = false;
        rebuild();
    });
}

void ServicesListView::rebuild()
{
    // The old body may hold the button whose click led here: it goes once that click is over,
    // and leaves the tree at once so only the new rows are found.
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("servicesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(100);
    scroll->setFixedHeight(500);
    scroll->setWidget(m_loading ? sales::pickerPlaceholder(placeholderColumns) : table());
    m_body = scroll;
    m_column->addWidget(m_body);
}

QWidget *ServicesListView::table()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("servicesTable"));
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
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

    auto *quantityCell = new QWidget;
    auto *steps = new QHBoxLayout(quantityCell);
    steps->setContentsMargins(0, 0, 0, 0);
    QPushButton *minus =
        sales::pickerStepButton(QStringLiteral("−"), QStringLiteral("pickerMinus"));
    auto *quantityText = new QLabel(QString::number(chosen));
    quantityText->setObjectName(QStringLiteral("pickerQuantity"));
    quantityText->setAlignment(Qt::AlignCenter);
    quantityText->setMinimumWidth(48);
    QPushButton *plus = sales::pickerStepButton(QStringLiteral("+"), QStringLiteral("pickerPlus"));
    connect(minus, &QPushButton::clicked, this, [this, service] {
        const int q = quantity(service);
        if (q > 0)
            setQuantity(service, q - 1);
    });
    connect(plus, &QPushButton::clicked, this,
            [this, service] { setQuantity(service, quantity(service) + 1); });
    steps->addWidget(minus);
    steps->addWidget(quantityText);
    steps->addWidget(plus);
    grid->addWidget(quantityCell, row, 2);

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
