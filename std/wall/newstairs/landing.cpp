// Landings: the platforms between flights. Dragged onto a flight's end a landing takes the
// level the flight asks for and carries its group along in height, widens to the flight and
// slides along its end with the pointer; it shrinks back when the snap is lost.
#include <algorithm>
#include <cmath>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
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

// Builds the landing class: its plan rectangle, snap points, edge lines and event handlers, most
// of them set over handlers of the class that RectCenter returns. Sizes, level and the four snap
// points live in properties, and Reshape turns them into graphs, snaps and attaches, so a changed
// property shows only after a reshape. A drag runs through DoSnap, which changes level, size and
// snap point provisionally and keeps the former values in oldZ and the two save properties.
// DontSnap then puts the size back, Connected makes it final, and Snapped confirms the level when
// it fits the flight.
ZR_SOURCE_NAME("std/wall/newstairs/landing");

using namespace stairs;

namespace {

// True only while DoSnap calls the animate slot. A DoSnap entered during that call goes to the
// parent's handler instead of shifting the snap point and animating once more, which could go on
// without end.
bool gReanimating = false;

PointValue Point(const Snapper* obj, EnumSym s) { return GetPointPropOrZero(obj, s); }

// Puts each snap point in the middle of its edge, with y running from the up edge (0) to the down
// edge (d). For 2.45 by 1.2 that gives down (1.225, 1.2), up (1.225, 0), left (0, 0.6) and right
// (2.45, 0.6). Only properties change here; the snaps themselves move at the next Reshape.
void ResetSnapPoints(Snapper* obj, double w, double d)
{
    PutPointProp(obj, &StdWallProp::LandingSnapPointDown, w / 2, d);
    PutPointProp(obj, &StdWallProp::LandingSnapPointUp, w / 2, 0);
    PutPointProp(obj, &StdWallProp::LandingSnapPointLeft, 0, d / 2);
    PutPointProp(obj, &StdWallProp::LandingSnapPointRight, w, d / 2);
}

// Takes an object or the class itself, since both hold properties. Material 1 draws in the steel
// colour and every other value in the wooden one.
Graph* PlanGraph(const PropertyHolder* holder, double w, double d)
{
    Graph* g = NewGraph();
    Graph* rect = AddGRect(g, 0, 0, w, d, &gd::None);
    const bool steel = GetPropOrNil(holder, &StdWallProp::Material) == 1;
    SetGraphFillColor(rect, GetSurfaceRGB(holder, steel ? "SteelSteps" : "WoodenSteps"));
    return g;
}

Graph* LandingGraph(const PropertyHolder* holder, double w, double d)
{
    Graph* g = NewGraph();
    AppendGraph(g, PlanGraph(holder, w, d));
    return g;
}

// Serves two cases: with a null list it makes a new chain and returns its first snap, with an
// existing list it opens a reshape, runs the same four calls in the same order and returns that
// list. Each angle points out of the platform, for instance 0 at the right edge, where x is
// greatest.
Snap* LandingSnaps(Snap* list, PointValue down, PointValue up, PointValue left, PointValue right)
{
    if (list) BeginSnapReshape(list);
    auto* handle = static_cast<SnapClass*>(LookupClass(kPkg, "ScaledWidthDepthStretchClass"));
    const struct {
        EnumSym name;
        PointValue at;
        double angle;
    } snaps[] = {
        {&zn::down, down, kPi / 2},
        {&zn::up, up, 3 * kPi / 2},
        {&zn::left, left, kPi},
        {&zn::right, right, 0},
    };
    Snap* first = nullptr;
    Snap* s = nullptr;
    // Each new snap is given the one before it, so the order of the table is the order of the
    // chain.
    for (const auto& def : snaps) {
        s = NewSnapXY(kPkg, handle, s, def.at.x, def.at.y, def.angle, &StdWallSnap::Stairs,
                      def.name);
        PutSnapNoStationary(s, 1);
        if (!first) first = s;
    }
    return list ? list : first;
}

// Makes the four edges as lines that others can attach to, each with the outward angle its snap
// has too. As with the snaps, a null list means a first build and an existing one is reshaped. The
// edge names matter elsewhere: connections are looked up by them and DoSnap tells a flight's up
// end by upLine.
Attach* LandingAttaches(Attach* list, double w, double d)
{
    if (list) BeginAttachReshape(list);
    const struct {
        EnumSym name;
        double x0, y0, x1, y1, angle;
    } lines[] = {
        {&StdWallZname::downLine, 0, d, w, d, kPi / 2},
        {&StdWallZname::leftLine, 0, 0, 0, d, kPi},
        {&StdWallZname::upLine, 0, 0, w, 0, 3 * kPi / 2},
        {&StdWallZname::rightLine, w, 0, w, d, 0},
    };
    Attach* first = nullptr;
    Attach* a = nullptr;
    for (const auto& l : lines) {
        a = AttachLineXY(a, l.name, l.x0, l.y0, l.x1, l.y1, l.angle, 0.05, &StdWallSnap::Landing);
        if (!first) first = a;
    }
    Attach* draw = MakeDrawAttaches(0, w, d);
    // On a first build a is the last edge line here, so the drawing attaches follow the four edges
    // in the chain. A list being reshaped is not linked again.
    if (!list) a->next = draw;
    if (list) EndAttachReshape();
    return list ? list : first;
}

// Reads everything from the properties, so callers must store sizes and snap points first.
// LandingGraph is called twice because two separate graphs are handed over.
void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    PutObjGraphs(obj, LandingGraph(obj, w, d), LandingGraph(obj, w, d));
    LandingSnaps(obj->snap, Point(obj, &StdWallProp::LandingSnapPointDown),
                 Point(obj, &StdWallProp::LandingSnapPointUp),
                 Point(obj, &StdWallProp::LandingSnapPointLeft),
                 Point(obj, &StdWallProp::LandingSnapPointRight));
    LandingAttaches(obj->attach, w, d);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    Graph* g = PlanGraph(obj, Real(obj, &zcs::width), Real(obj, &zcs::depth));
    // The shape is drawn at half scale from a screen width of 801 up, and at full scale at 800 or
    // less.
    PutGraphScale(g, ZrScreenWidth() >= 801 ? 0.5 : 1.0);
    return g;
}

// Shared by both stretch directions. The size property still holds the old measure at this point,
// so v stands in for the dragged one while the other is read from the object. The snap points are
// centred before the parent's handler runs, so that a reshape made there finds them right for the
// new size.
void AnimateSize(Snapper* obj, PointValue p, double v, bool width)
{
    ResetSnapPoints(obj, width ? v : Real(obj, &zcs::width), width ? Real(obj, &zcs::depth) : v);
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue, double)>(width ? kStdAnimateWidth
                                                                               : kStdAnimateDepth))
        parent(obj, p, v);
}
void AnimateWidth(Snapper* obj, PointValue p, double v) { AnimateSize(obj, p, v, true); }
void AnimateDepth(Snapper* obj, PointValue p, double v) { AnimateSize(obj, p, v, false); }

bool AnyEdgeConnected(const Snapper* obj)
{
    for (EnumSym line : {&StdWallZname::leftLine, &StdWallZname::rightLine, &StdWallZname::upLine,
                         &StdWallZname::downLine})
        if (GetAttachNameConnect(obj, line)) return true;
    return false;
}

// One connection on any edge blocks every handle, whichever snap is asked about, because a new
// width or depth would move edges that others are joined to.
intptr_t Stretchable(Snapper* obj, Snap*) { return AnyEdgeConnected(obj) ? 0 : 1; }

// Puts back a size that Widen changed. The saved value is read before it is removed, and removing
// it makes a second call do nothing and return false.
bool RestoreSaved(Snapper* obj, EnumSym save, EnumSym size)
{
    // Asks for the object's own property, since its mere presence is the sign that a widening is
    // still provisional.
    if (!HasOwnProp(obj, save)) return false;
    const double v = Real(obj, save);
    RemoveProp(obj, save);
    AnimateReshaped(obj);
    PutRealProp(obj, size, v);
    ReshapeObj(obj);
    return true;
}

// Runs when the snap is lost. Depth and width are restored independently because a drag may have
// widened either or both, passing from an end snap to a side snap. The level is not touched here;
// z, oldZ and IsFlying stay as DoSnap left them.
void DontSnap(Snapper* obj, PointValue p)
{
    RestoreSaved(obj, &StdWallProp::LandingDepthSave, &zcs::depth);
    RestoreSaved(obj, &StdWallProp::LandingWidthSave, &zcs::width);
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdDontSnap)) parent(obj, p);
}

// Once joined, the widened size is the real one. Without dropping the saved sizes, a later
// DontSnap would shrink the landing under the flight it holds.
void Connected(Snapper* obj, Snapper* other)
{
    RemovePropIfAny(obj, &StdWallProp::LandingWidthSave);
    RemovePropIfAny(obj, &StdWallProp::LandingDepthSave);
    // The joined objects refresh their own state, which for another landing switches off the snaps
    // of edges now in use. Those not fully alive are passed over.
    for (Connect* c = GetObjConnects(obj); c; c = c->next) {
        Snapper* other2 = GetConnectObj(c);
        if (!other2 || !IsFullyAlive(other2)) continue;
        if (auto update = ObjSlot<void (*)(Snapper*)>(other2, kStdUpdateStateChange))
            update(other2);
    }
    if (auto parent = ParentSlot<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    ReshapeObj(obj);
}

// Only ever enlarges: a size already equal to the wanted one or above it stays, and so does one
// short by less than kEps.
void Widen(Snapper* obj, EnumSym save, EnumSym size, double to)
{
    if (Real(obj, size) < to && to - Real(obj, size) >= kEps) {
        // The first widening alone saves the size. A landing 1 wide that meets a flight of 1.5 and
        // then one of 2 keeps 1 as its saved width, and that is what DontSnap restores.
        if (!HasOwnProp(obj, save)) PutRealProp(obj, save, Real(obj, size));
        PutRealProp(obj, size, to);
    }
}

// Adapts the landing to the flight under the pointer in a fixed order: level, size, then the snap
// point, whose range depends on the new size. Returns 0 when there is no snap or no flight to work
// with, and 1 after a full pass.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* c)
{
    Snap* snap = c->snap;
    Attach* attach = c->attach;
    Snapper* flight = attach ? attach->obj : nullptr;
    if (!snap || !flight) return 0;
    const double wF = Real(flight, &zcs::width);
    const double z0 = Real(obj, &zp::z);
    const bool upLine = GetAttachName(attach) == &StdWallZname::upLine;
    const double z = LandingZAtFlight(IsRamp(flight) != 0, upLine, Real(flight, &zp::z),
                                      Real(flight, &zcs::height), z0);
    PutRealProp(obj, &zp::z, z);
    // Only the first snap of a drag stores oldZ. While IsFlying is set, z is provisional, and
    // storing it again would lose the last confirmed level. The group moves by the same
    // difference, z - z0, as the landing did.
    if (GetPropOrNil(obj, &StdWallProp::IsFlying) == 0) {
        PutRealProp(obj, &StdWallProp::oldZ, z0);
        PutProp(obj, &StdWallProp::IsFlying, 1);
        CarryGroupLevel(obj, z - z0);
    }
    const EnumSym s = GetSnapName(snap);
    const bool endSnap = s == &zn::up || s == &zn::down;
    // With the up or down snap the landing's width lies along the flight's end; with the left or
    // right snap its depth does. The flight's width is therefore compared with the one or the
    // other.
    if (endSnap)
        Widen(obj, &StdWallProp::LandingWidthSave, &zcs::width, wF);
    else
        Widen(obj, &StdWallProp::LandingDepthSave, &zcs::depth, wF);
    // In the nested pass the snap point is already in place, so the parent's handler does the
    // actual snapping.
    if (gReanimating) {
        auto parent = ParentSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
        return parent ? parent(obj, p, c) : 0;
    }
    // The meeting point follows the pointer along the flight's end.
    const PointValue pl = InverseTransformObjPos(flight, p);
    const PointValue ql = InverseTransformObjPos(flight, c->point);
    // Both points are in the flight's own coordinates, so x measures along its end whatever its
    // rotation. The snap point must move against the pointer for the landing to move with it. For
    // a landing 3 wide with its down snap on an up line and the pointer 0.3 along x, offset is
    // -0.3 and the point goes from 1.5 to 1.2, so the landing shifts by 0.3 in the pointer's
    // direction.
    const double offset = (pl.x - ql.x) * (upLine ? -1 : 1);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    EnumSym point = s == &zn::down   ? &StdWallProp::LandingSnapPointDown
                    : s == &zn::up   ? &StdWallProp::LandingSnapPointUp
                    : s == &zn::left ? &StdWallProp::LandingSnapPointLeft
                                     : &StdWallProp::LandingSnapPointRight;
    // Only the coordinate along the edge is replaced below; the other one keeps the point on its
    // edge.
    PointValue at = Point(obj, point);
    const double sign = s == &zn::down || s == &zn::left ? 1 : -1;
    const double v =
        ClampLandingSnapCoord((endSnap ? w : d) / 2 + sign * offset, wF, endSnap ? w : d);
    if (endSnap)
        at.x = v;
    else
        at.y = v;
    PutPointProp(obj, point, at.x, at.y);
    AnimateReshaped(obj);
    ReshapeObj(obj);
    // The landing has its new shape by now, so this second animation places it with the moved snap
    // point. The flag must be cleared right after the call, or every later snap would skip the
    // level and pointer steps' remainder and go straight to the parent.
    gReanimating = true;
    if (auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdAnimate)) animate(obj, p);
    gReanimating = false;
    return 1;
}

// Confirms a snap only if the landing already stands at the level the flight asks for. An early
// return also leaves out the parent's handler, so oldZ and IsFlying stay as they were and the
// level remains provisional.
void Snapped(Snapper* obj, Snap* snap, double angle, Attach* attach)
{
    Snapper* flight = attach ? attach->obj : nullptr;
    if (!flight) return;
    const bool upLine = GetAttachName(attach) == &StdWallZname::upLine;
    const double zL = Real(obj, &zp::z);
    const double at = LandingZAtFlight(IsRamp(flight) != 0, upLine, Real(flight, &zp::z),
                                       Real(flight, &zcs::height), zL);
    // Levels that do not fit stay provisional: the drop puts them back.
    if (std::fabs(zL - at) >= kEps) return;
    // At the down line of a flight of steps the landing must also lie at the flight's own z; ramps
    // are exempt from this second test.
    if (!upLine && !IsRamp(flight) && std::fabs(zL - Real(flight, &zp::z)) >= kEps) return;
    if (auto parent = ParentSlot<void (*)(Snapper*, Snap*, double, Attach*)>(kBasicSnapped))
        parent(obj, snap, angle, attach);
    // The level reached becomes the one a later drag falls back to. The joined objects are
    // confirmed too, since DoSnap carried them along.
    PutRealProp(obj, &StdWallProp::oldZ, zL);
    PutProp(obj, &StdWallProp::IsFlying, 0);
    if (CountConnects(obj) > 0) ConfirmGroupLevels(obj);
}

// Brings the snap points back to the middle of their edges, dropping any shift DoSnap gave them.
// The down and up snaps are active only while nothing is joined to their edge; the left and right
// snaps are not switched here.
void UpdateStateChange(Snapper* obj)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    ResetSnapPoints(obj, Real(obj, &zcs::width), Real(obj, &zcs::depth));
    FollowLock(obj);
    if (Snap* down = FindSnap(obj, &zn::down))
        PutSnapActive(down, GetAttachNameConnect(obj, &StdWallZname::downLine) ? 0 : 1);
    if (Snap* up = FindSnap(obj, &zn::up))
        PutSnapActive(up, GetAttachNameConnect(obj, &StdWallZname::upLine) ? 0 : 1);
    RefreshStairsObj(obj);
}

int32_t BeginDisplay(Snapper* obj) { return BeginSizeDisplay(obj, "Width", "Length"); }

void ShowMessage(Snapper* obj)
{
    if (ShowSizeDisplay(obj)) LandingInfoText(obj);
}

void Select(Snapper* obj, PointValue p)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdSelect)) parent(obj, p);
    // Checked again because the parent's handler has run in between and the text reads the
    // object's properties.
    if (IsAlive(obj) && obj->klass) LandingInfoText(obj);
}

// z grows downwards, so subtracting the step raises the surface: a landing at z -2.7 is stood on
// at -2.88, an elevation of 2.88.
double StandOn3Dz(Snapper* obj, PointValue) { return Real(obj, &zp::z) - kStairsLevelStep; }

void Parts(Snapper* obj, ItemList* list)
{
    char w[30], d[30], note[300];
    FormatDistUnit(w, sizeof w, Real(obj, &zcs::width), 0);
    FormatDistUnit(d, sizeof d, Real(obj, &zcs::depth), 1);
    mSafeSPrintf(note, "%sx%s", w, d);
    AddStdComponentItem(list, "Landing", note);
}

}  // namespace

// Keeps half a flight's width free on both sides of the point. On an edge of 2.45 a flight 1 wide
// allows 0.5 to 1.95, so 2.2 becomes 1.95. The negated test also turns a value that is not a
// number into the lower bound. If the edge is shorter than the flight the upper bound wins, which
// DoSnap avoids by widening first.
double ClampLandingSnapCoord(double v, double flightWidth, double edgeLength)
{
    if (!(v > flightWidth / 2)) v = flightWidth / 2;
    if (v > edgeLength - flightWidth / 2) v = edgeLength - flightWidth / 2;
    return v;
}

// Gives 0 for a null object, for one without a class and while the landing class cannot be found.
int32_t IsLanding(const Snapper* obj)
{
    auto* k = GetClass(kPkg, "Landing");
    return obj && obj->klass && k && IsInstanceOf(k, obj) ? 1 : 0;
}

// Depth is labelled as length, and the elevation is the negated level, so z -2.7 reads as 2.7.
void LandingInfoText(Snapper* landing)
{
    char w[50], d[50], e[50], text[1000];
    FormatDist(w, sizeof w, Real(landing, &zcs::width));
    FormatDist(d, sizeof d, Real(landing, &zcs::depth));
    FormatDist(e, sizeof e, -Real(landing, &zp::z));
    mSafeSPrintf(text, "%s %s  %s %s \n%s %s", GetRs(kPkg, "Width"), w, GetRs(kPkg, "Length"), d,
                 GetRs(kPkg, "Elevation"), e);
    PutStatusText(text);
}

// The slots set here replace the parent's handlers. Those that still need the parent's work fetch
// it through ParentSlot, so a new handler that leaves this out drops the inherited behaviour
// altogether.
void DefineLandingClass()
{
    SnapperClass* klass = NewSnapperClass(kPkg, "Landing", RectCenter(), nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdLoaded, &WallPartsLoaded);
    SetStdSlot(klass, kStdPasted, &LockPasted);
    SetStdSlot(klass, kSelToolboxActive, &WallPartsToolboxActive);
    SetStdSlot(klass, kStdDrawingTypeChanged, &WallPartsDrawingTypeChanged);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDrop, &StairsFamilyDrop);
    SetStdSlot(klass, kStdAnimateWidth, &AnimateWidth);
    SetStdSlot(klass, kStdAnimateDepth, &AnimateDepth);
    SetStdSlot(klass, kStdStretchable, &Stretchable);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kBasicSnapped, &Snapped);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdBeginDisplay, &BeginDisplay);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kWallSlotGet3D, &GetStairsFamily3D);
    SetStdSlot(klass, kSlotTrimPlane3D, &LandingTrimPlane);
    SetStdSlot(klass, kStdVerifyLoad, &FamilyVerifyLoad);
    SetFamilyDialogSlots(klass);
    RecordSizeStretches(klass);
    // These two measures feed the default sizes, snap points, graphs, snaps and attaches below,
    // which have to agree with each other.
    const double w = 2.45, d = 1.2;
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {
        {&zcs::width, w},        {&zcs::depth, d},
        {&zcs::height, 2.7},     {&StdWallProp::StairStepHeight, 0.18},
        {&zcs::minWidth, 0.8},   {&zcs::maxWidth, 40},
        {&zcs::stepWidth, 0.05}, {&zcs::minDepth, 0.8},
        {&zcs::maxDepth, 40},    {&zcs::stepDepth, 0.05},
    };
    for (const Default& def : reals) PutRealProp(klass, def.symbol, def.value);
    PutProp(klass, &StdWallProp::Material, 0);
    PutProp(klass, &zp::LockedOnDrawing, 0);
    PutPointProp(klass, &StdWallProp::LandingSnapPointDown, w / 2, d);
    PutPointProp(klass, &StdWallProp::LandingSnapPointUp, w / 2, 0);
    PutPointProp(klass, &StdWallProp::LandingSnapPointLeft, 0, d / 2);
    PutPointProp(klass, &StdWallProp::LandingSnapPointRight, w, d / 2);
    // Material and surfaces come before the class graphs because PlanGraph picks its fill colour
    // from them.
    PutStepSurfaces(MakeClassSurfaces(klass), true, true);
    LoadClassSurfaces(klass);
    PutClassGraphs(klass, LandingGraph(klass, w, d), LandingGraph(klass, w, d));
    PutClassSnaps(klass, LandingSnaps(nullptr, {w / 2, d}, {w / 2, 0}, {0, d / 2}, {w, d / 2}), 1.8,
                  LandingAttaches(nullptr, w, d));
}
