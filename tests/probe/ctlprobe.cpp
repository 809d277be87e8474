// A small program for the end-to-end test of the controls: one popup with a message, a text field,
// a password field, a numeric field, a radio group, OK and Cancel buttons, tooltips and cursor
// areas; its owner is a main window of the program's own class. Every callback
// appends a line to the file named first; OK writes the values read and ends the program.
//   ctlprobe OUTFILE
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/divider.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "tests/probe/inputprobe.h"

namespace {

// Path of the log, set from the first argument before any control is made, because the setup steps
// already write to it.
std::string gOut;
ZrWidget gName, gPassword, gCount, gGroup;

// Opens, appends and closes for each line, so a line is in the file as soon as the call returns
// and can be read while the program still runs. Append mode keeps lines already there. If the file
// can't be opened, the line is dropped and the program goes on.
void Note(const std::string& line)
{
    if (FILE* f = fopen(gOut.c_str(), "a")) {
        fprintf(f, "%s\n", line.c_str());
        fclose(f);
    }
}

// The value comes as an untyped pointer, so the cast must match the field: characters here, an
// int32_t in CountAccepted. Swapping the two callbacks would compile and misread the memory.
void NameAccepted(ZrWidget, const void* value)
{
    Note(std::string("accept name ") + static_cast<const char*>(value));
}
void CountAccepted(ZrWidget, const void* value)
{
    Note("accept count " + std::to_string(*static_cast<const int32_t*>(value)));
}
void Chosen(ZrWidget, const char* label, const char* name)
{
    Note(std::string("choice ") + label + "/" + name);
}

// ---- Lists: a combo box, a drop-down list box and a panel list (x 340..630, y 10..200) ----

ZrWidget gCombo, gDropDown, gPanelList;

// Building a std::string from a null pointer is undefined, so null becomes the visible word
// "(null)". An empty string stays empty, which keeps the two cases apart in the log.
std::string Shown(const char* text) { return text ? text : "(null)"; }

// Serves both boxes and tells them apart by handle: gCombo gives "combo", any other handle "drop".
// A third box sharing this callback would be logged as "drop" too.
void ComboPicked(ZrWidget box, const char* text, const char* name)
{
    Note(std::string(box == gCombo ? "combo" : "drop") + " pick " + Shown(text) + "/" +
         Shown(name));
}

void PanelSelected(ZrWidget, const char* label, const char* name, int index, int flag)
{
    Note("panel select " + Shown(label) + "/" + Shown(name) + "/" + std::to_string(index) + "/" +
         std::to_string(flag));
}

int PanelActivated(ZrWidget, const char* label, const char* name, int index)
{
    Note("panel activate " + Shown(label) + "/" + Shown(name) + "/" + std::to_string(index));
    return 0;
}

void AddListControls(ZrWidget popup)
{
    gCombo = ZrCreateComboBoxWidget(popup, 340, 10, 130, 120, &ComboPicked);
    ZrAppendComboBox(gCombo, "Small", "s");
    ZrAppendComboBox(gCombo, "Medium", "m");
    ZrAppendComboBox(gCombo, "Large", "l");
    gDropDown = ZrCreateDropDownListBox(popup, 480, 10, 140, 40, &ComboPicked);
    ZrAppendDropDownListBox(gDropDown, "Oak", "oak");
    ZrAppendDropDownListBox(gDropDown, "Beech", "beech");
    ZrAppendDropDownListBox(gDropDown, "Walnut", "walnut");
    ZrFitDropDownListBoxHeight(gDropDown);
    gPanelList = ZrCreatePanelList(popup, 340, 45, 280, 150);
    ZrRegisterPanelListCallbacks(gPanelList, &PanelSelected, &PanelActivated, nullptr);
    // Makes ten rows, from "Shelf 40 cm" with name "S40" to "Shelf 220 cm" with name "S220". The
    // strings are temporaries, so the pointers passed are valid only until the call returns.
    for (int width : {40, 60, 80, 100, 120, 140, 160, 180, 200, 220})
        ZrAppendPanelList(gPanelList, ("Shelf " + std::to_string(width) + " cm").c_str(),
                          ("S" + std::to_string(width)).c_str());
}

// Goes through Shown because a getter may have no selection to give; such a list is logged as
// "(null)".
void NoteListValues()
{
    Note("lists combo=" + Shown(ZrGetComboBoxSelection2(gCombo)) +
         " drop=" + Shown(ZrGetDropDownListBoxSelection2(gDropDown)) +
         " panel=" + Shown(ZrGetPanelListSelected2(gPanelList)));
}

int Ok(ZrWidget)
{
    // The password is logged by length only, so "abc" leaves password-length=3 and its text stays
    // out of the file.
    Note(std::string("ok name=") + ZrGetTextFieldText(gName) +
         " password-length=" + std::to_string(strlen(ZrGetTextFieldText(gPassword))) +
         " count=" + std::to_string(ZrNumericFieldInput(gCount)) +
         " choice=" + ZrCheckBoxWidgetSelected2(gGroup));
    NoteListValues();
    // Only queues the quit message: this handler still returns normally, and the main loop ends
    // later with exit code 0. Both log lines are written by then.
    PostQuitMessage(0);
    return 1;
}

// Posts no quit message, unlike Ok, so the main loop keeps running after Cancel.
int Cancel(ZrWidget)
{
    Note("cancel");
    return 0;
}

// ---- Canvas region: x 340..630, y 210..370 ----

void CanvasRepaint(ZrWidget canvas, RectValue r, int)
{
    // Fills just the rectangle it is handed, in one flat colour, so a partly repainted canvas
    // looks the same as a fully repainted one.
    ScrnFillRect(ZrGetPxWindow(canvas), r.x, r.y, double(r.width), double(r.height),
                 MakeRgb(0, 160, 90));
}

// Coordinates lose any fraction through int(). The key-down flag is tested so that a key's release
// isn't logged as a second press; other event kinds are ignored.
void CanvasEvent(ZrEvent* e)
{
    if (e->kind == ZR_EV_DOWN)
        Note("canvas down " + std::to_string(int(e->x)) + "," + std::to_string(int(e->y)));
    else if (e->kind == ZR_EV_KEY && (e->flags & ZR_EVF_KEYDOWN))
        Note("canvas key " + std::to_string(e->key));
}

// A titled group sized to its divider and canvas. Canvases act only once the main frame exists
// and paint only inside the program's main loop: the probe's popup is owned by a main frame and
// the probe runs that loop.
void AddCanvasControls(ZrWidget popup)
{
    ZrWidget box = ZrCreateContainerWidget(popup, "Canvas", 340, 222, 10, 10, ZR_WK_INNER, nullptr);
    ZrCreateDividerText(box, 8, 12, 200, "Drawing", 1, nullptr);
    ZrWidget canvas = ZrCreateCanvas(box, 8, 32, 180, 100, nullptr, 0, 1, &CanvasRepaint, nullptr,
                                     nullptr, nullptr, 0, 0);
    PutEventHandler(canvas, &CanvasEvent);
    // Has to follow the creation of both children, since the size is taken from them; the 10 by 10
    // given to the box above is only a starting size.
    ZrAutoSizeContainerDefault(box);
}

// Tooltips on the Name field and the OK button, and two areas showing the program's own cursors
// (one built from an icon, one read from a cursor file). Notes each area's cursor handle.
void AddCursorControls(ZrWidget popup)
{
    ZrSetTextFieldToolTip(gName, "Your full name");
    // The button's handle isn't kept, so it is looked up among the popup's direct children by
    // window class and caption. The button is created as "@OK" but searched for as "OK": changing
    // its caption means changing this text as well.
    ZrSetToolTip(reinterpret_cast<ZrWidget>(
                     FindWindowExA(reinterpret_cast<HWND>(popup), nullptr, "Button", "OK")),
                 "Save the form and close");
    // With a width of 155 the areas span x 10 to 165 and 175 to 330, leaving a gap of 10. They
    // share one row, y 372 to 412, inside the popup's height of 420.
    const struct {
        const char* name;
        CursorKind kind;
        int x;
    } areas[] = {{"stretch", ZR_CURSOR_STRETCH, 10}, {"hyperhand", ZR_CURSOR_HYPERLINK_HAND, 175}};
    for (const auto& area : areas) {
        ZrWidget widget = CreateInputProbe(popup, area.x, 372, 155, 40);
        ZrSetWidgetCursor(widget, area.kind);
        // HTCLIENT is the hit-test code for a window's client area. This call must come before
        // GetCursor below, which returns whatever cursor is current at that moment.
        bool recorded = ZrRestoreWidgetCursor(widget, HTCLIENT) == 1;
        Note(std::string("cursor ") + area.name + (recorded ? " recorded " : " missing ") +
             std::to_string(reinterpret_cast<uintptr_t>(GetCursor())));
    }
}

// ---- Menus: a menu bar on the popup and a context menu on an area of its own ----

ZrWidget gMenuPopup;

void MenuNew() { Note("menu New"); }
void MenuOpen() { Note("menu Open"); }
void MenuFileOpened() { Note("menu opened File"); }
void MenuRecent(const char* label, const char* argument)
{
    Note(std::string("menu recent ") + label + "/" + argument);
}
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
    ZrAppendContextMenuItem(
        ZrNewContextMenuItem(menu, "Cut", "Cut", "", "", 1, 0, 0, "cut", nullptr));
    ZrAppendContextMenuItem(
        ZrNewContextMenuItem(menu, "Copy", "Copy", "", "", 1, 0, 0, "copy", nullptr));
    ZrAppendContextMenuItem(
        ZrNewContextMenuItem(menu, "", "---", "", "", 1, 0, 0, nullptr, nullptr));
    // The returned handle, not menu, is the parent for "As text". The submenu has its own
    // callback, which keeps its choices apart from those of ContextChosen.
    ZrWidget special = ZrAppendSubMenu(
        menu, ZrNewMenu(menu, "Special", "Paste special", "", &ContextSpecial, nullptr),
        ZrNewContextMenuItem(menu, "Special", "", "", "", 1, 0, 0, nullptr, nullptr));
    ZrAppendContextMenuItem(
        ZrNewContextMenuItem(special, "AsText", "As text", "", "", 1, 0, 0, "text", nullptr));
    POINT at = {screenX, screenY};
    // WM_CONTEXTMENU reports screen coordinates, while the menu is tracked relative to the popup.
    // If the popup's client area starts at screen (100, 150), a click at (140, 400) becomes (40,
    // 250).
    ScreenToClient(reinterpret_cast<HWND>(gMenuPopup), &at);
    ZrTrackContextMenu(gMenuPopup, menu, at.x, at.y);
}

LRESULT CALLBACK MenuAreaProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CONTEXTMENU:
        // The casts to short keep the sign, since a monitor left of or above the primary one has
        // negative coordinates: a low word of 65526 means x = -10.
        ShowAreaContextMenu(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also marks the area as painted; without it Windows would keep sending
        // WM_PAINT. EndPaint must follow on every path out of this case.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        // A stock brush belongs to the system, so it is not deleted after use.
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, "Right-click for the context menu", -1, &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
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
    ZrWidget file =
        ZrAppendMenu(bar, ZrNewMenu(bar, "FileMenu", "File", "", nullptr, &MenuFileOpened));
    ZrAppendMenuItem(file,
                     ZrNewMenuItem(file, "NewMenuItem", "New", "", "", 1, 0, 1, &MenuNew, nullptr));
    // GetMenuItemID goes by position, and New is at 0 because it was appended first. An entry put
    // before it would change which command number is logged.
    Note("menu first-command " + std::to_string(GetMenuItemID(reinterpret_cast<HMENU>(file), 0)));
    ZrAppendMenuItem(file, ZrNewMenuItem(file, "", "---", "", "", 1, 0, 0, nullptr, nullptr));
    ZrAppendMenuItem(
        file, ZrNewMenuItem(file, "OpenMenuItem", "Open", "", "", 1, 1, 0, &MenuOpen, nullptr));
    // The returned handle is the parent for the "plan.zr" entry below, and MenuRecent is the
    // callback given to this submenu, so the entry needs none of its own.
    ZrWidget recent =
        ZrAppendSubMenu(file, ZrNewMenu(file, "RecentMenu", "Recent", "", &MenuRecent, nullptr),
                        ZrNewMenuItem(file, "Recent", "", "", "", 1, 0, 0, nullptr, nullptr));
    ZrAppendMenuItem(recent, ZrNewContextMenuItem(recent, "", "plan.zr", "", "", 1, 0, 0,
                                                  "C:\\plan.zr", nullptr));
    // The bar takes its height from the client area: the window grows to keep the client size.
    RECT frame;
    // Measured before the bar is installed, because afterwards the client area is already smaller.
    GetClientRect(hwnd, &frame);
    ZrInstallMenuBar(popup, bar);
    // Turns the client rectangle into the outer frame; TRUE adds one menu row. With borders of 3,
    // a caption of 23 and a menu of 20, a 640 by 420 client becomes -3, -46, 643, 423, which is
    // 646 by 469.
    AdjustWindowRectEx(&frame, GetWindowLongA(hwnd, GWL_STYLE), TRUE,
                       GetWindowLongA(hwnd, GWL_EXSTYLE));
    SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = MenuAreaProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = "ctlprobe-menu-area";
    RegisterClassA(&wc);
    // Covers x 10 to 330 and y 210 to 360, left of the canvas group at 340 and above the cursor
    // areas at 372. As a child window it is destroyed together with the popup.
    CreateWindowA("ctlprobe-menu-area", "", WS_CHILD | WS_VISIBLE, 10, 210, 320, 150, hwnd, nullptr,
                  wc.hInstance, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // Without an output file there is nowhere to log, so the program ends with exit code 2 before
    // any window is made.
    if (__argc < 2) return 2;
    gOut = __argv[1];
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    ZrInitControls();
    HWND owner = reinterpret_cast<HWND>(ZrCreateWindow(nullptr, 10, 10, "ctlprobe", nullptr));
    ZrWidget popup = ZrCreatePopup(reinterpret_cast<ZrWidget>(owner), 640, 420, "Controls", 2, 0, 0,
                                   0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    ZrCreateFittedMessage(popup, 10, 8, "Please fill in the form", nullptr);
    gName = ZrCreateTextFieldAt(popup, 10, 30, 16, "Name", 0, 0, nullptr, 1, nullptr, &NameAccepted,
                                nullptr);
    gPassword = ZrCreateTextFieldAt(popup, 10, 65, 16, "Password", 0, 0, nullptr, 0, nullptr,
                                    nullptr, nullptr);
    gCount = ZrCreateNumericField(popup, 10, 100, 6, "Count", 0, 0, 0, 24, nullptr, nullptr,
                                  &CountAccepted, nullptr);
    gGroup = ZrCreateCheckBoxWidget(popup, 10, 140, "Side", 1, 0, 0, nullptr, &Chosen);
    ZrAppendCheckBox(gGroup, "left", "L");
    ZrAppendCheckBox(gGroup, "middle", "M");
    ZrAppendCheckBox(gGroup, "right", "R");
    ZrCreateButton(popup, 460, 380, "@OK", nullptr, 0, 0, &Ok);
    ZrCreateButton(popup, 530, 380, "Cancel", nullptr, 0, 1, &Cancel);
    AddCanvasControls(popup);
    // Needs gName and the OK button to exist already, as it attaches tooltips to both.
    AddCursorControls(popup);
    AddListControls(popup);
    // Runs before the popup is shown, so the growth for the menu bar is done by the time the
    // window appears.
    AddMenuControls(popup);
    ZrPopupShow(popup);
    return ZrNotifyMainLoop(ZrGetMainWindow());
}
