// Shared states along the package chain with their see-through variants, the named material
// table, unshared RGB states and the average colour of materials.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/basic/rs.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "tests/t3d/scenetest.h"

namespace {

// Looks states up by package and name or builds unshared ones, then follows the record's material
// handle into the simulated scene to see which shaders and arguments were made. SetUp lays the
// chain from DravikQ5 through Dravik to the root and registers the built-in states before a test
// body runs. The expectations compare record pointers to tell a cached answer from a new build,
// and count kit calls or constructor runs for the same purpose. The see-through flag, the
// developer mode and the constructor table are set inside single tests through kernel calls, so
// the order of calls within a test matters.
class StatesTest : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        // The second argument is the parent. The root is the empty name with a null parent, which
        // ends the upward walk of a lookup.
        PutRSPkg("", nullptr);
        PutRSPkg("Dravik", "");
        PutRSPkg("DravikQ5", "Dravik");
        InitStates3D();
    }

    // Takes two steps through handles: state to material, then shader class to shader. The result
    // is null when the material is gone or has no shader of that class. The count comes before the
    // subscript because subscripting a missing class would insert an empty entry. The state itself
    // must not be null.
    static KitObject* ShaderOf(const State3D* state, uint32_t shaderClass)
    {
        KitObject* m = Scene().Find(state->material);
        return m && m->shaders.count(shaderClass) ? Scene().Find(m->shaders[shaderClass]) : nullptr;
    }

    // Six significant digits hide the float rounding, so 0.85f prints as 0.85 and can be compared
    // as text. The type tag is not looked at, so pass a value that holds a triple.
    static std::string Triple(const LiTypedValue& v)
    {
        char text[80];
        std::snprintf(text, sizeof text, "%g %g %g", v.value.triple[0], v.value.triple[1],
                      v.value.triple[2]);
        return text;
    }
};

// Outlives a single test, so a test that reads it sets it to zero first.
int gCustomBuilt = 0;
// The count tells a fresh build from a cached answer. The record is made as an RGB state, yet the
// lookup is expected to hand it out under the name and package it was registered with.
State3D* CustomChrome(int32_t mode)
{
    ++gCustomBuilt;
    return NewRgbState3D(mode ? 1 : 2, 3, 4);
}
// Stands for a constructor that is registered but fails, which is reported differently from a name
// nobody registered.
State3D* NilConstructor(int32_t) { return nullptr; }

TEST_F(StatesTest, ChildPackagesFindTheRootsStateOnce)
{
    // Neither DravikQ5 nor Dravik has a Birch of its own, so the walk ends at the root and the
    // record carries the root's empty package name, not the one asked for.
    State3D* birch = FindState3D("DravikQ5", "Birch", 0);
    ASSERT_NE(nullptr, birch);
    EXPECT_STREQ("Birch", birch->name);
    EXPECT_STREQ("", birch->package);
    EXPECT_EQ(1, IsSharedState3D(birch));
    // Built once: the parent and the root find the same record in the cache.
    int materials = Scene().Count("LiMaterialCreate");
    EXPECT_EQ(birch, FindState3D("Dravik", "Birch", 0));
    EXPECT_EQ(birch, FindState3D("", "Birch", 1));  // the see-through flag is off
    EXPECT_EQ(materials, Scene().Count("LiMaterialCreate"));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(StatesTest, SeeThroughVariantsAreSeparateRecords)
{
    // This lookup must come before the flag is set: it asks for the variant while the flag is off
    // and so gets the normal record. The same arguments give another record once the flag is on,
    // while an argument of 0 still gives the normal one. The variant therefore needs both the flag
    // and the argument.
    State3D* normal = FindState3D("DravikQ5", "Glass", 1);
    SetSeeThrough3D(1);
    State3D* seeThrough = FindState3D("DravikQ5", "Glass", 1);
    State3D* plainAsked = FindState3D("DravikQ5", "Glass", 0);
    EXPECT_NE(normal, seeThrough);
    EXPECT_EQ(normal, plainAsked);
    EXPECT_EQ(seeThrough, FindState3D("Dravik", "Glass", 1));
    KitObject* transparency = ShaderOf(seeThrough, LI_SHADER_CLASS_TRANSPARENCY);
    ASSERT_NE(nullptr, transparency);
    EXPECT_EQ("plain", transparency->name);
    EXPECT_EQ("0.5 0.5 0.5", Triple(transparency->args["colour"]));
    EXPECT_EQ("none", ShaderOf(normal, LI_SHADER_CLASS_TRANSPARENCY)->name);
    // MilkGlass keeps the transparency's own colour in its see-through variant.
    State3D* milk = FindState3D("", "MilkGlass", 1);
    EXPECT_EQ("plain", ShaderOf(milk, LI_SHADER_CLASS_TRANSPARENCY)->name);
    // Counted and not subscripted, since a subscript would add the very argument that must be
    // absent.
    EXPECT_EQ(0u, ShaderOf(milk, LI_SHADER_CLASS_TRANSPARENCY)->args.count("colour"));
}

TEST_F(StatesTest, PackageConstructorsOverrideTheRootAndAreKeptPerPackage)
{
    gCustomBuilt = 0;
    // Registered in the middle of the chain: a lookup from DravikQ5 goes one step up and stops
    // there, before it reaches the root's Chrome.
    PutState3DConstructor("Dravik", "Chrome", CustomChrome);
    State3D* own = FindState3D("DravikQ5", "Chrome", 0);
    ASSERT_NE(nullptr, own);
    EXPECT_STREQ("Dravik", own->package);
    EXPECT_STREQ("Chrome", own->name);
    // A lookup goes upwards only, so asking at the root passes Dravik's constructor by and gives
    // the built-in chrome.
    State3D* root = FindState3D("", "Chrome", 0);
    EXPECT_NE(own, root);
    EXPECT_EQ("chrome 2D", ShaderOf(root, LI_SHADER_CLASS_REFLECTANCE)->name);
    EXPECT_EQ(own, FindState3D("Dravik", "Chrome", 0));
    // Three lookups, one run: DravikQ5 and Dravik share the record, and the root's lookup never
    // called this constructor.
    EXPECT_EQ(1, gCustomBuilt);
}

TEST_F(StatesTest, UnknownStatesAndNilConstructorsAreReported)
{
    EXPECT_EQ(nullptr, FindState3D("DravikQ5", "Unobtainium", 0));
    EXPECT_TRUE(Reported("FindState3D: state Unobtainium not defined"));
    EXPECT_TRUE(Reported("kernel/t3d/state3d"));
    // The name is known here, so the failure is told apart from an undefined state, and the report
    // gives the package that holds the constructor.
    PutState3DConstructor("DravikQ5", "Nothing", NilConstructor);
    EXPECT_EQ(nullptr, FindState3D("DravikQ5", "Nothing", 0));
    EXPECT_TRUE(Reported("FindState3D: constructor returned nil: DravikQ5 Nothing"));
    // A stored null is no answer: the constructor runs again.
    gCustomBuilt = 0;
    // The second registration under the same package and name takes the place of the first.
    // NilConstructor does not count its runs, so the 1 below comes from CustomChrome alone.
    PutState3DConstructor("DravikQ5", "Nothing", CustomChrome);
    EXPECT_NE(nullptr, FindState3D("DravikQ5", "Nothing", 0));
    EXPECT_EQ(1, gCustomBuilt);
}

TEST_F(StatesTest, UserModeSaysNothingOfAnUnknownState)
{
    // The lookup still answers null, as in the test before, but outside developer mode it does so
    // silently.
    SetDeveloperMode(0, 0);
    EXPECT_EQ(nullptr, FindState3D("DravikQ5", "Unobtainium", 0));
    EXPECT_TRUE(Reports().empty());
}

// The named table: 67 states under the root, each with its shaders and a sample of arguments.
TEST_F(StatesTest, NamedMaterialsHaveTheirShadersAndArguments)
{
    int32_t count = 0;
    const char* const* names = GetNamedStates3D(&count);
    // Stops the test on a wrong count, because the reads of names[66] and the loop rely on it.
    ASSERT_EQ(67, count);
    EXPECT_STREQ("PanelGrey", names[0]);
    EXPECT_STREQ("Mirror", names[66]);
    for (int i = 0; i < count; ++i) EXPECT_NE(nullptr, FindState3D("", names[i], 0)) << names[i];
    // A null argument checks the shader's name alone. Otherwise the value is the expected start of
    // the printed triple.
    struct Case {
        const char* state;
        uint32_t shaderClass;
        const char* shader;
        const char* argument;
        std::string value;
    } cases[] = {
        {"PanelGrey", LI_SHADER_CLASS_COLOUR, "plain", "colour", "0.85 0.87 0.875"},
        {"PanelGrey", LI_SHADER_CLASS_REFLECTANCE, "matte", nullptr, ""},
        {"BlackPlastic", LI_SHADER_CLASS_REFLECTANCE, "plastic", nullptr, ""},
        {"Birch", LI_SHADER_CLASS_COLOUR, "simple wood", "point on axis", "0 -1.5 0.5"},
        {"Birch", LI_SHADER_CLASS_COLOUR, "simple wood", "light wood colour", "0.92 0.84 0.69"},
        {"VarnishedWood", LI_SHADER_CLASS_REFLECTANCE, "phong", "specular colour",
         "0.65072 0.496672 0.30969"},
        {"Oak", LI_SHADER_CLASS_COLOUR, "oak", "grain colour", "0.3 0.18 0.06"},
        {"Pine", LI_SHADER_CLASS_COLOUR, "wood", "ring colour", "0.97 0.88 0.69"},
        {"Vitrine", LI_SHADER_CLASS_REFLECTANCE, "glass", nullptr, ""},
        {"Gold", LI_SHADER_CLASS_REFLECTANCE, "conductor", nullptr, ""},
        {"ChinaBlue", LI_SHADER_CLASS_COLOUR, "wrapped polka", "spot colour", "0.4 0.4 0.8"},
        {"Brick", LI_SHADER_CLASS_COLOUR, "wrapped brick", nullptr, ""},
        {"Mirror", LI_SHADER_CLASS_DISPLACEMENT, "none", nullptr, ""},
    };
    for (const Case& c : cases) {
        // A null argument becomes an empty text here, since appending a null pointer to a string
        // is undefined.
        SCOPED_TRACE(std::string(c.state) + " " + (c.argument ? c.argument : ""));
        KitObject* shader = ShaderOf(FindState3D("", c.state, 0), c.shaderClass);
        ASSERT_NE(nullptr, shader);
        EXPECT_EQ(c.shader, shader->name);
        if (c.argument) {
            // Must come before the subscript below, which would create a missing argument and
            // compare a default value.
            ASSERT_EQ(1u, shader->args.count(c.argument));
            // Cuts the printed text to the expected length, so further digits in the last
            // component are accepted: 0.309694 would match 0.30969.
            EXPECT_EQ(c.value, Triple(shader->args[c.argument]).substr(0, c.value.size()));
        }
    }
    // Arguments that the glass table leaves empty are not set; reflectance factors are floats.
    KitObject* green = ShaderOf(FindState3D("", "GreenGlass", 0), LI_SHADER_CLASS_REFLECTANCE);
    EXPECT_EQ(0u, green->args.count("transmission factor"));
    EXPECT_FLOAT_EQ(1.05f, green->args["refraction"].value.real);
    EXPECT_EQ(LI_TYPE_FLOAT, green->args["refraction"].type);
    // Chrome sets no colour.
    EXPECT_EQ(0u, ShaderOf(FindState3D("", "Chrome", 0), LI_SHADER_CLASS_COLOUR)->args.size());
}

TEST_F(StatesTest, ImageStatesNameTheirFilesInTheKitHome)
{
    KitObject* beech = ShaderOf(FindState3D("", "WrappedBeech", 0), LI_SHADER_CLASS_COLOUR);
    ASSERT_NE(nullptr, beech);
    EXPECT_EQ("wrapped image", beech->name);
    const std::string file = beech->texts["file name"];
    // Compares the last 24 characters, the length of the expected tail, because the front depends
    // on where the kit home is. A shorter path makes the start position wrap round, and substr
    // then throws, which fails the test.
    EXPECT_EQ("/textures/wood/beech.lwi", file.substr(file.size() - 24));
    KitObject* logs = ShaderOf(FindState3D("", "OldLogs", 0), LI_SHADER_CLASS_COLOUR);
    EXPECT_EQ("/textures/floors/floorbd2.lwi",
              logs->texts["file name"].substr(logs->texts["file name"].size() - 29));
    // A texture state takes its path as given, without the kit home in front, and is not entered
    // among the shared states.
    State3D* texture = NewTextureState3D(0, "c:/pictures/tiles.jpg");
    KitObject* colour = ShaderOf(texture, LI_SHADER_CLASS_COLOUR);
    EXPECT_EQ("c:/pictures/tiles.jpg", colour->texts["file name"]);
    EXPECT_FLOAT_EQ(
        0.7f, ShaderOf(texture, LI_SHADER_CLASS_REFLECTANCE)->args["diffuse factor"].value.real);
    EXPECT_EQ(0, IsSharedState3D(texture));
}

TEST_F(StatesTest, RgbStatesNameTheirColour)
{
    // Red is in the low byte: 0x00 gives 0, the next byte 0x80 gives 128 and 0xFF gives 255 for
    // blue.
    State3D* state = NewRgbWordState3D(0x00FF8000);
    EXPECT_STREQ("RGB 0, 128, 255", state->name);
    EXPECT_STREQ("", state->package);
    KitObject* colour = ShaderOf(state, LI_SHADER_CLASS_COLOUR);
    EXPECT_FLOAT_EQ(0.0f, colour->args["colour"].value.triple[0]);
    EXPECT_FLOAT_EQ(128 / 255.0f, colour->args["colour"].value.triple[1]);
    EXPECT_FLOAT_EQ(1.0f, colour->args["colour"].value.triple[2]);
    EXPECT_EQ("none", ShaderOf(state, LI_SHADER_CLASS_TRANSPARENCY)->name);
    EXPECT_EQ(0, IsSharedState3D(state));
    // RGB states have no see-through argument, so the flag alone decides which transparency shader
    // a state built from now on receives.
    SetSeeThrough3D(1);
    EXPECT_EQ("plain", ShaderOf(NewRgbState3D(1, 2, 3), LI_SHADER_CLASS_TRANSPARENCY)->name);
    // A name longer than its buffer of 30 characters is cut and reported.
    State3D* wide =
        NewRgbStateWith3D(-1000000000, -1000000000, -1000000000, "none", "matte", "none");
    // Each number takes 11 characters, 33 for the three, which is already too long. The cut keeps
    // 29 characters and leaves the last place for the terminating null.
    EXPECT_EQ(29u, std::string(wide->name).size());
    EXPECT_TRUE(Reported("mSafeSPrintf"));
}

// The average colour: each component times 255, truncated.
TEST_F(StatesTest, MaterialColoursAreTruncatedToBytes)
{
    State3D* state = NewMaterial3D("plain", "none", "matte", "none");
    struct Case {
        std::array<float, 3> colour;
        rgb want;
    } cases[] = {
        {{0.5f, 0.25f, 1.0f}, MakeRgb(127, 63, 255)},
        {{0.0f, 0.999f, 0.004f}, MakeRgb(0, 254, 1)},
        {{1.0f, 1.0f, 1.0f}, MakeRgb(255, 255, 255)},
    };
    // The averages are planted in the scene by hand. 0.5 gives 127.5 and becomes 127, 0.25 gives
    // 63.75 and becomes 63, and 0.999 gives 254.745 and becomes 254; rounding would give 128, 64
    // and 255.
    for (const Case& c : cases) {
        Scene().averageColours[state->material] = c.colour;
        rgb out = 0;
        EXPECT_EQ(1, GetMaterialRGB3D(state->material, &out));
        EXPECT_EQ(c.want, out);
    }
    // Starts from a recognisable value to show that a failed read leaves the caller's colour as it
    // was.
    rgb untouched = 0x123456;
    EXPECT_EQ(0, GetMaterialRGB3D(0, &untouched));
    EXPECT_EQ(0x123456u, untouched);
}

TEST_F(StatesTest, PrimitivesFindTheirStateButNotImportedMaterials)
{
    // The two meshes share one unit square, so what differs between them below comes from the
    // material calls and not from the geometry.
    float square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const int32_t sizes[1] = {4};
    const int32_t indices[4] = {0, 1, 2, 3};
    Obj3D a = PolygonMesh3D(1, sizes, indices, square);
    Obj3D b = PolygonMesh3D(1, sizes, indices, square);
    ASSERT_NE(0u, a);
    EXPECT_EQ(nullptr, GetPrimState3D(a));
    // Oak is asked for through DravikQ5 but belongs to the root, so the primitive must point to
    // the same record that a root lookup gives.
    PutPrimState3D(a, "DravikQ5", "Oak", 0);
    EXPECT_EQ(FindState3D("", "Oak", 0), GetPrimState3D(a));
    EXPECT_EQ(0, HasDefaultMaterial3D(a));
    EXPECT_EQ(1, HasDefaultMaterial3D(b));
    const float colours[9] = {0, 0, 0, 0.2f, 0.4f, 0.6f, 1, 1, 1};
    // A Phong material is put on the primitive directly. It is no longer the default material, yet
    // no state record belongs to it, so the state stays null.
    PutPrimPhong3D(b, colours, 0.5, 10);
    EXPECT_EQ(nullptr, GetPrimState3D(b));
    EXPECT_EQ(0, HasDefaultMaterial3D(b));
    // A null material name creates no shader; an empty name still does.
    State3D* partial = NewMaterial3D("plain", nullptr, "", "none");
    EXPECT_EQ(nullptr, ShaderOf(partial, LI_SHADER_CLASS_TRANSPARENCY));
    ASSERT_NE(nullptr, ShaderOf(partial, LI_SHADER_CLASS_REFLECTANCE));
    EXPECT_EQ("", ShaderOf(partial, LI_SHADER_CLASS_REFLECTANCE)->name);
}

// A kit failure while a state is freed shows on the debug console with the call, and the
// record is freed all the same.
TEST_F(StatesTest, KitFailuresAreReportedWithTheirCall)
{
    State3D* state = NewRgbState3D(1, 2, 3);
    // Destroys the material behind the record's back, so that FreeState3D hands the kit a handle
    // that is no longer valid and its own destroy call fails.
    LW_CALL(LiMaterialDestroy, state->material);
    FreeState3D(state);
    // Exactly one report, checked with an assertion because the next lines index the list.
    ASSERT_EQ(1u, Scene().statusReports.size());
    EXPECT_NE(std::string::npos, Scene().statusReports[0].find("LI_STATUS_INVALID_CALL"));
    // The report quotes the call as written in the kernel, with the name of its argument and not
    // its value.
    EXPECT_NE(std::string::npos, Scene().statusReports[0].find("mLiMaterialDestroy(m)"));
}

TEST_F(StatesTest, WithoutTheKitStatesAreRecordsWithoutMaterials)
{
    // With the kit unbound a lookup still builds, names and caches its record, and the material
    // handle is simply 0.
    Scene().bound = false;
    State3D* birch = FindState3D("DravikQ5", "Birch", 0);
    ASSERT_NE(nullptr, birch);
    EXPECT_EQ(0u, birch->material);
    EXPECT_EQ(birch, FindState3D("", "Birch", 0));
    State3D* rgbState = NewRgbState3D(1, 2, 3);
    EXPECT_EQ(0u, rgbState->material);
    // Both releases have to cope with records whose material handle is 0.
    FreeStates3D();
    ReleaseMaterials3D();
    EXPECT_EQ(0, IsSharedState3D(birch));
}

}  // namespace
