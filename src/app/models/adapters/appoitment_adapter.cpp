/*
 * Maps an AppoitmentModel to and from a set of numbered record fields, with each member under a
 * fixed index from 0 to 17. writeRecord and readRecord must use the same index for each member,
 * because the record is keyed by these numbers alone. Changing or reusing an index makes records
 * already on disk read into the wrong member.
 */
#include "appoitment_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields AppoitmentAdapter::writeRecord(const AppoitmentModel &appointment) const
{
    // A new member needs a new, unused index here and the same index in readRecord.
    return {
        {0, records::field(appointment.id)},
        {1, records::field(appointment.customerId)},
        {2, records::field(appointment.customerName)},
        {3, records::field(appointment.customerFederalTaxId)},
        {4, records::field(appointment.customerEmail)},
        {5, records::field(appointment.customerPhone)},
        {6, records::field(appointment.professionalId)},
        {7, records::field(appointment.serviceId)},
        {8, records::field(appointment.note)},
        {9, records::field(appointment.status)},
        {10, records::field(appointment.startedAt)},
        {11, records::field(appointment.endedAt)},
        {12, records::field(appointment.deletedAt)},
        {13, records::field(appointment.createdById)},
        {14, records::field(appointment.updatedById)},
        {15, records::field(appointment.createdAt)},
        {16, records::field(appointment.userName)},
        {17, records::field(appointment.changesToText)},
    };
}

AppoitmentModel AppoitmentAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    AppoitmentModel appointment;
    // Each index has its own reader: the ids other than serviceId use integerOrText, serviceId
    // uses integer, and createdAt alone uses dateTime while the other times stay text.
    appointment.id = records::integerOrText(fields, 0);
    appointment.customerId = records::integerOrText(fields, 1);
    appointment.customerName = records::text(fields, 2);
    appointment.customerFederalTaxId = records::text(fields, 3);
    appointment.customerEmail = records::text(fields, 4);
    appointment.customerPhone = records::text(fields, 5);
    appointment.professionalId = records::integerOrText(fields, 6);
    appointment.serviceId = records::integer(fields, 7);
    appointment.note = records::text(fields, 8);
    appointment.status = records::text(fields, 9);
    appointment.startedAt = records::text(fields, 10);
    appointment.endedAt = records::text(fields, 11);
    appointment.deletedAt = records::text(fields, 12);
    appointment.createdById = records::integerOrText(fields, 13);
    appointment.updatedById = records::integerOrText(fields, 14);
    appointment.createdAt = records::dateTime(fields, 15);
    appointment.userName = records::text(fields, 16);
    appointment.changesToText = records::text(fields, 17);
    return appointment;
}

} // namespace pdv
