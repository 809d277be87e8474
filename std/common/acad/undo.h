// Undo of the ACad3 model: the dialogs that change drawing records, layers or aliases note the
// model first; the first note of an undo step keeps a copy of them, which undo and redo put
// back. Whatever caches something made of the model hears of each restore.
#pragma once

#include <cstdint>
#include <vector>

#include "std/common/acad/model.h"

struct ACad3Snapshot {
    std::vector<ACad3DrawingRec*> drawings;
    std::vector<ACad3LayerRec*> layers;
    std::vector<ACad3Alias*> aliases;
};

void InitACad3Undo();
// Enters the current model into the open undo step (copied once per step).
void NoteACad3ModelChange(ACad3Model* model);
ACad3Snapshot* SnapshotACad3Model(const ACad3Model* model);
void FreeACad3Snapshot(ACad3Snapshot* snapshot);
// Puts the snapshot's copies in place of the model's drawings, layers and aliases; the snapshot
// stays as it was. `direction` is told to the listeners.
void RestoreACad3Model(const ACad3Snapshot* snapshot, int32_t direction);
void AddACad3RestoreListener(void (*listener)(int32_t direction));
