// Helpers of the standard classes.
#include "std/common/classkit.h"

#include "kernel/core/binload.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/undo/undo.h"

void ReshapeObj(Snapper* obj)
{
    // While a drawing is read, its reshape step reshapes each object once.
    if (HoldReadReshape(obj)) return;
    if (auto reshape = ObjSlot<void (*)(Snapper*)>(obj, kStdReshape)) reshape(obj);
}

void BeginRefreshObj(Snapper* obj)
{
    EraseSnapper(obj);
    FlushGridObj(obj);
    InvalidateBoundBox(obj);
}

void EndRefreshObj(Snapper* obj)
{
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
}

namespace {

constexpr int32_t kBeginStretchAnimationSlot = 67;

void SizeStretchBegun(Snapper* obj, PointValue offset, void* stretch)
{
    UndoChangeObj(obj);
    typedef void (*BeginFn)(Snapper*, PointValue, void*);
    for (auto* k = static_cast<SnapperClass*>(ObjClass(obj)->parent); k;
         k = static_cast<SnapperClass*>(k->parent)) {
        auto begin = reinterpret_cast<BeginFn>(ClassSlots(k)[kBeginStretchAnimationSlot]);
        if (begin == &SizeStretchBegun) continue;
        if (begin) begin(obj, offset, stretch);
        return;
    }
}

}  // namespace

void RecordSizeStretches(SnapperClass* klass)
{
    ClassSlots(klass)[kBeginStretchAnimationSlot] = reinterpret_cast<SnapperMethod>(&SizeStretchBegun);
}
