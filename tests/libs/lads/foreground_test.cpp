// What lies between the eye and the scene: fog by distance, ground fog by the part of the ray
// below its height, snow's flakes, and the beam of a scattering spot light.
#include <cmath>

#include "tests/libs/lads/capture.h"
#include "tests/libs/lads/scenes.h"

namespace lads_test {
namespace {

constexpr uint32_t kModes[] = {LI_EXECUTE_PHOTO_PREVIEW, LI_EXECUTE_RAYTRACE};

class LadsForeground : public ::testing::TestWithParam<uint32_t> {
protected:
    // A white wall at z = 0 lit only by ambient light (so it is exactly white), a black sky.
    void Wall()
    {
        InstallPrimitives({Dressed(Floor(20), Matte(1, 1, 1, 1, 0))});
        InstallLights({Shader(LI_SHADER_CLASS_LIGHT, "ambient", {{"intensity", 2.0}})});
        SetBackground(Shader(LI_SHADER_CLASS_BACKGROUND, "plain", {{"colour", 0.0f, 0.0f, 0.0f}}));
    }
    Kit kit;
    CaptureDrivers drivers;
};

// Fog thickens with distance up to its full density at its distance.
TEST_P(LadsForeground, FogByDistance)
{
    Wall();
    LiForegroundSet(
        Shader(LI_SHADER_CLASS_FOREGROUND, "fog",
               {{"fog colour", 0.0f, 0.0f, 1.0f}, {"distance", 10.0}, {"max density", 0.8}}));
    const double eye[3] = {0, 0, -5}, target[3] = {3, 2, 0}, up[3] = {0, 1, 0};
    View({0, 0, -5}, {3, 2, 0}, {0, 1, 0}, 70, 80, 60);
    ASSERT_EQ(LiExecute(GetParam()), 0u);
    Pinhole pin(eye, target, up, 70, 80, 60, false);
    for (uint32_t y = 2; y < 60; y += 7)
        for (uint32_t x = 2; x < 80; x += 7) {
            double o[3], d[3];
            pin.Ray(x + 0.5, y + 0.5, o, d);
            const double distance = -o[2] / d[2];
            const double amount = 0.8 * std::min(1.0, distance / 10);
            const uint8_t* p = drivers.captured.At(x, y);
            EXPECT_NEAR(p[0], (1 - amount) * 255, 2) << x << "," << y;
            EXPECT_NEAR(p[2], 255, 2);
        }
}

// Ground fog fills the air below its height: looking down through it, the floor is fogged by the
// length of the ray below that height.
TEST_P(LadsForeground, GroundFogBelowItsHeight)
{
    Wall();
    LiForegroundSet(Shader(LI_SHADER_CLASS_FOREGROUND, "ground fog",
                           {{"fog colour", 0.0f, 0.0f, 0.0f},
                            {"fog distance", 4.0},
                            {"fog height", 1.0},
                            {"max density", 1.0}}));
    const double eye[3] = {0, 0, -3}, target[3] = {1, 1, 0}, up[3] = {0, 1, 0};
    View({0, 0, -3}, {1, 1, 0}, {0, 1, 0}, 60, 80, 60);
    ASSERT_EQ(LiExecute(GetParam()), 0u);
    Pinhole pin(eye, target, up, 60, 80, 60, false);
    for (uint32_t y = 2; y < 60; y += 7)
        for (uint32_t x = 2; x < 80; x += 7) {
            double o[3], d[3];
            pin.Ray(x + 0.5, y + 0.5, o, d);
            const double below = 1 / std::fabs(d[2]);  // the ray from z = -1 down to z = 0
            const double amount = std::min(1.0, below / 4);
            EXPECT_NEAR(drivers.captured.At(x, y)[0], (1 - amount) * 255, 2) << x << "," << y;
        }
}

// Snow lays flakes of its colour over the picture, more of them the thicker it falls.
TEST_P(LadsForeground, SnowFalls)
{
    int flakes[2] = {0, 0};
    for (int k = 0; k < 2; k++) {
        InstallPrimitives({});
        SetBackground(Shader(LI_SHADER_CLASS_BACKGROUND, "plain", {{"colour", 0.0f, 0.0f, 0.0f}}));
        LiForegroundSet(Shader(LI_SHADER_CLASS_FOREGROUND, "snow",
                               {{"flake colour", 1.0f, 1.0f, 1.0f},
                                {"density", k ? 0.6 : 0.15},
                                {"flake size", 2.0}}));
        View({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 40, 160, 120);
        ASSERT_EQ(LiExecute(GetParam()), 0u);
        int top = 0, bottom = 0;
        for (uint32_t y = 0; y < 120; y++)
            for (uint32_t x = 0; x < 160; x++)
                if (drivers.captured.Grey(x, y) > 200) (y < 60 ? top : bottom)++;
        EXPECT_GT(top, 20);
        EXPECT_GT(bottom, 20);
        flakes[k] = top + bottom;
    }
    EXPECT_GT(flakes[1], 2 * flakes[0]);
}

// A spot light's beam shows in the scattering air, where the light has "scattering" on.
TEST_P(LadsForeground, ScatteringShowsTheBeam)
{
    double inBeam[2], beside[2];
    for (int scattering = 0; scattering < 2; scattering++) {
        InstallPrimitives({Dressed(Floor(3), Matte(0.05f, 0.05f, 0.05f, 0, 0.1))});
        InstallLights({Shader(LI_SHADER_CLASS_LIGHT, "spot",
                              {{"location", 0.0f, 0.0f, -4.0f},
                               {"to", 0.0f, 0.0f, 0.0f},
                               {"cone angle", 20.0},
                               {"intensity", 3.0},
                               {"scattering", scattering == 1}})});
        LiForegroundSet(Shader(LI_SHADER_CLASS_FOREGROUND, "light scattering",
                               {{"samples", 40}, {"fog density", 0.3}}));
        // From the side, level with the beam's middle.
        View({0, -8, -2}, {0, 0, -2}, {0, 0, -1}, 50, 80, 60);
        ASSERT_EQ(LiExecute(GetParam()), 0u);
        inBeam[scattering] = drivers.captured.Grey(40, 30);
        beside[scattering] = drivers.captured.Grey(12, 30);
    }
    EXPECT_GT(inBeam[1], beside[1] + 10);
    EXPECT_LT(inBeam[0], beside[0] + 3);
}

INSTANTIATE_TEST_SUITE_P(Modes, LadsForeground, ::testing::ValuesIn(kModes));

}  // namespace
}  // namespace lads_test
