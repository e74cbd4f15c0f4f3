#pragma once

#include "support/api_failure.h"
#include "support/fake_backend.h"
#include "support/test_store.h"

namespace pdv::testing {

// What a backend client test needs: a fresh store of its own, opened as the program opens it,
// and a fake backend that the client's base URLs point at.
class ApiTestEnvironment
{
public:
    ApiTestEnvironment()
    {
        qputenv("PDV_BACKEND_URL", backend.url().toString().toUtf8());
        // No test reaches outside the machine: the default product picture is asked of the
        // fake backend, which has none.
        qputenv("PDV_DEFAULT_IMAGE_URL", backend.url()
                                             .resolved(QUrl(QStringLiteral("/images/default.png")))
                                             .toString()
                                             .toUtf8());
    }

    ~ApiTestEnvironment()
    {
        qunsetenv("PDV_BACKEND_URL");
        qunsetenv("PDV_DEFAULT_IMAGE_URL");
        qunsetenv("PDV_REQUEST_TIMEOUT_SECONDS");
    }

    // Lets each request of the test take this long at most, in place of the build's limit.
    static void limitRequestsTo(int seconds)
    {
        qputenv("PDV_REQUEST_TIMEOUT_SECONDS", QByteArray::number(seconds));
    }

    FakeBackend backend;

private:
    TestStore m_store;
};

} // namespace pdv::testing
