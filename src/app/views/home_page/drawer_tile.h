#pragma once

#include "ui/icons.h"

#include <QFrame>

#include <optional>

class QLabel;

namespace pdv {

// One row of the home shell's drawer menu: an item, a sub-item of a group or a group heading.
// The tile only draws its state and reports taps; the shell decides what a tap does.
class DrawerTile : public QFrame
{
    Q_OBJECT

public:
    enum class Kind
    {
        Item,
        SubItem,
        // Opens and closes the sub-items below it; shows an arrow for which it will do.
        Heading,
    };

    static constexpr int height = 48;

    DrawerTile(Kind kind, const QString &text, std::optional<ui::Glyph> glyph,
               QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString text() const;

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // Half opacity and grey text.
    bool isFaded() const { return m_faded; }
    void setFaded(bool faded);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

signals:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void restyle();

    Kind m_kind;
    std::optional<ui::Glyph> m_glyph;
    QLabel *m_icon;
    QLabel *m_text;
    QLabel *m_arrow = nullptr;
    bool m_highlighted = false;
    bool m_faded = false;
    bool m_expanded = false;
    bool m_pressed = false;
};

} // namespace pdv
