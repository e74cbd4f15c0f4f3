/*
 * Asks for one cash amount and books it as an entry of the open register, under the category given
 * at construction. The field's typed-amount state decides whether "Realizar" is enabled. submit
 * checks that state again, parses the text into Money and hands the number to the entries
 * controller with an empty description. It then closes every dialog down to the first route.
 * "Fechar" only raises finished, which open ties to dismissing the overlay.
 */
#include "sangria_modal.h"

#include "app/controllers/entries_controller.h"
#include "app/logic/money.h"
#include "ui/container.h"
#include "ui/money_field.h"
#include "ui/overlay_host.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv {

SangriaModal::SangriaModal(qint64 categoryId, const QString &kindWord, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("Realizar ") + kindWord, parent)
    , m_categoryId(categoryId)
    , m_amount(new ui::MoneyField(2))
    , m_controller(ui::Container::instance().put<EntriesController>(this))
{
    setObjectName(QStringLiteral("sangriaModal"));
    setMinimumWidth(380);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sangriaFields"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *caption = new QLabel(QStringLiteral("Valor em dinheiro"));
    caption->setObjectName(QStringLiteral("sangriaAmountLabel"));
    // Buddying the caption ties it to the amount field, so activating the label moves the focus
    // into the field.
    caption->setBuddy(m_amount);
    caption->setStyleSheet(QStringLiteral("color: #49454f; font-size: 14px;"));
    m_amount->setObjectName(QStringLiteral("sangriaAmount"));
    m_amount->setStyleSheet(QStringLiteral("QLineEdit { font-size: 16px; padding: 8px; }"));
    column->addWidget(caption);
    column->addWidget(m_amount);
    setContent(content);
    // Focus given to the dialog passes on to the amount field, so the cashier can type at once.
    setFocusProxy(m_amount);

    QPushButton *submitButton = addAction(QStringLiteral("Realizar"));
    submitButton->setObjectName(QStringLiteral("sangriaSubmit"));
    QPushButton *close = addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("sangriaClose"));
    close->setStyleSheet(QStringLiteral("QPushButton { color: #999999; }"));
    connect(submitButton, &QPushButton::clicked, this, &SangriaModal::submit);
    setPrimaryAction(submitButton);
    // Enter runs "Realizar" only while it is enabled: a cut amount books nothing either way.
    connect(m_amount, &ui::MoneyField::holdsTypedAmountChanged, submitButton,
            &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &SangriaModal::finished);
}

ui::Overlay *SangriaModal::open(qint64 categoryId, const QString &kindWord)
{
    auto *modal = new SangriaModal(categoryId, kindWord);
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal);
    connect(modal, &SangriaModal::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

void SangriaModal::submit()
{
    // Guards clicks and Enter alike: a field without a typed amount books nothing.
    if (!m_amount->holdsTypedAmount())
        return;
    // The field takes no more digits than always read, so only an empty field reads as none.
    const std::optional<Money> amount = Money::fromText(m_amount->text());
    if (!amount)
        return;
    // The controller gets the amount as a plain number, not as Money, together with an empty
    // description.
    m_controller->create(m_categoryId, QString(), amount->toNumber());
    // The booking goes on without its dialogs: its outcome shows over the home shell.
    ui::OverlayHost::main()->closeDownToFirstRoute();
}

} // namespace pdv
