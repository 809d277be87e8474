// The render runs on screen: the furnished room rendered by lads.dll through the kernel's render
// entries into a render window, in each style; a ray-traced run shows its rows as they come and
// stops at the stop command, partly drawn; the VRML export writes the room as a world with its
// textures beside it. Pictures and the world are kept under artifacts/render-probe/.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr unsigned kMagenta = 0xFF00FF;  // the probe's window before a row is drawn

const std::string kArtifacts = "artifacts/render-probe";

// The render window's client area as the screen shows it.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned> pixels;
    unsigned At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture RenderArea(HWND popup, const harness::Capture& c)
{
    Picture p;
    HWND render = harness::FindChild(popup, "zr-render");
    RECT client, outer;
    if (!render || !GetClientRect(render, &client) || !GetWindowRect(popup, &outer)) return p;
    POINT origin = {0, 0};
    ClientToScreen(render, &origin);
    int left = origin.x - outer.left, top = origin.y - outer.top;
    if (left < 0 || top < 0 || left + client.right > c.width || top + client.bottom > c.height)
        return p;
    p.width = client.right;
    p.height = client.bottom;
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
            p.pixels.push_back(c.pixels[size_t(top + y) * size_t(c.width) + size_t(left + x)]);
    return p;
}

bool IsMagenta(unsigned colour)
{
    return (colour >> 16 & 0xFF) > 240 && (colour >> 8 & 0xFF) < 15 && (colour & 0xFF) > 240;
}

// Rows the renderer has drawn (shaded, hardly any magenta left) and rows still waiting: one
// colour across, the probe's magenta or, once a stopped run has ended, the picture's blank.
struct Rows {
    int drawn = 0, waiting = 0;
};

Rows CountRows(const Picture& p)
{
    Rows rows;
    for (int y = 0; y < p.height; y++) {
        int magenta = 0, same = 0;
        for (int x = 0; x < p.width; x++) {
            magenta += IsMagenta(p.At(x, y));
            same += p.At(x, y) == p.At(0, y);
        }
        if (same == p.width)
            rows.waiting++;
        else if (magenta < p.width / 20)
            rows.drawn++;
    }
    return rows;
}

size_t MagentaPixels(const Picture& p)
{
    return size_t(std::count_if(p.pixels.begin(), p.pixels.end(), IsMagenta));
}

size_t DistinctColours(const Picture& p)
{
    std::vector<unsigned> seen(p.pixels);
    std::sort(seen.begin(), seen.end());
    return size_t(std::unique(seen.begin(), seen.end()) - seen.begin());
}

// The share of pixels where some channel differs by more than a faint shading difference.
double DifferingShare(const Picture& a, const Picture& b)
{
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 0;
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); i++)
        for (int shift : {0, 8, 16})
            if (std::abs(int(a.pixels[i] >> shift & 0xFF) - int(b.pixels[i] >> shift & 0xFF)) >
                24) {
                differing++;
                break;
            }
    return double(differing) / double(a.pixels.size());
}

// The rows the probe's title reports ("... done 240/240 rows").
int ReportedRows(HWND popup)
{
    std::string title = harness::WindowText(popup);
    size_t slash = title.rfind('/');
    size_t space = title.rfind(' ', slash);
    if (slash == std::string::npos || space == std::string::npos) return -1;
    return std::atoi(title.substr(space + 1, slash - space - 1).c_str());
}

struct ProbeRun {
    harness::Sandbox sandbox {ProbeBeside("renderprobe.exe"), gProgramPath};
    harness::Process process;
    HWND popup = nullptr;

    ProbeRun(const std::string& style, int width, int height)
    {
        if (!sandbox.Ok()) return;
        process =
            harness::Launch(sandbox.Exe(), {style, std::to_string(width), std::to_string(height)});
        if (process.handle) popup = harness::WaitForWindow(process, "zr-popup", 60000);
    }
    ~ProbeRun() { harness::Kill(process); }
    // Closes the popup; answers what the program wrote on its debug console.
    std::string CloseAndReadConsole()
    {
        EXPECT_EQ(harness::CloseAndWait(process, popup), 0u);
        return harness::ReadTextFile(sandbox.Dir() + "\\c.log");
    }
    Picture Shot(const std::string& name, const std::function<bool(const Picture&)>& ready,
                 DWORD timeoutMs)
    {
        Picture last;
        harness::Capture c = harness::CaptureWhen(
            popup,
            [&](const harness::Capture& capture) {
                last = RenderArea(popup, capture);
                return last.width > 0 && ready(last);
            },
            timeoutMs);
        std::filesystem::create_directories(kArtifacts);
        EXPECT_TRUE(harness::SaveShot(c, kArtifacts + "/" + name + ".bmp"));
        return last;
    }
};

}  // namespace

TEST(RenderProbeE2E, EachStyleShowsTheWholeRoomAndTheStylesDiffer)
{
    struct Style {
        const char* name;
        size_t leastColours;
        bool rows;  // rows reach the scan-line driver (not the lines driver)
    };
    const Style styles[] = {{"gouraud", 200, true},    {"fast", 200, true},
                            {"preview", 200, true},    {"full", 200, true},
                            {"raytraced", 200, true},  {"hidden", 2, false},
                            {"hiddenmasked", 2, false}};
    const int width = 320, height = 240;
    std::vector<Picture> pictures;
    for (const Style& s : styles) {
        ProbeRun run(s.name, width, height);
        ASSERT_NE(run.popup, nullptr) << s.name;
        ASSERT_TRUE(harness::WaitForText(run.popup, std::string(s.name) + " done", 120000))
            << s.name << ": " << harness::WindowText(run.popup);
        if (s.rows) {
            EXPECT_EQ(ReportedRows(run.popup), height) << harness::WindowText(run.popup);
        }
        Picture p = run.Shot(
            s.name, [](const Picture& q) { return MagentaPixels(q) == 0; }, 10000);
        ASSERT_EQ(p.width, width) << s.name;
        ASSERT_EQ(p.height, height) << s.name;
        EXPECT_EQ(MagentaPixels(p), 0u) << s.name;
        if (s.rows) {
            Rows rows = CountRows(p);
            EXPECT_EQ(rows.drawn, height) << s.name;
        }
        EXPECT_GE(DistinctColours(p), s.leastColours) << s.name;
        pictures.push_back(p);
        std::string console = run.CloseAndReadConsole();
        EXPECT_EQ(console.find("LightWorks"), std::string::npos) << s.name << ": " << console;
    }
    // Gouraud and fast photo differ only in how finely the curves are faceted: alike, but not
    // the same picture.
    const double faceting = DifferingShare(pictures[0], pictures[1]);
    EXPECT_GT(faceting, 0.0) << "fast photo is not faceted finer";
    EXPECT_LT(faceting, 0.2) << "fast photo and Gouraud do not look alike";
    for (size_t i = 0; i < pictures.size(); i++)
        for (size_t j = std::max<size_t>(i + 1, 2); j < pictures.size(); j++)
            EXPECT_GT(DifferingShare(pictures[i], pictures[j]), 0.01)
                << styles[i].name << " and " << styles[j].name << " look alike";
    // The masked hidden lines leave out what lies behind: fewer dark pixels than all the edges.
    auto dark = [](const Picture& p) {
        return std::count_if(p.pixels.begin(), p.pixels.end(), [](unsigned c) {
            return (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF) < 384;
        });
    };
    EXPECT_LT(dark(pictures[6]), dark(pictures[5])) << "the masked lines are not fewer";
}

// The VRML export of the room with a picture on its wall: a world of indexed face sets with the
// camera as its viewpoint, the sun and the two lamps as lights, and the picture as a JPEG file
// beside it. The window stays as it was: an export draws nothing.
TEST(RenderProbeE2E, TheVrmlExportWritesTheRoomWithItsTexturesBesideIt)
{
    ProbeRun run("vrml", 320, 240);
    ASSERT_NE(run.popup, nullptr);
    ASSERT_TRUE(harness::WaitForText(run.popup, "vrml done", 120000))
        << harness::WindowText(run.popup);
    const std::filesystem::path world = std::filesystem::path(run.sandbox.Dir()) / "room.wrl";
    const std::string text = harness::ReadTextFile(world.string());
    ASSERT_EQ(text.rfind("#VRML V2.0 utf8", 0), 0u) << world;
    auto count = [&](const std::string& word) {
        size_t n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            n++;
        return n;
    };
    EXPECT_GT(count("IndexedFaceSet"), 50u);
    EXPECT_EQ(count("Viewpoint"), 1u);
    EXPECT_EQ(count("DirectionalLight"), 1u);
    EXPECT_EQ(count("PointLight"), 2u);
    // Every texture the world names lies beside it as a JPEG file.
    std::filesystem::create_directories(kArtifacts);
    size_t textures = 0;
    for (size_t at = text.find("url \""); at != std::string::npos;
         at = text.find("url \"", at + 1)) {
        const size_t from = at + 5, to = text.find('"', from);
        ASSERT_NE(to, std::string::npos);
        const std::string name = text.substr(from, to - from);
        const std::filesystem::path file = world.parent_path() / name;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << name;
        const std::string bytes = harness::ReadTextFile(file.string());
        EXPECT_EQ(bytes.rfind("\xFF\xD8", 0), 0u) << name << " is not a JPEG file";
        std::filesystem::copy_file(file, std::filesystem::path(kArtifacts) / name,
                                   std::filesystem::copy_options::overwrite_existing);
        textures++;
    }
    EXPECT_EQ(textures, 1u) << "the picture on the wall went without its texture";
    std::filesystem::copy_file(world, std::filesystem::path(kArtifacts) / "room.wrl",
                               std::filesystem::copy_options::overwrite_existing);
    // Nothing was drawn into the window.
    Picture p = run.Shot(
        "vrml", [](const Picture& q) { return !q.pixels.empty(); }, 10000);
    EXPECT_EQ(MagentaPixels(p), p.pixels.size());
    std::string console = run.CloseAndReadConsole();
    EXPECT_EQ(console.find("LightWorks"), std::string::npos) << console;
}

TEST(RenderProbeE2E, ARayTracedRenderShowsRowsAsTheyComeAndStopsAtTheStopCommand)
{
    // Large enough that the run lasts well beyond a few captures.
    const int width = 800, height = 600;
    ProbeRun run("raytraced", width, height);
    ASSERT_NE(run.popup, nullptr);
    ASSERT_TRUE(harness::WaitForText(run.popup, "raytraced rendering", 60000))
        << harness::WindowText(run.popup);
    // Midway: some rows drawn, at least a quarter still waiting.
    Picture midway = run.Shot(
        "raytraced-midway",
        [&](const Picture& p) {
            Rows rows = CountRows(p);
            return rows.drawn > 0 && rows.waiting >= height / 4;
        },
        60000);
    Rows before = CountRows(midway);
    EXPECT_GT(before.drawn, 0);
    EXPECT_GE(before.waiting, height / 4);

    harness::PostKey(run.popup, VK_ESCAPE);
    ASSERT_TRUE(harness::WaitForText(run.popup, "raytraced stopped", 30000))
        << harness::WindowText(run.popup);
    int reported = ReportedRows(run.popup);
    EXPECT_GT(reported, 0);
    EXPECT_LT(reported, height);
    // The window keeps what was drawn; the rest never came.
    Picture stopped = run.Shot(
        "raytraced-stopped", [](const Picture& p) { return CountRows(p).drawn > 0; }, 10000);
    Rows after = CountRows(stopped);
    EXPECT_GE(after.drawn, before.drawn);
    EXPECT_GT(after.waiting, 0);
    EXPECT_LE(after.drawn, reported + 1);
    // The kit said so too: its run ended interrupted.
    std::string console = run.CloseAndReadConsole();
    EXPECT_NE(console.find("LI_STATUS_INTERRUPT\n*** LightWorks error : mLiExecute(renderMode)"),
              std::string::npos)
        << console;
}
