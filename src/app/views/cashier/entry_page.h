#pragma once
#include <QtGlobal>
namespace pdv {
namespace ui {
class Overlay;
}
// Placeholder until the entries dialog lands.
class EntryPage
{
public:
    static ui::Overlay *open(qint64) { return nullptr; }
};
} // namespace pdv
