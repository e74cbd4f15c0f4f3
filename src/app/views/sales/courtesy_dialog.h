#pragma once

#include "ui/alert_dialog.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

// "Aplicar Cortesia": the row becomes its courtesy item at the house's expense, once a reason
// is typed. The customer's own courtesy needs a customer with more than ten designs.
class CourtesyDialog : public ui::AlertDialog
{
    Q_OBJECT

public:
    CourtesyDialog(bool customerCovers, std::function<void()> onOwnCourtesy,
                   QWidget *parent = nullptr);

    static ui::Overlay *open(bool customerCovers, std::function<void()> onOwnCourtesy);

    QLineEdit *reasonField() const { return m_reason; }
    QPushButton *ownCourtesyButton() const { return m_own; }
    QPushButton *customerCourtesyButton() const { return m_customer; }

signals:
    void finished();

private:
    void showReasonState();
    // The "Atenção" alert over this dialog: kind 0 asks for a reason, kind 1 says the customer
    // cannot cover the courtesy.
    void showMotivoEmptyAlert(int kind);

    bool m_customerCovers;
    std::function<void()> m_onOwnCourtesy;
    QString m_motivo;
    QPushButton *m_own;
    QPushButton *m_customer;
    QLineEdit *m_reason;
};

} // namespace pdv
