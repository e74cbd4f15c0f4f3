#pragma once

#include "loopback_server.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

// What the benchmark programs share: the catalogue a backend serves, the backend itself, the
// machine a client program runs on (a home folder of its own) and the measuring.
namespace pdv::bench {

// How many runs of the figure and of the floor each program takes, taking turns.
constexpr int defaultRuns = 9;

// Runs measure, given the number of runs ("--runs N", else defaultRuns), in an application of
// its own. A failure is written to stderr and ends the program with 1.
int runBenchmark(int argc, char *argv[], const std::function<void(int runs)> &measure);

// The number of runs the program's arguments ask for ("--runs N"), else defaultRuns.
int runsAsked(const QStringList &arguments);

// What runBenchmark does before and after measuring: the machine's credential store is left
// alone, and a failure is written to stderr under the program's name.
void leaveSessionBus();
void reportFailure(const std::exception &error);

// runBenchmark in an application of the given kind, a QApplication for the benchmarks that drive
// the screens; measure says whether its goals were kept, and the program ends with 1 if not.
template <class Application>
int runBenchmarkIn(int argc, char *argv[], const std::function<bool(int runs)> &measure)
{
    leaveSessionBus();
    Application application(argc, argv);
    try {
        return measure(runsAsked(QCoreApplication::arguments())) ? 0 : 1;
    } catch (const std::exception &error) {
        reportFailure(error);
        return 1;
    }
}

// Signs the operator Marina Souza of unit 12 in, in this process, for the benchmarks that drive
// the screens themselves: a fresh sealing key, the program's store opened in folder and the
// backend at backend, with the default product image it serves.
void signInHere(const QString &folder, const QUrl &backend);

double median(std::vector<double> values);

struct Medians
{
    double figure = 0;
    double floor = 0;
};

// Measures the figure and the floor in turns, runs times each, and prints every run, the two
// medians and their ratio under name.
Medians compareInTurns(const char *name, const char *unit, int runs,
                       const std::function<double()> &figure, const std::function<double()> &floor);

// The monotonic clock in nanoseconds, the clock that a program's first-paint line reports.
qint64 monotonicNanoseconds();

// The backend's answers, shaped like its own: a product list, a service list and a staff list
// of the given sizes, the sign-in answer of a user with one unit, and a register that is open.
struct Catalogue
{
    int products = 0;
    int services = 0;
    int staff = 0;
};

QByteArray productsAnswer(int count);
QByteArray servicesAnswer(int count);
QByteArray staffAnswer(int count);
QByteArray signInAnswer();

// A backend on 127.0.0.1 serving a catalogue: the sign-in, the three lists, the page of
// products and the open-register check that the home shell asks for. Anything else is 404.
class CatalogueBackend
{
public:
    explicit CatalogueBackend(Catalogue catalogue);

    QUrl url() const { return m_server.url(); }

private:
    loopback::Answer answer(const loopback::Request &request) const;

    QByteArray m_signIn;
    QByteArray m_products;
    QByteArray m_productsPage;
    QByteArray m_services;
    QByteArray m_staff;
    loopback::LoopbackServer m_server;
};

// A home folder for the client programs, kept for the whole benchmark so that each run finds
// the caches and the store of the runs before it, as on a shop's computer.
class ClientHome
{
public:
    ClientHome();

    QString path() const { return m_dir.path(); }
    // Where the client keeps its store and the key of its protected values.
    QString documents() const;
    QString keyFile() const;

    // The environment of a client: this home, and the display of this program.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
};

// Signs in, in this process, against a backend serving catalogue, with the store of home, and
// closes the store: the store left is the one a sign-in writes.
void signInOnce(const ClientHome &home, Catalogue catalogue);

// The milliseconds from starting the program in home to its first painted window. With
// residentAfterMs, the program is left running that long after its paint and the second value
// is its resident set then, in MiB.
struct FirstPaint
{
    double milliseconds = 0;
    double residentMiB = 0;
};
FirstPaint startToFirstPaint(const ClientHome &home, const QString &program,
                             int residentAfterMs = -1);

// Runs the sign-in client in home against backend, in its mode "sign-in" or "download", and
// gives the milliseconds it reports; with residentAfterMs, also its resident set that long
// after the report.
FirstPaint runSignInClient(const ClientHome &home, const QUrl &backend, const QString &mode,
                           int residentAfterMs = -1);

// Starts the program and waits until it writes a line that begins with prefix; the line, or
// nothing when the program ended or timeoutMs passed first. The process keeps running.
std::optional<QByteArray> startAndWaitForLine(QProcess &process, const QString &program,
                                              const QStringList &arguments,
                                              const QByteArray &prefix, int timeoutMs = 30000);
// Waits for the next line that begins with prefix from a running program.
std::optional<QByteArray> waitForLine(QProcess &process, const QByteArray &prefix,
                                      int timeoutMs = 30000);
// Ends the program, and leaves the machine a moment to settle.
void stop(QProcess &process);

// The resident set of a running process, in MiB.
double residentMiB(qint64 pid);

// Runs the event loop for a while.
void pause(int milliseconds);

} // namespace pdv::bench
