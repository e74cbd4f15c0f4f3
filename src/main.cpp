#include "app/start_up.h"
#include "services/config/settings.h"
#include "services/security/file_key_vault.h"
#include "services/security/keychain_key_vault.h"
#include "services/storage/store_layer.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <exception>

namespace {

QCoro::Task<> startOrQuit(pdv::StartUp &startUp, pdv::security::KeyVault &keychain,
                          pdv::security::KeyVault &keyFile)
{
    try {
        pdv::Settings::validate();
        co_await startUp.run(pdv::storage::StoreLayer::instance(),
                             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                             keychain, keyFile);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "Tarvik PDV could not start: %s\n", error.what());
        QCoreApplication::exit(1);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTranslator qtTexts;
    pdv::TarvikPDV::applyTheme(application, qtTexts);

    pdv::security::KeychainKeyVault keychain;
    pdv::security::FileKeyVault keyFile(
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .filePath(QStringLiteral("store.key")));
    pdv::StartUp startUp;
    // Started from the event loop, so that a failure can end it.
    QTimer::singleShot(0, [&] { startOrQuit(startUp, keychain, keyFile); });
    const int status = QApplication::exec();
    pdv::storage::StoreLayer::instance().closeAll();
    return status;
}
