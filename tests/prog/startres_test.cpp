// The program's texts at start-up: loaded in the language the preferences choose, they are still
// found after the main window applies the preferences and after the start-up's minimising, so
// the title after a save reads the program's name, not its key.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "kernel/basic/devmode.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/prog/draw/startres.h"
#include "kernel/ui/pkg/basicpkg.h"
#include "tests/support/app_paths.h"
#include "tests/support/file_tree.h"
#include "tests/support/report_capture.h"

namespace {

namespace fs = std::filesystem;

class StartResTest : public ReportCapture {
protected:
    StartResTest() : ReportCapture("startres") { }
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_prog.exe";

    void SetUp() override
    {
        ReportCapture::SetUp();
        ASSERT_TRUE(filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME), dir() / "home"));
        fs::create_directories(dir() / "base");
        ASSERT_TRUE(WriteAppPaths(kAppPaths, {{"ZR_HOME", (dir() / "home").string()},
                                              {"ZR_BASE", (dir() / "base").string()}}));
        FreeHomeDirs();
    }
    void TearDown() override
    {
        FreeRsTables();
        SetRsLanguage("default");
        FreePrefs();
        FreeHomeDirs();
        // The installation's folders read from the registry are kept: the next test has others.
        FreeEnvValues();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ReportCapture::TearDown();
    }
};

TEST_F(StartResTest, TextsLoadedAtStartUpStayFoundInThePreferencesLanguage)
{
    struct Case {
        const char* language;  // the preference
        const char* quit;      // a text with a translation
    } const cases[] = {{"", "Quit"}, {"default", "Quit"}, {"german", "Beenden"}};
    for (const Case& c : cases) {
        PutPrefSTR("ZR", "Language", c.language);
        LoadProgramResources();
        // What the main window's preferences do later, then the start-up's last step.
        SetRsLanguage(*c.language ? c.language : "default");
        MinimizeRsLangStrings();
        char title[200];
        EXPECT_STREQ(FormatMainTitle(title, sizeof title), "Dravik Design 5.60") << c.language;
        EXPECT_STREQ(GetRs("ZR", "FilterZRPattern"), "*.zr") << c.language;
        EXPECT_STREQ(GetRs("ZR", "Quit"), c.quit) << c.language;
        FreeRsTables();
        FreePrefs();
    }
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

}  // namespace
