/*
 * Drives the program's window offscreen as an operator would and saves a PNG of each screen under
 * PDV_SCREENSHOT_DIR. The screens covered are sign-in, unit choice, the home shell and password
 * pages, a new sale with its dialogs and payment, the sales list, and both receipts. Each slot
 * builds its own UiTestEnvironment, or only a TestStore for receipts. It serves the backend routes
 * the screens call from FakeBackend with fixture or built JSON, then clicks and types through
 * QTest, waiting with QTRY_ macros before each save. The numbers in file names order the pictures,
 * not the order they are taken in. The new-sale slot hands its page to paySale, which pays that
 * same cart.
 */
#include "app/views/cashier/open_cash_modal.h"
#include "app/views/footer/custom_footer.h"
#include "app/views/forget_password_page/forget_password_page.h"
#include "app/views/home_page/drawer_tile.h"
#include "app/views/home_page/home_page.h"
#include "app/views/login_page/login_page.h"
#include "app/views/sales/card_item.h"
#include "app/views/sales/cart_table.h"
#include "app/views/sales/credit_dialog.h"
#include "app/views/sales/discount_dialog.h"
#include "app/views/sales/kg_modal.h"
#include "app/views/sales/modal_products.h"
#include "app/views/sales/modal_professional.h"
#include "app/views/sales/modal_services.h"
#include "app/views/sales/sales_info.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sales_page.h"
#include "app/views/set_company/company_selection_dialog.h"
#include "app/widgets/custom_printer.h"
#include "app/widgets/nota_sem_valor.h"
#include "app/widgets/velmiran_submit_button.h"
#include "app/widgets/velmiran_text_form_field.h"
#include "services/fiscal/cupom/cupom_service.h"
#include "services/fiscal/xml/parker_json.h"
#include "services/print/fiscal_receipt_reader.h"
#include "services/print/receipt_render.h"
#include "services/storage/signed_in_state.h"
#include "support/fixtures.h"
#include "support/sign_in_answers.h"
#include "support/signed_in_store.h"
#include "support/test_store.h"
#include "support/ui_test_environment.h"
#include "ui/money_field.h"
#include "ui/receipt_image.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pdv;
using testing::FakeBackend;

namespace {

void save(QWidget *widget, const QString &name)
{
    // Lets layouts settle after the last step.
    QTest::qWait(50);
    QDir().mkpath(QStringLiteral(PDV_SCREENSHOT_DIR));
    const QString path = QStringLiteral(PDV_SCREENSHOT_DIR "/%1.png").arg(name);
    // QFAIL returns from save only; the calling test is marked failed but goes on with its next
    // step.
    if (!widget->grab().save(path))
        QFAIL(qPrintable(QStringLiteral("cannot save %1").arg(path)));
}

// Typed key by key rather than set, so the field goes through the same key events a keyboard would
// send.
void type(QLineEdit *field, const QString &text)
{
    QTest::keyClicks(field, text);
}

// The sign-in answer of a user of two units named as a real shop names them: long, with "&",
// told apart only at their ends.
QByteArray signInOfTwoLongNamedUnits()
{
    const QStringList names{QStringLiteral("Bela Flor Salão & Boutique - Moema"),
                            QStringLiteral("Bela Flor Salão & Boutique - Savassi")};
    // Starts from the ordinary two-unit sign-in answer and replaces only each unit's name, matched
    // by position. The answer must list no more units than there are names, or names.at goes out
    // of range.
    QJsonObject answer = QJsonDocument::fromJson(testing::signInAnswer(2)).object();
    QJsonObject content = answer.value(QStringLiteral("content")).toObject();
    QJsonArray units = content.value(QStringLiteral("companies")).toArray();
    for (qsizetype index = 0; index < units.size(); ++index) {
        QJsonObject unit = units.at(index).toObject();
        unit.insert(QStringLiteral("name"), names.at(index));
        units.replace(index, unit);
    }
    // QJson values are copies, so each changed level is written back into its parent, innermost
    // first.
    content.insert(QStringLiteral("companies"), units);
    answer.insert(QStringLiteral("content"), content);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// The unit choice's button that shows the unit's name.
QPushButton *unitButtonNamed(QWidget *dialog, const QString &name)
{
    // Finds the caption named unitName whose text matches, and returns its parent. qobject_cast
    // gives null if that parent is not a button.
    for (QLabel *caption : dialog->findChildren<QLabel *>(QStringLiteral("unitName"))) {
        if (caption->text() == name)
            return qobject_cast<QPushButton *>(caption->parentWidget());
    }
    return nullptr;
}

// A catalogue answer of the fixtures without its photo addresses, which point outside the
// machine: the cards show their failure picture.
QByteArray catalogueWithoutPhotos(const QString &fixture, const QString &photoKey)
{
    QJsonArray items =
        testing::fixture(fixture).object().value(QStringLiteral("content")).toArray();
    // toObject gives a copy, so each item is changed and assigned back through the iterator.
    for (auto it = items.begin(); it != items.end(); ++it) {
        QJsonObject item = it->toObject();
        item.remove(photoKey);
        *it = item;
    }
    // Only the content array is kept; any other top-level keys of the fixture are dropped.
    return QJsonDocument(QJsonObject{{QStringLiteral("content"), items}})
        .toJson(QJsonDocument::Compact);
}

// The row action named name in the actions column of the cart's row.
QToolButton *rowButton(const CartTable *table, int row, const QString &name)
{
    // Column 6 holds the row's action widget. Null comes back for an empty cell or a button the
    // row no longer has, as the courtesy check below relies on.
    const QWidget *actions = table->cellWidget(row, 6);
    return actions ? actions->findChild<QToolButton *>(name) : nullptr;
}

// paySale waits for exactly 8 brand tiles, so adding or removing an entry here must change that
// count too.
const QList<std::pair<QString, QColor>> brandColours{
    {QStringLiteral("Visa"), QColor(QRgb(0xFF1A1F71))},
    {QStringLiteral("Master"), QColor(QRgb(0xFFEB001B))},
    {QStringLiteral("Elo"), QColor(QRgb(0xFF000000))},
    {QStringLiteral("Amex"), QColor(QRgb(0xFF2E77BC))},
    {QStringLiteral("Hiper"), QColor(QRgb(0xFFB3131B))},
    {QStringLiteral("Diners"), QColor(QRgb(0xFF0079BE))},
    {QStringLiteral("Cabal"), QColor(QRgb(0xFF00A19A))},
    {QStringLiteral("Sorocred"), QColor(QRgb(0xFF6A1B9A))},
};

// A brand's picture: its name on its colour.
QByteArray brandPicture(const QString &name, const QColor &colour)
{
    // A 200 by 128 picture filled with the colour, the name centred in white 34-pixel bold,
    // encoded as PNG in memory so FakeBackend can serve it as an image body.
    QImage image(200, 128, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, name);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray cardBrands(const QUrl &backend)
{
    QJsonArray brands;
    qint64 id = 0;
    // Ids run from 1 in brandColours order. Each image_url is resolved against the fake backend's
    // address, so Visa gets path /brands/visa.png.
    for (const auto &[name, colour] : brandColours) {
        brands.append(QJsonObject{
            {QStringLiteral("id"), ++id},
            {QStringLiteral("name"), name},
            {QStringLiteral("image_url"),
             backend.resolved(QUrl(QStringLiteral("/brands/%1.png").arg(name.toLower())))
                 .toString()}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("content"), brands}})
        .toJson(QJsonDocument::Compact);
}

QByteArray paymentMethods()
{
    // paySale finds the payment buttons by these exact names, Cartão de Crédito and Dinheiro among
    // them.
    return R"({"content":[{"id":1,"name":"Dinheiro"},{"id":2,"name":"Cartão de Débito"},)"
           R"({"id":3,"name":"Cartão de Crédito"},{"id":4,"name":"Pix"}]})";
}

CardItem *cardNamed(const QWidget *page, const QString &name)
{
    for (CardItem *card : page->findChildren<CardItem *>()) {
        // Only a visible card counts, matched on its accessible name, so hidden cards of the same
        // name are skipped; null when none matches.
        if (card->isVisible() && card->accessibleName() == name)
            return card;
    }
    return nullptr;
}

} // namespace

// Walks through the screens as an operator does, saving a picture of each.
class ScreenshotTour : public QObject
{
    Q_OBJECT

private slots:
    void signInUnitChoiceShellAndPasswordPages()
    {
        testing::UiTestEnvironment env;
        testing::serveSignIn(env.backend, 2);
        // Sign-in here answers with the two long-named units built above. change_company answers
        // with the token for the chosen unit.
        env.backend.on("POST", QStringLiteral("/auth/v1/authentications/signin"),
                       FakeBackend::json(201, signInOfTwoLongNamedUnits()));
        env.backend.on("POST", QStringLiteral("/cms/v1/users/change_company"),
                       FakeBackend::json(201, R"({"content": "token-of-savassi"})"));
        env.backend.on("POST", QStringLiteral("/auth/v1/authentications/forgot_password"),
                       FakeBackend::json(201, "{}"));
        QWidget *window = env.window.get();
        // Narrower than the environment's 1280 by 800, so the sign-in picture is 800 by 800.
        window->resize(800, 800);

        auto *login = env.page<LoginPage>();
        QVERIFY(login);
        type(login->emailField(), QStringLiteral("marina.teixeira@studioipe.com.br"));
        type(login->passwordField(), QStringLiteral("senha-secreta"));
        save(window, QStringLiteral("01-sign-in"));

        QTest::mouseClick(login->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(env.overlays().top());
        // After sign-in the window is expected full screen, so the pictures from 02 on no longer
        // keep the 800 by 800 size.
        QTRY_VERIFY(window->isFullScreen());
        auto *units = qobject_cast<CompanySelectionDialog *>(env.overlays().top()->card());
        QVERIFY(units);
        save(window, QStringLiteral("02-unit-choice"));

        QPushButton *savassi =
            unitButtonNamed(units, QStringLiteral("Bela Flor Salão & Boutique - Savassi"));
        QVERIFY(savassi);
        QTest::mouseClick(savassi, Qt::LeftButton);
        QTRY_VERIFY(env.page<HomePage>());
        auto *home = env.page<HomePage>();
        // Waits until the footer holds any label, so the footer picture is not taken empty.
        QTRY_VERIFY(home->footer()->findChildren<QLabel *>().size() > 0);
        save(window, QStringLiteral("03-home"));
        save(home->footer(), QStringLiteral("04-footer"));

        home->openDrawer();
        // Each of these drawer groups is clicked before the drawer picture, so it shows the drawer
        // after those clicks.
        for (const char *group : {"Financeiro", "Estoque", "Meu Perfil"})
            QTest::mouseClick(home->drawerItem(QString::fromUtf8(group)), Qt::LeftButton);
        save(window, QStringLiteral("05-drawer"));

        QTest::mouseClick(home->drawerItem(QStringLiteral("Alterar Senha")), Qt::LeftButton);
        QTRY_VERIFY(env.topDialogTitle() == QStringLiteral("ALTERAR SENHA"));
        save(window, QStringLiteral("06-change-password"));
        // back closes the top overlay, so the password dialog is gone before the recovery page
        // replaces the stack.
        env.overlays().back();

        // replaceAll swaps the whole route stack for the recovery page, so it is reached without
        // passing through the sign-in screen.
        env.navigator().replaceAll(new ForgetPasswordPage);
        auto *recovery = env.page<ForgetPasswordPage>();
        type(recovery->emailField(), QStringLiteral("marina.teixeira@studioipe.com.br"));
        save(window, QStringLiteral("07-password-recovery"));
        QTest::mouseClick(recovery->sendButton(), Qt::LeftButton);
        // forgot_password answers 201 with an empty object. The wait then expects the dialog
        // titled Email enviado.
        QTRY_COMPARE(env.topDialogTitle(), QStringLiteral("Email enviado"));
        save(window, QStringLiteral("08-recovery-sent"));
    }

    void newSaleScreen()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        // Products lose their photos key and services their photo_url key, so no card has a
        // picture address to fetch.
        env.backend.on(
            "GET", QStringLiteral("/cms/v1/products/list"),
            FakeBackend::json(200, catalogueWithoutPhotos(QStringLiteral("products.json"),
                                                          QStringLiteral("photos"))));
        env.backend.on(
            "GET", QStringLiteral("/cms/v1/services/list"),
            FakeBackend::json(200, catalogueWithoutPhotos(QStringLiteral("services.json"),
                                                          QStringLiteral("photo_url"))));
        env.backend.on("GET", QStringLiteral("/cms/v1/cashiers/check_cashier"),
                       FakeBackend::json(200, testing::fixture(QStringLiteral("check_cashier.json"))
                                                  .toJson(QJsonDocument::Compact)));
        QWidget *window = env.window.get();
        window->resize(1280, 800);
        env.navigator().replaceAll(new HomePage(HomePage::newSale));
        // The sales page sits inside HomePage, so it is found as a child of the current page, not
        // as the page itself.
        auto *page = env.currentPage()->findChild<SalesPage *>();
        QVERIFY(page);
        QTRY_VERIFY(cardNamed(page, QStringLiteral("Shampoo hidratante 300 ml")));

        // Two clicks on the shampoo and one on the brush service, then the coffee row. The count
        // of 3 means two clicks on one card give one row, not two.
        QTest::mouseClick(cardNamed(page, QStringLiteral("Shampoo hidratante 300 ml")),
                          Qt::LeftButton);
        QTest::mouseClick(cardNamed(page, QStringLiteral("Shampoo hidratante 300 ml")),
                          Qt::LeftButton);
        QTest::mouseClick(cardNamed(page, QStringLiteral("Escova progressiva")), Qt::LeftButton);
        CartItem coffee;
        coffee.name = QStringLiteral("Café em grãos torra média (kg)");
        // Quantity counts thousandths and Money centavos, so this row is 0.355 kg at 64.90, with
        // 12.35 kg available.
        coffee.quantity = Quantity::fromThousandths(355);
        coffee.amount = Money::fromCentavos(6490);
        coffee.itemId = 207;
        coffee.available = Quantity::fromThousandths(12350);
        coffee.weightScale = true;
        // addRow is static and adds straight to the shown page's cart, without the weight dialog.
        SalesPage::addRow(coffee);
        QCOMPARE(page->cart().rows().size(), 3);

        // A discount on the shampoo through its dialog, shown filled in before it is applied.
        auto *table = page->findChild<CartTable *>(QStringLiteral("cartTable"));
        // Row 0 is the shampoo, the first item added.
        QTest::mouseClick(rowButton(table, 0, QStringLiteral("discount")), Qt::LeftButton);
        auto *discount = qobject_cast<DiscountDialog *>(env.topDialog());
        QVERIFY(discount);
        // Cleared before typing, so 500 is not appended to whatever the field already held.
        discount->discountField()->clear();
        QTest::keyClicks(discount->discountField(), QStringLiteral("500"));
        QTest::keyClicks(discount->reasonField(), QStringLiteral("Cliente fiel"));
        save(window, QStringLiteral("15-discount"));
        QTest::mouseClick(discount->applyButton(), Qt::LeftButton);
        QTRY_VERIFY(!env.topDialog());

        // The brush service's courtesy.
        QTest::mouseClick(rowButton(table, 1, QStringLiteral("courtesy")), Qt::LeftButton);
        ui::AlertDialog *courtesy = env.topDialog();
        QVERIFY(courtesy);
        // insert sets the reason without key events, unlike keyClicks.
        courtesy->findChild<QLineEdit *>(QStringLiteral("courtesyReason"))
            ->insert(QStringLiteral("Aniversário"));
        save(window, QStringLiteral("17-courtesy"));
        QTest::mouseClick(courtesy->findChild<QPushButton *>(QStringLiteral("ownCourtesy")),
                          Qt::LeftButton);
        QTRY_VERIFY(!env.topDialog());
        // Once the row is a courtesy its courtesy action is gone. Waiting for that orders the cart
        // checks after the change.
        QTRY_VERIFY(!rowButton(table, 1, QStringLiteral("courtesy")));
        QVERIFY(page->cart().row(1).isCourtesy());
        // The shampoo keeps the discount applied earlier after the courtesy on row 1.
        QVERIFY(page->cart().row(0).discount.centavos() > 0);

        // Each dialog of the screen over it, closed again by the back action.
        const auto shoot = [&](ui::Overlay *dialog, const QString &name) {
            QVERIFY(dialog);
            QTest::qWait(1200); // past the loading placeholders
            save(window, name);
            // Waiting for no overlay keeps the next dialog from opening above one still closing.
            env.overlays().back();
            QTRY_VERIFY(!env.overlays().top());
        };
        // Served before the professional picker opens, which this answer feeds.
        env.backend.on("GET", QStringLiteral("/cms/v1/users/list"),
                       FakeBackend::json(200, testing::fixture(QStringLiteral("users.json"))
                                                  .toJson(QJsonDocument::Compact)));
        shoot(ModalProducts::open(), QStringLiteral("11-product-picker"));
        shoot(ModalServices::open(), QStringLiteral("12-service-picker"));
        shoot(
            ModalProfessional::open([](std::optional<qint64>, const QString &, const QString &) {}),
            QStringLiteral("13-professional-picker"));
        // Opened for item 1 with one unit and a callback that ignores the weight; only its look is
        // saved.
        shoot(kGModal::open(1, Quantity::fromUnits(1), [](Quantity) {}),
              QStringLiteral("14-weight"));
        // The screen after the pickers have come and gone, the cart filled as at a real counter.
        CartItem dryer;
        dryer.name = QStringLiteral("Secador Profissional Íon Cerâmica & Turmalina 2.100 W");
        dryer.quantity = Quantity::fromUnits(1);
        dryer.amount = Money::fromCentavos(124990);
        dryer.itemId = 1184;
        dryer.available = Quantity::fromUnits(6);
        SalesPage::addRow(dryer);
        // The kit is a copy of the dryer, so it keeps available at 6 units while name, quantity,
        // amount and id change.
        CartItem kit = dryer;
        kit.name = QStringLiteral("Kit Reconstrução Capilar Queratina & Argan (4 itens)");
        kit.quantity = Quantity::fromUnits(2);
        kit.amount = Money::fromCentavos(38900);
        kit.itemId = 1187;
        SalesPage::addRow(kit);
        // Saved after the pickers though numbered 10, so the picture holds five rows: shampoo,
        // brush, coffee, dryer and kit.
        save(window, QStringLiteral("10-new-sale"));
        // Where the keyboard is: a quick card, then the payment button, reached with Tab.
        cardNamed(page, QStringLiteral("Escova progressiva"))->setFocus(Qt::TabFocusReason);
        save(window, QStringLiteral("61-focused-card"));
        page->findChild<QPushButton *>(QStringLiteral("payButton"))->setFocus(Qt::TabFocusReason);
        save(window, QStringLiteral("62-focused-button"));
        // Focus moves back to the page before the register dialog, so neither the card nor the
        // button keeps it.
        page->setFocus();
        shoot(OpenCashModal::open(), QStringLiteral("16-open-register"));

        // paySale goes on with this same cart and environment.
        paySale(env, page);
    }

    // The day's sales of the open register, and the details of a done and a cancelled sale.
    void salesList()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        // Cashier 317 is set before the list page opens.
        SignedInState::setCashierID(317);
        // The fixture's sales, made today, as the list's date filter says.
        const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toLatin1();
        // Every occurrence of the fixture's fixed day, in any field, becomes today's ISO date in
        // the text before it is parsed again.
        const QJsonObject sales =
            QJsonDocument::fromJson(testing::fixture(QStringLiteral("sales.json"))
                                        .toJson()
                                        .replace("2024-03-05", today))
                .object();
        env.backend.on("GET", QStringLiteral("/cms/v1/sales/list"),
                       FakeBackend::json(200, QJsonDocument(sales).toJson(QJsonDocument::Compact)));
        env.backend.on("GET", QStringLiteral("/cms/v1/users/list"),
                       FakeBackend::json(200, testing::fixture(QStringLiteral("users.json"))
                                                  .toJson(QJsonDocument::Compact)));
        QWidget *window = env.window.get();
        env.navigator().replaceAll(new HomePage(HomePage::salesList));
        // Waits for any button on the page, then 500 ms more before the picture.
        QTRY_VERIFY(env.currentPage()->findChild<QPushButton *>());
        QTest::qWait(500);
        save(window, QStringLiteral("23-sales-list"));

        // Parsed from the same answer the backend serves, so the details shown are sales the list
        // holds.
        const QList<Sale> listed = salesFromJsonArray(sales.value(QStringLiteral("content"))
                                                          .toObject()
                                                          .value(QStringLiteral("sales"))
                                                          .toArray());
        const auto shootDetails = [&](const QString &status, const QString &name) {
            // Takes the first sale of that status; the check fails if the fixture has none.
            const auto sale = std::find_if(listed.begin(), listed.end(),
                                           [&](const Sale &s) { return s.status == status; });
            QVERIFY(sale != listed.end());
            Sale shown = *sale;
            // Cancelled by the operator signed in here, so the details name who cancelled it.
            if (shown.canceledById)
                shown.canceledById = 31;
            // Opened with a one-sale list, and must give a non-null result.
            QVERIFY(SalesInfo::open({shown}));
            save(window, name);
            env.overlays().back();
            QTRY_VERIFY(!env.overlays().top());
        };
        shootDetails(QStringLiteral("DONE"), QStringLiteral("24-sale-done"));
        shootDetails(QStringLiteral("CANCELED"), QStringLiteral("25-sale-cancelled"));
    }

    // Both receipts as the paper would show them.
    void receipts()
    {
        // No window is built here. Both pictures are drawn from printer bytes read back as paper,
        // with a TestStore set up first.
        testing::TestStore store;
        Company unit;
        unit.id = 12;
        unit.envId = 1;
        unit.name = QStringLiteral("Studio Ipê Beleza - Pinheiros");
        unit.federalTaxId = QStringLiteral("11.222.333/0001-81");
        SignedInState::setCompany(unit);
        const Sale sale = Sale::fromJson(testing::fixture(QStringLiteral("sale.json"))
                                             .object()
                                             .value(QStringLiteral("content"))
                                             .toObject());
        // The sale becomes cupom XML and parkerMap turns it into a map. CupomPrinter buffers that
        // into printer bytes, which readPaper reads back for receiptImage.
        const QByteArray order = CupomPrinter().bufferDanfe(parkerMap(cupomService::saleXml(sale)));
        QVERIFY(ui::receiptImage(print::readPaper(order))
                    .save(QStringLiteral(PDV_SCREENSHOT_DIR "/21-order-receipt.png")));

        QFile nfce(QStringLiteral(PDV_FIXTURES_DIR "/nfce_authorized.xml"));
        QVERIFY(nfce.open(QIODevice::ReadOnly));
        // The fiscal receipt comes from an authorized NFC-e XML fixture, not from the sale.
        // readFiscalReceipt gives nothing for XML it cannot read, and that fails the check.
        const std::optional<print::FiscalReceipt> fiscal =
            print::readFiscalReceipt(QString::fromUtf8(nfce.readAll()));
        QVERIFY(fiscal);
        QVERIFY(ui::receiptImage(print::readPaper(CustomPrinter().bufferDanfe(*fiscal)))
                    .save(QStringLiteral(PDV_SCREENSHOT_DIR "/22-fiscal-receipt.png")));
    }

private:
    // The cart of the new-sale screen paid by card in three instalments and in cash above
    // what was still due, then posted.
    void paySale(testing::UiTestEnvironment &env, SalesPage *page)
    {
        QWidget *window = env.window.get();
        Company unit;
        unit.id = 12;
        unit.state = QStringLiteral("SP");
        unit.autoIssue = false;
        // The signed-in unit is replaced with one in SP with autoIssue off, before the pay button
        // is clicked.
        SignedInState::setCompany(unit);
        env.backend.on("GET", QStringLiteral("/cms/v1/payment_methods/list"),
                       FakeBackend::json(200, paymentMethods()));
        env.backend.on("GET", QStringLiteral("/cms/v1/payment_method_flags/list"),
                       FakeBackend::json(200, cardBrands(env.backend.url())));
        // Paths are built as cardBrands builds them, so every image_url it lists has an answer.
        for (const auto &[name, colour] : brandColours)
            env.backend.on("GET", QStringLiteral("/brands/%1.png").arg(name.toLower()),
                           FakeBackend::Answer{200, brandPicture(name, colour), "image/png", {}});
        env.backend.on("POST", QStringLiteral("/cms/v1/pos"),
                       FakeBackend::json(201, R"({"content":{"id":4822}})"));

        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("payButton")),
                          Qt::LeftButton);
        auto *payment = qobject_cast<SalesModal *>(env.topDialog());
        QVERIFY(payment);
        QTRY_VERIFY(payment->methodButton(QStringLiteral("Dinheiro")));

        // selectAll before typing replaces the amount rather than appending to it.
        payment->amountField()->selectAll();
        QTest::keyClicks(payment->amountField(), QStringLiteral("150000"));
        QTest::mouseClick(payment->methodButton(QStringLiteral("Cartão de Crédito")),
                          Qt::LeftButton);
        auto *card = qobject_cast<CreditDialog *>(env.topDialog());
        QVERIFY(card);
        // Waits until all 8 brands of cardBrands show, then takes the second tile and clicks
        // increase twice.
        QTRY_COMPARE(card->brandTiles().size(), 8);
        QTest::mouseClick(card->brandTiles().at(1), Qt::LeftButton);
        QTest::mouseClick(card->increaseButton(), Qt::LeftButton);
        QTest::mouseClick(card->increaseButton(), Qt::LeftButton);
        QTest::keyClicks(card->nsuField(), QStringLiteral("004512"));
        QTest::qWait(300); // the brand pictures
        save(window, QStringLiteral("19-card"));
        QTest::mouseClick(card->confirmButton(), Qt::LeftButton);
        // Confirming the card returns the payment dialog to the top.
        QTRY_COMPARE(env.topDialog(), payment);

        payment->amountField()->selectAll();
        QTest::keyClicks(payment->amountField(), QStringLiteral("70000"));
        QTest::mouseClick(payment->methodButton(QStringLiteral("Dinheiro")), Qt::LeftButton);
        // change() is checked before the picture, so the payment picture is taken with change due.
        QVERIFY(payment->session().change());
        save(window, QStringLiteral("18-payment"));

        QTest::mouseClick(payment->finishButton(), Qt::LeftButton);
        // The success card is found by object name. The wait compares names, so no dialog shows up
        // as an empty name.
        QTRY_COMPARE(env.topDialog() ? env.topDialog()->objectName() : QString(),
                     QStringLiteral("successCard"));
        save(window, QStringLiteral("20-sale-posted"));
    }
};

// QTEST_MAIN builds the application the widgets need and runs each private slot as a test.
QTEST_MAIN(ScreenshotTour)
#include "tst_screenshot_tour.moc"
