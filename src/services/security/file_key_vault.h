#pragma once

#include "key_vault.h"

#include <QString>

namespace pdv::security {

// The key in a file that only the user may read, for machines without a credential store.
class FileKeyVault : public KeyVault
{
public:
    explicit FileKeyVault(QString path)
        : m_path(std::move(path))
    {}

    // Where the program keeps its key file: its configuration folder.
    static QString programPath();

    QCoro::Task<ReadResult> read() override;
    QCoro::Task<bool> write(QByteArray key) override;

private:
    QString m_path;
};

} // namespace pdv::security
