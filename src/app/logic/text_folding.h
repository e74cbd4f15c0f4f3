#pragma once

#include <QString>

namespace pdv {

// The text lower-cased with its diacritics removed, so that names typed with or without
// accents and capitals compare equal: "São Paulo", "SAO PAULO" and "sao paulo" all give
// "sao paulo".
QString foldAccents(const QString &text);

bool sameFoldedText(const QString &first, const QString &second);

// True for '0' to '9' alone, not for the digits of other scripts that QChar::isDigit takes.
bool isAsciiDigit(QChar character);

} // namespace pdv
