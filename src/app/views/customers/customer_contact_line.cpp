#include "customer_contact_line.h"

#include "customer_icons.h"
#include "ui/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pdv {

namespace {

constexpr int iconSize = 18;
const QColor iconColor(0xFF616161);

// A tax number and a phone number are short and are read whole; an e-mail address may be long
// and gives way, ending in "…", when the line is narrow.
void addPair(QHBoxLayout *row, CustomerGlyph glyph, const std::optional<QString> &text,
             const QString &name, bool givesWay = false)
{
    if (!text || text->isEmpty())
        return;
    auto *icon = new QLabel;
    icon->setObjectName(name + QStringLiteral("Icon"));
    icon->setPixmap(customerPixmap(glyph, iconColor, iconSize));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel *label = givesWay ? new ui::ElidedLabel(*text) : new QLabel(*text);
    label->setObjectName(name + QStringLiteral("Text"));
    label->setStyleSheet(QStringLiteral("font-size: 16px; color: #424242;"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    row->addSpacing(4);
    row->addWidget(label);
    row->addSpacing(16);
}

} // namespace

CustomerContactLine::CustomerContactLine(const Customer &customer, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customerContactLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    addPair(row, CustomerGlyph::IdentityCard, customer.federalTaxId, QStringLiteral("taxId"));
    addPair(row, CustomerGlyph::Email, customer.emails, QStringLiteral("email"), true);
    addPair(row, CustomerGlyph::Phone, customer.phones, QStringLiteral("phone"));
    row->addStretch(1);
}

} // namespace pdv
