#pragma once

namespace pdv {

// The public values of the SAT test environment of SEFAZ-SP. Every unit that is not in
// production issues its CF-e with them, whatever its own data say, because a SAT in test mode
// accepts no others.
struct SatTestEnvironment
{
    static constexpr const char *softwareHouseCnpj = "16716114000172";
    static constexpr const char *signAc = "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT";
    static constexpr const char *emitterCnpj = "08238299000129";
    static constexpr const char *emitterIe = "149392863111";
};

} // namespace pdv
