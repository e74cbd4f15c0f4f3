#include "cart_table.h"

#include "app/logic/cart.h"
#include "sales_icons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace pdv {

namespace {

enum Column
{
    codeColumn,
    nameColumn,
    priceColumn,
    quantityColumn,
    discountColumn,
    subtotalColumn,
    actionsColumn,
    columnTotal
};

QToolButton *iconButton(SalesGlyph glyph, QColor color, int size, const QString &name,
                        const QString &tip)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // Pressed with the mouse only: a row action in the focus would take one key to change the
    // cart, unseen.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(salesIcon(glyph, color, size));
    button->setIconSize(QSize(size, size));
    return button;
}

// A cell widget gets its whole cell. Its column is as wide as the widget asks; the item's text
// rectangle, where a view puts cell widgets, is narrower by the item padding and would cut it.
class WholeCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }
};

const QColor courtesyColor(0xFFFFC107);
const QColor discountColor(0xFF4CAF50);
const QColor removeColor(0xFFF44336);
const QColor plusMinusColor(0xFF00374B);

void setLabelText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// The quantity, between its "−" and "+" where the row offers them.
struct QuantityCell
{
    QWidget *cell = nullptr;
    QLabel *quantity = nullptr;
    QToolButton *minus = nullptr;
    QToolButton *plus = nullptr;
};

QuantityCell quantityCell(const CartRow &line)
{
    QuantityCell made;
    made.cell = new QWidget;
    auto *layout = new QHBoxLayout(made.cell);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    made.quantity = new QLabel(line.quantityText());
    made.quantity->setObjectName(QStringLiteral("quantity"));
    if (!line.offersPlusAndMinus()) {
        layout->addWidget(made.quantity);
        layout->addStretch(1);
        return made;
    }
    made.minus = iconButton(SalesGlyph::Minus, plusMinusColor, 18, QStringLiteral("minus"),
                            QStringLiteral("Menos"));
    made.plus = iconButton(SalesGlyph::Plus, plusMinusColor, 18, QStringLiteral("plus"),
                           QStringLiteral("Mais"));
    layout->addWidget(made.minus);
    layout->addWidget(made.quantity);
    layout->addWidget(made.plus);
    layout->addStretch(1);
    return made;
}

// The discount, over the points badge where the row used points.
struct DiscountCell
{
    QWidget *cell = nullptr;
    QLabel *discount = nullptr;
    QLabel *badge = nullptr;
};

DiscountCell discountCell(const CartRow &line)
{
    DiscountCell made;
    made.cell = new QWidget;
    auto *layout = new QVBoxLayout(made.cell);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->setSpacing(2);
    layout->addStretch(1);
    made.discount = new QLabel(line.discountText());
    made.discount->setObjectName(QStringLiteral("discount"));
    layout->addWidget(made.discount);
    if (line.point != 0) {
        made.badge = new QLabel(line.pointsText());
        made.badge->setObjectName(QStringLiteral("pointsBadge"));
        made.badge->setStyleSheet(QStringLiteral("background: #e0e0e0; border-radius: 8px; "
                                                 "color: black; font-size: 12px; padding: 1px "
                                                 "6px;"));
        layout->addWidget(made.badge, 0, Qt::AlignLeft);
    }
    layout->addStretch(1);
    return made;
}

// The row's actions, each where the row offers it, the removal always.
struct ActionsCell
{
    QWidget *cell = nullptr;
    QToolButton *courtesy = nullptr;
    QToolButton *discount = nullptr;
    QToolButton *points = nullptr;
    QToolButton *remove = nullptr;
};

ActionsCell actionsCell(const CartRow &line, bool offersPoints)
{
    ActionsCell made;
    made.cell = new QWidget;
    auto *layout = new QHBoxLayout(made.cell);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    if (line.offersCourtesy()) {
        made.courtesy = iconButton(SalesGlyph::Coin, courtesyColor, CartTable::actionIconSize,
                                   QStringLiteral("courtesy"), QStringLiteral("Cortesia"));
        layout->addWidget(made.courtesy);
    }
    if (line.offersDiscount()) {
        made.discount = iconButton(SalesGlyph::MoneySign, discountColor, CartTable::actionIconSize,
                                   QStringLiteral("discount"), QStringLiteral("Desconto"));
        layout->addWidget(made.discount);
    }
    if (offersPoints) {
        made.points = iconButton(SalesGlyph::CashNote, discountColor, CartTable::actionIconSize,
                                 QStringLiteral("points"), QStringLiteral("Pontos"));
        layout->addWidget(made.points);
    }
    made.remove = iconButton(SalesGlyph::Bin, removeColor, CartTable::actionIconSize,
                             QStringLiteral("remove"), QStringLiteral("Remover"));
    layout->addWidget(made.remove);
    return made;
}

// A cell widget's width as the view measures it: its size hint within its own limits.
int widthOf(QWidget *cell)
{
    cell->ensurePolished();
    return std::clamp(cell->sizeHint().width(), cell->minimumWidth(), cell->maximumWidth());
}

} // namespace

CartTable::CartTable(QWidget *parent)
    : QTableWidget(0, columnTotal, parent)
{
    setObjectName(QStringLiteral("cartTable"));
    setHorizontalHeaderLabels({QStringLiteral("Cód"), QStringLiteral("Produto/Serviço"),
                               QStringLiteral("Preço"), QStringLiteral("Qtd."),
                               QStringLiteral("Desc."), QStringLiteral("Subtotal"), QString()});
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    QHeaderView *header = horizontalHeader();
    // The name takes what the amounts leave.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    header->setMinimumSectionSize(60);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItemDelegate(new WholeCellDelegate(this));
    // A long name ends in "…" on one line; its cell's tooltip holds it whole.
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(false);
    setStyleSheet(QStringLiteral(
        "QTableWidget { background: white; border: none; font-size: 15px; }"
        "QTableWidget::item { border-bottom: 1px solid #e0e0e0; padding-left: 8px; }"
        "QHeaderView::section { background: white; border: none; border-bottom: 1px solid "
        "#e0e0e0; font-size: 15px; font-weight: bold; padding: 8px; }"));
    // Never shown; its cells take their style and font from the viewport as the shown ones do.
    m_measuring = new QWidget(viewport());
    m_measuring->setObjectName(QStringLiteral("measuringCells"));
    m_measuring->hide();
    showEmpty();
}

void CartTable::show(const Cart &cart)
{
    if (cart.isEmpty()) {
        if (!m_empty) {
            m_shown.clear();
            setRowCount(0);
            showEmpty();
        }
        return;
    }
    if (m_empty)
        leaveEmpty();
    // The rows that differ lie between the run of equal rows at the start and the one at the
    // end: an added row, a changed one or a removed one. A use of points changes the balance
    // that the other rows' points action depends on, so the rows between stay compared one by
    // one and only those that differ are touched.
    const int count = static_cast<int>(cart.rows().size());
    const int shownCount = static_cast<int>(m_shown.size());
    const auto same = [&cart, this](int row, int shownRow) {
        const ShownRow &shown = m_shown.at(shownRow);
        return shown.line == cart.row(row) && shown.offersPoints == cart.offersPoints(row);
    };
    int first = 0;
    while (first < std::min(count, shownCount) && same(first, first))
        ++first;
    if (first == count && count == shownCount)
        return;
    int last = 0;
    while (last < std::min(count, shownCount) - first &&
           same(count - 1 - last, shownCount - 1 - last))
        ++last;
    const int changed = std::min(count, shownCount) - first - last;
    for (int row = first; row < first + changed; ++row)
        changeShownRow(cart, row);
    const int gone = shownCount - count;
    for (int i = 0; i < gone; ++i) {
        removeRow(first + changed);
        m_shown.removeAt(first + changed);
    }
    for (int row = first + changed; row < count - last; ++row)
        insertShownRow(cart, row);
    // The rows now in sight have their cells at once, not at the next layout.
    updateEditorGeometries();
    // A cell written in place does not make the view measure its column again: the columns
    // are sized anew, from the widths of the rows measured before and of those changed now.
    QMetaObject::invokeMethod(horizontalHeader(), "resizeSections");
}

void CartTable::showEmpty()
{
    m_empty = true;
    setRowCount(3);
    auto *nothing = new QLabel(QStringLiteral("Nenhum Item Adicionado"));
    nothing->setObjectName(QStringLiteral("emptyCart"));
    nothing->setAlignment(Qt::AlignCenter);
    nothing->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    // The message is wider than any one column: it spans the name column, which takes the
    // width the others leave, and those after it, so that no column grows to hold it.
    setSpan(1, nameColumn, 1, columnTotal - nameColumn);
    setCellWidget(1, nameColumn, nothing);
}

void CartTable::leaveEmpty()
{
    m_empty = false;
    clearSpans();
    setRowCount(0);
}

void CartTable::insertShownRow(const Cart &cart, int row)
{
    const CartRow &line = cart.row(row);
    insertRow(row);
    ShownRow &shown = *m_shown.insert(row, ShownRow());
    shown.line = line;
    shown.offersPoints = cart.offersPoints(row);
    setText(row, codeColumn, QString::number(line.itemId));
    setText(row, nameColumn, line.name);
    item(row, nameColumn)->setToolTip(line.name);
    setText(row, priceColumn, line.priceText());
    setText(row, subtotalColumn, line.subtotalText());
    // Its cells come when it comes into sight.
    shown.widths.clear();
}

void CartTable::changeShownRow(const Cart &cart, int row)
{
    const CartRow &line = cart.row(row);
    const bool offersPoints = cart.offersPoints(row);
    ShownRow &shown = m_shown[row];
    if (shown.line == line && shown.offersPoints == offersPoints)
        return;
    const CartRow before = shown.line;
    const bool offeredPoints = shown.offersPoints;
    shown.line = line;
    shown.offersPoints = offersPoints;

    if (before.itemId != line.itemId)
        item(row, codeColumn)->setText(QString::number(line.itemId));
    if (before.name != line.name) {
        item(row, nameColumn)->setText(line.name);
        item(row, nameColumn)->setToolTip(line.name);
    }
    if (before.amount != line.amount)
        item(row, priceColumn)->setText(line.priceText());
    if (before.subtotal != line.subtotal)
        item(row, subtotalColumn)->setText(line.subtotalText());
    // Measured again once all its cells are written.
    shown.widths.clear();
    if (!hasCells(shown))
        return;

    if (before.offersPlusAndMinus() != line.offersPlusAndMinus())
        makeQuantityCell(row, shown);
    else
        setLabelText(shown.quantity, line.quantityText());

    if ((before.point != 0) != (line.point != 0)) {
        makeDiscountCell(row, shown);
    } else {
        setLabelText(shown.discount, line.discountText());
        if (shown.badge)
            setLabelText(shown.badge, line.pointsText());
    }

    if (before.offersCourtesy() != line.offersCourtesy() ||
        before.offersDiscount() != line.offersDiscount() || offeredPoints != offersPoints)
        makeActionsCell(row, shown);
}

void CartTable::makeCells(int row, ShownRow &shown)
{
    makeQuantityCell(row, shown);
    makeDiscountCell(row, shown);
    makeActionsCell(row, shown);
}

void CartTable::dropCells(int row, ShownRow &shown)
{
    for (const int column : {quantityColumn, discountColumn, actionsColumn})
        removeCellWidget(row, column);
    // The view deletes a removed cell later; until then it must not count as the row's.
    shown.quantityCell = nullptr;
    shown.quantity = nullptr;
    shown.discountCell = nullptr;
    shown.discount = nullptr;
    shown.badge = nullptr;
    shown.actionsCell = nullptr;
}

void CartTable::place(int row, int column, QWidget *&cell, QWidget *made)
{
    cell = made;
    setCellWidget(row, column, made);
}

void CartTable::makeQuantityCell(int row, ShownRow &shown)
{
    const QuantityCell made = quantityCell(shown.line);
    shown.quantity = made.quantity;
    if (made.minus) {
        connectAction(made.minus, made.cell, &CartTable::decreaseRequested);
        connectAction(made.plus, made.cell, &CartTable::increaseRequested);
    }
    place(row, quantityColumn, shown.quantityCell, made.cell);
}

void CartTable::makeDiscountCell(int row, ShownRow &shown)
{
    const DiscountCell made = discountCell(shown.line);
    shown.discount = made.discount;
    shown.badge = made.badge;
    place(row, discountColumn, shown.discountCell, made.cell);
}

void CartTable::makeActionsCell(int row, ShownRow &shown)
{
    const ActionsCell made = actionsCell(shown.line, shown.offersPoints);
    if (made.courtesy)
        connectAction(made.courtesy, made.cell, &CartTable::courtesyRequested);
    if (made.discount)
        connectAction(made.discount, made.cell, &CartTable::discountRequested);
    if (made.points)
        connectAction(made.points, made.cell, &CartTable::pointsRequested);
    connectAction(made.remove, made.cell, &CartTable::removeRequested);
    place(row, actionsColumn, shown.actionsCell, made.cell);
}

void CartTable::connectAction(QToolButton *button, const QWidget *cell,
                              void (CartTable::*requested)(int))
{
    connect(button, &QToolButton::clicked, this, [this, cell, requested] {
        const int row = rowOf(cell);
        if (row >= 0)
            emit(this->*requested)(row);
    });
}

int CartTable::rowOf(const QWidget *cell) const
{
    const auto found = std::find_if(m_shown.cbegin(), m_shown.cend(), [cell](const ShownRow &row) {
        return row.quantityCell == cell || row.actionsCell == cell;
    });
    return found == m_shown.cend() ? -1 : static_cast<int>(found - m_shown.cbegin());
}

int CartTable::sizeHintForColumn(int column) const
{
    if (m_empty)
        return QTableWidget::sizeHintForColumn(column);
    ensurePolished();
    int width = 0;
    for (int row = 0; row < m_shown.size(); ++row) {
        const ShownRow &shown = m_shown.at(row);
        if (shown.widths.isEmpty())
            shown.widths = measure(row);
        width = std::max(width, shown.widths.at(column));
    }
    return width;
}

void CartTable::updateEditorGeometries()
{
    if (m_empty) {
        QTableWidget::updateEditorGeometries();
        return;
    }
    const QRect inSight = viewport()->rect();
    for (int row = 0; row < m_shown.size(); ++row) {
        ShownRow &shown = m_shown[row];
        const int top = rowViewportPosition(row);
        const bool seen =
            top <= inSight.bottom() && top + QTableWidget::rowHeight(row) > inSight.top();
        if (!seen) {
            if (hasCells(shown))
                dropCells(row, shown);
            continue;
        }
        if (!hasCells(shown))
            makeCells(row, shown);
        for (const auto &[column, cell] : {std::pair{quantityColumn, shown.quantityCell},
                                           std::pair{discountColumn, shown.discountCell},
                                           std::pair{actionsColumn, shown.actionsCell}}) {
            cell->setGeometry(visualRect(model()->index(row, column)));
            cell->show();
        }
    }
}

void CartTable::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    updateEditorGeometries();
}

// As the view measures a cell: the wider of its text and its widget. A row out of sight is
// measured with cells made for the purpose and dropped at once.
QList<int> CartTable::measure(int row) const
{
    const ShownRow &shown = m_shown.at(row);
    QList<int> widths;
    for (int column = 0; column < columnTotal; ++column)
        widths.append(sizeHintForIndex(model()->index(row, column)).width());
    if (hasCells(shown)) {
        widths[quantityColumn] = std::max(widths.at(quantityColumn), widthOf(shown.quantityCell));
        widths[discountColumn] = std::max(widths.at(discountColumn), widthOf(shown.discountCell));
        widths[actionsColumn] = std::max(widths.at(actionsColumn), widthOf(shown.actionsCell));
        return widths;
    }
    const std::pair<int, QWidget *> cells[] = {
        {quantityColumn, quantityCell(shown.line).cell},
        {discountColumn, discountCell(shown.line).cell},
        {actionsColumn, actionsCell(shown.line, shown.offersPoints).cell}};
    for (const auto &[column, cell] : cells) {
        const std::unique_ptr<QWidget> measured(cell);
        measured->setParent(m_measuring);
        widths[column] = std::max(widths.at(column), widthOf(measured.get()));
    }
    return widths;
}

void CartTable::setText(int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItem(row, column, item);
}

} // namespace pdv
