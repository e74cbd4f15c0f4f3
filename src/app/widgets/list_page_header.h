#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace pdv {

// The header of a back-office list page: its title in large bold letters, the search field
// filling the row and, when given, the page's action as a rounded button at the end.
QWidget *listPageHeader(const QString &title, const QString &titleName, QLineEdit *searchField,
                        QPushButton *action = nullptr);

// The filled, rounded button of a header's action ("NOVO INSUMO").
QPushButton *headerActionButton(const QString &text, const QString &name);

} // namespace pdv
