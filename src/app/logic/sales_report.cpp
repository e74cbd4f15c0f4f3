/*
 * Turns the backend's per-professional sales rows and payment arrays into the texts of the report
 * table and of the payment-method dialog. salesReportLine formats one row and reads each missing
 * figure as 0, while salesReportTotalLine runs every row through addRow into a Sums and formats
 * the totals. Both lines share averageOf and reportMoneyText, so they round the same way.
 * paymentMethodLines pairs the array's elements with the methods by position.
 */
#include "sales_report.h"

#include "app/logic/money.h"

#include <QDebug>
#include <QJsonValue>

#include <optional>

namespace pdv {

namespace {

// A zero count gives 0 instead of a division by zero.
double averageOf(double total, qint64 count)
{
    return count == 0 ? 0.0 : total / static_cast<double>(count);
}

QString countText(qint64 count)
{
    return QString::number(count);
}

// A payment element as the backend sent it: a number, or a number written as text.
double paymentAmount(const QJsonValue &element)
{
    if (element.isDouble())
        return element.toDouble();
    if (element.isString()) {
        bool readable = false;
        const double amount = element.toString().toDouble(&readable);
        return readable ? amount : 0.0;
    }
    return 0.0;
}

// Running totals for the TOTAL line, kept as doubles so that rounding to centavos happens once,
// when each sum is formatted.
struct Sums
{
    qint64 salesCount = 0;
    double products = 0.0;
    double services = 0.0;
    double salesTotal = 0.0;
};

void reportUnreadable(QLatin1StringView key)
{
    qWarning().noquote() << QStringLiteral("Parsing error occurred: \"%1\" is missing").arg(key);
}

// Adds the row's figures to the sums in their fixed order and stops at the first one missing.
void addRow(Sums &sums, const SalePerProfessional &row)
{
    // A row with sales_count 3 and products_total 100 but no services_total adds 3 and 100, warns
    // about services_total, and adds nothing to services or to the sales total.
    if (!row.salesCount) {
        reportUnreadable(QLatin1StringView("sales_count"));
        return;
    }
    sums.salesCount += *row.salesCount;
    if (!row.productsTotal) {
        reportUnreadable(QLatin1StringView("products_total"));
        return;
    }
    sums.products += *row.productsTotal;
    if (!row.servicesTotal) {
        reportUnreadable(QLatin1StringView("services_total"));
        return;
    }
    sums.services += *row.servicesTotal;
    if (!row.productsServicesTotal) {
        reportUnreadable(QLatin1StringView("products_services_total"));
        return;
    }
    sums.salesTotal += *row.productsServicesTotal;
}

} // namespace

QString reportMoneyText(double amount)
{
    return QStringLiteral("R$") +
           Money::fromNumber(amount).value_or(Money()).currencyTextWithoutSymbol();
}

SalesReportLine salesReportLine(const SalePerProfessional &row)
{
    // The average uses these defaulted values, so a row without a count or without a total shows
    // an average of 0.
    const qint64 count = row.salesCount.value_or(0);
    const double total = row.productsServicesTotal.value_or(0.0);
    return SalesReportLine{
        row.professionalName.value_or(unnamedProfessional.toString()),
        countText(count),
        reportMoneyText(row.productsTotal.value_or(0.0)),
        reportMoneyText(row.servicesTotal.value_or(0.0)),
        reportMoneyText(averageOf(total, count)),
        reportMoneyText(total),
    };
}

SalesReportLine salesReportTotalLine(const QList<SalePerProfessional> &rows)
{
    Sums sums;
    for (const SalePerProfessional &row : rows)
        addRow(sums, row);
    return SalesReportLine{
        QStringLiteral("TOTAL"),
        countText(sums.salesCount),
        reportMoneyText(sums.products),
        reportMoneyText(sums.services),
        reportMoneyText(averageOf(sums.salesTotal, sums.salesCount)),
        reportMoneyText(sums.salesTotal),
    };
}

QList<PaymentMethodLine> paymentMethodLines(const QJsonArray &payments,
                                            const QList<Payment> &methods)
{
    QList<PaymentMethodLine> lines;
    // Position starts at 1, so element 0 is skipped and element 3 pairs with methods[2]; an array
    // of zero or one element gives no lines.
    for (qsizetype position = 1; position < payments.size(); ++position) {
        const qsizetype method = position - 1;
        const QString name =
            method < methods.size() ? methods.at(method).name.value_or(QString()) : QString();
        const Money amount =
            Money::fromNumber(paymentAmount(payments.at(position))).value_or(Money());
        lines.append(PaymentMethodLine{name, amount.currencyText()});
    }
    return lines;
}

} // namespace pdv
