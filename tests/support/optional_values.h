#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTest>

#include <optional>

// Lets model fields that may be empty sit in QtTest data tables and show their value when a
// comparison fails.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace pdv::testing {

template <class T> char *optionalText(const std::optional<T> &value)
{
    return value ? QTest::toString(*value) : qstrdup("(empty)");
}

} // namespace pdv::testing

namespace QTest {

template <> inline char *toString(const std::optional<qint64> &value)
{
    return pdv::testing::optionalText(value);
}
template <> inline char *toString(const std::optional<double> &value)
{
    return pdv::testing::optionalText(value);
}
template <> inline char *toString(const std::optional<QString> &value)
{
    return pdv::testing::optionalText(value);
}
template <> inline char *toString(const std::optional<bool> &value)
{
    return pdv::testing::optionalText(value);
}
template <> inline char *toString(const std::optional<QDateTime> &value)
{
    return pdv::testing::optionalText(value);
}

} // namespace QTest
