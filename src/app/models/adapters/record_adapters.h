#pragma once

namespace pdv::storage {
class StoreLayer;
}

namespace pdv {

// Registers the record adapters of the models kept in the store, each under its record-type
// number, in the order start-up registers them.
void registerRecordAdapters(storage::StoreLayer &layer);

} // namespace pdv
