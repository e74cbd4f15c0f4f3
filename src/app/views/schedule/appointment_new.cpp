/*
 * Builds the form for booking a new appointment or editing a given one, and hands the result to
 * AppointmentController. Each of the three nested filter widgets owns a button or combo and holds
 * its value. A pick is reported through a callback that updates the shared AppointmentTimes and
 * refreshes the read-only end-time field. The professional and service lists are fetched
 * asynchronously after construction; each answer stores its list and calls rebuild, which refills
 * both combos and reselects the stored ids. Submit checks the combos, sends create or update, and
 * closes the overlays down to the first route.
 */
#include "appointment_new.h"

#include "app/controllers/appointment_controller.h"
#include "app/tarvik_pdv.h"
#include "app/views/customers/modal_sales_type.h"
#include "app/views/sales/sales_icons.h"
#include "services/api/api_service_sales.h"
#include "ui/container.h"
#include "ui/icons.h"
#include "ui/overlay_host.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <exception>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

const QColor primary = QColor::fromRgba(TarvikPDV::primaryColor);
const QColor iconGrey = QColor::fromRgba(0xFF5F6368);
const QString noneValue = u"none"_s;
const QString dateFormat = u"dd/MM/yyyy"_s;
const QString timeFormat = u"HH:mm"_s;
// The range the calendar picker lets the user move and choose within.
const QDate firstPickableDate(2000, 1, 1);
const QDate lastPickableDate(2100, 1, 1);

// The locale given to the date and time pickers, so month names, weekday names and time input
// follow Brazilian Portuguese.
QLocale brazil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// The coordinates lie on a 24-unit grid: a circle centred at 12,12 with radius 9, one hand up to
// 12,7 and one down-right to 15.5,14, stroked with round caps and no fill.
QPixmap clockPixmap(QColor color, int size)
{
    return ui::drawnPixmap(size, [color](QPainter &painter) {
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(12, 12), 9, 9);
        painter.drawLine(QPointF(12, 12), QPointF(12, 7));
        painter.drawLine(QPointF(12, 12), QPointF(15.5, 14));
    });
}

// One pixmap per size (16, 24 and 48), so QIcon can choose the closest one for the size at which
// the icon is drawn.
QIcon clockIcon(QColor color)
{
    QIcon icon;
    for (const int size : {16, 24, 48})
        icon.addPixmap(clockPixmap(color, size));
    return icon;
}

QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(u"font-weight: bold; font-size: 14px; color: #1c1b1f;"_s);
    return label;
}

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(u"font-size: 12px; color: #49454f;"_s);
    return label;
}

// Starts hidden; validate sets its text and shows it for a missing choice, and a real choice in
// the combo hides it again.
QLabel *errorLabel(const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setStyleSheet(u"color: #b3261e; font-size: 12px;"_s);
    label->hide();
    return label;
}

// A caption over its field, as an outlined field with its label reads.
QWidget *captioned(const QString &text, QWidget *field, QLabel *error = nullptr)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(caption(text));
    layout->addWidget(field);
    if (error)
        layout->addWidget(error);
    // The stretch keeps caption, field and error at the top when a neighbour in the same row is
    // taller.
    layout->addStretch();
    return column;
}

// Set on the form, so it reaches every matching widget inside it; the disabled line edits
// (customer and end time) get the grey look.
const QString fieldStyle =
    u"QPushButton, QLineEdit, QPlainTextEdit { border: 1px solid #79747e; "
    u"border-radius: 4px; padding: 6px 10px; background: white; color: #1c1b1f; "
    u"font-size: 14px; text-align: left; }"
    u"QLineEdit:disabled { color: #49454f; background: #f4f4f4; border-color: #c4c4c4; }"
    u"QPushButton:hover { border-color: #00374b; }"_s;

// A picker's card: the picker and "CANCELAR" / "OK", which Enter presses. A dismissal changes
// nothing.
struct PickerCard
{
    ui::AlertDialog *card;
    QPushButton *ok;
};

// The first action added is "CANCELAR"; showPicker depends on that order when it wires
// actions().constFirst() to dismiss.
PickerCard pickerCard(const QString &title, const QString &objectName, QWidget *picker)
{
    auto *card = new ui::AlertDialog(title);
    card->setObjectName(objectName);
    card->setContent(picker);
    // Focus given to the card passes to the picker, so keys reach the calendar or time edit
    // without a click first.
    card->setFocusProxy(picker);
    QPushButton *cancel = card->addAction(u"CANCELAR"_s);
    cancel->setObjectName(u"pickerCancel"_s);
    QPushButton *ok = card->addAction(u"OK"_s);
    ok->setObjectName(u"pickerOk"_s);
    card->setPrimaryAction(ok);
    return PickerCard{card, ok};
}

// Shows the card and closes it with "CANCELAR" or once chosen runs.
void showPicker(const PickerCard &picker, const std::function<void()> &chosen)
{
    // The overlay is the receiver of both connections, so they are dropped when it is destroyed.
    ui::Overlay *overlay = ui::OverlayHost::main()->show(picker.card);
    const QPointer<ui::Overlay> alive(overlay);
    QObject::connect(picker.card->actions().constFirst(), &QPushButton::clicked, overlay,
                     &ui::Overlay::dismiss);
    // chosen() runs before dismiss, and the QPointer is tested afterwards since the overlay could
    // be gone by then.
    QObject::connect(picker.ok, &QPushButton::clicked, overlay, [alive, chosen] {
        chosen();
        if (alive)
            alive->dismiss();
    });
}

QPushButton *pickerButton(const QString &objectName, const QIcon &icon, const QString &text)
{
    auto *button = new QPushButton(icon, text);
    button->setObjectName(objectName);
    button->setIconSize(QSize(20, 20));
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The day of the appointment: "dd/MM/yyyy" with a calendar icon; a tap opens a date picker.
class AppointmentNew::FilterDate : public QWidget
{
public:
    using Callback = std::function<void(QDate)>;

    // The button text starts from initial; every later pick overwrites it in pick.
    FilterDate(QDate initial, Callback onPicked)
        : m_date(initial)
        , m_onPicked(std::move(onPicked))
        , m_button(pickerButton(u"appointmentDate"_s, ui::icon(ui::Glyph::Calendar, iconGrey),
                                initial.toString(dateFormat)))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(captioned(u"Data de Agendamento"_s, m_button));
        connect(m_button, &QPushButton::clicked, this, [this] { openPicker(); });
    }

private:
    // A new calendar and card are built on every tap, starting at the last picked date rather than
    // the form's original one.
    void openPicker()
    {
        auto *calendar = new QCalendarWidget;
        calendar->setObjectName(u"appointmentDateCalendar"_s);
        calendar->setLocale(brazil());
        calendar->setDateRange(firstPickableDate, lastPickableDate);
        calendar->setSelectedDate(m_date);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setMinimumSize(360, 260);
        const PickerCard picker =
            pickerCard(u"Selecionar data"_s, u"appointmentDatePicker"_s, calendar);
        // Both are guarded because the card can outlive this widget or its calendar; the callback
        // then does nothing.
        const QPointer<FilterDate> alive(this);
        const QPointer<QCalendarWidget> source(calendar);
        showPicker(picker, [alive, source] {
            if (alive && source)
                alive->pick(source->selectedDate());
        });
        // A double click or Enter on a day chooses it at once.
        connect(calendar, &QCalendarWidget::activated, picker.ok, &QPushButton::click);
    }

    // The stored date and the button text change before the callback, so the form's handler runs
    // with the widget already showing the new date.
    void pick(QDate date)
    {
        m_date = date;
        m_button->setText(date.toString(dateFormat));
        m_onPicked(date);
    }

    QDate m_date;
    Callback m_onPicked;
    QPushButton *m_button;
};

// The start time: "HH:mm" with a clock icon; a tap opens a time picker.
class AppointmentNew::FilterTime : public QWidget
{
public:
    using Callback = std::function<void(QTime)>;

    FilterTime(QTime initial, Callback onPicked)
        : m_time(initial)
        , m_onPicked(std::move(onPicked))
        , m_button(
              pickerButton(u"appointmentTime"_s, clockIcon(iconGrey), initial.toString(timeFormat)))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(captioned(u"Horário de Agendamento"_s, m_button));
        connect(m_button, &QPushButton::clicked, this, [this] { openPicker(); });
    }

private:
    // Wrapping lets the time step past 23:59 to 00:00 and back instead of stopping at the ends;
    // only the QTime reaches the callback, so the date is untouched.
    void openPicker()
    {
        auto *edit = new QTimeEdit(m_time);
        edit->setObjectName(u"appointmentTimeEdit"_s);
        edit->setDisplayFormat(timeFormat);
        edit->setLocale(brazil());
        edit->setWrapping(true);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMinimumSize(220, 56);
        edit->setStyleSheet(u"font-size: 28px;"_s);
        const PickerCard picker =
            pickerCard(u"Selecionar horário"_s, u"appointmentTimePicker"_s, edit);
        // Same guard as the date picker: a late OK after this widget or the time edit is gone does
        // nothing.
        const QPointer<FilterTime> alive(this);
        const QPointer<QTimeEdit> source(edit);
        showPicker(picker, [alive, source] {
            if (alive && source)
                alive->pick(source->time());
        });
    }

    void pick(QTime time)
    {
        m_time = time;
        m_button->setText(time.toString(timeFormat));
        m_onPicked(time);
    }

    QTime m_time;
    Callback m_onPicked;
    QPushButton *m_button;
};

// The length: a drop-down of the offered lengths. A length that is not offered shows no item.
class AppointmentNew::FilterDuration : public QWidget
{
public:
    using Callback = std::function<void(qint64)>;

    FilterDuration(qint64 initial, Callback onChosen)
        : m_onChosen(std::move(onChosen))
        , m_choice(new QComboBox)
    {
        m_choice->setObjectName(u"appointmentDuration"_s);
        m_choice->setMinimumHeight(40);
        for (const qint64 duration : AppointmentTimes::durations())
            m_choice->addItem(AppointmentTimes::durationText(duration), duration);
        // A length that durationIndex does not find gives -1, which leaves the combo with no
        // current item, so it starts blank until the user chooses.
        m_choice->setCurrentIndex(AppointmentTimes::durationIndex(initial).value_or(-1));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(captioned(u"Duração do Agendamento"_s, m_choice));
        // activated fires only on a user choice; the index maps back to durations() because the
        // items were added in that order.
        connect(m_choice, &QComboBox::activated, this, [this](int index) {
            if (index >= 0)
                m_onChosen(AppointmentTimes::durations().at(index));
        });
    }

private:
    Callback m_onChosen;
    QComboBox *m_choice;
};

AppointmentNew::AppointmentNew(WallClock date, std::optional<AppoitmentModel> appointment,
                               QWidget *parent)
    : ui::AlertDialog(appointment ? u"Editar Agendamento"_s : u"Novo Agendamento"_s, parent)
    , m_appointment(std::move(appointment))
    , m_controller(ui::Container::instance().put<AppointmentController>(this))
    , m_times(date)
    , m_customerField(new QLineEdit)
    , m_professionalChoice(new QComboBox)
    , m_professionalError(errorLabel(u"appointmentProfessionalError"_s))
    , m_serviceChoice(new QComboBox)
    , m_serviceError(errorLabel(u"appointmentServiceError"_s))
    , m_endTimeField(new QLineEdit)
    , m_noteController(new QPlainTextEdit)
{
    setObjectName(u"appointmentNew"_s);
    setFixedWidth(dialogWidth);
    titleLabel()->setStyleSheet(u"font-size: 20px; font-weight: bold;"_s);

    // For an edit the form starts from the appointment's customer, professional, service and note,
    // and ofAppointment rebuilds the times from the given date and the appointment.
    if (m_appointment) {
        m_customerId = m_appointment->customerId;
        m_customerName = m_appointment->customerName;
        if (m_appointment->professionalId)
            m_professionalController = QString::number(*m_appointment->professionalId);
        m_noteController->setPlainText(m_appointment->note.value_or(QString()));
        m_professionalId = m_appointment->professionalId;
        m_serviceId = m_appointment->serviceId;
        m_times = AppointmentTimes::ofAppointment(date, *m_appointment);
    }

    auto *form = new QWidget;
    form->setObjectName(u"appointmentForm"_s);
    form->setStyleSheet(fieldStyle);
    auto *rows = new QVBoxLayout(form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);

    rows->addWidget(heading(u"Cliente:"_s));
    m_customerField->setObjectName(u"appointmentCustomer"_s);
    // Disabled so it cannot be typed in; the customer is set only through the search button's
    // modal and handleSelectedCustomer.
    m_customerField->setEnabled(false);
    m_customerField->setMinimumHeight(40);
    m_customerField->setText(m_customerName.value_or(QString()));
    auto *search = new QPushButton(salesIcon(SalesGlyph::Search, primary, 24), QString());
    search->setObjectName(u"appointmentCustomerSearch"_s);
    search->setIconSize(QSize(24, 24));
    search->setFixedSize(40, 40);
    search->setCursor(Qt::PointingHandCursor);
    search->setToolTip(u"Pesquisar"_s);
    auto *customerRow = new QHBoxLayout;
    customerRow->addWidget(m_customerField, 1);
    customerRow->addWidget(search);
    rows->addLayout(customerRow);

    rows->addWidget(heading(u"Profissional:"_s));
    m_professionalChoice->setObjectName(u"appointmentProfessional"_s);
    m_professionalChoice->setPlaceholderText(u"Profissional"_s);
    m_professionalChoice->setMinimumHeight(40);
    rows->addWidget(m_professionalChoice);
    rows->addWidget(m_professionalError);

    rows->addWidget(heading(u"Serviço:"_s));
    m_serviceChoice->setObjectName(u"appointmentService"_s);
    m_serviceChoice->setPlaceholderText(u"Serviço"_s);
    m_serviceChoice->setMinimumHeight(40);
    rows->addWidget(m_serviceChoice);
    rows->addWidget(m_serviceError);

    // The filters' callbacks and the customer modal may fire after the form is destroyed, so each
    // checks this guard before touching members.
    const QPointer<AppointmentNew> self(this);
    rows->addWidget(heading(u"Data / Hora"_s));
    auto *whenRow = new QHBoxLayout;
    // Each filter writes its part into m_times and refreshes the end time, which is derived from
    // date, start and length together.
    whenRow->addWidget(new FilterDate(m_times.selectedDate(),
                                      [self](QDate picked) {
                                          if (!self)
                                              return;
                                          self->m_times.setDate(picked);
                                          self->showEndTime();
                                      }),
                       1);
    whenRow->addWidget(new FilterTime(m_times.selectedTime(),
                                      [self](QTime picked) {
                                          if (!self)
                                              return;
                                          self->m_times.setTime(picked);
                                          self->showEndTime();
                                      }),
                       1);
    rows->addLayout(whenRow);

    rows->addWidget(heading(u"Duração"_s));
    auto *lengthRow = new QHBoxLayout;
    lengthRow->addWidget(new FilterDuration(m_times.selectedDuration(),
                                            [self](qint64 chosen) {
                                                if (!self)
                                                    return;
                                                self->m_times.setDuration(chosen);
                                                self->showEndTime();
                                            }),
                         1);
    m_endTimeField->setObjectName(u"appointmentEndTime"_s);
    m_endTimeField->setEnabled(false);
    m_endTimeField->setMinimumHeight(40);
    m_endTimeField->addAction(clockIcon(iconGrey), QLineEdit::LeadingPosition);
    lengthRow->addWidget(captioned(u"Horário de Encerramento"_s, m_endTimeField), 1);
    rows->addLayout(lengthRow);

    rows->addWidget(heading(u"Observações:"_s));
    m_noteController->setObjectName(u"appointmentNote"_s);
    m_noteController->setPlaceholderText(u"Observações"_s);
    m_noteController->setFixedHeight(96);
    rows->addWidget(m_noteController);
    setContent(form);

    QPushButton *cancel = addAction(u"CANCELAR"_s);
    cancel->setObjectName(u"appointmentCancel"_s);
    QPushButton *submitButton = addAction(m_appointment ? u"EDITAR"_s : u"CRIAR"_s);
    submitButton->setObjectName(u"appointmentSubmit"_s);

    // "CANCELAR" only emits finished, which open connects to dismissing the overlay; submit closes
    // through OverlayHost instead.
    connect(cancel, &QPushButton::clicked, this, &AppointmentNew::finished);
    connect(submitButton, &QPushButton::clicked, this, &AppointmentNew::submit);
    setPrimaryAction(submitButton);
    connect(search, &QPushButton::clicked, this, [self] {
        // The modal's answer may carry no id; handleSelectedCustomer still stores and shows the
        // name.
        ModalSalesType::open([self](std::optional<qint64> id, const QString &name) {
            if (self)
                self->handleSelectedCustomer(id, name);
        });
    });
    connect(m_professionalChoice, &QComboBox::activated, this, &AppointmentNew::chooseProfessional);
    connect(m_serviceChoice, &QComboBox::activated, this, &AppointmentNew::chooseService);

    // rebuild runs first so both combos hold their placeholder, and for an edit the stored ids
    // wait for their lists; each fetch then calls rebuild again, in whichever order they answer.
    rebuild();
    showEndTime();
    fetchProfissionals();
    fetchServices();
}

// The form goes on the main overlay host; only finished dismisses it from here.
ui::Overlay *AppointmentNew::open(WallClock date, std::optional<AppoitmentModel> appointment)
{
    auto *form = new AppointmentNew(date, std::move(appointment));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(form);
    connect(form, &AppointmentNew::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

// On failure the warning is logged and the combos keep what they had. alive is checked after the
// await because the form can be destroyed while the request runs.
QCoro::Task<> AppointmentNew::fetchProfissionals()
{
    const QPointer<AppointmentNew> alive(this);
    QList<Professional> answer;
    try {
        answer = co_await ApiService::getProfessionals();
    } catch (const std::exception &error) {
        qWarning().noquote() << "The professionals could not be loaded:" << error.what();
        co_return;
    }
    if (!alive)
        co_return;
    m_allprofessional = answer;
    rebuild();
}

// Same shape as fetchProfissionals: a failure is only logged, and the result is dropped if the
// form is gone.
QCoro::Task<> AppointmentNew::fetchServices()
{
    const QPointer<AppointmentNew> alive(this);
    QList<Service> answer;
    try {
        answer = co_await ApiService::getServices();
    } catch (const std::exception &error) {
        qWarning().noquote() << "The services could not be loaded:" << error.what();
        co_return;
    }
    if (!alive)
        co_return;
    m_allservices = answer;
    rebuild();
}

// id may be empty while name is set; the stored name and the field show it either way.
void AppointmentNew::handleSelectedCustomer(std::optional<qint64> id, const QString &name)
{
    m_customerName = name;
    m_customerId = id;
    m_customerField->setText(name);
}

void AppointmentNew::rebuild()
{
    // No signal from either combo is emitted while it is cleared, refilled and reselected.
    const QSignalBlocker professionalBlocker(m_professionalChoice);
    const QSignalBlocker serviceBlocker(m_serviceChoice);
    const auto idText = [](const std::optional<qint64> &id) {
        return id ? QString::number(*id) : QString();
    };

    // Item data is the id as decimal text, with noneValue for the placeholder; chooseProfessional,
    // chooseService and validate all read that data.
    m_professionalChoice->clear();
    m_professionalChoice->addItem(u"Selecionar o profissional"_s, noneValue);
    const Professional *edited = nullptr;
    // Users without an id are skipped. PROFESSIONAL users become items; of the others, only the
    // first whose id equals m_professionalController is remembered.
    for (const Professional &user : std::as_const(m_allprofessional)) {
        if (!user.id)
            continue;
        if (user.profile == u"PROFESSIONAL"_s)
            m_professionalChoice->addItem(user.name.value_or(QString()), idText(user.id));
        else if (!edited && idText(user.id) == m_professionalController)
            edited = &user;
    }
    // The edited appointment may belong to a user who no longer serves customers: it keeps
    // that user, shown after the professionals.
    if (edited && m_professionalChoice->findData(m_professionalController) < 0)
        m_professionalChoice->addItem(edited->name.value_or(QString()), m_professionalController);
    // Example: m_professionalId 42 with no item "42" yet, because the list has not arrived, gives
    // -1, so index 0, the placeholder, is selected.
    const int professional =
        m_professionalId ? m_professionalChoice->findData(idText(m_professionalId)) : -1;
    m_professionalChoice->setCurrentIndex(professional < 0 ? 0 : professional);

    m_serviceChoice->clear();
    m_serviceChoice->addItem(u"Selecionar o Serviço"_s, noneValue);
    // Only services with an id are listed, in the order received.
    for (const Service &service : std::as_const(m_allservices)) {
        if (service.id)
            m_serviceChoice->addItem(service.name.value_or(QString()), idText(service.id));
    }
    const int service = m_serviceId ? m_serviceChoice->findData(idText(m_serviceId)) : -1;
    m_serviceChoice->setCurrentIndex(service < 0 ? 0 : service);
}

// The end comes from m_times, formatted as HH:mm; the field is read-only and only shows it.
void AppointmentNew::showEndTime()
{
    m_endTimeField->setText(m_times.endTime().toString(timeFormat));
}

// The placeholder clears the id but leaves the error label as it is; any other item sets the id
// parsed from its decimal text and hides the error.
void AppointmentNew::chooseProfessional(int index)
{
    const QString value = m_professionalChoice->itemData(index).toString();
    if (value == noneValue) {
        m_professionalId.reset();
        return;
    }
    m_professionalId = value.toLongLong();
    m_professionalError->hide();
}

void AppointmentNew::chooseService(int index)
{
    const QString value = m_serviceChoice->itemData(index).toString();
    if (value == noneValue) {
        m_serviceId.reset();
        return;
    }
    m_serviceId = value.toLongLong();
    m_serviceError->hide();
}

// Reads the combos' current data, not the stored ids, so a choice counts only once its list has
// been loaded and selected. Each error label is shown for a missing choice and hidden otherwise.
bool AppointmentNew::validate()
{
    const bool professional = m_professionalChoice->currentData().toString() != noneValue;
    const bool service = m_serviceChoice->currentData().toString() != noneValue;
    m_professionalError->setText(u"Por favor, selecione um profissional."_s);
    m_professionalError->setVisible(!professional);
    m_serviceError->setText(u"Por favor, selecione um serviço."_s);
    m_serviceError->setVisible(!service);
    return professional && service;
}

// An edit is sent with status SCHEDULED and the appointment id as text, empty when the model has
// none; a new appointment goes to create. Both take start and end from m_times.
void AppointmentNew::submit()
{
    if (!validate())
        return;
    const QString note = m_noteController->toPlainText();
    if (m_appointment) {
        const QString id = m_appointment->id ? QString::number(*m_appointment->id) : QString();
        m_controller->updateAppointment(id, m_professionalId, note, m_customerId, u"SCHEDULED"_s,
                                        m_serviceId, m_times.start(), m_times.end());
    } else {
        m_controller->create(m_professionalId, note, m_customerId, m_serviceId, m_times.start(),
                             m_times.end());
    }
    // The form, and for an edit the details beneath it, go before the backend answers.
    ui::OverlayHost::main()->closeDownToFirstRoute();
}

} // namespace pdv
