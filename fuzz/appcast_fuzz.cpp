// An update feed of any bytes: the newest version it offers, compared with the running one as
// the update check compares them. A feed that cannot be read offers nothing; nothing crashes,
// hangs or leaks.
#include "services/config/settings.h"
#include "services/update/appcast.h"

#include <cstddef>
#include <cstdint>

using namespace pdv::update;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray feed(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<QString> newest = newestAppcastVersion(feed))
        compareVersions(*newest, pdv::Settings::version());
    return 0;
}
