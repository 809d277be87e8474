// The step records shared by the undo list, the redo list and the held-address guard: making
// and destroying a step, and recording into a given step.
#pragma once

#include "kernel/core/undo/undo.h"

UndoRecord* NewUndoRecord();
void DestroyUndoRecord(UndoRecord* record);
void RememberSelection(UndoRecord* record);
void RecordMove(UndoRecord* record, Snapper* obj);
void RecordDelete(UndoRecord* record, Snapper* obj);
void RecordInsert(UndoRecord* record, Snapper* obj);
void RecordView(UndoRecord* record, View* view);
void RecordModel(UndoRecord* record, intptr_t key);
void RecordCustom(UndoRecord* record, const UndoCustomHandler* handler, intptr_t key);
// Reports every address the step names as held.
void MarkRecordHeld(const UndoRecord* record);
// Commits the redo step in an undo pass: plain in the first pass, chained in the later ones.
void CommitRedoForPass(int32_t chained);
