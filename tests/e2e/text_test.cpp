// Text in the planner probe as a user writes it: a new Text from the test package's toolbox entry
// holds the word "Text" selected, typing (an umlaut among the characters) replaces it, a drag
// across two characters selects them and the Text dialog makes them bold; the drawing saved and
// opened again shows the same text, and the probe's report of the texts (codes and attribute
// words) is the same before and after. A label from the shipped program's standard page opens its
// dialog with the keyboard in the text. Pictures are kept.
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/harness/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using planner::PointTo;

// A pixel of the text or its frame: dark in all three channels.
bool Dark(unsigned pixel)
{
    return (pixel & 0xFF) < 0x60 && (pixel >> 8 & 0xFF) < 0x60 && (pixel >> 16 & 0xFF) < 0x60;
}

// The dark pixels right of a column: their bounding box (right < left when there are none) and
// their count.
struct Ink {
    RECT box {1 << 20, 1 << 20, -1, -1};
    int count = 0;
};

Ink InkOf(const harness::Capture& c, const RECT& area)
{
    Ink ink;
    for (int y = std::max<int>(area.top, 0); y <= std::min<int>(area.bottom, c.height - 1); y++)
        for (int x = std::max<int>(area.left, 0); x <= std::min<int>(area.right, c.width - 1); x++)
            if (Dark(c.pixels[size_t(y) * c.width + x])) {
                ink.count++;
                ink.box.left = std::min<LONG>(ink.box.left, x);
                ink.box.right = std::max<LONG>(ink.box.right, x);
                ink.box.top = std::min<LONG>(ink.box.top, y);
                ink.box.bottom = std::max<LONG>(ink.box.bottom, y);
            }
    return ink;
}

// The program's popup of that title, once shown, or null after the time.
HWND ShownPopup(const std::string& title)
{
    HWND found = nullptr;
    mainwin::WaitUntil([&] {
        for (HWND w : harness::VisibleDescendants(GetDesktopWindow(), "zr-popup"))
            if (harness::WindowText(w) == title) found = w;
        return found != nullptr;
    });
    return found;
}

// The text typed over what the Label dialog's text field holds; false (with the field's text
// said) when it did not arrive.
::testing::AssertionResult TypeLabelText(HWND dialog, const std::string& text)
{
    Sleep(300);
    HWND edit = planner::MultiLineEdit(dialog);
    if (!edit) return ::testing::AssertionFailure() << "the Label dialog has no text field";
    SendMessageA(edit, EM_SETSEL, 0, -1);
    harness::PostText(edit, text.c_str());
    if (mainwin::WaitUntil([&] { return harness::FieldText(edit) == text; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the text field holds " << harness::FieldText(edit);
}

// A real click in the middle of the popup's button with that text.
bool ClickIn(HWND popup, const std::string& text)
{
    for (HWND b : harness::Descendants(popup, "Button"))
        if (harness::WindowText(b) == text && IsWindowVisible(b)) {
            RECT r {};
            GetWindowRect(b, &r);
            planner::ClickAt(POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            return true;
        }
    return false;
}

// The probe's report of its Texts: per Text the codes, then the attribute words.
struct TextReport {
    std::string codes;
    std::vector<unsigned> attributes;
};

std::vector<TextReport> ParseReport(const std::string& text)
{
    std::vector<TextReport> out;
    std::istringstream in(text);
    std::string codes, words;
    while (std::getline(in, codes) && std::getline(in, words)) {
        TextReport r;
        for (size_t i = 0; i + 1 < codes.size(); i += 2)
            r.codes.push_back(static_cast<char>(std::stoi(codes.substr(i, 2), nullptr, 16)));
        std::istringstream w(words);
        std::string word;
        while (w >> word)
            r.attributes.push_back(static_cast<unsigned>(std::stoul(word, nullptr, 16)));
        out.push_back(r);
    }
    return out;
}

constexpr unsigned kBoldBit = 1u << 4;

class TextE2E : public ::testing::Test {
protected:
    TextE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    // The program started; its drawing ready once the toolbox page shows and the start-up
    // picture is gone.
    bool Start(std::vector<std::string> args)
    {
        process_ = harness::Launch(sandbox_.Exe(), std::move(args));
        if (!process_.handle) return false;
        window_ = harness::WaitForWindow(process_, "zr-window");
        if (!window_) return false;
        toolbox_ = planner::Toolbox(window_);
        drawing_ = planner::Drawing(window_);
        if (!toolbox_ || !drawing_) return false;
        harness::CaptureWhen(toolbox_, [](const harness::Capture& c) {
            return planner::ColourBlocks(c, 0xDEC496).size() == 2;
        });
        for (DWORD start = GetTickCount();
             harness::WaitForWindow(process_, "zr-startup", 0) && GetTickCount() - start < 30000;)
            Sleep(100);
        Sleep(500);
        RECT t {}, d {};
        GetWindowRect(toolbox_, &t);
        GetWindowRect(drawing_, &d);
        // The drawing's part right of the toolbox, in the canvas's coordinates.
        area_ = RECT {t.right - d.left + 1, 0, d.right - d.left - 3, d.bottom - d.top - 3};
        SetForegroundWindow(window_);
        return true;
    }

    harness::Capture Shot() { return harness::CaptureWindow(drawing_); }

    POINT Screen(int x, int y)
    {
        RECT d {};
        GetWindowRect(drawing_, &d);
        return POINT {d.left + x, d.top + y};
    }

    void Keep(const harness::Capture& c, const char* name)
    {
        std::filesystem::create_directories("artifacts");
        EXPECT_TRUE(harness::SaveShot(c, std::string("artifacts/") + name));
    }

    // The ink once it has settled: two pictures a while apart alike.
    Ink Settled(harness::Capture* shot)
    {
        Ink last;
        for (int i = 0; i < 20; i++) {
            Sleep(300);
            *shot = Shot();
            Ink now = InkOf(*shot, area_);
            if (i > 0 && now.count == last.count && now.box.left == last.box.left &&
                now.box.right == last.box.right)
                return now;
            last = now;
        }
        return last;
    }

    // A click on an empty part of the drawing: the Text is deselected, caret and frame go.
    void ClickAside()
    {
        planner::ClickAt(Screen(area_.right - 20, area_.bottom - 20));
        Sleep(300);
    }

    std::vector<TextReport> Report()
    {
        return ParseReport(harness::ReadTextFile(sandbox_.UserDataDir() + "\\texts.txt"));
    }

    // Closes the program; a question about saving is answered with Don't save.
    DWORD Close()
    {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        if (HWND question = harness::WaitForDialog(process_, 5000)) {
            for (const std::string& text : harness::ButtonTexts(question))
                if (text == "Don't save" || text == "&Don't save")
                    harness::ClickButton(question, text);
        }
        return harness::WaitForExit(process_, 30000);
    }

    // File, Save As, as MainWindowRun does it.
    bool SaveAs(const std::string& path)
    {
        SetForegroundWindow(window_);
        Sleep(200);
        mainwin::AltLetter('F');
        if (!WaitForPopupMenu(process_.pid, 3000)) return false;
        for (int i = 0; i < 3; ++i) mainwin::Press(VK_DOWN);
        mainwin::Press(VK_RETURN);
        HWND dialog = harness::WaitForDialog(process_);
        if (!dialog) return false;
        HWND edit = harness::FindChild(dialog, "Edit");
        if (!edit) return false;
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        if (!harness::ClickButton(dialog, "&Save")) return false;
        return mainwin::WaitUntil([&] { return std::filesystem::exists(path); }) &&
               mainwin::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    }

    // A drag with the left button: the pointer seen at every step and at the end once more
    // before the release, so that the program's last move is the end.
    void DragTo(POINT from, POINT to)
    {
        planner::PressForDrag(from);
        const int steps = 8;
        for (int i = 1; i <= steps; i++)
            PointTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        PointTo(to.x, to.y);
        Sleep(300);
        harness::SendMouseAt(to.x, to.y, MOUSEEVENTF_LEFTUP);
        Sleep(300);
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr, toolbox_ = nullptr, drawing_ = nullptr;
    RECT area_ {};
};

TEST_F(TextE2E, TypedTextWithABoldPartIsKeptBySaveAndOpen)
{
    ASSERT_TRUE(sandbox_.Ok());
    ASSERT_TRUE(Start({"text", "report"}));
    harness::Capture placed;
    const Ink word = Settled(&placed);
    Keep(placed, "text-new.bmp");
    ASSERT_GT(word.count, 50) << "no text shown";

    // Typing replaces the selected word.
    const std::string typed = "Gr\xfc\xdf"
                              "e";
    for (char c : typed) {
        harness::PostChar(drawing_, c);
        Sleep(200);
    }
    ClickAside();
    harness::Capture plain;
    const Ink text = Settled(&plain);
    Keep(plain, "text-typed.bmp");
    ASSERT_GT(text.count, 20);

    // The dialog from a double click on the text.
    const POINT middle =
        Screen((text.box.left + text.box.right) / 2, (text.box.top + text.box.bottom) / 2);
    planner::PointTo(middle.x, middle.y);
    harness::MouseClickAt(middle.x, middle.y);
    Sleep(100);
    harness::MouseClickAt(middle.x, middle.y);
    HWND dialog = nullptr;
    ASSERT_TRUE(mainwin::WaitUntil([&] {
        for (HWND w : harness::VisibleDescendants(GetDesktopWindow(), "zr-popup"))
            if (harness::WindowText(w) == "Text") dialog = w;
        return dialog != nullptr;
    })) << "no Text dialog";

    // The end of the text selected by a drag from its right end to its middle.
    const POINT end = Screen(text.box.right - 1, (text.box.top + text.box.bottom) / 2);
    DragTo(end, middle);
    ASSERT_TRUE(ClickIn(dialog, "Bold"));
    ASSERT_TRUE(ClickIn(dialog, "Apply"));
    Sleep(500);
    ClickAside();
    harness::Capture bold;
    const Ink boldInk = Settled(&bold);
    Keep(bold, "text-bold.bmp");
    EXPECT_GT(boldInk.count, text.count) << "nothing was made bold";

    const std::string drawing = sandbox_.Dir() + "\\texts.zr";
    ASSERT_TRUE(SaveAs(drawing));
    EXPECT_EQ(Close(), 0u);
    const std::vector<TextReport> before = Report();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].codes, typed);
    ASSERT_EQ(before[0].attributes.size(), typed.size());
    // Part of it bold: some characters after the first, not the first.
    EXPECT_EQ(before[0].attributes.front() & kBoldBit, 0u);
    EXPECT_GT(std::count_if(before[0].attributes.begin(), before[0].attributes.end(),
                            [](unsigned a) { return (a & kBoldBit) != 0; }),
              0);
    std::filesystem::remove(sandbox_.UserDataDir() + "\\texts.txt");

    // Opened again: the same characters with the same attributes, drawn the same.
    ASSERT_TRUE(Start({harness::ToWinPath(drawing), "report"}));
    harness::Capture reopened;
    const Ink again = Settled(&reopened);
    Keep(reopened, "text-reopened.bmp");
    EXPECT_EQ(again.count, boldInk.count);
    EXPECT_EQ(again.box.left, boldInk.box.left);
    EXPECT_EQ(again.box.right, boldInk.box.right);
    EXPECT_EQ(Close(), 0u);
    const std::vector<TextReport> after = Report();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].codes, typed);
    EXPECT_EQ(after[0].attributes, before[0].attributes);
}

// A label from the standard page of the shipped program: the entry's capital A takes it, a click
// in the drawing drops it and its dialog opens with the keyboard in the text; what is typed then,
// with OK, shows in the drawing.
TEST(LabelE2E, NewLabelOpensItsDialogWithTheTextToType)
{
    mainwin::MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    HWND toolbox = planner::Toolbox(run.Window());
    ASSERT_NE(toolbox, nullptr);
    // The entry's A: the dark pixels of the entry label and the A below it.
    harness::Capture page = harness::CaptureWindow(toolbox);
    // The label's section follows the print-area frame's.
    const Ink entry = InkOf(page, RECT {0, 122, 60, 155});
    ASSERT_GT(entry.count, 20) << "no label entry on the standard page";
    RECT t {};
    GetWindowRect(toolbox, &t);
    planner::ClickAt(POINT {t.left + (entry.box.left + entry.box.right) / 2,
                            t.top + (entry.box.top + entry.box.bottom) / 2});
    RECT d {};
    GetWindowRect(run.Canvas(), &d);
    const POINT drop {(t.right + d.right) / 2, (d.top + d.bottom) / 2};
    PointTo(drop.x - 30, drop.y - 30);
    planner::ClickAt(drop);
    HWND dialog = ShownPopup("Label");
    ASSERT_NE(dialog, nullptr) << "the label's dialog did not open";
    Sleep(500);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(dialog), "artifacts/label-dialog.bmp"));
    // The keyboard is in the text field: keys typed at once go there.
    harness::Capture before = harness::CaptureWindow(run.Canvas());
    Sleep(300);
    for (WORD key : {WORD('H'), WORD('A'), WORD('L'), WORD('L'), WORD(VK_SPACE), WORD('N')})
        mainwin::Press(key);
    HWND edit = planner::MultiLineEdit(dialog);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(mainwin::WaitUntil([&] { return harness::FieldText(edit) == "hall n"; }))
        << "the keys did not reach the text: " << harness::FieldText(edit);
    ASSERT_TRUE(ClickIn(dialog, "OK"));
    ASSERT_TRUE(mainwin::WaitUntil([&] { return !IsWindowVisible(dialog); }));
    const RECT area {t.right - d.left + 1, 0, d.right - d.left - 3, d.bottom - d.top - 3};
    const int was = InkOf(before, area).count;
    harness::Capture after = harness::CaptureWhen(
        run.Canvas(), [&](const harness::Capture& c) { return InkOf(c, area).count != was; });
    EXPECT_TRUE(harness::SaveShot(after, "artifacts/label-new.bmp"));
    const Ink lines = InkOf(after, area);
    EXPECT_GT(lines.count, 20) << "the label is not shown";
    EXPECT_NE(lines.count, was) << "the typed text is not shown";
}

// A label tied in the shipped program: a revision cloud drawn from the standard page, the
// label's entry taken, pressed on a corner of the cloud and dragged out; in its dialog the text
// typed, the leader given an arrow and the colour chosen in the system's colour dialog. After OK
// the label and its arrow show in that colour, the arrow reaching the corner, and the dialog
// opened again on the label shows it tied with its arrow.
TEST(LabelE2E, ATiedLabelGetsAnArrowAndAColour)
{
    constexpr unsigned kBlue = 0x0000FF;
    mainwin::MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    HWND toolbox = planner::Toolbox(run.Window());
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    const harness::Capture page = harness::CaptureWindow(toolbox);
    const Ink entry = InkOf(page, RECT {0, 122, 60, 155});
    ASSERT_GT(entry.count, 20) << "no label entry on the standard page";
    // The cloud's entry: its smoothed red picture.
    RECT cloudEntry {1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < page.height; y++)
        for (int x = 0; x < page.width; x++) {
            const unsigned p = page.pixels[size_t(y) * page.width + x];
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            if (r > 0xE0 && r - g > 0x60 && r - b > 0x60) {
                cloudEntry.left = std::min<LONG>(cloudEntry.left, x);
                cloudEntry.right = std::max<LONG>(cloudEntry.right, x);
                cloudEntry.top = std::min<LONG>(cloudEntry.top, y);
                cloudEntry.bottom = std::max<LONG>(cloudEntry.bottom, y);
            }
        }
    ASSERT_GT(cloudEntry.right - cloudEntry.left, 10) << "no cloud entry on the standard page";
    RECT t {}, d {};
    GetWindowRect(toolbox, &t);
    GetWindowRect(run.Canvas(), &d);

    // The cloud, corner by corner, closed on its first corner; the next arc given up.
    const std::vector<POINT> corners = {{t.right + 120, d.top + 120},
                                        {t.right + 320, d.top + 120},
                                        {t.right + 320, d.top + 280},
                                        {t.right + 120, d.top + 280}};
    planner::ClickAt(planner::Centre(planner::ToScreen(toolbox, cloudEntry)));
    for (const POINT& p : corners) {
        planner::ClickAt(p);
        if (&p == &corners[0]) continue;
        PointTo(p.x + 5, p.y + 5);
        PointTo(p.x, p.y);
    }
    planner::ClickAt(corners[0]);
    run.Focus();
    planner::Keys({VK_ESCAPE});
    Sleep(400);

    // The label pressed on the cloud's lower right corner and dragged out to the right.
    planner::ClickAt(POINT {t.left + (entry.box.left + entry.box.right) / 2,
                            t.top + (entry.box.top + entry.box.bottom) / 2});
    const POINT tie = corners[2];
    const POINT aside {tie.x + 70, tie.y + 60};
    PointTo(tie.x + 10, tie.y + 10);
    PointTo(tie.x, tie.y);
    planner::DragFromTo(tie, aside);
    HWND dialog = ShownPopup("Label");
    ASSERT_NE(dialog, nullptr) << "the label's dialog did not open";
    ASSERT_TRUE(TypeLabelText(dialog, "Tied"));
    HWND leader = planner::ComboRightOf(dialog, "Leader");
    ASSERT_NE(leader, nullptr);
    ASSERT_TRUE(IsWindowEnabled(leader)) << "the label is not tied: its leader cannot be chosen";
    harness::PostKey(leader, VK_DOWN);  // Dashed is followed by Arrow
    ASSERT_TRUE(mainwin::WaitUntil([&] { return SendMessageA(leader, CB_GETCURSEL, 0, 0) == 1; }));
    HWND colour = harness::ButtonWithText(dialog, "Colour...");
    ASSERT_NE(colour, nullptr);
    harness::MouseClickCentre(colour);
    ASSERT_TRUE(planner::ChooseSystemColour(run.Process(), 0, 0, 255)) << "no colour dialog";
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(dialog), "artifacts/label-tied-dialog.bmp"));
    ASSERT_TRUE(ClickIn(dialog, "OK"));
    ASSERT_TRUE(mainwin::WaitUntil([&] { return !IsWindowVisible(dialog); }));

    // The label and its arrow in blue, the arrow reaching the corner.
    auto blueNear = [&](const harness::Capture& shot, POINT at, int r) {
        int n = 0;
        for (int y = at.y - d.top - r; y <= at.y - d.top + r; y++)
            for (int x = at.x - d.left - r; x <= at.x - d.left + r; x++)
                n += (shot.At(x, y) & 0xFFFFFF) == kBlue;
        return n;
    };
    const harness::Capture shot = harness::CaptureWhen(
        run.Canvas(), [&](const harness::Capture& p) { return blueNear(p, tie, 6) > 0; });
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/label-tied.bmp"));
    EXPECT_GT(blueNear(shot, tie, 6), 0) << "no arrow at the cloud's corner";
    EXPECT_GT(blueNear(shot, aside, 40), 20) << "no blue text where the drag ended";

    // Opened again: tied, with its arrow.
    harness::ClickButton(dialog, "Cancel");
    run.Focus();
    PointTo(aside.x, aside.y);
    harness::MouseClickAt(aside.x, aside.y);
    Sleep(100);
    harness::MouseClickAt(aside.x, aside.y);
    ASSERT_TRUE(mainwin::WaitUntil([&] { return IsWindowVisible(dialog) != FALSE; }))
        << "the dialog did not open again";
    EXPECT_TRUE(IsWindowEnabled(leader)) << "the label is no longer tied";
    EXPECT_EQ(SendMessageA(leader, CB_GETCURSEL, 0, 0), 1) << "the arrow is gone";
}

// A label tied to a room marker's corner in the shipped program: the marker from the standard
// page's Rooms section, the label pressed on its lower right corner and dragged out down to the
// right. The corner takes a tie at any turn; the label reads along the page all the same, not
// turned the way the drag went. Before that, the marker entry's tip goes when the pointer leaves
// the program's window.
TEST(LabelE2E, ALabelTiedToARoomMarkersCornerReadsAlongThePage)
{
    constexpr unsigned kMarkerFill = 0xDCDCDC;
    mainwin::MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    HWND toolbox = planner::Toolbox(run.Window());
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    const harness::Capture page = harness::CaptureWindow(toolbox);
    const Ink entry = InkOf(page, RECT {0, 122, 60, 155});
    ASSERT_GT(entry.count, 20) << "no label entry on the standard page";
    // The marker's entry: the last yellow corner on the page.
    const std::vector<RECT> marks = planner::ColourBlocks(page, 0xFFD000);
    ASSERT_FALSE(marks.empty()) << "no room marker entry on the standard page";
    RECT t {}, d {};
    GetWindowRect(toolbox, &t);
    GetWindowRect(run.Canvas(), &d);

    // The entry's tip, then the pointer out of the program's window: the tip goes with it.
    const POINT markerEntry = planner::Centre(planner::ToScreen(toolbox, marks.back()));
    auto shownTip = [&] { return harness::WaitForWindow(run.Process(), "zr-tooltip", 0); };
    EXPECT_TRUE(mainwin::WaitUntil([&] {
        PointTo(markerEntry.x - 2, markerEntry.y);
        PointTo(markerEntry.x, markerEntry.y);
        Sleep(600);
        return shownTip() != nullptr;
    })) << "no tip over the marker's entry";
    RECT w {};
    GetWindowRect(run.Window(), &w);
    const bool roomRight = w.right + 40 < GetSystemMetrics(SM_CXSCREEN);
    PointTo(roomRight ? w.right + 30 : (w.left + w.right) / 2,
            roomRight ? (w.top + w.bottom) / 2 : w.bottom + 30);
    EXPECT_TRUE(mainwin::WaitUntil([&] { return shownTip() == nullptr; }))
        << "the tip stayed after the pointer left the program";

    planner::ClickAt(markerEntry);
    const POINT drop {t.right + 160, d.top + 140};
    PointTo(drop.x - 20, drop.y - 20);
    planner::ClickAt(drop);
    HWND room = ShownPopup("Room");
    ASSERT_NE(room, nullptr) << "the Room dialog did not open on the marker";
    harness::ClickButton(room, "Cancel");
    mainwin::WaitUntil([&] { return !IsWindowVisible(room); });
    run.Focus();
    planner::Keys({VK_ESCAPE});
    Sleep(400);
    std::vector<RECT> markers;
    mainwin::WaitUntil([&] {
        markers = planner::ColourBlocks(harness::CaptureWindow(run.Canvas()), kMarkerFill,
                                        t.right - d.left + 2);
        return markers.size() == 1;
    });
    ASSERT_EQ(markers.size(), 1u) << "the marker is not shown";
    const POINT corner {d.left + markers[0].right, d.top + markers[0].bottom};

    planner::ClickAt(POINT {t.left + (entry.box.left + entry.box.right) / 2,
                            t.top + (entry.box.top + entry.box.bottom) / 2});
    const POINT aside {corner.x + 70, corner.y + 60};
    PointTo(corner.x + 10, corner.y + 10);
    PointTo(corner.x, corner.y);
    planner::DragFromTo(corner, aside);
    HWND dialog = ShownPopup("Label");
    ASSERT_NE(dialog, nullptr) << "the label's dialog did not open";
    ASSERT_TRUE(TypeLabelText(dialog, "Hallway with the coat rack"));
    HWND leader = planner::ComboRightOf(dialog, "Leader");
    ASSERT_NE(leader, nullptr);
    EXPECT_TRUE(IsWindowEnabled(leader)) << "the label is not tied to the marker";
    ASSERT_TRUE(ClickIn(dialog, "OK"));
    ASSERT_TRUE(mainwin::WaitUntil([&] { return !IsWindowVisible(dialog); }));
    PointTo(d.right - 5, d.bottom - 5);

    // The text's ink below and right of the corner (the marker's own text left out): its main
    // axis from the second moments, along the page within a few degrees.
    const RECT area {corner.x - d.left + 20, corner.y - d.top + 20, d.right - d.left - 3,
                     d.bottom - d.top - 3};
    harness::Capture shot = harness::CaptureWhen(
        run.Canvas(), [&](const harness::Capture& c) { return InkOf(c, area).count > 150; });
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(run.Window()),
                                  "artifacts/label-at-room-marker.bmp"));
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = area.top; y <= area.bottom && y < shot.height; y++)
        for (int x = area.left; x <= area.right && x < shot.width; x++)
            if (Dark(shot.pixels[size_t(y) * shot.width + x])) {
                n++, sx += x, sy += y, sxx += double(x) * x, syy += double(y) * y;
                sxy += double(x) * y;
            }
    ASSERT_GT(n, 150) << "the label's text is not shown";
    const double mx = sx / n, my = sy / n;
    const double axis =
        0.5 * std::atan2(2 * (sxy / n - mx * my), (sxx / n - mx * mx) - (syy / n - my * my));
    EXPECT_LT(std::fabs(axis) * 180 / 3.141592653589793, 8) << "the label is turned";
}

// The shipped program's standard page, with a closed four-arc cloud drawn: the page's label and
// cloud entries, and the cloud's corners on the screen.
struct CloudPage {
    HWND toolbox = nullptr;
    POINT labelEntry {};
    std::vector<POINT> corners;
};

CloudPage DrawCloud(mainwin::MainWindowRun& run)
{
    CloudPage c;
    c.toolbox = planner::Toolbox(run.Window());
    if (!c.toolbox) return c;
    const harness::Capture page = harness::CaptureWindow(c.toolbox);
    const Ink label = InkOf(page, RECT {0, 122, 60, 155});
    RECT cloud {1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < page.height; y++)
        for (int x = 0; x < page.width; x++) {
            const unsigned p = page.pixels[size_t(y) * page.width + x];
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            if (r > 0xE0 && r - g > 0x60 && r - b > 0x60) {
                cloud.left = std::min<LONG>(cloud.left, x);
                cloud.right = std::max<LONG>(cloud.right, x);
                cloud.top = std::min<LONG>(cloud.top, y);
                cloud.bottom = std::max<LONG>(cloud.bottom, y);
            }
        }
    if (label.count < 20 || cloud.right - cloud.left < 10) return c;
    RECT t {}, d {};
    GetWindowRect(c.toolbox, &t);
    GetWindowRect(run.Canvas(), &d);
    c.labelEntry = POINT {t.left + (label.box.left + label.box.right) / 2,
                          t.top + (label.box.top + label.box.bottom) / 2};
    c.corners = {{t.right + 120, d.top + 120},
                 {t.right + 320, d.top + 120},
                 {t.right + 320, d.top + 280},
                 {t.right + 120, d.top + 280}};
    planner::ClickAt(planner::Centre(planner::ToScreen(c.toolbox, cloud)));
    for (const POINT& p : c.corners) {
        planner::ClickAt(p);
        if (&p == &c.corners[0]) continue;
        PointTo(p.x + 5, p.y + 5);
        PointTo(p.x, p.y);
    }
    planner::ClickAt(c.corners[0]);
    run.Focus();
    planner::Keys({VK_ESCAPE});
    Sleep(400);
    return c;
}

HWND ShownPopup(const char* title)
{
    HWND found = nullptr;
    mainwin::WaitUntil([&] {
        for (HWND w : harness::VisibleDescendants(GetDesktopWindow(), "zr-popup"))
            if (harness::WindowText(w) == title) found = w;
        return found != nullptr;
    });
    return found;
}

// Three labels tied to corners of one cloud are one group. A new text for the second, applied to
// its group, asks first; "No" gives it to that label only: opened again, the others keep theirs.
TEST(LabelE2E, ANewTextForAGroupOfThreeLabelsWithNoReachesTheSelectedOne)
{
    mainwin::MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    const CloudPage page = DrawCloud(run);
    ASSERT_EQ(page.corners.size(), 4u) << "no label or cloud entry on the standard page";
    const char* const texts[] = {"Eleven", "Twelve", "Sixteen"};
    std::vector<POINT> placed;
    for (int i = 0; i < 3; i++) {
        const POINT tie = page.corners[size_t(i) + 1];
        // The lower left corner's text goes further down: beside the corner it would lie on the
        // cloud's lower edge, where a double click may reach the cloud instead.
        const POINT aside {tie.x + 60, tie.y + (i == 2 ? 90 : 40)};
        // On a loaded machine the click on the entry can come before the page takes clicks:
        // the drag then only bands the canvas, and the entry is chosen again.
        HWND dialog = nullptr;
        for (int attempt = 0; attempt < 3 && !dialog; attempt++) {
            if (attempt) {
                run.Focus();
                planner::Keys({VK_ESCAPE});
                Sleep(500);
            }
            planner::ClickAt(page.labelEntry);
            PointTo(tie.x + 10, tie.y + 10);
            PointTo(tie.x, tie.y);
            planner::DragFromTo(tie, aside);
            dialog = ShownPopup("Label");
        }
        ASSERT_NE(dialog, nullptr) << "no dialog for label " << i;
        Sleep(300);
        HWND edit = planner::MultiLineEdit(dialog);
        ASSERT_NE(edit, nullptr);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        harness::PostText(edit, texts[i]);
        ASSERT_TRUE(mainwin::WaitUntil([&] { return harness::FieldText(edit) == texts[i]; }));
        ASSERT_TRUE(ClickIn(dialog, "OK"));
        ASSERT_TRUE(mainwin::WaitUntil([&] { return !IsWindowVisible(dialog); }));
        placed.push_back(aside);
        run.Focus();
        planner::Keys({VK_ESCAPE});
        Sleep(300);
    }
    // The second label: opened, given a new text for its group, the question answered No.
    // A label's dialog opened by a double click on its text, the dark ink near where its drag
    // ended.
    // On a busy machine the canvas may not be repainted yet after the last dialog closed, or the
    // two clicks may come too far apart for a double click: looked for and clicked again then.
    // A click on empty canvas first ends the selection: a selected group offers its handles, and
    // the text's handle would take the double click. The text is looked for once the handles
    // have gone from the screen, as their frames are dark too, and double-clicked at its far end:
    // the label's point, where its handle comes up after the first click, lies at its start.
    auto open = [&](POINT end) -> HWND {
        for (int attempt = 0; attempt < 5; attempt++) {
            run.Focus();
            RECT d {};
            GetWindowRect(run.Canvas(), &d);
            planner::ClickAt(POINT {d.right - 20, d.bottom - 20});
            const RECT area {end.x - d.left - 10, end.y - d.top - 20, end.x - d.left + 90,
                             end.y - d.top + 20};
            harness::Capture shot;
            mainwin::WaitUntil(
                [&] {
                    shot = harness::CaptureWindow(run.Canvas());
                    for (int y = std::max<int>(area.top, 0);
                         y <= std::min<int>(area.bottom, shot.height - 1); y++)
                        for (int x = std::max<int>(area.left, 0);
                             x <= std::min<int>(area.right, shot.width - 1); x++)
                            if ((shot.At(x, y) & 0xFFFFFF) == 0xFFD000) return false;
                    return true;
                },
                15000);
            const Ink text = InkOf(shot, area);
            if (text.count < 5) {
                Sleep(500);
                continue;
            }
            const POINT at {d.left + text.box.right - 2, d.top + text.box.bottom - 4};
            PointTo(at.x, at.y);
            harness::MouseClickAt(at.x, at.y);
            Sleep(100);
            harness::MouseClickAt(at.x, at.y);
            if (HWND shown = ShownPopup("Label")) return shown;
        }
        return nullptr;
    };
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/label-group.bmp"));
    HWND dialog = open(placed[1]);
    ASSERT_NE(dialog, nullptr);
    HWND edit = planner::MultiLineEdit(dialog);
    ASSERT_TRUE(mainwin::WaitUntil([&] { return harness::FieldText(edit) == "Twelve\r\n"; }))
        << harness::FieldText(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    harness::PostText(edit, "Store");
    ASSERT_TRUE(mainwin::WaitUntil([&] { return harness::FieldText(edit) == "Store"; }));
    // "Its group" in the list right of "Change".
    HWND area = planner::ComboRightOf(dialog, "Change");
    ASSERT_NE(area, nullptr);
    harness::PostKey(area, VK_DOWN);  // the selected object is followed by its group
    ASSERT_TRUE(mainwin::WaitUntil([&] { return SendMessageA(area, CB_GETCURSEL, 0, 0) == 1; }));
    ASSERT_TRUE(ClickIn(dialog, "Apply"));
    HWND question = harness::WaitForDialogWithButton(run.Process(), "No", 10000);
    ASSERT_NE(question, nullptr) << "no question for the group";
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(question), "artifacts/label-group-question.bmp"));
    EXPECT_TRUE(harness::ClickDialogButton(question, "No"));
    Sleep(500);
    harness::ClickButton(dialog, "Cancel");
    mainwin::WaitUntil([&] { return !IsWindowVisible(dialog); });
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/label-group-no.bmp"));
    const char* const after[] = {"Eleven\r\n", "Store\r\n", "Sixteen\r\n"};
    for (int i = 0; i < 3; i++) {
        HWND again = open(placed[size_t(i)]);
        ASSERT_NE(again, nullptr) << i;
        HWND text = planner::MultiLineEdit(again);
        EXPECT_TRUE(mainwin::WaitUntil([&] { return harness::FieldText(text) == after[i]; }, 3000))
            << i << ": " << harness::FieldText(text);
        harness::ClickButton(again, "Cancel");
        mainwin::WaitUntil([&] { return !IsWindowVisible(again); });
    }
}

}  // namespace
