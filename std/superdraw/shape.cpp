/*
 * Gives superdraw shapes their base behaviour: InitSpdBasic builds the SpdBasic class on top of
 * the object cursor class and fills its slots with the functions here, which do their own
 * bookkeeping and mostly call the parent's slot as well. A press and release walk a shape through
 * states held in its State property, and dragging, pasting and moving add snapping to that path.
 * The searches for points, lines and arcs share one object set and one feature filter, so what one
 * search finds lasts only until the next begins. Helpers for pick rectangles, distances, path
 * arcs, surfaces and preferences follow for other superdraw code to call.
 */
#include "std/superdraw/shape.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfaces.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/hooks.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/line/meet.h"
#include "std/superdraw/popup/defaults.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"

ZR_SOURCE_NAME("std/superdraw/shape");

namespace {

// Handed to ZR_IMPOSSIBLE_AS in GetShapeNearestEnd, so that report carries this source name and
// not the one set by ZR_SOURCE_NAME.
constexpr const char* kBasicSource = "std/superdraw/basic";

SnapperClass* gSpdBasic = nullptr;
// Holds 0 or 1. It stops SpdFeatureSnap only; SnapToShapeFeatures does not look at it.
int32_t gSnapBlocked = 0;
int32_t gSnapResult = 0;
// Above 0 while Release runs. Release can send a release to another shape, and this count stops
// that one from starting the same work again.
int32_t gReleaseNesting = 0;
// Set by Pasted and cleared by the first Move after it, so that just this one move measures the
// end offset and the following moves reuse it.
int32_t gPasteFlag = 0;
// The marked shape that was pressed last, waiting for the next Release. It is a bare pointer that
// owns nothing, so Release tests it with IsFullyAlive before use.
Snapper* gPickMemory = nullptr;
// Kept from one SnapDraggedShapeEnd call to the next within a drag; it means something only while
// gEndSnapFlag is 1.
PointValue gEndSnapOffset {0, 0};
int32_t gEndSnapFlag = 0;
// Each of the two snap searches remembers the kind its own tip last named. An empty key means that
// search has no tip up.
std::string gFeatureTipKey;
std::string gShapesTipKey;
bool gQuitRegistered = false;
// Time of the last refused press. The far negative value stands for none, so a refusal on release
// alone still exceeds the 500 ms limit and tells the user.
double gOpeningRefusedAt = -1e9;

// Indexed by hit kind, so the order must follow the kind numbers. The strings are resource keys
// that ShowKindTip passes to GetRs.
const char* const kKindKeys[9] = {"Unknown",     "EndPoint",       "MidPoint",
                                  "AxisPoint",   "TangentPoint",   "PerpendPoint",
                                  "CenterPoint", "IntersectPoint", "TextPoint"};

// A kind outside 0 to 8 gives the empty key, which ShowKindTip takes as an order to hide the tip.
const char* KindKey(int32_t kind) { return kind >= 0 && kind <= 8 ? kKindKeys[kind] : ""; }

// ---- Feature searches ----

uint32_t KindBit(int32_t kind) { return 1u << (kind - 1); }

// Kinds count from 1, as kind k owns bit k - 1: kind 3 is 1 << 2 = 4. Kind 0 has no bit and must
// not be passed.
void AllowKind(FeatureFilter* filter, int32_t kind, bool on)
{
    if (on)
        filter->flags |= KindBit(kind);
    else
        filter->flags &= ~KindBit(kind);
}

// A kind passes only if both the filter and the topmost hit kind filter admit it; with no such
// filter set, the flags alone decide.
bool Allowed(const FeatureFilter* filter, int32_t kind)
{
    if (!(filter->flags & KindBit(kind))) return false;
    const HitKindFilter* top = GetTopHitKindFilter();
    return !top || !IsHitKindExcluded(top, kind);
}

// The centre and half the side go in: centre (5, 5) and r = 2 give a rectangle at (3, 3) that is 4
// wide and 4 high.
RectValue Square(PointValue c, double r) { return MakeRect(c.x - r, c.y - r, 2 * r, 2 * r); }

// The snappers of the current view whose grid cells meet the square, in the shared set.
HashSet* GatherNear(PointValue c, double r)
{
    // The set is cleared first because every search reuses it. Without a current view it comes
    // back empty, which callers handle as nothing found.
    HashSet* set = GetSpdSnapObjMap();
    ClearHashSet(set);
    if (View* view = GetCurView()) GetGridObjsInRect(view, set, Square(c, r));
    return set;
}

// Null when the object's class fills no such slot; CollectSet then passes the object over.
Graph* FeatureShapeOf(Snapper* obj)
{
    auto shape = SpdObjSlot<Graph* (*)(Snapper*)>(obj, kSpdFeatureSnapShape);
    return shape ? shape(obj) : nullptr;
}

// The features of every z-visible object of the set but the skipped one.
void CollectSet(HashSet* set, FeatureFilter* filter, const Snapper* skip)
{
    // The mask is the last bucket index, not the bucket count, hence the <=.
    for (int b = 0; b <= set->mask; b++)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
            // The set stores object pointers as integer keys, so the key itself is turned back
            // into the object.
            auto* obj = reinterpret_cast<Snapper*>(e->key);
            if (obj == skip || !IsFullyAlive(obj) || !IsZVisible(obj)) continue;
            if (Graph* graph = FeatureShapeOf(obj))
                CollectGraphFeatures(graph, MakePoint(0, 0), obj->p, obj->rot, 1.0, obj, filter);
        }
}

void CollectWithIntersections(HashSet* set, FeatureFilter* filter, const Snapper* skip)
{
    // The plain features must be in the filter first, since the intersections are worked out from
    // nothing but the filter.
    CollectSet(set, filter, skip);
    if (Allowed(filter, kHitIntersectPoint)) OfferFeatureIntersections(filter);
}

bool TipShown() { return ZrGetToolTipWindow() != nullptr; }

void HideTip(std::string& key)
{
    // Emptying the key along with the tip makes the next ShowKindTip show it again, even for the
    // same kind.
    ZrHideToolTip();
    key.clear();
}

// A pointer let go free by Shift or Ctrl names no point.
void HideFreeTip()
{
    // With both keys empty neither search has a tip up, so a tip put there by other code is left
    // alone.
    if (gFeatureTipKey.empty() && gShapesTipKey.empty()) return;
    ZrHideToolTip();
    gFeatureTipKey.clear();
    gShapesTipKey.clear();
}

// The tip naming the kind of point, shown afresh when the kind changed or the tip went.
void ShowKindTip(std::string& last, int32_t kind)
{
    const std::string key = KindKey(kind);
    if (key == last && TipShown()) return;
    last = key;
    if (key.empty())
        ZrHideToolTip();
    else
        ZrShowToolTipAtCursor(GetRs(kSpdPkg, key.c_str()));
}

SnapperClass* Parent() { return GetObjCursorClass(); }
// Takes the function from the object cursor class, not from the shape's class, whose slot would
// lead back into the calling function without end. It can be null, so callers test it.
template <class Fn> Fn Up(int32_t slot) { return SpdClassSlot<Fn>(Parent(), slot); }

void CallUpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

// Copies the drawing-wide lock onto the shape. It is a snapshot, which is why loading, pasting and
// a state change each take it again.
void SetLocked(Snapper* shape) { PutProp(shape, &zp::LockedOnDrawing, IsSuperDrawLocked()); }

// The width an old drawing's line type stands for; false when the type keeps the shape as it is.
bool OldLineWidth(int32_t* type, int32_t* width)
{
    // Type 2 is the one case that also changes the type, to 7 with width 0. In the default case
    // both outputs stay untouched, so the caller must not use the width after false.
    switch (*type) {
    case 1:
        *width = 18;
        return true;
    case 2:
        *width = 0;
        *type = 7;
        return true;
    case 3:
        *width = 35;
        return true;
    case 4:
        *width = 0;
        return true;
    case 6:
        *width = 70;
        return true;
    default:
        return false;
    }
}

// A wall of the Walls page: its class or an ancestor is the wall package's Wall or RoundWall.
bool IsWallsPageWall(const Snapper* obj)
{
    // Climbs from the object's class to the root, so classes derived from the two walls count too.
    // Comparing names means the wall package need not be loaded.
    for (auto* k = static_cast<const ClassRecord*>(obj->klass); k;
         k = static_cast<const ClassRecord*>(k->parent))
        if (k->name && k->pkgName && std::strcmp(k->pkgName, "StdCommonWall") == 0 &&
            (std::strcmp(k->name, "Wall") == 0 || std::strcmp(k->name, "RoundWall") == 0))
            return true;
    return false;
}

// A window, door or gate of the house page goes into the lines of the superdraw shapes; one
// begun on a wall of the Walls page, with no such line there, would lie over it uncut.
bool OpeningOverPlainWall(Snapper* shape, PointValue p)
{
    // Concerns only an opening still being placed and waiting for its first press; once dropped or
    // past that press it is left alone.
    if (IsDropped(shape) || GetShapeState(shape) != kSpdWaiting ||
        !IsSpdInstance("BasicWindow", shape))
        return false;
    View* view = GetObjView(shape);
    if (!view) return false;
    bool wall = false;
    for (Snapper* o : PickAllAt(view, p)) {
        if (o == shape) continue;
        // One superdraw shape at the point settles it, even after a plain wall was met. That is
        // why finding a wall only sets the flag and the loop goes on.
        if (IsSpdInstance("SpdBasic", o)) return false;
        wall = wall || IsWallsPageWall(o);
    }
    return wall;
}

// The press and the release there are refused and the user is told where the opening goes; the
// release of a refused press (if the notice left it to the drawing) tells nothing again.
bool RefuseOpeningOnPlainWall(Snapper* shape, PointValue p, bool press)
{
    if (!OpeningOverPlainWall(shape, p)) return false;
    // A press always tells. A release tells only when no refused press came just before: after a
    // press at 10000 ms, a release at 10200 ms is 200 ms later and stays silent.
    if (press || GetTimeMs() - gOpeningRefusedAt > 500) {
        // The keys go back where they went, so that Escape puts the opening away.
        ZrWidget focus = ZrGetFocus();
        ZrDoNoticeRs(kSpdPkg, nullptr, "OpeningNeedsWallLine", kNoticeIconInfo, 1, "Ok", "_nil",
                     "_nil");
        if (focus) ZrSetWidgetFocus(focus);
    }
    // Read again after the notice call has returned, so time spent in the notice does not count
    // towards the 500 ms. A refused release resets it, so the next one counts as fresh.
    gOpeningRefusedAt = press ? GetTimeMs() : -1e9;
    return true;
}

// ---- The slots of SpdBasic ----

void Drag(Snapper* shape, PointValue p)
{
    if (!IsDropped(shape)) return;
    // Must be read before the parent's slot, which could begin the animation. 0 tells
    // SnapDraggedShapeEnd that this drag is new and the end offset has to be measured.
    const int32_t started = GetAnimation() ? 1 : 0;
    CallUpPoint(kSpdDrag, shape, p);
    SnapDraggedShapeEnd(shape, p, started);
}

// A drag that ends while the first press is still held counts as that press's release: the shape
// moves on to first placed and the parent's slot is not called, so drawing continues.
void DragRelease(Snapper* shape, PointValue p)
{
    if (RefuseOpeningOnPlainWall(shape, p, false)) return;
    if (GetShapeState(shape) == kSpdFirstDown) {
        SetShapeState(shape, kSpdFirstPlaced);
        return;
    }
    SetShapeState(shape, kSpdIdle);
    CallUpPoint(kSpdDragRelease, shape, p);
}

void DragExit(Snapper* shape, PointValue p)
{
    SetShapeState(shape, kSpdIdle);
    CallUpPoint(kSpdDragExit, shape, p);
    ReleaseCursorObj(GetCurWindow());
}

// The state is settled before the parent's slot runs. For a shape being drawn it goes from waiting
// to first down here, to first placed in Release, and back to waiting on the second press, so the
// second release reaches the parent's slot.
void Select(Snapper* shape, PointValue p)
{
    // Done ahead of the refusal, so a refused press also ends any earlier stretch drag.
    SetSpdStretchDragging(0);
    if (RefuseOpeningOnPlainWall(shape, p, true)) return;
    if (IsDropped(shape)) {
        // Has to come before the parent's select, because it asks whether the shape was already
        // marked when the press came.
        RememberPickCandidate(shape, p);
    } else if (GetShapeState(shape) == kSpdWaiting) {
        SetShapeState(shape, kSpdFirstDown);
        PutRealProp(shape, &spd::SelectTime, GetTimeMs());
    } else if (GetShapeState(shape) == kSpdFirstPlaced) {
        // The shape is not dropped here, so this call merely clears the remembered candidate.
        RememberPickCandidate(shape, p);
        SetShapeState(shape, kSpdWaiting);
    }
    CallUpPoint(kSpdSelect, shape, p);
}

intptr_t Click2(Snapper* shape, PointValue p)
{
    // A double click can arrive with the first press still open. Sending the release through the
    // shape's slot closes it, so the state does not stay at first down.
    if (!IsDropped(shape) && IsAnimating(shape) && GetShapeState(shape) == kSpdFirstDown)
        SpdCallPoint(shape, kSpdRelease, p);
    // A shape being drawn or moved takes the double click without opening the property dialog;
    // without an openProperties hook the answer is 0.
    if (IsAnimating(shape)) return 1;
    const SuperDrawHooks& hooks = GetSuperDrawHooks();
    return hooks.openProperties ? hooks.openProperties() : 0;
}

// Finishes a press in two parts: first the drawing state moves on, then a click on an already
// marked shape is passed to the object beneath it.
void Release(Snapper* shape, PointValue p)
{
    if (gReleaseNesting >= 1) return;
    // Both early returns stand before the count goes up; a return after it would leave the count
    // at 1 and block every later release.
    if (RefuseOpeningOnPlainWall(shape, p, false)) return;
    gReleaseNesting++;
    switch (GetShapeState(shape)) {
    case kSpdFirstDown:
        SetShapeState(shape, kSpdFirstPlaced);
        break;
    case kSpdSecondDown:
        SetShapeState(shape, kSpdSecondPlaced);
        break;
    default:
        // The state is set before the parent's release, because that call may drop the shape, and
        // Drop then sets the state to idle; the other way round would overwrite it.
        SetShapeState(shape, kSpdWaiting);
        CallUpPoint(kSpdRelease, shape, p);
        break;
    }
    // Taken and cleared at once, so one press can lead to one step down at most, whatever the
    // calls below do.
    Snapper* candidate = gPickMemory;
    gPickMemory = nullptr;
    // The parent's release may have removed either object, so both are checked again before their
    // fields are used.
    if (candidate && IsFullyAlive(candidate) && IsFullyAlive(shape) && IsDropped(shape))
        if (View* view = GetObjView(shape)) {
            Snapper* next = nullptr;
            Snap* snap = nullptr;
            PickNext(view, p, candidate, &next, &snap);
            if (next && next != shape) {
                // The object beneath gets a whole click. If its release slot is this same
                // function, the nesting count makes it return at once, so the click cannot travel
                // further down.
                SpdCallPoint(next, kSpdSelect, p);
                SpdCallPoint(next, kSpdRelease, p);
            }
        }
    gReleaseNesting--;
}

intptr_t Enter(Snapper* shape, PointValue p, int32_t flag)
{
    // Goes through the shape's own slot, so a subclass can supply other defaults, and comes first
    // so that the reshape at the end already uses them.
    SpdCallVoid(shape, kSpdApplyDefaults);
    gSnapResult = 0;
    // Under auto insert a LineMeasure keeps the state it has; other shapes start over by waiting
    // for their first press.
    const bool keep = IsAutoInsert() && IsSpdInstance("LineMeasure", shape);
    if (!keep) SetShapeState(shape, kSpdWaiting);
    ResetSpdInputLocks();
    SetSpdStretchDragging(0);
    if (auto fn = Up<void (*)(Snapper*, PointValue, int32_t)>(kSpdEnter)) fn(shape, p, flag);
    if (IsAnimating(shape)) AnimateReshaped(shape);
    return SpdReshape(shape);
}

// Undoes what Enter and the drawing set up: state, stretch drag, input panel and snap result are
// all put back, so the next shape starts with nothing left over.
void Exit(Snapper* shape, PointValue p)
{
    ClearSegmentHistory();
    gSnapResult = 0;
    SetShapeState(shape, kSpdIdle);
    CallUpPoint(kSpdExit, shape, p);
    CloseSpdInputPanel();
    ReleaseCursorObj(GetCurWindow());
    SetSpdStretchDragging(0);
}

void Move(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    if (GetShapeState(shape) == kSpdJustPasted) {
        CallUpPoint(kSpdMove, shape, p);
        // The parent's move runs first because the snap then overrides the position. The first
        // move after a paste passes 0 and measures the offset; later ones pass 1 and reuse it.
        SnapDraggedShapeEnd(shape, p, gPasteFlag ? 0 : 1);
        gPasteFlag = 0;
        return;
    }
    CallUpPoint(kSpdMove, shape, p);
    // Taken over a wall of the Walls page (let go there from the toolbox, say), it says so.
    if (OpeningOverPlainWall(shape, p)) PutStatusText(GetRs(kSpdPkg, "OpeningNeedsWallLine"));
}

void Drop(Snapper* shape, PointValue p)
{
    CallUpPoint(kSpdDrop, shape, p);
    // The parent's drop may delete the shape, in which case nothing below may touch it.
    if (!IsFullyAlive(shape)) return;
    SetShapeState(shape, kSpdIdle);
    SpdRegrid(shape);
    // The time was stored at the first press and serves only while the shape is being placed.
    RemovePropIfAny(shape, &spd::SelectTime);
}

void Loaded(Snapper* shape)
{
    if (auto fn = Up<void (*)(Snapper*)>(kSpdLoaded)) fn(shape);
    SetLocked(shape);
    PutProp(shape, &spd::SpdStaticSize, 1);
    // Only shapes with a type but no width are converted. Type 3 gets width 35 and keeps its type,
    // type 2 becomes type 7 with width 0, and type 5 is not changed at all.
    if (HasProp(shape, &spd::SpdLineType) && !HasProp(shape, &spd::SpdLineWidth)) {
        auto type = static_cast<int32_t>(GetProp(shape, &spd::SpdLineType));
        int32_t width = 0;
        if (OldLineWidth(&type, &width)) {
            PutProp(shape, &spd::SpdLineType, type);
            PutProp(shape, &spd::SpdLineWidth, width);
        }
    }
}

// Fills both the set-room and the clear-room slot, so the parent's handling of rooms does not run
// for these shapes.
void NoRoom(Snapper*, Snapper*) { }

void UpdateStateChange(Snapper* shape)
{
    if (auto fn = Up<void (*)(Snapper*)>(kSpdUpdateStateChange)) fn(shape);
    SetLocked(shape);
}

// The just-pasted state is what sends Move into its snapping branch, and the flag makes the first
// such move measure the end nearest the pointer.
void Pasted(Snapper* shape)
{
    SetLocked(shape);
    SetShapeState(shape, kSpdJustPasted);
    gPasteFlag = 1;
    if (auto fn = Up<void (*)(Snapper*)>(kSpdPasted)) fn(shape);
    const SuperDrawHooks& hooks = GetSuperDrawHooks();
    if (hooks.refreshProperties) hooks.refreshProperties();
}

intptr_t AnswerTrue(Snapper*) { return 1; }
intptr_t AnswerFalse(Snapper*) { return 0; }

intptr_t ToolboxSelectActive(Snapper* shape, char* reason)
{
    auto fn = Up<intptr_t (*)(Snapper*, char*)>(kSpdToolboxSelectActive);
    // The parent's answer is needed as well as an unlocked drawing; if the parent has no such
    // slot, the tool counts as inactive.
    return fn && fn(shape, reason) && !IsSuperDrawLocked() ? 1 : 0;
}

void SetupCommand()
{
    // The hooks are read again when the item is chosen, as they may differ from those ContextMenu
    // saw when it built the menu.
    const SuperDrawHooks& hooks = GetSuperDrawHooks();
    if (hooks.openProperties) hooks.openProperties();
}

intptr_t ContextMenu(Snapper*, pseq* items, PointValue)
{
    // The setup item opens the property dialog, which comes with its own issue.
    if (!GetSuperDrawHooks().openProperties) return 0;
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", SpdText("SetupMenuItem"), "", "", 1,
                                    0, 0, &SetupCommand, nullptr));
    return 0;
}

intptr_t RightSelect(Snapper* shape, PointValue p)
{
    if (!IsDropped(shape)) return 0;
    CallUpPoint(kSpdRightSelect, shape, p);
    return 1;
}

intptr_t RightRelease(Snapper* shape, PointValue p)
{
    // A dropped shape keeps the event with 1. One not being animated lets it go with 0, and one in
    // the middle of drawing answers with its state number.
    if (IsDropped(shape)) return 1;
    if (!IsAnimating(shape)) return 0;
    const int32_t state = GetShapeState(shape);
    if (state != kSpdWaiting) return state;
    // A right click before the first press gives the shape up: the animation ends before the shape
    // goes to the deadpool, and the click is used for a reference point. The shape must not be
    // used after that.
    EndAnimation(shape);
    PutInDeadpool(shape, 1);
    return PlaceReferencePointAtClick(p);
}

void Scaled(Snapper* shape)
{
    if (auto fn = Up<void (*)(Snapper*)>(kSpdScaled)) fn(shape);
    // The stored input layout belongs to the old scale, so it is dropped before the shape is
    // rebuilt.
    ForgetSpdInputLayout(shape);
    SpdScaleChanged(shape);
}

intptr_t FeatureSnapSlot(Snapper* shape, int32_t mode, PointValue reference, PointValue* pos)
{
    return SpdFeatureSnap(shape, mode, reference, pos);
}

void ApplyDefaults(Snapper* shape)
{
    constexpr const char* pkg = kSpdPkg;
    // A LineMeasure keeps type 1 whatever the general preference says and reads its width from a
    // key of its own; other shapes take both values from the general preferences.
    int32_t type = 1, width = 18;
    if (IsSpdInstance("LineMeasure", shape)) {
        width = HasPref(pkg, "DefaultMeasureLineWidth") ? GetPrefINT(pkg, "DefaultMeasureLineWidth")
                                                        : 18;
    } else {
        type =
            HasPref(pkg, "DefaultGeneralLineType") ? GetPrefINT(pkg, "DefaultGeneralLineType") : 1;
        width = GetSpdDefaultLineWidth();
    }
    PutProp(shape, &spd::SpdLineType, type);
    PutProp(shape, &spd::SpdLineWidth, width);
    PutRealProp(shape, &spd::Elevation,
                HasPref(pkg, "DefaultGeneralElevation")
                    ? GetPrefREAL(pkg, "DefaultGeneralElevation")
                    : 0.0);
    // Falls back to the same 2.7 that InitSpdBasic gives the class; change the two together.
    PutRealProp(shape, &zcs::height,
                HasPref(pkg, "DefaultGeneralHeight") ? GetPrefREAL(pkg, "DefaultGeneralHeight")
                                                     : 2.7);
    PutProp(shape, &spd::SpdFontSize, GetSpdFontSize());
    PutProp(shape, &spd::SpdStaticSize, 1);
}

void SpdBasicQuit()
{
    gFeatureTipKey.clear();
    gShapesTipKey.clear();
    gPickMemory = nullptr;
    // Lets a later InitSpdBasic register the quit callback again.
    gQuitRegistered = false;
}

void Forget(ClassRecord* record)
{
    // Cleared only when the record is still the current class, so destroying an older one does not
    // lose the pointer to its successor.
    if (record == gSpdBasic) gSpdBasic = nullptr;
    DestroySnapperClass(record);
}

// ---- Preferences ----

int32_t PrefInt(const char* name, int32_t dflt)
{
    // The default is only returned, not stored, so a key nobody has set keeps following the
    // default in the code.
    return HasPref(kSpdPkg, name) ? GetPrefINT(kSpdPkg, name) : dflt;
}
double PrefReal(const char* name, double dflt)
{
    return HasPref(kSpdPkg, name) ? GetPrefREAL(kSpdPkg, name) : dflt;
}

}  // namespace

// ---- State ----

int32_t GetShapeState(const Snapper* shape)
{
    return shape ? static_cast<int32_t>(GetPropOrNil(shape, &zp::State)) : 0;
}

void SetShapeState(Snapper* shape, int32_t state)
{
    if (!shape) return;
    // State 0 is kept as no property at all, so a shape put back to 0 looks the same as one that
    // never had a state.
    if (state != 0)
        PutProp(shape, &zp::State, state);
    else
        RemovePropIfAny(shape, &zp::State);
}

int32_t IsShapeInRubberBand(const Snapper* shape)
{
    const int32_t s = GetShapeState(shape);
    return s == 4 || s == 7 || s == 10 || s == 13 ? 1 : 0;
}

// ---- Snapping ----

int32_t SpdFeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* position)
{
    // The position is written only on success; after each return of 0 the caller still holds the
    // point it passed in.
    if (!position) return 0;
    // Shift or Ctrl lets the pointer go free: no snap, and no tip left from the last one.
    if (ZrIsShiftOrCtrl() || gSnapBlocked) {
        HideFreeTip();
        return 0;
    }
    const double tol = GetSpdSnapTolerance(shape);
    // Written this way round so that a NaN tolerance is refused along with zero and negative ones.
    if (!(tol > 0)) return 0;
    HashSet* set = GatherNear(*position, tol);
    FeatureFilter* filter = GetSpdSnapFeature();
    // The filter takes the squared tolerance, while the gathering and the rectangle use the plain
    // one. The shape itself is later skipped so that it does not snap to its own points.
    InitFeatureFilter(filter, *position, tol * tol, shape, reference);
    PutFeatureFilterRect(filter, Square(*position, tol));
    PutFeatureFilterAllKinds(filter, 1);
    // Tangent and perpendicular points depend on the reference point, so they are offered only
    // when the caller sets bit 0 of the mode.
    AllowKind(filter, kHitTangentPoint, (mode & 1) != 0);
    AllowKind(filter, kHitPerpendPoint, (mode & 1) != 0);
    CollectWithIntersections(set, filter, shape);
    if (filter->bestKind == 0) {
        HideTip(gFeatureTipKey);
        return 0;
    }
    // A shape drawn from its first point does not snap back onto it.
    if (GetShapeState(shape) != kSpdWaiting && IsNearPoint(filter->bestPoint, reference, 1e-6)) {
        HideTip(gFeatureTipKey);
        return 0;
    }
    *position = filter->bestPoint;
    ShowKindTip(gFeatureTipKey, filter->bestKind);
    return 1;
}

int32_t SnapToShapeFeatures(Snapper* shape, PointValue* point, int32_t* fallback)
{
    // Searches twice. The first pass leaves out tangent, perpendicular and centre points; if it
    // finds nothing, a second admits every kind and reports itself through fallback. The point is
    // changed only on success.
    if (fallback) *fallback = 0;
    if (!point) return 0;
    if (ZrIsShiftOrCtrl()) {
        HideFreeTip();
        return 0;
    }
    const double tol = GetSpdSnapTolerance(shape);
    if (!(tol > 0)) return 0;
    HashSet* set = GatherNear(*point, tol);
    FeatureFilter* filter = GetSpdSnapFeature();
    // The query point also serves as the reference, as no earlier point is passed in.
    InitFeatureFilter(filter, *point, tol * tol, shape, *point);
    PutFeatureFilterRect(filter, Square(*point, tol));
    PutFeatureFilterAllKinds(filter, 1);
    for (int32_t k : {kHitTangentPoint, kHitPerpendPoint, kHitCenterPoint})
        AllowKind(filter, k, false);
    CollectWithIntersections(set, filter, shape);
    if (filter->bestKind == 0) {
        const PointValue query = *point;
        // The gathered set still fits the same square and is reused, but the filter has to be set
        // up anew, or the three kinds would stay shut out.
        InitFeatureFilter(filter, query, tol * tol, shape, query);
        PutFeatureFilterRect(filter, Square(query, tol));
        PutFeatureFilterAllKinds(filter, 1);
        CollectWithIntersections(set, filter, shape);
        // A point from the second pass is used without a tip, so an old tip is taken down before
        // the result is even known.
        HideTip(gShapesTipKey);
        if (filter->bestKind == 0) return 0;
        *point = filter->bestPoint;
        if (fallback) *fallback = 1;
        return 1;
    }
    *point = filter->bestPoint;
    ShowKindTip(gShapesTipKey, filter->bestKind);
    return 1;
}

void SetSpdFeatureSnapBlocked(int32_t flag) { gSnapBlocked = flag ? 1 : 0; }
int32_t IsSpdFeatureSnapBlocked() { return gSnapBlocked; }
void SetSpdFeatureSnapResult(int32_t value) { gSnapResult = value; }
int32_t GetSpdFeatureSnapResult() { return gSnapResult; }

// Answers in the shape's own coordinates, or with HugeCoord in both when there is no end; callers
// test x against HugeCoord.
PointValue GetShapeNearestEnd(Snapper* shape, double x, double y)
{
    const PointValue none = MakePoint(HugeCoord, HugeCoord);
    if (!shape || !IsFullyAlive(shape)) return none;
    const RectValue box = GetObjBoundBox(shape);
    // The larger side of the bounding box is reach enough: from a query point inside the box, a
    // square of that half side covers the whole box.
    const double r = std::fmax(box.width, box.height);
    if (!(r > 0)) return none;
    const PointValue q = MakePoint(x, y);
    FeatureFilter* filter = GetSpdSnapFeature();
    InitFeatureFilter(filter, q, r * r, shape, none);
    PutFeatureFilterRect(filter, Square(q, r));
    PutFeatureFilterAllKinds(filter, 0);
    AllowKind(filter, kHitEndPoint, true);
    AllowKind(filter, kHitMidPoint, true);
    if (Graph* graph = FeatureShapeOf(shape))
        CollectGraphFeatures(graph, MakePoint(0, 0), shape->p, shape->rot, 1.0, shape, filter);
    if (filter->bestKind == 0) return none;
    // Twice the snap tolerance, squared to compare with squared distances: a tolerance of 5 gives
    // 10 and so a limit of 100.
    const double t = 2 * GetSpdSnapTolerance(shape);
    const double thr = t * t;
    // The first feature in collected order that lies close enough decides, not the closest of them
    // all.
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        switch (f->kind) {
        case kFeatureSegment: {
            double d2 = 0;
            PointValue closest {};
            GetSegmentClosest(q, f->p0, f->p1, &d2, &closest);
            // Being near the segment only opens the way; the point returned is the best end or
            // middle point the filter found over the whole shape.
            if (d2 < thr) return InverseTransformObjPos(shape, filter->bestPoint);
            break;
        }
        case kFeatureArc:
        case kFeatureEArc: {
            PointValue a, b;
            if (f->kind == kFeatureArc) {
                a = GetPolarPoint(f->p0, f->start, f->radius);
                b = GetPolarPoint(f->p0, f->end, f->radius);
            } else {
                // The angle is the ellipse's own parameter: the point is built on the unturned
                // axes, then rotated, then moved to the centre.
                auto at = [&](double t) {
                    return AddPoint(
                        f->p0, RotatePoint(MakePoint(std::cos(t) * f->radius, std::sin(t) * f->ry),
                                           MakePoint(0, 0), f->rotation));
                };
                a = at(f->start);
                b = at(f->end);
            }
            // The nearer end is taken if it is within the limit; when both are equally far,
            // neither is.
            const double d1 = GetSqrDistance(q, a), d2 = GetSqrDistance(q, b);
            if (d1 < d2 && d1 < thr) return InverseTransformObjPos(shape, a);
            if (d1 > d2 && d2 < thr) return InverseTransformObjPos(shape, b);
            break;
        }
        case kFeaturePoint:
            break;
        default:
            ZR_IMPOSSIBLE_AS(kBasicSource);
            break;
        }
    }
    return none;
}

void SnapDraggedShapeEnd(Snapper* shape, PointValue position, int32_t started)
{
    // With started at 0 the end nearest the pointer is looked up and its offset stored; later
    // calls of the same drag only use it. Looking again each time could switch to another end
    // midway.
    if (!started) {
        const PointValue offset = GetAnimateOffset();
        const PointValue e = GetShapeNearestEnd(shape, position.x, position.y);
        if (e.x < HugeCoord) {
            // The end comes in the shape's own coordinates, so it is turned by the shape's
            // rotation before it is set against the animation offset.
            const PointValue turned = RotatePoint(e, MakePoint(0, 0), shape->rot);
            gEndSnapOffset = SubPoint(offset, turned);
            gEndSnapFlag = 1;
        } else {
            // With no end near the pointer, snapping stays off until the next call that measures.
            gEndSnapFlag = 0;
        }
    }
    if (!gEndSnapFlag || !IsDropped(shape)) return;
    PointValue p = position;
    auto snap = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(
        shape, kSpdFeatureSnap);
    // Mode 0 keeps tangent and perpendicular points out, since a dragged shape has no reference
    // point; the far-off one passed here cannot match a found point either.
    if (!snap || !snap(shape, 0, MakePoint(HugeCoord, HugeCoord), &p) || !IsAnimating(shape))
        return;
    AnimatePosRot(shape, AddPoint(p, gEndSnapOffset), shape->rot);
}

int32_t FindLineThrough(double x, double y, PointValue reference, LineValue* segment)
{
    // Serves both as the search reach and as the tolerance of the tests below. Among the segments
    // through the point, the one nearest the reference wins, and the first found wins a tie.
    constexpr double t = 2e-6;
    const PointValue q = MakePoint(x, y);
    HashSet* set = GatherNear(q, t);
    FeatureFilter* filter = GetSpdSnapFeature();
    InitFeatureFilter(filter, q, t * t, nullptr, MakePoint(HugeCoord, HugeCoord));
    PutFeatureFilterRect(filter, Square(q, t));
    PutFeatureFilterAllKinds(filter, 0);
    CollectSet(set, filter, nullptr);
    bool found = false;
    double best = 0;
    LineValue winner {};
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        if (f->kind != kFeatureSegment) continue;
        const double x1 = f->p0.x, y1 = f->p0.y, x2 = f->p1.x, y2 = f->p1.y;
        // A segment shorter than the tolerance both ways has no direction, and the line test below
        // would accept any point near it.
        if (std::fabs(x1 - x2) < t && std::fabs(y1 - y2) < t) continue;
        // The cross product is the distance from the line times the segment's length, so longer
        // segments are tested more strictly: at length 2 the point must lie within 1e-6.
        if (!(std::fabs((x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)) < t)) continue;
        // The range is tested only along an axis on which the segment extends. For a vertical one,
        // a rounding error in x would otherwise reject a point that lies on it.
        if (std::fabs(x1 - x2) >= t && (x < std::fmin(x1, x2) || x > std::fmax(x1, x2))) continue;
        if (std::fabs(y1 - y2) >= t && (y < std::fmin(y1, y2) || y > std::fmax(y1, y2))) continue;
        const double d = GetSegmentDistance(reference, f->p0, f->p1);
        if (!found || d < best) {
            found = true;
            best = d;
            winner = LineValue {f->p0, f->p1};
        }
    }
    // The caller's segment is left as it was when nothing is found, and may be null when only the
    // answer matters.
    if (found && segment) *segment = winner;
    return found ? 1 : 0;
}

int32_t FindLineNear(const Snapper* skip, PointValue q, double reach, LineValue* segment,
                     PointValue* foot)
{
    // Finds the segment closest to q within reach, along with the closest point on it. Unlike
    // FindLineThrough, the point need not lie on the line.
    if (!(reach > 0)) return 0;
    HashSet* set = GatherNear(q, reach);
    FeatureFilter* filter = GetSpdSnapFeature();
    InitFeatureFilter(filter, q, reach * reach, nullptr, MakePoint(HugeCoord, HugeCoord));
    PutFeatureFilterRect(filter, Square(q, reach));
    PutFeatureFilterAllKinds(filter, 0);
    CollectSet(set, filter, skip);
    bool found = false;
    double best = reach;
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        if (f->kind != kFeatureSegment) continue;
        const double dx = f->p1.x - f->p0.x, dy = f->p1.y - f->p0.y, n = dx * dx + dy * dy;
        // Segments up to 1e-6 long are passed over, which also keeps the division below from a
        // zero length.
        if (!(n > 1e-12)) continue;
        // Clamped so that the foot stays on the segment. For (0, 0) to (4, 0) and q = (5, 3) the
        // raw value 20 / 16 = 1.25 becomes 1, so the foot is (4, 0) and the distance about 3.16.
        const double t =
            std::fmax(0, std::fmin(1, ((q.x - f->p0.x) * dx + (q.y - f->p0.y) * dy) / n));
        const PointValue on = MakePoint(f->p0.x + t * dx, f->p0.y + t * dy);
        const double d = std::hypot(q.x - on.x, q.y - on.y);
        // A segment exactly at reach still counts, and of two equally near ones the later wins.
        if (d <= best) {
            found = true;
            best = d;
            if (segment) *segment = LineValue {f->p0, f->p1};
            if (foot) *foot = on;
        }
    }
    return found ? 1 : 0;
}

int32_t FindArcThrough(double x, double y, PointValue reference, PointValue* centre, double* radius,
                       double* start, double* end)
{
    constexpr double t = 2e-6;
    const PointValue q = MakePoint(x, y);
    HashSet* set = GatherNear(q, t);
    FeatureFilter* filter = GetSpdSnapFeature();
    InitFeatureFilter(filter, q, t * t, nullptr, MakePoint(HugeCoord, HugeCoord));
    PutFeatureFilterRect(filter, Square(q, t));
    PutFeatureFilterAllKinds(filter, 0);
    CollectSet(set, filter, nullptr);
    bool found = false;
    double best = 0;
    const Feature* winner = nullptr;
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        // Only circular arcs are considered; elliptical ones are another kind and could not be
        // described by a single radius.
        if (f->kind != kFeatureArc) continue;
        // Compares squares, so the allowed distance shrinks as the radius grows: with radius 1 the
        // point may be about 1e-6 off the circle.
        if (!(std::fabs(GetSqrDistance(q, f->p0) - f->radius * f->radius) < t)) continue;
        if (!IsAngleInArcTol(GetPointAngle(f->p0, q), f->start, f->end, t)) continue;
        const double d = GetArcDistance(reference, f->p0, f->radius, f->start, f->end);
        if (!found || d < best) {
            found = true;
            best = d;
            winner = f;
        }
    }
    if (!found) return 0;
    // The winner points into the shared filter, so its values are copied out before another search
    // can overwrite them. Each output may be null.
    if (centre) *centre = winner->p0;
    if (radius) *radius = winner->radius;
    if (start) *start = winner->start;
    if (end) *end = winner->end;
    return 1;
}

// ---- Shapes ----

void TakeShapeProps(Snapper* shape, const Snapper* from)
{
    // The old properties go first, so from must be another object; a shape copied from itself
    // would lose them. The copied Room is then taken off again.
    FreeProps(shape);
    CopyProps(shape, from);
    DropCopiedProp(shape, &zp::Room);
}

void DeleteSpdObject(Snapper* obj)
{
    if (!obj) return;
    // The undo record is made while the object is still whole, then the object goes to the
    // deadpool, and closing the step makes the deletion one undo.
    UndoDeleteObj(obj);
    PutInDeadpool(obj, 1);
    EndUndoStep();
}

void SetSpdLineColor(Snapper* shape, uint32_t colour, int32_t reshape)
{
    // Only a shape with its own surface table and a LineFace in it is coloured; otherwise nothing
    // happens.
    SurfaceTable* table = GetOwnSurfaces(shape);
    if (!table) return;
    const SurfaceRecord* old = GetSurface(table, "LineFace");
    if (!old) return;
    // The change is made on a copy that then replaces the entry, so the old record is not altered.
    SurfaceRecord* surface = CopySurface(old);
    surface->type = kSurfaceRgb;
    // The lowest byte is red: 0xFF8040 gives red 64, green 128 and blue 255.
    SetSurfaceColor(surface, NewSurfaceColor(MakeRgb(colour & 0xff, (colour >> 8) & 0xff,
                                                     (colour >> 16) & 0xff),
                                             "Custom", nullptr, nullptr));
    ReplaceSurfaceInTable(table, "LineFace", surface);
    TouchHolder(shape);
    if (reshape) SpdReshape(shape);
}

RectValue MakeSpdPickRect(double x1, double y1, double x2, double y2)
{
    // The corners may come in any order. The margin of 2e-6 on every side keeps a level or upright
    // line from giving an empty rectangle: (3, 1) and (1, 1) give a height of 4e-6.
    return MakeRect(std::fmin(x1, x2) - 2e-6, std::fmin(y1, y2) - 2e-6, std::fabs(x1 - x2) + 4e-6,
                    std::fabs(y1 - y2) + 4e-6);
}

void RememberPickCandidate(Snapper* shape, PointValue position)
{
    // Cleared before the tests, so a press that does not qualify also cancels an earlier
    // candidate.
    gPickMemory = nullptr;
    if (!shape || !IsDropped(shape) || !IsMarked(shape)) return;
    if (View* view = GetObjView(shape)) {
        // A press on the shape already marked: the next release without a drag goes on to the
        // object under it.
        if (PickListChanged(view, position)) ResetPickLists(view, position);
        gPickMemory = shape;
    }
}

void SpdScaleChanged(Snapper* obj)
{
    if (!IsSpdInstance("SpdBasic", obj)) return;
    // Shapes whose outline depends on the scale are rebuilt. For others only a marked one needs
    // its bounding box worked out again.
    if (GetPropOrNil(obj, &spd::SpdNeedScaleReshape)) {
        SpdReshape(obj);
        InvalidateBoundBox(obj);
    } else if (IsMarked(obj)) {
        InvalidateBoundBox(obj);
    }
}

// ---- Slots the arcs and the closed shapes share ----

namespace {
// Fetches a function from the SpdBasicWall class, so that shapes can borrow its behaviour. Null
// when the slot is empty.
template <class Fn> Fn WallSlot(int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass("SpdBasicWall"), slot);
}
}  // namespace

intptr_t SpdShapeKeyPress(Snapper* shape, int32_t key, int32_t down, int32_t shift, int32_t ctrl,
                          int32_t alt)
{
    // While the input panel is open it takes all keys: presses go to it, and releases are answered
    // with 1 so that they do not reach the drawing.
    if (IsSpdInputPanelActive()) return down ? HandleSpdInputKey(key, shift) : 1;
    // The kernel's key slot answers nothing: the key was not the panel's.
    if (auto fn = WallSlot<void (*)(Snapper*, int32_t, int32_t, int32_t, int32_t, int32_t)>(
            kSpdKeyCommand))
        fn(shape, key, down, shift, ctrl, alt);
    return 0;
}

intptr_t IsSpdShapeToolActive(Snapper* shape, char* reason)
{
    auto fn = WallSlot<intptr_t (*)(Snapper*, char*)>(kSpdToolboxSelectActive);
    // Asks the wall class first and then also requires the line drawing parts to be visible.
    return fn && fn(shape, reason) && GetLineDrawingPartsVisible() ? 1 : 0;
}

intptr_t UpdateLinePartsVisibility(Snapper* shape)
{
    PutZVisible(shape, GetLineDrawingPartsVisible() ? 1 : 0);
    SpdRedrawInPlace(shape);
    return 0;
}

// Borrows the begin function of ExtendStretchClass and hands back its answer, or 0 without one. An
// owner with no connections is then redrawn and put into the grid anew here.
intptr_t BeginSpdShapeStretch(Snap* snap, PointValue p)
{
    SnapClass* base = SpdSnapClass("ExtendStretchClass");
    auto begin = base ? reinterpret_cast<intptr_t (*)(Snap*, PointValue)>(
                            SnapClassSlots(base)[kSnapBeginStretch])
                      : nullptr;
    const intptr_t answer = begin ? begin(snap, p) : 0;
    Snapper* owner = snap ? snap->obj : nullptr;
    if (!owner || CountConnects(owner) > 0) return answer;
    RedrawSnapper(owner, 1);
    SpdRegrid(owner);
    return answer;
}

// ---- Geometry ----

double GetSegmentDistance(PointValue point, PointValue a, PointValue b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // Guards the division: with both ends equal, the distance to that one point is returned below.
    // The same happens when the foot falls outside the segment, where the nearer end counts.
    if (len2 > 0) {
        const double t = ((point.x - a.x) * dx + (point.y - a.y) * dy) / len2;
        if (t >= 0 && t <= 1) return GetDistance(point, MakePoint(a.x + t * dx, a.y + t * dy));
    }
    return std::fmin(GetDistance(point, a), GetDistance(point, b));
}

double GetArcDistance(PointValue point, PointValue centre, double radius, double start, double end)
{
    // Within the arc's angles the nearest point lies straight out from the centre, so a point 7
    // away from the centre of a radius 5 arc is at distance 2. Outside them the nearer end counts.
    if (IsAngleInArc(GetPointAngle(centre, point), start, end))
        return std::fabs(radius - GetDistance(point, centre));
    return std::fmin(GetDistance(point, GetPolarPoint(centre, start, radius)),
                     GetDistance(point, GetPolarPoint(centre, end, radius)));
}

void AddSpdPathArc(Graph* path, double sweep, double startDir, double radius)
{
    // A sweep near 0 is taken as a full turn, just like one near plus or minus a full circle, so a
    // zero sweep does not give an empty arc.
    const bool whole =
        IsNearAngle(sweep, 0, 1e-6) || IsNearAngle(std::fabs(sweep), kSpdTwoPi, 1e-6);
    for (int half = 0; half < (whole ? 2 : 1); half++) {
        // The path attributes are shared state outside the path, so each half sets them from the
        // start. A full circle starting at 0 goes in as two half turns starting at 0 and at pi.
        ResetGPathAttr();
        PutGPathAttrSweep(whole ? kSpdPi : sweep);
        PutGPathAttrStartDir(std::fmod(startDir + half * kSpdPi, kSpdTwoPi));
        PutGPathAttrRadius(radius);
        AddGPathArc(path);
    }
}

void AddSpdPathEArc(Graph* path, double sweep, double startDir, double radius, double rotation,
                    double radius2)
{
    const bool whole =
        IsNearAngle(sweep, 0, 1e-6) || IsNearAngle(std::fabs(sweep), kSpdTwoPi, 1e-6);
    // Split just as in AddSpdPathArc; rotation and second radius are the same for both halves.
    for (int half = 0; half < (whole ? 2 : 1); half++) {
        ResetGPathAttr();
        PutGPathAttrSweep(whole ? kSpdPi : sweep);
        PutGPathAttrStartDir(std::fmod(startDir + half * kSpdPi, kSpdTwoPi));
        PutGPathAttrRadius(radius);
        PutGPathAttrRotation(rotation);
        PutGPathAttrRadius2(radius2);
        AddGPathEArc(path);
    }
}

double GetMidAngle(double a, double b)
{
    // The middle of the way from a up to b, going through zero if needed: from 3/2 pi to 1/2 pi
    // the way is pi long, so the middle is 0. The added 4 pi keep fmod from getting a negative
    // value for angles within one turn.
    return std::fmod(b - std::fmod(b - a + 4 * kSpdPi, kSpdTwoPi) / 2 + 4 * kSpdPi, kSpdTwoPi);
}

char* FormatSpdAngle(char* buffer, double radians)
{
    SPrintDecimal(buffer, radians * 180 / kSpdPi, 0, 1, 2);
    // The byte is the degree sign in the single-byte Western code page, not UTF-8. The caller's
    // buffer needs room for it after the number.
    std::strcat(buffer, "\xB0");
    return buffer;
}

// ---- Preferences ----

int32_t GetSpdFontSize() { return PrefInt("FontSize", 12); }
void SetSpdFontSize(int32_t size)
{
    // Stored before the field is refreshed, so that the field can show the new value.
    PutPrefINT(kSpdPkg, "FontSize", size);
    RefreshFontSizeField();
}
int32_t GetSpdShowUnit() { return PrefInt("ShowUnit", 1); }
void SetSpdShowUnit(int32_t on) { PutPrefINT(kSpdPkg, "ShowUnit", on); }
double GetSpdDefaultThickness() { return PrefReal("DefaultThickness", 0.1); }
void SetSpdDefaultThickness(double metres)
{
    // The sign is dropped, so -0.2 is stored as 0.2.
    PutPrefREAL(kSpdPkg, "DefaultThickness", std::fabs(metres));
    RefreshThicknessField();
}
int32_t GetSpdDefaultLineWidth() { return PrefInt("DefaultGeneralLineWidth", 18); }
double GetSpdMeasureDist() { return PrefReal("DefaultMeasureDist", 0.5); }
void SetSpdMeasureDist(double metres) { PutPrefREAL(kSpdPkg, "DefaultMeasureDist", metres); }
double GetSpdMeasureGap() { return PrefReal("DefaultMeasureGap", 0.0); }
void SetSpdMeasureGap(double metres) { PutPrefREAL(kSpdPkg, "DefaultMeasureGap", metres); }
int32_t GetSpdInnerMeasures() { return PrefInt("DefaultInnerMeasures", 1); }
void SetSpdInnerMeasures(int32_t on) { PutPrefINT(kSpdPkg, "DefaultInnerMeasures", on); }
int32_t GetSpdArrowType() { return PrefInt("ArrowType", 3); }
void SetSpdArrowType(int32_t type) { PutPrefINT(kSpdPkg, "ArrowType", type); }
int32_t GetSpdHorTextOnVerMeasure() { return PrefInt("HorTextOnVerMeasure", 0); }
void SetSpdHorTextOnVerMeasure(int32_t on) { PutPrefINT(kSpdPkg, "HorTextOnVerMeasure", on); }
int32_t GetSpdVerTextOnHorMeasure() { return PrefInt("VerTextOnHorMeasure", 0); }
void SetSpdVerTextOnHorMeasure(int32_t on) { PutPrefINT(kSpdPkg, "VerTextOnHorMeasure", on); }
int32_t GetSpdShowChainMeasure() { return PrefInt("ShowChainMeasure", 1); }
void SetSpdShowChainMeasure(int32_t on) { PutPrefINT(kSpdPkg, "ShowChainMeasure", on); }
int32_t GetSpdShowAccMeasure() { return PrefInt("ShowAccMeasure", 1); }
void SetSpdShowAccMeasure(int32_t on) { PutPrefINT(kSpdPkg, "ShowAccMeasure", on); }

int32_t IsValidSpdAngleStep(double degrees)
{
    if (!std::isfinite(degrees) || degrees < 0 || degrees > 90) return 0;
    // Zero is allowed and tested first, as fmod by zero gives NaN. Other steps must divide the
    // full circle evenly: 45 passes, while 50 leaves 10 and fails.
    return degrees == 0 || std::fmod(360.0, degrees) == 0 ? 1 : 0;
}

double GetSpdAngleStep()
{
    // A stored step that fails the test reads as 0, so callers need not check it again.
    const double step = PrefReal("DefaultAngleStep", 0);
    return IsValidSpdAngleStep(step) ? step : 0;
}

double GetSpdLengthStep()
{
    const double step = PrefReal("DefaultLineLengthStep", 0);
    // Anything not finite or not above zero reads as 0; unlike the angle step there is no upper
    // limit.
    return std::isfinite(step) && step > 0 ? step : 0;
}

// ---- The class ----

void GetSpdDefaultColorClassName(const PropertyHolder*, char* buffer, int32_t size)
{
    if (!buffer || size <= 0) return;
    mSafeSPrintfN(buffer, static_cast<size_t>(size), "%s", "SuperdrawDefaultColor");
}

// The name LineFace is the one SetSpdLineColor looks up, so the two must agree. Both surfaces are
// in the table before LoadClassSurfaces runs.
void PutSpdLineSurfaces(SnapperClass* klass)
{
    SurfaceTable* table = MakeClassSurfaces(klass);
    PutStdSurface(table, NewSurface("SideFace", "SrfSideFace", kSurfaceState, 0, nullptr,
                                    NewSurfaceMaterialName("White"), nullptr,
                                    NewTextureSpace("local auto axis", 0)));
    PutStdSurface(table,
                  NewSurface("LineFace", "SrfLineFace", kSurfaceRgb, 1,
                             NewSurfaceColor(GetIndexColor(1), "Foreground", nullptr, nullptr),
                             nullptr, nullptr, NewTextureSpace("local auto axis", 0)));
    LoadClassSurfaces(klass);
}

// The object cursor class must exist before this runs, as it is passed as the parent. If no class
// can be made, neither slots nor the quit callback are set up.
void InitSpdBasic()
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "SpdBasic", GetObjCursorClass(), nullptr, nullptr);
    if (!klass) return;
    gSpdBasic = klass;
    klass->destroy = &Forget;
    SetClassOwnGraphs(klass);
    SpdSetSlot(klass, kSpdDrag, &Drag);
    SpdSetSlot(klass, kSpdDragRelease, &DragRelease);
    SpdSetSlot(klass, kSpdDragExit, &DragExit);
    SpdSetSlot(klass, kSpdSelect, &Select);
    SpdSetSlot(klass, kSpdClick2, &Click2);
    SpdSetSlot(klass, kSpdRelease, &Release);
    SpdSetSlot(klass, kSpdEnter, &Enter);
    SpdSetSlot(klass, kSpdExit, &Exit);
    SpdSetSlot(klass, kSpdMove, &Move);
    SpdSetSlot(klass, kSpdDrop, &Drop);
    SpdSetSlot(klass, kSpdLoaded, &Loaded);
    SpdSetSlot(klass, kSpdSetRoom, &NoRoom);
    SpdSetSlot(klass, kSpdClearRoom, &NoRoom);
    SpdSetSlot(klass, kSpdUpdateStateChange, &UpdateStateChange);
    SpdSetSlot(klass, kSpdPasted, &Pasted);
    SpdSetSlot(klass, kSpdIsDrawConnection, &AnswerTrue);
    SpdSetSlot(klass, kSpdHoldDrop, &AnswerFalse);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &ToolboxSelectActive);
    SpdSetSlot(klass, kSpdGetContextMenu, &ContextMenu);
    SpdSetSlot(klass, kSpdRightSelect, &RightSelect);
    SpdSetSlot(klass, kSpdRightRelease, &RightRelease);
    SpdSetSlot(klass, kSpdFeatureSnap, &FeatureSnapSlot);
    SpdSetSlot(klass, kSpdApplyDefaults, &ApplyDefaults);
    SpdSetSlot(klass, kSpdScaled, &Scaled);
    // These are values on the class itself; ApplyDefaults later puts the user's preferences on
    // each shape that enters the drawing.
    PutProp(klass, &spd::SpdLineType, 1);
    PutRealProp(klass, &spd::Elevation, 0.0);
    PutRealProp(klass, &zcs::height, 2.7);
    PutProp(klass, &zcp::ReceiveRightSelectWhenAnimating, 1);
    PutProp(klass, &spd::SpdFontSize, 12);
    // The class may be built more than once, but the quit callback is registered only once until
    // it has run.
    if (!gQuitRegistered) {
        gQuitRegistered = true;
        PutQuitCallback(&SpdBasicQuit);
    }
}
