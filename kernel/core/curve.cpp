// Curves: construction, queries, transforms, the text dump and the binary form.
#include "kernel/core/curve.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/seq.h"
#include "kernel/core/graph/gpath.h"
#include "kernel/core/snapper/snapper.h"

// Keeps polylines as a sequence of separately allocated points, each caching the direction and
// running length of the segment that ends at it. AddCurvePoint works these values out from the
// previous point, and most building goes through it; copying takes them over as they are. Length
// queries walk the cached lengths, so code that changes coordinates must keep the cache valid: a
// transform recomputes it, while reversing builds new points and swaps them in. A curve is closed
// only when its last point repeats its first, and the first point then holds the closing
// direction. Only coordinates are saved, and loading derives the rest again.
ZR_SOURCE_NAME("kernel/custom/curve");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kEps = 1e-10;

inline int Count(const Curve* c) { return CountSeq(c->points); }
// Indexes are relative to the sequence's first cell, which need not be cell 0. Nothing is checked
// here, so callers must stay below Count.
inline CurvePoint* At(const Curve* c, int i)
{
    return static_cast<CurvePoint*>(c->points->cells[c->points->first + i]);
}
inline PointValue Pt(const CurvePoint* p) { return PointValue {p->x, p->y}; }
inline bool Same(double a, double b) { return std::fabs(a - b) < kEps; }
inline bool SameXY(const CurvePoint* p, double x, double y)
{
    return Same(p->x, x) && Same(p->y, y);
}

// Stores the record as given, cached direction and length included; a caller adding a new position
// must have filled these in already.
void Append(Curve* c, const CurvePoint& p)
{
    auto* copy = static_cast<CurvePoint*>(malloc(sizeof(CurvePoint)));
    *copy = p;
    AppendPSeq(c->points, copy);
}

// Frees the records along with the sequence, so pointers handed out by GetCurvePoint or
// FindCurveSegment die here.
void FreePoints(pseq* points)
{
    for (int i = points->first; i <= points->last; ++i) free(points->cells[i]);
    DeleteSeq(points);
}

// Directions and lengths of every point after the first, from its predecessor.
void Recompute(Curve* c)
{
    int n = Count(c);
    // Must run forwards, since each length builds on the one just corrected. The first point is
    // left alone: its length stays 0 and its direction is the caller's concern.
    for (int i = 1; i < n; ++i) {
        CurvePoint* prev = At(c, i - 1);
        CurvePoint* p = At(c, i);
        p->tan = GetPointAngle(Pt(prev), Pt(p));
        p->cumLen = prev->cumLen + GetDistance(Pt(prev), Pt(p));
    }
}

}  // namespace

// ---- Construction and ownership

Curve* NewCurve(int capacity, double arcRes)
{
    auto* c = static_cast<Curve*>(malloc(sizeof(Curve)));
    c->points = NewPSeq(capacity > 0 ? capacity : 1);
    c->arcRes = arcRes;
    return c;
}

void AddCurvePoint(Curve* curve, double x, double y)
{
    int n = Count(curve);
    CurvePoint p {x, y, 0, 0};
    if (n > 0) {
        const CurvePoint* prev = At(curve, n - 1);
        p.tan = GetPointAngle(Pt(prev), PointValue {x, y});
        p.cumLen = prev->cumLen + GetDistance(Pt(prev), PointValue {x, y});
    }
    Append(curve, p);
    // n is the count before the append, so a curve needs at least three points to close. For
    // (0,0), (1,0), (1,1), (0,0) the last call gives the first point the direction from (1,1) to
    // (0,0).
    if (n >= 2 && SameXY(At(curve, 0), x, y)) {
        CurvePoint* first = At(curve, 0);
        first->tan = GetPointAngle(Pt(At(curve, n - 1)), Pt(first));
    }
}

// Only coordinates are taken, so lengths run on from the end of curve. If other starts where curve
// ends, that point is kept twice with a zero-length segment between. The count is read beforehand,
// so appending a curve to itself terminates.
void AppendCurvePoints(Curve* curve, const Curve* other)
{
    int n = Count(other);
    for (int i = 0; i < n; ++i) AddCurvePoint(curve, At(other, i)->x, At(other, i)->y);
}

Curve* CopyCurve(const Curve* curve)
{
    if (!curve) return nullptr;
    int n = Count(curve);
    Curve* copy = NewCurve(n, curve->arcRes);
    // A raw copy also preserves the first point's closing direction without recomputing anything.
    for (int i = 0; i < n; ++i) Append(copy, *At(curve, i));
    return copy;
}

// The cached values belong to the end of each segment, and reversal swaps the ends, so the points
// are built afresh. The same Curve record is returned, but pointers to its old points become
// invalid.
Curve* ReverseCurve(Curve* curve)
{
    int n = Count(curve);
    Curve* reversed = NewCurve(n, curve->arcRes);
    for (int i = n - 1; i >= 0; --i) AddCurvePoint(reversed, At(curve, i)->x, At(curve, i)->y);
    return ReplaceCurvePoints(curve, reversed);
}

// Takes over the donor's sequence and frees only its record, so the donor must not be used or
// deleted afterwards. The two must be different curves, or the points being taken would already be
// freed.
Curve* ReplaceCurvePoints(Curve* curve, Curve* donor)
{
    FreePoints(curve->points);
    curve->points = donor->points;
    curve->arcRes = donor->arcRes;
    free(donor);
    return curve;
}

void DeleteCurve(Curve* curve)
{
    if (!curve) return;
    FreePoints(curve->points);
    free(curve);
}

void DeleteCurveSeq(pseq* curves)
{
    if (!curves) return;
    for (int i = curves->first; i <= curves->last; ++i)
        DeleteCurve(static_cast<Curve*>(curves->cells[i]));
    DeleteSeq(curves);
}

void CompactCurve(Curve* curve) { CompactPSeq(curve->points); }

// ---- Queries

int CurvePointCount(const Curve* curve) { return Count(curve); }

CurvePoint* GetCurvePoint(const Curve* curve, int index)
{
    if (index < 0 || index >= Count(curve)) {
        ZR_ERROR("ERROR", "GetCurvePoint: index %d out of bounds", index);
        return nullptr;
    }
    return At(curve, index);
}

double GetCurveArcRes(const Curve* curve) { return curve->arcRes; }

PointValue GetCurveFirstPoint(const Curve* curve)
{
    return Count(curve) ? Pt(At(curve, 0)) : PointValue {0, 0};
}

PointValue GetCurveLastPoint(const Curve* curve)
{
    int n = Count(curve);
    return n ? Pt(At(curve, n - 1)) : PointValue {0, 0};
}

double GetCurveEndTangent(const Curve* curve)
{
    int n = Count(curve);
    return n ? At(curve, n - 1)->tan : 0;
}

double GetCurveStartTangent(const Curve* curve)
{
    if (IsCurveClosed(curve) || Count(curve) < 3) return GetCurveEndTangent(curve);
    return At(curve, 2)->tan;
}

double GetCurveLength(const Curve* curve)
{
    int n = Count(curve);
    return n > 1 ? At(curve, n - 1)->cumLen : 0;
}

int IsCurveClosed(const Curve* curve)
{
    int n = Count(curve);
    // Two coinciding points enclose nothing and count as open.
    if (n <= 2) return 0;
    const CurvePoint* last = At(curve, n - 1);
    return SameXY(At(curve, 0), last->x, last->y);
}

// Picks the first segment whose end reaches s: with lengths 0, 10, 20, s = 10 gives points 0 and
// 1. When s is not positive or lies past the end, the pair is the last and first points; an empty
// curve gives nulls.
void FindCurveSegment(const Curve* curve, double s, CurvePoint** from, CurvePoint** to)
{
    int n = Count(curve);
    *from = n ? At(curve, n - 1) : nullptr;
    *to = n ? At(curve, 0) : nullptr;
    if (s <= 0) return;
    for (int i = 1; i < n; ++i) {
        if (s <= At(curve, i)->cumLen) {
            *from = At(curve, i - 1);
            *to = At(curve, i);
            return;
        }
    }
}

// Steps from the start point along the direction stored in the end point. From (3,0) at length 3
// towards (3,4), s = 5 goes 2 units and gives (3,2).
PointValue PointOnCurveSegment(const CurvePoint* from, const CurvePoint* to, double s)
{
    return GetPolarPoint(Pt(from), to->tan, s - from->cumLen);
}

PointValue GetCurvePointAtLength(const Curve* curve, double s, CurvePoint** to)
{
    if (to) *to = nullptr;
    if (Count(curve) == 0) return PointValue {0, 0};
    // Handled before the search, which would answer the last and first points for such a length.
    if (s <= 0) return Pt(At(curve, 0));
    CurvePoint *a, *b;
    FindCurveSegment(curve, s, &a, &b);
    if (!a || !b) return GetCurveLastPoint(curve);
    if (to) *to = b;
    return PointOnCurveSegment(a, b, s);
}

int IsPointOnSegment(const CurvePoint* a, const CurvePoint* b, PointValue q)
{
    double g = GetDistance(Pt(a), Pt(b));
    if (g < kEps) return 0;
    double h = GetDistance(q, Pt(a));
    double l = GetDistance(q, Pt(b));
    // The first two tests reject points beyond either end. The ratio allows a thin ellipse around
    // the segment, so the sideways tolerance grows with its length: about 0.5 at the middle of a
    // segment 10 long.
    return h <= g + kEps && l <= g + kEps && (h + l) / g < 1.005;
}

// The first matching segment wins where the curve meets itself. On failure the length is left at
// the whole curve's length, so the return value must be checked.
int FindPointOnCurve(const Curve* curve, PointValue q, double* length)
{
    *length = 0;
    int n = Count(curve);
    for (int i = 1; i < n; ++i) {
        const CurvePoint* p = At(curve, i - 1);
        const CurvePoint* r = At(curve, i);
        if (IsPointOnSegment(p, r, q)) {
            *length = p->cumLen + GetDistance(Pt(p), q);
            return 1;
        }
        *length = r->cumLen;
    }
    return 0;
}

// Copies the points between the two lengths and interpolates the cut ends. For (0,0), (10,0),
// (10,10) cut from 5 to 15 the result is (5,0), (10,0), (10,5), with lengths starting again at 0.
// A start past the end gives an empty curve, not null; an end past it stops at the last point.
Curve* SubCurve(const Curve* curve, double a, double b)
{
    if (a < -kEps || b < -kEps) return nullptr;
    int n = Count(curve);
    Curve* out = NewCurve(n, curve->arcRes);
    const CurvePoint* q = nullptr;
    const CurvePoint* stop = nullptr;
    for (int i = 0; i < n; ++i) {
        const CurvePoint* r = At(curve, i);
        if (r->cumLen >= a) {
            // Interpolates only for the first output point, and not when the cut falls on an
            // existing point, which would then be stored twice.
            if (q && Count(out) == 0 && !Same(r->cumLen, a)) {
                PointValue p = PointOnCurveSegment(q, r, a);
                AddCurvePoint(out, p.x, p.y);
            }
            if (r->cumLen > b) {
                stop = r;
                break;
            }
            AddCurvePoint(out, r->x, r->y);
        }
        q = r;
    }
    if (stop && q && !Same(q->cumLen, b)) {
        PointValue p = PointOnCurveSegment(q, stop, b);
        AddCurvePoint(out, p.x, p.y);
    }
    CompactCurve(out);
    return out;
}

BoxValue GetCurveBounds(const Curve* curve)
{
    // Starts inverted, so an empty curve returns min above max; IsPointInsideCurve relies on this
    // to recognise it.
    BoxValue box {{HugeCoord, HugeCoord}, {-HugeCoord, -HugeCoord}};
    int n = Count(curve);
    for (int i = 0; i < n; ++i) {
        const CurvePoint* p = At(curve, i);
        if (!(p->x > box.min.x)) box.min.x = p->x;
        if (!(p->y > box.min.y)) box.min.y = p->y;
        if (p->x > box.max.x) box.max.x = p->x;
        if (p->y > box.max.y) box.max.y = p->y;
    }
    return box;
}

int CountCurveSegmentCrossings(const Curve* curve, LineValue segment)
{
    int n = Count(curve);
    int crossings = 0;
    for (int i = 1; i < n; ++i) {
        LineValue s {Pt(At(curve, i - 1)), Pt(At(curve, i))};
        crossings += DoSegmentsIntersect(s, segment) ? 1 : 0;
    }
    return crossings;
}

int IsPointInsideCurve(const Curve* curve, PointValue p)
{
    BoxValue box = GetCurveBounds(curve);
    if (box.min.x > box.max.x) return 0;
    // The ray starts one box width left of the box, and an odd number of crossings means inside.
    // Raising its far end by arcRes tilts it, so it does not run along a horizontal edge level
    // with p. No closing segment is added, so the outline must already be closed.
    LineValue ray {{box.min.x - (box.max.x - box.min.x), p.y + curve->arcRes}, p};
    return CountCurveSegmentCrossings(curve, ray) % 2;
}

// ---- Changes in place

Curve* TranslateCurve(Curve* curve, double dx, double dy)
{
    int n = Count(curve);
    for (int i = 0; i < n; ++i) {
        At(curve, i)->x += dx;
        At(curve, i)->y += dy;
    }
    return curve;
}

Curve* TransformCurveBySnapper(Curve* curve, const Snapper* obj)
{
    return TransformCurve(curve, obj->p, obj->rot, 1);
}

Curve* TransformCurve(Curve* curve, PointValue origin, double angle, double scale)
{
    int n = Count(curve);
    for (int i = 0; i < n; ++i) {
        CurvePoint* p = At(curve, i);
        PointValue moved = TransformScalePoint(Pt(p), origin, angle, scale);
        p->x = moved.x;
        p->y = moved.y;
    }
    Recompute(curve);
    // A closed curve's first point holds the closing direction, which turned with the rest.
    if (IsCurveClosed(curve)) At(curve, 0)->tan = At(curve, n - 1)->tan;
    return curve;
}

// ---- Output and storage

namespace {

// The standard streams are the developer's console here.
void DumpLine(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
void DumpLine(FILE* stream, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (stream == stdout || stream == stderr)
        zprintf("%s", text);
    else
        fputs(text, stream);
}

}  // namespace

void DumpCurve(FILE* stream, const Curve* curve)
{
    int n = Count(curve);
    DumpLine(stream, "[Curve %d, arcRes %g:\n", n, curve->arcRes);
    for (int i = 0; i < n; ++i) {
        const CurvePoint* p = At(curve, i);
        DumpLine(stream, "  %g %g, tan %g, cum len %g\n", p->x, p->y, p->tan * 180 / kPi,
                 p->cumLen);
    }
    DumpLine(stream, "]\n");
}

// The order of count, resolution and coordinate pairs must match BinLoadCurve.
void BinSaveCurve(const Curve* curve)
{
    int n = Count(curve);
    BinPutInt(n);
    BinPutReal(curve->arcRes);
    for (int i = 0; i < n; ++i) {
        BinPutReal(At(curve, i)->x);
        BinPutReal(At(curve, i)->y);
    }
}

Curve* BinLoadCurve()
{
    // Errors may already have been counted before this call, so failure is judged by a change in
    // the count.
    int errors = BinErrorCount();
    int32_t n = BinGetInt();
    double arcRes = BinGetReal();
    if (BinErrorCount() != errors) return nullptr;
    // Each point takes 16 bytes: a count the rest of the stream cannot hold is damage.
    long length = BinFileLength(), at = BinTell();
    // Dividing the remaining bytes avoids overflow from multiplying a damaged count: 100 bytes
    // left allow 6 points, and 7 are refused. This comes before NewCurve so that a bad count
    // cannot demand a huge allocation. A negative length or position skips the size test.
    if (n < 0 || (length >= 0 && at >= 0 && n > (length - at) / 16)) {
        IOSignalException("bad curve size (out of memory)", kZrSourceName, __LINE__);
        return nullptr;
    }
    if (!std::isfinite(arcRes)) {
        IOSignalException("bad curve arc resolution", kZrSourceName, __LINE__);
        return nullptr;
    }
    Curve* curve = NewCurve(n, arcRes);
    for (int i = 0; i < n; ++i) {
        double x = BinGetReal();
        double y = BinGetReal();
        if (BinErrorCount() != errors) break;
        if (!std::isfinite(x) || !std::isfinite(y)) {
            IOSignalException("bad curve point", kZrSourceName, __LINE__);
            break;
        }
        AddCurvePoint(curve, x, y);
    }
    // Both breaks above end here, and the partial curve is dropped only if the error count has
    // moved.
    if (BinErrorCount() != errors) {
        DeleteCurve(curve);
        return nullptr;
    }
    return curve;
}

Curve* NewCurveFromGraph(const Graph* path, double arcRes)
{
    pseq* outline = GetGPathOutline(path, PointValue {0, 0}, 0, 1, arcRes);
    Curve* curve = NewCurve(128, arcRes);
    for (int i = outline->first; i <= outline->last; ++i) {
        const auto* p = static_cast<const PointValue*>(outline->cells[i]);
        AddCurvePoint(curve, p->x, p->y);
    }
    DeletePointSeq(outline);
    int n = Count(curve);
    // Repeats the first point when the outline does not end on it, so that IsCurveClosed holds for
    // three or more points; adding it also sets the closing direction.
    if (n > 0 && !SameXY(At(curve, 0), At(curve, n - 1)->x, At(curve, n - 1)->y))
        AddCurvePoint(curve, At(curve, 0)->x, At(curve, 0)->y);
    CompactCurve(curve);
    return curve;
}
