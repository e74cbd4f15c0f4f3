/*
 * Dialog for a new expense entry: an amount field behind an R$ prefix, a category combo box filled
 * from the backend and a free-text description. The constructor builds the fields, wires Fechar to
 * finished and Confirmar to confirm, and ties Confirmar's enabled state to the amount field. It
 * then starts fetchCategories, which fills the combo through rebuild once the backend answers.
 * choose records the picked category. confirm reads the amount, uses category id 0 when none is
 * usable, and hands both, with the description, to the EntriesController taken from the Container.
 * It then emits finished, which open ties to dismissing the overlay.
 */
#include "cost_modal.h"

#include "app/controllers/entries_controller.h"
#include "app/logic/money.h"
#include "services/api/api_service_cashier.h"
#include "ui/container.h"
#include "ui/money_field.h"
#include "ui/overlay_host.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace pdv {

namespace {

const QString captionStyle = QStringLiteral("color: #49454f; font-size: 14px;");

QLabel *caption(const QString &text, const QString &name, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setBuddy(buddy);
    label->setStyleSheet(captionStyle);
    return label;
}

} // namespace

CostModal::CostModal(QWidget *parent)
    : ui::AlertDialog(QStringLiteral("NOVO LANÇAMENTO"), parent)
    , m_amount(new ui::MoneyField(2))
    , m_category(new QComboBox)
    , m_description(new QPlainTextEdit)
    , m_controller(ui::Container::instance().put<EntriesController>(this))
{
    setObjectName(QStringLiteral("costModal"));

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("costFields"));
    // The field block has a fixed 400 by 250 size; the description, added with stretch 1, takes
    // whatever height is left.
    content->setFixedSize(400, 250);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    // The amount field, with "R$" in front of it inside the one outline.
    auto *amountBox = new QFrame;
    amountBox->setObjectName(QStringLiteral("costAmountBox"));
    amountBox->setStyleSheet(QStringLiteral(
        "QFrame#costAmountBox { border: 1px solid #79747e; border-radius: 4px; }"
        "QLabel { border: none; font-size: 16px; color: #49454f; }"
        "QLineEdit { border: none; font-size: 16px; padding: 6px 0; background: transparent; }"));
    auto *amountRow = new QHBoxLayout(amountBox);
    amountRow->setContentsMargins(10, 0, 10, 0);
    amountRow->setSpacing(6);
    auto *prefix = new QLabel(QStringLiteral("R$"));
    prefix->setObjectName(QStringLiteral("costAmountPrefix"));
    m_amount->setObjectName(QStringLiteral("costAmount"));
    amountRow->addWidget(prefix);
    amountRow->addWidget(m_amount, 1);

    m_category->setObjectName(QStringLiteral("costCategory"));
    m_category->setPlaceholderText(QStringLiteral("Selecione uma Categoria"));
    m_category->setStyleSheet(QStringLiteral("QComboBox { font-size: 16px; padding: 6px; }"));

    m_description->setObjectName(QStringLiteral("costDescription"));
    m_description->setPlaceholderText(QStringLiteral("Observações"));
    m_description->setStyleSheet(QStringLiteral("QPlainTextEdit { font-size: 16px; border: 1px "
                                                "solid #79747e; border-radius: 4px; }"));

    column->addWidget(
        caption(QStringLiteral("Informe um Valor"), QStringLiteral("costAmountLabel"), m_amount));
    column->addWidget(amountBox);
    column->addSpacing(8);
    column->addWidget(caption(QStringLiteral("Informe a categoria"),
                              QStringLiteral("costCategoryLabel"), m_category));
    column->addWidget(m_category);
    column->addSpacing(8);
    column->addWidget(caption(QStringLiteral("Informe a descrição"),
                              QStringLiteral("costDescriptionLabel"), m_description));
    column->addWidget(m_description, 1);
    setContent(content);
    // Focusing the dialog puts the cursor in the amount field.
    setFocusProxy(m_amount);

    QPushButton *close = addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("costClose"));
    close->setStyleSheet(QStringLiteral("QPushButton { color: #999999; }"));
    QPushButton *confirmButton = addAction(QStringLiteral("Confirmar"));
    confirmButton->setObjectName(QStringLiteral("costConfirm"));
    connect(close, &QPushButton::clicked, this, &CostModal::finished);
    connect(confirmButton, &QPushButton::clicked, this, &CostModal::confirm);
    setPrimaryAction(confirmButton);
    // Confirmar is enabled or disabled each time the field reports whether it holds a typed
    // amount.
    connect(m_amount, &ui::MoneyField::holdsTypedAmountChanged, confirmButton,
            &QPushButton::setEnabled);
    // Every change of the chosen item reaches choose, except those made while rebuild blocks
    // signals.
    connect(m_category, &QComboBox::currentIndexChanged, this, &CostModal::choose);

    fetchCategories();
}

ui::Overlay *CostModal::open()
{
    auto *modal = new CostModal;
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal);
    connect(modal, &CostModal::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

QString CostModal::truncateString(const QString &text)
{
    // A name longer than longestCategoryName keeps that many characters followed by "...", so the
    // shown text is at most three characters longer than the limit.
    if (text.size() <= longestCategoryName)
        return text;
    return text.left(longestCategoryName) + QStringLiteral("...");
}

QCoro::Task<> CostModal::fetchCategories()
{
    // The dialog may be closed while the request is pending; the QPointer lets the coroutine stop
    // instead of touching a destroyed widget.
    const QPointer<CostModal> alive(this);
    QList<Categorie> categories;
    try {
        categories = co_await ApiService::getCategories();
    } catch (const std::exception &error) {
        // The list stays empty; an expense can still go without a category.
        qWarning().noquote() << "The entry categories could not be loaded:" << error.what();
        co_return;
    }
    if (!alive)
        co_return;
    m_categories = categories;
    rebuild();
}

void CostModal::rebuild()
{
    // Blocking signals keeps clear and the reset to -1 from calling choose, so m_chosen is not
    // touched here.
    const QSignalBlocker quiet(m_category);
    m_category->clear();
    for (const Categorie &category : m_categories)
        m_category->addItem(truncateString(category.name.value_or(QString())));
    // Nothing is chosen yet: the hint shows.
    m_category->setCurrentIndex(-1);
}

void CostModal::choose(int index)
{
    // Index -1, meaning nothing is chosen, is ignored and m_chosen keeps its last value.
    if (index < 0 || index >= m_categories.size())
        return;
    m_chosen = m_categories.at(index);
}

void CostModal::confirm()
{
    // This check makes confirm do nothing whenever the field holds no typed amount, even when it
    // is called while the button is disabled.
    if (!m_amount->holdsTypedAmount())
        return;
    // The field takes no more digits than always read, so only an empty field reads as none.
    const std::optional<Money> amount = Money::fromText(m_amount->text());
    if (!amount)
        return;
    // With no category chosen, or a chosen one without an id, the entry is sent with category id
    // 0.
    const qint64 categoryId = m_chosen && m_chosen->id ? *m_chosen->id : 0;
    m_controller->create(categoryId, m_description->toPlainText(), amount->toNumber());
    // finished follows create at once, closing the dialog without waiting on any result of the
    // controller.
    emit finished();
}

} // namespace pdv
