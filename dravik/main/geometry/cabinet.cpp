// The cabinet carcass and the pointed sheet.
#include "dravik/main/geometry/cabinet.h"

#include "dravik/main/geometry/face.h"
#include "dravik/main/symbols.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

namespace {

// Builds the 2.5D drawing of a cabinet carcass and refreshes the sections beside a changed one.
// The carcass is painted from back to front: parts appended later cover earlier ones, so the order
// of the calls decides what stays visible. For a pointed cabinet the top, bottom and shelves come
// from the pointed sheet builder instead of flat faces. The refresh runs through class slots,
// first on the neighbour and then on the object held in its ref property.
constexpr int32_t kSlotUpdateStateChange = 112;
constexpr int32_t kSlotUpdateActivation = 135;

// The function is looked up in the slot table of the object's class; a null entry is skipped, so a
// class may leave the slot empty.
void CallSlot(Snapper* obj, int32_t slot)
{
    if (auto fn = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(obj))[slot])) fn(obj);
}

}  // namespace

Graph* DravikNewPointedSheetGraph(double w, double d, double t, double x, double y, double z,
                                  rgb fill, int32_t outline)
{
    Graph* root = NewGraph();
    const double tip = d + 0.1, mid = w / 2;
    const DravikPoint3 top[] = {{0, 0, 0}, {0, d, 0}, {mid, tip, 0},
                                {w, d, 0}, {w, 0, 0}, {0, 0, 0}};
    // One stroke covers the left side and both halves of the front. It runs down the ridge at the
    // tip and back up, so that the vertical line there is drawn. With w 0.8 and d 0.4 the tip lies
    // at x 0.4, y 0.5.
    const DravikPoint3 front[] = {{0, 0, 0},     {0, d, 0}, {mid, tip, 0}, {mid, tip, t},
                                  {mid, tip, 0}, {w, d, 0}, {w, d, t},     {mid, tip, t},
                                  {0, d, t},     {0, 0, t}, {0, 0, 0}};
    // The counts 6 and 11 are the array lengths, including the repeated first point that closes
    // each outline; change them together with the arrays.
    DravikAddTracedPath(root, {x, y, z}, top, 6, fill, outline);
    DravikAddTracedPath(root, {x, y, z}, front, 11, fill, outline);
    return root;
}

Graph* DravikNewCabinetBodyGraph(double x0, double y0, double z0, double W, double D, double H,
                                 double T, int32_t topEdge, int32_t centre, int32_t pointed,
                                 int32_t shortSides, int32_t n, rgb shelfColour, rgb bodyColour,
                                 rgb topColour)
{
    // Short sides end one sheet thickness behind the front: D 0.4 and T 0.016 give 0.384. The
    // divider below keeps the full depth either way.
    const double sideDepth = shortSides ? D - T : D;
    const rgb top = GetRgbKind(topColour) == RgbKindDefault ? bodyColour : topColour;
    const int32_t lb = DravikContrast(bodyColour), lt = DravikContrast(top),
                  ls = DravikContrast(shelfColour);
    Graph* root = NewGraph();
    DravikAddBox(DravikAddGroup(root, &DravikGid::BackSide), x0 + T, y0, z0 + T, W - 2 * T, T,
                 H - T, bodyColour, lb);
    if (pointed)
        AppendGraph(root, DravikNewPointedSheetGraph(W, D, T, x0, y0, z0 + H, bodyColour, lt));
    else
        DravikAddBox(DravikAddGroup(root, &DravikGid::BottomSheet), x0, y0, z0 + H, W, D, T,
                     bodyColour, lt);
    // The view shows left faces, so the right sheet appears by its inner face at W - T, the left
    // sheet by its outer face at x0.
    DravikAddFace(DravikAddGroup(root, &DravikGid::RightSheet), x0 + W - T, y0, z0 + T,
                  kDravikFaceSide, H - T, sideDepth, bodyColour, lb);
    DravikAddFace(DravikAddGroup(DravikAddGroup(root, &DravikGid::RightEdge), &gd::None),
                  x0 + W - T, y0 + sideDepth, z0 + T, kDravikFaceFront, T, H - T, bodyColour, lb);
    if (centre) {
        Graph* divider = DravikAddGroup(root, &DravikGid::CenterSheet);
        const double x = x0 + W / 2 - T / 2;
        DravikAddFace(divider, x, y0 + D, z0 + T, kDravikFaceFront, T, H - T, bodyColour, lb);
        DravikAddFace(divider, x, y0 + T, z0 + T, kDravikFaceSide, H - T, D - T, bodyColour, lb);
    }
    // The lowest shelf first: the higher ones cover it.
    for (int32_t i = n; i >= 1; --i) {
        // n shelves split H into n + 1 equal gaps: H 0.9 and n 2 give z0 + 0.6, then z0 + 0.3.
        // With n 0 the loop does not run.
        const double z = z0 + i * H / (n + 1);
        if (pointed) {
            AppendGraph(root, DravikNewPointedSheetGraph(W - 2 * T, D - 2 * T, T, x0 + T, y0 + T, z,
                                                         shelfColour, ls));
            continue;
        }
        Graph* shelf = DravikAddGroup(root, &DravikGid::Shelf);
        DravikAddFace(shelf, x0 + T, y0 + T, z, kDravikFaceTop, W - 2 * T, D - 2 * T, shelfColour,
                      ls);
        DravikAddFace(shelf, x0 + T, y0 + D - T, z, kDravikFaceFront, W - 2 * T, T, shelfColour,
                      ls);
    }
    DravikAddFace(DravikAddGroup(root, &DravikGid::LeftSheet), x0, y0, z0 + T, kDravikFaceSide,
                  H - T, sideDepth, bodyColour, lb);
    DravikAddFace(DravikAddGroup(DravikAddGroup(root, &DravikGid::LeftEdge), &gd::None), x0,
                  y0 + sideDepth, z0 + T, kDravikFaceFront, T, H - T, bodyColour, lb);
    Graph* topSheet = DravikAddGroup(root, &DravikGid::TopSheet);
    if (pointed)
        AppendGraph(topSheet, DravikNewPointedSheetGraph(W, D, T, x0, y0, z0, top, lt));
    else
        DravikAddFace(topSheet, x0, y0, z0, kDravikFaceTop, W, D, top, lt);
    // A pointed top already draws its own thickness, so the separate edge is for flat tops.
    if (topEdge && !pointed) {
        Graph* edge = DravikAddGroup(root, &DravikGid::TopEdge);
        DravikAddFace(edge, x0, y0 + D, z0, kDravikFaceFront, W, T, top, lt);
        DravikAddFace(edge, x0, y0, z0, kDravikFaceSide, T, D, top, lt);
    }
    return root;
}

void DravikReshapeNeighbors(Snapper* section)
{
    if (!section) return;
    for (EnumSym side : {static_cast<EnumSym>(&zn::left), static_cast<EnumSym>(&zn::right)}) {
        Snapper* neighbour = GetSnapNamePastEdgeConnect(section, side);
        if (!neighbour || !IsFullyAlive(neighbour)) continue;
        CallSlot(neighbour, kSlotUpdateActivation);
        auto* ref = reinterpret_cast<Snapper*>(GetPropOrNil(neighbour, &zp::ref));
        // The class pointer is checked first because CallSlot reads the slot table through it.
        if (ref && IsAlive(ref) && ref->klass) CallSlot(ref, kSlotUpdateStateChange);
    }
}
