// The wall lamps: WallLamp1 and Lampett.
#include "std/light/walllamps.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/parts.h"
#include "std/common/solids/solid.h"
#include "std/common/stdsyms.h"
#include "std/light/lampkit.h"
#include "std/superdraw/measure/snap.h"

// Two wall lamp classes are built on one set of slot functions, which branch on the lamp's class
// where the two differ. A lamp's frame has its origin at the wall and +y into the room, and
// symbol, solids and lights are placed in it. A drop runs the parent's step and then the reshape,
// which renews the graphs, the wall snap and the bounding box. The render slots read the light
// height from the properties at each call, so solids and lights agree with no state shared between
// them.
ZR_SOURCE_NAME("std/light/walllamps");

namespace {

constexpr const char* kPkg = "StdCommonLight";
constexpr double kPi = 3.141592653589793;
constexpr double kDeg179 = 3.12413936106985;

namespace sp = StdCommonProp;

double Real(const PropertyHolder* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
const char* Rs(const char* key) { return GetRs(kPkg, key); }
// An exact class match: null gives false, and an object of another class, even a derived one,
// takes the WallLamp1 branch.
bool IsLampett(const Snapper* obj) { return obj && obj->klass == GetClass(kPkg, "Lampett"); }
// MakeClass creates the class from this parent and Parent looks slots up in it, so a slot function
// continues in the class it overrides. The two uses have to agree, or chained calls would reach a
// class the lamp does not descend from.
SnapperClass* ParentClass(bool lampett)
{
    return lampett ? GetObjCursorClass()
                   : static_cast<SnapperClass*>(GetClass("ZR", "ObjCenterClass"));
}
template <class Fn> Fn Parent(bool lampett, int32_t slot)
{
    SnapperClass* parent = ParentClass(lampett);
    return parent ? reinterpret_cast<Fn>(ClassSlots(parent)[slot]) : nullptr;
}

// ---- plan symbols ----

// A flat circular segment 2r wide bulging into the room (+y): the arc of radius 2r through
// (-r, 0) and (r, 0), as short steps, closed by its chord.
Graph* WallLampGraph(const PropertyHolder* h)
{
    Graph* g = NewGraph();
    const double r = Real(h, &zcp::radius);
    Graph* path = AddGPath(g, 0, 0, 1, &gd::GPath);
    // With r = 0.25 the circle has radius 0.5 and its centre 0.433 behind the wall line. The loop
    // runs from 115 down to 60 degrees in steps of 5; its last point is (0.25, 0), and the bulge
    // reaches y = 0.067.
    const double cy = -std::sqrt(3.0) * r, half = kPi / 6;
    GPathMoveToXY(path, -r, 0);
    for (int i = 1; i <= 12; i++) {
        const double a = kPi / 2 + half - i * half / 6;
        GPathLineToXY(path, 2 * r * std::cos(a), cy + 2 * r * std::sin(a));
    }
    GPathLineToXY(path, -r, 0);
    EndGPath(path, 1);
    SetGraphFillColor(path, GetSurfaceRGB(h, "Plafond"));
    return g;
}

// The start point itself is not added: the path must already stand at the angle from, or an extra
// edge leads to the first step. A negative sweep runs clockwise.
void Arc(Graph* path, double cy, double r, double from, double sweep)
{
    for (int i = 1; i <= 12; i++) {
        const double a = from + sweep * i / 12;
        GPathLineToXY(path, r * std::cos(a), cy + r * std::sin(a));
    }
}

Graph* LampettGraph(const PropertyHolder* h)
{
    Graph* g = NewGraph();
    Graph* plate = AddGRect(g, -0.04, 0, 0.08, 0.09, &gd::None);
    SetGraphFillColor(plate, GetSurfaceRGB(h, "LampettBracket"));
    for (double x : {-1.0, 1.0}) {
        Graph* arm = AddGVector(g, 0.04 * x, 0.07, 0.058 * x, 0.07, &gd::None);
        SetGraphLineWidth(arm, 18);
    }
    // The shade: a U 4 mm thick round the point (0, 0.13).
    Graph* shade = AddGPath(g, 0, 0, 1, &gd::GPath);
    // One closed outline: up the inner left side, clockwise over the inner half circle, down the
    // right, 4 mm outwards, then back counter-clockwise over the outer one. The opposite sweeps
    // keep the outline from crossing itself.
    GPathMoveToXY(shade, -0.058, 0.05);
    GPathLineToXY(shade, -0.058, 0.13);
    Arc(shade, 0.13, 0.058, kPi, -kPi);
    GPathLineToXY(shade, 0.058, 0.05);
    GPathLineToXY(shade, 0.062, 0.05);
    GPathLineToXY(shade, 0.062, 0.13);
    Arc(shade, 0.13, 0.062, 0, kPi);
    GPathLineToXY(shade, -0.062, 0.05);
    EndGPath(shade, 1);
    SetGraphFillColor(shade, GetSurfaceRGB(h, "LampettShade"));
    return g;
}

Graph* LampettSecond()
{
    Graph* g = NewGraph();
    // As wide as the shade outside, 2 * 0.062, and just deeper than its top at 0.13 + 0.062 =
    // 0.192.
    AddGRect(g, -0.062, 0, 0.124, 0.2, &gd::None);
    return g;
}

// The one snap, facing the wall: the walls' side lines take it.
Snap* WallSnap(Snap* list)
{
    if (list) BeginSnapReshape(list);
    Snap* snap = NewSnapXY(kPkg, GetBasicSnapClass(), nullptr, 0, 0, 3 * kPi / 2, &zt::WallUpLine,
                           &zn::none);
    AddSnapType1(snap, &zt::WallDownLine);
    return list ? list : snap;
}

void Rebuild(Snapper* lamp)
{
    if (IsLampett(lamp))
        PutObjGraphs(lamp, LampettGraph(lamp), LampettSecond());
    else
        PutObjGraphs(lamp, WallLampGraph(lamp), WallLampGraph(lamp));
}

// ---- slots ----

void Reshape(Snapper* lamp)
{
    const bool lampett = IsLampett(lamp);
    // The parent goes first, so that the graphs and the snap set below are the ones that remain.
    if (auto parent = Parent<void (*)(Snapper*)>(lampett, kStdReshape)) parent(lamp);
    Rebuild(lamp);
    WallSnap(lamp->snap);
    if (!lampett) MakeCenterDrawAttach(lamp);
    InvalidateBoundBox(lamp);
}

void Drop(Snapper* lamp, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(IsLampett(lamp), kStdDrop))
        parent(lamp, p);
    Reshape(lamp);
}

// Away from a wall: onto a superdraw line, arc or ellipse near the point, turned along it;
// without one the parent's way.
void DontSnap(Snapper* lamp, PointValue p)
{
    if (std::fabs(p.x) > 1e-10 || std::fabs(p.y) > 1e-10) {
        PutAnimateOffset(PointValue {0, 0});
        AnimatePos(lamp, p);
    }
    PointValue at {};
    double angle = 0;
    Snapper* owner = nullptr;
    int32_t isPoint = 0;
    // A hit ends the step here, so the parent's own placing cannot move the lamp off the line
    // again.
    if (FindFeatureSnap(lamp, p.x, p.y, &at, &angle, &owner, &isPoint)) {
        AnimatePosRot(lamp, at, angle);
        return;
    }
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(IsLampett(lamp), kStdDontSnap))
        parent(lamp, p);
}

void ShowMessage(Snapper* lamp)
{
    char h[30], line[100];
    FormatDist(h, 30, Real(lamp, &sp::LightHeight));
    mSafeSPrintf(line, "%s\n%s %s", Rs(IsLampett(lamp) ? "LampettLabel" : "WallLamp1Info"),
                 Rs("Height"), h);
    PutLampStatus(line);
}

void GetLight3D(Snapper* lamp, int32_t)
{
    if (!LampInt(lamp, &zp::LightOn)) return;
    const double b = Real(lamp, &sp::LightBrightness), h = Real(lamp, &sp::LightHeight);
    const PointValue p = lamp->p;
    const double room = lamp->rot + kPi / 2;
    if (IsLampett(lamp)) {
        const PointValue at = GetPolarPoint(p, room, 0.3);
        // Heights enter 3D negated. The light is at the arm's end, in the middle of the shade that
        // Get3D builds: for a light height of 1.7 the tube runs from 1.5 to 1.75 and the light is
        // at 1.625. Whoever moves the shade has to move the light with it.
        const double z = -(h - 0.075);
        // Two wide spots at one place look opposite ways, into the room and at the wall. Their
        // targets share the light's z, so both beams are level.
        for (double towards : {room, room + kPi}) {
            const PointValue to = GetPolarPoint(p, towards, 1);
            AddLampSpotLight(lamp, at.x, at.y, z, to.x, to.y, z, kDeg179, b / 280, true);
        }
        return;
    }
    // The second light 0.25 into the room, whichever way the wall runs.
    const PointValue front = TransformObjPos(lamp, PointValue {0, 0.25});
    AddLampPointLight(lamp, p.x, p.y, -h, b / 200);
    AddLampPointLight(lamp, front.x, front.y, -h, b / 200);
}

void Part(Snapper* lamp, pseq* parts, Obj3D prim, const char* surface)
{
    // A null primitive is left out before it is dressed, so one solid that was not made does not
    // cost the lamp its others.
    if (!prim) return;
    DressSolid3D(lamp, prim, surface);
    NoShadowPrim3D(prim);
    AppendPSeq(parts, reinterpret_cast<void*>(prim));
}

// A flat shell on the wall beside the light, or the bracket, arm and open shade of the Lampett.
intptr_t Get3D(Snapper* lamp, int32_t)
{
    const double h = Real(lamp, &sp::LightHeight);
    pseq* parts = NewPSeq(4);
    auto at = [&](double x, double y) { return TransformObjPos(lamp, PointValue {x, y}); };
    if (IsLampett(lamp)) {
        const PointValue wall = at(0, 0.005), arm = at(0, 0.3);
        Part(lamp, parts,
             ClosedCyl3D(wall.x, wall.y, -(h - 0.14), wall.x, wall.y, -(h - 0.02), 0.04),
             "LampettBracket");
        Part(lamp, parts,
             ClosedCyl3D(wall.x, wall.y, -(h - 0.09), arm.x, arm.y, -(h - 0.09), 0.006),
             "LampettBracket");
        Part(lamp, parts, Cyl3D(arm.x, arm.y, -(h - 0.2), arm.x, arm.y, -(h + 0.05), 0.06),
             "LampettShade");
    } else {
        const double r = Real(lamp, &zcp::radius);
        // The shell stands 3 cm off the wall, 2r wide and 24 cm high, centred on the light height.
        // Its corners are listed in order round the edge.
        const PointValue left = at(-r, 0.03), right = at(r, 0.03);
        const float quad[] = {float(left.x),  float(left.y),  float(-(h - 0.12)),
                              float(right.x), float(right.y), float(-(h - 0.12)),
                              float(right.x), float(right.y), float(-(h + 0.12)),
                              float(left.x),  float(left.y),  float(-(h + 0.12))};
        Part(lamp, parts, Polygon3D(quad, 4), "Plafond");
        const PointValue foot = at(0, 0.005), top = at(0, 0.03);
        Part(lamp, parts, ClosedCyl3D(foot.x, foot.y, -h, top.x, top.y, -h, 0.03), "Plafond");
    }
    // An empty sequence has last below first and gives 0, no body. The sequence is a carrier and
    // is deleted after the list has been made from it.
    Obj3D body = parts->last >= parts->first ? NewPrimListFromPSeq3D(parts) : 0;
    DeleteSeq(parts);
    return static_cast<intptr_t>(body);
}

void Parts(Snapper* lamp, ItemList* list)
{
    const char* key = IsLampett(lamp) ? "Lampett" : "WallLamp";
    if (FindTuplePkg("StdCommon", "StdComponents", key)) AddStdComponentItem(list, key, nullptr);
}

Graph* ToolboxShape(Snapper* lamp)
{
    Rebuild(lamp);
    // A copy is scaled, so the lamp's own graph keeps its true size.
    Graph* shown = CopyGraph(GetObjGraph(lamp));
    // Screens up to 800 pixels wide get the picture doubled. The Lampett's factors are twice the
    // other lamp's because its symbol is only 0.124 wide, against 0.5 for WallLamp1 at its default
    // radius.
    const bool small = ZrScreenWidth() < 801;
    if (IsLampett(lamp)) return PutGraphScale(shown, small ? 4 : 2);
    return small ? PutGraphScale(shown, 2) : shown;
}

SnapperClass* MakeClass(const char* name, bool lampett)
{
    SnapperClass* klass = NewSnapperClass(kPkg, name, ParentClass(lampett), nullptr, nullptr);
    SetClassOwnGraphs(klass);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    PutLampLightDefaults(klass, lampett ? 5 : 3, 60);
    PutRealProp(klass, &sp::LightHeight, 1.7);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdGetLight3D, &GetLight3D);
    SetStdSlot(klass, kStdClick2, &OpenLightSetup);
    SetStdSlot(klass, kStdGetContextMenu, &AddLightSetupMenu);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    return klass;
}

}  // namespace

void InitWallLamp1Class()
{
    SnapperClass* klass = MakeClass("WallLamp1", false);
    // Radius and surface are put on the class before WallLampGraph reads them. A missing radius
    // counts as 0, which would shrink the class's symbol to a point.
    PutRealProp(klass, &zcp::radius, 0.25);
    const LampSurface surface {"Plafond", "SrfPlafond", kSurfaceRgb, 1, 3, "White", nullptr};
    PutLampSurfaces(klass, &surface, 1);
    PutClassGraphs(klass, WallLampGraph(klass), WallLampGraph(klass));
    PutClassSnaps(klass, WallSnap(nullptr), 0.9, MakeCenterDrawAttach(nullptr));
}

void InitLampettClass()
{
    SnapperClass* klass = MakeClass("Lampett", true);
    PutStrProp(klass, &sp::LightShadowResolution, "Low");
    const LampSurface surfaces[] = {
        {"LampettShade", "SrfLampettShade", kSurfaceState, 1, 3, "White", "White"},
        {"LampettBracket", "SrfLampettBracket", kSurfaceState, 1, 3, "White", "White"}};
    // The surfaces again come before the graph that fills with their colours. No radius is set,
    // since the Lampett's symbol and solids have fixed measures.
    PutLampSurfaces(klass, surfaces, 2);
    PutClassGraphs(klass, LampettGraph(klass), LampettSecond());
    PutClassSnaps(klass, WallSnap(nullptr), 0.9, nullptr);
}
