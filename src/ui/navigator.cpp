/*
 * Keeps the pages in a QStackedWidget whose last widget is the top page and the one shown. Each
 * move adds the new page first, made current and focused, before it takes old pages off, so the
 * stack never empties between steps, and it emits routesChanged once at the end. Pages taken off
 * are hidden and deleted later. The last navigator constructed is the one main() returns.
 */
#include "navigator.h"

#include <QStackedWidget>

namespace pdv::ui {

namespace {

Navigator *mainNavigator = nullptr;

} // namespace

Navigator::Navigator(QStackedWidget *stack, QObject *parent)
    : QObject(parent)
    , m_stack(stack)
{
    mainNavigator = this;
}

Navigator::~Navigator()
{
    // A later navigator may have taken the global already; it is cleared only if it still points
    // here.
    if (mainNavigator == this)
        mainNavigator = nullptr;
}

Navigator *Navigator::main()
{
    return mainNavigator;
}

void Navigator::replaceAll(QWidget *page)
{
    const QList<QWidget *> old = pages();
    add(page);
    for (QWidget *gone : old)
        remove(gone);
    emit routesChanged();
}

void Navigator::replace(QWidget *page)
{
    QWidget *old = current();
    add(page);
    if (old)
        remove(old);
    emit routesChanged();
}

void Navigator::push(QWidget *page)
{
    add(page);
    emit routesChanged();
}

void Navigator::pop()
{
    if (m_stack->count() < 2)
        return;
    remove(current());
    // The new last page is made current explicitly rather than left to whichever page the stack
    // picks after the removal.
    m_stack->setCurrentIndex(m_stack->count() - 1);
    emit routesChanged();
}

void Navigator::popToFirst()
{
    // Removing from the top down leaves index 0, the first page.
    while (m_stack->count() > 1)
        remove(m_stack->widget(m_stack->count() - 1));
    m_stack->setCurrentIndex(0);
    emit routesChanged();
}

QWidget *Navigator::current() const
{
    return m_stack->count() ? m_stack->widget(m_stack->count() - 1) : nullptr;
}

QList<QWidget *> Navigator::pages() const
{
    QList<QWidget *> all;
    for (int index = 0; index < m_stack->count(); ++index)
        all.append(m_stack->widget(index));
    return all;
}

void Navigator::add(QWidget *page)
{
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    page->setFocus();
}

void Navigator::remove(QWidget *page)
{
    m_stack->removeWidget(page);
    // Hidden at once, because deleteLater deletes it only after control returns to the event loop.
    page->hide();
    page->deleteLater();
}

} // namespace pdv::ui
