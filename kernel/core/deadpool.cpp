#include "kernel/core/deadpool.h"

#include <cstdio>
#include <unordered_set>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/timer.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/undo/undo.h"

ZR_SOURCE_NAME("kernel/core/deadpool");

namespace {

// The objects waiting for the flush in the order they were pooled, each with its mode; one taken
// out again by DeleteObjNow leaves the modes and is passed over. Not chained tables: a delete of
// thousands asks them for each object, and objects lie at strides their buckets spread badly.
struct Pending {
    std::vector<intptr_t> order;
    std::unordered_map<intptr_t, int32_t> modes;
};
Pending* gPool = nullptr;
// What IsInDeadpool asks, for nearly every object touched (the alive test): a set whose buckets
// spread addresses of any stride, so that a pool of thousands answers in a step or two.
std::unordered_set<intptr_t>* gPoolSet = nullptr;
std::vector<intptr_t>* gDeleted = nullptr;  // objects whose deleteObj ran in this flush
int32_t gFlushing = 0;
int32_t gLock = 0;
// The object whose deleteObj runs while the open undo step keeps it: what it takes with it
// (its elevation, the blocks on its lines) is kept by the step too, so that Undo brings back
// the whole object and not a part that its neighbours no longer fit.
Snapper* gTakenBy = nullptr;

intptr_t Key(const Snapper* obj) { return reinterpret_cast<intptr_t>(obj); }
Snapper* ObjOf(intptr_t key) { return reinterpret_cast<Snapper*>(key); }
unsigned Address(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

const char* ClassName(const Snapper* obj)
{
    return obj && obj->klass && ObjClass(obj)->name ? ObjClass(obj)->name : "";
}

bool ClearingWindow() { return IsClearingWindow() != 0; }

template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}

void CallDeleteObj(Snapper* obj, int32_t mode)
{
    if (auto fn = Slot<void (*)(Snapper*, int32_t)>(obj, kSlotDeleteObj)) fn(obj, mode);
}

// The root class frees the record; a class without the slot gets the same.
void CallPostDeleteObj(Snapper* obj)
{
    if (auto fn = Slot<void (*)(Snapper*)>(obj, kSlotPostDeleteObj))
        fn(obj);
    else
        DeleteSnapper(obj);
}

struct RefWalk {
    const Snapper* target;
    int32_t living;
    int32_t dead;
    FILE* log;
};

void NoteReferrer(Snapper* obj, void* data)
{
    auto* walk = static_cast<RefWalk*>(data);
    if (!obj || GetObjPropOrNil(obj, &zp::ref) != walk->target) return;
    if (IsFullyAlive(obj)) {
        walk->living++;
        if (FILE* log = OpenErrorLog(kZrSourceName, 86)) {
            ErrorLogPrintf(log, "Refered obj is fully alive %x %s\n", Address(obj), ClassName(obj));
            std::fclose(log);
        }
    } else {
        walk->dead++;
        if (FILE* log = OpenErrorLog(kZrSourceName, 94)) {
            ErrorLogPrintf(log, "Refered obj is not fully alive %x %s\n", Address(obj),
                           ClassName(obj));
            std::fclose(log);
        }
    }
}

// Diagnosis of a deleted object that other objects may still reference; never stops deleting.
void CheckReferences(Snapper* obj)
{
    auto count = static_cast<int32_t>(GetPropOrNil(obj, &zp::refCount));
    if (count == 0) return;
    const ObjectModelHooks& hooks = ModelHooks();
    if (!(hooks.isUndoing && hooks.isUndoing()))
        if (FILE* log = OpenErrorLog(kZrSourceName, 58)) {
            ErrorLogPrintf(log, "Snapper has refCount prop %x %s (%d)\n", Address(obj),
                           ClassName(obj), count);
            std::fclose(log);
            // Who took and released it, for the developer who reads the console log.
            PrintRefHistory(obj);
        }
    auto* ref0 = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref0));
    if (count == 1 && ref0 && IsFullyAlive(ref0)) {
        if (IsAutoTestRunning()) {
            if (auto fn = Slot<void (*)(Snapper*)>(ref0, kSlotRemoveRef)) fn(ref0);
        } else {
            ZR_ERROR("ERROR", "Snapper %x %s has living ref0 %x %s", Address(obj), ClassName(obj),
                     Address(ref0), ClassName(ref0));
        }
        return;
    }
    RefWalk walk {obj, 0, 0, nullptr};
    if (hooks.forEachViewObj) hooks.forEachViewObj(&NoteReferrer, &walk);
    // A reference whose referrers went before it in the same deletion (an undone paste, a
    // deleted run) keeps a count that nothing stands behind: no fault. One still referred to
    // by a living object would leave that object dangling.
    if (walk.living) ZR_ERROR("ERROR", "Snapper has %d living refered objs", walk.living);
}

void MakeTables()
{
    if (!gPool) gPool = new Pending;
    if (!gPoolSet) gPoolSet = new std::unordered_set<intptr_t>;
}

}  // namespace

int32_t PutInDeadpool(Snapper* obj, int32_t mode)
{
    if (!obj || !obj->klass || !IsAlive(obj)) {
        ZR_ERROR("ASSERT", "deadpool obj already deleted");
        return 0;
    }
    MakeTables();
    if (gPoolSet->count(Key(obj))) return 1;
    bool inView = IsInView(obj) != 0;
    bool clearing = ClearingWindow();
    if (!clearing) CheckReferences(obj);
    const ObjectModelHooks& hooks = ModelHooks();
    if (gTakenBy && !clearing && !(hooks.isUndoing && hooks.isUndoing())) UndoDeleteObj(obj);
    if (inView && hooks.flushGridObj) hooks.flushGridObj(obj);
    gPool->order.push_back(Key(obj));
    gPool->modes[Key(obj)] = mode;
    gPoolSet->insert(Key(obj));
    if (IsAnimating(obj)) EndAnimation(obj);
    if (clearing) return 1;
    // Pooled is as good as deleted: no window keeps it selected, targeted or under the cursor
    // until the flush (a hat let go on nothing goes at its own drop, still selected).
    ForgetDeletedObj(obj);
    if (auto fn = Slot<int32_t (*)(Snapper*)>(obj, kSlotInDeadPool)) {
        Snapper* takenBy = gTakenBy;
        if (IsDeletedInOpenStep(obj)) gTakenBy = obj;
        const int32_t kept = fn(obj);
        gTakenBy = takenBy;
        return kept;
    }
    return 0;
}

int32_t IsInDeadpool(const Snapper* obj)
{
    return gPoolSet && !gPoolSet->empty() && gPoolSet->count(Key(obj)) ? 1 : 0;
}

int32_t IsFlushingDeadpool() { return gFlushing; }

int32_t CountDeadpool() { return gPoolSet ? static_cast<int32_t>(gPoolSet->size()) : 0; }

void FlushDeadpool()
{
    if (gLock > 0 || !gPool) return;
    gFlushing = 1;
    bool clearing = ClearingWindow();
    if (!gDeleted) gDeleted = new std::vector<intptr_t>;
    const ObjectModelHooks& hooks = ModelHooks();
    // Objects pooled by a deleteObj wait in the fresh list for the next pass.
    while (!gPool->order.empty()) {
        Pending taken;
        std::swap(taken, *gPool);
        if (!clearing && hooks.invalidate3DObj)
            for (intptr_t key : taken.order)
                if (taken.modes.count(key) && IsAlive(ObjOf(key)))
                    hooks.invalidate3DObj(ObjOf(key));
        for (intptr_t key : taken.order) {
            // Taken out again, or pooled twice at one address: once only.
            auto found = taken.modes.find(key);
            if (found == taken.modes.end()) continue;
            const int32_t mode = found->second;
            taken.modes.erase(found);
            Snapper* obj = ObjOf(key);
            if (!IsAlive(obj) || !obj->klass) {
                // Deleted directly since it was pooled: its address may come back as a new
                // object, which must not be taken for a pooled one.
                gPoolSet->erase(key);
                continue;
            }
            Snapper* takenBy = gTakenBy;
            gTakenBy = !clearing && IsDeletedInOpenStep(obj) ? obj : nullptr;
            CallDeleteObj(obj, mode);
            gTakenBy = takenBy;
            gDeleted->push_back(key);
        }
    }
    // Each once, in the order their deleteObj ran.
    std::vector<intptr_t> deleted;
    deleted.swap(*gDeleted);
    for (intptr_t key : deleted) {
        Snapper* obj = ObjOf(key);
        if (IsAlive(obj) && obj->klass) CallPostDeleteObj(obj);
        gPoolSet->erase(key);
    }
    gFlushing = 0;
}

void DeleteObjNow(Snapper* obj, int32_t mode)
{
    if (!obj || !obj->klass || !IsAlive(obj)) {
        ZR_ERROR("ASSERT", "deadpool obj already deleted");
        return;
    }
    if (ModelHooks().flushGridObj) ModelHooks().flushGridObj(obj);
    PutInDeadpool(obj, mode);
    if (gPool && gPool->modes.erase(Key(obj))) {
        gPoolSet->erase(Key(obj));
    }
    if (IsAlive(obj) && obj->klass) {
        CallDeleteObj(obj, mode);
        if (IsAlive(obj) && obj->klass) CallPostDeleteObj(obj);
    }
}

void LockDeadpoolFlush() { gLock++; }

void InitDeadpool()
{
    MakeTables();
    gLock = 0;
}

void FreeDeadpool()
{
    FlushDeadpool();
    delete gPool;
    delete gPoolSet;
    delete gDeleted;
    gPool = nullptr;
    gPoolSet = nullptr;
    gDeleted = nullptr;
}
