// The render settings: the environment's and the render's defaults, the first start that keeps
// the defaults of what is not stored, preferences written and read back, the paper sizes in
// pixels, the thumbnail, the background picture of a drawing used only when it is a local file,
// snapshots, the JPEG quality map, the window size handed to the kit and the render window kept
// on the work area.
#include <cmath>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/render/jpgsetting.h"
#include "std/common/t3d/render/notice.h"
#include "std/common/t3d/render/render.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/files_fixture.h"

namespace {

using namespace t3dtest;

// The settings are state of the whole program, not of an object, so each test starts from a home
// and preferences of its own and frees the settings afterwards. No drawing and no scene kit are
// needed here.
class RenderSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A home of its own: the settings read the configuration and preferences from there.
        ASSERT_TRUE(files_test::UseHomeIn(scratch_.path() / "program", kHomeProgram));
        // Preferences held in memory from an earlier home are dropped once the new home is in
        // place, so that later reads refer to the new one.
        FreePrefs();
        LoadTexts(scratch_.path(), "en");
    }
    void TearDown() override
    {
        // The settings are freed while texts, preferences and home are still there, and the home
        // is left last.
        FreeCameraEnv();
        FreeCameraSettings();
        ResetHeight3DLimits();
        FreeRsTables();
        FreePrefs();
        files_test::LeaveHome();
    }
    TempDir scratch_ {"t3dsettings"};
};

TEST_F(RenderSettings, TheEnvironmentStartsWithARoofAddedAndPlanesReachingAMetreFurther)
{
    ResetCameraEnv(1);  // nothing stored: a first start
    // Starting from -1 shows that the call really writes the height: a zero left untouched would
    // look like the default. The return value is the flag for a roof added on top, not a success
    // code.
    double roofH = -1;
    EXPECT_EQ(GetCameraEnvRoof(&roofH), 1);
    EXPECT_EQ(roofH, 0);
    EXPECT_EQ(GetCameraEnvExtend(), 1.0);
    EXPECT_EQ(GetCameraEnvHasFloor(), 0);
    EXPECT_EQ(GetCameraEnvHasRoof(), 0);
    EXPECT_STREQ(GetCameraEnvBg(), "White");
    EXPECT_STREQ(GetCameraEnvFg(), "None");
    EXPECT_EQ(GetCameraEnvFgDistance(), 1000.0);
    EXPECT_EQ(GetCameraEnvFgHeight(), 2.0);
    EXPECT_STREQ(GetCameraEnvFgColor(), "White");
    EXPECT_STREQ(GetCameraEnvFgScatteringType(), "Normal");
    EXPECT_EQ(GetCameraEnvFgScatteringDensity(), 0.3);
    EXPECT_EQ(GetCameraEnvAmbientSlider(), 600);
    // The brightness follows from the slider's default: (600 - 250) / 125 = 2.8.
    EXPECT_NEAR(GetCameraEnvAmbientBrightness(), 2.8, 1e-12);
    EXPECT_EQ(GetCameraEnvAmbientLightOn(), 1);
    EXPECT_STREQ(GetCameraEnvAmbientColor(), "White");
    EXPECT_EQ(GetCameraEnvHelpLightsOn(), 1);
    EXPECT_NE(GetCameraEnvSurfaces(), nullptr);
}

TEST_F(RenderSettings, StoredEnvironmentValuesAreReadEachOnItsOwn)
{
    // Each row stores one value and leaves the other two out, so those must keep their defaults of
    // 0, 0 and 1. The last row stores a 0 over a default of 1, which works only if a stored zero
    // is told apart from nothing stored.
    const struct {
        const char* pref;
        int32_t value;
    } flags[] = {{"CameraEnvHasFloor", 1}, {"CameraEnvHasRoof", 1}, {"CameraEnvRoofAdd", 0}};
    for (const auto& c : flags) {
        // Drops the value the row before stored; otherwise the rows would add up and the defaults
        // could not be seen.
        FreePrefs();
        PutPrefINT("StdCommon", c.pref, c.value);
        ResetCameraEnv(1);
        double roofH = 0;
        EXPECT_EQ(GetCameraEnvHasFloor(), std::string(c.pref) == "CameraEnvHasFloor") << c.pref;
        EXPECT_EQ(GetCameraEnvHasRoof(), std::string(c.pref) == "CameraEnvHasRoof") << c.pref;
        EXPECT_EQ(GetCameraEnvRoof(&roofH), std::string(c.pref) == "CameraEnvRoofAdd" ? 0 : 1);
        EXPECT_EQ(GetCameraEnvExtend(), 1.0) << c.pref;
    }
    // The roof's height is stored here without its flag. The height is read and the flag keeps its
    // default of 1, so the two don't depend on each other.
    FreePrefs();
    PutPrefREAL("StdCommon", "CameraEnvExtend", 2.5);
    PutPrefREAL("StdCommon", "CameraEnvRoofH", 3.2);
    ResetCameraEnv(1);
    double roofH = 0;
    EXPECT_EQ(GetCameraEnvRoof(&roofH), 1);
    EXPECT_EQ(roofH, 3.2);
    EXPECT_EQ(GetCameraEnvExtend(), 2.5);
}

TEST_F(RenderSettings, TheEnvironmentWrittenToThePreferencesReadsBack)
{
    ResetCameraEnv(1);
    // The values are chosen unlike the defaults checked further up, such as 4 against 1 for the
    // extent and 400 against 600 for the slider. A value that is not written or not read back then
    // shows up as its default. A new setting should be tested with such a value too.
    PutCameraEnvHasFloor(1);
    PutCameraEnvHasRoof(1);
    PutCameraEnvRoof(0, 2.9);
    PutCameraEnvExtend(4);
    PutCameraEnvBg("Color");
    PutCameraEnvBgRGB(MakeRgb(10, 20, 30));
    PutCameraEnvFg("Fog");
    PutCameraEnvFgDistance(30);
    PutCameraEnvFgHeight(1.5);
    PutCameraEnvFgColor("Gray");
    PutCameraEnvFgIgnoreBg(1);
    PutCameraEnvFgScatteringType("Dense");
    PutCameraEnvFgScatteringDensity(0.8);
    PutCameraEnvAmbientSlider(400);
    PutCameraEnvAmbientLightOn(0);
    PutCameraEnvAmbientColor("Red");
    PutCameraEnvAmbientRGB(MakeRgb(200, 0, 0));
    PutCameraEnvHelpLightsOn(0);
    SaveCameraEnvPrefs();  // in memory; the file may not be written in a test
    // The reset puts the values in memory back, so what is compared below must have come through
    // the preferences.
    ResetCameraEnv(0);
    LoadCameraEnvPrefs();
    double roofH = 0;
    EXPECT_EQ(GetCameraEnvHasFloor(), 1);
    EXPECT_EQ(GetCameraEnvHasRoof(), 1);
    EXPECT_EQ(GetCameraEnvRoof(&roofH), 0);
    EXPECT_EQ(roofH, 2.9);
    EXPECT_EQ(GetCameraEnvExtend(), 4);
    EXPECT_STREQ(GetCameraEnvBg(), "Color");
    // Only the lower 24 bits, the three colour channels, are compared. What the top byte holds is
    // left open.
    EXPECT_EQ(GetCameraEnvBgRGB() & 0xFFFFFF, MakeRgb(10, 20, 30) & 0xFFFFFF);
    EXPECT_STREQ(GetCameraEnvFg(), "Fog");
    EXPECT_EQ(GetCameraEnvFgDistance(), 30);
    EXPECT_EQ(GetCameraEnvFgHeight(), 1.5);
    EXPECT_STREQ(GetCameraEnvFgColor(), "Gray");
    EXPECT_EQ(GetCameraEnvFgIgnoreBg(), 1);
    EXPECT_STREQ(GetCameraEnvFgScatteringType(), "Dense");
    EXPECT_EQ(GetCameraEnvFgScatteringDensity(), 0.8);
    EXPECT_EQ(GetCameraEnvAmbientSlider(), 400);
    EXPECT_EQ(GetCameraEnvAmbientLightOn(), 0);
    EXPECT_STREQ(GetCameraEnvAmbientColor(), "Red");
    EXPECT_EQ(GetCameraEnvAmbientRGB() & 0xFFFFFF, MakeRgb(200, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(GetCameraEnvHelpLightsOn(), 0);
}

TEST_F(RenderSettings, TheAmbientSliderMapsToBrightness)
{
    ResetCameraEnv(0);
    // The brightness is (slider - 250) / 125: 375 gives 125 / 125 = 1 and 1015 gives 765 / 125 =
    // 6.12. It isn't clamped at zero, so a slider at 0 gives -2.
    const struct {
        int32_t slider;
        double brightness;
    } cases[] = {{250, 0}, {375, 1}, {600, 2.8}, {1015, 6.12}, {0, -2}};
    for (const auto& c : cases) {
        PutCameraEnvAmbientSlider(c.slider);
        EXPECT_NEAR(GetCameraEnvAmbientBrightness(), c.brightness, 1e-12) << c.slider;
        // The slider position itself is kept, so reading it back doesn't pass through the
        // brightness and its rounding.
        EXPECT_EQ(GetCameraEnvAmbientSlider(), c.slider);
    }
}

TEST_F(RenderSettings, TheRenderStartsOnAFourLandscapeAtAHundredDotsPerInchInHiddenLines)
{
    ResetCameraSettings(1);
    EXPECT_STREQ(GetCameraPaperSize(), "A4");
    EXPECT_STREQ(GetCameraPaperOrientation(), "Landscape");
    EXPECT_EQ(GetCameraPaperDpi(), 100);
    EXPECT_STREQ(GetCameraRenderMode(), "HiddenLines");
    EXPECT_EQ(IsCameraSmallScreen(), 1);
    EXPECT_EQ(IsCameraFullScreen(), 0);
    EXPECT_EQ(IsCameraCustomScreen(), 0);
    EXPECT_EQ(IsCameraPreserveAspectRatio(), 1);
    int32_t w = 0, h = 0;
    GetCameraCustomScreenSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    GetCameraCustomPaperSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(GetCameraAperture(), 5.6);
    EXPECT_EQ(IsCameraTransparent(), 0);
    EXPECT_EQ(IsCameraSettingsValid(), 1);
    // A4 is 297 by 210 mm: 297 / 25.4 * 100 = 1169.29 and 210 / 25.4 * 100 = 826.77. The fractions
    // are cut off, not rounded, hence 826 and not 827.
    ComputeRenderImageSize(&w, &h);
    EXPECT_EQ(w, 1169);
    EXPECT_EQ(h, 826);
}

TEST_F(RenderSettings, EveryPaperGivesItsPixelsAtTheResolution)
{
    // The longer side is given as the width; portrait swaps the two. A paper added to the program
    // needs its row here along with its two texts, which are checked at the end of the loop.
    const struct {
        const char* paper;
        double width, height;  // millimetres, landscape
    } papers[] = {
        {"A0", 1189, 841},        {"A1", 841, 594},
        {"A2", 594, 420},         {"A3", 420, 297},
        {"A4", 297, 210},         {"A5", 210, 148},
        {"A6", 148, 105},         {"A7", 105, 74},
        {"A8", 74, 52},           {"A9", 52, 37},
        {"A10", 37, 26},          {"Letter", 279.4, 215.9},
        {"Legal", 355.6, 215.9},  {"Executive", 266.7, 184.2},
        {"B5JIS", 257, 182},      {"Folio", 330.2, 215.9},
        {"Note", 279.4, 215.9},   {"Envelope10", 241.3, 104.8},
        {"EnvelopeDL", 220, 110}, {"EnvelopeC5", 229, 162},
        {"EnvelopeB5", 250, 176}, {"EnvelopeMonarch", 190.5, 98.4},
    };
    ResetCameraSettings(0);
    for (const auto& p : papers) {
        for (int32_t dpi : {72, 100, 300}) {
            for (const char* orientation : {"Landscape", "Portrait"}) {
                PutCameraPaperSize(p.paper);
                PutCameraPaperDpi(dpi);
                PutCameraPaperOrientation(orientation);
                int32_t w = 0, h = 0;
                ComputeRenderImageSize(&w, &h);
                const bool portrait = std::string(orientation) == "Portrait";
                const double pw = portrait ? p.height : p.width;
                const double ph = portrait ? p.width : p.height;
                // The divisions are written out in steps on purpose of the comparison: the result
                // is cut to a whole number, so a tiny rounding difference can cost a pixel. Letter
                // is 279.4 mm or 11 inches, which is 1100 pixels at 100 dots per inch, and another
                // order of the operations might land just below it.
                EXPECT_EQ(w, static_cast<int32_t>(pw / 1000 / 0.0254 * dpi)) << p.paper << dpi;
                EXPECT_EQ(h, static_cast<int32_t>(ph / 1000 / 0.0254 * dpi)) << p.paper << dpi;
            }
        }
        // Each paper has its label and its status text.
        EXPECT_FALSE(Rs((std::string("PaperSize") + p.paper + "TXT").c_str()).empty()) << p.paper;
        EXPECT_FALSE(Rs((std::string("StatusPaperSize") + p.paper + "TXT").c_str()).empty())
            << p.paper;
    }
}

TEST_F(RenderSettings, TheThumbnailIsSixtyFourSquareAndCustomPapersAreLandscape)
{
    ResetCameraSettings(0);
    // Portrait is set first to show that the thumbnail and the custom paper only hide it. Both
    // report Landscape while they are chosen, and going back to A4 at the end brings Portrait out
    // again.
    PutCameraPaperOrientation("Portrait");
    // The sign of a custom size is dropped: -640 comes back as 640. The size has no effect on the
    // thumbnail, which stays 64 by 64.
    PutCameraCustomPaperSize(-640, 480);
    PutCameraPaperSize("ThumbNail");
    int32_t w = 0, h = 0;
    ComputeRenderImageSize(&w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    EXPECT_STREQ(GetCameraPaperOrientation(), "Landscape");
    EXPECT_EQ(IsCameraThumbNail(), 1);
    PutCameraPaperSize("Custom");
    ComputeRenderImageSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_STREQ(GetCameraPaperOrientation(), "Landscape");
    PutCameraPaperSize("A4");
    EXPECT_STREQ(GetCameraPaperOrientation(), "Portrait");
}

TEST_F(RenderSettings, StoredRenderSettingsAreReadOnlyWhenAPaperIsStored)
{
    // A render mode alone is not taken: without a stored paper size the whole set counts as not
    // stored, and the mode stays HiddenLines. Once A3 is stored below, the same FastPhoto is read.
    PutPrefSTR("StdCommon", "CameraRender", "FastPhoto");
    ResetCameraSettings(1);
    EXPECT_STREQ(GetCameraRenderMode(), "HiddenLines");
    PutPrefSTR("StdCommon", "CameraPaperSize", "A3");
    PutPrefSTR("StdCommon", "CameraPaperOrientation", "Portrait");
    PutPrefINT("StdCommon", "CameraPaperDpi", 150);
    // The width of 20 lies below the least size and is raised to 64 on reading, while the height
    // of 500 passes unchanged.
    PutPrefINT("StdCommon", "CameraCustomScreenWidth", 20);
    PutPrefINT("StdCommon", "CameraCustomScreenHeight", 500);
    ResetCameraSettings(1);
    EXPECT_STREQ(GetCameraPaperSize(), "A3");
    EXPECT_STREQ(GetCameraPaperOrientation(), "Portrait");
    EXPECT_EQ(GetCameraPaperDpi(), 150);
    EXPECT_STREQ(GetCameraRenderMode(), "FastPhoto");
    int32_t w = 0, h = 0;
    GetCameraCustomScreenSize(&w, &h);
    EXPECT_EQ(w, 64);  // no smaller than 64
    EXPECT_EQ(h, 500);
    // No screen stored: the small window.
    EXPECT_EQ(IsCameraSmallScreen(), 1);
    EXPECT_EQ(IsCameraFullScreen(), 0);
}

TEST_F(RenderSettings, TheRenderSettingsWrittenToThePreferencesReadBack)
{
    ResetCameraSettings(1);
    PutCameraPaperSize("Letter");
    PutCameraPaperOrientation("Portrait");
    PutCameraPaperDpi(200);
    PutCameraRenderMode("PhotoFull");
    PutCameraScreen("Custom");
    // Screen and paper get different custom sizes, so that a mix-up of their preferences would be
    // noticed.
    PutCameraCustomScreenSize(800, 600);
    PutCameraCustomPaperSize(1024, 768);
    PutCameraTransparent(1);
    PutCameraPreserveAspectRatio(0);
    PutCameraDepthOfField(1);
    PutCameraAperture(8);
    PutCameraFlare(1);
    PutCameraToneMapping(1);
    PutCurrentSketchName("Pencil");
    PutQtvrOpenSize(640, 480);
    PutQtvrPath("C:/movies/room.mov");
    SaveCameraSettingsPrefs();
    // Freeing the settings before the reset makes sure that the values read below come from the
    // preferences and not from memory.
    FreeCameraSettings();
    ResetCameraSettings(1);
    EXPECT_STREQ(GetCameraPaperSize(), "Letter");
    EXPECT_STREQ(GetCameraPaperOrientation(), "Portrait");
    EXPECT_EQ(GetCameraPaperDpi(), 200);
    EXPECT_STREQ(GetCameraRenderMode(), "PhotoFull");
    // The screen modes exclude each other: choosing Custom has switched the small window, which is
    // the default, off.
    EXPECT_EQ(IsCameraCustomScreen(), 1);
    EXPECT_EQ(IsCameraSmallScreen(), 0);
    int32_t w = 0, h = 0;
    GetCameraCustomScreenSize(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    GetCameraCustomPaperSize(&w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(IsCameraTransparent(), 1);
    EXPECT_EQ(IsCameraPreserveAspectRatio(), 0);
    EXPECT_EQ(IsCameraDepthOfField(), 1);
    EXPECT_EQ(GetCameraAperture(), 8);
    EXPECT_EQ(IsCameraFlare(), 1);
    EXPECT_EQ(IsCameraToneMapping(), 1);
    EXPECT_STREQ(GetCurrentSketchName(), "Pencil");
    GetQtvrOpenSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_STREQ(GetQtvrPath(), "C:/movies/room.mov");
}

TEST_F(RenderSettings, ASnapshotPutsTheSettingsBackButKeepsTheMovieValues)
{
    ResetCameraSettings(0);
    ResetCameraEnv(0);
    // The settings and the environment have a snapshot each, both taken here at the defaults.
    // Whatever changes between this point and the restore is put back, except for the movie's
    // values.
    SnapshotCameraSettings();
    SnapshotCameraEnv();
    PutCameraPaperSize("A2");
    PutCameraRenderMode("FastPhoto");
    PutQtvrOpenSize(800, 600);
    PutCameraEnvHasFloor(1);
    PutCameraEnvBg("Image");
    RestoreCameraSettingsSnapshot();
    RestoreCameraEnvSnapshot();
    EXPECT_STREQ(GetCameraPaperSize(), "A4");
    EXPECT_STREQ(GetCameraRenderMode(), "HiddenLines");
    int32_t w = 0, h = 0;
    // The movie size is left out of the snapshot, so the 800 by 600 set after it was taken
    // survives the restore.
    GetQtvrOpenSize(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(GetCameraEnvHasFloor(), 0);
    EXPECT_STREQ(GetCameraEnvBg(), "White");
    // The surfaces must still be there after the restore; putting the plain values back may not
    // lose them.
    EXPECT_NE(GetCameraEnvSurfaces(), nullptr);
}

TEST_F(RenderSettings, ADrawingsBackgroundPictureIsUsedOnlyWhenItIsALocalFile)
{
    const std::string local = (scratch_.path() / "sky.jpg").string();
    // The temporary stream is closed at the end of this statement, so the file exists by the time
    // its path is tried.
    std::ofstream(local) << "picture";
    // This stored path is what the getter falls back to when a drawing's path is refused. It is
    // returned as it stands.
    PutPrefSTR("StdCommon", "CameraBGImagePath", "C:/pictures/own.jpg");
    ResetCameraEnv(0);
    // Refused are a file that doesn't exist, network shares with either kind of slash, the device
    // prefixes, and the names Windows reserves for devices. Those names count in either case,
    // behind a folder and with an extension: C:/dir/nul.txt still means the device NUL. The
    // accepted path comes first, so the later rows also show that a refusal returns to the stored
    // path and not to the last accepted one.
    const struct {
        std::string path;
        bool used;
    } cases[] = {
        {local, true},
        {(scratch_.path() / "missing.jpg").string(), false},
        {"\\\\server\\share\\sky.jpg", false},
        {"//server/share/sky.jpg", false},
        {"\\\\.\\C:\\sky.jpg", false},
        {"\\\\?\\C:\\sky.jpg", false},
        {"CON", false},
        {"C:/pictures/COM1.jpg", false},
        {"lpt3", false},
        {"C:/dir/nul.txt", false},
        {"", false},
    };
    for (const auto& c : cases) {
        PutCameraEnvBgImagePath(c.path.c_str());
        EXPECT_EQ(std::string(GetCameraEnvBgImagePath()), c.used ? c.path : "C:/pictures/own.jpg")
            << c.path;
    }
}

TEST_F(RenderSettings, TheJpegQualityIsEightyFiveUntilSetAndItsLevelsMapBothWays)
{
    EXPECT_EQ(GetJpgCompression(), 85);
    // The bounds are 1 to 24 for Low, 25 to 74 for Medium, 75 to 99 for High and 100 alone for
    // Max. Values outside 1 to 100 count as Medium.
    const struct {
        int32_t value;
        const char* level;
    } levels[] = {{1, "Low"},     {10, "Low"},    {24, "Low"},   {25, "Medium"},
                  {50, "Medium"}, {74, "Medium"}, {75, "High"},  {85, "High"},
                  {99, "High"},   {100, "Max"},   {0, "Medium"}, {101, "Medium"}};
    for (const auto& c : levels) EXPECT_STREQ(JpgLevelOfValue(c.value), c.level) << c.value;
    const struct {
        const char* level;
        int32_t value;
    } values[] = {{"Low", 10}, {"Medium", 50}, {"High", 85}, {"Max", 100}, {"Other", 50}};
    for (const auto& c : values) {
        EXPECT_EQ(JpgValueOfLevel(c.level), c.value) << c.level;
        // A level's value selects that level again.
        if (std::string(c.level) != "Other") {
            // Each level's value has to lie inside that level's own range, as 50 does in 25 to 74.
            // Otherwise a level would turn into another one when it is stored and shown again.
            EXPECT_STREQ(JpgLevelOfValue(c.value), c.level);
        }
    }
    // 40 is none of the four level values, which shows that the exact number is kept and not moved
    // to the nearest level. It goes to the preferences at once, without a separate save.
    SetJpgCompression(40);
    EXPECT_EQ(GetJpgCompression(), 40);
    EXPECT_EQ(GetPrefINT("StdCommon", "JpgCompression"), 40);
}

TEST_F(RenderSettings, AFailedPreferenceWriteGivesANotice)
{
    // The list of notices is shared by the whole program, so what other tests left in it is
    // removed first.
    Notices().clear();
    // The hook closes the notice as soon as it is shown, so the test doesn't wait for someone to
    // do it.
    ZrSetNoticeShownHook(&CloseNotice);
    NoticeIfPrefsUnsaved(0);
    EXPECT_TRUE(Notices().empty());
    NoticeIfPrefsUnsaved(-1);
    // The hook is taken out before the checks because a failing ASSERT_EQ leaves the test at once
    // and would keep it installed for the tests that follow.
    ZrSetNoticeShownHook(nullptr);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0], Rs("CouldNotSavePreferences"));
}

TEST(RenderSizes, TheWindowSizeHandedOnAlwaysDiffersFromThePictures)
{
    // Width and height are treated separately, and one pixel is added only where the window equals
    // the picture: 800 against 800 becomes 801, while 600 against 826 stays. 65 against 64 differs
    // already and is not touched again.
    const struct {
        int32_t W, H, w, h, outW, outH;
    } cases[] = {
        {800, 600, 800, 600, 801, 601}, {800, 600, 1169, 826, 800, 600},
        {800, 600, 800, 826, 801, 600}, {1169, 600, 1169, 826, 1170, 600},
        {65, 65, 64, 64, 65, 65},       {64, 64, 64, 64, 65, 65},
    };
    for (const auto& c : cases) {
        // The function changes the sizes in place, so it works on copies and the row stays intact
        // for the messages.
        int32_t W = c.W, H = c.H;
        SeparateRenderSizes(&W, &H, c.w, c.h);
        EXPECT_EQ(W, c.outW) << c.W << "x" << c.H << " " << c.w << "x" << c.h;
        EXPECT_EQ(H, c.outH) << c.W << "x" << c.H << " " << c.w << "x" << c.h;
    }
}

// The render window stands wholly on the work area it is given (the main window's monitor's),
// whatever its size mode asks for; a second monitor right of the first has its own origin.
TEST(RenderSizes, TheRenderWindowStandsWhollyOnTheWorkArea)
{
    // The second monitor starts at x 1280, so a rectangle placed as if the origin were 0 would
    // fail the check. The narrow area is only 600 wide but 1000 high.
    const RectValue second {1280, 0, 1024, 738}, narrow {0, 0, 600, 1000};
    // The custom sizes include the frame set below: 1608 by 1230 is 1600 by 1200 plus 8 and 30,
    // too large for 1024 by 738, while 808 by 630 is 800 by 600 plus the same and fits. In the
    // third row it is the default width of 1200 that exceeds the area.
    const struct {
        const char* what;
        int32_t small, custom, portrait;
        double defaultWidth, P, Q;
        RectValue work;
    } cases[] = {
        {"a custom screen larger than the work area", 0, 1, 0, 0, 1608, 1230, second},
        {"a custom screen that fits", 0, 1, 0, 0, 808, 630, second},
        {"a small window wider than the work area", 1, 0, 0, 1200, 297, 210, second},
        {"a portrait paper on a narrow work area", 0, 0, 1, 0, 297, 210, narrow},
        {"a landscape paper", 0, 0, 0, 0, 297, 210, second},
        {"a portrait paper", 0, 0, 1, 0, 297, 210, second},
    };
    for (const auto& c : cases) {
        RenderWindowInputs in;
        in.small = c.small;
        in.custom = c.custom;
        in.portrait = c.portrait;
        in.defaultWidth = c.defaultWidth;
        in.targetWidth = c.P;
        in.targetHeight = c.Q;
        in.work = c.work;
        in.frameWidth = 8;
        in.frameHeight = 30;
        const RectValue r = ComputeRenderWindowRect(in);
        const RectValue& w = c.work;
        // An empty or negative rectangle could pass the check on the edges below, so the sizes are
        // checked first.
        EXPECT_GT(r.width, 0) << c.what;
        EXPECT_GT(r.height, 0) << c.what;
        EXPECT_TRUE(r.x >= w.x && r.y >= w.y && r.x + r.width <= w.x + w.width &&
                    r.y + r.height <= w.y + w.height)
            << c.what << ": (" << r.x << ", " << r.y << ") " << r.width << " x " << r.height
            << " on (" << w.x << ", " << w.y << ") " << w.width << " x " << w.height;
    }
    // A custom screen that fits keeps its size in the work area's lower right corner.
    RenderWindowInputs in;
    in.custom = 1;
    in.targetWidth = 808;
    in.targetHeight = 630;
    in.work = second;
    const RectValue r = ComputeRenderWindowRect(in);
    // The window's right edge meets the area's: 1280 + 1024 - 808 = 1496. Its lower edge does the
    // same: 738 - 630 = 108, the area starting at y 0.
    EXPECT_EQ(r.x, 1280 + 1024 - 808);
    EXPECT_EQ(r.y, 738 - 630);
    EXPECT_EQ(r.width, 808);
    EXPECT_EQ(r.height, 630);
}

}  // namespace
