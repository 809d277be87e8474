// Floors: sizes fall on 0.5 m + k 0.1 m within 0.5 m and 500 m; a new floor is a 1 m square with
// a grey mark in each corner and no plan figure while printing; a stretch carries what hangs on
// the moved edge and corners; the toolbox entry rests while the walls' parts are hidden or the
// drawing lock is on; old drawings lose the texture settings.
#include <cmath>
#include <string>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/class/select/select.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/floor/floor.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/support/view_fixture.h"

namespace {

// Checks how a floor object limits its size, draws itself, moves its neighbours, offers its
// toolbox entry and loads. The fixture registers the wall package, shows a floor in a view and
// reshapes it; the tests then reach the class through slots fetched with ObjSlot, or call
// FloorMoveNeighbors directly. Printing, the visibility of wall parts and the drawing lock are
// states outside the floor object, so a test sets them before the call that reads them and
// TearDown puts them back.
constexpr double kPiValue = 3.141592653589793;

class Floors : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        floor_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Floor"));
        hanger_ = MakeClass("Hanger");
        view_ = MakeView(400, 400, 20);
        Reports().clear();
    }
    // These three states outlive the floors, and the load test ends with the lock still on, so
    // without the resets the next test would start locked. Resetting here also covers a test that
    // an ASSERT leaves early.
    void TearDown() override
    {
        SetPrinting(0);
        SetWallPartsVisible(1);
        SetSuperDrawLocked(0);
        ViewTest::TearDown();
    }
    Snapper* Floor(double x = 0, double y = 0, double rot = 0)
    {
        Snapper* f = Show(view_, floor_, x, y, rot, 1);
        ReshapeObj(f);
        return f;
    }
    SnapperClass* floor_ = nullptr;
    SnapperClass* hanger_ = nullptr;
    View* view_ = nullptr;
};

TEST_F(Floors, SizesFallOnTenthsFromHalfAMetreToFiveHundred)
{
    ASSERT_NE(floor_, nullptr);
    Snapper* f = Floor();
    // Steps count from 0.5: 0.73 is 2.3 steps above it and falls to 2, giving 0.7, while 0.76 is
    // 2.6 steps and rises to 3, giving 0.8. Zero and negative input end at the lower limit.
    const struct {
        double in, want;
    } cases[] = {{0.73, 0.7}, {0.2, 0.5}, {600, 500}, {0.76, 0.8}, {2.4, 2.4}, {0, 0.5}, {-3, 0.5}};
    for (int32_t slot : {kStdLimitWidth, kStdLimitDepth})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(slot) + " " + std::to_string(c.in));
            double v = c.in;
            ObjSlot<void (*)(Snapper*, double*)>(f, slot)(f, &v);
            EXPECT_NEAR(v, c.want, 1e-9);
        }
}

TEST_F(Floors, NewFloorIsAMetreSquareWithCornerMarksButNoneWhilePrinting)
{
    Snapper* f = Floor(2, 2);
    RectValue box = GetGraphBounds(GetObjGraph(f));
    // The floor stands at (2, 2) yet its bounds start at zero, because the graph is in the floor's
    // own coordinates.
    EXPECT_NEAR(box.x, 0, 1e-6);
    EXPECT_NEAR(box.y, 0, 1e-6);
    EXPECT_NEAR(box.width, 1, 1e-6);
    EXPECT_NEAR(box.height, 1, 1e-6);
    // The second graph: the four corner triangles alone, 0.25 along each edge.
    RectValue marks = GetGraphBounds(GetObjGraph2(f));
    EXPECT_NEAR(marks.width, 1, 1e-6);
    EXPECT_NEAR(GetRealProp(f, &zp::z), -0.0001, 1e-15);
    SetPrinting(1);
    // The figure is built during reshape, so the printing flag needs another one to take effect.
    ReshapeObj(f);
    RectValue none = GetGraphBounds(GetObjGraph(f));
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
    SetPrinting(0);
}

// Stretching the right edge by 0.4 carries what hangs on that edge and on the right corners;
// the left corners stay. The down edge likewise.
TEST_F(Floors, StretchCarriesTheMovedEdgeAndItsCorners)
{
    // A 60 degree turn keeps local and drawing axes apart, so a shift applied without the turn
    // would fail.
    const double t = kPiValue / 3;
    const struct {
        EnumSym handle;
        PointValue grow;                                    // local change of the size
        std::vector<std::pair<EnumSym, PointValue>> moves;  // attach, local shift
    } cases[] = {
        {&zn::right,
         {0.4, 0},
         {{&zn::right, {0.4, 0}},
          {&zn::DrawUpRight, {0.4, 0}},
          {&zn::DrawDownRight, {0.4, 0}},
          {&zn::DrawUpLeft, {0, 0}},
          {&zn::DrawDownLeft, {0, 0}}}},
        {&zn::down,
         {0, 0.3},
         {{&zn::down, {0, 0.3}},
          {&zn::DrawDownLeft, {0, 0.3}},
          {&zn::DrawDownRight, {0.0, 0.3}},
          {&zn::DrawUpRight, {0, 0}},
          {&zn::right, {0, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GetEnumName(c.handle));
        Snapper* f = Floor(1, 1, t);
        std::vector<Snapper*> hung;
        for (const auto& [name, shift] : c.moves) {
            Attach* a = FindAttach(f, name);
            ASSERT_NE(a, nullptr) << GetEnumName(name);
            Snapper* h = Make(hanger_, 10, 20, 0);
            ConnectBoth(f, h, AttachKindOf(a) == kAttachLine ? GetAttachLineAngle(a) : 0,
                        GetAttachZGroup(a));
            hung.push_back(h);
        }
        // FloorMoveNeighbors takes the shift in drawing axes: a local growth of (0.4, 0) turned by
        // 60 degrees is about (0.2, 0.346). The test does not resize the floor itself, it only has
        // the neighbours moved.
        const PointValue offset = {c.grow.x * std::cos(t) - c.grow.y * std::sin(t),
                                   c.grow.x * std::sin(t) + c.grow.y * std::cos(t)};
        FloorMoveNeighbors(f, offset, 0, c.handle);
        // hung was filled in the order of c.moves, so index i pairs a hanger with its expected
        // shift; a zero shift checks that the neighbour stayed.
        for (size_t i = 0; i < hung.size(); i++) {
            SCOPED_TRACE(GetEnumName(c.moves[i].first));
            const PointValue s = c.moves[i].second;
            EXPECT_NEAR(hung[i]->p.x, 10 + s.x * std::cos(t) - s.y * std::sin(t), 1e-9);
            EXPECT_NEAR(hung[i]->p.y, 20 + s.x * std::sin(t) + s.y * std::cos(t), 1e-9);
        }
    }
}

TEST_F(Floors, ToolboxEntryRestsWhileWallPartsHideOrTheLockIsOn)
{
    Snapper* f = Floor();
    auto active = ObjSlot<intptr_t (*)(Snapper*, char*)>(f, kSelToolboxActive);
    ASSERT_NE(active, nullptr);
    char reason[200] = "";
    // Either condition alone is enough to give 0; just visible parts with the lock off give 1.
    const struct {
        int parts, locked;
        intptr_t want;
    } cases[] = {{1, 0, 1}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        SetWallPartsVisible(c.parts);
        SetSuperDrawLocked(c.locked);
        EXPECT_EQ(active(f, reason), c.want) << c.parts << " " << c.locked;
    }
}

TEST_F(Floors, LoadFollowsTheLockAndOldDrawingsLoseTextureSettings)
{
    const struct {
        int32_t version;
        bool keeps;
    } cases[] = {{304, false}, {305, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // A fresh floor per version keeps the settings written for 304 from counting for 305.
        Snapper* f = Floor();
        PutStrProp(f, &zp::TxtSpcName, "c:/tex/oak.bmp");
        PutRealProp(f, &StdWallProp::Scale, 2);
        ObjSlot<int32_t (*)(Snapper*, int32_t)>(f, kStdVerifyLoad)(f, c.version);
        EXPECT_EQ(HasOwnProp(f, &zp::TxtSpcName) != 0, c.keeps);
        EXPECT_EQ(HasOwnProp(f, &StdWallProp::Scale) != 0, c.keeps);
    }
    // The lock is on before the loaded slot is called, and the floor must then carry
    // LockedOnDrawing as 1.
    SetSuperDrawLocked(1);
    Snapper* f = Floor();
    ObjSlot<void (*)(Snapper*)>(f, kStdLoaded)(f);
    EXPECT_EQ(GetProp(f, &zp::LockedOnDrawing), 1);
}

}  // namespace
