// A Sindor section dressed with a tie in Dravik Design (level 22, its first start in English), as
// a user plans one with the shipped pages alone: a section from the Sindor page in the plan, the
// page's tie holder let go on its elevation's left upright, and a tie from the free-standing page
// let go on the holder's rod, where it hangs. The plan saved, opened again and saved once more is
// read by the python reader of the drawing format (sindortie_check.py): the tie connected to the
// left-handed holder, both the same after opening again. Pictures go to artifacts/sindortie.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/unixrun.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/sindortie");

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

// The parts (screen) of what changed on the canvas between two pictures: the boxes of the changed
// pixels lying closer than the gap to each other.
std::vector<RECT> Parts(HWND canvas, const harness::Capture& before, const harness::Capture& after,
                        int gap)
{
    RECT window {};
    GetWindowRect(canvas, &window);
    const int w = after.width, h = after.height;
    std::vector<int> part(size_t(w) * size_t(h), -1);
    std::vector<RECT> parts;
    auto changed = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && after.At(x, y) != before.At(x, y);
    };
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (!changed(x0, y0) || part[size_t(y0) * size_t(w) + size_t(x0)] >= 0) continue;
            const int n = int(parts.size());
            RECT box {x0, y0, x0 + 1, y0 + 1};
            std::vector<POINT> todo {{x0, y0}};
            part[size_t(y0) * size_t(w) + size_t(x0)] = n;
            while (!todo.empty()) {
                const POINT p = todo.back();
                todo.pop_back();
                box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x + 1);
                box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y + 1);
                for (int y = p.y - gap; y <= p.y + gap; ++y)
                    for (int x = p.x - gap; x <= p.x + gap; ++x)
                        if (changed(x, y) && part[size_t(y) * size_t(w) + size_t(x)] < 0) {
                            part[size_t(y) * size_t(w) + size_t(x)] = n;
                            todo.push_back(POINT {x, y});
                        }
            }
            OffsetRect(&box, window.left, window.top);
            parts.push_back(box);
        }
    return parts;
}

bool Inside(POINT p, const RECT& r, int margin)
{
    return p.x >= r.left - margin && p.x <= r.right + margin && p.y >= r.top - margin &&
           p.y <= r.bottom + margin;
}

}  // namespace

TEST(SindorTieE2E, ATieLetGoOnASindorTieHolderHangsThereAndIsKept)
{
    std::error_code ignored;
    fs::remove_all(kArtifacts, ignored);
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Sindor"}, "Tie holder"))
        << "System > Q5 shelving > Q5 Sindor shows no Tie holder";
    Keep(run.Toolbox(), "sindor-page");

    // The section in the plan's upper left; its elevation is the tallest part it drew away from
    // there.
    const RECT plan = run.Plan();
    const POINT at {plan.left + (plan.right - plan.left) / 4, plan.top + 60};
    const harness::Capture bare = harness::CaptureWindow(run.Canvas());
    plankit::Drop(run, run.Entry("Section"), at);
    ASSERT_GT(plankit::Added(run.Canvas(), bare, plan).right, 0) << "no section in the plan";
    Sleep(500);
    const harness::Capture withSection = harness::CaptureWindow(run.Canvas());
    RECT e {};
    for (const RECT& r : Parts(run.Canvas(), bare, withSection, 12))
        if (!Inside(at, r, 12) && r.bottom - r.top > e.bottom - e.top) e = r;
    ASSERT_GT(e.bottom - e.top, 40) << "the section's elevation is not drawn";
    Keep(run.Window(), "section");

    // The holder high on the left upright, a quarter down the bay (its name's row below the bay
    // left out), brought across the upright from the right and let go left of its line, where it
    // is left-handed. The line is the left gable's inner edge, which the picture does not tell
    // apart from the gable's other uprights: the drop goes in from the elevation's left edge a few
    // pixels at a time until a holder shows.
    const LONG bottom = e.bottom - 16, high = e.top + (bottom - e.top) / 4;
    const POINT entry = run.Entry("Tie holder");
    harness::Capture withHolder = withSection;
    RECT holder {};
    POINT onUpright {};
    for (LONG x = e.left - 3; x < (e.left + e.right) / 2 && holder.bottom <= holder.top; x += 3) {
        onUpright = POINT {x, high};
        run.Focus();
        planner::ClickAt(entry);
        for (LONG away : {60, 20, 0}) planner::PointTo(x + away, high);
        Sleep(300);
        planner::ClickAt(onUpright);
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        Sleep(800);
        withHolder = harness::CaptureWindow(run.Canvas());
        for (const RECT& r : Parts(run.Canvas(), withSection, withHolder, 3))
            if (Inside(onUpright, r, 30) && r.bottom - r.top > holder.bottom - holder.top)
                holder = r;
    }
    Keep(run.Window(), "tie-holder");
    ASSERT_GT(holder.bottom - holder.top, 4) << "no tie holder drawn on the left upright";
    // On the left upright: beside the elevation's left edge, within its upper half.
    EXPECT_LT(holder.left, e.left + (e.right - e.left) / 2);
    EXPECT_LT(holder.bottom, (e.top + bottom) / 2 + 20);

    // The tie from the free-standing page let go on the holder's rod: it hangs there and draws
    // below the rod.
    ASSERT_TRUE(run.ShowPage({"Product range", "Pavonex free-standing"}, "Tie"))
        << "System > Product range > Pavonex free-standing shows no Tie";
    const POINT rod = planner::Centre(holder);
    plankit::Drop(run, run.Entry("Tie"), rod);
    // A loaded machine may draw the tie a while after the drop.
    RECT tie {};
    WaitUntil(
        [&] {
            const harness::Capture withTie = harness::CaptureWindow(run.Canvas());
            for (const RECT& r : Parts(run.Canvas(), withHolder, withTie, 3))
                if (Inside(rod, r, 40) && r.bottom - r.top > tie.bottom - tie.top) tie = r;
            return tie.bottom - tie.top > 8;
        },
        10000);
    Keep(run.Window(), "tie");
    ASSERT_GT(tie.bottom - tie.top, 8)
        << "no tie drawn at the holder's rod " << rod.x << "," << rod.y << " (holder "
        << holder.left << "," << holder.top << "-" << holder.right << "," << holder.bottom << ")";

    // Saved, opened again, saved once more: the reader finds the tie on the holder both times.
    const fs::path saved = kArtifacts / "sindortie.zr", again = kArtifacts / "sindortie-again.zr";
    ASSERT_EQ(plankit::SaveAndReopen(run, saved), "");
    Keep(run.Window(), "reopened");
    fs::remove(again, ignored);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(again.string())));
    const std::string checked = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/sindortie_check.py") + " " +
            unixrun::UnixPath(saved) + " " + unixrun::UnixPath(again),
        kArtifacts / "check.txt", 120000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}
