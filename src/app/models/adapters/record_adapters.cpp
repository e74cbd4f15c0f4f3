#include "record_adapters.h"

#include "services/storage/store_layer.h"

namespace pdv {

void registerRecordAdapters(storage::StoreLayer &layer)
{
    Q_UNUSED(layer);
}

} // namespace pdv
