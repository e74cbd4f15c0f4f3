/*
 * Moves a highlight through a dialog's result buttons from the keyboard, using an event filter on
 * the dialog. Up and Down move it, and Left and Right do too when keys is AllArrows. moveTo clears
 * the previous highlight, marks the new button, makes it the dialog's primary action and scrolls
 * it into view.
 */
#include "result_cursor.h"

#include "alert_dialog.h"
#include "hover_button.h"

#include <QKeyEvent>
#include <QScrollArea>

namespace pdv::ui {

ResultCursor::ResultCursor(AlertDialog *dialog, Keys keys)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_keys(keys)
{
    dialog->installEventFilter(this);
}

void ResultCursor::setResults(const QList<HoverButton *> &results)
{
    // The index survives only while it is still inside the new list; otherwise nothing is current.
    const qsizetype kept = m_current < results.size() ? m_current : -1;
    // The old button is unmarked before the list changes, because current() reads m_results.
    moveTo(-1);
    m_results.clear();
    for (HoverButton *result : results)
        m_results.append(result);
    moveTo(kept);
}

void ResultCursor::reset()
{
    moveTo(-1);
}

HoverButton *ResultCursor::current() const
{
    // A button deleted in the meantime reads as null through its QPointer.
    return m_current >= 0 ? m_results.at(m_current).data() : nullptr;
}

bool ResultCursor::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the dialog, and only while there are results, are handled; everything
    // else passes through.
    if (watched != m_dialog || event->type() != QEvent::KeyPress || m_results.isEmpty())
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool sideways = m_keys == Keys::AllArrows;
    if (key == Qt::Key_Down || (sideways && key == Qt::Key_Right)) {
        // The cursor stops at the last result. From no selection (-1), Down goes to 0, and Up does
        // too, since qMax(-2, 0) is 0.
        moveTo(qMin(m_current + 1, m_results.size() - 1));
        return true;
    }
    if (key == Qt::Key_Up || (sideways && key == Qt::Key_Left)) {
        moveTo(qMax(m_current - 1, qsizetype(0)));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ResultCursor::moveTo(qsizetype index)
{
    if (HoverButton *before = current())
        before->setCurrent(false);
    m_current = index;
    HoverButton *now = current();
    // The primary action follows the cursor and is null when nothing is current.
    m_dialog->setPrimaryAction(now);
    if (!now)
        return;
    now->setCurrent(true);
    // Only the nearest enclosing scroll area is asked to bring the button into view.
    for (QWidget *above = now->parentWidget(); above; above = above->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(above)) {
            scroll->ensureWidgetVisible(now);
            break;
        }
    }
}

} // namespace pdv::ui
