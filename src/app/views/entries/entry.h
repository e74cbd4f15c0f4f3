#pragma once

#include "app/models/entries.h"

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace pdv {

class EntriesListView;

// The finance entries page "LANÇAMENTOS", body 4 of the home shell: the unit's entries of one
// day, from every register, chosen with the day filter.
class Entry : public QWidget
{
    Q_OBJECT

public:
    explicit Entry(QWidget *parent = nullptr);

    // The entries of the newest load that answered, in the backend's order.
    const QList<Entries> &filteredItems() const { return m_filteredItems; }
    // The moment asked for: the present one at first, then the picked day at midnight.
    QDateTime startDate() const { return m_startDate; }
    EntriesListView *listView() const { return m_listView; }

private:
    // Never awaited: a day picked while a load runs starts another one.
    QCoro::Task<> fetchItems();
    void filterItemsByDate(const QDateTime &start, const QDateTime &end);

    QList<Entries> m_filteredItems;
    QDateTime m_startDate;
    // Only the newest load may show its answer: an older one arriving late would show another
    // day than the one in the filter.
    quint64 m_loadRequest = 0;

    EntriesListView *m_listView;
};

} // namespace pdv
