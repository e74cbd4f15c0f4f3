#include "start_up.h"

#include "app/models/adapters/record_adapters.h"
#include "services/config/settings.h"
#include "services/connectivity/connectivity_monitor.h"
#include "services/security/key_vault.h"
#include "services/security/value_sealer.h"
#include "services/storage/storage_service.h"
#include "services/storage/store_layer.h"
#include "ui/after_first_paint.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <string>

namespace pdv {

namespace {

void tellFailure(const std::string &failure)
{
    std::fprintf(stderr, "Tarvik PDV could not start: %s\n", failure.c_str());
    // On Windows the program has no console: the box is all the person gets to see.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erro ao iniciar"),
                    QStringLiteral("Não foi possível iniciar o Tarvik PDV."), QMessageBox::Ok);
    box.setInformativeText(QString::fromStdString(failure));
    box.exec();
}

} // namespace

QCoro::Task<> StartUp::run(storage::StoreLayer &layer, QString storeDirectory,
                           security::KeyVault &credentialStore, security::KeyVault &keyFallback)
{
    m_updater = std::make_unique<update::UpdateChecker>(Settings::version());
    m_updater->setFeedUrl(Settings::updateFeedUrl());
    m_updater->checkInBackground();
    m_updater->setScheduledCheckInterval(updateCheckIntervalSeconds);

    // The unit record is read while the store opens, and its secrets need the key.
    security::ValueSealer::instance().setKey(
        co_await security::loadSealingKey(credentialStore, keyFallback));

    registerRecordAdapters(layer);
    layer.init(storeDirectory);
    layer.open(QString::fromLatin1(StorageService::storeName));

    m_root = std::make_unique<TarvikPDV>();
    QObject::connect(m_updater.get(), &update::UpdateChecker::newerVersionAvailable, m_root.get(),
                     &TarvikPDV::showUpdateNotice);
    m_root->show();
    // The home shell's connectivity stream sets up the platform's network information, which
    // takes longer than building the shell; while the sign-in page is up, nothing waits for it.
    ui::afterFirstPaint(m_root.get(), [] { ConnectivityMonitor::instance(); });
}

QCoro::Task<bool> StartUp::start(storage::StoreLayer &layer, QString storeDirectory,
                                 security::KeyVault &credentialStore,
                                 security::KeyVault &keyFallback)
{
    std::string failure;
    try {
        Settings::validate();
        co_await run(layer, std::move(storeDirectory), credentialStore, keyFallback);
        co_return true;
    } catch (const std::exception &error) {
        failure = error.what();
    }
    tellFailure(failure);
    co_return false;
}

} // namespace pdv
