#pragma once

#include <QScrollArea>

namespace pdv::ui {

// A dialog's scrolling content that is as tall as its content at the width it is given, up to
// its maximum height, and only then scrolls: wrapped texts are never cut at the bottom of a
// half-empty dialog. The content follows the area's width.
class FitScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit FitScrollArea(int maximumHeight, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int fittingHeight() const;
};

} // namespace pdv::ui
