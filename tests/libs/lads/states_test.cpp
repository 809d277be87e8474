// The kernel's 67 named states look like their names: a gallery of spheres, ray traced in front
// of a black and then a white background (kept under artifacts/render3d/states.ppm): glass and
// mirrors show what lies around them and nothing else does, plain and wooden states have their
// colours, and the patterned and pictured ones their patterns.
#include <cmath>
#include <set>
#include <string>

#include "libs/lads/core/image.h"
#include "libs/lads/core/registry.h"
#include "tests/libs/lads/capture.h"
#include "tests/libs/lads/scenes.h"
#include "tests/support/states3d.h"

namespace lads_test {
namespace {

// Sets one sphere per named state on a grid, ray traces the grid in front of a black and a white
// background, and measures the captured pixels around each sphere's centre. The difference between
// the two pictures tells whether a surface shows its surroundings; the black one alone gives hue
// and pattern. Place supplies the position both for building and for measuring, so index i ties
// together a state, its average colour and its pixels. Planks serves as the image reader until
// both renders are done. Folder puts "Z:" before a path that starts with a slash.
std::filesystem::path Folder(const char* unixPath)
{
    std::string p(unixPath);
    return std::filesystem::path(!p.empty() && p[0] == '/' ? "Z:" + p : p);
}

// The kit home's two pictures: planks of two browns with darker seams.
bool Planks(const char* path, lads::Image& out)
{
    // Matches anywhere in the path, so the folder does not matter; for other names the reader
    // returns false and leaves `out` untouched.
    const std::string p(path);
    if (p.find("beech.lwi") == std::string::npos && p.find("floorbd2.lwi") == std::string::npos)
        return false;
    out.width = out.height = 64;
    out.channels = 3;
    out.pixels.resize(64 * 64 * 3);
    for (uint32_t y = 0; y < 64; y++)
        for (uint32_t x = 0; x < 64; x++) {
            // Planks are 16 pixels wide with a seam in their first column, and the two browns swap
            // from plank to plank and every 32 rows. At x = 20, y = 40 there is no seam and 1 + 1
            // is even, so the light brown 210, 160, 110 is written.
            const bool seam = x % 16 == 0, light = (x / 16 + y / 32) % 2 == 0;
            uint8_t* q = &out.pixels[(y * 64 + x) * 3];
            q[0] = seam ? 60 : light ? 210 : 150;
            q[1] = seam ? 35 : light ? 160 : 100;
            q[2] = seam ? 20 : light ? 110 : 60;
        }
    return true;
}

constexpr int kColumns = 9;
// Pixels per world unit, given the view angle chosen in the test.
constexpr uint32_t kCell = 64;

struct Sphere {
    double x, y, z;
};

Sphere Place(size_t i)
{
    // The casts to int come before the subtraction, which would otherwise wrap in size_t. State 0
    // lands at (-4, 3.5), and state 66, in column 3 of row 7, at (-1, -3.5).
    return {double(int(i % kColumns) - kColumns / 2), double(3.5 - int(i / kColumns)), 0};
}

TEST(LadsStates, LookLikeTheirNames)
{
    Kit kit;
    CaptureDrivers drivers;
    const lads::ImageReader before = lads::GetImageReader();
    lads::SetImageReader(&Planks);
    const room3d::Kit k = room3d::LinkedKit();
    const size_t n = room3d::NamedStateCount();
    // Also keeps the grid big enough: 9 columns by 8 rows hold 72.
    ASSERT_EQ(n, 67u);
    std::vector<std::array<float, 3>> average(n);
    std::vector<LtHandle> spheres;
    for (size_t i = 0; i < n; i++) {
        LtHandle m = room3d::NamedState(k, room3d::NamedStateName(i), "Z:/kit home");
        ASSERT_NE(m, 0u) << room3d::NamedStateName(i);
        EXPECT_EQ(LiMaterialGetAverageColour(m, average[i].data()), 0u)
            << room3d::NamedStateName(i);
        const Sphere s = Place(i);
        const double c[3] = {s.x, s.y, s.z};
        spheres.push_back(Dressed(LiPrimitiveCreateSphere(c, 0.4), m));
        // Dressed leaves the material's handle alone, so it is released here once the sphere has
        // it.
        LiMaterialDestroy(m);
    }
    InstallPrimitives(spheres);
    InstallLights({DistantLight(0.5f, -0.6f, -1, 1),
                   Shader(LI_SHADER_CLASS_LIGHT, "ambient", {{"intensity", 1.0}})});
    const uint32_t width = kColumns * kCell, height = 8 * kCell;
    // From +z, so that x runs to the right and the states read in rows.
    const double eye[3] = {0, 0, 40}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    // Makes 9 units at distance 40 fill the width exactly. Pinhole's s is then 288 / (4.5 / 40) =
    // 2560, and 2560 / 40 = 64 pixels a unit, so neighbouring centres are one cell apart.
    const double angle = 2 * std::atan(kColumns / 2.0 / 40) * 180 / 3.141592653589793;
    View({0, 0, 40}, {0, 0, 0}, {0, 1, 0}, angle, width, height);
    Control(LI_CONTROL_RAYTRACE_LEVEL, Int(4));
    // Must be given the same eye, target, angle and size as View above, or the samples miss their
    // spheres.
    Pinhole pin(eye, target, up, angle, width, height, false);

    std::vector<uint8_t> onBlack, onWhite;
    for (float sky : {0.0f, 1.0f}) {
        SetBackground(Shader(LI_SHADER_CLASS_BACKGROUND, "plain", {{"colour", sky, sky, sky}}));
        ASSERT_EQ(LiExecute(LI_EXECUTE_RAYTRACE), 0u);
        (sky == 0 ? onBlack : onWhite) = drivers.captured.rgb;
        drivers.captured.Save(Folder(ZR_LADS_ARTIFACTS) /
                              (sky == 0 ? "states.ppm" : "states-white.ppm"));
    }
    // Restored only now, so the pictures can still be read while rendering.
    lads::SetImageReader(before);

    const std::set<std::string> seeThrough = {"Vitrine",
                                              "Glass",
                                              "DarkGlass",
                                              "GreenGlass",
                                              "LightGreenGlass",
                                              "BlueGlass",
                                              "RedGlass",
                                              "SlightlyMirroredGlass",
                                              "HighlyMirroredGlass",
                                              "HeavilySootedGlass",
                                              "SlightlySootedGlass",
                                              "Mirror",
                                              "Steel"};
    // Mirror and Steel are in both sets. A metal found only here skips the hue check but, RawSteel
    // apart, must still hold steady between the two backgrounds.
    const std::set<std::string> metals = {"Aluminium", "RawSteel", "Steel",
                                          "Chrome",    "Gold",     "Mirror"};
    const std::set<std::string> patterned = {"AppleRed", "Oak",          "ChinaBlue",
                                             "Brick",    "WrappedBeech", "OldLogs"};
    for (size_t i = 0; i < n; i++) {
        const std::string name = room3d::NamedStateName(i);
        const Sphere s = Place(i);
        const double centre[3] = {s.x, s.y, s.z};
        double cx, cy;
        pin.Project(centre, &cx, &cy);
        // Offset of the centre's red byte. State 0 projects to (32, 32), which gives (32 * 576 +
        // 32) * 3 = 55392.
        const size_t at = (size_t(cy) * width + size_t(cx)) * 3;
        const int change = std::abs(int(onWhite[at]) - int(onBlack[at])) +
                           std::abs(int(onWhite[at + 1]) - int(onBlack[at + 1])) +
                           std::abs(int(onWhite[at + 2]) - int(onBlack[at + 2]));
        // The sum over three channels runs from 0 to 765, so 60 is an average of 20 per channel.
        if (seeThrough.count(name)) {
            EXPECT_GT(change, 60) << name << " shows what lies around it";
        } else if (name != "RawSteel") {
            EXPECT_LE(change, 3) << name << " shows nothing of what lies around it";
        }
        // What these show depends on their surroundings, so neither hue nor pattern is measured.
        if (seeThrough.count(name) || metals.count(name) || name == "MilkGlass") continue;
        // The sphere's lit half, off its highlight: the mean colour's hue is the state's.
        double sum[3] = {0, 0, 0}, grey = 0, grey2 = 0;
        int count = 0;
        for (int dy = -20; dy <= 20; dy++)
            for (int dx = -20; dx <= 20; dx++) {
                // A disc of radius 20 stays inside the sphere, whose radius of 0.4 units covers
                // about 25 pixels.
                if (dx * dx + dy * dy > 400) continue;
                // Centres lie at least 32 pixels from the picture's edges, so negative offsets of
                // up to 20 stay within it.
                const uint8_t* p = &onBlack[((size_t(cy) + dy) * width + size_t(cx) + dx) * 3];
                for (int k3 = 0; k3 < 3; k3++) sum[k3] += p[k3];
                const double g = (p[0] + p[1] + p[2]) / 3.0;
                grey += g, grey2 += g * g, count++;
            }
        const double total = sum[0] + sum[1] + sum[2];
        const double want = average[i][0] + average[i][1] + average[i][2];
        // Compares each channel's share of the total, which cancels brightness: 120, 60, 20
        // matches an average of 0.6, 0.3, 0.1. Very dark states are left out, as their shares
        // would hang on a few grey levels, and a black sum cannot be divided by.
        if (want > 0.3 && total > 0) {
            for (int k3 = 0; k3 < 3; k3++)
                EXPECT_NEAR(sum[k3] / total, average[i][k3] / want, 0.06)
                    << name << " colour " << k3;
        }
        // Standard deviation of the grey values; the max stops rounding from handing sqrt a tiny
        // negative. Half the pixels at 100 and half at 130 give 15, enough to pass the 12 below.
        const double spread =
            std::sqrt(std::max(0.0, grey2 / count - (grey / count) * (grey / count)));
        if (patterned.count(name)) {
            EXPECT_GT(spread, 12) << name << " shows its pattern";
        }
    }
}

}  // namespace
}  // namespace lads_test
