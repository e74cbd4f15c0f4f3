#pragma once

#include <QLibrary>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

// The SAT makers' 32-bit Windows libraries do not agree on a calling convention: most export
// cdecl functions, some stdcall ones, and a call through the wrong one corrupts the stack. Build
// with PDV_SAT_STDCALL defined for the latter. Other platforms have only one convention.
#if defined(_WIN32) && !defined(_WIN64)
#if defined(PDV_SAT_STDCALL)
#define PDV_SAT_CALL __stdcall
#else
#define PDV_SAT_CALL __cdecl
#endif
#else
#define PDV_SAT_CALL
#endif

extern "C" {
// The two functions of the São Paulo SAT standard: zero-terminated UTF-8 arguments, and a
// zero-terminated UTF-8 answer that the library owns.
using EnviarDadosVendaFunction = const char *(PDV_SAT_CALL *)(std::int32_t numeroSessao,
                                                              const char *codigoDeAtivacao,
                                                              const char *dadosVenda);
using CancelarUltimaVendaFunction = const char *(PDV_SAT_CALL *)(std::int32_t numeroSessao,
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

// The SAT device maker's library for one SAT model, loaded by path. The calls are synchronous:
// the device answers before they return.
class SatLibrary
{
public:
    // The library of the model under the working directory: in data/assets/dlls for a unit in
    // production, in dlls for a unit in the test environment. Fails with SatLibraryError "O
    // arquivo <path> não foi encontrado" when the model name is not acceptable or the file
    // cannot be loaded.
    static SatLibrary open(const QString &workingDirectory, bool production,
                           const std::optional<QString> &model);

    // The path rule alone.
    static QString path(const QString &workingDirectory, bool production, const QString &model,
                        const SatLibraryFileConvention &convention);
    // A model name becomes part of a file path, so only 1 to 64 ASCII letters, digits, '_' and
    // '-' are taken.
    static bool isAcceptableModel(const std::optional<QString> &model);

    // The path as built, in the platform's separators.
    QString fileName() const { return m_path; }

    // Each resolves its function when called; a missing export fails with SatLibraryError "A
    // biblioteca do SAT <path> não tem a função <name>.".
    QString enviarDadosVenda(std::int32_t sessionNumber, const QString &activationCode,
                             const QString &saleData);
    QString cancelarUltimaVenda(std::int32_t sessionNumber, const QString &activationCode,
                                const QString &key, const QString &cancellationData);

private:
    SatLibrary(std::unique_ptr<QLibrary> library, QString path);

    template <class Function> Function resolve(const char *name);

    std::unique_ptr<QLibrary> m_library;
    QString m_path;
};

} // namespace pdv
