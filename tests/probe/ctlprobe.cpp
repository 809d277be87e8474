// A small program for the end-to-end test of the controls: one popup with a message, a text field,
// a password field, a numeric field, a radio group and OK and Cancel buttons. Every callback
// appends a line to the file named first; OK writes the values read and ends the program.
//   ctlprobe OUTFILE
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/button.h"
#include "kernel/arch/win32/sysdep/checkbox.h"
#include "kernel/arch/win32/sysdep/menu.h"
#include "kernel/arch/win32/sysdep/message.h"
#include "kernel/arch/win32/sysdep/numfield.h"
#include "kernel/arch/win32/sysdep/popup.h"
#include "kernel/arch/win32/sysdep/textfield.h"

namespace {

std::string gOut;
ZrWidget gName, gPassword, gCount, gGroup;

void Note(const std::string& line)
{
    if (FILE* f = fopen(gOut.c_str(), "a")) {
        fprintf(f, "%s\n", line.c_str());
        fclose(f);
    }
}

void NameAccepted(ZrWidget, const void* value) { Note(std::string("accept name ") + static_cast<const char*>(value)); }
void CountAccepted(ZrWidget, const void* value)
{
    Note("accept count " + std::to_string(*static_cast<const int32_t*>(value)));
}
void Chosen(ZrWidget, const char* label, const char* name) { Note(std::string("choice ") + label + "/" + name); }

int Ok(ZrWidget)
{
    Note(std::string("ok name=") + ZrGetTextFieldText(gName) +
         " password-length=" + std::to_string(strlen(ZrGetTextFieldText(gPassword))) +
         " count=" + std::to_string(ZrNumericFieldInput(gCount)) + " choice=" + ZrCheckBoxWidgetSelected2(gGroup));
    PostQuitMessage(0);
    return 1;
}

int Cancel(ZrWidget)
{
    Note("cancel");
    return 0;
}

// ---- Menus: a menu bar on the popup and a context menu on an area of its own ----

ZrWidget gMenuPopup;

void MenuNew() { Note("menu New"); }
void MenuOpen() { Note("menu Open"); }
void MenuFileOpened() { Note("menu opened File"); }
void MenuRecent(const char* label, const char* argument) { Note(std::string("menu recent ") + label + "/" + argument); }
void ContextChosen(const char* label, const char* argument)
{
    Note(std::string("context ") + label + "/" + argument);
}
void ContextSpecial(const char* label, const char* argument)
{
    Note(std::string("context special ") + label + "/" + argument);
}

// The context menu is built anew each time, as the drawing's is.
void ShowAreaContextMenu(int screenX, int screenY)
{
    ZrWidget menu = ZrGetContextMenu();
    ZrSetContextMenuCallback(&ContextChosen);
    ZrAppendContextMenuItem(ZrNewContextMenuItem(menu, "Cut", "Cut", "", "", 1, 0, 0, "cut", nullptr));
    ZrAppendContextMenuItem(ZrNewContextMenuItem(menu, "Copy", "Copy", "", "", 1, 0, 0, "copy", nullptr));
    ZrAppendContextMenuItem(ZrNewContextMenuItem(menu, "", "---", "", "", 1, 0, 0, nullptr, nullptr));
    ZrWidget special = ZrAppendSubMenu(menu, ZrNewMenu(menu, "Special", "Paste special", "", &ContextSpecial, nullptr),
                                       ZrNewContextMenuItem(menu, "Special", "", "", "", 1, 0, 0, nullptr, nullptr));
    ZrAppendContextMenuItem(ZrNewContextMenuItem(special, "AsText", "As text", "", "", 1, 0, 0, "text", nullptr));
    POINT at = {screenX, screenY};
    ScreenToClient(reinterpret_cast<HWND>(gMenuPopup), &at);
    ZrTrackContextMenu(gMenuPopup, menu, at.x, at.y);
}

LRESULT CALLBACK MenuAreaProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CONTEXTMENU:
        ShowAreaContextMenu(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, "Right-click for the context menu", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void AddMenuControls(ZrWidget popup)
{
    gMenuPopup = popup;
    HWND hwnd = reinterpret_cast<HWND>(popup);
    ZrWidget bar = ZrCreateMenu();
    ZrWidget file = ZrAppendMenu(bar, ZrNewMenu(bar, "FileMenu", "File", "", nullptr, &MenuFileOpened));
    ZrAppendMenuItem(file, ZrNewMenuItem(file, "NewMenuItem", "New", "", "", 1, 0, 1, &MenuNew, nullptr));
    Note("menu first-command " + std::to_string(GetMenuItemID(reinterpret_cast<HMENU>(file), 0)));
    ZrAppendMenuItem(file, ZrNewMenuItem(file, "", "---", "", "", 1, 0, 0, nullptr, nullptr));
    ZrAppendMenuItem(file, ZrNewMenuItem(file, "OpenMenuItem", "Open", "", "", 1, 1, 0, &MenuOpen, nullptr));
    ZrWidget recent = ZrAppendSubMenu(file, ZrNewMenu(file, "RecentMenu", "Recent", "", &MenuRecent, nullptr),
                                      ZrNewMenuItem(file, "Recent", "", "", "", 1, 0, 0, nullptr, nullptr));
    ZrAppendMenuItem(recent, ZrNewContextMenuItem(recent, "", "plan.zr", "", "", 1, 0, 0, "C:\\plan.zr", nullptr));
    // The bar takes its height from the client area: the window grows to keep the client size.
    RECT frame;
    GetClientRect(hwnd, &frame);
    ZrInstallMenuBar(popup, bar);
    AdjustWindowRectEx(&frame, GetWindowLongA(hwnd, GWL_STYLE), TRUE, GetWindowLongA(hwnd, GWL_EXSTYLE));
    SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = MenuAreaProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = "ctlprobe-menu-area";
    RegisterClassA(&wc);
    CreateWindowA("ctlprobe-menu-area", "", WS_CHILD | WS_VISIBLE, 10, 210, 320, 150, hwnd, nullptr,
                  wc.hInstance, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (__argc < 2)
        return 2;
    gOut = __argv[1];
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitControls();
    HWND owner = CreateWindowA("STATIC", "ctlprobe", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, instance,
                               nullptr);
    ZrWidget popup = ZrCreatePopup(reinterpret_cast<ZrWidget>(owner), 640, 420, "Controls", 2, 0, 0, 0, 0, 0, 0, 0,
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr);
    ZrCreateFittedMessage(popup, 10, 8, "Please fill in the form", nullptr);
    gName = ZrCreateTextFieldAt(popup, 10, 30, 16, "Name", 0, 0, nullptr, 1, nullptr, &NameAccepted, nullptr);
    gPassword = ZrCreateTextFieldAt(popup, 10, 65, 16, "Password", 0, 0, nullptr, 0, nullptr, nullptr, nullptr);
    gCount = ZrCreateNumericField(popup, 10, 100, 6, "Count", 0, 0, 0, 24, nullptr, nullptr, &CountAccepted,
                                  nullptr);
    gGroup = ZrCreateCheckBoxWidget(popup, 10, 140, "Side", 1, 0, 0, nullptr, &Chosen);
    ZrAppendCheckBox(gGroup, "left", "L");
    ZrAppendCheckBox(gGroup, "middle", "M");
    ZrAppendCheckBox(gGroup, "right", "R");
    ZrCreateButton(popup, 460, 380, "@OK", nullptr, 0, 0, &Ok);
    ZrCreateButton(popup, 530, 380, "Cancel", nullptr, 0, 1, &Cancel);
    AddMenuControls(popup);
    ZrPopupShow(popup);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
