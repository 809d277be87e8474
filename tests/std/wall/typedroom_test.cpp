// The room that the end-to-end test drew on Dravik Design from walls of typed lengths, each
// pressed a few pixels past the last one's end (test WallDirectionsE2E,
// artifacts/wall/typed-room.zr), read back here: four walls of 4, 3, 4 and 3 m close a rectangle
// whose outer sides are those lengths, each wall joined at both ends, the two long walls spanning
// the same stretch and so the two short ones. So does the room whose last drag ended short of the
// first wall (typed-room-short.zr).
// The room drawn there with the pointer alone (artifacts/wall/dragged-room.zr), each wall pressed
// beside the last one's end, read back the same way: a rectangle of the dragged 4 by 3 m, every
// end joined, no wall a thickness out.
// The rooms drawn there the way the trial drew one, the last wall dragged back to the first wall's
// start (artifacts/wall/dragged-ring-*.zr): the four walls joined end to end in one ring, every end
// mitred, the closing one too.
// Their own ctest entries run them after the end-to-end test.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"
#include "tests/support/drawing_fixture.h"

namespace {

struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void Add(double x, double y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

// The wall's full rectangle in the drawing, its corner offsets left out.
Box Extent(const Snapper* w)
{
    const double width = GetRealPropOrZero(w, &zcs::width),
                 depth = GetRealPropOrZero(w, &zcs::depth);
    const double c = std::cos(w->rot), s = std::sin(w->rot);
    Box b;
    for (double x : {0.0, width})
        for (double y : {0.0, depth}) b.Add(w->p.x + c * x - s * y, w->p.y + s * x + c * y);
    return b;
}

class TypedRoom : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        Reports().clear();
    }
};

// The saved room holds four walls of 4, 3, 4 and 3 m, no other, each joined at both ends.
void ExpectClosedRoom(const std::string& name)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/" + name;
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> walls;
    for (Snapper* obj : drawing_test::Objects())
        if (IsWall(obj)) walls.push_back(obj);
    std::ostringstream seen;
    for (const Snapper* w : walls) {
        const Box b = Extent(w);
        seen << "\n  wall " << GetRealPropOrZero(w, &zcs::width) << " m at (" << w->p.x << ", "
             << w->p.y << ") turned " << w->rot << ", spans x " << b.x0 << ".." << b.x1 << " y "
             << b.y0 << ".." << b.y1;
    }
    ASSERT_EQ(walls.size(), 4u) << seen.str();
    std::vector<const Snapper*> across, along;  // the 4 m walls, the 3 m ones
    Box room;
    for (const Snapper* w : walls) {
        const Box b = Extent(w);
        room.Add(b.x0, b.y0);
        room.Add(b.x1, b.y1);
        const double width = GetRealPropOrZero(w, &zcs::width);
        if (std::fabs(width - 4) < 1e-9) across.push_back(w);
        if (std::fabs(width - 3) < 1e-9) along.push_back(w);
        for (EnumSym end : {&zn::left, &zn::right}) {
            bool joined = GetSnapNameConnect(const_cast<Snapper*>(w), end) != nullptr;
            for (EnumSym corner : end == &zn::left
                                      ? std::vector<EnumSym> {&zn::upLeft, &zn::downLeft}
                                      : std::vector<EnumSym> {&zn::upRight, &zn::downRight})
                joined = joined || GetSnapNameConnect(const_cast<Snapper*>(w), corner) != nullptr;
            EXPECT_TRUE(joined) << "a wall end stands free:" << seen.str();
        }
    }
    ASSERT_EQ(across.size(), 2u) << seen.str();
    ASSERT_EQ(along.size(), 2u) << seen.str();
    const Box t = Extent(across[0]), b = Extent(across[1]), l = Extent(along[0]),
              r = Extent(along[1]);
    EXPECT_NEAR(t.x0, b.x0, 1e-6) << "the long walls start apart:" << seen.str();
    EXPECT_NEAR(t.x1, b.x1, 1e-6) << "the long walls end apart:" << seen.str();
    EXPECT_NEAR(l.y0, r.y0, 1e-6) << "the short walls start apart:" << seen.str();
    EXPECT_NEAR(l.y1, r.y1, 1e-6) << "the short walls end apart:" << seen.str();
    EXPECT_NEAR(room.x1 - room.x0, 4, 1e-6) << seen.str();
    EXPECT_NEAR(room.y1 - room.y0, 3, 1e-6) << seen.str();
}

TEST_F(TypedRoom, FourTypedWallsPressedPastEachEndCloseARectangleOfTheTypedLengths)
{
    ExpectClosedRoom("typed-room.zr");
}

// The trial's room, its last drag ending short of the first wall (typed-room-short.zr): the
// typed length closes the room and the rest of the drag makes no wall.
TEST_F(TypedRoom, TheLastWallDraggedShortOfTheFirstClosesTheRoomWithFourWalls)
{
    ExpectClosedRoom("typed-room-short.zr");
}

// The dragged room: square walls, every end joined, the across walls spanning the same stretch and
// the along ones too, the room as large as it was dragged (the pointer's pixels allowed, a wall's
// 95 mm not).
class DraggedRoom : public TypedRoom { };

TEST_F(DraggedRoom, FourDraggedWallsPressedBesideEachEndCloseARectangleOfTheDraggedSizes)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/dragged-room.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> walls;
    for (Snapper* obj : Drawing())
        if (IsWall(obj)) walls.push_back(obj);
    std::ostringstream seen;
    for (const Snapper* w : walls) {
        const Box b = Extent(w);
        seen << "\n  wall " << GetRealPropOrZero(w, &zcs::width) << " m at (" << w->p.x << ", "
             << w->p.y << ") turned " << w->rot << ", spans x " << b.x0 << ".." << b.x1 << " y "
             << b.y0 << ".." << b.y1;
    }
    ASSERT_EQ(walls.size(), 4u) << seen.str();
    std::vector<const Snapper*> across, along;
    Box room;
    for (Snapper* w : walls) {
        const Box b = Extent(w);
        room.Add(b.x0, b.y0);
        room.Add(b.x1, b.y1);
        const double c = std::fabs(std::cos(w->rot)), s = std::fabs(std::sin(w->rot));
        EXPECT_TRUE(c < 1e-9 || s < 1e-9) << "a wall is not square to the room:" << seen.str();
        (c > s ? across : along).push_back(w);
        for (EnumSym end : {&zn::left, &zn::right}) {
            bool joined = GetSnapNameConnect(w, end) != nullptr;
            for (EnumSym corner : end == &zn::left
                                      ? std::vector<EnumSym> {&zn::upLeft, &zn::downLeft}
                                      : std::vector<EnumSym> {&zn::upRight, &zn::downRight})
                joined = joined || GetSnapNameConnect(w, corner) != nullptr;
            EXPECT_TRUE(joined) << "a wall end stands free:" << seen.str();
        }
    }
    ASSERT_EQ(across.size(), 2u) << seen.str();
    ASSERT_EQ(along.size(), 2u) << seen.str();
    const Box t = Extent(across[0]), b = Extent(across[1]), l = Extent(along[0]),
              r = Extent(along[1]);
    const double pixels = 0.03;
    EXPECT_NEAR(t.x0, b.x0, pixels) << "the long walls start apart:" << seen.str();
    EXPECT_NEAR(t.x1, b.x1, pixels) << "the long walls end apart:" << seen.str();
    EXPECT_NEAR(l.y0, r.y0, pixels) << "the short walls start apart:" << seen.str();
    EXPECT_NEAR(l.y1, r.y1, pixels) << "the short walls end apart:" << seen.str();
    EXPECT_NEAR(room.x1 - room.x0, 4, pixels) << seen.str();
    EXPECT_NEAR(room.y1 - room.y0, 3, pixels) << seen.str();
}

// The ring: each wall joined at its ends to two others, all four reached from one; each end
// mitred (no end line, its inner side shortened by the other wall's thickness, its outer side
// not), so no inner line runs on through the corner.
class DraggedRing : public TypedRoom, public ::testing::WithParamInterface<const char*> { };

TEST_P(DraggedRing, TheClosingWallJoinsTheFirstMitredAsTheOthersDo)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/dragged-ring-" + GetParam() + ".zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> walls;
    for (Snapper* obj : Drawing())
        if (IsWall(obj)) walls.push_back(obj);
    ASSERT_EQ(walls.size(), 4u);
    auto index = [&](const Snapper* w) {
        return int(std::find(walls.begin(), walls.end(), w) - walls.begin());
    };
    bool joined[4][4] = {};
    std::ostringstream seen;
    for (Snapper* w : walls) {
        const WallJoinState s = GetWallJoinState(w);
        seen << "\n  wall " << index(w) << " at (" << w->p.x << ", " << w->p.y << ") turned "
             << w->rot << ": left end line " << s.leftSideOn << " cut " << s.xLeftUp << "/"
             << s.xLeftDown << ", right end line " << s.rightSideOn << " cut " << s.xRightUp << "/"
             << s.xRightDown << ", joined";
        const std::pair<EnumSym, const char*> ends[] = {
            {&zn::left, "left"},   {&zn::upLeft, "upLeft"},   {&zn::downLeft, "downLeft"},
            {&zn::right, "right"}, {&zn::upRight, "upRight"}, {&zn::downRight, "downRight"}};
        for (const auto& [n, name] : ends) {
            Snapper* q = GetSnapNameConnect(w, n);
            if (!q || !IsWall(q) || q == w) continue;
            seen << " " << name << ">" << index(q);
            joined[index(w)][index(q)] = joined[index(q)][index(w)] = true;
        }
    }
    int reached = 1, at = 0, from = -1;
    for (int w = 0; w < 4; w++) {
        int n = 0;
        for (int q = 0; q < 4; q++) n += joined[w][q];
        EXPECT_EQ(n, 2) << "wall " << w << " is not joined to two others:" << seen.str();
    }
    for (int step = 0; step < 4; step++) {
        int next = -1;
        for (int q = 0; q < 4 && next < 0; q++)
            if (joined[at][q] && q != from) next = q;
        if (next <= 0) break;
        from = at;
        at = next;
        reached++;
    }
    EXPECT_EQ(reached, 4) << "the walls make no ring of four:" << seen.str();
    const double thick = 0.095;
    for (Snapper* w : walls) {
        const WallJoinState s = GetWallJoinState(w);
        for (const auto& [line, up, down] :
             {std::tuple {s.leftSideOn, s.xLeftUp, s.xLeftDown},
              std::tuple {s.rightSideOn, s.xRightUp, s.xRightDown}}) {
            EXPECT_FALSE(line) << "an end line inside a corner:" << seen.str();
            EXPECT_NEAR(std::max(up, down), thick, 1e-6) << "an end not mitred:" << seen.str();
            EXPECT_NEAR(std::min(up, down), 0, 1e-6) << "an end not mitred:" << seen.str();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, DraggedRing,
                         ::testing::Values("cw-inside", "cw-along", "cw-outside", "ccw-inside",
                                           "ccw-outside"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

}  // namespace
