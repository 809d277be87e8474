// The ceiling lamps, one table row per class.
#include "std/light/ceiling.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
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
#include "std/light/lamps.h"

// Registers five round ceiling lamp classes from one table and supplies the callbacks they share.
// InitRow turns a table row into a class: it stores the row's sizes as properties, builds the plan
// graphs, snaps and attach from them, and installs the slots. Later a slot receives just a lamp,
// finds the row again through the lamp's class and calls the row's plan, light or body function.
// Those functions keep no state and read radius and heights from properties, so one changed
// property reaches the symbol, the light and the body alike. Plan functions also run on the class
// itself, so its properties and surfaces have to be in place before the class graphs are built.
ZR_SOURCE_NAME("std/light/ceiling");

namespace {

constexpr const char* kPkg = "StdCommonLight";
constexpr double kPi = 3.141592653589793;
// Spot cones are full opening angles in radians, edge to edge: PlantLampLight doubles its half
// angle before passing it on.
constexpr double kDeg160 = 2.792526803190927;
constexpr double kDeg170 = 2.9670597283903604;
constexpr double kDeg179 = 3.12413936106985;
constexpr double kDeg40 = 0.6981317007977318;
// The plant lamp's can; its radius property is that of the lit circle on the floor.
constexpr double kPlantBody = 0.075;

namespace sp = StdCommonProp;

using GraphFn = Graph* (*)(const PropertyHolder* holder, bool full);
using LightFn = void (*)(const Snapper* lamp, double h, double b);
using BodyFn = void (*)(Snapper* lamp, pseq* parts, double h);

// One lamp class as data. The name is the class name, the key in the components table and, with
// "Info" added, the key of the status text, so a new row needs a matching resource. The sizes are
// starting values that InitRow copies into class properties; the three functions read the
// properties, not the row.
struct CeilingRow {
    const char* name;
    bool radius;  // parent RadiusCenterClass
    int32_t lampType;
    double size, lightHeight, ceilingHeight;  // a ceiling height of 0: none
    // A lamp with fewer surfaces leaves the rest value-initialised, and InitRow still hands over
    // the whole array of three.
    LampSurface surfaces[3];
    // Takes a PropertyHolder rather than a lamp because InitRow draws the class's own symbol with
    // it, before a lamp exists.
    GraphFn plan;
    LightFn light;
    BodyFn body;
};

// A property that is not set reads as 0. Cord relies on this: with no ceiling height the cord
// would start at 0, below the lamp, and is left out.
double Real(const PropertyHolder* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
rgb Colour(const PropertyHolder* holder, const char* surface)
{
    return GetSurfaceRGB(holder, surface);
}

// The fill colour is ignored unless filled is true. The new circle is returned so that the caller
// can style it further, as the plant lamp does with its lit circle.
Graph* Circle(Graph* graph, double r, rgb fill, bool filled, bool outlined = false)
{
    Graph* c = AddGCircle(graph, 0, 0, r, &gd::None);
    if (filled) SetGraphFillColor(c, fill);
    if (outlined) SetGraphLineColor(c, GetIndexColor(1));
    return c;
}

// A circle as a path of straight steps of 0.05 rad from its lowest point once round.
Graph* SteppedCircle(Graph* graph, double r)
{
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveToXY(path, 0, -r);
    for (double a = 3 * kPi / 2 + 0.05; a < 3 * kPi / 2 + 2 * kPi; a += 0.05)
        GPathLineToXY(path, r * std::cos(a), r * std::sin(a));
    // The loop's last point lies 125 steps, or 6.25 rad, from the start. This line covers the
    // remaining 0.033 rad and ends exactly on the first point, so the outline has no gap.
    GPathLineToXY(path, 0, -r);
    EndGPath(path, 1);
    return path;
}

// ---- plan symbols ----

Graph* CeilingLamp1Graph(const PropertyHolder* h, bool)
{
    Graph* g = NewGraph();
    const rgb c = Colour(h, "CeilingLamp");
    for (double r : {Real(h, &zcp::radius), 0.085, 0.065}) Circle(g, r, c, true);
    return g;
}

// The two circles match the body: the radius is the shade's wall and 0.15 the disk that
// SwingPendelBody puts on top of it.
Graph* SwingPendelGraph(const PropertyHolder* h, bool)
{
    Graph* g = NewGraph();
    SetGraphFillColor(SteppedCircle(g, Real(h, &zcp::radius)), Colour(h, "CeilingLamp"));
    SetGraphLineType(SteppedCircle(g, 0.15), 2);
    return g;
}

Graph* PlantLampGraph(const PropertyHolder* h, bool full)
{
    Graph* g = NewGraph();
    Circle(g, kPlantBody, Colour(h, "PlantLamp"), true, true);
    Circle(g, 0.05, 0, false, true);
    Circle(g, 0.01, 0, false, true);
    // The lit circle on the floor, while selected.
    if (full && GetPropOrNil(h, &zp::State)) {
        Graph* lit = Circle(g, Real(h, &zcp::radius), 0, false);
        SetGraphLineType(lit, 2);
        SetGraphLineColor(lit, GetIndexColor(6));
    }
    return g;
}

Graph* PlafondGraph(const PropertyHolder* h, bool)
{
    Graph* g = NewGraph();
    const rgb c = Colour(h, "Plafond");
    Circle(g, Real(h, &zcp::radius), c, true, true);
    Circle(g, 0.01, c, true, true);
    return g;
}

Graph* Crystal1Graph(const PropertyHolder* h, bool)
{
    Graph* g = NewGraph();
    const double r = Real(h, &zcp::radius);
    Circle(g, r, Colour(h, "Chandelier"), true, true);
    const rgb prism = Colour(h, "Prisma");
    // The same two thirds of the radius as the glass ring in Crystal1Body. With a radius of 0.3
    // the prism circles are 0.2 and 0.05.
    Circle(g, r * 20 / 30, prism, true);
    Circle(g, r * 5 / 30, prism, true);
    return g;
}

// ---- lights: heights above the floor, negated for the 3D kernel ----

void Down(const Snapper* l, double height, double cone, double intensity, bool soft)
{
    // Aimed straight down: the target has the lamp's own x and y and lies on the floor, at height
    // 0.
    AddLampSpotLight(l, l->p.x, l->p.y, -height, l->p.x, l->p.y, 0, cone, intensity, soft);
}
void Up(const Snapper* l, double height, double target, double cone, double intensity, bool soft)
{
    // The target is a height above the floor like the source, and must be the greater of the two
    // for the spot to point upwards.
    AddLampSpotLight(l, l->p.x, l->p.y, -height, l->p.x, l->p.y, -target, cone, intensity, soft);
}

void CeilingLamp1Light(const Snapper* l, double h, double b)
{
    // The source hangs 0.055 below the lowest part of the body, the disk at h - 0.14. Twice the
    // source height as the upper target puts it as far above the lamp as the floor is below: at h
    // = 2.73 the source is at 2.535 and the target at 5.07.
    Down(l, h - 0.195, kDeg160, b / 40, true);
    Up(l, h - 0.195, 2 * (h - 0.195), kDeg179, b / 20, true);
}
void SwingPendelLight(const Snapper* l, double h, double b)
{
    // Halfway down the shade, which reaches from h to h - 0.2. The disk on top does not block the
    // upward spot, since Part takes the shadow off the body's parts.
    Down(l, h - 0.1, kDeg160, b / 40, true);
    Up(l, h - 0.1, 2 * (h - 0.1), kDeg179, b / 20, true);
}
void PlantLampLight(const Snapper* l, double h, double b)
{
    // Wide enough to meet the floor in the circle the plan shows while selected.
    const double at = h - 0.35;
    // Half the cone is the angle whose tangent is radius over height. At the default light height
    // of 2.0 the source is at 1.65, and a radius of 0.95 gives 2 * atan(0.576), about 1.04 rad or
    // 60 degrees. The 0.35 keeps the source inside the can, which spans h - 0.25 to h - 0.4; move
    // the two together.
    Down(l, at, 2 * std::atan(Real(l, &zcp::radius) / at), b / 30, false);
    Up(l, at, 2 * at, kDeg40, b / 40, false);
}
void PlafondLight(const Snapper* l, double h, double b)
{
    // The source is 0.18 below the lowest point of the knob, which ends at h - 0.11.
    Down(l, h - 0.29, kDeg170, b / 40, false);
    Up(l, h - 0.29, 2 * (h - 0.29), kDeg179, b / 30, false);
}
void Crystal1Light(const Snapper* l, double h, double b)
{
    // Distances along the height are in thirtieths of the radius, as in Crystal1Body, so lights
    // and rings keep their relation when the radius stretches. For a radius of 0.3 and h = 2.73
    // the down spot starts at 3.33, the up spot at 1.43, and the point light at 2.13 sits in the
    // gap between the gold ring, ending at 2.28, and the glass ring, starting at 1.98.
    const double c = Real(l, &zcp::radius) / 30;
    Down(l, h + 60 * c, kDeg170, b / 30, false);
    Up(l, h - 130 * c, 2 * h, kDeg170, b / 30, false);
    AddLampPointLight(l, l->p.x - 0.015, l->p.y - 0.015, -(h - 60 * c), b / 200);
}

// ---- bodies: simple parts in the surfaces' materials, casting no shadow, none closed round a
// light ----

void Part(Snapper* lamp, pseq* parts, Obj3D prim, const char* surface)
{
    // A primitive that could not be made is skipped, so the sequence holds no null entries and the
    // rest of the body still appears.
    if (!prim) return;
    DressSolid3D(lamp, prim, surface);
    NoShadowPrim3D(prim);
    AppendPSeq(parts, reinterpret_cast<void*>(prim));
}

// A cord from the ceiling height down to the given height.
void Cord(Snapper* l, pseq* p, double from, double to, const char* surface)
{
    // Both ends are heights above the floor. A lamp whose light height has reached the ceiling
    // height gets no cord rather than one that runs upwards.
    if (from > to)
        Part(l, p, ClosedCyl3D(l->p.x, l->p.y, -from, l->p.x, l->p.y, -to, 0.004), surface);
}

void CeilingLamp1Body(Snapper* l, pseq* p, double h)
{
    const double x = l->p.x, y = l->p.y, r = Real(l, &zcp::radius);
    Part(l, p, ClosedCyl3D(x, y, -h, x, y, -(h - 0.12), r), "CeilingLamp");
    Part(l, p, Disk3D(x, y, -(h - 0.14), 0, 0, 1, 0.085), "CeilingLamp");
}
void SwingPendelBody(Snapper* l, pseq* p, double h)
{
    const double x = l->p.x, y = l->p.y, r = Real(l, &zcp::radius);
    // By default the cord runs from 2.5 down to the shade's top at 1.8.
    Cord(l, p, Real(l, &sp::CeilingHeight), h, "CeilingLamp");
    // The shade open below, round the bulb.
    Part(l, p, Disk3D(x, y, -h, 0, 0, 1, 0.15), "CeilingLamp");
    Part(l, p, Cyl3D(x, y, -h, x, y, -(h - 0.2), r), "CeilingLamp");
}
void PlantLampBody(Snapper* l, pseq* p, double h)
{
    const double x = l->p.x, y = l->p.y;
    Cord(l, p, Real(l, &sp::CeilingHeight), h - 0.25, "PlantLamp");
    // The can, open at both ends, round the two spots.
    Part(l, p, Cyl3D(x, y, -(h - 0.25), x, y, -(h - 0.4), kPlantBody), "PlantLamp");
}
void PlafondBody(Snapper* l, pseq* p, double h)
{
    const double x = l->p.x, y = l->p.y, r = Real(l, &zcp::radius);
    Part(l, p, ClosedCyl3D(x, y, -h, x, y, -(h - 0.08), r), "Plafond");
    // The diffuser's knob in the middle.
    Part(l, p, Sphere3D(x, y, -(h - 0.09), 0.02), "Plafond");
}
void Crystal1Body(Snapper* l, pseq* p, double h)
{
    // The rings follow the light's scale, c being a thirtieth of the radius. At the default sizes
    // the cord runs from 3.23 to 2.58, where the gold ring begins.
    const double x = l->p.x, y = l->p.y, r = Real(l, &zcp::radius), c = r / 30;
    Cord(l, p, Real(l, &sp::CeilingHeight), h - 15 * c, "Chandelier");
    // A gold ring and, below the point light, a glass ring: both open.
    Part(l, p, Cyl3D(x, y, -(h - 15 * c), x, y, -(h - 45 * c), r), "Chandelier");
    Part(l, p, Cyl3D(x, y, -(h - 75 * c), x, y, -(h - 110 * c), r * 20 / 30), "Prisma");
}

// clang-format off
const CeilingRow kRows[] = {
    {"Plafond", false, 3, 0.25, 2.73, 0,
     {{"Plafond", "SrfPlafond", kSurfaceRgb, 1, 3, "White", nullptr}, {}, {}},
     &PlafondGraph, &PlafondLight, &PlafondBody},
    {"CeilingLamp1", false, 3, 0.2, 2.73, 0,
     {{"CeilingLamp", "SrfCeilingLamp", kSurfaceRgb, 1, 3, "White", nullptr}, {}, {}},
     &CeilingLamp1Graph, &CeilingLamp1Light, &CeilingLamp1Body},
    {"SwingPendel", false, 4, 0.27, 1.8, 2.5,
     {{"CeilingLamp", "SrfCeilingLamp", kSurfaceState, 1, 3, "White", "WhitePlastic"}, {}, {}},
     &SwingPendelGraph, &SwingPendelLight, &SwingPendelBody},
    {"PlantLamp", true, 4, 0.95, 2.0, 2.73,
     {{"PlantLamp", "SrfPlantLamp", kSurfaceRgb, 1, 3, "White", nullptr}, {}, {}},
     &PlantLampGraph, &PlantLampLight, &PlantLampBody},
    {"Crystal1", true, 4, 0.3, 2.73, 3.23,
     {{"Chandelier", "SrfChandelier", kSurfaceState, 1, 7, "Yellow", "Gold"},
      {"Candle", "SrfCandle", kSurfaceState, 0, 3, "White", "White"},
      {"Prisma", "SrfPrisma", kSurfaceState, 1, 3, "White", "Glass"}},
     &Crystal1Graph, &Crystal1Light, &Crystal1Body},
};
// clang-format on

const CeilingRow* RowByName(const char* name)
{
    for (const CeilingRow& row : kRows)
        if (std::strcmp(row.name, name) == 0) return &row;
    // InitRow dereferences the result without a test, so its argument must be a name from the
    // table.
    return nullptr;
}

const CeilingRow* RowOf(const Snapper* obj)
{
    for (const CeilingRow& row : kRows) {
        // The class is looked up by name on each call and compared for identity. A lamp of a class
        // derived from one of these therefore finds no row, and the slots return without doing
        // their work.
        auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, row.name));
        if (klass && obj && obj->klass == klass) return &row;
    }
    return nullptr;
}

const char* ParentName(const CeilingRow& row)
{
    return row.radius ? "RadiusCenterClass" : "ObjCenterClass";
}

template <class Fn> Fn Parent(const CeilingRow& row, int32_t slot)
{
    // The lamp class has put its own function into the slot, so the inherited one is fetched from
    // the parent class by name. Callers state the function type, which has to fit the slot, and
    // test for null before calling.
    return ClassSlot<Fn>("ZR", ParentName(row), slot);
}

Snap* Snaps(const CeilingRow& row, Snap* list, double radius)
{
    // This comes before BeginSnapReshape because the chandelier's snaps are left wholly to
    // MakeRadiusLampSnaps, which is given the list itself.
    if (!std::strcmp(row.name, "Crystal1")) return MakeRadiusLampSnaps(list, radius);
    // A null list means that the class is being set up and a new chain is returned. A placed lamp
    // passes its existing list and gets the same one back, with the same snap calls made in the
    // same order.
    if (list) BeginSnapReshape(list);
    const bool plant = !std::strcmp(row.name, "PlantLamp");
    Snap* first = NewSnapXY(kPkg, GetBasicSnapClass(), nullptr, plant ? kPlantBody : radius, 0, 0,
                            nullptr, &zn::none);
    // The plant lamp has two snaps: the basic one at the can's edge, 0.075, and this one on the
    // lit circle, by which the radius is stretched.
    if (plant)
        NewSnapXY(kPkg, static_cast<SnapClass*>(GetClass("ZR", "RadiusStretchClass")), first,
                  radius, 0, 0, nullptr, &zcn::extendRadius);
    return list ? list : first;
}

// ---- slots ----

void Reshape(Snapper* lamp)
{
    const CeilingRow* row = RowOf(lamp);
    if (!row) return;
    // The inherited reshape goes first, so that the graphs, snaps and attach set below are the
    // last word. The bounding box is invalidated at the end because the new graphs may have
    // another extent.
    if (auto parent = Parent<void (*)(Snapper*)>(*row, kStdReshape)) parent(lamp);
    PutObjGraphs(lamp, row->plan(lamp, true), row->plan(lamp, false));
    Snaps(*row, lamp->snap, Real(lamp, &zcp::radius));
    MakeCenterDrawAttach(lamp);
    InvalidateBoundBox(lamp);
}

void Drop(Snapper* lamp, PointValue p)
{
    const CeilingRow* row = RowOf(lamp);
    if (!row) return;
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(*row, kStdDrop)) parent(lamp, p);
    Reshape(lamp);
}

// The plant lamp's lit circle is drawn only while it is selected.
void ShowLitCircle(Snapper* lamp, bool shown)
{
    // The lamp is erased and flushed from the grid while it still has the graph it was drawn with.
    // Setting the state first would let Reshape change the extent, from 0.075 to the lit radius or
    // back, and the old picture could no longer be matched. It returns to the grid and the screen
    // after the new graph is in place.
    EraseSnapper(lamp);
    FlushGridObj(lamp);
    InvalidateBoundBox(lamp);
    PutProp(lamp, &zp::State, shown ? 1 : 0);
    Reshape(lamp);
    PutInGrid(lamp);
    RedrawSnapper(lamp, 0);
}
void PlantSelect(Snapper* lamp, PointValue p)
{
    if (auto parent =
            ClassSlot<void (*)(Snapper*, PointValue)>("ZR", "RadiusCenterClass", kStdSelect))
        parent(lamp, p);
    ShowLitCircle(lamp, true);
}
void PlantDeselect(Snapper* lamp)
{
    if (auto parent = ClassSlot<void (*)(Snapper*)>("ZR", "RadiusCenterClass", kStdDeselect))
        parent(lamp);
    ShowLitCircle(lamp, false);
}
void PlantBeginDisplay(Snapper* lamp) { BeginLightRadiusDisplay(lamp); }

const char* Rs(const char* key) { return GetRs(kPkg, key); }

void ShowMessage(Snapper* lamp)
{
    const CeilingRow* row = RowOf(lamp);
    if (!row) return;
    const bool plant = !std::strcmp(row->name, "PlantLamp");
    char key[40], a[30], b[30], line[100];
    // The key comes from the row name, for example "PlantLampInfo".
    mSafeSPrintf(key, "%sInfo", row->name);
    FormatDist(a, 30, Real(lamp, &sp::LightHeight));
    // For the plant lamp the status line gives the can's radius. Its radius property, the lit
    // circle, goes to the panel field below, and only while a panel exists.
    FormatDist(b, 30, plant ? kPlantBody : Real(lamp, &zcp::radius));
    mSafeSPrintf(line, "%s\n%s %s %s %s", Rs(key), Rs("Height"), a, Rs("Radius"), b);
    PutLampStatus(line);
    if (plant && HasDisplay(lamp)) {
        SetDisplayFieldDist(lamp, "RadiusValue", Real(lamp, &zcp::radius));
        InvalidateDisplay(lamp);
    }
}

void GetLight3D(Snapper* lamp, int32_t)
{
    const CeilingRow* row = RowOf(lamp);
    // A lamp that is switched off contributes no light, but Get3D does not ask for LightOn, so its
    // body is still shown.
    if (!row || !LampInt(lamp, &zp::LightOn)) return;
    row->light(lamp, Real(lamp, &sp::LightHeight), Real(lamp, &sp::LightBrightness));
}

intptr_t Get3D(Snapper* lamp, int32_t)
{
    const CeilingRow* row = RowOf(lamp);
    if (!row) return 0;
    pseq* parts = NewPSeq(4);
    row->body(lamp, parts, Real(lamp, &sp::LightHeight));
    // An empty sequence has last before first; the lamp then returns 0 instead of an empty list.
    // The sequence is a temporary holder and is deleted once the list is made.
    Obj3D body = parts->last >= parts->first ? NewPrimListFromPSeq3D(parts) : 0;
    DeleteSeq(parts);
    return static_cast<intptr_t>(body);
}

void Parts(Snapper* lamp, ItemList* list)
{
    const CeilingRow* row = RowOf(lamp);
    // A lamp the components table does not list gives no line.
    if (row && FindTuplePkg("StdCommon", "StdComponents", row->name))
        AddStdComponentItem(list, row->name, nullptr);
}

Graph* ToolboxShape(Snapper* lamp)
{
    const CeilingRow* row = RowOf(lamp);
    if (!row) return nullptr;
    PutObjGraphs(lamp, row->plan(lamp, true), row->plan(lamp, false));
    // The scale is put on a copy, so the lamp's own graph keeps its size. A screen 800 wide gets
    // the scale, one 801 wide does not.
    Graph* shown = CopyGraph(GetObjGraph(lamp));
    return ZrScreenWidth() < 801 ? PutGraphScale(shown, 2) : shown;
}

void InitRow(const char* name)
{
    const CeilingRow& row = *RowByName(name);
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", ParentName(row)));
    SnapperClass* klass = NewSnapperClass(kPkg, row.name, parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    PutLampLightDefaults(klass, row.lampType, 60);
    // The properties from here on must be set before PutClassGraphs, because the plan functions
    // read the radius from the class.
    PutRealProp(klass, &zcp::radius, row.size);
    PutRealProp(klass, &sp::LightHeight, row.lightHeight);
    if (row.ceilingHeight > 0) PutRealProp(klass, &sp::CeilingHeight, row.ceilingHeight);
    const bool plant = !std::strcmp(row.name, "PlantLamp");
    if (plant) {
        PutProp(klass, &zp::State, 0);
        // The first pair fixes the type of the whole list, so its value has to stay a double; with
        // a plain 0 the fractions below would not survive.
        for (auto [symbol, value] : {std::pair {&zcp::radiusExtendDir, 0.0},
                                     {&zcp::minRadius, 0.1},
                                     {&zcp::maxRadius, 2.0},
                                     {&zcp::stepRadius, 0.01},
                                     {&zcs::depth, 0.0},
                                     {&zcp::angle1, 0.0},
                                     {&zcp::angle2, 0.0}})
            PutRealProp(klass, symbol, value);
        PutPointProp(klass, &zcp::basePoint, 0, 0);
    } else if (row.radius) {
        // Of the present rows this branch serves Crystal1. Its radius may move 0.05 either way
        // from 0.3, while equal minimum and maximum hold the depth at 0.001.
        for (auto [symbol, value] : {std::pair {&zcp::minRadius, 0.25},
                                     {&zcp::maxRadius, 0.35},
                                     {&zcp::stepRadius, 0.01},
                                     {&zcp::radiusExtendDir, 0.0},
                                     {&zcs::depth, 0.001},
                                     {&zcs::stepDepth, 1.0},
                                     {&zcs::minDepth, 0.001},
                                     {&zcs::maxDepth, 0.001},
                                     {&zcp::angle1, 0.0},
                                     {&zcp::angle2, 0.0}})
            PutRealProp(klass, symbol, value);
        PutPointProp(klass, &zcp::basePoint, 0, 0);
    }
    // The surfaces go in before the graphs, since the plans take their fill colours from them.
    PutLampSurfaces(klass, row.surfaces, 3);
    PutClassGraphs(klass, row.plan(klass, true), row.plan(klass, false));
    PutClassSnaps(klass, Snaps(row, nullptr, row.size), 0.9, MakeCenterDrawAttach(nullptr));
    SetStdSlot(klass, kStdReshape, &Reshape);
    // SwingPendel keeps the drop and toolbox behaviour it inherits; the other rows replace both.
    if (std::strcmp(row.name, "SwingPendel") != 0) {
        SetStdSlot(klass, kStdDrop, &Drop);
        SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    }
    if (plant) {
        SetStdSlot(klass, kStdSelect, &PlantSelect);
        SetStdSlot(klass, kStdDeselect, &PlantDeselect);
        SetStdSlot(klass, kStdBeginDisplay, &PlantBeginDisplay);
    }
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdGetLight3D, &GetLight3D);
    SetStdSlot(klass, kStdClick2, &OpenLightSetup);
    SetStdSlot(klass, kStdGetContextMenu, &AddLightSetupMenu);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
}

}  // namespace

void BeginLightRadiusDisplay(Snapper* lamp)
{
    SetDisplayTabs(lamp, Rs("RadiusStretchTabs"));
    NewDisplayTextField(lamp, "Radius", Rs("LightRadius"), 1);
    // The field starts without a distance. ShowMessage fills it by this same name, so the two
    // strings have to stay equal.
    NewDisplayValueField(lamp, "RadiusValue", 0);
}

void InitPlafondClass() { InitRow("Plafond"); }
void InitCeilingLamp1Class() { InitRow("CeilingLamp1"); }
void InitSwingPendelClass() { InitRow("SwingPendel"); }
void InitPlantLampClass() { InitRow("PlantLamp"); }
void InitCrystal1Class() { InitRow("Crystal1"); }
