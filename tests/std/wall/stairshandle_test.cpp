// The handles of the stairs family keep their size on the drawing at every scale: the kernel's
// handle size at 1:50, in proportion to the scale's denominator at others, the kernel's size
// where no drawing window is current.
#include <cmath>

#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

class StairsHandles : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        Reports().clear();
    }
};

TEST_F(StairsHandles, SizeFollowsTheDrawingScale)
{
    auto* scaled =
        static_cast<SnapClass*>(GetClass("StdCommonWall", "ScaledWidthDepthStretchClass"));
    auto* plain = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    ASSERT_NE(scaled, nullptr);
    ASSERT_NE(plain, nullptr);
    auto size = [](SnapClass* k) {
        Snap snap {};
        snap.snapClass = k;
        return reinterpret_cast<double (*)(Snap*)>(SnapClassSlots(k)[kSnapHandleScale])(&snap);
    };
    View* view = GetCurView();
    ASSERT_NE(view, nullptr);
    const struct {
        double scale, factor;
    } cases[] = {{50, 1}, {200, 4}, {20, 0.4}, {100, 2}};
    for (const auto& c : cases) {
        SetViewScale(view, c.scale, 0);
        ASSERT_NEAR(GetViewScale(view), c.scale, 1e-9);
        EXPECT_NEAR(size(scaled), size(plain) * c.factor, 1e-12) << c.scale;
    }
}

}  // namespace
