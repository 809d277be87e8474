#include "kernel/class/snapper/basic.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/edge.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/class/snapper/basic");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

SnapperClass* gBasicClass = nullptr;
BasicClassHooks gHooks {};
PointValue gGrabOffset {0, 0};
PointValue gFirstDropPoint {0, 0};
int32_t gExitDeleting = 0;

template <class Fn> struct HookList {
    std::vector<Fn>* fns = nullptr;
    // A hook is on a list once: a dialog built again (a reload of the user interface) adds its
    // hooks again without running them twice.
    void Add(Fn fn)
    {
        if (!fns) {
            fns = new std::vector<Fn>;
            fns->reserve(4);
        }
        for (Fn had : *fns)
            if (had == fn) return;
        fns->push_back(fn);
    }
    template <class... A> void Run(A... args) const
    {
        if (!fns) return;
        // A hook may register another; it runs from the next time on.
        for (size_t i = 0, n = fns->size(); i < n; i++) (*fns)[i](args...);
    }
    void Free()
    {
        delete fns;
        fns = nullptr;
    }
};
HookList<SnapperPointHook> gBeforeDrop, gAfterDrop, gSelect, gDragRelease;
HookList<SnapperOtherHook> gSelected, gDeselected;
HookList<SnapperDisconnectHook> gDisconnected;

template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}
template <class Fn> void Set(SnapperMethod* m, int32_t slot, Fn fn)
{
    m[slot] = reinterpret_cast<SnapperMethod>(fn);
}

// A symbol another module registers; null until it exists.
EnumSym Named(const char* name)
{
    EnumSym sym = nullptr;
    return FindEnumSymbol(name, &sym) ? sym : nullptr;
}

// The defaults shared by many slots; a cdecl caller cleans its own arguments.
void DoNothing() { }
intptr_t AnswerZero() { return 0; }
intptr_t AnswerOne() { return 1; }
double AnswerZeroReal() { return 0.0; }

void CallUpdateStateChange(Snapper* obj)
{
    if (auto fn = Slot<void (*)(Snapper*)>(obj, kBasicUpdateStateChange)) fn(obj);
}

// ---- selection and dragging ----

void Select(Snapper* obj, PointValue p)
{
    if (!((ZrIsShiftOrCtrl() && !IsAutoInsert()) || IsMarked(obj))) {
        // The window's own clear takes the marks too: an object marked with its handles shown
        // must not keep them once another is chosen.
        CanvasWindow* w = GetObjWindow(obj);
        if (IsCanvasWindow(w)) {
            auto clear = reinterpret_cast<WindowFn>(GetWindowSlot(w->klass, kWinOnCancelInsert));
            if (clear)
                clear(w);
            else
                ClearSelectObj(w);
        }
        if (ModelHooks().redrawViewRect)
            ModelHooks().redrawViewRect(obj, GetConnectedBoundBox(obj), 0);
    }
    PointValue pos = GetObjPos(obj);
    PutWindowGrabOffset(MakePoint(p.x - pos.x, p.y - pos.y));
    SetSelectObj(obj, PickNearestActiveSnap(obj, p));
    if (GetObjLayer2(obj) < 0x7FFF || (ObjClass(obj)->flags & kClassMultiLayer2))
        RedrawGroupArea(obj, 0);
    else
        RedrawSnapperGrown(obj, 0.1, 0);
}

void Animate(Snapper* obj, PointValue p) { AnimatePosRotOffset(obj, p, GetObjRot(obj)); }

void Drag(Snapper* obj, PointValue p)
{
    if (GetAnimation()) {
        Slot<void (*)(Snapper*, PointValue)>(obj, kBasicAnimate)(obj, p);
        return;
    }
    auto canDrag = Slot<int32_t (*)(Snapper*)>(obj, kBasicCanBeDraged);
    if (canDrag && !canDrag(obj)) return;
    UndoMoveGroup(obj);
    BeginAnimation(obj, GetWindowGrabOffset(), GetObjRot(obj));
    Slot<void (*)(Snapper*, PointValue)>(obj, kBasicAnimate)(obj, p);
}

void Release(Snapper* obj, PointValue)
{
    if (IsAnimating(obj)) EndAnimation(obj);
}

void DragRelease(Snapper* obj, PointValue p)
{
    if (IsAnimating(obj))
        EndAnimation(obj);
    else if (IsInView(obj))
        RedrawGroupArea(obj, 0);
    (void)p;
}

void ForwardRelease(Snapper* obj, PointValue p)
{
    Slot<void (*)(Snapper*, PointValue)>(obj, kBasicRelease)(obj, p);
}
void ForwardSelect(Snapper* obj, PointValue p)
{
    Slot<void (*)(Snapper*, PointValue)>(obj, kBasicSelect)(obj, p);
}

void EndAnimationSlot(Snapper* obj, PointValue moved, double turned)
{
    // The dragged object already stands there; the rest of its group follows.
    MoveGroupSet(obj, moved, turned);
    RedrawGroupArea(obj, 0);
    PutInGrid(obj);
}
void EndStretchAnimation(Snapper* obj, PointValue moved, double turned, void*)
{
    Slot<void (*)(Snapper*, PointValue, double)>(obj, kBasicEndAnimation)(obj, moved, turned);
}

// ---- connections ----

void Snapped(Snapper* obj, Snap* snap, double, Attach* attach)
{
    ConnectSnap(obj, attach->obj, snap, attach->info ? attach->info->group : nullptr);
}

void Activate(Snapper* obj) { ReconnectSnaps(obj); }

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    UpdateSnapActivation(obj);
    UpdateAttachActivation(obj);
    SetDrawingModified(1);
    CallUpdateStateChange(obj);
    gDisconnected.Run(obj, snap, other);
}

void Loaded(Snapper* obj)
{
    CallUpdateStateChange(obj);
    UpdateSnapActivation(obj);
}
void PostConnected(Snapper* obj)
{
    CallUpdateStateChange(obj);
    UpdateAttachActivation(obj);
}
void PostAttached(Snapper* obj) { UpdateSnapActivation(obj); }

int32_t Stretchable(Snapper* obj) { return IsInConnectLoop(obj) ? 0 : 1; }

int32_t IsLonely(Snapper* obj)
{
    if (!obj->connect) return 1;
    for (Connect* c = obj->connect->next; c; c = c->next)
        if (IsFullyAlive(c->other) && !IsEdge(c->other)) return 0;
    return 1;
}

int32_t TryDisconnectSlot(Snapper* obj, Snapper* other, Snap* snap, int32_t jitter)
{
    // Distances that move a little each time, so that repeated tries do not land on one spot.
    static double table[20];
    static int32_t filled = 0, next = 0;
    if (!filled) {
        for (int i = 0; i < 20; i++) table[i] = 0.167 - 0.0006 * i;
        filled = 1;
    }
    double distance = 0.0;
    if (jitter) {
        distance = table[next];
        next = (next + 1) % 20;
    }
    return TryDisconnect(obj, other, snap, distance, 0);
}

void BreakRefObj(Snapper* obj)
{
    if (gHooks.setRefLinksBroken) gHooks.setRefLinksBroken(obj, 1);
    SetMultiSelectConnectsBroken(obj, 1);
}
void MendRefObj(Snapper* obj)
{
    if (gHooks.setRefLinksBroken) gHooks.setRefLinksBroken(obj, 0);
    SetMultiSelectConnectsBroken(obj, 0);
}

// ---- deletion ----

// An object may be deleted that never was in a view: a new object taken up for insertion and
// let go before it reached the drawing.
void DeleteObj(Snapper* obj, int32_t erase)
{
    bool inView = IsInView(obj) != 0;
    if (IsClearingWindow()) {
        if (inView) RemoveFromView(obj, 0);
        return;
    }
    if (!IsEdge(obj)) RemoveEdges(obj);
    if (erase && inView) EraseSnapper(obj);
    if (inView) RemoveFromView(obj, 0);
    RemoveFromSnappedSet(obj);
}

void PostDeleteObj(Snapper* obj) { DeleteSnapper(obj); }

int32_t IsDeletableInGroup(Snapper* obj) { return HasProp(obj, &zp::rid) ? 0 : 1; }

// Judged on the group that Delete and Crop take: through drawing shapes too, so that a shape
// joined to an elevation (or one multi-selected with it) does not take the elevation from its plan.
int32_t GroupDeleteOk(Snapper* obj)
{
    pseq* group = GetGroupSet(obj, 1, 0);
    int32_t ok = 1;
    int n = group ? group->last - group->first + 1 : 0;
    for (int i = 0; i < n && ok; i++) {
        auto* member = static_cast<Snapper*>(GetPSeq(group, i));
        if (!IsFullyAlive(member)) continue;
        auto fn = Slot<int32_t (*)(Snapper*)>(member, kBasicIsDeletableInGroup);
        if (fn && !fn(member)) ok = 0;
    }
    if (group) DeleteSeq(group);
    return ok;
}

void EditDelete(Snapper* obj)
{
    ZrPushCursor(static_cast<CursorKind>(2));
    DeleteStandingOnGroup(obj);
    UndoDeleteGroup(obj);
    Invalidate3DObj(obj);
    if (IsFullyAlive(obj)) DeleteGroup(obj);
    EndUndoStep();
    ZrPopCursor();
}

// ---- clipboard and rooms ----

void Copy(Snapper* obj)
{
    if (!gHooks.copyGroupToClipboard) return;
    ZrPushCursor(static_cast<CursorKind>(2));
    gHooks.copyGroupToClipboard(obj, 1, 1);
    ZrPopCursor();
}

void Cut(Snapper* obj)
{
    if (!gHooks.copyGroupToClipboard) return;
    ZrPushCursor(static_cast<CursorKind>(2));
    pseq* group = GetGroupSet(obj, 0, 0);
    std::vector<Snapper*> members;
    int n = group ? group->last - group->first + 1 : 0;
    for (int i = 0; i < n; i++) {
        auto* member = static_cast<Snapper*>(GetPSeq(group, i));
        if (IsFullyAlive(member)) members.push_back(member);
    }
    if (group) DeleteSeq(group);
    UndoDeleteGroup(obj);
    Invalidate3DObj(obj);
    // A copy that failed keeps the objects: nothing is deleted that is not on the clipboard.
    if (gHooks.copyGroupToClipboard(obj, 1, 0)) {
        // What stood on the cut sections is not on the clipboard, but would stand on nothing:
        // it goes in the same step, and the status line says so.
        if (const int32_t standing = DeleteStandingOnGroup(obj); standing > 0)
            HoldCountText("NotCutStanding", standing);
        for (Snapper* member : members)
            if (IsFullyAlive(member)) DeleteGroup(member);
    }
    EndUndoStep();
    ZrPopCursor();
}

void Paste(Snapper*)
{
    if (gHooks.pasteClipboard) gHooks.pasteClipboard(0);
}

void SetRoom(Snapper* obj, Snapper* room)
{
    UndoChangeObj(obj);
    UndoChangeObj(room);
    auto* old = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::Room));
    if (old) {
        UndoChangeObj(old);
        if (gHooks.removeFromRoom) gHooks.removeFromRoom(old, obj);
    }
    if (!HasProp(obj, &zp::NoPos)) {
        if (gHooks.addToRoom) gHooks.addToRoom(room, obj);
        PutObjProp(obj, &zp::Room, room);
    }
}

int32_t ClearRoom(Snapper* obj)
{
    auto* room = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::Room));
    if (room && IsFullyAlive(room)) {
        UndoChangeObj(obj);
        UndoChangeObj(room);
    }
    RemovePropIfAny(obj, &zp::Room);
    return Slot<int32_t (*)(Snapper*, int32_t)>(obj, kBasicHighlight)(obj, 0);
}

void Pasted(Snapper* obj)
{
    auto* room = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::Room));
    if (room && IsFullyAlive(room) && gHooks.addToRoom) gHooks.addToRoom(room, obj);
}

// ---- shapes, limits, display ----

Graph* ToolboxShape(Snapper* obj) { return CopyGraph(GetClassGraph(ObjClass(obj))); }
Graph* AnimateShape(Snapper* obj) { return CopyGraph(GetObjGraph(obj)); }
Graph* FeatureSnapShape(Snapper* obj) { return GetObjGraph(obj); }

void LimitRot(Snapper* obj, double* a, double b)
{
    *a = LimitRotStep(*a, b, GetRealProp(obj, &zcp::RotateStep));
}

int32_t LimitBy(Snapper* obj, double* v, const char* step, const char* lo, const char* hi)
{
    EnumSym s = Named(step);
    if (!s || !HasProp(obj, s)) return 0;
    EnumSym l = Named(lo), h = Named(hi);
    double low = l ? GetRealPropOrZero(obj, l) : 0.0;
    double high = h && HasProp(obj, h) ? GetRealProp(obj, h) : HUGE_VAL;
    *v = StepLimit(*v, GetRealProp(obj, s), low, high);
    return 1;
}
int32_t LimitLength(Snapper* obj, double* v)
{
    return LimitBy(obj, v, "ZR:property(stepLength)", "ZR:property(minLength)",
                   "ZR:property(maxLength)");
}
int32_t LimitHeight(Snapper* obj, double* v)
{
    return LimitBy(obj, v, "ZR:property(stepHeight)", "ZR:property(minHeight)",
                   "ZR:property(maxHeight)");
}

int32_t Invisible(Snapper* obj) { return (ObjClass(obj)->flags & kClassHidden) ? 1 : 0; }
int32_t UpdateStackLayer2(Snapper*, int32_t layer2) { return layer2; }

intptr_t DrawingTypeChanged(Snapper* obj)
{
    int32_t on = IsZVisible(obj) ? 1 : 0;
    if (HasProp(obj, &zp::DTAssemble))
        on = gHooks.isAssemblyVisible && gHooks.isAssemblyVisible() ? 1 : 0;
    // Set and not 0: an object its preference prints keeps the property at 0.
    if (GetPropOrNil(obj, &zp::DTNotOnPrinter)) on = !IsPrinting() && !IsDwgExporting();
    PutZVisible(obj, on);
    return 0;
}

int32_t Highlight(Snapper* obj, int32_t on)
{
    int32_t was = IsObjHighlight(obj) ? 1 : 0;
    int32_t want = on ? 1 : 0;
    if (was == want) return was;
    PutObjHighlight(obj, want);
    RedrawSnapper(obj, want ? 0 : 1);
    return was;
}

PointValue GetCenter(Snapper* obj)
{
    RectValue box = GetObjBoundBox(obj);
    return MakePoint(box.x + box.width / 2, box.y + box.height / 2);
}

// Called as every tooltip slot is: (object, model point, text buffer).
void ToolTip(Snapper*, PointValue, char* buffer)
{
    if (buffer) buffer[0] = 0;
}

int32_t SelectionAreaAccept3D(Snapper* obj, Graph* area, PointValue p, double angle)
{
    RectValue b = GetObjBoundBox(obj);
    const PointValue corners[5] = {MakePoint(b.x + b.width / 2, b.y + b.height / 2),
                                   MakePoint(b.x, b.y), MakePoint(b.x + b.width, b.y),
                                   MakePoint(b.x + b.width, b.y + b.height),
                                   MakePoint(b.x, b.y + b.height)};
    for (const PointValue& c : corners)
        if (IsGraphHit(area, c, MakePoint(0, 0), p, angle, 1.0)) return 1;
    return 0;
}

void* Std25DAttach(Snapper*, PointValue* p, int32_t* flag)
{
    if (p) *p = MakePoint(0, 0);
    if (flag) *flag = 0;
    return nullptr;
}

void DestroyBasicClass(ClassRecord* klass)
{
    if (klass == gBasicClass) gBasicClass = nullptr;
    DestroySnapperClass(klass);
}

const int32_t kDoNothing[] = {
    4,   5,   6,   7,   8,   9,   11,  13,  15,  17,  18,  20,  21,  23,  24,  25,  26,  29,  30,
    31,  32,  33,  34,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  47,  48,  49,  50,  51,
    52,  53,  54,  58,  59,  62,  63,  64,  65,  67,  69,  72,  73,  74,  75,  76,  77,  78,  81,
    82,  83,  84,  85,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  101, 102, 103, 105,
    106, 111, 112, 118, 120, 121, 128, 129, 134, 135, 137, 138, 147, 148, 149, 154, 155, 157, 158,
    159, 164, 169, 171, 173, 177, 178, 180, 183, 184, 187, 188, 189, 192, 194};
const int32_t kAnswerZero[] = {100, 130, 131, 136, 139, 140, 141, 144,
                               163, 167, 170, 172, 176, 181, 182};
const int32_t kAnswerOne[] = {80, 107, 117, 119, 145, 152, 156, 168, 179};
const int32_t kAnswerZeroReal[] = {125, 126, 151, 185};

}  // namespace

void InitBasicClass()
{
    SnapperClass* klass = NewSnapperClass("ZR", "BasicClass", nullptr, nullptr, nullptr);
    klass->destroy = &DestroyBasicClass;
    gBasicClass = klass;
    PutRealProp(klass, &zcp::RotateStep, GetSnapperBasicAngle() * kPi / 180.0);
    SnapperMethod* m = ClassSlots(klass);
    for (int32_t s : kDoNothing) Set(m, s, &DoNothing);
    for (int32_t s : kAnswerZero) Set(m, s, &AnswerZero);
    for (int32_t s : kAnswerOne) Set(m, s, &AnswerOne);
    for (int32_t s : kAnswerZeroReal) Set(m, s, &AnswerZeroReal);
    Set(m, kBasicDrag, &Drag);
    Set(m, kBasicDragRelease, &DragRelease);
    Set(m, kBasicDragExit, &DragRelease);
    Set(m, kBasicSelect, &Select);
    Set(m, kBasicRelease, &Release);
    Set(m, kBasicExit, &Release);
    Set(m, kBasicAnimate, &Animate);
    Set(m, kBasicSnapped, &Snapped);
    Set(m, kBasicActivate, &Activate);
    Set(m, kSlotDisconnected, &Disconnected);
    Set(m, kSlotDeleteObj, &DeleteObj);
    Set(m, kSlotPostDeleteObj, &PostDeleteObj);
    Set(m, kBasicLoaded, &Loaded);
    Set(m, kBasicStretchable, &Stretchable);
    Set(m, kBasicToolboxShape, &ToolboxShape);
    Set(m, 56, &AnimateShape);
    Set(m, kBasicLimitRot, &LimitRot);
    Set(m, kBasicLimitLength, &LimitLength);
    Set(m, kBasicLimitHeight, &LimitHeight);
    Set(m, kBasicEndAnimation, &EndAnimationSlot);
    Set(m, kBasicEndStretchAnimation, &EndStretchAnimation);
    Set(m, kSlotBreakRefObj, &BreakRefObj);
    Set(m, kSlotMendRefObj, &MendRefObj);
    Set(m, kSlotTryDisconnect, &TryDisconnectSlot);
    Set(m, kBasicInvisible, &Invisible);
    Set(m, kBasicGroupDeleteOk, &GroupDeleteOk);
    Set(m, kBasicUpdateStackLayer2, &UpdateStackLayer2);
    Set(m, kSlotDrawingTypeChanged, &DrawingTypeChanged);
    Set(m, kBasicHighlight, &Highlight);
    Set(m, kBasicSetRoom, &SetRoom);
    Set(m, kBasicClearRoom, &ClearRoom);
    Set(m, kBasicPasted, &Pasted);
    Set(m, kBasicCopy, &Copy);
    Set(m, kBasicCut, &Cut);
    Set(m, kBasicPaste, &Paste);
    Set(m, kBasicPostConnected, &PostConnected);
    Set(m, kBasicPostAttached, &PostAttached);
    Set(m, kBasicIsLonely, &IsLonely);
    Set(m, kBasicGetCenter, &GetCenter);
    Set(m, kBasicDoubleClickRelease, &ForwardRelease);
    Set(m, kBasicRightSelect, &ForwardSelect);
    Set(m, kBasicRightRelease, &ForwardRelease);
    Set(m, kBasicToolTip, &ToolTip);
    Set(m, kBasicEditDelete, &EditDelete);
    Set(m, kBasicSelectionAreaAccept3D, &SelectionAreaAccept3D);
    Set(m, kBasicStd25DAttach, &Std25DAttach);
    Set(m, kBasicFeatureSnapShape, &FeatureSnapShape);
    Set(m, kBasicIsDeletableInGroup, &IsDeletableInGroup);
}

SnapperClass* GetBasicClass()
{
    if (!gBasicClass) gBasicClass = static_cast<SnapperClass*>(GetClass("ZR", "BasicClass"));
    return gBasicClass;
}

// ---- hook lists ----

void PutBeforeDropHook(SnapperPointHook fn) { gBeforeDrop.Add(fn); }
void PutAfterDropHook(SnapperPointHook fn) { gAfterDrop.Add(fn); }
void PutSelectHook(SnapperPointHook fn) { gSelect.Add(fn); }
void PutSelectedHook(SnapperOtherHook fn) { gSelected.Add(fn); }
void PutDeselectedHook(SnapperOtherHook fn) { gDeselected.Add(fn); }
void PutDragReleaseHook(SnapperPointHook fn) { gDragRelease.Add(fn); }
void PutDisconnectedHook(SnapperDisconnectHook fn) { gDisconnected.Add(fn); }
void RunSelectHooks(Snapper* obj, PointValue p) { gSelect.Run(obj, p); }
void RunSelectedHooks(Snapper* obj, Snapper* other) { gSelected.Run(obj, other); }
void RunDeselectedHooks(Snapper* obj, Snapper* other) { gDeselected.Run(obj, other); }
void RunDragReleaseHooks(Snapper* obj, PointValue p) { gDragRelease.Run(obj, p); }

void FreeSnapperHooks()
{
    gBeforeDrop.Free();
    gAfterDrop.Free();
    gSelect.Free();
    gSelected.Free();
    gDeselected.Free();
    gDragRelease.Free();
    gDisconnected.Free();
}

int32_t IsExitDeleting() { return gExitDeleting; }
void SetExitDeleting(int32_t flag) { gExitDeleting = flag; }

// ---- dropping ----

int32_t IsDropped(const Snapper* obj) { return obj && GetPropOrNil(obj, &zcp::dropped) ? 1 : 0; }

namespace {

// The start of a drop: the undo step and the before-drop hooks; true when the object goes on to
// a full drop, false when it was only marked modified.
bool BeginDrop(Snapper* obj, PointValue p, bool hooks)
{
    BeginUndoStep();
    if (hooks) gBeforeDrop.Run(obj, p);
    if ((IsDropped(obj) || !IsAnimating(obj)) && !HasProp(obj, &zp::PasteAnimate)) {
        SetDrawingModified(1);
        if (hooks) gAfterDrop.Run(obj, p);
        return false;
    }
    Slot<intptr_t (*)(Snapper*)>(obj, kSlotDrawingTypeChanged)(obj);
    if (IsAnimating(obj)) EndAnimation(obj);
    return true;
}

void BasicSelect(Snapper* obj, PointValue p)
{
    reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(GetBasicClass())[kBasicSelect])(obj,
                                                                                                p);
}

}  // namespace

void DropObj(Snapper* obj, PointValue p)
{
    if (!BeginDrop(obj, p, true)) return;
    if (gHooks.isMeasureMode && gHooks.isMeasureMode())
        DiscardUndoStep();
    else
        UndoInsertGroup(obj);
    RemovePropIfAny(obj, &zp::PasteAnimate);
    if (auto drop = Slot<void (*)(Snapper*, PointValue)>(obj, kBasicDrop)) drop(obj, p);
    Invalidate3DObj(obj);
    CanvasWindow* w = GetObjWindow(obj);
    if (IsCanvasWindow(w)) ReleaseCursorObj(w);
    if (ZrIsShiftOrCtrl() && !IsAutoInsert() && gHooks.addToMultiSelect)
        gHooks.addToMultiSelect(obj);
    PutProp(obj, &zcp::dropped, 1);
    BasicSelect(obj, p);
    InsertEdges(obj);
    SetDrawingModified(1);
    gAfterDrop.Run(obj, p);
}

void DropObjQuiet(Snapper* obj, PointValue p)
{
    if (!BeginDrop(obj, p, false)) return;
    UndoInsertGroup(obj);
    RemovePropIfAny(obj, &zp::PasteAnimate);
    PutProp(obj, &zcp::dropped, 1);
    BasicSelect(obj, p);
    SetDrawingModified(1);
}

Snapper* DropOnObject(Snapper* obj, PointValue p)
{
    DropObj(obj, p);
    FlushGridObj(obj);
    Snapper* found = nullptr;
    Snap* snap = nullptr;
    if (View* view = GetObjView(obj)) PickObjOrSnap(view, p, &found, &snap);
    PutInGrid(obj);
    if (HasProp(obj, &zp::LockZ)) return found;
    double z = 0.0;
    if (found) {
        auto standOn = Slot<double (*)(Snapper*, PointValue)>(found, kBasicStandOn3Dz);
        if (standOn) z = standOn(found, InverseTransformObjPos(found, p));
        // A height that is no number would be saved with the drawing: the floor instead.
        if (!std::isfinite(z)) {
            ZR_ERROR("ERROR", "standOn3Dz of a %s answered no number",
                     static_cast<const ClassRecordHead*>(found->klass)->name);
            z = 0.0;
        }
    }
    PutRealProp(obj, &zp::z, z);
    Invalidate3DObj(obj);
    return found;
}

int32_t SnapToAttach(Snapper* obj, Snap* snap, Attach* attach, double angle, PointValue p)
{
    double r = 0;
    PointValue pos {0, 0};
    PlaceOnAttach(obj, snap, attach, p.x, p.y, angle, &pos, &r);
    AnimatePosRotOffset(obj, pos, r);
    return PutAnimateSnapAttach(snap, attach);
}

Snap* PickLeftRightStretchSnap(Snapper* obj, PointValue p)
{
    Snap* left = FindSnap(obj, &zn::left);
    Snap* right = FindSnap(obj, &zn::right);
    if (!left || !right) return right ? right : left;
    double dir = GetPointAngle(MakePoint(0, 0), InverseTransformObjPos(obj, p));
    auto distance = [](double a, double b) {
        double d = std::fmod(std::fabs(a - b), kTwoPi);
        return std::min(d, kTwoPi - d);
    };
    return distance(left->rot, dir) < distance(right->rot, dir) ? left : right;
}

Snap* PickNearerSnap(Snapper* obj, PointValue p, Snap* b, Snap* c)
{
    PointValue from = InverseTransformObjPos(obj, GetFirstDropPoint());
    PointValue to = InverseTransformObjPos(obj, p);
    double dir = GetPointAngle(from, to);
    auto distance = [](double a, double b) {
        double d1 = std::fmod(std::fabs(a - b), kTwoPi);
        double d2 = std::fmod(std::fabs(a + kTwoPi - b), kTwoPi);
        return d1 < d2 ? d1 : d2;
    };
    return distance(b->rot, dir) < distance(c->rot, dir) ? b : c;
}

void PutFirstDropPoint(PointValue p) { gFirstDropPoint = p; }
PointValue GetFirstDropPoint() { return gFirstDropPoint; }

double GetSnapperBasicAngle()
{
    if (!HasPref("ZR", "SnapperBasicAngle")) {
        PutPrefREAL("ZR", "SnapperBasicAngle", kDefaultRotateStepDegrees);
        SavePrefs();
    }
    return GetPrefREAL("ZR", "SnapperBasicAngle");
}

int32_t PutSnapperBasicAngle(double degrees)
{
    PutPrefREAL("ZR", "SnapperBasicAngle", degrees);
    return SavePrefs();
}

void PutRotateStep(SnapperClass* klass, double degrees)
{
    if (klass) PutRealProp(klass, &zcp::RotateStep, degrees * kPi / 180.0);
}

void PutWindowGrabOffset(PointValue offset) { gGrabOffset = offset; }
PointValue GetWindowGrabOffset() { return gGrabOffset; }

double StepLimit(double v, double step, double lo, double hi)
{
    if (std::fabs(step) >= 1e-10) {
        if (step > lo)
            v = step * std::floor(v / step + 0.5);
        else
            v = lo + step * std::floor((v - lo) / step + 0.5);
    }
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

double LimitRotStep(double a, double b, double s)
{
    if (!(std::fabs(s) >= 1e-10)) return a;
    double n = std::floor((a - b) / s + 0.5);
    double r = std::fmod(b + s * n, kTwoPi);
    // A whole turn below zero is the same direction; angles are kept in [0, 2 pi).
    if (r < 0) r += kTwoPi;
    if (r >= kTwoPi) r -= kTwoPi;
    return r;
}

void SetBasicClassHooks(const BasicClassHooks& hooks) { gHooks = hooks; }
const BasicClassHooks& GetBasicClassHooks() { return gHooks; }
