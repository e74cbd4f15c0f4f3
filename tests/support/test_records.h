/*
 * Defines a two-field test record and its adapter, which writes the id as field 0 and the name as
 * field 1 under type id 7 unless another is given. Writing and reading agree on these field
 * numbers, so a record written here reads back equal.
 */
#pragma once

#include "services/storage/record_adapter.h"
#include "services/storage/store_error.h"

#include <optional>

namespace pdv::testing {

// A small record for exercising the store's record framing without the real models.
struct Pet
{
    std::optional<qint64> id;
    std::optional<QString> name;
};

class PetAdapter : public storage::TypedRecordAdapter<Pet>
{
public:
    static constexpr int petTypeId = 7;

    // Tests may pass another type id; by default the adapter registers under petTypeId.
    explicit PetAdapter(int typeId = petTypeId)
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const Pet &pet) const override
    {
        // An unset optional is written as a null StoreValue rather than left out, so both field
        // numbers are always present in what is written.
        return {{0, pet.id ? storage::StoreValue(*pet.id) : storage::StoreValue()},
                {1, pet.name ? storage::StoreValue(*pet.name) : storage::StoreValue()}};
    }

    Pet readRecord(const storage::RecordFieldMap &fields) const override
    {
        Pet pet;
        // A missing field or a null value leaves the optional unset; a value of another type
        // throws StoreError instead of being converted.
        if (const auto it = fields.find(0); it != fields.end() && !it->second.isNull()) {
            const qint64 *id = it->second.get<qint64>();
            if (!id)
                throw storage::StoreError(QStringLiteral("Pet id is not an integer."));
            pet.id = *id;
        }
        if (const auto it = fields.find(1); it != fields.end() && !it->second.isNull()) {
            const QString *name = it->second.get<QString>();
            if (!name)
                throw storage::StoreError(QStringLiteral("Pet name is not a text."));
            pet.name = *name;
        }
        return pet;
    }
};

} // namespace pdv::testing
