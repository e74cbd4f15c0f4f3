#include "picker_widgets.h"

#include "ui/alert_dialog.h"
#include "ui/button_caption.h"
#include "ui/elided_label.h"
#include "ui/result_cursor.h"
#include "ui/shimmer.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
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

QPushButton *layOutPicker(ui::AlertDialog *dialog, QLineEdit *search, PickerListView *list)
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

    auto *cursor = new ui::ResultCursor(dialog);
    QObject::connect(search, &QLineEdit::textChanged, cursor, &ui::ResultCursor::reset);
    QObject::connect(list, &PickerListView::bodyChanged, cursor,
                     [cursor, list] { cursor->setResults(list->results()); });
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

QWidget *pickerScrollArea(const QString &objectName, QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(100);
    scroll->setFixedHeight(500);
    scroll->setWidget(content);
    return scroll;
}

QGridLayout *pickerTable(QWidget *content)
{
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    return grid;
}

QWidget *pickerQuantityCell(const QString &quantity, std::function<void()> onMinus,
                            std::function<void()> onPlus)
{
    auto *cell = new QWidget;
    auto *steps = new QHBoxLayout(cell);
    steps->setContentsMargins(0, 0, 0, 0);
    auto *text = new QLabel(quantity);
    text->setObjectName(QStringLiteral("pickerQuantity"));
    text->setAlignment(Qt::AlignCenter);
    text->setMinimumWidth(48);
    if (!onMinus && !onPlus) {
        steps->addWidget(text);
        return cell;
    }
    QPushButton *minus = pickerStepButton(QStringLiteral("−"), QStringLiteral("pickerMinus"));
    QPushButton *plus = pickerStepButton(QStringLiteral("+"), QStringLiteral("pickerPlus"));
    QObject::connect(minus, &QPushButton::clicked, cell, std::move(onMinus));
    QObject::connect(plus, &QPushButton::clicked, cell, std::move(onPlus));
    steps->addWidget(minus);
    steps->addWidget(text);
    steps->addWidget(plus);
    return cell;
}

PickerListView::PickerListView(const QString &objectName, QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(objectName);
    setMaximumHeight(550);
    m_column->setContentsMargins(0, 0, 0, 0);
}

void PickerListView::setBody(QWidget *body)
{
    // The old body may hold the button whose click led here: it goes once that click is over,
    // and leaves the tree at once so only the new rows are found.
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = body;
    m_column->addWidget(m_body);
    emit bodyChanged();
}

QList<ui::HoverButton *> PickerListView::results() const
{
    QList<ui::HoverButton *> cells;
    if (m_body) {
        for (PickerNameCell *cell : m_body->findChildren<PickerNameCell *>())
            cells.append(cell);
    }
    return cells;
}

void PickerListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    QTimer::singleShot(loadingMilliseconds, this, [this] {
        m_loading = false;
        rebuild();
    });
}

PickerNameCell::PickerNameCell(const QString &name, qint64 id, QWidget *parent,
                               const QString &wholeName)
    : ui::HoverButton(6, parent)
{
    setObjectName(QStringLiteral("pickerName"));
    // A button would not be narrower than its texts: the cell takes the column's width and
    // leaves the price, the quantity and "Adicionar" in view.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(ui::buttonCaption(name));
    auto *nameLabel = new ui::ElidedLabel(name, this);
    nameLabel->setObjectName(QStringLiteral("pickerNameText"));
    if (!wholeName.isEmpty() && wholeName != name)
        nameLabel->setToolTip(wholeName);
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

} // namespace pdv::sales
