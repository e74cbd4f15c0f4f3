#pragma once

#include "platform/sat_calling_convention.h"

#include <QString>
#include <QUrl>

#include <chrono>

namespace pdv {

// The settings of the build, each overridable at run time by the environment variable of the
// same name. Built-in addresses are HTTPS; an override may also be plain HTTP to this machine.
class Settings
{
public:
    static QUrl backendUrl();
    static QUrl updateFeedUrl();
    static QUrl cepUrl();
    static QUrl defaultImageUrl();
    static QString softwareHouseCnpj();
    // How long a backend or postal-code request may take, from its start to the end of its
    // answer, before it fails.
    static std::chrono::seconds requestTimeout();
    // How the SAT library of the unit is called: "cdecl" or "stdcall". It matters on 32-bit
    // Windows alone, where the makers' libraries differ.
    static SatCallingConvention satCallingConvention();
    static QString version();

    // Throws std::runtime_error naming the first override that is not acceptable.
    static void validate();

    // HTTPS anywhere, or HTTP to a loopback address.
    static bool isAcceptableUrl(const QUrl &url);
};

} // namespace pdv
