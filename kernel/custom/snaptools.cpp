// Snapper tools of the editing classes.
#include "kernel/custom/snaptools.h"

#include <cmath>
#include <unordered_set>

#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/edge.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

// Null when there is no object, no class or an empty slot, so callers test the result. The cast is
// unchecked: Fn must match the signature the slot is filled with.
template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return obj && ObjClass(obj) ? reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]) : nullptr;
}

void Disconnect(Snapper* obj, Snap* snap)
{
    if (auto fn = Slot<void (*)(Snapper*, Snap*, int32_t)>(obj, kToolSlotDisconnect))
        fn(obj, snap, 1);
}

// A class without the method counts as visible.
int32_t Invisible(Snapper* obj)
{
    auto fn = Slot<int32_t (*)(Snapper*)>(obj, kToolSlotInvisible);
    return fn && fn(obj) ? 1 : 0;
}

Snapper* RefOf(const Snapper* obj)
{
    return obj ? static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref)) : nullptr;
}
// Neighbours by snap name; a missing snap has none (and is no fault here).
Snapper* NeighbourAt(const Snapper* obj, EnumSym name)
{
    Snap* snap = obj ? FindSnap(obj, name) : nullptr;
    return snap ? GetSnapConnect(obj, snap) : nullptr;
}
Snapper* NeighbourPastEdge(const Snapper* obj, EnumSym name)
{
    return obj && FindSnap(obj, name) ? GetSnapNamePastEdgeConnect(obj, name) : nullptr;
}

bool HasRef0(const Snapper* obj) { return GetObjPropOrNil(obj, &zp::ref0) != nullptr; }

// The names come as step, max, min, while StepLimit takes the low bound before the high one.
void StepLimitBy(Snapper* obj, double* value, EnumSym step, EnumSym max, EnumSym min)
{
    double s = GetRealProp(obj, step), hi = GetRealProp(obj, max), lo = GetRealProp(obj, min);
    *value = StepLimit(*value, s, lo, hi);
}

void MoveNeighboursAfter(Snapper* obj, Snap* snap, EnumSym size, EnumSym saved, bool alongX)
{
    // The size before the change must still be stored under saved; it is used up here. An unturned
    // object grown from 1.0 to 1.2 along x gives delta 0.2, its local point (-0.2, 0) lies 0.2
    // left of the position, and the difference is a move of (0.2, 0). Going through the object's
    // transform turns that move with the object.
    double delta = GetRealProp(obj, size) - GetRealProp(obj, saved);
    RemovePropIfAny(obj, saved);
    PointValue local = alongX ? PointValue {-delta, 0} : PointValue {0, -delta};
    PointValue moved = TransformObjPos(obj, local);
    PointValue move {obj->p.x - moved.x, obj->p.y - moved.y};
    if (auto fn =
            Slot<void (*)(Snapper*, PointValue, double, EnumSym)>(obj, kToolSlotMoveNeighbors))
        fn(obj, move, 0.0, snap ? GetSnapName(snap) : nullptr);
}

// The row is followed from neighbour to neighbour, each time at the angle that points the same
// way in the drawing. A row that closes on itself ends where it would come round again.
Snapper* FindChainEnd(Snapper* obj, EnumSym zgroup, double turn)
{
    if (!obj) return nullptr;
    // The row's direction in the drawing stays fixed in a; each object's own search angle is a
    // less its base rotation. For the start object that is just turn.
    double a = GetObjBaseRot(obj) + turn;
    Snapper* result = obj;
    std::unordered_set<const Snapper*> seen {obj};
    for (Snapper* q = FindConnectByAngle(obj, turn, zgroup); q;) {
        // The start object is in the set from the beginning, so a ring stops on coming back to it.
        if (!seen.insert(q).second) break;
        // Edges are walked through but never returned as the end; without any other neighbour the
        // start object itself is the result.
        if (!IsEdge(q)) result = q;
        double r = a - GetObjBaseRot(q);
        // fmod keeps the sign of its argument, so four full turns are added first: -30 degrees
        // becomes 1410 and then 330.
        if (r < 0 || r >= kTwoPi) r = std::fmod(r + 4 * kTwoPi, kTwoPi);
        q = FindConnectByAngle(q, r, zgroup);
    }
    return result;
}

void ReleaseAtSpacing(Snapper* end, EnumSym spacingName)
{
    Snap* s = end ? FindSnapAnyTwin(end, spacingName) : nullptr;
    if (!s || !GetSnapConnect(end, s)) return;
    // The link is cut before the move, so that it no longer ties the former neighbour to the end
    // that shifts by 0.5.
    Disconnect(end, s);
    RedrawGroupArea(end, 1);
    MoveConnected(end, PointValue {0, 0.5}, 0);
}

// One side of CheckRefSpacing: false when the neighbour there has no reference object.
bool RefSideAgrees(Snapper* obj, Snapper* q, EnumSym side, EnumSym otherSide, EnumSym zgroup)
{
    // No neighbour on this side counts as agreement, so the caller goes on to the other side.
    Snapper* e = NeighbourPastEdge(obj, side);
    if (!e) return true;
    Snapper* r = RefOf(e);
    if (!r) return false;
    UndoChangeGroup(r);
    Snapper* n = NeighbourAt(r, otherSide);
    // If obj has reference q and its left neighbour has reference r, then r's right neighbour
    // should be q. Where an edge stands there instead, q must have that same edge on its left.
    // Otherwise the links at the ends of q's row are released.
    bool differs = IsEdge(n) ? n != NeighbourAt(q, side) : n != q;
    if (differs) ReleaseSpacingNeighbours(q, zgroup);
    return true;
}

// Where other's snap must stand to fall on the reference object's snap of the neighbour. Before,
// the neighbour's reference is checked against its neighbours' references, or (release) let go of
// the spacing links at the ends of its row.
bool AlignToNeighbourRef(Snapper* obj, Snapper* other, EnumSym side, EnumSym refSnap,
                         EnumSym otherSnap, EnumSym zgroup, PointValue* out, bool release)
{
    Snapper* e = NeighbourPastEdge(obj, side);
    Snapper* r = RefOf(e);
    // All conditions are tested before anything is released or written, so a failed side leaves
    // the objects and out untouched and the caller can try the other side.
    if (!e || !r || !FindSnap(r, refSnap) || !FindSnap(other, otherSnap)) return false;
    if (release)
        ReleaseSpacingNeighbours(r, zgroup);
    else
        CheckRefSpacing(e, zgroup);
    // Read only after the step above, since releasing a spacing link moves objects and an earlier
    // position could be stale.
    PointValue g = GetSnapGlobalPos(r, refSnap);
    PointValue s = GetSnapPos(other, otherSnap);
    // The snap's local offset is turned by other's rotation and subtracted from the target. With
    // the target at (5, 2), the offset (1, 0) and a quarter turn, the turned offset is (0, 1) and
    // the result (5, 1). The object itself is not moved here.
    double c = std::cos(other->rot), n = std::sin(other->rot);
    *out = PointValue {g.x - (s.x * c - s.y * n), g.y - (s.x * n + s.y * c)};
    return true;
}

void DetachRefSide(Snapper* r, EnumSym side)
{
    // The edges come out before the snap is looked up and go back in at the end, also when nothing
    // was connected; an early return between the two would leave r without them.
    RemoveEdges(r);
    Snap* s = FindSnap(r, side);
    if (s && GetSnapConnect(r, s)) Disconnect(r, s);
    InsertEdges(r);
}

}  // namespace

void StepLimitLength(Snapper* obj, double* value)
{
    StepLimitBy(obj, value, &zcs::stepLength, &zcs::maxLength, &zcs::minLength);
}
void StepLimitHeight(Snapper* obj, double* value)
{
    StepLimitBy(obj, value, &zcs::stepHeight, &zcs::maxHeight, &zcs::minHeight);
}
void StepLimitWidth(Snapper* obj, double* value)
{
    StepLimitBy(obj, value, &zcs::stepWidth, &zcs::maxWidth, &zcs::minWidth);
}
void StepLimitDepth(Snapper* obj, double* value)
{
    StepLimitBy(obj, value, &zcs::stepDepth, &zcs::maxDepth, &zcs::minDepth);
}

// Length and width run along the object's own x axis, height and depth along its y axis. The
// caller stores the old size in the matching save property before changing it.
void MoveNeighboursAfterLength(Snapper* obj, Snap* snap)
{
    MoveNeighboursAfter(obj, snap, &zcs::length, &zcs::lengthSave, true);
}
void MoveNeighboursAfterWidth(Snapper* obj, Snap* snap)
{
    MoveNeighboursAfter(obj, snap, &zcs::width, &zcs::widthSave, true);
}
void MoveNeighboursAfterHeight(Snapper* obj, Snap* snap)
{
    MoveNeighboursAfter(obj, snap, &zcs::height, &zcs::heightSave, false);
}
void MoveNeighboursAfterDepth(Snapper* obj, Snap* snap)
{
    MoveNeighboursAfter(obj, snap, &zcs::depth, &zcs::depthSave, false);
}

void ShowStretchSnapLine(Snapper* obj, PointValue p1, PointValue p2, int32_t lineType)
{
    // The previous line goes first, because its end points are known only from the two properties
    // overwritten below.
    EraseStretchSnapLine(obj, lineType);
    if (View* view = GetObjView(obj)) DrawViewLine(view, p1, p2, lineType, 0);
    PutPointProp(obj, &zcs::StretchSnapP1, p1.x, p1.y);
    PutPointProp(obj, &zcs::StretchSnapP2, p2.x, p2.y);
}

void EraseStretchSnapLine(Snapper* obj, int32_t lineType)
{
    // The object's own StretchSnapP1 marks a line as standing. Drawing the same line again takes
    // it off, so lineType must be the one it was shown with; a second erase finds no property and
    // draws nothing.
    if (HasOwnProp(obj, &zcs::StretchSnapP1)) {
        PointValue p1 = GetPointProp(obj, &zcs::StretchSnapP1);
        PointValue p2 = GetPointPropOrZero(obj, &zcs::StretchSnapP2);
        if (View* view = GetObjView(obj)) DrawViewLine(view, p1, p2, lineType, 0);
        RemoveProp(obj, &zcs::StretchSnapP1);
        RemovePropIfAny(obj, &zcs::StretchSnapP2);
    }
    // Dropped even when no line stands. As showing a line erases first, a BreakObj put before
    // ShowStretchSnapLine is lost.
    RemovePropIfAny(obj, &zcs::BreakObj);
}

void ShowStretchSnapLine2(Snapper* obj, PointValue p1, PointValue p2)
{
    ShowStretchSnapLine(obj, p1, p2, 2);
}
void EraseStretchSnapLine2(Snapper* obj) { EraseStretchSnapLine(obj, 2); }

// The offset is a direction, not a point, so the object's position is added before the inverse
// transform. For an object turned a quarter, the drawing's (0, 1) becomes the local (1, 0).
PointValue GetLocalOffset(const Snapper* obj, PointValue offset)
{
    return InverseTransformObjPos(obj, PointValue {obj->p.x + offset.x, obj->p.y + offset.y});
}

PointValue GetGlobalOffset(const Snapper* obj, PointValue local)
{
    PointValue g = TransformObjPos(obj, local);
    return PointValue {g.x - obj->p.x, g.y - obj->p.y};
}

// Left and right are meant along the object's own x axis: half a turn and none.
Snapper* FindLeftChainEnd(Snapper* obj, EnumSym zgroup) { return FindChainEnd(obj, zgroup, kPi); }
Snapper* FindRightChainEnd(Snapper* obj, EnumSym zgroup) { return FindChainEnd(obj, zgroup, 0); }

void ReleaseSpacingNeighbours(Snapper* obj, EnumSym zgroup)
{
    // Only objects with ref0 take part. For an object without a row both ends are the object
    // itself, and its two spacing snaps are released.
    if (!obj || !HasRef0(obj)) return;
    ReleaseAtSpacing(FindLeftChainEnd(obj, zgroup), &zn::LeftSpacing);
    ReleaseAtSpacing(FindRightChainEnd(obj, zgroup), &zn::RightSpacing);
}

void CheckRefSpacing(Snapper* obj, EnumSym zgroup)
{
    Snapper* q = RefOf(obj);
    if (!q) return;
    // A left neighbour without a reference ends the check, and the right side is then not looked
    // at.
    if (!RefSideAgrees(obj, q, &zn::left, &zn::right, zgroup)) return;
    RefSideAgrees(obj, q, &zn::right, &zn::left, zgroup);
}

void GetRefAlignedPos(Snapper* obj, Snapper* other, EnumSym zgroup, PointValue* out, int32_t* found)
{
    *out = PointValue {0, 0};
    *found = 0;
    if (!obj || !other) return;
    // The right snap of the left neighbour's reference is matched with other's left snap; the
    // right side, mirrored, is tried only if that fails. With neither, out stays (0, 0) and found
    // 0.
    if (AlignToNeighbourRef(obj, other, &zn::left, &zn::right, &zn::left, zgroup, out, false) ||
        AlignToNeighbourRef(obj, other, &zn::right, &zn::left, &zn::right, zgroup, out, false))
        *found = 1;
}

void GetRefPlaceFromNeighbours(Snapper* obj, Snapper* ref, EnumSym zgroup, PointValue* out,
                               int32_t* found)
{
    *out = PointValue {0, 0};
    *found = 0;
    if (!obj || !ref) return;
    // Unlike GetRefAlignedPos, this lets go of the spacing links at the ends of the row of the
    // neighbour's reference instead of checking them.
    if (AlignToNeighbourRef(obj, ref, &zn::left, &zn::right, &zn::left, zgroup, out, true) ||
        AlignToNeighbourRef(obj, ref, &zn::right, &zn::left, &zn::right, zgroup, out, true))
        *found = 1;
}

Snapper* DetachRefSides(Snapper* obj)
{
    Snapper* r = RefOf(obj);
    if (!r) return nullptr;
    UndoChangeGroup(r);
    if (!NeighbourAt(obj, &zn::left)) DetachRefSide(r, &zn::left);
    // A right neighbour is handed back and the reference's right side stays connected. Null
    // therefore means either that there is no reference or that the right side was detached.
    if (Snapper* right = NeighbourAt(obj, &zn::right)) return right;
    DetachRefSide(r, &zn::right);
    return nullptr;
}

void UpdateSpacingSnap(Snapper* obj, EnumSym spacingName, EnumSym sideName)
{
    Snap* s = FindSnap(obj, spacingName);
    if (!s || !HasRef0(obj)) return;
    Snapper* c = NeighbourAt(obj, sideName);
    if (c) EraseSnapper(obj);
    // The spacing snap is current only while the side is free. Its attachment needs more: it is
    // active only if the spacing snap is unconnected as well.
    PutSnapCurrent(s, c == nullptr);
    if (Attach* attach = FindAttach(obj, spacingName)) {
        if (c || GetSnapConnect(obj, s))
            DeactivateAttach(attach);
        else
            ActivateAttach(attach);
    }
    if (!c) RedrawSnapper(obj, 0);
}

void UpdateSpacingSnaps(Snapper* obj)
{
    if (!obj || !HasRef0(obj)) return;
    // Both snaps must exist: a missing side snap would read as a side without neighbour and make
    // the spacing snap current.
    if (FindSnap(obj, &zn::LeftSpacing) && FindSnap(obj, &zn::left))
        UpdateSpacingSnap(obj, &zn::LeftSpacing, &zn::left);
    if (FindSnap(obj, &zn::RightSpacing) && FindSnap(obj, &zn::right))
        UpdateSpacingSnap(obj, &zn::RightSpacing, &zn::right);
}

int32_t IsGroupInvisible(Snapper* obj)
{
    if (!obj) return 1;
    const Connect* head = GetObjConnects(obj);
    // The list begins with a head node that carries no connection, hence the start at next. This
    // pass over direct neighbours, looking through edges to what lies beyond, can answer 0 before
    // the whole group is collected.
    for (const Connect* c = head ? head->next : nullptr; c; c = c->next) {
        Snapper* p = c->other;
        if (!p || !IsAlive(p)) continue;
        if (!IsEdge(p)) {
            if (!Invisible(p)) return 0;
            continue;
        }
        const Connect* edgeHead = GetObjConnects(p);
        for (const Connect* e = edgeHead ? edgeHead->next : nullptr; e; e = e->next)
            if (e->other && IsAlive(e->other) && !Invisible(e->other)) return 0;
    }
    // The set belongs to this function and is freed below, so the loop ends through its condition
    // rather than a return. An empty set answers 1.
    pseq* group = GetGroupSet(obj, 1, 0);
    int32_t answer = 1;
    for (int i = 0, n = CountSeq(group); i < n && answer; ++i)
        answer = Invisible(static_cast<Snapper*>(GetPSeq(group, i)));
    DeleteSeq(group);
    return answer;
}

int32_t IsGroupInvisible2(Snapper* obj) { return IsGroupInvisible(obj); }

// Fills the caller's storage and returns the same pointer, so out must not be null.
RealPairPoint* MakeRealPairPoint(RealPairPoint* out, double a, double b, PointValue p)
{
    out->a = a;
    out->b = b;
    out->p = p;
    return out;
}
