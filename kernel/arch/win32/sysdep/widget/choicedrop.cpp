// The choice field's drop-down list: its window, record, tree, placement, mouse hook and the
// final choice written back through the field's registered operations.
#include "kernel/arch/win32/sysdep/widget/choicedrop.h"

#include "kernel/arch/win32/sysdep/draw/gdicache.h"
#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/choicedrop");

namespace {

ChoiceDropDown* gDrop;
HHOOK gHook;
bool gClassRegistered;
ZrChoiceDropDownHooks gHooks;
// The list's font, released with the record.
FontWord gFont;
int gFontSize;
bool gFontHeld;

LRESULT CALLBACK ZrChoiceDropDownMouseHook(int code, WPARAM message, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&]() -> LRESULT {
        if (code < 0 || !gDrop) return CallNextHookEx(nullptr, code, message, lParam);
        const auto* data = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        if (ZrGetEnclosingPopup(ToWidget(data->hwnd)) == gDrop->window)
            return CallNextHookEx(nullptr, code, message, lParam);
        if (message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN) ZrCloseChoiceDropDown();
        return 1;
    });
}

void Unhook()
{
    if (!gHook) return;
    UnhookWindowsHookEx(gHook);
    gHook = nullptr;
}

void FreeRecord(ChoiceDropDown* record)
{
    if (gFontHeld) ReleaseCachedFont(gFont, gFontSize);
    gFontHeld = false;
    delete record;
}

LRESULT DropDownMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        Unhook();
        if (gDrop && ToHwnd(gDrop->window) == hwnd) {
            FreeRecord(gDrop);
            gDrop = nullptr;
        }
        break;
    case WM_SHOWWINDOW:
        if (wParam == 0) {
            DestroyWindow(hwnd);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (ZrGetMainWindow() && ZrRestoreWidgetCursor(ToWidget(hwnd), LOWORD(lParam))) return TRUE;
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(ZrCtlColor(reinterpret_cast<HDC>(wParam)));
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ChoiceDropDownWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return DropDownMessage(hwnd, msg, wParam, lParam); });
}

void RegisterDropDownClass()
{
    if (gClassRegistered) return;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ChoiceDropDownWndProc;
    wc.hInstance = reinterpret_cast<HINSTANCE>(ZrGetProgramInstance());
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "zr-CChoiceDropDown";
    RegisterClassExA(&wc);
    gClassRegistered = true;
}

}  // namespace

void ZrSetChoiceDropDownHooks(const ZrChoiceDropDownHooks& hooks) { gHooks = hooks; }

ZrWidget ZrOpenChoiceDropDown(ZrWidget owner, CChoice* choice)
{
    ZrCloseChoiceDropDown();
    return ZrCreateChoiceDropDown(owner, choice);
}

ZrWidget ZrCreateChoiceDropDown(ZrWidget owner, CChoice* choice)
{
    RegisterDropDownClass();
    HWND hwnd =
        CreateWindowExA(0, "zr-CChoiceDropDown", nullptr, WS_POPUP, 0, 0, 10, 10, ToHwnd(owner),
                        nullptr, reinterpret_cast<HINSTANCE>(ZrGetProgramInstance()), nullptr);
    if (!hwnd) return nullptr;
    ZrWidget window = ToWidget(hwnd);
    ZrPutWidgetKind(window, ZR_WK_POPUP);
    TreeViewCallbacks callbacks = {};
    callbacks.activate = &ZrChoiceDropDownSelect;
    callbacks.activateOnRelease = 1;
    TreeView* tree = TreeViewCreateWithFrame(window, 0, 0, 10, 10, 1, 0, &callbacks);
    if (gDrop) FreeRecord(gDrop);
    if (tree && tree->control && gHooks.font && choice) {
        gHooks.font(choice, &gFont, &gFontSize);
        HFONT font = GetCachedFont(gFont, gFontSize);
        gFontHeld = true;
        SendMessageA(tree->control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    gDrop = new ChoiceDropDown {owner, window, choice, tree};
    return window;
}

void ZrShowChoiceDropDown(ZrWidget anchorWindow, CChoice* choice)
{
    if (!gDrop || !gDrop->tree) return;
    ZrWidget own = gHooks.window ? gHooks.window(choice) : nullptr;
    ZrWidget base = anchorWindow;
    if (!ZrIsToolboxControl(anchorWindow) && own) base = own;
    const PointValue at = gHooks.anchor ? gHooks.anchor(choice, base) : PointValue {0, 0};
    POINT anchor = {int(at.x), int(at.y)};
    if (base) ClientToScreen(ToHwnd(base), &anchor);
    int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    if (gHooks.limits) gHooks.limits(choice, &minWidth, &maxWidth, &minHeight, &maxHeight);
    TreeViewAutoSize(gDrop->tree, minWidth, maxWidth, minHeight, maxHeight);
    SetWindowPos(ToHwnd(gDrop->window), nullptr, anchor.x, anchor.y,
                 ZrGetWidgetWidth(gDrop->tree->container),
                 ZrGetWidgetHeight(gDrop->tree->container), SWP_SHOWWINDOW);
    Unhook();
    gHook = SetWindowsHookExA(WH_MOUSE, &ZrChoiceDropDownMouseHook, nullptr, GetCurrentThreadId());
}

void ZrCloseChoiceDropDown()
{
    if (gDrop) DestroyWindow(ToHwnd(gDrop->window));
}

int ZrIsChoiceDropDownVisible() { return gDrop && IsWindowVisible(ToHwnd(gDrop->window)) ? 1 : 0; }

ChoiceDropDown* ZrGetChoiceDropDown() { return gDrop; }

TreeView* ZrGetChoiceDropDownList() { return gDrop ? gDrop->tree : nullptr; }

void ZrChoiceDropDownSelect(TreeViewItem* item, int cause)
{
    if (!item || !gDrop || TreeViewGetFirstChild(item)) return;
    ZrWidget window = gDrop->window;
    if (gHooks.setValue)
        gHooks.setValue(gDrop->choice, item->title.c_str(), TreeViewGetItemName(item));
    // The tree goes on using itself after its activate callback returns: the list closes once
    // the tree's message is done.
    if (cause == kTreeCauseMouse) PostMessageA(ToHwnd(window), WM_CLOSE, 0, 0);
}
