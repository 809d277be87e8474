// The grid object: its points follow its width, depth and spacing, one attach each, and a grid
// made smaller keeps only the attaches of the points it still has and lets go of what stood on
// the others.
#include "std/common/acc/grid.h"

#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/view_fixture.h"

namespace {

int32_t CountAttaches(const Attach* list)
{
    int32_t n = 0;
    for (; list; list = list->next) n++;
    return n;
}

class GridObject : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        // The package's start looks for an installation this test does not have.
        InitStdCommon();
        RegisterStdCommonClasses();
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommon", "Grid"));
        Reports().clear();
    }
    SnapperClass* klass_ = nullptr;
};

TEST_F(GridObject, AttachesFollowTheSizeAndSpacing)
{
    ASSERT_NE(klass_, nullptr);
    Snapper* grid = Make(klass_);
    struct Case {
        double width, depth, spacing;
        int32_t attaches;
    };
    const Case cases[] = {
        {1, 1, 1, 4},
        {2.4, 1, 1, 6},
        {2.5, 1, 1, 8},  // 4 by 2
        {1, 1, 0.5, 9},
        {3, 2, 1, 12},
        {1, 1, 1, 4},               // smaller again
        {2, 0.02, 0.001, 101 * 3},  // spacing 0.01, 101 across
    };
    for (const Case& c : cases) {
        PutRealProp(grid, &zcs::width, c.width);
        PutRealProp(grid, &zcs::depth, c.depth);
        PutRealProp(grid, &StdCommonProp::GridDist, c.spacing);
        ReshapeGrid(grid);
        EXPECT_EQ(CountAttaches(grid->attach), c.attaches)
            << c.width << " x " << c.depth << " at " << c.spacing;
    }
    EXPECT_DOUBLE_EQ(GetGridSpacing(grid), 0.01);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// Two shelves stand with their left snaps on the points (1, 0) and (2, 0) of a grid three points
// wide; each narrower grid lets go of the shelves beyond its points, in both directions of the
// connection, also when it grows deeper at the same time (as many points or more).
TEST_F(GridObject, ANarrowerGridLetsGoOfWhatStoodOnItsOuterPoints)
{
    ASSERT_NE(klass_, nullptr);
    Snapper* grid = Make(klass_);
    auto resize = [&](double width, double depth) {
        PutRealProp(grid, &zcs::width, width);
        PutRealProp(grid, &zcs::depth, depth);
        PutRealProp(grid, &StdCommonProp::GridDist, 1);
        ReshapeGrid(grid);
    };
    resize(2, 0);
    SnapperClass* shelf = MakeShelfClass();
    Snapper* inner = Make(shelf, 1, 0);
    Snapper* outer = Make(shelf, 2, 0);
    const EnumSym group = GetAttachZGroup(grid->attach);
    ConnectSnap(inner, grid, FindSnap(inner, &zn::left), group);
    ConnectSnap(outer, grid, FindSnap(outer, &zn::left), group);
    struct Case {
        double width, depth;
        int32_t points;
        bool inner, outer;
    };
    const Case cases[] = {
        {2, 0, 3, true, true},    // unchanged
        {2.2, 0, 3, true, true},  // the same points
        {1, 1, 4, true, false},   // narrower, deeper: more points, (2, 0) gone
        {0, 2, 3, false, false},  // only the points at x 0 are left
    };
    for (const Case& c : cases) {
        resize(c.width, c.depth);
        EXPECT_EQ(CountAttaches(grid->attach), c.points) << c.width << " x " << c.depth;
        EXPECT_EQ(IsConnectedTo(inner, grid) != 0, c.inner) << c.width << " x " << c.depth;
        EXPECT_EQ(IsConnectedTo(grid, inner) != 0, c.inner) << c.width << " x " << c.depth;
        EXPECT_EQ(IsConnectedTo(outer, grid) != 0, c.outer) << c.width << " x " << c.depth;
        EXPECT_EQ(IsConnectedTo(grid, outer) != 0, c.outer) << c.width << " x " << c.depth;
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
