#include "kernel/core/rotated.h"

#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/core/addrset.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"

namespace {

HashSet* gRotated = nullptr;
// What gRotated holds, asked instead of it: heap addresses fill few of its word buckets, and a
// move that turns tens of thousands would search long chains for each. The walk keeps
// gRotated's order.
AddressSet gNoted;

intptr_t Key(const Snapper* obj) { return reinterpret_cast<intptr_t>(obj); }

}  // namespace

void NotifyRotatedLater(Snapper* obj)
{
    if (!IsFullyAlive(obj)) return;
    if (!gRotated) gRotated = NewHash(16);
    if (gNoted.Has(obj)) return;
    gNoted.Add(obj);
    PutNewHashSet(gRotated, Key(obj));
}

void CancelRotatedNotice(Snapper* obj)
{
    if (!gRotated || !gNoted.Has(obj)) return;
    gNoted.Remove(obj);
    RemoveHashSet(gRotated, Key(obj));
}

void FlushRotatedNotices()
{
    if (!gRotated || gRotated->count == 0) return;
    // The set is taken before the walk: a rotated slot may turn or delete objects, which queues
    // or cancels notices in a fresh set instead of changing the one being walked.
    HashSet* taken = gRotated;
    gRotated = NewHash(16);
    gNoted.Clear();
    std::vector<Snapper*> objs;
    objs.reserve(static_cast<size_t>(taken->count));
    for (int b = 0; b <= taken->mask; ++b)
        for (auto* link = static_cast<HashLink*>(taken->buckets[b]); link; link = link->next)
            objs.push_back(reinterpret_cast<Snapper*>(link->key));
    DeleteHash(taken);
    for (Snapper* obj : objs) {
        // An object deleted by an earlier call of this walk is skipped like one deleted before.
        if (!IsFullyAlive(obj)) continue;
        auto fn = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(obj))[kSlotRotated]);
        if (fn) fn(obj);
    }
}

void ClearRotatedNotices()
{
    if (gRotated) ClearHashSet(gRotated);
    gNoted.Clear();
}

void FreeRotatedNotices()
{
    if (gRotated) DeleteHash(gRotated);
    gRotated = nullptr;
    gNoted.Clear();
}

int CountRotatedNotices() { return gRotated ? gRotated->count : 0; }
