// The shipped editions' toolbox and status bar feedback, as their user meets them (installed as
// ./run installs them, started as a new user, English unless said): on Dravik Design a toolbox
// entry's hover frame goes when the pointer jumps from it straight onto the plan; a status text cut
// by its part shows whole as a tip, on Dravik Design and on the full edition in German, and a
// placed object's tip showing the same text does not stay on the plan with the pointer there; on
// the full edition the strip's Select in a rectangle gives up the object in hand and its toolbox
// entry no longer looks chosen; a description the calculation cuts shows whole as a tip. Pictures
// go to artifacts/shippedhover.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/quotation.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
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
    // German: a user who planned in German before (as the control panel leaves it); prefs: what
    // else the control panel left.
    void Start(harness::Edition edition, bool german = false,
               std::vector<std::array<std::string, 3>> prefs = {})
    {
        fs::create_directories(kArtifacts);
        if (german) prefs.push_back({"ZR", "Language", "german"});
        run_ = std::make_unique<shipped::Run>(edition, std::vector<std::string> {}, prefs);
        ASSERT_TRUE(run_->Ready()) << run_->Why();
        ASSERT_TRUE(german ? run_->ContinueInGerman().empty() : run_->ContinueInEnglish())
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

    // The Lights page's Spot let go on the bare plan is refused, and the refusal is longer than the
    // status bar's first part. The pointer resting on that part shows the whole refusal as a tip
    // of the program; resting on the scale's part, whose text fits, it shows none.
    void CutStatusTextShowsWhole(const std::string& page, const std::string& rackCaption,
                                 const std::string& spotCaption, const std::string& refused,
                                 const std::string& scaleWord, const std::string& shot)
    {
        ASSERT_TRUE(run_->ShowPage({page}, rackCaption))
            << "no " << page << " page" << Shown(shot + "-page");
        const POINT rack = run_->Entry(rackCaption);
        POINT spot {-1, -1};
        for (const RECT& r : run_->Captions(spotCaption))
            if (std::abs((r.top + r.bottom) / 2 - rack.y) < 6 && r.left > rack.x + 20)
                spot = planner::Centre(r);
        ASSERT_GE(spot.x, 0) << "the page shows no " << spotCaption << " beside the " << rackCaption
                             << Shown(shot + "-spot");
        const HWND window = run_->Window();
        const DWORD pid = run_->Process().pid;
        const RECT screen {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        const POINT centre = PlanCentre();
        plankit::Drop(*run_, spot, centre);
        std::string refusal;
        WaitUntil([&] {
            return !(refusal = planner::StatusPartStartingWith(window, pid, refused)).empty();
        });
        ASSERT_FALSE(refusal.empty())
            << "the refused spot left no word in the status bar" << Shown(shot + "-no-refusal");
        const RECT first = planner::StatusPartRect(window, pid, 0),
                   scale = planner::StatusPartRect(window, pid, 1);
        ASSERT_GT(first.right, first.left) << "the status bar's parts could not be read";
        ASSERT_FALSE(planner::StatusPartStartingWith(window, pid, scaleWord).empty())
            << "the status bar shows no scale" << Shown(shot + "-no-scale");

        // Over the plan, then onto the first part, where the pointer rests.
        planner::PointTo(centre.x + 30, centre.y + 30);
        planner::PointTo(first.left + 40, (first.top + first.bottom) / 2);
        std::string tip;
        WaitUntil([&] { return !(tip = plankit::TipOver(window, screen)).empty(); }, 5000);
        harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                          (kArtifacts / (shot + "-tip.png")).string());
        EXPECT_EQ(tip, refusal) << "resting on the cut refusal, the tip does not show it whole; "
                                << "the first part reads '"
                                << planner::StatusPartStartingWith(window, pid, "") << "'"
                                << Shown(shot + "-tip-wrong");
        // The part took the bar's free width for it: the refusal is read whole in the bar too.
        EXPECT_EQ(plankit::StatusUnreadable(window, refusal), "") << Shown(shot + "-unread");

        // The scale's part: the first part's tip goes, and no other comes in its place.
        planner::PointTo(scale.left + 20, (scale.top + scale.bottom) / 2);
        WaitUntil([&] { return plankit::TipOver(window, screen) != refusal; }, 5000);
        Sleep(1000);
        EXPECT_EQ(plankit::TipOver(window, screen), "")
            << "resting on the scale, whose text fits its part, shows a tip"
            << Shown(shot + "-scale-tip");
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

TEST_F(ShippedHoverE2E, AStatusTextCutByItsPartShowsWholeAsATip)
{
    ASSERT_NO_FATAL_FAILURE(Start(harness::Edition::Design));
    CutStatusTextShowsWhole("Lights", "Spot rack", "Spot", "Spot was not placed", "Scale", "cut");
}

// The same on the full edition in German.
TEST_F(ShippedHoverE2E, AStatusTextCutByItsPartShowsWholeAsATipInGerman)
{
    ASSERT_NO_FATAL_FAILURE(Start(harness::Edition::Full, true));
    CutStatusTextShowsWhole("Leuchten", "Strahlerschiene", "Strahler",
                            "Strahler wurde nicht platziert", "Ma", "cut-de");
}

// A Kelmar II stand let go low on the plan of Dravik Design and chosen: its message is both its
// tip on the plan and, once the pointer has rested on it, the status bar's first text, which the
// part cuts. Tips are set slow in the control panel. The pointer rests on the stand's rim until its
// tip shows there, then goes on at a hand's pace (not the fast move that takes a tip away) to the
// first part and rests: the stand's tip does not stay on the plan, and a tip shown then lies at
// the pointer.
TEST_F(ShippedHoverE2E, AnObjectsTipStaysNotOnThePlanWhileThePointerRestsOnItsStatusText)
{
    ASSERT_NO_FATAL_FAILURE(
        Start(harness::Edition::Design, false, {{"ZR", "HelpTextSpeed", "Slow"}}));
    ASSERT_TRUE(run_->ShowPage({"Product range", "Pavonex free-standing"}, "Kelmar II"))
        << "no Pavonex free-standing page" << Shown("stand-page");
    const POINT entry = run_->Entry("Kelmar II");
    ASSERT_GE(entry.x, 0) << "the page offers no Kelmar II" << Shown("stand-entry");
    const HWND window = run_->Window();
    const DWORD pid = run_->Process().pid;
    const RECT plan = run_->Plan();
    const POINT low {plan.left + 100, plan.bottom - 150};
    const harness::Capture bare = planner::Painted(run_->Canvas());
    plankit::Drop(*run_, entry, low);
    planner::PointTo(low.x + 300, low.y - 300);
    // Its plan round the point it was let go at; its elevation goes elsewhere.
    const RECT stand =
        plankit::Added(run_->Canvas(), bare, RECT {low.x - 50, low.y - 50, low.x + 50, low.y + 50});
    ASSERT_GT(stand.right, stand.left) << "nothing drawn where it was let go" << Shown("stand");
    const POINT rim {stand.left + 1, (stand.top + stand.bottom) / 2};
    planner::ClickAt(rim);
    const RECT onPlan {stand.left - 20, stand.top - 20, stand.right + 200, stand.bottom + 60};
    std::string tip;
    WaitUntil([&] { return !(tip = plankit::TipOver(window, onPlan)).empty(); }, 8000);
    ASSERT_EQ(tip.rfind("Kelmar stand", 0), 0u)
        << "resting on the stand shows not its tip" << Shown("stand-tip");
    // A while on it: the way down then takes the time a hand takes.
    Sleep(700);

    const RECT first = planner::StatusPartRect(window, pid, 0);
    ASSERT_GT(first.right, first.left) << "the status bar's parts could not be read";
    const POINT rest {first.left + 40, (first.top + first.bottom) / 2};
    planner::PointTo(rest.x, rest.y);
    std::string message;
    WaitUntil([&] {
        return !(message = planner::StatusPartStartingWith(window, pid, "Kelmar stand")).empty();
    });
    ASSERT_FALSE(message.empty()) << "the chosen stand's message is not in the status bar: '"
                                  << planner::StatusPartStartingWith(window, pid, "") << "'"
                                  << Shown("stand-message");
    WaitUntil([&] { return plankit::TipOver(window, onPlan).empty(); }, 8000);
    Sleep(600);
    EXPECT_EQ(plankit::TipOver(window, onPlan), "")
        << "with the pointer on the status bar, the stand's tip stays on the plan"
        << Shown("stand-tip-stays");
    const RECT screen {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT atPointer {rest.x - 10, rest.y - 80, rest.x + 10, rest.y + 80};
    EXPECT_EQ(plankit::TipOver(window, screen), plankit::TipOver(window, atPointer))
        << "a tip lies away from the pointer" << Shown("stand-tip-away");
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

// The shipped sample kitchen opened on Dravik Design and its calculation shown: the pointer rests
// on the longest description, which its column cuts, and the tip shows it whole; moved onto the
// row's article, which fits, the tip goes and none comes.
TEST_F(ShippedHoverE2E, ACutDescriptionOfTheCalculationShowsWholeAsATip)
{
    ASSERT_NO_FATAL_FAILURE(Start(harness::Edition::Design));
    const fs::path copy = kArtifacts / "tip-kitchen.zr";
    std::error_code ignored;
    fs::remove(copy, ignored);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "std" / "samples" / "kitchen.zr",
                  copy);
    ASSERT_TRUE(ChooseMenuEntry(run_->Process(), run_->Window(), "&File", "&New"));
    ASSERT_TRUE(WaitUntil([&] { return !WaitForPopupMenu(run_->Process().pid, 0); }, 30000));
    ASSERT_TRUE(run_->Open(copy)) << "the sample kitchen did not open" << Shown("calc-open");
    HWND calc = shipped::OpenCalculation(*run_);
    ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing" << Shown("calc-none");
    HWND sheet = quotation::Quotation::Sheet(calc, 0);
    ASSERT_NE(sheet, nullptr) << Shown("calc-no-sheet");
    int row = -1;
    std::string description, article;
    WaitUntil(
        [&] {
            const auto rows = plankit::SheetRows(sheet);
            for (size_t r = 1; r < rows.size(); r++)
                if (rows[r].size() > 2 && rows[r][1].size() > 3 &&
                    rows[r][2].size() > description.size()) {
                    row = int(r);
                    article = rows[r][1];
                    description = rows[r][2];
                }
            return description.size() > 50;
        },
        quotation::kSlowMs);
    ASSERT_GT(description.size(), 50u)
        << "no long description in the calculation" << Shown("calc-short");
    const RECT screen {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    POINT on {quotation::kColumnX[2] + 60, quotation::RowY(row)};
    ClientToScreen(sheet, &on);
    planner::PointTo(on.x - 4, on.y);
    planner::PointTo(on.x, on.y);
    std::string tip;
    WaitUntil([&] { return !(tip = plankit::TipOver(calc, screen)).empty(); }, 5000);
    harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                      (kArtifacts / "calc-description-tip.png").string());
    EXPECT_EQ(tip, description) << "resting on the cut description shows not its whole text"
                                << Shown("calc-no-tip");
    // Still there a while later, the pointer resting.
    EXPECT_EQ(plankit::TipMissed(calc, description, 2500), 0)
        << "the description's tip went or flickered with the pointer resting"
        << Shown("calc-tip-gone");

    POINT off {quotation::kColumnX[1] + 10, quotation::RowY(row)};
    ClientToScreen(sheet, &off);
    planner::PointTo(off.x, off.y);
    WaitUntil([&] { return plankit::TipOver(calc, screen).empty(); }, 5000);
    Sleep(1000);
    EXPECT_EQ(plankit::TipOver(calc, screen), "")
        << "on the article " << article << ", which fits, a tip shows" << Shown("calc-tip-stays");
    EXPECT_TRUE(shipped::CloseWith(calc, "Close"));
}

}  // namespace shippedhovere2e
