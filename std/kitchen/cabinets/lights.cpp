// The cabinet spot and the cabinet light bar.
#include "std/kitchen/cabinets/lights.h"

#include <cstring>
#include <initializer_list>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/parts.h"
#include "std/common/solids/solid.h"
#include "std/kitchen/acc/kit.h"
#include "std/kitchen/symbols.h"
#include "std/kitchen/zlevel.h"

// Builds three fittings that hang under kitchen cabinets (a round spot, a light bar and an
// extractor fan) and supplies their plan graphs, snaps, solids and light sources. Each Init
// function takes a class from NewFitting, stores the default sizes and then derives the class
// graphs and snaps from them; the bar and the fan share one set of handlers that branch on IsFan.
// On an object, a state change updates the room it claims and ends in a reshape, which rebuilds
// graphs and snaps from its current properties. The bar and the fan also share gStretching, which
// is raised by the width and depth handlers and lowered by the drop. GetCabinetLights works out
// the beams that FittingLight3D turns into 3D lights.
ZR_SOURCE_NAME("std/kitchen/cabinets/lights");

namespace {

constexpr const char* kPkg = "StdCommonKitchen";
constexpr double kPi = 3.141592653589793;
// Full cone angles in radians, the degrees being in the names: 120 * kPi / 180 = 2.0944.
constexpr double kCone120 = 2.0943951023931953;
constexpr double kCone160 = 2.792526803190927;
constexpr double kCone100 = 1.7453292519943295;
// The fan's front strip: its snap on the cabinet front lies this far inside its depth.
constexpr double kFanFront = 0.05;

// A missing property reads as 0, so code that divides or builds solids from these values has to
// cope with zero sizes.
double Real(const PropertyHolder* h, EnumSym s) { return GetRealPropOrZero(h, s); }
double W(const PropertyHolder* h) { return Real(h, &zcs::width); }
double D(const PropertyHolder* h) { return Real(h, &zcs::depth); }

// True from the first width or depth step of a stretch until BarDrop. It is one flag for bars and
// fans together, so it relies on a single stretch being under way at a time.
bool gStretching = false;

SnapperClass* ClassOf(const char* name) { return static_cast<SnapperClass*>(GetClass(kPkg, name)); }
// False for a null object and also while the class is not there, so the tests built on it can be
// called at any time.
bool IsOf(const char* name, const Snapper* obj)
{
    SnapperClass* klass = ClassOf(name);
    return obj && klass && IsInstanceOf(klass, obj);
}
bool IsSpot(const Snapper* obj) { return IsOf("CabinetSpot", obj); }
bool IsFan(const Snapper* obj) { return IsOf("CabinetFan1", obj); }
// Anything that is neither a spot nor a fan counts as a light bar here; a further kind of fitting
// needs its own branch, or it is listed under the bar's name.
const char* FittingName(const Snapper* obj)
{
    return IsSpot(obj) ? "CabinetSpot" : IsFan(obj) ? "CabinetFan1" : "CabinetArmature";
}

// Fetches a handler of the fittings' parent class, for overrides that extend it. Callers test the
// result for null before the call.
template <class Fn> Fn Lonely(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}
// The same for RectCenterClass, which is not the fittings' parent: the bar and the fan borrow its
// stretching handlers explicitly.
template <class Fn> Fn Rect(int32_t slot) { return ClassSlot<Fn>("ZR", "RectCenterClass", slot); }

// The class surfaces are loaded after the new one has been put, so that loading already includes
// it.
void PutSurface(SnapperClass* klass, const char* name, const char* label, const char* material)
{
    PutKitchenSurface(klass, name, label, material);
    LoadClassSurfaces(klass);
}

// ---- the spot ----

Graph* SpotGraph(const PropertyHolder* h)
{
    Graph* g = NewGraph();
    SetGraphLineType(AddGCircle(g, 0, 0, Real(h, &zcp::radius), &gd::None), 2);
    return g;
}

// Serves both creation and reshaping. With a null list it makes the snap and returns it; with a
// list it opens a reshape, runs the same calls and returns the list it was given. Both paths must
// therefore make the same snaps in the same order.
Snap* SpotSnaps(Snap* list, double r)
{
    if (list) BeginSnapReshape(list);
    // The snap point lies 0.05 beyond the rim: for a radius of 0.05 at y = 0.1. The spot's centre
    // thus stays 0.1 behind the cabinet front it snaps to, while the drawing position remains the
    // centre.
    Snap* center = NewSnapXY(kPkg, GetBasicSnapClass(), nullptr, 0, r + 0.05, kPi / 2,
                             &KitchenSnap::WallCabinetFront, &zn::center);
    PutSnapZGroup(center, &KitchenZgroup::WallCabinetFront);
    PutSnapDrawPos(center, PointValue {0, 0});
    return list ? list : center;
}

// Rebuilds everything that depends on the radius. The bounding box is invalidated last, once the
// new geometry is in place.
void SpotReshape(Snapper* spot)
{
    PutObjGraphs(spot, SpotGraph(spot), SpotGraph(spot));
    SpotSnaps(spot->snap, Real(spot, &zcp::radius));
    MakeCenterDrawAttach(spot);
    InvalidateBoundBox(spot);
}

// Both thicknesses follow the radius, so the room a spot claims along the carrier changes with its
// size. They are set before the reshape.
void SpotStateChanged(Snapper* spot)
{
    if (auto parent = Lonely<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(spot);
    PutRealProp(spot, &zap::UpThick, Real(spot, &zcp::radius));
    PutRealProp(spot, &zap::DownThick, Real(spot, &zcp::radius));
    ReshapeObj(spot);
}

// Onto a free place of the carrier's front among fittings of the same class; the fitting hangs
// at the carrier's underside.
int32_t FittingDoSnap(Snapper* fitting, PointValue p, const SnapAngle* placement)
{
    // Without an attach there is nothing to hang from, and 0 reports that no snap was made.
    Attach* attach = placement ? placement->attach : nullptr;
    if (!attach) return 0;
    // On a line attach the carrier's up and down data is dropped first, so that the search below
    // does not work with stale neighbours.
    if (IsAttachLine(attach)) InvalidateUpDown(attach->obj, GetAttachName(attach));
    // The filter picks which neighbours count as obstacles: a spot gives way to spots but not to a
    // bar or a fan on the same front.
    UpDownFilter accept = IsSpot(fitting) ? [](Snapper* o) { return IsSpot(o) ? 1 : 0; }
                          : IsFan(fitting)
                              ? [](Snapper* o) { return IsFan(o) ? 1 : 0; }
                              : [](Snapper* o) { return IsOf("CabinetArmature", o) ? 1 : 0; };
    int32_t noRoom = 0;
    PointValue at = placement->point;
    // The search starts at the pointer's place on the attach and returns the free place in `at`,
    // or sets noRoom.
    FindFreeAttachPos(fitting, attach, placement->point, accept, nullptr, 4, 0, &noRoom, &at);
    if (noRoom) {
        // With no room left the fitting is handled as an unsnapped one at the pointer position,
        // and its z stays as it was.
        if (auto dontSnap = ObjSlot<void (*)(Snapper*, PointValue)>(fitting, kStdDontSnap))
            dontSnap(fitting, p);
        return 0;
    }
    // The fitting's level is the carrier's with the sign turned: a carrier at z = 1.5 gives -1.5.
    // Fitting3D and GetCabinetLights both read this value, so it has to be set on each new snap.
    PutRealProp(fitting, &zp::z, attach->obj ? 0.0 - Real(attach->obj, &zp::z) : 0.0);
    return SnapToAttach(fitting, placement->snap, attach, placement->angle, at);
}

int32_t SpotShowMessage(Snapper*)
{
    char text[100];
    mSafeSPrintf(text, "%s", GetRs(kPkg, "CabinetSpotInfo"));
    PutStatusText(text);
    return 1;
}

// Two slots are enough for each kind of fitting; a larger count in GetCabinetLights needs a larger
// array here. The spot takes its colour from the colour index, the bar and the fan use the named
// colour White.
void FittingLight3D(Snapper* fitting, int32_t)
{
    CabinetLight lights[2];
    const int32_t n = GetCabinetLights(fitting, lights, 2);
    const bool spot = IsSpot(fitting);
    for (int32_t i = 0; i < n; i++) {
        const CabinetLight& l = lights[i];
        LtHandle light = spot ? NewSpotLight3D(l.x, l.y, l.z, l.tx, l.ty, l.tz, l.cone, l.intensity,
                                               GetIndexColor(3), 256, 1, 0)
                              : NewNamedSpotLight3D(l.x, l.y, l.z, l.tx, l.ty, l.tz, l.cone,
                                                    l.intensity, "White", 256);
        if (light) AppendLight3D(light);
    }
}

void FittingParts(Snapper* fitting, ItemList* list)
{
    const char* name = FittingName(fitting);
    // The item is added only when the components table has a row of that name, so a fitting
    // without one leaves the list unchanged.
    if (FindTuplePkg("StdCommon", "StdComponents", name)) AddStdComponentItem(list, name, nullptr);
}

// Screens up to 800 wide give the toolbox graph scale 2; from 801 on it is left as it is.
Graph* Scaled(Graph* g) { return ZrScreenWidth() < 801 ? PutGraphScale(g, 2) : g; }

Graph* SpotToolboxShape(Snapper* spot)
{
    Graph* g = NewGraph();
    SetGraphFillColor(AddGCircle(g, 0, 0, Real(spot, &zcp::radius), &gd::None),
                      GetSurfaceRGB(spot, "CabinetSpot"));
    AddGCircle(g, 0, 0, 0.04, &gd::None);
    return Scaled(g);
}

// Thin shapes under the cabinet that cast no shadow, so that they never block their own light.
intptr_t Fitting3D(Snapper* fitting, int32_t)
{
    // Heights count upwards while the 3D z points down, hence the minus signs below. With top =
    // 1.5 and h = 0.05 the solid runs from z = -1.5 at the cabinet down to z = -1.45 at its
    // underside.
    const double top = KitchenHeightOfLevel(Real(fitting, &zp::z)), h = Real(fitting, &zcs::height);
    pseq* parts = NewPSeq(1);
    Obj3D prim = 0;
    if (IsSpot(fitting)) {
        const PointValue c = fitting->p;
        prim = ClosedCyl3D(c.x, c.y, -top, c.x, c.y, -(top - h), Real(fitting, &zcp::radius));
        if (prim) DressSolid3D(fitting, prim, "CabinetSpot");
    } else {
        // The fan's hood ends at the cabinet's front; its strip is the front's.
        const double w = W(fitting), d = D(fitting) - (IsFan(fitting) ? kFanFront : 0);
        // A zero or negative size yields no solid; for a fan this happens as soon as its depth is
        // 0.05 or less.
        if (w > 0 && d > 0 && h > 0) {
            // From its underside up to the cabinet's (the frame's z points down).
            SolidFrame frame = GetSolidFrame(fitting, 0, 0, 0, {0, 0, 0});
            // The frame sits at the underside, so corners 0 to 3 are the lower face and corners 4
            // to 7, at -h, the upper one. The face lists index these corners, and their order sets
            // which side faces outwards.
            frame.origin.z = -(top - h);
            prim = SolidMesh3D(frame,
                               {{0, 0, 0},
                                {w, 0, 0},
                                {w, d, 0},
                                {0, d, 0},
                                {0, 0, -h},
                                {w, 0, -h},
                                {w, d, -h},
                                {0, d, -h}},
                               {{0, 1, 2, 3},
                                {4, 7, 6, 5},
                                {0, 4, 5, 1},
                                {1, 5, 6, 2},
                                {2, 6, 7, 3},
                                {3, 7, 4, 0}});
            if (prim)
                DressSolid3D(fitting, prim, IsFan(fitting) ? "CabinetFan" : "CabinetArmature");
        }
    }
    if (prim) {
        NoShadowPrim3D(prim);
        AppendPSeq(parts, reinterpret_cast<void*>(prim));
    }
    // The list is built only when a solid was made; otherwise the result is 0. The sequence is
    // just a carrier for the handles and is deleted either way.
    Obj3D body = parts->last >= parts->first ? NewPrimListFromPSeq3D(parts) : 0;
    DeleteSeq(parts);
    return static_cast<intptr_t>(body);
}

// ---- the light bar ----

Graph* BarGraph(const PropertyHolder* h)
{
    Graph* g = NewGraph();
    SetGraphLineType(AddGRect(g, 0, 0, W(h), D(h), &gd::None), 2);
    return g;
}

// The bar's and the fan's four handles; the one that goes onto the cabinet front at downY.
Snap* BarSnaps(Snap* list, double w, double d, double downY)
{
    // Works like SpotSnaps: a given list is reshaped in place and returned, a null one starts a
    // new chain. Each snap is linked to the one before, so `left` is the head and the order left,
    // right, up, down must stay fixed.
    if (list) BeginSnapReshape(list);
    auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    Snap* left = NewSnapXY(kPkg, stretch, nullptr, 0, d / 2, kPi, nullptr, &zn::left);
    Snap* right = NewSnapXY(kPkg, stretch, left, w, d / 2, 0, nullptr, &zn::right);
    Snap* up = NewSnapXY(kPkg, stretch, right, w / 2, 0, 3 * kPi / 2, nullptr, &zn::up);
    // Only this handle has the cabinet front as its partner. It faces +y, as the front is at the
    // larger y and the back edge at 0.
    Snap* down = NewSnapXY(kPkg, stretch, up, w / 2, downY, kPi / 2, &KitchenSnap::WallCabinetFront,
                           &zn::down);
    PutSnapZGroup(down, &KitchenZgroup::WallCabinetFront);
    // The symbol flag is set once at creation and is left alone by a reshape.
    if (!list)
        for (Snap* s : {left, right, up, down}) PutSnapShowSymbol(s, 1);
    return list ? list : left;
}

Attach* BarAttaches(Attach* list, double w, double d)
{
    // An existing list is updated between the begin and end calls, which must stay paired; the
    // caller keeps its list pointer.
    if (list) {
        BeginAttachReshape(list);
        MakeDrawAttaches(0, w, d);
        EndAttachReshape();
        return list;
    }
    return MakeDrawAttaches(0, w, d);
}

// Where the cabinet front runs in the fitting's own frame. For a fan 0.38 deep it is y = 0.33, so
// the last 0.05 stands out in front of the cabinet; a bar ends flush with it.
double DownY(const Snapper* obj) { return IsFan(obj) ? D(obj) - kFanFront : D(obj); }

// The fan: the strip at the cabinet front, the hood dashed with its grille lines.
Graph* FanGraph(const PropertyHolder* h)
{
    const double w = W(h), d = D(h);
    Graph* g = NewGraph();
    // For a depth of 0.38 the strip covers y = 0.345 to 0.41, just in front of the hood, which
    // ends at 0.33.
    AddGRect(g, 0, d - 0.035, w, 0.065, &gd::None);
    SetGraphLineType(AddGRect(g, 0, 0, w, d - kFanFront, &gd::None), 2);
    Graph* lines = AddGPath(g, 0, 0, 1, &gd::None);
    SetGraphLineType(lines, 2);
    // A width of 0.6 gives lines at 0, 0.15, 0.3 and 0.45; the right edge comes from the hood's
    // rectangle. A zero width draws none, since the condition fails at once.
    for (double x = 0; x < w; x += w / 4) {
        GPathMoveToXY(lines, x, 0);
        GPathLineToXY(lines, x, d - kFanFront);
    }
    EndGPath(lines, 0);
    return g;
}

Graph* FittingGraph(const Snapper* obj) { return IsFan(obj) ? FanGraph(obj) : BarGraph(obj); }

// Snaps and attaches are reshaped with the same width and depth as the graphs. DownY keeps the
// front handle right for both kinds.
void BarReshape(Snapper* bar)
{
    PutObjGraphs(bar, FittingGraph(bar), FittingGraph(bar));
    BarSnaps(bar->snap, W(bar), D(bar), DownY(bar));
    BarAttaches(bar->attach, W(bar), D(bar));
    InvalidateBoundBox(bar);
}

void BarStateChanged(Snapper* bar)
{
    // During a stretch the parent's handling is left out at each step, while the thicknesses and
    // the shape below still follow the new size.
    if (!gStretching)
        if (auto parent = Lonely<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(bar);
    // The bar's whole width keeps its neighbours away on either side.
    PutRealProp(bar, &zap::UpThick, W(bar));
    PutRealProp(bar, &zap::DownThick, W(bar));
    ReshapeObj(bar);
}

intptr_t BarAnimateWidth(Snapper* bar, PointValue p, double w)
{
    // Raised before the parent runs, so that a state change it causes already counts as part of
    // the stretch.
    gStretching = true;
    auto parent = Rect<intptr_t (*)(Snapper*, PointValue, double)>(kStdAnimateWidth);
    return parent ? parent(bar, p, w) : 0;
}
intptr_t BarAnimateDepth(Snapper* bar, PointValue p, double d)
{
    // Same rule as for the width: the flag goes up first and only BarDrop takes it down.
    gStretching = true;
    auto parent = Rect<intptr_t (*)(Snapper*, PointValue, double)>(kStdAnimateDepth);
    return parent ? parent(bar, p, d) : 0;
}

void BarDrop(Snapper* bar, PointValue p)
{
    // A drop ends either a stretch or a move. The end of a stretch goes to the rectangle class,
    // which also did the stretching, and a move goes to the ordinary parent. The flag is cleared
    // before the call, so state changes raised by the drop get the parent's full handling again.
    if (gStretching) {
        gStretching = false;
        if (auto parent = Rect<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(bar, p);
        return;
    }
    if (auto parent = Lonely<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(bar, p);
}

intptr_t BarStretchable(Snapper* bar, Snap* snap)
{
    // The front handle is the connection to the cabinet and cannot be pulled. The other three are
    // left to the parent, or allowed if it has no such handler.
    if (snap && GetSnapName(snap) == &zn::down) return 0;
    auto parent = Lonely<intptr_t (*)(Snapper*, Snap*)>(kStdStretchable);
    return parent ? parent(bar, snap) : 1;
}

// The carrier stays where it is while the bar is stretched.
void BarStretchBreak(Snapper* bar, Snap*) { BreakSnapNameConnect(bar, &zn::down); }
// Restores the connection broken by BarStretchBreak; both must name the same snap.
void BarStretchMend(Snapper* bar, Snap*, int32_t) { MendSnapNameConnect(bar, &zn::down); }

int32_t BarShowMessage(Snapper* bar)
{
    char w[30], d[30], text[100];
    FormatDist(w, sizeof w, W(bar));
    FormatDist(d, sizeof d, D(bar));
    mSafeSPrintf(text, "%s\n%s %s %s %s",
                 GetRs(kPkg, IsFan(bar) ? "CabinetFan1Info" : "CabinetArmatureInfo"),
                 GetRs(kPkg, "Length"), w, GetRs(kPkg, "Depth"), d);
    PutStatusText(text);
    return 1;
}

Graph* BarToolboxShape(Snapper* bar)
{
    // Brings the object's own graphs and snaps up to its current size before the separate filled
    // symbol is made.
    BarReshape(bar);
    Graph* g = NewGraph();
    if (IsFan(bar)) {
        const rgb c = GetSurfaceRGB(bar, "CabinetFan");
        // The same two rectangles as in FanGraph, here filled and without the grille lines. A
        // change to the strip's measures has to be made in both places.
        SetGraphFillColor(AddGRect(g, 0, D(bar) - 0.035, W(bar), 0.065, &gd::None), c);
        SetGraphFillColor(AddGRect(g, 0, 0, W(bar), D(bar) - kFanFront, &gd::None), c);
        return Scaled(g);
    }
    SetGraphFillColor(AddGRect(g, 0, 0, W(bar), D(bar), &gd::None),
                      GetSurfaceRGB(bar, "CabinetArmature"));
    return Scaled(g);
}

struct RealDefault {
    EnumSym symbol;
    double value;
};

// The common base of all three classes, with the handlers that tell the kinds apart themselves.
// The caller still has to add sizes, surface, graphs, snaps and the slots for reshaping and state
// changes.
SnapperClass* NewFitting(const char* name)
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    PutProp(klass, &zap::LineStepFloor, 1);
    PutProp(klass, &zap::LineStepRoof, 1);
    SetStdSlot(klass, kStdDoSnap, &FittingDoSnap);
    SetStdSlot(klass, kStdGetLight3D, &FittingLight3D);
    SetStdSlot(klass, kStdGetParts, &FittingParts);
    SetStdSlot(klass, kSlotGet3D, &Fitting3D);
    return klass;
}

void SetBarSlots(SnapperClass* klass)
{
    SetStdSlot(klass, kStdReshape, &BarReshape);
    SetStdSlot(klass, kStdUpdateStateChange, &BarStateChanged);
    SetStdSlot(klass, kStdDrop, &BarDrop);
    SetStdSlot(klass, kStdAnimateWidth, &BarAnimateWidth);
    SetStdSlot(klass, kStdAnimateDepth, &BarAnimateDepth);
    // The limit handlers are taken over as they are, and only if the rectangle class has them;
    // otherwise the slot keeps what the class already had.
    if (auto limit = Rect<void (*)(Snapper*, double*)>(kStdLimitWidth))
        SetStdSlot(klass, kStdLimitWidth, limit);
    if (auto limit = Rect<void (*)(Snapper*, double*)>(kStdLimitDepth))
        SetStdSlot(klass, kStdLimitDepth, limit);
    SetStdSlot(klass, kStdStretchable, &BarStretchable);
    SetStdSlot(klass, kStdStretchBreakObj, &BarStretchBreak);
    SetStdSlot(klass, kStdStretchMendObj, &BarStretchMend);
    SetStdSlot(klass, kStdShowMessage, &BarShowMessage);
    SetStdSlot(klass, kStdToolboxShape, &BarToolboxShape);
}

}  // namespace

int32_t GetCabinetLights(Snapper* fitting, CabinetLight* lights, int32_t capacity)
{
    // Returns the number of lights written, 0 for a null fitting or when the array is too small.
    if (!fitting || capacity < 1) return 0;
    const double z = Real(fitting, &zp::z), h = Real(fitting, &zcs::height);
    if (IsSpot(fitting)) {
        const double r = Real(fitting, &zcp::radius);
        const PointValue p = TransformObjPos(fitting, PointValue {r, 0});
        // The target level -2 * z lies on the far side of 0 from the fitting, so the beam points
        // down: z = -1.5 gives a target at 3. The source sits h below the cabinet's underside.
        lights[0] = {p.x - r, p.y, z + h, p.x, p.y, -2 * z, kCone120, 0.4};
        return 1;
    }
    // The bar and the fan need both places; with room for one they write nothing instead of half
    // the pair.
    if (capacity < 2) return 0;
    if (IsFan(fitting)) {
        // A quarter of the width either side of the middle and a quarter of the depth towards
        // the front, in the fan's own frame, so that a turned cabinet's fan lights its worktop.
        const double w = W(fitting), d = D(fitting);
        int32_t n = 0;
        for (double x : {w / 4, 3 * w / 4}) {
            // A fan of 0.6 by 0.38 gets its lights at x = 0.15 and 0.45, y = 0.285. Source and
            // target share x and y, so the beam is vertical.
            const PointValue p = TransformObjPos(fitting, PointValue {x, 3 * d / 4});
            lights[n++] = {p.x, p.y, z + h, p.x, p.y, h - 2 * z, kCone100, 0.3};
        }
        return n;
    }
    // A quarter of the width to either side of the centre, along the bar however it is turned.
    const double w = W(fitting), d = D(fitting);
    int32_t n = 0;
    // A bar of 0.555 by 0.2 gets lights at x = 0.13875 and 0.41625, y = 0.1. Whatever is neither
    // spot nor fan ends up here.
    for (double x : {w / 4, 3 * w / 4}) {
        const PointValue p = TransformObjPos(fitting, PointValue {x, d / 2});
        lights[n++] = {p.x, p.y, z, p.x, p.y, -2 * z, kCone160, 0.8};
    }
    return n;
}

void InitCabinetSpotClass()
{
    SnapperClass* klass = NewFitting("CabinetSpot");
    for (const RealDefault& r : {RealDefault {&zcp::radius, 0.05},
                                 {&zcs::height, 0.03},
                                 {&zp::z, 0.0},
                                 {&zap::UpThick, 0.05},
                                 {&zap::DownThick, 0.05}})
        PutRealProp(klass, r.symbol, r.value);
    PutSurface(klass, "CabinetSpot", "SrfSpot", "Chrome");
    // SpotGraph reads the radius from the class itself, so the defaults must already be stored.
    // The snap call below repeats 0.05 as a literal, which has to match the default radius.
    PutClassGraphs(klass, SpotGraph(klass), SpotGraph(klass));
    PutClassSnaps(klass, SpotSnaps(nullptr, 0.05), 0.9, MakeCenterDrawAttach(nullptr));
    SetStdSlot(klass, kStdReshape, &SpotReshape);
    SetStdSlot(klass, kStdUpdateStateChange, &SpotStateChanged);
    SetStdSlot(klass, kStdShowMessage, &SpotShowMessage);
    SetStdSlot(klass, kStdToolboxShape, &SpotToolboxShape);
}

void InitCabinetArmatureClass()
{
    SnapperClass* klass = NewFitting("CabinetArmature");
    // The size appears as constants because the snaps and attaches take it directly, while
    // BarGraph reads it back from the class. The depth limits derive from it: a third and three
    // times 0.2, about 0.067 to 0.6.
    const double w = 0.555, d = 0.2;
    for (const RealDefault& r : {RealDefault {&zcs::width, w},
                                 {&zcs::depth, d},
                                 {&zcs::height, 0.02},
                                 {&zp::z, 0.0},
                                 {&zap::UpThick, w / 2},
                                 {&zap::DownThick, w / 2},
                                 {&zcs::stepWidth, 0.01},
                                 {&zcs::minWidth, 0.3},
                                 {&zcs::maxWidth, 0.8},
                                 {&zcs::stepDepth, 0.01},
                                 {&zcs::minDepth, d / 3},
                                 {&zcs::maxDepth, d * 3}})
        PutRealProp(klass, r.symbol, r.value);
    PutSurface(klass, "CabinetArmature", "SrfArmatures", "White");
    PutClassGraphs(klass, BarGraph(klass), BarGraph(klass));
    PutClassSnaps(klass, BarSnaps(nullptr, w, d, d), 0.9, BarAttaches(nullptr, w, d));
    SetBarSlots(klass);
}

void InitCabinetFan1Class()
{
    SnapperClass* klass = NewFitting("CabinetFan1");
    const double w = 0.6, d = 0.38;
    // The level of -1.54 holds only until the fan is snapped, when FittingDoSnap replaces it with
    // one taken from the carrier.
    for (const RealDefault& r : {RealDefault {&zcs::width, w},
                                 {&zcs::depth, d},
                                 {&zcs::height, 0.05},
                                 {&zp::z, -1.54},
                                 {&zap::UpThick, 0.3},
                                 {&zap::DownThick, 0.3},
                                 {&zcs::stepWidth, 0.01},
                                 {&zcs::minWidth, 0.35},
                                 {&zcs::maxWidth, 0.8},
                                 {&zcs::stepDepth, 0.01},
                                 {&zcs::minDepth, 0.25},
                                 {&zcs::maxDepth, 1.25}})
        PutRealProp(klass, r.symbol, r.value);
    PutSurface(klass, "CabinetFan", "SrfFan", "Chrome");
    PutClassGraphs(klass, FanGraph(klass), FanGraph(klass));
    // The front handle is placed at d - kFanFront = 0.33, the same value DownY gives on a later
    // reshape, while the attaches use the full depth.
    PutClassSnaps(klass, BarSnaps(nullptr, w, d, d - kFanFront), 0.9, BarAttaches(nullptr, w, d));
    SetBarSlots(klass);
}
