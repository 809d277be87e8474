// The kit home's shipped pictures (made by tools/make-textures.py --kit): our LWI reader takes
// them as installed, each is a wood picture whose mean is its state's plan colour in the state
// table, and a square wearing the beech state shows the picture where its texture space puts it,
// in the software photo and in the OpenGL Gouraud picture alike (kept under artifacts/render3d/).
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>

#include "libs/lads/gl/context.h"
#include "libs/picture/picture.h"
#include "tests/libs/lads/capture.h"
#include "tests/libs/lads/scenes.h"
#include "tests/support/states3d.h"

namespace lads_test {
namespace {

std::filesystem::path Folder(const char* unixPath)
{
    std::string p(unixPath);
    return std::filesystem::path(!p.empty() && p[0] == '/' ? "Z:" + p : p);
}

std::filesystem::path KitHome() { return Folder(ZR_KIT_HOME); }

bool ReadShipped(const std::string& name, picture::Picture& p)
{
    std::ifstream in(KitHome() / "textures" / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const bool ok = picture::ReadLwi(
        picture::Bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), p, &error);
    EXPECT_TRUE(ok) << name << ": " << error;
    return ok;
}

// A state's plan colour in the installed state table.
bool PlanColour(const std::string& state, double rgb[3])
{
    std::ifstream in(KitHome().parent_path() / "std" / "res" / "common" / "db");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    if (!std::regex_search(text, m,
                           std::regex("\\(\"" + state + "\"\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)")))
        return false;
    for (int c = 0; c < 3; c++) rgb[c] = std::stod(m[c + 1].str());
    return true;
}

// The picture's colour at (u, v) as the renderers take it: repeating, bilinear, v upwards.
double Grey(const picture::Picture& p, double u, double v)
{
    const double x = (u - std::floor(u)) * p.width - 0.5;
    const double y = (1 - (v - std::floor(v))) * p.height - 0.5;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    auto at = [&](int xi, int yi) {
        const uint32_t xw = uint32_t((xi % int(p.width) + int(p.width)) % int(p.width));
        const uint32_t yw = uint32_t((yi % int(p.height) + int(p.height)) % int(p.height));
        const uint8_t* q = p.Row(yw) + size_t(xw) * p.channels;
        return (q[0] + q[1] + q[2]) / 3.0;
    };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

TEST(LadsKitTextures, ShippedPicturesAreWoodInTheirStatesColours)
{
    const struct {
        const char* file;
        const char* state;
    } cases[] = {{"wood/beech.lwi", "WrappedBeech"}, {"floors/floorbd2.lwi", "OldLogs"}};
    for (const auto& c : cases) {
        picture::Picture p;
        if (!ReadShipped(c.file, p)) continue;
        EXPECT_EQ(p.width, 512u) << c.file;
        EXPECT_EQ(p.height, 512u) << c.file;
        ASSERT_EQ(p.channels, 3u) << c.file;
        double plan[3];
        ASSERT_TRUE(PlanColour(c.state, plan)) << c.state;
        double sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0}, along = 0, across = 0;
        for (uint32_t y = 0; y < p.height; y++)
            for (uint32_t x = 0; x < p.width; x++) {
                const uint8_t* q = p.Row(y) + size_t(x) * 3;
                for (int k = 0; k < 3; k++) sum[k] += q[k], squares[k] += q[k] * q[k];
                const uint8_t* right = p.Row(y) + size_t((x + 1) % p.width) * 3;
                const uint8_t* below = p.Row((y + 1) % p.height) + size_t(x) * 3;
                along += std::abs(q[1] - right[1]);
                across += std::abs(q[1] - below[1]);
            }
        const double n = double(p.width) * p.height;
        for (int k = 0; k < 3; k++) {
            const double mean = sum[k] / n;
            EXPECT_NEAR(mean, plan[k], 1.0) << c.file << " channel " << k;
            // A picture, not a flat colour.
            EXPECT_GT(std::sqrt(squares[k] / n - mean * mean), 8.0) << c.file << " channel " << k;
        }
        // The grain runs along x: neighbours along it differ less than neighbours across it.
        EXPECT_LT(along, 0.8 * across) << c.file;
    }
}

// A unit square wearing the beech state through a "z plane" of scale 1, one picture on it, lit
// evenly by an ambient light: 8 x 8 blocks of pixels follow the picture's grain as the test
// samples the picture itself at the same points.
TEST(LadsKitTextures, BeechStateShowsItsPicture)
{
    ASSERT_NE(lads::gl::Gl(), nullptr) << "no OpenGL context";
    picture::Picture beech;
    ASSERT_TRUE(ReadShipped("wood/beech.lwi", beech));
    constexpr uint32_t kSize = 256, kBlock = 8;
    const double eye[3] = {0.5, 0.5, -2}, target[3] = {0.5, 0.5, 0}, up[3] = {0, 1, 0};
    const Pinhole pin(eye, target, up, 30, kSize, kSize, false);
    for (uint32_t mode : {LI_EXECUTE_PHOTO_PREVIEW, LI_EXECUTE_GOURAUD}) {
        Kit kit;
        CaptureDrivers drivers;
        LtHandle square = Mesh({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {4}, {0, 1, 2, 3});
        const LtHandle state =
            room3d::NamedState(room3d::LinkedKit(), "WrappedBeech", KitHome().string());
        ASSERT_NE(state, 0u);
        LiPrimitiveSetMaterial(square, state);
        LiMaterialDestroy(state);
        LtHandle space = Shader(LI_SHADER_CLASS_TEXTURE_SPACE, "z plane", {{"scale", 1.0}});
        LiPrimitiveSetTextureSpace(square, space);
        LiShaderDestroy(space);
        InstallPrimitives({square});
        InstallLights({Shader(LI_SHADER_CLASS_LIGHT, "ambient", {{"intensity", 8.0}})});
        View({0.5f, 0.5f, -2}, {0.5f, 0.5f, 0}, {0, 1, 0}, 30, kSize, kSize);
        ASSERT_EQ(LiExecute(mode), 0u);
        const Captured& c = drivers.captured;
        ASSERT_EQ(c.width, kSize);
        c.Save(Folder(ZR_LADS_ARTIFACTS) /
               (mode == LI_EXECUTE_GOURAUD ? "beech-gouraud.ppm" : "beech-preview.ppm"));

        // Blocks wholly on the square: the rendered grey and the picture's, at each pixel middle.
        std::vector<double> shown, expected;
        for (uint32_t by = 0; by + kBlock <= kSize; by += kBlock)
            for (uint32_t bx = 0; bx + kBlock <= kSize; bx += kBlock) {
                double got = 0, want = 0;
                bool inside = true;
                for (uint32_t y = by; y < by + kBlock && inside; y++)
                    for (uint32_t x = bx; x < bx + kBlock && inside; x++) {
                        double o[3], d[3];
                        pin.Ray(x + 0.5, y + 0.5, o, d);
                        const double t = -o[2] / d[2], u = o[0] + t * d[0], v = o[1] + t * d[1];
                        inside = u > 0.01 && u < 0.99 && v > 0.01 && v < 0.99;
                        got += c.Grey(x, y);
                        want += Grey(beech, u, v);
                    }
                if (!inside) continue;
                shown.push_back(got / (kBlock * kBlock));
                expected.push_back(want / (kBlock * kBlock));
            }
        ASSERT_GT(shown.size(), 500u);
        double ms = 0, me = 0;
        for (size_t i = 0; i < shown.size(); i++) ms += shown[i], me += expected[i];
        ms /= double(shown.size()), me /= double(shown.size());
        double sse = 0, see = 0, sss = 0;
        for (size_t i = 0; i < shown.size(); i++) {
            sse += (shown[i] - ms) * (expected[i] - me);
            see += (expected[i] - me) * (expected[i] - me);
            sss += (shown[i] - ms) * (shown[i] - ms);
        }
        // Not a flat colour, and the picture's own light and dark where the picture has them.
        EXPECT_GT(std::sqrt(sss / double(shown.size())), 2.0) << mode;
        EXPECT_GT(sse / std::sqrt(see * sss), 0.9) << mode;
    }
}

}  // namespace
}  // namespace lads_test
