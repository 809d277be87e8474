// Handles and drawer fronts.
#include "dravik/main/geometry/handle.h"

#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/symbols.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"

namespace {

// Draws handles as small boxes and stacks drawer fronts with their handles. Most handles go
// through one helper that wraps a single box in a Front group, and differ in size and in which
// point of the box the caller's x and z mean. The colour passed to a chrome handle is that of the
// door or drawer behind it and sets just the outline. The stack builder goes from the top drawer
// down and picks board, panel and handle by style.
constexpr double kBoard = 0.016;

rgb Chrome() { return DravikGetStdColorRgb("Chrome"); }

// root > Front > None holding one box.
Graph* HandleGraph(double x, double y, double z, double a, double b, double c, rgb fill,
                   int32_t outline)
{
    Graph* root = NewGraph();
    DravikAddBox(DravikAddGroup(DravikAddGroup(root, &DravikGid::Front), &gd::None), x, y, z, a, b,
                 c, fill, outline);
    return root;
}

void Knobs(Graph* root, double W, double x0, double D, double z, double h, int32_t layout,
           rgb colour)
{
    if (layout == 0) {
        AppendGraph(root, DravikNewKnobGraph(x0 + 0.06, D, z + h / 2, colour));
        AppendGraph(root, DravikNewKnobGraph(x0 + W - 0.06, D, z + h / 2, colour));
    } else {
        AppendGraph(root, DravikNewKnobGraph(x0 + W / 2, D, z + h / 3, colour));
    }
}

}  // namespace

Graph* DravikNewKnobGraph(double x, double y, double z, rgb colour)
{
    // x, y and z are the box's back upper left corner, so the knob extends right, forward and down
    // from the point given.
    return HandleGraph(x, y, z, 0.01, 0.01, 0.015, Chrome(), DravikContrast(colour));
}

Graph* DravikNewDrawerPullGraph(double x, double y, double z, rgb colour)
{
    // The pull is centred on x and lies above z, from z - 0.015 to z - 0.005. A drawer front's
    // board reaches 0.016 above the same z, so the pull ends up just under the board's upper edge.
    return HandleGraph(x - 0.0375, y, z - 0.015, 0.075, 0.02, 0.01, Chrome(),
                       DravikContrast(colour));
}

Graph* DravikNewStemKnobGraph(double x, double y, double z)
{
    const rgb chrome = Chrome();
    const int32_t outline = DravikContrast(chrome);
    Graph* root = NewGraph();
    Graph* front = DravikAddGroup(root, &DravikGid::Front);
    // The stem reaches 0.015 forward and the wider head starts where it ends. Both are centred on
    // x and z, and the head is drawn second to cover the stem.
    DravikAddBox(DravikAddGroup(front, &gd::None), x - 0.005, y, z - 0.005, 0.01, 0.015, 0.01,
                 chrome, outline);
    DravikAddBox(DravikAddGroup(front, &gd::None), x - 0.0075, y + 0.015, z - 0.0075, 0.015, 0.01,
                 0.015, chrome, outline);
    return root;
}

Graph* DravikNewLongBarHandleGraph(double L, double cx, double y, double z, rgb colour)
{
    // The bar takes 80 percent of L, centred on cx: L 0.6 and cx 0.3 give a bar from 0.06 to 0.54.
    return HandleGraph(cx - 0.4 * L, y, z, 0.8 * L, 0.02, 0.004, Chrome(), DravikContrast(colour));
}

Graph* DravikNewBarHandleGraph(double x, double y, double z, rgb colour, int32_t vertical)
{
    // Upright, the bar is centred on z and x is its left edge; lying, it is centred on x and z is
    // its top.
    if (vertical)
        return HandleGraph(x, y, z - 0.09, 0.01, 0.015, 0.18, Chrome(), DravikContrast(colour));
    return HandleGraph(x - 0.09, y, z, 0.18, 0.015, 0.01, Chrome(), DravikContrast(colour));
}

Graph* DravikNewGlassHandleGraph(double x, double y, double z, rgb colour)
{
    return HandleGraph(x - 0.002, y, z - 0.05, 0.004, 0.02, 0.1, Chrome(), DravikContrast(colour));
}

Graph* DravikNewTallHandleGraph(double x, double y, double z, rgb colour)
{
    // Unlike the chrome handles this one is filled with the colour passed in, and it hangs 0.21
    // down from z.
    return HandleGraph(x + 0.01 / 3, y, z, 0.01, 0.01, 0.21, colour, DravikContrast(colour));
}

Graph* DravikNewDrawerFrontGraph(double w, double h, double x, double y, double z, int32_t first,
                                 int32_t style, rgb colour)
{
    Graph* root = NewGraph();
    const int32_t outline = DravikContrast(colour);
    // The board starts one thickness left of x and above z, so that it overlaps the carcass edge;
    // y is its back and the visible face lies at y + kBoard.
    const DravikPoint3 corner {x - kBoard, y, z - kBoard};
    // In a stack the top face shows on the uppermost board alone; the boards below adjoin the one
    // above.
    if (first) {
        const DravikPoint3 top[] = {
            {0, 0, 0}, {0, kBoard, 0}, {w, kBoard, 0}, {w, 0, 0}, {0, 0, 0}};
        DravikAddTracedPath(root, corner, top, 5, colour, outline);
    }
    const DravikPoint3 left[] = {{0, 0, 0}, {0, 0, h}, {0, kBoard, h}, {0, kBoard, 0}, {0, 0, 0}};
    DravikAddTracedPath(root, corner, left, 5, colour, outline);
    const DravikPoint3 front[] = {{0, 0, 0}, {0, 0, h}, {w, 0, h}, {w, 0, 0}, {0, 0, 0}};
    DravikAddTracedPath(root, {corner.x, corner.y + kBoard, corner.z}, front, 5, colour, outline);
    // Styles 2 to 4 get a panel on top; the others end here as a plain board.
    if (style < 2 || style > 4) return root;
    // The panel stands 0.0016 in front of the board's face, 0.06 in from every edge.
    const PointValue at = DravikProjectPoint(corner.x, corner.y + 1.1 * kBoard, corner.z);
    // This path is built by hand because it starts with a move to the panel's corner; the traced
    // path would draw a line there from its location. It also lets style 3 fill by palette index.
    Graph* panel = AddGPath(root, at.x, at.y, 1, &gd::None);
    SetGraphLineColorIndex(panel, outline);
    if (style == 2)
        SetGraphFillColor(panel, DravikGetStdColorRgb("MilkGlass"));
    else if (style == 3)
        SetGraphFillColorIndex(panel, 14);
    else
        SetGraphFillColor(panel, colour);
    // The inset takes 0.12 off both width and height, so w and h must be larger than that for the
    // panel to have an area.
    const DravikPoint3 corners[] = {{0.06, 0, 0.06},
                                    {0.06, 0, h - 0.06},
                                    {w - 0.06, 0, h - 0.06},
                                    {w - 0.06, 0, 0.06},
                                    {0.06, 0, 0.06}};
    for (int i = 0; i < 5; ++i) {
        const PointValue p = DravikProjectPoint(corners[i].x, corners[i].y, corners[i].z);
        if (i == 0)
            GPathMoveToXY(panel, p.x, p.y);
        else
            GPathLineToXY(panel, p.x, p.y);
    }
    EndGPath(panel, 0);
    return root;
}

Graph* DravikNewDrawerFrontsGraph(double W, double H, double x0, double D, double z0, int32_t style,
                                  int32_t n, int32_t layout, int32_t, rgb colour)
{
    Graph* root = NewGraph();
    // Without drawers the result is an empty graph, not null, and the divisions by n below are not
    // reached.
    if (n <= 0) return root;
    // Two pitches are in use: h splits the opening, while overlay also spreads over a board's
    // thickness above and below it. With H 0.768 and n 4, h is 0.192 and overlay 0.2, so overlaid
    // fronts run from z0 - 0.016 to z0 + 0.784.
    const double h = H / n, overlay = (H + 2 * kBoard) / n;
    const int32_t outline = DravikContrast(colour);
    for (int32_t i = 0; i < n; ++i) {
        const double zo = z0 + i * overlay, zp = z0 + i * h;
        // Half a pitch down, less the board's upward shift, is the middle of the overlaid front.
        // In the same example the first front runs from -0.016 to 0.184 and its knob is at 0.084.
        const double knobZ = z0 + (i + 0.5) * overlay - kBoard;
        switch (style) {
        case 2:
        case 3:
        case 4:
        case 7:
            AppendGraph(root, DravikNewDrawerFrontGraph(W + 2 * kBoard, overlay, x0, D, zo, i == 0,
                                                        style, colour));
            AppendGraph(root, DravikNewDrawerPullGraph(x0 + W / 2, D + kBoard, zo, colour));
            break;
        case 5:
            AppendGraph(root, DravikNewDrawerFrontGraph(W + 2 * kBoard, overlay, x0, D, zo, i == 0,
                                                        style, colour));
            AppendGraph(root, DravikNewStemKnobGraph(x0 + W / 2, D + kBoard, knobZ));
            break;
        case 6:
            // Two fronts share the width and meet at x0 + W / 2. The right one passes x0 + W / 2 +
            // kBoard because the front builder moves its board left by kBoard. It is drawn first,
            // so the left one lies over it at the joint.
            AppendGraph(root,
                        DravikNewDrawerFrontGraph(W / 2 + kBoard, overlay, x0 + W / 2 + kBoard, D,
                                                  zo, i == 0, style, colour));
            AppendGraph(root, DravikNewDrawerFrontGraph(W / 2 + kBoard, overlay, x0, D, zo, i == 0,
                                                        style, colour));
            AppendGraph(root, DravikNewStemKnobGraph(x0 + W / 4 + 0.004, D + kBoard, knobZ));
            AppendGraph(root, DravikNewStemKnobGraph(x0 + 3 * W / 4 + 0.012, D + kBoard, knobZ));
            break;
        case 8: {
            Graph* drawer = DravikAddGroup(root, &gd::None);
            // These fronts stay within the opening, flush with D. The first is a full box because
            // its top shows; the rest need just front and side.
            if (i == 0) {
                DravikAddBox(drawer, x0, D - kBoard, z0, W, kBoard, h, colour, outline);
            } else {
                DravikAddFace(drawer, x0, D, zp, kDravikFaceFront, W, h, colour, outline);
                DravikAddFace(drawer, x0, D - kBoard, zp, kDravikFaceSide, h, kBoard, colour,
                              outline);
            }
            Knobs(root, W, x0, D, zp, h, layout, colour);
            break;
        }
        case 9:
            DravikAddFace(root, x0, D, zp, kDravikFaceFront, W, h, colour, outline);
            // The bar lies along the upper edge of each front, since it is given the top of the
            // drawer as its z.
            AppendGraph(root, DravikNewLongBarHandleGraph(W, x0 + W / 2, D, zp, colour));
            break;
        case 10:
            DravikAddFace(root, x0, D, zp, kDravikFaceFront, W, h, colour, outline);
            AppendGraph(root, DravikNewBarHandleGraph(x0 + W / 2, D, zp + h / 2, colour, 0));
            break;
        // Any other style is a flat face with knobs, without board thickness.
        default:
            DravikAddFace(root, x0, D, zp, kDravikFaceFront, W, h, colour, outline);
            Knobs(root, W, x0, D, zp, h, layout, colour);
            break;
        }
    }
    return root;
}
