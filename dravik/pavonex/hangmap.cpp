// A hanging file folder: a folded sheet that hangs by its two top edges from the file rails of the
// main series' filing drawers and wire shelves, drawn in the elevation as two panels meeting in a
// fold below the rails. It turns with the rail it hangs on and fits its length to the host (the
// host's size less 0.116). Nothing stands on it; it lists no article.
#include <cmath>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/hungbody3d.h"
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

// Defines a folder whose length runs along either width or depth, with IsHorAcc telling which.
// DoSnap takes the direction from the name of the line it meets, swaps and fits the sizes, and
// looks for a free place before attaching. Reshape and Get3D read the same sizes and flag, so
// drawing and body follow what DoSnap stored. PvnHangMapRef3DPos turns the place along the line
// into an offset from the host. InitHangMapClass registers all this and has to run before a folder
// can be made.
constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
// The rails and the drawer's walls take this much of the host's size.
constexpr double kMargin = 0.116;

// Gives the parent class's function for a slot, or null, which the callers test for before passing
// a call on.
template <class Fn> Fn Lonely(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }

struct Point3 {
    double x, y, z;
};

void Panel(Graph* g, std::initializer_list<Point3> points, rgb fill)
{
    // Declared before the projections and kept to the end of the function; in a narrower scope it
    // would be destroyed before they run.
    Q5RestingProjection rest;
    Graph* path = AddGPath(g, 0, 0, 1, &gd::None);
    SetGraphFillColor(path, fill);
    bool first = true;
    for (const Point3& p : points) {
        const PointValue q = DravikQ5Project(p.x, p.y, p.z);
        if (first)
            GPathMoveToXY(path, q.x, q.y);
        else
            GPathLineToXY(path, q.x, q.y);
        first = false;
    }
    EndGPath(path, 1);
}

Graph* MakeGraph(const Snapper* obj)
{
    Graph* g = NewGraph();
    // Class graphs are made before there is an object to take sizes from, so a small square serves
    // until Reshape replaces it.
    if (!obj) {
        AddGRect(g, 0, 0, 0.1, 0.1, &gd::None);
        return g;
    }
    const double a = Real(obj, &zcs::width), b = Real(obj, &zcs::depth),
                 c = Real(obj, &zcs::height);
    const rgb inside = GetSurfaceRGB(obj, "HangMapInside"),
              outside = GetSurfaceRGB(obj, "HangMapOutside");
    // With the flag set the fold runs along the depth. At the default sizes, 0.07 by 0.2 by 0.2,
    // the top edges lie at x 0.035 and -0.035 and both panels meet at x 0, z 0.2. Otherwise the
    // edges lie at plus and minus half the depth and the fold runs along the width.
    if (GetPropOrNil(obj, &DravikProp::IsHorAcc)) {
        Panel(g,
              {{a / 2, 0, 0}, {a / 2, -b / 2, 0}, {0, -b / 2, c}, {0, b / 2, c}, {a / 2, b / 2, 0}},
              inside);
        Panel(g,
              {{-a / 2, 0, 0},
               {-a / 2, b / 2, 0},
               {0, b / 2, c},
               {0, -b / 2, c},
               {-a / 2, -b / 2, 0}},
              outside);
    } else {
        Panel(g,
              {{0, -b / 2, 0},
               {-a / 2, -b / 2, 0},
               {-a / 2, 0, c},
               {a / 2, 0, c},
               {a / 2, -b / 2, 0}},
              inside);
        Panel(g,
              {{0, b / 2, 0}, {-a / 2, b / 2, 0}, {-a / 2, 0, c}, {a / 2, 0, c}, {a / 2, b / 2, 0}},
              outside);
    }
    return g;
}

// The snap sits midway between the two top edges. Its name, zn::center, is how the connected host
// is found later.
Snap* MakeSnaps()
{
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* center =
        NewSnapXY(kPkg, klass, nullptr, 0, 0, 3 * kPi / 2, &DravikSnap::HangMapLine, &zn::center);
    PutSnapZGroup(center, &DravikZname::ShelfAcc);
    PutSnapDrawRot(center, kPi / 2);
    return center;
}

void Reshape(Snapper* obj)
{
    // The same drawing is built a second time, so the two graphs handed over are separate ones.
    Graph* second = MakeGraph(obj);
    PutObjGraphs(obj, MakeGraph(obj), second);
    InvalidateBoundBox(obj);
}

// The class graph is just a square, so a new folder is drawn from its own sizes before the parent
// brings it in.
intptr_t Enter(Snapper* obj, PointValue p)
{
    Reshape(obj);
    auto parent = Lonely<intptr_t (*)(Snapper*, PointValue)>(kStdEnter);
    return parent ? parent(obj, p) : 0;
}

// Prefers the bitmap. Failing that, the object's graph is copied, so the toolbox does not share it
// with the object; a null object gives an empty graph.
Graph* ToolboxShape(Snapper* obj)
{
    if (Graph* icon = PvnToolboxIcon("map96.bmp", 1, 0.8)) return icon;
    Graph* g = NewGraph();
    if (const Graph* own = obj ? GetObjGraph(obj) : nullptr) AppendGraph(g, CopyGraph(own));
    return g;
}

// Test handed to the free-place search in DoSnap. The conditional covers the whole expression, so
// a horizontal accessory gives 1 even when the HangMap class is not found.
int32_t Accept(Snapper* obj)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, "HangMap"));
    return DravikIsHorizontalAcc(obj) || (klass && IsInstanceOf(klass, obj)) ? 1 : 0;
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    Snapper* host = line ? line->obj : nullptr;
    if (!host) {
        auto parent = Lonely<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
        return parent ? parent(obj, p, placement) : 0;
    }
    const bool alongDepth = GetAttachName(line) == &DravikZname::HangMapHor;
    bool changed = false;
    // The swap happens just when the direction differs from the stored flag; otherwise a second
    // snap to the same kind of line would turn the folder back. From width 0.07 and depth 0.2 it
    // gives width 0.2 and depth 0.07.
    if (alongDepth != (GetPropOrNil(obj, &DravikProp::IsHorAcc) != 0)) {
        // A quarter turn: length and spread change places.
        PutProp(obj, &DravikProp::IsHorAcc, alongDepth ? 1 : 0);
        const double w = Real(obj, &zcs::width);
        PutRealProp(obj, &zcs::width, Real(obj, &zcs::depth));
        PutRealProp(obj, &zcs::depth, w);
        changed = true;
    }
    EnumSym length = alongDepth ? static_cast<EnumSym>(&zcs::depth) : &zcs::width;
    // On a host 0.8 wide a folder along the width becomes 0.8 - 0.116 = 0.684 long. The spread
    // across the rails is left alone.
    const double fits = Real(host, length) - kMargin;
    // The tolerance keeps rounding noise from causing a reshape at each move of the mouse.
    if (std::fabs(Real(obj, length) - fits) >= 1e-10) {
        PutRealProp(obj, length, fits);
        changed = true;
    }
    // One reshape covers both turn and fit, and it comes before the search so that the folder has
    // its final size when a place is sought.
    if (changed) DravikQ5ReshapeDragged(obj);
    PointValue q = placement->point;
    // The search may move q, so the folder is attached at q and not at the point first proposed.
    // If no place is found it is refused at p and 0 is returned.
    if (!DravikQ5FreePlaceOnLine(obj, line, &Accept, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

// Its two panels as thin sheets from the rails down to the fold, where it hangs.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    if (!GetSnapNameConnect(obj, &zn::center)) return 0;
    const double a = Real(obj, &zcs::width), b = Real(obj, &zcs::depth),
                 c = Real(obj, &zcs::height), t = 0.001;
    std::vector<Q5Block3D> inside, outside;
    if (GetPropOrNil(obj, &DravikProp::IsHorAcc)) {
        // A block is a corner and three edge vectors. The second vector leads from the rail to the
        // fold: from x 0.035 by -0.035 to 0. The thickness points away from the other panel in
        // both cases, so the sheets do not overlap.
        inside.push_back({{a / 2, -b / 2, 0}, {0, b, 0}, {-a / 2, 0, c}, {t, 0, 0}});
        outside.push_back({{-a / 2, -b / 2, 0}, {0, b, 0}, {a / 2, 0, c}, {-t, 0, 0}});
    } else {
        inside.push_back({{-a / 2, -b / 2, 0}, {a, 0, 0}, {0, b / 2, c}, {0, -t, 0}});
        outside.push_back({{-a / 2, b / 2, 0}, {a, 0, 0}, {0, -b / 2, c}, {0, t, 0}});
    }
    double rot = 0;
    const Point3Value origin = DravikQ5ShelfAccOrigin(obj, &zn::center, &rot);
    return DravikQ5Body3D({{inside, "White"}, {outside, "PastelBlue"}}, origin, rot, quality);
}

}  // namespace

// The outputs are zeroed first, so a folder that does not hang reports 0, 0, 0. A line given by
// the caller is used as it is; otherwise the one matching the snap is looked up.
void PvnHangMapRef3DPos(Snapper* obj, Attach* attach, double* x, double* y, double* z)
{
    if (!x || !y || !z) return;
    *x = *y = *z = 0;
    Snapper* host = GetSnapNameConnect(obj, &zn::center);
    if (!host) return;
    Snap* snap = FindSnap(obj, &zn::center);
    Attach* line = attach ? attach : FindMatchingAttach(obj, snap);
    double dx = 0, dy = 0;
    if (line && IsAttachLine(line)) {
        const LineValue l = GetAttachLineGlobal(line);
        const PointValue s = GetSnapGlobalPos(obj, &zn::center);
        // Along a HangMapHor line the offset is the plain distance in x from the start of the
        // line.
        if (GetAttachName(line) == &DravikZname::HangMapHor) dx = s.x - l.p1.x;
        const double len = GetDistance(l.p1, l.p2);
        // A HangMapVer line stands for the host's depth, so the offset is taken as a share of its
        // length: 0.1 along a line of 0.4 on a host 0.6 deep gives 0.15. The test on len avoids a
        // division by zero.
        if (GetAttachName(line) == &DravikZname::HangMapVer && len > 0)
            dy = Real(host, &zcs::depth) * GetDistance(l.p1, s) / len;
    }
    double px = 0, py = 0, pz = 0;
    // A host without this slot adds nothing, which leaves the offset along the line alone.
    if (auto ref =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(host, kStdGetRef3DPos))
        ref(host, line, &px, &py, &pz);
    *x = dx + px;
    *y = dy + py;
    *z = pz;
}

void InitHangMapClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, "HangMap", parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdGetRef3DPos, &PvnHangMapRef3DPos);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutProp(klass, &zp::AllowCopyTo25D, 0);
    PutRealProp(klass, &zp::z, 0);
    PutProp(klass, &DravikProp::HangMapState, 1);
    PutRealProp(klass, &zcs::width, 0.07);
    PutRealProp(klass, &zcs::depth, 0.2);
    PutRealProp(klass, &zcs::height, 0.2);
    // Has to agree with the sizes above: the flag says the length lies in the depth, 0.2, and the
    // spread in the width, 0.07. DoSnap swaps them on the strength of this flag.
    PutProp(klass, &DravikProp::IsHorAcc, 1);
    PutRealProp(klass, &zcs::UpThick, 0.035);
    PutRealProp(klass, &zcs::DownThick, 0.035);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutClassGraphs(klass, MakeGraph(nullptr), MakeGraph(nullptr));
    PutClassSnaps(klass, MakeSnaps(), 0.9, nullptr);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    // MakeGraph reads both colours by these surface names, so they must be changed together.
    PvnPutClassSurface(klass, "HangMapOutside", "SrfOutside", kSurfaceState, 0, "PastelBlue");
    PvnPutClassSurface(klass, "HangMapInside", "SrfInside", kSurfaceState, 0, "White");
    LoadClassSurfaces(klass);
}
