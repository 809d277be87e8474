/*
 * Keeps two references per canvas window, the selected object with an optional snap and the cursor
 * object, and changes them in step with the objects' state. Selecting goes through
 * SetWindowSelectObj, which first ends the old selection with ClearSelectObj; both tell the
 * object's class through a slot. While an object of a raising class is selected, its real layer
 * lives in the window's savedLayer and the object itself carries the selection layer. The getters
 * test that the object is still alive and forget it otherwise, so callers should read through them
 * rather than from the window.
 */
#include "kernel/core/ui/select.h"

#include "kernel/basic/error.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/ui/select");

namespace {

constexpr char kViewSource[] = "kernel/core/view";

bool Raises(const Snapper* obj) { return (ObjClass(obj)->flags & kClassSelectLayer) != 0; }

// The layer bits themselves: the object model's layer setter would store into the selection.
void PutRawLayer(Snapper* obj, int32_t layer)
{
    // Replaces the layer bits alone; the object's other flags share this word and are kept.
    obj->flags = (obj->flags & ~kObjLayerMask) | (static_cast<uint32_t>(layer) & kObjLayerMask);
}

void RedrawSnapOwnerFor(Snap* snap)
{
    if (!snap || !IsAlive(snap->obj) || !snap->obj->klass) return;
    RedrawSnapper(snap->obj, (snap->flags & kSnapShowSymbol) ? -1 : 0);
}

// A class may leave a slot empty, and the call is then skipped.
void CallSlot(Snapper* obj, int32_t slot, Snap* snap)
{
    auto fn = reinterpret_cast<intptr_t (*)(Snapper*, Snap*)>(ClassSlots(ObjClass(obj))[slot]);
    if (fn) fn(obj, snap);
}

// Forgets the references without touching the object, which makes it usable when the object is
// already dead. The layer is not put back here; ClearSelectObj does that before it calls this.
void DropSelection(CanvasWindow* w)
{
    w->selectObj = nullptr;
    w->selectSnap = nullptr;
    MarkInfoControlDirty();
}

}  // namespace

// ---- Selection ----

int32_t SetSelectObj(Snapper* obj, Snap* snap)
{
    if (!obj) {
        ZR_ERROR_AS(kViewSource, "ASSERT", "SetSelectObj inconsistency");
        return 0;
    }
    CanvasWindow* w = GetObjWindow(obj);
    if (IsCanvasWindow(w)) SetWindowSelectObj(w, obj, snap);
    return 0;
}

// Selects obj in w, and calls its class only if the object or the snap really changed. An object
// of a raising class on layer 3 gets savedLayer 3 and layer 11; GetDisplayLayer still answers 3,
// and ClearSelectObj puts the 3 back.
void SetWindowSelectObj(CanvasWindow* w, Snapper* obj, Snap* snap)
{
    if (!obj) {
        ZR_ERROR_AS(kViewSource, "ASSERT", "SetSelectObj inconsistency");
        return;
    }
    if (!w || !IsFullyAlive(obj)) return;
    bool changed = false;
    if (obj != w->selectObj) {
        int32_t layer = GetObjLayer(obj);
        if (layer > 12) ZR_ERROR_AS(kViewSource, "ASSERT", "bad layer");
        // The old object has to go first: its layer is restored from savedLayer, which is
        // overwritten two lines below.
        if (w->selectObj) ClearSelectObj(w);
        w->selectObj = obj;
        w->savedLayer = layer;
        if (Raises(obj)) PutRawLayer(obj, kSelectionLayer);
        changed = true;
    }
    if (snap != w->selectSnap) {
        if (snap && w->selectSnap) RedrawSnapOwnerFor(snap);
        w->selectSnap = snap;
        obj->boundBox.width = -1.0f;
        changed = true;
    }
    MarkInfoControlDirty();
    // Tested again because the deselect call above ran class code, which may have deleted this
    // object. The window is already up to date, so the slot sees the new selection.
    if (changed && IsFullyAlive(obj)) CallSlot(obj, kSlotSelectObjSelected, snap);
}

// Works from copies of the references, in a fixed order: layer back, redraw, references dropped,
// class told. Since the window is emptied before the slot runs, class code called from it sees no
// selection, and one it makes itself is not wiped out afterwards.
void ClearSelectObj(CanvasWindow* w)
{
    if (!w) return;
    Snapper* obj = w->selectObj;
    Snap* snap = w->selectSnap;
    bool alive = obj && IsAlive(obj) && obj->klass;
    if (alive && w->savedLayer >= 0 && Raises(obj)) PutRawLayer(obj, w->savedLayer);
    if (snap && alive) RedrawSnapOwnerFor(snap);
    // -1 stands for no saved layer; ClearSelectObj and GetDisplayLayer both test for 0 or more.
    w->savedLayer = -1;
    DropSelection(w);
    // Objects being deleted with the window hear nothing more.
    if (obj && IsFullyAlive(obj) && !IsClearingWindow())
        CallSlot(obj, kSlotSelectObjDeselected, snap);
}

Snapper* GetWindowSelectObj(CanvasWindow* w)
{
    if (!w || !w->selectObj) return nullptr;
    if (IsFullyAlive(w->selectObj)) return w->selectObj;
    DropSelection(w);
    return nullptr;
}

Snapper* GetSelectObj() { return GetWindowSelectObj(GetCurWindow()); }
Snapper* GetWindowSelectObjAlive(CanvasWindow* w) { return GetWindowSelectObj(w); }

Snap* GetWindowSelectSnap(CanvasWindow* w)
{
    if (!w || !w->selectSnap) return nullptr;
    Snap* snap = w->selectSnap;
    // The object is tested before snap->obj is read, since a snap may be gone together with its
    // object. A snap of another object fails too, and then the whole selection is dropped, not
    // just the snap.
    if (w->selectObj && IsFullyAlive(w->selectObj) && snap->obj == w->selectObj) return snap;
    ZrLogLine(kZrSourceName, __LINE__, "Obj not alive");
    DropSelection(w);
    return nullptr;
}

Snap* GetSelectSnap() { return GetWindowSelectSnap(GetCurWindow()); }

// Stores the snap without a test, a redraw or a slot call, and returns it even when there is no
// current window. If it does not belong to the selected object, the next GetWindowSelectSnap drops
// the selection.
Snap* PutSelectSnap(Snap* snap)
{
    if (CanvasWindow* w = GetCurWindow()) w->selectSnap = snap;
    return snap;
}

CanvasWindow* FindSelectingWindow(const Snapper* obj)
{
    CanvasWindow* w = obj ? GetObjWindow(obj) : nullptr;
    return IsCanvasWindow(w) && w->selectObj == obj ? w : nullptr;
}

// The layer the object has apart from being selected: the saved one while it is selected, else its
// own.
int32_t GetDisplayLayer(const Snapper* obj)
{
    CanvasWindow* w = FindSelectingWindow(obj);
    if (w && w->savedLayer >= 0) return w->savedLayer;
    return GetObjLayer(obj);
}

int32_t GetSelectionGroupBox(RectValue* rect)
{
    // With nothing selected the answer is 0 and rect is left untouched.
    Snapper* obj = GetSelectObj();
    if (!obj) return 0;
    *rect = GetGroupBoundBox(obj);
    return 1;
}

// Finds the shown snap nearest to point, or null if none is shown. The point is brought into the
// object's own coordinates once, rather than each snap out of them. Squared distances are enough
// for comparing: offsets (3,4) and (0,5) both give 25, and on such a tie the snap earlier in the
// list stays.
Snap* PickNearestActiveSnap(Snapper* obj, PointValue point)
{
    if (!obj) return nullptr;
    PointValue local = InverseTransformObjPos(obj, point);
    Snap* best = nullptr;
    double bestD2 = 0;
    for (Snap* s = obj->snap; s; s = s->next) {
        if (!(s->flags & kSnapShow)) continue;
        PointValue drawn = MakePointFromFloats(s->drawP);
        double dx = drawn.x - local.x;
        double dy = drawn.y - local.y;
        double d2 = dx * dx + dy * dy;
        if (!best || d2 < bestD2) {
            best = s;
            bestD2 = d2;
        }
    }
    return best;
}

// ---- Cursor object ----

Snapper* GetCursorObj(CanvasWindow* w)
{
    if (!w || !w->cursorObj) return nullptr;
    if (IsFullyAlive(w->cursorObj)) return w->cursorObj;
    w->cursorObj = nullptr;
    ZrLogLine(kZrSourceName, __LINE__, "Obj not alive");
    return nullptr;
}

CanvasWindow* PutCursorObj(CanvasWindow* w, Snapper* obj)
{
    if (!w) return w;
    // Putting the same object again must not release it, or the window would keep an object that
    // was just sent to the deadpool.
    if (obj != w->cursorObj) ReleaseCursorObj(w);
    w->cursorObj = obj;
    return w;
}

void ReleaseCursorObj(CanvasWindow* w)
{
    if (!w) return;
    Snapper* old = w->cursorObj;
    // The reference is cleared before the object goes, so the window never points at one in the
    // deadpool.
    w->cursorObj = nullptr;
    // Never dropped into the drawing: nobody else holds it.
    if (old && IsFullyAlive(old) && !IsInView(old)) PutInDeadpool(old, 1);
}

// Forgets the object without deleting it; from here on the window has no further say in its
// lifetime.
void DropCursorObj(CanvasWindow* w)
{
    if (w) w->cursorObj = nullptr;
}
