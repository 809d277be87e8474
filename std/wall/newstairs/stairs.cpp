// Flights: BasicStairs (what flights of steps and ramps share: the level protocol's drop, the
// stretch rules by what is connected, the active handles, the snapping distance) and NewStairs
// (steps in wood or steel). The level rules and numbers the family shares are here too.
#include <algorithm>
#include <cmath>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "std/common/drawattach.h"
#include "std/common/parts.h"
#include "std/wall/body3dslot.h"
#include "std/wall/newstairs/kit.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/newstairs/stairsbody.h"
#include "std/wall/newstairs/stairsdlg.h"
#include "std/wall/sizedisplay.h"
#include "std/wall/wall/wallkit.h"
#include "std/wall/wallsyms.h"

ZR_SOURCE_NAME("std/wall/newstairs/stairs");

using namespace stairs;

namespace {

constexpr int32_t kSlotUpdateActivation = 135;

bool IsFlying(const Snapper* obj) { return GetPropOrNil(obj, &StdWallProp::IsFlying) != 0; }

int32_t AcceptAll(Snapper*) { return 1; }

// ---- BasicStairs ----

void AnimateWidth(Snapper* obj, PointValue p, double w)
{
    PutRealProp(obj, &zap::UpThick, w / 2);
    PutRealProp(obj, &zap::DownThick, w / 2);
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue, double)>(kStdAnimateWidth))
        parent(obj, p, w);
}

intptr_t Stretchable(Snapper* obj, Snap* snap)
{
    auto parent = ParentSlot<intptr_t (*)(Snapper*, Snap*)>(kStdStretchable);
    const intptr_t answer = parent ? parent(obj, snap) : 1;
    // A banister on a side holds the flight's size; a landing at an end leaves only the length.
    if (GetAttachNameConnect(obj, &zn::left) || GetAttachNameConnect(obj, &zn::right)) return 0;
    if (GetAttachNameConnect(obj, &StdWallZname::upLine) ||
        GetAttachNameConnect(obj, &StdWallZname::downLine)) {
        EnumSym n = GetSnapName(snap);
        return n == &zn::up || n == &zn::down ? answer : 0;
    }
    return answer;
}

void UpdateActivation(Snapper* obj)
{
    PutActivateAndShowSnap(obj, &zn::down, 1);
    Attach* downLine = FindAttach(obj, &StdWallZname::downLine);
    if (downLine) PutAttachActive(downLine, 1);
    Snap* left = FindSnap(obj, &zn::left);
    Snap* right = FindSnap(obj, &zn::right);
    auto sides = [&](int32_t on) {
        if (left) PutSnapActive(left, on);
        if (right) PutSnapActive(right, on);
    };
    sides(1);
    const bool up = GetSnapNameConnect(obj, &zn::up) != nullptr;
    const bool down = GetSnapNameConnect(obj, &zn::down) != nullptr;
    if (up && !down) {
        // Hanging from a landing at the top, the foot is free.
        if (Snap* s = FindSnap(obj, &zn::down)) PutSnapActive(s, 0);
        if (downLine) PutAttachActive(downLine, 0);
        sides(0);
    } else if (up || down || GetAttachNameConnect(obj, &zn::left) ||
               GetAttachNameConnect(obj, &zn::right)) {
        sides(0);
    }
}

void UpdateStateChange(Snapper* obj)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    UpdateActivation(obj);
    ReshapeObj(obj);
}

void MoveNeighbors(Snapper* obj, PointValue offset, double angle, EnumSym snapName)
{
    if (auto parent =
            ParentSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(kStdMoveNeighbors))
        parent(obj, offset, angle, snapName);
    if (snapName == &zn::down) MoveSnapConnected(obj, &zn::down, offset, angle);
}

void BasicSelect(Snapper* obj, PointValue p)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdSelect)) parent(obj, p);
    if (!IsAlive(obj) || !obj->klass) return;
    // New flights are caught from three quarters of the last selected one's length.
    const double distance = 0.75 * Real(obj, &zcs::depth);
    if (std::fabs(distance - GetObjSnapDistance(obj)) >= kEps) PutObjSnapDistance(obj, distance);
}

// ---- flights joining landings ----

int32_t FlightDoSnap(Snapper* obj, PointValue p, const SnapAngle* c)
{
    Snap* snap = c->snap;
    Attach* attach = c->attach;
    Snapper* landing = attach ? attach->obj : nullptr;
    if (!snap || !landing) return 0;
    InvalidateUpDown(landing, GetAttachName(attach));
    PointValue at = c->point;
    int32_t noRoom = 0;
    FindFreeAttachPos(obj, attach, at, &AcceptAll, nullptr, 4, 0, &noRoom, &at);
    if (noRoom) {
        if (auto dont = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap)) dont(obj, p);
        return 0;
    }
    // The end nearer the pointer joins: the top when the pointer is over the flight's near
    // half, else the foot. The kernel's search tried the first end; the other joins at once,
    // since a flight taken from the toolbox is no selected object whose selected end the next
    // search would try. A selected flight's other end is the one searched first from now on.
    bool up = GetSnapName(snap) == &zn::up;
    const double half = Real(obj, &zcs::depth) / 2;
    const double dist = GetDistance(p, at);
    const bool near = dist < half || std::fabs(dist - half) < kEps;
    if (up != near) {
        if (Snap* other = FindSnap(obj, up ? &zn::down : &zn::up)) {
            // Kept only for the selected flight: a snap of another object beside the selection
            // is taken for a dead one and drops the whole selection.
            if (GetSelectObj() == obj) PutSelectSnap(other);
            snap = other;
            up = !up;
        }
    }
    const double z0 = Real(obj, &zp::z);
    const double z =
        FlightZAtLanding(IsRamp(obj) != 0, up, Real(landing, &zp::z), Real(obj, &zcs::height));
    PutRealProp(obj, &zp::z, z);
    if (!IsFlying(obj)) {
        PutRealProp(obj, &StdWallProp::oldZ, z0);
        PutProp(obj, &StdWallProp::IsFlying, 1);
        CarryGroupLevel(obj, z - z0);
    }
    return SnapToAttach(obj, snap, attach, c->angle, at);
}

void FlightSnapped(Snapper* obj, Snap* snap, double angle, Attach* attach)
{
    Snapper* landing = attach ? attach->obj : nullptr;
    if (!snap || !landing) return;
    const bool up = GetSnapName(snap) == &zn::up;
    const double at =
        FlightZAtLanding(IsRamp(obj) != 0, up, Real(landing, &zp::z), Real(obj, &zcs::height));
    // Levels that do not fit stay provisional: the drop puts them back.
    if (std::fabs(Real(obj, &zp::z) - at) >= kEps) return;
    if (auto parent = ParentSlot<void (*)(Snapper*, Snap*, double, Attach*)>(kBasicSnapped))
        parent(obj, snap, angle, attach);
    PutRealProp(obj, &StdWallProp::oldZ, Real(obj, &zp::z));
    PutProp(obj, &StdWallProp::IsFlying, 0);
    if (CountConnects(obj) > 0) ConfirmGroupLevels(obj);
}

// ---- NewStairs ----

int32_t Steps(const Snapper* obj)
{
    return StairStepCount(Real(obj, &zcs::height), Real(obj, &StdWallProp::StairStepHeight));
}

Graph* Footprint(double w, double d)
{
    Graph* g = NewGraph();
    AddGRect(g, 0, 0, w, d, &gd::None);
    return g;
}

void StairsReshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    Graph* g = NewGraph();
    AppendGraph(g, NewStairsPlanGraph(obj, Steps(obj)));
    PutObjGraphs(obj, g, Footprint(w, d));
    NewStairsSnaps(obj->snap, w, d);
    NewStairsAttaches(obj->attach, w, d);
    InvalidateBoundBox(obj);
}

void StairsStateChange(Snapper* obj)
{
    UpdateStateChange(obj);
    FollowLock(obj);
}

Graph* StairsToolboxShape(Snapper* obj)
{
    Graph* g = NewStairsPlanGraph(obj, Steps(obj));
    PutGraphScale(g, ZrScreenWidth() > 800 ? 0.7 : 1.4);
    return g;
}

void StairsEnter(Snapper* obj, PointValue p)
{
    PutNewStairsMaterialSurfaces(obj);
    ReshapeObj(obj);
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
}

int32_t SizeDisplay(Snapper* obj) { return BeginSizeDisplay(obj, "Width", "Length"); }

void StairsShowMessage(Snapper* obj)
{
    if (ShowSizeDisplay(obj)) NewStairsInfoText(obj);
}

void StairsSelect(Snapper* obj, PointValue p)
{
    BasicSelect(obj, p);
    if (IsAlive(obj) && obj->klass) NewStairsInfoText(obj);
}

double StairsStandOn3Dz(Snapper* obj, PointValue local)
{
    return StairsStandOnZ(Real(obj, &zp::z), Real(obj, &zcs::depth), Real(obj, &zcs::height),
                          Real(obj, &StdWallProp::StairStepHeight), local.y);
}

void StairsParts(Snapper* obj, ItemList* list)
{
    char w[30], d[30], note[300];
    FormatDistUnit(w, sizeof w, Real(obj, &zcs::width), 0);
    FormatDistUnit(d, sizeof d, Real(obj, &zcs::depth), 1);
    mSafeSPrintf(note, "%sx%s", w, d);
    AddStdComponentItem(list, static_cast<ClassRecordHead*>(obj->klass)->name, note);
}

void SetSizeDefaults(SnapperClass* klass, double height)
{
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {
        {&zcs::width, 1.2},     {&zcs::depth, 2.0},      {&zcs::height, height},
        {&zap::DownThick, 0.6}, {&zap::UpThick, 0.6},    {&zcs::minWidth, 0.1},
        {&zcs::maxWidth, 10},   {&zcs::stepWidth, 0.05}, {&zcs::minDepth, 0.1},
        {&zcs::maxDepth, 100},  {&zcs::stepDepth, 0.05},
    };
    for (const Default& d : reals) PutRealProp(klass, d.symbol, d.value);
    PutProp(klass, &zap::LineStepFloor, 1);
    PutProp(klass, &zap::LineStepRoof, 1);
    PutProp(klass, &zp::LockedOnDrawing, 0);
}

}  // namespace

// ---- numbers and rules ----

int32_t StairStepCount(double height, double stepHeight)
{
    if (!std::isfinite(height) || !std::isfinite(stepHeight) || !(stepHeight > 0)) return 1;
    const double n = std::floor(height / stepHeight + 0.5);
    if (!(n >= 1)) return 1;
    return n > kMaxStairSteps ? kMaxStairSteps : int32_t(n);
}

int32_t RampGradientDegrees(double height, double depth)
{
    if (!std::isfinite(height) || !std::isfinite(depth)) return 0;
    // A hair above the truncation so that 45 degrees by the numbers is not read as 44.999...
    return int32_t(std::atan2(height, depth) * 180 / kPi + 1e-9);
}

double StairsStandOnZ(double z, double depth, double height, double stepHeight, double y)
{
    const double along = depth > 0 ? (depth - y) / depth : 0;
    return z - (height * along + stepHeight);
}

double FlightZAtLanding(bool ramp, bool upEnd, double landingZ, double flightHeight)
{
    if (upEnd) return landingZ + flightHeight - kStairsLevelStep;
    return ramp ? landingZ - kStairsLevelStep : landingZ;
}

double LandingZAtFlight(bool ramp, bool upLine, double flightZ, double flightHeight,
                        double landingZ)
{
    if (upLine) return flightZ - flightHeight + kStairsLevelStep;
    return ramp ? flightZ + kStairsLevelStep : landingZ;
}

// The depth below the plane is measured from the plane itself, not from the ground: from the
// ground, a roof would open over a landing a storey below it and not where a flight passes up
// through it. At the floor the two differ by the floor's half millimetre.
int32_t NewStairsCutsPlane(double z, double height, double c)
{
    const double limit = height < 2.3 || std::fabs(height - 2.3) < kEps ? 3.5 : height + 1.2;
    const double below = z - c;
    return below > 0 && std::fabs(below) >= kEps &&
                   (below < limit || std::fabs(below - limit) < kEps)
               ? 1
               : 0;
}

int32_t LandingCutsPlane(double z, double c)
{
    const double below = z - c;
    return below > 0 && std::fabs(below) >= kEps && (below < 2.3 || std::fabs(below - 2.3) < kEps)
               ? 1
               : 0;
}

double NewStairsCutStart(double z, double depth, double height)
{
    if (!(height > 0)) return 0;
    const double y0 = depth - depth * z / height;
    return y0 > 0 ? y0 : 0;
}

Graph* NewStairsTrimOutline(const PropertyHolder* stairs, double level)
{
    const double w = Real(stairs, &zcs::width), d = Real(stairs, &zcs::depth);
    const double y0 =
        NewStairsCutStart(Real(stairs, &zp::z) - level, d, Real(stairs, &zcs::height));
    Graph* g = NewCutOutline({{0, y0}, {w, y0}, {w, d}, {0, d}});
    SetGraphFillColor(FindGraphById(g, &gd::GPath), GetSurfaceStateColor("Concrete"));
    return g;
}

Graph* LandingTrimOutline(const PropertyHolder* landing)
{
    const double w = Real(landing, &zcs::width), d = Real(landing, &zcs::depth);
    Graph* g = NewCutOutline({{0, 0}, {w, 0}, {w, d}, {0, d}});
    SetGraphFillColor(FindGraphById(g, &gd::GPath), GetSurfaceStateColor("Concrete"));
    return g;
}

void NewStairsTrimPlane(Snapper* stairs, PointValue position, double level, double extentA,
                        double extentB, TrimSet3D* cutOuts)
{
    if (!NewStairsCutsPlane(Real(stairs, &zp::z), Real(stairs, &zcs::height), level)) return;
    AddStairsCutOut(stairs, NewStairsTrimOutline(stairs, level), position, extentA, extentB,
                    cutOuts);
}

void LandingTrimPlane(Snapper* landing, PointValue position, double level, double extentA,
                      double extentB, TrimSet3D* cutOuts)
{
    if (!LandingCutsPlane(Real(landing, &zp::z), level)) return;
    AddStairsCutOut(landing, LandingTrimOutline(landing), position, extentA, extentB, cutOuts);
}

// ---- the level protocol ----

void CarryGroupLevel(Snapper* obj, double dz)
{
    pseq* set = GetConnectedSet(obj, 1, 0, 1, 1);
    for (int i = 0, n = CountSeq(set); i < n; i++) {
        auto* member = static_cast<Snapper*>(GetPSeq(set, i));
        if (member == obj || !IsFullyAlive(member)) continue;
        const double z = Real(member, &zp::z);
        // The level before the drag is the one a drop without confirmation brings back.
        if (GetPropOrNil(member, &StdWallProp::IsFlying) == 0)
            PutRealProp(member, &StdWallProp::oldZ, z);
        PutRealProp(member, &zp::z, z + dz);
        PutProp(member, &StdWallProp::IsFlying, 1);
    }
    DeleteSeq(set);
}

void ConfirmGroupLevels(Snapper* obj)
{
    pseq* set = GetConnectedSet(obj, 1, 0, 1, 1);
    for (int i = 0, n = CountSeq(set); i < n; i++) {
        auto* member = static_cast<Snapper*>(GetPSeq(set, i));
        if (!IsFullyAlive(member) || GetPropOrNil(member, &StdWallProp::IsFlying) == 0) continue;
        PutRealProp(member, &StdWallProp::oldZ, Real(member, &zp::z));
        PutProp(member, &StdWallProp::IsFlying, 0);
    }
    DeleteSeq(set);
}

void RestoreGroupLevels(Snapper* obj)
{
    pseq* set = GetConnectedSet(obj, 1, 0, 1, 1);
    for (int i = 0, n = CountSeq(set); i < n; i++) {
        auto* member = static_cast<Snapper*>(GetPSeq(set, i));
        if (!IsFullyAlive(member) || GetPropOrNil(member, &StdWallProp::IsFlying) == 0) continue;
        PutRealProp(member, &zp::z, Real(member, &StdWallProp::oldZ));
        PutProp(member, &StdWallProp::IsFlying, 0);
    }
    DeleteSeq(set);
}

void StairsFamilyDrop(Snapper* obj, PointValue p)
{
    // Asked before the parent's drop, which marks the object dropped.
    const bool fresh = !IsDropped(obj);
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    if (!IsFlying(obj)) {
        // A piece new from the page stands on the floor surface under it, as a flying one does;
        // a piece moved keeps the level it was given.
        if (fresh && CountConnects(obj) == 0) PutRealProp(obj, &zp::z, StandOnSurfaceBelow(obj, p));
        return;
    }
    if (CountConnects(obj) > 0) {
        PutRealProp(obj, &zp::z, Real(obj, &StdWallProp::oldZ));
        RestoreGroupLevels(obj);
    } else {
        PutRealProp(obj, &zp::z, StandOnSurfaceBelow(obj, p));
    }
    PutProp(obj, &StdWallProp::IsFlying, 0);
}

// ---- objects ----

int32_t IsNewStairs(const Snapper* obj)
{
    auto* k = GetClass(kPkg, "NewStairs");
    return obj && obj->klass && k && IsInstanceOf(k, obj) ? 1 : 0;
}

int32_t IsBasicStairs(const Snapper* obj)
{
    auto* k = GetClass(kPkg, "BasicStairs");
    return obj && obj->klass && k && IsInstanceOf(k, obj) ? 1 : 0;
}

void PutNewStairsMaterialSurfaces(Snapper* stairs)
{
    const intptr_t material = GetPropOrNil(stairs, &StdWallProp::Material);
    if (material != 0 && material != 1) return;
    const bool wood = material == 0;
    RemoveSurface(stairs, wood ? "SteelSides" : "WoodenSides");
    RemoveSurface(stairs, wood ? "SteelSteps" : "WoodenSteps");
    PutStepSurfaces(GetOwnSurfaces(stairs), wood, !wood);
}

Graph* NewStairsPlanGraph(const PropertyHolder* stairs, int32_t steps)
{
    const double w = Real(stairs, &zcs::width), d = Real(stairs, &zcs::depth);
    Graph* g = NewGraph();
    const bool steel = GetPropOrNil(stairs, &StdWallProp::Material) == 1;
    Graph* rect = AddGRect(g, 0, 0, w, d, &gd::None);
    SetGraphFillColor(rect, GetSurfaceRGB(stairs, steel ? "SteelSteps" : "WoodenSteps"));
    Graph* axis = AddGVector(g, w / 2, 0, w / 2, d, &gd::None);
    SetGraphLineColorIndex(axis, 22);
    SetGraphLineWidth(axis, 18);
    Graph* arrow = AddGPath(g, 0, 0, 1, &gd::None);
    GPathMoveToXY(arrow, w / 2, 0);
    GPathLineToXY(arrow, w / 2 - 0.05, 0.1);
    GPathLineToXY(arrow, w / 2 + 0.05, 0.1);
    EndGPath(arrow, 0);
    SetGraphLineColorIndex(arrow, 22);
    SetGraphFillColorIndex(arrow, 22);
    if (steps > 0) {
        const double going = d / steps;
        for (int32_t k = steps - 1; k >= 1; k--) {
            Graph* line = AddGVector(g, 0, k * going, w, k * going, &gd::None);
            SetGraphLineWidth(line, 18);
        }
    }
    return g;
}

Snap* NewStairsSnaps(Snap* list, double width, double depth)
{
    if (list) BeginSnapReshape(list);
    auto* handle = static_cast<SnapClass*>(LookupClass(kPkg, "ScaledWidthDepthStretchClass"));
    const struct {
        EnumSym name, type;
        double x, y, angle;
    } snaps[] = {
        {&zn::left, &zt::NilSnap, 0, depth / 2, kPi},
        {&zn::right, &zt::NilSnap, width, depth / 2, 0},
        {&zn::up, &StdWallSnap::Landing, width / 2, 0, 3 * kPi / 2},
        {&zn::down, &StdWallSnap::Landing, width / 2, depth, kPi / 2},
    };
    Snap* first = nullptr;
    Snap* s = nullptr;
    for (const auto& def : snaps) {
        s = NewSnapXY(kPkg, handle, s, def.x, def.y, def.angle, def.type, def.name);
        if (!first) first = s;
    }
    return list ? list : first;
}

Attach* NewStairsAttaches(Attach* list, double width, double depth)
{
    if (list) BeginAttachReshape(list);
    const struct {
        EnumSym name, type;
        double x, y, angle;
    } points[] = {
        {&zn::left, &StdWallSnap::StairsLeft, 0, depth / 2, kPi},
        {&zn::right, &StdWallSnap::StairsRight, width, depth / 2, 0},
        {&StdWallZname::upLine, &StdWallSnap::Stairs, width / 2, 0, 3 * kPi / 2},
        {&StdWallZname::downLine, &StdWallSnap::Stairs, width / 2, depth, kPi / 2},
    };
    Attach* first = nullptr;
    Attach* a = nullptr;
    for (const auto& p : points) {
        a = AttachPointXY(a, p.name, p.x, p.y, p.type);
        AttachAngleXY(a, p.x, p.y, p.angle, p.type);
        if (!first) first = a;
    }
    Attach* draw = MakeDrawAttaches(0, width, depth);
    if (!list) a->next = draw;
    if (list) EndAttachReshape();
    return list ? list : first;
}

void NewStairsInfoText(Snapper* stairs)
{
    char w[50], d[50], h[50], s[50], e[50], text[1000];
    FormatDist(w, sizeof w, Real(stairs, &zcs::width));
    FormatDist(d, sizeof d, Real(stairs, &zcs::depth));
    FormatDist(h, sizeof h, Real(stairs, &zcs::height));
    FormatDist(s, sizeof s, Real(stairs, &StdWallProp::StairStepHeight));
    FormatDist(e, sizeof e, -Real(stairs, &zp::z));
    mSafeSPrintf(text, "%s %s  %s %s \n%s %s  %s %s \n%s %s", GetRs(kPkg, "Width"), w,
                 GetRs(kPkg, "Length"), d, GetRs(kPkg, "Height"), h,
                 GetRs(kPkg, "StairsStepHeight"), s, GetRs(kPkg, "Elevation"), e);
    PutStatusText(text);
}

// The slots flights of steps and ramps share.
void SetFlightSlots(SnapperClass* klass)
{
    SetStdSlot(klass, kStdUpdateStateChange, &StairsStateChange);
    SetStdSlot(klass, kStdLoaded, &WallPartsLoaded);
    SetStdSlot(klass, kStdPasted, &LockPasted);
    SetStdSlot(klass, kSelToolboxActive, &WallPartsToolboxActive);
    SetStdSlot(klass, kStdDrawingTypeChanged, &WallPartsDrawingTypeChanged);
    SetStdSlot(klass, kStdDoSnap, &FlightDoSnap);
    SetStdSlot(klass, kBasicSnapped, &FlightSnapped);
    SetStdSlot(klass, kStdBeginDisplay, &SizeDisplay);
    SetStdSlot(klass, kStdGetParts, &StairsParts);
    SetStdSlot(klass, kWallSlotGet3D, &GetStairsFamily3D);
}

void SetFlightDefaults(SnapperClass* klass, double height) { SetSizeDefaults(klass, height); }

void DefineBasicStairsClass()
{
    SnapperClass* klass = NewSnapperClass(kPkg, "BasicStairs", RectCenter(), nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdDrop, &StairsFamilyDrop);
    SetStdSlot(klass, kStdAnimateWidth, &AnimateWidth);
    SetStdSlot(klass, kStdStretchable, &Stretchable);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kSlotUpdateActivation, &UpdateActivation);
    SetStdSlot(klass, kStdMoveNeighbors, &MoveNeighbors);
    SetStdSlot(klass, kStdSelect, &BasicSelect);
    SetStdSlot(klass, kStdVerifyLoad, &FamilyVerifyLoad);
    SetFamilyDialogSlots(klass);
    RecordSizeStretches(klass);
}

void DefineNewStairsClass()
{
    auto* parent = static_cast<SnapperClass*>(LookupClass(kPkg, "BasicStairs"));
    SnapperClass* klass = NewSnapperClass(kPkg, "NewStairs", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetFlightSlots(klass);
    SetStdSlot(klass, kStdReshape, &StairsReshape);
    SetStdSlot(klass, kStdToolboxShape, &StairsToolboxShape);
    SetStdSlot(klass, kStdEnter, &StairsEnter);
    SetStdSlot(klass, kStdShowMessage, &StairsShowMessage);
    SetStdSlot(klass, kStdSelect, &StairsSelect);
    SetStdSlot(klass, kStdStandOn3Dz, &StairsStandOn3Dz);
    SetStdSlot(klass, kSlotTrimPlane3D, &NewStairsTrimPlane);
    SetSizeDefaults(klass, 2.7);
    PutRealProp(klass, &StdWallProp::StairStepHeight, 0.18);
    PutProp(klass, &StdWallProp::Material, 0);
    PutStepSurfaces(MakeClassSurfaces(klass), true, true);
    LoadClassSurfaces(klass);
    Graph* g = NewGraph();
    AppendGraph(g, NewStairsPlanGraph(klass, StairStepCount(2.7, 0.18)));
    PutClassGraphs(klass, g, Footprint(1.2, 2.0));
    PutClassSnaps(klass, NewStairsSnaps(nullptr, 1.2, 2.0), 1.5,
                  NewStairsAttaches(nullptr, 1.2, 2.0));
}
