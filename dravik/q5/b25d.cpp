// The shared elevation geometry of the series' shelf sections.
#include "dravik/q5/b25d.h"

#include <cmath>
#include <set>

#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b2d.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/railpic.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"

namespace {

// Works out where the sections of a shelf run stand in elevation and draws their ends as projected
// boxes. Run questions walk the row of elevation sections but take their measures from the plan
// section behind each one, compared in a single plan's frame. The resulting offsets and depths
// place the wall uprights and gables, which are built up from one face helper, through boxes, to
// whole ends. Heights are measured upwards from zero but drawn at negative z. Two file-wide
// switches, a batch depth and a neighbour-move flag, are kept here for callers.
constexpr double kEps = 1e-10;
constexpr double kPi = 3.141592653589793;

int32_t gBatchDepth = 0;
// Stored inverted, so that the zero it starts with and is reset to means that the neighbour move
// is on.
int32_t gSkipNeighbourMove = 0;

bool Alive(const Snapper* obj) { return obj && IsFullyAlive(obj); }

// The plan section of an elevation section, when it still lives.
Snapper* PlanOf(const Snapper* section)
{
    Snapper* plan = section ? DravikGetRef0(section) : nullptr;
    return Alive(plan) ? plan : nullptr;
}

PointValue Project(double x, double y, double z) { return DravikProjectPoint(x, y, z); }

// The last member of the run from the section in direction phi, each member visited once.
template <class Visit> Snapper* WalkRun(Snapper* from, double phi, Visit visit)
{
    // The start counts as seen from the outset, so a run that closes on itself ends when it comes
    // back round. The start is not passed to visit; callers that need it must take it into account
    // themselves. With no neighbour the start is also the answer.
    std::set<const Snapper*> seen {from};
    Snapper* last = from;
    for (Snapper* n = DravikQ5RunNext25D(from, from, phi); n && seen.insert(n).second;
         n = DravikQ5RunNext25D(from, n, phi)) {
        visit(n);
        last = n;
    }
    return last;
}

// Counts the steps b0, b0 + step, ... below the height (one within 1e-10 of it is left out).
int32_t Steps(double b0, double step, double height, double* out, int32_t size)
{
    int32_t n = 0;
    for (int32_t k = 0;; ++k) {
        // Each step is computed from b0 rather than added to the last one, so rounding errors do
        // not pile up over a tall upright.
        const double b = b0 + step * k;
        if (!(b < height) || std::fabs(b - height) < kEps) break;
        // Counting goes on past size, so a call with a null out and size 0 gives the full count.
        // The step must be positive for the loop to end.
        if (out && n < size) out[n] = b;
        ++n;
    }
    return n;
}

}  // namespace

// ---- Switches ----

int32_t DravikQ5AddBatchDepth(int32_t delta)
{
    // Nested batches add 1 and take it off again; a delta of 0 just reads the depth.
    gBatchDepth += delta;
    return gBatchDepth;
}

void DravikQ5SetRefNeighbourMove(int32_t on) { gSkipNeighbourMove = on ? 0 : 1; }

int32_t DravikQ5RefNeighbourMove() { return gSkipNeighbourMove ? 0 : 1; }

void DravikQ5ResetRefSwitches()
{
    gBatchDepth = 0;
    gSkipNeighbourMove = 0;
}

// ---- Heights ----

int32_t DravikQ5RoundToHeights(double* height, const fseq* heights)
{
    if (!height || !heights || CountSeq(heights) <= 0) return 0;
    const double a = *height;
    double b = 0;
    const int32_t n = CountSeq(heights);
    for (int32_t i = 0; i < n; ++i) {
        const double d = GetFSeq(heights, i);
        // Moves up while the height lies beyond the midpoint to the next entry, so the list must
        // be ascending. With 0.4, 0.8 and 1.2, a height of 0.9 passes the midpoints 0.2 and 0.6
        // but not 1.0 and becomes 0.8. A height on a midpoint stays with the lower entry.
        if (a - (b + d) / 2 >= kEps) b = d;
    }
    const double first = GetFSeq(heights, 0), last = GetFSeq(heights, n - 1);
    if (b - last >= kEps) b = last;
    // A height under half the first entry has picked nothing and left b at 0; it is raised to the
    // first entry here.
    if (first - b >= kEps) b = first;
    // The comparison is exact, so a correction smaller than 1e-10 is reported as a change too.
    const int32_t changed = b != a ? 1 : 0;
    *height = b;
    return changed;
}

int32_t DravikQ5CeilToHeights(double* height, const fseq* heights)
{
    if (!height || !heights || CountSeq(heights) <= 0) return 0;
    const double v = *height;
    const int32_t n = CountSeq(heights);
    const double first = GetFSeq(heights, 0), last = GetFSeq(heights, n - 1);
    double r = v;
    // Heights at or below the first entry, or a hair above it, take the first entry; those beyond
    // the last are brought down to it.
    if (v < first || std::fabs(v - first) < kEps) {
        r = first;
    } else if (v - last >= kEps) {
        r = last;
    } else {
        double p = 0;
        for (int32_t i = 0; i < n; ++i) {
            const double e = GetFSeq(heights, i);
            // The first entry not below the height wins: with 0.4, 0.8 and 1.2, 0.9 becomes 1.2
            // while 0.8 stays.
            if (p < v && v <= e) {
                r = e;
                break;
            }
            p = e;
        }
    }
    const int32_t changed = r != v ? 1 : 0;
    *height = r;
    return changed;
}

// ---- Runs ----

Snapper* DravikQ5RunNext25D(Snapper* start, Snapper* member, double phi)
{
    return DravikRowNext(start, member, phi);
}

namespace {

// The middle of a plan section's back in its own frame. A series section's is taken from its
// sizes: while a drawing is read it keeps its class's 38 cm snaps until it is rebuilt, and an
// elevation section rebuilt before it would put a deep run's lines 10.85 cm off.
PointValue BackOf(Snapper* plan)
{
    if (DravikQ5IsA(plan, "Q5Shelf"))
        return MakePoint(GetRealPropOrZero(plan, &zcs::width) / 2,
                         -Q5ShelfNormalDepth(GetRealPropOrZero(plan, &zcs::depth)) / 2);
    return GetSnapPos(plan, &zn::top);
}

}  // namespace

PointValue* DravikQ5RunForemostBack25D(PointValue* out, Snapper* section)
{
    if (!out) return out;
    Snapper* plan = PlanOf(section);
    if (!plan) {
        *out = section ? section->p : MakePoint(0, 0);
        return out;
    }
    // The section's own back is the starting value because the walk leaves the section out. The
    // walk goes in direction 0, so the whole run is covered only when the call starts at its other
    // end.
    PointValue best = BackOf(plan);
    WalkRun(section, 0, [&](Snapper* n) {
        Snapper* p = PlanOf(n);
        if (!p) return;
        // Every back is brought into this plan's frame before comparing, since sections may stand
        // at different places and angles. Backs have negative y there, so the largest y is the
        // foremost: -0.1915 wins over -0.26.
        const PointValue q = InverseTransformObjPos(plan, TransformObjPos(p, BackOf(p)));
        if (q.y - best.y >= kEps) best = q;
    });
    *out = TransformObjPos(plan, best);
    return out;
}

double DravikQ5RunOffset25D(Snapper* section)
{
    Snapper* plan = PlanOf(section);
    if (!plan) return 0;
    const PointValue t = BackOf(plan);
    // Goes to the far end in direction pi first, so that the search back in direction 0 sees the
    // whole run.
    Snapper* end = WalkRun(section, kPi, [](Snapper*) {});
    PointValue back {0, 0};
    DravikQ5RunForemostBack25D(&back, end);
    // Without a plan at the end, the point found is the elevation section's own position, which
    // cannot be compared with plan coordinates.
    if (!PlanOf(end)) return 0;
    // With the own back at -0.26 and the foremost at -0.1915 the offset is -0.0685; it is 0 when
    // the own back is the foremost.
    return t.y - InverseTransformObjPos(plan, back).y;
}

double Q5Shelf25DRunDepth(Snapper* section)
{
    if (!section) return 0;
    Snapper* end = WalkRun(section, kPi, [](Snapper*) {});
    // The walk below does not visit the end itself, so its depth is the starting value. Depths of
    // 0.383, 0.6 and 0.25 give 0.6.
    double depth = DravikGetRef0Depth(end);
    WalkRun(end, 0, [&](Snapper* r) {
        const double d = DravikGetRef0Depth(r);
        if (d - depth >= kEps) depth = d;
    });
    return depth;
}

void Q5Shelf25DSideOffsets(Snapper* section, double leftDepth, double rightDepth, double* left,
                           double* right, int32_t bothDrawn)
{
    Q5Shelf25DSideOffsetsFrom(section, DravikQ5RunOffset25D(section), leftDepth, rightDepth, left,
                              right, bothDrawn);
}

void Q5Shelf25DSideOffsetsFrom(Snapper* section, double runOffset, double leftDepth,
                               double rightDepth, double* left, double* right, int32_t bothDrawn)
{
    double v = runOffset;
    if (left) *left = v;
    Snapper* plan = PlanOf(section);
    // When backs are not aligned, the right end is moved so that both fronts meet. With offset 0,
    // left depth 0.6 and right depth 0.383, the right end starts at 0.217, and both reach y = 0.6.
    // In the other cases both ends share the run offset.
    if (bothDrawn && plan && GetPropOrNil(plan, &DravikProp::AlignBack) == 0)
        v = leftDepth - rightDepth + v;
    if (right) *right = v;
}

// ---- Projected faces and boxes ----

Graph* Q5Shelf25DFace(Graph* parent, double x0, double y0, double z0, Q5Plane plane, double a,
                      double b, int32_t lineType, const rgb* fill)
{
    // Indexed by the plane, so the order must follow the values of Q5Plane.
    static constexpr DravikFace kFaces[] = {kDravikFaceTop, kDravikFaceFront, kDravikFaceSide};
    Graph* path =
        DravikAddFace(parent, x0, y0, z0, kFaces[plane], a, b, fill ? *fill : 0, kDravikNoOutline);
    SetGraphLineType(path, lineType);
    // The colour passed without a fill is just a placeholder; clearing the flag leaves the face as
    // an outline.
    if (!fill) static_cast<GPath*>(path)->filled = 0;
    return path;
}

Graph* Q5Shelf25DBox(Graph* parent, double x0, double w, double y0, double d, double h0, double t,
                     int32_t lineType, const rgb* fill)
{
    Graph* box = AddSubGraphScaled(parent, 0, 0, 0, 1, &gd::None);
    // The top face lies at the box's upper edge, and up is negative: h0 0.0343 with t 0.0042 gives
    // z = -0.0385. The front and side faces start from this same level.
    const double z = -(h0 + t);
    Q5Shelf25DFace(box, x0, y0, z, kQ5PlanePlan, w, d, lineType, fill);
    Q5Shelf25DFace(box, x0, y0 + d, z, kQ5PlaneFront, w, t, lineType, fill);
    Q5Shelf25DFace(box, x0, y0, z, kQ5PlaneSide, t, d, lineType, fill);
    return box;
}

Graph* Q5Shelf25DPickable(Graph* g)
{
    if (!g) return g;
    // Changes the graph in place, at any depth of collections, and also fills the faces that were
    // drawn without a fill. Other kinds of graph are left as they are.
    if (g->kind == kGPath) static_cast<GPath*>(g)->filled = 1;
    if (g->kind == kGCollection)
        for (Graph* c = static_cast<GCollection*>(g)->first; c; c = c->next) Q5Shelf25DPickable(c);
    return g;
}

Graph* Q5Shelf25DLine(Graph* parent, double x0, double y0, double z0, double x1, double y1,
                      double z1, int32_t lineType)
{
    const PointValue a = Project(x0, y0, z0), b = Project(x1, y1, z1);
    Graph* line = AddGVector(parent, a.x, a.y, b.x, b.y, &gd::None);
    SetGraphLineType(line, lineType);
    return line;
}

// ---- Section ends ----

int32_t Q5Shelf25DWallHolderHeights(double height, double* out, int32_t size)
{
    const int32_t n = GetWallRailHolderCount(height);
    // Counts the whole 0.0915 pitches above the lowest holder, then shares them out in whole
    // pitches. At height 2.0 there are 18; three holders then stand 9 pitches apart, at 0.313,
    // 1.1365 and 1.96. The count must be at least 2 for the division, and any remainder is left
    // over at the top.
    const int32_t m = static_cast<int32_t>((height - 0.313) / 0.0915);
    const int32_t s = m / (n - 1);
    for (int32_t k = 0; k < n && k < size; ++k) out[k] = 0.313 + 0.0915 * s * k;
    return n;
}

int32_t Q5Shelf25DWandBars(double height, double* out, int32_t size)
{
    // A height of 0.4 gives five bars: 0.0315, 0.123, 0.2145, 0.306 and 0.3975.
    return Steps(0.0315, 0.0915, height, out, size);
}

int32_t Q5Shelf25DGableRungs(double height, double* out, int32_t size)
{
    // The spacing is twice that of the wall upright's bars; a height of 0.7 gives four rungs, the
    // last at 0.5875.
    return Steps(0.0385, 0.183, height, out, size);
}

Graph* Q5Shelf25DWandGraph(double x, double, double height, double y0, rgb fill, int32_t lineFlag)
{
    Graph* g = NewGraph();
    const int32_t lt = Q5LineType(lineFlag);
    // The two posts take 0.023 to 0.030 on either side of x, and the bars fill the 0.046 between
    // them. This post goes in first and the other one last, with the holders and bars in between.
    Q5Shelf25DBox(g, x + 0.023, 0.007, y0 - 0.021, 0.021, 0, height, lt, &fill);
    double holders[3] = {0, 0, 0};
    const int32_t n = Q5Shelf25DWallHolderHeights(height, holders, 3);
    for (int32_t k = 0; k < n; ++k) {
        const PointValue p = Project(x, y0 - 0.053, -holders[k]);
        Graph* at = AddSubGraphScaled(g, p.x, p.y, 0, 1, &gd::None);
        AppendGraph(at, NewWandWallHolderGraph());
    }
    const int32_t bars = Q5Shelf25DWandBars(height, nullptr, 0);
    for (int32_t k = 0; k < bars; ++k) {
        // Repeats the start and spacing used by Q5Shelf25DWandBars, so both places must change
        // together. The value is the bar's upper edge, hence the box below starts 0.0042 lower.
        const double b = 0.0315 + 0.0915 * k;
        Q5Shelf25DBox(g, x - 0.023, 0.046, y0 - 0.0126, 0.0042, b - 0.0042, 0.0042, lt, &fill);
    }
    Q5Shelf25DBox(g, x - 0.030, 0.007, y0 - 0.021, 0.021, 0, height, lt, &fill);
    return g;
}

Graph* Q5Shelf25DGableGraph(double x, double c, double d, double height, double y0, rgb fill,
                            int32_t lineFlag, int32_t left, int32_t uprightType)
{
    Graph* g = NewGraph();
    const int32_t lt = Q5LineType(lineFlag);
    auto is = [](double a, double b) { return std::fabs(a - b) < kEps; };
    // Parts are added from back to front: the sheet with the back post, then the rungs, then the
    // front post. Sheet, rungs and front each have their own group id per side, so they can be
    // told apart later.
    Graph* sheet =
        AddSubGraphScaled(g, 0, 0, 0, 1, left ? &DravikGid::LeftSheet : &DravikGid::RightSheet);
    Graph* backPost = AddSubGraphScaled(sheet, 0, 0, 0, 1, &gd::None);
    Q5Shelf25DBox(backPost, x - 0.0105, 0.021, y0, 0.0042, 0, height, lt, &fill);
    auto bar = [&](double at) {
        // Runs from 0.0361 up to 0.0325 below the top; at height 2.0 that is 1.9314 long and ends
        // at 1.9675.
        Q5Shelf25DBox(sheet, x - 0.0021, 0.0042, at, 0.0042, 0.0361, height - 0.0325 - 0.0361, lt,
                      &fill);
    };
    // The depth picks the filling. 0.25 and the ordinary 0.383 get three lines, at the middle and
    // 0.0315 to either side; 0.52 gets one bar, and other depths get two. Upright type 3 makes a
    // difference at 0.383 alone.
    if ((is(d, 0.383) && uprightType != 3) || is(d, 0.25)) {
        for (double dy : {0.0, -0.0315, 0.0315})
            Q5Shelf25DLine(sheet, x, y0 + c + dy, -height + 0.0325, x, y0 + c + dy, -0.0325, lt);
    } else if (is(d, 0.383)) {
        // The light upright has no inner lines.
    } else if (is(d, 0.52)) {
        bar(y0 + c - 0.1195);
    } else {
        // At depth 0.6, with c at 0.3, the bars start 0.2205 and 0.3795 from the back.
        bar(y0 + c - 0.0795);
        bar(y0 + c + 0.0795);
    }
    Graph* rungs =
        AddSubGraphScaled(g, 0, 0, 0, 1, left ? &DravikGid::LeftEdge : &DravikGid::RightEdge);
    const int32_t n = Q5Shelf25DGableRungs(height, nullptr, 0);
    for (int32_t k = 0; k < n; ++k) {
        // Start and spacing must match Q5Shelf25DGableRungs, which gave the count.
        const double b = 0.0385 + 0.183 * k;
        Q5Shelf25DBox(rungs, x - 0.0021, 0.0042, y0, d, b - 0.0042, 0.0042, lt, &fill);
    }
    Graph* front =
        AddSubGraphScaled(g, 0, 0, 0, 1, left ? &DravikGid::LeftFront : &DravikGid::RightFront);
    Graph* frontPost = AddSubGraphScaled(front, 0, 0, 0, 1, &gd::None);
    // Set back by its own thickness, so that its front face is flush with the gable's full depth.
    Q5Shelf25DBox(frontPost, x - 0.0105, 0.021, y0 + d - 0.0042, 0.0042, 0, height, lt, &fill);
    return g;
}

Graph* Q5Shelf25DSidesGraph(double width, double dL, double dR, double hL, double hR,
                            int32_t leftDrawn, int32_t rightDrawn, rgb fill, double yL, double yR,
                            int32_t wallL, int32_t wallR, int32_t typeL, int32_t typeR,
                            int32_t lineL, int32_t lineR)
{
    Graph* g = NewGraph();
    auto end = [&](double x, double d, double h, double y, int32_t wall, int32_t type, int32_t line,
                   int32_t left) {
        // A wall end gets the wall upright, which ignores the depth and hangs behind y; a free end
        // gets a gable reaching from y to y + d.
        if (wall) {
            Graph* at = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::RightEdge);
            AppendGraph(at, Q5Shelf25DWandGraph(x, d / 2, h, y, fill, line));
        } else {
            Graph* at = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
            AppendGraph(at, Q5Shelf25DGableGraph(x, d / 2, d, h, y, fill, line, left, type));
        }
    };
    // x = 0 is the section's middle, so a width of 0.9 puts the ends at 0.45 and -0.45. An end
    // that is not drawn adds nothing, and with neither drawn the graph is empty.
    if (rightDrawn) end(width / 2, dR, hR, yR, wallR, typeR, lineR, 0);
    if (leftDrawn) end(-width / 2, dL, hL, yL, wallL, typeL, lineL, 1);
    return g;
}
