// The render setup dialog Camera2 on the test's windows, driven through the widget registry as a
// user's choices reach it: what is enabled for each render mode and paper, the fill's order and
// which of its steps run handlers, the read-back of the environment, the size message, the
// height sliders on the 3D height range, the movie texts, and a render from the dialog into the
// thumbnail and into a picture file of the paper's size (read by ImageMagick in the ctest
// render3d_setup_check); the automatic photograph, which leaves the drawing as it was.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/rswidget/popup.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/t3d/drivers/imageoutput.h"
#include "kernel/t3d/opengl3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/surface3d.h"
#include "kernel/ui/popup/surface.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/camera/openglscene.h"
#include "std/common/t3d/preview/hiddenlines.h"
#include "std/common/t3d/preview/preview.h"
#include "std/common/t3d/setup/advanced.h"
#include "std/common/t3d/setup/cameraheight.h"
#include "std/common/t3d/setup/internal.h"
#include "std/common/t3d/setup/popup.h"
#include "std/common/t3d/spot/class.h"
#include "std/common/t3d/sun/class.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;
namespace fs = std::filesystem;

// Looks the widget up by name on every call, so a test that rebuilds the dialog gets the new
// handle. Names on pages that were not selected yet resolve here too, as the test of the five
// pages shows. A test that asks whether a page has been built must therefore use ZrGetWidgetExact
// instead.
ZrWidget Wd(const char* name) { return RenderSetupWidget(name); }
// IsWindowEnabled reads the window's own flag, so a widget inside a disabled parent still counts
// as enabled. A null handle gives 0, which means that a name no widget bears reads as disabled;
// spell names exactly where false is expected.
bool Enabled(const char* name) { return IsWindowEnabled(reinterpret_cast<HWND>(Wd(name))) != 0; }
// Shown by its own flag (a page behind another hides its widgets with it).
bool Visible(const char* name)
{
    // Reading the style bit instead of calling IsWindowVisible keeps the answer independent of the
    // parents. A test can so check a widget of the environment page while the camera page is in
    // front.
    return (GetWindowLongA(reinterpret_cast<HWND>(Wd(name)), GWL_STYLE) & WS_VISIBLE) != 0;
}
// Null means that no item is selected, for instance when the stored value is not on the list. Such
// cases are compared with EXPECT_EQ against nullptr, the others with EXPECT_STREQ.
const char* Chosen(const char* list) { return ZrGetDropDownListBoxSelection2(Wd(list)); }
// The tests count on the choice reaching the dialog's handlers: they read settings such as
// GetCameraPaperSize right after it, with no read-back between.
void Choose(const char* list, const char* item) { ZrSelectDropDownListBoxStr2(Wd(list), item); }
void CheckItem(const char* group, const char* item) { ZrSelectCheckBoxWidget2(Wd(group), item, 1); }
bool IsChecked(const char* group, const char* item)
{
    return ZrIsCheckBoxWidgetSelected2(Wd(group), item) != 0;
}
int32_t Num(const char* name) { return ZrNumericFieldInput(Wd(name)); }

// The shared ground of the dialog tests: a scratch home, an unshown main window, the texts of one
// language, and settings reset to their start values. Widgets, settings and the active camera are
// held per process and not per fixture, so whatever SetUp puts there TearDown has to take away
// again, or the next test would begin with it.
class RenderSetup : public Std3DTest {
protected:
    // The home is copied and switched to before the user data folder is made, and the widget tree
    // exists before the first window is registered. The three resets come last, so every test body
    // starts from the same environment, settings and height range and only states what differs.
    void SetUp() override
    {
        Std3DTest::SetUp();
        fs::create_directories(scratch_.path() / "home");
        // A failed assertion leaves SetUp early. The test body is then skipped, but TearDown still
        // runs, with main_ possibly null; DestroyWindow on a null handle merely fails, so that
        // path holds.
        ASSERT_TRUE(filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"),
                                   scratch_.path() / "home/std"));
        ASSERT_TRUE(files_test::UseHomeIn(scratch_.path(), kHomeProgram));
        fs::create_directories(GetUserDataDir());
        // The widget tree the layout sizes containers by (the program keeps one).
        ZrInitWidgetTree();
        // The main window the dialog stands over.
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        // The window is registered under the names the program's main window has. Its class is the
        // system's STATIC, which needs no registration, and without WS_VISIBLE it stays hidden. It
        // belongs to the fixture and is destroyed in TearDown.
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        LoadTexts(scratch_.path(), language());
        ResetCameraEnv(0);
        ResetCameraSettings(0);
        ResetHeight3DLimits();
    }
    void TearDown() override
    {
        // The dialog's scripts and steps report nothing (a report is a dialog in the program).
        EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
        // The popup is hidden while its window still exists, and destroying it takes the child
        // widgets along. This has to come before the registry is emptied, because the dialog is
        // found by its registered name.
        if (ZrWidget window = Wd("Window")) {
            ZrPopupHide(window);
            DestroyWindow(reinterpret_cast<HWND>(window));
        }
        // Emptying the registry drops the names of the windows just destroyed, so the next test
        // cannot find a dead handle. The main window goes after it, then the widget tree, the
        // reverse of the order in SetUp.
        ZrInitWidgetRegistry();
        DestroyWindow(main_);
        ZrExitWidgetTree();
        PutActiveCamera(nullptr);
        FreeCameraEnv();
        FreeCameraSettings();
        files_test::LeaveHome();
        Std3DTest::TearDown();
    }
    // Called from SetUp, which the framework runs on the fully constructed object, so an override
    // in a derived fixture takes effect. A call from the constructor would reach this version
    // instead.
    virtual const char* language() const { return "default"; }
    HWND main_ = nullptr;

    // The dialog shown: built at the first opening, filled from the settings.
    void Open()
    {
        // An assertion that fails in here leaves this helper but not the test that called it; the
        // test goes on with whatever state there is. After HideRenderSetup a further Open fills
        // the widgets from the settings again, which several tests use to show values they have
        // just stored.
        OpenRenderSetup();
        ASSERT_NE(Wd("Window"), nullptr);
        ASSERT_EQ(IsRenderSetupDialogOpen(), 1);
    }
};

TEST_F(RenderSetup, TheDialogHoldsItsFivePagesAndTheRenderArea)
{
    Open();
    // The five pages are the first five names of the list below. The rest are widgets from all the
    // pages and the render area, so a renamed or dropped widget is reported by name through the
    // streamed message.
    EXPECT_EQ(ZrGetTabControlPageCount(Wd("TabCtrl")), 5);
    for (const char* name : {"CameraTab",
                             "EnvironmentTab",
                             "LightTab",
                             "ImageTab",
                             "QuickTimeTab",
                             "CameraHeightDF",
                             "TargetHeightDF",
                             "CameraHeight",
                             "TargetHeight",
                             "ContentCheckBox",
                             "RoofCheckBox",
                             "RoofHeightDropDown",
                             "RoofHeightDF",
                             "FloorCheckBox",
                             "BoundDropDown",
                             "BGroundTypeDropDown",
                             "BgRedNF",
                             "BGroundImageFileNameTF",
                             "AmbientColorDropDown",
                             "RedNF",
                             "BrightnessSlider",
                             "HelpLightCheckBox",
                             "PaperOrientationCheckBox",
                             "PaperSizeDropDown",
                             "ResolutionDropDown",
                             "FileSizeMSG",
                             "ImageViewDropDown",
                             "AspectRatioCheckBox",
                             "QTDisabledMsg",
                             "QTFileNameTextField",
                             "QTTypeCheckBox",
                             "ImageQualityCheckBox",
                             "PrintCheckBox",
                             "RenderButton",
                             "CameraThumbNail",
                             "RestoreDefaultsButton"})
        EXPECT_NE(Wd(name), nullptr) << name;
    // The render area stands right of the tabs, the thumbnail at 64 x 64 in it.
    EXPECT_GT(ZrGetWidgetX(Wd("RenderContainer")),
              ZrGetWidgetX(Wd("TabCtrl")) + ZrGetWidgetWidth(Wd("TabCtrl")));
    EXPECT_EQ(ZrGetWidgetWidth(Wd("CameraThumbNail")), 64);
    EXPECT_EQ(ZrGetWidgetHeight(Wd("CameraThumbNail")), 64);
    // Opening again while shown keeps the same dialog.
    ZrWidget window = Wd("Window");
    // The dialog is already shown here, so this call has to be a plain re-entry. A second window
    // would leave the first without a name in the registry, and the comparison of the handles
    // would catch it.
    OpenRenderSetup();
    EXPECT_EQ(Wd("Window"), window);
}

TEST_F(RenderSetup, WidgetsAreEnabledByRenderModeAndPaper)
{
    // The mode and the paper are the input, the flags are the state expected after both were
    // chosen. customPaper stands for the custom width field, and thumbnail is also used inverted,
    // for the list of views.
    struct Case {
        const char* mode;
        const char* paper;
        bool resolution, customPaper, orientation, thumbnail, sizeShown, print;
    };
    // The resolution is offered for the three photo modes on a named paper and not for Custom or
    // ThumbNail. The size message follows the photo modes too, yet shows for a thumbnail even in
    // HiddenLines. Printing is refused for GouraudShading, for PhotoPreview and for every
    // thumbnail row.
    const Case cases[] = {
        {"HiddenLines", "A4", false, false, true, false, false, true},
        {"GouraudShading", "A4", false, false, true, false, false, false},
        {"PhotoPreview", "A4", false, false, true, false, false, false},
        {"FastPhoto", "A4", true, false, true, false, true, true},
        {"PhotoFull", "Letter", true, false, true, false, true, true},
        {"PhotoFullRT", "A3", true, false, true, false, true, true},
        {"FastPhoto", "Custom", false, true, false, false, true, true},
        {"HiddenLines", "ThumbNail", false, false, false, true, true, false},
        {"PhotoFull", "ThumbNail", false, false, false, true, true, false},
    };
    Open();
    // The dialog is opened once and the rows follow one another, so each starts from the state the
    // row before left. A widget that is disabled but not enabled again shows up in a later row,
    // which makes the order of the rows part of the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.paper);
        // The paper is chosen first and the mode second. When the mode's handler runs it must
        // therefore take the paper already chosen into account, and not just its own value.
        Choose("PaperSizeDropDown", c.paper);
        CheckItem("ImageQualityCheckBox", c.mode);
        EXPECT_STREQ(GetCameraRenderMode(), c.mode);
        EXPECT_STREQ(GetCameraPaperSize(), c.paper);
        EXPECT_EQ(Enabled("ResolutionDropDown"), c.resolution);
        EXPECT_EQ(Enabled("PaperSizeCustomWidthNF"), c.customPaper);
        EXPECT_EQ(Enabled("PaperOrientationCheckBox"), c.orientation);
        EXPECT_EQ(Visible("CameraThumbNail"), c.thumbnail);
        EXPECT_EQ(Visible("FileSizeMSG"), c.sizeShown);
        EXPECT_EQ(Enabled("PrintCheckBox"), c.print);
        EXPECT_EQ(Enabled("ImageViewDropDown"), !c.thumbnail);
    }
}

TEST_F(RenderSetup, TheEnvironmentWidgetsFollowFloorCeilingAndBackground)
{
    Open();
    // roofItem is an entry of the ceiling height list, in which -1.000 is the one that opens the
    // free height field. The last five flags are the expected state of the boundary list, the
    // ceiling list, the free field, the colour fields and the image button.
    struct Case {
        bool roof, floor;
        const char* roofItem;
        const char* background;
        bool bound, roofList, roofField, colours, image;
    };
    // The boundary list is enabled as soon as there is a floor or a ceiling, the ceiling list with
    // a ceiling alone. The free height field needs both a ceiling and the entry -1.000: row two
    // has them, row three has the entry but no ceiling and stays disabled. The colour fields
    // belong to Custom, the browse button to Image.
    const Case cases[] = {
        {true, false, "0.300", "White", true, true, false, false, false},
        {true, false, "-1.000", "Custom", true, true, true, true, false},
        {false, true, "-1.000", "Image", true, false, false, false, true},
        {false, false, "0.300", "ClearSky", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.roofItem) + " " + c.background);
        // No read-back is called between these four changes and the checks, so each one is
        // expected to reach the settings and the dependent widgets by itself.
        ZrSetNonXCheckBoxWidget2(Wd("RoofCheckBox"), "Roof", c.roof, 1);
        ZrSetNonXCheckBoxWidget2(Wd("FloorCheckBox"), "Floor", c.floor, 1);
        Choose("RoofHeightDropDown", c.roofItem);
        Choose("BGroundTypeDropDown", c.background);
        EXPECT_EQ(GetCameraEnvHasRoof(), c.roof ? 1 : 0);
        EXPECT_EQ(GetCameraEnvHasFloor(), c.floor ? 1 : 0);
        EXPECT_STREQ(GetCameraEnvBg(), c.background);
        EXPECT_EQ(Enabled("BoundDropDown"), c.bound);
        EXPECT_EQ(Enabled("RoofHeightDropDown"), c.roofList);
        EXPECT_EQ(Enabled("RoofHeightDF"), c.roofField);
        EXPECT_EQ(Visible("BgRedNF"), c.colours);
        EXPECT_EQ(Visible("BGroundImageBrowseButton"), c.image);
    }
}

TEST_F(RenderSetup, TheFillShowsTheStoredEnvironmentAndTheReadBackKeepsIt)
{
    // The first three fields are stored before the dialog opens, the two items are what the lists
    // must then show, and the last three are what the settings hold after the widgets were read
    // back.
    struct Case {
        int32_t roofAdd;
        double roofH;
        double extend;
        const char* roofItem;  // null: no selection
        const char* boundItem;
        int32_t backAdd;  // after the read-back
        double backH, backExtend;
    };
    // A height of 0.3 matches a list entry. In the second row the flag is 0, so the list shows
    // -1.000 and the height comes from the field. The values 0.25 and 0.75 are on no list: nothing
    // is selected, and the read-back turns the ceiling height into 0 but leaves the extent at
    // 0.75.
    const Case cases[] = {
        {1, 0.3, 1.0, "0.300", "1.000", 1, 0.3, 1.0},
        {0, 2.5, 5.0, "-1.000", "5.000", 0, 2.5, 5.0},
        {1, 0.25, 0.75, nullptr, nullptr, 1, 0.0, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roofH);
        PutCameraEnvRoof(c.roofAdd, c.roofH);
        PutCameraEnvExtend(c.extend);
        // Opening a dialog that is shown keeps it as it is, so it is hidden to get a new fill. The
        // settings are stored before the hiding; the checks thus also need the hiding not to write
        // the old widget values over them.
        HideRenderSetup();
        Open();
        if (c.roofItem)
            EXPECT_STREQ(Chosen("RoofHeightDropDown"), c.roofItem);
        else
            EXPECT_EQ(Chosen("RoofHeightDropDown"), nullptr);
        if (c.boundItem)
            EXPECT_STREQ(Chosen("BoundDropDown"), c.boundItem);
        else
            EXPECT_EQ(Chosen("BoundDropDown"), nullptr);
        EXPECT_NEAR(ZrDistFieldInput(Wd("RoofHeightDF")), c.roofH, 1e-9);
        StoreEnvironmentWidgets();
        // The start value of -1 is none of the expected heights. It tells a getter that wrote 0,
        // as the third row wants, from one that wrote nothing.
        double h = -1;
        EXPECT_EQ(GetCameraEnvRoof(&h), c.backAdd);
        EXPECT_NEAR(h, c.backH, 1e-9);
        EXPECT_NEAR(GetCameraEnvExtend(), c.backExtend, 1e-9);
    }
}

TEST_F(RenderSetup, BackgroundColourFieldsAreReadAsBytesWithinTheirLimits)
{
    // The colour fields belong to the background kind Custom, so that is stored along with the
    // colour. In the word red is the lowest byte: 0x102030 is red 0x30, green 0x20 and blue 0x10.
    PutCameraEnvBg("Custom");
    PutCameraEnvBgRGB(0x102030u);
    // Only the low 24 bits are the colour; the word's top byte stays as it is.
    const rgb top = GetCameraEnvBgRGB() & 0xFF000000u;
    Open();
    // The stored colour shows, and the fill leaves the word as it was.
    EXPECT_EQ(Num("BgRedNF"), 0x30);
    EXPECT_EQ(Num("BgGreenNF"), 0x20);
    EXPECT_EQ(Num("BgBlueNF"), 0x10);
    EXPECT_EQ(GetCameraEnvBgRGB(), top | 0x102030u);
    struct Case {
        const char* red;
        rgb expected;
    };
    // A value above the range stops at 255, so 300 gives the byte FF. Text that is no number reads
    // as 0, and 17 becomes 0x11. Green and blue stay 0x20 and 0x10 throughout, which shows that
    // one field's bad input leaves its neighbours alone.
    const Case cases[] = {{"300", 0x1020FFu}, {"abc", 0x102000u}, {"17", 0x102011u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.red);
        ZrSetTextFieldInput(Wd("BgRedNF"), c.red);
        // The text was put into the field directly, without typing or accepting it. The limits are
        // therefore checked on the way the read-back takes and not in the field's own handler.
        StoreEnvironmentWidgets();
        EXPECT_STREQ(GetCameraEnvBg(), "Custom");
        EXPECT_EQ(GetCameraEnvBgRGB(), top | c.expected);
    }
}

TEST_F(RenderSetup, TheBrightnessSliderStoresTheIntensityAndTheLightSwitch)
{
    // Position 0 gives (0 - 250) / 125 = -2 and 600 gives 2.8. The light is off at position 0
    // alone: 249 yields the slightly negative -0.008 and still counts as on, so the switch must
    // not be derived from the sign of the intensity.
    struct Case {
        int slider;
        double brightness;
        int32_t on;
    };
    // v = b x 125 + 250, so b = (v - 250) / 125.
    const Case cases[] = {{0, -2.0, 0}, {600, 2.8, 1}, {249, -0.008, 1}, {2000, 14.0, 1}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        ZrSetSliderWidgetValue(Wd("BrightnessSlider"), c.slider);
        StoreEnvironmentWidgets();
        EXPECT_NEAR(GetCameraEnvAmbientBrightness(), c.brightness, 1e-9);
        EXPECT_EQ(GetCameraEnvAmbientLightOn(), c.on);
    }
    // Hidden, the dialog writes nothing back.
    HideRenderSetup();
    ZrSetSliderWidgetValue(Wd("BrightnessSlider"), 600);
    StoreEnvironmentWidgets();
    // The last row left (2000 - 250) / 125 = 14 in the settings. Had the hidden dialog been read
    // back, the slider's 600 would have made it 2.8.
    EXPECT_NEAR(GetCameraEnvAmbientBrightness(), 14.0, 1e-9);
}

TEST_F(RenderSetup, TheThumbnailPaperShows64By64InLandscape)
{
    // The stored orientation and custom size disagree with the thumbnail on purpose. The fields
    // must show 64 by 64 in landscape because of the paper kind, not because the settings happened
    // to say so.
    PutCameraPaperSize("ThumbNail");
    PutCameraPaperOrientation("Portrait");
    PutCameraCustomPaperSize(320, 200);
    Open();
    EXPECT_EQ(Num("PaperSizeCustomWidthNF"), 64);
    EXPECT_EQ(Num("PaperSizeCustomHeightNF"), 64);
    EXPECT_TRUE(IsChecked("PaperOrientationCheckBox", "Landscape"));
    EXPECT_FALSE(Enabled("ImageViewDropDown"));
}

TEST_F(RenderSetup, TheSizeMessageGivesPixelsAndKilobytesOrMegabytes)
{
    // The text is the pixel count times three bytes: 64 x 64 x 3 = 12288 bytes are 12.0 KB, and
    // 1169 x 826 x 3 = 2896782 bytes are 2.8 MB after division by 1048576. The field red is the
    // flag the function hands back for a picture that is too large.
    struct Case {
        int32_t w, h;
        const char* text;
        int32_t red;
    };
    // The last two rows stand on either side of the limit. 5000 x 4096 is still accepted and one
    // more column turns the flag on, although both print 58.6 MB, so the decision cannot be taken
    // from the rounded figure.
    const Case cases[] = {
        {64, 64, "Picture: 64 x 64 (12.0 KB)", 0},
        {320, 200, "Picture: 320 x 200 (187.5 KB)", 0},
        {1169, 826, "Picture: 1169 x 826 (2.8 MB)", 0},
        {5000, 4096, "Picture: 5000 x 4096 (58.6 MB)", 0},
        {5001, 4096, "Picture: 5001 x 4096 (58.6 MB)", 1},
    };
    for (const Case& c : cases) {
        // The start value -1 is neither of the two answers, so a call that leaves the flag
        // untouched fails in every row.
        int32_t red = -1;
        EXPECT_EQ(RenderImageSizeText("Picture", "KB", "MB", c.w, c.h, &red), c.text);
        EXPECT_EQ(red, c.red) << c.w;
    }
    // The message of the dialog: A4 at 100 dpi, then in portrait; red for a custom paper past the
    // limit.
    PutCameraPaperSize("A4");
    PutCameraPaperDpi(100);
    Open();
    struct Shown {
        const char* paper;
        const char* orientation;
        int32_t w, h;
        rgb colour;
    };
    // A4 is 297 x 210 mm. At 100 dpi that is 1169.29 by 826.77 pixels, and the expected 1169 x 826
    // shows that the fraction is dropped, not rounded. Portrait exchanges the two sides.
    const Shown shown[] = {{"A4", "Landscape", 1169, 826, MakeRgb(0, 0, 0)},
                           {"A4", "Portrait", 826, 1169, MakeRgb(0, 0, 0)},
                           {"Custom", "Landscape", 5001, 4096, MakeRgb(255, 0, 0)}};
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.orientation);
        // The custom fields are filled before the paper is chosen, so the update of the message
        // that follows the choice finds them already set. For the two A4 rows they do not decide
        // the size, which comes from paper, resolution and orientation.
        ZrSetNumericFieldInput(Wd("PaperSizeCustomWidthNF"), s.w);
        ZrSetNumericFieldInput(Wd("PaperSizeCustomHeightNF"), s.h);
        Choose("PaperSizeDropDown", s.paper);
        CheckItem("PaperOrientationCheckBox", s.orientation);
        int32_t w = 0, h = 0;
        ComputeRenderImageSize(&w, &h);
        EXPECT_EQ(w, s.w);
        EXPECT_EQ(h, s.h);
        EXPECT_EQ(ZrGetMessageTextColor(Wd("FileSizeMSG")), s.colour);
    }
}

TEST_F(RenderSetup, TheCustomViewKeepsThePapersProportions)
{
    // heightDriven tells which side was typed: 0 takes value as the width and asks for the height,
    // 1 the other way round. 400 x 200 / 320 is 250 and 400 x 320 / 200 is 640. 333 gives 208.125
    // and is expected as 209, so a fraction counts as a whole pixel.
    struct Case {
        int32_t value, heightDriven, expected;
    };
    // Custom paper 320 x 200: the height is 200/320 of the width, the width 320/200 of the height.
    const Case cases[] = {{400, 0, 250}, {400, 1, 640}, {333, 0, 209}};
    for (const Case& c : cases)
        EXPECT_EQ(CoupledViewSide(c.value, 320, 200, 0, c.heightDriven), c.expected);
    // Through the dialog.
    PutCameraPaperSize("Custom");
    PutCameraCustomPaperSize(320, 200);
    // The coupling needs both settings: a view of its own size and the proportions switched on.
    // They are stored before Open, so the fill already shows the state in which typing a width
    // moves the height.
    PutCameraScreen("Custom");
    PutCameraPreserveAspectRatio(1);
    Open();
    ZrSetTextFieldInput(Wd("ImageViewCustomWidthNF"), "400");
    // A typed change runs the field's handler as the user's typing does.
    ZrMarkTextFieldModified(Wd("ImageViewCustomWidthNF"));
    ZrApplyTextFieldChangeCB(Wd("ImageViewCustomWidthNF"));
    int32_t w = 0, h = 0;
    GetCameraCustomScreenSize(&w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 250);
}

TEST_F(RenderSetup, HeightsMapOntoTheSlidersAndEditsMoveTheActiveCamera)
{
    Snapper* camera = PlaceCamera(0, 0);
    // Both heights are given to the camera before it becomes the active one and before the dialog
    // opens, because the fill takes its slider positions and fields from them.
    PutRealProp(camera, &sp::CameraHeight, 1.8);
    PutRealProp(camera, &sp::CameraTargetHeight, 0.9);
    PutActiveCamera(camera);
    // The fill leaves the 3D view where it was.
    PutCamera3D(11, 22, 33, 44, 55, 66, 0.5);
    Open();
    double eye[3] = {}, target[3] = {}, half = 0;
    GetCamera3D(eye, target, &half);
    // The view was set by hand to a height of 33. A fill that ran the height handlers would have
    // moved the eye to the camera's 1.8 m, seen here as -1.8.
    EXPECT_EQ(eye[2], 33);
    EXPECT_EQ(ZrSliderWidgetValue(Wd("CameraHeight")), 10);  // 1.8 of 17 m: 10.588 truncated
    EXPECT_EQ(ZrSliderWidgetValue(Wd("TargetHeight")), 5);
    EXPECT_NEAR(ZrDistFieldInput(Wd("CameraHeightDF")), 1.8, 1e-9);
    struct Case {
        const char* typed;
        double height;
        int slider;
    };
    // The range in force is 0 to 17 m. 25 is held at 17 and puts the slider at 100, 8.5 is the
    // middle at 50, and -3 is raised to 0. The property, the slider and the 3D view must all
    // receive the limited value and not the typed one.
    const Case cases[] = {{"25", 17.0, 100}, {"8.5", 8.5, 50}, {"-3", 0.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ZrSetTextFieldInput(Wd("CameraHeightDF"), c.typed);
        ZrMarkTextFieldModified(Wd("CameraHeightDF"));
        // Accepting runs the handler that limits and stores the value. The mark set just before
        // stands for the user's typing; the pair is used wherever the tests imitate an edit.
        ZrApplyTextFieldAcceptCB(Wd("CameraHeightDF"));
        EXPECT_NEAR(Real(camera, &sp::CameraHeight), c.height, 1e-9);
        EXPECT_EQ(ZrSliderWidgetValue(Wd("CameraHeight")), c.slider);
        GetCamera3D(eye, target, &half);
        EXPECT_NEAR(eye[2], -c.height, 1e-9);  // heights enter the 3D frame negated
    }
}

TEST_F(RenderSetup, ASliderStepMovesTheCameraAndLeavesTheUpdateStepToTheEventQueue)
{
    Snapper* camera = PlaceCamera(0, 0);
    PutActiveCamera(camera);
    // The preview's part of the update step as the program joins it (the fixture ends it).
    PreviewHooks preview {};
    // With these three hooks the update step marks and redraws the preview as it does in the
    // program. Without them the checks on IsPreviewStale would have nothing behind them that
    // refreshes it.
    preview.invalidate = &MarkPreviewStale;
    preview.isInvalid = &IsPreviewStale;
    preview.refresh = &UpdatePreview;
    SetPreviewHooks(&preview);
    Open();
    struct Case {
        bool camera;  // the camera slider, else the target's
        int position;
        double height;  // 17 m over the slider's 0..100
    };
    // Each position is a hundredth of 17 m: 50 is 8.5, 100 is 17 and 20 is 3.4. Both sliders
    // appear, so a handler that writes the other one's property or field is noticed.
    const Case cases[] = {{true, 50, 8.5}, {true, 0, 0.0}, {false, 100, 17.0}, {false, 20, 3.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camera << " " << c.position);
        // Clears the work left by the opening or by the row before. The staleness seen after the
        // slider step then comes from that step alone.
        FlushUpdates();
        ASSERT_EQ(IsPreviewStale(), 0);
        // The handlers are called directly with a position, as if the user had let go of the
        // slider there.
        if (c.camera)
            rsetup::CameraSliderReleased(Wd("CameraHeight"), c.position);
        else
            rsetup::TargetSliderReleased(Wd("TargetHeight"), c.position);
        EXPECT_NEAR(Real(camera, c.camera ? &sp::CameraHeight : &sp::CameraTargetHeight), c.height,
                    1e-9);
        EXPECT_NEAR(ZrDistFieldInput(Wd(c.camera ? "CameraHeightDF" : "TargetHeightDF")), c.height,
                    1e-9);
        double eye[3] = {}, target[3] = {}, half = 0;
        GetCamera3D(eye, target, &half);
        EXPECT_NEAR(c.camera ? eye[2] : target[2], -c.height, 1e-9);
        // The step itself renders nothing: its update step is the timer's.
        EXPECT_EQ(IsPreviewStale(), 1);
        // The number of timers is read once, before the loop, and bounds it. A timer that starts
        // itself again can therefore not keep the test running, and the loop ends early once the
        // preview is up to date.
        for (int n = CountTimers(); n > 0 && IsPreviewStale(); --n) RunDueTimer();
        EXPECT_EQ(IsPreviewStale(), 0);
    }
}

TEST_F(RenderSetup, TheReplaceQuestionTakesThePathAsText)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first %s is replaced and nothing else is interpreted. A %n before it stays, a second %s
    // stays, and a lone % in a text without a placeholder does no harm. A printf-style call would
    // read arguments that are not there for such texts.
    const Case cases[] = {
        {"The file %s exists. Replace it?", "The file C:\\m\\a.mov exists. Replace it?"},
        {"%n %s", "%n C:\\m\\a.mov"},
        {"%s%s", "C:\\m\\a.mov%s"},
        {"100% sure?", "100% sure?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceFirstPlaceholder(c.text, "C:\\m\\a.mov"), c.expected) << c.text;
    EXPECT_EQ(DefaultMoviePath(), std::string(GetUserDataDir()) + "\\movie.mov");
}

TEST_F(RenderSetup, TheMovieTabIsLiveOnlyWithTheOpenGLPreview)
{
    // The preference is changed while the dialog is hidden and takes effect at the next opening.
    // Going from 0 to 1 on one and the same dialog shows that the movie page follows every opening
    // and is not fixed when it is first built.
    for (int32_t on : {0, 1}) {
        SCOPED_TRACE(on);
        PutPrefINT("ZR", "UseOpenGL", on);
        HideRenderSetup();
        Open();
        ZrSelectTabControlTabStr(Wd("TabCtrl"), "QuickTimeTab");
        EXPECT_EQ(Visible("QTCreateButton"), on == 1);
        EXPECT_EQ(Visible("QTSaveContainer"), on == 1);
        EXPECT_EQ(Visible("QTDisabledContainer"), on == 0);
    }
}

// The height range dialog opened from the camera tab: a range is taken (an upper limit of 0 as 1),
// an empty or reversed one refused with its notice and the fields back at the range in force.
TEST_F(RenderSetup, TheHeightRangeIsTakenOrRefused)
{
    Snapper* camera = PlaceCamera(0, 0);
    PutRealProp(camera, &sp::CameraHeight, 4.0);
    PutActiveCamera(camera);
    Open();
    ASSERT_TRUE(Enabled("HeightLimitBTN"));
    ZrButtonCommand(Wd("HeightLimitBTN"));
    ZrWidget window = ZrGetWidgetExact("StdCommon", "CameraHeight", "Window");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(window));
    auto field = [](const char* name) {
        return ZrGetWidgetExact("StdCommon", "CameraHeight", name);
    };
    EXPECT_NEAR(ZrDistFieldInput(field("CameraMaxDF")), 17.0, 1e-9);
    // max and min are typed into the range dialog, and taken is what Execute must return. The
    // camera stays at 4 m throughout, so its slider position shows whether the camera tab was
    // adapted to the new range.
    struct Case {
        double max, min;
        int taken;
        double upper, lower;  // the range afterwards
        int slider;           // the camera's 4 m on the camera tab
    };
    // In 0 to 8 the 4 m stand at 50. An upper limit of 0 is taken as 1, and 4 m lie above -2 to 1,
    // hence 100. The two refused rows leave that range in force. In 2 to 20 the position is (4 -
    // 2) / 18, 11.1 percent, shown as 11.
    const Case cases[] = {
        {8, 0, 1, 8, 0, 50},   {0, -2, 1, 1, -2, 100}, {3, 3, 0, 1, -2, 100},
        {2, 3, 0, 1, -2, 100}, {20, 2, 1, 20, 2, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " " << c.min);
        ZrSetDistFieldInput(field("CameraMaxDF"), c.max);
        ZrSetDistFieldInput(field("CameraMinDF"), c.min);
        Notices().clear();
        // Arranged before Execute, since the refusal brings up a notice that has to be answered
        // for the call to return. Rows that are accepted must not leave such an arrangement behind
        // for a later one.
        if (!c.taken) CloseNotice();
        EXPECT_EQ(ExecuteCameraHeight(), c.taken);
        EXPECT_NEAR(GetMaxHeight3D(), c.upper, 1e-9);
        EXPECT_NEAR(GetMinHeight3D(), c.lower, 1e-9);
        // After a refusal the field goes back to the limit in force. After an acceptance it keeps
        // what was typed, so the second row shows 0 in the field while the range itself holds 1.
        EXPECT_NEAR(ZrDistFieldInput(field("CameraMaxDF")), c.taken ? c.max : c.upper, 1e-9);
        EXPECT_EQ(Notices().size(), c.taken ? 0u : 1u);
        if (!c.taken && !Notices().empty()) {
            EXPECT_EQ(Notices()[0], GetRs("StdCommonCameraHeight", "InvalidHeightRangeMsg"));
        }
        EXPECT_EQ(ZrSliderWidgetValue(Wd("CameraHeight")), c.slider);
    }
    EXPECT_NEAR(GetPrefREAL("StdCommon", "MaxHeight3D"), 20, 1e-9);
    // This window is registered under its own dialog name, which the fixture's TearDown does not
    // look up, so the test takes it down itself.
    ZrPopupHide(window);
    DestroyWindow(reinterpret_cast<HWND>(window));
}

// What the dialog shows, read from its own drawing surface (a test program's windows are not
// kept on the virtual display's screen), as a 24-bit BMP; the number of colours seen.
size_t SaveWindowBmp(HWND window, const fs::path& path)
{
    // The window rectangle includes the frame and the caption. GetWindowDC draws from the same
    // corner, so source and copy have the same extent; the client rectangle would cut off part of
    // the picture.
    RECT r {};
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC dc = GetWindowDC(window);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height makes the rows of the section run from top to bottom. Row y of the copied
    // pixels is then row y of the window, which the loop below relies on.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    // GDI may hold back drawing calls in a batch. Flushing makes sure the copy has arrived in the
    // section before the memory is read directly.
    GdiFlush();
    const auto* px = static_cast<const uint32_t*>(bits);
    // The pixels are copied into a vector because the memory belongs to the bitmap and goes with
    // it a few lines further down.
    std::vector<uint32_t> pixels(px, px + size_t(w) * h);
    // A bitmap cannot be deleted while it is selected into a device context, so the former one is
    // put back first. Then the bitmap, the memory context and the window's context are released in
    // turn.
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(window, dc);
    // A BMP row is filled up to a multiple of four bytes. A width of 101 has 303 bytes of colour
    // and takes 304.
    const int row = (w * 3 + 3) & ~3;
    std::vector<uint8_t> bytes(54 + size_t(row) * h, 0);
    // Writes the number byte by byte, the lowest first, as the format wants it: 54 becomes 36 00
    // 00 00 in hexadecimal. Most header positions are not multiples of four in the buffer, which
    // makes this simpler than storing through a wider pointer.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    // Here the height is positive, which in a BMP file means that the bottom row comes first. That
    // is why the loop writes window row y to file row h - 1 - y: row 0 lands last.
    put32(22, static_cast<uint32_t>(h));
    bytes[26] = 1;
    bytes[28] = 24;
    std::vector<uint32_t> seen;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = pixels[size_t(y) * w + x] & 0xFFFFFF;
            uint8_t* p = &bytes[54 + size_t(h - 1 - y) * row + size_t(x) * 3];
            p[0] = v & 0xFF;
            p[1] = (v >> 8) & 0xFF;
            p[2] = (v >> 16) & 0xFF;
            // The count stops at 64 so that the linear search stays short for windows with many
            // shades. The result is therefore at most 64; the callers just need to know that it is
            // above 3, which tells a drawn dialog from an empty surface.
            if (seen.size() < 64 && std::find(seen.begin(), seen.end(), v) == seen.end())
                seen.push_back(v);
        }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return seen.size();
}

// Runs the same dialog in several languages. The parameter reaches SetUp through language(), so
// the texts are loaded before the dialog is built with them.
class RenderSetupPages : public RenderSetup, public ::testing::WithParamInterface<const char*> {
protected:
    const char* language() const override { return GetParam(); }
};

// Every page in each language, kept for a person to look at; each tab's label is the language's.
TEST_P(RenderSetupPages, EveryPageIsShownInTheLanguage)
{
    Open();
    const bool german = std::string(GetParam()) == "german";
    EXPECT_STREQ(GetRs("StdCommonCamera2", "Environment"), german ? "Umgebung" : "Environment");
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "setup";
    fs::create_directories(dir);
    HWND window = reinterpret_cast<HWND>(Wd("Window"));
    for (const char* page :
         {"CameraTab", "EnvironmentTab", "LightTab", "ImageTab", "QuickTimeTab"}) {
        ZrSelectTabControlTabStr(Wd("TabCtrl"), page);
        // Unlike Visible, this call also asks the parents. It holds only if the page has really
        // come to the front, not merely if its own flag is set.
        EXPECT_TRUE(IsWindowVisible(reinterpret_cast<HWND>(Wd(page)))) << page;
        // The redraw happens inside this call. The test runs no message loop here, so without it
        // the surface could still hold the page shown before when it is saved.
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const fs::path file = dir / (std::string(GetParam()) + "-" + page + ".bmp");
        EXPECT_GT(SaveWindowBmp(window, file), 3u) << page;
    }
}

// The pages behind the first are built when first shown; the dialog has its full size from the
// start: showing each page changes neither the page's extent nor the tab control, the render
// area or the dialog.
TEST_P(RenderSetupPages, PagesBuiltWhenFirstShownKeepTheDialogsSize)
{
    Open();
    // Asks the registry without going through Wd, which finds widgets on pages that were not
    // selected yet. This test is about which widgets exist, so the lookup must not influence the
    // answer.
    auto registered = [](const char* name) {
        return ZrGetWidgetExact("StdCommon", "Camera2", name);
    };
    EXPECT_NE(registered("CameraHeightDF"), nullptr);
    EXPECT_NE(registered("RenderButton"), nullptr);
    for (const char* name :
         {"RoofHeightDropDown", "AmbientColorDropDown", "PaperSizeDropDown", "QTFileNameTextField"})
        EXPECT_EQ(registered(name), nullptr) << name << " is built before its page is shown";
    auto rect = [&](const char* name) {
        RECT r {};
        GetWindowRect(reinterpret_cast<HWND>(registered(name)), &r);
        return std::vector<LONG> {r.left, r.top, r.right, r.bottom};
    };
    // The positions on screen are taken before any other page is shown. Comparing whole rectangles
    // catches a moved window as well as one that has grown.
    const std::vector<std::vector<LONG>> frame = {
        rect("Window"), rect("TabCtrl"), rect("RenderContainer"), rect("RestoreDefaultsButton")};
    for (const char* page : {"EnvironmentTab", "LightTab", "ImageTab", "QuickTimeTab"}) {
        SCOPED_TRACE(page);
        ZrWidget at = registered(page);
        double w0 = 0, h0 = 0, w1 = 0, h1 = 0;
        // The page is measured while it is still empty and again once it has been built. Equal
        // sizes mean that the room for its contents was known beforehand, so that showing it does
        // not stretch the dialog.
        ZrFittedSize(at, 0, 0, &w0, &h0);
        ZrSelectTabControlTabStr(registered("TabCtrl"), page);
        ZrFittedSize(at, 0, 0, &w1, &h1);
        EXPECT_EQ(w1, w0);
        EXPECT_EQ(h1, h0);
        // Two pages of no size would be equal as well; this check rules that out.
        EXPECT_GT(w1, 100);
        const std::vector<std::vector<LONG>> now = {rect("Window"), rect("TabCtrl"),
                                                    rect("RenderContainer"),
                                                    rect("RestoreDefaultsButton")};
        EXPECT_EQ(now, frame);
    }
}

// Idle time after the opening builds the other pages one a step; a page so built but never shown
// reads nothing back, and a tab clicked between the steps is built, filled and read as before.
TEST_F(RenderSetup, IdleTimeBuildsThePagesAndNeverShownOnesReadNothingBack)
{
    auto registered = [](const char* name) {
        return ZrGetWidgetExact("StdCommon", "Camera2", name);
    };
    // One widget of each page after the first, in the tab order.
    const char* const marks[] = {"RoofHeightDropDown", "AmbientColorDropDown", "PaperSizeDropDown",
                                 "QTFileNameTextField"};
    auto builtPages = [&] {
        int n = 0;
        for (const char* name : marks) n += registered(name) != nullptr;
        return n;
    };
    auto idleStep = [] { return RunIdleRound(); };
    // The first pass lets idle time build everything, the second clicks tabs after the first idle
    // step. The same stored values must survive in the first and change in the second where a
    // shown page is read back.
    for (const bool clickBetween : {false, true}) {
        SCOPED_TRACE(clickBetween ? "a tab clicked between the steps" : "idle only");
        // Values no list offers: a read-back through the widgets would change them.
        PutCameraEnvHasRoof(1);
        PutCameraEnvRoof(1, 0.25);
        PutCameraEnvExtend(0.75);
        PutCameraEnvAmbientColor("Red");
        PutCameraEnvAmbientRGB(0x00123456u);
        PutCameraEnvAmbientSlider(900);
        PutCameraEnvAmbientLightOn(0);
        PutCameraPaperOrientation("Portrait");
        PutCameraScreen("Small");
        const rgb ambient = GetCameraEnvAmbientRGB();
        HideRenderSetup();
        // The window is destroyed and the registry emptied so that each pass starts with a dialog
        // whose later pages are not built yet. Emptying it also forgets the main window, which is
        // therefore registered again on the next lines.
        if (ZrWidget window = Wd("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrInitWidgetRegistry();
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        Open();
        ASSERT_EQ(builtPages(), 0);
        // The opening has to leave work for idle time. Without this check the steps below would do
        // nothing and the test would blame the page count.
        ASSERT_GT(CountIdleWork(), 0);
        ASSERT_EQ(idleStep(), 1);
        EXPECT_EQ(builtPages(), 1) << "one page a step";
        // Made behind the page the user looks at.
        EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(registered("RoofHeightDF"))));
        EXPECT_TRUE(IsWindowVisible(reinterpret_cast<HWND>(registered("CameraHeightDF"))));
        if (clickBetween) {
            // The Light page is not built yet; the Environment page is, but was never shown.
            ZrSelectTabControlTabStr(registered("TabCtrl"), "LightTab");
            EXPECT_EQ(ZrSliderWidgetValue(registered("BrightnessSlider")), 900);
            ZrSelectTabControlTabStr(registered("TabCtrl"), "EnvironmentTab");
            EXPECT_NEAR(ZrDistFieldInput(registered("RoofHeightDF")), 0.25, 1e-9);
            EXPECT_TRUE(IsWindowVisible(reinterpret_cast<HWND>(registered("RoofHeightDF"))));
        }
        // The limit of 20 rounds stops the test from hanging if idle work kept renewing itself;
        // the next check then reports what is left.
        for (int i = 0; i < 20 && CountIdleWork() > 0; ++i) idleStep();
        EXPECT_EQ(CountIdleWork(), 0);
        EXPECT_EQ(builtPages(), 4);
        StoreEnvironmentWidgets();
        StoreRenderChoices();
        double roof = 0;
        EXPECT_EQ(GetCameraEnvRoof(&roof), 1);
        // 0.25 is on no list. A page that was shown has its list read with nothing selected, which
        // yields 0; a page that was built and never shown must not be read at all and so keeps
        // 0.25.
        EXPECT_EQ(roof, clickBetween ? 0.0 : 0.25) << "only a shown page's list is read back";
        EXPECT_EQ(GetCameraEnvExtend(), 0.75);
        EXPECT_STREQ(GetCameraEnvAmbientColor(), "Red");
        EXPECT_EQ(GetCameraEnvAmbientSlider(), 900);
        // The two passes differ in the Light page. Without a click its stored colour and switch
        // stay as they were; after the click the slider at 900 is read back and turns the light
        // on, since any position but 0 does.
        if (!clickBetween) {
            EXPECT_EQ(GetCameraEnvAmbientRGB(), ambient);
            EXPECT_EQ(GetCameraEnvAmbientLightOn(), 0);
        } else {
            EXPECT_EQ(GetCameraEnvAmbientLightOn(), 1) << "the shown slider is read back";
        }
        EXPECT_STREQ(GetCameraPaperOrientation(), "Portrait");
        EXPECT_NE(IsCameraSmallScreen(), 0);
        // Shown now, the Picture page built in idle time shows the settings.
        ZrSelectTabControlTabStr(registered("TabCtrl"), "ImageTab");
        EXPECT_TRUE(IsChecked("PaperOrientationCheckBox", "Portrait"));
        EXPECT_STREQ(Chosen("ImageViewDropDown"), "Small");
    }
}

// The parameter is handed to LoadTexts by way of language(). The tests expect English texts for
// every value other than german, so a further language needs its own expected texts as well.
INSTANTIATE_TEST_SUITE_P(Languages, RenderSetupPages, ::testing::Values("en", "german"));

// Renders from the dialog through the real lads.dll: a box seen by a camera.
class RenderSetupRendered : public RenderSetup {
protected:
    // The 3D side is started after the dialog's own surroundings: first the scene kit is reset and
    // set to the real one, then the light works are started, and the surface and picture file
    // drivers are registered. After that come the box and a camera looking at it.
    void SetUp() override
    {
        RenderSetup::SetUp();
        ResetSceneKit();
        UseRealKit();
        StartLightWorks3D();
        InitStates3D();
        RegisterSurface3D();
        RegisterImageFiles3D();
        Snapper* box = Place(Class("Box3D"), 0, 0, 0, 4);
        PutRealProp(box, &zcs::width, 1);
        PutRealProp(box, &zcs::depth, 1);
        PutRealProp(box, &zcs::height, 1);
        ReshapeObj(box);
        // The vector from the camera at (3, 4) to the point (0.5, 0.5) is (-2.5, -3.5). The angle
        // passed on is atan2(-2.5, 3.5), about -0.62 radians, and the distance about 4.30 m, so
        // the camera faces the box.
        const double dx = 0.5 - 3, dy = 0.5 - 4;
        camera_ = PlaceCamera(3, 4, std::atan2(dx, -dy), std::hypot(dx, dy));
        PutRealProp(camera_, &sp::CameraHeight, 2.6);
        PutRealProp(camera_, &sp::CameraTargetHeight, 0.5);
        PutActiveCamera(camera_);
        CameraChanged(camera_);
    }
    void TearDown() override
    {
        // The render window is not part of the setup dialog and is taken down here, before the
        // base fixture empties the registry by which it is found.
        if (ZrWidget window = ZrGetWidgetExact("StdCommon", "MainRenderWindow", "Window")) {
            ZrPopupHide(window);
            DestroyWindow(reinterpret_cast<HWND>(window));
        }
        // The camera is released and the 3D side reset while the drawing still exists. The scene
        // kit goes after the base TearDown, and the empty hooks at the end keep later tests of the
        // same program from calling into this one's drivers.
        PutActiveCamera(nullptr);
        FreeHiddenLines();
        Reset3D();
        RenderSetup::TearDown();
        RemoveSceneKit();
        SetSurface3DHooks({});
        SetRenderDriverHooks({});
    }
    // A button pressed as a click reaches it.
    static void PressRender(const char* name = "RenderButton") { ZrButtonCommand(Wd(name)); }
    Snapper* camera_ = nullptr;
};

TEST_F(RenderSetupRendered, RenderMakesThePapersPictureOrTheThumbnail)
{
    Open();
    Choose("PaperSizeDropDown", "A4");
    Choose("ResolutionDropDown", "100");
    CheckItem("PaperOrientationCheckBox", "Landscape");
    CheckItem("ImageQualityCheckBox", "FastPhoto");
    // The picture of an earlier run is removed first, so that its existence afterwards proves that
    // this press made it. A file that is not there is no error for fs::remove. The other render
    // tests do the same.
    fs::remove(RenderImageFileName());
    // The press returns when the render is over, so the next line looks for the file without
    // waiting or pumping messages.
    PressRender();
    ASSERT_TRUE(fs::exists(RenderImageFileName()));
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "setup";
    fs::create_directories(dir);
    fs::copy_file(RenderImageFileName(), dir / "fastphoto-a4.tga",
                  fs::copy_options::overwrite_existing);
    // The choices reached the settings and the preferences.
    EXPECT_STREQ(GetCameraRenderMode(), "FastPhoto");
    // The preferences in memory are dropped and loaded again. The mode read below therefore comes
    // from the file, which shows that it was saved and not just set.
    FreePrefs();
    LoadPrefs(1);
    EXPECT_STREQ(GetPrefSTR("StdCommon", "CameraRender"), "FastPhoto");
    EXPECT_TRUE(Enabled("RenderButton"));  // the dialog is live again after the run

    // The second render uses the same dialog right after the first. It shows that the dialog took
    // input again and that switching from a full paper to the thumbnail needs no new opening.
    Choose("PaperSizeDropDown", "ThumbNail");
    EXPECT_FALSE(Enabled("PrintCheckBox"));
    fs::remove(RenderImageFileName());
    PressRender();
    ASSERT_TRUE(fs::exists(RenderImageFileName()));
    fs::copy_file(RenderImageFileName(), dir / "thumbnail.tga",
                  fs::copy_options::overwrite_existing);
    EXPECT_TRUE(Visible("CameraThumbNail"));
    EXPECT_EQ(ZrGetWidgetWidth(Wd("CameraThumbNail")), 64);
}

// A choice made on the Picture page renders while the pages never shown keep every setting as it
// was stored (their widgets do not exist to be read back); a page shown afterwards shows them.
TEST_F(RenderSetupRendered, PagesNeverShownKeepTheirSettingsThroughARender)
{
    // Values no list offers and a colour word with its top byte set: a read-back through widgets
    // would change them.
    PutCameraEnvHasRoof(1);
    PutCameraEnvHasFloor(0);
    PutCameraEnvRoof(1, 0.25);
    PutCameraEnvExtend(0.75);
    PutCameraEnvBg("Custom");
    PutCameraEnvBgRGB(0x5A102030u);
    PutCameraEnvAmbientColor("Red");
    PutCameraEnvAmbientRGB(0x00123456u);
    PutCameraEnvAmbientSlider(900);
    PutCameraEnvAmbientLightOn(0);
    PutCameraEnvHelpLightsOn(0);
    // The two colour words are kept as the getters give them, not as they were put. The comparison
    // after the render then asks just for what the render must leave unchanged, whatever the
    // setter does with the top byte.
    const rgb bg = GetCameraEnvBgRGB(), ambient = GetCameraEnvAmbientRGB();
    Open();
    ZrSelectTabControlTabStr(Wd("TabCtrl"), "ImageTab");
    Choose("PaperSizeDropDown", "Custom");
    // The two sides are set as text, without accepting them. It is the press that must read the
    // shown page back, as the stored paper size checked after the render shows.
    ZrSetTextFieldInput(Wd("PaperSizeCustomWidthNF"), "320");
    ZrSetTextFieldInput(Wd("PaperSizeCustomHeightNF"), "200");
    CheckItem("ImageQualityCheckBox", "FastPhoto");
    fs::remove(RenderImageFileName());
    PressRender();
    ASSERT_TRUE(fs::exists(RenderImageFileName()));
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "setup";
    fs::create_directories(dir);
    fs::copy_file(RenderImageFileName(), dir / "custom-picture-page.tga",
                  fs::copy_options::overwrite_existing);
    int32_t w = 0, h = 0;
    GetCameraCustomPaperSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    // The exact lookup asks whether the widget exists, which Wd would not tell. Null means that
    // neither the opening nor the render has built the page.
    EXPECT_EQ(ZrGetWidgetExact("StdCommon", "Camera2", "RoofHeightDropDown"), nullptr);
    EXPECT_EQ(ZrGetWidgetExact("StdCommon", "Camera2", "AmbientColorDropDown"), nullptr);
    double roof = 0;
    EXPECT_EQ(GetCameraEnvRoof(&roof), 1);
    // An exact comparison is right here. The number was not passed through a text field or a list,
    // so not even a rounding error is allowed.
    EXPECT_EQ(roof, 0.25);
    EXPECT_EQ(GetCameraEnvExtend(), 0.75);
    EXPECT_EQ(GetCameraEnvHasRoof(), 1);
    EXPECT_EQ(GetCameraEnvHasFloor(), 0);
    EXPECT_STREQ(GetCameraEnvBg(), "Custom");
    EXPECT_EQ(GetCameraEnvBgRGB(), bg);
    EXPECT_STREQ(GetCameraEnvAmbientColor(), "Red");
    EXPECT_EQ(GetCameraEnvAmbientRGB(), ambient);
    EXPECT_EQ(GetCameraEnvAmbientSlider(), 900);
    EXPECT_EQ(GetCameraEnvAmbientLightOn(), 0);

    // Shown now, the pages show what is stored.
    ZrSelectTabControlTabStr(Wd("TabCtrl"), "EnvironmentTab");
    EXPECT_TRUE(IsChecked("RoofCheckBox", "Roof"));
    EXPECT_FALSE(IsChecked("FloorCheckBox", "Floor"));
    EXPECT_EQ(Chosen("RoofHeightDropDown"), nullptr);
    EXPECT_NEAR(ZrDistFieldInput(Wd("RoofHeightDF")), 0.25, 1e-9);
    EXPECT_EQ(Chosen("BoundDropDown"), nullptr);
    EXPECT_STREQ(Chosen("BGroundTypeDropDown"), "Custom");
    EXPECT_EQ(Num("BgRedNF"), 0x30);
    EXPECT_EQ(Num("BgGreenNF"), 0x20);
    EXPECT_EQ(Num("BgBlueNF"), 0x10);
    EXPECT_TRUE(Visible("BgRedNF"));
    ZrSelectTabControlTabStr(Wd("TabCtrl"), "LightTab");
    EXPECT_STREQ(Chosen("AmbientColorDropDown"), "Red");
    EXPECT_EQ(ZrSliderWidgetValue(Wd("BrightnessSlider")), 900);
    // The Picture page, built first, kept what was typed.
    EXPECT_EQ(Num("PaperSizeCustomWidthNF"), 320);
    EXPECT_STREQ(GetCameraPaperSize(), "Custom");
}

// What the render window's callback saw while the photograph was taken.
struct DuringPhoto {
    // calls, autoObjects and userLightsOn are filled in by the callback, together with the active
    // camera it saw. interrupt goes the other way: the test sets it to make the callback raise an
    // error.
    int calls = 0, autoObjects = 0, userLightsOn = 0;
    Snapper* activeCamera = nullptr;
    bool interrupt = false;
};
// A global, since the popup callback receives the popup's arguments and nothing of the test. The
// tests clear it before every run.
DuringPhoto gDuring;

// What the update steps saw last: the unsaved mark and the info controls are redone there.
struct SeenByUpdates {
    // changes starts at -1, so that a run without any update step is not mistaken for one that saw
    // the drawing unchanged at 0.
    bool watching = false;
    int steps = 0;
    int32_t changes = -1;
};
SeenByUpdates gSeen;

void SeeTheUpdateStep()
{
    // The callback stays registered after the test that installed it. With the flag off it does
    // nothing, which keeps it out of the way of whatever runs later.
    if (!gSeen.watching) return;
    gSeen.steps++;
    gSeen.changes = GetChangeCount();
}

// Runs while the render window is open, which is when the photograph's own objects are in the
// drawing. It walks the view's objects and sorts them into those that carry the AutoPhoto mark and
// the user's lights that are switched on.
intptr_t SeeThePhotograph(PopupCallArgs*)
{
    gDuring.calls++;
    gDuring.autoObjects = gDuring.userLightsOn = 0;
    View* view = GetCurView();
    // The walk begins at the entry after the first, which serves as the head of the list and is
    // not looked at. Objects that are not fully alive are passed over, so a deleted one still in
    // the list is not counted.
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link->obj;
        if (!IsFullyAlive(obj)) continue;
        if (GetPropOrNil(obj, &sp::AutoPhoto)) {
            // The mark is tested first, so the photograph's own sun and spotlights are not counted
            // among the user's lights. For the others, a sun is judged by SunOn and a spotlight by
            // SpotlightOn; remaining objects count as neither.
            gDuring.autoObjects++;
        } else if (IsSun(obj) ? GetPropOrNil(obj, &sp::SunOn) != 0
                              : IsSpotlight(obj) && GetPropOrNil(obj, &sp::SpotlightOn) != 0) {
            gDuring.userLightsOn++;
        }
    }
    gDuring.activeCamera = GetActiveCamera();
    // An error in the middle of the render.
    if (gDuring.interrupt) RecoverFromError(3);
    return 0;
}

// The render window opens without a caller of its own: the test's watch on it gets one, so that
// the callback runs whichever popups earlier tests of the program left called.
void WatchThePhotograph(bool on)
{
    // Watching registers a caller without a function before the callback is set. Ending it removes
    // the callback and then cancels the call, in that order, so nothing of this test is reached
    // when the window opens again.
    if (on) {
        PutPopupCaller("StdCommon", "MainRenderWindow", nullptr, nullptr);
        PutPopupCallback("StdCommon", "MainRenderWindow", &SeeThePhotograph);
    } else {
        PutPopupCallback("StdCommon", "MainRenderWindow", nullptr);
        CancelPopup("StdCommon", "MainRenderWindow");
    }
}

// Read in binary mode, so that a comparison of two files is one of bytes and line ends are not
// converted. A file that cannot be opened gives an empty string, which is why the callers first
// check that the text is not empty.
std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both photo buttons, twice each, and one photograph interrupted by an error: a picture each time
// the render ran, the photograph's camera and lights there only during it, and afterwards the
// drawing as it was: its own lights as they were (a switched-off one too), its camera the active
// one, the render settings and pref.dat unchanged, no undo step, not marked changed.
TEST_F(RenderSetupRendered, TheAutomaticPhotographLeavesTheDrawingAsItWas)
{
    // The sun has no switch value of its own and uses that of its class, while the spotlight
    // further down gets its own value of 0. The photograph must restore both kinds: writing 1 into
    // the sun would look right by value but would leave a property behind.
    Snapper* sun = Place(Class("Sun"), 5, 5, 0, 2);
    ReshapeObj(sun);
    ASSERT_EQ(HasOwnProp(sun, &sp::SunOn), 0);
    Snapper* spot = Place(Class("Spotlight"), -2, 0, 0, 2);
    PutProp(spot, &sp::SpotlightOn, 0);
    ReshapeObj(spot);
    // These settings differ from what the photographs are run with, GouraudShading and PhotoFull.
    // Anything the photograph changed and did not put back is then visible in the checks after
    // each run.
    PutCameraRenderMode("HiddenLines");
    PutCameraPaperSize("A3");
    PutCameraPaperDpi(72);
    PutCameraScreen("Small");
    PutCameraEnvHasRoof(1);
    PutCameraEnvBg("ClearSky");
    // A first photograph: the automatic camera's settings were never stored.
    for (const char* name :
         {"AutoCameraAmbientBrightness", "AutoCameraAmbientColor", "AutoCameraSpotlightBrightness",
          "AutoCameraAngle", "AutoCameraHeight", "AutoCameraHeightActive", "AutoCameraAmbientRGB_R",
          "AutoCameraAmbientRGB_G", "AutoCameraAmbientRGB_B", "AutoCameraFloor",
          "AutoCameraBackground"})
        RemovePref("StdCommon", name);
    // The file is written after the removals and its text kept as the reference. Every run must
    // leave it byte for byte the same, so the photograph's own values must not get into it.
    ASSERT_EQ(SaveCameraSettingsPrefs(), 0);
    const fs::path prefFile = fs::path(GetUserDataDir()) / "pref.dat";
    const std::string prefs = FileText(prefFile);
    ASSERT_FALSE(prefs.empty());
    CommitUndoStep();
    // An edit taken back (undo makes the object anew: one the checks below do not hold): its
    // redo outlives the photographs.
    Snapper* edited = Place(Class("Box3D"), -1, -1, 0, 4);
    CommitUndoStep();
    // The object is noted for undo before its width changes, and the step is closed before Undo
    // takes it back. That leaves one step to redo, the most fragile part of the history: any new
    // step would discard it.
    UndoChangeObj(edited);
    PutRealProp(edited, &zcs::width, 0.5);
    EndUndoStep();
    CommitUndoStep();
    Undo();
    ASSERT_EQ(HasRedo(), 1);
    SetDrawingModified(0);
    // Counted after the Undo, so this is the length the list must have after every photograph. The
    // number of objects is taken at the same moment, before the photograph adds its own.
    const size_t steps = GetUndoList().size();
    const int32_t objects = CountViewObjects(GetCurView());
    const TempDir saves("autophoto");
    const fs::path before = saves.path() / "before.zr", after = saves.path() / "after.zr";
    ASSERT_EQ(SaveDrawingFile(before.string().c_str(), 1), 1);
    const std::string drawing = FileText(before);
    ASSERT_FALSE(drawing.empty());
    SetDrawingModified(0);
    WatchThePhotograph(true);
    // Update callbacks are added and not replaced, as the guard assumes. The static flag keeps a
    // repeated run of this test in one process from adding a second one, which would count each
    // step twice.
    static bool seeing = false;
    if (!seeing) PutUpdateCallback(&SeeTheUpdateStep);
    seeing = true;
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "autophoto";
    fs::create_directories(dir);

    // Both photo buttons are run twice, because something left by the first photograph would
    // disturb the second. The interrupted run comes last and has to clean up while an error
    // unwinds through it.
    struct Run {
        const char* mode;
        int32_t wire;
        bool interrupt;
    } const runs[] = {{"GouraudShading", 0, false},
                      {"PhotoFull", 1, false},
                      {"GouraudShading", 0, false},
                      {"PhotoFull", 1, false},
                      {"GouraudShading", 0, true}};
    int n = 0;
    for (const Run& run : runs) {
        SCOPED_TRACE(testing::Message() << run.mode << (run.interrupt ? " interrupted" : ""));
        // Clearing the record also clears interrupt, so the flag is set after it.
        gDuring = {};
        gDuring.interrupt = run.interrupt;
        fs::remove(RenderImageFileName());
        bool unwound = false;
        gSeen = {};
        gSeen.watching = true;
        // The recovery scope gives the raised error a place to return to, and the error arrives as
        // ZrUnwind. The scope lies inside the try block, so it is already closed when the handler
        // notes that the run was unwound.
        try {
            RecoveryScope recovery;
            RunAutoPhoto(run.mode, run.wire);
        } catch (const ZrUnwind&) {
            unwound = true;
        }
        // Switched off before the checks. The commit and the save below may bring update steps of
        // their own, and those must not count as the photograph's.
        gSeen.watching = false;
        EXPECT_GT(gSeen.steps, 0);
        EXPECT_EQ(gSeen.changes, 0) << "the last update step shows the drawing unchanged";
        EXPECT_EQ(unwound, run.interrupt);
        EXPECT_EQ(gDuring.calls, 1);
        EXPECT_EQ(gDuring.autoObjects, 4) << "a camera, a sun and two spotlights";
        EXPECT_EQ(gDuring.userLightsOn, 0) << "the user's lights are off meanwhile";
        EXPECT_NE(gDuring.activeCamera, camera_);
        if (!run.interrupt) {
            ASSERT_TRUE(fs::exists(RenderImageFileName()));
            // The number goes up with the finished photographs alone, so the pictures are photo-1
            // to photo-4 and the interrupted run leaves no gap.
            fs::copy_file(RenderImageFileName(), dir / ("photo-" + std::to_string(++n) + ".tga"),
                          fs::copy_options::overwrite_existing);
        }
        EXPECT_EQ(CountViewObjects(GetCurView()), objects);
        EXPECT_EQ(GetPropOrNil(sun, &sp::SunOn), 1);
        EXPECT_EQ(HasOwnProp(sun, &sp::SunOn), 0) << "the sun's switch is its class's again";
        EXPECT_EQ(GetPropOrNil(spot, &sp::SpotlightOn), 0);
        EXPECT_EQ(HasOwnProp(spot, &sp::SpotlightOn), 1);
        EXPECT_EQ(GetActiveCamera(), camera_);
        EXPECT_STREQ(GetCameraRenderMode(), "HiddenLines");
        EXPECT_STREQ(GetCameraPaperSize(), "A3");
        EXPECT_EQ(GetCameraPaperDpi(), 72);
        EXPECT_TRUE(IsCameraSmallScreen());
        EXPECT_EQ(GetCameraEnvHasRoof(), 1);
        EXPECT_STREQ(GetCameraEnvBg(), "ClearSky");
        EXPECT_EQ(IsRendering(), 0);
        EXPECT_EQ(FileText(prefFile), prefs) << "pref.dat keeps the user's render settings";
        // A change that was recorded but not yet closed would not show in the list. Committing
        // first turns such a leftover into a step, which the count then reveals.
        CommitUndoStep();
        EXPECT_EQ(GetUndoList().size(), steps) << "no undo step";
        EXPECT_EQ(HasRedo(), 1) << "the redo is kept";
        EXPECT_EQ(GetChangeCount(), 0) << "the drawing is not marked changed";
        ASSERT_EQ(SaveDrawingFile(after.string().c_str(), 1), 1);
        // Compared with == inside EXPECT_TRUE so that a failure does not print two whole drawings
        // into the log.
        EXPECT_TRUE(FileText(after) == drawing) << "the saved drawing is byte for byte the same";
        // The mark is cleared again so that the next run starts from an unchanged drawing,
        // whatever the commit and the save have done to it.
        SetDrawingModified(0);
    }
    WatchThePhotograph(false);
}

// The Render button over a drawing without lights of its own: with help lights on, two spotlights
// and a sun stand beside the camera during the render and are gone after it, without an undo
// step or a change; with help lights off none is placed.
TEST_F(RenderSetupRendered, TheRenderButtonsHelpLightsLeaveNothingBehind)
{
    // The history is closed and the mark cleared after the fixture has placed its box and camera.
    // From here on, each step or change that appears comes from the render.
    CommitUndoStep();
    SetDrawingModified(0);
    const size_t steps = GetUndoList().size();
    const int32_t objects = CountViewObjects(GetCurView());
    WatchThePhotograph(true);
    Open();
    Choose("PaperSizeDropDown", "A4");
    Choose("ResolutionDropDown", "100");
    CheckItem("ImageQualityCheckBox", "GouraudShading");
    // On comes first, so the second pass also shows that the lights of the first are really gone:
    // it expects none at all during the render, not three left over.
    for (const int on : {1, 0}) {
        SCOPED_TRACE(on ? "help lights on" : "help lights off");
        ZrSetNonXCheckBoxWidget2(Wd("HelpLightCheckBox"), "OnOff", on, 1);
        gDuring = {};
        fs::remove(RenderImageFileName());
        PressRender();
        EXPECT_TRUE(fs::exists(RenderImageFileName()));
        EXPECT_EQ(gDuring.calls, 1);
        EXPECT_EQ(gDuring.autoObjects, on ? 3 : 0);
        // The help lights stand beside the user's own camera, which stays the active one. This
        // differs from the automatic photograph, which brings a camera of its own.
        EXPECT_EQ(gDuring.activeCamera, camera_);
        EXPECT_EQ(CountViewObjects(GetCurView()), objects);
        CommitUndoStep();
        EXPECT_EQ(GetUndoList().size(), steps);
        EXPECT_EQ(GetChangeCount(), 0);
    }
    WatchThePhotograph(false);
}

// A panorama from the movie tab (the OpenGL preview on): nothing without a movie kind, then the
// movie file that qtvr_atoms.py reads in render3d_setup_check; the camera keeps its height.
TEST_F(RenderSetupRendered, TheMovieTabMakesAPanorama)
{
    // The preference has to be there before Open, since the movie page decides at the opening
    // whether its widgets are shown. The path and the size are stored early for the same reason:
    // the fill takes them over.
    PutPrefINT("ZR", "UseOpenGL", 1);
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "setup";
    fs::create_directories(dir);
    const fs::path file = dir / "panorama.mov";
    fs::remove(file);
    PutQtvrPath(file.string().c_str());
    PutQtvrOpenSize(96, 64);
    Open();
    ZrSelectTabControlTabStr(Wd("TabCtrl"), "QuickTimeTab");
    ASSERT_TRUE(Enabled("QTCreateButton"));
    // No movie kind has been chosen yet, so the press must end without a file. The same button,
    // pressed again after the two choices, then has to work; the first press must not leave the
    // dialog locked.
    PressRender("QTCreateButton");
    EXPECT_FALSE(fs::exists(file));
    CheckItem("QTTypeCheckBox", "Panoramic");
    CheckItem("ImageQualityCheckBox", "GouraudShading");
    PressRender("QTCreateButton");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_GT(fs::file_size(file), 1000u);
    EXPECT_NEAR(Real(camera_, &sp::CameraHeight), 2.6, 1e-9);
    EXPECT_TRUE(Enabled("RenderButton"));
}

}  // namespace

// ---- The advanced dialogs: weather, camera and movie settings ----

namespace adv {

// Looks in the registry alone and gives null for a dialog that has not been built. Each dialog has
// its own popup name, so equal widget names such as ApplyButton do not clash between them.
ZrWidget Find(const char* popup, const char* name)
{
    return ZrGetWidgetExact("StdCommon", popup, name);
}
HWND Hwnd(const char* popup, const char* name) { return reinterpret_cast<HWND>(Find(popup, name)); }
bool Enabled(const char* popup, const char* name)
{
    return IsWindowEnabled(Hwnd(popup, name)) != 0;
}
bool Visible(const char* popup, const char* name)
{
    return (GetWindowLongA(Hwnd(popup, name), GWL_STYLE) & WS_VISIBLE) != 0;
}
bool Open(const char* popup)
{
    // A dialog that was never built has no window, and the null is caught before the visibility is
    // asked. Not built and hidden both count as not open.
    ZrWidget window = Find(popup, "Window");
    return window && ZrIsPopupVisible(window);
}
// A typed text accepted as the user's Enter does.
void Type(const char* popup, const char* name, const char* text)
{
    // The order matters: setting a text from the program does not make it an edit, so the field is
    // marked as changed before the accept handler runs on it.
    ZrSetTextFieldInput(Find(popup, name), text);
    ZrMarkTextFieldModified(Find(popup, name));
    ZrApplyTextFieldAcceptCB(Find(popup, name));
}
void Press(const char* popup, const char* name) { ZrButtonCommand(Find(popup, name)); }
void Destroy()
{
    // The name is taken out of the registry as well, and not just the window destroyed. A later
    // show then builds the dialog anew instead of finding a dead handle, which the test of the
    // projection preference depends on.
    for (const char* popup : {"AdvEnviron", "AdvCamera", "AdvQTVR"})
        if (ZrWidget window = Find(popup, "Window")) {
            ZrPopupHide(window);
            DestroyWindow(reinterpret_cast<HWND>(window));
            ZrRemoveWidget("StdCommon", popup, "Window");
        }
}

}  // namespace adv

class RenderSetupAdvanced : public RenderSetup {
protected:
    void TearDown() override
    {
        // The dialogs are found by their registered names, so they go before the base TearDown
        // empties the registry.
        adv::Destroy();
        RenderSetup::TearDown();
    }
};

TEST_F(RenderSetupAdvanced, TheWeatherDialogOpensWithTheStoredWeatherAndShowsTheRowsOfItsKind)
{
    Open();
    ASSERT_TRUE(Enabled("AdvancedEnvButton"));
    ZrButtonCommand(Wd("AdvancedEnvButton"));
    ASSERT_TRUE(adv::Open("AdvEnviron"));
    auto chosen = [](const char* list) {
        return ZrGetDropDownListBoxSelection2(adv::Find("AdvEnviron", list));
    };
    auto dist = [](const char* field) { return ZrDistFieldInput(adv::Find("AdvEnviron", field)); };
    EXPECT_STREQ(chosen("FGroundTypeDropDown"), "None");
    for (const char* list : {"SnowColorDropDown", "FogColorDropDown", "FogGroundColorDropDown"})
        EXPECT_STREQ(chosen(list), "White") << list;
    EXPECT_STREQ(chosen("ScatteringDropDown"), "Normal");
    EXPECT_NEAR(dist("FogDistanceDF"), 1000, 1e-9);
    EXPECT_NEAR(dist("FogGroundDistanceDF"), 1000, 1e-9);
    EXPECT_NEAR(dist("FogGroundHeightDF"), 2, 1e-9);
    EXPECT_FALSE(
        ZrIsCheckBoxWidgetSelected2(adv::Find("AdvEnviron", "FogIncludeCheckBox"), "IgnoreBG"));
    EXPECT_EQ(ZrSliderWidgetValue(adv::Find("AdvEnviron", "LightScatteringDensitySlider")), 30);
    // Apply is disabled after a fill: showing the stored values does not count as a change. A fill
    // that ran the widgets' handlers would leave it enabled.
    EXPECT_FALSE(adv::Enabled("AdvEnviron", "ApplyButton"));

    const char* const rowWidgets[] = {"SnowColorDropDown",      "FogColorDropDown",
                                      "FogDistanceDF",          "FogIncludeCheckBox",
                                      "FogGroundColorDropDown", "FogGroundHeightDF",
                                      "FogGroundDistanceDF",    "FogGroundIncludeCheckBox",
                                      "ScatteringDropDown",     "LightScatteringDensitySlider"};
    // Names the rows that belong to a kind of weather. Every other name in rowWidgets must be
    // hidden, so the loop below checks each widget for each kind, the shown and the hidden.
    struct Case {
        const char* type;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"Snow", {"SnowColorDropDown"}},
        {"Fog", {"FogColorDropDown", "FogDistanceDF", "FogIncludeCheckBox"}},
        {"FogGround",
         {"FogGroundColorDropDown", "FogGroundHeightDF", "FogGroundDistanceDF",
          "FogGroundIncludeCheckBox"}},
        {"LightScattering", {"ScatteringDropDown", "LightScatteringDensitySlider"}},
        {"None", {}},
    };
    // The size of the container after the row before. None is the last row because it is compared
    // with what LightScattering left; as the first row it would be compared with these zeros.
    int32_t lastWidth = 0, lastHeight = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ZrSelectDropDownListBoxStr2(adv::Find("AdvEnviron", "FGroundTypeDropDown"), c.type);
        for (const char* name : rowWidgets) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), name) != c.shown.end();
            EXPECT_EQ(adv::Visible("AdvEnviron", name), expected) << name;
        }
        EXPECT_TRUE(adv::Enabled("AdvEnviron", "ApplyButton"));
        ZrWidget box = adv::Find("AdvEnviron", "WeatherContainer");
        if (c.shown.empty()) {
            // No weather leaves the container as the kind before left it.
            EXPECT_EQ(ZrGetWidgetWidth(box), lastWidth);
            EXPECT_EQ(ZrGetWidgetHeight(box), lastHeight);
        } else {
            // Every shown control lies inside the container.
            for (const std::string& name : c.shown) {
                ZrWidget w = adv::Find("AdvEnviron", name.c_str());
                // The widget's position is counted from the container's corner, so it is compared
                // with the container's width alone, without adding the container's own position.
                EXPECT_LE(ZrGetWidgetX(w) + ZrGetWidgetWidth(w), ZrGetWidgetWidth(box)) << name;
                EXPECT_LE(ZrGetWidgetY(w) + ZrGetWidgetHeight(w), ZrGetWidgetHeight(box)) << name;
            }
        }
        lastWidth = ZrGetWidgetWidth(box);
        lastHeight = ZrGetWidgetHeight(box);
        // The buttons stand under the container, Apply's right edge at its right edge.
        ZrWidget apply = adv::Find("AdvEnviron", "ApplyButton");
        EXPECT_EQ(ZrGetWidgetX(apply) + ZrGetWidgetWidth(apply), ZrGetWidgetX(box) + lastWidth);
        EXPECT_EQ(ZrGetWidgetY(apply), ZrGetWidgetY(box) + lastHeight + 12);
    }
}

// Execute writes the type, the scattering and what the type's rows hold, nothing else.
TEST_F(RenderSetupAdvanced, TheWeatherIsWrittenByItsKind)
{
    struct Case {
        const char* type;
        const char* colour;  // after Execute
        double distance, height;
        int32_t ignoreBg;
    };
    // The rows are set to: snow Red, fog Blue 40 m ignoring the background, ground fog Green
    // 1.5 m high 25 m far; the stored values before are White, 1000 m, 2 m, 0.
    const Case cases[] = {
        {"None", "White", 1000, 2, 0},
        {"Snow", "Red", 1000, 2, 0},
        {"Fog", "Blue", 40, 2, 1},
        {"FogGround", "Green", 25, 1.5, 0},
        {"LightScattering", "White", 1000, 2, 0},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Every row starts from the reset weather, so a value found changed was written by this
        // row. The reset comes before the dialog is shown, because the fill takes the stored
        // values at that moment.
        ResetCameraEnv(0);
        ShowAdvEnviron();
        auto find = [](const char* name) { return adv::Find("AdvEnviron", name); };
        ZrSelectDropDownListBoxStr2(find("FGroundTypeDropDown"), c.type);
        // The rows of all kinds are set, including those hidden for the chosen one. Execute must
        // then leave the hidden ones out: with Snow the fog's Blue and 40 m may not appear in the
        // settings.
        ZrSelectDropDownListBoxStr2(find("SnowColorDropDown"), "Red");
        ZrSelectDropDownListBoxStr2(find("FogColorDropDown"), "Blue");
        ZrSelectDropDownListBoxStr2(find("FogGroundColorDropDown"), "Green");
        ZrSetDistFieldInput(find("FogDistanceDF"), 40);
        ZrSetNonXCheckBoxWidget2(find("FogIncludeCheckBox"), "IgnoreBG", 1, 1);
        ZrSetDistFieldInput(find("FogGroundDistanceDF"), 25);
        ZrSetDistFieldInput(find("FogGroundHeightDF"), 1.5);
        ZrSelectDropDownListBoxStr2(find("ScatteringDropDown"), "Turbulent");
        ZrSetSliderWidgetValue(find("LightScatteringDensitySlider"), 64);
        adv::Press("AdvEnviron", "ExecuteButton");
        EXPECT_FALSE(adv::Open("AdvEnviron"));
        EXPECT_STREQ(GetCameraEnvFg(), c.type);
        EXPECT_STREQ(GetCameraEnvFgColor(), c.colour);
        EXPECT_NEAR(GetCameraEnvFgDistance(), c.distance, 1e-9);
        EXPECT_NEAR(GetCameraEnvFgHeight(), c.height, 1e-9);
        EXPECT_EQ(GetCameraEnvFgIgnoreBg(), c.ignoreBg);
        // The scattering type and density are expected for every kind, even None. The slider
        // counts in hundredths, so 64 is stored as 0.64.
        EXPECT_STREQ(GetCameraEnvFgScatteringType(), "Turbulent");
        EXPECT_NEAR(GetCameraEnvFgScatteringDensity(), 0.64, 1e-12);
    }
    // Cancel after changes writes nothing; the next show has the stored values, Apply disabled.
    ShowAdvEnviron();
    ZrSelectDropDownListBoxStr2(adv::Find("AdvEnviron", "FGroundTypeDropDown"), "Snow");
    // Cancel leaves the last row's LightScattering in place although the list already said Snow.
    // The next show must fill the list again, or the abandoned choice would still be on it.
    adv::Press("AdvEnviron", "CancelButton");
    EXPECT_STREQ(GetCameraEnvFg(), "LightScattering");
    ShowAdvEnviron();
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(adv::Find("AdvEnviron", "FGroundTypeDropDown")),
                 "LightScattering");
    EXPECT_FALSE(adv::Enabled("AdvEnviron", "ApplyButton"));
    // Apply writes and keeps the dialog open.
    ZrSelectDropDownListBoxStr2(adv::Find("AdvEnviron", "FGroundTypeDropDown"), "Fog");
    adv::Press("AdvEnviron", "ApplyButton");
    EXPECT_TRUE(adv::Open("AdvEnviron"));
    EXPECT_STREQ(GetCameraEnvFg(), "Fog");
    EXPECT_FALSE(adv::Enabled("AdvEnviron", "ApplyButton"));
    // A type no item names shows as no weather.
    adv::Press("AdvEnviron", "CancelButton");
    // The setter takes a name the list does not have. The dialog must fall back to None here and
    // not show the Fog that was selected before.
    PutCameraEnvFg("Hail");
    ShowAdvEnviron();
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(adv::Find("AdvEnviron", "FGroundTypeDropDown")),
                 "None");
    // The render setup dialog's closing takes the weather dialog with it.
    HideRenderSetup();
    EXPECT_FALSE(adv::Open("AdvEnviron"));
}

TEST(RenderSetupMaps, TheDensitySliderShowsTheRoundedPercentage)
{
    // 0.29 times 100 is slightly below 29 in binary floating point and would give 28 if cut off.
    // Rounding gives 29, and a half goes up: 12.5 becomes 13, while 99.4 stays 99.
    const std::pair<double, int32_t> cases[] = {{0, 0},      {0.29, 29},  {0.3, 30},
                                                {0.125, 13}, {0.994, 99}, {1, 100}};
    for (const auto& [density, slider] : cases)
        EXPECT_EQ(DensityToSlider(density), slider) << density;
}

TEST(RenderSetupMaps, TheApertureIsKeptBetweenItsBounds)
{
    const std::pair<double, double> cases[] = {{1.7, 1.8},
                                               {40, 22},
                                               {5.6, 5.6},
                                               {1.8, 1.8},
                                               {22, 22},
                                               {22 + 5e-11, 22 + 5e-11},
                                               {1.8 - 5e-11, 1.8 - 5e-11},
                                               {22 + 2e-10, 22},
                                               {-3, 1.8}};
    // Compared exactly on purpose. A value beyond a bound by 5e-11 comes back unchanged and one
    // beyond it by 2e-10 becomes the bound, so the tolerance lies between the two; a comparison
    // with a tolerance of its own could not tell them apart.
    for (const auto& [in, out] : cases) EXPECT_EQ(ClampAperture(in), out) << in;
}

TEST(RenderSetupMaps, TheMovieSizesAndFieldClamps)
{
    // Widths that are not among the five sizes, such as 500 or 0, fall back to item 1, which is
    // 640 pixels wide.
    const std::pair<int32_t, int32_t> widths[] = {{320, 0},  {640, 1}, {800, 2}, {1024, 3},
                                                  {1280, 4}, {500, 1}, {0, 1}};
    for (const auto& [width, item] : widths) EXPECT_EQ(QtvrSizeItem(width), item) << width;
    struct Size {
        int32_t item, width, height;
        bool known;
    };
    // An item outside 0 to 4 gives false and sets both sides to 0. The start value of -7 in the
    // loop shows that they are really written and not just left alone.
    const Size sizes[] = {{0, 320, 240, true},  {1, 640, 480, true},   {2, 800, 600, true},
                          {3, 1024, 768, true}, {4, 1280, 1024, true}, {5, 0, 0, false},
                          {-1, 0, 0, false}};
    for (const Size& s : sizes) {
        int32_t w = -7, h = -7;
        EXPECT_EQ(QtvrItemSize(s.item, &w, &h), s.known) << s.item;
        EXPECT_EQ(w, s.width) << s.item;
        EXPECT_EQ(h, s.height) << s.item;
    }
    struct Clamp {
        QtvrField kind;
        int32_t in, out;
    };
    // Pan angles are kept in 0 to 360, tilt angles in -90 to 90 and frame counts in 1 to 180. Each
    // kind is tried beyond its limits and with a value inside, which must pass unchanged.
    const Clamp clamps[] = {{QtvrField::PanAngle, 500, 360},   {QtvrField::PanAngle, 300, 300},
                            {QtvrField::PanAngle, -4, 0},      {QtvrField::Frames, 0, 1},
                            {QtvrField::Frames, 181, 180},     {QtvrField::Frames, 36, 36},
                            {QtvrField::TiltAngle, -120, -90}, {QtvrField::TiltAngle, 95, 90},
                            {QtvrField::TiltAngle, -45, -45}};
    for (const Clamp& c : clamps) EXPECT_EQ(ClampQtvrField(c.kind, c.in), c.out) << c.in;
}

// The camera dialog: the aperture follows the depth of field and is kept within its bounds on
// accept; the projection is offered by the preference read at the build; every Execute marks the
// scene and the preview for a refresh.
TEST_F(RenderSetupAdvanced, TheCameraDialogKeepsTheApertureAndOffersTheProjectionByPreference)
{
    Open();
    ASSERT_TRUE(Enabled("AdvancedCameraBTN"));
    ZrButtonCommand(Wd("AdvancedCameraBTN"));
    ASSERT_TRUE(adv::Open("AdvCamera"));
    auto find = [](const char* name) { return adv::Find("AdvCamera", name); };
    for (const auto& [group, item] : {std::pair {"TranspCheckBox", "Transp"},
                                      {"PostprocessCheck", "DepthOfField"},
                                      {"PostprocessCheck", "Flare"}})
        EXPECT_FALSE(ZrIsCheckBoxWidgetSelected2(find(group), item)) << item;
    EXPECT_STREQ(ZrTextFieldInput(find("ApertureNF")), "5.6");
    EXPECT_FALSE(adv::Enabled("AdvCamera", "ApertureNF"));
    EXPECT_FALSE(adv::Enabled("AdvCamera", "ApplyButton"));
    EXPECT_FALSE(adv::Visible("AdvCamera", "ProjectionCheckBox"));
    // Depth of field is what enables the aperture field, and the change also enables Apply. Both
    // were disabled a few lines above, right after the fill.
    ZrSetNonXCheckBoxWidget2(find("PostprocessCheck"), "DepthOfField", 1, 1);
    EXPECT_TRUE(adv::Enabled("AdvCamera", "ApertureNF"));
    EXPECT_TRUE(adv::Enabled("AdvCamera", "ApplyButton"));

    struct Typed {
        const char* text;
        const char* shown;
    };
    // A corrected value is written back with one decimal, 1.8 or 22.0, while an accepted text
    // stays as typed: 8 does not become 8.0, and 22.00000000001 lies within the tolerance. The
    // text f8 is no number and brings back the stored 5.6. The last entry, 2.8, is the one Apply
    // stores afterwards.
    const Typed typed[] = {{"1.7", "1.8"}, {"40", "22.0"}, {"22.00000000001", "22.00000000001"},
                           {"f8", "5.6"},  {"8", "8"},     {"2.8", "2.8"}};
    for (const Typed& t : typed) {
        adv::Type("AdvCamera", "ApertureNF", t.text);
        EXPECT_STREQ(ZrTextFieldInput(find("ApertureNF")), t.shown) << t.text;
    }
    ZrSetNonXCheckBoxWidget2(find("PostprocessCheck"), "Flare", 1, 1);
    ZrSetNonXCheckBoxWidget2(find("TranspCheckBox"), "Transp", 1, 1);
    // The mark is cleared right before the press, so the 1 found after it comes from Apply and not
    // from the earlier edits.
    PutPreviewDirty3D(0);
    adv::Press("AdvCamera", "ApplyButton");
    EXPECT_TRUE(adv::Open("AdvCamera"));
    EXPECT_EQ(IsCameraDepthOfField(), 1);
    EXPECT_EQ(IsCameraFlare(), 1);
    EXPECT_EQ(IsCameraTransparent(), 1);
    EXPECT_DOUBLE_EQ(GetCameraAperture(), 2.8);
    EXPECT_EQ(IsPreviewDirty3D(), 1);
    // Text that is no number leaves the stored aperture.
    ZrSetTextFieldInput(find("ApertureNF"), "wide");
    ZrSetNonXCheckBoxWidget2(find("PostprocessCheck"), "DepthOfField", 0, 1);
    EXPECT_FALSE(adv::Enabled("AdvCamera", "ApertureNF"));
    adv::Press("AdvCamera", "ExecuteButton");
    EXPECT_FALSE(adv::Open("AdvCamera"));
    EXPECT_DOUBLE_EQ(GetCameraAperture(), 2.8);
    EXPECT_EQ(IsCameraDepthOfField(), 0);
    // A stored aperture beyond the bound shows as the bound.
    PutCameraAperture(30);
    ShowAdvCamera();
    EXPECT_STREQ(ZrTextFieldInput(find("ApertureNF")), "22.0");
    EXPECT_FALSE(adv::Enabled("AdvCamera", "ApplyButton"));

    // The projection, offered or not: built again for each state of the preference.
    for (const int32_t offered : {1, 0}) {
        SCOPED_TRACE(offered);
        // The preference is read when the dialog is built, so hiding it would not be enough. It is
        // destroyed, the preference set, and then shown, in that order.
        adv::Destroy();
        PutPrefINT("StdCommon", "EnableCameraOrthographic", offered);
        ShowAdvCamera();
        EXPECT_EQ(adv::Visible("AdvCamera", "ProjectionCheckBox"), offered == 1);
        if (offered) {
            ZrWidget projection = find("ProjectionCheckBox"), transp = find("TranspCheckBox");
            EXPECT_EQ(ZrGetWidgetY(projection), ZrGetWidgetY(transp) + ZrGetWidgetHeight(transp));
            ZrSetNonXCheckBoxWidget2(projection, "Orthographic", 1, 1);
        }
        adv::Press("AdvCamera", "ExecuteButton");
        // In the second pass the stored projection is still orthographic from the first. Execute
        // without the offered choice must set it back to 0, so that a projection the user can no
        // longer see does not stay in force.
        EXPECT_EQ(IsCameraOrthographic(), offered);
    }
}

// The movie settings: filled from the stored ones, adapted to the movie kind, fields clamped on
// accept, Default only shown until Execute.
TEST_F(RenderSetupAdvanced, TheMovieSettingsFollowTheKindAndKeepTheirRanges)
{
    PutPrefINT("ZR", "UseOpenGL", 1);
    PutQtvrOpenSize(1024, 768);
    // The angles are stored with fractions and the fields show whole degrees. 10.7 is expected as
    // 10 and -30.9 as -30, so the fraction is cut off towards zero and not rounded down.
    PutQtvrObjectRange(10.7, 350, 12, -30.9, 45, 5);
    Open();
    ZrSelectTabControlTabStr(Wd("TabCtrl"), "QuickTimeTab");
    CheckItem("QTTypeCheckBox", "Panoramic");
    ASSERT_TRUE(Enabled("QTAdvancedButton"));
    ZrButtonCommand(Wd("QTAdvancedButton"));
    ASSERT_TRUE(adv::Open("AdvQTVR"));
    auto find = [](const char* name) { return adv::Find("AdvQTVR", name); };
    auto num = [&](const char* name) { return ZrNumericFieldInput(find(name)); };
    // The list's items are named by their index: 3 is the entry for the stored 1024 x 768.
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(find("OutputResolutionDropDown")), "3");
    EXPECT_EQ(num("MinRotationHNF"), 10);
    EXPECT_EQ(num("MaxRotationHNF"), 350);
    EXPECT_EQ(num("RotationStepsHNF"), 12);
    EXPECT_EQ(num("MinRotationVNF"), -30);
    EXPECT_EQ(num("MaxRotationVNF"), 45);
    EXPECT_EQ(num("RotationStepsVNF"), 5);
    EXPECT_FALSE(adv::Enabled("AdvQTVR", "ApplyButton"));

    struct Kind {
        const char* item;
        bool objectPart, verticalPart, panLabel;
    };
    // An object movie uses the horizontal and the vertical part, a simple one the horizontal part
    // alone, and a panorama neither. The two labels for the size take turns: the panorama has its
    // own, both other kinds share one.
    const Kind kinds[] = {{"Panoramic", false, false, true},
                          {"Object", true, true, false},
                          {"Simple", true, false, false}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.item);
        // The kind is changed in the setup dialog while the settings dialog stays open. The latter
        // must follow at once, without being shown again.
        CheckItem("QTTypeCheckBox", k.item);
        EXPECT_EQ(adv::Enabled("AdvQTVR", "MinRotationHNF"), k.objectPart);
        EXPECT_EQ(adv::Enabled("AdvQTVR", "RotationStepsVNF"), k.verticalPart);
        EXPECT_EQ(adv::Enabled("AdvQTVR", "VerticalMSG"), k.verticalPart);
        EXPECT_EQ(adv::Visible("AdvQTVR", "PanInitialSizeMSG"), k.panLabel);
        EXPECT_EQ(adv::Visible("AdvQTVR", "ObjOutputResolutionMSG"), !k.panLabel);
    }
    CheckItem("QTTypeCheckBox", "Object");
    struct Typed {
        const char* field;
        const char* text;
        int32_t kept;
    };
    // Each text is limited by the range of its own field: 500 becomes 360, 0 frames become 1 and
    // -120 becomes -90. A text without a number ends at -90 in the upper tilt field and does not
    // bring back the earlier 45.
    const Typed typed[] = {{"MaxRotationHNF", "500", 360},   {"MinRotationHNF", "300", 300},
                           {"RotationStepsVNF", "0", 1},     {"MinRotationVNF", "-120", -90},
                           {"RotationStepsHNF", "200", 180}, {"MaxRotationVNF", "x", -90}};
    for (const Typed& t : typed) {
        adv::Type("AdvQTVR", t.field, t.text);
        EXPECT_EQ(num(t.field), t.kept) << t.field << " " << t.text;
    }
    EXPECT_TRUE(adv::Enabled("AdvQTVR", "ApplyButton"));
    // The minimum above the maximum is stored as typed.
    adv::Press("AdvQTVR", "ApplyButton");
    int32_t w = 0, h = 0;
    GetQtvrOpenSize(&w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    double panMin = 0, panMax = 0, tiltMin = 0, tiltMax = 0;
    int32_t panFrames = 0, tiltFrames = 0;
    GetQtvrObjectRange(&panMin, &panMax, &panFrames, &tiltMin, &tiltMax, &tiltFrames);
    EXPECT_EQ(panMin, 300);
    EXPECT_EQ(panMax, 360);
    EXPECT_EQ(panFrames, 180);
    EXPECT_EQ(tiltMin, -90);
    EXPECT_EQ(tiltMax, -90);
    EXPECT_EQ(tiltFrames, 1);
    // Default then Cancel leaves the settings; Default then Execute stores the usual values.
    adv::Press("AdvQTVR", "DefaultButton");
    // Default fills the fields without storing anything. After Cancel the settings must still hold
    // the 180 frames applied before, and the next opening has to show them instead of the
    // defaults.
    adv::Press("AdvQTVR", "CancelButton");
    GetQtvrObjectRange(&panMin, &panMax, &panFrames, &tiltMin, &tiltMax, &tiltFrames);
    EXPECT_EQ(panFrames, 180);
    ZrButtonCommand(Wd("QTAdvancedButton"));
    EXPECT_EQ(num("RotationStepsHNF"), 180);
    adv::Press("AdvQTVR", "DefaultButton");
    EXPECT_TRUE(adv::Enabled("AdvQTVR", "ApplyButton"));
    adv::Press("AdvQTVR", "ExecuteButton");
    EXPECT_FALSE(adv::Open("AdvQTVR"));
    GetQtvrOpenSize(&w, &h);
    GetQtvrObjectRange(&panMin, &panMax, &panFrames, &tiltMin, &tiltMax, &tiltFrames);
    // All eight numbers are compared in one go, the size first, then minimum, maximum and frames
    // for pan and for tilt. The whole numbers are converted to double to fit into one vector.
    EXPECT_EQ(std::vector<double>({double(w), double(h), panMin, panMax, double(panFrames), tiltMin,
                                   tiltMax, double(tiltFrames)}),
              std::vector<double>({320, 240, 0, 360, 36, 0, 90, 20}));
}

class RenderSetupAdvancedPages : public RenderSetupAdvanced,
                                 public ::testing::WithParamInterface<const char*> {
protected:
    const char* language() const override { return GetParam(); }
};

// The three dialogs in each language, kept for a person to look at.
TEST_P(RenderSetupAdvancedPages, TheAdvancedDialogsAreShownInTheLanguage)
{
    PutPrefINT("ZR", "UseOpenGL", 1);
    PutPrefINT("StdCommon", "EnableCameraOrthographic", 1);
    Open();
    const bool german = std::string(GetParam()) == "german";
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "setup";
    fs::create_directories(dir);
    // Stored before the weather dialog is shown, so the picture has the rows of the ground fog on
    // it, the kind with the most widgets.
    PutCameraEnvFg("FogGround");
    struct Dialog {
        void (*show)();
        const char* popup;
        const char* key;  // a text of the dialog and its two languages
        const char* english;
        const char* deutsch;
    };
    // The byte \xe4 is the umlaut in the ANSI code page of the texts, written as an escape so that
    // the encoding of the source does not matter. The escape ends there, since the r after it is
    // no hexadecimal digit.
    const Dialog dialogs[] = {
        {&ShowAdvEnviron, "AdvEnviron", "FogGround", "Ground fog", "Bodennebel"},
        {&ShowAdvCamera, "AdvCamera", "DepthOfField", "Depth of field", "Sch\xe4rfentiefe"},
        {&ShowAdvQTVR, "AdvQTVR", "QTVRObjStepsLabel", "Frames", "Bilder"},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.popup);
        d.show();
        ASSERT_TRUE(adv::Open(d.popup));
        EXPECT_STREQ(GetRs((std::string("StdCommon") + d.popup).c_str(), d.key),
                     german ? d.deutsch : d.english);
        HWND window = adv::Hwnd(d.popup, "Window");
        // The buttons stand inside the window's client area.
        RECT client {};
        GetClientRect(window, &client);
        for (const char* button : {"ExecuteButton", "CancelButton", "ApplyButton"}) {
            RECT r {};
            GetWindowRect(adv::Hwnd(d.popup, button), &r);
            // Treats the rectangle as its two corner points and converts both from the screen to
            // the window's client area. The result can then be compared with the client rectangle,
            // which starts at 0.
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_TRUE(IsWindowVisible(adv::Hwnd(d.popup, button))) << button;
            EXPECT_GE(r.left, 0) << button;
            EXPECT_LE(r.right, client.right) << button;
            EXPECT_LE(r.bottom, client.bottom) << button;
        }
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // Posted messages are handled before the picture is taken, so changes to the dialog still
        // waiting in the queue are included. The loop ends when the queue is empty and does not
        // wait.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        EXPECT_GT(SaveWindowBmp(window, dir / (std::string(GetParam()) + "-" + d.popup + ".bmp")),
                  3u);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RenderSetupAdvancedPages, ::testing::Values("en", "german"));

class RenderSetupAdvancedRendered : public RenderSetupRendered {
protected:
    void TearDown() override
    {
        adv::Destroy();
        RenderSetupRendered::TearDown();
    }
};

// The same photo without weather and in white fog chosen in the weather dialog; the check
// render3d_setup_check compares the two (the fog's picture lies nearer to white).
TEST_F(RenderSetupAdvancedRendered, FogFromTheWeatherDialogReachesThePhoto)
{
    Open();
    Choose("PaperSizeDropDown", "A6");
    Choose("ResolutionDropDown", "72");
    CheckItem("PaperOrientationCheckBox", "Landscape");
    CheckItem("ImageQualityCheckBox", "PhotoFull");
    // The list is chosen here so that no background of its own competes with the fog in the
    // comparison of the two pictures.
    ZrSelectDropDownListBoxStr2(Wd("BGroundTypeDropDown"), "None");
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "setup";
    fs::create_directories(dir);
    // Both passes go through the same steps and set the same fog colour and distance. Just the
    // kind differs, and since Execute writes what belongs to the kind, the first pass stays
    // without fog. At 4 m the fog distance is close to the camera's 4.30 m from the box.
    for (const char* weather : {"None", "Fog"}) {
        SCOPED_TRACE(weather);
        ZrButtonCommand(Wd("AdvancedEnvButton"));
        ASSERT_TRUE(adv::Open("AdvEnviron"));
        ZrSelectDropDownListBoxStr2(adv::Find("AdvEnviron", "FGroundTypeDropDown"), weather);
        ZrSelectDropDownListBoxStr2(adv::Find("AdvEnviron", "FogColorDropDown"), "White");
        ZrSetDistFieldInput(adv::Find("AdvEnviron", "FogDistanceDF"), 4);
        adv::Press("AdvEnviron", "ExecuteButton");
        EXPECT_STREQ(GetCameraEnvFg(), weather);
        fs::remove(RenderImageFileName());
        PressRender();
        ASSERT_TRUE(fs::exists(RenderImageFileName()));
        fs::copy_file(RenderImageFileName(), dir / (std::string("weather-") + weather + ".tga"),
                      fs::copy_options::overwrite_existing);
    }
}

// Presses the progress popup's Cancel once the movie has made its first frames: a timer on the
// popup, which the progress pump serves while the movie runs.
struct MovieCanceller {
    // Static, because a hook or timer procedure gets no pointer to an object. Only one canceller
    // may therefore exist at a time.
    static inline HHOOK hook = nullptr;
    static inline bool armed = false, pressed = false;
    static void CALLBACK Tick(HWND popup, UINT, UINT_PTR id, DWORD)
    {
        // Waits until some progress has been made, so the movie is stopped in the middle and not
        // before its first frame.
        if (ZrGetProgressPercent() <= 0) return;
        // The timer is removed before the click is sent. SendMessage handles the click right here,
        // and if messages are served meanwhile, another tick must not press the button again.
        KillTimer(popup, id);
        if (HWND button = FindWindowExA(popup, nullptr, "Button", nullptr)) {
            SendMessageA(button, BM_CLICK, 0, 0);
            pressed = true;
        }
    }
    static LRESULT CALLBACK Watch(int code, WPARAM w, LPARAM l)
    {
        // The hook is called for window events of this thread, which is how it notices that the
        // popup has appeared. The flag makes it start a single timer, however many events follow.
        if (!armed && ZrGetProgressPopup()) {
            armed = true;
            SetTimer(reinterpret_cast<HWND>(ZrGetProgressPopup()), 1, 10, &Tick);
        }
        // The event is passed on unchanged in every case. A value of its own could make the system
        // refuse the opening or activation of a window.
        return CallNextHookEx(hook, code, w, l);
    }
    MovieCanceller()
    {
        // The flags are static and keep the values of an earlier use, so they are cleared before
        // the hook can run.
        armed = pressed = false;
        hook = SetWindowsHookExA(WH_CBT, &Watch, nullptr, GetCurrentThreadId());
    }
    ~MovieCanceller() { UnhookWindowsHookEx(hook); }
};

// An object movie of 4 x 3 frames set in the movie settings (read by qtvr_atoms.py and ffprobe in
// render3d_setup_check), then a longer one cancelled in its middle: the camera keeps its height,
// the dialog, the main window and the preview take input again, and the notice of a movie that
// could not be closed does not come.
TEST_F(RenderSetupAdvancedRendered, TheObjectMovieIsMadeAndCancelledInItsMiddle)
{
    PutPrefINT("ZR", "UseOpenGL", 1);
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "setup";
    fs::create_directories(dir);
    const fs::path file = dir / "object.mov";
    fs::remove(file);
    PutQtvrPath(file.string().c_str());
    Open();
    ZrSelectTabControlTabStr(Wd("TabCtrl"), "QuickTimeTab");
    CheckItem("QTTypeCheckBox", "Object");
    CheckItem("ImageQualityCheckBox", "GouraudShading");
    ZrButtonCommand(Wd("QTAdvancedButton"));
    ASSERT_TRUE(adv::Open("AdvQTVR"));
    // Entry 0 is the smallest size, 320 x 240, which keeps the twelve frames of this movie quick
    // to render.
    ZrSelectDropDownListBox(adv::Find("AdvQTVR", "OutputResolutionDropDown"), 0);
    for (const auto& [field, text] : {std::pair {"MinRotationHNF", "0"},
                                      {"MaxRotationHNF", "360"},
                                      {"RotationStepsHNF", "4"},
                                      {"MinRotationVNF", "0"},
                                      {"MaxRotationVNF", "60"},
                                      {"RotationStepsVNF", "3"}})
        adv::Type("AdvQTVR", field, text);
    adv::Press("AdvQTVR", "ExecuteButton");
    PressRender("QTCreateButton");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_GT(fs::file_size(file), 1000u);
    EXPECT_NEAR(Real(camera_, &sp::CameraHeight), 2.6, 1e-9);

    const fs::path cancelled = dir / "object-cancelled.mov";
    fs::remove(cancelled);
    PutQtvrPath(cancelled.string().c_str());
    // The second movie has 36 x 10 = 360 frames, long enough for the timer to find it unfinished.
    // The range is stored directly, without the settings dialog.
    PutQtvrObjectRange(0, 360, 36, 0, 90, 10);
    Notices().clear();
    CloseNotice();  // a notice would be answered and counted
    {
        // The block ends the hook before the checks. Inside it, pressed tells whether the button
        // was really found and clicked; without that the movie might simply have ended by itself.
        MovieCanceller canceller;
        PressRender("QTCreateButton");
        EXPECT_TRUE(canceller.pressed);
    }
    EXPECT_EQ(ZrWasProgressCancelled(), 1);
    EXPECT_FALSE(fs::exists(cancelled)) << "a cancelled movie leaves no file";
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // notice. Reading the first entry is therefore never done on an empty list.
    EXPECT_TRUE(Notices().empty()) << Notices()[0];
    EXPECT_NEAR(Real(camera_, &sp::CameraHeight), 2.6, 1e-9);
    EXPECT_TRUE(Enabled("RenderButton"));
    EXPECT_TRUE(Enabled("QTCreateButton"));
    // The movie locks the windows while it runs. After a cancelled run the main window and the
    // preview must be released just as after a finished one, or the program would take no more
    // input.
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_EQ(IsPreviewEnabled(), 1);
}

// The Surfaces button of the environment: the camera selected and the surface dialog on the
// environment's floor and ceiling, the one that is on chosen (both on: the dialog's own choice).
TEST_F(RenderSetupAdvanced, TheSurfacesButtonOpensTheFloorOrTheCeiling)
{
    Snapper* camera = PlaceCamera(0, 0);
    PutActiveCamera(camera);
    Open();
    struct Case {
        int floor, roof;
        const char* current;  // the environment table's current surface, the dialog's own choice
        const char* chosen;
    };
    // With only one of the two switched on, that one is chosen even though the table's current
    // surface is the other. With both on the current surface decides, so the last two rows differ
    // in nothing else.
    const Case cases[] = {{1, 0, "Roof", "Floor"},
                          {0, 1, "Floor", "Roof"},
                          {1, 1, "Roof", "Roof"},
                          {1, 1, "Floor", "Floor"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floor << c.roof << c.current);
        // Hidden before every row, so that the button has to open the dialog and choose a surface
        // again. The table's current surface is set while it is closed.
        HideSurfaceDialogs();
        SetSurfaceTableCurrent(GetCameraEnvSurfaces(), c.current);
        ZrSetNonXCheckBoxWidget2(Wd("FloorCheckBox"), "Floor", c.floor, 1);
        ZrSetNonXCheckBoxWidget2(Wd("RoofCheckBox"), "Roof", c.roof, 1);
        ASSERT_TRUE(Enabled("ColorButton"));
        ZrButtonCommand(Wd("ColorButton"));
        ZrWidget window = ZrGetWidgetExact("ZR", "Surface", "Window");
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(ZrIsPopupVisible(window));
        EXPECT_EQ(GetSelectObj(), camera);
        SurfaceTable* edited = GetEditedSurfaceTable();
        ASSERT_NE(edited, nullptr);
        // The table holds both surfaces in every row, including the one that is switched off. The
        // floor and ceiling switches affect the choice and not the contents.
        EXPECT_NE(GetSurface(edited, "Floor"), nullptr);
        EXPECT_NE(GetSurface(edited, "Roof"), nullptr);
        EXPECT_STREQ(ZrGetDropDownListBoxSelection2(
                         ZrGetWidgetExact("ZR", "Surface", "SurfaceChoiceDropDown")),
                     c.chosen);
    }
    HideSurfaceDialogs();
    // This window is registered under ZR and not under the setup dialog's names, so no TearDown
    // here destroys it.
    DestroyWindow(reinterpret_cast<HWND>(ZrGetWidgetExact("ZR", "Surface", "Window")));
}

// After a reload of the user interface each dialog (the height range too) is built again, where
// it stood, filled anew.
TEST_F(RenderSetupAdvanced, EachDialogReopensWhereItStoodAfterAReload)
{
    // ShowX builds or shows a dialog at its usual place, and ReopenX does so at a given rectangle.
    // The table lets one loop hold all four dialogs to the same behaviour.
    struct Dialog {
        const char* popup;
        void (*show)();
        void (*reopen)(double, double, float, float);
    };
    const Dialog dialogs[] = {{"AdvEnviron", &ShowAdvEnviron, &ReopenAdvEnviron},
                              {"AdvCamera", &ShowAdvCamera, &ReopenAdvCamera},
                              {"AdvQTVR", &ShowAdvQTVR, &ReopenAdvQTVR},
                              {"CameraHeight", &ShowCameraHeight, &ReopenCameraHeight}};
    PutCameraEnvFg("Snow");
    int n = 0;
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.popup);
        d.show();
        HWND before = adv::Hwnd(d.popup, "Window");
        ASSERT_TRUE(adv::Open(d.popup));
        // Moved by the user, then noted as the reload notes it.
        ZrSetWidgetPos(reinterpret_cast<ZrWidget>(before), 40 + 30 * n, 50 + 20 * n);
        // The offset grows with each dialog: 40, 50 for the first, then 70, 70, then 100, 90 and
        // 130, 110. A dialog that came back at another one's place would be noticed.
        ++n;
        // The rectangle is read back from the window instead of reusing the numbers above, since
        // this is the value the reopening is given and must reproduce.
        const RectValue at = ZrGetWidgetRect(reinterpret_cast<ZrWidget>(before));
        // The window is hidden and destroyed as a reload of the interface would do it. The handle
        // found after the reopening must be a new one, which proves that the dialog was built
        // again.
        ZrPopupHide(reinterpret_cast<ZrWidget>(before));
        DestroyWindow(before);
        d.reopen(at.x, at.y, at.width, at.height);
        ASSERT_TRUE(adv::Open(d.popup));
        EXPECT_NE(adv::Hwnd(d.popup, "Window"), before);
        const RectValue now = ZrGetWidgetRect(adv::Find(d.popup, "Window"));
        EXPECT_EQ(now.x, at.x);
        EXPECT_EQ(now.y, at.y);
        // Apply is disabled again, which shows that the fill after the reopening does not count as
        // a change, as with an ordinary show.
        EXPECT_FALSE(adv::Enabled(d.popup, "ApplyButton"));
    }
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(adv::Find("AdvEnviron", "FGroundTypeDropDown")),
                 "Snow");
    // The height range dialog is not among the three that adv::Destroy removes, so it is taken
    // down here.
    if (ZrWidget window = adv::Find("CameraHeight", "Window")) {
        ZrPopupHide(window);
        DestroyWindow(reinterpret_cast<HWND>(window));
    }
}
