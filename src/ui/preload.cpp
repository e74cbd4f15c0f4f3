#include "preload.h"

#include "icons.h"

#include <QFontDatabase>
#include <QThreadPool>

namespace pdv::ui {

void preloadOnPool()
{
    QThreadPool::globalInstance()->start([] {
        // The first use of the font database reads the system's font configuration and lists
        // its fonts, which takes longer than building the sign-in page.
        QFontDatabase::families();
        logoImage(Logo::Blue);
        logoImage(Logo::White);
    });
}

} // namespace pdv::ui
