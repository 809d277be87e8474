// The shipped editions' toolbox feedback, as their user meets them (installed as ./run installs
// them, started as a new user, English): on Dravik Design a toolbox entry's hover frame goes when
// the pointer jumps from it straight onto the plan; on the full edition the strip's Select in a
// rectangle gives up the object in hand and its toolbox entry no longer looks chosen. Pictures go
// to artifacts/shippedhover.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"
#include "tests/harness/inproc.h"

// Named: the tests of a group are built in one unit.
namespace shippedhovere2e {

using namespace mainwin;

namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/shippedhover");

// What the screen showed instead: the program's visible windows, and a picture named here.
std::string OnScreen(DWORD pid, const std::string& name)
{
    const fs::path shot = kArtifacts / (name + ".png");
    fs::create_directories(kArtifacts);
    harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()), shot.string());
    return "\nshown:\n" + harness::Seen(pid) + "(" + shot.filename().string() + ")";
}

// An entry of the toolbox page as it shows: the pixels round its caption's first place, its
// frame's room included (the caption's place found again each time: the page may be laid out
// anew); empty when the page does not show the caption.
struct EntryLook {
    std::vector<unsigned> pixels;
    harness::Capture shot;
};

EntryLook LookOf(shipped::Run& run, const std::string& caption)
{
    EntryLook look;
    planner::Still(run.Toolbox());
    const std::vector<RECT> places = run.Captions(caption);
    if (places.empty()) return look;
    RECT box {};
    GetWindowRect(run.Toolbox(), &box);
    look.shot = harness::CaptureWindow(run.Toolbox());
    const RECT r = places.front();
    for (LONG y = r.top - 8; y < r.bottom + 34; y++)
        for (LONG x = r.left - 10; x < r.right + 12; x++)
            look.pixels.push_back(look.shot.At(x - box.left, y - box.top));
    return look;
}

// How many pixels differ between two looks of an entry (all when one was not found).
int Unlike(const EntryLook& a, const EntryLook& b)
{
    if (a.pixels.empty() || a.pixels.size() != b.pixels.size())
        return int(std::max(a.pixels.size(), b.pixels.size())) + 1;
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); i++) count += a.pixels[i] != b.pixels[i];
    return count;
}

// The entry's look once it stays as wanted (like or unlike the other look), within the time.
EntryLook WaitForLook(shipped::Run& run, const std::string& caption, const EntryLook& other,
                      bool like, DWORD timeoutMs = 10000)
{
    EntryLook now;
    WaitUntil([&] { return (Unlike(now = LookOf(run, caption), other) == 0) == like; }, timeoutMs);
    return now;
}

class ShippedHoverE2E : public ::testing::Test {
protected:
    void Start(harness::Edition edition)
    {
        fs::create_directories(kArtifacts);
        run_ = std::make_unique<shipped::Run>(edition);
        ASSERT_TRUE(run_->Ready()) << run_->Why();
        ASSERT_TRUE(run_->ContinueInEnglish())
            << "the flag dialog of the first start did not go" << Shown("start");
        SetWindowPos(run_->Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
        planner::Answers(run_->Window());
        planner::Still(run_->Window());
        run_->Focus();
    }

    std::string Shown(const std::string& name) const { return OnScreen(run_->Process().pid, name); }

    POINT PlanCentre() const
    {
        const RECT plan = run_->Plan();
        return POINT {(plan.left + plan.right) / 2, (plan.top + plan.bottom) / 2};
    }

    std::unique_ptr<shipped::Run> run_;
};

// Walls page: the pointer rests on the Wall entry, which shows its hover frame, then leaves it
// for the page's empty foot and the plan: the frame goes. Resting on it again, the pointer
// jumps in one move onto the plan: the entry looks as it did when the pointer left by the page.
TEST_F(ShippedHoverE2E, AnEntrysHoverFrameGoesWhenThePointerJumpsOntoThePlan)
{
    ASSERT_NO_FATAL_FAILURE(Start(harness::Edition::Design));
    ASSERT_TRUE(run_->ShowPage({"Walls"}, "Wall")) << "no Walls page" << Shown("frame-page");
    const POINT entry = run_->Entry("Wall");
    ASSERT_GE(entry.x, 0) << "the Walls page offers no Wall" << Shown("frame-entry");
    const POINT centre = PlanCentre();
    RECT toolbox {};
    GetWindowRect(run_->Toolbox(), &toolbox);
    const POINT foot {toolbox.left + 40, std::min<LONG>(toolbox.bottom, run_->Plan().bottom) - 30};

    planner::PointTo(centre.x, centre.y);
    const EntryLook before = LookOf(*run_, "Wall");
    planner::PointTo(entry.x - 3, entry.y);
    planner::PointTo(entry.x, entry.y);
    const EntryLook hovered = WaitForLook(*run_, "Wall", before, false);
    harness::SaveShot(hovered.shot, (kArtifacts / "frame-hovered.png").string());
    ASSERT_GT(Unlike(hovered, before), 0)
        << "the entry shows no hover frame" << Shown("frame-none");
    // Left by the page's empty foot, which takes the frame away.
    planner::PointTo(foot.x, foot.y);
    planner::PointTo(centre.x, centre.y);
    const EntryLook left = WaitForLook(*run_, "Wall", hovered, false);
    harness::SaveShot(left.shot, (kArtifacts / "frame-left-by-page.png").string());
    ASSERT_GT(Unlike(left, hovered), 0)
        << "the hover frame stays after the pointer left by the page" << Shown("frame-page-stays");

    planner::PointTo(entry.x + 3, entry.y);
    planner::PointTo(entry.x, entry.y);
    WaitForLook(*run_, "Wall", hovered, true);
    planner::PointTo(centre.x, centre.y);
    const EntryLook jumped = WaitForLook(*run_, "Wall", left, true);
    harness::SaveShot(jumped.shot, (kArtifacts / "frame-jumped.png").string());
    EXPECT_EQ(Unlike(jumped, left), 0)
        << "the Wall entry keeps its hover frame with the pointer on the plan (frame-jumped.png)"
        << Shown("frame-stays");
}

// The full edition's Standard page: the fire extinguisher taken, the pointer goes straight up to
// the strip and presses Select in a rectangle (found by its tip). The extinguisher is given up and
// its entry looks again as it did before it was taken, while the rectangle is in use and after
// Escape.
TEST_F(ShippedHoverE2E, SelectInARectangleGivesUpTheObjectInHandAndItsEntry)
{
    ASSERT_NO_FATAL_FAILURE(Start(harness::Edition::Full));
    ASSERT_TRUE(run_->ShowPage({"Standard"}, "Fire extinguisher"))
        << "no Standard page" << Shown("band-page");
    const POINT entry = run_->Entry("Fire extinguisher");
    ASSERT_GE(entry.x, 0) << "the Standard page offers no Fire extinguisher" << Shown("band-entry");
    const RECT screen {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    POINT button {-1, -1};
    std::string tips;
    for (HWND b : mainwin::StripButtons(run_->Window())) {
        RECT r {};
        GetWindowRect(b, &r);
        const POINT at = planner::Centre(r);
        planner::PointTo(at.x + 1, at.y);
        planner::PointTo(at.x, at.y);
        std::string tip;
        WaitUntil([&] { return !(tip = plankit::TipOver(run_->Window(), screen)).empty(); }, 3000);
        tips += "'" + tip + "' ";
        if (tip == "Select in a rectangle") {
            button = at;
            break;
        }
    }
    ASSERT_GE(button.x, 0) << "no strip button tells Select in a rectangle; their tips: " << tips
                           << Shown("band-strip");
    const POINT centre = PlanCentre();
    const std::string name = "Fire extinguisher";
    planner::PointTo(centre.x, centre.y);
    const EntryLook idle = LookOf(*run_, name);
    harness::SaveShot(idle.shot, (kArtifacts / "band-idle.png").string());

    planner::ClickAt(entry);
    planner::PointTo(button.x, button.y);
    const EntryLook chosen = WaitForLook(*run_, name, idle, false);
    harness::SaveShot(chosen.shot, (kArtifacts / "band-chosen.png").string());
    ASSERT_GT(Unlike(chosen, idle), 0)
        << "taking the fire extinguisher changed nothing on the page" << Shown("band-unchosen");
    planner::ClickAt(button);
    planner::PointTo(centre.x, centre.y);
    const EntryLook inUse = WaitForLook(*run_, name, idle, true);
    harness::SaveShot(inUse.shot, (kArtifacts / "band-in-use.png").string());
    EXPECT_EQ(Unlike(inUse, idle), 0)
        << "with Select in a rectangle in use the Fire extinguisher entry still looks chosen"
        << Shown("band-in-use");
    Press(VK_ESCAPE);
    planner::PointTo(centre.x + 10, centre.y + 10);
    const EntryLook ended = WaitForLook(*run_, name, idle, true);
    harness::SaveShot(ended.shot, (kArtifacts / "band-ended.png").string());
    EXPECT_EQ(Unlike(ended, idle), 0)
        << "after Escape the Fire extinguisher entry still looks chosen" << Shown("band-ended");
}

}  // namespace shippedhovere2e
