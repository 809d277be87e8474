// The spice shelf of the series.
#include "dravik/q5/acc/spiceshelf.h"

#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/gablefamily.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/class/snapper/gableacc.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Makes an accessory that reaches sideways from a gable line: a frame of four bars with wires laid
// across it. The elevation and the 3D body take their bars from the same ranges, which are laid
// out as distances from the gable line and turned into model x for the left or right hand only at
// the end. DefineSpiceShelfClass installs the handlers, defaults and class pictures. After that a
// reshape reads the object's properties afresh and rebuilds its graphs, snaps and attach, while
// the plan symbol is handed over on a state change.
ZR_SOURCE_NAME("dravik/q5/acc/spiceshelf");

namespace {

// kT is the bar thickness and also the amount by which the frame is set back in y; kInset moves
// the wires along u, and kShift applies to the left hand only.
constexpr double kT = 0.007, kShift = 0.00673, kInset = 0.002;
constexpr int32_t kLines = 5;

Q5KeyCheck gKey {"dravik/q5/acc/spiceshelf", 200, 0};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

// The h here is the reach along x away from the gable line, not a vertical size; the frame itself
// is only kT high.
struct Shape {
    double w, d, h;
    rgb colour;
    int32_t left;
};
Shape ShapeOf(const Snapper* shelf)
{
    return {Real(shelf, &zcs::width), Real(shelf, &zcs::depth), Real(shelf, &zcs::height),
            DravikQ5ColourRgb(shelf, &DravikProp::FrameColor),
            GetPropOrNil(shelf, &zp::IsLeft) ? 1 : 0};
}

// The model x of a distance u from the gable line: the left-hand frame sits a little off it.
double X(double u, int32_t left) { return left ? u + kShift : -u; }

// The bars by their u and y ranges (back, outer, inner, front), z 0 to t.
struct Span {
    double u0, u1, y0, y1;
};
// The y ranges run from -kT to d - kT, so the frame is exactly d deep. With d 0.383 and h 0.16 the
// inner bar covers u 0.032 to 0.039, the outer 0.16 to 0.167, and the front bar y 0.369 to 0.376.
// The side bars end where the front bar begins, so d must exceed 2 * kT.
void Bars(double d, double h, Span out[4])
{
    out[0] = {kT, h + kT, -kT, 0};
    out[1] = {h, h + kT, 0, d - 2 * kT};
    out[2] = {h / 5, h / 5 + kT, 0, d - 2 * kT};
    out[3] = {kT, h + kT, d - 2 * kT, d - kT};
}
GableBar BarOf(const Span& s, int32_t left)
{
    // On the right hand X negates u and so swaps the ends: u 0.032 to 0.039 becomes x -0.032 to
    // -0.039, and the bar has to start at -0.039. The smaller x is taken because the width stays
    // positive.
    const double a = X(s.u0, left), b = X(s.u1, left);
    return {a < b ? a : b, s.y0, 0, s.u1 - s.u0, s.y1 - s.y0, kT};
}

void GetRefParts(Snapper* shelf, Snapper* owner, ItemList* list)
{
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 Divider%s",
                   DravikKeyWord(DravikQ5ColourName(shelf, &DravikProp::FrameColor)));
    DravikQ5AccArticle(shelf, owner, key, list);
}

void UpdateStateChange(Snapper* shelf) { GableAccUpdateStateWith(shelf, &MakeSpiceShelfPlanGraph); }

// The four bars and the wires, where it hangs.
intptr_t Get3D(Snapper* shelf, int32_t)
{
    const Shape s = ShapeOf(shelf);
    // Written as negated comparisons so that a NaN size is turned away as well as a zero or
    // negative one.
    if (!(s.d > 2 * kT) || !(s.h > 0)) return 0;
    Span spans[4];
    Bars(s.d, s.h, spans);
    std::vector<Q5Block3D> blocks;
    for (const Span& span : spans) blocks.push_back(GableAccBlock(BarOf(span, s.left)));
    for (int32_t i = 0; i < kLines; ++i) {
        // The middle of each of kLines equal slots, from front to back: with d 0.383 the first
        // wire lies at 0.3377 and the last at 0.0313. DrawSpiceShelf25D reaches the same positions
        // by another route, so change both together.
        const double y = (2.0 * (kLines - i) - 1) / (2 * kLines) * s.d - kT;
        const double a = X(s.h / 5 + kInset, s.left), b = X(s.h + kInset, s.left);
        blocks.push_back(GableAccFlatWire({a < b ? a : b, y, 0}, {a < b ? b : a, y, 0}, 0.002));
    }
    return GableAccBody3D(shelf, blocks);
}

}  // namespace

SnapperClass* SelectSpiceShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "SpiceShelf", 4, a, b);
}

Graph* DrawSpiceShelf25D(double, double depth, double height, int32_t n, rgb colour, int32_t isLeft)
{
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    // The ends are ordered by x for either hand, so on the right a belongs to the outer bar and b
    // to the inner one.
    const double a = isLeft ? height / 5 : -height, b = isLeft ? height : -height / 5;
    for (int32_t i = 0; i < n && n > 0; ++i) {
        // Each wire in the middle of its slot of the depth, from the inner to the outer bar.
        const double ox = isLeft ? kShift + kInset : -kInset, oy = -depth / (2 * n) - kT;
        const double yi = double(n - i) / n * depth;
        const PointValue o = DravikQ5Project(ox, oy, 0);
        Graph* path = AddGPath(g, o.x, o.y, 0, &gd::None);
        const PointValue p = DravikQ5Project(ox + a, oy + yi, 0);
        const PointValue q = DravikQ5Project(ox + b, oy + yi, 0);
        // The path already sits at o, so its points are given relative to o; absolute points would
        // count the offset twice.
        GPathMoveToXY(path, p.x - o.x, p.y - o.y);
        GPathLineToXY(path, q.x - o.x, q.y - o.y);
        EndGPath(path, 0);
    }
    Span spans[4];
    Bars(depth, height, spans);
    for (const Span& s : spans) AddProjectedBar(g, BarOf(s, isLeft), 4, &colour);
    return g;
}

Graph* MakeSpiceShelfGraph(int32_t, Snapper*, double width, double depth, double height, rgb colour,
                           int32_t isLeft)
{
    Graph* g = NewGraph();
    AppendGraph(g, DrawSpiceShelf25D(width, depth, height, kLines, colour, isLeft));
    return g;
}

Graph* MakeSpiceShelfGraph2(int32_t, Snapper*, double width, double depth, double height, rgb,
                            int32_t isLeft)
{
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    // A plain box in place of the bars, starting half a width from the gable line: with width
    // 0.011 and height 0.16 it spans x 0.0055 to 0.1655 on the left, and the mirror image on the
    // right. Height is passed as the x size and width as the z size.
    AddProjectedBar(g, isLeft ? width / 2 : -width / 2 - height, -width / 2, 0, height, depth,
                    width, 4, nullptr);
    return g;
}

Snap* MakeSpiceShelfSnaps(Snap* list, Snapper* shelf, double, double depth, double height, rgb,
                          int32_t isLeft)
{
    // The class definition calls this without a shelf, so a fixed difference stands in for the one
    // asked of the object.
    const double e = shelf ? DravikQ5VertAccSnapDiff(shelf) : 0.2205;
    Q5RestingProjection rest;
    // An existing list is reopened before any snap is made, and is then what the caller gets back;
    // without one the new left snap is returned.
    if (list) BeginSnapReshape(list);
    Snap* left =
        DravikQ5LeftLineSnap(0.03, DravikQ5Project(isLeft ? height / 2 : -height / 2, depth, 0));
    for (EnumSym type :
         {&DravikSnap::Q5ShelfLineVR, &DravikSnap::Q5ShelfLineV2, &DravikSnap::Q5ShelfLineVR2})
        AddSnapType1(left, type);
    DravikQ5LineCheckSnaps(left, e, height, height);
    return list ? list : left;
}

Graph* MakeSpiceShelfPlanGraph(Snapper* shelf)
{
    const Shape s = ShapeOf(shelf);
    const PointValue at = DravikQ5GableAccPlanPos(shelf);
    const double L = s.h, D = s.d;
    Graph* g = NewGraph();
    Graph* outer = AddGRect(g, s.left ? at.x : at.x - L, at.y - D / 2, L, D, &gd::None);
    SetGraphFillColor(outer, s.colour);
    // The inner outline is 0.006 in from the front, the back and the far end but flush at the
    // gable side, so the rim shows on three sides: 0.154 by 0.371 inside 0.16 by 0.383.
    AddGRect(g, s.left ? at.x : at.x - L + 0.006, at.y - D / 2 + 0.006, L - 0.006, D - 0.012,
             &gd::None);
    return g;
}

Graph* SpiceShelfToolboxShape(Snapper* shelf)
{
    const Shape s = ShapeOf(shelf);
    Graph* g = NewGraph();
    Graph* big = AddSubGraphScaled(g, 0, 0, 0, 4, &gd::None);
    // Drawn left-handed whatever the shelf's own side is, at four times its size.
    AppendGraph(big, DrawSpiceShelf25D(s.w, s.d, s.h, kLines, s.colour, 1));
    return g;
}

void SpiceShelfReshape(Snapper* shelf)
{
    if (!shelf) return;
    const Shape s = ShapeOf(shelf);
    // Graphs, snaps and attach all come from the one Shape read above, so they agree on size and
    // side; the bound box is invalidated last, once they have changed.
    PutObjGraphs(shelf, MakeSpiceShelfGraph(0, shelf, s.w, s.d, s.h, s.colour, s.left),
                 MakeSpiceShelfGraph2(0, shelf, s.w, s.d, s.h, s.colour, s.left));
    MakeSpiceShelfSnaps(GetObjSnaps(shelf), shelf, s.w, s.d, s.h, s.colour, s.left);
    MakeCenterHorizontalAttach(GetObjAttaches(shelf), s.w);
    InvalidateBoundBox(shelf);
}

void DefineSpiceShelfClass()
{
    SnapperClass* klass = DravikQ5DefineAcc("SpiceShelf", "DravikQ5", "GableAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &SpiceShelfReshape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdToolboxShape, &SpiceShelfToolboxShape);
    SetStdSlot(klass, kStdDoSnap, &GableAccessoryDoSnap);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // The same three values go into the properties and the class pictures below, so the pictures
    // match the default size.
    constexpr double w = 0.011, d = 0.383, h = 0.16;
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutRealProp(klass, &zcs::UpThick, 0.004);
    PutRealProp(klass, &zcs::DownThick, 0.007);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    PutProp(klass, &DravikProp::NeedGableHoop, 0);
    const rgb c = DravikGetStdColorRgb("Chrome");
    PutClassGraphs(klass, MakeSpiceShelfGraph(0, nullptr, w, d, h, c, 1),
                   MakeSpiceShelfGraph2(0, nullptr, w, d, h, c, 1));
    PutClassSnaps(klass, MakeSpiceShelfSnaps(nullptr, nullptr, w, d, h, c, 1), 0.9,
                  MakeCenterHorizontalAttach(nullptr, w));
}
