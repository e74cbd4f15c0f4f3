/*
 * Maps a Professional to a six-field record, an id followed by five texts, and reads it back with
 * strict rules.
 */
#include "professional_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields ProfessionalAdapter::writeRecord(const Professional &professional) const
{
    return {
        {0, records::field(professional.id)},      {1, records::field(professional.name)},
        {2, records::field(professional.profile)}, {3, records::field(professional.avatarUrl)},
        {4, records::field(professional.email)},   {5, records::field(professional.username)},
    };
}

Professional ProfessionalAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    Professional professional;
    // The id uses the strict integer rule, so an id stored as text throws StoreError. The adapters
    // that read ids with integerOrText would convert it instead.
    professional.id = records::integer(fields, 0);
    professional.name = records::text(fields, 1);
    professional.profile = records::text(fields, 2);
    professional.avatarUrl = records::text(fields, 3);
    professional.email = records::text(fields, 4);
    professional.username = records::text(fields, 5);
    return professional;
}

} // namespace pdv
