// Cabinet doors.
#include "dravik/main/geometry/door.h"

#include <cmath>

#include "dravik/main/geometry/face.h"
#include "dravik/main/geometry/handle.h"
#include "dravik/main/symbols.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"

namespace {

// Draws cabinet doors as graphs: a root with a Front group, into which go the leaves, then glass
// marks and handles. Single doors return early when open, since an open leaf has neither handle
// nor marks. The double doors draw closed leaves themselves and hand an open leaf to the matching
// single door builder at half width, with x0 shifted so that the hinge lands at the cabinet's
// side. Handle positions come from a shared drop, measured downward from the top of the opening,
// and handles are appended after their leaf so that they lie over it.
constexpr double kBoard = 0.016;

// Returns the root and hands its Front group back through the pointer, so callers fill the group
// but return the root.
Graph* DoorRoot(Graph** front)
{
    Graph* root = NewGraph();
    *front = DravikAddGroup(root, &DravikGid::Front);
    return root;
}

Graph* Leaf(Graph* front) { return DravikAddGroup(front, &gd::None); }

// An opened leaf stands at its hinge, a board's thickness in from the opening's side.
double HingeX(int32_t hingeLeft, double x0, double W)
{
    return hingeLeft ? x0 + kBoard : x0 + W - kBoard;
}

// A pane taller than 0.4 (by more than 1e-10) shows a second mark.
bool TallPane(double H) { return H > 0.4 && std::fabs(H - 0.4) > 1e-10; }

}  // namespace

double DravikGetHandleDrop(int32_t type, double H)
{
    // z grows downward, so a larger drop is a lower handle. For H 0.7, type 1 gives 0.06, type 4
    // gives 0.64 near the bottom, type 6 gives 0.07 and type 2 gives 0.35. A type outside 1 to 17
    // falls to 0, the top of the opening.
    switch (type) {
    case 1:
    case 3:
        return 0.06;
    case 4:
        return H - 0.06;
    case 6:
        return H / 10;
    case 9:
        return 0.11;
    case 13:
        return 0;
    case 15:
        return 0.016;
    case 2:
    case 5:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 14:
    case 16:
    case 17:
        return H / 2;
    default:
        return 0;
    }
}

double DravikGetHandleOffset(int32_t hingeLeft, double W)
{
    // The knob sits on the side away from the hinge: with W 0.6 it is at 0.524 for a left hinge
    // and at 0.076 for a right one. Callers add x0.
    return hingeLeft ? W - 0.06 - kBoard : 0.06 + kBoard;
}

Graph* DravikNewDoorGraph(double W, double H, double x0, double D, double z0, int32_t type,
                          int32_t hingeLeft, int32_t open, int32_t inset, rgb colour)
{
    Graph* front = nullptr;
    Graph* root = DoorRoot(&front);
    const int32_t outline = DravikContrast(colour);
    if (open) {
        // Turned open, the leaf is one board thick along x and runs forward from D by its closed
        // width, W - 2 * kBoard. The inset flag has no effect here.
        DravikAddBox(Leaf(front), HingeX(hingeLeft, x0, W), D, z0 + kBoard, kBoard, W - 2 * kBoard,
                     H - kBoard, colour, outline);
        return root;
    }
    // An inset leaf fills the last board's thickness behind D, so its face is flush with the
    // carcass front and its top and side show. Otherwise a single front face at D is enough.
    if (inset)
        DravikAddBox(Leaf(front), x0 + kBoard, D - kBoard, z0 + kBoard, W - 2 * kBoard, kBoard,
                     H - kBoard, colour, outline);
    else
        DravikAddFace(Leaf(front), x0 + kBoard, D, z0 + kBoard, kDravikFaceFront, W - 2 * kBoard,
                      H - kBoard, colour, outline);
    const double drop = DravikGetHandleDrop(type, H);
    // The long bar takes its length from the whole door width and is centred on it, so the hinge
    // side does not matter; the knob needs the offset.
    if (type == 15)
        AppendGraph(front, DravikNewLongBarHandleGraph(W, x0 + W / 2, D, z0 + drop, colour));
    else
        AppendGraph(front, DravikNewKnobGraph(x0 + DravikGetHandleOffset(hingeLeft, W), D + kBoard,
                                              z0 + drop, colour));
    return root;
}

Graph* DravikNewGlassDoorGraph(double W, double H, double x0, double D, double z0, double T,
                               int32_t type, int32_t hingeLeft, int32_t open, rgb colour)
{
    Graph* front = nullptr;
    Graph* root = DoorRoot(&front);
    const int32_t outline = DravikContrast(colour);
    if (open) {
        // The pane seen edge-on, always at the board's thickness from the hinge side.
        DravikAddFace(Leaf(front), HingeX(hingeLeft, x0, W), D, z0 + kBoard, kDravikFaceSide,
                      H - kBoard, W - 2 * kBoard, colour, outline);
        return root;
    }
    // The closed pane is inset by T, while the open one above uses the fixed board thickness; the
    // two agree when T is 0.016.
    DravikAddFace(Leaf(front), x0 + T, D, z0 + T, kDravikFaceFront, W - 2 * T, H - T, colour,
                  outline);
    // The first marks sit a quarter in and a quarter down; a tall pane gets a second set in its
    // lower part, at three quarters of the height.
    AppendGraph(front, DravikNewGlassMarksGraph(x0 + W / 4, D, z0 + H / 4, outline));
    if (TallPane(H))
        AppendGraph(front, DravikNewGlassMarksGraph(x0 + W / 2 + 0.1, D, z0 + 3 * H / 4, outline));
    const double drop = DravikGetHandleDrop(type, H);
    if (type == 17) {
        if (hingeLeft)
            AppendGraph(front, DravikNewGlassHandleGraph(x0 + W - 0.032, D + T, z0 + drop, colour));
    } else {
        AppendGraph(front, DravikNewKnobGraph(x0 + DravikGetHandleOffset(hingeLeft, W), D + T,
                                              z0 + drop, colour));
    }
    return root;
}

Graph* DravikNewDoubleDoorGraph(double W, double H, double x0, double D, double z0, double T,
                                int32_t type, int32_t openRight, int32_t openLeft, int32_t inset,
                                rgb colour)
{
    Graph* front = nullptr;
    Graph* root = DoorRoot(&front);
    const int32_t outline = DravikContrast(colour);
    // Each leaf spans from a side sheet to the middle. With W 1 and T 0.016 a leaf is 0.484 wide:
    // the left one covers 0.016 to 0.5, the right one 0.5 to 0.984.
    const double drop = DravikGetHandleDrop(type, H), leaf = W / 2 - T;
    auto closedLeaf = [&](double x) {
        if (inset)
            DravikAddBox(Leaf(front), x, D - T, z0 + T, leaf, T, H - T, colour, outline);
        else
            DravikAddFace(Leaf(front), x, D, z0 + T, kDravikFaceFront, leaf, H - T, colour,
                          outline);
    };
    if (openRight) {
        // The right leaf is drawn as a left-hinged door because that puts its board at x0 + W - 2
        // * T + kBoard. With W 1 and T 0.016 the board covers 0.984 to 1, in front of the right
        // sheet.
        AppendGraph(front,
                    DravikNewDoorGraph(W / 2, H, x0 + W - 2 * T, D, z0, type, 1, 1, 0, colour));
    } else {
        closedLeaf(x0 + W / 2);
        Graph* handle = nullptr;
        // Handles of the right leaf sit just right of the middle, where the leaves meet; the long
        // bar is centred on its own half instead, at three quarters of W.
        if (type == 6)
            handle = DravikNewTallHandleGraph(x0 + W / 2 - T + 0.04, D + T, z0 + drop, colour);
        else if (type == 15)
            handle = DravikNewLongBarHandleGraph(W / 2, x0 + 3 * W / 4, D, z0 + drop, colour);
        else if (type == 16)
            handle = DravikNewBarHandleGraph(x0 + W / 2 + 0.04, D, z0 + drop, colour, 1);
        else
            handle = DravikNewKnobGraph(x0 + W / 2 + 0.06, D + T, z0 + drop, colour);
        AppendGraph(front, handle);
    }
    if (openLeft) {
        // The right-hinged door adds W / 2 - kBoard to its x0, which cancels the shift: the board
        // starts at x0 + T - kBoard, that is at x0 when T is 0.016.
        AppendGraph(front,
                    DravikNewDoorGraph(W / 2, H, x0 + T - W / 2, D, z0, type, 0, 1, 0, colour));
    } else {
        closedLeaf(x0 + T);
        Graph* handle = nullptr;
        // These offsets mirror the right leaf about the middle. A type 16 bar is 0.01 wide and
        // placed by its left edge, so 0.05 here matches 0.04 there.
        if (type == 6)
            handle = DravikNewTallHandleGraph(x0 + W / 2 - T - 0.04, D + T, z0 + drop, colour);
        else if (type == 15)
            handle = DravikNewLongBarHandleGraph(W / 2, x0 + W / 4, D, z0 + drop, colour);
        else if (type == 16)
            handle = DravikNewBarHandleGraph(x0 + W / 2 - 0.05, D, z0 + drop, colour, 1);
        else
            handle = DravikNewKnobGraph(x0 + W / 2 - 0.06, D + T, z0 + drop, colour);
        AppendGraph(front, handle);
    }
    return root;
}

Graph* DravikNewDoubleGlassDoorGraph(double W, double H, double x0, double D, double z0, double T,
                                     int32_t type, int32_t openRight, int32_t openLeft, rgb colour)
{
    Graph* front = nullptr;
    Graph* root = DoorRoot(&front);
    const int32_t outline = DravikContrast(colour);
    const double drop = DravikGetHandleDrop(type, H), leaf = W / 2 - T;
    if (openRight) {
        // An open pane has no thickness, so it stands at the inner face of the side sheet: with T
        // 0.016 at x0 + W - T here, and at x0 + T for the left leaf. That is why the left shift
        // below uses 2 * T where the solid door uses T.
        AppendGraph(
            front, DravikNewGlassDoorGraph(W / 2, H, x0 + W - 2 * T, D, z0, T, type, 1, 1, colour));
    } else {
        DravikAddFace(Leaf(front), x0 + W / 2, D, z0 + T, kDravikFaceFront, leaf, H - T, colour,
                      outline);
        AppendGraph(front, type == 17
                               ? DravikNewGlassHandleGraph(x0 + W / 2, D + T, z0 + drop, colour)
                               : DravikNewKnobGraph(x0 + W / 2 + 0.06, D + T, z0 + drop, colour));
        // The right leaf carries just the lower marks and the left leaf just the upper ones, so a
        // closed pair shows the same pattern as one wide glass door.
        if (TallPane(H))
            AppendGraph(front,
                        DravikNewGlassMarksGraph(x0 + W / 2 + 0.1, D, z0 + 3 * H / 4, outline));
    }
    if (openLeft) {
        AppendGraph(front, DravikNewGlassDoorGraph(W / 2, H, x0 + 2 * T - W / 2, D, z0, T, type, 0,
                                                   1, colour));
    } else {
        DravikAddFace(Leaf(front), x0 + T, D, z0 + T, kDravikFaceFront, leaf, H - T, colour,
                      outline);
        AppendGraph(front, DravikNewGlassMarksGraph(x0 + W / 4, D, z0 + H / 4, outline));
        AppendGraph(front,
                    type == 17
                        ? DravikNewGlassHandleGraph(x0 + W / 2 - 0.016, D + T, z0 + drop, colour)
                        : DravikNewKnobGraph(x0 + W / 2 - 0.06, D + T, z0 + drop, colour));
    }
    return root;
}

Graph* DravikNewSlidingGlassDoorsGraph(double W, double H, double x0, double D, double z0, double T,
                                       int32_t, int32_t slideRight, int32_t slideLeft, rgb colour)
{
    Graph* front = nullptr;
    Graph* root = DoorRoot(&front);
    const int32_t outline = DravikContrast(colour);
    const double leaf = W / 2 - T;
    struct Pane {
        double x, markX;
    };
    // Slid panes stop a little short of the far side. With W 1 and T 0.016 the left pane moves
    // from 0.016 to 0.486 and the right pane from 0.5 to 0.03.
    const Pane left =
        slideLeft ? Pane {x0 + W / 2 + T - 0.03, x0 + W / 2 + 0.07} : Pane {x0 + T, x0 + 0.1};
    const Pane right =
        slideRight ? Pane {x0 + 0.03, x0 + 0.13} : Pane {x0 + W / 2, x0 + W / 2 + 0.1};
    // The right pane is drawn second and therefore lies over the left one where they overlap.
    for (const Pane& pane : {left, right}) {
        // Glass shows what lies behind it: the pane keeps the path's default fill.
        DravikAddFace(Leaf(front), pane.x, D, z0 + T, kDravikFaceFront, leaf, H - T,
                      MakeRgbKind(RgbKindNone), outline);
        // The group sits at drawing coordinates and scales its content by a half, so the marks
        // come out half as long and their projected position inside it is halved too.
        Graph* marks = AddSubGraphScaled(front, pane.markX, H / 2, 0, 0.5, &gd::None);
        AppendGraph(marks, DravikNewGlassMarksGraph(0, D, H / 3, outline));
    }
    return root;
}

Graph* DravikNewGlassMarksGraph(double x, double y, double z, int32_t outline)
{
    constexpr double s = 0.1;
    Graph* root = NewGraph();
    // Both strokes run 0.1 along x and 0.1 up, which keeps them parallel: the first from (x -
    // 0.02, z + 0.1) to (x + 0.08, z). The ends are projected here because the vectors take
    // drawing coordinates.
    const PointValue a0 = DravikProjectPoint(x - s / 5, y, z + s),
                     a1 = DravikProjectPoint(x + s - s / 5, y, z);
    const PointValue b0 = DravikProjectPoint(x, y, z + 4 * s / 3),
                     b1 = DravikProjectPoint(x + s, y, z + s / 3);
    SetGraphLineColorIndex(AddGVector(root, a0.x, a0.y, a1.x, a1.y, &gd::None), outline);
    SetGraphLineColorIndex(AddGVector(root, b0.x, b0.y, b1.x, b1.y, &gd::None), outline);
    return root;
}
