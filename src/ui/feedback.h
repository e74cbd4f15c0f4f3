#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace pdv::ui {

class Overlay;

// How an operation tells the user its outcome, over the program's window.
class Feedback
{
public:
    static constexpr int successMilliseconds = 2000;

    // The success card: a green check and the message. It cannot be dismissed; it closes itself
    // after closeAfter milliseconds, or stays until its caller closes it (none) or moves on.
    // below, when given, goes under the message (the follow-up buttons of a sale).
    static Overlay *success(const QString &message,
                            std::optional<int> closeAfter = successMilliseconds,
                            QWidget *below = nullptr);

    // The outcome dialog: a title, the fixed message of the operation and one button that
    // closes it; a tap beside it closes it too.
    static Overlay *result(const QString &title, const QString &message,
                           const QString &button = QStringLiteral("Fechar"));

    // A snack bar at the foot of the window, after the ones already waiting.
    static void snackBar(const QString &text);
};

} // namespace pdv::ui
