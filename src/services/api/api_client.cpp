#include "api_client.h"

#include "app/models/json_reader.h"
#include "services/config/settings.h"
#include "services/network/reply_finished.h"
#include "services/network/request_timeout.h"
#include "services/network/unrepeatable_upload.h"
#include "services/storage/signed_in_state.h"

#include <QJsonDocument>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

#include <memory>

namespace pdv::api {

namespace {

std::optional<QByteArray> charsetOf(const QByteArray &contentType)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(contentType));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLatin1();
}

QString decodeStrictly(QStringDecoder &decoder, const QByteArray &bytes)
{
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw ApiError::own(QStringLiteral("The answer is not valid %1 text.")
                                .arg(QString::fromLatin1(decoder.name())));
    return text;
}

// UTF-8 JSON text, wrapped in a list so that a bare scalar answer ("true", a text) is JSON too.
QJsonValue jsonOfUtf8(QByteArrayView utf8)
{
    QByteArray wrapped;
    wrapped.reserve(utf8.size() + 2);
    wrapped.append('[').append(utf8).append(']');
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        throw ApiError::own(QStringLiteral("The answer is not JSON."));
    return document.array().at(0);
}

// The answer's bytes as the text a UTF-8 decoder gives, when they are whole UTF-8: the same
// bytes, without the byte-order mark the decoder drops.
std::optional<QByteArrayView> plainUtf8(const Answer &answer)
{
    if (!QUtf8StringView(answer.body).isValidUtf8())
        return std::nullopt;
    const QByteArrayView bytes(answer.body);
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

// Only a read may go out again: Qt resends a request by itself when its connection closes
// before the answer, and a change that the backend stored before it lost the answer would be
// stored twice. Every other request goes with a body that Qt cannot send a second time.
QNetworkReply *start(QNetworkAccessManager &network, QNetworkRequest networkRequest,
                     const Request &request)
{
    const QByteArray body = request.body.value_or(QByteArray());
    if (request.method == "GET" || request.method == "HEAD")
        return network.sendCustomRequest(networkRequest, request.method, body);
    networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *upload = new UnrepeatableUpload(body);
    QNetworkReply *reply = network.sendCustomRequest(networkRequest, request.method, upload);
    upload->setParent(reply);
    return reply;
}

// The failures that come before any byte of the request can have gone out.
bool failedBeforeSending(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProtocolUnknownError:
        return true;
    default:
        return false;
    }
}

// Whether an answer whose head came broke off before its end. Qt reports a whole answer of
// status 400 or more with an error of its status (content, protocol or server errors, the
// proxy's for a 407), and a broken exchange with an error of the network layer, a refused
// resend or a malformed answer.
bool brokeOff(QNetworkReply::NetworkError error)
{
    return (error != QNetworkReply::NoError &&
            error < QNetworkReply::ProxyConnectionRefusedError) ||
           error == QNetworkReply::ContentReSendError || error == QNetworkReply::ProtocolFailure;
}

QString timeText(const QDateTime &dateTime, QChar separator)
{
    const QDateTime local = dateTime.timeSpec() == Qt::UTC ? dateTime : dateTime.toLocalTime();
    QString text = local.toString(QStringLiteral("yyyy-MM-dd")) + separator +
                   local.toString(QStringLiteral("HH:mm:ss.zzz"));
    if (dateTime.timeSpec() == Qt::UTC)
        text += QLatin1Char('Z');
    return text;
}

} // namespace

QCoro::Task<Headers> authHeader()
{
    const std::optional<qint64> companyId = SignedInState::companyId();
    const std::optional<QString> token = SignedInState::authToken();
    co_return Headers{
        {"Content-Type", "application/json"},
        {"X-Origin", "PDV_DESKTOP"},
        {"X-Company-Id", companyId ? QByteArray::number(*companyId) : QByteArray("null")},
        {"Authorization", token ? token->toUtf8() : QByteArray("null")},
    };
}

QString pathAndQuery(const QString &path, const Query &query)
{
    QStringList pairs;
    for (const auto &[key, value] : query) {
        pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
                     QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    return pairs.isEmpty() ? path : path + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

QCoro::Task<Answer> send(Request request)
{
    const Headers headers = co_await authHeader();
    const QUrl url(Settings::backendUrl().toString(QUrl::StripTrailingSlash) +
                       pathAndQuery(request.path, request.query),
                   QUrl::StrictMode);
    if (!url.isValid())
        throw ApiError::own(QStringLiteral("The request address is not valid."));
    QNetworkRequest networkRequest(url);
    for (const auto &[name, value] : headers)
        networkRequest.setRawHeader(name, value);
    if (request.body)
        networkRequest.setRawHeader("Content-Type", "application/json; charset=utf-8");

    // A client of the call's own: nothing of one call survives into the next.
    std::unique_ptr<QNetworkAccessManager, DeleteLater> network(new QNetworkAccessManager);
    network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(start(*network, networkRequest, request));
    limitRequestDuration(reply.get());
    co_await replyFinished(reply.get());

    // An answer cut off by the time limit may have its status already: it is no answer.
    if (requestTimedOut(reply.get()))
        throw ApiError::unknownOutcome(QStringLiteral("The backend did not answer in time."));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() && failedBeforeSending(reply->error())) {
        throw ApiError::own(
            QStringLiteral("The backend could not be reached: %1").arg(reply->errorString()));
    }
    if (!status.isValid() || brokeOff(reply->error())) {
        // Qt names a refused resend "Unknown error": the error's own name says more.
        throw ApiError::unknownOutcome(
            QStringLiteral("The backend's answer was lost: %1 (%2)")
                .arg(reply->errorString(),
                     QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>()
                                             .valueToKey(reply->error()))));
    }
    co_return Answer{status.toInt(), reply->readAll(), reply->rawHeader("Content-Type")};
}

QString declaredText(const Answer &answer)
{
    const std::optional<QByteArray> charset = charsetOf(answer.contentType);
    if (!charset) {
        // JSON's own encoding first; bytes that are not UTF-8 are HTTP's default, ISO-8859-1.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(answer.body);
        return utf8.hasError() ? QString::fromLatin1(answer.body) : text;
    }
    QStringDecoder decoder(charset->constData());
    if (!decoder.isValid())
        return QString::fromLatin1(answer.body);
    return decodeStrictly(decoder, answer.body);
}

QString utf8Text(const Answer &answer)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    return decodeStrictly(utf8, answer.body);
}

QJsonValue parseJson(const QString &text)
{
    return jsonOfUtf8(text.toUtf8());
}

// Answers that are whole UTF-8, the usual ones, are parsed from their bytes; any other goes
// through its text, which reads or fails as before.
QJsonValue utf8Json(const Answer &answer)
{
    const std::optional<QByteArrayView> text = plainUtf8(answer);
    return text ? jsonOfUtf8(*text) : parseJson(utf8Text(answer));
}

QJsonValue declaredJson(const Answer &answer)
{
    const std::optional<QByteArray> charset = charsetOf(answer.contentType);
    const bool utf8 = !charset || QStringConverter::encodingForName(charset->constData()) ==
                                      QStringConverter::Utf8;
    const std::optional<QByteArrayView> text = utf8 ? plainUtf8(answer) : std::nullopt;
    return text ? jsonOfUtf8(*text) : parseJson(declaredText(answer));
}

QJsonValue payload(const QJsonValue &answer, std::initializer_list<QLatin1StringView> path)
{
    QJsonValue value = answer;
    QStringList walked;
    for (const QLatin1StringView key : path) {
        walked.append(key);
        if (!value.isObject())
            throw ApiError::own(
                QStringLiteral("The answer holds no \"%1\".").arg(walked.join('.')));
        value = value.toObject().value(key);
    }
    if (value.isUndefined() || value.isNull())
        throw ApiError::own(QStringLiteral("The answer holds no \"%1\".").arg(walked.join('.')));
    return value;
}

QJsonObject payloadObject(const QJsonValue &answer, std::initializer_list<QLatin1StringView> path)
{
    const QJsonValue value = payload(answer, path);
    if (!value.isObject())
        throw ApiError::own(QStringLiteral("The answer's payload is not an object."));
    return value.toObject();
}

QJsonArray payloadArray(const QJsonValue &answer, std::initializer_list<QLatin1StringView> path)
{
    const QJsonValue value = payload(answer, path);
    if (!value.isArray())
        throw ApiError::own(QStringLiteral("The answer's payload is not a list."));
    return value.toArray();
}

ApiError errorUnder(const Answer &answer, QLatin1StringView key)
{
    const QString description =
        QStringLiteral("The backend answered with status %1.").arg(answer.status);
    QJsonValue value;
    try {
        value = declaredJson(answer).toObject().value(key);
    } catch (const ApiError &) {
        return ApiError::own(description + QStringLiteral(" Its answer cannot be read."));
    }
    if (value.isUndefined() || value.isNull())
        return ApiError::own(description + QStringLiteral(" Its answer holds no \"%1\".").arg(key));
    return ApiError(ApiError::Kind::Value, value, description);
}

void requireStatus(const Answer &answer, int accepted, QLatin1StringView errorKey)
{
    if (answer.status != accepted)
        throw errorUnder(answer, errorKey);
}

QString plainDateTimeText(const QDateTime &dateTime)
{
    return timeText(dateTime, QLatin1Char(' '));
}

QString isoDateTimeText(const QDateTime &dateTime)
{
    return timeText(dateTime, QLatin1Char('T'));
}

QString queryNumber(double value)
{
    return json::numberText(value);
}

} // namespace pdv::api
