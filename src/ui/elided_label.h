#pragma once

#include <QLabel>

namespace pdv::ui {

// A one-line text that never pushes its neighbours aside: when it does not fit, it ends in "…"
// and the pointer resting on it shows the whole text. text() stays the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // The text as it is drawn at the present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textArea() const;
    bool isElided() const;
};

} // namespace pdv::ui
