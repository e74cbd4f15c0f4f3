#pragma once

#include "quantity.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>
#include <stdexcept>

namespace pdv {

// An amount of reais, exact to the centavo. Sums and differences stay exact or fail; the one
// place an amount is rounded is lineValue, when a quantity multiplies a price.
class Money
{
public:
    static constexpr int places = 2;

    constexpr Money() = default;

    static constexpr Money fromCentavos(qint64 centavos) { return Money(centavos); }

    // An amount the backend sends ("35.80", more decimals rounded half away from zero) or the
    // operator types ("1500,00", ",12"); white space around it, a no-break space included, is
    // ignored. A grouped text such as "1.500,00" does not read.
    static std::optional<Money> fromText(QStringView text);

    // An amount the backend sends as a JSON number, to the nearest centavo, half away from zero;
    // none for a number that is not finite or beyond what an amount can hold.
    static std::optional<Money> fromNumber(double number);

    constexpr qint64 centavos() const { return m_centavos; }
    // The number a request carries: the double nearest to the exact amount.
    double toNumber() const { return static_cast<double>(m_centavos) / 100.0; }

    // The pt-BR currency form: "R$", a no-break space, "1.234,50"; a negative amount is
    // "R$ -1.234,50", where QLocale puts the sign.
    QString currencyText() const;
    // The same without the symbol, as the screens put "R$" before it themselves: a no-break
    // space and "1.234,50".
    QString currencyTextWithoutSymbol() const;
    // What an amount field proposes: two decimals, a comma and no grouping ("1500,00"), so the
    // field reads it back as the same amount.
    QString proposalText() const;
    // The decimal text of a request: "1234.50".
    QString decimalText() const;

    // A sum or a difference beyond what centavos can hold throws std::overflow_error: amounts
    // from the backend are not bounded.
    constexpr Money operator+(Money other) const
    {
        qint64 sum = 0;
        if (__builtin_add_overflow(m_centavos, other.m_centavos, &sum))
            throw std::overflow_error("An amount does not fit in centavos.");
        return Money(sum);
    }
    constexpr Money operator-(Money other) const
    {
        qint64 difference = 0;
        if (__builtin_sub_overflow(m_centavos, other.m_centavos, &difference))
            throw std::overflow_error("An amount does not fit in centavos.");
        return Money(difference);
    }
    constexpr Money &operator+=(Money other) { return *this = *this + other; }
    constexpr Money &operator-=(Money other) { return *this = *this - other; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 centavos)
        : m_centavos(centavos)
    {}

    qint64 m_centavos = 0;
};

// What a line of `quantity` at `unitPrice` costs: the product computed exactly and rounded once
// to centavos by ABNT NBR 5891, as the SAT rounds every line of a CF-e (indRegra "A"): an exact
// half goes to the even centavo, so 0,345 kg at 13,00 (4,485) is 4,48. The cart, the sale the
// backend stores, the CF-e's payments and the order receipt all take a line's value from here,
// so they agree with the SAT to the centavo. Throws std::overflow_error when the exact product
// does not fit in 64 bits (a line of some 90 trillion reais).
Money lineValue(Quantity quantity, Money unitPrice);

} // namespace pdv
