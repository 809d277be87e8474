// Language settings: the search for settings files, the per-language caches, collation and
// case mappings.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/basic/cstr.h"
#include "tests/basic/locale_fixture.h"

namespace locale_test {
namespace {

using LangTest = LocaleTest;

// Checks the language settings by writing settings files into language folders, or installing the
// shipped ones, loading them and asking the getters, the comparison and the case functions. A
// loading function makes its language's settings current for the whole process, so the answers
// follow the last successful load. SetRsLanguage picks the resource language, which is used where
// no other name is given. What has been read is kept per language, so tests use different names or
// delete files to tell a fresh reading from a kept one. Letters are single bytes, such as E4 for a
// small a umlaut.
std::vector<std::string> SortedCollated(std::vector<std::string> words)
{
    // Stable, so words that differ in capitals alone compare as equal and stay in the order given.
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return CompareLangOrder(a.c_str(), b.c_str()) < 0;
    });
    return words;
}

TEST_F(LangTest, GermanWordsSortInTheShippedGermanOrder)
{
    InstallShippedLanguages();
    SetRsLanguage("german");
    ASSERT_EQ(LoadLanguageSettings("german"), 1);
    // Some words are split in two literals because a hex escape takes in the hex digits behind it:
    // in one piece the escape for the sharp s would swallow the following e.
    const std::vector<std::string> words = {"Zebra",
                                            "apfel",
                                            "\xC4pfel",
                                            "Affe",
                                            "B\xE4r",
                                            "Bahn",
                                            "\xE4hnlich",
                                            "Stra\xDF"
                                            "e",
                                            "Strasse",
                                            "Strau\xDF",
                                            "Ofen",
                                            "\xD6l",
                                            "Zoo",
                                            "\xFC"
                                            "ber",
                                            "Ufer",
                                            "M\xFC"
                                            "ller",
                                            "Mueller",
                                            "Ma\xDF",
                                            "Masse",
                                            "Ab 2",
                                            "Ab10",
                                            "ab 1"};
    // Worked out by hand from the letter order of german/sort.res: blanks and punctuation,
    // digits, then A a, Ä ä, B b ... O o, Ö ö ... S s, ß ... U u, Ü ü ... Z z.
    const std::vector<std::string> expected = {"ab 1",
                                               "Ab 2",
                                               "Ab10",
                                               "Affe",
                                               "apfel",
                                               "\xE4hnlich",
                                               "\xC4pfel",
                                               "Bahn",
                                               "B\xE4r",
                                               "Masse",
                                               "Ma\xDF",
                                               "Mueller",
                                               "M\xFC"
                                               "ller",
                                               "Ofen",
                                               "\xD6l",
                                               "Strasse",
                                               "Stra\xDF"
                                               "e",
                                               "Strau\xDF",
                                               "Ufer",
                                               "\xFC"
                                               "ber",
                                               "Zebra",
                                               "Zoo"};
    // The umlaut ranks behind its plain letter, so "apfel" comes before both umlaut words, and of
    // those the h of the second letter goes before the p. "Ab 2" is ahead of "Ab10" since a blank
    // ranks before a digit.
    EXPECT_EQ(SortedCollated(words), expected);
    // A result of 0 means the same place in the order, not the same text.
    EXPECT_EQ(CompareLangOrder("Mann", "mann"), 0);
    EXPECT_EQ(LangToLower('\xC4'), '\xE4');
    // The mask is needed where char is signed: the letter DF would otherwise be a negative index.
    EXPECT_TRUE(LangLetterTable['\xDF' & 0xFF]);
    EXPECT_FALSE(LangLetterTable[int('1')]);
}

TEST_F(LangTest, SortFileForms)
{
    struct Case {
        const char* file;
        const char* a;
        const char* b;
        int sign;  // of CompareLangOrder(a, b)
    } cases[] = {
        {"", "B", "a", -1},  // an empty file keeps byte order
        {"'A','a'\n'B','b'\n", "AB", "ab", 0},
        {"'A','a'\n'B','b'\n", "a", "B", -1},
        {"'A','a'\n'B','b'\n", "ab", "abb", -1},
        {"# comment\n'z' 'y'\n", "z", "y", -1},  // single entries take the next weights
        {"'x' : alpha\n", "x", "y", -1},         // a class alone leaves the weight
    };
    int serial = 0;
    for (const Case& c : cases) {
        // A new language name for each case, so that settings kept from an earlier file cannot
        // answer for this one.
        std::string language = "sort" + std::to_string(++serial);
        WriteBytes(languageFolder(language) / "sort.res", c.file);
        SetRsLanguage(language.c_str());
        ASSERT_EQ(LoadLangSortSettings(language.c_str()), 1);
        int result = CompareLangOrder(c.a, c.b);
        // The size of the result is left open, so it is reduced to -1, 0 or 1 before it is
        // compared.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.file << c.a << " " << c.b;
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(LangTest, LettersAndCaseMaps)
{
    // Characters joined by a comma share a weight, so A and a get 1, B and b get 2. The x has a
    // class and no weight entry, and q takes the next weight, 3.
    WriteBytes(languageFolder("x") / "sort.res", "'A','a' : alpha\n'B','b'\n'x' : alpha\n'q'\n");
    SetRsLanguage("x");
    ASSERT_EQ(LoadLangSortSettings("x"), 1);
    const SortSettings* s = GetSortSettings();
    EXPECT_TRUE(s->letters['A'] && s->letters['a'] && s->letters['x']);
    // The class is what makes a letter: having a weight is not enough.
    EXPECT_FALSE(s->letters['B'] || s->letters['q']);
    // Without an entry of its own the x keeps its byte value as weight.
    EXPECT_EQ(s->weights['x'], 'x');
    EXPECT_EQ(s->weights['q'], 3);
    char out[32];
    // The character behind a backslash is left alone, so an escape in the text survives the
    // change: the a stays small while the b becomes large.
    EXPECT_STREQ(LangStrToUpper(out, "a\\ab"), "A\\aB");
    // The X has no partner in the file and stays as it is.
    EXPECT_STREQ(LangStrToLower(out, "ABX"), "abX");
    EXPECT_STREQ(LangCapitalize(out, "abba"), "Abba");
    // A text that opens with an escape has no first letter to raise, and the letters behind it are
    // not touched.
    EXPECT_STREQ(LangCapitalize(out, "\\abba"), "\\abba");
    // A backslash at the very end has nothing behind it to skip, and the text must end there.
    EXPECT_STREQ(LangStrToUpper(out, "ab\\"), "AB\\");
}

TEST_F(LangTest, SortFileErrorsAreReported)
{
    // Three errors in one file: text in front of the first quote, a class that does not exist, and
    // an end straight after a comma.
    WriteBytes(languageFolder("bad") / "sort.res", "x 'A','a' : beta\n'B',");
    SetRsLanguage("bad");
    ASSERT_EQ(LoadLangSortSettings("bad"), 1);
    EXPECT_TRUE(Reported("quote (') expected"));
    EXPECT_TRUE(Reported("bad class name"));
    EXPECT_TRUE(Reported("unexpected end of file"));
    // The load still counts as done, and the pair read before the end of the file is in force.
    EXPECT_EQ(CompareLangOrder("A", "a"), 0);
}

TEST_F(LangTest, UnwoundSettingsReadingClosesTheFile)
{
    std::filesystem::path path = dir() / "decimal.res";
    WriteBytes(path, "x\n");
    // In user mode the report unwinds out of the reading.
    SetDeveloperMode(0, 0);
    // A value in the result means that the reading was left through the recovery point and did not
    // return by itself.
    EXPECT_TRUE(WithRecoveryPoint([&] {
                    LoadDecimalSettingsAs(path.string().c_str(), "broken");
                }).has_value());
    // Developer mode is set again before the assertions, so a failing one does not leave user mode
    // behind.
    SetDeveloperMode(1, 0);
    EXPECT_TRUE(Reported("char expected"));
    // An open file cannot be removed.
    std::error_code error;
    EXPECT_TRUE(std::filesystem::remove(path, error)) << error.message();
}

TEST_F(LangTest, CacheIsKeptUnderTheLanguageLoaded)
{
    WriteLanguage("english", "'.' \",\"", "", "", "", "");
    WriteLanguage("german", "',' \".\"", "", "", "", "");
    SetRsLanguage("english");
    ASSERT_EQ(LoadLangDecimalSettings("english"), 1);
    // The first entry of the file is the decimal character, the second the separator between
    // groups of digits.
    EXPECT_EQ(GetDecimalChar(), '.');
    // Printing in a customer's language while the resource language is still English.
    ASSERT_EQ(LoadLangDecimalSettings("german"), 1);
    EXPECT_EQ(GetDecimalChar(), ',');
    ASSERT_EQ(LoadLangDecimalSettings("english"), 1);
    EXPECT_EQ(GetDecimalChar(), '.');
    // A language read once is not read again.
    std::filesystem::remove(languageFolder("german") / "decimal.res");
    ASSERT_EQ(LoadLangDecimalSettings("german"), 1);
    EXPECT_EQ(GetDecimalChar(), ',');
    CStr group;
    GetGroupSeparator(group);
    // The separator changes together with the decimal character, as one set of the language.
    EXPECT_STREQ(group, ".");
    // An empty name means the resource language.
    ASSERT_EQ(LoadLangDecimalSettings(""), 1);
    EXPECT_EQ(GetDecimalChar(), '.');
}

TEST_F(LangTest, DecimalFileIsCachedUnderTheCurrentLanguage)
{
    WriteBytes(dir() / "files" / "de.res", "',' \".\"");
    WriteBytes(dir() / "files" / "en.res", "'.' \",\"");
    SetRsLanguage("german");
    // This loader gets a file name, but keeps the result under the current resource language and
    // not under the name of the file.
    ASSERT_EQ(LoadDecimalSettings((dir() / "files" / "de.res").string().c_str()), 1);
    EXPECT_EQ(GetDecimalChar(), ',');
    // Another language's file in the same folder is read, not taken for the German one.
    SetRsLanguage("english");
    ASSERT_EQ(LoadDecimalSettings((dir() / "files" / "en.res").string().c_str()), 1);
    EXPECT_EQ(GetDecimalChar(), '.');
    // A language seen before needs no file at all, whatever name is passed.
    SetRsLanguage("german");
    ASSERT_EQ(LoadDecimalSettings((dir() / "elsewhere" / "missing.res").string().c_str()), 1);
    EXPECT_EQ(GetDecimalChar(), ',');
    SetRsLanguage("french");
    // French was not loaded before and the file is missing, so the load fails, and the German
    // settings stay current.
    EXPECT_EQ(LoadDecimalSettings((dir() / "elsewhere" / "missing.res").string().c_str()), 0);
    EXPECT_EQ(GetDecimalChar(), ',');
}

TEST_F(LangTest, SearchTakesUserCopyThenInstalledThenInherited)
{
    WriteLanguage("default", "'.' \"\"", "", "", "\"Jan\"", "");
    WriteLanguage("english", "", "", "", "\"January\"", "");
    // The folder has no time settings but names the language to ask next.
    WriteBytes(languageFolder("swiss") / "inheritlang.res", "english\n");
    WriteBytes(languageFolder("plain") / "decimal.res", "',' \" \"");
    WriteBytes(userLanguageFolder("plain") / "decimal.res", "';' \"\"");

    ASSERT_EQ(LoadLangTimeSettings("swiss"), 1);
    EXPECT_STREQ(GetTimeSettings()->texts[14], "January");
    ASSERT_EQ(LoadLangTimeSettings("plain"), 1);
    // With no inheritance list of its own, "plain" falls back to "default" for a kind it lacks.
    EXPECT_STREQ(GetTimeSettings()->texts[14], "Jan");
    ASSERT_EQ(LoadLangDecimalSettings("plain"), 1);
    // Both copies exist with different characters; the ';' is from the user's folder, the ',' from
    // the installed one.
    EXPECT_EQ(GetDecimalChar(), ';');
    // The search ends at "default", which was given no money settings either.
    EXPECT_EQ(LoadLangMoneySettings("plain"), 0);
}

TEST_F(LangTest, LanguageSettingsLoadAllKindsAndTellWhenOneIsMissing)
{
    WriteLanguage("partial", "',' \" \"", "\"kr\" \"SEK\" ',' \" \" \"-\" 2 \"-\" 3 3", "'A','a'",
                  "\"jan\"", "");
    // The result is 0 because the metrics are missing, but the kinds that were found are loaded
    // and in use, as the next checks show.
    EXPECT_EQ(LoadLanguageSettings("partial"), 0);
    EXPECT_EQ(GetDecimalChar(), ',');
    EXPECT_STREQ(GetMoneySettings()->currencyCode, "SEK");
    EXPECT_EQ(CompareLangOrder("A", "a"), 0);
    EXPECT_STREQ(GetTimeSettings()->texts[14], "jan");
    EXPECT_EQ(GetDistUnit(), kUnitMetre);  // still none loaded
    WriteBytes(languageFolder("partial") / "metrics.res", "5 0 0 0");
    // A kind that was missing is looked for again, so a file added later is found.
    EXPECT_EQ(LoadLanguageSettings("partial"), 1);
    EXPECT_EQ(GetDistUnit(), kUnitCentimetre);
}

// Only a language with settings of its own and its inheritance list counts as installed, one the
// program can be shown in. Swedish ships its numbers, money and dates for the quotation alone:
// a print language, whose amounts read "2 100,00 kr".
TEST_F(LangTest, ALanguageIsInstalledWithAFolderOfItsOwn)
{
    InstallShippedLanguages();
    EXPECT_EQ(IsLanguageInstalled("default"), 1);
    EXPECT_EQ(IsLanguageInstalled("german"), 1);
    // Being installed and being loadable are separate questions: the load below succeeds for the
    // same language.
    EXPECT_EQ(IsLanguageInstalled("swedish"), 0);
    ASSERT_EQ(LoadLanguageSettings("swedish"), 1);
    char money[100];
    SPrintMoney(money, 2100, 0, 0, 2);
    // Groups of three are parted by a blank, and the last argument 2 gives the sign "kr", where
    // the 3 below gives the code "SEK".
    EXPECT_STREQ(money, "2 100,00 kr");
    SPrintMoney(money, -1234567.5, 0, 0, 3);
    EXPECT_STREQ(money, "-1 234 567,50 SEK");
    EXPECT_EQ(GetDecimalChar(), ',');
    // Here an empty name does not stand for the resource language, as it does for the loading
    // functions.
    EXPECT_EQ(IsLanguageInstalled(""), 0);
    EXPECT_EQ(IsLanguageInstalled(nullptr), 0);
    // A user's own copy of a language installs it too.
    std::filesystem::create_directories(userLanguageFolder("finnish"));
    EXPECT_EQ(IsLanguageInstalled("finnish"), 0) << "an empty folder shows no texts";
    // The inheritance list is what makes the difference; no other file is added.
    WriteBytes(userLanguageFolder("finnish") / "inheritlang.res", "english\n");
    EXPECT_EQ(IsLanguageInstalled("finnish"), 1);
    // A file of the language's name is no folder of settings.
    WriteBytes(home() / "zrdat" / "language" / "danish", "not a folder");
    EXPECT_EQ(IsLanguageInstalled("danish"), 0);
}

TEST_F(LangTest, LanguageFolders)
{
    char buffer[kLangPathSize];
    // The folder is the home given, then "/zrdat/language/", then the language.
    EXPECT_STREQ(GetLangHomeFolderPath(buffer, "german", "C:/zr"), "C:/zr/zrdat/language/german");
    SetRsLanguage("english");
    // An empty name is replaced by the resource language; one that is given passes unchanged.
    EXPECT_STREQ(MakeLangName(buffer, ""), "english");
    EXPECT_STREQ(MakeLangName(buffer, "german"), "german");
    // The key is the name of the folder that holds the file, with slashes of either kind.
    EXPECT_STREQ(LangKeyOfPath(buffer, "C:/zr/zrdat/language/german/sort.res"), "german");
    EXPECT_STREQ(LangKeyOfPath(buffer, "C:\\a\\english\\money.res"), "english");
}

}  // namespace
}  // namespace locale_test
