#pragma once

#include "app/models/city.h"
#include "app/models/statie.h"

#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// The rules of the customer form that are not widgets: how its texts become the request's
// values and how a looked-up address finds its state and city.

// The ASCII digits of text, in order: the CPF and the postal code go out this way.
QString digitsOf(const QString &text);

// A choice's id held as decimal text; the empty text (nothing chosen) is 0.
qint64 chosenId(const QString &text);

// The house number: 0 for an empty text, the number for a whole number written in digits,
// nothing for any other text, which the form refuses.
std::optional<qint64> addressNumberOf(const QString &text);

// The cities whose name is the same as name once accents and capitals are set aside, in the
// list's order.
QList<City> citiesNamed(const QList<City> &cities, const QString &name);

// The first state whose short name is uf.
std::optional<Statie> stateWithShortName(const QList<Statie> &states, const QString &uf);

} // namespace pdv
