// Text scanner: escapes, characters, strings, numbers, tokens, line counts, located reports,
// translation tables, the scrambling key and the writers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kernel/basic/money.h"
#include "kernel/basic/scan.h"
#include "tests/support/report_capture.h"

namespace {

class ScanTest : public ReportCapture {
protected:
    void SetUp() override
    {
        ReportCapture::SetUp();
        path_ = (dir() / "scan.txt").string();
    }
    void TearDown() override
    {
        if (file_) fclose(file_);
        ClearScanKey();
        ReportCapture::TearDown();
    }

    // Scans the given bytes as the file "test.res".
    FILE* Open(const std::string& bytes)
    {
        if (file_) fclose(file_);
        WriteBytes(path_, bytes);
        file_ = fopen(path_.c_str(), "rb");
        ScanBegin("test.res");
        return file_;
    }

    std::string Written(void (*write)(FILE*))
    {
        FILE* f = fopen(path_.c_str(), "wb");
        write(f);
        fclose(f);
        return ReadBytes(path_);
    }

    std::string Take(char* text)
    {
        std::string s = text ? text : "<null>";
        delete[] text;
        return s;
    }

    // The report's text names the message, the scanned file and the line.
    bool Reported(size_t index, const std::string& message, int line)
    {
        return ReportedAt(index, message, "test.res", line);
    }

    std::string path_;
    FILE* file_ = nullptr;
};

TEST_F(ScanTest, CharacterLiterals)
{
    struct Case {
        const char* input;
        int status;
        int value;
    } cases[] = {
        {"a'", 1, 'a'},     {"\\n'", 1, '\n'},  {"\\t'", 1, '\t'},
        {"\\b'", 1, 8},     {"\\r'", 1, '\r'},  {"\\101'", 1, 'A'},
        {"\\377'", 1, 255}, {"\\0'", 1, 0},  // the zero before the quote ends the code
        {"\\''", 1, '\''},  {"\\\\'", 1, '\\'}, {"\\181'", 0, 0},  // 8 is no octal digit
        {"\\1x1'", 0, 0},   {"ab", 0, 0},                          // no closing quote
        {"", -1, 0},        {"a", -1, 0},       {"\\10", -1, 0},
    };
    for (const Case& c : cases) {
        FILE* f = Open(c.input);
        char out = 'z';
        EXPECT_EQ(ReadCharLit(f, '\'', &out), c.status) << c.input;
        if (c.status == 1) {
            EXPECT_EQ(static_cast<unsigned char>(out), c.value) << c.input;
        }
    }
}

TEST_F(ScanTest, ScanCharLitReportsWhatWentWrong)
{
    EXPECT_EQ(ScanCharLit(Open("\\101'"), '\''), 'A');
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(ScanCharLit(Open("\\19'"), '\''), 0);
    EXPECT_TRUE(Reported(0, "bad octal format (\\xxx where x in [0..7])", 1));
    EXPECT_EQ(ScanCharLit(Open("ab"), '\''), 0);
    EXPECT_TRUE(Reported(1, "char expected", 1));
    EXPECT_EQ(ScanCharLit(Open("a"), '\''), 0);
    EXPECT_TRUE(Reported(2, "unexpected end of file", 1));
}

TEST_F(ScanTest, StringsWithEscapesCountLines)
{
    FILE* f = Open("a\nb\\n\\101\\\"c\nd\\\\\"rest");
    EXPECT_EQ(Take(ScanString(f, '"')), "a\nb\nA\"c\nd\\");
    EXPECT_EQ(ScanLine(), 3);
    EXPECT_EQ(ScanGetc(f), 'r');
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ScanTest, StringLengthLimit)
{
    std::string fits(1022, 'x');
    FILE* f = Open(fits + "\"");
    EXPECT_EQ(Take(ScanString(f, '"')), fits);
    EXPECT_TRUE(Reports().empty());

    std::string longer(1023, 'y');
    f = Open(longer + "\"z");
    EXPECT_EQ(Take(ScanString(f, '"')), longer);
    EXPECT_TRUE(Reported(0, "string too long", 1));
    // The rest of the string stays in the input.
    EXPECT_EQ(ScanGetc(f), '"');
}

TEST_F(ScanTest, StringMeetingTheEndOfFileStopsThere)
{
    FILE* f = Open("abc\ndef");
    EXPECT_EQ(Take(ScanString(f, '"')), "abc\ndef");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(Reported(0, "unexpected end of file", 2));
    EXPECT_EQ(ScanGetc(f), kScanEof);

    Reports().clear();
    f = Open("ab\\");
    EXPECT_EQ(Take(ScanString(f, '"')), "ab");
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(ScanTest, BadOctalInAStringLeavesTheClosingQuote)
{
    FILE* f = Open("a\\1\"b");
    EXPECT_EQ(Take(ScanString(f, '"')), std::string("a\x01", 2));
    EXPECT_TRUE(Reported(0, "bad octal format (\\xxx where x in [0..7])", 1));
    EXPECT_EQ(ScanGetc(f), 'b');
}

TEST_F(ScanTest, TranslationTables)
{
    FILE* f = Open("xa\\x\"");
    PutTranslation('x', 'y');
    EXPECT_EQ(TranslateIn('x'), 'y');
    EXPECT_EQ(TranslateIn('a'), 'a');
    // Escaped bytes are taken as they are.
    EXPECT_EQ(Take(ScanStringTr(f, '"')), "yax");

    ScanBegin("other.res");
    EXPECT_EQ(TranslateIn('x'), 'x');
    PutTranslation(0xE4, 0x84);
    ResetTranslation();
    EXPECT_EQ(TranslateIn(0xE4), 0xE4);
}

TEST_F(ScanTest, WriterMapsThroughTheOutputTable)
{
    ScanBegin("out.res");
    PutTranslation('q', '"');  // the output table maps '"' back to 'q'
    EXPECT_EQ(Written([](FILE* f) { WriteQuotedTr(f, "a\"b\\"); }), "\"aqb\\\\\"");
    ResetTranslation();
}

TEST_F(ScanTest, WriteQuotedRoundTrips)
{
    EXPECT_EQ(Written([](FILE* f) { WriteQuoted(f, "a\"b\\c"); }), "\"a\\\"b\\\\c\"");
    std::string written = Written([](FILE* f) { WriteQuoted(f, "x\"y\\z"); });
    FILE* f = Open(written);
    EXPECT_EQ(Take(ReadQuotedString(f)), "x\"y\\z");
}

TEST_F(ScanTest, KeyedFilesReadPlainAndPushBackUnchanged)
{
    const uint8_t key = 0x5A;
    std::string written = Written([](FILE* f) { WriteQuotedTrKey(f, "k\"ey", 0x5A); });
    std::string expected;
    for (char c : std::string("\"k\\\"ey\"")) expected += static_cast<char>(c ^ key);
    EXPECT_EQ(written, expected);

    FILE* f = Open(written);
    SetScanKey(key);
    int c = ScanGetc(f);
    EXPECT_EQ(c, '"');
    ScanUngetc(c, f);
    EXPECT_EQ(ScanGetc(f), '"');
    EXPECT_EQ(Take(ScanString(f, '"')), "k\"ey");
    EXPECT_EQ(ScanGetc(f), kScanEof);
    ClearScanKey();
}

TEST_F(ScanTest, Identifiers)
{
    char out[8];
    FILE* f = Open("\nabc_1 x");
    EXPECT_EQ(ReadIdent(f, out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(ScanLine(), 2);
    EXPECT_EQ(ReadIdent(f, out, sizeof out), 1);
    EXPECT_STREQ(out, "abc_1");
    EXPECT_EQ(ScanGetc(f), ' ');

    // Longer than the buffer: cut, and consumed whole.
    f = Open("abcdefghijk;");
    EXPECT_EQ(ReadIdent(f, out, sizeof out), 1);
    EXPECT_STREQ(out, "abcdefg");
    EXPECT_EQ(ScanGetc(f), ';');
}

TEST_F(ScanTest, Tokens)
{
    char out[32];
    FILE* f = Open(" \t\n foo(bar)x");
    EXPECT_EQ(ReadToken(f, out, sizeof out), 1);
    EXPECT_STREQ(out, "foo(bar");
    EXPECT_EQ(ScanLine(), 2);
    EXPECT_EQ(ScanGetc(f), ')');
    EXPECT_EQ(ReadToken(Open("  \n"), out, sizeof out), -1);
}

TEST_F(ScanTest, ReadUntilDelimiters)
{
    char out[kScanUntilSize];
    FILE* f = Open("key\\t1=value;");
    EXPECT_EQ(ReadUntil(f, "=;", out), 1);
    EXPECT_STREQ(out, "key\t1");
    EXPECT_EQ(ReadUntil(f, "=;", out), 1);
    EXPECT_STREQ(out, "value");
    EXPECT_EQ(ReadUntil(f, "=;", out), -1);
    EXPECT_STREQ(out, "");

    EXPECT_EQ(ReadUntil(Open(std::string(1022, 'a') + "="), "=", out), 1);
    EXPECT_EQ(strlen(out), 1022u);
    EXPECT_EQ(ReadUntil(Open(std::string(1023, 'a') + "="), "=", out), 0);
    EXPECT_EQ(ReadUntil(Open("ab\\19="), "=", out), 0);
    EXPECT_EQ(ReadUntil(Open("abc"), "=", out), -1);
    EXPECT_STREQ(out, "");
}

TEST_F(ScanTest, ScanValueGathersOneItem)
{
    double d = 0;
    FILE* f = Open("  3.25)");
    EXPECT_EQ(ScanValue(f, "%lf", &d), 1);
    EXPECT_EQ(d, 3.25);
    EXPECT_EQ(ScanGetc(f), ')');
    int i = 0;
    f = Open(" 12 34");
    EXPECT_EQ(ScanValue(f, "%d", &i), 1);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(ScanGetc(f), ' ');
    EXPECT_EQ(ScanValue(Open("   "), "%d", &i), -1);
}

TEST_F(ScanTest, CommentsAndSpace)
{
    FILE* f = Open("  # comment \"x\n\t# another\n\xA0 z");
    EXPECT_EQ(SkipSpaceAndComments(f), 'z');
    EXPECT_EQ(ScanLine(), 3);
    EXPECT_EQ(SkipSpaceAndComments(f), kScanEof);
    // A 0xFF byte reads as the end of the file.
    EXPECT_EQ(SkipSpaceAndComments(Open(" \xFFz")), kScanEof);
    f = Open("abc\ndef");
    SkipTo(f, '\n');
    EXPECT_EQ(ScanGetc(f), 'd');
    EXPECT_EQ(ScanLine(), 2);
}

TEST_F(ScanTest, Integers)
{
    EXPECT_EQ(ReadInt(Open("  # c\n 42 ")), 42);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(ReadInt(Open("   ")), 0);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(ReadInt(Open("\n\nabc")), 0);
    ASSERT_FALSE(Reports().empty());
    EXPECT_TRUE(Reported(0, "int expected", 3));
}

TEST_F(ScanTest, QuotedReaders)
{
    FILE* f = Open("  \"hi\" 'c' x");
    EXPECT_EQ(Take(ReadQuotedString(f)), "hi");
    EXPECT_EQ(ReadQuotedChar(f), 'c');
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(Take(ReadQuotedString(Open("  "))), "<null>");
    EXPECT_EQ(ReadQuotedChar(Open("")), 0);

    EXPECT_EQ(Take(ReadQuotedString(Open("\n'ab'"))), "ab");
    EXPECT_TRUE(Reported(0, "string expected", 2));
}

TEST_F(ScanTest, MatchFirstWord)
{
    struct Case {
        const char* text;
        const char* pattern;
        int expected;
    } cases[] = {
        {"EUR 12", "EUR euro", 1}, {"EUR", "EUR\tx", 1}, {"EU", "EUR x", 0},
        {"EUR", "EUR", 1},         {"EURO", "EUR", 0},   {"", "", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchFirstWord(c.text, c.pattern), c.expected) << c.text << "|" << c.pattern;
}

TEST_F(ScanTest, CurrencyCodeOfTheCurrentMoneySettings)
{
    std::ofstream(path_, std::ios::binary) << "\"$\" \"EUR\" ',' \".\" \"-\" 2 \"-\" 0 0\n";
    ASSERT_NE(LoadMoneySettings(path_.c_str()), 0);
    ASSERT_NE(GetMoneySettings(), nullptr);
    EXPECT_EQ(StartsWithCurrencyCode("EUR 12,50"), 1);
    EXPECT_EQ(StartsWithCurrencyCode("EU 12"), 0);
    EXPECT_EQ(StartsWithCurrencyCode(""), 0);
    FreeMoneyCache();
}

}  // namespace
