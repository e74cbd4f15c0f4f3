/*
 * Builds every text the appointment details show, and the record a status action sends, from one
 * appointment and the staff list. Missing texts fall back to "-" and unknown staff to "N/A". Times
 * go through appointment_clock, so the schedule shows the shop's clock while the status change
 * keeps UTC instants.
 */
#include "app/logic/appointment_details_texts.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

const QString dateTimeFormat = u"dd/MM/yyyy HH:mm"_s;

// An empty text counts as missing, just like an absent one.
QString orDash(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? *text : u"-"_s;
}

// A linear scan in which an absent id never matches; with duplicate ids the first member wins, and
// a nameless match also gives "N/A".
QString staffName(const QList<Professional> &staff, const std::optional<qint64> &id)
{
    for (const Professional &member : staff) {
        if (id && member.id == id)
            return member.name.value_or(u"N/A"_s);
    }
    return u"N/A"_s;
}

QString scheduledText(const AppoitmentModel &appointment)
{
    const std::optional<QDateTime> start = appointment_clock::instantOf(appointment.startedAt);
    const std::optional<QDateTime> end = appointment_clock::instantOf(appointment.endedAt);
    // Both ends must read: one bad time blanks the whole range instead of showing half of it.
    if (!start || !end)
        return u"-"_s;
    const WallClock shownStart = appointment_clock::shown(*start);
    const WallClock shownEnd = appointment_clock::shown(*end);
    // Only the start's date is shown, so an end past midnight shows its time alone, as in "22:00 -
    // 01:00".
    return shownStart.date.toString(u"dd/MM/yyyy"_s) + u' ' + shownStart.time.toString(u"HH:mm"_s) +
           u" - "_s + shownEnd.time.toString(u"HH:mm"_s);
}

} // namespace

AppointmentDetailsTexts AppointmentDetailsTexts::of(const AppoitmentModel &appointment,
                                                    const QList<Professional> &staff,
                                                    const QDateTime &now)
{
    AppointmentDetailsTexts texts;
    texts.customer = orDash(appointment.customerName);
    texts.phone = orDash(appointment.customerPhone);
    texts.email = orDash(appointment.customerEmail);
    texts.state = appointment_clock::stateOf(appointment, now);
    texts.stateText = appointment_clock::stateText(texts.state);
    texts.professional = staffName(staff, appointment.professionalId);
    texts.scheduled = scheduledText(appointment);
    texts.note = orDash(appointment.note);
    texts.createdBy = staffName(staff, appointment.createdById);
    texts.createdAt = createdText(appointment.createdAt);
    // The status itself decides, not the state drawn: a late appointment is still scheduled.
    if (appointment.status == u"CONFIRMED"_s)
        texts.actions = {Action::History, Action::NewSale, Action::Reopen};
    else
        texts.actions = {Action::History, Action::Edit, Action::Confirm, Action::Cancel};
    return texts;
}

QString AppointmentDetailsTexts::createdText(const std::optional<QDateTime> &createdAt)
{
    // An invalid time also gives "-", not an empty string.
    return createdAt && createdAt->isValid() ? createdAt->toString(dateTimeFormat) : u"-"_s;
}

AppointmentStatusChange AppointmentStatusChange::of(const AppoitmentModel &appointment,
                                                    const QString &status)
{
    // An absent id is sent as an empty string, and an unreadable time as an invalid QDateTime.
    return {
        appointment.id ? QString::number(*appointment.id) : QString(),
        appointment.professionalId,
        appointment.note.value_or(QString()),
        appointment.customerId,
        status,
        appointment.serviceId,
        appointment_clock::instantOf(appointment.startedAt).value_or(QDateTime()),
        appointment_clock::instantOf(appointment.endedAt).value_or(QDateTime()),
    };
}

} // namespace pdv
