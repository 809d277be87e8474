// The program's joins of the stretch classes on a view of a memory bitmap: a width handle that
// snapped to a point off its own line shows the stretch-snap mark from the moved edge to that
// point, in the view's pixels; the mark follows the next snap and goes when the handle snaps no
// more.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/custom/customsym.h"
#include "kernel/prog/draw/slots.h"
#include "tests/support/view_fixture.h"

namespace {

// The new width, with the right handle moved to the right side.
void AnimateWidth(Snapper* obj, PointValue, double width)
{
    PutRealProp(obj, &zcs::width, width);
    if (Snap* right = FindSnap(obj, &zn::right)) right->p.x = width;
}

class StretchMarkTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        RegisterStretchJoins();
        view_ = MakeView(300, 200, 40);
    }
    void TearDown() override
    {
        SetStretchHooks({});
        ViewTest::TearDown();
    }

    // An object 1 m wide at (1, 1) with a width handle on its right side, drawn in the view.
    Snap* PlaceWithHandle()
    {
        SnapperClass* klass = MakeClass("Marked", GetObjCursorClass());
        PutClassGraphs(klass, NewGRect(0, 0, 1, 0.5, nullptr), nullptr);
        auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
        Snap* right = NewSnapXY(kPkg, stretch, nullptr, 1, 0.25, 0, &zt::any, &zn::right);
        PutClassSnaps(klass, right, 0.5, nullptr);
        ClassSlots(klass)[kOwnerAnimateWidth] = reinterpret_cast<SnapperMethod>(&AnimateWidth);
        Snapper* obj = Show(view_, klass, 1, 1);
        PutRealProp(obj, &zcs::width, 1.0);
        return FindSnap(obj, &zn::right);
    }

    template <class Fn> static Fn Slot(Snap* s, int32_t n)
    {
        return reinterpret_cast<Fn>(SnapClassSlots(s->snapClass)[n]);
    }

    std::vector<uint32_t> Pixels() { return WindowOf(view_)->canvas.Snapshot(); }
    // Pixels changed from the picture before, near the model point.
    int ChangedNear(const std::vector<uint32_t>& before, PointValue p)
    {
        const PointValue s = ModelToScreen(view_, p);
        const std::vector<uint32_t> now = Pixels();
        const int w = WindowOf(view_)->canvas.width, h = WindowOf(view_)->canvas.height;
        int changed = 0;
        for (int y = int(s.y) - 2; y <= int(s.y) + 2; y++)
            for (int x = int(s.x) - 2; x <= int(s.x) + 2; x++)
                if (x >= 0 && y >= 0 && x < w && y < h &&
                    (now[size_t(y) * w + x] & 0xFFFFFF) != (before[size_t(y) * w + x] & 0xFFFFFF))
                    changed++;
        return changed;
    }

    View* view_ = nullptr;
};

// The handle snapped to a point 1 m further right and 0.5 m higher: the width becomes the
// projection (2 m), the moved edge stands at (3, 1.25) and the mark runs up to (3, 1.75); a snap
// to another point moves the mark there, and without a snap the picture is as before.
TEST_F(StretchMarkTest, ASnappedHandleShowsItsMarkUntilItSnapsNoMore)
{
    Snap* handle = PlaceWithHandle();
    const std::vector<uint32_t> before = Pixels();
    auto snapped = Slot<void (*)(Snap*, PointValue, const SnapAngle*)>(handle, kSnapStretchSnapped);
    auto unsnapped = Slot<void (*)(Snap*, PointValue)>(handle, kSnapStretchUnsnapped);

    SnapAngle first {handle, 0, nullptr, MakePoint(3, 1.75)};
    snapped(handle, first.point, &first);
    EXPECT_NEAR(GetRealProp(handle->obj, &zcs::width), 2.0, 1e-12);
    EXPECT_GT(ChangedNear(before, MakePoint(3, 1.5)), 0) << "no mark between edge and point";
    EXPECT_EQ(ChangedNear(before, MakePoint(2.5, 1.5)), 0) << "the mark is off the edge";

    SnapAngle second {handle, 0, nullptr, MakePoint(4, 0.75)};
    snapped(handle, second.point, &second);
    EXPECT_EQ(ChangedNear(before, MakePoint(3, 1.6)), 0) << "the first mark stayed";
    EXPECT_GT(ChangedNear(before, MakePoint(4, 1.0)), 0) << "no mark at the second point";

    unsnapped(handle, MakePoint(4.2, 2));
    EXPECT_EQ(Pixels(), before) << "a mark stayed on the screen";
}

}  // namespace
