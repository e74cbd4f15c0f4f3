/*
 * Maps a Product to a twelve-field record and back. Most fields are texts, including the tax codes
 * and the amount. The id and originId accept integers or numeric texts, and the availability
 * accepts any number or a decimal text.
 */
#include "product_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields ProductAdapter::writeRecord(const Product &product) const
{
    return {
        {0, records::field(product.id)},       {1, records::field(product.available)},
        {2, records::field(product.name)},     {3, records::field(product.amount)},
        {4, records::field(product.originId)}, {5, records::field(product.photos)},
        {6, records::field(product.ncmId)},    {7, records::field(product.cfop)},
        {8, records::field(product.unitId)},   {9, records::field(product.csosnId)},
        {10, records::field(product.pisId)},   {11, records::field(product.cofinsId)},
    };
}

Product ProductAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    Product product;
    // An id stored as a numeric text, such as "12", reads as 12. A non-numeric text leaves the id
    // empty.
    product.id = records::integerOrText(fields, 0);
    // The kinds are tried in order: a real is kept, an integer such as 3 becomes 3.0, and a text
    // is parsed by json::decimal. Any other kind throws StoreError.
    product.available = records::realIntegerOrText(fields, 1);
    product.name = records::text(fields, 2);
    // The amount is kept as text both ways, so it is never converted to a number here.
    product.amount = records::text(fields, 3);
    product.originId = records::integerOrText(fields, 4);
    product.photos = records::text(fields, 5);
    product.ncmId = records::text(fields, 6);
    product.cfop = records::text(fields, 7);
    product.unitId = records::text(fields, 8);
    product.csosnId = records::text(fields, 9);
    product.pisId = records::text(fields, 10);
    product.cofinsId = records::text(fields, 11);
    return product;
}

} // namespace pdv
