#pragma once

#include "app/logic/money.h"

#include <QAbstractButton>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace pdv::ui {
class AlertDialog;
}

// The pieces the product and the service pickers share: their search field, their rows' name
// and price cells, their buttons and the placeholder shown while the list loads.
namespace pdv::sales {

// A search field with a magnifier at its start.
QLineEdit *pickerSearchField(const QString &hint);
// The grey "Fechar" of a picker.
QPushButton *pickerCloseButton();
// A picker's content: the search field, which holds the focus, the list and "Fechar" at the
// end, which it gives back.
QPushButton *layOutPicker(ui::AlertDialog *dialog, QLineEdit *search, QWidget *list);
// "Adicionar": grey while disabled.
QPushButton *pickerAddButton();
// The minus or plus of a quantity cell.
QPushButton *pickerStepButton(const QString &text, const QString &objectName);

// The price of a catalogue item's price text; an item without a price, or with one that does
// not read, costs 0.
Money pickerPrice(const std::optional<QString> &amount);
// "R$" and the price without symbol: "R$ 35,80", with a no-break space.
QString pickerPriceText(Money price);

// Ten blank rows of `columns` shimmering cells.
QWidget *pickerPlaceholder(int columns);

// A row's first cell: the name and, under it in grey, "COD: " and the id. The whole cell is
// the button.
class PickerNameCell : public QAbstractButton
{
    Q_OBJECT

public:
    // The button's text is the name as shown.
    PickerNameCell(const QString &name, qint64 id, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

} // namespace pdv::sales
