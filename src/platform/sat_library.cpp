#include "sat_library.h"

#include <QByteArray>
#include <QByteArrayList>

#include <algorithm>
#include <cstddef>

#ifdef Q_OS_WIN
#include <QSet>

#include <windows.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

constexpr qsizetype longestModel = 64;

bool isModelCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'-';
}

// The answer belongs to the library and may be overwritten by its next call: it is copied at
// once. A library that answers nothing gives an empty answer.
QString answerOf(const char *answer)
{
    return answer ? QString::fromUtf8(answer) : QString();
}

// What a function's arguments take on the 32-bit x86 stack, a whole number of 4-byte slots each:
// the N of a stdcall export named "Name@N".
template <class Function> struct ArgumentBytes;

template <class Result, class... Arguments> struct ArgumentBytes<Result (*)(Arguments...)>
{
    static constexpr std::size_t value = (((sizeof(Arguments) + 3) / 4 * 4) + ... + 0);
};

#ifdef Q_OS_WIN
// The libraries loaded in this run, by the path they were loaded from.
QSet<QString> &loadedLibraries()
{
    static QSet<QString> paths;
    return paths;
}
#endif

} // namespace

SatLibraryFileConvention SatLibraryFileConvention::windows()
{
    return {u'\\', u".dll"_s};
}

SatLibraryFileConvention SatLibraryFileConvention::native()
{
#if defined(Q_OS_WIN)
    return windows();
#elif defined(Q_OS_MACOS)
    return {u'/', u".dylib"_s};
#else
    return {u'/', u".so"_s};
#endif
}

QString SatLibrary::path(const QString &workingDirectory, bool production, const QString &model,
                         const SatLibraryFileConvention &convention)
{
    QString directory = workingDirectory;
    // Qt gives the working directory with forward slashes on every platform.
    if (convention.separator != u'/')
        directory.replace(u'/', convention.separator);
    while (directory.endsWith(convention.separator))
        directory.chop(1);
    const QStringList folders =
        production ? QStringList{u"data"_s, u"assets"_s, u"dlls"_s} : QStringList{u"dlls"_s};
    for (const QString &folder : folders)
        directory += convention.separator + folder;
    return directory + convention.separator + u"SAT_"_s + model + convention.suffix;
}

bool SatLibrary::isAcceptableModel(const std::optional<QString> &model)
{
    if (!model || model->isEmpty() || model->size() > longestModel)
        return false;
    return std::all_of(model->begin(), model->end(), isModelCharacter);
}

SatLibrary SatLibrary::open(const QString &workingDirectory, bool production,
                            const std::optional<QString> &model, SatCallingConvention convention)
{
    const QString file = path(workingDirectory, production, model.value_or(QString()),
                              SatLibraryFileConvention::native());
    const QString notFound = u"O arquivo "_s + file + u" não foi encontrado"_s;
    if (!isAcceptableModel(model))
        throw SatLibraryError(notFound);
    auto library = std::make_unique<QLibrary>(file);
    if (!library->load())
        throw SatLibraryError(notFound);
#ifdef Q_OS_WIN
    loadedLibraries().insert(file);
#endif
    return SatLibrary(std::move(library), file, convention);
}

void SatLibrary::unloadAll()
{
#ifdef Q_OS_WIN
    // Qt keeps a library loaded once it was, and so does every load of it: each reference is
    // given back until Windows has unloaded it.
    for (const QString &path : std::as_const(loadedLibraries())) {
        const std::wstring name = path.toStdWString();
        for (HMODULE module = GetModuleHandleW(name.c_str()); module && FreeLibrary(module);
             module = GetModuleHandleW(name.c_str())) {
        }
    }
    loadedLibraries().clear();
#endif
}

SatLibrary::SatLibrary(std::unique_ptr<QLibrary> library, QString path,
                       SatCallingConvention convention)
    : m_library(std::move(library))
    , m_path(std::move(path))
    , m_convention(convention)
{}

template <class CdeclFunction> QFunctionPointer SatLibrary::resolve(const char *name)
{
    QByteArrayList names{QByteArray(name)};
    // A stdcall function of a library built without a .def file is exported as "Name@N" by
    // mingw and as "_Name@N" by other toolchains. Such a name is never taken in cdecl: calling a
    // stdcall function as cdecl corrupts the stack, and a clear failure is better.
    if (m_convention == SatCallingConvention::Stdcall) {
        const QByteArray decorated =
            names.first() + '@' +
            QByteArray::number(qulonglong(ArgumentBytes<CdeclFunction>::value));
        names << decorated << '_' + decorated;
    }
    for (const QByteArray &candidate : std::as_const(names)) {
        if (const QFunctionPointer function = m_library->resolve(candidate.constData()))
            return function;
    }
    throw SatLibraryError(u"A biblioteca do SAT "_s + m_path + u" não tem a função "_s +
                          QString::fromLatin1(name) + u'.');
}

QString SatLibrary::enviarDadosVenda(std::int32_t sessionNumber, const QString &activationCode,
                                     const QString &saleData)
{
    const QFunctionPointer function = resolve<EnviarDadosVendaCdecl>("EnviarDadosVenda");
    const QByteArray code = activationCode.toUtf8();
    const QByteArray data = saleData.toUtf8();
    if (m_convention == SatCallingConvention::Stdcall) {
        return answerOf(reinterpret_cast<EnviarDadosVendaStdcall>(function)(
            sessionNumber, code.constData(), data.constData()));
    }
    return answerOf(reinterpret_cast<EnviarDadosVendaCdecl>(function)(
        sessionNumber, code.constData(), data.constData()));
}

QString SatLibrary::cancelarUltimaVenda(std::int32_t sessionNumber, const QString &activationCode,
                                        const QString &key, const QString &cancellationData)
{
    const QFunctionPointer function = resolve<CancelarUltimaVendaCdecl>("CancelarUltimaVenda");
    const QByteArray code = activationCode.toUtf8();
    const QByteArray keyText = key.toUtf8();
    const QByteArray data = cancellationData.toUtf8();
    if (m_convention == SatCallingConvention::Stdcall) {
        return answerOf(reinterpret_cast<CancelarUltimaVendaStdcall>(function)(
            sessionNumber, code.constData(), keyText.constData(), data.constData()));
    }
    return answerOf(reinterpret_cast<CancelarUltimaVendaCdecl>(function)(
        sessionNumber, code.constData(), keyText.constData(), data.constData()));
}

} // namespace pdv
