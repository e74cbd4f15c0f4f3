/*
 * Builds the form for a new customer or for editing a given one, the title depending on which. The
 * state, city and country choices are kept as text in m_stateController, m_cityController and
 * m_countryController. rebuild() refills the three combo boxes from the loaded lists and that
 * text, so it runs after each change to either. States load once at construction. Cities load when
 * a state is taken from the edited customer, the user or a postal-code lookup, and each coroutine
 * checks the dialog is still alive after its await. send() validates, strips the CPF and CEP
 * masks, calls updateCustomer or create, and emits finished, which open() wires to dismiss.
 */
#include "my_dialog.h"

#include "app/controllers/costomer_controller.h"
#include "app/logic/customer_form.h"
#include "app/logic/masked_text.h"
#include "services/api/api_service_back_office.h"
#include "services/cep/search_cep.h"
#include "ui/container.h"
#include "ui/feedback.h"
#include "ui/masked_field.h"
#include "ui/overlay_host.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace pdv {

namespace {

// Each # is the place of one character; cpfMask has 11 and cepMask 8, the lengths below.
const QString cpfMask = QStringLiteral("###.###.###-##");
const QString phoneMask = QStringLiteral("(##) #####-####");
const QString cepMask = QStringLiteral("#####-###");
const QString requiredMessage = QStringLiteral("Digite algo");
const QString numberMessage = QStringLiteral("Digite apenas números.");

// Lengths of the unmasked values as stored; fill() masks only values of exactly these lengths.
constexpr int storedCpfLength = 11;
constexpr int storedCepLength = 8;

// Hidden until validate() finds the field wrong.
QLabel *errorLabel(const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("color: #b3261e; font-size: 12px;"));
    label->hide();
    return label;
}

// A field with the line under it that tells what is wrong with it.
QWidget *withError(QWidget *field, QLabel *error)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(field);
    layout->addWidget(error);
    // The stretch keeps the field at the top when a neighbour in the row is taller.
    layout->addStretch();
    return column;
}

// Returns the same pointer with its own type, so it can be used in the constructor's initializer
// list for both line edits and combo boxes.
template <class Field> Field *prepared(Field *field, const QString &hint, const QString &name)
{
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setMinimumHeight(40);
    return field;
}

QComboBox *choice(const QString &hint, const QString &name)
{
    auto *box = prepared(new QComboBox, hint, name);
    box->setMinimumWidth(160);
    return box;
}

// Enter on the postal code looks it up, as "Buscar CEP" does; the form is not sent with it.
class CepField : public ui::MaskedField
{
public:
    using ui::MaskedField::MaskedField;

protected:
    // The base handles the key first, so returnPressed still fires. Accepting Enter then keeps it
    // from propagating to the dialog, which would send the form.
    void keyPressEvent(QKeyEvent *event) override
    {
        ui::MaskedField::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
};

// A missing or non-text key throws; searchCep catches it, so fields set before the failing key
// stay filled. For example, an answer with no "bairro" keeps the address it just set.
QString textOf(const QJsonObject &answer, QLatin1StringView key)
{
    const QJsonValue value = answer.value(key);
    if (!value.isString())
        throw std::runtime_error(
            QStringLiteral("The postal-code answer holds no text \"%1\".").arg(key).toStdString());
    return value.toString();
}

} // namespace

MyDialog::MyDialog(std::optional<Customer> customer, QWidget *parent)
    : ui::AlertDialog(customer ? QStringLiteral("EDITAR CLIENTE") : QStringLiteral("NOVO CLIENTE"),
                      parent)
    , m_customer(std::move(customer))
    , m_controller(ui::Container::instance().put<CostomerController>(this))
    , m_nameController(
          prepared(new QLineEdit, QStringLiteral("Nome completo"), QStringLiteral("customerName")))
    , m_cpfController(prepared(new ui::MaskedField(cpfMask), QStringLiteral("CPF"),
                               QStringLiteral("customerCpf")))
    , m_emailController(
          prepared(new QLineEdit, QStringLiteral("Email"), QStringLiteral("customerEmail")))
    , m_phoneController(prepared(new ui::MaskedField(phoneMask), QStringLiteral("Telefone"),
                                 QStringLiteral("customerPhone")))
    , m_cepController(
          prepared(new CepField(cepMask), QStringLiteral("CEP"), QStringLiteral("customerCep")))
    , m_addressController(
          prepared(new QLineEdit, QStringLiteral("Endereço"), QStringLiteral("customerAddress")))
    , m_numberController(
          prepared(new QLineEdit, QStringLiteral("Numero"), QStringLiteral("customerNumber")))
    , m_complementController(prepared(new QLineEdit, QStringLiteral("Complemento"),
                                      QStringLiteral("customerComplement")))
    , m_neighborhoodController(
          prepared(new QLineEdit, QStringLiteral("Bairro"), QStringLiteral("customerNeighborhood")))
    , m_cityChoice(choice(QStringLiteral("Cidade"), QStringLiteral("customerCity")))
    , m_stateChoice(choice(QStringLiteral("Estado"), QStringLiteral("customerState")))
    , m_countryChoice(choice(QStringLiteral("País"), QStringLiteral("customerCountry")))
    , m_numberError(errorLabel(QStringLiteral("customerNumberError")))
{
    setObjectName(QStringLiteral("myDialog"));
    setFixedWidth(dialogWidth);
    titleLabel()->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    // Only a hint to input methods; validate() is what rejects non-numbers.
    m_numberController->setInputMethodHints(Qt::ImhDigitsOnly);

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("customerForm"));
    auto *rows = new QVBoxLayout(form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);

    auto *first = new QHBoxLayout;
    // The four fields of the first row are the required ones; each error label is named after its
    // field, e.g. "customerNameError". The name gets stretch 2, the others 1.
    for (QLineEdit *field :
         {static_cast<QLineEdit *>(m_nameController), static_cast<QLineEdit *>(m_cpfController),
          m_emailController, static_cast<QLineEdit *>(m_phoneController)}) {
        QLabel *error = errorLabel(field->objectName() + QStringLiteral("Error"));
        m_required.append(RequiredField{field, error});
        first->addWidget(withError(field, error), field == m_nameController ? 2 : 1);
    }
    rows->addLayout(first);

    auto *second = new QHBoxLayout;
    second->addWidget(m_cepController, 1);
    auto *search = new QPushButton(QStringLiteral("Buscar CEP"));
    search->setObjectName(QStringLiteral("buscarCep"));
    search->setMinimumHeight(40);
    second->addWidget(search);
    second->addWidget(m_addressController, 3);
    second->addWidget(withError(m_numberController, m_numberError), 1);
    second->addWidget(m_complementController, 2);
    // The other fields align to the top so they stay level with the number field when its error
    // line shows.
    second->setAlignment(m_cepController, Qt::AlignTop);
    second->setAlignment(search, Qt::AlignTop);
    second->setAlignment(m_addressController, Qt::AlignTop);
    second->setAlignment(m_complementController, Qt::AlignTop);
    rows->addLayout(second);

    auto *third = new QHBoxLayout;
    third->addWidget(m_neighborhoodController, 2);
    third->addWidget(m_cityChoice, 2);
    third->addWidget(m_stateChoice, 2);
    third->addWidget(m_countryChoice, 1);
    rows->addLayout(third);
    setContent(form);
    setFocusProxy(m_nameController);

    QPushButton *close = addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("customerClose"));
    QPushButton *sendButton = addAction(QStringLiteral("Enviar"));
    sendButton->setObjectName(QStringLiteral("customerSend"));

    connect(close, &QPushButton::clicked, this, &MyDialog::finished);
    connect(sendButton, &QPushButton::clicked, this, &MyDialog::send);
    setPrimaryAction(sendButton);
    connect(search, &QPushButton::clicked, this, [this] { searchCep(); });
    // Together with CepField's accept, Enter in the CEP runs the lookup and goes no further.
    connect(m_cepController, &QLineEdit::returnPressed, this, [this] { searchCep(); });
    // activated fires only on a user's choice, not on rebuild()'s setCurrentIndex.
    connect(m_stateChoice, &QComboBox::activated, this, &MyDialog::chooseState);
    connect(m_cityChoice, &QComboBox::activated, this, &MyDialog::chooseCity);
    connect(m_countryChoice, &QComboBox::activated, this, &MyDialog::chooseCountry);

    // The task is started but not awaited, so fill() and rebuild() run at once. The customer's
    // state id is kept as text until the states arrive and rebuild() can select it.
    fetchStates();
    if (m_customer)
        fill(*m_customer);
    rebuild();
}

ui::Overlay *MyDialog::open(std::optional<Customer> customer)
{
    auto *dialog = new MyDialog(std::move(customer));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    connect(dialog, &MyDialog::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

void MyDialog::fill(const Customer &customer)
{
    const QString cpf = customer.federalTaxId.value_or(QString());
    const QString zip = customer.zip.value_or(QString());
    // Stored values of the mask's length are shown masked; the others as they were stored.
    m_nameController->setText(customer.shortName.value_or(QString()));
    // For example, an 11-character CPF is placed into cpfMask, while a 10-character one is shown
    // as stored.
    m_cpfController->setText(cpf.size() == storedCpfLength ? placedText(cpfMask, cpf) : cpf);
    m_emailController->setText(customer.emails.value_or(QString()));
    m_phoneController->setText(customer.phones.value_or(QString()));
    m_cepController->setText(zip.size() == storedCepLength ? placedText(cepMask, zip) : zip);
    m_addressController->setText(customer.address.value_or(QString()));
    const QString number = customer.addressNumber.value_or(QString());
    // A stored number of "0" is shown as no number.
    m_numberController->setText(number == u"0" ? QString() : number);
    m_complementController->setText(customer.complement.value_or(QString()));
    m_neighborhoodController->setText(customer.neighborhood.value_or(QString()));
    m_stateController = customer.state ? QString::number(*customer.state) : QString();
    m_cityController = customer.city ? QString::number(*customer.city) : QString();
    m_countryController = customer.country.value_or(QString());
    // No lookup has run, so the customer's city stays chosen when its state's cities come.
    if (customer.state && *customer.state != 0)
        fetchCity(*customer.state);
}

QCoro::Task<> MyDialog::fetchStates()
{
    // The dialog may close while the request is pending; alive turns null then and the answer is
    // dropped. On failure the state box just stays empty.
    const QPointer<MyDialog> alive(this);
    QList<Statie> answer;
    try {
        answer = co_await ApiService::getState();
    } catch (const std::exception &error) {
        qWarning().noquote() << "The states could not be loaded:" << error.what();
        co_return;
    }
    if (!alive)
        co_return;
    m_state = answer;
    rebuild();
}

QCoro::Task<> MyDialog::fetchCity(qint64 stateId)
{
    const QPointer<MyDialog> alive(this);
    QList<City> answer;
    try {
        answer = co_await ApiService::getCity(stateId);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The cities could not be loaded:" << error.what();
        co_return;
    }
    // The cities of a state the user has left since would offer a city of another state.
    if (!alive || m_stateController != QString::number(stateId))
        co_return;
    m_city = answer;
    // After a postal-code lookup m_cityName holds the locality; the first city with that name
    // gives the chosen id, and no match or a city without an id leaves no city chosen.
    if (!m_cityName.isEmpty()) {
        m_filteredCity = citiesNamed(m_city, m_cityName);
        m_cityController = m_filteredCity.isEmpty() || !m_filteredCity.constFirst().id
                               ? QString()
                               : QString::number(*m_filteredCity.constFirst().id);
    }
    rebuild();
}

QCoro::Task<> MyDialog::searchCep()
{
    // The masked text is sent as shown; an empty field does nothing.
    const QString cep = m_cepController->text();
    if (cep.isEmpty())
        co_return;
    const QPointer<MyDialog> alive(this);
    try {
        const std::optional<QJsonObject> answer = co_await buscarCep(cep);
        if (!alive)
            co_return;
        if (!answer) {
            ui::Feedback::result(QStringLiteral("Erro"), QStringLiteral("CEP não encontrado!"));
            // The message is shown first; throwing only routes the case to the shared log below.
            throw std::runtime_error("The postal-code service does not know " + cep.toStdString());
        }
        m_addressController->setText(textOf(*answer, QLatin1StringView("logradouro")));
        m_neighborhoodController->setText(textOf(*answer, QLatin1StringView("bairro")));
        const QString uf = textOf(*answer, QLatin1StringView("uf"));
        // The state is matched by its short name among the states already loaded. If they have not
        // loaded yet this throws, leaving the address and neighbourhood filled and the state
        // unchanged.
        const std::optional<Statie> state = stateWithShortName(m_state, uf);
        if (!state || !state->id)
            throw std::runtime_error("No loaded state has the short name " + uf.toStdString());
        // Starts the new state's city request; fetchCity matches those cities against m_cityName,
        // set just after.
        takeState(*state->id);
        m_countryController = QStringLiteral("Brasil");
        m_cityName = textOf(*answer, QLatin1StringView("localidade"));
        rebuild();
    } catch (const std::exception &error) {
        qWarning().noquote() << "The postal-code lookup ended:" << error.what();
    }
}

void MyDialog::takeState(qint64 stateId)
{
    // The old city id and both city lists are dropped, so rebuild() shows an empty city box until
    // the new list arrives.
    m_stateController = QString::number(stateId);
    m_cityController.clear();
    m_city.clear();
    m_filteredCity.clear();
    fetchCity(stateId);
}

void MyDialog::chooseState(int index)
{
    // Combo indexes match m_state's order because rebuild() adds one item per state in that order.
    // Out-of-range indexes and states without an id are ignored.
    if (index < 0 || index >= m_state.size() || !m_state.at(index).id)
        return;
    takeState(*m_state.at(index).id);
    // Rebuilt at once so the city box empties while the new state's cities load.
    rebuild();
}

void MyDialog::chooseCity(int index)
{
    if (index < 0 || index >= m_city.size() || !m_city.at(index).id)
        return;
    // No rebuild is needed; the box already shows the chosen city.
    m_cityController = QString::number(*m_city.at(index).id);
}

void MyDialog::chooseCountry(int index)
{
    if (index >= 0 && index < m_countries.size())
        m_countryController = m_countries.at(index);
}

void MyDialog::rebuild()
{
    // The blockers keep clearing and refilling from emitting the boxes' signals, and release when
    // rebuild() returns.
    const QSignalBlocker stateBlocker(m_stateChoice);
    const QSignalBlocker cityBlocker(m_cityChoice);
    const QSignalBlocker countryBlocker(m_countryChoice);

    m_stateChoice->clear();
    // -1 leaves nothing chosen when the stored id is empty or absent from the list, e.g. before
    // the states load.
    int chosenState = -1;
    for (const Statie &state : std::as_const(m_state)) {
        // A state without an id gets an empty value, which never matches because an empty
        // m_stateController is skipped.
        const QString value = state.id ? QString::number(*state.id) : QString();
        if (!m_stateController.isEmpty() && value == m_stateController)
            chosenState = m_stateChoice->count();
        m_stateChoice->addItem(state.fullName.value_or(QString()), value);
    }
    m_stateChoice->setCurrentIndex(chosenState);

    m_cityChoice->clear();
    int chosenCity = -1;
    for (const City &city : std::as_const(m_city)) {
        const QString value = city.id ? QString::number(*city.id) : QString();
        if (!m_cityController.isEmpty() && value == m_cityController)
            chosenCity = m_cityChoice->count();
        m_cityChoice->addItem(city.name.value_or(QString()), value);
    }
    m_cityChoice->setCurrentIndex(chosenCity);

    m_countryChoice->clear();
    for (const QString &country : m_countries)
        m_countryChoice->addItem(country, country);
    // m_countries starts with an empty entry, so an empty choice is mapped to -1 rather than to
    // index 0. indexOf also gives -1 for a stored country that is in neither entry.
    m_countryChoice->setCurrentIndex(
        m_countryController.isEmpty() ? -1 : int(m_countries.indexOf(m_countryController)));
}

bool MyDialog::validate()
{
    bool valid = true;
    // Every required field is checked, without stopping at the first, so all errors show at once;
    // each hides again when its field is filled.
    for (const RequiredField &required : std::as_const(m_required)) {
        const bool empty = required.field->text().isEmpty();
        required.error->setText(requiredMessage);
        required.error->setVisible(empty);
        valid = valid && !empty;
    }
    const bool wholeNumber = addressNumberOf(m_numberController->text()).has_value();
    m_numberError->setText(numberMessage);
    m_numberError->setVisible(!wholeNumber);
    // The form is valid only when all four required fields have text and the number parses.
    return valid && wholeNumber;
}

void MyDialog::send()
{
    if (!validate())
        return;
    const QString name = m_nameController->text();
    // CPF and CEP go out as digits only, while the phone keeps its mask.
    const QString cpf = digitsOf(m_cpfController->text());
    const QString phone = m_phoneController->text();
    const QString email = m_emailController->text();
    const qint64 cityId = chosenId(m_cityController);
    const qint64 stateId = chosenId(m_stateController);
    const QString address = m_addressController->text();
    const QString zip = digitsOf(m_cepController->text());
    const QString neighborhood = m_neighborhoodController->text();
    // Safe to dereference: validate() has just required addressNumberOf to give a value.
    const qint64 number = *addressNumberOf(m_numberController->text());
    const QString complement = m_complementController->text();
    // Only a customer with an id is updated; a new form, or a customer without an id, creates one.
    if (m_customer && m_customer->id) {
        m_controller->updateCustomer(*m_customer->id, name, cpf, phone, email, cityId, stateId,
                                     address, zip, neighborhood, number, complement);
    } else {
        m_controller->create(name, cpf, phone, email, cityId, stateId, address, zip, neighborhood,
                             number, complement);
    }
    // The form closes right after the call, without waiting for the backend's answer.
    emit finished();
}

} // namespace pdv
