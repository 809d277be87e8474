/*
 * Turns pointer events on a shape's handle into a stretch, either by dragging or by picking the
 * handle up and clicking again. The event operations share one process-wide state, so a single
 * stretch is tracked at a time. Press resets the drag count, Drag raises it and starts the stretch
 * animation, and DragRelease reads it to choose between picking up, finishing and the kernel's own
 * release. Steps that a derived class may replace are called through the snap's own class, while a
 * shape with unbroken connections is handed to the basic stretch class on each event.
 */
#include "std/superdraw/stretch.h"

#include "kernel//class/cursor/objcursor.h"
#include "kernel/basic/error.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "std/superdraw/hooks.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"

ZR_SOURCE_NAME("std/superdraw/stretch");

namespace {

// The order of the mode values matters: Drag ignores whatever lies above kSpdStretchFollow. The
// drag count outlives a release and is cleared by the next press that finds the owner at rest.
struct StretchState {
    int32_t mode = kSpdStretchIdle;
    int32_t drags = 0;
    int32_t doubleClick = 0;
    int32_t dragging = 0;
    PointValue press {0, 0};
};
StretchState gState;

typedef intptr_t (*SnapPointOp)(Snap*, PointValue);

// Looks in the basic stretch class itself, not in the parent of the snap's class, so a deeper
// derived class still falls back to the kernel's behaviour.
SnapPointOp Base(int32_t op)
{
    SnapClass* base = GetBasicStretchClass();
    return base ? reinterpret_cast<SnapPointOp>(SnapClassSlots(base)[op]) : nullptr;
}
intptr_t CallBase(int32_t op, Snap* snap, PointValue p)
{
    SnapPointOp fn = Base(op);
    return fn ? fn(snap, p) : 0;
}
// The operation of the snap's own class, so that a derived class's version runs.
intptr_t CallOwn(int32_t op, Snap* snap, PointValue p)
{
    if (!snap || !snap->snapClass) return 0;
    auto fn = reinterpret_cast<SnapPointOp>(SnapClassSlots(snap->snapClass)[op]);
    return fn ? fn(snap, p) : 0;
}

bool Connected(const Snap* snap) { return snap->obj && CountUnbrokenConnects(snap->obj) > 0; }

void RedrawMarker(Snap* snap)
{
    if (snap->obj && !IsAnimating(snap->obj)) DrawSnapMarker(snap, 0);
}

intptr_t Press(Snap* snap, PointValue p)
{
    if (Connected(snap)) return CallBase(kSnapPress, snap, p);
    Snapper* owner = snap->obj;
    // An owner already animating at the press, as when a handle is following the pointer, is
    // marked so that Drag does nothing and the coming Click finishes the stretch.
    if (IsAnimating(owner)) {
        gState.mode = kSpdStretchOwnerDrag;
        return 0;
    }
    gState.drags = 0;
    // A press during a click stretch does not start another.
    if (gState.mode == kSpdStretchFollow) return 0;
    UndoChangeGroup(owner);
    SetFirstDropPending(0);
    SetCurrentSnap(snap);
    // The offset from the owner's origin to the pointer is taken before anything moves; a press at
    // (12, 5) on an owner at (10, 5) stores (2, 0).
    PutWindowGrabOffset(MakePoint(p.x - owner->p.x, p.y - owner->p.y));
    RedrawSnapper(owner, 0);
    if (View* view = GetObjView(owner)) FlushRedraw(view);
    gState.press = p;
    return 0;
}

intptr_t DoubleClick(Snap*, PointValue)
{
    gState.doubleClick = 1;
    return 0;
}

intptr_t DragRelease(Snap* snap, PointValue p);

intptr_t Click(Snap* snap, PointValue p)
{
    if (Connected(snap)) return CallBase(kSnapClick, snap, p);
    // Read before the release runs, because DragRelease changes the mode. On a first click the
    // mode is idle, so the kSpdStretchFollow it sets must survive; on the second click the mode
    // goes back to idle.
    const bool ending = gState.doubleClick || gState.mode == kSpdStretchFollow ||
                        gState.mode == kSpdStretchOwnerDrag;
    // A press and release without a drag comes as a click: it picks the handle up as a release
    // after a few drag events would.
    const intptr_t result = CallOwn(kSnapDragRelease, snap, p);
    // A pending double click uses up its flag here and leaves the mode as the release set it.
    if (gState.doubleClick)
        gState.doubleClick = 0;
    else if (ending)
        gState.mode = kSpdStretchIdle;
    return result;
}

intptr_t Drag(Snap* snap, PointValue p)
{
    if (Connected(snap)) return CallBase(kSnapDrag, snap, p);
    if (gState.mode > kSpdStretchFollow) return 0;
    Snapper* owner = snap->obj;
    const bool over = IsSnapHit(snap, p.x, p.y) != 0;
    // The current snap changes only when the pointer crosses the marker's edge, which spares a
    // redraw on the other drag events.
    if (over != (GetCurrentSnap() == snap)) {
        SetCurrentSnap(over ? snap : nullptr);
        RedrawMarker(snap);
    }
    gState.drags++;
    gState.mode = kSpdStretchDrag;
    if (!IsAnimating(owner)) {
        // Events over the marker count too. Eleven events outside it do nothing and the twelfth
        // starts the stretch; after twenty events on the marker, the first one outside starts it
        // at once. Once the owner animates, this test is passed over and the handle may come back
        // over its marker.
        if (over || gState.drags < kSpdStretchDragEvents) return 0;
        CallOwn(kSnapBeginStretch, snap, p);
    }
    gState.dragging = 1;
    return CallOwn(kSnapStretch, snap, p);
}

intptr_t Move(Snap* snap, PointValue p)
{
    if (Connected(snap)) return CallBase(kSnapMove, snap, p);
    gState.dragging = 0;
    // Without a button down, only a picked-up handle follows the pointer. Otherwise the result is
    // non-zero while some animation runs.
    if (GetAnimation() && gState.mode == kSpdStretchFollow) return CallOwn(kSnapStretch, snap, p);
    return reinterpret_cast<intptr_t>(GetAnimation());
}

intptr_t Exit(Snap* snap, PointValue p)
{
    if (Connected(snap)) return CallBase(kSnapExit, snap, p);
    CallOwn(kSnapDragRelease, snap, p);
    gState.mode = kSpdStretchIdle;
    return 0;
}

intptr_t DragRelease(Snap* snap, PointValue p)
{
    if (Connected(snap)) return CallBase(kSnapDragRelease, snap, p);
    Snapper* owner = snap->obj;
    // Fewer than 12 drag events and no animation mean a click or a slight shake, so the handle is
    // picked up instead of dropped. With 12 or more and still no animation, the pointer never left
    // the marker, and the kernel's release takes over below.
    if (gState.drags <= kSpdStretchDragEvents - 1 && !IsAnimating(owner)) {
        gState.mode = kSpdStretchFollow;
        CallOwn(kSnapBeginStretch, snap, p);
    } else if (IsAnimating(owner)) {
        // The animation ends first, so that the redraw, the property refresh and the 3D update see
        // the owner at rest; the undo step is closed after them.
        EndAnimationOn(owner, snap);
        RedrawGroupArea(owner, 0);
        gState.mode = kSpdStretchIdle;
        RedrawMarker(snap);
        const SuperDrawHooks& hooks = GetSuperDrawHooks();
        if (hooks.refreshProperties) hooks.refreshProperties();
        Invalidate3DObj(owner);
        EndUndoStep();
        SetCurrentSnap(nullptr);
        CloseSpdInputPanel();
        SetShapeState(owner, kSpdIdle);
        SetSelectObj(owner, nullptr);
    } else {
        CallBase(kSnapDragRelease, snap, p);
    }
    // Runs after each of the three branches, but only for an owner still fully alive once their
    // calls are done.
    if (IsFullyAlive(owner)) SpdRegrid(owner);
    gState.dragging = 0;
    return 0;
}

// The stretch animation of the owner, started by the drag or the pick-up.
intptr_t BeginStretch(Snap* snap, PointValue)
{
    Snapper* owner = snap->obj;
    // An animation already running is left alone, so a second start within one stretch has no
    // effect.
    if (!owner || IsAnimating(owner)) return 0;
    BeginAnimationAt(owner, MakePoint(0, 0), owner->rot, snap);
    return 0;
}

double MarkerSize(Snap* snap)
{
    auto base = reinterpret_cast<double (*)(Snap*)>(
        SnapClassSlots(GetBasicStretchClass())[kSnapHandleScale]);
    View* view = GetCurView();
    const double scale = view ? GetViewScale(view) : 50;
    // The marker grows with the view scale: a base of 1 gives 2 at scale 100. With no current view
    // the factor is 1.
    return (base ? base(snap) : 1.0) * scale / 50;
}

}  // namespace

// kSnapStretch is not set here although Drag and Move call it; they reach it through the snap's
// own class, where a derived class can supply the actual movement.
void InitExtendStretchClass()
{
    SnapClass* klass = NewSnapClass(kSpdPkg, "ExtendStretchClass", GetBasicStretchClass());
    if (!klass) return;
    SnapMethod* m = SnapClassSlots(klass);
    m[kSnapPress] = reinterpret_cast<SnapMethod>(&Press);
    m[kSnapDoubleClick] = reinterpret_cast<SnapMethod>(&DoubleClick);
    m[kSnapClick] = reinterpret_cast<SnapMethod>(&Click);
    m[kSnapDrag] = reinterpret_cast<SnapMethod>(&Drag);
    m[kSnapMove] = reinterpret_cast<SnapMethod>(&Move);
    m[kSnapExit] = reinterpret_cast<SnapMethod>(&Exit);
    // Click and Exit also come through this slot, so a class that replaces it changes how those
    // two end a stretch.
    m[kSnapDragRelease] = reinterpret_cast<SnapMethod>(&DragRelease);
    m[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&BeginStretch);
    m[kSnapHandleScale] = reinterpret_cast<SnapMethod>(&MarkerSize);
}

int32_t GetExtendStretchMode() { return gState.mode; }
int32_t IsSpdStretchDragging() { return gState.dragging; }
void SetSpdStretchDragging(int32_t flag) { gState.dragging = flag ? 1 : 0; }
// Clears the record only; an animation still running on an owner is not ended by it.
void ResetSpdStretch() { gState = StretchState {}; }

void FollowSpdHandlePanel(Snap* snap, PointValue p, void (*show)(Snapper*), int32_t first,
                          int32_t last)
{
    Snapper* owner = snap ? snap->obj : nullptr;
    if (!owner) return;
    const int32_t mode = GetExtendStretchMode();
    const bool shown = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    const int32_t now = SetSpdInputPanel(shown, nullptr, snap, 1, p);
    if (shown) {
        DisableSpdInputRange(first, last);
        show(owner);
        ClearSpdLocksOnShake(owner);
    }
    // Saved locks are loaded last, otherwise the shake test above could clear them again.
    if (now) LoadSpdInputLocks(owner);
}
