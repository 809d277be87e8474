/*
 * Gives the handles of placed objects their default behaviour: drawing, press, drag, release,
 * click and cursor choice, for a basic class whose drag turns the owner and a stretch class
 * derived from it. Events arrive through slots of the snap's class, and the handlers call further
 * steps through those slots too, so a derived class can replace one step and keep the rest. A
 * press marks the current snap, a drag begins and then steps an animation on the owner, and a
 * release ends it or becomes a click. The current snap, the handle-used flag, the handle graphs
 * and the hooks are shared by all snaps. The owner's own class is asked whether it may turn or
 * stretch, and limits the angle.
 */
#include "kernel/class/snapper/basicsnap.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/class/snapper/basicsnap");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// The second turn band of IsTurnGrip ends here, so it is narrower than the first: 225 to about 305
// degrees, against 45 to 135.
constexpr double kTurnBandEnd = 5.323254218582705;  // about 305 degrees
constexpr double kIndicatorSize = 1.2;
constexpr double kHandleFeedbackMargin = 0.4;

// Owner slots the handles call.
enum : int32_t {
    kOwnerDisconnect = 20,
    kOwnerStretchable = 46,
    kOwnerLimitRot = 57,
    kOwnerStretchBreakObj = 102,
    kOwnerStretchMendObj = 103,
    kOwnerGetCenter = 150,
    kOwnerRotateBase = 151,
    kOwnerShowsIndicator = 152,
    kOwnerAllowRot = 168,
};

SnapClass* gBasicSnap = nullptr;
SnapClass* gBasicStretch = nullptr;
SnapClassHooks gHooks {};

// Table A (other snaps) and table B (the current snap); word 0 of A is the handle-used flag,
// word 0 of B the current snap.
Graph* gHandlesA[9] = {};
// Both tables are indexed by snap state, 1 to 8, and entry 0 stays null. The flag and the current
// snap live in the two variables below, not in the tables.
Graph* gHandlesB[9] = {};
int32_t gHandleUsed = 0;
Snap* gCurrentSnap = nullptr;

// Null when the snap, its class or the slot is empty, so callers test the result before calling.
// The cast is unchecked: Fn must match the signature the slot was filled with.
template <class Fn> Fn SnapSlotOf(const Snap* snap, int32_t slot)
{
    if (!snap || !snap->snapClass) return nullptr;
    return reinterpret_cast<Fn>(SnapClassSlots(snap->snapClass)[slot]);
}
// Reads the basic class itself, whatever the snap's class is. An overriding handler uses it to run
// the behaviour it replaced; going through the snap's own slot would call the override again
// without end.
template <class Fn> Fn BasicSnapSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(SnapClassSlots(GetBasicSnapClass())[slot]);
}
// The object must not be null. An empty slot comes back as null, so a caller that does not test
// the result relies on the owner's class having filled that slot.
template <class Fn> Fn OwnerSlot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}
template <class Fn> void Set(SnapClass* klass, int32_t slot, Fn fn)
{
    SnapClassSlots(klass)[slot] = reinterpret_cast<SnapMethod>(fn);
}

// The pixel-window layer's black-and-white switch: handles then draw in black.
bool IsMonochrome() { return IsBlackAndWhitePrint() != 0; }

// The collection is turned by half a turn, so shapes built towards positive x come out on the
// negative x side of the snap.
Graph* Turned() { return NewGCollection(0, 0, kPi, &gd::None); }

Graph* FilledSquare(int colour)
{
    Graph* g = Turned();
    Graph* r = AddGRect(g, 0, -kSnapHandleSize / 2, kSnapHandleSize, kSnapHandleSize, &gd::None);
    SetGraphFillColorIndex(r, colour);
    return g;
}

// The base stands on the snap point and the tip lies one handle size along x, before the half turn
// of the collection.
Graph* FilledTriangle(int colour)
{
    Graph* g = Turned();
    Graph* t = NewGPolygonN(3, &gd::None);
    AddGPolygonPoint(t, MakePoint(0, kSnapHandleSize / 2));
    AddGPolygonPoint(t, MakePoint(0, -kSnapHandleSize / 2));
    AddGPolygonPoint(t, MakePoint(kSnapHandleSize, 0));
    SetGraphFillColorIndex(t, colour);
    AppendGraph(g, t);
    return g;
}

Graph* SquareOutline()
{
    Graph* g = Turned();
    Graph* r = AddGRect(g, 0, -kSnapHandleSize / 2, kSnapHandleSize, kSnapHandleSize, &gd::None);
    SetGraphLineType(r, 2);
    return g;
}

// Fills every entry of both tables without freeing what was there, so a caller must have emptied
// them first. States 2, 4, 6 and 8 get empty collections: they draw nothing, yet count as built.
// In black and white, states 1 and 5 use colour 1 in both tables, so the current snap looks like
// the others. The display kind is read once here and holds until the next rebuild.
void BuildHandleGraphs()
{
    bool mono = IsMonochrome();
    for (int state = 1; state <= 8; state++) {
        Graph *a = nullptr, *b = nullptr;
        switch (state) {
        case 1:
            a = FilledSquare(mono ? 1 : 10);
            b = FilledSquare(mono ? 1 : 11);
            break;
        case 3:
            a = FilledSquare(13);
            b = FilledSquare(2);
            break;
        case 5:
            a = FilledTriangle(mono ? 1 : 10);
            b = FilledTriangle(mono ? 1 : 11);
            break;
        case 7:
            a = SquareOutline();
            b = SquareOutline();
            break;
        default:
            a = Turned();
            b = Turned();
            break;
        }
        gHandlesA[state] = a;
        gHandlesB[state] = b;
    }
}

Snapper* Owner(const Snap* snap) { return snap ? snap->obj : nullptr; }

// Asks the snap's class first, so a class can size its own handles; a snap without that slot gets
// the general size factor.
double HandleScale(Snap* snap)
{
    auto fn = SnapSlotOf<double (*)(Snap*)>(snap, kSnapHandleScale);
    return fn ? fn(snap) : GetSnapSizeFactor();
}

void RedrawSnap(Snap* snap)
{
    if (Owner(snap) && IsInView(snap->obj)) RedrawSnapper(snap->obj, 0);
}

void FlushCurrentView()
{
    if (View* view = GetCurView()) FlushRedraw(view);
}

// Handle feedback reaches beyond the object's own area, so the redraw is grown by a margin. A
// plain redraw of the object could leave its outer part on screen.
void EraseHandleFeedback(Snap* snap)
{
    if (Owner(snap) && IsInView(snap->obj)) RedrawSnapperGrown(snap->obj, kHandleFeedbackMargin, 0);
}

void EndStretchHud(Snap* snap)
{
    if (gHooks.endStretchHud) gHooks.endStretchHud(snap);
}

// The marker is drawn by inverting pixels: once a step has repainted part of it, inverting it
// again to take it away would leave that part behind as a stray mark.
void HideStretchHud(Snap* snap)
{
    if (gHooks.hideStretchHud) gHooks.hideStretchHud(snap);
}

// Also run when no turn took place, as at the end of a click or a stretch, so it must cope with
// the two properties being absent. Removing the base point matters: Turn takes its presence as the
// sign that a turn has begun.
void EndRotateFeedback(Snap* snap)
{
    Snapper* owner = Owner(snap);
    if (!owner) return;
    if (gHooks.endRotateFeedback) gHooks.endRotateFeedback(owner);
    RemovePropIfAny(owner, InitialRotBasePointSym());
    RemovePropIfAny(owner, InitialRotDRotSym());
}

// The owner offers no heads-up display for its stretch handles.
bool HasNoSnapHud(Snapper* owner)
{
    EnumSym sym = nullptr;
    return FindEnumSymbol("ZR:property(NoSnapHUD)", &sym) && HasProp(owner, sym);
}

// Press makes the snap current, so a pointer that stays on the handle changes nothing here.
// Leaving the handle clears the current snap and sets the used flag. Coming back makes it current
// again, but the flag stays set, so the release that follows is no click.
bool IsHit(Snap* snap, PointValue p) { return IsSnapHit(snap, p.x, p.y) != 0; }

// The start of a drag on a handle: the current snap follows the pointer.
bool Hover(Snap* snap, PointValue p)
{
    bool hit = IsHit(snap, p);
    Snap* want = hit ? snap : nullptr;
    if (gCurrentSnap != want) {
        gCurrentSnap = want;
        RedrawSnap(snap);
        gHandleUsed = 1;
    }
    return hit;
}

// An empty slot counts as no. MayStretch decides the other way: there an empty slot means the
// owner may stretch.
int32_t AskOwner(Snapper* owner, int32_t slot)
{
    auto fn = OwnerSlot<intptr_t (*)(Snapper*)>(owner, slot);
    return fn && fn(owner) ? 1 : 0;
}

// The owner's break, test and mend around a stretch; false when the owner may not stretch.
bool MayStretch(Snap* snap)
{
    Snapper* owner = snap->obj;
    if (auto brk = OwnerSlot<void (*)(Snapper*, Snap*)>(owner, kOwnerStretchBreakObj))
        brk(owner, snap);
    auto stretchable = OwnerSlot<intptr_t (*)(Snapper*, Snap*)>(owner, kOwnerStretchable);
    bool ok = !stretchable || stretchable(owner, snap);
    // The mend runs after a refusal too, since the break has already been done by then.
    if (auto mend = OwnerSlot<void (*)(Snapper*, Snap*, int32_t)>(owner, kOwnerStretchMendObj))
        mend(owner, snap, 0);
    return ok;
}

// ---- BasicSnapClass ----

void DoNothing() { }
intptr_t AnswerOne() { return 1; }

void Exit(Snap* snap, PointValue) { EraseHandleFeedback(snap); }

// Nothing starts while the pointer is still on the handle, which leaves room for a click. Once the
// animation runs, the hit no longer matters and each move is a step. The move that starts the
// animation also makes the first step, with the same point.
void SnapDrag(Snap* snap, PointValue p)
{
    bool hit = Hover(snap, p);
    if (GetCursorMode() == kCursorModeFixed) return;
    if (!IsAnimating(snap->obj)) {
        if (hit) return;
        if (GetCursorMode() != kCursorModeTurn && !MayStretch(snap)) return;
        CallSnapPoint(snap, kSnapBeginStretch, p);
    }
    CallSnapPoint(snap, kSnapStretch, p);
}

// Stores what Turn needs at each step: the centre, and the offset that is added to the pointer's
// angle about it. With a rotate base of 0 and a snap rotation of 0 the offset is 2 pi - pi = pi;
// with a snap rotation of pi / 2 it is pi / 2.
void BeginTurn(Snap* snap, PointValue p)
{
    Snapper* owner = snap->obj;
    BeginAnimation(owner, MakePoint(0, 0), owner->rot);
    PointValue base =
        OwnerSlot<PointValue (*)(Snapper*, PointValue)>(owner, kOwnerGetCenter)(owner, p);
    double drot = OwnerSlot<double (*)(Snapper*, PointValue)>(owner, kOwnerRotateBase)(owner, p) +
                  kTwoPi - (snap->rot + kPi);
    // On the owner itself: a class's properties are shared and cannot be removed again.
    PutPointProp(owner, InitialRotBasePointSym(), base.x, base.y);
    // The offset is fixed for the whole drag. Deriving it again at each step would mix in the
    // rotation already made.
    PutRealProp(owner, InitialRotDRotSym(), drot);
    const ObjCursorHooks& cursor = GetObjCursorHooks();
    if (AskOwner(owner, kOwnerShowsIndicator) && cursor.showRotateIndicator)
        cursor.showRotateIndicator(base, kIndicatorSize);
    FlushCurrentView();
}

// One living member that refuses rotation stops the whole group; members not fully alive are not
// asked. The loop ends at the first refusal, but the set is still freed, as this function owns it.
// Without a set the turn is allowed.
bool GroupMayTurn(Snapper* owner)
{
    pseq* group = GetGroupSet(owner, 1, 0);
    bool ok = true;
    for (int i = group ? group->first : 0; group && i <= group->last && ok; i++) {
        auto* member = static_cast<Snapper*>(group->cells[i]);
        if (IsFullyAlive(member) && !AskOwner(member, kOwnerAllowRot)) ok = false;
    }
    if (group) DeleteSeq(group);
    return ok;
}

// Without the stored base point, or with the pointer too close to the base for a steady angle, the
// owner keeps its rotation, but the indicator is still updated.
void Turn(Snap* snap, PointValue p)
{
    Snapper* owner = snap->obj;
    if (GetCursorMode() != kCursorModeTurn || !GroupMayTurn(owner)) return;
    EnumSym baseSym = InitialRotBasePointSym();
    if (HasProp(owner, baseSym)) {
        PointValue base = GetPointProp(owner, baseSym);
        if (IsPastDeviceTravel(owner, base, p)) {
            double a = GetPointAngle(p, base) + GetRealProp(owner, InitialRotDRotSym());
            // The owner's class may change the angle in place, for example to bring it to a
            // rotation step, so the turn must use the value left in a.
            OwnerSlot<void (*)(Snapper*, double*, double)>(owner, kOwnerLimitRot)(owner, &a, 0);
            TurnDragged(owner, a, base);
        }
    }
    const ObjCursorHooks& cursor = GetObjCursorHooks();
    if (cursor.updateRotateIndicator) cursor.updateRotateIndicator(owner, p);
}

// Feedback is taken away before the animation ends, while the owner is still the object it was
// drawn for. The release counts as a click only if the pointer never left the handle during the
// press and is on it now.
void SnapDragRelease(Snap* snap, PointValue p)
{
    Snapper* owner = snap->obj;
    EndRotateFeedback(snap);
    EndStretchHud(snap);
    EraseHandleFeedback(snap);
    if (IsAnimating(owner)) {
        EndAnimation(owner);
        const ObjCursorHooks& cursor = GetObjCursorHooks();
        if (cursor.refreshAnglePopup) cursor.refreshAnglePopup(owner);
        RedrawGroupArea(owner, 0);
    }
    if (gHandleUsed || !IsHit(snap, p)) {
        gCurrentSnap = nullptr;
        RedrawSnap(snap);
    } else {
        CallSnapPoint(snap, kSnapClick, p);
    }
    // Cleared on both paths; left set, it would turn the next press and release on a handle into a
    // non-click.
    gHandleUsed = 0;
    RestoreCursorMode();
    Invalidate3DObj(owner);
    if (IsFirstDropPending()) {
        // The cursor is re-entered while the first-drop flag is still set; the flag is cleared
        // only afterwards.
        ReenterCursorObj(p);
        SetFirstDropPending(0);
    }
    EndUndoStep();
}

// Goes through the release slot, so a stretch handle runs its own release and its broken
// connections are restored too. The calls after it repeat the closing steps for a class whose
// release leaves them out.
void SnapDragExit(Snap* snap, PointValue p)
{
    EndRotateFeedback(snap);
    EraseHandleFeedback(snap);
    CallSnapPoint(snap, kSnapDragRelease, p);
    SetFirstDropPending(0);
    EndUndoStep();
}

// A count rather than a flag, so that blocks can nest; clicks are ignored while it is above zero.
int32_t gClickBlocked = 0;

// Steps of a press common to both classes.
void PressCommon(Snap* snap, PointValue p)
{
    Snapper* owner = snap->obj;
    gCurrentSnap = snap;
    // Kept relative to the owner's origin, so a later drag can add the origin back and find the
    // grip point. With the origin at (10, 5) and a press at (12, 6) the offset is (2, 1).
    PutWindowGrabOffset(MakePoint(p.x - owner->p.x, p.y - owner->p.y));
    RedrawSnapper(owner, 0);
    FlushCurrentView();
}

void SnapPress(Snap* snap, PointValue p)
{
    // The undo record comes first, so that it holds the group as it was before the press changed
    // anything.
    UndoMoveGroup(snap->obj);
    SetFirstDropPending(0);
    CallSnapVoid(snap, kSnapSetCursor);
    PressCommon(snap, p);
}

// States 1 and 2 go to 3, and 3 and 4 go back to 1, for the twins as well. In 5 and 6 the click
// asks the owner to disconnect this snap. State 7 is only set again, so a click does not alter it;
// any other state is reported as an error.
void ToggleState(Snap* snap)
{
    switch (GetSnapState(snap)) {
    case 1:
    case 2:
        CallSnapVoid(snap, kSnapTwinsState3);
        break;
    case 3:
    case 4:
        CallSnapVoid(snap, kSnapTwinsState1);
        break;
    case 5:
    case 6:
        if (auto fn = OwnerSlot<void (*)(Snapper*, Snap*, int32_t)>(snap->obj, kOwnerDisconnect))
            fn(snap->obj, snap, 1);
        break;
    case 7:
        CallSnapVoid(snap, kSnapTwinsState7);
        break;
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        break;
    }
    RedrawSnap(snap);
}

void Click(Snap* snap, PointValue p)
{
    // A position passed on by a re-placement is no click of the user's: the connection stays.
    if (gClickBlocked > 0) return;
    gCurrentSnap = nullptr;
    EndRotateFeedback(snap);
    EndStretchHud(snap);
    EraseHandleFeedback(snap);
    RestoreCursorMode();
    CallSnapVoid(snap, kSnapToggleState);
    RedrawSnap(snap);
    if (IsFirstDropPending()) {
        // While a first drop is pending, a click must not leave the snap in state 3: a snap in
        // state 1 is toggled to 3 above and put back to 1 here.
        if (GetSnapState(snap) == 3) CallSnapVoid(snap, kSnapTwinsState1);
        ReenterCursorObj(p);
        SetFirstDropPending(0);
    }
    EndUndoStep();
}

Graph* HandleGraph(Snap* snap, int32_t state)
{
    return GetDefaultHandleGraph(snap, state, HandleScale(snap));
}

void ResetTwins(Snap* snap) { CallSnapVoid(snap, kSnapTwinsState1); }

// Turn and fixed modes are left alone, so a mode already chosen for the drag survives. An owner
// that refuses rotation gets the fixed cursor, which also makes the drag handlers return early, or
// the not-allowed one if the snap never connects.
void SnapSetCursor(Snap* snap)
{
    int32_t mode = GetCursorMode();
    if (mode == kCursorModeTurn || mode == kCursorModeFixed) return;
    Snapper* owner = Owner(snap);
    if (!owner || AskOwner(owner, kOwnerAllowRot))
        PutCursorMode(kCursorModeTurn);
    else
        PutCursorMode((snap->flags & kSnapNeverConnect) ? kCursorModeNotAllowed : kCursorModeFixed);
}

// One instance per state, because a class slot takes a plain function that has no state argument.
template <int32_t State> void TwinsState(Snap* snap) { SetStateOfSnapsAt(snap, State); }

Snap* Opposite(Snap* snap) { return GetOppositeSnap(snap); }

double HandleScaleSlot(Snap*) { return GetSnapSizeFactor(); }

void DoubleClickRelease(Snap* snap, PointValue p)
{
    CallSnapPoint(snap, kSnapClick, p);
    // Cleared here as well, because a blocked click returns before it reaches its own clearing.
    SetFirstDropPending(0);
}
void DoubleClickDragRelease(Snap* snap, PointValue p)
{
    CallSnapPoint(snap, kSnapDragRelease, p);
    SetFirstDropPending(0);
}

// A new graph at each call, unlike the shared handle graphs. It is centred on y and ends at the
// snap on x: a scaled handle size of 1 gives k = 1.65, so x runs from -1.4025 to 0 and y from
// -0.825 to 0.825.
Graph* MarkerGraph(Snap* snap)
{
    double k = kSnapHandleSize * 1.65 * HandleScale(snap);
    Graph* g = NewGraph();
    Graph* r = AddGRect(g, -0.85 * k, -k / 2, 0.85 * k, k, &gd::None);
    SetGraphLineType(r, 2);
    return g;
}

// ---- BasicStretchClass ----

void StretchDrag(Snap* snap, PointValue p)
{
    bool hit = Hover(snap, p);
    if (GetCursorMode() == kCursorModeFixed) return;
    Snapper* owner = snap->obj;
    if (!IsAnimating(owner)) {
        if (hit) return;
        bool turn = false;
        if (!HasNoSnapHud(owner)) {
            // The grip is rebuilt from the stored offset and the owner's present origin, so it
            // stays right if the owner has moved since the press.
            PointValue offset = GetWindowGrabOffset();
            PointValue grip = MakePoint(offset.x + owner->p.x, offset.y + owner->p.y);
            // Gripped off the handle (a shape sized right after its first drop), a pointer still
            // next to its grab point shows no direction: a later point decides.
            if (!IsHit(snap, grip) && !IsPastDeviceTravel(owner, grip, p)) return;
            turn = IsTurnGrip(GetGripAngle(GetPointAngle(grip, p), owner->rot, snap->rot));
        }
        EraseHandleFeedback(snap);
        if (turn) {
            PutCursorMode(kCursorModeTurn);
        } else {
            if (!MayStretch(snap)) {
                RestoreCursorMode();
                return;
            }
            const ObjCursorHooks& cursor = GetObjCursorHooks();
            if (Snapper* multi = cursor.multiSelection ? cursor.multiSelection() : nullptr)
                SetConnectsToBroken(owner, multi, 1);
            PutCursorMode(kCursorModeStretch);
        }
        // Hidden before the begin step, which may already repaint the area under the marker. The
        // second call below does the same for each later step.
        HideStretchHud(snap);
        CallSnapPoint(snap, kSnapBeginStretch, p);
    }
    HideStretchHud(snap);
    CallSnapPoint(snap, kSnapStretch, p);
    // The marker follows the stretching handle.
    if (GetCursorMode() == kCursorModeStretch && IsAnimating(owner) && !HasNoSnapHud(owner) &&
        gHooks.moveStretchHud)
        gHooks.moveStretchHud(snap, p);
}

void StretchDragRelease(Snap* snap, PointValue p)
{
    Snapper* owner = snap->obj;
    // The basic release runs first, as it ends the animation, and may carry on into a click. The
    // owner is therefore tested for being fully alive before its connections are restored.
    BasicSnapSlot<void (*)(Snap*, PointValue)>(kSnapDragRelease)(snap, p);
    const ObjCursorHooks& cursor = GetObjCursorHooks();
    Snapper* multi = cursor.multiSelection ? cursor.multiSelection() : nullptr;
    if (multi && IsFullyAlive(owner)) SetConnectsToBroken(owner, multi, 0);
}

void StretchPress(Snap* snap, PointValue p)
{
    // A stretch changes the owner's sizes, not only its place: the undo step keeps them all.
    UndoChangeGroup(snap->obj);
    PressCommon(snap, p);
    // Without the display there is no choice between turn and stretch to offer, so the cursor
    // shows a stretch at once.
    if (HasNoSnapHud(snap->obj))
        PutCursorMode(kCursorModeStretch);
    else if (gHooks.showStretchHud)
        gHooks.showStretchHud(snap, p);
}

// A stretch or turn already chosen is only refreshed: setting stretch here would cancel a turn in
// progress. Fixed mode is left as it is.
void StretchSetCursor(Snap*)
{
    int32_t mode = GetCursorMode();
    if (mode == kCursorModeStretch || mode == kCursorModeTurn)
        RefreshCursorMode();
    else if (mode != kCursorModeFixed)
        PutCursorMode(kCursorModeStretch);
}

// The cached pointer is cleared before the record is freed, so the getters look the class up again
// instead of returning a dead record.
void DestroySnapClassRecord(ClassRecord* klass)
{
    if (klass == gBasicSnap) gBasicSnap = nullptr;
    if (klass == gBasicStretch) gBasicStretch = nullptr;
    FreeSnapClass(klass);
}

}  // namespace

void InitBasicSnapClass()
{
    SnapClass* klass = NewSnapClass("ZR", "BasicSnapClass", nullptr);
    klass->destroy = &DestroySnapClassRecord;
    gBasicSnap = klass;
    // The graphs outlive the class record, so a repeated initialisation may find old ones;
    // building over them would leak them.
    FreeSnapHandleGraphs();
    BuildHandleGraphs();
    // These slots get an empty function, so that calling them does nothing, instead of standing
    // empty.
    for (int32_t s : {0, 2, 9, 12, 13, 14, 30}) Set(klass, s, &DoNothing);
    Set(klass, kSnapExit, &Exit);
    Set(klass, kSnapDrag, &SnapDrag);
    Set(klass, kSnapBeginStretch, &BeginTurn);
    Set(klass, kSnapStretch, &Turn);
    Set(klass, kSnapDragRelease, &SnapDragRelease);
    Set(klass, kSnapDragExit, &SnapDragExit);
    Set(klass, kSnapPress, &SnapPress);
    Set(klass, kSnapToggleState, &ToggleState);
    Set(klass, kSnapClick, &Click);
    Set(klass, kSnapHandleGraph, &HandleGraph);
    Set(klass, kSnapResetTwins, &ResetTwins);
    Set(klass, kSnapSetCursor, &SnapSetCursor);
    Set(klass, kSnapTwinsState1, &TwinsState<1>);
    Set(klass, kSnapTwinsState2, &TwinsState<2>);
    Set(klass, kSnapTwinsState5, &TwinsState<5>);
    Set(klass, kSnapTwinsState6, &TwinsState<6>);
    Set(klass, kSnapTwinsState3, &TwinsState<3>);
    Set(klass, kSnapTwinsState4, &TwinsState<4>);
    Set(klass, kSnapTwinsState7, &TwinsState<7>);
    Set(klass, kSnapOpposite, &Opposite);
    Set(klass, kSnapSlot26, &AnswerOne);
    Set(klass, kSnapHandleScale, &HandleScaleSlot);
    Set(klass, kSnapDoubleClickRelease, &DoubleClickRelease);
    Set(klass, kSnapDoubleClickDragRelease, &DoubleClickDragRelease);
    Set(klass, kSnapMarkerGraph, &MarkerGraph);
}

void InitBasicStretchClass()
{
    // Asking for the basic class here makes sure that the parent exists before the derived class
    // is made.
    SnapClass* klass = NewSnapClass("ZR", "BasicStretchClass", GetBasicSnapClass());
    klass->destroy = &DestroySnapClassRecord;
    gBasicStretch = klass;
    Set(klass, kSnapDrag, &StretchDrag);
    Set(klass, kSnapDragRelease, &StretchDragRelease);
    Set(klass, kSnapPress, &StretchPress);
    Set(klass, kSnapSetCursor, &StretchSetCursor);
}

SnapClass* GetBasicSnapClass()
{
    if (!gBasicSnap) gBasicSnap = static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass"));
    return gBasicSnap;
}

SnapClass* GetBasicStretchClass()
{
    if (!gBasicStretch)
        gBasicStretch = static_cast<SnapClass*>(GetClass("ZR", "BasicStretchClass"));
    return gBasicStretch;
}

// The tables keep ownership, so the caller must not delete the result. The graph is shared by all
// snaps in that state and its scale is set at each call, so it should be drawn before the next
// request changes it. States outside 1 to 8 give null.
Graph* GetDefaultHandleGraph(Snap* snap, int32_t state, double scale)
{
    if (state < 1 || state > 8) return nullptr;
    if (!gHandlesA[state]) BuildHandleGraphs();
    Graph* g = snap && snap == gCurrentSnap ? gHandlesB[state] : gHandlesA[state];
    PutGraphScale(g, scale);
    return g;
}

void FreeSnapHandleGraphs()
{
    for (int i = 0; i < 9; i++) {
        if (gHandlesA[i]) DeleteGraph(gHandlesA[i]);
        if (gHandlesB[i]) DeleteGraph(gHandlesB[i]);
        gHandlesA[i] = gHandlesB[i] = nullptr;
    }
}

void SetSnapHandleFlag() { gHandleUsed = 1; }
int32_t GetSnapHandleFlag() { return gHandleUsed; }
void ClearSnapHandleFlag() { gHandleUsed = 0; }
Snap* GetCurrentSnap() { return gCurrentSnap; }
void SetCurrentSnap(Snap* snap) { gCurrentSnap = snap; }

// Works in both directions: left2 gives right2, and right2 gives left2. A name in no pair gives
// null.
Snap* GetOppositeSnap(Snap* snap)
{
    if (!snap || !snap->obj) return nullptr;
    static const struct {
        zname *a, *b;
    } kPairs[] = {{&zn::top, &zn::bottom},
                  {&zn::left, &zn::right},
                  {&zn::left2, &zn::right2},
                  {&zn::up, &zn::down},
                  {&zn::up2, &zn::down2}};
    EnumSym name = GetSnapName(snap);
    for (const auto& pair : kPairs) {
        if (name == pair.a) return FindSnap(snap->obj, pair.b);
        if (name == pair.b) return FindSnap(snap->obj, pair.a);
    }
    return nullptr;
}

// The drag direction in the handle's own frame, brought into [0, 2 pi). Direction 0.5, owner 1 and
// snap 3 give -3.5; adding 8 pi gives about 21.63, and the remainder is about 2.78. The added
// turns keep fmod's result from being negative for sums down to -8 pi.
double GetGripAngle(double direction, double ownerRot, double snapRot)
{
    double e = direction - ownerRot - snapRot;
    if (e < 0 || e >= kTwoPi) e = std::fmod(e + 4 * kTwoPi, kTwoPi);
    return e;
}

// Sideways pulls turn and pulls along the handle stretch: 90 degrees turns, while 0 and 180
// stretch. Lower bounds belong to the band and upper bounds do not, so exactly 45 turns and
// exactly 135 stretches.
int32_t IsTurnGrip(double e)
{
    return (e >= kPi / 4 && e < 3 * kPi / 4) || (e >= 5 * kPi / 4 && e < kTurnBandEnd) ? 1 : 0;
}

void CallSnapPoint(Snap* snap, int32_t slot, PointValue p)
{
    if (auto fn = SnapSlotOf<void (*)(Snap*, PointValue)>(snap, slot)) fn(snap, p);
}

void CallSnapVoid(Snap* snap, int32_t slot)
{
    if (auto fn = SnapSlotOf<void (*)(Snap*)>(snap, slot)) fn(snap);
}

void SetSnapClassHooks(const SnapClassHooks& hooks)
{
    gHooks = hooks;
    // The handles take the display's kind when they are built; a new source rebuilds them.
    if (gHandlesA[1]) {
        FreeSnapHandleGraphs();
        BuildHandleGraphs();
    }
}
const SnapClassHooks& GetSnapClassHooks() { return gHooks; }

// Pass 1 to block and -1 to release. The count never drops below zero, so a surplus release cannot
// cancel a later block: -1 at 0 stays 0, and the next 1 still blocks.
int32_t BlockSnapClick(int32_t delta)
{
    gClickBlocked = gClickBlocked + delta < 0 ? 0 : gClickBlocked + delta;
    return gClickBlocked;
}
