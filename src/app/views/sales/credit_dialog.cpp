/*
 * Collects the card brand, the instalment count and the NSU for one credit-card payment and hands
 * them to the caller's callback. The constructor lays out the fixed parts and starts fetchCredit,
 * whose answer fills a grid of BrandTile buttons in display order. Until then, or when the request
 * fails, only the no-credits text shows. A tap on a tile goes through choose, which keeps
 * m_selected and the tiles' checked states in step, and confirm refuses until a brand is chosen.
 * The arrows step m_parcels through boundedParcels and redraw the count and the instalment value.
 */
#include "credit_dialog.h"

#include "sales_notices.h"
#include "services/api/api_service_sales.h"
#include "ui/icons.h"
#include "ui/net_image.h"
#include "ui/overlay_host.h"

#include <QAbstractButton>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace pdv {

namespace {

constexpr int brandWidth = 100;
// Card proportions: a brand's picture is a card face.
constexpr int brandHeight = 64;
constexpr int brandSpacing = 16;
// As many as the dialog's width takes.
constexpr int brandsPerRow = 4;
// Opacity of a tile's picture while its brand is not the chosen one.
constexpr qreal unselectedOpacity = 0.5;
const QColor arrowColor(0xFF00374B);

// One brand: its picture, fully opaque when it is the chosen brand and half transparent
// otherwise. The dialog decides which tile is checked; a tap only asks it to.
class BrandTile : public QAbstractButton
{
public:
    BrandTile(const Credit &credit, QWidget *parent)
        : QAbstractButton(parent)
        , m_picture(new ui::NetImage(this))
    {
        setObjectName(QStringLiteral("creditBrand"));
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        setToolTip(credit.name.value_or(QString()));
        setFixedSize(brandWidth, brandHeight);

        m_picture->setObjectName(QStringLiteral("creditBrandImage"));
        // Presses pass through the picture to the tile, so clicked fires on the tile itself.
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_picture->setFixedSize(brandWidth, brandHeight);
        m_picture->setOpacity(unselectedOpacity);
        m_picture->setUrl(QUrl(credit.imageUrl.value_or(QString())));
        // The opacity follows the checked state, which only choose changes, because nextCheckState
        // does nothing.
        connect(this, &QAbstractButton::toggled, m_picture,
                [this](bool checked) { m_picture->setOpacity(checked ? 1.0 : unselectedOpacity); });
    }

protected:
    // A second tap on the chosen brand keeps it chosen.
    void nextCheckState() override {}
    // The tile paints nothing of its own; its picture child fills the whole tile.
    void paintEvent(QPaintEvent *) override {}

private:
    ui::NetImage *m_picture;
};

// A text-less QToolButton showing only the glyph, in arrowColor at 24 pixels; it has no parent
// until it is added to a layout.
QAbstractButton *arrowButton(const QString &name, ui::Glyph glyph)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setIcon(ui::icon(glyph, arrowColor));
    button->setIconSize(QSize(24, 24));
    return button;
}

QLabel *boldText(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    return label;
}

} // namespace

CreditDialog::CreditDialog(const QString &value, Callback onConfirm, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("Parcelamento"), parent)
    , m_value(value)
    , m_onConfirm(std::move(onConfirm))
    , m_increase(arrowButton(QStringLiteral("parcelsUp"), ui::Glyph::ExpandLess))
    , m_decrease(arrowButton(QStringLiteral("parcelsDown"), ui::Glyph::ExpandMore))
    , m_parcelsLabel(new QLabel)
    , m_instalmentValue(new QLabel)
    , m_noCredits(new QLabel(QStringLiteral("Nenhum crédito disponível")))
    , m_brands(new QWidget)
    , m_brandRows(new QVBoxLayout(m_brands))
    , m_nsu(new QLineEdit)
    , m_cancel(nullptr)
    , m_confirm(nullptr)
{
    setObjectName(QStringLiteral("creditDialog"));
    setFixedWidth(dialogWidth);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // When Money::fromText cannot read the value, a default Money is shown instead of failing.
    // m_value itself is kept as typed and is what the instalment value and the payment details
    // use.
    const Money amount = Money::fromText(value).value_or(Money());
    column->addWidget(boldText(QStringLiteral("Valor a ser pago: ") + amount.currencyText(),
                               QStringLiteral("creditValue")));

    // The up arrow sits before the count and the down arrow after it, with the instalment value to
    // their right.
    auto *parcelsRow = new QHBoxLayout;
    parcelsRow->setSpacing(8);
    auto *parcelsCaption = new QLabel(QStringLiteral("Parcelas"));
    parcelsCaption->setStyleSheet(QStringLiteral("font-size: 16px;"));
    m_parcelsLabel->setObjectName(QStringLiteral("parcelsCount"));
    m_parcelsLabel->setAlignment(Qt::AlignCenter);
    m_parcelsLabel->setMinimumWidth(24);
    m_parcelsLabel->setStyleSheet(QStringLiteral("font-size: 16px;"));
    m_instalmentValue->setObjectName(QStringLiteral("instalmentValue"));
    m_instalmentValue->setStyleSheet(QStringLiteral("font-size: 16px;"));
    parcelsRow->addWidget(parcelsCaption);
    parcelsRow->addWidget(m_increase);
    parcelsRow->addWidget(m_parcelsLabel);
    parcelsRow->addWidget(m_decrease);
    parcelsRow->addSpacing(16);
    parcelsRow->addWidget(m_instalmentValue);
    parcelsRow->addStretch(1);
    column->addLayout(parcelsRow);

    column->addWidget(
        boldText(QStringLiteral("Créditos disponíveis:"), QStringLiteral("creditsCaption")));
    m_noCredits->setObjectName(QStringLiteral("noCredits"));
    m_noCredits->setAlignment(Qt::AlignCenter);
    m_noCredits->setStyleSheet(QStringLiteral("font-size: 14px; color: #49454f;"));
    column->addWidget(m_noCredits);
    m_brands->setObjectName(QStringLiteral("creditBrands"));
    m_brandRows->setContentsMargins(0, 0, 0, 0);
    m_brandRows->setSpacing(brandSpacing);
    m_brands->hide();
    column->addWidget(m_brands);

    auto *nsuCaption = new QLabel(QStringLiteral("NSU"));
    nsuCaption->setObjectName(QStringLiteral("nsuLabel"));
    nsuCaption->setBuddy(m_nsu);
    nsuCaption->setStyleSheet(QStringLiteral("color: #49454f; font-size: 14px;"));
    m_nsu->setObjectName(QStringLiteral("nsuField"));
    m_nsu->setStyleSheet(QStringLiteral("QLineEdit { font-size: 16px; padding: 8px; }"));
    auto *nsuGroup = new QVBoxLayout;
    nsuGroup->setSpacing(4);
    nsuGroup->addWidget(nsuCaption);
    nsuGroup->addWidget(m_nsu);
    column->addLayout(nsuGroup);
    setContent(content);
    setFocusProxy(m_nsu);

    m_cancel = addAction(QStringLiteral("Cancelar"));
    m_cancel->setObjectName(QStringLiteral("creditCancel"));
    m_confirm = addAction(QStringLiteral("Confirmar"));
    m_confirm->setObjectName(QStringLiteral("creditConfirm"));
    connect(m_increase, &QAbstractButton::clicked, this, &CreditDialog::incrementParcela);
    connect(m_decrease, &QAbstractButton::clicked, this, &CreditDialog::decrementParcela);
    connect(m_cancel, &QPushButton::clicked, this, &CreditDialog::finished);
    connect(m_confirm, &QPushButton::clicked, this, &CreditDialog::confirm);
    // Enter confirms, and goes through the same brand check as a press.
    setPrimaryAction(m_confirm);

    // The count is drawn before the brands are asked for, so the dialog opens showing
    // fewestParcels and its instalment value while the request is pending.
    showParcels();
    fetchCredit();
}

ui::Overlay *CreditDialog::open(const QString &value, Callback onConfirm)
{
    auto *dialog = new CreditDialog(value, std::move(onConfirm));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    connect(dialog, &CreditDialog::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

QCoro::Task<> CreditDialog::fetchCredit()
{
    // Taken before the await, because the dialog may be gone by the time the answer arrives, and
    // then no member is touched.
    const QPointer<CreditDialog> alive(this);
    QList<Credit> answer;
    try {
        answer = co_await ApiService::getCredit();
    } catch (const std::exception &error) {
        // The operator sees "Nenhum crédito disponível" and can only cancel.
        qWarning().noquote() << "The card brands could not be loaded:" << error.what();
        co_return;
    }
    if (!alive)
        co_return;
    // Both lists are kept: credits() exposes the backend's order, while the tiles and choose use
    // the order from creditDisplayOrder.
    m_allcredit = answer;
    m_allcredirOrder = creditDisplayOrder(m_allcredit);
    showBrands();
}

// Splits the brands into rows of brandsPerRow, each centred by a stretch before its first tile and
// another after its last. With six brands, indices 0 to 3 fill the first row. At index 4 that row
// is closed with its trailing stretch and a second row opens, which takes 4 and 5 and is closed
// after the loop. With no brands, row stays null and no stretch is added.
void CreditDialog::showBrands()
{
    m_noCredits->setVisible(m_allcredirOrder.isEmpty());
    m_brands->setVisible(!m_allcredirOrder.isEmpty());
    QHBoxLayout *row = nullptr;
    for (qsizetype index = 0; index < m_allcredirOrder.size(); ++index) {
        if (index % brandsPerRow == 0) {
            if (row)
                row->addStretch(1);
            row = new QHBoxLayout;
            row->setSpacing(brandSpacing);
            row->addStretch(1);
            m_brandRows->addLayout(row);
        }
        auto *tile = new BrandTile(m_allcredirOrder.at(index), m_brands);
        // The tile carries its display index, which choose maps back to m_allcredirOrder;
        // m_brandTiles is appended in that same order, so the two line up.
        connect(tile, &QAbstractButton::clicked, this, [this, index] { choose(index); });
        row->addWidget(tile);
        m_brandTiles.append(tile);
    }
    if (row)
        row->addStretch(1);
}

void CreditDialog::choose(qsizetype shownIndex)
{
    // m_selected holds its own copy of the brand. Exactly the tile at shownIndex ends checked, and
    // every other tile is unchecked.
    m_selected = m_allcredirOrder.at(shownIndex);
    for (qsizetype index = 0; index < m_brandTiles.size(); ++index)
        m_brandTiles.at(index)->setChecked(index == shownIndex);
}

// boundedParcels settles the count at either limit, and the label and instalment value are redrawn
// after every press, whether or not the count changed.
void CreditDialog::incrementParcela()
{
    m_parcels = boundedParcels(m_parcels + 1);
    showParcels();
}

void CreditDialog::decrementParcela()
{
    m_parcels = boundedParcels(m_parcels - 1);
    showParcels();
}

void CreditDialog::showParcels()
{
    m_parcelsLabel->setText(QString::number(m_parcels));
    m_instalmentValue->setText(instalmentValueText(m_value, m_parcels));
}

// Without a chosen brand, the refusal shows and the dialog stays open. Otherwise the NSU is taken
// as typed, empty or not, together with the typed amount and the count, and the details are built
// before the callback runs.
void CreditDialog::confirm()
{
    if (!m_selected) {
        showRefusal(QStringLiteral("Selecione uma bandeira válida!"));
        return;
    }
    const PaymentDetails details = paymentDetails(*m_selected, m_value, m_parcels, m_nsu->text());
    // The callback may take the payment dialog, and this one with it, down.
    const QPointer<CreditDialog> alive(this);
    if (m_onConfirm)
        m_onConfirm(details);
    if (alive)
        emit finished();
}

} // namespace pdv
