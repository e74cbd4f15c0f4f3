/*
 * Implements the form's raised button: a style sheet with hover, pressed and disabled shades from
 * one colour, a drop shadow, a fixed height and a width held at 600 unless full width. Clicks run
 * the stored action, and the button is enabled only while an action is set, starting disabled.
 * showSpinner clears the text and adds a ProgressSpinner to the button's own centred layout;
 * setCaption deletes it and sets the text, and the QPointer turns null once it is gone.
 */
#include "velmiran_submit_button.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

namespace pdv {

namespace {

constexpr int spinnerSize = 22;
constexpr int spinnerStroke = 3;
// 6 degrees every 16 ms: 60 steps, about 0.96 seconds, per turn.
constexpr int spinnerStepMilliseconds = 16;
constexpr int spinnerStepDegrees = 6;

// An arc turning round, in white on the button.
class ProgressSpinner : public QWidget
{
public:
    explicit ProgressSpinner(QWidget *parent)
        : QWidget(parent)
        , m_timer(new QTimer(this))
    {
        setObjectName(QStringLiteral("spinner"));
        setFixedSize(spinnerSize, spinnerSize);
        // Clicks on the spinner pass through to the button below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_timer->setInterval(spinnerStepMilliseconds);
        connect(m_timer, &QTimer::timeout, this, [this] {
            // Kept within 0..354, so the angle never grows without bound.
            m_angle = (m_angle + spinnerStepDegrees) % 360;
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, spinnerStroke, Qt::SolidLine, Qt::RoundCap));
        // Half the stroke plus one pixel keeps the round caps inside the 22-pixel square.
        const qreal inset = spinnerStroke / 2.0 + 1;
        // Qt counts arcs in sixteenths of a degree, anticlockwise.
        painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_angle * 16,
                        270 * 16);
    }

    // It only turns while someone can see it.
    void showEvent(QShowEvent *) override { m_timer->start(); }
    // Stopped on hide, restarted by showEvent when shown again.
    void hideEvent(QHideEvent *) override { m_timer->stop(); }

private:
    QTimer *m_timer;
    int m_angle = 0;
};

QString styleSheetFor(QColor color, QColor disabledColor)
{
    // Hover is 15 % lighter and pressed 15 % darker than the colour; disabled uses its own colour
    // with white text.
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                          "border-radius: 4px; font-size: 16px; font-weight: 500; }"
                          "QPushButton:hover { background: %2; }"
                          "QPushButton:pressed { background: %3; }"
                          "QPushButton:disabled { background: %4; color: white; }")
        .arg(color.name(), color.lighter(115).name(), color.darker(115).name(),
             disabledColor.name());
}

} // namespace

VelmiranSubmitButton::VelmiranSubmitButton(QColor color, QColor disabledColor, QWidget *parent)
    : QPushButton(parent)
{
    setStyleSheet(styleSheetFor(color, disabledColor));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(buttonHeight);
    setMaximumWidth(preferredWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
    // A layout on the button itself, empty until showSpinner adds the spinner, which it then
    // centres.
    auto *content = new QHBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->setAlignment(Qt::AlignCenter);
    // Disabled until setAction gives it a non-empty action.
    setEnabled(false);
    // The check still guards the call if an empty action is set while the button is enabled.
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void VelmiranSubmitButton::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    // An empty function disables the button; any set action enables it.
    setEnabled(bool(m_action));
}

void VelmiranSubmitButton::setCaption(const QString &caption)
{
    // Deleting a null pointer does nothing, so this also works when no spinner is shown.
    delete m_spinner.data();
    setText(caption);
}

void VelmiranSubmitButton::showSpinner()
{
    setText(QString());
    // Only one spinner is created, however often this is called.
    if (!m_spinner) {
        m_spinner = new ProgressSpinner(this);
        layout()->addWidget(m_spinner);
        m_spinner->show();
    }
}

void VelmiranSubmitButton::setFullWidth(bool fullWidth)
{
    m_fullWidth = fullWidth;
    // QWIDGETSIZE_MAX lifts the 600 cap; false puts it back.
    setMaximumWidth(fullWidth ? QWIDGETSIZE_MAX : preferredWidth);
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Makes the enclosing layout read the new size hint and policy.
    updateGeometry();
}

QSize VelmiranSubmitButton::sizeHint() const
{
    // Full width takes QPushButton's own width hint, leaving the width to the Expanding policy;
    // otherwise 600. The height is always 35.
    return QSize(m_fullWidth ? QPushButton::sizeHint().width() : preferredWidth, buttonHeight);
}

} // namespace pdv
