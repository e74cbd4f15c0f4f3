#pragma once

#include "app/logic/money_input_format.h"

#include <QLineEdit>
#include <QPointer>

#include <optional>

class QLabel;

namespace pdv::ui {

// An amount field: after each edit by the user the digits are shaped into an amount with a
// decimal comma and the caret goes to the end. Text set with setText is shown as it was set,
// so a dialog can present an amount in its own form until the operator edits it. An edit that
// would hold more digits than the formatter takes is refused, and a note under the field tells
// the largest amount it takes until the next edit it accepts.
//
// A refused edit leaves the field showing less than the operator typed: twenty digits typed
// one by one leave the first fifteen, a long paste leaves what was there before. From then on
// the field does not hold the typed amount, and a dialog must not book what it shows, until
// the operator makes an edit the field accepts (while the note is up: they know what was cut)
// or the dialog puts an amount of its own in the field.
class MoneyField : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool holdsTypedAmount READ holdsTypedAmount NOTIFY holdsTypedAmountChanged)

public:
    // decimals: 2 for money, 3 for weights in kilograms.
    explicit MoneyField(int decimals = 2, QWidget *parent = nullptr);
    ~MoneyField() override;

    // False from a refused edit until the next edit the field accepts or a text set by the
    // dialog; the dialog's action that books the amount follows it.
    bool holdsTypedAmount() const;

    // The note, once an edit was refused; null before.
    QLabel *limitNote() const { return m_limitNote; }

signals:
    void holdsTypedAmountChanged(bool holds);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void formatEdit(const QString &edited);
    void reportHolding();
    void showLimitNote();
    void hideLimitNote();

    CustomNumberTextInputFormatter m_formatter;
    // What the field showed after it refused an edit, until an edit it accepts. A text the
    // dialog sets differs from it, also when the dialog set it with the field's signals
    // blocked.
    std::optional<QString> m_shownAfterRefusal;
    bool m_reportedHolding = true;
    // A child of the window rather than of the field, so that it can lie over what is under
    // the field instead of being cut off at the field's edge.
    QPointer<QLabel> m_limitNote;
};

} // namespace pdv::ui
