/*
 * Builds the sales screen's cards as buttons painted as rounded rectangles in the primary colour.
 * Each card has a shadow and is reachable by Tab, but does not keep the focus after a click. An
 * item card lays its network picture, at half opacity, under white labels that let clicks through,
 * and on each resize fits the name to two lines using the accessible name. A search card centres
 * an icon beside two labels. The placeholder is a shimmer with the same height and width limits.
 */
#include "card_item.h"

#include "app/tarvik_pdv.h"
#include "sales_icons.h"
#include "ui/card_shadow.h"
#include "ui/focus_ring.h"
#include "ui/net_image.h"
#include "ui/overlay_host.h"
#include "ui/shimmer.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pdv {

namespace {

const QColor primaryColor = QColor::fromRgba(TarvikPDV::primaryColor);
constexpr qreal cornerRadius = 10;
// The search icon and "Pesquisar" side by side.
constexpr int minimumSearchWidth = 175;

// The label lets mouse events through to the card under it, so a click anywhere on the card
// presses it.
QLabel *whiteLabel(const QString &text, int size, bool bold, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("color: white; font-size: %1px; %2")
                             .arg(size)
                             .arg(bold ? QStringLiteral("font-weight: bold;") : QString()));
    return label;
}

void paintCard(QWidget *card)
{
    QPainter painter(card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(primaryColor);
    painter.drawRoundedRect(card->rect(), cornerRadius, cornerRadius);
}

// The name on two lines at most, broken between words. A first word wider than the line, and
// whatever does not fit on the second line, end in an ellipsis.
QString fittedName(const QString &name, const QFontMetrics &metrics, int width)
{
    // Extra spaces are dropped, and an empty or blank name gives an empty text.
    const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    QString first = words.constFirst();
    qsizetype next = 1;
    // Words join the first line while the line with the next word still fits; for example, "Corte
    // de cabelo" with room only for "Corte de" leaves "cabelo" for the second line.
    while (next < words.size() &&
           metrics.horizontalAdvance(first + QLatin1Char(' ') + words.at(next)) <= width)
        first += QLatin1Char(' ') + words.at(next++);
    first = metrics.elidedText(first, Qt::ElideRight, width);
    if (next == words.size())
        return first;
    // Here next is the index of the first word not on the first line; for example, with five words
    // and two on the first line, words 2 to 4 form the second.
    const QString rest = words.sliced(next).join(QLatin1Char(' '));
    return first + QLatin1Char('\n') + metrics.elidedText(rest, Qt::ElideRight, width);
}

// A card is reached with Tab but never keeps the focus, not even after a click of its own: with
// the focus on it, Space or Enter would add one more, or open its picker again.
void takeNoFocusOnClick(QAbstractButton *card)
{
    card->setFocusPolicy(Qt::TabFocus);
    ui::FocusRing::setCornerRadius(card, int(cornerRadius));
    QObject::connect(card, &QAbstractButton::clicked, card,
                     [card] { ui::OverlayHost::restFocus(card); });
}

void elevate(QWidget *card)
{
    // This replaces any effect the card has, including the opacity set by setDimmed, because a
    // widget holds one graphics effect at a time; undimming therefore puts a new shadow back.
    card->setGraphicsEffect(
        new ui::CardShadow(10, QPointF(0, 3), QColor(0, 0, 0, 90), cornerRadius, card));
}

} // namespace

CardItem::CardItem(const QString &name, const QString &detail, const QUrl &image, Quantity quantity,
                   Money amount, std::function<void(Quantity)> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_image(new ui::NetImage(this))
{
    setObjectName(QStringLiteral("cardItem"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(cardHeight);
    setAccessibleName(name);
    elevate(this);
    takeNoFocusOnClick(this);

    m_image->setObjectName(QStringLiteral("cardImage"));
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_image->setShape(ui::NetImage::Shape::Rectangle);
    m_image->setCornerRadius(cornerRadius);
    m_image->setOpacity(0.5);
    m_image->setFailurePicture(ui::NetImage::FailurePicture::ErrorIcon);
    m_image->setUrl(image);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    m_nameLabel = whiteLabel(name, 19, true, "cardName", this);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label follows the card's width; the name is fitted to it on each resize.
    m_nameLabel->setMinimumWidth(1);
    column->addWidget(m_nameLabel);
    column->addWidget(whiteLabel(QStringLiteral("R$") + amount.currencyTextWithoutSymbol(), 16,
                                 false, "cardPrice", this));
    column->addWidget(whiteLabel(detail, 15, true, "cardDetail", this));
    column->addStretch(1);

    // The quantity is captured at construction, so every tap hands the same one; a card with no
    // callback does nothing when tapped.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap), quantity] {
        if (onTap)
            onTap(quantity);
    });
}

void CardItem::setDimmed(bool dimmed)
{
    if (!dimmed) {
        elevate(this);
        return;
    }
    auto *opacity = new QGraphicsOpacityEffect(this);
    opacity->setOpacity(0.5);
    setGraphicsEffect(opacity);
}

void CardItem::paintEvent(QPaintEvent *)
{
    paintCard(this);
}

void CardItem::resizeEvent(QResizeEvent *event)
{
    // The picture covers the whole card and is lowered below the labels that the layout places
    // over it.
    m_image->setGeometry(rect());
    m_image->lower();
    QAbstractButton::resizeEvent(event);
    const QMargins margins = layout()->contentsMargins();
    // The label is polished first so that its font metrics include the size from its style sheet.
    m_nameLabel->ensurePolished();
    // The full name comes from accessibleName, since the label's text holds only the fitted one;
    // for example, a card 200 wide with 8-pixel margins fits the name into 184.
    m_nameLabel->setText(fittedName(accessibleName(), m_nameLabel->fontMetrics(),
                                    width() - margins.left() - margins.right()));
}

SearchCard::SearchCard(const QString &what, int width, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("searchCard"));
    setAccessibleName(QStringLiteral("Pesquisar ") + what);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(CardItem::cardHeight);
    setMaximumWidth(width);
    // A width below the minimum search width is kept as it is: 150 gives 150 both ways, while 250
    // lets the card shrink to 175.
    setMinimumWidth(qMin(width, minimumSearchWidth));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    elevate(this);
    takeNoFocusOnClick(this);

    auto *icon = new QLabel(this);
    icon->setPixmap(salesPixmap(SalesGlyph::Search, Qt::white, 48));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addStretch(1);
    texts->addWidget(whiteLabel(QStringLiteral("Pesquisar"), 20, false, "searchTitle", this));
    texts->addWidget(whiteLabel(what, 20, false, "searchWhat", this));
    texts->addStretch(1);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(icon);
    row->addLayout(texts);
    row->addStretch(1);
}

void SearchCard::paintEvent(QPaintEvent *)
{
    paintCard(this);
}

QWidget *placeholderCard(int width, QWidget *parent)
{
    auto *shimmer = new ui::Shimmer(parent);
    shimmer->setObjectName(QStringLiteral("placeholderCard"));
    shimmer->setCornerRadius(cornerRadius);
    shimmer->setFixedHeight(CardItem::cardHeight);
    // It gives way like the cards beside it.
    shimmer->setMaximumWidth(width);
    // It may shrink to 70% of its width, with integer division rounding down; for example, 205
    // gives a minimum of 143.
    shimmer->setMinimumWidth(width * 7 / 10);
    shimmer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return shimmer;
}

} // namespace pdv
