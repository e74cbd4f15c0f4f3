#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pdv::security {

// Seals the secrets that the store keeps (the sign-in token, the unit's SAT and CSC
// credentials) with an authenticated cipher, so the store file never holds them in clear.
// The key is set once at start-up, before the store is opened.
class ValueSealer
{
public:
    static constexpr int keySize = 32;

    static ValueSealer &instance();

    // Throws std::runtime_error when the key is not keySize bytes.
    void setKey(const QByteArray &key);
    bool hasKey() const { return !m_key.isEmpty(); }

    static QByteArray newKey();

    // A fresh random nonce followed by the ciphertext. Throws std::logic_error without a key.
    QByteArray seal(const QString &clear) const;
    // The clear text, or nothing when the bytes were not sealed with this key or were changed.
    std::optional<QString> open(const QByteArray &sealed) const;

private:
    QByteArray m_key;
};

} // namespace pdv::security
