#include "table_cells.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <QToolButton>

namespace pdv::ui {

void styleListTable(QTableWidget *table, const QStringList &headers, int headerHeight,
                    int rowHeight)
{
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setFixedHeight(headerHeight);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setShowGrid(false);
    table->setFocusPolicy(Qt::NoFocus);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFrameShape(QFrame::NoFrame);
    table->setStyleSheet(QStringLiteral(
        "QTableWidget { background: white; }"
        "QTableWidget::item { border-bottom: 1px solid #e0e0e0; }"
        "QHeaderView::section { background: white; border: none; border-bottom: 1px solid "
        "#e0e0e0; font-weight: bold; color: #49454f; padding-left: 4px; }"));
}

QLabel *tableTextCell(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("cellText"));
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

QWidget *tableCellAtStart(QWidget *widget)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(widget, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return cell;
}

QToolButton *tableIconButton(const QIcon &icon, const QString &name, const QString &tip)
{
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
