// The deletion pool: an object deleted while events, drags, connection walks and undo steps may
// still hold it stays allocated until the update step after the event flushes the pool. From the
// moment it is pooled it counts as gone (IsFullyAlive); at the flush every pooled object's class
// slot deleteObj runs before any postDeleteObj, so classes can still reach deleted neighbours
// while they disconnect from them.
#pragma once

#include <cstdint>

struct Snapper;

// Pools the object with a mode that its class slot deleteObj receives at the flush. Answers the
// class slot inDeadPool's result, 1 when it was pooled already, the clearing flag while a window
// is being cleared, 0 for an object already deleted.
int32_t PutInDeadpool(Snapper* obj, int32_t mode);
int32_t IsInDeadpool(const Snapper* obj);
int32_t IsFlushingDeadpool();
// Deletes every pooled object, in passes until a pass pools nothing more.
void FlushDeadpool();
// Deletes at once instead of at the next flush.
void DeleteObjNow(Snapper* obj, int32_t mode);
// While locked (at program end) a flush does nothing.
void LockDeadpoolFlush();
// A fresh pool (the lock open); freeing flushes what is pooled first.
void InitDeadpool();
void FreeDeadpool();
// Pooled objects not yet flushed.
int32_t CountDeadpool();
