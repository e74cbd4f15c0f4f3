#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// Whether a name holds the search text, both lower-cased: letter case is ignored, accents are
// not ("cafe" does not find "Café"). A missing name is the empty text, which holds only the
// empty search text.
bool nameContains(const std::optional<QString> &name, const QString &text);

// The items whose name holds the search text, in their order; an empty text keeps them all.
template <class Item> QList<Item> filteredByName(const QList<Item> &items, const QString &text)
{
    QList<Item> kept;
    for (const Item &item : items) {
        if (nameContains(item.name, text))
            kept.append(item);
    }
    return kept;
}

} // namespace pdv
