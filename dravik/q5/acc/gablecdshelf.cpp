// The gable CD shelf of the series.
#include "dravik/q5/acc/gablecdshelf.h"

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Builds a gable CD shelf from two lists of bars and five bent wires, which serve the drawing and
// the 3D body alike. The drawing is kept in two groups so that GableCDShelfUpdateStackLayer2 can
// number the CDs between them. GableCDShelfGetRef3DPos and the layer numbering first call the
// GableAcc version and then build on its result. DefineGableCDShelfClass connects these functions
// to the class, with z growing downward from the rim at -h.
ZR_SOURCE_NAME("dravik/q5/acc/gablecdshelf");

namespace {

// Sets the loops and the slot width together, so a new count spreads the arches evenly by itself.
constexpr int32_t kArches = 5;
constexpr double kRod = 0.004;
constexpr double kRim = 0.005;

Q5KeyCheck gKey {"dravik/q5/acc/gablecdshelf", 200, 0};

// Gives the class test the function type that the line numbering takes as its filter.
int32_t NotBasic(Snapper* obj) { return DravikIsNotBasicClass(obj); }

// Must name the class this shelf derives from; the slot may be empty, so callers check before
// calling.
template <class Fn> Fn Base(int32_t slot) { return ClassSlot<Fn>("DravikQ5", "GableAcc", slot); }

// The finish is the one property that goes into the key; the side the shelf hangs on does not.
void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 GableCDShelf%s",
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
}

// Yields 25 blocks: ten bars from the two sheets and three pieces for each of the five arches.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const GableAccShape s = GableAccShapeOf(obj);
    std::vector<Q5Block3D> blocks;
    for (const auto& sheet : {GableCDShelfRightSheet(s.w, s.d, s.h, s.left),
                              GableCDShelfLeftSheet(s.w, s.d, s.h, s.left)})
        for (const GableBar& b : sheet) blocks.push_back(GableAccBlock(b));
    for (int32_t k = 0; k < kArches; ++k) {
        Point3Value p[4];
        GableCDShelfArch(s.w, s.d, s.h, s.left, k, p);
        for (int i = 0; i < 3; ++i) blocks.push_back(DravikQ5Bar(p[i], p[i + 1], 0.002, 0.002));
    }
    return GableAccBody3D(obj, blocks);
}

}  // namespace

SnapperClass* SelectGableCDShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "GableCDShelf", 4, a, b);
}

std::vector<GableBar> GableCDShelfRightSheet(double w, double d, double h, int32_t isLeft)
{
    const double x0 = GableAccX0(w, isLeft), y0 = GableAccY0(d);
    const double a = x0 + 0.112 - 0.002, b = x0 + 0.044 - 0.002, post = h - 0.009;
    return {
        {a, y0, -kRod, kRod, d, kRod},
        {b, y0, -kRod, kRod, d, kRod},
        {a, y0, -h + kRim, kRod, kRod, post},
        {b, y0, -h + kRim, kRod, kRod, post},
        {x0, y0, -h, w, kRim, kRim},
        {x0 + w - kRim, y0 + kRim, -h, kRim, d - 2 * kRim, kRim},
    };
}

// The rods are missing here because the right sheet already draws them over the full depth. The
// post positions a and b must stay equal to those there, or these posts would miss the rods.
std::vector<GableBar> GableCDShelfLeftSheet(double w, double d, double h, int32_t isLeft)
{
    const double x0 = GableAccX0(w, isLeft), y0 = GableAccY0(d);
    const double a = x0 + 0.112 - 0.002, b = x0 + 0.044 - 0.002, post = h - 0.009;
    return {
        {a, y0 + d - kRod, -h + kRim, kRod, kRod, post},
        {b, y0 + d - kRod, -h + kRim, kRod, kRod, post},
        {x0, y0 + kRim, -h, kRim, d - 2 * kRim, kRim},
        {x0, y0 + d - kRim, -h, w, kRim, kRim},
    };
}

// Each wire hangs from the rim as a U, 0.005 in from either side.
void GableCDShelfArch(double w, double d, double h, int32_t isLeft, int32_t k, Point3Value out[4])
{
    // In the middle of the k-th of five equal slots, from the back's far end forwards.
    const double x0 = GableAccX0(w, isLeft);
    // At d = 0.355 a slot is 0.071 wide, so k = 0 lies 0.3195 from the low-y edge and k = 4 lies
    // 0.0355. The cast matters: in whole numbers the fraction would be 0 for every k above 0.
    const double y = GableAccY0(d) - d / (2 * kArches) + double(kArches - k) / kArches * d;
    // The height cancels out, so the lowest part stays at -0.010 for any h; just the legs grow.
    const double top = -h + 0.005, low = top + h - 0.015;
    out[0] = {x0 + 0.005, y, top};
    out[1] = {x0 + 0.005, y, low};
    out[2] = {x0 + w - 0.005, y, low};
    out[3] = {x0 + w - 0.005, y, top};
}

// The right group is created first and so lies under the left one. The arches go into the right
// group, which puts them behind the CDs as well.
Graph* DrawGableCDShelf25D(double w, double d, double h, int32_t isLeft, rgb colour)
{
    Graph* root = NewGraph();
    Graph* right = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::RightSheet);
    Graph* left = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::LeftSheet);
    for (const GableBar& b : GableCDShelfRightSheet(w, d, h, isLeft))
        AddProjectedBar(right, b, 4, &colour);
    Q5RestingProjection rest;
    for (int32_t k = 0; k < kArches; ++k) {
        Point3Value p[4];
        GableCDShelfArch(w, d, h, isLeft, k, p);
        // The path at the drawing of the slots' start, its points from there.
        const Point3Value o {GableAccX0(w, isLeft), GableAccY0(d) - d / (2 * kArches), -h + 0.005};
        const PointValue at = DravikQ5Project(o.x, o.y, o.z);
        Graph* arch = AddGPath(right, at.x, at.y, 0, &gd::None);
        for (int i = 0; i < 4; ++i) {
            // Relative to o the y offsets run from 0.355 for k = 0 to 0.071 for k = 4 at the
            // default depth.
            const PointValue q = DravikQ5Project(p[i].x - o.x, p[i].y - o.y, p[i].z - o.z);
            // Both branches of the conditional must have the same type, hence the cast to void.
            i == 0 ? GPathMoveToXY(arch, q.x, q.y)
                   : static_cast<void>(GPathLineToXY(arch, q.x, q.y));
        }
        EndGPath(arch, 0);
    }
    for (const GableBar& b : GableCDShelfLeftSheet(w, d, h, isLeft))
        AddProjectedBar(left, b, 4, &colour);
    return root;
}

Graph* MakeGableCDShelfGraph(int32_t, Snapper* shelf)
{
    return MakeGableAccGraph(shelf, &DrawGableCDShelf25D);
}

// Without a shelf, small fixed sizes stand in, so the class can get its attaches before any object
// exists.
Attach* MakeGableCDShelfAttaches(Attach* list, Snapper* shelf)
{
    const bool given = shelf != nullptr;
    const GableAccShape s = given ? GableAccShapeOf(shelf) : GableAccShape {0.05, 0.05, 0.05, 1, 0};
    // The line runs through the middle of the body, on either side.
    return MakeGableAccCDAttaches(list, s.w, s.d, GableAccX0(s.w, s.left) + s.w / 2);
}

// The same builder serves both graphs, so the two views of the shelf match. The class's default
// shape uses this set too; keep them equal.
void GableCDShelfReshape(Snapper* shelf)
{
    GableAccReshape(shelf, &MakeGableCDShelfGraph, &MakeGableCDShelfGraph, &MakeGableAccessorySnaps,
                    &MakeGableCDShelfAttaches);
}

// Passes a running number through the parts from back to front. If the parent returns 10,
// RightEdge gets 10, RightSheet 11 and the CDs start at 12; if they return 14, LeftSheet gets 14,
// LeftEdge 15 and the result is 16. Without a parent the incoming number is used.
int32_t GableCDShelfUpdateStackLayer2(Snapper* shelf, int32_t layer)
{
    if (auto parent = Base<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2))
        layer = parent(shelf, layer);
    PutGidLayer(shelf, &DravikGid::RightEdge, layer);
    PutGidLayer(shelf, &DravikGid::RightSheet, layer + 1);
    layer = DravikQ5NumberLineItems(shelf, &DravikZname::CDLine4, &NotBasic, false, layer + 2);
    PutGidLayer(shelf, &DravikGid::LeftSheet, layer);
    PutGidLayer(shelf, &DravikGid::LeftEdge, layer + 1);
    return layer + 2;
}

// The offsets are added to what the parent wrote, so the parent must run first. At the default
// size they are 0.0755 + 0.0146 = 0.0901 in x, negative on the other side, and 0.1775 - 0.01 =
// 0.1675 in y. A null ref asks for the shelf itself and gets the parent's position unchanged.
void GableCDShelfGetRef3DPos(Snapper* shelf, void* ref, double* x, double* y, double* z)
{
    if (auto parent = Base<void (*)(Snapper*, void*, double*, double*, double*)>(kStdGetRef3DPos))
        parent(shelf, ref, x, y, z);
    if (!ref || !x || !y || !z) return;
    const GableAccShape s = GableAccShapeOf(shelf);
    *x += s.left ? s.w / 2 + 0.02 - 0.0029 - 0.0025 : -s.w / 2 - 0.02 + 0.0029 + 0.0025;
    *y += s.d / 2 - 0.01;
    *z -= 0.005;
}

// The sizes go in through DefineGableAccMember, and nothing is registered if that returns null.
// The slots are set after it, so they replace what the shelf has from GableAcc.
void DefineGableCDShelfClass()
{
    constexpr double kHeight = 0.042;
    SnapperClass* klass =
        DefineGableAccMember("GableCDShelf", {0.151, 0.355, kHeight, kHeight, 0.007});
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &GableCDShelfReshape);
    SetStdSlot(klass, kStdEnter, &GableAccEnterReshape);
    SetStdSlot(klass, kStdUpdateStateChange, &GableAccessoryUpdateStateChange);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &GableCDShelfUpdateStackLayer2);
    SetStdSlot(klass, kStdDoSnap, &GableAccessoryDoSnap);
    SetStdSlot(klass, kStdGetRef3DPos, &GableCDShelfGetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutClassMultiLayer2(klass, 1);
    PutGableAccClassShape(klass, &MakeGableCDShelfGraph, &MakeGableCDShelfGraph,
                          &MakeGableAccessorySnaps, &MakeGableCDShelfAttaches);
}
