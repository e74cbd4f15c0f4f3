/*
 * Shows one customer's record beside a list of their latest sales in the unit. The dialog first
 * builds both columns from an empty contact, so the labels appear at once with empty values. It
 * then fetches the contact from the backend. When the contact arrives and the dialog still exists,
 * it stores the JSON and rebuilds the columns from it. Every rebuild turns the stored JSON into
 * display texts through CustomerInfoTexts and replaces the previous columns. A sale's magnifier
 * opens that sale's details.
 */
#include "customer_info.h"

#include "app/logic/customer_info_texts.h"
#include "app/views/sales/sales_icons.h"
#include "app/views/sales/sales_info.h"
#include "services/api/api_service_back_office.h"
#include "ui/fit_scroll_area.h"
#include "ui/overlay_host.h"
#include "ui/table_cells.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace pdv {

namespace {

// Every label wraps and can be selected with the mouse so its text can be copied; bold marks the
// field titles.
QLabel *text(const QString &value, const QString &name, bool bold = false)
{
    auto *label = new QLabel(value);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(bold ? QStringLiteral("font-size: 15px; font-weight: bold;")
                              : QStringLiteral("font-size: 15px;"));
    return label;
}

void clear(QLayout *layout)
{
    // Takes items from the front until the layout is empty. Widgets are deleted later, once
    // control returns to the event loop, so a widget still handling an event is not destroyed
    // under it.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

} // namespace

CustomerInfo::CustomerInfo(qint64 customerId, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("Detalhes do Cliente"), parent)
    , m_customerId(customerId)
    , m_columns(new QHBoxLayout)
{
    setObjectName(QStringLiteral("customerInfo"));
    titleLabel()->setAlignment(Qt::AlignCenter);
    setMinimumWidth(900);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("customerInfoBody"));
    body->setStyleSheet(QStringLiteral("QWidget#customerInfoBody { background: white; }"));
    body->setLayout(m_columns);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(24);
    auto *scroll = new ui::FitScrollArea(maximumContentHeight);
    scroll->setObjectName(QStringLiteral("customerInfoScroll"));
    scroll->setWidget(body);
    setContent(scroll);

    QPushButton *close = addAction(QStringLiteral("FECHAR"));
    close->setObjectName(QStringLiteral("customerInfoClose"));
    connect(close, &QPushButton::clicked, this, &CustomerInfo::finished);

    // The first build shows the empty record at once; the fetch then fills it in.
    rebuild();
    fetchCustomerDetails();
}

ui::Overlay *CustomerInfo::open(qint64 customerId)
{
    auto *dialog = new CustomerInfo(customerId);
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    connect(dialog, &CustomerInfo::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

QCoro::Task<> CustomerInfo::fetchCustomerDetails()
{
    // Taken before the await, because the dialog may be closed while the request is pending.
    const QPointer<CustomerInfo> alive(this);
    QJsonObject contact;
    try {
        contact = co_await ApiService::getCustomerById(m_customerId);
    } catch (const std::exception &error) {
        // The dialog keeps the empty record.
        qWarning().noquote() << "The customer could not be loaded:" << error.what();
        co_return;
    }
    // Members are touched only once the guard shows that the dialog still exists.
    if (!alive)
        co_return;
    // Replacing the record and rebuilding swaps out every widget that was made from the previous
    // one.
    m_customerDetails = contact;
    rebuild();
}

void CustomerInfo::rebuild()
{
    clear(m_columns);
    const CustomerInfoTexts texts = CustomerInfoTexts::fromJson(m_customerDetails);
    // Of the spare width, the record takes 2 parts and the sales take 3; for example, 240 and 360
    // of 600 pixels.
    m_columns->addWidget(buildLeftColumn(texts), 2);
    m_columns->addWidget(buildRightColumn(texts), 3);
}

QWidget *CustomerInfo::buildLeftColumn(const CustomerInfoTexts &texts)
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("customerInfoRecord"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const auto field = [layout](const QString &label, const QString &value, const QString &name) {
        layout->addWidget(text(label, name + QStringLiteral("Label"), true));
        layout->addWidget(text(value, name));
        layout->addSpacing(8);
    };
    field(QStringLiteral("Nome Completo:"), texts.name, QStringLiteral("infoName"));
    field(QStringLiteral("CPF:"), texts.federalTaxId, QStringLiteral("infoTaxId"));
    field(QStringLiteral("E-mail"), texts.email, QStringLiteral("infoEmail"));
    field(QStringLiteral("Telefone"), texts.phone, QStringLiteral("infoPhone"));
    field(QStringLiteral("Endereço"), texts.address, QStringLiteral("infoAddress"));
    layout->addStretch(1);
    return column;
}

QWidget *CustomerInfo::buildRightColumn(const CustomerInfoTexts &texts)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(text(QStringLiteral("ÚLTIMOS ATENDIMENTOS NA UNIDADE"),
                           QStringLiteral("salesHeading"), true));

    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("customerSales"));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    const QStringList titles{QStringLiteral("Data"), QStringLiteral("Profissional"),
                             QStringLiteral("Valor"), QString()};
    // Row 0 holds the titles; the fourth title is empty and sits over the column of magnifier
    // buttons.
    for (int c = 0; c < titles.size(); ++c)
        grid->addWidget(text(titles.at(c), QStringLiteral("salesColumnTitle"), true), 0, c);

    const QPointer<CustomerInfo> alive(this);
    int row = 1;
    for (const CustomerInfoTexts::SaleRow &sale : texts.sales) {
        grid->addWidget(text(sale.date, QStringLiteral("saleDate")), row, 0);
        grid->addWidget(text(sale.professional, QStringLiteral("saleProfessional")), row, 1);
        grid->addWidget(text(sale.value, QStringLiteral("saleValue")), row, 2);
        QToolButton *details = ui::tableIconButton(
            salesIcon(SalesGlyph::Search, QColor(0xFF9E9E9E), ui::tableIconSize),
            QStringLiteral("saleDetails"), QStringLiteral("Detalhes"));
        const std::optional<qint64> saleId = sale.id;
        // A sale without an id still gets a button, but a click on it does nothing.
        connect(details, &QToolButton::clicked, this, [alive, saleId] {
            if (saleId)
                SalesInfo::openSale(alive.data(), *saleId);
        });
        grid->addWidget(details, row, 3);
        ++row;
    }
    // Only the professional column stretches, taking the width the other columns leave.
    grid->setColumnStretch(1, 1);
    layout->addWidget(table);
    // The stretch keeps the table at the top of the column when it is short.
    layout->addStretch(1);
    return column;
}

} // namespace pdv
