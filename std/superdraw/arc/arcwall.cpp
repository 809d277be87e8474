/*
 * Builds curved wall faces as 3D primitives by two routes. A circular arc becomes a cylinder that
 * is cut to the sweep, turned and moved into place; an elliptic arc becomes a path graph extruded
 * along the height. Both routes first split a whole turn into two halves, because ends that meet
 * would otherwise compute as a sweep of zero. For the circular face with openings, concentric
 * curved windows are found in drawing coordinates, their outlines are expressed as lengths along
 * the arc, and these are scaled to the cylinder's 0 to 1 surface coordinates for trimming.
 */
#include "std/superdraw/arc/arcwall.h"

#include <cmath>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/t3d/extrud3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/t3d/trimseq.h"
#include "std/superdraw/arc/earcgeom.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

ZR_SOURCE_NAME("std/superdraw/arc/arcwall");

namespace {

constexpr double kTwoPi = 2 * 3.141592653589793;
constexpr double kFineStep = 0.05235987755982988;   // 3 degrees
constexpr double kCoarseStep = 0.2617993877991494;  // 15 degrees
constexpr double kCrease = 0.3490658503988659;      // 20 degrees

// The result lies in [0, 2 pi) as long as a2 - a1 is not below -4 pi, since fmod keeps the sign of
// its argument. From 3 pi / 2 to pi / 2 it gives 3 pi mod 2 pi = pi. Equal angles give 0, not a
// whole turn, so callers must treat that case themselves.
double Sweep(double a1, double a2) { return std::fmod(a2 - a1 + 2 * kTwoPi, kTwoPi); }
double Norm(double a) { return a >= 0 && a < kTwoPi ? a : std::fmod(a + 4 * kTwoPi, kTwoPi); }
// Counter-clockwise angle between the two, with anything within 1e-6 of a whole turn taken as 0.
// Without that, an angle lying 1e-9 before the other through rounding would give nearly 2 pi and
// shift an outline by a whole circumference.
double Offset(double from, double to)
{
    const double d = Norm(to - from);
    return std::fabs(d) < 1e-6 || std::fabs(d - kTwoPi) < 1e-6 ? 0 : d;
}

typedef Obj3D (*ArcFaceFn)(Snapper*, double, double, double, double, double, double, double);

// A whole turn as its two halves, in one list.
Obj3D Halves(ArcFaceFn face, Snapper* shape, double cx, double cy, double r, double a1, double e,
             double h)
{
    // Each half sweeps pi, so the near-angle test in the called face builder fails and the
    // recursion ends after one level.
    const double mid = Norm(a1 + kTwoPi / 2);
    Obj3D halves[2] = {face(shape, cx, cy, r, a1, mid, e, h), 0};
    int32_t n = halves[0] ? 1 : 0;
    // When the first half failed, n is still 0 and the second takes its slot, so the list never
    // holds a gap.
    if ((halves[n] = face(shape, cx, cy, r, mid, a1, e, h))) n++;
    return n ? NewPrimList3D(n, halves) : 0;
}

Obj3D EArcFace(Snapper*, double cx, double cy, double rx, double ry, double a1, double a2,
               double rotation, double e, double h, double step)
{
    // One zero radius is let through, as a flattened ellipse still has a length to extrude; only
    // two zero radii leave nothing.
    if (std::fabs(h) < 1e-10 || (rx < 1e-10 && ry < 1e-10)) return 0;
    step = LimitArcStep(a1, a2, step);
    Obj3D sides[2] = {0, 0};
    int32_t count = 0;
    // Both sides of the face: the path walked either way (the open path has no edge from its
    // last point back to its first).
    for (int32_t side = 0; side < 2; side++)
        if ((sides[count] = ExtrudeGraphPath3D(MakeEArcPathGraph(rx, ry, a1, a2, rotation),
                                               &gd::GPath, step, h, side, kCrease, 1)))
            count++;
    if (!count) return 0;
    Obj3D list = NewPrimList3D(count, sides);
    // The path is built about the origin and extruded by h, so the centre and the elevation are
    // both applied here.
    if (list) TranslatePrim3D(list, cx, cy, -e - h);
    return list;
}

Obj3D EArcFaceOrHalves(Snapper* shape, double cx, double cy, double rx, double ry, double a1,
                       double a2, double rotation, double e, double h, double step)
{
    // The shape is handed on but EArcFace does not read it, so elliptic faces get no window
    // openings.
    if (!IsNearAngle(a1, a2, 1e-6))
        return EArcFace(shape, cx, cy, rx, ry, a1, a2, rotation, e, h, step);
    const double mid = Norm(a1 + kTwoPi / 2);
    Obj3D halves[2] = {EArcFace(shape, cx, cy, rx, ry, a1, mid, rotation, e, h, step), 0};
    int32_t n = halves[0] ? 1 : 0;
    if ((halves[n] = EArcFace(shape, cx, cy, rx, ry, mid, a1, rotation, e, h, step))) n++;
    return n ? NewPrimList3D(n, halves) : 0;
}

}  // namespace

Graph* MakeEArcPathGraph(double rx, double ry, double a1, double a2, double rotation)
{
    const EArcValue arc {MakePoint(0, 0), rx, ry, rotation, a1, a2};
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 0, &gd::GPath);
    GPathMoveTo(path, EArcPointAt(arc, a1));
    // The path attributes are set without naming a path, so they are cleared first and must all be
    // put before AddGPathEArc uses them.
    ResetGPathAttr();
    PutGPathAttrStartDir(EArcTangentAt(arc, a1));
    // The arc is described by its start point, two directions, rotation and radii; no end point is
    // passed. Adding the sweep to a1 gives the same tangent as a2 would.
    PutGPathAttrEndDir(EArcTangentAt(arc, a1 + EArcSweep(arc)));
    PutGPathAttrRotation(rotation);
    PutGPathAttrRadius(rx);
    PutGPathAttrRadius2(ry);
    AddGPathEArc(path);
    EndGPath(path, 0);
    return graph;
}

double LimitArcStep(double a1, double a2, double step)
{
    double sweep = Sweep(a1, a2);
    // Sweep reports 0 for ends that meet, which here stands for a whole turn.
    if (std::fabs(sweep) < 1e-10 || std::fabs(sweep - kTwoPi) < 1e-10) sweep = kTwoPi;
    const double half = sweep / 2;
    // An arc therefore gets at least two steps: with a sweep of 0.2 and a step of 0.26, the step
    // becomes 0.1.
    return step > half && step - half > 1e-10 ? half : step;
}

Obj3D MakeArcWallFacePlain3D(Snapper* shape, double cx, double cy, double r, double a1, double a2,
                             double e, double h)
{
    if (IsNearAngle(a1, a2, 1e-6))
        return Halves(&MakeArcWallFacePlain3D, shape, cx, cy, r, a1, e, h);
    if (std::fabs(h) < 1e-10 || r < 1e-10) return 0;
    Obj3D face = Cyl3D(0, 0, -e, 0, 0, -e - h, r);
    if (!face) return 0;
    const double t = Sweep(a1, a2);
    // The section runs clockwise from x about the downward axis: turned to a2 it ends at a1.
    if (std::fabs(t) >= 1e-6) SectionCylinder3D(face, 1, 0, 0, t);
    // For a1 = 0 and a2 = pi / 2 the section covers 0 down to -pi / 2, and turning it by a2 brings
    // it to pi / 2 down to 0. The turn comes before the move because it is about the origin's z
    // axis.
    RotatePrim3D(face, 0, 0, 1, a2);
    TranslatePrim3D(face, cx, cy, 0);
    PutPrimSidedness3D(face, 1);
    return face;
}

Obj3D MakeArcWallFace3D(Snapper* shape, double cx, double cy, double r, double a1, double a2,
                        double e, double h)
{
    if (IsNearAngle(a1, a2, 1e-6)) return Halves(&MakeArcWallFace3D, shape, cx, cy, r, a1, e, h);
    if (std::fabs(h) < 1e-10 || r < 1e-10) return 0;
    // The cylinder starts at z = 0 so that openings, measured from the wall's elevation, map
    // directly onto it; the elevation is applied after trimming.
    Obj3D face = Cyl3D(0, 0, 0, 0, 0, -std::fabs(h), r);
    if (!face) return 0;
    const double t = Sweep(a1, a2);
    const bool sectioned = std::fabs(t) >= 1e-6;
    if (sectioned) SectionCylinder3D(face, 1, 0, 0, t);
    RotatePrim3D(face, 0, 0, 1, a2);
    TranslatePrim3D(face, cx, cy, 0);
    PutPrimSidedness3D(face, 1);
    pseq* outlines = FindArcWallOpenings(shape, cx, cy, r, a1, a2);
    pseq* holes = NewPSeq(CountSeq(outlines) + 1);
    // The kit's u runs over the section from its start (the end a2), v up the axis.
    const double span = r * (sectioned ? t : kTwoPi);
    for (int i = outlines->first; i <= outlines->last; i++) {
        const auto* outline = static_cast<const Curve*>(outlines->cells[i]);
        Curve* hole = NewCurve(CurvePointCount(outline) + 1, GetCurveArcRes(outline));
        for (int k = 0; k < CurvePointCount(outline); k++) {
            const CurvePoint* p = GetCurvePoint(outline, k);
            // Outline x is measured from a1 but u from a2, hence the reversal. With r = 1000 and a
            // sweep of pi / 2 the span is 1570.8, so x = 314.16 gives u = 0.8; y = 900 on a height
            // of 3000 gives v = 0.3.
            AddCurvePoint(hole, 1 - p->x / span, p->y / std::fabs(h));
        }
        FitFaceHole(hole);
        AppendPSeq(holes, hole);
    }
    DeleteCurveSeq(outlines);
    if (CountSeq(holes) > 0) TrimPrimWithCurves3D(face, holes, 0);
    DeleteCurveSeq(holes);
    TranslatePrim3D(face, 0, 0, -e);
    return face;
}

pseq* FindArcWallOpenings(Snapper* shape, double cx, double cy, double r, double a1, double a2)
{
    constexpr double eps = 0.001;
    pseq* outlines = NewPSeq(8);
    View* view = GetCurView();
    SnapperClass* windowClass = SpdClass("CurvedWindow");
    // An empty list is returned rather than null, so the caller can loop over it and delete it
    // without a test.
    if (!view || !windowClass) return outlines;
    const PointValue centre = shape ? TransformObjPos(shape, MakePoint(cx, cy)) : MakePoint(cx, cy);
    const double rot = shape ? shape->rot : 0;
    // The windows' angles are compared in drawing coordinates, so the shape's rotation is added to
    // the face's own angles.
    const double wa1 = Norm(a1 + rot), wa2 = Norm(a2 + rot);
    HashSet* set = GetSpdSnapObjMap();
    // The set is shared, so earlier results are cleared out before the query fills it.
    ClearHashSet(set);
    GetGridObjsInRect(view, set,
                      MakeSpdPickRect(centre.x - r - eps, centre.y - r - eps, centre.x + r + eps,
                                      centre.y + r + eps));
    std::vector<Snapper*> windows;
    // The hits are copied out before any outline function runs, so the later loop does not depend
    // on the shared set. The mask is the last bucket's index, hence the inclusive bound.
    for (int bk = 0; bk <= set->mask; bk++)
        for (auto* link = static_cast<HashLink*>(set->buckets[bk]); link; link = link->next) {
            auto* obj = reinterpret_cast<Snapper*>(link->key);
            if (obj != shape && IsFullyAlive(obj) && IsInstanceOf(windowClass, obj))
                windows.push_back(obj);
        }
    const double elevation = shape ? GetRealPropOrZero(shape, &spd::Elevation) : 0;
    for (Snapper* w : windows) {
        const double wr = GetRealPropOrZero(w, &spd::ArcR), wt = GetRealPropOrZero(w, &spd::thick);
        const double b1 = Norm(GetRealPropOrZero(w, &spd::ArcA1) + w->rot);
        const double b2 = Norm(GetRealPropOrZero(w, &spd::ArcA2) + w->rot);
        // The sign of the thickness tells the side: ArcR 1000 with thickness 200 fills 800 to
        // 1000, with -200 it fills 1000 to 1200. The face must lie in that band.
        const double lo = wt > 0 ? wr - wt : wr, hi = wt > 0 ? wr : wr - wt;
        if (std::fabs(w->p.x - centre.x) > eps || std::fabs(w->p.y - centre.y) > eps) continue;
        // The test on wr also guards the division by it below.
        if ((r < lo - eps || r > hi + eps) || wr < 1e-10) continue;
        // Two arcs overlap when the start of one lies in the other, so these two tests suffice.
        // The near-angle exclusions drop windows that merely touch an end of the face.
        const bool startInside = IsAngleInArc(b1, wa1, wa2) && !IsNearAngle(b1, wa2, 1e-6);
        const bool faceStartInside =
            IsAngleInArc(wa1, b1, b2) && !IsNearAngle(wa1, b1, 1e-6) && !IsNearAngle(wa1, b2, 1e-6);
        if (!startInside && !faceStartInside) continue;
        auto outline = SpdObjSlot<Graph* (*)(Snapper*)>(w, kSpdOpeningOutline);
        Graph* graph = outline ? outline(w) : nullptr;
        if (!graph) continue;
        Graph* path = FindGraphById(graph, &gd::GPath);
        // The curve is made before the graph is deleted, because the path belongs to that graph.
        Curve* curve = path ? NewCurveFromGraph(path, 0.1) : nullptr;
        DeleteGraph(graph);
        if (!curve) continue;
        // The outline is unwrapped at the window's radius, so lengths are rescaled to this face: x
        // = 500 at 1000 becomes 400 at 800.
        for (int k = 0; k < CurvePointCount(curve); k++) GetCurvePoint(curve, k)->x *= r / wr;
        TranslateCurve(curve, 0, -elevation);
        const double d = Offset(b1, wa1);
        // A window can reach into both ends of the face. With a face from 0 to 300 degrees and a
        // window from 270 to 30, the copy is shifted by -90 degrees to cover 0 to 30, and the
        // original by 270 to cover 270 to 300.
        if (startInside && faceStartInside)
            AppendPSeq(outlines, TranslateCurve(CopyCurve(curve), -d * r, 0));
        TranslateCurve(curve, startInside ? Offset(wa1, b1) * r : -d * r, 0);
        AppendPSeq(outlines, curve);
    }
    MergeOutlines(outlines);
    return outlines;
}

Obj3D MakeEArcWallFace3D(Snapper* shape, double cx, double cy, double rx, double ry, double a1,
                         double a2, double rotation, double e, double h)
{
    return EArcFaceOrHalves(shape, cx, cy, rx, ry, a1, a2, rotation, e, h, kFineStep);
}

Obj3D MakeEArcWallFaceCoarse3D(Snapper* shape, double cx, double cy, double rx, double ry,
                               double a1, double a2, double rotation, double e, double h)
{
    // Differs from the fine face only in the step, which LimitArcStep still reduces on short arcs:
    // an arc of 20 degrees is built with steps of 10.
    return EArcFaceOrHalves(shape, cx, cy, rx, ry, a1, a2, rotation, e, h, kCoarseStep);
}
