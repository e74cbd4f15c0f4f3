// The client as the sign-in and memory benchmarks run it: the program's own start-up, then,
// once the sign-in page is painted and the start has settled, one of two measures.
//   sign_in_client sign-in    types an e-mail and a password, presses "Entrar" and writes
//                             "home-painted <ms>" once the home shell is painted
//   sign_in_client download   downloads the three lists of the sign-in with the client's
//                             request code, reads each as JSON and writes "downloaded <ms>"
// Either way it then stays open until it is ended. The backend is PDV_BACKEND_URL.
#include "app/start_up.h"
#include "app/views/home_page/home_page.h"
#include "app/views/login_page/login_page.h"
#include "app/widgets/velmiran_submit_button.h"
#include "app/widgets/velmiran_text_form_field.h"
#include "platform/first_paint_marker.h"
#include "services/api/api_client.h"
#include "services/security/file_key_vault.h"
#include "services/security/keychain_key_vault.h"
#include "services/storage/store_layer.h"
#include "ui/preload.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <exception>

namespace {

using namespace Qt::Literals::StringLiterals;

// How long the sign-in page stands before the press: the start's own background work (the
// update check) is done by then, as it is when a person types.
constexpr int settleMs = 500;

// A screen counts as painted once any widget on it is.
template <class Screen> bool isOn(const QWidget *painted)
{
    for (const QWidget *widget = painted; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const Screen *>(widget))
            return widget->isVisible();
    }
    return false;
}

void report(const char *what, const QElapsedTimer &clock)
{
    std::printf("%s %.3f\n", what, double(clock.nsecsElapsed()) / 1e6);
    std::fflush(stdout);
}

void signIn(pdv::TarvikPDV *root)
{
    auto *page = qobject_cast<pdv::LoginPage *>(root->currentPage());
    if (!page) {
        std::fprintf(stderr, "The sign-in page is not shown.\n");
        QCoreApplication::exit(1);
        return;
    }
    page->emailField()->setText(u"caixa@studioipe.com.br"_s);
    page->passwordField()->setText(u"senha"_s);
    auto *clock = new QElapsedTimer;
    pdv::platform::rightAfterPaint(isOn<pdv::HomePage>, [clock] {
        report("home-painted", *clock);
        delete clock;
    });
    clock->start();
    page->submitButton()->click();
}

QCoro::Task<> download()
{
    QElapsedTimer clock;
    clock.start();
    try {
        for (const QString &path :
             {u"/cms/v1/products/list"_s, u"/cms/v1/services/list"_s, u"/cms/v1/users/list"_s}) {
            const pdv::api::Request request{"GET", path, {}, std::nullopt};
            const pdv::api::Answer answer = co_await pdv::api::send(request);
            if (answer.status != 200 || !pdv::api::utf8Json(answer).isObject())
                throw std::runtime_error("a list could not be downloaded");
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "The download failed: %s\n", error.what());
        QCoreApplication::exit(1);
        co_return;
    }
    report("downloaded", clock);
}

QCoro::Task<> run(pdv::StartUp &startUp, pdv::security::KeyVault &keychain,
                  pdv::security::KeyVault &keyFile, bool signsIn)
{
    try {
        co_await startUp.run(pdv::storage::StoreLayer::instance(),
                             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                             keychain, keyFile);
        pdv::TarvikPDV *root = startUp.root();
        pdv::platform::rightAfterPaint(isOn<pdv::TarvikPDV>, [root, signsIn] {
            QTimer::singleShot(settleMs, root, [root, signsIn] {
                if (signsIn)
                    signIn(root);
                else
                    download();
            });
        });
    } catch (const std::exception &error) {
        std::fprintf(stderr, "The client could not start: %s\n", error.what());
        QCoreApplication::exit(1);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2 ||
        (arguments.at(1) != "sign-in"_L1 && arguments.at(1) != "download"_L1)) {
        std::fprintf(stderr, "usage: sign_in_client sign-in|download\n");
        return 2;
    }
    QTranslator qtTexts;
    pdv::TarvikPDV::applyTheme(application, qtTexts);
    pdv::ui::preloadOnPool();

    pdv::security::KeychainKeyVault keychain;
    pdv::security::FileKeyVault keyFile(pdv::security::FileKeyVault::programPath());
    pdv::StartUp startUp;
    const bool signsIn = arguments.at(1) == "sign-in"_L1;
    QTimer::singleShot(0, [&] { run(startUp, keychain, keyFile, signsIn); });
    const int status = QApplication::exec();
    pdv::storage::StoreLayer::instance().closeAll();
    return status;
}
