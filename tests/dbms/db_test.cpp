// Table databases: the text format read and written back byte for byte (plain and scrambled),
// damaged files, the run-time lookup tables with their compiled copies, package fall-back and the
// export of a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/dbms/compiled.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/dbtext.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"
#include "tests/support/app_paths.h"
#include "tests/support/report_capture.h"

namespace {

// The shipped data tree of the repository.
std::filesystem::path ShippedHome()
{
    // Under Wine, drive Z: stands by default for the root of the host's file system, so a macro
    // path that starts with a slash becomes a full path a Windows program can open.
    return std::filesystem::path(std::string("Z:") + ZR_SHIPPED_HOME);
}

// A database as the writer lays it out (hand-written from the format, not produced by the code).
const char kShelvesDb[] = "/StdCommon\n"
                          "@VERSION 100\n"
                          "\n"
                          "((TABLE Shelves)\n"
                          " (SCHEMA ((STR title (visible false))\n"
                          "          (INT depth)\n"
                          "          (MONEY price)\n"
                          "          (BOOL stock)))\n"
                          " (SIZE 3)\n"
                          " (TUPLES\n"
                          "  (\"Gable \\\"A\\\" 35\" 35 1234567.5 true)\n"
                          "  (\"Shelf\" -40 0.25 false)\n"
                          "  (\"Rail\" 0 89.9 true)))\n";

// The code under test keeps its tables, packages, current binding and list of editable databases
// for the whole process, so each test works in its own folder and TearDown frees what it
// registered. Without that, a table T of package P from one test would still answer in the next.
class DbTest : public ReportCapture {
protected:
    DbTest() : ReportCapture("db") { }
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_pkg.exe";
    // The program's path variables point into the test's own folder.
    void SetUp() override
    {
        ReportCapture::SetUp();
        // A failed assertion here makes gtest skip the test body, while TearDown still runs and
        // removes a key that was written only in part.
        ASSERT_TRUE(WriteAppPaths(kAppPaths, {{"ZR_HOME", dirText()}, {"ZR_BASE", dirText()}}));
    }
    void TearDown() override
    {
        // The registry outlives the process, so the key has to go here. Otherwise a later run
        // would still find path variables that point into this test's folder.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        FreeAllDbs();
        FreeDbBinding();
        FreePkgInfo();
        DeleteEditableDbs();
        ReportCapture::TearDown();
    }
    std::string Path(const char* name) const { return (dir() / name).string(); }
    void Write(const char* name, const std::string& bytes) const
    {
        // Binary mode keeps "\n" as one byte. In text mode Windows would write "\r\n", and the
        // byte comparisons and size limits in the tests would no longer hold. The unnamed stream
        // closes at the end of the statement, so the file is complete before the next call opens
        // it.
        std::ofstream(dir() / name, std::ios::binary) << bytes;
    }
    std::string Read(const char* name) const
    {
        // A file that can't be opened gives an empty string and no failure of its own. Tests that
        // index into the result therefore check its size first.
        std::ifstream in(dir() / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Some report names the message at the file's line.
    static bool ReportedAtLine(const std::string& message, const std::string& file, int line)
    {
        // Damage can cause follow-up reports, so a match anywhere in the list is enough. This
        // doesn't show that the message came just once; ReportedOnce is used where that matters.
        for (size_t i = 0; i < Reports().size(); i++)
            if (ReportedAt(i, message, file, line)) return true;
        return false;
    }
};

TEST_F(DbTest, PlainFileReadsAndWritesBackByteForByte)
{
    Write("shelves.db", kShelvesDb);
    DBMSDatabase* db = DBMSOpenDb(Path("shelves.db").c_str());
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
    EXPECT_STREQ(db->packageName, "StdCommon");
    EXPECT_STREQ(DBMSGetDbAttribute(db, "VERSION"), "100");
    DBMSTable* table = DBMSFindTable(db, "Shelves");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->tuples.size(), 3u);
    EXPECT_FALSE(DBMSIsVisible(table->schema[0]));
    DBMSTuple* shelf = DBMSFindTupleByKey(table, "Shelf");
    int32_t depth = 0;
    double price = 0;
    EXPECT_TRUE(DBMSGetInt(table, shelf, "depth", &depth));
    EXPECT_EQ(depth, -40);
    // The key is looked up in its decoded form: the file holds \"A\" with backslashes, the tuple
    // holds the bare quotes.
    EXPECT_TRUE(DBMSGetFloat(table, DBMSFindTupleByKey(table, "Gable \"A\" 35"), "price", &price));
    // 1234567.5 has an exact binary form, so comparing without a tolerance is right.
    EXPECT_EQ(price, 1234567.5);

    // Set by hand, because only reading has happened so far and the check after the save needs a
    // flag that can be seen to drop back to 0.
    db->modified = 1;
    EXPECT_EQ(DBMSWriteDb(db), 1);
    EXPECT_EQ(db->modified, 0);
    // Byte equality also covers what the getters above don't show: the escaped quotes, the hidden
    // column's option, the indentation, the SIZE line and 89.9 written without rounding digits,
    // though it has no exact binary form.
    EXPECT_EQ(Read("shelves.db"), kShelvesDb);
    EXPECT_FALSE(std::filesystem::exists(dir() / "shelves.db.tmp"));
    DBMSDeleteDb(db);
}

TEST_F(DbTest, ScrambledFileKeepsItsHeaderPlainAndReadsBackTheSame)
{
    Write("shelves.db", kShelvesDb);
    DBMSDatabase* db = DBMSOpenDb(Path("shelves.db").c_str());
    ASSERT_NE(db, nullptr);
    // The attribute itself switches the scrambling on: the next save writes the body XORed, and
    // the reader learns from the plain header line that it has to undo this.
    DBMSPutDbAttribute(db, "Crypt", "true");
    ASSERT_EQ(DBMSWriteDb(db), 1);
    DBMSDeleteDb(db);

    std::string scrambled = Read("shelves.db");
    // Attribute lines are written in name order.
    std::string header = "/StdCommon\n@Crypt true\n@VERSION 100\n";
    ASSERT_EQ(scrambled.compare(0, header.size(), header), 0);
    size_t body = header.size();
    // Everything after the attribute lines is the plain layout XORed with the key.
    std::string plainBody =
        std::string(kShelvesDb).substr(std::string(kShelvesDb).find("\n\n((") + 1);
    // The search above lands on the newline that ends the VERSION line, and one further is the
    // blank line, so the expected body starts with "\n((TABLE". XOR changes no length, so the
    // sizes must agree; stopping here if they don't keeps the loop from reading past the end of
    // the scrambled text.
    ASSERT_EQ(scrambled.size() - body, plainBody.size());
    for (size_t i = 0; i < plainBody.size(); i++)
        ASSERT_EQ(static_cast<uint8_t>(scrambled[body + i]),
                  static_cast<uint8_t>(plainBody[i] ^ kDbCryptKey))
            << i;

    DBMSDatabase* again = DBMSOpenDb(Path("shelves.db").c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
    EXPECT_STREQ(DBMSGetDbAttribute(again, "Crypt"), "true");
    EXPECT_EQ(DBMSFindTable(again, "Shelves")->tuples.size(), 3u);
    // Saving again without touching the attribute must give the same bytes, which shows that the
    // Crypt setting was read back and that the scrambling depends on nothing but the content.
    ASSERT_EQ(DBMSWriteDb(again), 1);
    EXPECT_EQ(Read("shelves.db"), scrambled);
    DBMSDeleteDb(again);
}

TEST_F(DbTest, TranslationsAndEscapesSurviveTheRoundTrip)
{
    // The doubled backslashes reach the file as single ones, so the reader sees octal escapes:
    // \344 is 3*64 + 4*8 + 4 = 228 = 0xE4 and \101 is 65, the letter A. The translation form
    // stands before the package line.
    const char text[] = "(STRING-TRANSLATIONS\n ('{' '\\344'))\n\n/StdCommon\n\n((TABLE T)\n "
                        "(SCHEMA ((STR k)\n          (STR v)))\n"
                        " (SIZE 2)\n (TUPLES\n  (\"a{\" \"x\\\\y\\101\")))\n";
    Write("tr.db", text);
    DBMSDatabase* db = DBMSOpenDb(Path("tr.db").c_str());
    ASSERT_NE(db, nullptr);
    const char* value = nullptr;
    DBMSTable* table = DBMSFindTable(db, "T");
    ASSERT_TRUE(DBMSGetStr(table, table->tuples[0], "k", &value));
    // The file's "a{" becomes two characters on reading, because the table at its head maps '{' to
    // byte 0xE4.
    EXPECT_STREQ(value, "a\xE4");
    ASSERT_TRUE(DBMSGetStr(table, table->tuples[0], "v", &value));
    EXPECT_STREQ(value, "x\\yA");
    ASSERT_EQ(DBMSWriteDb(db), 1);
    DBMSDeleteDb(db);
    DBMSDatabase* again = DBMSOpenDb(Path("tr.db").c_str());
    ASSERT_NE(again, nullptr);
    // The earlier table belonged to the deleted database, so the table and the value are both
    // fetched anew from the reopened one.
    table = DBMSFindTable(again, "T");
    ASSERT_TRUE(DBMSGetStr(table, table->tuples[0], "k", &value));
    EXPECT_STREQ(value, "a\xE4");
    DBMSDeleteDb(again);
}

// One damaged file with the message it must give and the line, counted from 1, where that message
// must be placed. The pointers are borrowed: the strings behind the long-token case have to
// outlive the loop.
struct DamagedCase {
    const char* name;
    const char* text;
    const char* message;
    int line;
};

TEST_F(DbTest, DamagedFilesGiveALocatedErrorAndNoCrash)
{
    // The length has to stay above kDbWordMax, or the token is not cut and the expected message
    // never comes.
    std::string longWord(300, 'w');
    const std::string longMessage =
        "token too long, cut to '" + longWord.substr(0, kDbWordMax) + "'";
    const std::string longToken =
        "/P\n((TABLE " + longWord + ")\n (SCHEMA ((STR k) (INT v)))\n (SIZE 2)\n (TUPLES))\n";
    const DamagedCase cases[] = {
        {"noschema", "/P\n((TABLE T)\n (SIZE 2)\n (TUPLES (\"a\" 1)))\n", "SCHEMA expected", 3},
        {"truncated",
         "/P\n((TABLE T)\n (SCHEMA ((STR k) (INT v)))\n (SIZE 2)\n (TUPLES\n  (\"a\" 1)\n  (\"b\"",
         "unexpected end of file", 7},
        {"badint",
         "/P\n((TABLE T)\n (SCHEMA ((STR k) (INT v)))\n (SIZE 2)\n (TUPLES\n  (\"a\" x)))\n",
         "int expected", 6},
        {"stray", "/P\n\n(FOO)\n", "db unexpected character 'F' (ascii 70)", 3},
        {"badtype",
         "/P\n((TABLE T)\n (SCHEMA ((STR k) (DATE v)))\n (SIZE 2)\n (TUPLES\n  (\"a\")))\n",
         "invalid db type DATE", 6},
        {"longtoken", longToken.c_str(), longMessage.c_str(), 2},
        {"zerobyte",
         "/P\n((TABLE T)\n (SCHEMA ((STR k) (INT v)))\n (SIZE 2)\n (TUPLES\n  (\"a\\000b\" 1)))\n",
         "zero byte in string", 6},
        {"cutsize", "/P\n((TABLE T)\n (SCHEMA ((STR k) (INT v)))\n (SIZ", "unexpected end of file",
         4},
        {"cuttable", "/P\n\n((TAB", "unexpected end of file", 3},
        {"cutform", "/P\n(STRING-TRANSL", "unexpected end of file", 2},
        {"cutcommand", "/P\n@VERSION 10", "unexpected end of file", 2},
        {"cutbool",
         "/P\n((TABLE T)\n (SCHEMA ((STR k) (BOOL v)))\n (SIZE 2)\n (TUPLES\n  (\"a\" tr",
         "unexpected end of file", 6},
    };
    for (const DamagedCase& c : cases) {
        Reports().clear();
        std::string file = std::string(c.name) + ".db";
        Write(file.c_str(), c.text);
        DBMSDatabase* db = DBMSOpenDb(Path(file.c_str()).c_str());
        // Even a badly damaged file gives a database object, not null, so the caller still has to
        // delete it.
        ASSERT_NE(db, nullptr) << c.name;
        // The guard around the first report matters here: the check can fail because nothing was
        // reported, and then there is no element 0 to print.
        EXPECT_TRUE(ReportedAtLine(c.message, Path(file.c_str()), c.line))
            << c.name << ": " << (Reports().empty() ? "" : Reports()[0]);
        DBMSDeleteDb(db);
        // The run-time reader gives the same reports for the same file.
        Reports().clear();
        // Both readers name the same file and line, so the list had to be emptied first; otherwise
        // the editor reader's report would satisfy the check for this one.
        OpenDataBase(Path(file.c_str()).c_str());
        EXPECT_TRUE(ReportedAtLine(c.message, Path(file.c_str()), c.line)) << "runtime " << c.name;
    }
}

TEST_F(DbTest, SizeHintsBeyondTheFileOrTheLimitAreReportedAndIgnored)
{
    // Each entry fails in its own way: too large for 32 bits, within 32 bits but far too large,
    // negative, larger than the file has bytes, and digits followed by a letter.
    const char* const sizes[] = {"99999999999", "2000000000", "-5", "4000", "2x"};
    int index = 0;
    for (const char* size : sizes) {
        Reports().clear();
        // Each size gets its own file. "-5" and "2x" give texts of equal length, so under one name
        // a compiled copy kept from one round could pass as fresh in the next.
        std::string name = "size" + std::to_string(index++) + ".db";
        std::string text = std::string("/P\n((TABLE T)\n (SCHEMA ((STR k) (INT v)))\n (SIZE ") +
                           size + ")\n (TUPLES\n  (\"a\" 1)\n  (\"b\" 2)))\n";
        Write(name.c_str(), text);
        // The upper limit is the smaller of kDbSizeMax and the file's length in bytes. The text
        // for "4000" is 86 bytes long, so unless kDbSizeMax is lower the message ends in "(0 to
        // 86)". The size is quoted as written, so an overflowed number would not match.
        std::string message = std::string("table size ") + size + " out of range (0 to " +
                              std::to_string(std::min<size_t>(kDbSizeMax, text.size())) + ")";
        if (std::string(size) == "2x") message = "int expected";
        DBMSDatabase* db = DBMSOpenDb(Path(name.c_str()).c_str());
        ASSERT_NE(db, nullptr) << size;
        EXPECT_TRUE(ReportedOnce(message, Path(name.c_str()), 4))
            << size << ": " << (Reports().empty() ? "" : Reports()[0]);
        EXPECT_EQ(DBMSFindTable(db, "T")->sizeHint, 0) << size;
        // The size is just a hint: with it dropped to 0, both tuples must still be read.
        EXPECT_EQ(DBMSFindTable(db, "T")->tuples.size(), 2u) << size;
        DBMSDeleteDb(db);
        Reports().clear();
        OpenDataBase(Path(name.c_str()).c_str());
        EXPECT_TRUE(ReportedOnce(message, Path(name.c_str()), 4)) << "runtime " << size;
    }
}

TEST_F(DbTest, MissingValueKeepsTheLaterCellsInTheirColumns)
{
    // The second value is no string: reported, and in developer mode the reading goes on.
    Write("gap.db", "/P\n((TABLE T)\n (SCHEMA ((STR k) (STR s) (INT n) (MONEY m)))\n (SIZE 2)\n"
                    " (TUPLES\n  (\"a\" 7 5)))\n");
    DBMSDatabase* db = DBMSOpenDb(Path("gap.db").c_str());
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(Reported("string expected"));
    DBMSTable* table = DBMSFindTable(db, "T");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->tuples.size(), 1u);
    DBMSTuple* tuple = table->tuples[0];
    const char* text = nullptr;
    int32_t n = 0;
    double m = 0;
    ASSERT_TRUE(DBMSGetStr(table, tuple, "s", &text));
    EXPECT_STREQ(text, "");
    ASSERT_TRUE(DBMSGetInt(table, tuple, "n", &n));
    // The 7 was refused as a string for s, which got an empty text, but it was not used up: it
    // fills n, and the 5 then fills m. Had the reader skipped the bad token, n would hold 5 and m
    // would have nothing left to read.
    EXPECT_EQ(n, 7);
    ASSERT_TRUE(DBMSGetFloat(table, tuple, "m", &m));
    EXPECT_EQ(m, 5.0);
    DBMSDeleteDb(db);
}

TEST_F(DbTest, TruncatedFileKeepsTheTuplesReadSoFar)
{
    Write(
        "cut.db",
        "/P\n((TABLE T)\n (SCHEMA ((STR k) (INT v)))\n (SIZE 2)\n (TUPLES\n  (\"a\" 1)\n  (\"b\"");
    DBMSDatabase* db = DBMSOpenDb(Path("cut.db").c_str());
    ASSERT_NE(db, nullptr);
    // Only the row "a" is complete. Whether the cut row "b" is kept as a partial tuple is left
    // open, hence at least one and not exactly one.
    EXPECT_GE(DBMSFindTable(db, "T")->tuples.size(), 1u);
    DBMSDeleteDb(db);
}

TEST_F(DbTest, FailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    // The folders in this path don't exist, which is what makes the save fail; creating the
    // database in memory doesn't need them.
    DBMSDatabase* db = DBMSNewDb("StdCommon", Path("missing/folder/x.db").c_str());
    DBMSNewAttribute(DBMSNewTable(db, "T", 2), "STR", "k");
    db->modified = 1;
    EXPECT_EQ(DBMSWriteDb(db), 0);
    // If the failed save cleared the flag, the changes would count as stored and could be lost
    // without a warning.
    EXPECT_EQ(db->modified, 1);
    EXPECT_TRUE(Reported("Can't save database"));
    DBMSDeleteDb(db);
}

TEST_F(DbTest, RuntimeTablesAreFoundThroughThePackageAndItsParent)
{
    PkgClass* main = NewPkgClass("DravikMain", nullptr);
    PutPkg("DravikMain", NewPkg(main));
    // DravikQ5 gets no table of its own here; its class names main as parent, and that link is
    // what lets the lookups below succeed.
    PutPkg("DravikQ5", NewPkg(NewPkgClass("DravikQ5", main)));
    std::ifstream shipped(ShippedHome() / "dravik/res/main/price.db", std::ios::binary);
    ASSERT_TRUE(shipped.good());
    std::stringstream bytes;
    bytes << shipped.rdbuf();
    // The shipped file is copied first, because opening a database writes a compiled copy beside
    // the text, and the shipped tree must stay as it is.
    Write("price.db", bytes.str());
    OpenDataBase(Path("price.db").c_str());
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
    EXPECT_DOUBLE_EQ(GetTupleFLOAT("DravikQ5", "PriceList", "402.090.21", "price"), 159.0);
    EXPECT_STREQ(GetTupleSTR("DravikMain", "PriceList", "405.090.52", "comment"),
                 "Clothes rail 90 cm, chrome");
    // Both finders answer with the package that was asked, DravikQ5, although the table is reached
    // through its parent DravikMain.
    EXPECT_STREQ(FindTuplePkg("DravikQ5", "PriceList", "401.120.15"), "DravikQ5");
    EXPECT_STREQ(FindTablePkg("DravikQ5", "PriceList"), "DravikQ5");
    EXPECT_EQ(FindTuplePkg("DravikQ5", "PriceList", "999.999.99"), nullptr);
    // Asking whether a tuple exists is silent: the unknown key above gave null and no report. The
    // getters below do report it.
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);

    // The 0.0 can't be told from a real price of zero, so the reports are the only sign that the
    // key is unknown. One miss gives two of them, for the tuple and for the attribute.
    EXPECT_EQ(GetTupleFLOAT("DravikQ5", "PriceList", "999.999.99", "price"), 0.0);
    EXPECT_TRUE(
        Reported("no such tuple  dbName: (DravikQ5)  table: (PriceList)  tuple: (999.999.99)"));
    EXPECT_TRUE(Reported("no such FLOAT attribute"));
    Reports().clear();
    EXPECT_EQ(GetTupleSTR("DravikMain", "PriceList", "401.120.15", "article"),
              nullptr);  // the key has no cell
    EXPECT_TRUE(Reported("no such STR attribute"));

    // The keys as the file lists them, in byte order.
    std::vector<std::string> listed;
    const std::string text = bytes.str();
    // The search pattern is five characters long (newline, two blanks, bracket, quote), so the key
    // starts at at + 5 and runs to the next quote. This relies on the file's fixed indentation and
    // on keys without escaped quotes.
    for (size_t at = text.find("\n  (\""); at != std::string::npos;
         at = text.find("\n  (\"", at + 1))
        listed.push_back(text.substr(at + 5, text.find('"', at + 5) - at - 5));
    std::sort(listed.begin(), listed.end());
    // Guards front() and back() below: if the file's layout changed, the search would find nothing
    // and the list would be empty.
    ASSERT_GT(listed.size(), 12u);
    HashSet* keys = GetTupleKeys("DravikMain", "PriceList");
    NameList* sorted = GetSortedKeys(keys);
    ASSERT_EQ(sorted->count, static_cast<int32_t>(listed.size()));
    EXPECT_EQ(sorted->names[0], listed.front());
    EXPECT_EQ(sorted->names[sorted->count - 1], listed.back());
    DeleteNameList(sorted);
    DeleteHashSetItems(keys);  // frees the copies and the set
}

TEST_F(DbTest, AttributeGivenTwiceIsReportedAndKeepsTheColumnsApart)
{
    Write("twice.db", "/P\n((TABLE T)\n (SCHEMA ((STR k) (INT n) (STR s) (FLOAT n)))\n (SIZE 2)\n"
                      " (TUPLES\n  (\"a\" 7 \"x\" 2.5)))\n");
    OpenDataBase(Path("twice.db").c_str());
    EXPECT_TRUE(Reported("attribute defined twice  dbName: (P)  table: (T)  attribute: (n)"));
    Reports().clear();
    // The first n wins: 7 and not 2.5. The second n still takes up its place in each row, so s
    // reads "x" from the third value.
    EXPECT_EQ(GetTupleINT("P", "T", "a", "n"), 7);
    EXPECT_STREQ(GetTupleSTR("P", "T", "a", "s"), "x");
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(DbTest, CompiledCopyIsReusedWhileTheTextIsUnchangedAndDroppedWhenStale)
{
    const std::string before =
        "/P\n((TABLE T)\n (SCHEMA ((STR k) (INT v) (STR s) (MONEY m) (BOOL b)))\n (SIZE 2)\n"
        " (TUPLES\n  (\"a\" -7 \"x\" 12.5 0)))\n";
    Write("c.db", before);
    OpenDataBase(Path("c.db").c_str());
    // Opening the text has also written the compiled copy, and 0 means that the copy matches the
    // file's present time and size.
    ASSERT_EQ(IsCompiledDbStale(Path("c.db").c_str()), 0);
    EXPECT_EQ(GetTupleINT("P", "T", "a", "v"), -7);

    // Same size and time, other content: the copy answers, so the text was not read.
    auto stamp = std::filesystem::last_write_time(dir() / "c.db");
    std::string after = before;
    // "-8" is as long as "-7", so the size stays equal and only the time could give the change
    // away; that is set back below.
    after.replace(after.find("-7"), 2, "-8");
    Write("c.db", after);
    std::filesystem::last_write_time(dir() / "c.db", stamp);
    // Drops the tables from memory, so that the next open has to go to disk and shows which of the
    // two files it trusts.
    FreeAllDbs();
    OpenDataBase(Path("c.db").c_str());
    EXPECT_EQ(GetTupleINT("P", "T", "a", "v"), -7);
    EXPECT_STREQ(GetTupleSTR("P", "T", "a", "s"), "x");
    EXPECT_EQ(GetTupleFLOAT("P", "T", "a", "m"), 12.5);
    EXPECT_EQ(GetTupleINT("P", "T", "a", "b"), 0);

    // A new time makes the copy stale: the text is read and a new copy written.
    std::filesystem::last_write_time(dir() / "c.db", stamp + std::chrono::seconds(10));
    EXPECT_EQ(IsCompiledDbStale(Path("c.db").c_str()), 1);
    FreeAllDbs();
    OpenDataBase(Path("c.db").c_str());
    EXPECT_EQ(GetTupleINT("P", "T", "a", "v"), -8);
    EXPECT_EQ(IsCompiledDbStale(Path("c.db").c_str()), 0);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(DbTest, DamagedCompiledCopyFallsBackToTheText)
{
    Write("d.db",
          "/P\n((TABLE T)\n (SCHEMA ((STR k) (INT v)))\n (SIZE 2)\n (TUPLES\n  (\"a\" 3)))\n");
    OpenDataBase(Path("d.db").c_str());
    std::string copy = Read("d.dbo");
    // Makes sure that byte 20, overwritten below, exists.
    ASSERT_GT(copy.size(), 28u);
    // A table count far beyond the file's length, then a cut copy.
    std::string huge = copy;
    // Five big-endian words precede the table count, so byte 20 is its highest byte: a count of 1
    // becomes 0x7F000001, over two thousand million tables. A reader that reserved memory by it
    // would fail before noticing the end of the file.
    huge[20] = '\x7f';
    for (const std::string& damaged : {huge, copy.substr(0, copy.size() - 3)}) {
        Write("d.dbo", damaged);
        // The loader takes the text's name but reads only the copy, and null means refused.
        // OpenDataBase then turns to the text, where the 3 is still intact.
        EXPECT_EQ(LoadDataBase(Path("d.db").c_str()), nullptr);
        FreeAllDbs();
        OpenDataBase(Path("d.db").c_str());
        EXPECT_EQ(GetTupleINT("P", "T", "a", "v"), 3);
    }
    RemoveCompiledDb(Path("d.db").c_str());
    EXPECT_FALSE(std::filesystem::exists(dir() / "d.dbo"));
    RemoveCompiledDb(Path("d.db").c_str());  // a missing copy is harmless
}

TEST_F(DbTest, CompiledCopyWithAColumnOutsideTheCellsIsRefused)
{
    // A copy laid out by hand: big-endian words, names and texts with a scrambled length word.
    std::string copy;
    auto word = [&copy](uint32_t v) {
        // The shifts run 24, 16, 8, 0, so the highest byte goes first whatever the machine's own
        // byte order is.
        for (int i = 3; i >= 0; i--) copy += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto text = [&](const std::string& t) {
        // The whole length word is XORed with the key, but each character only with its low byte,
        // as the cast cuts off the rest.
        word(static_cast<uint32_t>(t.size()) ^ kDbCryptKey);
        for (char c : t) copy += static_cast<char>(c ^ kDbCryptKey);
    };
    const auto buildWith = [&](uint8_t sColumn, uint8_t nColumn) {
        copy.clear();
        word(0x08327562);
        word(8);
        word(0);
        word(0);  // the time, a real
        word(0);  // the size
        word(1);  // one table
        text("T");
        word(0x0799B7CD);
        text("P");
        word(3);  // types: k STR, s STR, n INT
        text("k");
        copy += '\x01';
        text("s");
        copy += '\x01';
        text("n");
        copy += '\x02';
        // Two and not three: k is the key and has no cell, so the valid columns are 0 and 1.
        word(2);  // columns
        text("s");
        copy += static_cast<char>(sColumn);
        text("n");
        copy += static_cast<char>(nColumn);
        word(0);  // no value attributes in the tuples' order
        word(1);  // one tuple
        text("a");
        Write("col.dbo", copy);
        // No col.db is written in this test; the loader works from the copy alone, so the zero
        // time and size do no harm.
        return LoadDataBase(Path("col.db").c_str());
    };
    // The control case: since this layout is accepted, the refusals below can only come from the
    // column bytes, the one thing that differs.
    StrHash* good = buildWith(0, 1);
    ASSERT_NE(good, nullptr);
    // The caller owns what the loader returns. The table has to be freed first, as it is found
    // through the hash that is deleted next.
    FreeDbTable(reinterpret_cast<DbTable*>(GetStrHash(good, "T")));
    DeleteStrHash(good);
    // Two cells, so a column 5 lies outside them; one column for both lets the text be freed as a
    // number.
    for (auto [s, n] : {std::pair<uint8_t, uint8_t> {5, 1}, {0, 0}, {0xFF, 1}})
        EXPECT_EQ(buildWith(s, n), nullptr) << int(s) << " " << int(n);
}

TEST_F(DbTest, ExportWritesMoneyInFullAndKeepsRowsWhole)
{
    Write("shelves.db", kShelvesDb);
    DBMSLoadCurrentDB(Path("shelves.db").c_str());
    ASSERT_NE(DBMSGetCurrentDb(), nullptr);
    DBMSSetCurrentTableName("Shelves");
    DBMSTable* table = DBMSGetCurrentTable();
    // A tab or line break inside a cell would split the row in a tab-separated file, so the export
    // must turn each into a blank.
    DBMSPutStr(table, table->tuples[2], "title", "Rail\twith\ntab");
    ASSERT_EQ(DBMSExportCurrentTable(Path("out.txt").c_str()), 1);
    std::string text = Read("out.txt");
    // Carriage returns are taken out, so the comparison holds whether lines end in "\n" or "\r\n".
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // The price must come out as 1234567.5; a six-digit general format would shorten it to
    // 1.23457e+06. Booleans are exported as 1 and 0, not as the words used in the database text.
    EXPECT_EQ(text,
              "Gable \"A\" 35\t35\t1234567.5\t1\nShelf\t-40\t0.25\t0\nRail with tab\t0\t89.9\t1\n");
    DBMSSetCurrentTableName(nullptr);
}

TEST_F(DbTest, EditableDatabasesAreListedOnce)
{
    RegisterEditableDb("DravikMain", "Prices", "a.db");
    RegisterEditableDb("DravikMain", "Prices", "a.db");
    RegisterEditableDb("DravikMain", "Other", "a.db");
    // The second call repeats package, label and file and adds nothing. The third shares the
    // package and file but has another label, so it counts, at index 1 after "Prices".
    EXPECT_EQ(CountEditableDbs(), 2);
    EXPECT_STREQ(GetEditableDbLabel(1), "Other");
    DBMSLoadCurrentDB(Path("none.db").c_str());
    // A load that fails must leave no current database, so callers have to check for null before
    // using it.
    EXPECT_EQ(DBMSGetCurrentDb(), nullptr);
    EXPECT_TRUE(Reported("Can't open the database"));
}

}  // namespace
