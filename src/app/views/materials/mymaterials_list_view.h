#pragma once

#include "app/models/mymaterial.h"

#include <QList>
#include <QWidget>

#include <functional>

class QTableWidget;

namespace pdv {

// The materials' table: grey placeholder rows for the first second after it is made, then one
// row per material with its quantities and "AJUSTE", which opens the stock adjustment.
class MymaterialsListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 35;
    static constexpr int headerHeight = 48;
    static constexpr int placeholderRows = 20;
    static constexpr int barHeight = 16;
    static constexpr int loadingMilliseconds = 1000;

    enum Column
    {
        nameColumn,
        availableColumn,
        minimumColumn,
        adjustColumn,
        columnCount,
    };

    // onRefresh runs after a stock adjustment has been saved.
    explicit MymaterialsListView(std::function<void()> onRefresh, QWidget *parent = nullptr);

    // Shows the materials in the order given, once the placeholders have gone.
    void setMaterials(const QList<Mymaterial> &materialList);

    bool isLoading() const { return m_isLoading; }
    QTableWidget *table() const { return m_table; }

private:
    void rebuild();
    void showPlaceholders();
    void showMaterials();
    QWidget *adjustCell(const Mymaterial &material);

    std::function<void()> m_onRefresh;
    QList<Mymaterial> m_materialList;
    bool m_isLoading = true;
    QTableWidget *m_table;
};

} // namespace pdv
