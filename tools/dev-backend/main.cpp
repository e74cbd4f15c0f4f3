#include "dev_backend.h"
#include "seed_data.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(u"pdv-dev-backend"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(PDV_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Demo backend for running the Tarvik PDV client end to end on this machine.\n"
        "A development tool, NOT a production backend: plain HTTP on 127.0.0.1 only, no real "
        "security, seeded demo data.\nDemo login: %1 / %2"_s.arg(
            QLatin1StringView(pdv::devbackend::demoEmail),
            QLatin1StringView(pdv::devbackend::demoPassword)));
    parser.addHelpOption();
    const QCommandLineOption port(u"port"_s, u"Port on 127.0.0.1 (0: a free one)."_s, u"N"_s,
                                  u"0"_s);
    const QCommandLineOption stateFile(
        u"state-file"_s, u"Keep the data in this file: loaded at start, saved after each change."_s,
        u"PATH"_s);
    const QCommandLineOption logRequests(
        u"log-requests"_s,
        u"After the address, one line on standard output for each request answered: its "
        "method, path (with the query) and the answer's status, as in \"POST /sales 201\"."_s);
    parser.addOption(port);
    parser.addOption(stateFile);
    parser.addOption(logRequests);
    parser.process(application);

    bool ok = false;
    // toUInt fails on a negative or non-numeric value, so ok also rejects "-1". The range check
    // then keeps the cast to quint16 below lossless.
    const uint portNumber = parser.value(port).toUInt(&ok);
    QTextStream err(stderr);
    if (!ok || portNumber > 65535) {
        err << "--port takes a number from 0 to 65535\n";
        return 2;
    }
    // The state file is checked before listening, so an unreadable file ends the process before
    // any client can connect.
    pdv::devbackend::DevBackend backend(parser.value(stateFile));
    if (backend.stateFileUnreadable()) {
        err << "The state file " << parser.value(stateFile)
            << " cannot be read; move it away to start again from the demo data.\n";
        return 1;
    }
    if (!backend.listen(quint16(portNumber))) {
        err << "Cannot listen on 127.0.0.1:" << portNumber << '\n';
        return 1;
    }
    // The first line is for scripts: they read the address from it, and with --log-requests
    // wait on the lines that follow for what a client has done.
    QTextStream out(stdout);
    out << "listening on " << backend.url().toString() << Qt::endl;
    if (parser.isSet(logRequests)) {
        // The lambda holds out by reference, and out lives in main until exec returns, which
        // outlasts every answer. Qt::endl flushes each line, so a script reading the pipe sees it
        // at once. Example: a POST to /sales?x=1 answered 201 prints "POST /sales?x=1 201".
        backend.watchAnswers([&out](const pdv::loopback::Request &request, int status) {
            const QString query = request.rawQuery.isEmpty()
                                      ? QString()
                                      : u'?' + QString::fromLatin1(request.rawQuery);
            out << request.method << ' ' << request.path << query << ' ' << status << Qt::endl;
        });
    }
    return QCoreApplication::exec();
}
