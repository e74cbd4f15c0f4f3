#pragma once

#include "app/logic/wall_clock.h"
#include "app/models/appoitment_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace pdv::appointment_clock {

// Appointments are shown on Brasília's clock: the instant moved back by exactly three hours,
// without any daylight-saving rule and whatever the computer's own zone.
inline constexpr qint64 shownOffsetSeconds = -3 * 60 * 60;

// The instant an appointment time names. The backend writes them in UTC with "Z"; an offset is
// applied, and a text without either is taken as UTC too. None when the text does not read.
std::optional<QDateTime> instantOf(const std::optional<QString> &text);

// The instant on the shop's clock.
WallClock shown(const QDateTime &instant);

// The state an appointment is drawn in. A scheduled appointment is late once its start has
// passed; a status the client does not know counts as scheduled.
enum class State
{
    Late,
    Scheduled,
    Confirmed,
    Canceled
};

// now is compared with the unshifted start. A scheduled appointment whose start does not read is
// not late.
State stateOf(const AppoitmentModel &appointment, const QDateTime &now);
// "ATRASADO", "AGENDADO", "CONFIRMADO"; a cancelled appointment is never drawn and has none.
QString stateText(State state);

} // namespace pdv::appointment_clock
