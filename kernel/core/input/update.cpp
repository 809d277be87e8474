/*
 * Collects callbacks and hooks from other modules and runs them, between the kernel's own flushes,
 * as one step. FlushUpdates walks the callback list first, then the fixed stages, leaving out the
 * display stages while the window is being cleared. An undo in progress ends the step before the
 * commit.
 */
#include "kernel/core/input/update.h"

#include <vector>

#include "kernel/core/deadpool.h"
#include "kernel/core/layer.h"
#include "kernel/core/rotated.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"

namespace {

std::vector<UpdateCallback>* gCallbacks = nullptr;
UpdateStepHooks gStep {};
int32_t gPreviewDepth = 0;

template <class Fn> void Take(Fn& slot, Fn value)
{
    // A null keeps the earlier hook, so modules can each register their own part; a slot is
    // emptied only by ResetUpdateStepHooks.
    if (value) slot = value;
}

void RefreshPreview()
{
    const PreviewHooks& preview = GetPreviewHooks();
    // Ends the recursion when a preview hook leads back into FlushUpdates.
    if (gPreviewDepth >= 1) return;
    gPreviewDepth++;
    Snapper* camera = GetActiveCamera();
    Snapper* selected = GetSelectObj();
    if (preview.refresh) preview.refresh();
    if (camera && selected && camera != selected && preview.requestRebuild)
        preview.requestRebuild();
    gPreviewDepth--;
}

}  // namespace

void PutUpdateCallback(UpdateCallback fn)
{
    if (!gCallbacks) {
        gCallbacks = new std::vector<UpdateCallback>;
        gCallbacks->reserve(4);
    }
    gCallbacks->push_back(fn);
}

void FreeInputLists()
{
    delete gCallbacks;
    // The null lets PutUpdateCallback start a new list, and ends a walk in FlushUpdates that is
    // under way.
    gCallbacks = nullptr;
}

void SetUpdateStepHooks(const UpdateStepHooks& h)
{
    Take(gStep.toolboxAutoHideTick, h.toolboxAutoHideTick);
    Take(gStep.drawDragFeedback, h.drawDragFeedback);
    Take(gStep.updateDisplayField, h.updateDisplayField);
    Take(gStep.commitUndoStep, h.commitUndoStep);
    Take(gStep.refreshInfoControl, h.refreshInfoControl);
    Take(gStep.markInfoControlDirty, h.markInfoControlDirty);
}

void ResetUpdateStepHooks() { gStep = UpdateStepHooks {}; }

void MarkInfoControlDirty()
{
    if (gStep.markInfoControlDirty) gStep.markInfoControlDirty();
}

int32_t FlushUpdates()
{
    // Read once, so that the tests below agree even if a callback changes the state.
    const int32_t clearing = IsClearingWindow();
    // By index: a callback added during the walk is called in the same walk.
    for (size_t i = 0; gCallbacks && i < gCallbacks->size(); i++) (*gCallbacks)[i]();
    FlushDeadpool();
    if (!clearing) {
        FlushRotatedNotices();
        // Takes any deletions the rotation notices added, which would otherwise wait for the next
        // step.
        FlushDeadpool();
    }
    FlushStatusLine();
    if (!clearing) {
        if (gStep.toolboxAutoHideTick) gStep.toolboxAutoHideTick();
        if (View* view = GetCurView()) FlushRedraw(view);
        if (View* view = GetCurToolboxView()) FlushRedraw(view);
        if (gStep.drawDragFeedback) gStep.drawDragFeedback();
        if (gStep.updateDisplayField) gStep.updateDisplayField();
        RefreshPreview();
    }
    int32_t (*undoing)() = ModelHooks().isUndoing;
    if (undoing) {
        // A nonzero answer becomes the result and skips both the commit and the info controls.
        if (int32_t u = undoing()) return u;
    }
    if (gStep.commitUndoStep) gStep.commitUndoStep();
    return gStep.refreshInfoControl ? static_cast<int32_t>(gStep.refreshInfoControl()) : 0;
}
