/*
 * Shows a register's sales as a table whose cells one delegate, RowPainter, draws in full,
 * including each row's cancel and details buttons, which are pictures rather than widgets. The
 * delegate lays out hidden real widgets, namely one status cell per badge, a text label and an
 * actions cell with two tool buttons, and draws each cell from their geometry, font and style,
 * caching sizes and layouts. The view keeps three targets, hovered, pressed and focused, each a
 * row and an action. Mouse, keyboard and focus events update them, repaint only the buttons
 * affected and emit actionTriggered on a completed click or a Space press. Tooltips name the
 * button under the pointer or show a cut-off text whole.
 */
#include "register_sales_view.h"

#include "app/models/register_sales_model.h"
#include "app/tarvik_pdv.h"
#include "app/views/sales/sales_icons.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/table_cells.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>

#include <array>

namespace pdv {

namespace {

using Action = RegisterSalesView::Action;
using Badge = RegisterSalesModel::Badge;

// Rows are fixed at this height, and text cells report it as theirs.
constexpr int salesRowHeight = 40;
// The room at the sides of a text or a badge.
constexpr int cellMargin = 8;

// Every column other than status and actions holds plain text, which paintText draws and cuts.
bool isTextColumn(int column)
{
    return column != RegisterSalesModel::statusColumn &&
           column != RegisterSalesModel::actionsColumn;
}

QString tipOf(Action action)
{
    return action == Action::cancel ? QStringLiteral("Cancelar") : QStringLiteral("Detalhes");
}

// The status badge, only ever drawn: its look is the style sheet's.
class BadgeLabel : public QLabel
{
public:
    using QFrame::initStyleOption;
    using QLabel::QLabel;
};

// A button of the actions cell, only ever drawn: its look is a tool button's own.
class ActionButton : public QToolButton
{
public:
    using QToolButton::initStyleOption;
};

// autoRaise draws the button flat unless it is hovered or pressed.
ActionButton *actionButton(const QIcon &icon)
{
    auto *button = new ActionButton;
    button->setIcon(icon);
    button->setIconSize(QSize(ui::tableIconSize, ui::tableIconSize));
    button->setAutoRaise(true);
    return button;
}

// Margins go only on the sides; the cell's height comes from its rect.
QHBoxLayout *cellLayout(QWidget *cell, int sides)
{
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(sides, 0, sides, 0);
    return layout;
}

} // namespace

namespace cashier {

// Draws each cell of a row. The status badge and the buttons are laid out and styled by cells
// of real widgets that are never shown, so that they look as the table's other widgets do; a
// cell of the view is only their picture.
class RowPainter : public QStyledItemDelegate
{
public:
    // The hidden widgets are children of the viewport, so they take the table's style sheet and
    // font without ever being shown.
    explicit RowPainter(RegisterSalesView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
        // Each badge's cell and label sit at the index given by the badge's value; none gets a
        // cell with no label, so no badge is drawn for it.
        for (const Badge badge : {Badge::none, Badge::done, Badge::canceled}) {
            auto *cell = new QWidget(view->viewport());
            cell->hide();
            QHBoxLayout *layout = cellLayout(cell, cellMargin);
            if (badge != Badge::none) {
                const bool done = badge == Badge::done;
                auto *label = new BadgeLabel(done ? QStringLiteral("REALIZADA")
                                                  : QStringLiteral("CANCELADA"));
                label->setObjectName(QStringLiteral("statusBadge"));
                label->setStyleSheet(
                    QStringLiteral("background: %1; color: white; font-size: 11px; "
                                   "font-weight: bold; padding: 2px 6px; "
                                   "border-radius: 4px;")
                        .arg(done ? QStringLiteral("#4caf50") : QStringLiteral("#f44336")));
                layout->addWidget(label);
                // show() lets the layout count the label even though its cell stays hidden; a
                // hidden label would take no room.
                label->show();
                m_badges.at(std::size_t(badge)) = label;
            }
            // The stretch keeps the badge at its own width on the left.
            layout->addStretch(1);
            m_statusCells.at(std::size_t(badge)) = cell;
        }

        // The texts take the font that a label inside the table gets: the size that the style
        // sheet gives is the table's own, not its viewport's.
        m_textLabel = new QLabel(view->viewport());
        m_textLabel->hide();

        // Cancel goes on the left and details on the right, with a stretch between them and
        // 4-pixel margins and spacing.
        m_actionsCell = new QWidget(view->viewport());
        m_actionsCell->hide();
        QHBoxLayout *layout = cellLayout(m_actionsCell, 4);
        layout->setSpacing(4);
        m_cancel = actionButton(ui::icon(ui::Glyph::Close, QColor(0xFFF44336)));
        m_details =
            actionButton(salesIcon(SalesGlyph::Search, QColor(0xFF9E9E9E), ui::tableIconSize));
        layout->addWidget(m_cancel);
        layout->addStretch(1);
        layout->addWidget(m_details);
        // As with the badge, the buttons are shown so that the layout counts them inside their
        // hidden cell.
        m_cancel->show();
        m_details->show();
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Saving and restoring the painter keeps the font and state set for one cell from reaching
        // the next.
        painter->save();
        if (index.column() == RegisterSalesModel::statusColumn)
            paintBadge(painter, option.rect,
                       index.data(RegisterSalesModel::badgeRole).value<Badge>());
        else if (index.column() == RegisterSalesModel::actionsColumn)
            paintActions(painter, option.rect, index);
        else
            paintText(painter, option, index);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        if (index.column() == RegisterSalesModel::statusColumn) {
            return statusSizeHint(index.data(RegisterSalesModel::badgeRole).value<Badge>());
        }
        if (index.column() == RegisterSalesModel::actionsColumn)
            return actionsSizeHint(index.data(RegisterSalesModel::cancellableRole).toBool());
        // As wide as a label of the text with its margins. The header asks again at each
        // layout, for as many as a thousand rows: the widths of the texts seen are kept.
        const QString text = index.data().toString();
        auto width = m_textWidths.constFind(text);
        if (width == m_textWidths.constEnd()) {
            const QRect whole =
                QFontMetrics(textFont()).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text);
            // Example: a text measured at 120 pixels gets a hint of 120 + 2 × 8 = 136 by 40; the
            // 2000-by-2000 box only has to hold any one line.
            width = m_textWidths.insert(text, whole.width());
        }
        return {*width + 2 * cellMargin, salesRowHeight};
    }

    // The text is cut with "…" to the width left inside the margins; painting and the view's
    // tooltip test both use it, so they agree on what was cut.
    QString shownText(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        return QFontMetrics(textFont())
            .elidedText(index.data().toString(), Qt::ElideRight, textArea(option.rect).width());
    }

    // Where the action's button is in a cell of the actions column; empty when the row has none.
    QRect actionRect(const QRect &cell, bool cancellable, Action action) const
    {
        // Cancel in a row that cannot be cancelled gives an empty rect, which paintActions skips
        // and which contains no point for targetAt.
        if (action == Action::cancel && !cancellable)
            return {};
        // The cached rects are relative to the cell; translating them gives viewport coordinates.
        const Layout &laid = actionsLayout(cell.size(), cancellable);
        return (action == Action::cancel ? laid.cancel : laid.details).translated(cell.topLeft());
    }

private:
    // The button rects for one cell size, relative to the cell's top-left corner; cell records the
    // size they were worked out for.
    struct Layout
    {
        QSize cell;
        QRect cancel;
        QRect details;
    };

    QFont textFont() const
    {
        // Polishing first lets the style sheet's font size reach the label before its font is
        // read.
        m_view->ensurePolished();
        return wholeFont(m_textLabel->font());
    }

    // The font with each of its properties its own: a painter would otherwise take the ones
    // it inherited from the font of the view.
    static QFont wholeFont(QFont font)
    {
        font.setResolveMask(QFont::AllPropertiesResolved);
        return font;
    }

    static QRect textArea(const QRect &cell)
    {
        return cell.adjusted(cellMargin, 0, -cellMargin, 0);
    }

    // The text is drawn enabled, in the item palette's window-text color.
    void paintText(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const
    {
        painter->setFont(textFont());
        m_view->style()->drawItemText(painter, textArea(option.rect),
                                      Qt::AlignLeft | Qt::AlignVCenter, option.palette, true,
                                      shownText(option, index), QPalette::WindowText);
    }

    void paintBadge(QPainter *painter, const QRect &cell, Badge badge) const
    {
        // The none badge has no label, so nothing is drawn in its cell.
        BadgeLabel *label = m_badges.at(std::size_t(badge));
        if (!label)
            return;
        // The hidden cell is laid out at this cell's size, and each part is then shifted from
        // cell-local to view coordinates: background, then frame, then text.
        layOut(m_statusCells.at(std::size_t(badge)), cell.size());
        const QRect area = label->geometry().translated(cell.topLeft());
        QStyleOption background;
        background.initFrom(label);
        background.rect = area;
        // PE_Widget paints the style sheet's background and rounded corners behind the label.
        label->style()->drawPrimitive(QStyle::PE_Widget, &background, painter, label);
        QStyleOptionFrame frame;
        label->initStyleOption(&frame);
        frame.rect = area;
        label->style()->drawControl(QStyle::CE_ShapedFrame, &frame, painter, label);
        painter->setFont(wholeFont(label->font()));
        // A label with a frame keeps half an "x" between it and its text.
        QRect text = label->contentsRect().translated(area.topLeft());
        if (label->frameWidth() > 0)
            text.setLeft(text.left() + label->fontMetrics().horizontalAdvance(u'x') / 2);
        label->style()->drawItemText(
            painter, text,
            int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()).toInt()),
            label->palette(), true, label->text(), label->foregroundRole());
    }

    void paintActions(QPainter *painter, const QRect &cell, const QModelIndex &index) const
    {
        // The row's cancellable flag decides whether cancel has a rect and so is drawn at all.
        const bool cancellable = index.data(RegisterSalesModel::cancellableRole).toBool();
        for (const Action action : {Action::cancel, Action::details}) {
            const QRect rect = actionRect(cell, cancellable, action);
            if (rect.isEmpty())
                continue;
            ActionButton *button = action == Action::cancel ? m_cancel : m_details;
            QStyleOptionToolButton look;
            button->initStyleOption(&look);
            look.rect = rect;
            // Hover and focus come from the view's targets, not from the hidden button, so they
            // are cleared before being set again for this row.
            look.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
            // A pressed button looks sunken only while the pointer is still over it, as isPressed
            // requires.
            if (m_view->isPressed(index.row(), action)) {
                look.state &= ~QStyle::State_Raised;
                look.state |= QStyle::State_Sunken;
            }
            if (m_view->isHovered(index.row(), action))
                look.state |= QStyle::State_MouseOver;
            const bool focused = m_view->hasFocusOn(index.row(), action);
            if (focused)
                look.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
            button->style()->drawComplexControl(QStyle::CC_ToolButton, &look, painter, button);
            // The window's ring would go round the whole table: the button is ringed here.
            if (focused)
                ui::FocusRing::paint(*painter, rect, QColor::fromRgba(TarvikPDV::primaryColor), 4);
        }
    }

    static void layOut(QWidget *cell, QSize size)
    {
        // The hidden cell is relaid only when the size changes, which is rare, since every row of
        // a column has the same cell size.
        if (cell->size() == size)
            return;
        cell->resize(size);
        cell->layout()->setGeometry(QRect(QPoint(0, 0), size));
    }

    QSize actionsSizeHint(bool cancellable) const
    {
        // Slot 0 holds the hint without cancel and slot 1 the hint with it; a default QSize is
        // invalid and marks a slot not yet worked out.
        QSize &hint = m_actionsHints.at(cancellable ? 1 : 0);
        if (!hint.isValid()) {
            showCancel(cancellable);
            hint = m_actionsCell->layout()->sizeHint();
        }
        return hint;
    }

    QSize statusSizeHint(Badge badge) const
    {
        // One cached hint per badge; each is worked out once, after the table's style has reached
        // the cells.
        QSize &hint = m_statusHints.at(std::size_t(badge));
        if (!hint.isValid()) {
            m_view->ensurePolished();
            hint = m_statusCells.at(std::size_t(badge))->sizeHint();
        }
        return hint;
    }

    // Lays the actions cell out with or without its cancel button, once the table's style has
    // reached it.
    void showCancel(bool cancellable) const
    {
        m_view->ensurePolished();
        m_cancel->setVisible(cancellable);
        // Invalidating makes the next layout pass take the cancel button's new visibility into
        // account.
        m_actionsCell->layout()->invalidate();
    }

    const Layout &actionsLayout(QSize cell, bool cancellable) const
    {
        // One cached layout for each cancellable state, redone when the cell size changes, for
        // instance after a column resize.
        Layout &laid = m_actionsLayouts.at(cancellable ? 1 : 0);
        if (laid.cell != cell) {
            showCancel(cancellable);
            m_actionsCell->resize(cell);
            m_actionsCell->layout()->setGeometry(QRect(QPoint(0, 0), cell));
            // The rects are copied out, so one state's cache stays correct after the shared cell
            // is relaid for the other.
            laid = {cell, m_cancel->geometry(), m_details->geometry()};
        }
        return laid;
    }

    // The view is also the delegate's parent.
    RegisterSalesView *m_view;
    std::array<QWidget *, 3> m_statusCells{};
    std::array<BadgeLabel *, 3> m_badges{};
    QLabel *m_textLabel;
    QWidget *m_actionsCell;
    ActionButton *m_cancel;
    ActionButton *m_details;
    // The caches are mutable because the const paint and size methods fill them.
    mutable std::array<Layout, 2> m_actionsLayouts;
    mutable std::array<QSize, 2> m_actionsHints;
    mutable std::array<QSize, 3> m_statusHints;
    // Holds one width per distinct text seen, for the delegate's whole life.
    mutable QHash<QString, int> m_textWidths;
};

} // namespace cashier

RegisterSalesView::RegisterSalesView(RegisterSalesModel *model, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
    , m_painter(nullptr)
{
    setObjectName(QStringLiteral("registerSalesTable"));
    // The look comes first: the painter's cells take the table's font and style.
    setStyleSheet(QStringLiteral("QTableView { border: none; font-size: 14px; }"
                                 "QHeaderView::section { background: white; border: none;"
                                 " font-weight: bold; padding: 8px; }"));
    m_painter = new cashier::RowPainter(this);
    setItemDelegate(m_painter);
    verticalHeader()->hide();
    // A fixed section size keeps every row at salesRowHeight, which the delegate's hints also
    // assume.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(salesRowHeight);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab does not move the table's current cell; it reaches focusNextPrevChild, which steps
    // between the buttons.
    setTabKeyNavigation(false);
    // The table takes the focus only for its buttons, and marks the one that has it.
    setFocusPolicy(Qt::TabFocus);
    ui::FocusRing::setMarksItsOwnFocus(this);
    // Tracking brings move events with no button held, which the hover state needs.
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setModel(model);
    QHeaderView *header = horizontalHeader();
    // ResizeToContents sizes the other columns from the delegate's sizeHint.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The names share what the other columns leave and end in "…" when longer: a column as
    // wide as its longest name would push the actions out of the dialog.
    header->setSectionResizeMode(RegisterSalesModel::customerColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(RegisterSalesModel::salesmanColumn, QHeaderView::Stretch);
}

QRect RegisterSalesView::actionRect(int row, Action action) const
{
    // An out-of-range row gives an invalid index and so an empty rect.
    const QModelIndex cell = m_model->index(row, RegisterSalesModel::actionsColumn);
    if (!cell.isValid())
        return {};
    return m_painter->actionRect(visualRect(cell),
                                 cell.data(RegisterSalesModel::cancellableRole).toBool(), action);
}

QString RegisterSalesView::shownText(const QModelIndex &index) const
{
    // Builds the option the view would give this cell, with its current rect, so the cut matches
    // what was painted.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return m_painter->shownText(option, index);
}

bool RegisterSalesView::isHovered(int row, Action action) const
{
    return m_hovered.is(row, action);
}

bool RegisterSalesView::isPressed(int row, Action action) const
{
    // Dragging off a pressed button lets it look raised again; pressing still counts if the
    // pointer comes back before release.
    return m_pressed.is(row, action) && m_hovered.is(row, action);
}

bool RegisterSalesView::hasFocusOn(int row, Action action) const
{
    // Focus is drawn only while the table holds the keyboard focus; m_focused remembers the button
    // for when it returns.
    return hasFocus() && m_focused.is(row, action);
}

bool RegisterSalesView::viewportEvent(QEvent *event)
{
    // Leaving the viewport clears the hover before the event is handled as usual.
    if (event->type() == QEvent::Leave)
        setHovered({});
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const Target target = targetAt(help->pos());
    if (target.row.isValid()) {
        // The tooltip is bound to the button's rect, so it hides once the pointer leaves that
        // button.
        QToolTip::showText(help->globalPos(), tipOf(target.action), viewport(),
                           actionRect(target.row.row(), target.action));
        return true;
    }
    // A cut text shows whole under the pointer.
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && isTextColumn(index.column()) &&
        shownText(index) != index.data().toString()) {
        QToolTip::showText(help->globalPos(), index.data().toString(), viewport(),
                           visualRect(index));
        return true;
    }
    // When neither a button nor a cut text is under the pointer, any tooltip is hidden and the
    // event is ignored but counted as handled.
    QToolTip::hideText();
    event->ignore();
    return true;
}

void RegisterSalesView::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(targetAt(event->position().toPoint()));
    QTableView::mouseMoveEvent(event);
}

void RegisterSalesView::mousePressEvent(QMouseEvent *event)
{
    const Target target = targetAt(event->position().toPoint());
    // Only a left press on a button is kept from the table, so it does not move the current cell;
    // any other press goes to QTableView.
    if (event->button() != Qt::LeftButton || !target.row.isValid()) {
        QTableView::mousePressEvent(event);
        return;
    }
    setHovered(target);
    m_pressed = target;
    redraw(target);
}

void RegisterSalesView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed.row.isValid()) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    const Target pressed = m_pressed;
    // m_pressed is cleared before the redraw, so the button is repainted raised.
    m_pressed = {};
    redraw(pressed);
    const Target released = targetAt(event->position().toPoint());
    // The action fires only if the press ends on the same row and button it started on.
    if (released.is(pressed.row.row(), pressed.action))
        emit actionTriggered(pressed.row.row(), pressed.action);
}

void RegisterSalesView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && m_focused.row.isValid()) {
        // An auto-repeated Space is swallowed without firing again, so holding the key triggers
        // once.
        if (!event->isAutoRepeat())
            emit actionTriggered(m_focused.row.row(), m_focused.action);
        return;
    }
    QTableView::keyPressEvent(event);
}

bool RegisterSalesView::focusNextPrevChild(bool next)
{
    // Returns true while a further button lies in that direction; past the first or last button,
    // QWidget moves the focus out of the table.
    if (hasFocus() && stepFocus(next))
        return true;
    return QWidget::focusNextPrevChild(next);
}

void RegisterSalesView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // Tab starts at the first row and Backtab at the last; another reason, such as a click, keeps
    // the remembered button if it is still valid.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        !m_focused.row.isValid())
        m_focused = firstFocus(event->reason() != Qt::BacktabFocusReason);
    if (m_focused.row.isValid()) {
        scrollTo(m_model->index(m_focused.row.row(), RegisterSalesModel::actionsColumn));
        redraw(m_focused);
    }
}

void RegisterSalesView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    redraw(m_focused);
}

RegisterSalesView::Target RegisterSalesView::targetAt(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    // Only the actions column has targets; a point elsewhere gives an invalid row.
    if (!index.isValid() || index.column() != RegisterSalesModel::actionsColumn)
        return {};
    for (const Action action : {Action::cancel, Action::details}) {
        if (actionRect(index.row(), action).contains(point))
            return {QPersistentModelIndex(index), action};
    }
    return {};
}

void RegisterSalesView::setHovered(const Target &target)
{
    // Nothing changes when the same button is hovered again; an invalid target always goes
    // through, so that hover is cleared.
    if (target.row.isValid() && m_hovered.is(target.row.row(), target.action))
        return;
    // Both the old and the new button are repainted, so neither keeps a stale hover.
    redraw(m_hovered);
    m_hovered = target;
    redraw(m_hovered);
    if (target.row.isValid())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void RegisterSalesView::redraw(const Target &target)
{
    if (target.row.isValid())
        viewport()->update(actionRect(target.row.row(), target.action));
}

// Forward order: cancel, then details on the same row, then the next row's cancel, or its details
// when it cannot be cancelled; backward order: details, then cancel when the row has it, then the
// previous row's details. Past the first or last row it returns false.
bool RegisterSalesView::stepFocus(bool next)
{
    if (!m_focused.row.isValid())
        return false;
    const int row = m_focused.row.row();
    const bool cancellable = m_focused.row.data(RegisterSalesModel::cancellableRole).toBool();
    Target step;
    if (next && m_focused.action == Action::cancel) {
        step = {m_focused.row, Action::details};
    } else if (!next && m_focused.action == Action::details && cancellable) {
        step = {m_focused.row, Action::cancel};
    } else {
        const QModelIndex neighbour =
            m_model->index(next ? row + 1 : row - 1, RegisterSalesModel::actionsColumn);
        if (!neighbour.isValid())
            return false;
        const bool neighbourCancellable =
            neighbour.data(RegisterSalesModel::cancellableRole).toBool();
        step = {QPersistentModelIndex(neighbour),
                next && neighbourCancellable ? Action::cancel : Action::details};
    }
    redraw(m_focused);
    m_focused = step;
    scrollTo(m_model->index(step.row.row(), RegisterSalesModel::actionsColumn));
    redraw(m_focused);
    return true;
}

RegisterSalesView::Target RegisterSalesView::firstFocus(bool next) const
{
    const int rows = m_model->rowCount();
    // An empty table gives an invalid target, and no button is marked.
    if (rows == 0)
        return {};
    const QModelIndex cell = m_model->index(next ? 0 : rows - 1, RegisterSalesModel::actionsColumn);
    const bool cancellable = cell.data(RegisterSalesModel::cancellableRole).toBool();
    // Going forward starts on row 0's cancel, or on its details when it cannot be cancelled; going
    // backward starts on the last row's details.
    return {QPersistentModelIndex(cell), next && cancellable ? Action::cancel : Action::details};
}

} // namespace pdv
