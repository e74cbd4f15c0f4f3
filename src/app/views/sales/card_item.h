#pragma once

#include "app/logic/money.h"
#include "app/logic/quantity.h"

#include <QAbstractButton>
#include <QUrl>

class QLabel;

#include <functional>

namespace pdv {

namespace ui {
class NetImage;
} // namespace ui

// One quick card: the item's picture at half opacity under its name, price and detail. A tap
// hands the card's quantity to its callback.
class CardItem : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int cardHeight = 120;

    CardItem(const QString &name, const QString &detail, const QUrl &image, Quantity quantity,
             Money amount, std::function<void(Quantity)> onTap, QWidget *parent = nullptr);

    // An item the shop cannot sell now is drawn at half opacity.
    void setDimmed(bool dimmed);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ui::NetImage *m_image;
    QLabel *m_nameLabel = nullptr;
};

// The card that opens a picker: "Pesquisar" over what it searches.
class SearchCard : public QAbstractButton
{
    Q_OBJECT

public:
    SearchCard(const QString &what, int width, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A card still loading: the animated placeholder in a card's shape.
QWidget *placeholderCard(int width, QWidget *parent = nullptr);

} // namespace pdv
