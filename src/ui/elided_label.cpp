/*
 * Draws a label's text cut at its width with a trailing ellipsis, and shows the whole text as a
 * tool tip only when it is cut. shownText elides against textArea, the contents rect less the
 * label's margin. isElided compares that result with text(), and both painting and the tip depend
 * on that comparison.
 */
#include "ui/elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace pdv::ui {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // Plain text, since elision measures text() itself, character by character.
    setTextFormat(Qt::PlainText);
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, textArea().width());
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    const QMargins around = contentsMargins();
    // The narrowest the label asks for: the ellipsis alone, plus the label's margin and contents
    // margins on both sides.
    const int ellipsis = fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * margin() +
                         around.left() + around.right();
    // qMin keeps a text narrower than the ellipsis at its own width.
    return {qMin(whole.width(), ellipsis), whole.height()};
}

bool ElidedLabel::event(QEvent *event)
{
    // A tip of the caller's own wins; otherwise the whole text, and only when it is cut.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // A whole text gets no tip, and any tip still shown is hidden.
        if (!isElided()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    if (!isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    // QFrame draws only the frame; the style then draws the elided text with the label's alignment
    // and palette.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()).toInt());
    style()->drawItemText(&painter, textArea(), flags, palette(), isEnabled(), shownText(),
                          foregroundRole());
}

QRect ElidedLabel::textArea() const
{
    return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}

bool ElidedLabel::isElided() const
{
    return shownText() != text();
}

} // namespace pdv::ui
