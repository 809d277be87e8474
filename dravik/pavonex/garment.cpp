// A jacket that dresses a planned wardrobe in the elevation: flat, seen from the front, or edge-on
// (a thin body between two sleeves along the depth) while it hangs on a coat hanger of the main
// series or on a rail hanger that carries horizontal things. Taken off, it goes. It lists no
// article.
#include <string_view>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/basic/colour.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "std/common/classkit.h"

namespace {

// Defines a hanging object with two looks, chosen by its YLine property. DoSnap sets the property
// when the host calls for the edge-on look; PvnHungDontSnap and PvnHungUpdateStateChange clear it
// once nothing is connected at zn::down. Reshape turns the property and the Cover colour into a
// drawing and a pick graph, while Get3D builds the solid body from the same kPieces table as the
// edge-on drawing. InitGarmentClass ties these functions to the class slots, so it has to run
// before a garment can be made.
constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;

// Fetches the parent class's function for a slot so that an override can pass the call on. The
// result may be null and is tested by the callers. Fn must match the slot's real signature, since
// a slot number tells the compiler nothing about it.
template <class Fn> Fn Acc(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "Acc25DClass", slot);
}

bool EdgeOn(const Snapper* obj) { return GetPropOrNil(obj, &PvnProp::YLine) != 0; }

// ---- Drawing ----

void Outline(Graph* g, rgb fill)
{
    // Coordinates are relative to the snap at (0, 0): the neck starts 0.15 from it, the sleeves
    // end at 0.82 and the body at 0.88. The path begins in the middle of the neckline and goes
    // round by the negative x side first.
    constexpr double points[][2] = {{-0.1, 0.15},  {-0.25, 0.22}, {-0.27, 0.82}, {-0.18, 0.82},
                                    {-0.18, 0.88}, {0.18, 0.88},  {0.18, 0.82},  {0.27, 0.82},
                                    {0.25, 0.22},  {0.1, 0.15}};
    Graph* path = AddGPath(g, 0, 0, 1, &gd::GPath);
    SetGraphFillColor(path, fill);
    GPathMoveToXY(path, 0, 0.18);
    for (const auto& p : points) GPathLineToXY(path, p[0], p[1]);
    EndGPath(path, 1);
}

// The front opening and the sleeves' inner edges.
void Lines(Graph* g)
{
    // The ends at 0.18, 0.82 and 0.88 are taken from Outline, so a change to that shape has to be
    // carried over here.
    constexpr double lines[][4] = {
        {0, 0.18, 0, 0.88}, {0.18, 0.82, 0.17, 0.35}, {-0.18, 0.82, -0.17, 0.35}};
    for (const auto& l : lines) {
        Graph* v = AddGVector(g, l[0], l[1], l[2], l[3], &gd::None);
        SetGraphLineColorIndex(v, 2);
        SetGraphLineWidth(v, 18);
    }
}

// Body and sleeves edge-on: x the thickness, y along the rail, z down from the hook.
constexpr double kUp = kPi / 2, kSide = -kPi / 2;
// A row is one box: its top face, its end face turned by kUp and its side face turned by kSide.
// The numbers in a row must agree with each other and with Outline: the body starts at z 0.1 and
// is 0.78 long, ending at 0.88, and the sleeves end at 0.1 + 0.72 = 0.82. Get3D relies on the
// order of the faces.
constexpr PvnFace kPieces[3][3] = {{{0, -0.18, 0.1, 0, 0, 0.02, 0.38},
                                    {0, 0.2, 0.1, kUp, 0, 0.02, 0.78},
                                    {0, -0.18, 0.1, 0, kSide, 0.78, 0.38}},
                                   {{0, -0.27, 0.1, 0, 0, 0.02, 0.09},
                                    {0, -0.18, 0.1, kUp, 0, 0.02, 0.72},
                                    {0, -0.27, 0.1, 0, kSide, 0.72, 0.09}},
                                   {{0, 0.18, 0.1, 0, 0, 0.02, 0.09},
                                    {0, 0.27, 0.1, kUp, 0, 0.02, 0.72},
                                    {0, 0.18, 0.1, 0, kSide, 0.72, 0.09}}};
// A single box in place of three, 0.02 thick, 0.4 in spread and 0.6 long, with its faces in the
// same order as in kPieces.
constexpr PvnFace kPick[3] = {
    {0, 0, 0, 0, 0, 0.02, 0.4}, {0, 0.4, 0, kUp, 0, 0.02, 0.6}, {0, 0, 0, 0, kSide, 0.6, 0.4}};

Graph* MakeGraph(rgb fill, bool edgeOn)
{
    Graph* g = NewGraph();
    if (!edgeOn) {
        Outline(g, fill);
        // Added after the filled outline so that the fill does not cover the lines.
        Lines(g);
        return g;
    }
    for (const auto& piece : kPieces) PvnAddPiece(g, piece, &fill);
    return g;
}

// The outline the garment is picked by.
Graph* MakeGraph2(rgb fill, bool edgeOn)
{
    Graph* g = NewGraph();
    if (!edgeOn) {
        Outline(g, fill);
        return g;
    }
    // Without a fill PvnAddPiece adds bare outlines, so the colour argument has no effect on this
    // look.
    PvnAddPiece(g, kPick, nullptr);
    return g;
}

// The one snap sits at the origin of the drawing. Its name, zn::down, is what the other functions
// look up to learn whether the garment hangs and on what.
Snap* MakeSnaps()
{
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* down = NewSnapXY(kPkg, klass, nullptr, 0, 0, kPi / 2, &DravikSnap::Hanger, &zn::down);
    PutSnapZGroup(down, &zg::center);
    return down;
}

// ---- Slots ----

void Reshape(Snapper* obj)
{
    const rgb fill = GetSurfaceRGB(obj, "Cover");
    const bool edgeOn = EdgeOn(obj);
    Graph* second = MakeGraph2(fill, edgeOn);
    // The snap stays as it is: its place does not change with the look.
    PutObjGraphs(obj, MakeGraph(fill, edgeOn), second);
    // The two looks differ in extent, so a box worked out before a turn no longer fits.
    InvalidateBoundBox(obj);
}

int32_t DoSnap(Snapper* obj, PointValue, const SnapAngle* placement)
{
    Snapper* host = placement && placement->attach ? placement->attach->obj : nullptr;
    // The turn comes before the attaching, so the garment already has its new look when it is
    // connected. A VNHanger counts just when its IsHorAcc is set; other hosts leave the look as it
    // is.
    if (host &&
        (DravikQ5IsA(host, "Hanger") || (std::string_view(ObjClass(host)->name) == "VNHanger" &&
                                         GetPropOrNil(host, &DravikProp::IsHorAcc))))
        PvnTurnEdgeOn(obj, 1);
    // The host is null as well in this case, so nothing has been changed yet.
    if (!placement) return 0;
    return SnapToAttach(obj, placement->snap, placement->attach, placement->angle,
                        placement->point);
}

// Shows the flat look enlarged by 1.25 whatever the state of the object, which is not read at all.
Graph* ToolboxShape(Snapper*)
{
    Graph* g = NewGraph();
    Graph* sub = AddSubGraphScaled(g, 0, 0, 0, 1.25, &gd::None);
    Outline(sub, MakeRgbKind(1));
    Lines(sub);
    return g;
}

void Ref3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    // When the garment does not hang, or a pointer is null, the outputs keep the values the caller
    // gave them. A host without the slot yields 0, 0, 0.
    Snapper* host = GetSnapNameConnect(obj, &zn::down);
    if (!host || !x || !y || !z) return;
    double px = 0, py = 0, pz = 0;
    if (auto ref =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(host, kStdGetRef3DPos))
        ref(host, nullptr, &px, &py, &pz);
    *x = px;
    *y = py;
    *z = pz;
}

// Its body where it hangs: the pieces of its edge-on drawing, turned to face the front when flat.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    if (!GetSnapNameConnect(obj, &zn::down)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5RefOrigin(obj, &rot);
    const bool edgeOn = EdgeOn(obj);
    std::vector<Q5Block3D> cloth;
    for (const auto& piece : kPieces) {
        // The piece's top face gives its thickness and spread, its end face its length.
        const PvnFace& top = piece[0];
        const double length = piece[1].d;
        // For the flat look x and y change places, and thickness with spread: the body's box at x
        // 0, y -0.18, sized 0.02 by 0.38, becomes one at x -0.18, y 0, sized 0.38 by 0.02. Height
        // and length stay.
        cloth.push_back(edgeOn ? DravikQ5AxisBlock(top.x, top.y, top.z, top.w, top.d, length)
                               : DravikQ5AxisBlock(top.y, top.x, top.z, top.d, top.w, length));
    }
    return DravikQ5Body3D({{cloth, "Black"}}, origin, rot, quality);
}

}  // namespace

// Adds the three faces of one box as a sub-graph of their own. A null fill asks for outlines
// instead of filled faces.
void PvnAddPiece(Graph* g, const PvnFace (&faces)[3], const rgb* fill)
{
    Graph* piece = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    for (const PvnFace& f : faces) {
        if (fill)
            DravikAddTurnedFace(piece, f.x, f.y, f.z, f.a, f.b, 0, f.w, f.d, *fill, 4,
                                kDravikNoOutline);
        else
            DravikAddTurnedOutline(piece, f.x, f.y, f.z, f.a, f.b, 0, f.w, f.d, 4);
    }
}

// The property has to be written first, because Reshape reads it to choose the look.
void PvnTurnEdgeOn(Snapper* obj, int32_t edgeOn)
{
    PutProp(obj, &PvnProp::YLine, edgeOn);
    DravikQ5ReshapeDragged(obj);
}

// Off its hanger the garment goes back to flat before the parent handles the call. Testing EdgeOn
// first spares a flat garment a reshape at each such call.
intptr_t PvnHungDontSnap(Snapper* obj, PointValue p)
{
    if (EdgeOn(obj) && !GetSnapNameConnect(obj, &zn::down)) PvnTurnEdgeOn(obj, 0);
    auto parent = Acc<intptr_t (*)(Snapper*, PointValue)>(kStdDontSnap);
    return parent ? parent(obj, p) : 0;
}

// Resets the property alone; unlike PvnTurnEdgeOn it asks for no reshape.
intptr_t PvnHungUpdateStateChange(Snapper* obj)
{
    if (EdgeOn(obj) && !GetSnapNameConnect(obj, &zn::down)) PutProp(obj, &PvnProp::YLine, 0);
    return 0;
}

// Takes layer n for the second graph and passes n + 1 on, returning the next free number: with n =
// 3 the parent starts at 4, and without a parent function 4 is returned.
int32_t PvnHungStackLayer2(Snapper* obj, int32_t n)
{
    PutObjLayer2(obj, n);
    auto parent = Acc<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    return parent ? parent(obj, n + 1) : n + 1;
}

// The parent's handling and the neighbours' update still need the object, so it goes into the dead
// pool last.
void PvnHungDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Acc<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    UpdateNeighborSnapPos(obj);
    PutInDeadpool(obj, 1);
}

void InitGarmentClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("DravikMain", "Acc25DClass"));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, "Garment", parent, nullptr, nullptr) : nullptr;
    // Without the parent class nothing is registered, and a later lookup of Garment finds no
    // class.
    if (!klass) return;
    // Look and colour can differ from one garment to the next, so objects need graphs of their
    // own.
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDontSnap, &PvnHungDontSnap);
    SetStdSlot(klass, kStdUpdateStateChange, &PvnHungUpdateStateChange);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &PvnHungStackLayer2);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDisconnected, &PvnHungDisconnected);
    SetStdSlot(klass, kStdGetRef3DPos, &Ref3DPos);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    const rgb black = GetSurfaceStateColor("BlackPlastic");
    // These match the defaults set below: flat, as YLine is 0, and in the colour of BlackPlastic.
    PutClassGraphs(klass, MakeGraph(black, false), MakeGraph2(black, false));
    PutClassSnaps(klass, MakeSnaps(), 0.5, nullptr);
    PutRealProp(klass, &zcs::height, 1.0);
    PutRealProp(klass, &zcs::depth, 0.05);
    PutRealProp(klass, &zp::z, 0);
    PutRealProp(klass, &zcs::UpThick, 0.3);
    PutRealProp(klass, &zcs::DownThick, 0.3);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &PvnProp::YLine, 0);
    // The name Cover must stay the same as in Reshape, which reads the colour by it. The surface
    // is put in place before LoadClassSurfaces runs.
    PvnPutClassSurface(klass, "Cover", "SrfCover", kSurfaceState, 0, "BlackPlastic");
    LoadClassSurfaces(klass);
}
