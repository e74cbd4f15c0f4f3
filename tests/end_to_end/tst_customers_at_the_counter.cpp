/*
 * Walks the customer screens end to end against the demo backend. It searches the list, opens the
 * details overlay, registers a new customer whose address comes from the postal-code lookup, and
 * chooses that customer for a new sale. PDV_CEP_URL is pointed at the demo backend for the length
 * of the test. The registered record is read back from the backend's state to check what was
 * stored, and the same customer is then found again through the picker on the sale screen.
 */
#include "app/views/customers/customer_info.h"
#include "app/views/customers/customer_show.h"
#include "app/views/customers/modal_sales_type.h"
#include "app/views/customers/my_dialog.h"
#include "counter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace pdv;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

QWidget *named(const QWidget *parent, const QString &name)
{
    // A null parent yields null instead of being dereferenced, so nested lookups such as
    // named(named(...)) fit in one expression and null reaches the caller.
    return parent ? parent->findChild<QWidget *>(name) : nullptr;
}

QLineEdit *field(const QWidget *parent, const QString &name)
{
    return parent ? parent->findChild<QLineEdit *>(name) : nullptr;
}

} // namespace

// The customers against the demo backend: looked up in the list, their details with their last
// sales, a new one registered with the postal-code lookup, and one chosen for a sale.
class CustomersAtTheCounterTest : public QObject
{
    Q_OBJECT

private slots:
    void lookUpRegisterAndChoose()
    {
        Counter counter;
        // Points PDV_CEP_URL at the demo backend's url before sign-in; it is unset again on the
        // test's last line.
        qputenv("PDV_CEP_URL", counter.backend.url().toString().toUtf8());
        signIn(counter, moema);
        openRegister(counter);

        // The list, from the drawer; a search of two letters or more.
        auto *home = qobject_cast<HomePage *>(counter.navigator().current());
        home->openDrawer();
        QTest::mouseClick(home->drawerItem(u"Clientes"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<CustomerShow *>(counter.body()), stepTimeoutMs);
        auto *list = qobject_cast<CustomerShow *>(counter.body());
        list->searchField()->insert(u"Mariana"_s);
        // A card appears only once the search has returned a match.
        QTRY_VERIFY_WITH_TIMEOUT(named(list, u"customerCard"_s), stepTimeoutMs);
        saveScreenshot(counter.window->grab(), u"40-customer-list"_s);

        // Only the name opens the details, with the contact's last sales.
        QTest::mouseClick(named(named(list, u"customerCard"_s), u"customerName"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<CustomerInfo>(), stepTimeoutMs);
        QTest::qWait(300);
        saveScreenshot(counter.window->grab(), u"41-customer-details"_s);
        // back() closes the details overlay and returns to the list.
        counter.overlays().back();

        // A new customer: the postal code fills the address, whatever the service's accents.
        QTest::mouseClick(buttonNamed(list, u"customerNew"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<MyDialog>(), stepTimeoutMs);
        MyDialog *form = counter.top<MyDialog>();
        // The form's list of states loads asynchronously, so typing waits until it is filled.
        QTRY_VERIFY_WITH_TIMEOUT(!form->states().isEmpty(), stepTimeoutMs);
        QTest::keyClicks(field(form, u"customerName"_s), u"Renata Lima"_s);
        QTest::keyClicks(field(form, u"customerCpf"_s), u"71460238001"_s);
        QTest::keyClicks(field(form, u"customerEmail"_s), u"renata.lima@email.com.br"_s);
        QTest::keyClicks(field(form, u"customerPhone"_s), u"11987650000"_s);
        QTest::keyClicks(field(form, u"customerCep"_s), u"09750000"_s);
        // The field masks the eight typed digits, so "09750000" reads back as "09750-000".
        QCOMPARE(field(form, u"customerCep"_s)->text(), u"09750-000"_s);
        QTest::mouseClick(named(form, u"buscarCep"_s), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(field(form, u"customerAddress"_s)->text(),
                                  u"Rua Marechal Deodoro"_s, stepTimeoutMs);
        // Besides the street, the lookup selects a city, whose id is checked here and again in the
        // stored record.
        QTRY_COMPARE_WITH_TIMEOUT(form->chosenCity(), u"3548708"_s, stepTimeoutMs);
        QTest::keyClicks(field(form, u"customerNumber"_s), u"45"_s);
        saveScreenshot(counter.window->grab(), u"42-customer-form-looked-up"_s);
        QTest::mouseClick(buttonNamed(form, u"customerSend"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            counter.overlays().top() &&
                counter.overlays().top()->card()->findChild<QLabel *>(u"successMessage"_s),
            stepTimeoutMs);
        QCOMPARE(counter.overlays().top()->card()->findChild<QLabel *>(u"successMessage"_s)->text(),
                 u"Cadastro concluído com sucesso!"_s);
        // Scans the backend's customers for the typed name. The last match wins; if none matches,
        // saved stays empty and the checks below fail.
        QJsonObject saved;
        for (const QJsonValue &customer : counter.backend.state().records(u"customers"_s)) {
            if (customer.toObject().value(u"name"_s).toString() == u"Renata Lima"_s)
                saved = customer.toObject();
        }
        QCOMPARE(saved.value(u"city_id"_s).toInteger(), 3548708);
        // The phone is stored formatted: the typed "11987650000" becomes "(11) 98765-0000".
        QCOMPARE(saved.value(u"phone"_s).toString(), u"(11) 98765-0000"_s);

        // The picker of the new-sale screen finds her and makes the sale hers.
        QTRY_VERIFY_WITH_TIMEOUT(!counter.overlays().top(), stepTimeoutMs);
        // The navigator's current page is read again after the overlays have closed.
        home = qobject_cast<HomePage *>(counter.navigator().current());
        home->openDrawer();
        QTest::mouseClick(home->drawerItem(u"Nova Venda"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(salesPage(counter), stepTimeoutMs);
        QTest::mouseClick(buttonNamed(salesPage(counter), u"changeCustomer"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<ModalSalesType>(), stepTimeoutMs);
        // Part of the e-mail address is enough for the picker's search.
        counter.top<ModalSalesType>()->searchField()->insert(u"renata.lima@email"_s);
        QTRY_VERIFY_WITH_TIMEOUT(named(counter.top<ModalSalesType>(), u"customerTile"_s),
                                 stepTimeoutMs);
        saveScreenshot(counter.window->grab(), u"43-customer-picker"_s);
        QTest::mouseClick(named(counter.top<ModalSalesType>(), u"customerTile"_s), Qt::LeftButton);
        // Choosing the tile closes the picker and sets the customer label on the sale.
        QTRY_VERIFY_WITH_TIMEOUT(!counter.top<ModalSalesType>(), stepTimeoutMs);
        QCOMPARE(salesPage(counter)->findChild<QLabel *>(u"customerName"_s)->text(),
                 u"Renata Lima"_s);
        qunsetenv("PDV_CEP_URL");
    }
};

QTEST_MAIN(CustomersAtTheCounterTest)
#include "tst_customers_at_the_counter.moc"
