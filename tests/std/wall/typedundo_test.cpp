// The plan that the end-to-end test saved after Ctrl+Z and Delete had followed lengths typed into
// the Walls page's Length field and taken by Enter (test WallDirectionsE2E,
// artifacts/wall/typed-undo.zr), read back here: of the 3000 mm wall undone, the 2000 mm one
// deleted and the 1500 mm one drawn last, only the last is in the drawing.
// Its own ctest entry runs it after the end-to-end test.
#include <sstream>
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

class TypedUndo : public DrawingTest {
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

TEST_F(TypedUndo, OnlyTheWallNeitherUndoneNorDeletedIsSaved)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/typed-undo.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<double> lengths;
    std::ostringstream seen;
    for (Snapper* obj : Drawing())
        if (IsWall(obj)) {
            lengths.push_back(GetRealPropOrZero(obj, &zcs::width));
            seen << ' ' << lengths.back() << " m";
        }
    ASSERT_EQ(lengths.size(), 1u) << "walls saved:" << seen.str();
    EXPECT_NEAR(lengths[0], 1.5, 1e-9) << "walls saved:" << seen.str();
}

}  // namespace
