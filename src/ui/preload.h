#pragma once

namespace pdv::ui {

// Starts loading, on a pool thread, what the first page needs and any thread may load: the
// system's font database and the logos. The window's thread then finds them loaded, or waits
// for the load under way, instead of loading them while the person waits.
void preloadOnPool();

} // namespace pdv::ui
