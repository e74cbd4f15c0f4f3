/*
 * Fills a mask's "#" slots in order with the text's accepted characters, and keeps the caret after
 * the same digit once a digit edit is masked again.
 */
#include "masked_text.h"

#include "text_folding.h"

namespace pdv {

namespace {

constexpr QChar slot = u'#';

// Literals wait in pendingLiterals and are written only before the next filled slot, so the result
// ends at the last filled slot. Example: mask "###.###" with "1234" gives "123.4", and with "123"
// gives "123" without the dot.
template <class Accepts> QString fill(const QString &mask, const QString &text, Accepts accepts)
{
    QString result;
    QString pendingLiterals;
    qsizetype next = 0;
    for (const QChar maskCharacter : mask) {
        if (maskCharacter != slot) {
            pendingLiterals.append(maskCharacter);
            continue;
        }
        // Characters the predicate rejects are skipped, not kept.
        while (next < text.size() && !accepts(text.at(next)))
            ++next;
        // Text used up: the remaining slots and literals are left out.
        if (next == text.size())
            break;
        result += pendingLiterals;
        pendingLiterals.clear();
        result.append(text.at(next++));
    }
    return result;
}

} // namespace

QString maskedText(const QString &mask, const QString &text)
{
    return fill(mask, text, isAsciiDigit);
}

QString placedText(const QString &mask, const QString &text)
{
    // Every character fills a slot, so nothing is skipped.
    return fill(mask, text, [](QChar) { return true; });
}

MaskedEdit maskedEdit(const QString &mask, const QString &edited, qsizetype caret)
{
    const QString text = maskedText(mask, edited);
    qsizetype digitsBeforeCaret = 0;
    // Digits before the caret are counted in the edited text, before masking.
    for (qsizetype index = 0; index < std::min(caret, edited.size()); ++index) {
        if (isAsciiDigit(edited.at(index)))
            ++digitsBeforeCaret;
    }
    // After the same digit as before; the digits dropped beyond the mask put it at the end.
    qsizetype position = 0;
    // Example: caret after the second digit of "12345" in mask "##.###" lands after "12.3"'s "2",
    // position 2.
    for (qsizetype seen = 0; position < text.size() && seen < digitsBeforeCaret; ++position) {
        if (isAsciiDigit(text.at(position)))
            ++seen;
    }
    return MaskedEdit{text, position};
}

bool isMaskLiteral(QChar character)
{
    // Any non-digit, not only the mask's own literals, counts as a literal.
    return !isAsciiDigit(character);
}

} // namespace pdv
