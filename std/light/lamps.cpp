// The table and floor lamps, one table row per class.
#include "std/light/lamps.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/parts.h"
#include "std/common/solids/solid.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/spot/class.h"
#include "std/common/t3d/sun/class.h"
#include "std/light/lampkit.h"

// Builds seven lamp classes from one table: each row holds a class's settings, surfaces and snap,
// and the functions for its plan symbol, light and body. InitRow turns a row into a class and
// installs the shared slots. Each slot then finds the row again from the lamp's class through
// RowOf and calls the row's functions, so a lamp's peculiarities stay in its row. In the 3D
// functions z is minus the height above the floor, so a smaller z is higher up. The radius snaps
// and the toolbox picture are offered to other code too.
ZR_SOURCE_NAME("std/light/lamps");

namespace {

constexpr const char* kPkg = "StdCommonLight";
constexpr double kPi = 3.141592653589793;
constexpr double kWide = 2.792526803190927;   // 160 degrees
constexpr double kWidest = 3.12413936106985;  // 179 degrees

namespace sp = StdCommonProp;

using SurfaceRow = LampSurface;

// The place and angle of the snap in the lamp's own frame. The values belong to the plan symbol:
// Lamp has its snap at 0.2, the radius of its outer circle.
struct SnapRow {
    EnumSym name;
    double x, y, angle;
};

struct LampRow;
using GraphFn = Graph* (*)(const PropertyHolder* holder, const LampRow& row);
using LightFn = void (*)(const Snapper* lamp);
using BodyFn = void (*)(Snapper* lamp, pseq* parts);

struct LampRow {
    // Also the key by which InitRow finds the row and by which ShowMessage and Parts tell the
    // lamps apart.
    const char* name;
    bool radius;       // parent RadiusCenterClass
    bool secondLayer;  // drawn also in second layer 0
    int32_t lampType;
    double brightness;
    bool copyTo25D;
    // A class with one surface leaves the second row empty, and PutLampSurfaces skips it for its
    // null name.
    SurfaceRow surfaces[2];
    const char* shade;  // the surface whose colour is the plan symbol's main colour
    const char* foot;   // its second colour, or null
    // Called with the class while it is being set up and with a lamp later on, so they may read
    // properties and surfaces of the holder but nothing that only a lamp has.
    GraphFn plan, second;
    SnapRow snap;  // unused for the radius lamp
    LightFn light;
    BodyFn body;
};

const LampRow* RowOf(const Snapper* obj);

template <class Fn> Fn Parent(const LampRow& row, int32_t slot)
{
    // Picks the same parent class as InitRow does, so a slot replaced here can still call the one
    // it replaced. The result may be null and is tested by the callers.
    return ClassSlot<Fn>("ZR", row.radius ? "RadiusCenterClass" : "ObjCenterClass", slot);
}

double Real(const PropertyHolder* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
rgb Colour(const PropertyHolder* holder, const char* surface)
{
    // Without a surface name the palette colour 3 stands in, so a row may leave its foot null.
    return surface ? GetSurfaceRGB(holder, surface) : GetIndexColor(3);
}

// ---- plan symbols ----

Graph* Circle(Graph* graph, double r, rgb fill, bool dashed, bool filled = true)
{
    Graph* c = AddGCircle(graph, 0, 0, r, &gd::None);
    if (filled) SetGraphFillColor(c, fill);
    if (dashed) SetGraphLineType(c, 2);
    return c;
}

// The corner (x, y) is the lowest in both directions; w and h extend from it.
Graph* Rect(Graph* graph, double x, double y, double w, double h, rgb fill)
{
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveToXY(path, x, y);
    GPathLineToXY(path, x + w, y);
    GPathLineToXY(path, x + w, y + h);
    GPathLineToXY(path, x, y + h);
    EndGPath(path, 1);
    SetGraphFillColor(path, fill);
    return path;
}

Graph* LampGraph(const PropertyHolder* h, const LampRow& row)
{
    Graph* g = NewGraph();
    const rgb s = Colour(h, row.shade);
    Circle(g, 0.2, s, false);
    Circle(g, 0.15, s, true);
    Circle(g, 0.07, Colour(h, row.foot), false);
    return g;
}

Graph* Lamp2Graph(const PropertyHolder* h, const LampRow& row)
{
    Graph* g = NewGraph();
    const rgb c = Colour(h, row.shade);
    Circle(g, 0.075, c, false);
    Circle(g, 0.03, GetIndexColor(14), false);
    // The foot circle lies at the origin and the arm leads to the left. This piece covers x from
    // -0.3525 to -0.2025 and the bar below it x from -0.3025 to -0.0525, so the bar runs into both
    // the piece and the circle. The row's snap at -0.3675 sits 0.015 beyond the left edge and is
    // turned by half a circle.
    Rect(g, -0.3525, -0.05, 0.15, 0.1, c);
    Rect(g, -0.3025, -0.005, 0.25, 0.01, c);
    return g;
}

Graph* SaucerGraph(const PropertyHolder* h, const LampRow& row)
{
    Graph* g = NewGraph();
    // The one circle here that follows the lamp's size. InitRow must therefore set the radius on
    // the class before it asks for this graph.
    Circle(g, Real(h, &zcp::radius), Colour(h, row.shade), false);
    Circle(g, 0.035, GetIndexColor(13), false);
    // This circle and the next have no fill, so the colour 0 passed for them is not used.
    Circle(g, 0.01, 0, false, false);
    Circle(g, 0.1, 0, true, false);
    return g;
}

Graph* RoundFloorGraph(double outer, double dashed, double inner, rgb s, rgb f)
{
    // The first two circles share the shade colour; the dashed one marks an edge within the symbol
    // and the last is the foot or stem.
    Graph* g = NewGraph();
    Circle(g, outer, s, false);
    Circle(g, dashed, s, true);
    Circle(g, inner, f, false);
    return g;
}

Graph* FloorLampGraph(const PropertyHolder* h, const LampRow& row)
{
    return RoundFloorGraph(0.3, 0.23, 0.1, Colour(h, row.shade), Colour(h, row.foot));
}
Graph* FloorLamp2Graph(const PropertyHolder* h, const LampRow& row)
{
    return RoundFloorGraph(0.16, 0.15, 0.02, Colour(h, row.shade), GetIndexColor(3));
}
Graph* ZigZagGraph(const PropertyHolder* h, const LampRow& row)
{
    return RoundFloorGraph(0.115, 0.15, 0.008, Colour(h, row.shade), GetIndexColor(3));
}

Graph* PlainCircle(double r)
{
    Graph* g = NewGraph();
    AddGCircle(g, 0, 0, r, &gd::None);
    return g;
}
Graph* SmallDisc(const PropertyHolder*, const LampRow&) { return NewSmallDiscGraph(); }
Graph* Circle03(const PropertyHolder*, const LampRow&) { return PlainCircle(0.3); }
Graph* Circle016(const PropertyHolder*, const LampRow&) { return PlainCircle(0.16); }
Graph* Circle0115(const PropertyHolder*, const LampRow&) { return PlainCircle(0.115); }
// Draws the plan anew instead of handing out the first graph, so that the two graphs of a class or
// lamp are separate objects.
Graph* SamePlan(const PropertyHolder* h, const LampRow& row) { return row.plan(h, row); }

// Takes exactly four corners and draws the line back to the first one itself.
Graph* Outline(Graph* g, const PointValue (&p)[4], bool dashed)
{
    Graph* path = AddGPath(g, 0, 0, 1, &gd::None);
    GPathMoveToXY(path, p[0].x, p[0].y);
    for (int i = 1; i < 4; i++) GPathLineToXY(path, p[i].x, p[i].y);
    GPathLineToXY(path, p[0].x, p[0].y);
    EndGPath(path, 1);
    if (dashed) SetGraphLineType(path, 2);
    return path;
}

Graph* SwingGraph(const PropertyHolder* h, const LampRow& row)
{
    Graph* g = NewGraph();
    // Unlike the round lamps, this one has its origin in a corner. The outline repeats the width
    // of 0.8 and the depth of 0.34 that InitRow gives the class, and the row's snap at (0.8, 0.17)
    // is the middle of its right side; these numbers have to change together.
    SetGraphFillColor(Outline(g, {{0, 0}, {0, 0.34}, {0.8, 0.34}, {0.8, 0}}, false),
                      Colour(h, row.shade));
    // Inset by 0.044 at the ends and 0.085 at the sides: 0.8 - 0.044 = 0.756 and 0.34 - 0.085 =
    // 0.255.
    Outline(g, {{0.044, 0.085}, {0.044, 0.255}, {0.756, 0.255}, {0.756, 0.085}}, true);
    return g;
}
Graph* SwingSecond(const PropertyHolder*, const LampRow&)
{
    Graph* g = NewGraph();
    Outline(g, {{0, 0}, {0, 0.34}, {0.8, 0.34}, {0.8, 0}}, true);
    return g;
}

// ---- lights ----

double StandOn(const Snapper* lamp) { return Real(lamp, &zp::z); }
// The raw setting; each light function divides it by a number of its own. With the default of 60,
// Lamp gives 60 / 100 = 0.6 and each of the two bulbs of Saucer 60 / 150 = 0.4.
double B(const Snapper* lamp) { return Real(lamp, &sp::LightBrightness); }

void AddSpot(const Snapper* lamp, PointValue at, double z, double tz, double cone, double intensity,
             bool soft)
{
    // Source and target share x and y, so the light is vertical: it points up when tz is less than
    // z and down when it is greater.
    AddLampSpotLight(lamp, at.x, at.y, z, at.x, at.y, tz, cone, intensity, soft);
}

void LampLight(const Snapper* l)
{
    // The bulb at 0.21 lies within the open shade that LampBody puts between 0.13 and 0.33; moved
    // out of that range, it would no longer shine from inside the shade.
    AddLampPointLight(l, l->p.x, l->p.y, StandOn(l) - 0.21, B(l) / 100);
}
void Lamp2Light(const Snapper* l)
{
    AddLampPointLight(l, l->p.x, l->p.y, StandOn(l) - 0.46, B(l) / 200);
}
void SaucerLight(const Snapper* l)
{
    // The two bulbs sit across the bowl in the lamp's own frame, so they turn with it.
    const double z = StandOn(l) - (Real(l, &zcs::height) - 0.22);
    for (double dx : {-0.09, 0.09}) {
        const PointValue p = TransformObjPos(l, PointValue {dx, 0});
        AddLampPointLight(l, p.x, p.y, z, B(l) / 150);
    }
}
void FloorLampLight(const Snapper* l)
{
    AddLampPointLight(l, l->p.x, l->p.y, StandOn(l) - 1.2, B(l) / 100);
}
void FloorLamp2Light(const Snapper* l)
{
    const double h = StandOn(l) - 1.75;
    // Shines up: on the floor h is -1.75 and the target 1.5 * -1.75 = -2.625, which is higher. The
    // source lies inside the bowl, whose bottom is at 1.7 and whose rim is at 1.8.
    AddSpot(l, l->p, h, 1.5 * h, kWide, B(l) / 50, false);
}
void SwingLight(const Snapper* l)
{
    // The origin is a corner, so the middle is half the width and half the depth away, carried
    // through the lamp's frame to follow a turned lamp.
    const PointValue p =
        TransformObjPos(l, PointValue {Real(l, &zcs::width) / 2, Real(l, &zcs::depth) / 2});
    // The source is 0.15 below the bar: a height of 1.8 gives 0.15 - 1.8 = -1.65. Heights count
    // from z 0 here, as they do in SwingBody.
    const double h = 0.15 - Real(l, &zcs::height);
    // Aims at z 0, that is down to the floor. The second light aims at twice the height, -3.3 for
    // the default, so it points up; its cone is wider and its intensity twice as great.
    AddSpot(l, p, h, 0, kWide, B(l) / 80, true);
    AddSpot(l, p, h, 2 * h, kWidest, B(l) / 40, true);
}
void ZigZagLight(const Snapper* l)
{
    AddLampPointLight(l, l->p.x, l->p.y, StandOn(l) - 1.3, B(l) / 150);
}

// ---- bodies: simple parts in the surfaces' materials, casting no shadow, open where the light
// is ----

void Part(Snapper* lamp, pseq* parts, Obj3D prim, const char* surface)
{
    // A primitive that could not be made is left out, and the rest of the lamp is still built.
    if (!prim) return;
    DressSolid3D(lamp, prim, surface);
    NoShadowPrim3D(prim);
    // The sequence holds pointers, so the handle is stored as one; Get3D passes the whole sequence
    // on to become a single body.
    AppendPSeq(parts, reinterpret_cast<void*>(prim));
}

// A foot disc, a stem and an open shade (a tube without ends) around the light, at the lamp's
// place: heights above its stand-on level, negated for the 3D kernel.
void RoundLamp(Snapper* l, pseq* parts, double footR, double stemTop, double shadeR,
               double shadeLow, double shadeHigh, const char* shade, const char* foot)
{
    const double x = l->p.x, y = l->p.y, z = StandOn(l);
    // The disc ends at 0.02, where the stem begins. Without a foot surface both take the shade's.
    Part(l, parts, ClosedCyl3D(x, y, z, x, y, z - 0.02, footR), foot ? foot : shade);
    Part(l, parts, Cyl3D(x, y, z - 0.02, x, y, z - stemTop, 0.01), foot ? foot : shade);
    Part(l, parts, Cyl3D(x, y, z - shadeLow, x, y, z - shadeHigh, shadeR), shade);
}

void LampBody(Snapper* l, pseq* p)
{
    // Foot radius 0.07, stem up to 0.15, shade radius 0.15 from 0.13 to 0.33: the stem reaches
    // 0.02 into the shade.
    RoundLamp(l, p, 0.07, 0.15, 0.15, 0.13, 0.33, "LampShade", "LampFoot");
}
void Lamp2Body(Snapper* l, pseq* p)
{
    const double x = l->p.x, y = l->p.y, z = StandOn(l);
    Part(l, p, ClosedCyl3D(x, y, z, x, y, z - 0.02, 0.075), "DeskLamp");
    Part(l, p, Cyl3D(x, y, z - 0.02, x, y, z - 0.5, 0.01), "DeskLamp");
    // The head above the bulb, open below.
    Part(l, p, Cyl3D(x, y, z - 0.44, x, y, z - 0.52, 0.06), "DeskLamp");
}
void SaucerBody(Snapper* l, pseq* p)
{
    const double h = Real(l, &zcs::height), r = Real(l, &zcp::radius);
    const double x = l->p.x, y = l->p.y, z = StandOn(l);
    // Everything is measured down from the top, so a change of height lengthens the foot and keeps
    // the bowl 0.18 high: from 0.2 to 0.38 at the default of 0.5.
    Part(l, p, ClosedCyl3D(x, y, z, x, y, z - (h - 0.3), 0.035), "LampFoot");
    Part(l, p, Cyl3D(x, y, z - (h - 0.3), x, y, z - (h - 0.12), r), "LampShade");
}
void FloorLampBody(Snapper* l, pseq* p)
{
    // The stem ends at 1.05, just where the shade begins, and the bulb of FloorLampLight hangs at
    // 1.2 within the shade.
    RoundLamp(l, p, 0.1, 1.05, 0.23, 1.05, 1.4, "LampShade", "LampFoot");
}
void FloorLamp2Body(Snapper* l, pseq* p)
{
    const double x = l->p.x, y = l->p.y, z = StandOn(l);
    Part(l, p, ClosedCyl3D(x, y, z, x, y, z - 0.02, 0.15), "LampFoot");
    Part(l, p, Cyl3D(x, y, z - 0.02, x, y, z - 1.7, 0.012), "LampFoot");
    // The bowl below the bulb, open above.
    Part(l, p, Disk3D(x, y, z - 1.7, 0, 0, 1, 0.16), "LampShade");
    Part(l, p, Cyl3D(x, y, z - 1.7, x, y, z - 1.8, 0.16), "LampShade");
}
void SwingBody(Snapper* l, pseq* p)
{
    const double h = Real(l, &zcs::height), w = Real(l, &zcs::width), d = Real(l, &zcs::depth);
    // Two posts at the ends and a bar above the light, in the lamp's frame.
    for (double u : {0.04, w - 0.04}) {
        // With the default width the posts stand at 0.04 and 0.76, both halfway across the depth.
        // They reach from z 0 to the full height, where the bar joins the same two points.
        const PointValue q = TransformObjPos(l, PointValue {u, d / 2});
        Part(l, p, ClosedCyl3D(q.x, q.y, 0, q.x, q.y, -h, 0.015), "FloorLamp");
    }
    const PointValue a = TransformObjPos(l, PointValue {0.04, d / 2});
    const PointValue b = TransformObjPos(l, PointValue {w - 0.04, d / 2});
    Part(l, p, ClosedCyl3D(a.x, a.y, -h, b.x, b.y, -h, 0.02), "FloorLamp");
}
void ZigZagBody(Snapper* l, pseq* p)
{
    // The stem ends at 1.25, inside the shade that runs from 1.2 to 1.48 and below the bulb at
    // 1.3.
    RoundLamp(l, p, 0.115, 1.25, 0.115, 1.2, 1.48, "LampShade", "LampFoot");
}

// clang-format off
const LampRow kRows[] = {
    {"Lamp", false, true, 1, 60, true,
     {{"LampShade", "SrfLampShade", kSurfaceState, 1, 0, nullptr, "MatteBlue"},
      {"LampFoot", "SrfLampFoot", kSurfaceRgb, 1, 2, "Grey", nullptr}},
     "LampShade", "LampFoot", &LampGraph, &SmallDisc, {&zn::center, 0.2, 0, 0}, &LampLight, &LampBody},
    {"Lamp2", false, true, 1, 40, true,
     {{"DeskLamp", "SrfDeskLamp", kSurfaceState, 1, 0, nullptr, "White"}, {}},
     "DeskLamp", nullptr, &Lamp2Graph, &SamePlan, {&zn::none, -0.3675, 0, kPi}, &Lamp2Light, &Lamp2Body},
    {"Saucer", true, false, 1, 60, true,
     {{"LampShade", "SrfLampShade", kSurfaceState, 1, 0, nullptr, "MilkGlass"},
      {"LampFoot", "SrfLampFoot", kSurfaceState, 0, 0, nullptr, "BlackBirch"}},
     "LampShade", nullptr, &SaucerGraph, &SamePlan, {}, &SaucerLight, &SaucerBody},
    {"FloorLamp", false, true, 2, 60, false,
     {{"LampShade", "SrfLampShade", kSurfaceState, 1, 0, nullptr, "MatteBlue"},
      {"LampFoot", "SrfLampFoot", kSurfaceRgb, 1, 2, "Grey", nullptr}},
     "LampShade", "LampFoot", &FloorLampGraph, &Circle03, {&zn::center, 0.3, 0, 0}, &FloorLampLight, &FloorLampBody},
    {"FloorLamp2", false, true, 2, 60, false,
     {{"LampShade", "SrfLampShade", kSurfaceState, 1, 0, nullptr, "MatteBlue"},
      {"LampFoot", "SrfLampFoot", kSurfaceRgb, 0, 2, "Grey", nullptr}},
     "LampShade", nullptr, &FloorLamp2Graph, &Circle016, {&zn::center, 0.16, 0, 0}, &FloorLamp2Light, &FloorLamp2Body},
    {"SwingFloor", false, false, 2, 60, false,
     {{"FloorLamp", "SrfFloorLamp", kSurfaceState, 0, 0, nullptr, "WhitePlastic"}, {}},
     "FloorLamp", nullptr, &SwingGraph, &SwingSecond, {&zn::none, 0.8, 0.17, 0}, &SwingLight, &SwingBody},
    {"ZigZag", false, true, 2, 60, false,
     {{"LampShade", "SrfLampShade", kSurfaceState, 1, 0, nullptr, "MatteBlue"},
      {"LampFoot", "SrfLampFoot", kSurfaceState, 0, 0, nullptr, "Black"}},
     "LampShade", nullptr, &ZigZagGraph, &Circle0115, {&zn::center, 0.115, 0, 0}, &ZigZagLight, &ZigZagBody},
};
// clang-format on

const LampRow* RowByName(const char* name)
{
    // Gives null for an unknown name. InitRow uses the result without a test, so the names passed
    // to it must stand in the table.
    for (const LampRow& row : kRows)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

const LampRow* RowOf(const Snapper* obj)
{
    for (const LampRow& row : kRows) {
        auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, row.name));
        // Matches the lamp's own class, not its ancestors: an object of a derived class has no row
        // here, and the slots below then do nothing or return null or 0. A null object has no row
        // either.
        if (klass && obj && obj->klass == klass) return &row;
    }
    return nullptr;
}

Snap* LampSnaps(const LampRow& row, Snap* list, double radius)
{
    // The radius lamp has stretch handles in place of the row's snap.
    if (row.radius) return MakeRadiusLampSnaps(list, radius);
    // One function both makes and reshapes the snaps. With a list it is opened for reshaping
    // before the snap is given its values, and the list itself is returned; without one the new
    // snap is the result.
    if (list) BeginSnapReshape(list);
    Snap* snap = NewSnapXY(kPkg, GetBasicSnapClass(), nullptr, row.snap.x, row.snap.y,
                           row.snap.angle, nullptr, row.snap.name);
    return list ? list : snap;
}

void Rebuild(Snapper* lamp, const LampRow& row)
{
    PutObjGraphs(lamp, row.plan(lamp, row), row.second(lamp, row));
    // The new graphs may cover another area than the old ones, so the stored box no longer holds.
    InvalidateBoundBox(lamp);
}

// ---- slots ----

void Reshape(Snapper* lamp)
{
    const LampRow* row = RowOf(lamp);
    if (!row) return;
    // Runs first, so that the graphs and snaps below are built from the sizes the parent leaves
    // behind.
    if (auto parent = Parent<void (*)(Snapper*)>(*row, kStdReshape)) parent(lamp);
    Rebuild(lamp, *row);
    // The radius matters to Saucer alone; for the other lamps LampSnaps takes the place from the
    // row.
    LampSnaps(*row, lamp->snap, Real(lamp, &zcp::radius));
    MakeCenterDrawAttach(lamp);
    // Needed again after Rebuild, because the snaps and the attachment were changed since.
    InvalidateBoundBox(lamp);
}

void Drop(Snapper* lamp, PointValue p)
{
    const LampRow* row = RowOf(lamp);
    if (!row) return;
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(*row, kStdDrop)) parent(lamp, p);
    StandOnObjUnder(lamp, p);
    // Comes last, so the lamp is rebuilt from the place and level that the two steps before have
    // settled.
    Reshape(lamp);
}

// The top as a z value, hence the minus sign: a height of 0.5 gives -0.5.
double SaucerTop(Snapper* lamp, PointValue) { return -Real(lamp, &zcs::height); }

const char* Rs(const char* key) { return GetRs(kPkg, key); }

void ShowMessage(Snapper* lamp)
{
    const LampRow* row = RowOf(lamp);
    if (!row) return;
    // Two buffers, because one message can hold two distances and both texts must be there when
    // the line is put together.
    char a[30], b[30], line[100];
    auto dist = [](char* out, double m) { return FormatDist(out, 30, m); };
    const char* name = row->name;
    // Sizes that cannot be changed are written as numbers, while Saucer and SwingFloor read theirs
    // from the lamp. The last branch takes whatever is left, which is ZigZag, so a new row needs a
    // branch of its own.
    if (!std::strcmp(name, "Lamp"))
        mSafeSPrintf(line, "%s\n%s %s %s %s", Rs("LampInfo"), Rs("Height"), dist(a, 0.4),
                     Rs("Radius"), dist(b, 0.2));
    else if (!std::strcmp(name, "Lamp2"))
        mSafeSPrintf(line, "%s\n%s %s", Rs("Lamp2Info"), Rs("Height"), dist(a, 0.5));
    else if (!std::strcmp(name, "Saucer"))
        mSafeSPrintf(line, "%s %s\n%s %s %s %s", Rs("SaucerLabel"), Rs("SaucerInfo"), Rs("Height"),
                     dist(a, Real(lamp, &zcs::height)), Rs("Radius"),
                     dist(b, Real(lamp, &zcp::radius)));
    else if (!std::strcmp(name, "FloorLamp"))
        mSafeSPrintf(line, "%s\n%s %s %s %s", Rs("FloorLampInfo"), Rs("Height"), dist(a, 1.4),
                     Rs("Radius"), dist(b, 0.3));
    else if (!std::strcmp(name, "FloorLamp2"))
        mSafeSPrintf(line, "%s %s\n%s %s %s %s", Rs("FloorLamp2Label"), Rs("FloorLamp2Info"),
                     Rs("Height"), dist(a, 1.8), Rs("Radius"), dist(b, 0.16));
    else if (!std::strcmp(name, "SwingFloor"))
        mSafeSPrintf(line, "%s\n%s %s %s %s", Rs("SwingInfo"), Rs("Width"),
                     dist(a, Real(lamp, &zcs::width)), Rs("Depth"),
                     dist(b, Real(lamp, &zcs::depth)));
    else
        mSafeSPrintf(line, "%s %s\n%s %s %s %s", Rs("ZigZagLabel"), Rs("ZigZagInfo"), Rs("Height"),
                     dist(a, 1.48), Rs("Radius"), dist(b, 0.115));
    PutLampStatus(line);
}

void GetLight3D(Snapper* lamp, int32_t)
{
    const LampRow* row = RowOf(lamp);
    // A lamp that is switched off adds nothing to the scene but keeps its body, since Get3D does
    // not look at this setting.
    if (!row || !LampInt(lamp, &zp::LightOn)) return;
    row->light(lamp);
}

intptr_t Get3D(Snapper* lamp, int32_t)
{
    const LampRow* row = RowOf(lamp);
    if (!row) return 0;
    pseq* parts = NewPSeq(6);
    row->body(lamp, parts);
    // If no part could be made the sequence is empty and the result is 0 instead of an empty list.
    Obj3D body = parts->last >= parts->first ? NewPrimListFromPSeq3D(parts) : 0;
    DeleteSeq(parts);
    return static_cast<intptr_t>(body);
}

void Parts(Snapper* lamp, ItemList* list)
{
    const LampRow* row = RowOf(lamp);
    // A lamp the components table does not list gives no line.
    if (!row || !FindTuplePkg("StdCommon", "StdComponents", row->name)) return;
    // This lamp alone carries its size in the note; the others are listed by name.
    if (std::strcmp(row->name, "SwingFloor") != 0) {
        AddStdComponentItem(list, row->name, nullptr);
        return;
    }
    char w[30], d[30], note[64];
    FormatDist(w, 30, Real(lamp, &zcs::width));
    FormatDistUnit(d, 30, Real(lamp, &zcs::depth), 1);
    // Each text has at most 29 characters, so with the x between them and the terminator the note
    // needs 60 of its 64.
    mSafeSPrintf(note, "%sx%s", w, d);
    AddStdComponentItem(list, row->name, note);
}

Graph* ToolboxShape(Snapper* lamp)
{
    const LampRow* row = RowOf(lamp);
    if (!row) return nullptr;
    Rebuild(lamp, *row);
    // A copy, so the picture outlives the lamp it was drawn from; MakeLampToolboxPicture deletes
    // its lamp right afterwards.
    Graph* shown = CopyGraph(GetObjGraph(lamp));
    // Screens up to 800 wide get the picture with scale 2, wider ones get it unchanged.
    return ZrScreenWidth() < 801 ? PutGraphScale(shown, 2) : shown;
}

void InitRow(const char* name)
{
    const LampRow& row = *RowByName(name);
    auto* parent = static_cast<SnapperClass*>(
        GetClass("ZR", row.radius ? "RadiusCenterClass" : "ObjCenterClass"));
    // The order below matters: sizes and surfaces go on the class first, because the plan
    // functions called near the end read the radius and the colours from it.
    SnapperClass* klass = NewSnapperClass(kPkg, row.name, parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    if (row.secondLayer) PutClassSecondLayer(klass, 1, 0, PointValue {0.1, 0.1});
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    PutLampLightDefaults(klass, row.lampType, row.brightness);
    if (row.copyTo25D) PutProp(klass, &zp::AllowCopyTo25D, 1);
    if (row.radius) {
        // The radius starts at 0.2 and runs from 0.16 to 0.24 in steps of 0.01, four steps either
        // way. The depth and angle values are zero, in line with the handles that
        // MakeRadiusLampSnaps switches off.
        const struct {
            EnumSym symbol;
            double value;
        } sizes[] = {{&zcp::radius, 0.2},
                     {&zcs::height, 0.5},
                     {&zcp::minRadius, 0.16},
                     {&zcp::maxRadius, 0.24},
                     {&zcp::stepRadius, 0.01},
                     {&zcp::radiusExtendDir, 0},
                     {&zcs::depth, 0},
                     {&zcs::stepDepth, 0},
                     {&zcs::minDepth, 0},
                     {&zcs::maxDepth, 0},
                     {&zcp::angle1, 0},
                     {&zcp::angle2, 0},
                     {&zp::z, 0}};
        for (const auto& s : sizes) PutRealProp(klass, s.symbol, s.value);
        PutPointProp(klass, &zcp::basePoint, 0, 0);
    }
    if (!std::strcmp(row.name, "SwingFloor")) {
        // SwingLight and SwingBody work from these three sizes, and the plan symbol repeats the
        // width and depth as fixed numbers.
        PutRealProp(klass, &zcs::height, 1.8);
        PutRealProp(klass, &zcs::width, 0.8);
        PutRealProp(klass, &zcs::depth, 0.34);
    }
    PutLampSurfaces(klass, row.surfaces, 2);
    PutClassGraphs(klass, row.plan(klass, row), row.second(klass, row));
    // The 0.2 is the starting radius from the size table above, so the handle begins on the edge
    // of the symbol. The other lamps ignore this argument.
    PutClassSnaps(klass, LampSnaps(row, nullptr, row.radius ? 0.2 : 0), 0.9,
                  MakeCenterDrawAttach(nullptr));
    SetStdSlot(klass, kStdReshape, &Reshape);
    // SwingFloor gets neither of these two slots from here.
    if (std::strcmp(row.name, "SwingFloor") != 0) {
        SetStdSlot(klass, kStdUpdateStateChange, &LampStateChanged);
        SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    }
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdGetLight3D, &GetLight3D);
    SetStdSlot(klass, kStdClick2, &OpenLightSetup);
    SetStdSlot(klass, kStdGetContextMenu, &AddLightSetupMenu);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // The radius lamp alone gets this slot, as it is the one whose height SaucerTop can report as
    // a level to stand on.
    if (row.radius) SetStdSlot(klass, kStdStandOn3Dz, &SaucerTop);
}

}  // namespace

Snap* MakeRadiusLampSnaps(Snap* list, double radius)
{
    if (list) BeginSnapReshape(list);
    auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "RadiusStretchClass"));
    // All four handles are made, though only the radius handle is active; the others lie at the
    // centre and are switched off. The active one sits at x = radius and so moves with the edge.
    const struct {
        EnumSym name;
        double x;
        bool active;
    } handles[] = {{&zcn::extendRadius, radius, true},
                   {&zcn::extendAngle1, 0, false},
                   {&zcn::extendAngle2, 0, false},
                   {&zcn::extendDepth, 0, false}};
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const auto& h : handles) {
        // Each snap is given the one before it, which chains the four in table order; first keeps
        // the head for the caller.
        last = NewSnapXY(kPkg, stretch, last, h.x, 0, 0, nullptr, h.name);
        if (!first) first = last;
        if (!h.active) PutSnapActive(last, 0);
    }
    return list ? list : first;
}

Graph* MakeLampToolboxPicture()
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, "Lamp"));
    // Without the class the caller still gets a graph, an empty one, and not null.
    if (!klass) return NewGraph();
    Snapper* probe = NewSnapper(klass, 4);
    // The slot function is called directly. The probe's class is the one RowOf finds for the Lamp
    // row, so there is a row to draw from.
    Graph* shown = ToolboxShape(probe);
    DeleteSnapper(probe);
    return shown;
}

// These functions are what the class registry stores and calls at the first lookup. Each passes
// the name of its row, which must match both the table here and the registry's entry.
void InitLampClass() { InitRow("Lamp"); }
void InitLamp2Class() { InitRow("Lamp2"); }
void InitSaucerClass() { InitRow("Saucer"); }
void InitFloorLampClass() { InitRow("FloorLamp"); }
void InitFloorLamp2Class() { InitRow("FloorLamp2"); }
void InitSwingFloorClass() { InitRow("SwingFloor"); }
void InitZigZagClass() { InitRow("ZigZag"); }
