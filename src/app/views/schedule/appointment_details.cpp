/*
 * Shows one appointment in a dialog, with the action buttons its state allows. Construction starts
 * load, which puts a spinner in place and finds the appointment by id in the backend's whole list.
 * load then fetches the staff, cached in m_professionals, and builds the lines through
 * showDetails; a missing appointment or staff shows the error form instead. The service name
 * arrives separately and replaces a small spinner. Every coroutine holds a QPointer to the dialog
 * or label and stops if it was deleted while waiting.
 */
#include "appointment_details.h"

#include "app/controllers/appointment_controller.h"
#include "app/logic/appointment_clock.h"
#include "app/logic/appointment_details_texts.h"
#include "app/tarvik_pdv.h"
#include "app/views/home_page/home_page.h"
#include "appointment_new.h"
#include "history_modal.h"
#include "schedule_entries.h"
#include "services/api/api_service_back_office.h"
#include "services/api/api_service_sales.h"
#include "ui/container.h"
#include "ui/elided_label.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace pdv {

namespace {

using Action = AppointmentDetailsTexts::Action;
using appointment_clock::State;

// The greens and reds of the actions are the state colours.
const QColor confirmedColor = schedule_entries::confirmedColour;
const QColor cancelColor = schedule_entries::lateColour;
const QColor questionColor = schedule_entries::scheduledColour;
const QColor primary(TarvikPDV::primaryColor);
// Width and height in pixels of every action icon; it is also set as each button's icon size, so
// the pixmaps are drawn at the size they are shown.
constexpr int actionIconSize = 18;

// The action glyphs the kit does not draw, on its 24-unit grid.
enum class DetailsGlyph
{
    History,
    Edit,
    Question,
};

QPixmap detailsPixmap(DetailsGlyph glyph, QColor color, int size)
{
    return ui::drawnPixmap(size, [glyph, color](QPainter &painter) {
        // Every glyph is stroked as an outline with round caps and joins; the Question glyph's dot
        // is the one filled shape.
        painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        switch (glyph) {
        case DetailsGlyph::History: {
            // A clock face whose rim turns back into an arrow.
            painter.drawArc(QRectF(4, 3, 17, 17), 200 * 16, -310 * 16);
            QPainterPath head;
            head.moveTo(2.5, 10.5);
            head.lineTo(4.6, 14);
            head.lineTo(7.8, 11.6);
            painter.drawPath(head);
            // The two hands: from the top to near the centre, then on towards the lower right.
            painter.drawPolyline(QPolygonF({{12.5, 7.5}, {12.5, 12}, {15.5, 14}}));
            break;
        }
        case DetailsGlyph::Edit: {
            QPainterPath pencil;
            pencil.moveTo(4, 20);
            pencil.lineTo(4.8, 15.6);
            pencil.lineTo(15.6, 4.8);
            pencil.lineTo(19.2, 8.4);
            pencil.lineTo(8.4, 19.2);
            pencil.closeSubpath();
            painter.drawPath(pencil);
            painter.drawLine(QPointF(13.2, 7.2), QPointF(16.8, 10.8));
            break;
        }
        case DetailsGlyph::Question: {
            painter.drawEllipse(QPointF(12, 12), 10, 10);
            QPainterPath hook;
            hook.moveTo(9, 9.5);
            hook.cubicTo(9, 5.8, 15, 5.8, 15, 9.5);
            hook.cubicTo(15, 11.8, 12, 11.8, 12, 14.2);
            painter.drawPath(hook);
            // The dot is filled, so the brush is set and the pen removed. This step comes last
            // because it changes the painter for anything drawn after it.
            painter.setBrush(color);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(12, 17.3), 1.3, 1.3);
            break;
        }
        }
    });
}

// A turning arc, drawn while something loads.
class ProgressSpinner : public QWidget
{
public:
    // The value goes from 0 to 360 once per second and repeats without end (a loop count of -1).
    // Each new value only schedules a repaint. The animation runs only while the spinner is shown,
    // since showEvent starts it and hideEvent stops it.
    explicit ProgressSpinner(int size, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_turn(new QVariantAnimation(this))
    {
        setFixedSize(size, size);
        m_turn->setStartValue(0);
        m_turn->setEndValue(360);
        m_turn->setDuration(1000);
        m_turn->setLoopCount(-1);
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is a tenth of the width but at least 2: a 40-pixel spinner gets 4 and an
        // 18-pixel one gets 2. The ring is inset by one pen width so the stroke is not clipped at
        // the edges.
        const qreal pen = std::max(2.0, width() / 10.0);
        painter.setPen(QPen(primary, pen, Qt::SolidLine, Qt::RoundCap));
        const QRectF ring = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
        // A 270° arc whose start moves clockwise as the value grows, because the start angle is
        // negated against Qt's counter-clockwise angles.
        painter.drawArc(ring, -m_turn->currentValue().toInt() * 16, 270 * 16);
    }

    void showEvent(QShowEvent *) override { m_turn->start(); }
    void hideEvent(QHideEvent *) override { m_turn->stop(); }

private:
    QVariantAnimation *m_turn;
};

// Only a text of the user's own, the note, runs onto more lines; any other value too long for
// the dialog (a name, an e-mail, a service) ends in "…" and shows whole in a tip.
QLabel *valueLabel(const QString &text, const QString &name, bool wraps = false)
{
    QLabel *label = wraps ? new QLabel(text) : new ui::ElidedLabel(text);
    label->setObjectName(name);
    label->setWordWrap(wraps);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(QStringLiteral("font-size: 14px; color: #1c1b1f;"));
    return label;
}

QLabel *statusChip(State state, const QString &text)
{
    // The background is the state's colour from schedule_entries, so the chip matches the
    // schedule's colours for the same state.
    auto *chip = new QLabel(text);
    chip->setObjectName(QStringLiteral("statusChip"));
    chip->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-size: 12px; "
                                       "font-weight: bold; padding: 4px 12px; border-radius: "
                                       "12px; }")
                            .arg(schedule_entries::colourOf(state).name()));
    // A fixed policy keeps the chip at the size of its text instead of stretching it across the
    // value column.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

struct ActionLook
{
    QString text;
    QString name;
    QColor color;
    QPixmap icon;
};

// Gives each action its button caption, object name, text colour and icon. Confirm gets the
// confirmed green and Cancel the late red; every other action uses the primary colour. The empty
// value after the switch is reached only by a value outside the enum.
ActionLook lookOf(Action action)
{
    switch (action) {
    case Action::History:
        return {QStringLiteral("HISTÓRICO"), QStringLiteral("historyAction"), primary,
                detailsPixmap(DetailsGlyph::History, primary, actionIconSize)};
    case Action::NewSale:
        return {QStringLiteral("CRIAR NOVA VENDA"), QStringLiteral("newSaleAction"), primary,
                ui::pixmap(ui::Glyph::Add, primary, actionIconSize)};
    case Action::Reopen:
        return {QStringLiteral("REABRIR"), QStringLiteral("reopenAction"), primary,
                ui::pixmap(ui::Glyph::Reply, primary, actionIconSize)};
    case Action::Edit:
        return {QStringLiteral("EDITAR"), QStringLiteral("editAction"), primary,
                detailsPixmap(DetailsGlyph::Edit, primary, actionIconSize)};
    case Action::Confirm:
        return {QStringLiteral("CONFIRMAR"), QStringLiteral("confirmAction"), confirmedColor,
                ui::pixmap(ui::Glyph::CheckCircle, confirmedColor, actionIconSize)};
    case Action::Cancel:
        return {QStringLiteral("EXCLUIR"), QStringLiteral("cancelAction"), cancelColor,
                ui::pixmap(ui::Glyph::Close, cancelColor, actionIconSize)};
    }
    return {};
}

} // namespace

// load is started here without being awaited: it runs up to its first co_await, and the rest
// continues when the backend answers, after the constructor has returned.
AppointmentDetails::AppointmentDetails(qint64 appointmentId, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("Detalhes do Compromisso"), parent)
    , m_appointmentId(appointmentId)
    , m_controller(ui::Container::instance().put<AppointmentController>(this))
{
    setObjectName(QStringLiteral("appointmentDetails"));
    setMinimumWidth(480);
    setMaximumWidth(720);
    load();
}

ui::Overlay *AppointmentDetails::open(qint64 appointmentId)
{
    // The dialog is created without a parent. closeDetails later finds the overlay returned here
    // by walking up the dialog's parents.
    return ui::OverlayHost::main()->show(new AppointmentDetails(appointmentId));
}

QCoro::Task<> AppointmentDetails::load()
{
    // The dialog can be closed while a request is out; alive is then null, and each resume checks
    // it before touching any member.
    const QPointer<AppointmentDetails> alive(this);
    showProgress();
    // getAppointments turns a failed request into an empty list, so a failure ends in the error
    // form below, just as an unknown id does.
    const QList<AppoitmentModel> appointments = co_await getAppointments();
    if (!alive)
        co_return;
    for (const AppoitmentModel &appointment : appointments) {
        if (appointment.id == m_appointmentId) {
            m_appointment = appointment;
            break;
        }
    }
    if (!m_appointment) {
        qWarning().noquote() << "Appointment" << m_appointmentId << "is not in the list";
        showErrorForm();
        co_return;
    }

    // Unlike the appointments request, a failed staff request is caught here, which leaves staff
    // empty so that the error form is shown.
    std::optional<QList<Professional>> staff;
    try {
        staff = co_await fetchProfessionals();
    } catch (const std::exception &error) {
        qWarning().noquote() << "The staff could not be loaded:" << error.what();
    }
    if (!alive)
        co_return;
    if (!staff) {
        showErrorForm();
        co_return;
    }
    showDetails(*staff);
}

QCoro::Task<QList<AppoitmentModel>> AppointmentDetails::getAppointments()
{
    try {
        co_return co_await ApiService::getAppointments();
    } catch (const std::exception &error) {
        qWarning().noquote() << "The appointments could not be loaded:" << error.what();
    }
    co_return {};
}

// Returns the cached staff when an earlier call has loaded it. Otherwise it builds a list whose
// first entry is "Indiferente" with default fields, followed by every user returned; for example,
// 3 users give 4 entries. The list is cached only while the dialog still exists but is returned
// either way. A failed request throws to the caller.
QCoro::Task<QList<Professional>> AppointmentDetails::fetchProfessionals()
{
    if (m_professionals)
        co_return *m_professionals;
    const QPointer<AppointmentDetails> alive(this);
    const QList<Professional> users = co_await ApiService::getProfessionals();
    // Every user, not only those who serve customers: the creator may be anyone.
    Professional anyone;
    anyone.name = QStringLiteral("Indiferente");
    QList<Professional> staff{anyone};
    staff.append(users);
    if (alive)
        m_professionals = staff;
    co_return staff;
}

// Fetches every service and returns the name of the matching one, or an empty string when that
// service has no name. An id missing from the list throws, as a failed request would.
QCoro::Task<QString> AppointmentDetails::getServiceName(qint64 serviceId)
{
    const QList<Service> services = co_await ApiService::getServices();
    for (const Service &service : services) {
        if (service.id == serviceId)
            co_return service.name.value_or(QString());
    }
    throw std::runtime_error("no service with id " + std::to_string(serviceId));
}

// The label comes as a QPointer because the dialog, and the label with it, may be gone when the
// name arrives. No service id or an empty name shows "N/A"; an error shows its message after
// "Error: ".
QCoro::Task<> AppointmentDetails::showServiceName(std::optional<qint64> serviceId,
                                                  QPointer<QLabel> value)
{
    QString text;
    if (serviceId) {
        try {
            text = co_await getServiceName(*serviceId);
        } catch (const std::exception &error) {
            text = QStringLiteral("Error: ") + QString::fromUtf8(error.what());
        }
    }
    if (!value)
        co_return;
    value->setText(text.isEmpty() ? QStringLiteral("N/A") : text);
    value->show();
    // The spinner is found by its object name among the direct children of the label's parent, so
    // both must stay as showDetails builds them. deleteLater removes it once control returns to
    // the event loop.
    if (auto *progress = value->parentWidget()->findChild<QWidget *>(
            QStringLiteral("serviceProgress"), Qt::FindDirectChildrenOnly))
        progress->deleteLater();
}

// The history is fetched only when asked for. A failed request is only logged, and the modal is
// not opened if the dialog closed in the meantime.
QCoro::Task<> AppointmentDetails::openHistory()
{
    const QPointer<AppointmentDetails> alive(this);
    QList<AppoitmentModel> history;
    try {
        history = co_await ApiService::getHistoryAppointment(m_appointmentId);
    } catch (const std::exception &error) {
        // The details stay as they are.
        qWarning().noquote() << "The appointment's history could not be loaded:" << error.what();
        co_return;
    }
    if (!alive)
        co_return;
    HistoryModal::open(history);
}

void AppointmentDetails::showProgress()
{
    // A centred 40-pixel spinner with 24 pixels above and below; showDetails or showErrorForm
    // later replaces it through setContent.
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("detailsProgress"));
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 24, 0, 24);
    row->addWidget(new ProgressSpinner(40), 0, Qt::AlignCenter);
    setContent(holder);
}

void AppointmentDetails::showErrorForm()
{
    titleLabel()->setText(QStringLiteral("Erro"));
    auto *message = new QLabel(QStringLiteral("Ocorreu um erro ao buscar os appointments."));
    message->setObjectName(QStringLiteral("detailsError"));
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("font-size: 16px; color: #49454f;"));
    setContent(message);
    QPushButton *close = addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("detailsErrorClose"));
    // "Fechar" dismisses the enclosing overlay through closeDetails.
    connect(close, &QPushButton::clicked, this, &AppointmentDetails::closeDetails);
}

void AppointmentDetails::showDetails(const QList<Professional> &staff)
{
    // The texts are built from the appointment, the staff and the current UTC time, and they also
    // list which actions the buttons offer.
    const AppointmentDetailsTexts texts =
        AppointmentDetailsTexts::of(*m_appointment, staff, QDateTime::currentDateTimeUtc());

    auto *lines = new QWidget;
    lines->setObjectName(QStringLiteral("detailsLines"));
    auto *grid = new QGridLayout(lines);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);
    // A value that wraps takes the column's width: the grid gives its row the height of the
    // lines at that width, and a value drawn narrower would need more lines than that.
    const auto addLine = [grid](const QString &label, QWidget *value,
                                Qt::Alignment placed = Qt::AlignLeft | Qt::AlignTop) {
        // rowCount points past the rows in use, so each line lands below the previous one, in the
        // order added.
        const int row = grid->rowCount();
        auto *name = new QLabel(label);
        name->setObjectName(QStringLiteral("detailsLabel"));
        name->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold;"));
        grid->addWidget(name, row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(value, row, 1, placed);
    };
    addLine(QStringLiteral("Cliente"), valueLabel(texts.customer, QStringLiteral("customerValue")));
    addLine(QStringLiteral("Telefone"), valueLabel(texts.phone, QStringLiteral("phoneValue")));
    addLine(QStringLiteral("E-mail"), valueLabel(texts.email, QStringLiteral("emailValue")));
    addLine(QStringLiteral("Status"), statusChip(texts.state, texts.stateText));
    addLine(QStringLiteral("Profissional"),
            valueLabel(texts.professional, QStringLiteral("professionalValue")));

    // The service cell starts as an 18-pixel spinner beside a hidden, empty label. showServiceName
    // later fills and shows the label and removes the spinner by the name serviceProgress, so that
    // name and the shared parent must be kept.
    auto *service = new QWidget;
    auto *serviceRow = new QHBoxLayout(service);
    serviceRow->setContentsMargins(0, 0, 0, 0);
    auto *progress = new ProgressSpinner(18, service);
    progress->setObjectName(QStringLiteral("serviceProgress"));
    serviceRow->addWidget(progress);
    QLabel *serviceValue = valueLabel(QString(), QStringLiteral("serviceValue"));
    serviceValue->setParent(service);
    serviceValue->hide();
    serviceRow->addWidget(serviceValue);
    addLine(QStringLiteral("Serviço"), service);

    addLine(QStringLiteral("Horario Agendado"),
            valueLabel(texts.scheduled, QStringLiteral("scheduledValue")));
    addLine(QStringLiteral("Observações"),
            valueLabel(texts.note, QStringLiteral("noteValue"), true), Qt::AlignTop);
    addLine(QStringLiteral("Criado por"),
            valueLabel(texts.createdBy, QStringLiteral("createdByValue")));
    addLine(QStringLiteral("Criado em"),
            valueLabel(texts.createdAt, QStringLiteral("createdAtValue")));
    setContent(lines);

    // One button per action the texts allow, in their order. Each lambda copies its action, so
    // every button keeps its own.
    for (Action action : texts.actions) {
        const ActionLook look = lookOf(action);
        QPushButton *button = addAction(look.text);
        button->setObjectName(look.name);
        button->setIcon(QIcon(look.icon));
        button->setIconSize(QSize(actionIconSize, actionIconSize));
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(look.color.name()));
        connect(button, &QPushButton::clicked, this, [this, action] {
            switch (action) {
            case Action::History:
                openHistory();
                break;
            case Action::NewSale:
                // On top of the current pages: this dialog and its page stay beneath.
                ui::Navigator::main()->push(new HomePage(HomePage::newSale));
                break;
            case Action::Reopen:
                changeStatus(QStringLiteral("SCHEDULED"));
                break;
            case Action::Edit:
                editAppointment();
                break;
            case Action::Confirm:
                changeStatus(QStringLiteral("CONFIRMED"));
                break;
            case Action::Cancel:
                askToCancel();
                break;
            }
        });
    }

    // Started last, without awaiting, once serviceValue is in place: the dialog shows at once and
    // the name fills in when it arrives.
    showServiceName(m_appointment->serviceId, serviceValue);
}

void AppointmentDetails::sendStatus(const QString &status)
{
    // updateAppointment takes these fields one by one, so the change is built from the current
    // appointment and carries them along with the new status.
    const AppointmentStatusChange change = AppointmentStatusChange::of(*m_appointment, status);
    m_controller->updateAppointment(change.appointmentId, change.professionalId, change.note,
                                    change.customerId, change.status, change.serviceId,
                                    change.start, change.end);
}

void AppointmentDetails::changeStatus(const QString &status)
{
    sendStatus(status);
    // At once: the controller reports the outcome over whatever is left.
    closeDetails();
}

void AppointmentDetails::askToCancel()
{
    // The question is asked in a second dialog shown over this one. CANCELAR only dismisses that
    // overlay, and OK is the primary action.
    auto *card = new ui::AlertDialog(QString());
    card->setObjectName(QStringLiteral("cancelConfirmation"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("cancelQuestionIcon"));
    icon->setPixmap(detailsPixmap(DetailsGlyph::Question, questionColor, 64));
    icon->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(QStringLiteral("Deseja excluir o agendamento?"));
    text->setObjectName(QStringLiteral("cancelQuestion"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size: 18px;"));
    column->addWidget(icon);
    column->addWidget(text);
    card->setContent(content);
    card->setMinimumWidth(360);
    QPushButton *ok = card->addAction(QStringLiteral("OK"));
    QPushButton *cancel = card->addAction(QStringLiteral("CANCELAR"));
    card->setPrimaryAction(ok);
    ui::Overlay *overlay = ui::OverlayHost::main()->show(card);
    connect(cancel, &QPushButton::clicked, overlay, &ui::Overlay::dismiss);
    const QPointer<AppointmentDetails> alive(this);
    // The connection lives with the card, not with this dialog. OK sends CANCELED only if this
    // dialog still exists, then closes the overlays down to the first route, which takes both
    // dialogs away.
    connect(ok, &QPushButton::clicked, card, [alive] {
        if (alive)
            alive->sendStatus(QStringLiteral("CANCELED"));
        ui::OverlayHost::main()->closeDownToFirstRoute();
    });
}

void AppointmentDetails::editAppointment()
{
    // The form opens at the appointment's start as the clock shows it; when startedAt yields no
    // instant, the current time is used instead.
    const std::optional<QDateTime> start = appointment_clock::instantOf(m_appointment->startedAt);
    const WallClock shownStart =
        appointment_clock::shown(start.value_or(QDateTime::currentDateTimeUtc()));
    AppointmentNew::open(shownStart, m_appointment);
}

void AppointmentDetails::closeDetails()
{
    // Dismisses the first Overlay found among the dialog's ancestors; when no overlay is above,
    // nothing happens.
    for (QWidget *above = parentWidget(); above; above = above->parentWidget()) {
        if (auto *overlay = qobject_cast<ui::Overlay *>(above)) {
            overlay->dismiss();
            return;
        }
    }
}

} // namespace pdv
