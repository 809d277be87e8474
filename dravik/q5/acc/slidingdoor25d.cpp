// The 2.5D sliding door of the series and its low variant.
#include "dravik/q5/acc/slidingdoor25d.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/acc/slidingacc25d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "std/common/classkit.h"

// Hangs a sliding door by its left or right snap, lets its leaf slide along the rails and draws
// the whole in the 2.5D view. Reshape rebuilds pictures, snaps and attaches from the object's
// sizes and SlidingDoorX, so a slot that changes the object's state ends with a reshape. DoSnap
// tests a match against carrier, depth and free place, then runs the drag step once more to test
// the other snap, with gReplay telling the two passes apart. GetSlidingDoorRange bounds the leaf
// by walking the joined extensions or, for a leaf on a rail set, the plan row. The builders accept
// a null door, which lets the class setup use them too.
ZR_SOURCE_NAME("dravik/q5/acc/slidingdoor25d");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "SlidingDoor25D";
constexpr const char kLow[] = "SlidingDoor25D_H117";
constexpr double kPi = 3.141592653589793;
// The tolerance for comparing sizes and positions, which are in metres; computed values are not
// compared with a bare equality.
constexpr double kSame = 1e-10;
constexpr double kTall = 2.034;  // 2.013 + 0.021
// The leaf is drawn starting this much below z 0, and the shelf levels are worked out with the
// same amount.
constexpr double kBoard = 0.021;

// The drag's replay: its flag and the door's place before it, and the line and pointer of the
// last attempt outside one. Back to no replay at every drag start and end and at an unwind's
// recovery point.
Q5DragState gReplay {};
Attach* gLastLine = nullptr;
PointValue gLastPointer {};
PointValue gBeforeReplay {};

template <class Fn> Fn Parent(int32_t slot)
{
    // The slot may be empty, so callers test the pointer before they call through it.
    return ClassSlot<Fn>("DravikMain", "DravikSlidingDoor25D", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

rgb LeafRgb(const Snapper* door) { return DravikQ5ColourRgb(door, &DravikProp::DravikColor); }
rgb RailRgb(const Snapper* door) { return DravikQ5ColourRgb(door, &DravikProp::FrameColor); }

}  // namespace

// The class record's chain holds a class of the compact series of that name.
int32_t IsCompactSeriesClass(const Snapper* obj, const char* name, int32_t exact)
{
    if (!obj || !obj->klass) return false;
    // The walk starts at the object's own class and climbs through the parents. A record without a
    // name or package name cannot match and is passed over.
    for (const PropertyHolder* k = reinterpret_cast<const PropertyHolder*>(obj->klass); k;
         k = static_cast<const ClassRecordHead*>(k)->parent) {
        const auto* record = static_cast<const ClassRecord*>(k);
        if (record->name && record->pkgName && std::strcmp(record->pkgName, "DravikTiskel") == 0 &&
            std::strcmp(record->name, name) == 0)
            return 1;
        // An exact question ends after the first record, so a class derived from the named one
        // answers 0.
        if (exact) return 0;
    }
    return 0;
}

int32_t IsCompactUpright25D(const Snapper* obj)
{
    return IsCompactSeriesClass(obj, "TiskelUpright_25D_19", 0) ||
                   IsCompactSeriesClass(obj, "TiskelUpright_25D_37", 0)
               ? 1
               : 0;
}

namespace {

bool IsCompact(const Snapper* obj, const char* name, bool exact)
{
    return IsCompactSeriesClass(obj, name, exact ? 1 : 0) != 0;
}

bool IsCompactUpright(const Snapper* obj) { return IsCompactUpright25D(obj) != 0; }

// A box of three faces in one colour: top, front and end.
void AddBox(Graph* parent, double x, double y, double z, double w, double d, double h, rgb fill)
{
    // The front face lies at y + d. With d 0, as for the frame leaf's panel and bars, the top and
    // side faces have no depth and only the front shows.
    Graph* box = AddSubGraphScaled(parent, 0, 0, 0, 1, &gd::None);
    DravikQ5AddProjectedFace(box, {kQ5Top, x, y, z, w, d}, &fill);
    DravikQ5AddProjectedFace(box, {kQ5Front, x, y + d, z, w, h}, &fill);
    DravikQ5AddProjectedFace(box, {kQ5Side, x, y, z, h, d}, &fill);
}

Graph* Line(Graph* g, PointValue a, PointValue b)
{
    return AddGVector(g, a.x, a.y, b.x, b.y, &gd::None);
}

// The leaf takes DravikColor and the rails FrameColor. The current snap and attach lists are
// handed back to the builders to be reshaped rather than replaced, and the bounding box is
// invalidated last because it belonged to the old shape.
void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), b = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height), x = Real(obj, &DravikProp::SlidingDoorX);
    PutObjGraphs(obj, BuildSlidingDoorGraph25D(obj, w, b, h, x, LeafRgb(obj), RailRgb(obj)),
                 BuildSlidingDoorBoxGraph(obj, w, b, h, x));
    MakeSlidingDoor25DSnaps(GetObjSnaps(obj), obj, w, b, h, x);
    MakeSlidingDoor25DAttaches(GetObjAttaches(obj), obj, w, b, h);
    InvalidateBoundBox(obj);
}

void Enter(Snapper* obj, PointValue p)
{
    // The type is set before the parent's enter and the reshape, since the leaf's picture depends
    // on it.
    DravikQ5SetSlidingDoorType(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    // A new door starts with its right snap active; DoSnap switches to the other one to test it.
    PutActivateAndShowSnap(obj, &zn::right, 1);
    PutActivateAndShowSnap(obj, &zn::left, 0);
    ReshapeObj(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    DravikQ5SetSlidingDoorType(obj);
    ReshapeObj(obj);
    Graph* g = NewGraph();
    // The object keeps its own graph, so the toolbox picture gets a copy of it.
    if (Graph* own = GetObjGraph(obj)) AppendGraph(g, CopyGraph(own));
    Graph* line = AddGVector(g, -0.9, 0, 0.9, 0, &gd::None);
    SetGraphLineType(line, 0);
    SetGraphLineWidth(line, 18);
    return g;
}

// The low door is not offered while a frame leaf is chosen for its narrow width.
int32_t SelectActive(Snapper* obj, void*)
{
    const double h = Real(obj, &zcs::height), w = Real(obj, &zcs::width);
    // The type must be set from the current choice before it is read below. A door 1.119 high and
    // 0.46 wide then answers 0 with type 2 and 1 with type 1.
    DravikQ5SetSlidingDoorType(obj);
    const int32_t kind = static_cast<int32_t>(GetPropOrNil(obj, &DravikProp::SlidingDoorType));
    return std::fabs(h - 1.119) < kSame && kind == 2 && std::fabs(w - 0.46) < kSame ? 0 : 1;
}

void ShowMessage(Snapper* obj) { PutSlidingShelfStatus("SlidingDoor", HasSlidingDoorShelves(obj)); }

int32_t UpdateState(Snapper* obj)
{
    auto parent = Parent<int32_t (*)(Snapper*)>(kStdUpdateStateChange);
    const int32_t r = parent ? parent(obj) : 0;
    if (Snap* left = FindSnap(obj, &zn::left)) PutSnapActive(left, 1);
    ReshapeObj(obj);
    return r;
}

void LimitX(Snapper* obj, double* x)
{
    if (!x) return;
    // The parent's limit runs first, so the range of the rails has the last word on x.
    if (auto parent = Parent<void (*)(Snapper*, double*)>(kStdLimitWidth)) parent(obj, x);
    ClampToSlidingRange(obj, x);
}

void EndDrag(Snapper* obj, PointValue moved, double turned)
{
    // The states are reset before anything else, so the parent's end and the reshape never run as
    // part of a replay.
    DravikQ5ResetDragStates();
    PutActivateAndShowSnap(obj, &zn::left, 1);
    PutActivateAndShowSnap(obj, &zn::right, 1);
    // The left snap stays shown but is made inactive again, which leaves the right one to lead the
    // next drag.
    if (Snap* left = FindSnap(obj, &zn::left)) PutSnapActive(left, 0);
    if (auto parent = Parent<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        parent(obj, moved, turned);
    ReshapeObj(obj);
}

void BeginDrag(Snapper* obj, PointValue p)
{
    // The reset comes before the parent's begin, so the first DoSnap of the drag counts as a first
    // placement.
    DravikQ5ResetDragStates();
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdBeginAnimation)) parent(obj, p);
}

void Refuse(Snapper* obj, PointValue p) { DravikQ5Refuse(obj, p); }

// A match holds only when hanging the door by its other snap leaves it where the first
// placement put it: the drag step runs again from the other snap, inside this one.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    Snap* snap = placement ? placement->snap : nullptr;
    // A placement without both a line and a snap is no match, and the object is handled as refused
    // at p.
    if (!line || !snap) {
        Refuse(obj, p);
        return 0;
    }
    const bool replay = gReplay.second != 0;
    // Only the first placement records the pointer. In the replay p is the position of the left
    // snap, so refusals there need the pointer saved here.
    if (!replay) {
        gLastLine = line;
        gLastPointer = p;
    }
    Snapper* carrier = line->obj;
    // The low door is turned away from compact uprights before the depth is looked at.
    if (!SlidingDoorFitsCarrier(obj, carrier)) {
        Refuse(obj, p);
        return 0;
    }
    if (!SlidingDoorDepthFits(obj, carrier)) {
        Refuse(obj, gLastPointer);
        return 0;
    }
    // The point is copied because the search for a free place gets its address and may change it;
    // the door is then placed at what comes back.
    PointValue at = placement->point;
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikIsSlidingDoor25D, nullptr, &at)) {
        Refuse(obj, p);
        Refuse(obj, gLastPointer);
        return 0;
    }
    PointValue pos {};
    double angle = 0;
    // The replay places the door by the other snap and then compares positions. With uprights 0.46
    // apart a door 0.46 wide lands where it was and the snap is attached. With uprights 0.60 apart
    // it would shift by 0.14 and is refused.
    if (replay) {
        PlaceOnAttach(obj, snap, line, at.x, at.y, placement->angle, &pos, &angle);
        AnimatePosRotOffset(obj, pos, angle);
        // The right snap is made the active one again before the comparison, so it is so whether
        // the replay holds or not.
        PutActivateAndShowSnap(obj, &zn::left, 0);
        PutActivateAndShowSnap(obj, &zn::right, 1);
        if (std::fabs(obj->p.x - gBeforeReplay.x) < kSame &&
            std::fabs(obj->p.y - gBeforeReplay.y) < kSame)
            return PutAnimateSnapAttach(snap, line);
        Refuse(obj, gLastPointer);
        return 0;
    }
    const EnumSym name = GetSnapName(snap);
    EnumSym other = nullptr;
    // The snap that matched is switched off and its opposite switched on, so the nested drag step
    // can only try the opposite one.
    if (name == &zn::left) {
        other = &zn::right;
        PutActivateAndShowSnap(obj, &zn::left, 0);
        PutActivateAndShowSnap(obj, &zn::right, 1);
    } else if (name == &zn::right) {
        other = &zn::left;
        PutActivateAndShowSnap(obj, &zn::left, 1);
        PutActivateAndShowSnap(obj, &zn::right, 0);
    } else {
        // Another snap, such as the sliding handle, is left to the parent; the door has not been
        // moved and no replay is started.
        auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
        return parent ? parent(obj, p, placement) : 0;
    }
    // A selected door has its selected snap moved along to the one now active.
    if (GetSelectObj() == obj)
        if (Snap* t = FindSnap(obj, other)) PutSelectSnap(t);
    PlaceOnAttach(obj, snap, line, at.x, at.y, placement->angle, &pos, &angle);
    AnimatePosRotOffset(obj, pos, angle);
    // The position is saved after the placement and before the nested step, because the replay
    // compares against it.
    gBeforeReplay = obj->p;
    {
        // The flag is up only inside this block. The nested animate reaches DoSnap again, which
        // then takes the replay branch and starts no further replay.
        Q5ScopedFlag flag(&gReplay.second);
        if (auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdAnimate))
            animate(obj, GetSnapGlobalPos(obj, &zn::left));
    }
    // The first pass answers 1 whatever the replay decided; a replay that failed has already
    // refused the door at the saved pointer.
    return 1;
}

intptr_t Stretchable(Snapper* obj, Snap* snap)
{
    // The leaf's handle can be stretched without asking the parent, as pulling it is what slides
    // the leaf.
    if (snap && GetSnapName(snap) == &DravikZname::Sliding) return 1;
    auto parent = Parent<intptr_t (*)(Snapper*, Snap*)>(kStdStretchable);
    return parent ? parent(obj, snap) : 0;
}

intptr_t StretchBreak(Snapper* obj, Snap* snap, int32_t flag)
{
    if (auto parent = Parent<intptr_t (*)(Snapper*, Snap*, int32_t)>(kStdStretchBreakObj))
        parent(obj, snap, flag);
    // Both hanging snaps and both rail ends are broken for the stretch. StretchMend mends the same
    // four, so a joint added to one function belongs in the other.
    SafeBreakSnapNameConnect(obj, &zn::left);
    SafeBreakSnapNameConnect(obj, &zn::right);
    SafeBreakAttachNameConnect(obj, &DravikZname::SlidingAcc);
    SafeBreakAttachNameConnect(obj, &DravikZname::SlidingAcc2);
    return 0;
}

intptr_t StretchMend(Snapper* obj, Snap* snap, int32_t flag)
{
    if (auto parent = Parent<intptr_t (*)(Snapper*, Snap*, int32_t)>(kStdStretchMendObj))
        parent(obj, snap, flag);
    SafeMendSnapNameConnect(obj, &zn::left);
    SafeMendSnapNameConnect(obj, &zn::right);
    SafeMendAttachNameConnect(obj, &DravikZname::SlidingAcc);
    SafeMendAttachNameConnect(obj, &DravikZname::SlidingAcc2);
    return 0;
}

// The plan symbol is made once, on the plan section right of the door, when its sliding place
// is free.
void PostConnected(Snapper* obj)
{
    // The right neighbour is read before the parent's step, so the plan symbol goes to the carrier
    // the door had on entry.
    Snapper* right = GetSnapNameConnect(obj, &zn::right);
    if (auto parent = Parent<void (*)(Snapper*)>(kBasicPostConnected)) parent(obj);
    MakeSlidingPlanSymbol(obj, right, "SlidingDoor");
}

void Disconnect(Snapper* obj, Snap* snap, int32_t flag)
{
    // The extensions are updated before the parent disconnects, while they can still be found
    // through the rail ends. The attach is looked for first, so a missing one is simply passed
    // over.
    for (EnumSym end : {static_cast<EnumSym>(&DravikZname::SlidingAcc),
                        static_cast<EnumSym>(&DravikZname::SlidingAcc2)})
        if (Snapper* ext = FindAttach(obj, end) ? GetAttachNameConnect(obj, end) : nullptr)
            UpdateNeighborSnapPos(ext);
    if (auto parent = Parent<void (*)(Snapper*, Snap*, int32_t)>(kSlotDisconnect))
        parent(obj, snap, flag);
    if (Snap* left = FindSnap(obj, &zn::left)) UpdateSnapPos(left);
}

// The objects joined one after another from the door's end at the attach: each next one at the
// angle of the first step turned by the door's and its own rotation. Each counts its width up to
// the first that carries a door on its centre, and none is passed twice.
double WalkExtensions(Snapper* door, EnumSym end, EnumSym group, double firstAngle)
{
    Attach* at = FindAttach(door, end);
    // Without an attach at that end there is nothing to walk, and the end adds 0 to the range.
    if (!at) return 0;
    // The joint's state is remembered before it is mended; the mend lets the search pass through a
    // joint that StretchBreak has opened.
    const int32_t broken = IsAttachConnectBroken(door, at);
    SafeMendAttachNameConnect(door, end);
    double sum = 0;
    std::set<Snapper*> seen {door};
    const double rot = GetObjBaseRot(door);
    Snapper* q = FindConnectByAngle(door, firstAngle, group);
    while (q && seen.insert(q).second) {
        // An extension with a door on its centre ends the walk before its width is counted. With
        // extensions of 0.46 and 0.60 followed by one that carries a door, the sum is 1.06.
        if (FindAttach(q, &zn::center) && GetAttachNameConnect(q, &zn::center)) break;
        sum += Real(q, &zcs::width);
        // The direction is turned into the next object's own frame. Going along 0 from an unturned
        // door into an object turned by half a turn gives -pi, which the line below lifts to pi.
        double a = std::fmod(rot + firstAngle - GetObjBaseRot(q), 2 * kPi);
        if (a < 0) a += 2 * kPi;
        q = FindConnectByAngle(q, a, group);
    }
    // A walk during a handle drag leaves the joints broken as the drag has them; at rest they
    // stay whole.
    if (broken) SafeBreakAttachNameConnect(door, end);
    return sum;
}

SnapperClass* PutClassShapes(SnapperClass* klass, double h)
{
    // The class pictures show a leaf from -0.03 to 0.43, so it covers neither end of the rails.
    // With no door given the leaf is glass.
    const double w = 0.46, b = 0.005, x = -0.03;
    PutClassGraphs(
        klass, BuildSlidingDoorGraph25D(nullptr, w, b, h, x, GetIndexColor(3), GetIndexColor(30)),
        BuildSlidingDoorBoxGraph(nullptr, w, b, h, x));
    PutClassSnaps(klass, MakeSlidingDoor25DSnaps(nullptr, nullptr, w, b, h, x), 1.0,
                  MakeSlidingDoor25DAttaches(nullptr, nullptr, w, b, h));
    return klass;
}

}  // namespace

int32_t IsSlidingDoor25D(Snapper* obj) { return DravikQ5IsA(obj, kName); }

int32_t IsAnyWireShelf(Snapper* obj)
{
    // Both series are matched exactly, so a class derived from a wire shelf does not count.
    return DravikQ5IsExactly(obj, "WireShelf") || IsCompact(obj, "WireShelf", true) ? 1 : 0;
}

double SlidingDoorSnapHeight(double height)
{
    // Only the 2.034 door hangs at 0.915; another height, such as 1.119, gives 0.549.
    return std::fabs(height - kTall) < kSame ? 0.915 : 0.549;
}

int32_t SlidingDoorFitsCarrier(Snapper* door, Snapper* carrier)
{
    // Only the low variant on a compact upright is turned away; the tall door may hang there.
    return DravikQ5IsExactly(door, kLow) && IsCompactUpright(carrier) ? 0 : 1;
}

int32_t SlidingDoorDepthFits(Snapper*, Snapper* carrier)
{
    // With no carrier, a compact upright or no plan section behind the carrier there are no depths
    // to compare, and the door fits.
    if (!carrier || IsCompactUpright(carrier)) return 1;
    Snapper* plan = DravikGetRef0(carrier);
    if (!plan) return 1;
    const double d = Real(plan, &zcs::depth);
    Snapper* l = FindSnap(plan, &zn::left) ? GetSnapNameConnect(plan, &zn::left) : nullptr;
    Snapper* r = FindSnap(plan, &zn::right) ? GetSnapNameConnect(plan, &zn::right) : nullptr;
    // A missing neighbour takes the section's own depth, so a free side never stands in the way.
    const double dL = l ? Real(l, &zcs::depth) : d, dR = r ? Real(r, &zcs::depth) : d;
    const intptr_t aL = l ? GetPropOrNil(l, &DravikProp::AlignBack) : 0;
    const intptr_t aR = r ? GetPropOrNil(r, &DravikProp::AlignBack) : 0;
    const bool sameL = std::fabs(d - dL) < kSame, sameR = std::fabs(d - dR) < kSame;
    if (sameL && sameR) return 1;
    // A side is refused only when its neighbour is deeper and has AlignBack set. For a section
    // 0.36 deep, a neighbour of 0.60 with AlignBack refuses the door, while one of 0.30 with
    // AlignBack, or of 0.60 without it, lets it hang.
    const bool okRight = !(d < dR) || aR == 0 || sameR;
    if (!sameL && d < dL) return aL == 0 && okRight ? 1 : 0;
    return okRight ? 1 : 0;
}

int32_t HasDoorShelvesOn(Snapper* door, Snapper* neighbour)
{
    // A side that hangs on nothing counts as having its shelves, so it raises no warning.
    if (!neighbour) return 1;
    if (!door || !FindSnap(door, &zn::right)) return 0;
    // Levels are rounded to whole millimetres, so small floating point differences do not matter.
    // UpThick less kBoard takes the snap's level to the first rail's.
    const int32_t l1 = RoundToInt(
        (GetSnapGlobalPos(door, &zn::right).y - Real(door, &zcs::UpThick) + kBoard) * 1000);
    // The second level lies the height less kBoard further: 2013 mm for the tall door, 1098 mm for
    // the low one.
    const int32_t l2 = l1 + RoundToInt((Real(door, &zcs::height) - kBoard) * 1000);
    bool first = false, second = false;
    ForEachLineItem(neighbour, &DravikZname::LeftVert, &IsAnyWireShelf, false, [&](Snapper* e) {
        if (!FindAttach(e, &zn::DrawCenter)) return;
        const int32_t c = RoundToInt(TransformAttach(e, &zn::DrawCenter).y * 1000);
        if (IsCompact(e, "WireShelf", true)) {
            // A compact shelf may be up to 4 mm off the level; the series' own shelf, tested
            // further down, must match to the millimetre.
            if (std::abs(l1 - c) < 5)
                first = true;
            else if (std::abs(l2 - c) < 5)
                second = true;
        } else if (c == l1)
            first = true;
        else if (c == l2)
            second = true;
    });
    // One shelf at each level is needed; two at the same level do not make up for the other.
    return first && second ? 1 : 0;
}

int32_t HasSlidingDoorShelves(Snapper* door)
{
    return HasDoorShelvesOn(door, GetSnapNameConnect(door, &zn::right)) &&
                   HasDoorShelvesOn(door, GetSnapNameConnect(door, &zn::left))
               ? 1
               : 0;
}

namespace {

// The widths of the plan sections beside the section along its row that carry a sliding symbol
// each, on one side; none is passed twice, so a closed ring ends where it began.
double WalkSlidingRow(Snapper* section, double firstAngle)
{
    // The starting section is in the set from the outset, so a row that closes on itself stops
    // there and its width is not added.
    std::set<Snapper*> seen {section};
    const double rot = GetObjBaseRot(section);
    double sum = 0;
    for (Snapper* q = FindConnectByAngle(section, firstAngle, &DravikZgroup::LR2D);
         q && seen.insert(q).second;) {
        // The first section without a symbol on its sliding attach ends the row, and sections
        // beyond it do not count even if they carry one.
        if (!FindAttach(q, &DravikZname::Sliding) ||
            !GetAttachNameConnect(q, &DravikZname::Sliding))
            break;
        sum += Real(q, &zcs::width);
        double a = std::fmod(rot + firstAngle - GetObjBaseRot(q), 2 * kPi);
        if (a < 0) a += 2 * kPi;
        q = FindConnectByAngle(q, a, &DravikZgroup::LR2D);
    }
    return sum;
}

}  // namespace

int32_t GetSlidingDoorRange(Snapper* obj, double* low, double* high)
{
    // An answer of 0 leaves low and high unwritten, so a caller must test the answer before it
    // uses them.
    if (!obj || !low || !high) return 0;
    if (Snapper* rail =
            FindSnap(obj, &zn::center) ? GetSnapNameConnect(obj, &zn::center) : nullptr) {
        const double w = Real(obj, &zcs::width);
        auto* symbol = static_cast<Snapper*>(GetObjPropOrNil(rail, &zp::ref0));
        double left = 0, right = 0;
        if (symbol) {
            Snapper* section = FindSnap(symbol, &DravikZname::Sliding)
                                   ? GetSnapNameConnect(symbol, &DravikZname::Sliding)
                                   : nullptr;
            // A symbol that stands on no section gives no range: the leaf stays where it is.
            if (!section) return 0;
            // The range here is for the leaf's centre, measured from the rail set's centre. With
            // rail and leaf both 0.46 wide and one such neighbour on the right, left is 0.23 and
            // right 0.69, giving 0 to 0.46.
            left = right = Real(rail, &zcs::width) / 2;
            left += WalkSlidingRow(section, kPi);
            right += WalkSlidingRow(section, 0);
        }
        *low = w / 2 - left;
        *high = right - w / 2;
        return 1;
    }
    if (!IsSlidingDoor25D(obj)) return 0;
    // For a door the range is for the leaf's left edge, with 0 at the right snap. At width 0.46
    // with no extensions it runs from -0.46 to 0; a 0.46 extension on the right raises the upper
    // end to 0.46.
    const double w = Real(obj, &zcs::width);
    const double left =
        WalkExtensions(obj, &DravikZname::SlidingAcc, &DravikZgroup::SlidingAcc, kPi);
    const double right =
        WalkExtensions(obj, &DravikZname::SlidingAcc2, &DravikZgroup::SlidingAcc2, 0);
    *low = -w - left;
    *high = right;
    return 1;
}

Graph* BuildGlassMark25D(double x, double y, double z, int32_t colourIndex)
{
    Graph* g = NewGraph();
    // The second stroke is the first one moved by 0.02 along x and a third of 0.1 along z, so the
    // two stay parallel.
    const double third = 0.1 / 3;
    for (Graph* v :
         {Line(g, DravikQ5Project(x - 0.02, y, z + 0.1), DravikQ5Project(x + 0.08, y, z)),
          Line(g, DravikQ5Project(x, y, z + 0.1 + third), DravikQ5Project(x + 0.1, y, z + third))})
        SetGraphLineColorIndex(v, colourIndex);
    return g;
}

Graph* BuildSlidingDoorLeaf25D(double w, double b, double h, double x, int32_t kind, rgb leaf)
{
    Graph* g = NewGraph();
    // The marks take a colour that contrasts with the leaf, so they show on light and dark
    // finishes.
    const int32_t mark = GetContrastColorIndex(leaf);
    if (kind == 1) {
        AddBox(g, x, 0, -kBoard, w, b, h, leaf);
        AppendGraph(g, BuildGlassMark25D(x + w / 6, 0, h / 10, mark));
        AppendGraph(g, BuildGlassMark25D(x + 4 * w / 6, 0, 8 * h / 10, mark));
        return g;
    }
    const rgb beech = DravikGetStdColorRgb("Beech");
    // The frame leaf is a full beech board with the coloured panel laid on its front plane. The
    // panel is inset 0.06 on each side; its z of 0.039 is that 0.06 less the 0.021 the leaf starts
    // below 0.
    AddBox(g, x, 0, -kBoard, w, b, h, beech);
    AddBox(g, x + 0.06, b, 0.039, w - 0.12, 0, h - 0.12, leaf);
    // The three bars are added after the panel so that they lie over it, at a quarter, a half and
    // three quarters of the height.
    for (const double at : {h / 4, h / 2, 3 * h / 4})
        AddBox(g, x + 0.06, b, 0.039 + at, w - 0.12, 0, 0.06, beech);
    const bool low = 2 - h > kSame, narrow = 0.12 - w > kSame;
    // The low leaf has its marks a fixed 0.3 from z 0 and from h, at 0.3 and 0.819. The tall one
    // has them at a tenth and eight tenths of its height, 0.2034 and 1.6272.
    const double z1 = low ? 0.3 : h / 10, z2 = low ? h - 0.3 : 8 * h / 10;
    AppendGraph(g, BuildGlassMark25D(narrow ? x + w / 6 : x + w / 2, 0, z1, mark));
    AppendGraph(g, BuildGlassMark25D(narrow ? x + 4 * w / 6 : x + w / 2, 0, z2, mark));
    return g;
}

Graph* BuildSlidingDoorGraph25D(Snapper* door, double w, double b, double h, double x, rgb leaf,
                                rgb rail)
{
    Graph* g = NewGraph();
    const int32_t kind =
        door ? static_cast<int32_t>(GetPropOrNil(door, &DravikProp::SlidingDoorType)) : 1;
    AppendGraph(g, BuildSlidingDoorLeaf25D(w, b, h, x, kind, leaf));
    // The rails are two leaf widths long, from -w to w, and stay put while the leaf moves with x.
    AppendSlidingRails25D(g, -w, 2 * w, h, rail);
    // A door lacking shelves at a rail level is crossed out corner to corner. The shelves are not
    // checked while the object is animated, nor for the class picture, which has no door.
    if (door && !IsAnimating(door) && !HasSlidingDoorShelves(door))
        for (Graph* v :
             {Line(g, DravikQ5Project(x, 0, -kBoard), DravikQ5Project(x + w, 0, h - kBoard)),
              Line(g, DravikQ5Project(x, 0, h - kBoard), DravikQ5Project(x + w, 0, -kBoard))}) {
            SetGraphLineType(v, 3);
            SetGraphLineColorIndex(v, 4);
        }
    return g;
}

void AppendSlidingRails25D(Graph* g, double x, double length, double h, rgb rail)
{
    // The rails clear the leaf by 0.01 at both edges: the leaf runs from -0.021 to h - 0.021, the
    // first rail ends at -0.031 and the second starts at h - 0.011.
    AddBox(g, x, 0, -0.041, length, 0.01, 0.01, rail);
    AddBox(g, x, 0, h - 0.011, length, 0.01, 0.01, rail);
}

Graph* BuildSlidingWheels25D(double w, double b, double, double x)
{
    Graph* g = NewGraph();
    // The group is shifted by x, so the wheels travel with the leaf and stay 0.05 inside its
    // edges, at 0.05 and 0.41 for a width of 0.46.
    Graph* group = AddSubGraphScaled(g, x, 0, 0, 1, &gd::None);
    for (const double cx : {0.05, w - 0.05}) {
        const PointValue at = DravikQ5Project(cx, b / 2 - 0.006, -0.09);
        Graph* wheel = AddSubGraphScaled(group, at.x, at.y, 0, 1, &gd::None);
        AppendGraph(wheel, BuildSlidingWheel25D());
    }
    return g;
}

Graph* BuildSlidingWheel25D(double r)
{
    Graph* g = NewGraph();
    for (const double y : {-0.012, 0.0}) {
        Graph* path = AddGPath(g, 0, 0, 1, &gd::None);
        SetGraphFillColor(path, GetIndexColor(13));
        // The circle is drawn as 24 points 15 degrees apart, each projected on its own so that it
        // takes the slant of the view. The last stands at 345 degrees, and EndGPath closes the
        // rest.
        for (int32_t i = 0; i < 24; ++i) {
            const double t = i * 15 * kPi / 180;
            const PointValue p = DravikQ5Project(r * std::cos(t), y, r * std::sin(t));
            if (i == 0)
                GPathMoveTo(path, p);
            else
                GPathLineTo(path, p);
        }
        EndGPath(path, 1);
    }
    return g;
}

Graph* BuildSlidingDoorBoxGraph(Snapper*, double w, double d, double h, double x)
{
    Graph* g = NewGraph();
    Graph* box = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    // The faces get no fill, so this graph is an outline of the leaf at its present x, without the
    // rails.
    DravikQ5AddProjectedFace(box, {kQ5Top, x, 0, 0, w, d}, nullptr);
    DravikQ5AddProjectedFace(box, {kQ5Front, x, d, 0, w, h}, nullptr);
    DravikQ5AddProjectedFace(box, {kQ5Side, x, 0, 0, h, d}, nullptr);
    return g;
}

Attach* MakeSlidingDoorDrawAttaches(Attach* list, Snapper*, double w, double, double h)
{
    // This object lives until the function returns, so the projections below are made under it; it
    // must be declared before the first of them.
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    Attach* down = AttachPoint(nullptr, &zn::DrawDown, DravikQ5Project(w, 0, h), &zt::Draw);
    PutAttachZGroup(down, &zg::DrawDown);
    PutAttachCarry(down);
    Attach* up = AttachPoint(down, &zn::DrawUp, DravikQ5Project(w, 0, 0), &zt::Draw);
    PutAttachZGroup(up, &zg::DrawUp);
    PutAttachCarry(up);
    if (list) EndAttachReshape();
    return list ? list : down;
}

Snap* MakeSlidingDoor25DSnaps(Snap* list, Snapper*, double w, double d, double h, double x)
{
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    const double s = SlidingDoorSnapHeight(h);
    auto* basic = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    // The right snap is the door's origin and heads the chain; the left one stands a width away at
    // the same level, 0.915 for the tall door.
    Snap* right = NewSnap(kPkg, basic, nullptr, DravikQ5Project(0, 0, s), kPi / 2,
                          &DravikSnap::Q5SlidingDoor25D, &zn::right);
    PutSnapZGroup(right, &zg::right);
    PutSnapShowSymbol(right, 1);
    PutSnapDrawPos(right, DravikQ5Project(0, 0, h));
    Snap* left = NewSnap(kPkg, basic, right, DravikQ5Project(-w, 0, s), kPi / 2,
                         &DravikSnap::Q5SlidingDoor25D, &zn::left);
    PutSnapZGroup(left, &zg::left);
    // Only one hanging snap is active at rest; DoSnap turns the other on when it needs it.
    PutSnapActive(left, 0);
    auto* handle = static_cast<SnapClass*>(LookupClass(kPkg, "DravikSlidingSnapClass"));
    // The handle sits on the leaf's left edge at its front, so it has to be placed anew when x
    // changes. Stretchable knows it by this name.
    Snap* sliding = NewSnap(kPkg, handle, left, DravikQ5Project(x, d, s), kPi, &zt::NilSnap,
                            &DravikZname::Sliding);
    PutSnapZGroup(sliding, &DravikZgroup::Sliding);
    PutSnapShowSymbol(sliding, 1);
    return list ? list : right;
}

Attach* MakeSlidingDoor25DAttaches(Attach* list, Snapper*, double w, double, double h)
{
    // The rails reach a width to either side of the right snap. With no centre type the door gets
    // no centre attach, unlike a rail set that carries an extra door.
    return MakeSlidingRailAttaches(list, -w, w, h, nullptr);
}

// The two ends face outwards, at pi and 0, and have different types and groups, so a walk from one
// end asks only for that end's group. The left end heads the chain and is returned when there is
// no list to reshape.
Attach* MakeSlidingRailAttaches(Attach* list, double x0, double x1, double h, EnumSym centerType)
{
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    auto end = [](Attach* prev, EnumSym name, PointValue p, EnumSym type, double angle,
                  EnumSym group) {
        Attach* a = AttachPoint(prev, name, p, type);
        AttachAngleXY(a, p.x, p.y, angle, nullptr);
        PutAttachZGroup(a, group);
        return a;
    };
    Attach* first = end(nullptr, &DravikZname::SlidingAcc, DravikQ5Project(x0, 0, h / 2),
                        &DravikSnap::Q5SlidingAcc25D, kPi, &DravikZgroup::SlidingAcc);
    Attach* a = end(first, &DravikZname::SlidingAcc2, DravikQ5Project(x1, 0, h / 2),
                    &DravikSnap::Q5SlidingAcc25DL, 0, &DravikZgroup::SlidingAcc2);
    a = AttachPoint(a, &zn::DrawDown, DravikQ5Project(x1, 0, h), &zt::Draw);
    PutAttachZGroup(a, &zg::DrawDown);
    PutAttachCarry(a);
    a = AttachPoint(a, &zn::DrawUp, DravikQ5Project(x1, 0, 0), &zt::Draw);
    PutAttachZGroup(a, &zg::DrawUp);
    PutAttachCarry(a);
    // The centre attach is made only when a type is given. It stands midway between the ends: for
    // x0 -0.46 and x1 0.46 that is 0.
    if (centerType)
        end(a, &zn::center, DravikQ5Project((x0 + x1) / 2, 0, h / 2), centerType, 3 * kPi / 2,
            &zg::center);
    if (list) EndAttachReshape();
    return list ? list : first;
}

void PutSlidingShelfStatus(const char* ownKey, int32_t enough)
{
    const char* own = GetRs(kPkg, ownKey);
    char text[300];
    // The texts go in as arguments and not as the format, so a percent sign in them is harmless. A
    // missing text counts as empty, and one too long for the buffer is cut.
    if (enough)
        std::snprintf(text, sizeof text, "%s", own ? own : "");
    else {
        const char* warn = GetRs(kPkg, "NotEnoughShelves");
        std::snprintf(text, sizeof text, "%s\n%s", own ? own : "", warn ? warn : "");
    }
    PutStatusText(text);
}

void ClampToSlidingRange(Snapper* obj, double* x)
{
    double low = 0, high = 0;
    // When no range can be given x is left as it is, so the leaf keeps its place.
    if (!x || !GetSlidingDoorRange(obj, &low, &high)) return;
    // A value within the tolerance of a bound is not touched. With a range of -0.46 to 0, an x of
    // 0.1 becomes 0 and one of -0.5 becomes -0.46.
    if (*x - high > kSame)
        *x = high;
    else if (low - *x > kSame)
        *x = low;
}

Snapper* SnapNeighbour(Snapper* obj, EnumSym name)
{
    // The snap is looked for before its connection is asked, so a null object, a missing snap and
    // a free one give the same null answer.
    return obj && FindSnap(obj, name) ? GetSnapNameConnect(obj, name) : nullptr;
}

Snapper* AttachNeighbour(Snapper* obj, EnumSym name)
{
    return obj && FindAttach(obj, name) ? GetAttachNameConnect(obj, name) : nullptr;
}

SnapperClass* SelectSlidingDoor25D(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 5, a, b);
}

SnapperClass* SelectSlidingDoor25D_H117(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kLow, 5, a, b);
}

void InitSlidingDoor25DClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, "DravikMain", "DravikSlidingDoor25D");
    if (!klass) return;
    // The drag state is handed over by address, which is why it lives at file level and not in a
    // function.
    DravikQ5KeepDragState(&gReplay);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdToolboxSelectActive, &SelectActive);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateState);
    SetStdSlot(klass, kStdDrop, &DropSlidingObject25D);
    SetStdSlot(klass, kStdLimitWidth, &LimitX);
    SetStdSlot(klass, kStdBeginAnimation, &BeginDrag);
    SetStdSlot(klass, kStdEndAnimation, &EndDrag);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdStretchable, &Stretchable);
    SetStdSlot(klass, kStdStretchBreakObj, &StretchBreak);
    SetStdSlot(klass, kStdStretchMendObj, &StretchMend);
    SetStdSlot(klass, kBasicPostConnected, &PostConnected);
    SetStdSlot(klass, kSlotDisconnect, &Disconnect);
    SetStdSlot(klass, kStdDisconnected, &SlidingAcc25DDisconnected);
    SetStdSlot(klass, kSlotGet3D, &SlidingBody3D);
    // The shared sizes go in before the door's own type and colour, so that the later settings
    // win. Their height of 2.034 is the one the class shapes below are built with.
    PutSlidingRailDefaults(klass);
    // Type 1 is the glass leaf, which is also what the leaf builder is given when there is no
    // door.
    PutProp(klass, &DravikProp::SlidingDoorType, 1);
    // A clear glass leaf on chrome rails until the page's choice gives its own.
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, "ClearGlass");
    PutClassShapes(klass, kTall);
}

void InitSlidingDoor25D_H117Class()
{
    SnapperClass* klass = DravikQ5DefineVariant(kLow, kName);
    if (!klass) return;
    PutRealProp(klass, &zcs::height, 1.119);
    // UpThick less kBoard is 0.549, the level SlidingDoorSnapHeight gives for this height;
    // HasDoorShelvesOn relies on the two agreeing.
    PutRealProp(klass, &zcs::UpThick, 0.57);
    PutRealProp(klass, &zcs::DownThick, 0.732);
    PutProp(klass, &DravikProp::SlidingDoorType, 1);
    // The shapes are built again for this height, since the rails, the snap level and the attaches
    // depend on it.
    PutClassShapes(klass, 1.119);
}
