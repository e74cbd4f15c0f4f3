/*
 * Tests the customer form opened by MyDialog::open, which is empty for a new customer or filled
 * from a stored Customer for an edit. init gives every case a fresh environment whose fake backend
 * serves two states and receives postal-code lookups, since PDV_CEP_URL points at it; cleanup
 * undoes both. Helpers find widgets by object name, type text, pick choices as a user does and
 * read the message of the top dialog. Cases cover the submitted JSON, refused fields, masked
 * stored values, lookups that fill the address, and a city that follows its state even when
 * answers come out of order.
 */
#include "app/views/customers/my_dialog.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"
#include "ui/masked_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

const QString statesPath = u"/cms/v1/states/list"_s;
const QString citiesPath = u"/cms/v1/cities/list"_s;
// Two states: São Paulo with id 35 and Minas Gerais with id 31; the tests wait for both before
// choosing.
const QByteArray statesAnswer =
    R"({"content": [{"id": 35, "short_name": "SP", "full_name": "São Paulo"},)"
    R"( {"id": 31, "short_name": "MG", "full_name": "Minas Gerais"}]})";
// São Paulo's three cities; Campinas is 3509502 and São Paulo 3550308, the ids the submit and
// lookup tests expect.
const QByteArray spCities =
    R"({"content": [{"id": 3550308, "name": "São Paulo"}, {"id": 3548708,)"
    R"( "name": "São Bernardo do Campo"}, {"id": 3509502, "name": "Campinas"}]})";
// Minas Gerais with a city also named São Paulo, id 3199999, so a looked-up city name can carry
// over to it.
const QByteArray mgCities =
    R"({"content": [{"id": 3106200, "name": "Belo Horizonte"}, {"id": 3199999,)"
    R"( "name": "São Paulo"}]})";
// The same state without that namesake, so the carried-over name finds nothing.
const QByteArray mgWithoutNamesake = R"({"content": [{"id": 3106200, "name": "Belo Horizonte"}]})";

// qFatal stops the whole run and names the missing widget, rather than letting a later call go
// through a null pointer.
template <class Widget> Widget *part(MyDialog *dialog, const char *name)
{
    Widget *widget = dialog->findChild<Widget *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("The form has no %s", name);
    return widget;
}

QLineEdit *field(MyDialog *dialog, const char *name)
{
    return part<QLineEdit>(dialog, name);
}

QComboBox *choice(MyDialog *dialog, const char *name)
{
    return part<QComboBox>(dialog, name);
}

void typeInto(MyDialog *dialog, const char *name, const QString &text)
{
    QLineEdit *edit = field(dialog, name);
    edit->setFocus();
    // Selecting everything first makes the typed text replace what the field held, such as an
    // existing customer's name.
    edit->selectAll();
    // Key events carry Latin letters only; other text goes in as a typed insertion.
    bool ascii = true;
    // For example "Ana Sá" holds á, above 0x80, so it is inserted at once, while "Rua A" is typed
    // key by key.
    for (const QChar character : text)
        ascii = ascii && character.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

// Picks the item as the user does, through the choice's activation.
void pick(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    // setCurrentIndex alone does not emit activated, which Qt sends only for user interaction, so
    // the signal is emitted by hand to make the form react as to a user's pick.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The message of the dialog on top: the success card's or the error dialog's.
QString outcomeShown(const testing::UiTestEnvironment &env)
{
    // The success card keeps its message in a label named successMessage; any other top dialog is
    // read through the environment.
    ui::AlertDialog *dialog = env.topDialog();
    if (dialog && dialog->objectName() == u"successCard"_s)
        return dialog->findChild<QLabel *>(u"successMessage"_s)->text();
    return env.topDialogMessage();
}

struct Form
{
    // Guarded: a null overlay means the form has closed and been deleted.
    QPointer<ui::Overlay> overlay;
    QPointer<MyDialog> dialog;
};

// With no customer the form opens titled NOVO CLIENTE; with a customer it opens as EDITAR CLIENTE
// with its fields filled.
Form openForm(std::optional<Customer> customer = std::nullopt)
{
    ui::Overlay *overlay = MyDialog::open(std::move(customer));
    return Form{overlay, qobject_cast<MyDialog *>(overlay->card())};
}

void serveStates(testing::UiTestEnvironment &env)
{
    env.backend.on("GET", statesPath, FakeBackend::json(200, statesAnswer));
}

// A customer whose city 3550308 and state 35 are in spCities and statesAnswer, so both choices can
// be shown once their lists arrive.
Customer storedCustomer()
{
    Customer customer;
    customer.id = 7;
    customer.shortName = u"Mariana Azevedo Campos"_s;
    customer.federalTaxId = u"52998224725"_s;
    customer.phones = u"(11) 98765-4321"_s;
    customer.emails = u"mariana.campos@email.com.br"_s;
    customer.zip = u"04029200"_s;
    customer.address = u"Avenida Ibirapuera"_s;
    // Stored as "0", yet the form shows an empty number field.
    customer.addressNumber = u"0"_s;
    customer.neighborhood = u"Indianópolis"_s;
    customer.city = 3550308;
    customer.state = 35;
    customer.country = u"Brasil"_s;
    return customer;
}

} // namespace

class MyDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new environment per case keeps the requests, answers and overlays of one case out of
        // the next.
        m_env = std::make_unique<testing::UiTestEnvironment>();
        testing::signInStore();
        m_env->navigator().replaceAll(new QWidget);
        // Lookups then reach the fake backend at paths such as /ws/01310100/json/.
        qputenv("PDV_CEP_URL", m_env->backend.url().toString().toUtf8());
        // Every case gets the two states for the state choice.
        serveStates(*m_env);
    }

    void cleanup()
    {
        // Unset before the environment goes, so no later case sees the URL of a backend that no
        // longer exists.
        qunsetenv("PDV_CEP_URL");
        m_env.reset();
    }

    void sendsTheTypedCustomerAndClosesBeforeTheAnswer_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        // The part of the body both requests share. The typed name goes into both short_name and
        // full_name, the CPF and postal code go out unmasked and the phone as masked. The city and
        // state go as ids, the number as a number, and country_id is 1 whatever country was
        // picked.
        const QByteArray keys =
            R"("short_name":"Ana Sá","full_name":"Ana Sá","federal_tax_id":"52998224725",)"
            R"("phones":[{"number":"(11) 98765-4321"}],"emails":[{"address":"ana@x.com"}],)"
            R"("city_id":3509502,"state_id":35,"country_id":1,"address":"Rua A",)"
            R"("zip":"01310100","neighborhood":"Centro","address_number":12,)"
            R"("complement":"ap 3"})";
        // A new customer is POSTed without an id; an existing one is PUT to its id, with the id
        // first in the body.
        QTest::newRow("a new customer")
            << false << 201 << QByteArray("POST") << u"/cms/v1/contacts"_s << "{" + keys
            << u"Cadastro concluído com sucesso!"_s;
        QTest::newRow("an existing customer")
            << true << 200 << QByteArray("PUT") << u"/cms/v1/contacts/7"_s << R"({"id":7,)" + keys
            << u"Cadastro concluído com sucesso!"_s;
        // A 422 refusal shows the failure message instead of the success card.
        QTest::newRow("refused") << false << 422 << QByteArray("POST") << u"/cms/v1/contacts"_s
                                 << "{" + keys << u"Não foi possível realizar o cadastro!"_s;
    }

    void sendsTheTypedCustomerAndClosesBeforeTheAnswer()
    {
        QFETCH(bool, existing);
        QFETCH(int, status);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        // São Paulo is the only state chosen: its cities are the answer to every such request.
        m_env->backend.on("GET", citiesPath, FakeBackend::json(200, spCities));
        // The submit route answers with the row's status and a messages body.
        m_env->backend.on(method, path, FakeBackend::json(status, R"({"messages": ["recusado"]})"));
        // Only the submit answer is delayed, by 500 ms, so the form is seen closing before that
        // answer exists.
        m_env->backend.setDelay(
            [path](const FakeBackend::Request &request) { return request.path == path ? 500 : 0; });
        std::optional<Customer> customer;
        if (existing) {
            customer = Customer();
            customer->id = 7;
            // The stored name is replaced by the typed one, since typeInto selects the field
            // first.
            customer->shortName = u"Antigo"_s;
        }
        Form form = openForm(customer);
        QCOMPARE(m_env->topDialogTitle(), existing ? u"EDITAR CLIENTE"_s : u"NOVO CLIENTE"_s);
        // The state choice fills only when the states answer arrives.
        QTRY_COMPARE(choice(form.dialog, "customerState")->count(), 2);

        typeInto(form.dialog, "customerName", u"Ana Sá"_s);
        typeInto(form.dialog, "customerCpf", u"52998224725"_s);
        typeInto(form.dialog, "customerEmail", u"ana@x.com"_s);
        typeInto(form.dialog, "customerPhone", u"11987654321"_s);
        typeInto(form.dialog, "customerCep", u"01310100"_s);
        typeInto(form.dialog, "customerAddress", u"Rua A"_s);
        typeInto(form.dialog, "customerNumber", u"12"_s);
        typeInto(form.dialog, "customerComplement", u"ap 3"_s);
        typeInto(form.dialog, "customerNeighborhood", u"Centro"_s);
        // The masks format what was typed: 11 CPF digits gain dots and a dash, the phone gains
        // parentheses and a dash, and the postal code gains a dash.
        QCOMPARE(field(form.dialog, "customerCpf")->text(), u"529.982.247-25"_s);
        QCOMPARE(field(form.dialog, "customerPhone")->text(), u"(11) 98765-4321"_s);
        QCOMPARE(field(form.dialog, "customerCep")->text(), u"01310-100"_s);
        pick(choice(form.dialog, "customerState"), u"São Paulo"_s);
        // Picking the state loads its three cities.
        QTRY_COMPARE(choice(form.dialog, "customerCity")->count(), 3);
        pick(choice(form.dialog, "customerCity"), u"Campinas"_s);
        // The country never goes out.
        pick(choice(form.dialog, "customerCountry"), u"Brasil"_s);

        QTest::mouseClick(testing::action(form.dialog, u"Enviar"_s), Qt::LeftButton);
        // Checked right after the click: the form is gone while the submit answer is still
        // delayed.
        QVERIFY(!form.overlay || m_env->overlays().overlays().isEmpty());
        // Polls until the answer arrives and its outcome is shown.
        QTRY_COMPARE(outcomeShown(*m_env), outcome);
        const QList<FakeBackend::Request> sent = m_env->backend.requestsTo(method, path);
        QCOMPARE(sent.size(), 1);
        // Exactly one request, whose body is compared byte for byte, key order included.
        QCOMPARE(sent.first().body, body);
    }

    void sendsEmptyChoicesAsZero()
    {
        // Only the four required fields are typed; state, city and number stay empty.
        m_env->backend.on("POST", u"/cms/v1/contacts"_s, FakeBackend::json(201, "{}"));
        Form form = openForm();
        typeInto(form.dialog, "customerName", u"Rui"_s);
        typeInto(form.dialog, "customerCpf", u"123"_s);
        typeInto(form.dialog, "customerEmail", u"r@x"_s);
        typeInto(form.dialog, "customerPhone", u"11"_s);
        QTest::mouseClick(testing::action(form.dialog, u"Enviar"_s), Qt::LeftButton);
        QTRY_COMPARE(m_env->backend.requestsTo("POST", u"/cms/v1/contacts"_s).size(), 1);
        // Empty choices go out as 0 and an empty number as 0, the partial phone "11" goes as its
        // masked text "(11", and country_id is still 1.
        const QByteArray expected =
            R"({"short_name":"Rui","full_name":"Rui","federal_tax_id":"123",)"
            "\"phones\":[{\"number\":\"(11\"}],\"emails\":[{\"address\":\"r@x\"}],"
            R"("city_id":0,"state_id":0,"country_id":1,"address":"","zip":"",)"
            R"("neighborhood":"","address_number":0,"complement":""})";
        QCOMPARE(m_env->backend.requestsTo("POST", u"/cms/v1/contacts"_s).first().body, expected);
    }

    void refusesAnIncompleteForm_data()
    {
        QTest::addColumn<QStringList>("filled"); // of the four required fields
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("refused");
        const QStringList all{u"customerName"_s, u"customerCpf"_s, u"customerEmail"_s,
                              u"customerPhone"_s};
        // With nothing typed, all four required fields are refused, but an empty number is
        // accepted.
        QTest::newRow("nothing typed") << QStringList() << QString() << all;
        QTest::newRow("no phone") << all.mid(0, 3) << QString() << QStringList{u"customerPhone"_s};
        // A number holding any non-digit, such as 12A here or s/n below, is refused even when the
        // other fields are filled.
        QTest::newRow("a number with a letter")
            << all << u"12A"_s << QStringList{u"customerNumber"_s};
        // all.mid(1) leaves out the name, so the name and the number are refused together.
        QTest::newRow("no name and no number")
            << all.mid(1) << u"s/n"_s << QStringList{u"customerName"_s, u"customerNumber"_s};
    }

    void refusesAnIncompleteForm()
    {
        QFETCH(QStringList, filled);
        QFETCH(QString, number);
        QFETCH(QStringList, refused);
        Form form = openForm();
        for (const QString &name : filled)
            typeInto(form.dialog, name.toLatin1().constData(), u"1"_s);
        typeInto(form.dialog, "customerNumber", number);
        QTest::mouseClick(testing::action(form.dialog, u"Enviar"_s), Qt::LeftButton);

        // A refused form stays open.
        QVERIFY(form.overlay);
        for (const char *name :
             {"customerName", "customerCpf", "customerEmail", "customerPhone", "customerNumber"}) {
            // Each field's error label is named after it, for example customerNumberError, and is
            // visible only for a refused field.
            const QLabel *error =
                part<QLabel>(form.dialog, (QByteArray(name) + "Error").constData());
            const bool expected = refused.contains(QString::fromLatin1(name));
            QCOMPARE(error->isVisible(), expected);
            if (expected) {
                QCOMPARE(error->text(), QString::fromLatin1(name) == u"customerNumber"_s
                                            ? u"Digite apenas números."_s
                                            : u"Digite algo"_s);
            }
        }
        // Waits a moment so that a request sent in spite of the refusal would have arrived.
        QTest::qWait(100);
        QVERIFY(m_env->backend.requestsTo("POST", u"/cms/v1/contacts"_s).isEmpty());
    }

    void showsAStoredCustomerAsStored_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("shownCpf");
        QTest::addColumn<QString>("shownZip");
        // An 11-character CPF and an 8-character zip are shown masked; a 14-character CNPJ and a
        // 7-character zip are shown as stored.
        QTest::newRow("an 11-character CPF and an 8-character zip")
            << u"52998224725"_s << u"04029200"_s << u"529.982.247-25"_s << u"04029-200"_s;
        QTest::newRow("a 14-character CNPJ and a 7-digit zip")
            << u"11222333000181"_s << u"4029200"_s << u"11222333000181"_s << u"4029200"_s;
    }

    void showsAStoredCustomerAsStored()
    {
        QFETCH(QString, cpf);
        QFETCH(QString, zip);
        QFETCH(QString, shownCpf);
        QFETCH(QString, shownZip);
        // The cities request made for the stored state takes this queued answer.
        m_env->backend.enqueue(FakeBackend::json(200, spCities));
        Customer customer = storedCustomer();
        customer.federalTaxId = cpf;
        customer.zip = zip;
        Form form = openForm(customer);
        QCOMPARE(field(form.dialog, "customerName")->text(), u"Mariana Azevedo Campos"_s);
        QCOMPARE(field(form.dialog, "customerCpf")->text(), shownCpf);
        QCOMPARE(field(form.dialog, "customerCep")->text(), shownZip);
        QCOMPARE(field(form.dialog, "customerPhone")->text(), u"(11) 98765-4321"_s);
        // The stored "0" shows as an empty number.
        QCOMPARE(field(form.dialog, "customerNumber")->text(), QString());
        // The customer's state and city show once their lists are in.
        QTRY_COMPARE(choice(form.dialog, "customerCity")->currentText(), u"São Paulo"_s);
        QTRY_COMPARE(choice(form.dialog, "customerState")->currentText(), u"São Paulo"_s);
        QCOMPARE(choice(form.dialog, "customerCountry")->currentText(), u"Brasil"_s);
        // The cities were asked for the customer's state, 35.
        QCOMPARE(m_env->backend.requestsTo("GET", citiesPath).first().queryValue(u"state_id"_s),
                 std::optional<QString>(u"35"_s));

        // An edit puts the text through the mask.
        QLineEdit *cep = field(form.dialog, "customerCep");
        cep->setFocus();
        cep->end(false);
        QTest::keyClick(cep, Qt::Key_Backspace);
        // Backspace removes the last digit and the rest goes back through the mask: 04029-200
        // becomes 04029-20, while the raw 4029200 becomes 402920, shown as 40292-0.
        QCOMPARE(cep->text(), shownZip == u"04029-200"_s ? u"04029-20"_s : u"40292-0"_s);
    }

    void aLookupFillsTheAddressAndChoosesTheCityWhateverItsAccents_data()
    {
        QTest::addColumn<QByteArray>("lookup");
        QTest::addColumn<QString>("city");
        // The looked-up city is matched against the state's list whatever its case and accents; a
        // name the list lacks chooses no city.
        QTest::newRow("as the city list writes it")
            << QByteArray(R"({"logradouro": "Rua Marechal Deodoro", "bairro": "Centro",)"
                          R"( "localidade": "São Bernardo do Campo", "uf": "SP"})")
            << u"São Bernardo do Campo"_s;
        QTest::newRow("in capitals without accents")
            << QByteArray(R"({"logradouro": "Rua Marechal Deodoro", "bairro": "Centro",)"
                          R"( "localidade": "SAO BERNARDO DO CAMPO", "uf": "SP"})")
            << u"São Bernardo do Campo"_s;
        QTest::newRow("a city the state does not have")
            << QByteArray(R"({"logradouro": "Rua Marechal Deodoro", "bairro": "Centro",)"
                          R"( "localidade": "Diadema", "uf": "SP"})")
            << QString();
    }

    void aLookupFillsTheAddressAndChoosesTheCityWhateverItsAccents()
    {
        QFETCH(QByteArray, lookup);
        QFETCH(QString, city);
        // The lookup path holds the typed digits; the answer uses the service's keys logradouro,
        // bairro, localidade and uf.
        m_env->backend.on("GET", u"/ws/09750000/json/"_s, FakeBackend::json(200, lookup));
        // The one cities request, made for the looked-up state SP, takes this answer.
        m_env->backend.enqueue(FakeBackend::json(200, spCities));
        Form form = openForm();
        QTRY_COMPARE(form.dialog->states().size(), 2);
        typeInto(form.dialog, "customerCep", u"09750000"_s);
        // Return in the postal-code field starts the lookup.
        QTest::keyClick(field(form.dialog, "customerCep"), Qt::Key_Return);

        // Waiting for São Paulo's three cities also waits for the lookup's results to be applied.
        QTRY_COMPARE(form.dialog->cities().size(), 3);
        QCOMPARE(field(form.dialog, "customerAddress")->text(), u"Rua Marechal Deodoro"_s);
        QCOMPARE(field(form.dialog, "customerNeighborhood")->text(), u"Centro"_s);
        // The uf SP chooses São Paulo, and the country is set to Brasil.
        QCOMPARE(choice(form.dialog, "customerState")->currentText(), u"São Paulo"_s);
        QCOMPARE(choice(form.dialog, "customerCity")->currentText(), city);
        QCOMPARE(choice(form.dialog, "customerCountry")->currentText(), u"Brasil"_s);
        const FakeBackend::Request request =
            m_env->backend.requestsTo("GET", u"/ws/09750000/json/"_s).first();
        // The lookup request must carry none of these three headers.
        for (const QByteArray &header :
             {QByteArray("authorization"), QByteArray("x-company-id"), QByteArray("x-origin")})
            QVERIFY(!request.headers.contains(header));
    }

    void aLookupTheServiceDoesNotKnowFillsNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("lookup");
        QTest::addColumn<QString>("message"); // empty: nothing shown
        // A 200 answer with erro true shows an error dialog whose only action is Fechar; a 400
        // shows nothing and leaves the form on top.
        QTest::newRow("erro") << 200 << QByteArray(R"({"erro": true})") << u"CEP não encontrado!"_s;
        QTest::newRow("refused") << 400 << QByteArray("Bad Request") << QString();
    }

    void aLookupTheServiceDoesNotKnowFillsNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, lookup);
        QFETCH(QString, message);
        m_env->backend.on("GET", u"/ws/01310100/json/"_s, FakeBackend::json(status, lookup));
        Form form = openForm();
        QTRY_COMPARE(form.dialog->states().size(), 2);
        typeInto(form.dialog, "customerCep", u"01310100"_s);
        // The buscarCep button starts the lookup, as Return does.
        QTest::mouseClick(part<QPushButton>(form.dialog, "buscarCep"), Qt::LeftButton);
        QTRY_COMPARE(m_env->backend.requestsTo("GET", u"/ws/01310100/json/"_s).size(), 1);
        if (message.isEmpty()) {
            QTest::qWait(200);
            QCOMPARE(m_env->topDialog(), form.dialog.data());
        } else {
            QTRY_COMPARE(m_env->topDialogMessage(), message);
            QCOMPARE(m_env->topDialogTitle(), u"Erro"_s);
            QCOMPARE(testing::actionTexts(m_env->topDialog()), QStringList{u"Fechar"_s});
        }
        // In both cases nothing is filled, no state or country is chosen, and no cities are asked
        // for.
        QCOMPARE(field(form.dialog, "customerAddress")->text(), QString());
        QCOMPARE(field(form.dialog, "customerNeighborhood")->text(), QString());
        QCOMPARE(form.dialog->chosenState(), QString());
        QCOMPARE(form.dialog->chosenCountry(), QString());
        QVERIFY(m_env->backend.requestsTo("GET", citiesPath).isEmpty());
    }

    void anIncompletePostalCodeSendsNothing()
    {
        Form form = openForm();
        // Six digits show as 01001-0, short of a full postal code, so no lookup request goes out
        // and no dialog opens.
        typeInto(form.dialog, "customerCep", u"010010"_s);
        QCOMPARE(field(form.dialog, "customerCep")->text(), u"01001-0"_s);
        QTest::mouseClick(part<QPushButton>(form.dialog, "buscarCep"), Qt::LeftButton);
        QTest::qWait(200);
        for (const FakeBackend::Request &request : m_env->backend.requests())
            QVERIFY2(!request.path.startsWith(u"/ws/"_s), qPrintable(request.path));
        QCOMPARE(m_env->topDialog(), form.dialog.data());
    }

    void anotherStateTakesTheLookedUpCityOrNone_data()
    {
        QTest::addColumn<QByteArray>("mgAnswer");
        QTest::addColumn<QString>("city");
        QTest::newRow("the state has a namesake") << mgCities << u"3199999"_s;
        QTest::newRow("the state has none") << mgWithoutNamesake << QString();
    }

    void anotherStateTakesTheLookedUpCityOrNone()
    {
        QFETCH(QByteArray, mgAnswer);
        QFETCH(QString, city);
        // The lookup gives the city as "sao paulo", lower case and without accents, which still
        // matches São Paulo, id 3550308.
        m_env->backend.on("GET", u"/ws/01310100/json/"_s,
                          FakeBackend::json(200, R"({"logradouro": "Avenida Paulista", "bairro":)"
                                                 R"( "Bela Vista", "localidade": "sao paulo",)"
                                                 R"( "uf": "SP"})"));
        // Answers go out in the order the cities requests arrive: São Paulo's first, then Minas
        // Gerais's.
        m_env->backend.enqueue(FakeBackend::json(200, spCities));
        m_env->backend.enqueue(FakeBackend::json(200, mgAnswer));
        Form form = openForm();
        QTRY_COMPARE(form.dialog->states().size(), 2);
        typeInto(form.dialog, "customerCep", u"01310100"_s);
        QTest::keyClick(field(form.dialog, "customerCep"), Qt::Key_Return);
        QTRY_COMPARE(form.dialog->chosenCity(), u"3550308"_s);

        pick(choice(form.dialog, "customerState"), u"Minas Gerais"_s);
        // The city of the state left goes at once, with its list.
        QCOMPARE(form.dialog->chosenCity(), QString());
        QCOMPARE(choice(form.dialog, "customerCity")->count(), 0);
        // Once Minas Gerais's list arrives, the looked-up name is sought in it: mgCities yields
        // its own São Paulo, 3199999, while mgWithoutNamesake yields no city.
        QTRY_COMPARE(form.dialog->cities().size(), int(mgAnswer == mgCities ? 2 : 1));
        QCOMPARE(form.dialog->chosenCity(), city);
        QCOMPARE(form.dialog->chosenState(), u"31"_s);
    }

    void aChosenCityGoesWithItsState()
    {
        m_env->backend.enqueue(FakeBackend::json(200, spCities));
        m_env->backend.enqueue(FakeBackend::json(200, mgCities));
        Form form = openForm();
        QTRY_COMPARE(form.dialog->states().size(), 2);
        pick(choice(form.dialog, "customerState"), u"São Paulo"_s);
        QTRY_COMPARE(form.dialog->cities().size(), 3);
        // Campinas, 3509502, is picked by hand.
        pick(choice(form.dialog, "customerCity"), u"Campinas"_s);
        QCOMPARE(form.dialog->chosenCity(), u"3509502"_s);
        // Changing the state clears the city at once, and the city stays empty after Minas
        // Gerais's two cities arrive, since that list has no Campinas.
        pick(choice(form.dialog, "customerState"), u"Minas Gerais"_s);
        QCOMPARE(form.dialog->chosenCity(), QString());
        QTRY_COMPARE(form.dialog->cities().size(), 2);
        QCOMPARE(form.dialog->chosenCity(), QString());
    }

    void dropsTheCitiesOfAStateNoLongerChosen()
    {
        m_env->backend.enqueue(FakeBackend::json(200, spCities));
        m_env->backend.enqueue(FakeBackend::json(200, mgCities));
        // São Paulo's cities come last.
        m_env->backend.setDelay([](const FakeBackend::Request &request) {
            return request.queryValue(u"state_id"_s) == std::optional<QString>(u"35"_s) ? 400 : 0;
        });
        Form form = openForm();
        QTRY_COMPARE(form.dialog->states().size(), 2);
        pick(choice(form.dialog, "customerState"), u"São Paulo"_s);
        // Each request takes the next answer as it arrives: São Paulo's must arrive first.
        QTRY_COMPARE(m_env->backend.requestsTo("GET", citiesPath).size(), 1);
        pick(choice(form.dialog, "customerState"), u"Minas Gerais"_s);
        // Minas Gerais's answer, not delayed, arrives first.
        QTRY_COMPARE(form.dialog->cities().size(), 2);
        // 600 ms outlasts the 400 ms delay, so São Paulo's late answer has arrived by now.
        QTest::qWait(600);
        QCOMPARE(m_env->backend.requestsTo("GET", citiesPath).size(), 2);
        // The late answer was dropped: the list, the chosen city and the state are still Minas
        // Gerais's.
        QCOMPARE(form.dialog->cities().constFirst().name,
                 std::optional<QString>(u"Belo Horizonte"_s));
        QCOMPARE(choice(form.dialog, "customerCity")->itemText(0), u"Belo Horizonte"_s);
        QCOMPARE(form.dialog->chosenState(), u"31"_s);
    }

    void fecharSendsNothing()
    {
        Form form = openForm();
        typeInto(form.dialog, "customerName", u"Ana"_s);
        // Fechar closes the form at once and sends nothing, even with a name typed.
        QTest::mouseClick(testing::action(form.dialog, u"Fechar"_s), Qt::LeftButton);
        QVERIFY(m_env->overlays().overlays().isEmpty());
        QTest::qWait(100);
        QVERIFY(m_env->backend.requestsTo("POST", u"/cms/v1/contacts"_s).isEmpty());
    }

private:
    // Built in init and destroyed in cleanup, so each case runs on its own environment.
    std::unique_ptr<testing::UiTestEnvironment> m_env;
};

// Runs init before and cleanup after every case and every data row.
QTEST_MAIN(MyDialogTest)
#include "tst_my_dialog.moc"
