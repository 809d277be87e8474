/*
 * Carries out the drags of the stretch handles and draws the line handles. A stretch goes through
 * begin, a number of steps and a release: begin asks the owner, saves the old measures and starts
 * the animation; a step measures the pointer from the end that stays put, has the owner limit the
 * value and animates it; release ends the animation, reconnects the neighbours and puts the edges
 * back. The stretch classes for width, length, height and radius hand the call to the basic
 * stretch class when the cursor is not in stretch mode. The handle graphs are shared by the snaps
 * and kept in file-level tables. The basic classes must exist before these are initialised, and
 * LineAltRectStretchClass also needs LineAltSnapClass and WidthDepthStretchClass.
 */
#include "kernel/class/snapper/linesnap.h"

#include <cmath>
#include <cstdio>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/edge.h"

ZR_SOURCE_NAME("kernel/class/snapper/linesnap");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFourPi = 4 * kPi;
// Smallest width, exclusive, that a snapped stretch may give the owner.
constexpr double kMinSnappedWidth = 1e-9;

// Members stay null until SetStretchHooks is called, so each call of a hook tests it first.
StretchHooks gHooks {};
// The tables own these graphs and hand out bare pointers; a caller that deleted one would leave
// the table pointing at freed memory.
Graph* gLineBars[2] = {};      // other snaps, the current snap
Graph* gAltGraphs[2][2] = {};  // state 1 and 2; other snaps, the current snap

// Reads the slot from the owner's class, so the owner decides how it is limited, animated and
// mended. Fn must match the signature the slot was filled with.
template <class Fn> Fn Owner(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}
template <class Fn> void Set(SnapClass* klass, int32_t slot, Fn fn)
{
    SnapClassSlots(klass)[slot] = reinterpret_cast<SnapMethod>(fn);
}
// Takes the class as an argument instead of using the snap's own, which is how an overriding
// method reaches the version it replaces without calling itself.
template <class Fn> Fn ClassSlot(SnapClass* klass, int32_t slot)
{
    return reinterpret_cast<Fn>(SnapClassSlots(klass)[slot]);
}

SnapClass* Named(const char* name) { return static_cast<SnapClass*>(GetClass("ZR", name)); }

// A property of the owner by its name in package "ZR"; a name nobody registered reads 0 and
// writes nothing.
EnumSym Prop(const char* name)
{
    char full[64];
    std::snprintf(full, sizeof full, "ZR:property(%s)", name);
    EnumSym sym = nullptr;
    return FindEnumSymbol(full, &sym) ? sym : nullptr;
}
double Get(const Snapper* obj, const char* name)
{
    EnumSym sym = Prop(name);
    return sym ? GetRealPropOrZero(obj, sym) : 0.0;
}
void Put(Snapper* obj, const char* name, double v)
{
    if (EnumSym sym = Prop(name)) PutRealProp(obj, sym, v);
}
void Drop(Snapper* obj, const char* name)
{
    if (EnumSym sym = Prop(name)) RemovePropIfAny(obj, sym);
}

void OwnerVoid(Snapper* obj, int32_t slot)
{
    if (auto fn = Owner<void (*)(Snapper*)>(obj, slot)) fn(obj);
}
void OwnerSnap(Snapper* obj, int32_t slot, Snap* s)
{
    if (auto fn = Owner<void (*)(Snapper*, Snap*)>(obj, slot)) fn(obj, s);
}
void OwnerMend(Snapper* obj, Snap* s, int32_t flag)
{
    if (auto fn = Owner<void (*)(Snapper*, Snap*, int32_t)>(obj, kOwnerStretchMend))
        fn(obj, s, flag);
}
// The owner changes the value in place; with an empty slot it passes unlimited.
void Limit(Snapper* obj, int32_t slot, double* v)
{
    if (auto fn = Owner<void (*)(Snapper*, double*)>(obj, slot)) fn(obj, v);
}
void AnimateSize(Snapper* obj, int32_t slot, PointValue position, double v)
{
    if (auto fn = Owner<void (*)(Snapper*, PointValue, double)>(obj, slot)) fn(obj, position, v);
}
void AnimateValue(Snapper* obj, int32_t slot, double v)
{
    if (auto fn = Owner<void (*)(Snapper*, double)>(obj, slot)) fn(obj, v);
}

// Names are compared by address, not by text.
bool IsName(const Snap* s, const zname& name) { return GetSnapName(s) == &name; }
bool IsStretching() { return GetCursorMode() == kCursorModeStretch; }

// From the owner's own axes to drawing coordinates, with its current position and rotation.
PointValue Local(const Snapper* obj, double x, double y)
{
    return TransformObjPos(obj, MakePoint(x, y));
}

void Impossible() { ZR_IMPOSSIBLE_AS(kZrSourceName); }

// ---- the family protocol ----

void BreakOpposite(Snap* s)
{
    // The end that stays put is disconnected for the length of the drag; the release mends it
    // through MendOpposite.
    if (Snap* opposite = GetOppositeSnap(s)) BreakSnapConnect(s->obj, opposite);
}
void MendOpposite(Snap* s)
{
    if (Snap* opposite = GetOppositeSnap(s)) MendSnapConnect(s->obj, opposite);
}

void StartStretchDrag(Snap* s, PointValue p)
{
    // The caller saves the old measures before this, since stretch steps overwrite them. The edges
    // removed here are put back by the release with InsertEdges.
    Snapper* o = s->obj;
    BreakOpposite(s);
    RemoveEdges(o);
    BeginAnimationAt(o, MakePoint(0, 0), o->rot, s);
    if (gHooks.newDisplay) gHooks.newDisplay(o, p);
}

void FallBack(Snap* s, int32_t slot, PointValue p)
{
    ClassSlot<void (*)(Snap*, PointValue)>(GetBasicStretchClass(), slot)(s, p);
}

// Stops the stretch when the owner refuses it: the handle counts as used.
bool Refused(Snap* s, bool mendFirst)
{
    // With mendFirst the owner's break slot runs before the question, and a refusal mends it at
    // once. After a yes the break stands until the release calls OwnerMend, so a begin that passes
    // true needs a release that mends.
    Snapper* o = s->obj;
    if (mendFirst) OwnerSnap(o, kOwnerStretchBreak, s);
    auto stretchable = Owner<intptr_t (*)(Snapper*, Snap*)>(o, kBasicStretchable);
    // An owner class with an empty stretchable slot counts as willing.
    if (!stretchable || stretchable(o, s)) return false;
    if (mendFirst) OwnerMend(o, s, 1);
    SetSnapHandleFlag();
    return true;
}

void FinishRelease(Snap* s, PointValue p)
{
    // The basic stretch release runs after each release of these classes, also when no stretch
    // took place.
    FallBack(s, kSnapDragRelease, p);
    OwnerVoid(s->obj, kOwnerShowMessage);
}

void DeleteSizeDisplay(Snapper* o)
{
    if (GetObjCursorHooks().deleteDisplay) GetObjCursorHooks().deleteDisplay(o);
}
void Finish(Snap* s, int32_t kind)
{
    if (gHooks.finishStretch) gHooks.finishStretch(s->obj, s, kind);
}
void EraseMarks(Snapper* o)
{
    if (gHooks.eraseStretchSnap) gHooks.eraseStretchSnap(o);
}

// ---- width and depth ----

void WidthDepthBegin(Snap* s, PointValue p)
{
    // Outside stretch mode the drag belongs to the basic class, which may turn the owner instead.
    if (!IsStretching()) return FallBack(s, kSnapBeginStretch, p);
    if (Refused(s, true)) return;
    Snapper* o = s->obj;
    // The measures from before the drag, kept apart because the steps write width and depth
    // directly.
    Put(o, "widthSave", Get(o, "width"));
    Put(o, "depthSave", Get(o, "depth"));
    StartStretchDrag(s, p);
}

bool Centred(const Snapper* o) { return HasProp(o, &zcp::extendCenteredDepth) != 0; }

void WidthDepthStretch(Snap* s, PointValue p)
{
    if (!IsStretching()) return FallBack(s, kSnapStretch, p);
    Snapper* o = s->obj;
    // Width and depth are read anew at each step, together with the position they belong to, so
    // the fixed end worked out from them stays where it is.
    double theta = o->rot;
    double width = Get(o, "width"), d0 = Get(o, "depth");
    if (IsName(s, zn::left)) {
        PointValue f = Local(o, width, 0);
        // The distance is projected on the owner's x axis, so moving across it changes nothing.
        // With the owner at the origin, unrotated and 2 wide, a pointer at (-0.5, 0.3) gives 2.5.
        double w = std::cos(GetPointAngle(p, f) - theta) * GetDistance(f, p);
        Limit(o, kOwnerLimitWidth, &w);
        // The shift uses the limited width, otherwise the right end would drift when a limit
        // holds. For 2 widened to 2.5 the position moves to x -0.5 and the right end stays at 2.
        AnimateSize(o, kOwnerAnimateWidth, Local(o, -(w - width), 0), w);
    } else if (IsName(s, zn::right)) {
        PointValue f = o->p;
        // The left end is the owner's position, so the position does not change.
        double w = std::cos(GetPointAngle(f, p) - theta) * GetDistance(f, p);
        Limit(o, kOwnerLimitWidth, &w);
        AnimateSize(o, kOwnerAnimateWidth, o->p, w);
    } else if (IsName(s, zn::up)) {
        // The up handle is on the side of smaller y, so the fixed edge lies at y equal to the
        // depth, or at half of it for a centred owner.
        PointValue f = Centred(o) ? Local(o, 0, d0 / 2) : Local(o, 0, d0);
        double d = std::sin(GetPointAngle(p, f) - theta) * GetDistance(f, p);
        Limit(o, kOwnerLimitDepth, &d);
        // A centred owner keeps its position, as its depth lies to both sides of it; otherwise the
        // position moves by the growth so that the lower edge stays.
        AnimateSize(o, kOwnerAnimateDepth, Centred(o) ? o->p : Local(o, 0, -(d - d0)), d);
    } else if (IsName(s, zn::down)) {
        PointValue f = Centred(o) ? Local(o, 0, -d0 / 2) : o->p;
        double d = std::sin(GetPointAngle(f, p) - theta) * GetDistance(f, p);
        Limit(o, kOwnerLimitDepth, &d);
        AnimateSize(o, kOwnerAnimateDepth, o->p, d);
    }
    // Only the width handles look for something to stretch to.
    CallSnapPoint(
        s, IsName(s, zn::left) || IsName(s, zn::right) ? kSnapStretchSnap : kSnapStretchUnsnapped,
        p);
    // Compared after the snapping call, because a match can change the width once more. A step
    // that changes neither measure leaves the message alone.
    if (std::fabs(Get(o, "width") - width) >= 1e-10 || std::fabs(Get(o, "depth") - d0) >= 1e-10)
        OwnerVoid(o, kOwnerShowMessage);
}

void WidthDepthRelease(Snap* s, PointValue p)
{
    Snapper* o = s->obj;
    if (IsStretching()) {
        DeleteSizeDisplay(o);
        // A refused begin started no animation, so there is nothing to finish and the whole block
        // is skipped.
        if (IsAnimating(o)) {
            EndAnimationOn(o, s);
            Finish(s, IsName(s, zn::left) || IsName(s, zn::right) ? kFinishWidth : kFinishDepth);
            // The marks of the last match are taken off before the owner is dropped and redrawn.
            EraseMarks(o);
            if (auto drop = Owner<void (*)(Snapper*, PointValue)>(o, kOwnerDrop)) drop(o, p);
            InsertEdges(o);
            RedrawGroupArea(o, 0);
            // Undoes the BreakOpposite of the begin, once the owner has its final size.
            MendOpposite(s);
            OwnerMend(o, s, 1);
        }
    }
    FinishRelease(s, p);
}

void StretchSnap(Snap* s, PointValue p)
{
    Snapper* o = s->obj;
    if (HasProp(o, &zcp::dontStretchSnap)) return;
    // The search should match the dragged handle alone, so the other snaps are switched off around
    // it. The owner's slot runs between, while the set can still be changed.
    EnableOnlySnap(o, s);
    OwnerSnap(o, kOwnerExtendStretchActiveSnaps, s);
    AttachMatch match = FindSnapAttach(o, p);
    // Must follow the search at once on both outcomes, or the other snaps would stay disabled.
    EnableAllSnaps(o);
    SnapAngle placement {nullptr, 0, nullptr, {0, 0}};
    if (match.attach)
        placement = GetMatchSnapAngle(o, p, match.snap, match.attach, match.point, match.angle);
    // Both a snap and an attach are needed; anything less counts as no match and clears the marks.
    if (placement.snap && placement.attach)
        ClassSlot<void (*)(Snap*, PointValue, const SnapAngle*)>(s->snapClass, kSnapStretchSnapped)(
            s, p, &placement);
    else
        CallSnapPoint(s, kSnapStretchUnsnapped, p);
}

void StretchSnapped(Snap* s, PointValue p, const SnapAngle* m)
{
    Snapper* o = s->obj;
    double theta = o->rot, width = Get(o, "width");
    PointValue edge = m->point;
    bool left = IsName(s, zn::left), right = IsName(s, zn::right);
    if (left || right) {
        // Measured from the end that stays put, as in the plain step that ran just before.
        PointValue f = left ? Local(o, width, 0) : o->p;
        // The angle between the handle's outward direction and the line from the fixed end to the
        // match. Two turns are added so that fmod gets a positive operand.
        double a = std::fmod(
            std::fmod(s->rot + theta, kTwoPi) - GetPointAngle(f, m->point) + kFourPi, kTwoPi);
        // A match off the axis counts with its projection: at distance 2 and 60 degrees to the
        // side it gives a width of 1.
        double w = std::cos(a) * GetDistance(f, m->point);
        // The limits are tested here and not applied, since a clamped width would end short of the
        // match or past it. The width test is written as a negation so that a NaN fails it too.
        EnumSym lo = Prop("minWidth"), hi = Prop("maxWidth");
        // A match at or behind the other end would turn the width to nothing or below zero,
        // which no drawing can hold: the handle stays unsnapped there, limits or none.
        if (!(w > kMinSnappedWidth) || (lo && HasProp(o, lo) && w < GetRealProp(o, lo)) ||
            (hi && HasProp(o, hi) && w > GetRealProp(o, hi))) {
            // The width the plain step has just set remains in force.
            CallSnapPoint(s, kSnapStretchUnsnapped, p);
            return;
        }
        AnimateSize(o, kOwnerAnimateWidth, left ? Local(o, -(w - width), 0) : o->p, w);
        // Read after the width has changed, so that the mark starts from the handle's new place.
        edge = TransformObjPos(o, s->p);
    }
    if (gHooks.showStretchSnap) gHooks.showStretchSnap(o, edge, m->point);
    PutAnimateSnapAttach(s, m->attach);
}

void StretchUnsnapped(Snap* s, PointValue) { EraseMarks(s->obj); }

// ---- length and height ----

void LengthBegin(Snap* s, PointValue p)
{
    if (!IsStretching()) return FallBack(s, kSnapBeginStretch, p);
    // No break slot is called for lengths, and LengthHeightRelease accordingly calls no mend slot.
    if (Refused(s, false)) return;
    Put(s->obj, "lengthSave", Get(s->obj, "length"));
    StartStretchDrag(s, p);
}

void LengthStretch(Snap* s, PointValue p)
{
    if (!IsStretching()) return FallBack(s, kSnapStretch, p);
    Snapper* o = s->obj;
    double theta = o->rot, length = Get(o, "length");
    PointValue position = o->p;
    if (IsName(s, zn::left)) {
        PointValue f = Local(o, length, 0);
        // Taking off pi reverses the direction, so the length is positive while the pointer is on
        // the left side of the fixed right end and negative beyond it.
        double l = std::cos(GetPointAngle(f, p) - kPi - theta) * GetDistance(f, p);
        Limit(o, kOwnerLimitLength, &l);
        // The length must be in its property before the animate slot is called, because that slot
        // gets only position and angle.
        Put(o, "length", l);
        position = Local(o, -(l - length), 0);
    } else if (IsName(s, zn::right)) {
        double l = std::cos(GetPointAngle(o->p, p) - theta) * GetDistance(o->p, p);
        Limit(o, kOwnerLimitLength, &l);
        Put(o, "length", l);
    } else {
        // A handle with another name is reported and the owner is left as it was.
        Impossible();
        return;
    }
    if (auto fn = Owner<void (*)(Snapper*, PointValue, double)>(o, kOwnerAnimatePrototype))
        fn(o, position, theta);
    OwnerVoid(o, kOwnerShowMessage);
}

void LengthHeightRelease(Snap* s, PointValue p, int32_t kind)
{
    // Shared by length and height; kind tells the finish hook which measure changed.
    Snapper* o = s->obj;
    if (IsStretching()) {
        DeleteSizeDisplay(o);
        if (IsAnimating(o)) {
            EndAnimationOn(o, s);
            Finish(s, kind);
            RedrawGroupArea(o, 0);
            MendOpposite(s);
            OwnerVoid(o, kOwnerShowMessage);
            InsertEdges(o);
            // Counterpart of the begin-snap-stretch call in HeightBegin, which lengths do not
            // make.
            if (kind == kFinishHeight) OwnerSnap(o, kOwnerEndSnapStretch, s);
        }
    }
    FinishRelease(s, p);
}
void LengthRelease(Snap* s, PointValue p) { LengthHeightRelease(s, p, kFinishLength); }
void HeightRelease(Snap* s, PointValue p) { LengthHeightRelease(s, p, kFinishHeight); }

void HeightBegin(Snap* s, PointValue p)
{
    if (!IsStretching()) return FallBack(s, kSnapBeginStretch, p);
    bool refused = Refused(s, false);
    OwnerSnap(s->obj, kOwnerBeginSnapStretch, s);
    if (refused) return;
    Put(s->obj, "heightSave", Get(s->obj, "height"));
    StartStretchDrag(s, p);
}

void HeightStretch(Snap* s, PointValue p)
{
    if (!IsStretching()) return FallBack(s, kSnapStretch, p);
    Snapper* o = s->obj;
    double theta = o->rot, height = Get(o, "height"), h = height;
    PointValue position = o->p;
    if (IsName(s, zn::up)) {
        PointValue f = Local(o, 0, height);
        // Adding a quarter turn makes the direction of smaller y count as positive. With the owner
        // at the origin, unrotated and 3 high, a pointer at (0, -1) gives a height of 4, and the
        // position moves to y -1 so that the lower end stays at 3.
        h = std::cos(GetPointAngle(f, p) + kPi / 2 - theta) * GetDistance(f, p);
        Limit(o, kOwnerLimitHeight, &h);
        position = Local(o, 0, -(h - height));
    } else if (IsName(s, zn::down)) {
        // The owner's position is the upper end here, so the height grows from it and the position
        // stays.
        h = std::cos(GetPointAngle(o->p, p) - kPi / 2 - theta) * GetDistance(o->p, p);
        Limit(o, kOwnerLimitHeight, &h);
    } else {
        Impossible();
        return;
    }
    Put(o, "height", h);
    if (auto fn = Owner<void (*)(Snapper*, PointValue, double)>(o, kOwnerAnimatePrototype))
        fn(o, position, theta);
    OwnerVoid(o, kOwnerShowMessage);
}

// ---- radius and arc angles ----

bool IsZName(const Snap* s, const zname& name) { return GetSnapName(s) == &name; }

void RadiusBegin(Snap* s, PointValue p)
{
    if (!IsStretching()) return FallBack(s, kSnapBeginStretch, p);
    if (Refused(s, true)) return;
    Snapper* o = s->obj;
    Put(o, "depthSave", Get(o, "depth"));
    // The centre of the arc is turned into drawing coordinates once, and the steps measure from
    // this stored point.
    PointValue base = TransformObjPos(o, GetPointPropOrZero(o, &zcp::basePoint));
    PutPointProp(o, &zcp::absBasePoint, base.x, base.y);
    // The release compares these with the final values to learn how far an end or edge has moved.
    PutRealProp(o, &zcp::saveRadius, GetRealPropOrZero(o, &zcp::radius));
    PutRealProp(o, &zcp::saveAngle1, GetRealPropOrZero(o, &zcp::angle1));
    PutRealProp(o, &zcp::saveAngle2, GetRealPropOrZero(o, &zcp::angle2));
    StartStretchDrag(s, p);
}

void RadiusStretch(Snap* s, PointValue p)
{
    if (!IsStretching()) return FallBack(s, kSnapStretch, p);
    Snapper* o = s->obj;
    double theta = o->rot;
    PointValue b = GetPointPropOrZero(o, &zcp::absBasePoint);
    if (IsZName(s, zcn::extendAngle1) || IsZName(s, zcn::extendAngle2)) {
        bool first = IsZName(s, zcn::extendAngle1);
        // The direction from the centre in the owner's own axes, brought into one turn.
        double a = std::fmod(GetPointAngle(b, p) - theta + kFourPi, kTwoPi);
        Limit(o, first ? kOwnerLimitAngle1 : kOwnerLimitAngle2, &a);
        AnimateValue(o, first ? kOwnerAnimateAngle1 : kOwnerAnimateAngle2, a);
        double a1 = GetRealPropOrZero(o, &zcp::angle1), a2 = GetRealPropOrZero(o, &zcp::angle2);
        // The radius handle points along the middle of the arc, so it follows when an end moves.
        // From 350 to 10 degrees the opening comes out as 20, and the middle is 350 + 10 = 360
        // degrees.
        PutRealProp(o, &zcp::radiusExtendDir, a1 + std::fmod(a2 - a1 + kFourPi, kTwoPi) / 2);
    } else if (IsZName(s, zcn::extendRadius)) {
        double dir = std::fmod(GetRealPropOrZero(o, &zcp::radiusExtendDir) + theta, kTwoPi);
        double a = std::fmod(dir - GetPointAngle(b, p) + kFourPi, kTwoPi);
        double depth = Get(o, "depth");
        // The handle sits on the outer edge while the radius runs to the middle of the ring, so
        // half the depth comes off: a pointer 2.5 out along the direction with depth 1 gives
        // radius 2.
        double r = std::cos(a) * GetDistance(b, p) - depth / 2;
        Limit(o, kOwnerLimitRadius, &r);
        // A step that would bring the inner edge to the centre or past it is ignored, and the
        // radius keeps its last value. With depth 1 a radius of 0.4 is not taken.
        if (r - depth / 2 > 0) AnimateValue(o, kOwnerAnimateRadius, r);
    } else if (IsZName(s, zcn::extendDepth)) {
        // The depth handle sits on the inner edge and the ring grows to both sides of the radius,
        // hence the factor 2: radius 2 and a pointer 1.5 from the centre give depth 1. Beyond the
        // radius the value is negative before the owner limits it.
        double d = (GetRealPropOrZero(o, &zcp::saveRadius) - GetDistance(b, p)) * 2;
        Limit(o, kOwnerLimitDepth, &d);
        AnimateSize(o, kOwnerAnimateDepth, o->p, d);
    } else {
        Impossible();
        return;
    }
    OwnerVoid(o, kOwnerShowMessage);
}

PointValue Polar(PointValue c, double a, double r)
{
    return MakePoint(c.x + r * std::cos(a), c.y + r * std::sin(a));
}

void MoveNeighbors(Snapper* o, PointValue d, double turn, EnumSym name)
{
    if (auto fn = Owner<void (*)(Snapper*, PointValue, double, EnumSym)>(o, kOwnerMoveNeighbors))
        fn(o, d, turn, name);
}

void ArcEndRelease(Snap* s, bool first)
{
    Snapper* o = s->obj;
    // Only the difference of the two points below is used, so the centre cancels out.
    PointValue b = GetPointPropOrZero(o, &zcp::basePoint);
    double theta = o->rot, r = GetRealPropOrZero(o, &zcp::radius);
    double saved = GetRealPropOrZero(o, first ? &zcp::saveAngle1 : &zcp::saveAngle2);
    double now = GetRealPropOrZero(o, first ? &zcp::angle1 : &zcp::angle2);
    // Where the end was before the drag and where it is now, both on the middle line of the ring.
    PointValue from = Polar(b, std::fmod(theta + saved, kTwoPi), r);
    PointValue to = Polar(b, std::fmod(theta + now, kTwoPi), r);
    MoveNeighbors(o, MakePoint(to.x - from.x, to.y - from.y),
                  std::fmod(now - saved + kFourPi, kTwoPi), GetSnapName(s));
    // The direction in which the end faced before the drag, square to the radius: for a saved
    // angle of 0 that is 270 degrees at the first end and 90 at the second.
    double a = std::fmod(saved + (first ? 3 * kPi / 2 : kPi / 2), kTwoPi);
    // The connection is looked up under its old angle, and one that is not found is not remade.
    if (FindConnectByAngleAny(o, a, s->saveGroup)) RemakeConnectAtAngle(o, a, s);
    if (auto fn = Owner<void (*)(Snapper*, double, double)>(o, first ? kOwnerReconnectAngle1
                                                                     : kOwnerReconnectAngle2))
        fn(o, a, std::fmod(now + theta, kTwoPi));
}

// The arc edge moved from the old offset to the new along the extend direction.
void EdgeRelease(Snap* s, double before, double after, zname& second)
{
    Snapper* o = s->obj;
    double dir = std::fmod(GetRealPropOrZero(o, &zcp::radiusExtendDir) + o->rot, kTwoPi);
    // The edge moves without turning: from radius 2 to 2.5 the neighbours shift by 0.5 along the
    // direction.
    PointValue d = MakePoint((after - before) * std::cos(dir), (after - before) * std::sin(dir));
    // Neighbours under the handle's own name and under the second name get the same shift.
    MoveNeighbors(o, d, 0, GetSnapName(s));
    MoveNeighbors(o, d, 0, &second);
}

void RadiusRelease(Snap* s, PointValue p)
{
    Snapper* o = s->obj;
    if (IsStretching()) {
        DeleteSizeDisplay(o);
        if (IsAnimating(o)) {
            EndAnimationOn(o, s);
            if (IsZName(s, zcn::extendAngle1))
                ArcEndRelease(s, true);
            else if (IsZName(s, zcn::extendAngle2))
                ArcEndRelease(s, false);
            else if (IsZName(s, zcn::extendRadius))
                EdgeRelease(s, GetRealPropOrZero(o, &zcp::saveRadius),
                            GetRealPropOrZero(o, &zcp::radius), zcn::extendRadius2);
            else if (IsZName(s, zcn::extendDepth))
                EdgeRelease(s, Get(o, "depthSave") / 2, Get(o, "depth") / 2, zcn::extendDepth2);
            else
                Impossible();
            // The saved values go only now, because the end and edge moves above read them.
            RemovePropIfAny(o, &zcp::absBasePoint);
            RemovePropIfAny(o, &zcp::saveRadius);
            RemovePropIfAny(o, &zcp::saveAngle1);
            RemovePropIfAny(o, &zcp::saveAngle2);
            Drop(o, "depthSave");
            if (auto drop = Owner<void (*)(Snapper*, PointValue)>(o, kOwnerDrop)) drop(o, p);
            InsertEdges(o);
            RedrawGroupArea(o, 0);
            MendOpposite(s);
            OwnerMend(o, s, 1);
        }
    }
    FinishRelease(s, p);
}

Snap* RadiusOpposite(Snap* s)
{
    static const struct {
        zname *a, *b;
    } kPairs[] = {{&zcn::extendAngle1, &zcn::extendAngle2},
                  {&zcn::extendRadius, &zcn::extendDepth}};
    // The table is read both ways, so either handle of a pair finds the other. Another name gives
    // null.
    EnumSym name = GetSnapName(s);
    for (const auto& pair : kPairs) {
        if (name == pair.a) return FindSnap(s->obj, pair.b);
        if (name == pair.b) return FindSnap(s->obj, pair.a);
    }
    return nullptr;
}

// ---- origo ----

void OrigoSetCursor(Snap*) { PutCursorMode(kCursorModeOrigo); }

void OrigoBegin(Snap* s, PointValue)
{
    // This drag does not ask for stretch mode or for the owner's consent. The connection at origo
    // is broken here and mended in the release.
    Snapper* o = s->obj;
    if (Snap* origo = FindSnap(o, &zn::origo)) BreakSnapConnect(o, origo);
    BeginAnimationAt(o, GetWindowGrabOffset(), o->rot, s);
}

void OrigoStretch(Snap* s, PointValue p)
{
    // Other handles of this class leave the offset alone.
    if (!IsName(s, zn::QuenbyPoint)) return;
    Snapper* o = s->obj;
    // The angle runs from the pointer to the owner, so pi is added to reverse it and the rotation
    // taken off to get the owner's axes. With the owner at (1, 1), unrotated, a pointer at (4, 5)
    // has distance 5 and gives dx 3 and dy 4.
    double r = GetDistance(o->p, p), a = GetPointAngle(p, o->p);
    PutRealProp(o, &zcp::dx, std::cos(a + kPi - o->rot) * r);
    PutRealProp(o, &zcp::dy, std::sin(a + kPi - o->rot) * r);
    AnimateReshaped(o);
    OwnerVoid(o, kOwnerReshape);
}

void OrigoRelease(Snap* s, PointValue p)
{
    Snapper* o = s->obj;
    if (IsAnimating(o)) EndAnimationOn(o, s);
    // The basic snap class is called and not the stretch one, as this class derives from it.
    ClassSlot<void (*)(Snap*, PointValue)>(GetBasicSnapClass(), kSnapDragRelease)(s, p);
    if (Snap* origo = FindSnap(o, &zn::origo)) MendSnapConnect(o, origo);
    RedrawGroupArea(o, 0);
}

// ---- line handles ----

Graph* Bar(double a, int colour)
{
    // The bar is three times as high as wide: for a = 0.105 it measures 0.07 by 0.21.
    Graph* g = NewGCollection(0, 0, kPi, &gd::None);
    Graph* r = AddGRect(g, 0, -a, 2 * a / 3, 2 * a, &gd::None);
    SetGraphFillColorIndex(r, colour);
    return g;
}

bool Mono() { return IsBlackAndWhitePrint() != 0; }

Graph* BarAndSquare(bool squareOnTop, int under, int over)
{
    // The part appended last is drawn over the other, so the order of the two appends and the two
    // colours must agree.
    const double s = kSnapHandleSize;
    Graph* g = NewGCollection(0, 0, kPi, &gd::None);
    Graph* bar = NewGRect(0, -s, 2 * s / 3, 2 * s, &gd::None);
    Graph* square = NewGRect(0, -s / 2, s, s, &gd::None);
    SetGraphFillColorIndex(squareOnTop ? bar : square, under);
    SetGraphFillColorIndex(squareOnTop ? square : bar, over);
    AppendGraph(g, squareOnTop ? bar : square);
    AppendGraph(g, squareOnTop ? square : bar);
    return g;
}

Graph* LineHandle(Snap* snap, int32_t state)
{
    if (state != 1)
        return ClassSlot<Graph* (*)(Snap*, int32_t)>(GetBasicSnapClass(), kSnapHandleGraph)(snap,
                                                                                            state);
    // State 1 alone has a graph of its own here; the bar's size was fixed when it was built.
    return gLineBars[snap == GetCurrentSnap() ? 1 : 0];
}

Graph* AltHandle(Snap* snap, int32_t state)
{
    if (state != 1 && state != 2)
        return ClassSlot<Graph* (*)(Snap*, int32_t)>(GetBasicSnapClass(), kSnapHandleGraph)(snap,
                                                                                            state);
    auto scale = ClassSlot<double (*)(Snap*)>(snap->snapClass, kSnapHandleScale);
    Graph* g = gAltGraphs[state - 1][snap == GetCurrentSnap() ? 1 : 0];
    // The graph is shared by snaps of different scale, so the scale is set anew at each call. What
    // is returned therefore fits this snap only until the next call for the same entry.
    PutGraphScale(g, scale ? scale(snap) : 1.0);
    return g;
}

// Goes straight to the basic class; the snap's own slot would lead back into AltTwins.
void BasicTwins(Snap* s, int32_t slot) { ClassSlot<void (*)(Snap*)>(GetBasicSnapClass(), slot)(s); }

void AltToggle(Snap* s)
{
    // From state 1 the click leads to state 2 through the snap's own slot, so that the pair is
    // switched; other states toggle as in the basic class.
    if (GetSnapState(s) == 1) {
        CallSnapVoid(s, kSnapTwinsState2);
        return;
    }
    ClassSlot<void (*)(Snap*)>(GetBasicSnapClass(), kSnapToggleState)(s);
}

void AltTwins(Snap* s, int32_t state)
{
    int32_t slot = state == 1 ? kSnapTwinsState1 : kSnapTwinsState2;
    // Cleared before the pair is looked at, so it also holds for the ways out below that find no
    // usable pair.
    SetCurrentSnap(nullptr);
    // A snap outside a pair changes state as a basic snap would.
    if (!IsFirstOfPair(s) && !IsSecondOfPair(s)) {
        BasicTwins(s, slot);
        return;
    }
    if (IsFirstOfPair(s) && !s->twin) {
        ZR_ERROR("ASSERT", "alt snap expected");
        BasicTwins(s, slot);
        return;
    }
    // Either grip may be the one called, so the pair is put in order first; the second is then
    // read from the first one's twin.
    Snap* first = IsFirstOfPair(s) ? s : s->twin;
    Snap* second = first ? first->twin : nullptr;
    if (!first || !second) {
        BasicTwins(s, slot);
        return;
    }
    // State 1 shows the first grip of the pair, state 2 the second.
    Snap* shown = state == 1 ? first : second;
    Snap* hidden = state == 1 ? second : first;
    // Both grips get the same state, and which of them is current decides what is shown. The roles
    // are switched before the states change.
    SwitchPairCurrent(hidden, shown);
    BasicTwins(first, slot);
    BasicTwins(second, slot);
    if (shown->obj && IsInView(shown->obj)) RedrawSnapper(shown->obj, 0);
}
void AltTwins1(Snap* s) { AltTwins(s, 1); }
void AltTwins2(Snap* s) { AltTwins(s, 2); }

void AltResetTwins(Snap* s)
{
    // The role in the pair decides the state: the first grip goes back to state 1, the second to
    // state 2.
    if (IsFirstOfPair(s))
        CallSnapVoid(s, kSnapTwinsState1);
    else if (IsSecondOfPair(s))
        CallSnapVoid(s, kSnapTwinsState2);
    else
        ZR_ERROR("ERROR", "alt snap without a pair role");
}

// The rectangle's paired handles: the change applies to the opposite too while both are free.
void RectTwins(Snap* s, SnapClass* from, int32_t slot)
{
    // The slot of the given class is called for both handles. Using the opposite's own slot would
    // call RectTwins again, which would turn back to this handle without end.
    ClassSlot<void (*)(Snap*)>(from, slot)(s);
    Snap* opposite = GetOppositeSnap(s);
    if (opposite && GetSnapState(s) < 5 && GetSnapState(opposite) < 5)
        ClassSlot<void (*)(Snap*)>(from, slot)(opposite);
}
void RectTwins1(Snap* s) { RectTwins(s, Named("LineAltSnapClass"), kSnapTwinsState1); }
void RectTwins2(Snap* s) { RectTwins(s, Named("LineAltSnapClass"), kSnapTwinsState2); }
void RectTwins3(Snap* s) { RectTwins(s, GetBasicSnapClass(), kSnapTwinsState3); }

// Fills the slot in place of the inherited StretchSnap, so a width handle looks for no match.
void NoStretchSnap(Snap*, PointValue) { }

void BuildLineGraphs()
{
    // Frees the paired handles' graphs as well, so LineSnapClass has to be initialised before
    // LineAltSnapClass.
    FreeLineSnapGraphs();
    double a = kSnapHandleSize * GetSnapSizeFactor();
    gLineBars[0] = Bar(a, Mono() ? 1 : 10);
    gLineBars[1] = Bar(a, 11);
}

void BuildAltGraphs()
{
    // Built at scale 1, since AltHandle sets the scale when the graph is asked for.
    bool mono = Mono();
    gAltGraphs[0][0] = BarAndSquare(true, 13, mono ? 1 : 10);
    gAltGraphs[0][1] = BarAndSquare(true, 2, 11);
    gAltGraphs[1][0] = BarAndSquare(false, 13, mono ? 1 : 10);
    gAltGraphs[1][1] = BarAndSquare(false, 2, 11);
}

SnapClass* Make(const char* name, SnapClass* parent) { return NewSnapClass("ZR", name, parent); }

}  // namespace

void InitLineSnapClass()
{
    SnapClass* klass = Make("LineSnapClass", GetBasicSnapClass());
    // Graphs already built are kept, so a second call makes no new ones.
    if (!gLineBars[0]) BuildLineGraphs();
    Set(klass, kSnapHandleGraph, &LineHandle);
}

void InitLineAltSnapClass()
{
    SnapClass* klass = Make("LineAltSnapClass", GetBasicSnapClass());
    if (!gAltGraphs[0][0]) BuildAltGraphs();
    Set(klass, kSnapToggleState, &AltToggle);
    Set(klass, kSnapHandleGraph, &AltHandle);
    Set(klass, kSnapResetTwins, &AltResetTwins);
    Set(klass, kSnapTwinsState1, &AltTwins1);
    Set(klass, kSnapTwinsState2, &AltTwins2);
}

void InitWidthDepthStretchClass()
{
    SnapClass* klass = Make("WidthDepthStretchClass", GetBasicStretchClass());
    Set(klass, kSnapBeginStretch, &WidthDepthBegin);
    Set(klass, kSnapStretch, &WidthDepthStretch);
    Set(klass, kSnapDragRelease, &WidthDepthRelease);
    Set(klass, kSnapStretchSnap, &StretchSnap);
    Set(klass, kSnapStretchSnapped, &StretchSnapped);
    Set(klass, kSnapStretchUnsnapped, &StretchUnsnapped);
}

void InitLineAltRectStretchClass()
{
    // Width and depth stretching comes from the parent, while the look and the toggling of paired
    // grips come from LineAltSnapClass.
    SnapClass* klass = Make("LineAltRectStretchClass", Named("WidthDepthStretchClass"));
    SnapClass* alt = Named("LineAltSnapClass");
    // The slots are copied as they stand now, so LineAltSnapClass must be filled beforehand; later
    // changes to it do not reach this class. The twins slots are set separately because they must
    // also act on the opposite handle.
    for (int32_t slot : {kSnapToggleState, kSnapHandleGraph, kSnapResetTwins})
        SnapClassSlots(klass)[slot] = SnapClassSlots(alt)[slot];
    Set(klass, kSnapStretchSnap, &NoStretchSnap);
    Set(klass, kSnapTwinsState1, &RectTwins1);
    Set(klass, kSnapTwinsState2, &RectTwins2);
    Set(klass, kSnapTwinsState3, &RectTwins3);
}

void InitLengthStretchClass()
{
    SnapClass* klass = Make("LengthStretchClass", GetBasicStretchClass());
    Set(klass, kSnapBeginStretch, &LengthBegin);
    Set(klass, kSnapStretch, &LengthStretch);
    Set(klass, kSnapDragRelease, &LengthRelease);
}

void InitHeightStretchClass()
{
    SnapClass* klass = Make("HeightStretchClass", GetBasicStretchClass());
    Set(klass, kSnapBeginStretch, &HeightBegin);
    Set(klass, kSnapStretch, &HeightStretch);
    Set(klass, kSnapDragRelease, &HeightRelease);
}

void InitRadiusStretchClass()
{
    SnapClass* klass = Make("RadiusStretchClass", GetBasicStretchClass());
    Set(klass, kSnapBeginStretch, &RadiusBegin);
    Set(klass, kSnapStretch, &RadiusStretch);
    Set(klass, kSnapDragRelease, &RadiusRelease);
    // The ring's handles are paired by a table of their own, which replaces the lookup by the
    // usual name pairs.
    Set(klass, kSnapOpposite, &RadiusOpposite);
}

void InitOrigoStretchClass()
{
    // Derived from the basic snap class, not the stretch class, so the drag has no turn or stretch
    // choice to fall back on.
    SnapClass* klass = Make("OrigoStretchClass", GetBasicSnapClass());
    Set(klass, kSnapBeginStretch, &OrigoBegin);
    Set(klass, kSnapStretch, &OrigoStretch);
    Set(klass, kSnapDragRelease, &OrigoRelease);
    Set(klass, kSnapSetCursor, &OrigoSetCursor);
}

void FreeLineSnapGraphs()
{
    // The entries are set to null, which lets the init functions build them again and makes a
    // repeated call harmless. Pointers handed out earlier are invalid afterwards.
    for (Graph*& g : gLineBars) {
        if (g) DeleteGraph(g);
        g = nullptr;
    }
    for (auto& row : gAltGraphs)
        for (Graph*& g : row) {
            if (g) DeleteGraph(g);
            g = nullptr;
        }
}

// The hooks are copied, so the caller's structure need not live on; members left null switch that
// feedback off.
void SetStretchHooks(const StretchHooks& hooks) { gHooks = hooks; }
const StretchHooks& GetStretchHooks() { return gHooks; }
