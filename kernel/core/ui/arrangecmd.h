// The remaining commands of the Edit, Arrange and View menus: Undo and Redo, Group and UnGroup,
// the Align commands, Distribute and Replicate, moving the selection one step in one of eight
// directions, Redraw and the refresh of bound boxes, and the clean-up of the commands' state.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct Snapper;

void UndoCmd();
void RedoCmd();
// Undo (redo) the last step, unless a modal operation refuses input just then or undo itself runs.
void UndoUnlessBusy();
void RedoUnlessBusy();
void GroupCmd();
void UnGroupCmd();
void AlignLeftCmd();
void AlignRightCmd();
void AlignUpCmd();
void AlignDownCmd();
void DistributeCmd();
void ReplicateCmd();
// Moves the selection one step: direction 1 to 8, clockwise from up-left, becomes its key code,
// which the selected object's class interprets (the object-move dialog's buttons end here too,
// after checking the step field); other directions do nothing.
void StepSelection(int32_t direction);
void SendSelectionStepKey(int32_t keyCode);
// Directions 1 to 8 clockwise from up-left; the key code handed to the object (0 for others).
int32_t ObjectMoveKeyCode(int32_t direction);
void RedrawCanvas(ZrWidget widget);
void RedrawCurWindow();
void RefreshBoundBoxes();
void FreeUiState();

// The standard package's multi-selection tool and the room-clearing marks. Unset: nothing to
// group, align, dissolve or distribute; no clearing hears of it.
enum AlignKind : int32_t {
    kAlignLeft = 0,
    kAlignRight = 1,
    kAlignUp = 2,
    kAlignDown = 3
};
struct ArrangeHooks {
    void (*makeGroup)();
    void (*dissolveGroup)(Snapper* obj);
    void (*align)(int32_t kind);
    void (*openDialog)(const char* name);  // "Distribute", "Replicate"
    void (*refreshSelectionStatus)();
    Snapper* (*multiSelectObj)();
    void (*releaseMultiSelect)(Snapper* obj);
    // The holder of no-position marks (a room-clearing marker) marks its group again: Group and
    // Ungroup call it for the first marked member of the selected group.
    void (*updateNoPosGroup)(Snapper* holder);
    // Whether the multi-selection can be grouped (and aligned), the selected object's group
    // dissolved, or the multi-selection distributed now.
    int32_t (*canGroup)();
    int32_t (*canUnGroup)();
    int32_t (*canDistribute)();
};
void SetArrangeHooks(const ArrangeHooks& hooks);
const ArrangeHooks& GetArrangeHooks();
// What the object-move dialog asks of the drawing window: its selected object and handing it a
// move key (the object's key slot with the code and 1, 0, 0, 0). Unset: nothing is selected and
// nothing moves.
struct ObjectMoveHooks {
    void* (*selectedObject)();
    void (*sendMoveKey)(int32_t keyCode);
};
void SetObjectMoveHooks(const ObjectMoveHooks& hooks);
const ObjectMoveHooks& GetObjectMoveHooks();
// Whether a command's work is registered and, by the multi-selection's rule, can act now: the
// menus, the strip's buttons and the canvas's context menu grey the command otherwise.
// Replicate needs its dialog only; the callers add their selection rule.
int32_t CanGroupCmd();
int32_t CanUnGroupCmd();
int32_t CanAlignCmd();
int32_t CanDistributeCmd();
int32_t CanReplicateCmd();
// The object-move dialog moves the selected object through these commands.
void RegisterArrangeCommands();
