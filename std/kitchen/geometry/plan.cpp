// The plan symbols' parts: outline, door leaves and drawer fronts with their handles, the sink,
// the hobs and a dishwasher's control strip.
#include "std/kitchen/geometry/plan.h"

#include <algorithm>
#include <cmath>

#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "std/kitchen/geometry/look.h"
#include "std/kitchen/geometry/pen.h"

namespace {

// Builds the plan symbol of a kitchen cabinet from pen paths, rectangles and circles, in metres.
// NewFloorCabinetGraph joins the parts, beginning with the filled outline and then adding fronts,
// sink, hob and control strip as the look asks. The front parts share one frame: a front begins at
// y = depth and is kFrontDepth thick, and handles start from its outer face. Sink and hob are
// placed by CutOut, which the two public cut-out functions also use, so symbol and cut-out agree.
// The sink and hob builders answer null for a bench type that is not theirs.
constexpr double kEps = 1e-10;
constexpr double kFrontDepth = 0.015;
// The diagonal of a 10 mm by 10 mm corner, 0.01 times the square root of two.
constexpr double kCorner = 0.014142135623730952;

Graph* Filled(Graph* node, rgb colour)
{
    SetGraphFillColor(node, colour);
    return node;
}
Graph* FilledIndex(Graph* node, int index)
{
    SetGraphFillColorIndex(node, index);
    return node;
}

// hx is the middle of the handle and f the outer face of the front, from which the handle sticks
// out towards larger y. A type outside 1 to 3 draws nothing.
void DoorHandle(Graph* g, double hx, double f, int32_t type, rgb colour)
{
    switch (type) {
    case 1:
        Filled(AddGRect(g, hx - 0.0075, f, 0.015, 0.05, &gd::None), colour);
        SetGraphLineWidth(AddGVector(g, hx, f, hx, f + 0.05, &gd::None), 18);
        Filled(AddGCircle(g, hx, f + 0.035, 0.004, &gd::None), colour);
        break;
    case 2:
        // A knob: a stem 14 mm wide and 10 mm long, then a head 30 mm across counting its two
        // round ends of radius 5 mm, 20 mm out in all.
        Filled(AddPenPath(g, hx, f, 0.007, 0,
                          {Line(90, 0.01), Line(0, 0.003), ArcFrom(180, 0.005, 0), Line(180, 0.02),
                           ArcFrom(180, 0.005, 180), Line(0, 0.003), Line(270, 0.01)}),
               colour);
        break;
    case 3:
        // A tongue 10 mm wide, from hx + 0.005 to hx - 0.005; its round end brings it 35 mm out.
        Filled(
            AddPenPath(g, 0, 0, hx + 0.005, f, {Line(90, 0.03), Arc(180, 0.005), Line(270, 0.03)}),
            colour);
        break;
    default:
        break;
    }
}

void DrawerHandle(Graph* g, double width, double f, int32_t type, rgb colour)
{
    const double mid = width / 2;
    switch (type) {
    case 1:
        Filled(AddGRect(g, mid - 0.08, f + 0.033, 0.16, 0.004, &gd::None), colour);
        // The two posts mirror each other about the middle: 65 to 50 mm left of it and 50 to 65 mm
        // right.
        for (double left : {mid - 0.065, mid + 0.05}) {
            Filled(AddGRect(g, left, f, 0.015, 0.05, &gd::None), colour);
            SetGraphLineWidth(AddGVector(g, left + 0.0075, f, left + 0.0075, f + 0.05, &gd::None),
                              18);
        }
        break;
    case 2:
        DoorHandle(g, mid, f, 2, colour);
        break;
    case 3:
        // A bow 120 mm wide, walked along its outside from right to left and back along its
        // inside. The inner legs stay 10 mm within the outer ones, so a change to one length needs
        // its partner changed too.
        Filled(AddPenPath(g, 0, 0, mid + 0.06, f,
                          {Line(90, 0.03), Arc(90, 0.01), Line(180, 0.1), Arc(90, 0.01),
                           Line(270, 0.03), Line(0, 0.01), Line(90, 0.025), Arc(-90, 0.005),
                           Line(0, 0.09), Arc(-90, 0.005), Line(270, 0.025)}),
               colour);
        break;
    default:
        break;
    }
}

// A leaf L long in front of the front face, from x0; a vitrine's glass shows as two lines.
void Leaf(Graph* g, double x0, double length, double depth, int32_t doorType, double v1, double v2,
          rgb colour)
{
    Filled(
        AddPenPath(g, 0, 0, x0, depth, {Line(0, length), Line(90, kFrontDepth), Line(180, length)}),
        colour);
    if (doorType != 2) return;
    for (double x : {v1, v2})
        SetGraphLineWidth(AddGVector(g, x, depth, x, depth + kFrontDepth, &gd::None), 18);
}

bool AtBound(double value, double bound) { return std::fabs(value - bound) < kEps; }

// Keeps 30 mm free on either side, up to the given maximum. For a sink, width 0.6 gives e = 0.54,
// while width 1.2 stops at 0.7.
KitchenCutOut CutOut(double width, double depth, int32_t position, double eMax, double sMax)
{
    KitchenCutOut c {std::min(width - 0.06, eMax), std::min(depth - 0.06, sMax), width / 2,
                     depth / 2};
    // Sets the exact bound where rounding left the difference a hair below it.
    if (width - 0.06 - eMax > -kEps) c.e = eMax;
    if (depth - 0.06 - sMax > -kEps) c.s = sMax;
    if (AtBound(c.e, eMax) && AtBound(c.s, sMax)) {
        // Position 1 leaves 30 mm at the left, position 2 at the right. A sink in width 1.2 has
        // its centre at 0.38 or 0.82. Below the maximum width the margins are already 30 mm, so
        // there is no room to move; a depth below its bound also keeps it centred.
        if (position == 1) c.cx = c.e / 2 + 0.03;
        if (position == 2) c.cx = width - (c.e / 2 + 0.03);
    }
    return c;
}

}  // namespace

KitchenCutOut GetZinkCutOut(double width, double depth, int32_t position)
{
    return CutOut(width, depth, position, 0.7, 0.503);
}

KitchenCutOut GetFirePlaceCutOut(double width, double depth, int32_t position)
{
    return CutOut(width, depth, position, 0.54, 0.5);
}

Graph* NewCabinetOutlineGraph(double width, double depth, rgb fill)
{
    Graph* g = NewGraph();
    // The pen starts halfway up the left side and goes by the back edge, the right side and the
    // front, cutting each corner by 10 mm.
    Filled(AddPenPath(g, 0, depth / 2, 0, 0,
                      {Line(270, depth / 2 - 0.01), Line(315, kCorner), Line(0, width - 0.02),
                       Line(45, kCorner), Line(90, depth - 0.02), Line(135, kCorner),
                       Line(180, width - 0.02), Line(225, kCorner)}),
           fill);
    return g;
}

Graph* NewCabinetDoorsGraph(double width, double depth, int32_t doorType, int32_t handleType,
                            rgb door, rgb handle, int32_t oneDoorPerRow, int32_t leftHanged,
                            int32_t hasDrawers, int32_t nrOfDoors)
{
    Graph* g = NewGraph();
    const double f = depth + kFrontDepth;
    const double sideHandle = leftHanged ? 0.035 : width - 0.035;
    if (oneDoorPerRow || nrOfDoors == 1) {
        // With drawers the leaf is left out, because NewCabinetDrawersGraph draws a front over the
        // same stretch, from 0.01 to width - 0.01. The door's handle is still drawn.
        if (!hasDrawers) Leaf(g, 0.01, width - 0.02, depth, doorType, 0.06, width - 0.06, door);
        DoorHandle(g, sideHandle, f, handleType, handle);
        return g;
    }
    if (!hasDrawers) {
        // Two leaves with 4 mm between them: at width 0.8 they run from 0.01 to 0.398 and from
        // 0.402 to 0.79. The glass lines lie 50 mm in from the ends of each leaf.
        const double length = width / 2 - 0.012;
        Leaf(g, 0.01, length, depth, doorType, 0.06, width / 2 - 0.052, door);
        Leaf(g, width / 2 + 0.002, length, depth, doorType, width / 2 + 0.052, width - 0.06, door);
        DoorHandle(g, width / 2 - 0.027, f, handleType, handle);
        DoorHandle(g, width / 2 + 0.027, f, handleType, handle);
    }
    // An odd number of doors, such as three, has one door outside the pairs, and its handle sits
    // at the side.
    if (nrOfDoors % 2) DoorHandle(g, sideHandle, f, handleType, handle);
    return g;
}

Graph* NewCabinetDrawersGraph(double width, double depth, int32_t handleType, rgb door, rgb handle)
{
    Graph* g = NewGraph();
    // One front stands for every drawer, since those below it coincide in the plan.
    Filled(AddPenPath(g, 0, 0, 0.01, depth,
                      {Line(0, width - 0.02), Line(90, kFrontDepth), Line(180, width - 0.02)}),
           door);
    DrawerHandle(g, width, depth + kFrontDepth, handleType, handle);
    return g;
}

Graph* NewZinkGraph(double width, double depth, int32_t type, int32_t position, rgb sink)
{
    if (type != kWorkBenchZink1) return nullptr;
    const KitchenCutOut c = GetZinkCutOut(width, depth, position);
    const double e = c.e, s = c.s, cx = c.cx;
    // The corner of the cut-out nearest the origin; the sink's parts are measured from it or from
    // the middle cx.
    const double x0 = cx - e / 2, y0 = depth / 2 - s / 2;
    Graph* g = NewGraph();
    Filled(AddGRect(g, x0 + 0.03, y0 + 0.03, e - 0.06, s - 0.06, &gd::None), sink);
    Graph* rim = AddGPath(g, 0, 0, 1, &gd::None);
    PenOutline(rim, x0 + 0.04, y0 + 0.05,
               {Line(90, s - 0.10), Arc(-90, 0.01), Line(0, e - 0.10), Arc(-90, 0.01),
                Line(270, s - 0.10), Arc(-90, 0.01), Line(180, e - 0.10), Arc(-90, 0.01)});
    // A shelf for the tap along the back of the left half, ending at cx. It is why the left bowl
    // starts at y0 + 0.14 and the right one at y0 + 0.06.
    PenOutline(rim, x0 + 0.05, y0 + 0.04,
               {ArcFrom(-90, 0.01, 180), Line(90, 0.08), ArcFrom(90, 0.04, 270),
                Line(0, e / 2 - 0.13), Arc(-90, 0.04), Arc(90, 0.01)});
    AddPenPath(g, 0, 0, x0 + 0.05, y0 + 0.14,
               {Line(90, s - 0.20), Arc(-90, 0.01), Line(0, e / 2 - 0.09), Arc(-90, 0.01),
                Line(270, s - 0.20), Arc(-90, 0.01), Line(180, e / 2 - 0.09), Arc(-90, 0.01)});
    FilledIndex(AddGCircle(g, cx - 0.06, depth / 2, 0.015, &gd::None), 14);
    AddPenPath(g, 0, 0, x0 + e - 0.05, y0 + 0.06,
               {Line(90, s - 0.12), Arc(90, 0.01), Line(180, e / 2 - 0.09), Arc(90, 0.01),
                Line(270, s - 0.12), Arc(90, 0.01), Line(0, e / 2 - 0.09), Arc(90, 0.01)});
    FilledIndex(AddGCircle(g, cx + 0.06, depth / 2, 0.015, &gd::None), 14);
    Graph* tap = AddGCircle(g, cx - 0.04, y0 + 0.06, 0.02, &gd::None);
    SetGraphLineType(tap, 4);
    FilledIndex(tap, 13);
    // An arm 200 mm long and 20 mm wide, slanting at 60 degrees from the tap towards the right
    // bowl.
    Graph* spout = AddPenPath(g, 0, 0, cx - 0.03, y0 + 0.06,
                              {Line(60, 0.2), Arc(180, 0.01), Line(240, 0.2), Arc(180, 0.01)});
    SetGraphLineType(spout, 4);
    FilledIndex(spout, 13);
    return g;
}

namespace {

struct Zone {
    double x, y, r;
};

// The cooking zones of a hob: back left always, the right ones only on a wide enough hob.
int HobZones(const KitchenCutOut& c, double g, bool wideFromHalf, double backRightX,
             double frontRightX, Zone (&zones)[4])
{
    const double e = c.e, cx = c.cx, cy = c.cy;
    // The bound itself counts as wide for the first hob type but not for the others: a width of
    // 0.51 gives e = 0.45, where the flag decides.
    const bool wide = wideFromHalf ? e - 0.45 > -kEps : e - 0.45 > kEps;
    const bool deep = g - 0.4 > -kEps;
    int n = 0;
    // Fills the array from its start, so the caller may read just the n zones answered: 1, 2 or 4.
    zones[n++] = {cx - e / 2 + 0.11, cy - g / 2 + 0.11, 0.08};
    if (wide) zones[n++] = {cx + e / 2 - backRightX, cy - g / 2 + 0.14, 0.11};
    if (wide && deep) zones[n++] = {cx + e / 2 - frontRightX, cy + g / 2 - 0.11, 0.08};
    if (deep) zones[n++] = {cx - e / 2 + 0.12, cy + g / 2 - 0.12, 0.09};
    return n;
}

void FrontStrip(Graph* graph, double e, double cx, double depth)
{
    AddPenPath(graph, 0, 0, cx - e / 2, depth, {Line(0, e), Line(90, kFrontDepth), Line(180, e)});
    // The handle, a bow starting and ending 25 mm in from the ends of the strip, 50 mm out at its
    // outer edge.
    FilledIndex(
        AddPenPath(graph, 0, 0, cx - e / 2 + 0.025, depth + kFrontDepth,
                   {ArcFrom(-90, 0.05, 90), Line(0, e - 0.15), Arc(-90, 0.05), Line(180, 0.05),
                    ArcFrom(90, 0.025, 90), Line(180, e - 0.2), Arc(90, 0.025)}),
        2);
}

}  // namespace

Graph* NewFirePlaceGraph(double width, double depth, int32_t type, int32_t position, rgb hob)
{
    // The range test relies on the three hob types being consecutive numbers.
    if (type < kWorkBenchFirePlace1 || type > kWorkBenchFirePlace3) return nullptr;
    const KitchenCutOut c = GetFirePlaceCutOut(width, depth, position);
    const double e = c.e, g = c.s, cx = c.cx, cy = c.cy;
    Graph* graph = NewGraph();
    Zone zones[4];
    if (type == kWorkBenchFirePlace1) {
        const int n = HobZones(c, g, true, 0.14, 0.11, zones);
        for (int i = 0; i < n; i++)
            Filled(AddGCircle(graph, zones[i].x, zones[i].y, zones[i].r, &gd::None), hob);
        FrontStrip(graph, e, cx, depth);
        return graph;
    }
    Filled(AddPenPath(graph, cx, cy, -e / 2, -g / 2, {Line(0, e), Line(90, g), Line(180, e)}), hob);
    // The right zones sit further in than on the first type, to clear the control panel. With e =
    // 0.54 the back one reaches cx + 0.18 and the panel starts at cx + 0.21.
    const int n = HobZones(c, g, false, 0.20, 0.17, zones);
    // Rings made of shrinking discs in alternating colours, 10 mm apart. Larger discs must come
    // first or they would cover the smaller; a zone of 0.08 ends with a disc of 0.03.
    for (double k : {0.0, 0.02, 0.04})
        for (int i = 0; i < n; i++) {
            FilledIndex(AddGCircle(graph, zones[i].x, zones[i].y, zones[i].r - k, &gd::None), 4);
            FilledIndex(AddGCircle(graph, zones[i].x, zones[i].y, zones[i].r - k - 0.01, &gd::None),
                        14);
        }
    const double x = cx + e / 2 - 0.06;
    FilledIndex(AddGRect(graph, x, cy - g / 2 + 0.03, 0.03, g - 0.06, &gd::None), 4);
    FilledIndex(AddGRect(graph, x, cy, 0.03, g / 4, &gd::None), 14);
    FilledIndex(AddGRect(graph, x, cy - g / 2 + 0.03, 0.03, g / 4, &gd::None), 14);
    if (type == kWorkBenchFirePlace2) FrontStrip(graph, e, cx, depth);
    return graph;
}

Graph* NewButtonsGraph(double width, double depth, rgb, rgb buttons)
{
    Graph* g = NewGraph();
    AddGRect(g, 0.01, depth, width - 0.02, kFrontDepth, &gd::None);
    Filled(AddGRect(g, width / 2 - 0.075, depth + kFrontDepth, 0.15, 0.04, &gd::None), buttons);
    return g;
}

Graph* NewFloorCabinetGraph(const CabinetLook& k)
{
    // The outline comes first, since its fill spans the whole cabinet and the sink and hob lie
    // within it.
    Graph* g = NewCabinetOutlineGraph(k.width, k.depth, k.workBenchType ? k.workBench : k.body);
    // These two types bring a front strip of their own at y = depth, so the cabinet's doors and
    // drawers are left out. The third hob type has no strip and keeps them.
    const bool hob =
        k.workBenchType == kWorkBenchFirePlace1 || k.workBenchType == kWorkBenchFirePlace2;
    if (!hob && k.nrOfDoors > 0)
        AppendGraph(g, NewCabinetDoorsGraph(k.width, k.depth, k.doorType, k.handleType, k.door,
                                            k.handle, k.nrOfDoorsOnEachRow == 1, k.leftHangedDoor,
                                            k.HasDrawers(), k.nrOfDoors));
    if (!hob && k.HasDrawers())
        AppendGraph(g, NewCabinetDrawersGraph(k.width, k.depth, k.handleType, k.door, k.handle));
    // Called for any bench type; null means there is no sink to append.
    if (Graph* sink = NewZinkGraph(k.width, k.depth, k.workBenchType, k.workBenchPosition, k.sink))
        AppendGraph(g, sink);
    if (Graph* hobs =
            NewFirePlaceGraph(k.width, k.depth, k.workBenchType, k.workBenchPosition, k.hob))
        AppendGraph(g, hobs);
    if (k.workBenchType == kWorkBenchDishwasher)
        AppendGraph(g, NewButtonsGraph(k.width, k.depth, k.workBench, k.buttons));
    return g;
}
