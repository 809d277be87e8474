// Driving the planner probe (the real program with the tests' package) as a user does: its
// toolbox and drawing, objects found by their fill colour in pictures, and the real pointer and
// keyboard.
#pragma once

#include "tests/e2e/e2e.h"
#include "tests/harness/inproc.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace planner {

// The toolbox: the main window's tall control (the strip of buttons above it is low). The page
// is shown once the packages are loaded, just after the main window appears: waits up to 10 s.
inline HWND Toolbox(HWND window)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50))
        for (HWND c : harness::VisibleDescendants(window, "zr-control")) {
            RECT r {};
            GetWindowRect(c, &r);
            if (r.bottom - r.top > 100) return c;
        }
    return nullptr;
}

// The toolbox's page in a picture of the toolbox: the tab strip at its right (32 pixels and the
// frame line left of it) cut off, since the frame runs down the whole toolbox and would join
// every row of the page's ink into one.
inline harness::Capture PageOf(const harness::Capture& toolbox)
{
    constexpr int kStrip = 33;
    harness::Capture page;
    page.width = std::max(toolbox.width - kStrip, 0);
    page.height = page.width > 0 ? toolbox.height : 0;
    page.pixels.reserve(size_t(page.width) * page.height);
    for (int y = 0; y < page.height; y++)
        page.pixels.insert(page.pixels.end(), toolbox.pixels.begin() + ptrdiff_t(y) * toolbox.width,
                           toolbox.pixels.begin() + ptrdiff_t(y) * toolbox.width + page.width);
    return page;
}

// The toolbox's page once its paint has settled: two pictures a moment apart alike. A page caught
// while it is painted lacks its last captions, and a finder counting them from the end then takes
// an entry of the caption before.
inline bool SettledPageOf(HWND toolbox, harness::Capture* page)
{
    const harness::Capture first = harness::CaptureWindow(toolbox);
    Sleep(150);
    const harness::Capture second = harness::CaptureWindow(toolbox);
    if (first.width != second.width || first.height != second.height ||
        first.pixels != second.pixels)
        return false;
    *page = PageOf(second);
    return true;
}

// The page the main window's toolbox shows (PageOf), to tell the next one from; empty when it
// shows none.
inline harness::Capture PageShown(HWND window)
{
    const HWND toolbox = Toolbox(window);
    return toolbox ? PageOf(harness::CaptureWindow(toolbox)) : harness::Capture {};
}

// Waits until the toolbox shows a page other than the one in the picture (PageShown), its paint
// settled; answers whether it did.
inline bool NewPageSettled(HWND window, const harness::Capture& was, DWORD timeoutMs = 15000)
{
    const DWORD start = GetTickCount();
    do {
        harness::Capture now;
        const HWND toolbox = Toolbox(window);
        if (toolbox && SettledPageOf(toolbox, &now) && now.pixels != was.pixels) return true;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

// The window's picture once two taken a moment apart are alike: its paint has settled.
inline harness::Capture Still(HWND window, DWORD timeoutMs = 15000)
{
    std::vector<unsigned> last;
    return harness::CaptureWhen(
        window,
        [&](const harness::Capture& c) {
            const bool same = !c.pixels.empty() && c.pixels == last;
            last = c.pixels;
            if (!same) Sleep(100);
            return same;
        },
        timeoutMs);
}

// The window's picture once nothing is left to paint in it and two pictures a moment apart are
// alike: a program kept from the processor leaves a paint waiting longer than the moment.
inline harness::Capture Painted(HWND window, DWORD timeoutMs = 60000)
{
    const DWORD start = GetTickCount();
    while (GetUpdateRect(window, nullptr, FALSE) && GetTickCount() - start < timeoutMs) Sleep(20);
    std::vector<unsigned> last;
    return harness::CaptureWhen(
        window,
        [&](const harness::Capture& c) {
            const bool same =
                !c.pixels.empty() && c.pixels == last && !GetUpdateRect(window, nullptr, FALSE);
            last = c.pixels;
            if (!same) Sleep(100);
            return same;
        },
        timeoutMs);
}

// The drawing canvas; the toolbox lies over its left part.
inline HWND Drawing(HWND window)
{
    std::vector<HWND> found = harness::VisibleDescendants(window, "zr-canvas");
    return found.size() == 1 ? found[0] : nullptr;
}

// The objects of that fill colour (0x00RRGGBB) right of a column: runs of columns holding it,
// each with its row span, in the window's coordinates.
inline std::vector<RECT> ColourBlocks(const harness::Capture& c, unsigned colour,
                                      int fromColumn = 0)
{
    std::vector<RECT> blocks;
    bool inRun = false;
    for (int x = std::max(fromColumn, 0); x < c.width; x++) {
        int top = -1, bottom = -1;
        for (int y = 0; y < c.height; y++)
            if ((c.pixels[size_t(y) * c.width + x] & 0xFFFFFF) == colour) {
                if (top < 0) top = y;
                bottom = y;
            }
        if (top < 0) {
            inRun = false;
            continue;
        }
        if (!inRun) blocks.push_back(RECT {x, top, x, bottom});
        RECT& b = blocks.back();
        b.right = x;
        b.top = std::min<LONG>(b.top, top);
        b.bottom = std::max<LONG>(b.bottom, bottom);
        inRun = true;
    }
    // Single stray columns are edges of other drawings, not objects.
    std::erase_if(blocks, [](const RECT& r) { return r.right - r.left < 3; });
    return blocks;
}

inline RECT ToScreen(HWND window, RECT r)
{
    RECT w {};
    GetWindowRect(window, &w);
    return RECT {w.left + r.left, w.top + r.top, w.left + r.right, w.top + r.bottom};
}

inline POINT Centre(const RECT& r)
{
    return POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline bool Overlap(const RECT& a, const RECT& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The pointer moved there and seen there, and the program's last news of it. Under Wine the
// display answers a warp of the pointer by one more move at the pointer's previous place, which
// comes to the program after the move itself: a program that took it as news would see the
// pointer go back. So once the display has answered (the pointer's place, asked again after more
// than 0.1 s, comes from the display) and the program has taken in what it sent (it has answered
// a message), the pointer is put there once more, where it already is, so that this move comes
// last. Twice: a program kept busy until the message may take the echo in only after the first.
inline bool PointTo(int x, int y)
{
    auto seen = [x, y] {
        for (DWORD until = GetTickCount() + 3000;; Sleep(20)) {
            POINT now {};
            GetCursorPos(&now);
            if (now.x == x && now.y == y) return true;
            if (GetTickCount() > until) return false;
        }
    };
    harness::SendMouseAt(x, y);
    if (!seen()) return false;
    for (int again = 0; again < 2; again++) {
        Sleep(again ? 50 : 200);
        POINT now {};
        GetCursorPos(&now);
        if (HWND under = WindowFromPoint(POINT {x, y}))
            SendMessageTimeoutA(under, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 3000, nullptr);
        harness::SendMouseAt(x, y);
        if (!seen()) return false;
    }
    return true;
}

// Waits until the program has taken the release of a press on a canvas, which holds the pointer
// from the press to the release. A key posted to the program is taken before input still in
// its queue: an Escape posted before the release was taken would end the drag or the click.
// Answers at once when no canvas holds the pointer (nothing pressed, or a menu that tracks).
inline void WaitForRelease(POINT at, DWORD timeoutMs = 10000)
{
    HWND under = WindowFromPoint(at);
    const DWORD thread = under ? GetWindowThreadProcessId(under, nullptr) : 0;
    for (DWORD start = GetTickCount(); thread && GetTickCount() - start < timeoutMs; Sleep(20)) {
        GUITHREADINFO info {};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(thread, &info) || !info.hwndCapture ||
            (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) ||
            harness::ClassName(info.hwndCapture) != "zr-canvas")
            return;
    }
}

// Waits until the program has taken a press of the left button on a canvas: the canvas holds the
// pointer then, or the press opened a window of its own (a dialog takes the pointer away).
inline void WaitForPress(POINT at, DWORD timeoutMs = 60000)
{
    HWND under = WindowFromPoint(at);
    if (!under || harness::ClassName(under) != "zr-canvas") return;
    const HWND root = GetAncestor(under, GA_ROOT);
    const DWORD thread = GetWindowThreadProcessId(under, nullptr);
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(20)) {
        GUITHREADINFO info {};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(thread, &info)) return;
        if (info.hwndCapture && harness::ClassName(info.hwndCapture) == "zr-canvas") return;
        if (info.hwndActive && GetAncestor(info.hwndActive, GA_ROOT) != root) return;
    }
}

// Where and when the last press of PressLeft went: the next one at the same place comes after
// the double-click time, else the program would take the two as a double click.
struct SentPress {
    POINT at {-1000, -1000};
    DWORD when = 0;
};
inline SentPress gLastPress;

inline void PressLeft(POINT p)
{
    if (std::abs(p.x - gLastPress.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(p.y - gLastPress.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK))
        while (GetTickCount() - gLastPress.when <= GetDoubleClickTime() + 50) Sleep(20);
    harness::SendMouseAt(p.x, p.y, MOUSEEVENTF_LEFTDOWN);
    gLastPress = SentPress {p, GetTickCount()};
}

// A left click on a canvas taken by the program before this returns: the release is sent once
// the press was taken, and waited for. A key posted afterwards cannot overtake the click.
inline void ClickTaken(POINT p)
{
    PointTo(p.x, p.y);
    PressLeft(p);
    WaitForPress(p);
    harness::SendMouseAt(p.x, p.y, MOUSEEVENTF_LEFTUP);
    WaitForRelease(p, 60000);
}

// The window's thread back in its message loop: it has answered a message. Input and commands
// taken before are done then, unless they wait in a loop of their own.
inline bool Answers(HWND window, DWORD timeoutMs = 30000)
{
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &answer) != 0;
}

// The program ready for the user's input: its toolbox page shown and the drawing's parts of the
// status bar filled, which come once the packages are loaded, and its main loop answering a
// message. Waits up to the time.
inline bool TakesInput(HWND window, DWORD timeoutMs = 60000)
{
    const DWORD start = GetTickCount();
    auto left = [&] {
        const DWORD spent = GetTickCount() - start;
        return spent < timeoutMs ? timeoutMs - spent : 0;
    };
    auto ready = [&] {
        bool shown = false;
        for (HWND c : harness::VisibleDescendants(window, "zr-control")) {
            RECT r {};
            GetWindowRect(c, &r);
            shown = shown || r.bottom - r.top > 100;
        }
        harness::Spied spied;
        return shown && harness::Spy(window, &spied) && spied.status.size() > 1 &&
               !spied.status[1].empty();
    };
    bool ok = false;
    for (; !(ok = ready()) && left() > 0; Sleep(50)) { }
    return ok && Answers(window, std::max<DWORD>(left(), 1000));
}

// A click (left or right) where the pointer rests.
inline void ClickAt(POINT p, bool right = false)
{
    PointTo(p.x, p.y);
    harness::MouseClickAt(p.x, p.y, right);
    WaitForRelease(p);
    Sleep(200);
}

// A drag with the left button from one point to another in small steps, each seen by the
// program's pointer before the next.
inline void DragFromTo(POINT from, POINT to)
{
    PointTo(from.x, from.y);
    harness::SendMouseAt(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
    Sleep(150);
    const int steps = 12;
    for (int i = 1; i <= steps; i++)
        PointTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    harness::SendMouseAt(to.x, to.y, MOUSEEVENTF_LEFTUP);
    WaitForRelease(to);
    Sleep(300);
}

// The same drag, the moves sent once the program has taken the press and the drag over once it
// has taken the release.
inline void DragTaken(POINT from, POINT to)
{
    PointTo(from.x, from.y);
    PressLeft(from);
    WaitForPress(from);
    const int steps = 12;
    for (int i = 1; i <= steps; i++)
        PointTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    harness::SendMouseAt(to.x, to.y, MOUSEEVENTF_LEFTUP);
    WaitForRelease(to, 60000);
}

// The pixels darker than mid grey in every channel inside the rectangle (picture coordinates):
// lines, text and handles on the white drawing.
inline size_t InkIn(const harness::Capture& c, RECT r)
{
    size_t ink = 0;
    for (int y = std::max<int>(r.top, 0); y <= std::min<int>(r.bottom, c.height - 1); y++)
        for (int x = std::max<int>(r.left, 0); x <= std::min<int>(r.right, c.width - 1); x++) {
            unsigned p = c.pixels[size_t(y) * c.width + x];
            if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) ink++;
        }
    return ink;
}

// Closes the program as a user would and answers its question whether to save the changed
// drawing with "Don't save"; the program's exit code, or STILL_ACTIVE when it did not end.
inline DWORD CloseWithoutSaving(const harness::Process& process, HWND window)
{
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (HWND question = harness::WaitForDialog(process, 10000)) {
        bool answered = false;
        for (const std::string& text : harness::ButtonTexts(question))
            if (!answered && (text == "Don't save" || text == "&Don't save"))
                answered = harness::ClickButton(question, text);
        if (!answered) {
            std::string all;
            for (const std::string& text : harness::ButtonTexts(question)) all += "[" + text + "]";
            ADD_FAILURE() << "no Don't save button in " << all;
        }
    }
    return harness::WaitForExit(process, 30000);
}

// The part of the window's status bar that starts with the text (the price part starts with
// "Price: "), or "". The text lives in the program's memory: it is fetched into a buffer there
// and read across.
inline std::string StatusPartStartingWith(HWND window, DWORD pid, const std::string& start)
{
    HWND status = harness::FindChild(window, "msctls_statusbar32");
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!status || !process) {
        if (process) CloseHandle(process);
        return "";
    }
    constexpr SIZE_T kSize = 256;
    void* remote = VirtualAllocEx(process, nullptr, kSize, MEM_COMMIT, PAGE_READWRITE);
    std::string found;
    const int parts = static_cast<int>(SendMessageA(status, SB_GETPARTS, 0, 0));
    for (int i = 0; remote && i < parts && found.empty(); i++) {
        if (LOWORD(SendMessageA(status, SB_GETTEXTLENGTHA, i, 0)) >= kSize) continue;
        SendMessageA(status, SB_GETTEXTA, i, reinterpret_cast<LPARAM>(remote));
        char text[kSize] = "";
        SIZE_T read = 0;
        if (ReadProcessMemory(process, remote, text, kSize - 1, &read) &&
            std::string(text).rfind(start, 0) == 0)
            found = text;
    }
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return found;
}

// Keys pressed in order and let go in reverse, as typed (e.g. {VK_CONTROL, 'Z'}). Under Wine a
// pointer event that comes late from the display resets the modifiers to the display's, which
// never sees the keys pressed here: the modifiers held go down again in one batch with each new
// key.
inline void Keys(std::vector<WORD> keys)
{
    auto key = [](WORD vk, bool up) {
        INPUT in {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        return in;
    };
    for (size_t i = 0; i < keys.size(); i++) {
        std::vector<INPUT> batch;
        for (size_t held = 0; held < i; held++)
            if (keys[held] == VK_CONTROL || keys[held] == VK_SHIFT || keys[held] == VK_MENU)
                batch.push_back(key(keys[held], false));
        batch.push_back(key(keys[i], false));
        SendInput(UINT(batch.size()), batch.data(), sizeof(INPUT));
        Sleep(60);
    }
    for (size_t i = keys.size(); i-- > 0;) {
        INPUT in = key(keys[i], true);
        SendInput(1, &in, sizeof in);
        Sleep(60);
    }
}

// The system's colour dialog the program opened: its custom part opened, red, green and blue
// typed in, OK; answers whether the dialog came and went.
inline bool ChooseSystemColour(const harness::Process& process, int red, int green, int blue)
{
    HWND dialog = harness::WaitForDialog(process);
    if (!dialog) return false;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(719, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, 719)));
    const int values[] = {red, green, blue};
    for (int i = 0; i < 3; i++) {
        HWND edit = GetDlgItem(dialog, 706 + i);
        if (!edit) return false;
        SendMessageA(edit, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(std::to_string(values[i]).c_str()));
    }
    Sleep(200);
    if (!harness::ClickButton(dialog, "OK")) return false;
    for (DWORD start = GetTickCount(); IsWindow(dialog) && IsWindowVisible(dialog); Sleep(50))
        if (GetTickCount() - start > 10000) return false;
    return true;
}

// The fill of the test package's boxes.
constexpr unsigned kBoxColour = 0xDEC496;

// The entries the probe started with "entries" listed in that file (toolbox pixels), in screen
// coordinates by class; empty when the list did not come.
inline std::map<std::string, POINT> ReadEntries(const std::string& list, HWND toolbox,
                                                DWORD timeoutMs = 10000)
{
    std::map<std::string, POINT> entries;
    std::string text;
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(100))
        if (!(text = harness::ReadTextFile(list)).empty()) break;
    std::istringstream in(text);
    std::string name;
    POINT p {};
    while (in >> name >> p.x >> p.y) {
        ClientToScreen(toolbox, &p);
        entries[name] = p;
    }
    return entries;
}

// A dialog's text field of several lines (a label's text), or null.
inline HWND MultiLineEdit(HWND dialog)
{
    for (HWND e : harness::Descendants(dialog, "Edit"))
        if (GetWindowLongA(e, GWL_STYLE) & ES_MULTILINE) return e;
    return nullptr;
}

// The drop-down list right of a dialog's caption, on its line (a label dialog's "Leader" and
// "Change"), or null.
inline HWND ComboRightOf(HWND dialog, const std::string& caption)
{
    HWND label = harness::DescendantWithText(dialog, nullptr, caption);
    if (!label) return nullptr;
    RECT c {};
    GetWindowRect(label, &c);
    const LONG middle = (c.top + c.bottom) / 2;
    HWND found = nullptr;
    for (HWND l : harness::VisibleDescendants(dialog, "ComboBox")) {
        RECT r {};
        GetWindowRect(l, &r);
        if (r.left > c.left && r.top <= middle && middle <= r.bottom) found = l;
    }
    return found;
}

}  // namespace planner
