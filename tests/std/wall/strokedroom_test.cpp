// The plan the end-to-end test drew on Dravik Design with the mouse and saved
// (artifacts/wall/stroked-room.zr, test WallStrokesE2E), read back here: four walls of 4 and 3 m
// close the room, joined corner to corner and square to each other, their outsides spanning the
// dragged 4 by 3 m (each wall took the outer corner of its turn); the door clicked onto the
// left wall hangs on that wall's centre line, placed; the free wall lengthened by its right end
// handle is a metre longer (its end let go a metre past the old one) and its left end stayed where
// it was drawn, under the room's top wall's start. Its own ctest entry runs it after the end-to-end
// test.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"
#include "tests/support/drawing_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

bool Named(const Snapper* obj, const char* name)
{
    return std::string(ObjClass(obj)->name) == name;
}

bool HasCornerJoin(Snapper* w)
{
    for (EnumSym corner : {&zn::upLeft, &zn::downLeft, &zn::upRight, &zn::downRight})
        if (GetSnapNameConnect(w, corner)) return true;
    return false;
}

Snapper* NextInRoom(Snapper* w)
{
    for (EnumSym corner : {&zn::upRight, &zn::downRight})
        if (Snapper* q = GetSnapNameConnect(w, corner)) return q;
    return nullptr;
}

bool Upright(const Snapper* w) { return std::fabs(std::cos(w->rot)) < 1e-9; }

// The x of a wall's axis midpoint in the drawing.
double MidX(const Snapper* w)
{
    const double half = GetRealPropOrZero(w, &zcs::width) / 2;
    const double across = GetRealPropOrZero(w, &zcs::depth) / 2;
    return w->p.x + std::cos(w->rot) * half - std::sin(w->rot) * across;
}

class StrokedRoom : public DrawingTest {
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

TEST_F(StrokedRoom, TheRoomItsDoorAndTheLengthenedWallAreAsDrawn)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/stroked-room.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> room, free, doors;
    for (Snapper* obj : Drawing()) {
        if (IsWall(obj))
            (HasCornerJoin(obj) ? room : free).push_back(obj);
        else if (Named(obj, "Door"))
            doors.push_back(obj);
    }
    ASSERT_EQ(room.size(), 4u);
    ASSERT_EQ(free.size(), 1u);
    ASSERT_EQ(doors.size(), 1u);

    // Round the room once, square corners, two walls of each length.
    Snapper* w = room[0];
    int uprights = 0;
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(std::remainder(w->rot - room[0]->rot, kPi / 2), 0, 1e-9);
        const double length = GetRealPropOrZero(w, &zcs::width);
        // The drags' whole decimetres: a wall begun at the last one's inner corner would be a
        // thickness (95 mm) short of them, or stand that far beyond the last one's end.
        EXPECT_NEAR(length, Upright(w) ? 3.0 : 4.0, 1e-6) << "the wall drawn across the room";
        uprights += Upright(w);
        w = NextInRoom(w);
        ASSERT_NE(w, nullptr) << "a free end in the room";
    }
    EXPECT_EQ(w, room[0]) << "the walls do not close the room";
    EXPECT_EQ(uprights, 2);
    // Joined at their outer corners, the walls' outsides span the dragged 4 by 3 m: walls each
    // standing a thickness beyond the last one's end would widen the room by 95 mm each way.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Snapper* r : room)
        for (double x : {0.0, GetRealPropOrZero(r, &zcs::width)})
            for (double y : {0.0, GetRealPropOrZero(r, &zcs::depth)}) {
                const double gx = r->p.x + std::cos(r->rot) * x - std::sin(r->rot) * y,
                             gy = r->p.y + std::sin(r->rot) * x + std::cos(r->rot) * y;
                x0 = std::min(x0, gx), x1 = std::max(x1, gx);
                y0 = std::min(y0, gy), y1 = std::max(y1, gy);
            }
    EXPECT_NEAR(x1 - x0, 4.0, 1e-6) << "the room's outer width";
    EXPECT_NEAR(y1 - y0, 3.0, 1e-6) << "the room's outer depth";

    // The door hangs on the left wall, placed.
    Snapper* left = nullptr;
    for (Snapper* r : room)
        if (Upright(r) && (!left || MidX(r) < MidX(left))) left = r;
    ASSERT_NE(left, nullptr);
    Snapper* door = doors[0];
    EXPECT_EQ(GetSnapNameConnect(door, &zn::center), left) << "the door is not on the left wall";
    EXPECT_EQ(GetPropOrNil(door, &zp::State), 3) << "the door was not placed";

    // The free wall: 3 m drawn, a metre more by its handle, its left end kept under the top
    // wall's start.
    Snapper* top = nullptr;
    for (Snapper* r : room)
        if (!Upright(r) && (!top || r->p.y < top->p.y)) top = r;
    ASSERT_NE(top, nullptr);
    Snapper* lengthened = free[0];
    EXPECT_NEAR(GetRealPropOrZero(lengthened, &zcs::width), 4.0, 1e-6);
    EXPECT_NEAR(std::remainder(lengthened->rot, 2 * kPi), 0, 1e-9);
    EXPECT_NEAR(lengthened->p.x, top->p.x, 0.05) << "the free wall moved";
}

// The plan of WallStrokesE2E.ADoorsSecondClickNearTheWallOrFarInsideFixesItsSwing
// (artifacts/wall/door-swings.zr): two doors on the room's bottom wall, each placed by its second
// click and swinging toward it, into the room: the near one (left) toward the right, the far one
// toward the left; no third door.
TEST_F(StrokedRoom, DoorSwingsChosenByTheSecondClickNearTheWallAndFarInside)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/door-swings.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> across, doors;
    for (Snapper* obj : Drawing()) {
        if (IsWall(obj) && !Upright(obj))
            across.push_back(obj);
        else if (Named(obj, "Door"))
            doors.push_back(obj);
    }
    ASSERT_EQ(across.size(), 2u);
    ASSERT_EQ(doors.size(), 2u) << "a second click added a door";
    Snapper* top = across[0]->p.y < across[1]->p.y ? across[0] : across[1];
    Snapper* bottom = top == across[0] ? across[1] : across[0];
    if (doors[1]->p.x < doors[0]->p.x) std::swap(doors[0], doors[1]);
    const double inside = top->p.y > bottom->p.y ? 1 : -1;
    const double toward[2] = {1, -1};  // the near click right of its door, the far one left
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i ? "far" : "near");
        Snapper* door = doors[i];
        EXPECT_EQ(GetSnapNameConnect(door, &zn::center), bottom) << "not on the bottom wall";
        EXPECT_EQ(GetPropOrNil(door, &zp::State), 3) << "the door was not placed";
        // The click's direction in the door's frame: its quadrant gives the swing.
        const double c = std::cos(door->rot), s = std::sin(door->rot);
        const double lx = c * toward[i] + s * inside, ly = -s * toward[i] + c * inside;
        EXPECT_EQ(GetPropOrNil(door, &zp::IsUp) ? 1 : 0, ly < 0 ? 1 : 0) << "swing side";
        EXPECT_EQ(GetPropOrNil(door, &zp::IsLeft) ? 1 : 0, lx < 0 ? 1 : 0) << "hinge side";
    }
}

// The plan of WallStrokesE2E.ADoorOnAnyWallStaysWhereItHungWhereverItsSecondClickLies
// (artifacts/wall/door-walls.zr): three doors on each wall of the 4 by 3.6 m room, hung 0.8 m from
// either end and in the middle; each placed on its wall where its first click hung it, swinging
// into the room whatever its second click's distance; no more doors.
TEST_F(StrokedRoom, DoorsOnEveryWallStayWhereTheirFirstClickHungThem)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/door-walls.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> walls, doors;
    for (Snapper* obj : Drawing()) {
        if (IsWall(obj))
            walls.push_back(obj);
        else if (Named(obj, "Door"))
            doors.push_back(obj);
    }
    ASSERT_EQ(walls.size(), 4u);
    ASSERT_EQ(doors.size(), 12u) << "a door went or a second click added one";
    // The doors lie symmetric round the room: their mean is its centre.
    double cx = 0, cy = 0;
    for (Snapper* door : doors) cx += door->p.x / doors.size(), cy += door->p.y / doors.size();
    for (Snapper* w : walls) {
        SCOPED_TRACE(Upright(w) ? "upright wall" : "wall across");
        std::vector<double> along;
        for (Snapper* door : doors) {
            if (GetSnapNameConnect(door, &zn::center) != w) continue;
            EXPECT_EQ(GetPropOrNil(door, &zp::State), 3) << "the door was not placed";
            const double c = std::cos(door->rot), s = std::sin(door->rot);
            along.push_back(c * door->p.x + s * door->p.y);
            const double ix = cx - door->p.x, iy = cy - door->p.y;
            EXPECT_EQ(GetPropOrNil(door, &zp::IsUp) ? 1 : 0, -s * ix + c * iy < 0 ? 1 : 0)
                << "the door swings out of the room";
        }
        ASSERT_EQ(along.size(), 3u) << "not three doors on the wall";
        std::sort(along.begin(), along.end());
        const double gap = (Upright(w) ? 3.6 : 4.0) / 2 - 0.8;
        EXPECT_NEAR(along[1] - along[0], gap, 0.1) << "a door moved from where it hung";
        EXPECT_NEAR(along[2] - along[1], gap, 0.1) << "a door moved from where it hung";
    }
}

// Where a placed door lies along its wall: the stretch it covers, from the wall's left end.
struct Along {
    double from, to;
};

Along DoorAlong(const Snapper* door, const Snapper* wall)
{
    const double c = std::cos(wall->rot), s = std::sin(wall->rot);
    const double x = c * (door->p.x - wall->p.x) + s * (door->p.y - wall->p.y);
    return {x - GetRealPropOrZero(door, &StdWallProp::leftWidth),
            x + GetRealPropOrZero(door, &StdWallProp::rightWidth)};
}

// The plan of WallStrokesE2E.ADoorClickedOnTheJointOfAWallDrawnInTwoStrokesStays
// (artifacts/wall/door-joint.zr): a wall of three pieces in line and a fourth wall standing on
// its side; each door clicked onto a joint hangs wholly on one of the two pieces there, one of its
// ends on the joint, and the one clicked where the fourth wall meets the through wall hangs on the
// through wall there; all placed, swinging below the wall.
TEST_F(StrokedRoom, ADoorClickedOnTheJointOfTwoWallPiecesHangsWhollyOnOne)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/door-joint.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> pieces, uprights, doors;
    for (Snapper* obj : Drawing()) {
        if (IsWall(obj))
            (Upright(obj) ? uprights : pieces).push_back(obj);
        else if (Named(obj, "Door"))
            doors.push_back(obj);
    }
    ASSERT_EQ(pieces.size(), 3u);
    ASSERT_EQ(uprights.size(), 1u);
    ASSERT_EQ(doors.size(), 3u) << "a door went or a second click added one";
    auto byX = [](const Snapper* p, const Snapper* q) { return p->p.x < q->p.x; };
    std::sort(pieces.begin(), pieces.end(), byX);
    std::sort(doors.begin(), doors.end(), byX);
    for (int j = 0; j < 2; j++) {
        SCOPED_TRACE(j ? "second joint" : "first joint");
        Snapper *before = pieces[j], *after = pieces[j + 1];
        const double joint = before->p.x + GetRealPropOrZero(before, &zcs::width);
        EXPECT_NEAR(after->p.x, joint, 1e-6) << "the pieces do not run on in line";
        EXPECT_NEAR(after->p.y, before->p.y, 1e-6) << "the pieces do not run on in line";
        Snapper* door = doors[j];
        Snapper* on = GetSnapNameConnect(door, &zn::center);
        ASSERT_TRUE(on == before || on == after) << "the door at the joint hangs on neither piece";
        EXPECT_EQ(GetPropOrNil(door, &zp::State), 3) << "the door was not placed";
        const Along span = DoorAlong(door, on);
        EXPECT_GE(span.from, -1e-6) << "the door reaches off its piece's left end";
        EXPECT_LE(span.to, GetRealPropOrZero(on, &zcs::width) + 1e-6)
            << "the door reaches off its piece's right end";
        // Beside the joint where it was clicked: one of its ends on it.
        const double l = GetRealPropOrZero(door, &StdWallProp::leftWidth),
                     r = GetRealPropOrZero(door, &StdWallProp::rightWidth);
        EXPECT_NEAR(std::min(std::fabs(door->p.x - l - joint), std::fabs(door->p.x + r - joint)), 0,
                    1e-6)
            << "the door moved away from the joint";
    }

    Snapper* atTee = doors[2];
    EXPECT_EQ(GetSnapNameConnect(atTee, &zn::center), pieces[2]) << "not on the through wall";
    EXPECT_EQ(GetPropOrNil(atTee, &zp::State), 3) << "the door was not placed";
    EXPECT_NEAR(atTee->p.x, MidX(uprights[0]), 0.15) << "the door moved from where it hung";
    // The second clicks lay below the wall, on the side the fourth wall stands on.
    const Snapper* tee = uprights[0];
    const double hw = GetRealPropOrZero(tee, &zcs::width) / 2,
                 hd = GetRealPropOrZero(tee, &zcs::depth) / 2;
    const double bx = tee->p.x + std::cos(tee->rot) * hw - std::sin(tee->rot) * hd,
                 by = tee->p.y + std::sin(tee->rot) * hw + std::cos(tee->rot) * hd;
    for (Snapper* door : doors) {
        const double c = std::cos(door->rot), s = std::sin(door->rot);
        const double ix = bx - door->p.x, iy = by - door->p.y;
        EXPECT_EQ(GetPropOrNil(door, &zp::IsUp) ? 1 : 0, -s * ix + c * iy < 0 ? 1 : 0)
            << "the door swings to the wall's other side";
    }
}

// The plan of WallStrokesE2E.ADoorClickedOutsideTheRoomHangsOnTheWallAndSwingsTowardItsSecondClick
// (artifacts/wall/door-outside.zr): the door clicked outside the top wall hangs on the top wall
// and swings into the room; the one clicked outside the bottom wall hangs on the bottom wall and
// swings out of it; both placed, no more doors.
TEST_F(StrokedRoom, DoorsClickedOutsideTheRoomSwingWhereTheirSecondClickLies)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/door-outside.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> walls, across, doors;
    for (Snapper* obj : Drawing()) {
        if (IsWall(obj)) {
            walls.push_back(obj);
            if (!Upright(obj)) across.push_back(obj);
        } else if (Named(obj, "Door")) {
            doors.push_back(obj);
        }
    }
    ASSERT_EQ(walls.size(), 4u);
    ASSERT_EQ(across.size(), 2u);
    ASSERT_EQ(doors.size(), 2u) << "a door went or a second click added one";
    if (across[1]->p.y < across[0]->p.y) std::swap(across[0], across[1]);
    if (doors[1]->p.y < doors[0]->p.y) std::swap(doors[0], doors[1]);
    double cx = 0, cy = 0;
    for (Snapper* w : walls) cx += MidX(w) / 4, cy += w->p.y / 4;
    const bool swingsIn[2] = {true, false};
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i ? "bottom" : "top");
        Snapper* door = doors[i];
        EXPECT_EQ(GetSnapNameConnect(door, &zn::center), across[i]) << "not on its wall";
        EXPECT_EQ(GetPropOrNil(door, &zp::State), 3) << "the door was not placed";
        const double c = std::cos(door->rot), s = std::sin(door->rot);
        const double ix = cx - door->p.x, iy = cy - door->p.y;
        const bool up = GetPropOrNil(door, &zp::IsUp) != 0;
        EXPECT_EQ(up, (-s * ix + c * iy < 0) == swingsIn[i])
            << (swingsIn[i] ? "the door swings out of the room" : "the door swings into the room");
    }
}

// The plan of WallStrokesE2E.ADoorByAWallPieceTooShortForItHangsOnTheLongOneOrIsRefused
// (artifacts/wall/door-short.zr): a wall of 2.5 m and a piece of 0.6 m in line, and a wall of
// 1.5 m below; the door clicked by the joint hangs wholly on the long piece with its end on the
// joint, the one on the short wall below in its middle; the door and the window the short piece
// refused and the second door the wall below refused were not left anywhere.
TEST_F(StrokedRoom, ADoorRefusedByAShortPieceIsNotLeftOnIt)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/door-short.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> walls, doors;
    size_t windows = 0;
    for (Snapper* obj : Drawing()) {
        if (IsWall(obj))
            walls.push_back(obj);
        else if (Named(obj, "Door"))
            doors.push_back(obj);
        else if (Named(obj, "Window"))
            windows++;
    }
    ASSERT_EQ(walls.size(), 3u);
    ASSERT_EQ(doors.size(), 2u) << "a refused door was left in the plan";
    EXPECT_EQ(windows, 0u) << "the refused window was left in the plan";
    // The long piece is the longest wall; the wall below the lowest.
    auto longest = [](const Snapper* p, const Snapper* q) {
        return GetRealPropOrZero(p, &zcs::width) < GetRealPropOrZero(q, &zcs::width);
    };
    Snapper* piece = *std::max_element(walls.begin(), walls.end(), longest);
    for (Snapper* door : doors) {
        Snapper* on = GetSnapNameConnect(door, &zn::center);
        ASSERT_NE(on, nullptr) << "a door hangs on no wall";
        EXPECT_EQ(GetPropOrNil(door, &zp::State), 3) << "the door was not placed";
        const Along span = DoorAlong(door, on);
        const double length = GetRealPropOrZero(on, &zcs::width);
        EXPECT_GE(span.from, -1e-6);
        EXPECT_LE(span.to, length + 1e-6);
        if (on == piece)
            EXPECT_NEAR(span.to, length, 1e-6) << "the door does not end on the joint";
        else
            EXPECT_NEAR(std::fabs(length - 1.5), 0, 0.05) << "a door on the short piece";
    }
    EXPECT_NE(GetSnapNameConnect(doors[0], &zn::center), GetSnapNameConnect(doors[1], &zn::center))
        << "both doors on one wall";
}

// The plan of WallStrokesE2E.ADoorClickedOnAShortPieceByItsJointHangsOnTheLongPiece
// (artifacts/wall/door-beside-short.zr): a wall of 2.5 m and a piece of 0.6 m in line after it; the
// door clicked on the short piece by the joint hangs wholly on the long piece, its edge on the
// joint, placed.
TEST_F(StrokedRoom, ADoorClickedOnAShortPieceByItsJointHangsOnTheLongOne)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/door-beside-short.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> walls, doors;
    for (Snapper* obj : Drawing()) {
        if (IsWall(obj))
            walls.push_back(obj);
        else if (Named(obj, "Door"))
            doors.push_back(obj);
    }
    ASSERT_EQ(walls.size(), 2u);
    ASSERT_EQ(doors.size(), 1u);
    auto shorter = [](const Snapper* p, const Snapper* q) {
        return GetRealPropOrZero(p, &zcs::width) < GetRealPropOrZero(q, &zcs::width);
    };
    Snapper* piece = *std::max_element(walls.begin(), walls.end(), shorter);
    Snapper* door = doors[0];
    EXPECT_EQ(GetSnapNameConnect(door, &zn::center), piece)
        << "the door does not hang on the long piece";
    EXPECT_EQ(GetPropOrNil(door, &zp::State), 3) << "the door was not placed";
    const Along span = DoorAlong(door, piece);
    const double length = GetRealPropOrZero(piece, &zcs::width);
    EXPECT_NEAR(length, 2.5, 0.05);
    EXPECT_GE(span.from, -1e-6);
    EXPECT_NEAR(span.to, length, 1e-6) << "the door does not end on the joint";
}

}  // namespace
