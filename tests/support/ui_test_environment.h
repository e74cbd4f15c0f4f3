#pragma once

#include "app/tarvik_pdv.h"
#include "services/connectivity/connectivity_monitor.h"
#include "support/api_test_environment.h"
#include "ui/alert_dialog.h"
#include "ui/container.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace pdv::testing {

// The texts of a dialog's actions, in their order.
inline QStringList actionTexts(const ui::AlertDialog *dialog)
{
    QStringList texts;
    for (const QPushButton *button : dialog->actions())
        texts.append(button->text());
    return texts;
}

// The dialog's action with this text, or null.
inline QPushButton *action(const ui::AlertDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->actions()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// A connectivity monitor the test reports through.
class FakeConnectivity : public ConnectivityMonitor
{
public:
    void report(bool online) { emit changed(online); }
};

// What a screen test needs: the backend client's environment, the program's window shown
// offscreen with its route stack and dialogs, and a connectivity monitor of the test's own.
class UiTestEnvironment : public ApiTestEnvironment
{
public:
    UiTestEnvironment()
    {
        ConnectivityMonitor::setInstance(&connectivity);
        window = std::make_unique<TarvikPDV>();
        window->resize(1280, 800);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("The test window was never shown");
    }

    ~UiTestEnvironment()
    {
        window.reset();
        // Pages and controllers are deleted from the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::Container::instance().clear();
        ConnectivityMonitor::setInstance(nullptr);
    }

    ui::Navigator &navigator() const { return *window->navigator(); }
    ui::OverlayHost &overlays() const { return *window->overlays(); }
    QWidget *currentPage() const { return navigator().current(); }
    template <class Page> Page *page() const { return qobject_cast<Page *>(currentPage()); }

    // The dialog on top, or null.
    ui::AlertDialog *topDialog() const
    {
        ui::Overlay *overlay = overlays().top();
        return overlay ? qobject_cast<ui::AlertDialog *>(overlay->card()) : nullptr;
    }
    QString topDialogTitle() const
    {
        ui::AlertDialog *dialog = topDialog();
        return dialog ? dialog->titleLabel()->text() : QString();
    }
    // The text of the dialog's content when it is one text, as the result dialogs are.
    QString topDialogMessage() const
    {
        ui::AlertDialog *dialog = topDialog();
        auto *label = dialog ? qobject_cast<QLabel *>(dialog->content()) : nullptr;
        return label ? label->text() : QString();
    }
    // The snack bar on screen, then those waiting their turn.
    QStringList snackBars() const
    {
        QStringList shown;
        if (overlays().snackBar())
            shown.append(overlays().snackBar()->text());
        return shown + overlays().pendingSnackBars();
    }

    FakeConnectivity connectivity;
    std::unique_ptr<TarvikPDV> window;
};

} // namespace pdv::testing
