// Where pictures and patterns land: the nine texture spaces map points as computed here; a
// wrapped picture, read through the registered image reader, shows its quarters where the texture
// space puts them; a picture behind the scene fills the view.
#include <cmath>

#include "libs/lads/core/image.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/scene/store.h"
#include "libs/lads/shade/texspace.h"
#include "tests/libs/lads/capture.h"
#include "tests/libs/lads/scenes.h"

namespace lads_test {
namespace {

struct SpaceCase {
    const char* space;
    std::vector<Arg> args;
    lads::Vec3 local, localNormal, world, worldNormal;
    double uv[2];
    bool hasTexture;
    double u, v;
};

TEST(LadsTexture, TheNineSpaces)
{
    Kit kit;
    const lads::Vec3 z {0, 0, 1}, y {0, 1, 0};
    const SpaceCase cases[] = {
        // Picture 2 wide and 1 tall from (1, 1, 0), facing z, up y: (3, 1.5) is one picture
        // across and half of one up.
        {"arbitrary plane",
         {{"scale", 2.0},
          {"aspect ratio", 0.5},
          {"origin", 1.0f, 1.0f, 0.0f},
          {"normal vector", 0.0f, 0.0f, 1.0f},
          {"up", 0.0f, 1.0f, 0.0f}},
         {3, 1.5, 0},
         z,
         {},
         z,
         {0, 0},
         false,
         1,
         0.5},
        // A quarter turn round z from the origin's side, twice round the axis; half a picture up.
        {"cylindrical",
         {{"scale around axis", 2.0}, {"scale along axis", 0.5}, {"origin", 1.0f, 0.0f, 0.0f}},
         {0, 2, 0.25},
         y,
         {},
         y,
         {0, 0},
         false,
         0.5,
         0.5},
        {"spherical", {}, {-1, 0, 0}, {-1, 0, 0}, {}, {-1, 0, 0}, {0, 0}, false, 0.5, 0.5},
        {"spherical", {{"latitude scale", 2.0}}, {0, 0, 1}, z, {}, z, {0, 0}, false, 0, 2},
        {"x plane", {{"scale", 2.0}}, {5, 3, 4}, {1, 0, 0}, {}, {1, 0, 0}, {0, 0}, false, 1.5, 2},
        {"y plane", {{"scale", 2.0}}, {5, 3, 4}, y, {}, y, {0, 0}, false, 2.5, 2},
        {"z plane", {{"scale", 0.5}}, {5, 3, 4}, z, {}, z, {0, 0}, false, 10, 6},
        // By the local normal, in local coordinates.
        {"local auto axis",
         {{"scale", 1.0}},
         {5, 3, 4},
         {0.2, -0.9, 0.1},
         {50, 30, 40},
         z,
         {0, 0},
         false,
         5,
         4},
        // By the world normal, in world coordinates.
        {"auto axis",
         {{"scale", 10.0}},
         {5, 3, 4},
         {0.2, -0.9, 0.1},
         {50, 30, 40},
         {1, 0, 0},
         {0, 0},
         false,
         3,
         4},
        {"uv", {{"u scale", 3.0}, {"v scale", 2.0}}, {}, z, {}, z, {0.5, 0.25}, true, 1.5, 0.5},
    };
    for (const SpaceCase& c : cases) {
        LtHandle shader = LiShaderCreate(LI_SHADER_CLASS_TEXTURE_SPACE, c.space);
        for (const Arg& a : c.args)
            ASSERT_EQ(LiShaderSetArg(shader, a.name, &a.value), 0u) << a.name;
        auto snapshot = lads::SnapshotShader(shader);
        lads::SurfaceGeometry g;
        g.local = c.local, g.localNormal = c.localNormal;
        g.world = c.world, g.worldNormal = c.worldNormal;
        g.uv[0] = c.uv[0], g.uv[1] = c.uv[1];
        g.hasTexture = c.hasTexture;
        lads::TexturePoint t = lads::MapTexture(snapshot.get(), g);
        EXPECT_NEAR(t.u, c.u, 1e-9) << c.space;
        EXPECT_NEAR(t.v, c.v, 1e-9) << c.space;
        LiShaderDestroy(shader);
    }
    // Without a texture space: the texture coordinates when given, else "auto axis" in the world.
    lads::SurfaceGeometry g;
    g.uv[0] = 0.3, g.uv[1] = 0.7, g.hasTexture = true;
    EXPECT_NEAR(lads::MapTexture(nullptr, g).u, 0.3, 1e-12);
    g.hasTexture = false, g.world = {7, 8, 9}, g.worldNormal = {0, 1, 0};
    EXPECT_NEAR(lads::MapTexture(nullptr, g).u, 7, 1e-12);
    EXPECT_NEAR(lads::MapTexture(nullptr, g).v, 9, 1e-12);
}

// A picture of four quarters, rows from the top: red, green / blue, white.
bool FourQuarters(const char* path, lads::Image& out)
{
    if (std::string(path) != "quarters.test") return false;
    out.width = out.height = 2;
    out.channels = 3;
    out.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    return true;
}

class LadsPictures : public ::testing::Test {
protected:
    LadsPictures() : before_(lads::GetImageReader()) { lads::SetImageReader(&FourQuarters); }
    ~LadsPictures() override { lads::SetImageReader(before_); }

    lads::ImageReader before_;
    Kit kit;
    CaptureDrivers drivers;
};

bool Near(const uint8_t* p, int r, int g, int b)
{
    return std::abs(p[0] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[2] - b) <= 8;
}

// A square 2 x 2 wearing the picture through a "z plane" of scale 2: each quarter of the picture
// on its quarter of the square, the picture's top at the square's top (+y).
TEST_F(LadsPictures, WrappedPictureLandsByItsTextureSpace)
{
    LtHandle square = Mesh({0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0}, {4}, {0, 1, 2, 3});
    LiPrimitiveSetMaterial(
        square,
        Material(Shader(LI_SHADER_CLASS_COLOUR, "wrapped image", {{"file name", "quarters.test"}}),
                 Shader(LI_SHADER_CLASS_REFLECTANCE, "matte",
                        {{"ambient factor", 1.0}, {"diffuse factor", 0.0}})));
    LtHandle space = Shader(LI_SHADER_CLASS_TEXTURE_SPACE, "z plane", {{"scale", 2.0}});
    LiPrimitiveSetTextureSpace(square, space);
    LiShaderDestroy(space);
    InstallPrimitives({square});
    InstallLights({Shader(LI_SHADER_CLASS_LIGHT, "ambient", {{"intensity", 2.0}})});
    View({1, 1, -4}, {1, 1, 0}, {0, 1, 0}, 40, 120, 120);
    for (uint32_t mode : {LI_EXECUTE_PHOTO_PREVIEW, LI_EXECUTE_RAYTRACE}) {
        ASSERT_EQ(LiExecute(mode), 0u);
        const double eye[3] = {1, 1, -4}, target[3] = {1, 1, 0}, up[3] = {0, 1, 0};
        Pinhole pin(eye, target, up, 40, 120, 120, false);
        const struct {
            double x, y;
            int r, g, b;
        } quarters[] = {{0.5, 1.5, 255, 0, 0},
                        {1.5, 1.5, 0, 255, 0},
                        {0.5, 0.5, 0, 0, 255},
                        {1.5, 0.5, 255, 255, 255}};
        for (const auto& q : quarters) {
            const double p[3] = {q.x, q.y, 0};
            double px, py;
            pin.Project(p, &px, &py);
            const uint8_t* got = drivers.captured.At(uint32_t(px), uint32_t(py));
            EXPECT_TRUE(Near(got, q.r, q.g, q.b)) << q.x << "," << q.y << ": " << int(got[0]) << " "
                                                  << int(got[1]) << " " << int(got[2]);
        }
    }
}

// An image background stretched over the view: its quarters in the picture's quarters.
TEST_F(LadsPictures, ImageBackgroundFillsTheView)
{
    InstallPrimitives({});
    View({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 40, 80, 60);
    LtHandle image = LiImageRead("quarters.test");
    ASSERT_NE(image, 0u);
    LiTypedValue v = Handle(image);
    LtHandle background = LiShaderCreate(LI_SHADER_CLASS_BACKGROUND, "image");
    ASSERT_EQ(LiShaderSetArg(background, "image", &v), 0u);
    SetBackground(background);
    for (uint32_t mode : {LI_EXECUTE_PHOTO_PREVIEW, LI_EXECUTE_PHOTO_FULL, LI_EXECUTE_RAYTRACE}) {
        ASSERT_EQ(LiExecute(mode), 0u);
        const Captured& c = drivers.captured;
        EXPECT_TRUE(Near(c.At(20, 15), 255, 0, 0));
        EXPECT_TRUE(Near(c.At(60, 15), 0, 255, 0));
        EXPECT_TRUE(Near(c.At(20, 45), 0, 0, 255));
        EXPECT_TRUE(Near(c.At(60, 45), 255, 255, 255));
    }
    LiImageDestroy(image);
}

}  // namespace
}  // namespace lads_test
