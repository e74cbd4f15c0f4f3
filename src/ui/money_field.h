#pragma once

#include "app/logic/money_input_format.h"

#include <QLineEdit>

namespace pdv::ui {

// An amount field: after each edit by the user the digits are shaped into an amount with a
// decimal comma and the caret goes to the end. Text set with setText is shown as it was set,
// so a dialog can present an amount in its own form until the operator edits it.
class MoneyField : public QLineEdit
{
    Q_OBJECT

public:
    // decimals: 2 for money, 3 for weights in kilograms.
    explicit MoneyField(int decimals = 2, QWidget *parent = nullptr);

private:
    void formatEdit(const QString &text);

    CustomNumberTextInputFormatter m_formatter;
};

} // namespace pdv::ui
