#include "posted_sale.h"

#include "quantity.h"

#include <algorithm>
#include <exception>
#include <tuple>

namespace pdv {

namespace {

// A line as both sides can state it exactly: centavos and thousandths.
using Line = std::tuple<QString, qint64, qint64, qint64, qint64>;

// -1 centavo, which no amount of a sale is, for an amount beyond centavos.
qint64 centavos(double amount)
{
    return Money::fromNumber(amount).value_or(Money::fromCentavos(-1)).centavos();
}

// -1, which no line has, for a quantity no line can have.
qint64 thousandths(double quantity)
{
    try {
        return Quantity::fromNumber(quantity).thousandths();
    } catch (const std::exception &) {
        return -1;
    }
}

QList<Line> sorted(QList<Line> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

QList<Line> linesOf(const SalePost &post)
{
    QList<Line> lines;
    for (const ApiService::SaleItemRequest &item : post.items) {
        lines.append({item.itemType, item.itemId, thousandths(item.qty), centavos(item.price),
                      centavos(item.discount)});
    }
    return sorted(lines);
}

QList<Line> linesOf(const Sale &sale)
{
    QList<Line> lines;
    for (const SaleItem &item : sale.saleItems) {
        lines.append({item.itemType.value_or(QString()), item.itemId.value_or(-1),
                      thousandths(item.qty), centavos(item.amount), centavos(item.discount)});
    }
    return sorted(lines);
}

std::optional<qint64> salesmanOf(const Sale &sale)
{
    if (!sale.salesman)
        return std::nullopt;
    const QJsonValue id = sale.salesman->value(QLatin1String("id"));
    return id.isDouble() ? std::optional<qint64>(id.toInteger()) : std::nullopt;
}

bool isThePost(const Sale &sale, const SalePost &post, const QList<Line> &postLines,
               const QDateTime &earliest)
{
    // A counter sale is posted without a customer and read back with the customer id 0.
    const qint64 customer = post.customerId.value_or(0);
    return sale.id && sale.status != QStringLiteral("CANCELED") && sale.createdAt &&
           *sale.createdAt >= earliest && sale.customerId.value_or(0) == customer &&
           salesmanOf(sale) == post.salesmanId && sale.cashierId == post.cashierId &&
           centavos(sale.total) == post.total.centavos() &&
           centavos(sale.subtotal) == post.subtotal.centavos() &&
           centavos(sale.discount) == post.discount.centavos() && linesOf(sale) == postLines;
}

} // namespace

std::optional<qint64> postedSaleOf(const SalePost &post, const QList<Sale> &daySales,
                                   const QDateTime &since)
{
    const QList<Line> postLines = linesOf(post);
    const QDateTime earliest = since.addSecs(-postClockSkewSeconds);
    std::optional<qint64> newest;
    for (const Sale &sale : daySales) {
        if (isThePost(sale, post, postLines, earliest) && (!newest || *sale.id > *newest))
            newest = sale.id;
    }
    return newest;
}

} // namespace pdv
