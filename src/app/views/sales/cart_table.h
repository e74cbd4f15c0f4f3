#pragma once

#include "app/logic/cart_row.h"

#include <QList>
#include <QTableWidget>

class QLabel;
class QToolButton;

namespace pdv {

class Cart;

// The cart as a table: code, name, price, quantity with its plus and minus, discount with the
// points badge, subtotal and the row actions. Actions name their row by its position.
//
// Only the rows in sight have cell widgets: a row's cells are made when it comes into sight and
// go when it leaves, and while shown they are changed in place. A change to the cart touches the
// rows it changed and nothing else, and the window holds the widgets of a screenful of rows
// however long the sale, so that a sale of hundreds of lines costs as much per press, and per
// paint of the window, as one of ten.
class CartTable : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 50;
    static constexpr int actionIconSize = 23;

    explicit CartTable(QWidget *parent = nullptr);

    // Shows the cart as it is now. The rows shown that still match the cart keep their cells;
    // rows that came in or went out are inserted or removed, and the others are changed in place.
    void show(const Cart &cart);

    // The widest of the rows' own widths, each measured once after it changed: a column sized
    // to its contents would otherwise lay out the text of every row on every change.
    int sizeHintForColumn(int column) const override;

protected:
    // Makes the cells of the rows that came into sight and drops those of the rows that left:
    // every widget of the window is walked whenever a part of it with a graphics effect (a
    // quick card's shadow, a dialog's) is drawn, in sight or not.
    void updateEditorGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

signals:
    void decreaseRequested(int row);
    void increaseRequested(int row);
    void courtesyRequested(int row);
    void discountRequested(int row);
    void pointsRequested(int row);
    void removeRequested(int row);

private:
    // What a row shows, and the cells that show it while it is in sight (none otherwise).
    struct ShownRow
    {
        CartRow line;
        bool offersPoints = false;
        QWidget *quantityCell = nullptr;
        QLabel *quantity = nullptr;
        QWidget *discountCell = nullptr;
        QLabel *discount = nullptr;
        QLabel *badge = nullptr;
        QWidget *actionsCell = nullptr;
        // The width each column needs for this row; empty until measured.
        mutable QList<int> widths;
    };

    void showEmpty();
    void leaveEmpty();
    void insertShownRow(const Cart &cart, int row);
    void changeShownRow(const Cart &cart, int row);
    bool hasCells(const ShownRow &shown) const { return shown.quantityCell != nullptr; }
    void makeCells(int row, ShownRow &shown);
    void dropCells(int row, ShownRow &shown);
    void makeQuantityCell(int row, ShownRow &shown);
    void makeDiscountCell(int row, ShownRow &shown);
    void makeActionsCell(int row, ShownRow &shown);
    void place(int row, int column, QWidget *&cell, QWidget *made);
    // A press asks for the row the cell is in at the time: rows before it may have come or gone
    // since the cell was made.
    void connectAction(QToolButton *button, const QWidget *cell, void (CartTable::*requested)(int));
    // The cell's row, or -1 for a cell no longer shown.
    int rowOf(const QWidget *cell) const;
    void setText(int row, int column, const QString &text);
    QList<int> measure(int row) const;

    QList<ShownRow> m_shown;
    bool m_empty = false;
    // Holds, hidden, the cells a row out of sight is measured with.
    QWidget *m_measuring = nullptr;
};

} // namespace pdv
