// The gable shelf of the series.
#include "dravik/q5/acc/gableshelf.h"

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/colour.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Builds one accessory class in which a single list of wire boxes, worked out from the shelf's
// size and side, feeds both the projected drawing and the 3D body, so a change to that list moves
// both together. The class definition hooks the functions below into slots and leaves entering,
// snapping and state changes to functions shared by the gable family. z counts downwards in these
// boxes, so a smaller value lies higher.
ZR_SOURCE_NAME("dravik/q5/acc/gableshelf");

namespace {

// Half the wire's thickness: a wire is 2 * t, or 6 mm, square.
constexpr double t = 0.003;
constexpr double zs = -0.002;

Q5KeyCheck gKey {"dravik/q5/acc/gableshelf", 200, 0};

// The frame colour is the one property in the key, so shelves of different size or side ask for
// the same article.
void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 GableShelf%s",
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
}

intptr_t Get3D(Snapper* obj, int32_t)
{
    const GableAccShape s = GableAccShapeOf(obj);
    std::vector<Q5Block3D> blocks {GableAccBlock(GableShelfSurface(s.w, s.d, s.left))};
    for (const GableBar& b : GableShelfWires(s.w, s.d, s.h, s.left))
        blocks.push_back(GableAccBlock(b));
    return GableAccBody3D(obj, blocks);
}

}  // namespace

SnapperClass* SelectGableShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "GableShelf", 4, a, b);
}

std::vector<GableBar> GableShelfWires(double w, double d, double h, int32_t isLeft)
{
    const double x0 = GableAccX0(w, isLeft), y0 = GableAccY0(d);
    // xg is the wire position at the gable end, xf the one at the free end. A left shelf 0.148
    // wide has its posts at x0 and its side wires at x0 + 0.142; a right one swaps them.
    const double xg = isLeft ? x0 : x0 + w - 2 * t, xf = isLeft ? x0 + w - 2 * t : x0;
    // The three levels stack without overlap. For h = 0.041 the upper wires fill -0.043 to -0.037,
    // the posts -0.037 to -0.008 and the lower wires -0.008 to -0.002, which is zs.
    const double lower = zs - 2 * t, upper = -h + zs, post = -h + zs + 2 * t;
    return {
        {x0, y0, lower, w, 2 * t, 2 * t},
        {xf, y0 + 2 * t, lower, 2 * t, d - 4 * t, 2 * t},
        {x0, y0 + d - 2 * t, lower, w, 2 * t, 2 * t},
        {xg, y0, post, 2 * t, 2 * t, h - 4 * t},
        {xg, y0 + d - 2 * t, post, 2 * t, 2 * t, h - 4 * t},
        {x0, y0, upper, w, 2 * t, 2 * t},
        {xf, y0 + 2 * t, upper, 2 * t, d - 4 * t, 2 * t},
        {x0, y0 + d - 2 * t, upper, w, 2 * t, 2 * t},
    };
}

// The surface as the body takes it: a plate 2 mm thick just above its level.
GableBar GableShelfSurface(double w, double d, int32_t isLeft)
{
    return {GableAccX0(w, isLeft), GableAccY0(d), zs - 0.002, w, d, 0.002};
}

Graph* DrawGableShelf25D(double w, double d, double h, int32_t isLeft, rgb colour)
{
    Graph* root = NewGraph();
    const rgb grey = GetIndexColor(14);
    // The surface goes in before the wires so that they are drawn over its edges.
    DravikQ5AddProjectedFace(root, {kQ5Top, GableAccX0(w, isLeft), GableAccY0(d), zs, w, d}, &grey);
    for (const GableBar& b : GableShelfWires(w, d, h, isLeft)) AddProjectedBar(root, b, 4, &colour);
    return root;
}

Graph* MakeGableShelfGraph(int32_t, Snapper* shelf)
{
    return MakeGableAccGraph(shelf, &DrawGableShelf25D);
}

void GableShelfReshape(Snapper* shelf)
{
    GableAccReshape(shelf, &MakeGableShelfGraph, &MakeGableShelfGraph, &MakeGableAccessorySnaps,
                    &GableAccNoAttaches);
}

void DefineGableShelfClass()
{
    constexpr double kHeight = 0.041;
    SnapperClass* klass =
        DefineGableAccMember("GableShelf", {0.148, 0.356, kHeight, kHeight - 0.002, 0.007});
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &GableShelfReshape);
    SetStdSlot(klass, kStdEnter, &GableAccEnterReshape);
    SetStdSlot(klass, kStdUpdateStateChange, &GableAccessoryUpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &GableAccessoryDoSnap);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // These are the builders GableShelfReshape uses; keep the two in step, or a reshaped shelf
    // will differ from its class.
    PutGableAccClassShape(klass, &MakeGableShelfGraph, &MakeGableShelfGraph,
                          &MakeGableAccessorySnaps, &GableAccNoAttaches);
}
