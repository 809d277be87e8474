// The first plan of a new installation of Dravik Design, priced the way the start-up dialog
// tells: English and Continue (no prices yet; a new user's status line counts no price), a
// price list chosen from the calculation, whose OK leaves the calculation in front; then, the
// calculation left open behind the main window, the Sindor page's section with a wood shelf, a
// flat wire basket and a clothes rail in its elevation, and a wall section beside it. Company >
// Calculation... brings the list up with every one of them at the chosen list's prices, and so
// does "Whole drawing" after a click on the empty plan. Pictures and rows go to
// artifacts/firstplan.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/plankit.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/sindorplan.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/firstplan");

// The window whose picture the screen shows at the point: the top-level window over it.
HWND InFrontAt(POINT p) { return GetAncestor(WindowFromPoint(p), GA_ROOT); }

POINT Centre(HWND window)
{
    RECT r {};
    GetWindowRect(window, &r);
    return POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The calculation's rows once they list the article, as copied from its sheet.
std::string RowsWith(shipped::Run& run, HWND calc, const std::string& article)
{
    std::string text;
    WaitUntil(
        [&] {
            text = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0));
            if (text.find(article) != std::string::npos) return true;
            // An empty sheet copies nothing and leaves its menu open.
            mainwin::Press(VK_ESCAPE);
            return false;
        },
        20000);
    return text;
}

}  // namespace

TEST(FirstPlanE2E, TheFirstPlanOfANewInstallationIsPricedOnceAListIsChosen)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish());
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "pricelists-dump.txt");
    ASSERT_EQ(lists.price.count("SE27"), 1u) << "the installation has no list SE27";
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    const q5e2e::Catalogue catalogue(run.Installation().Home());

    // "The prices stay at zero until you choose a price list": chosen from the calculation.
    shipped::PriceListDialog opened;
    ASSERT_TRUE(shipped::OpenPriceListDialog(run, lists, &opened));
    HWND calc = opened.calc, dialog = opened.dialog;
    const std::vector<HWND>& combos = opened.combos;
    const std::vector<std::string>& offered = opened.offered;
    const auto at = std::find(offered.begin(), offered.end(), lists.label.at("SE27"));
    ASSERT_NE(at, offered.end()) << "the dialog does not offer " << lists.label.at("SE27");
    shipped::ChooseByKeys(combos[0], LRESULT(at - offered.begin()));
    harness::MouseClickCentre(harness::VisibleWithText(dialog, "Button", "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000))
        << "the price-list dialog stayed";
    // OK closes the price-list dialog alone: the calculation it was opened from is in front.
    EXPECT_TRUE(
        WaitUntil([&] { return IsWindowVisible(calc) && InFrontAt(Centre(calc)) == calc; }, 5000))
        << "after OK the calculation is " << (IsWindowVisible(calc) ? "behind" : "closed");
    harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                      (kArtifacts / "after-ok.bmp").string());
    // Left open: the user goes on in the main window, which comes in front.
    run.Focus();

    // The Sindor page's products placed in the empty plan.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Sindor"}, "Tie holder"));
    const RECT plan = run.Plan();
    const POINT section {plan.left + 60, plan.top + 60};
    const RECT e = sindorplan::SectionAt(run, section, harness::CaptureWindow(run.Canvas()));
    harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                      (kArtifacts / "section.bmp").string());
    ASSERT_GT(e.bottom - e.top, 60) << "the section shows no elevation";
    const LONG cx = (e.left + e.right) / 2, h = e.bottom - e.top;
    plankit::Drop(run, run.Entry("Wood shelf"), POINT {cx, e.top + h / 5});
    plankit::Drop(run, run.Entry("Flat wire basket"), POINT {cx, e.top + h * 2 / 5});
    plankit::Drop(run, run.Entry("Clothes rail"), POINT {cx, e.top + h * 3 / 5});
    plankit::Drop(run, run.Entry("Wall section"), POINT {section.x + 250, section.y});
    harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                      (kArtifacts / "placed.bmp").string());

    // Each product is listed at the list's price; the wall section with one gable and its
    // mounting, the board standing for its other gable.
    const std::map<std::string, int> expected {
        {catalogue.GableKey(1.904, 0.52, "Chrome"), 2},
        {"Q5 WoodShelfC446x52GreyLaminate", 1},
        {"Sindor WireBasket2W46", 1},
        {"Sindor GarmentBar2W46Chrome", 1},
        {catalogue.GableKey(1.904, 0.383, "Chrome"), 1},
        {"Sindor Q5SindorWallMounting", 1},
    };
    std::map<std::string, int> wanted;
    for (const auto& [key, amount] : expected) {
        ASSERT_EQ(catalogue.article.count(key), 1u) << key << " has no article";
        wanted[catalogue.article.at(key)] = amount;
    }
    // The rows as the list shows them.
    auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        const std::string copied =
            RowsWith(run, calc, catalogue.article.at("Sindor WireBasket2W46"));
        shipped::Run::Keep(calc, kArtifacts / (step + ".bmp"));
        std::ofstream(kArtifacts / (step + ".txt"), std::ios::binary) << copied;
        const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
        std::map<std::string, int> listed;
        for (const auto& [article, r] : rows) {
            listed[article] = r.amount;
            ASSERT_EQ(se27.count(article), 1u) << article << " is not in the list SE27";
            EXPECT_GT(r.unit, 0) << article << " is priced 0";
            EXPECT_NEAR(r.unit, se27.at(article), 0.005) << article;
            EXPECT_NEAR(r.total, r.amount * se27.at(article), 0.005) << article;
        }
        EXPECT_EQ(listed, wanted) << copied;
    };
    // Company > Calculation... brings the open list up, in front.
    auto bringUp = [&] {
        HWND again = shipped::OpenCalculation(run);
        ASSERT_EQ(again, calc) << "Company > Calculation... showed another window or none";
        EXPECT_TRUE(WaitUntil([&] { return InFrontAt(Centre(calc)) == calc; }, 5000))
            << "Company > Calculation... left the calculation behind";
    };
    ASSERT_NO_FATAL_FAILURE(bringUp());
    check("calculation");
    // A click on the plan between the sections selects nothing.
    planner::ClickAt(POINT {section.x + 130, section.y});
    Sleep(500);
    ASSERT_NO_FATAL_FAILURE(bringUp());
    HWND whole = harness::VisibleWithText(calc, "Button", "Whole drawing");
    ASSERT_NE(whole, nullptr) << "the calculation offers no \"Whole drawing\"";
    EXPECT_EQ(SendMessageA(whole, BM_GETCHECK, 0, 0), BST_CHECKED);
    check("calculation-deselected");
    EXPECT_TRUE(shipped::CloseWith(calc, "Close"));
}

// The full edition keeps the price list chosen for the next start: started again, its
// price-list dialog shows that list selected, not "No prices" (it showed "No prices" until a list
// had been applied in the same run).
TEST(FirstPlanE2E, TheFullEditionStartedAgainShowsTheListInUse)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish());
    run.Focus();
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "full-pricelists-dump.txt");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27"));
    ASSERT_TRUE(run.Restart()) << "the program did not start again";
    run.Focus();

    shipped::PriceListDialog opened;
    ASSERT_TRUE(shipped::OpenPriceListDialog(run, lists, &opened));
    HWND calc = opened.calc, dialog = opened.dialog;
    const std::vector<HWND>& combos = opened.combos;
    const std::vector<std::string>& offered = opened.offered;
    ASSERT_GT(offered.size(), lists.label.size()) << "the price-list dialog shows no lists";
    run.Keep(dialog, kArtifacts / "full-restarted-pricelist.bmp");
    const LRESULT at = SendMessageA(combos[0], CB_GETCURSEL, 0, 0);
    ASSERT_GE(at, 0) << "the price-list dialog selects nothing";
    EXPECT_EQ(offered[size_t(at)], lists.label.at("SE27"));
    EXPECT_TRUE(shipped::CloseWith(dialog, "Cancel")) << "the price-list dialog stayed";
    EXPECT_TRUE(shipped::CloseWith(calc, "Close")) << "the calculation stayed";
}
