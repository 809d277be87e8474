#include <cstdlib>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/core/undo/record.h"
#include "kernel/core/undo/undo.h"

ZR_SOURCE_NAME("kernel/core/undo/inuse");

namespace {

HashSet* gHeld = nullptr;  // addresses named by a stored or open step
HashSet* gKept = nullptr;  // refused blocks, kept allocated so they are not handed out again
int32_t gDirty = 0;

intptr_t Key(const void* p) { return reinterpret_cast<intptr_t>(p); }

void Recompute()
{
    ClearHashSet(gHeld);
    if (UndoRecord* open = GetOpenUndoStep()) MarkRecordHeld(open);
    for (UndoRecord* r : GetUndoList()) MarkRecordHeld(r);
    if (UndoRecord* open = GetOpenRedoStep()) MarkRecordHeld(open);
    for (UndoRecord* r : GetRedoList()) MarkRecordHeld(r);
    std::vector<intptr_t> freed;
    for (int b = 0; b <= gKept->mask; ++b)
        for (auto* link = static_cast<HashLink*>(gKept->buckets[b]); link; link = link->next)
            if (!IsInHashSet(gHeld, link->key)) freed.push_back(link->key);
    for (intptr_t block : freed) {
        RemoveHashSet(gKept, block);
        std::free(reinterpret_cast<void*>(block));
    }
    gDirty = 0;
}

}  // namespace

void MarkHeldByUndo(const void* address)
{
    if (!address) return;
    if (!gHeld) InitHeldAddresses();
    PutHashSet(gHeld, Key(address));
}

int32_t IsHeldByUndo(const void* address)
{
    if (!gHeld) return 0;
    if (gDirty) Recompute();
    if (!IsInHashSet(gHeld, Key(address))) return 0;
    if (IsInHashSet(gKept, Key(address))) {
        ZR_ERROR("ASSERT", "undo in use inconsistency");
        return 1;
    }
    PutHashSet(gKept, Key(address));
    return 1;
}

void MarkHeldDirty() { gDirty = 1; }

void ReleaseHeldAddresses()
{
    if (gHeld) ClearHashSet(gHeld);
    if (gKept) {
        std::vector<intptr_t> blocks;
        for (int b = 0; b <= gKept->mask; ++b)
            for (auto* link = static_cast<HashLink*>(gKept->buckets[b]); link; link = link->next)
                blocks.push_back(link->key);
        for (intptr_t block : blocks) std::free(reinterpret_cast<void*>(block));
        ClearHashSet(gKept);
    }
    gDirty = 0;
}

void InitHeldAddresses()
{
    if (!gHeld) gHeld = NewHash(64);
    if (!gKept) gKept = NewHash(16);
}

void FreeHeldAddresses()
{
    ReleaseHeldAddresses();
    if (gHeld) DeleteHash(gHeld);
    if (gKept) DeleteHash(gKept);
    gHeld = gKept = nullptr;
}

int32_t CountKeptBlocks() { return gKept ? gKept->count : 0; }
