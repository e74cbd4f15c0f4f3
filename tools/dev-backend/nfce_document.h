#pragma once

#include "dev_backend_state.h"

#include <QJsonObject>
#include <QString>

namespace pdv::devbackend {

struct NfceAuthorization
{
    QString accessKey;
    QString number;
    QString serie;
    QString emissionAt;
    QString xml;
};

// The authorized NFC-e of a sale, as the tax authority's homologation environment would give
// it back: the document with its protocol, its 44-digit access key and the consumer QR text.
NfceAuthorization authorizeNfce(const DevBackendState &state, const QJsonObject &company,
                                const QJsonObject &sale, qint64 number, qint64 now);

} // namespace pdv::devbackend
