#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QLabel;
class QTableWidget;
class QToolButton;
class QWidget;

namespace pdv::ui {

// The size of the icons in the lists' action cells.
inline constexpr int tableIconSize = 22;

// The look of the lists' tables: white, a bold header of headerHeight over the titles, rows of
// rowHeight split by a thin line, no grid, no selection, no editing, the columns sharing the
// width, the whole of a cut text in a tip.
void styleListTable(QTableWidget *table, const QStringList &headers, int headerHeight,
                    int rowHeight);

// Lets the pointer resting on an item whose text the view draws cut ("…") show the whole text,
// unless the item has a tip of its own.
void tipCutTexts(QAbstractItemView *view);

// A text cell of a list, named "cellText" for tests, with a little room at its sides; a text
// too long for its column ends in "…" and shows whole in a tip.
QLabel *tableTextCell(const QString &text);

// A cell that holds `widget` at its start, centred in the row's height.
QWidget *tableCellAtStart(QWidget *widget);

// A flat icon button of a list's action cell, named for tests, with a tip and a hand cursor.
QToolButton *tableIconButton(const QIcon &icon, const QString &name, const QString &tip);

} // namespace pdv::ui
