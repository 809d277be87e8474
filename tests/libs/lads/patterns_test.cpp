// The kit's colour patterns at points placed by hand: rings, dots and joints where their sizes put
// them; the noise smooth and bounded.
#include <cmath>

#include "libs/lads/render/frame.h"
#include "libs/lads/scene/store.h"
#include "libs/lads/shade/patterns.h"
#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

struct Shader {
    LtHandle handle;
    Shader(const char* name, std::vector<std::pair<const char*, LiTypedValue>> args)
        : handle(LiShaderCreate(LI_SHADER_CLASS_COLOUR, name))
    {
        for (auto& [arg, v] : args)
            EXPECT_EQ(LiShaderSetArg(handle, arg, &v), LtStatus(LI_STATUS_OK)) << arg;
    }
    std::vector<float> At(float x, float y, float z) const
    {
        float p[3] = {x, y, z}, c[3] = {-1, -1, -1};
        EXPECT_TRUE(lads::PatternColour(*lads::SnapshotShader(handle), p, c));
        return {c[0], c[1], c[2]};
    }
};

void ExpectNear(const std::vector<float>& got, std::vector<float> want)
{
    for (int i = 0; i < 3; i++) EXPECT_NEAR(got[i], want[i], 1e-5) << i;
}

TEST(LadsPatterns, WhereTheSizesPutThem)
{
    Kit kit;
    // Rings about the z axis every 0.1: light on them, dark halfway between.
    Shader wood("simple wood", {{"light wood colour", Triple(1, 1, 1)},
                                {"dark wood colour", Triple(0, 0, 0)},
                                {"scale", Real(0.1f)},
                                {"noise", Real(0)}});
    ExpectNear(wood.At(0.2f, 0, 3), {1, 1, 1});
    ExpectNear(wood.At(0, 0.25f, -1), {0, 0, 0});
    // Dots in the middle of cells of 2 by 2.
    Shader polka("wrapped polka", {{"spot colour", Triple(1, 0, 0)},
                                   {"base colour", Triple(0, 0, 1)},
                                   {"scale", Real(2)},
                                   {"spot size", Real(0.25f)}});
    ExpectNear(polka.At(3, 5, 0), {1, 0, 0});
    ExpectNear(polka.At(2.1f, 4.1f, 0), {0, 0, 1});
    // Bricks of 1 by 0.5, every other row half a brick along, joints 0.1 wide.
    Shader brick("wrapped brick", {{"brick colour", Triple(1, 0, 0)},
                                   {"mortar colour", Triple(0, 1, 0)},
                                   {"scale", Real(1)},
                                   {"brick height", Real(0.5f)},
                                   {"mortar width", Real(0.1f)}});
    ExpectNear(brick.At(0.5f, 0.3f, 0), {1, 0, 0});
    ExpectNear(brick.At(0.05f, 0.3f, 0), {0, 1, 0});  // the upright joint of the first row
    ExpectNear(brick.At(0.05f, 0.8f, 0), {1, 0, 0});  // the next row's bricks are along by half
    ExpectNear(brick.At(0.55f, 0.8f, 0), {0, 1, 0});
    ExpectNear(brick.At(0.5f, 0.52f, 0), {0, 1, 0});  // the joint between the rows
    // A shader that is no pattern.
    float p[3] = {0, 0, 0}, c[3];
    EXPECT_FALSE(lads::PatternColour(
        *lads::SnapshotShader(LiShaderCreate(LI_SHADER_CLASS_COLOUR, "wrapped image")), p, c));
}

TEST(LadsPatterns, NoiseIsSmoothAndBounded)
{
    float lo = 0, hi = 0;
    for (int i = 0; i < 2000; i++) {
        float x = i * 0.137f, y = i * 0.071f, z = i * 0.029f;
        float n = lads::Noise(x, y, z);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        EXPECT_NEAR(lads::Noise(x + 1e-3f, y, z), n, 0.01f);
        EXPECT_NEAR(lads::Noise(x + 256, y, z), n, 1e-4f);
    }
    EXPECT_LT(hi, 1.05f);
    EXPECT_GT(lo, -1.05f);
    EXPECT_GT(hi - lo, 0.8f);  // it varies
    EXPECT_EQ(lads::Noise(3, 4, 5), 0);
}

}  // namespace
}  // namespace lads_test
