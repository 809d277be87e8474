/*
 * Carries an object through its life at the pointer: entering, following, snapping, turning, being
 * dropped or pasted, and leaving the canvas, as well as clicks and keys on objects already placed.
 * InitObjCursorClass puts the handlers into the slots of a class derived from BasicClass. They
 * branch on whether the object is new, pasted or dropped, and hand much of the work on dropped
 * objects to BasicClass's own slot. Select chooses between a pending first drop and rotate mode,
 * Drag acts on that choice, and the release handlers finish it. That state is global, so one press
 * is handled at a time.
 */
#include "kernel/class/cursor/objcursor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/io.h"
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
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/class/cursor/objcursor");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeviceTravel = 0.003;  // metres on the device before a press becomes a drag
constexpr double kIndicatorSize = 1.2;
constexpr double kLabelInkPixels = 8;  // how far a label's ink may reach past its measured box

// A cache filled by InitObjCursorClass or the first lookup, and cleared when the class is
// destroyed so that no stale pointer is returned.
SnapperClass* gCursorClass = nullptr;
ObjCursorHooks gHooks {};
// Set by Select when the class offers a snap to stretch from at the first drop. The object is not
// dropped until Drag sees enough travel or the button is released.
int32_t gFirstDropPending = 0;
// Set by Select when a new, unattached object is to turn about its centre while the button is
// held. EndRotate clears it together with the two properties and the indicator.
int32_t gRotateMode = 0;
// The group of the latest completed paste. When a following paste is withdrawn, Exit selects this
// one again, after checking that it is still alive.
Snapper* gLastPasted = nullptr;

// Used when no symbol is registered under these names yet; otherwise RotSym returns the one
// already there and these stay idle.
property gInitialRotBasePoint, gInitialRotDRot;

// The symbol under its name; registered here when no other module has done it.
EnumSym RotSym(property* own, const char* name, PropType type)
{
    EnumSym sym = nullptr;
    if (FindEnumSymbol(name, &sym)) return sym;
    // The type is set before the name is published, so whoever finds the symbol by name finds it
    // typed.
    PutPropType(own, type);
    Enum(own, name);
    return own;
}
EnumSym BasePointSym()
{
    return RotSym(&gInitialRotBasePoint, "ZR:property(InitialRotBasePoint)", PROP_POINT);
}
EnumSym DRotSym() { return RotSym(&gInitialRotDRot, "ZR:property(InitialRotDRot)", PROP_REAL); }

// Fetches a method from the object's class and casts it without a check, so Fn must match the
// signature the slot is stored with. The result may be null; callers that cannot be sure the slot
// is filled must test it.
template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}
// BasicClass's own slot, whatever the object's class sets there.
template <class Fn> Fn Basic(int32_t slot)
{
    // The handlers here use this to pass work on. Calling through Slot instead would reach the
    // same handler again and recurse without end.
    return reinterpret_cast<Fn>(ClassSlots(GetBasicClass())[slot]);
}
template <class Fn> void Set(SnapperMethod* m, int32_t slot, Fn fn)
{
    m[slot] = reinterpret_cast<SnapperMethod>(fn);
}
// Null covers a missing snap, a snap without a class and an empty slot alike, so one test at the
// call is enough.
template <class Fn> Fn SnapSlot(const Snap* snap, int32_t slot)
{
    if (!snap || !snap->snapClass) return nullptr;
    return reinterpret_cast<Fn>(SnapClassSlots(snap->snapClass)[slot]);
}

void CallVoid(Snapper* obj, int32_t slot)
{
    if (auto fn = Slot<void (*)(Snapper*)>(obj, slot)) fn(obj);
}
void CallPoint(Snapper* obj, int32_t slot, PointValue p)
{
    if (auto fn = Slot<void (*)(Snapper*, PointValue)>(obj, slot)) fn(obj, p);
}
// A class that leaves the slot empty answers no.
int32_t AskInt(Snapper* obj, int32_t slot)
{
    auto fn = Slot<intptr_t (*)(Snapper*)>(obj, slot);
    return fn && fn(obj) ? 1 : 0;
}

// Both tests matter: a dropped object can also be animating while it is moved, and it must keep
// the behaviour of a placed one. A pasted group is told apart by its property instead, whatever
// its drop state.
bool IsNewDragged(Snapper* obj) { return !IsDropped(obj) && IsAnimating(obj); }
bool IsPasted(Snapper* obj) { return HasProp(obj, &zp::PasteAnimate) != 0; }
bool ShiftOrCtrlOutsideAutoInsert() { return ZrIsShiftOrCtrl() && !IsAutoInsert(); }

void RedrawConnectedSet(Snapper* obj)
{
    if (ModelHooks().redrawViewRect) ModelHooks().redrawViewRect(obj, GetConnectedBoundBox(obj), 0);
}

// Null when the object is in no window or in one that is not a canvas. Callers test for it.
CanvasWindow* WindowOf(Snapper* obj)
{
    CanvasWindow* w = GetObjWindow(obj);
    return IsCanvasWindow(w) ? w : nullptr;
}

void FlushWindowRedraw(Snapper* obj)
{
    if (View* view = GetObjView(obj)) FlushRedraw(view);
}

// The pointer's travel on the device, in metres.
double DeviceDistance(Snapper* obj, PointValue a, PointValue b)
{
    double d = GetDistance(a, b);
    View* view = GetObjView(obj);
    double ppm = GetDevicePixelsPerMeter();
    // Without a view or a positive device resolution the model distance is returned as it is, and
    // kDeviceTravel then counts in drawing metres.
    if (!view || !(ppm > 0)) return d;
    // Going through the screen makes the threshold the same at any zoom. At 4000 pixels per metre
    // a travel of 20 pixels is 0.005 m, past kDeviceTravel; 12 pixels is 0.003 m, which is not.
    return ModelToScreenDist(view, d) / ppm;
}

void ShowMessage(Snapper* obj) { CallVoid(obj, kCursorShowMessage); }

void RunAngleRefresh(Snapper* obj)
{
    if (gHooks.refreshAnglePopup) gHooks.refreshAnglePopup(obj);
}
void RunDeleteDisplay(Snapper* obj)
{
    if (gHooks.deleteDisplay) gHooks.deleteDisplay(obj);
}

void EnterDrawingWindow(PointValue p)
{
    CanvasWindow* drawing = GetCurWindow();
    if (!drawing || !drawing->klass) return;
    // The window's own enter method takes screen coordinates, so the model point is converted with
    // that window's view before the call.
    auto enter = reinterpret_cast<WindowPointArgFn>(GetWindowSlot(drawing->klass, 0));
    if (enter) enter(drawing, ModelToScreen(GetWindowView(drawing), p), 0);
}

// ---- following the pointer ----

void Enter(Snapper* obj, PointValue p)
{
    // Objects already placed, and those not fully alive, get the plain handling and never start an
    // insert animation.
    if (IsDropped(obj) || !IsFullyAlive(obj)) {
        Basic<void (*)(Snapper*, PointValue)>(kCursorEnter)(obj, p);
        return;
    }
    ZrPushCursor(static_cast<CursorKind>(2));
    // Starts the animation on the first entry. An object already in view skips it and just moves
    // to the pointer.
    if (!IsInView(obj)) BeginInsertAnimation(obj, p, obj->rot, MakePoint(0, 0), obj->rot);
    // Goes through the slot and not to Move directly, so a derived class's own move is honoured.
    CallPoint(obj, kCursorMove, p);
    ZrPopCursor();
}

void Animate(Snapper* obj, PointValue p)
{
    PutAnimateNeed(nullptr);
    // Looks for an attach near the pointer first. When none matches, or the match yields no
    // placement, the object follows the pointer freely through the dontSnap slot.
    AttachMatch match = FindSnapAttach(obj, p);
    if (match.attach) {
        SnapAngle placement =
            GetMatchSnapAngle(obj, p, match.snap, match.attach, match.point, match.angle);
        if (placement.snap) {
            Slot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kCursorDoSnap)(
                obj, p, &placement);
            return;
        }
    }
    CallPoint(obj, kCursorDontSnap, p);
}

void Move(Snapper* obj, PointValue p)
{
    // An object in hand goes through its animate slot, where a derived class can change how it
    // follows. A placed object that merely has the pointer over it gets BasicClass's handling.
    if (IsNewDragged(obj) || IsPasted(obj)) {
        CallPoint(obj, kBasicAnimate, p);
        // Must come after animate, which is what settles the snap for this position.
        SaveAnimateSnap();
        return;
    }
    Basic<void (*)(Snapper*, PointValue)>(kCursorMove)(obj, p);
}

// The pointer position is unused: the placement found by Animate already holds the angle and the
// point.
int32_t DoSnap(Snapper* obj, PointValue, const SnapAngle* placement)
{
    return SnapToAttach(obj, placement->snap, placement->attach, placement->angle,
                        placement->point);
}

void DontSnap(Snapper* obj, PointValue p)
{
    // Uses the rotation from the start of the animation, so an object that was turned to fit an
    // attach turns back when it is pulled away.
    AnimatePosRotOffset(obj, p, GetAnimStartRot());
    // Clears the match, which Select, DropOrSelect and Drop ask for later. A stale one would make
    // a free drop look attached.
    PutAnimateSnapAttach(nullptr, nullptr);
}

// ---- pressing ----

void Select(Snapper* obj, PointValue p)
{
    // Every press starts from a clean state, so a mode left by an earlier press cannot leak into
    // this drag.
    ReleaseHeldStatusText();
    ClearStatusText();
    gFirstDropPending = 0;
    gRotateMode = 0;
    // The first-drop slot is asked whether it offers a snap at this point. If it does, the press
    // is merely remembered, and the messages and select hooks below are skipped.
    if (IsNewDragged(obj)) {
        auto first = Slot<Snap* (*)(Snapper*, PointValue)>(obj, kCursorFirstDropStretch);
        if (first && first(obj, p)) {
            gFirstDropPending = 1;
            PutFirstDropPoint(p);
            return;
        }
    }
    bool placing = IsNewDragged(obj) || IsPasted(obj);
    // An object already in the drawing is added to the multiple selection when Shift or Ctrl is
    // held, then selected the basic way. One being placed is not selected yet.
    if (!placing) {
        if (ShiftOrCtrlOutsideAutoInsert() && GetBasicClassHooks().addToMultiSelect)
            GetBasicClassHooks().addToMultiSelect(obj);
        RemoveGroupEdges(obj);
        Basic<void (*)(Snapper*, PointValue)>(kBasicSelect)(obj, p);
    } else if (!GetAnimateSnap() && AskInt(obj, kCursorMayTurnNew) && !IsPasted(obj) &&
               AskInt(obj, kCursorAllowRot)) {
        // Reached by a new object with no snap whose class permits both turning before the drop
        // and rotation. A pasted group or an attached object is left to be dropped as it lies.
        gRotateMode = 1;
        PointValue base = Slot<PointValue (*)(Snapper*, PointValue)>(obj, kBasicGetCenter)(obj, p);
        // Stores the class's base angle plus half a turn, to which Drag adds the pointer's angle.
        // With a base angle of 0 the stored value is about 3.1416, and a pointer angle of 0.5 then
        // gives 3.6416 before the limit is applied.
        double drot = Slot<double (*)(Snapper*, PointValue)>(obj, kCursorRotateBase)(obj, p) + kPi;
        // On the object itself: a class's properties are shared and cannot be removed again.
        PutPointProp(obj, BasePointSym(), base.x, base.y);
        PutRealProp(obj, DRotSym(), drot);
        if (gHooks.showRotateIndicator) gHooks.showRotateIndicator(base, kIndicatorSize);
    }
    ShowMessage(obj);
    RunAngleRefresh(obj);
    RunSelectHooks(obj, p);
}

// ---- dragging ----

void PressSnap(Snapper* obj, Snap* snap, PointValue p)
{
    // The window learns its target snap before the snap's press method runs. Both steps are
    // skipped where there is nothing to call.
    if (CanvasWindow* w = WindowOf(obj)) SetTargetSnap(w, snap);
    if (auto press = SnapSlot<void (*)(Snap*, PointValue)>(snap, 8)) press(snap, p);
}

// Turns the first drag of a new object into a drop followed by a stretch, all within one press. A
// wall, for instance, is dropped at the press and then pulled out to its length.
void FirstDropStretch(Snapper* obj, PointValue p)
{
    // Too little travel leaves the drop pending, so a plain click is still handled as an ordinary
    // drop by the release.
    if (DeviceDistance(obj, GetFirstDropPoint(), p) <= kDeviceTravel) return;
    auto first = Slot<Snap* (*)(Snapper*, PointValue)>(obj, kCursorFirstDropStretch);
    Snap* s = first ? first(obj, p) : nullptr;
    if (!s) return;
    // Read before the drop, because Drop clears the current match.
    Attach* attach = GetAnimateAttach();
    CallVoid(obj, kCursorReshape);
    DropObj(obj, p);
    gFirstDropPending = 0;
    if (attach && IsFullyAlive(attach->obj)) {
        Snapper* owner = attach->obj;
        // Marks the direct link between the two as broken for a moment. If they are still in one
        // connected set, another path joins them and the drop has closed a ring: four walls in a
        // square stay joined the long way round. The mark is taken off again before either
        // outcome.
        SetConnectsToBroken(obj, owner, 1);
        bool same = IsInConnectedSet(obj, owner) != 0;
        SetConnectsToBroken(obj, owner, 0);
        // The drop closed a ring (a wall of a typed length reaching the room's first wall): the
        // object stands complete, and as after any drag nothing new follows the pointer.
        if (same) return;
    }
    // The stretch continues from the snap the class offered, without the user pressing again.
    PressSnap(obj, s, p);
}

void Drag(Snapper* obj, PointValue p)
{
    // The pending first drop is tested before rotate mode and uses up this event, even when the
    // pointer has not yet gone far enough.
    if (gFirstDropPending) {
        FirstDropStretch(obj, p);
        return;
    }
    if (gRotateMode) {
        PointValue base = GetPointProp(obj, BasePointSym());
        // Close to the base point the angle is ill defined and would jump with tiny movements, so
        // the object keeps its rotation there.
        if (DeviceDistance(obj, base, p) > kDeviceTravel) {
            double a = GetPointAngle(p, base) + GetRealProp(obj, DRotSym());
            // The class may change the angle in place, for example to keep it within limits, so
            // the turn must come after this call.
            Slot<void (*)(Snapper*, double*, double)>(obj, kBasicLimitRot)(obj, &a, 0);
            TurnDragged(obj, a, base);
        }
        if (gHooks.updateRotateIndicator) gHooks.updateRotateIndicator(obj, p);
        return;
    }
    // An object in hand follows through Move, and a drag event adds nothing.
    if (IsNewDragged(obj) || IsPasted(obj)) return;
    Basic<void (*)(Snapper*, PointValue)>(kBasicDrag)(obj, p);
}

// ---- dropping ----

void DropOrSelect(Snapper* obj, PointValue p)
{
    // Both facts are read before DropObj, which may change them: the paste property decides the
    // branch, and the match decides whether references move along.
    bool pasted = IsPasted(obj);
    Attach* matched = GetAnimateAttach();
    DropObj(obj, p);
    CanvasWindow* w = WindowOf(obj);
    if (pasted && IsFullyAlive(obj)) {
        // From here on IsPasted is false for this object, so the calls below and later events
        // treat it as placed.
        RemovePropIfAny(obj, &zp::PasteAnimate);
        if (w) UnmarkAll(w);
        pseq* set = GetConnectedSet(obj, 1, 0, 0, 0);
        for (int i = set ? set->first : 0; set && i <= set->last; i++) {
            auto* member = static_cast<Snapper*>(set->cells[i]);
            if (IsFullyAlive(member)) RedrawSnapper(member, 0);
        }
        // The set is handed over by GetConnectedSet and must be freed here. A null set means
        // nothing to redraw, and the loop does not start.
        if (set) DeleteSeq(set);
        // The property holds a set of words; the refs are collected first, as moving one may
        // touch the set.
        auto* refs = reinterpret_cast<HashSet*>(GetPropOrNil(obj, &zp::PasteAnimateRefSet));
        // References move along only after a free drop; when the group was attached, they stay
        // where they are.
        if (refs && !matched) {
            PointValue at = GetPointPropOrZero(obj, &zp::PasteAnimateP);
            // The move is the dropped position less the position stored at the paste. Stored at
            // (2, 1) and dropped at (5, 3), each reference moves by (3, 2).
            PointValue by = MakePoint(obj->p.x - at.x, obj->p.y - at.y);
            std::vector<Snapper*> moved;
            // The mask is the highest bucket index, hence the comparison with <=; the links in a
            // bucket form a chain.
            for (int b = 0; b <= refs->mask; b++)
                for (auto* l = static_cast<HashLink*>(refs->buckets[b]); l; l = l->next)
                    moved.push_back(reinterpret_cast<Snapper*>(l->key));
            for (Snapper* ref : moved) {
                // Moving one reference may have removed another, so each is checked just before
                // use.
                if (!IsFullyAlive(ref)) continue;
                CallVoid(ref, kSlotBreakRefObj);
                // Off the screen as well as out of the grid: the move queues only the new place,
                // and the dropped arrangement's elevation stayed drawn where it was pasted. Its
                // labels' ink reaches past their measured boxes, so the erased box is wider.
                const View* view = GetObjView(ref);
                EraseConnectedSetGrown(ref, view ? ScreenToModelDist(view, kLabelInkPixels) : 0);
                MoveConnected(ref, by, 0);
                PutInGrid(ref);
                CallVoid(ref, kSlotMendRefObj);
            }
        }
        RemovePropIfAny(obj, &zp::PasteAnimateRefSet);
        RemovePropIfAny(obj, &zp::PasteAnimateP);
        // Closes the paste's undo step before another paste can start, so that each can be undone
        // on its own.
        EndUndoStep();
        if (w) ClearSelectObj(w);
        // The next copy is offered only when no pieces of this paste still wait to be placed and
        // the paste did not put others down itself.
        if (gHooks.repeatLastPaste && !ArePastedPiecesWaiting() && !DidPastePlaceOthers())
            gHooks.repeatLastPaste();
        SetSelectObj(obj, PickNearestActiveSnap(obj, p));
        gLastPasted = obj;
    } else if (!pasted) {
        // The toolbox entry makes the next object of the same kind, which enters at once.
        CanvasWindow* toolbox = GetCurToolboxWindow();
        Snapper* entry = toolbox ? GetWindowSelectObjAlive(toolbox) : nullptr;
        if (entry) CallVoid(entry, kCursorRepeatSelection);
        EnterDrawingWindow(p);
    }
    CanvasWindow* cw = w ? w : GetCurWindow();
    Snapper* next = cw ? GetCursorObj(cw) : nullptr;
    // The next object in hand is shown at the pointer at once; otherwise it would wait for the
    // next mouse move.
    if (next && next != obj && IsFullyAlive(next)) CallPoint(next, kBasicAnimate, p);
}

// Rotate mode ends with its indicator.
void EndRotate(Snapper* obj)
{
    // May be called when no rotation is running. The flag is tested twice before EndRotateMode
    // clears it, as both the indicator and the two properties depend on it.
    if (gRotateMode && gHooks.endRotateIndicator) gHooks.endRotateIndicator(obj);
    if (gRotateMode && obj) {
        RemovePropIfAny(obj, BasePointSym());
        RemovePropIfAny(obj, DRotSym());
    }
    EndRotateMode();
}

void DropStep(Snapper* obj, PointValue p)
{
    PointValue forced;
    // A forced point replaces the pointer for the whole drop. When the hook declines, its output
    // is not used.
    if (gHooks.getForcedDropPoint && gHooks.getForcedDropPoint(&forced)) p = forced;
    EndRotate(obj);
    DropOrSelect(obj, p);
    // The drop may have removed the object, so it is checked again before the redraw.
    if (IsFullyAlive(obj)) RedrawConnectedSet(obj);
}

void DragRelease(Snapper* obj, PointValue p)
{
    if (!IsFullyAlive(obj)) return;
    // Recorded before DropStep changes the state. An object placed by this very release must not
    // also go through the handling for a finished drag of a placed one.
    bool wasDropped = IsDropped(obj) && !IsPasted(obj);
    if (IsNewDragged(obj) || IsPasted(obj))
        DropStep(obj, p);
    else
        EndRotate(obj);
    // If the drop removed the object, only the undo step is left to close.
    if (!IsFullyAlive(obj)) {
        EndUndoStep();
        return;
    }
    if (wasDropped) {
        Basic<void (*)(Snapper*, PointValue)>(kBasicDragRelease)(obj, p);
        CallPoint(obj, kBasicDrop, p);
        Snapper* multi = gHooks.multiSelection ? gHooks.multiSelection() : nullptr;
        if (!IsDeveloperMode() && ShiftOrCtrlOutsideAutoInsert() && multi &&
            GetBasicClassHooks().addToMultiSelect)
            GetBasicClassHooks().addToMultiSelect(obj);
        RedrawConnectedSet(obj);
        // Edges belong to an object at rest; one that is still being animated gets them when it
        // settles.
        if (!IsAnimating(obj)) InsertEdges(obj);
        RunDragReleaseHooks(obj, p);
    } else if (!IsAnimating(obj)) {
        InsertEdges(obj);
    }
    if (ModelHooks().redrawViewRect) ModelHooks().redrawViewRect(obj, GetGroupBoundBox(obj), 0);
    EndUndoStep();
}

void DragExit(Snapper* obj, PointValue p)
{
    // A new object is not passed on: it stays in hand, and just its rotation and the undo step are
    // ended.
    if (IsDropped(obj)) Basic<void (*)(Snapper*, PointValue)>(kBasicDragExit)(obj, p);
    EndRotate(obj);
    EndUndoStep();
}

void Release(Snapper* obj, PointValue p)
{
    // Remembered because the drop takes the paste property away. A completed paste has already
    // closed its undo step in DropOrSelect.
    bool pasted = IsPasted(obj);
    if (IsNewDragged(obj) || pasted) {
        DropStep(obj, p);
        if (!pasted) EndUndoStep();
    }
    EndRotate(obj);
    if (!IsFullyAlive(obj)) return;
    if (!IsAnimating(obj)) InsertEdges(obj);
    // Asked again and not remembered, so an object that was placed just above also gets the basic
    // release.
    if (IsDropped(obj)) Basic<void (*)(Snapper*, PointValue)>(kBasicRelease)(obj, p);
}

void Drop(Snapper* obj, PointValue p)
{
    Attach* attach = GetAnimateAttach();
    if (attach) {
        // An attached object is snapped in place in both branches. When the object it attaches to
        // is marked, the new one is redrawn but not selected.
        if (IsMarked(attach->obj)) {
            RedrawConnectedSet(obj);
            InsertEdges(obj);
            SnapStationary(obj);
        } else {
            InsertEdges(obj);
            SnapStationary(obj);
            Basic<void (*)(Snapper*, PointValue)>(kBasicSelect)(obj, p);
        }
        // The match is used up; leaving it would let the next object appear attached to this one's
        // partner.
        PutAnimateSnapAttach(nullptr, nullptr);
    } else {
        Basic<void (*)(Snapper*, PointValue)>(kBasicSelect)(obj, p);
        if (!IsAutoInsert()) CallVoid(obj, kCursorUpdateStateChange);
    }
    RunDeleteDisplay(obj);
    Invalidate3DObj(obj);
}

// ---- leaving the canvas ----

// What the open step pasted besides the group in hand.
std::vector<Snapper*> PastedBeside(Snapper* obj)
{
    std::vector<Snapper*> group;
    if (pseq* set = GetGroupSet(obj, 1, 0)) {
        // Collects the object's own group, frees the set, then keeps what the open undo step
        // inserted outside that group. An empty result means the step holds nothing but the group.
        for (int i = set->first; i <= set->last; i++)
            group.push_back(static_cast<Snapper*>(set->cells[i]));
        DeleteSeq(set);
    }
    std::vector<Snapper*> others;
    for (Snapper* other : GetOpenStepInserted())
        if (std::find(group.begin(), group.end(), other) == group.end()) others.push_back(other);
    return others;
}

void HideCursorObj(Snapper* obj)
{
    // An object in hand has no connections yet; one that has them must leave by another route, or
    // its neighbours would keep links to something hidden.
    if (CountConnects(obj) > 0) ZR_ERROR("ASSERT", "bad call");
    CanvasWindow* w = WindowOf(obj);
    HideDragShape(obj);
    ForgetAnimation(obj);
    RemoveFromView(obj, 1);
    // The window keeps its new object for the next entry; an object no window holds goes.
    if (!w || GetCursorObj(w) != obj) PutInDeadpool(obj, 1);
}

void Exit(Snapper* obj, PointValue p)
{
    // Placed or resting objects take the first branch, where a pasted group is withdrawn. A new
    // object in hand is merely hidden.
    if (IsDropped(obj) || !IsAnimating(obj)) {
        if (IsPasted(obj)) {
            // The paste's step goes with the group, unless it is a piece of a pasted selection
            // that left more in the drawing: Undo takes those away in one step.
            const std::vector<Snapper*> others =
                IsPastedToHang(obj) ? PastedBeside(obj) : std::vector<Snapper*>();
            // With nothing pasted beside it the whole step is dropped before the deletion.
            // Otherwise the step is kept, as Undo still has to remove the other pieces.
            if (others.empty()) DiscardUndoStep();
            if (IsAnimating(obj)) EndAnimation(obj);
            CanvasWindow* w = WindowOf(obj);
            // The flag covers exactly the deletion and must be lowered again afterwards.
            SetExitDeleting(1);
            DeleteGroup(obj);
            SetExitDeleting(0);
            // The deletion can take the other pieces with it. If none of them is left, the step
            // has nothing to undo and is discarded after all.
            if (!others.empty() && std::none_of(others.begin(), others.end(),
                                                [](Snapper* o) { return IsFullyAlive(o) != 0; }))
                DiscardUndoStep();
            if (w) ClearSelectObj(w);
            Snapper* last = gLastPasted;
            // Cleared before the calls below, so the earlier paste is selected again once and not
            // on each later exit.
            gLastPasted = nullptr;
            if (last && IsFullyAlive(last)) {
                CallPoint(last, kBasicSelect, MakePoint(0, 0));
                CallPoint(last, kBasicRelease, MakePoint(0, 0));
            }
        } else {
            Basic<void (*)(Snapper*, PointValue)>(kBasicExit)(obj, p);
        }
    } else {
        HideCursorObj(obj);
    }
    if (View* view = GetCurView()) FlushRedraw(view);
    EndUndoStep();
}

// ---- connections ----

void Enrol(Snapper* obj)
{
    // Offers the object to the holder named in its property, if that is alive and a hook is set.
    // Connected and Disconnected both do this before BasicClass's handling.
    auto* holder = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::NoPos));
    if (holder && IsAlive(holder) && gHooks.enrolInPosHolder) gHooks.enrolInPosHolder(holder, obj);
}

void Connected(Snapper* obj, Snapper* other)
{
    Enrol(obj);
    Basic<void (*)(Snapper*, Snapper*)>(kCursorConnected)(obj, other);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    Enrol(obj);
    Basic<void (*)(Snapper*, Snapper*, Snap*)>(kSlotDisconnected)(obj, other, snap);
}

// The default answer is yes; a class that holds on to its neighbours puts its own method here and
// clears the flag.
void IsDisconnectable(Snapper*, Snapper*, int32_t* flag)
{
    if (flag) *flag = 1;
}

void Disconnect(Snapper* obj, Snap* snap, int32_t flag)
{
    ClearStatusText();
    // The connection is marked broken before the partner is asked, and GetSnapConnect must still
    // find the partner afterwards. A refusal mends it again.
    BreakSnapConnect(obj, snap);
    Snapper* other = GetSnapConnect(obj, snap);
    if (!other || !IsFullyAlive(other)) {
        // With no living partner there is nobody to ask, and the snap's own class gets the call
        // instead.
        if (auto twins = SnapSlot<void (*)(Snap*)>(snap, 18)) twins(snap);
        return;
    }
    if (auto fn = Slot<void (*)(Snapper*, Snap*)>(obj, kCursorDisconnectBreak)) fn(obj, snap);
    // Starts as yes, so a partner whose class has no such slot does not block the separation.
    int32_t ok = 1;
    if (auto ask = Slot<void (*)(Snapper*, Snapper*, int32_t*)>(other, kCursorIsDisconnectable))
        ask(other, obj, &ok);
    if (ok == 1) {
        CallVoid(obj, kCursorBeforeTryDisconnect);
        if (auto fn =
                Slot<int32_t (*)(Snapper*, Snapper*, Snap*, int32_t)>(obj, kCursorTryDisconnect))
            fn(obj, other, snap, 0);
        ShowMessage(obj);
        Invalidate3DObj(obj);
    } else {
        // Undoes the break in full: the connection is restored, the class is told and the marker
        // is drawn again.
        MendSnapConnect(obj, snap);
        if (auto fn = Slot<void (*)(Snapper*, Snap*, int32_t)>(obj, kCursorDisconnectMend))
            fn(obj, snap, 0);
        DrawSnapMarker(snap, 0);
    }
    (void)flag;
}

// ---- ends of drags, deletion, loading ----

void EndAnimationSlot(Snapper* obj, PointValue moved, double turned)
{
    Basic<void (*)(Snapper*, PointValue, double)>(kBasicEndAnimation)(obj, moved, turned);
    // A turn below 1e-10 counts as none. A placed object that was merely shifted is left out of
    // the set, while a turned or new one is added.
    if (std::fabs(turned) >= 1e-10 || !IsDropped(obj)) AddToSnappedSet(obj);
    if (IsDropped(obj)) SetDrawingModified(1);
}

int32_t InDeadPool(Snapper* obj)
{
    Basic<void (*)(Snapper*)>(kCursorInDeadPool)(obj);
    // When a whole window is cleared or a drawing is loaded, removals are not edits: the display
    // work and the modified mark are skipped.
    if (IsClearingWindow() || IsLoadingDrawing()) return 0;
    RunDeleteDisplay(obj);
    if (IsDropped(obj)) {
        CanvasWindow* w = WindowOf(obj);
        // The selection is given up while the object can still answer its slot, so the window does
        // not go on pointing at a removed object.
        if (w && GetWindowSelectObj(w) == obj) CallVoid(obj, kCursorDeselect);
        SetDrawingModified(1);
    }
    return 0;
}

int32_t VerifyLoad(Snapper* obj)
{
    // An object read from a drawing is already placed. This is the property
    // StartToolAtEventOnLayer sets to 0 for a new tool.
    PutProp(obj, &zcp::dropped, 1);
    return 1;
}

void Deselect(Snapper*)
{
    // BasicClass's deselect is not called from here; a class that needs it must do so itself.
    if (gHooks.resetAnglePopup) gHooks.resetAnglePopup();
}

void SelectObjSelected(Snapper* obj, Snapper* other)
{
    Basic<void (*)(Snapper*, Snapper*)>(kCursorSelectObjSelected)(obj, other);
    RunSelectedHooks(obj, other);
}

void SelectObjDeselected(Snapper* obj, Snapper* other)
{
    Basic<void (*)(Snapper*, Snapper*)>(kCursorSelectObjDeselected)(obj, other);
    RunDeselectedHooks(obj, other);
}

// Called as every tooltip slot is: (object, model point, text buffer).
void ToolTip(Snapper*, PointValue, char* buffer)
{
    // No provider registers: the answer is always empty.
    if (buffer) buffer[0] = 0;
}

void Scaled(Snapper* obj)
{
    Basic<void (*)(Snapper*)>(kCursorScaled)(obj);
    if (gHooks.refreshDisplay) gHooks.refreshDisplay(obj);
}

// ---- keys ----

void MoveByKey(Snapper* obj, PointValue v)
{
    // The middle arrow code gives a zero move and ends here, before an undo step is recorded or
    // the drawing is marked as modified.
    if (std::fabs(v.x) < 1e-10 && std::fabs(v.y) < 1e-10) return;
    // The old position is recorded before anything changes, and the step is closed at the end, so
    // one stroke is one undo.
    UndoMoveGroup(obj);
    // The group leaves its old place on screen and in the grid first: moving queues only the new
    // place, and the old picture would stay as a trail.
    EraseGroup(obj);
    // References are released for the move and taken up again right after it. The two calls must
    // stay paired around MoveGroup.
    CallVoid(obj, kSlotBreakRefObj);
    MoveGroup(obj, v, 0);
    CallVoid(obj, kSlotMendRefObj);
    FlushWindowRedraw(obj);
    SetDrawingModified(1);
    CallVoid(obj, kCursorCameraChanged);
    EndUndoStep();
}

void Key(Snapper* obj, int32_t key, int32_t down, int32_t shift)
{
    // A pasted group at the pointer is the paste's open step: Ctrl+Z takes it back (undo lets
    // go of it first). Other keys wait for the drop.
    if (GetAnimation() && !(key == 26 && IsPasted(obj))) return;
    if (key == 1 && down && IsDeveloperMode() && gHooks.stopAutoTest) gHooks.stopAutoTest();
    if (!down) return;
    // One zoom step per stroke: the release of the key does not step again.
    if (key == '+' || key == '-') {
        // A positive step for plus and a negative one for minus. The return keeps zooming from
        // marking the drawing as modified.
        if (gHooks.zoomStep) gHooks.zoomStep(key == '+' ? 1 : -1);
        return;
    }
    if (key >= kKeyUpLeft && key <= kKeyDownRight) {
        MoveByKey(obj, GetArrowKeyMove(key, shift, GetCursorMoveStep()));
        return;
    }
    // Just the listed codes reach the menu hook. Others return at once and leave the drawing's
    // state alone.
    switch (key) {
    case 3:
    case 7:
    case 8:
    case 14:
    case 15:
    case 16:
    case 19:
    case 21:
    case 22:
    case 24:
    case 25:
    case 26:
    case 127:
    case kKeyCopySelection:
    case kKeyPasteSelection:
    case kKeyCutSelection:
        if (gHooks.runMenuKey) gHooks.runMenuKey(key);
        break;
    default:
        return;
    }
    // Of the codes the switch lets through, these mark the drawing as modified and the 3D view as
    // out of date, whether or not a hook ran.
    if (key == 8 || key == 127 || key >= kKeyCopySelection) {
        SetDrawingModified(1);
        Invalidate3DView();
    }
}

void DestroyCursorClass(ClassRecord* klass)
{
    // The cache is cleared first, so GetObjCursorClass cannot hand out a destroyed class and looks
    // it up afresh.
    if (klass == gCursorClass) gCursorClass = nullptr;
    DestroySnapperClass(klass);
}

}  // namespace

void InitObjCursorClass()
{
    SnapperClass* klass =
        NewSnapperClass("ZR", "ObjCursorClass", GetBasicClass(), nullptr, nullptr);
    // Replaces the destroy function so that the cache is cleared along with the class;
    // DestroyCursorClass then goes on to the general one.
    klass->destroy = &DestroyCursorClass;
    gCursorClass = klass;
    SnapperMethod* m = ClassSlots(klass);
    // Each handler must have the signature that callers of its slot use, since Set casts it away
    // and the compiler cannot check the match.
    Set(m, kBasicDrag, &Drag);
    Set(m, kBasicDragRelease, &DragRelease);
    Set(m, kBasicDragExit, &DragExit);
    Set(m, kBasicSelect, &Select);
    Set(m, kCursorSelectObjSelected, &SelectObjSelected);
    Set(m, kCursorDeselect, &Deselect);
    Set(m, kCursorSelectObjDeselected, &SelectObjDeselected);
    Set(m, kBasicRelease, &Release);
    Set(m, kCursorEnter, &Enter);
    Set(m, kBasicExit, &Exit);
    Set(m, kCursorMove, &Move);
    Set(m, kBasicAnimate, &Animate);
    Set(m, kBasicDrop, &Drop);
    Set(m, kCursorConnected, &Connected);
    Set(m, kCursorDisconnect, &Disconnect);
    Set(m, kCursorIsDisconnectable, &IsDisconnectable);
    Set(m, kSlotDisconnected, &Disconnected);
    Set(m, kCursorDoSnap, &DoSnap);
    Set(m, kCursorDontSnap, &DontSnap);
    Set(m, kBasicEndAnimation, &EndAnimationSlot);
    Set(m, kCursorInDeadPool, &InDeadPool);
    Set(m, kCursorKey, &Key);
    Set(m, kCursorVerifyLoad, &VerifyLoad);
    Set(m, kBasicToolTip, &ToolTip);
    Set(m, kCursorScaled, &Scaled);
}

SnapperClass* GetObjCursorClass()
{
    if (!gCursorClass) gCursorClass = static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"));
    return gCursorClass;
}

int32_t IsFirstDropPending() { return gFirstDropPending; }
void SetFirstDropPending(int32_t flag) { gFirstDropPending = flag ? 1 : 0; }
int32_t IsRotateMode() { return gRotateMode; }
// Clears just the flag. Ending a rotation properly, with its properties and indicator, is the work
// of EndRotate.
void EndRotateMode() { gRotateMode = 0; }

double GetCursorMoveStep()
{
    return HasPref("ZR", "ZRObjectMoveStepDF") ? GetPrefREAL("ZR", "ZRObjectMoveStepDF")
                                               : kCursorMoveStepDefault;
}

// A code outside the nine gives no move. With a step of 0.01 and Shift held, kKeyUpLeft + 2 picks
// the direction (1, -1) and gives (0.1, -0.1).
PointValue GetArrowKeyMove(int32_t key, int32_t shift, double step)
{
    // Rows run from the upper left to the lower right with y growing downwards, and the key codes
    // must be consecutive in that order.
    static const int8_t kDirs[9][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0},
                                       {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    if (key < kKeyUpLeft || key > kKeyDownRight) return MakePoint(0, 0);
    double s = shift ? step * 10 : step;
    const int8_t* d = kDirs[key - kKeyUpLeft];
    return MakePoint(d[0] * s, d[1] * s);
}

// Position and angle are set together, so the base point stays in place while the object turns
// around it.
void TurnDragged(Snapper* obj, double angle, PointValue base)
{
    MoveAnimated(obj, GetRotatedPosAboutPoint(obj, angle, base), angle);
}

const void* InitialRotBasePointSym() { return BasePointSym(); }
const void* InitialRotDRotSym() { return DRotSym(); }

int32_t IsPastDeviceTravel(Snapper* obj, PointValue a, PointValue b)
{
    return DeviceDistance(obj, a, b) > kDeviceTravel ? 1 : 0;
}

void ReenterCursorObj(PointValue p)
{
    EnterDrawingWindow(p);
    CanvasWindow* drawing = GetCurWindow();
    Snapper* obj = drawing ? GetCursorObj(drawing) : nullptr;
    // Places the object at the pointer straight away. It is fetched after the window's enter,
    // which may change what is in hand.
    if (obj && IsFullyAlive(obj)) CallPoint(obj, kBasicAnimate, p);
}

intptr_t StartToolAtEventOnLayer(SnapperClass* klass, int32_t layer, PointValue p)
{
    CanvasWindow* w = GetCurWindow();
    if (!w || !klass) return 0;
    Snapper* tool = NewSnapper(klass, layer);
    if (!tool) return 0;
    // The old object is released only once the new tool exists, so a failed creation leaves the
    // user with what was in hand.
    ReleaseCursorObj(w);
    // Marks the tool as not yet placed before the window and its enter method see it.
    PutProp(tool, &zcp::dropped, 0);
    PutCursorObj(w, tool);
    auto enter = Slot<intptr_t (*)(Snapper*, PointValue, int32_t)>(tool, kCursorEnter);
    return enter ? enter(tool, p, 1) : 0;
}

intptr_t StartToolAtEvent(SnapperClass* klass, PointValue p)
{
    return StartToolAtEventOnLayer(klass, 10, p);
}

// Replaces the whole set. To change one hook, start from a copy of GetObjCursorHooks, or the
// others are lost.
void SetObjCursorHooks(const ObjCursorHooks& hooks) { gHooks = hooks; }
const ObjCursorHooks& GetObjCursorHooks() { return gHooks; }
