// Keyboard focus and dialog keys over the popups' tab orders.
#include "kernel/arch/win32/sysdep/widget/focus.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/picview.h"
#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"

namespace {

int32_t gBackTab;

// Walks the tab order from the widget to the first other widget that can take the focus.
ZrWidget FindTabTarget(ZrWidget widget, bool backward)
{
    ZrWidget candidate = widget;
    for (;;) {
        candidate = backward ? ZrPrevTabWidget(candidate) : ZrNextTabWidget(candidate);
        if (!candidate || candidate == widget) return nullptr;
        if (ZrCanTakeFocus(candidate)) return candidate;
    }
}

// The first default (or cancel) button of the widget's popup, in the order the controls were
// made; the tab order holds every button below the popup and none of a nested popup.
ZrWidget FindPopupButton(ZrWidget widget, bool cancel)
{
    PopupFocus* focus = ZrGetPopupFocus(ZrGetEnclosingPopup(widget));
    if (!focus) return nullptr;
    for (ZrWidget w : focus->tabOrder)
        if (ZrGetWidgetKind(w) == ZR_WK_BUTTON &&
            (cancel ? ZrIsCancelButton(w) : ZrIsDefaultButton(w)))
            return w;
    return nullptr;
}

// A control on the toolbox gives the keyboard back to the plan once its value is taken (Enter)
// or left (Escape), so that the plan's keys (Ctrl+Z, Delete, the arrows) work without a click.
bool ReturnKeysToPlan(ZrWidget widget)
{
    bool onToolbox = false;
    for (HWND h = ToHwnd(widget); h && !onToolbox; h = GetParent(h))
        onToolbox = ZrIsToolboxControl(ToWidget(h)) != 0;
    HWND plan = onToolbox ? ToHwnd(ZrGetWidget("ZR", "Main", "DrawCanvas")) : nullptr;
    if (!plan || !IsWindowVisible(plan) || !IsWindowEnabled(plan)) return false;
    SetFocus(plan);
    return true;
}

bool IsClass(HWND hwnd, const char* name)
{
    char buffer[64] = "";
    GetClassNameA(hwnd, buffer, sizeof buffer);
    return _stricmp(buffer, name) == 0;
}

}  // namespace

ZrWidget ZrGetFocus() { return ToWidget(GetFocus()); }

int ZrIsWidgetEnabled(ZrWidget widget)
{
    const int noted = ZrNotedEnabled(widget);
    if (noted >= 0) return noted;
    return widget && IsWindowEnabled(ToHwnd(widget)) ? 1 : 0;
}

int ZrTakesFocus(ZrWidget widget)
{
    HWND hwnd = ToHwnd(widget);
    if (!hwnd) return 0;
    if (IsClass(hwnd, "Button")) {
        if (GetFocus() == hwnd) return 1;
        if (ZrGetWidgetKind(widget) == ZR_WK_BUTTON && ZrIsButtonNoFocus(widget)) return 0;
        // Tab enters a radio group once, on its checked choice.
        ZrWidget group = ZrGetParentWidget(widget);
        if (ZrGetWidgetKind(group) == ZR_WK_CHECK_BOX && ZrIsExclusiveCheckBox(group)) {
            HWND focus = GetFocus();
            if ((focus && GetParent(focus) == ToHwnd(group)) ||
                SendMessageA(hwnd, BM_GETCHECK, 0, 0) != BST_CHECKED)
                return 0;
        }
        return 1;
    }
    // A picture is no control: held, it would swallow the dialog keys (Tab, Enter, Escape).
    if (IsClass(hwnd, "zr-canvas")) return ZrGetPictureViewName(widget) ? 0 : 1;
    for (const char* name : {"ComboBox", "SysTabControl32", "zr-sheet", "SysTreeView32"})
        if (IsClass(hwnd, name)) return 1;
    if (IsClass(hwnd, "Edit")) return (GetWindowLongA(hwnd, GWL_STYLE) & ES_READONLY) ? 0 : 1;
    // A list with entries takes the focus before one is chosen: Down then chooses the first.
    if (IsClass(hwnd, "zr-pnllist"))
        return ZrGetPanelListSelected(widget) || ZrGetPanelListCount(widget) > 0 ? 1 : 0;
    return ZrGetWidgetKind(ZrGetParentWidget(widget)) == 25 ? 1 : 0;
}

int ZrCanTakeFocus(ZrWidget widget)
{
    HWND hwnd = ToHwnd(widget);
    return hwnd && IsWindowEnabled(hwnd) && IsWindowVisible(hwnd) && ZrTakesFocus(widget) ? 1 : 0;
}

void ZrSetWidgetFocus(ZrWidget widget)
{
    if (!widget) return;
    ZrWidget candidate = widget;
    if (ZrGetTabRoot(widget)) {
        while (!ZrCanTakeFocus(candidate)) {
            candidate = ZrNextTabWidget(candidate);
            if (!candidate || candidate == widget) return;
        }
        ZrNotePopupFocus(candidate);
    }
    SetFocus(ToHwnd(candidate));
}

int ZrSetWidgetFocusIfActive(ZrWidget widget)
{
    if (!widget || GetActiveWindow() != GetAncestor(ToHwnd(widget), GA_ROOT)) return 0;
    ZrSetWidgetFocus(widget);
    return 1;
}

void ZrNoteModifierKey(ZrWidget, int keyCode, intptr_t, int down)
{
    if (keyCode == VK_SHIFT)
        gBackTab = down ? 1 : 0;
    else if (keyCode == VK_CONTROL || keyCode == VK_MENU)
        gBackTab = 0;
}

int ZrControlKeyMessage(ZrWidget widget, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == WM_KEYDOWN || message == WM_KEYUP)
        ZrNoteModifierKey(widget, static_cast<int>(wParam), lParam, message == WM_KEYDOWN);
    else if (message == WM_CHAR)
        return ZrDialogKey(widget, static_cast<int>(wParam));
    return 0;
}

int ZrDialogKey(ZrWidget widget, int character)
{
    switch (character) {
    case 9: {
        ZrWidget target = FindTabTarget(widget, gBackTab != 0);
        if (!target) return 0;
        ZrNotePopupFocus(target);
        SetFocus(ToHwnd(target));
        return 1;
    }
    case 13:
        if (!ReturnKeysToPlan(widget)) ZrPressDefaultButton(widget);
        return 1;
    case 27:
        if (!ReturnKeysToPlan(widget) && !ZrPressCancelButton(widget))
            ZrPopupHide(ZrGetEnclosingPopup(widget));
        return 1;
    default:
        return 0;
    }
}

int ZrPressDefaultButton(ZrWidget widget)
{
    ZrWidget button = FindPopupButton(widget, false);
    if (!button) return 0;
    ZrButtonCommand(button);
    return 1;
}

int ZrPressCancelButton(ZrWidget widget)
{
    ZrWidget button = FindPopupButton(widget, true);
    if (!button) return 0;
    ZrButtonCommand(button);
    return 1;
}
