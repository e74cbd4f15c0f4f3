#pragma once

#include "app/logic/quantity.h"
#include "app/models/product.h"
#include "app/models/service.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace pdv {

// The quick-card sections of the new-sale screen: placeholders while the lists load, then the
// services and products as cards with the search cards that open the pickers.
class QuickCards : public QWidget
{
    Q_OBJECT

public:
    explicit QuickCards(QWidget *parent = nullptr);

    // Lays the sections out again for these lists, cards cardWidth wide.
    void show(const QList<Product> &products, const QList<Service> &services, int cardWidth);

signals:
    void productTapped(const pdv::Product &product, pdv::Quantity quantity);
    void serviceTapped(const pdv::Service &service, pdv::Quantity quantity);
    void searchProducts();
    void searchServices();

private:
    void addTitle(const QString &text);
    QWidget *productCard(const Product &product, int width);
    QWidget *serviceCard(const Service &service, int width);
    QWidget *searchCard(bool forServices, int width);
    void addRow(const QList<QWidget *> &cards);
    void addWrap(const QList<QWidget *> &cards);

    QWidget *m_content = nullptr;
    QVBoxLayout *m_sections = nullptr;
};

} // namespace pdv
