#pragma once

#include "ui/alert_dialog.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace pdv {

class MaterialsController;

namespace ui {
class Overlay;
} // namespace ui

// The form in which staff register a new material: its name, the quantity in stock and the
// minimum under which it is short. A valid "CONFIRMAR" hands the values to MaterialsController,
// runs onMaterialCreated and closes the form at once, before the backend answers.
class NewMaterials : public ui::AlertDialog
{
    Q_OBJECT

public:
    static constexpr int dialogWidth = 520;

    explicit NewMaterials(std::function<void()> onMaterialCreated, QWidget *parent = nullptr);

    // Shows a new form over the window; the overlay emits closed() however the form goes.
    static ui::Overlay *open(std::function<void()> onMaterialCreated);

signals:
    // A valid "CONFIRMAR" has handed the material over: the form goes.
    void confirmed();

private:
    struct Field
    {
        QLineEdit *input;
        QLabel *error;
    };

    void confirm();
    // Shows each field's message, or hides it; true when every field passes.
    bool validate();

    std::function<void()> m_onMaterialCreated;
    std::shared_ptr<MaterialsController> m_controller;
    Field m_nameController;
    Field m_availableController;
    Field m_minimumController;
};

} // namespace pdv
