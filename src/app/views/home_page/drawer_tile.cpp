/*
 * Builds one drawer row as an icon label, a text label and, for headings only, an arrow label, and
 * keeps their colours in step with three flags. Each setter stores its flag and calls restyle,
 * which recomputes the whole look from all the flags, so the setters can be called in any order. A
 * tap comes from a left press released inside the tile or from Return, Enter or Space, and leaves
 * only through the tapped signal.
 */
#include "drawer_tile.h"

#include "app/tarvik_pdv.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <utility>

namespace pdv {

namespace {

constexpr int iconSize = 24;
constexpr qreal fadedOpacity = 0.5;
const QColor textColor(0xFF1C1B1F);
const QColor iconColor(0xFF49454F);
const QColor highlightBackground(0xFFDCE7EB);

QColor primary()
{
    return QColor::fromRgba(TarvikPDV::primaryColor);
}

} // namespace

DrawerTile::DrawerTile(Kind kind, const QString &text, std::optional<ui::Glyph> glyph,
                       QWidget *parent)
    : QFrame(parent)
    , m_kind(kind)
    , m_glyph(glyph)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(text, this))
{
    // HomePage::drawerItem finds tiles by this name, so of two tiles with the same text only one
    // can be found.
    setObjectName(QStringLiteral("drawerItem:") + text);
    setFixedHeight(height);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Without this, the Window colour that restyle puts into the palette would not be painted.
    setAutoFillBackground(true);

    m_icon->setFixedSize(iconSize, iconSize);
    QFont font = m_text->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    m_text->setFont(font);

    auto *layout = new QHBoxLayout(this);
    // Sub-items sit one step in, under their heading's text.
    layout->setContentsMargins(kind == Kind::SubItem ? 40 : 16, 0, 16, 0);
    layout->setSpacing(24);
    layout->addWidget(m_icon);
    layout->addWidget(m_text, 1);
    // Only headings get an arrow, so m_arrow stays null for items and sub-items and restyle has to
    // check it.
    if (kind == Kind::Heading) {
        m_arrow = new QLabel(this);
        m_arrow->setFixedSize(iconSize, iconSize);
        layout->addWidget(m_arrow);
    }
    restyle();
}

QString DrawerTile::text() const
{
    return m_text->text();
}

void DrawerTile::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    restyle();
}

void DrawerTile::setFaded(bool faded)
{
    m_faded = faded;
    restyle();
}

void DrawerTile::setExpanded(bool expanded)
{
    m_expanded = expanded;
    restyle();
}

void DrawerTile::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    // The press is only remembered; the tap waits for the release.
    m_pressed = true;
    event->accept();
}

void DrawerTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Any release clears the flag, so a right-button release between a left press and its release
    // cancels the tap.
    const bool wasPressed = std::exchange(m_pressed, false);
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A press dragged off the tile is taken back, as with any button.
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit tapped();
}

void DrawerTile::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit tapped();
        return;
    // Other keys, Escape among them, go on to the parent widget.
    default:
        QFrame::keyPressEvent(event);
    }
}

void DrawerTile::restyle()
{
    const QColor disabled = QColor::fromRgba(TarvikPDV::disabledColor);
    // Faded wins over highlighted: a faded selected tile shows grey text and glyphs on the
    // highlight background.
    const QColor foreground = m_faded ? disabled : m_highlighted ? primary() : textColor;
    const QColor glyphColor = m_faded ? disabled : m_highlighted ? primary() : iconColor;

    QPalette tilePalette = palette();
    tilePalette.setColor(QPalette::Window, m_highlighted ? highlightBackground : Qt::white);
    setPalette(tilePalette);
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::WindowText, foreground);
    m_text->setPalette(textPalette);

    if (m_glyph)
        m_icon->setPixmap(ui::pixmap(*m_glyph, glyphColor, iconSize));
    if (m_arrow) {
        m_arrow->setPixmap(ui::pixmap(m_expanded ? ui::Glyph::ExpandLess : ui::Glyph::ExpandMore,
                                      glyphColor, iconSize));
    }

    // The effect is made once and kept while faded; setGraphicsEffect deletes the effect it
    // replaces, so clearing it frees the old one.
    if (m_faded && !graphicsEffect()) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(fadedOpacity);
        setGraphicsEffect(effect);
    } else if (!m_faded) {
        setGraphicsEffect(nullptr);
    }
}

} // namespace pdv
