#include "overlay_host.h"

#include "navigator.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::ui {

namespace {

OverlayHost *mainHost = nullptr;

const QColor backdropColor(0, 0, 0, 0x8A);

const char *const focusRestsOnPageProperty = "pdvFocusRestsOnPage";

// The page of the control that takes the focus after dialogs, or null.
QWidget *restingPage(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget->property(focusRestsOnPageProperty).toBool())
            return widget;
        if (qobject_cast<Overlay *>(widget))
            return nullptr;
    }
    return nullptr;
}

bool takesTabFocus(const QWidget *widget)
{
    // A widget with a focus proxy passes the focus on; the proxy is in the chain itself.
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isVisible() &&
           widget->isEnabled();
}

} // namespace

Overlay::Overlay(QWidget *window, QWidget *card, Barrier barrier, QWidget *route,
                 QWidget *focusBefore, Overlay *below)
    : QWidget(window)
    , m_card(card)
    , m_barrier(barrier)
    , m_route(route)
    , m_focusBefore(focusBefore)
    , m_below(below)
{
    // A click on the backdrop may take the focus, never Tab: the backdrop is no control.
    setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(card, 0, Qt::AlignCenter);
    setGeometry(window->rect());
}

void Overlay::dismiss()
{
    if (m_closed)
        return;
    m_closed = true;
    // The window's focus widget, which it keeps while another window is active.
    QWidget *focused = window()->focusWidget();
    const bool holdsFocus = focused && (focused == this || isAncestorOf(focused));
    // Hidden with the focus inside, it would pass the focus on to the next widget of the tab
    // chain, whichever that is: a button of the page, say, that one key then presses.
    if (holdsFocus)
        focused->clearFocus();
    hide();
    if (holdsFocus)
        giveFocusBack();
    emit closed();
    deleteLater();
}

bool Overlay::back()
{
    if (m_barrier == Barrier::NotDismissible)
        return false;
    dismiss();
    return true;
}

void Overlay::giveFocusBack()
{
    // A widget hidden meanwhile, with its page or its dialog, is no place for the focus.
    for (QWidget *target : {m_focusBefore.data(), static_cast<QWidget *>(m_below.data())}) {
        if (target && target->isVisible() && target->isEnabled()) {
            target->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool Overlay::focusNextPrevChild(bool next)
{
    // Hidden with the focus inside (its page left the screen), it lets the window move it on.
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    QWidget *start = window()->focusWidget();
    if (!start || (start != this && !isAncestorOf(start)))
        start = this;
    // The window's focus chain is a ring: walking it from the focus, the dialog's controls come
    // round again after the page's.
    for (QWidget *widget = start;;) {
        widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (widget == start)
            return true;
        if (widget != this && isAncestorOf(widget) && takesTabFocus(widget)) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

void Overlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backdropColor);
}

void Overlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A press the card's own widgets left unhandled bubbles up here. The focus went to what
    // takes it on a click under the press, this backdrop or a scroll area, where typing reaches
    // no field: the card's first field takes it back.
    const bool onCard = m_card->geometry().contains(event->position().toPoint());
    if (!onCard && m_barrier == Barrier::ClosesOnTap)
        dismiss();
    else
        m_card->setFocus(Qt::MouseFocusReason);
}

void Overlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        back();
        return;
    }
    QWidget::keyPressEvent(event);
}

OverlayHost::OverlayHost(QWidget *window, Navigator *navigator)
    : QObject(window)
    , m_window(window)
    , m_navigator(navigator)
{
    mainHost = this;
    window->installEventFilter(this);
    connect(navigator, &Navigator::routesChanged, this, &OverlayHost::followRoutes);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { keepFocusInDialog(now); });
}

OverlayHost::~OverlayHost()
{
    if (mainHost == this)
        mainHost = nullptr;
}

OverlayHost *OverlayHost::main()
{
    return mainHost;
}

void OverlayHost::setFocusRestsOnPage(QWidget *page)
{
    page->setProperty(focusRestsOnPageProperty, true);
}

void OverlayHost::restFocus(QWidget *control)
{
    if (!control->hasFocus())
        return;
    if (QWidget *page = restingPage(control))
        page->setFocus(Qt::OtherFocusReason);
}

Overlay *OverlayHost::show(QWidget *card, Barrier barrier)
{
    QWidget *focusBefore = m_window->focusWidget();
    if (QWidget *page = restingPage(focusBefore))
        focusBefore = page;
    auto *overlay =
        new Overlay(m_window, card, barrier, m_navigator->current(), focusBefore, top());
    m_overlays.append(overlay);
    connect(overlay, &Overlay::closed, this, [this, overlay] { m_overlays.removeAll(overlay); });
    overlay->show();
    overlay->raise();
    if (m_snackBar)
        m_snackBar->raise();
    card->setFocus();
    return overlay;
}

QList<Overlay *> OverlayHost::overlays() const
{
    QList<Overlay *> open;
    for (const QPointer<Overlay> &overlay : m_overlays) {
        if (overlay)
            open.append(overlay);
    }
    return open;
}

Overlay *OverlayHost::top() const
{
    const QList<Overlay *> open = overlays();
    return open.isEmpty() ? nullptr : open.constLast();
}

Overlay *OverlayHost::topShown() const
{
    const QList<Overlay *> open = overlays();
    for (auto overlay = open.crbegin(); overlay != open.crend(); ++overlay) {
        if ((*overlay)->isVisible() && (*overlay)->route() == m_navigator->current())
            return *overlay;
    }
    return nullptr;
}

bool OverlayHost::back()
{
    Overlay *overlay = top();
    return overlay && overlay->back();
}

void OverlayHost::closeDownToFirstRoute()
{
    for (Overlay *overlay : overlays())
        overlay->dismiss();
    m_navigator->popToFirst();
}

void OverlayHost::showSnackBar(const QString &text)
{
    m_pendingSnackBars.append(text);
    if (!m_snackBar)
        showNextSnackBar();
}

bool OverlayHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        for (Overlay *overlay : overlays())
            overlay->setGeometry(m_window->rect());
        placeSnackBar();
    }
    return QObject::eventFilter(watched, event);
}

void OverlayHost::keepFocusInDialog(QWidget *focused)
{
    // A page behind may still move the focus (a list that finished loading, a control that
    // hands it on): the dialog takes it back. Popups are windows of their own.
    if (!focused || focused->window() != m_window)
        return;
    Overlay *overlay = topShown();
    if (overlay && focused != overlay && !overlay->isAncestorOf(focused))
        overlay->card()->setFocus(Qt::OtherFocusReason);
}

void OverlayHost::followRoutes()
{
    const QList<QWidget *> pages = m_navigator->pages();
    QWidget *current = m_navigator->current();
    for (Overlay *overlay : overlays()) {
        if (!overlay->route() || !pages.contains(overlay->route()))
            overlay->dismiss();
        else
            overlay->setVisible(overlay->route() == current);
    }
}

void OverlayHost::showNextSnackBar()
{
    if (m_pendingSnackBars.isEmpty())
        return;
    auto *bar = new QLabel(m_pendingSnackBars.takeFirst(), m_window);
    bar->setObjectName(QStringLiteral("snackBar"));
    bar->setWordWrap(true);
    bar->setStyleSheet(
        QStringLiteral("QLabel#snackBar { background: #323232; color: white; "
                       "font-size: 14px; padding: 14px 16px; border-radius: 4px; }"));
    m_snackBar = bar;
    placeSnackBar();
    bar->show();
    bar->raise();
    QTimer::singleShot(snackBarMilliseconds, bar, [this, bar] {
        bar->deleteLater();
        m_snackBar = nullptr;
        showNextSnackBar();
    });
}

void OverlayHost::placeSnackBar()
{
    if (!m_snackBar)
        return;
    const int width = qMin(m_window->width() - 48, 600);
    m_snackBar->setFixedWidth(width);
    m_snackBar->adjustSize();
    m_snackBar->move((m_window->width() - width) / 2,
                     m_window->height() - m_snackBar->height() - 24);
}

} // namespace pdv::ui
