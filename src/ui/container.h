#pragma once

#include <QObject>

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace pdv::ui {

// The dependency container, one for the whole run: it keeps one controller of each class.
//
// A controller is registered for a screen and released when that screen is destroyed. A
// controller whose operation is still running when its screen goes (a dialog that closes
// before its request is answered, a sign-in that replaces the routes) holds a reference of its
// own for as long as the operation runs, so it goes when that operation ends.
class Container
{
public:
    static Container &instance();

    // The instance of T already registered, or else a new one, registered for owner.
    template <class T> std::shared_ptr<T> put(QObject *owner)
    {
        if (std::shared_ptr<T> registered = find<T>())
            return registered;
        // Deleted from the event loop: the last reference may go while the controller is
        // still emitting.
        std::shared_ptr<T> made(new T, [](T *controller) { controller->deleteLater(); });
        keep(typeid(T), made, owner);
        return made;
    }

    template <class T> std::shared_ptr<T> find() const
    {
        const auto entry = m_entries.find(typeid(T));
        return entry == m_entries.end() ? nullptr
                                        : std::static_pointer_cast<T>(entry->second.instance);
    }

    // Forgets every registration, for tests.
    void clear();

private:
    struct Entry
    {
        std::shared_ptr<void> instance;
        // Only compared, never followed: it tells whose destruction releases the entry.
        const QObject *owner = nullptr;
        QMetaObject::Connection release;
    };

    void keep(std::type_index type, std::shared_ptr<void> instance, QObject *owner);

    std::unordered_map<std::type_index, Entry> m_entries;
};

// A controller of the container. Listeners rebuild when it notifies.
class Controller : public QObject, public std::enable_shared_from_this<Controller>
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void changed();

protected:
    void notify() { emit changed(); }

    // Taken at the start of an operation, so the controller outlives its screen until the
    // operation ends.
    template <class Self> std::shared_ptr<Self> keepAlive(Self *self)
    {
        return std::static_pointer_cast<Self>(self->shared_from_this());
    }
};

} // namespace pdv::ui
