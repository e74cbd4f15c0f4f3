/*
 * Builds the side panel with three blocks for operator, professional and customer. Each is a
 * Block, an invisible button wrapping a heading, a picture and a name. The labels and pictures let
 * mouse events through, so a press anywhere in a block reaches the block itself. Clicks on the
 * professional and customer blocks are re-emitted as professionalTapped and customerTapped, and
 * the operator block has no such connection. The setters replace names and pictures, falling back
 * to placeholder texts; the constructor calls them with nothing to show the placeholders first.
 */
#include "people_panel.h"

#include "sales_icons.h"
#include "ui/net_image.h"
#include "ui/overlay_host.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pdv {

namespace {

// The side, in pixels, of every photo and of the counter-sale icon.
constexpr int photoSize = 34;

// A block the user can tap; it draws nothing of its own. Reached with Tab, it never keeps the
// focus after its click, so that one more key does not open its picker again.
class Block : public QAbstractButton
{
public:
    explicit Block(const QString &name, QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
        setObjectName(name);
        // Tab focus only, so a click alone never gives the block focus.
        setFocusPolicy(Qt::TabFocus);
        connect(this, &QAbstractButton::clicked, this,
                [this] { ui::OverlayHost::restFocus(this); });
    }

protected:
    // QAbstractButton's paintEvent is pure virtual, so an empty override is needed to draw
    // nothing.
    void paintEvent(QPaintEvent *) override {}
};

QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #9e9e9e; font-size: 15px; font-weight: bold;"));
    // Lets presses through to the Block beneath, so the heading does not swallow a tap.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel *nameLabel(const char *objectName, bool bold)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(objectName));
    // A customer's full name can be wider than the third of the screen the panel has.
    label->setWordWrap(true);
    // Only the customer's name is bold.
    label->setStyleSheet(bold ? QStringLiteral("font-size: 15px; font-weight: bold;")
                              : QStringLiteral("font-size: 15px;"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void showPhoto(ui::NetImage *image, const std::optional<QString> &photo)
{
    // Without an address the default avatar stands in, as it does for one that fails.
    image->setUrl(photo && !photo->isEmpty() ? QUrl(*photo) : QUrl());
}

} // namespace

PeoplePanel::PeoplePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("peoplePanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Builds one block with heading, round photo and name, and adds it to the column. It returns
    // the block for wiring and the Person for later updates.
    const auto person = [column](const QString &title, const char *blockName,
                                 const char *labelName) {
        auto *block = new Block(QLatin1String(blockName));
        auto *layout = new QVBoxLayout(block);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addWidget(heading(title));
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *photo = new ui::NetImage;
        photo->setFixedSize(photoSize, photoSize);
        photo->setShape(ui::NetImage::Shape::Circle);
        photo->setFailurePicture(ui::NetImage::FailurePicture::DefaultAvatar);
        photo->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(photo);
        QLabel *name = nameLabel(labelName, false);
        row->addWidget(name, 1);
        layout->addLayout(row);
        column->addWidget(block);
        return std::pair<Block *, Person>(block, Person{photo, name});
    };

    auto [operatorBlock, operatorPerson] =
        person(QStringLiteral("OPERADOR"), "operatorBlock", "operatorName");
    m_operator = operatorPerson;
    auto [professionalBlock, professionalPerson] =
        person(QStringLiteral("PROFISSIONAL"), "professionalBlock", "professionalName");
    m_professional = professionalPerson;
    // The operator block gets the plain arrow and no tap signal; a click on it only runs the
    // block's own focus handling.
    operatorBlock->setCursor(Qt::ArrowCursor);
    professionalBlock->setCursor(Qt::PointingHandCursor);
    connect(professionalBlock, &QAbstractButton::clicked, this, &PeoplePanel::professionalTapped);

    auto *customerBlock = new Block(QStringLiteral("customerBlock"));
    customerBlock->setCursor(Qt::PointingHandCursor);
    auto *customerLayout = new QVBoxLayout(customerBlock);
    customerLayout->setContentsMargins(0, 0, 0, 0);
    customerLayout->setSpacing(4);
    customerLayout->addWidget(heading(QStringLiteral("CLIENTE")));
    auto *customerRow = new QHBoxLayout;
    customerRow->setSpacing(8);
    // The counter-sale icon and the customer avatar share one slot; setCustomer shows exactly one
    // of them.
    m_counterSaleIcon = new QLabel;
    m_counterSaleIcon->setObjectName(QStringLiteral("counterSaleIcon"));
    m_counterSaleIcon->setFixedSize(photoSize, photoSize);
    m_counterSaleIcon->setPixmap(salesPixmap(SalesGlyph::Computer, Qt::black, photoSize));
    m_counterSaleIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    customerRow->addWidget(m_counterSaleIcon);
    m_customerAvatar = new ui::NetImage;
    m_customerAvatar->setObjectName(QStringLiteral("customerAvatar"));
    m_customerAvatar->setFixedSize(photoSize, photoSize);
    m_customerAvatar->setShape(ui::NetImage::Shape::Circle);
    m_customerAvatar->setFailurePicture(ui::NetImage::FailurePicture::DefaultAvatar);
    m_customerAvatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    customerRow->addWidget(m_customerAvatar);
    m_customerName = nameLabel("customerName", true);
    customerRow->addWidget(m_customerName, 1);
    customerLayout->addLayout(customerRow);

    m_birthday = new QWidget;
    m_birthday->setObjectName(QStringLiteral("birthdayBadge"));
    // A plain QWidget paints a stylesheet background only with this attribute set.
    m_birthday->setAttribute(Qt::WA_StyledBackground);
    m_birthday->setStyleSheet(
        QStringLiteral("#birthdayBadge { background: #001aff; border-radius: 8px; }"));
    auto *badgeRow = new QHBoxLayout(m_birthday);
    badgeRow->setContentsMargins(8, 2, 8, 2);
    auto *greeting = new QLabel(QStringLiteral("Parabéns pelo seu aniversário "));
    greeting->setStyleSheet(QStringLiteral("color: white; font-size: 12px;"));
    auto *cake = new QLabel(QStringLiteral("🎂"));
    cake->setStyleSheet(QStringLiteral("font-size: 25px;"));
    badgeRow->addWidget(greeting);
    badgeRow->addWidget(cake);
    m_birthday->hide();
    // Left-aligned, the badge is only as wide as its text and cake, not the whole block.
    customerLayout->addWidget(m_birthday, 0, Qt::AlignLeft);
    column->addWidget(customerBlock);
    connect(customerBlock, &QAbstractButton::clicked, this, &PeoplePanel::customerTapped);

    // Shows the placeholder texts and default avatars until real data arrives.
    setOperator(std::nullopt, std::nullopt);
    setProfessional(std::nullopt, std::nullopt);
    setCustomer(false, std::nullopt, false);
}

void PeoplePanel::setOperator(const std::optional<QString> &name,
                              const std::optional<QString> &photo)
{
    m_operator.name->setText(name.value_or(QStringLiteral("SELECIONAR OPERADOR")));
    showPhoto(m_operator.photo, photo);
}

void PeoplePanel::setProfessional(const std::optional<QString> &name,
                                  const std::optional<QString> &photo)
{
    m_professional.name->setText(name.value_or(QStringLiteral("SELECIONAR PROFISSIONAL")));
    showPhoto(m_professional.photo, photo);
}

void PeoplePanel::setCustomer(bool chosen, const std::optional<QString> &name, bool birthdayMonth)
{
    // When no customer is chosen, the counter-sale icon replaces the avatar. The name falls back
    // to "VENDA BALCÃO" whenever none is given, whatever the value of chosen.
    m_counterSaleIcon->setVisible(!chosen);
    m_customerAvatar->setVisible(chosen);
    m_customerName->setText(name.value_or(QStringLiteral("VENDA BALCÃO")));
    m_birthday->setVisible(birthdayMonth);
}

} // namespace pdv
