#pragma once

#include "app/models/payment.h"
#include "app/models/sale_per_professional.h"

#include <QJsonArray>
#include <QList>
#include <QString>

namespace pdv {

// The texts of one line of the sales-per-professional table, in its column order.
struct SalesReportLine
{
    QString professional;
    QString salesCount;
    QString productsTotal;
    QString servicesTotal;
    QString averageTicket;
    QString salesTotal;

    friend bool operator==(const SalesReportLine &, const SalesReportLine &) = default;
};

// One line of the payment-method dialog: the method's name and the amount paid with it.
struct PaymentMethodLine
{
    QString name;
    QString amount;

    friend bool operator==(const PaymentMethodLine &, const PaymentMethodLine &) = default;
};

// What the name cell shows for a professional the backend sent without a name.
inline constexpr QStringView unnamedProfessional = u"-";

// "R$" followed at once by the amount in the pt-BR currency form without its symbol, rounded
// once to the centavo, half away from zero: "R$ 1.234,50" with a no-break space. An amount
// that is not finite or too large to be counted in centavos shows as 0,00.
QString reportMoneyText(double amount);

// The line of one professional. The backend computes every figure; only the average ticket,
// total over sales, is worked out here, 0 when there are no sales. A figure the backend left
// out shows as 0, and a missing name as unnamedProfessional.
SalesReportLine salesReportLine(const SalePerProfessional &row);

// The closing "TOTAL" line. The rows are summed in order, and within a row the sales count,
// products, services and sales total in that order; a figure missing from a row is reported on
// the console and the rest of that row is left out of the sums, while what was already taken
// from it stays. The average ticket is the sales total over the sales count, 0 without sales.
SalesReportLine salesReportTotalLine(const QList<SalePerProfessional> &rows);

// The dialog's lines for a professional's payments: the first element is not shown; element
// k + 1 is the amount paid with methods[k], whose name is empty while that method is unknown
// (the list has not arrived, or is shorter). An element is read as a number or as the decimal
// text of one ("12.5"); anything else counts as 0.
QList<PaymentMethodLine> paymentMethodLines(const QJsonArray &payments,
                                            const QList<Payment> &methods);

} // namespace pdv
