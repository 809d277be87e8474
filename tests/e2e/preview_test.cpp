// The print preview of a spooled document in a real window: two printouts on the tests' CUPS
// queue, the tree of jobs and pages, zoom and navigation by keys, the mouse wheel, dragging and
// a click on the tree; the probe writes the view after every change. A picture is kept.
#include "tests/e2e/e2e.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using harness::Descendants;

namespace {

std::string ProbePath() { return ProbeBeside("previewprobe.exe"); }

// The probe finds the tree's icons through its own App Paths entry, as the installed program
// does: ZR_HOME is the installation folder of the program under test.
class PreviewProbeAppPaths : public ::testing::Environment {
public:
    static constexpr const char* kKey =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\previewprobe.exe";
    void SetUp() override
    {
        std::string program = harness::ToWinPath(gProgramPath);
        std::string home = program.substr(0, program.find_last_of('\\'));
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExA(key, "ZR_HOME", 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()),
                       static_cast<DWORD>(home.size() + 1));
        RegCloseKey(key);
    }
    void TearDown() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey); }
};
[[maybe_unused]] ::testing::Environment* const gPreviewProbeAppPaths =
    ::testing::AddGlobalTestEnvironment(new PreviewProbeAppPaths);

class PreviewE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        p = harness::Launch(ProbePath(), {harness::ToWinPath(out), harness::ToWinPath(dir.text())});
        ASSERT_NE(p.handle, nullptr);
        for (int i = 0; i < 600 && Lines().find("ready") == std::string::npos; ++i) Sleep(50);
        ASSERT_NE(Lines().find("ready"), std::string::npos) << Lines();
        popup = FindWindowA("zr-popup", nullptr);
        ASSERT_NE(popup, nullptr);
        std::vector<HWND> canvases = Descendants(popup, "zr-canvas");
        ASSERT_FALSE(canvases.empty());
        paper = canvases.back();
        std::vector<HWND> trees = Descendants(popup, "SysTreeView32");
        ASSERT_FALSE(trees.empty());
        tree = trees[0];
    }
    void TearDown() override { harness::Kill(p); }

    std::string Lines() { return harness::ReadTextFile(out); }

    // The last view line once it differs from the one before the action, or "" after a wait.
    std::string ViewAfter(const std::string& before)
    {
        for (int i = 0; i < 200; ++i) {
            std::string now = LastView();
            if (now != before) return now;
            Sleep(50);
        }
        return LastView();
    }

    std::string LastView()
    {
        std::string lines = Lines();
        size_t at = lines.rfind("view ");
        return at == std::string::npos ? "" : lines.substr(at, lines.find('\n', at) - at);
    }

    // job, page, x, y, zoom, zoom state of a view line.
    std::vector<int> Fields(const std::string& line)
    {
        std::vector<int> f(6, -1);
        sscanf(line.c_str(), "view %d %d %d %d %d %d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
        return f;
    }

    POINT At(const std::string& name)
    {
        std::string lines = Lines();
        size_t at = lines.find("at " + name + " ");
        POINT pt = {-1, -1};
        if (at != std::string::npos)
            sscanf(lines.c_str() + at + 4 + name.size(), "%ld %ld", &pt.x, &pt.y);
        return pt;
    }

    TempDir dir {"previewprobe"};
    std::string out = (dir.path() / "view.txt").string();
    harness::Process p;
    HWND popup = nullptr, paper = nullptr, tree = nullptr;
};

}  // namespace

TEST_F(PreviewE2E, PagesTreeZoomAndNavigation)
{
    std::string view = ViewAfter("");
    std::vector<int> f = Fields(view);
    // The first page of the first job, fitted to the canvas (page fit, state 3).
    EXPECT_EQ(f[0], 0) << view;
    EXPECT_EQ(f[1], 0) << view;
    EXPECT_EQ(f[5], 3) << view;
    int fitted = f[4];
    EXPECT_GT(fitted, 0);

    // The tree: two jobs, the first a folder of two pages.
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 2 + 2 + 3);

    std::filesystem::create_directories("artifacts");
    harness::Capture shot = harness::CaptureWindow(popup);
    EXPECT_GT(shot.DistinctColours(), 3u);
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/print-preview.bmp"));
    // The tool bar's buttons show the program's icons: print, zoom in and out, next and last
    // page are enabled here and drawn in the icons' ink.
    int inked = 0;
    for (HWND button : Descendants(popup, "Button")) {
        const std::string text = harness::WindowText(button);
        if (!text.empty() && text[0] != '#') continue;
        harness::Capture b = harness::CaptureWindow(button);
        for (unsigned pixel : b.pixels)
            if (pixel == 0x1E2846u || pixel == 0x145AC8u) {
                inked++;
                break;
            }
    }
    EXPECT_GE(inked, 5);

    // End: the last page of the last job.
    harness::PostKey(paper, VK_END);
    view = ViewAfter(view);
    f = Fields(view);
    EXPECT_EQ(f[0], 1) << view;
    EXPECT_EQ(f[1], 2) << view;
    // Page up steps back one page; Home goes to the start.
    harness::PostKey(paper, VK_PRIOR);
    view = ViewAfter(view);
    EXPECT_EQ(Fields(view)[1], 1) << view;
    harness::PostKey(paper, VK_HOME);
    view = ViewAfter(view);
    f = Fields(view);
    EXPECT_EQ(f[0], 0) << view;
    EXPECT_EQ(f[1], 0) << view;

    // "+" zooms in by ten from the fit, as a free zoom.
    harness::PostChar(paper, '+');
    view = ViewAfter(view);
    f = Fields(view);
    EXPECT_EQ(f[4], fitted + 10) << view;
    EXPECT_EQ(f[5], 1) << view;

    // A click on the tree's "List" item shows that job.
    POINT list = At("list");
    ASSERT_GE(list.x, 0) << Lines();
    harness::PostClick(tree, list.x, list.y);
    view = ViewAfter(view);
    EXPECT_EQ(Fields(view)[0], 1) << view;

    // The wheel steps a page down within the job.
    PostMessageA(paper, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(100, 100));
    view = ViewAfter(view);
    f = Fields(view);
    EXPECT_EQ(f[0], 1) << view;
    EXPECT_EQ(f[1], 1) << view;

    // Every page prints until the "List" folder's tick box is cleared: then none of its pages.
    EXPECT_NE(view.find("ticks 11 111"), std::string::npos) << view;
    POINT box = At("liststate");
    harness::PostClick(tree, box.x, box.y);
    view = ViewAfter(view);
    EXPECT_NE(view.find("ticks 11 000"), std::string::npos) << Lines();

    shot = harness::CaptureWindow(popup);
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/print-preview-zoomed.bmp"));
}

// The three page-size buttons between the zoom and the page buttons show their pictures: actual
// size, whole page and page width, each drawn in the icons' ink.
TEST_F(PreviewE2E, ThePageSizeButtonsShowTheirPictures)
{
    ASSERT_NE(ViewAfter(""), "");
    std::vector<HWND> settings = Descendants(popup, "zr-setting");
    ASSERT_EQ(settings.size(), 1u);
    harness::Capture shot = harness::CaptureWhen(
        settings[0], [](const harness::Capture& c) { return c.DistinctColours() > 2; });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/print-preview-page-size.bmp"));
    // The items stand side by side in one row, each a third of the setting's width.
    for (int item = 0; item < 3; item++) {
        int inked = 0;
        for (int y = 0; y < shot.height; y++)
            for (int x = item * shot.width / 3; x < (item + 1) * shot.width / 3; x++) {
                const unsigned pixel = shot.pixels[size_t(y) * shot.width + x] & 0xFFFFFF;
                if (pixel == 0x1E2846u || pixel == 0x145AC8u) inked++;
            }
        EXPECT_GT(inked, 10) << "item " << item << " shows no picture";
    }
}
