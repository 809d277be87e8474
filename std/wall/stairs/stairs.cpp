// Straight stairs: the plan of one flight or of two with a landing turning left or right, the
// railings, the status text, the article line, and the class with its handles.
#include "std/wall/stairs/stairs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/snaptools.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/rswidget/popup.h"
#include "std/common/drawattach.h"
#include "std/common/parts.h"
#include "std/wall/newstairs/kit.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/sizedisplay.h"
#include "std/wall/stairs/body.h"
#include "std/wall/wallsyms.h"

// Draws and manages straight stairs from their properties: width, depth, height, step height,
// type, turn and railing. StairsPlanGraph makes the plan, with LandingPlan adding the second
// flight and RailingPlan the rails; the class, the placed stair and the toolbox all draw through
// it. Reshape rebuilds graphs, handles and attaches from the current properties, so a property has
// to be written before it runs. In local coordinates the first flight covers 0 to width and 0 to
// depth, and a landing lies at negative y. DefineStairsClass connects the handlers and sets the
// defaults.
ZR_SOURCE_NAME("std/wall/stairs/stairs");

using namespace stairs;

namespace {

// Thickness of a rail in the plan. RailingPlan shifts rails by half of it to centre them on the
// edges.
constexpr double kRail = 0.025;
constexpr double kGap = kStairsFlightGap;

// A StairType other than 0 means two flights with a landing.
bool HasLanding(const PropertyHolder* s) { return GetPropOrNil(s, &StdWallProp::StairType) != 0; }

int32_t Steps(const PropertyHolder* s)
{
    return StairStepCount(Real(s, &zcs::height), Real(s, &StdWallProp::StairStepHeight));
}

// A triangle with its tip at (x, y) and its base 0.1 away at y + dy.
void Arrow(Graph* g, double x, double y, double dy)
{
    // The sign of dy sets the direction: a positive dy puts the base at larger y, so the arrow
    // points toward y = 0, where the landing begins.
    Graph* a = AddGPath(g, 0, 0, 1, &gd::None);
    GPathMoveToXY(a, x, y);
    GPathLineToXY(a, x - 0.05, y + dy);
    GPathLineToXY(a, x + 0.05, y + dy);
    EndGPath(a, 0);
    SetGraphLineColorIndex(a, 22);
    SetGraphFillColorIndex(a, 22);
}

// Draws the lines between treads only, as the flight's rectangle already gives both ends. Ten
// steps with a going of 0.2 give nine lines, from 1.8 down to 0.2. With 0 or 1 steps nothing is
// drawn.
void StepLines(Graph* g, double x0, double w, double going, int32_t steps)
{
    for (int32_t k = steps - 1; k >= 1; k--)
        SetGraphLineWidth(AddGVector(g, x0, k * going, x0 + w, k * going, &gd::None), 18);
}

void Filled(Graph* g, double x, double y, double w, double h, rgb c)
{
    Graph* r = AddGRect(g, x, y, w, h, &gd::None);
    SetGraphFillColor(r, c);
}

// Adds the landing, the second flight and the walking line to a plan that already holds the first
// flight's rectangle. The first flight's step lines are left to StairsPlanGraph.
void LandingPlan(Graph* g, const PropertyHolder* s, double going, int32_t steps, rgb c)
{
    const double w = Real(s, &zcs::width), d = Real(s, &zcs::depth);
    // The walking line's x on the second flight; a width of 1.2 gives 1.86.
    const double r = 1.5 * w + 0.06;
    // The negative height makes the landing reach from y = 0 to y = -w, across both flights and
    // the gap.
    Filled(g, 0, 0, 2 * w + kGap, -w, c);
    Filled(g, w + kGap, 0, w, d, c);
    Graph* walk = AddGPath(g, 0, 0, 0, &gd::None);
    // One U-shaped line: along the first flight to the middle of the landing, across it, and back
    // along the second flight.
    GPathMoveToXY(walk, w / 2, d);
    GPathLineToXY(walk, w / 2, -w / 2);
    GPathLineToXY(walk, r, -w / 2);
    GPathLineToXY(walk, r, d);
    EndGPath(walk, 0);
    SetGraphLineColorIndex(walk, 22);
    // The line is the same for both turns; mir only decides which way the arrows point along it.
    // Nonzero is a right turn, which starts on the first flight.
    if (GetPropOrNil(s, &StdWallProp::mir) != 0) {
        // Up the first flight, right across the landing, along the second.
        Arrow(g, w / 2, 0, 0.1);
        Arrow(g, r, 0, -0.1);
        Arrow(g, r, d, -0.1);
    } else {
        // Up the second flight, left across the landing, along the first.
        Arrow(g, w / 2, d, -0.1);
        Arrow(g, w / 2, 0, -0.1);
        Arrow(g, r, 0, 0.1);
    }
    // Both flights use the same step count and going.
    StepLines(g, w + kGap, w, going, steps);
}

void Rail(Graph* g, double x, double y, double w, double h, rgb c)
{
    Graph* r = AddGRect(g, x, y, w, h, &gd::None);
    SetGraphFillColor(r, c);
    SetGraphLineColor(r, c);
}

// Without a landing, type 1 puts a rail on the left edge, type 2 on the right and type 3 on both.
// With a landing the type is first turned into inner, outer and landing rails, because the side it
// means depends on the turn.
void RailingPlan(Graph* g, const PropertyHolder* s)
{
    const double w = Real(s, &zcs::width), d = Real(s, &zcs::depth), h = kRail / 2;
    const intptr_t type = GetPropOrNil(s, &StdWallProp::StairRailingType);
    const rgb c = GetSurfaceRGB(s, "Rail");
    if (!HasLanding(s)) {
        if (type == 1 || type == 3) Rail(g, -h, 0, kRail, d, c);
        if (type == 2 || type == 3) Rail(g, w - h, 0, kRail, d, c);
        return;
    }
    const double m = 2 * w + kGap;
    const auto [inner, outer, landing] =
        GetStairsRailings(int32_t(GetPropOrNil(s, &StdWallProp::mir) != 0), int32_t(type));
    if (outer) {
        Rail(g, -h, 0, kRail, d, c);
        Rail(g, m - h, 0, kRail, d, c);
    }
    // The inner rails run along the sides where the two flights face each other.
    if (inner) {
        Rail(g, w - h, 0, kRail, d, c);
        Rail(g, w + 0.06 - h, 0, kRail, d, c);
    }
    if (landing) {
        Rail(g, -h, 0, kRail, -w, c);
        // Centred on the landing's far edge: with a width of 1.2 it covers y from -1.1875 to
        // -1.2125. It ends half a rail short of the right edge, and the next rail runs half a rail
        // further out to fill that corner.
        Rail(g, -h, h - w, m, -kRail, c);
        Rail(g, m - h, 0, kRail, -w - h, c);
    }
}

// Serves both creating and reshaping. With null it makes a new chain and returns its first handle;
// with a list it runs in reshape mode and returns that same list. The handles sit at the middle of
// the first flight's sides, facing outward: for 1.2 by 2.0, left is at (0, 1) and down at (0.6,
// 2).
Snap* StairsSnaps(Snap* list, double w, double d)
{
    if (list) BeginSnapReshape(list);
    auto* handle = static_cast<SnapClass*>(LookupClass(kPkg, "ScaledWidthDepthStretchClass"));
    const struct {
        EnumSym name;
        double x, y, angle;
    } snaps[] = {{&zn::left, 0, d / 2, kPi},
                 {&zn::right, w, d / 2, 0},
                 {&zn::down, w / 2, d, kPi / 2},
                 {&zn::up, w / 2, 0, 3 * kPi / 2}};
    Snap* first = nullptr;
    Snap* s = nullptr;
    for (const auto& def : snaps) {
        s = NewSnapXY(kPkg, handle, s, def.x, def.y, def.angle, &zt::NilSnap, def.name);
        if (!first) first = s;
    }
    return list ? list : first;
}

// Works in the same two modes as StairsSnaps. The reshape mode opened here has to be ended again,
// but only when a list was given.
Attach* StairsAttaches(Attach* list, double w, double d)
{
    if (list) BeginAttachReshape(list);
    Attach* first = MakeDrawAttaches(0, w, d);
    if (list) EndAttachReshape();
    return list ? list : first;
}

Graph* StairsGraph(const PropertyHolder* s)
{
    Graph* g = NewGraph();
    AppendGraph(g, StairsPlanGraph(s, Steps(s)));
    return g;
}

// Replaces the graphs and moves the existing handles and attaches to the current width and depth.
// The bounding box is invalidated last, once the new shape is in place.
void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    PutObjGraphs(obj, StairsGraph(obj), StairsFootprintGraph(obj));
    StairsSnaps(obj->snap, w, d);
    StairsAttaches(obj->attach, w, d);
    InvalidateBoundBox(obj);
}

void Select(Snapper* obj, PointValue p)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdSelect)) parent(obj, p);
    // The parent's handler may have removed the object, so it is checked again before its
    // properties are read.
    if (IsAlive(obj) && obj->klass) StairsInfoText(obj);
}

void OpenStairsPopup()
{
    OpenStairsDialog();
    RunPopupCallback(kPkg, "Stairs");
}

void Click2(Snapper* obj, PointValue)
{
    // A double click during an animation opens nothing.
    if (!IsAnimating(obj)) OpenStairsPopup();
}

intptr_t ContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs(kPkg, "SetupMenuItem"), "", "",
                                    1, 0, 0, &OpenStairsPopup, nullptr));
    return 0;
}

void Drop(Snapper* obj, PointValue p)
{
    // The parent's drop goes first, so the height set below is the one that remains.
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // On the floor surface under the drop point, else on the floor.
    PutRealProp(obj, &zp::z, StandOnSurfaceBelow(obj, p));
}

// The note gives the width and depth of one flight, with or without a landing.
void Parts(Snapper* obj, ItemList* list)
{
    char w[30], d[30], note[300];
    FormatDistUnit(w, sizeof w, Real(obj, &zcs::width), 0);
    FormatDistUnit(d, sizeof d, Real(obj, &zcs::depth), 1);
    mSafeSPrintf(note, "%sx%s", w, d);
    AddStdComponentItem(list, "Stairs", note);
}

Graph* ToolboxShape(Snapper* obj)
{
    Graph* g = StairsPlanGraph(obj, Steps(obj));
    // A screen exactly 800 wide still counts as small and gets 1.4.
    PutGraphScale(g, ZrScreenWidth() > 800 ? 0.7 : 1.4);
    return g;
}

int32_t BeginDisplay(Snapper* obj) { return BeginSizeDisplay(obj, "Width", "Length"); }

void ShowMessage(Snapper* obj)
{
    if (ShowSizeDisplay(obj)) StairsInfoText(obj);
}

void DrawingTypeChanged(Snapper* obj) { PutZVisible(obj, GetWallPartsVisible()); }

// Of the handles across the flight, the one nearer the point: a first drop stretches the length.
Snap* FirstDropStretch(Snapper* obj, PointValue p)
{
    Snap* down = FindSnap(obj, &zn::down);
    Snap* up = FindSnap(obj, &zn::up);
    if (!down || !up) return nullptr;
    // While a handle is matched to something, that end stays put and the opposite one is
    // stretched: a matched down gives up, another match gives down.
    if (Snap* matched = GetAnimateSnap()) return GetSnapName(matched) == &zn::down ? up : down;
    return PickNearerSnap(obj, p, down, up);
}

// What hangs on the nine draw attaches moves by its share of the stretch.
void MoveNeighbors(Snapper* obj, PointValue offset, double angle, EnumSym)
{
    // The attaches are laid out in the stair's own coordinates, so the offset is turned into them
    // first.
    const PointValue local = GetLocalOffset(obj, offset);
    MoveDrawAttachConnected(obj, 0, local.x, local.y, angle);
}

void UpdateStateChange(Snapper* obj)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    // Comes after the parent's handling, so the shape is built from the state it leaves, and
    // before the lock is followed.
    Reshape(obj);
    FollowLock(obj);
}

}  // namespace

// The caller gives the step count, which is used as it is and not checked against the stair's
// height. Later parts cover earlier ones, so the filled flight comes first and the railing last.
Graph* StairsPlanGraph(const PropertyHolder* s, int32_t steps)
{
    const double w = Real(s, &zcs::width), d = Real(s, &zcs::depth);
    // A depth of 2.0 in 10 steps gives a going of 0.2. The test avoids dividing by zero, and
    // StepLines draws nothing for such a count.
    const double going = steps > 0 ? d / steps : 0;
    const rgb c = GetSurfaceRGB(s, GetPropOrNil(s, &StdWallProp::Material) == 1 ? "SteelSteps"
                                                                                : "WoodenSteps");
    Graph* g = NewGraph();
    Filled(g, 0, 0, w, d, c);
    if (HasLanding(s)) {
        LandingPlan(g, s, going, steps, c);
    } else {
        Graph* walk = AddGVector(g, w / 2, 0, w / 2, d, &gd::None);
        SetGraphLineColorIndex(walk, 22);
        SetGraphLineWidth(walk, 18);
        Arrow(g, w / 2, 0, 0.1);
    }
    // The first flight's lines, needed with and without a landing.
    StepLines(g, 0, w, going, steps);
    if (GetPropOrNil(s, &StdWallProp::StairHasRailing)) RailingPlan(g, s);
    return g;
}

Graph* StairsFootprintGraph(const PropertyHolder* s)
{
    const double w = Real(s, &zcs::width), d = Real(s, &zcs::depth);
    Graph* g = NewGraph();
    if (HasLanding(s))
        AddGRect(g, 0, -w, 2 * w, d + w, &gd::None);
    else
        AddGRect(g, 0, 0, w, d, &gd::None);
    return g;
}

StairsRailings GetStairsRailings(int32_t right, int32_t type)
{
    // Which side is inside depends on the turn: left rails of a left turn are the inner ones.
    StairsRailings r;
    r.inner = type == 3 || (type == 1 && !right) || (type == 2 && right);
    r.outer = type == 3 || (type == 2 && !right) || (type == 1 && right);
    // Type 1 on a left turn and type 2 on a right turn have inner rails only, so the landing goes
    // without. Type 1 on a right turn gives outer and landing rails, type 3 gives inner, outer and
    // landing.
    r.landing = !(type == 1 && !right) && !(type == 2 && right);
    return r;
}

// Tells whether level c lies between z - height and z, with both ends included within kEps. For z
// = 0 and height 2.7, levels -1 and 0 are cut and 0.5 is not.
int32_t StairsCutsPlane(double z, double height, double c)
{
    const bool below = z > c || std::fabs(z - c) < kEps;
    const bool above = z - height < c || std::fabs(z - height - c) < kEps;
    return below && above ? 1 : 0;
}

Graph* StairsTrimOutline(const PropertyHolder* s)
{
    const double w = Real(s, &zcs::width), d = Real(s, &zcs::depth);
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 1, &gd::GPath);
    // Traces the flight's rectangle from the origin: w along x, d along y, then w back. The fourth
    // side has no entry, as it is the one that closes the path.
    for (const auto& [direction, length] :
         {std::pair {0.0, w}, std::pair {kPi / 2, d}, std::pair {kPi, w}}) {
        // The attributes are reset before each side, so that nothing set for the previous one
        // carries over.
        ResetGPathAttr();
        PutGPathAttrStartDir(direction);
        PutGPathAttrLength(length);
        AddGPathLine(path);
    }
    EndGPath(path, 1);
    return g;
}

void StairsTrimPlane(Snapper* obj, PointValue position, double level, double extentA,
                     double extentB, TrimSet3D* cutOuts)
{
    // A level outside the stair's height adds no cut-out.
    if (!StairsCutsPlane(Real(obj, &zp::z), Real(obj, &zcs::height), level)) return;
    AddStairsCutOut(obj, StairsTrimOutline(obj), position, extentA, extentB, cutOuts);
}

double StairsTotalHeight(const PropertyHolder* s)
{
    const double h = Real(s, &zcs::height);
    // A landing stair climbs two flights: height 2.7 with step height 0.18 gives 5.4 - 0.162 =
    // 5.238.
    return HasLanding(s) ? 2 * h - 0.9 * Real(s, &StdWallProp::StairStepHeight) : h;
}

void StairsInfoText(Snapper* s)
{
    char w[50], d[50], h[50], step[50], total[50], text[1000];
    FormatDist(w, sizeof w, Real(s, &zcs::width));
    FormatDist(d, sizeof d, Real(s, &zcs::depth));
    FormatDist(h, sizeof h, Real(s, &zcs::height));
    FormatDist(step, sizeof step, Real(s, &StdWallProp::StairStepHeight));
    FormatDist(total, sizeof total, StairsTotalHeight(s));
    mSafeSPrintf(text, "%s %s  %s %s  %s %s  %s %s  %s %s", GetRs(kPkg, "Width"), w,
                 GetRs(kPkg, "Length"), d, GetRs(kPkg, "Height"), h,
                 GetRs(kPkg, "StairsStepHeight"), step, GetRs(kPkg, "StairsTotalHeight"), total);
    PutStatusText(text);
}

// Writes properties only, so the caller has to reshape the stair afterwards. A height, step
// height, length or width that is not finite or not positive keeps the stair's own value; length
// and width are held to the stair's limits.
void SetStairsValues(Snapper* s, const StairsValues& v)
{
    auto positive = [](double x) { return std::isfinite(x) && x > 0 && x >= kEps; };
    auto within = [s](double x, EnumSym lo, EnumSym hi) {
        // std::clamp needs the lower limit not to exceed the upper one, so the min and max
        // properties have to stay in order.
        return std::clamp(x, Real(s, lo), Real(s, hi));
    };
    const double h = positive(v.height) ? v.height : Real(s, &zcs::height);
    const double step = positive(v.stepHeight) ? std::clamp(v.stepHeight, 0.15, 0.25)
                                               : Real(s, &StdWallProp::StairStepHeight);
    // Written only with a landing, so a stair switched to a single flight keeps its turn for
    // later. The railing type is kept in the same way when the railing is off.
    if (v.landing) PutProp(s, &StdWallProp::mir, v.right ? 1 : 0);
    PutProp(s, &StdWallProp::Material, v.steel ? 1 : 0);
    PutProp(s, &StdWallProp::StairHasRailing, v.railing ? 1 : 0);
    if (v.railing) PutProp(s, &StdWallProp::StairRailingType, v.railingType);
    PutRealProp(s, &zcs::height, h);
    // The step height is fitted so that a whole number of equal steps fills the height: 2.7 in 15
    // steps stores 0.18. Both values are tested again because either may be the stair's own, and
    // then the division must not run on zero.
    PutRealProp(s, &StdWallProp::StairStepHeight,
                positive(h) && positive(step) ? h / StairStepCount(h, step) : step);
    if (positive(v.length))
        PutRealProp(s, &zcs::depth, within(v.length, &zcs::minDepth, &zcs::maxDepth));
    if (positive(v.width))
        PutRealProp(s, &zcs::width, within(v.width, &zcs::minWidth, &zcs::maxWidth));
    PutProp(s, &StdWallProp::StairType, v.landing ? 1 : 0);
}

// Gives 0 for null, for an object without a class and while the Stairs class is not defined.
int32_t IsStairs(const Snapper* obj)
{
    auto* k = GetClass(kPkg, "Stairs");
    return obj && obj->klass && k && IsInstanceOf(k, obj) ? 1 : 0;
}

// The order matters in the second half: default values and surfaces are set before the class
// graphs, because the plan is drawn from the class's own properties and surface colours.
void DefineStairsClass()
{
    SnapperClass* klass = NewSnapperClass(kPkg, "Stairs", RectCenter(), nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kStdLoaded, &WallPartsLoaded);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdBeginDisplay, &BeginDisplay);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdPasted, &LockPasted);
    SetStdSlot(klass, kSelToolboxActive, &WallPartsToolboxActive);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    SetStdSlot(klass, kStdVerifyLoad, &FamilyVerifyLoad);
    SetStdSlot(klass, kSlotGet3D, &GetStairs3D);
    SetStdSlot(klass, kSlotTrimPlane3D, &StairsTrimPlane);
    SetStdSlot(klass, kStdMoveNeighbors, &MoveNeighbors);
    SetStdSlot(klass, kCursorFirstDropStretch, &FirstDropStretch);
    RecordSizeStretches(klass);
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {
        {&zcs::width, 1.2},      {&zcs::depth, 2.0},
        {&zcs::height, 2.7},     {&StdWallProp::StairStepHeight, 0.18},
        {&zcs::minWidth, 0.8},   {&zcs::maxWidth, 2},
        {&zcs::stepWidth, 0.05}, {&zcs::minDepth, 0.4},
        {&zcs::maxDepth, 6},     {&zcs::stepDepth, 0.05},
    };
    for (const Default& def : reals) PutRealProp(klass, def.symbol, def.value);
    // Zero stands for a single flight, a left turn, wooden steps, no railing type and not locked.
    for (EnumSym s : {&StdWallProp::StairType, &StdWallProp::mir, &StdWallProp::Material,
                      &StdWallProp::StairRailingType, &zp::LockedOnDrawing})
        PutProp(klass, s, 0);
    PutProp(klass, &StdWallProp::StairHasRailing, 0);
    SurfaceTable* table = MakeClassSurfaces(klass);
    PutStepSurfaces(table, true, true);
    PutFamilySurface(table, "RailHolder", "SrfStairRailHolder", kSurfaceState, 0, -1, nullptr,
                     "PastelBlue", false);
    PutFamilySurface(table, "Rail", "SrfStairRail", kSurfaceState, 1, 29, "DarkBrown", "BrownBeech",
                     false);
    LoadClassSurfaces(klass);
    PutClassGraphs(klass, StairsGraph(klass), StairsFootprintGraph(klass));
    // The sizes repeat the default width and depth above. Change them together, or the class's
    // handles and attaches will not fit its plan.
    PutClassSnaps(klass, StairsSnaps(nullptr, 1.2, 2.0), 0.9, StairsAttaches(nullptr, 1.2, 2.0));
}
