#pragma once

#include "services/storage/record_adapter.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The field kinds of the record adapters: how a model field is written as a typed value, and
// the read rule that takes it back. A value of a kind the rule does not allow throws
// StoreError, which fails the read of the record.
namespace pdv::records {

using storage::RecordFieldMap;
using storage::StoreValue;

// Writing: an empty field is the null value.
StoreValue field(const std::optional<qint64> &value);
StoreValue field(const std::optional<double> &value);
StoreValue field(const std::optional<QString> &value);
// A text the model always holds.
StoreValue textField(const QString &value);
StoreValue field(const std::optional<bool> &value);
StoreValue field(const std::optional<QDateTime> &value);
StoreValue field(const QList<QJsonObject> &maps);
StoreValue field(const QJsonArray &list);

// A secret in its sealed form, a byte list (see ValueSealer).
StoreValue sealedField(const std::optional<QString> &value);

// Reading, one function per rule.
std::optional<qint64> integer(const RecordFieldMap &fields, quint8 index);
// An integer unchanged; a text converted as a whole number, empty when it is not one.
std::optional<qint64> integerOrText(const RecordFieldMap &fields, quint8 index);
std::optional<double> real(const RecordFieldMap &fields, quint8 index);
// A text converted as a real number (empty when it is not one); an integer converted.
std::optional<double> realIntegerOrText(const RecordFieldMap &fields, quint8 index);
std::optional<QString> text(const RecordFieldMap &fields, quint8 index);
std::optional<bool> boolean(const RecordFieldMap &fields, quint8 index);
// A truth value unchanged; a text gives true when it is "true", false otherwise.
std::optional<bool> booleanOrText(const RecordFieldMap &fields, quint8 index);
std::optional<QDateTime> dateTime(const RecordFieldMap &fields, quint8 index);
// A sealed secret back in clear; a text is taken as it is. A byte list that cannot be opened
// (the key was lost) leaves the field empty and never fails the read.
std::optional<QString> sealedText(const RecordFieldMap &fields, quint8 index);
// A list whose elements are maps with text keys; a null or absent value fails.
QList<QJsonObject> listOfMaps(const RecordFieldMap &fields, quint8 index);
// A list, as it is; a null or absent value fails.
QJsonArray list(const RecordFieldMap &fields, quint8 index);

} // namespace pdv::records
