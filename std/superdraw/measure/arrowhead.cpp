/*
 * Builds the arrow heads as graphs: straight ones from vectors, triangles and circles, and ones
 * bent along a circle or an ellipse. The bent builders first turn away sizes and radii they could
 * not divide by or walk along, then pass the slash, the circle and unknown types on to the
 * straight builders. Drawn graphs come out empty during a graph export, while the outlines are
 * built regardless. Bent heads on an ellipse rest on a stepwise walk that measures length by
 * summing chords, and the same walk serves the fitting of a head's size to an arc.
 */
#include "std/superdraw/measure/arrowhead.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/grid.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"

namespace {

constexpr double kTol = 1e-10;
constexpr double kDegree = kSpdPi / 180;
// tan 7.5 degrees: the half opening of the 15-degree heads.
const double kTan75 = std::tan(7.5 * kDegree);
// A walk along an ellipse goes no further round than this.
constexpr double kMaxWalk = 4 * kSpdTwoPi;

// The bent builders call this before any division or walk; a negative size counts as none.
bool NoSize(double size) { return size < 0 || std::fabs(size) < kTol; }

// Codes outside the enum become 0, the open 90-degree head: 9 gives 0, while -1 stays and draws
// nothing.
int32_t Known(int32_t type) { return type >= kArrowNone && type <= kArrowCircle ? type : 0; }

void Look(Graph* node, rgb colour, int32_t weight, bool filled)
{
    SetGraphLineColor(node, colour);
    SetGraphLineWidth(node, weight);
    if (filled) SetGraphFillColor(node, colour);
}

// The tip is at the origin and the back edge stands at x = length. Outlines pass a null colour,
// and weight is then ignored.
void Triangle(Graph* graph, double length, double half, bool filled, const rgb* colour,
              int32_t weight)
{
    Graph* path = AddGPath(graph, 0, 0, filled ? 1 : 0, &gd::None);
    GPathMoveToXY(path, 0, 0);
    GPathLineToXY(path, length, half);
    GPathLineToXY(path, length, -half);
    EndGPath(path, 1);
    if (colour) Look(path, *colour, weight, filled);
}

void Ring(Graph* graph, double radius, bool filled, const rgb* colour, int32_t weight)
{
    // The drawn ring is a plain circle that may take a colour. The filled form serves the outline:
    // a path from the lowest point once round, to which no colour is applied.
    if (!filled) {
        if (Graph* c = AddGCircle(graph, 0, 0, radius, &gd::None))
            if (colour) Look(c, *colour, weight, false);
        return;
    }
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveToXY(path, 0, -radius);
    AddSpdPathArc(path, kSpdTwoPi, 0, radius);
    EndGPath(path, 1);
}

// u is the ellipse parameter and not the direction from the centre. With radii 2 and 1, u = 45
// degrees gives about (1.41, 0.71), which lies at about 26.6 degrees.
PointValue EllipsePoint(double u, double rx, double ry)
{
    return MakePoint(rx * std::cos(u), ry * std::sin(u));
}

// The ellipse walk: the parameters visited from t until the length is covered (or the walk's
// bound); the last is the answer of GetEllipsePointAtLength.
double WalkToLength(double length, double t, double rx, double ry, int32_t clockwise)
{
    // The length must not be zero, since the step would then be zero and the bound below divides
    // by it.
    double d = GetEllipseWalkStep(length, t, rx, ry);
    if (clockwise) d = -d;
    double sum = 0, u = t;
    PointValue at = EllipsePoint(t, rx, ry);
    int over = 0;
    const int limit = static_cast<int>(kMaxWalk / std::fabs(d)) + 1;
    for (int i = 0; i < limit; i++) {
        u += d;
        const PointValue next = EllipsePoint(u, rx, ry);
        sum += GetDistance(at, next);
        at = next;
        // The walk stops at the second point beyond the length, not the first. On a unit circle
        // with length 0.168 the step is about 0.0084; the 20th point is just past the length and
        // the walk ends on the 21st, at about 0.1764.
        if (sum - length >= kTol && ++over == 2) break;
    }
    return u;
}

// A 15-degree head is as long as its size; a 90-degree head is as long as its half width, so the
// limit shortens it as well. Size 0.168 gives a half width of 0.084, but with a limit of 0.1 both
// values drop to 0.05. The cap at half the radius keeps the corners clear of the centre.
double HalfWidth(int32_t type, double size, double limit, double* length)
{
    const bool narrow = type == kArrowOpen15 || type == kArrowFilled15;
    const double h = std::fmin(narrow ? size * kTan75 : size / 2, std::fabs(limit) / 2);
    *length = narrow ? size : h;
    return h;
}

// The head along a circle: open (two arcs) or as one closed path, filled or not.
void ArcHead(Graph* graph, int32_t type, double size, double radius, const rgb* colour,
             int32_t weight, bool outline)
{
    double length = 0;
    const double h = HalfWidth(type, size, radius, &length);
    // The circle's centre is (0, radius), so the tip lies at 3 pi / 2 seen from it and the back of
    // the head at phi further on. For a 90-degree head of 0.168 on radius 1, phi is 0.084 and the
    // corners come to about (0.077, 0.087) and (0.091, -0.080). A negative radius makes phi
    // negative too, and the body still runs towards +x.
    const double phi = length / radius;
    const double ray = 3 * kSpdPi / 2 + phi;
    const PointValue inner =
        MakePoint((radius - h) * std::cos(ray), radius + (radius - h) * std::sin(ray));
    const PointValue outer =
        MakePoint((radius + h) * std::cos(ray), radius + (radius + h) * std::sin(ray));
    // An outline is closed even for the open types, so that it has an inside to hit. The open
    // branch reads colour without a check, so a drawn head must be given one.
    const bool open = !outline && (type == kArrowOpen90 || type == kArrowOpen15);
    if (open) {
        for (const PointValue& corner : {inner, outer}) {
            Graph* path = AddGPath(graph, 0, 0, 0, &gd::None);
            GPathMoveToXY(path, 0, 0);
            // The arc attributes are set apart from the path and used by the next AddGPathArc; the
            // reset clears what an earlier arc left.
            ResetGPathAttr();
            PutGPathAttrEndPoint(corner.x, corner.y);
            PutGPathAttrSweep(phi);
            AddGPathArc(path);
            EndGPath(path, 0);
            Look(path, *colour, weight, false);
        }
        return;
    }
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveToXY(path, 0, 0);
    ResetGPathAttr();
    PutGPathAttrEndPoint(inner.x, inner.y);
    PutGPathAttrSweep(phi);
    AddGPathArc(path);
    GPathLineToXY(path, outer.x, outer.y);
    ResetGPathAttr();
    PutGPathAttrEndPoint(0, 0);
    // This side is drawn from the outer corner back to the tip, against the direction of the first
    // arc, hence the negative sweep.
    PutGPathAttrSweep(-phi);
    AddGPathArc(path);
    EndGPath(path, 1);
    if (colour) Look(path, *colour, weight, true);
}

// The head along an ellipse: the centre line as a polyline from the tip, its wings opening
// linearly to the half width.
void EllipseHead(Graph* graph, int32_t type, double size, double t, double rx, double ry,
                 int32_t clockwise, rgb colour, int32_t weight, bool filled)
{
    double length = 0;
    const double h = HalfWidth(type, size, std::fmin(rx, ry), &length);
    const double end = WalkToLength(length, t, rx, ry, clockwise);
    const PointValue tip = EllipsePoint(t, rx, ry);
    double ts = EllipseTangentAngle(MakePoint(0, 0), tip, rx, ry);
    // A clockwise walk leaves the tip against the tangent, so the direction is turned by pi to
    // match the body.
    if (clockwise) ts = std::fmod(ts + kSpdPi, kSpdTwoPi);
    double step = GetEllipseWalkStep(size, t, rx, ry);
    // The small tolerance keeps an exact multiple from being rounded up to one more step. The step
    // is then stretched or shrunk so that the last point falls on the walk's end.
    const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(end - t) / step - kTol)) + 1);
    step = (end - t) / (n - 1);
    std::vector<PointValue> line(n);
    for (int i = 0; i < n; i++) {
        const PointValue p = EllipsePoint(t + i * step, rx, ry);
        line[i] = MakePoint(p.x - tip.x, p.y - tip.y);
    }
    // Turning by -ts brings the direction of the walk at the tip onto +x, the frame shared by all
    // heads.
    Graph* head = AddSubGraph(graph, 0, 0, -ts, &gd::None);
    std::vector<PointValue> left, right;
    // The wings use points 1 to n - 4 and reach the full half width h at the last of them. On a
    // unit circle a 15-degree head of size 0.168 has 22 points and wings up to point 18; a
    // 90-degree head has 12 points and wings up to point 8.
    const int wings = n - 4;
    for (int i = 1; i <= wings; i++) {
        const double along = GetPointAngle(line[i - 1], line[i]);
        const double offset = static_cast<double>(i) / wings * h;
        left.push_back(GetPolarPoint(line[i], along + kSpdPi / 2, offset));
        right.push_back(GetPolarPoint(line[i], along - kSpdPi / 2, offset));
    }
    auto addPath = [&](const std::vector<PointValue>& points, bool fill) -> Graph* {
        Graph* path = AddGPath(head, 0, 0, fill ? 1 : 0, &gd::None);
        for (size_t i = 0; i < points.size(); i++)
            if (i == 0)
                GPathMoveTo(path, points[i]);
            else
                GPathLineTo(path, points[i]);
        EndGPath(path, fill ? 1 : 0);
        Look(path, colour, weight, fill);
        return path;
    };
    if (!filled) {
        addPath(left, false);
        addPath(right, false);
        return;
    }
    std::vector<PointValue> ring(left);
    // The right wing is added backwards, from the back to the tip; in forward order the outline
    // would cross itself.
    ring.insert(ring.end(), right.rbegin(), right.rend());
    addPath(ring, true);
}

// Relies on the four pointed kinds having the consecutive codes 0 to 3.
bool Bent(int32_t type) { return type >= kArrowOpen90 && type <= kArrowFilled15; }

}  // namespace

Graph* BuildArrowHeadGraph(double size, rgb colour, int32_t type, int32_t weight)
{
    Graph* graph = NewGraph();
    const double s = size;
    if (IsGraphExporting()) return graph;
    switch (Known(type)) {
    case kArrowNone:
        break;
    case kArrowOpen15:
        Look(AddGVector(graph, 0, 0, s, s * kTan75, &gd::None), colour, weight, false);
        Look(AddGVector(graph, 0, 0, s, -s * kTan75, &gd::None), colour, weight, false);
        break;
    case kArrowFilled90:
        Triangle(graph, s / 2, s / 2, true, &colour, weight);
        break;
    case kArrowFilled15:
        Triangle(graph, s, s * kTan75, true, &colour, weight);
        break;
    case kArrowSlash:
        Look(AddGVector(graph, 0, 0, -s / 2, s / 2, &gd::None), colour, weight, false);
        Look(AddGVector(graph, 0, 0, s / 2, -s / 2, &gd::None), colour, weight, false);
        break;
    case kArrowCircle:
        Ring(graph, s / 2, false, &colour, weight);
        break;
    // Takes the open 90-degree head and, through Known, the unknown codes. Size 0.168 gives
    // strokes from the tip to (0.084, 0.084) and (0.084, -0.084).
    default:
        Look(AddGVector(graph, 0, 0, s / 2, s / 2, &gd::None), colour, weight, false);
        Look(AddGVector(graph, 0, 0, s / 2, -s / 2, &gd::None), colour, weight, false);
        break;
    }
    return graph;
}

Graph* BuildArrowHeadOutline(double size, int32_t type)
{
    Graph* graph = NewGraph();
    const double s = size;
    switch (Known(type)) {
    case kArrowNone:
        break;
    case kArrowOpen15:
    case kArrowFilled15:
        Triangle(graph, s, s * kTan75, true, nullptr, 0);
        break;
    case kArrowSlash: {
        Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
        GPathMoveToXY(path, 0, 0);
        GPathLineToXY(path, -s / 2, s / 2);
        GPathLineToXY(path, s / 2, -s / 2);
        EndGPath(path, 1);
        break;
    }
    case kArrowCircle:
        Ring(graph, s / 2, true, nullptr, 0);
        break;
    default:
        Triangle(graph, s / 2, s / 2, true, nullptr, 0);
        break;
    }
    return graph;
}

Graph* BuildArcArrowHeadGraph(double size, rgb colour, int32_t type, int32_t weight, double radius)
{
    // A radius near zero is refused because ArcHead divides by it; its sign is kept, as it tells
    // on which side the centre lies.
    if (IsGraphExporting() || std::fabs(radius) < kTol || NoSize(size)) return NewGraph();
    // Only the four pointed kinds bend; the others, unknown codes too, are the straight heads.
    if (!Bent(type)) return BuildArrowHeadGraph(size, colour, type, weight);
    Graph* graph = NewGraph();
    ArcHead(graph, type, size, radius, &colour, weight, false);
    return graph;
}

Graph* BuildArcArrowHeadOutline(double size, int32_t type, double radius)
{
    if (std::fabs(radius) < kTol || NoSize(size)) return NewGraph();
    // Only the four pointed kinds bend; the others, unknown codes too, are the straight heads.
    if (!Bent(type)) return BuildArrowHeadOutline(size, type);
    Graph* graph = NewGraph();
    ArcHead(graph, type, size, radius, nullptr, 0, true);
    return graph;
}

Graph* BuildEllipseArrowHeadGraph(double size, rgb colour, int32_t type, int32_t weight, double t,
                                  double rx, double ry, int32_t clockwise)
{
    // An ellipse without radii has no head (a walk along it would never end).
    if (IsGraphExporting() || NoSize(size) || std::fabs(rx) < kTol || std::fabs(ry) < kTol)
        return NewGraph();
    // Only the four pointed kinds bend; the others, unknown codes too, are the straight heads.
    if (!Bent(type)) return BuildArrowHeadGraph(size, colour, type, weight);
    Graph* graph = NewGraph();
    EllipseHead(graph, type, size, t, rx, ry, clockwise, colour, weight,
                type == kArrowFilled90 || type == kArrowFilled15);
    return graph;
}

Graph* BuildEllipseArrowHeadOutline(double size, int32_t type, double t, double rx, double ry,
                                    int32_t clockwise)
{
    if (NoSize(size) || std::fabs(rx) < kTol || std::fabs(ry) < kTol) return NewGraph();
    // Only the four pointed kinds bend; the others, unknown codes too, are the straight heads.
    if (!Bent(type)) return BuildArrowHeadOutline(size, type);
    Graph* graph = NewGraph();
    // Open kinds take the filled kind of the same opening, so the outline has the drawn head's
    // shape but a closed inside.
    const int32_t filled =
        type == kArrowOpen15 || type == kArrowFilled15 ? kArrowFilled15 : kArrowFilled90;
    // EllipseHead paints its paths in every case, so a colour and a weight have to be passed even
    // for an outline.
    EllipseHead(graph, filled, size, t, rx, ry, clockwise, MakeRgbKind(0), 18, true);
    return graph;
}

double GetEllipseWalkStep(double length, double t, double rx, double ry)
{
    // c is the chord of one degree at t. If it is longer than a tenth of the length, the step is
    // scaled to cover about a twentieth; otherwise one degree is fine enough. On a unit circle,
    // length 0.168 gives about 0.0084, but length 1 gives a full degree. The result is positive,
    // and WalkToLength adds the sign.
    const double c = GetDistance(EllipsePoint(t, rx, ry), EllipsePoint(t + kDegree, rx, ry));
    return c - length / 10 >= kTol ? kDegree * length / (20 * c) : kDegree;
}

PointValue GetEllipsePointAtLength(double length, double t, double rx, double ry, int32_t clockwise)
{
    return EllipsePoint(WalkToLength(length, t, rx, ry, clockwise), rx, ry);
}

double FitEllipseArrowSize(double size, double a1, double a2, double rx, double ry)
{
    if (std::fabs(rx) < kTol || std::fabs(ry) < kTol) return size;
    // An arc that passes through angle 0 has its end lifted by a full turn, so that the middle
    // lies between the two: 6 to 1 becomes 6 to about 7.28. The reached angle u is lifted in the
    // same way below.
    if (a1 - a2 >= kTol) a2 += kSpdTwoPi;
    double s = size;
    // Each round shrinks by 0.9: 400 rounds bring any size below a millionth of a millionth.
    for (int round = 0; round < 400; round++) {
        const PointValue p = GetEllipsePointAtLength(s, a1, rx, ry, 0);
        double u = EllipseParamAngle(GetPointAngle(MakePoint(0, 0), p), rx, ry);
        if (a1 - u >= kTol) u += kSpdTwoPi;
        // For an arc from 0 to 0.3 on a unit circle the middle is 0.15. Size 0.168 reaches about
        // 0.176 and 0.1512 about 0.159, both too far; 0.13608 reaches about 0.143 and is returned.
        if (IsAngleInArc(u, a1, (a1 + a2) / 2)) return s;
        s *= 0.9;
    }
    return s;
}
