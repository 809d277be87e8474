// The steps declared in tests/e2e/sindorplan.h, compiled once for all scenarios.
#include "tests/e2e/sindorplan.h"

#include <climits>

#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/harness/dialogs.h"

namespace sindorplan {

using mainwin::WaitUntil;

void Click(POINT p) { planner::ClickFromAbove(p); }

::testing::AssertionResult Started(shipped::Run& run)
{
    // Each failed step returns its own message, so a failing scenario says whether the program
    // never got ready or the start dialog could not be answered.
    if (!run.Ready()) return ::testing::AssertionFailure() << run.Why();
    if (!run.ContinueInEnglish()) return ::testing::AssertionFailure() << "no start dialog";
    // Later steps measure their points from the plan's edges, so the window gets one fixed size
    // and place first. Its place in the window order and its activation are left alone.
    SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    return ::testing::AssertionSuccess();
}

void Keep(const std::filesystem::path& artifacts, HWND window, const std::string& name)
{
    shipped::Run::Keep(window, artifacts / (name + ".bmp"));
}

// Counts the pixels of the area that differ between two pictures of the canvas. The area is in
// screen coordinates and the pictures start at the canvas's corner: with the canvas at left 200, x
// = 260 reads column 60. Right and bottom are exclusive, so an empty area gives 0.
size_t Differing(HWND canvas, const RECT& area, const harness::Capture& a,
                 const harness::Capture& b)
{
    RECT at {};
    GetWindowRect(canvas, &at);
    size_t n = 0;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            if (a.At(x - at.left, y - at.top) != b.At(x - at.left, y - at.top)) ++n;
    return n;
}

// The wait's own result is dropped because the lambda also ends it when the time is up. Only met
// tells whether the condition held at its last check.
bool Within(DWORD ms, const std::function<bool()>& condition)
{
    const DWORD start = GetTickCount();
    bool met = false;
    WaitUntil([&] { return (met = condition()) || GetTickCount() - start > ms; }, ms);
    return met;
}

// The catalogue is read from run's installation, so run has to be declared before catalogue in the
// class: members are built in the order of their declaration.
Plan::Plan(const std::filesystem::path& folder, const std::string& dump)
    : artifacts(folder), run(harness::Edition::Design), catalogue(run.Installation().Home())
{
    std::filesystem::create_directories(artifacts);
    // The outcome is kept, message included, and handed back by HangShoeRackAndHolder. After a
    // failed start the price lists stay unread.
    ready_ = Started(run);
    if (!ready_) return;
    lists = shipped::ReadPriceLists(run.Installation().DataHome() + "\\pricelists.db",
                                    artifacts / dump);
}

// Drops the section and returns its elevation, or an empty rectangle when three tries show none
// higher than 60 pixels. bare has to be a picture of the canvas from before the drop.
RECT SectionAt(shipped::Run& run, POINT section, const harness::Capture& bare)
{
    RECT e {};
    // A program still busy with the page may miss the first drop's click.
    for (int attempt = 0; attempt < 3 && e.bottom - e.top <= 60; ++attempt) {
        plankit::Drop(run, run.Entry("Section"), section);
        WaitUntil(
            [&] {
                // Overwritten at each check, so the loop's condition and the return judge the
                // latest reading.
                e = plankit::Elevation(run.Canvas(), bare, harness::CaptureWindow(run.Canvas()),
                                       section);
                return e.bottom - e.top > 60;
            },
            5000);
    }
    return e.bottom - e.top > 60 ? e : RECT {};
}

::testing::AssertionResult Plan::DropSection(RECT* out, LONG right)
{
    // right shifts the drop sideways: with plan.left at 300 and right at 100 the section goes to x
    // = 480. The bare picture is an argument and so is taken before SectionAt drops anything.
    const RECT plan = run.Plan();
    const RECT e = SectionAt(run, POINT {plan.left + 80 + right, plan.top + 60},
                             planner::Painted(run.Canvas()));
    // SectionAt's empty rectangle has height 0 and ends here; *out is then left as it was.
    if (e.bottom - e.top <= 60) {
        Keep(artifacts, run.Window(), "no-elevation");
        return ::testing::AssertionFailure() << "the section shows no elevation:\n"
                                             << harness::Seen(run.Process().pid);
    }
    *out = e;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Plan::DropAndFind(const RECT& e, const std::string& entry, POINT let,
                                             POINT* found)
{
    // The empty spot is clicked before the first picture and again after the drop, so both
    // pictures follow a click at the same place and what differs is due to the drop.
    const RECT plan = run.Plan();
    const POINT empty {plan.right - 20, plan.bottom - 20};
    Click(empty);
    const harness::Capture was = planner::Painted(run.Canvas());
    plankit::Drop(run, run.Entry(entry), let);
    Click(empty);
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    bool shown = false;
    WaitUntil([&] {
        const harness::Capture now = planner::Painted(run.Canvas());
        // Starts afresh with each picture, so *found comes from the latest one and not from an
        // earlier, half-drawn state.
        long best = LONG_MAX;
        for (LONG y = e.top; y < e.bottom; ++y)
            for (LONG x = e.left; x < e.right; ++x) {
                if (now.At(x - canvas.left, y - canvas.top) ==
                    was.At(x - canvas.left, y - canvas.top))
                    continue;
                // Squared distance is enough for comparing: with let at (500, 400), a changed
                // pixel at (503, 404) gives 25 and beats one at (506, 400) with 36. On a tie the
                // first one met, the upper or left one, stays.
                const long d = (x - let.x) * (x - let.x) + (y - let.y) * (y - let.y);
                if (d < best) {
                    best = d;
                    *found = POINT {x, y};
                    shown = true;
                }
            }
        return shown;
    });
    if (!shown) {
        Keep(artifacts, run.Window(), "no-" + entry);
        return ::testing::AssertionFailure() << "the " << entry << " does not show:\n"
                                             << harness::Seen(run.Process().pid);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Plan::HangShoeRackAndHolder(HungSection* out, bool findHolder)
{
    if (!ready_) return ready_;
    if (lists.price.count("SE27") != 1)
        return ::testing::AssertionFailure() << "the installation has no list SE27";
    if (!shipped::ChoosePriceList(run, lists, "SE27"))
        return ::testing::AssertionFailure() << "SE27 was not chosen";
    run.Focus();
    if (!run.ShowPage({"Q5 shelving", "Q5 Sindor"}, "Trouser holder"))
        return ::testing::AssertionFailure() << "no Sindor page:\n"
                                             << harness::Seen(run.Process().pid);
    RECT e {};
    if (::testing::AssertionResult dropped = DropSection(&e); !dropped) return dropped;
    // Heights are shares of the elevation: from top 200 to bottom 600, h is 400, the rack goes to
    // y = 420 and the holder to y = 480.
    const LONG cx = (e.left + e.right) / 2, h = e.bottom - e.top;
    plankit::Drop(run, run.Entry("Shoe rack"), POINT {cx, e.top + h * 11 / 20});
    out->holder = POINT {cx, e.top + h * 7 / 10};
    out->elevation = e;
    // Without the search the holder is dropped unchecked, and out->holder stays the point aimed
    // at.
    if (!findHolder) {
        plankit::Drop(run, run.Entry("Trouser holder"), out->holder);
        return ::testing::AssertionSuccess();
    }
    // The same field is target and result. That works because let is passed by value, so writing
    // the found point does not move the target during the search.
    return DropAndFind(e, "Trouser holder", out->holder, &out->holder);
}

::testing::AssertionResult Plan::HangAndFindHolder(HungSection* out, std::string* article)
{
    // Looked up before anything is dropped, so a missing article ends the step with the drawing
    // untouched.
    const char* const key = "Sindor TrouserHolderW46";
    if (catalogue.article.count(key) != 1)
        return ::testing::AssertionFailure() << key << " has no article";
    *article = catalogue.article.at(key);
    return HangShoeRackAndHolder(out, true);
}

}  // namespace sindorplan
