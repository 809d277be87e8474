// Resource strings: the fall-back order of GetRs, language switching, minimising and reals.
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/basic/locale_fixture.h"

namespace locale_test {
namespace {

class RsTest : public LocaleTest {
protected:
    void SetUp() override
    {
        LocaleTest::SetUp();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("ZRMain", "ZR");
    }
    static void Put(const char* key, const char* language, const char* text)
    {
        PutRs(key, language, strdup(text));
    }
};

TEST_F(RsTest, LookupFallsBackThroughLanguagesAndParents)
{
    SetRsLanguage("german");
    Put("ZRMainTitle", "default", "main default");
    Put("ZRTitle", "german", "zr german");
    Put("ZRMainBoth", "default", "both default");
    Put("ZRMainBoth", "german", "both german");
    Put("ZRHelp", "german", "help from ZR");
    Put("ZRSave", "default", "save from ZR default");
    Put("Quit", "default", "quit at the root");
    Put("FooTitle", "german", "foo own");

    struct Case {
        const char* package;
        const char* key;
        const char* expected;  // null: the key pointer itself
    } cases[] = {
        {"ZRMain", "Title", "main default"},  // own package in "default" before the parent
        {"ZRMain", "Both", "both german"},    // current language before "default"
        {"ZRMain", "Help", "help from ZR"},   // parent in the current language
        {"ZRMain", "Save", "save from ZR default"},
        {"ZRMain", "Quit", "quit at the root"},
        {"", "Quit", "quit at the root"},
        {"Foo", "Title", "foo own"},  // undeclared: tried under its own name only
        {"Foo", "Quit", nullptr},
        {"ZRMain", "Nowhere", nullptr},
        {nullptr, "Quit", nullptr},  // no package: the key itself
    };
    for (const Case& c : cases) {
        const char* text = GetRs(c.package, c.key);
        if (c.expected) {
            EXPECT_STREQ(text, c.expected) << (c.package ? c.package : "(null)") << c.key;
        } else {
            EXPECT_EQ(text, c.key) << (c.package ? c.package : "(null)") << c.key;
        }
    }
    EXPECT_STREQ(GetRsKey("ZRMainBoth"), "both german");
    EXPECT_STREQ(GetRsKey("ZRMainTitle"), "main default");
    const char* missing = "NoSuchKey";
    EXPECT_EQ(GetRsKey(missing), missing);
}

TEST_F(RsTest, PackageLoadHookRunsBeforeEveryLookup)
{
    static int calls;
    calls = 0;
    SetRsPkgLoadHook([](const char* package) {
        if (strcmp(package, "ZRMain") == 0 && calls++ == 0)
            PutRs("ZRMainLate", "default", strdup("loaded"));
    });
    EXPECT_STREQ(GetRs("ZRMain", "Late"), "loaded");
    EXPECT_STREQ(GetRs("ZRMain", "Late"), "loaded");
    EXPECT_EQ(calls, 2);
}

TEST_F(RsTest, UndeclaredParentIsReportedAndPackageIsRoot)
{
    Put("ZRTitle", "default", "zr title");
    PutRSPkg("Orphan", "Nope");
    EXPECT_TRUE(Reported("no such RSPkg: Nope"));
    EXPECT_EQ(GetRSPkgParent("Orphan"), nullptr);
    EXPECT_STREQ(GetRSPkgParent("ZRMain"), "ZR");
    const char* key = "Title";
    EXPECT_EQ(GetRs("Orphan", key), key);
    // Declaring it again with a parent gives it that parent.
    PutRSPkg("Orphan", "ZR");
    EXPECT_STREQ(GetRs("Orphan", key), "zr title");
}

TEST_F(RsTest, OverlongComposedKeyIsReportedAndCut)
{
    std::string longKey(1200, 'k');
    std::string stored = "ZR" + std::string(997, 'k');
    Put(stored.c_str(), "default", "cut key");
    EXPECT_STREQ(GetRs("ZR", longKey.c_str()), "cut key");
    EXPECT_TRUE(Reported("buffer overwrite"));
}

TEST_F(RsTest, MinimizeDropsShadowedDefaultsForGood)
{
    SetRsLanguage("german");
    Put("ZRMainTitle", "default", "default title");
    Put("ZRMainTitle", "german", "deutscher Titel");
    Put("ZRMainOnlyDefault", "default", "kept");
    MinimizeRsLangStrings();
    EXPECT_STREQ(GetRs("ZRMain", "Title"), "deutscher Titel");
    EXPECT_EQ(GetRsIn("ZRMainTitle", "default"), nullptr);
    EXPECT_STREQ(GetRs("ZRMain", "OnlyDefault"), "kept");
    SetRsLanguage("english");
    const char* key = "Title";
    EXPECT_EQ(GetRs("ZRMain", key), key);
}

TEST_F(RsTest, SwitchingAndUnloadingKeepCurrentAndDefaultTables)
{
    SetRsLanguage("german");
    Put("ZRMainTitle", "german", "Titel");
    SetRsLanguage("german");
    EXPECT_STREQ(GetRsLanguage(), "german");
    EXPECT_STREQ(GetRs("ZRMain", "Title"), "Titel");
    UnloadRsLanguage("german");
    UnloadRsLanguage("default");
    EXPECT_TRUE(HasRsLanguageTable("german"));
    EXPECT_TRUE(HasRsLanguageTable("default"));
    Put("ZRMainTitle", "french", "Titre");
    UnloadRsLanguage("french");
    EXPECT_FALSE(HasRsLanguageTable("french"));
    SetRsLanguage("default");
    Put("ZRMainTitle", "default", "Title");
    EXPECT_STREQ(GetRs("ZRMain", "Title"), "Title");
}

// Texts read before any language is chosen (the main window's, at start-up) are still found
// once the preferences choose "default".
TEST_F(RsTest, TextsReadBeforeAnyLanguageIsChosenBelongToDefault)
{
    SetRsLanguage("");
    EXPECT_STREQ(GetRsLanguage(), "default");
    Put("ZRMainNewMenuItem", GetRsLanguage(), "&New");
    SetRsLanguage("default");
    EXPECT_STREQ(GetRs("ZRMain", "NewMenuItem"), "&New");
    SetRsLanguage("german");
    EXPECT_STREQ(GetRs("ZRMain", "NewMenuItem"), "&New");
}

TEST_F(RsTest, RealsReadTheLeadingNumber)
{
    Put("ZRMainWindowW", "default", "640");
    Put("ZRMainScale", "default", "1.5e2 wide");
    Put("ZRMainWord", "default", "wide");
    EXPECT_DOUBLE_EQ(GetRsReal("ZRMain", "WindowW"), 640.0);
    EXPECT_DOUBLE_EQ(GetRsReal("ZRMain", "Scale"), 150.0);
    EXPECT_DOUBLE_EQ(GetRsReal("ZRMain", "Word"), 0.0);
    EXPECT_DOUBLE_EQ(GetRsReal("ZRMain", "Missing"), 0.0);
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
}  // namespace locale_test
