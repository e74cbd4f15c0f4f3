#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <stdexcept>

// The forms values take on the wire, and the checks a request body must pass before anything
// is changed.
namespace pdv::devbackend {

// A request the backend refuses: the status and the text answered under the endpoint's error
// key. Thrown before a change is applied, or the change is rolled back.
class Refusal : public std::runtime_error
{
public:
    Refusal(int status, const QString &message);

    int status() const { return m_status; }
    QString message() const { return m_message; }

private:
    int m_status;
    QString m_message;
};

[[noreturn]] void refuse(int status, const QString &message);

// Money is kept in centavos and quantities in thousandths, so that sums never drift.
qint64 centsFrom(double amount);
qint64 thousandthsFrom(double quantity);
// "10.50"; "-3.00".
QString amountText(qint64 cents);
// "2.000", "0.350".
QString quantityText(qint64 thousandths);
// The amount as a JSON number with two decimals at most.
double amountNumber(qint64 cents);

// The backend's timestamp: local wall-clock time with the local offset,
// "2024-03-05T14:30:00.000-03:00".
QString timestampText(qint64 msecsSinceEpoch);
// The stored instant under key as a timestamp text, or null when there is none.
QJsonValue timeOrNull(const QJsonObject &record, QLatin1StringView key);
// The id, or null.
QJsonValue orNull(const std::optional<qint64> &value);
// An instant in UTC, "2024-03-12T16:30:00.000Z".
QString utcText(qint64 msecsSinceEpoch);
// The plain or ISO date-time text the client sends ("2024-05-03 14:07:09.125", "T" in place
// of the blank, "Z" after a UTC value, microseconds optional); local time without the "Z".
std::optional<QDateTime> clientDateTime(const QString &text);
// The day such a text names: its date part as written, whatever its time of day or zone.
std::optional<QDate> clientDay(const QString &text);
// An ISO 8601 text with or without an offset; without one the clock values are read at the
// offset of the business's wall clock, UTC-3.
std::optional<QDateTime> wallClockDateTime(const QString &text);

QByteArray compactJson(const QJsonValue &value);

// Reads a request body key by key; a missing key or one of another kind is refused with 400.
class BodyReader
{
public:
    // The body must be a JSON object.
    explicit BodyReader(const QByteArray &body);
    explicit BodyReader(QJsonObject object, QString context);

    qint64 integer(const char *key) const;
    std::optional<qint64> integerOrNull(const char *key) const;
    double number(const char *key) const;
    QString text(const char *key) const;
    std::optional<QString> textOrNull(const char *key) const;
    // A text the client may leave out: absent and null are both none.
    std::optional<QString> textIfGiven(const char *key) const;
    QJsonArray array(const char *key) const;
    BodyReader object(const char *key) const;
    // Each element of the list under key, which must be a JSON object.
    QList<BodyReader> objects(const char *key) const;

    const QJsonObject &json() const { return m_object; }

private:
    QJsonValue present(const char *key) const;
    [[noreturn]] void wrongKind(const char *key, const char *kind) const;

    QJsonObject m_object;
    QString m_context;
};

} // namespace pdv::devbackend
