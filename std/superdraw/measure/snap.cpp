/*
 * Finds where a dragged object can hold on to nearby superdraw geometry and which direction
 * belongs to that place. SnapToSpdGeometry first tries the general shape snap, then lets
 * FindNearestSpdFeature choose the nearest wall feature, and merges both into one point and one
 * angle. The second search leaves a copy of its find in gLastFeature, from which owner and
 * direction are worked out. Both searches use the one shared feature filter, so the first result
 * has to be read before the second search starts. Other packages get here through gHooks, which
 * RegisterSpdFeatureSnap fills.
 */
#include "std/superdraw/measure/snap.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/basic/hash.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/grid.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"

ZR_SOURCE_NAME("std/superdraw/measure/snap");

namespace {

FeatureSnapHooks gHooks {};
// The wall feature of the last search, kept for the direction; freed when nothing is found.
Feature* gLastFeature = nullptr;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

double Normal(double a)
{
    // fmod keeps the sign of a, so a negative angle needs one more turn: -pi/2 becomes 3 pi/2.
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

void ForgetFeature()
{
    // The pointer is cleared right after the free, so a second call does not free the same copy
    // again.
    std::free(gLastFeature);
    gLastFeature = nullptr;
}

void Impossible()
{
    // A drag repeats the search again and again, so the report is given once per run.
    static bool told = false;
    if (told) return;
    told = true;
    ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible");
}

}  // namespace

void SetFeatureSnapHooks(const FeatureSnapHooks& hooks) { gHooks = hooks; }

int32_t FindFeatureSnap(Snapper* obj, double x, double y, PointValue* point, double* angle,
                        Snapper** owner, int32_t* isPoint)
{
    // With no hook set the outputs stay unwritten; a non-zero answer is turned into 1.
    return gHooks.find && gHooks.find(obj, x, y, point, angle, owner, isPoint) ? 1 : 0;
}

PointValue NearerSegmentEnd(PointValue q, PointValue a, PointValue b)
{
    const double da = GetDistance(q, a), db = GetDistance(q, b);
    return db > da && db - da >= 1e-10 ? a : b;
}

void FindNearestSpdFeature(Snapper* shape, PointValue* point)
{
    const PointValue p = *point;
    const double d = GetSpdSnapTolerance(shape);
    // Written this way round so that a NaN reach is refused too. The old feature must go as well,
    // or the caller would take its direction from an earlier search.
    if (!(d > 0)) {
        ForgetFeature();
        return;
    }
    HashSet* set = GetSpdSnapObjMap();
    ClearHashSet(set);
    const RectValue box = MakeRect(p.x - d, p.y - d, 2 * d, 2 * d);
    if (View* view = GetCurView()) GetGridObjsInRect(view, set, box);
    FeatureFilter* filter = GetSpdSnapFeature();
    const double far = std::numeric_limits<double>::max();
    InitFeatureFilter(filter, p, d * d, shape, MakePoint(far, far));
    PutFeatureFilterRect(filter, box);
    PutFeatureFilterAllKinds(filter, 1);
    for (int b = 0; b <= set->mask; b++)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
            auto* obj = reinterpret_cast<Snapper*>(e->key);
            if (obj == shape || !IsFullyAlive(obj) || !IsZVisible(obj)) continue;
            auto graphOf = SpdObjSlot<Graph* (*)(Snapper*)>(obj, kSpdFeatureSnapShape);
            // The graph is in the object's own frame; position and rotation place it in the
            // drawing. The object is passed along as the owner that the loop below reads back.
            if (Graph* graph = graphOf ? graphOf(obj) : nullptr)
                CollectGraphFeatures(graph, MakePoint(0, 0), obj->p, obj->rot, 1.0, obj, filter);
        }
    const Feature* best = nullptr;
    double bestS = 0;
    PointValue bestR {};
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        const auto* owner = static_cast<const Snapper*>(f->owner);
        // Features were collected from other superdraw shapes too; here the choice narrows to
        // walls.
        if (!owner || !IsSpdInstance("SpdBasicWall", owner)) continue;
        double s = 0;
        PointValue r {};
        switch (f->kind) {
        case kFeatureSegment: {
            PointValue closest {};
            GetSegmentClosest(p, f->p0, f->p1, &s, &closest);
            r = f->p0;
            break;
        }
        case kFeatureArc: {
            // An arc counts where the pointer's direction from the centre falls within its sweep.
            // The radial gap is then the distance: radius 2 and a pointer 1.5 from the centre give
            // s = 0.25.
            if (!IsAngleInArcTol(GetPointAngle(f->p0, p), f->start, f->end, 1e-6)) continue;
            const double gap = f->radius - GetDistance(p, f->p0);
            s = gap * gap;
            r = f->p0;
            break;
        }
        case kFeatureEArc: {
            const double t = GetPointAngle(f->p0, p) - f->rotation;
            if (!IsAngleInArcTol(t, f->start, f->end, 1e-6)) continue;
            // The polar angle t is turned into the ellipse parameter u, so that q is the ellipse's
            // radius in the pointer's direction. The gap is measured along that ray, not square to
            // the curve.
            const double u = EllipseParamAngle(t, f->radius, f->ry);
            const double q = std::hypot(f->radius * std::cos(u), f->ry * std::sin(u));
            const double gap = q - GetDistance(p, f->p0);
            s = gap * gap;
            r = f->p0;
            break;
        }
        case kFeaturePoint:
            s = GetSqrDistance(p, f->p0);
            r = f->p0;
            break;
        default:
            Impossible();
            continue;
        }
        // The values compared are squared distances; of two equal ones the first stays.
        if (!best || s < bestS) {
            best = f;
            bestS = s;
            bestR = r;
        }
    }
    ForgetFeature();
    if (!best) return;
    *point = bestR;
    // best points into the shared filter, which the next search fills anew, so a copy is kept.
    gLastFeature = CopyFeature(best);
}

int32_t SnapToSpdGeometry(Snapper* shape, PointValue p, PointValue* out, double* angle,
                          int32_t* isPoint, Snapper** owner)
{
    if (!GetAnimation()) return 0;
    double a = shape ? shape->rot : 0;
    if (isPoint) *isPoint = 0;
    PointValue f = p;
    int32_t onLine = 0;
    Snapper* pointOwner = nullptr;
    if (SnapToShapeFeatures(shape, &f, &onLine)) {
        // Read before FindNearestSpdFeature runs, because that sets up the same filter again.
        pointOwner = static_cast<Snapper*>(const_cast<void*>(GetSpdSnapFeature()->bestOwner));
        // Only the superdraw shapes' points: other drawings' corners do not hold the object.
        if (!IsSpdInstance("SpdBasic", pointOwner)) {
            ZrHideToolTip();
            f = p;
            onLine = 0;
            pointOwner = nullptr;
        }
    }
    PointValue l = p;
    FindNearestSpdFeature(shape, &l);
    if (owner)
        *owner = gLastFeature ? static_cast<Snapper*>(const_cast<void*>(gLastFeature->owner))
                              : pointOwner;
    if (const Feature* feature = gLastFeature) {
        switch (feature->kind) {
        case kFeatureSegment: {
            const PointValue s = feature->p0, e = feature->p1;
            const PointValue m = MirrorPoint(p, s, e);
            // The midpoint between p and its mirror image is the foot of the perpendicular on the
            // line. Beyond the segment it is replaced by the nearer end.
            l = GetMidPoint(m, p);
            if (!IsPointOnSegment(l, s, e, 0.0001)) l = NearerSegmentEnd(l, s, e);
            if (onLine) {
                // The mirror image to p is square to the line, and 3 pi/2 more turns that along
                // it: p above a level line gives pi/2 + 3 pi/2, so 0.
                a = Normal(GetPointAngle(m, p) + 3 * kPi / 2);
            } else {
                a = Normal(GetPointAngle(s, e));
                // With the segment at 0 and p above f the difference is 3 pi/2 and the angle
                // stays; with p below it is pi/2 and the angle is turned to pi.
                if (IsAngleInArc(Normal(a - GetPointAngle(f, p)), 0, kPi)) a = Normal(a + kPi);
            }
            break;
        }
        case kFeatureArc: {
            const PointValue c = feature->p0;
            a = Normal(GetPointAngle(c, p));
            l = GetPolarPoint(c, a, feature->radius);
            if (!onLine) a = Normal(GetPointAngle(c, f));
            const double dp = GetDistance(p, c), dl = GetDistance(l, c);
            // Inside the circle the tangent turns the other way: p to the right of the centre
            // gives 3 pi/2 from outside and pi/2 from inside.
            a = Normal(a + (dp < dl && dl - dp >= 1e-10 ? kPi / 2 : 3 * kPi / 2));
            break;
        }
        case kFeatureEArc: {
            const PointValue c = feature->p0;
            const double rx = feature->radius, ry = feature->ry, phi = feature->rotation;
            // The work is done in the ellipse's unrotated frame; point and angle are turned back
            // by phi at the end.
            const double t = Normal(GetPointAngle(c, p) - phi);
            const double u = EllipseParamAngle(t, rx, ry);
            l = MakePoint(c.x + rx * std::cos(u), c.y + ry * std::sin(u));
            const PointValue tangent = onLine ? l : RotatePoint(f, c, -phi);
            a = EllipseTangentAngle(c, tangent, rx, ry);
            const double dp = GetDistance(p, c), dl = GetDistance(l, c);
            if (dp > dl && dp - dl >= 1e-10) a = std::fmod(a + kPi, kTwoPi);
            l = RotatePoint(l, c, phi);
            a += phi;
            break;
        }
        case kFeaturePoint:
            if (isPoint) *isPoint = 1;
            a = GetPointAngle(feature->p0, p);
            break;
        default:
            Impossible();
            break;
        }
    }
    // A snapped point takes precedence over the place on the wall; with no snap at all f is still
    // p, so the result is 0.
    if (!onLine) l = f;
    *out = l;
    *angle = a;
    return IsSamePoint(l, p) ? 0 : 1;
}

void FreeSpdSnapFeatures() { ForgetFeature(); }

void RegisterSpdFeatureSnap()
{
    SetFeatureSnapHooks(FeatureSnapHooks {[](Snapper* obj, double x, double y, PointValue* point,
                                             double* angle, Snapper** owner, int32_t* isPoint) {
        // The last two arguments change places: the hook has the owner before isPoint, the search
        // after it.
        return SnapToSpdGeometry(obj, MakePoint(x, y), point, angle, isPoint, owner);
    }});
}
