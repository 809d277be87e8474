// The import settings and 3D tabs on a real panel page: each stored setting shown by refresh,
// written by apply and read back from pref.dat; the custom fields behind "..."; the camera's
// defaults, its angle map cells and its height slider; reset; and the import tab kept out of the
// kernel's panel by its cleared flag.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/common/pref.h"
#include "kernel/dbms/dbtext.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "kernel/ui/popup/controlpanel/tab3d.h"
#include "kernel/ui/popup/controlpanel/tabs.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

// Opens the control panel with a real tab page, finds its controls by name and follows a setting
// from the preferences to the control and back. Showing the panel runs the refresh hook, which
// reads the preferences; applying runs the apply hook, which writes them; ReadBack then drops the
// copy in memory, so the comparison is with the file. TabPageTest holds the shared setup, and the
// import and 3D fixtures add their hooks. The camera's angle map and height rules are also tested
// as plain functions, with no panel.
const std::filesystem::path kShipped = std::filesystem::path(
    std::string(ZR_SHIPPED_HOME).rfind('/', 0) == 0 ? "Z:" ZR_SHIPPED_HOME : ZR_SHIPPED_HOME);

// Looks the control up anew on each call and gives null until the panel is built, or when the tab
// is disabled; the tests use that null to show that a page does not exist.
ZrWidget W(const char* name) { return ZrGetWidgetExact("ZR", "TabbedControlPanel", name); }
bool Shown(const char* name)
{
    // Reads the control's own style bit. IsWindowVisible would also depend on the parent windows,
    // so a field on a hidden page would count as hidden whatever its own state.
    return (GetWindowLongA(reinterpret_cast<HWND>(W(name)), GWL_STYLE) & WS_VISIBLE) != 0;
}

class TabPageTest : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // The controls load their cursors from the installation.
        std::filesystem::create_directories(dir() / "home/res/draw/zrdib");
        ASSERT_TRUE(filetree::Copy(kShipped / "res/draw/zrdib/cursors",
                                   dir() / "home/res/draw/zrdib/cursors"));
        // The length units of the shipped installation.
        ASSERT_TRUE(filetree::Copy(kShipped / "zrdat", dir() / "home" / "zrdat"));
        ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)),
                             SW_SHOWNORMAL);
        ZrInitControls();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        std::filesystem::create_directories(GetUserDataDir());
        ASSERT_EQ(LoadPrefs(1), 1);
        // The metrics are loaded before the unit is chosen. Kind 1, metres, is the starting point
        // for the tests that do not set another unit.
        ASSERT_EQ(LoadLangMetricsSettings("default"), 1);
        SetDistUnit(1);
    }
    void TearDown() override
    {
        // The panel's window goes first, while the tab it was built from is still registered; the
        // database, text and metrics tables are freed once no control is left to use them.
        if (ZrWidget window = W("Window")) {
            ZrPopupHide(window);
            DestroyWindow(reinterpret_cast<HWND>(window));
        }
        FreeControlPanelTabs();
        ZrRemoveWidget("ZR", "Main", "Window");
        DestroyWindow(main_);
        FreeAllDbs();
        FreeRsTables();
        FreeMetricsCache();
        for (const std::string& report : Reports()) ADD_FAILURE() << report;
        FilesTest::TearDown();
    }
    // The panel with one enabled tab, shown (which refreshes it).
    void Open(const char* name, TabBuildHook build, TabHook refresh, TabApplyHook apply,
              TabHook select = nullptr)
    {
        // As the only registered tab it becomes Tab0. The hooks have to be set before the panel is
        // shown, because that call also builds it when it does not exist yet. No cancel or close
        // hook is given.
        ControlPanelTab* tab = RegisterControlPanelTab("ZR", name);
        SetTabBuildHook(tab, build);
        SetTabRefreshHook(tab, refresh);
        SetTabApplyHook(tab, apply);
        SetTabSelectHook(tab, select);
        ShowTabbedControlPanel();
    }
    // What another run would read: the preferences from pref.dat again.
    static void ReadBack()
    {
        // Without this the reload would not prove anything about the file. The ASSERT leaves only
        // this helper, so a caller carries on after a failed load.
        FreePrefs();
        ASSERT_EQ(LoadPrefs(1), 1);
    }
    static void Reopen()
    {
        // Showing the panel again runs the refresh hook, which is how a value put into the
        // preferences while the panel is open gets to the controls.
        ZrPopupHide(W("Window"));
        ShowTabbedControlPanel();
    }
    HWND main_ = nullptr;
};

class ImportTabTest : public TabPageTest {
protected:
    void OpenTab()
    {
        Open("ImportSettingsTab", &BuildImportSettingsTab, &RefreshImportSettingsTab,
             &ApplyImportSettingsTab, &ImportSettingsTabSelected);
    }
};

TEST_F(ImportTabTest, StoredTextsShowAsPresetsOrBehindTheCustomItemAndApplyStoresThemAgain)
{
    // A stored text equal to a preset selects that item; any other text, the empty one included,
    // selects the item "..." and appears in the field beside it. For the scanner scale 50 is a
    // preset and 30 is not.
    const struct {
        const char* pkg;
        const char* pref;
        const char* setting;
        const char* field;
        const char* stored;
        const char* selected;  // the item shown
    } cases[] = {
        {"StdCommon", "BackgroundScaleSetting", "ScannerScaleSetting", "ScannerScaleTF", "30",
         "..."},
        {"StdCommon", "BackgroundScaleSetting", "ScannerScaleSetting", "ScannerScaleTF", "50",
         "50"},
        {"StdCommon", "BackgroundDpiSetting", "ScannerDpiSetting", "ScannerDpiTF", "1200", "1200"},
        {"StdCommon", "BackgroundDpiSetting", "ScannerDpiSetting", "ScannerDpiTF", "72", "..."},
        {"StdCommon", "ImageZoomSetting", "ImageSetting", "ImageTF", "200", "200"},
        {"StdCommon", "ImageZoomSetting", "ImageSetting", "ImageTF", "", "..."},
    };
    OpenTab();
    for (const auto& c : cases) {
        PutPrefSTR(c.pkg, c.pref, c.stored);
        Reopen();
        EXPECT_STREQ(ZrGetSettingSelectLabel(W(c.setting)), c.selected) << c.pref << c.stored;
        // One condition decides three things: the custom field is visible, enabled and filled only
        // while "..." is selected.
        const bool custom = strcmp(c.selected, "...") == 0;
        EXPECT_EQ(Shown(c.field), custom) << c.pref << c.stored;
        EXPECT_EQ(ZrIsWidgetEnabled(W(c.field)) != 0, custom) << c.pref << c.stored;
        if (custom) {
            EXPECT_STREQ(ZrTextFieldInput(W(c.field)), c.stored);
            // The custom value is shown as typed, never hidden like a password.
            HWND edit = FindWindowExA(reinterpret_cast<HWND>(W(c.field)), nullptr, "Edit", nullptr);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD, 0) << c.field;
            EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), 0) << c.field;
        }
        // Spoils the value in memory after the refresh, so the stored text can come back only if
        // apply takes it from the controls and writes it to the file.
        PutPrefSTR(c.pkg, c.pref, "changed in memory");
        EXPECT_EQ(ApplyControlPanelNow(), 0);
        ReadBack();
        EXPECT_STREQ(GetPrefSTR(c.pkg, c.pref), c.stored) << c.pref;
    }
}

TEST_F(ImportTabTest, AbsentSettingsAreStoredWithTheirDefaultsOnTheFirstRefresh)
{
    // Has to come before the tab is opened, because the first refresh works out the default model
    // space unit from the current length unit and stores it.
    SetDistUnit(3);  // feet and inches: the model space follows in feet
    OpenTab();
    // Nothing has been applied at this point: the refresh alone has written the defaults to
    // pref.dat.
    ReadBack();
    const struct {
        const char* pkg;
        const char* pref;
        const char* value;
    } defaults[] = {{"StdCommon", "BackgroundScaleSetting", "20"},
                    {"StdCommon", "BackgroundDpiSetting", "100"},
                    {"StdCommon", "ImageZoomSetting", "100"},
                    {"Std", "ACadScale", "1"},
                    {"Std", "ACadScaleText", ""},
                    {"Std", "ACadModelSpaceUnit", "3.2808398950"},
                    {"StdCommon", "Import3DMaterial", "Aluminium"}};
    for (const auto& d : defaults) {
        // Presence is tested apart from the value, because ACadScaleText has the empty text as its
        // default and comparing texts alone might not tell that from a missing entry.
        EXPECT_TRUE(HasPref(d.pkg, d.pref)) << d.pref;
        EXPECT_STREQ(GetPrefSTR(d.pkg, d.pref), d.value) << d.pref;
    }
    EXPECT_DOUBLE_EQ(GetPrefREAL("StdCommon", "Import3DSetting"), 1.0);
}

TEST_F(ImportTabTest, TheModelSpaceUnitFollowsEachLengthUnit)
{
    // Compared as text, not as numbers, because the result must match an item's name in
    // ACadUnitSetting letter by letter. Kinds 3 and 6 count in feet, hence 3.2808398950 to the
    // metre, and kinds 7 and 8 in inches.
    const struct {
        int32_t kind;
        const char* unit;
    } cases[] = {{1, "1"},   {2, "1000"},         {3, "3.2808398950"},  {4, "1"},
                 {5, "10"},  {6, "3.2808398950"}, {7, "39.3700787401"}, {8, "39.3700787401"},
                 {9, "1000"}};
    for (const auto& c : cases) {
        SetDistUnit(c.kind);
        EXPECT_STREQ(DefaultACadModelSpaceUnit(), c.unit) << c.kind;
        // Independently: the item's name is the number of its units in one metre.
        EXPECT_GT(atof(c.unit), 0.0);
    }
}

TEST_F(ImportTabTest, DwgScaleKeepsTheCustomItemAndAPresetEmptiesTheCustomText)
{
    // This setting uses two preferences: ACadScale holds the item, which may be "..." itself, and
    // ACadScaleText the typed number. The scanner and image settings keep the custom text directly
    // in their one preference.
    PutPrefSTR("Std", "ACadScale", "...");
    PutPrefSTR("Std", "ACadScaleText", "75");
    PutPrefSTR("Std", "ACadModelSpaceUnit", "39.3700787401");
    OpenTab();
    EXPECT_STREQ(ZrGetSettingSelectLabel(W("ACadScaleSetting")), "...");
    EXPECT_STREQ(ZrTextFieldInput(W("ACadScaleTF")), "75");
    EXPECT_STREQ(ZrGetSettingSelectLabel(W("ACadUnitSetting")), "39.3700787401");
    // Choosing a preset hides the field at once, and the next apply stores 50 together with an
    // empty text, so the old 75 does not linger in the file.
    ZrSelectSettingStr(W("ACadScaleSetting"), "50");
    EXPECT_FALSE(Shown("ACadScaleTF"));
    ZrSelectSettingStr(W("ACadUnitSetting"), "100");
    ApplyControlPanelNow();
    ReadBack();
    EXPECT_STREQ(GetPrefSTR("Std", "ACadScale"), "50");
    EXPECT_STREQ(GetPrefSTR("Std", "ACadScaleText"), "");
    EXPECT_STREQ(GetPrefSTR("Std", "ACadModelSpaceUnit"), "100");
}

TEST_F(ImportTabTest, TheModelZoomIsAFractionShownInPercent)
{
    // The stored fraction times 100 is looked up among the items: 0.25 finds 25, while 0.333 gives
    // 33.3 and 2.5 gives 250, which are no items and go to the custom field.
    const struct {
        double stored;
        const char* item;
        double text;  // the custom field's number, -1 for none
    } cases[] = {{0.25, "25", -1},
                 {1.0, "100", -1},
                 {0.01, "1", -1},
                 {0.333, "...", 33.3},
                 {2.5, "...", 250}};
    OpenTab();
    for (const auto& c : cases) {
        PutPrefREAL("StdCommon", "Import3DSetting", c.stored);
        Reopen();
        EXPECT_STREQ(ZrGetSettingSelectLabel(W("ThreeDZoomSetting")), c.item) << c.stored;
        if (c.text >= 0) {
            double shown = 0;
            // Parsed back into a number, so the check does not depend on how many digits the field
            // shows.
            ASSERT_TRUE(ParseDecimal(ZrTextFieldInput(W("ThreeDZoomTF")), &shown, 1));
            EXPECT_NEAR(shown, c.text, 1e-9);
        }
        ApplyControlPanelNow();
        ReadBack();
        // A custom value goes through percent and back, for example 0.333 to 33.3 to 0.333, which
        // may cost the last binary digits; hence a tolerance instead of equality.
        EXPECT_NEAR(GetPrefREAL("StdCommon", "Import3DSetting"), c.stored, 1e-12) << c.stored;
    }
    ZrSelectSettingStr(W("ThreeDZoomSetting"), "10");
    ApplyControlPanelNow();
    ReadBack();
    EXPECT_DOUBLE_EQ(GetPrefREAL("StdCommon", "Import3DSetting"), 0.1);

    // A custom zoom that is no number leaves the stored one as it was.
    ZrSelectSettingStr(W("ThreeDZoomSetting"), "...");
    ZrSetTextFieldInput(W("ThreeDZoomTF"), "much");
    ApplyControlPanelNow();
    ReadBack();
    EXPECT_DOUBLE_EQ(GetPrefREAL("StdCommon", "Import3DSetting"), 0.1);
}

TEST_F(ImportTabTest, MaterialsAreSortedByTheirShownNameAndStoredByState)
{
    // The table is filled before the tab is opened, because the page takes its list from it. Each
    // row has a key, the name shown and the state name that is stored.
    EnsurePkgDb("StdCommon");
    DefineDbTable("StdCommon", "SurfaceStateColor", 4, 3);
    AddDbAttribute("StdCommon", "SurfaceStateColor", "key", DB_STR);
    AddDbAttribute("StdCommon", "SurfaceStateColor", "explanation", DB_STR);
    AddDbAttribute("StdCommon", "SurfaceStateColor", "stateName3D", DB_STR);
    // Given out of order on purpose: sorting by the shown names Aluminium, Oak, Walnut puts alu3d
    // at 0, oak3d at 1 and walnut3d at 2, which is neither the order of the keys nor that of
    // insertion.
    const char* rows[][3] = {
        {"a", "Walnut", "walnut3d"}, {"b", "Aluminium", "alu3d"}, {"c", "Oak", "oak3d"}};
    for (const auto& r : rows) {
        NewDbTuple("StdCommon", "SurfaceStateColor", r[0], 3);
        PutTupleSTR("StdCommon", "SurfaceStateColor", r[0], "explanation", r[1]);
        PutTupleSTR("StdCommon", "SurfaceStateColor", r[0], "stateName3D", r[2]);
    }
    PutPrefSTR("StdCommon", "Import3DMaterial", "oak3d");
    OpenTab();
    ZrWidget drop = W("ThreeDColorListDropDown");
    ASSERT_EQ(ZrGetComboBoxCount(drop), 3);
    // The functions ending in 2 work with the state name behind an entry, not with the name shown.
    EXPECT_STREQ(ZrGetDropDownListBoxFromIndex2(drop, 0), "alu3d");
    EXPECT_STREQ(ZrGetDropDownListBoxFromIndex2(drop, 1), "oak3d");
    EXPECT_STREQ(ZrGetDropDownListBoxFromIndex2(drop, 2), "walnut3d");
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(drop), "oak3d");
    ZrSelectDropDownListBoxStr2(drop, "walnut3d");
    ApplyControlPanelNow();
    ReadBack();
    EXPECT_STREQ(GetPrefSTR("StdCommon", "Import3DMaterial"), "walnut3d");
}

TEST_F(ImportTabTest, WithoutAMaterialTableTheListIsEmptyAndApplyStoresTheEmptyText)
{
    OpenTab();
    EXPECT_EQ(ZrGetComboBoxCount(W("ThreeDColorListDropDown")), 0);
    // The first refresh has stored Aluminium as the default. An empty list has no selection, so
    // apply replaces that with the empty text.
    ApplyControlPanelNow();
    ReadBack();
    EXPECT_STREQ(GetPrefSTR("StdCommon", "Import3DMaterial"), "");
}

TEST_F(ImportTabTest, CancelStoresNothing)
{
    OpenTab();
    ZrSelectSettingStr(W("ScannerScaleSetting"), "100");
    ZrSelectSettingStr(W("ImageSetting"), "10");
    EXPECT_EQ(PressControlPanelCancel(), 1);
    ReadBack();
    // 20 and 100 are the defaults written by the first refresh; the selections 100 and 10 existed
    // only in the controls and are gone after Cancel.
    EXPECT_STREQ(GetPrefSTR("StdCommon", "BackgroundScaleSetting"), "20");
    EXPECT_STREQ(GetPrefSTR("StdCommon", "ImageZoomSetting"), "100");
}

TEST_F(TabPageTest, TheKernelsImportTabIsRegisteredLastAndNeverShownNorApplied)
{
    RegisterKernelControlPanelTabs();
    const char* order[] = {"GeneralTab", "VisualizationTab", "3DTab", "JpgTab",
                           "ImportSettingsTab"};
    ASSERT_EQ(CountControlPanelTabs(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(GetControlPanelTabName(i), order[i]);
    EXPECT_EQ(GetControlPanelTab(4)->enabled, 0);
    EXPECT_EQ(GetControlPanelTab(2)->cancel, nullptr);
    EXPECT_NE(GetControlPanelTab(4)->select, nullptr);
    // Only the 3D tab is built here; the import tab keeps its cleared flag.
    for (int i : {0, 1, 3}) GetControlPanelTab(i)->enabled = 0;
    ShowTabbedControlPanel();
    EXPECT_EQ(W("Tab4"), nullptr);
    EXPECT_EQ(W("ScannerScaleSetting"), nullptr);
    ASSERT_NE(W("Tab2"), nullptr);
    EXPECT_EQ(W("Tab0"), nullptr);
    ApplyControlPanelNow();
    ReadBack();
    // A refresh of the import tab would already have stored its defaults, so the missing entries
    // show that neither its refresh nor its apply hook ran. AutoCameraAngle below shows that the
    // 3D tab's did.
    for (const char* pref : {"BackgroundScaleSetting", "BackgroundDpiSetting", "ImageZoomSetting",
                             "Import3DSetting", "Import3DMaterial"})
        EXPECT_FALSE(HasPref("StdCommon", pref)) << pref;
    EXPECT_FALSE(HasPref("Std", "ACadScale"));
    EXPECT_TRUE(HasPref("StdCommon", "AutoCameraAngle"));
}

class ThreeDTabTest : public TabPageTest {
protected:
    void OpenTab() { Open("3DTab", &BuildThreeDTab, &RefreshThreeDTab, &ApplyThreeDTab); }
    static bool Enabled(const char* name) { return ZrIsWidgetEnabled(W(name)) != 0; }
};

TEST_F(ThreeDTabTest, WithoutPreferencesTheDefaultsAreStoredAndShown)
{
    OpenTab();
    EXPECT_EQ(ZrSliderWidgetValue(W("BrightnessSlider")), 600);
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(W("ColorDropDown")), "White");
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(W("BrightnessDropDown")), "40");
    EXPECT_NEAR(ZrDistFieldInput(W("CameraHeightDF")), 2.0, 1e-9);
    // The slider spreads 17 metres over 100 steps and rounds down: 2 / 17 * 100 is 11.76, so it
    // stands at 11.
    EXPECT_EQ(ZrSliderWidgetValue(W("CameraHeightSlider")), 11);
    EXPECT_TRUE(ZrGetNonXCheckBoxWidget(W("AutoCameraHeightCheckBox"), "Auto"));
    // While the automatic height is on, neither the field nor the slider can be used.
    EXPECT_FALSE(Enabled("CameraHeightDF"));
    EXPECT_FALSE(Enabled("CameraHeightSlider"));
    for (const char* f : {"RedNF", "GreenNF", "BlueNF"}) EXPECT_EQ(ZrNumericFieldInput(W(f)), 255);
    EXPECT_TRUE(ZrGetNonXCheckBoxWidget(W("RoofFloorCheckBox"), "Floor"));
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(W("BGroundTypeDropDown")), "White");
    // Cell 8, at the bottom right, stands for the 45 degrees read back below.
    EXPECT_EQ(GetCameraAngleCell(), 8);
    ReadBack();
    // The caller owns the returned settings and their strings and gives them back with
    // FreeAutoCameraSettings.
    AutoCameraSettings* s = GetAutoCameraSettings();
    EXPECT_EQ(s->ambientBrightness, 600);
    EXPECT_STREQ(s->ambientColor, "White");
    EXPECT_EQ(s->spotlightBrightness, 40);
    EXPECT_EQ(s->angle, 45);
    EXPECT_DOUBLE_EQ(s->height, 2.0);
    EXPECT_EQ(s->autoHeight, 1);
    EXPECT_EQ(s->red + s->green + s->blue, 3 * 255);
    EXPECT_EQ(s->floor, 1);
    EXPECT_STREQ(s->background, "White");
    FreeAutoCameraSettings(s);
}

TEST_F(ThreeDTabTest, EverySettingIsAppliedAndReadBack)
{
    // The values differ from the defaults, so a field that is not loaded would show. 180 degrees
    // is cell 3, and a height of 8.5 is half of 17, which puts the slider at 50. The two strings
    // belong to the test and are freed at its end.
    AutoCameraSettings stored {300, strdup("Blue"),  250, 180, 8.5, 0, 10, 20, 30,
                               0,   strdup("Clouds")};
    PutAutoCameraSettings(&stored);
    OpenTab();
    EXPECT_EQ(GetCameraAngleCell(), 3);
    EXPECT_EQ(ZrSliderWidgetValue(W("CameraHeightSlider")), 50);
    EXPECT_TRUE(Enabled("CameraHeightDF"));
    // Changed on the page, then applied.
    ZrSetSliderWidgetValue(W("BrightnessSlider"), 1200);
    ZrSelectDropDownListBoxStr2(W("BrightnessDropDown"), "1000");
    ZrSelectDropDownListBoxStr2(W("BGroundTypeDropDown"), "None");
    ZrSetDistFieldInput(W("CameraHeightDF"), 3.25);
    ZrSetNonXCheckBoxWidget2(W("RoofFloorCheckBox"), "Floor", 1, 0);
    // Pixel 50, 50 lies in the middle third both ways: row 1 times 3 plus column 1 is cell 4.
    CameraAnglePressSlot(nullptr, {50, 50});
    EXPECT_EQ(ApplyControlPanelNow(), 0);
    ReadBack();
    AutoCameraSettings* s = GetAutoCameraSettings();
    EXPECT_EQ(s->ambientBrightness, 1200);
    EXPECT_STREQ(s->ambientColor, "Blue");
    EXPECT_EQ(s->spotlightBrightness, 1000);
    // 91 and not 90, which belongs to cell 7; with two cells sharing an angle, a stored angle
    // could not be turned back into one cell.
    EXPECT_EQ(s->angle, 91);  // the centre cell
    EXPECT_DOUBLE_EQ(s->height, 3.25);
    EXPECT_EQ(s->autoHeight, 0);
    EXPECT_EQ(s->red, 10);
    EXPECT_EQ(s->green, 20);
    EXPECT_EQ(s->blue, 30);
    EXPECT_EQ(s->floor, 1);
    EXPECT_STREQ(s->background, "None");
    FreeAutoCameraSettings(s);
    free(stored.ambientColor);
    free(stored.background);
}

TEST_F(ThreeDTabTest, UnknownNamesClearTheirListAndCancelStoresNothing)
{
    OpenTab();
    // Put into memory after the first refresh has written the defaults to the file. ReadBack
    // therefore finds White again, and 600 instead of the 5 set on the slider.
    PutPrefSTR("StdCommon", "AutoCameraAmbientColor", "Violet");
    PutPrefSTR("StdCommon", "AutoCameraBackground", "Stars");
    PutPrefINT("StdCommon", "AutoCameraAngle", 17);
    Reopen();
    EXPECT_EQ(ZrGetDropDownListBoxSelectionIndex(W("ColorDropDown")), -1);
    EXPECT_EQ(ZrGetDropDownListBoxSelectionIndex(W("BGroundTypeDropDown")), -1);
    // 17 is the angle of no cell and falls back to cell 0, whereas an unknown colour or background
    // name leaves its list without a selection, index -1.
    EXPECT_EQ(GetCameraAngleCell(), 0);
    ZrSetSliderWidgetValue(W("BrightnessSlider"), 5);
    EXPECT_EQ(PressControlPanelCancel(), 1);
    ReadBack();
    EXPECT_EQ(GetPrefINT("StdCommon", "AutoCameraAmbientBrightness"), 600);
    EXPECT_STREQ(GetPrefSTR("StdCommon", "AutoCameraAmbientColor"), "White");
}

TEST_F(ThreeDTabTest, ResetShowsTheDefaultsWithoutStoringThem)
{
    AutoCameraSettings stored {100, strdup("Red"), 5, 0, 10, 0, 1, 2, 3, 0, strdup("ClearSky")};
    PutAutoCameraSettings(&stored);
    // Can be freed before the tab is opened, because the preferences hold their own copies of the
    // strings.
    free(stored.ambientColor);
    free(stored.background);
    OpenTab();
    ResetThreeDTab(nullptr);
    // Reset uses 2.007, not the 2.0 stored when there are no preferences; both give slider
    // position 11.
    EXPECT_NEAR(ZrDistFieldInput(W("CameraHeightDF")), 2.007, 1e-9);
    EXPECT_EQ(ZrSliderWidgetValue(W("CameraHeightSlider")), 11);
    EXPECT_EQ(GetCameraAngleCell(), 8);
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(W("ColorDropDown")), "White");
    // The controls now differ from the stored values, so Apply has to be available; the 100 still
    // in the file shows that the reset saved nothing.
    EXPECT_TRUE(ZrIsWidgetEnabled(W("ApplyButton")));
    ReadBack();
    EXPECT_EQ(GetPrefINT("StdCommon", "AutoCameraAmbientBrightness"), 100);
}

TEST(CameraAngleMap, CellsAreRegularThirdsWithTheirStoredAngles)
{
    // Independently: column and row from the pixel, 0-33, 34-66, 67-100.
    auto expectedCell = [](int x, int y) {
        // Cells are numbered row by row from the top left: pixel 100, 0 is column 2 of row 0 and
        // gives cell 2, and 0, 100 gives cell 6. The borders 0 and 100 belong to the map, and one
        // pixel beyond gives -1.
        auto third = [](int v) { return v <= 33 ? 0 : v <= 66 ? 1 : 2; };
        return (x < 0 || y < 0 || x > 100 || y > 100) ? -1 : third(y) * 3 + third(x);
    };
    for (int x = -1; x <= 101; x += 1)
        for (int y = -1; y <= 101; y += 3)
            ASSERT_EQ(CameraAngleCellAt({double(x), double(y)}), expectedCell(x, y))
                << x << "," << y;
    // Indexed by cell. The angles are all different, which is what lets the loop go from cell to
    // angle and back to the same cell.
    const int angles[] = {225, 270, 315, 180, 91, 0, 135, 90, 45};
    for (int cell = 0; cell < kAngleCells; ++cell) {
        EXPECT_EQ(CameraAngleOfCell(cell), angles[cell]);
        EXPECT_EQ(CameraAngleCellFor(angles[cell]), cell);
    }
    EXPECT_EQ(CameraAngleCellFor(17), 0);
}

TEST(CameraHeight, SliderPositionsAndClampsAgainstTheSeventeenMetreRange)
{
    // Covers both ends, values just inside them and values far outside. 16.99 still gives position
    // 99, while 17 - 1e-11 is close enough to the end to give 100.
    const double cases[] = {-5, 0, 1e-12, 0.17, 2, 2.007, 8.5, 16.99, 17 - 1e-11, 17, 1e6};
    for (double h : cases) {
        const double clamped = h < 0 ? 0 : h > 17 ? 17 : h;
        EXPECT_NEAR(ClampCameraHeight(h), clamped, 1e-10) << h;
        // The small addition before rounding down absorbs binary error: 0.17 / 17 * 100 may come
        // out just under 1 and must still give position 1.
        EXPECT_EQ(CameraHeightSliderPos(h), static_cast<int>(std::floor(clamped / 17 * 100 + 1e-9)))
            << h;
    }
    // Tested apart from the list, because comparisons with NAN are false and the expected value
    // worked out in the loop would itself be NAN.
    EXPECT_EQ(ClampCameraHeight(NAN), 0);
}

}  // namespace
