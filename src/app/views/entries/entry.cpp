/*
 * Shows the finance entries page: a title and a day filter above an EntriesListView. The
 * constructor shows the empty list at once and starts a load for the present moment. Each day
 * picked in the filter replaces m_startDate and starts another load. fetchItems is a coroutine
 * that asks the API for the entries from m_startDate. Only the load whose request number is still
 * the newest replaces m_filteredItems and the table.
 */
#include "entry.h"

#include "app/tarvik_pdv.h"
#include "entries_list_view.h"
#include "filter_date.h"
#include "services/api/api_service_cashier.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace pdv {

Entry::Entry(QWidget *parent)
    : QWidget(parent)
    , m_startDate(QDateTime::currentDateTime())
    , m_listView(new EntriesListView)
{
    setObjectName(QStringLiteral("financeEntries"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto *title = new QLabel(QStringLiteral("LANÇAMENTOS"));
    title->setObjectName(QStringLiteral("financeEntriesTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 30px; font-weight: bold; color: %1;")
                             .arg(QColor::fromRgba(TarvikPDV::primaryColor).name()));
    auto *filter = new entries::FilterDate(
        QStringLiteral("Data do Lançamento"), m_startDate,
        [this](const QDateTime &start, const QDateTime &end) { filterItemsByDate(start, end); });
    auto *header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(filter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->setSpacing(16);
    layout->addLayout(header);
    layout->addWidget(m_listView, 1);

    // m_filteredItems is still empty here, so the table shows its placeholder row until the first
    // load answers.
    m_listView->setEntries(m_filteredItems);
    fetchItems();
}

QCoro::Task<> Entry::fetchItems()
{
    // The page can be destroyed while the request is awaited. This pointer is checked before any
    // member is touched after the await.
    const QPointer<Entry> alive(this);
    // The counter is raised before the await. If loads 1 and 2 run and load 1 answers last, its
    // request 1 no longer equals 2 and its answer is dropped.
    const quint64 request = ++m_loadRequest;
    QList<Entries> entries;
    try {
        entries = co_await ApiService::getEntriesIndex(m_startDate);
    } catch (const std::exception &error) {
        // The table keeps the rows it shows.
        qWarning().noquote() << "The finance entries could not be loaded:" << error.what();
        // A failed load leaves both m_filteredItems and the table unchanged.
        co_return;
    }
    if (!alive || request != alive->m_loadRequest)
        co_return;
    m_filteredItems = entries;
    m_listView->setEntries(m_filteredItems);
}

void Entry::filterItemsByDate(const QDateTime &start, const QDateTime &)
{
    // The page lists one day: the end of the range is the start's own day.
    m_startDate = start;
    // The task is not awaited; it runs on by itself, and the counter settles which answer is
    // shown.
    fetchItems();
}

} // namespace pdv
