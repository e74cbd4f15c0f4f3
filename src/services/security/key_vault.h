#pragma once

#include <QByteArray>
#include <qcoro/qcorotask.h>

#include <optional>

namespace pdv::security {

// Somewhere the key of the protected store values is kept between runs.
class KeyVault
{
public:
    enum class Status
    {
        Found,
        NotFound,
        Unavailable
    };

    struct ReadResult
    {
        Status status;
        QByteArray key;
    };

    virtual ~KeyVault() = default;

    virtual QCoro::Task<ReadResult> read() = 0;
    virtual QCoro::Task<bool> write(QByteArray key) = 0;
};

// The key from the operating system's credential store, or from the fallback where that store
// is unavailable or refuses it; a new key when neither holds one. A key already in the
// fallback is kept, so a machine whose credential store appears later keeps its key.
QCoro::Task<QByteArray> loadSealingKey(KeyVault &credentialStore, KeyVault &fallback);

} // namespace pdv::security
