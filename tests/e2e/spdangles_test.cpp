// Angles and chains from the house page of Dravik Design, as its user puts them in, in English
// and German: a bay of two wall lines, its angle measured with the angle tool (vertex, the two
// legs, the arc) and with the two-step tool (the two walls, the arc), the radius of a round wall,
// a chain of three members
// along a third wall, its middle end stretched, Ctrl+Z and Ctrl+Y (saved at each step), and the
// drawing saved, opened again and saved once more. spdangles_check.py reads the saved drawings
// apart from the program. Pictures of each step are kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "tests/e2e/planner.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/harness/dialogs.h"

namespace spdangles {

using namespace spdpage;

namespace {

// The keys and clicks reach the program in the order given: what follows them waits only for
// what it looks at.
void Escape() { planner::Keys({VK_ESCAPE}); }

void Clicks(std::initializer_list<POINT> points)
{
    for (POINT p : points) {
        planner::ClickAt(p);
    }
}

// The window kept as a picture once the program has taken what came before and its paint has
// settled.
void Shot(PageRun& page, const std::string& name)
{
    planner::Answers(page.Run().Window());
    planner::Still(page.Run().Window(), 60000);
    Keep(page.Run().Window(), name);
}

bool InkNear(PageRun& page, POINT p, int reach)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    for (int dx = -reach; dx <= reach; dx++)
        for (int dy = -reach; dy <= reach; dy++)
            if (Dark(shot, p.x + dx - page.Canvas().left, p.y + dy - page.Canvas().top))
                return true;
    return false;
}

}  // namespace

TEST(SpdAnglesE2E, ABayMeasuredWithBothAngleToolsAndAChainAlongAWall)
{
    for (const Language* language : {&kEnglish, &kGerman}) {
        SCOPED_TRACE(language->name);
        const std::string name = language->name;
        const fs::path saved = kArtifacts / ("angles-" + name + ".zr");
        {
            PageRun page(*language);
            ASSERT_TRUE(page.Open());
            const POINT nowhere = page.At(560, 620);

            // The bay: a wall along x and one turned up from its end; a third wall below. All of it
            // within the narrower canvas beside the German page's wider toolbox.
            const POINT a = page.At(100, 250), b = page.At(330, 250), c = page.At(470, 120);
            const POINT w0 = page.At(100, 460), w1 = page.At(500, 460);
            for (const auto& wall : {std::pair {a, b}, std::pair {b, c}, std::pair {w0, w1}}) {
                page.Pick("Line");
                Clicks({wall.first, wall.second});
                planner::PointTo(nowhere.x, nowhere.y);
                Escape();
            }

            // A round wall: its centre, then a point of its outline.
            const POINT centre = page.At(560, 330), west = page.At(510, 330);
            page.Pick("CircleR");
            Clicks({centre, west});
            planner::PointTo(nowhere.x, nowhere.y);
            Escape();

            ASSERT_TRUE(page.OpenHouse());
            Shot(page, "angles-house-page-" + name);

            // The angle tool: the vertex on the bay's corner, a point on each wall, the arc inside.
            page.Pick("AngleMeasure");
            Clicks({b, page.At(230, 250), page.At(400, 185), page.At(290, 215)});
            planner::PointTo(nowhere.x, nowhere.y);
            Escape();
            EXPECT_TRUE(WaitUntil([&] { return InkNear(page, page.At(290, 215), 8); }, 60000))
                << "the angle's arc";
            Shot(page, "angles-angle-" + name);

            // The two-step tool: the first wall, the second, the arc on the same side further out.
            page.Pick("TwoStepAngleMeasure");
            Clicks({page.At(180, 250), page.At(435, 152), page.At(250, 180)});
            planner::PointTo(nowhere.x, nowhere.y);
            Escape();
            Shot(page, "angles-twostep-" + name);

            // The radius measure: onto the round wall's outline, then the leader out to the left.
            page.Pick("RadiusMeasure");
            Clicks({west, page.At(455, 300)});
            planner::PointTo(nowhere.x, nowhere.y);
            Escape();
            Shot(page, "angles-radius-" + name);

            // A chain along the third wall: start, first end, the line's offset, the total's side,
            // then one click for each further member.
            page.Pick("ContinuousMeasure");
            Clicks({w0, page.At(220, 460), page.At(160, 510), page.At(220, 520), page.At(360, 460),
                    w1});
            planner::PointTo(nowhere.x, nowhere.y);
            Escape();
            Shot(page, "angles-chain-" + name);
            EXPECT_TRUE(WaitUntil([&] { return InkNear(page, page.At(290, 510), 12); }, 60000))
                << "the chain's line";

            ASSERT_TRUE(page.SaveAs(kArtifacts / ("angles-chain-" + name + ".zr")));

            // The middle member chosen on its line, its end dragged 40 pixels on along the line:
            // the successor keeps its far end, the totals follow.
            planner::ClickAt(page.At(290, 510));
            planner::DragFromTo(page.At(360, 510), page.At(400, 510));
            planner::PointTo(nowhere.x, nowhere.y);
            Shot(page, "angles-stretched-" + name);

            // Ctrl+Z puts the chain back as it was drawn (saved so), Ctrl+Y stretches it again.
            planner::ClickAt(nowhere);
            planner::Keys({VK_CONTROL, 'Z'});
            ASSERT_TRUE(page.SaveAs(kArtifacts / ("angles-undone-" + name + ".zr")));
            planner::ClickAt(nowhere);
            planner::Keys({VK_CONTROL, 'Y'});
            ASSERT_TRUE(page.SaveAs(saved));
            EXPECT_TRUE(fs::exists(saved));
            Shot(page, "angles-saved-" + name);

            // The last member's total, written across the line below its end: chosen on its line,
            // the total's handle (the marker beside the total's far end) dragged well off the
            // line frees it there, led to from the line's end.
            planner::ClickAt(page.At(430, 510));
            // The total's marker: the yellow square below the line beside the last end, once the
            // choice shows its handles.
            long sx = 0, sy = 0, n = 0;
            WaitUntil(
                [&] {
                    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
                    sx = sy = n = 0;
                    for (int y = w1.y + 60; y < w1.y + 220; y++)
                        for (int x = w1.x - 12; x <= w1.x + 40; x++) {
                            const int cx = x - page.Canvas().left, cy = y - page.Canvas().top;
                            if (cx < 0 || cy < 0 || cx >= shot.width || cy >= shot.height) continue;
                            const unsigned px = shot.pixels[size_t(cy) * shot.width + cx];
                            if (((px >> 16) & 0xFF) >= 0xC0 && ((px >> 8) & 0xFF) >= 0x90 &&
                                (px & 0xFF) < 0x60) {
                                sx += x;
                                sy += y;
                                n++;
                            }
                        }
                    return n > 0;
                },
                60000);
            Shot(page, "angles-total-chosen-" + name);
            ASSERT_GT(n, 0) << "no handle of the total below the chain's end";
            const POINT handle {LONG(sx / n), LONG(sy / n)};
            planner::DragFromTo(handle, page.At(430, 620));
            planner::PointTo(nowhere.x, nowhere.y);
            Shot(page, "angles-total-freed-" + name);
            ASSERT_TRUE(page.SaveAs(kArtifacts / ("angles-total-" + name + ".zr")));
            EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
        }

        // Opened again and saved under another name: spdangles_check.py finds it unchanged.
        PageRun again(*language, harness::Edition::Design,
                      {harness::ToWinPath(fs::absolute(saved).string())});
        ASSERT_TRUE(again.Open());
        planner::Answers(again.Run().Window());
        planner::Still(again.Run().Window(), 60000);
        Keep(again.Run().Window(), "angles-reopened-" + name);
        ASSERT_TRUE(again.SaveAs(kArtifacts / ("angles-reopened-" + name + ".zr")));
        EXPECT_EQ(harness::CloseAndWait(again.Run().Process(), again.Run().Window()), 0u);
    }
}

}  // namespace spdangles
