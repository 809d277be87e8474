/*
 * Finds where a dragged snapper docks. FindSnapAttach gathers the attaches near the pointer into
 * one reused buffer and walks it twice, first for those flagged as priority, then for the rest,
 * trying the snapper's snaps against each. GetMatchSnapAngle turns such a match into an angle,
 * choosing afresh among the allowed angles when the attach is a point. PlaceOnAttach computes the
 * position and rotation that bring the snap onto the attach. The buffer and the preferred snap are
 * static state shared by the calls.
 */
#include "kernel/core/snap/mindist.h"

#include <cmath>
#include <cstdlib>

#include "kernel/basic/error.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/curve.h"
#include "kernel/core/grid.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/snap/mindist");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kThreePi = 9.42477796076938;
constexpr double kFourPi = 12.566370614359172;

// Allocated by the first search and refilled by each later one, so its contents last only until
// the next FindSnapAttach.
AttachBuffer* gBuffer = nullptr;
// Borrowed, not owned: SelectedSnapOf reads its obj, so it must not outlive the snap.
Snap* gPreferred = nullptr;

AttachMatch EmptyMatch() { return AttachMatch {HugeCoord, nullptr, nullptr, {0, 0}, 0}; }
SnapAngle EmptySnapAngle() { return SnapAngle {nullptr, 0, nullptr, {0, 0}}; }

double AngleDistance(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), kTwoPi);
    return d > kPi ? kTwoPi - d : d;
}

// Either source may hold a snap of another snapper, so the owner is compared before the snap is
// used. Null means that no snap goes first.
Snap* SelectedSnapOf(const Snapper* obj)
{
    if (gPreferred && gPreferred->obj == obj) return gPreferred;
    const ViewWindowHooks& hooks = ViewHooks();
    Snap* snap = hooks.currentSelectSnap ? hooks.currentSelectSnap() : nullptr;
    return snap && snap->obj == obj ? snap : nullptr;
}

// The walk of one search over the buffer.
struct Search {
    Snapper* obj;
    PointValue p;
    Snap* selected;
    AttachMatch best;

    void Offer(double d, Snap* snap, Attach* attach, PointValue point, double angle)
    {
        // The comparison is strict, so at equal distance the earlier offer stays. This is what
        // gives the selected snap, tried first, its advantage.
        if (d < best.distance) best = MakeAttachMatch(d, attach, snap, point, angle);
    }

    void TryPoint(Snap* snap, Attach* attach)
    {
        PointValue g = TransformObjPos(attach->obj, GetAttachPointPos(attach));
        // The angle stays 0, since GetMatchSnapAngle works out the angle of a point attach itself.
        Offer(GetSqrDistance(p, g), snap, attach, g, 0);
    }

    void TryLine(Snap* snap, Attach* attach)
    {
        LineValue l = GetAttachLineGlobal(attach);
        double d;
        PointValue c;
        GetSegmentClosest(p, l.p1, l.p2, &d, &c);
        // The distance is that of the closest point while the stored point is the stepped one, so
        // the stepping does not influence which attach wins.
        if (d < best.distance)
            Offer(d, snap, attach, SnapToLineStep(attach, c, l.p1, l.p2),
                  GetAttachLineAngle(attach));
    }

    // Answers true when the curve settled the search at once.
    bool TryCurve(Snap* snap, Attach* attach)
    {
        auto* data = static_cast<AttachCurveData*>(attach->geometry);
        Curve* curve = data->curve;
        if (!curve) return false;
        bool areaSnap = data->flags & 1u, relative = data->flags & 2u;
        bool inside = false;
        // The curve's points are in its owner's coordinates, so the pointer is taken back into
        // them for this test. The distances below are measured the other way, with the curve
        // points made global.
        if (areaSnap && IsPointInsideCurve(curve, InverseTransformObjPos(attach->obj, p))) {
            // An area that is not relative takes the pointer where it is, at distance 0 and with
            // the area's own angle; no edge can be nearer, so the segments are not walked.
            if (!relative) {
                best = MakeAttachMatch(0, attach, snap, p, data->areaAngle);
                return true;
            }
            inside = true;
        }
        int n = CurvePointCount(curve);
        CurvePoint* hint = nullptr;
        for (int k = 1; k < n; k++) {
            CurvePoint* u = GetCurvePoint(curve, k - 1);
            CurvePoint* v = GetCurvePoint(curve, k);
            if (u == v) continue;
            PointValue ud = TransformObjPos(attach->obj, MakePoint(u->x, u->y));
            PointValue vd = TransformObjPos(attach->obj, MakePoint(v->x, v->y));
            double d;
            PointValue c;
            GetSegmentClosest(p, ud, vd, &d, &c);
            if (!(d < best.distance)) continue;
            PointValue stepped = SnapToCurveStep(attach, c, ud, u, &hint);
            // The direction of the segment turned back by a quarter. With tangent and angle both 0
            // the sum is 3.5 pi, which folds to 1.5 pi; the added 4 pi keeps fmod from answering a
            // negative angle.
            double dir = std::fmod(v->tan + data->angle - kPi / 2 + kFourPi, kTwoPi);
            // Inside a relative area the pointer itself is the point, and the nearest segment
            // gives only the distance and the direction. Outside, the point lies on the curve, and
            // a non-relative area still imposes its fixed angle.
            if (inside)
                Offer(d, snap, attach, p, std::fmod(dir + data->areaAngle, kTwoPi));
            else if (areaSnap && !relative)
                Offer(d, snap, attach, stepped, data->areaAngle);
            else
                Offer(d, snap, attach, stepped, dir);
        }
        return false;
    }

    // Answers true when the attach settled the search.
    bool Try(Snap* snap, Attach* attach, bool priority)
    {
        if (!IsSnapEligible(snap, attach)) return false;
        uint32_t kind = AttachKindOf(attach);
        // The priority flag is meant for point attaches; another kind is reported and passed over.
        if (priority) {
            if (kind != kAttachPoint) {
                ZR_IMPOSSIBLE_AS(kZrSourceName);
                return false;
            }
            TryPoint(snap, attach);
            return false;
        }
        switch (kind) {
        case kAttachPoint:
            TryPoint(snap, attach);
            return false;
        case kAttachLine:
            TryLine(snap, attach);
            return false;
        case kAttachCurve:
            return TryCurve(snap, attach);
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            return false;
        }
    }

    AttachMatch Run(const AttachBuffer* buffer, bool priority, double r)
    {
        best = EmptyMatch();
        for (int32_t i = buffer->count - 1; i >= 0; i--) {
            Attach* a = buffer->attaches[i];
            if (!IsAttachActive(a)) continue;
            if (((a->info->flags & kAttachXPriority) != 0) != priority) continue;
            // The selected snap goes first and is skipped in the loop. A settled result ends the
            // snaps of this attach only; the walk goes on with the next attach.
            bool settled = selected && Try(selected, a, priority);
            for (Snap* s = obj->snap; s && !settled; s = s->next)
                if (s != selected) settled = Try(s, a, priority);
        }
        // The grid is asked for a rectangle, which can hold attaches farther away than the radius,
        // so the limit is applied again here. Both values are squared.
        return best.distance < r ? best : EmptyMatch();
    }
};

}  // namespace

void PutPreferredSnap(Snap* snap) { gPreferred = snap; }
Snap* GetPreferredSnap() { return gPreferred; }

int32_t IsSnapEligible(const Snap* snap, const Attach* attach)
{
    return GetSnapState(snap) <= 2 && !(snap->flags & kSnapInactiveAnimation) &&
                   (snap->flags & kSnapEnabled) && SnapAcceptsType(snap, attach->type)
               ? 1
               : 0;
}

void GetAttachesNear(Snapper* obj, PointValue p, double radius2, AttachBuffer* buffer)
{
    // Emptied before the grid is looked up, so that after the error below the caller searches an
    // empty buffer and not the last one's attaches.
    buffer->count = 0;
    View* view = GetObjView(obj);
    if (!view || !view->grid) {
        ZR_ERROR("ASSERT", "no grid");
        return;
    }
    GetGridAttachesInRect(MakeRectAround(p, std::sqrt(radius2)), obj, buffer);
}

AttachMatch FindSnapAttach(Snapper* obj, PointValue p)
{
    if (!gBuffer) gBuffer = static_cast<AttachBuffer*>(std::calloc(1, sizeof(AttachBuffer)));
    gBuffer->count = 0;
    Snap* selected = SelectedSnapOf(obj);
    double r = GetObjSnapDistance2(obj);
    GetAttachesNear(obj, p, r, gBuffer);
    Search search {obj, p, selected, EmptyMatch()};
    AttachMatch m1 = search.Run(gBuffer, true, r);
    AttachMatch m2 = search.Run(gBuffer, false, r);
    // The priority match wins unless the other is much nearer. The ratio is of squares, so 44
    // means about 6.6 times the distance: a priority point at 10 loses to an attach at 1 (100 /
    // 1), one at 6 wins (36 / 1). The test against 1e-10 also keeps the division from a zero.
    // Without a second match its HugeCoord distance makes the ratio small.
    if (!m1.attach || m2.distance < 1e-10 || m1.distance / m2.distance > 44) return m2;
    return m1;
}

// The attach comes before the snap here, while the struct holds the snap first.
AttachMatch MakeAttachMatch(double distance, Attach* attach, Snap* snap, PointValue point,
                            double angle)
{
    return AttachMatch {distance, snap, attach, point, angle};
}

SnapAngle MakeSnapAngle(Snap* snap, Attach* attach, double angle, PointValue point)
{
    return SnapAngle {snap, angle, attach, point};
}

SnapAngle MakeLineSnapAngle(Snap* snap, Attach* lineAttach, PointValue point)
{
    return MakeSnapAngle(snap, lineAttach, GetAttachLineAngle(lineAttach), point);
}

SnapAngle MakeCurveSnapAngle(Snap* snap, Attach* curveAttach, PointValue point, double angle)
{
    return MakeSnapAngle(snap, curveAttach, angle, point);
}

SnapAngle GetMatchSnapAngle(Snapper* obj, PointValue p, Snap* snap, Attach* attach,
                            PointValue matchPoint, double matchAngle)
{
    switch (AttachKindOf(attach)) {
    case kAttachPoint:
        // The given snap is not used for a point: the snap in the answer is chosen again and may
        // be another one.
        return GetPointAttachAngle(obj, p, attach);
    case kAttachLine:
        return MakeLineSnapAngle(snap, attach, matchPoint);
    case kAttachCurve:
        return MakeCurveSnapAngle(snap, attach, matchPoint, matchAngle);
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return EmptySnapAngle();
    }
}

SnapAngle GetPointAttachAngle(Snapper* obj, PointValue p, Attach* attach)
{
    if (!IsAttachActive(attach) || AttachKindOf(attach) != kAttachPoint)
        ZR_ERROR("ASSERT", "arg inconsistency");
    PointValue g = TransformObjPos(attach->obj, GetAttachPointPos(attach));
    return GetSnapAngleTowards(obj, p, attach, GetPointAngle(g, p));
}

SnapAngle GetSnapAngleTowards(Snapper* obj, PointValue p, Attach* attach, double direction)
{
    if (!IsAttachActive(attach)) ZR_ERROR("ASSERT", "arg inconsistency");
    switch (AttachKindOf(attach)) {
    case kAttachPoint:
        break;
    case kAttachLine: {
        LineValue l = GetAttachLineGlobal(attach);
        double d;
        PointValue c;
        GetSegmentClosest(p, l.p1, l.p2, &d, &c);
        // A line has one angle whatever the direction, so no snap is chosen and the answer's snap
        // is null.
        return MakeSnapAngle(nullptr, attach, GetAttachLineAngle(attach), c);
    }
    case kAttachCurve:
        ZR_ERROR("ERROR", "SnapToAngle for Curve NYI!");
        ZR_ERROR("ASSERT", "arg inconsistency");
        return EmptySnapAngle();
    default:
        ZR_ERROR("ASSERT", "arg inconsistency");
        return EmptySnapAngle();
    }
    auto* data = static_cast<AttachPointData*>(attach->geometry);
    Snapper* owner = attach->obj;
    // These starting values remain when no snap fits: the answer then has a null snap and the
    // angle HugeCoord.
    double bestDiff = HugeCoord;
    PointValue position = MakePoint(0, 0);
    double angle = HugeCoord;
    Snap* chosen = nullptr;
    // Answers true when the snap settles the choice.
    auto tryOne = [&](Snap* s) {
        if (!IsSnapEligible(s, attach)) return false;
        // An attach that takes any rotation is settled by the first eligible snap, which is the
        // selected one if that is eligible.
        if (attach->info->flags & kAttachAcceptAnyRot) {
            bestDiff = 0;
            position = data->position;
            angle = direction;
            chosen = s;
            return true;
        }
        for (AttachAngle* r = data->snapAngles; r; r = r->next) {
            if (!r->enabled || (r->type && !SnapAcceptsType(s, r->type))) continue;
            // Compared in global angles, as the direction is; the owner's rotation is added to the
            // allowed angle.
            double g = std::fmod(r->currentAngle + owner->rot, kTwoPi);
            double diff = AngleDistance(g, direction);
            if (diff < bestDiff) {
                bestDiff = diff;
                position = r->position;
                angle = r->angle;
                chosen = s;
            }
        }
        return false;
    };
    Snap* selected = SelectedSnapOf(obj);
    bool settled = selected && tryOne(selected);
    for (Snap* s = obj->snap; s && !settled; s = s->next)
        if (s != selected) settled = tryOne(s);
    // A full turn is the same as none, so an angle within 1e-10 of 2 pi is given as 0.
    if (std::fabs(angle - kTwoPi) < 1e-10) angle = 0;
    return MakeSnapAngle(chosen, attach, angle, TransformObjPos(owner, position));
}

void PlaceOnAttach(Snapper*, Snap* snap, Attach* attach, double x, double y, double angle,
                   PointValue* outPoint, double* outAngle)
{
    // Snap and attach face each other, hence a half turn; the other 2 pi keep the sum positive.
    // With attach angle 0, owner unrotated and snap rotation pi / 2 the result is 2.5 pi, folded
    // to pi / 2: the snap then points to pi, opposite the attach.
    double a = std::fmod(angle + kThreePi + attach->obj->rot - snap->rot, kTwoPi);
    // The snap's offset is turned with the snapper and taken off the target. A snap at (2, 0) with
    // rotation 0 and target (10, 5) puts the snapper at (8, 5), before the animation offset is
    // added.
    PointValue turned = RotateOffset(snap->p, MakePoint(0, 0), a);
    PointValue offset = GetAnimateOffset();
    *outPoint = MakePoint(x - turned.x + offset.x, y - turned.y + offset.y);
    *outAngle = a;
}

void FreeAttachBuffer()
{
    std::free(gBuffer);
    // Cleared so that the next search allocates a new buffer.
    gBuffer = nullptr;
}
