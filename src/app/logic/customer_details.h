#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace pdv {

// What the new-sale screen knows of the chosen customer beyond the name: the birthday badge,
// the points action and the customer courtesy read it. Nothing in the running program fills it
// yet, as the customer picker hands over only an id and a name; tests fill it.
struct CustomerDetails
{
    // A date text such as "1990-05-17" or "1990-05-17T00:00:00.000Z".
    std::optional<QString> birthdate;
    // The customer's points.
    std::optional<qint64> balance;
    std::optional<qint64> designCount;

    bool isEmpty() const { return !birthdate && !balance && !designCount; }

    // The badge shows in the month of the birthday, by the local clock's `today`.
    bool hasBirthdayIn(QDate today) const;
    // "Utilizando Cortesia do Cliente" needs more than ten designs.
    bool coversCustomerCourtesy() const { return designCount && *designCount > 10; }
};

} // namespace pdv
