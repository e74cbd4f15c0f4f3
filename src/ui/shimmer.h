#pragma once

#include <QWidget>

class QVariantAnimation;

namespace pdv::ui {

// The placeholder shown where content is still loading: a grey rounded box with a lighter band
// sweeping across it from left to right. It animates only while it is visible.
class Shimmer : public QWidget
{
    Q_OBJECT

public:
    explicit Shimmer(QWidget *parent = nullptr);

    void setCornerRadius(qreal radius);
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_sweep; // a child: it stops and goes with the widget
    qreal m_cornerRadius = 0;
};

} // namespace pdv::ui
