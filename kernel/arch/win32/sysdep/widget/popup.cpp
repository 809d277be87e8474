// Popups of class zr-popup: creation, placement, showing and hiding, the popup window procedure,
// the status bar in percent parts, the per-popup tab order and the wheel forwarded to the list
// under the mouse.
#include "kernel/arch/win32/sysdep/widget/popup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"

#include <commctrl.h>

#include "kernel/arch/win32/sysdep/draw/icon.h"
#include "kernel/arch/win32/sysdep/draw/monitor.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"

// Keeps two tables keyed by window handle: one record per popup with its callbacks, size limits,
// placing mode and status bar, and one with the tab order and last focus of a popup or outermost
// control. The window procedure and the public calls both work through these records, and closing
// a popup hides it, so the same window can be shown again. A record goes when its window is
// destroyed. Since callbacks can change or destroy a popup, records are looked up again after many
// of them. Placement also shares a cascade that moves on with each popup placed in the two
// cascading modes.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/popup");

namespace {

std::unordered_map<HWND, std::unique_ptr<PopupInfo>>* gPopups;
std::unordered_map<HWND, std::unique_ptr<PopupFocus>>* gFocus;
// Exists only while some window is being moved or sized; null means none is.
std::unordered_set<HWND>* gSizeMoving;
bool gClassRegistered;
// The next top position for placing modes 0 and 1, indexed by the mode. The saved pair holds the
// values from before the last placement, for ZrUndoPopupCascade.
int gCascade[2];
int gSavedCascade[2];
HWND gLastPositioned;
int gSetFocusDepth;

bool IsTopKind(int32_t kind) { return kind == ZR_WK_POPUP || kind == ZR_WK_NOTICE; }

// With make false nothing is created and a missing entry gives null. The map holds pointers, so a
// returned record stays where it is while the map grows, until its window's entry is erased.
PopupFocus* FocusOf(HWND root, bool make)
{
    if (!root) return nullptr;
    if (!gFocus) {
        if (!make) return nullptr;
        gFocus = new std::unordered_map<HWND, std::unique_ptr<PopupFocus>>;
    }
    auto it = gFocus->find(root);
    if (it != gFocus->end()) return it->second.get();
    if (!make) return nullptr;
    auto& made = (*gFocus)[root];
    made = std::make_unique<PopupFocus>();
    return made.get();
}

LRESULT PopupDestroyed(HWND hwnd)
{
    PopupInfo* info = ZrGetPopupInfo(ToWidget(hwnd));
    // Runs while the record and status bar are still there, so the callback can use them. The
    // record is fetched again afterwards, as the callback may have changed the table.
    if (info && info->destroyCB) info->destroyCB(ToWidget(hwnd));
    info = ZrGetPopupInfo(ToWidget(hwnd));
    if (info && info->statusBar) ZrDeleteChild(info->statusBar);
    if (gPopups) gPopups->erase(hwnd);
    if (gFocus) gFocus->erase(hwnd);
    if (gLastPositioned == hwnd) gLastPositioned = nullptr;
    // Covers a popup destroyed in the middle of a move; for any other it does nothing.
    ZrEndSizeMove(ToWidget(hwnd));
    ZrForgetWidgetCursor(ToWidget(hwnd));
    ZrDeleteChild(ToWidget(hwnd));
    return 0;
}

void PopupSized(HWND hwnd, WPARAM type, LPARAM lParam)
{
    PopupInfo* info = ZrGetPopupInfo(ToWidget(hwnd));
    if (!info) return;
    // Types up to 2 are restored, minimised and maximised; the higher ones report on other
    // windows. The two words are the new client width and height.
    if (info->resizeCB && type <= 2) info->resizeCB(ToWidget(hwnd), LOWORD(lParam), HIWORD(lParam));
    if (info->statusBar) {
        // The status bar fits itself to the parent on this message. The parts are laid out after
        // it because their edges depend on the bar's new width.
        SendMessageA(ToHwnd(info->statusBar), WM_SIZE, type, lParam);
        ZrLayoutPopupStatusBar(ToWidget(hwnd));
    }
}

// Only tightens the system's own limits: a system minimum of 120 and a minWidth of 300 give 300. A
// limit of 0 means none, and with none set, or before the record exists during creation, the
// default handling applies.
bool ApplyMinMax(HWND hwnd, MINMAXINFO* mm)
{
    PopupInfo* info = ZrGetPopupInfo(ToWidget(hwnd));
    if (!info || !mm) return false;
    if (!info->minWidth && !info->minHeight && !info->maxWidth && !info->maxHeight) return false;
    if (info->minWidth || info->minHeight) {
        mm->ptMinTrackSize.x = std::max<LONG>(mm->ptMinTrackSize.x, info->minWidth);
        mm->ptMinTrackSize.y = std::max<LONG>(mm->ptMinTrackSize.y, info->minHeight);
    }
    if (info->maxWidth) {
        mm->ptMaxTrackSize.x = std::min<LONG>(mm->ptMaxTrackSize.x, info->maxWidth);
        mm->ptMaxSize.x = std::min<LONG>(mm->ptMaxSize.x, info->maxWidth);
    }
    if (info->maxHeight) {
        mm->ptMaxTrackSize.y = std::min<LONG>(mm->ptMaxTrackSize.y, info->maxHeight);
        mm->ptMaxSize.y = std::min<LONG>(mm->ptMaxSize.y, info->maxHeight);
    }
    return true;
}

// Lets the callback adjust the size being dragged, applies the limits, then rebuilds the
// rectangle. The maximum is applied last and wins over the minimum. A width or height still 0
// after that leaves the system's rectangle untouched.
bool PopupSizing(HWND hwnd, WPARAM edge, RECT* r)
{
    PopupInfo* info = ZrGetPopupInfo(ToWidget(hwnd));
    if (!info || !info->sizingCB || !r) return false;
    int width = r->right - r->left;
    int height = r->bottom - r->top;
    info->sizingCB(ToWidget(hwnd), &width, &height, static_cast<int>(edge));
    if (info->minWidth || info->minHeight) {
        width = std::max(width, info->minWidth);
        height = std::max(height, info->minHeight);
    }
    if (info->maxWidth) width = std::min(width, info->maxWidth);
    if (info->maxHeight) height = std::min(height, info->maxHeight);
    if (width == 0 || height == 0) return false;
    RECT now = {};
    GetWindowRect(hwnd, &now);
    // Dragging a left or top edge must keep the opposite edge still: with the right edge at 500
    // and a width of 300, left becomes 200 and right comes out at 500 again.
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
        r->left = now.right - width;
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
        r->top = now.bottom - height;
    r->right = r->left + width;
    r->bottom = r->top + height;
    return true;
}

// The shown dialog right below the popup, in front of their common owner: when the popup goes,
// the user goes back to it. Without it the system hands the activation to the owner, and some
// window systems then raise the owner alone, over the dialog the user came from.
HWND DialogBeneath(HWND hwnd)
{
    if (GetActiveWindow() != hwnd || !gPopups) return nullptr;
    HWND owner = GetWindow(hwnd, GW_OWNER);
    if (!owner) return nullptr;
    // Walks down the z-order and stops at the owner, so a dialog behind the owner is not
    // considered.
    for (HWND w = GetWindow(hwnd, GW_HWNDNEXT); w && w != owner; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!IsWindowVisible(w) || !IsWindowEnabled(w) || IsIconic(w)) continue;
        if (GetWindow(w, GW_OWNER) != owner) continue;
        auto it = gPopups->find(w);
        // Popups that were only shown without activation do not count, as the user was not working
        // in them.
        if (it != gPopups->end() && it->second->activated) return w;
    }
    return nullptr;
}

// Hides the popup; the dialog beneath it, if any, becomes the active window first.
void HideReturning(HWND hwnd)
{
    if (HWND beneath = DialogBeneath(hwnd)) SetActiveWindow(beneath);
    ZrHideWidget(ToWidget(hwnd));
}

LRESULT PopupMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        PopupDestroyed(hwnd);
        break;
    case WM_SIZE:
        PopupSized(hwnd, wParam, lParam);
        ZrStretchChildren(ToWidget(hwnd));
        break;
    case WM_SETFOCUS:
        // Giving the focus to a widget can send the popup another focus message; the depth counter
        // keeps that from recursing.
        if (gSetFocusDepth == 0) {
            gSetFocusDepth++;
            ZrRestorePopupFocus(ToWidget(hwnd));
            gSetFocusDepth--;
        }
        break;
    case WM_CLOSE:
        // Closing only hides. A callback answer of 0 keeps the popup open, and returning 0 either
        // way keeps the default procedure from destroying the window.
        if (CallPopdownCB(ToWidget(hwnd))) {
            HideReturning(hwnd);
            // Looked up after the callback and the hiding, either of which may have ended the
            // popup.
            if (PopupInfo* info = ZrGetPopupInfo(ToWidget(hwnd))) info->shown = 0;
        }
        return 0;
    case WM_MOUSEACTIVATE:
        ZrRestorePopupFocus(ToWidget(hwnd));
        break;
    case WM_GETMINMAXINFO:
        if (ApplyMinMax(hwnd, reinterpret_cast<MINMAXINFO*>(lParam))) return 0;
        break;
    case WM_DRAWITEM:
        return ZrReflectDrawItem(hwnd, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_MEASUREITEM:
        return ZrReflectMeasureItem(hwnd, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_INITDIALOG:
        return 1;
    case WM_COMMAND:
        ZrRouteCommand(ToWidget(reinterpret_cast<HWND>(lParam)), static_cast<uint32_t>(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        ZrMenuOpened(reinterpret_cast<ZrWidget>(wParam));
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(ZrCtlColor(reinterpret_cast<HDC>(wParam)));
    case WM_SIZING:
        if (PopupSizing(hwnd, wParam, reinterpret_cast<RECT*>(lParam))) return 1;
        break;
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        ZrNoteSizeMove(hwnd, msg);
        break;
    case WM_SETCURSOR:
        if (ZrRestoreWidgetCursor(ToWidget(hwnd), LOWORD(lParam))) return 1;
        break;
    case WM_MOUSEWHEEL:
        // When no list takes the wheel, the default handling gets it. The other wheel messages go
        // there even when a list has received them.
        if (ZrForwardWheelToList(ToWidget(hwnd), msg, wParam, lParam)) return 0;
        break;
    default:
        if (ZrIsWheelMessage(msg)) ZrForwardWheelToList(ToWidget(hwnd), msg, wParam, lParam);
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrPopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return PopupMessage(hwnd, msg, wParam, lParam); });
}

void RegisterPopupClass()
{
    if (gClassRegistered) return;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(ZrGetProgramInstance());
    // ZrCreatePopup falls back to the same module: a class is found by name and module together,
    // so the two must agree.
    if (!instance) instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ZrPopupProc;
    wc.hInstance = instance;
    wc.hIcon = ZrProgramIconLarge();
    wc.hIconSm = ZrProgramIconSmall();
    if (!wc.hIcon)
        wc.hIcon = wc.hIconSm = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "zr-popup";
    RegisterClassExA(&wc);
    gClassRegistered = true;
}

// Keeps the popup's size and moves it to the position of the given mode.
void PlaceAgain(HWND hwnd, int mode, bool activate)
{
    RECT r = {};
    GetWindowRect(hwnd, &r);
    // Needs an owner; without one the position comes back as (0, 0). In modes 0 and 1 each call
    // also moves the cascade on.
    PointValue at = ZrPopupPosition(ToWidget(GetWindow(hwnd, GW_OWNER)), ToWidget(hwnd), mode);
    RectValue rect {at.x, at.y, static_cast<float>(r.right - r.left),
                    static_cast<float>(r.bottom - r.top)};
    ZrSetWindowRect(ToWidget(hwnd), rect, activate);
}

// A popup opens wholly on the work area of its owner's monitor: its layout may have grown it
// after it was placed. The left and top edges win for one larger than the area. A shown popup
// stays where the user put it, and the random test's hidden popups stay off the screen.
void KeepOnWorkArea(HWND hwnd)
{
    if (IsWindowVisible(hwnd)) return;
    if (IsAutoTestRunning() && GetPrefINT("ZR", "ProgRandTestHidePopups")) return;
    HWND owner = GetWindow(hwnd, GW_OWNER);
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoA(MonitorFromWindow(owner ? owner : hwnd, MONITOR_DEFAULTTONEAREST), &mi))
        return;
    const RECT& a = mi.rcWork;
    RECT w = {};
    GetWindowRect(hwnd, &w);
    // On an area from 0 to 1920, a popup 400 wide at 1700 moves to 1520. One 2000 wide would get
    // -80 from the inner step, and the outer one makes that 0.
    const int x = std::max<int>(a.left, std::min<int>(w.left, a.right - (w.right - w.left)));
    const int y = std::max<int>(a.top, std::min<int>(w.top, a.bottom - (w.bottom - w.top)));
    if (x != w.left || y != w.top)
        SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Can be repeated, since existing tables are kept; each popup creation calls it.
void ZrInitPopupTables()
{
    if (!gPopups) gPopups = new std::unordered_map<HWND, std::unique_ptr<PopupInfo>>;
    if (!gFocus) gFocus = new std::unordered_map<HWND, std::unique_ptr<PopupFocus>>;
}

void ZrFreePopupTables()
{
    delete gPopups;
    gPopups = nullptr;
    delete gFocus;
    gFocus = nullptr;
}

PopupInfo* ZrGetPopupInfo(ZrWidget popup)
{
    if (!popup || !gPopups) return nullptr;
    auto it = gPopups->find(ToHwnd(popup));
    return it == gPopups->end() ? nullptr : it->second.get();
}

int ZrGetPopupMode(ZrWidget popup)
{
    PopupInfo* info = ZrGetPopupInfo(popup);
    return info ? info->positionMode : 0;
}

HashSet* ZrGetAllPopups()
{
    if (!gPopups) return nullptr;
    HashSet* set = NewHash(16);
    // A new set of window handles is built on each call and no reference to it is kept here, so
    // later popups do not appear in it.
    for (auto& entry : *gPopups) PutHashSet(set, reinterpret_cast<intptr_t>(entry.first));
    return set;
}

ZrWidget ZrCreatePopup(ZrWidget parent, int width, int height, const char* title, int positionMode,
                       int minWidth, int minHeight, int maxWidth, int maxHeight, int resizable,
                       int maximiseBox, int minimiseBox, int statusBar, ZrPopupShowCB showCB,
                       ZrPopupCloseCB closeCB, ZrPopupDestroyCB destroyCB, ZrPopupResizeCB resizeCB,
                       ZrPopupSizingCB sizingCB)
{
    RegisterPopupClass();
    ZrInitPopupTables();
    // The maximum is applied last and wins: a minimum of 400 with a maximum of 300 gives 300. A
    // maximum of 0 means no limit.
    width = std::max(width, minWidth);
    if (maxWidth) width = std::min(width, maxWidth);
    height = std::max(height, minHeight);
    if (maxHeight) height = std::min(height, maxHeight);
    // WS_EX_APPWINDOW gives a popup that can be minimised its own taskbar button.
    DWORD exStyle = minimiseBox ? WS_EX_APPWINDOW : 0;
    DWORD style = resizable ? (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME)
                            : (WS_POPUPWINDOW | WS_DLGFRAME);
    if (maximiseBox) style |= WS_MAXIMIZEBOX;
    if (minimiseBox) style |= WS_MINIMIZEBOX;
    // The requested size is that of the client area; the frame and caption are added round it. A
    // status bar takes its height out of that area.
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, style, FALSE);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(ZrGetProgramInstance());
    // Created hidden at (0, 0) and placed at the end. The record does not exist yet, so the size
    // messages of creation do not reach the resize callback.
    HWND hwnd = CreateWindowExA(exStyle, "zr-popup", title ? title : "", style, 0, 0,
                                r.right - r.left, r.bottom - r.top, ToHwnd(parent), nullptr,
                                instance ? instance : GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) return nullptr;
    ZrPutChild(parent, ToWidget(hwnd), "Popup", ZR_WK_POPUP);
    HWND status = nullptr;
    if (statusBar)
        status = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | (resizable ? SBARS_SIZEGRIP : 0), "",
                                     hwnd, 0);
    auto info = std::make_unique<PopupInfo>();
    info->popup = ToWidget(hwnd);
    info->showCB = showCB;
    info->closeCB = closeCB;
    info->destroyCB = destroyCB;
    info->resizeCB = resizeCB;
    info->sizingCB = sizingCB;
    info->minWidth = minWidth;
    info->minHeight = minHeight;
    info->maxWidth = maxWidth;
    info->maxHeight = maxHeight;
    info->statusBar = ToWidget(status);
    // Kept because mode 3 is worked out again each time the popup is shown.
    info->positionMode = positionMode;
    info->resizable = resizable ? 1 : 0;
    (*gPopups)[hwnd] = std::move(info);
    // Not activated while hidden: ZrPopupShow activates it, ZrPopupShowInactive leaves it be.
    PlaceAgain(hwnd, positionMode, false);
    return ToWidget(hwnd);
}

void ZrSetPopupDestroyCB(ZrWidget popup, ZrPopupDestroyCB callback)
{
    if (!popup) {
        ZR_NIL_PTR("ZrSetPopupDestroyCB");
        return;
    }
    if (PopupInfo* info = ZrGetPopupInfo(popup)) info->destroyCB = callback;
}

void ZrSetPopupCentred(ZrWidget popup, int flag)
{
    PopupInfo* info = ZrGetPopupInfo(popup);
    if (!info) return;
    // Stored before placing, because the position code looks at it ahead of the mode. The mode 1
    // passed below therefore counts only when the flag has been cleared, and puts the popup beside
    // its owner.
    info->centred = flag ? 1 : 0;
    PlaceAgain(ToHwnd(popup), 1, true);
}

// ---- Showing and hiding ----

void ZrPopupShow(ZrWidget popup)
{
    if (!popup) {
        ZR_NIL_PTR("ZrPopupShow");
        return;
    }
    PopupInfo* info = ZrGetPopupInfo(popup);
    // Mode 3 follows the mouse, so it is placed at each showing. This must precede setting the
    // shown flag: a popup that counts as visible keeps its place.
    if (info && (info->positionMode & 0xFF) == 3) PlaceAgain(ToHwnd(popup), 3, true);
    info = ZrGetPopupInfo(popup);
    if (info && !info->shown) {
        // Set before the callback, so a callback that shows the popup again is not called a second
        // time. It runs once for each change from hidden to shown.
        info->shown = 1;
        if (info->showCB) info->showCB(popup);
    }
    if (info) info->activated = 1;
    // A tip of the window below would stay over the dialog: the pointer that rested there has
    // gone on to the dialog, and the tip is above every window.
    ZrHideToolTip();
    // After the show callback, which may have grown the popup, and before it becomes visible,
    // since a visible one is left where it is.
    KeepOnWorkArea(ToHwnd(popup));
    ZrShowWidget(popup);
    ZrWindowToFront(popup);
    ZrRestorePopupFocus(popup);
}

void ZrPopupShowInactive(ZrWidget popup)
{
    if (!popup) {
        ZR_NIL_PTR("ZrPopupShowInactive");
        return;
    }
    PopupInfo* info = ZrGetPopupInfo(popup);
    if (info && (info->positionMode & 0xFF) == 3) PlaceAgain(ToHwnd(popup), 3, false);
    info = ZrGetPopupInfo(popup);
    if (info && !info->shown) {
        info->shown = 1;
        if (info->showCB) info->showCB(popup);
    }
    // A popup already on screen keeps its mark, so one the user has been working in can still be
    // returned to by DialogBeneath.
    if (info && !IsWindowVisible(ToHwnd(popup))) info->activated = 0;
    KeepOnWorkArea(ToHwnd(popup));
    // SW_SHOWNA shows it without activation, and the call below raises it under the same rule, so
    // the user's current window keeps the keyboard.
    ShowWindow(ToHwnd(popup), SW_SHOWNA);
    SetWindowPos(ToHwnd(popup), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Nonzero means the popup may close, which is also the answer for a null popup or one with no
// close callback. A callback prevents closing by answering 0.
int CallPopdownCB(ZrWidget popup)
{
    if (!popup) {
        ZR_NIL_PTR("CallPopdownCB");
        return 1;
    }
    PopupInfo* info = ZrGetPopupInfo(popup);
    if (!info || !info->closeCB) return 1;
    return info->closeCB(popup);
}

// 1 only when the popup was hidden by this call: one not on screen, a refusal by the close
// callback or a missing record gives 0.
int ZrPopupHide(ZrWidget popup)
{
    if (!popup || !IsWindowVisible(ToHwnd(popup))) return 0;
    if (!CallPopdownCB(popup)) return 0;
    HideReturning(ToHwnd(popup));
    PopupInfo* info = ZrGetPopupInfo(popup);
    if (!info) return 0;
    info->shown = 0;
    return 1;
}

int ZrIsPopupVisible(ZrWidget popup)
{
    if (!popup) return 0;
    PopupInfo* info = ZrGetPopupInfo(popup);
    // The shown flag counts before the window itself is visible, as during the show callback.
    return (info && info->shown) || IsWindowVisible(ToHwnd(popup)) ? 1 : 0;
}

// Works out a top-left corner in screen coordinates and does not move the window. It is not a pure
// query: it notes the popup as the last one placed and, in modes 0 and 1, moves the cascade.
PointValue ZrPopupPosition(ZrWidget parent, ZrWidget popup, int mode)
{
    if (!parent || !popup) {
        ZR_NIL_PTR("ZrPopupPosition");
        return PointValue {0, 0};
    }
    // The hidden popups of the random test go up and left beyond the whole virtual screen, without
    // using up the cascade.
    if (IsAutoTestRunning() && GetPrefINT("ZR", "ProgRandTestHidePopups")) {
        RectValue screen = ZrGetVirtualScreenRect();
        return PointValue {screen.x - 1000, screen.y - 1000};
    }
    gLastPositioned = ToHwnd(popup);
    // Saved before anything changes, so that exactly one placement can be undone.
    gSavedCascade[0] = gCascade[0];
    gSavedCascade[1] = gCascade[1];
    RECT p = {}, w = {};
    GetWindowRect(ToHwnd(parent), &p);
    GetWindowRect(ToHwnd(popup), &w);
    const int wWidth = w.right - w.left, wHeight = w.bottom - w.top;
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    HMONITOR monitor = MonitorFromWindow(ToHwnd(parent), MONITOR_DEFAULTTONEAREST);
    if (!monitor || !GetMonitorInfoA(monitor, &mi)) return PointValue {0, 0};
    const RECT a = mi.rcWork;
    const int aWidth = a.right - a.left, aHeight = a.bottom - a.top;
    for (int i = 0; i < 2; i++) {
        // A cascade value above the top of this monitor's work area, such as the initial 0 under a
        // taskbar at the top, is brought down to it.
        gCascade[i] = std::max<int>(gCascade[i], a.top);
        gSavedCascade[i] = std::max<int>(gSavedCascade[i], a.top);
    }
    int x = 0, y = 0;
    PopupInfo* info = ZrGetPopupInfo(popup);
    // Only the low byte chooses the placing.
    mode &= 0xFF;
    if (info && info->centred) {
        x = aWidth / 2 - wWidth / 2;
        y = aHeight / 2 - wHeight / 2;
    } else {
        auto besideParent = [&] {
            // To the right of the parent, but pulled back to stay on the area: with the parent's
            // right edge at 1500, an area from 0 to 1920 and a popup 500 wide, x is 1419.
            int px = std::max<int>(p.right, a.left);
            return std::min<int>(px, a.left + aWidth - wWidth - 1);
        };
        switch (mode) {
        case 0:
            x = a.left;
            y = gCascade[0];
            break;
        case 1:
            x = besideParent();
            y = gCascade[1];
            break;
        case 3: {
            // A popup already showing keeps its place, so showing it again does not make it jump
            // to the mouse.
            if (ZrIsPopupVisible(popup)) return PointValue {double(w.left), double(w.top)};
            POINT mouse = {};
            GetCursorPos(&mouse);
            // Just right of the pointer, with a sixth of the popup above it.
            x = mouse.x + 15;
            y = mouse.y - wHeight / 6;
            y = std::max<int>(y, a.top);
            // Tries to end no lower than the parent; the work area limits that follow take
            // precedence when the popup is taller than that allows.
            y = std::min<int>(y, p.bottom - wHeight);
            // Beside the pointer, yet wholly on the work area: the left and top edges win for a
            // popup larger than the area.
            x = std::max<int>(a.left, std::min<int>(x, a.right - wWidth));
            y = std::max<int>(a.top, std::min<int>(y, a.bottom - wHeight));
            break;
        }
        case 4:
            x = a.left;
            y = a.top;
            break;
        case 5:
            x = besideParent();
            y = a.top;
            break;
        default:
            break;
        }
        if (mode == 0 || mode == 1) {
            // The next popup goes below this one while there is room. On an area 1040 high
            // starting at 0, popups 400 high go to 0 and 400; the third would end at 1200, so it
            // goes to 0 and the cascade starts over.
            if (y + wHeight <= aHeight)
                gCascade[mode] += wHeight;
            else {
                y = a.top;
                gCascade[mode] = a.top;
            }
        }
    }
    // A computed 0 becomes 1, which sets it apart from the (0, 0) of the failure returns. Modes
    // without a case end up at (1, 1).
    if (x == 0) x = 1;
    if (y == 0) y = 1;
    return PointValue {double(x), double(y)};
}

// Gives back the cascade step of the latest placement only; for an earlier popup nothing happens,
// as others have been placed on top of its step.
void ZrUndoPopupCascade(ZrWidget popup)
{
    if (popup && ToHwnd(popup) == gLastPositioned) {
        gCascade[0] = gSavedCascade[0];
        gCascade[1] = gSavedCascade[1];
    }
}

void ZrSetPopupPos(ZrWidget popup, int x, int y)
{
    if (!popup) {
        ZR_NIL_PTR("ZrSetPopupPos");
        return;
    }
    SetWindowPos(ToHwnd(popup), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ZrCentrePopupOnOwner(ZrWidget popup)
{
    HWND hwnd = popup ? ToHwnd(popup) : nullptr;
    HWND owner = hwnd ? GetWindow(hwnd, GW_OWNER) : nullptr;
    if (owner) ZrCentrePopupOver(popup, ToWidget(owner));
}

void ZrCentrePopupOver(ZrWidget popup, ZrWidget over)
{
    HWND hwnd = popup ? ToHwnd(popup) : nullptr;
    // A widget inside a window stands for its whole top-level window, and that window's monitor
    // supplies the work area.
    HWND under = over ? GetAncestor(ToHwnd(over), GA_ROOT) : nullptr;
    if (!hwnd || !under) return;
    RECT o = {}, w = {};
    GetWindowRect(under, &o);
    GetWindowRect(hwnd, &w);
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoA(MonitorFromWindow(under, MONITOR_DEFAULTTONEAREST), &mi)) return;
    const RECT& a = mi.rcWork;
    const int width = w.right - w.left, height = w.bottom - w.top;
    // Left and top edges win over the right and bottom ones for a popup larger than the area.
    const int x =
        std::max<int>(a.left, std::min<int>((o.left + o.right - width) / 2, a.right - width));
    // Midpoint of the other window less half the popup: edges at 100 and 900 with a popup 300 high
    // give 350, which is then kept on the area.
    const int y =
        std::max<int>(a.top, std::min<int>((o.top + o.bottom - height) / 2, a.bottom - height));
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ZrPlacePopupBeside(ZrWidget popup, ZrWidget widget, RectValue box)
{
    HWND hwnd = popup ? ToHwnd(popup) : nullptr;
    HWND in = widget ? ToHwnd(widget) : nullptr;
    if (!hwnd || !in) return;
    // The box is in the widget's client coordinates. Rounding outward makes the whole pixel
    // rectangle cover it, so the popup does not overlap a fraction of it.
    POINT a0 {static_cast<LONG>(std::floor(box.x)), static_cast<LONG>(std::floor(box.y))};
    POINT b0 {static_cast<LONG>(std::ceil(box.x + box.width)),
              static_cast<LONG>(std::ceil(box.y + box.height))};
    ClientToScreen(in, &a0);
    ClientToScreen(in, &b0);
    const RECT b {a0.x, a0.y, b0.x, b0.y};
    RECT w = {};
    GetWindowRect(hwnd, &w);
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoA(MonitorFromRect(&b, MONITOR_DEFAULTTONEAREST), &mi)) return;
    const RECT& a = mi.rcWork;
    const int width = w.right - w.left, height = w.bottom - w.top, gap = 8;
    // Room on each side of the box: right, left, below, above.
    const int room[4] = {a.right - b.right - gap, b.left - a.left - gap, a.bottom - b.bottom - gap,
                         b.top - a.top - gap};
    int side = -1;
    // Takes the first side with enough room. On an area 1920 wide, with the box from 600 to 1500
    // and a popup 500 wide, the right has 412, too little, and the left 592, so x becomes 600 - 8
    // - 500 = 92.
    for (int i = 0; i < 4 && side < 0; i++)
        if (room[i] >= (i < 2 ? width : height)) side = i;
    // No side is large enough: take the roomiest, and let the final limits push the popup back
    // over the box as far as needed.
    if (side < 0) side = static_cast<int>(std::max_element(room, room + 4) - room);
    // Centred on the box in both directions; the chosen side then replaces one of the two.
    int x = (b.left + b.right - width) / 2, y = (b.top + b.bottom - height) / 2;
    switch (side) {
    case 0:
        x = b.right + gap;
        break;
    case 1:
        x = b.left - gap - width;
        break;
    case 2:
        y = b.bottom + gap;
        break;
    default:
        y = b.top - gap - height;
        break;
    }
    // Left and top edges win over the right and bottom ones for a popup larger than the area.
    x = std::max<int>(a.left, std::min<int>(x, a.right - width));
    y = std::max<int>(a.top, std::min<int>(y, a.bottom - height));
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ZrSetTopMost(ZrWidget window)
{
    if (window) SetWindowPos(ToHwnd(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void ZrForceForeground(ZrWidget window)
{
    if (!window) return;
    SetForegroundWindow(ToHwnd(window));
    SetWindowPos(ToHwnd(window), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void ZrHideFloatingPopups()
{
    if (!gPopups) return;
    ZrWidget programming = ZrGetWidget("ZR", "Programming", "Window");
    // Collected first, because hiding runs close callbacks that may destroy popups and so change
    // the table during the walk.
    std::vector<HWND> shown;
    for (auto& entry : *gPopups)
        if (entry.second->shown && !entry.second->centred && ToWidget(entry.first) != programming)
            shown.push_back(entry.first);
    for (HWND hwnd : shown) ZrPopupHide(ToWidget(hwnd));
}

// ---- Status bar ----

void ZrStatusPartEdges(int barWidth, int count, const int* percentages, int* edges)
{
    // Turns shares of the width into right edges, each added to the one before and cut to whole
    // pixels. A bar of 500 with 20, 50 and -1 gives 100, 350 and -1, where -1 lets the part run to
    // the end of the bar. A share of 0 is kept out of the division and repeats the previous edge.
    double sum = 0;
    for (int i = 0; i < count; i++) {
        if (percentages[i] == -1) {
            edges[i] = -1;
            continue;
        }
        if (percentages[i] != 0) sum = static_cast<int>(sum + barWidth / (100.0 / percentages[i]));
        edges[i] = static_cast<int>(sum);
    }
}

void ZrSetPopupStatusParts(ZrWidget popup, int count, const int* percentages)
{
    PopupInfo* info = ZrGetPopupInfo(popup);
    if (!info || !info->statusBar || count < 0 || (count > 0 && !percentages)) return;
    // The percentages are kept, not the pixel edges, so the parts can be laid out again whenever
    // the popup changes size.
    info->statusParts.assign(percentages, percentages + count);
    ZrLayoutPopupStatusBar(popup);
}

void ZrLayoutPopupStatusBar(ZrWidget popup)
{
    PopupInfo* info = ZrGetPopupInfo(popup);
    if (!info || !info->statusBar || info->statusParts.empty()) return;
    RECT r = {};
    GetClientRect(ToHwnd(info->statusBar), &r);
    std::vector<int> edges(info->statusParts.size());
    ZrStatusPartEdges(r.right - r.left, static_cast<int>(edges.size()), info->statusParts.data(),
                      edges.data());
    SendMessageA(ToHwnd(info->statusBar), SB_SETPARTS, edges.size(),
                 reinterpret_cast<LPARAM>(edges.data()));
}

// The part number is in the low byte and the drawing style in the one above. Null text is sent as
// an empty string.
void ZrSetPopupStatusText(ZrWidget popup, int partAndStyle, const char* text)
{
    PopupInfo* info = ZrGetPopupInfo(popup);
    if (info && info->statusBar)
        SendMessageA(ToHwnd(info->statusBar), SB_SETTEXTA, partAndStyle,
                     reinterpret_cast<LPARAM>(text ? text : ""));
}

int ZrHasPopupStatusBar(ZrWidget popup)
{
    PopupInfo* info = ZrGetPopupInfo(popup);
    return info && info->statusBar ? 1 : 0;
}

int ZrGetPopupStatusBarHeight(ZrWidget popup)
{
    PopupInfo* info = ZrGetPopupInfo(popup);
    if (!info || !info->statusBar) return 0;
    RECT r = {};
    GetClientRect(ToHwnd(info->statusBar), &r);
    return r.bottom - r.top;
}

// ---- Tab order and focus memory ----

ZrWidget ZrGetTabRoot(ZrWidget widget)
{
    // Climbs from the widget itself. A popup or notice on the way is the root; in an ordinary
    // window it is the outermost control passed, since each one found replaces the last. A chain
    // that ends without reaching either kind of window has no root.
    ZrWidget outerControl = nullptr;
    for (ZrWidget w = widget; w; w = ZrGetParentWidget(w)) {
        int32_t kind = ZrGetWidgetKind(w);
        if (IsTopKind(kind)) return w;
        if (kind == ZR_WK_WINDOW) return outerControl;
        if (kind == ZR_WK_CONTROL) outerControl = w;
    }
    return nullptr;
}

void ZrAddToTabOrder(ZrWidget widget)
{
    PopupFocus* focus = FocusOf(ToHwnd(ZrGetTabRoot(widget)), true);
    // The order of the calls is the tab order. Nothing checks for a widget added twice, and one
    // without a root is left out.
    if (focus) focus->tabOrder.push_back(widget);
}

PopupFocus* ZrGetPopupFocus(ZrWidget root) { return FocusOf(ToHwnd(root), false); }

ZrWidget ZrFirstTabWidget(ZrWidget widget)
{
    PopupFocus* focus = FocusOf(ToHwnd(ZrGetTabRoot(widget)), false);
    return focus && !focus->tabOrder.empty() ? focus->tabOrder.front() : nullptr;
}

static ZrWidget TabNeighbour(ZrWidget widget, int step)
{
    PopupFocus* focus = FocusOf(ToHwnd(ZrGetTabRoot(widget)), false);
    if (!focus) return nullptr;
    auto& order = focus->tabOrder;
    auto it = std::find(order.begin(), order.end(), widget);
    if (it == order.end()) return nullptr;
    const size_t n = order.size();
    size_t at = static_cast<size_t>(it - order.begin());
    // Adding the length first lets a step of -1 wrap: from position 0 of 4 it gives (0 + 4 - 1) %
    // 4 = 3. A lone widget is its own neighbour.
    return order[(at + n + step) % n];
}

ZrWidget ZrNextTabWidget(ZrWidget widget) { return TabNeighbour(widget, 1); }
ZrWidget ZrPrevTabWidget(ZrWidget widget) { return TabNeighbour(widget, -1); }

// A popup counts as enclosing itself. Reaching an ordinary window first gives null, so callers can
// tell widgets in popups from the rest.
ZrWidget ZrGetEnclosingPopup(ZrWidget widget)
{
    for (ZrWidget w = widget; w; w = ZrGetParentWidget(w)) {
        int32_t kind = ZrGetWidgetKind(w);
        if (IsTopKind(kind)) return w;
        if (kind == ZR_WK_WINDOW) return nullptr;
    }
    return nullptr;
}

ZrWidget ZrGetEnclosingTopLevel(ZrWidget widget)
{
    for (ZrWidget w = widget; w; w = ZrGetParentWidget(w))
        if (IsTopKind(ZrGetWidgetKind(w)) || ZrGetWidgetKind(w) == ZR_WK_WINDOW) return w;
    return nullptr;
}

int ZrHideEnclosingPopup(ZrWidget widget)
{
    ZrWidget popup = ZrGetEnclosingPopup(widget);
    // 0 also when the close callback refuses.
    return popup ? ZrPopupHide(popup) : 0;
}

int ZrForwardWheelToList(ZrWidget window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    ZrHideToolTip();
    // Wheel messages carry screen coordinates, signed because monitors left of or above the main
    // one have negative ones.
    POINT at = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    HWND under = WindowFromPoint(at);
    // A list that was sent the wheel finds itself under the mouse here and gets 0, so it scrolls
    // instead of sending the message to itself again.
    if (!under || under == ToHwnd(window)) return 0;
    const int32_t kind = ZrGetWidgetKind(ToWidget(under));
    if (kind != ZR_WK_SHEET && kind != ZR_WK_PANEL_LIST) return 0;
    // Sent, not posted, so the list has handled it by the time the 1 tells the caller to stop.
    SendMessageA(under, message, wParam, lParam);
    return 1;
}

void ZrSetPopupFocusWidget(ZrWidget root, ZrWidget widget)
{
    if (PopupFocus* focus = FocusOf(ToHwnd(root), true)) focus->lastFocus = widget;
}

ZrWidget ZrGetPopupFocusWidget(ZrWidget root)
{
    PopupFocus* focus = FocusOf(ToHwnd(root), false);
    return focus ? focus->lastFocus : nullptr;
}

void ZrNotePopupFocus(ZrWidget widget)
{
    // Widgets outside popups are not remembered.
    if (ZrWidget popup = ZrGetEnclosingPopup(widget)) ZrSetPopupFocusWidget(popup, widget);
}

int ZrRestorePopupFocus(ZrWidget widget)
{
    ZrWidget popup = ZrGetEnclosingPopup(widget);
    if (!popup) return 0;
    ZrWidget target = ZrGetPopupFocusWidget(popup);
    // The remembered widget may have been destroyed since; then, or when none was noted, the first
    // in the tab order takes the focus. With neither, the answer is 0 and the focus stays where it
    // is.
    if (!target || !IsWindow(ToHwnd(target))) target = ZrFirstTabWidget(popup);
    if (!target) return 0;
    ZrSetWidgetFocus(target);
    return 1;
}

// ---- Moving and sizing ----

void ZrBeginSizeMove(ZrWidget window)
{
    if (!gSizeMoving) gSizeMoving = new std::unordered_set<HWND>;
    gSizeMoving->insert(ToHwnd(window));
}

void ZrEndSizeMove(ZrWidget window)
{
    if (!gSizeMoving) return;
    // Erasing a window that is not in the set does no harm, which PopupDestroyed relies on. The
    // set itself goes with its last entry.
    gSizeMoving->erase(ToHwnd(window));
    if (gSizeMoving->empty()) {
        delete gSizeMoving;
        gSizeMoving = nullptr;
    }
}

void ZrNoteSizeMove(HWND window, UINT msg)
{
    if (msg == WM_ENTERSIZEMOVE) ZrBeginSizeMove(ToWidget(window));
    if (msg == WM_EXITSIZEMOVE) ZrEndSizeMove(ToWidget(window));
}

int ZrIsInSizeMove(ZrWidget widget)
{
    // Moves are recorded for top-level windows, so a widget inside one asks on behalf of the
    // window around it.
    ZrWidget top = ZrGetEnclosingTopLevel(widget);
    return gSizeMoving && top && gSizeMoving->count(ToHwnd(top)) ? 1 : 0;
}

// Can serve as a close callback that lets every close go ahead.
int ZrAllowPopupClose(ZrWidget) { return 1; }
