// The camera symbol and its handles.
#include "std/common/t3d/camera/symbol.h"

#include <algorithm>
#include <cmath>

#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "std/common/stdsyms.h"

namespace {

// Turns a camera's properties into its drawing and its handles. GetCameraLook copies them into a
// plain CameraLook, and the graph and handle builders work from that alone, so they need a fresh
// look after a property changes. Coordinates are the camera's own: the origin is the middle of the
// lens front, the camera looks along negative y and the target lies at (0, -targetDistance). Body
// sizes are multiplied by the scale; distances and area extents are not. The lens half width
// 0.0175 and the body length 0.085 also appear in the handles' drag code and have to change
// together with it.
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

namespace sp = StdCommonProp;
namespace sz = StdCommonZname;

double Real(const Snapper* obj, EnumSym symbol, double absent)
{
    return HasProp(obj, symbol) ? GetRealProp(obj, symbol) : absent;
}

// One step of a path: a straight piece in a direction (degrees), a straight piece continuing
// the current direction, an arc continuing it, or a straight line to a point.
struct Step {
    enum Kind {
        kDir,
        kAhead,
        kArc,
        kTo
    } kind;
    // The meaning depends on the kind: kDir has degrees and a length, kAhead only a length in b,
    // kArc a radius and a sweep in degrees, kTo an x and a y. Walk scales lengths, radii and
    // coordinates, but not angles.
    double a, b;
};
constexpr Step Dir(double degrees, double length) { return {Step::kDir, degrees, length}; }
constexpr Step Ahead(double length) { return {Step::kAhead, 0, length}; }
constexpr Step Arc(double radius, double sweepDegrees)
{
    return {Step::kArc, radius, sweepDegrees};
}
constexpr Step To(double x, double y) { return {Step::kTo, x, y}; }

template <size_t N> void Walk(Graph* path, const Step (&steps)[N], double s)
{
    for (const Step& step : steps) {
        // The path attributes are shared by all paths, so what the last step set has to be
        // cleared. kAhead and kArc depend on it: they set no start direction and so continue the
        // current one.
        ResetGPathAttr();
        switch (step.kind) {
        case Step::kDir:
            PutGPathAttrStartDir(step.a * kDeg);
            PutGPathAttrLength(step.b * s);
            AddGPathLine(path);
            break;
        case Step::kAhead:
            PutGPathAttrLength(step.b * s);
            AddGPathLine(path);
            break;
        case Step::kArc:
            PutGPathAttrRadius(step.a * s);
            PutGPathAttrSweep(step.b * kDeg);
            AddGPathArc(path);
            break;
        case Step::kTo:
            GPathLineToXY(path, step.a * s, step.b * s);
            break;
        }
    }
}

template <size_t N>
Graph* FilledPath(Graph* graph, double x, double y, const Step (&steps)[N], double s, int fill)
{
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveToXY(path, x * s, y * s);
    Walk(path, steps, s);
    EndGPath(path, 1);
    if (fill >= 0) SetGraphFillColorIndex(path, fill);
    return path;
}

// A rectangle from (x0, y0) to (x1, y1) as three pieces, closed by the fill.
void Block(Graph* graph, double x0, double x1, double y0, double y1, double s, int fill)
{
    // Mind the argument order, both x values before both y values. The first call in AddShape
    // draws, at scale 10, a rectangle 0.35 wide and 0.1 deep.
    const Step steps[] = {Dir(0, x1 - x0), Dir(90, y1 - y0), Dir(180, x1 - x0)};
    FilledPath(graph, x0, y0, steps, s, fill);
}

void Vector(Graph* graph, double x0, double y0, double x1, double y1, int lineType)
{
    Graph* v = AddGVector(graph, x0, y0, x1, y1, &gd::None);
    SetGraphLineWidth(v, 18);
    if (lineType >= 0) SetGraphLineType(v, lineType);
}

// The body's arcs and straights round the back of the camera, shared by the symbol and the
// outline.
constexpr Step kBody[] = {Arc(0.005, -80), Ahead(0.011),    Dir(80, 0.011),
                          Arc(0.005, -80), Ahead(0.115),    Arc(0.005, -80),
                          Ahead(0.011),    Dir(260, 0.011), Arc(0.005, -80)};

void AddBody(Graph* graph, double s)
{
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveToXY(path, -0.0175 * s, 0.055 * s);
    const Step start[] = {Dir(180, 0.03)};
    Walk(path, start, s);
    // kBody opens with an arc that continues the current direction, so the path has to arrive
    // heading 180 degrees; here and in AddOutline it does so at (-0.0475, 0.055) times the scale.
    // The arcs turn from 180 to 100, 80 to 0, 0 to -80 and 260 to 180, so it leaves heading 180
    // again, which the Ahead step after it relies on.
    Walk(path, kBody, s);
    const Step end[] = {Ahead(0.05), To(0.0075, 0.085), To(-0.0075, 0.085)};
    Walk(path, end, s);
    EndGPath(path, 1);
    SetGraphFillColorIndex(path, 4);
}

void AddShape(Graph* graph, double s)
{
    Block(graph, -0.0175, 0.0175, 0, 0.01, s, 30);
    Block(graph, -0.021, 0.021, 0.01, 0.015, s, 30);
    Block(graph, -0.0235, 0.0235, 0.015, 0.025, s, 13);
    Block(graph, -0.021, 0.021, 0.025, 0.03, s, 30);
    Block(graph, -0.0225, 0.0225, 0.03, 0.035, s, 30);
    Block(graph, -0.0235, 0.0235, 0.035, 0.04, s, 30);
    Block(graph, -0.0175, 0.0175, 0.055, 0.085, s, 2);
    const Step prism[] = {Dir(90, 0.015),     Dir(0, 0.005),     To(-0.001, 0.062),
                          To(-0.0025, 0.071), To(0.0025, 0.071), To(0.001, 0.062),
                          To(0.0175, 0.055),  Dir(0, 0.005),     Dir(270, 0.015)};
    FilledPath(graph, -0.0225, 0.04, prism, s, 30);
    Graph* finder = AddSubGraph(graph, 0, 0, 0, &gd::None);
    SetGraphFillColorIndex(
        AddGRect(finder, -0.0075 * s, 0.071 * s, 0.015 * s, 0.014 * s, &gd::None), 13);
    Vector(finder, -0.006 * s, 0.071 * s, -0.006 * s, 0.085 * s, -1);
    Vector(finder, 0.006 * s, 0.071 * s, 0.006 * s, 0.085 * s, -1);
    const Step shoe[] = {Dir(0, 0.015), Dir(45, 0.002 * std::sqrt(2.0)), Dir(180, 0.019)};
    FilledPath(graph, -0.0075, 0.085, shoe, s, 14);
    AddBody(graph, s);
    Graph* knobs = AddSubGraph(graph, 0, 0, 0, &gd::None);
    // Each row holds centre x, centre y and radius, all to be scaled, then the fill colour index.
    static const double kKnobs[][4] = {{-0.04, 0.07, 0.012, 2},    {0.03, 0.0675, 0.009, 2},
                                       {0.0475, 0.0625, 0.005, 2}, {0.0475, 0.0625, 0.002, 14},
                                       {0.0625, 0.07, 0.007, 14},  {-0.0225, 0.0765, 0.0035, 2}};
    for (const auto& k : kKnobs)
        SetGraphFillColorIndex(AddGCircle(knobs, k[0] * s, k[1] * s, k[2] * s, &gd::None),
                               static_cast<int>(k[3]));
    SetGraphFillColorIndex(AddGRect(knobs, -0.023 * s, 0.073 * s, 0.001 * s, 0.01 * s, &gd::None),
                           2);
    const Step lever[] = {Dir(315, 0.005), Dir(45, 0.023), Dir(135, 0.005)};
    FilledPath(graph, -0.049899494936611666, 0.06363603896932107, lever, s, 14);
    Graph* crank = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveToXY(crank, 0.0555 * s, 0.07 * s);
    const Step crankSteps[] = {Dir(130, 0.011), Dir(175, 0.019), Arc(0.0011, -180), Dir(-5, 0.02),
                               To(0.0625, 0.077)};
    Walk(crank, crankSteps, s);
    // An Arc step can only continue the current direction, so this one is set by hand. From
    // (0.0625, 0.077), heading 180 degrees, a quarter turn of radius 0.007 ends at (0.0555, 0.07),
    // where the path began, and follows the round knob centred at (0.0625, 0.07).
    ResetGPathAttr();
    PutGPathAttrStartDir(kPi);
    PutGPathAttrRadius(0.007 * s);
    PutGPathAttrSweep(kPi / 2);
    AddGPathArc(crank);
    EndGPath(crank, 1);
    SetGraphFillColorIndex(crank, 14);
}

void AddOutline(Graph* graph, double s)
{
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveToXY(path, -0.0175 * s, 0);
    // Follows the left edges of the blocks in AddShape as one line, from the lens front to where
    // kBody begins; a changed block needs the same change here and in back.
    const Step front[] = {Dir(90, 0.01),  Dir(180, 0.0035), Dir(90, 0.005), Dir(180, 0.0025),
                          Dir(90, 0.01),  Dir(0, 0.0025),   Dir(90, 0.005), Dir(180, 0.0015),
                          Dir(90, 0.005), Dir(180, 0.001),  Dir(90, 0.005), Dir(0, 0.001),
                          Dir(90, 0.015), Dir(180, 0.025)};
    Walk(path, front, s);
    Walk(path, kBody, s);
    // Mirrors front in reverse order and ends at (0.0175, 0), so that closing the path draws the
    // lens front. Its first piece is 0.045 long instead of 0.025 because kBody starts at x =
    // -0.0475 but ends at 0.0675.
    const Step back[] = {Dir(180, 0.045),  Dir(270, 0.015), Dir(0, 0.001),    Dir(270, 0.005),
                         Dir(180, 0.001),  Dir(270, 0.005), Dir(180, 0.0015), Dir(270, 0.005),
                         Dir(0, 0.0025),   Dir(270, 0.01),  Dir(180, 0.0025), Dir(270, 0.005),
                         Dir(180, 0.0035), Dir(270, 0.01)};
    Walk(path, back, s);
    EndGPath(path, 1);
}

// The target marker keeps its size at every scale.
void AddTargetMarker(Graph* graph, double d, int lineType)
{
    Graph* marker = AddSubGraph(graph, 0, 0, 0, &gd::None);
    for (double radius : {0.07, 0.14, 0.26}) {
        Graph* circle = AddGCircle(marker, 0, -d, radius, &gd::None);
        if (lineType >= 0) SetGraphLineType(circle, lineType);
    }
    Vector(marker, -0.32, -d, 0.32, -d, lineType);
    Vector(marker, 0, -d - 0.32, 0, -d + 0.32, lineType);
}

void AddClipping(Graph* graph, const CameraLook& look, double h)
{
    const double t = std::tan(look.halfAngle);
    // Up to the target a line ends on the cone's edges: with h = 0.175, a half angle of 45 degrees
    // and a target distance of 2, a plane at 1.5 gets a half length of 1.675, and one at 5 gets
    // 2.175, the cone's width at its end.
    for (double at : {look.nearClip, look.farClip}) {
        // The line stops growing at the target.
        const double half = h + t * std::min(at, look.targetDistance);
        Vector(graph, -half, -at, half, -at, 2);
    }
}

// The cone, and inside it the clipping lines and the selection area.
void AddCone(Graph* graph, const CameraLook& look, int lineType, bool extras)
{
    const double h = 0.0175 * look.scale;
    const double d = look.targetDistance;
    const double spread = d * std::tan(look.halfAngle);
    Graph* cone = AddSubGraph(graph, 0, 0, 0, &gd::None);
    Vector(cone, h, 0, h + spread, -d, lineType);
    Vector(cone, -h, 0, -h - spread, -d, lineType);
    if (!extras) return;
    if (look.clipping) AddClipping(cone, look, h);
    if (look.selectionArea)
        AppendGraph(cone, MakeSelectionAreaShape(d, look.left, look.right, look.up, look.down,
                                                 look.areaRotation));
}

SnapClass* HandleClass()
{
    return static_cast<SnapClass*>(GetClass("StdCommon", "CameraSnapClass"));
}

}  // namespace

CameraLook GetCameraLook(const Snapper* camera)
{
    CameraLook look;
    // Flags are reduced to 0 or 1. The defaults fit together: near 0.5 and far 1.5 are more than
    // the 0.3 apart that DragClipping keeps, and both lie before the default target distance of 2.
    look.active = GetPropOrNil(camera, &sp::CameraActive) ? 1 : 0;
    look.scale = Real(camera, &sp::CameraScale, 10.0);
    look.targetDistance = Real(camera, &sp::CameraTargetDistance, 2.0);
    look.halfAngle = Real(camera, &sp::CameraAngle, 0.0);
    look.clipping = GetPropOrNil(camera, &sp::CameraDoVolumeClipping) ? 1 : 0;
    look.nearClip = Real(camera, &sp::CameraNearClipping, 0.5);
    look.farClip = Real(camera, &sp::CameraFarClipping, 1.5);
    look.selectionArea = GetPropOrNil(camera, &sp::CameraDoSelectionArea) ? 1 : 0;
    look.left = Real(camera, &sp::CameraSALeft, 2.0);
    look.right = Real(camera, &sp::CameraSARight, 2.0);
    look.up = Real(camera, &sp::CameraSAUp, 2.0);
    look.down = Real(camera, &sp::CameraSADown, 2.0);
    look.areaRotation = Real(camera, &sp::CameraSARot, 0.0);
    return look;
}

Graph* BuildCameraGraph(const CameraLook& look)
{
    Graph* graph = NewGraph();
    AddShape(graph, look.scale);
    if (look.active) {
        AddTargetMarker(graph, look.targetDistance, 2);
        AddCone(graph, look, 2, true);
    }
    return graph;
}

Graph* BuildCameraOutlineGraph(const CameraLook& look)
{
    Graph* graph = NewGraph();
    AddOutline(graph, look.scale);
    if (look.active) {
        AddTargetMarker(graph, look.targetDistance, -1);
        AddCone(graph, look, -1, false);
        // Both subgraphs are added even when their feature is off, so an active outline has the
        // same five parts in the same order whatever is switched on.
        Graph* clipping = AddSubGraph(graph, 0, 0, 0, &gd::None);
        if (look.clipping) AddClipping(clipping, look, 0.0175 * look.scale);
        Graph* area = AddSubGraph(graph, 0, 0, 0, &gd::None);
        if (look.selectionArea)
            AppendGraph(area, MakeSelectionAreaShape(look.targetDistance, look.left, look.right,
                                                     look.up, look.down, look.areaRotation));
    }
    return graph;
}

Graph* MakeSelectionAreaShape(double targetDistance, double left, double right, double up,
                              double down, double rotation)
{
    Graph* path = NewGPath(0, -targetDistance, 1, &gd::GPath);
    const double c = std::cos(rotation), s = std::sin(rotation);
    // Starts at the upper left corner, (-left, -up) turned about the target. With all extents 2
    // and no rotation that is (-2, -2), followed by 4 along x, 4 along y and 4 back; closing the
    // path adds the fourth side.
    GPathMoveToXY(path, -left * c + up * s, -left * s - up * c);
    for (auto [direction, length] :
         {std::pair {rotation, left + right}, std::pair {rotation + kPi / 2, up + down},
          std::pair {rotation + kPi, left + right}}) {
        ResetGPathAttr();
        PutGPathAttrStartDir(direction);
        PutGPathAttrLength(length);
        AddGPathLine(path);
    }
    EndGPath(path, 1);
    SetGraphLineType(path, 2);
    return path;
}

Snap* BuildCameraHandles(Snap* list, const CameraLook& look)
{
    // An existing list is reshaped and its own head returned; with none, the first handle made
    // below becomes the head.
    if (list) BeginSnapReshape(list);
    const double s = look.scale, d = look.targetDistance, a = look.halfAngle;
    // Length of the cone's edge, d / cos(a), held at 2 * d beyond 60 degrees, where the two are
    // equal; at 85 degrees the edge would be over 11 times d.
    const double v = std::cos(a) < 0.5 ? 2 * d : d / std::cos(a);
    // The opening handles sit halfway along that edge: at 45 degrees, d = 2 and scale 10, v is
    // 2.83, w is 1.175 and c is 1.
    const double w = 0.0175 * s + std::sin(a) * v / 2, c = std::cos(a) * v / 2;
    const double m = look.areaRotation, cm = std::cos(m), sm = std::sin(m);
    const double L = look.left, R = look.right, U = look.up, B = look.down;
    enum {
        kNone,
        kClip,
        kArea
    };
    struct Handle {
        zname* name;
        snaptype* type;
        // Position and angles are in the camera's coordinates. NAN in drawAngle means that no
        // separate drawing angle is set; it has to be tested with std::isnan, since NaN equals
        // nothing.
        double x, y, angle, drawAngle;
        int group;
        bool marker;
    } const handles[] = {
        {&sz::CameraDirection, &StdCommonSnap::CameraDirection, 0, -d, kPi / 2, NAN, kNone, false},
        {&sz::CameraMove, &StdCommonSnap::CameraMove, 0, 0, 3 * kPi / 2, NAN, kNone, true},
        {&sz::CameraBackMove, &StdCommonSnap::CameraBackMove, 0, 0.085 * s, kPi / 2, NAN, kNone,
         true},
        {&sz::CameraAngleRight, &StdCommonSnap::CameraAngleRight, w, -c, a, a + kPi, kNone, false},
        {&sz::CameraAngleLeft, &StdCommonSnap::CameraAngleLeft, -w, -c, kPi - a, -a, kNone, false},
        {&sz::CameraNearClipping, &StdCommonSnap::CameraNearClipping, 0, -look.nearClip,
         3 * kPi / 2, NAN, kClip, true},
        {&sz::CameraFarClipping, &StdCommonSnap::CameraFarClipping, 0, -look.farClip, kPi / 2, NAN,
         kClip, true},
        {&sz::CameraSALeft, &StdCommonSnap::CameraSA, -L * cm, -d - L * sm, m + kPi, NAN, kArea,
         true},
        {&sz::CameraSARight, &StdCommonSnap::CameraSA, R * cm, -d + R * sm, m, NAN, kArea, true},
        {&sz::CameraSAUp, &StdCommonSnap::CameraSA, U * sm, -d - U * cm, m + 3 * kPi / 2, NAN,
         kArea, true},
        {&sz::CameraSADown, &StdCommonSnap::CameraSA, -B * sm, -d + B * cm, m + kPi / 2, NAN, kArea,
         true},
        {&sz::CameraSARotLeftDown, &StdCommonSnap::CameraSA, -(B * sm + L * cm),
         -d - (L * sm - B * cm), m + 3 * kPi / 4, NAN, kArea, true},
        {&sz::CameraSARotRightDown, &StdCommonSnap::CameraSA, R * cm - B * sm, -d + B * cm + R * sm,
         m + kPi / 4, NAN, kArea, true},
        {&sz::CameraSARotLeftUp, &StdCommonSnap::CameraSA, -(L * cm - U * sm),
         -d - (U * cm + L * sm), m + 5 * kPi / 4, NAN, kArea, true},
        {&sz::CameraSARotRightUp, &StdCommonSnap::CameraSA, U * sm + R * cm, -d + R * sm - U * cm,
         m + 7 * kPi / 4, NAN, kArea, true},
    };
    // All the handles are made whatever is switched on; UpdateCameraHandles decides whether the
    // clipping and area handles are active.
    SnapClass* klass = HandleClass();
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const Handle& h : handles) {
        last = NewSnapXY("StdCommon", klass, last, h.x, h.y, h.angle, h.type, h.name);
        if (!first) first = last;
        if (!std::isnan(h.drawAngle)) PutSnapDrawRot(last, h.drawAngle);
        if (h.group == kClip) PutSnapZGroup(last, &StdCommonZgroup::CameraClipping);
        // The drag code and SetCursor recognise the corner handles by this group alone, so another
        // handle put in it would be treated as a corner.
        if (h.group == kArea) PutSnapZGroup(last, &StdCommonZgroup::CameraSA);
        if (h.marker) PutSnapShowSymbol(last, 1);
    }
    return list ? list : first;
}

void UpdateCameraHandles(Snapper* camera)
{
    // Reads the camera itself, not a CameraLook, and changes only whether handles are active;
    // their positions come from BuildCameraHandles. A handle that is not found is skipped.
    const int32_t clipping = GetPropOrNil(camera, &sp::CameraDoVolumeClipping) ? 1 : 0;
    const int32_t area = GetPropOrNil(camera, &sp::CameraDoSelectionArea) ? 1 : 0;
    for (zname* name : {&sz::CameraNearClipping, &sz::CameraFarClipping})
        if (Snap* snap = FindSnap(camera, name)) PutSnapActive(snap, clipping);
    for (zname* name : {&sz::CameraSALeft, &sz::CameraSARight, &sz::CameraSAUp, &sz::CameraSADown,
                        &sz::CameraSARotLeftDown, &sz::CameraSARotRightDown, &sz::CameraSARotLeftUp,
                        &sz::CameraSARotRightUp})
        if (Snap* snap = FindSnap(camera, name)) PutSnapActive(snap, area);
}
