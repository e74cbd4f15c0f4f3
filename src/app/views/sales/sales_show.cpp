/*
 * Shows the sales of one day, newest first, filtered by salesman and date, with a way to start a
 * new sale and to cancel a sale made on the signed-in register. The header's combo and FilterDate
 * set m_salesmanId and m_selectedDate and call fetchSales. fetchSales numbers each request so that
 * only the latest answer replaces m_filteredSales, and rebuild then hands the list view a new
 * SalesDataSource over those sales. A row's cancel button opens the cancel dialog, and its
 * confirmation runs confirmCancel; a cancellation that went on triggers the data source's refresh
 * callback, which fetches the list again after a delay.
 */
#include "sales_show.h"

#include "app/controllers/sales_controller.h"
#include "app/tarvik_pdv.h"
#include "app/views/home_page/home_page.h"
#include "app/widgets/date_picker.h"
#include "cancel_sale_dialog.h"
#include "sale_texts.h"
#include "sales_icons.h"
#include "sales_info.h"
#include "sales_list_view.h"
#include "services/api/api_service_sales.h"
#include "services/storage/signed_in_state.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/table_cells.h"

#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <memory>

namespace pdv {

namespace {

// The sale statuses the status strip recognises; the cancelled status also hides a row's cancel
// button.
const QString doneStatus = QStringLiteral("DONE");
const QString canceledStatus = QStringLiteral("CANCELED");
const QColor doneColor(0xFF4CAF50);
const QColor canceledColor(0xFFF44336);
const QColor courtesyColor(0xFFFFC107);
const QColor pointsColor(0xFF4CAF50);
const QColor detailsColor(0xFF9E9E9E);
const QColor primaryColor = QColor::fromRgba(TarvikPDV::primaryColor);
// The earliest day the date filter's picker offers; the latest is today.
const QDate firstPickableDate(2000, 1, 1);
constexpr int iconSize = ui::tableIconSize;

// This screen's date filter: an outlined field showing the chosen day; a tap opens the picker.
class FilterDate : public QFrame
{
public:
    // The owner keeps no pointer to the field; the chosen day reaches it only through
    // onDateChosen.
    FilterDate(const QString &label, const QDate &initialDate,
               std::function<void(const QDate &)> onDateChosen)
        : m_onDateChosen(std::move(onDateChosen))
        , m_selectedDate(initialDate)
        , m_text(new QLabel)
    {
        setObjectName(QStringLiteral("dateFilter"));
        setFixedWidth(200);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("QFrame#dateFilter { border: 1px solid #79747e; "
                                     "border-radius: 4px; background: white; }"
                                     "QLabel { border: none; }"));
        auto *caption = new QLabel(label);
        caption->setObjectName(QStringLiteral("dateFilterLabel"));
        caption->setStyleSheet(QStringLiteral("color: #49454f; font-size: 12px;"));
        m_text->setObjectName(QStringLiteral("dateFilterText"));
        m_text->setStyleSheet(QStringLiteral("color: #1c1b1f; font-size: 16px;"));
        auto *icon = new QLabel;
        icon->setPixmap(ui::pixmap(ui::Glyph::Calendar, QColor(0xFF49454F), 24));

        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(caption);
        texts->addWidget(m_text);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 4, 12, 4);
        layout->addLayout(texts, 1);
        layout->addWidget(icon);
        showSelectedDate();
    }

    QDate selectedDate() const { return m_selectedDate; }

protected:
    // Any release over the field opens the picker, which starts at the day shown and spans
    // firstPickableDate to today.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // The picker answers later, and the field may have been destroyed by then, so the callback
        // checks the QPointer first.
        const QPointer<FilterDate> alive(this);
        pickDate(m_selectedDate, firstPickableDate, QDate::currentDate(), [alive](QDate picked) {
            if (!alive)
                return;
            alive->m_selectedDate = picked;
            alive->showSelectedDate();
            // The owner is told after the label changes; SalesShow then fetches that day's sales.
            alive->m_onDateChosen(picked);
        });
    }

private:
    void showSelectedDate()
    {
        m_text->setText(m_selectedDate.toString(QStringLiteral("dd/MM/yyyy")));
    }

    std::function<void(const QDate &)> m_onDateChosen;
    QDate m_selectedDate;
    QLabel *m_text;
};

// A cancellation that went on closes every dialog and page above the first and has the list
// fetched again; one that did not (the sale could not be fetched, the SAT step failed) keeps the
// dialog open for another try.
QCoro::Task<> confirmCancel(Sale sale, std::shared_ptr<SalesController> controller,
                            std::function<void()> refresh, QString reason)
{
    // Kept in a variable before it is tested: g++ 12 lays out the frame of a coroutine that
    // awaits in a condition and has no variable of its own wrongly, and resuming it crashes.
    const bool wentOn = co_await controller->cancelSale(std::move(sale), std::move(reason));
    if (!wentOn)
        co_return;
    ui::OverlayHost::main()->closeDownToFirstRoute();
    // refresh is the data source's callback: it fetches the list again after a delay, and does
    // nothing if the screen is gone.
    refresh();
}

void showCancelDialog(const Sale &sale, std::shared_ptr<SalesController> controller,
                      std::function<void()> refresh)
{
    // The dialog calls this with the reason typed. Each call copies sale, controller and refresh
    // into a new confirmCancel coroutine, whose by-value parameters live in its frame and so
    // outlast the click that started it.
    showCancelSaleDialog([sale, controller, refresh](const QString &reason) {
        return confirmCancel(sale, controller, refresh, reason);
    });
}

QWidget *statusStrip(const std::optional<QString> &status)
{
    // A status other than DONE or CANCELED, or no status at all, draws a transparent strip.
    QString color = QStringLiteral("transparent");
    if (status == doneStatus)
        color = doneColor.name();
    else if (status == canceledStatus)
        color = canceledColor.name();
    auto *cell = new QWidget;
    auto *strip = new QFrame(cell);
    strip->setObjectName(QStringLiteral("statusStrip"));
    // arg replaces every %1, so the one colour gives both the left border and the start of the
    // gradient to white.
    strip->setStyleSheet(QStringLiteral("QFrame#statusStrip { border: none; border-left: 2px "
                                        "solid %1; background: qlineargradient(x1: 0, y1: 0, "
                                        "x2: 1, y2: 0, stop: 0 %1, stop: 1 white); }")
                             .arg(color));
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    strip->setFixedWidth(6);
    layout->addWidget(strip);
    return cell;
}

// A sale counts as having a courtesy when any of its items has an amount of zero.
bool hasCourtesy(const Sale &sale)
{
    for (const SaleItem &item : sale.saleItems) {
        if (item.amount == 0)
            return true;
    }
    return false;
}

bool usedPoints(const Sale &sale)
{
    for (const SaleItem &item : sale.saleItems) {
        // An item whose usedPoints is absent counts as zero points.
        if (item.usedPoints.value_or(0) != 0)
            return true;
    }
    return false;
}

QLabel *iconLabel(const QPixmap &pixmap, const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setPixmap(pixmap);
    return label;
}

// The rows of the table: the last sale of the answer first. The backend answers in the order the
// sales were made, so the newest comes on top.
class SalesDataSource : public SalesListView::DataSource
{
public:
    SalesDataSource(QList<Sale> sales, QWidget *context, std::function<void()> refresh)
        : m_sales(std::move(sales))
        , m_context(context)
        , m_refresh(std::move(refresh))
        , m_controller(ui::Container::instance().put<SalesController>(context))
    {}

    int rowCount() const override { return int(m_sales.size()); }

    QWidget *cell(int row, SalesListView::Column column) const override
    {
        // m_reversed maps table rows onto the list from its end: with 3 sales, row 0 shows index 2
        // and row 2 shows index 0.
        const Sale &sale = m_sales.at(m_reversed ? m_sales.size() - 1 - row : row);
        switch (column) {
        case SalesListView::statusColumn:
            return statusStrip(sale.status);
        case SalesListView::idColumn:
            // Absent values show as empty cells.
            return ui::tableTextCell(sale.id ? QString::number(*sale.id) : QString());
        case SalesListView::dateColumn:
            return ui::tableTextCell(sale.createdAt ? sale.createdAt->toLocalTime().toString(
                                                          QStringLiteral("dd/MM/yyyy HH:mm"))
                                                    : QString());
        case SalesListView::customerColumn:
            return customerCell(sale);
        case SalesListView::salesmanColumn:
            // The salesman's name is read from a JSON object; without a salesman or a name, the
            // cell is empty.
            return ui::tableTextCell(
                sale.salesman.value_or(QJsonObject()).value(QLatin1String("name")).toString());
        case SalesListView::discountColumn:
            return ui::tableTextCell(QStringLiteral("R$") + saleAmountText(sale.discount));
        case SalesListView::totalColumn:
            return ui::tableTextCell(QStringLiteral("R$") + saleAmountText(sale.total));
        case SalesListView::actionsColumn:
        // Both of these fall through to the actions cell after the switch.
        case SalesListView::columnCount:
            break;
        }
        return actionsCell(sale);
    }

private:
    static QWidget *customerCell(const Sale &sale)
    {
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addWidget(
            ui::tableTextCell(sale.customer.value_or(QStringLiteral("Venda Balcão"))));
        // The courtesy mark needs a customer as well as a zero-amount item; the points mark needs
        // only used points.
        if (sale.customer && hasCourtesy(sale))
            layout->addWidget(iconLabel(salesPixmap(SalesGlyph::Coin, courtesyColor, iconSize),
                                        QStringLiteral("courtesyIcon")));
        if (usedPoints(sale))
            layout->addWidget(iconLabel(salesPixmap(SalesGlyph::CashNote, pointsColor, iconSize),
                                        QStringLiteral("pointsIcon")));
        layout->addStretch(1);
        return cell;
    }

    QWidget *actionsCell(const Sale &sale) const
    {
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        QToolButton *details =
            ui::tableIconButton(salesIcon(SalesGlyph::Search, detailsColor, iconSize),
                                QStringLiteral("detailsButton"), QStringLiteral("Detalhes"));
        const QPointer<QWidget> context = m_context;
        // The details button holds the page weakly and the sale only by its id; a sale without an
        // id asks for id 0.
        const qint64 saleId = sale.id.value_or(0);
        QObject::connect(details, &QToolButton::clicked, cell,
                         [context, saleId] { SalesInfo::openSale(context, saleId); });
        layout->addWidget(details);

        // -1 stands for no register signed in. A cancel button appears only for a sale that is not
        // yet cancelled and was made on the signed-in register.
        const qint64 openRegister = SignedInState::cashierID().value_or(-1);
        if (sale.status != canceledStatus && openRegister != -1 && sale.cashierId == openRegister) {
            QToolButton *cancel =
                ui::tableIconButton(ui::icon(ui::Glyph::Close, canceledColor),
                                    QStringLiteral("cancelButton"), QStringLiteral("Cancelar"));
            QObject::connect(cancel, &QToolButton::clicked, cell,
                             [sale, controller = m_controller, refresh = m_refresh] {
                                 showCancelDialog(sale, controller, refresh);
                             });
            layout->addWidget(cancel);
        }
        layout->addStretch(1);
        return cell;
    }

    QList<Sale> m_sales;
    QPointer<QWidget> m_context;
    std::function<void()> m_refresh;
    std::shared_ptr<SalesController> m_controller;
    // Rows are always shown newest first; nothing changes this flag.
    const bool m_reversed = true;
};

} // namespace

SalesShow::SalesShow(QWidget *parent)
    : QWidget(parent)
    , m_listView(new SalesListView)
{
    setObjectName(QStringLiteral("salesShow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("salesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_listView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->setSpacing(12);
    layout->addWidget(buildHeader());
    layout->addWidget(buildActions());
    layout->addWidget(scroll, 1);

    // rebuild first gives the list view an empty source, so the table exists before any answer
    // arrives; the two fetches then run side by side.
    rebuild();
    fetchSales();
    fetchProfissionals();
}

QWidget *SalesShow::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *title = new QLabel(QStringLiteral("VENDAS"));
    title->setObjectName(QStringLiteral("salesTitle"));
    title->setStyleSheet(
        QStringLiteral("font-size: 30px; font-weight: bold; color: %1;").arg(primaryColor.name()));
    row->addWidget(title);
    row->addStretch(1);

    m_salesmanCombo = new QComboBox;
    m_salesmanCombo->setObjectName(QStringLiteral("salesmanFilter"));
    m_salesmanCombo->setFixedWidth(230);
    m_salesmanCombo->setPlaceholderText(QStringLiteral("Profissional"));
    fillSalesmanFilter();
    // activated fires only on the user's choices, not on setCurrentIndex, so refilling the combo
    // does not start a new fetch.
    connect(m_salesmanCombo, &QComboBox::activated, this, &SalesShow::chooseSalesman);
    row->addWidget(m_salesmanCombo);
    row->addSpacing(16);
    // The filter starts on today, matching fetchSales, which asks for the current date and time
    // while no day has been chosen.
    row->addWidget(new FilterDate(QStringLiteral("Data de Venda"), QDate::currentDate(),
                                  [this](const QDate &date) { chooseDate(date); }));
    return header;
}

QWidget *SalesShow::buildActions()
{
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    auto *newSale = new QPushButton(QStringLiteral("Nova"));
    newSale->setObjectName(QStringLiteral("newSaleButton"));
    newSale->setFixedSize(120, 40);
    newSale->setCursor(Qt::PointingHandCursor);
    newSale->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: "
                                          "1px solid #79747e; border-radius: 20px; font-size: "
                                          "14px; } QPushButton:hover { background: #e6edef; }")
                               .arg(primaryColor.name()));
    // On top of this page: going back returns to the list.
    connect(newSale, &QPushButton::clicked, this,
            [] { ui::Navigator::main()->push(new HomePage(HomePage::newSale)); });
    row->addWidget(newSale);
    row->addStretch(1);
    return actions;
}

QCoro::Task<> SalesShow::fetchSales()
{
    const QPointer<SalesShow> alive(this);
    // Each call takes a new number, and an answer is used only if no later request began while it
    // was awaited. A slow answer for an older filter therefore cannot replace a newer one.
    const quint64 request = ++m_salesRequest;
    // With no day chosen, the request uses the current moment rather than the start of today; a
    // chosen day is sent as its midnight.
    const QDateTime date = m_selectedDate.value_or(QDateTime::currentDateTime());
    QList<Sale> sales;
    try {
        sales = co_await ApiService::getSales(date, m_salesmanId);
    } catch (const std::exception &error) {
        // The list stays as it was.
        qWarning().noquote() << "The sales could not be loaded:" << error.what();
        co_return;
    }
    if (!alive || request != alive->m_salesRequest)
        co_return;
    // rebuild then builds a new data source from these sales.
    m_filteredSales = sales;
    rebuild();
}

QCoro::Task<> SalesShow::fetchProfissionals()
{
    const QPointer<SalesShow> alive(this);
    QList<Professional> professionals;
    try {
        professionals = co_await ApiService::getProfessionals();
    } catch (const std::exception &error) {
        qWarning().noquote() << "The salesmen could not be loaded:" << error.what();
        co_return;
    }
    if (!alive)
        co_return;
    m_allprofessional = professionals;
    // Refilling keeps the chosen salesman selected while that salesman is still listed.
    fillSalesmanFilter();
}

void SalesShow::refreshSales()
{
    // A coarse timer may fire up to 5% early, before the backend is given its four seconds.
    QTimer::singleShot(refreshDelayMilliseconds, Qt::PreciseTimer, this, [this] { fetchSales(); });
}

void SalesShow::rebuild()
{
    const QPointer<SalesShow> alive(this);
    // A new data source is handed over as a unique_ptr on each call. It copies m_filteredSales and
    // reaches back to this page only through the guarded refresh callback.
    m_listView->setSource(std::make_unique<SalesDataSource>(m_filteredSales, this, [alive] {
        if (alive)
            alive->refreshSales();
    }));
}

void SalesShow::fillSalesmanFilter()
{
    // Clearing drops every entry, including the current choice, which is selected again below.
    m_salesmanCombo->clear();
    // The first entry carries no data, which chooseSalesman reads as no salesman filter.
    m_salesmanCombo->addItem(QStringLiteral("Todos os Vendedores"));
    for (const Professional &professional : std::as_const(m_allprofessional)) {
        // A user without an id could not be asked for.
        if (!professional.id)
            continue;
        m_salesmanCombo->addItem(professional.name.value_or(QString()),
                                 QString::number(*professional.id));
    }
    // The chosen salesman is found by the id string. With none chosen, or one no longer listed
    // (findData gives -1), the first entry is shown and m_salesmanId is left as it is.
    const int chosen = m_salesmanId ? m_salesmanCombo->findData(QString::number(*m_salesmanId)) : 0;
    m_salesmanCombo->setCurrentIndex(qMax(0, chosen));
}

void SalesShow::chooseSalesman(int index)
{
    const QVariant id = m_salesmanCombo->itemData(index);
    if (id.isValid())
        m_salesmanId = id.toString().toLongLong();
    else
        m_salesmanId.reset();
    fetchSales();
}

void SalesShow::chooseDate(const QDate &date)
{
    // The start of the chosen day, in local time, is what getSales receives.
    m_selectedDate = QDateTime(date, QTime(0, 0));
    fetchSales();
}

} // namespace pdv
