// The resource translation database: raw reading, writing back and reading again, definitions,
// languages with their order and inheritance, differences and import; macro expansion against it
// with loops and limits; the reference table; the file list the loader keeps.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/resdoc.h"
#include "kernel/basic/resmacro.h"
#include "kernel/basic/seq.h"
#include "tests/basic/locale_fixture.h"

namespace locale_test {
namespace {

// Everything a database holds of its files, in a form two databases can be compared by.
using Texts = std::map<std::string, std::vector<std::string>>;  // language key -> texts
// Runs the resource translation database through its whole life: small resource files are written
// to a temporary folder, loaded, edited, written back, compared, imported and expanded. View and
// FileKeys turn a database into plain values, the first for texts and the second for key order, so
// that two databases can be compared with ==. The fixtures build on each other: ResDbTest sets up
// packages and a language, ResMacroTest adds a set of texts that refer to one another, and
// DocRsTest captures console output and stands in for the editor.
struct KeyView {
    std::string file;
    Texts texts;
    bool operator==(const KeyView&) const = default;
};
using DbView = std::map<std::string, KeyView>;

// Takes a single definition per key, the one GetSomeResInfo answers, and skips keys without any.
// Ids are handed out per database, so files and languages are listed by name; two databases loaded
// in different ways can then still compare equal. The map sorts its keys, so the order within a
// file has to be checked with FileKeys.
DbView View(ResDb* db)
{
    DbView view;
    for (const auto& [key, data] : db->allResData) {
        ResInfo* info = GetSomeResInfo(data.get());
        if (!info) continue;
        KeyView& k = view[key];
        k.file = GetResFileName(db, info->fileId);
        // A language can hold several text entries; they are appended in the order of their entry
        // numbers, so a change of that order counts as a difference.
        for (const auto& [id, texts] : info->langs)
            for (const auto& [entry, text] : texts) k.texts[GetLangKey(db, id)].push_back(text);
    }
    return view;
}

// The keys of a file in ordinal order.
std::vector<std::string> FileKeys(ResDb* db, const char* fileName)
{
    std::vector<std::string> keys;
    int32_t id = InternResFileName(db, fileName, 0);
    for (int32_t ordinal : SortedIdLineNos(db, id))
        keys.emplace_back(GetLineKey(GetFileLines(db, id), ordinal, 1));
    return keys;
}

// Frees the database also when a failed ASSERT leaves the test early.
struct DbDeleter {
    void operator()(ResDb* db) const { FreeResDb(db); }
};
using DbPtr = std::unique_ptr<ResDb, DbDeleter>;

// Prepares the packages and the language settings before a test and offers the steps most tests
// share: writing a resource file, loading files into a database, and writing one back.
class ResDbTest : public LocaleTest {
protected:
    void SetUp() override
    {
        LocaleTest::SetUp();
        // Parents are registered before their children, giving the chain root, ZR, ZRMain. A
        // text's full key is its package name followed by its own name, and the macro tests climb
        // this chain to find a parent's text.
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("ZRMain", "ZR");
        // Separators "," and " ", millimetres, and the case pair H/h for backquote macros.
        WriteLanguage("default", "',' \" \"", "", "'H','h'", "\"Jan\"", "2 0 0 0");
        // Comes after WriteLanguage, since the settings loaded here are the ones it has just
        // prepared.
        SetRsLanguage("default");
        LoadLanguageSettings("default");
    }
    // The returned path is also the name under which the file is known in the database.
    std::string Write(const std::string& name, const std::string& text)
    {
        std::filesystem::path to = home() / "res" / name;
        WriteBytes(to, text);
        return to.string();
    }
    // A database of the given files, initialised as the editor builds it.
    DbPtr Load(const std::vector<std::string>& paths)
    {
        // The path is passed twice: as the file to read and as the name to store it under. Other
        // tests pass two different names to read a copy in place of the original. InitResDb runs
        // once, after the last file; the tests that reload a written file skip it and still find
        // the same texts and order.
        DbPtr db(NewResDb());
        for (const std::string& path : paths)
            EXPECT_EQ(LoadResFileIntoDb(db.get(), path.c_str(), path.c_str(), 0), 1) << path;
        InitResDb(db.get());
        return db;
    }
    // Writes one file of the database back and answers the written text.
    std::string WriteBack(ResDb* db, const std::string& fileName, const std::string& to)
    {
        FILE* out = FOpenStd(to.c_str(), "wb");
        // ASSERT macros can only be used in functions returning void, so a failed open is recorded
        // with EXPECT and left by hand.
        EXPECT_NE(out, nullptr);
        if (!out) return std::string();
        EXPECT_EQ(WriteResFileFromDb(db, InternResFileName(db, fileName.c_str(), 0), out, ""), 1);
        // Closed before the file is read again, so that buffered output has reached it.
        FClose(out);
        return ReadBytes(to);
    }
};

// The path is joined at compile time, so the macro has to be a string literal.
const char kGrammar[] = ZR_BASIC_TEST_DATA "/grammar.res";

TEST_F(ResDbTest, TextsAreKeptAsWritten)
{
    std::string path = SourceFolder(kGrammar).string();
    DbPtr db = Load({path});
    struct Case {
        // The expected texts are the raw ones: escapes, macros and numbers stay exactly as typed,
        // and the file's letter translation is kept apart from them. A language key is the
        // language, an underscore and the qualifier, so default(imperial) becomes default_imperial
        // and the plain language ends in the underscore.
        const char* key;
        const char* languageKey;
        const char* text;
    } cases[] = {
        {"Plain", "default_", "root text"},
        {"Tilde", "default_", "a~b\\~c"},  // no translation applies
        {"ZRMainGreeting", "german_", "Willkommen im `Title!"},
        {"ZRMainEscapes", "default_", "tab\\there\\nnew line \\101\\102 \\\"q\\\" back\\\\slash"},
        {"ZRMainLength", "default_", "width #1.5"},
        {"ZRMainNoNumber", "default_", "# alone"},
        {"ZRMainSized", "default_imperial", "imperial size"},
        {"ZRMainPlatform", "english_", "english windows"},  // "win32" is the plain language
        {"ZRMainMeasured", "english_imperial", "inches"},
    };
    DbView view = View(db.get());
    for (const Case& c : cases) {
        // Tested first because the [] below would silently add a missing key.
        ASSERT_TRUE(view.count(c.key)) << c.key;
        EXPECT_EQ(view[c.key].texts[c.languageKey], std::vector<std::string> {c.text}) << c.key;
    }
    int32_t file = InternResFileName(db.get(), path.c_str(), 0);
    // The translation table belongs to the file, not to its texts, which is what lets the text be
    // written back with the ~ it was typed with.
    EXPECT_EQ((*GetFileCharTrans(db.get(), file))['~'], '=');
    EXPECT_EQ(GetFileLineCount(db.get(), file), 16);
    // The same line asked for twice: 0 gives the name as written in the file, 1 puts the package
    // in front.
    EXPECT_STREQ(GetLineKey(GetFileLines(db.get(), file), 3, 0), "Title");
    EXPECT_STREQ(GetLineKey(GetFileLines(db.get(), file), 3, 1), "ZRMainTitle");
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// The letters a text shows: the file's translation and octal escapes applied, everything else
// as typed; a file without translations changes only the escapes.
TEST_F(ResDbTest, TextsShowTheirLetters)
{
    std::string path = SourceFolder(kGrammar).string();
    DbPtr db = Load({path});
    const int32_t file = InternResFileName(db.get(), path.c_str(), 0);
    struct Case {
        int32_t fileId;
        const char* raw;
        // The octal escape \344 is 3*64 + 4*8 + 4 = 228, the byte 0xE4. One of the expected
        // strings is split into pieces because a hex escape takes in all hex digits that follow:
        // without the break the c of "ck" would become part of \xfc.
        const char* shown;
    } cases[] = {
        {file, "R\\344ume", "R\xe4ume"},
        {file, "St\\374ck \\334bel \\337",
         "St\xfc"
         "ck \xdc"
         "bel \xdf"},
        {file, "a~b\\~c", "a=b\\~c"},  // the escaped ~ is not translated
        {file, "tab\\t \\101\\102 \\\"q\\\" back\\\\344", "tab\\t AB \\\"q\\\" back\\\\344"},
        {file, "\\000 \\08 \\34 end\\", "\\000 \\08 \\34 end\\"},  // no byte: as typed
        {file, "$Title `Title #1.5", "$Title `Title #1.5"},
        {-1, "a~b \\344", "a~b \xe4"},  // no file: no translation
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResTextLetters(db.get(), c.fileId, c.raw), c.shown) << c.raw;
    // Without a database there is no translation table, but octal escapes are still resolved.
    EXPECT_EQ(ResTextLetters(nullptr, 0, "R\\344ume"), "R\xe4ume");
}

// Load, edit, write back, load again: the second database holds what the first held after
// the edits, key for key, in the same order.
TEST_F(ResDbTest, FilesRoundTripThroughTheDatabase)
{
    struct Case {
        const char* name;
        std::string text;
        // The edit goes into the default text between loading and writing, so the comparison also
        // proves that the written file holds the edited text and not the one first read.
        const char* editKey;  // null: no edit
        const char* editText;
    } cases[] = {
        {"grammar", ReadBytes(SourceFolder(kGrammar)), "ZRMainTitle", "Main \\\"frame\\\""},
        // Back to the root package after another: its keys must not land in the other.
        {"packages",
         "/ZRMain\nA :default \"a\"\n/\nB :default \"b\"\n/ZR\nC :default \"c\" :german \"g\"\n",
         "B", "b edited"},
        // Qualified languages have no display position and are kept all the same.
        {"qualified",
         "K :default \"k\" :english(imperial) \"inch\" :english(metrics) \"metre\"\n :english "
         "\"plain\"\n"
         ":klingon \"Qapla'\"\n",
         nullptr, nullptr},
        {"translations", "'{' '\\344'\n'\\\\' '/'\n\nX :default \"{}\"\n", "X", "{edited}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Write(std::string(c.name) + ".res", c.text);
        DbPtr db = Load({path});
        if (c.editKey) {
            // Looks the key up by its full name. A missing key would give null, which the ASSERT
            // catches before the data is used.
            ResData* data = GetResDataFromAllResData(db.get(), c.editKey, nullptr, 0);
            ASSERT_NE(data, nullptr);
            ASSERT_EQ(SetResValue(&GetSomeResInfo(data)->langs, LangArchId(db.get(), "default", ""),
                                  c.editText),
                      1);
        }
        std::string again = (home() / "res" / (std::string(c.name) + "2.res")).string();
        WriteBack(db.get(), path, again);
        DbPtr db2(NewResDb());
        // The copy is read from its own path but stored under the original's name; otherwise the
        // file names in the two views would differ.
        ASSERT_EQ(LoadResFileIntoDb(db2.get(), again.c_str(), path.c_str(), 0), 1);
        EXPECT_EQ(View(db2.get()), View(db.get()));
        EXPECT_EQ(FileKeys(db2.get(), path.c_str()), FileKeys(db.get(), path.c_str()));
        // A database gives its first file the id 1, and both databases hold one file.
        EXPECT_EQ(*GetFileCharTrans(db2.get(), 1), *GetFileCharTrans(db.get(), 1));
        if (c.editKey) {
            ResData* data = GetResDataFromAllResData(db2.get(), c.editKey, nullptr, 0);
            ASSERT_NE(data, nullptr);
            // Reads the language's last entry, the one with the highest entry number.
            EXPECT_EQ(
                GetSomeResInfo(data)->langs[LangArchId(db2.get(), "default", "")].rbegin()->second,
                c.editText);
        }
    }
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

TEST_F(ResDbTest, WritingBackFollowsTheLanguageOrderAndThePackages)
{
    std::string path = Write("w.res", "/ZRMain\nA :german \"ga\" :default \"da\"\n"
                                      "/ZRMain\nB :default \"db\"\n/ZR\nC :english \"ec\"\n");
    DbPtr db = Load({path});
    std::string written = WriteBack(db.get(), path, (home() / "out.res").string());
    // Languages come out in display order, default before german, although the file had them the
    // other way round. The two ZRMain sections in a row are written under a single heading.
    EXPECT_EQ(written, "\n\n/ZRMain\n\nA\n :default \"da\"\n :german \"ga\"\n\nB\n :default "
                       "\"db\"\n/ZR\n\nC\n :english \"ec\"\n");

    // An edited text with a bare double quote or a final backslash is written so that it
    // reads back whole.
    ResData* data = GetResDataFromAllResData(db.get(), "ZRC", nullptr, 0);
    // The text is set with a bare quote and a single final backslash, which would end the string
    // early or swallow its closing quote. Writing adds the backslashes, and because a database
    // keeps texts as typed, the text read back contains them.
    ASSERT_EQ(SetResValue(&GetSomeResInfo(data)->langs, LangArchId(db.get(), "english", ""),
                          "say \"hi\" \\"),
              1);
    written = WriteBack(db.get(), path, (home() / "out.res").string());
    EXPECT_NE(written.find(" :english \"say \\\"hi\\\" \\\\\"\n"), std::string::npos) << written;
    DbPtr again(NewResDb());
    ASSERT_EQ(LoadResFileIntoDb(again.get(), (home() / "out.res").string().c_str(), "x", 0), 1);
    EXPECT_EQ(View(again.get())["ZRC"].texts["english_"],
              std::vector<std::string> {"say \\\"hi\\\" \\\\"});
}

TEST_F(ResDbTest, DefinitionsAndTexts)
{
    std::string first = Write("a.res", "Both :default \"from a\" :german \"aus a\"\nOnlyA :default "
                                       "\"a\"\n");
    std::string second = Write("b.res", "Other :default \"o\"\nBoth :english \"from b\"\n");
    DbPtr db = Load({first, second});
    // A key defined in two files has the later definition in force; the earlier file keeps its
    // own, with its texts, so that writing it back loses nothing.
    DbView view = View(db.get());
    EXPECT_EQ(view["Both"].file, second);
    EXPECT_EQ(view["Both"].texts, (Texts {{"english_", {"from b"}}}));
    EXPECT_EQ(FileKeys(db.get(), first.c_str()), (std::vector<std::string> {"Both", "OnlyA"}));
    const std::string firstBack = WriteBack(db.get(), first, (home() / "first-back.res").string());
    EXPECT_NE(firstBack.find("Both\n :default \"from a\"\n :german \"aus a\"\n"), std::string::npos)
        << firstBack;
    EXPECT_EQ(FileKeys(db.get(), second.c_str()), (std::vector<std::string> {"Other", "Both"}));
    int32_t file = 0, ordinal = 0;
    ASSERT_EQ(GetResDefinition(db.get(), "Both", &file, &ordinal), 1);
    EXPECT_EQ(file, InternResFileName(db.get(), second.c_str(), 0));
    // Both is the second key of b.res. Numbering starts at 1, so the next free place is 3, and a
    // file the database does not know gets 1.
    EXPECT_EQ(ordinal, 2);
    EXPECT_EQ(NextIdLineNo(db.get(), file), 3);
    EXPECT_EQ(NextIdLineNo(db.get(), 99), 1);

    // An empty entry leaves a language's text; a non-empty one replaces all of them.
    struct Add {
        // The rows build on each other, as all of them change the same key. The empty text first
        // leaves "o", then "new" replaces it, and finally the replace flag lets an empty text take
        // the place of "new". Changing the order changes the expected results.
        const char* text;
        int32_t replace;
        std::vector<std::string> after;
    } adds[] = {
        {"", 0, {"o"}},
        {"new", 0, {"new"}},
        {"", 1, {""}},
    };
    for (const Add& a : adds) {
        ResAddResourceInfo(db.get(), "Other", "", "default", "", a.text, second.c_str(), 1, 3, 0, 0,
                           a.replace);
        EXPECT_EQ(View(db.get())["Other"].texts["default_"], a.after) << a.text << a.replace;
    }
    char name[40];
    int32_t imperial = GetOrAddLangArch(db.get(), "default", "imperial")->id;
    EXPECT_STREQ(LangArchDisplayName(db.get(), imperial, name, sizeof name), "default(imperial)");
    // An unknown id gives an empty name and not an error.
    EXPECT_STREQ(LangArchDisplayName(db.get(), 999, name, sizeof name), "");
    // The qualifier win32 means the plain language, so both spellings share one id.
    EXPECT_EQ(LangArchId(db.get(), "default", "win32"), LangArchId(db.get(), "default", ""));
    // Ids are the smallest free ones.
    EXPECT_EQ(LangArchIdByKey(db.get(), "default_"), 1);
    // The two files name default, german and english, so the qualified language added above takes
    // the fourth id.
    EXPECT_EQ(imperial, 4);
}

TEST_F(ResDbTest, LanguageOrderAndInheritance)
{
    // The file names the language to fall back to. A line starting with # is skipped, and of
    // several words the first counts, so swiss falls back to german and not to english.
    WriteBytes(languageFolder("swiss") / "inheritlang.res",
               "# first word counts\ngerman english\n");
    WriteBytes(languageFolder("english") / "inheritlang.res", "german\n");
    WriteBytes(languageFolder("german") / "inheritlang.res", "english\n");  // a loop
    std::string path = Write("l.res", "K :german \"g\" :klingon \"k\" :default \"d\" "
                                      ":english(imperial) \"i\" :default(imperial) \"di\" "
                                      ":swiss \"s\" :english \"e\"\n");
    DbPtr db = Load({path});
    std::vector<std::string> shown;
    // langOrderList holds positions in ascending order, and langOrder turns a position into a
    // language id. The positions may have gaps. english(imperial) has texts in the file but does
    // not appear in the list.
    for (int32_t position : *db->langOrderList) {
        char name[40];
        shown.emplace_back(LangArchDisplayName(db.get(), db->langOrder[position], name, 40));
    }
    EXPECT_EQ(shown, (std::vector<std::string> {"default", "default(imperial)", "english", "german",
                                                "klingon", "swiss"}));
    EXPECT_EQ(*db->langOrderList, (std::vector<int32_t> {0, 1, 2, 5, 20, 21}));

    auto id = [&](const char* language) { return LangArchId(db.get(), language, ""); };
    int32_t next = 0;
    EXPECT_EQ(FollowLangInherit(db.get(), id("swiss"), &next), 1);
    EXPECT_EQ(next, id("german"));
    // klingon has no fall-back file and therefore goes to default.
    EXPECT_EQ(FollowLangInherit(db.get(), id("klingon"), &next), 1);
    EXPECT_EQ(next, id("default"));
    // default ends the chain: the result is 0 and next is the language itself, so a loop that
    // follows the chain stops on the result.
    EXPECT_EQ(FollowLangInherit(db.get(), id("default"), &next), 0);
    EXPECT_EQ(next, id("default"));
    // english -> german -> english would go round: one side of it is refused and reported.
    EXPECT_TRUE(Reported("language inheritance loop"));
    // Which of the two links is refused is left open; it is enough that they do not both hold,
    // because following them would then never end.
    int32_t a = 0, b = 0;
    FollowLangInherit(db.get(), id("english"), &a);
    FollowLangInherit(db.get(), id("german"), &b);
    EXPECT_FALSE(a == id("german") && b == id("english"));

    struct Added {
        // The rows run in order on one database. The fourth row creates french, which the fifth
        // and sixth rely on. Result 0 means done, and the others name the reason for a refusal: 2
        // for a language that exists, 3 for one that is unknown and not marked as new, 4 for a
        // base that is unknown or would close a loop.
        const char* language;
        const char* base;
        int32_t isNew;
        int32_t result;
    } added[] = {
        {"german", "default", 1, 2},   // exists already
        {"french", "default", 0, 3},   // unknown, not new
        {"french", "nowhere", 1, 4},   // unknown base
        {"french", "english", 1, 0},   // made, falls back to english
        {"klingon", "french", 0, 0},   // fall-back changed
        {"english", "klingon", 0, 4},  // klingon -> french -> english: a loop, refused
    };
    for (const Added& c : added)
        EXPECT_EQ(AddResLanguage(db.get(), c.language, "", c.base, "", c.isNew), c.result)
            << c.language << " " << c.base;
    EXPECT_EQ(FollowLangInherit(db.get(), id("french"), &next), 1);
    EXPECT_EQ(next, id("english"));
    EXPECT_EQ(FollowLangInherit(db.get(), id("klingon"), &next), 1);
    EXPECT_EQ(next, id("french"));
}

TEST_F(ResDbTest, CopyingALanguageIntoAnother)
{
    std::string path =
        Write("c.res", "A :default \"a\" :english \"ea\"\nB :default \"b\"\nC :english \"ec\"\n");
    DbPtr db = Load({path});
    // The target has to be known to the database before anything can be copied into it. Copying a
    // language onto itself or into an unknown one gives 3.
    GetOrAddLangArch(db.get(), "swiss", "");
    int32_t file = InternResFileName(db.get(), path.c_str(), 0);
    EXPECT_EQ(CopyResLanguage(db.get(), "english", "", "english", "", file), 3);
    EXPECT_EQ(CopyResLanguage(db.get(), "english", "", "martian", "", file), 3);
    EXPECT_EQ(CopyResLanguage(db.get(), "english", "", "swiss", "", file), 0);
    DbView view = View(db.get());
    EXPECT_EQ(view["A"].texts["swiss_"], std::vector<std::string> {"ea"});
    // B has no english text, so no swiss entry is made for it, not even an empty one.
    EXPECT_EQ(view["B"].texts.count("swiss_"), 0u);
    EXPECT_EQ(view["C"].texts["swiss_"], std::vector<std::string> {"ec"});
    EXPECT_EQ(FileKeys(db.get(), path.c_str()), (std::vector<std::string> {"A", "B", "C"}));
}

TEST_F(ResDbTest, DifferencesAndImport)
{
    std::string mainPath = Write("m.res", "Same :default \"s\"\nChanged :default \"old\" :german "
                                          "\"alt\"\nKept :default \"keep\"\n");
    std::string newPath =
        Write("n.res", "'{' '\\344'\nSame :default \"s\"\nChanged :default \"new\" :german "
                       "\"neu\"\nKept :default \"other\"\nAdded :german \"dazu\"\n");
    DbPtr main = Load({mainPath});
    // Loads the new file under the name of the main one and compares the two databases. The last
    // argument asks for the comparison itself, which diffsComputed confirms.
    DbPtr diff(NewResDbForDiff(main.get(), newPath.c_str(), mainPath.c_str(), 1));
    ASSERT_EQ(diff->diffsComputed, 1);
    auto id = [&](const char* language) { return LangArchId(diff.get(), language, ""); };
    // Keys whose texts agree get no entry, so looking for Same finds nothing, while Changed has
    // one entry for each of its two languages.
    EXPECT_EQ(diff->diffs->count("Same"), 0u);
    EXPECT_EQ((*diff->diffs)["Changed"].size(), 2u);
    // The entries are found by the language id of the new database and carry the matching id of
    // the main one, because the same language can have different ids in the two.
    EXPECT_EQ((*diff->diffs)["Changed"][id("german")].langId, LangArchId(main.get(), "german", ""));
    // Switches off one difference so that the import leaves this text alone. Kept must then still
    // read "keep" afterwards.
    SetResDiffEnabled(diff.get(), "Kept", id("default"), 0);
    EXPECT_EQ(IsResDiffEnabled(diff.get(), "Kept", id("default")), 0);
    EXPECT_EQ(IsResDiffEnabled(diff.get(), "Added", id("german")), 1);  // no difference recorded

    ImportResDiffs(diff.get(), main.get(), mainPath.c_str());
    DbView view = View(main.get());
    EXPECT_EQ(view["Changed"].texts, (Texts {{"default_", {"new"}}, {"german_", {"neu"}}}));
    EXPECT_EQ(view["Kept"].texts, (Texts {{"default_", {"keep"}}}));
    EXPECT_EQ(view["Added"].texts, (Texts {{"german_", {"dazu"}}}));
    // The new key goes after the file's last key; the others keep their places.
    EXPECT_EQ(FileKeys(main.get(), mainPath.c_str()),
              (std::vector<std::string> {"Same", "Changed", "Kept", "Added"}));
    // The constant is octal, the same number as the \344 in the new file: the import brings over
    // the file's letter translation along with the texts.
    EXPECT_EQ((*GetFileCharTrans(main.get(), 1))['{'], 0344);

    // Nothing is imported before differences were computed.
    DbPtr bare(NewResDb());
    LoadResFileIntoDb(bare.get(), newPath.c_str(), mainPath.c_str(), 0);
    DbPtr other = Load({mainPath});
    ImportResDiffs(bare.get(), other.get(), mainPath.c_str());
    EXPECT_EQ(View(other.get())["Changed"].texts["default_"], std::vector<std::string> {"old"});

    // One language of a file stored as another.
    DbPtr swiss(NewResDbForDiffInLanguage(main.get(), newPath.c_str(), mainPath.c_str(), "german",
                                          "swiss", 1));
    // The german texts of the new file appear under swiss, and its default texts are left out.
    // Same has no german text and so is missing altogether.
    EXPECT_EQ(View(swiss.get())["Changed"].texts, (Texts {{"swiss_", {"neu"}}}));
    EXPECT_EQ(View(swiss.get()).count("Same"), 0u);
}

// ---- Macros ----

class ResMacroTest : public ResDbTest {
protected:
    // Adds texts that cover the special cases of macro expansion: a text naming itself, two naming
    // each other, a chain of 40, and a title that exists in both ZR and ZRMain.
    void SetUp() override
    {
        ResDbTest::SetUp();
        WriteBytes(languageFolder("swiss") / "inheritlang.res", "english\n");
        std::string text = "Name :default \"World\" :english \"Earth\"\n"
                           "OnlyEnglish :english \"english text\"\n"
                           "Self :default \"a $Self b\"\n"
                           "LoopA :default \"x $LoopB\"\nLoopB :default \"y $LoopA\"\n"
                           "Apo :default \"it's\"\n"
                           "Word :default \"Hauptwort\"\n"
                           "Unit :default \"mm\"\n"
                           "Greeting :default \"Hello $Name\"\n"
                           "Swiss :swiss \"s\"\n";
        // Each text names the next, K0 giving "k0 $K1" and so on. The chain has to be longer than
        // kResMacroDepthMax, or the depth limit would never be reached.
        for (int i = 0; i < 40; ++i)
            text += "K" + std::to_string(i) + " :default \"k" + std::to_string(i) + " $K" +
                    std::to_string(i + 1) + "\"\n";
        text += "/ZR\nTitle :default \"ZR title\"\n"
                "/ZRMain\nTitle :default \"Main $Title\"\nUser :default \"uses $Title\"\n";
        path_ = Write("macros.res", text);
        db_ = Load({path_});
    }
    void TearDown() override
    {
        // The database is freed before the base class takes down what was set up for it.
        db_.reset();
        ResDbTest::TearDown();
    }
    struct Result {
        std::string text;
        int32_t expanded;
        int32_t error;
    };
    // Expands with a fresh set of used keys per call. The expansion records the keys it has taken
    // there, and one left over from an earlier call would make a macro look like a loop.
    Result Expand(const char* text, const char* language = "default", const char* pkg = "",
                  int32_t size = kResMacroBufferSize)
    {
        // The X filling keeps an untouched buffer from passing as an empty text, and the expansion
        // is told a size one below the real one.
        std::vector<char> out(size_t(size) + 1, 'X');
        StrHash* used = NewHash(16);
        Result r;
        // A start value of -1 shows when no error code was stored.
        r.error = -1;
        r.expanded = ExpandResMacros(db_.get(), pkg, text, LangArchId(db_.get(), language, ""),
                                     out.data(), size, used, &r.error);
        DeleteStrHash(used);
        r.text = out.data();
        return r;
    }
    std::string path_;
    DbPtr db_;
};

TEST_F(ResMacroTest, ExpansionCases)
{
    // The expected result of the depth limit: as many texts as the limit allows, then the next
    // macro left as typed. It is built from the constant, so it follows when the limit changes.
    std::string deep;
    for (int i = 0; i < kResMacroDepthMax; ++i) deep += "k" + std::to_string(i) + " ";
    deep += "$K" + std::to_string(kResMacroDepthMax);
    struct Case {
        // Macros without a text stay as typed. A number after # is converted only at the start of
        // a text: "#1.5" becomes "1 500 mm", using the separators and unit from the settings.
        // Between single quotes that start with # nothing is replaced; in other quotes an
        // apostrophe from the text gets a backslash. A bad octal escape or a lone $ ends the
        // output at that place, which is why "bad " and "lone " are all that remains.
        const char* text;
        const char* language;
        const char* pkg;
        std::string expected;
        // Set to 1 only when a macro was replaced; converting a number or an escape alone leaves
        // it 0.
        int32_t expanded;
        int32_t error;
    } cases[] = {
        {"$Name and `Word", "default", "", "World and hauptwort", 1, kResMacroOk},
        {"$Name", "english", "", "Earth", 1, kResMacroOk},
        {"$OnlyEnglish", "swiss", "", "english text", 1, kResMacroOk},  // through inheritance
        {"$OnlyEnglish", "default", "", "$OnlyEnglish", 0, kResMacroOk},
        {"$Nothing here", "default", "", "$Nothing here", 0, kResMacroOk},
        // Every use of a key expands, as the loader expands it.
        {"$Unit x $Unit", "default", "", "mm x mm", 1, kResMacroOk},
        {"$Greeting!", "default", "", "Hello World!", 1, kResMacroOk},
        // A text that refers to itself expands once; the reference back stays.
        {"$Self", "default", "", "a $Self b", 1, kResMacroLoop},
        {"a $Self b", "default", "", "a a $Self b b", 1, kResMacroLoop},
        {"$LoopA", "default", "", "x y $LoopA", 1, kResMacroLoop},
        // A package's text may take its parent's text of the same key.
        {"$Title", "default", "ZRMain", "Main ZR title", 1, kResMacroOk},
        {"$User", "default", "ZRMain", "uses Main ZR title", 1, kResMacroOk},
        {"$K0", "default", "", deep, 1, kResMacroTooDeep},
        {"#1.5 m", "default", "", "1 500 mm m", 0, kResMacroOk},
        {"#0 m", "default", "", "#0 m", 0, kResMacroOk},
        {"#inf m", "default", "", "#inf m", 0, kResMacroOk},
        {"at #1.5", "default", "", "at #1.5", 0, kResMacroOk},
        {"'#$Name' $Name", "default", "", "'#$Name' World", 1, kResMacroOk},
        {"'$Apo' $Apo", "default", "", "'it\\'s' it's", 1, kResMacroOk},
        {"a\\tb\\101\\\\", "default", "", "a\tbA\\", 0, kResMacroOk},
        {"bad \\19 octal", "default", "", "bad ", 0, kResMacroBadOctal},
        {"lone $ sign", "default", "", "lone ", 0, kResMacroNoIdent},
    };
    for (const Case& c : cases) {
        Result r = Expand(c.text, c.language, c.pkg);
        EXPECT_EQ(r.text, c.expected) << c.text << " in " << c.language;
        EXPECT_EQ(r.expanded, c.expanded) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

TEST_F(ResMacroTest, OutputLimit)
{
    // "Hello World" has 11 characters.
    struct Case {
        // The size includes the terminator. With 12 the 11 characters just fit but the buffer
        // already counts as full, so the first size without an error is 13. With 6 the macro
        // itself is cut to "$Gree", which names no text.
        int32_t size;
        std::string expected;
        int32_t error;
    } cases[] = {
        {13, "Hello World", kResMacroOk},
        {12, "Hello World", kResMacroFull},
        {10, "Hello Wor", kResMacroFull},
        {6, "$Gree", kResMacroFull},  // the text itself is cut to the buffer first
        {1, "", kResMacroOk},
    };
    for (const Case& c : cases) {
        Result r = Expand("$Greeting", "default", "", c.size);
        EXPECT_EQ(r.text, c.expected) << c.size;
        EXPECT_EQ(r.error, c.error) << c.size;
    }
    // A text longer than the buffer is reported and cut.
    Result r = Expand("abcdefghij", "default", "", 5);
    // Size 5 leaves room for four characters and the terminator.
    EXPECT_EQ(r.text, "abcd");
    EXPECT_FALSE(Reports().empty());
}

TEST_F(ResMacroTest, LookupsAndExpandedValues)
{
    StrHash* used = NewHash(16);
    // Kept in a variable because the second lookup below is compared by address: it has to return
    // this very pointer, not a copy of the name.
    const char* ident = "Name";
    int32_t english = LangArchId(db_.get(), "english", "");
    EXPECT_STREQ(ResourceStr2FromResData(db_.get(), "", ident, english, used), "Earth");
    EXPECT_TRUE(IsStrHashKey(used, "Name"));
    // The key is used now: the identifier itself comes back.
    EXPECT_EQ(ResourceStr2FromResData(db_.get(), "", ident, english, used), ident);
    DeleteStrHash(used);
    // swiss falls back to english and finds the text. default has nothing to fall back to, so the
    // same key gives null.
    EXPECT_STREQ(LookupResText(db_.get(), "OnlyEnglish", LangArchId(db_.get(), "swiss", "")),
                 "english text");
    EXPECT_EQ(LookupResText(db_.get(), "OnlyEnglish", LangArchId(db_.get(), "default", "")),
              nullptr);

    struct Case {
        const char* key;
        const char* language;
        int32_t found;
        // The raw text is given only when the language has one of its own and is empty when it was
        // inherited. The expanded text follows the language asked for: Greeting comes from
        // default, yet its $Name becomes Earth for english.
        const char* raw;
        const char* expanded;
    } cases[] = {
        {"Greeting", "default", 1, "Hello $Name", "Hello World"},
        // Inherited from "default": its macros take the language's own texts.
        {"Greeting", "english", 1, "", "Hello Earth"},
        {"OnlyEnglish", "swiss", 1, "", "english text"},
        {"OnlyEnglish", "default", 0, "", ""},
    };
    for (const Case& c : cases) {
        ResData* data = GetResDataFromAllResData(db_.get(), c.key, nullptr, 0);
        ASSERT_NE(data, nullptr);
        char out[200];
        // The start values make it visible when a result was not written; the set of used keys is
        // new for each row so that no row affects the next.
        const char* raw = nullptr;
        int32_t entry = -1, expanded = -1;
        StrHash* keys = NewHash(16);
        EXPECT_EQ(GetResValueExpanded(db_.get(), data, &GetSomeResInfo(data)->langs,
                                      LangArchId(db_.get(), c.language, ""), &entry, &raw, out,
                                      sizeof out, &expanded, keys),
                  c.found)
            << c.key << c.language;
        DeleteStrHash(keys);
        EXPECT_STREQ(raw, c.raw) << c.key << c.language;
        EXPECT_STREQ(out, c.expanded) << c.key << c.language;
    }
}

TEST_F(ResMacroTest, ReferencesAreRecorded)
{
    // Lists the keys whose texts use the given key. A key that nothing refers to may have no table
    // at all, which counts as an empty list.
    auto refBy = [&](const char* key) {
        std::vector<std::string> keys;
        ResData* data = GetResDataFromAllResData(db_.get(), key, nullptr, 0);
        if (data && data->refBy)
            for (const auto& [k, where] : *data->refBy) keys.push_back(k);
        return keys;
    };
    EXPECT_EQ(refBy("Name"), std::vector<std::string> {"Greeting"});
    // References are recorded through the whole expansion: ZRMainUser uses $Title, which takes
    // ZRMainTitle, whose own $Title climbs to ZRTitle. So ZRMainUser is listed here although it
    // never names the ZR title directly.
    EXPECT_EQ(refBy("ZRTitle"), (std::vector<std::string> {"ZRMainTitle", "ZRMainUser"}));
    // A package's text that takes its parent's text passes through its own key first.
    EXPECT_EQ(refBy("ZRMainTitle"), (std::vector<std::string> {"ZRMainTitle", "ZRMainUser"}));
    EXPECT_EQ(refBy("Self"), std::vector<std::string> {"Self"});
    EXPECT_EQ(refBy("Unit"), std::vector<std::string> {});
    ResData* name = GetResDataFromAllResData(db_.get(), "Name", nullptr, 0);
    // The reference records the file and position of the text that contains the macro, not those
    // of the text it names.
    const ResRef& where = name->refBy->at("Greeting");
    int32_t file = 0, ordinal = 0;
    GetResDefinition(db_.get(), "Greeting", &file, &ordinal);
    EXPECT_EQ(where.fileId, file);
    EXPECT_EQ(where.idLineNo, ordinal);
}

// ---- The list of resource files ----

TEST_F(ResDbTest, LoadedFilesAreListedOnceAndTheCleanupFreesTheList)
{
    std::string a = Write("la.res", "A :default \"a\"\n");
    std::string b = Write("lb.res", "B :default \"b\"\n");
    ASSERT_EQ(LoadResFile(a.c_str(), 0), 1);
    ASSERT_EQ(LoadResFile(b.c_str(), 0), 1);
    // Loads the first file again, this time for one language. It is already listed, so the count
    // stays at 2.
    ASSERT_EQ(LoadResFileInLanguage(a.c_str(), "german"), 1);
    ASSERT_NE(GetResFileList(), nullptr);
    EXPECT_EQ(CountSeq(GetResFileList()), 2);
    // Builds a database from the file list alone, which shows that the list keeps enough to find
    // the files again.
    DbPtr db(NewResDbFromLoadedFiles());
    EXPECT_EQ(View(db.get())["B"].texts["default_"], std::vector<std::string> {"b"});
    EXPECT_EQ(View(db.get())["A"].file, a);
    BasicCleanup();
    EXPECT_EQ(GetResFileList(), nullptr);
    // Sets the basics up again after the cleanup, since the code that follows, including the
    // fixture's own teardown, expects them.
    BasicInit();
}

// ---- Dumps ----

const char kDocFile[] = "Door :default \"Open the door\"\n"
                        "KeyOLDRETRANSLATE :default \"Old text\"\n"
                        "Ok :default \"OK\"\n"
                        "Count :default \"12 items\"\n"
                        "Done :default \"Finished\" :german \"Fertig\"\n"
                        "Ref :default \"$Door\"\n"
                        "Colour :default \"Colour\" :english \"Colour (en)\"\n"
                        "Width :default \"Width 1200 mm\"\n"
                        "Layout :default \"Box.w 10\"\n"
                        "Hello :default \"Hello there\" :swiss \"Hallo\"\n";

// Adds what the dump of untranslated texts needs: a letter table for the default language, a swiss
// language that falls back to english, and a console whose output is collected in a string.
class DocRsTest : public ResDbTest {
protected:
    void SetUp() override
    {
        ResDbTest::SetUp();
        std::string letters;
        // Writes one line per letter, pairing the capital with its small form and marking both as
        // alpha.
        for (char c = 'A'; c <= 'Z'; ++c)
            letters += std::string("'") + c + "','" + char(c - 'A' + 'a') + "' : alpha\n";
        WriteBytes(languageFolder("default") / "sort.res", letters);
        // The cached table has to go before the settings are loaded again, or the sort file just
        // written would not be seen.
        FreeSortCache();
        LoadLanguageSettings("default");
        WriteBytes(languageFolder("swiss") / "inheritlang.res", "english\n");
        Console().clear();
        ZrSetConsoleLogDir(dirText().c_str());
        ZrSetConsoleSink(&Show);
    }
    void TearDown() override
    {
        // The hooks reach the test's database through editorDb, so they are removed before that
        // pointer is cleared.
        SetDocRsEditorHooks(nullptr);
        ZrSetConsoleSink(nullptr);
        ZrSetConsoleLogDir(nullptr);
        editorDb = nullptr;
        ResDbTest::TearDown();
    }
    static std::string& Console()
    {
        static std::string text;
        return text;
    }
    // Answers the number of characters taken, which is the whole piece.
    static int Show(const char* text, size_t length)
    {
        Console().append(text, length);
        return int(length);
    }
    // The list is newly made for the caller, who has to delete it.
    static strseq* List(const std::vector<const char*>& names)
    {
        strseq* s = NewStrSeq(4);
        for (const char* name : names) AppendStrSeq(s, name);
        return s;
    }
    // Static because the editor hooks are plain functions: a lambda without captures can reach
    // these but no local variable of a test.
    static inline ResDb* editorDb = nullptr;
    static inline int32_t parsed = 0, showRef = 0;
};

TEST_F(DocRsTest, EditorExport)
{
    std::string path = Write("doc.res", kDocFile);
    DbPtr db = Load({path});
    const std::string head = "\nDocRs: Missing language: ";
    const std::string file = "\nDocRs: File name= " + path + "\n\n";
    // A key is listed when it lacks a text in a missing language, and gets an empty entry to be
    // filled in. Done drops out for german because it has "Fertig" but appears for swiss, where
    // Hello drops out instead. Ref, Width and Layout consist mainly of macros or numbers and
    // appear only with parsed and showRef set, Ref then with its macro expanded. Without an editor
    // there is no database to list, so just the heading is left.
    struct Case {
        const char* name;
        std::vector<const char*> missing, show;
        int32_t parsed, showRef;
        bool editor;
        std::string expected;
    } cases[] = {
        {"plain",
         {"german"},
         {"english"},
         0,
         0,
         true,
         head + "german\n\n" + file + "Door\n :default \"Open the door\"\n :german \"\"\n\n" +
             "Colour\n :default \"Colour\"\n :english \"Colour (en)\"\n :german \"\"\n\n" +
             "Hello\n :default \"Hello there\"\n :german \"\"\n\n"},
        // Texts made chiefly of macros and numbers too, written expanded.
        {"parsed and references",
         {"german"},
         {},
         1,
         1,
         true,
         head + "german\n\n" + file + "Door\n :default \"Open the door\"\n :german \"\"\n\n" +
             "Ref\n :default \"Open the door\"\n :german \"\"\n\n" +
             "Colour\n :default \"Colour\"\n :german \"\"\n\n" +
             "Width\n :default \"Width 1200 mm\"\n :german \"\"\n\n" +
             "Layout\n :default \"Box.w 10\"\n :german \"\"\n\n" +
             "Hello\n :default \"Hello there\"\n :german \"\"\n\n"},
        // A language whose texts come through inheritance still gets its empty entries.
        {"inherited",
         {"swiss"},
         {"english", "swiss"},
         0,
         0,
         true,
         head + "swiss\n\n" + file + "Door\n :default \"Open the door\"\n :swiss \"\"\n\n" +
             "Done\n :default \"Finished\"\n :swiss \"\"\n\n" +
             "Colour\n :default \"Colour\"\n :english \"Colour (en)\"\n :swiss \"\"\n\n"},
        {"no editor", {"german"}, {}, 0, 0, false, head + "german\n\n"},
    };
    for (const Case& c : cases) {
        editorDb = db.get();
        parsed = c.parsed;
        showRef = c.showRef;
        // Lives for one round of the loop only; the next round or TearDown replaces the pointer
        // before anything could use it again.
        DocRsEditorHooks hooks {[] { return editorDb; }, [] { return parsed; },
                                [] { return showRef; }};
        SetDocRsEditorHooks(c.editor ? &hooks : nullptr);
        strseq* missing = List(c.missing);
        strseq* show = List(c.show);
        std::string out = (dir() / "doc.txt").string();
        EXPECT_EQ(DocRsToFile(out.c_str(), show, missing), 1) << c.name;
        EXPECT_EQ(ReadBytes(out), c.expected) << c.name;
        EXPECT_EQ(CountSeq(show), int(c.show.size()));  // the caller's list stays as it was
        DeleteStrSeq(missing);
        DeleteStrSeq(show);
    }
    // A file that cannot be written leaves nothing behind.
    strseq* missing = List({"german"});
    std::string nowhere = (dir() / "no" / "such" / "doc.txt").string();
    // The folder does not exist, so the file cannot be opened and the result is 0. The list of
    // languages to show may be null.
    EXPECT_EQ(DocRsToFile(nowhere.c_str(), nullptr, missing), 0);
    DeleteStrSeq(missing);
}

TEST_F(DocRsTest, DeveloperReport)
{
    std::string path = Write("doc.res", kDocFile);
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    // Drops anything printed while loading, so that the comparison sees the report alone.
    Console().clear();
    DocRsReport();
    // Without the editor the texts come from the files loaded so far. The rules differ a little
    // from the export: Width is listed here, while Ref and Layout are not.
    EXPECT_EQ(Console(), "\nDocRs: Missing language: german\n\n\nDocRs: File name= " + path +
                             "\n\nDoor\n :default \"Open the door\"\n :german \"\"\n\n" +
                             "Colour\n :default \"Colour\"\n :german \"\"\n\n" +
                             "Width\n :default \"Width 1200 mm\"\n :german \"\"\n\n" +
                             "Hello\n :default \"Hello there\"\n :german \"\"\n\n");
    // The report must leave the program's language as it was, and an ordinary lookup still has to
    // give the default text.
    EXPECT_STREQ(GetRsLanguage(), "default");
    EXPECT_STREQ(GetRs("", "Done"), "Finished");
}

}  // namespace
}  // namespace locale_test
