#pragma once

#include <QColor>
#include <QLineEdit>
#include <QString>

namespace pdv {

// The outlined text field of the program's forms: a label, a fill colour, a 2 px border that
// takes another colour while the field has the focus, and the characters hidden for a
// password. It has no validation of its own. The first such field shown in a screen takes
// the keyboard focus.
class VelmiranTextFormField : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int preferredWidth = 600;
    static constexpr int fieldHeight = 45;

    VelmiranTextFormField(const QString &label, QColor borderColor, QColor focusedBorderColor,
                          QColor fillColor, bool hidesText, QWidget *parent = nullptr);

    QString label() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user pressed Enter in the field.
    void submitted(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void askForFocus();

    QString m_label;
    QColor m_borderColor;
    QColor m_focusedBorderColor;
    QColor m_fillColor;
    bool m_askedForFocus = false;
};

} // namespace pdv
