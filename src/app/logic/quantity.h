#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace pdv {

// A count or a weight in kilograms, exact to the gram: the scale gives three decimals, and a
// count is a whole number of thousandths.
class Quantity
{
public:
    static constexpr int places = 3;

    constexpr Quantity() = default;

    static constexpr Quantity fromThousandths(qint64 thousandths) { return Quantity(thousandths); }
    static constexpr Quantity fromUnits(qint64 units) { return Quantity(units * 1000); }

    // A typed or sent text: "0,355" from the weight field, "12.5" from the backend; white space
    // around it (a no-break space included) is ignored.
    static std::optional<Quantity> fromText(QStringView text);
    // The stock the backend sends as a number; a fourth decimal is rounded half away from zero.
    // A value that is not finite throws std::invalid_argument, one beyond 10^15 std::out_of_range.
    static Quantity fromNumber(double value);

    constexpr qint64 thousandths() const { return m_thousandths; }
    // The number a request carries.
    double toNumber() const { return static_cast<double>(m_thousandths) / 1000.0; }

    // The floating-point form the screens show: "1.0", "2.0", "0.355".
    QString text() const;
    // The stock line of a product card and of the product picker: "Qtd. 12.0".
    QString stockText() const;

    constexpr Quantity operator+(Quantity other) const
    {
        return Quantity(m_thousandths + other.m_thousandths);
    }
    constexpr Quantity operator-(Quantity other) const
    {
        return Quantity(m_thousandths - other.m_thousandths);
    }
    constexpr auto operator<=>(const Quantity &) const = default;

private:
    constexpr explicit Quantity(qint64 thousandths)
        : m_thousandths(thousandths)
    {}

    qint64 m_thousandths = 0;
};

} // namespace pdv
