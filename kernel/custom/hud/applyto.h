// Apply-to traversals: a property dialog's change goes to the selected object, its group, the
// members of its room or every object of the drawing, one function called per target, and all
// the changes of one apply make a single undo step.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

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

// The end of a dialog's change to one object (after its record and erase): its state-change and
// reshape slots, then its redraw queued.
void RefreshChangedObject(Snapper* obj);

// OK and Apply of a dialog whose area list ("AreaListDropDown", found by Widget) chooses where Fn
// goes, as one step: OK lets the dialog close, Apply keeps it open.
const char* AreaListChoice(ZrWidget list);
template <ZrWidget (*Widget)(const char*), ApplyFn Fn> int PressOkToArea(ZrWidget)
{
    ApplyToAreaAsOneStep(AreaListChoice(Widget("AreaListDropDown")), Fn);
    return 1;
}
template <ZrWidget (*Widget)(const char*), ApplyFn Fn> int PressApplyToArea(ZrWidget)
{
    ApplyToAreaAsOneStep(AreaListChoice(Widget("AreaListDropDown")), Fn);
    return 0;
}
