/*
 * Builds the quick-card area of the new-sale screen. show() asks quickCardLayout for the sections,
 * fills a fresh content widget with titles and with rows or wrapping groups of cards, then swaps
 * that widget in for the previous one. Product and service cards capture their item and emit
 * productTapped or serviceTapped with the quantity they report, and search cards forward their
 * clicks as searchProducts or searchServices. m_sections points at the layout of the content being
 * built, and addTitle, addRow and addWrap add to it, so they are only called from show() after it
 * is set.
 */
#include "quick_cards.h"

#include "card_item.h"
#include "quick_card_items.h"
#include "ui/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pdv {

namespace {

// rowGap spaces the sections vertically and also separates the cards of a wrapping group.
constexpr int rowGap = 10;
// A search card is 200 wide in a row of both lists, and 190 for products or 160 for services when
// that list is shown alone.
constexpr int searchWidthInRow = 200;
constexpr int productSearchWidthAlone = 190;
constexpr int serviceSearchWidthAlone = 160;

// A row of five cards and a search card is wider than the cards' area on smaller windows: the
// cards then give up some of their width rather than push the search card out of sight.
void fitWidth(QWidget *card, int width)
{
    card->setMaximumWidth(width);
    // Example: a card 150 wide may shrink down to 105, since the integer division rounds down.
    card->setMinimumWidth(width * 7 / 10);
    // A fixed vertical policy keeps the card at its hinted height, so only its width gives way.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

} // namespace

QuickCards::QuickCards(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("quickCards"));
    auto *layout = new QVBoxLayout(this);
    // No margins, so the swapped-in content fills the whole widget.
    layout->setContentsMargins(0, 0, 0, 0);
}

void QuickCards::show(const QList<Product> &products, const QList<Service> &services, int cardWidth)
{
    // The new sections are built aside and replace the old ones at once, so the area is never
    // drawn empty in between.
    auto *content = new QWidget;
    // From here on, the helpers add to the new content and not to the one still shown.
    m_sections = new QVBoxLayout(content);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(rowGap);
    switch (quickCardLayout(products.size(), services.size())) {
    case QuickCardLayout::Loading: {
        addTitle(QStringLiteral("SERVIÇOS"));
        // Two rows of five placeholders each, under a single services title.
        for (int row = 0; row < 2; ++row) {
            QList<QWidget *> cards;
            for (qsizetype i = 0; i < cardsInRow; ++i)
                cards.append(placeholderCard(cardWidth));
            addRow(cards);
        }
        break;
    }
    case QuickCardLayout::Both: {
        addTitle(QStringLiteral("SERVIÇOS"));
        QList<QWidget *> cards;
        for (qsizetype i = 0; i < cardsInRow; ++i) {
            // Only the first five services are shown, and placeholders pad a shorter list: for
            // example, 2 services give 2 cards and 3 placeholders.
            cards.append(i < services.size() ? serviceCard(services.at(i), cardWidth)
                                             : placeholderCard(cardWidth));
        }
        cards.append(searchCard(true, searchWidthInRow));
        addRow(cards);
        addTitle(QStringLiteral("PRODUTOS"));
        cards.clear();
        for (qsizetype i = 0; i < cardsInRow; ++i) {
            cards.append(i < products.size() ? productCard(products.at(i), cardWidth)
                                             : placeholderCard(cardWidth));
        }
        cards.append(searchCard(false, searchWidthInRow));
        addRow(cards);
        break;
    }
    case QuickCardLayout::ProductsOnly: {
        addTitle(QStringLiteral("PRODUTOS"));
        QList<QWidget *> cards;
        // Example: 14 products give 11 cards plus the search card, while 6 give six cards and no
        // search card, since 6 is not above sixShown.
        for (qsizetype i = 0; i < qMin(products.size(), cardsAlone); ++i)
            cards.append(productCard(products.at(i), cardWidth));
        if (products.size() > sixShown)
            cards.append(searchCard(false, productSearchWidthAlone));
        addWrap(cards);
        break;
    }
    case QuickCardLayout::ServicesOnly: {
        addTitle(QStringLiteral("SERVIÇOS"));
        QList<QWidget *> cards;
        for (qsizetype i = 0; i < qMin(services.size(), cardsAlone); ++i)
            cards.append(serviceCard(services.at(i), cardWidth));
        if (services.size() > sixShown)
            cards.append(searchCard(true, serviceSearchWidthAlone));
        addWrap(cards);
        break;
    }
    }
    // A card of the old sections may be the sender of the tap being handled: it goes from the
    // event loop.
    if (m_content) {
        // Hidden first, so that it no longer draws or takes space while it waits for deletion.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    // layout() is the QVBoxLayout made in the constructor, which holds only the current content.
    layout()->addWidget(content);
    content->show();
}

void QuickCards::addTitle(const QString &text)
{
    auto *title = new QLabel(text);
    title->setObjectName(QStringLiteral("sectionTitle"));
    title->setStyleSheet(QStringLiteral("color: #607d8b; font-size: 18px; font-weight: bold;"));
    m_sections->addWidget(title, 0, Qt::AlignLeft);
}

QWidget *QuickCards::productCard(const Product &product, int width)
{
    // The lambda holds its own copy of the product, so a tap still emits it after the lists passed
    // to show() are gone.
    auto *card =
        new CardItem(product.name.value_or(QString()), stockDetail(product), photoOf(product),
                     Quantity::fromUnits(1), priceOf(product.amount),
                     [this, product](Quantity quantity) { emit productTapped(product, quantity); });
    fitWidth(card, width);
    card->setDimmed(!isInStock(product));
    return card;
}

QWidget *QuickCards::serviceCard(const Service &service, int width)
{
    auto *card =
        new CardItem(service.name.value_or(QString()), QString(), photoOf(service),
                     Quantity::fromUnits(1), priceOf(service.amount),
                     [this, service](Quantity quantity) { emit serviceTapped(service, quantity); });
    fitWidth(card, width);
    return card;
}

QWidget *QuickCards::searchCard(bool forServices, int width)
{
    auto *card = new SearchCard(
        forServices ? QStringLiteral("Serviços") : QStringLiteral("Produtos"), width);
    card->setObjectName(forServices ? QStringLiteral("searchServices")
                                    : QStringLiteral("searchProducts"));
    if (forServices)
        connect(card, &QAbstractButton::clicked, this, &QuickCards::searchServices);
    else
        connect(card, &QAbstractButton::clicked, this, &QuickCards::searchProducts);
    return card;
}

void QuickCards::addRow(const QList<QWidget *> &cards)
{
    // Spread evenly: equal space around every card.
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // A stretch before the first card and one after each card give n cards n+1 equal gaps.
    row->addStretch(1);
    for (QWidget *card : cards) {
        row->addWidget(card);
        row->addStretch(1);
    }
    m_sections->addLayout(row);
}

void QuickCards::addWrap(const QList<QWidget *> &cards)
{
    auto *area = new QWidget;
    // The FlowLayout moves cards that do not fit to a new line, rowGap apart.
    auto *flow = new ui::FlowLayout(area, rowGap);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *card : cards)
        flow->addWidget(card);
    m_sections->addWidget(area);
}

} // namespace pdv
