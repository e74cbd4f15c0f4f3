/*
 * Builds the customer picker: text typed in the search field goes to CustomerSearch through
 * setQuery, and each changed signal rebuilds the result area as a prompt, a no-results line or one
 * tile per customer. The tiles are then handed to ResultCursor for keyboard walking. Choosing a
 * tile or "Remover Cliente" calls the callback and then emits finished, and open() wires finished
 * to dismiss the overlay. "Editar Cliente" and "Novo Cliente" open MyDialog over the picker
 * without closing it.
 */
#include "modal_sales_type.h"

#include "app/logic/customer_search.h"
#include "app/tarvik_pdv.h"
#include "customer_contact_line.h"
#include "customer_search_field.h"
#include "my_dialog.h"
#include "ui/elided_label.h"
#include "ui/hover_button.h"
#include "ui/overlay_host.h"
#include "ui/result_cursor.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

namespace pdv {

namespace {

// The name handed to the callback, with no id, when the customer is removed from the sale.
const QString counterSaleName = QStringLiteral("VENDA BALCÃO");
// Read as an ARGB value; used as the text colour of each tile's "Editar Cliente" button.
const QColor primaryColor = QColor::fromRgba(TarvikPDV::primaryColor);

// One result: the whole box is the button that chooses the customer.
class CustomerTile : public ui::HoverButton
{
public:
    explicit CustomerTile(QWidget *parent = nullptr)
        : ui::HoverButton(8, parent)
    {
        setObjectName(QStringLiteral("customerTile"));
        // A button would not be narrower than its texts: the tile takes the list's width, its
        // long texts end in "…" and "Editar Cliente" stays clear of the scroll bar.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

protected:
    // The tile draws only HoverButton's box in white, not a native button face.
    void paintEvent(QPaintEvent *) override { paintBox(Qt::white); }

    // The texts let every tap through to the tile, so the tile is where the pointer rests: it
    // shows the whole of the name or e-mail under it when that is drawn cut.
    bool event(QEvent *event) override
    {
        // Only tool-tip events are handled here; every other event keeps the HoverButton
        // behaviour.
        if (event->type() != QEvent::ToolTip)
            return ui::HoverButton::event(event);
        const auto *help = static_cast<QHelpEvent *>(event);
        // findChildren searches all descendants, so the name label and any ElidedLabel inside the
        // contact line are checked. The first visible label under the pointer whose shown text
        // differs from its full text (it was elided) gets the tip.
        for (ui::ElidedLabel *label : findChildren<ui::ElidedLabel *>()) {
            const QRect area(label->mapTo(this, QPoint(0, 0)), label->size());
            if (label->isVisible() && area.contains(help->pos()) &&
                label->shownText() != label->text()) {
                QToolTip::showText(help->globalPos(), label->text(), label);
                return true;
            }
        }
        // Nothing cut lies under the pointer, so any open tip is hidden. Returning true without
        // calling the base keeps the base class from showing a tip of its own.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
};

// Wrapped, centred grey text at the given pixel size; the name becomes the object name.
QLabel *centredText(const QString &text, int pixelSize, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: %1px; color: #424242;").arg(pixelSize));
    return label;
}

// Styles a dialog action and returns the same button so it can wrap addAction. Only
// "customerClose" gets dark text, because its background is light grey; every other action gets
// white text.
QPushButton *coloredAction(QPushButton *button, const QString &name, const QString &background)
{
    button->setObjectName(name);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; "
                                         "border-radius: 4px; padding: 8px 16px; }")
                              .arg(background, name == QStringLiteral("customerClose")
                                                   ? QStringLiteral("#1c1b1f")
                                                   : QStringLiteral("white")));
    return button;
}

} // namespace

ModalSalesType::ModalSalesType(Callback onSelected, QWidget *parent)
    : ui::AlertDialog(QString(), parent)
    , m_onSelected(std::move(onSelected))
    , m_search(new CustomerSearch(this))
    , m_searchField(new CustomerSearchField)
    , m_resultArea(new QWidget)
    , m_resultLayout(new QVBoxLayout(m_resultArea))
    , m_cursor(new ui::ResultCursor(this))
{
    setObjectName(QStringLiteral("modalSalesType"));
    setFixedSize(dialogWidth, dialogHeight);
    // The rule is appended so the AlertDialog's own style sheet stays in force; only the card gets
    // the grey background.
    setStyleSheet(styleSheet() +
                  QStringLiteral("QFrame[alertCard=\"true\"] { background: #eeeeee; }"));

    m_resultArea->setObjectName(QStringLiteral("customerResults"));
    m_resultLayout->setContentsMargins(0, 0, 0, 0);
    m_resultLayout->setSpacing(10);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("customerScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the viewport's width, and with the horizontal bar off the tiles
    // shrink and elide instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #customerResults { background: "
                                         "transparent; }"));
    // The transparent viewport lets the card's grey show around the white tiles.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(m_resultArea);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(m_searchField);
    // Stretch 1 gives the scroll area all the height left under the search field.
    column->addWidget(scroll, 1);
    setContent(content);
    // The overlay hands the focus to the search field as the picker shows.
    setFocusProxy(m_searchField);

    QPushButton *close = coloredAction(addAction(QStringLiteral("Fechar")),
                                       QStringLiteral("customerClose"), QStringLiteral("#e0e0e0"));
    QPushButton *remove =
        coloredAction(addAction(QStringLiteral("Remover Cliente")),
                      QStringLiteral("customerRemove"), QStringLiteral("#f44336"));
    QPushButton *create = coloredAction(addAction(QStringLiteral("Novo Cliente")),
                                        QStringLiteral("customerNew"), QStringLiteral("#4caf50"));
    // Closing calls no callback; the sale keeps whatever customer it had.
    connect(close, &QPushButton::clicked, this, &ModalSalesType::finished);
    connect(remove, &QPushButton::clicked, this, [this] { choose(std::nullopt, counterSaleName); });
    // Nothing follows the form: the results stay as they are until the text changes.
    connect(create, &QPushButton::clicked, this, [] { MyDialog::open(); });

    // Connected before setQuery, so the cursor is reset before the new query reaches the search.
    connect(m_searchField, &QLineEdit::textChanged, m_cursor, &ui::ResultCursor::reset);
    connect(m_searchField, &QLineEdit::textChanged, m_search, &CustomerSearch::setQuery);
    connect(m_search, &CustomerSearch::changed, this, &ModalSalesType::buildContent);
    // One build up front, so the area shows the search's initial content before any change signal.
    buildContent();
}

ui::Overlay *ModalSalesType::open(Callback onSelected)
{
    auto *modal = new ModalSalesType(std::move(onSelected));
    // Every path that emits finished (a choice, "Remover Cliente", "Fechar") dismisses this
    // overlay.
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal);
    connect(modal, &ModalSalesType::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

void ModalSalesType::buildContent()
{
    // takeAt(0) until empty removes every item, including the stretch added after the tiles; that
    // spacer has no widget, and deleting a null widget does nothing.
    while (QLayoutItem *item = m_resultLayout->takeAt(0)) {
        // Nothing in the result area is being tapped while the search changes.
        delete item->widget();
        delete item;
    }
    // Stays empty for the prompt and no-results cases, so the cursor then has nothing to walk.
    QList<ui::HoverButton *> tiles;
    switch (m_search->content()) {
    case CustomerSearch::Content::Prompt:
        m_resultLayout->addWidget(
            centredText(CustomerSearch::promptText(), 25, QStringLiteral("customerPrompt")));
        break;
    case CustomerSearch::Content::NoResults:
        m_resultLayout->addWidget(
            centredText(CustomerSearch::noResultsText(), 16, QStringLiteral("customerNoResults")));
        break;
    case CustomerSearch::Content::Results:
        for (const Customer &customer : m_search->results()) {
            tiles.append(customerTile(customer));
            m_resultLayout->addWidget(tiles.constLast());
        }
        // The stretch keeps the tiles packed at the top when they do not fill the area.
        m_resultLayout->addStretch(1);
        break;
    }
    m_cursor->setResults(tiles);
}

ui::HoverButton *ModalSalesType::customerTile(const Customer &customer)
{
    auto *tile = new CustomerTile;
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    // A customer without a short name shows an empty name line.
    auto *name = new ui::ElidedLabel(customer.shortName.value_or(QString()));
    name->setObjectName(QStringLiteral("customerName"));
    name->setStyleSheet(QStringLiteral("font-size: 20px; color: #1c1b1f;"));
    // Clicks pass through to the tile, which is also why the tile's event() handles the tool tips.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(name);
    texts->addWidget(new CustomerContactLine(customer));
    row->addLayout(texts, 1);

    auto *edit = new QPushButton(QStringLiteral("Editar Cliente"));
    edit->setObjectName(QStringLiteral("customerEdit"));
    // A radius of 20 on a 40 px height gives the button round ends.
    edit->setFixedSize(130, 40);
    edit->setCursor(Qt::PointingHandCursor);
    edit->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px "
                                       "solid #79747e; border-radius: 20px; } "
                                       "QPushButton:hover { background: #e6edef; }")
                            .arg(primaryColor.name()));
    row->addWidget(edit, 0, Qt::AlignVCenter);

    // The customer is captured by value, so the lambda stays valid after the results are rebuilt.
    connect(tile, &QAbstractButton::clicked, this,
            [this, customer] { choose(customer.id, customer.shortName.value_or(QString())); });
    // The form opens over the picker; the picker keeps its results when it closes.
    connect(edit, &QPushButton::clicked, this, [customer] { MyDialog::open(customer); });
    return tile;
}

void ModalSalesType::choose(std::optional<qint64> id, const QString &name)
{
    // The callback is optional; finished is emitted either way, so the picker always closes.
    if (m_onSelected)
        m_onSelected(id, name);
    emit finished();
}

} // namespace pdv
