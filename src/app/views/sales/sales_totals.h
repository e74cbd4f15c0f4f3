#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace pdv {

class Cart;

// "SUBTOTAL", "DESCONTO" and "TOTAL A PAGAR" of the cart, as the cart computes them.
class SalesTotals : public QWidget
{
    Q_OBJECT

public:
    explicit SalesTotals(QWidget *parent = nullptr);

    void show(const Cart &cart);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Line
    {
        QBoxLayout *row;
        QLabel *amount;
        QLabel *title;
    };

    static Line addLine(QVBoxLayout *column, const QString &title, const char *name,
                        const QString &style);
    // Each amount beside its title where both fit the width, under it where they do not: the
    // totals have a third of the screen, and a large total at 30 pixels is wider than that.
    void placeLines();

    Line m_subtotal;
    Line m_discount;
    Line m_total;
};

} // namespace pdv
