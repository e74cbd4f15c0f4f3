/*
 * Builds AlertDialog cards and shows them over the window's OverlayHost, handing back the Overlay
 * so callers can close it. success shows a card that taps beside it cannot close, closed by an
 * optional timer or by the caller. result shows a dialog whose single button dismisses it. Snack
 * bars go straight to the host.
 */
#include "feedback.h"

#include "alert_dialog.h"
#include "icons.h"
#include "overlay_host.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::ui {

namespace {

const QColor successGreen(0xFF4CAF50);

OverlayHost &host()
{
    OverlayHost *host = OverlayHost::main();
    Q_ASSERT_X(host, "Feedback", "feedback needs the program's window");
    return *host;
}

} // namespace

Overlay *Feedback::success(const QString &message, std::optional<int> closeAfter, QWidget *below)
{
    // An empty title: the check mark and the message head this card.
    auto *card = new AlertDialog(QString());
    card->setObjectName(QStringLiteral("successCard"));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *check = new QLabel;
    check->setPixmap(pixmap(Glyph::CheckCircle, successGreen, 64));
    check->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(message);
    text->setObjectName(QStringLiteral("successMessage"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 20px;"));
    layout->addWidget(check);
    layout->addWidget(text);
    if (below)
        layout->addWidget(below);
    card->setContent(content);
    card->setMinimumWidth(360);

    // Not dismissible, so only the timer or the caller closes it.
    Overlay *overlay = host().show(card, Barrier::NotDismissible);
    if (closeAfter)
        QTimer::singleShot(*closeAfter, overlay, &Overlay::dismiss);
    return overlay;
}

Overlay *Feedback::result(const QString &title, const QString &message, const QString &button)
{
    auto *card = new AlertDialog(title);
    card->setObjectName(QStringLiteral("resultDialog"));
    auto *text = new QLabel(message);
    text->setObjectName(QStringLiteral("resultMessage"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 16px; color: #49454f;"));
    card->setContent(text);
    card->setMinimumWidth(360);
    card->setMaximumWidth(560);
    QPushButton *close = card->addAction(button);
    card->setPrimaryAction(close);
    Overlay *overlay = host().show(card);
    // The overlay is the receiver, so the connection ends along with it.
    QObject::connect(close, &QPushButton::clicked, overlay, &Overlay::dismiss);
    return overlay;
}

void Feedback::snackBar(const QString &text)
{
    host().showSnackBar(text);
}

} // namespace pdv::ui
