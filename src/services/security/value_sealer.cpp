/*
 * Seals and opens UTF-8 text with libsodium's secretbox under one process-wide key. setKey checks
 * and keeps the key, and newKey makes a random one; both initialise libsodium first. seal writes a
 * random nonce followed by the authenticated ciphertext, and open splits that layout apart again.
 * Both need setKey to have run, so neither of them initialises libsodium itself.
 */
#include "value_sealer.h"

#include <sodium.h>
#include <stdexcept>

namespace pdv::security {

namespace {

void initSodium()
{
    // sodium_init runs only on the first call. It returns 1 when libsodium is already set up, so
    // only a negative result counts as failure, and that failure makes every later call throw.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

ValueSealer &ValueSealer::instance()
{
    static ValueSealer sealer;
    return sealer;
}

void ValueSealer::setKey(const QByteArray &key)
{
    initSodium();
    if (key.size() != keySize)
        throw std::runtime_error("the key of the protected store values has the wrong size");
    m_key = key;
}

QByteArray ValueSealer::newKey()
{
    initSodium();
    QByteArray key(keySize, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    return key;
}

QByteArray ValueSealer::seal(const QString &clear) const
{
    if (!hasKey())
        throw std::logic_error("protected values cannot be sealed before the key is set");
    const QByteArray message = clear.toUtf8();
    // Room for the 24-byte nonce, then the 16-byte tag and ciphertext that crypto_secretbox_easy
    // writes after it: a 5-byte message seals to 45 bytes.
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) +
                          message.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          quint64(message.size()), nonce,
                          reinterpret_cast<const unsigned char *>(m_key.constData()));
    return sealed;
}

std::optional<QString> ValueSealer::open(const QByteArray &sealed) const
{
    const qsizetype overhead = qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    // Bytes shorter than nonce plus tag read as nothing. Bytes of exactly that length open to an
    // empty string.
    if (!hasKey() || sealed.size() < overhead)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    QByteArray clear(sealed.size() - overhead, Qt::Uninitialized);
    // The length passed covers the tag and the ciphertext. A tag that does not check makes this
    // return nonzero.
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char *>(clear.data()), nonce + crypto_secretbox_NONCEBYTES,
            quint64(sealed.size()) - crypto_secretbox_NONCEBYTES, nonce,
            reinterpret_cast<const unsigned char *>(m_key.constData())) != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(clear);
}

} // namespace pdv::security
