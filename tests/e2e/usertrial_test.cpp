// What a new user met in the planner probe (the real program with the tests' package), each
// checked as the user sees it: Scale > Whole drawing and the Scale entries, the Angle popup and
// menu, the texts of every menu and of the popups' buttons in English and German, a cut drawing
// opened over a changed one, Ctrl+S on an opened drawing, and the handles of a chosen box.
// Pictures go to artifacts/trial-*.bmp.
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"
#include "tests/support/bare_key.h"

using namespace mainwin;

namespace {

constexpr unsigned kBoxColour = 0xDEC496;
// The fill of a chosen box's handles.
constexpr unsigned kHandleColour = 0xFFD000;

// The planner probe in a private installation, started with its two boxes placed.
class TrialE2E : public ::testing::Test {
protected:
    TrialE2E() : sandbox_(ProbeBeside("planner\\zrplan.exe")) { }
    void TearDown() override { harness::Kill(process_); }

    bool Start(std::vector<std::string> args = {"boxes"})
    {
        std::filesystem::create_directories("artifacts");
        if (!sandbox_.Ok()) return false;
        process_ = harness::Launch(sandbox_.Exe(), args);
        if (!process_.handle) return false;
        window_ = harness::WaitForWindow(process_, "zr-window");
        if (!window_) return false;
        toolbox_ = planner::Toolbox(window_);
        drawing_ = planner::Drawing(window_);
        status_ = harness::FindChild(window_, "msctls_statusbar32");
        if (!toolbox_ || !drawing_ || !status_) return false;
        RECT t {}, d {};
        GetWindowRect(toolbox_, &t);
        GetWindowRect(drawing_, &d);
        hidden_ = t.right - d.left + 1;
        if (!planner::TakesInput(window_)) return false;
        Focus();
        return true;
    }

    void Focus()
    {
        SetForegroundWindow(window_);
        RECT r {};
        GetWindowRect(status_, &r);
        harness::MouseClickAt(r.left + 40, (r.top + r.bottom) / 2);
        WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
        planner::Answers(window_);
    }

    // The boxes of the drawing right of the toolbox once the picture holds that many; a box
    // turned upright, which its middle line parts in two runs, counts as one.
    std::vector<RECT> Boxes(size_t count, harness::Capture* shot = nullptr)
    {
        auto whole = [](const std::vector<RECT>& runs) {
            std::vector<RECT> merged;
            for (const RECT& r : runs)
                if (!merged.empty() && r.left - merged.back().right <= 3 &&
                    r.top <= merged.back().bottom && r.bottom >= merged.back().top) {
                    merged.back().right = r.right;
                    merged.back().top = std::min(merged.back().top, r.top);
                    merged.back().bottom = std::max(merged.back().bottom, r.bottom);
                } else {
                    merged.push_back(r);
                }
            return merged;
        };
        auto visible = [&](harness::Capture p) {
            // The part under the toolbox as it lies now: a page rebuilt in another language
            // may widen it, or the drawing move, after the start.
            RECT t {}, d {};
            if (GetWindowRect(toolbox_, &t) && GetWindowRect(drawing_, &d))
                hidden_ = t.right - d.left + 1;
            for (int y = 0; y < p.height; y++)
                for (int x = 0; x < std::min(hidden_, p.width); x++)
                    p.pixels[size_t(y) * p.width + x] = 0;
            return p;
        };
        // A busy machine may take seconds to paint a freshly started drawing.
        harness::Capture c = harness::CaptureWhen(
            drawing_,
            [&](const harness::Capture& p) {
                return whole(planner::ColourBlocks(visible(p), kBoxColour)).size() == count;
            },
            20000);
        if (shot) *shot = c;
        std::vector<RECT> boxes = whole(planner::ColourBlocks(visible(c), kBoxColour));
        // What was on the canvas when the boxes were not all seen, for whoever reads the failure.
        if (boxes.size() != count) {
            harness::SaveShot(c, "artifacts/trial-boxes-not-seen.bmp");
            ADD_FAILURE() << "the probe placed:\n"
                          << harness::ReadTextFile(sandbox_.UserDataDir() + "\\boxes.txt");
        }
        return boxes;
    }

    harness::Spied Shown()
    {
        harness::Spied shown;
        EXPECT_TRUE(harness::Spy(window_, &shown)) << "the program did not answer the spy";
        return shown;
    }

    std::string StatusPart(size_t part)
    {
        harness::Spied shown = Shown();
        return part < shown.status.size() ? shown.status[part] : "";
    }

    // The menu of the bar with that text opened by keyboard.
    bool OpenBarMenu(const std::string& title)
    {
        harness::Spied shown = Shown();
        std::vector<std::string> bar = harness::MenuTexts(shown.bar);
        size_t at = std::find(bar.begin(), bar.end(), title) - bar.begin();
        if (at == bar.size()) return false;
        // The first menu by its letter, then right along the bar.
        AltLetter(bar[0][bar[0].find('&') + 1]);
        if (!WaitForPopupMenu(process_.pid, 3000)) return false;
        for (size_t i = 0; i < at; ++i) Press(VK_RIGHT);
        return WaitUntil(
            [&] {
                return harness::Spy(window_, &shown) && shown.bar.size() > at &&
                       shown.bar[at].highlighted && WaitForPopupMenu(process_.pid, 0);
            },
            5000);
    }

    void CloseMenus()
    {
        for (int i = 0; i < 3 && WaitForPopupMenu(process_.pid, 0); ++i) Press(VK_ESCAPE);
        Press(VK_ESCAPE);
        // Closed once no menu shows and the bar has let go of its highlight.
        WaitUntil([&] {
            harness::Spied shown;
            return !WaitForPopupMenu(process_.pid, 0) && harness::Spy(window_, &shown) &&
                   std::none_of(shown.bar.begin(), shown.bar.end(),
                                [](const harness::SpiedMenuItem& m) { return m.highlighted; });
        });
    }

    bool Choose(const std::string& text)
    {
        if (!harness::HighlightMenuEntry(window_, text)) return false;
        Press(VK_RETURN);
        return WaitUntil([&] { return !WaitForPopupMenu(process_.pid, 0); }, 3000);
    }

    int hidden_ = 0;
    HWND window_ = nullptr, toolbox_ = nullptr, drawing_ = nullptr, status_ = nullptr;
    harness::Sandbox sandbox_;
    harness::Process process_;
};

}  // namespace

TEST_F(TrialE2E, WholeDrawingShowsEveryObject)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Boxes(2).size(), 2u);
    ASSERT_TRUE(OpenBarMenu("Sca&le"));
    ASSERT_TRUE(Choose("&Whole drawing"));
    harness::Capture shot;
    std::vector<RECT> boxes = Boxes(2, &shot);
    harness::SaveShot(shot, "artifacts/trial-whole-drawing.bmp");
    EXPECT_EQ(boxes.size(), 2u) << StatusPart(1);
}

// With nothing selected, Scale > 1:200 from 1:50 zooms out about the middle of the part of the
// drawing the toolbox leaves free: each box's distance from that middle shrinks to a quarter, and
// both stay in sight.
TEST_F(TrialE2E, ScaleEntriesZoomAboutTheVisibleMiddle)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Boxes(2).size(), 2u);
    // A click where nothing is: the box placed last is no longer selected.
    RECT canvas {};
    GetWindowRect(drawing_, &canvas);
    planner::ClickAt(POINT {canvas.right - 40, canvas.bottom - 40});
    EXPECT_TRUE(WaitUntil([&] {
        return planner::ColourBlocks(harness::CaptureWindow(drawing_), kHandleColour, hidden_)
            .empty();
    })) << "the box placed last kept its handles";
    std::vector<RECT> before = Boxes(2);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_TRUE(WaitUntil([&] { return StatusPart(1) == "Scale: 1:50"; })) << StatusPart(1);
    RECT area {};
    GetClientRect(drawing_, &area);
    const double midX = (hidden_ + area.right) / 2.0, midY = area.bottom / 2.0;
    ASSERT_TRUE(OpenBarMenu("Sca&le"));
    ASSERT_TRUE(Choose("1:200"));
    EXPECT_TRUE(WaitUntil([&] { return StatusPart(1) == "Scale: 1:200"; })) << StatusPart(1);
    harness::Capture shot;
    std::vector<RECT> after = Boxes(2, &shot);
    harness::SaveShot(shot, "artifacts/trial-scale-1-200.bmp");
    ASSERT_EQ(after.size(), 2u) << "a box went out of sight";
    for (size_t i = 0; i < 2; ++i) {
        POINT was = planner::Centre(before[i]), now = planner::Centre(after[i]);
        EXPECT_NEAR(now.x - midX, (was.x - midX) / 4, 3) << i;
        EXPECT_NEAR(now.y - midY, (was.y - midY) / 4, 3) << i;
    }
}

// The Angle popup shows the selected box's angle as a number, and Apply with that angle leaves
// the box and the undo list as they were.
TEST_F(TrialE2E, AnglePopupShowsTheAngleAndAnUnchangedApplyLeavesNoUndoStep)
{
    ASSERT_TRUE(Start());
    std::vector<RECT> boxes = Boxes(2);
    ASSERT_EQ(boxes.size(), 2u);
    RECT canvas {};
    GetWindowRect(drawing_, &canvas);
    planner::ClickAt(planner::Centre(planner::ToScreen(drawing_, boxes[0])));
    planner::PointTo(canvas.right - 40, canvas.bottom - 40);
    ASSERT_TRUE(OpenBarMenu("A&ngle"));
    ASSERT_TRUE(Choose("&Angle..."));
    HWND popup = harness::WaitForWindow(process_, "zr-popup", 10000);
    ASSERT_NE(popup, nullptr) << "no Angle popup";
    HWND edit = harness::FindChild(popup, "Edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD, 0) << "the angle is hidden";
    // Another process reads an edit control's text by asking it.
    auto text = [edit] {
        char buffer[64] = "";
        SendMessageA(edit, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
        return std::string(buffer);
    };
    EXPECT_TRUE(WaitUntil([&] { return text() == "0.0"; })) << text();
    harness::Capture shot = harness::CaptureWindow(popup);
    harness::SaveShot(shot, "artifacts/trial-angle-popup.bmp");

    HWND apply = nullptr;
    for (HWND b : harness::VisibleDescendants(popup, "Button"))
        if (harness::WindowText(b) == "Apply") apply = b;
    ASSERT_NE(apply, nullptr);
    RECT r {};
    GetWindowRect(apply, &r);
    harness::MouseClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The click taken: the button pressed holds the pointer until its release, and takes the
    // keyboard; its command runs before the thread answers again.
    const DWORD thread = GetWindowThreadProcessId(apply, nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        GUITHREADINFO info {};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) && info.hwndFocus == apply && !info.hwndCapture;
    })) << "the click on Apply was not taken";
    planner::Answers(popup);
    std::vector<RECT> applied = Boxes(2);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_TRUE(EqualRect(&applied[0], &boxes[0])) << "the box moved";
    // Undo takes back the last real change, the placing of a box, not a step of the Apply.
    Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    harness::Capture undone;
    EXPECT_EQ(Boxes(1, &undone).size(), 1u) << "Ctrl+Z after Apply changed nothing";
    harness::SaveShot(undone, "artifacts/trial-angle-undone.bmp");
}

// Every menu of the bar with its sub-menus, the drawing's pop-up menu with and without a
// selection and the Angle popup's texts, as the user sees them in English and in German: no
// entry shows a resource key instead of its text.
TEST_F(TrialE2E, MenusAndButtonsShowTextsInEnglishAndGerman)
{
    for (const char* language : {"", "german"}) {
        SCOPED_TRACE(*language ? language : "english");
        if (*language) {
            harness::Kill(process_);
            std::filesystem::create_directories(sandbox_.UserDataDir());
            std::ofstream(sandbox_.UserDataDir() + "\\pref.dat", std::ios::binary)
                << Record("ZR", "Language", language) << "\r\n";
        }
        ASSERT_TRUE(Start());
        std::vector<RECT> boxes = Boxes(2);
        ASSERT_EQ(boxes.size(), 2u);
        std::vector<std::string> seen;
        auto take = [&](const std::vector<harness::SpiedMenuItem>& items) {
            for (const harness::SpiedMenuItem& item : items)
                if (!item.separator) seen.push_back(item.text);
        };
        const std::vector<std::string> bar = harness::MenuTexts(Shown().bar);
        ASSERT_GE(bar.size(), 6u);
        EXPECT_EQ(bar[0], *language ? "&Datei" : "&File");
        take(Shown().bar);
        for (const std::string& title : bar) {
            ASSERT_TRUE(OpenBarMenu(title)) << title;
            const std::vector<harness::SpiedMenuItem> items = Shown().popup;
            take(items);
            // Each sub-menu opened with the right arrow from its entry.
            for (const harness::SpiedMenuItem& item : items) {
                if (!item.subMenu || item.grayed) continue;
                ASSERT_TRUE(harness::HighlightMenuEntry(window_, item.text)) << item.text;
                Press(VK_RIGHT);
                harness::Spied sub;
                // An empty sub-menu shows nothing to read.
                if (WaitUntil(
                        [&] {
                            return harness::Spy(window_, &sub) && !sub.popup.empty() &&
                                   harness::MenuTexts(sub.popup) != harness::MenuTexts(items);
                        },
                        2000))
                    take(sub.popup);
                Press(VK_LEFT);
            }
            CloseMenus();
        }
        RECT canvas {};
        GetWindowRect(drawing_, &canvas);
        for (bool selected : {false, true}) {
            POINT at = selected ? planner::Centre(planner::ToScreen(drawing_, boxes[0]))
                                : POINT {canvas.right - 60, canvas.bottom - 60};
            planner::ClickAt(at);
            planner::ClickAt(at, true);
            ASSERT_NE(WaitForPopupMenu(process_.pid, 3000), nullptr) << "no pop-up menu";
            harness::Spied shown = Shown();
            EXPECT_GT(shown.popup.size(), 3u);
            take(shown.popup);
            CloseMenus();
        }
        // The Angle popup's labels and buttons, for the box selected again.
        planner::ClickAt(planner::Centre(planner::ToScreen(drawing_, boxes[0])));
        ASSERT_TRUE(OpenBarMenu(bar[5]));
        ASSERT_TRUE(harness::HighlightMenuEntry(window_, Shown().popup.at(0).text));
        Press(VK_RETURN);
        HWND popup = harness::WaitForWindow(process_, "zr-popup", 10000);
        ASSERT_NE(popup, nullptr) << "no Angle popup";
        harness::SaveShot(harness::CaptureWindow(popup), std::string("artifacts/trial-angle-") +
                                                             (*language ? language : "english") +
                                                             ".bmp");
        for (const char* kind : {"Button", "Static"})
            for (HWND control : harness::VisibleDescendants(popup, kind))
                seen.push_back(harness::WindowText(control));
        EXPECT_GE(seen.size(), 80u);
        for (const std::string& text : seen) EXPECT_FALSE(LooksLikeBareKey(text)) << text;
        harness::Kill(process_);
    }
}

namespace {

// File > Save As (the fourth entry) with the dialog filled in; whether the file was written.
bool SaveAsFile(const harness::Process& process, const std::string& path)
{
    HWND dialog = harness::WaitForDialog(process);
    if (!dialog) return false;
    HWND edit = harness::FindChild(dialog, "Edit");
    if (!edit) return false;
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (!harness::ClickButton(dialog, "&Save")) return false;
    return WaitUntil([&] { return std::filesystem::exists(path); }) &&
           WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

// Ctrl+O with the open dialog's name field filled in and Open pressed.
bool OpenWithDialog(const harness::Process& process, const std::string& path)
{
    Key(VK_CONTROL, false);
    Press('O');
    Key(VK_CONTROL, true);
    HWND dialog = harness::WaitForDialog(process);
    if (!dialog) return false;
    HWND edit = GetDlgItem(dialog, 0x480);
    if (!edit && GetDlgItem(dialog, 0x47c))
        edit = harness::FindChild(GetDlgItem(dialog, 0x47c), "Edit");
    if (!edit) edit = harness::FindChild(dialog, "Edit");
    if (!edit) return false;
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (!harness::ClickButton(dialog, "&Open")) return false;
    return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

// The drawing file's header words (most significant byte first). A saved drawing is compressed:
// its twelfth word says where the packed drawing begins and its thirteenth where the picture after
// it begins.
std::vector<int32_t> HeaderWords(const std::string& path)
{
    unsigned char bytes[32 * 4];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return {};
    std::vector<int32_t> words(32);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = int32_t(uint32_t(bytes[4 * i]) << 24 | uint32_t(bytes[4 * i + 1]) << 16 |
                           uint32_t(bytes[4 * i + 2]) << 8 | bytes[4 * i + 3]);
    return words;
}

}  // namespace

// A drawing with a change not yet saved, and a cut copy of a saved drawing opened: the program
// says the file is damaged, naming it, before it asks anything; the open drawing stays with its
// name, its change and its undo.
TEST_F(TrialE2E, ACutDrawingIsRefusedAndTheOpenDrawingStays)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Boxes(2).size(), 2u);
    const std::string plan = sandbox_.Dir() + "\\plan.zr", cut = sandbox_.Dir() + "\\cut.zr";
    ASSERT_TRUE(OpenBarMenu("&File") && Choose("Save &As..."));
    ASSERT_TRUE(SaveAsFile(process_, plan));
    ASSERT_TRUE(harness::WaitForText(window_, "plan.zr")) << harness::WindowText(window_);
    {
        std::ifstream in(plan, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Cut in the middle of the packed drawing (the picture after it is not the drawing).
        const std::vector<int32_t> words = HeaderWords(plan);
        ASSERT_EQ(words.size(), 32u);
        ASSERT_GT(words[11], 0);
        ASSERT_GT(words[12], words[11] + 16);
        ASSERT_LE(size_t(words[12]), bytes.size());
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, size_t(words[11] + words[12]) / 2);
    }
    // The box placed last is still selected: Delete takes it away, a change not saved.
    Focus();
    Press(VK_DELETE);
    ASSERT_EQ(Boxes(1).size(), 1u) << "Delete took no box away";

    ASSERT_TRUE(OpenWithDialog(process_, cut));
    HWND notice = harness::WaitForDialogWithButton(process_, "Continue", 10000);
    ASSERT_NE(notice, nullptr) << "no word about the cut file";
    const std::string said = harness::DialogStaticText(notice);
    EXPECT_NE(said.find("cut.zr"), std::string::npos) << said;
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    harness::SaveShot(harness::CaptureWindow(notice), "artifacts/trial-cut-drawing-notice.bmp");
    EXPECT_EQ(harness::FindDialogButton(notice, "Don't save"), nullptr) << "asked to save first";
    ASSERT_TRUE(harness::ClickDialogButton(notice, "Continue"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }));
    // Nothing else is asked, and the drawing is as it was.
    Sleep(500);
    EXPECT_EQ(harness::WaitForDialog(process_, 500), nullptr) << "a second box came";
    harness::Capture shot;
    EXPECT_EQ(Boxes(1, &shot).size(), 1u);
    harness::SaveShot(shot, "artifacts/trial-cut-drawing-kept.bmp");
    EXPECT_NE(harness::WindowText(window_).find("plan.zr"), std::string::npos)
        << harness::WindowText(window_);
    Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_EQ(Boxes(2).size(), 2u) << "Undo does not bring the deleted box back";
}

// Ctrl+S on a drawing opened from a file writes that file again without a dialog, keeping the
// previous one as its backup.
TEST_F(TrialE2E, SaveWritesTheOpenedFileQuietly)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Boxes(2).size(), 2u);
    const std::string plan = sandbox_.Dir() + "\\opened.zr";
    ASSERT_TRUE(OpenBarMenu("&File") && Choose("Save &As..."));
    ASSERT_TRUE(SaveAsFile(process_, plan));
    harness::Kill(process_);

    ASSERT_TRUE(Start({plan}));
    ASSERT_TRUE(harness::WaitForText(window_, "opened.zr")) << harness::WindowText(window_);
    std::vector<RECT> boxes = Boxes(2);
    ASSERT_EQ(boxes.size(), 2u);
    const auto size = std::filesystem::file_size(plan);
    const std::vector<int32_t> before = HeaderWords(plan);
    ASSERT_EQ(before.size(), 32u);
    ASSERT_GT(before[12], before[11]);
    planner::ClickAt(planner::Centre(planner::ToScreen(drawing_, boxes[1])));
    Focus();
    Press(VK_DELETE);
    ASSERT_EQ(Boxes(1).size(), 1u) << "Delete took no box away";
    planner::Keys({VK_CONTROL, 'S'});
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(plan + "~"); }))
        << "no backup: the file was not written again";
    EXPECT_EQ(harness::WaitForDialog(process_, 1000), nullptr) << "Save asked for a name";
    // The picture after the drawing may grow when one box fills it: the packed drawing shrinks.
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<int32_t> after = HeaderWords(plan);
        return after.size() == 32u && after[12] - after[11] < before[12] - before[11];
    })) << "the file still holds both boxes";
    EXPECT_EQ(std::filesystem::file_size(plan + "~"), size);
    EXPECT_NE(harness::WindowText(window_).find("opened.zr"), std::string::npos);
}

// A click on one box and then on the other: the first box's handles go with its selection, and
// a click where nothing is leaves the drawing as it was before either was chosen.
TEST_F(TrialE2E, HandlesGoWithTheSelection)
{
    ASSERT_TRUE(Start());
    std::vector<RECT> boxes = Boxes(2);
    ASSERT_EQ(boxes.size(), 2u);
    RECT canvas {};
    GetWindowRect(drawing_, &canvas);
    const POINT empty {canvas.right - 40, canvas.bottom - 40};
    planner::ClickAt(empty);
    harness::Capture clean = harness::CaptureWhen(drawing_, [&](const harness::Capture& c) {
        return planner::ColourBlocks(c, kHandleColour, hidden_).empty();
    });
    ASSERT_TRUE(planner::ColourBlocks(clean, kHandleColour, hidden_).empty());
    // The handles of a box: marks of the handle colour within it.
    auto handlesIn = [&](const harness::Capture& c, const RECT& box) {
        int count = 0;
        for (const RECT& r : planner::ColourBlocks(c, kHandleColour, hidden_))
            count += planner::Overlap(r, box) ? 1 : 0;
        return count;
    };
    planner::ClickAt(planner::Centre(planner::ToScreen(drawing_, boxes[0])));
    planner::PointTo(empty.x, empty.y);
    harness::Capture first = harness::CaptureWhen(
        drawing_, [&](const harness::Capture& c) { return handlesIn(c, boxes[0]) > 0; });
    ASSERT_GT(handlesIn(first, boxes[0]), 0) << "the chosen box shows no handles";
    planner::ClickAt(planner::Centre(planner::ToScreen(drawing_, boxes[1])));
    planner::PointTo(empty.x, empty.y);
    harness::Capture second = harness::CaptureWhen(drawing_, [&](const harness::Capture& c) {
        return handlesIn(c, boxes[1]) > 0 && handlesIn(c, boxes[0]) == 0;
    });
    harness::SaveShot(second, "artifacts/trial-handles-second-box.bmp");
    EXPECT_GT(handlesIn(second, boxes[1]), 0) << "the second box shows no handles";
    EXPECT_EQ(handlesIn(second, boxes[0]), 0) << "the first box kept its handles";
    planner::ClickAt(empty);
    harness::Capture after = harness::CaptureWhen(
        drawing_, [&](const harness::Capture& c) { return c.pixels == clean.pixels; });
    EXPECT_TRUE(after.pixels == clean.pixels) << "marks were left behind";
}

// Angle > 90 turns the chosen box upright in one step that Ctrl+Z takes back; the same entry
// again changes nothing and leaves no step.
TEST_F(TrialE2E, AngleMenuTurnsInOneUndoStep)
{
    ASSERT_TRUE(Start());
    std::vector<RECT> boxes = Boxes(2);
    ASSERT_EQ(boxes.size(), 2u);
    RECT canvas {};
    GetWindowRect(drawing_, &canvas);
    const POINT empty {canvas.right - 40, canvas.bottom - 40};
    const RECT box = boxes[0];
    auto upright = [](const RECT& r) { return r.bottom - r.top > r.right - r.left; };
    ASSERT_FALSE(upright(box));
    auto turn = [&] {
        planner::ClickAt(planner::Centre(planner::ToScreen(drawing_, box)));
        planner::PointTo(empty.x, empty.y);
        return OpenBarMenu("A&ngle") && Choose("90");
    };
    ASSERT_TRUE(turn());
    harness::Capture shot;
    std::vector<RECT> turned = Boxes(2, &shot);
    harness::SaveShot(shot, "artifacts/trial-angle-menu-90.bmp");
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_TRUE(upright(turned[0])) << "Angle > 90 did not turn the box";
    // The box stays where it was turned: no drag goes on with the pointer.
    planner::PointTo(empty.x - 200, empty.y - 100);
    planner::Answers(window_);
    planner::Still(drawing_);
    std::vector<RECT> still = Boxes(2);
    ASSERT_EQ(still.size(), 2u);
    EXPECT_TRUE(EqualRect(&still[0], &turned[0])) << "the box follows the pointer";
    ASSERT_TRUE(turn());
    Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    std::vector<RECT> back = Boxes(2);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FALSE(upright(back[0])) << "Ctrl+Z did not turn the box back";
}
