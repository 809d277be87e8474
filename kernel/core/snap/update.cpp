// The snap update after changes: snap states and saved groups follow the connections a snapper
// has; snaps blocked by a connected attach of their own snapper are switched off and on again;
// point attaches that yield to a connected snap follow the connections.
#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

ZR_SOURCE_NAME("kernel/core/snap/update");

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kThreePi = 9.42477796076938;

void CallSnapSlot(Snap* snap, int32_t slot)
{
    if (SnapMethod m = SnapClassSlots(snap->snapClass)[slot])
        reinterpret_cast<void (*)(Snap*)>(m)(snap);
}

// FullyOn and FullyOff are not opposites: a shown snap with just one of the off flags is neither,
// and UpdateSnapActivation leaves it alone.
bool FullyOn(const Snap* s)
{
    return (s->flags & kSnapShow) &&
           !(s->flags & (kSnapNeverConnect | kSnapInactiveAnimation | kSnapDeactivated));
}

bool FullyOff(const Snap* s)
{
    constexpr uint32_t off = kSnapNeverConnect | kSnapInactiveAnimation | kSnapDeactivated;
    return !(s->flags & kSnapShow) && (s->flags & off) == off;
}

}  // namespace

void ReconnectSnaps(Snapper* obj)
{
    for (Snap* s = obj->snap; s; s = s->next) {
        if (s->flags & kSnapNeverConnect) continue;
        if (Snapper* far = GetSnapConnect(obj, s))
            ReconnectSnapTo(obj, s, far);
        else
            DisconnectSnap(obj, s);
    }
}

void DisconnectSnap(Snapper* obj, Snap* snap)
{
    int32_t state = GetSnapState(snap);
    // In any state but 5 and 7 the call does nothing, so ReconnectSnaps can make it for each
    // unconnected snap.
    if (state != 5 && state != 7) return;
    // The attaches are found by the saved group, so this must run before FreeSnapsAtAngle resets
    // that group to none.
    ActivateAttachesAtAngle(obj, snap->rot, snap->saveGroup);
    FreeSnapsAtAngle(obj, snap);
    CallSnapSlot(snap, 18);
}

// An edge counts as a connection only when at least two objects that are not edges are connected
// to it; with fewer the snap is treated as disconnected. State 7 returns before that test, so from
// here DisconnectSnap can act on state 5 alone.
void ReconnectSnapTo(Snapper* obj, Snap* snap, Snapper* far)
{
    if (GetSnapState(snap) == 7) return;
    if (!IsEdge(far) || CountNonEdgeConnects(far) >= 2)
        RestoreSnapConnection(obj, snap, far);
    else
        DisconnectSnap(obj, snap);
}

void RestoreSnapConnection(Snapper* obj, Snap* snap, Snapper* far)
{
    // Slot 20 runs first, because the group used below is the one the snap holds after that call.
    CallSnapSlot(snap, 20);
    ShareSaveGroupAtAngle(obj, snap, snap->rot);
    // Turns the snap's direction by half a turn and into far's frame; the extra full turn keeps
    // the sum positive for angles within one turn. In degrees, a snap at 90 on an object at 0 with
    // far at 180 gives 90 - 180 + 540 = 450, so 90.
    double a = std::fmod(snap->rot + obj->rot - far->rot + kThreePi, kTwoPi);
    DeactivateAttachesAtAngle(far, a, snap->saveGroup);
}

// Snaps of the same class group at the angle take over the snap's group, but only while theirs is
// none, so a group already held is not overwritten. The assignment follows slot 20 and so replaces
// whatever the slot stored there.
void ShareSaveGroupAtAngle(Snapper* obj, Snap* snap, double angle)
{
    for (Snap* s = obj->snap; s; s = s->next) {
        if (GetSnapClassGroup(s) != GetSnapClassGroup(snap) ||
            !IsConnectAngleEqual(s->rot, angle) || s->saveGroup != &zg::none)
            continue;
        CallSnapSlot(s, 20);
        s->saveGroup = snap->saveGroup;
    }
}

// Without a list nothing blocks, and the entry any matches every type.
int32_t SnapClassBlocksType(const Snap* snap, EnumSym type)
{
    pseq* types = snap->snapClass->blockingTypes;
    if (!types) return 0;
    for (int i = types->first; i <= types->last; i++) {
        auto t = static_cast<EnumSym>(types->cells[i]);
        if (t == type || t == &zt::any) return 1;
    }
    return 0;
}

int32_t IsBlockingAt(Snapper* obj, Snap* snap, Attach* attach, double angle)
{
    return IsConnectAngleEqual(angle, snap->rot) && SnapClassBlocksType(snap, attach->type) &&
                   GetAttachConnect(obj, attach)
               ? 1
               : 0;
}

// A point attach can block at several angles, a line attach at its one angle, a curve attach at
// none.
int32_t IsSnapBlockedByAttach(Snapper* obj, Snap* snap)
{
    for (Attach* a = obj->attach; a; a = a->next) {
        switch (AttachKindOf(a)) {
        case kAttachPoint:
            for (AttachAngle* r = static_cast<AttachPointData*>(a->geometry)->snapAngles; r;
                 r = r->next)
                if (IsBlockingAt(obj, snap, a, r->angle)) return 1;
            break;
        case kAttachLine:
            if (IsBlockingAt(obj, snap, a, GetAttachLineAngle(a))) return 1;
            break;
        case kAttachCurve:
            break;
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            break;
        }
    }
    return 0;
}

void UpdateSnapActivation(Snapper* obj)
{
    bool changed = false;
    for (Snap* p = obj->snap; p; p = p->next) {
        int32_t state = GetSnapState(p);
        // Only snaps in state 1 or 3 whose class has a list of blocking types are switched here.
        if (!p->snapClass->blockingTypes || (state != 1 && state != 3)) continue;
        bool blocked = IsSnapBlockedByAttach(obj, p) != 0;
        if (blocked && FullyOn(p)) {
            PutSnapActiveState(p, 0);
            changed = true;
        } else if (!blocked && FullyOff(p)) {
            PutSnapActiveState(p, 1);
            changed = true;
        }
    }
    if (changed) RedrawSnapper(obj, 1);
}

// A point attach with kAttachAutoActive is switched off by one connection at any of its snap
// angles and on when there is none, so an empty angle list means on. Line and curve attaches are
// left as they are.
void UpdateAttachActivation(Snapper* obj)
{
    bool handled = false;
    for (Attach* a = obj->attach; a; a = a->next) {
        if (!(a->info->flags & kAttachAutoActive)) continue;
        switch (AttachKindOf(a)) {
        case kAttachPoint: {
            int32_t on = 1;
            for (AttachAngle* r = static_cast<AttachPointData*>(a->geometry)->snapAngles; r;
                 r = r->next)
                if (FindConnectAtAngle(obj, r->angle)) {
                    on = 0;
                    break;
                }
            PutAttachActive(a, on);
            handled = true;
            break;
        }
        case kAttachLine:
        case kAttachCurve:
            break;
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            break;
        }
    }
    if (handled) RedrawSnapper(obj, 1);
}
