/*
 * Answers whether an address is still named by a stored or open undo or redo step. Recording code
 * adds addresses as it goes; when a step is dropped the set is merely marked dirty, and the next
 * question rebuilds it from both lists and both open steps. A block whose question was answered
 * with yes is remembered, and freed by a later rebuild once no step names it.
 */
#include <cstdlib>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/core/addrset.h"
#include "kernel/core/undo/record.h"
#include "kernel/core/undo/undo.h"

ZR_SOURCE_NAME("kernel/core/undo/inuse");

namespace {

// Addresses named by a stored or open step: asked and added several times for every object a
// step keeps (a delete of thousands), so not a chained table.
AddressSet* gHeld = nullptr;
HashSet* gKept = nullptr;  // refused blocks, kept allocated so they are not handed out again
int32_t gDirty = 0;

intptr_t Key(const void* p) { return reinterpret_cast<intptr_t>(p); }

void Recompute()
{
    gHeld->Clear();
    if (UndoRecord* open = GetOpenUndoStep()) MarkRecordHeld(open);
    for (UndoRecord* r : GetUndoList()) MarkRecordHeld(r);
    if (UndoRecord* open = GetOpenRedoStep()) MarkRecordHeld(open);
    for (UndoRecord* r : GetRedoList()) MarkRecordHeld(r);
    std::vector<intptr_t> freed;
    // The walk collects first, since removing an entry would cut the chain being followed.
    for (int b = 0; b <= gKept->mask; ++b)
        for (auto* link = static_cast<HashLink*>(gKept->buckets[b]); link; link = link->next)
            if (!gHeld->Has(reinterpret_cast<void*>(link->key))) freed.push_back(link->key);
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
    gHeld->Add(address);
}

int32_t IsHeldByUndo(const void* address)
{
    if (!gHeld) return 0;
    if (gDirty) Recompute();
    if (!gHeld->Has(address)) return 0;
    // A block enters gKept on its first yes, so a second yes before it is freed is reported.
    if (IsInHashSet(gKept, Key(address))) {
        ZR_ERROR("ASSERT", "undo in use inconsistency");
        return 1;
    }
    PutHashSet(gKept, Key(address));
    return 1;
}

void MarkHeldDirty() { gDirty = 1; }

// Frees the kept blocks without asking whether a step names them, so the steps have to be
// destroyed first.
void ReleaseHeldAddresses()
{
    if (gHeld) gHeld->Clear();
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
    if (!gHeld) gHeld = new AddressSet;
    if (!gKept) gKept = NewHash(16);
}

void FreeHeldAddresses()
{
    ReleaseHeldAddresses();
    delete gHeld;
    if (gKept) DeleteHash(gKept);
    gHeld = nullptr;
    gKept = nullptr;
}

int32_t CountKeptBlocks() { return gKept ? gKept->count : 0; }
