/*
 * Writes and reads the fixed-point decimal texts of fiscal documents. fixed takes the shortest
 * text of the magnitude, rounds its digits as a string half away from zero and restores the sign.
 * units reads such a text back as a whole number of its last place, rounding the same way, and
 * roundedUnits drops places from such a number, rounding half to even.
 */
#include "decimal_text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pdv {

namespace {

void requireFinite(double value)
{
    // shortest calls this, so fixed throws for NaN and infinity through it.
    if (!std::isfinite(value))
        throw std::invalid_argument("A fiscal document cannot carry a number that is not finite.");
}

// Adds one to a text of decimal digits.
QString incremented(QString digits)
{
    // Carries from the right: "129" becomes "130"; an all-nines text grows a digit, "99" becoming
    // "100".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

// Eighteen digits always fit in a qint64, whose largest value has nineteen, so neither units nor
// powerOfTen can overflow within it.
constexpr int maximumScaledDigits = 18;

qint64 powerOfTen(int exponent)
{
    qint64 power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

} // namespace

QString DecimalText::shortest(double value)
{
    requireFinite(value);
    // 'f' with FloatingPointShortest never gives exponent form: 1e20 is written with all its
    // zeros.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString DecimalText::fixed(double value, int places)
{
    if (places < 0)
        throw std::invalid_argument("A number of decimal places cannot be negative.");
    // Rounding the magnitude and prepending the sign afterwards is what makes halves round away
    // from zero for negative values too.
    const QString text = shortest(std::fabs(value));
    const qsizetype point = text.indexOf(u'.');
    const QString integerPart = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);

    // All digits of the magnitude counted in units of the last kept place.
    QString units = integerPart + fraction.left(places).leftJustified(places, u'0');
    // Only the first dropped digit decides. For 2.675 at 2 places: units "267", the dropped digit
    // is '5', so "268".
    if (fraction.size() > places && fraction[places] >= u'5')
        units = incremented(units);

    // Keeps at least one integer digit: 0.05 gives units "005", written "0.05".
    units = units.rightJustified(places + 1, u'0');
    // Strips zeros left over at the front, so integer digits never lead with a zero beyond the one
    // kept.
    while (units.size() > places + 1 && units.front() == u'0')
        units.remove(0, 1);
    // -0.004 rounds to all zeros and is written "0.00" rather than "-0.00".
    const bool isZero = units.count(u'0') == units.size();
    QString result =
        places == 0 ? units : units.left(units.size() - places) + u'.' + units.right(places);
    if (std::signbit(value) && !isZero)
        result.prepend(u'-');
    return result;
}

std::optional<qint64> DecimalText::units(QStringView text, int places)
{
    if (places < 0 || places > maximumScaledDigits)
        throw std::invalid_argument("A number of decimal places must lie between 0 and 18.");
    bool negative = false;
    // A leading '+' is accepted and dropped; only '-' negates.
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    QStringView integerPart = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    const auto allDigits = [](QStringView digits) {
        return std::all_of(digits.begin(), digits.end(),
                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // "", "." and a lone sign read as nothing.
    if (integerPart.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // A second point lands in the fraction and fails here, so "1.2.3" reads as nothing.
    if (!allDigits(integerPart) || !allDigits(fraction))
        return std::nullopt;
    // Leading zeros do not count toward the 18-digit limit: "007.5" has one integer digit.
    while (integerPart.size() > 1 && integerPart.front() == u'0')
        integerPart = integerPart.mid(1);
    // Seventeen integer digits at 2 places make 19 scaled digits and read as nothing.
    if (integerPart.size() + places > maximumScaledDigits)
        return std::nullopt;

    qint64 value = 0;
    for (QChar digit : integerPart)
        value = value * 10 + (digit.unicode() - u'0');
    for (int i = 0; i < places; ++i)
        value = value * 10 + (i < fraction.size() ? fraction[i].unicode() - u'0' : 0);
    // Half away from zero: "0.125" at 2 places is 13, and "-0.125" is -13 since the sign is
    // applied after.
    if (fraction.size() > places && fraction[places] >= u'5')
        ++value;
    return negative ? -value : value;
}

qint64 DecimalText::roundedUnits(qint64 value, int droppedPlaces)
{
    if (droppedPlaces < 0 || droppedPlaces > maximumScaledDigits)
        throw std::invalid_argument("A number of dropped places must lie between 0 and 18.");
    const qint64 divisor = powerOfTen(droppedPlaces);
    // C++ division truncates toward zero and the remainder takes the value's sign, so negative
    // values round by the same magnitude test as positive ones.
    const qint64 quotient = value / divisor;
    const qint64 remainder = value % divisor;
    const qint64 magnitude = remainder < 0 ? -remainder : remainder;
    // Positive when the remainder is above half the divisor, zero at exactly half. For 449500 with
    // 3 dropped: quotient 449, remainder 500, beyondHalf 0, 449 is odd, so 450. For -449500:
    // quotient -449, remainder -500, so -450.
    const qint64 beyondHalf = magnitude - (divisor - magnitude);
    const bool awayFromZero = beyondHalf > 0 || (beyondHalf == 0 && quotient % 2 != 0);
    if (awayFromZero)
        return remainder < 0 ? quotient - 1 : quotient + 1;
    // With no places dropped the divisor is 1, beyondHalf is -1, and the value comes back
    // unchanged.
    return quotient;
}

} // namespace pdv
