// Light as the renderers give it, against values computed here: Lambert's law on a matte sphere,
// a spot light's cone and fall-off, a goniometric light's file.
#include <cmath>
#include <filesystem>

#include "tests/libs/lads/capture.h"
#include "tests/libs/lads/scenes.h"

namespace lads_test {
namespace {

constexpr uint32_t kPhotoModes[] = {LI_EXECUTE_PHOTO_PREVIEW, LI_EXECUTE_PHOTO_FULL,
                                    LI_EXECUTE_RAYTRACE};

class LadsLight : public ::testing::TestWithParam<uint32_t> {
protected:
    Kit kit;
    CaptureDrivers drivers;
};

// A white matte sphere under one distant light, no ambient: each pixel of the middle row is the
// diffuse factor times the cosine between the sphere's normal there and the light.
TEST_P(LadsLight, MatteSphereFollowsLambert)
{
    const double centre[3] = {0, 0, 0};
    InstallPrimitives({Dressed(LiPrimitiveCreateSphere(centre, 1.0), Matte(1, 1, 1, 0, 0.8))});
    const float light[3] = {-1, 0.5f, 1};  // the way the light travels
    InstallLights({DistantLight(light[0], light[1], light[2])});
    View({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 30, 240, 240);
    ASSERT_EQ(LiExecute(GetParam()), 0u);
    const Captured& c = drivers.captured;
    ASSERT_EQ(c.width, 240u);

    const double e[3] = {0, 0, -5}, t[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    Pinhole pin(e, t, up, 30, 240, 240, false);
    double l[3] = {-light[0], -light[1], -light[2]};
    double ln = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    int checked = 0;
    for (uint32_t x = 0; x < 240; x++) {
        double o[3], d[3];
        pin.Ray(x + 0.5, 120.5, o, d);
        // The ray meets the unit sphere at the smaller root of |o + t d|^2 = 1.
        double b = o[0] * d[0] + o[1] * d[1] + o[2] * d[2];
        double disc = b * b - (o[0] * o[0] + o[1] * o[1] + o[2] * o[2] - 1);
        if (disc <= 0) continue;
        double tt = -b - std::sqrt(disc), n[3];
        for (int i = 0; i < 3; i++) n[i] = o[i] + tt * d[i];
        // Away from the outline, where facets and pixels disagree most.
        if (-(n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) < 0.35) continue;
        double cosine = std::max(0.0, (n[0] * l[0] + n[1] * l[1] + n[2] * l[2]) / ln);
        double expected = 0.8 * cosine * 255;
        EXPECT_NEAR(c.Grey(x, 120), expected, 0.03 * 0.8 * 255) << "x " << x;
        checked++;
    }
    EXPECT_GT(checked, 60);
}

INSTANTIATE_TEST_SUITE_P(Modes, LadsLight, ::testing::ValuesIn(kPhotoModes));

std::filesystem::path DataFile(const char* name)
{
    std::string p(ZR_LADS_DATA);
    return std::filesystem::path(!p.empty() && p[0] == '/' ? "Z:" + p : p) / name;
}

// The floor z = 0 seen straight from above; calls back with each pixel's floor point.
template <class Fn> void FloorPixels(const Captured& c, double height, Fn fn)
{
    const double eye[3] = {0, 0, -height}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    Pinhole pin(eye, target, up, 60, c.width, c.height, false);
    for (uint32_t y = 0; y < c.height; y += 3)
        for (uint32_t x = 0; x < c.width; x += 3) {
            double o[3], d[3];
            pin.Ray(x + 0.5, y + 0.5, o, d);
            double t = -o[2] / d[2];
            fn(x, y, o[0] + d[0] * t, o[1] + d[1] * t);
        }
}

class LadsLamps : public ::testing::Test {
protected:
    Kit kit;
    CaptureDrivers drivers;
};

// A spot light 2 above a white floor lights the disc its cone cuts, as the fall-off asks, and
// nothing beyond.
TEST_F(LadsLamps, SpotHonoursConeAndFallOff)
{
    for (int fall : {0, 1, 2}) {
        InstallPrimitives({Dressed(Floor(6), Matte(1, 1, 1, 0, 0.8))});
        InstallLights({Shader(LI_SHADER_CLASS_LIGHT, "spot",
                              {{"location", 0.0f, 0.0f, -2.0f},
                               {"to", 0.0f, 0.0f, 0.0f},
                               {"cone angle", 40.0},
                               {"intensity", 1.0},
                               {"fall off", fall},
                               {"colour", 1.0f, 0.5f, 0.25f}})});
        View({0, 0, -6}, {0, 0, 0}, {0, 1, 0}, 60, 160, 160);
        ASSERT_EQ(LiExecute(LI_EXECUTE_PHOTO_PREVIEW), 0u);
        int inside = 0, outside = 0;
        FloorPixels(drivers.captured, 6, [&](uint32_t x, uint32_t y, double fx, double fy) {
            const double d = std::sqrt(fx * fx + fy * fy + 4);
            const double fromAxis = std::acos(2 / d) * 180 / 3.141592653589793;
            const double share = fall == 0 ? 1 : fall == 1 ? 1 / d : 1 / (d * d);
            const uint8_t* p = drivers.captured.At(x, y);
            if (fromAxis < 19) {
                // Diffuse factor, the cosine at the floor, the fall-off, the light's colour.
                const double expected = 0.8 * (2 / d) * share * 255;
                EXPECT_NEAR(p[0], expected, std::max(2.0, 0.03 * expected)) << fx << "," << fy;
                EXPECT_NEAR(p[1], expected * 0.5, std::max(2.0, 0.03 * expected));
                inside++;
            } else if (fromAxis > 21) {
                EXPECT_EQ(p[0], 0) << fx << "," << fy;
                outside++;
            }
        });
        EXPECT_GT(inside, 50);
        EXPECT_GT(outside, 200);
    }
}

// A point light as a lamp gives it (no fall-off asked for) a unit above a white floor: within
// two units of it the floor is lit at the light's full intensity, farther away by the inverse
// square. A strong one brightens the floor under it most and blows none of it out to white.
TEST_F(LadsLamps, PointLightReachesRoundItAndNeverBlowsTheFloorOut)
{
    for (double intensity : {0.5, 4.0}) {
        SCOPED_TRACE(intensity);
        InstallPrimitives({Dressed(Floor(6), Matte(1, 1, 1, 0, 0.8))});
        InstallLights({Shader(LI_SHADER_CLASS_LIGHT, "point",
                              {{"location", 0.0f, 0.0f, -1.0f},
                               {"intensity", intensity},
                               {"colour", 1.0f, 1.0f, 1.0f}})});
        View({0, 0, -6}, {0, 0, 0}, {0, 1, 0}, 60, 160, 160);
        ASSERT_EQ(LiExecute(LI_EXECUTE_PHOTO_PREVIEW), 0u);
        int within = 0, beyond = 0, brightest = 0;
        double nearSum = 0, farSum = 0;
        int nearCount = 0, farCount = 0;
        FloorPixels(drivers.captured, 6, [&](uint32_t x, uint32_t y, double fx, double fy) {
            const double d = std::sqrt(fx * fx + fy * fy + 1);
            const int grey = drivers.captured.At(x, y)[0];
            brightest = std::max(brightest, grey);
            if (intensity < 1) {
                const double share = d <= 2 ? 1 : 4 / (d * d);
                const double expected = 0.8 * intensity * (1 / d) * share * 255;
                EXPECT_NEAR(grey, expected, std::max(2.0, 0.03 * expected)) << fx << "," << fy;
                (d <= 2 ? within : beyond)++;
            } else if (d < 1.2) {
                nearSum += grey, nearCount++;
            } else if (d > 3) {
                farSum += grey, farCount++;
            }
        });
        if (intensity < 1) {
            EXPECT_GT(within, 100);
            EXPECT_GT(beyond, 100);
        } else {
            ASSERT_GT(nearCount, 10);
            ASSERT_GT(farCount, 10);
            EXPECT_LT(brightest, 250) << "the lamp blows the floor out";
            EXPECT_GT(nearSum / nearCount, farSum / farCount + 30);
        }
    }
}

// The pendant's file, read whatever its extension: the floor below is lit as its candela table
// says (quadrant symmetric), falling off with the square of the distance.
TEST_F(LadsLamps, GoniometricLightFollowsItsFile)
{
    const std::string file = DataFile("pendant.dat").string();
    InstallPrimitives({Dressed(Floor(6), Matte(1, 1, 1, 0, 0.8))});
    InstallLights({Shader(LI_SHADER_CLASS_LIGHT, "goniometric",
                          {{"location", 0.0f, 0.0f, -1.5f},
                           {"to", 0.0f, 0.0f, 0.0f},
                           {"equator zero", 1.0f, 0.0f, -1.5f},
                           {"intensity units", 3},
                           {"intensity", 1.0},
                           {"file name", file.c_str()}})});
    View({0, 0, -6}, {0, 0, 0}, {0, 1, 0}, 60, 160, 160);
    ASSERT_EQ(LiExecute(LI_EXECUTE_PHOTO_PREVIEW), 0u);
    // The file's table: vertical angles every 15 degrees from straight down, horizontal ones
    // 0, 45 and 90 (the first quadrant).
    const double table[3][7] = {{300, 280, 210, 110, 30, 5, 0},
                                {300, 270, 190, 90, 20, 2.5, 0},
                                {300, 260, 175, 75, 15, 1.5, 0}};
    auto candela = [&](double v, double h) {
        h = std::fmod(std::fabs(h), 360.0);
        if (h > 180) h = 360 - h;
        if (h > 90) h = 180 - h;
        int hi = std::min(1, int(h / 45));
        double ht = (h - hi * 45) / 45;
        int vi = std::min(5, int(v / 15));
        double vt = (v - vi * 15) / 15;
        auto at = [&](int k) { return table[k][vi] * (1 - vt) + table[k][vi + 1] * vt; };
        return at(hi) * (1 - ht) + at(hi + 1) * ht;
    };
    int checked = 0;
    FloorPixels(drivers.captured, 6, [&](uint32_t x, uint32_t y, double fx, double fy) {
        const double d = std::sqrt(fx * fx + fy * fy + 1.5 * 1.5);
        const double v = std::acos(1.5 / d) * 180 / 3.141592653589793;
        if (v > 85) return;
        const double h = std::atan2(fy, fx) * 180 / 3.141592653589793;
        const double expected = 0.8 * candela(v, h) / 300 / (d * d) * (1.5 / d) * 255;
        EXPECT_NEAR(drivers.captured.Grey(x, y), expected, std::max(2.0, 0.03 * expected))
            << fx << "," << fy;
        checked++;
    });
    EXPECT_GT(checked, 1000);
}

// A fitting whose file cannot be read is a point light of its intensity.
TEST_F(LadsLamps, UnreadableFileGivesAPointLight)
{
    std::vector<uint8_t> pictures[2];
    for (int k = 0; k < 2; k++) {
        InstallPrimitives(
            {Dressed(Floor(6), Matte(1, 1, 1, 0, 0.8)),
             Dressed(Box(-0.5f, -0.5f, -0.6f, 0.5f, 0.5f, 0), Matte(0.5f, 0.8f, 0.4f))});
        LtHandle lamp =
            k == 0 ? Shader(LI_SHADER_CLASS_LIGHT, "goniometric",
                            {{"location", 0.3f, 0.2f, -1.5f},
                             {"to", 0.0f, 0.0f, 0.0f},
                             {"intensity", 2.0},
                             {"file name", "Z:/no such folder/lamp.ies"}})
                   : Shader(LI_SHADER_CLASS_LIGHT, "point",
                            {{"location", 0.3f, 0.2f, -1.5f}, {"intensity", 2.0}, {"fall off", 2}});
        InstallLights({lamp});
        View({2, 3, -5}, {0, 0, 0}, {0, 0, -1}, 50, 120, 90);
        ASSERT_EQ(LiExecute(LI_EXECUTE_PHOTO_PREVIEW), 0u);
        pictures[k] = drivers.captured.rgb;
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

}  // namespace
}  // namespace lads_test
