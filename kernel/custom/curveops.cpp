// Curve offsets, splits, crossings, trims, joins, unions and orientation.
#include "kernel/custom/curveops.h"

#include <algorithm>
#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"

// The file's tolerance kEps serves several measures at once: coordinate differences, sines and
// angles, and in StepUnion also squared distances, cross products and angle ties. Changing it for
// one shifts them all.
ZR_SOURCE_NAME("kernel/custom/curveops");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kEps = 1e-10;

inline int Count(const Curve* c) { return CurvePointCount(c); }
inline const CurvePoint* At(const Curve* c, int i) { return GetCurvePoint(c, i); }
inline PointValue Pt(const CurvePoint* p) { return PointValue {p->x, p->y}; }
inline bool Same(PointValue a, PointValue b)
{
    return std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps;
}
inline void Add(Curve* c, PointValue p) { AddCurvePoint(c, p.x, p.y); }
// Indexes from the list's first used cell, so i counts from 0 wherever the list starts in its
// cells. No range check: callers keep i below CountSeq.
inline const Curve* CurveAt(const pseq* s, int i)
{
    return static_cast<const Curve*>(s->cells[s->first + i]);
}

// Offsets each vertex along the bisector of its arriving and leaving segments. A point's tan is
// read as the direction of the segment that arrives there, so the leaving direction comes from the
// next point.
void OffsetClosed(const Curve* src, double d, Curve* out)
{
    int n = Count(src);
    for (int i = 0; i < n; ++i) {
        const CurvePoint* p = At(src, i);
        // The last point repeats the first, so its successor is point 1, not point 0.
        const CurvePoint* q = At(src, i + 1 < n ? i + 1 : 1);
        double a = p->tan + kPi;
        // Half the angle from the backward direction to the leaving one. With tan 0 turning to
        // pi/2, a is pi, h is -pi/4 and d / s is -1.414d; laid off at 3pi/4 that gives (d, -d),
        // right of both segments. Wrapping is not needed: a full turn more in tan moves h by half
        // a turn, which flips direction and sign together.
        double h = (q->tan - a) / 2;
        double s = std::sin(h);
        // The sine vanishes where the path doubles back, and d / s would run off to infinity.
        if (std::fabs(s) < kEps) continue;
        Add(out, GetPolarPoint(Pt(p), a + h, d / s));
    }
}

// Needs at least two points, which OffsetCurve checks. The two ends have a single segment each and
// move square to it; the vertices between go along the bisector.
void OffsetOpen(const Curve* src, double d, Curve* out)
{
    int n = Count(src);
    const CurvePoint* p0 = At(src, 0);
    const CurvePoint* p1 = At(src, 1);
    Add(out, GetPolarPoint(Pt(p0), p1->tan - kPi / 2, d));
    // A vertex where the path doubles back has no offset point.
    for (int i = 1; i + 1 < n; ++i) {
        const CurvePoint* v = At(src, i);
        const CurvePoint* w = At(src, i + 1);
        // Here the angle is wrapped, so h lies from 0 up to pi and its sine is not negative. The
        // same corner, tan 0 then pi/2, gives e = pi, h = 3pi/4 and a distance of 1.414d at 7pi/4:
        // again (d, -d).
        double e = std::fmod(v->tan + kPi, kTwoPi);
        double h = std::fmod(w->tan - e + 2 * kTwoPi, kTwoPi) / 2;
        if (std::fabs(std::sin(h)) < kEps) continue;
        Add(out, GetPolarPoint(Pt(v), e + h, d / std::sin(h)));
    }
    const CurvePoint* last = At(src, n - 1);
    Add(out, GetPolarPoint(Pt(last), last->tan - kPi / 2, d));
}

// The first entry of a list, or the fallback when it is empty.
double FirstOr(const fseq* s, double fallback) { return CountSeq(s) ? GetFirstFSeq(s) : fallback; }

void AppendIfAny(pseq* out, Curve* c)
{
    if (c) AppendPSeq(out, c);
}

}  // namespace

// Changes the curve passed in. The new points are collected in a second curve because each offset
// point needs the old neighbours. An open curve with fewer than two points ends up with none.
Curve* OffsetCurve(Curve* curve, double d)
{
    int n = Count(curve);
    Curve* out = NewCurve(n, GetCurveArcRes(curve));
    if (IsCurveClosed(curve))
        OffsetClosed(curve, d, out);
    else if (n >= 2)
        OffsetOpen(curve, d, out);
    CompactCurve(out);
    return ReplaceCurvePoints(curve, out);
}

// Cuts where the path turns left by more than c but less than half a turn. The corner where a
// closed curve starts and ends is not tested, as only points 1 to n - 2 can be r.
pseq* SplitCurveAtCorners(const Curve* curve, double c)
{
    pseq* result = NewPSeq(16);
    int n = Count(curve);
    double arcRes = GetCurveArcRes(curve);
    Curve* piece = NewCurve(n, arcRes);
    // Hands the current piece to the result, so piece must be replaced before more points are
    // added. It is empty only when the curve has no points.
    auto close = [&] {
        if (Count(piece)) {
            CompactCurve(piece);
            AppendPSeq(result, piece);
        } else {
            DeleteCurve(piece);
        }
    };
    for (int i = 0; i < n; ++i) {
        const CurvePoint* p = At(curve, i);
        if (i >= 2) {
            const CurvePoint* r = At(curve, i - 1);
            // b is the turn to the right at r and t the turn to the left, both from 0 up to 2pi.
            // With tan 0 then pi/2, b is 3pi/2 and t is pi/2, so c = 1 splits here; the mirrored
            // right turn gives t = 3pi/2 and does not.
            double b = std::fmod(r->tan - p->tan + 2 * kTwoPi, kTwoPi);
            double t = std::fmod(kTwoPi - b + 2 * kTwoPi, kTwoPi);
            if (b > c && c < t && t < kPi) {
                close();
                piece = NewCurve(n, arcRes);
                // The corner already ends the previous piece; repeating it here makes the two
                // pieces meet.
                Add(piece, Pt(r));
            }
        }
        Add(piece, Pt(p));
    }
    close();
    CompactPSeq(result);
    return result;
}

// Offsets to the left for a positive d, as OffsetCurve gets -d. On that side neighbouring pieces
// run into each other at a sharp left turn, which is why the curve is split there, offset piece by
// piece, trimmed at the crossings and joined again.
Curve* OffsetCurveAtCorners(Curve* curve, double d, double c)
{
    pseq* pieces = SplitCurveAtCorners(curve, c);
    pseq* offsets = NewPSeq(CountSeq(pieces) > 0 ? CountSeq(pieces) : 1);
    for (int i = 0; i < CountSeq(pieces); ++i)
        AppendPSeq(offsets, OffsetCurve(CopyCurve(CurveAt(pieces, i)), -d));
    DeleteCurveSeq(pieces);
    // A single piece must skip the trim, since TrimCurveSeq answers an empty list for fewer than
    // two curves.
    if (CountSeq(offsets) > 1) {
        pseq* trimmed = TrimCurveSeq(offsets);
        DeleteCurveSeq(offsets);
        offsets = trimmed;
    }
    Curve* joined = JoinCurveSeq(offsets);
    DeleteCurveSeq(offsets);
    return ReplaceCurvePoints(curve, joined);
}

// Tests every segment of a against every segment of b. Entries follow a's segments, and within one
// segment of a they follow b's. The caller frees both lists with DeleteCrossingLists.
CrossingLists GetCurveCrossings(const Curve* a, const Curve* b)
{
    CrossingLists lists {NewFSeq(4), NewFSeq(4)};
    int na = Count(a), nb = Count(b);
    for (int i = 1; i < na; ++i) {
        const CurvePoint* a0 = At(a, i - 1);
        const CurvePoint* a1 = At(a, i);
        if (Same(Pt(a0), Pt(a1))) continue;
        for (int j = 1; j < nb; ++j) {
            const CurvePoint* b0 = At(b, j - 1);
            const CurvePoint* b1 = At(b, j);
            if (Same(Pt(b0), Pt(b1))) continue;
            PointValue x =
                GetSegmentIntersection(LineValue {Pt(a0), Pt(a1)}, LineValue {Pt(b0), Pt(b1)});
            // HugeCoord in x is the answer for segments that do not meet.
            if (x.x == HugeCoord) continue;
            // Both lists grow together, which keeps them paired. For a from (0,0) to (10,0) and b
            // from (4,-3) to (4,3), the entries are 4 and 3.
            AppendFSeq(lists.first, a0->cumLen + GetDistance(Pt(a0), x));
            AppendFSeq(lists.second, b0->cumLen + GetDistance(Pt(b0), x));
        }
    }
    return lists;
}

int CountCurveCrossings(const Curve* a, const Curve* b)
{
    CrossingLists lists = GetCurveCrossings(a, b);
    int n = CountSeq(lists.first);
    DeleteCrossingLists(lists);
    return n;
}

void DeleteCrossingLists(CrossingLists lists)
{
    if (lists.first) DeleteSeq(lists.first);
    if (lists.second) DeleteSeq(lists.second);
}

// Keeps of each curve the stretch between its crossing with the one before and its crossing with
// the one after, the last being followed by the first. The result holds new curves; the input
// stays the caller's.
pseq* TrimCurveSeq(const pseq* curves)
{
    int n = CountSeq(curves);
    if (n == 2) return TrimCurveSeq2(curves);
    pseq* result = NewPSeq(n > 0 ? n : 1);
    if (n < 2) return result;
    const Curve* last = CurveAt(curves, n - 1);
    // With no crossing between the last curve and the first (an open chain), the last curve runs
    // to its end, as every other curve without a crossing ahead does.
    CrossingLists lists = GetCurveCrossings(last, CurveAt(curves, 0));
    double loopEnd = FirstOr(lists.first, GetCurveLength(last));
    // From here on start is the place on the current curve where its predecessor crosses it, or 0
    // without a crossing.
    double start = FirstOr(lists.second, 0);
    DeleteCrossingLists(lists);
    for (int i = 1; i < n; ++i) {
        const Curve* prev = CurveAt(curves, i - 1);
        lists = GetCurveCrossings(prev, CurveAt(curves, i));
        double end = FirstOr(lists.first, GetCurveLength(prev));
        AppendIfAny(result, SubCurve(prev, start, end));
        start = FirstOr(lists.second, 0);
        DeleteCrossingLists(lists);
    }
    AppendIfAny(result, SubCurve(last, start, loopEnd));
    return result;
}

pseq* TrimCurveSeq2(const pseq* curves)
{
    int n = CountSeq(curves);
    pseq* result = NewPSeq(2);
    // Should the error call return, an empty list gives an empty result, and another count works
    // on the first and last curve.
    if (n != 2) ZR_ERROR("ASSERT", "TrimCurveSeq2: requires exactly 2 curves");
    if (n < 1) return result;
    const Curve* a = CurveAt(curves, 0);
    const Curve* b = CurveAt(curves, n - 1);
    CrossingLists lists = GetCurveCrossings(a, b);
    int k = CountSeq(lists.first);
    double af = 0, at = GetCurveLength(a), bf = 0, bt = GetCurveLength(b);
    if (k == 1) {
        at = GetFirstFSeq(lists.first);
        bt = GetFirstFSeq(lists.second);
    } else if (k > 1) {
        // With crossings at 2 and 8 on A and at 8 and 2 on B, A is kept from 2 to 8 and B also
        // from 2 to 8: B starts where A stops and ends where A starts.
        af = GetFirstFSeq(lists.first);
        at = GetLastFSeq(lists.first);
        // The crossings are in A's order; in a loop B runs back against A.
        bf = GetLastFSeq(lists.second);
        bt = GetFirstFSeq(lists.second);
    }
    AppendIfAny(result, SubCurve(a, af, at));
    AppendIfAny(result, SubCurve(b, bf, bt));
    DeleteCrossingLists(lists);
    return result;
}

// Copies the points, so the curves in the list can be deleted afterwards. The arc resolution is
// the finest of the curves, and at most 0.1.
Curve* JoinCurveSeq(const pseq* curves)
{
    int n = CountSeq(curves);
    double arcRes = 0.1;
    int capacity = 0;
    for (int i = 0; i < n; ++i) {
        arcRes = std::min(arcRes, GetCurveArcRes(CurveAt(curves, i)));
        capacity += Count(CurveAt(curves, i));
    }
    Curve* out = NewCurve(capacity, arcRes);
    bool any = false;
    PointValue previous {0, 0};
    for (int i = 0; i < n; ++i) {
        const Curve* c = CurveAt(curves, i);
        for (int j = 0; j < Count(c); ++j) {
            PointValue p = Pt(At(c, j));
            // Drops a curve's first point when it repeats the end of what came before. The test on
            // any keeps a first point at (0, 0) from being taken for a repeat of the initial
            // previous when the earlier curves were empty.
            if (!(i > 0 && j == 0 && any && Same(p, previous))) Add(out, p);
            previous = p;
            any = true;
        }
    }
    CompactCurve(out);
    return out;
}

namespace {

struct UnionStep {
    PointValue n;  // the point reached
    PointValue t;  // the segment end it heads for
};

// Walks from prev towards target and stops where another segment leaves sharpest to the right.
UnionStep StepUnion(PointValue prev, PointValue target, const Curve* a, const Curve* b)
{
    UnionStep best {target, target};
    // Squared distances throughout: they order the crossings just as well without a root.
    double bestDist = GetSqrDistance(target, prev);
    double bestAngle = HugeCoord;
    double back = GetPointAngle(target, prev);
    auto consider = [&](PointValue x, PointValue end, double dist) {
        if (Same(x, end)) return;
        // Counterclockwise from the way back, so the smallest angle is the sharpest right turn.
        // Heading east, an exit south measures pi/2 and one north 3pi/2. An angle near 0 would
        // retrace the path and is refused.
        double angle = std::fmod(GetPointAngle(x, end) - back + 2 * kTwoPi, kTwoPi);
        if (angle >= kEps && angle <= bestAngle + kEps) {
            best = UnionStep {x, end};
            bestDist = dist;
            bestAngle = angle;
        }
    };
    for (const Curve* c : {a, b}) {
        for (int i = 1; i < Count(c); ++i) {
            PointValue p = Pt(At(c, i - 1)), q = Pt(At(c, i));
            PointValue x = GetSegmentIntersection(LineValue {prev, target}, LineValue {p, q});
            if (x.x == HugeCoord) {
                if (Same(p, q)) continue;
                // No crossing was found, but the segment may still pass through or touch the best
                // point so far, as at a shared vertex or on a common line. Then its ends count as
                // exits from that point.
                PointValue m = best.n;
                bool onLine =
                    std::fabs((q.x - p.x) * (m.y - p.y) - (q.y - p.y) * (m.x - p.x)) < kEps;
                bool inX = std::fabs(q.x - p.x) < kEps ||
                           (std::min(p.x, q.x) - kEps <= m.x && m.x <= std::max(p.x, q.x) + kEps);
                bool inY = std::fabs(q.y - p.y) < kEps ||
                           (std::min(p.y, q.y) - kEps <= m.y && m.y <= std::max(p.y, q.y) + kEps);
                if (!(onLine && inX && inY)) continue;
                x = m;
            }
            double dist = GetSqrDistance(x, prev);
            // A meeting at prev itself would not move the walk forward.
            if (dist < kEps) continue;
            if (dist - bestDist >= kEps) continue;
            // At a nearer crossing the path is left only to the right or straight on, hence the
            // limit of half a turn. At the target the limit starts at HugeCoord, so a left turn is
            // possible there.
            if (bestDist - dist >= kEps) bestAngle = kPi;
            // Both ends are tried, so it does not matter which way round either curve runs.
            consider(x, q, dist);
            consider(x, p, dist);
        }
    }
    return best;
}

}  // namespace

// Walks the outer outline counterclockwise from the leftmost point. If the outlines never meet,
// the result is the outline of the curve holding that point alone. Null when a curve is not closed
// or has two points or fewer, or when the walk does not return; otherwise the caller owns the new
// curve.
Curve* UniteClosedCurves(const Curve* a, const Curve* b)
{
    int na = Count(a), nb = Count(b);
    if (na <= 2 || nb <= 2 || !IsCurveClosed(a) || !IsCurveClosed(b)) return nullptr;
    Curve* out = NewCurve(na + nb, std::min(GetCurveArcRes(a), GetCurveArcRes(b)));
    PointValue start = Pt(At(a, 0));
    for (const Curve* c : {a, b})
        for (int i = 0; i < Count(c); ++i)
            if (At(c, i)->x < start.x) start = Pt(At(c, i));
    // A made-up point to the left gives the first step a direction of arrival, so the walk leaves
    // the start by its sharpest right turn.
    PointValue prev {start.x - 1, start.y}, target = start;
    // Bounds the walk, which could otherwise circle for ever without meeting the start again.
    int limit = 2 * (na + nb) + 1;
    for (;;) {
        UnionStep step = StepUnion(prev, target, a, b);
        Add(out, step.n);
        // The first step lands on the start itself, so the count keeps the walk from ending there.
        if (Same(step.n, start) && Count(out) >= 3) break;
        if (Count(out) > limit) {
            DeleteCurve(out);
            return nullptr;
        }
        prev = step.n;
        target = step.t;
    }
    CompactCurve(out);
    return out;
}

// Judges only the turn from the last segment into the first. The square (0,0), (1,0), (1,1),
// (0,1), (0,0) has directions 0 and -pi/2, a difference of pi/2: left. Run the other way it gives
// 3pi/2: right. Half a turn counts as left, and so do fewer than three points.
int CurveTurnsLeft(const Curve* curve)
{
    int n = Count(curve);
    if (n < 3) return 1;
    PointValue p0 = Pt(At(curve, 0)), p1 = Pt(At(curve, 1));
    PointValue q0 = Pt(At(curve, n - 2)), q1 = Pt(At(curve, n - 1));
    double a = std::atan2(p1.y - p0.y, p1.x - p0.x) - std::atan2(q1.y - q0.y, q1.x - q0.x);
    double d = (a >= 0 && a < kTwoPi) ? a : std::fmod(a + 4 * kTwoPi, kTwoPi);
    return d < kPi || std::fabs(d - kPi) < kEps;
}

// Reverses in place and returns the same curve, so no new curve has to be freed.
Curve* OrientCurve(Curve* curve)
{
    if (!CurveTurnsLeft(curve)) ReverseCurve(curve);
    return curve;
}
