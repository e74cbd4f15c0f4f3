#include "cart_table.h"

#include "app/logic/cart.h"
#include "sales_icons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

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
    clearContents();
    clearSpans();
    if (cart.isEmpty()) {
        showEmpty();
        return;
    }
    const int count = static_cast<int>(cart.rows().size());
    setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const CartRow &line = cart.row(row);
        setText(row, codeColumn, QString::number(line.itemId));
        setText(row, nameColumn, line.name);
        item(row, nameColumn)->setToolTip(line.name);
        setText(row, priceColumn, line.priceText());
        setCellWidget(row, quantityColumn, quantityCell(cart, row));
        setCellWidget(row, discountColumn, discountCell(cart, row));
        setText(row, subtotalColumn, line.subtotalText());
        setCellWidget(row, actionsColumn, actionsCell(cart, row));
    }
}

void CartTable::showEmpty()
{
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

QWidget *CartTable::quantityCell(const Cart &cart, int row)
{
    const CartRow &line = cart.row(row);
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    auto *quantity = new QLabel(line.quantityText());
    quantity->setObjectName(QStringLiteral("quantity"));
    if (!line.offersPlusAndMinus()) {
        layout->addWidget(quantity);
        layout->addStretch(1);
        return cell;
    }
    QToolButton *minus = iconButton(SalesGlyph::Minus, plusMinusColor, 18, QStringLiteral("minus"),
                                    QStringLiteral("Menos"));
    QToolButton *plus = iconButton(SalesGlyph::Plus, plusMinusColor, 18, QStringLiteral("plus"),
                                   QStringLiteral("Mais"));
    connect(minus, &QToolButton::clicked, this, [this, row] { emit decreaseRequested(row); });
    connect(plus, &QToolButton::clicked, this, [this, row] { emit increaseRequested(row); });
    layout->addWidget(minus);
    layout->addWidget(quantity);
    layout->addWidget(plus);
    layout->addStretch(1);
    return cell;
}

QWidget *CartTable::discountCell(const Cart &cart, int row)
{
    const CartRow &line = cart.row(row);
    auto *cell = new QWidget;
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->setSpacing(2);
    layout->addStretch(1);
    auto *discount = new QLabel(line.discountText());
    discount->setObjectName(QStringLiteral("discount"));
    layout->addWidget(discount);
    if (line.point != 0) {
        auto *badge = new QLabel(line.pointsText());
        badge->setObjectName(QStringLiteral("pointsBadge"));
        badge->setStyleSheet(QStringLiteral("background: #e0e0e0; border-radius: 8px; color: "
                                            "black; font-size: 12px; padding: 1px 6px;"));
        layout->addWidget(badge, 0, Qt::AlignLeft);
    }
    layout->addStretch(1);
    return cell;
}

QWidget *CartTable::actionsCell(const Cart &cart, int row)
{
    const CartRow &line = cart.row(row);
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    if (line.offersCourtesy()) {
        QToolButton *courtesy = iconButton(SalesGlyph::Coin, courtesyColor, actionIconSize,
                                           QStringLiteral("courtesy"), QStringLiteral("Cortesia"));
        connect(courtesy, &QToolButton::clicked, this,
                [this, row] { emit courtesyRequested(row); });
        layout->addWidget(courtesy);
    }
    if (line.offersDiscount()) {
        QToolButton *discount = iconButton(SalesGlyph::MoneySign, discountColor, actionIconSize,
                                           QStringLiteral("discount"), QStringLiteral("Desconto"));
        connect(discount, &QToolButton::clicked, this,
                [this, row] { emit discountRequested(row); });
        layout->addWidget(discount);
    }
    if (cart.offersPoints(row)) {
        QToolButton *points = iconButton(SalesGlyph::CashNote, discountColor, actionIconSize,
                                         QStringLiteral("points"), QStringLiteral("Pontos"));
        connect(points, &QToolButton::clicked, this, [this, row] { emit pointsRequested(row); });
        layout->addWidget(points);
    }
    QToolButton *remove = iconButton(SalesGlyph::Bin, removeColor, actionIconSize,
                                     QStringLiteral("remove"), QStringLiteral("Remover"));
    connect(remove, &QToolButton::clicked, this, [this, row] { emit removeRequested(row); });
    layout->addWidget(remove);
    return cell;
}

void CartTable::setText(int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItem(row, column, item);
}

} // namespace pdv
