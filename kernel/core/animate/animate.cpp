/*
 * Runs the one drag that can be under way: an object follows the pointer while its class's drag
 * shape, and for a connected set an outline of the whole set, is drawn over the view. A start
 * fills gDrag and flags the object's view link; the Animate and Move calls take the shapes off the
 * screen and write the new position and rotation; ShowDragShapes draws them again; an end reports
 * the total move to the class. gDrag.cur being null means no drag, and most calls test it first.
 * Class behaviour is reached through optional slots. The code also keeps the snap and attach
 * matched during the drag, and can exchange the dragged object for one of another class.
 */
#include "kernel/core/animate/animate.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/rotated.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/animate");

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kEightPi = 25.132741228718345;

// Indexes into the class slot table read by Slot. The function type cast at each use must agree
// with what classes put under that number, since nothing checks it.
enum : int32_t {
    kSlotDrag = 0,
    kSlotAnimate = 14,
    kSlotAnimatePrototype = 40,
    kSlotDontSnap = 48,
    kSlotAnimateShape = 56,
    kSlotBeginAnimation = 65,
    kSlotEndAnimation = 66,
    kSlotBeginStretch = 67,
    kSlotEndStretch = 68,
    kSlotAllowRot = 168,
};

// The state of the current drag. The graphs in shape and outline are owned here. The shape
// outlives the end of its drag and is deleted by the next start, by ReloadAnimateShape or by
// FreeDragShapes, while the outline is deleted at the end.
struct DragState {
    ViewLink* cur = nullptr;
    // Pointer point minus object position: with offset (1, 1) and the pointer at (5, 3) the object
    // goes to (4, 2).
    PointValue offset {0, 0};
    PointValue startPos {0, 0};
    double startRot = 0;
    View* view = nullptr;
    // The window whose drawing context is held from start to end. Each acquire is paired with one
    // release through ReleaseHeldWindow.
    PixWindowRec* heldPx = nullptr;
    Graph* shape = nullptr;
    Graph* outline = nullptr;
    // Where the outline lies relative to the object, and the angle that cancels the object's
    // rotation at the start, so that the outline begins unturned.
    PointValue outlineOffset {0, 0};
    double outlineAngle = 0;
    // True while the shapes are on the screen. Drawing them a second time takes them off, so this
    // flag must follow each draw exactly.
    bool shapesDrawn = false;
    Snap* snap = nullptr;
    Attach* attach = nullptr;
    // Nonzero while BeginAnimation_1 is ending an older drag; it stops a start made from within
    // that ending from trying the same again.
    int32_t recovering = 0;
    // The forced-fill switch as it was before the drag set it.
    bool fillSaved = false;
    int savedFill = 0;
};
DragState gDrag;

// Answers the class's function in the slot, or null when the class has none, so callers test the
// result before calling.
template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}

// Cut to 32 bits for the %x of the messages; not usable as a pointer again.
unsigned Address(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

const char* ClassName(const Snapper* obj)
{
    const ClassRecord* klass = obj ? reinterpret_cast<const ClassRecord*>(obj->klass) : nullptr;
    return klass && klass->name ? klass->name : "";
}

Snapper* Dragged() { return gDrag.cur ? gDrag.cur->obj : nullptr; }

// Brings an angle into [0, 2 pi). Adding 8 pi first keeps the argument of fmod positive for angles
// above -8 pi: -1.5708 becomes 23.5619, whose remainder is 4.7124.
double Normalise(double a) { return (a < 0 || a >= kTwoPi) ? std::fmod(a + kEightPi, kTwoPi) : a; }

void SetForcedFillFor(const Snapper* obj)
{
    // Only the first call of a drag saves the switch. A repeated call would otherwise save the
    // drag's own setting and RestoreForcedFill would bring back the wrong one.
    if (!gDrag.fillSaved) {
        gDrag.savedFill = ScrnGetForcedFill();
        gDrag.fillSaved = true;
    }
    ScrnSetForcedFill((ObjClass(obj)->flags & kClassDragFill) ? 1 : 0);
}

void RestoreForcedFill()
{
    if (!gDrag.fillSaved) return;
    ScrnSetForcedFill(gDrag.savedFill);
    gDrag.fillSaved = false;
}

// Draws at the object's present position and rotation. The same call both shows and removes, so
// neither of these nor the graphs may change between the two draws.
void DrawDragShapes(Snapper* obj)
{
    if (!gDrag.view) return;
    if (gDrag.shape) DrawGraphInView(gDrag.view, gDrag.shape, obj->p, obj->rot, 0);
    if (gDrag.outline) {
        // The outline turns by what the object has turned since the start: begun at 0.5 and now at
        // 0.7, it is drawn at 0.2.
        double angle = obj->rot + gDrag.outlineAngle;
        PointValue p = TransformPoint(gDrag.outlineOffset, obj->p, angle);
        DrawGraphInView(gDrag.view, gDrag.outline, p, angle, 0);
    }
}

// Takes the shapes off the screen before the picture changes.
void RemoveShapes()
{
    if (!gDrag.shapesDrawn) return;
    // The erasing draw needs the dragged object, so this must run before gDrag.cur is cleared and
    // before the object is moved or turned.
    if (Snapper* obj = Dragged()) DrawDragShapes(obj);
    gDrag.shapesDrawn = false;
}

void ReleaseHeldWindow()
{
    if (gDrag.heldPx) ZrReleasePxDC(gDrag.heldPx);
    gDrag.heldPx = nullptr;
}

// The body of a start: the drag state, the rotation, the shape and the held window.
void StartDrag(Snapper* obj, PointValue offset, double rot)
{
    // An object without a view link leaves gDrag.cur null: its rotation is set and its shape made,
    // but no drag is under way.
    ViewLink* link = GetObjViewLink(obj);
    gDrag.cur = link;
    gDrag.offset = offset;
    gDrag.startPos = obj->p;
    // Taken before SetObjRot below, so that the turn reported at the end includes the one made by
    // the start itself.
    gDrag.startRot = obj->rot;
    gDrag.shapesDrawn = false;
    // A new drag carries no need from the last one's refusals.
    PutAnimateNeed(nullptr);
    SetObjRot(obj, rot);
    if (gDrag.shape) DeleteGraph(gDrag.shape);
    auto shape = Slot<Graph* (*)(Snapper*)>(obj, kSlotAnimateShape);
    gDrag.shape = shape ? shape(obj) : nullptr;
    gDrag.view = link ? GetLinkView(link) : nullptr;
    if (link) link->flags |= kLinkDragged;
    // The window of an earlier drag is let go before the pointer is overwritten, otherwise its
    // context would stay held.
    ReleaseHeldWindow();
    gDrag.heldPx = gDrag.view ? GetViewPixWin(gDrag.view) : nullptr;
    if (gDrag.heldPx) ZrAcquirePxDC(gDrag.heldPx);
}

void DeleteOutline()
{
    if (gDrag.outline) DeleteGraph(gDrag.outline);
    gDrag.outline = nullptr;
}

// A start that finds another drag under way clears that drag's marks so that nothing stays
// flagged as dragged nor holds its window.
void DropStaleDrag()
{
    // Unlike EndWith this calls no end slot and leaves the forced fill alone: the new drag sets
    // its own, and the value saved first is still the one to restore.
    if (!gDrag.cur) return;
    RemoveShapes();
    // The shapes are already off here; once cur is null RemoveShapes could no longer find the
    // object to erase them.
    gDrag.cur->flags &= ~kLinkDragged;
    gDrag.cur = nullptr;
    DeleteOutline();
    ReleaseHeldWindow();
}

// Tells the class that a drag begins, then answers whether the object is drawable in a view and so
// has to be erased there before it moves.
bool BeginChecks(Snapper* obj, PointValue offset)
{
    if (auto begin = Slot<void (*)(Snapper*, PointValue)>(obj, kSlotBeginAnimation))
        begin(obj, offset);
    if (gDrag.cur) ZR_ERROR("ASSERT", "animation already in progress");
    ViewLink* link = GetObjViewLink(obj);
    return link && (link->flags & kLinkDrawable);
}

// Supplied from outside through SetDropStateSource. Until then IsDroppedObj answers 0 for every
// object.
int32_t (*gDropState)(const Snapper* obj) = nullptr;

// The common end of a move and a stretch; answers 0 when nothing is being dragged. The order
// matters: the shapes come off while cur is still set, and cur is cleared before the end slot
// runs, so the class already sees the object as not animating.
int32_t EndWith(Snapper* obj, bool stretch, void* arg)
{
    if (!gDrag.cur) return 0;
    Snapper* dragged = Dragged();
    if (obj != dragged)
        ZR_ERROR("ERROR", "obj not animated %x %s (animated %x %s)", Address(obj), ClassName(obj),
                 Address(dragged), ClassName(dragged));
    RemoveShapes();
    ViewLink* link = gDrag.cur;
    gDrag.cur = nullptr;
    link->flags &= ~kLinkDragged;
    DeleteOutline();
    RestoreForcedFill();
    PointValue moved = MakePoint(obj->p.x - gDrag.startPos.x, obj->p.y - gDrag.startPos.y);
    // The plain difference, not brought into one turn: from 6.0 to 0.2 the class is told -5.8, not
    // 0.483.
    double turned = obj->rot - gDrag.startRot;
    if (stretch) {
        if (auto end = Slot<void (*)(Snapper*, PointValue, double, void*)>(obj, kSlotEndStretch))
            end(obj, moved, turned, arg);
    } else if (auto end = Slot<void (*)(Snapper*, PointValue, double)>(obj, kSlotEndAnimation)) {
        end(obj, moved, turned);
    }
    // Kept until after the end slot, so the window's context is still held while the class
    // finishes.
    ReleaseHeldWindow();
    return 1;
}

}  // namespace

void SetDropStateSource(int32_t (*isDropped)(const Snapper* obj)) { gDropState = isDropped; }

int32_t IsDroppedObj(const Snapper* obj) { return gDropState ? gDropState(obj) : 0; }

void BeginAnimation(Snapper* obj, PointValue offset, double rot)
{
    // Erases the object with all it is connected to, whereas BeginAnimationConnected erases its
    // group and flushes the redraw at once.
    if (BeginChecks(obj, offset)) EraseConnectedSet(obj);
    BeginAnimationConnected_1(obj, offset, rot);
}

void BeginAnimationConnected(Snapper* obj, PointValue offset, double rot)
{
    if (BeginChecks(obj, offset)) {
        EraseGroup(obj);
        if (View* view = GetObjView(obj)) FlushRedraw(view);
    }
    BeginAnimationConnected_1(obj, offset, rot);
}

// Starts the drag with an outline round the connected set. It does not call the begin slot;
// BeginAnimation and BeginAnimationConnected have done so in BeginChecks.
void BeginAnimationConnected_1(Snapper* obj, PointValue offset, double rot)
{
    if (!IsFullyAlive(obj))
        ZR_ERROR("ERROR", "BeginAnimationConnected_1: %x %s not fully alive", Address(obj),
                 ClassName(obj));
    DropStaleDrag();
    SetForcedFillFor(obj);
    RetractForNotifyConnects(obj);
    RectValue box;
    int32_t count = 0;
    GetConnectedSetBoundBox(obj, &box, &count);
    DeleteOutline();
    // A lone object has its own shape and needs no outline. The box is measured before StartDrag
    // turns the object, so its offset and angle belong to the rotation before the drag.
    if (count >= 2) {
        box = GrowRect(box, 0.02);
        gDrag.outline = NewGRect(0, 0, box.width, box.height);
        gDrag.outlineOffset = MakePoint(box.x - obj->p.x, box.y - obj->p.y);
        gDrag.outlineAngle = -obj->rot;
    }
    StartDrag(obj, offset, rot);
}

// Starts a drag of the object without the outline, calling the begin slot itself. An older drag is
// first ended in an orderly way; if that fails it is reported and dropped.
void BeginAnimation_1(Snapper* obj, PointValue offset, double rot)
{
    if (!IsFullyAlive(obj))
        ZR_ERROR("ERROR", "BeginAnimation_1: %x %s not fully alive", Address(obj), ClassName(obj));
    if (auto begin = Slot<void (*)(Snapper*, PointValue)>(obj, kSlotBeginAnimation))
        begin(obj, offset);
    SetForcedFillFor(obj);
    if (gDrag.cur && gDrag.recovering == 0) {
        gDrag.recovering++;
        Snapper* old = Dragged();
        // An older object already dropped in the drawing stays there and its drag is ended; one
        // still being brought in is discarded.
        if (IsFullyAlive(old)) {
            if (IsDroppedObj(old))
                EndAnimation(old);
            else
                PutInDeadpool(old, 1);
        }
        gDrag.recovering--;
    }
    // Asked afresh, since the ending above may have cleared it. It is still set when that object
    // was not fully alive or when this start came from within a recovery.
    if (gDrag.cur) {
        Snapper* old = Dragged();
        zprintf("animation of %x %s already in progress\n", Address(old), ClassName(old));
        zprintf("    dropped %d, in deadpool %d, alive %d\n", IsDroppedObj(old), IsInDeadpool(old),
                IsAlive(old));
        zprintf("Can't start animation of %x %s\n", Address(obj), ClassName(obj));
        ZR_ERROR("ASSERT", "animation already in progress");
        DropStaleDrag();
    }
    // Set again because ending the older drag restores the switch that the first call had set.
    SetForcedFillFor(obj);
    DeleteOutline();
    StartDrag(obj, offset, rot);
}

namespace {
// The object put into the view at p and viewRot, shown and dragged.
void InsertAndDrag(View* view, Snapper* obj, PointValue p, double viewRot, PointValue offset,
                   double rot)
{
    ViewLink* link = InsertInView(view, obj, p, viewRot);
    // Without this flag ShowDragShapes would draw nothing for the inserted object.
    if (link) link->flags |= kLinkDrawable;
    BeginAnimation_1(obj, offset, rot);
}
}  // namespace

// Brings a new object into the drawing view under the pointer. An object already in a view is left
// as it is, with no drag started.
void BeginInsertAnimation(Snapper* obj, PointValue p, double viewRot, PointValue offset, double rot)
{
    if (IsInView(obj)) return;
    View* view = ViewHooks().drawingView ? ViewHooks().drawingView() : nullptr;
    if (!view) {
        ZR_ERROR("ERROR", "no drawing view to insert %x %s", Address(obj), ClassName(obj));
        return;
    }
    InsertAndDrag(view, obj, p, viewRot, offset, rot);
}

// Starts a stretch. The class gets the begin-stretch slot with the stretch argument first, and
// then the ordinary begin slot from BeginAnimation_1. EndAnimationOn is the matching end.
void BeginAnimationAt(Snapper* obj, PointValue offset, double rot, void* stretch)
{
    if (auto begin = Slot<void (*)(Snapper*, PointValue, void*)>(obj, kSlotBeginStretch))
        begin(obj, offset, stretch);
    EraseConnectedSet(obj);
    BeginAnimation_1(obj, offset, rot);
}

int32_t EndAnimation(Snapper* obj) { return EndWith(obj, false, nullptr); }

void EndAnimationOn(Snapper* obj, void* stretch) { EndWith(obj, true, stretch); }

void EndAnyAnimation()
{
    if (Snapper* obj = Dragged()) EndAnimation(obj);
}

// Gives up an object being brought in: ends its drag, takes it out of the view and puts it in the
// deadpool. The object must not be connected to others, which would be left joined to it.
void CancelInsertAnimation(Snapper* obj)
{
    if (CountConnects(obj) > 0) ZR_ERROR("ASSERT", "bad call");
    EndAnimation(obj);
    RemoveFromView(obj, 1);
    PutInDeadpool(obj, 1);
}

// Takes the pointer's point and subtracts the drag offset; MoveAnimated takes the object's
// position itself.
Snapper* AnimatePosRot(Snapper* obj, PointValue point, double angle)
{
    if (!gDrag.cur) ZR_ERROR("ASSERT", "no animation in progress");
    // Before any change to p or rot: the erasing draw must land exactly where the shapes were
    // drawn.
    RemoveShapes();
    // Differences below 1e-10 are rounding: the old rotation is kept and no rotation notice is
    // sent.
    if (std::fabs(angle - obj->rot) >= 1e-10) {
        obj->rot = Normalise(std::fmod(angle + kTwoPi, kTwoPi));
        NotifyRotatedLater(obj);
    }
    obj->p = MakePoint(point.x - gDrag.offset.x, point.y - gDrag.offset.y);
    InvalidateBoundBox(obj);
    return obj;
}

Snapper* AnimatePos(Snapper* obj, PointValue point) { return AnimatePosRot(obj, point, obj->rot); }

void AnimateRot(Snapper* obj, double angle)
{
    if (!gDrag.cur) ZR_ERROR("ASSERT", "no animation in progress");
    RemoveShapes();
    if (std::fabs(angle - obj->rot) >= 1e-10) {
        obj->rot = Normalise(std::fmod(angle + kTwoPi, kTwoPi));
        NotifyRotatedLater(obj);
    }
    InvalidateBoundBox(obj);
}

void AnimatePosRotOffset(Snapper* obj, PointValue point, double angle)
{
    MoveAnimated(obj, MakePoint(point.x - gDrag.offset.x, point.y - gDrag.offset.y), angle);
}

// Moves to a position, not a pointer point, and does nothing without a drag. When nothing changes
// the shapes stay on the screen, which spares a needless redraw.
void MoveAnimated(Snapper* obj, PointValue position, double angle)
{
    if (!gDrag.cur) return;
    if (std::fabs(angle - obj->rot) >= 1e-10) {
        angle = std::fmod(angle + kTwoPi, kTwoPi);
        NotifyRotatedLater(obj);
        InvalidateBoundBox(obj);
    }
    // Compared after the angle was brought into one turn: rotation 1.0 and a request for 7.283185
    // give 1.0 again, so with an unchanged position nothing moves.
    if (std::fabs(position.x - obj->p.x) < 1e-10 && std::fabs(position.y - obj->p.y) < 1e-10 &&
        std::fabs(angle - obj->rot) < 1e-10)
        return;
    RemoveShapes();
    obj->p = position;
    obj->rot = Normalise(angle);
}

// For a class that changed the object's form during the drag: the shapes come off and the bounding
// box is to be computed anew. The graph itself is renewed by ReloadAnimateShape.
void AnimateReshaped(Snapper* obj)
{
    if (!gDrag.cur) ZR_ERROR("ASSERT", "no animation in progress");
    RemoveShapes();
    InvalidateBoundBox(obj);
}

Graph* ReloadAnimateShape(Snapper* obj)
{
    if (!gDrag.cur || Dragged() != obj) {
        ZR_ERROR("ASSERT", "ReloadAnimateShape: obj is not animating");
        return nullptr;
    }
    // Erased with the old graph before it is deleted; the new graph would not cover the same
    // lines. The graph returned stays owned by the drag.
    RemoveShapes();
    if (gDrag.shape) DeleteGraph(gDrag.shape);
    auto shape = Slot<Graph* (*)(Snapper*)>(obj, kSlotAnimateShape);
    gDrag.shape = shape ? shape(obj) : nullptr;
    return gDrag.shape;
}

void ShowDragShapes()
{
    Snapper* obj = Dragged();
    // Shapes already drawn are left alone, since another draw would take them off. A drag hidden
    // by HideDragShape stays hidden.
    if (!obj || gDrag.shapesDrawn || !(gDrag.cur->flags & kLinkDrawable)) return;
    DrawDragShapes(obj);
    gDrag.shapesDrawn = true;
}

// Allows drawing again after HideDragShape and draws at once. It acts on the dragged object,
// whatever obj is.
void ShowDragShape(Snapper* obj)
{
    if (!gDrag.cur) {
        ZR_ERROR("ASSERT", "no animation in progress");
        return;
    }
    gDrag.cur->flags |= kLinkDrawable;
    if (!gDrag.shapesDrawn) {
        DrawDragShapes(Dragged());
        gDrag.shapesDrawn = true;
    }
    (void)obj;
}

ViewLink* HideDragShape(Snapper* obj)
{
    (void)obj;
    if (!gDrag.cur) {
        ZR_ERROR("ASSERT", "no animation in progress");
        return nullptr;
    }
    // Erased before the flag goes, after which ShowDragShapes draws nothing until ShowDragShape
    // sets it again.
    RemoveShapes();
    gDrag.cur->flags &= ~kLinkDrawable;
    return gDrag.cur;
}

int32_t IsAnimating(const Snapper* obj) { return obj && gDrag.cur && Dragged() == obj ? 1 : 0; }
// Tells whether the shapes may be drawn; AreDragShapesDrawn tells whether they are on the screen
// now.
int32_t IsDragShapeShown() { return gDrag.cur && (gDrag.cur->flags & kLinkDrawable) ? 1 : 0; }
int32_t AreDragShapesDrawn() { return gDrag.shapesDrawn ? 1 : 0; }
ViewLink* GetAnimation() { return gDrag.cur; }
void PutAnimateOffset(PointValue offset) { gDrag.offset = offset; }
PointValue GetAnimateOffset() { return gDrag.offset; }
PointValue GetAnimStartPos() { return gDrag.startPos; }
double GetAnimStartRot() { return gDrag.startRot; }

// The rotation before the drag for the object being dragged, its present rotation for others.
double GetObjBaseRot(const Snapper* obj) { return IsAnimating(obj) ? gDrag.startRot : obj->rot; }

// Records the match and answers 1 only when a snap was stored. An attach may be given without a
// snap and is then kept, with 0 as the answer. When both are given and the object of either is not
// fully alive, the former pair stays.
int32_t PutAnimateSnapAttach(Snap* snap, Attach* attach)
{
    if (!snap) gDrag.snap = nullptr;
    if (!attach) gDrag.attach = nullptr;
    if (!snap) {
        if (attach && IsFullyAlive(attach->obj)) gDrag.attach = attach;
        return 0;
    }
    if (!IsFullyAlive(snap->obj)) return 0;
    if (attach) {
        if (!IsFullyAlive(attach->obj)) return 0;
        gDrag.attach = attach;
    }
    gDrag.snap = snap;
    return 1;
}

namespace {
// An object may die after the match was recorded, so both getters check on reading. One dead side
// drops both, as half a match is of no use.
void DropDeadMatch()
{
    if ((gDrag.snap && !IsFullyAlive(gDrag.snap->obj)) ||
        (gDrag.attach && !IsFullyAlive(gDrag.attach->obj))) {
        gDrag.snap = nullptr;
        gDrag.attach = nullptr;
    }
}
}  // namespace

Snap* GetAnimateSnap()
{
    DropDeadMatch();
    return gDrag.snap;
}

Attach* GetAnimateAttach()
{
    DropDeadMatch();
    return gDrag.attach;
}

namespace {
// A copy, so the caller's text need not last. The pointer from GetAnimateNeed holds only until the
// next PutAnimateNeed, which each start calls as well; an empty key reads back as null.
std::string gNeed;
}

void PutAnimateNeed(const char* needsKey) { gNeed = needsKey ? needsKey : ""; }

const char* GetAnimateNeed() { return gNeed.empty() ? nullptr : gNeed.c_str(); }

Snap* SaveAnimateSnap() { return GetAnimateSnap(); }

// Drops the drag without the end slot and without an erasing draw, so the object is neither told
// nor drawn again. Does nothing when another object is being dragged.
void ForgetAnimation(Snapper* obj)
{
    if (!gDrag.cur || Dragged() != obj) return;
    gDrag.cur->flags &= ~kLinkDragged;
    gDrag.cur = nullptr;
    gDrag.shapesDrawn = false;
    DeleteOutline();
    RestoreForcedFill();
    ReleaseHeldWindow();
}

void ForgetAnimateMatch(Snapper* obj)
{
    if ((gDrag.snap && gDrag.snap->obj == obj) || (gDrag.attach && gDrag.attach->obj == obj)) {
        gDrag.snap = nullptr;
        gDrag.attach = nullptr;
    }
}

namespace {

// While set, a ReplaceAnimated called from a class slot answers null at once.
bool gReplacing = false;

// Set for the whole replacement, cleared on every way out (an unwind from a class slot too).
struct ReplacingGuard {
    ReplacingGuard() { gReplacing = true; }
    ~ReplacingGuard() { gReplacing = false; }
};

// The new object's snap that goes on the attach: the one of the old snap's name when it fits the
// attach, else the first that does.
Snap* ReplacementSnap(Snapper* obj, const Snap* old, const Attach* attach)
{
    Snap* named = old ? FindSnap(obj, GetSnapName(old)) : nullptr;
    if (named && IsSnapEligible(named, attach)) return named;
    for (Snap* s = obj->snap; s; s = s->next)
        if (IsSnapEligible(s, attach)) return s;
    return nullptr;
}

// Where the new object's snap sits on the attach: its position and rotation, false when none of
// its snaps fits the attach.
bool PlaceReplacement(Snapper* obj, PointValue point, PointValue candPoint, double candAngle,
                      Snap* old, Attach* attach, Snap** placed, PointValue* pos, double* rot)
{
    *placed = nullptr;
    // On a false answer pos and rot keep what the caller put in them, and placed is null.
    if (!attach || !IsFullyAlive(attach->obj) || !IsAttachActive(attach)) return false;
    Snap* snap = ReplacementSnap(obj, old, attach);
    if (!snap) return false;
    SnapAngle sa = GetMatchSnapAngle(obj, point, snap, attach, candPoint, candAngle);
    // The angle match may name no snap of its own; the fitting one chosen above then serves.
    if (!sa.snap) sa.snap = snap;
    PointValue at;
    PlaceOnAttach(obj, sa.snap, attach, sa.point.x, sa.point.y, sa.angle, &at, rot);
    PointValue offset = GetAnimateOffset();
    *pos = MakePoint(at.x - offset.x, at.y - offset.y);
    *placed = sa.snap;
    return true;
}

// The new object has the old one's properties, its room among them, but is not yet among that
// room's members: it takes the old one's place there, so that the room's delete, which clears its
// members' room, clears it too (it would name a room that is gone, and a save write that). A room
// already gone is forgotten.
void TakeRoomPlace(Snapper* obj)
{
    // Only a room in the object's own table counts; one found on the class chain is not the
    // object's to remove.
    if (!HasOwnProp(obj, &zp::Room)) return;
    auto* room = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::Room));
    if (!room) return;
    if (!IsFullyAlive(room)) {
        RemoveProp(obj, &zp::Room);
        return;
    }
    auto* set = reinterpret_cast<HashSet*>(GetPropOrNil(room, &zp::RoomSet));
    // A room without members yet gets its set here, stored on the room before the object joins it.
    if (!set) {
        set = NewHash(5);
        PutProp(room, &zp::RoomSet, reinterpret_cast<intptr_t>(set));
    }
    PutHashSet(set, reinterpret_cast<intptr_t>(obj));
}

}  // namespace

// Exchanges the dragged object for a new one of klass on the same layer, with the old one's
// properties, view, selection and drag offset. Answers the new object, or null when nothing was
// replaced or the new one did not stay alive. After a successful exchange the caller must stop
// using old, which has gone to the deadpool.
Snapper* ReplaceAnimated(Snapper* old, PointValue point, PointValue candPoint, double candAngle,
                         Snap* snap, Attach* attach, SnapperClass* klass)
{
    if (gReplacing) return nullptr;
    if (!klass || !IsFullyAlive(old) || !IsAnimating(old)) {
        ZR_ERROR("ASSERT", "ReplaceAnimated: %x %s is not being dragged", Address(old),
                 ClassName(old));
        return nullptr;
    }
    // An object still joined to others (a placed one moved with its group, a pasted one with its
    // arrangement) keeps its kind: a new one in its place would leave them joined to an object
    // that is gone. It follows the pointer unsnapped.
    if (CountConnects(old) > 0) {
        if (auto dontSnap = Slot<void (*)(Snapper*, PointValue)>(old, kSlotDontSnap))
            dontSnap(old, point);
        return nullptr;
    }
    // The guard also covers the new object's first snap step: two neighbours of either kind
    // cannot hand the object back and forth without end.
    ReplacingGuard guard;
    CanvasWindow* w = GetObjWindow(old);
    if (!IsCanvasWindow(w)) w = GetCurWindow();
    // Remembered and cleared while the old object is still whole; the new one takes the selection
    // over below.
    bool selected = w && GetWindowSelectObj(w) == old;
    if (selected) ClearSelectObj(w);
    Snapper* obj = NewSnapper(klass, GetObjLayer(old));
    if (!obj) return nullptr;
    CopyProps(obj, old);
    TakeRoomPlace(obj);
    SetObjPos(obj, old->p.x, old->p.y);
    SetObjRot(obj, old->rot);
    if (selected) SetWindowSelectObj(w, obj, nullptr);
    PointValue offset = GetAnimateOffset();
    // The new object goes into the old one's view, the drawing's or another.
    View* view = GetObjView(old);
    // A placed object moved and replaced on the way is deleted by the move's undo step, which
    // also takes the new one away again; a new one being dragged in leaves no trace.
    const bool wasPlaced = IsDroppedObj(old) && view;
    // Recorded before the cancel below takes the object out of its view.
    if (wasPlaced) UndoDeleteObj(old);
    ReplaceObjInWindow(old, obj);
    CancelInsertAnimation(old);
    // PlaceReplacement reads the offset before the new drag sets it, and the old object's end slot
    // has run in between.
    PutAnimateOffset(offset);
    if (w) PutCursorObj(w, obj);

    Snap* placed = nullptr;
    // The old position and rotation serve when no snap fits: the new object is then dragged from
    // where the old one was.
    PointValue pos = obj->p;
    double rot = obj->rot;
    if (PlaceReplacement(obj, point, candPoint, candAngle, snap, attach, &placed, &pos, &rot)) {
        SetObjRot(obj, rot);
        SetObjPos(obj, pos.x, pos.y);
    } else {
        ZR_ERROR("ASSERT", "changed obj did not snap");
    }
    if (view)
        InsertAndDrag(view, obj, pos, rot, offset, rot);
    else
        BeginInsertAnimation(obj, pos, rot, offset, rot);
    // Only after the object is in the view, and paired with the deletion above so that one undo
    // covers both.
    if (wasPlaced) UndoInsertObj(obj);
    // The new object's own first step may snap it elsewhere and record that instead.
    if (placed) PutAnimateSnapAttach(placed, attach);
    // A placed object goes on with its drag slot, which gets the offset; one being brought in
    // enters anew at the pointer's point.
    if (IsDroppedObj(obj)) {
        if (auto drag = Slot<void (*)(Snapper*, PointValue)>(obj, kSlotDrag)) drag(obj, offset);
    } else if (auto enter = Slot<void (*)(Snapper*, PointValue)>(obj, kSlotEnter)) {
        enter(obj, point);
    }

    // The slot just called may have ended the drag or given the window another cursor object, so
    // both are tested before the shape is renewed.
    if (w && GetCursorObj(w) == obj && IsAnimating(obj)) {
        AnimateReshaped(obj);
        if (auto reshape = Slot<void (*)(Snapper*)>(obj, kSlotReshape)) reshape(obj);
        if (auto proto = Slot<void (*)(Snapper*, PointValue, double)>(obj, kSlotAnimatePrototype))
            proto(obj, pos, rot);
        if (auto animate = Slot<void (*)(Snapper*, PointValue)>(obj, kSlotAnimate))
            animate(obj, point);
        // The animate slot may have ended the drag too, so cur is tested once more.
        if (gDrag.cur) gDrag.cur->flags |= kLinkDrawable;
        SetSelectObj(obj, nullptr);
    }
    // The old object is gone: the caller carries on with the new one even where no window holds
    // it as its cursor object.
    return IsFullyAlive(obj) ? obj : nullptr;
}

// Turns the object to the angle about its centre as one complete drag, so the class gets its begin
// and end calls. One group member that refuses rotation stops the turn for the whole group; a
// class without the slot allows it.
void TurnAboutCenter(Snapper* obj, double angle)
{
    pseq* group = GetGroupSet(obj, 1, 0);
    bool allowed = true;
    for (int i = group ? group->first : 0; group && i <= group->last; i++) {
        auto* s = static_cast<Snapper*>(group->cells[i]);
        if (!IsFullyAlive(s)) continue;
        auto allow = Slot<int32_t (*)(Snapper*)>(s, kSlotAllowRot);
        if (allow && !allow(s)) allowed = false;
    }
    if (group) DeleteSeq(group);
    if (!allowed) return;
    BeginAnimationConnected(obj, MakePoint(0, 0), obj->rot);
    // Computed while the object still has its old rotation and position. It is a position, so
    // MoveAnimated is used and the offset plays no part.
    PointValue p = GetRotatedPosAboutCentre(obj, angle);
    MoveAnimated(obj, p, angle);
    EndAnimation(obj);
}

// Clears everything without calling an end slot. The link flag, fill switch, window and graphs are
// settled first, because the reset at the end forgets the pointers and the saved fill.
void FreeDragShapes()
{
    if (gDrag.cur) gDrag.cur->flags &= ~kLinkDragged;
    RestoreForcedFill();
    ReleaseHeldWindow();
    if (gDrag.shape) DeleteGraph(gDrag.shape);
    DeleteOutline();
    gDrag = DragState {};
}
