#pragma once

#include "app/models/adapters/record_adapters.h"
#include "services/api/api_error.h"
#include "services/security/value_sealer.h"
#include "services/storage/storage_service.h"
#include "services/storage/store_layer.h"
#include "support/fake_backend.h"

#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <optional>

namespace pdv::testing {

// What a backend client test needs: a fresh store of its own in a temporary folder, opened as
// the program opens it, and a fake backend that the client's base URL points at.
class ApiTestEnvironment
{
public:
    ApiTestEnvironment()
    {
        security::ValueSealer::instance().setKey(security::ValueSealer::newKey());
        storage::StoreLayer &layer = storage::StoreLayer::instance();
        layer.reset();
        registerRecordAdapters(layer);
        layer.init(m_dir.path());
        layer.open(QString::fromLatin1(StorageService::storeName));
        qputenv("PDV_BACKEND_URL", backend.url().toString().toUtf8());
    }

    ~ApiTestEnvironment()
    {
        storage::StoreLayer::instance().reset();
        qunsetenv("PDV_BACKEND_URL");
    }

    FakeBackend backend;

private:
    QTemporaryDir m_dir;
};

// Runs a call to its end and gives the ApiError it failed with, or nothing when it succeeded.
// Any other exception fails the test loudly.
template <class T> std::optional<ApiError> failureOf(QCoro::Task<T> call)
{
    auto caught = [](QCoro::Task<T> inner) -> QCoro::Task<std::optional<ApiError>> {
        try {
            co_await inner;
        } catch (const ApiError &error) {
            co_return error;
        }
        co_return std::nullopt;
    };
    return QCoro::waitFor(caught(std::move(call)));
}

} // namespace pdv::testing
