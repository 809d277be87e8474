// Connection queries on snaps: the shown snap at an angle, the attach a snap sits on, and the
// snaps of a snapper at a point, at a point and angle, or on a segment.
#include <cmath>

#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kThreePi = 9.42477796076938;

bool Coincide(PointValue p, double x, double y)
{
    // The tolerance holds for each axis separately: a point off by 0.0004 in both x and y still
    // coincides.
    return std::fabs(p.x - x) < 0.0005 && std::fabs(p.y - y) < 0.0005;
}

void Put(HashSet* set, const Snap* snap)
{
    // The set stores the snap's address as an integer, so a reader has to cast it back, and the
    // snap must still exist by then.
    PutHashSet(set, static_cast<intptr_t>(reinterpret_cast<uintptr_t>(snap)));
}

}  // namespace

Snap* FindShownSnapAtAngle(const Snapper* obj, double angle, EnumSym zgroup)
{
    // The angle is compared with the snap's local rotation; the object's own rotation plays no
    // part.
    for (Snap* s = obj->snap; s; s = s->next)
        if (IsSnapShown(s) && s->saveGroup == zgroup && IsConnectAngleEqual(s->rot, angle))
            return s;
    return nullptr;
}

Attach* FindMatchingAttach(const Snapper* obj, const Snap* snap)
{
    // The walk starts at the second record of the connect list.
    for (Connect* c = obj->connect ? obj->connect->next : nullptr; c; c = c->next) {
        if (c->zgroup != snap->saveGroup || !IsConnectAngleEqual(c->angle, snap->rot) || !c->other)
            continue;
        // The snap's global direction, reversed and expressed in the other object's frame. With
        // snap and object at 0 and the other at pi / 2 this is 2.5 pi, folded to pi / 2. The extra
        // 2 pi keep the sum positive.
        double angle = std::fmod(snap->rot + obj->rot - c->other->rot + kThreePi, kTwoPi);
        PointValue p = TransformObjPos(obj, snap->p);
        // A connection without an attach at this place does not end the search; the next one is
        // tried.
        if (Attach* attach = FindAttachAtPoint(c->other, p.x, p.y, angle, c->zgroup)) return attach;
    }
    return nullptr;
}

void GatherSnapsAtPoint(const Snapper* obj, EnumSym type, EnumSym zgroup, double x, double y,
                        HashSet* set)
{
    // Found snaps are added to what the set already holds, so one set can collect over several
    // objects.
    for (Snap* s = obj->snap; s; s = s->next)
        if (s->saveGroup == zgroup && SnapAcceptsType(s, type) &&
            Coincide(TransformObjPos(obj, s->p), x, y))
            Put(set, s);
}

void GatherSnapsAtPointAngle(const Snapper* obj, EnumSym type, double angle, EnumSym zgroup,
                             double x, double y, HashSet* set)
{
    for (Snap* s = obj->snap; s; s = s->next)
        if (s->saveGroup == zgroup && SnapAcceptsType(s, type) &&
            IsConnectAngleEqual(s->rot, angle) && Coincide(TransformObjPos(obj, s->p), x, y))
            Put(set, s);
}

void GatherSnapsOnSegment(const Snapper* obj, EnumSym type, double angle, EnumSym zgroup,
                          PointValue start, PointValue end, HashSet* set)
{
    for (Snap* s = obj->snap; s; s = s->next) {
        if (s->saveGroup != zgroup || !SnapAcceptsType(s, type) ||
            !IsConnectAngleEqual(s->rot, angle))
            continue;
        double d2;
        PointValue foot;
        GetSegmentClosest(TransformObjPos(obj, s->p), start, end, &d2, &foot);
        // The distance is squared: 2.5e-7 is 0.0005 squared, the same tolerance as in Coincide,
        // but here the limit itself counts.
        if (d2 <= 2.5e-7) Put(set, s);
    }
}

void GatherSnapsOnCurve(const Snapper* obj, EnumSym type, EnumSym zgroup, const Curve* curve,
                        HashSet* set)
{
    if (!curve) return;
    for (Snap* s = obj->snap; s; s = s->next) {
        if (s->saveGroup != zgroup || !SnapAcceptsType(s, type)) continue;
        double length;
        // The snap's position is made global first, so the curve has to be given in global
        // coordinates. Only the hit counts; the length is dropped.
        if (FindPointOnCurve(curve, TransformObjPos(obj, s->p), &length)) Put(set, s);
    }
}
