// The average colour of materials: a plain colour is itself, a pattern the mean of its colours by
// their shares, a picture the mean of its pixels (read through the registered picture reader).
#include <cmath>

#include "libs/lads/core/image.h"
#include "libs/lads/core/registry.h"
#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

LtHandle Material(uint32_t cls, const char* shader,
                  std::vector<std::pair<const char*, LiTypedValue>> args)
{
    LtHandle m = LiMaterialCreate();
    LtHandle s = LiShaderCreate(cls, shader);
    for (auto& [name, v] : args)
        EXPECT_EQ(LiShaderSetArg(s, name, &v), LtStatus(LI_STATUS_OK)) << name;
    LiMaterialSetShader(m, s);
    LiShaderDestroy(s);
    return m;
}

void ExpectColour(LtHandle m, float r, float g, float b, LtStatus status = LI_STATUS_OK,
                  double within = 1e-5)
{
    float c[3] = {-1, -1, -1};
    EXPECT_EQ(LiMaterialGetAverageColour(m, c), status);
    EXPECT_NEAR(c[0], r, within);
    EXPECT_NEAR(c[1], g, within);
    EXPECT_NEAR(c[2], b, within);
}

// A picture of two pixels, white and (0, 51, 102), for any name but "broken".
bool TwoPixels(const char* path, lads::Image& out)
{
    if (std::string(path) == "broken") return false;
    out.width = 2;
    out.height = 1;
    out.channels = 3;
    out.pixels = {255, 255, 255, 0, 51, 102};
    return true;
}

// Birch, the finishes' pale veneer, is a ringed wood of its own: its trunk turned by the user's
// direction, and its average (what a DWG layer of the finish takes) its colours' mix, not the grey
// of a material without a pattern.
TEST(LadsAverageColour, BirchIsAPaleRingedWood)
{
    Kit kit;
    LtHandle s = LiShaderCreate(LI_SHADER_CLASS_COLOUR, "birch");
    ASSERT_NE(s, LtHandle(0)) << "the kit knows no birch";
    const LiTypedValue up = Triple(0, 0, 1, LI_TYPE_VECTOR);
    EXPECT_EQ(LiShaderSetArg(s, "trunk direction", &up), LtStatus(LI_STATUS_OK));
    LiShaderDestroy(s);
    const LtHandle birch = Material(LI_SHADER_CLASS_COLOUR, "birch",
                                    {{"wood colour", Triple(0.98f, 0.85f, 0.63f)},
                                     {"ring colour", Triple(0.93f, 0.79f, 0.43f)},
                                     {"grain colour", Triple(0.78f, 0.75f, 0.33f)}});
    float c[3] = {-1, -1, -1};
    EXPECT_EQ(LiMaterialGetAverageColour(birch, c), LtStatus(LI_STATUS_OK));
    // Between its colours, warm: red above green above blue.
    EXPECT_GT(c[0], 0.75f);
    EXPECT_LT(c[0], 0.99f);
    EXPECT_GT(c[0], c[1] + 0.05f);
    EXPECT_GT(c[1], c[2] + 0.15f);
}

TEST(LadsAverageColour, PlainPatternAndPicture)
{
    Kit kit;
    // No colour shader: the material's own colour (the default grey, or the one set).
    LtHandle bare = LiMaterialCreate();
    ExpectColour(bare, 0.8f, 0.8f, 0.8f);
    const float phong[3] = {0.2f, 0.4f, 0.6f};
    LiMaterialSetColour(bare, phong);
    ExpectColour(bare, 0.2f, 0.4f, 0.6f);
    ExpectColour(Material(LI_SHADER_CLASS_COLOUR, "plain", {{"colour", Triple(0.5f, 0.25f, 1)}}),
                 0.5f, 0.25f, 1);
    // Patterns by sampling them: light and dark wood in about equal shares ...
    ExpectColour(Material(LI_SHADER_CLASS_COLOUR, "simple wood",
                          {{"light wood colour", Triple(0.9f, 0.6f, 0.4f)},
                           {"dark wood colour", Triple(0.7f, 0.4f, 0.2f)}}),
                 0.8f, 0.5f, 0.3f, LI_STATUS_OK, 0.01);
    // ... dots of radius 0.3 of their spacing on pi * 0.09 of the surface ...
    const double share = 3.141592653589793 * 0.09;
    ExpectColour(Material(LI_SHADER_CLASS_COLOUR, "wrapped polka",
                          {{"spot colour", Triple(1, 0, 0)},
                           {"base colour", Triple(0, 0, 1)},
                           {"spot size", Real(0.3f)}}),
                 float(share), 0, float(1 - share), LI_STATUS_OK, 0.01);
    // ... joints of 0.1 along bricks of 1 by 0.5: 0.1 + 0.2 - 0.02 of the wall.
    ExpectColour(Material(LI_SHADER_CLASS_COLOUR, "wrapped brick",
                          {{"brick colour", Triple(1, 0, 0)},
                           {"mortar colour", Triple(0, 1, 0)},
                           {"brick height", Real(0.5f)},
                           {"mortar width", Real(0.1f)}}),
                 0.72f, 0.28f, 0, LI_STATUS_OK, 0.01);

    LtHandle picture =
        Material(LI_SHADER_CLASS_COLOUR, "wrapped image", {{"file name", Text("beech.lwi")}});
    lads::ImageReader before = lads::GetImageReader();
    lads::SetImageReader(nullptr);
    ExpectColour(picture, 0.8f, 0.8f, 0.8f, LI_STATUS_UNSUPPORTED);
    lads::SetImageReader(&TwoPixels);
    ExpectColour(picture, 0.5f, 0.6f, 0.7f);
    ExpectColour(Material(LI_SHADER_CLASS_COLOUR, "wrapped image", {{"file name", Text("broken")}}),
                 0.8f, 0.8f, 0.8f, LI_STATUS_FAIL);
    lads::SetImageReader(before);
    EXPECT_EQ(LiMaterialGetAverageColour(bare, nullptr), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiMaterialGetAverageColour(0, nullptr), LtStatus(LI_STATUS_INVALID_CALL));
}

}  // namespace
}  // namespace lads_test
