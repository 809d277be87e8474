// The steps declared in tests/e2e/planner.h, compiled once for all scenarios.
#include "tests/e2e/planner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace planner {

namespace {

// Where and when the last press of PressLeft went: the next one at the same place comes after
// the double-click time, else the program would take the two as a double click.
struct SentPress {
    // Far from real positions, so the first press does not wait.
    POINT at {-1000, -1000};
    DWORD when = 0;
};
// Read and written by PressLeft alone, which ClickTaken and DragTaken go through.
SentPress gLastPress;

void PressLeft(POINT p)
{
    // Near means within the system's double-click distance on both axes. With 4 pixels and 500 ms
    // set, a press 3 pixels from the last one waits until more than 550 ms have passed; one 10
    // pixels away goes at once.
    if (std::abs(p.x - gLastPress.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(p.y - gLastPress.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK))
        while (GetTickCount() - gLastPress.when <= GetDoubleClickTime() + 50) Sleep(20);
    harness::SendMouseAt(p.x, p.y, MOUSEEVENTF_LEFTDOWN);
    gLastPress = SentPress {p, GetTickCount()};
}

// How late the pointer's last stay at the point comes among the system's last moves, the
// display's echoes among them: the later, the larger; 0 when it is not among them.
int Recency(POINT p)
{
    MOUSEMOVEPOINT at {}, found[64] {};
    at.x = p.x;
    at.y = p.y;
    // The call returns the point and the moves before it from a history of 64. With a full history
    // the newest point gives 64 and one five moves older 59, so the count orders two points in
    // time. A failure gives -1, which becomes 0.
    const int n = GetMouseMovePointsEx(sizeof at, &at, found, 64, GMMP_USE_DISPLAY_POINTS);
    return n > 0 ? n : 0;
}

}  // namespace

// Waits up to 10 s for the toolbox, told from the other controls of its class by being more than
// 100 pixels high. Null if none appears.
HWND Toolbox(HWND window)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50))
        for (HWND c : harness::VisibleDescendants(window, "zr-control")) {
            RECT r {};
            GetWindowRect(c, &r);
            if (r.bottom - r.top > 100) return c;
        }
    return nullptr;
}

// Cuts the strip off the right of a toolbox picture and keeps the page: 233 columns become 200. A
// picture no wider than the strip gives an empty one.
harness::Capture PageOf(const harness::Capture& toolbox)
{
    constexpr int kStrip = 33;
    harness::Capture page;
    page.width = std::max(toolbox.width - kStrip, 0);
    page.height = page.width > 0 ? toolbox.height : 0;
    page.pixels.reserve(size_t(page.width) * page.height);
    // Copied row by row, because the rows of the page are shorter than those they come from.
    for (int y = 0; y < page.height; y++)
        page.pixels.insert(page.pixels.end(), toolbox.pixels.begin() + ptrdiff_t(y) * toolbox.width,
                           toolbox.pixels.begin() + ptrdiff_t(y) * toolbox.width + page.width);
    return page;
}

// Two pictures 150 ms apart must be the same, in size too, before the page counts as settled. The
// page is written only when the result is true.
bool SettledPageOf(HWND toolbox, harness::Capture* page)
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

// Takes the page as it stands, without waiting for it to settle. An empty picture means there is
// no toolbox.
harness::Capture PageShown(HWND window)
{
    const HWND toolbox = Toolbox(window);
    return toolbox ? PageOf(harness::CaptureWindow(toolbox)) : harness::Capture {};
}

// Waits for a page that is both at rest and different from the one before, so neither the old page
// nor a half-painted new one passes. PageShown gives the picture to compare with, taken before the
// step that changes the page.
bool NewPageSettled(HWND window, const harness::Capture& was, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    // Tries at least once, even with a timeout of 0. The time is looked at only between tries, and
    // Toolbox may itself wait 10 s.
    do {
        harness::Capture now;
        const HWND toolbox = Toolbox(window);
        if (toolbox && SettledPageOf(toolbox, &now) && now.pixels != was.pixels) return true;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

// Takes pictures until two in a row are the same.
harness::Capture Still(HWND window, DWORD timeoutMs)
{
    std::vector<unsigned> last;
    return harness::CaptureWhen(
        window,
        [&](const harness::Capture& c) {
            // An empty picture never counts: last starts out empty, so a failed first capture
            // would otherwise pass as a window at rest.
            const bool same = !c.pixels.empty() && c.pixels == last;
            last = c.pixels;
            if (!same) Sleep(100);
            return same;
        },
        timeoutMs);
}

// Null also when several canvases are visible, so a caller does not work on one picked by chance.
HWND Drawing(HWND window)
{
    std::vector<HWND> found = harness::VisibleDescendants(window, "zr-canvas");
    return found.size() == 1 ? found[0] : nullptr;
}

// Finds objects of one colour by columns: neighbouring columns that hold the colour make one
// block, as high as the highest and lowest such pixel in them. Objects one above the other
// therefore come out as one.
std::vector<RECT> ColourBlocks(const harness::Capture& c, unsigned colour, int fromColumn)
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
            // A column without the colour closes the block, and the next one that has it opens
            // another.
            inRun = false;
            continue;
        }
        if (!inRun) blocks.push_back(RECT {x, top, x, bottom});
        RECT& b = blocks.back();
        // The last coloured column itself, not one past it. Columns 10 to 12 give a width of 2 and
        // are dropped by the filter below, 10 to 13 give 3 and stay.
        b.right = x;
        b.top = std::min<LONG>(b.top, top);
        b.bottom = std::max<LONG>(b.bottom, bottom);
        inRun = true;
    }
    // Single stray columns are edges of other drawings, not objects.
    std::erase_if(blocks, [](const RECT& r) { return r.right - r.left < 3; });
    return blocks;
}

// Counts from the window's outer corner, frame included, as the places found in a picture of the
// whole window do; the client area's corner would be off by the frame.
RECT ToScreen(HWND window, RECT r)
{
    RECT w {};
    GetWindowRect(window, &w);
    return RECT {w.left + r.left, w.top + r.top, w.left + r.right, w.top + r.bottom};
}

POINT Centre(const RECT& r) { return POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Rectangles that only share an edge overlap here, unlike with IntersectRect: one ending at 50 and
// one starting at 50 give true.
bool Overlap(const RECT& a, const RECT& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Moves the pointer and returns true once the system has it there and the move has been repeated
// twice. False means it did not arrive, or was moved off, within 3 s.
bool PointTo(int x, int y)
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
        // An answer to WM_NULL shows that the window's thread is handling messages again before
        // the move is repeated. A missing answer does not end the step.
        if (HWND under = WindowFromPoint(POINT {x, y}))
            SendMessageTimeoutA(under, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 3000, nullptr);
        harness::SendMouseAt(x, y);
        if (!seen()) return false;
    }
    return true;
}

// Waits until the canvas under the point has let go of the mouse. Returns without a word when time
// runs out, so it is no proof of the release.
void WaitForRelease(POINT at, DWORD timeoutMs)
{
    HWND under = WindowFromPoint(at);
    const DWORD thread = under ? GetWindowThreadProcessId(under, nullptr) : 0;
    // Thread 0 means there is no window at the point, and the loop is not entered.
    for (DWORD start = GetTickCount(); thread && GetTickCount() - start < timeoutMs; Sleep(20)) {
        GUITHREADINFO info {};
        info.cbSize = sizeof info;
        // A menu keeps the capture until something is chosen from it, so waiting for its release
        // would only use up the time.
        if (!GetGUIThreadInfo(thread, &info) || !info.hwndCapture ||
            (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) ||
            harness::ClassName(info.hwndCapture) != "zr-canvas")
            return;
    }
}

// Tells whether the window's thread handles messages. A sent message does not queue behind posted
// ones, so an answer does not show that earlier keys or clicks were taken.
bool Answers(HWND window, DWORD timeoutMs)
{
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &answer) != 0;
}

// Ready means the toolbox is up, the second part of the status bar has text, and the window
// answers. The first two are polled, the last is asked once.
bool TakesInput(HWND window, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    // Stops at 0 instead of wrapping: with 5000 allowed and 5200 spent, the unsigned difference
    // would be a huge wait.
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
    // At least 1000 ms for the answer, even if getting ready took up the whole time.
    return ok && Answers(window, std::max<DWORD>(left(), 1000));
}

// The usual click: it ends only after the canvas has released the mouse, so a following step does
// not fall into this one. ClickTaken also waits between press and release.
void ClickAt(POINT p, bool right)
{
    PointTo(p.x, p.y);
    harness::MouseClickAt(p.x, p.y, right);
    WaitForRelease(p);
    Sleep(200);
}

// Comes in from 10 pixels up and left, so the window under the point sees the pointer move onto it
// before the click.
void ClickFromAbove(POINT p)
{
    PointTo(p.x - 10, p.y - 10);
    PointTo(p.x, p.y);
    ClickAt(p);
}

// Makes sure that the end of a drag is the newest of the drag's points in the system's history,
// and points there again while another one is newer. False, with a failure recorded, if there is
// no history or 20 repeats do not help.
bool EndedAt(POINT to, const std::vector<POINT>& way)
{
    const HWND under = WindowFromPoint(to);
    for (int round = 0;; round++) {
        if (under) {
            Answers(under);
            Answers(under);
        }
        const int end = Recency(to);
        if (end == 0) {
            ADD_FAILURE() << "the system keeps no history of the pointer's moves";
            return false;
        }
        POINT later {-1, -1};
        // Steps equal to the end are left out: in a short drag several steps round to the same
        // pixel, and they are no sign of an earlier place.
        for (const POINT& p : way)
            if ((p.x != to.x || p.y != to.y) && Recency(p) > end) later = p;
        if (later.x < 0 && later.y < 0) return true;
        if (round == 20) {
            ADD_FAILURE() << "the program keeps taking the pointer at " << later.x << " " << later.y
                          << " after the drag's end " << to.x << " " << to.y;
            return false;
        }
        std::printf("drag to %ld %ld: the program took %ld %ld after it, pointed again\n", to.x,
                    to.y, later.x, later.y);
        PointTo(to.x, to.y);
    }
}

// A drag with the button down in 12 steps, since a single jump would give the program no moves on
// the way.
void DragFromTo(POINT from, POINT to)
{
    PressForDrag(from);
    const int steps = 12;
    std::vector<POINT> way {from};
    // Multiplied before dividing, so the last step lands exactly on the end: from x = 100 to 220
    // the steps are 110, 120 and so on up to 220.
    for (int i = 1; i <= steps; i++) {
        way.push_back(
            POINT {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        PointTo(way.back().x, way.back().y);
    }
    // Let go only once the end is the last place the program was given: a busy program takes
    // the display's echo of a step in after the last one, and a release then drops the drag a
    // step short.
    EndedAt(to, way);
    harness::SendMouseAt(to.x, to.y, MOUSEEVENTF_LEFTUP);
    WaitForRelease(to);
    Sleep(300);
}

// Moves a window by its title bar and waits up to 10 s for its corner to be within 3 pixels of the
// goal on both axes.
bool DragWindowTo(HWND window, POINT topLeft)
{
    RECT w {};
    if (!GetWindowRect(window, &w)) return false;
    // On the title's text, right of its icon, whose press opens the window's menu.
    const POINT grip {w.left + std::min<LONG>(80, (w.right - w.left) / 2),
                      w.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
    // The pointer moves as far as the corner has to: for a window at x = 200 held at 280 and
    // wanted at 50, the drag ends at 130.
    const POINT to {grip.x + topLeft.x - w.left, grip.y + topLeft.y - w.top};
    DragFromTo(grip, to);
    RECT now {};
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50))
        if (GetWindowRect(window, &now) && std::abs(now.left - topLeft.x) <= 3 &&
            std::abs(now.top - topLeft.y) <= 3)
            return true;
    return false;
}

// Returns a visible popup of this process that covers one of the points or comes within 10 pixels
// of it, or null.
HWND PopupOverPoints(DWORD pid, const std::vector<POINT>& points)
{
    for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
         w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        RECT r {};
        if (owner != pid || !IsWindowVisible(w) || !GetWindowRect(w, &r)) continue;
        InflateRect(&r, 10, 10);
        for (const POINT& p : points)
            if (PtInRect(&r, p)) return w;
    }
    return nullptr;
}

// Clears the points of popups by dragging each one down to the bottom of the screen at the same x.
// False if a drag fails or one still covers a point after eight moves.
bool DragPopupsOffPoints(DWORD pid, const std::vector<POINT>& points)
{
    RECT work {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Puts the spot DragWindowTo holds 2 pixels above the bottom of the work area. With the bottom
    // at 1040 and a caption of 23, the top is 1040 - 2 - 13 = 1025 and the drag ends at 1038.
    const LONG top = work.bottom - 2 - (GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
    // Each one dragged away may leave another one standing there.
    for (int moved = 0; moved < 8; moved++) {
        HWND w = PopupOverPoints(pid, points);
        RECT r {};
        if (!w) return true;
        if (!GetWindowRect(w, &r) || !DragWindowTo(w, POINT {r.left, top})) return false;
    }
    return PopupOverPoints(pid, points) == nullptr;
}

// Counts the dark pixels, those with red, green and blue all below 128. The rectangle is in the
// picture's coordinates, includes its right and bottom edges and is cut to the picture.
size_t InkIn(const harness::Capture& c, RECT r)
{
    size_t ink = 0;
    for (int y = std::max<int>(r.top, 0); y <= std::min<int>(r.bottom, c.height - 1); y++)
        for (int x = std::max<int>(r.left, 0); x <= std::min<int>(r.right, c.width - 1); x++) {
            unsigned p = c.pixels[size_t(y) * c.width + x];
            if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) ink++;
        }
    return ink;
}

// Returns a status bar part in screen coordinates, or an empty RECT when a step fails; callers
// test for right <= left.
RECT StatusPartRect(HWND window, DWORD pid, int part)
{
    RECT box {};
    HWND status = harness::FindChild(window, "msctls_statusbar32");
    HANDLE process =
        status ? OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, pid) : nullptr;
    if (!process) return box;
    // The system does not carry SB_GETRECT's rectangle between processes, so the pointer must be
    // valid in the program's own memory. The result is then copied over from there.
    void* remote = VirtualAllocEx(process, nullptr, sizeof box, MEM_COMMIT, PAGE_READWRITE);
    SIZE_T read = 0;
    if (!remote || !SendMessageA(status, SB_GETRECT, part, reinterpret_cast<LPARAM>(remote)) ||
        !ReadProcessMemory(process, remote, &box, sizeof box, &read) || read != sizeof box)
        box = RECT {};
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    if (box.right > box.left) MapWindowPoints(status, nullptr, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// Returns the screen x of the rightmost dark pixel in a part, or -1 if the part cannot be read or
// has no ink.
int StatusPartInkRight(HWND window, DWORD pid, int part)
{
    HWND status = harness::FindChild(window, "msctls_statusbar32");
    const RECT box = StatusPartRect(window, pid, part);
    RECT bar {};
    if (!status || box.right <= box.left || !GetWindowRect(status, &bar)) return -1;
    const harness::Capture shot = harness::CaptureWindow(status);
    int right = -1;
    // Leaves out 3 rows at the top and bottom, so that border lines are not taken for text.
    for (int y = box.top + 3; y < box.bottom - 3; y++)
        for (int x = box.left; x < box.right; x++) {
            const unsigned c = shot.At(x - bar.left, y - bar.top);
            if (c == 0xFFFFFFFF) continue;
            // Dark means a channel average below 96: three times 90 makes 270 and counts, three
            // times 100 makes 300 and does not.
            if (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 3 * 96)
                right = std::max(right, x);
        }
    return right;
}

// Returns the whole text of the first part that begins with start, or an empty string. As in
// StatusPartRect, the buffer lies in the program's memory.
std::string StatusPartStartingWith(HWND window, DWORD pid, const std::string& start)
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
        // A part of 256 characters or more would not fit with its terminator, and the message
        // takes no size, so such a part is passed over.
        if (LOWORD(SendMessageA(status, SB_GETTEXTLENGTHA, i, 0)) >= kSize) continue;
        SendMessageA(status, SB_GETTEXTA, i, reinterpret_cast<LPARAM>(remote));
        char text[kSize] = "";
        SIZE_T read = 0;
        // One byte less than the buffer is read, so text always ends in a zero.
        if (ReadProcessMemory(process, remote, text, kSize - 1, &read) &&
            std::string(text).rfind(start, 0) == 0)
            found = text;
    }
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return found;
}

// Presses the keys in the order given and releases them in reverse: Ctrl, Shift, S goes up as S,
// Shift, Ctrl.
void Keys(std::vector<WORD> keys)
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
        // The modifiers already held are sent down again with each further key. SendInput does not
        // let other input in between the events of one call, so the key arrives right after its
        // modifiers.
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

// Fills in a colour in the dialog the program has open and confirms it. True only once the dialog
// has gone, so the caller can go on with the window behind it.
bool ChooseSystemColour(const harness::Process& process, int red, int green, int blue)
{
    HWND dialog = harness::WaitForDialog(process);
    if (!dialog) return false;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(719, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, 719)));
    const int values[] = {red, green, blue};
    // Red, green and blue go into three fields with consecutive IDs, 706 to 708, so the order of
    // values matters.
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

// Reads lines such as "Box 40 120", a name and a place in the toolbox's client area, and returns
// the places on the screen. Names must be free of blanks. The places hold only while the toolbox
// stays where it is; a name listed twice keeps its last place.
std::map<std::string, POINT> ReadEntries(const std::string& list, HWND toolbox, DWORD timeoutMs)
{
    std::map<std::string, POINT> entries;
    std::string text;
    // An empty file counts as not written yet and is read again until the time is up.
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

HWND MultiLineEdit(HWND dialog)
{
    for (HWND e : harness::Descendants(dialog, "Edit"))
        if (GetWindowLongA(e, GWL_STYLE) & ES_MULTILINE) return e;
    return nullptr;
}

// Finds the combo box whose height spans the caption's middle and which starts to the right of the
// caption's left edge. If several fit, the last one listed is returned.
HWND ComboRightOf(HWND dialog, const std::string& caption)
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

// Stricter than Still: two equal pictures count only when the window has no area left to repaint,
// else a canvas that has not begun to paint would pass. Waiting for the repaint and for the
// pictures each has the full timeout.
harness::Capture Painted(HWND window, DWORD timeoutMs)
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

// True means there is nothing left to wait for: the canvas has the mouse, or the press is not one
// it will hold. False comes only when the time is up.
bool WaitForPress(POINT at, DWORD timeoutMs)
{
    HWND under = WindowFromPoint(at);
    if (!under || harness::ClassName(under) != "zr-canvas") return true;
    const HWND root = GetAncestor(under, GA_ROOT);
    const DWORD thread = GetWindowThreadProcessId(under, nullptr);
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(20)) {
        GUITHREADINFO info {};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(thread, &info)) return true;
        if (info.hwndCapture && harness::ClassName(info.hwndCapture) == "zr-canvas") return true;
        // The press brought up another window, such as a dialog, so the canvas will not take the
        // capture any more.
        if (info.hwndActive && GetAncestor(info.hwndActive, GA_ROOT) != root) return true;
    }
    return false;
}

void PressForDrag(POINT from)
{
    PointTo(from.x, from.y);
    harness::SendMouseAt(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
    PressTaken(from);
}

// Call it right after the button goes down. A canvas that does not take the press is recorded as a
// failure, and the scenario goes on.
void PressTaken(POINT from)
{
    const HWND under = WindowFromPoint(from);
    if (!under || harness::ClassName(under) != "zr-canvas") {
        // Other windows are not watched for a capture, so they get a fixed pause.
        Sleep(150);
        return;
    }
    const DWORD start = GetTickCount();
    if (!WaitForPress(from))
        ADD_FAILURE() << "the canvas at " << from.x << " " << from.y
                      << " did not take the press for a drag";
    else if (GetTickCount() - start > 1000)
        std::printf("the press at %ld %ld for a drag was taken after %lu ms\n", from.x, from.y,
                    GetTickCount() - start);
}

// A click whose release is held back until the canvas has taken the press. Through PressLeft it
// also keeps clear of a double click with the one before, and it allows a busy program 60 s to
// finish.
void ClickTaken(POINT p)
{
    PointTo(p.x, p.y);
    PressLeft(p);
    WaitForPress(p);
    harness::SendMouseAt(p.x, p.y, MOUSEEVENTF_LEFTUP);
    WaitForRelease(p, 60000);
}

// Like DragFromTo, but with the double-click wait of PressLeft, a longer wait for the release, and
// no check by EndedAt before letting go.
void DragTaken(POINT from, POINT to)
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

}  // namespace planner
