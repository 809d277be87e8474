// The cabinets' toolbox pictures: faces and boxes projected obliquely, the door rows and the
// drawer stack laid out from the skirting up.
#include "std/kitchen/geometry/picture.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveconv.h"
#include "std/kitchen/geometry/look.h"
#include "std/kitchen/geometry/plan.h"

namespace {

// Draws a cabinet as a set of projected rectangles. Heights run downwards: z = 0 is the cabinet's
// top and z = height its foot, so the layout starts at the skirting and climbs by lowering its
// level. LayOutFronts alone decides where doors and drawers go; GetCabinetFronts collects its
// result and NewCabinetShape draws it. Everything is projected through one shared context, which
// Face sets for each rectangle and puts back to zero.
constexpr double kEps = 1e-10;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kDrawerSizes[4] = {0.124, 0.156, 0.252, 0.316};

enum class Facing {
    kTop,
    kFront,
    kLeft
};

// A fill: a colour word, a numbered colour, or none (the layer's default).
struct Fill {
    int kind;  // 0 none, 1 colour, 2 index
    rgb colour;
    int index;
};
Fill Colour(rgb c) { return {1, c, 0}; }
Fill Index(int i) { return {2, 0, i}; }
constexpr Fill kNoFill {0, 0, 0};

void Face(Graph* g, Facing facing, double x, double y, double z, double u, double v, int lineType,
          Fill fill)
{
    ProjectionContext* c = GetProjectionContext();
    // The rotation decides what u and v measure: width and depth on the top, width and height on
    // the front, height and depth on the left side.
    const double a = facing == Facing::kFront ? kHalfPi : 0;
    const double b = facing == Facing::kLeft ? -kHalfPi : 0;
    SetProjectionOffset(c, x, y, z);
    SetProjectionRotation(c, a, b, 0);
    PointValue at {0, 0};
    ProjectPoint(&at, 0, 0, 0, c);
    // The offset has done its work in placing the path. The rectangle is relative to the path, so
    // an offset kept on would count twice.
    SetProjectionOffset(c, 0, 0, 0);
    Graph* path = AddGPath(g, at.x, at.y, 1, &gd::None);
    SetGraphLineType(path, lineType);
    if (fill.kind == 1) SetGraphFillColor(path, fill.colour);
    if (fill.kind == 2) SetGraphFillColorIndex(path, fill.index);
    AddProjectedRect(path, 0, 0, 0, u, v, 1, c);
    EndGPath(path, 1);
    // The context is shared, and NewDishwasherKnobsShape projects a point without setting it up
    // first, so it must be left at zero.
    SetProjectionRotation(c, 0, 0, 0);
    SetProjectionOffset(c, 0, 0, 0);
}

// The corner (x, y, z) is the upper one at the back, and the thickness t grows towards the front,
// where the front face lies at y + t. Only the three visible faces are drawn.
void Box(Graph* g, double x, double y, double z, double w, double h, double t, rgb colour)
{
    Face(g, Facing::kTop, x, y, z, w, t, 4, Colour(colour));
    Face(g, Facing::kFront, x, y + t, z, w, h, 4, Colour(colour));
    Face(g, Facing::kLeft, x, y, z, h, t, 4, Colour(colour));
}

Graph* BoxShape(double x, double y, double z, double w, double h, double t, rgb colour)
{
    Graph* g = NewGraph();
    Box(g, x, y, z, w, h, t, colour);
    return g;
}

// Type 42 is left out: it is a hob alone, so the doors and drawers beneath it are laid out as
// usual.
bool HobWithOven(int32_t type)
{
    return type == kWorkBenchFirePlace1 || type == kWorkBenchFirePlace2;
}

// The fronts laid out as the picture draws them; each is handed to put as it is placed.
template <typename Put> double LayOutFronts(const CabinetLook& k, Put put)
{
    // The strip kept free at the top for the cutting board.
    const double t = k.hasCuttingBoard ? 0.03 : 0;
    double level = k.height - k.skirtingHeight;
    // The doors share what the cutting board, the top door and the drawers leave over. Cabinet3
    // has 0.71 above its skirting and one drawer of 0.156, so its door gets 0.554 and the drawer
    // fills the rest.
    double doorSpace = level - t - (k.hasTopDoor ? k.topDoorHeight : 0);
    for (int i = 0; i < 4; i++) doorSpace -= kDrawerSizes[i] * k.drawers[i];
    // The level goes back untouched, and NewFirePlaceShape uses it as the height of the oven's
    // front: 0.71 for Cabinet21, whose drawer is not laid out.
    if (HobWithOven(k.workBenchType)) return level;
    // A row count of none (or less) lays out no rows, so nothing is divided by it.
    if (k.nrOfDoors > 0 && k.doorType != 0 && k.nrOfDoorsOnEachRow > 0) {
        const int rows =
            static_cast<int>(std::ceil(static_cast<double>(k.nrOfDoors) / k.nrOfDoorsOnEachRow));
        const double rowHeight = doorSpace / rows;
        for (int row = 0; row < rows; row++) {
            // All rows have the same height, so when one is refused they all are, and the level
            // stays where it was for the drawers.
            if (rowHeight < -kEps) {
                zprintf("Invalid doorHeight %g  %x %s\n", rowHeight, 0, k.className);
                continue;
            }
            level -= rowHeight;
            // An odd door stands alone in the lowest row: three doors at two a row make ceil(1.5)
            // = 2 rows, one door below and a pair above.
            const bool single = k.nrOfDoorsOnEachRow == 1 || (row == 0 && k.nrOfDoors % 2);
            put(CabinetFront {level, rowHeight, single ? 1 : 2});
        }
    }
    // Without this return an open cabinet such as Cabinet4 would have its whole front filled with
    // drawers by the last step.
    if (!k.HasDrawers() && !k.hasTopDoor) return level;
    auto stack = [&](double h, int count) {
        for (int i = 0; i < count; i++) {
            if (level - h - t < -kEps) {
                zprintf("In drawers Invalid number of drawers %x %s\n", 0, k.className);
                // This leaves only the current size; the smaller ones that follow are still tried
                // in the space that remains.
                return;
            }
            level -= h;
            put(CabinetFront {level, h, 0});
        }
    };
    // The top door comes above the door rows and below the drawers. It is handed on with no doors,
    // so it is drawn as a drawer front.
    if (k.hasTopDoor) stack(k.topDoorHeight, 1);
    // The largest drawers go in first and so lie lowest.
    for (int i = 3; i >= 0; i--) stack(kDrawerSizes[i], k.drawers[i]);
    const double rest = level - t;
    // Space left at the top is filled with equal fronts of at most 0.124: 0.30 is tried as 0.30,
    // then 0.15, and settles at three of 0.10. A rest of a third of that size or less stays bare,
    // like the 0.026 above the drawers of Cabinet2.
    if (rest - kDrawerSizes[0] / 3 > kEps) {
        int n = 1;
        double f = rest;
        while (f > kDrawerSizes[0]) f = rest / ++n;
        stack(f, n);
    }
    return level;
}

}  // namespace

int32_t GetCabinetFronts(const CabinetLook& look, CabinetFront* fronts, int32_t capacity)
{
    int32_t n = 0;
    LayOutFronts(look, [&](const CabinetFront& f) {
        // Counting goes on past the capacity, so the answer is the number of fronts there are, not
        // the number stored. With a capacity of 0 the array is not touched and the call only
        // counts.
        if (n < capacity) fronts[n] = f;
        n++;
    });
    return n;
}

Graph* NewCabinetBodyShape(const CabinetLook& k, double w, double d, double h, rgb body)
{
    Graph* g = NewGraph();
    const int lineType = k.plainBody ? 2 : 4;
    const Fill fill = k.plainBody ? kNoFill : Colour(body);
    Face(g, Facing::kTop, 0, 0, 0, w, d, lineType, fill);
    Face(g, Facing::kFront, 0, d, 0, w, h, lineType, fill);
    Face(g, Facing::kLeft, 0, 0, 0, h, d, lineType, fill);
    // A plain body's three faces carry no fill, so its top is drawn a second time in the body
    // colour.
    if (k.plainBody) Face(g, Facing::kTop, 0, 0, 0, w, d, 4, Colour(body));
    return g;
}

Graph* NewSkirtingShape(double x, double y, double z, double w, double h, rgb colour)
{
    return BoxShape(x, y, z, w, h, 0.0015, colour);
}

Graph* NewCuttingBoardShape(double x, double y, double z, double w, double h, rgb colour)
{
    return BoxShape(x, y, z, w, h, 0.015, colour);
}

Graph* NewCabinetDoorShape(double x, double y, double z, double w, double h, int32_t doorType,
                           rgb door, rgb glass, int32_t handleLeft, rgb handle)
{
    Graph* g = NewGraph();
    if (doorType == 1) Box(g, x, y, z, w, h, 0.015, door);
    if (doorType == 2) {
        Box(g, x, y, z, w, h, 0.001, glass);
        // The frame stands in front of the thin glass, and 0.001 + 0.014 brings it to the same
        // 0.015 as a plain door. The upper and lower bars are 0.1 shorter than the door because
        // they fit between the two side bars.
        const double fy = y + 0.001, t = 0.014;
        Box(g, x + w - 0.05, fy, z, 0.05, h, t, door);
        Box(g, x + 0.05, fy, z, w - 0.1, 0.05, t, door);
        Box(g, x + 0.05, fy, z + h - 0.05, w - 0.1, 0.05, t, door);
        Box(g, x, fy, z, 0.05, h, t, door);
    }
    // A framed door: a panel set in a frame, the panel a step behind.
    if (doorType == 3) {
        Box(g, x, y, z, w, h, 0.015, door);
        Box(g, x + 0.05, y + 0.005, z + 0.05, w - 0.1, h - 0.1, 0.01, door);
    }
    // On a door 0.6 wide the handle runs from 0.01 to 0.025 on the left, or from 0.545 to 0.56 on
    // the right.
    const double hx = handleLeft ? 0.01 : w - 0.055;
    // 0.016 puts the handle just clear of the 0.015 thick door, and half its length of 0.1 is
    // taken off to centre it in the height.
    Box(g, x + hx, y + 0.016, z + h / 2 - 0.05, 0.015, 0.1, 0.004, handle);
    return g;
}

Graph* NewCabinetDrawerShape(double x, double y, double z, double w, double h, rgb door, rgb handle)
{
    Graph* g = NewGraph();
    Box(g, x, y, z, w, h, 0.015, door);
    // Centred in the width, from 0.25 to 0.35 on a drawer 0.6 wide, and 0.01 below the drawer's
    // upper edge.
    Box(g, x + w / 2 - 0.05, y + 0.016, z + 0.01, 0.1, 0.02, 0.01, handle);
    return g;
}

Graph* NewZinkShape(double w, double d, int32_t type, int32_t position, rgb sink)
{
    // Any other work bench type gives null, which the caller must test before appending.
    if (type != kWorkBenchZink1) return nullptr;
    const KitchenCutOut c = GetZinkCutOut(w, d, position);
    const double e = c.e, s = c.s, cx = c.cx;
    Graph* g = NewGraph();
    Face(g, Facing::kTop, cx - e / 2, d / 2 - s / 2, 0, e - 0.06, s - 0.06, 4, Colour(sink));
    Face(g, Facing::kTop, cx - e / 2 + 0.05, d / 2 - s / 2 + 0.14, 0, e / 2 - 0.09, s - 0.26, 4,
         Colour(sink));
    Face(g, Facing::kTop, cx - 0.01, d / 2 - s / 2 + 0.06, 0, e / 2 - 0.09, s - 0.18, 4,
         Colour(sink));
    return g;
}

Graph* NewFirePlaceShape(double w, double d, double level, int32_t type, int32_t position, rgb hob)
{
    if (type < kWorkBenchFirePlace1 || type > kWorkBenchFirePlace3) return nullptr;
    const KitchenCutOut c = GetFirePlaceCutOut(w, d, position);
    const double e = c.e, g = c.s, cx = c.cx, cy = c.cy;
    Graph* graph = NewGraph();
    // Four squares of 0.11, each starting 0.055 from the centre lines or ending there, so that
    // neighbours are 0.11 apart.
    const double origins[4][2] = {{cx - 0.165, cy - 0.165},
                                  {cx + 0.055, cy + 0.055},
                                  {cx - 0.165, cy + 0.055},
                                  {cx + 0.055, cy - 0.165}};
    // Types 41 and 42 have a plate in the hob colour with the squares in a numbered colour on it;
    // type 40 has no plate, and its squares take the hob colour themselves.
    if (type != kWorkBenchFirePlace1)
        Face(graph, Facing::kTop, cx - e / 2 + 0.03, cy - g / 2 + 0.03, 0, e - 0.03, g - 0.03, 4,
             Colour(hob));
    for (const auto& o : origins)
        Face(graph, Facing::kTop, o[0], o[1], 0, 0.11, 0.11, 4,
             type == kWorkBenchFirePlace1 ? Colour(hob) : Index(4));
    // What follows is the oven's front below the hob, which type 42 does not have.
    if (type == kWorkBenchFirePlace3) return graph;
    const double x0 = cx - e / 2;
    Face(graph, Facing::kFront, x0, d, 0, e, 0.015, 4, kNoFill);
    Face(graph, Facing::kFront, x0, d, 0, e, level, 4, kNoFill);
    Face(graph, Facing::kFront, x0 + 0.025, d + 0.015, 0.025, e - 0.05, 0.025, 4, Index(2));
    Face(graph, Facing::kFront, x0 + 0.025, d + 0.015, 0.1, e - 0.05, 0.3, 4, Index(14));
    return graph;
}

Graph* NewDishwasherKnobsShape(double w, double d, double h, rgb handle)
{
    (void)d;
    Graph* g = NewGraph();
    // Both knobs on the front (0 to w), the second beside the first.
    Box(g, w - 0.1, 0.09, h / 2, 0.1, 0.05, 0.01, handle);
    Box(g, w - 0.22, 0.09, h / 2, 0.1, 0.05, 0.01, handle);
    PointValue at {0, 0};
    // This relies on the rotation and offset being zero, as the Box calls just above leave them.
    ProjectPoint(&at, w - 0.45, 0.09, h / 2 + 0.0125, GetProjectionContext());
    Graph* dial = AddGPath(g, at.x, at.y, 1, &gd::None);
    SetGraphFillColor(dial, handle);
    GPathMoveToXY(dial, w - 0.45, 0.015);
    ResetGPathAttr();
    // Two arcs over the same chord of 0.1, one out and one back, close the dial.
    PutGPathAttrEndPoint(w - 0.35, 0.015);
    PutGPathAttrRadius(0.1);
    AddGPathArc(dial);
    ResetGPathAttr();
    PutGPathAttrEndPoint(w - 0.45, 0.015);
    PutGPathAttrRadius(0.1);
    AddGPathArc(dial);
    ResetGPathAttr();
    EndGPath(dial, 1);
    return g;
}

Graph* NewRefrigeratorShape(double w, double d, double h, double topDoor, rgb colour)
{
    Graph* g = NewGraph();
    Box(g, 0.05, d, h - 0.04, w - 0.1, 0.0005, 0.0015, colour);
    Box(g, 0.05, d, h - 0.1, w - 0.04, 0.0005, 0.0015, colour);
    // The top door's height serves directly as z, since z is counted from the top.
    Box(g, 0, d + 0.015, topDoor, w, 0.1, 0.0015, colour);
    return g;
}

Graph* NewCabinetShape(const CabinetLook& k)
{
    const double w = k.width, d = k.depth, h = k.height;
    Graph* g = NewCabinetBodyShape(k, w, d, h, k.body);
    const double skirtingTop = h - k.skirtingHeight;
    if (!k.noSkirting)
        AppendGraph(g, NewSkirtingShape(0, d, skirtingTop, w, k.skirtingHeight, k.skirting));
    // The fronts have to be laid out before the hob is made, because the level returned here sets
    // the height of its oven.
    const double level = LayOutFronts(k, [&](const CabinetFront& f) {
        if (f.doors == 0) {
            AppendGraph(g, NewCabinetDrawerShape(0, d, f.z, w, f.h, k.door, k.handle));
        } else if (f.doors == 1) {
            AppendGraph(g, NewCabinetDoorShape(0, d, f.z, w, f.h, k.doorType, k.door, k.glass,
                                               k.leftHangedDoor, k.handle));
        } else {
            // Each door of a pair gives up 0.001 at the middle: at a width of 0.8 the left one
            // ends at 0.399 and the right one starts at 0.401. The right door has its handle on
            // the left and the left door on the right, so the two handles stand side by side.
            const double half = w / 2 - 0.001;
            AppendGraph(g, NewCabinetDoorShape(w / 2 + 0.001, d, f.z, half, f.h, k.doorType, k.door,
                                               k.glass, 1, k.handle));
            AppendGraph(g, NewCabinetDoorShape(0, d, f.z, half, f.h, k.doorType, k.door, k.glass, 0,
                                               k.handle));
        }
    });
    if (k.hasCuttingBoard)
        AppendGraph(g, NewCuttingBoardShape(0.02, d, 0.005, w - 0.04, 0.02, k.cuttingBoard));
    if (Graph* sink = NewZinkShape(w, d, k.workBenchType, k.workBenchPosition, k.sink))
        AppendGraph(g, sink);
    if (Graph* hob = NewFirePlaceShape(w, d, level, k.workBenchType, k.workBenchPosition, k.hob))
        AppendGraph(g, hob);
    if (k.workBenchType == kWorkBenchDishwasher)
        AppendGraph(g, NewDishwasherKnobsShape(w, d, h, k.handle));
    if (k.refrigerator) AppendGraph(g, NewRefrigeratorShape(w, d, h, k.topDoorHeight, k.skirting));
    return g;
}
