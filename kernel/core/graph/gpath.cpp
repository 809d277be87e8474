// Path geometry: outlines, area and the developer printout.
#include "kernel/core/graph/gpath.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/curve.h"

// Flattens a path of moves, lines, arcs and elliptic arcs into points, and builds the outline, the
// curve split and the area on that. WalkGPath places each element and appends its points to
// gScratch, with curves going through StepAngles. The entry points set gArcPrecision and a fresh
// gScratch before the walk and hand over or free the list after it, so one walk must end before
// the next begins. PrintGPath stands apart: it reads the unplaced elements itself and touches
// neither global.
ZR_SOURCE_NAME("kernel/core/graph/gpath");

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kTenthDegree = 0.0017453292519943296;

#define IMPOSSIBLE() \
    ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible")

// The list that the running walk appends to. It is set just for the length of GetGPathOutline or
// SplitGraphGPathIntoCurves and is null again when they return.
pseq* gScratch = nullptr;
// Angular step in radians. Each outline or split call overwrites it and does not restore it, so it
// keeps the value of the last call.
double gArcPrecision = 0.14;

void AppendPoint(PointValue p)
{
    auto* copy = static_cast<PointValue*>(malloc(sizeof(PointValue)));
    *copy = p;
    AppendPSeq(gScratch, copy);
}

void FreePoints(pseq* s)
{
    // The sequence holds bare pointers, so the records are freed first and the cells cleared
    // after; otherwise the next walk would find dangling pointers.
    for (int i = 0; i < CountSeq(s); ++i) free(GetPSeq(s, i));
    ClearPSeq(s);
}

// Walks the angles from start towards end by the arc precision; false when the step is unusable.
template <class F> bool StepAngles(double start, double end, bool earlyStop, F point)
{
    double step = gArcPrecision;
    if (std::fabs(step) < 1e-10) {
        ZR_ERROR("ERROR", "GPathArcMakePoly: arcPrecision == 0 error");
        return false;
    }
    step = std::fabs(step);
    // A step too small for the sweep would never end; the run is capped.
    if (std::fabs(end - start) / step > 1e6) step = std::fabs(end - start) / 1e6;
    // The start angle itself is not emitted, because the element before has already added that
    // point. From 0 to 1 with step 0.14 the loop gives 0.14 to 0.98, and the call after it gives
    // 1: eight points. With start equal to end the loop stops at once and just the end is emitted.
    double dir = start < end ? 1 : -1;
    for (int k = 1;; ++k) {
        double a = start + dir * k * step;
        if (dir > 0 ? !(a < end) : !(a > end)) break;
        // Drops a step that would land almost on the end. With step 0.14 and end 0.981, the angle
        // 0.98 is 0.001 away and is skipped, so no tiny last chord arises.
        if (earlyStop && std::fabs(a - end) < kTenthDegree) break;
        point(a);
    }
    point(end);
    return true;
}

}  // namespace

// Appends to gScratch, so a walk must have set that list first. A negative sweep runs clockwise,
// since StepAngles takes its direction from the two angles.
void GPathArcMakePoly(PointValue c, double radius, double start, double sweep)
{
    StepAngles(start, start + sweep, true, [&](double a) {
        AppendPoint(PointValue {c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    });
}

void GPathEArcMakePoly(PointValue c, double start, double sweep, double rotation, double rx,
                       double ry)
{
    // Here t is the ellipse parameter, not the direction seen from the centre. The point is built
    // on the unturned ellipse and then turned about c, and steps close to the end are kept.
    StepAngles(start, start + sweep, false, [&](double t) {
        AppendPoint(
            RotatePoint(PointValue {c.x + rx * std::cos(t), c.y + ry * std::sin(t)}, c, rotation));
    });
}

namespace {

// Walks the elements of a path placed at origin, rotation and scale into the scratch list; a move
// element calls onMove (which may hand the gathered points on) before the list restarts with it.
template <class F>
void WalkGPath(const GPath* g, PointValue origin, double rotation, double scale, F onMove)
{
    // The location is placed first and then serves as the origin for the end points, so location
    // and end both get the rotation and the scale.
    PointValue L = TransformScalePoint(g->location, origin, rotation, scale);
    PointValue prev {0, 0};
    for (int i = 0; i < g->count; ++i) {
        const GPathElem& el = g->elems[i];
        PointValue P = TransformScalePoint(el.end, L, rotation, scale);
        switch (el.type) {
        case kGPathMove:
            onMove();
            FreePoints(gScratch);
            AppendPoint(P);
            break;
        case kGPathLine:
            AppendPoint(P);
            break;
        case kGPathArc: {
            PointValue c;
            double r, a, sweep;
            // An arc stores just its end and its starting direction, so the circle comes from
            // these and the previous placed point. The direction turns with the path, hence the
            // added rotation.
            GetTangentArc(prev, P, std::fmod(el.startDir + rotation, kTwoPi), &c, &r, &a, &sweep);
            // A radius of HugeCoord marks an arc that is really straight, which needs its end
            // point alone.
            if (r == HugeCoord)
                AppendPoint(P);
            else
                GPathArcMakePoly(c, r, a, sweep);
            break;
        }
        case kGPathEArc: {
            double axis = std::fmod(el.rotation + rotation, kTwoPi);
            PointValue c;
            double a, sweep;
            GetTangentEllipseArc(prev, P, std::fmod(el.startDir + rotation, kTwoPi), axis,
                                 el.rx * scale, el.ry * scale, &c, &a, &sweep);
            GPathEArcMakePoly(c, a, sweep, axis, el.rx * scale, el.ry * scale);
            break;
        }
        default:
            IMPOSSIBLE();
        }
        // Must follow the switch: the arc cases still need the end of the element before.
        prev = P;
    }
}

// Hands the gathered points to the curve they continue, or to a new one.
void FlushIntoCurves(pseq* curves)
{
    int n = CountSeq(gScratch);
    // A path without points adds no curve.
    if (n == 0) return;
    const auto* first = static_cast<const PointValue*>(gScratch->cells[gScratch->first]);
    Curve* target = nullptr;
    // Searches the finished curves for one that ends where this run begins, within 1e-10 on both
    // axes. After a curve from (0,0) to (5,0), a subpath that moves to (5,0) and goes on to (5,5)
    // lengthens that curve instead of starting a second one.
    for (int i = curves->first; i <= curves->last && !target; ++i) {
        auto* c = static_cast<Curve*>(curves->cells[i]);
        PointValue last = GetCurveLastPoint(c);
        if (CurvePointCount(c) > 0 && std::fabs(last.x - first->x) < 1e-10 &&
            std::fabs(last.y - first->y) < 1e-10)
            target = c;
    }
    bool fresh = !target;
    if (fresh) target = NewCurve(n, gArcPrecision);
    // A continued curve already ends at the first point; taking it again would leave a
    // zero-length segment without a direction in the middle of the curve.
    for (int i = gScratch->first + (fresh ? 0 : 1); i <= gScratch->last; ++i) {
        const auto* p = static_cast<const PointValue*>(gScratch->cells[i]);
        AddCurvePoint(target, p->x, p->y);
    }
    if (fresh) AppendPSeq(curves, target);
}

}  // namespace

pseq* GetGPathOutline(const Graph* node, PointValue origin, double rotation, double scale,
                      double precision)
{
    if (!node) {
        ZR_ERROR("ERROR", "GetGPathOutline: nil arg");
        return NewPSeq(64);
    }
    if (node->kind != kGPath) {
        ZR_ERROR("ERROR", "GetGPathOutline: graphtype(gpath) required (got %d)", node->kind);
        return NewPSeq(64);
    }
    gArcPrecision = precision;
    gScratch = NewPSeq(64);
    // The empty callback means that a move simply discards what was gathered before it, so the
    // result holds the points since the last move.
    WalkGPath(static_cast<const GPath*>(node), origin, rotation, scale, [] {});
    pseq* out = gScratch;
    gScratch = nullptr;
    return out;
}

pseq* SplitGraphGPathIntoCurves(const Graph* node, PointValue origin, double rotation, double scale,
                                double precision)
{
    pseq* curves = NewPSeq(8);
    if (!node) {
        ZR_ERROR("ERROR", "SplitGraphGPathIntoCurves: nil arg");
        return curves;
    }
    if (node->kind != kGPath) {
        ZR_ERROR("ERROR", "SplitGraphGPathIntoCurves: graphtype(gpath) required (got %d)",
                 node->kind);
        return curves;
    }
    gArcPrecision = precision;
    gScratch = NewPSeq(64);
    bool started = false;
    WalkGPath(static_cast<const GPath*>(node), origin, rotation, scale, [&] {
        // The first move has no finished run before it, so it just sets the flag. Later moves
        // flush the run that ends there, and the call after the walk flushes the last one.
        if (started) FlushIntoCurves(curves);
        started = true;
    });
    FlushIntoCurves(curves);
    DeletePointSeq(gScratch);
    gScratch = nullptr;
    return curves;
}

double GetGPathArea(const Graph* path)
{
    // Works on the unplaced path at a fine step of 0.01. A null or wrong node gives an empty
    // outline and so an area of 0.
    pseq* s = GetGPathOutline(path, PointValue {0, 0}, 0, 1, 0.01);
    int n = CountSeq(s);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        // The shoelace sum, where the modulo pairs the first point with the last and so closes the
        // outline. The square (0,0), (1,0), (1,1), (0,1) adds 0, 0, 1 and 1, and half of 2 is the
        // area 1. Clockwise outlines give a negative sum, which fabs turns round.
        const auto* a = static_cast<const PointValue*>(GetPSeq(s, (i + n - 1) % n));
        const auto* b = static_cast<const PointValue*>(GetPSeq(s, i));
        sum += a->x * b->y - a->y * b->x;
    }
    DeletePointSeq(s);
    return std::fabs(sum) / 2;
}

void DeletePointSeq(pseq* points)
{
    if (!points) return;
    FreePoints(points);
    DeleteSeq(points);
}

void ReleaseGPathScratch()
{
    if (gScratch) DeleteSeq(gScratch);
    gScratch = nullptr;
}

void PrintGPath(const Graph* node)
{
    if (!node || node->kind != kGPath) return;
    const auto* g = static_cast<const GPath*>(node);
    zprintf("*********************\nPrintGPath\n*********************\n");
    std::vector<PointValue> points {PointValue {0, 0}};
    std::vector<std::string> lines;
    char text[200];
    snprintf(text, sizeof text, "   defgpath(p[%d].x, p[%d].y) {", 0, 0);
    lines.push_back(text);
    PointValue prev {0, 0};
    for (int i = 0; i < g->count; ++i) {
        const GPathElem& el = g->elems[i];
        PointValue P = el.end;
        switch (el.type) {
        case kGPathMove:
        case kGPathLine: {
            // The index is read before the push, so it names the point about to be stored. Slot 0
            // is taken by the fixed start point.
            int k = static_cast<int>(points.size());
            points.push_back(P);
            snprintf(text, sizeof text,
                     el.type == kGPathMove ? "      moveto(p[%d].x, p[%d].y);"
                                           : "      point(p[%d].x, p[%d].y);",
                     k, k);
            lines.push_back(text);
            break;
        }
        case kGPathArc: {
            PointValue c;
            double r, a, sweep;
            GetTangentArc(prev, P, el.startDir, &c, &r, &a, &sweep);
            int m = static_cast<int>(points.size());
            // An arc is printed by a point on its middle and its end, so it takes two slots. A
            // straight one has no usable centre, and the middle of its chord stands in.
            points.push_back(r == HugeCoord ? GetMidPoint(prev, P)
                                            : GetPolarPoint(c, a + sweep / 2, r));
            points.push_back(P);
            snprintf(text, sizeof text,
                     "      arc(MidPoint=(p[%d].x, p[%d].y), EndPoint=(p[%d].x, p[%d].y));", m, m,
                     m + 1, m + 1);
            lines.push_back(text);
            break;
        }
        case kGPathEArc:
            zprintf("Earc not done yet\n");
            break;
        default:
            IMPOSSIBLE();
        }
        prev = P;
    }
    lines.push_back("   }");
    double minX = HugeCoord, minY = HugeCoord;
    for (const PointValue& p : points) {
        minX = std::fmin(minX, p.x);
        minY = std::fmin(minY, p.y);
    }
    zprintf("POINT p[%d];\n\n", static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        // The start point stays at zero while the others move by the smallest coordinates. It
        // counts in those minima too, so they are never above 0: a lone further point (-3,2) is
        // printed as (0,2), and one at (3,2) does not move.
        PointValue p = i == 0 ? points[i] : PointValue {points[i].x - minX, points[i].y - minY};
        zprintf(" p[%d] = Point(%f, %f);\n", static_cast<int>(i), p.x, p.y);
    }
    zprintf("\n");
    for (const std::string& line : lines) zprintf("%s\n", line.c_str());
}
