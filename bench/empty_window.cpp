// The floor of the start-up and memory benchmarks: an empty Qt Widgets window, built like the
// client, that reports its first paint as the client does.
#include "platform/first_paint_marker.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    pdv::platform::markFirstPaintWhenAsked(application);
    QWidget window;
    window.show();
    return QApplication::exec();
}
