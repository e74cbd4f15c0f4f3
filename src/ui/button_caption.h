#pragma once

#include <QString>

namespace pdv::ui {

// The text to give a button so that it shows `text` as it is. A button takes "&" as the mark of
// its shortcut key: a name from the backend such as "Vale & Presente" would show without its
// "&" and bind Alt+P.
QString buttonCaption(const QString &text);

} // namespace pdv::ui
