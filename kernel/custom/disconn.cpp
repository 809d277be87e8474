#include "kernel/custom/disconn.h"

#include <algorithm>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"

ZR_SOURCE_NAME("kernel/custom/disconn");

namespace {

constexpr int32_t kSnapSlotPress = 8;
constexpr int32_t kSnapSlotRelease = 11;

int32_t gCount = 0;

// The snap's drawing position to its class's press and release handlers.
void PassPos(Snap* snap)
{
    PointValue p = TransformObjPos(snap->obj, snap->p);
    SnapMethod* slots = SnapClassSlots(snap->snapClass);
    if (auto press = reinterpret_cast<void (*)(Snap*, PointValue)>(slots[kSnapSlotPress]))
        press(snap, p);
    if (auto release = reinterpret_cast<void (*)(Snap*, PointValue)>(slots[kSnapSlotRelease])) {
        // Lowered again on every way out, a long jump too.
        struct Blocked {
            Blocked() { BlockSnapClick(1); }
            ~Blocked() { BlockSnapClick(-1); }
        } blocked;
        release(snap, p);
    }
}

// Each snap of obj connected to target (any snapper when target is null); stops once obj dies.
void UpdateSnapsOf(Snapper* obj, const Snapper* target)
{
    for (Snap* snap = obj->snap; snap && IsFullyAlive(obj); snap = snap->next) {
        Snapper* connected = GetSnapConnect(obj, snap);
        if (target ? connected == target : connected != nullptr) PassPos(snap);
    }
}

}  // namespace

void SetAutoDisconnecting()
{
    gCount++;
    BlockScreenUpdate();
}

int32_t ResetAutoDisconnecting()
{
    // An unpaired reset would leave the count negative and unblock updates that another block
    // still holds back; it reports and stays at 0.
    if (--gCount < 0) {
        gCount = 0;
        ZR_ERROR("ERROR", "ResetAutoDisconnecting called to many times");
        return IsScreenUpdateEnabled() ? 0 : 1;
    }
    UnblockScreenUpdate();
    return IsScreenUpdateEnabled() ? 0 : 1;
}

int32_t IsAutoDisconnecting() { return gCount; }

int32_t UpdateSnapPos(Snap* snap)
{
    if (!snap || !IsSnapConnected(snap)) return 0;
    SetAutoDisconnecting();
    PassPos(snap);
    return ResetAutoDisconnecting();
}

int32_t UpdateNeighborSnapPos(Snapper* obj)
{
    SetAutoDisconnecting();
    // Several connections to one neighbour update its snaps once.
    std::vector<Snapper*> near;
    for (Connect* c = GetObjConnects(obj); c; c = c->next)
        if (std::find(near.begin(), near.end(), GetConnectObj(c)) == near.end())
            near.push_back(GetConnectObj(c));
    for (Snapper* n : near) {
        if (!n || !IsAlive(n)) continue;
        if (IsEdge(n) && IsFullyAlive(n)) {
            std::vector<Snapper*> beyond;
            for (Connect* c = GetObjConnects(n); c; c = c->next) beyond.push_back(GetConnectObj(c));
            for (Snapper* b : beyond) {
                if (!IsFullyAlive(n)) break;
                if (b && b != obj && IsAlive(b) && IsFullyAlive(b)) UpdateSnapsOf(b, n);
            }
        }
        if (IsAlive(n) && IsFullyAlive(n)) UpdateSnapsOf(n, obj);
    }
    if (IsAlive(obj) && IsFullyAlive(obj)) UpdateSnapsOf(obj, nullptr);
    return ResetAutoDisconnecting();
}
