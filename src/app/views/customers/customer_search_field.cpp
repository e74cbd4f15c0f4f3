/*
 * A white, rounded search line edit with the "Pesquisar" hint and a grey magnifier at its leading
 * end; when focused, its border thickens and turns dark.
 */
#include "customer_search_field.h"

#include "app/views/sales/sales_icons.h"

namespace pdv {

CustomerSearchField::CustomerSearchField(QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("customerSearch"));
    setPlaceholderText(QStringLiteral("Pesquisar"));
    addAction(salesIcon(SalesGlyph::Search, QColor(0xFF616161), 20), QLineEdit::LeadingPosition);
    setMinimumHeight(48);
    setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #9e9e9e; "
                                 "border-radius: 4px; padding: 0 8px; font-size: 16px; } "
                                 "QLineEdit:focus { border: 2px solid #00374b; }"));
}

} // namespace pdv
