// The control panel's language list: a new language appended with its display name by the
// current language's case pairs, read back by the table-database reader; names that cannot be a
// folder, a language listed already, and a list that cannot be read are refused with a notice and
// leave the file as it was; the resource editor's hook.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/notice.h"
#include "kernel/dbms/dbms.h"
#include "kernel/rswidget/popup.h"
#include "std/common/reseditdb.h"
#include "tests/support/files_fixture.h"
#include "tests/support/report_capture.h"

namespace {

std::vector<std::string> gNotices;

const char* CaptureNotice(const char*, const char* key, int32_t, int32_t, const char* label1,
                          const char*, const char*)
{
    gNotices.push_back(key ? key : "");
    return label1;
}

std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LanguageList : public ReportCapture {
protected:
    void SetUp() override
    {
        ReportCapture::SetUp();
        ASSERT_TRUE(files_test::UseHomeIn(dir()));
        folder_ = dir() / "home" / "std" / "res" / "common";
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(
            std::filesystem::path(ZR_SHIPPED_HOME) / "std/res/common/languages.db", Db());
        // The English collation pairs lower-case letters with capitals.
        LoadSortSettings(
            (std::string(ZR_SHIPPED_HOME) + "/zrdat/language/english/sort.res").c_str());
        NoticeFunctions notices {};
        notices.resource = &CaptureNotice;
        SetNoticeFunctions(notices);
        gNotices.clear();
    }
    void TearDown() override
    {
        SetNoticeFunctions(NoticeFunctions {});
        FreeSortCache();
        ReportCapture::TearDown();
        files_test::LeaveHome();
    }
    std::filesystem::path Db() const { return folder_ / "languages.db"; }

    // The list as the table-database reader reads it: key and name of each tuple.
    std::vector<std::pair<std::string, std::string>> Listed() const
    {
        std::vector<std::pair<std::string, std::string>> out;
        DBMSDatabase* db = DBMSOpenDb(Db().string().c_str());
        if (!db) return out;
        DBMSTable* table = DBMSFindTable(db, "ControlPanelLanguages");
        for (DBMSTuple* t : table ? table->tuples : std::vector<DBMSTuple*> {}) {
            const char* key = nullptr;
            const char* name = nullptr;
            DBMSGetStr(table, t, "key", &key);
            DBMSGetStr(table, t, "name", &name);
            out.push_back({key ? key : "", name ? name : ""});
        }
        DBMSDeleteDb(db);
        return out;
    }

    std::filesystem::path folder_;
};

TEST_F(LanguageList, ANewLanguageIsListedWithItsCapitalisedName)
{
    char name[220];
    LangInitialCase("svenska", name, sizeof name);
    EXPECT_STREQ(name, "Svenska");
    LangInitialCase("1st-language", name, sizeof name);
    EXPECT_STREQ(name, "1st-language");  // no partner: unchanged
    EXPECT_EQ(AddControlPanelLanguage("svenska"), 1);
    EXPECT_EQ(AddControlPanelLanguage("norsk_bokmal"), 1);
    const auto listed = Listed();
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].first, "english");
    EXPECT_EQ(listed[2], (std::pair<std::string, std::string> {"svenska", "Svenska"}));
    EXPECT_EQ(listed[3], (std::pair<std::string, std::string> {"norsk_bokmal", "Norsk_bokmal"}));
    EXPECT_TRUE(gNotices.empty());
    EXPECT_FALSE(std::filesystem::exists(Db().string() + ".tmp"));
}

TEST_F(LanguageList, RefusedNamesAndListedLanguagesLeaveTheFile)
{
    const std::string before = Slurp(Db());
    struct Case {
        const char* name;
        const char* notice;
    };
    const Case cases[] = {{"english", "LanguageListed"},
                          {"", "LanguageNameInvalid"},
                          {"../evil", "LanguageNameInvalid"},
                          {"a b", "LanguageNameInvalid"},
                          {"back\\slash", "LanguageNameInvalid"},
                          {nullptr, "LanguageNameInvalid"},
                          // Another letter case of a listed one names the same folder.
                          {"English", "LanguageListed"},
                          {"ENGLISH", "LanguageListed"},
                          // Windows's devices: a folder of the name would open the device.
                          {"con", "LanguageNameInvalid"},
                          {"NUL", "LanguageNameInvalid"},
                          {"Com1", "LanguageNameInvalid"},
                          {"lpt9", "LanguageNameInvalid"}};
    for (const Case& c : cases) {
        gNotices.clear();
        EXPECT_EQ(AddControlPanelLanguage(c.name), 0) << (c.name ? c.name : "null");
        EXPECT_EQ(gNotices, std::vector<std::string> {c.notice});
    }
    EXPECT_EQ(AddControlPanelLanguage(std::string(230, 'x').c_str()), 0);
    EXPECT_EQ(Slurp(Db()), before);
    // A list that cannot be read, or holds no table of languages, is not written.
    std::ofstream(Db(), std::ios::binary)
        << "/StdCommon\n((TABLE Other (SCHEMA ((STR key))) (TUPLES (\"a\"))))\n";
    const std::string other = Slurp(Db());
    gNotices.clear();
    EXPECT_EQ(AddControlPanelLanguage("dansk"), 0);
    EXPECT_EQ(Slurp(Db()), other);
    std::filesystem::remove(Db());
    EXPECT_EQ(AddControlPanelLanguage("dansk"), 0);
    EXPECT_EQ(gNotices, (std::vector<std::string> {"LanguageListNotRead", "LanguageListNotRead"}));
    EXPECT_FALSE(std::filesystem::exists(Db()));
}

TEST_F(LanguageList, TheResourceEditorFindsTheHook)
{
    InstallNewLanguageHook();
    InstallNewLanguageHook();
    PopupCallArgs* args = GetPopupCallArgs("ZR", "EditResPopup");
    ASSERT_NE(args, nullptr);
    auto add = reinterpret_cast<int32_t (*)(const char*)>(GetPopupArg(args, "newLangFk"));
    ASSERT_EQ(add, &AddControlPanelLanguage);
    EXPECT_EQ(add("suomi"), 1);
    EXPECT_EQ(Listed().back().second, "Suomi");
    ClearPopupRegistry();
}

}  // namespace
