// The drawing package at start-up against a copy of the shipped installation: made once beside
// the standard package, with its symbols, resource texts, toolbox and every one of its classes,
// also by the standard and walls pages that hold its entries; and the conversion of shapes read
// from drawings of version 200.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kernel/basic/enum.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/kind.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/stdcommon.h"
#include "std/draw/draw.h"
#include "std/draw/drawpriv.h"
#include "std/draw/init.h"
#include "std/draw/measure/measure.h"
#include "std/wall/init.h"
#include "tests/std/draw/package_fixture.h"

namespace {

const char* const kClasses[] = {"LineSelectClass",
                                "MeasureSelectClass",
                                "ArcSelectClass",
                                "SurfSelectClass",
                                "Arc2SurfSelectClass",
                                "BasicDraw",
                                "BasicSurf",
                                "BasicLine",
                                "LineStretchClass",
                                "XYStretchClass",
                                "DrawEdge",
                                "Rect",
                                "Line",
                                "Circle",
                                "Measure",
                                "MeasureDist1",
                                "MeasureDist2",
                                "Connector",
                                "ConnectorDiode",
                                "Arc2",
                                "Arc"};

// The kernel released and started again as the program starts it, before its packages.
void RestartKernel()
{
    FreeKernelTables();
    LoadConfig("config.dat");
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitProgramKernel();
}

// A death test's child ends here, without the fixture's tear-down: its folder goes with it.
[[noreturn]] void EndChild(const std::filesystem::path& folder)
{
    FreeKernelTables();
    SetErrorLogDir(nullptr);
    ZrSetConsoleLogDir(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::exit(0);
}

TEST_F(DrawPackage, StartsOnceWithItsSymbolsTextsToolboxAndClasses)
{
    EXPECT_TRUE(Reports().empty()) << FirstReport();
    PkgObject* pkg = GetPkg("StdCommonDraw");
    ASSERT_NE(pkg, nullptr);
    EXPECT_EQ(GetPkgClass("StdCommonDraw")->parent, GetPkgClass("StdCommon"));
    EXPECT_EQ(HasToolbox("StdCommonDraw"), 1);
    EXPECT_STREQ(GetRSPkgParent("StdCommonDraw"), "StdCommon");
    // Texts of its own file and, through the parent, of the standard package.
    EXPECT_STREQ(GetRs("StdCommonDraw", "LineStep50"), "5 cm");
    EXPECT_STREQ(GetRs("StdCommonDraw", "StdCommonDraw"), "2D drawing");
    EXPECT_STREQ(GetRs("StdCommonDraw", "RoomLev3"), "Room");
    EXPECT_STREQ(GetEnumName(&sdp::Quadrant), "StdCommonDraw:property(Quadrant)");
    EXPECT_EQ(GetEnumSymbol("StdCommonDraw:property(DiodeAttachPt)"), &sdp::DiodeAttachPt);

    // Every class is defined on its first lookup, under the package.
    for (const char* name : kClasses) {
        SCOPED_TRACE(name);
        ClassRecord* klass = GetClass("StdCommonDraw", name);
        ASSERT_NE(klass, nullptr);
        EXPECT_STREQ(klass->pkgName, "StdCommonDraw");
        EXPECT_TRUE(Reports().empty()) << FirstReport();
        Reports().clear();
    }

    // The standard and walls packages call the creator again: nothing changes.
    ClassRecord* line = GetClass("StdCommonDraw", "Line");
    ASSERT_NE(line, nullptr);
    InitStdCommonDraw();
    CreateLinkedPkgs();
    EXPECT_EQ(GetPkg("StdCommonDraw"), pkg);
    EXPECT_EQ(GetClass("StdCommonDraw", "Line"), line);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The kernel releases every table at the end; a new start makes the package again, whole.
TEST_F(DrawPackage, StartsAgainAfterTheKernelReleasedEverything)
{
    EXPECT_EXIT(
        {
            RestartKernel();
            LoadPackages();
            // The standard package below it starts whole too: its toolbox, texts and data.
            bool again = Reports().empty() && GetPkg("StdCommonDraw") &&
                         GetClass("StdCommonDraw", "Arc") &&
                         std::string(GetRs("StdCommonDraw", "LineStep50")) == "5 cm" &&
                         HasToolboxPage("StdCommon") && HasToolboxPage("StdCommonDraw") &&
                         std::string(GetRs("StdCommon", "RoomLev3")) == "Room" &&
                         HasDbTable("StdCommon", "ControlPanelLanguages");
            std::fprintf(stderr, "again %d %s\n", again ? 1 : 0, FirstReport().c_str());
            EndChild(dir());
        },
        ::testing::ExitedWithCode(0), "again 1");
}

// The standard page and the walls' page hold entries of the drawing package: building them makes
// the package first when nothing else has, and the entries are there. A process of its own, in
// which only the standard and walls packages are made.
class PagesOfOtherPackages : public DrawPackage {
protected:
    PagesOfOtherPackages() { startPackages_ = false; }
};

TEST_F(PagesOfOtherPackages, MakeTheDrawingPackageOfTheirEntries)
{
    EXPECT_EXIT(
        {
            InitStdCommon();
            InitStdCommonWall();
            const int before = HasPkg("StdCommonDraw");
            for (const char* page : {"StdCommon", "StdCommonWall"}) {
                InitPkg(page);
                LoadPkg(page);
            }
            int standard = HasPkg("StdCommonDraw") && GetToolboxSelectObj("StdCommon", "Connector");
            int walls = 1;
            for (const char* entry : {"Measure", "MeasureDist1", "MeasureDist2", "Connector"})
                if (!GetToolboxSelectObj("StdCommonWall", entry)) walls = 0;
            std::fprintf(stderr, "before %d standard %d walls %d %s\n", before, standard, walls,
                         FirstReport().c_str());
            EndChild(dir());
        },
        ::testing::ExitedWithCode(0), "before 0 standard 1 walls 1");
}

// The panels shown while shapes are sized read their column widths from these texts: numbers,
// so that each value ends right of its label and the panel's box holds all it draws.
TEST_F(DrawPackage, PanelColumnWidthsAreNumbers)
{
    for (const char* key : {"RectStretchTabs", "CircleStretchTabs", "ArcStretchTabs",
                            "Arc2StretchTabs", "LineStretchTabs"}) {
        SCOPED_TRACE(key);
        double gap = 0, value = 0;
        ASSERT_EQ(std::sscanf(GetRs("StdCommonDraw", key), "%lf %lf", &gap, &value), 2);
        EXPECT_GT(gap, 0);
        EXPECT_GE(value, 3.0);  // a label and a value such as "100.00 m"
    }
}

// Each label of those panels is a text of the shipped file, in English and in German: a key
// without its text shows as the key itself.
TEST(DrawResources, EveryPanelLabelHasItsTextInEnglishAndGerman)
{
    std::ifstream in(std::string(ZR_SHIPPED_HOME) + "/std/res/draw/zr.res");
    ASSERT_TRUE(in.good());
    const std::regex entry(R"re(^(\w+)\s+:default\s+"[^"]*"\s+:german\s+"[^"]*"\s*$)re");
    std::set<std::string> both;
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_match(text, m, entry)) both.insert(m[1]);
    }
    for (const char* key :
         {"LineStretchX", "LineStretchY", "LineStretchLength", "LineStretchAngle",
          "LineStretchAngleUnit", "RectStretchW", "RectStretchH", "CircleStretchR",
          "CircleStretchD", "ArcStretchR", "ArcStretchDiff", "ArcAngleUnit", "Arc2StretchR1",
          "Arc2StretchR2", "Arc2StretchDiff", "Arc2AngleUnit"})
        EXPECT_TRUE(both.count(key)) << key;
}

TEST_F(DrawPackage, ShapesOfVersion200GetTheirOldAttributesConverted)
{
    auto* line = static_cast<SnapperClass*>(GetClass("StdCommonDraw", "Line"));
    ASSERT_NE(line, nullptr);
    auto verify = ClassSlotOf<intptr_t (*)(Snapper*, int32_t)>(line, kDsVerifyLoad);
    ASSERT_NE(verify, nullptr);
    const struct {
        intptr_t type, colour, fill;  // 0: absent
        int32_t version;
        intptr_t accepted;
        int32_t lineType, lineColour, fillColour;
    } cases[] = {
        {0, 0, 0, 200, 1, 1, 1, 0},
        {90152, 90024, 90027, 200, 1, 2, 4, 30},
        {90150, 90028, 90020, 200, 1, 0, 8, 0},
        {90154, 90029, 90021, 200, 1, 4, 9, 1},
        // A newer drawing keeps what it holds.
        {90152, 90024, 0, 201, 1, 1, 1, 0},
        // A code outside the table refuses the shape.
        {90155, 90021, 0, 200, 0, -1, -1, -1},
        {90151, 90030, 0, 200, 0, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.colour) + " " +
                     std::to_string(c.version));
        Snapper* obj = NewSnapper(line, 4);
        ASSERT_NE(obj, nullptr);
        if (c.type) PutProp(obj, &zp::LineType, c.type);
        if (c.colour) PutProp(obj, &zp::LineColor, c.colour);
        if (c.fill) PutProp(obj, &zp::FillColor, c.fill);
        EXPECT_EQ(verify(obj, c.version), c.accepted);
        // A load verifies its shapes again after it refused one.
        if (c.accepted) {
            EXPECT_EQ(verify(obj, c.version), 1);
        }
        if (c.accepted && c.version <= 200) {
            EXPECT_EQ(GetDrawLineType(obj), c.lineType);
            EXPECT_EQ(GetDrawLineColor(obj), c.lineColour);
            EXPECT_EQ(GetDrawFillColor(obj), c.fillColour);
            EXPECT_FALSE(HasOwnProp(obj, &zp::LineType));
            EXPECT_FALSE(HasOwnProp(obj, &zp::LineColor));
        } else if (c.accepted) {
            EXPECT_EQ(GetPropOrNil(obj, &zp::LineType), c.type);
            EXPECT_FALSE(HasOwnProp(obj, &zp::DrawProps));
        } else {
            // The refused code and the ones after it stay where they were.
            EXPECT_TRUE(HasOwnProp(obj, &zp::LineColor));
        }
        DeleteSnapper(obj);
    }
}

TEST_F(DrawPackage, LengthAndBandLimitsOfTheClasses)
{
    constexpr double kPi = 3.141592653589793;
    constexpr double kDeg = kPi / 180;
    const struct {
        const char* klass;
        int32_t slot;
        double proposed;
        double kept;
    } cases[] = {
        // Lines in general: 1 mm to 100 km in whole millimetres.
        {"BasicLine", kDsLimitWidth, 0.0004, 0.001},
        {"BasicLine", kDsLimitWidth, 0.0026, 0.003},
        {"BasicLine", kDsLimitWidth, 250000, 100000},
        // The drawn line: 5 cm to 100 m in steps of 10 cm.
        {"Line", kDsLimitWidth, 0.04, 0.05},
        {"Line", kDsLimitWidth, 0.26, 0.3},
        {"Line", kDsLimitWidth, 123, 100},
        // The band from 270 to 0 degrees: either handle keeps a sweep of 5 to 360 degrees.
        {"Arc2", kDsLimitAngle2, 3 * kPi / 2 + 0.02, 3 * kPi / 2 + 5 * kDeg},
        {"Arc2", kDsLimitAngle2, 3 * kPi / 2, 3 * kPi / 2 + 5 * kDeg},
        {"Arc2", kDsLimitAngle1, 2 * kPi - 0.001, 2 * kPi - 5 * kDeg},
        {"Arc2", kDsLimitAngle1, kPi, kPi},
        {"Arc", kDsLimitAngle1, 2 * kPi - 0.001, 2 * kPi - 5 * kDeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.klass) + " " + std::to_string(c.proposed));
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommonDraw", c.klass));
        ASSERT_NE(klass, nullptr);
        auto limit = ClassSlotOf<void (*)(Snapper*, double*)>(klass, c.slot);
        ASSERT_NE(limit, nullptr);
        Snapper* obj = NewSnapper(klass, 4);
        double value = c.proposed;
        limit(obj, &value);
        EXPECT_NEAR(value, c.kept, 1e-9);
        DeleteSnapper(obj);
    }
}

// The number of a dimension line is drawn: its text node is visible, in the line's colour, and
// the line leaves a gap for it.
TEST_F(DrawPackage, MeasureGraphDrawsItsNumberInTheGap)
{
    Graph* graph =
        NewMeasureGraph("1200 mm", 1.2, 0.3, 0.05, 0.35, 0.25, 1, 4, 0.225, 3.141592653589793);
    ASSERT_NE(graph, nullptr);
    Graph* text = FindGraphById(graph, &gd::Text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->visible, 1);
    EXPECT_STREQ(GetGraphTextOf(text), "1200 mm");
    std::vector<GVector*> lines;
    for (Graph* g = static_cast<GCollection*>(graph)->first; g; g = g->next)
        if (g->kind == kGVector) lines.push_back(static_cast<GVector*>(g));
    ASSERT_EQ(lines.size(), 6u);
    // The dimension line from 0.1 before the start to the gap, and from the gap to 0.1 past the
    // end.
    EXPECT_NEAR(lines[0]->start.x, -0.1, 1e-12);
    EXPECT_NEAR(lines[0]->end.x, 0.6 - 0.35, 1e-12);
    EXPECT_NEAR(lines[1]->start.x, 0.6 + 0.25, 1e-12);
    EXPECT_NEAR(lines[1]->end.x, 1.3, 1e-12);
    DeleteGraph(graph);
}

}  // namespace
