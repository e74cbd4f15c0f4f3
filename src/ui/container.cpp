/*
 * Keeps one instance per class, keyed by type_index; keep replaces the entry and drops it when its
 * owner is destroyed, and clear disconnects those hooks before emptying the map.
 */
#include "container.h"

namespace pdv::ui {

Container &Container::instance()
{
    static Container container;
    return container;
}

void Container::clear()
{
    for (auto &[type, entry] : m_entries)
        QObject::disconnect(entry.release);
    m_entries.clear();
}

void Container::keep(std::type_index type, std::shared_ptr<void> instance, QObject *owner)
{
    Entry &entry = m_entries[type];
    entry.instance = std::move(instance);
    entry.owner = owner;
    if (!owner)
        return;
    entry.release = QObject::connect(owner, &QObject::destroyed, [this, type, owner] {
        const auto found = m_entries.find(type);
        // The owner check stops an earlier owner's destruction from erasing a later owner's
        // registration of the same class.
        if (found != m_entries.end() && found->second.owner == owner)
            m_entries.erase(found);
    });
}

} // namespace pdv::ui
