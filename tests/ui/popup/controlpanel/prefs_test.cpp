// The common control-panel preferences: each one read, put into effect and written back; the
// unit kinds and their names; the flags saved with them; the language list.
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/money.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timefmt.h"
#include "kernel/basic/units.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

using namespace files_test;

namespace {

// Runs ApplyCommonPrefs and SaveCommonPrefs against a preference file in a folder of the test's
// own. The fixture copies the shipped language data there, loads the preferences and registers
// fake hooks that work on snap_, compressed_ and gCalls; a test then stores values, applies them,
// compares the program's state and saves. Units, language, hooks and caches are process-wide, so
// TearDown puts back what a test changed. The unit names and the language list are tested without
// the fixture. The shipped path gets a drive Z: when it starts with a slash.
const std::filesystem::path kShipped = std::filesystem::path(
    std::string(ZR_SHIPPED_HOME).rfind('/', 0) == 0 ? "Z:" ZR_SHIPPED_HOME : ZR_SHIPPED_HOME);

// The fake hooks append here, so a comparison with a whole vector checks the order and the number
// of calls as well as their arguments.
std::vector<std::string> gCalls;

// Conventions once loaded are kept by language: a test that takes the files away forgets them.
void FreeLanguageCaches()
{
    FreeDecimalCache();
    FreeMoneyCache();
    FreeSortCache();
    FreeTimeCache();
    FreeMetricsCache();
}

class CommonPrefsTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // The language conventions of the shipped installation.
        ASSERT_TRUE(filetree::Copy(kShipped / "zrdat", dir() / "home" / "zrdat"));
        // The user data folder has to exist before pref.dat is loaded from it and later saved to
        // it. A failed ASSERT in SetUp skips the test body, but TearDown still runs.
        std::filesystem::create_directories(GetUserDataDir());
        ASSERT_EQ(LoadPrefs(1), 1);
        InitRs();
        gCalls.clear();
        snap_ = 1.0;
        compressed_ = 1;
        CommonPrefHooks hooks {};
        hooks.GetSnapSize = [] { return snap_; };
        hooks.SetSnapSize = [](double s) { snap_ = s; };
        hooks.IsDrawingCompressed = [] { return compressed_; };
        hooks.SetDrawingCompression = [](int32_t on) {
            gCalls.push_back("compression " + std::to_string(on));
        };
        hooks.InvalidatePrice = [] { gCalls.push_back("invalidate"); };
        hooks.SetPriceStatusText = [](const char* t) {
            gCalls.push_back("price '" + std::string(t) + "'");
        };
        SetCommonPrefHooks(hooks);
    }
    void TearDown() override
    {
        // The hooks are dropped first, so nothing in the later steps can call back into this
        // test's fakes. The language caches go last, since conventions kept from this test's
        // folder would otherwise still answer in the next one.
        SetCommonPrefHooks(CommonPrefHooks {});
        ResetUserInterfaceFlags();
        SetRsLanguage("default");
        FreeRsTables();
        FreeLanguageCaches();
        FilesTest::TearDown();
    }
    // Static, because the hook lambdas capture nothing and have no fixture object to reach; the
    // values therefore outlive a test and SetUp sets them again.
    static inline double snap_ = 1.0;
    static inline int32_t compressed_ = 1;
};

TEST_F(CommonPrefsTest, DoubleClickTimeIsClampedAndAbsentIs300)
{
    const struct {
        const char* stored;
        int32_t used;
    } cases[] = {{nullptr, 300}, {"50", 100}, {"5000", 1000}, {"450", 450}, {"100", 100}};
    for (const auto& c : cases) {
        // Removed before each case, so that the null case finds no entry at all instead of the
        // number saved by the case before. The usable range is 100 to 1000: 50 becomes 100, 5000
        // becomes 1000, and the save writes the clamped number over the stored one.
        RemovePref("ZR", "TimeClick2MS");
        if (c.stored) PutPrefSTR("ZR", "TimeClick2MS", c.stored);
        ApplyCommonPrefs();
        EXPECT_EQ(GetTimeClick2(), c.used) << (c.stored ? c.stored : "absent");
        SaveCommonPrefs();
        EXPECT_EQ(GetPrefINT("ZR", "TimeClick2MS"), c.used);
    }
}

TEST_F(CommonPrefsTest, EverySettingIsReadAppliedAndWrittenBack)
{
    PutPrefSTR("ZR", "SnapSize", "1.5");
    PutPrefSTR("ZR", "HelpTextSize", "Large");
    PutPrefSTR("ZR", "HelpTextSpeed", "Off");
    PutPrefSTR("ZR", "Language", "german");
    // The unit's key ends in the language's name, so it is this entry that counts once Language is
    // german; 5 is the kind named cm.
    PutPrefINT("ZR", "DistUnit-german", 5);
    PutPrefINT("ZR", "CountPrice", 0);
    PutPrefINT("ZR", "CustomSaveOpen", 1);
    PutPrefINT("ZR", "NoCompress", 1);
    ApplyCommonPrefs();
    EXPECT_EQ(snap_, 1.5);
    EXPECT_STREQ(ZrToolTipSizeName(), "Large");
    EXPECT_STREQ(ZrToolTipSpeedName(), "Off");
    EXPECT_STREQ(GetRsLanguage(), "german");
    EXPECT_EQ(GetDistUnit(), 5);
    EXPECT_EQ(IsPriceCounted(), 0);
    EXPECT_EQ(GetCustomSaveOpen(), 1);
    // NoCompress is the inverse of the hook's argument: a stored 1 arrives as compression 0.
    // CountPrice 0 empties the price text. The snap size leaves no entry, as its fake only sets
    // snap_.
    EXPECT_EQ(gCalls, (std::vector<std::string> {"price ''", "compression 0"}));

    // Written back from the current state, then read from pref.dat again.
    snap_ = 3.0;
    ASSERT_EQ(SaveCommonPrefs(), 0);
    ASSERT_EQ(LoadPrefs(1), 1);
    EXPECT_STREQ(GetPrefSTR("ZR", "SnapSize"), "3");
    EXPECT_STREQ(GetPrefSTR("ZR", "HelpTextSize"), "Large");
    EXPECT_STREQ(GetPrefSTR("ZR", "HelpTextSpeed"), "Off");
    EXPECT_STREQ(GetPrefSTR("ZR", "Language"), "german");
    EXPECT_EQ(GetPrefINT("ZR", "DistUnit-german"), 5);
    EXPECT_EQ(GetPrefINT("ZR", "CountPrice"), 0);
    EXPECT_EQ(GetPrefINT("ZR", "CustomSaveOpen"), 1);
    EXPECT_EQ(GetPrefINT("ZR", "AutoHideToolbox"), 0);
    EXPECT_EQ(GetPrefINT("ZR", "ToolboxFlatStyle"), 1);
    // Drawings stay compressed, whatever was asked for.
    EXPECT_EQ(GetPrefINT("ZR", "NoCompress"), 0);
}

TEST_F(CommonPrefsTest, EachLanguageRemembersItsOwnUnitAndOddKindsChangeNothing)
{
    PutPrefSTR("ZR", "Language", "");
    ApplyCommonPrefs();
    EXPECT_STREQ(GetRsLanguage(), "default");
    const int32_t start = GetDistUnit();
    // Valid kinds run from 1 to 9, so these three lie below and above the range and the unit in
    // use stays.
    for (int32_t stored : {0, -3, 12}) {
        PutPrefINT("ZR", "DistUnit-default", stored);
        ApplyCommonPrefs();
        EXPECT_EQ(GetDistUnit(), start) << stored;
    }
    PutPrefINT("ZR", "DistUnit-default", 2);
    ApplyCommonPrefs();
    EXPECT_EQ(GetDistUnit(), 2);
    SetRsLanguage("german");
    LoadLanguageSettings("german");
    // Set after the language's own settings are loaded. The save files the 7 under the current
    // language, german, and leaves the 2 stored for default alone.
    SetDistUnit(7);
    SaveCommonPrefs();
    EXPECT_EQ(GetPrefINT("ZR", "DistUnit-german"), 7);
    EXPECT_EQ(GetPrefINT("ZR", "DistUnit-default"), 2);
    EXPECT_STREQ(StoredDistUnitName("german", "mm"), "Inches");
    // A language chosen for the first time keeps the unit the panel shows.
    EXPECT_STREQ(StoredDistUnitName("swedish", "mm"), "mm");
}

TEST_F(CommonPrefsTest, WithoutAnyLanguageConventionsTheStartIsLoggedAndReported)
{
    // A language without a folder of its own takes the default conventions; with no language
    // folder at all the line goes to the log and the start-up failure is reported.
    PutPrefSTR("ZR", "Language", "klingon");
    ApplyCommonPrefs();
    EXPECT_FALSE(Reported("Program startup failed"));
    std::filesystem::remove_all(dir() / "home" / "zrdat");
    // Must follow the removal of the folder: conventions loaded by the first ApplyCommonPrefs
    // would otherwise be served from memory and the missing files go unnoticed.
    FreeLanguageCaches();
    ApplyCommonPrefs();
    EXPECT_STREQ(GetRsLanguage(), "klingon");
    EXPECT_NE(ReadBytes(dir() / "log.cfg")
                  .find("Can't find language resources zrdat/language for (klingon)"),
              std::string::npos);
    EXPECT_TRUE(Reported("Program startup failed, no resource files found!"));
}

TEST_F(CommonPrefsTest, UnknownTooltipTextsKeepTheSettingAndAreWrittenBackUnchanged)
{
    PutPrefSTR("ZR", "HelpTextSize", "Huge");
    ApplyCommonPrefs();
    // Unlike the double-click time, an unknown text is not replaced by a valid one.
    EXPECT_STREQ(ZrToolTipSizeName(), "Huge");
    SaveCommonPrefs();
    EXPECT_STREQ(GetPrefSTR("ZR", "HelpTextSize"), "Huge");
}

TEST_F(CommonPrefsTest, CountingPricesMarksThePriceStaleAndNotCountingClearsIt)
{
    SetCountPrice(1);
    SetCountPrice(0);
    EXPECT_EQ(gCalls, (std::vector<std::string> {"invalidate", "price ''"}));
    EXPECT_EQ(IsPriceCounted(), 0);
    SetCommonPrefHooks(CommonPrefHooks {});
    SetCountPrice(1);  // nothing registered: the flag alone
    EXPECT_EQ(IsPriceCounted(), 1);
}

TEST_F(CommonPrefsTest, WithoutItsOwnerTheSnapSizeIsKeptAndWrittenBack)
{
    SetCommonPrefHooks(CommonPrefHooks {});
    PutPrefSTR("ZR", "SnapSize", "1.75");
    ApplyCommonPrefs();
    // With no hook to take the size, the preferences hold it themselves; 1.75 is exact in binary,
    // so plain equality will do.
    EXPECT_EQ(GetCommonSnapSize(), 1.75);
    SaveCommonPrefs();
    EXPECT_STREQ(GetPrefSTR("ZR", "SnapSize"), "1.75");
}

TEST_F(CommonPrefsTest, FlagsWithoutAToolboxAreKeptUntilItExists)
{
    PutPrefINT("ZR", "AutoHideToolbox", 1);
    PutPrefINT("ZR", "ToolboxFlatStyle", 0);
    EXPECT_EQ(ApplyCommonPrefs(), 0);
    // The stored 1 and 0 are the opposites of the flags in effect, so taking over either one too
    // early would show.
    EXPECT_EQ(GetAutoHideToolbox(), 0);
    EXPECT_EQ(GetToolboxFlatStyle(), 1);
}

TEST(DistUnits, TheNineKindsAndTheirNames)
{
    // Kinds count from 1 and the array from 0. The kind number is what the DistUnit preferences
    // store, so a new order here would give saved numbers another meaning.
    const char* const names[] = {"m",
                                 "mm",
                                 "FeetAndInches",
                                 "MAndFeetAndInches",
                                 "cm",
                                 "FeetAndFracInches",
                                 "Inches",
                                 "InchesAndFracInches",
                                 "um"};
    for (int32_t kind = 1; kind <= 9; ++kind) {
        EXPECT_STREQ(DistUnitName(kind), names[kind - 1]);
        EXPECT_EQ(DistUnitKind(names[kind - 1]), kind);
    }
    EXPECT_STREQ(DistUnitName(0), "m");
    EXPECT_STREQ(DistUnitName(10), "m");
    // Unknown and null names fall back to kind 1, just as numbers outside the range give its name,
    // m.
    EXPECT_EQ(DistUnitKind("yards"), 1);
    EXPECT_EQ(DistUnitKind(nullptr), 1);
}

TEST(ControlPanelLanguages, TheStandardListInItsOrder)
{
    OfferStandardLanguages();
    strpseq* list = GetControlPanelLanguages();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(CountSeq(list), 17);
    EXPECT_STREQ(GetStrPSeq(list, 0)->key, "AmericanEnglish");
    // The key is the name shown and the value the language's internal name, which need not
    // resemble it: AmericanEnglish goes with default, Norwegian with norweg.
    EXPECT_STREQ(static_cast<const char*>(GetStrPSeq(list, 0)->value), "default");
    EXPECT_STREQ(GetStrPSeq(list, 5)->key, "Norwegian");
    EXPECT_STREQ(static_cast<const char*>(GetStrPSeq(list, 5)->value), "norweg");
    EXPECT_STREQ(static_cast<const char*>(GetStrPSeq(list, 6)->value), "german");
    EXPECT_STREQ(GetStrPSeq(list, 16)->key, "Czech");
    AddControlPanelLanguage("Klingon", "klingon");
    EXPECT_EQ(CountSeq(list), 18);
    ClearControlPanelLanguages();
    EXPECT_EQ(CountSeq(GetControlPanelLanguages()), 0);
    RefillLanguageLists();  // no panel on screen: nothing
}

}  // namespace
