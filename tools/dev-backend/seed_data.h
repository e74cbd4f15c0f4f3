#pragma once

#include "dev_backend_state.h"

#include <QDateTime>

namespace pdv::devbackend {

// The demo login of the seeded business.
inline constexpr const char *demoEmail = "demo@belaflor.com.br";
inline constexpr const char *demoPassword = "demo1234";

// Fills the state with a small salon-and-shop business, "Bela Flor", with two units, its
// catalogue, staff and customers, a closed register with a week of sales and appointments
// around today.
void seed(DevBackendState &state, const QDateTime &now);

} // namespace pdv::devbackend
