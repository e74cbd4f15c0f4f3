#pragma once

#include "app/logic/appointment_clock.h"
#include "app/models/appoitment_model.h"
#include "app/models/professional.h"
#include "ui/calendar_entry.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

namespace pdv::schedule_entries {

// The state colours, shared by the calendar's entries and its legend.
inline const QColor lateColour(0xF4, 0x43, 0x36);
inline const QColor scheduledColour(0x21, 0x96, 0xF3);
inline const QColor confirmedColour(0x4C, 0xAF, 0x50);

QColor colourOf(appointment_clock::State state);

// Where the day and week open when no appointment starts on the days shown. The unit's record
// carries no opening hours, so the calendar takes the hour shops open their doors at.
inline constexpr int shopFirstHour = 8;

// "Indiferente" (no id) followed by the users who serve customers, in the order received.
QList<Professional> filterListOf(const QList<Professional> &users);

struct Mapped
{
    QList<ui::CalendarEntry> entries;
    // The ids, as text, of the appointments that could not be drawn.
    QStringList skipped;
};

// The calendar entries of the appointments, in their order. Cancelled appointments are dropped;
// with selectedProfessionalId, so are the other professionals' ones. An appointment whose
// professional is not in the filter list, or whose times do not read, is skipped on its own.
Mapped calendarEntries(const QList<AppoitmentModel> &appointments,
                       const QList<Professional> &filterList,
                       std::optional<qint64> selectedProfessionalId, const QDateTime &now);

} // namespace pdv::schedule_entries
