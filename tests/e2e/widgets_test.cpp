// The compound widgets in a real popup of the probe program: tabs switch, the setting and the
// slider follow clicks and drags, the tree expands, checks and selects, the slide bar moves the
// boundary, hyperlinks open documents and ask before programs, the progress popup keeps painting
// until Cancel stops the work, and the colour and save dialogs are answered. Pictures are kept.
#include "tests/e2e/e2e.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using harness::ButtonWithText;
using harness::Descendants;
using harness::WaitForLine;

namespace {

std::string ProbePath() { return ProbeBeside("wdgprobe.exe"); }

// Matches may overlap, since each search resumes one character after the last hit: "aa" is found
// twice in "aaa". The part must not be empty, or each position in the text would count as a hit.
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// Both checks are expectations, so a blank or unsaved picture marks the test failed and lets its
// remaining steps run. The folder is relative to the working directory, and finding it already
// there is no error.
void Keep(HWND window, const char* name)
{
    std::filesystem::create_directories("artifacts");
    harness::Capture shot = harness::CaptureWindow(window);
    EXPECT_GT(shot.DistinctColours(), 3u) << name;
    EXPECT_TRUE(harness::SaveShot(shot, std::string("artifacts/") + name + ".bmp"));
}

// The probe finds its data (the cursor files) through its own App Paths entry, as the installed
// program does: ZR_HOME is the installation folder of the program under test.
class WidgetProbeAppPaths : public ::testing::Environment {
public:
    static constexpr const char* kKey =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\wdgprobe.exe";
    // gtest calls this once inside RUN_ALL_TESTS, before the first test, so gProgramPath is read
    // then and not during static initialisation. A program at C:\app\main.exe gives C:\app,
    // without a trailing backslash. If the key cannot be created, the method returns quietly and
    // the tests run without the entry.
    void SetUp() override
    {
        std::string program = harness::ToWinPath(gProgramPath);
        std::string home = program.substr(0, program.find_last_of('\\'));
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        // The size counts the terminating zero, as a REG_SZ value requires.
        RegSetValueExA(key, "ZR_HOME", 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()),
                       static_cast<DWORD>(home.size() + 1));
        RegCloseKey(key);
    }
    void TearDown() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey); }
};
// The variable exists so that its initialiser registers the environment before main runs. gtest
// takes ownership of the object and deletes it, so nothing here may do so.
[[maybe_unused]] ::testing::Environment* const gWidgetProbeAppPaths =
    ::testing::AddGlobalTestEnvironment(new WidgetProbeAppPaths);

// The order of the members matters: the folder comes first, the log path is made from it, the
// process is launched with both, and the popup is looked for in that process. On destruction the
// body kills the probe before any member goes, so the process has been dealt with by the time dir
// is destroyed, which happens last.
struct ProbeRun {
    TempDir dir {"wdgprobe"};
    std::string out = (dir.path() / "calls.txt").string();
    harness::Process p = harness::Launch(
        ProbePath(), {harness::ToWinPath(out), harness::ToWinPath(dir.path().string())});
    HWND popup = p.handle ? harness::WaitForWindow(p, "zr-popup") : nullptr;
    ~ProbeRun() { harness::Kill(p); }
};

// gtest builds a new fixture for each test, so each one has its own probe process, folder and log.
// No test sees lines or widget states left by another.
class WidgetsE2E : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies may use popup without
    // checking it again.
    void SetUp() override
    {
        ASSERT_NE(popup, nullptr) << "no popup from " << ProbePath();
        ASSERT_TRUE(WaitForLine(out, "ready")) << harness::ReadTextFile(out);
    }

    // The point the probe noted for the name, in the client coordinates of its window.
    POINT At(const std::string& name)
    {
        std::string calls = harness::ReadTextFile(out);
        // The space after the name keeps "tab1" from matching "tab10". The numbers start 4
        // characters plus the name's length after the match: in "at knob 12 7" that is 8, where
        // "12" begins. The log is read once without waiting, so the line must already be there;
        // otherwise the point stays (-1, -1).
        size_t at = calls.find("at " + name + " ");
        POINT p = {-1, -1};
        if (at != std::string::npos)
            sscanf(calls.c_str() + at + 4 + name.size(), "%ld %ld", &p.x, &p.y);
        return p;
    }

    HWND Child(const char* className)
    {
        std::vector<HWND> found = Descendants(popup, className);
        return found.empty() ? nullptr : found[0];
    }

    // The messages are posted, so this returns before the window has handled them, and callers
    // must wait for a log line or a report. From {3, 50} to {43, 50} the moves are at x = 23 and x
    // = 43. The release carries no MK_LBUTTON because the button is up by then. The real pointer
    // stays where it is.
    void Drag(HWND window, POINT from, POINT to)
    {
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, to.y));
        PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }

    // Earlier reports stay in the log, so their number is taken before the click, and a change in
    // it marks the new one. The wait is 200 rounds of 50 ms, about 10 seconds. If no new report
    // comes, the result is the previous one, or "" when there was none.
    std::string Report()
    {
        std::string before = harness::ReadTextFile(out);
        size_t seen = Count(before, "report ");
        harness::PostClick(ButtonWithText(popup, "Report"), 5, 5);
        for (int i = 0; i < 200 && Count(harness::ReadTextFile(out), "report ") == seen; i++)
            Sleep(50);
        std::string calls = harness::ReadTextFile(out);
        size_t at = calls.rfind("report ");
        return at == std::string::npos ? "" : calls.substr(at, calls.find('\n', at) - at);
    }

    // Must stay ahead of the three members below: two refer into it and the third copies its
    // window handle, all during construction.
    ProbeRun run;
    const std::string& out = run.out;
    harness::Process& p = run.p;
    HWND popup = run.popup;
};

}  // namespace

TEST_F(WidgetsE2E, TabsSettingAndSliderFollowClicksAndDrags)
{
    HWND items = Child("zr-setting");
    ASSERT_NE(items, nullptr);
    POINT second = At("setting2");
    harness::PostClick(items, second.x, second.y);
    ASSERT_TRUE(WaitForLine(out, "setting 2-3/2")) << harness::ReadTextFile(out);

    HWND track = Child("zr-slider");
    ASSERT_NE(track, nullptr);
    Drag(track, At("knob"), At("trackend"));
    ASSERT_TRUE(WaitForLine(out, "slider change 100")) << harness::ReadTextFile(out);
    // Looked up once without waiting: the drag line has to be in the log by the time the final
    // change is reported.
    EXPECT_NE(harness::ReadTextFile(out).find("slider drag 100"), std::string::npos);
    Keep(popup, "widgets-plan-page");

    HWND row = Child("SysTabControl32");
    ASSERT_NE(row, nullptr);
    POINT tab = At("tab1");
    harness::PostClick(row, tab.x, tab.y);
    ASSERT_TRUE(WaitForLine(out, "tab Tree/tree")) << harness::ReadTextFile(out);
    std::string report = Report();
    // Position 0 means the report must begin with this text. The setting and the slider keep their
    // values although their page is no longer shown.
    EXPECT_EQ(report.find("report tab=tree setting=2 slider=100 "), 0u) << report;
    EXPECT_FALSE(IsWindowVisible(track)) << "the first page is hidden";
}

TEST_F(WidgetsE2E, TreeExpandsChecksAndSelects)
{
    HWND row = Child("SysTabControl32");
    POINT tab = At("tab1");
    harness::PostClick(row, tab.x, tab.y);
    ASSERT_TRUE(WaitForLine(out, "tab Tree/tree"));
    HWND tree = Child("SysTreeView32");
    ASSERT_NE(tree, nullptr);

    POINT state = At("roomstate");
    harness::PostClick(tree, state.x, state.y);
    // The click goes to the room's check alone, yet walls and doors are expected to change with
    // it. Waiting for the report also gives the log time to show a wrong selection before the next
    // check looks for one.
    std::string report = Report();
    EXPECT_NE(report.find("room=2 walls=2 doors=2 expanded=0"), std::string::npos) << report;
    EXPECT_EQ(harness::ReadTextFile(out).find("tree select"), std::string::npos)
        << "a click on the check does not select";

    POINT label = At("roomlabel");
    harness::PostClick(tree, label.x, label.y);
    ASSERT_TRUE(WaitForLine(out, "tree select /room 2")) << harness::ReadTextFile(out);
    // The keys act on the selected item, so the label click has to come first: Right expands the
    // room, then Down moves to its first child, the walls.
    harness::PostKey(tree, VK_RIGHT);
    ASSERT_TRUE(WaitForLine(out, "tree expanding /room 20")) << harness::ReadTextFile(out);
    harness::PostKey(tree, VK_DOWN);
    ASSERT_TRUE(WaitForLine(out, "tree select /room/walls 1")) << harness::ReadTextFile(out);
    // The point noted earlier still hits the room's check, because expanding adds rows below the
    // room and does not move it. This second click turns all three states from 2 to 1.
    harness::PostClick(tree, state.x, state.y);
    report = Report();
    EXPECT_NE(report.find("room=1 walls=1 doors=1 expanded=1"), std::string::npos) << report;
    Keep(popup, "widgets-tree-page");
}

TEST_F(WidgetsE2E, SlideBarMovesTheBoundaryBetweenItsNeighbours)
{
    HWND bar = Child("zr-slidebar");
    ASSERT_NE(bar, nullptr);
    Drag(bar, {3, 50}, {43, 50});
    std::string report = Report();
    EXPECT_NE(report.find("left=140 bar=470 right=476,140"), std::string::npos) << report;
    // Far to the right the right panel keeps a width of 0.
    Drag(bar, {3, 50}, {600, 50});
    report = Report();
    // The drag asks for 597 pixels but the bar moves only 140, from 470 to 610, which is all the
    // width the right panel had left. Its right edge stays put: 476 + 140 = 616 + 0.
    EXPECT_NE(report.find("left=280 bar=610 right=616,0"), std::string::npos) << report;
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WidgetsE2E, HyperlinksOpenAddressesAndAskBeforeStartingPrograms)
{
    HWND site = ButtonWithText(popup, "dravik.example");
    HWND setup = ButtonWithText(popup, "setup");
    ASSERT_NE(site, nullptr);
    ASSERT_NE(setup, nullptr);
    harness::PostClick(site, 5, 5);
    ASSERT_TRUE(WaitForLine(out, "open https://dravik.example/")) << harness::ReadTextFile(out);
    harness::PostKey(setup, VK_SPACE);
    ASSERT_TRUE(WaitForLine(out, "ask C:\\setup.exe")) << harness::ReadTextFile(out);
    std::string calls = harness::ReadTextFile(out);
    // Checked after the question has appeared: a second "open " would mean that the program link
    // had opened without waiting for an answer.
    EXPECT_EQ(Count(calls, "open "), 1u) << calls;
}

TEST_F(WidgetsE2E, ProgressPopupPaintsDropsOtherInputAndCancelStopsTheWork)
{
    harness::PostClick(ButtonWithText(popup, "Work"), 5, 5);
    HWND progress = harness::WaitForWindow(p, "zr-progress");
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(WaitForLine(out, "work running"));
    EXPECT_EQ(harness::WindowText(progress), "Working");
    Sleep(300);
    Keep(progress, "widgets-progress");
    // A click elsewhere in the program is dropped while the work runs.
    harness::PostClick(ButtonWithText(popup, "Report"), 5, 5);
    HWND cancel = ButtonWithText(progress, "Cancel");
    ASSERT_NE(cancel, nullptr) << harness::ButtonTexts(progress).size();
    // Posted after the click on Report, so once the work has stopped, a missing report line shows
    // that the earlier click was not acted on.
    harness::PostClick(cancel, 5, 5);
    ASSERT_TRUE(WaitForLine(out, "work stopped at")) << harness::ReadTextFile(out);
    std::string calls = harness::ReadTextFile(out);
    EXPECT_EQ(Count(calls, "work cancel callback"), 1u) << calls;
    EXPECT_EQ(calls.find("report "), std::string::npos) << "the click during the work was dropped";
    EXPECT_EQ(calls.find("work done"), std::string::npos);
    // The log line can come before the window is gone, so its end is awaited for up to about 5
    // seconds.
    for (int i = 0; i < 100 && IsWindow(progress); i++) Sleep(50);
    EXPECT_FALSE(IsWindow(progress));
}

TEST_F(WidgetsE2E, ColourAndSaveDialogsOpenAndAreAnswered)
{
    harness::PostClick(ButtonWithText(popup, "Colour"), 5, 5);
    HWND dialog = harness::WaitForDialog(p);
    ASSERT_NE(dialog, nullptr);
    Sleep(300);
    Keep(dialog, "widgets-colour-dialog");
    // Nothing is changed before OK, so the answer is the colour already chosen in the dialog. The
    // custom colour is a COLORREF with red in the lowest byte: 30 * 65536 + 20 * 256 + 10 =
    // 1971210.
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    // RGB(10, 20, 30) as the system writes it: 0x1E140A.
    ASSERT_TRUE(WaitForLine(out, "colour 10,20,30 first custom 1971210"))
        << harness::ReadTextFile(out);

    harness::PostClick(ButtonWithText(popup, "Save"), 5, 5);
    HWND save = nullptr;
    // The search can still return the colour dialog while it closes, so its handle is ruled out
    // and the search repeated until another dialog appears.
    for (int i = 0; i < 200 && !save; i++) {
        HWND d = harness::WaitForDialog(p, 100);
        if (d && d != dialog && IsWindow(d)) save = d;
    }
    ASSERT_NE(save, nullptr);
    HWND name = nullptr;
    // The name field is recognised by its own control id or by its parent's, so both layouts are
    // found. With several matches the last one wins.
    for (HWND edit : Descendants(save, "Edit"))
        if (GetDlgCtrlID(edit) == 0x480 || GetDlgCtrlID(GetParent(edit)) == 0x47c) name = edit;
    ASSERT_NE(name, nullptr);
    // Sent, not posted, so the name is in the field before OK is pressed. The system carries the
    // WM_SETTEXT string across to the other process.
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("drawing.pdf"));
    Sleep(300);
    Keep(save, "widgets-save-dialog");
    // Posted so that the test is not held up while the dialog handles OK.
    PostMessageA(save, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(save, IDOK)));
    std::string folder = harness::ToWinPath(run.dir.path().string());
    ASSERT_TRUE(WaitForLine(out, "saved ")) << harness::ReadTextFile(out);
    std::string calls = harness::ReadTextFile(out);
    EXPECT_NE(calls.find("saved " + folder + "\\drawing.pdf index 1"), std::string::npos) << calls;
}

TEST_F(WidgetsE2E, OpenDialogCarriesThePreviewPanelAndTheFolderBrowserStartsInItsFolder)
{
    std::string folder = harness::ToWinPath(run.dir.path().string());
    // The file is made before the dialog opens, so the name typed later belongs to an existing
    // file.
    FILE* plan = fopen((run.dir.path() / "plan.zr").string().c_str(), "w");
    ASSERT_NE(plan, nullptr);
    fputs("plan", plan);
    fclose(plan);
    harness::PostClick(ButtonWithText(popup, "Open"), 5, 5);
    HWND open = harness::WaitForDialog(p);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(WaitForLine(out, "open dialog attach")) << harness::ReadTextFile(out);
    HWND name = nullptr;
    for (HWND edit : Descendants(open, "Edit"))
        if (GetDlgCtrlID(edit) == 0x480 || GetDlgCtrlID(GetParent(edit)) == 0x47c) name = edit;
    ASSERT_NE(name, nullptr);
    bool preview = false;
    for (HWND s : Descendants(open, "Static")) preview |= harness::WindowText(s) == "Preview";
    EXPECT_TRUE(preview) << "the caller's panel is inside the dialog";
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("plan.zr"));
    PostMessageA(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(open, IDOK)));
    ASSERT_TRUE(WaitForLine(out, "opened " + folder + "\\plan.zr index 0"))
        << harness::ReadTextFile(out);
    for (int i = 0; i < 100 && IsWindow(open); i++) Sleep(50);

    harness::PostClick(ButtonWithText(popup, "Folder"), 5, 5);
    HWND browser = nullptr;
    for (int i = 0; i < 200 && !browser; i++) {
        HWND d = harness::WaitForDialog(p, 100);
        if (d && d != open && IsWindow(d)) browser = d;
    }
    ASSERT_NE(browser, nullptr);
    Sleep(300);
    Keep(browser, "widgets-folder-dialog");
    ASSERT_TRUE(harness::ClickButton(browser, "OK")) << harness::ButtonTexts(browser).size();
    ASSERT_TRUE(WaitForLine(out, "folder ")) << harness::ReadTextFile(out);
    std::string calls = harness::ReadTextFile(out);
    // The line ends right after the folder: the browser started in it and it was taken as it is.
    size_t at = calls.find("folder " + folder);
    ASSERT_NE(at, std::string::npos) << calls;
    // 7 is the length of "folder ", so this is the character just after the path. A subfolder
    // would put a backslash there, and a log ending at the path gives the string's closing zero;
    // both fail. The cast is needed because isspace must not be given a negative value.
    EXPECT_TRUE(isspace(static_cast<unsigned char>(calls[at + 7 + folder.size()]))) << calls;
}
