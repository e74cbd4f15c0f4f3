/*
 * Looks up a Brazilian postal code (CEP) in a public JSON service whose base address comes from
 * Settings::cepUrl. buscarCep reduces the text to its 8 digits and builds the
 * "<base>/ws/<digits>/json/" address. It then sends a plain GET through a network manager of its
 * own under a time limit and hands a 200 body to readCepAnswer. Failures throw CepError, while an
 * answer marked with "erro" gives an empty result.
 */
#include "search_cep.h"

#include "services/config/settings.h"
#include "services/network/reply_finished.h"
#include "services/network/request_timeout.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

#include <memory>

namespace pdv {

namespace {

// Timeouts, non-200 statuses and unreadable bodies all throw this one message.
const char *const lookupFailed = "Erro ao buscar CEP";

// The 8 digits the service is asked for, or nothing when the text is not a postal code.
std::optional<QString> cepDigits(const QString &cep)
{
    // "01310-100" and "01310100" both give "01310100"; spaces, letters or any other digit count do
    // not match.
    static const QRegularExpression form(QStringLiteral("^([0-9]{5})-?([0-9]{3})$"));
    const QRegularExpressionMatch match = form.match(cep);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1) + match.captured(2);
}

QUrl lookupUrl(const QString &digits)
{
    QUrl url = Settings::cepUrl();
    QString basePath = url.path(QUrl::FullyEncoded);
    // Trailing slashes are dropped so a base path of "/api/" gives "/api/ws/01310100/json/" and
    // not "/api//ws/...".
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    // The base path was taken fully encoded and the digits are percent-encoded, so StrictMode sets
    // the path as it stands.
    url.setPath(basePath + QStringLiteral("/ws/") +
                    QString::fromLatin1(QUrl::toPercentEncoding(digits)) + QStringLiteral("/json/"),
                QUrl::StrictMode);
    return url;
}

} // namespace

QCoro::Task<std::optional<QJsonObject>> buscarCep(QString cep)
{
    const std::optional<QString> digits = cepDigits(cep);
    if (!digits)
        throw CepError("Not a postal code: " + cep.toStdString());
    const QUrl url = lookupUrl(*digits);
    if (!url.isValid())
        throw CepError("The postal-code service address is not valid.");

    // A request of its own: the backend's headers and token never reach the public service.
    QNetworkRequest request(url);
    // The coroutine owns both objects, and DeleteLater releases them on every exit, including a
    // throw.
    std::unique_ptr<QNetworkAccessManager, DeleteLater> network(new QNetworkAccessManager);
    // Redirects are not followed, so a 3xx answer keeps its status and fails the 200 check below.
    network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(network->get(request));
    // The time limit is armed before the await; requestTimedOut afterwards tells a timed-out reply
    // apart from an answered one.
    limitRequestDuration(reply.get());
    co_await replyFinished(reply.get());

    if (requestTimedOut(reply.get()))
        throw CepError(lookupFailed);
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        throw CepError(lookupFailed);
    co_return readCepAnswer(reply->readAll());
}

std::optional<QJsonObject> readCepAnswer(const QByteArray &answer)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parseError);
    // Text that is not JSON, or JSON that is not an object, counts as a failed lookup.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw CepError(lookupFailed);
    const QJsonObject object = document.object();
    // An object holding an "erro" key means the code has no address, which gives an empty result
    // rather than an error.
    if (object.contains(QLatin1String("erro")))
        return std::nullopt;
    return object;
}

} // namespace pdv
