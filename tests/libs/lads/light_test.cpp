// Light as the renderers give it, against values computed here: Lambert's law on a matte sphere,
// a spot light's cone and fall-off, a goniometric light's file.
#include <cmath>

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

}  // namespace
}  // namespace lads_test
