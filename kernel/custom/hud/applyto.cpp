/*
 * Finds the objects a dialog's change is meant for and calls one function on each.
 * ApplyToAreaAsOneStep drives it: it resets the recorded flag, picks the traversal by the area's
 * name, flushes the updates, marks the prices stale and closes the undo step if something was
 * recorded. The apply function has to call RecordApplyUndo itself before it changes an object; the
 * traversals record nothing. Since the function may change the view's list or the room's set,
 * those loops fetch the next entry early or walk a copy.
 */
#include "kernel/custom/hud/applyto.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/basic/hash.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/custom/hud/applyto");

namespace {

constexpr int32_t kUpdateStateChangeSlot = 112;
constexpr int32_t kReshapeSlot = 91;

// The function ApplyToGroup is running, kept here so that the plain callback CallIfLive can reach
// it; null outside a group traversal.
ApplyFn gApply = nullptr;
int32_t gRecorded = 0;

void Notice(const char* key) { ZrDoNoticeRs("ZR", nullptr, key, 2, 1, "Continue", "_nil", "_nil"); }

bool IsLive(Snapper* obj) { return obj && IsAlive(obj) && !IsInDeadpool(obj); }

// The selected object, or null after the notice.
Snapper* CheckedSelection()
{
    Snapper* obj = GetSelectObj();
    if (IsLive(obj)) return obj;
    Notice("SelectObjError");
    return nullptr;
}

Snapper* SnapperProp(Snapper* obj, property* sym)
{
    return reinterpret_cast<Snapper*>(GetPropOrNil(obj, sym));
}

template <class Visit> void ForEachDrawingObject(Visit visit)
{
    // A visit that returns false ends the walk; without a current window nothing is visited.
    CanvasWindow* w = GetCurWindow();
    for (ViewEntry* e = w ? GetViewObjects(w) : nullptr; e;) {
        ViewEntry* next = e->next;  // the call may take the object out of the view
        if (e->link && e->link->obj && !visit(e->link->obj)) return;
        e = next;
    }
}

// The first object of the drawing that refers to obj, else obj itself.
Snapper* GroupStart(Snapper* obj)
{
    if (Snapper* ref0 = SnapperProp(obj, &zp::ref0)) return ref0;
    // The count spares the walk over the drawing: at zero or less, obj is its own start.
    if (GetPropOrNil(obj, &zp::refCount) <= 0) return obj;
    Snapper* found = nullptr;
    ForEachDrawingObject([&](Snapper* o) {
        if (IsAlive(o) && SnapperProp(o, &zp::ref) == obj) found = o;
        return found == nullptr;
    });
    return found ? found : obj;
}

void CallIfLive(Snapper* obj, void*)
{
    if (IsLive(obj) && gApply) gApply(obj);
}

template <class Visit> void ForEachInSet(HashSet* set, Visit visit)
{
    for (int i = 0; set && i <= set->mask; i++)
        for (auto* link = static_cast<HashLink*>(set->buckets[i]); link; link = link->next)
            visit(reinterpret_cast<Snapper*>(link->key));
}

}  // namespace

void ApplyToSelectObj(ApplyFn fn)
{
    Snapper* obj = CheckedSelection();
    if (!obj || !fn) return;
    Snapper* ref0 = SnapperProp(obj, &zp::ref0);
    fn(ref0 ? ref0 : obj);
}

void ApplyToGroup(ApplyFn fn)
{
    Snapper* obj = CheckedSelection();
    if (!obj || !fn) return;
    Snapper* start = GroupStart(obj);
    if (!IsLive(start)) return;
    // The outer function is put back afterwards, so an fn that itself starts a group traversal
    // does not leave the outer one calling the wrong function.
    ApplyFn outer = gApply;
    gApply = fn;
    ForEachConnectedWithRefs(start, CallIfLive, nullptr, 1, 0, 1);
    gApply = outer;
}

void ApplyToRoom(ApplyFn fn)
{
    Snapper* obj = CheckedSelection();
    if (!obj || !fn) return;
    Snapper* room = SnapperProp(obj, &zp::Room);
    if (!room) {
        Notice("SelectRoomError");
        return;
    }
    auto* members = reinterpret_cast<HashSet*>(GetPropOrNil(room, &zp::RoomSet));
    if (!members) return;
    // The set may change while fn runs: walk a copy.
    HashSet* copy = CopyHashSet(members);
    ForEachInSet(copy, [&](Snapper* m) {
        if (IsAlive(m) && m->klass) fn(m);
    });
    // Updates wait until fn has gone through the whole set, so a member's update meets the others
    // already changed. Liveness is tested again because fn or an earlier update may have removed a
    // member.
    ForEachInSet(copy, [&](Snapper* m) {
        if (!IsAlive(m) || !m->klass) return;
        auto update =
            reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(m))[kUpdateStateChangeSlot]);
        if (update) update(m);
    });
    DeleteHash(copy);
}

void ApplyToAll(ApplyFn fn)
{
    if (!fn) return;
    ForEachDrawingObject([&](Snapper* o) {
        if (IsLive(o)) fn(o);
        return true;
    });
}

void BeginApplyUndo() { gRecorded = 0; }

void RecordApplyUndo(Snapper* obj)
{
    UndoChangeObj(obj);
    gRecorded = 1;
}

void EndApplyUndo()
{
    // With nothing recorded there is no step to close, for instance when no object was selected.
    if (gRecorded) EndUndoStep();
}

void ApplyToArea(const char* area, ApplyFn fn)
{
    if (!area || std::strcmp(area, "SelectObj") == 0)
        ApplyToSelectObj(fn);
    else if (std::strcmp(area, "Group") == 0)
        ApplyToGroup(fn);
    else if (std::strcmp(area, "Room") == 0)
        ApplyToRoom(fn);
    else if (std::strcmp(area, "All") == 0)
        ApplyToAll(fn);
}

void ApplyToAreaAsOneStep(const char* area, ApplyFn fn)
{
    BeginApplyUndo();
    ApplyToArea(area, fn);
    // Has to come before EndApplyUndo, so that the updates run while the step is still open.
    FlushUpdates();
    InvalidatePrice();
    EndApplyUndo();
}

void RefreshChangedObject(Snapper* obj)
{
    if (!obj || !obj->klass) return;
    SnapperMethod* slots = ClassSlots(ObjClass(obj));
    // The list order is the call order: state change first, then reshape. An empty slot is
    // skipped.
    for (int32_t slot : {kUpdateStateChangeSlot, kReshapeSlot})
        if (auto fn = reinterpret_cast<void (*)(Snapper*)>(slots[slot])) fn(obj);
    RedrawSnapper(obj, 0);
}

const char* AreaListChoice(ZrWidget list) { return ZrGetDropDownListBoxSelection2(list); }
