#pragma once

#include "sat_calling_convention.h"

#include <QLibrary>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

// The two calling conventions of 32-bit Windows, for the SAT functions. Other platforms have one,
// and both names are empty there.
#if defined(_WIN32) && !defined(_WIN64)
#define PDV_CDECL __cdecl
#define PDV_STDCALL __stdcall
#else
#define PDV_CDECL
#define PDV_STDCALL
#endif

extern "C" {
// The two functions of the São Paulo SAT standard, in each convention: zero-terminated UTF-8
// arguments, and a zero-terminated UTF-8 answer that the library owns.
using EnviarDadosVendaCdecl = const char *(PDV_CDECL *)(std::int32_t numeroSessao,
                                                        const char *codigoDeAtivacao,
                                                        const char *dadosVenda);
using EnviarDadosVendaStdcall = const char *(PDV_STDCALL *)(std::int32_t numeroSessao,
                                                            const char *codigoDeAtivacao,
                                                            const char *dadosVenda);
using CancelarUltimaVendaCdecl = const char *(PDV_CDECL *)(std::int32_t numeroSessao,
                                                           const char *codigoDeAtivacao,
                                                           const char *chave,
                                                           const char *dadosCancelamento);
using CancelarUltimaVendaStdcall = const char *(PDV_STDCALL *)(std::int32_t numeroSessao,
                                                               const char *codigoDeAtivacao,
                                                               const char *chave,
                                                               const char *dadosCancelamento);
}

namespace pdv {

// A SAT library that cannot be loaded or that lacks one of the functions; its message is the one
// the operator sees.
class SatLibraryError : public std::runtime_error
{
public:
    explicit SatLibraryError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// How the platform names a library file.
struct SatLibraryFileConvention
{
    QChar separator;
    QString suffix;

    static SatLibraryFileConvention windows();
    static SatLibraryFileConvention native();
};

// The SAT device maker's library for one SAT model, loaded by path and called in the calling
// convention it was opened with. The calls are synchronous: the device answers before they
// return.
class SatLibrary
{
public:
    // The library of the model under the working directory: in data/assets/dlls for a unit in
    // production, in dlls for a unit in the test environment. Fails with SatLibraryError "O
    // arquivo <path> não foi encontrado" when the model name is not acceptable or the file
    // cannot be loaded.
    static SatLibrary open(const QString &workingDirectory, bool production,
                           const std::optional<QString> &model, SatCallingConvention convention);

    // The path rule alone.
    static QString path(const QString &workingDirectory, bool production, const QString &model,
                        const SatLibraryFileConvention &convention);
    // A model name becomes part of a file path, so only 1 to 64 ASCII letters, digits, '_' and
    // '-' are taken.
    static bool isAcceptableModel(const std::optional<QString> &model);

    // The path as built, in the platform's separators.
    QString fileName() const { return m_path; }

    // Unloads every SAT library this program loaded, so that each runs its own ending (a
    // maker's library may close its device or write its log there) before the program ends
    // without its libraries' process detach (platform::endWithoutLibraryTeardown). Only for the
    // end of the program, once no SAT operation runs; other platforms end as usual and this
    // does nothing there.
    static void unloadAll();

    // Each resolves its function when called: by its plain name, and in stdcall also by the
    // names a stdcall export gets from a build without a .def file. A missing export fails with
    // SatLibraryError "A biblioteca do SAT <path> não tem a função <name>.".
    QString enviarDadosVenda(std::int32_t sessionNumber, const QString &activationCode,
                             const QString &saleData);
    QString cancelarUltimaVenda(std::int32_t sessionNumber, const QString &activationCode,
                                const QString &key, const QString &cancellationData);

private:
    SatLibrary(std::unique_ptr<QLibrary> library, QString path, SatCallingConvention convention);

    template <class CdeclFunction> QFunctionPointer resolve(const char *name);

    std::unique_ptr<QLibrary> m_library;
    QString m_path;
    SatCallingConvention m_convention;
};

} // namespace pdv
