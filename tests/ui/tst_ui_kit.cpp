/*
 * Exercises the UI kit against real widgets: the deferred first-paint callback, the controller
 * container, the route navigator, overlays with their barriers and focus handling, the focus ring,
 * and the feedback cards and snack bars. Most tests build a Window, where a Navigator drives a
 * QStackedWidget and an OverlayHost shows dialogs tied to that navigator, so an overlay follows
 * the page it was opened over. The cleanup slot empties the shared Container after every test, so
 * a controller registered in one test is never found by the next. flushDeletes runs pending
 * deferred deletions, so a QPointer to a widget released with deleteLater reads null.
 */
#include "ui/after_first_paint.h"
#include "ui/alert_dialog.h"
#include "ui/container.h"
#include "ui/feedback.h"
#include "ui/focus_ring.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPromise>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <qcoro/qcorofuture.h>

#include <chrono>
#include <memory>

using namespace pdv;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// A minimal controller whose long operation marks itself running and calls notify when it ends;
// the lifetime tests watch it through a weak_ptr after every other owner has let go.
class Counter : public ui::Controller
{
    Q_OBJECT

public:
    // True from the start of longOperation until its 100 ms delay ends; read after the screen is
    // deleted to show the controller is still mid-operation.
    bool running = false;

    // An operation that outlasts the screen that started it.
    QCoro::Task<> longOperation()
    {
        // Held for the whole coroutine body, across the co_await. The lifetime test expects the
        // controller to outlive both its screen and the test's shared_ptr until this body returns.
        const auto self = keepAlive(this);
        running = true;
        // The promise lives in the coroutine frame, which stays alive while the coroutine is
        // suspended, so the timer lambda's reference to it is still valid when the lambda runs.
        QPromise<void> delay;
        delay.start();
        // The timer uses this as its context object, so Qt drops the lambda if the controller is
        // destroyed before the 100 ms are up.
        QTimer::singleShot(100ms, this, [&delay] { delay.finish(); });
        // Suspends here until the timer finishes the promise; running stays true in the meantime,
        // which is what the lifetime test reads.
        co_await delay.future();
        running = false;
        notify();
    }
};

// A window with a route stack and a dialog host, as the program's window has.
struct Window
{
    // The steps run in a fixed order: the layout is attached before the widget is shown, the
    // window must be active before any focus test can work, and the first route is pushed last.
    Window()
    {
        auto *layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(stack);
        widget.resize(800, 600);
        widget.show();
        // The focus only moves inside the active window.
        if (!QTest::qWaitForWindowActive(&widget))
            qFatal("The test window was never activated");
        // The navigator starts with this one page. navigatorMovesThroughTheRoutes uses it as the
        // page that pop refuses to remove.
        navigator.push(new QLabel(QStringLiteral("first")));
    }

    // Declaration order is construction order: widget comes first so stack can be parented to it,
    // then navigator takes stack, and host takes widget and navigator. Destruction runs in
    // reverse, so host and navigator go before the widget that owns the stack.
    QWidget widget;
    QStackedWidget *stack = new QStackedWidget(&widget);
    ui::Navigator navigator{stack};
    ui::OverlayHost host{&widget, &navigator};
};

// Passing nullptr delivers pending DeferredDelete events for every object, not just one receiver.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A label that counts its paint events.
class PaintedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // Incremented before QLabel paints, so a callback that reads it after the first paint sees at
    // least 1.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        QLabel::paintEvent(event);
    }
};

// Returns null when the overlay's card is not an AlertDialog. The feedback tests use it on result
// dialogs only.
ui::AlertDialog *card(ui::Overlay *overlay)
{
    return qobject_cast<ui::AlertDialog *>(overlay->card());
}

} // namespace

class UiKitTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, and after each data row, so no controller registered in one
    // test is still found by the next.
    void cleanup() { ui::Container::instance().clear(); }

    // The other window is shown and exposed first, so a paint of another window cannot trigger the
    // callback. The recorded paint count must be at least 1, which shows the callback ran after
    // this window's own paint. A later repaint must not run it a second time.
    void workAfterTheFirstPaintWaitsForThePaint()
    {
        QWidget other;
        other.show();
        QWidget window;
        auto *label = new PaintedLabel(u"Entrar"_s, &window);
        QList<int> paintsSeen;
        ui::afterFirstPaint(&window, [&] { paintsSeen.append(label->paints); });
        // Another window's paint is not this one's.
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::qWait(50);
        QVERIFY(paintsSeen.isEmpty());
        window.show();
        // QTRY_COMPARE keeps the event loop turning until the window has painted and the callback
        // has run.
        QTRY_COMPARE(paintsSeen.size(), 1);
        QVERIFY(paintsSeen.first() >= 1);
        label->update();
        QTRY_VERIFY(label->paints >= 2);
        // Still exactly one entry: the callback fires once, however often the window paints
        // afterwards.
        QCOMPARE(paintsSeen.size(), 1);
    }

    // The window is never shown before the call, so no paint comes. The callback still runs once
    // the afterFirstPaintLatestMs deadline passes, and showing the window later does not run it
    // again.
    void workAfterTheFirstPaintComesAllTheSameWhenNothingIsPainted()
    {
        QWidget window;
        int runs = 0;
        QElapsedTimer clock;
        clock.start();
        ui::afterFirstPaint(&window, [&] { ++runs; });
        // The 10 s margin on top of the deadline allows for a slow test machine; the lower bound
        // is checked separately below.
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, ui::afterFirstPaintLatestMs + 10'000);
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(clock.elapsed() >= ui::afterFirstPaintLatestMs * 9 / 10,
                 qPrintable(QString::number(clock.elapsed())));
        // Shown later, the window does not run it again.
        window.show();
        // By now the window really paints. runs must stay 1, because the deadline already spent
        // the callback.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        QCOMPARE(runs, 1);
    }

    // A second put for another screen returns the same controller. Deleting that screen alone
    // leaves it registered. After the first screen is deleted as well, find returns null, while
    // the test's own shared_ptr keeps the object alive: the container lets go only of its own
    // hold.
    void containerGivesTheRegisteredControllerAndReleasesItWithItsScreen()
    {
        auto *screen = new QObject;
        const std::shared_ptr<Counter> first = ui::Container::instance().put<Counter>(screen);
        auto *otherScreen = new QObject;
        QCOMPARE(ui::Container::instance().put<Counter>(otherScreen), first);
        delete otherScreen;
        QCOMPARE(ui::Container::instance().find<Counter>(), first);

        const std::weak_ptr<Counter> watched = first;
        delete screen;
        QVERIFY(!ui::Container::instance().find<Counter>());
        QVERIFY(!watched.expired()); // the test still holds it
    }

    // The inner scope drops the test's shared_ptr, and the screen is deleted next. The running
    // operation is then the only thing keeping the controller alive. QTRY_VERIFY waits out the 100
    // ms delay until the weak_ptr expires.
    void controllerOutlivesItsScreenUntilItsOperationEnds()
    {
        auto *screen = new QObject;
        std::weak_ptr<Counter> watched;
        {
            const std::shared_ptr<Counter> controller =
                ui::Container::instance().put<Counter>(screen);
            watched = controller;
            // The returned task is not awaited. The coroutine runs up to its co_await at once and
            // finishes on the event loop later.
            controller->longOperation();
        }
        delete screen;
        QVERIFY(!ui::Container::instance().find<Counter>());
        QVERIFY(!watched.expired());
        QVERIFY(watched.lock()->running);
        QTRY_VERIFY(watched.expired());

        // A screen registered after that gets a new controller.
        QObject later;
        // A new screen gets a fresh, non-null controller, even though the old one was still alive
        // a moment ago.
        QVERIFY(ui::Container::instance().put<Counter>(&later));
    }

    // Walks push, pop, popToFirst, replace and replaceAll on one stack, checking the navigator's
    // pages and the QStackedWidget's current widget. first is a QPointer so its deletion can be
    // seen.
    void navigatorMovesThroughTheRoutes()
    {
        Window window;
        QPointer<QWidget> first = window.navigator.current();
        auto *second = new QLabel(QStringLiteral("second"));
        window.navigator.push(second);
        QCOMPARE(window.navigator.current(), second);
        QCOMPARE(window.stack->currentWidget(), second);
        window.navigator.pop();
        QCOMPARE(window.navigator.current(), first.data());
        window.navigator.pop(); // never the last page
        QCOMPARE(window.navigator.pages().size(), 1);

        window.navigator.push(new QLabel);
        window.navigator.push(new QLabel);
        window.navigator.popToFirst();
        QCOMPARE(window.navigator.pages(), QList<QWidget *>{first.data()});

        auto *replacement = new QLabel;
        // The first page is replaced and then deleted, but only after deferred deletions run. That
        // is why the test flushes them before checking the QPointer.
        window.navigator.replace(replacement);
        QCOMPARE(window.navigator.pages(), QList<QWidget *>{replacement});
        flushDeletes();
        QVERIFY(!first);

        window.navigator.push(new QLabel);
        auto *home = new QLabel;
        // replaceAll drops every page, here the replacement and the one pushed over it, and leaves
        // home as the only route.
        window.navigator.replaceAll(home);
        QCOMPARE(window.navigator.pages(), QList<QWidget *>{home});
        QCOMPARE(window.stack->currentWidget(), home);
    }

    // One row per barrier: ClosesOnTap closes on a tap and on Escape, IgnoresTaps closes only on
    // Escape, NotDismissible closes on neither.
    void barrierDecidesWhatClosesADialog_data()
    {
        QTest::addColumn<ui::Barrier>("barrier");
        QTest::addColumn<bool>("tapCloses");
        QTest::addColumn<bool>("backCloses");
        QTest::newRow("closes on a tap") << ui::Barrier::ClosesOnTap << true << true;
        QTest::newRow("ignores taps") << ui::Barrier::IgnoresTaps << false << true;
        QTest::newRow("not dismissible") << ui::Barrier::NotDismissible << false << false;
    }

    void barrierDecidesWhatClosesADialog()
    {
        QFETCH(ui::Barrier, barrier);
        QFETCH(bool, tapCloses);
        QFETCH(bool, backCloses);
        Window window;
        auto *dialog = new ui::AlertDialog(QStringLiteral("Título"));
        dialog->setContent(new QLabel(QStringLiteral("Conteúdo")));
        // A QPointer, because closing the overlay may delete it.
        QPointer<ui::Overlay> overlay = window.host.show(dialog, barrier);
        QVERIFY(overlay->isVisible());

        // A tap on the card itself never closes it.
        QTest::mouseClick(dialog->content(), Qt::LeftButton);
        QCOMPARE(window.host.top(), overlay.data());

        // The point (5, 5) is near the overlay's corner, away from the centred card, so this
        // counts as a tap on the barrier.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(window.host.top() == nullptr, tapCloses);
        // Once the tap has closed the dialog there is no overlay left to send Escape to.
        if (tapCloses)
            return;
        // Escape stands for the back action, which the barrier also decides on.
        QTest::keyClick(overlay, Qt::Key_Escape);
        QCOMPARE(window.host.top() == nullptr, backCloses);
    }

    // Pushing a page over a dialog hides the dialog, and popping back shows it again. replaceAll
    // removes the page together with its dialog and leaves the focus on the new page, even when
    // the dialog held it.
    void dialogGoesWithThePageItWasOpenedOver()
    {
        Window window;
        QPointer<ui::Overlay> overlay = window.host.show(new ui::AlertDialog(QStringLiteral("A")));
        window.navigator.push(new QLabel(QStringLiteral("over it")));
        QVERIFY(!overlay->isVisible());
        window.navigator.pop();
        QVERIFY(overlay->isVisible());

        // The focus is put on the overlay, so the check after replaceAll shows it moving away from
        // a dialog that is going.
        overlay->setFocus();
        auto *home = new QLabel(QStringLiteral("home"));
        window.navigator.replaceAll(home);
        QVERIFY(!window.host.top());
        // The dialog that goes with the old page leaves the focus to the new one.
        QCOMPARE(QApplication::focusWidget(), home);
        flushDeletes();
        QVERIFY(!overlay);
    }

    // Each row says where the focus was before the alert opened and whether that widget survives.
    // The expected value names the widget that should hold the focus once the alert closes.
    void closingADialogGivesTheFocusBackToWhereItWas_data()
    {
        QTest::addColumn<bool>("overAnotherDialog");
        QTest::addColumn<bool>("fieldFocused");
        QTest::addColumn<bool>("fieldDeleted");
        QTest::addColumn<QString>("expected"); // "field", "nothing" or "dialog under"
        QTest::newRow("the page's field") << false << true << false << u"field"_s;
        QTest::newRow("the page's field, deleted meanwhile")
            << false << true << true << u"nothing"_s;
        QTest::newRow("nothing had it") << false << false << false << u"nothing"_s;
        QTest::newRow("the field of the dialog under it") << true << true << false << u"field"_s;
        QTest::newRow("the dialog under it, its field deleted meanwhile")
            << true << true << true << u"dialog under"_s;
    }

    void closingADialogGivesTheFocusBackToWhereItWas()
    {
        QFETCH(bool, overAnotherDialog);
        QFETCH(bool, fieldFocused);
        QFETCH(bool, fieldDeleted);
        QFETCH(QString, expected);
        Window window;
        // A QPointer, so the row that deletes the field can still compare against field.data(),
        // which is then null.
        QPointer<QLineEdit> field = new QLineEdit;
        field->setObjectName(u"customerSearch"_s);
        ui::Overlay *under = nullptr;
        // The field sits either in a dialog under the alert or on a pushed page. Each place tests
        // a different route back for the focus.
        if (overAnotherDialog) {
            auto *customers = new ui::AlertDialog(u"Clientes"_s);
            customers->setContent(field);
            under = window.host.show(customers);
        } else {
            auto *page = new QWidget;
            (new QVBoxLayout(page))->addWidget(field);
            window.navigator.push(page);
        }
        if (fieldFocused)
            field->setFocus();
        else
            QApplication::focusWidget()->clearFocus();

        auto *alert = new ui::AlertDialog(u"Atenção"_s);
        auto *reason = new QLineEdit;
        alert->setContent(reason);
        alert->setFocusProxy(reason);
        QPointer<ui::Overlay> overlay = window.host.show(alert);
        // Showing the alert moves the focus into it, through its focus proxy.
        QCOMPARE(QApplication::focusWidget(), reason);
        // Made while the dialog is open, as a rebuilt table's buttons are: it follows the dialog
        // in the tab chain.
        auto *rowAction = new QToolButton(window.navigator.current());
        rowAction->setObjectName(u"rowAction"_s);
        rowAction->show();
        // Deleted while the alert is open, so the host cannot hand the focus back to it and must
        // fall back.
        if (fieldDeleted)
            delete field;
        overlay->dismiss();

        QWidget *focused = QApplication::focusWidget();
        // In the "dialog under" case the focus lands on that dialog's overlay itself, not on
        // anything inside it.
        if (expected == u"field"_s)
            QCOMPARE(focused, field.data());
        else if (expected == u"dialog under"_s)
            QCOMPARE(focused, under);
        else
            QCOMPARE(focused, nullptr);
    }

    void aShownDialogKeepsTheFocusAmongItsOwnControls_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Tab") << Qt::Key_Tab;
        QTest::newRow("Shift+Tab") << Qt::Key_Backtab;
    }

    // With the dialog shown, Tab and Shift+Tab must cycle only through its enabled controls: note,
    // OK and CANCELAR, with the disabled AJUDA skipped. The page behind must never get the focus.
    // Once the dialog closes, the focus goes back to drawer and the page's tab order works again.
    void aShownDialogKeepsTheFocusAmongItsOwnControls()
    {
        QFETCH(Qt::Key, key);
        Window window;
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        auto *drawer = new QPushButton(u"Menu"_s);
        auto *search = new QLineEdit;
        pageLayout->addWidget(drawer);
        pageLayout->addWidget(search);
        window.navigator.push(page);
        drawer->setFocus();

        auto *removal = new ui::AlertDialog(u"Remover Item"_s);
        auto *note = new QLineEdit;
        removal->setContent(note);
        removal->setFocusProxy(note);
        QPushButton *ok = removal->addAction(u"OK"_s);
        QPushButton *cancel = removal->addAction(u"CANCELAR"_s);
        QPushButton *disabled = removal->addAction(u"AJUDA"_s);
        disabled->setEnabled(false);
        ui::Overlay *overlay = window.host.show(removal);

        QSet<QWidget *> reached;
        // Nine presses go three times round the three reachable controls, so wrapping past either
        // end of the chain is exercised in both directions.
        for (int press = 0; press < 9; ++press) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget *focused = QApplication::focusWidget();
            // The message names the class of the widget that escaped, which helps when the trap
            // leaks.
            QVERIFY2(overlay->isAncestorOf(focused),
                     qPrintable(focused->metaObject()->className()));
            reached.insert(focused);
        }
        QCOMPARE(reached, (QSet<QWidget *>{note, ok, cancel}));

        // What the page does behind the dialog does not take the keys from it either.
        search->setFocus();
        QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Space goes to the dialog's own focused control, not to the page, so the dialog is still
        // on top.
        QVERIFY(window.host.top());

        overlay->dismiss();
        QCOMPARE(QApplication::focusWidget(), drawer);
        QTest::keyClick(drawer, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), search);
    }

    // A page marked with setFocusRestsOnPage gets the focus back itself when a dialog closes, not
    // the button that opened the dialog. restFocus moves the focus from a control to its resting
    // page on demand.
    void theFocusRestsOnAPageThatAsksForIt()
    {
        Window window;
        auto *page = new QWidget;
        // The page is marked before it has any children or is pushed.
        ui::OverlayHost::setFocusRestsOnPage(page);
        auto *addOne = new QPushButton(u"Corte feminino"_s);
        (new QVBoxLayout(page))->addWidget(addOne);
        window.navigator.push(page);
        int added = 0;
        // addOne is the context object, so the connection ends with the button.
        QObject::connect(addOne, &QPushButton::clicked, addOne, [&] {
            ++added;
            window.host.show(new ui::AlertDialog(u"Atenção"_s));
        });
        addOne->setFocus();
        QTest::keyClick(addOne, Qt::Key_Space);
        QCOMPARE(added, 1);
        window.host.top()->dismiss();
        // Not back on the control: one more Space would press it again.
        QCOMPARE(QApplication::focusWidget(), page);
        // The page takes Space without pressing the button, so added stays 1.
        QTest::keyClick(page, Qt::Key_Space);
        QCOMPARE(added, 1);

        addOne->setFocus();
        ui::OverlayHost::restFocus(addOne);
        QCOMPARE(QApplication::focusWidget(), page);
    }

    // FocusRing marks the control that has keyboard focus with a child named focusRing in the
    // primary colour. Only one control is marked at a time, and the ring follows that control's
    // size. Text fields and pages holding the focus are left unmarked.
    void theFocusedControlIsMarkedInThePrimaryColour()
    {
        Window window;
        const QColor primary(0x00, 0x37, 0x4b);
        ui::FocusRing ring(&window.widget, primary);
        auto *page = new QWidget;
        auto *pay = new QPushButton(u"Realizar Pagamento"_s);
        auto *card = new QToolButton;
        card->setText(u"Pesquisar Produtos"_s);
        card->setFixedHeight(120);
        card->setStyleSheet(u"background: #00374b; border: none;"_s);
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(pay);
        layout->addWidget(card);
        window.navigator.push(page);

        // Samples mid-height at x = 1, on the outer ring line, and at x = 3, on the inner white
        // line.
        const auto edgeColour = [](QWidget *control) {
            const QImage shot = control->grab().toImage();
            return std::pair(shot.pixelColor(1, shot.height() / 2),
                             shot.pixelColor(3, shot.height() / 2));
        };
        // Each focus change here uses Qt::TabFocusReason, as a keyboard user's would.
        pay->setFocus(Qt::TabFocusReason);
        QCOMPARE(ring.marked(), pay);
        QCOMPARE(edgeColour(pay).first, primary);
        // On a control of the same colour the white line inside shows it.
        card->setFocus(Qt::TabFocusReason);
        QCOMPARE(ring.marked(), card);
        QCOMPARE(edgeColour(card).second, QColor(Qt::white));
        // Moving the focus to card removed pay's ring, so only one ring exists.
        QVERIFY(!pay->findChild<QWidget *>(u"focusRing"_s));
        card->resize(240, 120);
        // After the resize the ring covers the whole of card.rect().
        QCOMPARE(card->findChild<QWidget *>(u"focusRing"_s)->geometry(), card->rect());

        // A text field has its own focused frame; the page holding the focus is no control.
        auto *search = new QLineEdit(page);
        search->show();
        search->setFocus(Qt::TabFocusReason);
        // A QLineEdit has its own focus frame, so the ring marks nothing while it holds the focus.
        QVERIFY(!ring.marked());
        page->setFocus();
        QVERIFY(!ring.marked());
        QVERIFY(!card->findChild<QWidget *>(u"focusRing"_s));
    }

    // A success card with a 50 ms duration closes on its own and cannot be dismissed. With
    // std::nullopt it stays shown, here for at least 100 ms.
    void successCardClosesItselfUnlessToldOtherwise()
    {
        Window window;
        QPointer<ui::Overlay> timed = ui::Feedback::success(QStringLiteral("Venda realizada!"), 50);
        QCOMPARE(timed->barrier(), ui::Barrier::NotDismissible);
        QCOMPARE(timed->card()->findChild<QLabel *>(QStringLiteral("successMessage"))->text(),
                 QStringLiteral("Venda realizada!"));
        // QTRY_VERIFY waits, by default up to 5 s, for the timed card to be deleted, which the
        // QPointer sees.
        QTRY_VERIFY(!timed);

        QPointer<ui::Overlay> staying = ui::Feedback::success(QStringLiteral("Fica"), std::nullopt);
        QTest::qWait(100);
        QVERIFY(staying && staying->isVisible());
    }

    // Feedback::result builds an AlertDialog with the title, the message as a QLabel content and
    // one button, "Fechar" unless another text is passed. The dialog closes with that button or
    // with a tap beside the card.
    void resultDialogClosesWithItsButtonOrATapBeside()
    {
        Window window;
        QPointer<ui::Overlay> overlay =
            ui::Feedback::result(QStringLiteral("Erro"), QStringLiteral("Não foi possível."));
        ui::AlertDialog *dialog = card(overlay);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Erro"));
        QCOMPARE(qobject_cast<QLabel *>(dialog->content())->text(),
                 QStringLiteral("Não foi possível."));
        QCOMPARE(dialog->actions().size(), 1);
        QCOMPARE(dialog->actions().first()->text(), QStringLiteral("Fechar"));
        QTest::mouseClick(dialog->actions().first(), Qt::LeftButton);
        QVERIFY(!window.host.top());

        QPointer<ui::Overlay> other = ui::Feedback::result(
            QStringLiteral("Email enviado"), QStringLiteral("…"), QStringLiteral("Ok"));
        QCOMPARE(card(other)->actions().first()->text(), QStringLiteral("Ok"));
        // The same tap near the corner used in the barrier test: result dialogs close on a tap
        // outside their card.
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!window.host.top());
    }

    // Snack bars queue up: the first is shown and the second waits in pendingSnackBars until the
    // first's time is over.
    void snackBarsShowOneAfterAnother()
    {
        Window window;
        ui::Feedback::snackBar(QStringLiteral("Cupom Fiscal Emitido com sucesso"));
        ui::Feedback::snackBar(QStringLiteral("Cupom Fiscal Sincronizado com sucesso"));
        QVERIFY(window.host.snackBar());
        QCOMPARE(window.host.snackBar()->text(),
                 QStringLiteral("Cupom Fiscal Emitido com sucesso"));
        QCOMPARE(window.host.pendingSnackBars(),
                 QStringList{QStringLiteral("Cupom Fiscal Sincronizado com sucesso")});
        // The snack bar may be null between two bars, hence the empty-string fallback. The timeout
        // adds 10 s to one bar's duration.
        QTRY_COMPARE_WITH_TIMEOUT(window.host.snackBar() ? window.host.snackBar()->text()
                                                         : QString(),
                                  QStringLiteral("Cupom Fiscal Sincronizado com sucesso"),
                                  ui::OverlayHost::snackBarMilliseconds + 10'000);
        QVERIFY(window.host.pendingSnackBars().isEmpty());
    }
};

QTEST_MAIN(UiKitTest)
#include "tst_ui_kit.moc"
