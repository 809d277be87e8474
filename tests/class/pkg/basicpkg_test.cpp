// The package base class's class-layer defaults: the File menu's commands through the slots, the
// main window title, the offered languages, the user's file locations and the kernel's pages of
// the control panel, registered once.
#include "kernel/ui/pkg/basicpkg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/io.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/filelocation.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "tests/support/report_capture.h"

namespace {

// Shared call log of the fake commands below. The tests compare it with an expected list to see
// which commands ran, in what order and with what text; SetUp empties it.
std::vector<std::string> gRan;

// The comma operator logs the call first and then yields the number as the result. The five
// commands answer 11 to 15, so a slot wired to the wrong command shows in its answer as well as in
// the log.
intptr_t Open() { return gRan.push_back("open"), 11; }
intptr_t Save() { return gRan.push_back("save"), 12; }
intptr_t SaveAs() { return gRan.push_back("saveAs"), 13; }
intptr_t New() { return gRan.push_back("new"), 14; }
intptr_t Archive() { return gRan.push_back("archive"), 15; }
// The folder is input and output in one buffer. The incoming path is logged before strcpy
// overwrites it, so the log keeps "D:/from" while the caller reads back "C:/unpacked"; the buffer
// needs room for at least 12 bytes.
intptr_t Unpack(char* folder)
{
    gRan.push_back(std::string("unpack:") + folder);
    std::strcpy(folder, "C:/unpacked");
    return 1;
}
void Status(const char* text) { gRan.push_back(std::string("status:") + text); }

class BasicPkgDefaults : public ReportCapture {
protected:
    BasicPkgDefaults() : ReportCapture("basicpkg") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        gRan.clear();
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        RegisterKernelPkgDefaults();
        // Must come before the package below, whose class takes the one made here as its parent.
        InitBasicPkgClass();
        // A package whose class sets nothing of its own.
        PutPkg("Plain", NewPkg(NewPkgClass("Plain", GetBasicPkgClass())));
    }
    void TearDown() override
    {
        // What is undone here outlives a single test. Freeing the packages does not remove the
        // control panel's tabs, as the last test shows, so the tabs need a call of their own.
        SetBasicPkgCompletion({});
        ClearKernelPkgCommands();
        FreePkgInfo();
        FreeControlPanelTabs();
        ClearControlPanelLanguages();
        FreeAllFileLocations();
        FreeRsTables();
        ReportCapture::TearDown();
    }
};

TEST_F(BasicPkgDefaults, FileCommandsRunThroughTheSlots)
{
    // The name doubles as the expected log entry, so one row checks both the answer and the
    // command that ran.
    struct Case {
        const char* name;
        intptr_t (*slot)(const char*);
        intptr_t answer;
    } cases[] = {
        {"open", &OpenPkgFile, 11},         {"save", &SavePkgFile, 12},
        {"saveAs", &SavePkgFileAs, 13},     {"new", &NewPkgFile, 14},
        {"archive", &CreatePkgArchive, 15},
    };
    // Without the commands registered a slot does nothing and answers 0.
    for (const Case& c : cases) EXPECT_EQ(c.slot("Plain"), 0) << c.name;
    char folder[260] = "D:/from";
    // The buffer has to come through this call unchanged, since the later log entry
    // "unpack:D:/from" is made from the same text.
    EXPECT_EQ(UnpackPkgArchive("Plain", folder), 0);
    UpdatePkgStatusText("Plain");
    EXPECT_TRUE(gRan.empty());

    SetKernelPkgCommands({&Open, &Save, &SaveAs, &New, &Archive, &Unpack, &Status});
    for (const Case& c : cases) {
        // Emptied for each row, so the comparison proves that exactly one command ran.
        gRan.clear();
        EXPECT_EQ(c.slot("Plain"), c.answer) << c.name;
        EXPECT_EQ(gRan, std::vector<std::string>({c.name}));
    }
    gRan.clear();
    EXPECT_EQ(UnpackPkgArchive("Plain", folder), 1);
    EXPECT_STREQ(folder, "C:/unpacked");
    UpdatePkgStatusText("Plain");
    EXPECT_EQ(gRan, std::vector<std::string>({"unpack:D:/from", "status:"}));
}

TEST_F(BasicPkgDefaults, TitleEndsInTheDrawingFileVersion)
{
    PutRs("ZRMainTitle", "default", strdup("Planner"));
    char expected[64];
    // For 560 this gives 560 / 100 = 5 and 560 % 100 = 60, hence "5.60"; the %02d would print 505
    // as "5.05".
    std::snprintf(expected, sizeof expected, "Planner %d.%02d", GetDrawingFileVersion() / 100,
                  GetDrawingFileVersion() % 100);
    char buffer[260] = "";
    EXPECT_STREQ(GetPkgTitle("Plain", buffer), expected);
    // Pins the number behind the literal title on the next line; a new file version has to change
    // both, and the " 5.60" searched for in the last test.
    EXPECT_EQ(GetDrawingFileVersion(), 560);
    EXPECT_STREQ(buffer, "Planner 5.60");
}

// The slot gives the panel a list of its own in place of whatever was offered before: American
// English first, each language once.
TEST_F(BasicPkgDefaults, TheLanguageSlotReplacesTheOfferedList)
{
    AddControlPanelLanguage("Klingon", "klingon");
    SetPkgLanguages("Plain");
    strpseq* list = GetControlPanelLanguages();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(CountSeq(list), 1);
    // Key and value differ here: the first entry is named AmericanEnglish, but its value is
    // "default".
    EXPECT_STREQ(GetStrPSeq(list, 0)->key, "AmericanEnglish");
    EXPECT_STREQ(static_cast<const char*>(GetStrPSeq(list, 0)->value), "default");
    std::set<std::string> offered;
    for (int i = 0; i < CountSeq(list); i++) {
        const std::string language = static_cast<const char*>(GetStrPSeq(list, i)->value);
        EXPECT_NE(language, "klingon");
        // The second member is false when the set already holds the value, so duplicates are found
        // by value and not by key.
        EXPECT_TRUE(offered.insert(language).second) << language << " offered twice";
    }
    EXPECT_EQ(offered.count("german"), 1u);
}

TEST_F(BasicPkgDefaults, UserPathSlotRegistersTheNineLocations)
{
    AddPkgsUserPathPrefs();
    strpseq* locations = GetFileLocations();
    ASSERT_NE(locations, nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < CountSeq(locations); i++)
        names.push_back(GetFileLocationAt(locations, i)->name);
    // Comparing whole vectors fixes the order and the count as well as the names.
    EXPECT_EQ(names, std::vector<std::string>({"curpath", "ACadPath", "emfpath", "vrmlpath",
                                               "favoritespath", "DBMSExportPath", "BitmapPath",
                                               "Import3DPath", "texturepath"}));
}

TEST_F(BasicPkgDefaults, KernelTabsAreRegisteredOnceWithTheClass)
{
    int32_t count = CountControlPanelTabs();
    // A lower bound, so further pages may be added; only the first two are pinned by name and
    // position.
    ASSERT_GE(count, 3);
    EXPECT_STREQ(GetControlPanelTabName(0), "GeneralTab");
    EXPECT_STREQ(GetControlPanelTabName(1), "VisualizationTab");
    PkgClass* made = GetBasicPkgClass();
    // With the class still registered this call keeps the same record and adds no tab.
    InitBasicPkgClass();
    EXPECT_EQ(GetBasicPkgClass(), made);
    EXPECT_EQ(CountControlPanelTabs(), count);
    // A class made again after the registry was freed keeps the pages as they are.
    FreePkgInfo();
    InitBasicPkgClass();
    EXPECT_NE(GetBasicPkgClass(), nullptr);
    EXPECT_EQ(CountControlPanelTabs(), count);
    char title[260] = "";
    // The registry was freed above, so a new package on the new class is needed to reach the title
    // slot. This test sets no main title text, which is why only the version ending is looked for.
    PutPkg("Again", NewPkg(NewPkgClass("Again", GetBasicPkgClass())));
    EXPECT_NE(GetPkgTitle("Again", title), nullptr);
    EXPECT_NE(std::string(title).find(" 5.60"), std::string::npos);
}

}  // namespace
