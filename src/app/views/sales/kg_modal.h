#pragma once

#include "app/logic/quantity.h"
#include "ui/alert_dialog.h"

#include <functional>
#include <memory>

namespace pdv {

namespace ui {
class MoneyField;
class Overlay;
} // namespace ui

// "Balança": asks for the weight of a product sold by weight before it goes into the cart.
// The caller adds the row in its callback, which runs before the dialog closes.
class kGModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    using Callback = std::function<void(Quantity weight)>;

    // startingValue seeds the working weight, which the typed weight always replaces before
    // the callback runs; initialQuantity is what the field shows when the dialog opens.
    kGModal(double startingValue, Quantity initialQuantity, Callback onConfirmed,
            QWidget *parent = nullptr);
    ~kGModal() override;

    // Shows a new dialog over the window, on top of any dialog already open.
    static ui::Overlay *open(double startingValue, Quantity initialQuantity, Callback onConfirmed);

    ui::MoneyField *weightField() const;

signals:
    // "FECHAR" and a confirmed weight both close the dialog.
    void finished();

private:
    class EditModalState;
    std::unique_ptr<EditModalState> m_state;
};

} // namespace pdv
