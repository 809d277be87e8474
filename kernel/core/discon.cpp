#include "kernel/core/discon.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

ZR_SOURCE_NAME("kernel/core/discon");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr int32_t kSnapSlotReleased = 16;
constexpr int32_t kSnapSlotBroken = 24;

DisconnectEntry* gLoose = nullptr;    // newest first
DisconnectEntry* gNotices = nullptr;  // in order; snap is a private copy

int32_t gCursorMode = 3;
int32_t gRememberedMode = 0;
int32_t gPutPending = 0;

void CallSnapSlot(Snap* snap, int32_t slot)
{
    if (!snap || !snap->snapClass) return;
    auto fn = reinterpret_cast<void (*)(Snap*)>(SnapClassSlots(snap->snapClass)[slot]);
    if (fn) fn(snap);
}

Connect* FirstConnect(const Snapper* obj)
{
    return obj && obj->connect ? obj->connect->next : nullptr;
}

bool IsBrokenConnect(const Connect* c) { return (c->flags & kConnectBroken) != 0; }

Snapper* AliveMember(HashSet* set, Snapper* preferred)
{
    if (IsInHashSet(set, reinterpret_cast<intptr_t>(preferred)) && IsFullyAlive(preferred))
        return preferred;
    for (int b = 0; b <= set->mask; ++b)
        for (auto* link = static_cast<HashLink*>(set->buckets[b]); link; link = link->next)
            if (IsFullyAlive(reinterpret_cast<Snapper*>(link->key)))
                return reinterpret_cast<Snapper*>(link->key);
    return nullptr;
}

// A drag takes its whole joined set out of the spatial grid. When a disconnection leaves part of
// that set behind, the part that is not dragged goes back into the grid, or it would be neither
// drawn nor found again.
void RegridUndragged(HashSet* set)
{
    std::vector<Snapper*> members;
    for (int b = 0; b <= set->mask; ++b)
        for (auto* link = static_cast<HashLink*>(set->buckets[b]); link; link = link->next) {
            auto* member = reinterpret_cast<Snapper*>(link->key);
            if (IsAnimating(member)) return;
            if (IsFullyAlive(member)) members.push_back(member);
        }
    if (!ModelHooks().putInGrid) return;
    for (Snapper* member : members) ModelHooks().putInGrid(member);
}

int32_t InsertEdges(Snapper* obj)
{
    return ModelHooks().insertEdges ? ModelHooks().insertEdges(obj) : 0;
}

void UnmarkConnected(Snapper* obj)
{
    if (ModelHooks().unmarkConnected) ModelHooks().unmarkConnected(obj);
}

void SetSelectObj(Snapper* obj, Snap* snap)
{
    if (ModelHooks().setSelectObj) ModelHooks().setSelectObj(obj, snap);
}

void ShowCanvasCursor(int32_t kind)
{
    if (!IsScreenUpdateEnabled()) return;
    if (ZrWidget canvas = ZrGetWidgetExact("ZR", "Main", "DrawCanvas"))
        ZrSetWidgetCursor(canvas, kind);
}

void FreeEntries(DisconnectEntry* list, bool ownSnaps)
{
    while (list) {
        DisconnectEntry* next = list->next;
        if (ownSnaps && list->snap) {
            DropSnapClass(list->snap->snapClass);
            std::free(list->snap);
        }
        std::free(list);
        list = next;
    }
}

}  // namespace

void NotifyBrokenSnaps(Snapper* obj, Snapper* other, const Connect* connect)
{
    for (Snap* p = obj->snap; p; p = p->next) {
        if (GetSnapState(p) != 5 || p->saveGroup != connect->zgroup ||
            !IsConnectAngleEqual(p->rot, connect->angle))
            continue;
        if (CountConnectsAt(obj, p->rot, p->saveGroup) < 2) {
            CallSnapSlot(p, kSnapSlotBroken);
        } else {
            Attach* attach = FindMatchingAttach(obj, p);
            if (attach && attach->obj == other) CallSnapSlot(p, kSnapSlotBroken);
        }
    }
}

void NotifyBrokenConnects(Snapper* obj, Snapper* other)
{
    if (!obj || !other) return;
    for (Connect* c = FirstConnect(obj); c; c = c->next) {
        if (!IsBrokenConnect(c) || c->other != other) continue;
        NotifyBrokenSnaps(obj, other, c);
        for (Connect* d = FirstConnect(other); d; d = d->next)
            if (IsBrokenConnect(d) && d->other == obj) NotifyBrokenSnaps(other, obj, d);
    }
}

void QueueLooseSnap(Snapper* obj, Snapper* other, Snap* snap)
{
    double a = ReverseConnectAngle(obj, snap->rot, other);
    auto* entry = static_cast<DisconnectEntry*>(std::calloc(1, sizeof(DisconnectEntry)));
    *entry =
        DisconnectEntry {gLoose, obj, other, snap, FindShownSnapAtAngle(other, a, snap->saveGroup)};
    gLoose = entry;
}

void QueueLooseSnapsOf(Snapper* obj)
{
    for (Snap* p = obj->snap; p; p = p->next) {
        if (GetSnapState(p) != 7) continue;
        if (Snapper* other = GetSnapConnect(obj, p)) QueueLooseSnap(obj, other, p);
    }
}

void QueueLooseSnaps(Snapper* obj)
{
    if (!obj) return;
    pseq* set = GetConnectedSet(obj, 1, 0, 1, 0);
    for (int i = set->first; i <= set->last; ++i) {
        auto* m = static_cast<Snapper*>(set->cells[i]);
        if (IsFullyAlive(m)) QueueLooseSnapsOf(m);
    }
    DeleteSeq(set);
}

void ReleaseLooseSnaps()
{
    DisconnectEntry* list = gLoose;
    gLoose = nullptr;
    for (DisconnectEntry* e = list; e; e = e->next) {
        Snapper* m = e->obj;
        Snapper* x = e->other;
        Snap* p = e->snap;
        // An object deleted by an earlier release has no snaps left to free.
        if (!IsAlive(m) || !m->klass || !IsAlive(x) || !x->klass) continue;
        if (!(p->flags & kSnapForcedLoose) && IsInConnectedSet(m, x)) continue;
        p->flags &= ~kSnapForcedLoose;
        RemoveBrokenSnapConnect(m, p);
        CallSnapSlot(p, kSnapSlotReleased);
        ActivateAttachesAtAngle(m, p->rot, p->saveGroup);
        ActivateAttachesAtAngle(x, ReverseConnectAngle(m, p->rot, x), p->saveGroup);
        p->saveGroup = &zg::none;
        QueueDisconnectNotice(DisconnectEntry {nullptr, m, x, p, e->otherSnap});
        QueueDisconnectNotice(DisconnectEntry {nullptr, x, m, e->otherSnap, p});
    }
    FreeEntries(list, false);
}

void QueueDisconnectNotice(const DisconnectEntry& e)
{
    DisconnectEntry** tail = &gNotices;
    for (DisconnectEntry* n = gNotices; n; n = n->next) {
        tail = &n->next;
        if (n->obj != e.obj || n->other != e.other) continue;
        if (!n->snap && !e.snap) return;
        if (n->snap && e.snap && IsConnectAngleEqual(n->snap->rot, e.snap->rot) &&
            GetSnapClassGroup(n->snap) == GetSnapClassGroup(e.snap))
            return;
    }
    auto* copy = static_cast<DisconnectEntry*>(std::calloc(1, sizeof(DisconnectEntry)));
    *copy = e;
    copy->next = nullptr;
    if (e.snap) {
        copy->snap = static_cast<Snap*>(std::malloc(sizeof(Snap)));
        *copy->snap = *e.snap;
        // The notice may outlive the snap it was made from.
        HoldSnapClass(copy->snap->snapClass);
    }
    *tail = copy;
}

void SendDisconnectNotices(Snapper* obj)
{
    DisconnectEntry* list = gNotices;
    gNotices = nullptr;
    HashSet* group = GetGroupHashSet(obj, 16);
    // Those outside the snapper's group first, then those inside it.
    for (int inside = 0; inside < 2; ++inside)
        for (DisconnectEntry* n = list; n; n = n->next) {
            Snapper* y = n->other;
            if ((IsInHashSet(group, reinterpret_cast<intptr_t>(y)) != 0) != (inside != 0)) continue;
            // A class told earlier may have deleted the object outright.
            if (!IsAlive(y) || !y->klass) continue;
            auto fn = reinterpret_cast<void (*)(Snapper*, Snapper*, Snap*)>(
                ClassSlots(ObjClass(y))[kSlotDisconnected]);
            if (fn) fn(y, n->obj, n->otherSnap);
        }
    DeleteHash(group);
    FreeEntries(list, true);
}

int32_t TryDisconnect(Snapper* obj, Snapper* other, Snap* snap, double distance,
                      int32_t selectOther)
{
    if (!obj || !other) {
        ZR_ERROR("ASSERT", "TryDisconnect nil parameters");
        return 0;
    }
    double a0 = snap ? snap->rot : 0;
    bool stillJoined = IsInConnectedSet(obj, other) != 0;
    NotifyBrokenConnects(obj, other);
    if (stillJoined) return 0;
    QueueLooseSnaps(obj);
    if (!other->klass) ZR_ERROR("ASSERT", "TryDisconnect inconsistency");
    QueueLooseSnaps(other);
    EraseConnectedSet(obj);
    if (selectOther && ModelHooks().clearSelectObj) ModelHooks().clearSelectObj(obj);
    double b = std::fmod(obj->rot + kPi + a0, kTwoPi);
    MoveConnected(obj, MakePoint(std::cos(b) * distance, std::sin(b) * distance), 0);
    ReleaseLooseSnaps();
    HashSet* groupA = GetGroupHashSet(obj, 32);
    HashSet* groupB = GetGroupHashSet(other, 32);
    SendDisconnectNotices(obj);
    Snapper* mA = AliveMember(groupA, obj);
    Snapper* mB = AliveMember(groupB, other);
    RegridUndragged(groupA);
    RegridUndragged(groupB);
    DeleteHash(groupA);
    DeleteHash(groupB);
    if (mA) {
        InsertEdges(mA);
        if (selectOther) UnmarkConnected(mA);
    }
    if (mB) {
        InsertEdges(mB);
        if (mA && !selectOther) UnmarkConnected(mB);
    }
    if (Snapper* chosen = selectOther ? mB : mA) SetSelectObj(chosen, nullptr);
    return 1;
}

int32_t ForceLoopDisconnect(Snapper* obj, Snap* snap, Snapper* side)
{
    Snapper* other = GetSnapConnect(obj, snap);
    BreakSnapConnect(obj, snap);
    NotifyBrokenConnects(obj, other);
    snap->flags |= kSnapForcedLoose;
    if (other && !IsInConnectedSet(obj, other)) UnmarkConnected(side ? obj : other);
    SetSelectObj(obj, snap);
    QueueLooseSnaps(obj);
    if (other && !other->klass) ZR_ERROR("ASSERT", "ForceLoopDisconnect inconsistency");
    QueueLooseSnaps(other);
    ReleaseLooseSnaps();
    SendDisconnectNotices(obj);
    return InsertEdges(obj);
}

int32_t DisconnectAndDelete(Snapper* obj)
{
    for (Connect* c = FirstConnect(obj); c; c = c->next) {
        Snapper* far = c->other;
        if (IsBrokenConnect(c) || !far || IsInDeadpool(far)) continue;
        for (Snap* p = far->snap; p; p = p->next) {
            if (!(p->flags & kSnapPairCurrent) || GetSnapEdgeConnect(far, p) != obj) continue;
            CallSnapSlot(p, kSnapSlotReleased);
            ActivateAttachesAtAngle(far, std::fmod(p->rot + kPi, kTwoPi), p->saveGroup);
        }
    }
    return PutInDeadpool(obj, 1);
}

int32_t GetCursorMode() { return gCursorMode; }

void PutCursorMode(int32_t mode)
{
    gPutPending = 1;
    gRememberedMode = gCursorMode;
    gCursorMode = mode;
    ShowCanvasCursor(mode);
}

void RestoreCursorMode()
{
    ShowCanvasCursor(ZR_CURSOR_ARROW);
    if (gPutPending) {
        gCursorMode = gRememberedMode;
        gPutPending = 0;
    }
}

void RefreshCursorMode() { ShowCanvasCursor(gCursorMode); }

void ResetCursorMode()
{
    gCursorMode = 3;
    gRememberedMode = 0;
    gPutPending = 0;
}

void EnableAllSnaps(Snapper* obj)
{
    for (Snap* s = obj->snap; s; s = s->next) s->flags |= kSnapEnabled;
}

void EnableOnlySnap(Snapper* obj, Snap* snap)
{
    for (Snap* s = obj->snap; s; s = s->next)
        if (s != snap) s->flags &= ~kSnapEnabled;
}

void PutSnapEnabled(Snap* snap, int32_t on)
{
    if (!snap) return;
    if (on & 1)
        snap->flags |= kSnapEnabled;
    else
        snap->flags &= ~kSnapEnabled;
}
