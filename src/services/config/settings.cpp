/*
 * Resolves each build setting from its environment variable when that is set and non-empty, or
 * else from the value compiled into buildsettings. Every getter reads the environment again at
 * each call, so nothing is cached. requestTimeout and satCallingConvention fall back to a default
 * when their text does not parse, which leaves validate() as the one place where a bad value
 * becomes an error. validate() checks the addresses, the CNPJ, the timeout and the calling
 * convention in that order and throws on the first that fails.
 */
#include "settings.h"

#include "build_settings.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <limits>
#include <optional>
#include <stdexcept>

namespace pdv {

namespace {

// A variable set to the empty string counts as unset, so the built-in value is used.
QString setting(const char *name, const char *builtIn)
{
    const QByteArray override = qgetenv(name);
    return override.isEmpty() ? QString::fromUtf8(builtIn) : QString::fromUtf8(override);
}

bool isLoopback(const QString &host)
{
    // localhost is matched by name in any case, because QHostAddress parses only numeric
    // addresses; a host name gives a null address here and counts as not loopback.
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void requireUrl(const char *name, const QUrl &url)
{
    if (!Settings::isAcceptableUrl(url)) {
        throw std::runtime_error(std::string(name) +
                                 " must be an https:// address, or http:// on "
                                 "this machine; got '" +
                                 url.toString().toStdString() + "'");
    }
}

// Whole seconds from 1 up to what a timer holds in milliseconds.
std::optional<std::chrono::seconds> timeoutFrom(const QByteArray &text)
{
    // Up to ten digits with no leading zero, sign or space, so "0", "007" and "-5" fail, and
    // toLongLong cannot overflow.
    static const QRegularExpression wholeSeconds(QStringLiteral("^[1-9][0-9]{0,9}$"));
    if (!wholeSeconds.match(QString::fromLatin1(text)).hasMatch())
        return std::nullopt;
    const qlonglong seconds = text.toLongLong();
    // Keeps seconds times 1000 within an int: INT_MAX / 1000 is 2147483, so 2147483 passes and
    // 2147484 is refused.
    if (seconds > std::numeric_limits<int>::max() / 1000)
        return std::nullopt;
    return std::chrono::seconds(seconds);
}

std::optional<SatCallingConvention> callingConventionFrom(const QString &name)
{
    if (name == QLatin1String("cdecl"))
        return SatCallingConvention::Cdecl;
    if (name == QLatin1String("stdcall"))
        return SatCallingConvention::Stdcall;
    return std::nullopt;
}

QString satCallingConventionName()
{
    // Read in one place so that satCallingConvention() and validate() look at the same text.
    return setting("PDV_SAT_CALLING_CONVENTION", buildsettings::satCallingConvention);
}

} // namespace

QUrl Settings::backendUrl()
{
    return QUrl(setting("PDV_BACKEND_URL", buildsettings::backendUrl));
}

QUrl Settings::updateFeedUrl()
{
    return QUrl(setting("PDV_UPDATE_FEED_URL", buildsettings::updateFeedUrl));
}

QUrl Settings::cepUrl()
{
    return QUrl(setting("PDV_CEP_URL", buildsettings::cepUrl));
}

QUrl Settings::defaultImageUrl()
{
    return QUrl(setting("PDV_DEFAULT_IMAGE_URL", buildsettings::defaultImageUrl));
}

QString Settings::softwareHouseCnpj()
{
    return setting("PDV_SOFTWARE_HOUSE_CNPJ", buildsettings::softwareHouseCnpj);
}

std::chrono::seconds Settings::requestTimeout()
{
    // validate() refuses an override that is not whole seconds before any request is made.
    return timeoutFrom(qgetenv("PDV_REQUEST_TIMEOUT_SECONDS"))
        .value_or(std::chrono::seconds(buildsettings::requestTimeoutSeconds));
}

SatCallingConvention Settings::satCallingConvention()
{
    // validate() refuses any other name when the client starts, and CMake the build's own.
    return callingConventionFrom(satCallingConventionName()).value_or(SatCallingConvention::Cdecl);
}

QString Settings::version()
{
    return QString::fromLatin1(buildsettings::version);
}

bool Settings::isAcceptableUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // Plain HTTP passes only to localhost or a numeric loopback address; every other scheme fails.
    return url.scheme() == QLatin1String("http") && isLoopback(url.host());
}

void Settings::validate()
{
    // The built-in values are checked too, since the getters return them when nothing is
    // overridden.
    requireUrl("PDV_BACKEND_URL", backendUrl());
    requireUrl("PDV_UPDATE_FEED_URL", updateFeedUrl());
    requireUrl("PDV_CEP_URL", cepUrl());
    requireUrl("PDV_DEFAULT_IMAGE_URL", defaultImageUrl());
    static const QRegularExpression fourteenDigits(QStringLiteral("^\\d{14}$"));
    if (!fourteenDigits.match(softwareHouseCnpj()).hasMatch()) {
        throw std::runtime_error("PDV_SOFTWARE_HOUSE_CNPJ must be 14 digits; got '" +
                                 softwareHouseCnpj().toStdString() + "'");
    }
    const QByteArray timeout = qgetenv("PDV_REQUEST_TIMEOUT_SECONDS");
    // An unset or empty variable is allowed, because requestTimeout() then uses the built-in
    // value.
    if (!timeout.isEmpty() && !timeoutFrom(timeout)) {
        throw std::runtime_error(
            "PDV_REQUEST_TIMEOUT_SECONDS must be whole seconds from 1 to 2147483; got '" +
            timeout.toStdString() + "'");
    }
    if (!callingConventionFrom(satCallingConventionName())) {
        throw std::runtime_error("PDV_SAT_CALLING_CONVENTION must be cdecl or stdcall; got '" +
                                 satCallingConventionName().toStdString() + "'");
    }
}

} // namespace pdv
