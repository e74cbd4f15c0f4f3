#pragma once

#include "platform/spooler.h"

#include <map>
#include <memory>

namespace pdv::platform {

// CUPS: each document is a raw job to the queue of the printer's name, on the scheduler that
// libcups picks (CUPS_SERVER, then client.conf, then the local one). lastError() is the IPP
// status of the failing request (cupsLastError()).
class CupsSpooler final : public Spooler
{
public:
    CupsSpooler();
    ~CupsSpooler() override;
    CupsSpooler(const CupsSpooler &) = delete;
    CupsSpooler &operator=(const CupsSpooler &) = delete;

    // Fails when the scheduler cannot be reached or has no queue of that name.
    int open(const std::u16string &printerName, SpoolerHandle &handle) override;
    // Only the data type "RAW" is taken: the bytes go to the printer as they are.
    std::uint32_t startDocument(SpoolerHandle handle, const std::u16string &documentName,
                                const std::u16string &dataType) override;
    int startPage(SpoolerHandle handle) override;
    int write(SpoolerHandle handle, std::span<const std::byte> bytes,
              std::size_t &written) override;
    int endPage(SpoolerHandle handle) override;
    int endDocument(SpoolerHandle handle) override;
    int abort(SpoolerHandle handle) override;
    // Cancels a document that was not ended.
    int close(SpoolerHandle handle) override;
    std::uint32_t lastError() const override { return m_lastError; }

private:
    struct Job;

    Job *find(SpoolerHandle handle);
    int fail(std::uint32_t error);
    // Returns the IPP status of the cancellation.
    std::uint32_t cancel(Job &job);

    std::map<SpoolerHandle, std::unique_ptr<Job>> m_jobs;
    std::uintptr_t m_lastHandle = 0;
    std::uint32_t m_lastError = 0;
};

} // namespace pdv::platform
