// The shelf-meter totals.
#include "std/common/print/shelfmeter.h"

#include <memory>

#include "kernel/basic/timer.h"

namespace {

// Sums lengths per name in one shared table, made by the first addition; clearing empties the
// table but keeps it, so GetShelfMeters then gives an empty table, not null.
std::unique_ptr<ShelfMeterTable> gTable;

}  // namespace

void AddShelfMeter(const char* name, double metres)
{
    if (!gTable) gTable = std::make_unique<ShelfMeterTable>();
    // Each length is rounded before it is added: two of 0.0004 m give 0 mm, not 1.
    const int32_t mm = RoundToInt(metres * 1000);
    for (auto& entry : *gTable)
        if (entry.first == name) {
            entry.second += mm;
            return;
        }
    gTable->emplace_back(name, mm);
}

void ClearShelfMeters()
{
    if (gTable) gTable->clear();
}

const ShelfMeterTable* GetShelfMeters() { return gTable.get(); }
