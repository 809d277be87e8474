// Round stairs: the plan of treads, step lines, walking line, start mark, arrow and column, the
// radius handle, the article line and the class.
#include "std/wall/stairs/roundstair.h"

#include <algorithm>
#include <cmath>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/rswidget/popup.h"
#include "std/common/parts.h"
#include "std/wall/newstairs/kit.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/stairs/body.h"
#include "std/wall/wallsyms.h"

ZR_SOURCE_NAME("std/wall/stairs/roundstair");

using namespace stairs;

namespace {

constexpr double kClassStepDeg = 30;
double Rad(double degrees) { return degrees * kPi / 180; }

SnapperClass* RadiusCenter()
{
    return static_cast<SnapperClass*>(GetClass("ZR", "RadiusCenterClass"));
}
// Fetches the base class's function for a slot, so that an override can run the inherited
// behaviour around its own. The cast is unchecked: Fn must match the slot's real signature. The
// result is null when the base class is not found or the slot is empty, so callers test it first.
template <class Fn> Fn Parent(int32_t slot)
{
    SnapperClass* parent = RadiusCenter();
    return parent ? reinterpret_cast<Fn>(ClassSlots(parent)[slot]) : nullptr;
}

// Any value but -1 counts as 1, so the result can be used directly as a factor that mirrors y
// coordinates and angles.
int32_t Mir(const PropertyHolder* s) { return GetPropOrNil(s, &StdWallProp::mir) == -1 ? -1 : 1; }
double Deg(const PropertyHolder* s) { return double(GetPropOrNil(s, &StdWallProp::StairDeg)); }

// Appends an arc from the path's current point. Sweep and start direction are in radians, a
// negative sweep runs clockwise, and the direction is that of the tangent. The reset comes first
// so that attributes of an earlier arc do not carry over.
void Arc(Graph* path, double sweep, double startDir, double radius)
{
    ResetGPathAttr();
    PutGPathAttrSweep(sweep);
    PutGPathAttrStartDir(startDir);
    PutGPathAttrRadius(radius);
    AddGPathArc(path);
}

// A full disc of radius r, or the pie (with a line to the centre) of D degrees from m·s/2.
void Round(Graph* path, double r, double d, double s, int32_t m)
{
    // The pie is drawn in two arcs that meet on the x axis. With d 270, s 30 and m 1 it starts at
    // 15 degrees, runs to 0 and sweeps on by -255, which makes 270 in all. The line to the centre
    // and the closing of the path add the two straight edges.
    if (d < 360) {
        GPathMoveToXY(path, r * std::cos(Rad(s / 2)), m * r * std::sin(Rad(s / 2)));
        ResetGPathAttr();
        PutGPathAttrEndPoint(r, 0);
        PutGPathAttrRadius(-r);
        AddGPathArc(path);
        Arc(path, Rad((s / 2 - d) * m), m == 1 ? 3 * kPi / 2 : kPi / 2, r);
        GPathLineToXY(path, 0, 0);
    } else {
        // Two clockwise half turns: from (r, 0) heading down to (-r, 0), then heading up, back to
        // the start.
        GPathMoveToXY(path, r, 0);
        Arc(path, -kPi, 3 * kPi / 2, r);
        Arc(path, -kPi, kPi / 2, r);
    }
    EndGPath(path, 1);
}

// The disc of the treads: the kernel's hit test and bounds take circles, not paths.
Graph* Footprint(const PropertyHolder* s)
{
    // The circle is whole even for a turn under 360 degrees, so the open sector also counts for
    // hits and bounds.
    Graph* g = NewGraph();
    AddGCircle(g, 0, 0, Real(s, &zcp::radius), &gd::None);
    return g;
}

// Given null, makes the single radius handle at (r, 0) and returns it for the class. Given an
// object's list, reshapes that list and returns the same pointer, which is why Reshape can ignore
// the result.
Snap* Snaps(Snap* list, double r)
{
    if (list) BeginSnapReshape(list);
    auto* handle = static_cast<SnapClass*>(LookupClass("ZR", "RadiusStretchClass"));
    Snap* s = NewSnapXY(kPkg, handle, nullptr, r, 0, 0, &zt::NilSnap, &zcn::extendRadius);
    if (!list) PutSnapShowSymbol(s, 1);
    return list ? list : s;
}

Graph* StairGraph(const PropertyHolder* s)
{
    Graph* g = NewGraph();
    AppendGraph(g, RoundStairPlan(s));
    return g;
}

// Rebuilds all that depends on the stair's values: the plan, the footprint and the handle's place.
// The bounding box is invalidated last, once the new graphs are in. SetRoundStairValues does not
// call this itself.
void Reshape(Snapper* obj)
{
    PutObjGraphs(obj, StairGraph(obj), Footprint(obj));
    Snaps(obj->snap, Real(obj, &zcp::radius));
    InvalidateBoundBox(obj);
}

void OpenPopup()
{
    OpenRoundStairSetup();
    RunPopupCallback(kPkg, "RoundStairSetup");
}

void Click2(Snapper* obj, PointValue)
{
    // A double click during an animation is ignored. The context menu opens the same setup without
    // this test.
    if (!IsAnimating(obj)) OpenPopup();
}

intptr_t ContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs(kPkg, "SetupMenuItem"), "", "",
                                    1, 0, 0, &OpenPopup, nullptr));
    return 0;
}

void Enter(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    // The class graphs were drawn from the class defaults, so the entered object gets a plan from
    // its own values.
    Reshape(obj);
}

void Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // On the floor surface under the drop point, else on the floor.
    PutRealProp(obj, &zp::z, StandOnSurfaceBelow(obj, p));
}

void Parts(Snapper* obj, ItemList* list)
{
    char h[30], r[30], note[300];
    FormatDistUnit(h, sizeof h, Real(obj, &zcs::height), 1);
    FormatDistUnit(r, sizeof r, Real(obj, &zcp::radius), 1);
    mSafeSPrintf(note, "%s:%s %s:%s", GetRs(kPkg, "Height"), h, GetRs(kPkg, "Radius"), r);
    AddStdComponentItem(list, "RoundStair", note);
}

void Loaded(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    FollowLock(obj);
    PutZVisible(obj, GetWallPartsVisible());
}

void AnimateRadius(Snapper* obj, PointValue p, double radius)
{
    // A change of radius below kEps ends here and never reaches the base class.
    if (std::fabs(radius - Real(obj, &zcp::radius)) < kEps) return;
    if (auto parent = Parent<void (*)(Snapper*, PointValue, double)>(kOwnerAnimateRadius))
        parent(obj, p, radius);
}

Graph* ToolboxShape(Snapper* obj)
{
    // The scale is put on a copy, so the object's own plan keeps its size.
    Graph* g = CopyGraph(GetObjGraph(obj));
    PutGraphScale(g, ZrScreenWidth() > 800 ? 0.7 : 1.4);
    return g;
}

void DrawingTypeChanged(Snapper* obj)
{
    PutZVisible(obj, GetWallPartsVisible());
    Reshape(obj);
}

void UpdateStateChange(Snapper* obj)
{
    // The base class goes first, so that the plan is redrawn, with its surface colours, from the
    // state it leaves behind.
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    Reshape(obj);
    FollowLock(obj);
}

void Pasted(Snapper* obj)
{
    FollowLock(obj);
    if (auto parent = Parent<void (*)(Snapper*)>(kStdPasted)) parent(obj);
}

intptr_t ToolboxActive(Snapper* obj, char* reason)
{
    auto parent = Parent<intptr_t (*)(Snapper*, char*)>(kSelToolboxActive);
    // Without an inherited function the stair counts as active. The wall parts must still be
    // visible and the drawing unlocked, and reason is handed only to the base class.
    const intptr_t on = parent ? parent(obj, reason) : 1;
    return on && GetWallPartsVisible() == 1 && IsSuperDrawLocked() == 0 ? 1 : 0;
}

}  // namespace

double RoundStairStepDeg(const PropertyHolder* s)
{
    // Zero, negative, infinite and NaN angles all give 30, so callers can divide by the result.
    const double v = Real(s, &StdWallProp::StepDeg);
    return std::isfinite(v) && v > 0 ? v : kClassStepDeg;
}

// Counts the step lines at step / 2, 3 * step / 2 and so on, up to half a step short of the turn.
// For 360 and 30 the last may stand at 345, and (345 - 15) / 30 + 1 gives 12 lines; for 270 there
// are 9.
int32_t RoundStairStepLineCount(double stairDeg, double stepDeg)
{
    if (!(stepDeg > 0) || !std::isfinite(stepDeg) || !std::isfinite(stairDeg)) return 0;
    // Further laps would repeat the same plan, so the turn is cut at 360 here.
    const double last = std::min(stairDeg, 360.0) - stepDeg / 2;
    if (last < stepDeg / 2) return 0;
    // The small addend keeps a quotient that rounding left just under a whole number from losing a
    // line. The limit is tested before the conversion, as a tiny step could exceed int32_t.
    const double n = std::floor((last - stepDeg / 2) / stepDeg + 1e-9) + 1;
    return n > kMaxStairSteps ? kMaxStairSteps : int32_t(n);
}

Graph* RoundStairOutline(const PropertyHolder* s)
{
    Graph* path = NewGPath(0, 0, 1, &gd::GPath);
    Round(path, Real(s, &zcp::radius), Deg(s), RoundStairStepDeg(s), Mir(s));
    SetGraphFillColor(
        path, GetSurfaceRGB(s, GetPropOrNil(s, &StdWallProp::StairType) ? "SteelSteps" : "Steps"));
    return path;
}

Graph* RoundStairPlan(const PropertyHolder* s)
{
    const double r = Real(s, &zcp::radius), d = Deg(s), step = RoundStairStepDeg(s);
    const int32_t m = Mir(s);
    Graph* g = NewGraph();
    AppendGraph(g, RoundStairOutline(s));
    // Each line is drawn along the x axis in a subgraph turned into place. With step 30 and m 1
    // they stand at -15, -45, -75 degrees, the first being one tread on from the starting edge at
    // +15.
    for (int32_t k = 0, n = RoundStairStepLineCount(d, step); k < n; k++) {
        Graph* sub = AddSubGraphScaled(g, 0, 0, -Rad(step / 2 + k * step) * m, 1, &gd::None);
        EndGPath(AddGPath(sub, 0, 0, 1, &gd::GPath), 1);
        SetGraphLineWidth(AddGVector(sub, r / 10, 0, r, 0, &gd::None), 18);
    }
    // The walking line lies at three fifths of the radius, and the start mark and the arrow sit on
    // it.
    const double w = 3 * r / 5;
    Round(AddGPath(g, 0, 0, 1, &gd::GPath), w, d, step, m);
    // The subgraph is turned to the starting edge. Walking on means falling angles for m 1, so the
    // mark's negative y, times m, puts it on the first tread. Its size is fixed and does not
    // follow the radius.
    Graph* start = AddSubGraphScaled(g, 0, 0, Rad(m * step / 2), 1, &gd::None);
    Graph* mark = AddGPath(start, w, 0, 1, &gd::GPath);
    GPathMoveToXY(mark, 0, 0);
    GPathLineToXY(mark, -0.06, 0);
    GPathLineToXY(mark, -0.06, -0.12 * m);
    GPathLineToXY(mark, 0.06, -0.12 * m);
    GPathLineToXY(mark, 0.06, 0);
    EndGPath(mark, 1);
    // The tip lies on the last edge and the base behind it. A turn beyond one lap wraps round: 540
    // degrees with step 30 ends at -525, which is the same place as -165.
    Graph* end = AddSubGraphScaled(g, 0, 0, Rad((step / 2 - d) * m), 1, &gd::None);
    Graph* arrow = AddGPath(end, w, 0, 1, &gd::GPath);
    GPathMoveToXY(arrow, 0, 0);
    GPathLineToXY(arrow, -0.12, 0.12 * m);
    GPathLineToXY(arrow, 0.12, 0.12 * m);
    EndGPath(arrow, 1);
    SetGraphFillColor(arrow, GetSurfaceStateColor("BlackPlastic"));
    // The column's radius, r / 10, is also where the step lines begin and where the treads of the
    // 3D body start, so the three have to change together.
    Graph* column = AddGPath(g, 0, 0, 1, &gd::GPath);
    GPathMoveToXY(column, r / 10, 0);
    Arc(column, -kPi, 3 * kPi / 2, r / 10);
    Arc(column, -kPi, kPi / 2, r / 10);
    EndGPath(column, 1);
    SetGraphFillColor(column, GetSurfaceRGB(s, "CenterCyl"));
    return g;
}

int32_t IsRoundStair(const Snapper* obj)
{
    // Gives 0 for null, for an object without a class and while the class is not yet defined.
    auto* k = GetClass(kPkg, "RoundStair");
    return obj && obj->klass && k && IsInstanceOf(k, obj) ? 1 : 0;
}

void SetRoundStairValues(Snapper* s, const RoundStairValues& v)
{
    // Zero, negative, infinite or NaN input leaves the property as it is; other numbers are
    // clamped into range. The direction and the material have no such test and are written on each
    // call.
    auto positive = [](double x) { return std::isfinite(x) && x > 0; };
    if (positive(v.height)) PutRealProp(s, &zcs::height, std::clamp(v.height, 2.5, 8.0));
    if (positive(v.stepHeight))
        PutRealProp(s, &StdWallProp::StepHeight, std::clamp(v.stepHeight, 0.1, 0.25));
    // The limits come from the stair itself, by class default 0.5 and 2.5. The minimum must not
    // exceed the maximum, as std::clamp requires.
    if (positive(v.radius))
        PutRealProp(s, &zcp::radius,
                    std::clamp(v.radius, Real(s, &zcp::minRadius), Real(s, &zcp::maxRadius)));
    // An empty or unreadable lap keeps the stair's turn.
    if (positive(v.lap))
        PutProp(s, &StdWallProp::StairDeg, intptr_t(std::trunc(std::clamp(v.lap, 0.5, 3.0) * 360)));
    PutProp(s, &StdWallProp::mir, v.left ? 1 : -1);
    PutProp(s, &StdWallProp::StairType, v.steel ? 1 : 0);
}

void DefineRoundStairClass()
{
    // RadiusCenterClass has to be defined before this runs, since it is looked up here as the
    // base.
    SnapperClass* klass = NewSnapperClass(kPkg, "RoundStair", RadiusCenter(), nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kOwnerAnimateRadius, &AnimateRadius);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdPasted, &Pasted);
    SetStdSlot(klass, kSelToolboxActive, &ToolboxActive);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    SetStdSlot(klass, kSlotGet3D, &GetRoundStair3D);
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {
        {&zcp::radius, 1.0},
        {&zcp::minRadius, 0.5},
        {&zcp::maxRadius, 2.5},
        {&zcp::stepRadius, 0.1},
        {&zcp::radiusExtendDir, 0},
        {&zcp::angle1, 0},
        {&zcp::angle2, 0},
        {&StdWallProp::StepDeg, 30},
        {&zcs::height, 3.0},
        {&StdWallProp::StepHeight, 0.2},
        {&StdWallProp::BarHeight, 0.055},
        {&zcs::depth, 0},
    };
    for (const Default& def : reals) PutRealProp(klass, def.symbol, def.value);
    PutPointProp(klass, &zcp::basePoint, 0, 0);
    // The turn is kept as a whole number of degrees and read back by Deg as an integer property,
    // unlike StepDeg, which is a real.
    PutProp(klass, &StdWallProp::StairDeg, 360);
    PutProp(klass, &StdWallProp::mir, 1);
    PutProp(klass, &StdWallProp::StairType, 0);
    PutProp(klass, &StdWallProp::BarHeightFactor, 4);
    PutProp(klass, &zp::LockedOnDrawing, 0);
    // The plan and the 3D body ask for CenterCyl, Steps and SteelSteps by these names, so a
    // renamed surface must change there too.
    SurfaceTable* table = MakeClassSurfaces(klass);
    PutFamilySurface(table, "CenterCyl", "SrfStairCenterCyl", kSurfaceState, 1, -1, nullptr,
                     "PastelBlue", false);
    PutFamilySurface(table, "Steps", "SrfStairSteps", kSurfaceState, 1, -1, nullptr, "Beech",
                     false);
    PutFamilySurface(table, "Band", "SrfStairBand", kSurfaceState, 0, -1, nullptr, "PastelBlue",
                     false);
    PutFamilySurface(table, "RailHolder", "SrfStairRailHolder", kSurfaceState, 0, -1, nullptr,
                     "PastelBlue", false);
    PutFamilySurface(table, "Rail", "SrfStairRail", kSurfaceState, 0, -1, nullptr, "Beech", false);
    PutFamilySurface(table, "SteelSteps", "SrfStairSteelSteps", kSurfaceTexture, 1, 2, "Grey",
                     "Beech", true);
    LoadClassSurfaces(klass);
    // The class is itself the property holder its plan is drawn from, so the default values and
    // surfaces must be in place first. The handle's 1.0 below repeats the default radius.
    PutClassGraphs(klass, StairGraph(klass), Footprint(klass));
    PutClassSnaps(klass, Snaps(nullptr, 1.0), 0.9, nullptr);
}
