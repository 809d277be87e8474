// The print-area frame as an object: its graphs, handles and pick bands follow its scale and
// paper, stretching goes in whole scale steps, the corner fits both sides, the scale list's entry
// follows the scale, a loaded frame drops its copies, the button's tooltip, and the bound box of
// a set of objects.
#include "std/common/frame/frame.h"

#include <cstring>
#include <vector>

#include <windows.h>

#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/print.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "tests/support/view_fixture.h"

namespace {

// Shared set-up for the frame tests: SetUp registers the package's classes and fetches the
// PrintOutFrame class, and NewFrame then places frames of it in one view that it makes on first
// use. Tests set properties, call functions or class slots directly, and read the results back
// from snaps, graphs and properties.
class FrameObject : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommon", "PrintOutFrame"));
        // Anything reported while the classes register is dropped here, so a later check for empty
        // reports sees only what the test itself caused.
        Reports().clear();
    }
    void TearDown() override
    {
        // An animation still running is ended while the view set up by the base class still
        // exists.
        EndAnyAnimation();
        ViewTest::TearDown();
    }
    // The frame's width is scale times paperWidth and its height is that width times ratio: 20,
    // 0.2 and 1.5 give 4 by 6. ReshapeObj comes last because it has to see all three properties.
    Snapper* NewFrame(double scale, double paperWidth, double ratio)
    {
        if (!view_) view_ = MakeView(400, 300, 50);
        Snapper* frame = Show(view_, klass_, 0, 0);
        PutRealProp(frame, &zcp::FrameScale, scale);
        PutRealProp(frame, &zcp::FramePaperWidth, paperWidth);
        PutRealProp(frame, &zcp::FrameHeightRatio, ratio);
        ReshapeObj(frame);
        return frame;
    }
    SnapperClass* klass_ = nullptr;
    View* view_ = nullptr;
};

// Properties hold reals in single precision.
constexpr double kTol = 1e-5;

TEST_F(FrameObject, HandlesAndBandsFollowScaleAndPaper)
{
    ASSERT_NE(klass_, nullptr);
    struct Case {
        double scale, paper, ratio, w, h, d;
    };
    // The expected w is scale * paper and h is w * ratio, so 50 * 0.287 = 14.35 and 14.35 * 0.7 =
    // 10.045. The band width d is 0.018 of the longer side in the last two cases (30 * 0.018 =
    // 0.54, 14.35 * 0.018 = 0.2583); the small first frame expects 0.16, more than the 0.108 that
    // share would give.
    const Case cases[] = {{20, 0.2, 1.5, 4, 6, 0.16},
                          {100, 0.2, 1.5, 20, 30, 0.54},
                          {50, 0.287, 0.7, 14.35, 10.045, 0.2583}};
    for (const Case& c : cases) {
        Snapper* frame = NewFrame(c.scale, c.paper, c.ratio);
        const PointValue right = GetSnapPos(frame, &zn::right);
        const PointValue down = GetSnapPos(frame, &zn::down);
        const PointValue corner = GetSnapPos(frame, &zn::downRight);
        const PointValue top = GetSnapPos(frame, &zn::none);
        EXPECT_NEAR(right.x, c.w, kTol);
        EXPECT_NEAR(right.y, c.h / 2, kTol);
        EXPECT_NEAR(down.x, c.w / 2, kTol);
        EXPECT_NEAR(down.y, c.h, kTol);
        EXPECT_NEAR(corner.x, c.w, kTol);
        EXPECT_NEAR(corner.y, c.h, kTol);
        // y grows downwards from the frame's top edge, so this snap lies in the band above it.
        EXPECT_NEAR(top.y, -c.d, kTol);
        // The pick graph: the bands round the frame, d wide.
        const RectValue bands = GetGraphBounds(GetObjGraph2(frame));
        EXPECT_NEAR(bands.x, -c.d, kTol);
        EXPECT_NEAR(bands.y, -c.d, kTol);
        EXPECT_NEAR(bands.width, c.w + 2 * c.d, kTol);
        EXPECT_NEAR(bands.height, c.h + 2 * c.d, kTol);
        RectValue rect;
        // The print rectangle leaves the bands out: 4 wide in the first case, where the pick graph
        // is 4.32.
        GetPrintFrameRect(&rect, frame);
        EXPECT_NEAR(rect.width, c.w, kTol);
        EXPECT_NEAR(rect.height, c.h, kTol);
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(FrameObject, StretchingGoesInWholeScaleSteps)
{
    Snapper* frame = NewFrame(20, 0.2, 1.5);
    auto width = ObjSlot<void (*)(Snapper*, PointValue, double)>(frame, kOwnerAnimateWidth);
    auto depth = ObjSlot<void (*)(Snapper*, PointValue, double)>(frame, kOwnerAnimateDepth);
    ASSERT_NE(width, nullptr);
    ASSERT_NE(depth, nullptr);
    BeginAnimation(frame, MakePoint(0, 0), 0);
    struct Case {
        bool byWidth;
        double x, scale;
    };
    // One scale step is 0.2 of width or 0.2 * 1.5 = 0.3 of depth. A depth of 0.8 is 2.67 steps and
    // becomes 3; a width of 0.05 is a quarter step and is raised to 1, so the scale does not reach
    // 0.
    const Case cases[] = {{true, 0.5, 3},  {true, 0.05, 1}, {true, 4.1, 20},
                          {false, 0.8, 3}, {false, 0.1, 1}, {false, 9, 30}};
    for (const Case& c : cases) {
        (c.byWidth ? width : depth)(frame, MakePoint(0, 0), c.x);
        EXPECT_EQ(GetRealProp(frame, &zcp::FrameScale), c.scale) << c.x;
        EXPECT_NEAR(GetSnapPos(frame, &zn::downRight).x, 0.2 * c.scale, kTol) << c.x;
    }
    // The corner lies 3.2 steps across and 4.6 down; the larger need decides, giving 5.
    SetPrintFrameScaleToFit(frame, 3.2 * 0.2, 4.6 * 0.3);
    EXPECT_EQ(GetRealProp(frame, &zcp::FrameScale), 5);
    EndAnimation(frame);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(FrameObject, ScaleListEntryFollowsTheScale)
{
    Snapper* frame = NewFrame(20, 0.2, 1.5);
    for (auto [scale, setting] :
         {std::pair<double, const char*> {50, "50"}, {20.7, "..."}, {100, "100"}, {37, "..."}}) {
        PutRealProp(frame, &zcp::FrameScale, scale);
        UpdatePrintFrameScaleSetting(frame);
        // The property holds the address of the entry's text as an integer, hence the cast.
        EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(frame, &zcp::FrameScaleSetting)),
                     setting);
    }
}

TEST_F(FrameObject, SlotsOfAFrame)
{
    Snapper* frame = NewFrame(20, 0.2, 1.5);
    PutProp(frame, &zcp::FrameCopies, 3);
    auto verify = ObjSlot<int32_t (*)(Snapper*)>(frame, kStdVerifyLoad);
    ASSERT_NE(verify, nullptr);
    verify(frame);
    EXPECT_FALSE(HasOwnProp(frame, &zcp::FrameCopies));
    // The tooltip only over the button (3.8, 0) to (4, 0.2).
    auto tip = ObjSlot<void (*)(Snapper*, PointValue, char*)>(frame, 162);
    char text[4000] = "x";
    tip(frame, MakePoint(3.9, 0.1), text);
    // The buffer now holds the tooltip, so the next call must clear it, not merely leave it alone.
    EXPECT_STRNE(text, "");
    tip(frame, MakePoint(2, 3), text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(ObjSlot<intptr_t (*)(Snapper*)>(frame, 168)(frame), 0);  // never turned
    EXPECT_EQ(ObjSlot<Snap* (*)(Snapper*, PointValue)>(frame, 170)(frame, MakePoint(0, 0)),
              FindSnap(frame, &zn::downRight));
    // A frame moved away: the button moves with it.
    SetObjPos(frame, 10, 20);
    // Less the frame's position this is (3.8, 0), the button's own corner, so its edge counts as
    // on it.
    EXPECT_EQ(IsOnPrintFrameCenterButton(frame, MakePoint(13.8, 20)), 1);
    EXPECT_EQ(IsOnPrintFrameCenterButton(frame, MakePoint(3.9, 0.1)), 0);
}

// A loaded frame whose stored printer does not exist draws as one without a usable printer.
TEST_F(FrameObject, ALoadedFrameChecksItsPrinter)
{
    Snapper* frame = NewFrame(20, 0.2, 1.5);
    // Set to 1 beforehand, so that the 0 at the end shows the load slot changed it.
    PutProp(frame, &zcp::ValidPrintOutFramePrinter, 1);
    DEVMODEA mode {};
    mode.dmSize = sizeof mode;
    ZRPRINTER* printer = ZrNewPrinter("winspool", "Dravik Nowhere", &mode);
    ASSERT_NE(printer, nullptr);
    PutPrinterSettings(frame, printer);
    // The printer goes before the load slot runs, which leaves the check only the settings stored
    // on the frame.
    ZrDeletePrinter(printer);
    ObjSlot<void (*)(Snapper*)>(frame, kStdLoaded)(frame);
    EXPECT_EQ(GetPropOrNil(frame, &zcp::ValidPrintOutFramePrinter), 0);
}

TEST_F(FrameObject, BoundBoxOfASet)
{
    // Filled with other values first, so an empty set must reset the box.
    RectValue box = MakeRect(1, 2, 3, 4);
    GetObjSetBoundBox(&box, {});
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.width, 0);
    Snapper* frame = NewFrame(20, 0.2, 1.5);
    GetObjSetBoundBox(&box, {frame});
    const RectValue own = GetObjBoundBox(frame);
    EXPECT_EQ(box.x, own.x);
    EXPECT_EQ(box.width, own.width);
    EXPECT_GE(box.width, 4);
}

}  // namespace
