// Numbers, money and dates in the current language.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tests/basic/locale_fixture.h"

namespace locale_test {
namespace {

// Runs number and money functions under languages the tests write themselves, so the expected
// texts depend on the shipped files only where a test installs them.
class NumbersTest : public LocaleTest {
protected:
    // A language "nordic": decimal ",", groups " ", money "kr"/"SEK" with the given layouts.
    void UseNordic(int codeLayout, int symbolLayout, const char* symbol = "kr")
    {
        // Layouts and symbol are part of the name, so several calls in one test get separate
        // folders: (3, 0) becomes "nordic3-0kr".
        const std::string language =
            "nordic" + std::to_string(codeLayout) + "-" + std::to_string(symbolLayout) + symbol;
        // The empty sort, time and metrics texts make WriteLanguage skip those files. In the money
        // text the code layout comes before the symbol layout.
        WriteLanguage(language, "',' \" \"",
                      std::string("\"") + symbol + "\" \"SEK\" ',' \" \" \"-\" 2 \"-\" " +
                          std::to_string(codeLayout) + " " + std::to_string(symbolLayout),
                      "", "", "");
        SetRsLanguage(language.c_str());
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(LoadLangDecimalSettings(language.c_str()), 1);
        ASSERT_EQ(LoadLangMoneySettings(language.c_str()), 1);
    }
    // Also checks that the returned length matches the text. It has to be an EXPECT, as ASSERT
    // cannot be used in a function that returns a value.
    static std::string Money(double amount, int width, int rightAlign, int style)
    {
        char out[200];
        int length = SPrintMoney(out, amount, width, rightAlign, style);
        EXPECT_EQ(length, int(strlen(out)));
        return out;
    }
};

TEST_F(NumbersTest, DecimalsAreGroupedAndPadded)
{
    UseNordic(0, 0);
    char out[100];
    EXPECT_STREQ(SPrintDecimal(out, -1234567.5, 0, 1, 2), "-1 234 567,50");
    EXPECT_STREQ(SPrintDecimal(out, 1234567, 0, 1, 0), "1 234 567");
    EXPECT_STREQ(SPrintDecimal(out, 123, 0, 1, 0), "123");
    EXPECT_STREQ(SPrintDecimal(out, 12.5, 10, 0, 1), "12,5      ");
    EXPECT_STREQ(SPrintDecimal(out, 12.5, 10, 1, 1), "      12,5");
    EXPECT_STREQ(SPrintDecimalNoPad(out, 0.5, 2), "0,50");

    // Size counts the terminator: "1 234" just fits in 6, while 5 leaves room for "1 23" and gives
    // a negative result.
    EXPECT_EQ(SNPrintDecimal(out, 6, 1234, 0, 1, 0), 5);
    EXPECT_STREQ(out, "1 234");
    EXPECT_LT(SNPrintDecimal(out, 5, 1234, 0, 1, 0), 0);
    EXPECT_STREQ(out, "1 23");
    EXPECT_TRUE(Reports().empty());
    // Cuts in the same way but also files a report, which is why the check for no reports stands
    // before this call.
    SafeSPrintDecimal(out, 4, 1234, 0, 1, 0);
    EXPECT_STREQ(out, "1 2");
    EXPECT_TRUE(Reported("SafeSPrintDecimal: buffer overwrite, size 4 written '1 2'"));
}

// The digits are those printf gives, at every scale, halfway cases and the sign of zero included.
TEST_F(NumbersTest, DecimalsHaveThePrintfDigitsAtEveryScale)
{
    // Picked for rounding trouble: 0.5, 0.125 and 0.0625 are exact ties at 0, 2 and 3 decimals,
    // 4.35 and 0.005 only look like ties, -1e-7 rounds to a zero that keeps its sign, and 999.9995
    // at 2 decimals carries into a new digit.
    std::vector<double> values = {0.0,        -0.0,
                                  0.5,        1.5,
                                  2.5,        -2.5,
                                  0.0625,     0.125,
                                  1e-320,     -1e-7,
                                  4.35,       0.005,
                                  1e15 + 0.5, 9007199254740993.0,
                                  1e21,       123456789012.345678,
                                  1e-3,       999.9995};
    // A fixed seed repeats the same values on each run, so a failure can be reproduced. It must
    // not be 0, since the shifts and xors would then yield 0 forever.
    uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 4000; i++) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        // The top 53 bits over 2^53 give a value from 0 up to but not including 1, which the next
        // line scales by 10^-20 to 10^19.
        const double mantissa = double(state >> 11) / double(1ull << 53);
        values.push_back((i % 2 ? -1 : 1) * mantissa * std::pow(10.0, i % 40 - 20));
        // Sixteenths between -6250 and 6250 are exact in binary, so this line keeps producing true
        // halfway cases, which the scaled values above hardly ever hit.
        values.push_back(double(int64_t(state % 200001) - 100000) / 16);
    }
    char out[200], expected[200];
    for (double x : values)
        for (int decimals : {0, 1, 2, 3, 6}) {
            snprintf(expected, sizeof expected, "%.*f", decimals, x);
            // A point as decimal character and 0 for no grouping make the text comparable with
            // printf's, character by character.
            FormatGroupedNumber(out, sizeof out, x, decimals, '.', 0);
            ASSERT_STREQ(out, expected) << x << " to " << decimals;
        }
    // Too long for the number's buffer: cut as before, to its 99 characters.
    snprintf(expected, 100, "%.2f", 1e300);
    FormatGroupedNumber(out, sizeof out, 1e300, 2, '.', 0);
    EXPECT_STREQ(out, expected);
    EXPECT_EQ(strlen(out), 99u);
}

TEST_F(NumbersTest, PaddedTextIsCutAtItsBuffer)
{
    char out[20];
    EXPECT_EQ(PadText(out, sizeof out, "12", 5, 1), 5);
    EXPECT_STREQ(out, "   12");
    EXPECT_EQ(PadText(out, sizeof out, "12", 5, 0), 5);
    EXPECT_STREQ(out, "12   ");
    // Size 4 holds three characters, so aligned right only padding survives, and aligned left the
    // text and one blank.
    EXPECT_LT(PadText(out, 4, "12", 5, 1), 0);
    EXPECT_STREQ(out, "   ");
    EXPECT_LT(PadText(out, 4, "12", 5, 0), 0);
    EXPECT_STREQ(out, "12 ");
    EXPECT_LT(PadText(out, 3, "12345", 0, 1), 0);
    EXPECT_STREQ(out, "12");
    std::strcpy(out, "ab");
    // Source and destination are the same buffer: the text has to move right before the blanks go
    // in, or "ab" would be overwritten.
    EXPECT_EQ(PadText(out, sizeof out, out, 4, 1), 4);
    EXPECT_STREQ(out, "  ab");
}

TEST_F(NumbersTest, NoGroupSeparatorMeansNoGrouping)
{
    WriteLanguage("flat", "'.' \"\"", "", "", "", "");
    SetRsLanguage("flat");
    ASSERT_EQ(LoadLangDecimalSettings("flat"), 1);
    char out[100];
    EXPECT_STREQ(SPrintDecimal(out, 1234567, 0, 1, 0), "1234567");
    EXPECT_EQ(GetGroupChar(), 0);
}

TEST_F(NumbersTest, TypedNumbersAreRead)
{
    UseNordic(0, 0);
    // Strict refuses leftovers after the number; otherwise the longest readable start counts, so
    // "1,2,3" gives 1.2. Text without any number fails either way.
    struct Case {
        const char* text;
        int strict;
        int ok;
        double value;
    } cases[] = {
        {" 1 234,5", 1, 1, 1234.5}, {"12a", 1, 0, 0},     {"12a", 0, 1, 12}, {"1,2,3", 1, 0, 0},
        {"1,2,3", 0, 1, 1.2},       {"-0,5", 1, 1, -0.5}, {"", 0, 0, 0},     {"abc", 0, 0, 0},
    };
    for (const Case& c : cases) {
        double value = -99;
        EXPECT_EQ(ParseDecimal(c.text, &value, c.strict), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    char standard[32];
    int consumed = 0;
    // Nine characters are consumed: eight up to the 5 and the blank after it, stopping before the
    // "m".
    EXPECT_EQ(ToCNumberText(" 1 234,5 m", standard, 0, &consumed), 1);
    EXPECT_STREQ(standard, "1234.5");
    EXPECT_EQ(consumed, 9);
}

TEST_F(NumbersTest, MoneyLayouts)
{
    // The layout number sets the order of sign, symbol and amount. In 8 and 9 the padding goes
    // between symbol and amount: 2 + 9 characters leave two blanks at width 13.
    struct Case {
        int layout;
        int width;
        const char* expected;
    } cases[] = {
        {0, 0, "-kr1 234,50"},    {1, 0, "kr-1 234,50"},    {2, 0, "kr1 234,50-"},
        {3, 0, "-1 234,50kr"},    {4, 0, "1 234,50kr-"},    {5, 0, "1 234,50-kr"},
        {8, 13, "kr  -1 234,50"}, {9, 13, "kr  1 234,50-"},
    };
    for (const Case& c : cases) {
        UseNordic(0, c.layout);
        EXPECT_EQ(Money(-1234.5, c.width, 1, kMoneySymbol), c.expected) << c.layout;
    }
    // Code and symbol have separate layouts: with 3 and 0, the code style follows layout 3 and
    // puts "SEK" last.
    UseNordic(3, 0);
    EXPECT_EQ(Money(-1234.5, 0, 1, kMoneyCode), "-1 234,50SEK");
    EXPECT_EQ(Money(1234.5, 0, 1, kMoneyPlain), "1 234,50");
    EXPECT_EQ(Money(1234.5, 12, 0, kMoneyPlain), "1 234,50    ");
    EXPECT_TRUE(Reports().empty());

    // Layout 6 is reported, and the text falls back to the bare amount without sign, grouping or
    // symbol.
    UseNordic(6, 6);
    EXPECT_EQ(Money(-1234.5, 0, 1, kMoneySymbol), "1234,50");
    EXPECT_TRUE(Reported("logically impossible"));
}

TEST_F(NumbersTest, WholeAmountsAndTypedAmounts)
{
    UseNordic(3, 3, " kr");
    // A whole amount gets "-" in place of its decimals. 12.004 still counts as whole, whereas
    // 12.996 is written out as "13,00".
    EXPECT_EQ(Money(-12, 0, 1, kMoneySymbol), "-12,- kr");
    EXPECT_EQ(Money(12.996, 0, 1, kMoneySymbol), "13,00 kr");
    EXPECT_EQ(Money(12.004, 0, 1, kMoneySymbol), "12,- kr");
    char small[8];
    EXPECT_LT(SNPrintMoney(small, sizeof small, -1234.5, 0, 1, kMoneySymbol), 0);
    EXPECT_STREQ(small, "-1 234,");

    // The currency code may stand before or after the amount, but strict reading refuses a part of
    // it such as "12 SE".
    struct Case {
        const char* text;
        int strict;
        int ok;
        double value;
    } cases[] = {
        {"12,-", 1, 1, 12},   {"1 234,50", 1, 1, 1234.5}, {"-7,25", 1, 1, -7.25},
        {"12a", 1, 0, 0},     {"12a", 0, 1, 12},          {"1,5,0", 1, 0, 0},
        {"12 SEK", 1, 1, 12}, {"SEK 7,50", 1, 1, 7.5},    {"12 SE", 1, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        double value = -99;
        EXPECT_EQ(ParseMoney(c.text, &value, c.strict), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(NumbersTest, LongCurrencyTextsAreCut)
{
    const std::string symbol(300, 'k');
    WriteLanguage("long", "',' \" \"", "\"" + symbol + "\" \"SEK\" ',' \" \" \"-\" 2 \"-\" 8 8", "",
                  "", "");
    SetRsLanguage("long");
    ASSERT_EQ(LoadLangMoneySettings("long"), 1);
    // SPrintMoney is given no size, so the buffer has 16 spare bytes filled with '#'. The
    // terminator sits at kMoneyTextMax, and the byte after it must stay untouched.
    char out[kMoneyTextMax + 1 + 16];
    memset(out, '#', sizeof out);
    EXPECT_EQ(SPrintMoney(out, -1234.5, 0, 1, kMoneySymbol), kMoneyTextMax);
    EXPECT_EQ(strlen(out), size_t(kMoneyTextMax));
    EXPECT_EQ(out[kMoneyTextMax + 1], '#');
}

TEST_F(NumbersTest, PowersOfTen)
{
    EXPECT_EQ(Exp10(0), 1.0L);
    EXPECT_EQ(Exp10(3), 1000.0L);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(Exp10(-1), 1.0L);
    EXPECT_TRUE(Reported("Exp10 negative exponent"));
}

TEST_F(NumbersTest, ShippedLanguagesWriteMoneyAndDates)
{
    InstallShippedLanguages();
    // 5 March 2004, 07:05:09 local time: years count from 1900, months from 0. With tm_isdst at
    // -1, mktime works out daylight saving itself.
    struct tm fields = {};
    fields.tm_year = 2004 - 1900;
    fields.tm_mon = 2;
    fields.tm_mday = 5;
    fields.tm_hour = 7;
    fields.tm_min = 5;
    fields.tm_sec = 9;
    fields.tm_isdst = -1;
    const time_t moment = mktime(&fields);
    ASSERT_NE(moment, time_t(-1));

    // Texts are single bytes of the Windows code page. The pound literals are split because a hex
    // escape would swallow the digit that follows it.
    struct Case {
        const char* language;
        const char* symbolMoney;
        const char* codeMoney;
        const char* wholeMoney;
        const char* date;
        const char* printDate;
        const char* dateTime;
        const char* time;
    } cases[] = {
        {"german", "-1.234,50 \x80", "-1.234,50 EUR", "12,- \x80", "05.03.2004", "5. M\xE4rz 2004",
         "05.03.2004 07:05", "07:05"},
        {"english",
         "-\xA3"
         "1,234.50",
         "-1,234.50 GBP",
         "\xA3"
         "12.00",
         "05/03/2004", "5 March 2004", "05/03/2004 07:05", "07:05"},
        {"default", "-1234.50", "-1234.50", "12.00", "2004-03-05", "2004-03-05", "2004-03-05 07:05",
         "07:05"},
    };
    for (const Case& c : cases) {
        SetRsLanguage(c.language);
        ASSERT_EQ(LoadLanguageSettings(c.language), 1) << c.language;
        EXPECT_EQ(Money(-1234.5, 0, 1, kMoneySymbol), c.symbolMoney) << c.language;
        EXPECT_EQ(Money(-1234.5, 0, 1, kMoneyCode), c.codeMoney) << c.language;
        EXPECT_EQ(Money(12, 0, 1, kMoneySymbol), c.wholeMoney) << c.language;
        char out[100];
        EXPECT_STREQ(FormatDate(out, sizeof out, moment), c.date) << c.language;
        EXPECT_STREQ(FormatPrintDate(out, sizeof out, moment), c.printDate) << c.language;
        EXPECT_STREQ(FormatDateTime(out, sizeof out, moment), c.dateTime) << c.language;
        EXPECT_STREQ(FormatTime(out, sizeof out, moment), c.time) << c.language;
        EXPECT_EQ(GetDistUnit(), kUnitMillimetre);
    }
    // The message is evaluated only on failure, when at least one report exists to index.
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

class TimeTest : public LocaleTest {
protected:
    // The base SetUp goes first: it creates the home folder and resets the language, which would
    // undo the choice of "t" made here.
    void SetUp() override
    {
        LocaleTest::SetUp();
        WriteLanguage(
            "t", "", "", "",
            "# names\n"
            "\"Jan\" \"Feb\" \"Mar\" \"Apr\" \"May\" \"Jun\" \"Jul\" \"Aug\" \"Sep\" \"Oct\" "
            "\"Nov\" \"Dec\"\n"
            "\"January\" \"February\" \"March\" \"April\" \"May\" \"June\" \"July\" \"August\"\n"
            "\"September\" \"October\" \"November\" \"December\"\n"
            "\"Sun\" \"Mon\" \"Tue\" \"Wed\" \"Thu\" \"Fri\" \"Sat\"\n"
            "\"Sunday\" \"Monday\" \"Tuesday\" \"Wednesday\" \"Thursday\" \"Friday\" \"Saturday\"\n"
            "\"am\" \"pm\" \"%H:%M\" \"\" \"\" \"%d %b %Y\" \"%d.%m.%Y\" \"\" \"\" \"%A %e %B\" "
            "\"\"\n",
            "");
        SetRsLanguage("t");
        ASSERT_EQ(LoadLangTimeSettings("t"), 1);
    }
    // The weekday is passed in, as nothing derives it from the date. Returning std::string copies
    // the text before the local buffer goes away.
    static std::string Format(const char* format, int year, int month, int day, int hour,
                              int minute, int second, int weekday)
    {
        struct tm t = {};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        t.tm_wday = weekday;
        char out[100];
        return TimeFormatTm(out, sizeof out, format, t);
    }
};

TEST_F(TimeTest, FormatCodes)
{
    // Not quite strftime: %n is the month without a leading zero, an unknown code writes nothing,
    // and a lone % at the end is dropped.
    struct Case {
        const char* format;
        int hour;
        const char* expected;
    } cases[] = {
        {"%d.%m.%Y %H:%M", 7, "05.03.2004 07:05"},
        {"%I %p", 0, "12 am"},
        {"%I %p", 12, "12 pm"},
        {"%l", 13, "1"},
        {"%k|%l|%I", 9, "9|9|09"},
        {"%e/%n", 7, "5/3"},
        {"%a %A %b %h %B", 7, "Fri Friday Mar Mar March"},
        {"%w %y %S %%", 7, "5 04 09 %"},
        {"%q", 7, ""},
        {"100%", 7, "100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.format, 2004, 3, 5, c.hour, 5, 9, 5), c.expected) << c.format;
}

TEST_F(TimeTest, ResultIsCutToTheDestination)
{
    struct tm t = {};
    t.tm_year = 104;
    t.tm_mon = 2;
    t.tm_mday = 5;
    // Four characters and the terminator fit, so the cut may fall inside a field: "05.03.2004"
    // becomes "05.0".
    char out[5];
    EXPECT_STREQ(TimeFormatTm(out, sizeof out, "%d.%m.%Y", t), "05.0");
    char tiny[1];
    EXPECT_STREQ(TimeFormatTm(tiny, sizeof tiny, "%B", t), "");
}

TEST_F(TimeTest, TranslationsAndMissingStrings)
{
    // The leading pair turns 'a' into 'b' in the strings after it, so "Jan" reads "Jbn"; a
    // backslash exempts the next character, leaving "Ma".
    WriteLanguage("u", "", "", "", "'a' 'b'\n\"Jan\" \"M\\a\"\n", "");
    SetRsLanguage("u");
    ASSERT_EQ(LoadLangTimeSettings("u"), 1);
    EXPECT_STREQ(GetTimeSettings()->texts[14], "Jbn");
    EXPECT_STREQ(GetTimeSettings()->texts[15], "Ma");
    EXPECT_STREQ(GetTimeSettings()->texts[16], "");

    std::string strings;
    // The file lists months first, but they are stored from texts[14]. After 24 month names, s24
    // to s30 are the short weekdays in texts[0] to texts[6]; entries the file does not reach stay
    // empty.
    for (int i = 0; i < 31; ++i) strings += "\"s" + std::to_string(i) + "\" ";
    WriteLanguage("v", "", "", "", strings, "");
    SetRsLanguage("v");
    ASSERT_EQ(LoadLangTimeSettings("v"), 1);
    EXPECT_STREQ(GetTimeSettings()->texts[6], "s30");
    EXPECT_STREQ(GetTimeSettings()->texts[7], "");
    EXPECT_STREQ(GetTimeSettings()->texts[47], "");
}

}  // namespace
}  // namespace locale_test
