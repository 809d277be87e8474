/*
 * Keeps the steps that undo produces and applies them again on request. While a step is undone,
 * the record functions here fill one open redo step, which is marked finished and then committed
 * to the end of the list. Redo takes steps from that end, lets ApplyUndoRecord apply them while it
 * records an undo step, and goes on for as long as the step just applied was chained. The map of
 * replaced addresses from each step is carried into both lists before the step is destroyed.
 */
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/error.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/undo/record.h"
#include "kernel/core/undo/undo.h"

ZR_SOURCE_NAME("kernel/core/undo/redo");

namespace {

std::vector<UndoRecord*>* gRedoList = nullptr;
UndoRecord* gRedoOpen = nullptr;
int32_t gRedoFinished = 0;

void MarkMenus()
{
    if (UndoWindowSlots().markMenusDirty) UndoWindowSlots().markMenusDirty();
}

void DestroyOpenRedo()
{
    DestroyUndoRecord(gRedoOpen);
    gRedoOpen = nullptr;
    gRedoFinished = 0;
}

}  // namespace

void BeginRedoStep()
{
    // A step already open is kept, so the calls of one undo pass gather in the same step.
    if (gRedoOpen) return;
    gRedoOpen = NewUndoRecord();
    gRedoFinished = 0;
}

void RedoMoveObj(Snapper* obj)
{
    BeginRedoStep();
    RecordMove(gRedoOpen, obj);
}

void RedoModelState(intptr_t key)
{
    BeginRedoStep();
    RecordModel(gRedoOpen, key);
}

void RedoCustom(const UndoCustomHandler* handler, intptr_t key)
{
    BeginRedoStep();
    RecordCustom(gRedoOpen, handler, key);
}

void RedoView(View* view)
{
    BeginRedoStep();
    RecordView(gRedoOpen, view);
}

void RedoInsertObj(Snapper* obj)
{
    BeginRedoStep();
    RecordInsert(gRedoOpen, obj);
}

void RedoForgetInsert(Snapper* obj)
{
    if (!gRedoOpen) return;
    RemoveHashSet(gRedoOpen->inserted, reinterpret_cast<intptr_t>(obj));
    // The step no longer lists obj, yet its address counts as held at least until the set is next
    // rebuilt.
    MarkHeldByUndo(obj);
}

void RedoDeleteObj(Snapper* obj)
{
    BeginRedoStep();
    RecordDelete(gRedoOpen, obj);
}

void RedoTouch()
{
    BeginRedoStep();
    RememberSelection(gRedoOpen);
}

void EndRedoStep()
{
    if (gRedoOpen) gRedoFinished = 1;
}

void CommitRedoStep()
{
    // An unfinished step stays open, which makes this harmless to call from CommitUndoStep at any
    // time.
    if (!gRedoOpen || !gRedoFinished) return;
    UndoRecord* step = gRedoOpen;
    gRedoOpen = nullptr;
    gRedoFinished = 0;
    AppendRedo(gRedoList, step);
    MarkMenus();
}

void CommitRedoStepChained()
{
    if (gRedoOpen) gRedoOpen->chained = 1;
    CommitRedoStep();
}

void CommitRedoForPass(int32_t chained)
{
    if (chained)
        CommitRedoStepChained();
    else
        CommitRedoStep();
}

void AppendRedo(std::vector<UndoRecord*>* list, UndoRecord* record)
{
    if (!record || !list) {
        ZR_ERROR("ASSERT", "AppendRedo got nil");
        return;
    }
    list->push_back(record);
}

int32_t HasRedo() { return gRedoList && !gRedoList->empty() ? 1 : 0; }

const std::vector<UndoRecord*>& GetRedoList()
{
    static const std::vector<UndoRecord*> none;
    return gRedoList ? *gRedoList : none;
}

UndoRecord* GetOpenRedoStep() { return gRedoOpen; }

namespace {

void ApplyRedoList()
{
    bool first = true;
    while (gRedoList && !gRedoList->empty()) {
        if (first) {
            // The selection is saved in the new undo step before the hook below clears it in the
            // window.
            UndoTouch();
            if (UndoWindowSlots().releaseForRedo) UndoWindowSlots().releaseForRedo();
        }
        UndoRecord* step = gRedoList->back();
        IntHash* map = ApplyUndoRecord(step, kRedoDirection);
        int32_t chained = step->chained;
        // Has to go before CommitUndoStep, which also commits a finished redo step: that one would
        // land behind step and be taken by pop_back in its place.
        if (gRedoOpen) {
            zprintf("**** Redo produced redo record\n");
            DestroyOpenRedo();
        }
        if (!first) BeginUndoChain();
        CommitUndoStep();
        if (!first) EndUndoChain();
        if (map) {
            for (UndoRecord* r : GetUndoList()) RemapRecord(r, map);
            for (UndoRecord* r : *gRedoList)
                if (r != step) RemapRecord(r, map);
            DeleteHash(map);
        }
        gRedoList->pop_back();
        DestroyUndoRecord(step);
        MarkHeldDirty();
        first = false;
        if (!chained) break;
    }
}

}  // namespace

void Redo()
{
    ZrPushCursor(ZR_CURSOR_WAIT);
    // Keeps CommitUndoStep from clearing the redo list while the loop is still working through it.
    SetUndoing(1);
    ApplyRedoList();
    SetUndoing(0);
    MarkMenus();
    if (DrawingSlots().flushUpdates) DrawingSlots().flushUpdates();
    if (UndoWindowSlots().invalidatePrice) UndoWindowSlots().invalidatePrice();
    ZrPopCursor();
}

void ClearRedoHistory()
{
    // Committed first, so that the loop below destroys the open step together with the others.
    if (gRedoOpen) {
        gRedoFinished = 1;
        CommitRedoStep();
    }
    gRedoFinished = 0;
    if (gRedoList) {
        for (UndoRecord* r : *gRedoList) DestroyUndoRecord(r);
        gRedoList->clear();
    }
    MarkMenus();
}

void InitRedo()
{
    if (!gRedoList) gRedoList = new std::vector<UndoRecord*>;
}

void FreeRedo()
{
    if (gRedoList) {
        for (UndoRecord* r : *gRedoList) DestroyUndoRecord(r);
        delete gRedoList;
        gRedoList = nullptr;
    }
    DestroyOpenRedo();
}
