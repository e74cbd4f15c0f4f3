/*
 * Lower-cases both texts and tests plain containment; a missing name counts as empty.
 */
#include "name_filter.h"

namespace pdv {

bool nameContains(const std::optional<QString> &name, const QString &text)
{
    return name.value_or(QString()).toLower().contains(text.toLower());
}

} // namespace pdv
