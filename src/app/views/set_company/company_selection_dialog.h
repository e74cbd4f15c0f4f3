#pragma once

#include "app/controllers/application_controller.h"
#include "app/models/company.h"
#include "ui/alert_dialog.h"

#include <QList>

class QPushButton;

#include <memory>
#include <optional>

namespace pdv {

// The choice of the unit to work in, offered after a sign-in to a user of several units: one
// button per unit. Choosing one stores it as the current unit and starts the change to it;
// the dialog closes at once. From the keyboard, Tab or an arrow reaches a unit and Enter chooses
// it; the dialog opens on no unit, so an Enter left over from the sign-in chooses nothing.
class CompanySelectionDialog : public ui::AlertDialog
{
    Q_OBJECT

public:
    explicit CompanySelectionDialog(QList<Company> units, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(const Company &unit);
    void confirmSelection();

    std::shared_ptr<ApplicationController> m_controller;
    std::optional<Company> m_chosen;
    QList<QPushButton *> m_buttons;
};

} // namespace pdv
