// Helpers of the standard classes.
#include "std/common/classkit.h"

#include <utility>
#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

namespace {

// The open batch: its depth, the objects taken off in the order they left, those whose reshape
// waits for the end, and per view the area they cover, old places and new.
struct RefreshBatch {
    int depth = 0;
    std::vector<Snapper*> off;
    HashSet* seen = nullptr;
    HashSet* reshape = nullptr;
    std::vector<std::pair<View*, RectValue>> areas;
};

RefreshBatch gBatch;

void Reshape(Snapper* obj)
{
    if (auto reshape = ObjSlot<void (*)(Snapper*)>(obj, kStdReshape)) reshape(obj);
}

}  // namespace

void ReshapeObj(Snapper* obj)
{
    // While a drawing is read, its reshape step reshapes each object once.
    if (HoldReadReshape(obj)) return;
    // An object a batch took off is reshaped once, when the batch ends, however often it changed.
    if (gBatch.depth > 0 && IsInHashSet(gBatch.seen, reinterpret_cast<intptr_t>(obj))) {
        PutHashSet(gBatch.reshape, reinterpret_cast<intptr_t>(obj));
        return;
    }
    Reshape(obj);
}

namespace {

void CoverInBatch(Snapper* obj)
{
    View* view = GetObjView(obj);
    if (!view || !IsZVisible(obj)) return;
    const RectValue box = GetObjBoundBox(obj);
    for (auto& [v, area] : gBatch.areas)
        if (v == view) {
            ExtendRect(&area, box);
            return;
        }
    gBatch.areas.emplace_back(view, box);
}

}  // namespace

void BeginRefreshObj(Snapper* obj)
{
    // While a drawing is read, its reshape step renews the object's grid entry and redraws it.
    if (gBatch.depth == 0 && HoldReadReshape(obj)) {
        EraseSnapper(obj);
        InvalidateBoundBox(obj);
        return;
    }
    if (gBatch.depth > 0) {
        if (!IsInHashSet(gBatch.seen, reinterpret_cast<intptr_t>(obj))) {
            PutHashSet(gBatch.seen, reinterpret_cast<intptr_t>(obj));
            gBatch.off.push_back(obj);
            CoverInBatch(obj);
            FlushGridObj(obj);
        } else if (IsInGrid(obj)) {
            // Put back inside the batch by someone else: out again before it changes.
            FlushGridObj(obj);
        }
        InvalidateBoundBox(obj);
        return;
    }
    EraseSnapper(obj);
    FlushGridObj(obj);
    InvalidateBoundBox(obj);
}

void EndRefreshObj(Snapper* obj)
{
    if (gBatch.depth > 0 || HoldReadReshape(obj)) return;
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
}

void BeginRefreshBatch()
{
    if (gBatch.depth++ > 0) return;
    // The cells the objects leave are there again when they come back.
    HoldGridCells();
    if (gBatch.seen) return;
    gBatch.seen = NewHash(256);
    gBatch.reshape = NewHash(256);
}

void EndRefreshBatch()
{
    if (gBatch.depth == 0 || --gBatch.depth > 0) return;
    // Taken over first: a reshape or a redraw may refresh other objects, one by one.
    std::vector<Snapper*> off;
    off.swap(gBatch.off);
    std::vector<Snapper*> waiting;
    for (Snapper* obj : off)
        if (IsInHashSet(gBatch.reshape, reinterpret_cast<intptr_t>(obj))) waiting.push_back(obj);
    ClearHashSet(gBatch.seen);
    ClearHashSet(gBatch.reshape);
    for (Snapper* obj : waiting)
        if (IsFullyAlive(obj)) Reshape(obj);
    for (Snapper* obj : off) {
        // One deleted inside the batch stays out; its old place is in the area redrawn.
        if (!IsFullyAlive(obj)) continue;
        PutInGrid(obj);
        CoverInBatch(obj);
    }
    ReleaseGridCells();
    std::vector<std::pair<View*, RectValue>> areas;
    areas.swap(gBatch.areas);
    for (const auto& [view, area] : areas) RedrawViewRect(view, area, 1);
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
    ClassSlots(klass)[kBeginStretchAnimationSlot] =
        reinterpret_cast<SnapperMethod>(&SizeStretchBegun);
}

Graph* MakeEmptyGraph() { return NewGraph(); }
