#pragma once

#include "api_error.h"
#include "app/models/model_error.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <initializer_list>
#include <optional>
#include <utility>

// The frame that every backend request goes through: the base URL, the common headers, the
// one accepted status and the two ways an answer is decoded.
namespace pdv::api {

using Headers = QList<std::pair<QByteArray, QByteArray>>;
using Query = QList<std::pair<QString, QString>>;

struct Request
{
    QByteArray method;
    QString path;
    Query query;
    std::optional<QByteArray> body;
};

struct Answer
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

// The four headers, read from the store now: "X-Company-Id" and "Authorization" are "null"
// while the store holds no unit id or token.
QCoro::Task<Headers> authHeader();

// Name the request before awaiting it (api::Request request{...}; co_await send(request)):
// g++ 12 destroys a temporary that lives inside a co_await expression twice, and cannot build
// a braced list of pairs inside one.
//
// Sends the request on a client of its own and gives the whole answer whatever its status. A
// request that got no whole answer (no connection, a broken one, an answer not ended within
// Settings::requestTimeout) throws ApiError of its own kind, with outcomeUnknown() when the
// request may have reached the backend. Only a GET or HEAD may go out more than once for one
// call: every other method changes data, and Qt's own resend after a dropped connection is
// refused for it. Redirects are not followed.
QCoro::Task<Answer> send(Request request);

// The path and the query, each value percent-encoded on its own so that no text can add a
// key, end the query or change the path.
QString pathAndQuery(const QString &path, const Query &query);

// The answer's text by the charset its Content-Type names; a name Qt does not know falls back
// to ISO-8859-1. Without a charset the text is UTF-8, which JSON is, unless its bytes are not
// UTF-8: then it is ISO-8859-1. Text malformed for the charset it names throws.
QString declaredText(const Answer &answer);
// The answer's text as UTF-8 whatever the header says. Malformed UTF-8 throws.
QString utf8Text(const Answer &answer);
// The text as JSON; anything else throws ApiError of its own kind.
QJsonValue parseJson(const QString &text);
// The answer as JSON, its text read as utf8Text and declaredText read it. Text that is UTF-8
// is parsed straight from the answer's bytes: a unit's product list runs to megabytes, and
// decoding it into a text only to encode it back for the parser took a third of its reading.
QJsonValue utf8Json(const Answer &answer);
QJsonValue declaredJson(const Answer &answer);

// The value at the path inside a decoded answer ({"content", "sales"}); a missing object on
// the way, or a missing or null value at its end, throws ApiError of its own kind.
QJsonValue payload(const QJsonValue &answer, std::initializer_list<QLatin1StringView> path);
QJsonObject payloadObject(const QJsonValue &answer, std::initializer_list<QLatin1StringView> path);
QJsonArray payloadArray(const QJsonValue &answer, std::initializer_list<QLatin1StringView> path);

// Runs a model conversion; a value of the wrong kind in the answer fails the call as an
// ApiError of its own kind.
template <class Convert> auto convert(Convert conversion) -> decltype(conversion())
{
    try {
        return conversion();
    } catch (const ModelError &error) {
        throw ApiError::own(
            QStringLiteral("The answer does not fit: %1").arg(QString::fromUtf8(error.what())));
    }
}

// The failure of an answer with another status: the JSON value under key, read with declared
// decoding. A missing key, a null value or an answer that is not JSON give a failure of its
// own kind.
ApiError errorUnder(const Answer &answer, QLatin1StringView key);

// Throws errorUnder(answer, key) unless the answer has the accepted status.
void requireStatus(const Answer &answer, int accepted, QLatin1StringView errorKey);

// The two date-time texts of the wire, from local time: "2024-05-03 14:07:09.125" and
// "2024-05-03T14:07:09.125" ("Z" after them for a UTC value).
QString plainDateTimeText(const QDateTime &dateTime);
QString isoDateTimeText(const QDateTime &dateTime);

// A number in a query: its shortest decimal text, with ".0" for a whole number (200.0).
QString queryNumber(double value);

} // namespace pdv::api
