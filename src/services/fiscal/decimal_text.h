#pragma once

#include <QString>

namespace pdv {

// The one rule by which fiscal documents write real numbers: the shortest decimal text that
// reads back as the same double is rounded half away from zero to a fixed number of places.
// Rounding the decimal text, not the binary value, is what a person checking the receipt
// expects: 1.005 becomes "1.01" and 2.675 becomes "2.68", where printf would give 1.00 and 2.67.
class DecimalText
{
public:
    DecimalText() = delete;

    static constexpr int amountPlaces = 2;
    static constexpr int quantityPlaces = 4;

    // The fixed-point text with exactly `places` digits after a point and no grouping. A value
    // that is not finite has no such text and throws std::invalid_argument.
    static QString fixed(double value, int places);

    static QString amount(double value) { return fixed(value, amountPlaces); }
    static QString quantity(double value) { return fixed(value, quantityPlaces); }

    // The shortest decimal text that reads back as the same double, never in exponent form.
    static QString shortest(double value);
};

} // namespace pdv
