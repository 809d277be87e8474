// Lights, backgrounds, foregrounds and fog: what each maker hands the kit, in order, and the
// scene state around them (light list, offset, ambient light, current background).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kernel/basic/colour.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/lwdll.h"
#include "tests/t3d/reckit.h"

namespace {

// The makers take angles in radians and hand the kit degrees, so the expectations redo that step
// with this value: 0.5 becomes 0.5 * 180 / kPi, about 28.65.
constexpr double kPi = 3.141592653589793;

// The kit behind Kit() writes each call as one line of text, so a maker is tested by comparing
// lines instead of looking at a rendered scene. Tests that only read those lines go through Made;
// tests that hold on to light or background handles call the makers directly, because Made winds
// the handle counter back and a later shader could get a number already in use.
class LightTest : public KitTest {
protected:
    // The log of one maker called on a fresh kit.
    std::vector<std::string> Made(const std::function<void()>& maker)
    {
        // What ran before, such as an earlier row of a table, must not show up in this maker's
        // log.
        Kit().log.clear();
        // Handles then come out the same whatever was made earlier. The image backgrounds rely on
        // it: their shader takes 100 and the image read next takes 101, which is the "handle 101"
        // they expect.
        Kit().nextHandle = 100;
        maker();
        return Kit().log;
    }
};

// A float argument as the kit sees it: the double turned into a 32-bit float.
std::string F(double x) { return FormatNumber(static_cast<float>(x)); }
// The shader stands here by its name, not its handle, and the value must already carry its type
// word, as in "float 2.5" or "point(1, 2, 3)". A maker that passes the right number as the wrong
// type therefore fails the comparison.
std::string Set(const std::string& shader, const std::string& argument, const std::string& value)
{
    return "LiShaderSetArg(" + shader + ", \"" + argument + "\", " + value + ")";
}
// Takes channels as fractions, not as 0 to 255. Callers divide a stored channel by 256 themselves,
// while colours given as fractions, such as the 0.8 of light grey, go in unchanged.
std::string Colour(double r, double g, double b)
{
    return "colour(" + F(r) + ", " + F(g) + ", " + F(b) + ")";
}

// One row: the text shown when it fails, the call to run, and the complete log expected from it,
// starting with the creation of the shader.
struct MakerCase {
    const char* what;
    std::function<void()> make;
    std::vector<std::string> calls;
};

// Whole logs are compared, so an extra, missing or swapped call fails a row even when every value
// is right. A new argument in a maker needs its line here at the same position.
TEST_F(LightTest, EveryMakerHandsTheKitItsArgumentsInItsOrder)
{
    const rgb orange = MakeRgb(255, 128, 0);
    const std::string cone = "float " + F(0.5 * 180.0 / kPi);
    // Channels are divided by 256, not 255, so 255 gives 0.99609375 and 128 gives exactly 0.5. A
    // full channel never reaches 1 this way.
    const std::string orangeColour = Colour(255 / 256.0, 128 / 256.0, 0.0);
    // This is the white that comes from a stored colour. The white background differs, since it
    // passes exact ones.
    const std::string white256 = Colour(255 / 256.0, 255 / 256.0, 255 / 256.0);
    // In the spot rows the last two arguments are independent: the first switches shadows on or
    // off, the second picks shadow type 2 instead of 1. The second sharp row keeps shadows on, the
    // first has them off, yet both get type 2. Lamp spots add a softness of 6 only with type 1,
    // and always a beam distribution, but no intensity units or scattering. The named makers take
    // no shadow switches and behave like the soft rows with shadows on.
    const MakerCase cases[] = {
        {"scene spot light",
         [&] { NewSpotLight3D(1, 2, 3, 4, 5, 6, 0.5, 2.5, orange, 512, 1, 0); },
         {"LiShaderCreate(0x50008, \"spot\")", Set("spot", "shadow type", "enum 1"),
          Set("spot", "intensity units", "enum 0"), Set("spot", "location", "point(1, 2, 3)"),
          Set("spot", "to", "point(4, 5, 6)"), Set("spot", "cone angle", cone),
          Set("spot", "intensity", "float 2.5"), Set("spot", "shadows", "bool 1"),
          Set("spot", "scattering", "bool 0"), Set("spot", "shadow resolution", "int 512"),
          Set("spot", "fall off", "enum 2"), Set("spot", "colour", orangeColour)}},
        {"sharp scene spot light",
         [&] { NewSpotLight3D(1, 2, 3, 4, 5, 6, 0.5, 2.5, orange, 512, 0, 1); },
         {"LiShaderCreate(0x50008, \"spot\")", Set("spot", "shadow type", "enum 2"),
          Set("spot", "intensity units", "enum 0"), Set("spot", "location", "point(1, 2, 3)"),
          Set("spot", "to", "point(4, 5, 6)"), Set("spot", "cone angle", cone),
          Set("spot", "intensity", "float 2.5"), Set("spot", "shadows", "bool 0"),
          Set("spot", "scattering", "bool 0"), Set("spot", "shadow resolution", "int 512"),
          Set("spot", "fall off", "enum 2"), Set("spot", "colour", orangeColour)}},
        {"lamp spot light",
         [&] { NewLampSpotLight3D(1, 2, 3, 4, 5, 6, 0.5, 2.5, orange, 512, 1, 0); },
         {"LiShaderCreate(0x50008, \"spot\")", Set("spot", "shadow type", "enum 1"),
          Set("spot", "shadow softness", "float 6"), Set("spot", "location", "point(1, 2, 3)"),
          Set("spot", "to", "point(4, 5, 6)"), Set("spot", "cone angle", cone),
          Set("spot", "intensity", "float 2.5"), Set("spot", "shadows", "bool 1"),
          Set("spot", "shadow resolution", "int 512"), Set("spot", "fall off", "enum 2"),
          Set("spot", "beam distribution", "float 0.5"), Set("spot", "colour", orangeColour)}},
        {"sharp lamp spot light",
         [&] { NewLampSpotLight3D(1, 2, 3, 4, 5, 6, 0.5, 2.5, orange, 512, 1, 1); },
         {"LiShaderCreate(0x50008, \"spot\")", Set("spot", "shadow type", "enum 2"),
          Set("spot", "location", "point(1, 2, 3)"), Set("spot", "to", "point(4, 5, 6)"),
          Set("spot", "cone angle", cone), Set("spot", "intensity", "float 2.5"),
          Set("spot", "shadows", "bool 1"), Set("spot", "shadow resolution", "int 512"),
          Set("spot", "fall off", "enum 2"), Set("spot", "beam distribution", "float 0.5"),
          Set("spot", "colour", orangeColour)}},
        {"named spot light",
         [&] { NewNamedSpotLight3D(1, 2, 3, 4, 5, 6, 0.5, 2.5, "Red", 256); },
         {"LiShaderCreate(0x50008, \"spot\")", Set("spot", "shadow type", "enum 1"),
          Set("spot", "shadow softness", "float 6"), Set("spot", "location", "point(1, 2, 3)"),
          Set("spot", "to", "point(4, 5, 6)"), Set("spot", "cone angle", cone),
          Set("spot", "intensity", "float 2.5"), Set("spot", "shadows", "bool 1"),
          Set("spot", "shadow resolution", "int 256"), Set("spot", "fall off", "enum 2"),
          Set("spot", "beam distribution", "float 0.5"),
          Set("spot", "colour", Colour(212 / 256.0, 151 / 256.0, 151 / 256.0))}},
        {"distant light",
         [&] { NewDistantLight3D(0, 0.5, -1, 1.5, 0xFFFFFF, 1024, 1, 1); },
         {"LiShaderCreate(0x50008, \"distant\")", Set("distant", "shadow type", "enum 2"),
          Set("distant", "location", "point(0, 0, 0)"), Set("distant", "to", "point(0, 0.5, -1)"),
          Set("distant", "shadow quality", "int 7"), Set("distant", "intensity", "float 1.5"),
          Set("distant", "shadow resolution", "int 1024"), Set("distant", "shadows", "bool 1"),
          Set("distant", "colour", white256)}},
        {"point light",
         [&] { NewPointLight3D(1, 2, 3, 2, orange, 256, 1, 0); },
         {"LiShaderCreate(0x50008, \"point\")", Set("point", "shadow type", "enum 1"),
          Set("point", "shadow softness", "float 4"), Set("point", "shadow type", "enum 1"),
          Set("point", "location", "point(1, 2, 3)"), Set("point", "intensity", "float 2"),
          Set("point", "shadows", "bool 1"), Set("point", "shadow resolution", "int 256"),
          Set("point", "colour", orangeColour)}},
        {"sharp point light: shadow type 1 in the end, no softness",
         [&] { NewPointLight3D(1, 2, 3, 2, orange, 256, 1, 1); },
         {"LiShaderCreate(0x50008, \"point\")", Set("point", "shadow type", "enum 2"),
          Set("point", "shadow type", "enum 1"), Set("point", "location", "point(1, 2, 3)"),
          Set("point", "intensity", "float 2"), Set("point", "shadows", "bool 1"),
          Set("point", "shadow resolution", "int 256"), Set("point", "colour", orangeColour)}},
        {"named point light",
         [&] { NewNamedPointLight3D(1, 2, 3, 2, "Blue"); },
         {"LiShaderCreate(0x50008, \"point\")", Set("point", "shadow type", "enum 1"),
          Set("point", "shadow softness", "float 4"), Set("point", "shadow type", "enum 1"),
          Set("point", "location", "point(1, 2, 3)"), Set("point", "intensity", "float 2"),
          Set("point", "shadows", "bool 1"), Set("point", "shadow resolution", "int 256"),
          Set("point", "colour", Colour(135 / 256.0, 177 / 256.0, 248 / 256.0))}},
        {"goniometric light",
         [&] { NewGoniometricLight3D("lamp.ies", 1, 2, 3, 4, 5, 6, 7, 8, 9, 3); },
         {"LiShaderCreate(0x50008, \"goniometric\")",
          Set("goniometric", "location", "point(1, 2, 3)"),
          Set("goniometric", "to", "point(4, 5, 6)"),
          Set("goniometric", "equator zero", "point(7, 8, 9)"),
          Set("goniometric", "intensity units", "enum 3"),
          Set("goniometric", "intensity", "float 3"), Set("goniometric", "shadows", "bool 1"),
          Set("goniometric", "file name", "text \"lamp.ies\"")}},
        {"ambient light",
         [&] { InitAmbientLight3D(); },
         {"LiShaderCreate(0x50008, \"ambient\")", Set("ambient", "intensity", "float 2.8"),
          Set("ambient", "colour", white256)}},
        {"colour background",
         [&] { NewColourBackground3D(MakeRgb(0, 128, 255)); },
         {"LiShaderCreate(0x50007, \"plain\")",
          Set("plain", "colour", Colour(0.0, 128 / 256.0, 255 / 256.0))}},
        {"white background",
         [&] { NewWhiteBackground3D(); },
         {"LiShaderCreate(0x50007, \"plain\")", Set("plain", "colour", "colour(1, 1, 1)")}},
        {"light grey background",
         [&] { NewLightGreyBackground3D(); },
         {"LiShaderCreate(0x50007, \"plain\")", Set("plain", "colour", Colour(0.8, 0.8, 0.8))}},
        {"clear sky background",
         [&] { NewClearSkyBackground3D(); },
         {"LiShaderCreate(0x50007, \"plain\")", Set("plain", "colour", Colour(0.6, 0.7, 1.0))}},
        {"clouds background",
         [&] { NewCloudsBackground3D(3); },
         {"LiShaderCreate(0x50007, \"clouds\")",
          Set("clouds", "background colour", Colour(0.3, 0.4, 1.0)),
          Set("clouds", "scale", "float 2"), Set("clouds", "detail", "int 3")}},
        {"graduated background",
         [&] { NewGraduatedBackground3D(); },
         {"LiShaderCreate(0x50007, \"graduated\")",
          Set("graduated", "top colour", Colour(0.6, 0.7, 1.0)),
          Set("graduated", "bottom colour", Colour(0.8, 0.3, 0.5))}},
        {"no background", [&] { NewNoBackground3D(); }, {"LiShaderCreate(0x50007, \"none\")"}},
        {"image background",
         [&] { NewImageBackground3D("sky.tga"); },
         {"LiShaderCreate(0x50007, \"image\")", "LiImageRead(\"sky.tga\")",
          Set("image", "image", "handle 101")}},
        {"scaled image background",
         [&] { NewScaledImageBackground3D("sky.tga", 30, 0.5, 1); },
         {"LiShaderCreate(0x50007, \"scaled image\")", "LiImageRead(\"sky.tga\")",
          Set("scaled image", "image", "handle 101"), Set("scaled image", "keep aspect", "bool 1"),
          Set("scaled image", "rotation", "float 30"),
          Set("scaled image", "softness", "float 0.5")}},
        {"no foreground", [&] { NewNoForeground3D(); }, {"LiShaderCreate(0x50006, \"none\")"}},
        {"snow",
         [&] { NewSnowForeground3D("Red"); },
         {"LiShaderCreate(0x50006, \"snow\")", Set("snow", "flake colour", Colour(0.9, 0.3, 0.3))}},
        {"fog",
         [&] { NewFogForeground3D("Green", 10, 0.5, 1); },
         {"LiShaderCreate(0x50006, \"fog\")", Set("fog", "ignore background", "bool 1"),
          Set("fog", "distance", "float 10"), Set("fog", "max density", "float 0.5"),
          Set("fog", "fog colour", Colour(0.3, 0.77, 0.3))}},
        {"ground fog",
         [&] { NewGroundFogForeground3D("Yellow", 10, 0.5, 2, 0); },
         {"LiShaderCreate(0x50006, \"ground fog\")", Set("ground fog", "fog distance", "float 10"),
          Set("ground fog", "fog height", "float 2"), Set("ground fog", "max density", "float 0.5"),
          Set("ground fog", "ground normal", "vector(0, 0, -1)"),
          Set("ground fog", "ignore background", "bool 0"),
          Set("ground fog", "fog colour", Colour(0.9, 0.85, 0.45))}},
        {"light scattering",
         [&] { NewScatteringForeground3D(0.2); },
         {"LiShaderCreate(0x50006, \"light scattering\")",
          Set("light scattering", "samples", "int 10"),
          Set("light scattering", "fog density", "float " + F(0.2))}},
        {"turbulent medium: two shaders",
         [&] { NewMediumForeground3D("turbulent", 0.3); },
         {"LiShaderCreate(0x50006, \"scattering medium\")",
          "LiShaderCreate(0x50001, \"turbulent\")",
          Set("scattering medium", "density shader", "shader turbulent"),
          Set("scattering medium", "medium density", "float " + F(0.3))}},
        {"blue marble medium",
         [&] { NewMediumForeground3D("blue marble", 0.3); },
         {"LiShaderCreate(0x50006, \"scattering medium\")",
          "LiShaderCreate(0x50001, \"blue marble\")",
          Set("scattering medium", "density shader", "shader blue marble"),
          Set("scattering medium", "medium density", "float " + F(0.3))}},
        {"unknown medium: no density shader",
         [&] { NewMediumForeground3D("calm", 0.3); },
         {"LiShaderCreate(0x50006, \"scattering medium\")",
          Set("scattering medium", "medium density", "float " + F(0.3))}},
    };
    // The rows hold lambdas that capture the local orange by reference, so they have to run while
    // this test's scope is alive. EXPECT lets the remaining rows run after a failure, and the
    // row's text tells which one it was.
    for (const MakerCase& c : cases) EXPECT_EQ(Made(c.make), c.calls) << c.what;
    // The unknown medium "calm" is among the rows, so this also fixes that such a name passes
    // without a report: the maker just leaves the density shader out. An unknown light colour, in
    // contrast, is reported.
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(Console(), "");
}

// Same angle, two makers, two results. 0.01 radians is about 0.57 degrees, which the scene light
// raises to 1; 3.2 radians is about 183.3, which it cuts to 179. The lamp light passes both on as
// they are. At 1.0 radian, about 57.3 degrees, neither limit applies and the two agree.
TEST_F(LightTest, ASceneSpotLightsConeIsKeptBetweenOneAnd179DegreesALampsIsNot)
{
    struct {
        double radians;
        std::string scene, lamp;
    } cases[] = {
        {0.01, "float 1", "float " + F(0.01 * 180 / kPi)},
        {3.2, "float 179", "float " + F(3.2 * 180 / kPi)},
        {1.0, "float " + F(180 / kPi), "float " + F(180 / kPi)},
    };
    for (const auto& c : cases) {
        Made([&] { NewSpotLight3D(0, 0, 2, 0, 0, 0, c.radians, 1, 0, 256, 1, 0); });
        // The line is picked by its beginning, so the test does not depend on where in the
        // sequence the cone angle is set. Made has emptied the log, so the entry can only come
        // from the call just above.
        EXPECT_EQ(LogFrom("LiShaderSetArg(spot, \"cone angle\"")[0],
                  Set("spot", "cone angle", c.scene));
        // The arguments are the same as for the scene light, which leaves the limit on the angle
        // as the only reason for a different cone.
        Made([&] { NewLampSpotLight3D(0, 0, 2, 0, 0, 0, c.radians, 1, 0, 256, 1, 0); });
        EXPECT_EQ(LogFrom("LiShaderSetArg(spot, \"cone angle\"")[0],
                  Set("spot", "cone angle", c.lamp));
    }
}

// Position and target move by the same amount, so a light keeps its direction. A distant light has
// only a direction, handed over as a target seen from the origin: adding the offset would turn (0,
// 0, -1) into (1, 2, 2) and point it elsewhere.
TEST_F(LightTest, TheLightOffsetMovesSpotPointAndGoniometricLightsButNotDistantOnes)
{
    PutLightOffset3D(1, 2, 3);
    std::vector<std::string> spot =
        Made([] { NewSpotLight3D(0, 0, 0, 1, 1, 1, 1, 1, 0, 256, 1, 0); });
    // Index 3 follows from the order a scene spot light uses: creation, shadow type, intensity
    // units, then location. A call added before it shifts these numbers.
    EXPECT_EQ(spot[3], Set("spot", "location", "point(1, 2, 3)"));
    EXPECT_EQ(spot[4], Set("spot", "to", "point(2, 3, 4)"));
    // The final 1 asks for the sharp kind, which sets no softness. With a soft light that extra
    // line would push the location from index 3 to index 4.
    std::vector<std::string> point = Made([] { NewPointLight3D(0, 0, 0, 1, 0, 256, 1, 1); });
    EXPECT_EQ(point[3], Set("point", "location", "point(1, 2, 3)"));
    std::vector<std::string> gonio =
        Made([] { NewGoniometricLight3D("a.ies", 0, 0, 0, 1, 1, 1, 2, 2, 2, 1); });
    EXPECT_EQ(gonio[1], Set("goniometric", "location", "point(1, 2, 3)"));
    EXPECT_EQ(gonio[2], Set("goniometric", "to", "point(2, 3, 4)"));
    // The third point has to shift along with the other two, or the lamp's distribution would turn
    // about its axis: (2, 2, 2) becomes (3, 4, 5).
    EXPECT_EQ(gonio[3], Set("goniometric", "equator zero", "point(3, 4, 5)"));
    std::vector<std::string> distant = Made([] { NewDistantLight3D(0, 0, -1, 1, 0, 256, 1, 1); });
    EXPECT_EQ(distant[2], Set("distant", "location", "point(0, 0, 0)"));
    EXPECT_EQ(distant[3], Set("distant", "to", "point(0, 0, -1)"));
}

// The flag is state of the module, not an argument of the maker, so it has to be set before the
// light is made. The table above, which never sets it, expects "bool 0" at the same place.
TEST_F(LightTest, SceneSpotLightsScatterWhileTheScatteringFlagIsSet)
{
    PutLightScattering3D(1);
    std::vector<std::string> spot =
        Made([] { NewSpotLight3D(0, 0, 2, 0, 0, 0, 1, 1, 0, 256, 1, 0); });
    EXPECT_EQ(spot[8], Set("spot", "scattering", "bool 1"));
}

// A bad name does not stop the maker. The light is still created and receives all its arguments,
// with the colour falling back to 255 in each channel, so a scene with a misspelt colour stays
// lit.
TEST_F(LightTest, AnUnknownLightColourIsReportedAndTheLightIsWhite)
{
    std::vector<std::string> spot =
        Made([] { NewNamedSpotLight3D(0, 0, 2, 0, 0, 0, 1, 1, "Mauve", 256); });
    // Both named makers set the colour last, which is why back() finds it without counting the
    // lines before it.
    EXPECT_EQ(spot.back(), Set("spot", "colour", Colour(255 / 256.0, 255 / 256.0, 255 / 256.0)));
    EXPECT_TRUE(Reported("ERROR: Invalid colour value!"));
    EXPECT_TRUE(Reported("File: \"kernel/t3d/light3d\""));
    std::vector<std::string> point = Made([] { NewNamedPointLight3D(0, 0, 2, 1, "Mauve"); });
    EXPECT_EQ(point.back(), Set("point", "colour", Colour(255 / 256.0, 255 / 256.0, 255 / 256.0)));
    // Each of the two makers reports at its own site.
    EXPECT_EQ(Reports().size(), 2u);
}

// Two styles of error text are in use. One quotes the source text of the failing call; the other
// asks the kit about the shader and names the argument with its allowed range. The clouds
// background uses both, so one maker can show the two side by side.
TEST_F(LightTest, ForegroundArgumentsAreCheckedByTheirCallTextLightsByTheirRange)
{
    // From here every setting of an argument fails, whichever shader it belongs to, while creating
    // shaders still works.
    Kit().status["LiShaderSetArg"] = LI_STATUS_FAIL;
    Made([] { NewSnowForeground3D("White"); });
    EXPECT_EQ(Console(), "*** LI_STATUS_FAIL\n*** LightWorks error : "
                         "mLiShaderSetArg(shader, \"flake colour\", &data)\n");
    // rfind with position 0 matches only at the start of the line. No line may be an enquiry,
    // because the snow colour takes the plain style, which asks the kit nothing more.
    for (const std::string& line : Kit().log)
        EXPECT_EQ(line.rfind("LiShaderEnquire", 0), std::string::npos) << line;
    // Without this the text left by the snow shader would still be there when the clouds are
    // searched for.
    Console().clear();
    Made([] { NewCloudsBackground3D(2); });
    EXPECT_NE(Console().find("Argument:\"scale\""), std::string::npos) << Console();
    EXPECT_NE(Console().find("mLiShaderSetArg(shader, \"background colour\", &data)"),
              std::string::npos);
}

// A failed shadow must not cost the lights after it theirs. Both point lights fail here, and both
// must still be tried and reported.
TEST_F(LightTest, ShadowsAreMadeForEveryLightButTheAmbientOneAndAFailureGoesOn)
{
    InitAmbientLight3D();
    LtHandle ambient = GetAmbientLight3D();
    LtHandle a = NewPointLight3D(0, 0, 2, 1, 0, 256, 1, 0);
    LtHandle b = NewPointLight3D(0, 1, 2, 1, 0, 256, 1, 0);
    seq* lights = NewSeq(4);
    // The ambient light goes in first on purpose: the loop has to step over it and carry on, not
    // end there.
    AppendSeq(lights, int32_t(ambient));
    AppendSeq(lights, int32_t(a));
    AppendSeq(lights, int32_t(b));
    // The makers have logged their own calls by now; only those of CreateShadows3D are to be
    // compared.
    Kit().log.clear();
    Kit().status["LiLightCreateShadow"] = LI_STATUS_MEMORY;
    CreateShadows3D(lights);
    EXPECT_EQ(Kit().log,
              (std::vector<std::string> {"LiLightCreateShadow(" + std::to_string(a) + ")",
                                         "LiLightCreateShadow(" + std::to_string(b) + ")"}));
    const std::string report =
        "*** LI_STATUS_MEMORY\n*** LightWorks error : mLiLightCreateShadow((LtShader)x)\n";
    // One report for each failing light, so the same text stands twice. The ambient light adds
    // none, as no shadow is asked for it.
    EXPECT_EQ(Console(), report + report);
    // Only the ambient light: no shadow at all.
    seq* onlyAmbient = NewSeq(1);
    AppendSeq(onlyAmbient, int32_t(ambient));
    Kit().log.clear();
    CreateShadows3D(onlyAmbient);
    // Removing shadows skips the ambient light as well, so the log must stay empty after both
    // calls.
    DestroyShadows3D(onlyAmbient);
    EXPECT_TRUE(Kit().log.empty());
    DeleteSeq(onlyAmbient);
    DeleteSeq(lights);
}

// The ambient light sits in the scene's list like the others, so destroying the list also destroys
// its shader. The remembered handle must then be dropped, or later code would use a shader that is
// gone. An empty list destroys nothing, and the handle has to survive.
TEST_F(LightTest, DestroyingASceneLightsForgetsTheAmbientLightOnlyWhenThereWereAny)
{
    InitAmbientLight3D();
    LtHandle ambient = GetAmbientLight3D();
    // ASSERT and not EXPECT: were the handle 0, the comparison after the empty list would hold
    // without proving anything.
    ASSERT_NE(ambient, 0u);
    seq* lights = NewSeq(2);
    DestroyLights3D(lights);
    EXPECT_EQ(GetAmbientLight3D(), ambient);
    AppendSeq(lights, int32_t(ambient));
    LtHandle spot = NewSpotLight3D(0, 0, 2, 0, 0, 0, 1, 1, 0, 256, 1, 0);
    AppendSeq(lights, int32_t(spot));
    Kit().log.clear();
    DestroyLights3D(lights);
    // Shadows go before any shader is destroyed, and only the spot light has one to remove. The
    // shaders then follow in list order, the ambient one included.
    EXPECT_EQ(Kit().log,
              (std::vector<std::string> {"LiLightDestroyShadow(" + std::to_string(spot) + ")",
                                         "LiShaderDestroy(ambient)", "LiShaderDestroy(spot)"}));
    // The list is emptied but not freed. It still belongs to the caller, who deletes it at the
    // end.
    EXPECT_EQ(CountSeq(lights), 0);
    EXPECT_EQ(GetAmbientLight3D(), 0u);
    // After the handle has been dropped a new ambient light can be made, which the next scene
    // needs.
    InitAmbientLight3D();
    EXPECT_NE(GetAmbientLight3D(), 0u);
    DeleteSeq(lights);
}

// Switching off only changes what the getter answers. The shader lives on, so switching on again
// gives the same handle and nothing has to be made anew.
TEST_F(LightTest, TheAmbientLightIsHiddenWhileItIsOffAndFreedWithTheLights)
{
    InitAmbientLight3D();
    LtHandle ambient = GetAmbientLight3D();
    PutAmbientOn3D(0);
    EXPECT_EQ(GetAmbientLight3D(), 0u);
    PutAmbientOn3D(1);
    EXPECT_EQ(GetAmbientLight3D(), ambient);
    ResetLightList3D();
    // Any number will do: 42 is no handle from the kit, and the list is only counted and then
    // emptied before the lights are freed.
    AppendLight3D(42);
    EXPECT_EQ(CountSeq(GetLightList3D()), 1);
    ResetLightList3D();
    EXPECT_EQ(CountSeq(GetLightList3D()), 0);
    Kit().log.clear();
    FreeLights3D();
    // The ambient light is on but not in the list, which is empty here, so its destruction comes
    // from FreeLights3D itself. Afterwards the list pointer is null, not an empty list.
    EXPECT_EQ(Kit().log, (std::vector<std::string> {"LiShaderDestroy(ambient)"}));
    EXPECT_EQ(GetLightList3D(), nullptr);
    EXPECT_EQ(GetAmbientLight3D(), 0u);
}

// The module owns the background it was given. Setting another destroys the old one, so a caller
// must not use or destroy a handle it has passed on.
TEST_F(LightTest, ANewBackgroundReplacesTheOneBeforeAndClearingTwiceDestroysOnce)
{
    LtHandle first = NewWhiteBackground3D();
    LtHandle second = NewClearSkyBackground3D();
    Kit().log.clear();
    PutBackground3D(first);
    PutBackground3D(second);
    ClearBackground3D();
    ClearBackground3D();
    // Both shaders are called "plain", so the order tells them apart: the first is destroyed
    // before the second is set, and the last line belongs to the second. The second clearing finds
    // no current background and adds nothing.
    EXPECT_EQ(Kit().log, (std::vector<std::string> {
                             "LiBackgroundSet(" + std::to_string(first) + ")",
                             "LiShaderDestroy(plain)",
                             "LiBackgroundSet(" + std::to_string(second) + ")",
                             "LiShaderDestroy(plain)",
                         }));
    LtHandle fog = NewFogForeground3D("White", 5, 0.5, 0);
    Kit().log.clear();
    // The foreground follows the same ownership rule, with its own current handle.
    PutForeground3D(fog);
    ClearForeground3D();
    ClearForeground3D();
    EXPECT_EQ(Kit().log, (std::vector<std::string> {"LiForegroundSet(" + std::to_string(fog) + ")",
                                                    "LiShaderDestroy(fog)"}));
}

TEST_F(LightTest, TheSpotEdgeIsAFactorOfTheConeAngleReadBackFromTheLight)
{
    LtHandle spot = NewSpotLight3D(0, 0, 2, 0, 0, 0, kPi / 6, 1, 0, 256, 1, 0);
    Kit().log.clear();
    PutSpotEdge3D(spot, 0.25);
    EXPECT_EQ(Kit().log, (std::vector<std::string> {"LiShaderGetArg(spot, \"cone angle\")",
                                                    Set("spot", "cone delta angle", "float 7.5")}));
}

}  // namespace
