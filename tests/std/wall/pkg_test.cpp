// The wall package: its creator, its class registry, its resource folder and its shipped texts.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classes.h"
#include "std/common/stdcommon.h"
#include "std/wall/apply.h"
#include "std/wall/choices.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/support/view_fixture.h"

namespace {

// Gives each test the registered wall package and an empty report list. The tests then query the
// package through its public lookups and compare pointers where identity matters, or read
// Reports() to see whether a call complained.
class WallPackage : public ViewTest {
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
        // Cleared last, because tests here assert that the list is empty and must see only what
        // their own calls reported.
        Reports().clear();
    }
};

TEST_F(WallPackage, CreatorMakesTheStandardPackageFirstAndRunsOnce)
{
    ASSERT_TRUE(HasPkg("StdCommon"));
    ASSERT_TRUE(HasPkg("StdCommonWall"));
    // Kept so that the second InitStdCommonWall below can be shown to leave this same object in
    // place instead of making a new one.
    PkgObject* pkg = GetPkg("StdCommonWall");
    PkgClass* c = GetPkgClass("StdCommonWall");
    EXPECT_EQ(c->parent, GetPkgClass("StdCommon"));
    EXPECT_EQ(GetProp(pkg, &cCurPkgSym::hasToolBox), 1);
    EXPECT_EQ(GetProp(pkg, &cCurPkgSym::hasPrint), 0);
    // SetUp has already run the creator, so this is a repeat call; it must neither replace the
    // package nor report anything.
    InitStdCommonWall();
    EXPECT_EQ(GetPkg("StdCommonWall"), pkg);
    EXPECT_TRUE(Reports().empty());
    // The package's symbols carry their stored names.
    EXPECT_STREQ(FindEnumName(&StdWallProp::xLeftUp), "StdCommonWall:property(xLeftUp)");
    EXPECT_STREQ(FindEnumName(&StdWallSnap::WallCenterLine),
                 "StdCommonWall:snaptype(WallCenterLine)");
    EXPECT_EQ(FindPropType(&StdWallProp::WallCustCol), PROP_CUSTCOL);
}

TEST_F(WallPackage, ClassesAreDefinedOnLookupAndOthersComeFromTheStandardPackage)
{
    auto* wall = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->parent, GetObjCursorClass());
    EXPECT_NEAR(GetRealProp(wall, &zcs::width), 0.9, 1e-12);
    EXPECT_NE(GetClass("StdCommonWall", "Grid"), nullptr);
    // Pointer equality: asking the wall package for Grid yields the very record that StdCommon
    // holds, not a copy of it.
    EXPECT_EQ(GetClass("StdCommonWall", "Grid"), GetClass("StdCommon", "Grid"));
    int32_t n = 0;
    const WallClassEntry* table = GetWallClassTable(&n);
    EXPECT_EQ(n, 21);
    EXPECT_STREQ(table[0].name, "Wall");
    // Index 20 is the last of the 21 entries, so the two name checks pin both ends of the table
    // and catch a changed order there.
    EXPECT_STREQ(table[20].name, "ScaledWidthDepthStretchClass");
}

// A length typed for a new wall is held to the longest wall the class has, 100 m; a class that
// changes its limit changes what may be typed.
TEST_F(WallPackage, ATypedWallLengthIsHeldToTheWallClassesLongest)
{
    ClassRecord* wall = GetClass("StdCommonWall", "Wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_NEAR(GetTypedWallLengthMax(), 100, 1e-12);
    // Changes the class record itself, not an object, and GetTypedWallLengthMax has to follow at
    // once: the limit is read from the class on each call, not remembered from the first.
    PutRealProp(wall, &zcs::maxWidth, 40);
    EXPECT_NEAR(GetTypedWallLengthMax(), 40, 1e-12);
    // Puts the limit back to the value the test found. The check above is an EXPECT, which does
    // not leave the function when it fails, so this line is still reached.
    PutRealProp(wall, &zcs::maxWidth, 100);
}

TEST_F(WallPackage, CutResourceFolderIsRefusedAndReported)
{
    // Room for 259 characters and the closing null, which is the limit the two long paths below
    // are measured against.
    char buffer[260];
    EXPECT_STREQ(FormatWallResFolder("C:/zr", buffer), "C:/zr/std/res/wall");
    std::string home(246, 'h');  // 246 + 13 = 259 characters: still whole
    EXPECT_EQ(std::string(FormatWallResFolder(home.c_str(), buffer)), home + "/std/res/wall");
    // Shows that the longest fitting path raised no report, so the one expected at the end comes
    // from the path that is too long.
    EXPECT_TRUE(Reports().empty());
    // Now 247 + 13 = 260 characters, which with the closing null needs 261 bytes, one more than
    // the buffer has.
    home += "h";
    // The result is an empty string rather than a shortened path, which could name a different
    // folder.
    EXPECT_STREQ(FormatWallResFolder(home.c_str(), buffer), "");
    EXPECT_FALSE(Reports().empty());
}

TEST_F(WallPackage, ToolboxPictureIsThreeFilledPaths)
{
    Graph* g = MakeWallToolboxPicture();
    ASSERT_NE(g, nullptr);
    int paths = 0;
    // Walks the top level of the collection only; paths nested in an inner collection would not be
    // counted.
    for (Graph* node = static_cast<GCollection*>(g)->first; node; node = node->next)
        paths += node->kind == kGPath;
    EXPECT_EQ(paths, 3);
    // The picture belongs to the caller, so the test deletes it.
    DeleteGraph(g);
}

// The shipped texts: every key the package looks up, in English and German where it is words,
// and the length labels read the same in every unit.
std::map<std::string, std::string> ReadRes(const char* file, std::map<std::string, bool>* german)
{
    std::ifstream in(std::string(ZR_SHIPPED_HOME) + "/std/res/wall/" + file);
    std::map<std::string, std::string> out;
    // Group 1 is the key, group 2 the default text and group 3 the whole optional German part. A
    // line such as Width :default "Width" has no group 3, so its flag is false. The trailing \s*
    // also accepts a carriage return at the end of the line.
    std::regex line(R"re(^(\w+)\s+:default\s+"([^"]*)"(\s+:german\s+"[^"]*")?\s*$)re");
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        // Lines of another form are passed over silently, so a mistyped entry shows up later as a
        // missing key.
        if (!std::regex_match(text, m, line)) continue;
        // A key that occurs twice keeps the text and flag of its last line.
        out[m[1]] = m[2];
        (*german)[m[1]] = m[3].matched;
    }
    return out;
}

TEST(WallResources, EveryKeyIsThereAndLengthsCarryTheirUnit)
{
    std::map<std::string, bool> german;
    auto res = ReadRes("zr.res", &german);
    const char* words[] = {"StdCommonWall",
                           "StdCommonWallAboutRemoving",
                           "KeepWallsPage",
                           "GoToPreciseDrawing",
                           "Continue",
                           "Length",
                           "AxisLength",
                           "Width",
                           "Depth",
                           "EdgeDist",
                           "CenterDist",
                           "DistanceLeft",
                           "DistanceRight",
                           "PropertiesMenuItem",
                           "ListsMenuItem",
                           "PropertiesLabel",
                           "SrfWall",
                           "SrfWallCoving",
                           "SrfWallSkirting",
                           "SrfWindowFrame",
                           "SrfWindow",
                           "SrfDoorLeaf",
                           "SrfDoor",
                           "SrfDoorHandle",
                           "OtherChoice",
                           "WallDepthChoiceLabel",
                           "WallHeightChoiceLabel",
                           "WallLengthChoiceLabel",
                           "WallAngleChoiceLabel",
                           "RoundWallRadiusChoiceLabel",
                           "RoundWallAngleChoiceLabel",
                           "WindowLengthChoiceLabel",
                           "WindowHeightChoiceLabel",
                           "WindowStartHChoiceLabel",
                           "PillarLengthChoiceLabel",
                           "PillarDepthChoiceLabel",
                           "PillarRadiusChoiceLabel",
                           "WindowUpMarginLabel",
                           "WindowDownMarginLabel",
                           "MeasureToolboxLabel",
                           "ConnectorsToolboxLabel",
                           "WallDepthError",
                           "WallHeightError",
                           "WallLengthError",
                           "WallAngleError",
                           "RoundWallRadiusError",
                           "RoundWallAngleError",
                           "WindowLengthError",
                           "WindowHeightError",
                           "WindowStartHError",
                           "WindowUpMarginError",
                           "WindowDownMarginError",
                           "PillarLengthError",
                           "PillarDepthError",
                           "PillarRadiusError",
                           "WallLabel",
                           "DoorLabel",
                           "WindowLabel",
                           "RoundWallLabel",
                           "Radius",
                           "Pillar1Label",
                           "Pillar1Info",
                           "Pillar2Label",
                           "Pillar2Info",
                           "BeamLabel",
                           "BeamInfo",
                           "FloorLabel",
                           "FloorInfo",
                           "SrfFloor",
                           "WidthError",
                           "DepthError",
                           "HeightError",
                           "TxtSpcScaleError",
                           "WidthtError"};
    for (const char* key : words) {
        // EXPECT rather than ASSERT, so one run names all the keys that are absent.
        EXPECT_TRUE(res.count(key)) << key;
        // Indexing adds a false entry for an unknown key, so a key that is absent altogether fails
        // here as well.
        EXPECT_TRUE(german[key]) << key << " has no German text";
    }
    // These keys only have to exist; no German text is asked for.
    for (const char* key : {"WallStretchTabs", "WallAttachLineTabs", "WindowTabs", "ChoicesTab",
                            "WindowMargYSpc", "NilLabel"})
        EXPECT_TRUE(res.count(key)) << key;
    // The distance unit is shared state that the loop below changes, so the current one is kept to
    // be put back afterwards.
    const int savedUnit = GetDistUnit();
    const char* lengths[] = {
        "D95",  "D150", "H2400", "H2700", "L1200", "L2400",           "L900",         "L1050",
        "L300", "L450", "L150",  "R1200", "R2400", "WindowStdHeight", "DoorStdHeight"};
    for (const char* key : lengths) {
        // Stops before the indexing below, which would insert an empty string for a missing key
        // and make std::stod throw.
        ASSERT_TRUE(res.count(key)) << key;
        // stod reads the leading number and ignores what follows, so a text of "95 mm" would give
        // 95.
        double mm = std::stod(res[key]);
        for (int unit : {kUnitMillimetre, kUnitCentimetre, kUnitMetre, kUnitFeetInch, kUnitInch}) {
            SetDistUnit(unit);
            double v = 0;
            ASSERT_EQ(ReadLengthChoice("x", res[key].c_str(), 0, 0, 1, 0, &v), kChoiceValue) << key;
            // The choice is read in metres: 95 must come out as 0.095 whichever unit is set, so
            // the text has to carry its own unit.
            EXPECT_NEAR(v, mm / 1000, 1e-12) << key << " in unit " << unit;
        }
    }
    SetDistUnit(savedUnit);
    std::map<std::string, bool> g2;
    // For this file it is enough that at least one line can be read.
    EXPECT_FALSE(ReadRes("popup.res", &g2).empty());
}

}  // namespace
