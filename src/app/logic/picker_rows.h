#pragma once

#include "app/logic/money.h"
#include "app/logic/quantity.h"
#include "app/models/product.h"
#include "app/models/service.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// The price of a catalogue item's price text; an item without a price, or with one that does
// not read, costs 0.
Money pickerItemPrice(const std::optional<QString> &amount);
// "R$" and the price without symbol: "R$ 35,80", with a no-break space.
QString pickerItemPriceText(Money price);

// The rows of a picker of catalogue items, one per item in the backend's order, with the
// quantity chosen for each. A quantity is kept by the item's id for as long as the picker is
// open, whatever answers come in between; a change of it is a change of the rows holding that
// id only.
class PickerRows : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        // The name as the row shows it.
        NameRole = Qt::DisplayRole,
        // The whole name, which the row's tip shows when NameRole is cut.
        WholeNameRole = Qt::UserRole + 1,
        IdRole,
        // "R$ 35,80".
        PriceTextRole,
        QuantityTextRole,
        // "Qtd. 5.0"; empty for items without stock.
        StockTextRole,
        // Whether the quantity has a minus and a plus.
        SteppableRole,
        // Whether "Adicionar" is enabled: the quantity is above 0.
        AddableRole,
    };

    using QAbstractListModel::QAbstractListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // One more, or one less, of the row's item, within what it allows.
    virtual void increase(int row) = 0;
    virtual void decrease(int row) = 0;

protected:
    struct Texts
    {
        QString name;
        QString wholeName;
        qint64 id = 0;
        QString priceText;
        QString quantityText;
        QString stockText;
        bool steppable = true;
        bool addable = false;
    };
    virtual Texts texts(int row) const = 0;
    // Tells the views that the rows holding id show another quantity.
    void quantityChanged(qint64 id);
    virtual qint64 idAt(int row) const = 0;
};

// The product picker's rows: the products of the newest answer that have an id (a record
// without one cannot be chosen). A product starts at 1 when in stock and at 0 otherwise, goes no
// higher than its stock and no lower than 0; a weighed one's quantity comes from the scale.
class ProductPickerRows : public PickerRows
{
    Q_OBJECT

public:
    static constexpr int nameLength = 50;

    using PickerRows::PickerRows;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;

    void setProducts(const QList<Product> &products);
    const Product &product(int row) const { return m_products.at(row); }
    // The row of the product with this id, or -1.
    int rowOf(qint64 id) const;

    Quantity quantity(int row) const;
    void setQuantity(qint64 productId, Quantity quantity);
    void increase(int row) override;
    void decrease(int row) override;

    // The name as a row shows it: the first 50 characters and "..." when longer.
    static QString shownName(const QString &name);

protected:
    Texts texts(int row) const override;
    qint64 idAt(int row) const override;

private:
    QList<Product> m_products;
    QHash<qint64, Quantity> m_quantities;
};

// The service picker's rows: every service given, each starting at 1 and without an upper limit.
class ServicePickerRows : public PickerRows
{
    Q_OBJECT

public:
    using PickerRows::PickerRows;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;

    void setServices(const QList<Service> &services);
    const Service &service(int row) const { return m_services.at(row); }

    int quantity(int row) const;
    void increase(int row) override;
    void decrease(int row) override;

protected:
    Texts texts(int row) const override;
    qint64 idAt(int row) const override;

private:
    void setQuantity(int row, int quantity);

    QList<Service> m_services;
    QHash<qint64, int> m_quantities;
};

} // namespace pdv
