#include "ui/masked_field.h"

#include "app/logic/masked_text.h"

#include <QKeyEvent>

namespace pdv::ui {

MaskedField::MaskedField(QString mask, QWidget *parent)
    : QLineEdit(parent)
    , m_mask(std::move(mask))
{
    setInputMethodHints(Qt::ImhDigitsOnly);
    // textEdited, not textChanged: it fires for the user's edits only, so text set by the
    // dialog stays as it was set.
    connect(this, &QLineEdit::textEdited, this, &MaskedField::formatEdit);
}

void MaskedField::keyPressEvent(QKeyEvent *event)
{
    // A literal is put back by the mask as soon as it goes, so deleting next to one deletes
    // the digit beyond it instead.
    if (!hasSelectedText() && event->modifiers() == Qt::NoModifier) {
        const QString current = text();
        int caret = cursorPosition();
        if (event->key() == Qt::Key_Backspace) {
            while (caret > 0 && pdv::isMaskLiteral(current.at(caret - 1)))
                --caret;
            if (caret > 0)
                setCursorPosition(caret);
        } else if (event->key() == Qt::Key_Delete) {
            while (caret < current.size() && pdv::isMaskLiteral(current.at(caret)))
                ++caret;
            if (caret < current.size())
                setCursorPosition(caret);
        }
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedField::formatEdit(const QString &text)
{
    const MaskedEdit edit = maskedEdit(m_mask, text, cursorPosition());
    setText(edit.text);
    setCursorPosition(static_cast<int>(edit.caret));
}

} // namespace pdv::ui
