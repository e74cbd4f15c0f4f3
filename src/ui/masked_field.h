#pragma once

#include <QLineEdit>

namespace pdv::ui {

// A digits field shaped by a mask in which "#" takes one digit ("(##) #####-####"). Its text is
// the masked text typed so far, the mask's literals included: nothing of the mask shows before
// the first digit, and a literal shows with the first digit after it. Typing, deleting and
// pasting all go through the mask. Text set with setText is shown as it was set, so a dialog can
// present a stored value of another length until the user edits it.
class MaskedField : public QLineEdit
{
    Q_OBJECT

public:
    explicit MaskedField(QString mask, QWidget *parent = nullptr);

    QString mask() const { return m_mask; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void formatEdit(const QString &text);

    QString m_mask;
};

} // namespace pdv::ui
