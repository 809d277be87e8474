// Dravik Design (its fixed level, the default route, the shipped menus) with the codec's R2000
// fixture of one of each kind: dropped on the canvas and imported at 1:50, saved, then taken
// apart by the drawing's "Explode into lines" and saved again. dwg_explode_check.py reads both
// drawings and holds the superdraw lines and arcs against ezdxf's reading of the fixture: its
// arcs and circle as arcs, the corners and ends of its polylines (their pieces by
// virtual_entities()), solid, trace, spline and ellipse as line ends, all within 1e-6 m.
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

TEST(DwgCurvesE2E, DravikDesignExplodesTheImportedCurvesWhereTheFileHasThem)
{
    fs::create_directories(kDir);
    const fs::path source = kDir / "curves.dxf";
    const fs::path imported = kDir / "curves-imported.zr", exploded = kDir / "curves-exploded.zr";
    for (const fs::path& p : {source, imported, exploded}) fs::remove(p);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / "libs" / "dwg" / "data" / "entities-2000.dxf",
                  source);

    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(source.string()), &why))
        << why;
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
    ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
    Sleep(500);
    // 1:50, the second cell of the scale row (the narrowest setting row).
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
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "No", 3000))
        harness::ClickDialogButton(question, "No");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    Sleep(2000);
    shipped::Run::Keep(run.Window(), kDir / "imported.bmp");
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(imported.string())));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(imported) && fs::file_size(imported) > 0; }))
        << "not saved: " << imported;

    const harness::Capture shown = harness::CaptureWindow(run.Canvas());
    // A point of a drawn stroke (dark with dark neighbours), the nearest to the canvas's middle.
    auto dark = [&](int x, int y) { return harness::NearColour(shown.At(x, y), 0x000000, 48); };
    POINT on {-1, -1};
    long best = -1;
    for (int y = 1; y + 1 < shown.height; ++y)
        for (int x = 321; x + 1 < shown.width; ++x) {
            if (!dark(x, y)) continue;
            int around = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) around += (dx || dy) && dark(x + dx, y + dy);
            const long d = long(x - shown.width / 2) * (x - shown.width / 2) +
                           long(y - shown.height / 2) * (y - shown.height / 2);
            if (around >= 2 && (best < 0 || d < best)) best = d, on = POINT {x, y};
        }
    ASSERT_GE(on.x, 0) << "nothing of the drawing on the canvas";
    ClientToScreen(run.Canvas(), &on);
    run.Focus();
    planner::ClickAt(on);
    Sleep(300);
    planner::ClickAt(on, true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no menu on the drawing";
    shipped::Run::Keep(run.Window(), kDir / "menu.bmp");
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "Explode into lines"))
        << "the drawing's menu has no Explode into lines";
    mainwin::Press(VK_RETURN);
    Sleep(1500);
    shipped::Run::Keep(run.Window(), kDir / "exploded.bmp");
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(exploded.string())));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(exploded) && fs::file_size(exploded) > 0; }))
        << "not saved: " << exploded;

    const std::string read =
        unixrun::Run("/usr/bin/python3 " +
                         unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_explode_check.py") +
                         " " + unixrun::UnixPath(source) + " " + unixrun::UnixPath(imported) + " " +
                         unixrun::UnixPath(exploded),
                     kDir / "exploded-check.txt", 120000);
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(source);
}

}  // namespace dwgcurves_e2e
