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
    makeQuantityCell(row, shown);
    makeDiscountCell(row, shown);
    setText(row, subtotalColumn, line.subtotalText());
    makeActionsCell(row, shown);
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
    // Measured again once all its cells are written.
    shown.widths.clear();
}

void CartTable::makeQuantityCell(int row, ShownRow &shown)
{
    const CartRow &line = shown.line;
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    shown.quantityCell = cell;
    shown.quantity = new QLabel(line.quantityText());
    shown.quantity->setObjectName(QStringLiteral("quantity"));
    if (!line.offersPlusAndMinus()) {
        layout->addWidget(shown.quantity);
        layout->addStretch(1);
        setCellWidget(row, quantityColumn, cell);
        return;
    }
    QToolButton *minus = iconButton(SalesGlyph::Minus, plusMinusColor, 18, QStringLiteral("minus"),
                                    QStringLiteral("Menos"));
    QToolButton *plus = iconButton(SalesGlyph::Plus, plusMinusColor, 18, QStringLiteral("plus"),
                                   QStringLiteral("Mais"));
    connectAction(minus, cell, &CartTable::decreaseRequested);
    connectAction(plus, cell, &CartTable::increaseRequested);
    layout->addWidget(minus);
    layout->addWidget(shown.quantity);
    layout->addWidget(plus);
    layout->addStretch(1);
    setCellWidget(row, quantityColumn, cell);
}

void CartTable::makeDiscountCell(int row, ShownRow &shown)
{
    const CartRow &line = shown.line;
    auto *cell = new QWidget;
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->setSpacing(2);
    layout->addStretch(1);
    shown.discountCell = cell;
    shown.discount = new QLabel(line.discountText());
    shown.discount->setObjectName(QStringLiteral("discount"));
    layout->addWidget(shown.discount);
    shown.badge = nullptr;
    if (line.point != 0) {
        shown.badge = new QLabel(line.pointsText());
        shown.badge->setObjectName(QStringLiteral("pointsBadge"));
        shown.badge->setStyleSheet(QStringLiteral("background: #e0e0e0; border-radius: 8px; "
                                                  "color: black; font-size: 12px; padding: 1px "
                                                  "6px;"));
        layout->addWidget(shown.badge, 0, Qt::AlignLeft);
    }
    layout->addStretch(1);
    setCellWidget(row, discountColumn, cell);
}

void CartTable::makeActionsCell(int row, ShownRow &shown)
{
    const CartRow &line = shown.line;
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    shown.actionsCell = cell;
    if (line.offersCourtesy()) {
        QToolButton *courtesy = iconButton(SalesGlyph::Coin, courtesyColor, actionIconSize,
                                           QStringLiteral("courtesy"), QStringLiteral("Cortesia"));
        connectAction(courtesy, cell, &CartTable::courtesyRequested);
        layout->addWidget(courtesy);
    }
    if (line.offersDiscount()) {
        QToolButton *discount = iconButton(SalesGlyph::MoneySign, discountColor, actionIconSize,
                                           QStringLiteral("discount"), QStringLiteral("Desconto"));
        connectAction(discount, cell, &CartTable::discountRequested);
        layout->addWidget(discount);
    }
    if (shown.offersPoints) {
        QToolButton *points = iconButton(SalesGlyph::CashNote, discountColor, actionIconSize,
                                         QStringLiteral("points"), QStringLiteral("Pontos"));
        connectAction(points, cell, &CartTable::pointsRequested);
        layout->addWidget(points);
    }
    QToolButton *remove = iconButton(SalesGlyph::Bin, removeColor, actionIconSize,
                                     QStringLiteral("remove"), QStringLiteral("Remover"));
    connectAction(remove, cell, &CartTable::removeRequested);
    layout->addWidget(remove);
    setCellWidget(row, actionsColumn, cell);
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
        const ShownRow &shown = m_shown.at(row);
        const int top = rowViewportPosition(row);
        const bool seen =
            top <= inSight.bottom() && top + QTableWidget::rowHeight(row) > inSight.top();
        const std::pair<int, QWidget *> cells[] = {{quantityColumn, shown.quantityCell},
                                                   {discountColumn, shown.discountCell},
                                                   {actionsColumn, shown.actionsCell}};
        for (const auto &cell : cells) {
            if (!seen) {
                if (!cell.second->isHidden())
                    cell.second->hide();
                continue;
            }
            cell.second->setGeometry(visualRect(model()->index(row, cell.first)));
            cell.second->show();
        }
    }
}

void CartTable::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    updateEditorGeometries();
}

// As the view measures a cell: the wider of its text and its widget, the widget's width kept
// within its own limits.
QList<int> CartTable::measure(int row) const
{
    QList<int> widths;
    for (int column = 0; column < columnTotal; ++column) {
        int width = sizeHintForIndex(model()->index(row, column)).width();
        if (QWidget *cell = cellWidget(row, column)) {
            // A row out of sight has its widget hidden, never shown yet: its style sheet's font
            // is what it will be shown with.
            cell->ensurePolished();
            const int widgetWidth =
                std::clamp(cell->sizeHint().width(), cell->minimumWidth(), cell->maximumWidth());
            width = std::max(width, widgetWidth);
        }
        widths.append(width);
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
