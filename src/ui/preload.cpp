#include "preload.h"

#include "icons.h"

#include <QFontDatabase>
#include <QThreadPool>

namespace pdv::ui {

void preloadOnPool()
{
    // Two tasks, so that the logo on top of the page is not read after the fonts.
    QThreadPool::globalInstance()->start([] {
        // The first use of the font database reads the system's font configuration and lists
        // its fonts, which takes longer than building the sign-in page.
        QFontDatabase::families();
    });
    QThreadPool::globalInstance()->start([] {
        logoImage(Logo::Blue);
        logoImage(Logo::White);
    });
}

} // namespace pdv::ui
