/*
 * Splits an entry's subject into an avatar address and a caption, and paints one entry box: a
 * white fill and outline, the coloured left border, then the caption elided to the room right of
 * the avatar. The avatar picture is not painted here. avatarRect() gives the square that a
 * separate widget covers, and paint() places the caption from that same square so the two line up.
 * Every box, in every layout, is drawn through paint().
 */
#include "ui/calendar_entry.h"

#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QRect>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pdv::ui {

namespace {

const QColor boxOutline(0xE0, 0xE0, 0xE0);
const QColor captionColour(0x21, 0x21, 0x21);
constexpr int padding = 3;

} // namespace

namespace entry_painter {

QString avatarAddress(const CalendarEntry &entry)
{
    // With no blank the whole subject is the head, so a subject made only of an address yields
    // that address and an empty caption.
    const QString head = entry.subject.section(u' ', 0, 0);
    return head.startsWith("http"_L1) ? head : QString();
}

QString caption(const CalendarEntry &entry)
{
    const qsizetype blank = entry.subject.indexOf(u' ');
    return blank < 0 ? QString() : entry.subject.mid(blank + 1);
}

QRect avatarRect(const QRect &box)
{
    // The avatar shrinks to fit between the top and bottom padding, never below zero: a 16-pixel
    // box gives min(25, 16 - 6) = 10, and a 40-pixel agenda line keeps the full 25.
    const int size = std::max(0, std::min(avatarSize, box.height() - 2 * padding));
    // The top padding shrinks when centring needs less: a 16-pixel box with a 10-pixel avatar
    // gives min(3, 3) = 3.
    const int top = box.top() + std::min(padding, (box.height() - size) / 2);
    return {box.left() + borderWidth + padding, top, size, size};
}

void paint(QPainter &painter, const QRect &box, const CalendarEntry &entry)
{
    painter.save();
    // The clip keeps the outline, border and caption inside the box even when the box is smaller
    // than what is drawn in it.
    painter.setClipRect(box);
    painter.fillRect(box, Qt::white);
    painter.setPen(boxOutline);
    // The outline is drawn one pixel inside the right and bottom edges, since a one-pixel pen
    // outlines a rectangle one pixel wider and taller than the rectangle given.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.fillRect(QRect(box.left(), box.top(), borderWidth, box.height()), entry.colour);

    const QRect avatar = avatarRect(box);
    // The caption area runs from one padding right of the avatar to one padding before the box's
    // right edge.
    const QRect text(avatar.right() + 1 + padding, box.top(),
                     box.right() - avatar.right() - 2 * padding, box.height());
    QFont font = painter.font();
    font.setPixelSize(textPixelSize);
    painter.setFont(font);
    painter.setPen(captionColour);
    const int lineHeight = painter.fontMetrics().height();
    // A box of one line keeps the caption level with the avatar; a taller one starts at its top.
    const QRect line(text.left(), avatar.top() + std::max(0, (avatar.height() - lineHeight) / 2),
                     text.width(), std::min(text.height(), std::max(lineHeight, avatar.height())));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                     painter.fontMetrics().elidedText(caption(entry), Qt::ElideRight,
                                                      std::max(0, text.width())));
    painter.restore();
}

} // namespace entry_painter

} // namespace pdv::ui
