#include "sat_library.h"

#include <QByteArray>

#include <algorithm>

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
                            const std::optional<QString> &model)
{
    const QString file = path(workingDirectory, production, model.value_or(QString()),
                              SatLibraryFileConvention::native());
    const QString notFound = u"O arquivo "_s + file + u" não foi encontrado"_s;
    if (!isAcceptableModel(model))
        throw SatLibraryError(notFound);
    auto library = std::make_unique<QLibrary>(file);
    if (!library->load())
        throw SatLibraryError(notFound);
    return SatLibrary(std::move(library), file);
}

SatLibrary::SatLibrary(std::unique_ptr<QLibrary> library, QString path)
    : m_library(std::move(library))
    , m_path(std::move(path))
{}

template <class Function> Function SatLibrary::resolve(const char *name)
{
    const auto function = reinterpret_cast<Function>(m_library->resolve(name));
    if (!function) {
        throw SatLibraryError(u"A biblioteca do SAT "_s + m_path + u" não tem a função "_s +
                              QString::fromLatin1(name) + u'.');
    }
    return function;
}

QString SatLibrary::enviarDadosVenda(std::int32_t sessionNumber, const QString &activationCode,
                                     const QString &saleData)
{
    const auto function = resolve<EnviarDadosVendaFunction>("EnviarDadosVenda");
    const QByteArray code = activationCode.toUtf8();
    const QByteArray data = saleData.toUtf8();
    return answerOf(function(sessionNumber, code.constData(), data.constData()));
}

QString SatLibrary::cancelarUltimaVenda(std::int32_t sessionNumber, const QString &activationCode,
                                        const QString &key, const QString &cancellationData)
{
    const auto function = resolve<CancelarUltimaVendaFunction>("CancelarUltimaVenda");
    const QByteArray code = activationCode.toUtf8();
    const QByteArray keyText = key.toUtf8();
    const QByteArray data = cancellationData.toUtf8();
    return answerOf(
        function(sessionNumber, code.constData(), keyText.constData(), data.constData()));
}

} // namespace pdv
