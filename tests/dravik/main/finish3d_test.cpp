// The finishes' 3D materials, built by the 3D kernel's state cache on the scene kit: the shader
// names and every argument of each state with the transparency flag clear and set, in the
// settings "Speed" and "Quality"; the shared birch of "Speed", the chrome mirror effect written
// on its first use, and the states made again after a renderer restart.
#include "dravik/main/finish3d.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "tests/support/app_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/t3d/scenetest.h"

namespace {

// SetUp writes ZR_BASE and ZR_HOME under this key and TearDown deletes it with everything below
// it.
constexpr const char* kAppPaths =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_dravik.exe";

// The finishes as the firm gives them: the four shaders, whether the transparency follows the
// flag (F), also with the half colour (H) or is always "plain" (P), and every argument, shader by
// shader (c colour, t transparency, r reflectance, d displacement).
const char* const kSpeed[] = {
    "DravikMetalBlue|plain|H|metal|none|c:colour=0.1 0.1 0.5;r:roughness=0.1;r:specular "
    "factor=1;r:ambient factor=0.1",
    "DravikMetalWhite|plain|H|plastic|none|c:colour=0.95 0.95 0.95;r:ambient factor=0.1",
    "DravikFiguredGlass|plain|P|glass|casting|c:colour=0.5 0.5 0.5;d:scale=0.01;d:dented "
    "scale=0.01;d:dented threshold=1;d:casting amplitude=0.08;r:specular factor=1;r:mirror "
    "factor=0;r:transmission factor=0.8;r:roughness=0.3;r:refraction=1.05;t:colour=0.3 0.3 0.3",
    "DravikSatinZink|plain|H|metal|none|c:colour=1.9 1.9 2;r:roughness=0.1;r:specular "
    "factor=0.5;r:ambient factor=0.1",
    "DravikTransparentPlastic|plain|F|plastic|none|c:colour=0.95 0.95 0.95;t:colour=0.95 0.95 "
    "0.95;r:specular factor=1;r:roughness=0.2;r:transmission factor=0.2;r:mirror factor=0.1",
    "DravikBluePlastic|plain|F|plastic|none|c:colour=0.25 0.25 1.8;t:colour=0.25 0.25 "
    "1.8;r:specular factor=0.9;r:roughness=0.2;r:transmission factor=0.2;r:mirror factor=0.01",
    "DravikOrangePlastic|plain|F|plastic|none|c:colour=5.1 0.74 0;t:colour=5.1 0.74 0;r:specular "
    "factor=1;r:roughness=0.1;r:transmission factor=0.2;r:mirror factor=0.1",
    "DravikGreenPlastic|plain|F|plastic|none|c:colour=1 2 1;t:colour=1 2 1;r:specular "
    "factor=0.9;r:roughness=0.1;r:transmission factor=0.2;r:mirror factor=0.01",
    "DravikYellowPlastic|plain|F|plastic|none|c:colour=2.55 2.48 0;t:colour=2.55 2.48 0;r:specular "
    "factor=1;r:roughness=0.1;r:transmission factor=0.2;r:mirror factor=0.01",
    "DravikDummy|simple wood|H|matte|none|c:light wood colour=0.760784 0.376471 0.321569;c:dark "
    "wood colour=0.639216 0.313725 0.266667;c:scale=0.015;c:point on axis=-0.07 -0.2 "
    "0.01;c:noise=1;c:axis direction=0.1 0.8 0",
    "DravikBirchVaneerHorizontal|simple wood|H|matte|none|c:light wood colour=0.92 0.84 "
    "0.69;c:dark wood colour=0.94 0.86 0.71;c:scale=0.1;c:point on axis=0 -1.5 0.5",
    "DravikBirchVaneerVertical|simple wood|H|matte|none|c:light wood colour=0.92 0.84 0.69;c:dark "
    "wood colour=0.94 0.86 0.71;c:scale=0.1;c:point on axis=0 -1.5 0.5",
    "DravikChrome|plain|H|chrome 2D|none|c:colour=0.1 0.1 0.1;r:roughness=0.1;r:specular "
    "factor=1;r:ambient factor=0.1;r:diffuse factor=1.5",
    "DravikClearGlass|plain|F|glass|none|c:colour=0.8 0.8 0.8;r:specular factor=0.6;r:transmission "
    "factor=0.9;r:mirror factor=0.3;r:roughness=0.1;r:refraction=1.462",
    "DravikBlackFoil|simple wood|H|matte|none|c:light wood colour=0.025 0.015 0.02;c:dark wood "
    "colour=0.02 0.01 0.015;c:scale=0.02;c:point on axis=0 -1.5 0.5",
    "DravikGreenGlass|plain|F|metal|none|c:colour=0.165 0.24 0.165;r:specular factor=0.6;r:mirror "
    "factor=0.8;r:roughness=0.5;t:colour=0.9 0.75 0.9",
    "DravikMilkGlass|plain|F|plain|none|c:colour=0.8 0.8 0.8",
    "DravikPralveRed|plain|H|metal|none|c:colour=1 0.05 0.05;r:roughness=0.1;r:specular "
    "factor=1;r:ambient factor=0.1",
    "DravikBlackGlass|plain|F|metal|none|c:colour=0.04 0.04 0.04;r:specular "
    "factor=0.6;r:roughness=0.5",
    "DravikCherryVeneer|wood|H|plastic|none|c:pattern scale=0.085;c:wood colour=0.83 0.66 "
    "0.43;c:ring colour=0.78 0.58 0.36;c:ring width=0.16;c:ring fuzz in=0.75;c:ring fuzz "
    "out=0.3;c:gnarl=0.1;c:grain=0.6;c:grain colour=0.7 0.55 0.35;c:ring fuzz grain=0.5;c:grain "
    "scale=0.15",
    "DravikWengeLaminate|oak|H|plastic|none|c:pattern scale=0.015;c:wood colour=0.4 0.31 "
    "0.21;c:ring colour=0.27 0.21 0.15;c:ring width=0.3;c:ring fuzz in=0.8;c:ring fuzz "
    "out=0.04;c:gnarl=0.2;c:grain=0.6;c:grain colour=0.3 0.18 0.06;c:ring fuzz grain=0.4;c:grain "
    "scale=0.1",
    "DravikWalnutVeneer|wood|H|matte|none|c:scale=0.01;c:wood colour=0.58 0.45 0.28;c:ring "
    "colour=0.5 0.33 0.22;c:ring width=0.1;c:ring fuzz in=0.2;c:ring fuzz "
    "out=0.2;c:gnarl=0.1;c:grain=0.2;c:grain colour=0.4 0.25 0.12;c:ring fuzz grain=0.02;c:grain "
    "scale=0.1",
};
// "Quality" changes three of them; "Speed" birch is the shared Birch (its arguments above).
const char* const kQuality[] = {
    "DravikBirchVaneerHorizontal|birch|F|matte|none|c:ring colour=0.93 0.79 0.43;c:wood "
    "colour=0.98 0.85 0.63;c:grain colour=0.78 0.75 0.33",
    "DravikBirchVaneerVertical|birch|F|matte|none|c:ring colour=0.93 0.79 0.43;c:wood colour=0.98 "
    "0.85 0.63;c:grain colour=0.78 0.75 0.33;c:trunk direction=0 0 1",
    "DravikChrome|plain|H|conductor|casting|d:scale=0.01;d:dented scale=0.01;d:dented "
    "threshold=1;d:casting amplitude=0.01;c:colour=0.15 0.15 0.15;r:ambient factor=0.1;r:diffuse "
    "factor=0.01;r:specular factor=1;r:mirror factor=0.4;r:roughness=0.1;r:refraction "
    "red=0.186;r:refraction green=0.186;r:refraction blue=0.186;r:absorption "
    "red=1.897;r:absorption green=1.897;r:absorption blue=1.897",
};

// One line of the tables above, taken apart. The shaders stand in the order colour, transparency,
// reflectance, displacement; the second stays empty because Check works out its name from the
// transparency letter and the flag.
struct Expected {
    std::string name, shaders[4];
    char transparency;
    std::map<std::string, std::string> args;  // "c:colour" -> "0.1 0.1 0.5"
};

// Splits at each separator. Empty parts in the middle are kept, but an empty text gives no parts
// and a separator at the very end adds none.
std::vector<std::string> Split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) parts.push_back(part);
    return parts;
}

// Expects six fields and does not check for them. In "DravikMetalBlue|plain|H|metal|none|..."
// field 1 is the colour shader, 2 the transparency letter, 3 and 4 the reflectance and
// displacement shaders and 5 the arguments. A new line in the tables has to keep this form.
Expected Parse(const char* line)
{
    std::vector<std::string> f = Split(line, '|');
    Expected e {f[0], {f[1], "", f[3], f[4]}, f[2][0], {}};
    for (const std::string& a : Split(f[5], ';')) {
        // The name is what stands before the equals sign and may contain blanks, as in "r:specular
        // factor"; the class letter stays part of it.
        const size_t eq = a.find('=');
        e.args[a.substr(0, eq)] = a.substr(eq + 1);
    }
    return e;
}

// Fixture that runs the real state cache on the recording scene kit, with a temporary directory as
// base and home, so that preferences are written there and each test starts without any.
class DravikFinish3DTest : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        ASSERT_TRUE(WriteAppPaths(kAppPaths, {{"ZR_BASE", dir_.text()}, {"ZR_HOME", dir_.text()}}));
        // Forgets the environment and home directories read earlier, so that the values just
        // written are the ones used.
        ZrFreeEnv();
        FreeHomeDirs();
        // Builds the chain from DravikMain over StdCommon to the root package, whose name is
        // empty. The shared Birch belongs to the root and is reached through this chain.
        PutRSPkg("", nullptr);
        PutRSPkg("StdCommon", "");
        PutRSPkg("DravikMain", "StdCommon");
        // The kernel's tables have to exist before the package puts its constructors into them.
        InitStates3D();
        DravikRegisterMaterialStates();
    }
    void TearDown() override
    {
        // Preferences live for the whole program; a setting or mirror effect left behind would
        // change the materials of the next test.
        FreePrefs();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        // Check leaves the flag as its last call set it, which is 1 after the loops over both
        // flags, so it is cleared for the next test.
        SetSeeThrough3D(0);
        SceneKitTest::TearDown();
    }

    // Goes from the state to its material and on to the shader of one class, and gives null if any
    // of the three is missing.
    static KitObject* ShaderOf(const State3D* state, uint32_t shaderClass)
    {
        KitObject* m = state ? Scene().Find(state->material) : nullptr;
        // The count is asked first because indexing a map with a missing key would insert an empty
        // entry into the recorded material.
        return m && m->shaders.count(shaderClass) ? Scene().Find(m->shaders[shaderClass]) : nullptr;
    }

    static std::string Value(const LiTypedValue& v)
    {
        char text[80];
        // Anything that is not a single float is read as a triple, so an argument of another type
        // would need a branch of its own.
        if (v.type == LI_TYPE_FLOAT)
            std::snprintf(text, sizeof text, "%g", v.value.real);
        else
            std::snprintf(text, sizeof text, "%g %g %g", v.value.triple[0], v.value.triple[1],
                          v.value.triple[2]);
        return text;
    }

    // Every argument recorded on the state's four shaders.
    static std::map<std::string, std::string> Recorded(const State3D* state)
    {
        std::map<std::string, std::string> args;
        const std::pair<char, uint32_t> classes[] = {{'c', LI_SHADER_CLASS_COLOUR},
                                                     {'t', LI_SHADER_CLASS_TRANSPARENCY},
                                                     {'r', LI_SHADER_CLASS_REFLECTANCE},
                                                     {'d', LI_SHADER_CLASS_DISPLACEMENT}};
        // The letter in front keeps equal names apart: DravikBluePlastic has a colour in both its
        // colour and its transparency shader, recorded as "c:colour" and "t:colour".
        for (auto [letter, shaderClass] : classes)
            if (KitObject* shader = ShaderOf(state, shaderClass))
                for (const auto& [name, value] : shader->args)
                    args[std::string(1, letter) + ":" + name] = Value(value);
        return args;
    }

    // The state built now against the expected one for the flag.
    void Check(const Expected& e, int32_t flag)
    {
        SCOPED_TRACE(e.name + (flag ? " see-through" : ""));
        // The flag is set before the lookup because a state is built when it is first asked for,
        // and it is also passed to FindState3D as part of the request.
        SetSeeThrough3D(flag);
        State3D* state = FindState3D("DravikMain", e.name.c_str(), flag);
        ASSERT_NE(state, nullptr);
        // The letter P gives "plain" with either flag; F and H give "plain" only when the flag is
        // set and "none" otherwise.
        const char* transparency = e.transparency == 'P' || flag ? "plain" : "none";
        const uint32_t classes[] = {LI_SHADER_CLASS_COLOUR, LI_SHADER_CLASS_TRANSPARENCY,
                                    LI_SHADER_CLASS_REFLECTANCE, LI_SHADER_CLASS_DISPLACEMENT};
        for (int i = 0; i < 4; ++i) {
            KitObject* shader = ShaderOf(state, classes[i]);
            ASSERT_NE(shader, nullptr) << i;
            EXPECT_EQ(shader->name, i == 1 ? std::string(transparency) : e.shaders[i]) << i;
        }
        std::map<std::string, std::string> want = e.args;
        // Only H gains an argument with the flag. The t arguments of an F finish are expected with
        // the flag clear too, when its transparency shader is "none".
        if (flag && e.transparency == 'H') want["t:colour"] = "0.5 0.5 0.5";
        const std::map<std::string, std::string> got = Recorded(state);
        // Equal sizes together with the search for each wanted name also rule out arguments that
        // nobody expects.
        EXPECT_EQ(got.size(), want.size());
        for (const auto& [name, value] : want) {
            auto found = got.find(name);
            ASSERT_NE(found, got.end()) << name;
            // Compared as numbers with a tolerance, since the recorded values have passed through
            // float and six printed digits.
            std::vector<std::string> a = Split(value, ' '), b = Split(found->second, ' ');
            ASSERT_EQ(a.size(), b.size()) << name;
            for (size_t k = 0; k < a.size(); ++k)
                EXPECT_NEAR(std::stod(a[k]), std::stod(b[k]), 1e-5) << name;
        }
    }

    // As a member it is made before SetUp and removed after TearDown, so the directory exists as
    // long as the code under test may write to it.
    TempDir dir_ {"dravik-finish3d"};
};

TEST_F(DravikFinish3DTest, TheTwentyTwoFinishesAreRegisteredInTheirOrder)
{
    int32_t count = 0;
    const char* const* names = DravikGetMaterialStateNames(&count);
    // This check is fatal because the loop below uses the count as an index into kSpeed, which has
    // 22 lines.
    ASSERT_EQ(count, 22);
    for (int32_t i = 0; i < count; ++i) EXPECT_EQ(Parse(kSpeed[i]).name, names[i]);
}

TEST_F(DravikFinish3DTest, EveryStateHasItsShadersAndArgumentsAtSpeed)
{
    // The setting is read while a state is being built, so it has to be in place before the first
    // lookup.
    PutPrefSTR("DravikMain", "3DSetting", "Speed");
    for (int32_t flag : {0, 1})
        for (const char* line : kSpeed) Check(Parse(line), flag);
    // Building all 44 states, 22 for each flag, must not report a problem.
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DravikFinish3DTest, QualityChangesTheBirchVeneersAndChromeForStatesBuiltAfterwards)
{
    PutPrefSTR("DravikMain", "3DSetting", "Speed");
    // At speed both veneers are the package chain's shared Birch.
    State3D* birch = FindState3D("", "Birch", 0);
    // The same pointer, not just equal arguments: both veneers share one state.
    EXPECT_EQ(FindState3D("DravikMain", "DravikBirchVaneerHorizontal", 0), birch);
    EXPECT_EQ(FindState3D("DravikMain", "DravikBirchVaneerVertical", 0), birch);
    PutPrefSTR("DravikMain", "3DSetting", "Quality");
    // The value that the chrome line of kQuality expects as its mirror factor.
    PutPrefREAL("DravikMain", "ChromeMirrorEffect", 0.4);
    // A state built before keeps its form until the states are made anew.
    EXPECT_EQ(FindState3D("DravikMain", "DravikBirchVaneerVertical", 0), birch);
    // From here on `birch` points to a state that has been freed and must not be used. The next
    // lookups build the states with the new setting.
    FreeStates3D();
    for (int32_t flag : {0, 1})
        for (const char* line : kQuality) Check(Parse(line), flag);
}

TEST_F(DravikFinish3DTest, AFirstQualityChromeWritesTheMirrorEffectZero)
{
    PutPrefSTR("DravikMain", "3DSetting", "Quality");
    // The test means something only if the preference does not exist yet, so finding it already
    // there stops the test.
    ASSERT_FALSE(HasPref("DravikMain", "ChromeMirrorEffect"));
    State3D* chrome = FindState3D("DravikMain", "DravikChrome", 0);
    ASSERT_NE(chrome, nullptr);
    // Indexing the map with a missing name gives an empty text, so a material without this
    // argument fails the comparison instead of crashing.
    EXPECT_EQ(Recorded(chrome)["r:mirror factor"], "0");
    EXPECT_TRUE(HasPref("DravikMain", "ChromeMirrorEffect"));
    EXPECT_EQ(GetPrefREAL("DravikMain", "ChromeMirrorEffect"), 0);
    // Saved with the preferences.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GetUserDataDir()) / "pref.dat"));
}

TEST_F(DravikFinish3DTest, ARendererRestartMakesTheStatesAgain)
{
    // The same function that SetUp calls is hooked in to run after each restart; without it the
    // lookup after Reset3D would find no constructor for the finish.
    AddPostReset3D(&DravikRegisterMaterialStates);
    PutPrefSTR("DravikMain", "3DSetting", "Speed");
    State3D* before = FindState3D("DravikMain", "DravikMetalBlue", 0);
    ASSERT_NE(before, nullptr);
    // New materials are counted, since comparing the two state pointers would prove little: a new
    // state may be given the address of the old one.
    const int materials = Scene().Count("LiMaterialCreate");
    Reset3D();
    // The restart dropped the package's constructors with the kernel's tables; they are back.
    State3D* after = FindState3D("DravikMain", "DravikMetalBlue", 0);
    ASSERT_NE(after, nullptr);
    EXPECT_GT(Scene().Count("LiMaterialCreate"), materials);
    // The state made after the restart must have the full set of shaders and arguments, not merely
    // exist.
    Check(Parse(kSpeed[0]), 0);
    EXPECT_FALSE(Reported("state DravikMetalBlue not defined"));
}

}  // namespace
