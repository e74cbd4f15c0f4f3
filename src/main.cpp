#include "app/start_up.h"
#include "platform/first_paint_marker.h"
#include "platform/process_end.h"
#include "platform/sat_library.h"
#include "services/security/file_key_vault.h"
#include "services/security/system_key_vault.h"
#include "services/storage/store_layer.h"
#include "ui/preload.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

namespace {

QCoro::Task<> startOrQuit(pdv::StartUp &startUp, pdv::security::KeyVault &keychain,
                          pdv::security::KeyVault &keyFile)
{
    // Kept in a variable before it is tested: GCC 12 lays out the frame of a coroutine that
    // awaits in a condition and has no variable of its own wrongly, and resuming it crashes.
    const bool started = co_await startUp.start(
        pdv::storage::StoreLayer::instance(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), keychain, keyFile);
    if (!started)
        QCoreApplication::exit(1);
}

// The program from its application object to the store's close; Qt's threads are told to stop
// as the application object goes.
int run(int argc, char *argv[])
{
    QApplication application(argc, argv);
    pdv::platform::markFirstPaintWhenAsked(application);
    QTranslator qtTexts;
    pdv::TarvikPDV::applyTheme(application, qtTexts);
    pdv::ui::preloadOnPool();

    pdv::security::SystemKeyVault keychain;
    pdv::security::FileKeyVault keyFile(pdv::security::FileKeyVault::programPath());
    pdv::StartUp startUp;
    // Started from the event loop, so that a failure can end it.
    QTimer::singleShot(0, [&] { startOrQuit(startUp, keychain, keyFile); });
    const int status = QApplication::exec();
    pdv::storage::StoreLayer::instance().closeAll();
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    const int status = run(argc, argv);
    pdv::SatLibrary::unloadAll();
    pdv::platform::endWithoutLibraryTeardown(status);
    return status;
}
