#include "kernel/class/window/basic.h"

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/timer.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"

ZR_SOURCE_NAME("kernel/class/window/basic");

namespace {

WindowClassHooks gHooks = {};

typedef intptr_t (*ObjPointFn)(Snapper* obj, PointValue p);
typedef intptr_t (*ObjFn)(Snapper* obj);
typedef intptr_t (*ObjKeyFn)(Snapper* obj, int32_t key, int32_t down, int32_t shift, int32_t ctrl,
                             int32_t alt);
typedef intptr_t (*SnapPointFn)(Snap* snap, PointValue p);

SnapperMethod ObjSlot(Snapper* obj, int32_t slot)
{
    if (!obj || !obj->klass) return nullptr;
    return ClassSlots(static_cast<SnapperClass*>(static_cast<ClassRecordHead*>(obj->klass)))[slot];
}

// Routes an event to the target: kind 1 the object slot, kind 2 the snap slot. Answers 0 for a
// kind outside 0 to 2, which the caller reports at its own site.
bool Route(CanvasWindow* w, PointValue sp, int32_t objSlot, int32_t snapSlot)
{
    PointValue p = WindowModelPoint(w, sp);
    switch (GetTargetKind(w)) {
    case kTargetNone:
        return true;
    case kTargetObj:
        if (Snapper* obj = GetTargetObj(w)) CallObjPoint(obj, objSlot, p);
        return true;
    case kTargetSnap:
        if (Snap* snap = GetTargetSnap(w)) CallSnapPoint(snap, snapSlot, p);
        return true;
    default:
        return false;
    }
}

#define ROUTE(w, sp, objSlot, snapSlot) \
    if (!Route((w), (sp), (objSlot), (snapSlot))) ZR_IMPOSSIBLE_AS(kZrSourceName)

intptr_t Nothing() { return 0; }

void DeselectOther(CanvasWindow* w, Snapper* obj)
{
    Snapper* selected = GetWindowSelectObjAlive(w);
    if (selected && selected != obj) CallObj(selected, kObjDeselect);
}

}  // namespace

void SetWindowClassHooks(const WindowClassHooks* hooks)
{
    gHooks = hooks ? *hooks : WindowClassHooks {};
}
const WindowClassHooks& WindowHooks() { return gHooks; }

PointValue WindowModelPoint(CanvasWindow* w, PointValue sp)
{
    View* view = w ? GetWindowView(w) : nullptr;
    return view ? ScreenToModel(view, sp) : MakePoint(0, 0);
}

void CallObjPoint(Snapper* obj, int32_t slot, PointValue p)
{
    if (SnapperMethod m = ObjSlot(obj, slot)) reinterpret_cast<ObjPointFn>(m)(obj, p);
}

void CallObj(Snapper* obj, int32_t slot)
{
    if (SnapperMethod m = ObjSlot(obj, slot)) reinterpret_cast<ObjFn>(m)(obj);
}

intptr_t AskObj(Snapper* obj, int32_t slot)
{
    SnapperMethod m = ObjSlot(obj, slot);
    return m ? reinterpret_cast<ObjFn>(m)(obj) : 0;
}

void CallObjKey(Snapper* obj, int32_t key, int32_t down, int32_t shift, int32_t ctrl, int32_t alt)
{
    if (SnapperMethod m = ObjSlot(obj, kObjKey))
        reinterpret_cast<ObjKeyFn>(m)(obj, key, down, shift, ctrl, alt);
}

intptr_t BasicMouseEnter(CanvasWindow*, PointValue, int32_t) { return 0; }

intptr_t BasicMouseExit(CanvasWindow* w, PointValue sp)
{
    if (GetTargetKind(w) == kTargetSnap)
        if (Snap* snap = GetTargetSnap(w)) CallSnapPoint(snap, kSnapExit, WindowModelPoint(w, sp));
    return 0;
}

intptr_t BasicMouseMove(CanvasWindow* w, PointValue sp)
{
    if (GetTargetKind(w) == kTargetSnap)
        if (Snap* snap = GetTargetSnap(w)) CallSnapPoint(snap, kSnapMove, WindowModelPoint(w, sp));
    return 0;
}

intptr_t BasicLeftDrag(CanvasWindow* w, PointValue sp)
{
    ROUTE(w, sp, kObjDrag, kSnapDrag);
    return 0;
}

intptr_t BasicLeftDragRelease(CanvasWindow* w, PointValue sp)
{
    ROUTE(w, sp, kObjDragRelease, kSnapDragRelease);
    return 0;
}

intptr_t BasicLeftDragExit(CanvasWindow* w, PointValue sp)
{
    ROUTE(w, sp, kObjDragExit, kSnapDragExit);
    ClearTarget(w);
    return 0;
}

intptr_t BasicLeftPress(CanvasWindow* w, PointValue sp)
{
    PointValue p = WindowModelPoint(w, sp);
    if (GetAnimation()) {
        ROUTE(w, sp, kObjSelect, kSnapPress);
        return 0;
    }
    Snapper* obj = nullptr;
    Snap* snap = nullptr;
    PickInWindow(w, sp, &obj, &snap);
    if (snap) {
        Snapper* owner = snap->obj;
        DeselectOther(w, owner);
        SetSelectObj(owner, snap);
        SetTargetSnap(w, snap);
        CallSnapPoint(snap, kSnapPress, p);
    } else if (obj) {
        DeselectOther(w, obj);
        CallObjPoint(obj, kObjSelect, p);
        SetTargetObj(w, obj);
    } else if (!ZrIsShiftOrCtrl() && !(gHooks.isMeasureMode && gHooks.isMeasureMode())) {
        reinterpret_cast<WindowFn>(GetWindowSlot(w->klass, kWinOnCancelInsert))(w);
        reinterpret_cast<WindowFn>(GetWindowSlot(w->klass, kWinOnBeginCapture))(w);
    }
    return 0;
}

intptr_t BasicClearWindow(CanvasWindow* w)
{
    if (Snapper* selected = GetWindowSelectObjAlive(w)) CallObj(selected, kObjDeselect);
    ClearSelectObj(w);
    ReleaseCursorObj(w);
    ClearTarget(w);
    UnmarkAll(w);
    return 0;
}

intptr_t BasicLeftDoubleClick(CanvasWindow* w, PointValue sp)
{
    PointValue p = WindowModelPoint(w, sp);
    switch (GetTargetKind(w)) {
    case kTargetNone:
        if (Snapper* selected = GetWindowSelectObjAlive(w))
            CallObjPoint(selected, kObjClick2, p);
        else if (gHooks.popZoomHistory)
            gHooks.popZoomHistory();
        break;
    case kTargetObj:
        if (Snapper* obj = GetTargetObj(w)) {
            CallObjPoint(obj, kObjClick2, p);
            SetTargetObj(w, obj);
        }
        break;
    case kTargetSnap:
        if (Snap* snap = GetTargetSnap(w)) {
            CallSnapPoint(snap, kSnapDoubleClick, p);
            SetTargetSnap(w, snap);
        }
        break;
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
    }
    return 0;
}

intptr_t BasicLeftClick(CanvasWindow* w, PointValue sp)
{
    ROUTE(w, sp, kObjRelease, kSnapClick);
    return 0;
}

intptr_t BasicKeyEvent(CanvasWindow*, int32_t key, int32_t down, int32_t, int32_t, int32_t)
{
    if (IsDeveloper() && IsAutoTestRunning()) {
        if (down && key == 1 && gHooks.stopAutoTest) gHooks.stopAutoTest();
        return 0;
    }
    if (GetAnimation()) return 0;
    if (!IsDeveloper() && !IsDebugUser()) return 0;
    if (!down) return 0;
    // The developer key hook of the package that owns the active toolbox page.
    const char* name = GetActiveToolboxPkgName();
    PkgObject* pkg = name ? GetPkg(name) : nullptr;
    if (!pkg || !pkg->klass) return 0;
    if (auto fn = reinterpret_cast<PkgFlagHookFn>(
            PkgSlots(static_cast<PkgClass*>(pkg->klass))[kSlotPrintHook]))
        fn(pkg, static_cast<int32_t>(static_cast<uint8_t>(key)));
    return 0;
}

intptr_t BasicRightPress(CanvasWindow* w, PointValue sp)
{
    if (GetAnimation()) return 0;
    Snapper* obj = nullptr;
    Snap* snap = nullptr;
    PickInWindow(w, sp, &obj, &snap);
    if (!obj && !snap) reinterpret_cast<WindowFn>(GetWindowSlot(w->klass, kWinOnCancelInsert))(w);
    return 0;
}

intptr_t BasicRightClick(CanvasWindow* w, PointValue sp)
{
    if (GetAnimation()) return 0;
    ROUTE(w, sp, kObjRightRelease, kSnapClick);
    return 0;
}

intptr_t BasicToolTip(CanvasWindow*, PointValue, char* text)
{
    if (text) text[0] = 0;
    return 0;
}

namespace {

intptr_t ClickAfterDouble(CanvasWindow* w, PointValue sp)
{
    ROUTE(w, sp, kObjDoubleClickRelease, kSnapDoubleClickRelease);
    return 0;
}

intptr_t DragReleaseAfterDouble(CanvasWindow* w, PointValue sp)
{
    ROUTE(w, sp, kObjDoubleClickDragRelease, kSnapDoubleClickDragRelease);
    return 0;
}

intptr_t DragAfterDouble(CanvasWindow* w, PointValue sp)
{
    ROUTE(w, sp, kObjDoubleClickDrag, kSnapDoubleClickDrag);
    return 0;
}

}  // namespace

WindowClass* InitBasicWindowClass()
{
    WindowClass* k = FindWindowClass("BasicWindowClass");
    if (!k) k = NewWindowClass("BasicWindowClass", 0);
    SetWindowSlot(k, kWinOnEnter, BasicMouseEnter);
    SetWindowSlot(k, kWinOnExit, BasicMouseExit);
    SetWindowSlot(k, kWinOnMove, BasicMouseMove);
    SetWindowSlot(k, kWinOnDrag, BasicLeftDrag);
    SetWindowSlot(k, kWinOnDragRelease, BasicLeftDragRelease);
    SetWindowSlot(k, kWinOnDragExit, BasicLeftDragExit);
    SetWindowSlot(k, kWinOnPress, BasicLeftPress);
    SetWindowSlot(k, kWinOnBeginCapture, Nothing);
    SetWindowSlot(k, kWinOnCancelInsert, BasicClearWindow);
    SetWindowSlot(k, kWinOnDoubleClick, BasicLeftDoubleClick);
    SetWindowSlot(k, kWinOnClick, BasicLeftClick);
    SetWindowSlot(k, kWinOnScaleChanged, Nothing);
    SetWindowSlot(k, kWinOnKey, BasicKeyEvent);
    SetWindowSlot(k, kWinOnDoubleClickRelease, ClickAfterDouble);
    SetWindowSlot(k, kWinOnDoubleDragRelease, DragReleaseAfterDouble);
    SetWindowSlot(k, kWinOnDoubleDrag, DragAfterDouble);
    SetWindowSlot(k, kWinOnRedraw, Nothing);
    SetWindowSlot(k, kWinDrawRect, Nothing);
    SetWindowSlot(k, kWinOnRightPress, BasicRightPress);
    SetWindowSlot(k, kWinOnRightRelease, BasicRightClick);
    SetWindowSlot(k, kWinOnContextMenu, Nothing);
    SetWindowSlot(k, kWinOnToolTip, BasicToolTip);
    for (int32_t slot = kWinInvalidateRect; slot <= kWinOnMiddleDragExit; slot++)
        SetWindowSlot(k, slot, Nothing);
    ZrSetToolTipHook(WindowToolTipHook);
    return k;
}

WindowClass* NewDerivedWindowClass(const char* name)
{
    WindowClass* k = FindWindowClass(name);
    if (!k) k = NewWindowClass(name, 0);
    InheritWindowSlots(k, FindWindowClass("BasicWindowClass"));
    return k;
}

void WindowToolTipHook(ZrWidget widget, double x, double y, char* text)
{
    CanvasWindow* w = FindCanvasWindow(widget);
    if (!w) return;
    if (auto fn = reinterpret_cast<WindowTipFn>(GetWindowSlot(w->klass, kWinOnToolTip)))
        fn(w, MakePoint(x, y), text);
}
