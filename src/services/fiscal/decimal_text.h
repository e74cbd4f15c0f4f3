#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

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

    // The exact value of a decimal text with a point, counted in units of its `places`-th
    // decimal ("35.8" at 2 places is 3580); further digits are rounded by the rule above, so
    // "0.125" at 2 places is 13. An optional sign, digits and at most one point (".12" and "5."
    // read); anything else, no digit at all, or more than 18 digits once scaled, reads as
    // nothing.
    static std::optional<qint64> units(QStringView text, int places);

    // What a line's exact value comes to once `droppedPlaces` decimal places are dropped, by the
    // rule a SAT applies to a line marked indRegra "A" (ABNT NBR 5891): below half down, above
    // half up, and exactly half, a 5 followed only by zeros, to the even digit (448500 with 3
    // places dropped is 448, 449500 is 450, 448501 is 449; negative values alike). Rounding in
    // one step matters: 4.4849 is 4.48, but rounded place by place it would become 4.485 and then
    // 4.48 or 4.49 by chance.
    static qint64 roundedUnits(qint64 value, int droppedPlaces);
};

} // namespace pdv
