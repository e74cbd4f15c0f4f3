/*
 * Builds the dialog that shows the open register's position: a scrollable white column of lines
 * with four buttons below it. The column holds the opening-amount line, which opens an editor when
 * tapped, then one line per payment method, then expenses, withdrawals, top-ups, the sales total
 * and the closing amount. The constructor keeps only the first record of each list it gets, and
 * every line and button reads from those two copies. open() builds the dialog, sizes its scroll
 * area from the current page's window, shows it in the main overlay host and ties the finished
 * signal to dismissing that overlay. Every amount text goes through Money, so a value that does
 * not parse shows as "-".
 */
#include "position_modal.h"

#include "app/logic/money.h"
#include "app/tarvik_pdv.h"
#include "edit_modal.h"
#include "entry_page.h"
#include "fechar_caixa_modal.h"
#include "sales_cashier.h"
#include "services/api/api_service_cashier.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <functional>

namespace pdv {

namespace {

// Red marks the expense and withdrawal lines; green marks the top-up line and the close-register
// button.
const QString red = QStringLiteral("#f44336");
const QString green = QStringLiteral("#4caf50");

// "R$", a no-break space and "1.234,50"; an amount that does not read shows "-".
QString moneyText(const QString &amount)
{
    const std::optional<Money> money = Money::fromText(amount);
    return money ? money->currencyText() : QStringLiteral("-");
}

// An absent amount takes the same text path as an empty string.
QString moneyText(const std::optional<QString> &amount)
{
    return moneyText(amount.value_or(QString()));
}

// A payment total arrives as a number or as a text.
QString moneyText(const QJsonValue &amount)
{
    // A number is first written with two decimals, so 1234.5 becomes "1234.50", and is then read
    // by Money like any text; any value that is not a double, a missing one included, goes through
    // toString().
    return amount.isDouble() ? moneyText(QString::number(amount.toDouble(), 'f', 2))
                             : moneyText(amount.toString());
}

// Gives the number handed to the edit and close dialogs; an absent or unreadable amount gives 0.0,
// so those dialogs still open.
double amountOf(const std::optional<QString> &text)
{
    const std::optional<Money> money = Money::fromText(text.value_or(QString()));
    return money ? money->toNumber() : 0.0;
}

// The label's look comes wholly from its own style sheet: the size in pixels, the given color or a
// fixed default when color is empty, and bold on request; name becomes its object name, which the
// tests and style sheets can find.
QLabel *text(const QString &content, int size, const QString &color, bool bold, const QString &name)
{
    auto *label = new QLabel(content);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("font-size: %1px; color: %2; %3")
                             .arg(size)
                             .arg(color.isEmpty() ? QStringLiteral("#1c1b1f") : color,
                                  bold ? QStringLiteral("font-weight: bold;") : QString()));
    return label;
}

// The icon is laid out on a 24-by-24 grid and scaled by unit, so it keeps its shape at any size;
// the two filled polygons sit on a transparent background.
QPixmap pencil(QColor color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 24.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QPolygonF body{QPointF(3 * unit, 17.25 * unit), QPointF(14.06 * unit, 6.19 * unit),
                         QPointF(17.81 * unit, 9.94 * unit), QPointF(6.75 * unit, 21 * unit),
                         QPointF(3 * unit, 21 * unit)};
    painter.drawPolygon(body);
    const QPolygonF tip{QPointF(15.13 * unit, 5.12 * unit), QPointF(17.0 * unit, 3.25 * unit),
                        QPointF(20.75 * unit, 7.0 * unit), QPointF(18.88 * unit, 8.87 * unit)};
    painter.drawPolygon(tip);
    return pixmap;
}

// A line that answers a tap.
class TappableLine : public QFrame
{
public:
    explicit TappableLine(std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The tap fires only when the press ends inside the line, so pressing and dragging out of it
    // does nothing; any mouse button counts.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// A one-pixel line put between two lines of the column.
QWidget *divider()
{
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("positionDivider"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    return line;
}

// A line's name on the left and its amount on the right, side by side while both fit. At 40 %
// of a small window the largest amounts do not fit beside their names: the amount then goes
// under the name, still on the right, and shows whole.
class NameAndAmountLayout : public QLayout
{
public:
    // Passing line to QLayout makes this the widget's layout; the name becomes item 0 and the
    // amount item 1, and every method below relies on exactly these two items.
    NameAndAmountLayout(QWidget *line, QWidget *name, QWidget *amount)
        : QLayout(line)
    {
        setContentsMargins(12, 10, 12, 10);
        addWidget(name);
        addWidget(amount);
    }

    ~NameAndAmountLayout() override
    {
        // Deleting the items frees only the layout items that wrap the widgets; the widgets
        // themselves stay children of line.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }

    // Only horizontal growth is claimed, so the column stretches each line to its width while the
    // line's height follows heightForWidth.
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // The height depends on the width because a narrow line stacks the amount under the name;
    // arrange only measures here and moves nothing.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), true); }

    // The preferred size puts the two side by side: both widths plus the 8-pixel gap, the taller
    // height, plus the margins.
    QSize sizeHint() const override
    {
        const QSize name = m_items.at(0)->sizeHint();
        const QSize amount = m_items.at(1)->sizeHint();
        return QSize(name.width() + besideGap + amount.width(),
                     std::max(name.height(), amount.height())) +
               margins();
    }

    // The minimum width is the wider of the name's minimum and the amount's full hint, so the
    // amount is never cut while the name may shrink; the stacked arrangement needs no more width
    // than that.
    QSize minimumSize() const override
    {
        const QSize name = m_items.at(0)->minimumSize();
        const QSize amount = m_items.at(1)->sizeHint();
        return QSize(std::max(name.width(), amount.width()),
                     std::max(name.height(), amount.height())) +
               margins();
    }

    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, false);
    }

private:
    static constexpr int besideGap = 8;
    static constexpr int underGap = 2;

    QSize margins() const
    {
        const QMargins around = contentsMargins();
        return QSize(around.left() + around.right(), around.top() + around.bottom());
    }

    // Places the name and the amount in rect, or only measures when measureOnly; gives the
    // height they take with the margins.
    int arrange(const QRect &rect, bool measureOnly) const
    {
        const QRect area = rect.marginsRemoved(contentsMargins());
        QLayoutItem *name = m_items.at(0);
        QLayoutItem *amount = m_items.at(1);
        // The name is narrowed to the area's width, but the amount always keeps its full hint
        // width.
        const QSize nameSize(std::min(name->sizeHint().width(), area.width()),
                             name->sizeHint().height());
        const QSize amountSize = amount->sizeHint();
        // Example: in a 300-pixel area a 180-pixel name and a 100-pixel amount need 180 + 8 + 100
        // = 288, so they share one row and are centred vertically; in a 250-pixel area they do not
        // fit, so the amount goes 2 pixels under the name and the height is both heights plus 2.
        const bool beside = nameSize.width() + besideGap + amountSize.width() <= area.width();
        const int height = beside ? std::max(nameSize.height(), amountSize.height())
                                  : nameSize.height() + underGap + amountSize.height();
        if (!measureOnly) {
            const int amountTop = beside ? area.top() + (height - amountSize.height()) / 2
                                         : area.top() + nameSize.height() + underGap;
            const int nameTop = beside ? area.top() + (height - nameSize.height()) / 2 : area.top();
            name->setGeometry(QRect(QPoint(area.left(), nameTop), nameSize));
            // area.right() + 1 is the area's outer right edge, so the amount always ends flush
            // with the right margin.
            amount->setGeometry(
                QRect(QPoint(area.right() + 1 - amountSize.width(), amountTop), amountSize));
        }
        const QMargins around = contentsMargins();
        return height + around.top() + around.bottom();
    }

    QList<QLayoutItem *> m_items;
};

// A trailing widget is packed with the amount into a plain row, so the layout still sees exactly
// two items.
void fillLine(QWidget *line, QLabel *label, QLabel *amount, QWidget *trailing = nullptr)
{
    QWidget *right = amount;
    if (trailing) {
        right = new QWidget;
        auto *row = new QHBoxLayout(right);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(amount);
        row->addWidget(trailing);
    }
    new NameAndAmountLayout(line, label, right);
}

// The labels' object names come from name, so "outgoingLine" gives "outgoingLineLabel" and
// "outgoingLineAmount".
QWidget *amountLine(const QString &label, const QString &amount, const QString &name,
                    const QString &color = QString(), int size = 20, bool bold = false)
{
    auto *line = new QWidget;
    line->setObjectName(name);
    fillLine(line, text(label, size, color, bold, name + QStringLiteral("Label")),
             text(amount, size, color, bold, name + QStringLiteral("Amount")));
    return line;
}

// Only the text color is set; the same button is returned, so the call can wrap addAction.
QPushButton *coloredAction(QPushButton *button, const QString &color, const char *name)
{
    button->setObjectName(QString::fromLatin1(name));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(color));
    return button;
}

} // namespace

// value(0) gives a default record when a list is empty, so the dialog still builds from whatever
// defaults those types hold.
PositionModal::PositionModal(QList<PositionCashier> positionCheck, QList<CheckCashier> cashierSale,
                             QWidget *parent)
    : ui::AlertDialog(QStringLiteral("POSIÇÃO ATUAL DO CAIXA"), parent)
    , m_position(positionCheck.value(0))
    , m_check(cashierSale.value(0))
{
    setObjectName(QStringLiteral("positionModal"));
    titleLabel()->setAlignment(Qt::AlignCenter);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("positionScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the scroll area's width, and that width is what each line's
    // heightForWidth works from.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(lines());
    setContent(scroll);

    // The app's primary color is kept as an ARGB value; name() turns it into the "#rrggbb" text
    // that a style sheet takes.
    const QString primary = QColor::fromRgba(TarvikPDV::primaryColor).name();
    QPushButton *entries =
        coloredAction(addAction(QStringLiteral("LANÇAMENTOS")), primary, "entriesButton");
    QPushButton *sales = coloredAction(addAction(QStringLiteral("VENDAS")), primary, "salesButton");
    QPushButton *close =
        coloredAction(addAction(QStringLiteral("FECHAR CAIXA")), green, "closeRegisterButton");
    QPushButton *back = coloredAction(addAction(QStringLiteral("FECHAR")),
                                      QStringLiteral("#999999"), "closeButton");
    connect(entries, &QPushButton::clicked, this, &PositionModal::showEntries);
    // showSales is a coroutine, so it starts through a lambda that drops its task; the rest of it
    // runs once the request answers.
    connect(sales, &QPushButton::clicked, this, [this] { showSales(); });
    connect(close, &QPushButton::clicked, this, &PositionModal::closeRegister);
    // "FECHAR" only closes the dialog: open() ties finished to the overlay's dismiss.
    connect(back, &QPushButton::clicked, this, &PositionModal::finished);
}

ui::Overlay *PositionModal::open(QList<PositionCashier> positionCheck,
                                 QList<CheckCashier> cashierSale)
{
    // Built without a parent; the scroll area is found by the object name the constructor gave it.
    auto *modal = new PositionModal(std::move(positionCheck), std::move(cashierSale));
    // The lines take 40 % of the window's width, and as much of its height as they need, up to
    // two thirds of it; beyond that they scroll.
    auto *scroll = modal->findChild<QScrollArea *>(QStringLiteral("positionScroll"));
    // With no current page the scroll area keeps the size its own layout gives it.
    if (const QWidget *page = ui::Navigator::main()->current()) {
        const QWidget *window = page->window();
        // Integer arithmetic: a 1000-by-900 window gives a width of 400 and a height capped at
        // 600.
        const int width = window->width() * 2 / 5;
        scroll->setFixedWidth(width);
        // At that width a line may put its amount under its name, and be taller for it.
        scroll->setFixedHeight(
            std::min(scroll->widget()->heightForWidth(width), window->height() * 2 / 3));
    }
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal);
    // The connection is made after show(), once the overlay exists.
    connect(modal, &PositionModal::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

// The column runs from the opening line through the payments, in the order received, to the five
// fixed lines; addStretch keeps them at the top when the scroll area is taller than they are.
QWidget *PositionModal::lines() const
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("positionLines"));
    column->setStyleSheet(QStringLiteral("QWidget#positionLines { background: white; }"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The opening line is the only one that reacts to a tap; the pencil beside its amount shows
    // that it can be edited.
    auto *opening = new TappableLine([this] { editOpeningAmount(); });
    opening->setObjectName(QStringLiteral("openingLine"));
    opening->setStyleSheet(QStringLiteral("QFrame#openingLine { background: #eeeeee; }"));
    auto *edit = new QLabel;
    edit->setObjectName(QStringLiteral("openingLineEdit"));
    edit->setPixmap(pencil(QColor(0x49, 0x45, 0x4f), 24));
    fillLine(opening,
             text(QStringLiteral("Valor de abertura:"), 25, QString(), false,
                  QStringLiteral("openingLineLabel")),
             text(moneyText(m_check.startAmount), 25, QString(), false,
                  QStringLiteral("openingLineAmount")),
             edit);
    layout->addWidget(opening);

    // Each line added here gets a divider above it, so there is none above the opening line and
    // none below the last line.
    const auto add = [layout](QWidget *line) {
        layout->addWidget(divider());
        layout->addWidget(line);
    };
    int index = 0;
    // Each payment supplies "name" for the label and "total", a number or a text, for the amount;
    // the lines are numbered from 0 in order: paymentLine0, paymentLine1 and so on.
    for (const QJsonObject &payment : m_position.payments) {
        add(amountLine(payment.value(QLatin1String("name")).toString(),
                       moneyText(payment.value(QLatin1String("total"))),
                       QStringLiteral("paymentLine%1").arg(index++)));
    }
    add(amountLine(QStringLiteral("Despesas:"), moneyText(m_position.outgoing),
                   QStringLiteral("outgoingLine"), red));
    add(amountLine(QStringLiteral("Sangrias:"), moneyText(m_position.pickup),
                   QStringLiteral("pickupLine"), red));
    add(amountLine(QStringLiteral("Complementos:"), moneyText(m_position.complement),
                   QStringLiteral("complementLine"), green));
    add(amountLine(QStringLiteral("Total de Vendas:"), moneyText(m_position.total),
                   QStringLiteral("totalLine")));
    // The closing amount is the only bold line, at the opening line's 25-pixel size.
    add(amountLine(QStringLiteral("Valor de Fechamento:"), moneyText(m_position.closing),
                   QStringLiteral("closingLine"), QString(), 25, true));
    layout->addStretch(1);
    return column;
}

void PositionModal::editOpeningAmount() const
{
    // The editor gets the opening amount as a number and the register id, which is 0 when the
    // check has none.
    EditModal::open(amountOf(m_check.startAmount), m_check.id.value_or(0));
}

void PositionModal::showEntries() const
{
    // The entries page is opened for the check's register id, 0 when absent.
    EntryPage::open(m_check.id.value_or(0));
}

QCoro::Task<> PositionModal::showSales()
{
    // The request may answer after the dialog is gone; the QPointer is null by then, and the sales
    // list is not opened.
    const QPointer<PositionModal> alive(this);
    QList<Sale> sales;
    // A failed request is only logged, and the dialog stays as it is.
    try {
        sales = co_await ApiService::getSaleByCashier(m_check.id.value_or(0));
    } catch (const std::exception &error) {
        qWarning().noquote() << "The register's sales could not be loaded:" << error.what();
        co_return;
    }
    if (alive)
        SalesCashier::open(std::move(sales));
}

void PositionModal::closeRegister() const
{
    // The close dialog starts from the position's closing amount, or 0.0 when it is absent or
    // unreadable.
    FecharCaixaModal::open(amountOf(m_position.closing));
}

} // namespace pdv
