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
    m_updater->setScheduledCheckInterval(updateCheckIntervalSeconds);

    // The unit record is read while the store opens, and its secrets need the key.
    security::ValueSealer::instance().setKey(
        co_await security::loadSealingKey(credentialStore, keyFallback));

    registerRecordAdapters(layer);
    layer.init(storeDirectory);
    // The store's file is read and checked on a pool thread while the root view is built; the
    // view is shown once the store is open, and never when it cannot be.
    QCoro::Task<> opening = layer.openInBackground(QString::fromLatin1(StorageService::storeName));
    auto root = std::make_unique<TarvikPDV>();
    co_await std::move(opening);

    m_root = std::move(root);
    QObject::connect(m_updater.get(), &update::UpdateChecker::newerVersionAvailable, m_root.get(),
                     &TarvikPDV::showUpdateNotice);
    m_root->show();
    // The first update check sets up TLS, and the home shell's connectivity stream the
    // platform's network information: each takes longer than building the sign-in page, and
    // while that page is up nothing waits for them.
    ui::afterFirstPaint(m_root.get(), [updater = m_updater.get()] {
        updater->checkInBackground();
        ConnectivityMonitor::instance();
    });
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
