#include "ui/money_field.h"

namespace pdv::ui {

MoneyField::MoneyField(int decimals, QWidget *parent)
    : QLineEdit(parent)
    , m_formatter(decimals)
{
    setInputMethodHints(Qt::ImhDigitsOnly);
    // textEdited, not textChanged: it fires for the user's edits only, and setText below does
    // not fire it again.
    connect(this, &QLineEdit::textEdited, this, &MoneyField::formatEdit);
}

void MoneyField::formatEdit(const QString &text)
{
    const MoneyInputValue value = m_formatter.formatEditUpdate(text);
    setText(value.text);
    setCursorPosition(static_cast<int>(value.caret));
}

} // namespace pdv::ui
