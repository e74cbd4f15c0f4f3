/*
 * Maps a Channel to a two-field record, with the id at index 0 and the name at 1, and reads it
 * back. The id accepts an integer or a numeric text.
 */
#include "channel_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields ChannelAdapter::writeRecord(const Channel &channel) const
{
    return {
        {0, records::field(channel.id)},
        {1, records::field(channel.name)},
    };
}

Channel ChannelAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    Channel channel;
    channel.id = records::integerOrText(fields, 0);
    channel.name = records::text(fields, 1);
    return channel;
}

} // namespace pdv
