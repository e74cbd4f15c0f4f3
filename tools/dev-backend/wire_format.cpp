/*
 * Converts money, quantities and instants between the backend's stored integer forms and the texts
 * and numbers sent on the wire, and reads request bodies before anything is changed. Amounts are
 * held as whole centavos and quantities as thousandths, and they are formatted by integer
 * division. BodyReader wraps one JSON object plus a path prefix; nested readers extend that
 * prefix, so each 400 refusal names the full key path. Every failed check goes through refuse,
 * which throws a Refusal.
 */
#include "wire_format.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace pdv::devbackend {

namespace {

using namespace Qt::Literals::StringLiterals;

// The wall clock the business keeps: Brasília time, which has had no daylight saving since 2019.
const QTimeZone businessClock(-3 * 3600);

// 9007199254740992 is 2^53; past it, not every integer is a double, so a larger value might not be
// the integer the client wrote.
bool isWhole(double value)
{
    return std::isfinite(value) && std::floor(value) == value &&
           std::fabs(value) < 9007199254740992.0;
}

} // namespace

Refusal::Refusal(int status, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_status(status)
    , m_message(message)
{}

void refuse(int status, const QString &message)
{
    throw Refusal(status, message);
}

// Rounds instead of truncating because products such as 19.99 * 100 can fall just short of the
// whole number; halves round away from zero.
qint64 centsFrom(double amount)
{
    return std::llround(amount * 100.0);
}

qint64 thousandthsFrom(double quantity)
{
    return std::llround(quantity * 1000.0);
}

// The sign is written apart from the magnitude, so -5 gives "-0.05"; splitting the negative value
// itself would lose the sign of the zero whole part.
QString amountText(qint64 cents)
{
    const qint64 whole = std::llabs(cents);
    return (cents < 0 ? u"-"_s : QString()) + QString::number(whole / 100) + u'.' +
           QString::number(whole % 100).rightJustified(2, u'0');
}

QString quantityText(qint64 thousandths)
{
    const qint64 whole = std::llabs(thousandths);
    return (thousandths < 0 ? u"-"_s : QString()) + QString::number(whole / 1000) + u'.' +
           QString::number(whole % 1000).rightJustified(3, u'0');
}

double amountNumber(qint64 cents)
{
    return double(cents) / 100.0;
}

QString timestampText(qint64 msecsSinceEpoch)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    // Turning the local time into a fixed offset equal to the machine's current one makes the ISO
    // text end with that offset.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QJsonValue timeOrNull(const QJsonObject &record, QLatin1StringView key)
{
    const QJsonValue value = record.value(key);
    // A missing key or any non-number value becomes null; a stored instant is a number of
    // milliseconds.
    return value.isDouble() ? QJsonValue(timestampText(value.toInteger()))
                            : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QString utcText(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> clientDateTime(const QString &text)
{
    static const QRegularExpression form(
        uR"(^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2})(?:\.(\d{3})\d{0,3})?(Z?)$)"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt(), match.captured(7).toInt());
    // The pattern accepts "2024-02-30" or hour 25, and the QDate and QTime checks refuse them.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, match.captured(8).isEmpty() ? Qt::LocalTime : Qt::UTC);
}

std::optional<QDate> clientDay(const QString &text)
{
    const std::optional<QDateTime> moment = clientDateTime(text);
    if (!moment)
        return std::nullopt;
    return moment->date();
}

std::optional<QDateTime> wallClockDateTime(const QString &text)
{
    const auto isoDateTime = [](const QString &iso) {
        const QDateTime withMs = QDateTime::fromString(iso, Qt::ISODateWithMs);
        return withMs.isValid() ? withMs : QDateTime::fromString(iso, Qt::ISODate);
    };
    // Without an offset, the clock values are read as UTC ones, which have no gaps: read in
    // the machine's zone, a time inside a daylight-saving gap there would be moved or refused.
    const QDateTime fields = isoDateTime(text + u'Z');
    if (fields.isValid())
        return QDateTime(fields.date(), fields.time(), businessClock);
    const QDateTime instant = isoDateTime(text);
    // A text that parses only as local time has no offset, so it is refused.
    if (!instant.isValid() || instant.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return instant;
}

QByteArray compactJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A scalar cannot be a document on its own, so it is wrapped in a one-element array and the
    // brackets are cut off: true gives "[true]" and then "true".
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).sliced(1).chopped(1);
}

BodyReader::BodyReader(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // refuse throws, so m_object is assigned only once both checks pass.
    if (error.error != QJsonParseError::NoError)
        refuse(400, u"O corpo da requisição não é um JSON válido."_s);
    if (!document.isObject())
        refuse(400, u"O corpo da requisição deve ser um objeto JSON."_s);
    m_object = document.object();
}

BodyReader::BodyReader(QJsonObject object, QString context)
    : m_object(std::move(object))
    , m_context(std::move(context))
{}

QJsonValue BodyReader::present(const char *key) const
{
    const QJsonValue value = m_object.value(QLatin1StringView(key));
    // Only an absent key is refused here; an explicit null counts as present, and the OrNull
    // readers rely on that.
    if (value.isUndefined())
        refuse(400, u"O campo \"%1%2\" é obrigatório."_s.arg(m_context, QLatin1StringView(key)));
    return value;
}

void BodyReader::wrongKind(const char *key, const char *kind) const
{
    refuse(400, u"O campo \"%1%2\" deve ser %3."_s.arg(m_context, QLatin1StringView(key),
                                                       QString::fromUtf8(kind)));
}

qint64 BodyReader::integer(const char *key) const
{
    const QJsonValue value = present(key);
    if (!value.isDouble() || !isWhole(value.toDouble()))
        wrongKind(key, "um número inteiro");
    // The cast is exact because isWhole has already limited the value to a whole number below
    // 2^53.
    return qint64(value.toDouble());
}

std::optional<qint64> BodyReader::integerOrNull(const char *key) const
{
    if (present(key).isNull())
        return std::nullopt;
    return integer(key);
}

double BodyReader::number(const char *key) const
{
    const QJsonValue value = present(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        wrongKind(key, "um número");
    return value.toDouble();
}

QString BodyReader::text(const char *key) const
{
    const QJsonValue value = present(key);
    if (!value.isString())
        wrongKind(key, "um texto");
    return value.toString();
}

std::optional<QString> BodyReader::textOrNull(const char *key) const
{
    if (present(key).isNull())
        return std::nullopt;
    return text(key);
}

std::optional<QString> BodyReader::textIfGiven(const char *key) const
{
    // Absence is checked first because present would otherwise refuse a key the client may leave
    // out.
    if (!m_object.contains(QLatin1StringView(key)))
        return std::nullopt;
    return textOrNull(key);
}

QJsonArray BodyReader::array(const char *key) const
{
    const QJsonValue value = present(key);
    if (!value.isArray())
        wrongKind(key, "uma lista");
    return value.toArray();
}

BodyReader BodyReader::object(const char *key) const
{
    const QJsonValue value = present(key);
    if (!value.isObject())
        wrongKind(key, "um objeto");
    // The nested reader's prefix makes errors read like "pagamento.valor".
    return BodyReader(value.toObject(), m_context + QLatin1StringView(key) + u'.');
}

QList<BodyReader> BodyReader::objects(const char *key) const
{
    const QJsonArray list = array(key);
    QList<BodyReader> readers;
    for (qsizetype index = 0; index < list.size(); ++index) {
        const QString context =
            m_context + QLatin1StringView(key) + u'[' + QString::number(index) + u"]."_s;
        if (!list.at(index).isObject())
            refuse(400, u"O item \"%1\" deve ser um objeto."_s.arg(context.chopped(1)));
        readers.append(BodyReader(list.at(index).toObject(), context));
    }
    return readers;
}

} // namespace pdv::devbackend
