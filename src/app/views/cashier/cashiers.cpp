/*
 * Page of the register history: a white, expanding widget whose scroll area holds a
 * CashiersListView. The constructor shows the empty list at once, then starts the fetchProducts
 * coroutine. When the backend's registers arrive, it stores them and hands them to the list.
 */
#include "cashiers.h"

#include "cashiers_list_view.h"
#include "services/api/api_service_cashier.h"

#include <QDebug>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace pdv {

Cashiers::Cashiers(QWidget *parent)
    : QWidget(parent)
    , m_listView(new CashiersListView)
{
    setObjectName(QStringLiteral("cashiers"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("cashiersScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With a resizable widget and no horizontal bar, the table's width follows the viewport.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_listView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->addWidget(scroll, 1);

    m_listView->setCashiers(m_allCashiers);
    fetchProducts();
}

QCoro::Task<> Cashiers::fetchProducts()
{
    // The coroutine resumes after the await, possibly after the page was destroyed; the QPointer
    // lets it stop then.
    const QPointer<Cashiers> alive(this);
    QList<Cashier> cashiers;
    try {
        cashiers = co_await ApiService::getCashiers();
    } catch (const std::exception &error) {
        // The table stays empty.
        qWarning().noquote() << "The register history could not be loaded:" << error.what();
        co_return;
    }
    if (!alive)
        co_return;
    m_allCashiers = cashiers;
    m_listView->setCashiers(m_allCashiers);
}

} // namespace pdv
