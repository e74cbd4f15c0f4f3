#pragma once

#include <QString>

namespace pdv {

// An XML text made ready to be sent or written as UTF-8: a declaration that names another
// encoding (the ISO-8859-1 some SATs and authorizers write) would make every other reader
// decode the UTF-8 bytes wrongly ("IpÃª" for "Ipê"), so it is made to name UTF-8. A text
// without a declaration, or whose declaration names no encoding, is UTF-8 already and is
// given back as it is; nothing else of the text changes.
QString declaredAsUtf8(const QString &xml);

} // namespace pdv
