#pragma once

#include "fake_sat.h"
#include "platform/sat_library.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QString>
#include <QTemporaryDir>

namespace pdv::testing {

// Copies a library the build made to where the client looks for the library of the SAT model:
// dlls/ under the working directory (the test environment's folder) or data/assets/dlls/
// (production's). Gives the copy's path.
inline QString placeSatLibrary(const QString &built, const QString &workingDirectory,
                               bool production, const QString &model)
{
    const QString folder = workingDirectory + (production ? QStringLiteral("/data/assets/dlls")
                                                          : QStringLiteral("/dlls"));
    const QString path =
        folder + QStringLiteral("/SAT_") + model + u'.' + QFileInfo(built).suffix();
    if (!QDir().mkpath(folder) || !QFile::copy(built, path))
        qFatal("Cannot place the library %s at %s", qPrintable(built), qPrintable(path));
    return path;
}

// A build of the fake SAT library: its file and the calling convention of its two SAT functions.
struct FakeSatBuild
{
    QString path;
    SatCallingConvention convention;

    // The build that most tests use: cdecl, under the plain names.
    static FakeSatBuild plain()
    {
        return {QStringLiteral(PDV_FAKE_SAT_PATH), SatCallingConvention::Cdecl};
    }
};

// A copy of a build of the fake SAT library (the plain one unless told) placed where the client
// looks for the library of a SAT model (FAKE unless told), and the test's handle on that copy:
// the client loads the same file, so both see one device.
class FakeSatDevice
{
public:
    FakeSatDevice(const QString &workingDirectory, bool production,
                  const QString &model = QString::fromLatin1(fakesat::model),
                  const FakeSatBuild &build = FakeSatBuild::plain())
        : m_workingDirectory(workingDirectory)
        , m_production(production)
        , m_model(model)
        , m_convention(build.convention)
        , m_path(placeSatLibrary(build.path, workingDirectory, production, model))
    {
        m_library.setFileName(m_path);
        if (!m_library.load())
            qFatal("Cannot load the fake SAT library: %s", qPrintable(m_library.errorString()));
        m_reset = resolve<fakesat::ResetFunction>(fakesat::resetName);
        m_setDisconnected = resolve<fakesat::SetDisconnectedFunction>(fakesat::setDisconnectedName);
        m_fixClock = resolve<fakesat::FixClockFunction>(fakesat::fixClockName);
        m_writeCfeIn = resolve<fakesat::WriteCfeInFunction>(fakesat::writeCfeInName);
        m_truncateLines = resolve<fakesat::TruncateLinesFunction>(fakesat::truncateLinesName);
        m_callCount = resolve<fakesat::CallCountFunction>(fakesat::callCountName);
        m_received = resolve<fakesat::ReceivedFunction>(fakesat::receivedName);
    }

    QString path() const { return m_path; }

    void reset() { m_reset(); }
    void setDisconnected(bool disconnected) { m_setDisconnected(disconnected ? 1 : 0); }
    void fixClock(const QDateTime &at)
    {
        m_fixClock(at.toString(Qt::ISODate).toLatin1().constData());
    }
    // declared: the encoding the documents' XML declaration names; empty for no declaration.
    void writeCfeIn(const QByteArray &encoding, const QByteArray &declared)
    {
        m_writeCfeIn(encoding.constData(), declared.isEmpty() ? nullptr : declared.constData());
    }
    void truncateLines(bool truncate) { m_truncateLines(truncate ? 1 : 0); }
    // The device's answer to a sale document sent as the client sends it, in UTF-8 with the
    // activation code it was activated with, for tests that judge a document by what a SAT
    // makes of it.
    QString issue(const QString &saleDocument)
    {
        return SatLibrary::open(m_workingDirectory, m_production, m_model, m_convention)
            .enviarDadosVenda(10000, QString::fromLatin1(fakesat::activationCode), saleDocument);
    }
    int callCount() { return m_callCount(); }
    // A field of a call as the device received it: "function", "numeroSessao",
    // "codigoDeAtivacao", "chave" or "dados".
    QByteArray received(int call, const char *field) { return QByteArray(m_received(call, field)); }

private:
    template <class Function> Function resolve(const char *name)
    {
        const auto function = reinterpret_cast<Function>(m_library.resolve(name));
        if (!function)
            qFatal("The fake SAT library lacks %s", name);
        return function;
    }

    QString m_workingDirectory;
    bool m_production;
    QString m_model;
    SatCallingConvention m_convention;
    QString m_path;
    QLibrary m_library;
    fakesat::ResetFunction m_reset = nullptr;
    fakesat::SetDisconnectedFunction m_setDisconnected = nullptr;
    fakesat::FixClockFunction m_fixClock = nullptr;
    fakesat::WriteCfeInFunction m_writeCfeIn = nullptr;
    fakesat::TruncateLinesFunction m_truncateLines = nullptr;
    fakesat::CallCountFunction m_callCount = nullptr;
    fakesat::ReceivedFunction m_received = nullptr;
};

// A folder of its own, made the working folder while it lives, with the fake SAT where the
// client looks for it in a test unit.
class FakeSatWorkplace
{
public:
    explicit FakeSatWorkplace(const QString &model = QString::fromLatin1(fakesat::model))
        : m_previous(QDir::currentPath())
        , device(m_folder.path(), false, model)
    {
        if (!QDir::setCurrent(m_folder.path()))
            qFatal("Cannot work in %s", qPrintable(m_folder.path()));
    }
    ~FakeSatWorkplace() { QDir::setCurrent(m_previous); }
    FakeSatWorkplace(const FakeSatWorkplace &) = delete;
    FakeSatWorkplace &operator=(const FakeSatWorkplace &) = delete;

private:
    QTemporaryDir m_folder;
    QString m_previous;

public:
    FakeSatDevice device;
};

} // namespace pdv::testing
