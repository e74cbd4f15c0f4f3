#pragma once

#include <QAbstractButton>

namespace pdv::ui {

// A button made of the widgets laid on it (a photo, a name), drawn only as a rounded highlight
// while the mouse is over it, and outlined while it is the current one of a list walked with
// the keys.
class HoverButton : public QAbstractButton
{
public:
    explicit HoverButton(int cornerRadius, QWidget *parent = nullptr);

    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);

protected:
    // The rounded box: background, or the highlight under the mouse, and the outline of the
    // current one.
    void paintBox(const QColor &background);

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_cornerRadius;
    bool m_current = false;
};

} // namespace pdv::ui
