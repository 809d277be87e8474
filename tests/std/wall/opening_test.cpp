// Openings as objects: a window placed on a wall takes the wall's depth and its glass keeps to
// the face the pointer chose; an opening too wide for its wall does not snap; the symbols mask
// the wall under them; a door dropped on a wall waits for its swing, which follows the pointer.
#include <cmath>

#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/body3dslot.h"
#include "std/wall/init.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"
#include "std/wall/window/basic.h"
#include "tests/support/view_fixture.h"

namespace {

// Follows windows and doors from the snap that puts them on a wall to the hole they leave in its
// body. Openings are made, reshaped and then driven through numbered slots; the function type
// given to ObjSlot must match the slot, since the number tells the compiler nothing about it. The
// symbol builders are called directly, and their graphs are walked as linked lists and freed by
// the test.
constexpr double kPiValue = 3.141592653589793;

class Openings : public ViewTest {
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
        wall_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
        window_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Window"));
        door_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Door"));
        Reports().clear();
    }
    // The wall lies unturned at the origin, so its local coordinates are the drawing's: x runs
    // from the left end and y from 0 to the depth.
    Snapper* NewWall(double width, double depth)
    {
        Snapper* w = Make(wall_, 0, 0, 0, 7);
        PutRealProp(w, &zcs::width, width);
        PutRealProp(w, &zcs::depth, depth);
        ReshapeObj(w);
        return w;
    }
    // The opening's doSnap with its centre snap on the wall's centre line at x.
    int32_t Snap(Snapper* opening, Snapper* wall, double x, PointValue pointer)
    {
        SnapAngle placement {FindSnap(opening, &zn::center),
                             0,
                             FindAttach(wall, &zn::center),
                             {x, GetRealProp(wall, &zcs::depth) / 2}};
        return ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(opening, 47)(
            opening, pointer, &placement);
    }
    SnapperClass* wall_ = nullptr;
    SnapperClass* window_ = nullptr;
    SnapperClass* door_ = nullptr;
};

TEST_F(Openings, WindowTakesTheWallsDepthAndThePointersFace)
{
    ASSERT_NE(window_, nullptr);
    Snapper* wall = NewWall(4, 0.2);
    // For the 0.2 m wall the centre line is y = 0.1, so the pointers are at y = 0.2, 1.1 and -0.9:
    // on the down face, beyond it, and beyond the up face.
    struct Case {
        double pointerY;  // across the wall from its centre line; the down face is toward +y
        int32_t alignment;
    } const cases[] = {{0.1, 0}, {1.0, 2}, {-1.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointerY);
        Snapper* w = Make(window_, 0, 0, 0, 8);
        ReshapeObj(w);
        Snap(w, wall, 2, {2, 0.1 + c.pointerY});
        EXPECT_NEAR(GetRealProp(w, &StdWallProp::upDepth), 0.1, 1e-12);
        EXPECT_NEAR(GetRealProp(w, &StdWallProp::downDepth), 0.1, 1e-12);
        EXPECT_EQ(GetProp(w, &StdWallProp::WindowAlignment), c.alignment);
        EXPECT_NEAR(GetRealProp(w, &zcs::UpThick), 0.45, 1e-12);
    }
}

TEST_F(Openings, WindowStretchesOnByTheHandleFacingThePointer)
{
    // Turned by 90 degrees, the window's right end points to +y. From (2, 1) the pointer (2.1, 3)
    // is 2 m towards the right end and (1.9, -1) 2 m towards the left; the last two lie square to
    // the window, favour neither end and get the right one.
    Snapper* w = Make(window_, 2, 1, kPiValue / 2, 8);
    ReshapeObj(w);
    // The fixture's own method Snap hides the type of that name inside a test, so the type needs
    // the word struct in front.
    auto first = ObjSlot<struct Snap* (*)(Snapper*, PointValue)>(w, 170);
    ASSERT_NE(first, nullptr);
    struct Case {
        PointValue pointer;
        EnumSym want;
    } const cases[] = {
        {{2.1, 3}, &zn::right}, {{1.9, -1}, &zn::left}, {{0, 1}, &zn::right}, {{4, 1}, &zn::right}};
    for (const Case& c : cases) {
        struct Snap* s = first(w, c.pointer);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(GetSnapName(s), c.want) << c.pointer.x << " " << c.pointer.y;
    }
}

TEST_F(Openings, OpeningWiderThanItsWallDoesNotSnap)
{
    // The window is 0.45 + 0.45 = 0.9 wide. A wall of exactly 0.9 still takes it and one of 0.89
    // does not, with the snap at mid-wall both times.
    Snapper* fits = NewWall(0.9, 0.3);
    Snapper* tooShort = NewWall(0.89, 0.3);
    Snapper* w = Make(window_, 0, 0, 0, 8);
    ReshapeObj(w);
    EXPECT_NE(Snap(w, fits, 0.45, {0.45, 0.15}), 0);
    Snapper* v = Make(window_, 0, 0, 0, 8);
    ReshapeObj(v);
    EXPECT_EQ(Snap(v, tooShort, 0.445, {0.445, 0.15}), 0);
}

TEST_F(Openings, SymbolsMaskTheWallUnderThem)
{
    Graph* g = BuildWindowSymbol(0.45, 0.45, 0.15, 0.15, 2);
    const Graph* first = static_cast<const GCollection*>(g)->first;
    // The first item is checked by itself because the counts below would also pass with the mask
    // later in the list.
    ASSERT_EQ(first->kind, kGPath);
    int paths = 0, vectors = 0;
    for (const Graph* n = first; n; n = n->next) {
        paths += n->kind == kGPath;
        vectors += n->kind == kGVector;
    }
    EXPECT_EQ(paths, 3);    // mask and two jambs
    EXPECT_EQ(vectors, 2);  // the pane's two lines
    DeleteGraph(g);
    struct Case {
        int32_t angle;
        int arcs, vectors;
    } const cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 1, 2}, {3, 1, 2}};
    for (const Case& c : cases) {
        Graph* d = BuildDoorSymbol(0.45, 0.45, 0.15, 0.15, 1, 1, c.angle);
        int arcs = 0, lines = 0;
        for (const Graph* n = static_cast<const GCollection*>(d)->first; n; n = n->next) {
            arcs += n->kind == kGArc;
            lines += n->kind == kGVector;
        }
        EXPECT_EQ(arcs, c.arcs) << c.angle;
        EXPECT_EQ(lines, c.vectors) << c.angle;
        DeleteGraph(d);
    }
}

TEST_F(Openings, DoorWaitsForItsSwingThenIsPlaced)
{
    ASSERT_NE(door_, nullptr);
    Snapper* door = Make(door_, 2, 0.15, 0, 8);
    ReshapeObj(door);
    EXPECT_EQ(GetProp(door, &zp::State), 1);
    // The first drop hangs the door; it is not placed yet.
    ObjSlot<void (*)(Snapper*, PointValue)>(door, 15)(door, {2, 0.15});
    EXPECT_EQ(GetProp(door, &zp::State), 2);
    // Diagonal directions keep the pointer clear of both axes. At 45 degrees it is near (2.71,
    // 0.86), to the right and towards +y, so both flags are 0; at 225 degrees both are 1. The same
    // door is used throughout, so the flags must also switch back.
    struct Case {
        double dir;
        int32_t up, left;
    } const cases[] = {{kPiValue / 4, 0, 0},
                       {3 * kPiValue / 4, 0, 1},
                       {5 * kPiValue / 4, 1, 1},
                       {7 * kPiValue / 4, 1, 0}};
    for (const Case& c : cases) {
        ObjSlot<void (*)(Snapper*, PointValue)>(door, 14)(
            door, {2 + std::cos(c.dir), 0.15 + std::sin(c.dir)});
        EXPECT_EQ(GetProp(door, &zp::IsUp), c.up) << c.dir;
        EXPECT_EQ(GetProp(door, &zp::IsLeft), c.left) << c.dir;
    }
}

TEST_F(Openings, WallBodyHasTheHolesOfItsOpenings)
{
    Snapper* wall = NewWall(4, 0.3);
    PutRealProp(wall, &zp::WallLeftHeight, 2.7);
    PutRealProp(wall, &zp::WallRightHeight, 2.7);
    // A window 1.5 from the wall's right end, a door 3.2 from it.
    Snapper* w = Make(window_, 0, 0, 0, 8);
    PutRealProp(w, &StdWallProp::WindowStartH, 0.9);
    PutRealProp(w, &StdWallProp::WindowHeight, 1.2);
    ReshapeObj(w);
    // The door is given no start height, and its hole is expected to begin at 0.
    Snapper* d = Make(door_, 0, 0, 0, 8);
    PutRealProp(d, &StdWallProp::WindowHeight, 2.1);
    ReshapeObj(d);
    for (auto [opening, x] : {std::pair {w, 2.5}, std::pair {d, 0.8}}) {
        SetObjPos(opening, x, 0.15);
        struct Snap* c = FindSnap(opening, &zn::center);
        ConnectSnap(opening, wall, c, GetAttachZGroup(FindAttach(wall, &zn::center)));
        SetStateOfSnapsAt(c, 5);
    }
    WallBodyShape shape = GetWallBodyShape(wall);
    ASSERT_EQ(shape.holes.size(), 2u);
    // The order of the holes is not relied on: sorted by x0, the door comes first and the window
    // second.
    std::sort(shape.holes.begin(), shape.holes.end(), [](auto& a, auto& b) { return a.x0 < b.x0; });
    EXPECT_NEAR(shape.holes[0].x0, 0.35, 1e-6);  // the door, 0.45 each side of 0.8
    EXPECT_NEAR(shape.holes[0].z0, 0, 1e-12);
    EXPECT_NEAR(shape.holes[0].z1, 2.1, 1e-12);
    // The window's hole ends at 2.5 + 0.45 = 2.95 and reaches from 0.9 up to 0.9 + 1.2 = 2.1, the
    // same top as the door's.
    EXPECT_NEAR(shape.holes[1].x1, 2.95, 1e-6);
    EXPECT_NEAR(shape.holes[1].z0, 0.9, 1e-12);
    EXPECT_NEAR(shape.holes[1].z1, 2.1, 1e-12);
    WallMesh mesh = BuildWallBody(shape);
    // A mesh encloses a definite volume only if it is closed, so this is checked first. The wall
    // is 3.24 cubic metres, less 0.567 for the door and 0.324 for the window, which leaves 2.349.
    EXPECT_TRUE(IsWallMeshClosed(mesh));
    EXPECT_NEAR(GetWallMeshVolume(mesh), 4 * 0.3 * 2.7 - 0.9 * 0.3 * 2.1 - 0.9 * 0.3 * 1.2, 1e-5);
}

}  // namespace
