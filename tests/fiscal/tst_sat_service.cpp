/*
 * Tests SatService and SatLibrary against fake SAT libraries that initTestCase places under a
 * temporary folder, which is made the current directory because the client looks for dlls below
 * it. The tests cover the library path and the model names it accepts, the texts for a missing
 * library or function, calling conventions, the environment's library, answer splitting, issuing,
 * refusals, cancellation and session numbers. init gives every test function a fresh store with a
 * fake-SAT unit in env_id 2 and resets all four devices, so callCount and received(index, name),
 * the record of each call's arguments, cover only that test.
 */
#include "fiscal_samples.h"
#include "platform/sat_library.h"
#include "services/config/settings.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/sat/sat_service.h"
#include "services/fiscal/sat/sat_session_numbers.h"
#include "services/storage/signed_in_state.h"
#include "support/fake_sat/fake_sat_device.h"
#include "support/optional_values.h"
#include "support/test_store.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <deque>
#include <memory>

using namespace pdv;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The activation code and model the fake devices take; unitOfTheFakeSat stores both on the unit,
// and model also names the cdecl library file as SAT_ plus the model.
const QString activationCode = QString::fromLatin1(fakesat::activationCode);
const QString model = QString::fromLatin1(fakesat::model);
// The fake SAT as a maker's library of stdcall functions, from mingw and from a toolchain that
// keeps the leading '_' of their names; and a library without SAT functions.
const QString stdcallModel = u"FAKESTDCALL"_s;
const QString underscoredModel = u"FAKEUNDERSCORED"_s;
// Placed in initTestCase as a library that loads but lacks the SAT functions.
const QString notASatModel = u"OUTRO"_s;

// A unit for envId plus the activation code and model of the fake devices; init sets it with
// env_id 2, and tests that change the environment or the stored code set their own.
Company unitOfTheFakeSat(std::optional<qint64> envId)
{
    Company unit = unitWithEnvironment(envId);
    unit.satActivationCode = activationCode;
    unit.satModel = model;
    return unit;
}

// The twelve fields in the order of the pipe-separated answer; xml, which only a cancellation
// fills, is not among them.
QList<std::optional<QString>> fieldsOf(const SatAnswer &answer)
{
    return {answer.numeroSessao,     answer.EEEEE,        answer.CCCC,
            answer.mensagem,         answer.cod,          answer.mensagemSEFAZ,
            answer.arquivoCFeBase64, answer.timeStamp,    answer.chaveConsulta,
            answer.valorTotalCFe,    answer.CPFCNPJValue, answer.assinaturaQRCODE};
}

// The twelve fields of an answer whose first ones are `values`.
QList<std::optional<QString>> firstFields(const QStringList &values)
{
    // Fields past those given stay absent, and values past the twelfth are dropped, which is how
    // the 13th-field row still matches.
    QList<std::optional<QString>> fields(12);
    for (qsizetype i = 0; i < values.size() && i < fields.size(); ++i)
        fields[i] = values[i];
    return fields;
}

// Where the client looks for the library of a model in a test unit, as the operator is shown it:
// the working folder in the platform's separators, and the model's name as it came.
QString shownLibraryPath(const QString &fileStem)
{
    // The suffix comes from the built fake library, so the expected text has the platform's own
    // file suffix.
    return QDir::toNativeSeparators(QDir::currentPath() + u"/dlls/"_s) + fileStem + u'.' +
           QFileInfo(QStringLiteral(PDV_FAKE_SAT_PATH)).suffix();
}

// 32-bit Windows has two calling conventions; the other platforms have one, for both names.
constexpr bool twoCallingConventions =
#if defined(Q_OS_WIN) && defined(Q_PROCESSOR_X86_32)
    true;
#else
    false;
#endif

// Session numbers have five digits: 10000 to 99999 inclusive.
bool inSessionRange(qint64 number)
{
    return number >= 10000 && number <= 99999;
}

// Two shampoos at 34.90 with 5.00 off, and a pomada at 12.50: 77.30.
Sale sampleSale(const std::optional<QString> &taxId = std::nullopt,
                const std::optional<QString> &customer = std::nullopt)
{
    // Payments with codes 1 and 3 come to 80.00, so a SAT declares 80.00 − 77.30 = 2.70 of change;
    // before the discount the products are 69.80 + 12.50 = 82.30.
    return sale({productLine(shampoo(), 2, 34.90, 5), productLine(pomada(), 1, 12.50)},
                {payment(u"1"_s, 50), payment(u"3"_s, 30)}, taxId, customer);
}

QDomDocument xmlOf(const QString &text)
{
    QDomDocument document;
    QString error;
    // A parse failure only warns and yields an empty document, so the following comparisons fail
    // on empty text instead of stopping the test here.
    if (!document.setContent(text, &error))
        qWarning("Not XML: %s", qPrintable(error));
    return document;
}

// Follows the first child of each name from the root; a missing step yields a null element whose
// text is empty.
QString textAt(const QDomDocument &document, const QStringList &path)
{
    QDomElement element = document.documentElement();
    for (const QString &name : path)
        element = element.firstChildElement(name);
    return element.text();
}

} // namespace

// Holds the temporary folder, the four fake devices and the store; the devices live for the whole
// case and are reset before each test.
class SatServiceTest : public QObject
{
    Q_OBJECT

private:
    // The working directory from before initTestCase changed it; cleanupTestCase restores it.
    QString m_previousDirectory;
    // Every library is placed under it; QTemporaryDir removes the folder when it is destroyed with
    // the test object.
    std::unique_ptr<QTemporaryDir> m_workingDirectory;
    std::unique_ptr<FakeSatDevice> m_testDevice;
    std::unique_ptr<FakeSatDevice> m_productionDevice;
    std::unique_ptr<FakeSatDevice> m_stdcallDevice;
    std::unique_ptr<FakeSatDevice> m_underscoredDevice;
    std::unique_ptr<testing::TestStore> m_store;

    // The test-environment cdecl device, the one that model loads for init's env_id 2 unit.
    FakeSatDevice &device() { return *m_testDevice; }

    // Maps a model name to the device whose library it loads; names other than the two stdcall
    // models fall to the test device.
    FakeSatDevice &deviceOf(const QString &library)
    {
        if (library == stdcallModel)
            return *m_stdcallDevice;
        if (library == underscoredModel)
            return *m_underscoredDevice;
        return *m_testDevice;
    }

private slots:
    void initTestCase()
    {
        m_workingDirectory = std::make_unique<QTemporaryDir>();
        // Every file below is placed in this folder, so an invalid folder fails the whole case.
        QVERIFY(m_workingDirectory->isValid());
        // The same cdecl library placed twice, false for the test environment and true for
        // production, which loadsTheLibraryOfTheUnitsEnvironment tells apart.
        m_testDevice = std::make_unique<FakeSatDevice>(m_workingDirectory->path(), false);
        m_productionDevice = std::make_unique<FakeSatDevice>(m_workingDirectory->path(), true);
        // The two stdcall builds are placed under their own model names, both for the test
        // environment.
        m_stdcallDevice = std::make_unique<FakeSatDevice>(
            m_workingDirectory->path(), false, stdcallModel,
            FakeSatBuild{QStringLiteral(PDV_FAKE_SAT_STDCALL_PATH), SatCallingConvention::Stdcall});
        m_underscoredDevice = std::make_unique<FakeSatDevice>(
            m_workingDirectory->path(), false, underscoredModel,
            FakeSatBuild{QStringLiteral(PDV_FAKE_SAT_UNDERSCORED_PATH),
                         SatCallingConvention::Stdcall});
        placeSatLibrary(QStringLiteral(PDV_NOT_A_SAT_PATH), m_workingDirectory->path(), false,
                        notASatModel);
        // A folder a crafted model name could climb out of.
        QVERIFY(QDir(m_workingDirectory->path()).mkpath(u"dlls/SAT_x"_s));
        m_previousDirectory = QDir::currentPath();
        // Switched only after all files are placed; SatService resolves dlls under the current
        // directory, which shownLibraryPath also assumes.
        QVERIFY(QDir::setCurrent(m_workingDirectory->path()));
    }

    void cleanupTestCase() { QDir::setCurrent(m_previousDirectory); }

    void init()
    {
        m_store = std::make_unique<testing::TestStore>();
        // env_id 2, a test unit, with the fake's code and model.
        SignedInState::setCompany(unitOfTheFakeSat(2));
        SignedInState::setProducts({shampoo(), pomada()});
        // Clears what the previous test recorded, since the devices outlive each test.
        m_testDevice->reset();
        m_productionDevice->reset();
        m_stdcallDevice->reset();
        m_underscoredDevice->reset();
    }

    void cleanup()
    {
        // The calling-convention variable is set per row in one test; removing it here keeps it
        // from reaching the tests that follow.
        qunsetenv("PDV_SAT_CALLING_CONVENTION");
        m_store.reset();
    }

    // Each row gives the working directory, the environment and the platform convention;
    // production adds data/assets before dlls, and the file is SAT_ plus the model plus the
    // convention's suffix.
    void buildsTheLibraryPath_data()
    {
        QTest::addColumn<QString>("workingDirectory");
        QTest::addColumn<bool>("production");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("path");

        QTest::newRow("Windows, test environment")
            << u"C:/Program Files/Tarvik PDV"_s << false << true
            << u"C:\\Program Files\\Tarvik PDV\\dlls\\SAT_X.dll"_s;
        QTest::newRow("Windows, production")
            << u"C:/Program Files/Tarvik PDV"_s << true << true
            << u"C:\\Program Files\\Tarvik PDV\\data\\assets\\dlls\\SAT_X.dll"_s;
        // A trailing separator in the working directory is not doubled, as the drive-root and
        // Linux-root rows also expect.
        QTest::newRow("Windows, native separators")
            << u"D:\\pdv\\"_s << false << true << u"D:\\pdv\\dlls\\SAT_X.dll"_s;
        QTest::newRow("Windows, drive root")
            << u"C:/"_s << true << true << u"C:\\data\\assets\\dlls\\SAT_X.dll"_s;
        QTest::newRow("Linux, test environment")
            << u"/opt/tarvik-pdv"_s << false << false << u"/opt/tarvik-pdv/dlls/SAT_X.so"_s;
        QTest::newRow("Linux, production") << u"/opt/tarvik-pdv"_s << true << false
                                           << u"/opt/tarvik-pdv/data/assets/dlls/SAT_X.so"_s;
        QTest::newRow("Linux, root") << u"/"_s << false << false << u"/dlls/SAT_X.so"_s;
    }

    void buildsTheLibraryPath()
    {
        QFETCH(QString, workingDirectory);
        QFETCH(bool, production);
        QFETCH(bool, windows);
        QFETCH(QString, path);
        // Both conventions are tested on any host: windows() against a '/' and .so convention
        // built here.
        const SatLibraryFileConvention convention = windows
                                                        ? SatLibraryFileConvention::windows()
                                                        : SatLibraryFileConvention{u'/', u".so"_s};
        QCOMPARE(SatLibrary::path(workingDirectory, production, u"X"_s, convention), path);
    }

    // These rows accept ASCII letters, digits, '_' and '-' up to 64 characters. They reject
    // longer, empty or absent names and any separator, drive colon, dot, blank, accented letter or
    // zero character.
    void acceptsOnlyPlainModelNames_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("maker name") << std::optional<QString>(u"DIMEP"_s) << true;
        QTest::newRow("digits, '_' and '-'") << std::optional<QString>(u"SAT-2_0a"_s) << true;
        QTest::newRow("64 characters") << std::optional<QString>(QString(64, u'A')) << true;
        QTest::newRow("65 characters") << std::optional<QString>(QString(65, u'A')) << false;
        QTest::newRow("empty") << std::optional<QString>(QString()) << false;
        QTest::newRow("absent") << std::optional<QString>() << false;
        QTest::newRow("parent folder") << std::optional<QString>(u"../X"_s) << false;
        QTest::newRow("slash") << std::optional<QString>(u"a/b"_s) << false;
        QTest::newRow("backslash") << std::optional<QString>(u"a\\b"_s) << false;
        QTest::newRow("drive") << std::optional<QString>(u"C:X"_s) << false;
        QTest::newRow("dot") << std::optional<QString>(u"X.dll"_s) << false;
        QTest::newRow("blank") << std::optional<QString>(u"SAT X"_s) << false;
        QTest::newRow("accented letter") << std::optional<QString>(u"ÇAT"_s) << false;
        QTest::newRow("zero character")
            << std::optional<QString>(QString(u"X"_s + QChar(0) + u"Y"_s)) << false;
    }

    void acceptsOnlyPlainModelNames()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(bool, accepted);
        QCOMPARE(SatLibrary::isAcceptableModel(name), accepted);
    }

    // file is the name the message shows: SAT_ followed by the model as given, even when the name
    // is refused, so a refused name reads as a missing file.
    void failsWithTheFileNotFoundText_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("file");

        QTest::newRow("absent model") << std::optional<QString>() << u"SAT_"_s;
        QTest::newRow("empty model") << std::optional<QString>(QString()) << u"SAT_"_s;
        QTest::newRow("no such library") << std::optional<QString>(u"NOPE"_s) << u"SAT_NOPE"_s;
        // Without the name check this path would reach the fake library.
        QTest::newRow("name climbing to another file")
            << std::optional<QString>(u"x/../../dlls/SAT_FAKE"_s) << u"SAT_x/../../dlls/SAT_FAKE"_s;
        // One past the accepted 64 characters.
        QTest::newRow("too long") << std::optional<QString>(QString(65, u'A'))
                                  << QString(u"SAT_"_s + QString(65, u'A'));
    }

    void failsWithTheFileNotFoundText()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, file);
        QString message;
        // The constructor is expected to throw; if it does not, message stays empty and the
        // comparison fails.
        try {
            SatService sat(name);
        } catch (const SatLibraryError &error) {
            message = QString::fromUtf8(error.what());
        }
        QCOMPARE(message, u"O arquivo "_s + shownLibraryPath(file) + u" não foi encontrado"_s);
    }

    void namesTheLibraryThatLacksAFunction_data()
    {
        QTest::addColumn<bool>("cancelling");
        QTest::addColumn<QString>("function");
        QTest::newRow("sale") << false << u"EnviarDadosVenda"_s;
        QTest::newRow("cancellation") << true << u"CancelarUltimaVenda"_s;
    }

    // The library itself loads; the missing function is named only at the call, which is why each
    // row's message names a different one.
    void namesTheLibraryThatLacksAFunction()
    {
        QFETCH(bool, cancelling);
        QFETCH(QString, function);
        QString message;
        try {
            // Constructed inside the try, so a failure to load would also be caught and would then
            // fail the comparison by its text.
            SatService sat(notASatModel);
            if (cancelling)
                sat.CancelarUltimaVenda(sampleSale());
            else
                sat.enviarDados(activationCode, NfcService::saleXml(sampleSale()));
        } catch (const SatLibraryError &error) {
            message = QString::fromUtf8(error.what());
        }
        QCOMPARE(message, u"A biblioteca do SAT "_s + shownLibraryPath(u"SAT_"_s + notASatModel) +
                              u" não tem a função "_s + function + u'.');
    }

    // The setting names the convention of the unit's library. Where there are two, a sale and a
    // cancellation go through a few hundred times in the matching one, so that a stack left
    // unbalanced by every call would show. Under the cdecl setting a stdcall library is refused,
    // since its exports carry the stdcall decoration. Under the stdcall setting a cdecl library's
    // plain names cannot be told from a stdcall one's and its first call corrupts the stack: that
    // case is not run.
    void callsTheLibraryInTheConventionOfTheSetting_data()
    {
        // setting is put in PDV_SAT_CALLING_CONVENTION; callable says whether a call may reach the
        // device at all.
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("callable");

        QTest::newRow("cdecl library, cdecl") << QByteArray("cdecl") << model << true;
        QTest::newRow("stdcall library, stdcall") << QByteArray("stdcall") << stdcallModel << true;
        QTest::newRow("stdcall library with '_', stdcall")
            << QByteArray("stdcall") << underscoredModel << true;
        // Refused only where two conventions exist; on other platforms both stdcall builds are
        // callable under cdecl.
        QTest::newRow("stdcall library, cdecl")
            << QByteArray("cdecl") << stdcallModel << !twoCallingConventions;
        QTest::newRow("stdcall library with '_', cdecl")
            << QByteArray("cdecl") << underscoredModel << !twoCallingConventions;
        if (!twoCallingConventions)
            QTest::newRow("cdecl library, stdcall") << QByteArray("stdcall") << model << true;
    }

    void callsTheLibraryInTheConventionOfTheSetting()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QString, library);
        QFETCH(bool, callable);
        FakeSatDevice &called = deviceOf(library);
        qputenv("PDV_SAT_CALLING_CONVENTION", setting);
        // Runs after the variable is set and before SatService is built, so the service is made
        // under this row's setting.
        Settings::validate();
        SatService sat(library);
        if (!callable) {
            // A refused library must fail before the device records anything; an empty document is
            // enough, since nothing is sent.
            QVERIFY_THROWS_EXCEPTION(SatLibraryError, sat.enviarDados(activationCode, QString()));
            QCOMPARE(called.callCount(), 0);
            return;
        }
        const QString document = NfcService::saleXml(sampleSale());
        // 200 sales and 200 cancellations make 400 calls.
        constexpr int sales = 200;
        for (int sold = 0; sold < sales; ++sold) {
            const SatAnswer issued = sat.enviarDados(activationCode, document);
            QCOMPARE(issued.EEEEE, u"06000"_s);
            QCOMPARE(issued.numeroSessao, QString::number(sat.sessionNumber()));
            QVERIFY(issued.chaveConsulta);
            Sale sale = sampleSale();
            // chaveConsulta is CFe plus 44 digits; mid(3) keeps the digits, and the cancellation
            // sends them back behind the prefix.
            sale.accessKey = issued.chaveConsulta->mid(3);
            const SatAnswer cancelled = sat.CancelarUltimaVenda(sale);
            QCOMPARE(cancelled.EEEEE, u"07000"_s);
            QVERIFY(cancelled.xml && !cancelled.xml->isEmpty());
        }
        QCOMPARE(called.callCount(), 2 * sales);
        // Index 399 is the last cancellation and 398 the sale before it.
        const int last = 2 * sales - 1;
        QCOMPARE(called.received(last, "function"), "CancelarUltimaVenda");
        QCOMPARE(called.received(last, "codigoDeAtivacao"), activationCode.toUtf8());
        QCOMPARE(called.received(last - 1, "dados"), document.toUtf8());
    }

    // The stdcall builds stand for makers' libraries built without a .def file only if they have
    // their decorated names alone.
    void theStdcallFakesExportDecoratedNamesAlone_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("mingw") << stdcallModel << QByteArray();
        QTest::newRow("with '_'") << underscoredModel << QByteArray("_");
    }

    void theStdcallFakesExportDecoratedNamesAlone()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, prefix);
        // Elsewhere stdcall names carry no decoration, so there is nothing to check.
        if (!twoCallingConventions)
            QSKIP("Only 32-bit Windows decorates the names of stdcall functions");
        QLibrary built(deviceOf(library).path());
        // The plain names must not resolve, or the build would not stand for a library with
        // decorated names only.
        const QByteArrayList names{"EnviarDadosVenda", "CancelarUltimaVenda"};
        for (const QByteArray &name : names)
            QVERIFY2(!built.resolve(name.constData()), name.constData());
        // The suffix is the argument byte count that stdcall decoration appends; the second row
        // expects a leading '_' in front of it as well.
        QVERIFY(built.resolve(prefix + "EnviarDadosVenda@12"));
        QVERIFY(built.resolve(prefix + "CancelarUltimaVenda@16"));
    }

    void loadsTheLibraryOfTheUnitsEnvironment_data()
    {
        QTest::addColumn<std::optional<qint64>>("envId");
        QTest::addColumn<bool>("production");
        // env_id 1 loads the production library; env_id 0 or none loads the test one.
        QTest::newRow("env_id 1") << std::optional<qint64>(1) << true;
        QTest::newRow("env_id 0") << std::optional<qint64>(0) << false;
        QTest::newRow("no env_id") << std::optional<qint64>() << false;
    }

    void loadsTheLibraryOfTheUnitsEnvironment()
    {
        QFETCH(std::optional<qint64>, envId);
        QFETCH(bool, production);
        // Replaces init's env_id 2 unit; the model name is the same in every row.
        SignedInState::setCompany(unitOfTheFakeSat(envId));
        SatService sat(model);
        sat.enviarDados(activationCode, NfcService::saleXml(sampleSale()));
        // A single sale must reach exactly one of the two same-named libraries.
        QCOMPARE(m_productionDevice->callCount(), production ? 1 : 0);
        QCOMPARE(m_testDevice->callCount(), production ? 0 : 1);
    }

    // An answer splits on '|' into at most twelve fields. Empty text gives one empty field, text
    // without '|' gives itself, an empty stretch between or after separators gives a present but
    // empty field, and fields beyond those given stay absent.
    void splitsTheAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("fields");

        QTest::newRow("empty") << QString() << QStringList{QString()};
        QTest::newRow("no '|'") << u"Erro"_s << QStringList{u"Erro"_s};
        QTest::newRow("6 fields") << u"12345|06010|1004|Rejeição: CF-e sem itens.||"_s
                                  << QStringList{u"12345"_s, u"06010"_s,
                                                 u"1004"_s,  u"Rejeição: CF-e sem itens."_s,
                                                 QString(),  QString()};
        const QStringList twelve{
            u"12345"_s,   u"06000"_s, u"0000"_s,        u"Emitido com sucesso"_s,
            QString(),    QString(),  u"PENGZT4="_s,    u"20261201120000"_s,
            u"CFe3526"_s, u"77.30"_s, u"12345678909"_s, u"QR"_s};
        QTest::newRow("12 fields") << twelve.join(u'|') << twelve;
        // A thirteenth field is dropped, not joined to the twelfth.
        QTest::newRow("13th field ignored") << twelve.join(u'|') + u"|extra"_s << twelve;
        QTest::newRow("trailing '|'")
            << u"12345|06098|"_s << QStringList{u"12345"_s, u"06098"_s, QString()};
        QTest::newRow("accented message")
            << u"1|07001|0000|Código de ativação inválido."_s
            << QStringList{u"1"_s, u"07001"_s, u"0000"_s, u"Código de ativação inválido."_s};
    }

    void splitsTheAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, fields);
        const SatAnswer split = SatAnswer::fromText(answer);
        QCOMPARE(fieldsOf(split), firstFields(fields));
        // Splitting leaves xml unset in every row.
        QCOMPARE(split.xml, std::optional<QString>());
    }

    void sendsTheSaleAndReadsTheAnswer()
    {
        const QString document =
            NfcService::saleXml(sampleSale(u"123.456.789-09"_s, u"Mariana Azevedo"_s));
        SatService sat(model);
        const SatAnswer answer = sat.enviarDados(activationCode, document);

        // Exactly one call, carrying the document and the code as UTF-8 and the session number the
        // object reports after the call.
        QCOMPARE(device().callCount(), 1);
        QCOMPARE(device().received(0, "function"), "EnviarDadosVenda");
        QCOMPARE(device().received(0, "dados"), document.toUtf8());
        QCOMPARE(device().received(0, "codigoDeAtivacao"), activationCode.toUtf8());
        QCOMPARE(device().received(0, "numeroSessao"), QByteArray::number(sat.sessionNumber()));

        QCOMPARE(answer.numeroSessao, QString::number(sat.sessionNumber()));
        QCOMPARE(answer.EEEEE, u"06000"_s);
        QCOMPARE(answer.valorTotalCFe, u"77.30"_s);
        QCOMPARE(answer.CPFCNPJValue, u"12345678909"_s);
        QVERIFY(answer.chaveConsulta);
        // The key is CFe followed by 44 digits.
        QVERIFY(QRegularExpression(u"^CFe[0-9]{44}$"_s).match(*answer.chaveConsulta).hasMatch());
        QVERIFY(answer.assinaturaQRCODE && answer.assinaturaQRCODE->size() > 50);
        QVERIFY(answer.arquivoCFeBase64 && answer.arquivoCFeBase64->size() > 100);

        // The returned CF-e must read as number 000001, serie 001.
        const CfeInfo info = NfcService::getInfo(NfcService::decodeCfe(*answer.arquivoCFeBase64));
        QCOMPARE(info.invoiceNumber, u"000001"_s);
        QCOMPARE(info.invoiceSerie, u"001"_s);
        const QDomDocument cfe = xmlOf(info.xml);
        const QDomElement infCFe = cfe.documentElement().firstChildElement(u"infCFe"_s);
        QCOMPARE(infCFe.attribute(u"Id"_s), *answer.chaveConsulta);
        // The emitter's name and street are filled by the device; the emit that was sent carries
        // neither.
        QCOMPARE(textAt(cfe, {u"infCFe"_s, u"emit"_s, u"xNome"_s}), u"Studio Ipê Beleza Ltda"_s);
        QCOMPARE(textAt(cfe, {u"infCFe"_s, u"emit"_s, u"enderEmit"_s, u"xLgr"_s}),
                 u"Rua São Bento"_s);
        QCOMPARE(textAt(cfe, {u"infCFe"_s, u"dest"_s, u"CPF"_s}), u"12345678909"_s);
        // vItem 64.80 is 2 × 34.90 − 5.00; vProd 82.30 is the amount before discounts and vCFe
        // 77.30 the amount after, and vTroco 2.70 is 80.00 − 77.30.
        QCOMPARE(textAt(cfe, {u"infCFe"_s, u"det"_s, u"prod"_s, u"vItem"_s}), u"64.80"_s);
        QCOMPARE(textAt(cfe, {u"infCFe"_s, u"total"_s, u"ICMSTot"_s, u"vProd"_s}), u"82.30"_s);
        QCOMPARE(textAt(cfe, {u"infCFe"_s, u"total"_s, u"vCFe"_s}), u"77.30"_s);
        QCOMPARE(textAt(cfe, {u"infCFe"_s, u"pgto"_s, u"vTroco"_s}), u"2.70"_s);
        QVERIFY(textAt(cfe, {u"infCFe"_s, u"ide"_s, u"assinaturaQRCODE"_s}).size() > 50);
    }

    // The device computes the values itself from the quantities, prices and discounts sent.
    void acceptsEveryDocumentBuiltForASale_data()
    {
        // Each row gives the unit's environment, the sale, the total the device reports, and the
        // buyer document it echoes, which is empty for a counter sale.
        QTest::addColumn<std::optional<qint64>>("envId");
        QTest::addColumn<Sale>("sale");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("buyer");

        QTest::newRow("counter sale")
            << std::optional<qint64>(2) << sampleSale() << u"77.30"_s << QString();
        QTest::newRow("CPF") << std::optional<qint64>(2) << sampleSale(u"12345678909"_s, u"Ana"_s)
                             << u"77.30"_s << u"12345678909"_s;
        QTest::newRow("CNPJ") << std::optional<qint64>(2)
                              << sampleSale(u"11.222.333/0001-81"_s, u"Salão Ltda"_s) << u"77.30"_s
                              << u"11222333000181"_s;
        QTest::newRow("name holding & and <")
            << std::optional<qint64>(2) << sampleSale(u"12345678909"_s, u"Silva & Filhos <ME>"_s)
            << u"77.30"_s << u"12345678909"_s;
        QTest::newRow("production unit")
            << std::optional<qint64>(1) << sampleSale() << u"77.30"_s << QString();
        // 0.255 × 59.90 = 15.2745, which the device rounds to 15.27.
        QTest::newRow("weighed quantity rounded by the device")
            << std::optional<qint64>(2)
            << sale({productLine(shampoo(), 0.255, 59.90)}, {payment(u"01"_s, 15.27)}) << u"15.27"_s
            << QString();
        // Only the 12.50 pomada counts; the 80 haircut is not in the document.
        QTest::newRow("services left out")
            << std::optional<qint64>(2)
            << sale({serviceLine(7, u"Corte"_s, 80), productLine(pomada(), 1, 12.50)},
                    {payment(u"01"_s, 12.50)})
            << u"12.50"_s << QString();
    }

    void acceptsEveryDocumentBuiltForASale()
    {
        QFETCH(std::optional<qint64>, envId);
        QFETCH(Sale, sale);
        QFETCH(QString, total);
        QFETCH(QString, buyer);
        SignedInState::setCompany(unitOfTheFakeSat(envId));
        SatService sat(model);
        const SatAnswer answer = sat.enviarDados(activationCode, NfcService::saleXml(sale));
        QCOMPARE(answer.EEEEE, u"06000"_s);
        QCOMPARE(answer.valorTotalCFe, total);
        QCOMPARE(answer.CPFCNPJValue, buyer);
    }

    // The CF-e carries the products alone, and the SAT takes them for the whole sale. A SAT
    // rounds each line by ABNT NBR 5891 as indRegra "A" asks, and the client's totals must agree
    // with it; a SAT that cuts its lines instead must still find the sale paid, at the price of
    // a centavo of change.
    void declaresTheChangeTheCustomerGot_data()
    {
        // truncating switches the device to cutting its lines; vCFe and vTroco are read from the
        // CF-e it returns.
        QTest::addColumn<Sale>("sale");
        QTest::addColumn<bool>("truncating");
        QTest::addColumn<QString>("vCFe");
        QTest::addColumn<QString>("vTroco");

        // vCFe holds only the 34.90 of products; 125.86 − 114.90 leaves 10.96.
        QTest::newRow("products and a service, cash with change")
            << totalled(sale(shampooAndHaircut(), {cash(125.86)}), 114.90) << false << u"34.90"_s
            << u"10.96"_s;
        // 150 paid against 114.90 leaves 35.10.
        QTest::newRow("products and a service, card and cash with change")
            << totalled(sale(shampooAndHaircut(), {credit(100), cash(50)}), 114.90) << false
            << u"34.90"_s << u"35.10"_s;
        // The weighed products come to 14.01 and the manicure to 35, so 49.01 pays exactly.
        QTest::newRow("weighed products and a service, paid exactly")
            << totalled(sale(weighedProductsAndManicure(), {credit(49.01)}), 49.01) << false
            << u"14.01"_s << u"0.00"_s;
        // Cut lines give 14.00, a centavo under the client's 14.01, so the same payment shows 0.01
        // of change.
        QTest::newRow("weighed products and a service, paid exactly, a cutting SAT")
            << totalled(sale(weighedProductsAndManicure(), {credit(49.01)}), 49.01) << true
            << u"14.00"_s << u"0.01"_s;
        const Sale weighedHalf =
            totalled(sale({productLine(shampoo(), 0.345, 13)}, {credit(4.48)}), 4.48);
        QTest::newRow("a weighed half by card, paid exactly")
            << weighedHalf << false << u"4.48"_s << u"0.00"_s;
        QTest::newRow("a weighed half by card, paid exactly, a cutting SAT")
            << weighedHalf << true << u"4.48"_s << u"0.00"_s;
        // 2.5 × 1249.97 = 3124.925; the 5 after an even 2 is dropped, so 3124.92 is paid exactly.
        QTest::newRow("a weighed half in the thousands, in cash")
            << totalled(sale({productLine(pomada(), 2.5, 1249.97)}, {cash(3124.92)}), 3124.92)
            << false << u"3124.92"_s << u"0.00"_s;
    }

    void declaresTheChangeTheCustomerGot()
    {
        QFETCH(Sale, sale);
        QFETCH(bool, truncating);
        QFETCH(QString, vCFe);
        QFETCH(QString, vTroco);
        // Set before the service is built and the sale is sent; init's reset runs before each
        // test.
        device().truncateLines(truncating);
        SatService sat(model);
        const SatAnswer answer = sat.enviarDados(activationCode, NfcService::saleXml(sale));
        QCOMPARE(answer.EEEEE, u"06000"_s);
        QVERIFY(answer.arquivoCFeBase64);
        const QDomDocument cfe = xmlOf(NfcService::decodeCfe(*answer.arquivoCFeBase64));
        QCOMPARE(textAt(cfe, {u"infCFe"_s, u"total"_s, u"vCFe"_s}), vCFe);
        QCOMPARE(textAt(cfe, {u"infCFe"_s, u"pgto"_s, u"vTroco"_s}), vTroco);
    }

    void rejectsWhatASatRejects_data()
    {
        // Each row gives the sale, the activation code sent, a text replaced in the built document
        // and its replacement, and the EEEEE and CCCC expected.
        QTest::addColumn<Sale>("sale");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("replaced");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("EEEEE");
        QTest::addColumn<QString>("CCCC");

        // Only the activation code differs from a good call; CCCC stays 0000.
        QTest::newRow("wrong activation code")
            << sampleSale() << u"87654321"_s << QString() << QString() << u"06001"_s << u"0000"_s;
        // Replacing the closing </CFe> with nothing leaves the root unclosed.
        QTest::newRow("malformed XML") << sampleSale() << activationCode << u"</CFe>"_s << QString()
                                       << u"06010"_s << u"1001"_s;
        QTest::newRow("unknown layout version")
            << sampleSale() << activationCode << u"versaoDadosEnt=\"0.07\""_s
            << u"versaoDadosEnt=\"0.08\""_s << u"06010"_s << u"1002"_s;
        // Services alone produce a document without any det, which is refused.
        QTest::newRow("no det") << sale({serviceLine(7, u"Corte"_s, 80)}, {payment(u"01"_s, 80)})
                                << activationCode << QString() << QString() << u"06010"_s
                                << u"1004"_s;
        // One centavo short of the 69.80 of products.
        QTest::newRow("payments below the total")
            << sale({productLine(shampoo(), 2, 34.90)}, {payment(u"01"_s, 69.79)}) << activationCode
            << QString() << QString() << u"06010"_s << u"1005"_s;
    }

    void rejectsWhatASatRejects()
    {
        QFETCH(Sale, sale);
        QFETCH(QString, code);
        QFETCH(QString, replaced);
        QFETCH(QString, replacement);
        QFETCH(QString, EEEEE);
        QFETCH(QString, CCCC);
        QString document = NfcService::saleXml(sale);
        // replace() acts on every occurrence; rows with nothing to replace send the document as
        // built.
        if (!replaced.isEmpty())
            document.replace(replaced, replacement);
        SatService sat(model);
        const SatAnswer answer = sat.enviarDados(code, document);
        // A refused sale still echoes the session number it was sent with and carries
        // mensagemSEFAZ, but has no CF-e.
        QCOMPARE(answer.numeroSessao, QString::number(sat.sessionNumber()));
        QCOMPARE(answer.EEEEE, EEEEE);
        QCOMPARE(answer.CCCC, CCCC);
        QVERIFY(answer.mensagemSEFAZ);
        QVERIFY(!answer.arquivoCFeBase64);
    }

    void reportsADisconnectedSat()
    {
        // A disconnected device answers with a text in CCCC and no CF-e.
        device().setDisconnected(true);
        SatService sat(model);
        const SatAnswer answer = sat.enviarDados(activationCode, NfcService::saleXml(sampleSale()));
        QCOMPARE(answer.CCCC, u"SAT Desconectado"_s);
        QVERIFY(!answer.arquivoCFeBase64);
    }

    void drawsANewSessionNumberForEachSale()
    {
        SatService sat(model);
        // The constructor draws one number and each sale draws another before it is sent, so
        // neither sale reuses the one drawn at construction.
        const std::int32_t drawnAtConstruction = sat.sessionNumber();
        const QString document = NfcService::saleXml(sampleSale());
        sat.enviarDados(activationCode, document);
        const std::int32_t first = sat.sessionNumber();
        sat.enviarDados(activationCode, document);
        const std::int32_t second = sat.sessionNumber();

        QVERIFY(first != drawnAtConstruction);
        QVERIFY(second != first);
        QVERIFY(inSessionRange(first) && inSessionRange(second));
        // The device received exactly the numbers that the object reports after each call.
        QCOMPARE(device().received(0, "numeroSessao"), QByteArray::number(first));
        QCOMPARE(device().received(1, "numeroSessao"), QByteArray::number(second));
    }

    void cancelsTheLastSale_data()
    {
        // Each row gives the activation code stored on the unit, the encoding the device writes
        // its cancellation CF-e in and the one it declares, the EEEEE expected, and the city read
        // back from emit, which is absent when no cancellation XML is expected.
        QTest::addColumn<QString>("storedCode");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("declared");
        QTest::addColumn<QString>("EEEEE");
        QTest::addColumn<std::optional<QString>>("city");
        QTest::newRow("stored activation code")
            << activationCode << QByteArray("UTF-8") << QByteArray("UTF-8") << u"07000"_s
            << std::optional<QString>(u"São Paulo"_s);
        QTest::newRow("CF-e in Latin-1 without declaration")
            << activationCode << QByteArray("ISO-8859-1") << QByteArray() << u"07000"_s
            << std::optional<QString>(u"São Paulo"_s);
        QTest::newRow("CF-e not in the encoding it declares, read byte for byte")
            << activationCode << QByteArray("ISO-8859-1") << QByteArray("UTF-8") << u"07000"_s
            << std::optional<QString>(u"São Paulo"_s);
        QTest::newRow("wrong stored activation code")
            << u"00000000"_s << QByteArray("UTF-8") << QByteArray("UTF-8") << u"07001"_s
            << std::optional<QString>();
    }

    void cancelsTheLastSale()
    {
        QFETCH(QString, storedCode);
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, declared);
        QFETCH(QString, EEEEE);
        QFETCH(std::optional<QString>, city);
        Sale sold = sampleSale(u"12345678909"_s, u"Ana"_s);
        // A separate service issues the sale with the right code as call 0, before the unit's
        // stored code is changed.
        const SatAnswer issued =
            SatService(model).enviarDados(activationCode, NfcService::saleXml(sold));
        QVERIFY(issued.chaveConsulta);
        const QString key = issued.chaveConsulta->mid(3);
        sold.accessKey = key;

        Company unit = unitOfTheFakeSat(2);
        unit.satActivationCode = storedCode;
        // The cancellation takes no code argument, yet the stored code must reach the device, so
        // it is read from the signed-in unit set here.
        SignedInState::setCompany(unit);
        device().writeCfeIn(encoding, declared);
        SatService sat(model);
        const std::int32_t stored = sat.sessionNumber();
        const SatAnswer answer = sat.CancelarUltimaVenda(sold);

        // Cancelling sends a freshly drawn number but leaves sessionNumber() at the one drawn at
        // construction.
        QCOMPARE(sat.sessionNumber(), stored);
        QCOMPARE(device().callCount(), 2);
        QCOMPARE(device().received(1, "function"), "CancelarUltimaVenda");
        const qint64 sent = device().received(1, "numeroSessao").toLongLong();
        QVERIFY(inSessionRange(sent));
        QVERIFY(sent != stored);
        QCOMPARE(answer.numeroSessao, QString::number(sent));
        QCOMPARE(device().received(1, "codigoDeAtivacao"), storedCode.toUtf8());
        // The key goes back behind the CFe prefix, and dados is exactly cancelXml(key).
        QCOMPARE(device().received(1, "chave"), QString(u"CFe"_s + key).toUtf8());
        QCOMPARE(device().received(1, "dados"), NfcService::cancelXml(key).toUtf8());

        QCOMPARE(answer.EEEEE, EEEEE);
        // xml is present exactly when the row expects a city, so a refused cancellation carries
        // none.
        QCOMPARE(answer.xml.has_value(), city.has_value());
        if (city && !city->isEmpty()) {
            const QDomDocument cancellation = xmlOf(*answer.xml);
            QCOMPARE(cancellation.documentElement().tagName(), u"CFeCanc"_s);
            QCOMPARE(cancellation.documentElement()
                         .firstChildElement(u"infCFe"_s)
                         .attribute(u"chCanc"_s),
                     u"CFe"_s + key);
            QCOMPARE(textAt(cancellation, {u"infCFe"_s, u"emit"_s, u"enderEmit"_s, u"xMun"_s}),
                     *city);
        } else if (city) {
            QCOMPARE(*answer.xml, QString());
        }
    }

    void sessionNumbersAreNotAmongTheLastHundredDrawn()
    {
        std::deque<std::int32_t> recent;
        // 20000 draws, each checked against a window of the 100 draws before it; the window drops
        // its oldest number once it grows past 100.
        for (int draw = 0; draw < 20000; ++draw) {
            const std::int32_t number = SatSessionNumbers::draw();
            QVERIFY(inSessionRange(number));
            QVERIFY2(std::find(recent.begin(), recent.end(), number) == recent.end(),
                     qPrintable(u"%1 drawn again within 100 draws"_s.arg(number)));
            recent.push_back(number);
            if (recent.size() > 100)
                recent.pop_front();
        }
    }

    // Sale calls, cancellations and new objects draw from one history.
    void sessionNumbersAreNotRepeatedAcrossCallsAndObjects()
    {
        const QString document = NfcService::saleXml(sampleSale());
        // A new SatService for each operation, so the constructor's draw joins those of the sale
        // and the cancellation.
        for (int operation = 0; operation < 60; ++operation) {
            SatService sat(model);
            sat.enviarDados(activationCode, document);
            sat.CancelarUltimaVenda(sampleSale());
        }
        QCOMPARE(device().callCount(), 120);
        // Each operation draws three numbers (the object's, the sale's, the cancellation's) for
        // two calls, so 60 calls span at most 92 draws: none of them may repeat.
        for (int call = 0; call < 120; ++call) {
            const QByteArray number = device().received(call, "numeroSessao");
            // Each call is compared with up to 60 calls before it.
            for (int earlier = std::max(0, call - 60); earlier < call; ++earlier)
                QVERIFY(device().received(earlier, "numeroSessao") != number);
        }
    }
};

// Runs the case under a QCoreApplication; the moc include builds the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(SatServiceTest)
#include "tst_sat_service.moc"
