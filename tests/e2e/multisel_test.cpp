// The multi-selection with the mouse and keys, in the planner probe with the Arrange menu and
// the strip's arranging buttons, on the tests' drawing of four boxes (tests/e2e/data,
// select-boxes.zr: three side by side, each lower than the one before, a fourth joined to the
// second): Shift-clicks, Ctrl+G, saved and opened again, the group taken by its handle, Ctrl+U;
// a rubber band that replaces the selection and a Shift band that adds to it; a zoom window
// dragged with Ctrl and a double click back; Align left, then Distribute by edges, one Ctrl+Z
// taking the distribution back; replicating along a line, a long run cancelled, theatre rows,
// and the user's clipboard left as it was. The probe's report gives what the program holds at
// its end; pictures are kept as artifacts.
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/harness/inproc.h"
#include "tests/support/clipboard_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A program's window thread held still while the test looks at its windows and posts to them (the
// looks ask the window server, not the held thread).
class HeldThread {
public:
    explicit HeldThread(HWND window)
        : thread_(OpenThread(THREAD_SUSPEND_RESUME | THREAD_QUERY_INFORMATION, FALSE,
                             GetWindowThreadProcessId(window, nullptr)))
    {
    }
    ~HeldThread()
    {
        while (held_ > 0) Release();
        if (thread_) CloseHandle(thread_);
    }
    HeldThread(const HeldThread&) = delete;
    HeldThread& operator=(const HeldThread&) = delete;
    bool Ok() const { return thread_ != nullptr; }
    bool Hold()
    {
        if (!thread_ || SuspendThread(thread_) == static_cast<DWORD>(-1)) return false;
        held_++;
        return true;
    }
    void Release()
    {
        if (held_ > 0 && ResumeThread(thread_) != static_cast<DWORD>(-1)) held_--;
    }
    // The processor time the thread has used, in milliseconds; -1 when it cannot be read.
    double WorkMs() const
    {
        FILETIME created, ended, kernel, user;
        if (!thread_ || !GetThreadTimes(thread_, &created, &ended, &kernel, &user)) return -1;
        auto ms = [](const FILETIME& t) {
            return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
        };
        return ms(kernel) + ms(user);
    }

private:
    HANDLE thread_;
    int held_ = 0;
};
using mainwin::Key;
using mainwin::WaitUntil;
using planner::ClickAt;
using planner::ColourBlocks;
using planner::DragFromTo;
using planner::Keys;
using planner::PointTo;

constexpr unsigned kBoxColour = 0xDEC496;
constexpr unsigned kFrameColour = 0x9BC5E6;  // a group's frame, numbered colour 21
constexpr double kPi = 3.141592653589793;

// One object of the probe's selection report.
struct Held {
    std::string className;
    double x = 0, y = 0;
    int marked = 0;
    double group = 0;
    int members = 0;
};

std::vector<Held> ReadSelection(const std::string& path)
{
    std::vector<Held> all;
    std::istringstream in(harness::ReadTextFile(path));
    Held h;
    while (in >> h.className >> h.x >> h.y >> h.marked >> h.group >> h.members) all.push_back(h);
    return all;
}

std::vector<Held> OfClass(const std::vector<Held>& all, const std::string& name)
{
    std::vector<Held> out;
    for (const Held& h : all)
        if (h.className == name) out.push_back(h);
    return out;
}

// The pixels of the colour in the picture: their bounding rectangle, empty when none.
bool ColourBounds(const harness::Capture& c, unsigned colour, int fromColumn, RECT* out)
{
    bool any = false;
    for (int y = 0; y < c.height; y++)
        for (int x = std::max(fromColumn, 0); x < c.width; x++) {
            if ((c.pixels[size_t(y) * c.width + x] & 0xFFFFFF) != colour) continue;
            if (!any) *out = RECT {x, y, x, y};
            out->left = std::min<LONG>(out->left, x);
            out->right = std::max<LONG>(out->right, x);
            out->top = std::min<LONG>(out->top, y);
            out->bottom = std::max<LONG>(out->bottom, y);
            any = true;
        }
    return any;
}

// The seats a theatre of the replicate dialog's first values lays for a box of that size: rows
// from the stage radius 3 m, a row depth and the 1 m row gap apart, while they stay inside the
// 10 m back radius less the depth; each row as many seats as fit the 30 degrees.
int TheatreSeats(double w, double d)
{
    int seats = 0;
    const double a = 30 * kPi / 180;
    for (double r = 3; 10 - d > r; r += d + 1) seats += int(a / std::atan(w / r));
    return seats;
}

class MultiSelectE2E : public ::testing::Test {
protected:
    MultiSelectE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    // The probe on the tests' drawing (its copy in the sandbox), with the preferences given;
    // boxes_ holds the four boxes' screen rectangles left to right.
    bool Open(const std::string& prefs = "")
    {
        if (!sandbox_.Ok()) return false;
        drawing_ = sandbox_.Dir() + "\\select-boxes.zr";
        if (!fs::exists(drawing_) &&
            !fs::copy_file(std::string(ZR_E2E_DATA) + "/select-boxes.zr", drawing_))
            return false;
        if (!prefs.empty()) {
            fs::create_directories(sandbox_.UserDataDir());
            FILE* file = std::fopen((sandbox_.UserDataDir() + "\\pref.dat").c_str(), "wb");
            if (!file) return false;
            std::fwrite(prefs.data(), 1, prefs.size(), file);
            std::fclose(file);
        }
        return Start();
    }

    bool Start()
    {
        process_ = harness::Launch(sandbox_.Exe(), {"arrange", "report", drawing_});
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window") : nullptr;
        if (!window_) return false;
        toolbox_ = planner::Toolbox(window_);
        canvas_ = planner::Drawing(window_);
        if (!toolbox_ || !canvas_) return false;
        RECT toolboxRect {};
        GetWindowRect(toolbox_, &toolboxRect);
        GetWindowRect(canvas_, &area_);
        hidden_ = toolboxRect.right - area_.left + 1;
        area_.left = toolboxRect.right + 1;
        SetForegroundWindow(window_);
        boxes_ = Boxes(4);
        return boxes_.size() == 4;
    }

    // The boxes right of the toolbox in screen coordinates, once there are that many.
    std::vector<RECT> Boxes(size_t count, harness::Capture* shot = nullptr)
    {
        harness::Capture c = harness::CaptureWhen(canvas_, [&](const harness::Capture& p) {
            return ColourBlocks(p, kBoxColour, hidden_).size() == count;
        });
        if (shot) *shot = c;
        std::vector<RECT> out;
        for (const RECT& r : ColourBlocks(c, kBoxColour, hidden_))
            out.push_back(planner::ToScreen(canvas_, r));
        return out;
    }

    POINT Centre(size_t i) const { return planner::Centre(boxes_[i]); }
    // A point of empty drawing beside the boxes.
    POINT Empty() const { return POINT {area_.right - 30, area_.bottom - 30}; }

    // A drag with the key held. Under Wine a pointer move takes the modifiers' state from the
    // display, which never sees the keys the tests press: the key goes down once the pointer
    // rests at the start and again before every step.
    void DragWith(WORD key, POINT from, POINT to)
    {
        PointTo(from.x, from.y);
        Key(key, false);
        Sleep(150);
        harness::SendMouseAt(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
        planner::PressTaken(from);
        const int steps = 12;
        for (int i = 1; i <= steps; i++) {
            Key(key, false);
            Sleep(30);
            PointTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        }
        harness::SendMouseAt(to.x, to.y, MOUSEEVENTF_LEFTUP);
        Sleep(300);
        Key(key, true);
        Sleep(150);
    }

    // The main window in front with the keyboard, through a click on its status bar.
    void Focus()
    {
        SetForegroundWindow(window_);
        HWND status = harness::FindChild(window_, "msctls_statusbar32");
        RECT r {};
        if (status && GetWindowRect(status, &r))
            harness::MouseClickAt(r.left + 40, (r.top + r.bottom) / 2);
        WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
        planner::Answers(window_);
    }

    // A click with Shift held, the key pressed again just before the press (see DragWith).
    void ShiftClick(POINT p)
    {
        PointTo(p.x, p.y);
        Key(VK_SHIFT, false);
        Sleep(150);
        Key(VK_SHIFT, false);
        harness::SendMouseAt(p.x, p.y, MOUSEEVENTF_LEFTDOWN);
        planner::PressTaken(p);
        harness::SendMouseAt(p.x, p.y, MOUSEEVENTF_LEFTUP);
        Sleep(200);
        Key(VK_SHIFT, true);
        Sleep(150);
    }

    void Save(const std::string& name, const harness::Capture& shot)
    {
        fs::create_directories("artifacts");
        EXPECT_TRUE(harness::SaveShot(shot, "artifacts/" + name + ".bmp"));
    }

    // The bar's menu of that title opened by keyboard and the entry chosen.
    bool Choose(const std::string& menu, const std::string& entry)
    {
        SetForegroundWindow(window_);
        mainwin::AltLetter('F');
        if (!WaitForPopupMenu(process_.pid, 3000)) return false;
        harness::Spied shown;
        for (int i = 0; i < 12; i++) {
            if (!harness::Spy(window_, &shown)) return false;
            bool there = false;
            for (const harness::SpiedMenuItem& item : shown.bar)
                there = there || (item.highlighted && item.text == menu);
            if (there) break;
            mainwin::Press(VK_RIGHT);
            Sleep(150);
        }
        if (!harness::HighlightMenuEntry(window_, entry)) return false;
        if (harness::Spy(window_, &shown))
            for (const harness::SpiedMenuItem& item : shown.popup)
                if (item.text == entry && item.grayed) {
                    ADD_FAILURE() << entry << " is greyed";
                    mainwin::Press(VK_ESCAPE);
                    mainwin::Press(VK_ESCAPE);
                    return false;
                }
        mainwin::Press(VK_RETURN);
        return WaitUntil([&] { return !WaitForPopupMenu(process_.pid, 0); }, 3000);
    }

    // The box clicked and the Replicate dialog opened from the Arrange menu; its picture kept.
    HWND OpenReplicate(size_t box, const std::string& shot)
    {
        ClickAt(Centre(box));
        return OpenReplicateOfSelection(shot);
    }

    HWND OpenReplicateOfSelection(const std::string& shot)
    {
        PointTo(Empty().x, Empty().y);
        if (!Choose("&Arrange", "Re&plicate...")) return nullptr;
        HWND dialog = harness::WaitForWindow(process_, "zr-popup", 10000);
        if (!dialog || !WaitUntil([&] { return IsWindowVisible(dialog) != FALSE; })) return nullptr;
        Save(shot, planner::Still(dialog));
        return dialog;
    }

    // The dialog's OK clicked: true once the dialog has gone.
    bool PressOk(HWND dialog)
    {
        HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
        if (!ok) return false;
        PostMessageA(ok, BM_CLICK, 0, 0);
        return WaitUntil([&] { return !IsWindowVisible(dialog); });
    }

    // The probe's report once it quit: the selection, the objects.
    std::vector<Held> CloseAndRead(bool save = false)
    {
        if (save)
            EXPECT_EQ(harness::CloseAndWait(process_, window_), 0u);
        else
            EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
        return ReadSelection(sandbox_.UserDataDir() + "\\selection.txt");
    }

    // The strip button's screen centre (the probe's strip.txt, written once its pages are shown,
    // which may come after the entries).
    POINT StripButton(const std::string& name)
    {
        POINT found {0, 0};
        const bool listed = WaitUntil([&] {
            std::istringstream in(harness::ReadTextFile(sandbox_.UserDataDir() + "\\strip.txt"));
            std::string n;
            long x = 0, y = 0;
            while (in >> n >> x >> y)
                if (n == name) {
                    found = POINT {x, y};
                    return true;
                }
            return false;
        });
        if (!listed) ADD_FAILURE() << "no strip button " << name;
        return found;
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
    std::string drawing_;
    HWND window_ = nullptr, toolbox_ = nullptr, canvas_ = nullptr;
    RECT area_ {};
    int hidden_ = 0;
    std::vector<RECT> boxes_;
};

TEST_F(MultiSelectE2E, ShiftClicksGroupSavedOpenedAgainAndUnGroupedByTheHandle)
{
    ASSERT_TRUE(Open());
    for (size_t i : {0, 1, 3}) ShiftClick(Centre(i));
    Keys({VK_CONTROL, 'G'});
    harness::Capture grouped = harness::CaptureWhen(canvas_, [&](const harness::Capture& c) {
        RECT r {};
        return ColourBounds(c, kFrameColour, hidden_, &r);
    });
    Save("multiselect-group", grouped);
    RECT frame {};
    ASSERT_TRUE(ColourBounds(grouped, kFrameColour, hidden_, &frame)) << "no group frame drawn";
    // The frame encloses all four boxes.
    const RECT f = planner::ToScreen(canvas_, frame);
    for (const RECT& b : boxes_) {
        EXPECT_LE(f.left, b.left);
        EXPECT_GE(f.right, b.right);
        EXPECT_LE(f.top, b.top);
        EXPECT_GE(f.bottom, b.bottom);
    }
    const auto before = fs::last_write_time(drawing_);
    Keys({VK_CONTROL, 'S'});
    ASSERT_TRUE(WaitUntil([&] { return fs::last_write_time(drawing_) != before; }, 15000))
        << "Ctrl+S did not save the drawing";
    // Written whole once the program has ended the command.
    planner::Answers(window_);
    std::vector<Held> saved = OfClass(CloseAndRead(true), "MultiSelect");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_GT(saved[0].group, 0) << "no group number";
    EXPECT_EQ(saved[0].members, 4);

    // Opened again: the group is there with its frame; its handle, on the middle of the frame's
    // right side, selects it, and Ctrl+U takes it apart.
    ASSERT_TRUE(Start());
    harness::Capture reopened = harness::CaptureWhen(canvas_, [&](const harness::Capture& c) {
        RECT r {};
        return ColourBounds(c, kFrameColour, hidden_, &r);
    });
    Save("multiselect-reopened", reopened);
    ASSERT_TRUE(ColourBounds(reopened, kFrameColour, hidden_, &frame))
        << "the group came back without its frame";
    const RECT g = planner::ToScreen(canvas_, frame);
    ClickAt(POINT {g.right - 3, (g.top + g.bottom) / 2});
    PointTo(Empty().x, Empty().y);
    Keys({VK_CONTROL, 'U'});
    harness::Capture ungrouped = harness::CaptureWhen(canvas_, [&](const harness::Capture& c) {
        RECT r {};
        return !ColourBounds(c, kFrameColour, hidden_, &r);
    });
    Save("multiselect-ungrouped", ungrouped);
    RECT none {};
    EXPECT_FALSE(ColourBounds(ungrouped, kFrameColour, hidden_, &none)) << "the frame stayed";
    for (const Held& h : OfClass(CloseAndRead(), "MultiSelect")) {
        EXPECT_EQ(h.group, 0) << "a group stayed";
        EXPECT_EQ(h.members, 4);  // the selection that was the group
    }
}

TEST_F(MultiSelectE2E, ABandReplacesTheSelectionAndAShiftBandAdds)
{
    ASSERT_TRUE(Open());
    // The fourth box selected; a band from the strip's button over the first three replaces it.
    ClickAt(Centre(3));
    ClickAt(StripButton("InfoMultiSelectRectButton"));
    const POINT from {boxes_[0].left - 15, std::min(boxes_[0].top, boxes_[1].top) - 15};
    const POINT to {boxes_[2].right + 10, std::max(boxes_[1].bottom, boxes_[2].bottom) + 10};
    ASSERT_LT(to.x, boxes_[3].left) << "the boxes lie too close for the band";
    DragFromTo(from, to);
    Keys({VK_CONTROL, 'G'});
    // The tool stays armed: a band with Shift over the fourth box adds it.
    DragWith(VK_SHIFT, POINT {boxes_[3].left - 10, boxes_[3].top - 10},
             POINT {boxes_[3].right + 10, boxes_[3].bottom + 10});
    Keys({VK_CONTROL, 'G'});
    harness::Capture shot = harness::CaptureWindow(canvas_);
    Save("multiselect-bands", shot);
    std::vector<Held> groups = OfClass(CloseAndRead(), "MultiSelect");
    ASSERT_EQ(groups.size(), 2u);
    std::sort(groups.begin(), groups.end(),
              [](const Held& a, const Held& b) { return a.group < b.group; });
    EXPECT_EQ(groups[0].members, 3) << "the first band's group";   // not the fourth box
    EXPECT_EQ(groups[1].members, 4) << "the second band's group";  // all four boxes
    EXPECT_GT(groups[1].group, groups[0].group);
}

TEST_F(MultiSelectE2E, AZoomWindowDraggedWithCtrlAndADoubleClickBack)
{
    ASSERT_TRUE(Open());
    const int wide = boxes_[0].right - boxes_[0].left;
    // Nothing selected: Ctrl and a drag from empty space round the first two boxes.
    ClickAt(Empty());
    DragWith(VK_CONTROL, POINT {boxes_[0].left - 10, boxes_[0].top - 10},
             POINT {boxes_[1].right + 10, boxes_[1].bottom + 10});
    harness::Capture zoomed = harness::CaptureWhen(canvas_, [&](const harness::Capture& c) {
        std::vector<RECT> b = ColourBlocks(c, kBoxColour, hidden_);
        return !b.empty() && b[0].right - b[0].left > wide * 2;
    });
    Save("multiselect-zoomwindow", zoomed);
    std::vector<RECT> big = ColourBlocks(zoomed, kBoxColour, hidden_);
    ASSERT_FALSE(big.empty());
    EXPECT_GT(big[0].right - big[0].left, wide * 2) << "the view did not zoom to the window";
    // A double click goes back to the view before.
    PointTo(Empty().x, Empty().y);
    harness::MouseClickAt(Empty().x, Empty().y);
    harness::MouseClickAt(Empty().x, Empty().y);
    harness::Capture back = harness::CaptureWhen(canvas_, [&](const harness::Capture& c) {
        std::vector<RECT> b = ColourBlocks(c, kBoxColour, hidden_);
        return b.size() == 4 && std::abs((b[0].right - b[0].left) - wide) <= 1;
    });
    Save("multiselect-zoomback", back);
    std::vector<RECT> again = ColourBlocks(back, kBoxColour, hidden_);
    ASSERT_EQ(again.size(), 4u);
    EXPECT_NEAR(again[0].right - again[0].left, wide, 1);
    CloseAndRead();
}

TEST_F(MultiSelectE2E, AlignLeftThenDistributeByEdgesAndOneUndo)
{
    ASSERT_TRUE(Open());
    for (size_t i : {0, 1, 3}) ShiftClick(Centre(i));
    ASSERT_TRUE(Choose("&Arrange", "Align &left"));
    // Each cluster's left edge on the first box's: their columns overlap.
    harness::Capture aligned = harness::CaptureWhen(canvas_, [&](const harness::Capture& c) {
        return ColourBlocks(c, kBoxColour, hidden_).size() == 1;
    });
    Save("multiselect-aligned", aligned);
    ASSERT_TRUE(Choose("&Arrange", "&Distribute..."));
    HWND dialog = harness::WaitForWindow(process_, "zr-popup", 10000);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(dialog) != FALSE; }));
    bool chosen = false;
    for (HWND combo : harness::VisibleDescendants(dialog, "ComboBox")) {
        const LRESULT item = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1),
                                          reinterpret_cast<LPARAM>("Equal gaps between edges"));
        if (item == CB_ERR) continue;
        // As the dropped list tells the control of its new selection.
        SendMessageA(combo, CB_SETCURSEL, WPARAM(item), 0);
        SendMessageA(combo, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), 0);
        chosen = true;
    }
    ASSERT_TRUE(chosen) << "no distribution type to choose";
    HWND vertical = harness::VisibleWithText(dialog, "Button", "Vertical");
    ASSERT_NE(vertical, nullptr);
    // A type of distribution chosen lets the direction be chosen.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(vertical) != FALSE; }, 3000));
    PostMessageA(vertical, BM_CLICK, 0, 0);
    ASSERT_TRUE(
        WaitUntil([&] { return SendMessageA(vertical, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 3000));
    Save("multiselect-distribute-dialog", harness::CaptureWindow(dialog));
    HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
    ASSERT_NE(ok, nullptr);
    PostMessageA(ok, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "OK left the dialog open";
    planner::Answers(window_);
    harness::Capture distributed = planner::Still(canvas_);
    Save("multiselect-distributed", distributed);
    Focus();
    Keys({VK_CONTROL, 'Z'});
    // The close is posted and comes before input still queued: the undo seen first.
    EXPECT_TRUE(WaitUntil(
        [&] { return harness::CaptureWindow(canvas_).pixels != distributed.pixels; }, 15000))
        << "Ctrl+Z changed nothing";
    planner::Answers(window_);
    planner::Still(canvas_);
    std::vector<Held> all = CloseAndRead();
    std::vector<Held> boxes = OfClass(all, "TestBox");
    ASSERT_EQ(boxes.size(), 4u);
    std::sort(boxes.begin(), boxes.end(), [](const Held& a, const Held& b) { return a.y < b.y; });
    // One Ctrl+Z took the distribution back: the clusters are aligned left, at their own rows
    // (0, 0.5 and 1.8 m down from the first), the joined box beside the second.
    const double x0 = boxes[0].x, y0 = boxes[0].y;
    struct Place {
        double dx, dy;
    };
    std::vector<Place> want = {{0, 0}, {0, 0.5}, {0.6, 0.5}, {0, 1.8}};
    std::vector<Place> got;
    for (const Held& b : boxes) got.push_back({b.x - x0, b.y - y0});
    std::sort(got.begin(), got.end(), [](const Place& a, const Place& b) {
        return a.dy < b.dy - 1e-6 || (std::fabs(a.dy - b.dy) < 1e-6 && a.dx < b.dx);
    });
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].dx, want[i].dx, 1e-4) << i;
        EXPECT_NEAR(got[i].dy, want[i].dy, 1e-4) << i;
    }
}

TEST_F(MultiSelectE2E, ReplicateAlongALineCancelALongRunAndKeepTheClipboard)
{
    ASSERT_TRUE(Open(mainwin::Record("StdCommon", "StdReplicateCountField", "5")));
    ASSERT_TRUE(PutClipboardText("the user's own words"));
    HWND dialog = OpenReplicate(0, "multiselect-replicate-dialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(PressOk(dialog)) << "OK left the dialog open";
    Save("multiselect-replicated", harness::CaptureWindow(canvas_));

    // Everything below the first row chosen with the rectangle and replicated, the count typed
    // into the dialog's lowest field (a count includes the original). The dialog, or null.
    const LONG below = (boxes_[0].bottom + std::min(boxes_[1].top, boxes_[3].top)) / 2;
    ASSERT_GT(std::min(boxes_[1].top, boxes_[3].top), boxes_[0].bottom + 2)
        << "no gap under the first row";
    auto replicateBelow = [&](const char* times, const std::string& shot) -> HWND {
        ClickAt(StripButton("InfoMultiSelectRectButton"));
        DragFromTo(POINT {area_.left + 5, below}, Empty());
        HWND opened = OpenReplicateOfSelection(shot);
        if (!opened) return nullptr;
        HWND count = nullptr;
        for (HWND edit : harness::VisibleDescendants(opened, "Edit")) {
            RECT r {}, c {};
            GetWindowRect(edit, &r);
            if (count) GetWindowRect(count, &c);
            if (!count || r.top > c.top) count = edit;
        }
        HWND ok = harness::VisibleWithText(opened, "Button", "OK");
        if (!count || !ok) return nullptr;
        SendMessageA(count, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(times));
        PostMessageA(ok, BM_CLICK, 0, 0);
        return opened;
    };
    // The three boxes below get a copy each, 2 m to the right, still in view: six below.
    dialog = replicateBelow("2", "multiselect-replicate-below");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "OK left the dialog open";
    planner::Answers(window_);
    Save("multiselect-replicated-below", planner::Still(canvas_));

    // A long run of those six, 10,000 times. Three boxes 10,000 times can end a fifth of a second
    // after the progress window first shows, before a Cancel is taken. Its progress window comes,
    // and Cancel stops it.
    HeldThread program(window_);
    ASSERT_TRUE(program.Ok()) << "the program's window thread cannot be held";
    dialog = replicateBelow("10000", "multiselect-replicate-again");
    ASSERT_NE(dialog, nullptr);
    // The window shows once the run has lasted 0.8 s, and a machine that lays out every copy and
    // selects them sooner never shows it. Once the run is under way (the program's thread has
    // worked a tenth of a second since the OK), the program is held for a second: the window
    // comes at its next copy, however fast the machine works.
    const double posted = program.WorkMs();
    ASSERT_GE(posted, 0) << "the program's processor time cannot be read";
    ASSERT_TRUE(WaitUntil([&] { return program.WorkMs() - posted >= 100; }, 30000))
        << "the program did not start the run";
    ASSERT_TRUE(program.Hold());
    Sleep(1000);
    program.Release();
    // The program is held still at every look for the progress window, and the Cancel is posted
    // while it is held: however late a loaded machine lets this test look, the run cannot end
    // between the look that finds the window and the Cancel, which the program takes at its next
    // update of the window.
    HWND progress = nullptr, cancel = nullptr;
    for (const DWORD start = GetTickCount();;) {
        ASSERT_TRUE(program.Hold());
        progress = harness::WaitForWindow(process_, "zr-progress", 0);
        cancel = progress ? harness::FindChild(progress, "Button") : nullptr;
        if (cancel) break;
        program.Release();
        ASSERT_LT(GetTickCount() - start, 30000u) << "no progress window";
        Sleep(5);
    }
    PostMessageA(cancel, BM_CLICK, 0, 0);
    program.Release();
    const harness::Capture running = harness::CaptureWindow(progress);
    if (running.width > 0) Save("multiselect-replicate-progress", running);
    ASSERT_TRUE(
        WaitUntil([&] { return !IsWindow(progress) || !IsWindowVisible(progress); }, 30000));
    planner::Answers(window_);
    planner::Still(canvas_);
    EXPECT_EQ(ClipboardText(), "the user's own words");
    std::vector<Held> boxes = OfClass(CloseAndRead(), "TestBox");
    // The first box's row: it and its four copies, 2 m apart to the right. The other rows: their
    // boxes and some of the long run's copies, not all of them.
    std::sort(boxes.begin(), boxes.end(), [](const Held& a, const Held& b) {
        return a.y < b.y - 1e-6 || (std::fabs(a.y - b.y) < 1e-6 && a.x < b.x);
    });
    std::map<long, std::vector<double>> rows;
    for (const Held& b : boxes) rows[std::lround(b.y * 1000)].push_back(b.x);
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<double>& line = rows.begin()->second;
    ASSERT_EQ(line.size(), 5u);
    for (size_t k = 1; k < 5; k++) EXPECT_NEAR(line[k] - line[0], 2.0 * k, 1e-4) << k;
    // The first row's five and the six below were there before the long run.
    const size_t cancelled = boxes.size() - 11;
    const size_t marked =
        std::count_if(boxes.begin(), boxes.end(), [](const Held& b) { return b.marked != 0; });
    std::printf("long run: %zu boxes, %zu copies before the Cancel, %zu selected\n", boxes.size(),
                cancelled, marked);
    EXPECT_GT(cancelled, 6u);
    // A fast machine lays every copy out before the window first shows (after 0.8 s): the Cancel
    // then comes while the copies are taken into the selection, and leaves them all unselected.
    if (cancelled == 6u * 9999u)
        EXPECT_EQ(marked, 0u) << "a Cancel while the copies were selected left some selected";
    else
        EXPECT_LT(cancelled, 6u * 9999u);
    EXPECT_GT(rows.rbegin()->second.size(), 1u);
}

TEST_F(MultiSelectE2E, ReplicateInTheatreRows)
{
    ASSERT_TRUE(Open(mainwin::Record("StdCommon", "StdReplicateTab", "TheaterTab")));
    HWND dialog = OpenReplicate(3, "multiselect-theatre-dialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(PressOk(dialog)) << "OK left the dialog open";
    planner::Answers(window_);
    Save("multiselect-theatre", planner::Still(canvas_));
    std::vector<Held> boxes = OfClass(CloseAndRead(), "TestBox");
    // The other three boxes and the seats; the source went into the seats.
    EXPECT_EQ(int(boxes.size()), 3 + TheatreSeats(0.6, 0.4));
}

}  // namespace
