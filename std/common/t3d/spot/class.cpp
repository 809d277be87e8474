// The spotlight classes.
#include "std/common/t3d/spot/class.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/select/single.h"
#include "kernel/t3d/light3d.h"
#include "std/common/background/bitmap.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/spot/popup.h"
#include "std/common/text/quenbytext.h"

ZR_SOURCE_NAME("std/common/t3d/spot/class");

namespace {

constexpr double kPi = 3.141592653589793;
// How far from its target a help light lights it at its own brightness (see SpotlightGetLight3D).
constexpr double kHelpLightReach = 2.0;

namespace sp = StdCommonProp;
namespace sz = StdCommonZname;

SnapperClass* gSpotClass = nullptr;

template <class Fn> Fn CursorSlot(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "ObjCursorClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return static_cast<int32_t>(GetPropOrNil(obj, symbol));
}
const char* Str(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const char*>(GetPropOrNil(obj, symbol));
}
const char* Rs(const char* key) { return GetRs("StdCommon", key); }

// ---- the symbol ----

// Line type 2 and, for lines, weight 18: the marked look of the off state and the cone.
void Mark(Graph* node, bool line)
{
    SetGraphLineType(node, 2);
    if (line) SetGraphLineWidth(node, 18);
}

void MarkedVector(Graph* graph, double x0, double y0, double x1, double y1)
{
    Mark(AddGVector(graph, x0, y0, x1, y1, &gd::None), true);
}

Graph* BodyPath(Graph* graph, double s, EnumSym id)
{
    Graph* path = AddGPath(graph, 0, 0, 1, id);
    GPathMoveToXY(path, -0.05 * s, 0);
    GPathLineToXY(path, 0.05 * s, 0);
    GPathLineToXY(path, 0.025 * s, 0.05 * s);
    GPathLineToXY(path, 0.025 * s, 0.1 * s);
    GPathLineToXY(path, -0.025 * s, 0.1 * s);
    GPathLineToXY(path, -0.025 * s, 0.05 * s);
    EndGPath(path, 1);
    return path;
}

}  // namespace

LightShadow ShadowOfItem(const char* item)
{
    static const struct {
        const char* name;
        LightShadow shadow;
    } kItems[] = {{"ShadowOff", {0, 800, 0}}, {"VeryLow", {1, 156, 0}}, {"Low", {1, 300, 0}},
                  {"Normal", {1, 800, 0}},    {"High", {1, 1200, 0}},   {"VeryHigh", {1, 1500, 0}},
                  {"Sharp", {1, 800, 1}}};
    for (const auto& entry : kItems)
        if (item && std::strcmp(item, entry.name) == 0) return entry.shadow;
    return LightShadow {};
}

int32_t ConeEdgeOfItem(const char* item, double* factor)
{
    static const struct {
        const char* name;
        double factor;
    } kItems[] = {{"VerySharp", 0}, {"Sharp", 0.05}, {"Blurred", 0.6}, {"VeryBlurred", 1.0}};
    for (const auto& entry : kItems)
        if (item && std::strcmp(item, entry.name) == 0) {
            *factor = entry.factor;
            return 1;
        }
    return 0;
}

double SpotlightIntensity(int32_t brightness, double cone)
{
    const double degrees = cone * 180 / kPi;
    // A cone of no width would divide by zero; the renderer widens it to 1 degree anyway.
    return (brightness + 130) * 0.75 / (degrees < 1 ? 1 : degrees);
}

Graph* SpotlightGraph(int32_t active, int32_t on, double s, double d, double a, rgb colour)
{
    Graph* graph = NewGraph();
    Graph* body = BodyPath(graph, s, &gd::None);
    SetGraphFillColor(body, colour);
    if (!on) Mark(body, false);
    Graph* lens = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveToXY(lens, -0.025 * s, 0);
    ResetGPathAttr();
    PutGPathAttrStartDir(5 * kPi / 3);
    PutGPathAttrEndPoint(0.025 * s, 0);
    AddGPathArc(lens);
    EndGPath(lens, 1);
    SetGraphFillColor(lens, colour);
    if (!on) Mark(lens, false);
    const double t = std::tan(a);
    if (!active) {
        if (on) {
            Graph* cone = AddSubGraph(graph, 0, 0, 0, &gd::None);
            MarkedVector(cone, 0.05 * s, 0, 0.05 * s + 0.2 * t, -0.2);
            MarkedVector(cone, -0.05 * s, 0, -0.05 * s - 0.2 * t, -0.2);
        }
        return graph;
    }
    Graph* marker = AddSubGraph(graph, 0, 0, 0, &gd::None);
    for (double radius : {0.07, 0.14, 0.26})
        Mark(AddGCircle(marker, 0, -d, radius, &gd::None), false);
    MarkedVector(marker, -0.32, -d, 0.32, -d);
    MarkedVector(marker, 0, -d - 0.32, 0, -d + 0.32);
    Graph* cone = AddSubGraph(graph, 0, 0, 0, &gd::None);
    MarkedVector(cone, 0.05 * s, 0, 0.05 * s + d * t, -d);
    MarkedVector(cone, -0.05 * s, 0, -0.05 * s - d * t, -d);
    return graph;
}

Graph* SpotlightGraph2(double s)
{
    Graph* graph = NewGraph();
    BodyPath(graph, s, &gd::GPath);
    return graph;
}

Graph* SpotlightConeGraph(const Snapper* spot)
{
    const double d = Real(spot, &sp::SpotlightTargetDistance);
    const double a = Real(spot, &sp::SpotlightAngle);
    const double e = 0.1 * Real(spot, &sp::SpotlightScale) / 2;
    const double f = std::sin(a) * (2 * d / std::cos(a));
    Graph* path = NewGPath(0, 0, 1, &gd::GPath);
    GPathMoveToXY(path, -e, 0);
    GPathLineToXY(path, -e - f, -2 * d);
    GPathLineToXY(path, e + f, -2 * d);
    GPathLineToXY(path, e, 0);
    EndGPath(path, 1);
    return path;
}

Snap* SpotlightSnaps(Snap* list, double s, double d, double a)
{
    if (list) BeginSnapReshape(list);
    double L = d / std::cos(a);
    // Wider than 120 degrees the edge handles stop at twice the target distance.
    if (L / 2 > d) L = 2 * d;
    const double g = 0.1 * s / 2 + std::sin(a) * L / 2, h = std::cos(a) * L / 2;
    const struct {
        zname* name;
        snaptype* type;
        double x, y, angle;
        bool marker;
    } handles[] = {
        {&sz::SpotlightDirection, &StdCommonSnap::SpotlightDirection, 0, -d, kPi / 2, false},
        {&sz::SpotlightMove, &StdCommonSnap::SpotlightMove, 0, 0, 3 * kPi / 2, true},
        {&sz::SpotlightBackMove, &StdCommonSnap::SpotlightBackMove, 0, 0.1 * s, kPi / 2, true},
        {&sz::SpotlightAngleRight, &StdCommonSnap::SpotlightAngleRight, g, -h, a, false},
        {&sz::SpotlightAngleLeft, &StdCommonSnap::SpotlightAngleLeft, -g, -h, kPi - a, false},
    };
    auto* klass = static_cast<SnapClass*>(GetClass("StdCommon", "SpotlightSnapClass"));
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const auto& handle : handles) {
        last = NewSnapXY("StdCommon", klass, last, handle.x, handle.y, handle.angle, handle.type,
                         handle.name);
        if (!first) first = last;
        if (handle.marker) PutSnapShowSymbol(last, 1);
    }
    return list ? list : first;
}

PointValue SpotlightTarget(const Snapper* spot)
{
    return GetPolarPoint(spot->p, spot->rot + 3 * kPi / 2,
                         Real(spot, &sp::SpotlightTargetDistance));
}

void SpotlightReshape(Snapper* spot)
{
    const double s = Real(spot, &sp::SpotlightScale);
    const double d = Real(spot, &sp::SpotlightTargetDistance);
    const double a = Real(spot, &sp::SpotlightAngle);
    PutObjGraphs(spot,
                 SpotlightGraph(Int(spot, &sp::SpotlightActive), Int(spot, &sp::SpotlightOn), s, d,
                                a, GetRgbProp(spot, &sp::SpotlightCustomRGB)),
                 SpotlightGraph2(s));
    SpotlightSnaps(spot->snap, s, d, a);
    MakeMultiSelectAttach(spot->attach);
    InvalidateBoundBox(spot);
}

void SpotlightShowMessage(Snapper* spot)
{
    char distance[30];
    FormatDist(distance, sizeof distance, Real(spot, &sp::SpotlightTargetDistance));
    char text[80];
    mSafeSPrintf(text, "%s %s %s %s %3.0f%s", Rs("SpotlightMessage"), Rs("SpotlightTargetDistance"),
                 distance, Rs("SpotlightAngle"), 2 * Real(spot, &sp::SpotlightAngle) * 180 / kPi,
                 Rs("SpotlightAngleUnit"));
    PutStatusText(text);
}

void SpotlightGetLight3D(Snapper* spot, int32_t)
{
    if (!Int(spot, &sp::SpotlightOn)) return;
    const double h = Real(spot, &sp::SpotlightHeight);
    const double th = Real(spot, &sp::SpotlightTargetHeight);
    const double cone = 2 * Real(spot, &sp::SpotlightAngle);
    double intensity = SpotlightIntensity(Int(spot, &sp::SpotlightBrightness), cone);
    // A help light stands beside the camera, as far from what it lights as the camera is: closer
    // than its reach it lights evenly, as it would from there, so that a photo close to a wall
    // shows it as bright as one from a few steps back instead of glaring.
    const double d = std::hypot(Real(spot, &sp::SpotlightTargetDistance), h - th);
    const bool even = GetPropOrNil(spot, &sp::AutoPhoto) && d < kHelpLightReach;
    if (even) intensity /= kHelpLightReach * kHelpLightReach;
    const LightShadow shadow = ShadowOfItem(Str(spot, &sp::SpotlightShadowResolution));
    const PointValue target = SpotlightTarget(spot);
    LtHandle light = NewSpotLight3D(spot->p.x, spot->p.y, -h, target.x, target.y, -th, cone,
                                    intensity, GetRgbProp(spot, &sp::SpotlightCustomRGB),
                                    shadow.resolution, shadow.shadows, shadow.sharp);
    if (!light) return;
    if (even) PutLightFallOff3D(light, 0);
    double factor = 0;
    if (ConeEdgeOfItem(Str(spot, &sp::SpotlightConeDeltaAngle), &factor))
        PutSpotEdge3D(light, factor);
    AppendLight3D(light);
}

namespace {

struct Bounds {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void Add(PointValue q)
    {
        x0 = std::fmin(x0, q.x);
        y0 = std::fmin(y0, q.y);
        x1 = std::fmax(x1, q.x);
        y1 = std::fmax(y1, q.y);
    }
    // With a margin beyond the picking's own tolerance.
    bool Meets(const Bounds& b) const
    {
        constexpr double kMargin = 1e-6;
        return x0 <= b.x1 + kMargin && b.x0 <= x1 + kMargin && y0 <= b.y1 + kMargin &&
               b.y0 <= y1 + kMargin;
    }
};

PointValue Placed(PointValue local, PointValue at, double rot)
{
    const double c = std::cos(rot), s = std::sin(rot);
    return MakePoint(at.x + local.x * c - local.y * s, at.y + local.x * s + local.y * c);
}

// The corners of an area's path of straight lines, in the drawing.
struct AreaCorners {
    static constexpr int kMost = 16;
    PointValue at[kMost];
    int count = 0;
};

// False when the path has other elements, more than one part, or more corners than kept.
bool GetAreaCorners(const GPath* outline, PointValue p, double rot, AreaCorners* corners)
{
    if (!outline || outline->count == 0 || outline->count > AreaCorners::kMost) return false;
    for (int i = 0; i < outline->count; i++) {
        if (outline->elems[i].type != (i == 0 ? kGPathMove : kGPathLine)) return false;
        corners->at[corners->count++] =
            Placed(AddPoint(outline->location, outline->elems[i].end), p, rot);
    }
    return true;
}

// The corners of the cone's outline (SpotlightConeGraph) in the drawing, in turn.
void ConeCorners(const Snapper* spot, PointValue out[4])
{
    const double d = Real(spot, &sp::SpotlightTargetDistance);
    const double a = Real(spot, &sp::SpotlightAngle);
    const double e = 0.1 * Real(spot, &sp::SpotlightScale) / 2;
    const double f = std::sin(a) * (2 * d / std::cos(a));
    const PointValue local[4] = {{-e, 0}, {-e - f, -2 * d}, {e + f, -2 * d}, {e, 0}};
    for (int i = 0; i < 4; i++) out[i] = Placed(local[i], spot->p, spot->rot);
}

double Turn(PointValue a, PointValue b, PointValue c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inside the convex quadrilateral or on its edge.
bool InCone(const PointValue cone[4], PointValue q)
{
    bool left = false, right = false;
    for (int i = 0; i < 4; i++) {
        const double t = Turn(cone[i], cone[(i + 1) % 4], q);
        left = left || t > 0;
        right = right || t < 0;
    }
    return !(left && right);
}

bool OnSegment(PointValue a, PointValue b, PointValue q)
{
    return std::fmin(a.x, b.x) <= q.x && q.x <= std::fmax(a.x, b.x) && std::fmin(a.y, b.y) <= q.y &&
           q.y <= std::fmax(a.y, b.y);
}

// Whether the segments meet, touching included.
bool SegmentsMeet(PointValue a, PointValue b, PointValue c, PointValue d)
{
    const double d1 = Turn(c, d, a), d2 = Turn(c, d, b), d3 = Turn(a, b, c), d4 = Turn(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) ||
           (d3 == 0 && OnSegment(a, b, c)) || (d4 == 0 && OnSegment(a, b, d));
}

// Whether the bounding boxes of the area and the cone lie apart: then nothing of them meets.
bool Apart(const PointValue cone[4], const AreaCorners& area)
{
    Bounds a, c;
    for (int i = 0; i < area.count; i++) a.Add(area.at[i]);
    for (int i = 0; i < 4; i++) c.Add(cone[i]);
    return !a.Meets(c);
}

// The area of straight lines against the cone, from their corners alone: an area corner in the
// cone or an edge of each meeting (the target, inside the cone, was asked first).
int32_t ConeMeetsArea(const PointValue cone[4], const AreaCorners& area)
{
    for (int i = 0; i < area.count; i++)
        if (InCone(cone, area.at[i])) return 1;
    for (int i = 0; i < area.count; i++)
        for (int k = 0; k < 4; k++)
            if (SegmentsMeet(area.at[i], area.at[(i + 1) % area.count], cone[k], cone[(k + 1) % 4]))
                return 1;
    return 0;
}

}  // namespace

int32_t SpotlightSelectionAreaAccept3D(Snapper* spot, Graph* area, PointValue p, double rot)
{
    if (!area) return 1;
    const auto* outline = static_cast<GPath*>(static_cast<void*>(FindGraphById(area, &gd::GPath)));
    // An area of straight lines (the camera's) is met by the corners alone, without building the
    // cone's outline.
    AreaCorners corners;
    const bool straight = GetAreaCorners(outline, p, rot, &corners);
    PointValue cone[4];
    ConeCorners(spot, cone);
    if (straight && Apart(cone, corners)) return 0;
    const PointValue target =
        TransformObjPos(spot, MakePoint(0, -Real(spot, &sp::SpotlightTargetDistance)));
    if (IsGraphHit(area, target, p, p, rot, 1)) return 1;
    if (straight) return ConeMeetsArea(cone, corners);
    Graph* coneGraph = SpotlightConeGraph(spot);
    int32_t hit = 0;
    if (outline) {
        // The area's corners, in the drawing, inside the cone.
        const double c = std::cos(rot), s = std::sin(rot);
        for (int i = 0; i < outline->count && !hit; i++) {
            const PointValue local = AddPoint(outline->location, outline->elems[i].end);
            const PointValue at =
                MakePoint(p.x + local.x * c - local.y * s, p.y + local.x * s + local.y * c);
            hit = IsPointInGPath(at, coneGraph, spot->p, spot->rot, 1) ? 1 : 0;
        }
        if (!hit) hit = GPathOutlinesCross(coneGraph, spot->p, spot->rot, outline, p, rot);
    }
    DeleteGraph(coneGraph);
    return hit;
}

void RefreshSpotlight(Snapper* spot)
{
    RefreshObj(spot, [&] { SpotlightReshape(spot); });
}

bool RecolourSpotlight(Snapper* spot)
{
    // The body and the lens are the symbol's first two paths (SpotlightGraph).
    Graph* graph = spot ? spot->graph : nullptr;
    Graph* body =
        graph && graph->kind == kGCollection ? static_cast<GCollection*>(graph)->first : nullptr;
    Graph* lens = body ? body->next : nullptr;
    if (!lens || body->kind != kGPath || lens->kind != kGPath) return false;
    const rgb colour = GetRgbProp(spot, &sp::SpotlightCustomRGB);
    RefreshObj(spot, [&] {
        SetGraphFillColor(body, colour);
        SetGraphFillColor(lens, colour);
    });
    return true;
}

void RedrawSpotlight(Snapper* spot)
{
    RefreshSpotlight(spot);
    FlushUpdates();
}

namespace {

// ---- SpotlightClass ----

void SetActive(Snapper* spot, int32_t on)
{
    RefreshObj(spot, [&] {
        PutProp(spot, &sp::SpotlightActive, on);
        ReshapeObj(spot);
    });
}

void Selected(Snapper* spot, Snapper* other)
{
    if (auto parent = CursorSlot<void (*)(Snapper*, Snapper*)>(kStdSelectObjSelected))
        parent(spot, other);
    SetActive(spot, 1);
    RefreshSpotlightDialog(spot);
}

void Deselected(Snapper* spot, Snapper* other)
{
    if (auto parent = CursorSlot<void (*)(Snapper*, Snapper*)>(kStdSelectObjDeselected))
        parent(spot, other);
    SetActive(spot, 0);
    DisableSpotlightDialog();
}

void ActiveAgain(Snapper* spot)
{
    PutProp(spot, &sp::SpotlightActive, 1);
    ReshapeObj(spot);
    RefreshSpotlightDialog(spot);
}

void Release(Snapper* spot, PointValue p)
{
    if (auto parent = CursorSlot<void (*)(Snapper*, PointValue)>(kStdRelease)) parent(spot, p);
    ActiveAgain(spot);
}

void DragRelease(Snapper* spot, PointValue p)
{
    if (auto parent = CursorSlot<void (*)(Snapper*, PointValue)>(kStdDragRelease)) parent(spot, p);
    ActiveAgain(spot);
}

void Click2(Snapper* spot, PointValue)
{
    if (IsAnimating(spot)) return;
    OpenSpotlightDialog();
}

void Loaded(Snapper* spot)
{
    PutProp(spot, &sp::SpotlightActive, 0);
    if (auto parent = CursorSlot<void (*)(Snapper*)>(kStdLoaded)) parent(spot);
}

void SetRoom(Snapper*, Snapper*) { }

// ---- Spotlight ----

Graph* ToolboxShape(Snapper* spot)
{
    Graph* shown = SpotlightGraph(0, 1, 5.0, 0, 0, GetIndexColor(3));
    PutObjGraphs(spot, shown, SpotlightGraph2(5.0));
    InvalidateBoundBox(spot);
    return CopyGraph(shown);
}

PointValue RotationPivot(Snapper* spot, PointValue)
{
    return GetSnapGlobalPos(spot, &sz::SpotlightMove);
}

double RotationOffset(Snapper*, PointValue) { return kPi / 2; }

intptr_t DrawingTypeChanged(Snapper* spot)
{
    if (IsPrinting() || IsDwgExporting()) {
        auto parent = CursorSlot<intptr_t (*)(Snapper*)>(kStdDrawingTypeChanged);
        return parent ? parent(spot) : 0;
    }
    PutZVisible(spot, Get3DPartsVisible() ? 1 : 0);
    ReshapeObj(spot);
    return 0;
}

intptr_t ToolboxSelectActive(Snapper* spot, char* why)
{
    auto parent = CursorSlot<intptr_t (*)(Snapper*, char*)>(kStdToolboxSelectActive);
    return parent && parent(spot, why) && Get3DPartsVisible() ? 1 : 0;
}

Snap* FirstDropStretch(Snapper* spot, PointValue)
{
    return FindSnap(spot, &sz::SpotlightDirection);
}

Graph* PickOutline(Snapper* spot) { return CopyGraph(GetObjGraph2(spot)); }

void AddMenuItems(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", Rs("SetupMenuItem"), "", "", 1, 0, 0,
                                    &SetupSelectedObj, nullptr));
}

}  // namespace

int32_t IsSpotlight(const Snapper* obj)
{
    // Looked up each time (the registry keeps its answer): a class record kept here would outlive
    // a class table emptied and filled again, and another class could take its address.
    if (!obj) return 0;
    auto* base = static_cast<SnapperClass*>(GetClass("StdCommon", "SpotlightClass"));
    return base && IsInstanceOf(base, obj) ? 1 : 0;
}

void InitSpotlightClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"));
    SnapperClass* klass = NewSnapperClass("StdCommon", "SpotlightClass", parent, nullptr, nullptr);
    PutRealProp(klass, &sp::SpotlightTargetDistance, 2.0);
    PutProp(klass, &sp::SpotlightActive, 0);
    PutRealProp(klass, &sp::SpotlightHeight, 3.0);
    PutRealProp(klass, &sp::SpotlightTargetHeight, 1.2);
    PutRealProp(klass, &sp::SpotlightAngle, kPi / 4);
    PutRealProp(klass, &sp::SpotlightScale, 10.0);
    SetStdSlot(klass, kStdSelectObjSelected, &Selected);
    SetStdSlot(klass, kStdSelectObjDeselected, &Deselected);
    SetStdSlot(klass, kStdRelease, &Release);
    SetStdSlot(klass, kStdDragRelease, &DragRelease);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdShowMessage, &SpotlightShowMessage);
    SetStdSlot(klass, kStdGetLight3D, &SpotlightGetLight3D);
    SetStdSlot(klass, kStdSetRoom, &SetRoom);
}

void InitSpotlight()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("StdCommon", "SpotlightClass"));
    const rgb white = GetIndexColor(3);
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "Spotlight", parent,
                        SpotlightGraph(0, 1, 5.0, 3.0, kPi / 6, white), SpotlightGraph2(5.0));
    gSpotClass = klass;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, SpotlightSnaps(nullptr, 5.0, 3.0, kPi / 6), 0.9,
                  MakeMultiSelectAttach(nullptr));
    PutRealProp(klass, &sp::SpotlightTargetDistance, 3.0);
    PutRealProp(klass, &sp::SpotlightAngle, kPi / 6);
    PutRealProp(klass, &sp::SpotlightScale, 5.0);
    PutRealProp(klass, &sp::SpotlightWidth, 0.1);
    PutRealProp(klass, &sp::SpotlightDepth, 0.1);
    PutProp(klass, &sp::SpotlightOn, 1);
    PutProp(klass, &sp::SpotlightBrightness, 75);
    PutStrProp(klass, &sp::SpotlightColorStr, "White");
    PutProp(klass, &sp::SpotlightColor, 3);
    PutProp(klass, &sp::SpotlightCustomRGB, static_cast<intptr_t>(white));
    PutStrProp(klass, &sp::SpotlightShadowResolution, "Normal");
    PutStrProp(klass, &sp::SpotlightConeDeltaAngle, "Normal");
    for (property* flag : {&zp::DTNotOnPrinter, &zp::IgnoreObjStandOnZ, &zp::IgnoreByLevel})
        PutProp(klass, flag, 1);
    SetStdSlot(klass, kStdReshape, &SpotlightReshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdSelectionAreaAccept3D, &SpotlightSelectionAreaAccept3D);
    SetStdSlot(klass, kBasicGetCenter, &RotationPivot);
    SetStdSlot(klass, kCursorRotateBase, &RotationOffset);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kStdToolboxSelectActive, &ToolboxSelectActive);
    SetStdSlot(klass, kCursorFirstDropStretch, &FirstDropStretch);
    SetStdSlot(klass, kStdSelectOutline, &PickOutline);
    SetStdSlot(klass, kStdGetContextMenu, &AddMenuItems);
}

SnapperClass* DefSpotlightSelect(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DefSelectFromOtherPkg(toolboxPkg, "StdCommon", "Spotlight", 11, a, b,
                                 GetSingleSelectClass());
}

Snapper* NewSpotlightAimed(PointValue from, PointValue to)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "Spotlight"));
    if (!klass) return nullptr;
    Snapper* spot = NewSnapper(klass, 2);
    AutoInsertAtPos(spot, from, 0);
    FlushGridObj(spot);
    SetObjRot(spot, GetPointAngle(from, to) + kPi / 2);
    PutRealProp(spot, &sp::SpotlightTargetDistance, GetDistance(from, to));
    PutInGrid(spot);
    return spot;
}
