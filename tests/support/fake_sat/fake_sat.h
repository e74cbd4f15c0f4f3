#pragma once

// What the tests share with the fake SAT library: its model name (the file is SAT_FAKE with the
// platform's library suffix), the activation code it was activated with, and the functions,
// beside the two SAT ones, by which a test drives it and reads what it received.
namespace pdv::fakesat {

inline constexpr const char *model = "FAKE";
inline constexpr const char *activationCode = "12345678";

// Every call, in order: "function" (EnviarDadosVenda or CancelarUltimaVenda), "numeroSessao",
// "codigoDeAtivacao", "chave" (empty for a sale) and "dados", as the bytes received.
using ResetFunction = void (*)();
using SetDisconnectedFunction = void (*)(int disconnected);
// "yyyy-MM-ddTHH:mm:ss" fixes the device's clock and makes its keys follow its count alone, so
// that a run gives the same documents each time; anything else lets the clock run again.
using FixClockFunction = void (*)(const char *isoDateTime);
// The encoding in which the device writes the bytes of its CF-e documents ("UTF-8", as it does
// unless told, or "ISO-8859-1") and the one their XML declaration names, null for none.
using WriteCfeInFunction = void (*)(const char *encoding, const char *declared);
// Non-zero makes the device cut every line's qCom times vUnCom to the centavo below, as some
// devices do whatever indRegra says; zero (as it starts) rounds it by ABNT NBR 5891.
using TruncateLinesFunction = void (*)(int truncate);
using CallCountFunction = int (*)();
using ReceivedFunction = const char *(*)(int call, const char *field);

inline constexpr const char *resetName = "FakeSat_Reset";
inline constexpr const char *setDisconnectedName = "FakeSat_SetDisconnected";
inline constexpr const char *fixClockName = "FakeSat_FixClock";
inline constexpr const char *writeCfeInName = "FakeSat_WriteCfeIn";
inline constexpr const char *truncateLinesName = "FakeSat_TruncateLines";
inline constexpr const char *callCountName = "FakeSat_CallCount";
inline constexpr const char *receivedName = "FakeSat_Received";

} // namespace pdv::fakesat
