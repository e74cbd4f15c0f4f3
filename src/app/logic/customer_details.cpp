/*
 * Decides the birthday badge from the stored birthdate text.
 */
#include "customer_details.h"

#include <QDateTime>

namespace pdv {

bool CustomerDetails::hasBirthdayIn(QDate today) const
{
    if (!birthdate)
        return false;
    // A plain date is tried first, then a date-time with milliseconds; the year never matters.
    QDate date = QDate::fromString(*birthdate, Qt::ISODate);
    if (!date.isValid())
        date = QDateTime::fromString(*birthdate, Qt::ISODateWithMs).date();
    return date.isValid() && date.month() == today.month();
}

} // namespace pdv
