#pragma once

#include "app/logic/money.h"
#include "ui/hover_button.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pdv::ui {
class AlertDialog;
}

// The pieces the product and the service pickers share: their search field, their rows' name
// and price cells, their buttons and the placeholder shown while the list loads.
namespace pdv::sales {

class PickerListView;

// A search field with a magnifier at its start.
QLineEdit *pickerSearchField(const QString &hint);
// The grey "Fechar" of a picker.
QPushButton *pickerCloseButton();
// A picker's content: the search field, which holds the focus, the list and "Fechar" at the
// end, which it gives back. Up and Down from the search field walk the list's rows, and Enter
// chooses the current one.
QPushButton *layOutPicker(ui::AlertDialog *dialog, QLineEdit *search, PickerListView *list);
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
// The scrolling area around a list's rows or placeholder: 500 high, at least 100.
QWidget *pickerScrollArea(const QString &objectName, QWidget *content);
// The grid of a list's rows inside content; the name column takes the room left.
QGridLayout *pickerTable(QWidget *content);
// A row's quantity between its minus and plus; without them when onMinus and onPlus are empty.
QWidget *pickerQuantityCell(const QString &quantity, std::function<void()> onMinus,
                            std::function<void()> onPlus);

// A picker's list area. It shows the loading placeholder for its first second on screen; each
// change builds its body anew.
class PickerListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int loadingMilliseconds = 1000;

    bool isLoading() const { return m_loading; }
    // The name cells of the rows shown, in their order.
    QList<ui::HoverButton *> results() const;

signals:
    // Another body is shown: new rows, or the same ones built anew.
    void bodyChanged();

protected:
    explicit PickerListView(const QString &objectName, QWidget *parent);

    virtual void rebuild() = 0;
    // Shows body in place of the one shown until now.
    void setBody(QWidget *body);
    void showEvent(QShowEvent *event) override;

private:
    bool m_loading = true;
    bool m_shown = false;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_body;
};

// A row's first cell: the name and, under it in grey, "COD: " and the id. The whole cell is
// the button.
class PickerNameCell : public ui::HoverButton
{
    Q_OBJECT

public:
    // The button's text is the name as shown, with no shortcut key taken from it. A name too
    // wide for the cell ends in "…"; the pointer resting on a name shown cut, here or by the
    // list (wholeName differs from name), shows the whole name.
    PickerNameCell(const QString &name, qint64 id, QWidget *parent = nullptr,
                   const QString &wholeName = QString());
};

} // namespace pdv::sales
