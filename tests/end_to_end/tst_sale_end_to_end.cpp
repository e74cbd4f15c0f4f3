#include "app/tarvik_pdv.h"
#include "app/views/cashier/open_cash_modal.h"
#include "app/views/cashier/open_register_flow.h"
#include "app/views/home_page/home_page.h"
#include "app/views/login_page/login_page.h"
#include "app/views/sales/card_item.h"
#include "app/views/sales/sales_list_view.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sales_page.h"
#include "app/views/sales/sales_show.h"
#include "app/views/set_company/company_selection_dialog.h"
#include "app/widgets/velmiran_submit_button.h"
#include "app/widgets/velmiran_text_form_field.h"
#include "dev_backend.h"
#include "print/private_cups_scheduler.h"
#include "receipts/golden.h"
#include "seed_data.h"
#include "services/print/raw_printer.h"
#include "services/print/receipt_render.h"
#include "support/fake_sat/fake_sat_device.h"
#include "support/test_store.h"
#include "support/ui_test_environment.h"
#include "ui/container.h"
#include "ui/money_field.h"
#include "ui/receipt_image.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int stepTimeoutMs = 20000;

const QString moema = u"Bela Flor Salão & Boutique - Moema"_s;
const QString savassi = u"Bela Flor Salão & Boutique - Savassi"_s;
const QString shampoo = u"Shampoo Hidratante Camomila 300 ml"_s;
const QString argan = u"Óleo Reparador de Pontas Argan 60 ml"_s;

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

void saveScreenshot(const QPixmap &picture, const QString &name)
{
    QDir().mkpath(QStringLiteral(PDV_SCREENSHOT_DIR));
    QVERIFY(picture.save(QStringLiteral(PDV_SCREENSHOT_DIR "/%1.png").arg(name)));
}

void saveReceiptPicture(const QByteArray &job, const QString &name)
{
    QDir().mkpath(QStringLiteral(PDV_SCREENSHOT_DIR));
    QVERIFY(ui::receiptImage(print::readPaper(job))
                .save(QStringLiteral(PDV_SCREENSHOT_DIR "/%1.png").arg(name)));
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

    testing::TestStore store;
    testing::FakeSatWorkplace workplace{u"FAKESAT"_s};
    devbackend::DevBackend backend;
    testing::FakeConnectivity connectivity;
    std::unique_ptr<TarvikPDV> window;
    std::unique_ptr<SnackBarLog> snackBars;
};

CardItem *cardNamed(const QWidget *page, const QString &name)
{
    for (CardItem *card : page->findChildren<CardItem *>()) {
        if (card->isVisible() && card->accessibleName() == name)
            return card;
    }
    return nullptr;
}

QPushButton *buttonNamed(const QWidget *parent, const QString &name)
{
    return parent ? parent->findChild<QPushButton *>(name) : nullptr;
}

// Signs in as the demo's administrator and chooses the unit.
void signIn(Counter &counter, const QString &unit)
{
    auto *login = qobject_cast<LoginPage *>(counter.navigator().current());
    QVERIFY(login);
    QTest::keyClicks(login->emailField(), QString::fromLatin1(devbackend::demoEmail));
    QTest::keyClicks(login->passwordField(), QString::fromLatin1(devbackend::demoPassword));
    QTest::mouseClick(login->submitButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(counter.top<CompanySelectionDialog>(), stepTimeoutMs);
    QPushButton *chosen = nullptr;
    for (QPushButton *button : counter.top<CompanySelectionDialog>()->findChildren<QPushButton *>())
        chosen = button->text() == unit ? button : chosen;
    QVERIFY(chosen);
    QTest::mouseClick(chosen, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SalesPage *>(counter.body()), stepTimeoutMs);
}

SalesPage *salesPage(const Counter &counter)
{
    return qobject_cast<SalesPage *>(counter.body());
}

void tapCard(Counter &counter, const QString &name)
{
    QTRY_VERIFY_WITH_TIMEOUT(salesPage(counter) && cardNamed(salesPage(counter), name),
                             stepTimeoutMs);
    QTest::mouseClick(cardNamed(salesPage(counter), name), Qt::LeftButton);
}

// The new-sale screen finds no register open and asks for one: it opens with 100,00 in the
// drawer, and the shell comes back at a new sale.
void openRegister(Counter &counter)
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
void payInCash(Counter &counter, const QString &typed)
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

QString cellText(const QTableWidget *table, int row, int column)
{
    QWidget *cell = table->cellWidget(row, column);
    auto *label = cell ? cell->findChild<QLabel *>(u"cellText"_s) : nullptr;
    if (!label)
        label = qobject_cast<QLabel *>(cell);
    return label ? label->text() : QString();
}

// The newest sale the backend holds.
QJsonObject lastSale(devbackend::DevBackend &backend)
{
    const QJsonArray sales = backend.state().records(u"sales"_s);
    QJsonObject newest;
    for (const QJsonValue &sale : sales) {
        if (sale.toObject().value(u"id"_s).toInteger() > newest.value(u"id"_s).toInteger())
            newest = sale.toObject();
    }
    return newest;
}

// The jobs the capture queue has received, oldest first.
QList<QByteArray> capturedJobs(const QString &folder)
{
    QDir dir(folder);
    QList<QByteArray> jobs;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Time | QDir::Reversed)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            jobs.append(file.readAll());
    }
    return jobs;
}

QByteArray nextJob(const QString &folder, qsizetype alreadyThere)
{
    const QDeadlineTimer deadline(stepTimeoutMs);
    while (!deadline.hasExpired()) {
        const QList<QByteArray> jobs = capturedJobs(folder);
        if (jobs.size() > alreadyThere && !jobs.last().isEmpty())
            return jobs.last();
        QTest::qWait(50);
    }
    return QByteArray();
}

QString fiscalFilePath(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/' + name;
}

// The file's text when it is there and is UTF-8 throughout.
std::optional<QString> utf8File(const QString &name)
{
    QFile file(fiscalFilePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

class SaleEndToEndTest : public QObject
{
    Q_OBJECT

private:
    testing::PrivateCupsScheduler m_scheduler;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("PDV_PRINT_TO_FILE");
        if (const auto problem = m_scheduler.start(QStringLiteral(PDV_CAPTURE_BACKEND)))
            QSKIP(qPrintable(u"No private CUPS scheduler here: "_s + *problem));
        qputenv("CUPS_SERVER", m_scheduler.server().toUtf8());
        if (const auto problem = m_scheduler.addCaptureQueue(print::receiptPrinterName))
            QFAIL(qPrintable(*problem));
    }

    // A run that died leaves its files behind; each sale starts without any.
    void init()
    {
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        QDir capture(m_scheduler.captureFolder());
        for (const QString &name : capture.entryList(QDir::Files))
            capture.remove(name);
    }

    // At the São Paulo unit: a register opened, a sale posted, its CF-e issued through the SAT and
    // printed, then the sale cancelled through the SAT and at the backend.
    void aSaleInSaoPauloIsIssuedPrintedAndCancelled()
    {
        Counter counter;
        counter.workplace.device.fixClock(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));
        signIn(counter, moema);
        openRegister(counter);
        tapCard(counter, shampoo);
        tapCard(counter, shampoo);
        tapCard(counter, argan);
        payInCash(counter, u"15000"_s);

        const QJsonObject posted = lastSale(counter.backend);
        const qint64 saleId = posted.value(u"id"_s).toInteger();
        QCOMPARE(posted.value(u"status"_s).toString(), u"DONE"_s);
        QTest::mouseClick(buttonNamed(counter.overlays().top()->card(), u"issueButton"_s),
                          Qt::LeftButton);

        const QByteArray receipt = nextJob(m_scheduler.captureFolder(), 0);
        QVERIFY2(!receipt.isEmpty(), qPrintable(m_scheduler.log()));
        QVERIFY(testing::matchesGolden(u"end-to-end-sat"_s,
                                       print::paperText(print::readPaper(receipt))));
        QTRY_COMPARE_WITH_TIMEOUT(counter.snackBars->texts(),
                                  (QStringList{u"Cupom Fiscal Emitido com sucesso"_s,
                                               u"Cupom Fiscal Sincronizado com sucesso"_s,
                                               u"Cupom impresso com sucesso."_s,
                                               u"Cupom Fiscal impresso com sucesso."_s}),
                                  stepTimeoutMs);
        saveScreenshot(counter.snackBars->pictures().at(0), u"26-snack-cfe-issued"_s);
        saveScreenshot(counter.snackBars->pictures().at(1), u"27-snack-cfe-synchronized"_s);
        saveReceiptPicture(receipt, u"28-printed-cfe"_s);

        // What the backend and the disk hold of the CF-e.
        const QString key = lastSale(counter.backend).value(u"access_key"_s).toString();
        QCOMPARE(key.size(), 44);
        const std::optional<QString> sent = utf8File(u"sale_%1_cfe.xml"_s.arg(saleId));
        const std::optional<QString> answered = utf8File(u"sale_%1_cfe_sat.xml"_s.arg(saleId));
        QVERIFY(sent && answered);
        QVERIFY(sent->contains(u"<xProd>"_s + argan + u"</xProd>"_s));
        QVERIFY(answered->contains(u"Id=\"CFe"_s + key + u'"'));
        QVERIFY(answered->contains(u"<xProd>"_s + argan + u"</xProd>"_s));

        // The sales list, from the drawer, and the sale's cancellation there.
        QTRY_VERIFY_WITH_TIMEOUT(!counter.overlays().top(), stepTimeoutMs);
        auto *home = qobject_cast<HomePage *>(counter.navigator().current());
        home->openDrawer();
        QTest::mouseClick(home->drawerItem(u"Vendas"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SalesShow *>(counter.body()), stepTimeoutMs);
        QTableWidget *table = qobject_cast<SalesShow *>(counter.body())->listView()->table();
        QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() > 0, stepTimeoutMs);
        QCOMPARE(cellText(table, 0, SalesListView::idColumn), QString::number(saleId));
        auto *cancel = table->cellWidget(0, SalesListView::actionsColumn)
                           ->findChild<QToolButton *>(u"cancelButton"_s);
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        ui::AlertDialog *dialog = counter.top<ui::AlertDialog>();
        QVERIFY(dialog && dialog->objectName() == u"cancelSaleDialog"_s);
        dialog->findChild<QPlainTextEdit *>(u"cancelReason"_s)
            ->insertPlainText(u"Cliente desistiu da compra"_s);
        QTest::mouseClick(buttonNamed(dialog, u"cancelDialogConfirm"_s), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(lastSale(counter.backend).value(u"status"_s).toString(),
                                  u"CANCELED"_s, stepTimeoutMs);
        QCOMPARE(counter.workplace.device.callCount(), 2);
        QCOMPARE(counter.workplace.device.received(1, "function"), "CancelarUltimaVenda");
        QCOMPARE(counter.workplace.device.received(1, "chave"), (u"CFe"_s + key).toLatin1());
        const std::optional<QString> cancelled = utf8File(u"cancel_sale_%1_cfe.xml"_s.arg(saleId));
        QVERIFY(cancelled);
        QVERIFY(cancelled->contains(u"chCanc=\"CFe"_s + key + u'"'));
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<ui::AlertDialog>(), stepTimeoutMs);
        auto *message = counter.top<ui::AlertDialog>()->findChild<QLabel *>(u"successMessage"_s);
        QVERIFY(message);
        QCOMPARE(message->text(), u"Venda cancelada com sucesso!"_s);
    }

    // At the other unit, which issues on its own: the NFC-e through the backend, printed.
    void aSaleElsewhereGoesThroughTheBackendAndPrints()
    {
        Counter counter;
        signIn(counter, savassi);
        openRegister(counter);
        tapCard(counter, shampoo);
        payInCash(counter, u"5000"_s);

        const QByteArray receipt = nextJob(m_scheduler.captureFolder(), 0);
        QVERIFY2(!receipt.isEmpty(), qPrintable(m_scheduler.log()));
        const QString paper = print::paperText(print::readPaper(receipt));
        const QJsonObject issued = lastSale(counter.backend);
        const QString key = issued.value(u"access_key"_s).toString();
        QCOMPARE(key.size(), 44);
        static const QRegularExpression notADigit(u"\\D"_s);
        QVERIFY2(QString(paper).remove(notADigit).contains(key), qPrintable(paper));
        QVERIFY2(paper.contains(u"Shampoo Hidrata"_s), qPrintable(paper));
        saveReceiptPicture(receipt, u"29-printed-nfce"_s);
        QCOMPARE(counter.workplace.device.callCount(), 0);
        const std::optional<QString> onFile =
            utf8File(u"sale_%1_cfe.xml"_s.arg(issued.value(u"id"_s).toInteger()));
        QVERIFY(onFile);
        QVERIFY(onFile->contains(key));
        QTRY_VERIFY_WITH_TIMEOUT(
            counter.snackBars->texts().contains(u"Cupom impresso com sucesso."_s), stepTimeoutMs);
    }
};

QTEST_MAIN(SaleEndToEndTest)
#include "tst_sale_end_to_end.moc"
