// Surfaces on primitives through the 3D kernel: the material of each surface type and the
// texture-space shader of each mapping kind with its arguments, on the scene kit; the average
// colour of a picture and of the named states through the built lads.dll.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/basic/cstr.h"
#include "kernel/basic/rs.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/surface3d.h"
#include "kernel/t3d/transform3d.h"
#include "tests/t3d/scenetest.h"

namespace {

// Puts surface records and texture spaces on one closed tube and reads the resulting shaders back
// from the scene. SetUp registers the packages and states before the surface kernel and makes the
// primitive last; a test then applies a record and follows the primitive's material or
// texture-space handle to the shader, whose arguments are printed as text for comparison. The
// helpers start from the primitive on every call, so they show the latest application. The last
// test leaves the simulated scene and has the built kit read a real picture file.
class Surface3DTest : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitStates3D();
        RegisterSurface3D();
        box_ = ClosedTube3D(0, 0, 0, 1, 1, 1);
    }
    void TearDown() override
    {
        // The hooks and both tables are not owned by the fixture object, so they are cleared here,
        // before the base class ends the scene, and nothing carries over into the next test.
        SetSurface3DHooks({});
        FreeDefaultSurfaceTable();
        FreeRsTables();
        SceneKitTest::TearDown();
    }

    // Needs the primitive alive, as its lookup is used unchecked. The material itself may be null,
    // which ColourShader allows for.
    KitObject* Material() { return Scene().Find(Scene().Find(box_)->material); }
    KitObject* ColourShader()
    {
        KitObject* m = Material();
        return m && m->shaders.count(LI_SHADER_CLASS_COLOUR)
                   ? Scene().Find(m->shaders[LI_SHADER_CLASS_COLOUR])
                   : nullptr;
    }
    // The texture space hangs on the primitive by its own handle, apart from the material, so
    // applying one can be checked without the other.
    KitObject* Space() { return Scene().Find(Scene().Find(box_)->textureSpace); }
    // The type tag picks the member to print: a float gives one number and other types are printed
    // as three. With %g a float of 0.004 reads 0.004 and not its full binary expansion.
    static std::string Value(const LiTypedValue& v)
    {
        char text[80];
        if (v.type == LI_TYPE_FLOAT)
            std::snprintf(text, sizeof text, "%g", v.value.real);
        else
            std::snprintf(text, sizeof text, "%g %g %g", v.value.triple[0], v.value.triple[1],
                          v.value.triple[2]);
        return text;
    }

    Obj3D box_ = 0;
};

TEST_F(Surface3DTest, MaterialsByType)
{
    // The components are divided by 255, so 255, 0 and 51 arrive at the shader as 1, 0 and 0.2.
    SurfaceRecord* rgb =
        NewSurface("R", "", kSurfaceRgb, 1, NewSurfaceColor(MakeRgb(255, 0, 51), "Custom", "", ""),
                   nullptr, nullptr, nullptr);
    ApplySurfaceRecord(box_, rgb);
    ASSERT_NE(ColourShader(), nullptr);
    EXPECT_EQ(ColourShader()->name, "plain");
    EXPECT_EQ(Value(ColourShader()->args["colour"]), "1 0 0.2");
    KitObject* reflectance = Scene().Find(Material()->shaders[LI_SHADER_CLASS_REFLECTANCE]);
    EXPECT_EQ(reflectance->name, "matte");
    DeleteSurface(rgb);

    SurfaceRecord* state = NewSurface("S", "", kSurfaceState, 1, nullptr,
                                      NewSurfaceMaterialName("Beech"), nullptr, nullptr);
    ApplySurfaceRecord(box_, state);
    // Equal handles show that the primitive got the shared state's own material and not a copy
    // made for this surface.
    EXPECT_EQ(Scene().Find(box_)->material, FindState3D("ZR", "Beech", 1)->material);
    DeleteSurface(state);

    // A picture that is there wraps; one that is missing is PanelGrey.
    const std::filesystem::path pic = std::filesystem::path(dirText()) / "oak.bmp";
    // The content is no readable picture; at this point the file only has to exist. The unnamed
    // stream closes at the end of the statement, so the file is on disk before the surface is
    // applied.
    std::ofstream(pic, std::ios::binary) << "BM....";
    SurfaceRecord* texture = NewSurface("T", "", kSurfaceTexture, 1, nullptr, nullptr,
                                        NewSurfaceMaterialName(pic.string().c_str()), nullptr);
    ApplySurfaceRecord(box_, texture);
    EXPECT_EQ(ColourShader()->name, "wrapped image");
    EXPECT_NE(ColourShader()->texts["file name"].find("oak.bmp"), std::string::npos);
    // Changes the path inside the same record and applies it again, so the fallback must replace
    // the image material already on the primitive.
    SetSurfaceTexture(texture, NewSurfaceMaterialName((pic.string() + ".missing.bmp").c_str()));
    ApplySurfaceRecord(box_, texture);
    EXPECT_EQ(Scene().Find(box_)->material, FindState3D("ZR", "PanelGrey", 1)->material);
    DeleteSurface(texture);
    // Taking a surface away is expressed as a null record and gives White, unlike a missing
    // picture.
    ApplySurfaceRecord(box_, nullptr);
    EXPECT_EQ(Scene().Find(box_)->material, FindState3D("ZR", "White", 1)->material);
}

// Each mapping kind's shader takes the record's fields under the kit's argument names.
TEST_F(Surface3DTest, TextureSpacesByKind)
{
    // Fields not set below keep the values NewTextureSpace gave them, and these appear among the
    // expected arguments, such as an aspect ratio of 1. The numbers set are different from one
    // another, so a field passed under the wrong name shows up.
    TextureSpace* t = NewTextureSpace("cylindrical", 1);
    t->arbScale = 2;
    t->arbOrigin = {1, 2, 3};
    t->cylScaleAround = 0.004;
    t->cylCentre = {4, 5, 6};
    t->sphLongitudeScale = 7;
    t->zPlaneScale = 8;
    t->uScale = 9;
    struct Case {
        const char* kind;
        std::vector<std::pair<const char*, const char*>> args;
    } cases[] = {
        {"arbitrary plane",
         {{"scale", "2"},
          {"aspect ratio", "1"},
          {"origin", "1 2 3"},
          {"normal vector", "0 1 0"},
          {"up", "0 0 -1"}}},
        {"cylindrical",
         {{"scale around axis", "0.004"},
          {"scale along axis", "1"},
          {"centre point", "4 5 6"},
          {"origin", "1 0 0"},
          {"axis direction", "0 0 1"}}},
        {"spherical",
         {{"latitude scale", "1"},
          {"longitude scale", "7"},
          {"centre point", "0 0 0"},
          {"origin", "1 0 0"},
          {"axis direction", "0 0 1"}}},
        {"z plane", {{"scale", "8"}}},
        {"uv", {{"u scale", "9"}, {"v scale", "1"}}},
    };
    // One record serves five kinds: the kind passed to the call picks the fields, and the one
    // given at creation does not limit it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ApplyTextureSpace(box_, c.kind, t);
        ASSERT_NE(Space(), nullptr);
        EXPECT_EQ(Space()->name, c.kind);
        // Comes before the loop on purpose. It catches surplus arguments, and the loop's
        // subscripts would add missing names and so change the size.
        EXPECT_EQ(Space()->args.size(), c.args.size());
        for (const auto& [name, value] : c.args)
            EXPECT_EQ(Value(Space()->args[name]), value) << name;
    }
    DeleteTextureSpace(&t);
}

// The picture's mean: a temporary box wrapped with it in auto-axis mapping, its material's
// average read, and nothing of it left afterwards.
TEST_F(Surface3DTest, AverageColourOfAPictureOnTheKit)
{
    // The counts are compared with this starting point and not with zero, because SetUp has
    // already made a primitive and states.
    const int prims = Scene().Alive(KitObject::kPrimitive);
    const int materials = Scene().Alive(KitObject::kMaterial);
    Scene().log.clear();
    GetTextureAverageRGB("C:\\pics\\oak.jpg");
    EXPECT_EQ(Scene().Alive(KitObject::kPrimitive), prims);
    EXPECT_EQ(Scene().Alive(KitObject::kMaterial), materials);
    bool wrapped = false, mapped = false;
    // Searches the whole object table, since the temporary primitive that led to these shaders no
    // longer exists. If several shaders match a name, the last one visited decides the flag.
    for (const auto& [handle, o] : Scene().objects) {
        if (o.kind == KitObject::kShader && o.name == "wrapped image")
            wrapped = o.texts.count("file name") && o.texts.at("file name") == "C:\\pics\\oak.jpg";
        if (o.kind == KitObject::kShader && o.name == "auto axis")
            mapped =
                o.args.count("scale") && std::fabs(o.args.at("scale").value.real - 0.05) < 1e-6;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(mapped);
}

// Through the built lads.dll: two pixels (200, 100, 0) and (100, 50, 0) average (150, 75, 0).
TEST_F(Surface3DTest, AverageColourOfAPictureThroughTheKit)
{
    // Comes before the picture is read, so that the average is taken by the built kit. The
    // fixture's tube plays no part in this test.
    UseRealKit();
    const std::filesystem::path pic = std::filesystem::path(dirText()) / "two.bmp";
    std::string bmp = "BM";
    // Appends the low n bytes of v, lowest first, as the bitmap format wants them: 40 in four
    // bytes becomes 28 00 00 00. Writing the fields one by one avoids the padding a struct could
    // add.
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; i++) bmp += char((v >> (8 * i)) & 0xFF);
    };
    // File size 54 + 8 = 62, pixel data at 54, a 40-byte info header, then width 2, height 1, one
    // plane and 24 bits per pixel.
    le(54 + 8, 4), le(0, 4), le(54, 4), le(40, 4), le(2, 4), le(1, 4), le(1, 2), le(24, 2);
    le(0, 4), le(8, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
    // The length is given because the text starts with a zero byte and would otherwise end there.
    // Two pixels of three bytes make 6, padded to 8 as bitmap rows are multiples of four.
    bmp += std::string("\x00\x64\xC8\x00\x32\x64\x00\x00", 8);
    std::ofstream(pic, std::ios::binary) << bmp;
    // Drops earlier reports, so that the check after the read concerns this picture alone.
    Scene().statusReports.clear();
    const rgb mean = GetTextureAverageRGB(pic.string().c_str());
    // The built kit reads the picture itself: any report of it (an "unsupported" of a kit
    // without its picture library) is a failure.
    ASSERT_TRUE(Scene().statusReports.empty()) << Scene().statusReports[0];
    EXPECT_EQ(GetRgbRed(mean), 150);
    EXPECT_EQ(GetRgbGreen(mean), 75);
    EXPECT_EQ(GetRgbBlue(mean), 0);
}

}  // namespace
