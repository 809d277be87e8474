// The tabbed control panel of the shipped texts, driven as a user would: switching tabs, changing
// settings, Apply, OK, Cancel and the close box, with pref.dat read back afterwards. A picture of
// each tab is kept.
#include "tests/e2e/e2e.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string ProbePath() { return ProbeBeside("cpanelprobe.exe"); }

// Clicks six pixels in from the left edge at half height, where a check box or radio button has
// its mark: a control at left 100, top 40, bottom 60 is clicked at (106, 50). It is a mouse click
// at screen coordinates, so the control must be visible and uncovered.
void ClickBox(HWND w)
{
    RECT r {};
    GetWindowRect(w, &r);
    harness::MouseClickAt(r.left + 6, (r.top + r.bottom) / 2);
}

// The tab control takes the arrow keys as a user's choice of the next tab.
void ClickTab(HWND tabs, int index)
{
    // A key is posted only on each tenth turn, about every 200 ms, so the control can act on one
    // before the next is sent; keys posted faster could run past the tab. The direction is worked
    // out anew each time, so an overshoot turns back. After 100 turns it gives up without
    // reporting, and the caller's lookups on the page have to notice.
    for (int i = 0; i < 100 && SendMessageA(tabs, TCM_GETCURSEL, 0, 0) != index; ++i) {
        if (i % 10 == 0)
            harness::PostKey(tabs,
                             SendMessageA(tabs, TCM_GETCURSEL, 0, 0) < index ? VK_RIGHT : VK_LEFT);
        Sleep(20);
    }
    // Gives the new page time to show its controls, since callers at once look for visible ones.
    Sleep(200);
}

// Polls for about four seconds. The tests use it on Apply: enabled means the panel has noticed a
// change, disabled again means the change has been stored.
bool WaitEnabled(HWND w, bool enabled)
{
    for (int i = 0; i < 200; ++i) {
        if ((IsWindowEnabled(w) != FALSE) == enabled) return true;
        Sleep(20);
    }
    return false;
}

std::string Record(const std::string& pkg, const std::string& name, const std::string& value)
{
    // Each field, the value included, ends with byte 1, so a search for the value 50 can't match
    // 500. The line end is left out: searches don't need it, and callers that write a whole file
    // add it.
    return pkg + '\x01' + name + '\x01' + value + '\x01';
}

// The 3D tab stores the automatic camera's absent settings with their defaults when the panel
// opens; what the user changed is the rest.
std::string WithoutCameraDefaults(const std::string& prefs)
{
    // Left without a closing separator so that it works as a prefix: AutoCameraFloor and
    // AutoCameraAngle both match.
    const std::string camera = std::string("StdCommon") + '\x01' + "AutoCamera";
    std::string rest;
    for (size_t at = 0; at < prefs.size();) {
        size_t end = prefs.find("\r\n", at);
        // The line end stays with its line, so kept lines are copied byte for byte. The missing
        // line end is tested first because npos + 2 would wrap round to 1 and send the loop back
        // to the start of the text.
        end = end == std::string::npos ? prefs.size() : end + 2;
        const std::string line = prefs.substr(at, end - at);
        if (line.rfind(camera, 0) != 0) rest += line;
        at = end;
    }
    return rest;
}

void Keep(HWND popup, const std::string& name)
{
    // Lets the last click or tab change be painted before the picture is taken.
    Sleep(200);
    harness::Capture shot = harness::CaptureWindow(popup);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/" + name + ".bmp"));
}

// One run of the panel in its own sandbox. A constructor can't use ASSERT, so a failed start just
// leaves popup null, and each test checks that before anything else.
struct PanelRun {
    explicit PanelRun(const std::string& prefs = "")
    {
        if (!sandbox.Ok()) return;
        if (!prefs.empty()) {
            std::filesystem::create_directories(sandbox.UserDataDir());
            // Written before the launch so that the program starts with these settings. The
            // temporary stream is closed at the end of the statement, and binary mode keeps the
            // records' line ends from being translated.
            std::ofstream(PrefFile(), std::ios::binary) << prefs;
        }
        p = harness::Launch(sandbox.Exe());
        popup = p.handle ? harness::WaitForWindow(p, "zr-popup") : nullptr;
        // A panel without a tab control leaves tabs null, which the single page test expects.
        if (popup) tabs = harness::WaitForChild(popup, "SysTabControl32", 2000);
    }
    // Runs before the members are destroyed, so the process is ended before its sandbox goes, also
    // when a test stops early at an ASSERT.
    ~PanelRun() { harness::Kill(p); }
    std::string PrefFile() const { return sandbox.UserDataDir() + "\\pref.dat"; }
    std::string Prefs() const { return harness::ReadTextFile(PrefFile()); }
    harness::Sandbox sandbox {ProbePath(), gProgramPath};
    harness::Process p;
    HWND popup = nullptr;
    HWND tabs = nullptr;
};

}  // namespace

TEST(ControlPanelE2E, ChangesAreStoredByApplyAndOkAndEachTabIsShown)
{
    PanelRun run;
    ASSERT_NE(run.popup, nullptr) << "no panel from " << ProbePath();
    ASSERT_NE(run.tabs, nullptr);
    EXPECT_EQ(harness::WindowText(run.popup), "Control panel");
    ASSERT_EQ(SendMessageA(run.tabs, TCM_GETITEMCOUNT, 0, 0), 4);
    HWND apply = harness::VisibleWithText(run.popup, "Button", "Apply");
    ASSERT_NE(apply, nullptr);
    // The starting point for the waits below: if Apply were enabled from the start, waiting for it
    // would prove nothing.
    EXPECT_FALSE(IsWindowEnabled(apply));
    EXPECT_NE(harness::VisibleWithText(run.popup, "Button", "Browse..."), nullptr);
    Keep(run.popup, "control-panel-general");

    // Counting prices: Apply offers itself, and stores it.
    HWND price =
        harness::VisibleWithText(run.popup, "Button", "Show the drawing's price in the status bar");
    ASSERT_NE(price, nullptr);
    ClickBox(price);
    ASSERT_TRUE(WaitEnabled(apply, true));
    harness::MouseClickCentre(apply);
    // pref.dat is read only after Apply has gone grey again, otherwise the file might still hold
    // the old settings.
    ASSERT_TRUE(WaitEnabled(apply, false));
    EXPECT_NE(run.Prefs().find(Record("ZR", "CountPrice", "1")), std::string::npos) << run.Prefs();

    ClickTab(run.tabs, 1);
    HWND slow = harness::VisibleWithText(run.popup, "Button", "Slow");
    ASSERT_NE(slow, nullptr);
    Keep(run.popup, "control-panel-display");
    ClickBox(slow);
    ASSERT_TRUE(WaitEnabled(apply, true));

    ClickTab(run.tabs, 2);
    HWND autoHeight = harness::VisibleWithText(run.popup, "Button", "Automatic height");
    ASSERT_NE(autoHeight, nullptr);
    EXPECT_EQ(SendMessageA(autoHeight, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Only visible controls count, so the combo boxes of the other tabs don't add to the three.
    EXPECT_EQ(harness::VisibleDescendants(run.popup, "ComboBox").size(), 3u);
    Keep(run.popup, "control-panel-3d");
    ClickBox(harness::VisibleWithText(run.popup, "Button", "Show a floor"));

    ClickTab(run.tabs, 3);
    std::vector<HWND> combos = harness::VisibleDescendants(run.popup, "ComboBox");
    ASSERT_EQ(combos.size(), 1u);
    // The stored quality is none: 85, shown as "High"; one up is "Medium", 50.
    EXPECT_EQ(SendMessageA(combos[0], CB_GETCURSEL, 0, 0), 2);
    std::vector<HWND> edits = harness::VisibleDescendants(run.popup, "Edit");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(harness::FieldText(edits[0]), "85");
    harness::PostKey(combos[0], VK_UP);
    // The number field follows the combo box only after the posted key has been handled, so it is
    // polled for up to four seconds.
    for (int i = 0; i < 200 && harness::FieldText(edits[0]) != "50"; ++i) Sleep(20);
    EXPECT_EQ(harness::FieldText(edits[0]), "50");
    EXPECT_EQ(SendMessageA(combos[0], CB_GETCURSEL, 0, 0), 1);
    Keep(run.popup, "control-panel-jpg");

    harness::MouseClickCentre(harness::VisibleWithText(run.popup, "Button", "OK"));
    // The exit is awaited before the file is read, so everything OK stores is in it.
    EXPECT_EQ(harness::WaitForExit(run.p), 0u);
    const std::string prefs = run.Prefs();
    EXPECT_NE(prefs.find(Record("StdCommon", "JpgCompression", "50")), std::string::npos) << prefs;
    EXPECT_NE(prefs.find(Record("ZR", "HelpTextSpeed", "Slow")), std::string::npos) << prefs;
    // Not touched by this test, like the camera angle of 45 below: untouched settings are expected
    // in the file too.
    EXPECT_NE(prefs.find(Record("ZR", "UseDefault_curpath", "0")), std::string::npos) << prefs;
    EXPECT_NE(prefs.find(Record("StdCommon", "AutoCameraFloor", "0")), std::string::npos) << prefs;
    EXPECT_NE(prefs.find(Record("StdCommon", "AutoCameraAngle", "45")), std::string::npos) << prefs;
}

TEST(ControlPanelE2E, CancelAndTheCloseBoxStoreNothing)
{
    PanelRun run(Record("ZR", "CountPrice", "1") + "\r\n");
    ASSERT_NE(run.popup, nullptr) << "no panel from " << ProbePath();
    HWND price =
        harness::VisibleWithText(run.popup, "Button", "Show the drawing's price in the status bar");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(SendMessageA(price, BM_GETCHECK, 0, 0), BST_CHECKED);
    ClickBox(price);
    HWND apply = harness::VisibleWithText(run.popup, "Button", "Apply");
    // Shows that the panel has noticed the click; without this, Cancel might have had no change to
    // drop.
    ASSERT_TRUE(WaitEnabled(apply, true));
    harness::MouseClickCentre(harness::VisibleWithText(run.popup, "Button", "Cancel"));
    EXPECT_EQ(harness::WaitForExit(run.p), 0u);
    // The whole file is compared, not searched, so an extra record fails as well as a changed one.
    EXPECT_EQ(WithoutCameraDefaults(run.Prefs()), Record("ZR", "CountPrice", "1") + "\r\n");
}

TEST(ControlPanelE2E, TheGermanPanel)
{
    PanelRun run(Record("ZR", "Language", "german") + "\r\n");
    ASSERT_NE(run.popup, nullptr) << "no panel from " << ProbePath();
    EXPECT_EQ(harness::WindowText(run.popup), "Systemsteuerung");
    ASSERT_NE(run.tabs, nullptr);
    EXPECT_NE(harness::VisibleWithText(run.popup, "Button", "Abbrechen"), nullptr);
    EXPECT_NE(harness::VisibleWithText(run.popup, "Button", "Durchsuchen..."), nullptr);
    Keep(run.popup, "control-panel-german");
    ClickTab(run.tabs, 1);
    EXPECT_NE(harness::VisibleWithText(run.popup, "Button", "Langsam"), nullptr);
    // The first page's button must be gone from view once the second tab is chosen.
    EXPECT_EQ(harness::VisibleWithText(run.popup, "Button", "Durchsuchen..."), nullptr);
    Keep(run.popup, "control-panel-display-german");
    // The same message the close box leads to; it must end the program normally and leave the
    // settings as they were.
    PostMessageA(run.popup, WM_CLOSE, 0, 0);
    EXPECT_EQ(harness::WaitForExit(run.p), 0u);
    EXPECT_EQ(WithoutCameraDefaults(run.Prefs()), Record("ZR", "Language", "german") + "\r\n");
}

// The level shown is the one in effect: OK without a change of level stores none and rebuilds
// nothing (a rebuild would reopen the panel after OK).
TEST(ControlPanelE2E, TheSinglePagePanelStoresWhatItShows)
{
    PanelRun run(Record("ZR", "UseOldControlPanel", "1") + "\r\n");
    ASSERT_NE(run.popup, nullptr) << "no panel from " << ProbePath();
    EXPECT_EQ(harness::WindowText(run.popup), "Control panel");
    EXPECT_EQ(run.tabs, nullptr);
    HWND apply = harness::VisibleWithText(run.popup, "Button", "Apply");
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(IsWindowEnabled(apply));
    // Drawings are always compressed: the switch shows it and is greyed.
    HWND compression = harness::VisibleWithText(run.popup, "Button", "Compress drawing files");
    ASSERT_NE(compression, nullptr);
    EXPECT_EQ(SendMessageA(compression, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(compression));
    // OK, Cancel and Apply side by side at the right.
    RECT ok {}, cancel {}, applied {};
    GetWindowRect(harness::VisibleWithText(run.popup, "Button", "OK"), &ok);
    GetWindowRect(harness::VisibleWithText(run.popup, "Button", "Cancel"), &cancel);
    GetWindowRect(apply, &applied);
    // A window rectangle's right edge lies just outside the window, so the gap is exactly six
    // pixels: OK ending at 300 puts Cancel at 306.
    EXPECT_EQ(cancel.left, ok.right + 6);
    EXPECT_EQ(applied.left, cancel.right + 6);
    Keep(run.popup, "control-panel-single");

    HWND slow = harness::VisibleWithText(run.popup, "Button", "Slow");
    ASSERT_NE(slow, nullptr);
    ClickBox(slow);
    ASSERT_TRUE(WaitEnabled(apply, true));
    harness::MouseClickCentre(harness::VisibleWithText(run.popup, "Button", "OK"));
    EXPECT_EQ(harness::WaitForExit(run.p), 0u);
    const std::string prefs = run.Prefs();
    EXPECT_NE(prefs.find(Record("ZR", "HelpTextSpeed", "Slow")), std::string::npos) << prefs;
    // The record has the opposite sense to the switch: compression shown as on is stored as 0.
    EXPECT_NE(prefs.find(Record("ZR", "NoCompress", "0")), std::string::npos) << prefs;
    // Searched without a value, so a stored level of any kind fails the test.
    EXPECT_EQ(prefs.find(std::string("ZR") + '\x01' + "UserLevel"), std::string::npos) << prefs;
}
