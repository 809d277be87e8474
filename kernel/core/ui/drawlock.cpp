#include "kernel/core/ui/drawlock.h"

#include <vector>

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
        UndoChangeObj(obj);
        PutProp(obj, &zp::LockedOnDrawing, value);
    }
    if (!objects.empty()) EndUndoStep();
    RunSuperDrawLockListeners(value);
    if (GetCurWindow()) FlushUpdates();
    EndUndoChain();
}
