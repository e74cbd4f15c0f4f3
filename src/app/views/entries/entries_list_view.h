#pragma once

#include "app/models/entries.h"

#include <QList>
#include <QWidget>

#include <memory>

class QTableWidget;

namespace pdv {

class EntriesController;

// The table of the finance entries page, one row per entry in the order given. A sale's entry
// opens the sale's details; a manual entry of the open register can be deleted.
class EntriesListView : public QWidget
{
    Q_OBJECT

public:
    enum Column
    {
        createdAtColumn,
        signColumn,
        amountColumn,
        relatedColumn,
        cashierColumn,
        createdByColumn,
        descriptionColumn,
        actionColumn,
        columnCount,
    };

    static constexpr int rowHeight = 35;

    explicit EntriesListView(QWidget *parent = nullptr);

    void setEntries(const QList<Entries> &entries);

    QTableWidget *table() const { return m_table; }

private:
    void addRow(const Entries &entry);
    void showEmptyRow();
    void askToDelete(qint64 entryId);

    std::shared_ptr<EntriesController> m_controller;
    QTableWidget *m_table;
};

} // namespace pdv
