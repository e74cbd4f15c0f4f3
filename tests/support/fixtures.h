#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QString>

namespace pdv::testing {

// A JSON answer kept under tests/fixtures/, parsed.
inline QJsonDocument fixture(const QString &name)
{
    QFile file(QStringLiteral(PDV_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Missing fixture %s", qPrintable(name));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("Fixture %s is not JSON: %s", qPrintable(name), qPrintable(error.errorString()));
    return document;
}

// A file kept under tests/fixtures/, byte for byte.
inline QByteArray fixtureFile(const QString &name)
{
    QFile file(QStringLiteral(PDV_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The same answer as compact bytes, as a fake backend sends it.
inline QByteArray fixtureBytes(const QString &name)
{
    return fixture(name).toJson(QJsonDocument::Compact);
}

} // namespace pdv::testing
