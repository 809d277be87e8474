// Walls in drawing files: a joined corner saved and opened again keeps its positions, offsets,
// end lines and connections; a wall whose size is not a number is refused on load and the rest
// of the drawing reads.
#include <cmath>
#include <filesystem>
#include <limits>

#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/wall/init.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"
#include "tests/support/drawing_fixture.h"

namespace {

// Saves walls to a file in the fixture's directory, clears the drawing, loads the file and checks
// the walls found. Expected values are taken as plain numbers before the clearing, and the loaded
// walls are looked up afresh through Walls(), so no pointer from before the clearing is used after
// it. A corner takes two Join calls, one from each wall, followed by an update of both walls.
constexpr double kPiValue = 3.141592653589793;

class WallFile : public DrawingTest {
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
        // The lookup comes after the registrations above, which bring in the class; NewWall places
        // its walls from this pointer.
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
        Reports().clear();
    }
    Snapper* NewWall(double x, double y, double rot, double width, double depth)
    {
        Snapper* w = Place(klass_, x, y, rot);
        PutRealProp(w, &zcs::width, width);
        PutRealProp(w, &zcs::depth, depth);
        // The sizes are set after the wall is placed, so its shape has to be built again from
        // them.
        ReshapeObj(w);
        return w;
    }
    void Join(Snapper* a, EnumSym snapA, Snapper* b, EnumSym attachB)
    {
        Snap* snap = FindSnap(a, snapA);
        // Connects in one direction only, a's snap to b's attach; a corner needs a second call
        // with the walls exchanged.
        ConnectSnap(a, b, snap, GetAttachZGroup(FindAttach(b, attachB)));
        SetStateOfSnapsAt(snap, 5);
    }
    // The walls of the drawing by their x position.
    std::vector<Snapper*> Walls()
    {
        std::vector<Snapper*> walls;
        for (Snapper* obj : Drawing())
            if (IsWall(obj)) walls.push_back(obj);
        // Tests pick walls by index, so the result must not depend on the order in the drawing.
        // Walls with equal x would come in no fixed order, hence the different x positions in each
        // test.
        std::sort(walls.begin(), walls.end(),
                  [](Snapper* p, Snapper* q) { return p->p.x < q->p.x; });
        return walls;
    }
    SnapperClass* klass_ = nullptr;
};

TEST_F(WallFile, JoinedCornerReadsBackAsSaved)
{
    // The two depths differ so that exchanged walls or offsets would show. At a right angle each
    // wall's offset is the other's depth: about 0.2 for a and 0.3 for b.
    Snapper* a = NewWall(0, 0, 0, 4, 0.3);
    Snapper* b = NewWall(4, 0, kPiValue / 2, 3, 0.2);
    Join(b, &zn::upLeft, a, &zn::upRight);
    Join(a, &zn::upRight, b, &zn::upLeft);
    UpdateWallJoinAndAttaches(b, a);
    UpdateWallJoinAndAttaches(a, b);
    const double aDown = GetRealProp(a, &StdWallProp::xRightDown);
    const double bDown = GetRealProp(b, &StdWallProp::xLeftDown);
    // Makes sure there is a real mitre to save; with an offset of 0 the comparison after loading
    // could pass without anything having been read.
    ASSERT_GT(aDown, 0.1);
    std::string path = (dir() / "corner.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearDrawing();
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    std::vector<Snapper*> walls = Walls();
    ASSERT_EQ(walls.size(), 2u);
    // By x, the wall from 0 comes first and the one from 4 second.
    Snapper* a2 = walls[0];
    Snapper* b2 = walls[1];
    EXPECT_NEAR(b2->p.x, 4, 1e-12);
    EXPECT_NEAR(b2->rot, kPiValue / 2, 1e-12);
    EXPECT_NEAR(GetRealProp(b2, &zcs::depth), 0.2, 1e-12);
    EXPECT_NEAR(GetRealProp(a2, &StdWallProp::xRightDown), aDown, 1e-12);
    EXPECT_NEAR(GetRealProp(b2, &StdWallProp::xLeftDown), bDown, 1e-12);
    EXPECT_EQ(GetProp(a2, &StdWallProp::rightSideOn), 0);
    EXPECT_EQ(GetProp(b2, &StdWallProp::leftSideOn), 0);
    EXPECT_EQ(GetSnapNameConnect(b2, &zn::upLeft), a2);
    // Recomputed from the connections read back, the joins are the saved ones.
    UpdateWallJoin(a2, nullptr);
    EXPECT_NEAR(GetRealProp(a2, &StdWallProp::xRightDown), aDown, 1e-12);
}

TEST_F(WallFile, WallThatIsNotANumberIsRefusedOnLoad)
{
    NewWall(0, 0, 0, 4, 0.3);
    Snapper* bad = NewWall(5, 0, 0, 2, 0.3);
    // Set after the last reshape, so only the stored offset is not a number, while width and depth
    // stay valid.
    PutRealProp(bad, &StdWallProp::xLeftUp, std::numeric_limits<double>::quiet_NaN());
    NewWall(8, 0, 0, 1.5, 0.3);
    std::string path = (dir() / "damaged.zr").string();
    // Saving still has to succeed with the bad value in place, as it is the load that refuses the
    // wall.
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearDrawing();
    LoadDrawingFile(path.c_str(), 0);
    std::vector<Snapper*> walls = Walls();
    ASSERT_EQ(walls.size(), 2u);
    // The second wall left is the one from x = 8, width 1.5, which was placed after the refused
    // one of width 2; reading therefore went on past the bad wall.
    EXPECT_NEAR(GetRealProp(walls[1], &zcs::width), 1.5, 1e-12);
    for (Snapper* w : walls)
        EXPECT_TRUE(std::isfinite(GetRealPropOrZero(w, &StdWallProp::xLeftUp)));
}

}  // namespace
