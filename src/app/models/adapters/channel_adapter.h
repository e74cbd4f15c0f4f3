/*
 * Declares the store adapter for Channel under record type 6. The overrides in its .cpp supply the
 * mapping between the model and the record.
 */
#pragma once

#include "app/models/channel.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class ChannelAdapter : public storage::TypedRecordAdapter<Channel>
{
public:
    static constexpr int typeId = 6;

    ChannelAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const Channel &channel) const override;
    Channel readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
