// The update step that ends every canvas event and every command: it brings onto the screen and
// into the model what the command left pending, in a fixed order (update callbacks, deferred
// deletions, rotation notices, the status line, the redraw of both views, the drag feedback, the
// display field, the 3D preview, and last the open undo step and the info controls).
#pragma once

#include <cstdint>

int32_t FlushUpdates();
typedef void (*UpdateCallback)();
void PutUpdateCallback(UpdateCallback fn);
void FreeInputLists();

// The parts of the step that modules around the drawing window register at their start: the
// toolbox auto-hide countdown and the info controls (main window), the drag feedback (dragging),
// the display field (display panels), the commit of the undo step (undo). Setting fills the
// slots that are set; unset slots do nothing.
struct UpdateStepHooks {
    void (*toolboxAutoHideTick)();
    void (*drawDragFeedback)();
    void (*updateDisplayField)();
    void (*commitUndoStep)();
    intptr_t (*refreshInfoControl)();
    void (*markInfoControlDirty)();
};
void SetUpdateStepHooks(const UpdateStepHooks& hooks);
void ResetUpdateStepHooks();
// The info controls (Undo, Redo, Copy ...) are redone by the next update step.
void MarkInfoControlDirty();
