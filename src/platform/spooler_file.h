#pragma once

#include "platform/spooler.h"

#include <QString>

#include <map>
#include <memory>

namespace pdv::platform {

// A spooler without a printer, for trying receipts and for tests: each document becomes one
// file "<document name>-<yyyyMMdd-HHmmss-zzz>.bin" in the folder (made when missing) holding
// exactly the bytes written, with "-2", "-3"... before ".bin" when that name is taken. Only
// ended documents stay; an aborted or unfinished one is removed. lastError() is the
// QFileDevice::FileError of the failing call.
class FileSpooler final : public Spooler
{
public:
    explicit FileSpooler(const QString &folder);
    ~FileSpooler() override;
    FileSpooler(const FileSpooler &) = delete;
    FileSpooler &operator=(const FileSpooler &) = delete;

    int open(const std::u16string &printerName, SpoolerHandle &handle) override;
    std::uint32_t startDocument(SpoolerHandle handle, const std::u16string &documentName,
                                const std::u16string &dataType) override;
    int startPage(SpoolerHandle handle) override;
    int write(SpoolerHandle handle, std::span<const std::byte> bytes,
              std::size_t &written) override;
    int endPage(SpoolerHandle handle) override;
    int endDocument(SpoolerHandle handle) override;
    int abort(SpoolerHandle handle) override;
    int close(SpoolerHandle handle) override;
    std::uint32_t lastError() const override { return m_lastError; }

private:
    struct Job;

    Job *find(SpoolerHandle handle);
    int fail(std::uint32_t error);

    QString m_folder;
    std::map<SpoolerHandle, std::unique_ptr<Job>> m_jobs;
    std::uintptr_t m_lastHandle = 0;
    std::uint32_t m_lastJobId = 0;
    std::uint32_t m_lastError = 0;
};

} // namespace pdv::platform
