#include "ui/shimmer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace pdv::ui {

namespace {

const QColor baseGrey(0xE0, 0xE0, 0xE0);
const QColor highlightGrey(0xF5, 0xF5, 0xF5);
constexpr int sweepMs = 1500;

} // namespace

Shimmer::Shimmer(QWidget *parent)
    : QWidget(parent)
    , m_sweep(new QVariantAnimation(this))
{
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(sweepMs);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void Shimmer::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

bool Shimmer::isAnimating() const
{
    return m_sweep->state() == QAbstractAnimation::Running;
}

void Shimmer::paintEvent(QPaintEvent *)
{
    // The band is as wide as the box and travels from just outside its left edge to just
    // outside its right one, so each sweep starts and ends on plain grey.
    const qreal width = this->width();
    const qreal left = (m_sweep->currentValue().toReal() * 2.0 - 1.0) * width;
    QLinearGradient band(left, 0, left + width, 0);
    band.setColorAt(0.0, baseGrey);
    band.setColorAt(0.5, highlightGrey);
    band.setColorAt(1.0, baseGrey);

    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(box, band);
}

void Shimmer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_sweep->start();
}

void Shimmer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_sweep->stop();
}

} // namespace pdv::ui
