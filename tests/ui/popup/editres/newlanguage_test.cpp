// New languages on a temporary installation: the language folder (made from the parent's) and
// its inheritance file for the parents that matter, the database's four answers with their
// notices, the marker text in common.res (written whole, every other text kept), and names
// that could leave the language folder or break common.res refused with every file unchanged.
#include <gtest/gtest.h>

#include "kernel/basic/resdb.h"
#include "kernel/ui/popup/editres/newlanguage.h"
#include "tests/ui/popup/editres/editres_fixture.h"

namespace editres_test {
namespace {

class NewLanguageTest : public EditResTest {
protected:
    fs::path Folder(const char* language) const { return home() / "zrdat/language" / language; }
    std::string Inheritance(const char* language) const
    {
        const fs::path file = Folder(language) / "inheritlang.res";
        return fs::exists(file) ? Slurp(file) : "(none)";
    }
    std::string Common() const { return (home() / "res/draw/common.res").string(); }
    // The editor's database of common.res and a file with German texts.
    void OpenInstallation()
    {
        RecordResFilePath(Common().c_str());
        Open(Res("res/doors.res", "/ZRT\nDoor :default \"Open\" :german \"Auf\"\n"), {"default_"});
    }
};

TEST_F(NewLanguageTest, TheInheritanceFileAndTheFolder)
{
    Spit(Folder("german") / "decimal.res", "',' \".\"\n");
    Spit(Folder("french") / "decimal.res", "',' \" \"\n");
    Spit(Folder("austrian") / "inheritlang.res",
         "# Austria first takes German, then the default\n  german \r\n\n# end\n\tdefault  \n");
    Spit(Folder("kept") / "own.res", "mine\n");
    Spit(Folder("kept") / "inheritlang.res", "french\n");
    struct Case {
        const char* language;
        const char* parent;
        const char* file;
    } cases[] = {
        {"swiss", "german", "german\ndefault\n"},  // the parent's own words follow it
        {"breton", "french", "french\n"},          // a parent without a file
        {"tyrol", "austrian", "austrian\ngerman\ndefault\n"},
        {"kept", "german", "german\ndefault\n"},  // an existing folder: rewritten only
        {"plain", "default", "(none)"},           // "default": no file at all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteLanguageInheritance(c.language, c.parent), 1) << c.language;
        EXPECT_EQ(Inheritance(c.language), c.file) << c.language;
    }
    // A new folder is the parent's copied; an existing one gets nothing of it.
    EXPECT_EQ(Slurp(Folder("swiss") / "decimal.res"), "',' \".\"\n");
    EXPECT_FALSE(fs::exists(Folder("kept") / "decimal.res"));
    EXPECT_EQ(Slurp(Folder("kept") / "own.res"), "mine\n");
    // The parent "default" removes an old file.
    EXPECT_EQ(WriteLanguageInheritance("kept", "default"), 1);
    EXPECT_EQ(Inheritance("kept"), "(none)");
    EXPECT_FALSE(fs::exists(Folder("swiss") / "inheritlang.res.new"));
}

TEST_F(NewLanguageTest, TheDatabasesAnswersAndTheirNotices)
{
    OpenInstallation();
    struct Case {
        const char* name;
        int32_t create;
        const char* parent;
        int32_t result;
        const char* noticeKey;
        const char* named;
    } cases[] = {
        {"swiss", 1, "german", 0, "LanguageAdded", "swiss"},
        {"german", 1, "default", 2, "LanguageAlreadyExists", "german"},
        {"klingon", 0, "german", 3, "LangDoesNotExist", "klingon"},
        {"breton", 1, "french", 4, "ParentLangDoesNotExist", "french"},
    };
    for (const Case& c : cases) {
        Notices().clear();
        EXPECT_EQ(AddNewLanguage(c.name, c.create, c.parent, -1), c.result) << c.name;
        ASSERT_FALSE(Notices().empty()) << c.name;
        EXPECT_EQ(Notices()[0].caption, GetRs("ZR", "AddNewLanguage"));
        EXPECT_EQ(Notices()[0].text, FormatEditResText(c.noticeKey, {c.named})) << c.name;
    }
    // Added: German is its parent, in the database and on disk.
    ResDb* db = GetResSheetData();
    int32_t parent = 0;
    ASSERT_EQ(FollowLangInherit(db, LangArchId(db, "swiss", ""), &parent), 1);
    EXPECT_EQ(parent, LangArchId(db, "german", ""));
    EXPECT_EQ(Inheritance("swiss"), "german\ndefault\n");
    EXPECT_EQ(IsResSheetModified(), 0) << "everything is saved before the rebuild";
    // Re-parenting an existing language: it is not made again.
    Notices().clear();
    EXPECT_EQ(AddNewLanguage("swiss", 0, "default", -1), 0);
    EXPECT_EQ(Notices()[0].text, FormatEditResText("LanguageAdded", {"swiss"}));
    EXPECT_EQ(Inheritance("swiss"), "(none)");
}

TEST_F(NewLanguageTest, WithoutAnInheritanceTableTheLanguageIsMadeAndTold)
{
    // No "default" texts: the database has no inheritance.
    Open(Res("res/only.res", "/ZRO\nOnly :german \"Nur\"\n"), {"german_"});
    ASSERT_EQ(GetResSheetData()->langInherit, nullptr);
    EXPECT_EQ(AddNewLanguage("swiss", 1, "german", -1), 1);
    EXPECT_EQ(Notices().back().text, GetRs("ZR", "LangInheritDoesNotExist"));
    EXPECT_GE(LangArchId(GetResSheetData(), "swiss", ""), 0);
    EXPECT_FALSE(fs::exists(Folder("swiss")));
}

TEST_F(NewLanguageTest, TheMarkerInCommonResAndEveryOtherTextKept)
{
    OpenInstallation();
    ResDb* before = NewResDb();
    ASSERT_EQ(LoadResFileIntoDb(before, Common().c_str(), Common().c_str(), 0), 1);
    Spit(home() / "res/draw/commongerman.rso", "stale copy");
    ASSERT_EQ(AddNewLanguage("swiss", 1, "german",
                             GetResSheetData() ? LangArchId(GetResSheetData(), "german", "") : -1),
              0);
    KeepForReader(Common(), "common-marked.res");
    EXPECT_FALSE(fs::exists(home() / "res/draw/commongerman.rso"));
    EXPECT_FALSE(fs::exists(Common() + ".new"));
    ResDb* after = NewResDb();
    ASSERT_EQ(LoadResFileIntoDb(after, Common().c_str(), Common().c_str(), 0), 1);
    EXPECT_TRUE(after->readFaults.empty());
    // Every key with every text as it was; the marker has a blank in the new language.
    size_t keys = 0;
    for (const auto& [key, data] : before->allResData) {
        const ResInfo* old = GetSomeResInfo(data.get());
        const ResInfo* now = GetSomeResInfo(GetResDataFromAllResData(after, key.c_str(), "", 0));
        ASSERT_NE(now, nullptr) << key;
        for (const auto& [id, texts] : old->langs) {
            const int32_t nowId = LangArchIdByKey(after, GetLangKey(before, id));
            ASSERT_TRUE(now->langs.count(nowId)) << key;
            EXPECT_EQ(now->langs.at(nowId).rbegin()->second, texts.rbegin()->second) << key;
        }
        ++keys;
    }
    EXPECT_GT(keys, 100u);
    const ResInfo* marker =
        GetSomeResInfo(GetResDataFromAllResData(after, "ZREditResResourceToAddLanguage", "", 0));
    ASSERT_NE(marker, nullptr);
    const int32_t swiss = LangArchId(after, "swiss", "");
    ASSERT_TRUE(marker->langs.count(swiss));
    EXPECT_EQ(marker->langs.at(swiss).rbegin()->second, " ");
    // The German texts were copied for the new language into the file that has them.
    EXPECT_NE(Slurp(home() / "res/doors.res").find(":swiss \"Auf\""), std::string::npos)
        << Slurp(home() / "res/doors.res");
    FreeResDb(before);
    FreeResDb(after);
}

TEST_F(NewLanguageTest, ANameThatCannotBeAFolderWritesNothing)
{
    OpenInstallation();
    const std::map<std::string, std::string> before = Tree(home());
    const std::string forty(40, 'a');
    const struct {
        const char* name;
        std::string notice;
    } cases[] = {
        {"..\\x", FormatEditResText("LanguageNameInvalid", {"..\\x"})},
        {"../x", FormatEditResText("LanguageNameInvalid", {"../x"})},
        {"a/b", FormatEditResText("LanguageNameInvalid", {"a/b"})},
        {"x y", FormatEditResText("LanguageNameInvalid", {"x y"})},
        {"", FormatEditResText("LanguageNameInvalid", {""})},
        {"se:cret", FormatEditResText("LanguageNameInvalid", {"se:cret"})},
        {"it\"s", FormatEditResText("LanguageNameInvalid", {"it\"s"})},
        // Not cut to the limit: refused with the limit named.
        {forty.c_str(), FormatEditResText("LanguageNameTooLong", {forty, "32"})},
        // The folder of a device's name cannot be made.
        {"con", FormatEditResText("LanguageNameDevice", {"con"})},
        {"Nul", FormatEditResText("LanguageNameDevice", {"Nul"})},
        {"com1", FormatEditResText("LanguageNameDevice", {"com1"})},
        // Another letter case of a language there is names its folder.
        {"German", FormatEditResText("LanguageAlreadyExists", {"German"})},
    };
    for (const auto& c : cases) {
        Notices().clear();
        EXPECT_NE(AddNewLanguage(c.name, 1, "german", -1), 0) << c.name;
        ASSERT_EQ(Notices().size(), 1u) << c.name;
        EXPECT_EQ(Notices()[0].text, c.notice);
        if (std::string(c.name) != "German") {
            EXPECT_EQ(WriteLanguageInheritance(c.name, "german"), 0) << c.name;
            EXPECT_EQ(MarkLanguageInCommonRes(c.name), 0) << c.name;
        }
    }
    EXPECT_EQ(Tree(home()), before);
    EXPECT_EQ(LangArchId(GetResSheetData(), "x y", ""), -1);
    EXPECT_EQ(IsNewLanguageName("swiss_2-b"), 1);
    EXPECT_EQ(IsNewLanguageName(std::string(32, 'z').c_str()), 1);
    EXPECT_EQ(IsNewLanguageName("s\xe4nger"), 0);
}

}  // namespace
}  // namespace editres_test
