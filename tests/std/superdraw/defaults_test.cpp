// The defaults dialogs of the superdraw package, driven through their own widgets: the list
// codes, the angle fields, each page's read and store with the stored texts, the pages checked
// before anything is stored, Cancel, a failed write of pref.dat, the factory values of both
// dialogs, and new shapes taking what was stored.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "std/superdraw/popup/common.h"
#include "std/superdraw/popup/defaults.h"
#include "std/superdraw/popup/frame.h"
#include "std/superdraw/popup/housedefaults.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

namespace fs = std::filesystem;

// Used only to turn the degrees of the angle table into the radians ReadAngleDegrees gives back.
constexpr double kPi = 3.141592653589793;

// Every key either dialog edits.
std::vector<std::string> AllKeys()
{
    // The keys come from the dialogs' own specs, so a key added to either dialog is cleared before
    // and after each test without a change here. A key listed by both would appear twice, which is
    // harmless as the list only feeds removals.
    std::vector<std::string> keys;
    for (const SpdDefaultsDialog* d : {&SpdDefaultsDialogSpec(), &SpdHouseDefaultsDialogSpec()})
        for (int32_t i = 0; i < d->keyCount; ++i) keys.push_back(d->keys[i]);
    return keys;
}

// Gives each test a main window in the widget tree and preferences without a single dialog key, so
// that "(none)" and the factory values can be expected exactly. The tests change real files in the
// user data folder, therefore it notes what was there and tidies up by that.
class SpdDefaultsTest : public SpdWindow {
protected:
    void SetUp() override
    {
        // The base comes first because main_, registered below as the parent window, is inherited
        // from it.
        SpdWindow::SetUp();
        // The widget tree the layout sizes containers by, and the main window the dialogs are
        // popups of, as the program keeps them.
        ZrInitWidgetTree();
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        // Whether the two files exist has to be noted before a dialog runs: an apply writes
        // pref.dat and a reset writes the surface file, and TearDown removes only a file that was
        // absent here.
        prefFile_ = fs::path(GetUserDataDir()) / "pref.dat";
        hadFile_ = fs::exists(prefFile_);
        surfaceFile_ = fs::path(GetUserDataDir()) / "stdsurfacedefault";
        hadSurfaceFile_ = fs::exists(surfaceFile_);
        // Keys left in the loaded preferences would show up in the dialogs in place of the factory
        // values.
        for (const std::string& k : AllKeys()) RemovePref(kSpdPkg, k.c_str());
    }
    // Undoes SetUp in reverse: dialogs, preferences and files first, then the main window's entry,
    // the base fixture, and the widget tree last, since the steps before still look widgets up in
    // it.
    void TearDown() override
    {
        // A test that stops at a failed ASSERT leaves its dialog open. The window is looked up
        // first, as a dialog the test never opened may have no widget, and only a visible one is
        // hidden.
        for (const char* w : {"SpdDefaults", "SpdHouseDefaults"})
            if (ZrWidget window = ZrGetWidgetExact(kSpdPkg, w, "Window"))
                if (ZrIsPopupVisible(window)) ZrPopupHide(window);
        // The failed write test makes pref.dat read-only and may stop before it lifts that, which
        // would make the SavePrefs below fail as well.
        SetFileAttributesA(prefFile_.string().c_str(), FILE_ATTRIBUTE_NORMAL);
        for (const std::string& k : AllKeys()) RemovePref(kSpdPkg, k.c_str());
        // A file that was there is written again without the dialog keys and keeps its other
        // preferences; one that a test created is removed.
        if (hadFile_)
            SavePrefs();
        else
            fs::remove(prefFile_);
        // The reset writes the factory surfaces.
        if (!hadSurfaceFile_) fs::remove(surfaceFile_);
        // The entry points at main_, so it goes before the base fixture takes the window down.
        ZrRemoveWidget("ZR", "Main", "Window");
        SpdWindow::TearDown();
        ZrExitWidgetTree();
    }
    static ZrWidget D(const char* name) { return SpdDefaultsWidget(name); }
    static ZrWidget H(const char* name) { return SpdHouseDefaultsWidget(name); }
    // Compares the text as stored, so a test sees the number format too, such as "0.2" for a
    // thickness. A missing key reads "(none)", which keeps it apart from a key stored with an
    // empty text.
    static std::string Stored(const char* key)
    {
        return HasPref(kSpdPkg, key) ? GetPrefSTR(kSpdPkg, key) : "(none)";
    }
    // The apply with the notice it shows answered; its text, "" when none came.
    template <class Fn> static std::string Noticed(Fn apply, int32_t* result)
    {
        // The answerer has to exist before the apply, because the notice comes up inside that call
        // and needs its OK there. The apply's own result goes out through the pointer, as the
        // return value carries the notice text.
        NoticeAnswerer answer("OK");
        *result = apply();
        // Stop comes before Text: it tells whether a notice was answered at all, and without one
        // the text is "".
        return answer.Stop() ? answer.Text() : "";
    }
    // Set in SetUp and read in TearDown; the flags hold the state before the test, not the current
    // one.
    fs::path prefFile_, surfaceFile_;
    bool hadFile_ = false, hadSurfaceFile_ = false;
};

// The two directions are not inverse. Several codes share one list name, and a name gives back a
// single code, so a stored code can change when it is shown and stored again: 2 shows as "Dot",
// and "Dot" stores 7.
TEST(SpdListCodes, LineTypesAndWidthsBothWays)
{
    // Codes outside the known range, here -1, 11 and 1000, show as "None" just like 0, and so does
    // 5 inside it.
    const std::map<int32_t, std::string> shown = {
        {-1, "None"},      {0, "None"},  {1, "Solid"}, {2, "Dot"},    {3, "Solid"},
        {4, "Solid"},      {5, "None"},  {6, "Solid"}, {7, "Dot"},    {8, "DashDot"},
        {9, "DashDotDot"}, {10, "Dash"}, {11, "None"}, {1000, "None"}};
    for (auto [code, name] : shown) EXPECT_EQ(LineTypeName(code), name) << code;
    // Names match by exact case: "solid" is unknown and gives 0, the code of "None". The empty
    // name and a null pointer end the same way.
    const std::map<std::string, int32_t> stored = {{"None", 0},  {"Solid", 1},   {"Dash", 10},
                                                   {"Dot", 7},   {"DashDot", 8}, {"DashDotDot", 9},
                                                   {"solid", 0}, {"", 0}};
    for (auto [name, code] : stored) EXPECT_EQ(LineTypeCode(name.c_str()), code) << name;
    EXPECT_EQ(LineTypeCode(nullptr), 0);
    // Weights match exactly and are not rounded to a neighbour: 20 lies between 18 and 25 but
    // shows as "LineWidthPixel", and so does the negative -18.
    const std::map<int32_t, std::string> widths = {
        {0, "LineWidthPixel"}, {18, "LineWidth0"},  {20, "LineWidthPixel"},
        {25, "LineWidth1"},    {35, "LineWidth2"},  {50, "LineWidth3"},
        {70, "LineWidth4"},    {100, "LineWidth5"}, {-18, "LineWidthPixel"}};
    for (auto [weight, name] : widths) {
        EXPECT_EQ(LineWidthName(weight), name) << weight;
        // The pixel name stands for 0, 20 and -18 here, so it cannot lead back to each weight;
        // that it gives 0 is checked once after the loop.
        if (name != "LineWidthPixel") {
            EXPECT_EQ(LineWidthCode(name.c_str()), weight) << name;
        }
    }
    // One pixel and an unknown name both give 0, so the code alone does not tell them apart.
    EXPECT_EQ(LineWidthCode("LineWidthPixel"), 0);
    EXPECT_EQ(LineWidthCode("LineWidth9"), 0);
}

TEST(SpdListCodes, OldWindowsDrawsPatternedLinesOnePixelWide)
{
    // These take the place of the system query, so both answers can be tested on one machine. The
    // unary plus in the calls below turns each lambda into a plain function pointer.
    auto old = [] { return 1; };
    auto current = [] { return 0; };
    for (const char* name : kSpdLineTypeItems) {
        // "None" and "Solid" keep their width on an old system; every other item of the list
        // counts as patterned and gets 0 there.
        const bool patterned = std::string(name) != "None" && std::string(name) != "Solid";
        EXPECT_EQ(LineTypeAllowsWidth(name, +old), patterned ? 0 : 1) << name;
        EXPECT_EQ(LineTypeAllowsWidth(name, +current), 1) << name;
    }
    // This system is neither.
    EXPECT_EQ(LineTypeAllowsWidth("Dash"), 1);
}

TEST(SpdListCodes, AnglesAreClampedAndAnUnreadableOneIsRefused)
{
    // The return value tells whether the text was a number; one outside the range is still read
    // and moved to the nearest limit, so "95" gives 80 degrees, about 1.39626 radians. Blanks
    // around the number are accepted, but "12x" is refused as a whole and not read as 12. The
    // degrees of a refused row are not compared.
    const struct {
        const char* text;
        int32_t read;
        double degrees;
    } cases[] = {{"-5", 1, 0},    {"0", 1, 0}, {"45", 1, 45}, {"80", 1, 80}, {"95", 1, 80},
                 {" 30 ", 1, 30}, {"x", 0, 0}, {"", 0, 0},    {"12x", 0, 0}};
    for (const auto& c : cases) {
        // Starts at a value no row expects, so a call that returns 1 without writing the angle
        // fails.
        double radians = -1;
        EXPECT_EQ(ReadAngleDegrees(c.text, 0, 80, &radians), c.read) << c.text;
        if (c.read) {
            EXPECT_NEAR(radians, c.degrees * kPi / 180, 1e-12) << c.text;
        }
    }
}

// Runs one full round: the values of an empty store, an edit on the pages, the apply with its
// stored texts, then a reopening with codes that have no list item. The inputs include values that
// the store changes, so the expected texts are not simply the ones entered.
TEST_F(SpdDefaultsTest, EachPageShowsAndStoresEveryKeyInItsFormat)
{
    OpenSpdDefaults();
    ASSERT_TRUE(ZrIsPopupVisible(D("Window")));
    // Nothing stored: the values new shapes take without a preference.
    EXPECT_NEAR(ZrDistFieldInput(D("GeneralHeightDF")), 2.7, 1e-9);
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(D("GeneralLineTypeDropDown")), "Solid");
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(D("GeneralLineWidthDropDown")), "LineWidth0");
    EXPECT_NEAR(ZrDistFieldInput(D("GeneralThicknessDF")), 0.1, 1e-9);
    EXPECT_NEAR(ZrDistFieldInput(D("SurfaceHeightDF")), 0.001, 1e-9);
    EXPECT_STREQ(ZrCheckBoxWidgetSelected2(D("SensitivityCheckBox")), "SpdOnly");
    EXPECT_EQ(ZrNumericFieldInput(D("FontSizeNF")), 12);
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(D("ArrowTypeDropDown")), "3");
    // Nothing has been edited since the opening, so there is nothing to apply.
    EXPECT_FALSE(ZrIsWidgetEnabled(D("ApplyButton")));
    // A value on every field, list and check box, then OK.
    ZrSetDistFieldInput(D("GeneralHeightDF"), 2.4);
    ZrSetDistFieldInput(D("GeneralElevationDF"), -0.25);
    ZrSelectDropDownListBoxStr2(D("GeneralLineTypeDropDown"), "DashDot");
    ZrSelectDropDownListBoxStr2(D("GeneralLineWidthDropDown"), "LineWidth3");
    // A thickness is stored without its sign: -0.2 becomes "0.2" and shows as 0.2 at the next
    // opening.
    ZrSetDistFieldInput(D("GeneralThicknessDF"), -0.2);
    ZrSetNonXCheckBoxWidget(D("PrintHelpLineCheck"), "1", 1);
    ZrSetDistFieldInput(D("SurfaceHeightDF"), 0.02);
    ZrSetDistFieldInput(D("SurfaceElevationDF"), 0.75);
    ZrSelectDropDownListBoxStr2(D("SurfaceLineTypeDropDown"), "Dot");
    ZrSelectCheckBoxWidget(D("SensitivityCheckBox"), "SpdDoorsWindows");
    // Beyond the field's upper limit: 250 is stored as "100".
    ZrSetTextFieldInput(D("FontSizeNF"), "250");
    ZrSetNonXCheckBoxWidget(D("ShowUnitCheckBox"), "Show", 0);
    ZrSetNonXCheckBoxWidget(D("VerticalCheckBox"), "vertical", 1);
    ZrSetNonXCheckBoxWidget(D("HorizontalCheckBox"), "horizontal", 1);
    ZrSetDistFieldInput(D("MeasureDF"), 0.5);
    // The gap may not exceed the measure distance set just above, so 0.8 against 0.5 is stored as
    // "0.5", and the field is corrected to match.
    ZrSetDistFieldInput(D("MeasureGapDF"), 0.8);
    ZrSelectDropDownListBoxStr2(D("ArrowTypeDropDown"), "-1");
    ZrSelectDropDownListBoxStr2(D("MeasureLineWidthDropDown"), "LineWidth5");
    ZrSetNonXCheckBoxWidget(D("ShowChainMeasCHB"), "Show", 0);
    ZrSetNonXCheckBoxWidget(D("ShowAccMeasCHB"), "Show", 0);
    // An edit of a field enables Apply.
    ZrEnableWidget(D("ApplyButton"), 0);
    // Apply is switched off by hand first, as the edits above may have enabled it already; now
    // only the change callback can turn it on.
    ZrApplyTextFieldChangeCB(D("GeneralHeightDF"));
    EXPECT_TRUE(ZrIsWidgetEnabled(D("ApplyButton")));
    // Taken right before the apply, so the difference afterwards counts its writes alone. All
    // pages together must cost one write, not one each.
    const int32_t saves = GetPrefSaveCount();
    int32_t ok = -1;
    EXPECT_EQ(Noticed([] { return ApplySpdDefaults(); }, &ok), "");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(GetPrefSaveCount(), saves + 1) << "one write of pref.dat";
    // Lists and check boxes are stored as codes: "DashDot" as 8, "LineWidth3" as 50, "Dot" as 7,
    // "SpdDoorsWindows" as 2. These texts are what other readers of the preferences depend on, so
    // a change here changes the stored format.
    const std::map<std::string, std::string> expected = {{"DefaultGeneralHeight", "2.4"},
                                                         {"DefaultGeneralElevation", "-0.25"},
                                                         {"DefaultGeneralLineType", "8"},
                                                         {"DefaultGeneralLineWidth", "50"},
                                                         {"DefaultThickness", "0.2"},
                                                         {"DefaultGeneralHelpLineOnPrintOut", "1"},
                                                         {"DefaultSurfaceHeight", "0.02"},
                                                         {"DefaultSurfaceElevation", "0.75"},
                                                         {"DefaultSurfaceLineType", "7"},
                                                         {"SurfaceIgnoreAllButSpd", "2"},
                                                         {"FontSize", "100"},
                                                         {"ShowUnit", "0"},
                                                         {"HorTextOnVerMeasure", "1"},
                                                         {"VerTextOnHorMeasure", "1"},
                                                         {"DefaultMeasureDist", "0.5"},
                                                         {"DefaultMeasureGap", "0.5"},
                                                         {"ArrowType", "-1"},
                                                         {"DefaultMeasureLineWidth", "100"},
                                                         {"ShowChainMeasure", "0"},
                                                         {"ShowAccMeasure", "0"}};
    for (const auto& [key, text] : expected) EXPECT_EQ(Stored(key.c_str()), text) << key;
    EXPECT_NEAR(ZrDistFieldInput(D("MeasureGapDF")), 0.5, 1e-9) << "the gap shown as stored";
    // The next opening shows what was stored; stored codes without an item show their item.
    PutPrefINT(kSpdPkg, "DefaultGeneralLineType", 3);
    // 20 is no known weight. It shows as "LineWidthPixel", and the second apply then writes that
    // item's code 0 over it; line type 3 likewise shows as "Solid" and comes back as 1.
    PutPrefINT(kSpdPkg, "DefaultGeneralLineWidth", 20);
    PutPrefINT(kSpdPkg, "SurfaceIgnoreAllButSpd", 5);
    // No arrow item is named 7, so the list shows no selection, index -1, and the apply stores -1.
    PutPrefINT(kSpdPkg, "ArrowType", 7);
    ZrPopupHide(D("Window"));
    OpenSpdDefaults();
    EXPECT_NEAR(ZrDistFieldInput(D("GeneralHeightDF")), 2.4, 1e-9);
    EXPECT_NEAR(ZrDistFieldInput(D("GeneralThicknessDF")), 0.2, 1e-9);
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(D("GeneralLineTypeDropDown")), "Solid");
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(D("GeneralLineWidthDropDown")), "LineWidthPixel");
    EXPECT_STREQ(ZrCheckBoxWidgetSelected2(D("SensitivityCheckBox")), "SpdOnly");
    EXPECT_EQ(ZrGetDropDownListBoxSelectionIndex(D("ArrowTypeDropDown")), -1);
    EXPECT_EQ(ZrNumericFieldInput(D("FontSizeNF")), 100);
    EXPECT_EQ(ZrGetNonXCheckBoxWidget(D("PrintHelpLineCheck"), "1"), 1);
    // Nothing was edited after the reopening, so this apply stores purely what the widgets made of
    // the odd codes.
    EXPECT_EQ(Noticed([] { return ApplySpdDefaults(); }, &ok), "");
    for (const auto& [key, text] :
         std::map<std::string, std::string> {{"DefaultGeneralLineType", "1"},
                                             {"DefaultGeneralLineWidth", "0"},
                                             {"SurfaceIgnoreAllButSpd", "1"},
                                             {"ArrowType", "-1"}})
        EXPECT_EQ(Stored(key.c_str()), text) << key;
}

// Nothing is stored unless every page reads; the page of the bad field comes to front with it.
TEST_F(SpdDefaultsTest, AnInvalidLaterPageLeavesTheEarlierPagesUnstored)
{
    // Each row spoils one field; the page is the tab that must be in front afterwards. The last
    // two share a page, so each distance on it is checked on its own.
    const struct {
        const char* field;
        const char* page;
    } cases[] = {{"GeneralHeightDF", "GeneralTab"},
                 {"SurfaceElevationDF", "SurfaceTab"},
                 {"MeasureDF", "TextTab"},
                 {"MeasureGapDF", "TextTab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        OpenSpdDefaults();
        // Valid edits on the first two pages, which would be stored if a page were written as soon
        // as it reads. In the first row the height is overwritten by the bad text right after.
        ZrSetDistFieldInput(D("GeneralHeightDF"), 3.1);
        ZrSetDistFieldInput(D("SurfaceHeightDF"), 0.05);
        // Goes in as plain text, since the distance setter takes only numbers.
        ZrSetTextFieldInput(D(c.field), "two metres");
        const int32_t saves = GetPrefSaveCount();
        int32_t ok = -1;
        const std::string notice = Noticed([] { return ApplySpdDefaults(); }, &ok);
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(notice, SpdText("InvalidValueError"));
        EXPECT_STREQ(ZrGetTabControlSelection2(D("TabCtrl")), c.page);
        EXPECT_EQ(GetPrefSaveCount(), saves);
        // FontSize was not edited but would be written by a complete apply, so its absence shows
        // that the untouched page was not stored either.
        for (const char* key : {"DefaultGeneralHeight", "DefaultSurfaceHeight", "FontSize"})
            EXPECT_EQ(Stored(key), "(none)") << key;
        EXPECT_TRUE(ZrIsPopupVisible(D("Window")));
        // The refused apply left the dialog open; hiding it lets the next row start from a fresh
        // opening.
        ZrPopupHide(D("Window"));
    }
}

// Reset writes to the preferences at once, before any Apply, so Cancel has to undo stored values
// and not only drop the edits. An Apply moves the state Cancel returns to.
TEST_F(SpdDefaultsTest, CancelPutsBackWhatTheOpeningFoundAfterAResetToo)
{
    // Only this key exists at the opening. Cancel must therefore put one value back, 3.3, and
    // remove another key, FontSize, that the reset created.
    PutPrefREAL(kSpdPkg, "DefaultGeneralHeight", 3.3);
    OpenSpdDefaults();
    int32_t ok = 0;
    ZrButtonCommand(D("ResetDefaultsButton"));
    EXPECT_EQ(Stored("DefaultGeneralHeight"), "2.7");
    EXPECT_EQ(Stored("FontSize"), "12");
    EXPECT_TRUE(ZrIsWidgetEnabled(D("ApplyButton")));
    // The factory surfaces of new surfaces are written too; their colour button is offered.
    EXPECT_TRUE(fs::exists(surfaceFile_));
    EXPECT_TRUE(ZrIsWidgetEnabled(D("SurfaceColorButton")));
    ZrButtonCommand(D("CancelButton"));
    EXPECT_FALSE(ZrIsPopupVisible(D("Window")));
    EXPECT_EQ(Stored("DefaultGeneralHeight"), "3.3");
    EXPECT_EQ(Stored("FontSize"), "(none)");
    // What Apply stored stays through a later Cancel.
    OpenSpdDefaults();
    // 2.5 is applied and 1.5 stays an edit. Cancel must end at 2.5: neither the edit nor the 3.3
    // that this opening found.
    ZrSetDistFieldInput(D("GeneralHeightDF"), 2.5);
    EXPECT_EQ(Noticed([] { return ApplySpdDefaults(); }, &ok), "");
    ZrSetDistFieldInput(D("GeneralHeightDF"), 1.5);
    ZrButtonCommand(D("CancelButton"));
    EXPECT_EQ(Stored("DefaultGeneralHeight"), "2.5");
}

// The write is made to fail by a read-only pref.dat. The apply must then return 0 and leave the
// dialog up, so the user can try again.
TEST_F(SpdDefaultsTest, AFailedWriteOfThePreferencesIsToldAndKeepsTheDialog)
{
    OpenSpdDefaults();
    ZrSetDistFieldInput(D("GeneralThicknessDF"), 0.3);
    int32_t first = 0;
    // This first apply succeeds and creates pref.dat, as there must be a file to set the attribute
    // on.
    EXPECT_EQ(Noticed([] { return ApplySpdDefaults(); }, &first), "");
    EXPECT_EQ(first, 1);
    ASSERT_TRUE(fs::exists(prefFile_));
    // An ASSERT, because without the attribute the write would succeed and the checks below would
    // test nothing.
    ASSERT_TRUE(SetFileAttributesA(prefFile_.string().c_str(), FILE_ATTRIBUTE_READONLY));
    ZrSetDistFieldInput(D("GeneralThicknessDF"), 0.4);
    int32_t ok = -1;
    const std::string notice = Noticed([] { return ApplySpdDefaults(); }, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(notice, SpdText("PrefSaveError"));
    EXPECT_TRUE(ZrIsPopupVisible(D("Window")));
    // With the file writable again the same open dialog, still holding 0.4, applies without a
    // notice.
    SetFileAttributesA(prefFile_.string().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Noticed([] { return ApplySpdDefaults(); }, &ok), "");
    EXPECT_EQ(ok, 1);
}

// The setters can be called from outside the dialog while it is open, and its fields must then
// show the new values, or a later apply would store the old ones over them.
TEST_F(SpdDefaultsTest, TheVisibleDialogFollowsTheThicknessAndFontSizeSetters)
{
    SetSpdDefaultThickness(0.15);
    OpenSpdDefaults();
    // The sign is dropped here as in the dialog: -0.35 shows as 0.35.
    SetSpdDefaultThickness(-0.35);
    SetSpdFontSize(30);
    EXPECT_NEAR(ZrDistFieldInput(D("GeneralThicknessDF")), 0.35, 1e-9);
    EXPECT_EQ(ZrNumericFieldInput(D("FontSizeNF")), 30);
    ZrPopupHide(D("Window"));
    // The hidden field still shows 0.35; the next opening reads the preferences anew, so it needs
    // no update.
    SetSpdDefaultThickness(0.5);
    EXPECT_NEAR(ZrDistFieldInput(D("GeneralThicknessDF")), 0.35, 1e-9) << "hidden: untouched";
}

// Follows a value through the whole chain: typed into the dialog, stored by the apply, and read by
// the tool when it makes a new wall.
TEST_F(SpdDefaultsTest, ANewWallTakesTheStoredThicknessAndHeight)
{
    // The tool keeps the thickness of the last wall drawn with it, over the stored one: no wall
    // of a test before this one, and none of this one's after it.
    SnapperClass* circle = Spd("CircleR2");
    ASSERT_NE(circle, nullptr);
    // Zero means that no thickness is remembered, and the tool falls back to the stored one.
    PutRealProp(circle, &spd::ThickSave, 0);
    OpenSpdDefaults();
    ZrSetDistFieldInput(D("GeneralHeightDF"), 2.2);
    ZrSetDistFieldInput(D("GeneralThicknessDF"), 0.24);
    int32_t ok = 0;
    EXPECT_EQ(Noticed([] { return ApplySpdDefaults(); }, &ok), "");
    Snapper* wall = Choose("CircleR2", MakePoint(1, 1));
    ASSERT_NE(wall, nullptr);
    // Both values differ from the factory ones, 0.1 and 2.7, so a wall that ignored the
    // preferences would fail here.
    EXPECT_NEAR(GetRealPropOrZero(wall, &spd::thick), 0.24, 1e-12);
    EXPECT_NEAR(GetRealPropOrZero(wall, &zcs::height), 2.2, 1e-12);
    // The property sits on the class and not on the wall, so it would outlast this test and its
    // fixture.
    PutRealProp(circle, &spd::ThickSave, 0);
}

// Opening the house dialog with no house keys stored writes the whole table right away, before any
// apply. Two of its values are not fixed but taken from preferences of the other dialog.
TEST_F(SpdDefaultsTest, TheHouseDialogsFirstOpeningWritesTheResetTable)
{
    // Both differ from what the other dialog gives without a preference, 0.1 and 18, so the
    // derived entries show where they came from: the window depth becomes "0.3" and the line width
    // "35".
    PutPrefREAL(kSpdPkg, "DefaultThickness", 0.3);
    PutPrefINT(kSpdPkg, "DefaultGeneralLineWidth", 35);
    OpenSpdHouseDefaults();
    int32_t count = 0;
    const SpdHouseKey* keys = GetSpdHouseKeys(&count);
    // The loop below walks the dialog's keys, so it would not notice a key that disappeared from
    // them; the count does.
    ASSERT_EQ(count, 28);
    // The reset table, the two derived values following their preferences.
    const std::map<std::string, std::string> reset = {
        {"HouseDefaultDoorType", "StandardDoor"},
        {"HouseDefaultDoorHandleType", "HandleTypeStandard"},
        {"HouseDefaultWindowElevation", "0.7"},
        {"HouseDefaultWindowHeight", "1.2"},
        {"HouseDefaultDoorHeight", "2.11"},
        {"HouseDefaultGeneralLineType", "1"},
        {"HouseDefaultGeneralLineWidth", "35"},
        {"HouseDefaultInnerDoorFrameThickness", "0.01"},
        {"HouseDefaultOuterDoorFrameTHickness", "0.02"},
        {"HouseDefaultDoorThickness", "0.05"},
        {"HouseDefaultDoorStep", "1"},
        {"HouseDefaultGateOpening", "0"},
        {"HouseDefaultWindowType", "DividedWindow"},
        {"HouseDefaultCurvedWindowType", "CurvedDividedWindow"},
        {"HouseDefaultWindowDepth", "0.3"},
        {"HouseDefaultWindowDividerThicknessV", "0.04"},
        {"HouseDefaultWindowDividerThicknessH", "0.04"},
        {"HouseDefaultWindowOuterFrameThicknessTop", "0.05"},
        {"HouseDefaultWindowOuterFrameThicknessSide", "0.05"},
        {"HouseDefaultWindowOuterFrameThicknessBottom", "0.05"},
        {"HouseDefaultWindowOuterFrameAngleTop", "0"},
        {"HouseDefaultWindowOuterFrameAngleSide", "0"},
        {"HouseDefaultWindowOuterFrameAngBottom", "0"},
        {"HouseDefaultWindowInnerFrameThickness", "0.03"},
        {"HouseDefaultWindowInnerFrameDepth", "0.03"},
        {"HouseDefaultWindowInnerFrameEdged", "0.035"},
        {"HouseDefaultWindowDividerDivisionsV", "2"},
        {"HouseDefaultWindowDividerDivisionsH", "1"}};
    for (int32_t i = 0; i < count; ++i) {
        // Stops on a key the table does not know, since at() would throw on it in the next line.
        ASSERT_TRUE(reset.count(keys[i].key)) << keys[i].key;
        EXPECT_EQ(Stored(keys[i].key), reset.at(keys[i].key)) << keys[i].key;
    }
    // This key is not part of the reset table, so the opening must leave it unset.
    EXPECT_EQ(Stored("HouseDefaultCurvedWindowThick"), "(none)");
    EXPECT_STREQ(ZrGetTabControlSelection2(H("TabCtrl")), "DoorTab");
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(H("StraightDoorTypeDropDown")), "StandardDoor");
    EXPECT_NEAR(ZrDistFieldInput(H("DefaultsWindowHeightDF")), 1.2, 1e-9);
    // Angle fields are text with two decimals in degrees, while the preference holds radians.
    EXPECT_EQ(ZrTextFieldInput(H("WindowOuterFrameAngleTopTF")), std::string("0.00"));
    EXPECT_EQ(ZrNumericFieldInput(H("WindowDivisionsVNF")), 2);
    EXPECT_FALSE(ZrIsWidgetEnabled(H("ApplyButton")));
    // The tools' readers.
    EXPECT_STREQ(GetSpdHouseDoorType(), "StandardDoor");
    // The stored name "HandleTypeStandard" reaches the tools as the number 0.
    EXPECT_EQ(GetSpdHouseDoorHandle(), 0);
    EXPECT_NEAR(GetSpdHouseReal("HouseDefaultDoorHeight"), 2.11, 1e-12);
}

// Out of range input in this dialog is corrected and not refused, and the apply still succeeds.
// The stored text and the text shown are both checked, as they must agree after the correction.
TEST_F(SpdDefaultsTest, HouseAnglesDivisionsAndTypes)
{
    OpenSpdHouseDefaults();
    // The angle shown clamped when accepted; an unreadable one keeps the stored angle.
    PutPrefREAL(kSpdPkg, "HouseDefaultWindowOuterFrameAngleSide", 0.5);
    // Degrees are entered and radians stored, with six significant digits: 45 becomes 0.785398163
    // and is stored as "0.785398"; 80 and the clamped 95 both give "1.39626".
    const struct {
        const char* text;
        const char* stored;
    } angles[] = {{"-5", "0"},       {"0", "0"},        {"45", "0.785398"},
                  {"80", "1.39626"}, {"95", "1.39626"}, {"x", "0.5"}};
    for (const auto& a : angles) {
        SCOPED_TRACE(a.text);
        // Put back for each row, because the row before stored its own angle; "x" must leave
        // exactly this 0.5.
        PutPrefREAL(kSpdPkg, "HouseDefaultWindowOuterFrameAngleSide", 0.5);
        ZrSetTextFieldInput(H("WindowOuterFrameAngleSideTF"), a.text);
        int32_t ok = 0;
        EXPECT_EQ(Noticed([] { return ApplySpdHouseDefaults(); }, &ok), "");
        // An unreadable angle does not fail the apply or bring a notice, unlike an unreadable
        // distance.
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(Stored("HouseDefaultWindowOuterFrameAngleSide"), a.stored);
    }
    ZrSetTextFieldInput(H("WindowOuterFrameAngleTopTF"), "95");
    // Text set by the program is marked as modified to match a user's edit, then accepted through
    // the callback. No apply is involved: accepting alone turns "95" into "80.00".
    ZrMarkTextFieldModified(H("WindowOuterFrameAngleTopTF"));
    ZrApplyTextFieldAcceptCB(H("WindowOuterFrameAngleTopTF"));
    EXPECT_EQ(ZrTextFieldInput(H("WindowOuterFrameAngleTopTF")), std::string("80.00"));
    // Divisions keep the field's range, in the stored format.
    const struct {
        // The range is 1 to 100. "2.5" is no whole number and gives 1; as the row before stored
        // 100, this is not just the old value kept.
        const char* text;
        const char* stored;
    } divisions[] = {{"0", "1"}, {"1", "1"}, {"100", "100"}, {"101", "100"}, {"2.5", "1"}};
    for (const auto& c : divisions) {
        SCOPED_TRACE(c.text);
        ZrSetTextFieldInput(H("WindowDivisionsHNF"), c.text);
        int32_t ok = 0;
        EXPECT_EQ(Noticed([] { return ApplySpdHouseDefaults(); }, &ok), "");
        EXPECT_EQ(Stored("HouseDefaultWindowDividerDivisionsH"), c.stored);
        EXPECT_EQ(std::to_string(ZrNumericFieldInput(H("WindowDivisionsHNF"))), c.stored);
    }
    // An open doorway has no handle; another type has one again.
    ZrSelectDropDownListBoxStr2(H("StraightDoorTypeDropDown"), "OpenRectDoor");
    EXPECT_FALSE(ZrIsWidgetEnabled(H("StraightDoorHandleTypeDropDown")));
    // Choosing from a list counts as an edit and enables Apply, as typing in a field does.
    EXPECT_TRUE(ZrIsWidgetEnabled(H("ApplyButton")));
    ZrSelectDropDownListBoxStr2(H("StraightDoorTypeDropDown"), "MirrorDoor");
    EXPECT_TRUE(ZrIsWidgetEnabled(H("StraightDoorHandleTypeDropDown")));
    // A stored name without an item leaves the list empty, and the apply stores nothing for it.
    PutPrefSTR(kSpdPkg, "HouseDefaultWindowType", "Porthole");
    // The lists read the preferences when the dialog opens, so the odd name shows only after a
    // reopening.
    ZrPopupHide(H("Window"));
    OpenSpdHouseDefaults();
    EXPECT_EQ(ZrGetDropDownListBoxSelectionIndex(H("StraightWindowTypeDropDown")), -1);
    int32_t ok = 0;
    EXPECT_EQ(Noticed([] { return ApplySpdHouseDefaults(); }, &ok), "");
    // The empty list must not wipe the name: it stays stored, while the reader on the next line
    // gives its own default for it.
    EXPECT_EQ(Stored("HouseDefaultWindowType"), "Porthole");
    EXPECT_STREQ(GetSpdHouseWindowType(), "DividedWindow") << "the tool takes only its classes";
}

// The same rule as in the other dialog, with window pages inside a page: both the outer and the
// inner tab control must turn to the bad field.
TEST_F(SpdDefaultsTest, AnUnreadableHouseFieldStoresNoTab)
{
    const struct {
        const char* field;
        const char* page;
        // Null for a field on a page without inner tabs; the inner selection is then not checked.
        const char* subPage;
    } cases[] = {{"DefaultsDoorHeightDF", "DoorTab", nullptr},
                 {"HDStandardDoorOFThickDF", "DoorTab", nullptr},
                 {"HDDoubleArcThicknessDF", "WindowTab", "GeneralWindowTab"},
                 {"WindowOuterFrameThicknessTopDF", "WindowTab", "FrameTab"},
                 {"WindowDividerThicknessVDF", "WindowTab", "DetailsTab"},
                 {"WindowInnerFrameEdgedDF", "WindowTab", "DetailsTab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        OpenSpdHouseDefaults();
        // Three valid edits in different parts of the dialog go in before the bad text, and none
        // of them may reach the store.
        ZrSelectDropDownListBoxStr2(H("StraightDoorTypeDropDown"), "MirrorGlassDoor");
        ZrSetDistFieldInput(H("DefaultsWindowHeightDF"), 1.4);
        ZrSelectDropDownListBoxStr2(H("GeneralLineTypeDropDown"), "Dash");
        ZrSetTextFieldInput(H(c.field), "wide");
        int32_t ok = -1;
        EXPECT_EQ(Noticed([] { return ApplySpdHouseDefaults(); }, &ok),
                  SpdText("InvalidValueError"));
        EXPECT_EQ(ok, 0);
        EXPECT_STREQ(ZrGetTabControlSelection2(H("TabCtrl")), c.page);
        if (c.subPage) {
            EXPECT_STREQ(ZrGetTabControlSelection2(H("WindowTabCtrl")), c.subPage);
        }
        // The values to find are those of the reset table and not "(none)", because the opening
        // has stored that table before the edits.
        EXPECT_EQ(Stored("HouseDefaultDoorType"), "StandardDoor");
        EXPECT_EQ(Stored("HouseDefaultWindowHeight"), "1.2");
        EXPECT_EQ(Stored("HouseDefaultGeneralLineType"), "1");
        ZrPopupHide(H("Window"));
    }
}

// Compares the widgets' positions with each other and not with fixed coordinates, so moving a
// whole group keeps the test valid.
TEST_F(SpdDefaultsTest, BothDialogsAreLaidOutWithoutOverlaps)
{
    for (const char* w : {"SpdDefaults", "SpdHouseDefaults"}) {
        SCOPED_TRACE(w);
        if (std::string(w) == "SpdDefaults")
            OpenSpdDefaults();
        else
            OpenSpdHouseDefaults();
        // Both dialogs use the same widget names under their own window name, so one set of checks
        // serves both.
        ZrWidget tabs = ZrGetWidgetExact(kSpdPkg, w, "TabCtrl");
        ZrWidget ok = ZrGetWidgetExact(kSpdPkg, w, "OkButton");
        ZrWidget cancel = ZrGetWidgetExact(kSpdPkg, w, "CancelButton");
        ZrWidget apply = ZrGetWidgetExact(kSpdPkg, w, "ApplyButton");
        ZrWidget reset = ZrGetWidgetExact(kSpdPkg, w, "ResetDefaultsButton");
        // OK, Cancel, Apply flush right under the tab control, the reset above Apply.
        EXPECT_EQ(ZrGetWidgetRight(apply), ZrGetWidgetRight(tabs));
        EXPECT_EQ(ZrGetWidgetRight(reset), ZrGetWidgetRight(tabs));
        // The buttons stand 6 apart: the right edge of one plus 6 is the left edge of the next.
        EXPECT_EQ(ZrGetWidgetRight(cancel) + 6, ZrGetWidgetX(apply));
        EXPECT_EQ(ZrGetWidgetRight(ok) + 6, ZrGetWidgetX(cancel));
        // Y grows downwards, so a larger y than the bottom edge of the widget above means the two
        // do not overlap.
        EXPECT_GT(ZrGetWidgetY(apply), ZrGetWidgetY(reset) + ZrGetWidgetHeight(reset));
        EXPECT_GT(ZrGetWidgetY(reset), ZrGetWidgetY(tabs) + ZrGetWidgetHeight(tabs));
    }
    // Each label ends 5 left of its field.
    for (auto [label, field] : {std::pair {"GeneralHeightMSG", "GeneralHeightDF"},
                                std::pair {"GeneralThicknessMSG", "GeneralThicknessDF"},
                                std::pair {"MeasureLineWidthMSG", "MeasureLineWidthDropDown"}})
        EXPECT_EQ(ZrGetWidgetRight(D(label)) + 5, ZrGetWidgetX(D(field))) << label;
    // Fields of different groups still share one left edge, and fields and lists one width, so the
    // page reads as a single column.
    EXPECT_EQ(ZrGetWidgetX(D("GeneralHeightDF")), ZrGetWidgetX(D("GeneralThicknessDF")));
    EXPECT_EQ(ZrGetWidgetWidth(D("GeneralHeightDF")),
              ZrGetWidgetWidth(D("GeneralLineTypeDropDown")));
}

TEST_F(SpdDefaultsTest, EveryDialogTextIsThereInBothLanguages)
{
    // Kept by hand: a text added to either dialog is checked only once its key is listed here.
    const char* const keys[] = {
        "DefaultsTitle",
        "HouseDefaultsTitle",
        "HouseDefaultsLabel",
        "HDResetButton",
        "OkButtonLabel",
        "Cancel",
        "Apply",
        "Ok",
        "InvalidValueError",
        "PrefSaveError",
        "General",
        "Surface",
        "TextSizeContainerLabel",
        "None",
        "Solid",
        "Dash",
        "Dot",
        "DashDot",
        "DashDotDot",
        "LineWidthPixel",
        "LineWidth0",
        "LineWidth1",
        "LineWidth2",
        "LineWidth3",
        "LineWidth4",
        "LineWidth5",
        "Spd3DContainerLabel",
        "HeightLabel",
        "ElevationLabel",
        "GeneralSingleContainerLabel",
        "LineTypeLabel",
        "LineWidthLabel",
        "GeneralDoubleContainerLabel",
        "ThicknessLabel",
        "HelpLinePrintOutSettingContainerLabel",
        "ShowHelpLinesInPrintOutLabel",
        "SurfaceThicknessLabel",
        "SurfaceDefaultsContainerLabel",
        "SensitivityLabel",
        "SensitivitySpdOnly",
        "SensitivitySpdDoorsWindows",
        "SensitivityAll",
        "SurfaceColorButtonLabel",
        "Text",
        "FontSizeLabel",
        "ShowUnit",
        "RotateVerticalMeasuresText",
        "RotateHorizontalMeasuresText",
        "Graphic",
        "Distance",
        "Gap",
        "ArrowTypeLabel",
        "MeasureLineWidthLabel",
        "Continuous",
        "ShowChainMeas",
        "ShowAccMeas",
        "Open90",
        "Open15",
        "Filled90",
        "Filled15",
        "Slash",
        "CircleChoice",
        "HDDoorTabLabel",
        "HDWindowTabLabel",
        "HDTypeLabel",
        "HDHandleTypeLabel",
        "HDStandardDoorStepLabel",
        "HDFrameThicknessContainerLabel",
        "HDStandardDoorIFThick",
        "HDStandardDoorOFThick",
        "HDGateLabel",
        "HDGateOpening",
        "HDStandardDoorLabel",
        "HDRectOpeningLabel",
        "HDMirrorDoorLabel",
        "HDMirrorGlassDoorLabel",
        "HDGlassDoorLabel",
        "HDHandleTypeStandardLabel",
        "HDHandleTypeDeluxLabel",
        "HDHandleTypeNobLabel",
        "HDHandleTypeNoneLabel",
        "HDGeneralWindow",
        "HDWindowFrame",
        "Details",
        "StraightWindowContainerLabel",
        "CurvedWindowContainerLabel",
        "StraightWindowDepth",
        "DoubleArcThickness",
        "HDDividedWindowOFAngleLabel",
        "HDOuterFrameSideTh",
        "HDOuterFrameTopTh",
        "HDOuterFrameBottomTh",
        "HDOuterFrameSideAng",
        "HDOuterFrameTopAng",
        "HDOuterFrameBottomAng",
        "HDDividedWindowIFLabel",
        "HDInnerFrameTopTh",
        "HDInnerFrameSideTh",
        "HDInnerFrameBottomTh",
        "HDDividedWindowDivisionsLabel",
        "HDWindowDivisionH",
        "HDWindowDivisionV",
        "HDDividedWindowDivThickLabel",
        "HDWindowDividerThH",
        "HDWindowDividerThV",
        "HDEllipticalWindowTypeLabel",
        "HDDividedWindowTypeLabel",
        "HDOpenRectWindowTypeLabel",
    };
    // German has to be loaded before it can be asked for by name; the English texts are read from
    // "default".
    LoadRsLanguage("german");
    int differing = 0;
    for (const char* key : keys) {
        // Resource texts are stored under the package name directly followed by the key.
        const std::string composed = std::string(kSpdPkg) + key;
        const char* english = GetRsIn(composed.c_str(), "default");
        const char* german = GetRsIn(composed.c_str(), "german");
        // An empty text counts as missing, since the label would show blank.
        EXPECT_TRUE(english && *english) << key;
        EXPECT_TRUE(german && *german) << key;
        if (english && german && std::string(english) != german) differing++;
    }
    // Some words may be the same in both languages, so equal texts are not an error by themselves.
    // With 108 keys at least 91 must differ, which fails if the German table is largely a copy of
    // the English one.
    EXPECT_GT(differing, 90) << "most labels are German words";
}

}  // namespace
