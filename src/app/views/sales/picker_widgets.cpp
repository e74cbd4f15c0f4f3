/*
 * Builds the widgets that the pickers share: a search field with a magnifier painted in code,
 * styled buttons, a shimmering placeholder grid and its scrolling area, and PickerListView, which
 * shows a model's rows through a small pool of row widgets. The pool sits in a grid between two
 * fixed spacers, and the spacers' heights stand for the rows that have no widgets, so the scroll
 * bar spans the whole model. Each scroll, model signal or key press sets m_first, the model row
 * shown by the first slot, and rebinds the slots. The dialog's key presses move the current row,
 * and a hidden button is the dialog's primary action. The first show starts a timer that ends the
 * loading state.
 */
#include "picker_widgets.h"

#include "ui/alert_dialog.h"
#include "ui/button_caption.h"
#include "ui/elided_label.h"
#include "ui/shimmer.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace pdv::sales {

namespace {

// The row count of every placeholder that pickerPlaceholder builds.
constexpr int placeholderRows = 10;

// No icon theme can be counted on offscreen, so the magnifier is drawn here, once.
QIcon drawMagnifier()
{
    // A transparent 24×24 canvas. The ring's centre is (9.5, 9.5) and its radius 5.5, so its
    // lower-right point is near (13.4, 13.4), and the handle drawn from (13.5, 13.5) to (20, 20)
    // starts on the ring.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x49, 0x45, 0x4F), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QRectF(4, 4, 11, 11));
    painter.drawLine(QPointF(13.5, 13.5), QPointF(20, 20));
    return QIcon(pixmap);
}

QIcon magnifier()
{
    // A function-local static: it is drawn on the first call only, which must come after the
    // application object exists because a QPixmap is painted, and every later field shares the
    // same icon.
    static const QIcon icon = drawMagnifier();
    return icon;
}

} // namespace

QLineEdit *pickerSearchField(const QString &hint)
{
    // Returned without a parent; the layout it is added to takes it.
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("pickerSearch"));
    field->setPlaceholderText(hint);
    field->addAction(magnifier(), QLineEdit::LeadingPosition);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; font-size: 16px; "
                                        "padding: 10px; border: 1px solid #c4c4c4; "
                                        "border-radius: 4px; }"));
    return field;
}

QPushButton *pickerCloseButton()
{
    auto *button = new QPushButton(QStringLiteral("Fechar"));
    button->setObjectName(QStringLiteral("pickerClose"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: #e0e0e0; color: #1c1b1f; "
                                         "border: none; border-radius: 4px; "
                                         "padding: 8px 20px; font-size: 14px; }"));
    return button;
}

// The order matters: the content goes in first, then the search field becomes the dialog's focus
// proxy, so focus given to the dialog lands in the field.
QPushButton *layOutPicker(ui::AlertDialog *dialog, QLineEdit *search, PickerListView *list)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(search);
    column->addWidget(list);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    QPushButton *close = pickerCloseButton();
    closeRow->addWidget(close);
    column->addLayout(closeRow);
    dialog->setContent(content);
    dialog->setFocusProxy(search);

    // The key filter goes on the dialog, not on the field, so it sees the key presses that reach
    // the dialog; the list's current row is cleared whenever the search text changes.
    list->followKeys(dialog, search);
    // Returned so the caller can connect it: nothing here closes the dialog.
    return close;
}

QPushButton *pickerAddButton()
{
    auto *button = new QPushButton(QStringLiteral("Adicionar"));
    button->setObjectName(QStringLiteral("pickerAdd"));
    button->setCursor(Qt::PointingHandCursor);
    // The disabled style matters because bind enables or disables each row's button from the row's
    // addable value.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: #00374b; color: white; border: none; border-radius: 4px; "
        "padding: 8px 16px; font-size: 14px; }"
        "QPushButton:disabled { background: #999999; }"));
    return button;
}

QPushButton *pickerStepButton(const QString &text, const QString &objectName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    // A fixed 32×32 size with a 16 px corner radius, half the side, makes the button a circle.
    button->setFixedSize(32, 32);
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #c4c4c4; "
                                         "border-radius: 16px; background: white; "
                                         "font-size: 18px; color: #00374b; }"));
    return button;
}

Money pickerPrice(const std::optional<QString> &amount)
{
    // Forwards the amount to pickerItemPrice, which does the reading.
    return pickerItemPrice(amount);
}

QString pickerPriceText(Money price)
{
    // Forwards to pickerItemPriceText, which builds the text.
    return pickerItemPriceText(price);
}

QWidget *pickerPlaceholder(int columns)
{
    auto *placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("pickerPlaceholder"));
    auto *grid = new QGridLayout(placeholder);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    // placeholderRows × columns cells: with the 5 columns PickerListView asks for, that is 50
    // Shimmer cells. A columns value of 0 or less leaves the grid empty.
    for (int row = 0; row < placeholderRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto *cell = new ui::Shimmer;
            cell->setCornerRadius(4);
            cell->setFixedHeight(24);
            grid->addWidget(cell, row, column);
        }
    }
    return placeholder;
}

QWidget *pickerScrollArea(const QString &objectName, QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the area's width, and there is no horizontal bar: the columns must fit
    // the width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(100);
    scroll->setFixedHeight(500);
    scroll->setWidget(content);
    return scroll;
}

namespace {

constexpr int placeholderColumns = 5;
// Used as the grid's margin and again in placeRows and showRow when a scroll value is turned into
// a row, so the three places must agree.
constexpr int tableMargin = 8;
constexpr int rowSpacing = 8;
constexpr int columnSpacing = 16;
// Row widgets kept past the rows that fit the area: the one cut at its bottom edge, and one for
// a scroll that has not been bound yet.
constexpr int spareRows = 2;

// The rows' scrolling area; it lets its list move past the row widgets at the edge before Tab
// goes on, so that Tab walks every row.
class RowsScrollArea : public QScrollArea
{
public:
    // Empty unless set; then the area behaves as a plain QScrollArea.
    std::function<void(bool next)> beforeFocusMove;

protected:
    // A Tab or Backtab inside any row widget climbs the parent chain to here. The hook runs first,
    // so the list can scroll and rebind before the base class picks the next widget among those
    // now in place.
    bool focusNextPrevChild(bool next) override
    {
        if (beforeFocusMove)
            beforeFocusMove(next);
        return QScrollArea::focusNextPrevChild(next);
    }
};

void retire(QWidget *widget)
{
    // The widget may hold the button whose click led here: it goes once that click is over, and
    // leaves the tree at once so that only the widgets shown are found.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

// The widgets of one row on screen.
struct PickerListView::Slot
{
    // quantity lives inside quantityCell. minus and plus are null for a row without steps, and
    // stock is null without the stock column.
    PickerNameCell *name = nullptr;
    QLabel *price = nullptr;
    QWidget *quantityCell = nullptr;
    QLabel *quantity = nullptr;
    QPushButton *minus = nullptr;
    QPushButton *plus = nullptr;
    QLabel *stock = nullptr;
    QPushButton *add = nullptr;
    // Which kind of quantity cell was built, so that bind rebuilds the cell only when a row of the
    // other kind lands in this slot.
    bool steppable = false;

    // The grid's cells in column order, with the quantity cell counted once as a whole. They are
    // retired together, and they are measured for the row height.
    QList<QWidget *> cells() const
    {
        QList<QWidget *> all{name, price, quantityCell};
        if (stock)
            all << stock;
        all << add;
        return all;
    }

    // A row's Tab order. placeRows restores focus by position in this list: position 2 is plus in
    // a steppable row, but a weighed row's list has two entries, so it is clamped to 1,
    // "Adicionar".
    QList<QWidget *> focusable() const
    {
        QList<QWidget *> chain{name};
        if (minus)
            chain << minus << plus;
        chain << add;
        return chain;
    }
};

PickerListView::PickerListView(const QString &objectName, const QString &scrollName,
                               const QString &tableName, PickerRows *rows, bool withStock,
                               QWidget *parent)
    : QWidget(parent)
    , m_rows(rows)
    , m_scrollName(scrollName)
    , m_withStock(withStock)
    , m_column(new QVBoxLayout(this))
    , m_choose(new QPushButton(this))
{
    setObjectName(objectName);
    setMaximumHeight(550);
    m_column->setContentsMargins(0, 0, 0, 0);
    // The view becomes the model's parent, so the model is deleted with the view.
    m_rows->setParent(this);
    // m_choose is never on screen and never takes focus; it exists to be the dialog's primary
    // action, and it chooses m_current only while that is a model row.
    m_choose->hide();
    m_choose->setFocusPolicy(Qt::NoFocus);
    connect(m_choose, &QPushButton::clicked, this, [this] {
        if (m_current >= 0 && m_current < m_rows->rowCount())
            nameTapped(m_current);
    });

    auto *scroll = new RowsScrollArea;
    scroll->beforeFocusMove = [this](bool next) {
        beforeFocusMove(next);
    };
    m_scroll = scroll;
    m_scroll->setObjectName(scrollName);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setMinimumHeight(100);
    // The same sizes as pickerScrollArea, so the placeholder and the rows take the same room;
    // resizePool reads this height to count the slots.
    m_scroll->setFixedHeight(500);
    auto *holder = new QWidget;
    auto *stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The spacers' heights are set by placeRows: the rows before m_first and the rows after the
    // last slot, each at one pitch.
    m_above = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_below = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_pool = new QWidget;
    m_pool->setObjectName(tableName);
    m_grid = new QGridLayout(m_pool);
    m_grid->setContentsMargins(tableMargin, tableMargin, tableMargin, tableMargin);
    m_grid->setHorizontalSpacing(columnSpacing);
    m_grid->setVerticalSpacing(rowSpacing);
    // The name column takes all extra width.
    m_grid->setColumnStretch(0, 1);
    stack->addSpacerItem(m_above);
    stack->addWidget(m_pool);
    stack->addSpacerItem(m_below);
    m_scroll->setWidget(holder);
    // Shown only by showBody once the rows are the body.
    m_scroll->hide();
    m_column->addWidget(m_scroll);
    // Every scroll value rebinds the slots to the rows now under them.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PickerListView::placeRows);

    // Another answer is shown from its top.
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        // Back to the top without a valueChanged, because placeRows would bind the old rows at the
        // old offset.
        m_first = 0;
        {
            // The row widgets are bound to the new rows below, not to the old ones here.
            const QSignalBlocker quiet(m_scroll->verticalScrollBar());
            m_scroll->verticalScrollBar()->setValue(0);
        }
        refresh();
    });
    // Inserted, removed or reordered rows change the count and the binding, so the whole list is
    // worked out again.
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, &PickerListView::refresh);
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this, &PickerListView::refresh);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, &PickerListView::refresh);
    connect(m_rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (m_body != Body::Rows)
                    return;
                // Only the changed rows that a slot shows are rebound. With m_first 10 and 7
                // slots, a change of rows 5 to 12 rebinds rows 10 to 12 in slots 0 to 2; a change
                // of row 30 gives from 30 > to 16, so nothing is rebound or emitted.
                const int from = qMax(topLeft.row(), m_first);
                const int to = qMin(bottomRight.row(), m_first + int(m_slots.size()) - 1);
                for (int row = from; row <= to; ++row)
                    bind(row - m_first);
                if (from <= to)
                    emit bodyChanged();
            });
}

PickerListView::~PickerListView()
{
    // The Slot structs are plain allocations; their widgets belong to the pool, and deleting the
    // structs leaves the widgets alone.
    qDeleteAll(m_slots);
}

QScrollArea *PickerListView::rowsArea() const
{
    // Null while the message or the placeholder is shown.
    return m_body == Body::Rows ? m_scroll : nullptr;
}

void PickerListView::followKeys(ui::AlertDialog *dialog, QLineEdit *search)
{
    m_dialog = dialog;
    dialog->installEventFilter(this);
    connect(search, &QLineEdit::textChanged, this, [this] { moveCurrent(-1); });
}

void PickerListView::refresh()
{
    // A message wins over loading, and loading wins over rows.
    if (!message().isEmpty())
        showBody(Body::Message);
    else if (isLoading())
        showBody(Body::Placeholder);
    else
        showBody(Body::Rows);
    if (m_body == Body::Message)
        static_cast<QLabel *>(m_message.data())->setText(message());
    if (m_body == Body::Rows) {
        resizePool();
        // After the slot count may have changed, m_first is clamped so that the last slot does not
        // pass the last row: with 30 rows and 7 slots, 28 becomes 23.
        m_first = qBound(0, m_first, qMax(0, m_rows->rowCount() - int(m_slots.size())));
        bindAll();
        placeRows();
    }
    // A list shown anew keeps the place of the current row, while there is one there.
    moveCurrent(m_current < m_rows->rowCount() && m_body == Body::Rows ? m_current : -1);
    emit bodyChanged();
}

void PickerListView::showBody(Body body)
{
    // Staying on the same body keeps its widgets; refresh still updates the message text
    // afterwards.
    if (body == m_body)
        return;
    // A message or placeholder is made anew each time it is entered and retired when it is left.
    if (m_message && body != Body::Message)
        retire(m_message);
    if (m_placeholder && body != Body::Placeholder)
        retire(m_placeholder);
    if (body != Body::Rows) {
        m_scroll->hide();
        // Rows not shown are not there to be found.
        setSlotCount(0);
    }
    if (body == Body::Message) {
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("productsMessage"));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(100);
        label->setStyleSheet(QStringLiteral("font-size: 16px; color: #49454f;"));
        m_message = label;
        m_column->addWidget(label);
    } else if (body == Body::Placeholder) {
        // It carries the rows' scroll name, so a lookup by that name finds whichever scrolling
        // area is shown.
        m_placeholder = pickerScrollArea(m_scrollName, pickerPlaceholder(placeholderColumns));
        m_column->addWidget(m_placeholder);
    } else if (body == Body::Rows) {
        m_scroll->show();
    }
    m_body = body;
}

int PickerListView::rowPitch()
{
    // The pitch is measured once and kept; it is 0 while there are no slots to measure.
    if (m_pitch > 0 || m_slots.isEmpty())
        return m_pitch;
    // Every row has the same cells, so one row widget tells the height of them all. Its cells
    // are not shown yet: their own hints tell.
    m_pool->ensurePolished();
    int height = 0;
    for (const QWidget *cell : m_slots.constFirst()->cells())
        height = qMax(height, qBound(cell->minimumHeight(), cell->sizeHint().height(),
                                     cell->maximumHeight()));
    m_pitch = height + rowSpacing;
    return m_pitch;
}

void PickerListView::resizePool()
{
    const int count = m_rows->rowCount();
    // A first slot is needed before anything can be measured.
    if (m_slots.isEmpty() && count > 0)
        setSlotCount(1);
    const int pitch = rowPitch();
    // With a 500 px area and a 40 px pitch, 500 / 40 = 12 rows fit, plus the 2 spares make 14
    // slots; a 5-row model gets 5. With no pitch yet, one slot.
    const int fitting = pitch > 0 ? m_scroll->height() / pitch + spareRows : 1;
    setSlotCount(qMin(count, fitting));
}

void PickerListView::setSlotCount(int count)
{
    const int before = int(m_slots.size());
    if (count == before)
        return;
    while (m_slots.size() < count)
        addSlot();
    while (m_slots.size() > count) {
        // Slots leave from the end; the struct is freed when this scope ends, after its cells are
        // retired.
        const std::unique_ptr<Slot> slot(m_slots.takeLast());
        for (QWidget *cell : slot->cells())
            retire(cell);
    }
    // The room left under the rows goes to the row after them.
    m_grid->setRowStretch(before, 0);
    m_grid->setRowStretch(count, 1);
}

void PickerListView::addSlot()
{
    const int index = int(m_slots.size());
    auto *slot = new Slot;
    m_slots.append(slot);
    slot->name = new PickerNameCell(QString(), 0);
    // The slot's index is fixed at creation, and the row is worked out at click time, so the
    // button acts on whatever row the slot shows then.
    connect(slot->name, &QAbstractButton::clicked, this, [this, index] {
        const int row = m_first + index;
        if (row < m_rows->rowCount())
            nameTapped(row);
    });
    m_grid->addWidget(slot->name, index, 0);

    slot->price = new QLabel;
    slot->price->setObjectName(QStringLiteral("pickerPrice"));
    m_grid->addWidget(slot->price, index, 1);

    // Every slot starts with steps; bind rebuilds the cell if its row is weighed.
    buildQuantityCell(*slot, true);

    // Column 3 holds the stock when there is one, and "Adicionar" then moves to 4.
    int column = 3;
    if (m_withStock) {
        slot->stock = new QLabel;
        slot->stock->setObjectName(QStringLiteral("pickerStock"));
        m_grid->addWidget(slot->stock, index, column++);
    }

    slot->add = pickerAddButton();
    connect(slot->add, &QPushButton::clicked, this, [this, index] {
        const int row = m_first + index;
        if (row < m_rows->rowCount())
            addTapped(row);
    });
    m_grid->addWidget(slot->add, index, column);
    // Filled at once from its row, so a new slot never shows empty texts.
    bind(index);
}

void PickerListView::buildQuantityCell(Slot &slot, bool steppable)
{
    // The slot must already be in m_slots; addSlot appends it before calling here.
    const int index = int(m_slots.indexOf(&slot));
    if (slot.quantityCell)
        retire(slot.quantityCell);
    slot.steppable = steppable;
    slot.quantityCell = new QWidget;
    auto *steps = new QHBoxLayout(slot.quantityCell);
    steps->setContentsMargins(0, 0, 0, 0);
    slot.quantity = new QLabel;
    slot.quantity->setObjectName(QStringLiteral("pickerQuantity"));
    slot.quantity->setAlignment(Qt::AlignCenter);
    slot.quantity->setMinimumWidth(48);
    slot.minus = nullptr;
    slot.plus = nullptr;
    // A weighed product's quantity comes from the scale: it has no steps.
    if (!steppable) {
        steps->addWidget(slot.quantity);
    } else {
        slot.minus = pickerStepButton(QStringLiteral("−"), QStringLiteral("pickerMinus"));
        slot.plus = pickerStepButton(QStringLiteral("+"), QStringLiteral("pickerPlus"));
        connect(slot.minus, &QPushButton::clicked, this, [this, index] {
            if (m_first + index < m_rows->rowCount())
                m_rows->decrease(m_first + index);
        });
        connect(slot.plus, &QPushButton::clicked, this, [this, index] {
            if (m_first + index < m_rows->rowCount())
                m_rows->increase(m_first + index);
        });
        steps->addWidget(slot.minus);
        steps->addWidget(slot.quantity);
        steps->addWidget(slot.plus);
    }
    m_grid->addWidget(slot.quantityCell, index, 2);
    // add is still null on a slot's first build, whose widgets were created in Tab order; only a
    // rebuild needs the order set again.
    if (slot.add) {
        // The cell built anew keeps its place between the name and "Adicionar" for Tab.
        const QList<QWidget *> chain = slot.focusable();
        for (qsizetype link = 1; link < chain.size(); ++link)
            QWidget::setTabOrder(chain.at(link - 1), chain.at(link));
    }
}

void PickerListView::bind(int index)
{
    Slot &slot = *m_slots.at(index);
    const QModelIndex row = m_rows->index(m_first + index);
    // A slot past the model's rows keeps what it showed.
    if (!row.isValid())
        return;
    slot.name->setItem(row.data(PickerRows::NameRole).toString(),
                       row.data(PickerRows::IdRole).toLongLong(),
                       row.data(PickerRows::WholeNameRole).toString());
    slot.price->setText(row.data(PickerRows::PriceTextRole).toString());
    const bool steppable = row.data(PickerRows::SteppableRole).toBool();
    if (steppable != slot.steppable)
        buildQuantityCell(slot, steppable);
    slot.quantity->setText(row.data(PickerRows::QuantityTextRole).toString());
    if (slot.stock)
        slot.stock->setText(row.data(PickerRows::StockTextRole).toString());
    // Whether the row can be added comes from the model.
    slot.add->setEnabled(row.data(PickerRows::AddableRole).toBool());
}

void PickerListView::bindAll()
{
    for (int index = 0; index < m_slots.size(); ++index)
        bind(index);
    markCurrent();
}

void PickerListView::placeRows()
{
    if (m_body != Body::Rows || m_slots.isEmpty())
        return;
    const int pitch = rowPitch();
    const int count = m_rows->rowCount();
    const int shown = int(m_slots.size());
    const int value = m_scroll->verticalScrollBar()->value();
    // Example: value 410, pitch 40: (410 − 8) / 40 = 10. With 100 rows and 14 slots the bound is
    // 86, so the first slot shows row 10.
    const int first = qBound(0, (value - tableMargin) / qMax(pitch, 1), qMax(0, count - shown));

    // The focus stays on the row it was on, in whichever row widget shows that row now.
    int focusRow = -1;
    int focusCell = -1;
    QWidget *focused = window()->focusWidget();
    // The focused widget is located as a model row and a place in its slot's Tab order before the
    // slots are rebound.
    for (int index = 0; focused && index < shown; ++index) {
        const qsizetype cell = m_slots.at(index)->focusable().indexOf(focused);
        if (cell >= 0) {
            focusRow = m_first + index;
            focusCell = int(cell);
        }
    }

    const bool moved = first != m_first;
    m_first = first;
    if (moved)
        bindAll();
    const int above = first * pitch;
    // Continuing the example: above is 10 × 40 = 400, below is (100 − 10 − 14) × 40 = 3040, and
    // the pool is 8 + 14 × 40 = 568, making 4008 = 8 + 100 × 40, the height that all the rows
    // would take.
    const int below = (count - first - shown) * pitch;
    // The rows' height is known before their widgets are shown: the list's height is right from
    // the start, and so is the scroll bar.
    const int rowsHeight = tableMargin + shown * pitch;
    // The layout is touched only when a height differs.
    if (m_above->sizeHint().height() != above || m_below->sizeHint().height() != below ||
        m_pool->minimumHeight() != rowsHeight) {
        m_pool->setMinimumHeight(rowsHeight);
        m_above->changeSize(0, above, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_below->changeSize(0, below, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // A spacer's new size is ignored until its layout is invalidated; activate applies it at
        // once.
        m_scroll->widget()->layout()->invalidate();
        m_scroll->widget()->layout()->activate();
        // The scroll bar takes the new height now, not at the next turn of the event loop.
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(m_scroll, &request);
    }
    // The focus follows its row only when the first row moved and that row is still bound; the
    // place is clamped because a row of the other kind has a different number of buttons.
    if (moved && focusRow >= first && focusRow < first + shown) {
        const QList<QWidget *> chain = m_slots.at(focusRow - first)->focusable();
        chain.at(qMin(focusCell, int(chain.size()) - 1))->setFocus(Qt::OtherFocusReason);
    }
    if (moved)
        emit bodyChanged();
}

PickerNameCell *PickerListView::showRow(int row)
{
    if (m_body != Body::Rows || row < 0 || row >= m_rows->rowCount() || m_slots.isEmpty())
        return nullptr;
    const int pitch = rowPitch();
    const int height = pitch - rowSpacing;
    // As a scrolling area shows a widget: with 50 pixels around it where there is room.
    m_scroll->ensureVisible(0, tableMargin + row * pitch + height / 2, 0, height / 2 + 50);
    // Called even when the scroll value did not change, which sends no valueChanged.
    placeRows();
    if (row < m_first || row >= m_first + m_slots.size())
        return nullptr;
    return m_slots.at(row - m_first)->name;
}

QWidget *PickerListView::rowCell(int row, const QString &objectName) const
{
    if (m_body != Body::Rows || row < m_first || row >= m_first + m_slots.size())
        return nullptr;
    const Slot &slot = *m_slots.at(row - m_first);
    // The quantity label, not its cell; minus, plus and stock may be null, hence the check below.
    const QList<QWidget *> cells{slot.name, slot.price, slot.quantity, slot.minus,
                                 slot.plus, slot.stock, slot.add};
    for (QWidget *cell : cells) {
        if (cell && cell->objectName() == objectName)
            return cell;
    }
    return nullptr;
}

void PickerListView::beforeFocusMove(bool next)
{
    if (m_slots.isEmpty())
        return;
    QWidget *focused = window()->focusWidget();
    const Slot *last = m_slots.constLast();
    const Slot *first = m_slots.constFirst();
    const int shown = int(m_slots.size());
    // Tab from the last slot's "Adicionar" scrolls the next row in. When that moves the first row
    // by one, the focused row is then shown by the slot before the last, and Tab goes on to the
    // name of the new row in the last slot. Backtab from the first name does the same upwards.
    if (next && focused == last->add && m_first + shown < m_rows->rowCount())
        showRow(m_first + shown);
    else if (!next && focused == first->name && m_first > 0)
        showRow(m_first - 1);
}

void PickerListView::moveCurrent(int row)
{
    m_current = row;
    if (row >= 0)
        showRow(row);
    markCurrent();
    // setPrimaryAction with null takes Enter's choosing away while no row is current.
    if (auto *dialog = qobject_cast<ui::AlertDialog *>(m_dialog.data()))
        dialog->setPrimaryAction(row >= 0 ? m_choose : nullptr);
}

void PickerListView::markCurrent()
{
    for (int index = 0; index < m_slots.size(); ++index) {
        PickerNameCell *name = m_slots.at(index)->name;
        const bool current = m_current >= 0 && m_first + index == m_current;
        // setCurrent is called only where the state changes.
        if (name->isCurrent() != current)
            name->setCurrent(current);
    }
}

bool PickerListView::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the dialog, while rows are shown and the model has any, are looked at.
    if (watched != m_dialog || event->type() != QEvent::KeyPress || m_body != Body::Rows ||
        m_rows->rowCount() == 0)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Down) {
        // Down from no current row gives row 0, and at the last row it stays there.
        moveCurrent(qMin(m_current + 1, m_rows->rowCount() - 1));
        return true;
    }
    if (key == Qt::Key_Up) {
        // Up from no current row also gives row 0, and at row 0 it stays there.
        moveCurrent(qMax(m_current - 1, 0));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PickerListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show starts the loading timer; a later show leaves the loading state as it
    // is.
    if (m_shown)
        return;
    m_shown = true;
    // With this view as the timer's context, the callback does not run once the view is gone.
    QTimer::singleShot(loadingMilliseconds, this, [this] {
        m_loading = false;
        refresh();
    });
}

PickerNameCell::PickerNameCell(const QString &name, qint64 id, QWidget *parent,
                               const QString &wholeName)
    : ui::HoverButton(6, parent)
    , m_name(new ui::ElidedLabel(QString(), this))
    , m_code(new QLabel(this))
{
    setObjectName(QStringLiteral("pickerName"));
    // A button would not be narrower than its texts: the cell takes the column's width and
    // leaves the price, the quantity and "Adicionar" in view.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_name->setObjectName(QStringLiteral("pickerNameText"));
    m_name->setStyleSheet(QStringLiteral("font-size: 14px; color: #1c1b1f;"));
    m_code->setObjectName(QStringLiteral("pickerCode"));
    m_code->setStyleSheet(QStringLiteral("font-size: 12px; color: #757575;"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(2);
    column->addWidget(m_name);
    column->addWidget(m_code);
    // Called last, once both labels exist.
    setItem(name, id, wholeName);
}

void PickerNameCell::setItem(const QString &name, qint64 id, const QString &wholeName)
{
    setText(ui::buttonCaption(name));
    m_name->setText(name);
    // Cleared when there is no longer whole name, so a reused cell never keeps the tooltip of the
    // row it showed before.
    m_name->setToolTip(!wholeName.isEmpty() && wholeName != name ? wholeName : QString());
    // Id 1234 reads "COD: 1234".
    m_code->setText(QStringLiteral("COD: ") + QString::number(id));
}

} // namespace pdv::sales
