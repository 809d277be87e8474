// Dravik Design in German: a line drawn from the precise drawing page, clicked, and the Replicate
// dialog opened from the drawing's own menu on it. Its count's label shows "Anzahl der Objekte"
// as the system writes it: each word whole, no gap inside "Anzahl" (the label drew each letter at
// its measured advance and read "Anz ahl der Objekte"). Pictures go to artifacts/replicatede.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/inkprofile.h"
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/spdsettle.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/harness/inproc.h"

namespace {

using namespace mainwin;
using namespace spdpage;
using namespace inkprofile;

const fs::path kReplicateArtifacts = fs::absolute("artifacts/replicatede");
const char kCountLabel[] = "Anzahl der Objekte";

// The program's shown popups.
std::vector<HWND> ShownPopups(DWORD pid)
{
    std::vector<HWND> shown;
    for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
         w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) shown.push_back(w);
    }
    return shown;
}

}  // namespace

TEST(ReplicateGermanE2E, TheCountsLabelReadsAsOneWordPerWord)
{
    fs::create_directories(kReplicateArtifacts);
    PageRun page(kGerman);
    ASSERT_TRUE(page.Open());
    // A horizontal line by two clicks, the tool ended with Escape away from it.
    page.Pick("Line");
    const POINT a = page.At(200, 300), b = page.At(400, 300);
    planner::ClickAt(a);
    planner::PointTo(b.x, b.y);
    planner::ClickAt(b);
    const POINT nowhere = page.At(700, 600);
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    spdsettle::Settled(page);

    // The line clicked, then the drawing's menu on it: Vervielfältigen...
    const POINT on {(a.x + b.x) / 2, a.y};
    planner::ClickAt(on);
    spdsettle::Settled(page);
    const DWORD pid = page.Run().Process().pid;
    const std::string entry = "&Vervielf\xe4ltigen...";
    bool chosen = false;
    for (int attempt = 0; attempt < 3 && !chosen; attempt++) {
        harness::MouseClickAt(on.x, on.y, true);
        if (!WaitForPopupMenu(pid, 5000)) continue;
        harness::Spied shown;
        if (!harness::HighlightMenuEntry(page.Run().Window(), entry)) {
            harness::Spy(page.Run().Window(), &shown);
            ADD_FAILURE() << "the drawing's menu has no " << entry << ": "
                          << ::testing::PrintToString(harness::MenuTexts(shown.popup));
            Press(VK_ESCAPE);
            break;
        }
        for (const harness::SpiedMenuItem& item : shown.popup)
            if (item.text == entry && item.grayed) ADD_FAILURE() << entry << " is greyed";
        Press(VK_RETURN);
        chosen = true;
    }
    if (!chosen) {
        harness::SaveShot(harness::CaptureWindow(page.Run().Window()),
                          (kReplicateArtifacts / "no-menu.bmp").string());
        FAIL() << "no drawing menu with " << entry << " on the line; shown: " << harness::Seen(pid);
    }

    HWND dialog = nullptr, label = nullptr;
    const bool opened = WaitUntil(
        [&] {
            for (HWND popup : ShownPopups(pid))
                if ((label = harness::VisibleWithText(popup, "Static", kCountLabel)) != nullptr) {
                    dialog = popup;
                    return true;
                }
            return false;
        },
        15000);
    if (!opened) {
        harness::SaveShot(harness::CaptureWindow(page.Run().Window()),
                          (kReplicateArtifacts / "no-dialog.bmp").string());
        FAIL() << "no Replicate dialog with the label " << kCountLabel
               << "; shown: " << harness::Seen(pid);
    }
    const harness::Capture shot = planner::Still(dialog);
    harness::SaveShot(shot, (kReplicateArtifacts / "replicate-dialog.bmp").string());

    // The system's own drawing of the text in one of the dialogs' faces at some height is what
    // the label shows; the nearest in width is named when none is.
    const std::string shown = LabelProfile(shot, dialog, label);
    ASSERT_FALSE(shown.empty()) << "the label shows no ink";
    bool same = false;
    const std::string nearest = NearestSystemProfile(kCountLabel, shown, &same);
    ASSERT_FALSE(nearest.empty()) << "the system drew the text in none of the faces";
    const std::string picture = (kReplicateArtifacts / "replicate-dialog.png").string();
    EXPECT_TRUE(same) << "the label's ink columns\n  " << shown
                      << "\nare no drawing of the text by the system, the nearest\n  " << nearest
                      << "\n(picture: " << picture << ")";
    EXPECT_LE(WidestGapInFirstWord(shown), WidestGapInFirstWord(nearest))
        << "a wider gap inside \"Anzahl\" than the system leaves between its letters: " << shown
        << " against " << nearest << " (picture: " << picture << ")";

    PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return ShownPopups(pid).empty(); }, 10000))
        << "the dialog did not close; shown: " << harness::Seen(pid);
}
