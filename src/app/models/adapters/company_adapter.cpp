/*
 * Maps a Company to a fourteen-field record and back. The signature, the token and the activation
 * code pass through the sealed field helpers, so they are stored as sealed byte lists and opened
 * on read. The other fields use the plain write and strict read rules.
 */
#include "company_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields CompanyAdapter::writeRecord(const Company &company) const
{
    // Indexes 3, 9 and 12 use sealedField, so a filled value is sealed through ValueSealer before
    // it is stored. An empty one is stored as null without sealing.
    return {
        {0, records::field(company.id)},
        {1, records::field(company.name)},
        {2, records::field(company.envId)},
        {3, records::sealedField(company.satSignAc)},
        {4, records::field(company.federalTaxId)},
        {5, records::field(company.stateTaxId)},
        {6, records::field(company.printerModel)},
        {7, records::field(company.state)},
        {8, records::field(company.cscId)},
        {9, records::sealedField(company.cscToken)},
        {10, records::field(company.nfeActivated)},
        {11, records::field(company.autoIssue)},
        {12, records::sealedField(company.satActivationCode)},
        {13, records::field(company.satModel)},
    };
}

Company CompanyAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    Company company;
    // Unlike most adapters, the id and envId are read with the strict integer rule, so an id
    // stored as text throws StoreError rather than being converted.
    company.id = records::integer(fields, 0);
    company.name = records::text(fields, 1);
    company.envId = records::integer(fields, 2);
    // An opened byte list and a text kept in clear are both accepted here, so older records
    // holding the text still read.
    company.satSignAc = records::sealedText(fields, 3);
    company.federalTaxId = records::text(fields, 4);
    company.stateTaxId = records::text(fields, 5);
    company.printerModel = records::text(fields, 6);
    company.state = records::text(fields, 7);
    company.cscId = records::integer(fields, 8);
    company.cscToken = records::sealedText(fields, 9);
    // The flags must be stored as truth values: a text "true" throws here, whereas booleanOrText
    // would accept it.
    company.nfeActivated = records::boolean(fields, 10);
    company.autoIssue = records::boolean(fields, 11);
    company.satActivationCode = records::sealedText(fields, 12);
    company.satModel = records::text(fields, 13);
    return company;
}

} // namespace pdv
