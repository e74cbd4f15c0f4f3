/*
 * Backs the product and service pickers. Each model exposes flat rows whose roles all come from
 * texts(row) on every data call, and keeps a chosen quantity per item id that outlives a reset of
 * the list. Stepping a quantity stores it and emits dataChanged for the quantity text and addable
 * roles of every row with that id. Product quantities are bounded by stock and zero; service
 * quantities only by zero.
 */
#include "picker_rows.h"

#include <algorithm>

namespace pdv {

namespace {

Quantity stockOf(const Product &product)
{
    // A product with no available value counts as zero stock.
    return Quantity::fromNumber(product.available.value_or(0));
}

Quantity startingQuantity(const Product &product)
{
    // One unit is proposed only when there is stock; otherwise the row starts at zero and is not
    // addable.
    return stockOf(product) > Quantity() ? Quantity::fromUnits(1) : Quantity();
}

} // namespace

Money pickerItemPrice(const std::optional<QString> &amount)
{
    if (!amount)
        return Money();
    // An absent or unreadable price is zero.
    return Money::fromText(*amount).value_or(Money());
}

QString pickerItemPriceText(Money price)
{
    return QStringLiteral("R$") + price.currencyTextWithoutSymbol();
}

QVariant PickerRows::data(const QModelIndex &index, int role) const
{
    // Rejects an invalid index, a row out of range or a child index before texts reads the row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Every role asks for the whole row's texts, which are built anew on each call.
    const Texts row = texts(index.row());
    switch (role) {
    case NameRole:
        return row.name;
    case WholeNameRole:
        return row.wholeName;
    case IdRole:
        return row.id;
    case PriceTextRole:
        return row.priceText;
    case QuantityTextRole:
        return row.quantityText;
    case StockTextRole:
        return row.stockText;
    case SteppableRole:
        return row.steppable;
    case AddableRole:
        return row.addable;
    default:
        return {};
    }
}

QHash<int, QByteArray> PickerRows::roleNames() const
{
    return {{NameRole, "name"},
            {WholeNameRole, "wholeName"},
            {IdRole, "id"},
            {PriceTextRole, "priceText"},
            {QuantityTextRole, "quantityText"},
            {StockTextRole, "stockText"},
            {SteppableRole, "steppable"},
            {AddableRole, "addable"}};
}

void PickerRows::quantityChanged(qint64 id)
{
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        // Ids are compared across all rows, so a duplicated id refreshes each of its rows.
        if (idAt(row) == id) {
            const QModelIndex changed = index(row);
            emit dataChanged(changed, changed, {QuantityTextRole, AddableRole});
        }
    }
}

int ProductPickerRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_products.size());
}

void ProductPickerRows::setProducts(const QList<Product> &products)
{
    beginResetModel();
    // Rows without an id are dropped, so every kept product has one, which rowOf, quantity, texts
    // and idAt dereference.
    const bool allChoosable = std::all_of(products.cbegin(), products.cend(),
                                          [](const Product &product) { return product.id; });
    if (allChoosable) {
        m_products = products;
    } else {
        m_products.clear();
        for (const Product &product : products) {
            if (product.id)
                m_products.append(product);
        }
    }
    // Only ids not seen before get a starting quantity, so a quantity chosen earlier survives a
    // new product list. Entries are never removed.
    for (const Product &product : std::as_const(m_products)) {
        if (!m_quantities.contains(*product.id))
            m_quantities.insert(*product.id, startingQuantity(product));
    }
    endResetModel();
}

int ProductPickerRows::rowOf(qint64 id) const
{
    for (int row = 0; row < m_products.size(); ++row) {
        if (*m_products.at(row).id == id)
            return row;
    }
    return -1;
}

Quantity ProductPickerRows::quantity(int row) const
{
    const Product &item = m_products.at(row);
    // An id missing from the map falls back to the starting quantity.
    return m_quantities.value(*item.id, startingQuantity(item));
}

void ProductPickerRows::setQuantity(qint64 productId, Quantity quantity)
{
    m_quantities.insert(productId, quantity);
    quantityChanged(productId);
}

void ProductPickerRows::increase(int row)
{
    const Quantity q = quantity(row);
    // A step up is allowed only while the quantity is below the stock, so with a stock of 2,5 a
    // quantity of 2 can still rise to 3.
    if (q < stockOf(m_products.at(row)))
        setQuantity(*m_products.at(row).id, q + Quantity::fromUnits(1));
}

void ProductPickerRows::decrease(int row)
{
    const Quantity q = quantity(row);
    // The step down stops at zero, which makes the row not addable.
    if (q > Quantity())
        setQuantity(*m_products.at(row).id, q - Quantity::fromUnits(1));
}

QString ProductPickerRows::shownName(const QString &name)
{
    if (name.size() <= nameLength)
        return name;
    // A longer name is cut to nameLength characters with "..." added; wholeName keeps the full
    // text.
    return name.first(nameLength) + QStringLiteral("...");
}

PickerRows::Texts ProductPickerRows::texts(int row) const
{
    const Product &item = m_products.at(row);
    const Quantity chosen = quantity(row);
    Texts texts;
    texts.wholeName = item.name.value_or(QString());
    texts.name = shownName(texts.wholeName);
    texts.id = *item.id;
    texts.priceText = pickerItemPriceText(pickerItemPrice(item.amount));
    texts.quantityText = chosen.text();
    texts.stockText = stockOf(item).stockText();
    // Products weighed on the scale are not stepped by units; a missing flag counts as steppable.
    texts.steppable = !item.captureWeightOnScale.value_or(false);
    texts.addable = chosen != Quantity();
    return texts;
}

qint64 ProductPickerRows::idAt(int row) const
{
    return *m_products.at(row).id;
}

int ServicePickerRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_services.size());
}

void ServicePickerRows::setServices(const QList<Service> &services)
{
    beginResetModel();
    m_services = services;
    endResetModel();
}

int ServicePickerRows::quantity(int row) const
{
    // A service not yet stepped starts at 1, and there is no upper bound.
    return m_quantities.value(idAt(row), 1);
}

void ServicePickerRows::increase(int row)
{
    setQuantity(row, quantity(row) + 1);
}

void ServicePickerRows::decrease(int row)
{
    const int q = quantity(row);
    // The step down stops at zero, as for products.
    if (q > 0)
        setQuantity(row, q - 1);
}

void ServicePickerRows::setQuantity(int row, int quantity)
{
    m_quantities.insert(idAt(row), quantity);
    quantityChanged(idAt(row));
}

PickerRows::Texts ServicePickerRows::texts(int row) const
{
    const Service &item = m_services.at(row);
    const int chosen = quantity(row);
    Texts texts;
    texts.name = item.name.value_or(QString());
    texts.wholeName = texts.name;
    texts.id = idAt(row);
    texts.priceText = pickerItemPriceText(pickerItemPrice(item.amount));
    texts.quantityText = QString::number(chosen);
    texts.steppable = true;
    texts.addable = chosen > 0;
    return texts;
}

qint64 ServicePickerRows::idAt(int row) const
{
    // A service without an id reads as 0, so all such services share one quantity entry.
    return m_services.at(row).id.value_or(0);
}

} // namespace pdv
