/*
 * Doubles every ampersand so that a button shows it as text and binds no shortcut.
 */
#include "ui/button_caption.h"

namespace pdv::ui {

QString buttonCaption(const QString &text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace pdv::ui
