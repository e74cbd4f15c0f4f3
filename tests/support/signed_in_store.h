/*
 * Fills the signed-in state as after a sign-in: token, operator 31, unit 12 with a two-unit list,
 * and two professionals. Tests that need a signed-in operator can call it before opening screens.
 */
#pragma once

#include "app/models/professional.h"
#include "services/storage/signed_in_state.h"

#include <QJsonArray>
#include <QJsonObject>

namespace pdv::testing {

// Inline, so every test that includes this header shares one definition of each name.
inline const QString pinheiros = QStringLiteral("Studio Ipê Beleza - Pinheiros");
inline const QString savassi = QStringLiteral("Studio Ipê Beleza - Savassi");
inline const QString operatorName = QStringLiteral("Marina Duarte");

// The store as a sign-in leaves it: Marina at unit 12, which is one of her two units.
inline void signInStore()
{
    SignedInState::setAuthToken(QStringLiteral("token-of-marina"));
    SignedInState::setOperatorId(31);
    SignedInState::setOperatorName(operatorName);
    SignedInState::setCompanyId(12);
    SignedInState::setCompanies(QJsonArray{
        QJsonObject{{QStringLiteral("id"), 12}, {QStringLiteral("name"), pinheiros}},
        QJsonObject{{QStringLiteral("id"), 15}, {QStringLiteral("name"), savassi}},
    });
    // The operator also appears among the professionals under her operator id 31, beside a second
    // professional with id 32.
    Professional marina;
    marina.id = 31;
    marina.name = operatorName;
    Professional joana;
    joana.id = 32;
    joana.name = QStringLiteral("Joana Prado");
    SignedInState::setProfessionals({marina, joana});
}

} // namespace pdv::testing
