// A tie and a pair of trousers that dress the main series' wardrobe fittings in the elevation: the
// tie hangs on a tie holder, the trousers on a trouser holder, where they turn edge-on. Each takes
// a new colour of its kind whenever it is brought into the drawing. They list no article.
#include <cmath>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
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
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "std/common/classkit.h"

namespace {

// Both classes are built from one table: InitKind reads a row of kKinds, fills the slots the two
// share and adds those that only one of them needs. At run time KindOf leads an object back to its
// row, and Reshape draws it from that row, its Cover surface and its YLine property. Enter
// therefore sets the colour before it redraws, and TrousersDoSnap asks for the edge-on look before
// it connects. The 3D side works from the connection on the down snap: without a host there is no
// body and no position.
constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
constexpr double kUp = kPi / 2, kSide = -kPi / 2;

// Enter needs this because its own slot replaces the parent's: the parent's behaviour runs only
// when it is called from there. The result can be null, so it is tested before the call.
template <class Fn> Fn Acc(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "Acc25DClass", slot);
}

// The outline is measured from the snap at (0, 0) and must leave that point out, since Outline and
// Get3D each add it themselves. Enter picks from the colours by index, so a row needs at least
// one.
struct Kind {
    const char* name;
    EnumSym holder;
    double height, thick, iconScale;
    std::vector<PointValue> outline;  // from the snap round, closed back to it
    std::vector<const char*> colours;
};

// The rows stand in the order of the enum below, which InitKind and KindOf use as the index.
const Kind kKinds[] = {
    {"Tie",
     &DravikSnap::TieHolder,
     1.0,
     0.3,
     1.5,
     {{-0.015, 0}, {-0.035, 0.4}, {0, 0.44}, {0.035, 0.4}, {0.015, 0}},
     {"MatteGreen", "Brown", "LwSandyBrown", "PastelRed", "PanelGrey", "MatteBlue"}},
    {"Trousers",
     &DravikSnap::TrousersHolder,
     0.52,
     0.12,
     1.45,
     {{-0.075, 0},
      {-0.1, 0.32},
      {-0.12, 0.45},
      {-0.12, 0.52},
      {0.12, 0.52},
      {0.12, 0.47},
      {0.1, 0.32},
      {0.085, 0}},
     // Black is listed twice: it comes twice as often.
     {"MatteGreen", "Brown", "Grey", "Black", "DarkGrey", "MatteBlue", "Black"}},
};

enum {
    kTie,
    kTrousers
};

// Trousers edge-on: the legs and the fold over the holder's bar.
constexpr PvnFace kLegs[3] = {{0, -0.12, 0, 0, 0, 0.02, 0.24},
                              {0, 0.12, 0, kUp, 0, 0.02, 0.52},
                              {0, -0.12, 0, 0, kSide, 0.52, 0.24}};
// Three faces of one box 0.05 wide, 0.22 deep and 0.02 high: one lies flat, one is turned by kUp
// and one by kSide. It begins at z -0.02, so it ends at 0, where the legs begin.
constexpr PvnFace kFold[3] = {{0, -0.11, -0.02, 0, 0, 0.05, 0.22},
                              {0, 0.11, -0.02, kUp, 0, 0.05, 0.02},
                              {0, -0.11, -0.02, 0, kSide, 0.02, 0.22}};

// The class itself is compared, so an object of another class, and a null one, gets the tie's row.
const Kind& KindOf(const Snapper* obj)
{
    const bool trousers =
        obj && static_cast<const void*>(obj->klass) == GetClass(kPkg, kKinds[kTrousers].name);
    return kKinds[trousers ? kTrousers : kTie];
}

bool EdgeOn(const Snapper* obj) { return GetPropOrNil(obj, &PvnProp::YLine) != 0; }

// The tie's path runs from (0, 0) to (-0.015, 0), round over the point at 0.44, down to (0.015, 0)
// and back to the start.
void Outline(Graph* g, const Kind& k, rgb fill)
{
    Graph* path = AddGPath(g, 0, 0, 1, &gd::GPath);
    SetGraphFillColor(path, fill);
    GPathMoveToXY(path, 0, 0);
    for (const PointValue& p : k.outline) GPathLineToXY(path, p.x, p.y);
    EndGPath(path, 1);
}

// Seen from the front, both graphs are the same filled outline. Edge-on, the second has the legs
// alone and without a fill. That branch draws the trousers' faces whatever the kind, so YLine must
// stay 0 on a tie.
Graph* MakeGraph(const Kind& k, rgb fill, bool edgeOn, bool second)
{
    Graph* g = NewGraph();
    if (!edgeOn) {
        Outline(g, k, fill);
        return g;
    }
    PvnAddPiece(g, kLegs, second ? nullptr : &fill);
    if (!second) PvnAddPiece(g, kFold, &fill);
    return g;
}

// The row's holder symbol is the type of the snap and so decides what it fits. The name down is
// what the position and 3D slots look up later.
Snap* MakeSnaps(const Kind& k)
{
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* down = NewSnapXY(kPkg, klass, nullptr, 0, 0, 3 * kPi / 2, k.holder, &zn::down);
    PutSnapZGroup(down, &zg::center);
    return down;
}

void Reshape(Snapper* obj)
{
    const Kind& k = KindOf(obj);
    const rgb fill = GetSurfaceRGB(obj, "Cover");
    const bool edgeOn = EdgeOn(obj);
    Graph* second = MakeGraph(k, fill, edgeOn, true);
    // The snap stays as it is: its place does not change with the look.
    PutObjGraphs(obj, MakeGraph(k, fill, edgeOn, false), second);
    // The former bounding box belongs to the former look: the trousers' outline is 0.24 wide,
    // while their legs edge-on are 0.02.
    InvalidateBoundBox(obj);
}

// A new colour each time it comes into the drawing, in its own surface table: the class keeps its
// own.
void Enter(Snapper* obj, PointValue p)
{
    const Kind& k = KindOf(obj);
    // The upper bound is the last index: 5 for the tie's six colours, 6 for the trousers' seven.
    const int32_t n = RandomInt(0, static_cast<int32_t>(k.colours.size()) - 1);
    if (SurfaceRecord* cover = GetSurface(GetOwnSurfaces(obj), "Cover"))
        SetSurfaceState(cover, NewSurfaceMaterialName(k.colours[static_cast<size_t>(n)]));
    // The parent's step comes after the colour is chosen, and Reshape comes last because it reads
    // the fill from Cover.
    if (auto parent = Acc<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    Reshape(obj);
}

int32_t TrousersDoSnap(Snapper* obj, PointValue, const SnapAngle* placement)
{
    if (!placement) return 0;
    Snapper* host = placement->attach ? placement->attach->obj : nullptr;
    // Only a trouser holder turns them; on another host they connect with the look they have.
    if (host && DravikQ5IsA(host, "TrouserHolder")) PvnTurnEdgeOn(obj, 1);
    return SnapToAttach(obj, placement->snap, placement->attach, placement->angle,
                        placement->point);
}

// The icon shows the front outline even for trousers that hang edge-on, enlarged by the row's
// scale: 0.52 times 1.45 makes the trousers 0.754 high.
Graph* ToolboxShape(Snapper* obj)
{
    const Kind& k = KindOf(obj);
    Graph* g = NewGraph();
    Outline(AddSubGraphScaled(g, 0, 0, 0, k.iconScale, &gd::None), k, MakeRgbKind(1));
    return g;
}

// A host without this slot leaves the three values alone, which is why the callers set them to 0
// first.
void HostRef(Snapper* host, Attach* at, double* x, double* y, double* z)
{
    if (auto ref =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(host, kStdGetRef3DPos))
        ref(host, at, x, y, z);
}

// Along the holder's slanting line the tie slides in depth and height, mirrored on the right.
void TieRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snapper* host = GetSnapNameConnect(obj, &zn::down);
    // Without a host the caller's values stay untouched.
    if (!host || !x || !y || !z) return;
    Attach* line = FindAttach(host, &zn::down);
    double px = 0, py = 0, pz = 0;
    HostRef(host, line, &px, &py, &pz);
    if (DravikQ5IsA(host, "TieHolder") && line && IsAttachLine(line)) {
        const double w = GetRealPropOrZero(host, &zcs::width),
                     d = GetRealPropOrZero(host, &zcs::depth),
                     h = GetRealPropOrZero(host, &zcs::height);
        const LineValue l = GetAttachLineGlobal(line);
        const double sx = GetSnapGlobalPos(obj, &zn::down).x;
        // The share of the line passed, measured in x: with p1.x 1, p2.x 1.4 and the snap at 1.1
        // it is 0.25. A line with both ends at one x would divide by zero and counts as 0.
        const double f = l.p2.x != l.p1.x ? (sx - l.p1.x) / (l.p2.x - l.p1.x) : 0;
        px += w / 2;
        py -= d / 2;
        pz -= h;
        // With d 0.4, h 0.428 and f 0.25 both shifts are 0.1. On the left py then changes by -0.2
        // + 0.1 + 0.007 = -0.093, on the right by -0.2 + 0.4 - 0.1 - 0.007 = 0.093. In x the two
        // sides end at plus and minus w / 2.
        const double dy = d * f, dz = (h - 0.02 - 0.008) * f;
        if (GetPropOrNil(host, &DravikProp::IsOnRight)) {
            px -= w;
            py += d - dy - 0.007;
        } else {
            py += dy + 0.007;
        }
        pz += dz;
    }
    *x = px;
    *y = py;
    *z = pz;
}

void TrousersRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snapper* host = GetSnapNameConnect(obj, &zn::down);
    if (!host || !x || !y || !z) return;
    Attach* line = FindAttach(host, &DravikZname::TrousersLine);
    double px = 0, py = 0, pz = 0;
    HostRef(host, line, &px, &py, &pz);
    // Only x follows the place on the line; depth and height are the host's. Without a line the
    // host's position is taken as it is.
    if (line && IsAttachLine(line))
        px += GetSnapGlobalPos(obj, &zn::down).x - GetAttachLineGlobal(line).p1.x;
    *x = px;
    *y = py;
    *z = pz;
}

// Its outline as a thin plate under its hook, turned along the depth edge-on.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    if (!GetSnapNameConnect(obj, &zn::down)) return 0;
    const Kind& k = KindOf(obj);
    double rot = 0;
    const Point3Value origin = DravikQ5RefOrigin(obj, &rot);
    // In its cover's colour where the product has a finish of that name.
    const SurfaceRecord* cover = GetSurface(GetHolderSurfaces(obj), "Cover");
    Q5Part3D cloth {{}, cover && cover->state ? cover->state->name : "Black"};
    cloth.prisms.push_back(Q5Prism3D {k.outline, -0.005, 0.01, true});
    // The row leaves out the snap's point, so it goes in front here, as Outline does for the
    // drawing.
    cloth.prisms.back().outline.insert(cloth.prisms.back().outline.begin(), MakePoint(0, 0));
    return DravikQ5Body3D({cloth}, origin, rot + (EdgeOn(obj) ? kPi / 2 : 0), quality);
}

void InitKind(int index)
{
    const Kind& k = kKinds[index];
    auto* parent = static_cast<SnapperClass*>(GetClass("DravikMain", "Acc25DClass"));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, k.name, parent, nullptr, nullptr) : nullptr;
    // Without the parent class nothing is registered, and a lookup of the kind by name finds no
    // class.
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdEnter, &Enter);
    if (index == kTrousers) {
        SetStdSlot(klass, kStdDoSnap, &TrousersDoSnap);
        SetStdSlot(klass, kStdDontSnap, &PvnHungDontSnap);
        SetStdSlot(klass, kStdUpdateStateChange, &PvnHungUpdateStateChange);
    } else {
        SetStdSlot(klass, kSlotUpdateStackLayer2, &PvnHungStackLayer2);
    }
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDisconnected, &PvnHungDisconnected);
    SetStdSlot(klass, kStdGetRef3DPos, index == kTie ? &TieRef3DPos : &TrousersRef3DPos);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // The class's graphs use the same colour that Cover starts with below, so both must change
    // together.
    const rgb blue = GetSurfaceStateColor("MatteBlue");
    PutClassGraphs(klass, MakeGraph(k, blue, false, false), MakeGraph(k, blue, false, true));
    PutClassSnaps(klass, MakeSnaps(k), 0.5, nullptr);
    PutRealProp(klass, &zcs::height, k.height);
    PutRealProp(klass, &zcs::depth, 0.05);
    PutRealProp(klass, &zp::z, 0);
    PutRealProp(klass, &zcs::UpThick, k.thick);
    PutRealProp(klass, &zcs::DownThick, k.thick);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    // The trousers start front-on; TrousersDoSnap asks for the other look.
    if (index == kTrousers) PutProp(klass, &PvnProp::YLine, 0);
    PvnPutClassSurface(klass, "Cover", "SrfCover", kSurfaceState, 0, "MatteBlue");
    LoadClassSurfaces(klass);
}

}  // namespace

void InitTieClass() { InitKind(kTie); }
void InitTrousersClass() { InitKind(kTrousers); }
