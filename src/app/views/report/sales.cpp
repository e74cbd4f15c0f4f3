/*
 * Builds the sales-by-professional report page: a header with the title and a date filter, over
 * the table. The table's lines are loaded from the back office for the chosen range. Both dates
 * start at the construction moment, and choosing a range in the filter sets them to the start of
 * its days and loads again. Each load takes a number, and only the latest load's answer replaces
 * the shown lines, and only while the page still exists; a failed load leaves the lines as they
 * were.
 */
#include "sales.h"

#include "app/tarvik_pdv.h"
#include "app/widgets/filter_date_page.h"
#include "sale_professional_list_view.h"
#include "services/api/api_service_back_office.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace pdv {

namespace {

const QColor primaryColor = QColor::fromRgba(TarvikPDV::primaryColor);

} // namespace

Sales::Sales(QWidget *parent)
    : QWidget(parent)
    , m_startDate(QDateTime::currentDateTime())
    , m_endDate(m_startDate)
    , m_listView(new SaleProfessionalListView)
{
    setObjectName(QStringLiteral("salesReport"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->setSpacing(16);
    layout->addWidget(buildHeader());
    layout->addWidget(m_listView, 1);

    fetchItems();
}

QWidget *Sales::buildHeader()
{
    auto *title = new QLabel(QStringLiteral("VENDAS POR PROFISSIONAL"));
    title->setObjectName(QStringLiteral("salesReportTitle"));
    title->setStyleSheet(
        QStringLiteral("font-size: 30px; font-weight: bold; color: %1;").arg(primaryColor.name()));

    // The filter may call back after this page is gone; the guard makes such a call do nothing.
    const QPointer<Sales> alive(this);
    m_filter = new FilterDate(QStringLiteral("Data de Venda"), m_startDate.date(), m_endDate.date(),
                              [alive](QDate start, QDate end) {
                                  if (alive)
                                      alive->filterItemsByDate(start, end);
                              });

    auto *header = new QWidget;
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(m_filter);
    return header;
}

QCoro::Task<> Sales::fetchItems()
{
    const QPointer<Sales> alive(this);
    const quint64 request = ++m_loadRequest;
    const QDateTime start = m_startDate;
    const QDateTime end = m_endDate;
    QList<SalePerProfessional> rows;
    try {
        rows = co_await ApiService::getSalesPerProfessional(end, start);
    } catch (const std::exception &error) {
        // The table stays as it was.
        qWarning().noquote() << "The sales per professional could not be loaded:" << error.what();
        co_return;
    }
    // After the wait this object may be deleted, so its members are reached only through alive.
    // For example, with loads 1 and 2 under way, load 1's answer finds m_loadRequest at 2 and is
    // dropped.
    if (!alive || request != alive->m_loadRequest)
        co_return;
    alive->m_filteredItems = rows;
    alive->m_listView->setItems(alive->m_filteredItems);
}

void Sales::filterItemsByDate(QDate start, QDate end)
{
    // The first moment of each day: midnight, or the end of a clock change's gap at midnight.
    m_startDate = start.startOfDay();
    m_endDate = end.startOfDay();
    fetchItems();
}

} // namespace pdv
