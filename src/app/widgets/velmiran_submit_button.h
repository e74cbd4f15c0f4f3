#pragma once

#include <QColor>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace pdv {

// The raised button of the program's forms, 600 wide unless its form gives it the full width.
// It shows a caption or, while its operation runs, a progress spinner. Without an action it is
// disabled and drawn in the disabled colour.
class VelmiranSubmitButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int preferredWidth = 600;
    static constexpr int buttonHeight = 35;

    VelmiranSubmitButton(QColor color, QColor disabledColor, QWidget *parent = nullptr);

    // An empty action disables the button.
    void setAction(std::function<void()> action);
    bool hasAction() const { return bool(m_action); }

    // The caption, in place of the spinner.
    void setCaption(const QString &caption);
    // A progress spinner, in place of the caption.
    void showSpinner();
    // The spinner on the button, or null while it shows its caption.
    QWidget *spinner() const { return m_spinner; }

    // Takes the width of its form instead of 600.
    void setFullWidth(bool fullWidth);

    QSize sizeHint() const override;

private:
    std::function<void()> m_action;
    QPointer<QWidget> m_spinner;
    bool m_fullWidth = false;
};

} // namespace pdv
