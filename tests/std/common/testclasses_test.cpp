// The test classes: Test1's measured box follows its turn when it is selected, its frame and
// snap lie round the upright text, its class sample shows no box; Test2 is a plain text with its
// snap at the origin. Both are registered in the standard class registry.
#include "kernel/class/classinit.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/common/testclasses.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

class TestClasses : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
    }
    // The rectangles of a graph's first level, in order.
    static std::vector<RectValue> Rects(const Graph* graph)
    {
        std::vector<RectValue> rects;
        for (const Graph* g = static_cast<const GCollection*>(graph)->first; g; g = g->next)
            if (g->kind == kGPolygon) rects.push_back(GetGraphBounds(g));
        return rects;
    }
};

TEST_F(TestClasses, Test1MeasuresItsTurnedTextWhenSelected)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "Test1"));
    ASSERT_NE(klass, nullptr);
    EXPECT_TRUE(Rects(GetClassGraph(klass)).empty());
    const RectValue upright = MeasureTest1Text(0);
    EXPECT_GT(upright.width, upright.height);
    Snapper* obj = Place(klass, 1, 1, kPi / 2);
    ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdSelect)(obj, obj->p);
    const std::vector<RectValue> rects = Rects(GetObjGraph(obj));
    ASSERT_EQ(rects.size(), 2u);
    // The measured box of the turned text is taller than wide: the upright box turned.
    EXPECT_GT(rects[0].height, rects[0].width);
    EXPECT_NEAR(rects[0].height, upright.width, 1e-6);
    EXPECT_NEAR(rects[0].width, upright.height, 1e-6);
    // The frame is centred on the origin with a margin of 0.1 by 0.05 round the measured box.
    EXPECT_NEAR(rects[1].width, rects[0].width + 0.1, 1e-6);
    EXPECT_NEAR(rects[1].x + rects[1].width / 2, 0, 1e-6);
    EXPECT_NEAR(GetSnapPos(obj, &zn::none).x, -(rects[0].width + 0.1) / 2, 1e-6);
}

TEST_F(TestClasses, Test2IsAPlainTextWithItsSnapAtTheOrigin)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "Test2"));
    ASSERT_NE(klass, nullptr);
    Snapper* obj = Place(klass, 2, 2);
    ReshapeObj(obj);
    const Graph* first = static_cast<const GCollection*>(GetObjGraph(obj))->first;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, kGText);
    EXPECT_STREQ(GetGText(first), "Just Text gM");
    EXPECT_NEAR(GetSnapPos(obj, &zn::none).x, 0, 1e-12);
    EXPECT_NEAR(GetObjSnapDistance(obj), 1.5, 1e-6);
}

}  // namespace
