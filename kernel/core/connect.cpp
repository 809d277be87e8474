// Connection lists are headed by a sentinel made with the snapper and read newest first. Each
// direction is its own record; the operations keep the pairs in step.
#include "kernel/core/connect.h"
#include "kernel/core/snap/stat.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/core/addrset.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/edge.h"
#include "kernel/core/undo/undo.h"

// Keeps the graph of which object is joined to which, at what angle and in which group, and marks
// joins as broken or mended. Lookups go through FindConnect, which walks one object's list and
// stops at the first record that passes a test. ConnectBoth and RemoveConnect save both objects
// for undo first and edit both lists afterwards. Breaking and mending set the chosen records of
// one object, then carry the state over to the partner's records. The set of living objects is
// shared by the whole file: FreeConnects asks it before it touches a partner's list, so an object
// must be registered before its list can be freed.
ZR_SOURCE_NAME("kernel/core/connect");

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Half a turn plus one whole turn: ReverseConnectAngle needs the half turn, and the whole turn
// keeps its sum from going negative.
constexpr double kThreePi = 9.42477796076938;

// The living objects: asked several times for every object of a redraw.
AddressSet* gAlive = nullptr;

// The null test comes first, so a record without a partner counts as not being in the deadpool.
bool InDeadpool(const Snapper* obj) { return obj && IsInDeadpool(obj); }

bool IsBroken(const Connect* c) { return (c->flags & kConnectBroken) != 0; }

// Steps over the sentinel, which carries no connection. A null object or one without a sentinel
// reads as an empty list, so the loops below need no checks of their own.
Connect* First(const Snapper* obj) { return obj && obj->connect ? obj->connect->next : nullptr; }

// A record with kConnectNotify set stays broken whatever is asked: mending it sets the broken bit
// again. Only clearing the notify bit, as HoldConnectsTo does, lets it mend.
void SetBrokenBit(Connect* c, int32_t broken)
{
    bool on = (c->flags & kConnectNotify) || broken;
    c->flags = on ? (c->flags | kConnectBroken) : (c->flags & ~kConnectBroken);
}

void NoGroupCheck(EnumSym zgroup)
{
    if (zgroup == &zg::none) ZR_ERROR("ASSERT", "no group for connection\n");
}

// Needs the sentinel to exist; the callers test obj->connect before they come here. The new record
// goes between the sentinel and the former first record, so every linked record has a prev and
// unlinking needs no special case for the head.
void InsertAtHead(Snapper* obj, Connect* c)
{
    TouchHolder(obj);
    Connect* sentinel = obj->connect;
    c->prev = sentinel;
    c->next = sentinel->next;
    if (sentinel->next) sentinel->next->prev = c;
    sentinel->next = c;
}

// The first connection passing the test, or null.
template <class Test> Connect* FindConnect(const Snapper* obj, Test test)
{
    // As new records go in at the head, the newest match wins when several records share an angle
    // and group.
    for (Connect* c = First(obj); c; c = c->next)
        if (test(c)) return c;
    return nullptr;
}

Snapper* OtherOf(const Connect* c) { return c ? c->other : nullptr; }

// Unlinks and frees every connection of obj passing the test.
template <class Test> void UnlinkWhere(Snapper* obj, Test test)
{
    TouchHolder(obj);
    for (Connect* c = First(obj); c;) {
        // Read before the test, because UnlinkConnect frees c and its next could not be read
        // afterwards.
        Connect* next = c->next;
        if (test(c)) UnlinkConnect(c);
        c = next;
    }
}

Snap* FindSnapBy(const Snapper* obj, EnumSym name) { return FindSnap(obj, name); }

// Brings the records between obj and c's partner to state b in both lists, whatever their angle or
// group. Obj's other records to the partner are changed only when some reverse record was in the
// other state; if the partner's side already agrees, they stay as they are.
void SetBrokenPairs(Snapper* obj, Connect* c, int32_t b)
{
    Snapper* other = c->other;
    bool target = b != 0;
    TouchHolder(obj);
    if (other) TouchHolder(other);
    for (Connect* r = First(other); r; r = r->next) {
        if (r->other != obj || IsBroken(r) == target) continue;
        SetBrokenBit(r, b);
        for (Connect* s = First(obj); s; s = s->next)
            if (s->other == other && IsBroken(s) != target) SetBrokenBit(s, b);
    }
}

// Only flags change here, not links, so walking on after the pair update is sound. The test must
// not read the broken bit, since an earlier turn may have changed it for later records;
// SetBrokenAtPlaces exists for tests that do.
template <class Test> void SetBrokenWhere(Snapper* obj, int32_t b, Test test)
{
    for (Connect* c = First(obj); c; c = c->next) {
        if (!test(c)) continue;
        SetBrokenBit(c, b);
        SetBrokenPairs(obj, c, b);
    }
}

}  // namespace

// Compares within 1e-10 and treats 0 and a full turn as the same direction: 0 and
// 6.283185307179586 are equal. No other wrapping is done, so -0.5 and 5.783185 differ; angles are
// expected between 0 and a full turn.
int32_t IsConnectAngleEqual(double a, double b)
{
    if (std::fabs(a - b) < 1e-10) return 1;
    if (std::fabs(a) < 1e-10 && std::fabs(b - kTwoPi) < 1e-10) return 1;
    if (std::fabs(a - kTwoPi) < 1e-10 && std::fabs(b) < 1e-10) return 1;
    return 0;
}

Connect* NewConnect(Snapper* other, double angle, EnumSym zgroup, int32_t broken)
{
    // Zeroed memory leaves prev and next null until InsertAtHead links the record.
    auto* c = static_cast<Connect*>(std::calloc(1, sizeof(Connect)));
    c->other = other;
    c->angle = angle;
    c->zgroup = zgroup;
    c->flags = broken ? kConnectBroken : 0;
    return c;
}

// Adds obj's direction only and does not look for duplicates. An object without a sentinel is
// silently left without the connection.
void AddConnect(Snapper* obj, Snapper* other, double angle, EnumSym zgroup)
{
    NoGroupCheck(zgroup);
    if (!obj->connect) return;
    InsertAtHead(obj, NewConnect(other, angle, zgroup, 0));
    RecordConnectedPair(obj, other);
}

// A record in the deadpool does not count as known, so a fresh one is added beside it. A broken
// record does count, and it stays broken.
void AddConnectOnce(Snapper* obj, Snapper* other, double angle, EnumSym zgroup)
{
    Connect* known = FindConnect(obj, [&](const Connect* c) {
        return c->other == other && IsConnectAngleEqual(c->angle, angle) && c->zgroup == zgroup &&
               !InDeadpool(c->other);
    });
    if (!known) AddConnect(obj, other, angle, zgroup);
}

// Turns obj's angle into the opposite direction as seen from other: adding obj->rot leaves obj's
// frame, subtracting other->rot enters the other's. With both rotations 0, angle 0 gives 3π mod 2π
// = π, and π/2 gives 3.5π mod 2π = 1.5π. Angle π gives 0, or through rounding almost 2π, which
// IsConnectAngleEqual takes for 0. fmod keeps the sign of its argument, so the sum before the
// added 3π must not fall below -3π.
double ReverseConnectAngle(const Snapper* obj, double angle, const Snapper* other)
{
    return std::fmod(angle + obj->rot - other->rot + kThreePi, kTwoPi);
}

namespace {
// A connection made or taken away inside an undo step changes both objects: each is recorded as
// it was, so that redoing the step after undoing it finds both records of the pair again.
// Objects inserted by the step, edges and the step's own undoing are left alone.
void RecordConnectChange(Snapper* obj, Snapper* other)
{
    if (!GetOpenUndoStep() || IsUndoing() || IsUndoRestoring() || IsUndoSnapshotting()) return;
    for (Snapper* s : {obj, other})
        if (s && IsFullyAlive(s) && !IsEdge(s)) UndoChangeObj(s);
}
}  // namespace

void ConnectBoth(Snapper* obj, Snapper* other, double angle, EnumSym zgroup)
{
    NoGroupCheck(zgroup);
    // Must come before the lists change, as undo has to keep the state without the new pair.
    RecordConnectChange(obj, other);
    AddConnectOnce(obj, other, angle, zgroup);
    AddConnectOnce(other, obj, ReverseConnectAngle(obj, angle, other), zgroup);
}

// For callers that know obj has no record of other. If it had one at this place, a second would be
// added, CountConnectsAt would answer 2, and GetSnapConnect would take its slower path.
void ConnectBothUnlinked(Snapper* obj, Snapper* other, double angle, EnumSym zgroup)
{
    NoGroupCheck(zgroup);
    RecordConnectChange(obj, other);
    // No record of obj names other (the caller asked other's list): obj's list is not searched.
    AddConnect(obj, other, angle, zgroup);
    AddConnectOnce(other, obj, ReverseConnectAngle(obj, angle, other), zgroup);
}

void ConnectSnap(Snapper* obj, Snapper* other, Snap* snap, EnumSym zgroup)
{
    ConnectBoth(obj, other, snap->rot, zgroup);
    // Later lookups by snap compare a record's group with saveGroup, so without this the new
    // connection could not be found from its snap.
    snap->saveGroup = zgroup;
}

// Adds a single record as given: no reverse record, no duplicate check and no undo entry. Since
// each goes in at the head, records added in the order A, B, C are read back as C, B, A.
void AddStoredConnect(Snapper* obj, Snapper* other, double angle, EnumSym zgroup, int32_t broken,
                      int32_t notify)
{
    NoGroupCheck(zgroup);
    if (!obj->connect) return;
    Connect* c = NewConnect(other, angle, zgroup, broken);
    if (notify) c->flags |= kConnectNotify;
    InsertAtHead(obj, c);
}

// Frees the record as well, so the caller must have taken what it needs from it. It does not call
// TouchHolder; callers see to that.
void UnlinkConnect(Connect* c)
{
    if (c->prev) c->prev->next = c->next;
    if (c->next) c->next->prev = c->prev;
    std::free(c);
}

// Takes out this one record of obj, but every record of the partner that names obj in the same
// group, at any angle. The connection is freed on return.
void RemoveConnect(Snapper* obj, Connect* connect)
{
    RecordConnectChange(obj, connect->other);
    TouchHolder(obj);
    EnumSym zgroup = connect->zgroup;
    // For an object connected to itself both directions lie in one list. Clearing the partner's
    // side would then free connect itself, and UnlinkConnect below would free it a second time.
    if (connect->other != obj)
        UnlinkWhere(connect->other,
                    [&](const Connect* c) { return c->other == obj && c->zgroup == zgroup; });
    UnlinkConnect(connect);
}

void RemoveConnectsByGroup(Snapper* obj, EnumSym zgroup)
{
    // Each removal may take further records of this list (a snapper connected to itself).
    while (Connect* c = FindConnect(obj, [&](const Connect* r) { return r->zgroup == zgroup; }))
        RemoveConnect(obj, c);
}

void DisconnectPair(Snapper* obj, Snapper* other)
{
    RecordConnectChange(obj, other);
    UnlinkWhere(obj, [&](const Connect* c) { return c->other == other; });
    UnlinkWhere(other, [&](const Connect* c) { return c->other == obj; });
}

// Empties obj's own list and keeps the sentinel, so connections can be added again. Records in the
// partners' lists that name obj stay.
void ClearConnects(Snapper* obj)
{
    if (!obj->klass) ZR_ERROR("ASSERT", "obj already deleted");
    UnlinkWhere(obj, [](const Connect*) { return true; });
}

// Ends the list for good, sentinel included; afterwards AddConnect does nothing for obj. While a
// window is being cleared the partners' lists are not touched.
void FreeConnects(Snapper* obj)
{
    if (!obj->connect || !IsAlive(obj)) return;
    bool clearing = IsClearingWindow() != 0;
    for (Connect* c = First(obj); c;) {
        Connect* next = c->next;
        if (!clearing) {
            // A self connection is passed over because unlinking here would free records this loop
            // still has to visit. IsAlive looks only at the address, so it can be asked before the
            // partner's list is read.
            if (!c->other)
                ZR_ERROR("ASSERT", "bad connect");
            else if (c->other != obj && IsAlive(c->other))
                UnlinkWhere(c->other, [&](const Connect* r) { return r->other == obj; });
        }
        std::free(c);
        c = next;
    }
    std::free(obj->connect);
    // A null sentinel makes First answer an empty list and a second call return at once.
    obj->connect = nullptr;
}

// Finds the newest broken record at the snap's angle and group, then removes the broken records
// between the two objects in whatever group they are. Nothing happens when the snap has no broken
// connection.
void RemoveBrokenSnapConnect(Snapper* obj, Snap* snap)
{
    Connect* r = FindConnect(obj, [&](const Connect* c) {
        return IsBroken(c) && c->zgroup == snap->saveGroup &&
               IsConnectAngleEqual(c->angle, snap->rot);
    });
    if (!r) return;
    if (!IsBroken(r)) ZR_ERROR("ASSERT", "break inconsistency");
    Snapper* other = r->other;
    if (other != obj)
        UnlinkWhere(other, [&](const Connect* c) { return c->other == obj && IsBroken(c); });
    // Unlinked from the list now, freed at the end.
    if (r->prev) r->prev->next = r->next;
    // From here r is out of the list, so the loop below cannot meet and free it, while other stays
    // known through the local copy.
    if (r->next) r->next->prev = r->prev;
    for (Connect* c = First(obj); c;) {
        if (c->other == other && IsBroken(c)) {
            RemoveConnect(obj, c);
            // RemoveConnect has freed c, so its next is gone; the walk starts again from the head
            // until no match is left.
            c = First(obj);
            continue;
        }
        c = c->next;
    }
    std::free(r);
}

namespace {
// Replaces a broken connection at the snap by a new one to the same object. New records start with
// no flags, so the result is unbroken and no longer held by the notify bit. With anyGroup the
// broken records of other groups between the two objects go as well, but only the found record's
// group is connected again.
void Remake(Snapper* obj, Snap* snap, bool anyGroup)
{
    Connect* r = FindConnect(obj, [&](const Connect* c) {
        return IsBroken(c) && !InDeadpool(c->other) && c->zgroup == snap->saveGroup &&
               IsConnectAngleEqual(c->angle, snap->rot);
    });
    if (!r) return;
    Snapper* other = r->other;
    EnumSym zgroup = r->zgroup;
    auto matches = [&](const Connect* c, Snapper* far) {
        return c->other == far && IsBroken(c) && (anyGroup || c->zgroup == zgroup);
    };
    if (other != obj) UnlinkWhere(other, [&](const Connect* c) { return matches(c, obj); });
    if (r->prev) r->prev->next = r->next;
    if (r->next) r->next->prev = r->prev;
    for (Connect* c = First(obj); c;) {
        if (matches(c, other)) {
            RemoveConnect(obj, c);
            c = First(obj);
            continue;
        }
        c = c->next;
    }
    std::free(r);
    // Runs last: had the old reverse record still been there, AddConnectOnce could have taken it
    // as known and left it broken.
    ConnectSnap(obj, other, snap, zgroup);
}
}  // namespace

void RemakeSnapConnect(Snapper* obj, Snap* snap) { Remake(obj, snap, false); }
void RemakeSnapConnectAll(Snapper* obj, Snap* snap) { Remake(obj, snap, true); }

// Moves the connection found at angle to the snap's present angle, on both sides. With both
// rotations 0, moving from 0 to π/2 gives the partner a new record at 1.5π in place of the one at
// π. The new pair is unbroken even if the old one was broken.
void RemakeConnectAtAngle(Snapper* obj, double angle, Snap* snap)
{
    Connect* c = FindConnect(obj, [&](const Connect* c) {
        return !InDeadpool(c->other) && c->zgroup == snap->saveGroup &&
               IsConnectAngleEqual(c->angle, angle);
    });
    if (!c) return;
    // Partner and group are copied because RemoveConnect frees c.
    Snapper* other = c->other;
    EnumSym zgroup = c->zgroup;
    RemoveConnect(obj, c);
    ConnectSnap(obj, other, snap, zgroup);
}

// Hands out the sentinel, not a connection: the first record is its next. Null once the list has
// been freed.
Connect* GetObjConnects(const Snapper* obj) { return obj->connect; }

Snapper* GetConnectObj(const Connect* c) { return InDeadpool(c->other) ? nullptr : c->other; }

// Passes over broken records; FindConnectByAngleAny below is the same search with them included.
Snapper* FindConnectByAngle(const Snapper* obj, double angle, EnumSym zgroup)
{
    return OtherOf(FindConnect(obj, [&](const Connect* c) {
        return !IsBroken(c) && !InDeadpool(c->other) && c->zgroup == zgroup &&
               IsConnectAngleEqual(c->angle, angle);
    }));
}

Snapper* FindConnectByAngleAny(const Snapper* obj, double angle, EnumSym zgroup)
{
    return OtherOf(FindConnect(obj, [&](const Connect* c) {
        return !InDeadpool(c->other) && c->zgroup == zgroup && IsConnectAngleEqual(c->angle, angle);
    }));
}

// Changes the angle in obj's records only; the partners' records keep theirs. Records to objects
// in the deadpool are moved too, unlike in ReplaceConnectAngle, and the answer is the number
// changed.
int32_t ReangleConnections(Snapper* obj, double oldAngle, double newAngle, EnumSym zgroup)
{
    int32_t changed = 0;
    for (Connect* c = obj && obj->connect ? obj->connect->next : nullptr; c; c = c->next)
        if (c->zgroup == zgroup && IsConnectAngleEqual(c->angle, oldAngle)) {
            c->angle = newAngle;
            changed++;
            TouchHolder(obj);
        }
    return changed;
}

Snapper* FindUnbrokenConnectAtAngle(const Snapper* obj, double angle)
{
    return OtherOf(FindConnect(obj, [&](const Connect* c) {
        return !IsBroken(c) && !InDeadpool(c->other) && IsConnectAngleEqual(c->angle, angle);
    }));
}

Snapper* FindConnectAtAngle(const Snapper* obj, double angle)
{
    return OtherOf(FindConnect(obj, [&](const Connect* c) {
        return !InDeadpool(c->other) && IsConnectAngleEqual(c->angle, angle);
    }));
}

Snapper* FindConnectBySnapGroup(const Snapper* obj, double angle, const Snap* snap)
{
    return FindConnectByAngleAny(obj, angle, snap->saveGroup);
}

Snapper* GetSnapConnectRaw(const Snapper* obj, const Snap* snap)
{
    return FindConnectBySnapGroup(obj, snap->rot, snap);
}

Snapper* GetUnbrokenSnapConnect(const Snapper* obj, const Snap* snap)
{
    return FindConnectByAngle(obj, snap->rot, snap->saveGroup);
}

// One connection at the snap's place is simply returned. With two or more, angle and group cannot
// tell them apart, so the snaps of like class group and angle are tried for a matching attach, and
// the first attach found names the object. Without one the newest connection is the answer.
Snapper* GetSnapConnect(const Snapper* obj, const Snap* snap)
{
    if (CountConnectsAt(obj, snap->rot, snap->saveGroup) > 1)
        for (const Snap* s = obj->snap; s; s = s->next) {
            if (GetSnapClassGroup(s) != GetSnapClassGroup(snap) ||
                !IsConnectAngleEqual(s->rot, snap->rot))
                continue;
            if (Attach* attach = FindMatchingAttach(obj, s)) return attach->obj;
        }
    return FindConnectByAngleAny(obj, snap->rot, snap->saveGroup);
}

Snapper* GetSnapEdgeConnect(const Snapper* obj, const Snap* snap)
{
    return OtherOf(FindConnect(obj, [&](const Connect* c) {
        return c->zgroup == snap->saveGroup && IsConnectAngleEqual(c->angle, snap->rot) &&
               IsEdge(c->other);
    }));
}

// Each like snap is asked with its own saveGroup, so a connection made through another snap at the
// same angle is found even when its group differs from that of the given snap.
Snapper* GetCoincidentSnapConnect(const Snapper* obj, const Snap* snap)
{
    for (const Snap* s = obj->snap; s; s = s->next) {
        if (GetSnapClassGroup(s) != GetSnapClassGroup(snap) ||
            !IsConnectAngleEqual(s->rot, snap->rot))
            continue;
        if (Snapper* other = GetSnapConnectRaw(obj, s)) return other;
    }
    return nullptr;
}

void DropCoincidentSnapConnects(Snapper* obj, const Snap* snap)
{
    EnumSym group = GetSnapClassGroup(snap);
    double rot = snap->rot;
    // The drop may change the list: the like snaps are gathered first.
    std::vector<Snap*> like;
    for (Snap* s = obj->snap; s; s = s->next)
        if (GetSnapClassGroup(s) == group && IsConnectAngleEqual(s->rot, rot)) like.push_back(s);
    for (Snap* s : like) DeleteEdgeAtSnap(obj, s);
}

Snapper* GetConnectByGroup(const Snapper* obj, EnumSym zgroup)
{
    return OtherOf(FindConnect(
        obj, [&](const Connect* c) { return c->zgroup == zgroup && !InDeadpool(c->other); }));
}

// Looks at obj's list alone and counts broken records and partners in the deadpool as connected.
int32_t IsConnectedTo(const Snapper* obj, const Snapper* other)
{
    return FindConnect(obj, [&](const Connect* c) { return c->other == other; }) ? 1 : 0;
}

// Finds a partner that reaches obj through one of its own snaps. The partner's raw lookup must
// answer obj, so a newer connection at the same snap place hides it.
Snapper* GetSnapBackConnect(const Snapper* obj)
{
    for (Connect* c = First(obj); c; c = c->next) {
        if (IsBroken(c) || InDeadpool(c->other) || !c->other) continue;
        for (const Snap* s = c->other->snap; s; s = s->next)
            if (GetSnapConnectRaw(c->other, s) == obj) return c->other;
    }
    return nullptr;
}

namespace {
// The connection GetAttachConnect chooses.
Connect* AttachConnect(const Snapper* obj, const Attach* attach)
{
    EnumSym group = GetAttachZGroup(attach);
    for (Connect* c = First(obj); c; c = c->next) {
        if (c->zgroup != group || InDeadpool(c->other)) continue;
        switch (AttachKindOf(attach)) {
        case kAttachPoint:
            for (AttachAngle* r = static_cast<AttachPointData*>(attach->geometry)->snapAngles; r;
                 r = r->next)
                if (IsConnectAngleEqual(c->angle, r->angle)) return c;
            break;
        case kAttachLine:
            if (IsConnectAngleEqual(c->angle, GetAttachLineAngle(attach))) return c;
            break;
        case kAttachCurve:
            break;
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            break;
        }
    }
    return nullptr;
}
}  // namespace

Snapper* GetAttachConnect(const Snapper* obj, const Attach* attach)
{
    return OtherOf(AttachConnect(obj, attach));
}

int32_t IsAttachConnectBroken(const Snapper* obj, const Attach* attach)
{
    Connect* c = AttachConnect(obj, attach);
    // Broken is reported as -1, so callers should test for nonzero and not for 1. No connection at
    // all gives 0, the same as an unbroken one.
    return c && IsBroken(c) ? -1 : 0;
}

int32_t IsSnapConnectBroken(const Snapper* obj, const Snap* snap)
{
    Connect* c = FindConnect(obj, [&](const Connect* c) {
        return !InDeadpool(c->other) && c->zgroup == snap->saveGroup &&
               IsConnectAngleEqual(c->angle, snap->rot);
    });
    return c && IsBroken(c) ? -1 : 0;
}

Snapper* GetSnapNameConnect(const Snapper* obj, EnumSym snapName)
{
    Snap* snap = GetNamedSnap(obj, snapName, "GetSnapNameConnect");
    return snap ? GetSnapConnect(obj, snap) : nullptr;
}

// Looks through an edge to the object at its far end. For A - edge - B, asking A's snap finds the
// edge, then B, provided one of B's snaps leads back to that edge. If the snap's neighbour is no
// edge it is returned itself; an edge with no such far object gives null.
Snapper* GetSnapNamePastEdgeConnect(const Snapper* obj, EnumSym snapName)
{
    Snap* snap = GetNamedSnap(obj, snapName, "GetSnapNamePastEdgeConnect");
    Snapper* near = snap ? GetSnapConnect(obj, snap) : nullptr;
    if (!IsEdge(near)) return near;
    for (Connect* c = First(near); c; c = c->next) {
        if (IsBroken(c) || c->other == obj || !c->other || InDeadpool(c->other)) continue;
        for (const Snap* s = c->other->snap; s; s = s->next)
            if (GetSnapConnectRaw(c->other, s) == near) return c->other;
    }
    return nullptr;
}

Snapper* GetAttachNameConnect(const Snapper* obj, EnumSym attachName)
{
    Attach* attach = FindAttachChecked(obj, attachName, "GetAttachNameConnect");
    return attach ? GetAttachConnect(obj, attach) : nullptr;
}

void SetConnectAngle(Snapper* obj, double angle, const Snap* snap)
{
    for (Connect* c = First(obj); c; c = c->next)
        if (!InDeadpool(c->other) && c->zgroup == snap->saveGroup &&
            IsConnectAngleEqual(c->angle, angle))
            c->angle = snap->rot;
}

void ReplaceConnectAngle(Snapper* obj, double oldAngle, double newAngle, EnumSym zgroup)
{
    for (Connect* c = First(obj); c; c = c->next)
        if (!InDeadpool(c->other) && c->zgroup == zgroup && IsConnectAngleEqual(c->angle, oldAngle))
            c->angle = newAngle;
}

// Changes every record at this angle and group, whichever object it leads to. Breaking includes
// partners in the deadpool; mending leaves them as they are.
void SetConnectsBroken(Snapper* obj, double angle, EnumSym zgroup, int32_t broken)
{
    SetBrokenWhere(obj, broken, [&](const Connect* c) {
        return c->zgroup == zgroup && IsConnectAngleEqual(c->angle, angle) &&
               (broken || !InDeadpool(c->other));
    });
}

// The narrower form: where several objects share one angle and group, only the records to other
// are selected.
void SetConnectsBrokenTo(Snapper* obj, Snapper* other, double angle, EnumSym zgroup, int32_t broken)
{
    SetBrokenWhere(obj, broken, [&](const Connect* c) {
        return c->other == other && !InDeadpool(other) && c->zgroup == zgroup &&
               IsConnectAngleEqual(c->angle, angle);
    });
}

void BreakConnectAt(Snapper* obj, double angle, EnumSym zgroup)
{
    SetConnectsBroken(obj, angle, zgroup, 1);
}
void MendConnectAt(Snapper* obj, double angle, EnumSym zgroup)
{
    SetConnectsBroken(obj, angle, zgroup, 0);
}

namespace {
void SetSnapBroken(Snapper* obj, const Snap* snap, int32_t b)
{
    // Callers pass on their lookup results unchecked, so a null snap ends here.
    if (!snap) return;
    SetConnectsBrokenTo(obj, GetSnapConnect(obj, snap), snap->rot, snap->saveGroup, b);
}
}  // namespace

void BreakSnapConnect(Snapper* obj, const Snap* snap) { SetSnapBroken(obj, snap, 1); }
void MendSnapConnect(Snapper* obj, const Snap* snap) { SetSnapBroken(obj, snap, 0); }

void BreakSnapNameConnect(Snapper* obj, EnumSym snapName)
{
    SetSnapBroken(obj, GetNamedSnap(obj, snapName, "BreakSnapNameConnect"), 1);
}

void MendSnapNameConnect(Snapper* obj, EnumSym snapName)
{
    SetSnapBroken(obj, GetNamedSnap(obj, snapName, "MendSnapNameConnect"), 0);
}

void SafeBreakSnapNameConnect(Snapper* obj, EnumSym snapName)
{
    SetSnapBroken(obj, FindSnapBy(obj, snapName), 1);
}
void SafeMendSnapNameConnect(Snapper* obj, EnumSym snapName)
{
    SetSnapBroken(obj, FindSnapBy(obj, snapName), 0);
}

void SetAttachConnectsBroken(Snapper* obj, const Attach* attach, int32_t broken)
{
    if (!attach) return;
    EnumSym group = GetAttachZGroup(attach);
    switch (AttachKindOf(attach)) {
    case kAttachPoint:
        // A point attach has a list of angles, and the connections at each of them are set in
        // turn.
        for (AttachAngle* r = static_cast<AttachPointData*>(attach->geometry)->snapAngles; r;
             r = r->next)
            SetConnectsBroken(obj, r->angle, group, broken);
        break;
    case kAttachLine:
        SetConnectsBroken(obj, GetAttachLineAngle(attach), group, broken);
        break;
    case kAttachCurve:
        break;
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        break;
    }
}

void BreakAttachNameConnect(Snapper* obj, EnumSym attachName)
{
    SetAttachConnectsBroken(obj, FindAttachChecked(obj, attachName, "BreakAttachNameConnect"), 1);
}

void MendAttachNameConnect(Snapper* obj, EnumSym attachName)
{
    SetAttachConnectsBroken(obj, FindAttachChecked(obj, attachName, "MendAttachNameConnect"), 0);
}

void SafeBreakAttachNameConnect(Snapper* obj, EnumSym attachName)
{
    SetAttachConnectsBroken(obj, FindAttach(obj, attachName), 1);
}

void SafeMendAttachNameConnect(Snapper* obj, EnumSym attachName)
{
    SetAttachConnectsBroken(obj, FindAttach(obj, attachName), 0);
}

namespace {
// The (angle, zgroup) places of the connections passing the test, gathered first: changing one
// place changes the bits the test reads.
template <class Test> void SetBrokenAtPlaces(Snapper* obj, int32_t b, Test test)
{
    std::vector<std::pair<double, EnumSym>> places;
    for (Connect* c = First(obj); c; c = c->next)
        if (test(c)) places.emplace_back(c->angle, c->zgroup);
    for (auto& [angle, zgroup] : places) SetConnectsBroken(obj, angle, zgroup, b);
}
}  // namespace

void SetConnectsToBroken(Snapper* obj, Snapper* other, int32_t broken)
{
    SetBrokenAtPlaces(obj, broken, [&](const Connect* c) { return c->other == other; });
}

void SetAllConnectsBroken(Snapper* obj, int32_t broken)
{
    // Breaking takes the place of every connection; mending needs only the places that hold a
    // broken one.
    SetBrokenAtPlaces(obj, broken, [&](const Connect* c) { return broken || IsBroken(c); });
}

void SetConnectsBrokenByGroup(Snapper* obj, EnumSym zgroup, int32_t broken)
{
    SetBrokenWhere(obj, broken,
                   [&](const Connect* c) { return c->zgroup == zgroup && !InDeadpool(c->other); });
}

void BreakConnectsByGroup(Snapper* obj, EnumSym zgroup)
{
    SetConnectsBrokenByGroup(obj, zgroup, 1);
}
void MendConnectsByGroup(Snapper* obj, EnumSym zgroup) { SetConnectsBrokenByGroup(obj, zgroup, 0); }

// The MultiSelect group only picks the partners: all connections to them, in any group, are then
// set.
void SetMultiSelectConnectsBroken(Snapper* obj, int32_t broken)
{
    std::vector<Snapper*> others;
    for (Connect* c = First(obj); c; c = c->next)
        if (c->zgroup == &zg::MultiSelect) others.push_back(c->other);
    for (Snapper* other : others) SetConnectsToBroken(obj, other, broken);
}

// Holding sets the notify bit with the broken bit, so later mending calls leave these records
// broken until a call with hold 0 clears both. Only obj's own records change.
void HoldConnectsTo(Snapper* obj, Snapper* other, int32_t hold)
{
    for (Connect* c = First(obj); c; c = c->next) {
        if (c->other != other) continue;
        if (hold)
            c->flags |= kConnectBroken | kConnectNotify;
        else
            c->flags &= ~(kConnectBroken | kConnectNotify);
    }
}

namespace {
// Counts records, not objects: two connections to one partner in different groups count as 2. A
// null object or one in the deadpool counts 0, and partners in the deadpool are left out before
// the test sees them.
template <class Test> int32_t CountWhere(const Snapper* obj, Test test)
{
    if (!obj || InDeadpool(obj)) return 0;
    int32_t n = 0;
    for (Connect* c = First(obj); c; c = c->next)
        if (!InDeadpool(c->other) && test(c)) n++;
    return n;
}
}  // namespace

int32_t CountConnects(const Snapper* obj)
{
    return CountWhere(obj, [](const Connect*) { return true; });
}

int32_t CountConnectsAt(const Snapper* obj, double angle, EnumSym zgroup)
{
    return CountWhere(obj, [&](const Connect* c) {
        return c->zgroup == zgroup && IsConnectAngleEqual(c->angle, angle);
    });
}

int32_t CountConnectsIf(const Snapper* obj, SnapperPredicate predicate)
{
    return CountWhere(obj, [&](const Connect* c) { return predicate(c->other) != 0; });
}

// Counts partners that pass predicate and have at least two connections passing second. The
// partner's connection back to obj is one of these if obj itself passes.
int32_t CountConnectsIf2(const Snapper* obj, SnapperPredicate predicate, SnapperPredicate second)
{
    return CountWhere(obj, [&](const Connect* c) {
        return predicate(c->other) && CountConnectsIf(c->other, second) > 1;
    });
}

int32_t CountNonEdgeConnects(const Snapper* obj)
{
    return CountWhere(obj, [](const Connect* c) { return !IsEdge(c->other); });
}

int32_t CountUnbrokenNonEdgeConnects(const Snapper* obj)
{
    return CountWhere(obj, [](const Connect* c) { return !IsEdge(c->other) && !IsBroken(c); });
}

int32_t CountBrokenConnects(const Snapper* obj)
{
    return CountWhere(obj, [](const Connect* c) { return IsBroken(c); });
}

int32_t CountUnbrokenConnects(const Snapper* obj)
{
    return CountWhere(obj, [](const Connect* c) { return !IsBroken(c); });
}

// The set is made on first use, so registering also works again after FreeAliveSet.
void RegisterAlive(const Snapper* obj)
{
    if (!gAlive) gAlive = new AddressSet;
    gAlive->Add(obj);
}

void UnregisterAlive(const Snapper* obj)
{
    if (gAlive) gAlive->Remove(obj);
}

// Compares the address and does not read through it, so it may be asked about an object already
// freed. If a new registered object has since taken that address, the answer is 1.
int32_t IsAlive(const void* address) { return gAlive && gAlive->Has(address) ? 1 : 0; }

int32_t IsFullyAlive(const Snapper* obj)
{
    // The order matters: klass may be read only once the address is known to be alive.
    return obj && IsAlive(obj) && obj->klass && !InDeadpool(obj) ? 1 : 0;
}

void FreeAliveSet()
{
    delete gAlive;
    // With the set gone IsAlive answers 0 for everything, so FreeConnects returns without freeing
    // and UnregisterAlive does nothing.
    gAlive = nullptr;
}
