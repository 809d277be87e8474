// Two planner programs (the real program with the tests' package) side by side: boxes copied in
// one are pasted into the other through the system's clipboard, the status bar's price follows
// (stale mark first, the new total once the user rests), and Undo takes the paste away again.
// Also a box placed with the mouse, saved, and opened again from the File menu's recent files in
// a new run. Pictures are kept.
#include "tests/e2e/e2e.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kBoxColour = 0xDEC496;  // the test boxes' fill
constexpr double kBoxPrice = 120, kWideBoxPrice = 200.5;

// The status bar shows the total as a whole amount, halves upward.
double Shown(double total) { return std::floor(total + 0.5); }

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000)
{
    for (DWORD start = GetTickCount();; Sleep(20)) {
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
    }
}

void Keys(const std::vector<WORD>& keys, bool withCtrl)
{
    auto send = [](WORD vk, bool up) {
        INPUT in {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        SendInput(1, &in, sizeof in);
        Sleep(60);
    };
    if (withCtrl) send(VK_CONTROL, false);
    for (WORD k : keys) {
        send(k, false);
        send(k, true);
    }
    if (withCtrl) send(VK_CONTROL, true);
}

void Ctrl(WORD letter) { Keys({letter}, true); }

// The File menu opened with Alt held.
void AltF()
{
    INPUT in[4] {};
    const WORD keys[4] = {VK_MENU, 'F', 'F', VK_MENU};
    for (int i = 0; i < 4; i++) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = keys[i];
        in[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
        SendInput(1, &in[i], sizeof in[i]);
        Sleep(60);
    }
    Sleep(300);
}

// The price part of the status bar: "<Price>: [** ]<amount>".
struct Price {
    bool shown = false;  // the text has an amount
    bool stale = false;  // shown with the stale mark
    double amount = 0;
    std::string text;
};

Price ReadPrice(HWND status)
{
    char text[256] = "";
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(status, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, &answer);
    Price p;
    p.text = text;
    const char* colon = std::strchr(text, ':');
    if (!colon) return p;
    std::string rest = colon + 1;
    p.stale = rest.find("**") != std::string::npos;
    // The amount: its digits and one decimal separator (point or comma); no totals of these
    // tests reach a thousand, so there is no digit grouping.
    std::string number;
    for (char c : rest)
        if (std::isdigit(static_cast<unsigned char>(c)))
            number += c;
        else if ((c == '.' || c == ',') && !number.empty())
            number += '.';
    if (number.empty()) return p;
    p.shown = true;
    p.amount = std::strtod(number.c_str(), nullptr);
    return p;
}

// The boxes in a picture: runs of columns holding their colour, each parted into runs of rows
// (a box's middle line breaks its fill for a row or two; boxes one above the other lie further
// apart).
std::vector<RECT> ColourBlocks(const harness::Capture& c, int fromColumn)
{
    auto filled = [&](int x, int y) {
        return (c.pixels[size_t(y) * c.width + x] & 0xFFFFFF) == kBoxColour;
    };
    std::vector<RECT> columns;
    bool inRun = false;
    for (int x = std::max(fromColumn, 0); x < c.width; x++) {
        bool any = false;
        for (int y = 0; y < c.height && !any; y++) any = filled(x, y);
        if (!any) {
            inRun = false;
            continue;
        }
        if (!inRun) columns.push_back(RECT {x, 0, x, 0});
        columns.back().right = x;
        inRun = true;
    }
    std::vector<RECT> blocks;
    for (const RECT& run : columns) {
        if (run.right - run.left < 3) continue;
        int gap = 0;
        RECT* open = nullptr;
        for (int y = 0; y < c.height; y++) {
            bool any = false;
            for (int x = run.left; x <= run.right && !any; x++) any = filled(x, y);
            if (!any) {
                if (++gap > 3) open = nullptr;
                continue;
            }
            gap = 0;
            if (!open) {
                blocks.push_back(RECT {run.right, y, run.left, y});
                open = &blocks.back();
            }
            open->bottom = y;
            for (int x = run.left; x <= run.right; x++)
                if (filled(x, y)) {
                    open->left = std::min<LONG>(open->left, x);
                    open->right = std::max<LONG>(open->right, x);
                }
        }
    }
    std::erase_if(blocks, [](const RECT& r) { return r.right - r.left < 3 || r.bottom == r.top; });
    return blocks;
}

// The program's group format is on the system's clipboard.
bool GroupOnClipboard()
{
    return IsClipboardFormatAvailable(RegisterClipboardFormatA("Ostravend Group")) != 0;
}

bool EmptyClipboardNow()
{
    if (!OpenClipboard(nullptr)) return false;
    bool ok = EmptyClipboard() != 0;
    return CloseClipboard() && ok;
}

// One running planner in its own installation.
class Planner {
public:
    explicit Planner(std::vector<std::string> args = {}) : sandbox_(PlannerPath())
    {
        if (sandbox_.Ok() && CountPrices()) Start(std::move(args));
    }
    ~Planner() { harness::Kill(process_); }

    void Start(std::vector<std::string> args = {})
    {
        window_ = canvas_ = status_ = toolbox_ = nullptr;
        process_ = harness::Launch(sandbox_.Exe(), args);
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window") : nullptr;
        if (!window_) return;
        WaitUntil([&] { return (canvas_ = DrawingCanvas(window_)) != nullptr; }, 15000);
        status_ = harness::FindChild(window_, "msctls_statusbar32");
        // The toolbox: the main window's tall control, shown once the packages are loaded.
        WaitUntil(
            [&] {
                for (HWND c : harness::VisibleDescendants(window_, "zr-control")) {
                    RECT r {};
                    GetWindowRect(c, &r);
                    if (r.bottom - r.top > 100) toolbox_ = c;
                }
                return toolbox_ != nullptr;
            },
            15000);
    }

    bool Ready() const { return canvas_ && status_ && toolbox_; }
    HWND Window() const { return window_; }
    HWND Canvas() const { return canvas_; }
    harness::Process& Process() { return process_; }
    harness::Sandbox& Sandbox() { return sandbox_; }
    Price ShownPrice() const { return ReadPrice(status_); }

    // The canvas's columns that the toolbox covers.
    int Hidden() const
    {
        RECT tb {}, area {};
        GetWindowRect(toolbox_, &tb);
        GetWindowRect(canvas_, &area);
        return std::max<int>(0, tb.right - area.left + 1);
    }

    // The boxes the canvas shows right of the toolbox, once there are that many (or the time is
    // up); the picture is kept under the name.
    std::vector<RECT> BoxesWhen(size_t count, const std::string& keep = "")
    {
        const int hidden = Hidden();
        harness::Capture c = harness::CaptureWhen(
            canvas_,
            [&](const harness::Capture& p) { return ColourBlocks(p, hidden).size() == count; },
            8000);
        if (!keep.empty()) {
            fs::create_directories("artifacts/clipboard");
            harness::SaveShot(c, "artifacts/clipboard/" + keep + ".bmp");
        }
        return ColourBlocks(c, hidden);
    }

    // The price once it shows the total without the stale mark; answers whether the stale mark
    // was seen on the way there.
    bool PriceSettlesAt(double amount, bool* staleSeen = nullptr, DWORD timeoutMs = 15000)
    {
        bool stale = false;
        bool ok = WaitUntil(
            [&] {
                Price p = ShownPrice();
                stale = stale || p.stale;
                return p.shown && !p.stale && std::fabs(p.amount - Shown(amount)) < 0.005;
            },
            timeoutMs);
        if (staleSeen) *staleSeen = stale;
        return ok;
    }

    // The window in front of the other program's, so that its canvas can be seen.
    bool Front()
    {
        SetForegroundWindow(window_);
        return WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
    }

    // The window in front and a left click on the canvas at the picture's point.
    bool ClickCanvas(POINT inPicture) { return ClickIn(canvas_, inPicture); }

    // The toolbox page's entries in its picture once both are shown: the box, then the wide box.
    std::vector<RECT> Entries() const
    {
        harness::Capture page = harness::CaptureWhen(
            toolbox_, [](const harness::Capture& c) { return ColourBlocks(c, 0).size() == 2; });
        std::vector<RECT> entries = ColourBlocks(page, 0);
        std::sort(entries.begin(), entries.end(),
                  [](const RECT& a, const RECT& b) { return a.left < b.left; });
        return entries;
    }

    // The entry pressed and one object dropped with a click at the canvas's picture point;
    // Escape then ends the insertion.
    bool Place(const RECT& entry, POINT inPicture)
    {
        if (!ClickIn(toolbox_,
                     POINT {(entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2}))
            return false;
        if (!ClickCanvas(inPicture)) return false;
        Keys({VK_ESCAPE}, false);
        return true;
    }

    // The middle of the canvas's part right of the toolbox, in its picture.
    POINT OpenMiddle() const
    {
        RECT area {};
        GetWindowRect(canvas_, &area);
        return POINT {(Hidden() + area.right - area.left) / 2, (area.bottom - area.top) / 2};
    }

    // The window in front and a left click at the point of the child window's picture.
    bool ClickIn(HWND child, POINT inPicture)
    {
        SetForegroundWindow(window_);
        if (!WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000)) return false;
        RECT area {};
        GetWindowRect(child, &area);
        const int x = area.left + inPicture.x, y = area.top + inPicture.y;
        harness::SendMouseAt(x - 10, y - 10);
        Sleep(150);
        harness::SendMouseAt(x, y);
        WaitUntil(
            [&] {
                POINT now {};
                GetCursorPos(&now);
                return now.x == x && now.y == y;
            },
            3000);
        Sleep(200);
        harness::MouseClickAt(x, y);
        Sleep(300);
        return true;
    }

    // An empty place of the canvas: the lower right corner.
    POINT EmptySpot() const
    {
        RECT area {};
        GetWindowRect(canvas_, &area);
        return POINT {area.right - area.left - 30, area.bottom - area.top - 30};
    }

    std::string Log() const { return harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg"); }

private:
    // The status bar shows the price only when the user asked for it (off by default).
    bool CountPrices()
    {
        std::error_code error;
        fs::create_directories(sandbox_.UserDataDir(), error);
        FILE* file = std::fopen((sandbox_.UserDataDir() + "\\pref.dat").c_str(), "wb");
        if (!file) return false;
        const std::string record = "ZR\x01"
                                   "CountPrice\x01"
                                   "1\x01\r\n";
        bool ok = std::fwrite(record.data(), 1, record.size(), file) == record.size();
        return std::fclose(file) == 0 && ok;
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr, canvas_ = nullptr, status_ = nullptr, toolbox_ = nullptr;
};

POINT Centre(const RECT& r) { return POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The width of a box's block: the wide box is twice as wide as the other.
std::pair<RECT, RECT> NarrowAndWide(const std::vector<RECT>& blocks)
{
    RECT a = blocks[0], b = blocks[1];
    if (a.right - a.left > b.right - b.left) std::swap(a, b);
    return {a, b};
}

// The planner started with its boxes: both shown, the wide one twice as wide, and their total
// in the status bar once the price is recomputed.
// The planner's started boxes, shown and priced: the narrow one and the wide one.
::testing::AssertionResult ShowsItsBoxes(Planner& planner, const char* shot, RECT* narrow,
                                         RECT* wide)
{
    if (!planner.Ready()) return ::testing::AssertionFailure() << "the planner did not start";
    if (!planner.PriceSettlesAt(kBoxPrice + kWideBoxPrice))
        return ::testing::AssertionFailure()
               << "the started drawing's boxes are not priced: " << planner.ShownPrice().text;
    std::vector<RECT> boxes = planner.BoxesWhen(2, shot);
    if (boxes.size() != 2) return ::testing::AssertionFailure() << "the boxes are not shown";
    std::tie(*narrow, *wide) = NarrowAndWide(boxes);
    double ratio = double(wide->right - wide->left + 1) / (narrow->right - narrow->left + 1);
    if (std::fabs(ratio - 2.0) > 0.15)
        return ::testing::AssertionFailure() << "the wide box is " << ratio << " times as wide";
    return ::testing::AssertionSuccess();
}

TEST(ClipboardE2E, PlacedBoxesShowTheirTotalInTheStatusBar)
{
    Planner planner({"boxes"});
    RECT narrow {}, wide {};
    ASSERT_TRUE(ShowsItsBoxes(planner, "placed", &narrow, &wide));
    std::string log = planner.Log();
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

TEST(ClipboardE2E, BoxesCopiedInOneProgramArePastedIntoAnotherAndUndone)
{
    Planner source({"boxes"});
    RECT narrow {}, wide {};
    ASSERT_TRUE(ShowsItsBoxes(source, "source", &narrow, &wide));

    // The wide box: selected with a click and copied.
    ASSERT_TRUE(EmptyClipboardNow());
    ASSERT_TRUE(source.ClickCanvas(Centre(wide)));
    Ctrl('C');
    ASSERT_TRUE(WaitUntil(GroupOnClipboard)) << "the copy put no group on the clipboard";

    // Another program, a new drawing: no price until it changes.
    Planner target;
    ASSERT_TRUE(target.Ready());
    Price start = target.ShownPrice();
    ASSERT_TRUE(!start.shown || start.amount == 0) << start.text;
    ASSERT_TRUE(target.BoxesWhen(0).empty());

    // Pasted: the total shows stale first, then the box's price once the user rests.
    ASSERT_TRUE(target.ClickCanvas(target.EmptySpot()));
    Ctrl('V');
    bool stale = false;
    EXPECT_TRUE(target.PriceSettlesAt(kWideBoxPrice, &stale))
        << "price after the paste: " << target.ShownPrice().text;
    EXPECT_TRUE(stale) << "the total was not shown stale before it was recomputed";
    std::vector<RECT> pasted = target.BoxesWhen(1, "target-one");
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NEAR(pasted[0].right - pasted[0].left, wide.right - wide.left, 2);

    // Pasted again: a second box one paste step further, half a metre right and half a metre
    // along the other axis (the wide box is 1.2 m wide).
    ASSERT_TRUE(target.ClickCanvas(target.EmptySpot()));
    Ctrl('V');
    EXPECT_TRUE(target.PriceSettlesAt(2 * kWideBoxPrice))
        << "price after the second paste: " << target.ShownPrice().text;
    std::vector<RECT> two = target.BoxesWhen(2, "target-two");
    ASSERT_EQ(two.size(), 2u);
    const double step = (two[0].right - two[0].left + 1) * 0.5 / 1.2;
    EXPECT_NEAR(std::abs(two[1].left - two[0].left), step, 2);
    EXPECT_NEAR(std::abs(two[1].top - two[0].top), step, 2);
    EXPECT_NEAR(two[1].right - two[1].left, two[0].right - two[0].left, 1);

    // Undo takes the pastes away one at a time.
    ASSERT_TRUE(target.ClickCanvas(target.EmptySpot()));
    Ctrl('Z');
    EXPECT_TRUE(target.PriceSettlesAt(kWideBoxPrice))
        << "price after one undo: " << target.ShownPrice().text;
    EXPECT_EQ(target.BoxesWhen(1, "target-undone-one").size(), 1u);
    Ctrl('Z');
    EXPECT_TRUE(target.PriceSettlesAt(0)) << "price after two undos: " << target.ShownPrice().text;
    EXPECT_TRUE(target.BoxesWhen(0, "target-undone-all").empty());

    // The source kept its drawing.
    ASSERT_TRUE(source.Front());
    EXPECT_TRUE(source.PriceSettlesAt(kBoxPrice + kWideBoxPrice, nullptr, 3000));
    EXPECT_EQ(source.BoxesWhen(2).size(), 2u);
    for (Planner* p : {&source, &target}) {
        std::string log = p->Log();
        EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
    }
}

// A new drawing: a box taken from the toolbox page and dropped with the mouse, the drawing saved
// under a new name, the program ended and started again, another box placed, and the drawing
// opened from File, Recent files, chosen with the menu's keys: the program asks before it drops
// the change, and the saved box and its price come back.
TEST(ClipboardE2E, APlacedBoxIsSavedAndComesBackFromTheRecentFiles)
{
    Planner planner;
    ASSERT_TRUE(planner.Ready());
    ASSERT_TRUE(planner.BoxesWhen(0).empty());
    std::vector<RECT> entries = planner.Entries();
    ASSERT_EQ(entries.size(), 2u) << "the test page's entries are not shown";
    ASSERT_TRUE(planner.Place(entries[0], planner.OpenMiddle()));
    EXPECT_TRUE(planner.PriceSettlesAt(kBoxPrice))
        << "price of the placed box: " << planner.ShownPrice().text;
    std::vector<RECT> placed = planner.BoxesWhen(1, "recent-placed");
    ASSERT_EQ(placed.size(), 1u) << "no box on the canvas";
    const std::string drawing = planner.Sandbox().Dir() + "\\recent.zr";

    // Save: a new drawing asks for its name.
    ASSERT_TRUE(planner.ClickCanvas(planner.EmptySpot()));
    Ctrl('S');
    HWND save = harness::WaitForDialogWithButton(planner.Process(), "&Save", 15000);
    ASSERT_NE(save, nullptr) << "no save dialog";
    std::vector<HWND> edits = harness::Descendants(save, "Edit");
    ASSERT_FALSE(edits.empty());
    SendMessageA(edits.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(drawing.c_str()));
    ASSERT_TRUE(harness::ClickDialogButton(save, "&Save"));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(drawing) && fs::file_size(drawing) > 0; }));
    EXPECT_TRUE(harness::WaitForText(planner.Window(), "recent"))
        << harness::WindowText(planner.Window());
    ASSERT_EQ(harness::CloseAndWait(planner.Process(), planner.Window()), 0u);

    planner.Start();
    ASSERT_TRUE(planner.Ready());
    Price start = planner.ShownPrice();
    ASSERT_TRUE(!start.shown || start.amount == 0) << start.text;
    ASSERT_TRUE(planner.BoxesWhen(0).empty());
    // A change first, the wide box: opening another drawing must ask whether to keep it.
    entries = planner.Entries();
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_TRUE(planner.Place(entries[1], planner.OpenMiddle()));
    ASSERT_TRUE(planner.PriceSettlesAt(kWideBoxPrice)) << planner.ShownPrice().text;

    // File, up to Recent files (not greyed: the list was read back), right into it, where the
    // saved drawing is the first entry.
    ASSERT_TRUE(planner.ClickCanvas(planner.EmptySpot()));
    AltF();
    ASSERT_NE(WaitForPopupMenu(planner.Process().pid, 5000), nullptr) << "no File menu";
    harness::Spied shown;
    ASSERT_TRUE(harness::HighlightMenuEntry(planner.Window(), "&Recent files", VK_UP))
        << (harness::Spy(planner.Window(), &shown),
            ::testing::PrintToString(harness::MenuTexts(shown.popup)));
    ASSERT_TRUE(harness::Spy(planner.Window(), &shown));
    auto recent = std::find_if(shown.popup.begin(), shown.popup.end(),
                               [](const harness::SpiedMenuItem& i) { return i.highlighted; });
    ASSERT_NE(recent, shown.popup.end());
    EXPECT_TRUE(recent->subMenu);
    EXPECT_FALSE(recent->grayed) << "the recent files are greyed after the new start";
    Keys({VK_RIGHT}, false);
    const std::string first = "&1 " + drawing;
    auto sameText = [](const std::string& a, const std::string& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) ==
                   std::tolower(static_cast<unsigned char>(y));
        });
    };
    EXPECT_TRUE(WaitUntil([&] {
        return harness::Spy(planner.Window(), &shown) && !shown.popup.empty() &&
               shown.popup[0].highlighted && sameText(shown.popup[0].text, first) &&
               !shown.popup[0].grayed;
    })) << "expected "
        << first << " in " << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    // The entry's digit opens it.
    Keys({'1'}, false);
    HWND question = harness::WaitForDialogWithButton(planner.Process(), "Don't save", 15000);
    ASSERT_NE(question, nullptr) << "the changed drawing was left without asking";
    EXPECT_NE(harness::DialogStaticText(question).find("before opening another"), std::string::npos)
        << harness::DialogStaticText(question);
    ASSERT_TRUE(harness::ClickDialogButton(question, "Don't save"));

    ASSERT_TRUE(harness::WaitForText(planner.Window(), "recent", 15000))
        << harness::WindowText(planner.Window());
    EXPECT_TRUE(planner.PriceSettlesAt(kBoxPrice))
        << "price of the opened drawing: " << planner.ShownPrice().text;
    std::vector<RECT> reopened = planner.BoxesWhen(1, "recent-reopened");
    ASSERT_EQ(reopened.size(), 1u) << "the box did not come back";
    EXPECT_NEAR(reopened[0].right - reopened[0].left, placed[0].right - placed[0].left, 2);
    EXPECT_NEAR(reopened[0].bottom - reopened[0].top, placed[0].bottom - placed[0].top, 2);
    EXPECT_EQ(harness::CloseAndWait(planner.Process(), planner.Window()), 0u);
    std::string log = planner.Log();
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace
