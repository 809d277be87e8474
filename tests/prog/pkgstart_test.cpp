// The package steps of start-up against a copy of the shipped installation: the linked packages
// are created once, the product package's databases are found through the package binding and
// answer real rows, also on a full (not lazy) start; the quit callbacks run in order, also those
// registered while they run; the program ends through them, with status 1 when config.dat is
// missing and with 0 (and every table released) on the orderly end.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "dravik/main/logindlg.h"
#include "dravik/main/printdlg.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/core/autosave.h"
#include "kernel/core/progend.h"
#include "kernel/core/recentfiles.h"
#include "kernel/core/rotated.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/stdcommon.h"
#include "tests/support/app_paths.h"
#include "tests/support/file_tree.h"
#include "tests/support/report_capture.h"

namespace {

namespace fs = std::filesystem;

class PkgStartTest : public ReportCapture {
protected:
    PkgStartTest() : ReportCapture("prog") { }
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_prog.exe";

    void SetUp() override
    {
        ReportCapture::SetUp();
        ASSERT_TRUE(filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME), Home()));
        fs::create_directories(dir() / "base");
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_HOME", Home().string()}, {"ZR_BASE", (dir() / "base").string()}}));
        FreeHomeDirs();
    }
    void TearDown() override
    {
        FreeAllDbs();
        FreeDbBinding();
        FreePkgInfo();
        DeleteItemClasses();
        DeleteEditableDbs();
        FreeConfigTables();
        FreePrefs();
        FreeHomeDirs();
        // The installation's folders read from the registry are kept: the next test has others.
        FreeEnvValues();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ReportCapture::TearDown();
    }
    fs::path Home() const { return dir() / "home"; }

    // The start-up steps up to the packages, as the program runs them.
    static void StartPackages()
    {
        LoadConfig("config.dat");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitProgramKernel();
        LoadPackages();
    }

    static std::string FirstReport() { return Reports().empty() ? "" : Reports()[0]; }
};

// The price and comment of one row of a shipped price file, read from its text.
struct PriceRow {
    std::string comment;
    double price = -1;
};
PriceRow ReadPriceRow(const fs::path& file, const std::string& article)
{
    std::string text = ReadBytes(file);
    std::smatch m;
    std::regex row("\\(\"" + std::regex_replace(article, std::regex("\\."), "\\.") +
                   "\" \"([^\"]*)\" ([0-9.]+)\\)");
    PriceRow result;
    if (std::regex_search(text, m, row)) {
        result.comment = m[1];
        result.price = std::stod(m[2]);
    }
    return result;
}

std::vector<std::string> quitCalls;
void QuitLast() { quitCalls.push_back("last"); }
void QuitFirst() { quitCalls.push_back("first"); }
void QuitReport() { std::fputs("quit callbacks ran\n", stderr); }
void QuitSecond()
{
    quitCalls.push_back("second");
    PutQuitCallback(&QuitLast);
}

}  // namespace

TEST_F(PkgStartTest, StartupLoadsThePackagesAndTheirDatabasesAnswer)
{
    StartPackages();
    EXPECT_TRUE(Reports().empty()) << FirstReport();

    ASSERT_NE(GetPkg("StdCommon"), nullptr);
    ASSERT_NE(GetPkg("DravikMain"), nullptr);
    EXPECT_EQ(GetPkgClass("DravikMain")->parent, GetPkgClass("StdCommon"));
    EXPECT_EQ(HasToolbox("StdCommon"), 1);
    EXPECT_EQ(HasToolbox("DravikMain"), 0);
    EXPECT_EQ(IsPkgLoaded("StdCommon"), 1);
    EXPECT_STREQ(GetMainPkgName(), "DravikMain");
    // The product's init ran at start-up and with it the product's resource files.
    EXPECT_EQ(GetPropOrNil(GetPkg("DravikMain"), &cCurPkgSym::RoomQuantityActivation), 1);
    EXPECT_STREQ(GetRs("DravikMain", "ArtSlidingDoor"), "Sliding door 100x200 cm, oak veneer");
    EXPECT_STREQ(GetRs("DravikMain", "VNArtHook"), "Vanmor coat hook, brushed steel");
    // A product text falls back to the standard package.
    EXPECT_STREQ(GetRs("DravikMain", "RoomLev2"), "Department");
    EXPECT_STREQ(GetRSPkgParent("DravikMain"), "StdCommon");

    // A second round of the creators changes nothing and reports nothing.
    CreateLinkedPkgs();
    EXPECT_TRUE(Reports().empty()) << FirstReport();

    // The price list is found through the package binding, from a series child too.
    fs::path priceDb = Home() / "dravik/res/main/price.db";
    PriceRow door = ReadPriceRow(priceDb, "407.100.75");
    ASSERT_GT(door.price, 0) << "row missing in the shipped file";
    // (A series without a database of its own: the main series reads its own q5.db.)
    PkgClass* series = NewPkgClass("DravikGrelde", GetPkgClass("DravikMain"));
    PutPkg("DravikGrelde", NewPkg(series));
    EXPECT_DOUBLE_EQ(GetTupleFLOAT("DravikGrelde", "PriceList", "407.100.75", "price"), door.price);
    // The free-standing series is made on demand by the first group's start.
    ASSERT_NE(GetPkg("DravikPavonex"), nullptr);
    EXPECT_EQ(GetPkgClass("DravikPavonex")->parent, GetPkgClass("DravikMain"));
    // The main series started after the product, and its catalogue tables answer.
    ASSERT_NE(GetPkg("DravikQ5"), nullptr);
    EXPECT_EQ(GetPkgClass("DravikQ5")->parent, GetPkgClass("DravikMain"));
    LoadPkg("DravikQ5");
    EXPECT_STREQ(FindTuplePkg("DravikQ5", "ShelfLookupTable", "Chrome38"), "DravikQ5");
    EXPECT_STREQ(GetTupleSTR("DravikQ5", "GableHeights", "03", "code"), "H117");
    EXPECT_STREQ(GetRs("DravikQ5", "Q5RefText"), "S");
    EXPECT_STREQ(GetTupleSTR("DravikMain", "PriceList", "407.100.75", "comment"),
                 door.comment.c_str());
    PriceRow hook = ReadPriceRow(Home() / "dravik/res/main/vn/price.db", "VN-4100.01");
    EXPECT_DOUBLE_EQ(GetTupleFLOAT("DravikMain", "VN_PriceList", "VN-4100.01", "price"),
                     hook.price);
    EXPECT_STREQ(GetTupleSTR("DravikMain", "ArticleLookup", "SlidingDoor100", "article"),
                 "407.100.75");
    EXPECT_STREQ(GetTupleSTR("DravikMain", "PriceRoundingTable", "01", "round"), "normal");
    EXPECT_TRUE(Reports().empty()) << FirstReport();

    // The two price lists are offered for editing under their labels.
    ASSERT_EQ(CountEditableDbs(), 2);
    EXPECT_STREQ(GetEditableDbLabel(0), "Dravik - Price list");
    EXPECT_EQ(fs::path(GetEditableDbPath(0)), priceDb);
    EXPECT_STREQ(GetEditableDbLabel(1), "Vanmor - Price list");

    // The standard symbols are known by their stored names and typed.
    EXPECT_STREQ(GetEnumName(&StdCommonProp::ArcSet), "StdCommon:property(ArcSet)");
    EXPECT_EQ(GetPropType(&StdCommonProp::ArcSet), PROP_SNAPPERSET);
    EXPECT_EQ(IsPropNoSave(&StdCommonProp::Cust25DObj), 1);
    EXPECT_EQ(GetEnumSymbol("StdCommon:snaptype(LevelText)"), &StdCommonSnap::LevelText);
    EXPECT_EQ(GetEnumSymbol("StdCommon:gid(GPathA)"), &StdCommonGid::GPathA);
    // Preference defaults are seeded where absent.
    EXPECT_STREQ(GetPrefSTR("StdCommon", "RoomLev3"), "Room");
    EXPECT_STREQ(GetPrefSTR("DravikMain", "3DSetting"), "Speed");
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The product package is a child of the standard package: the slots it does not fill itself are
// the standard package's, never the package base class's defaults.
TEST_F(PkgStartTest, TheProductPackageInheritsTheStandardPackagesSlots)
{
    StartPackages();
    PkgClass* product = GetPkgClass("DravikMain");
    PkgClass* std = GetPkgClass("StdCommon");
    PkgClass* basic = GetPkgClass("BasicPkgClass");
    ASSERT_NE(product, nullptr);
    ASSERT_NE(std, nullptr);
    ASSERT_NE(basic, nullptr);
    // (The recalculation's start and end, the print-selection text, the developer keys, the print
    // frame's outline, the menus, the print dialog and the start-up dialogs are the product's own.)
    for (int32_t slot : {kSlotBuildToolbox, kSlotRegisterPopups, kSlotDefaultToolboxItem})
        EXPECT_EQ(PkgSlots(product)[slot], PkgSlots(std)[slot]) << slot;
    for (int32_t slot : {kSlotRecalc, kSlotRecalcDone, kSlotPrintListText, kSlotPrintHook,
                         kSlotFrameScale, kSlotAddMenus, kSlotStartDialog, kSlotPrintDialog})
        EXPECT_NE(PkgSlots(product)[slot], PkgSlots(std)[slot]) << slot;
    // File > Print opens the product's print dialog; the start shows the product's dialogs.
    EXPECT_EQ(PkgSlots(product)[kSlotPrintDialog],
              reinterpret_cast<PkgSlot>(&DravikPrintDialogSlot));
    EXPECT_EQ(PkgSlots(product)[kSlotStartDialog], reinterpret_cast<PkgSlot>(&DravikStartupDialog));
    for (int32_t slot = 0; slot < kPkgSlotCount; slot++) {
        if (PkgSlots(std)[slot] != PkgSlots(basic)[slot]) {
            EXPECT_NE(PkgSlots(product)[slot], PkgSlots(basic)[slot]) << slot;
        }
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

class QuitCallbacks : public ReportCapture { };

TEST_F(QuitCallbacks, RunInRegistrationOrderWithThoseAddedMeanwhile)
{
    quitCalls.clear();
    PutQuitCallback(&QuitFirst);
    PutQuitCallback(&QuitSecond);
    EXPECT_EQ(IsQuitting(), 0);
    RunQuitCallbacks();
    EXPECT_EQ(quitCalls, (std::vector<std::string> {"first", "second", "last"}));
}

TEST_F(PkgStartTest, MissingConfigurationEndsThroughTheQuitCallbacksWithStatusOne)
{
    // The child process removes its own folder first: nothing of it is left behind.
    EXPECT_EXIT(
        {
            fs::remove_all(dir());
            SetAutoTestRunning(1);  // the "startup failed" notice answers itself
            PutQuitCallback(&QuitReport);
            SetConfigExitHook(&QuitProgram);
            LoadConfig("nosuch.dat");
        },
        ::testing::ExitedWithCode(1), "quit callbacks ran");
}

// The orderly end in developer mode also releases every module table; nothing of it may crash.
TEST_F(PkgStartTest, OrderlyEndReleasesTheTablesAndEndsWithZero)
{
    static fs::path folder;
    folder = dir();
    EXPECT_EXIT(
        {
            // Registered first, so run last: the end still writes its logs after the callbacks.
            std::atexit([] {
                std::error_code ignored;
                fs::remove_all(folder, ignored);
            });
            StartPackages();
            if (!Reports().empty()) std::exit(3);
            GetTupleFLOAT("DravikMain", "PriceList", "407.100.75", "price");
            PutQuitCallback([] {
                fs::remove_all(folder);
                std::fputs("quit callbacks ran\n", stderr);
            });
            QuitProgram(0);
        },
        ::testing::ExitedWithCode(0), "quit callbacks ran");
}

// Developer mode always starts lazily; "no_lazy" on the command line does not.
TEST_F(PkgStartTest, DeveloperModeStartsLazily)
{
    SetDeveloperMode(1, 0);
    EXPECT_EQ(IsLazyStart(), ZrHasArgument("no_lazy") || ZrHasArgument("NO_LAZY") ? 0 : 1);
    SetDeveloperMode(0, 0);
}

// Outside developer mode, without the registry's lazy flag, start-up initialises every package.
TEST_F(PkgStartTest, FullStartInitialisesEveryPackage)
{
    static fs::path folder;
    folder = dir();
    EXPECT_EXIT(
        {
            SetDeveloperMode(0, 0);
            StartPackages();
            bool ok =
                IsLazyStart() == 0 && Reports().empty() && IsPkgLoaded("StdCommon") &&
                GetPropOrNil(GetPkg("DravikMain"), &cCurPkgSym::RoomQuantityActivation) == 1 &&
                GetTupleFLOAT("DravikMain", "PriceList", "401.120.15", "price") > 0;
            fs::remove_all(folder);
            std::fputs(ok ? "full start ok\n" : "full start failed\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "full start ok");
}

// The release order of the program's end: each module once, and what a release still uses goes
// after it.
TEST(KernelReleases, EachModuleOnceAndItsUsersFirst)
{
    int32_t count = 0;
    const KernelRelease* releases = GetKernelReleases(&count);
    ASSERT_GT(count, 0);
    std::map<std::string, int> at;
    std::set<void (*)()> functions;
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(at.emplace(releases[i].name, i).second) << releases[i].name;
        EXPECT_TRUE(functions.insert(releases[i].release).second) << releases[i].name;
    }
    const std::pair<const char*, const char*> before[] = {
        {"config tables", "preferences"},
        {"object reader", "class tables"},
        {"object writer symbols", "property tables"},
        {"reference tables", "deletion pool"},
        {"deletion pool", "snapper module"},
        {"toolbox objects", "snapper module"},
        {"snapper module", "rotation notices"},
        {"rotation notices", "layers"},
        {"packages", "class tables"},
        {"class tables", "unnamed classes"},
        {"class tables", "attaches"},
        {"attaches", "property tables"},
        {"property tables", "live snappers"},
        {"table databases", "database binding"},
        {"file locations", "preferences"},
    };
    for (const auto& [first, second] : before) {
        ASSERT_TRUE(at.count(first) && at.count(second)) << first << " / " << second;
        EXPECT_LT(at[first], at[second]) << first << " before " << second;
    }
    EXPECT_STREQ(releases[count - 1].name, "basic lists");
}

// A preference stored by one part of the program (the screen gamma) is still in pref.dat after
// the end's releases, which save the preferences once more.
TEST_F(PkgStartTest, APreferenceStoredBeforeTheEndSurvivesItsReleases)
{
    static fs::path folder;
    folder = dir();
    EXPECT_EXIT(
        {
            std::atexit([] {
                std::error_code ignored;
                fs::remove_all(folder, ignored);
            });
            StartPackages();
            if (!Reports().empty()) std::exit(3);
            PutPrefREAL("ZR", "GammaRed", 1.8);
            PutCurFileName("C:\\plans\\a.zr");
            if (SavePrefs() != 0) std::exit(4);
            FreeKernelTables();
            LoadPrefs(1);
            std::fprintf(stderr, "gamma %g name %d\n", GetPrefREAL("ZR", "GammaRed"),
                         HasPref("ZR", "curfilename"));
            FreePrefs();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "gamma 1.8 name 0");
}

// Every release sets its module back to empty: a second walk frees nothing twice, and the kernel
// and the packages start again on what is left.
TEST_F(PkgStartTest, ReleasedTablesAreEmptyAndTheKernelStartsAgain)
{
    static fs::path folder;
    folder = dir();
    EXPECT_EXIT(
        {
            // Registered first, so run last: the end still writes its logs after the callbacks.
            std::atexit([] {
                std::error_code ignored;
                fs::remove_all(folder, ignored);
            });
            StartPackages();
            if (!Reports().empty()) std::exit(3);
            PutPrefINT("ZR", "AutoSaveActive", 1);
            LoadAutoSavePrefs();
            AddRecentFile(CStr("C:\\plans\\a.zr"), 0);
            FreeKernelTables();
            FreeKernelTables();
            bool empty = IsAutoSaveActive() == 0 && CountTimers() == 0 &&
                         GetRecentFileCount() == 0 && CountRotatedNotices() == 0 &&
                         GetPrefINT("ZR", "AutoSaveActive") == 0;
            StartPackages();
            bool again = Reports().empty() && IsPkgLoaded("StdCommon") &&
                         GetTupleFLOAT("DravikMain", "PriceList", "407.100.75", "price") > 0;
            FreeKernelTables();
            fs::remove_all(folder);
            std::fprintf(stderr, "empty %d again %d\n", empty, again);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "empty 1 again 1");
}
