#pragma once

#include "support/fake_backend.h"
#include "support/fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pdv::testing {

// The sign-in answer of tests/fixtures/signin.json with its list of units cut to the first
// unitCount (the fixture holds two; more repeat the second under new ids and names).
inline QByteArray signInAnswer(int unitCount)
{
    QJsonObject answer = fixture(QStringLiteral("signin.json")).object();
    QJsonObject content = answer.value(QLatin1String("content")).toObject();
    const QJsonArray all = content.value(QLatin1String("companies")).toArray();
    QJsonArray units;
    for (int index = 0; index < unitCount; ++index) {
        if (index < all.size()) {
            units.append(all.at(index));
            continue;
        }
        QJsonObject unit = all.last().toObject();
        unit.insert(QLatin1String("id"), 100 + index);
        unit.insert(QLatin1String("name"), QStringLiteral("Unidade %1").arg(index + 1));
        units.append(unit);
    }
    content.insert(QLatin1String("companies"), units);
    answer.insert(QLatin1String("content"), content);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// Answers sign-in as the backend does for a user of unitCount units, and the three list loads
// that follow it.
inline void serveSignIn(FakeBackend &backend, int unitCount)
{
    const auto list = [](const char *name) {
        return FakeBackend::json(200,
                                 fixture(QString::fromLatin1(name)).toJson(QJsonDocument::Compact));
    };
    backend.on("POST", QStringLiteral("/auth/v1/authentications/signin"),
               FakeBackend::json(201, signInAnswer(unitCount)));
    backend.on("GET", QStringLiteral("/cms/v1/products/list"), list("products.json"));
    backend.on("GET", QStringLiteral("/cms/v1/services/list"), list("services.json"));
    backend.on("GET", QStringLiteral("/cms/v1/users/list"), list("users.json"));
}

} // namespace pdv::testing
