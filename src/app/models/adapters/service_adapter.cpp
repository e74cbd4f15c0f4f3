/*
 * Maps a service to a storage record of thirteen numbered fields and back. writeRecord and
 * readRecord give each member the same number from 0 to 12, so renumbering a field means changing
 * both functions.
 */
#include "service_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields ServiceAdapter::writeRecord(const Service &service) const
{
    return {
        {0, records::field(service.id)},
        {1, records::field(service.available)},
        {2, records::field(service.name)},
        {3, records::field(service.amount)},
        {4, records::field(service.originId)},
        {5, records::field(service.photoUrl)},
        {6, records::field(service.ncm)},
        {7, records::field(service.cfop)},
        {8, records::field(service.measurementId)},
        {9, records::field(service.csosnId)},
        {10, records::field(service.pisId)},
        {11, records::field(service.cofinsId)},
        {12, records::field(service.courtesyId)},
    };
}

Service ServiceAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    Service service;
    // The id, the availability flag and the courtesy id are read with integerOrText, while every
    // other field, the amount included, is read as text; the reader chosen for a number has to
    // produce a value its member can take.
    service.id = records::integerOrText(fields, 0);
    service.available = records::integerOrText(fields, 1);
    service.name = records::text(fields, 2);
    service.amount = records::text(fields, 3);
    service.originId = records::text(fields, 4);
    service.photoUrl = records::text(fields, 5);
    service.ncm = records::text(fields, 6);
    service.cfop = records::text(fields, 7);
    service.measurementId = records::text(fields, 8);
    service.csosnId = records::text(fields, 9);
    service.pisId = records::text(fields, 10);
    service.cofinsId = records::text(fields, 11);
    service.courtesyId = records::integerOrText(fields, 12);
    return service;
}

} // namespace pdv
