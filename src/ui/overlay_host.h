#pragma once

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace pdv::ui {

class Navigator;

// How a dialog's backdrop answers the user.
enum class Barrier
{
    // A tap outside the card or the back action (Escape) closes it.
    ClosesOnTap,
    // Only the back action closes it; the darkened backdrop ignores taps.
    IgnoresTaps,
    // Nothing the user does outside the card closes it.
    NotDismissible,
};

// A card drawn over the window on a darkened backdrop.
class Overlay : public QWidget
{
    Q_OBJECT

public:
    // focusBefore had the keyboard focus when the dialog opened, over the dialog below, if any:
    // closing hands the focus back to the first of them still shown, or to nothing.
    Overlay(QWidget *window, QWidget *card, Barrier barrier, QWidget *route, QWidget *focusBefore,
            Overlay *below);

    QWidget *card() const { return m_card; }
    Barrier barrier() const { return m_barrier; }
    // The page the dialog was opened over: the dialog goes with it.
    QWidget *route() const { return m_route; }

    // Closes it whatever its barrier; closing twice does nothing.
    void dismiss();
    // The back action: closes it unless it cannot be dismissed.
    bool back();

signals:
    void closed();

protected:
    // Tab and Shift+Tab go round the dialog's own controls: nothing behind it takes the focus.
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void giveFocusBack();

    QWidget *m_card;
    Barrier m_barrier;
    QPointer<QWidget> m_route;
    QPointer<QWidget> m_focusBefore;
    QPointer<Overlay> m_below;
    bool m_closed = false;
};

// Draws dialogs inside the window, over the page they were opened on, and the snack bars at
// its foot, one after another. While a dialog is shown every key goes to it: the focus never
// leaves it for the page behind.
class OverlayHost : public QObject
{
    Q_OBJECT

public:
    static constexpr int snackBarMilliseconds = 4000;

    // A page whose controls change something with a single key (a quick card that adds to the
    // cart, say) takes the focus itself after a dialog opened over it closes, rather than
    // handing it back to the control that opened the dialog; restFocus puts it there too.
    static void setFocusRestsOnPage(QWidget *page);
    // Moves the focus from a control of such a page to the page, where no key changes
    // anything; elsewhere it leaves the focus as it is.
    static void restFocus(QWidget *control);

    OverlayHost(QWidget *window, Navigator *navigator);
    ~OverlayHost() override;

    // The host of the program's window.
    static OverlayHost *main();

    // Shows card centred over the page on top; the overlay takes the card.
    Overlay *show(QWidget *card, Barrier barrier = Barrier::ClosesOnTap);
    // The open dialogs, the last one on top.
    QList<Overlay *> overlays() const;
    Overlay *top() const;
    // The dialog on top of those shown over the page on screen, or null.
    Overlay *topShown() const;
    // The back action on the dialog on top.
    bool back();
    // Closes every dialog and every page above the first, as an operation that ends a whole
    // flow of dialogs does.
    void closeDownToFirstRoute();

    void showSnackBar(const QString &text);
    // The snack bar on screen, or null.
    QLabel *snackBar() const { return m_snackBar; }
    QStringList pendingSnackBars() const { return m_pendingSnackBars; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepFocusInDialog(QWidget *focused);
    void followRoutes();
    void showNextSnackBar();
    void placeSnackBar();

    QWidget *m_window;
    Navigator *m_navigator;
    QList<QPointer<Overlay>> m_overlays;
    QPointer<QLabel> m_snackBar;
    QStringList m_pendingSnackBars;
};

} // namespace pdv::ui
