#include "kernel/core/rotated.h"

#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"

namespace {

HashSet* gRotated = nullptr;

intptr_t Key(const Snapper* obj) { return reinterpret_cast<intptr_t>(obj); }

}  // namespace

void NotifyRotatedLater(Snapper* obj)
{
    if (!IsFullyAlive(obj)) return;
    if (!gRotated) gRotated = NewHash(16);
    PutHashSet(gRotated, Key(obj));
}

void CancelRotatedNotice(Snapper* obj)
{
    if (gRotated) RemoveHashSet(gRotated, Key(obj));
}

void FlushRotatedNotices()
{
    if (!gRotated || gRotated->count == 0) return;
    // The set is taken before the walk: a rotated slot may turn or delete objects, which queues
    // or cancels notices in a fresh set instead of changing the one being walked.
    HashSet* taken = gRotated;
    gRotated = NewHash(16);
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
}

void FreeRotatedNotices()
{
    if (gRotated) DeleteHash(gRotated);
    gRotated = nullptr;
}

int CountRotatedNotices() { return gRotated ? gRotated->count : 0; }
