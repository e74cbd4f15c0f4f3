#pragma once

#include "app/logic/money_input_format.h"

#include <QLineEdit>
#include <QPointer>

class QLabel;

namespace pdv::ui {

// An amount field: after each edit by the user the digits are shaped into an amount with a
// decimal comma and the caret goes to the end. Text set with setText is shown as it was set,
// so a dialog can present an amount in its own form until the operator edits it. An edit that
// would hold more digits than the formatter takes is refused, and a note under the field tells
// the largest amount it takes until the next edit it accepts.
class MoneyField : public QLineEdit
{
    Q_OBJECT

public:
    // decimals: 2 for money, 3 for weights in kilograms.
    explicit MoneyField(int decimals = 2, QWidget *parent = nullptr);
    ~MoneyField() override;

    // The note, once an edit was refused; null before.
    QLabel *limitNote() const { return m_limitNote; }

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void formatEdit(const QString &text);
    void showLimitNote();
    void hideLimitNote();

    CustomNumberTextInputFormatter m_formatter;
    // A child of the window rather than of the field, so that it can lie over what is under
    // the field instead of being cut off at the field's edge.
    QPointer<QLabel> m_limitNote;
};

} // namespace pdv::ui
