#pragma once

#include <QLayout>
#include <QList>

namespace pdv::ui {

// Lays its items out left to right and starts a new row when the next item no longer fits,
// with the same gap between items and between rows. It asks for one row of all its items and
// takes less width by growing in height.
class FlowLayout : public QLayout
{
    Q_OBJECT

public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 0);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in rect, or only measures when testOnly; gives the height used.
    int arrange(const QRect &rect, bool testOnly) const;

    QList<QLayoutItem *> m_items;
};

} // namespace pdv::ui
