#pragma once

#include "store.h"

namespace pdv {

// The one local store of the program, "tarvik_pdv", opened at start-up.
class StorageService
{
public:
    static constexpr const char *storeName = "tarvik_pdv";

    static storage::Store &storage();
};

} // namespace pdv
