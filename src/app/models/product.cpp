#include "product.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

// The backend has sent the stock both as a number and as a decimal text; a text that is not
// a number means the stock is unknown, not that the product is broken.
std::optional<double> availableFrom(const QJsonObject &json, QLatin1StringView key)
{
    if (json.value(key).isString())
        return json::realFromText(json, key, true);
    return json::real(json, key);
}

} // namespace

Product Product::fromJson(const QJsonObject &json)
{
    Product product;
    product.id = json::integer(json, "id"_L1);
    product.originId = json::integer(json, "origin_id"_L1);
    product.available = availableFrom(json, "available"_L1);
    product.captureWeightOnScale = json::boolean(json, "capture_weight_on_scale"_L1);
    product.name = json::text(json, "name"_L1);
    product.amount = json::text(json, "amount"_L1);
    product.photos = json::text(json, "photos"_L1);
    product.cfop = json::text(json, "cfop"_L1);
    product.ncmId = json::text(json, "ncm_id"_L1);
    product.csosnId = json::text(json, "csosn_id"_L1);
    product.pisId = json::text(json, "pis_id"_L1);
    product.cofinsId = json::text(json, "cofins_id"_L1);
    product.unitId = json::text(json, "unit_id"_L1);
    return product;
}

QJsonObject Product::toJson() const
{
    return {
        {"id"_L1, json::orNull(id)},
        {"available"_L1, json::orNull(available)},
        {"name"_L1, json::orNull(name)},
        {"amount"_L1, json::orNull(amount)},
        {"origin_id"_L1, json::orNull(originId)},
        {"photos"_L1, json::orNull(photos)},
        {"ncm_id"_L1, json::orNull(ncmId)},
        {"cfop"_L1, json::orNull(cfop)},
        {"unit_id"_L1, json::orNull(unitId)},
        {"csosn_id"_L1, json::orNull(csosnId)},
        {"pis_id"_L1, json::orNull(pisId)},
        {"cofins_id"_L1, json::orNull(cofinsId)},
        {"capture_weight_on_scale"_L1, json::orNull(captureWeightOnScale)},
    };
}

QList<Product> productsFromJsonArray(const QJsonArray &array)
{
    // A unit's catalogue runs to thousands of products, loaded at every sign-in.
    return json::listFromJsonArrayInBlocks<Product>(array);
}

} // namespace pdv
