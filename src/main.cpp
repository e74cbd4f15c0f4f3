#include "app/start_up.h"
#include "services/config/settings.h"
#include "services/storage/store_layer.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTranslator>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTranslator qtTexts;
    pdv::TarvikPDV::applyTheme(application, qtTexts);

    pdv::storage::StoreLayer &stores = pdv::storage::StoreLayer::instance();
    pdv::StartUp startUp;
    try {
        pdv::Settings::validate();
        startUp.run(stores, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "Tarvik PDV could not start: %s\n", error.what());
        return 1;
    }
    const int status = QApplication::exec();
    stores.closeAll();
    return status;
}
