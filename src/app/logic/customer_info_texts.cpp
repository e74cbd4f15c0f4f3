#include "customer_info_texts.h"

#include "money.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace pdv {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString noContact = u" - "_s;
const QString noAddress = u"-"_s;

// A value as text: a text as it is, a number in decimal, anything else empty.
QString asText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return QString::number(value.toInteger());
        return QString::number(number);
    }
    return QString();
}

// The key of the first element of a list, or the fallback when the value is no list or an
// empty one.
QString firstOf(const QJsonValue &value, QLatin1StringView key)
{
    const QJsonArray list = value.toArray();
    if (!value.isArray() || list.isEmpty())
        return noContact;
    return asText(list.first().toObject().value(key));
}

QString addressLine(const QJsonObject &contact)
{
    const QStringList parts{
        asText(contact.value("address"_L1)),
        asText(contact.value("address_number"_L1)),
        asText(contact.value("city"_L1).toObject().value("name"_L1)),
        asText(contact.value("state"_L1).toObject().value("full_name"_L1)),
    };
    for (const QString &part : parts) {
        if (part.isEmpty())
            return noAddress;
    }
    return parts.at(0) + u", "_s + parts.at(1) + u" - "_s + parts.at(2) + u" - "_s + parts.at(3);
}

// The day as the text writes it: a time in UTC keeps its UTC date, whatever the local zone.
QString dayOf(const QJsonValue &createdAt)
{
    const QString text = createdAt.toString();
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        return QString();
    return u" "_s + time.date().toString(u"dd/MM/yyyy"_s);
}

Money totalOf(const QJsonValue &total)
{
    if (total.isString())
        return Money::fromText(total.toString()).value_or(Money());
    return Money::fromNumber(total.toDouble()).value_or(Money());
}

std::optional<qint64> idOf(const QJsonValue &id)
{
    if (id.isDouble())
        return id.toInteger();
    bool ok = false;
    const qint64 number = id.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

CustomerInfoTexts CustomerInfoTexts::fromJson(const QJsonObject &contact)
{
    CustomerInfoTexts texts;
    texts.name = asText(contact.value("short_name"_L1));
    texts.federalTaxId = asText(contact.value("federal_tax_id"_L1));
    texts.email = firstOf(contact.value("emails"_L1), "address"_L1);
    texts.phone = firstOf(contact.value("phones"_L1), "number"_L1);
    texts.address = addressLine(contact);
    for (const QJsonValue &value : contact.value("sales"_L1).toArray()) {
        const QJsonObject sale = value.toObject();
        texts.sales.append(SaleRow{
            idOf(sale.value("id"_L1)),
            dayOf(sale.value("created_at"_L1)),
            asText(sale.value("salesman"_L1).toObject().value("name"_L1)),
            u"R$"_s + totalOf(sale.value("total"_L1)).currencyTextWithoutSymbol(),
        });
    }
    return texts;
}

} // namespace pdv
