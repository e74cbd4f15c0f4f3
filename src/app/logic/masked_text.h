#pragma once

#include <QString>

namespace pdv {

// What a masked field holds after an edit: its text and where the caret goes.
struct MaskedEdit
{
    QString text;
    qsizetype caret = 0;
};

// The digits of text placed into the mask's "#" slots; every other character of the mask is a
// literal that shows only once a digit follows it ("(##) #####-####" with "119" gives
// "(11) 9"). Characters of text that are not ASCII digits are dropped, and so are the digits
// beyond the mask's slots.
QString maskedText(const QString &mask, const QString &text);

// The characters of text, whatever they are, placed one per "#" slot, for a stored value whose
// length already fits the mask ("52998224725" into "###.###.###-##").
QString placedText(const QString &mask, const QString &text);

// The field after the user's edit produced edited with the caret at caret: the text masked
// again, the caret kept after the same digit it followed.
MaskedEdit maskedEdit(const QString &mask, const QString &edited, qsizetype caret);

// True for a character the mask inserts itself, not one the user types.
bool isMaskLiteral(QChar character);

} // namespace pdv
