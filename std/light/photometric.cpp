// The Vind, Edge and Bravo ceiling lamps.
#include "std/light/photometric.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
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
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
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
#include "std/light/lampkit.h"

// Draws, lights and builds three ceiling lamps through one set of handlers, which ask KindOf for
// the lamp's class and branch on the answer. InitMember creates a class with white graphs, default
// heights and slots; afterwards Reshape redraws a placed lamp in its own surface colour. For a
// render, GetLight3D adds two spots for the Vind or a light from the distribution file that
// DataFile has checked, while Get3D builds the housing and what it hangs from. Properties hold
// heights as positive numbers, and the 3D calls get them negated as z.
ZR_SOURCE_NAME("std/light/photometric");

namespace {

constexpr const char* kPkg = "StdCommonLight";
constexpr double kPi = 3.141592653589793;
constexpr double kDeg60 = 1.0471975511965976;
constexpr double kDeg40 = 0.6981317007977318;
constexpr const char* kDataFile = "$ZR_HOME/std/res/light/t3d/isolux/edgeI620328LTL.CB1";

namespace sp = StdCommonProp;

enum class Kind {
    Vind,
    Edge,
    Bravo
};

double Real(const PropertyHolder* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
const char* Rs(const char* key) { return GetRs(kPkg, key); }

// The class pointer is compared exactly; null and objects of other classes count as Vind.
Kind KindOf(const Snapper* obj)
{
    if (obj && obj->klass == GetClass(kPkg, "Edge")) return Kind::Edge;
    if (obj && obj->klass == GetClass(kPkg, "Bravo")) return Kind::Bravo;
    return Kind::Vind;
}

// A path's arc from the current point to (x, y) of the radius, as short steps; a negative
// radius bulges to the other side.
void ArcTo(Graph* path, PointValue from, double x, double y, double r)
{
    const double dx = x - from.x, dy = y - from.y, chord = std::hypot(dx, dy);
    const double rr = std::fabs(r);
    // Two equal points have no direction to divide by, and a chord longer than the diameter fits
    // no circle of this radius; both cases become a straight line. A lug's end passes: its chord
    // is 0.005 and its diameter 0.006.
    if (chord < 1e-12 || chord > 2 * rr) {
        GPathLineToXY(path, x, y);
        return;
    }
    // The centre left of the chord's direction for a positive radius.
    const double h = std::sqrt(rr * rr - chord * chord / 4), s = r > 0 ? 1 : -1;
    const double cx = (from.x + x) / 2 - s * h * dy / chord,
                 cy = (from.y + y) / 2 + s * h * dx / chord;
    double a0 = std::atan2(from.y - cy, from.x - cx), a1 = std::atan2(y - cy, x - cx);
    // The raw difference of two atan2 results can be close to a full turn; bringing it within half
    // a turn picks the shorter arc.
    double sweep = a1 - a0;
    while (sweep > kPi) sweep -= 2 * kPi;
    while (sweep < -kPi) sweep += 2 * kPi;
    // Starts at 1 because the path already stands at from, which the caller must pass correctly as
    // it is not read back from the path. Step 8 lands on (x, y).
    for (int i = 1; i <= 8; i++) {
        const double a = a0 + sweep * i / 8;
        GPathLineToXY(path, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
}

Graph* Disc(Graph* g, double x, double y, double r, rgb fill, bool filled = true)
{
    Graph* c = AddGCircle(g, x, y, r, &gd::None);
    if (filled) SetGraphFillColor(c, fill);
    return c;
}

Graph* VindGraph(rgb c)
{
    Graph* g = NewGraph();
    Disc(g, 0, 0, 0.079, c);
    const struct {
        PointValue a, b, c, d;
        double r;
    } lugs[] = {{{-0.047, -0.023}, {-0.065, -0.035}, {-0.062, -0.039}, {-0.044, -0.027}, 0.003},
                {{0.047, -0.023}, {0.065, -0.035}, {0.062, -0.039}, {0.044, -0.027}, -0.003},
                {{0.0025, 0.052}, {0.0025, 0.074}, {-0.0025, 0.074}, {-0.0025, 0.052}, 0.003}};
    // The second lug mirrors the first, which reverses its direction of travel; its radius is
    // negative so that the end still bulges outward.
    for (const auto& lug : lugs) {
        Graph* path = AddGPath(g, 0, 0, 1, &gd::None);
        GPathMoveToXY(path, lug.a.x, lug.a.y);
        GPathLineToXY(path, lug.b.x, lug.b.y);
        ArcTo(path, lug.b, lug.c.x, lug.c.y, lug.r);
        GPathLineToXY(path, lug.d.x, lug.d.y);
        GPathLineToXY(path, lug.a.x, lug.a.y);
        EndGPath(path, 1);
    }
    Disc(g, 0, 0, 0.055, c);
    Disc(g, 0, 0, 0.052, c);
    return g;
}

// The outline without the diffuser, which serves as the second graph and as the base of EdgeGraph.
// The 0.675 and 0.24 come back in Get3D, and the width 1.35 in ShowMessage, so they change
// together.
Graph* EdgeBody(rgb c)
{
    Graph* g = NewGraph();
    Graph* body = AddGPath(g, 0, 0, 1, &gd::None);
    GPathMoveToXY(body, 0.675, 0);
    GPathLineToXY(body, 0.675, 0.24);
    GPathLineToXY(body, -0.675, 0.24);
    GPathLineToXY(body, -0.675, 0);
    GPathLineToXY(body, 0.675, 0);
    EndGPath(body, 1);
    SetGraphFillColor(body, c);
    Disc(g, 0.613, 0.12, 0.007, 0, false);
    Disc(g, -0.613, 0.12, 0.007, 0, false);
    return g;
}

Graph* EdgeGraph(rgb c)
{
    Graph* g = EdgeBody(c);
    // The lens-shaped diffuser.
    Graph* lens = AddGPath(g, 0, 0, 0, &gd::GPath);
    GPathMoveToXY(lens, 0.618, 0.066);
    GPathLineToXY(lens, 0.618, 0.175);
    // With a chord of 1.236 the arc rises about 0.029 at its middle, so the lens reaches y 0.204
    // here and 0.037 on the lower side, inside the body's 0 to 0.24.
    ArcTo(lens, PointValue {0.618, 0.175}, -0.618, 0.175, 6.65);
    GPathLineToXY(lens, -0.618, 0.066);
    ArcTo(lens, PointValue {-0.618, 0.066}, 0.618, 0.066, 6.65);
    EndGPath(lens, 1);
    return g;
}

Graph* BravoGraph(rgb c)
{
    // The corners are followed anticlockwise, so a positive radius puts each centre inside and the
    // ends bulge outward. Half the length, 0.735, and the depth 0.18 are repeated in Get3D, and
    // 1.47 in ShowMessage.
    Graph* g = NewGraph();
    Graph* body = AddGPath(g, 0, 0, 1, &gd::None);
    GPathMoveToXY(body, 0.585, 0);
    ArcTo(body, PointValue {0.585, 0}, 0.735, 0.066, 0.197);
    GPathLineToXY(body, 0.735, 0.112);
    ArcTo(body, PointValue {0.735, 0.112}, 0.585, 0.18, 0.197);
    GPathLineToXY(body, -0.585, 0.18);
    ArcTo(body, PointValue {-0.585, 0.18}, -0.735, 0.112, 0.197);
    GPathLineToXY(body, -0.735, 0.066);
    ArcTo(body, PointValue {-0.735, 0.066}, -0.585, 0, 0.197);
    EndGPath(body, 1);
    SetGraphFillColor(body, c);
    for (double x : {-0.585, 0.585}) SetGraphLineWidth(AddGVector(g, x, 0, x, 0.18, &gd::None), 18);
    Disc(g, 0.609, 0.09, 0.006, 0, false);
    Disc(g, -0.609, 0.09, 0.006, 0, false);
    return g;
}

void Graphs(Kind kind, rgb c, Graph** plan, Graph** second)
{
    // Plan and second are separate graphs even where they look alike; the Edge's second leaves the
    // diffuser out.
    switch (kind) {
    case Kind::Vind:
        *plan = VindGraph(c), *second = VindGraph(c);
        break;
    case Kind::Edge:
        *plan = EdgeGraph(c), *second = EdgeBody(c);
        break;
    case Kind::Bravo:
        *plan = BravoGraph(c), *second = BravoGraph(c);
        break;
    }
}

Snap* Snaps(Kind kind, Snap* list, double radius)
{
    // The Vind's snap sits on the x axis at the given radius. The long lamps ignore the radius and
    // snap at the middle of their y = 0 edge, facing 270 degrees, away from the body.
    if (list) BeginSnapReshape(list);
    Snap* snap =
        kind == Kind::Vind
            ? NewSnapXY(kPkg, GetBasicSnapClass(), nullptr, radius, 0, 0, nullptr, &zn::none)
            : NewSnapXY(kPkg, GetBasicSnapClass(), nullptr, 0, 0, 3 * kPi / 2, nullptr, &zn::none);
    return list ? list : snap;
}

void Rebuild(Snapper* lamp)
{
    Graph* plan = nullptr;
    Graph* second = nullptr;
    Graphs(KindOf(lamp), GetSurfaceRGB(lamp, "PlantLamp"), &plan, &second);
    PutObjGraphs(lamp, plan, second);
}

void Reshape(Snapper* lamp)
{
    if (auto parent = ClassSlot<void (*)(Snapper*)>("ZR", "ObjCenterClass", kStdReshape))
        parent(lamp);
    Rebuild(lamp);
    Snaps(KindOf(lamp), lamp->snap, Real(lamp, &zcp::radius));
    MakeCenterDrawAttach(lamp);
    InvalidateBoundBox(lamp);
}

void Drop(Snapper* lamp, PointValue p)
{
    if (auto parent = ClassSlot<void (*)(Snapper*, PointValue)>("ZR", "ObjCenterClass", kStdDrop))
        parent(lamp, p);
    Reshape(lamp);
}

void ShowMessage(Snapper* lamp)
{
    const Kind kind = KindOf(lamp);
    const char* info = kind == Kind::Vind   ? "VindInfo"
                       : kind == Kind::Edge ? "EdgeInfo"
                                            : "BravoInfo";
    const double second = kind == Kind::Vind   ? Real(lamp, &zcp::radius)
                          : kind == Kind::Edge ? 1.35
                                               : 1.47;
    char a[30], b[30], line[100];
    FormatDist(a, 30, Real(lamp, &sp::LightHeight));
    FormatDist(b, 30, second);
    mSafeSPrintf(line, "%s\n%s %s %s %s", Rs(info), Rs("Height"), a,
                 Rs(kind == Kind::Vind ? "Radius" : "Width"), b);
    PutLampStatus(line);
}

std::string gDataFile;  // empty: the shipped one under ZR_HOME

// The distribution's file, checked once for each place it is looked for: a file that cannot be
// read or is no photometric text is said once, and the lamps then add no light; the render goes
// on without it.
const char* DataFile()
{
    // Remembers the last path and its verdict, so repeated renders neither reopen the file nor
    // repeat the error, and another path is tested afresh. The returned text belongs to the static
    // string and lasts until a different path is checked.
    static std::string path;
    static bool checked = false, sound = false;
    const char* full = gDataFile.empty() ? ExpandFullPath(kDataFile) : gDataFile.c_str();
    if (!full) return nullptr;
    if (checked && path == full) return sound ? path.c_str() : nullptr;
    checked = true;
    path = full;
    char head[6] = "";
    FILE* f = std::fopen(path.c_str(), "rb");
    // A missing file, one shorter than five bytes and one that does not begin with IESNA all fail
    // here; what follows the mark is not examined.
    sound = f && std::fread(head, 1, 5, f) == 5 && std::memcmp(head, "IESNA", 5) == 0;
    if (f) std::fclose(f);
    if (!sound)
        ZR_ERROR("ERROR",
                 "The light distribution %s cannot be read: the Edge and Bravo lamps add no light.",
                 path.c_str());
    return sound ? path.c_str() : nullptr;
}

void GetLight3D(Snapper* lamp, int32_t)
{
    if (!LampInt(lamp, &zp::LightOn)) return;
    const double x = lamp->p.x, y = lamp->p.y;
    const double b = Real(lamp, &sp::LightBrightness), h = Real(lamp, &sp::LightHeight);
    if (KindOf(lamp) == Kind::Vind) {
        // At height 2, e is 1.65: both spots stand at z -1.65, one aimed at the floor, z 0, the
        // other at z -3.3, as far up as the floor is down. Brightness 60 gives them 2 and 1.5.
        const double e = h - 0.35;
        AddLampSpotLight(lamp, x, y, -e, x, y, 0, kDeg60, b / 30, false);
        AddLampSpotLight(lamp, x, y, -e, x, y, -2 * e, kDeg40, b / 40, false);
        return;
    }
    const char* file = DataFile();
    if (!file) return;
    // Its zero direction round the aim: 0.5 along the lamp's negative local x axis.
    const PointValue q = TransformPoint(PointValue {0, 0.5}, lamp->p, lamp->rot + kPi / 2);
    // Placed 0.2 below the lamp's height, z -1.8 for 2, and given the brightness undivided. A lamp
    // at (3, 2) with rotation 0 has q at (2.5, 2). A null handle adds nothing.
    if (LtHandle light = NewGoniometricLight3D(file, x, y, 0.2 - h, x, y, 0, q.x, q.y, 0, b))
        AppendLight3D(light);
}

void Part(Snapper* lamp, pseq* parts, Obj3D prim)
{
    if (!prim) return;
    DressSolid3D(lamp, prim, "PlantLamp");
    // The Vind's upward spot shines straight at its own housing, which would block it if it cast
    // shadows.
    NoShadowPrim3D(prim);
    AppendPSeq(parts, reinterpret_cast<void*>(prim));
}

// A flat housing above the light (a disc for the Vind), hung from the ceiling.
intptr_t Get3D(Snapper* lamp, int32_t)
{
    const double h = Real(lamp, &sp::LightHeight), ceiling = Real(lamp, &sp::CeilingHeight);
    const double x = lamp->p.x, y = lamp->p.y;
    pseq* parts = NewPSeq(3);
    const Kind kind = KindOf(lamp);
    if (kind == Kind::Vind) {
        // Height 2 and ceiling 2.73 give a drum from z -2 to -1.8 and a thin rod from -2 up to
        // -2.73.
        Part(lamp, parts, ClosedCyl3D(x, y, -h, x, y, -(h - 0.2), 0.079));
        Part(lamp, parts, ClosedCyl3D(x, y, -h, x, y, -ceiling, 0.004));
    } else {
        const double half = kind == Kind::Edge ? 0.675 : 0.735,
                     d = kind == Kind::Edge ? 0.24 : 0.18;
        // The corners go round the outline in order, a, b, c, e, as the polygon needs, each turned
        // and moved from lamp to drawing coordinates.
        const PointValue a = TransformObjPos(lamp, PointValue {-half, 0});
        const PointValue b = TransformObjPos(lamp, PointValue {half, 0});
        const PointValue c = TransformObjPos(lamp, PointValue {half, d});
        const PointValue e = TransformObjPos(lamp, PointValue {-half, d});
        const float z = float(-(h - 0.15));
        const float quad[] = {float(a.x), float(a.y), z, float(b.x), float(b.y), z,
                              float(c.x), float(c.y), z, float(e.x), float(e.y), z};
        Part(lamp, parts, Polygon3D(quad, 4));
        for (double u : {-0.8 * half, 0.8 * half}) {
            const PointValue p = TransformObjPos(lamp, PointValue {u, d / 2});
            Part(lamp, parts, ClosedCyl3D(p.x, p.y, -(h - 0.15), p.x, p.y, -ceiling, 0.003));
        }
    }
    // An empty sequence has last before first and gives 0 for no body; the sequence is deleted
    // after the list has been made from it.
    Obj3D body = parts->last >= parts->first ? NewPrimListFromPSeq3D(parts) : 0;
    DeleteSeq(parts);
    return static_cast<intptr_t>(body);
}

void Parts(Snapper* lamp, ItemList* list)
{
    const char* name = KindOf(lamp) == Kind::Vind   ? "Vind"
                       : KindOf(lamp) == Kind::Edge ? "Edge"
                                                    : "Bravo";
    if (FindTuplePkg("StdCommon", "StdComponents", name)) AddStdComponentItem(list, name, nullptr);
}

Graph* ToolboxShape(Snapper* lamp)
{
    Rebuild(lamp);
    InvalidateBoundBox(lamp);
    // Scaling a copy leaves the lamp's own graph at its true size.
    return PutGraphScale(CopyGraph(GetObjGraph(lamp)), KindOf(lamp) == Kind::Vind ? 2 : 1.5);
}

void InitMember(const char* name, Kind kind)
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCenterClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    PutLampLightDefaults(klass, 4, 60);
    PutRealProp(klass, &sp::LightHeight, 2);
    PutRealProp(klass, &sp::CeilingHeight, 2.73);
    // The snap made below is given the same 0.075.
    if (kind == Kind::Vind) PutRealProp(klass, &zcp::radius, 0.075);
    const LampSurface surface {"PlantLamp", "SrfPlantLamp", kSurfaceRgb, 1, 3, "White", nullptr};
    PutLampSurfaces(klass, &surface, 1);
    Graph* plan = nullptr;
    Graph* second = nullptr;
    Graphs(kind, GetSurfaceStateColor("White"), &plan, &second);
    PutClassGraphs(klass, plan, second);
    PutClassSnaps(klass, Snaps(kind, nullptr, 0.075), 0.9, MakeCenterDrawAttach(nullptr));
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdGetLight3D, &GetLight3D);
    SetStdSlot(klass, kStdClick2, &OpenLightSetup);
    SetStdSlot(klass, kStdGetContextMenu, &AddLightSetupMenu);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
}

}  // namespace

// An empty name stands for the shipped file; DataFile sees the change at its next call because it
// compares paths.
void SetLightDistributionFile(const char* path) { gDataFile = path ? path : ""; }

void InitVindClass() { InitMember("Vind", Kind::Vind); }
void InitEdgeClass() { InitMember("Edge", Kind::Edge); }
void InitBravoClass() { InitMember("Bravo", Kind::Bravo); }
