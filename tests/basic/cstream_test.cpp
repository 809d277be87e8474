// Character stream: look-back, line counts, identifiers, words, strings with escapes and their
// reports, integers, and file streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/basic/cstream.h"
#include "tests/support/report_capture.h"

namespace {

// Feeds short texts to the readers of a CharStream and checks both what they return and where they
// leave the stream, since the next reader starts there. The fixture keeps one string stream at a
// time: Over replaces it and TearDown deletes it. Errors are reported under a stream name and line
// kept outside the stream, so SetUp names the stream afresh for each test.
class CStreamTest : public ReportCapture {
protected:
    void SetUp() override
    {
        ReportCapture::SetUp();
        SetStreamName("layout.res");
    }
    void TearDown() override
    {
        if (s_) DeleteStream(s_);
        ReportCapture::TearDown();
    }

    // A pointer from an earlier call is dead after the next one. The text may be a temporary that
    // is gone before the stream is read, so the tests rely on the stream not keeping the caller's
    // pointer.
    CharStream* Over(const std::string& text)
    {
        if (s_) DeleteStream(s_);
        s_ = NewStringStream(text.c_str());
        return s_;
    }

    // Takes ownership of a reader's result, which must be released with delete[].
    std::string Take(char* text)
    {
        std::string out = text;
        delete[] text;
        return out;
    }

    // The file name is fixed, so this fits only reports made while the name from SetUp is in
    // force.
    bool Reported(size_t index, const std::string& message, int line)
    {
        return ReportedAt(index, message, "layout.res", line);
    }

    CharStream* s_ = nullptr;
};

TEST_F(CStreamTest, EmptyTextEndsAndStaysAtTheEnd)
{
    CharStream* s = Over("");
    EXPECT_EQ(StreamGetc(s), 0);
    EXPECT_EQ(s->end, 1);
    EXPECT_EQ(StreamGetc(s), 0);
    // Putting back the 0 that marks the end must not bring a character to life.
    StreamUngetc(0, s);
    EXPECT_EQ(StreamGetc(s), 0);
}

TEST_F(CStreamTest, PuttingBackALineFeedUncountsIt)
{
    CharStream* s = Over("a\nb");
    EXPECT_EQ(StreamGetc(s), 'a');
    EXPECT_EQ(StreamGetc(s), '\n');
    EXPECT_EQ(s->line, 2);
    StreamUngetc('\n', s);
    EXPECT_EQ(s->line, 1);
    EXPECT_EQ(StreamGetc(s), '\n');
    EXPECT_EQ(StreamGetc(s), 'b');
    // Three characters are consumed in the end, as the line feed was taken, put back and taken
    // again.
    EXPECT_EQ(StreamText(s) + 3, s->cursor);
}

TEST_F(CStreamTest, Identifiers)
{
    char out[16];
    CharStream* s = Over("9abc");
    // A digit cannot start an identifier: the result is 0 and the buffer is emptied, yet the 9 is
    // consumed.
    EXPECT_EQ(StreamReadIdent(s, out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(StreamGetc(s), 'a');

    s = Over("_a1(x");
    EXPECT_EQ(StreamReadIdent(s, out, sizeof out), 1);
    EXPECT_STREQ(out, "_a1");
    EXPECT_EQ(StreamGetc(s), '(');

    s = Over("abc");
    EXPECT_EQ(StreamReadIdent(s, out, sizeof out), 1);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(StreamGetc(s), 0);

    // Longer than the buffer: cut, consumed whole.
    char small[4];
    s = Over("abcdef+");
    EXPECT_EQ(StreamReadIdent(s, small, sizeof small), 1);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(StreamGetc(s), '+');
}

TEST_F(CStreamTest, Words)
{
    char out[16];
    CharStream* s = Over("bc+1 next");
    // The caller passes the first character, already read, and the reader takes the rest from the
    // stream. A first character that cannot be in a word, such as a space, gives 0 and an empty
    // text.
    EXPECT_EQ(StreamReadWord(s, out, sizeof out, 'a'), 1);
    EXPECT_STREQ(out, "abc+1");
    EXPECT_EQ(StreamGetc(s), ' ');
    EXPECT_EQ(StreamReadWord(s, out, sizeof out, ' '), 0);
    EXPECT_STREQ(out, "");
    s = Over("b\x80z");
    EXPECT_EQ(StreamReadWord(s, out, sizeof out, 'a'), 1);
    EXPECT_STREQ(out, "ab");
    // The byte that ended the word is still there, and reads as 128, not as a negative number.
    EXPECT_EQ(StreamGetc(s), 0x80);
    EXPECT_EQ(StreamReadWord(Over(""), out, sizeof out, 0x7F), 0);
}

TEST_F(CStreamTest, StringsWithEscapes)
{
    CharStream* s = Over("a\\n\\101\\\"\\\\\\t\nz\"rest");
    EXPECT_EQ(Take(StreamReadString(s, '"')), "a\nA\"\\\t\nz");
    // Only the real line feed before z counts as a line; the escaped one is just a character of
    // the result.
    EXPECT_EQ(GetStreamLine(), 2);
    EXPECT_EQ(s->line, 2);
    EXPECT_EQ(StreamGetc(s), 'r');
    EXPECT_TRUE(Reports().empty());

    // The quoted character 0 of a script: the code ends before the quote.
    s = Over("\\0'");
    EXPECT_EQ(Take(StreamReadString(s, '\'')), "");
    EXPECT_EQ(StreamGetc(s), 0);
}

TEST_F(CStreamTest, BadOctalDigitsStillCount)
{
    // 1, then 8 (bad): 1*8+8 = 16; then x (bad): 16*8 + ('x'-'0') = 200.
    CharStream* s = Over("\\18x\"");
    EXPECT_EQ(Take(StreamReadString(s, '"')), "\xC8");
    // One report for each bad digit. 'x' - '0' is 120 - 48 = 72, and 128 + 72 = 200 is the byte
    // 0xC8.
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_TRUE(Reported(0, "bad octal format (\\xxx where x in [0..7])", 1));
}

TEST_F(CStreamTest, StringLengthLimit)
{
    std::string fits(1022, 'x');
    EXPECT_EQ(Take(StreamReadString(Over(fits + "\""), '"')), fits);
    EXPECT_TRUE(Reports().empty());
    std::string longer(1023, 'y');
    CharStream* s = Over(longer + "\"");
    // At 1023 characters the reader stops with a report and gives back what it has. It never
    // reaches the closing quote, which stays in the stream.
    EXPECT_EQ(Take(StreamReadString(s, '"')), longer);
    EXPECT_TRUE(Reported(0, "string too long", 1));
    EXPECT_EQ(StreamGetc(s), '"');
}

TEST_F(CStreamTest, StringMeetingTheEndStopsThere)
{
    CharStream* s = Over("ab\ncd");
    EXPECT_EQ(Take(StreamReadString(s, '"')), "ab\ncd");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(Reported(0, "unexpected end of file", 2));
    EXPECT_EQ(s->end, 1);

    Reports().clear();
    SetStreamName("other.res");
    // Naming a stream also sets the reported line back to 1; it was 2 after the text above.
    EXPECT_EQ(GetStreamLine(), 1);
    EXPECT_STREQ(GetStreamName(), "other.res");
    EXPECT_EQ(Take(StreamReadString(Over("ab\\1"), '"')), "ab\x01");
    EXPECT_EQ(Reports().size(), 2u);  // the octal code, then the end
}

TEST_F(CStreamTest, Integers)
{
    struct Case {
        const char* text;
        int value;
        int used;
    } cases[] = {
        {" 0x1F rest", 31, 5},
        {"abc", -1, 0},
        {"-12;", -12, 3},
        {"017", 15, 3},
        {"+7", 7, 2},
        {"", -1, 0},
        {" -", -1, 0},
        // A hex mark without digits (a layout script damaged to "0x 0 y"): its 0, and the
        // reader moves on.
        {"0x 0 y", 0, 1},
        {" 0xg", 0, 2},
    };
    for (const Case& c : cases) {
        CharStream* s = Over(c.text);
        EXPECT_EQ(StreamReadInt(s), c.value) << c.text;
        // Counts the characters consumed: " 0x1F rest" uses 5, the blank included. Where no number
        // is found the value is -1 and nothing is consumed, not even a blank or a sign, so the
        // position tells a failure from a real -1.
        EXPECT_EQ(s->cursor - StreamText(s), c.used) << c.text;
    }
}

TEST_F(CStreamTest, FileStreams)
{
    std::string path = (dir() / "stream.txt").string();
    WriteBytes(path, "ab\ncd\xFF");
    CharStream* s = NewFileStream(fopen(path.c_str(), "rb"));
    char out[8];
    EXPECT_EQ(StreamReadIdent(s, out, sizeof out), 1);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(StreamGetc(s), '\n');
    EXPECT_EQ(s->line, 2);
    EXPECT_EQ(StreamGetc(s), 'c');
    StreamUngetc('c', s);
    // The argument reads 'c' before the word reader starts, which then takes the d and meets the
    // end.
    EXPECT_EQ(StreamReadWord(s, out, sizeof out, StreamGetc(s)), 1);
    EXPECT_STREQ(out, "cd");
    // A 0xFF byte reads as the end of a file stream.
    EXPECT_EQ(s->end, 1);
    // A file stream gives -1 at its end, where a string stream gives 0.
    EXPECT_EQ(StreamGetc(s), -1);
    EXPECT_EQ(StreamReadInt(s), -1);

    // Only a string stream has a text to point at; for a file stream the call reports an error and
    // returns null.
    EXPECT_EQ(StreamText(s), nullptr);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].find("ERROR: streamtype str expected\n"), 0u);
    EXPECT_NE(Reports()[0].find("File: \"kernel/basic/stream/stream\", Line: 184\n"),
              std::string::npos);
    // This stream was not made by Over, so TearDown does not know it.
    DeleteStream(s);
}

}  // namespace
