/*
 * Builds the read-only details dialog of one cash register from the answer of the position
 * request. The constructor hides the dialog's own title, fixes the width and hands an empty column
 * to the AlertDialog. fetchCashier then keeps the first position, if any, and rebuild fills the
 * column. The header with the title and close icon always appears. Two equal columns follow only
 * when a position exists: one for opening and closing, one for operations and sales by payment.
 * The anonymous-namespace helpers turn optional backend texts into days, hours and amounts,
 * falling back to a dash.
 */
#include "cashier_details_modal.h"

#include "app/logic/money.h"
#include "app/logic/number_text.h"
#include "ui/icons.h"
#include "ui/overlay_host.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace pdv {

namespace {

const QColor closeColor(0xFF49454F);
const QString red = QStringLiteral("#f44336");
const QString dash = QStringLiteral("-");

// The first "HH:mm" of a time's text, or "" when it has none.
QString extractHourFromCreatedAt(const QString &text)
{
    // Static, so the pattern is compiled once and shared by every call; it matches the first run
    // of two digits, a colon and two digits.
    static const QRegularExpression hourPattern(QStringLiteral("\\d{2}:\\d{2}"));
    const QRegularExpressionMatch match = hourPattern.match(text);
    // captured() with no argument returns the whole match.
    return match.hasMatch() ? match.captured() : QString();
}

// " dd/MM/yyyy HH:mm" of a time the backend wrote: the day and the hour are both the ones it
// wrote, the shop's clock, whatever zone designator follows them.
QString dayAndHourText(const std::optional<QString> &text)
{
    // Only texts in ISO form with optional milliseconds parse; an absent or unparsable text gives
    // the dash alone, without the leading space.
    const QDateTime time = text ? QDateTime::fromString(*text, Qt::ISODateWithMs) : QDateTime();
    if (!time.isValid())
        return dash;
    // The day comes from the parsed date in the offset written in the text. The hour is cut from
    // the text itself rather than from the QDateTime, so no zone conversion can shift it. ISO
    // dates hold no colon, so the first HH:mm is the time.
    return u' ' + time.date().toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
           extractHourFromCreatedAt(*text);
}

// "R$ 1.234,50" with a no-break space, or `unreadable` when the text is no amount.
QString amountText(const std::optional<QString> &text,
                   const QString &unreadable = QStringLiteral("R$ ") + dash)
{
    const std::optional<Money> amount = text ? Money::fromText(*text) : std::nullopt;
    // Money::fromText yields nothing for text it cannot read, which then shows the fallback; the
    // default fallback is "R$ -".
    return amount ? amount->currencyText() : unreadable;
}

// Builds the style sheet piece by piece; for example size 17, bold and red give "font-size: 17px;
// font-weight: bold; color: #f44336;". Every label is mouse-selectable so values can be copied.
QLabel *label(const QString &text, const QString &name, int size, bool bold,
              const QString &color = QString())
{
    auto *shown = new QLabel(text);
    shown->setObjectName(name);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QString style = QStringLiteral("font-size: %1px;").arg(size);
    if (bold)
        style += QStringLiteral(" font-weight: bold;");
    if (!color.isEmpty())
        style += QStringLiteral(" color: %1;").arg(color);
    shown->setStyleSheet(style);
    return shown;
}

// A caption at the start of the line and its amount at the end.
QWidget *line(QLabel *caption, QLabel *amount)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    // The stretch pushes the amount to the far end of the row, whatever the caption's width.
    layout->addStretch(1);
    layout->addWidget(amount);
    return row;
}

// Object names are derived from name, for example "openedAt" gives "openedAtLabel" and
// "openedAtValue"; an 8 px gap follows each pair.
void addField(QVBoxLayout *column, const QString &caption, const QString &value,
              const QString &name)
{
    column->addWidget(label(caption, name + QStringLiteral("Label"), 17, true));
    column->addWidget(label(value, name + QStringLiteral("Value"), 15, false));
    column->addSpacing(8);
}

} // namespace

CashierDetailsModal::CashierDetailsModal(const QList<PositionCashier> &positions, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("DETALHES DO CAIXA"), parent)
{
    setObjectName(QStringLiteral("cashierDetailsModal"));
    setFixedWidth(dialogWidth);
    // The title keeps its text for whoever asks the dialog; the one shown sits by the close icon.
    titleLabel()->hide();

    auto *content = new QWidget;
    // m_column must exist before fetchCashier runs, because rebuild adds its widgets to it.
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    setContent(content);
    // Filling happens last, after the content is in place.
    fetchCashier(positions);
}

ui::Overlay *CashierDetailsModal::open(const QList<PositionCashier> &positions)
{
    auto *dialog = new CashierDetailsModal(positions);
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    // The close icon emits finished, which dismisses the overlay that holds the dialog.
    connect(dialog, &CashierDetailsModal::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

void CashierDetailsModal::fetchCashier(const QList<PositionCashier> &positions)
{
    // Only the first position is used; any further ones in the answer are ignored.
    m_position = positions.isEmpty() ? std::nullopt : std::optional(positions.constFirst());
    // rebuild only appends to m_column and never clears it, so it relies on running once on the
    // empty column.
    rebuild();
}

void CashierDetailsModal::rebuild()
{
    m_column->addWidget(buildHeader());
    // An empty answer leaves only the header, with its close icon.
    if (!m_position)
        return;
    auto *columns = new QWidget;
    columns->setObjectName(QStringLiteral("cashierDetailsColumns"));
    auto *layout = new QHBoxLayout(columns);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(48);
    // Equal stretch splits the fixed-width dialog evenly between the two columns.
    layout->addWidget(buildOpeningColumn(), 1);
    layout->addWidget(buildOperationsColumn(), 1);
    m_column->addWidget(columns);
}

QWidget *CashierDetailsModal::buildHeader()
{
    auto *header = new QWidget;
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    // The shown title reuses the hidden title label's text, so both always read the same.
    layout->addWidget(label(titleLabel()->text(), QStringLiteral("cashierDetailsTitle"), 20, true));
    layout->addStretch(1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("cashierDetailsClose"));
    close->setIcon(ui::icon(ui::Glyph::Close, closeColor));
    close->setIconSize(QSize(24, 24));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(QStringLiteral("Fechar"));
    // The click is forwarded straight to the finished signal; nothing else closes the dialog from
    // here.
    connect(close, &QToolButton::clicked, this, &CashierDetailsModal::finished);
    layout->addWidget(close);
    return header;
}

QWidget *CashierDetailsModal::buildOpeningColumn() const
{
    // Dereferences m_position unchecked; rebuild calls this only after making sure a position
    // exists.
    const PositionCashier &position = *m_position;
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("openingColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    addField(layout, QStringLiteral("Aberto em:"), dayAndHourText(position.createdAt),
             QStringLiteral("openedAt"));
    // A missing name or note shows the dash.
    addField(layout, QStringLiteral("Aberto Por:"), position.openedBy.value_or(dash),
             QStringLiteral("openedBy"));
    addField(layout, QStringLiteral("Valor de Abertura:"), amountText(position.startAmount),
             QStringLiteral("startAmount"));
    addField(layout, QStringLiteral("Fechado em:"), dayAndHourText(position.closedAt),
             QStringLiteral("closedAt"));
    addField(layout, QStringLiteral("Valor de Depósito:"), amountText(position.deposit),
             QStringLiteral("deposit"));
    addField(layout, QStringLiteral("Valor de Fechamento:"), amountText(position.endAmount),
             QStringLiteral("endAmount"));
    addField(layout, QStringLiteral("Anotações:"), position.note.value_or(dash),
             QStringLiteral("note"));
    layout->addStretch(1);
    return column;
}

QWidget *CashierDetailsModal::buildOperationsColumn() const
{
    const PositionCashier &position = *m_position;
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("operationsColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(
        label(QStringLiteral("OPERAÇÕES DE CAIXA"), QStringLiteral("operationsTitle"), 23, true));
    layout->addWidget(
        line(label(QStringLiteral("Complemento(s)"), QStringLiteral("complementLabel"), 17, true),
             label(amountText(position.complement), QStringLiteral("complementValue"), 17, true)));
    layout->addWidget(
        line(label(QStringLiteral("Sangria(s)"), QStringLiteral("pickupLabel"), 17, true, red),
             label(amountText(position.pickup), QStringLiteral("pickupValue"), 17, true, red)));
    layout->addSpacing(8);
    layout->addWidget(label(QStringLiteral("VENDAS"), QStringLiteral("salesTitle"), 23, true));

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("paymentsCard"));
    card->setStyleSheet(QStringLiteral("QFrame#paymentsCard { background: white; border: 1px "
                                       "solid #e0e0e0; border-radius: 8px; }"));
    auto *payments = new QVBoxLayout(card);
    payments->setContentsMargins(16, 12, 16, 12);
    payments->setSpacing(8);
    // Each payment is a raw JSON object; its total may be a string or a number, and is read either
    // way.
    for (const QJsonObject &payment : position.payments) {
        const QJsonValue total = payment.value(QLatin1String("total"));
        std::optional<QString> totalText;
        if (total.isString())
            totalText = total.toString();
        else if (total.isDouble())
            totalText = floatingPointText(total.toDouble());
        payments->addWidget(
            line(label(payment.value(QLatin1String("name")).toString(),
                       QStringLiteral("paymentName"), 15, false),
                 label(amountText(totalText), QStringLiteral("paymentTotal"), 15, false)));
    }
    layout->addWidget(card);
    layout->addSpacing(8);
    layout->addWidget(
        line(label(QStringLiteral("TOTAL DE VENDAS"), QStringLiteral("salesTotalLabel"), 22, true),
             label(amountText(position.total), QStringLiteral("salesTotalValue"), 22, true)));
    layout->addWidget(line(
        label(QStringLiteral("TOTAL DE DESPESAS"), QStringLiteral("outgoingLabel"), 22, true, red),
        label(amountText(position.outgoing, dash), QStringLiteral("outgoingValue"), 22, true,
              red)));
    layout->addStretch(1);
    return column;
}

} // namespace pdv
