#include "picker_widgets.h"

#include "ui/alert_dialog.h"
#include "ui/shimmer.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::sales {

namespace {

constexpr int placeholderRows = 10;

// No icon theme can be counted on offscreen, so the magnifier is drawn here.
QIcon magnifier()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x49, 0x45, 0x4F), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QRectF(4, 4, 11, 11));
    painter.drawLine(QPointF(13.5, 13.5), QPointF(20, 20));
    return QIcon(pixmap);
}

} // namespace

QLineEdit *pickerSearchField(const QString &hint)
{
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("pickerSearch"));
    field->setPlaceholderText(hint);
    field->addAction(magnifier(), QLineEdit::LeadingPosition);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; font-size: 16px; "
                                        "padding: 10px; border: 1px solid #c4c4c4; "
                                        "border-radius: 4px; }"));
    return field;
}

QPushButton *pickerCloseButton()
{
    auto *button = new QPushButton(QStringLiteral("Fechar"));
    button->setObjectName(QStringLiteral("pickerClose"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: #e0e0e0; color: #1c1b1f; "
                                         "border: none; border-radius: 4px; "
                                         "padding: 8px 20px; font-size: 14px; }"));
    return button;
}

QPushButton *layOutPicker(ui::AlertDialog *dialog, QLineEdit *search, QWidget *list)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(search);
    column->addWidget(list);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    QPushButton *close = pickerCloseButton();
    closeRow->addWidget(close);
    column->addLayout(closeRow);
    dialog->setContent(content);
    dialog->setFocusProxy(search);
    return close;
}

QPushButton *pickerAddButton()
{
    auto *button = new QPushButton(QStringLiteral("Adicionar"));
    button->setObjectName(QStringLiteral("pickerAdd"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: #00374b; color: white; border: none; border-radius: 4px; "
        "padding: 8px 16px; font-size: 14px; }"
        "QPushButton:disabled { background: #999999; }"));
    return button;
}

QPushButton *pickerStepButton(const QString &text, const QString &objectName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(32, 32);
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #c4c4c4; "
                                         "border-radius: 16px; background: white; "
                                         "font-size: 18px; color: #00374b; }"));
    return button;
}

Money pickerPrice(const std::optional<QString> &amount)
{
    if (!amount)
        return Money();
    return Money::fromText(*amount).value_or(Money());
}

QString pickerPriceText(Money price)
{
    return QStringLiteral("R$") + price.currencyTextWithoutSymbol();
}

QWidget *pickerPlaceholder(int columns)
{
    auto *placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("pickerPlaceholder"));
    auto *grid = new QGridLayout(placeholder);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    for (int row = 0; row < placeholderRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto *cell = new ui::Shimmer;
            cell->setCornerRadius(4);
            cell->setFixedHeight(24);
            grid->addWidget(cell, row, column);
        }
    }
    return placeholder;
}

PickerNameCell::PickerNameCell(const QString &name, qint64 id, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("pickerName"));
    setCursor(Qt::PointingHandCursor);
    setText(name);
    auto *nameLabel = new QLabel(name, this);
    nameLabel->setObjectName(QStringLiteral("pickerNameText"));
    nameLabel->setStyleSheet(QStringLiteral("font-size: 14px; color: #1c1b1f;"));
    auto *code = new QLabel(QStringLiteral("COD: ") + QString::number(id), this);
    code->setObjectName(QStringLiteral("pickerCode"));
    code->setStyleSheet(QStringLiteral("font-size: 12px; color: #757575;"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(2);
    column->addWidget(nameLabel);
    column->addWidget(code);
}

void PickerNameCell::paintEvent(QPaintEvent *)
{
    if (!underMouse())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE6, 0xED, 0xEF));
    painter.drawRoundedRect(rect(), 6, 6);
}

void PickerNameCell::enterEvent(QEnterEvent *event)
{
    update();
    QAbstractButton::enterEvent(event);
}

void PickerNameCell::leaveEvent(QEvent *event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace pdv::sales
