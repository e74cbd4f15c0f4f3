#pragma once

#include "app/logic/money.h"
#include "app/models/credit.h"

#include <QList>
#include <QString>

namespace pdv {

// What the card dialog hands back for one credit-card payment. Texts, as the payment dialog
// records them.
struct PaymentDetails
{
    QString creditId;    // the chosen brand's id in decimal digits
    QString parcels;     // "1" to "12"
    QString parcelValue; // value / parcels, two fraction digits, "." as decimal point ("33.33")
    QString nsu;         // as typed, may be empty
};

// The brands in the order the dialog shows them: positions 7, 5, 2, 3, 4, 1, 0, 6 of the
// backend's list. A list shorter than eight shows the brands it has, in that order, skipping
// positions past its end (never reading past the list); a ninth and later brand is not shown.
QList<Credit> creditDisplayOrder(const QList<Credit> &credits);

// The instalment counts a card payment can be split into.
constexpr int fewestParcels = 1;
constexpr int mostParcels = 12;

// count brought back between fewestParcels and mostParcels, so a step past either end changes
// nothing.
int boundedParcels(int count);

// One of parcels equal instalments of value, to the centavo, rounded half away from zero
// (100,00 in 3 is 33,33; 0,05 in 2 is 0,03). A count below 1 gives 0,00.
Money instalmentValue(Money value, int parcels);

// The card dialog's line for one instalment: "Valor da parcela: R$" followed by the instalment
// without the symbol (a no-break space and "33,33"), or by "0,00" when value, the payment's
// amount as the payment dialog typed it ("150.00"), is empty or does not read as an amount.
QString instalmentValueText(const QString &value, int parcels);

// What "Confirmar" hands back for brand, the payment's amount as typed, the instalment count and
// the NSU as typed. A brand without an id gives an empty creditId; an amount that does not read
// gives instalments of "0.00".
PaymentDetails paymentDetails(const Credit &brand, const QString &value, int parcels,
                              const QString &nsu);

} // namespace pdv
