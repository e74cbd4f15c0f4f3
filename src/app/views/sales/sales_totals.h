#pragma once

#include <QWidget>

class QLabel;

namespace pdv {

class Cart;

// "SUBTOTAL", "DESCONTO" and "TOTAL A PAGAR" of the cart, as the cart computes them.
class SalesTotals : public QWidget
{
    Q_OBJECT

public:
    explicit SalesTotals(QWidget *parent = nullptr);

    void show(const Cart &cart);

private:
    QLabel *m_subtotal;
    QLabel *m_discount;
    QLabel *m_total;
};

} // namespace pdv
