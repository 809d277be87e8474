#include "kernel/core/ui/arrangecmd.h"

#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/filefilter.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/undo/undo.h"

ZR_SOURCE_NAME("kernel/core/ui/arrangecmd");

namespace {

constexpr int32_t kSlotStepMove = 78;
ArrangeHooks gHooks {};
ObjectMoveHooks gObjectMoveHooks {};

// The holder of the no-position mark of the group's first fully alive marked member.
Snapper* NoPosHolder(Snapper* obj)
{
    Snapper* holder = nullptr;
    pseq* group = GetGroupSet(obj, 0, 0);
    for (int i = group ? group->first : 0; group && i <= group->last && !holder; i++) {
        auto* m = static_cast<Snapper*>(GetPSeq(group, i));
        if (!IsFullyAlive(m)) continue;
        // Most objects are in no clearing and leave NoPos unset.
        auto* h = reinterpret_cast<Snapper*>(GetPropOrNil(m, &zp::NoPos));
        if (h && IsAlive(h)) holder = h;
    }
    if (group) DeleteSeq(group);
    return holder;
}

void RefreshStatus()
{
    if (gHooks.refreshSelectionStatus) gHooks.refreshSelectionStatus();
}

void Align(int32_t kind)
{
    if (gHooks.align) gHooks.align(kind);
}

bool Ask(int32_t (*question)()) { return question && question(); }

}  // namespace

void UndoCmd() { Undo(); }
void RedoCmd() { Redo(); }

void UndoUnlessBusy()
{
    if (!IsInputBlocked() && !IsUndoing() && HasUndo()) Undo();
}

void RedoUnlessBusy()
{
    if (!IsInputBlocked() && !IsUndoing() && HasRedo()) Redo();
}

void GroupCmd()
{
    if (gHooks.makeGroup) gHooks.makeGroup();
    RefreshStatus();
    Snapper* obj = GetSelectObj();
    if (!obj) return;
    if (Snapper* holder = NoPosHolder(obj))
        if (gHooks.updateNoPosGroup) gHooks.updateNoPosGroup(holder);
}

void UnGroupCmd()
{
    Snapper* obj = GetSelectObj();
    if (!obj) return;
    if (gHooks.dissolveGroup) gHooks.dissolveGroup(obj);
    RefreshStatus();
    Snapper* holder = NoPosHolder(obj);
    if (!holder) return;
    Snapper* multi = gHooks.multiSelectObj ? gHooks.multiSelectObj() : nullptr;
    if (multi && IsAlive(multi)) {
        if (IsMarked(multi)) {
            CanvasWindow* w = GetCurWindow();
            if (w)
                if (auto cancel =
                        reinterpret_cast<WindowFn>(GetWindowSlot(w->klass, kWinOnCancelInsert)))
                    cancel(w);
        }
        SetConnectsBrokenByGroup(multi, &zg::MultiSelect, 1);
        if (gHooks.releaseMultiSelect) gHooks.releaseMultiSelect(multi);
    }
    if (gHooks.updateNoPosGroup) gHooks.updateNoPosGroup(holder);
}

void AlignLeftCmd() { Align(kAlignLeft); }
void AlignRightCmd() { Align(kAlignRight); }
void AlignUpCmd() { Align(kAlignUp); }
void AlignDownCmd() { Align(kAlignDown); }

void DistributeCmd()
{
    if (gHooks.openDialog) gHooks.openDialog("Distribute");
}

void ReplicateCmd()
{
    if (gHooks.openDialog) gHooks.openDialog("Replicate");
}

void SendSelectionStepKey(int32_t keyCode)
{
    Snapper* obj = GetSelectObj();
    if (!keyCode || !obj || !obj->klass) return;
    typedef intptr_t (*StepFn)(Snapper*, int32_t, int32_t, int32_t, int32_t, int32_t);
    if (auto step = reinterpret_cast<StepFn>(ClassSlots(ObjClass(obj))[kSlotStepMove]))
        step(obj, keyCode, 1, 0, 0, 0);
}

void StepSelection(int32_t direction) { SendSelectionStepKey(ObjectMoveKeyCode(direction)); }

int32_t ObjectMoveKeyCode(int32_t direction)
{
    static constexpr int32_t kCodes[] = {0, 0x100, 0x101, 0x102, 0x105, 0x108, 0x107, 0x106, 0x103};
    return direction >= 1 && direction <= 8 ? kCodes[direction] : 0;
}

void RedrawCanvas(ZrWidget widget)
{
    if (CanvasWindow* w = FindCanvasWindow(widget)) RefreshWindow(w);
}

void RedrawCurWindow()
{
    if (CanvasWindow* w = GetCurWindow()) RefreshWindow(w);
}

void RefreshBoundBoxes()
{
    if (CanvasWindow* w = GetCurWindow()) RegridViewObjects(w);
}

void FreeUiState()
{
    ClearStatusText();
    FreeFileCommandState();
    FreeScaleListeners();
    FreePreviewPanels();
}

void SetArrangeHooks(const ArrangeHooks& hooks) { gHooks = hooks; }
const ArrangeHooks& GetArrangeHooks() { return gHooks; }

void SetObjectMoveHooks(const ObjectMoveHooks& hooks) { gObjectMoveHooks = hooks; }
const ObjectMoveHooks& GetObjectMoveHooks() { return gObjectMoveHooks; }
int32_t CanGroupCmd() { return gHooks.makeGroup && Ask(gHooks.canGroup) ? 1 : 0; }
int32_t CanUnGroupCmd() { return gHooks.dissolveGroup && Ask(gHooks.canUnGroup) ? 1 : 0; }
int32_t CanAlignCmd() { return gHooks.align && Ask(gHooks.canGroup) ? 1 : 0; }
int32_t CanDistributeCmd() { return gHooks.openDialog && Ask(gHooks.canDistribute) ? 1 : 0; }
int32_t CanReplicateCmd() { return gHooks.openDialog ? 1 : 0; }

void RegisterArrangeCommands()
{
    ObjectMoveHooks hooks {};
    hooks.selectedObject = [] { return static_cast<void*>(GetSelectObj()); };
    hooks.sendMoveKey = &SendSelectionStepKey;
    SetObjectMoveHooks(hooks);
}
