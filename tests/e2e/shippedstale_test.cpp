// What the shipped editions leave on the screen after a step, as their new user meets them
// (started in English): on Dravik Design the empty plan is white again where the 2D drawing
// page's first message stood, Keep this page pressed with the pointer, Escape then lets go the
// connector its tab took up, and the toolbox is whole after a drawing opened from File > Recent
// files with the pointer, the status bar naming the scale it shows; on the full edition a
// camera taken from the Standard page and aimed in the plan opens its preview, and Ctrl+Z takes
// the camera back with its preview, as deleting it does. Pictures of a failure go to
// artifacts/shippedstale.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"
#include "tests/harness/installed.h"

// Named: the tests of a group are built in one unit.
namespace shippedstalee2e {

using namespace mainwin;

namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/shippedstale");

// The titles of the program's visible top-level windows, for a failure's message.
std::string VisibleTitles(shipped::Run& run)
{
    std::string titles;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == run.Process().pid && IsWindowVisible(w))
            titles += "'" + harness::WindowText(w) + "' ";
    }
    return titles;
}

void Shot(const std::string& name)
{
    fs::create_directories(kArtifacts);
    harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                      (kArtifacts / (name + ".png")).string());
}

// Started in English on a window of the standard display's size.
::testing::AssertionResult Started(shipped::Run& run)
{
    if (!run.Ready()) return ::testing::AssertionFailure() << run.Why();
    if (!run.ContinueInEnglish()) return ::testing::AssertionFailure() << "no start dialog";
    SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    return ::testing::AssertionSuccess();
}

// The points of the window's rectangle (screen) that the capture of the whole screen shows in a
// colour other than the plan's white.
std::vector<POINT> Marked(const harness::Capture& screen, RECT r)
{
    std::vector<POINT> marked;
    for (LONG y = std::max(r.top, 0L); y < r.bottom; y++)
        for (LONG x = std::max(r.left, 0L); x < r.right; x++)
            if (!harness::NearColour(screen.At(x, y), 0xFFFFFF, 24)) marked.push_back({x, y});
    return marked;
}

// Whether the rectangle of the screen shows the plan's white only within the time; the points
// marked otherwise, of the last look.
bool WhiteWithin(RECT r, DWORD timeoutMs, std::vector<POINT>* marked)
{
    return WaitUntil(
        [&] {
            *marked = Marked(harness::CaptureWindow(GetDesktopWindow()), r);
            return marked->empty();
        },
        timeoutMs);
}

// The message's Keep this page pressed with the pointer, where it stands; true once the message
// has gone.
::testing::AssertionResult PressKeepThisPage(HWND asked, POINT* pressed)
{
    HWND keep = harness::VisibleWithText(asked, "Button", "Keep this page");
    if (!keep) return ::testing::AssertionFailure() << "the message has no Keep this page";
    RECT button {};
    GetWindowRect(keep, &button);
    *pressed = planner::Centre(button);
    planner::PointTo(pressed->x, pressed->y);
    harness::MouseClickAt(pressed->x, pressed->y);
    if (!WaitUntil([&] { return !IsWindow(asked) || !IsWindowVisible(asked); }))
        return ::testing::AssertionFailure() << "the message stayed";
    return ::testing::AssertionSuccess();
}

// Dravik Design, a new drawing: System > 2D drawing tells once what the page draws; where its
// message stood after Keep this page, the empty plan shows white again.
TEST(ShippedStaleE2E, TheEmptyPlanIsWhiteWhereThe2DDrawingMessageStood)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(Started(run));
    ASSERT_TRUE(run.Menu('S', {"2D drawing"})) << "no System > 2D drawing";
    HWND asked = harness::WaitForDialogWithButton(run.Process(), "Keep this page", 20000);
    if (!asked) Shot("no-2d-message");
    ASSERT_NE(asked, nullptr) << "the 2D drawing page told nothing; shown: " << VisibleTitles(run);
    RECT stood {};
    GetWindowRect(asked, &stood);
    // Pressed with the pointer, which then goes on over the plan towards its corner.
    POINT pressed {};
    ASSERT_TRUE(PressKeepThisPage(asked, &pressed));
    const bool shown = WaitUntil([&] { return !run.Captions("Rectangle").empty(); }, 20000);
    if (!shown) Shot("no-2d-page");
    ASSERT_TRUE(shown) << "the 2D drawing page does not show; shown: " << VisibleTitles(run);
    planner::Still(run.Toolbox());
    const RECT plan = run.Plan();
    for (int step = 1; step <= 8; step++)
        planner::PointTo(pressed.x + (plan.right - 20 - pressed.x) * step / 8,
                         pressed.y + (plan.bottom - 20 - pressed.y) * step / 8);
    // Of the message's place, what lies on the plan.
    RECT onPlan {};
    ASSERT_TRUE(IntersectRect(&onPlan, &stood, &plan)) << "the message stood beside the plan";
    std::vector<POINT> marked;
    const bool white = WhiteWithin(onPlan, 10000, &marked);
    if (!white) Shot("2d-message-left");
    EXPECT_TRUE(white) << marked.size() << " marked points where the message stood, the first at "
                       << (marked.empty() ? 0 : marked[0].x) << ","
                       << (marked.empty() ? 0 : marked[0].y) << "; shown: " << VisibleTitles(run);
}

// The text of the program's tip that shows now, or "".
std::string TipText()
{
    for (HWND tip = FindWindowExA(nullptr, nullptr, "zr-tooltip", nullptr); tip;
         tip = FindWindowExA(nullptr, tip, "zr-tooltip", nullptr))
        if (IsWindowVisible(tip)) return harness::WindowText(tip);
    return "";
}

// The middle of the toolbox's tab whose tip names the page, found as a user finds it: the
// pointer rests on the tab strip (the toolbox's right 32 pixels) from the top down.
bool FindTab(shipped::Run& run, const std::string& page, POINT* at, std::string* tips)
{
    RECT box {};
    GetWindowRect(run.Toolbox(), &box);
    for (LONG y = box.top + 10; y < box.bottom; y += 20) {
        const POINT p {box.right - 16, y};
        planner::PointTo(p.x, p.y);
        std::string tip;
        WaitUntil([&] { return !(tip = TipText()).empty(); }, 1500);
        if (tip == page) {
            *at = p;
            return true;
        }
        if (!tip.empty() && tips->find("'" + tip + "'") == std::string::npos)
            *tips += "'" + tip + "' ";
    }
    return false;
}

// Dravik Design, a new drawing: the 2D drawing tab clicked takes up its connector, as its page's
// first entry; after the page's first message, answered Keep this page with the pointer, Escape
// lets the connector go, and nothing follows the pointer over the plan.
TEST(ShippedStaleE2E, EscapeLetsGoTheConnectorThe2DDrawingTabTookUpAfterItsMessage)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(Started(run));
    POINT tab {};
    std::string tips;
    ASSERT_TRUE(FindTab(run, "2D drawing", &tab, &tips))
        << "no tab is named 2D drawing; the tabs' tips: " << tips;
    harness::MouseClickAt(tab.x, tab.y);
    HWND asked = harness::WaitForDialogWithButton(run.Process(), "Keep this page", 20000);
    if (!asked) Shot("no-2d-message-from-tab");
    ASSERT_NE(asked, nullptr) << "the 2D drawing tab told nothing; shown: " << VisibleTitles(run);
    POINT pressed {};
    ASSERT_TRUE(PressKeepThisPage(asked, &pressed));
    const RECT plan = run.Plan();
    const POINT rest {(plan.left + plan.right) / 2, (plan.top + plan.bottom) / 2};
    for (int step = 1; step <= 6; step++)
        planner::PointTo(pressed.x + (rest.x - pressed.x) * step / 6,
                         pressed.y + (rest.y - pressed.y) * step / 6);
    Press(VK_ESCAPE);
    for (int step = 1; step <= 4; step++) planner::PointTo(rest.x + 15 * step, rest.y + 10 * step);
    const POINT end {rest.x + 60, rest.y + 40};
    const RECT around {end.x - 150, end.y - 150, end.x + 150, end.y + 150};
    std::vector<POINT> marked;
    // The plan is empty: around the pointer it shows white once nothing is in hand.
    const bool white = WhiteWithin(around, 5000, &marked);
    if (!white) Shot("connector-after-escape");
    EXPECT_TRUE(white) << marked.size() << " marked points around the pointer after Escape, the "
                       << "first at " << (marked.empty() ? 0 : marked[0].x) << ","
                       << (marked.empty() ? 0 : marked[0].y) << "; in front: '"
                       << harness::WindowText(GetForegroundWindow())
                       << "'; shown: " << VisibleTitles(run);
}

// The entry of the menu the program shows now whose text holds the part, or "".
std::string ShownEntry(shipped::Run& run, const std::string& part)
{
    std::string entry;
    WaitUntil([&] {
        harness::Spied shown;
        if (harness::Spy(run.Window(), &shown))
            for (const std::string& text : harness::MenuTexts(shown.popup))
                if (text.find(part) != std::string::npos) entry = text;
        return !entry.empty();
    });
    return entry;
}

// File > Recent files chosen with the pointer, and its entry that names the drawing; true once the
// title names it and the program's questions are answered.
::testing::AssertionResult OpenFromRecentFiles(shipped::Run& run, const std::string& name)
{
    run.Focus();
    AltLetter('F');
    if (!WaitForPopupMenu(run.Process().pid, 5000))
        return ::testing::AssertionFailure() << "no File menu";
    if (!harness::ClickMenuEntry(run.Window(), "&Recent files"))
        return ::testing::AssertionFailure() << "File > Recent files is not there";
    const std::string entry = ShownEntry(run, name);
    if (entry.empty())
        return ::testing::AssertionFailure() << "the recent files do not list " << name;
    if (!harness::ClickMenuEntry(run.Window(), entry))
        return ::testing::AssertionFailure() << "no entry " << entry;
    if (!harness::WaitForText(run.Window(), name))
        return ::testing::AssertionFailure() << "the drawing " << name << " did not open";
    planner::Answers(run.Window());
    return ::testing::AssertionSuccess();
}

// The shipped arrangement "garage wall" copied afresh into the artifacts under the name and
// opened with File > Open..., on a window of the standard display's size.
::testing::AssertionResult OpenGarageWall(shipped::Run& run, const char* name)
{
    fs::create_directories(kArtifacts);
    const fs::path saved = kArtifacts / name;
    std::error_code ignored;
    fs::remove(saved, ignored);
    fs::copy_file(fs::path(run.Installation().Home()) / "dravik" / "arrangements" /
                      "storage rooms" / "garage wall.zr",
                  saved);
    if (!run.Open(saved))
        return ::testing::AssertionFailure() << "File > Open did not open " << saved;
    SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    return ::testing::AssertionSuccess();
}

// Dravik Design: a furnished drawing (a shipped arrangement, copied) opened with File > Open...,
// a new one made, and the first opened again from File > Recent files with the pointer; the
// toolbox shows its page as it showed it at the start.
TEST(ShippedStaleE2E, TheToolboxIsWholeAfterADrawingOpenedFromTheRecentFiles)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(Started(run));
    ASSERT_TRUE(WaitUntil([&] { return !run.Captions("Text label").empty(); }, 20000))
        << "the Standard page does not show";
    // The pointer over the plan: no tip of an entry in the picture.
    const RECT plan = run.Plan();
    planner::PointTo((plan.left + plan.right) / 2, (plan.top + plan.bottom) / 2);
    planner::Still(run.Toolbox());
    const harness::Capture before = harness::CaptureWindow(run.Toolbox());
    ASSERT_TRUE(OpenGarageWall(run, "recent-plan.zr"));
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "File > New is not there";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    ASSERT_TRUE(WaitUntil([&] {
        return harness::WindowText(run.Window()).find("recent-plan") == std::string::npos;
    })) << "the new drawing still bears the saved one's name";

    ASSERT_TRUE(OpenFromRecentFiles(run, "recent-plan"));

    harness::Capture after;
    size_t differ = 0;
    const bool whole = WaitUntil(
        [&] {
            after = harness::CaptureWindow(run.Toolbox());
            differ = 0;
            if (after.width != before.width || after.height != before.height) return false;
            for (size_t i = 0; i < after.pixels.size(); i++)
                if (!harness::NearColour(after.pixels[i], before.pixels[i], 24)) differ++;
            return differ == 0;
        },
        10000);
    if (!whole) {
        harness::SaveShot(before, (kArtifacts / "toolbox-before.png").string());
        harness::SaveShot(after, (kArtifacts / "toolbox-after-recent.png").string());
        Shot("recent-opened");
    }
    EXPECT_TRUE(whole) << differ << " points of the toolbox differ from its picture before ("
                       << after.width << " x " << after.height << " against " << before.width
                       << " x " << before.height << "); shown: " << VisibleTitles(run);
}

// Dravik Design: a drawing saved at the scale Scale > Whole drawing gave it, File > New, and the
// drawing opened again from File > Recent files: the status bar names the scale it is shown at
// (it said 1:50, a new window's, while the plan showed the saved one).
TEST(ShippedStaleE2E, AReopenedDrawingsStatusBarNamesTheScaleItIsShownAt)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(Started(run));
    const DWORD pid = run.Process().pid;
    ASSERT_TRUE(OpenGarageWall(run, "scale-plan.zr"));
    auto scale = [&] { return planner::StatusPartStartingWith(run.Window(), pid, "Scale:"); };
    ASSERT_TRUE(run.Menu('l', {"&Whole drawing"})) << "Scale > Whole drawing is not there";
    std::string whole;
    ASSERT_TRUE(WaitUntil([&] { return (whole = scale()).size() > 6 && whole != "Scale: 1:50"; }))
        << "Scale > Whole drawing left the status at '" << whole << "'";
    ASSERT_TRUE(run.Menu('F', {"&Save"})) << "File > Save is not there";
    planner::Answers(run.Window());
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "File > New is not there";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    ASSERT_TRUE(WaitUntil([&] { return scale() == "Scale: 1:50"; }))
        << "a new drawing shows '" << scale() << "'";
    ASSERT_TRUE(OpenFromRecentFiles(run, "scale-plan"));
    std::string shown;
    EXPECT_TRUE(WaitUntil([&] { return (shown = scale()) == whole; }))
        << "the reopened drawing, saved at " << whole << ", shows '" << shown << "'";
}

TEST(ShippedStaleE2E, UndoingAPlacedCameraClosesItsPreview)
{
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(Started(run));
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    const RECT plan = run.Plan();
    const POINT camera {plan.left + 500, plan.top + 400};
    const POINT target {plan.left + 300, plan.top + 300};
    run.Focus();
    planner::ClickAt(run.Entry("Camera"));
    planner::PointTo(camera.x - 20, camera.y - 20);
    planner::DragFromTo(camera, target);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    HWND preview = shipped::VisiblePopup(run, "Camera preview");
    if (!preview) Shot("no-preview");
    ASSERT_NE(preview, nullptr) << "the placed camera opened no preview; shown: "
                                << VisibleTitles(run);

    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    const bool gone = WaitUntil([&] { return !IsWindowVisible(preview); }, 20000);
    if (!gone) Shot("preview-after-undo");
    EXPECT_TRUE(gone) << "the preview stayed after Ctrl+Z took the camera back; shown: "
                      << VisibleTitles(run);
}

}  // namespace shippedstalee2e
