#include "decimal_text.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace pdv {

namespace {

void requireFinite(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("A fiscal document cannot carry a number that is not finite.");
}

// Adds one to a text of decimal digits.
QString incremented(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

} // namespace

QString DecimalText::shortest(double value)
{
    requireFinite(value);
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString DecimalText::fixed(double value, int places)
{
    if (places < 0)
        throw std::invalid_argument("A number of decimal places cannot be negative.");
    const QString text = shortest(std::fabs(value));
    const qsizetype point = text.indexOf(u'.');
    const QString integerPart = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);

    // All digits of the magnitude counted in units of the last kept place.
    QString units = integerPart + fraction.left(places).leftJustified(places, u'0');
    if (fraction.size() > places && fraction[places] >= u'5')
        units = incremented(units);

    units = units.rightJustified(places + 1, u'0');
    while (units.size() > places + 1 && units.front() == u'0')
        units.remove(0, 1);
    const bool isZero = units.count(u'0') == units.size();
    QString result =
        places == 0 ? units : units.left(units.size() - places) + u'.' + units.right(places);
    if (std::signbit(value) && !isZero)
        result.prepend(u'-');
    return result;
}

} // namespace pdv
