// The superdraw package started as the program starts it, with a hidden drawing window and its
// page built: tools are taken from the page and driven through the drawing window's own slots,
// as the mouse and the keyboard drive them.
#pragma once

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/basic/hash.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/shake.h"
#include "kernel/pkg/pkg.h"
#include "kernel/tbwidget/tbfield.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "tests/std/draw/window_fixture.h"

class SpdWindow : public DrawWindow {
protected:
    void SetUp() override
    {
        DrawWindow::SetUp();
        // A main window for the tips the snapping shows.
        main_ = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ZrSetMainWindow(reinterpret_cast<ZrWidget>(main_));
        ResetSpdStretch();
        ResetShake();
        // The page's fields are kept by name, as the program's toolbox keeps them.
        ToolboxFieldHooks fields {};
        fields.putWidget = &PutToolboxWidget;
        SetToolboxFieldHooks(fields);
        BuildPkgToolbox(kSpdPkg);
    }
    void TearDown() override
    {
        if (CanvasWindow* w = GetCurWindow()) {
            if (GetAnimation()) EndAnyAnimation();
            ReleaseCursorObj(w);
        }
        CloseSpdInputPanel();
        // The shake gesture's swings are timed: a test's quick moves would count with the last
        // test's.
        ResetShake();
        // The shapes the tools placed: every object of the view.
        if (View* view = GetCurView())
            for (Snapper* obj : ViewOrder(view))
                if (IsAlive(obj) && obj->klass) {
                    RemoveFromAllViews(obj);
                    DeleteSnapper(obj);
                }
        FlushDeadpool();
        ClearUndoHistory();
        ClearRedoHistory();
        for (const char* name : {"DefaultAngleStep", "DefaultLineLengthStep"})
            RemovePref(kSpdPkg, name);
        ZrHideToolTip();
        SetToolboxFieldHooks({});
        ZrSetMainWindow(nullptr);
        DestroyWindow(main_);
        DrawWindow::TearDown();
    }
    HWND main_ = nullptr;

    static SnapperClass* Spd(const char* name) { return SpdClass(name); }
    static CanvasWindow* W() { return GetCurWindow(); }
    static PointValue Sp(PointValue p) { return ModelToScreen(GetCurView(), p); }
    template <class Fn> static Fn WinSlot(int32_t slot)
    {
        return reinterpret_cast<Fn>(GetWindowSlot(W()->klass, slot));
    }
    typedef intptr_t (*PointFn)(CanvasWindow*, PointValue);
    // Each event ends with the update step, as the input dispatch ends it.
    static void Enter(PointValue p)
    {
        WinSlot<intptr_t (*)(CanvasWindow*, PointValue, int32_t)>(kWinOnEnter)(W(), Sp(p), 0);
        FlushUpdates();
    }
    static void Event(int32_t slot, PointValue p)
    {
        WinSlot<PointFn>(slot)(W(), Sp(p));
        FlushUpdates();
    }
    static void Move(PointValue p) { Event(kWinOnMove, p); }
    static void Press(PointValue p) { Event(kWinOnPress, p); }
    static void Release(PointValue p) { Event(kWinOnClick, p); }
    static void Drag(PointValue p) { Event(kWinOnDrag, p); }
    static void DragRelease(PointValue p) { Event(kWinOnDragRelease, p); }
    static void Exit(PointValue p) { Event(kWinOnExit, p); }
    static void RightRelease(PointValue p) { Event(kWinOnRightRelease, p); }
    static void Key(int32_t key, int32_t shift = 0, int32_t ctrl = 0)
    {
        WinSlot<intptr_t (*)(CanvasWindow*, int32_t, int32_t, int32_t, int32_t, int32_t)>(
            kWinOnKey)(W(), key, -1, shift, ctrl, 0);
        FlushUpdates();
    }
    static void Click(PointValue p)
    {
        Move(p);
        Press(p);
        Release(p);
    }
    static void Type(const std::string& text)
    {
        for (char c : text) Key(static_cast<unsigned char>(c));
    }

    // The tool's page entry chosen as a user chooses it: the window's cursor object is then a
    // new shape of the tool, which the mouse brings into the drawing at p. The measures and
    // arrows are the house page's (a fixture building it).
    static Snapper* Choose(const char* tool, PointValue p)
    {
        Snapper* entry = GetToolboxSelectObj(kSpdPkg, tool);
        if (!entry) entry = GetToolboxSelectObj(kSpdHousePkg, tool);
        if (!entry) return nullptr;
        auto select = reinterpret_cast<void (*)(Snapper*, PointValue)>(
            ClassSlots(ObjClass(entry))[kSelSelect]);
        select(entry, MakePoint(0, 0));
        Enter(p);
        return Cursor();
    }
    static Snapper* Cursor() { return W() ? GetCursorObj(W()) : nullptr; }
    // The pointer leaves the window: the tool's exit, and nothing left animated.
    static void Leave(PointValue p)
    {
        Exit(p);
        if (GetAnimation()) EndAnyAnimation();
        if (Cursor()) ReleaseCursorObj(W());
    }
    // A click on the shape, then on its handle: the handle follows the pointer to the next click.
    static void DragHandle(Snapper* shape, PointValue pick, EnumSym name, PointValue to)
    {
        Click(pick);
        ASSERT_EQ(GetSelectObj(), shape);
        const PointValue h = GetSnapGlobalPos(shape, name);
        Move(h);
        Press(h);
        Release(h);
        ASSERT_EQ(GetExtendStretchMode(), kSpdStretchFollow);
        Move(to);
        Click(to);
    }
    // The placed shapes of the class, oldest first.
    static std::vector<Snapper*> Placed(const char* klass)
    {
        std::vector<Snapper*> found;
        SnapperClass* c = Spd(klass);
        std::vector<Snapper*> order = ViewOrder(GetCurView());
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (IsFullyAlive(*it) && ObjClass(*it) == c && IsDropped(*it)) found.push_back(*it);
        return found;
    }
    static double Length(const Snapper* s) { return GetRealPropOrZero(s, &zcs::width); }
    static PointValue End(const Snapper* s) { return GetLineEndPoint(s); }
    // A model length of n pixels at the view's zoom.
    static double Px(double n) { return ScreenToModelDist(GetCurView(), n); }
};
