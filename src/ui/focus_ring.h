#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QPainter;
class QRectF;

namespace pdv::ui {

// The mark of the keyboard focus: whichever control of the window holds the focus is drawn
// with a ring in the given colour along its edge, with a white line inside it so that it shows
// on a card of that same colour too. Only controls that take the focus themselves are marked:
// a page or a dialog's backdrop holding it, so that no key reaches a control, shows nothing, and
// a text field shows its caret in its own focused frame.
class FocusRing : public QObject
{
    Q_OBJECT

public:
    FocusRing(QWidget *window, QColor color);

    // A control with rounded corners gives their radius, so that the ring follows them.
    static void setCornerRadius(QWidget *control, int radius);
    // A view whose focus moves among the items it paints (a table of buttons) marks the focused
    // item itself, with paint, rather than being ringed whole.
    static void setMarksItsOwnFocus(QWidget *view);
    static void paint(QPainter &painter, const QRectF &rect, QColor color, int radius);

    // The control marked now, or null.
    QWidget *marked() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(QWidget *focused);

    QWidget *m_window;
    QColor m_color;
    // A child of the marked control: it scrolls, moves and is clipped with it, and goes with it.
    QPointer<QWidget> m_mark;
};

} // namespace pdv::ui
