#pragma once

#include "dev_backend_state.h"
#include "loopback_server.h"
#include "router.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace pdv::devbackend {

// The demo backend: every endpoint the client calls, answered from a state held in memory
// and, when a state file is given, kept in that file after each change.
class DevBackend
{
public:
    // Loads the state file when it exists; otherwise starts from the seed. A state file that
    // exists but cannot be read is left alone, and the backend refuses to listen, so a demo's
    // data is never replaced by the seed behind the user's back.
    explicit DevBackend(QString stateFile = {});

    bool stateFileUnreadable() const { return m_stateFileUnreadable; }

    // On 127.0.0.1 only; port 0 takes a free one.
    bool listen(quint16 port = 0);
    QUrl url() const { return m_server.url(); }

    DevBackendState &state() { return m_state; }

    loopback::Answer handle(const loopback::Request &request);

    // Called with each request as its answer is about to be sent, and the answer's status.
    using AnswerWatch = std::function<void(const loopback::Request &, int status)>;
    void watchAnswers(AnswerWatch watch) { m_answerWatch = std::move(watch); }

private:
    loopback::Answer answer(const Route &route, Context &context);
    Session sessionOf(const loopback::Request &request) const;

    QString m_stateFile;
    bool m_stateFileUnreadable = false;
    DevBackendState m_state;
    Router m_router;
    AnswerWatch m_answerWatch;
    loopback::LoopbackServer m_server;
};

} // namespace pdv::devbackend
