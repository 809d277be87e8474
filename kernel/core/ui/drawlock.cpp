#include "kernel/core/ui/drawlock.h"

#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

namespace {

int32_t gLocked = 0;

// Lives with the process and is never emptied.
std::vector<SuperDrawLockListener>& Listeners()
{
    static std::vector<SuperDrawLockListener> list;
    return list;
}

// Objects of the drawing window that carry the lock, on themselves or on their class.
std::vector<Snapper*> LockedObjects()
{
    std::vector<Snapper*> out;
    CanvasWindow* w = GetCurWindow();
    for (ViewEntry* e = w ? GetViewObjects(w) : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (obj && IsFullyAlive(obj) && HasProp(obj, &zp::LockedOnDrawing)) out.push_back(obj);
    }
    return out;
}

// Undo keeps each object's own lock value (or that it had none), not a copy of the object: a
// change over a whole drawing stays quick.
struct LockState {
    Snapper* obj;
    int32_t own;
    intptr_t value;
};

void* SnapshotLock(intptr_t key)
{
    auto* obj = reinterpret_cast<Snapper*>(key);
    const int32_t own = HasOwnProp(obj, &zp::LockedOnDrawing);
    return new LockState {obj, own, own ? GetProp(obj, &zp::LockedOnDrawing) : 0};
}
void FreeLock(void* data) { delete static_cast<LockState*>(data); }
void RestoreLock(void* data, int32_t)
{
    auto* s = static_cast<LockState*>(data);
    if (!IsFullyAlive(s->obj)) return;
    if (s->own)
        PutProp(s->obj, &zp::LockedOnDrawing, s->value);
    else
        RemovePropIfAny(s->obj, &zp::LockedOnDrawing);
}
intptr_t RemapLock(void* data, const IntHash* map)
{
    auto* s = static_cast<LockState*>(data);
    if (intptr_t to = GetHashOrNull(map, reinterpret_cast<intptr_t>(s->obj)))
        s->obj = reinterpret_cast<Snapper*>(to);
    return reinterpret_cast<intptr_t>(s->obj);
}
void MarkLock(void* data) { MarkHeldByUndo(static_cast<LockState*>(data)->obj); }

const UndoCustomHandler kLockUndo {SnapshotLock, FreeLock, RestoreLock, RemapLock, MarkLock};

}  // namespace

int32_t IsSuperDrawLocked() { return gLocked; }

void AddSuperDrawLockListener(SuperDrawLockListener fn)
{
    if (fn) Listeners().push_back(fn);
}

void RunSuperDrawLockListeners(int32_t value)
{
    // By index: a listener may register another, which then hears this change too.
    for (size_t i = 0; i < Listeners().size(); i++) Listeners()[i](value);
}

void SetSuperDrawLocked(int32_t value)
{
    if (value == gLocked) return;
    gLocked = value;
    // The writes join the step before them: one undo takes the action and its lock change.
    BeginUndoChain();
    // Without a drawing window there is nothing to write; the setting and the listeners still
    // change, so that the next drawing's objects are locked as the user chose.
    std::vector<Snapper*> objects = LockedObjects();
    for (Snapper* obj : objects) {
        UndoCustom(&kLockUndo, reinterpret_cast<intptr_t>(obj));
        PutProp(obj, &zp::LockedOnDrawing, value);
    }
    if (!objects.empty()) EndUndoStep();
    RunSuperDrawLockListeners(value);
    if (GetCurWindow()) FlushUpdates();
    EndUndoChain();
}
