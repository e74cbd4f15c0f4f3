/*
 * Supplies what the benchmark programs share: JSON list answers for products, services and staff,
 * a loopback backend that serves them, a private home and environment for client processes, and
 * timing and memory sampling of those processes. A program is wrapped by runBenchmark or
 * runBenchmarkIn, which picks the run count and turns an escaping exception into exit code 1. It
 * then signs in within its own process (signInHere, signInOnce), or launches client programs with
 * ClientHome::environment and reads the lines they print through startAndWaitForLine. Each
 * launched process is ended by stop, which also waits a fixed settle time, and compareInTurns
 * alternates a measured figure with a floor and prints both medians and their ratio.
 */
#include "bench_support.h"

#include "app/models/adapters/record_adapters.h"
#include "services/api/api_service_account.h"
#include "services/security/file_key_vault.h"
#include "services/security/key_vault.h"
#include "services/security/keychain_key_vault.h"
#include "services/security/value_sealer.h"
#include "services/storage/signed_in_state.h"
#include "services/storage/storage_service.h"
#include "services/storage/store_layer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace pdv::bench {

namespace {

using namespace Qt::Literals::StringLiterals;

// The wait stop adds after killing a process, so the next launch does not absorb the teardown of
// the one before.
constexpr int settleAfterStopMs = 300;

// A session bus address with nothing behind it.
constexpr char noSessionBus[] = "unix:path=/nonexistent/tarvik-bench-bus";

QByteArray listAnswer(const QJsonArray &content)
{
    // Every list answer shares this envelope, {"content": [...]}, serialised compactly.
    return QJsonDocument(QJsonObject{{"content"_L1, content}}).toJson(QJsonDocument::Compact);
}

QString price(int centavos)
{
    // Whole units, then the remainder padded to two digits: 199 gives "1.99" and 3505 gives
    // "35.05"; the '0' fill keeps 5 centavos from printing as ".5".
    return u"%1.%2"_s.arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

QJsonObject product(int id)
{
    // The stock arrives as a text, an integer or a real number; some products are weighed.
    QJsonValue available;
    // The id modulo 3 interleaves the three encodings: id 3 gets the text "3.350", id 4 the
    // integer 4, and id 5 the real 5.5.
    switch (id % 3) {
    case 0:
        available = u"%1.350"_s.arg(id % 90);
        break;
    case 1:
        available = id % 250;
        break;
    default:
        available = (id % 70) + 0.5;
        break;
    }
    // Ids are offset by 1000, and the other fields vary by small moduli so a list mixes cases:
    // every fifth product has origin 2, every eleventh is weighed and uses KG, every fourth has a
    // null photo, and every seventh takes the other cfop and csosn pair.
    return {
        {"id"_L1, 1000 + id},
        {"origin_id"_L1, id % 5 == 0 ? 2 : 0},
        {"available"_L1, available},
        {"capture_weight_on_scale"_L1, id % 11 == 0},
        {"name"_L1, u"Produto de mercearia nº %1, pacote de 500 g"_s.arg(id)},
        {"amount"_L1, price(199 + id % 9000)},
        {"photos"_L1,
         id % 4 == 0 ? QJsonValue()
                     : QJsonValue(u"https://cdn.tarvik.com.br/products/%1.jpg"_s.arg(1000 + id))},
        {"cfop"_L1, id % 7 == 0 ? u"5405"_s : u"5102"_s},
        {"ncm_id"_L1, u"%1"_s.arg(19022000 + id % 997)},
        {"csosn_id"_L1, id % 7 == 0 ? u"500"_s : u"102"_s},
        {"pis_id"_L1, u"49"_s},
        {"cofins_id"_L1, u"49"_s},
        {"unit_id"_L1, id % 11 == 0 ? u"KG"_s : u"UN"_s},
    };
}

QJsonObject service(int id)
{
    // Ids start at 501; every ninth service is unavailable, every sixth carries courtesy 3, every
    // third has a null photo, and the price grows by 25 centavos per id from 35.25.
    return {
        {"id"_L1, 500 + id},
        {"available"_L1, id % 9 == 0 ? 0 : 1},
        {"courtesy_id"_L1, id % 6 == 0 ? QJsonValue(3) : QJsonValue()},
        {"name"_L1, u"Serviço de salão nº %1"_s.arg(id)},
        {"amount"_L1, price(3500 + id * 25)},
        {"origin_id"_L1, u"0"_s},
        {"photo_url"_L1,
         id % 3 == 0 ? QJsonValue()
                     : QJsonValue(u"https://cdn.tarvik.com.br/services/%1.jpg"_s.arg(500 + id))},
        {"cfop"_L1, u"5933"_s},
        {"ncm"_L1, u"00000000"_s},
        {"csosn_id"_L1, u"102"_s},
        {"pis_id"_L1, u"49"_s},
        {"cofins_id"_L1, u"49"_s},
        {"measurement_id"_L1, u"SV"_s},
    };
}

QJsonObject staffMember(int id)
{
    // Ids start at 41, member 1 alone is ADMIN, and even ids have a null avatar.
    return {
        {"id"_L1, 40 + id},
        {"name"_L1, u"Profissional da equipe nº %1"_s.arg(id)},
        {"profile"_L1, id == 1 ? u"ADMIN"_s : u"PROFESSIONAL"_s},
        {"avatar_url"_L1,
         id % 2 == 0 ? QJsonValue()
                     : QJsonValue(u"https://cdn.tarvik.com.br/avatars/%1.jpg"_s.arg(40 + id))},
        {"email"_L1, u"profissional%1@studioipe.com.br"_s.arg(id)},
        {"username"_L1, u"profissional%1"_s.arg(id)},
    };
}

QByteArray readFixture(const QString &name)
{
    // PDV_FIXTURES_DIR is a string macro joined to "/" at compile time; a file that cannot be
    // opened throws, which runBenchmarkIn reports before returning 1.
    QFile file(QStringLiteral(PDV_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return file.readAll();
}

// A machine without a credential store answers like this; the key is then in the key file.
class UnavailableVault : public security::KeyVault
{
public:
    // Every read reports Status::Unavailable with an empty value, and every write reports failure.
    QCoro::Task<ReadResult> read() override { co_return ReadResult{Status::Unavailable, {}}; }
    QCoro::Task<bool> write(QByteArray) override { co_return false; }
};

} // namespace

int runBenchmark(int argc, char *argv[], const std::function<void(int runs)> &measure)
{
    // Adapts a measure with no verdict to runBenchmarkIn by always reporting its goals kept, so
    // only an escaping exception makes the exit code 1.
    return runBenchmarkIn<QCoreApplication>(argc, argv, [&measure](int runs) {
        measure(runs);
        return true;
    });
}

void leaveSessionBus()
{
    // The machine's own credential store is not the benchmarks' to write in: here and in the
    // clients they start, the key goes to the benchmark's home, as where there is no store.
    qputenv("DBUS_SESSION_BUS_ADDRESS", noSessionBus);
}

void reportFailure(const std::exception &error)
{
    // Uses the application's name, so it belongs inside the application's lifetime, where
    // runBenchmarkIn calls it.
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), error.what());
}

int runsAsked(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(u"--runs"_s);
    // "--runs" counts only when a value follows it. A non-number reads as 0 and is lifted to 1, so
    // "--runs x" and "--runs 0" both give 1, while a trailing "--runs" falls back to defaultRuns.
    if (at >= 0 && at + 1 < arguments.size())
        return std::max(1, arguments.at(at + 1).toInt());
    return defaultRuns;
}

void signInHere(const QString &folder, const QUrl &backend)
{
    qputenv("PDV_BACKEND_URL", backend.toString().toUtf8());
    // The default image URL is "/default.png" resolved against the backend's root; both variables
    // are set before the store and sign-in state below.
    qputenv("PDV_DEFAULT_IMAGE_URL", backend.resolved(QUrl(u"/default.png"_s)).toString().toUtf8());
    security::ValueSealer::instance().setKey(security::ValueSealer::newKey());
    // Adapters are registered before init and open, the same order signInOnce keeps.
    storage::StoreLayer &layer = storage::StoreLayer::instance();
    registerRecordAdapters(layer);
    layer.init(folder);
    layer.open(QString::fromLatin1(StorageService::storeName));
    // The signed-in state is written directly with fixed values; no request goes to the backend.
    SignedInState::setAuthToken(u"token"_s);
    SignedInState::setOperatorId(31);
    SignedInState::setOperatorName(u"Marina Souza"_s);
    SignedInState::setCompanyId(12);
}

double median(std::vector<double> values)
{
    // An empty list gives 0 instead of indexing past the end.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An odd count takes the middle value; an even count averages the two middles: {4,1,3,2} sorts
    // to 1,2,3,4, middle is 2, giving (2+3)/2 = 2.5. The parameter is a copy, so sorting leaves
    // the caller's order alone.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Medians compareInTurns(const char *name, const char *unit, int runs,
                       const std::function<double()> &figure, const std::function<double()> &floor)
{
    std::vector<double> figures;
    std::vector<double> floors;
    // Figure and floor alternate within each run, so a change in machine load over time touches
    // both alike.
    for (int run = 0; run < runs; ++run) {
        figures.push_back(figure());
        floors.push_back(floor());
    }
    const auto list = [](const std::vector<double> &values) {
        QString text;
        for (const double value : values)
            text += QString::number(value, 'f', 1) + QLatin1Char(' ');
        return text.trimmed().toStdString();
    };
    const Medians medians{median(figures), median(floors)};
    std::printf("%s\n  figure runs: %s\n  floor runs:  %s\n", name, list(figures).c_str(),
                list(floors).c_str());
    std::printf("  figure %.1f %s, floor %.1f %s, ratio %.2fx\n", medians.figure, unit,
                medians.floor, unit, medians.floor > 0 ? medians.figure / medians.floor : 0.0);
    // Flushed so each result appears at once when stdout is a pipe.
    std::fflush(stdout);
    return medians;
}

qint64 monotonicNanoseconds()
{
    // The steady clock since its epoch; startToFirstPaint subtracts this value from the timestamp
    // on the client's first-paint line.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QByteArray productsAnswer(int count)
{
    QJsonArray content;
    // Ids run from 1, so a count of 0 yields an empty content array.
    for (int id = 1; id <= count; ++id)
        content.append(product(id));
    return listAnswer(content);
}

QByteArray servicesAnswer(int count)
{
    QJsonArray content;
    for (int id = 1; id <= count; ++id)
        content.append(service(id));
    return listAnswer(content);
}

QByteArray staffAnswer(int count)
{
    QJsonArray content;
    for (int id = 1; id <= count; ++id)
        content.append(staffMember(id));
    return listAnswer(content);
}

QByteArray signInAnswer()
{
    // The fixture's user with its first unit only: the sign-in goes straight to the home shell.
    QJsonObject answer = QJsonDocument::fromJson(readFixture(u"signin.json"_s)).object();
    QJsonObject content = answer.value("content"_L1).toObject();
    const QJsonArray units = content.value("companies"_L1).toArray();
    // Keeps only the first entry of companies; the rest of the fixture's answer is passed through
    // unchanged.
    content.insert("companies"_L1, QJsonArray{units.first()});
    answer.insert("content"_L1, content);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// Bodies are serialised once, here. m_server is declared last, so its handler, which captures
// this, is built only after every body is ready. The page is capped at 11 products: 5000 gives 11,
// 4 gives 4.
CatalogueBackend::CatalogueBackend(Catalogue catalogue)
    : m_signIn(signInAnswer())
    , m_products(productsAnswer(catalogue.products))
    , m_productsPage(productsAnswer(std::min(catalogue.products, 11)))
    , m_services(servicesAnswer(catalogue.services))
    , m_staff(staffAnswer(catalogue.staff))
    , m_server([this](const loopback::Request &request) { return answer(request); })
{
    // A failure to listen throws rather than leaving a backend with no URL.
    if (!m_server.listen())
        throw std::runtime_error("the benchmark backend cannot listen on 127.0.0.1");
}

loopback::Answer CatalogueBackend::answer(const loopback::Request &request) const
{
    const auto ok = [](int status, const QByteArray &body) {
        return loopback::Answer{status, body, "application/json; charset=utf-8", {}};
    };
    // Sign-in is the only POST served, answered 201; any other non-GET method is 404.
    if (request.method == "POST" && request.path == "/auth/v1/authentications/signin"_L1)
        return ok(201, m_signIn);
    if (request.method != "GET")
        return ok(404, R"({"messages": "not served"})");
    if (request.path == "/cms/v1/products/list"_L1)
        return ok(200, request.queryValue(u"paginates_per"_s) ? m_productsPage : m_products);
    if (request.path == "/cms/v1/services/list"_L1)
        return ok(200, m_services);
    if (request.path == "/cms/v1/users/list"_L1)
        return ok(200, m_staff);
    if (request.path == "/cms/v1/cashiers/check_cashier"_L1) {
        // The register check always reports the same open register.
        return ok(200, R"({"content": {"id": 90, "created_at": "2026-12-17T08:02:11.000Z",)"
                       R"( "start_amount": "150.00"}})");
    }
    return ok(404, R"({"messages": "not served"})");
}

ClientHome::ClientHome()
{
    // isValid is false when the temporary folder could not be created.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the client's home");
    // The runtime directory is made owner-only (0700), as the XDG base directory rules require of
    // XDG_RUNTIME_DIR.
    QDir(path()).mkpath(u"runtime"_s);
    QFile::setPermissions(path() + u"/runtime"_s,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ClientHome::documents() const
{
    return path() + u"/Documents"_s;
}

QString ClientHome::keyFile() const
{
    // Where the client keeps the key when there is no credential store: its configuration
    // folder, named after the application.
    return path() + u"/.config/Tarvik/store.key"_s;
}

QProcessEnvironment ClientHome::environment() const
{
    // Starts from this process's environment so the display settings carry over, then points home
    // and every XDG directory into the temporary folder. PDV_FIRST_PAINT_MARKER asks the client
    // for its first-paint line, and the session bus is the same dead address leaveSessionBus uses.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, path());
    environment.insert(u"XDG_CONFIG_HOME"_s, path() + u"/.config"_s);
    environment.insert(u"XDG_DATA_HOME"_s, path() + u"/.local/share"_s);
    environment.insert(u"XDG_CACHE_HOME"_s, path() + u"/.cache"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, path() + u"/runtime"_s);
    environment.insert(u"PDV_FIRST_PAINT_MARKER"_s, u"1"_s);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, QString::fromLatin1(noSessionBus));
    return environment;
}

void signInOnce(const ClientHome &home, Catalogue catalogue)
{
    // The backend lives only for this call; its URL is set before the sign-in and unset at the
    // end.
    CatalogueBackend backend(catalogue);
    qputenv("PDV_BACKEND_URL", backend.url().toString().toUtf8());

    // The key as the client finds it: in the credential store, or else in the key file.
    security::KeychainKeyVault keychain;
    security::FileKeyVault keyFile(home.keyFile());
    security::ValueSealer::instance().setKey(
        QCoro::waitFor(security::loadSealingKey(keychain, keyFile)));

    storage::StoreLayer &layer = storage::StoreLayer::instance();
    registerRecordAdapters(layer);
    layer.init(home.documents());
    layer.open(QString::fromLatin1(StorageService::storeName));
    // waitFor blocks on the coroutine until the sign-in completes.
    QCoro::waitFor(ApiService::signin(u"caixa@studioipe.com.br"_s, u"senha"_s));
    // Closes the store so a client process started afterwards finds what the sign-in wrote.
    layer.reset();
    qunsetenv("PDV_BACKEND_URL");
}

std::optional<QByteArray> waitForLine(QProcess &process, const QByteArray &prefix, int timeoutMs)
{
    QEventLoop loop;
    std::optional<QByteArray> found;
    // Lines are consumed only up to the first match; later lines stay buffered for the next call.
    // The loop quits on a match, when the process finishes, or at the timeout.
    const auto readLines = [&] {
        while (!found && process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith(prefix))
                found = line;
        }
        if (found)
            loop.quit();
    };
    const QMetaObject::Connection reading =
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, readLines);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Catches lines already buffered before the connection existed; the loop runs only if none
    // matched and the process is still running.
    readLines();
    if (!found && process.state() != QProcess::NotRunning)
        loop.exec();
    // The handler captures locals of this call, so it must be disconnected before they go. The
    // other two connections use loop as their context and die with it.
    QObject::disconnect(reading);
    return found;
}

std::optional<QByteArray> startAndWaitForLine(QProcess &process, const QString &program,
                                              const QStringList &arguments,
                                              const QByteArray &prefix, int timeoutMs)
{
    // stderr goes straight to this program's stderr, so only stdout is read for lines.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return waitForLine(process, prefix, timeoutMs);
}

void stop(QProcess &process)
{
    // An already-ended process returns at once, without the settle pause.
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(10000);
    // The display server takes a while to tear down what the program had on it; the next
    // program started at once would wait for that in its own start.
    pause(settleAfterStopMs);
}

double residentMiB(qint64 pid)
{
    // Reads Linux /proc. The VmRSS line is in kB, so "VmRSS:   123456 kB" gives 123456 / 1024 ≈
    // 120.6 MiB; a missing file or line gives 0.
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void pause(int milliseconds)
{
    // A nested event loop, so timers, signals and sockets keep being served during the wait.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

FirstPaint startToFirstPaint(const ClientHome &home, const QString &program, int residentAfterMs)
{
    QProcess process;
    process.setProcessEnvironment(home.environment());
    // Taken just before start, so the figure includes launching the process.
    const qint64 started = monotonicNanoseconds();
    const std::optional<QByteArray> line =
        startAndWaitForLine(process, program, {}, "first-paint ");
    if (!line) {
        stop(process);
        throw std::runtime_error(program.toStdString() + " painted no window");
    }
    FirstPaint result;
    // mid(12) skips "first-paint "; the rest is a steady-clock timestamp in nanoseconds. A start
    // at 5 000 000 000 and a line at 5 250 000 000 give 250 ms.
    result.milliseconds = double(line->mid(12).toLongLong() - started) / 1e6;
    // A negative value skips the memory sample, leaving residentMiB at 0.
    if (residentAfterMs >= 0) {
        pause(residentAfterMs);
        result.residentMiB = residentMiB(process.processId());
    }
    stop(process);
    return result;
}

FirstPaint runSignInClient(const ClientHome &home, const QUrl &backend, const QString &mode,
                           int residentAfterMs)
{
    QProcess process;
    QProcessEnvironment environment = home.environment();
    environment.insert(u"PDV_BACKEND_URL"_s, backend.toString());
    process.setProcessEnvironment(environment);
    // "sign-in" waits for the home-painted line; any other mode waits for the downloaded line.
    const QByteArray prefix = mode == "sign-in"_L1 ? "home-painted " : "downloaded ";
    const std::optional<QByteArray> line =
        startAndWaitForLine(process, QStringLiteral(PDV_SIGN_IN_CLIENT), {mode}, prefix);
    if (!line) {
        stop(process);
        throw std::runtime_error("the sign-in client did not report its " + mode.toStdString());
    }
    FirstPaint result;
    // Unlike startToFirstPaint, the client reports the milliseconds itself; no clock here is
    // involved.
    result.milliseconds = line->mid(prefix.size()).toDouble();
    if (residentAfterMs >= 0) {
        pause(residentAfterMs);
        result.residentMiB = residentMiB(process.processId());
    }
    stop(process);
    return result;
}

} // namespace pdv::bench
