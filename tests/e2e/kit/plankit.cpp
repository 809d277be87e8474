// The steps declared in tests/e2e/plankit.h, compiled once for all scenarios.
#include "tests/e2e/plankit.h"

#include <cstdlib>
#include <sstream>

namespace plankit {

// Returns the text of the chosen entry. CB_GETCURSEL answers CB_ERR while nothing is chosen, and
// that comes back as an empty string.
std::string ComboText(HWND combo)
{
    const LRESULT item = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (item == CB_ERR) return "";
    wchar_t text[200] = {};
    SendMessageW(combo, CB_GETLBTEXT, WPARAM(item), reinterpret_cast<LPARAM>(text));
    std::string narrow;
    for (const wchar_t* c = text; *c; c++) narrow += static_cast<char>(*c);
    return narrow;
}

// Finds a combo box by what it offers, not by its control ID: the first one whose list holds the
// whole entry wins. The start index -1 makes the search begin at the top of the list; null means
// no list has the entry.
HWND ComboWith(HWND dialog, const std::string& entry)
{
    for (HWND combo : harness::Descendants(dialog, "ComboBox"))
        if (SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1),
                         reinterpret_cast<LPARAM>(entry.c_str())) != CB_ERR)
            return combo;
    return nullptr;
}

// Sets the choice by messages alone, without the mouse, so it works where the list is hidden or
// greyed; Pick is the way that goes through real clicks. An entry the list does not hold gives
// CB_ERR, -1, and CB_SETCURSEL with -1 clears the choice.
void Choose(HWND combo, const std::string& entry)
{
    const LRESULT item = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1),
                                      reinterpret_cast<LPARAM>(entry.c_str()));
    SendMessageA(combo, CB_SETCURSEL, WPARAM(item), 0);
    // CB_SETCURSEL does not raise CBN_SELCHANGE, so the dialog would not learn of the new choice
    // unless it is told here.
    SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

// Chooses an entry as a user would, by dropping the list and clicking the row. Returns null on
// success, else the reason as text for a failure message.
const char* Pick(const harness::Process& process, HWND combo, const char* entry)
{
    const LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(entry));
    if (index < 0) return "no such entry";
    if (!IsWindowEnabled(combo)) return "the list is greyed";
    RECT list {};
    GetWindowRect(combo, &list);
    planner::ClickAt(planner::Centre(list));
    HWND dropped = harness::WaitForWindow(process, "ComboLBox", 5000);
    if (!dropped) return "the list did not drop";
    // The list scrolls the entry as near to its top as it can. Near the end of a list it cannot go
    // all the way, so the top row is read back instead of taken to be the entry: with 20 entries
    // and 8 shown, entry 18 leaves row 12 on top.
    SendMessageA(dropped, LB_SETTOPINDEX, WPARAM(index), 0);
    const int top = int(SendMessageA(dropped, LB_GETTOPINDEX, 0, 0));
    const int row = int(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    RECT r {};
    GetWindowRect(dropped, &r);
    // Aims at the middle of the row, 1 pixel in for the border. Entry 18 under top row 12 with
    // rows 16 high is clicked at 1 + 6 * 16 + 8 = 105 below the list's top.
    planner::ClickAt(POINT {r.left + 10, r.top + 1 + (int(index) - top) * row + row / 2});
    if (!WaitUntil([&] { return SendMessageA(combo, CB_GETCURSEL, 0, 0) == index; }, 3000))
        return "the click chose another entry";
    return nullptr;
}

// Finds the control that carries the name to the left of onRow. The same name may stand on several
// rows or further left on this one, so the row must match and the nearest, with the largest right
// edge, wins.
HWND NameOnRow(HWND dialog, HWND onRow, const std::string& name)
{
    RECT row {};
    GetWindowRect(onRow, &row);
    const LONG middle = (row.top + row.bottom) / 2;
    HWND best = nullptr;
    LONG bestRight = LONG_MIN;
    for (HWND w : harness::Descendants(dialog, nullptr)) {
        RECT r {};
        GetWindowRect(w, &r);
        // Two controls share a row when their middles are at most 6 pixels apart: for a row from
        // 100 to 120, a name from 98 to 118 is 2 off and passes, while one on a row 25 lower does
        // not.
        if (!IsWindowVisible(w) || harness::WindowText(w) != name || r.right > row.left ||
            std::abs((r.top + r.bottom) / 2 - middle) > 6 || r.right <= bestRight)
            continue;
        best = w;
        bestRight = r.right;
    }
    return best;
}

// Inserts one entry of the toolbox at a screen point and leaves the insertion again, so that the
// next click places nothing more.
void Drop(shipped::Run& run, POINT entry, POINT at)
{
    run.Focus();
    planner::ClickAt(entry);
    // The pointer stops 20 pixels short first, so that it reaches the point by a move over the
    // plan and not straight from the toolbox.
    planner::PointTo(at.x - 20, at.y - 20);
    planner::PointTo(at.x, at.y);
    // Escape ends the insertion: posted, it would be taken before a click still waiting.
    planner::ClickTaken(at);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    Sleep(300);
}

// Inserts a camera, aims it and returns what VisiblePopup finds as its preview. The insertion is
// ended here, so the caller can go on with other steps.
HWND AimCamera(shipped::Run& run, POINT camera, POINT target, DWORD timeoutMs)
{
    run.Focus();
    planner::ClickAt(run.Entry("Camera"));
    planner::PointTo(camera.x - 20, camera.y - 20);
    std::string shown;
    // EXPECT_TRUE records the failure and carries on, so the Escape below is still sent and no
    // insertion stays open for later steps.
    EXPECT_TRUE(shipped::DragCameraAimed(run, camera, target, &shown))
        << "the camera is not seen aimed at its target: the status line shows " << shown;
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    planner::Answers(run.Window());
    return shipped::VisiblePopup(run, "Camera preview", timeoutMs);
}

// The box goes in first and at the very point the camera is then aimed at, so the camera has an
// object at its target.
HWND AimCameraAtABox(shipped::Run& run, POINT camera, POINT target)
{
    Drop(run, run.Entry("Box"), target);
    return AimCamera(run, camera, target);
}

// Returns the text of a visible tooltip of the window's own process that overlaps the area, which
// is in screen coordinates. Empty means there is none.
std::string TipOver(HWND window, const RECT& area)
{
    // EnumWindows hands its callback a single LPARAM, so what to look for and the text found
    // travel together in this struct.
    struct Look {
        DWORD pid;
        RECT area;
        std::string text;
    } look {0, area, ""};
    GetWindowThreadProcessId(window, &look.pid);
    EnumWindows(
        [](HWND w, LPARAM to) -> BOOL {
            auto* l = reinterpret_cast<Look*>(to);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            char name[32] = {};
            RECT r {}, both {};
            if (pid != l->pid || !IsWindowVisible(w) || !GetClassNameA(w, name, sizeof name) ||
                std::string(name) != "zr-tooltip" || !GetWindowRect(w, &r) ||
                !IntersectRect(&both, &r, &l->area))
                return TRUE;
            // Holds 299 characters and the terminator. StatusUnreadable cuts the message it
            // expects to the same 299, so the two sizes must change together.
            char text[300] = {};
            GetWindowTextA(w, text, sizeof text);
            // A tip without text is reported as "?", since an empty string already means that no
            // tip is there.
            l->text = text[0] ? text : "?";
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&look));
    return look.text;
}

// Counts the looks, one about every 50 ms, at which the tip on the screen was not this text. 0
// means it stood there at each look; over 1000 ms the count can reach about 20. An empty text
// counts the looks at which some tip was up.
int TipMissed(HWND window, const std::string& text, DWORD ms)
{
    const RECT screen {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    int missed = 0;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    for (const DWORD start = GetTickCount(); GetTickCount() - start < ms; Sleep(50))
        missed += TipOver(window, screen) != text;
    return missed;
}

// Reads the whole sheet as window text and splits it into rows at line ends and into cells at
// tabs.
std::vector<std::vector<std::string>> SheetRows(HWND sheet)
{
    std::vector<std::vector<std::string>> rows;
    DWORD_PTR length = 0;
    // With a timeout, so a hung program cannot hold the scenario. If the call fails, length stays
    // 0 and the result has no rows.
    SendMessageTimeoutA(sheet, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(sheet, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    // Drops the terminator's place, and what was not filled if the text became shorter between the
    // two messages.
    text.resize(std::min<size_t>(copied, length));
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::istringstream fields(line);
        // "a\t\tb" gives three cells with an empty one in the middle, but a tab at the very end
        // adds no empty cell, and an empty line gives a row without cells. Rows can therefore
        // differ in length.
        for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// Rests the pointer on a part of the status bar and returns the tip that opens, or an empty string
// if none does in time or the part cannot be read.
std::string StatusPartTip(HWND window, int part, DWORD timeoutMs)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    const RECT box = planner::StatusPartRect(window, pid, part);
    if (box.right <= box.left) return "";
    const RECT screen {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int y = (box.top + box.bottom) / 2;
    // Starts above the bar, so the pointer enters the part by a move even if it was resting there
    // already.
    planner::PointTo(box.left + 40, box.top - 40);
    planner::PointTo(box.left + 40, y);
    std::string tip;
    // The condition stores each look in tip, so the text that ended the wait is the one returned,
    // without looking a second time.
    mainwin::WaitUntil([&] { return !(tip = TipOver(window, screen)).empty(); }, timeoutMs);
    return tip;
}

// Checks that the first part shows the whole message and that its tip repeats it. Returns the
// first thing found wrong, or an empty string when the message can be read.
std::string StatusUnreadable(HWND window, const std::string& message)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    const RECT first = planner::StatusPartRect(window, pid, 0);
    const RECT scale = planner::StatusPartRect(window, pid, 1);
    if (first.right <= first.left) return "the status bar's parts could not be read";
    const int ink = planner::StatusPartInkRight(window, pid, 0);
    const std::string at = " (ink to " + std::to_string(ink) + ", the part " +
                           std::to_string(first.left) + " - " + std::to_string(first.right) + ")";
    // For a part from 0 to 600 the last ink must lie between 191 and 593: less means the text was
    // cut early, more that it touches the edge.
    if (ink <= first.left + 190) return "the message is cut at the part's own width" + at;
    if (ink >= first.right - 6) return "the message runs into the part's edge" + at;
    if (scale.left < first.right - 2) return "the scale's part lies over the message";
    const std::string tip = StatusPartTip(window, 0);
    if (tip != message.substr(0, 299)) return "the tip shows '" + tip + "'";
    return "";
}

// Returns the captions that cannot be seen whole in the visible part of the toolbox; empty means
// all of them are in view. It tries again for up to 15 s and reports the findings of the last try,
// which may also be a note on a tip or on a moving toolbox.
std::vector<std::string> OutOfReach(HWND toolbox, const std::vector<std::string>& captions,
                                    harness::Capture* last)
{
    // Where the toolbox is seen as the picture is taken: a loaded machine lays the maximised
    // window out after it says it is maximised.
    auto visible = [toolbox] {
        RECT seen {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, box {};
        GetWindowRect(toolbox, &box);
        IntersectRect(&seen, &seen, &box);
        // A window is clipped by each of its parents, so the toolbox's own rectangle may reach
        // further than what the user sees. Each client area on the way up cuts it down.
        for (HWND up = GetParent(toolbox); up; up = GetParent(up)) {
            RECT client {};
            GetClientRect(up, &client);
            // Two points are one RECT: its corners go from client to screen coordinates.
            MapWindowPoints(up, nullptr, reinterpret_cast<POINT*>(&client), 2);
            IntersectRect(&seen, &seen, &client);
        }
        return seen;
    };
    RECT seen = visible();
    // Away from the page: an entry's tooltip would hide the row under it. A tip the program
    // opened for where the pointer was (a loaded machine hands it the moves late) goes with the
    // next move it sees, as it would for a user moving the mouse on.
    const POINT away {seen.right + 200, seen.bottom - 100};
    planner::PointTo(away.x, away.y);
    std::vector<std::string> missing;
    int nudge = 0;
    WaitUntil(
        [&] {
            missing.clear();
            seen = visible();
            if (const std::string tip = TipOver(toolbox, seen); !tip.empty()) {
                missing.push_back("(a tip over the page: " + tip + ")");
                // Swings between 8 and 0 pixels from the resting place, so each try is a real move
                // and not the same position again.
                planner::PointTo(away.x + (++nudge % 2) * 8, away.y);
                return false;
            }
            harness::Capture shot = harness::CaptureWindow(toolbox);
            // The rectangle is read before and after the picture. If they differ, the places found
            // in the picture would be compared with the wrong visible area.
            const RECT now = visible();
            if (!EqualRect(&seen, &now)) {
                missing.push_back("(the toolbox moved as it was taken)");
                return false;
            }
            for (const std::string& caption : captions) {
                bool inside = false;
                // A caption may be found more than once in the picture; one place that is wholly
                // in view is enough.
                for (RECT r : harness::FindText(shot, caption)) {
                    const RECT at = planner::ToScreen(toolbox, r);
                    inside = inside || (at.left >= seen.left && at.top >= seen.top &&
                                        at.right <= seen.right && at.bottom <= seen.bottom);
                }
                if (!inside) missing.push_back(caption);
            }
            // Comes after the search because the move empties shot. It is filled whether or not
            // captions are missing, so a caller can keep the picture of a failure.
            if (last) *last = std::move(shot);
            return missing.empty();
        },
        15000);
    return missing;
}

// Each picture is taken once the paint has settled: one taken while it paints holds part of it.
RECT Place(shipped::Run& run, const std::string& entry, POINT at, POINT away)
{
    const RECT plan = run.Plan();
    // Taken before the entry is dropped, as it is what Added compares against.
    const harness::Capture before = planner::Painted(run.Canvas());
    Drop(run, run.Entry(entry), at);
    planner::ClickAt(away);
    RECT added {};
    // Added returns as soon as something has changed, which may be only a thin mark. The wait goes
    // on until the change is more than 10 pixels wide; when time runs out, the last rectangle is
    // returned as it is.
    WaitUntil([&] {
        added = Added(run.Canvas(), before, plan);
        return added.right - added.left > 10;
    });
    return added;
}

std::string RectText(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") .. (" +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// Returns the bounds of what changed inside the plan since the picture before, in screen
// coordinates, or an empty RECT if nothing did. Both pictures must be of the same canvas at the
// same size and place.
RECT Added(HWND canvas, const harness::Capture& before, const RECT& plan)
{
    RECT window {};
    GetWindowRect(canvas, &window);
    RECT added {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    WaitUntil([&] {
        const harness::Capture after = planner::Painted(canvas);
        // Turned inside out, so the first changed pixel sets all four sides. It starts anew for
        // each picture, else marks that have gone again would still widen it.
        added = RECT {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        for (LONG y = plan.top - window.top; y < plan.bottom - window.top; y++)
            for (LONG x = plan.left - window.left; x < plan.right - window.left; x++)
                if (after.At(x, y) != before.At(x, y)) {
                    added.left = std::min(added.left, x);
                    added.top = std::min(added.top, y);
                    // The right and bottom sides lie one past the last pixel: a single change at x
                    // = 40 gives 40 to 41.
                    added.right = std::max(added.right, x + 1);
                    added.bottom = std::max(added.bottom, y + 1);
                }
        return added.right > added.left;
    });
    if (added.right <= added.left) return RECT {};
    OffsetRect(&added, window.left, window.top);
    return added;
}

// Groups the pixels that changed between two pictures and returns the tallest group that does not
// begin level with the point, in screen coordinates. An empty RECT means there is none.
RECT Elevation(HWND canvas, const harness::Capture& before, const harness::Capture& after, POINT at)
{
    RECT window {};
    GetWindowRect(canvas, &window);
    const int w = after.width, h = after.height, gap = 12;
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    auto changed = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && after.At(x, y) != before.At(x, y);
    };
    RECT best {};
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (!changed(x0, y0) || seen[size_t(y0) * size_t(w) + size_t(x0)]) continue;
            RECT box {x0, y0, x0 + 1, y0 + 1};
            std::vector<POINT> todo {{x0, y0}};
            // Marked when it is put on the list, not when it is taken off, so no pixel is queued
            // twice.
            seen[size_t(y0) * size_t(w) + size_t(x0)] = 1;
            while (!todo.empty()) {
                const POINT p = todo.back();
                todo.pop_back();
                box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x + 1);
                box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y + 1);
                // Reaches over blank gaps, so the separate strokes of one drawing make one group:
                // changes at x = 100 and 112 join directly, 100 and 113 only through others
                // between them.
                for (int y = p.y - gap; y <= p.y + gap; ++y)
                    for (int x = p.x - gap; x <= p.x + gap; ++x)
                        if (changed(x, y) && !seen[size_t(y) * size_t(w) + size_t(x)]) {
                            seen[size_t(y) * size_t(w) + size_t(x)] = 1;
                            todo.push_back(POINT {x, y});
                        }
            }
            OffsetRect(&box, window.left, window.top);
            // With the point at y = 400, a group whose top is at 395 is passed over and one at 250
            // counts. Of two equally tall groups the one met first stays.
            if (std::abs(box.top - at.y) > 30 && box.bottom - box.top > best.bottom - best.top)
                best = box;
        }
    return best;
}

// Finds the edit on a label's row: its middle lies within the label's height, give or take 4
// pixels, and it starts no further left than the label. Null if the label or such an edit is not
// visible.
HWND EditBeside(HWND dialog, const std::string& label)
{
    HWND text = harness::VisibleWithText(dialog, "Static", label);
    if (!text) return nullptr;
    RECT l {};
    GetWindowRect(text, &l);
    for (HWND edit : harness::VisibleDescendants(dialog, "Edit")) {
        RECT e {};
        GetWindowRect(edit, &e);
        const LONG middle = (e.top + e.bottom) / 2;
        if (middle >= l.top - 4 && middle <= l.bottom + 4 && e.left >= l.left) return edit;
    }
    return nullptr;
}

// Finds the check box that stands to the left of a combo box on the same row, less than 200 pixels
// away. If several fit, the last one listed is returned.
HWND UseBox(HWND dialog, HWND combo)
{
    RECT list {};
    GetWindowRect(combo, &list);
    HWND use = nullptr;
    for (HWND b : harness::Descendants(dialog, "Button")) {
        RECT r {};
        GetWindowRect(b, &r);
        const LONG middle = (r.top + r.bottom) / 2;
        // The low four bits of a button's style are one number for its kind, so they are compared
        // as a whole and not tested as flags.
        if ((GetWindowLongA(b, GWL_STYLE) & 0xF) == BS_AUTOCHECKBOX && r.right <= list.left &&
            middle >= list.top - 4 && middle <= list.bottom + 4 && list.left - r.right < 200)
            use = b;
    }
    return use;
}

// Takes a plan through the file and back: save, empty drawing, open. Returns an empty string on
// success, else which step failed.
std::string SaveAndReopen(shipped::Run& run, const std::filesystem::path& drawing)
{
    std::error_code ignored;
    // An older file is removed first, so the one opened later can only come from this save. A file
    // that is not there is no error.
    std::filesystem::remove(drawing, ignored);
    run.Focus();
    if (!mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(drawing.string())))
        return "the plan was not saved";
    // File > New waits for the title to change from the one it finds: first the saved name.
    if (!harness::WaitForText(run.Window(), drawing.stem().string(), 30000))
        return "the saved plan's name is not in the title";
    if (!mainwin::NewDrawing(run.Process(), run.Window())) return "no File > New";
    if (!run.Open(drawing)) return "the saved plan did not open again";
    // The caller may take pictures at once, so the canvas must have stopped changing before this
    // returns.
    planner::Still(run.Canvas());
    return "";
}

}  // namespace plankit
