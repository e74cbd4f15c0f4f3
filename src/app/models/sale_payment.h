#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// One payment of a sale, as the backend returns it.
struct SalePayment
{
    std::optional<qint64> id;
    // Card instalments; a payment without instalments has 0.
    qint64 parcels = 0;
    // Arrives as the backend's decimal text with a point.
    double amount = 0;
    // Whatever JSON kind the backend sends, as text; an absent method is the text "null".
    QString paymentMethodId = QStringLiteral("null");
    std::optional<QString> paymentMethodName;
    // The card transaction number (NSU).
    QString nsu;
    // The payment method's fiscal code (the CF-e "cMP").
    std::optional<QString> sefazID;

    static SalePayment fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<SalePayment> salePaymentsFromJsonArray(const QJsonArray &array);

} // namespace pdv
