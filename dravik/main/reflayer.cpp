// The queue of runs waiting for their drawing order.
#include "dravik/main/reflayer.h"

#include <set>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/symbols.h"
#include "kernel/basic/hash.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"

namespace {

constexpr double kPi = 3.141592653589793;

HashSet* gPending = nullptr;
bool gRegistered = false;

std::vector<Snapper*> PendingMembers()
{
    std::vector<Snapper*> members;
    for (int b = 0; gPending && b <= gPending->mask; ++b)
        for (auto* e = static_cast<HashLink*>(gPending->buckets[b]); e; e = e->next)
            members.push_back(reinterpret_cast<Snapper*>(e->key));
    return members;
}

// A section stacked into another is numbered with its carrier's row, never as a run of its own:
// numbered twice, the later numbering would win, and which run comes later depends on where the
// objects lie in memory.
Snapper* Carrier(Snapper* q)
{
    std::set<const Snapper*> seen {q};
    while (DravikIs25D(q) && FindSnap(q, &DravikZname::InStack)) {
        Snapper* under = GetSnapNameConnect(q, &DravikZname::InStack);
        if (!under || !IsFullyAlive(under) || !seen.insert(under).second) break;
        q = under;
    }
    return q;
}

// The run of q: from its start backwards (relative angle pi), then forwards from the start.
std::vector<Snapper*> RunOf(Snapper* q)
{
    Snapper* start = q;
    std::set<const Snapper*> seen {q};
    for (Snapper* r = DravikRowNext(q, q, kPi); r && seen.insert(r).second;
         r = DravikRowNext(q, r, kPi))
        start = r;
    std::vector<Snapper*> run {start};
    std::set<const Snapper*> walked {start};
    for (Snapper* r = DravikRowNext(start, start, 0); r && walked.insert(r).second;
         r = DravikRowNext(start, r, 0))
        run.push_back(r);
    return run;
}

}  // namespace

void DravikQueueRefLayer2(Snapper* obj)
{
    if (!obj) return;
    if (!gPending) DravikInitRefLayer2Queue();
    if (!IsInHashSet(gPending, reinterpret_cast<intptr_t>(obj)))
        PutHashSet(gPending, reinterpret_cast<intptr_t>(obj));
}

void DravikInitRefLayer2Queue()
{
    if (!gPending) gPending = NewHash(4);
    if (!gRegistered) {
        gRegistered = true;
        PutUpdateCallback(&DravikFlushRefLayer2Queue);
    }
}

void DravikFlushRefLayer2Queue()
{
    if (!gPending || gPending->count == 0) return;
    std::vector<std::vector<Snapper*>> runs;
    std::vector<Snapper*> pending = PendingMembers();
    std::set<Snapper*> left(pending.begin(), pending.end());
    for (Snapper* q : pending) {
        if (!left.count(q)) continue;
        left.erase(q);
        // A member deleted since it was queued has no run of its own.
        if (!IsFullyAlive(q)) continue;
        std::vector<Snapper*> run = RunOf(Carrier(q));
        for (Snapper* member : run) left.erase(member);
        runs.push_back(std::move(run));
    }
    ClearHashSet(gPending);
    auto renumber =
        ClassSlot<void (*)(Snapper*)>("DravikMain", "DravikMirrorRefClass", kSlotUpdateRefLayer2);
    for (const std::vector<Snapper*>& run : runs)
        for (Snapper* member : run)
            if (IsFullyAlive(member)) {
                if (renumber) renumber(member);
                break;
            }
}

int DravikCountRefLayer2Queue() { return gPending ? gPending->count : 0; }

void DravikWithoutReordering(const std::function<void()>& step)
{
    const std::vector<Snapper*> before = PendingMembers();
    const std::set<Snapper*> waiting(before.begin(), before.end());
    step();
    for (Snapper* obj : PendingMembers())
        if (!waiting.count(obj)) RemoveHashSet(gPending, reinterpret_cast<intptr_t>(obj));
}
