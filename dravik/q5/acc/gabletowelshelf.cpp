// The gable towel shelf of the series.
#include "dravik/q5/acc/gabletowelshelf.h"

#include <cmath>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/class/snapper/gableacc.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Shapes two bowed rails and their posts in three forms: a projected drawing, a plan outline and a
// 3D body. Rail points are worked out around the centre of the bow and moved to the shelf's place
// afterwards. The drawing traces the faces of the wire, while the body follows its middle line in
// short straight pieces. Drawing and body take their half angle from the same function, so their
// arcs end at matching places. A left shelf is the right one turned half round about the bow's
// centre, and z counts downwards.
ZR_SOURCE_NAME("dravik/q5/acc/gabletowelshelf");

namespace {

constexpr double kPi = 3.141592653589793;
// The bow's outer radius. The inner edge of the wire runs at kR - 2 * kT = 0.228 and its middle
// line at 0.231.
constexpr double kR = 0.234;
constexpr double kT = 0.003;
// Length along x of the straight piece between the bow and the gable end.
constexpr double kStraight = 0.014;
constexpr int kArcPoints = 25;

Q5KeyCheck gKey {"dravik/q5/acc/gabletowelshelf", 200, 0};

typedef std::vector<Point3Value> Points;

// 25 points from a0 to a1 at equal steps, the last exactly at a1; y = sign r sin.
Points Arc(double r, double a0, double a1, double z, double sign)
{
    Points out;
    for (int i = 0; i < kArcPoints; ++i) {
        const double a = i == kArcPoints - 1 ? a1 : a0 + (a1 - a0) * i / (kArcPoints - 1);
        out.push_back({r * std::cos(a), sign * r * std::sin(a), z});
    }
    return out;
}
// Lets an outline go out along one edge of the wire and come back along the other without crossing
// itself.
Points Reversed(Points p) { return Points(p.rbegin(), p.rend()); }
void Append(Points* to, const Points& more) { to->insert(to->end(), more.begin(), more.end()); }

// A filled path at the drawing of the centre, its points from there; the projection at rest.
Graph* Face(Graph* parent, double cx, double cy, double cz, const Points& points)
{
    Q5RestingProjection rest;
    const PointValue at = DravikQ5Project(cx, cy, cz);
    Graph* path = AddGPath(parent, at.x, at.y, 1, &gd::None);
    for (size_t i = 0; i < points.size(); ++i) {
        const PointValue p = DravikQ5Project(points[i].x, points[i].y, points[i].z);
        if (i == 0)
            GPathMoveToXY(path, p.x, p.y);
        else
            GPathLineToXY(path, p.x, p.y);
    }
    EndGPath(path, 1);
    return path;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 GableTowelShelf%s",
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
}

std::vector<GableBar> Posts(double w, double d, double h, int32_t isLeft)
{
    const double x0 = GableAccX0(w, isLeft), y0 = GableAccY0(d);
    // The posts fill the gap between the rails. For h = 0.041 they start at -0.035, where the
    // upper rail ends, and run 0.028 down to -0.007, where the lower rail begins.
    const double xp = isLeft ? x0 : x0 + w - 2 * kT, z = -h + 2 * kT, len = h - 0.001 - 4 * kT;
    return {{xp, y0, z, 2 * kT, 2 * kT, len}, {xp, y0 + d - 2 * kT, z, 2 * kT, 2 * kT, len}};
}

intptr_t Get3D(Snapper* obj, int32_t)
{
    const GableAccShape s = GableAccShapeOf(obj);
    std::vector<Q5Block3D> blocks;
    for (const GableBar& b : Posts(s.w, s.d, s.h, s.left)) blocks.push_back(GableAccBlock(b));
    // The two values are the upper edges of the lower and the upper rail, matching the heights in
    // the drawing. A line has 2 + 25 + 2 = 29 points and so gives 28 pieces of wire; the grey fill
    // has no block here.
    for (const double top : {-0.001 - 2 * kT, -s.h}) {
        const Points line = GableTowelRailLine(s.w, s.d, s.left, top);
        for (size_t i = 0; i + 1 < line.size(); ++i)
            blocks.push_back(GableAccFlatWire(line[i], line[i + 1], 2 * kT));
    }
    return GableAccBody3D(obj, blocks);
}

}  // namespace

SnapperClass* SelectGableTowelShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "GableTowelShelf", 4, a, b);
}

double GableTowelHalfAngle(double depth)
{
    // A bow of radius R spans at most twice R: deeper shelves get the half circle.
    const double v = depth / 2 / kR;
    // Without the limits asin would return NaN for a depth over 0.468, and that would spread into
    // the arc points. A depth of 0.356 gives 0.178 / 0.234 = 0.761 and an angle of about 0.864.
    return std::asin(v >= 1 ? 1 : v <= -1 ? -1 : v);
}

Graph* DrawTowelRailRight25D(double cx, double cy, double cz, double w, double d, double t,
                             double R, double start, double end, rgb colour)
{
    // x is measured from the bow's centre, with the gable end at xe. For w = 0.1 and d = 0.356, xe
    // is -0.134 and xs -0.148, while the outer arc ends at about -0.152; the outline's next
    // segment bridges that small gap.
    const double xe = w - R, xs = w - R - kStraight, Y = d / 2, Yi = d / 2 - 2 * t;
    const double z0 = -2 * t, z1 = 0;
    const Points innerTop = Arc(R - 2 * t, start, end, z0, -1);
    const Points innerLow = Arc(R - 2 * t, start, end, z1, -1);
    const Points outerTop = Arc(R, start, end, z0, -1);
    const Points outerLow = Arc(R, start, end, z1, -1);
    Graph* g = NewGraph();
    // Each side face is a closed band: along one edge from +y to -y, across the wire's height at
    // the gable end, and back along the other edge. Changing the direction of one arc would twist
    // the band.
    Points inner {{xe, Yi, z0}, {xs, Yi, z0}};
    Append(&inner, innerTop);
    Append(&inner, {{xs, -Yi, z0}, {xe, -Yi, z0}, {xe, -Yi, z1}, {xs, -Yi, z1}});
    Append(&inner, Reversed(innerLow));
    Append(&inner, {{xs, Yi, z1}, {xe, Yi, z1}});
    Points outer {{xe, Y, z1}, {xs, Y, z1}};
    Append(&outer, outerLow);
    Append(&outer, {{xs, -Y, z1}, {xe, -Y, z1}, {xe, -Y, z0}, {xs, -Y, z0}});
    Append(&outer, Reversed(outerTop));
    Append(&outer, {{xs, Y, z0}, {xe, Y, z0}});
    Points top {{xe, Y, z0}, {xs, Y, z0}};
    Append(&top, outerTop);
    Append(&top, {{xs, -Y, z0}, {xe, -Y, z0}, {xe, -Yi, z0}, {xs, -Yi, z0}});
    Append(&top, Reversed(innerTop));
    Append(&top, {{xs, Yi, z0}, {xe, Yi, z0}});
    // The top face comes last so that it covers the upper edges of the two side faces.
    for (const Points* f : {&inner, &outer, &top})
        SetGraphFillColor(Face(g, cx, cy, cz, *f), colour);
    return g;
}

Graph* DrawTowelRailLeft25D(double cx, double cy, double cz, double w, double d, double t, double R,
                            rgb colour)
{
    const double s = GableTowelHalfAngle(d);
    // Around 2 pi the cosine is positive, so this bow bulges towards +x and runs from -y to +y,
    // opposite to the right-hand one in both respects.
    const double start = 2 * kPi - s, end = 2 * kPi + s;
    const double xe = R - w, xs = R - w + kStraight, Y = d / 2, Yi = d / 2 - 2 * t;
    const double z0 = -2 * t, z1 = 0;
    const Points innerTop = Arc(R - 2 * t, start, end, z0, 1);
    const Points innerLow = Arc(R - 2 * t, start, end, z1, 1);
    const Points outerTop = Arc(R, start, end, z0, 1);
    const Points outerLow = Arc(R, start, end, z1, 1);
    Graph* g = NewGraph();
    Points outer {{xe, -Y, z1}, {xs, -Y, z1}};
    Append(&outer, outerLow);
    Append(&outer, {{xs, Y, z1}, {xe, Y, z1}, {xe, Y, z0}, {xs, Y, z0}});
    Append(&outer, Reversed(outerTop));
    Append(&outer, {{xs, -Y, z0}, {xe, -Y, z0}});
    // The inner side stops at the 23rd point of its arc, with no straight piece at the +y end.
    constexpr size_t kShort = kArcPoints - 2;
    Points inner {{xe, -Yi, z0}, {xs, -Yi, z0}};
    Append(&inner, Points(innerTop.begin(), innerTop.begin() + kShort));
    // Both arcs are cut to the same 23 points, so the crossing from upper to lower edge stays at
    // one place on the bow.
    Append(&inner, Reversed(Points(innerLow.begin(), innerLow.begin() + kShort)));
    Append(&inner, {{xs, -Yi, z1}, {xe, -Yi, z1}});
    Points top {{xe, -Y, z0}, {xs, -Y, z0}};
    Append(&top, outerTop);
    Append(&top, {{xs, Y, z0}, {xe, Y, z0}, {xe, Yi, z0}, {xs, Yi, z0}});
    Append(&top, Reversed(innerTop));
    Append(&top, {{xs, -Yi, z0}, {xe, -Yi, z0}});
    // The caps close the wire's two cut ends at xe, the gable end.
    const Points capHigh {{xe, Y, z0}, {xe, Yi, z0}, {xe, Yi, z1}, {xe, Y, z1}};
    const Points capLow {{xe, -Y, z0}, {xe, -Yi, z0}, {xe, -Yi, z1}, {xe, -Y, z1}};
    for (const Points* f :
         std::initializer_list<const Points*> {&outer, &inner, &top, &capHigh, &capLow})
        SetGraphFillColor(Face(g, cx, cy, cz, *f), colour);
    return g;
}

Graph* DrawTowelBowFill25D(double cx, double cy, double cz, double w, double d, double t, double R,
                           int32_t isLeft)
{
    const double s = GableTowelHalfAngle(d), Yi = d / 2 - 2 * t;
    // The outline follows the inner edge of the right-hand rail, with the same straight ends and
    // the same arc radius, so the fill meets the wire without a gap.
    Points fill {{w - R, Yi, 0}, {w - R - kStraight, Yi, 0}};
    Append(&fill, Arc(R - 2 * t, kPi + s, kPi - s, 0, -1));
    Append(&fill, {{w - R - kStraight, -Yi, 0}, {w - R, -Yi, 0}});
    // Negating x and y is a half turn about the centre, which carries the right-hand outline onto
    // the left-hand bow.
    if (isLeft)
        for (Point3Value& p : fill) p = {-p.x, -p.y, p.z};
    Graph* g = NewGraph();
    SetGraphFillColorIndex(Face(g, cx, cy, cz, fill), 14);
    return g;
}

Graph* DrawGableTowelShelf25D(double w, double d, double h, int32_t isLeft, rgb colour)
{
    const double x0 = GableAccX0(w, isLeft), y0 = GableAccY0(d), s = GableTowelHalfAngle(d);
    // Puts the gable end of the rail on the shelf's edge: on the left cx + (kR - w) is 0, on the
    // right cx + (w - kR) is w.
    const double cx = isLeft ? w - kR : kR;
    // The rails and the fill are placed relative to the shelf's corner, so their subgraphs start
    // here. The posts already contain x0 and y0 and therefore go straight into the root.
    const PointValue at = DravikQ5Project(x0, y0, 0);
    auto rail = [&](Graph* sub, double cz) {
        AppendGraph(sub, isLeft ? DrawTowelRailLeft25D(cx, d / 2, cz, w, d, kT, kR, colour)
                                : DrawTowelRailRight25D(cx, d / 2, cz, w, d, kT, kR, kPi + s,
                                                        kPi - s, colour));
    };
    Graph* root = NewGraph();
    Graph* lower = AddSubGraphScaled(root, at.x, at.y, 0, 1, &gd::None);
    // Drawing order runs from below upwards: fill, lower rail, posts, upper rail. Moving the fill
    // after the rail would let it cover the wire.
    AppendGraph(lower, DrawTowelBowFill25D(cx, d / 2, -0.001, w, d, kT, kR, isLeft));
    rail(lower, -0.001);
    for (const GableBar& b : Posts(w, d, h, isLeft)) AddProjectedBar(root, b, 4, &colour);
    Graph* upper = AddSubGraphScaled(root, at.x, at.y, 0, 1, &gd::None);
    // This centre height is the rail's lower edge; the rail reaches 2 * kT above it, up to -h.
    rail(upper, -h + 2 * kT);
    return root;
}

std::vector<Point3Value> GableTowelRailLine(double w, double d, int32_t isLeft, double top)
{
    // The right-hand rail around its centre; the left-hand one is its mirror through the centre.
    const double s = GableTowelHalfAngle(d), xe = w - kR, xs = xe - kStraight, Y = d / 2 - kT;
    Points line {{xe, Y, top}, {xs, Y, top}};
    Append(&line, Arc(kR - kT, kPi + s, kPi - s, top, -1));
    Append(&line, {{xs, -Y, top}, {xe, -Y, top}});
    const double cx = GableAccX0(w, isLeft) + (isLeft ? w - kR : kR);
    const double cy = GableAccY0(d) + d / 2;
    // With w = 0.1 the first point has x = -0.134. On the right it lands at x0 + 0.234 - 0.134 =
    // x0 + 0.1, on the left at x0 - 0.134 + 0.134 = x0, the gable end in both cases. The turn also
    // makes the left line start at -y.
    for (Point3Value& p : line)
        p = isLeft ? Point3Value {cx - p.x, cy - p.y, top} : Point3Value {cx + p.x, cy + p.y, top};
    return line;
}

Graph* MakeGableTowelShelfGraph(int32_t, Snapper* shelf)
{
    return MakeGableAccGraph(shelf, &DrawGableTowelShelf25D);
}

Graph* MakeGableTowelShelfPlanGraph(Snapper* shelf)
{
    const GableAccShape s = GableAccShapeOf(shelf);
    const PointValue at = DravikQ5GableAccPlanPos(shelf);
    // The outline grows away from the gable: towards +x for a left shelf, towards -x for a right
    // one.
    const double dir = s.left ? 1 : -1;
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, at.x, at.y - s.d / 2, 1, &gd::None);
    SetGraphFillColor(path, s.colour);
    GPathMoveToXY(path, 0, 0);
    GPathLineToXY(path, 0, s.d);
    GPathLineToXY(path, dir * 0.05, s.d);
    // The arc takes its end and middle points from attributes set beforehand, so they are reset
    // first and the arc is added last.
    ResetGPathAttr();
    PutGPathAttrEndPoint(dir * 0.05, 0);
    // The bow reaches the full width at half the depth. The width has to exceed the 0.05 of the
    // straight edges for it to bulge outwards; at exactly 0.05 the three points lie on one line.
    PutGPathAttrMidPoint(dir * s.w, s.d / 2);
    AddGPathArc(path);
    EndGPath(path, 1);
    return g;
}

// The shared update draws the plan with the builder it is handed, here the D-shaped outline.
void GableTowelShelfUpdateStateChange(Snapper* shelf)
{
    GableAccUpdateStateWith(shelf, &MakeGableTowelShelfPlanGraph);
}

void GableTowelShelfReshape(Snapper* shelf)
{
    GableAccReshape(shelf, &MakeGableTowelShelfGraph, &MakeGableTowelShelfGraph,
                    &MakeGableAccessorySnaps, &GableAccNoAttaches);
}

void DefineGableTowelShelfClass()
{
    constexpr double kHeight = 0.041;
    SnapperClass* klass =
        DefineGableAccMember("GableTowelShelf", {0.1, 0.356, kHeight, kHeight, 0.007});
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &GableTowelShelfReshape);
    SetStdSlot(klass, kStdEnter, &GableAccEnterReshape);
    SetStdSlot(klass, kStdUpdateStateChange, &GableTowelShelfUpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &GableAccessoryDoSnap);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // The same four builders as in GableTowelShelfReshape; a change to one list belongs in the
    // other too.
    PutGableAccClassShape(klass, &MakeGableTowelShelfGraph, &MakeGableTowelShelfGraph,
                          &MakeGableAccessorySnaps, &GableAccNoAttaches);
}
