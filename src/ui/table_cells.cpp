/*
 * Sets up the look shared by the list tables and builds their cells. styleListTable fixes the
 * header and row sizes, makes the columns share the width and turns off the grid, focus,
 * selection, editing and the horizontal scroll bar. It then calls tipCutTexts, which swaps in a
 * delegate that shows an item's text whole in a tip only when the view draws it cut. The cell
 * helpers return an eliding text label, a holder that keeps a widget at the start of its row, and
 * a flat icon button, for the caller to set into the table.
 */
#include "table_cells.h"

#include "elided_label.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>

namespace pdv::ui {

namespace {

// A styled delegate that draws items as the base class does. It only changes how tooltip events
// are answered for items that have no tip of their own.
class CutTextTipDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        // Only tooltip events for items without a ToolTipRole value are handled here. Any other
        // help event, or an item with its own tip, goes to the base class, which shows that tip.
        if (event->type() != QEvent::ToolTip || !index.data(Qt::ToolTipRole).isNull())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // The size the text asks for at the item's width, wrapped as the view wraps it.
        const QSize needed = sizeHint(option, index);
        // The text fits when its size hint at the item's width is within the item's rectangle on
        // both axes. In that case no tip is wanted.
        if (needed.width() <= option.rect.width() && needed.height() <= option.rect.height()) {
            // Hides a tip still showing from an item hovered before. The event is then ignored but
            // reported as handled, so the base class doesn't show one either.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // Passing the item's rectangle with the viewport lets the tip close once the pointer
        // leaves that item.
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(),
                           view->viewport(), option.rect);
        return true;
    }
};

} // namespace

void tipCutTexts(QAbstractItemView *view)
{
    // The delegate is parented to the view, so it is deleted with it. It replaces the view's
    // delegate for every item.
    view->setItemDelegate(new CutTextTipDelegate(view));
}

void styleListTable(QTableWidget *table, const QStringList &headers, int headerHeight,
                    int rowHeight)
{
    // The column count comes from the header list, so the number of titles sets the number of
    // columns.
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Fixed sizing keeps every row at rowHeight whatever its contents ask for.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setFixedHeight(headerHeight);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Stretched columns always fill the width, which matches the horizontal scroll bar being
    // turned off below.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setShowGrid(false);
    table->setFocusPolicy(Qt::NoFocus);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFrameShape(QFrame::NoFrame);
    // Installed after the columns are set up. A caller that sets its own delegate afterwards loses
    // the cut-text tips.
    tipCutTexts(table);
    table->setStyleSheet(QStringLiteral(
        "QTableWidget { background: white; }"
        "QTableWidget::item { border-bottom: 1px solid #e0e0e0; }"
        "QHeaderView::section { background: white; border: none; border-bottom: 1px solid "
        "#e0e0e0; font-weight: bold; color: #49454f; padding-left: 4px; }"));
}

QLabel *tableTextCell(const QString &text)
{
    auto *label = new ElidedLabel(text);
    label->setObjectName(QStringLiteral("cellText"));
    // Four pixels of room at each side, the same as the header's left padding, so a cell's text
    // lines up under its title.
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

QWidget *tableCellAtStart(QWidget *widget)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 0, 4, 0);
    // The trailing stretch pushes the widget to the start of the cell. The alignment centres it in
    // the row's height.
    layout->addWidget(widget, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return cell;
}

QToolButton *tableIconButton(const QIcon &icon, const QString &name, const QString &tip)
{
    // Created without a parent: it gets one when the caller sets it into a cell.
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(tableIconSize, tableIconSize));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace pdv::ui
