#include "schedule_entries.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pdv::schedule_entries {

namespace {

QString idText(const AppoitmentModel &appointment)
{
    return appointment.id ? QString::number(*appointment.id) : u"null"_s;
}

// An appointment may be booked without a customer; its entry then shows the time alone.
QString customerPart(const AppoitmentModel &appointment)
{
    const QString name = appointment.customerName.value_or(QString());
    return name.isEmpty() ? QString() : u" - "_s + name;
}

} // namespace

QColor colourOf(appointment_clock::State state)
{
    switch (state) {
    case appointment_clock::State::Late:
        return lateColour;
    case appointment_clock::State::Confirmed:
        return confirmedColour;
    case appointment_clock::State::Scheduled:
    case appointment_clock::State::Canceled:
        break;
    }
    return scheduledColour;
}

QList<Professional> filterListOf(const QList<Professional> &users)
{
    Professional anyone;
    anyone.name = u"Indiferente"_s;
    QList<Professional> list{anyone};
    for (const Professional &user : users) {
        if (user.profile == u"PROFESSIONAL"_s)
            list.append(user);
    }
    return list;
}

Mapped calendarEntries(const QList<AppoitmentModel> &appointments,
                       const QList<Professional> &filterList,
                       std::optional<qint64> selectedProfessionalId, const QDateTime &now)
{
    Mapped mapped;
    for (const AppoitmentModel &appointment : appointments) {
        const appointment_clock::State state = appointment_clock::stateOf(appointment, now);
        if (state == appointment_clock::State::Canceled)
            continue;
        // An appointment without a professional falls to "Indiferente", which has no id either.
        const auto professional =
            std::find_if(filterList.cbegin(), filterList.cend(), [&](const Professional &entry) {
                return entry.id == appointment.professionalId;
            });
        if (professional == filterList.cend()) {
            mapped.skipped.append(idText(appointment));
            continue;
        }
        if (selectedProfessionalId && professional->id != selectedProfessionalId)
            continue;
        const std::optional<QDateTime> start = appointment_clock::instantOf(appointment.startedAt);
        const std::optional<QDateTime> end = appointment_clock::instantOf(appointment.endedAt);
        // The id is the entry's only way back to the appointment's details.
        if (!start || !end || !appointment.id) {
            mapped.skipped.append(idText(appointment));
            continue;
        }
        ui::CalendarEntry entry;
        entry.start = appointment_clock::shown(*start);
        entry.end = appointment_clock::shown(*end);
        // The avatar part is never drawn as text: without an address the default avatar shows.
        entry.subject = professional->avatarUrl.value_or(u"null"_s) + u' ' +
                        entry.start.time.toString(u"HH:mm"_s) + customerPart(appointment);
        entry.colour = colourOf(state);
        entry.notes = QString::number(*appointment.id);
        mapped.entries.append(entry);
    }
    return mapped;
}

} // namespace pdv::schedule_entries
