#pragma once

#include "app/models/mymaterial.h"

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLineEdit;

namespace pdv {

class MymaterialsListView;

// The materials screen "INSUMOS", body 6 of the home shell: the supplies of the business with
// their stock, narrowed by name, each adjustable; "NOVO INSUMO" registers another.
class Mymaterials : public QWidget
{
    Q_OBJECT

public:
    // How long after a new material or an adjustment the list is asked for again.
    static constexpr int refreshDelayMilliseconds = 1000;

    explicit Mymaterials(QWidget *parent = nullptr);

    // Every material of the last load, and the ones the search lets through.
    const QList<Mymaterial> &allMaterials() const { return m_allMaterials; }
    const QList<Mymaterial> &filteredMaterials() const { return m_filteredMaterials; }

    QLineEdit *searchField() const { return m_searchField; }
    MymaterialsListView *listView() const { return m_listView; }

private:
    QWidget *buildHeader();
    QCoro::Task<> fetchProducts();
    void filterProducts(const QString &text);
    void refreshTable();
    void openNewMaterial();
    void rebuild();

    QList<Mymaterial> m_allMaterials;
    QList<Mymaterial> m_filteredMaterials;
    // Only the answer to the latest load is shown: an earlier one arriving late would bring
    // back a list older than the one on screen.
    quint64 m_loadRequest = 0;

    QLineEdit *m_searchField;
    MymaterialsListView *m_listView;
};

} // namespace pdv
