#include "velmiran_text_form_field.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace pdv {

namespace {

constexpr int borderWidth = 2;
constexpr int radius = 4;
constexpr int horizontalPadding = 12;
constexpr int labelPixelSize = 12;
constexpr int textPixelSize = 16;

const QColor restingLabelColor(0, 0, 0, 153);

// The fields shown since the focus was last handed out, in the order they were shown.
QList<QPointer<VelmiranTextFormField>> fieldsAskingForFocus;

QFont labelFont(QFont font)
{
    font.setPixelSize(labelPixelSize);
    return font;
}

// The label floats on the top border, so the outline starts half its height down.
int outlineTop(const QFont &font)
{
    return QFontMetrics(labelFont(font)).height() / 2;
}

} // namespace

VelmiranTextFormField::VelmiranTextFormField(const QString &label, QColor borderColor,
                                             QColor focusedBorderColor, QColor fillColor,
                                             bool hidesText, QWidget *parent)
    : QLineEdit(parent)
    , m_label(label)
    , m_borderColor(borderColor)
    , m_focusedBorderColor(focusedBorderColor)
    , m_fillColor(fillColor)
{
    QFont textFont = font();
    textFont.setPixelSize(textPixelSize);
    setFont(textFont);
    setFrame(false);
    // The outline is painted here. A style sheet of its own keeps Qt from filling the field
    // over it, also inside forms that have a style sheet (which would override a palette).
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    setTextMargins(horizontalPadding, outlineTop(font()), horizontalPadding, 0);
    setFixedHeight(fieldHeight);
    setMaximumWidth(preferredWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(label);
    if (hidesText)
        setEchoMode(QLineEdit::Password);

    // The label moves between its resting place and the border as the text comes and goes.
    connect(this, &QLineEdit::textChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QLineEdit::returnPressed, this, [this] { emit submitted(text()); });
}

QSize VelmiranTextFormField::sizeHint() const
{
    return QSize(preferredWidth, fieldHeight);
}

QSize VelmiranTextFormField::minimumSizeHint() const
{
    return QSize(4 * horizontalPadding, fieldHeight);
}

void VelmiranTextFormField::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int top = outlineTop(font());
        const QRectF outline = QRectF(rect()).adjusted(borderWidth / 2.0, top + borderWidth / 2.0,
                                                       -borderWidth / 2.0, -borderWidth / 2.0);
        QPainterPath shape;
        shape.addRoundedRect(outline, radius, radius);
        painter.fillPath(shape, m_fillColor);

        const bool focused = hasFocus();
        const bool floating = focused || !text().isEmpty();
        const QFont small = labelFont(font());
        const QFontMetrics smallMetrics(small);
        const QRect floatingLabel(horizontalPadding, 0, smallMetrics.horizontalAdvance(m_label) + 8,
                                  smallMetrics.height());

        painter.save();
        if (floating)
            painter.setClipRegion(QRegion(rect()) - floatingLabel);
        painter.setPen(QPen(focused ? m_focusedBorderColor : m_borderColor, borderWidth));
        painter.drawPath(shape);
        painter.restore();

        painter.setPen(focused ? m_focusedBorderColor : restingLabelColor);
        if (floating) {
            painter.setFont(small);
            painter.drawText(floatingLabel, Qt::AlignCenter, m_label);
        } else {
            const QRect resting(horizontalPadding + 2, top, width() - 2 * horizontalPadding,
                                height() - top);
            painter.drawText(resting, Qt::AlignLeft | Qt::AlignVCenter, m_label);
        }
    }
    QLineEdit::paintEvent(event);
}

void VelmiranTextFormField::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    if (m_askedForFocus)
        return;
    m_askedForFocus = true;
    askForFocus();
}

void VelmiranTextFormField::askForFocus()
{
    fieldsAskingForFocus.append(this);
    if (fieldsAskingForFocus.size() > 1)
        return;
    // Handed out once the screen is in place: the route stack focuses the page it has just
    // shown. The first field still on screen takes it, so a screen's first field holds it.
    QTimer::singleShot(0, qApp, [] {
        const QList<QPointer<VelmiranTextFormField>> asking =
            std::exchange(fieldsAskingForFocus, {});
        for (const QPointer<VelmiranTextFormField> &field : asking) {
            if (field && field->isVisible()) {
                field->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
}

} // namespace pdv
