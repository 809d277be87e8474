// Developer tools: the View menu's visibility flags, the colour chart's layout, drawn into the
// drawing view, and the dump of the symbol registry into the installation folder.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/home.h"
#include "kernel/core/develop/develop.h"
#include "kernel/core/develop/displayflags.h"
#include "tests/support/app_paths.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

// Pairs each setter with its getter, so one loop can switch a flag and check that the others did
// not move.
struct Flag {
    const char* name;
    void (*set)(int);
    int (*get)();
};
// The rich text flag is not in this table; the tests read it separately and do not set it.
const Flag kFlags[] = {
    {"assemble", SetAssemblePartsVisible, GetAssemblePartsVisible},
    {"measure", SetMeasurePartsVisible, GetMeasurePartsVisible},
    {"line drawing", SetLineDrawingPartsVisible, GetLineDrawingPartsVisible},
    {"drawing help", SetDrawingHelpVisible, GetDrawingHelpVisible},
    {"wall", SetWallPartsVisible, GetWallPartsVisible},
    {"3D", Set3DPartsVisible, Get3DPartsVisible},
};

class DevelopTest : public CurDrawingTest {
protected:
    void TearDown() override
    {
        // These flags are global state, so they are put back for the tests that follow.
        ResetPartsVisible();
        SetPrinting(0);
        SetDwgExporting(0);
        CurDrawingTest::TearDown();
    }
};

TEST_F(DevelopTest, VisibilityFlagsStartOnAndToggleAlone)
{
    for (const Flag& f : kFlags) EXPECT_EQ(f.get(), 1) << f.name;
    EXPECT_EQ(GetRichTextPartsVisible(), 1);
    for (const Flag& f : kFlags) {
        f.set(0);
        // Comparing addresses picks out the entry just switched off; the other entries must still
        // read 1.
        for (const Flag& other : kFlags) EXPECT_EQ(other.get(), &other == &f ? 0 : 1) << f.name;
        f.set(5);  // any non-zero is on
        EXPECT_EQ(f.get(), 1) << f.name;
    }
    // Everything is off before the reset, so each 1 read afterwards comes from the reset itself.
    for (const Flag& f : kFlags) f.set(0);
    ResetPartsVisible();
    for (const Flag& f : kFlags) EXPECT_EQ(f.get(), 1) << f.name;
    EXPECT_EQ(GetRichTextPartsVisible(), 1);
}

TEST_F(DevelopTest, OutputModeFlags)
{
    EXPECT_EQ(IsPrinting(), 0);
    EXPECT_EQ(IsDwgExporting(), 0);
    SetPrinting(1);
    SetDwgExporting(1);
    EXPECT_EQ(IsPrinting(), 1);
    EXPECT_EQ(IsDwgExporting(), 1);
}

TEST_F(DevelopTest, ColourChartCellsRunDiagonallyInRowsOfEight)
{
    // From x = 10 every step adds 35 while x stays at most 270: eight cells per run; each run
    // starts 33 pixels below the previous run's start, each cell 23 below the one before.
    for (int32_t i = 0; i < kColorChartCells; i++) {
        int32_t x = -1, y = -1;
        int32_t colour = GetColorChartCell(i, &x, &y);
        // Cell 9, for example, is run 1, step 1: x = 10 + 35 = 45 and y = 10 + 33 + 23 = 66.
        int32_t run = i / 8, k = i % 8;
        EXPECT_EQ(x, 10 + 35 * k) << i;
        EXPECT_EQ(y, 10 + 33 * run + 23 * k) << i;
        EXPECT_GT(colour, 1) << i;
    }
    // Either position pointer may be null when just the colour is wanted.
    EXPECT_EQ(GetColorChartCell(0, nullptr, nullptr), 13);
    EXPECT_EQ(GetColorChartCell(kColorChartCells - 1, nullptr, nullptr), 32);
}

TEST_F(DevelopTest, ColourChartFillsItsCellsInTheDrawingView)
{
    HWND canvas = reinterpret_cast<HWND>(DrawWidget());
    // The pixels are read back from the window, so it has to be visible; it is shown without
    // taking the focus.
    ShowWindow(GetParent(canvas), SW_SHOWNOACTIVATE);
    ShowColorChart(GetCurDrawing());
    HDC dc = GetDC(canvas);
    int filled = 0;
    for (int32_t i = 0; i < kColorChartCells; i++) {
        int32_t x = 0, y = 0;
        GetColorChartCell(i, &x, &y);
        // Cells that reach below the drawing area cannot be sampled and are left out.
        if (y + 20 > kDrawHeight) continue;
        // One point lies inside the cell, the other two pixels above its top edge: (25, 20) and
        // (25, 8) for the first cell. A cell whose colour equals what lies above it is not
        // counted.
        COLORREF inside = GetPixel(dc, x + 15, y + 10);
        COLORREF outside = GetPixel(dc, x + 15, y - 2);
        if (inside != CLR_INVALID && inside != outside) filled++;
    }
    ReleaseDC(canvas, dc);
    EXPECT_GE(filled, 20);
}

TEST_F(DevelopTest, EnumDumpGoesToTheInstallationFolder)
{
    // The last part of the key is the program name given in the command line below, which ties the
    // two together.
    const char kKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zrdevelop.exe";
    struct Case {
        bool folderExists;
    } const cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        std::filesystem::path home = dir() / (c.folderExists ? "home" : "missing");
        if (c.folderExists) std::filesystem::create_directories(home);
        ASSERT_TRUE(WriteAppPaths(kKey, {{"ZR_HOME", home.string()}}));
        // The registry entry is written first, then the stored environment and home folders are
        // dropped, so that the dump looks up the new ZR_HOME in each round.
        ZrFreeEnv();
        ZrSplitCommandLineText("C:\\zrtest\\zrdevelop.exe");
        FreeHomeDirs();
        EXPECT_EQ(DumpEnums(GetCurDrawing()), c.folderExists ? 1 : 0);
        if (c.folderExists) {
            std::string expected = (dir() / "expected").string();
            FILE* f = std::fopen(expected.c_str(), "w");
            ASSERT_NE(f, nullptr);
            DocumentEnum(f);
            // Closing writes out the buffered text before the file is read back for the
            // comparison.
            std::fclose(f);
            std::string dumped = ReadBytes(home / "enum_dump");
            EXPECT_FALSE(dumped.empty());
            EXPECT_EQ(dumped, ReadBytes(expected));
        } else {
            // A missing home makes the dump answer 0, and it must not create the folder.
            EXPECT_FALSE(std::filesystem::exists(home));
        }
    }
    FreeHomeDirs();
    // The key is in the machine-wide registry and would outlast the process if it were not
    // deleted.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kKey);
    ZrFreeEnv();
}

}  // namespace
