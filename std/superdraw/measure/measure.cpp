#include "std/superdraw/measure/measure.h"

#include <cstdint>

#include "kernel/core/develop/displayflags.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"

intptr_t UpdateMeasureVisibility(Snapper* measure)
{
    if (!measure || !measure->klass) return 0;
    PutZVisible(measure, GetMeasurePartsVisible() ? 1 : 0);
    auto reshape =
        reinterpret_cast<intptr_t (*)(Snapper*)>(ClassSlots(ObjClass(measure))[kSlotReshape]);
    return reshape ? reshape(measure) : 0;
}
