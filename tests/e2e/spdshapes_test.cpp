// The closed shapes of the precise drawing page in Dravik Design, as its user draws them: a
// circle by two clicks, its rim dragged out and Ctrl+Z; a circular wall drawn outside its typed
// radius (placed grown by its typed thickness, the next wall starting with that thickness); an
// ellipse with a typed radius B exploded from the Edit menu; a 2 x 1 m rectangle whose right
// handle is taken past its first corner; a double rectangle with the pointer inside, then
// outside, exploded. The drawing is saved for the reader, which counts its shapes
// (spdshapes.expected). The shipped sample of closed shapes opened, saved and opened again in
// English and German. Pictures of each step are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/planner.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/harness/dialogs.h"

// In a namespace of its own, so that the page's names stay out of the files compiled with it.
namespace spdshapes {

using namespace spdpage;

namespace {

// The millimetres of a size in a status text: "<label> <number> mm"; -1 when it is not there.
double Millimetres(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label + " ");
    if (at == std::string::npos) return -1;
    double mm = -1;
    return std::sscanf(text.c_str() + at + label.size() + 1, "%lf mm", &mm) == 1 ? mm : -1;
}

// The tip of the shape selected by a click at the point, once it starts with the text.
std::string TipAfterClick(POINT at, const std::string& start)
{
    planner::ClickAt(at);
    std::string tip;
    WaitUntil([&] { return (tip = TipText()).rfind(start, 0) == 0; });
    return tip;
}

class Canvas {
public:
    explicit Canvas(PageRun& page) : page_(page), shot_(harness::CaptureWindow(page.Run().Canvas()))
    {
    }
    bool Dark(POINT p) const
    {
        return spdpage::Dark(shot_, p.x - page_.Canvas().left, p.y - page_.Canvas().top);
    }
    bool InkNear(POINT p, int reach = 2) const
    {
        for (int dx = -reach; dx <= reach; dx++)
            for (int dy = -reach; dy <= reach; dy++)
                if (Dark(POINT {p.x + dx, p.y + dy})) return true;
        return false;
    }
    // The share of the columns from x0 to x1 with ink within a pixel of the row.
    double RowInk(int x0, int x1, int y) const
    {
        int inked = 0;
        for (int x = x0; x <= x1; x++)
            inked += Dark(POINT {x, y - 1}) || Dark(POINT {x, y}) || Dark(POINT {x, y + 1});
        return double(inked) / (x1 - x0 + 1);
    }
    // The columns from x0 to x1 where ink starts in the row.
    std::vector<int> InkColumnsRight(int y, int x0, int x1) const
    {
        std::vector<int> found;
        for (int x = x0; x <= x1; x++)
            if (Dark(POINT {x, y}) && (found.empty() || x - found.back() > 2)) found.push_back(x);
        return found;
    }

private:
    PageRun& page_;
    harness::Capture shot_;
};

void Explode(PageRun& page)
{
    Sleep(300);
    ASSERT_TRUE(page.Run().OpenMenu('E'));
    ASSERT_TRUE(Choose(page.Run(), "E&xplode"));
    Sleep(500);
}

void Escape()
{
    planner::Keys({VK_ESCAPE});
    Sleep(300);
}

}  // namespace

TEST(SpdShapesE2E, TheClosedShapesDrawnStretchedAndExploded)
{
    PageRun page(kEnglish);
    ASSERT_TRUE(page.Open());
    const POINT nowhere = page.At(700, 300);

    // 1. A circle by two clicks, 60 pixels round; its size tells the drawing's scale.
    page.Pick("CircleR");
    const POINT k = page.At(130, 130);
    planner::PointTo(k.x, k.y);
    planner::ClickAt(k);
    planner::PointTo(k.x + 60, k.y);
    planner::ClickAt(POINT {k.x + 60, k.y});
    planner::PointTo(nowhere.x, nowhere.y);
    Escape();
    const std::string first = TipAfterClick(POINT {k.x - 60, k.y}, "Radius");
    const double r1 = Millimetres(first, "Radius");
    ASSERT_GT(r1, 0) << first;
    const double mmPerPx = r1 / 60;
    auto px = [&](double mm) { return int(std::lround(mm / mmPerPx)); };
    // Its rim handle east of the centre, picked up by a click and put down 40 pixels further out.
    bool shown = false;
    const POINT rim = HandleMarker(page, POINT {k.x + 60, k.y}, &shown);
    ASSERT_TRUE(shown) << "no rim handle shown";
    planner::ClickAt(rim);
    planner::PointTo(k.x + 80, k.y);
    planner::PointTo(k.x + 100, k.y);
    planner::ClickAt(POINT {k.x + 100, k.y});
    Sleep(300);
    planner::ClickAt(nowhere);
    Keep(page.Run().Window(), "shapes-circle-dragged");
    const std::string dragged = TipAfterClick(POINT {k.x - 100, k.y}, "Radius");
    EXPECT_NEAR(Millimetres(dragged, "Radius"), 100 * mmPerPx, 2 * mmPerPx) << dragged;
    planner::ClickAt(nowhere);
    {
        Canvas c(page);
        EXPECT_TRUE(c.InkNear(POINT {k.x, k.y - 100})) << "the dragged rim";
        EXPECT_FALSE(c.InkNear(POINT {k.x, k.y - 60})) << "the old rim";
    }
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] {
        Canvas c(page);
        return c.InkNear(POINT {k.x, k.y - 60}) && !c.InkNear(POINT {k.x, k.y - 100});
    })) << "Ctrl+Z did not bring the first radius back";
    EXPECT_EQ(Millimetres(TipAfterClick(POINT {k.x - 60, k.y}, "Radius"), "Radius"), r1);
    planner::ClickAt(nowhere);
    Keep(page.Run().Window(), "shapes-circle-undone");

    // 2. A circular wall: its radius typed (1000 mm) at the second step, its thickness typed
    // (250 mm) at the third with the pointer outside: placed, its reference circle is the outer
    // one, 1250 mm.
    page.Pick("CircleR2");
    const POINT w = page.At(260 + px(1250), 30 + px(1250));
    planner::PointTo(w.x, w.y);
    planner::ClickAt(w);
    planner::PointTo(w.x + 40, w.y);
    PageRun::Type("1000");
    planner::Keys({VK_RETURN});
    Sleep(300);
    planner::Keys({VK_TAB});
    PageRun::Type("250");
    planner::PointTo(w.x + px(1000) + 40, w.y);
    Sleep(300);
    Keep(page.Run().Window(), "shapes-wall-outside");
    planner::ClickAt(POINT {w.x + px(1000) + 40, w.y});
    // The next wall starts with 250 mm: 800 mm typed, the pointer inside.
    const POINT w2 = page.At(260 + 2 * px(1250) + 30 + px(800), 30 + px(800));
    planner::PointTo(w2.x, w2.y);
    planner::ClickAt(w2);
    planner::PointTo(w2.x + 30, w2.y);
    PageRun::Type("800");
    planner::Keys({VK_RETURN});
    Sleep(300);
    planner::PointTo(w2.x + px(400), w2.y + 5);
    planner::ClickAt(POINT {w2.x + px(400), w2.y + 5});
    planner::PointTo(nowhere.x, nowhere.y);
    Escape();
    Keep(page.Run().Window(), "shapes-walls");
    const std::string wall = TipAfterClick(POINT {w.x - px(1000), w.y}, "Radius");
    EXPECT_EQ(Millimetres(wall, "Radius"), 1250) << wall;
    planner::ClickAt(nowhere);
    {
        Canvas c(page);
        const std::vector<int> rims = c.InkColumnsRight(w.y + 3, w.x + 5, w.x + px(1250) + 10);
        ASSERT_EQ(rims.size(), 2u) << "the first wall's two circles";
        EXPECT_NEAR(rims[0] - w.x, px(1000), 2);
        EXPECT_NEAR(rims[1] - w.x, px(1250), 2);
        const std::vector<int> next = c.InkColumnsRight(w2.y + 3, w2.x + 5, w2.x + px(800) + 10);
        ASSERT_EQ(next.size(), 2u) << "the next wall's two circles";
        EXPECT_NEAR(next[1] - next[0], px(250), 2) << "the next wall's thickness";
        EXPECT_NEAR(next[1] - w2.x, px(800), 2);
    }

    // 3. An ellipse: radius B typed (500 mm), ended by the click that fixes axis A; exploded from
    // the Edit menu it stays where it was (the reader finds an elliptic arc in its place).
    page.Pick("EllipseR");
    const POINT el = page.At(130, 270 + px(500));
    planner::PointTo(el.x, el.y);
    planner::ClickAt(el);
    planner::PointTo(el.x + 90, el.y);
    planner::Keys({VK_TAB});
    PageRun::Type("500");
    planner::ClickAt(POINT {el.x + 90, el.y});
    planner::PointTo(nowhere.x, nowhere.y);
    Escape();
    const std::string radii = TipAfterClick(POINT {el.x - 90, el.y}, "Radius A");
    EXPECT_NE(radii.find("Radius B 500 mm"), std::string::npos) << radii;
    ASSERT_NO_FATAL_FAILURE(Explode(page));
    planner::ClickAt(nowhere);
    Sleep(300);
    {
        Canvas c(page);
        EXPECT_TRUE(c.InkNear(POINT {el.x - 90, el.y})) << "the arc's far end";
        EXPECT_TRUE(c.InkNear(POINT {el.x, el.y - px(500)})) << "the arc's top";
        EXPECT_FALSE(c.InkNear(el)) << "its middle";
    }
    Keep(page.Run().Window(), "shapes-ellipse-exploded");

    // 4. A 2000 x 1000 mm rectangle in three clicks, the page's length step at 500 mm; its right
    // handle taken 1000 mm past its first corner turns it round: 1000 mm long, at 180 degrees.
    std::vector<HWND> steps = page.Fields();
    ASSERT_EQ(steps.size(), 2u);
    page.TypeInto(steps[0], "500");
    page.Pick("Rect");
    const POINT r0 = page.At(60 + px(1000), 330 + px(500) + px(1000));
    for (POINT q : {r0, POINT {r0.x + px(2000), r0.y}, POINT {r0.x + px(1000), r0.y + px(1000)}}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::PointTo(nowhere.x, nowhere.y);
    Escape();
    // The far edge's side: below or above the base edge.
    int side = 0;
    {
        Canvas c(page);
        if (c.InkNear(POINT {r0.x + px(1000), r0.y + px(1000)})) side = 1;
        if (c.InkNear(POINT {r0.x + px(1000), r0.y - px(1000)})) side = side ? 2 : -1;
    }
    ASSERT_TRUE(side == 1 || side == -1) << "no single far edge";
    // Selected by its first edge below its right handle: the tip under the pointer leaves the
    // handle in view.
    const POINT edge = POINT {r0.x, r0.y + side * px(500) + 30};
    const std::string typed = TipAfterClick(edge, "Length");
    EXPECT_EQ(Millimetres(typed, "Length"), 2000) << typed;
    EXPECT_EQ(Millimetres(typed, "Depth"), 1000) << typed;
    EXPECT_NE(typed.find("Angle 0.00"), std::string::npos) << typed;
    const POINT right = HandleMarker(page, POINT {r0.x + px(2000), r0.y + side * px(500)}, &shown);
    ASSERT_TRUE(shown) << "no right handle shown";
    planner::ClickAt(right);
    const POINT past = POINT {r0.x - px(1000), right.y};
    planner::PointTo(r0.x + px(500), past.y);
    planner::PointTo(past.x, past.y);
    planner::ClickAt(past);
    Sleep(300);
    planner::ClickAt(nowhere);
    Keep(page.Run().Window(), "shapes-rectangle-flipped");
    const std::string flipped = TipAfterClick(edge, "Length");
    EXPECT_NEAR(Millimetres(flipped, "Length"), 1000, 2 * mmPerPx) << flipped;
    EXPECT_EQ(Millimetres(flipped, "Depth"), 1000) << flipped;
    EXPECT_NE(flipped.find("Angle 180.00"), std::string::npos) << flipped;
    planner::ClickAt(nowhere);
    {
        Canvas c(page);
        EXPECT_TRUE(c.InkNear(POINT {r0.x - px(500), r0.y})) << "the turned base edge";
        EXPECT_FALSE(c.InkNear(POINT {r0.x + px(1500), r0.y})) << "the old side";
    }

    // 5. A double rectangle in four clicks, its thickness typed (300 mm) at the fourth: with the
    // pointer inside the wall lies inside and the other side is dashed, with the pointer outside
    // the reverse; placed outside and exploded, its eight lines stay where it was.
    page.Pick("Rect2");
    const POINT q0 = page.At(r0.x - page.At(0, 0).x + px(2000) + 80, r0.y - page.At(0, 0).y);
    const POINT q1 = POINT {q0.x + 240, q0.y}, q2 = POINT {q0.x + 120, q0.y + 150};
    for (POINT q : {q0, q1, q2}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::Keys({VK_TAB});
    PageRun::Type("300");
    const int t = px(300);
    auto solid = [&](const Canvas& c, int y) { return c.RowInk(q0.x + 40, q1.x - 40, y); };
    planner::PointTo(q0.x + 120, q0.y + 70);
    Sleep(500);
    Keep(page.Run().Window(), "shapes-double-inside");
    {
        Canvas c(page);
        EXPECT_GT(solid(c, q0.y + t), 0.95) << "the wall inside, solid";
        const double other = solid(c, q0.y - t);
        EXPECT_GT(other, 0.1) << "the other side shown";
        EXPECT_LT(other, 0.9) << "the other side dashed";
    }
    planner::PointTo(q0.x + 120, q0.y - t - 30);
    Sleep(500);
    Keep(page.Run().Window(), "shapes-double-outside");
    {
        Canvas c(page);
        EXPECT_GT(solid(c, q0.y - t), 0.95) << "the wall outside, solid";
        const double other = solid(c, q0.y + t);
        EXPECT_GT(other, 0.1) << "the other side shown";
        EXPECT_LT(other, 0.9) << "the other side dashed";
    }
    planner::ClickAt(POINT {q0.x + 120, q0.y - t - 30});
    planner::PointTo(nowhere.x, nowhere.y);
    Escape();
    const std::string twice = TipAfterClick(POINT {q0.x, q0.y + 75}, "Length");
    EXPECT_EQ(Millimetres(twice, "Thickness"), 300) << twice;
    ASSERT_NO_FATAL_FAILURE(Explode(page));
    planner::ClickAt(nowhere);
    Sleep(300);
    Keep(page.Run().Window(), "shapes-double-exploded");
    {
        Canvas c(page);
        EXPECT_GT(solid(c, q0.y), 0.95) << "the inner base line";
        EXPECT_GT(solid(c, q0.y - t), 0.95) << "the outer base line";
        EXPECT_LT(solid(c, q0.y + t), 0.05) << "nothing inside";
    }
    // What the reader must find in the drawing, and nothing of what was exploded.
    {
        fs::create_directories(kArtifacts);
        std::ofstream expected(kArtifacts / "spdshapes.expected");
        for (const char* row :
             {"1 CircleR", "2 CircleR2", "0 EllipseR", "1 EArcR", "1 Rect", "0 Rect2", "8 Line"})
            expected << row << "\n";
    }
    ASSERT_TRUE(page.SaveAs(kArtifacts / "spdshapes.zr"));
    EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
}

// The shipped sample of every closed shape, single and double, turned and not: opened, saved,
// closed and opened again showing the same, saved once more; spdshapes_*_roundtrip_check compare
// the two saves.
TEST(SpdShapesE2E, TheSampleOfClosedShapesSavedAndOpenedAgainInEnglishAndGerman)
{
    for (const Language* language : {&kEnglish, &kGerman}) {
        SCOPED_TRACE(language->name);
        const std::string name = language->name;
        fs::create_directories(kArtifacts);
        const fs::path sample = kArtifacts / ("closed-" + name + ".zr"),
                       saved = kArtifacts / ("closed-saved-" + name + ".zr"),
                       resaved = kArtifacts / ("closed-resaved-" + name + ".zr");
        fs::remove(sample);
        fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "std" / "samples" /
                          "closed.zr",
                      sample);
        // The sample's shapes: ink right of the page and above the snap choice's box in the
        // lower right, once the view stays the same.
        auto ink = [](PageRun& page) {
            auto count = [&] {
                harness::Capture c = harness::CaptureWindow(page.Run().Canvas());
                const int left = page.Tb().right - page.Canvas().left;
                int dark = 0;
                for (int y = 0; y < c.height - 150; y++)
                    for (int x = std::max(0, left); x < c.width; x++) dark += Dark(c, x, y);
                return dark;
            };
            int dark = 0, before = -1;
            WaitUntil([&] {
                before = dark;
                Sleep(300);
                dark = count();
                return dark > 400 && dark == before;
            });
            return dark;
        };
        int first = 0;
        {
            PageRun page(*language, harness::Edition::Design,
                         {harness::ToWinPath(fs::absolute(sample).string())});
            ASSERT_TRUE(page.Open());
            first = ink(page);
            EXPECT_GT(first, 400) << "the sample does not show";
            Keep(page.Run().Window(), "closed-sample-" + name);
            ASSERT_TRUE(page.SaveAs(saved));
            EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
        }
        PageRun again(*language, harness::Edition::Design,
                      {harness::ToWinPath(fs::absolute(saved).string())});
        ASSERT_TRUE(again.Open());
        EXPECT_NEAR(ink(again), first, first / 50) << "the saved sample shows otherwise";
        Keep(again.Run().Window(), "closed-sample-reopened-" + name);
        ASSERT_TRUE(again.SaveAs(resaved));
        EXPECT_EQ(harness::CloseAndWait(again.Run().Process(), again.Run().Window()), 0u);
        fs::remove(sample);
    }
}

}  // namespace spdshapes
