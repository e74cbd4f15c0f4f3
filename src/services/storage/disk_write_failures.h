#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace pdv {

// Where the writes of the signed-in state that the disk did not take are told. Memory then
// holds the key's value from before again, so the person has to know that what was just done
// was not kept; the root view shows it.
class DiskWriteFailures : public QObject
{
    Q_OBJECT

public:
    // Kept by an operation that ends in a dialog of its own while it runs: the failures meanwhile
    // wait for that dialog instead of showing behind it. Those the dialog did not tell are told
    // when the hold ends.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

        // The operation's dialog said that the disk did not take a write: what is held is told.
        void told() { m_held.reset(); }

    private:
        friend class DiskWriteFailures;
        std::optional<QString> m_held;
    };

    static DiskWriteFailures &instance();

    // Tells that the disk did not take a write: at once, or when the holds that live end.
    void tell(const QString &reason);

signals:
    void failed(const QString &reason);

private:
    QList<Hold *> m_holds;
};

} // namespace pdv
