#include "text_folding.h"

namespace pdv {

QString foldAccents(const QString &text)
{
    // Decomposed, an accented letter is its base letter followed by combining marks.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        if (character.category() != QChar::Mark_NonSpacing)
            folded.append(character);
    }
    return folded.toLower();
}

bool sameFoldedText(const QString &first, const QString &second)
{
    return foldAccents(first) == foldAccents(second);
}

bool isAsciiDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

} // namespace pdv
