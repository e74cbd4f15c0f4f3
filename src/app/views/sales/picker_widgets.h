#pragma once

#include "app/logic/money.h"
#include "app/logic/picker_rows.h"
#include "ui/hover_button.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace pdv::ui {
class AlertDialog;
class ElidedLabel;
} // namespace pdv::ui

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

class PickerNameCell;

// A picker's list area. It shows the loading placeholder for its first second on screen, then
// its rows, or the message that stands for them.
//
// The rows are a model's; however many it holds, only those on screen are built, each from a
// small pool of row widgets that scrolling binds to other rows. A change of a row's quantity
// updates that row only. Up and Down from the dialog walk every row, scrolling it into view, and
// Enter chooses the current one; Tab walks the rows' buttons, past the ones on screen too.
class PickerListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int loadingMilliseconds = 1000;

    ~PickerListView() override;

    bool isLoading() const { return m_loading; }

    // The rows' scrolling area, while the rows are shown.
    QScrollArea *rowsArea() const;
    // The model row shown by the first row widget, and the row widgets' count.
    int firstShownRow() const { return m_first; }
    int shownRows() const { return int(m_slots.size()); }
    // Scrolls the model row into view; the row widget that shows it then, or null.
    PickerNameCell *showRow(int row);
    // The widget named objectName ("pickerAdd", "pickerPlus", "pickerPrice"…) of the row
    // widget that shows the model row, or null while that row is not shown.
    QWidget *rowCell(int row, const QString &objectName) const;
    // The row that Enter chooses, or -1.
    int currentRow() const { return m_current; }

    // The keys of dialog walk these rows; the search field's changes leave none current.
    void followKeys(ui::AlertDialog *dialog, QLineEdit *search);

signals:
    // The rows shown are others, or the same with other values.
    void bodyChanged();

protected:
    // The view takes rows; the names are those of the list, of its scrolling area and of the
    // widget holding the rows' cells. withStock adds the stock column before "Adicionar".
    PickerListView(const QString &objectName, const QString &scrollName, const QString &tableName,
                   PickerRows *rows, bool withStock, QWidget *parent);

    // The text shown in place of the rows, or an empty one for the rows.
    virtual QString message() const { return QString(); }
    // The name of a row, or Enter on the current one; "Adicionar" of a row.
    virtual void nameTapped(int row) = 0;
    virtual void addTapped(int row) = 0;

    // Shows the message, the placeholder or the rows, as they stand now.
    void refresh();
    PickerRows *rows() const { return m_rows; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Slot;
    enum class Body
    {
        None,
        Message,
        Placeholder,
        Rows,
    };

    void showBody(Body body);
    void resizePool();
    void setSlotCount(int count);
    void addSlot();
    void buildQuantityCell(Slot &slot, bool steppable);
    void bind(int slot);
    void bindAll();
    void placeRows();
    int rowPitch();
    void beforeFocusMove(bool next);
    void moveCurrent(int row);
    void markCurrent();

    PickerRows *m_rows;
    QString m_scrollName;
    bool m_withStock;
    bool m_loading = true;
    bool m_shown = false;
    Body m_body = Body::None;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_message;
    QPointer<QWidget> m_placeholder;
    QScrollArea *m_scroll;
    QWidget *m_pool;
    QGridLayout *m_grid;
    QSpacerItem *m_above;
    QSpacerItem *m_below;
    QList<Slot *> m_slots;
    int m_first = 0;
    int m_pitch = 0;
    int m_current = -1;
    // A widget pointer: the dialog's own events reach the filter while it is being destroyed,
    // when it is no AlertDialog any more.
    QPointer<QWidget> m_dialog;
    // What Enter clicks while a row is current, whether or not that row is on screen.
    QPushButton *m_choose;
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

    // Shows another item.
    void setItem(const QString &name, qint64 id, const QString &wholeName = QString());

private:
    ui::ElidedLabel *m_name;
    QLabel *m_code;
};

} // namespace pdv::sales
