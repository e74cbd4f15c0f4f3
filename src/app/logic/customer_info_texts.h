#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace pdv {

// What the customer details show of a contact as the backend sends it by id (the raw object,
// read key by key), every fallback applied.
struct CustomerInfoTexts
{
    // One of the contact's last sales in the unit.
    struct SaleRow
    {
        // The sale to load for its details; absent when the record has no usable id.
        std::optional<qint64> id;
        // A blank and the day of "created_at" as written, "dd/MM/yyyy"; "" without a date.
        QString date;
        QString professional;
        // "R$", a no-break space and the pt-BR amount: "R$ 150,50".
        QString value;
    };

    QString name;
    QString federalTaxId;
    // " - " without an e-mail address or a phone.
    QString email;
    QString phone;
    // "street, number - city - state", or "-" when any of the four is missing.
    QString address;
    QList<SaleRow> sales;

    static CustomerInfoTexts fromJson(const QJsonObject &contact);
};

} // namespace pdv
