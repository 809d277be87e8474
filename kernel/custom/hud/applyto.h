// Apply-to traversals: a property dialog's change goes to the selected object, its group, the
// members of its room or every object of the drawing, one function called per target, and all
// the changes of one apply make a single undo step.
#pragma once

#include <cstdint>

struct Snapper;

typedef void (*ApplyFn)(Snapper* obj);

void ApplyToSelectObj(ApplyFn fn);
void ApplyToGroup(ApplyFn fn);
void ApplyToRoom(ApplyFn fn);
void ApplyToAll(ApplyFn fn);
// The traversal an area list names: "SelectObj" (or no name), "Group", "Room" or "All"; another
// name applies nowhere.
void ApplyToArea(const char* area, ApplyFn fn);
// A dialog's OK and Apply: ApplyToArea as one undo step, then the update step and the drawing's
// prices marked stale.
void ApplyToAreaAsOneStep(const char* area, ApplyFn fn);

// The undo bracket: the apply functions record each object before they change it.
void BeginApplyUndo();
void RecordApplyUndo(Snapper* obj);
void EndApplyUndo();
