// Dravik Design (its fixed level, the default route, the shipped menus) with the codec's R2000
// fixture of one of each kind, dropped on the canvas and imported at 1:50. Taken apart by the
// drawing's "Explode into lines", its superdraw lines and arcs lie where ezdxf finds the file's
// curves: dwg_explode_check.py reads the saved drawings against ezdxf's reading of the fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e.h"
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/unixrun.h"

namespace dwgcurves_e2e {

namespace fs = std::filesystem;

using mainwin::WaitUntil;

const fs::path kDir = fs::absolute("artifacts/dwgcurves-e2e");

// A fresh copy of the fixture.
fs::path Fixture(const char* name)
{
    fs::create_directories(kDir);
    const fs::path source = kDir / name;
    fs::remove(source);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / "libs" / "dwg" / "data" / "entities-2000.dxf",
                  source);
    return source;
}

// The fixture dropped on the canvas and imported at 1:50 (the second cell of the scale row, the
// narrowest setting row of the dialog).
void Import(shipped::Run& run, const fs::path& source)
{
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(source.string()), &why))
        << why;
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
    ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
    Sleep(500);
    HWND scales = nullptr;
    RECT r {};
    for (HWND setting : harness::Descendants(dialog, "zr-setting")) {
        RECT t {};
        GetWindowRect(setting, &t);
        if (!scales || t.right - t.left < r.right - r.left) scales = setting, r = t;
    }
    ASSERT_NE(scales, nullptr) << "the import dialog shows no scale row";
    SetForegroundWindow(dialog);
    const int cell = (r.right - r.left) / 4;
    planner::ClickAt(POINT {r.left + cell + cell / 2, (r.top + r.bottom) / 2});
    Sleep(300);
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Import anyway", 3000))
        harness::ClickDialogButton(question, "Import anyway");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    Sleep(2000);
}

bool Dark(const harness::Capture& c, int x, int y)
{
    return x >= 0 && y >= 0 && x < c.width && y < c.height &&
           harness::NearColour(c.At(x, y), 0x000000, 48);
}

// The entry of the drawing's menu at the point (screen), chosen with Enter.
void ChooseOnDrawing(shipped::Run& run, POINT on, const char* entry, const fs::path& shot)
{
    run.Focus();
    planner::ClickAt(on);
    Sleep(300);
    planner::ClickAt(on, true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no menu on the drawing";
    shipped::Run::Keep(run.Window(), shot);
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), entry))
        << "the drawing's menu has no " << entry;
    mainwin::Press(VK_RETURN);
    Sleep(1500);
}

void Save(shipped::Run& run, const fs::path& file)
{
    fs::remove(file);
    run.Focus();
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(file.string())));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(file) && fs::file_size(file) > 0; }))
        << "not saved: " << file;
}

std::string CheckExplode(const std::vector<std::string>& args, const fs::path& out)
{
    std::string line = "/usr/bin/python3 " +
                       unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_explode_check.py");
    for (const std::string& a : args) line += " " + a;
    return unixrun::Run(line, out, 120000);
}

TEST(DwgCurvesE2E, DravikDesignExplodesTheImportedCurvesWhereTheFileHasThem)
{
    const fs::path source = Fixture("curves.dxf");
    const fs::path imported = kDir / "curves-imported.zr", exploded = kDir / "curves-exploded.zr";
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_NO_FATAL_FAILURE(Import(run, source));
    shipped::Run::Keep(run.Window(), kDir / "imported.bmp");
    ASSERT_NO_FATAL_FAILURE(Save(run, imported));

    // A point of a drawn stroke (dark with dark neighbours), the nearest to the canvas's middle.
    const harness::Capture shown = harness::CaptureWindow(run.Canvas());
    POINT on {-1, -1};
    long best = -1;
    for (int y = 1; y + 1 < shown.height; ++y)
        for (int x = 321; x + 1 < shown.width; ++x) {
            if (!Dark(shown, x, y)) continue;
            int around = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    around += (dx || dy) && Dark(shown, x + dx, y + dy);
            const long d = long(x - shown.width / 2) * (x - shown.width / 2) +
                           long(y - shown.height / 2) * (y - shown.height / 2);
            if (around >= 2 && (best < 0 || d < best)) best = d, on = POINT {x, y};
        }
    ASSERT_GE(on.x, 0) << "nothing of the drawing on the canvas";
    ClientToScreen(run.Canvas(), &on);
    ASSERT_NO_FATAL_FAILURE(ChooseOnDrawing(run, on, "Explode into lines", kDir / "menu.bmp"));
    shipped::Run::Keep(run.Window(), kDir / "exploded.bmp");
    ASSERT_NO_FATAL_FAILURE(Save(run, exploded));

    const std::string read = CheckExplode(
        {unixrun::UnixPath(source), unixrun::UnixPath(imported), unixrun::UnixPath(exploded)},
        kDir / "exploded-check.txt");
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(source);
}

}  // namespace dwgcurves_e2e
