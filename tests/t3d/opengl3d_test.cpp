// The interactive views' settings: detail levels (clamped, each level's controls), the orbit
// view's angle rules, its eye and pinhole, the preview lights and the preview drawn through the
// window driver, against the recording kit.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/basic/devmode.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/t3d/opengl3d.h"
#include "kernel/t3d/reset3d.h"
#include "tests/t3d/reckit.h"

namespace {

constexpr double kPi = 3.141592653589793;

class OpenGLTest : public KitTest {
protected:
    // Developer mode, run mode and preferences outlive a single test, so they are put back here;
    // otherwise a later test would start from this one's levels and intensities.
    void TearDown() override
    {
        SetDeveloperMode(0, 0);
        ResetRunMode();
        for (const char* key : {"OpenGLAmbientIntensity", "OpenGLEyeIntensity",
                                "OpenGLDistanceIntensity", "OpenGLDistanceOffsetAngle"})
            RemovePref("ZR", key);
        KitTest::TearDown();
    }
    // The log is cleared first, so the answer holds just the calls made for this level, in order.
    std::vector<std::string> Controls(int32_t level)
    {
        Kit().log.clear();
        SetOpenGLDetail3D(level);
        return Kit().log;
    }
};

// Builds a line in the form the recording kit logs, so expected lists can be compared with the log
// as text.
std::string Set(const char* control, const std::string& value)
{
    return std::string("LiControlSet(") + control + ", " + value + ")";
}

// Without developer mode levels are held to 1 to 3, with it to 1 to 6: a request for 5 is taken as
// 3 or as 5. Comparing the logged controls as well shows that SetOpenGLDetail3D applies the same
// limits as ClampOpenGLDetail3D.
TEST_F(OpenGLTest, DetailLevelsAreClampedAndSetTheirControls)
{
    struct Case {
        int32_t level, developer, taken;
    } cases[] = {
        {0, 0, 1}, {-4, 1, 1}, {1, 0, 1}, {3, 0, 3}, {5, 0, 3}, {4, 0, 3},
        {4, 1, 4}, {5, 1, 5},  {6, 1, 6}, {9, 1, 6}, {9, 0, 3},
    };
    for (const Case& c : cases) {
        SetDeveloperMode(c.developer, 0);
        EXPECT_EQ(ClampOpenGLDetail3D(c.level), c.taken) << c.level << " " << c.developer;
        // A level sets exactly what the level it is taken as sets; 6 is 5.
        EXPECT_EQ(Controls(c.level), Controls(c.taken == 6 ? 5 : c.taken)) << c.level;
    }
    // The last case above switched developer mode off; without this line levels 4 and 6 would be
    // taken as 3.
    SetDeveloperMode(1, 0);
    const std::vector<std::string> wireframe = {
        Set("0x740001", "enum 1"), Set("0x740002", "bool 1"), Set("0x6F0002", "enum 0"),
        Set("0x6F0005", "enum 4"), Set("0x6F0006", "enum 0"), Set("0x6F000C", "bool 0"),
        Set("0x6F0003", "enum 1"), Set("0x6F0009", "nat 20")};
    // Comparing whole vectors checks the order of the controls and that no others are set.
    EXPECT_EQ(Controls(1), wireframe);
    const std::vector<std::string> hidden = {
        Set("0x740001", "enum 1"),          Set("0x740002", "bool 1"), Set("0x6F0012", "bool 1"),
        Set("0x20007", "mask 4"),           Set("0x6F0002", "enum 4"), Set("0x6F0009", "nat 20"),
        Set("0x6F0017", "colour(0, 0, 0)"), Set("0x6F0016", "enum 1")};
    EXPECT_EQ(Controls(4), hidden);
    const std::vector<std::string> textured = {
        Set("0x740001", "enum 1"), Set("0x740002", "bool 1"), Set("0x6F0004", "enum 0"),
        Set("0x6F0002", "enum 0"), Set("0x6F0005", "enum 5"), Set("0x6F0006", "enum 5")};
    EXPECT_EQ(Controls(6), textured);
    // Levels 2 and 3 are told apart by their last control, which is the one compared here.
    EXPECT_EQ(Controls(2).back(), Set("0x6F0007", "enum 1"));
    EXPECT_EQ(Controls(3).back(), Set("0x6F0007", "enum 2"));
}

// Elevation may run from 0 to 85 and from 275 up to 360. A value in the gap goes to one of its
// edges: 80 + 10 = 90 becomes 85, 300 - 30 = 270 becomes 275. Azimuth wraps instead, 350 + 20 =
// 370 to 10 and 10 - 30 = -20 to 340, and the distance stops at zero, 4 - 5 giving 0.
TEST_F(OpenGLTest, OrbitViewKeepsItsAnglesInRange)
{
    struct Case {
        double distance, azimuth, elevation;  // before
        double dd, da, de;                    // moved by
        double distanceAfter, azimuthAfter, elevationAfter;
    } cases[] = {
        {4, 0, 80, 0, 0, 10, 4, 0, 85},     // up to 85 above the horizon
        {4, 0, 300, 0, 0, -30, 4, 0, 275},  // down to 275 below it
        {4, 350, 0, 0, 20, 0, 4, 10, 0},    // the azimuth goes round
        {4, 10, 0, 0, -30, 0, 4, 340, 0},     {4, 0, 0, -5, 0, 0, 0, 0, 0},  // no distance below 0
        {4, 0, -30, 0, 0, 0, 4, 0, 330},  // the reset's -30 turns into 330
        {4, 0, 170, 0, 0, 0, 4, 0, 85},       {4, 0, 180, 0, 0, 0, 4, 0, 275},
        {4, 0, 0, 0, 0, -720.5, 4, 0, 359.5},  // four turns bring any angle round
    };
    for (const Case& c : cases) {
        ResetObjectView3D();
        double d, fov, a, e;
        GetObjectView3D(&d, &fov, &a, &e);
        EXPECT_EQ(d, 4);
        EXPECT_EQ(fov, 65);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(e, -30);  // until the next move
        // Moves are relative, so the reset values of 4, 0 and -30 are taken off to reach the
        // case's starting view. This first move already applies the limits: a start of 170 stands
        // at 85 before the second move, and 180 at 275.
        MoveObjectView3D(c.distance - 4, c.azimuth, c.elevation + 30);
        MoveObjectView3D(c.dd, c.da, c.de);
        GetObjectView3D(&d, &fov, &a, &e);
        EXPECT_NEAR(d, c.distanceAfter, 1e-9);
        EXPECT_NEAR(a, c.azimuthAfter, 1e-9) << c.azimuth << " + " << c.da;
        EXPECT_NEAR(e, c.elevationAfter, 1e-9) << c.elevation << " + " << c.de;
    }
}

TEST_F(OpenGLTest, OrbitViewLooksAtTheMiddleOfThePrimitivesBounds)
{
    // The two values stand for primitive handles and come back as [41, 42] in the logged list.
    seq* prims = NewSeq(2);
    AppendSeq(prims, 41);
    AppendSeq(prims, 42);
    ResetObjectView3D();
    MoveObjectView3D(1, 60, 30);  // distance 5, azimuth 60, elevation 0
    Kit().log.clear();
    // The primitive list is made to ask for the bounds and is released before the pinhole is set.
    // At distance 5, azimuth 60 and elevation 0 the eye is (5 cos 60, 5 sin 60, 0), about (2.5,
    // 4.33, 0), and the closing 65 is the field of view from the reset.
    SetObjectView3D(prims);
    // The recording kit gives bounds of zeros: the centre is the origin.
    const std::vector<std::string> expected = {
        "LiPrimitiveListCreate(2, [41, 42])", "LiPrimitiveListSet(100)", "LiBoundsGet(out)",
        "LiPrimitiveReferenceDestroy(100, 0)",
        "LiViewSetPinhole(0, (2.5, " + FormatNumber(float(5 * std::sin(kPi / 3))) +
            ", 0), (0, 0, 0), (0, 0, -1), 2, 65)"};
    EXPECT_EQ(Kit().log, expected);
    float eye[3];
    // The elevation splits the distance into a horizontal part, 2 cos 30 = 1.732, and a height, 2
    // sin 30 = 1; the azimuth of 45 then shares the horizontal part equally, about 1.225 each for
    // x and y.
    ObjectViewEye3D(eye, 2, 45, 30);
    EXPECT_NEAR(eye[0], 2 * std::cos(kPi / 6) * std::cos(kPi / 4), 1e-6);
    EXPECT_NEAR(eye[1], 2 * std::cos(kPi / 6) * std::sin(kPi / 4), 1e-6);
    EXPECT_NEAR(eye[2], 2 * std::sin(kPi / 6), 1e-6);
    DeleteSeq(prims);
}

TEST_F(OpenGLTest, PreviewLightsTakeThePreferencesAndTheCameraBearing)
{
    // Eye and target above each other: the offset angle alone turns the distant light.
    PutOpenGLCamera3D(3, 4, 10, 3, 4, 0, 0.5);
    Kit().log.clear();
    seq* lights = NewOpenGLLights3D();
    ASSERT_EQ(CountSeq(lights), 3);
    // The distant light's place is a point on the unit circle at angle b, in radians, with z fixed
    // at -2. The values go through float, as in the call, so that the printed digits agree.
    auto location = [](double b) {
        return "point(" + FormatNumber(float(std::cos(b))) + ", " +
               FormatNumber(float(std::sin(b))) + ", -2)";
    };
    // Just the shader calls are kept, so other kit calls made along the way do not affect the
    // comparison.
    std::vector<std::string> sets;
    for (const std::string& line : Kit().log)
        if (line.rfind("LiShader", 0) == 0) sets.push_back(line);
    // With no preferences put, the intensities are 0.1, 0.7 and 0.6 and the offset angle is 15
    // degrees. An eye straight above its target gives a bearing of 0, which leaves 0 + 15.
    const std::vector<std::string> expected = {
        "LiShaderCreate(0x50008, \"ambient\")",
        "LiShaderSetArg(ambient, \"intensity\", float " + FormatNumber(0.1f) + ")",
        "LiShaderCreate(0x50008, \"eye\")",
        "LiShaderSetArg(eye, \"intensity\", float " + FormatNumber(0.7f) + ")",
        "LiShaderCreate(0x50008, \"distant\")",
        "LiShaderSetArg(distant, \"intensity\", float " + FormatNumber(0.6f) + ")",
        "LiShaderSetArg(distant, \"location\", " + location(15 * kPi / 180) + ")",
        "LiShaderSetArg(distant, \"shadows\", bool 1)",
        "LiShaderSetArg(distant, \"shadow type\", enum 2)"};
    EXPECT_EQ(sets, expected);
    DeleteSeq(lights);

    // From the target the eye lies to the -x side (180 degrees); the preferences are taken.
    PutOpenGLCamera3D(-5, 0, 1, 0, 0, 0, 0.5);
    // Put before the lights are made, since the new values are expected in the shader arguments
    // set then. The bearing of 180 and the offset of 30 give 210 degrees, a location of about
    // (-0.866, -0.5, -2).
    PutPrefREAL("ZR", "OpenGLAmbientIntensity", 0.25);
    PutPrefREAL("ZR", "OpenGLDistanceOffsetAngle", 30);
    Kit().log.clear();
    lights = NewOpenGLLights3D();
    std::vector<std::string> log = Kit().log;
    EXPECT_NE(
        std::find(log.begin(), log.end(), "LiShaderSetArg(ambient, \"intensity\", float 0.25)"),
        log.end());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "LiShaderSetArg(distant, \"location\", " + location(210 * kPi / 180) + ")"),
              log.end());
    DeleteSeq(lights);
}

TEST_F(OpenGLTest, PreviewDrawsThroughTheWindowDriverWithTheLatestLights)
{
    // A made-up window handle: 0x4321 is the 17185 expected in the driver control below.
    ZrWidget window = reinterpret_cast<ZrWidget>(uintptr_t(0x4321));
    seq* lights = NewOpenGLLights3D();  // handles 100, 101, 102
    Kit().log.clear();
    // Handles made while drawing now start at 200, which keeps the driver (200) and the light list
    // (201) apart from the lights 100 to 102.
    Kit().nextHandle = 200;
    // The lights are not passed in: DrawPreview uses those of the latest NewOpenGLLights3D. The
    // driver has to be set before the lights, both before LiExecute, and the light list is
    // released only after it.
    EXPECT_EQ(DrawPreview(window, 0), Is3DReady());
    const std::vector<std::string> expected = {"LiDriverFindFromName(\"lidrvwin\")",
                                               "LiDriverGet()",
                                               "LiDriverSetControl(200, 0x1A0100, handle 17185)",
                                               "LiDriverSet(200)",
                                               "LiShaderListCreate(3, [100, 101, 102])",
                                               "LiLightListSet(201)",
                                               "LiExecute(0xC0002)",
                                               "LiShaderReferenceDestroy(201, 0)"};
    EXPECT_EQ(Kit().log, expected);
    DeleteSeq(lights);
    // After a reset the lights are gone: the preview draws without them.
    Reset3D();
    // Dropping the first drawing's lines matters here, because they contain the LiLightListSet
    // that must now be absent.
    Kit().log.clear();
    DrawPreview(window, 0);
    for (const std::string& line : Kit().log)
        EXPECT_EQ(line.find("LiLightListSet"), std::string::npos);
}

}  // namespace
