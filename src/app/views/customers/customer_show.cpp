/*
 * Lists customers as cards under a header with a search field and a "Novo Cliente" button. Each
 * edit of the search text goes to CustomerSearch as its query, and the search's changed signal
 * rebuilds the result area. That area shows a prompt, a no-results text or one card per result. A
 * card's name opens the customer's details when the customer has an id. Its "Editar Cliente"
 * button opens the form with that customer, and the header button opens the same form empty.
 */
#include "customer_show.h"

#include "app/logic/customer_search.h"
#include "app/tarvik_pdv.h"
#include "app/widgets/list_page_header.h"
#include "customer_contact_line.h"
#include "customer_info.h"
#include "customer_search_field.h"
#include "my_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pdv {

namespace {

// The app's primary colour as an ARGB value, read once and used for the edit button's text.
const QColor primaryColor = QColor::fromRgba(TarvikPDV::primaryColor);

// A card's name: the one part of a card that answers a tap.
class CustomerName : public QLabel
{
public:
    CustomerName(const QString &text, std::function<void()> onTap)
        : QLabel(text)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("customerName"));
        setCursor(Qt::PointingHandCursor);
        // Maximum width keeps the label as wide as its text, so the blank part of the row does not
        // answer a tap.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 500; color: #1c1b1f;"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A tap counts only when the left button is released inside the label, so pressing and
        // then dragging out cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
        // Accepted either way, so the release does not travel on to the card.
        event->accept();
    }

private:
    std::function<void()> m_onTap;
};

QLabel *centredText(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: 20px; color: #424242;"));
    return label;
}

} // namespace

CustomerShow::CustomerShow(QWidget *parent)
    : QWidget(parent)
    , m_search(new CustomerSearch(this))
    , m_searchField(new CustomerSearchField)
    , m_content(new QWidget)
    , m_contentLayout(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("customerShow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The white palette shows only because the widget fills its own background.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    m_content->setObjectName(QStringLiteral("customerCards"));
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("customerScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Cards follow the scroll area's width; with no horizontal bar, long lines must fit or give
    // way.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->setSpacing(16);
    layout->addWidget(buildHeader());
    layout->addWidget(scroll, 1);

    connect(m_searchField, &QLineEdit::textChanged, m_search, &CustomerSearch::setQuery);
    connect(m_search, &CustomerSearch::changed, this, &CustomerShow::buildContent);
    // Builds the first state before any text is typed.
    buildContent();
}

QWidget *CustomerShow::buildHeader()
{
    QPushButton *create =
        headerActionButton(QStringLiteral("Novo Cliente"), QStringLiteral("customerNew"));
    // Nothing follows the form: the cards change with the next change of the search text.
    connect(create, &QPushButton::clicked, this, [] { MyDialog::open(); });
    return listPageHeader(QStringLiteral("CLIENTES"), QStringLiteral("customersTitle"),
                          m_searchField, create);
}

void CustomerShow::buildContent()
{
    // Empties the area, including stretch items, whose widget is null.
    while (QLayoutItem *item = m_contentLayout->takeAt(0)) {
        // Nothing in the result area is being tapped while the search changes.
        delete item->widget();
        delete item;
    }
    switch (m_search->content()) {
    case CustomerSearch::Content::Prompt:
        m_contentLayout->addWidget(
            centredText(CustomerSearch::promptText(), QStringLiteral("customerPrompt")));
        break;
    case CustomerSearch::Content::NoResults:
        m_contentLayout->addWidget(
            centredText(CustomerSearch::noResultsText(), QStringLiteral("customerNoResults")));
        break;
    case CustomerSearch::Content::Results:
        for (const Customer &customer : m_search->results())
            m_contentLayout->addWidget(customerCard(customer));
        // The trailing stretch keeps the cards packed at the top.
        m_contentLayout->addStretch(1);
        break;
    }
}

QWidget *CustomerShow::customerCard(const Customer &customer)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("customerCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(8, 12, 8, 0);
    column->setSpacing(8);

    // Copied out so the tap handler does not depend on the customer reference, which is only
    // borrowed.
    const std::optional<qint64> id = customer.id;
    column->addWidget(new CustomerName(customer.shortName.value_or(QString()),
                                       [id] {
                                           if (id)
                                               CustomerInfo::open(*id);
                                       }),
                      0, Qt::AlignLeft);

    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(new CustomerContactLine(customer), 1);
    auto *edit = new QPushButton(QStringLiteral("Editar Cliente"));
    edit->setObjectName(QStringLiteral("customerEdit"));
    edit->setFixedSize(130, 40);
    edit->setCursor(Qt::PointingHandCursor);
    edit->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px "
                                       "solid #79747e; border-radius: 20px; } "
                                       "QPushButton:hover { background: #e6edef; }")
                            .arg(primaryColor.name()));
    // The lambda holds its own copy of the customer, so the card can open the form even after the
    // search results change.
    connect(edit, &QPushButton::clicked, this, [customer] { MyDialog::open(customer); });
    row->addWidget(edit);
    column->addLayout(row);

    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("customerDivider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #e0e0e0; border: none;"));
    // A 1-pixel line, 4 pixels under the contact row, closes each card.
    column->addSpacing(4);
    column->addWidget(divider);
    return card;
}

} // namespace pdv
