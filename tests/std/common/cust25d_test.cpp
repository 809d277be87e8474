// Custom 2.5D boxes: the box of a source's 3D bounds, the snap angle from an attach line's
// angle, the three faces for each alignment (against the oblique projection worked out here by
// hand), and the choice of the nearest 2.5D attach line with its 1e-10 tie.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/cust25d/cust25d.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/view_fixture.h"

namespace {

const double kPi = std::acos(-1.0);

TEST(Custom25DRules, TheBoxOfASourcesBounds)
{
    struct Case {
        double minimum[3], maximum[3];
        double x0, y0, width, depth, height;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.6, 0.4, 1.8}, 0, 0, 0.6, 0.4, 1.8},
        {{-0.3, 0.1, 0.5}, {0.3, 0.5, 2.3}, -0.3, 0.1, 0.6, 0.4, 1.8},  // the height, from 0
        {{1, 1, 1}, {-1, -1, -1}, -0.2, -0.2, 0.1, 0.1, 0.8},           // no 3D shape
        {{0, 0, 0}, {1, 1, -1}, -0.2, -0.2, 0.1, 0.1, 0.8},             // empty in z only
    };
    for (const Case& c : cases) {
        const Cust25DBox box = Cust25DBoxOfBounds(c.minimum, c.maximum);
        EXPECT_DOUBLE_EQ(box.x0, c.x0);
        EXPECT_DOUBLE_EQ(box.y0, c.y0);
        EXPECT_DOUBLE_EQ(box.z0, 0);
        EXPECT_NEAR(box.Width(), c.width, 1e-12);
        EXPECT_NEAR(box.Depth(), c.depth, 1e-12);
        EXPECT_NEAR(box.Height(), c.height, 1e-12);
    }
}

TEST(Custom25DRules, TheSnapTurnsAgainstTheAttachLine)
{
    struct Case {
        double line, snap;
    };
    const Case cases[] = {{0, kPi},           {3 * kPi / 2, kPi / 2}, {kPi, 0},
                          {-kPi / 2, kPi / 2}, {kPi / 2, 3 * kPi / 2}, {6 * kPi, kPi}};
    for (const Case& c : cases) EXPECT_NEAR(Cust25DSnapAngle(c.line), c.snap, 1e-12) << c.line;
    EXPECT_NEAR(NormalizeCust25DAngle(-1e-3), 2 * kPi - 1e-3, 1e-12);
    EXPECT_DOUBLE_EQ(NormalizeCust25DAngle(1), 1);
}

class Custom25DObjects : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
        box_ = static_cast<SnapperClass*>(GetClass("StdCommon", "Custom25D"));
        Reports().clear();
    }
    SnapperClass* box_ = nullptr;
};

TEST_F(Custom25DObjects, ThreeFacesShowTheBoxOnItsSideOfTheLine)
{
    ASSERT_NE(box_, nullptr);
    Snapper* box = Make(box_);
    const double w = 0.6, d = 0.4, h = 1.8;
    PutRealProp(box, &zcs::width, w);
    PutRealProp(box, &zcs::depth, d);
    PutRealProp(box, &zcs::height, h);
    // The oblique projection unturned: u = x + k y, v = k y + z, with k = 0.65 / sqrt(2); the
    // box spans x from -w/2 to w/2, y from y0 to y0 + d and z from -h to 0.
    const double k = 0.65 / std::sqrt(2.0);
    struct Case {
        int32_t alignment;
        double y0;
    };
    const Case cases[] = {{1, 0}, {3, -d}, {2, -d / 2}, {0, -d / 2}};
    for (const Case& c : cases) {
        PutProp(box, &StdCommonProp::Cust25DAlign, c.alignment);
        Graph* graph = BuildCustom25DGraph(box);
        int paths = 0;
        for (Graph* node = static_cast<GCollection*>(graph)->first; node; node = node->next) paths++;
        EXPECT_EQ(paths, 3) << c.alignment;
        const RectValue r = GetGraphBounds(graph);
        EXPECT_NEAR(r.x, -w / 2 + k * c.y0, 1e-6) << c.alignment;
        EXPECT_NEAR(r.x + r.width, w / 2 + k * (c.y0 + d), 1e-6) << c.alignment;
        EXPECT_NEAR(r.y, k * c.y0 - h, 1e-6) << c.alignment;
        EXPECT_NEAR(r.y + r.height, k * (c.y0 + d), 1e-6) << c.alignment;
        DeleteGraph(graph);
    }
    Graph* none = BuildCustom25DGraph(nullptr);
    EXPECT_EQ(static_cast<GCollection*>(none)->first, nullptr);
    DeleteGraph(none);
    // The snap angle of a box that never found a line is the class's, 3 pi / 2.
    Snap* center = FindSnap(box, &zn::center);
    ASSERT_NE(center, nullptr);
    EXPECT_NEAR(center->rot, 3 * kPi / 2, 1e-12);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// An object that offers its class's attach lines one after the other as 2.5D attach lines.
std::vector<Attach*> gOffered;
size_t gNext = 0;
Attach* OfferLines(Snapper*, PointValue* point, int32_t* alignment)
{
    if (gOffered.empty()) return nullptr;
    Attach* attach = gOffered[gNext % gOffered.size()];
    gNext++;
    *point = MakePoint(double(gNext), 0);
    *alignment = 3;
    return attach;
}

TEST_F(Custom25DObjects, TheNearestLineWinsAndATieKeepsTheFirstFound)
{
    struct Case {
        double first, second;  // distances of the two lines from the mouse: below and above
        double angle;          // of the line kept
    };
    const double tiny = 1e-12, clear = 1e-9;
    // Squared distances 0.25 and 0.25 + about 1e-12: the first found stays.
    const Case cases[] = {{0.5, 0.5 + tiny, 0},
                          {0.5 + tiny, 0.5, 0},  // nearer by 1e-12 only: still the first
                          {0.5 + clear, 0.5, kPi},  // clearly nearer: the second one wins
                          {0.5, 0.5 + clear, 0}};
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    ASSERT_NE(parent, nullptr);
    int n = 0;
    for (const Case& c : cases) {
        View* view = MakeView(400, 400, 100);
        const std::string name = "LineOffer" + std::to_string(n++);
        Graph* shape = NewGraph();
        AddGRect(shape, -1, -1, 2, 2, &gd::None);
        SnapperClass* klass = NewSnapperClass("StdCommon", name.c_str(), parent, shape, CopyGraph(shape));
        // The first line below the mouse, left to right (angle 0); the second above it, right to
        // left (angle pi).
        Attach* lines = AttachLineXY(nullptr, &zn::none, -1, -c.first, 1, -c.first, 0, 0, &zt::Draw);
        AttachLineXY(lines, &zn::none, 1, c.second, -1, c.second, 0, 0, &zt::Draw);
        PutClassSnaps(klass, nullptr, 0.9, lines);
        SetStdSlot(klass, kBasicStd25DAttach, &OfferLines);
        Snapper* offer = Show(view, klass, 0, 0);
        gOffered = {offer->attach, offer->attach->next};
        gNext = 0;
        double angle = -1;
        PointValue point {0, 0};
        int32_t alignment = 0;
        Attach* found = FindNearestCust25DLine(view, MakePoint(0, 0), &angle, &point, &alignment);
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(angle, c.angle, 1e-9) << c.first << " " << c.second;
        EXPECT_EQ(alignment, 3);
        EXPECT_EQ(gNext, 3u) << "asked until the first line came again";
        EXPECT_EQ(FindNearestCust25DLine(view, MakePoint(5, 5), &angle, &point, &alignment),
                  nullptr);
    }
    gOffered.clear();
}

TEST_F(Custom25DObjects, FollowingTheMouseTheBoxTurnsToTheLineAndTakesItsPlaceAndSide)
{
    ASSERT_NE(box_, nullptr);
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    View* view = MakeView(400, 400, 100);
    Graph* shape = NewGraph();
    AddGRect(shape, -1, -1, 2, 2, &gd::None);
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "LineOfferOne", parent, shape, CopyGraph(shape));
    // One line at angle 3 pi / 2, 0.3 to the right of the mouse.
    Attach* line = AttachLineXY(nullptr, &zn::none, 0.3, 0.5, 0.3, -0.5, 0, 0, &zt::Draw);
    PutClassSnaps(klass, nullptr, 0.9, line);
    SetStdSlot(klass, kBasicStd25DAttach, &OfferLines);
    Snapper* offer = Show(view, klass, 0, 0);
    gOffered = {offer->attach};
    gNext = 0;
    Snapper* box = Show(view, box_, 0, 0);
    PutRealProp(box, &zcs::width, 0.6);
    PutRealProp(box, &zcs::depth, 0.4);
    PutRealProp(box, &zcs::height, 1.8);
    auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(box, kBasicAnimate);
    ASSERT_NE(animate, nullptr);
    animate(box, MakePoint(0, 0));
    Snap* center = FindSnap(box, &zn::center);
    ASSERT_NE(center, nullptr);
    EXPECT_NEAR(center->rot, kPi / 2, 1e-12);
    EXPECT_NEAR(GetRealProp(box, &StdCommonProp::Cust25DSnapRot), kPi / 2, 1e-12);
    EXPECT_EQ(reinterpret_cast<EnumSym>(GetProp(box, &StdCommonProp::Cust25DAttachType)),
              static_cast<EnumSym>(&zt::Draw));
    EXPECT_EQ(GetProp(box, &StdCommonProp::Cust25DAlign), 3);
    // The place the line's owner gave with it (the first answer's point is (1, 0)).
    EXPECT_DOUBLE_EQ(GetPointProp(box, &StdCommonProp::Cust25DMove).x, 1);
    // Far from any line: no attach type.
    gNext = 0;
    animate(box, MakePoint(5, 5));
    EXPECT_EQ(GetProp(box, &StdCommonProp::Cust25DAttachType), 0);
    gOffered.clear();
}

}  // namespace
