#pragma once

#include <QString>

#include <stdexcept>

namespace pdv::storage {

// Any failure of the store: a value it cannot read or write, a file it cannot open or write.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}

    QString message() const { return m_message; }

private:
    QString m_message;
};

// A write that the file did not take: a full disk, a file at its size limit, a disk gone.
class StoreFileError : public StoreError
{
public:
    using StoreError::StoreError;
};

} // namespace pdv::storage
