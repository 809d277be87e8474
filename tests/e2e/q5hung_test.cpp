// The main series' hung accessories in the planner probe started with the shipped configuration
// and the tests' page of the series (tests/support/testpkg/q5page.cpp offers the gable plastic
// beside the desks), at the dealers' level 20, one program start and the pages shown as the
// toolbox menu shows them (tests/probe/q5probe.cpp). A section from the Shelves page pulled out
// to 1.04 refuses the Sindor page's shoe rack and trouser holder and, pushed back to 0.85, takes
// a rack as wide and a holder a gable narrower, pulled out by a double click; on it a DVD tray
// opens and closes on a double click, drawn out by 0.7 of its depth; two tie holders from the
// Sindor page, each brought across the left upright, take the hand of the side they are let go
// on, and a tie from the free-standing page hangs on the left-handed one's rod; thirteen gable
// plastics on the uprights are listed as two packs. A save and a new start keep the rack, the tray
// and the holder open, the hands, the tie and the list; the Sindor garment bar on brackets takes
// the 0.85 section's width and is listed and kept too. The second scenario plans a wardrobe at the
// fixed level 22 with the shipped pages alone, its last start in German; the third hangs a sliding
// door over two sections there; others hang rail sets and extra doors (the Pralve line's frame
// and door, and a ring of sections with a door, run on the shipped program,
// tests/e2e/q5roaddesign_test.cpp). Pictures go to artifacts/q5hung.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/q5e2e.h"
#include "tests/e2e/q5plan.h"

using namespace mainwin;
using namespace quotation;
using namespace q5e2e;
using namespace q5plan;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/q5hung");
constexpr double kTrayDepth = 0.383, kTravel = 0.7;
// A gable plastic's height on its line with the thickness below it, in metres.
constexpr double kPanelPitch = 0.175 + 0.007;
constexpr int kPanels = 13;

class Q5HungE2E : public Planning {
protected:
    void SetUp() override
    {
        artifacts = kArtifacts;
        fs::create_directories(kArtifacts);
    }
    // The one section's elevation, -1 unless there is exactly one section with one.
    static int OnlyElevation(const std::vector<Object>& all)
    {
        const std::vector<int> s = Named(all, "Q5Shelf");
        return s.size() == 1 ? Elevation(all, s[0]) : -1;
    }
    static const Upright* Line(const Object& elevation, const std::string& name)
    {
        for (const Upright& u : elevation.uprights)
            if (u.name == name) return &u;
        return nullptr;
    }
    // Those of the class hung on the one section.
    static std::vector<int> HungOnSection(const std::vector<Object>& all, const std::string& name)
    {
        std::vector<int> out;
        const std::vector<int> s = Named(all, "Q5Shelf");
        for (int i : Named(all, name))
            if (s.size() == 1 && all[size_t(i)].on == s[0]) out.push_back(i);
        return out;
    }
    // In the program's window at 1280 by 1024, two sections 46 cm wide on the tallest gables of
    // 60 cm deep sections from the Shelves page, side by side; the first one's x.
    void TwoTallSections(Quotation& q, HWND toolbox, const Catalogue& catalogue,
                         std::vector<Object>* out, double* firstX, const char* depth = "60")
    {
        const std::string heights = std::string("ShelfHeightChrome") + depth + "Choice";
        SetWindowPos(q.Run().Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
        // Laid out anew once the program has answered and the toolbox's picture has settled.
        planner::Answers(q.Run().Window());
        planner::Answers(q.Run().Window());
        planner::Still(toolbox);
        Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves");
        q.Run().Focus();
        ASSERT_EQ(shelves.choices["ShelfDepthChoice"].count(depth), 1u) << "no depth " << depth;
        planner::ClickAt(shelves.choices["ShelfDepthChoice"][depth].at);
        shelves = WaitForPage(q, toolbox, "DravikQ5Shelves", [&](const Page& p) {
            const auto c = p.choices.find(heights);
            return c != p.choices.end() && c->second.count("H209");
        });
        ASSERT_EQ(shelves.choices[heights].count("H209"), 1u);
        planner::ClickAt(shelves.choices[heights]["H209"].at);
        Drop(q, shelves, "Q5Shelf", Free(q, 0.6, 0.2));
        std::vector<Object> all =
            WaitFor(q, [](const std::vector<Object>& a) { return OnlyElevation(a) >= 0; });
        ASSERT_FALSE(HasFailure());
        all = PullTo(q, catalogue, all, size_t(Named(all, "Q5Shelf")[0]), 0.46, true);
        ASSERT_FALSE(HasFailure());
        const double x = all[size_t(Named(all, "Q5Shelf")[0])].x;
        Drop(q, shelves, "Q5Shelf", all[size_t(Named(all, "Q5Shelf")[0])].rightEnd);
        all = WaitFor(q, [&](const std::vector<Object>& a) {
            return SecondOf(a, x) >= 0 && Elevation(a, SecondOf(a, x)) >= 0;
        });
        ASSERT_FALSE(HasFailure());
        all = PullTo(q, catalogue, all, size_t(SecondOf(all, x)), 0.46, true);
        ASSERT_FALSE(HasFailure());
        *out = all;
        *firstX = x;
    }
    // The calculation lists the key's article once at its shipped, non-zero price.
    static void ListedOnceAtItsPrice(Quotation& q, const Catalogue& catalogue,
                                     const std::string& key, const char* shot,
                                     std::map<std::string, Row>* rows)
    {
        ASSERT_EQ(catalogue.article.count(key), 1u);
        const std::string article = catalogue.article.at(key);
        std::string copied;
        *rows = Calculation(q, shot, &copied);
        ASSERT_EQ(rows->count(article), 1u) << copied;
        EXPECT_EQ(rows->at(article).amount, 1) << copied;
        ASSERT_EQ(catalogue.price.count(article), 1u);
        EXPECT_GT(catalogue.price.at(article), 0);
        EXPECT_DOUBLE_EQ(rows->at(article).unit, catalogue.price.at(article));
    }
    // The article of the key in the rows in the amount, at its shipped price.
    static void ListedAtItsPrice(const Catalogue& catalogue, const std::map<std::string, Row>& rows,
                                 const std::string& key, int amount)
    {
        ASSERT_EQ(catalogue.article.count(key), 1u) << key;
        const std::string article = catalogue.article.at(key);
        ASSERT_EQ(rows.count(article), 1u) << key << " is not listed";
        EXPECT_EQ(rows.at(article).amount, amount) << key;
        ASSERT_EQ(catalogue.price.count(article), 1u) << key;
        EXPECT_GT(catalogue.price.at(article), 0) << key;
        EXPECT_DOUBLE_EQ(rows.at(article).unit, catalogue.price.at(article)) << key;
    }
    // A point 2/5 down the section's sliding line, where the door and rail set entries are let
    // go; none (and a failure) when the section shows no such line.
    static POINT DownTheSlidingLine(const std::vector<Object>& all, int section)
    {
        const int elevation = section >= 0 ? Elevation(all, section) : -1;
        EXPECT_GE(elevation, 0) << "the section has no elevation";
        const Upright* sliding = elevation >= 0 ? Line(all[size_t(elevation)], "Sliding") : nullptr;
        EXPECT_NE(sliding, nullptr) << "the section shows no sliding line";
        if (!sliding) return POINT {};
        const POINT low = sliding->a.y > sliding->b.y ? sliding->a : sliding->b;
        const POINT high = sliding->a.y > sliding->b.y ? sliding->b : sliding->a;
        return POINT {high.x, high.y + (low.y - high.y) * 2 / 5};
    }
    // The pixels of the canvas in the box drawn in the red of a door's cross (none on glass,
    // rails or gables).
    static int CrossPixels(Quotation& q, const RECT& box)
    {
        const harness::Capture c = harness::CaptureWindow(q.Run().Canvas());
        int n = 0;
        for (int y = std::max(0, int(box.top)); y < std::min(c.height, int(box.bottom)); ++y)
            for (int x = std::max(0, int(box.left)); x < std::min(c.width, int(box.right)); ++x) {
                const unsigned p = c.At(x, y);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                n += r > 150 && r - g > 40 && r - b > 40;
            }
        return n;
    }
    // The section that is not at the first one's x; -2 when there is none.
    static int SecondOf(const std::vector<Object>& a, double firstX)
    {
        for (int i : Named(a, "Q5Shelf"))
            if (std::fabs(a[size_t(i)].x - firstX) > 0.1) return i;
        return -2;
    }
    // A double click on the point until the tray's (or the named piece's) state is the one
    // wanted: a loaded machine may take the two clicks as two single ones.
    static std::vector<Object> DoubleClickUntil(Quotation& q, POINT at, bool open,
                                                const char* name = "DVDMediaShelf")
    {
        // With more than one section, the one piece of the class wherever it hangs.
        auto reached = [open, name](const std::vector<Object>& a) {
            const std::vector<int> t =
                Named(a, "Q5Shelf").size() > 1 ? Named(a, name) : HungOnSection(a, name);
            return t.size() == 1 && a[size_t(t[0])].open == open;
        };
        const std::string path = q.Run().Sandbox().UserDataDir() + "\\q5.txt";
        for (int attempt = 0; attempt < 3; ++attempt) {
            planner::PointTo(at.x, at.y);
            harness::MouseClickAt(at.x, at.y);
            harness::MouseClickAt(at.x, at.y);
            if (WaitUntil([&] { return reached(Objects(harness::ReadTextFile(path))); }, 5000))
                break;
        }
        return WaitFor(q, reached);
    }
};

TEST_F(Q5HungE2E, ATrayOpensAndClosesTieHoldersTakeTheirSidesGablePlasticsComeInPacksAllKept)
{
    const std::string config = WithTestsPage(ShippedConfig());
    Quotation q({"q5", "report", "level20"}, "", config);
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves");
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    q.Run().Focus();

    // One section in the upper middle, pulled out to 1.04.
    Drop(q, shelves, "Q5Shelf", Free(q, 0.3, 0.2));
    std::vector<Object> all =
        WaitFor(q, [](const std::vector<Object>& a) { return OnlyElevation(a) >= 0; });
    ASSERT_FALSE(HasFailure());
    all = PullTo(q, catalogue, all, size_t(Named(all, "Q5Shelf")[0]), 1.04);
    ASSERT_GE(OnlyElevation(all), 0);
    const auto at = [](const std::vector<Object>& a, double across, double down) {
        const RECT e = a[size_t(OnlyElevation(a))].box;
        return POINT {LONG(e.left + (e.right - e.left) * across),
                      LONG(e.top + (e.bottom - e.top) * down)};
    };

    // A shoe rack from the Sindor page is refused by the 1.04 section; pushed back to 0.85 the
    // section takes one, as wide as itself.
    Page sindor = Show(q, "DravikQ5Sindor");
    Drop(q, sindor, "ShoeRack", at(all, 0.5, 0.55));
    Drop(q, sindor, "TrouserHolder", at(all, 0.5, 0.7));
    Shot(q.Run().Canvas(), "shoerack-refused-104");
    all = PullTo(q, catalogue, all, size_t(Named(all, "Q5Shelf")[0]), 0.85);
    ASSERT_FALSE(HasFailure()) << "a rack taken by the 1.04 section would hold it at its width";
    Drop(q, sindor, "ShoeRack", at(all, 0.5, 0.55));
    all = WaitFor(
        q, [](const std::vector<Object>& a) { return HungOnSection(a, "ShoeRack").size() == 1; });
    ASSERT_FALSE(HasFailure());
    // The refused one is not left anywhere in the drawing.
    ASSERT_EQ(Named(all, "ShoeRack").size(), 1u);
    EXPECT_NEAR(all[size_t(Named(all, "ShoeRack")[0])].width, 0.85, 1e-6);
    Shot(q.Run().Canvas(), "shoerack-taken-85");
    // A trouser holder below it takes the section less a gable; a double click pulls it out.
    Drop(q, sindor, "TrouserHolder", at(all, 0.5, 0.7));
    all = WaitFor(q, [](const std::vector<Object>& a) {
        return HungOnSection(a, "TrouserHolder").size() == 1;
    });
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(Named(all, "TrouserHolder").size(), 1u) << "the 1.04 section's holder was left";
    {
        const Object holder = all[size_t(HungOnSection(all, "TrouserHolder")[0])];
        EXPECT_NEAR(holder.width, 0.829, 1e-6);
        all = DoubleClickUntil(q,
                               OnScreen(q, {(holder.box.left + holder.box.right) / 2,
                                            (holder.box.top + holder.box.bottom) / 2}),
                               true, "TrouserHolder");
        ASSERT_FALSE(HasFailure());
        Shot(q.Run().Canvas(), "trouserholder-out");
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
    }
    const Page shelvesAgain = Show(q, "DravikQ5Shelves");
    // The view zoomed in round the elevation, from the empty space above its left.
    {
        const RECT e = all[size_t(OnlyElevation(all))].box;
        const LONG margin = (e.bottom - e.top) / 8;
        const LONG height = e.bottom - e.top;
        ZoomTo(OnScreen(q, {e.left - margin, e.top - margin}),
               OnScreen(q, {e.right + margin, e.bottom + margin}));
        all = WaitFor(q, [height](const std::vector<Object>& a) {
            const int n = OnlyElevation(a);
            return n >= 0 && a[size_t(n)].box.bottom - a[size_t(n)].box.top > 2 * height;
        });
        ASSERT_FALSE(HasFailure());
    }

    // The DVD tray low in the section; closed, it is drawn over the section's depth.
    Drop(q, shelvesAgain, "DVDMediaShelf", at(all, 0.5, 0.85));
    all = WaitFor(q, [](const std::vector<Object>& a) {
        return HungOnSection(a, "DVDMediaShelf").size() == 1;
    });
    ASSERT_FALSE(HasFailure());
    const Object closed = all[size_t(HungOnSection(all, "DVDMediaShelf")[0])];
    EXPECT_FALSE(closed.open);
    EXPECT_NEAR(closed.width, 0.85, 1e-6);
    Shot(q.Run().Canvas(), "tray-closed");
    // The view's pixels to a metre, along the tray's width.
    const double ppm =
        std::hypot(closed.rightEnd.x - closed.leftEnd.x, closed.rightEnd.y - closed.leftEnd.y) /
        closed.width;
    // Its depth as the elevation draws it, back to front.
    const double depthX = std::fabs(closed.drawnDepthX), depthY = std::fabs(closed.drawnDepthY);
    ASSERT_GT(std::hypot(depthX, depthY), 5) << "the tray's depth does not show";

    // A double click on it draws it out by 0.7 of its depth; another pushes it back. Each on
    // the middle of the tray as it is drawn.
    const auto middle = [&](const Object& t) {
        return OnScreen(q, {(t.box.left + t.box.right) / 2, (t.box.top + t.box.bottom) / 2});
    };
    all = DoubleClickUntil(q, middle(closed), true);
    ASSERT_FALSE(HasFailure());
    const Object open = all[size_t(HungOnSection(all, "DVDMediaShelf")[0])];
    Shot(q.Run().Canvas(), "tray-open");
    // Drawn out by 0.7 of its depth: its picture grows by that much of the drawn depth.
    EXPECT_NEAR((open.box.right - open.box.left) - (closed.box.right - closed.box.left),
                kTravel * depthX, 2)
        << "closed " << closed.box.left << ".." << closed.box.right << ", open " << open.box.left
        << ".." << open.box.right << ", depth across " << depthX;
    EXPECT_NEAR((open.box.bottom - open.box.top) - (closed.box.bottom - closed.box.top),
                kTravel * depthY, 2)
        << "closed " << closed.box.top << ".." << closed.box.bottom << ", open " << open.box.top
        << ".." << open.box.bottom << ", depth down " << depthY;
    EXPECT_EQ(open.leftEnd.x, closed.leftEnd.x);
    EXPECT_NEAR(open.width, closed.width, 1e-9);
    EXPECT_NEAR(open.depth, kTrayDepth, 1e-6);
    all = DoubleClickUntil(q, middle(open), false);
    ASSERT_FALSE(HasFailure());
    const Object back = all[size_t(HungOnSection(all, "DVDMediaShelf")[0])];
    Shot(q.Run().Canvas(), "tray-closed-again");
    EXPECT_EQ(back.box.left, closed.box.left);
    EXPECT_EQ(back.box.right, closed.box.right);
    EXPECT_EQ(back.box.top, closed.box.top);
    EXPECT_EQ(back.box.bottom, closed.box.bottom);
    // Open again for the save.
    all = DoubleClickUntil(q, middle(back), true);
    ASSERT_FALSE(HasFailure());
    // Nothing chosen for what follows.
    harness::PostKey(q.Run().Canvas(), VK_ESCAPE);

    // Two tie holders high on the left upright, each brought across it: let go left of it the
    // holder is left-handed, let go well right of it (more than a holder's width) right-handed.
    sindor = Show(q, "DravikQ5Sindor");
    const Upright* upright = Line(all[size_t(OnlyElevation(all))], "LeftVert");
    ASSERT_NE(upright, nullptr) << "no live left upright line";
    const Upright left = *upright;
    const LONG lineX = std::min(left.a.x, left.b.x);
    const LONG high = std::min(left.a.y, left.b.y) + std::abs(left.b.y - left.a.y) / 4;
    const LONG past = LONG(std::lround(0.08 * ppm)) + 12;
    struct Side {
        const char* name;
        LONG x;
        POINT from;  // the side the pointer comes from
        bool onRight;
    };
    const Side sides[] = {{"left-handed", lineX - 6, {1, 0}, false},
                          {"right-handed", lineX + past, {-1, 0}, true}};
    size_t holders = 0;
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        Drop(q, sindor, "TieHolder", {side.x, high + LONG(holders) * 3}, {side.from.x * 60, 0});
        ++holders;
        all = WaitFor(q, [&](const std::vector<Object>& a) {
            return HungOnSection(a, "TieHolder").size() == holders;
        });
        ASSERT_FALSE(HasFailure());
        int hands = 0;
        for (int i : HungOnSection(all, "TieHolder"))
            hands += all[size_t(i)].onRight == side.onRight;
        EXPECT_GE(hands, 1) << "no " << side.name << " holder";
        Shot(q.Run().Canvas(), std::string("tieholder-") + side.name);
    }
    {
        // Each drawn beside its upright within the section's height: the left hand at the left
        // upright, the right hand at the section's far upright, clear of the other.
        const std::vector<int> h = HungOnSection(all, "TieHolder");
        ASSERT_EQ(h.size(), 2u);
        ASSERT_NE(all[size_t(h[0])].onRight, all[size_t(h[1])].onRight);
        const Object& lh = all[size_t(all[size_t(h[0])].onRight ? h[1] : h[0])];
        const Object& rh = all[size_t(all[size_t(h[0])].onRight ? h[0] : h[1])];
        const RECT e = all[size_t(OnlyElevation(all))].box;
        // A holder is 0.08 wide and the section's depth deep: less than half the picture across.
        for (const Object* o : {&lh, &rh}) {
            EXPECT_LT(o->box.right - o->box.left, (e.right - e.left) / 2) << o->onRight;
            EXPECT_GE(o->box.top, e.top - 2) << o->onRight;
            EXPECT_LE(o->box.bottom, e.bottom + 2) << o->onRight;
        }
        EXPECT_LT(lh.box.right, (e.left + e.right) / 2);
        EXPECT_GT(rh.box.left, (e.left + e.right) / 2);
    }
    // A tie from the free-standing page let go on the left-handed holder's rod hangs there.
    {
        // The left hand's holder, found again in each report: the view's order may change.
        const auto leftHand = [](const std::vector<Object>& a) {
            const std::vector<int> h = HungOnSection(a, "TieHolder");
            return h.size() != 2 ? -1 : a[size_t(h[0])].onRight ? h[1] : h[0];
        };
        const Page pavonex = Show(q, "DravikPavonex");
        Drop(q, pavonex, "Tie", all[size_t(leftHand(all))].Centre());
        all = WaitFor(q, [&](const std::vector<Object>& a) {
            const std::vector<int> t = Named(a, "Tie");
            return t.size() == 1 && a[size_t(t[0])].on >= 0;
        });
        ASSERT_FALSE(HasFailure()) << "the tie did not stay on the holder";
        const Object& tie = all[size_t(Named(all, "Tie")[0])];
        const int lh = leftHand(all);
        ASSERT_GE(lh, 0) << "the holders went";
        EXPECT_EQ(tie.on, lh) << "the tie hangs on " << all[size_t(tie.on)].name;
        // Under the holder's rod, in the holder's half of the section.
        const RECT& holder = all[size_t(lh)].box;
        EXPECT_GE(tie.Centre().x, holder.left) << tie.box.left << " " << tie.box.right;
        EXPECT_LE(tie.Centre().x, holder.right + (holder.right - holder.left));
        Shot(q.Run().Canvas(), "tie-on-holder");
    }

    // Thirteen gable plastics from the tests' page down the left and the right upright, each let
    // go a panel's height below the one before.
    const Page tests = Show(q, "DravikQ5Tests");
    Shot(q.Run().Window(), "tests-page");
    const Object elevation = all[size_t(OnlyElevation(all))];
    const Upright* right = Line(elevation, "RightVert");
    ASSERT_NE(right, nullptr) << "no live right upright line";
    const double pitch = kPanelPitch * ppm;
    for (int n = 0; n < kPanels; ++n) {
        SCOPED_TRACE(n);
        const Upright& u = n < 7 ? left : *right;
        const int k = n < 7 ? n : n - 7;
        const LONG top = std::min(u.a.y, u.b.y);
        const LONG bottom = std::max(u.a.y, u.b.y);
        const LONG y = top + LONG(std::lround(pitch * (k + 0.5)));
        ASSERT_LT(y, bottom) << "the upright is too short for the panels";
        Drop(q, tests, "GablePlast", {(u.a.x + u.b.x) / 2, y});
        all = WaitFor(q, [&](const std::vector<Object>& a) {
            return HungOnSection(a, "GablePlast").size() == size_t(n + 1);
        });
        ASSERT_FALSE(HasFailure());
    }
    Shot(q.Run().Canvas(), "gableplastics");
    ASSERT_EQ(Named(all, "GablePlast").size(), size_t(kPanels));
    // The garment bar on brackets from the Sindor page, high in the section, takes its width.
    sindor = Show(q, "DravikQ5Sindor");
    Drop(q, sindor, "GarmentBar2", at(all, 0.5, 0.25));
    all = WaitFor(q, [](const std::vector<Object>& a) {
        return HungOnSection(a, "GarmentBar2").size() == 1;
    });
    ASSERT_FALSE(HasFailure());
    EXPECT_NEAR(all[size_t(HungOnSection(all, "GarmentBar2")[0])].width, 0.85, 1e-6);
    Shot(q.Run().Canvas(), "garmentbar2-85");

    // The list: one tray, one rack, two holders, the bar and the panels as two packs of twelve.
    const std::map<std::string, int> wanted = {{"Q5 DVDMediaShelfW85", 1},
                                               {"Sindor ShoeRackW85", 1},
                                               {"Sindor TieHolder", 2},
                                               {"Sindor TrouserHolderW85", 1},
                                               {"Sindor GarmentBar2W85Chrome", 1},
                                               {"Q5 GablePlastMilkGlass", 2}};
    std::string copied;
    const std::map<std::string, Row> rows = Calculation(q, "calculation", &copied);
    for (const auto& [key, amount] : wanted) {
        ASSERT_EQ(catalogue.article.count(key), 1u) << key;
        const std::string article = catalogue.article.at(key);
        ASSERT_EQ(rows.count(article), 1u) << key << " " << article << " in\n" << copied;
        EXPECT_EQ(rows.at(article).amount, amount) << key << "\n" << copied;
        ASSERT_EQ(catalogue.price.count(article), 1u) << article;
        EXPECT_DOUBLE_EQ(rows.at(article).unit, catalogue.price.at(article)) << key;
        EXPECT_NEAR(rows.at(article).total, amount * catalogue.price.at(article), 0.005) << key;
    }

    // Saved and started again with the drawing: the tray open, the holders' hands, the panels
    // and the same list.
    const std::string drawing = q.Run().Sandbox().Dir() + "\\q5-hung.zr";
    ASSERT_TRUE(q.Run().SaveAs(drawing));
    EXPECT_EQ(harness::CloseAndWait(q.Run().Process(), q.Run().Window()), 0u);
    const ReopenCopy kept(drawing, "q5-hung-reopened.zr");
    Quotation again({"q5", "report", "level20"}, kept.Path(), config);
    ASSERT_TRUE(again.Run().Ready());
    const std::vector<Object> reopened = WaitFor(again, [](const std::vector<Object>& a) {
        return HungOnSection(a, "DVDMediaShelf").size() == 1 &&
               HungOnSection(a, "ShoeRack").size() == 1 &&
               HungOnSection(a, "TieHolder").size() == 2 && Named(a, "Tie").size() == 1 &&
               HungOnSection(a, "TrouserHolder").size() == 1 &&
               HungOnSection(a, "GarmentBar2").size() == 1 &&
               HungOnSection(a, "GablePlast").size() == size_t(kPanels);
    });
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(reopened[size_t(HungOnSection(reopened, "DVDMediaShelf")[0])].open);
    EXPECT_TRUE(reopened[size_t(HungOnSection(reopened, "TrouserHolder")[0])].open);
    EXPECT_NEAR(reopened[size_t(HungOnSection(reopened, "ShoeRack")[0])].width, 0.85, 1e-6);
    const std::vector<int> h = HungOnSection(reopened, "TieHolder");
    EXPECT_NE(reopened[size_t(h[0])].onRight, reopened[size_t(h[1])].onRight);
    // The tie still on the left-handed holder.
    const int tie = Named(reopened, "Tie")[0];
    EXPECT_EQ(reopened[size_t(tie)].on, reopened[size_t(h[0])].onRight ? h[1] : h[0]);
    Shot(again.Run().Canvas(), "reopened");
    EXPECT_EQ(Listed(Calculation(again, "calculation-reopened")), Listed(rows));
    EXPECT_EQ(planner::CloseWithoutSaving(again.Run().Process(), again.Run().Window()), 0u);
}

// A wardrobe as a user of Dravik Design (the fixed level 22) plans one: a section 60 cm deep on
// gables of 2.09 from the Shelves page, a wide wardrobe from the second cabinet page let go in
// its elevation brings its shelf, its garment bar and the section's two wire shelves; the shelf
// set let go on it sets in three shelves more; three coat hangers from the gable accessory page
// take free places on its bar. A second 0.85 section at the run's end: the wardrobe taken into it
// and back keeps its shelves, bar and hangers, no wire shelf doubled; a double click opens its
// door. The second section takes a loose garment bar at its width with three hangers. Listed at
// the shipped prices; the bar chosen by a click and deleted takes its hangers along; saved, and
// opened again by a user who works in German: the same pieces, the door open, the pages in German.
TEST_F(Q5HungE2E, AWardrobeInADeepSectionBringsItsInsertsAndCarriesHangersKeptInGerman)
{
    const std::string config = ShippedConfig();
    Quotation q({"q5", "report"}, "", config);
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    // The window as large as the screen, as a user works: the wide cabinet page leaves room.
    SetWindowPos(q.Run().Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    // Laid out anew once the program has answered and the toolbox's picture has settled.
    planner::Answers(q.Run().Window());
    planner::Answers(q.Run().Window());
    planner::Still(toolbox);
    Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves");
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    q.Run().Focus();

    // 60 deep, then the tallest gables the depth offers.
    ASSERT_EQ(shelves.choices["ShelfDepthChoice"].count("60"), 1u) << "no 60 cm depth";
    planner::ClickAt(shelves.choices["ShelfDepthChoice"]["60"].at);
    shelves = WaitForPage(q, toolbox, "DravikQ5Shelves", [](const Page& p) {
        const auto c = p.choices.find("ShelfHeightChrome60Choice");
        return c != p.choices.end() && c->second.count("H209");
    });
    ASSERT_EQ(shelves.choices["ShelfHeightChrome60Choice"].count("H209"), 1u);
    planner::ClickAt(shelves.choices["ShelfHeightChrome60Choice"]["H209"].at);
    Shot(toolbox, "wardrobe-shelves-60");
    // Right of where the wide cabinet page reaches.
    Drop(q, shelves, "Q5Shelf", Free(q, 0.75, 0.2));
    std::vector<Object> all =
        WaitFor(q, [](const std::vector<Object>& a) { return OnlyElevation(a) >= 0; });
    ASSERT_FALSE(HasFailure());
    all = PullTo(q, catalogue, all, size_t(Named(all, "Q5Shelf")[0]), 0.85, true);
    {
        const Object& section = all[size_t(Named(all, "Q5Shelf")[0])];
        EXPECT_NEAR(section.depth, 0.6, 1e-6);
        EXPECT_NEAR(section.left, 2.087, 1e-6);
    }
    const auto at = [](const std::vector<Object>& a, double across, double down) {
        const RECT e = a[size_t(OnlyElevation(a))].box;
        return POINT {LONG(e.left + (e.right - e.left) * across),
                      LONG(e.top + (e.bottom - e.top) * down)};
    };
    // Those of the class hung on the object at index n.
    const auto on = [](const std::vector<Object>& a, const char* name, int n) {
        std::vector<int> out;
        for (int i : Named(a, name))
            if (a[size_t(i)].on == n) out.push_back(i);
        return out;
    };
    // The report lists the newest first: each piece found again in each report.
    const auto section = [](const std::vector<Object>& a) { return Named(a, "Q5Shelf")[0]; };
    const auto wardrobeOf = [&](const std::vector<Object>& a) {
        const std::vector<int> w = Named(a, "EWardrobeDDGlass");
        return w.size() == 1 && a[size_t(w[0])].on >= 0 ? w[0] : -2;
    };
    // The one bar (a hanger on it is what the report gives as its carrier then).
    const auto barOf = [&](const std::vector<Object>& a) {
        const std::vector<int> b = Named(a, "WardrobeGarmentBar");
        return b.size() == 1 ? b[0] : -2;
    };

    // The wide glass wardrobe from the second cabinet page, let go high in the elevation.
    const Page cabinets = Show(q, "DravikQ5Cabinets38II");
    Shot(q.Run().Window(), "wardrobe-page");
    Drop(q, cabinets, "EWardrobeDDGlass", at(all, 0.3, 0.12));
    all = WaitFor(q, [&](const std::vector<Object>& a) {
        const std::vector<int> w = on(a, "EWardrobeDDGlass", section(a));
        return w.size() == 1 && on(a, "WardrobeGarmentBar", w[0]).size() == 1 &&
               on(a, "CabShelf", w[0]).size() == 1 && on(a, "WireShelf", section(a)).size() == 2;
    });
    ASSERT_FALSE(HasFailure());
    EXPECT_NEAR(all[size_t(wardrobeOf(all))].width, 0.829, 1e-6);
    for (int i : on(all, "WireShelf", section(all))) EXPECT_NEAR(all[size_t(i)].width, 0.85, 1e-6);
    Shot(q.Run().Canvas(), "wardrobe-hung");

    // The shelf set let go on the wardrobe's lower half: three shelves more, the set stays.
    {
        const RECT b = all[size_t(wardrobeOf(all))].box;
        Drop(q, cabinets, "WardrobeShelves",
             {(b.left + b.right) / 2, b.top + (b.bottom - b.top) * 3 / 4});
    }
    all = WaitFor(q, [&](const std::vector<Object>& a) {
        return on(a, "WardrobeShelves", wardrobeOf(a)).size() == 1 &&
               on(a, "CabShelf", wardrobeOf(a)).size() == 4;
    });
    ASSERT_FALSE(HasFailure());
    EXPECT_NEAR(all[size_t(on(all, "WardrobeShelves", wardrobeOf(all))[0])].width, 0.829, 1e-6);
    Shot(q.Run().Canvas(), "wardrobe-shelf-set");

    // Three coat hangers let go at the middle of the bar, each at a free place of it.
    const Page gable = Show(q, "DravikQ5GableAcc");
    for (size_t n = 1; n <= 3; ++n) {
        const Object b = all[size_t(barOf(all))];
        Drop(q, gable, "Hanger",
             {(b.leftEnd.x + b.rightEnd.x) / 2, (b.leftEnd.y + b.rightEnd.y) / 2});
        all = WaitFor(
            q, [&](const std::vector<Object>& a) { return on(a, "Hanger", barOf(a)).size() == n; });
        ASSERT_FALSE(HasFailure()) << n;
    }
    {
        std::vector<int> xs;
        for (int i : on(all, "Hanger", barOf(all))) xs.push_back(all[size_t(i)].leftEnd.x);
        std::sort(xs.begin(), xs.end());
        EXPECT_LT(xs[0], xs[1]);
        EXPECT_LT(xs[1], xs[2]);
    }
    Shot(q.Run().Canvas(), "wardrobe-hangers");

    // A second section at the run's end, pulled out to 0.85 too.
    const double firstX = all[size_t(section(all))].x;
    shelves = Show(q, "DravikQ5Shelves");
    Drop(q, shelves, "Q5Shelf", all[size_t(section(all))].rightEnd);
    const auto second = [firstX](const std::vector<Object>& a) {
        for (int i : Named(a, "Q5Shelf"))
            if (std::fabs(a[size_t(i)].x - firstX) > 0.1) return i;
        return -2;
    };
    all = WaitFor(q, [&](const std::vector<Object>& a) {
        return second(a) >= 0 && Elevation(a, second(a)) >= 0;
    });
    ASSERT_FALSE(HasFailure());
    all = PullTo(q, catalogue, all, size_t(second(all)), 0.85, true);
    ASSERT_FALSE(HasFailure());

    // The wardrobe taken by its left door into the second section and back: it keeps its four
    // shelves, its bar and hangers; each section has the two wire shelves it got, none doubled.
    const auto first = [&](const std::vector<Object>& a) {
        for (int i : Named(a, "Q5Shelf"))
            if (i != second(a)) return i;
        return -2;
    };
    const auto keeps = [&](const std::vector<Object>& a, int in) {
        const int w = wardrobeOf(a);
        return w >= 0 && a[size_t(w)].on == in && barOf(a) >= 0 &&
               on(a, "CabShelf", w).size() == 4 && Named(a, "CabShelf").size() == 4 &&
               on(a, "WardrobeShelves", w).size() == 1 && on(a, "Hanger", barOf(a)).size() == 3 &&
               on(a, "WireShelf", first(a)).size() == 2 &&
               on(a, "WireShelf", second(a)).size() == 2;
    };
    const auto uprightX = [&](const std::vector<Object>& a, int in) {
        const Upright* u = Line(a[size_t(Elevation(a, in))], "LeftVert");
        return u ? u->a.x : LONG(-10000);
    };
    const LONG across = uprightX(all, second(all)) - uprightX(all, first(all));
    ASSERT_GT(across, 20) << "the second section's elevation is not right of the first";
    for (const int way : {1, -1}) {
        SCOPED_TRACE(way);
        // Nothing chosen (a chosen piece's press may take a handle of it), then taken by its
        // left door, where a double click opens it.
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
        planner::ClickAt(OnScreen(q, Free(q, 0.5, 0.9)));
        const RECT b = all[size_t(wardrobeOf(all))].box;
        const POINT grip {b.left + (b.right - b.left) * 2 / 5, b.top + (b.bottom - b.top) * 2 / 5};
        planner::DragFromTo(OnScreen(q, grip), OnScreen(q, {grip.x + way * across, grip.y}));
        all = WaitFor(q, [&](const std::vector<Object>& a) {
            return keeps(a, way > 0 ? second(a) : first(a));
        });
        ASSERT_FALSE(HasFailure());
        Shot(q.Run().Canvas(), way > 0 ? "wardrobe-moved" : "wardrobe-moved-back");
    }
    // A double click on the left door opens it: the bar with its hangers and the shelves show.
    {
        const RECT b = all[size_t(wardrobeOf(all))].box;
        all = DoubleClickUntil(
            q,
            OnScreen(q, {b.left + (b.right - b.left) * 2 / 5, b.top + (b.bottom - b.top) * 2 / 5}),
            true, "EWardrobeDDGlass");
        ASSERT_FALSE(HasFailure());
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
        Shot(q.Run().Canvas(), "wardrobe-open");
    }

    // The second section takes a garment bar from the gable accessory page at its width and
    // three hangers on it.
    const Page gableAgain = Show(q, "DravikQ5GableAcc");
    {
        const RECT e = all[size_t(Elevation(all, second(all)))].box;
        Drop(q, gableAgain, "GarmentBar", {(e.left + e.right) / 2, e.top + (e.bottom - e.top) / 3});
    }
    const auto looseBar = [&](const std::vector<Object>& a) {
        const std::vector<int> b = on(a, "GarmentBar", second(a));
        return b.size() == 1 ? b[0] : -2;
    };
    all = WaitFor(q, [&](const std::vector<Object>& a) { return looseBar(a) >= 0; });
    ASSERT_FALSE(HasFailure());
    EXPECT_NEAR(all[size_t(looseBar(all))].width, 0.85, 0.025) << "not the compartment's width";
    for (size_t n = 1; n <= 3; ++n) {
        const Object b = all[size_t(looseBar(all))];
        Drop(q, gableAgain, "Hanger",
             {(b.leftEnd.x + b.rightEnd.x) / 2, (b.leftEnd.y + b.rightEnd.y) / 2});
        all = WaitFor(q, [&](const std::vector<Object>& a) {
            return looseBar(a) >= 0 && on(a, "Hanger", looseBar(a)).size() == n;
        });
        ASSERT_FALSE(HasFailure()) << n;
    }
    Shot(q.Run().Canvas(), "garmentbar-hangers");

    // The list: the wardrobe, the set, the loose bar and the six hangers at the shipped prices;
    // the wardrobe's bar and shelves are sold with it.
    const std::map<std::string, int> wanted = {{"Q5 EWardGlassDD85x208x60BeechFoil", 1},
                                               {"Q5 WardrobeShelvesW83BeechFoil", 1},
                                               {"Q5 GarmentBarW85Chrome", 1},
                                               {"Q5 HangerChrome", 6}};
    std::string copied;
    const std::map<std::string, Row> rows = Calculation(q, "wardrobe-calculation", &copied);
    for (const auto& [key, amount] : wanted) {
        ASSERT_EQ(catalogue.article.count(key), 1u) << key;
        const std::string article = catalogue.article.at(key);
        ASSERT_EQ(rows.count(article), 1u) << key << " " << article << " in\n" << copied;
        EXPECT_EQ(rows.at(article).amount, amount) << key << "\n" << copied;
        ASSERT_EQ(catalogue.price.count(article), 1u) << article;
        EXPECT_GT(catalogue.price.at(article), 0) << article;
        EXPECT_DOUBLE_EQ(rows.at(article).unit, catalogue.price.at(article)) << key;
    }
    // The two wire shelves in each section the wardrobe hung in.
    const auto wireListed = [&](const std::map<std::string, Row>& r) {
        int n = 0;
        for (const auto& [key, article] : catalogue.article)
            if (key.find("WireShelf") != std::string::npos && r.count(article))
                n += r.at(article).amount;
        return n;
    };
    EXPECT_EQ(wireListed(rows), 4) << copied;

    // The loose bar chosen by a click on it clear of its hangers and deleted: its hangers go with
    // it and the list has only the wardrobe's three.
    {
        // The bar is drawn its depth place in front of its snap, where the hangers' hooks are;
        // its left part lies behind the wardrobe's open door.
        const Object b = all[size_t(looseBar(all))];
        const LONG front = all[size_t(on(all, "Hanger", looseBar(all))[0])].leftEnd.y - b.leftEnd.y;
        const POINT p {b.leftEnd.x + (b.rightEnd.x - b.leftEnd.x) * 4 / 5 + front,
                       b.leftEnd.y + front};
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
        planner::ClickAt(OnScreen(q, p));
        Shot(q.Run().Canvas(), "garmentbar-chosen");
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == q.Run().Window(); }, 5000));
        planner::Keys({VK_DELETE});
        all = WaitFor(q, [&](const std::vector<Object>& a) {
            return Named(a, "GarmentBar").empty() && Named(a, "Hanger").size() == 3 &&
                   on(a, "Hanger", barOf(a)).size() == 3;
        });
        ASSERT_FALSE(HasFailure());
        Shot(q.Run().Canvas(), "garmentbar-deleted");
    }
    const std::map<std::string, Row> after =
        Calculation(q, "wardrobe-calculation-deleted", &copied);
    EXPECT_EQ(after.count(catalogue.article.at("Q5 GarmentBarW85Chrome")), 0u) << copied;
    ASSERT_EQ(after.count(catalogue.article.at("Q5 HangerChrome")), 1u) << copied;
    EXPECT_EQ(after.at(catalogue.article.at("Q5 HangerChrome")).amount, 3) << copied;

    // Saved; opened again in German with the same pieces on their places.
    const std::string drawing = q.Run().Sandbox().Dir() + "\\q5-wardrobe.zr";
    ASSERT_TRUE(q.Run().SaveAs(drawing));
    EXPECT_EQ(harness::CloseAndWait(q.Run().Process(), q.Run().Window()), 0u);
    const ReopenCopy kept(drawing, "q5-wardrobe-reopened.zr");
    Quotation again({"q5", "report"}, kept.Path(), config,
                    Record("ZR", "Language", "german") + "\r\n");
    ASSERT_TRUE(again.Run().Ready());
    SetWindowPos(again.Run().Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    const std::vector<Object> reopened = WaitFor(again, [&](const std::vector<Object>& a) {
        if (Named(a, "Q5Shelf").size() != 2) return false;
        const int w = wardrobeOf(a);
        if (w < 0) return false;
        const std::vector<int> b = Named(a, "WardrobeGarmentBar");
        return b.size() == 1 && on(a, "Hanger", b[0]).size() == 3 &&
               Named(a, "GarmentBar").empty() && Named(a, "Hanger").size() == 3 &&
               on(a, "CabShelf", w).size() == 4 && on(a, "WardrobeShelves", w).size() == 1 &&
               Named(a, "WireShelf").size() == 4 && on(a, "WireShelf", a[size_t(w)].on).size() == 2;
    });
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(reopened[size_t(wardrobeOf(reopened))].open) << "the door was shut again";
    Shot(again.Run().Canvas(), "wardrobe-reopened-german");
    Show(again, "DravikQ5Cabinets38II");
    Shot(again.Run().Window(), "wardrobe-page-german");
    Show(again, "DravikQ5ShelfAcc");
    Shot(again.Run().Window(), "shelfacc-page-german");
    EXPECT_EQ(planner::CloseWithoutSaving(again.Run().Process(), again.Run().Window()), 0u);
}

// A sliding door as a user of Dravik Design (the fixed level 22) hangs one: two sections 46 cm
// wide and 38 deep on the tallest gables from the Shelves page, and the door from the shelf
// accessory page let go on the right one's sliding line. It hangs over both, makes its symbol in
// the plan and, without wire shelves at its rails, warns in its tip; four wire shelves let go at
// its upper and lower rail clear it. The list gives its article at its shipped price. Saved and
// opened again, the door, its symbol and the list are kept.
TEST_F(Q5HungE2E, ASlidingDoorOverTwoSectionsWarnsWithoutShelvesUntilTheyHangAndIsListed)
{
    Quotation q({"q5", "report"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    std::vector<Object> all;
    double firstX = 0;
    TwoTallSections(q, toolbox, catalogue, &all, &firstX, "38");
    ASSERT_FALSE(HasFailure());
    const auto second = [firstX](const std::vector<Object>& a) { return SecondOf(a, firstX); };

    const Page acc = Show(q, "DravikQ5ShelfAcc");
    Shot(q.Run().Window(), "shelfacc-page");
    const POINT at = DownTheSlidingLine(all, second(all));
    ASSERT_FALSE(HasFailure());
    Drop(q, acc, "SlidingDoor25D", at);
    all = WaitFor(q, [](const std::vector<Object>& a) {
        const std::vector<int> d = Named(a, "SlidingDoor25D");
        return d.size() == 1 && a[size_t(d[0])].on >= 0 && Named(a, "SlidingDoor").size() == 1;
    });
    ASSERT_FALSE(HasFailure()) << "the door did not hang over the two sections";
    Shot(q.Run().Canvas(), "slidingdoor-crossed");
    // The pointer resting on the door shows what it lacks; its leaf is crossed.
    const std::string tip = TipOver(
        q, OnScreen(q, all[size_t(Named(all, "SlidingDoor25D")[0])].Centre()), "Sliding door");
    EXPECT_NE(tip.find("Not enough shelves"), std::string::npos) << tip;
    EXPECT_GT(CrossPixels(q, all[size_t(Named(all, "SlidingDoor25D")[0])].box), 40);

    // Wire shelves from the Shelves page let go at the door's upper and lower rail in each
    // section clear it: its tip no longer names what it lacks.
    {
        const RECT door = all[size_t(Named(all, "SlidingDoor25D")[0])].box;
        const Page shelves = Show(q, "DravikQ5Shelves");
        // The report lists the newest first: the places are taken before anything is let go.
        std::vector<LONG> middles;
        for (int s : Named(all, "Q5Shelf")) {
            const RECT e = all[size_t(Elevation(all, s))].box;
            middles.push_back((e.left + e.right) / 2);
        }
        for (LONG x : middles) {
            for (LONG y : {door.top + 4, door.bottom - 4}) {
                const size_t before = Named(all, "WireShelf").size();
                Drop(q, shelves, "WireShelf", {x, y});
                all = WaitFor(q, [before](const std::vector<Object>& a) {
                    return Named(a, "WireShelf").size() == before + 1;
                });
                ASSERT_FALSE(HasFailure()) << "the wire shelf did not hang";
            }
        }
    }
    for (int s : Named(all, "Q5Shelf")) {
        int hung = 0;
        for (int w : Named(all, "WireShelf"))
            hung += all[size_t(w)].on == s || all[size_t(w)].on == Elevation(all, s);
        EXPECT_EQ(hung, 2) << "two wire shelves in each section";
    }
    Shot(q.Run().Canvas(), "slidingdoor-cleared");
    const std::string cleared = TipOver(
        q, OnScreen(q, all[size_t(Named(all, "SlidingDoor25D")[0])].Centre()), "Sliding door");
    EXPECT_EQ(cleared.find("Not enough shelves"), std::string::npos) << cleared;
    EXPECT_EQ(CrossPixels(q, all[size_t(Named(all, "SlidingDoor25D")[0])].box), 0);
    EXPECT_EQ(Named(all, "SlidingDoor").size(), 1u) << "the plan lost the door's symbol";

    std::map<std::string, Row> rows;
    ListedOnceAtItsPrice(q, catalogue, "Q5 SlidingDoorH203", "slidingdoor-calculation", &rows);
    ASSERT_FALSE(HasFailure());

    // Saved and opened again: the door over both sections with its symbol, the same list.
    const std::string drawing = q.Run().Sandbox().Dir() + "\\q5-sliding.zr";
    ASSERT_TRUE(q.Run().SaveAs(drawing));
    EXPECT_EQ(harness::CloseAndWait(q.Run().Process(), q.Run().Window()), 0u);
    const ReopenCopy kept(drawing, "q5-sliding-reopened.zr");
    Quotation again({"q5", "report"}, kept.Path(), ShippedConfig());
    ASSERT_TRUE(again.Run().Ready());
    WaitFor(again, [](const std::vector<Object>& a) {
        const std::vector<int> d = Named(a, "SlidingDoor25D");
        return d.size() == 1 && a[size_t(d[0])].on >= 0 && Named(a, "SlidingDoor").size() == 1 &&
               Named(a, "Q5Shelf").size() == 2;
    });
    ASSERT_FALSE(HasFailure()) << "the door or its symbol was lost";
    Shot(again.Run().Canvas(), "slidingdoor-reopened");
    EXPECT_EQ(Listed(Calculation(again, "slidingdoor-calculation-reopened")), Listed(rows));
    EXPECT_EQ(planner::CloseWithoutSaving(again.Run().Process(), again.Run().Window()), 0u);
}

// A beech shelf from the Shelves page with the shelf depth left at "Section", let go halfway up
// the first of two 60 cm deep sections 46 cm wide: it hangs 60 cm deep, and the list gives the
// 46x60 board once, described by its size, at its shipped price.
TEST_F(Q5HungE2E, ABeechShelfOnSectionDepthTakesTheDeepSectionsDepthAndIsListed)
{
    Quotation q({"q5", "report"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    std::vector<Object> all;
    double firstX = 0;
    TwoTallSections(q, toolbox, catalogue, &all, &firstX);
    ASSERT_FALSE(HasFailure());
    Page shelves = Show(q, "DravikQ5Shelves");
    Shot(q.Run().Window(), "beechshelf-page");
    ASSERT_EQ(shelves.choices["WireShelfDepthChoice"].count("Auto"), 1u);
    EXPECT_TRUE(shelves.choices["WireShelfDepthChoice"]["Auto"].selected);
    {
        std::string offered;
        for (const auto& [name, at] : shelves.entries) offered += " " + name;
        ASSERT_EQ(shelves.entries.count("WoodShelf"), 1u)
            << "the Shelves page offers no beech shelf, only" << offered;
    }
    int first = -1;
    for (int i : Named(all, "Q5Shelf"))
        if (std::fabs(all[size_t(i)].x - firstX) < 1e-6) first = i;
    ASSERT_GE(first, 0);
    const RECT e = all[size_t(Elevation(all, first))].box;
    Drop(q, shelves, "WoodShelf", {(e.left + e.right) / 2, (e.top + e.bottom) / 2});
    all = WaitFor(q, [](const std::vector<Object>& a) {
        const std::vector<int> w = Named(a, "WoodShelf");
        return w.size() == 1 && a[size_t(w[0])].on >= 0;
    });
    ASSERT_FALSE(HasFailure()) << "the beech shelf did not hang";
    const Object& board = all[size_t(Named(all, "WoodShelf")[0])];
    EXPECT_NEAR(board.width, 0.46, 1e-6);
    EXPECT_NEAR(board.depth, 0.6, 1e-6) << "not the section's depth";
    Shot(q.Run().Canvas(), "beechshelf-deep");

    const std::string key = "Q5 WoodShelf46x60Beech";
    ASSERT_EQ(catalogue.article.count(key), 1u) << key << " has no article";
    const std::string article = catalogue.article.at(key);
    std::string copied;
    const std::map<std::string, Row> rows = Calculation(q, "beechshelf-calculation", &copied);
    ASSERT_EQ(rows.count(article), 1u) << article << " is not listed:\n" << copied;
    EXPECT_EQ(rows.at(article).amount, 1) << copied;
    EXPECT_NE(copied.find("Wood shelf 46x60 cm, Beech"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("46x38"), std::string::npos) << copied;
    ASSERT_EQ(catalogue.price.count(article), 1u);
    EXPECT_GT(catalogue.price.at(article), 0);
    EXPECT_DOUBLE_EQ(rows.at(article).unit, catalogue.price.at(article));
}

// A rail set as a user of Dravik Design (the fixed level 22) hangs one: two sections from the
// Shelves page, the rail set from the shelf accessory page let go on the first one's sliding line,
// and an extra door let go on the rail set. The rail set makes its plan symbol; the door hangs on
// it and, without shelves at its rails, its tip names that first failing check and it is crossed;
// the list gives the door's article at its shipped price. Saved and opened again in German, the
// door is on its rail set and the symbol on the plan; the page shows its German names.
TEST_F(Q5HungE2E, AnExtraDoorOnARailSetNamesItsFirstFailingCheckAndIsKept)
{
    const std::string config = ShippedConfig();
    Quotation q({"q5", "report"}, "", config);
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    std::vector<Object> all;
    double firstX = 0;
    TwoTallSections(q, toolbox, catalogue, &all, &firstX);
    ASSERT_FALSE(HasFailure());
    int first = -1;
    for (int i : Named(all, "Q5Shelf"))
        if (i != SecondOf(all, firstX)) first = i;
    ASSERT_GE(first, 0);

    const Page acc = Show(q, "DravikQ5ShelfAcc");
    Shot(q.Run().Window(), "shelfacc-rails-page");
    const POINT at = DownTheSlidingLine(all, first);
    ASSERT_FALSE(HasFailure());
    Drop(q, acc, "SlidingFreeAcc25D", at);
    all = WaitFor(q, [](const std::vector<Object>& a) {
        const std::vector<int> r = Named(a, "SlidingFreeAcc25D");
        return r.size() == 1 && a[size_t(r[0])].on >= 0 && Named(a, "SlidingAcc").size() == 1;
    });
    ASSERT_FALSE(HasFailure()) << "the rail set did not hang with its symbol";
    const int rail = Named(all, "SlidingFreeAcc25D")[0];
    Drop(q, acc, "ExtraSlidingDoor", all[size_t(rail)].Centre());
    all = WaitFor(q, [rail](const std::vector<Object>& a) {
        const std::vector<int> d = Named(a, "ExtraSlidingDoor");
        return d.size() == 1 && a[size_t(d[0])].on == rail;
    });
    ASSERT_FALSE(HasFailure()) << "the door did not hang on the rail set";
    Shot(q.Run().Canvas(), "extradoor-crossed");
    const std::string tip = TipOver(
        q, OnScreen(q, all[size_t(Named(all, "ExtraSlidingDoor")[0])].Centre()), "Sliding door");
    EXPECT_NE(tip.find("Not enough shelves"), std::string::npos) << tip;
    EXPECT_EQ(tip.find("A front or drawer"), std::string::npos) << tip;

    std::map<std::string, Row> rows;
    ListedOnceAtItsPrice(q, catalogue, "Q5 ExtraSlidingDoorH208", "extradoor-calculation", &rows);
    ASSERT_FALSE(HasFailure());
    // The rail set is sold with the door on it.
    ListedAtItsPrice(catalogue, rows, "Q5 SlidingAcc46", 1);

    const std::string drawing = q.Run().Sandbox().Dir() + "\\q5-rails.zr";
    ASSERT_TRUE(q.Run().SaveAs(drawing));
    EXPECT_EQ(harness::CloseAndWait(q.Run().Process(), q.Run().Window()), 0u);
    const ReopenCopy kept(drawing, "q5-rails-reopened.zr");
    Quotation again({"q5", "report"}, kept.Path(), config,
                    Record("ZR", "Language", "german") + "\r\n");
    ASSERT_TRUE(again.Run().Ready());
    SetWindowPos(again.Run().Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    WaitFor(again, [](const std::vector<Object>& a) {
        const std::vector<int> r = Named(a, "SlidingFreeAcc25D");
        const std::vector<int> d = Named(a, "ExtraSlidingDoor");
        // The door joins the rail set, which the report names by its symbol once read.
        const auto onRail = [&] {
            const int on = a[size_t(d[0])].on;
            return on >= 0 && (on == r[0] || on == a[size_t(r[0])].on);
        };
        return r.size() == 1 && d.size() == 1 && onRail() && Named(a, "SlidingAcc").size() == 1 &&
               Named(a, "Q5Shelf").size() == 2;
    });
    ASSERT_FALSE(HasFailure()) << "the rail set, its door or its symbol was lost";
    Shot(again.Run().Canvas(), "extradoor-reopened-german");
    Show(again, "DravikQ5ShelfAcc");
    Shot(again.Run().Window(), "shelfacc-rails-page-german");
    EXPECT_EQ(planner::CloseWithoutSaving(again.Run().Process(), again.Run().Window()), 0u);
}

// The plain line's kind choice as a user of Dravik Design (the fixed level 22) uses it: on two
// sections from the Shelves page a rail set from the glass row, then "Framed" shows the framed
// doors in the same row in place of the glass ones, and an oak one let go on the rail set hangs
// there and names its first failing check; "Rails" shows the second rail set and the extension,
// and the second rail set hangs on the other section with its own plan symbol; the framed leaf
// dragged by its handle past either end of the two rail sets stops there. The list gives
// the framed door and both rail sets at their shipped prices. Opened again in German, the doors
// and rail sets are kept and the page shows the choice and its framed row in German.
TEST_F(Q5HungE2E, TheKindChoiceOffersTheFramedDoorsAndTheSecondRailSetInTheRow)
{
    const std::string config = ShippedConfig();
    Quotation q({"q5", "report"}, "", config);
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    std::vector<Object> all;
    double firstX = 0;
    TwoTallSections(q, toolbox, catalogue, &all, &firstX);
    ASSERT_FALSE(HasFailure());
    // The first or the second section as the report now has it.
    const auto section = [&](bool right) {
        const int other = SecondOf(all, firstX);
        int found = right ? other : -1;
        if (!right)
            for (int i : Named(all, "Q5Shelf"))
                if (i != other) found = i;
        return found;
    };
    const std::vector<std::string> glass = {"SlidingDoor25D", "SlidingFreeAcc25D",
                                            "ExtraSlidingDoor"};
    const std::vector<std::string> framed = {"ExtraSlidingDoorT2C1", "ExtraSlidingDoorT2C3",
                                             "ExtraSlidingDoorT2C5"};
    const std::vector<std::string> rails = {"SlidingFreeAcc2nd25D", "SlidingAcc25D"};
    // The page once it shows exactly the group among the three.
    const auto showing = [&](const std::vector<std::string>& group) {
        return [&, group](const Page& p) {
            for (const auto* g : {&glass, &framed, &rails})
                for (const std::string& name : *g)
                    if ((p.entries.count(name) != 0) != (*g == group)) return false;
            return true;
        };
    };
    Page acc = Show(q, "DravikQ5ShelfAcc");
    ASSERT_TRUE(showing(glass)(acc)) << "the glass row is not the one shown first";
    ASSERT_EQ(acc.choices["SlidingDoorKind"].count("SlidingFramedRow"), 1u);
    EXPECT_TRUE(acc.choices["SlidingDoorKind"]["SlidingGlassRow"].selected);
    Drop(q, acc, "SlidingFreeAcc25D", DownTheSlidingLine(all, section(false)));
    all = WaitFor(q, [](const std::vector<Object>& a) {
        const std::vector<int> r = Named(a, "SlidingFreeAcc25D");
        return r.size() == 1 && a[size_t(r[0])].on >= 0 && Named(a, "SlidingAcc").size() == 1;
    });
    ASSERT_FALSE(HasFailure()) << "the rail set did not hang with its symbol";
    const int rail = Named(all, "SlidingFreeAcc25D")[0];

    // The framed doors in the glass doors' place.
    const POINT glassAt = acc.entries["SlidingDoor25D"];
    planner::ClickAt(acc.choices["SlidingDoorKind"]["SlidingFramedRow"].at);
    acc = WaitForPage(q, toolbox, "DravikQ5ShelfAcc", showing(framed));
    ASSERT_TRUE(showing(framed)(acc)) << "the framed doors did not take the row";
    EXPECT_LT(std::abs(acc.entries["ExtraSlidingDoorT2C1"].y - glassAt.y), 40);
    Shot(q.Run().Window(), "shelfacc-framed-page");
    Drop(q, acc, "ExtraSlidingDoorT2C3", all[size_t(rail)].Centre());
    all = WaitFor(q, [rail](const std::vector<Object>& a) {
        const std::vector<int> d = Named(a, "ExtraSlidingDoorT2C3");
        return d.size() == 1 && a[size_t(d[0])].on == rail;
    });
    ASSERT_FALSE(HasFailure()) << "the framed door did not hang on the rail set";
    const std::string tip =
        TipOver(q, OnScreen(q, all[size_t(Named(all, "ExtraSlidingDoorT2C3")[0])].Centre()),
                "Sliding door");
    EXPECT_NE(tip.find("Not enough shelves"), std::string::npos) << tip;

    // The second rail set from the rails row, on the other section.
    planner::ClickAt(acc.choices["SlidingDoorKind"]["SlidingRailsRow"].at);
    acc = WaitForPage(q, toolbox, "DravikQ5ShelfAcc", showing(rails));
    ASSERT_TRUE(showing(rails)(acc)) << "the rails did not take the row";
    Shot(q.Run().Window(), "shelfacc-rails-row-page");
    Drop(q, acc, "SlidingFreeAcc2nd25D", DownTheSlidingLine(all, section(true)));
    all = WaitFor(q, [](const std::vector<Object>& a) {
        const std::vector<int> r = Named(a, "SlidingFreeAcc2nd25D");
        return r.size() == 1 && a[size_t(r[0])].on >= 0 && Named(a, "SlidingAcc").size() == 2;
    });
    ASSERT_FALSE(HasFailure()) << "the second rail set did not hang with its symbol";
    Shot(q.Run().Canvas(), "framed-door-and-second-rail-set");

    // The framed leaf taken by its handle slides over the second section, whose rail set makes
    // the run longer, and stops at the end of its rails; pulled back past the first section it
    // stops at the first rail set's end. The ends from the report's widths: half the rail set's
    // width and the second section's on the right, half the rail set's on the left, less half
    // the leaf's.
    {
        const auto leaf = [](const std::vector<Object>& a) {
            return a[size_t(Named(a, "ExtraSlidingDoorT2C3")[0])];
        };
        const Object second = all[size_t(section(true))];
        const double railW = all[size_t(Named(all, "SlidingFreeAcc25D")[0])].width;
        const double high = railW / 2 + second.width - leaf(all).width / 2;
        const double low = leaf(all).width / 2 - railW / 2;
        const double ppm =
            std::hypot(second.rightEnd.x - second.leftEnd.x, second.rightEnd.y - second.leftEnd.y) /
            second.width;
        for (const double end : {high, low}) {
            const Object door = leaf(all);
            ASSERT_GE(door.slide.x, 0) << "the leaf shows no sliding handle";
            const LONG past = LONG(std::lround((end > door.slidingX ? 1.5 : -1.5) * ppm));
            planner::ClickAt(OnScreen(q, door.Centre()));
            // The handle's square lies right of and below its point.
            const POINT grip = OnScreen(q, {door.slide.x + 4, door.slide.y + 2});
            planner::DragFromTo(grip, POINT {grip.x + past, grip.y});
            all = WaitFor(q, [&](const std::vector<Object>& a) {
                const std::vector<int> d = Named(a, "ExtraSlidingDoorT2C3");
                return d.size() == 1 && std::fabs(a[size_t(d[0])].slidingX - end) < 1e-6;
            });
            harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
            ASSERT_FALSE(HasFailure()) << "the leaf did not stop at " << end;
            const RECT moved = leaf(all).box;
            EXPECT_NEAR((moved.left + moved.right) / 2.0 - (door.box.left + door.box.right) / 2.0,
                        (end - door.slidingX) * ppm, 3)
                << "the leaf is not drawn where it stopped";
            Shot(q.Run().Canvas(),
                 end == high ? "framed-door-at-right-end" : "framed-door-at-left-end");
        }
    }

    std::map<std::string, Row> rows;
    ListedOnceAtItsPrice(q, catalogue, "Q5 ExtraSlidingDoorT2C3H208", "framed-door-calculation",
                         &rows);
    ListedAtItsPrice(catalogue, rows, "Q5 SlidingAcc46", 2);
    ASSERT_FALSE(HasFailure());

    const std::string drawing = q.Run().Sandbox().Dir() + "\\q5-framed.zr";
    ASSERT_TRUE(q.Run().SaveAs(drawing));
    EXPECT_EQ(harness::CloseAndWait(q.Run().Process(), q.Run().Window()), 0u);
    const ReopenCopy kept(drawing, "q5-framed-reopened.zr");
    Quotation again({"q5", "report"}, kept.Path(), config,
                    Record("ZR", "Language", "german") + "\r\n");
    ASSERT_TRUE(again.Run().Ready());
    SetWindowPos(again.Run().Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    WaitFor(again, [](const std::vector<Object>& a) {
        return Named(a, "ExtraSlidingDoorT2C3").size() == 1 &&
               Named(a, "SlidingFreeAcc2nd25D").size() == 1 && Named(a, "SlidingAcc").size() == 2 &&
               Named(a, "Q5Shelf").size() == 2;
    });
    ASSERT_FALSE(HasFailure()) << "the framed door, a rail set or a symbol was lost";
    Page german = Show(again, "DravikQ5ShelfAcc");
    HWND box = planner::Toolbox(again.Run().Window());
    ASSERT_EQ(german.choices["SlidingDoorKind"].count("SlidingFramedRow"), 1u);
    EXPECT_EQ(german.choices["SlidingDoorKind"]["SlidingFramedRow"].label, "Rahmen");
    planner::ClickAt(german.choices["SlidingDoorKind"]["SlidingFramedRow"].at);
    german = WaitForPage(again, box, "DravikQ5ShelfAcc", showing(framed));
    EXPECT_TRUE(showing(framed)(german));
    Shot(again.Run().Window(), "shelfacc-framed-page-german");
    EXPECT_EQ(planner::CloseWithoutSaving(again.Run().Process(), again.Run().Window()), 0u);
}

}  // namespace
