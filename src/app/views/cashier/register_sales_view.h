#pragma once

#include <QPersistentModelIndex>
#include <QTableView>

namespace pdv {

class RegisterSalesModel;

namespace cashier {
class RowPainter;
} // namespace cashier

// The table of the open register's sales: only the rows in sight are drawn, each cell by the
// row painter, the two icon buttons of a row included. The buttons act as the list's tool
// buttons do: a hand and a tip under the pointer, a click or the space key on the one that
// holds the focus, which Tab moves from button to button.
class RegisterSalesView : public QTableView
{
    Q_OBJECT

public:
    enum class Action
    {
        cancel,
        details,
    };

    explicit RegisterSalesView(RegisterSalesModel *model, QWidget *parent = nullptr);

    // Where the row's button is drawn in the viewport; empty when the row has none.
    QRect actionRect(int row, Action action) const;
    // The text of the cell as drawn at its present width, "…" at its end when cut.
    QString shownText(const QModelIndex &index) const;

    // How the painter draws a button: under the pointer, held down, holding the focus.
    bool isHovered(int row, Action action) const;
    bool isPressed(int row, Action action) const;
    bool hasFocusOn(int row, Action action) const;

signals:
    void actionTriggered(int row, RegisterSalesView::Action action);

protected:
    bool viewportEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Target
    {
        QPersistentModelIndex row;
        Action action = Action::details;

        bool is(int otherRow, Action otherAction) const
        {
            return row.isValid() && row.row() == otherRow && action == otherAction;
        }
    };

    Target targetAt(QPoint point) const;
    void setHovered(const Target &target);
    void redraw(const Target &target);
    // The buttons in their Tab order: a row's cancel before its details, top to bottom.
    bool stepFocus(bool next);
    Target firstFocus(bool next) const;

    RegisterSalesModel *m_model;
    cashier::RowPainter *m_painter;
    Target m_hovered;
    Target m_pressed;
    Target m_focused;
};

} // namespace pdv
