#include "payment_details.h"

#include <algorithm>
#include <array>

namespace pdv {

namespace {

// The order in which the brands are laid out, as positions of the backend's list.
constexpr std::array<qsizetype, 8> displayPositions{7, 5, 2, 3, 4, 1, 0, 6};

} // namespace

QList<Credit> creditDisplayOrder(const QList<Credit> &credits)
{
    QList<Credit> shown;
    for (const qsizetype position : displayPositions) {
        if (position < credits.size())
            shown.append(credits.at(position));
    }
    return shown;
}

int boundedParcels(int count)
{
    return std::clamp(count, fewestParcels, mostParcels);
}

Money instalmentValue(Money value, int parcels)
{
    if (parcels < 1)
        return Money();
    const qint64 centavos = value.centavos();
    const qint64 magnitude = centavos < 0 ? -centavos : centavos;
    // Half a centavo up before the integer division rounds a remainder of half or more away.
    const qint64 rounded = (2 * magnitude + parcels) / (2 * qint64(parcels));
    return Money::fromCentavos(centavos < 0 ? -rounded : rounded);
}

QString instalmentValueText(const QString &value, int parcels)
{
    const std::optional<Money> amount = Money::fromText(value);
    const QString instalment = amount && parcels > 0
                                   ? instalmentValue(*amount, parcels).currencyTextWithoutSymbol()
                                   : QStringLiteral("0,00");
    return QStringLiteral("Valor da parcela: R$") + instalment;
}

PaymentDetails paymentDetails(const Credit &brand, const QString &value, int parcels,
                              const QString &nsu)
{
    const Money amount = Money::fromText(value).value_or(Money());
    return PaymentDetails{
        brand.id ? QString::number(*brand.id) : QString(),
        QString::number(parcels),
        instalmentValue(amount, parcels).decimalText(),
        nsu,
    };
}

} // namespace pdv
