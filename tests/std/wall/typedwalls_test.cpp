// The walls that the end-to-end test drew on Dravik Design with a length typed into the Walls
// page's Length row (test WallDirectionsE2E, artifacts/wall/typed-walls.zr) and the press point
// and direction of each drag (typed-walls.txt), read back here: every wall is the typed 2 m long,
// and each free one starts at its press point and runs the way its drag went, a short and a
// leftward drag included.
// Its own ctest entry runs it after the end-to-end test.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/core/binload.h"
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

constexpr double kPi = 3.141592653589793;

struct Press {
    std::string name;
    double x, y, angle;
};

class TypedWalls : public DrawingTest {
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

TEST_F(TypedWalls, EachWallKeepsTheTypedLengthFromItsPressPointTheWayOfItsDrag)
{
    const std::string dir = ZR_WALL_ARTIFACTS;
    std::vector<Press> presses;
    std::ifstream in(dir + "/typed-walls.txt");
    for (Press p; in >> p.name >> p.x >> p.y >> p.angle;) presses.push_back(p);
    ASSERT_EQ(presses.size(), 4u) << dir << "/typed-walls.txt";
    const std::string path = dir + "/typed-walls.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> walls;
    for (Snapper* obj : Drawing())
        if (IsWall(obj)) walls.push_back(obj);
    // One more: the wall drawn on from the first one's end.
    ASSERT_EQ(walls.size(), presses.size() + 1);
    for (const Snapper* w : walls) EXPECT_NEAR(GetRealPropOrZero(w, &zcs::width), 2.0, 1e-9);
    // The first drag's wall: the one running right, the others are placed from it.
    const Snapper* first = nullptr;
    for (const Snapper* w : walls)
        if (std::fabs(std::remainder(w->rot, 2 * kPi)) < 1e-9) first = w;
    ASSERT_NE(first, nullptr) << "no wall runs right";
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        // Of the walls that run the way of the drag, the one starting nearest the press.
        const Snapper* found = nullptr;
        auto off = [&](const Snapper* w) {
            return std::hypot(w->p.x - first->p.x - p.x, w->p.y - first->p.y - p.y);
        };
        for (const Snapper* w : walls)
            if (std::fabs(std::remainder(w->rot - p.angle, 2 * kPi)) < 1e-4 &&
                (!found || off(w) < off(found)))
                found = w;
        ASSERT_NE(found, nullptr) << "no wall runs the way of the drag, " << p.angle << " rad";
        // A pixel of the screen is 13 mm at 1:50.
        EXPECT_NEAR(found->p.x - first->p.x, p.x, 0.03) << "the wall does not start at its press";
        EXPECT_NEAR(found->p.y - first->p.y, p.y, 0.03) << "the wall does not start at its press";
    }
}

}  // namespace
