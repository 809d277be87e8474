// The drawing package at start-up against a copy of the shipped installation: made once beside
// the standard package, with its symbols, resource texts, toolbox and every one of its classes;
// and the conversion of shapes read from drawings of version 200.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/draw/draw.h"
#include "std/draw/drawpriv.h"
#include "std/draw/init.h"
#include "tests/support/app_paths.h"
#include "tests/support/report_capture.h"

namespace {

namespace fs = std::filesystem;

const char* const kClasses[] = {
    "LineSelectClass", "MeasureSelectClass", "ArcSelectClass", "SurfSelectClass",
    "Arc2SurfSelectClass", "BasicDraw", "BasicSurf", "BasicLine", "LineStretchClass",
    "XYStretchClass", "DrawEdge", "Rect", "Line", "Circle", "Measure", "MeasureDist1",
    "MeasureDist2", "Connector", "ConnectorDiode", "Arc2", "Arc"};

class DrawPackage : public ReportCapture {
protected:
    DrawPackage() : ReportCapture("stddraw") { }
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_stddraw.exe";

    void SetUp() override
    {
        ReportCapture::SetUp();
        fs::copy(ZR_SHIPPED_HOME, Home(), fs::copy_options::recursive);
        fs::create_directories(dir() / "base");
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_HOME", Home().string()}, {"ZR_BASE", (dir() / "base").string()}}));
        FreeHomeDirs();
        LoadConfig("config.dat");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitProgramKernel();
        LoadPackages();
    }
    void TearDown() override
    {
        FreeAllDbs();
        FreeDbBinding();
        FreePkgInfo();
        DeleteItemClasses();
        DeleteEditableDbs();
        FreeConfigTables();
        FreePrefs();
        FreeHomeDirs();
        FreeEnvValues();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ReportCapture::TearDown();
    }
    fs::path Home() const { return dir() / "home"; }
    static std::string FirstReport() { return Reports().empty() ? "" : Reports()[0]; }
};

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
    InitStdCommonDraw();
    CreateLinkedPkgs();
    EXPECT_EQ(GetPkg("StdCommonDraw"), pkg);
    EXPECT_EQ(GetClass("StdCommonDraw", "Line"), GetClass("StdCommonDraw", "Line"));
    EXPECT_TRUE(Reports().empty()) << FirstReport();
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

}  // namespace
