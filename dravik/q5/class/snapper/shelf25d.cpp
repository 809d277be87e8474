// The 2.5D shelf sections of the series: their base class, the section class and its depth
// variants. The plan section holds the sizes and the gable heights; the elevation shows them and
// is where the user stretches a gable and hangs the accessories.
#include "dravik/q5/class/snapper/shelf25d.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/cabinets/wardrobe.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/shared25d.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "std/common/classkit.h"

namespace {

// Gives the shelf elevations their behaviour in layers: a base class for stretching and height
// limits, a section class on top of it, then depth variants and a wall-mounted one. The handlers
// reach the plan section through ref0 and mostly do nothing if it is gone. A stretch stores its
// snap in gStretchSnap at the start and clears it at the end; in between, the height display and
// the choice of items that limit a gable depend on it. A height is limited by rounding it to the
// plan's table, raising it over the items in the way, and going through the limit slot again until
// nothing raises it.
constexpr const char kPkg[] = "DravikQ5";
constexpr const char kBase[] = "DravikQ5Shelf25DClass";
constexpr const char kSection[] = "Q5Shelf_25D";
constexpr const char kWallMount[] = "Q5Shelf_25D_38_WallMount";
// Heights and positions closer than this count as equal.
constexpr double kEps = 1e-10;
constexpr double kPi = 3.141592653589793;
// Bound on how deep the height limit may call itself. Once it is reached a height is only rounded,
// which ends the recursion.
constexpr int32_t kLimitNesting = 256;
constexpr int32_t kCursorStretch = 3;
// The gable text fits in far less than the tool tip's buffer.
constexpr int32_t kToolTipSize = 256;

// The snap being stretched, set by BaseBeginStretch and cleared by BaseEndStretch; null means that
// no stretch is going on. It is shared by all sections, since a neighbour's items are judged by
// the same stretch.
Snap* gStretchSnap = nullptr;
// The number of BaseLimitHeight calls now raising a height, kept by LimitScope and LimitReached.
int32_t gLimitDepth = 0;
// Set while a neighbour's items are looked at, so that the neighbour does not ask its own
// neighbour and come back here.
int32_t gRaiseNested = 0;

// The slot is taken from a class given by name and not from the object's class: an instance of a
// derived class would otherwise find the running handler and call it without end. Null when there
// is no such slot, so callers test it.
template <class Fn> Fn Slot(const char* pkg, const char* name, int32_t slot)
{
    return ClassSlot<Fn>(pkg, name, slot);
}
// The slot of the product's 2.5D base, for the base class.
template <class Fn> Fn BaseParent(int32_t slot)
{
    return Slot<Fn>("DravikMain", "Dravik25D", slot);
}
// The slot of the base class, for the section class.
template <class Fn> Fn SectionParent(int32_t slot) { return Slot<Fn>(kPkg, kBase, slot); }

// The plan section of an elevation, or null when there is no section, no reference or a plan that
// is no longer fully alive. Callers take null as nothing to do.
Snapper* Plan(const Snapper* section)
{
    Snapper* plan = section ? DravikGetRef0(section) : nullptr;
    return plan && IsFullyAlive(plan) ? plan : nullptr;
}

// The way back from Plan: from a plan section to its elevation. It is used to step to a neighbour,
// whose connection is found between the plans.
Snapper* RefOf(const Snapper* plan)
{
    return plan ? reinterpret_cast<Snapper*>(GetPropOrNil(plan, &zp::ref)) : nullptr;
}

// The table belongs to the plan section and must not be deleted or kept for later:
// DravikQ5WithHeightsBelow swaps it for a shorter one for a while.
const fseq* HeightsOf(const Snapper* plan)
{
    return plan ? reinterpret_cast<const fseq*>(GetPropOrNil(plan, &DravikProp::Heights)) : nullptr;
}

// An attach the section does not have is passed over.
void SetAttachActive(Snapper* obj, EnumSym name, int32_t on)
{
    if (Attach* a = FindAttach(obj, name)) PutAttachActive(a, on);
}

bool IsSnap(const Snap* s, EnumSym name) { return s && GetSnapName(s) == name; }

// Goes through the object's own slot and not straight to BaseLimitHeight, so that a section's rule
// for standing on a desk also holds in the nested rounds. Without a slot the height stays as it
// is.
void CallLimitHeight(Snapper* obj, double* v)
{
    if (auto fn = ObjSlot<int32_t (*)(Snapper*, double*)>(obj, kSlotLimitHeight)) fn(obj, v);
}

// Works on a plan or an elevation, whichever is given, and yields 0 if its class has no such slot.
int32_t CallUpdateActivation(Snapper* obj)
{
    auto fn = ObjSlot<intptr_t (*)(Snapper*)>(obj, kSlotUpdateActivation);
    return fn ? static_cast<int32_t>(fn(obj)) : 0;
}

double StandOnZ(Snapper* item)
{
    // A wardrobe's 3D body stands lower than it hangs: the gables clear it as it hangs.
    if (DravikIsWardrobe(item)) return DravikQ5WardrobeHangZ(item, MakePoint(0, 0));
    auto fn = ObjSlot<double (*)(Snapper*, PointValue)>(item, kStdStandOn3Dz);
    return fn ? fn(item, MakePoint(0, 0)) : 0;
}

// A straight shelf whose width is no standard shelf width.
bool IsOddShelf(Snapper* item)
{
    if (!DravikQ5IsStraightShelf(item)) return false;
    // The width is a copy, since the call takes a pointer to it and the item's own property must
    // stay as it is.
    double w = GetRealPropOrZero(item, &zcs::width);
    return DravikQ5FloorToShelfWidth(&w) != 0;
}

// The items on the line that pass the filter, in the line's order.
template <class Fn> void ForEachOnLine(Snapper* owner, EnumSym name, UpDownFilter filter, Fn fn)
{
    // The stored list is dropped first, so that the walk sees the items as they hang now. Null and
    // temporary entries are skipped, and fn returns true to end the walk. A caller that moves the
    // items should gather them first.
    InvalidateUpDown(owner, name);
    Attach* line = FindAttach(owner, name);
    if (!line) return;
    pseq* items = GetUpDownItems(owner, line, filter);
    for (int32_t i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
        auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
        if (item && item->snapper && !item->temporary && fn(item->snapper, item)) return;
    }
}

int32_t AnyObject(Snapper*) { return 1; }
int32_t IsGableBack(Snapper* obj) { return DravikQ5IsA(obj, "GableBack"); }

// ---- DravikQ5Shelf25DClass ----

void BaseUpdateStateChange(Snapper* a)
{
    // The end thicknesses and the heights are put right before the parent's step, so that it works
    // with limited values.
    DravikPutEndThicks25D(a);
    DravikQ5LimitEndHeights(a);
    if (auto parent = BaseParent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(a);
    Snapper* m = Plan(a);
    // Both start out as zeros, so without a plan no gable counts as the section's own and the
    // stretch snaps below are switched off.
    GableInfo gl {}, gr {};
    if (m) DravikGetCommonGables(m, 0, &gl, &gr);
    const int32_t antiL = DravikQ5IsAntiGableAt(m, 1), antiR = DravikQ5IsAntiGableAt(m, 2);
    int32_t wallL = 0, wallR = 0;
    DravikQ5GetWandSides(m, gl.own, gr.own, &wallL, &wallR);
    DravikQ5UpdateDontAllowWheel(a, wallL || wallR);
    // A gable can be stretched here just when it is the section's own and no anti-gable stands on
    // that side. A shared gable that belongs to the neighbour gets no handle on this section.
    if (FindSnap(a, &DravikZname::LeftHeightStretch))
        PutActivateAndShowSnap(a, &DravikZname::LeftHeightStretch, gl.own && !antiL);
    if (FindSnap(a, &DravikZname::RightHeightStretch))
        PutActivateAndShowSnap(a, &DravikZname::RightHeightStretch, gr.own && !antiR);
    // An anti-gable on either side turns the left line off, not just one on the left.
    SetAttachActive(a, &DravikZname::LeftVert, !(antiL || antiR));
    DravikQ5UpdateSlidingDoors25D(a);
}

intptr_t BaseStretchable(Snapper* a, Snap* s)
{
    if (IsSnap(s, &DravikZname::LeftHeightStretch) || IsSnap(s, &DravikZname::RightHeightStretch))
        return 1;
    auto parent = BaseParent<intptr_t (*)(Snapper*, Snap*)>(kStdStretchable);
    return parent ? parent(a, s) : 1;
}

// Breaks (or mends) what hangs on the section and its sliding door for the time of a stretch.
void HangingLinks(Snapper* a, bool mend)
{
    // Gathered before a link is touched, so that the walk does not depend on what breaking or
    // mending does to the chain.
    std::vector<Snapper*> hung;
    for (Connect* c = GetObjConnects(a) ? GetObjConnects(a)->next : nullptr; c; c = c->next) {
        Snapper* p = GetConnectObj(c);
        // Shelves of an odd width are left out and stay linked during the stretch. Break and mend
        // choose by the same test, so the same items are put back.
        if (p && (DravikQ5IsA(p, "VerticalAcc") || DravikIsGableAcc(p)) && !IsOddShelf(p))
            hung.push_back(p);
    }
    for (Snapper* p : hung)
        for (EnumSym name : {&zn::left, &zn::left2, &zn::right})
            mend ? SafeMendSnapNameConnect(p, name) : SafeBreakSnapNameConnect(p, name);
    mend ? SafeMendAttachNameConnect(a, &DravikZname::Sliding)
         : SafeBreakAttachNameConnect(a, &DravikZname::Sliding);
}

void BaseStretchBreak(Snapper* a, Snap*) { HangingLinks(a, false); }
void BaseStretchMend(Snapper* a, Snap*, int32_t) { HangingLinks(a, true); }

int32_t BaseBeginDisplay(Snapper* a)
{
    // Without the stretch cursor no fields are made, and BaseShowMessage then finds no display and
    // does nothing.
    if (GetCursorMode() != kCursorStretch) return 0;
    SetDisplayTabs(a, GetRs(kPkg, "Drv25DDisplayTabs"));
    NewDisplayTextField(a, "HeightLabel", GetRs(kPkg, "Height"), 1);
    // BaseShowMessage fills this field by its name, so "Height" must be the same in both.
    NewDisplayValueField(a, "Height", 0);
    NewDisplayTextField(a, "HeightUnit", "cm", 0);
    NewDisplayLine(a);
    return 1;
}

// Shows the height of the gable being stretched. It is read from the plan section, so the display
// gives the stored height and not the cursor's. The result is 0 on every path.
intptr_t BaseShowMessage(Snapper* a)
{
    if (GetCursorMode() != kCursorStretch || !gStretchSnap || !HasDisplay(a)) return 0;
    Snapper* m = Plan(a);
    if (!m) return 0;
    const bool left = IsSnap(gStretchSnap, &DravikZname::LeftHeightStretch);
    if (!left && !IsSnap(gStretchSnap, &DravikZname::RightHeightStretch)) return 0;
    const double h =
        GetRealPropOrZero(m, left ? &DravikProp::LeftHeight : &DravikProp::RightHeight);
    SetDisplayField(a, "Height", DravikQ5GetHeightCode(m, h, 0));
    InvalidateDisplay(a);
    return 0;
}

// The nesting of the height limit for the life of the scope, also on an unwind.
struct LimitScope {
    LimitScope() { ++gLimitDepth; }
    ~LimitScope() { --gLimitDepth; }
};

// The nesting limit reached for the life of the scope: the height is only rounded.
struct LimitReached {
    // Remembers the depth before the constructor's body overwrites it; the destructor puts back
    // this value and not 0, as outer calls are still counting.
    int32_t depth = gLimitDepth;
    LimitReached() { gLimitDepth = kLimitNesting; }
    ~LimitReached() { gLimitDepth = depth; }
};

// Rounds the height to the plan's table, then lifts it over items in the way until a round raises
// nothing. With heights 0.8, 1.17 and 2.08 and an item that needs 0.95, a given 0.8 is raised to
// 0.95, taken up to 1.17 and sent through the slot again, where nothing raises it. The answer is
// left in the argument; the result is 0 in any case.
int32_t BaseLimitHeight(Snapper* a, double* h)
{
    if (!h) return 0;
    double v = *h;
    DravikQ5RoundToHeights(&v, HeightsOf(Plan(a)));
    if (gLimitDepth < kLimitNesting) {
        LimitScope nesting;
        if (DravikQ5RaiseHeightForItems(a, &v)) {
            // The raised value is what the item needs and may lie between two heights. It is taken
            // up, since rounding to the nearest height could fall below the item again.
            DravikQ5CeilToShelfHeight(a, &v);
            // With 2.08 as the highest height and an item that needs 2.5, the given 2.08 is raised
            // to 2.5 and comes back as 2.08. The comparison can be exact, as both values are the
            // same table entry.
            if (v == *h) {
                // Back at the height it was given (an item taller than the highest height):
                // each nested call would do the same again down to the nesting limit, where the
                // height is only rounded. Gone there at once, the answer is the same.
                LimitReached limit;
                CallLimitHeight(a, &v);
            } else {
                CallLimitHeight(a, &v);
            }
        }
    }
    *h = v;
    return 0;
}

void BaseBeginStretch(Snapper* a, PointValue p, double rot, Snap* s)
{
    // Set before the parent's step, so that whatever the step sets off already sees the stretch.
    gStretchSnap = s;
    if (auto parent =
            BaseParent<void (*)(Snapper*, PointValue, double, Snap*)>(kStdBeginStretchAnimation))
        parent(a, p, rot, s);
}

void BaseEndStretch(Snapper* a, PointValue moved, double turned, Snap* s)
{
    Snapper* m = Plan(a);
    const bool right = IsSnap(s, &DravikZname::RightHeightStretch);
    const bool left = IsSnap(s, &DravikZname::LeftHeightStretch);
    if (m && (left || right)) {
        // The stretched gable is shared with the section on that side: this section's right height
        // is the neighbour's left one and the other way round. The neighbour's plan gets the final
        // value, and its elevation is drawn again.
        if (Snapper* n = GetSnapNameConnect(a, right ? &zn::right : &zn::left)) {
            if (right)
                DravikPutRef0LeftHeight(n, GetRealPropOrZero(m, &DravikProp::RightHeight));
            else
                DravikPutRef0RightHeight(n, GetRealPropOrZero(m, &DravikProp::LeftHeight));
            ReshapeObj(n);
        }
    }
    // From here on gable accessories and shelves of an odd width no longer count in the height
    // limit, as DravikQ5ItemCountsForSide tests this snap.
    gStretchSnap = nullptr;
    if (auto parent =
            BaseParent<void (*)(Snapper*, PointValue, double, Snap*)>(kStdEndStretchAnimation))
        parent(a, moved, turned, s);
    // Comes last, when the neighbour has its height and the stretch is over.
    DravikUpdateRef0State(a);
}

// ---- Q5Shelf_25D ----

void SectionEnter(Snapper* s, PointValue p)
{
    if (auto parent = SectionParent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(s, p);
    ReshapeObj(s);
}

void SectionDrop(Snapper* s, PointValue p)
{
    if (auto parent = SectionParent<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(s, p);
    Snapper* r = Plan(s);
    if (!r) return;
    const double width = GetRealPropOrZero(r, &zcs::width);
    GableInfo gl {}, gr {};
    DravikGetCommonGables(r, 0, &gl, &gr);
    int32_t wallL = 0, wallR = 0;
    DravikQ5GetWandSides(r, gl.own, gr.own, &wallL, &wallR);
    double yL = 0, yR = 0;
    // The depth offset is worked out for each side, since the two end gables may differ in depth.
    Q5Shelf25DSideOffsets(s, gl.depth, gr.depth, &yL, &yR, gl.draw && gr.draw);
    // The blocks go to the ends of the section, at x = -0.23 and 0.23 for a width of 0.46, and
    // only where a wall side was found.
    if (wallL) Q5Shelf25DAddWandLineBlock(s, -width / 2, yL, 1);
    if (wallR) Q5Shelf25DAddWandLineBlock(s, width / 2, yR, 0);
}

intptr_t SectionConnected(Snapper* s, Snapper* other)
{
    auto parent = SectionParent<intptr_t (*)(Snapper*, Snapper*)>(kStdConnected);
    const intptr_t result = parent ? parent(s, other) : 0;
    // Runs after the parent's step and only between two elevations; an accessory that connects has
    // no end fittings to match.
    if (DravikIs25D(s) && DravikIs25D(other)) Q5Shelf25DUpdateEndFittings(s);
    return result;
}

intptr_t SectionDisconnected(Snapper* s, Snapper* other, Snap* snap)
{
    // The plan's activation is brought up to date before the parent handles the loss of the
    // neighbour.
    if (Snapper* r = Plan(s)) CallUpdateActivation(r);
    auto parent = SectionParent<intptr_t (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected);
    return parent ? parent(s, other, snap) : 0;
}

intptr_t SectionLoaded(Snapper* s)
{
    if (auto parent = SectionParent<void (*)(Snapper*)>(kStdLoaded)) parent(s);
    // The section leaves the screen and the grid with its old extent before the box and the shape
    // change. It goes back into the grid after the reshape, so that it is entered with the new
    // extent.
    EraseSnapper(s);
    FlushGridObj(s);
    InvalidateBoundBox(s);
    ReshapeObj(s);
    PutInGrid(s);
    return RedrawSnapper(s, 0);
}

intptr_t SectionDoSnap(Snapper* s, PointValue p, const void* placement)
{
    auto parent = SectionParent<intptr_t (*)(Snapper*, PointValue, const void*)>(kStdDoSnap);
    return parent ? parent(s, p, placement) : 0;
}

int32_t SectionLimitHeight(Snapper* s, double* h)
{
    auto parent = SectionParent<int32_t (*)(Snapper*, double*)>(kSlotLimitHeight);
    Snapper* r = Plan(s);
    Snapper* desk = nullptr;
    // Looks through what is connected to the plan section and stops at the first desk it stands
    // on.
    for (Connect* c = r && GetObjConnects(r) ? GetObjConnects(r)->next : nullptr; c && !desk;
         c = c->next) {
        Snapper* d = GetConnectObj(c);
        if (d && DravikQ5IsDesk(d) && DravikQ5IsSectionOnDesk(r, d)) desk = d;
    }
    if (!desk) return parent ? parent(s, h) : 0;
    int32_t result = 0;
    // The parent rounds and raises with a table that ends at the desk's height. Its nested rounds
    // come back through this handler and shorten the shortened table again, which changes nothing;
    // each round then restores the table it found.
    DravikQ5WithHeightsBelow(r, GetRealPropOrZero(desk, &DravikProp::LeftHeight),
                             [&] { result = parent ? parent(s, h) : 0; });
    return result;
}

// Lets go of the sliding door and both stack links as well. SectionMendRefObj has to name the same
// three, or a link would stay broken.
void SectionBreakRefObj(Snapper* s)
{
    if (auto parent = SectionParent<void (*)(Snapper*)>(kSlotBreakRefObj)) parent(s);
    SafeBreakAttachNameConnect(s, &DravikZname::Sliding);
    SafeBreakAttachNameConnect(s, &DravikZname::InStack);
    SafeBreakSnapNameConnect(s, &DravikZname::InStack);
}

void SectionMendRefObj(Snapper* s)
{
    if (auto parent = SectionParent<void (*)(Snapper*)>(kSlotMendRefObj)) parent(s);
    SafeMendAttachNameConnect(s, &DravikZname::Sliding);
    SafeMendAttachNameConnect(s, &DravikZname::InStack);
    SafeMendSnapNameConnect(s, &DravikZname::InStack);
}

// Developer mode: the gable accessories of a 0.25 deep end take their state again.
void RefreshGableAccs(Snapper* s)
{
    Snapper* r = Plan(s);
    if (!r) return;
    GableInfo gl {}, gr {};
    DravikGetCommonGables(r, 0, &gl, &gr);
    for (int32_t left : {1, 0}) {
        // Each end is judged by its own depth, so one side may be refreshed and the other not.
        if (std::fabs((left ? gl.depth : gr.depth) - 0.25) >= kEps) continue;
        ForEachOnLine(s, left ? &DravikZname::LeftVert : &DravikZname::RightVert, &DravikIsGableAcc,
                      [](Snapper* item, UpDownItem*) {
                          CallObjSlot(item, kStdUpdateStateChange);
                          return false;
                      });
    }
}

void SectionUpdateStateChange(Snapper* s)
{
    // The right neighbour is looked up before the parent's step; its kind then decides about the
    // right lines.
    Snapper* n = GetSnapNameConnect(s, &zn::right);
    if (IsDeveloper()) RefreshGableAccs(s);
    if (auto parent = SectionParent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(s);
    const int32_t on = n && DravikQ5IsAntiGable(n) ? 0 : 1;
    // Done after the parent's step. The base class takes care of LeftVert, and the two right lines
    // are switched off when the right neighbour is an anti-gable.
    SetAttachActive(s, &DravikZname::RightVert, on);
    SetAttachActive(s, &DravikZname::RightVert2, on);
}

void SectionGetRef3DPos(Snapper* s, Attach* a, double* x, double* y, double* z)
{
    const double d = DravikGetRef0Depth(s);
    // Half the depth back from the middle, such as -0.1915 for a depth of 0.383. LeftVert2 has its
    // own place: -0.1195 at depth 0.52 and -0.0795 at any other.
    double yy = -d / 2;
    if (a && GetAttachName(a) == &DravikZname::LeftVert2)
        yy = std::fabs(d - 0.52) < kEps ? -0.1195 : -0.0795;
    // Each result may be left out by passing null.
    if (x) *x = 0;
    if (y) *y = yy;
    if (z) *z = 0;
}

intptr_t SectionPostAttached(Snapper* s)
{
    auto parent = SectionParent<intptr_t (*)(Snapper*)>(kBasicPostAttached);
    // The parent's answer counts only when there is no plan; otherwise the plan's activation gives
    // the result.
    const intptr_t result = parent ? parent(s) : 0;
    if (Snapper* r = Plan(s)) return CallUpdateActivation(r);
    return result;
}

void SectionToolTip(Snapper* s, PointValue p, char* buffer)
{
    if (!buffer) return;
    const PointValue t = AddPoint(s->p, DravikProjectPoint(0, DravikQ5RunOffset25D(s), 0));
    // Text is given just for a point whose y is smaller than that of the projected run offset by
    // at least kEps. Elsewhere the buffer is left as it was.
    if (!(p.y < t.y) || std::fabs(p.y - t.y) < kEps) return;
    // A point straight on the middle counts as right.
    const int32_t left = t.x - p.x >= kEps ? 1 : 0;
    // The buffer must hold at least kToolTipSize characters, as that is the size passed on.
    DravikQ5GetGableText(s, buffer, kToolTipSize, left);
}

// ---- The wall-mounted variant ----

void WallMountUpdateActivation(Snapper* s)
{
    // The base step comes first and the lines are switched off after it, so that nothing it
    // switched on remains for accessories or sliding doors to hang on.
    if (auto base = SectionParent<void (*)(Snapper*)>(kSlotUpdateActivation)) base(s);
    for (EnumSym name : {&DravikZname::LeftVert, &DravikZname::LeftVert2, &DravikZname::RightVert,
                         &DravikZname::RightVert2, &DravikZname::Sliding})
        SetAttachActive(s, name, 0);
}

void WallMountUpdateStateChange(Snapper* s)
{
    if (auto base = SectionParent<void (*)(Snapper*)>(kStdUpdateStateChange)) base(s);
    // The base step sets LeftVert by the gables and may switch it on, so the lines are switched
    // off again after it.
    CallUpdateActivation(s);
}

// The class templates of a section class built with the sizes of its prototype.
void PutPrototype(SnapperClass* klass, double width, double depth, double height)
{
    Q5Shelf25DArgs a = Q5Shelf25DPrototypeArgs(width, depth, height);
    Graph* main = Q5Shelf25DGraph(a);
    // The fill is set after the first graph is built, so that graph is made without it, while the
    // second graph, the snaps and the attaches get it.
    a.fill = GetIndexColor(30);
    PutClassGraphs(klass, main, Q5Shelf25DSecondGraph(a));
    Snap* snaps = Q5Shelf25DSnaps(a);
    PutClassSnaps(klass, snaps, 0.5, Q5Shelf25DAttaches(a));
    // Half the width plus 0.0125 to either side: 0.1475 for a width of 0.27 and 0.2425 for 0.46.
    PutRealProp(klass, &zcs::UpThick, width / 2 + 0.0125);
    PutRealProp(klass, &zcs::DownThick, width / 2 + 0.0125);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutClassMultiLayer2(klass, 1);
}

SnapperClass* NewSection(const char* name, const char* parentPkg, const char* parentName)
{
    auto* parent = static_cast<SnapperClass*>(GetClass(parentPkg, parentName));
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    if (klass) SetClassOwnGraphs(klass);
    return klass;
}

// A depth variant inherits its handlers from the section class; just the prototype's sizes are its
// own. If the class cannot be made, nothing is set.
void InitVariant(const char* name, double width, double depth, double height)
{
    if (SnapperClass* klass = NewSection(name, kPkg, kSection))
        PutPrototype(klass, width, depth, height);
}

}  // namespace

// ---- Base class helpers ----

Snap* DravikQ5CurrentStretchSnap() { return gStretchSnap; }

void DravikQ5UpdateSlidingDoors25D(Snapper* section)
{
    // The doors are gathered first, since their state step may change the connections being
    // walked.
    std::vector<Snapper*> doors;
    for (Connect* c = GetObjConnects(section) ? GetObjConnects(section)->next : nullptr; c;
         c = c->next)
        if (Snapper* o = GetConnectObj(c); o && DravikIsSlidingDoor25D(o)) doors.push_back(o);
    for (Snapper* d : doors) CallObjSlot(d, kStdUpdateStateChange);
}

void DravikQ5UpdateDontAllowWheel(Snapper* section, int32_t wall)
{
    if (!section) return;
    int32_t ban = wall ? 1 : 0;
    // The lines are searched only if no wall has settled it. One gable back on either line is
    // enough for the ban.
    if (!ban)
        for (EnumSym line : {&DravikZname::LeftVert, &DravikZname::RightVert})
            ForEachOnLine(section, line, &IsGableBack, [&](Snapper*, UpDownItem*) {
                ban = 1;
                return true;
            });
    // Written in both cases, so that a ban is lifted when its reason is gone.
    PutProp(section, &DravikProp::DontAllowWheel, ban);
}

// Takes the left height and then the right one through the limit slot and stores the result in the
// plan section. Without a plan there is nothing to limit.
void DravikQ5LimitEndHeights(Snapper* section)
{
    Snapper* m = Plan(section);
    if (!m) return;
    for (int32_t left : {1, 0}) {
        EnumSym prop = left ? &DravikProp::LeftHeight : &DravikProp::RightHeight;
        double v = GetRealPropOrZero(m, prop);
        DravikQ5UpdateWandHeights(m, left);
        CallLimitHeight(section, &v);
        PutRealProp(m, prop, v);
    }
}

void DravikQ5CeilToShelfHeight(Snapper* section, double* height)
{
    DravikQ5CeilToHeights(height, HeightsOf(Plan(section)));
}

int32_t DravikQ5RaiseHeightForItems(Snapper* section, double* height)
{
    // The first group that raises the height ends the search. The groups after it get their turn
    // when BaseLimitHeight comes round again with the new height.
    int32_t raised = DravikQ5RaiseHeightForLeftItems(section, height);
    if (!raised) raised = DravikQ5RaiseHeightForRightItems(section, height);
    if (!raised) raised = DravikQ5RaiseHeightForSlidingDoors(section, height);
    // Outside a stretch, and while already looking at a neighbour, the section's own items decide
    // alone.
    if (gRaiseNested || !gStretchSnap) return raised;
    Snapper* m = Plan(section);
    if (!m) return raised;
    Snapper* n = nullptr;
    if (IsSnap(gStretchSnap, &DravikZname::LeftHeightStretch)) {
        // The left neighbour is asked only if the left gable is marked as common; on the right
        // there is no such condition.
        if (GetProp(m, &DravikProp::CommonGableL))
            n = RefOf(GetSnapNamePastEdgeConnect(m, &zn::left));
    } else if (IsSnap(gStretchSnap, &DravikZname::RightHeightStretch)) {
        n = RefOf(GetSnapNamePastEdgeConnect(m, &zn::right));
    }
    if (n) {
        struct Nested {
            Nested() { gRaiseNested = 1; }
            ~Nested() { gRaiseNested = 0; }
        } nested;
        // The neighbour works on the same height, so it can raise further what this section's
        // items already raised.
        raised = DravikQ5RaiseHeightForItems(n, height) || raised;
    }
    return raised;
}

namespace {

int32_t RaiseForLine(Snapper* a, double* v, int32_t left)
{
    int32_t raised = 0;
    ForEachOnLine(a, left ? &DravikZname::LeftVert : &DravikZname::RightVert, &DravikIsVerticalAcc,
                  [&](Snapper* item, UpDownItem*) {
                      if (!DravikQ5ItemCountsForSide(a, left, item)) return false;
                      // The stand-on height is subtracted, so an item with an UpThick of 0.021
                      // that stands at -1.0 needs a gable of 1.0, or 1.183 with the clearance
                      // added below.
                      double need = GetRealPropOrZero(item, &zcs::UpThick) - 0.021 - StandOnZ(item);
                      if (!DravikQ5SkipsTopClearance(a, item)) need += 0.183;
                      // A need equal to the height does not count as raised; otherwise the limit
                      // would go round again for nothing.
                      if (need - *v < kEps) return false;
                      *v = need;
                      raised = 1;
                      // Stops at the first item that is too high. A higher one after it is found
                      // in the next round of the limit.
                      return true;
                  });
    return raised;
}

}  // namespace

int32_t DravikQ5RaiseHeightForLeftItems(Snapper* section, double* height)
{
    return RaiseForLine(section, height, 1);
}

int32_t DravikQ5RaiseHeightForRightItems(Snapper* section, double* height)
{
    return RaiseForLine(section, height, 0);
}

// Tells whether an item on the given side may push the gable up. Ordinary items do, apart from
// wand accessory holders. Gable accessories and shelves of an odd width count only during a
// stretch, and only on the side where the stretched gable stands.
int32_t DravikQ5ItemCountsForSide(Snapper* section, int32_t left, Snapper* item)
{
    const bool odd = IsOddShelf(item);
    if (!DravikIsGableAcc(item) && !odd) return DravikQ5IsWandAccHolder(item) ? 0 : 1;
    Snap* s = gStretchSnap;
    if (!s) return 0;
    const bool sLeft = IsSnap(s, &DravikZname::LeftHeightStretch);
    // The section itself is stretched: the side has to be that of the snap.
    if (s->obj == section)
        return (left == 1 && sLeft) || (left == 0 && IsSnap(s, &DravikZname::RightHeightStretch))
                   ? 1
                   : 0;
    Snapper* o = s->obj;
    Snapper* om = Plan(o);
    Snapper* am = Plan(section);
    Snapper* ol = om ? RefOf(GetSnapNamePastEdgeConnect(om, &zn::left)) : nullptr;
    Snapper* orr = om ? RefOf(GetSnapNamePastEdgeConnect(om, &zn::right)) : nullptr;
    Snapper* al = am ? RefOf(GetSnapNamePastEdgeConnect(am, &zn::left)) : nullptr;
    Snapper* ar = am ? RefOf(GetSnapNamePastEdgeConnect(am, &zn::right)) : nullptr;
    // Another section is stretched. Side by side, its left gable is this section's right side, so
    // its left snap gives side 0 and its right snap side 1.
    int32_t x = sLeft ? 0 : 1;
    // Two sections that are each other's right neighbour meet right to right, so the right snap
    // gives side 0 and the left snap side 1. In other positions this yields the same as the line
    // above.
    if (orr && (al || ar)) x = sLeft == (section == orr && o == ar) ? 1 : 0;
    // Two sections that are each other's left neighbour meet left to left, which turns the side
    // round: the left snap then gives side 1.
    if (ol && (al || ar) && section == ol && o == al) x = !x;
    return left == x ? 1 : 0;
}

// A result of 0 makes RaiseForLine add 0.183 to the item's need. That takes a straight shelf other
// than a FlexShelf, or a corner wire shelf, together with a top decoration at the gable being
// stretched.
int32_t DravikQ5SkipsTopClearance(Snapper* section, Snapper* item)
{
    const bool needs = (DravikQ5IsStraightShelf(item) && !DravikQ5IsExactly(item, "FlexShelf")) ||
                       DravikQ5IsA(item, "CornerWireShelf");
    if (!needs) return 1;
    Snapper* m = Plan(section);
    Snapper* tl = m ? DravikQ5FindTopdecoAt(m, 1) : nullptr;
    Snapper* tr = m ? DravikQ5FindTopdecoAt(m, 0) : nullptr;
    Snapper* sel = GetSelectObj();
    Snap* snap = GetSelectSnap();
    Snapper* sl = nullptr;
    Snapper* sr = nullptr;
    // A selection that is not an elevation is dropped and leads to the early return below.
    if (sel && DravikIs25D(sel)) {
        Snapper* sm = Plan(sel);
        sl = sm ? DravikQ5FindTopdecoAt(sm, 1) : nullptr;
        sr = sm ? DravikQ5FindTopdecoAt(sm, 0) : nullptr;
    } else {
        sel = nullptr;
    }
    // This goes by the selected object and snap and not by gStretchSnap; without both there is no
    // clearance.
    if (!snap || !sel) return 1;
    const bool sLeft = IsSnap(snap, &DravikZname::LeftHeightStretch);
    const bool sRight = IsSnap(snap, &DravikZname::RightHeightStretch);
    // When the section itself is stretched, the decoration on the stretched side decides.
    if (sel == section) {
        if (sLeft) return tl ? 0 : 1;
        return sRight && tr ? 0 : 1;
    }
    // When a neighbour is stretched by its left snap, the gable is this section's right one, so
    // this section's right decoration or the neighbour's left one asks for the clearance; with the
    // right snap it is the other way round.
    if ((sLeft && (tr || sl)) || (sRight && (tl || sr))) return 0;
    return 1;
}

int32_t DravikQ5RaiseHeightForSlidingDoors(Snapper* section, double* height)
{
    // Applies to wall-mounted sections that have a line for sliding doors; others raise nothing.
    if (!DravikQ5IsShelf25DWallMount(section) || !FindAttach(section, &DravikZname::Sliding))
        return 0;
    const double lineY = GetAttachLineGlobalPos(section, &DravikZname::Sliding).p1.y;
    int32_t raised = 0;
    ForEachOnLine(section, &DravikZname::Sliding, &AnyObject, [&](Snapper* door, UpDownItem*) {
        if (!FindAttach(door, &zn::DrawUp)) return false;
        // The distance from the sliding line down to the door's DrawUp point, corrected by the two
        // fixed amounts: with the line at 2.0 and the point at 0.5 the need is 1.3555.
        const double need = lineY - TransformAttach(door, &zn::DrawUp).y + 0.0385 - 0.183;
        // Only a need that is clearly smaller passes the door over. One equal to the height still
        // counts as raised, unlike in RaiseForLine.
        if (need - *height < kEps && std::fabs(need - *height) >= kEps) return false;
        *height = need;
        raised = 1;
        return true;
    });
    return raised;
}

// ---- Section helpers ----

void DravikQ5WithHeightsBelow(Snapper* plan, double limit, const std::function<void()>& work)
{
    // A plan without a table of its own, such as one that uses its class's, is left alone and the
    // work runs with the heights as they are.
    if (!plan || !HasOwnProp(plan, &DravikProp::Heights)) {
        work();
        return;
    }
    auto* original = reinterpret_cast<fseq*>(GetPropOrNil(plan, &DravikProp::Heights));
    fseq* reduced = NewFSeq(2);
    for (int32_t i = 0, n = original ? CountSeq(original) : 0; i < n; ++i) {
        const double a = GetFSeq(original, i);
        // Heights up to and including the limit stay: of 0.8, 1.17 and 2.08 a limit of 1.17 keeps
        // the first two. If none fits, the work runs with an empty table.
        if (limit > a || std::fabs(a - limit) < kEps) AppendFSeq(reduced, a);
    }
    // The table the plan section had comes back on every way out; the reduced one is ours.
    struct Restore {
        Snapper* plan;
        fseq* original;
        fseq* reduced;
        ~Restore()
        {
            PutProp(plan, &DravikProp::Heights, reinterpret_cast<intptr_t>(original));
            DeleteSeq(reduced);
        }
    } restore {plan, original, reduced};
    // Swapped in only once the restoring object exists, so that an exception from the work also
    // brings the old table back.
    PutProp(plan, &DravikProp::Heights, reinterpret_cast<intptr_t>(reduced));
    work();
}

void Q5Shelf25DAddWandLineBlock(Snapper* section, double x, double y, int32_t left)
{
    const Q5Shelf25DHooks& hooks = GetQ5Shelf25DHooks();
    // The hooks are optional; without the one that inserts, nothing is done.
    if (!section || !hooks.insertWandLineBlock) return;
    EnumSym name = left ? &DravikZname::LeftVert : &DravikZname::RightVert;
    bool has = false;
    if (hooks.isWandLineBlock)
        ForEachOnLine(section, name, hooks.isWandLineBlock, [&](Snapper*, UpDownItem*) {
            has = true;
            return true;
        });
    // One block on a line is enough, so dropping the section again adds no second one. Without the
    // hook that recognises blocks, this test finds none.
    if (has) return;
    const PointValue p = AddPoint(section->p, DravikProjectPoint(x, y, -0.0385));
    hooks.insertWandLineBlock(section, p.x, p.y, left);
}

void Q5Shelf25DUpdateEndFittings(Snapper* section)
{
    const Q5Shelf25DHooks& hooks = GetQ5Shelf25DHooks();
    if (!section || !hooks.updateNeighbourAttachPos) return;
    auto isFitting = [](Snapper* obj) -> int32_t { return DravikQ5IsA(obj, "TerminalFitting"); };
    for (int32_t left : {1, 0}) {
        // The neighbour is looked up by direction: angle pi is the left side and 0 the right.
        Snapper* n = FindConnectByAngle(section, left ? kPi : 0, &zg::dflt);
        EnumSym mine = left ? &DravikZname::LeftVert : &DravikZname::RightVert;
        // Fittings face each other across the shared gable, so this section's left line is
        // compared with the neighbour's right line and the other way round.
        EnumSym theirs = left ? &DravikZname::RightVert : &DravikZname::LeftVert;
        if (!n || !FindAttach(n, theirs)) continue;
        // Both lines are read to the end before a hook is called, since the hook may move the
        // fittings that are being listed.
        std::vector<Snapper*> own, other;
        ForEachOnLine(section, mine, isFitting, [&](Snapper* f, UpDownItem*) {
            own.push_back(f);
            return false;
        });
        ForEachOnLine(n, theirs, isFitting, [&](Snapper* g, UpDownItem*) {
            other.push_back(g);
            return false;
        });
        for (Snapper* f : own)
            for (Snapper* g : other)
                if (std::fabs(GetSnapGlobalPos(f, &zn::left).y - GetSnapGlobalPos(g, &zn::left).y) <
                    kEps)
                    hooks.updateNeighbourAttachPos(g);
    }
}

// Wall mounting wins over the depth. A depth that is none of 0.25, 0.52 and 0.6, such as 0.383 or
// 0.4, gets the 38 variant.
const char* DravikQ5Shelf25DVariantFor(double depth, int32_t wallMounting)
{
    if (wallMounting) return kWallMount;
    if (std::fabs(depth - 0.25) < kEps) return "Q5Shelf_25D_25";
    if (std::fabs(depth - 0.52) < kEps) return "Q5Shelf_25D_52";
    if (std::fabs(depth - 0.6) < kEps) return "Q5Shelf_25D_60";
    return "Q5Shelf_25D_38";
}

// A read elevation's plan is a section, which its steps read as one: a plan of another kind (only
// a damaged drawing has one) is let go before any load step reads it, and the load tells of
// damage.
void DropPlanOfNoSection(Snapper* obj, int32_t)
{
    // The hook is handed other objects too; those that are not elevations of this base class are
    // passed over.
    if (!DravikIs25D(obj) || !DravikQ5IsA(obj, kBase)) return;
    auto* plan = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref0));
    if (!plan || DravikIs2D(plan)) return;
    // The reference goes before the damage is noted, so that Plan yields null afterwards and the
    // handlers treat the elevation as one without a plan.
    RemovePropIfAny(obj, &zp::ref0);
    NoteLoadDamage("ElevationOfNoSection");
}

// ---- Class initialisers ----

void InitDravikQ5Shelf25DClass()
{
    // The parent is looked up by name, so the product's Dravik25D class has to exist before this
    // runs, and this class before the section class.
    SnapperClass* klass = NewSection(kBase, "DravikMain", "Dravik25D");
    if (!klass) return;
    // Once in the table, however often the class is made again.
    PutLoadVerifyHook(&DropPlanOfNoSection);
    SetStdSlot(klass, kStdUpdateStateChange, &BaseUpdateStateChange);
    SetStdSlot(klass, kStdStretchable, &BaseStretchable);
    SetStdSlot(klass, kStdStretchBreakObj, &BaseStretchBreak);
    SetStdSlot(klass, kStdStretchMendObj, &BaseStretchMend);
    SetStdSlot(klass, kStdBeginDisplay, &BaseBeginDisplay);
    SetStdSlot(klass, kStdShowMessage, &BaseShowMessage);
    SetStdSlot(klass, kSlotLimitHeight, &BaseLimitHeight);
    SetStdSlot(klass, kStdBeginStretchAnimation, &BaseBeginStretch);
    SetStdSlot(klass, kStdEndStretchAnimation, &BaseEndStretch);
}

void InitQ5Shelf25DClass()
{
    SnapperClass* klass = NewSection(kSection, kPkg, kBase);
    if (!klass) return;
    SetStdSlot(klass, kStdEnter, &SectionEnter);
    SetStdSlot(klass, kStdDrop, &SectionDrop);
    SetStdSlot(klass, kStdConnected, &SectionConnected);
    SetStdSlot(klass, kStdDisconnected, &SectionDisconnected);
    SetStdSlot(klass, kStdLoaded, &SectionLoaded);
    SetStdSlot(klass, kStdDoSnap, &SectionDoSnap);
    SetStdSlot(klass, kSlotLimitHeight, &SectionLimitHeight);
    SetStdSlot(klass, kSlotBreakRefObj, &SectionBreakRefObj);
    SetStdSlot(klass, kSlotMendRefObj, &SectionMendRefObj);
    SetStdSlot(klass, kStdBeginDisplay, &BaseBeginDisplay);
    SetStdSlot(klass, kStdReshape, &Q5Shelf25DReshape);
    // This handler and the one for Reshape are used directly and do not go through a wrapper that
    // calls the base class.
    SetStdSlot(klass, kSlotUpdateRefLayer2, &Dravik25DUpdateRefLayer2);
    SetStdSlot(klass, kStdUpdateStateChange, &SectionUpdateStateChange);
    SetStdSlot(klass, kStdGetRef3DPos, &SectionGetRef3DPos);
    SetStdSlot(klass, kBasicPostAttached, &SectionPostAttached);
    SetStdSlot(klass, kBasicToolTip, &SectionToolTip);
    PutPrototype(klass, 0.27, 0.383, 0.44);
}

// The variants differ in their prototype's width, depth and height and need the section class as
// their parent, so InitQ5Shelf25DClass has to come first.
void InitQ5Shelf25D25Class() { InitVariant("Q5Shelf_25D_25", 0.27, 0.25, 0.8); }
void InitQ5Shelf25D38Class() { InitVariant("Q5Shelf_25D_38", 0.27, 0.383, 1.17); }
void InitQ5Shelf25D52Class() { InitVariant("Q5Shelf_25D_52", 0.46, 0.52, 2.08); }
void InitQ5Shelf25D60Class() { InitVariant("Q5Shelf_25D_60", 0.27, 0.6, 0.44); }

void InitQ5Shelf25D38WallMountClass()
{
    SnapperClass* klass = NewSection(kWallMount, kPkg, kSection);
    if (!klass) return;
    // The class derives from the section class, but both handlers call the slots of the base
    // class, so the section's own step for the right lines is left out here.
    SetStdSlot(klass, kStdUpdateStateChange, &WallMountUpdateStateChange);
    SetStdSlot(klass, kSlotUpdateActivation, &WallMountUpdateActivation);
    PutPrototype(klass, 0.27, 0.383, 0.44);
}
