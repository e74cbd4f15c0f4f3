/*
 * Builds the finance entries table. Each Entries value becomes an EntryRow, made with the
 * signed-in cashier's id, and each of that row's fields becomes a widget in its column. setEntries
 * empties the table and then adds either one placeholder row or one row per entry, in the order
 * given. The related button and the details button open the entry's sale. The delete button shows
 * a confirmation overlay, and its OK hands the entry id to the controller the view holds. A proxy
 * style on the header lets the sign column's two-sign heading be drawn at full height.
 */
#include "entries_list_view.h"

#include "app/controllers/entries_controller.h"
#include "app/logic/entry_row.h"
#include "app/tarvik_pdv.h"
#include "app/views/sales/sales_icons.h"
#include "app/views/sales/sales_info.h"
#include "services/storage/signed_in_state.h"
#include "ui/alert_dialog.h"
#include "ui/container.h"
#include "ui/icons.h"
#include "ui/overlay_host.h"
#include "ui/table_cells.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pdv {

namespace {

const QColor moneyInColour(0xFF4CAF50);
const QColor moneyOutColour(0xFFF44336);
const QColor detailsColour(0xFF9E9E9E);
const QColor questionColour(0xFF2196F3);
const QColor primaryColour = QColor::fromRgba(TarvikPDV::primaryColor);
const QColor disabledColour = QColor::fromRgba(TarvikPDV::disabledColor);
constexpr int headerHeight = 56;
constexpr int signSize = 20;
// The confirmation's share of the window width: a 1280 px window gives a 384 px dialog.
constexpr double confirmationShare = 0.3;

QStringList headers()
{
    // The list starts with columnCount empty strings, so each label lands at its column's index.
    // The sign and action columns keep an empty heading; the constructor replaces the sign
    // column's heading with an icon.
    QStringList labels(EntriesListView::columnCount);
    labels[EntriesListView::createdAtColumn] = QStringLiteral("Data/Hora");
    labels[EntriesListView::amountColumn] = QStringLiteral("Valor");
    labels[EntriesListView::relatedColumn] = QStringLiteral("Relacionado");
    labels[EntriesListView::cashierColumn] = QStringLiteral("Caixa");
    labels[EntriesListView::createdByColumn] = QStringLiteral("Realizado Por");
    labels[EntriesListView::descriptionColumn] = QStringLiteral("Descrição");
    return labels;
}

// The heading of the sign column: a green plus over a red minus.
QIcon signHeading()
{
    // One sign wide and two signs high. The plus fills the top 20 by 20 square and the minus the
    // one starting at y = signSize. The transparent fill lets the header show through around the
    // glyphs.
    QPixmap both(signSize, 2 * signSize);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, salesPixmap(SalesGlyph::Plus, moneyInColour, signSize));
    painter.drawPixmap(0, signSize, salesPixmap(SalesGlyph::Minus, moneyOutColour, signSize));
    // Painting must be finished before the pixmap is copied into the icon. The painter's
    // destructor would only run after the return expression has already built the QIcon.
    painter.end();
    return QIcon(both);
}

// The header draws its icons at the small icon size; the sign column's heading is two signs high.
class SignHeadingStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        // Only this metric changes, to 40 px, the full height of the heading pixmap. Every other
        // metric comes from the base style.
        if (metric == PM_SmallIconSize)
            return 2 * signSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QLabel *signCell(bool moneyIn)
{
    auto *label = new QLabel;
    // The object name tells the two signs apart, since both cells are plain labels.
    label->setObjectName(moneyIn ? QStringLiteral("plusSign") : QStringLiteral("minusSign"));
    label->setPixmap(moneyIn ? salesPixmap(SalesGlyph::Plus, moneyInColour, signSize)
                             : salesPixmap(SalesGlyph::Minus, moneyOutColour, signSize));
    // Four pixels either side keep the sign off the neighbouring cells.
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

QLabel *amountCell(const EntryRow &row)
{
    QLabel *label = ui::tableTextCell(row.amount);
    // Any colour other than MoneyIn or MoneyOut leaves the label's default text colour.
    if (row.amountColour == EntryRow::Colour::MoneyIn)
        label->setStyleSheet(QStringLiteral("color: %1;").arg(moneyInColour.name()));
    else if (row.amountColour == EntryRow::Colour::MoneyOut)
        label->setStyleSheet(QStringLiteral("color: %1;").arg(moneyOutColour.name()));
    return label;
}

QWidget *cashierBadge(bool open)
{
    // An open register reads "ABERTO" on the money-in colour; a closed one reads "FECHADO" on the
    // money-out colour.
    auto *badge = new QLabel(open ? QStringLiteral("ABERTO") : QStringLiteral("FECHADO"));
    badge->setObjectName(QStringLiteral("cashierBadge"));
    badge->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; "
                                        "background: %1; border-radius: 4px; padding: 2px 8px; }")
                             .arg((open ? moneyInColour : moneyOutColour).name()));
    return ui::tableCellAtStart(badge);
}

void openSale(QWidget *context, const std::optional<qint64> &saleId)
{
    // A manual entry has no sale to show.
    if (saleId)
        SalesInfo::openSale(context, *saleId);
}

} // namespace

EntriesListView::EntriesListView(QWidget *parent)
    : QWidget(parent)
    , m_controller(ui::Container::instance().put<EntriesController>(this))
    , m_table(new QTableWidget)
{
    setObjectName(QStringLiteral("entriesListView"));
    m_table->setObjectName(QStringLiteral("entriesTable"));
    // The shared table look receives every heading text and both heights; the sign heading is
    // added afterwards as an item of its own.
    ui::styleListTable(m_table, headers(), headerHeight, rowHeight);
    auto *signItem = new QTableWidgetItem(signHeading(), QString());
    m_table->setHorizontalHeaderItem(signColumn, signItem);
    auto *headingStyle = new SignHeadingStyle;
    // QWidget::setStyle does not take ownership. Parenting the style to the header deletes it
    // together with the header.
    headingStyle->setParent(m_table->horizontalHeader());
    m_table->horizontalHeader()->setStyle(headingStyle);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
}

void EntriesListView::setEntries(const QList<Entries> &entries)
{
    // clearContents drops the items, and setRowCount(0) drops the rows along with their cell
    // widgets. addRow then appends from row 0, while the header items are kept.
    m_table->clearContents();
    m_table->setRowCount(0);
    if (entries.isEmpty()) {
        showEmptyRow();
        return;
    }
    for (const Entries &entry : entries)
        addRow(entry);
}

void EntriesListView::addRow(const Entries &entry)
{
    // EntryRow::of chooses every text, colour and action of the row from the entry and the
    // signed-in cashier id.
    const EntryRow row = EntryRow::of(entry, SignedInState::cashierID());
    // Appending at the current row count keeps the table in the same order as the list.
    const int at = m_table->rowCount();
    m_table->insertRow(at);
    m_table->setCellWidget(at, createdAtColumn, ui::tableTextCell(row.createdAt));
    m_table->setCellWidget(at, signColumn, signCell(row.moneyIn));
    m_table->setCellWidget(at, amountColumn, amountCell(row));

    auto *related = new QPushButton(row.related);
    related->setObjectName(QStringLiteral("relatedButton"));
    related->setFlat(true);
    related->setCursor(Qt::PointingHandCursor);
    related->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; }"));
    m_table->setCellWidget(at, relatedColumn, ui::tableCellAtStart(related));

    m_table->setCellWidget(at, cashierColumn, cashierBadge(row.openRegister));
    m_table->setCellWidget(at, createdByColumn, ui::tableTextCell(row.createdBy));
    m_table->setCellWidget(at, descriptionColumn, ui::tableTextCell(row.description));

    // The id is captured by value, so a click uses this row's sale even after setEntries has
    // rebuilt the table.
    const std::optional<qint64> saleId = row.saleId;
    // The related text is always clickable; for a manual entry, openSale does nothing.
    connect(related, &QPushButton::clicked, this, [this, saleId] { openSale(this, saleId); });
    // The action cell holds either a details button, or a delete button when the row asks for
    // Delete and has an entry id. Any other case leaves the cell empty.
    if (row.action == EntryRow::Action::Details) {
        QToolButton *details =
            ui::tableIconButton(salesIcon(SalesGlyph::Search, detailsColour, ui::tableIconSize),
                                QStringLiteral("entryDetailsButton"), QStringLiteral("Detalhes"));
        connect(details, &QToolButton::clicked, this, [this, saleId] { openSale(this, saleId); });
        m_table->setCellWidget(at, actionColumn, ui::tableCellAtStart(details));
    } else if (row.action == EntryRow::Action::Delete && row.entryId) {
        QToolButton *remove =
            ui::tableIconButton(ui::icon(ui::Glyph::Close, moneyOutColour),
                                QStringLiteral("deleteEntryButton"), QStringLiteral("Excluir"));
        const qint64 entryId = *row.entryId;
        connect(remove, &QToolButton::clicked, this, [this, entryId] { askToDelete(entryId); });
        m_table->setCellWidget(at, actionColumn, ui::tableCellAtStart(remove));
    }
}

void EntriesListView::showEmptyRow()
{
    // The single row holds the message in the related column; every other cell stays empty.
    m_table->insertRow(0);
    QLabel *none = ui::tableTextCell(QStringLiteral("Nenhum item encontrado"));
    none->setObjectName(QStringLiteral("noEntries"));
    none->setStyleSheet(QStringLiteral("font-size: 20px;"));
    m_table->setCellWidget(0, relatedColumn, none);
}

// The confirmation stays open after "OK": the outcome shows over it, and another "OK" asks
// again.
void EntriesListView::askToDelete(qint64 entryId)
{
    // The dialog has an empty title; the icon and the question carry the message.
    auto *dialog = new ui::AlertDialog(QString());
    dialog->setObjectName(QStringLiteral("deleteEntryConfirmation"));
    dialog->setFixedWidth(int(window()->width() * confirmationShare));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("deleteEntryIcon"));
    icon->setPixmap(salesPixmap(SalesGlyph::Help, questionColour, 100));
    icon->setAlignment(Qt::AlignCenter);
    auto *question = new QLabel(QStringLiteral("Deseja excluir o lançamento?"));
    question->setObjectName(QStringLiteral("deleteEntryQuestion"));
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);
    question->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold;"));
    column->addWidget(icon);
    column->addWidget(question);
    dialog->setContent(content);

    QPushButton *ok = dialog->addAction(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("deleteEntryOk"));
    ok->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(primaryColour.name()));
    QPushButton *cancel = dialog->addAction(QStringLiteral("CANCELAR"));
    cancel->setObjectName(QStringLiteral("deleteEntryCancel"));
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(disabledColour.name()));

    // The dialog is shown on the main overlay host, and the overlay returned is what Cancel
    // dismisses.
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    connect(cancel, &QPushButton::clicked, overlay, &ui::Overlay::dismiss);
    // The lambda keeps its own shared pointer, so the controller outlives the view for as long as
    // the dialog and this connection exist. Using the dialog as the context ends the connection
    // when the dialog is destroyed.
    const std::shared_ptr<EntriesController> controller = m_controller;
    connect(ok, &QPushButton::clicked, dialog,
            [controller, entryId] { controller->cancelEntry(entryId); });
}

} // namespace pdv
