// Texts of Dravik Design's own windows read as its user reads them. The German control panel,
// opened from Datei > Systemsteuerung..., shows "Zuletzt verwendete Dateien im Men\374 Datei" as
// the system writes it, whole and without a gap inside "Zuletzt" (drawn a letter at a time it read
// "Zuletz t"). Pictures go to artifacts/shippedlabels.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/inkprofile.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"

namespace shippedlabels {

using namespace inkprofile;
using mainwin::WaitUntil;

const std::filesystem::path kArtifacts = std::filesystem::absolute("artifacts/shippedlabels");

// The program's visible popup with the title, or null after the time.
HWND ShownPopup(DWORD pid, const std::string& title, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w && !found;
                 w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == pid && IsWindowVisible(w) && harness::WindowText(w) == title)
                    found = w;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// Where the label stands outside one of the windows that hold it, up to the top-level window
// (the part of it a user cannot see); "" when each holds it whole.
std::string CutBy(HWND label, HWND top)
{
    RECT l {};
    GetWindowRect(label, &l);
    for (HWND w = GetParent(label); w; w = w == top ? nullptr : GetParent(w)) {
        RECT c {};
        GetClientRect(w, &c);
        MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&c), 2);
        if (l.left < c.left || l.top < c.top || l.right > c.right || l.bottom > c.bottom)
            return harness::ClassName(w) + " \"" + harness::WindowText(w) + "\"";
    }
    return "";
}

// German chosen in the English control panel, as a user changes the language: the main window
// built anew in German. Empty, or what went wrong.
std::string GermanFromThePanel(shipped::Run& run)
{
    if (!run.ContinueInEnglish()) return "the flag dialog did not go with English";
    if (!run.Menu('F', {"&Control Panel..."})) return "File > Control Panel... is missing";
    HWND panel = ShownPopup(run.Process().pid, "Control panel", 60000);
    if (!panel) return "the control panel did not open";
    std::vector<HWND> combos;
    std::vector<std::string> languages;
    WaitUntil([&] {
        combos = harness::VisibleDescendants(panel, "ComboBox");
        languages = combos.empty() ? std::vector<std::string> {} : shipped::ListTexts(combos[0]);
        return !languages.empty();
    });
    const auto german = std::find(languages.begin(), languages.end(), "German");
    if (german == languages.end()) return "the control panel offers no German";
    shipped::ChooseByKeys(combos[0], LRESULT(german - languages.begin()));
    if (!shipped::CloseWith(panel, "OK")) return "the control panel stayed";
    if (!run.FindWindowAgain()) return "no main window after the change of language";
    return "";
}

// The German control panel opened from Datei > Systemsteuerung... of the run: the label of the
// recent files whole in the panel, as the system draws it. The picture is kept under the name.
void ExpectTheRecentFilesLabelWhole(shipped::Run& run, const std::string& name)
{
    const DWORD pid = run.Process().pid;
    const std::string text = "Zuletzt verwendete Dateien im Men\xfc Datei";
    HWND panel = nullptr, label = nullptr;
    for (int attempt = 0; attempt < 2 && !panel; attempt++) {
        ASSERT_TRUE(run.Menu('D', {"S&ystemsteuerung..."}))
            << "Datei has no Systemsteuerung...; shown: " << harness::Seen(pid);
        panel = ShownPopup(pid, "Systemsteuerung", 60000);
    }
    const bool found = panel && WaitUntil(
                                    [&] {
                                        label = harness::VisibleWithText(panel, "Static", text);
                                        return label != nullptr;
                                    },
                                    20000);
    if (!found) {
        harness::SaveShot(harness::CaptureWindow(panel ? panel : run.Window()),
                          (kArtifacts / (name + "-no-panel.png")).string());
        FAIL() << "no control panel showing \"" << text << "\"; shown: " << harness::Seen(pid);
    }
    const harness::Capture shot = planner::Still(panel);
    const std::string picture = (kArtifacts / (name + ".png")).string();
    harness::SaveShot(shot, picture);

    EXPECT_EQ(CutBy(label, panel), "") << "the label stands outside the window that holds it "
                                       << "(picture: " << picture << ")";
    const std::string shown = LabelProfile(shot, panel, label);
    ASSERT_FALSE(shown.empty()) << "the label shows no ink (picture: " << picture << ")";
    bool same = false;
    const std::string nearest = NearestSystemProfile(text, shown, &same);
    ASSERT_FALSE(nearest.empty()) << "the system drew the text in none of the faces";
    EXPECT_TRUE(same) << "the label's ink columns\n  " << shown
                      << "\nare no drawing of the text by the system, the nearest\n  " << nearest
                      << "\n(picture: " << picture << ")";
    EXPECT_LE(WidestGapInFirstWord(shown), WidestGapInFirstWord(nearest))
        << "a wider gap inside \"Zuletzt\" than the system leaves between its letters: " << shown
        << " against " << nearest << " (picture: " << picture << ")";

    PostMessageA(panel, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(panel); }, 10000))
        << "the control panel did not close; shown: " << harness::Seen(pid);
}

// A new user of each edition who chose German at the start, and one who changed to German in
// the control panel.
TEST(ShippedLabelsE2E, TheGermanControlPanelsRecentFilesLabelReadsWhole)
{
    std::filesystem::create_directories(kArtifacts);
    for (const harness::Edition which : {harness::Edition::Design, harness::Edition::Full}) {
        const std::string edition = which == harness::Edition::Design ? "design" : "full";
        SCOPED_TRACE(edition);
        shipped::Run run(which);
        ASSERT_TRUE(run.Ready()) << run.Why();
        const std::string started = run.ContinueInGerman();
        ASSERT_EQ(started, "") << "the first start in German";
        ExpectTheRecentFilesLabelWhole(run, edition + "-control-panel-german");
    }
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    const std::string changed = GermanFromThePanel(run);
    ASSERT_EQ(changed, "") << "German from the control panel: shown: "
                           << harness::Seen(run.Process().pid);
    ExpectTheRecentFilesLabelWhole(run, "design-control-panel-changed-to-german");
}

}  // namespace shippedlabels
