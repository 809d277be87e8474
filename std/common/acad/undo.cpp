// The model's part in undo, through the kernel's model-state hooks.
#include "std/common/acad/undo.h"

#include "kernel/core/undo/undo.h"

namespace {

// Hands the kernel's undo three hooks that copy, free and put back the model's drawings, layers
// and aliases. A snapshot owns its records, and a restore puts in fresh copies, so one snapshot
// can serve again. Listeners run at the end of each restore, when the model is complete.
std::vector<void (*)(int32_t)>& Listeners()
{
    static std::vector<void (*)(int32_t)> listeners;
    return listeners;
}

void* Snapshot(intptr_t) { return SnapshotACad3Model(GetACad3Model()); }
void Free(void* snapshot) { FreeACad3Snapshot(static_cast<ACad3Snapshot*>(snapshot)); }
void Restore(void* snapshot, int32_t direction)
{
    RestoreACad3Model(static_cast<const ACad3Snapshot*>(snapshot), direction);
}

}  // namespace

void InitACad3Undo() { PutUndoModelHooks(&Snapshot, &Free, &Restore); }

void NoteACad3ModelChange(ACad3Model* model)
{
    if (model) UndoModelState(reinterpret_cast<intptr_t>(model));
}

ACad3Snapshot* SnapshotACad3Model(const ACad3Model* model)
{
    auto* s = new ACad3Snapshot;
    // No model gives an empty snapshot, not null; restoring it empties the current model.
    if (!model) return s;
    for (void* d : ACad3Items(model, kACad3DrawingItem))
        s->drawings.push_back(new ACad3DrawingRec(*static_cast<ACad3DrawingRec*>(d)));
    for (void* l : ACad3Items(model, kACad3LayerItem)) {
        auto* copy = new ACad3LayerRec(*static_cast<ACad3LayerRec*>(l));
        // The copied record points to the same drawing and line type handles as its source, so it
        // takes its own share of both.
        ShareACad3Handle(copy->drawing);
        ShareACad3Handle(copy->ltype);
        s->layers.push_back(copy);
    }
    for (void* a : ACad3Items(model, kACad3AliasItem))
        s->aliases.push_back(new ACad3Alias(*static_cast<ACad3Alias*>(a)));
    return s;
}

void FreeACad3Snapshot(ACad3Snapshot* s)
{
    if (!s) return;
    for (auto* d : s->drawings) delete d;
    for (auto* l : s->layers) delete l;
    for (auto* a : s->aliases) delete a;
    delete s;
}

void RestoreACad3Model(const ACad3Snapshot* s, int32_t direction)
{
    ACad3Model* m = GetACad3Model();
    // A copy of an empty model empties it too: redoing the removal of every drawing takes the
    // records that its undo brought back.
    if (!s || !m) return;
    // The list is taken before the loop, because each removal changes the model's items.
    const auto drawings = ACad3Items(m, kACad3DrawingItem);
    for (void* d : drawings) RemoveAndFreeItem(m, kACad3DrawingItem, d, 0);
    RemoveAllACad3Layers(m, 1);
    RemoveAllACad3Aliases(m);
    for (auto* d : s->drawings) AddDrawingItem(m, new ACad3DrawingRec(*d));
    for (auto* l : s->layers) {
        auto* copy = new ACad3LayerRec(*l);
        ShareACad3Handle(copy->drawing);
        ShareACad3Handle(copy->ltype);
        AddLayerItem(m, copy, 1);
    }
    for (auto* a : s->aliases) {
        auto* copy = new ACad3Alias(*a);
        // An alias the model refuses still belongs to this loop, so it is freed here.
        if (!AddAlias(m, copy)) delete copy;
    }
    for (auto* listener : Listeners()) listener(direction);
}

void AddACad3RestoreListener(void (*listener)(int32_t direction))
{
    if (listener) Listeners().push_back(listener);
}
