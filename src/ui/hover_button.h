#pragma once

#include <QAbstractButton>

namespace pdv::ui {

// A button made of the widgets laid on it (a photo, a name), drawn only as a rounded highlight
// while the mouse is over it.
class HoverButton : public QAbstractButton
{
public:
    explicit HoverButton(int cornerRadius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_cornerRadius;
};

} // namespace pdv::ui
