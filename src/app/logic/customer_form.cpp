/*
 * Turns the customer form's texts into request values and matches a looked-up address's state and
 * city by name.
 */
#include "customer_form.h"

#include "text_folding.h"

namespace pdv {

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar character : text) {
        // Example: "123.456.789-01" gives "12345678901".
        if (isAsciiDigit(character))
            digits.append(character);
    }
    return digits;
}

qint64 chosenId(const QString &text)
{
    // Non-numeric text also gives 0, as toLongLong returns 0 when it fails.
    return text.isEmpty() ? 0 : text.toLongLong();
}

std::optional<qint64> addressNumberOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    // An empty number is 0, not refused.
    if (trimmed.isEmpty())
        return 0;
    // Any non-digit, a sign or inner space included, refuses the text: "12a" gives nothing.
    if (digitsOf(trimmed) != trimmed)
        return std::nullopt;
    bool fits = false;
    const qint64 number = trimmed.toLongLong(&fits);
    // A digit string too long for qint64 is refused too.
    return fits ? std::optional<qint64>(number) : std::nullopt;
}

QList<City> citiesNamed(const QList<City> &cities, const QString &name)
{
    const QString folded = foldAccents(name);
    QList<City> named;
    for (const City &city : cities) {
        // A city without a name never matches.
        if (city.name && foldAccents(*city.name) == folded)
            named.append(city);
    }
    return named;
}

std::optional<Statie> stateWithShortName(const QList<Statie> &states, const QString &uf)
{
    for (const Statie &state : states) {
        if (state.shortName == uf)
            return state;
    }
    return std::nullopt;
}

} // namespace pdv
