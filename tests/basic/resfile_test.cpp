// Resource files: the text grammar, the entry choice per language, unit and platform, the
// compiled copies (reuse, staleness, unwritable copies) and on-demand files.
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/basic/file.h"
#include "kernel/basic/iobuf.h"
#include "tests/basic/locale_fixture.h"

namespace locale_test {
namespace {

// Only the top bit is set, so the value is negative as an int32_t. It is written unsigned and cast
// because 0x80000000 doesn't fit a signed 32-bit literal. The grammar test reads it back to see
// that a file's flags survive with that bit.
const int32_t kKernelFlags = static_cast<int32_t>(0x80000000u);

// Each test puts resource files into res/draw of the installation, loads them and looks texts up.
// Most tests then look at the compiled copy that the load leaves beside the text file. Two pieces
// of state decide what a load does: the string tables, emptied by ForgetStrings, and the compile
// flag, put back to 0 with SetResCompile when a test wants a copy to be read.
class ResFileTest : public LocaleTest {
protected:
    void SetUp() override
    {
        LocaleTest::SetUp();
        // Packages form a chain, root "" to "ZR" to "ZRMain", and each parent is put before its
        // child. A text's full key is the package name and the key run together: "Greeting" in
        // "ZRMain" is stored as "ZRMainGreeting".
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("ZRMain", "ZR");
        // Separators "," and " ", millimetres, and the case pair H/h for backquote macros.
        WriteLanguage("default", "',' \" \"", "", "'H','h'", "\"Jan\"", "2 0 0 0");
    }

    // Copies a data file into res/draw of the test's installation; answers its path.
    std::string Install(const char* name)
    {
        std::filesystem::path to = home() / "res" / "draw" / name;
        std::filesystem::create_directories(to.parent_path());
        // Overwriting lets a test install the same name again without an error.
        std::filesystem::copy_file(SourceFolder(ZR_BASIC_TEST_DATA) / name, to,
                                   std::filesystem::copy_options::overwrite_existing);
        return to.string();
    }
    std::string Write(const char* name, const std::string& text)
    {
        std::filesystem::path to = home() / "res" / "draw" / name;
        WriteBytes(to, text);
        return to.string();
    }
    // Stem and language are joined without a separator, so "grammar" and "german" give
    // res/draw/grammargerman.rso. Each language therefore has a copy of its own beside the text
    // file.
    std::filesystem::path Copy(const char* stem, const char* language) const
    {
        return home() / "res" / "draw" / (std::string(stem) + language + ".rso");
    }
    // Switches the language and its settings, as the control panel does.
    static void UseLanguage(const char* language)
    {
        SetRsLanguage(language);
        LoadLanguageSettings(language);
    }
    // Empties the tables as a restart would and puts the same packages as SetUp. Without this, a
    // lookup after the second load could be answered by a text left from the first. Tests that
    // stay in one language go on without choosing it again.
    static void ForgetStrings()
    {
        FreeRsTables();
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("ZRMain", "ZR");
    }
};

// One lookup and its result. The key is the full one, package name included, because GetRsIn takes
// no package.
struct Expected {
    const char* key;
    const char* text;  // null: the key gets nothing
};

void ExpectTexts(const char* language, const Expected* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const char* text = GetRsIn(cases[i].key, language);
        if (cases[i].text) {
            EXPECT_STREQ(text, cases[i].text) << language << " " << cases[i].key;
        } else {
            // The text is streamed only when the check fails, and then it is not null.
            EXPECT_EQ(text, nullptr) << language << " " << cases[i].key << " = " << text;
        }
    }
}

TEST_F(ResFileTest, GrammarInTheDefaultLanguage)
{
    UseLanguage("default");
    std::string path = Install("grammar.res");
    // The folder and the rest of the path are passed separately, and the rest starts with its own
    // slash. The joined text is the name under which the flags are asked for below.
    ASSERT_EQ(LoadResFileIn(homeText_.c_str(), "/res/draw/grammar.res", kKernelFlags), 1);
    const Expected cases[] = {
        {"Plain", "root text"},
        {"Tilde", "a=b~c"},
        {"ZRMainTitle", "Main window"},
        {"ZRMainGreeting", "Welcome to Main window!"},
        {"ZRMainUnknown", "costs $Nothing here"},
        {"ZRMainQuoted", "'it\\'s' and it's"},
        {"ZRMainEscapes", "tab\there\nnew line AB \"q\" back\\slash"},
        {"ZRMainLength", "width 1 500 mm"},
        {"ZRMainQuotedHash", "'#1.5' stays"},
        {"ZRMainNoNumber", "# alone"},
        {"ZRMainOnlyEnglish", nullptr},
        {"ZRMainSized", "metric size"},
        {"ZRMainPlatform", "any"},
        {"ZRMainMeasured", nullptr},
    };
    // The length shows the language settings at work: 1500 mm is grouped with the blank from SetUp
    // and gets the unit suffix, giving "1 500 mm".
    ExpectTexts("default", cases, std::size(cases));
    // The same text as "ZRMainGreeting" above, now found by package and key in the current
    // language.
    EXPECT_STREQ(GetRs("ZRMain", "Greeting"), "Welcome to Main window!");
    EXPECT_EQ(GetResFileFlags((homeText_ + "/res/draw/grammar.res").c_str()), kKernelFlags);
    // Flags belong to the path as it was spelled for the load. Install's spelling of the same file
    // differs, so it answers 0.
    EXPECT_EQ(GetResFileFlags(path.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(Copy("grammar", "default")));
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// The title "Hauptfenster" appears in the greeting as "hauptfenster": the backquote macro lowers H
// through the case pair H/h. An entry that exists for English only leaves no text under German,
// not even the English one.
TEST_F(ResFileTest, GrammarInGermanTakesGermanEntriesAndLowersBackquoteMacros)
{
    UseLanguage("german");
    Install("grammar.res");
    ASSERT_EQ(LoadResFileIn(homeText_.c_str(), "/res/draw/grammar.res", 0), 1);
    const Expected cases[] = {
        {"Plain", "root text"},  // a "default" entry is stored under the language asked for
        {"ZRMainTitle", "Hauptfenster"}, {"ZRMainGreeting", "Willkommen im hauptfenster!"},
        {"ZRMainOnlyEnglish", nullptr},  {"ZRMainPlatform", "any"},
    };
    ExpectTexts("german", cases, std::size(cases));
    EXPECT_TRUE(std::filesystem::exists(Copy("grammar", "german")));
}

// Loads the same file twice, first under metric and then under imperial units, and names the
// language explicitly on each load.
TEST_F(ResFileTest, QualifiersFollowThePlatformAndTheMeasuringSystem)
{
    Install("grammar.res");
    UseLanguage("english");
    const Expected metric[] = {
        {"ZRMainOnlyEnglish", "english only"},
        {"ZRMainPlatform", "english windows"},
        {"ZRMainSized", "metric size"},
        {"ZRMainMeasured", nullptr},
        {"ZRMainMixed", nullptr},  // the later imperial entry replaces the plain one
        {"ZRMainLength", "width 1 500 mm"},
    };
    ASSERT_EQ(LoadResFileInLanguage((home() / "res/draw/grammar.res").string().c_str(), "english"),
              1);
    ExpectTexts("english", metric, std::size(metric));

    // The tables must be empty and the unit set before the second load, because unit qualifiers
    // and lengths are settled while a file is loaded, not when a text is looked up.
    ForgetStrings();
    SetDistUnit(kUnitFeetInch);
    const Expected imperial[] = {
        {"ZRMainSized", "imperial size"},
        {"ZRMainMeasured", "inches"},
        {"ZRMainMixed", "imperial english"},
        {"ZRMainLength", "width 4'11\""},
    };
    ASSERT_EQ(LoadResFileInLanguage((home() / "res/draw/grammar.res").string().c_str(), "english"),
              1);
    // 1500 mm is 4 feet (1219.2 mm) with 280.8 mm left, which is 11.06 inches, hence 4'11".
    ExpectTexts("english", imperial, std::size(imperial));
}

// The file has no entry for "swiss", so the languages in inheritlang.res are tried from left to
// right, and "default" comes after them. With "english german", Word gives "e"; with the order
// turned round it gives "g".
TEST_F(ResFileTest, InheritedLanguagesStandInInTheirOrder)
{
    UseLanguage("swiss");
    std::string path = Write("words.res", "Word :default \"d\" :english \"e\" :german \"g\"\n"
                                          "Other :default \"only default\"\n");
    WriteBytes(languageFolder("swiss") / "inheritlang.res", "# stand-ins\nenglish   german\n");
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    EXPECT_STREQ(GetRs("", "Word"), "e");
    EXPECT_STREQ(GetRs("", "Other"), "only default");

    ForgetStrings();
    // Only inheritlang.res changes between the loads, not words.res. The flag makes sure the texts
    // are chosen again from the text file instead of coming from the first copy.
    SetResCompile(1);
    WriteBytes(languageFolder("swiss") / "inheritlang.res", "german english\n");
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    EXPECT_STREQ(GetRs("", "Word"), "g");
}

TEST_F(ResFileTest, FreshCopyIsReadAndTouchedTextIsCompiledAgain)
{
    UseLanguage("default");
    std::string path = Install("grammar.res");
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    // A load that finds no usable copy raises the flag, and it stays raised for later loads. That
    // is why tests set it to 0 before they check whether a copy is reused.
    EXPECT_EQ(GetResCompile(), 1);  // there was no copy

    // The copy is what a fresh load reads: a text changed in the copy shows.
    std::string copy = ReadBytes(Copy("grammar", "default"));
    size_t at = copy.find("root text");
    ASSERT_NE(at, std::string::npos);
    // The replacement has the same nine bytes in length, so the rest of the copy keeps its place.
    // The text file itself is untouched, and the copy still counts as fresh.
    copy.replace(at, 9, "ROOT TEXT");
    WriteBytes(Copy("grammar", "default"), copy);
    ForgetStrings();
    SetResCompile(0);
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    // The flag still being 0 means nothing was compiled, and the capital letters below can only
    // come from the edited copy.
    EXPECT_EQ(GetResCompile(), 0);
    EXPECT_STREQ(GetRs("", "Plain"), "ROOT TEXT");
    EXPECT_STREQ(GetRs("ZRMain", "Greeting"), "Welcome to Main window!");

    // A changed text file makes the copy stale, and every later load compiles.
    std::ofstream(path, std::ios::app) << "Added :default \"new\"\n";
    // The flag is still 0 here, so the 1 found after the load was raised by the load itself.
    // Appending a line changes the file's size, whatever its time says.
    ForgetStrings();
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    EXPECT_EQ(GetResCompile(), 1);
    // The edit made in the copy is gone, because the texts came from the text file again.
    EXPECT_STREQ(GetRs("", "Plain"), "root text");
    EXPECT_STREQ(GetRs("ZRMain", "Added"), "new");  // the last prefix still applies
    // The copy was written anew and holds the appended entry as well.
    EXPECT_NE(ReadBytes(Copy("grammar", "default")).find("Added"), std::string::npos);
}

// Copies hold finished texts, with lengths already written out in a unit. A copy made in
// millimetres is therefore of no use in metres, although the text file has not changed: "1 500 mm"
// has to become "1,5 m".
TEST_F(ResFileTest, CopyMadeUnderAnotherUnitIsRebuilt)
{
    UseLanguage("default");
    std::string path = Install("grammar.res");
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    EXPECT_STREQ(GetRs("ZRMain", "Length"), "width 1 500 mm");

    ForgetStrings();
    // With the flag at 0, the load has to notice the change of unit by itself.
    SetResCompile(0);
    SetDistUnit(kUnitMetre);
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    EXPECT_EQ(GetResCompile(), 1);
    EXPECT_STREQ(GetRs("ZRMain", "Length"), "width 1,5 m");

    // Without the unit suffix (a narrow screen) the texts differ too.
    ForgetStrings();
    SetResCompile(0);
    SetUnitScreenWidth(800);
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    EXPECT_STREQ(GetRs("ZRMain", "Length"), "width 1,5");
}

// Time, size and language all match the text file, so the version number is left as the reason to
// reject the copy. If it were accepted, Plain would read "old copy".
TEST_F(ResFileTest, CopyOfAnOlderVersionIsRebuilt)
{
    UseLanguage("default");
    std::string path = Install("grammar.res");
    // A version 2 copy that matches the text file's time and size.
    SetBinFileMode(1);
    ASSERT_EQ(BinOpen(Copy("grammar", "default").string().c_str(), "wb"), 1);
    // The order matters: magic, version, time and size of the text file, language, then key and
    // text, and a closing byte 2.
    BinPutInt(kRsoMagic);
    BinPutInt(2);
    BinPutInt(int32_t(GetFileMTime(path.c_str())));
    BinPutInt(int32_t(GetFileSize(path.c_str())));
    BinPutStr("default");
    BinPutStr("Plain");
    BinPutStr("old copy");
    BinPutByte(2);
    // The copy must be closed before the load, which works with the same binary stream.
    BinClose();

    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    EXPECT_STREQ(GetRs("", "Plain"), "root text");
    std::string copy = ReadBytes(Copy("grammar", "default"));
    ASSERT_GE(copy.size(), 8u);
    // The rebuilt copy starts with the magic and then version 3, both with the high byte first.
    // The explicit length 8 is needed because the literal contains zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(copy.substr(0, 8), std::string("\x0B\xC4\x76\x98\x00\x00\x00\x03", 8));
}

// The load answers 1 and gives every text asked for, even though no copy can be stored. The folder
// standing in the copy's place is left alone.
TEST_F(ResFileTest, UnwritableCopyStillLoadsTheTexts)
{
    UseLanguage("default");
    std::string path = Install("grammar.res");
    // A folder where the copy should go: the copy cannot be written.
    std::filesystem::create_directories(Copy("grammar", "default"));
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    EXPECT_STREQ(GetRs("", "Plain"), "root text");
    EXPECT_STREQ(GetRs("ZRMain", "Title"), "Main window");
    EXPECT_TRUE(std::filesystem::is_directory(Copy("grammar", "default")));
}

// Each string in a copy is a byte 3, the characters and a zero; a byte 2 ends the file. The
// language comes first, then keys and values in turn. ReadResCopy takes such a file without the
// header that LoadResFile's copies carry.
TEST_F(ResFileTest, CopyWithoutHeaderIsReadAndBadCopyFails)
{
    const std::string good = std::string("\x03") + "german" + '\0' + "\x03" + "Key" + '\0' +
                             "\x03" + "value" + '\0' + "\x02";
    WriteBytes(dir() / "plain.rso", good);
    EXPECT_EQ(ReadResCopy((dir() / "plain.rso").string().c_str()), 1);
    // No language was chosen in this test: the text goes to the language named inside the copy.
    EXPECT_STREQ(GetRsIn("Key", "german"), "value");

    // After the language, a byte 7 stands where a string or the end must come, so reading stops
    // with an error.
    const std::string bad = std::string("\x03") + "german" + '\0' + "\x07";
    WriteBytes(dir() / "bad.rso", bad);
    EXPECT_EQ(ReadResCopy((dir() / "bad.rso").string().c_str()), 0);
    EXPECT_STREQ(BinLastError(), "Id expected");
}

// Loads inner.res the first time package "Other" is asked for, as a package's load step does.
std::string gInnerPath;
// Acts as the package load hook, which is called with a package's name. Other packages are
// ignored.
void LoadInnerOnce(const char* package)
{
    if (gInnerPath.empty() || strcmp(package, "Other") != 0) return;
    std::string path = gInnerPath;
    // The path is cleared before the load, not after it. inner.res itself works in package
    // "Other", so a call of this hook during that load finds the path empty and returns instead of
    // loading the file again without end.
    gInnerPath.clear();
    LoadResFile(path.c_str(), 0);
}

TEST_F(ResFileTest, CompilingAnotherFileInsideACompileKeepsBothCopiesWhole)
{
    UseLanguage("default");
    gInnerPath = Write("inner.res", "/Other\nName :default \"inner\"\nMore :default \"x\"\n");
    std::string outer = Write(
        "outer.res", "'~' '='\nFirst :default \"one\"\n/Other\nSecond :default \"$Name two\"\n"
                     "Third :default \"th~ree\"\nJunk :default \"x\"junk\n");
    SetRsPkgLoadHook(LoadInnerOnce);
    ASSERT_EQ(LoadResFile(outer.c_str(), 0), 1);
    // The hook is removed before the checks, so the lookups and the second load below cannot bring
    // in inner.res.
    SetRsPkgLoadHook(nullptr);
    EXPECT_STREQ(GetRs("Other", "Second"), "inner two");
    // The outer parse went on with its own translations, file name and lines.
    EXPECT_STREQ(GetRs("Other", "Third"), "th=ree");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(
        Reports()[0].find("The file " + outer + " is damaged at line 6: char is not expected"),
        std::string::npos)
        << Reports()[0];
    for (const char* stem : {"outer", "inner"}) {
        std::string copy = ReadBytes(Copy(stem, "default"));
        ASSERT_FALSE(copy.empty()) << stem;
        // The closing byte 2 shows that both copies were written to their end.
        EXPECT_EQ(copy.back(), '\x02') << stem;
    }
    EXPECT_FALSE(std::filesystem::exists(home() / "res/draw/outerdefault.rso.new"));
    // The outer copy alone gives every text again.
    ForgetStrings();
    SetResCompile(0);
    ASSERT_EQ(LoadResFile(outer.c_str(), 0), 1);
    EXPECT_EQ(GetResCompile(), 0);
    EXPECT_STREQ(GetRsIn("First", "default"), "one");
    // inner.res was not loaded this time; the macro was already expanded when the outer copy was
    // written.
    EXPECT_STREQ(GetRsIn("OtherSecond", "default"), "inner two");
    EXPECT_STREQ(GetRsIn("OtherThird", "default"), "th=ree");
}

// Three kinds of damage: a copy cut in half, one that lacks only its closing byte, and one that
// goes on with bytes that are no valid mark after its first 40.
TEST_F(ResFileTest, DamagedCopyBehindAGoodHeaderFallsBackToTheTextAndIsRebuilt)
{
    UseLanguage("default");
    std::string path = Install("grammar.res");
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    std::string good = ReadBytes(Copy("grammar", "default"));
    const std::string damaged[] = {good.substr(0, good.size() / 2), good.substr(0, good.size() - 1),
                                   good.substr(0, 40) + std::string("\x07\x07", 2)};
    for (const std::string& bytes : damaged) {
        WriteBytes(Copy("grammar", "default"), bytes);
        ForgetStrings();
        // With the flag at 0 the damaged copy is tried first, instead of being passed over for a
        // compile.
        SetResCompile(0);
        ASSERT_EQ(LoadResFile(path.c_str(), 0), 1) << bytes.size();
        EXPECT_STREQ(GetRs("ZRMain", "Title"), "Main window");
        EXPECT_STREQ(GetRs("", "Plain"), "root text");
        // Text file, language and unit are the same as before, so the rebuilt copy must equal the
        // first one byte for byte.
        EXPECT_EQ(ReadBytes(Copy("grammar", "default")), good);
    }
}

// Files of this opener take no bytes, as on a full disk: they are opened for reading only.
FILE* OpenRefusingWrites(const char* path, const char* mode)
{
    // A file opened for writing is created first, so that opening it succeeds and the failure
    // comes later, at the writes. Creating it also empties whatever was at that path.
    if (strchr(mode, 'w')) {
        if (FILE* made = fopen(path, "wb")) fclose(made);
    }
    return fopen(path, "rb");
}

TEST_F(ResFileTest, CopyThatCannotBeWrittenLeavesTheOldCopyInPlace)
{
    UseLanguage("default");
    std::string path = Install("grammar.res");
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    // The first load ran with the normal opener, so there is a whole copy to protect.
    std::string before = ReadBytes(Copy("grammar", "default"));
    ForgetStrings();
    SetBinStreamOpener(OpenRefusingWrites);
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);  // compiles: the flag is still set
    SetBinStreamOpener(nullptr);
    EXPECT_EQ(GetResCompile(), 1);
    EXPECT_STREQ(GetRs("ZRMain", "Title"), "Main window");
    // The opener empties any file it is asked to write. An unchanged old copy therefore shows that
    // the new one was begun under another name, and the next check that this file was removed.
    EXPECT_EQ(ReadBytes(Copy("grammar", "default")), before);
    EXPECT_FALSE(std::filesystem::exists(home() / "res/draw/grammardefault.rso.new"));
}

// A fault doesn't end a file: the entry keeps what could be read and the next line is parsed as
// usual. In "\19x" the 9 is no octal digit, so the escape ends after the 1 and "9x" remains. A
// lone "$" stays in the text.
TEST_F(ResFileTest, FormatErrorsAreReportedAndParsingGoesOn)
{
    UseLanguage("default");
    std::string path = Write("errors.res", "Octal :default \"\\19x\"\n"
                                           "Dollar :default \"cost $ 5\"\n"
                                           "Good :default \"fine\"\n"
                                           "Junk :default \"x\"junk\n");
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    std::string colon = Write("colon.res", "NoColon default \"y\"\n");
    ASSERT_EQ(LoadResFile(colon.c_str(), 0), 1);
    std::string tooLong = Write("long.res", "Long :default \"" + std::string(16400, 'a') + "\"\n");
    // Two ways to get a zero byte into a text: as an octal escape and as a raw byte in the file.
    // Both are reported and left out, so "ab" and "cd" remain.
    std::string zero = Write(
        "zero.res", std::string("Zero :default \"a\\000b\"\nRaw :default \"c") + '\0' + "d\"\n");
    ASSERT_EQ(LoadResFile(zero.c_str(), 0), 1);
    ASSERT_EQ(LoadResFile(tooLong.c_str(), 0), 1);
    // Each damaged file is told once, at its first fault, with its name and line; every fault
    // is in the error log.
    const std::string log = ReadBytes(dir() / "log.cfg");
    // The rows stand in the order of the loads, zero.res before long.res, because row i is
    // compared with report i. The logged column lists further faults of the same file, which
    // appear in the log but get no report of their own.
    const struct {
        const std::string& file;
        int line;
        const char* first;
        std::vector<const char*> logged;
    } files[] = {
        {path,
         1,
         "bad octal format (\\xxx where x in [0..7])",
         {"identifier expected", "char is not expected"}},
        {colon, 1, ":language expected", {}},
        {zero, 1, "zero byte in string", {}},
        {tooLong, 1, "string too long", {}},
    };
    // A fatal check, since the loop below indexes Reports() by row.
    ASSERT_EQ(Reports().size(), std::size(files));
    for (size_t i = 0; i < std::size(files); ++i) {
        const std::string told = "The file " + files[i].file + " is damaged at line " +
                                 std::to_string(files[i].line) + ": " + files[i].first + ".";
        // Position 0 means that the report starts with this sentence; more text may follow it.
        EXPECT_EQ(Reports()[i].find(told), 0u) << Reports()[i];
        EXPECT_NE(log.find(std::string("ERROR: ") + files[i].first), std::string::npos) << log;
        for (const char* fault : files[i].logged)
            EXPECT_NE(log.find(std::string("ERROR: ") + fault), std::string::npos) << log;
    }
    EXPECT_STREQ(GetRs("", "Zero"), "ab");
    EXPECT_STREQ(GetRs("", "Raw"), "cd");
    EXPECT_STREQ(GetRs("", "Good"), "fine");
    EXPECT_STREQ(GetRs("", "Dollar"), "cost $ 5");
    EXPECT_STREQ(GetRs("", "Octal"), "9x");
    EXPECT_STREQ(GetRs("", "Junk"), "x");
    ASSERT_NE(GetRsIn("Long", "default"), nullptr);
    // The text of 16400 letters is cut to the limit, not dropped.
    EXPECT_EQ(strlen(GetRsIn("Long", "default")), size_t(kResTextMax));
}

TEST_F(ResFileTest, UnwoundCompileClosesItsFilesAndLeavesNoCopy)
{
    UseLanguage("default");
    // A macro name longer than a lookup's key: in user mode its report unwinds out of the
    // compile (a damaged file alone does not).
    std::string path = Write("broken.res", "First :default \"one\"\nSecond :default \"$" +
                                               std::string(1003, 'A') + "\"\n");
    SetDeveloperMode(0, 0);
    // WithRecoveryPoint answers a value when the call inside was unwound, so this expects the load
    // not to return normally.
    EXPECT_TRUE(WithRecoveryPoint([&] { LoadResFile(path.c_str(), 0); }).has_value());
    // Developer mode is set again before the remaining checks and loads.
    SetDeveloperMode(1, 0);
    EXPECT_TRUE(Reported("buffer overwrite"));
    // Neither file is still open (an open file cannot be removed), and no copy with a header
    // that matches the text is left to be trusted at the next start.
    std::error_code error;
    EXPECT_FALSE(std::filesystem::exists(Copy("broken", "default")));
    // Removing a file that doesn't exist answers false without an error, so a copy that was never
    // left behind passes too.
    EXPECT_TRUE(std::filesystem::remove(Copy("broken", "default"), error) || !error)
        << error.message();
    EXPECT_TRUE(std::filesystem::remove(path, error)) << error.message();
    // The binary stream is free again: a good file compiles to a whole copy.
    std::string good = Write("good.res", "Plain :default \"fine\"\n");
    SetResCompile(1);
    ASSERT_EQ(LoadResFile(good.c_str(), 0), 1);
    ForgetStrings();
    // The second load must be satisfied by the copy alone: the flag stays 0 only if the copy was
    // whole.
    SetResCompile(0);
    ASSERT_EQ(LoadResFile(good.c_str(), 0), 1);
    EXPECT_EQ(GetResCompile(), 0);
    EXPECT_STREQ(GetRs("", "Plain"), "fine");
}

// Dropping a file's strings reads the text file as well, so the overlong macro name unwinds it in
// the same way as a load. Being able to remove the file afterwards shows that it was closed.
TEST_F(ResFileTest, UnwoundDropClosesTheFile)
{
    std::string path = Write("drop.res", "Second :default \"$" + std::string(1003, 'A') + "\"\n");
    SetDeveloperMode(0, 0);
    EXPECT_TRUE(WithRecoveryPoint([&] { DropResFileStrings(path.c_str()); }).has_value());
    SetDeveloperMode(1, 0);
    EXPECT_TRUE(Reported("buffer overwrite"));
    std::error_code error;
    EXPECT_TRUE(std::filesystem::remove(path, error)) << error.message();
}

TEST_F(ResFileTest, OnDemandFilesComeWithLanguageLoadsAndGoWithMinimize)
{
    UseLanguage("german");
    std::string path = Write("demand.res", "Extra :default \"d\" :german \"g\"\n");
    // A file that doesn't exist is refused with 0 when it is added, not later at a language load.
    EXPECT_EQ(AddOnDemandResFile((home() / "res/draw/missing.res").string().c_str(), 0), 0);
    ASSERT_EQ(AddOnDemandResFile(path.c_str(), 5), 1);
    EXPECT_EQ(GetResFileFlags(path.c_str()), 5);
    // Adding only notes the file and its flags; its texts come with the next LoadRsLanguage.
    EXPECT_EQ(GetRsIn("Extra", "german"), nullptr);
    LoadRsLanguage("german");
    EXPECT_STREQ(GetRsIn("Extra", "german"), "g");
    MinimizeRsLangStrings();
    EXPECT_EQ(GetRsIn("Extra", "german"), nullptr);
    // MinimizeRsLangStrings dropped the texts but not the note of the file, so the next language
    // load brings them back.
    LoadRsLanguage("german");
    EXPECT_STREQ(GetRsIn("Extra", "german"), "g");
}

TEST_F(ResFileTest, AnotherLanguageIsLoadedBesideTheCurrentOne)
{
    UseLanguage("default");
    std::string path = Install("grammar.res");
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    // The file was loaded for "default" only, yet it is remembered, and loading a language goes
    // through it again for that language. The current language and its texts stay as they were.
    LoadRsLanguage("german");
    EXPECT_STREQ(GetRsLanguage(), "default");
    EXPECT_STREQ(GetRsIn("ZRMainTitle", "german"), "Hauptfenster");
    EXPECT_STREQ(GetRs("ZRMain", "Title"), "Main window");
    EXPECT_TRUE(std::filesystem::exists(Copy("grammar", "german")));
    UnloadRsLanguage("german");
    EXPECT_FALSE(HasRsLanguageTable("german"));
}

TEST_F(ResFileTest, ReloadCompilesEveryKeptFileAgain)
{
    UseLanguage("default");
    std::string path = Install("grammar.res");
    ASSERT_EQ(LoadResFile(path.c_str(), 0), 1);
    SetResCompile(0);
    // The change is made in memory alone, so getting "root text" back shows that the reload
    // replaced what the tables held.
    PutRs("Plain", "default", strdup("changed in memory"));
    ReloadRsStrings();
    EXPECT_STREQ(GetRs("", "Plain"), "root text");
    // The flag is 0 after the reload, so later loads are not forced to compile.
    EXPECT_EQ(GetResCompile(), 0);
}

TEST_F(ResFileTest, ShippedKernelTextsLoadInEveryShippedLanguage)
{
    InstallShippedLanguages();
    std::filesystem::copy(SourceFolder(ZR_SHIPPED_HOME) / "res", home() / "res",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // The expected texts are in a single-byte character set, where \xDF is a sharp s and \xF6 an o
    // umlaut. The German message is split after \xF6 because the following "ff" would otherwise be
    // read as more hex digits.
    struct Case {
        const char* language;
        const char* quit;
        const char* caption;
        const char* colour;
        const char* notDrawing;     // a drawing file's message, looked up in the kernel's package
        const char* drawingFilter;  // the open dialog lists nothing without it
    } cases[] = {
        {"default", "Quit", "Dravik Design - Error", "White",
         "The file %s cannot be opened: it is not a Dravik Design drawing.",
         "Dravik drawings (*.zr)"},
        {"english", "Quit", "Dravik Design - Error", "White",
         "The file %s cannot be opened: it is not a Dravik Design drawing.",
         "Dravik drawings (*.zr)"},
        {"german", "Beenden", "Dravik Design - Fehler", "Wei\xDF",
         "Die Datei %s kann nicht ge\xF6"
         "ffnet werden: Sie ist keine Dravik Design-Zeichnung.",
         "Dravik-Zeichnungen (*.zr)"},
    };
    for (const Case& c : cases) {
        // Each language starts from empty tables, so no text of the language before can answer a
        // lookup.
        ForgetStrings();
        SetRsLanguage(c.language);
        ASSERT_EQ(LoadLanguageSettings(c.language), 1);
        ASSERT_EQ(LoadResFileIn(homeText_.c_str(), "/res/draw/common.res", kKernelFlags), 1);
        ASSERT_EQ(LoadResFileIn(homeText_.c_str(), "/res/draw/colors.res", kKernelFlags), 1);
        EXPECT_STREQ(GetRs("ZR", "Quit"), c.quit);
        EXPECT_STREQ(GetRs("ZR", "OstravendError"), c.caption);
        EXPECT_STREQ(GetRs("ZR", "Color3"), c.colour);
        EXPECT_STREQ(GetRs("ZR", "NotZrFile"), c.notDrawing);
        EXPECT_STREQ(GetRs("ZR", "FilterZR"), c.drawingFilter);
        // File patterns have to begin with an asterisk in every language, whatever the visible
        // filter names are.
        for (const char* pattern : {"FilterZRPattern", "FilterZRBackupPattern",
                                    "FilterZRArchivePattern", "FilterAllPattern"})
            EXPECT_EQ(GetRs("ZR", pattern)[0], '*') << pattern;
        EXPECT_STREQ(GetRs("ZRMain", "Title"), "Dravik Design");
        // The message quotes the caption of the Retry button, so both texts must be translated
        // alike.
        EXPECT_NE(std::string(GetRs("ZR", "PrefSharingViolation"))
                      .find("\"" + std::string(GetRs("ZR", "Retry")) + "\""),
                  std::string::npos);
        // Each pass leaves a compiled copy for its own language.
        EXPECT_TRUE(std::filesystem::exists(home() / "res" / "draw" /
                                            (std::string("common") + c.language + ".rso")));
    }
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

}  // namespace
}  // namespace locale_test
