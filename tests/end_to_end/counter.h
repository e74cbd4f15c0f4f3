#pragma once

// The program as it runs at a counter, against the demo backend in the test's process, and the
// steps an operator takes in it.

#include "app/tarvik_pdv.h"
#include "app/views/cashier/open_cash_modal.h"
#include "app/views/cashier/open_register_flow.h"
#include "app/views/home_page/home_page.h"
#include "app/views/login_page/login_page.h"
#include "app/views/sales/card_item.h"
#include "app/views/sales/credit_dialog.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sales_page.h"
#include "app/views/set_company/company_selection_dialog.h"
#include "app/widgets/velmiran_submit_button.h"
#include "app/widgets/velmiran_text_form_field.h"
#include "dev_backend.h"
#include "seed_data.h"
#include "support/fake_sat/fake_sat_device.h"
#include "support/test_store.h"
#include "support/ui_test_environment.h"
#include "ui/container.h"
#include "ui/money_field.h"

#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace pdv::testing {

using namespace Qt::Literals::StringLiterals;

inline constexpr int stepTimeoutMs = 20000;

inline const QString moema = u"Bela Flor Salão & Boutique - Moema"_s;
inline const QString savassi = u"Bela Flor Salão & Boutique - Savassi"_s;
inline const QString shampoo = u"Shampoo Hidratante Camomila 300 ml"_s;
inline const QString argan = u"Óleo Reparador de Pontas Argan 60 ml"_s;

// Every snack bar the window shows, in order, read as they come, with a picture of the window
// as it showed each.
class SnackBarLog
{
public:
    SnackBarLog(QWidget *window, const ui::OverlayHost &overlays)
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this, window, &overlays] {
            QLabel *shown = overlays.snackBar();
            if (shown == m_last)
                return;
            m_last = shown;
            if (shown) {
                m_texts.append(shown->text());
                m_pictures.append(window->grab());
            }
        });
        m_poll.start();
    }

    const QStringList &texts() const { return m_texts; }
    const QList<QPixmap> &pictures() const { return m_pictures; }

private:
    QTimer m_poll;
    QPointer<QLabel> m_last;
    QStringList m_texts;
    QList<QPixmap> m_pictures;
};

inline void saveScreenshot(const QPixmap &picture, const QString &name)
{
    QDir().mkpath(QStringLiteral(PDV_SCREENSHOT_DIR));
    QVERIFY(picture.save(QStringLiteral(PDV_SCREENSHOT_DIR "/%1.png").arg(name)));
}

// The program as it runs at a counter: its window, its own store, the demo backend in this
// process, and the fake SAT where the São Paulo unit's SAT model is looked for.
class Counter
{
public:
    Counter()
    {
        if (!backend.listen())
            qFatal("The demo backend does not listen");
        const QString url = backend.url().toString();
        qputenv("PDV_BACKEND_URL", url.toUtf8());
        qputenv("PDV_DEFAULT_IMAGE_URL", (url + u"/images/image_default.png"_s).toUtf8());
        ConnectivityMonitor::setInstance(&connectivity);
        window = std::make_unique<TarvikPDV>();
        window->resize(1280, 800);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("The window was never shown");
        snackBars = std::make_unique<SnackBarLog>(window.get(), *window->overlays());
    }

    ~Counter()
    {
        snackBars.reset();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::Container::instance().clear();
        ConnectivityMonitor::setInstance(nullptr);
        qunsetenv("PDV_BACKEND_URL");
        qunsetenv("PDV_DEFAULT_IMAGE_URL");
    }

    ui::Navigator &navigator() const { return *window->navigator(); }
    ui::OverlayHost &overlays() const { return *window->overlays(); }
    template <class Card> Card *top() const
    {
        ui::Overlay *overlay = overlays().top();
        return overlay ? qobject_cast<Card *>(overlay->card()) : nullptr;
    }
    QWidget *body() const
    {
        auto *home = qobject_cast<HomePage *>(navigator().current());
        return home ? home->body() : nullptr;
    }

    TestStore store;
    FakeSatWorkplace workplace{u"FAKESAT"_s};
    devbackend::DevBackend backend;
    FakeConnectivity connectivity;
    std::unique_ptr<TarvikPDV> window;
    std::unique_ptr<SnackBarLog> snackBars;
};

inline CardItem *cardNamed(const QWidget *page, const QString &name)
{
    for (CardItem *card : page->findChildren<CardItem *>()) {
        if (card->isVisible() && card->accessibleName() == name)
            return card;
    }
    return nullptr;
}

inline QPushButton *buttonNamed(const QWidget *parent, const QString &name)
{
    return parent ? parent->findChild<QPushButton *>(name) : nullptr;
}

// Signs in as the demo's administrator and chooses the unit.
inline void signIn(Counter &counter, const QString &unit)
{
    auto *login = qobject_cast<LoginPage *>(counter.navigator().current());
    QVERIFY(login);
    QTest::keyClicks(login->emailField(), QString::fromLatin1(devbackend::demoEmail));
    QTest::keyClicks(login->passwordField(), QString::fromLatin1(devbackend::demoPassword));
    QTest::mouseClick(login->submitButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(counter.top<CompanySelectionDialog>(), stepTimeoutMs);
    QPushButton *chosen = nullptr;
    for (QPushButton *button :
         counter.top<CompanySelectionDialog>()->findChildren<QPushButton *>(u"unitButton"_s)) {
        const auto *name = button->findChild<QLabel *>(u"unitName"_s);
        chosen = name && name->text() == unit ? button : chosen;
    }
    QVERIFY(chosen);
    QTest::mouseClick(chosen, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SalesPage *>(counter.body()), stepTimeoutMs);
}

inline SalesPage *salesPage(const Counter &counter)
{
    return qobject_cast<SalesPage *>(counter.body());
}

inline void tapCard(Counter &counter, const QString &name)
{
    QTRY_VERIFY_WITH_TIMEOUT(salesPage(counter) && cardNamed(salesPage(counter), name),
                             stepTimeoutMs);
    QTest::mouseClick(cardNamed(salesPage(counter), name), Qt::LeftButton);
}

// The new-sale screen finds no register open and asks for one: it opens with 100,00 in the
// drawer, and the shell comes back at a new sale.
inline void openRegister(Counter &counter)
{
    QTRY_VERIFY_WITH_TIMEOUT(counter.top<OpenCashModal>(), stepTimeoutMs);
    counter.top<OpenCashModal>()->amountField()->insert(u"10000"_s);
    const QPointer<SalesPage> before(salesPage(counter));
    QTest::mouseClick(buttonNamed(counter.top<OpenCashModal>(), u"openCashSubmit"_s),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(before.isNull() && salesPage(counter), stepTimeoutMs);
}

// Pays the cart in cash with `typed` (digits, as the field takes them) and posts it; the
// success card is on top afterwards.
inline void payInCash(Counter &counter, const QString &typed)
{
    QTRY_VERIFY_WITH_TIMEOUT(salesPage(counter)->openRegisterFlow()->openRegisterId(),
                             stepTimeoutMs);
    QTest::mouseClick(salesPage(counter)->findChild<QPushButton *>(u"payButton"_s), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(counter.top<SalesModal>(), stepTimeoutMs);
    SalesModal *payment = counter.top<SalesModal>();
    QTRY_VERIFY_WITH_TIMEOUT(payment->methodButton(u"Dinheiro"_s), stepTimeoutMs);
    payment->amountField()->selectAll();
    payment->amountField()->insert(typed);
    QTest::mouseClick(payment->methodButton(u"Dinheiro"_s), Qt::LeftButton);
    QTest::mouseClick(payment->finishButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(counter.overlays().top() &&
                                 counter.overlays().top()->card()->objectName() == u"successCard"_s,
                             stepTimeoutMs);
}

// "NOVA VENDA" on the success card of a posted sale, and the fresh screen that follows.
inline void startNewSale(Counter &counter)
{
    const QPointer<SalesPage> before(salesPage(counter));
    QTest::mouseClick(buttonNamed(counter.overlays().top()->card(), u"newSaleButton"_s),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(before.isNull() && salesPage(counter), stepTimeoutMs);
}

// Pays the cart with the credit card (`typed` as the field takes it), in one instalment, at the
// first brand, and posts it; the success card is on top afterwards.
inline void payByCard(Counter &counter, const QString &typed)
{
    QTRY_VERIFY_WITH_TIMEOUT(salesPage(counter)->openRegisterFlow()->openRegisterId(),
                             stepTimeoutMs);
    QTest::mouseClick(salesPage(counter)->findChild<QPushButton *>(u"payButton"_s), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(counter.top<SalesModal>(), stepTimeoutMs);
    SalesModal *payment = counter.top<SalesModal>();
    QTRY_VERIFY_WITH_TIMEOUT(payment->methodButton(u"Cartão de Crédito"_s), stepTimeoutMs);
    payment->amountField()->selectAll();
    payment->amountField()->insert(typed);
    QTest::mouseClick(payment->methodButton(u"Cartão de Crédito"_s), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(counter.top<CreditDialog>(), stepTimeoutMs);
    CreditDialog *card = counter.top<CreditDialog>();
    QTRY_VERIFY_WITH_TIMEOUT(!card->brandTiles().isEmpty(), stepTimeoutMs);
    QTest::mouseClick(card->brandTiles().constFirst(), Qt::LeftButton);
    QTest::keyClicks(card->nsuField(), u"004512"_s);
    QTest::mouseClick(card->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(counter.top<SalesModal>(), payment, stepTimeoutMs);
    QTest::mouseClick(payment->finishButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(counter.overlays().top() &&
                                 counter.overlays().top()->card()->objectName() == u"successCard"_s,
                             stepTimeoutMs);
}

inline QString cellText(const QTableWidget *table, int row, int column)
{
    QWidget *cell = table->cellWidget(row, column);
    auto *label = cell ? cell->findChild<QLabel *>(u"cellText"_s) : nullptr;
    if (!label)
        label = qobject_cast<QLabel *>(cell);
    return label ? label->text() : QString();
}

// The newest sale the backend holds.
inline QJsonObject lastSale(devbackend::DevBackend &backend)
{
    const QJsonArray sales = backend.state().records(u"sales"_s);
    QJsonObject newest;
    for (const QJsonValue &sale : sales) {
        if (sale.toObject().value(u"id"_s).toInteger() > newest.value(u"id"_s).toInteger())
            newest = sale.toObject();
    }
    return newest;
}

} // namespace pdv::testing
