// The drawing lock: one process-wide setting that says whether the objects carrying
// LockedOnDrawing are locked on the drawing (floors, stairs, superdraw shapes ...). A change
// writes the value into every such object of the drawing window and tells the listeners; the
// main window, superdraw, the DWG import and ACad3 register theirs.
#pragma once

#include <cstdint>

typedef void (*SuperDrawLockListener)(int32_t value);

int32_t IsSuperDrawLocked();
void SetSuperDrawLocked(int32_t value);
// The same function may be added more than once and is then called as often.
void AddSuperDrawLockListener(SuperDrawLockListener fn);
void RunSuperDrawLockListeners(int32_t value);
