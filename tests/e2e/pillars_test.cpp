// Pillars and a floor placed with the mouse in the real program (the planner probe on the walls'
// page): each entry taken from the toolbox and dropped with a click where the pointer is; the
// drawing then shows the grey square, the grey disc and the floor's corner marks there. A double
// click on the pillar opens its properties, its context menu the coving and skirting; the
// program's log stays free of reports. The floor's dialog, opened by a double click near its left
// edge, takes a length typed in and a picture chosen with Browse; its right edge stays. The
// drawing lock of the View menu takes floors out of reach and gives them back; a plan saved with
// it on opens as saved, its floor locked until the lock goes. The wall dialog lengthens a wall at
// the end it was picked at; a developer hangs a beam on a wall. The open dialogs come back in
// German when German is chosen in the control panel, and the page keeps its rows of choice
// buttons, with German captions. Pictures go to artifacts/pillars-*.bmp.
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/harness/inproc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace mainwin;

namespace {

// The pillars' fill (numbered colour 2) and the floor's corner marks (numbered colour 13).
constexpr unsigned kGrey = 0xC6C6C6;
constexpr unsigned kLightGrey = 0xDCDCDC;

// The lowest row of the picture that holds the colour, or -1.
int LowestRow(const harness::Capture& c, unsigned colour)
{
    for (int y = c.height - 1; y >= 0; y--)
        for (int x = 0; x < c.width; x++)
            if ((c.At(x, y) & 0xFFFFFF) == colour) return y;
    return -1;
}

std::vector<RECT> BlocksInBand(const harness::Capture& c, unsigned colour, int top, int bottom);

// The floor's entry: the light grey picture in the pillars' row (the page lays the pillars and
// the floor out in one row), right of the pillars.
std::vector<RECT> FloorBeside(const harness::Capture& c, int pillarRow,
                              const std::vector<RECT>& pillars)
{
    std::vector<RECT> floor;
    if (pillars.empty()) return floor;
    for (const RECT& b : BlocksInBand(c, kLightGrey, pillarRow - 20, pillarRow + 12))
        if (b.left > pillars.back().right) floor.push_back(b);
    return floor;
}

// Runs of columns holding the colour between two rows, as blocks.
std::vector<RECT> BlocksInBand(const harness::Capture& c, unsigned colour, int top, int bottom)
{
    harness::Capture band;
    band.width = c.width;
    band.height = std::max(0, bottom - top + 1);
    for (int y = top; y <= bottom; y++)
        for (int x = 0; x < c.width; x++) band.pixels.push_back(c.At(x, y));
    std::vector<RECT> blocks = planner::ColourBlocks(band, colour);
    for (RECT& b : blocks) {
        b.top += top;
        b.bottom += top;
    }
    return blocks;
}

// The window in front with the keyboard: a click on the status bar, which does nothing else.
void Focus(HWND window)
{
    SetForegroundWindow(window);
    RECT r {};
    GetWindowRect(harness::FindChild(window, "msctls_statusbar32"), &r);
    harness::MouseClickAt(r.left + 40, (r.top + r.bottom) / 2);
    WaitUntil([&] { return GetForegroundWindow() == window; }, 3000);
    Sleep(200);
}

// A drop from the toolbox: the entry taken, a click where the object goes, Escape to stop.
void DropEntry(HWND window, POINT entry, POINT at)
{
    planner::ClickAt(entry);
    planner::PointTo(at.x, at.y);
    planner::ClickAt(at);
    Sleep(400);
    Focus(window);
    planner::Keys({VK_ESCAPE});
    Sleep(300);
}

// The program's popup of that title, shown, or null after the time.
HWND WaitForPopup(const char* title, DWORD timeoutMs = 10000)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
                 w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
                if (IsWindowVisible(w) && harness::WindowText(w) == title) found = w;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

bool Near(const RECT& block, POINT p, int slack)
{
    return block.left - slack <= p.x && p.x <= block.right + slack && block.top - slack <= p.y &&
           p.y <= block.bottom + slack;
}

bool Dark(unsigned p)
{
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

bool White(unsigned p) { return (p & 0xFFFFFF) == 0xFFFFFF; }

// A row of choice buttons on the page: the rows it spans and the left-most white edge of its
// buttons (a raised button's left edge, a pressed one's right edge).
struct ChoiceRow {
    int top, bottom, firstEdge, edges;
};

// The rows of choice buttons of the page, top to bottom: the buttons' white edges are lines one
// or two pixels wide from the row's top to its bottom, between the buttons' greys (a field's white
// inside is wider or lies between its text's letters, a picture of an entry is lower); a row has
// at least two of them.
std::vector<ChoiceRow> ChoiceRows(const harness::Capture& page)
{
    std::vector<ChoiceRow> rows;
    for (int x = 30; x < std::min(page.width, 300); x++)
        for (int y = 0; y < page.height;) {
            if (!White(page.At(x, y))) {
                y++;
                continue;
            }
            const int top = y;
            while (y < page.height && White(page.At(x, y))) y++;
            const int bottom = y - 1, middle = (top + bottom) / 2;
            int left = x, right = x;
            while (left > 0 && White(page.At(left - 1, middle))) left--;
            while (right + 1 < page.width && White(page.At(right + 1, middle))) right++;
            if (bottom - top < 11 || bottom - top > 24 || right - left > 1 ||
                Dark(page.At(left - 1, middle)) || Dark(page.At(right + 1, middle)))
                continue;
            auto row = std::find_if(rows.begin(), rows.end(),
                                    [&](const ChoiceRow& r) { return std::abs(r.top - top) <= 1; });
            if (row == rows.end())
                rows.push_back({top, bottom, x, 1});
            else
                *row = {std::min(row->top, top), std::max(row->bottom, bottom),
                        std::min(row->firstEdge, x), row->edges + 1};
        }
    std::erase_if(rows, [](const ChoiceRow& r) { return r.edges < 2; });
    std::sort(rows.begin(), rows.end(),
              [](const ChoiceRow& a, const ChoiceRow& b) { return a.top < b.top; });
    return rows;
}

// The pixels of a row left of its buttons' first white edge: its caption, and the label of a
// pressed first button.
std::vector<unsigned> CaptionPixels(const harness::Capture& page, const ChoiceRow& row)
{
    std::vector<unsigned> pixels;
    for (int y = row.top; y <= row.bottom; y++)
        for (int x = 0; x < row.firstEdge - 1; x++) pixels.push_back(page.At(x, y) & 0xFFFFFF);
    return pixels;
}

// The wall entry of the page: its first caption over a picture, the first run of rows of ink
// (gaps of up to 8 rows) that starts near the page's left edge, is taller than a row of choices
// and narrower than one (its buttons); its caption's place, in the picture. The page's frame and
// scroll bar are left out.
bool WallEntryCaption(const harness::Capture& page, POINT* at)
{
    RECT run {-1, -1, -1, -1};
    auto taken = [&] {
        if (run.top < 0 || run.left < 10 || run.left >= 20 || run.bottom - run.top < 18 ||
            run.right - run.left > 80)
            return false;
        *at = POINT {(run.left + run.right) / 2, run.top + 5};
        return true;
    };
    for (int y = 0; y < page.height; y++) {
        int left = -1, right = -1;
        for (int x = 5; x < std::min(page.width, 300); x++)
            if (Dark(page.At(x, y))) {
                if (left < 0) left = x;
                right = x;
            }
        if (left < 0) continue;
        if (run.top < 0 || y - run.bottom > 8) {
            if (taken()) return true;
            run = RECT {left, y, right, y};
        } else {
            run =
                RECT {std::min<LONG>(run.left, left), run.top, std::max<LONG>(run.right, right), y};
        }
    }
    return taken();
}

// The middle between the first and the last dark pixel on a line of the canvas (screen
// coordinates) between two points, across a wall's two side lines; false without ink.
bool WallMiddle(HWND canvas, POINT from, POINT to, POINT* middle)
{
    const harness::Capture c = harness::CaptureWindow(canvas);
    RECT w {};
    GetWindowRect(canvas, &w);
    int first = -1, last = -1;
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    for (int i = 0; i <= steps; i++) {
        const int x = from.x + (to.x - from.x) * i / std::max(steps, 1) - w.left;
        const int y = from.y + (to.y - from.y) * i / std::max(steps, 1) - w.top;
        if (x < 0 || y < 0 || x >= c.width || y >= c.height || !Dark(c.At(x, y))) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first < 0) return false;
    const int i = (first + last) / 2;
    *middle = POINT {from.x + (to.x - from.x) * i / std::max(steps, 1),
                     from.y + (to.y - from.y) * i / std::max(steps, 1)};
    return true;
}

// The planner probe on the walls' page, its window sized and in front, the entries of the
// square pillar and of the floor found by their pictures' colours.
class WallPageRun {
public:
    explicit WallPageRun(const std::vector<std::string>& args) : run_("", PlannerPath(), args) { }

    bool Open()
    {
        if (!run_.Ready()) return Failed("the main window is not ready");
        SetWindowPos(run_.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
        run_.Focus();
        toolbox_ = planner::Toolbox(run_.Window());
        if (!toolbox_) return Failed("no toolbox");
        GetWindowRect(toolbox_, &tb_);
        // The pointer is kept off the page, so no tooltip lies over the entries when it is read.
        SetCursorPos(tb_.right + 600, tb_.bottom - 20);
        // A page still being painted (or rebuilt at its new width) shows part of its entries.
        harness::Capture page;
        int pillarRow = -1, floorRow = -1;
        std::vector<RECT> pillars, floor;
        WaitUntil([&] {
            page = planner::PageOf(harness::CaptureWindow(toolbox_));
            pillarRow = LowestRow(page, kGrey);
            if (pillarRow <= 0) return false;
            pillars = BlocksInBand(page, kGrey, pillarRow - 12, pillarRow);
            floor = FloorBeside(page, pillarRow, pillars);
            if (!floor.empty()) floorRow = floor[0].bottom;
            return pillars.size() == 2 && !floor.empty();
        });
        if (pillarRow < 0 || floorRow < 0) return Failed("no pillar and floor entries");
        if (pillars.size() != 2 || floor.empty()) return Failed("not two pillars and a floor");
        POINT wall {};
        std::filesystem::create_directories("artifacts");
        harness::SaveShot(page, "artifacts/pillars-page.bmp");
        if (!WallEntryCaption(page, &wall)) return Failed("no wall entry");
        wall_ = POINT {wall.x + tb_.left, wall.y + tb_.top};
        square_ = planner::Centre(planner::ToScreen(toolbox_, pillars[0]));
        round_ = planner::Centre(planner::ToScreen(toolbox_, pillars[1]));
        floor_ = planner::Centre(planner::ToScreen(toolbox_, floor[0]));
        // Below the floor entry, beside the connector, the page shows the beam entry to
        // developers only: its caption and its picture, the outline of a beam, a line no
        // caption, heading, rule or other picture draws: one unbroken dark run.
        beam_ = POINT {-1, -1};
        for (int y = floorRow + 4; y < page.height - 2 && beam_.x < 0; y++)
            for (int x = 5; x < page.width - 40 && beam_.x < 0; x++) {
                if (!Dark(page.At(x, y)) || Dark(page.At(x - 1, y))) continue;
                int end = x;
                while (end + 1 < page.width && Dark(page.At(end + 1, y))) end++;
                if (end - x >= 40 && end - x < 150)
                    beam_ = POINT {tb_.left + (x + end) / 2, tb_.top + y};
            }
        GetWindowRect(toolbox_, &tb_);
        GetWindowRect(run_.Canvas(), &canvas_);
        return true;
    }

    static bool Failed(const char* why)
    {
        ADD_FAILURE() << why;
        return false;
    }
    static HWND Fail(const char* why)
    {
        ADD_FAILURE() << why;
        return nullptr;
    }

    mainwin::MainWindowRun& Run() { return run_; }
    POINT SquareEntry() const { return square_; }
    POINT RoundEntry() const { return round_; }
    // The beam entry's picture, or false when the page offers none.
    bool BeamEntry(POINT* at) const
    {
        *at = beam_;
        return beam_.x >= 0;
    }
    POINT FloorEntry() const { return floor_; }
    // A point of the drawing right of the toolbox and below the canvas's top, on screen.
    POINT At(int right, int down) const { return POINT {tb_.right + right, canvas_.top + down}; }

    void Drop(POINT entry, POINT at) { DropEntry(run_.Window(), entry, at); }

    // A wall from the page: the pointer rests at the start (where a new wall takes a corner of
    // the wall there), then drags on to the end.
    void DrawWall(POINT from, POINT to)
    {
        planner::ClickAt(wall_);
        planner::PointTo(from.x, from.y);
        planner::DragFromTo(from, to);
        planner::Keys({VK_ESCAPE});
        Sleep(300);
    }

    // Two walls joined at a corner: from a 300 pixels to the right, and from there 225 down; a
    // point in the middle of each, across it. False when a wall does not show.
    bool DrawCorner(POINT a, POINT* first, POINT* second)
    {
        const POINT b {a.x + 300, a.y}, c {a.x + 300, a.y + 225};
        DrawWall(a, b);
        DrawWall(POINT {b.x, b.y + 40}, c);
        Deselect();
        return WallMiddle(run_.Canvas(), {a.x + 150, a.y - 30}, {a.x + 150, a.y + 30}, first) &&
               WallMiddle(run_.Canvas(), {b.x - 40, a.y + 150}, {b.x + 40, a.y + 150}, second);
    }

    // The coving and skirting dialog from the context menu of what is at the point, its last
    // entry.
    HWND OpenLists(POINT at)
    {
        planner::ClickAt(at, true);
        if (!WaitForPopupMenu(run_.Process().pid, 3000)) return nullptr;
        mainwin::Press(VK_UP);
        mainwin::Press(VK_RETURN);
        return WaitForPopup("Coving and skirting");
    }

    // Nothing selected: a click where the drawing is empty, and Escape.
    void Deselect()
    {
        planner::ClickAt(At(700, 650));
        run_.Focus();
        planner::Keys({VK_ESCAPE});
        Sleep(300);
    }

    // The floor's outline on screen from its grey corner marks within reach of the point: the
    // marks of its left and of its right edge make two runs of columns.
    bool FloorOutline(POINT near, RECT* out, int reach = 300) const
    {
        harness::Capture c = harness::CaptureWindow(run_.Canvas());
        std::vector<RECT> marks;
        for (const RECT& m : planner::ColourBlocks(c, kLightGrey, tb_.right - canvas_.left + 2)) {
            const RECT s = planner::ToScreen(run_.Canvas(), m);
            if (std::abs((s.left + s.right) / 2 - near.x) < reach &&
                std::abs((s.top + s.bottom) / 2 - near.y) < reach)
                marks.push_back(s);
        }
        if (marks.size() != 2) return false;
        *out = RECT {marks[0].left, std::min(marks[0].top, marks[1].top), marks[1].right,
                     std::max(marks[0].bottom, marks[1].bottom)};
        return true;
    }

    // A double click at the point; the popup of that title it opens, or null after the time.
    HWND DoubleClick(POINT p, const char* title, DWORD timeoutMs = 10000)
    {
        planner::PointTo(p.x, p.y);
        harness::MouseClickAt(p.x, p.y);
        harness::MouseClickAt(p.x, p.y);
        return WaitForPopup(title, timeoutMs);
    }

    // The View menu's drawing lock entry: whether it is checked, read with the menu open.
    bool LockChecked(bool* checked)
    {
        if (!run_.OpenMenu('V')) return false;
        harness::Spied shown;
        const bool read = harness::Spy(run_.Window(), &shown);
        bool found = false;
        for (const harness::SpiedMenuItem& item : shown.popup)
            if (item.text == kLockEntry) {
                found = true;
                *checked = item.checked;
            }
        run_.CloseMenus();
        return read && found;
    }

    // The drawing lock switched from the View menu.
    bool ChooseLock()
    {
        if (!run_.OpenMenu('V') || !harness::HighlightMenuEntry(run_.Window(), kLockEntry)) {
            run_.CloseMenus();
            return false;
        }
        mainwin::Press(VK_RETURN);
        return WaitUntil([&] { return !WaitForPopupMenu(run_.Process().pid, 0); }, 3000);
    }

    // German chosen on the control panel's first tab and applied: the window is rebuilt and the
    // control panel, which comes back in German in front, closed. The new main window, or null.
    HWND SwitchToGerman()
    {
        run_.Focus();
        if (!run_.OpenMenu('F') || !harness::HighlightMenuEntry(run_.Window(), "&Control Panel..."))
            return Fail("no File > Control Panel");
        mainwin::Press(VK_RETURN);
        HWND panel = WaitForPopup("Control panel");
        if (!panel) return Fail("File > Control Panel opened no panel");
        HWND language = nullptr;
        if (!WaitUntil([&] {
                std::vector<HWND> lists = harness::VisibleDescendants(panel, "ComboBox");
                if (!lists.empty() && SendMessageA(lists[0], CB_GETCOUNT, 0, 0) == 2)
                    language = lists[0];
                return language != nullptr;
            }))
            return Fail("no language list");
        const int kGerman = 1;  // English (US), German
        for (int i = 0; i < 20 && SendMessageA(language, CB_GETCURSEL, 0, 0) < kGerman; ++i) {
            const LRESULT before = SendMessageA(language, CB_GETCURSEL, 0, 0);
            harness::PostKey(language, VK_DOWN);
            WaitUntil([&] { return SendMessageA(language, CB_GETCURSEL, 0, 0) != before; }, 1000);
        }
        if (SendMessageA(language, CB_GETCURSEL, 0, 0) != kGerman) return Fail("German not chosen");
        HWND apply = harness::VisibleWithText(panel, "Button", "Apply");
        if (!apply || !WaitUntil([&] { return IsWindowEnabled(apply) != FALSE; }, 3000))
            return Fail("no Apply");
        const HWND old = run_.Window();
        harness::MouseClickCentre(apply);
        if (!WaitUntil([&] { return !IsWindow(old); }, 20000))
            return Fail("the window was not rebuilt");
        HWND again = WaitForPopup("Systemsteuerung", 20000);
        if (!again) return Fail("the control panel did not come back in German");
        // Pressed by its message, not by a click where it shows: Wine's X11 driver can stack the
        // rebuilt main window above the panel on the screen, and a click there lands on the window.
        HWND cancel = harness::VisibleWithText(again, "Button", "Abbrechen");
        if (!cancel) return Fail("the German control panel has no Abbrechen");
        PostMessageA(cancel, BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(again); }));
        return harness::WaitForWindow(run_.Process(), "zr-window");
    }

    // The program's log free of reports.
    void ExpectQuietLog()
    {
        std::string log = harness::ReadTextFile(run_.Sandbox().UserDataDir() + "\\log.cfg");
        for (const char* bad : {"ASSERT", "ERROR", "StdCommonWall"})
            EXPECT_EQ(log.find(bad), std::string::npos) << bad << " in the log:\n" << log;
    }

    static constexpr const char* kLockEntry = "Loc&k walls and openings";

private:
    mainwin::MainWindowRun run_;
    HWND toolbox_ = nullptr;
    POINT wall_ {}, square_ {}, round_ {}, floor_ {}, beam_ {-1, -1};
    RECT tb_ {}, canvas_ {};
};

// A point of the floor's down-left corner mark near its left edge: a floor is picked by its
// marks, and the nearest handle to this point is the left one.
POINT LeftMark(const RECT& floor)
{
    const int metre = floor.bottom - floor.top;
    return POINT {floor.left + std::max(2, metre * 4 / 100), floor.bottom - metre * 15 / 100};
}

bool SamePath(std::string a, std::string b)
{
    for (std::string* s : {&a, &b})
        for (char& c : *s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return a == b;
}

// The first and last dark pixel of the canvas on a row or a column between two screen points,
// as screen x (a row) or y (a column); false without ink.
struct Span {
    int first = -1, last = -1;
};
bool DarkSpan(HWND canvas, POINT from, POINT to, Span* span)
{
    const harness::Capture c = harness::CaptureWindow(canvas);
    RECT w {};
    GetWindowRect(canvas, &w);
    const bool row = from.y == to.y;
    *span = Span {};
    for (int i = row ? from.x : from.y; i <= (row ? to.x : to.y); i++) {
        const int x = (row ? i : from.x) - w.left, y = (row ? from.y : i) - w.top;
        if (x < 0 || y < 0 || x >= c.width || y >= c.height || !Dark(c.At(x, y))) continue;
        if (span->first < 0) span->first = i;
        span->last = i;
    }
    return span->first >= 0;
}

// The number in a field's text, its digits read (a thousands separator left out).
double FieldNumber(HWND field)
{
    std::string digits;
    for (char c : harness::FieldText(field))
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    return digits.empty() ? -1 : std::stod(digits);
}

// A field's text replaced by typing, as a user selects it all and types.
void TypeInto(HWND field, const std::string& text)
{
    harness::MouseClickCentre(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    for (char c : text) mainwin::Press(WORD(c));
}

// One line of the probe's report of the walls' objects.
struct WallObject {
    std::string className;
    double x = 0, y = 0, rot = 0, width = 0, depth = 0, height = 0, wallHeight = 0;
    int locked = 0;
};
std::vector<WallObject> ReadWallObjects(const std::string& path)
{
    std::vector<WallObject> objects;
    std::istringstream in(harness::ReadTextFile(path));
    WallObject o;
    while (in >> o.className >> o.x >> o.y >> o.rot >> o.width >> o.depth >> o.height >>
           o.wallHeight >> o.locked)
        objects.push_back(o);
    return objects;
}

// File, Open in the process's main window (in front): the dialog filled in and confirmed.
bool OpenDrawingFile(const harness::Process& process, const std::string& path)
{
    mainwin::AltLetter('F');
    if (!WaitForPopupMenu(process.pid, 3000)) return false;
    Press(VK_DOWN);  // New, Open
    Press(VK_RETURN);
    HWND dialog = harness::WaitForDialog(process);
    HWND edit = dialog ? harness::FindChild(dialog, "Edit") : nullptr;
    if (!edit) return false;
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (!harness::ClickButton(dialog, "&Open")) return false;
    return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

}  // namespace

TEST(PillarsE2E, PillarsAndAFloorArePlacedWithTheMouse)
{
    harness::Sandbox sandbox(PlannerPath());
    ASSERT_TRUE(sandbox.Ok());
    harness::Process process = harness::Launch(sandbox.Exe(), {"walls"});
    ASSERT_NE(process.handle, nullptr);
    struct Ender {
        harness::Process& p;
        ~Ender() { harness::Kill(p); }
    } ender {process};
    HWND window = harness::WaitForWindow(process, "zr-window");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE));
    HWND canvas = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (canvas = DrawingCanvas(window)) != nullptr; }, 15000));
    // The packages load before the main loop takes input; the walls' page replaces the tests'.
    Sleep(2000);
    Focus(window);
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    // The walls' page drawn down to its floor entry.
    harness::Capture page;
    WaitUntil([&] {
        page = harness::CaptureWindow(toolbox);
        const int row = LowestRow(page, kGrey);
        return row > 0 && !FloorBeside(page, row, BlocksInBand(page, kGrey, row - 12, row)).empty();
    });
    EXPECT_TRUE(harness::SaveShot(page, "artifacts/pillars-toolbox.bmp"));
    // The pillars are the lowest grey pictures of the page, the floor the light grey one beside
    // them.
    const int pillarRow = LowestRow(page, kGrey);
    ASSERT_GE(pillarRow, 0) << "no pillar entries";
    std::vector<RECT> pillars = BlocksInBand(page, kGrey, pillarRow - 12, pillarRow);
    ASSERT_EQ(pillars.size(), 2u) << "the square and the round pillar";
    std::vector<RECT> floor = FloorBeside(page, pillarRow, pillars);
    ASSERT_FALSE(floor.empty()) << "no floor entry beside the pillars";

    RECT t {};
    GetWindowRect(toolbox, &t);
    RECT c {};
    GetWindowRect(canvas, &c);
    const POINT square {t.right + 150, c.top + 150}, disc {t.right + 300, c.top + 150},
        floorAt {t.right + 450, c.top + 300};
    DropEntry(window, planner::Centre(planner::ToScreen(toolbox, pillars[0])), square);
    DropEntry(window, planner::Centre(planner::ToScreen(toolbox, pillars[1])), disc);
    DropEntry(window, planner::Centre(planner::ToScreen(toolbox, floor[0])), floorAt);

    harness::Capture drawn = harness::CaptureWindow(window);
    EXPECT_TRUE(harness::SaveShot(drawn, "artifacts/pillars-placed.bmp"));
    RECT w {};
    GetWindowRect(window, &w);
    auto local = [&](POINT p) { return POINT {p.x - w.left, p.y - w.top}; };
    std::vector<RECT> grey = planner::ColourBlocks(drawn, kGrey, t.right - w.left + 2);
    ASSERT_EQ(grey.size(), 2u) << "a square and a disc in the drawing";
    EXPECT_TRUE(Near(grey[0], local(square), 12));
    EXPECT_TRUE(Near(grey[1], local(disc), 12));
    std::vector<RECT> marks = planner::ColourBlocks(drawn, kLightGrey, t.right - w.left + 2);
    EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [&](const RECT& m) {
        return Near(m, local(floorAt), 80);
    })) << "no floor corner marks by the drop";

    // A double click on the square pillar opens the properties with its height.
    planner::PointTo(square.x, square.y);
    harness::MouseClickAt(square.x, square.y);
    harness::MouseClickAt(square.x, square.y);
    HWND dialog = WaitForPopup("Properties");
    ASSERT_NE(dialog, nullptr) << "the properties dialog did not open";
    Sleep(500);  // painted
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(dialog), "artifacts/pillars-properties.bmp"));
    std::vector<std::string> fields;
    for (HWND f : harness::VisibleDescendants(dialog, "Edit"))
        if (IsWindowEnabled(f)) fields.push_back(harness::FieldText(f));
    ASSERT_EQ(fields.size(), 1u) << "only the pillar's height is open";
    EXPECT_NE(fields[0].find("2700"), std::string::npos) << fields[0];
    EXPECT_TRUE(harness::ClickButton(dialog, "Cancel"));
    WaitUntil([&] { return !IsWindowVisible(dialog); });

    // Its context menu's last entry opens the coving and skirting: a skirting and no coving.
    planner::ClickAt(square, true);
    ASSERT_NE(WaitForPopupMenu(process.pid, 3000), nullptr) << "no context menu";
    Press(VK_UP);  // from the top to the last entry
    Press(VK_RETURN);
    HWND lists = WaitForPopup("Coving and skirting");
    ASSERT_NE(lists, nullptr) << "the coving and skirting dialog did not open";
    Sleep(500);  // painted
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(lists), "artifacts/pillars-coving.bmp"));
    auto checked = [&](const char* caption) {
        HWND box = harness::VisibleWithText(lists, "Button", caption);
        return box && SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    EXPECT_TRUE(checked("Skirting"));
    EXPECT_FALSE(checked("Coving"));
    EXPECT_TRUE(harness::ClickButton(lists, "Cancel"));

    // The drawing is left unsaved: the program is ended, not asked to close.
    harness::Kill(process);
    std::string log = harness::ReadTextFile(sandbox.UserDataDir() + "\\log.cfg");
    for (const char* bad : {"ASSERT", "ERROR", "StdCommonWall"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << " in the log:\n" << log;
}

TEST(PillarsE2E, FloorDialogTakesATypedLengthAtItsLeftEdgeAndAPicture)
{
    WallPageRun page({"walls"});
    ASSERT_TRUE(page.Open());
    POINT beam {};
    EXPECT_FALSE(page.BeamEntry(&beam)) << "the page offers beams to a user who is no developer";
    const POINT at = page.At(450, 300);
    page.Drop(page.FloorEntry(), at);
    page.Deselect();
    RECT before {};
    ASSERT_TRUE(WaitUntil([&] { return page.FloorOutline(at, &before); }, 5000)) << "no floor";
    const int metre = before.right - before.left;
    ASSERT_GT(metre, 30);
    EXPECT_NEAR(before.bottom - before.top, metre, 2) << "a new floor is a metre square";

    // On its corner mark by the left edge: the press picks the nearest handle, the left one, and
    // the dialog opens the length only.
    HWND dialog = page.DoubleClick(LeftMark(before), "Floor");
    ASSERT_NE(dialog, nullptr) << "the floor dialog did not open";
    std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_EQ(fields.size(), 4u) << "length, width, picture and scale";
    HWND length = fields[0], width = fields[1], picture = fields[2], scale = fields[3];
    EXPECT_TRUE(IsWindowEnabled(length));
    EXPECT_FALSE(IsWindowEnabled(width));
    EXPECT_EQ(harness::FieldText(length), "1000");
    EXPECT_EQ(harness::FieldText(scale), "1.00");

    // Browse opens the system's open dialog; the chosen picture goes into the field.
    HWND browse = harness::VisibleWithText(dialog, "Button", "Browse...");
    ASSERT_NE(browse, nullptr);
    EXPECT_TRUE(IsWindowEnabled(browse));
    harness::MouseClickCentre(browse);
    HWND open = harness::WaitForDialog(page.Run().Process());
    ASSERT_NE(open, nullptr) << "Browse opened no file dialog";
    HWND name = harness::FindChild(open, "Edit");
    ASSERT_NE(name, nullptr);
    const std::string oak =
        page.Run().Sandbox().Dir() + "\\std\\res\\common\\textures\\floor-oak.jpg";
    ASSERT_TRUE(std::filesystem::exists(oak));
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(oak.c_str()));
    ASSERT_TRUE(harness::ClickButton(open, "&Open"));
    EXPECT_TRUE(WaitUntil([&] { return SamePath(harness::FieldText(picture), oak); }))
        << harness::FieldText(picture);

    // 2400 typed into the length, OK pressed with the mouse.
    harness::MouseClickCentre(length);
    SendMessageA(length, EM_SETSEL, 0, -1);
    for (char digit : std::string("2400")) mainwin::Press(WORD(digit));
    ASSERT_TRUE(WaitUntil([&] { return harness::FieldText(length) == "2400"; }, 3000))
        << harness::FieldText(length);
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(dialog), "artifacts/pillars-floor-dialog.bmp"));
    harness::MouseClickCentre(harness::VisibleWithText(dialog, "Button", "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "OK left the dialog open";

    // The floor grew to the left by 1.4 m: its right edge stays, its width too.
    page.Deselect();
    RECT after {};
    ASSERT_TRUE(WaitUntil([&] {
        return page.FloorOutline(at, &after) && after.right - after.left > 2 * metre;
    })) << "the floor did not grow";
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(page.Run().Window()),
                                  "artifacts/pillars-floor-2400.bmp"));
    EXPECT_NEAR(after.right, before.right, 2) << "the right edge moved";
    EXPECT_NEAR(double(after.right - after.left) / metre, 2.4, 0.06);
    EXPECT_NEAR(after.bottom - after.top, before.bottom - before.top, 2);

    // Opened again, the dialog shows the floor's own length and picture.
    dialog = page.DoubleClick(LeftMark(after), "Floor");
    ASSERT_NE(dialog, nullptr);
    fields = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(harness::FieldText(fields[0]), "2400");
    EXPECT_TRUE(SamePath(harness::FieldText(fields[2]), oak)) << harness::FieldText(fields[2]);
    EXPECT_TRUE(harness::ClickButton(dialog, "Cancel"));
    page.Run().Focus();
    page.ExpectQuietLog();
}

TEST(PillarsE2E, DrawingLockFromTheViewMenuTakesFloorsOutOfReach)
{
    WallPageRun page({"walls", "viewmenu"});
    ASSERT_TRUE(page.Open());
    const POINT at = page.At(450, 300), second = page.At(750, 550);
    page.Drop(page.FloorEntry(), at);
    page.Deselect();
    RECT floor {};
    ASSERT_TRUE(WaitUntil([&] { return page.FloorOutline(at, &floor); }, 5000)) << "no floor";

    bool locked = true;
    ASSERT_TRUE(page.LockChecked(&locked)) << "no drawing lock in the View menu";
    EXPECT_FALSE(locked);
    ASSERT_TRUE(page.ChooseLock());
    ASSERT_TRUE(page.LockChecked(&locked));
    EXPECT_TRUE(locked) << "the entry does not show the lock";

    // Locked: a double click reaches no floor, and the toolbox's floor entry places none.
    EXPECT_EQ(page.DoubleClick(LeftMark(floor), "Floor", 3000), nullptr)
        << "a locked floor opened its dialog";
    page.Run().Focus();
    planner::Keys({VK_ESCAPE});
    page.Drop(page.FloorEntry(), second);
    page.Deselect();
    RECT placed {};
    EXPECT_FALSE(page.FloorOutline(second, &placed, 150))
        << "a floor was placed while the lock was on";
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(page.Run().Window()),
                                  "artifacts/pillars-locked.bmp"));

    // Unlocked, the floor is within reach again.
    ASSERT_TRUE(page.ChooseLock());
    ASSERT_TRUE(page.LockChecked(&locked));
    EXPECT_FALSE(locked);
    HWND dialog = page.DoubleClick(LeftMark(floor), "Floor");
    ASSERT_NE(dialog, nullptr) << "the unlocked floor did not open its dialog";
    EXPECT_TRUE(harness::ClickButton(dialog, "Cancel"));
    page.Run().Focus();
    page.ExpectQuietLog();
}

TEST(PillarsE2E, OpenDialogsComeBackInGermanAfterTheLanguageSwitch)
{
    WallPageRun page({"walls"});
    ASSERT_TRUE(page.Open());
    const POINT square = page.At(150, 150), floorAt = page.At(450, 300);
    page.Drop(page.SquareEntry(), square);
    page.Drop(page.FloorEntry(), floorAt);
    page.Deselect();
    RECT floor {};
    ASSERT_TRUE(WaitUntil([&] { return page.FloorOutline(floorAt, &floor); }, 5000)) << "no floor";

    // The pillar's properties, its coving and skirting, and the floor's dialog, all open and
    // moved below the drawing by the user.
    const POINT places[] = {{10, 640}, {560, 640}, {870, 640}};
    HWND properties = page.DoubleClick(square, "Properties");
    ASSERT_NE(properties, nullptr);
    SetWindowPos(properties, nullptr, places[0].x, places[0].y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    planner::ClickAt(square, true);
    ASSERT_NE(WaitForPopupMenu(page.Run().Process().pid, 3000), nullptr) << "no context menu";
    Press(VK_UP);
    Press(VK_RETURN);
    HWND lists = WaitForPopup("Coving and skirting");
    ASSERT_NE(lists, nullptr);
    SetWindowPos(lists, nullptr, places[1].x, places[1].y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Sleep(300);
    HWND floorDialog = page.DoubleClick(LeftMark(floor), "Floor");
    ASSERT_NE(floorDialog, nullptr);
    SetWindowPos(floorDialog, nullptr, places[2].x, places[2].y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // German chosen in the control panel: the window is rebuilt.
    ASSERT_NE(page.SwitchToGerman(), nullptr);

    // Each dialog is back in German at its place, its buttons and labels from the German texts.
    const struct {
        const char* title;
        std::vector<const char*> texts;
        const char* picture;
        const POINT* place;  // where the user left it
    } dialogs[] = {
        {"Eigenschaften",
         {"Abbrechen", "\xdc"
                       "bernehmen"},
         "artifacts/pillars-properties-german.bmp",
         &places[0]},
        {"Decken- und Sockelleisten",
         {"Abbrechen", "Deckenleiste", "Sockelleiste"},
         "artifacts/pillars-coving-german.bmp",
         &places[1]},
        {"Boden",
         {"Abbrechen", "Durchsuchen...", "Textur"},
         "artifacts/pillars-floor-german.bmp",
         &places[2]},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.title);
        HWND dialog = WaitForPopup(d.title, 20000);
        ASSERT_NE(dialog, nullptr) << "not reopened in German";
        for (const char* text : d.texts)
            EXPECT_TRUE(WaitUntil([&] {
                return harness::VisibleWithText(dialog, nullptr, text) != nullptr;
            })) << text
                << " not shown";
        EXPECT_EQ(harness::VisibleWithText(dialog, nullptr, "Cancel"), nullptr);
        // The picture in front and painted afresh: the text of its Cancel button shows there.
        SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        RECT frame {}, cancel {};
        GetWindowRect(dialog, &frame);
        GetWindowRect(harness::VisibleWithText(dialog, "Button", "Abbrechen"), &cancel);
        OffsetRect(&cancel, -frame.left, -frame.top);
        harness::Capture shown = harness::CaptureWhen(
            dialog, [&](const harness::Capture& c) { return planner::InkIn(c, cancel) > 20; },
            15000);
        EXPECT_TRUE(harness::SaveShot(shown, d.picture));
        RECT r {};
        GetWindowRect(dialog, &r);
        EXPECT_NEAR(r.left, d.place->x, 8) << "not rebuilt at its place";
        EXPECT_NEAR(r.top, d.place->y, 8) << "not rebuilt at its place";
    }
    page.ExpectQuietLog();
}

TEST(PillarsE2E, WallPageKeepsItsChoiceRowsInGermanAfterTheLanguageSwitch)
{
    WallPageRun page({"walls"});
    ASSERT_TRUE(page.Open());
    // The captions of the page's rows, top to bottom, in English and in German.
    const struct {
        const char* english;
        const char* german;
    } captions[] = {
        {"Thickness", "Dicke"},  {"Height", "H\xf6he"},
        {"Length", "L\xe4nge"},  {"Angle step", "Winkelschritt"},
        {"Radius", "Radius"},    {"Arc", "Bogen"},
        {"Width", "Breite"},     {"Height", "H\xf6he"},
        {"Sill", "Br\xfcstung"}, {"Length", "L\xe4nge"},
        {"Depth", "Tiefe"},      {"Radius", "Radius"},
    };
    const harness::Capture before =
        harness::CaptureWhen(planner::Toolbox(page.Run().Window()), [&](const harness::Capture& c) {
            return ChoiceRows(c).size() == std::size(captions);
        });
    const std::vector<ChoiceRow> english = ChoiceRows(before);
    ASSERT_EQ(english.size(), std::size(captions)) << "the page's choice rows before the switch";

    HWND window = page.SwitchToGerman();
    ASSERT_NE(window, nullptr);
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr) << "no toolbox after the switch";
    const harness::Capture after = harness::CaptureWhen(
        toolbox, [&](const harness::Capture& c) { return ChoiceRows(c).size() == english.size(); },
        20000);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(after, "artifacts/pillars-page-german.bmp"));
    const std::vector<ChoiceRow> german = ChoiceRows(after);
    ASSERT_EQ(german.size(), english.size()) << "the page's choice rows after the switch";
    // A caption that is the same in both languages is drawn as before, every other one anew.
    for (size_t i = 0; i < german.size(); i++) {
        SCOPED_TRACE(captions[i].english);
        EXPECT_NEAR(german[i].top, english[i].top, 2) << "the row moved";
        const bool same = std::string(captions[i].english) == captions[i].german;
        EXPECT_EQ(CaptionPixels(after, german[i]) == CaptionPixels(before, english[i]), same)
            << (same ? "the caption changed" : "the caption is not German");
    }
    page.ExpectQuietLog();
}

TEST(PillarsE2E, CovingOverAGroupIsUndoneWithCtrlZ)
{
    WallPageRun page({"walls"});
    ASSERT_TRUE(page.Open());
    // Two walls joined at a corner: one group.
    POINT first {}, second {};
    ASSERT_TRUE(page.DrawCorner(page.At(100, 100), &first, &second)) << "the walls do not show";
    auto coving = [](HWND lists) {
        HWND box = harness::VisibleWithText(lists, "Button", "Coving");
        return box && SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    // The coving and skirting of the second wall as the user sees it, and the dialog closed.
    auto secondHasCoving = [&] {
        HWND lists = page.OpenLists(second);
        if (!lists) {
            ADD_FAILURE() << "the second wall's coving and skirting did not open";
            return false;
        }
        const bool on = coving(lists);
        harness::ClickButton(lists, "Cancel");
        WaitUntil([&] { return !IsWindowVisible(lists); });
        page.Run().Focus();
        return on;
    };
    EXPECT_FALSE(secondHasCoving());

    // On the first wall: Coving ticked with the mouse, the group chosen, OK.
    HWND lists = page.OpenLists(first);
    ASSERT_NE(lists, nullptr);
    HWND box = harness::VisibleWithText(lists, "Button", "Coving");
    ASSERT_NE(box, nullptr);
    harness::MouseClickCentre(box);
    ASSERT_TRUE(WaitUntil([&] { return coving(lists); }, 3000)) << "the box did not tick";
    std::vector<HWND> areas = harness::VisibleDescendants(lists, "ComboBox");
    ASSERT_EQ(areas.size(), 1u);
    for (int i = 0; i < 5 && SendMessageA(areas[0], CB_GETCURSEL, 0, 0) < 1; ++i) {
        harness::PostKey(areas[0], VK_DOWN);
        WaitUntil([&] { return SendMessageA(areas[0], CB_GETCURSEL, 0, 0) >= 1; }, 1000);
    }
    ASSERT_EQ(SendMessageA(areas[0], CB_GETCURSEL, 0, 0), 1) << "the group is the second choice";
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(lists), "artifacts/pillars-coving-group.bmp"));
    harness::MouseClickCentre(harness::VisibleWithText(lists, "Button", "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(lists); }));
    page.Run().Focus();
    EXPECT_TRUE(secondHasCoving()) << "the group's other wall did not take the coving";

    // One Ctrl+Z takes it back from the whole group.
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(400);
    EXPECT_FALSE(secondHasCoving()) << "Ctrl+Z left the coving";
    lists = page.OpenLists(first);
    ASSERT_NE(lists, nullptr);
    EXPECT_FALSE(coving(lists)) << "Ctrl+Z left the first wall's coving";
    harness::ClickButton(lists, "Cancel");
    page.Run().Focus();
    page.ExpectQuietLog();
}

// A wall with another joined at its right end, lengthened by 1 m in its properties: picked near
// its left end, the dialog opens its length (not its thickness); the left end moves out by a
// metre while the right end and the joined wall stay where they were.
TEST(PillarsE2E, WallDialogLengthensAWallAtItsLeftEndAndTheRestStays)
{
    WallPageRun page({"walls"});
    ASSERT_TRUE(page.Open());
    const POINT a = page.At(200, 150), c {a.x + 300, a.y + 225};
    POINT first {}, second {};
    ASSERT_TRUE(page.DrawCorner(a, &first, &second)) << "the walls do not show";
    HWND canvas = page.Run().Canvas();
    // The first wall along its middle, the second down its middle (from the first wall's side).
    const auto along = [&](Span* s) {
        return DarkSpan(canvas, {page.At(5, 0).x, first.y}, {c.x + 120, first.y}, s);
    };
    const auto down = [&](Span* s) {
        return DarkSpan(canvas, {second.x, a.y - 60}, {second.x, c.y + 120}, s);
    };
    Span wall1, wall2;
    ASSERT_TRUE(along(&wall1));
    ASSERT_TRUE(down(&wall2));
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(page.Run().Window()),
                                  "artifacts/pillars-walls-before.bmp"));

    HWND dialog = page.DoubleClick(POINT {wall1.first + 6, first.y}, "Properties");
    ASSERT_NE(dialog, nullptr) << "the wall's properties did not open";
    std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_GE(fields.size(), 3u);
    HWND length = fields[0], thickness = fields[1];
    EXPECT_TRUE(IsWindowEnabled(length)) << "picked at its end, the length opens";
    EXPECT_FALSE(IsWindowEnabled(thickness));
    const double millimetres = FieldNumber(length);
    ASSERT_GT(millimetres, 1000) << harness::FieldText(length);
    const double perMetre = (wall1.last - wall1.first) / (millimetres / 1000);
    TypeInto(length, std::to_string(static_cast<int>(millimetres) + 1000));
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(dialog), "artifacts/pillars-wall-dialog.bmp"));
    harness::MouseClickCentre(harness::VisibleWithText(dialog, "Button", "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "OK left the dialog open";

    page.Deselect();
    Span after1, after2;
    EXPECT_TRUE(WaitUntil([&] {
        return along(&after1) && after1.first < wall1.first - perMetre / 2;
    })) << "the left end did not move";
    ASSERT_TRUE(down(&after2));
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(page.Run().Window()),
                                  "artifacts/pillars-walls-after.bmp"));
    EXPECT_NEAR(wall1.first - after1.first, perMetre, 0.1 * perMetre)
        << "the left end moved by other than a metre";
    EXPECT_NEAR(after1.last, wall1.last, 2) << "the right end moved";
    EXPECT_NEAR(after2.first, wall2.first, 2) << "the joined wall moved";
    EXPECT_NEAR(after2.last, wall2.last, 2) << "the joined wall moved";
    // The length reads back a metre longer.
    dialog = page.DoubleClick(POINT {after1.first + 6, first.y}, "Properties");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NEAR(FieldNumber(harness::VisibleDescendants(dialog, "Edit")[0]), millimetres + 1000,
                0.5);
    EXPECT_TRUE(harness::ClickButton(dialog, "Cancel"));
    page.Run().Focus();
    page.ExpectQuietLog();
}

// Beams are for developers: the page shows their entry only in developer mode (the other tests
// run without it and see none). Taken with the mouse and let go beside a wall, the beam hangs on
// the wall's side line, across it, at the wall's height.
TEST(PillarsE2E, ADeveloperHangsABeamOnAWallWithTheMouse)
{
    WallPageRun page({"walls", "dev", "report"});
    ASSERT_TRUE(page.Open());
    POINT beam {};
    ASSERT_TRUE(page.BeamEntry(&beam)) << "no beam entry in developer mode";
    const POINT a = page.At(150, 200), b {a.x + 400, a.y};
    page.DrawWall(a, b);
    page.Deselect();
    // The beam's end taken toward the wall's lower side, then let go.
    const POINT at {(a.x + b.x) / 2, a.y + 45};
    planner::ClickAt(beam);
    planner::PointTo(at.x, at.y + 30);
    planner::PointTo(at.x, at.y + 10);
    planner::PointTo(at.x, at.y);
    planner::ClickAt(at);
    Sleep(400);
    page.Run().Focus();
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    page.Deselect();
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(page.Run().Window()),
                                  "artifacts/pillars-beam.bmp"));
    ASSERT_EQ(planner::CloseWithoutSaving(page.Run().Process(), page.Run().Window()), 0u);
    const std::vector<WallObject> objects =
        ReadWallObjects(page.Run().Sandbox().UserDataDir() + "\\wall-objects.txt");
    const WallObject* wall = nullptr;
    const WallObject* hung = nullptr;
    for (const WallObject& o : objects) {
        if (o.className == "Wall") wall = &o;
        if (o.className == "Beam") hung = &o;
    }
    ASSERT_NE(wall, nullptr) << "no wall in the report";
    ASSERT_NE(hung, nullptr) << "no beam was placed";
    const double wallHeight = wall->wallHeight > 0 ? wall->wallHeight : wall->height;
    EXPECT_NEAR(hung->height, wallHeight, 1e-9) << "the beam did not take the wall's height";
    EXPECT_NEAR(std::fabs(std::sin(hung->rot - wall->rot)), 1, 1e-6)
        << "the beam does not cross the wall";
}

// A plan of pillars and a floor saved with the drawing lock on and opened again: the same plan;
// the floors it brings back follow the lock, which is still on, and are out of reach until it is
// taken off.
TEST(PillarsE2E, APlanSavedWithTheLockOnOpensAsSavedAndLocked)
{
    WallPageRun page({"walls", "viewmenu", "report"});
    ASSERT_TRUE(page.Open());
    const POINT square = page.At(150, 150), disc = page.At(300, 150), floorAt = page.At(450, 300);
    page.Drop(page.SquareEntry(), square);
    page.Drop(page.RoundEntry(), disc);
    page.Drop(page.FloorEntry(), floorAt);
    page.Deselect();
    RECT floor {};
    ASSERT_TRUE(WaitUntil([&] { return page.FloorOutline(floorAt, &floor); }, 5000)) << "no floor";
    HWND canvas = page.Run().Canvas();
    RECT shown {};
    GetWindowRect(canvas, &shown);
    // The pillars right of the toolbox.
    const int column = page.At(2, 0).x - shown.left;
    const auto grey = [&](const harness::Capture& c) {
        return planner::ColourBlocks(c, kGrey, column);
    };
    const harness::Capture drawn = harness::CaptureWindow(canvas);
    const std::vector<RECT> pillars = grey(drawn);
    ASSERT_EQ(pillars.size(), 2u);

    ASSERT_TRUE(page.ChooseLock());
    bool locked = false;
    ASSERT_TRUE(page.LockChecked(&locked));
    ASSERT_TRUE(locked);
    const std::string saved = page.Run().Sandbox().Dir() + "\\locked-plan.zr";
    page.Run().Focus();
    ASSERT_TRUE(page.Run().SaveAs(saved));
    // Opened again in the same run: the same pillars and floor.
    page.Run().Focus();
    ASSERT_TRUE(OpenDrawingFile(page.Run().Process(), saved));
    // Read in when its progress panel has gone and the window bears its name.
    EXPECT_TRUE(harness::WaitForText(page.Run().Window(), "locked-plan"))
        << harness::WindowText(page.Run().Window());
    const auto progressShown = [&] {
        for (HWND w = FindWindowExA(nullptr, nullptr, "zr-progress", nullptr); w;
             w = FindWindowExA(nullptr, w, "zr-progress", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == page.Run().Process().pid && IsWindowVisible(w)) return true;
        }
        return false;
    };
    EXPECT_TRUE(WaitUntil([&] { return !progressShown(); }, 20000))
        << "the drawing is still being opened";
    RECT reopened {};
    EXPECT_TRUE(WaitUntil(
        [&] {
            return grey(harness::CaptureWindow(canvas)).size() == pillars.size() &&
                   page.FloorOutline(floorAt, &reopened);
        },
        15000))
        << "no pillars and floor after the open";
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(page.Run().Window()),
                                  "artifacts/pillars-reopened.bmp"));
    const std::vector<RECT> back = grey(harness::CaptureWindow(canvas));
    ASSERT_EQ(back.size(), pillars.size());
    for (size_t i = 0; i < back.size(); i++)
        EXPECT_TRUE(EqualRect(&back[i], &pillars[i])) << "pillar " << i << " moved";
    EXPECT_TRUE(EqualRect(&reopened, &floor)) << "the floor moved";
    ASSERT_TRUE(page.LockChecked(&locked));
    EXPECT_TRUE(locked);
    EXPECT_EQ(page.DoubleClick(LeftMark(reopened), "Floor", 3000), nullptr)
        << "a floor opened under the lock is within reach";
    page.Run().Focus();
    planner::Keys({VK_ESCAPE});
    // Unlocked, it is.
    ASSERT_TRUE(page.ChooseLock());
    HWND dialog = page.DoubleClick(LeftMark(reopened), "Floor");
    ASSERT_NE(dialog, nullptr) << "the unlocked floor did not open its dialog";
    EXPECT_TRUE(harness::ClickButton(dialog, "Cancel"));
    page.Run().Focus();
    page.ExpectQuietLog();
    ASSERT_EQ(planner::CloseWithoutSaving(page.Run().Process(), page.Run().Window()), 0u);
    std::vector<std::string> kinds;
    for (const WallObject& o :
         ReadWallObjects(page.Run().Sandbox().UserDataDir() + "\\wall-objects.txt")) {
        kinds.push_back(o.className);
        EXPECT_EQ(o.locked, 0) << o.className << " kept the lock";
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string> {"Floor", "Pillar1", "Pillar2"}));
}
