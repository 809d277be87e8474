// Graph values of the print language drawn and measured by the graph layer.
#include <windows.h>

#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/psgraph.h"
#include "tests/sysdep/draw/draw_fixture.h"
#include "tests/sysdep/print/ps_fixture.h"

class PssGraphTest : public PssTest {
protected:
    PssGraphTest() : canvas_(300, 200) { }
    PixWindowRec* Device() override { return canvas_.px; }
    void SetUp() override
    {
        RegisterPssGraphLayer();
        PssTest::SetUp();
        PssGdiSetTwipsMapping(canvas_.px);
    }
    MemCanvas canvas_;
};

TEST_F(PssGraphTest, DrawgraphPutsTheAlignmentPointOnThePlacement)
{
    // A rectangle 2 metres by 1 metre filled red, drawn at 1:100 with its left corner at
    // (20, 30) points: 2 cm by 1 cm on paper. Flags -1: every layer.
    Graph* g = NewGraph();
    Graph* rect = AddGRect(g, 0, 0, 2, 1, 0);
    SetGraphFillColor(rect, MakeRgb(255, 0, 0));
    SetGraphLineColor(rect, MakeRgb(255, 0, 0));
    ZrPssPutGraph("plan", g);
    ASSERT_TRUE(Run("plan 0.01 0 graphwidth plan 0.01 0 graphheight\n"
                    "plan 20 30 /left 0.01 0 -1 drawgraph")
                    .empty());
    const double points = 0.01 * 1000 / 25.4 * 72;  // 1 cm in points
    EXPECT_NEAR(PssStackAt(0)->f, 2 * points, 1e-3);
    EXPECT_NEAR(PssStackAt(1)->f, points, 1e-3);
    SIZE window, viewport;
    GetWindowExtEx(canvas_.dc, &window);
    GetViewportExtEx(canvas_.dc, &viewport);
    const double ppp = 20.0 * viewport.cx / window.cx;
    RECT box;
    ASSERT_TRUE(canvas_.InkBox(&box));
    EXPECT_NEAR(box.left, 20 * ppp, 1.5);
    EXPECT_NEAR(box.top, 30 * ppp, 1.5);
    EXPECT_NEAR(box.right + 1, (20 + 2 * points) * ppp, 1.5);
    EXPECT_NEAR(box.bottom + 1, (30 + points) * ppp, 1.5);
    EXPECT_EQ(canvas_.At(int((20 + points) * ppp), int((30 + points / 2) * ppp)), 0xFF0000u);
}
