#pragma once

#include <QTableWidget>

namespace pdv {

class Cart;

// The cart as a table: code, name, price, quantity with its plus and minus, discount with the
// points badge, subtotal and the row actions. Actions name their row by its position.
class CartTable : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 50;
    static constexpr int actionIconSize = 23;

    explicit CartTable(QWidget *parent = nullptr);

    void show(const Cart &cart);

signals:
    void decreaseRequested(int row);
    void increaseRequested(int row);
    void courtesyRequested(int row);
    void discountRequested(int row);
    void pointsRequested(int row);
    void removeRequested(int row);

private:
    void showEmpty();
    QWidget *quantityCell(const Cart &cart, int row);
    QWidget *discountCell(const Cart &cart, int row);
    QWidget *actionsCell(const Cart &cart, int row);
    void setText(int row, int column, const QString &text);
};

} // namespace pdv
