// The main series' section stretched and raised in the planner probe started with the shipped
// configuration, at the dealers' level 20, as a salesperson works (tests/probe/q5probe.cpp):
// - a section of the 1.17 m height dropped from the Shelves page, a wall holder hung on its
//   elevation's right gable, then the section pulled out by its side from 0.46 to 0.65: the width
//   stops on the standard width, the elevation widens with it and the holder goes along with the
//   gable; the elevation's right height handle raised while the height panel shows the height it
//   stops on, a table height; the ends' tips name their gables' articles, and the calculation
//   lists the two gables at the catalogue's articles and prices;
// - a section of the Sindor line pulled out by its side handle stops on the line's widths (0.65,
//   and 0.85 where the main line would have 1.04) and stays where it stood; a pull-out basket
//   shelf from the Sindor page takes it less a gable and a double click pulls the shelf out.
// Pictures go to artifacts/q5stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <source_location>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/q5e2e.h"

using namespace mainwin;
using namespace quotation;
using namespace q5e2e;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/q5stretch");

// An object of the probe's report with its "more" line's height handles and its panel's fields;
// points in the canvas's pixels.
struct Object {
    std::string name;
    double x = 0, y = 0, width = 0, depth = 0, left = 0, right = 0;
    int on = -1;
    POINT origin {}, rightEnd {};  // the left and right ends of a plan section
    RECT box {};
    POINT leftSnap {-1, -1}, rightSnap {-1, -1};      // the side snaps
    POINT leftHandle {-1, -1}, rightHandle {-1, -1};  // the height handles
    bool chosen = false, open = false;                // chosen; pulled out
    std::map<std::string, std::string> panel;
};

std::vector<Object> Objects(const std::string& report)
{
    std::vector<Object> out;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string name;
        f >> name;
        size_t n = 0;
        if (name == "more") {
            int skip = 0;
            POINT sideL {}, sideR {}, l {}, r {};
            f >> n;
            for (int i = 0; i < 3; ++i) f >> skip;
            f >> sideL.x >> sideL.y >> sideR.x >> sideR.y;
            for (int i = 0; i < 4; ++i) f >> skip;
            int chosen = 0, open = 0;
            f >> l.x >> l.y >> r.x >> r.y >> chosen >> open;
            if (f && n < out.size()) {
                out[n].chosen = chosen != 0;
                out[n].open = open != 0;
                out[n].leftSnap = sideL;
                out[n].rightSnap = sideR;
                out[n].leftHandle = l;
                out[n].rightHandle = r;
            }
            continue;
        }
        if (name == "field") {
            std::string field, text;
            f >> n >> field >> std::ws;
            std::getline(f, text);
            if (f && n < out.size()) out[n].panel[field] = text;
            continue;
        }
        Object o;
        o.name = name;
        double rot = 0;
        int wheel = 0;
        f >> o.x >> o.y >> rot >> o.width >> o.depth >> wheel >> o.left >> o.right >> o.origin.x >>
            o.origin.y >> o.rightEnd.x >> o.rightEnd.y >> o.box.left >> o.box.top >> o.box.right >>
            o.box.bottom >> o.on;
        if (f) out.push_back(o);
    }
    return out;
}

int Find(const std::vector<Object>& all, const std::string& name, int on = -2)
{
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name && (on == -2 || all[i].on == on)) return int(i);
    return -1;
}

// The elevation of the plan section: the series' elevation object naming it.
int Elevation(const std::vector<Object>& all, int section)
{
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].on == section && all[i].name.rfind("Q5Shelf_25D", 0) == 0) return int(i);
    return -1;
}

// The table height a wanted height is shown at: the nearest, a tie going to the lower one.
double Nearest(const std::vector<double>& table, double wanted)
{
    double best = table.front();
    for (double h : table)
        if (std::fabs(h - wanted) < std::fabs(best - wanted) - 1e-9) best = h;
    return best;
}

class Q5StretchE2E : public Scenario {
protected:
    void SetUp() override { fs::create_directories(kArtifacts); }
    static void Shot(HWND window, const std::string& name)
    {
        KeepStill(window, (kArtifacts / (name + ".bmp")).string());
    }
    static POINT OnScreen(Quotation& q, POINT p)
    {
        ClientToScreen(q.Run().Canvas(), &p);
        return p;
    }
    // The objects once they satisfy the condition; when they never do, a failure with the report
    // and a picture of the window.
    static std::vector<Object> WaitFor(Quotation& q,
                                       const std::function<bool(const std::vector<Object>&)>& ok,
                                       std::source_location at = std::source_location::current())
    {
        const std::string text =
            WaitForReport(q, [&](const std::string& r) { return ok(Objects(r)); });
        if (!ok(Objects(text))) {
            ADD_FAILURE() << "not reached (line " << at.line() << "); the report:\n" << text;
            Shot(q.Run().Window(), "not-reached");
        }
        return Objects(text);
    }
    // The one plan section chosen and its right side handle pulled by that much (metres), until
    // it has the width. The handle, not the end's middle: on a deep section the back and front
    // handles leave the middle between them, where a drag holds the section itself.
    static std::vector<Object> Pull(Quotation& q, const Object& s, double by, double width)
    {
        const double ppm = (s.rightEnd.x - s.origin.x) / s.width;
        const POINT middle = OnScreen(q, {(s.origin.x + s.rightEnd.x) / 2, s.origin.y});
        EXPECT_GE(s.rightSnap.x, 0) << "no right side handle";
        const POINT grip = OnScreen(q, {s.rightSnap.x - 2, s.rightSnap.y});
        planner::ClickAt(middle);
        planner::DragFromTo(grip, POINT {grip.x + LONG(std::lround(by * ppm)), grip.y});
        std::vector<Object> all = WaitFor(q, [&](const std::vector<Object>& a) {
            const int n = Find(a, "Q5Shelf");
            return n >= 0 && std::fabs(a[size_t(n)].width - width) < 1e-6 && Elevation(a, n) >= 0;
        });
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
        return all;
    }
};

TEST_F(Q5StretchE2E, AStretchedSectionCarriesItsElevationAndAGableRisesToATableHeight)
{
    Quotation q({"q5", "report", "level20"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const char* const choice = "ShelfHeightChrome38Choice";
    Page page = WaitForPage(q, toolbox, "DravikQ5Shelves",
                            [&](const Page& p) { return p.choices.count(choice) != 0; });
    ASSERT_EQ(page.choices[choice].count("H117"), 1u) << "no 1.17 m height on the page";
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    std::vector<double> heights;
    for (const auto& [mm, code] : catalogue.heightCode) heights.push_back(mm / 1000.0);
    ASSERT_GT(heights.size(), 3u);
    const double low = 1.172;
    ASSERT_EQ(catalogue.heightCode.at(1172), "H117");
    q.Run().Focus();
    planner::ClickAt(page.choices[choice]["H117"].at);
    WaitForPage(q, toolbox, "DravikQ5Shelves",
                [&](const Page& p) { return p.choices.at(choice).at("H117").selected; });

    // The section with its elevation.
    DropSection(q, page.entries.at("Q5Shelf"), OnScreen(q, Free(q, 0.45, 0.25)));
    std::vector<Object> all = WaitFor(q, [&](const std::vector<Object>& a) {
        const int n = Find(a, "Q5Shelf");
        return n >= 0 && Elevation(a, n) >= 0 && std::fabs(a[size_t(n)].right - low) < 1e-6;
    });
    ASSERT_FALSE(HasFailure());
    int section = Find(all, "Q5Shelf");
    Object plan = all[size_t(section)], elevation = all[size_t(Elevation(all, section))];
    ASSERT_NEAR(plan.width, 0.46, 1e-6);
    ASSERT_NEAR(plan.left, low, 1e-6);
    const double ppm = (plan.rightEnd.x - plan.origin.x) / plan.width;
    ASSERT_GT(ppm, 20) << "the drawing is too small to work in";

    // A wall holder on the elevation's right gable, half way up.
    const Page gableAcc = Show(q, "DravikQ5GableAcc");
    ASSERT_EQ(gableAcc.entries.count("WallHolder"), 1u);
    const POINT onGable {elevation.origin.x + LONG(std::lround(plan.width / 2 * ppm)),
                         elevation.origin.y - LONG(std::lround(low / 2 * ppm))};
    DropSection(q, gableAcc.entries.at("WallHolder"), OnScreen(q, onGable));
    all = WaitFor(q, [&](const std::vector<Object>& a) {
        return Find(a, "WallHolder", Find(a, "Q5Shelf")) >= 0;
    });
    ASSERT_FALSE(HasFailure());
    const Object holder = all[size_t(Find(all, "WallHolder"))];
    Shot(q.Run().Canvas(), "holder-hung");

    // Pulled out by its side a little beyond the next standard width: it stops on 0.65, where it
    // stood, and its elevation and the holder on the right gable follow.
    const std::vector<double>& widths = catalogue.widths;
    ASSERT_NE(std::find_if(widths.begin(), widths.end(),
                           [](double w) { return std::fabs(w - 0.65) < 1e-6; }),
              widths.end());
    all = Pull(q, plan, 0.65 - 0.46 + 0.03, 0.65);
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "stretched");
    section = Find(all, "Q5Shelf");
    const Object wide = all[size_t(section)];
    ASSERT_GE(Elevation(all, section), 0);
    const Object widened = all[size_t(Elevation(all, section))];
    EXPECT_NEAR(wide.x, plan.x, 1e-6);
    EXPECT_NEAR(wide.y, plan.y, 1e-6);
    // The elevation's ends: 0.095 out on either side.
    ASSERT_GE(widened.leftSnap.x, 0);
    EXPECT_NEAR(widened.leftSnap.x, elevation.leftSnap.x - 0.095 * ppm, 2);
    EXPECT_NEAR(widened.rightSnap.x, elevation.rightSnap.x + 0.095 * ppm, 2);
    const int hung = Find(all, "WallHolder", section);
    ASSERT_GE(hung, 0) << "the holder left the section";
    EXPECT_NEAR(all[size_t(hung)].box.left - widened.rightSnap.x,
                holder.box.left - elevation.rightSnap.x, 2)
        << "the holder did not go with its gable";
    EXPECT_NEAR(all[size_t(hung)].box.top, holder.box.top, 2);

    // The view zoomed round the elevation and the room above it, so that its gables' posts are
    // wide enough to point at.
    const LONG above = LONG(std::lround(2.2 * ppm)), around = LONG(std::lround(0.4 * ppm));
    ZoomTo(OnScreen(q, {widened.leftSnap.x - around, widened.origin.y - above}),
           OnScreen(q, {widened.rightSnap.x + around, widened.origin.y + around}));
    // The zoom window's tool stays on the pointer until Escape.
    harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
    all = WaitFor(q, [&](const std::vector<Object>& a) {
        const int n = Find(a, "Q5Shelf"), r = n >= 0 ? Elevation(a, n) : -1;
        return r >= 0 && a[size_t(r)].rightSnap.x - a[size_t(r)].leftSnap.x >
                             3 * (widened.rightSnap.x - widened.leftSnap.x) / 2;
    });
    ASSERT_FALSE(HasFailure());
    Object e = all[size_t(Elevation(all, Find(all, "Q5Shelf")))];
    const double zoomed = (e.rightSnap.x - e.leftSnap.x) / 0.65;
    Shot(q.Run().Canvas(), "zoomed");

    // The right gable raised by its handle a little above the middle of two table heights: the
    // handle stops on the nearer one while the panel shows its code, and stays there.
    ASSERT_GE(e.rightHandle.x, 0) << "no live right height handle";
    const double wanted = 1.62, shown = Nearest(heights, wanted);
    ASSERT_GT(shown, low + 0.1);
    ASSERT_GT(std::fabs(shown - wanted), 0.03);
    const std::string code = catalogue.heightCode.at(int(std::lround(shown * 1000)));
    // Chosen by its left gable first, which shows its handles.
    planner::ClickAt(OnScreen(q, {e.leftSnap.x, e.origin.y - LONG(0.6 * zoomed)}));
    all = WaitFor(q, [](const std::vector<Object>& a) {
        const int n = Find(a, "Q5Shelf"), r = n >= 0 ? Elevation(a, n) : -1;
        return r >= 0 && a[size_t(r)].chosen;
    });
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "elevation-chosen");
    // Pressed on the handle's square, which lies below the handle's point.
    const POINT from = OnScreen(q, {e.rightHandle.x, e.rightHandle.y + LONG(0.04 * zoomed)});
    const POINT to {from.x, from.y - LONG(std::lround((wanted - low) * zoomed))};
    planner::PressForDrag(from);
    for (int i = 1; i <= 12; i++) planner::PointTo(to.x, from.y + (to.y - from.y) * i / 12);
    all = WaitFor(q, [&](const std::vector<Object>& a) {
        const int n = Find(a, "Q5Shelf"), r = n >= 0 ? Elevation(a, n) : -1;
        if (r < 0) return false;
        const auto field = a[size_t(r)].panel.find("Height");
        return std::fabs(a[size_t(n)].right - shown) < 1e-6 && field != a[size_t(r)].panel.end() &&
               field->second == code;
    });
    Shot(q.Run().Canvas(), "raising-with-panel");
    harness::SendMouseAt(to.x, to.y, MOUSEEVENTF_LEFTUP);
    ASSERT_FALSE(HasFailure());
    {
        const Object r = all[size_t(Elevation(all, Find(all, "Q5Shelf")))];
        EXPECT_EQ(r.panel.at("HeightLabel"), "Height");
        EXPECT_EQ(r.panel.at("HeightUnit"), "cm");
        // The handle at the height it stopped on, not at the pointer.
        EXPECT_NEAR(r.rightHandle.y, e.rightHandle.y - (shown - low) * zoomed, 3);
    }
    all = WaitFor(q, [&](const std::vector<Object>& a) {
        const int n = Find(a, "Q5Shelf");
        return n >= 0 && Elevation(a, n) >= 0 && std::fabs(a[size_t(n)].right - shown) < 1e-6 &&
               a[size_t(Elevation(a, n))].panel.empty();
    });
    ASSERT_FALSE(HasFailure());
    harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
    section = Find(all, "Q5Shelf");
    EXPECT_NEAR(all[size_t(section)].left, low, 1e-6) << "the left gable moved too";
    EXPECT_NEAR(all[size_t(section)].width, 0.65, 1e-6);
    e = all[size_t(Elevation(all, section))];
    Shot(q.Run().Canvas(), "raised");

    // Each end's tip names its gable's article.
    const std::string lowKey = catalogue.GableKey(low, wide.depth, "Chrome");
    const std::string highKey = catalogue.GableKey(shown, wide.depth, "Chrome");
    ASSERT_EQ(catalogue.article.count(lowKey), 1u) << lowKey;
    ASSERT_EQ(catalogue.article.count(highKey), 1u) << highKey;
    const std::string lowGable = catalogue.article.at(lowKey),
                      highGable = catalogue.article.at(highKey);
    // Over each gable, low, below the holder.
    const LONG up = LONG(std::lround(0.3 * zoomed));
    const std::string leftTip = TipOver(q, OnScreen(q, {e.leftSnap.x, e.origin.y - up}), lowGable);
    EXPECT_EQ(leftTip.rfind(lowGable, 0), 0u) << "the left end's tip: " << leftTip;
    const std::string rightTip =
        TipOver(q, OnScreen(q, {e.rightSnap.x, e.origin.y - up}), highGable);
    EXPECT_EQ(rightTip.rfind(highGable, 0), 0u) << "the right end's tip: " << rightTip;
    Shot(q.Run().Canvas(), "right-end-tip");

    // The calculation: one gable of each height at the catalogue's price.
    HWND calc = q.OpenCalc();
    ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
    const std::string copied = q.Copy(Quotation::Sheet(calc, 0));
    Shot(calc, "calculation");
    const std::map<std::string, Row> rows = Rows(copied);
    for (const std::string& gable : {lowGable, highGable}) {
        ASSERT_EQ(rows.count(gable), 1u) << gable << " in\n" << copied;
        EXPECT_EQ(rows.at(gable).amount, 1) << copied;
        ASSERT_EQ(catalogue.price.count(gable), 1u);
        EXPECT_DOUBLE_EQ(rows.at(gable).unit, catalogue.price.at(gable)) << copied;
    }
    harness::MouseClickCentre(harness::VisibleWithText(calc, "Button", "Close"));
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

TEST_F(Q5StretchE2E, ASindorSectionPulledByItsSideStopsOnTheLinesWidthsInPlace)
{
    Quotation q({"q5", "DravikQ5Sindor", "report", "level20"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const Page page = WaitForPage(q, toolbox, "DravikQ5Sindor");
    ASSERT_EQ(page.entries.count("Q5Shelf"), 1u) << "the Sindor page offers no section";
    q.Run().Focus();
    DropSection(q, page.entries.at("Q5Shelf"), OnScreen(q, Free(q, 0.45, 0.25)));
    std::vector<Object> all = WaitFor(q, [](const std::vector<Object>& a) {
        const int n = Find(a, "Q5Shelf");
        return n >= 0 && Elevation(a, n) >= 0;
    });
    ASSERT_FALSE(HasFailure());
    const Object plan = all[size_t(Find(all, "Q5Shelf"))];
    ASSERT_NEAR(plan.width, 0.46, 1e-6);
    // Past 0.65 but short of the middle to 0.85: the line's next width; then pulled on to 1.10,
    // where the main line has 1.04: the line's widest, 0.85.
    struct Step {
        double by, width;
    } const steps[] = {{0.65 - 0.46 + 0.05, 0.65}, {1.10 - 0.65, 0.85}};
    Object last = plan;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.width);
        all = Pull(q, last, step.by, step.width);
        Shot(q.Run().Canvas(), "sindor-" + std::to_string(int(step.width * 100)));
        ASSERT_FALSE(HasFailure());
        last = all[size_t(Find(all, "Q5Shelf"))];
        EXPECT_NEAR(last.width, step.width, 1e-6);
        EXPECT_NEAR(last.x, plan.x, 1e-6) << "the section moved instead of stretching";
        EXPECT_NEAR(last.y, plan.y, 1e-6) << "the section moved instead of stretching";
    }
    // A pull-out basket shelf from the page in the middle of the 0.85 section: it takes the
    // section less a gable; a double click pulls it out.
    EXPECT_NEAR(last.depth, 0.52, 1e-6) << "the Sindor section is not 0.52 deep";
    ASSERT_EQ(page.entries.count("BasketShelfExt"), 1u) << "the Sindor page offers no basket shelf";
    const int e = Elevation(all, Find(all, "Q5Shelf"));
    ASSERT_GE(e, 0);
    const RECT b = all[size_t(e)].box;
    DropSection(q, page.entries.at("BasketShelfExt"),
                OnScreen(q, {(b.left + b.right) / 2, (b.top + b.bottom) / 2}));
    auto shelf = [](const std::vector<Object>& a) {
        const int n = Find(a, "BasketShelfExt");
        return n >= 0 && a[size_t(n)].on >= 0 ? n : -1;
    };
    all = WaitFor(q, [&](const std::vector<Object>& a) { return shelf(a) >= 0; });
    ASSERT_FALSE(HasFailure());
    const Object taken = all[size_t(shelf(all))];
    EXPECT_NEAR(taken.width, 0.829, 1e-6);
    Shot(q.Run().Canvas(), "sindor-basketshelf");
    const POINT mid = OnScreen(
        q, {(taken.box.left + taken.box.right) / 2, (taken.box.top + taken.box.bottom) / 2});
    const std::string report = q.Run().Sandbox().UserDataDir() + "\\q5.txt";
    auto out = [&](const std::vector<Object>& a) {
        return shelf(a) >= 0 && a[size_t(shelf(a))].open;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        planner::PointTo(mid.x, mid.y);
        harness::MouseClickAt(mid.x, mid.y);
        harness::MouseClickAt(mid.x, mid.y);
        if (WaitUntil([&] { return out(Objects(harness::ReadTextFile(report))); }, 5000)) break;
    }
    all = WaitFor(q, out);
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "sindor-basketshelf-out");
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

}  // namespace
