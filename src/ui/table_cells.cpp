#include "table_cells.h"

#include <QToolButton>

namespace pdv::ui {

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
