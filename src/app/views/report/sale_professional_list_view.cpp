/*
 * Fills the sales-per-professional table from the list given to setItems. Each rebuild clears the
 * cells, sizes the table to one line per professional plus a last line, and writes each line's
 * texts as cell widgets from the report line computed for that sale. The last line carries the
 * totals over all items, in bold on grey. Each professional's last cell holds a search button that
 * opens the payment-method dialog with that sale's payments and the name from its first text.
 */
#include "sale_professional_list_view.h"

#include "app/logic/sales_report.h"
#include "app/views/sales/sales_icons.h"
#include "details_modal.h"
#include "ui/table_cells.h"

#include <QLabel>
#include <QToolButton>

namespace pdv {

namespace {

// Seven headers, one per Column up to detailsColumn; the last is a blank so the button column has
// no caption.
const QStringList headers = {QStringLiteral("Profissional"),
                             QStringLiteral("Vendas"),
                             QStringLiteral("Total de Produtos"),
                             QStringLiteral("Total de Serviços"),
                             QStringLiteral("Ticket Médio"),
                             QStringLiteral("Total de Vendas"),
                             QStringLiteral(" ")};

const QColor iconColor(0xFF9E9E9E);
const QString totalBackground = QStringLiteral("#eeeeee");
constexpr int totalCaptionSize = 20;
constexpr int totalFigureSize = 17;

QLabel *totalCell(const QString &text, int size)
{
    QLabel *label = ui::tableTextCell(text);
    label->setObjectName(QStringLiteral("totalText"));
    label->setStyleSheet(QStringLiteral("background: %1; font-weight: bold; font-size: %2px;")
                             .arg(totalBackground)
                             .arg(size));
    return label;
}

// The six texts follow the columns from professionalColumn to salesTotalColumn, so a column number
// indexes this list directly.
QList<QString> cellTexts(const SalesReportLine &line)
{
    return {line.professional,  line.salesCount,    line.productsTotal,
            line.servicesTotal, line.averageTicket, line.salesTotal};
}

} // namespace

SaleProfessionalListView::SaleProfessionalListView(QWidget *parent)
    : QTableWidget(0, columnCount, parent)
{
    setObjectName(QStringLiteral("salesReportTable"));
    ui::styleListTable(this, headers, headerHeight, rowHeight);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    rebuild();
}

void SaleProfessionalListView::setItems(const QList<SalePerProfessional> &rows)
{
    m_items = rows;
    rebuild();
}

void SaleProfessionalListView::rebuild()
{
    clearContents();
    const int lines = int(m_items.size());
    // One line more than professionals, for the totals; with no items the totals line sits alone
    // at row 0.
    setRowCount(lines + 1);
    for (int row = 0; row < lines; ++row) {
        const SalePerProfessional &sale = m_items.at(row);
        const QList<QString> texts = cellTexts(salesReportLine(sale));
        for (int column = professionalColumn; column <= salesTotalColumn; ++column)
            setCellWidget(row, column, ui::tableTextCell(texts.at(column)));
        setCellWidget(row, detailsColumn, detailsCell(sale, texts.at(professionalColumn)));
    }
    showTotalLine(lines);
}

void SaleProfessionalListView::showTotalLine(int row)
{
    const QList<QString> texts = cellTexts(salesReportTotalLine(m_items));
    setCellWidget(row, professionalColumn,
                  totalCell(texts.at(professionalColumn), totalCaptionSize));
    for (int column = salesCountColumn; column <= salesTotalColumn; ++column)
        setCellWidget(row, column, totalCell(texts.at(column), totalFigureSize));
    setCellWidget(row, detailsColumn, totalCell(QString(), totalFigureSize));
}

QWidget *SaleProfessionalListView::detailsCell(const SalePerProfessional &sale, const QString &name)
{
    QToolButton *button = ui::tableIconButton(
        salesIcon(SalesGlyph::Search, iconColor, ui::tableIconSize),
        QStringLiteral("paymentDetailsButton"), QStringLiteral("Métodos de pagamento"));
    // The payments and the name are captured by value, so the lambda holds no reference into
    // m_items, which setItems replaces.
    const QJsonArray payments = sale.payments;
    connect(button, &QToolButton::clicked, button,
            [payments, name] { DetailsModal::open(payments, name); });
    return ui::tableCellAtStart(button);
}

} // namespace pdv
