// Binary stream: every value kind byte for byte in both modes, round trips, nesting, peeking,
// and damaged or truncated input (an end-of-file error and a neutral value, never garbage).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kernel/basic/cstr.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/seq.h"
#include "tests/support/report_capture.h"

namespace fs = std::filesystem;

namespace {

// Checks the binary stream by writing values with the BinPut calls and comparing the file's bytes
// as hex, then reading them back with the BinGet calls; damaged input is made from hex by hand.
// Stream mode (1) packs big-endian values without gaps, descriptor mode (0) aligns little-endian
// ones, and a test picks the mode before it opens a file. The mode, the error count, the last
// error and the stack of open files are shared by the whole process, so IobufTest resets them
// around a test. Opening a file while another is open nests it, and closing returns to the outer
// one.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Taken as unsigned: a negative char shifted right would index in front of the digits. The
    // byte ab gives digits[10] and digits[11].
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Unhex(const std::string& hex)
{
    std::string out;
    // Two digits make one byte, so "ff" becomes 255. A single digit left at the end is ignored,
    // and an empty text gives no bytes.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Starts a test in stream mode with no errors counted, and afterwards closes what the test left
// open in either mode.
class IobufTest : public ReportCapture {
protected:
    void SetUp() override
    {
        ReportCapture::SetUp();
        SetBinFileMode(1);
        ResetBinErrorCount();
        ClearBinError();
    }
    void TearDown() override
    {
        // Whatever a failed test left open.
        while (PopBinFile()) { }
        // The pops above empty the stack of streams; a file of descriptor mode is closed with that
        // mode set. Stream mode then comes back for the next test.
        SetBinFileMode(0);
        BinClose();
        SetBinFileMode(1);
        // The hooks are kept beyond the test, so they are taken out before a later error can call
        // them.
        SetBinAutoloadHooks(nullptr, nullptr);
        ResetBinErrorCount();
        ClearBinError();
        ReportCapture::TearDown();
    }

    std::string Path(const char* name) { return (dir() / name).string(); }

    // Opens bytes given in hex for reading in the current mode.
    void OpenHex(const std::string& hex)
    {
        // The same file is written again at a second call, so a test closes the earlier one first.
        // A failed ASSERT leaves this helper but not the test that called it.
        WriteBytes(Path("in.bin"), Unhex(hex));
        ASSERT_EQ(BinOpen(Path("in.bin").c_str(), "rb"), 1);
    }
};

TEST_F(IobufTest, StreamModeWritesEveryKindBigEndian)
{
    std::string embedded = Path("embed.txt");
    WriteBytes(embedded, "xyz");
    strseq* names = NewStrSeq(2);
    AppendStrSeq(names, "a");
    AppendStrSeq(names, "bc");
    fseq* values = NewFSeq(1);
    AppendFSeq(values, 2.5);

    std::string out = Path("out.bin");
    ASSERT_EQ(BinOpen(out.c_str(), "wb"), 1);
    // Stream mode writes 01 for a value that is not zero, so the 5 comes back as 1.
    BinPutBool(5);
    BinPutBool(0);
    BinPutByte(0xAB);
    BinPutShort(-2);
    BinPutInt(1);
    BinPutInt(-2);
    BinPutFloat(1.5f);
    BinPutReal(1.0);
    BinPutPoint(PointValue {1.0, -2.0});
    // The position goes out as two 8-byte reals, the width and height as two 4-byte floats, 24
    // bytes together.
    BinPutRect(RectValue {0.5, 2.0, 1.5f, -1.0f});
    BinPutStr("abc");
    BinPutStr("");
    BinPutStrSeq(names);
    // A null sequence is written as the count 0 and cannot be told from an empty one when it is
    // read.
    BinPutStrSeq(nullptr);
    BinPutFSeq(values);
    BinPutFile(CStr(embedded.c_str()));
    BinClose();
    EXPECT_EQ(BinLastError(), nullptr);

    // The layout, traced by hand: a string is the tag 03, its characters and a zero, so "abc" is
    // 03 61 62 63 00. A sequence is a 4-byte count followed by its items. An embedded file is the
    // tag 05, a 4-byte length and the bytes. Numbers stand in two's complement or IEEE form with
    // the highest byte first, so -2 is fffe as a short and 1.5 is 3fc00000 as a float.
    const std::string expected = "01"
                                 "00"
                                 "ab"
                                 "fffe"
                                 "00000001"
                                 "fffffffe"
                                 "3fc00000"
                                 "3ff0000000000000"
                                 "3ff0000000000000"
                                 "c000000000000000"
                                 "3fe0000000000000"
                                 "4000000000000000"
                                 "3fc00000"
                                 "bf800000"
                                 "0361626300"
                                 "0300"
                                 "00000002"
                                 "036100"
                                 "03626300"
                                 "00000000"
                                 "00000001"
                                 "4004000000000000"
                                 "05"
                                 "00000003"
                                 "78797a";
    EXPECT_EQ(Hex(ReadBytes(out)), expected);

    ASSERT_EQ(BinOpen(out.c_str(), "rb"), 1);
    EXPECT_EQ(BinGetChar(), 1);
    EXPECT_EQ(BinGetChar(), 0);
    EXPECT_EQ(BinGetByte(), 0xAB);
    EXPECT_EQ(BinGetShort(), -2);
    EXPECT_EQ(BinGetInt(), 1);
    EXPECT_EQ(BinGetInt(), -2);
    EXPECT_EQ(BinGetFloat(), 1.5);
    EXPECT_EQ(BinGetReal(), 1.0);
    PointValue p = BinGetPoint();
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, -2.0);
    RectValue r = BinGetRect();
    EXPECT_EQ(r.x, 0.5);
    EXPECT_EQ(r.y, 2.0);
    EXPECT_EQ(r.width, 1.5f);
    EXPECT_EQ(r.height, -1.0f);
    char text[200];
    EXPECT_EQ(BinGetStrInto(text, sizeof text), 1);
    EXPECT_STREQ(text, "abc");
    // An empty string is still a string: the result is 1, and 0 is kept for a missing tag.
    EXPECT_EQ(BinGetStrInto(text, sizeof text), 1);
    EXPECT_STREQ(text, "");
    strseq* names2 = BinGetStrSeq();
    ASSERT_EQ(CountSeq(names2), 2);
    // The items start at the index first, so cells is read relative to it.
    EXPECT_STREQ(names2->cells[names2->first], "a");
    EXPECT_STREQ(names2->cells[names2->first + 1], "bc");
    strseq* empty = BinGetStrSeq();
    // The null sequence written above returns as an empty object, which has to be deleted like the
    // others.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(CountSeq(empty), 0);
    fseq* values2 = BinGetFSeq();
    ASSERT_EQ(CountSeq(values2), 1);
    EXPECT_EQ(values2->cells[values2->first], 2.5);
    std::string copy = Path("copy.txt");
    EXPECT_EQ(BinGetFile(CStr(copy.c_str())), 1);
    EXPECT_EQ(ReadBytes(copy), "xyz");
    // Asking for a byte at the end answers -1 and sets the end mark, but counts no error. A typed
    // value cut short does count one.
    EXPECT_EQ(BinGetByte(), -1);
    EXPECT_NE(BinEof(), 0);
    EXPECT_EQ(BinErrorCount(), 0);
    BinClose();

    // The sequences read back belong to the caller, as do those built here.
    DeleteStrSeq(names);
    DeleteStrSeq(names2);
    DeleteStrSeq(empty);
    DeleteSeq(values);
    DeleteSeq(values2);
}

TEST_F(IobufTest, BinGetCharIsSignedInStreamMode)
{
    OpenHex("ff80");
    // A byte ff peeks as -1, the same answer as at the end of the file, so -1 alone does not prove
    // the end.
    EXPECT_EQ(BinPeekByte(), -1);
    EXPECT_EQ(BinGetChar(), -1);
    // BinGetByte is unsigned: 80 comes back as 128 and not as -128.
    EXPECT_EQ(BinGetByte(), 0x80);
    BinClose();
}

TEST_F(IobufTest, DescriptorModeAlignsLittleEndian)
{
    SetBinFileMode(0);
    std::string out = Path("desc.bin");
    ASSERT_EQ(BinOpen(out.c_str(), "wb"), 1);
    BinPutByte(7);
    BinPutInt(0x01020304);
    BinPutShort(-2);
    BinPutReal(1.0);
    BinPutStr("ab");
    // In this mode the low byte is stored as it is, 34, and not turned into 01.
    BinPutBool(0x1234);
    BinPutFloat(1.5f);
    BinClose();
    // Zeros fill the gap in front of a value that needs alignment. The byte 7 is at offset 0, so
    // the int waits for offset 4. The short ends at 10 and the real starts at 12: reals are
    // aligned to 4, not to 8. The string fills 20 to 23 without alignment, the bool is at 24, and
    // three zeros bring the float to 28.
    const std::string expected = "07000000"
                                 "04030201"
                                 "feff"
                                 "0000"
                                 "000000000000f03f"
                                 "03616200"
                                 "34"
                                 "000000"
                                 "0000c03f";
    EXPECT_EQ(Hex(ReadBytes(out)), expected);

    ASSERT_EQ(BinOpen(out.c_str(), "rb"), 1);
    EXPECT_EQ(BinGetByte(), 7);
    // The position is 1 after the byte, so the peek has to look past the three filling zeros, and
    // BinGetInt must then find the same value.
    EXPECT_EQ(BinPeekInt(), 0x01020304);
    EXPECT_EQ(BinGetInt(), 0x01020304);
    EXPECT_EQ(BinGetShort(), -2);
    EXPECT_EQ(BinGetReal(), 1.0);
    char text[8];
    EXPECT_EQ(BinGetStrInto(text, sizeof text), 1);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(BinGetChar(), 0x34);
    EXPECT_EQ(BinGetFloat(), 1.5);
    EXPECT_EQ(BinGetByte(), -1);
    EXPECT_NE(BinEof(), 0);
    EXPECT_EQ(BinErrorCount(), 0);
    BinClose();
}

TEST_F(IobufTest, DescriptorModeAcrossManyWindows)
{
    SetBinFileMode(0);
    std::string out = Path("big.bin");
    std::string longText(6000, 'q');  // longer than half the buffer
    ASSERT_EQ(BinOpen(out.c_str(), "wb"), 1);
    for (int i = 0; i < 3000; ++i) {
        // The cast keeps the low eight bits, so 300 is stored as 44, which the reading loop
        // compares with i & 0xFF.
        BinPutByte(static_cast<uint8_t>(i));
        BinPutInt(i * 7);
        if (i % 1000 == 0) BinPutStr(longText.c_str());
    }
    // Remembers the place where the real will go, for the seek at the end of the test.
    long aligned = BinTellAligned();
    EXPECT_EQ(aligned % 4, 0);
    BinPutReal(-3.5);
    BinClose();

    ASSERT_EQ(BinOpen(out.c_str(), "rb"), 1);
    // BinGetStr replaces the buffer when it is too small and updates both text and size. The
    // buffer therefore has to come from new[], and the caller frees whichever one is current at
    // the end.
    int size = 16;
    char* text = new char[size];
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(BinGetByte(), i & 0xFF) << i;
        ASSERT_EQ(BinGetInt(), i * 7) << i;
        if (i % 1000 == 0) {
            ASSERT_EQ(BinGetStr(&text, &size), 1);
            EXPECT_EQ(std::string(text), longText);
        }
    }
    EXPECT_EQ(BinGetReal(), -3.5);
    EXPECT_EQ(BinErrorCount(), 0);
    delete[] text;

    // Seeking refills the window at the new place.
    BinSeekRead(aligned);
    // The position must be the exact one asked for, although the window read from the file may
    // start elsewhere.
    EXPECT_EQ(BinTell(), aligned);
    EXPECT_EQ(BinGetReal(), -3.5);
    BinClose();
}

TEST_F(IobufTest, DescriptorModeHasNoEmbeddedFiles)
{
    SetBinFileMode(0);
    ASSERT_EQ(BinOpen(Path("d.bin").c_str(), "wb"), 1);
    // Embedding is refused in this mode: the file stays empty and one report is made.
    BinPutFile(CStr(Path("d.bin").c_str()));
    BinClose();
    EXPECT_EQ(ReadBytes(Path("d.bin")), "");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].find("ERROR: Ostravend has produced an error that should be logically "
                                "impossible\n"),
              0u);
    // The report's place is compared literally, number included, so it has to agree with what the
    // stream's own code passes.
    EXPECT_NE(Reports()[0].find("File: \"kernel/basic/iobuf\", Line: 714\n"), std::string::npos);
    // Opening for appending is turned down in descriptor mode.
    EXPECT_EQ(BinOpen(Path("d.bin").c_str(), "ab"), 0);
}

// Strings of every length up to past a window, read whole or cut to a field, also where they
// cross from one window of the stream into the next.
TEST_F(IobufTest, StreamStringsAcrossWindows)
{
    SetBinFileMode(1);
    std::string out = Path("strings.bin");
    // The lengths go through many sizes below 9,000: 0, 37, 74 and so on to 8,991 for i = 243,
    // then 28 for i = 244. The letter changes with i, so a text from the wrong place is noticed.
    auto textOf = [](int i) {
        return std::string(static_cast<size_t>(i * 37 % 9000), char('a' + i % 26));
    };
    ASSERT_EQ(BinOpen(out.c_str(), "wb"), 1);
    for (int i = 0; i < 1500; ++i) {
        BinPutStr(textOf(i).c_str());
        // The number behind the string shows whether the reader stopped exactly after the ending
        // zero.
        BinPutInt(i);
    }
    BinClose();

    ASSERT_EQ(BinOpen(out.c_str(), "rb"), 1);
    // Starting this small makes the buffer grow within the loop.
    int size = 4;
    char* text = new char[size];
    char field[64];
    for (int i = 0; i < 1500; ++i) {
        const std::string expected = textOf(i);
        if (i % 2) {
            ASSERT_EQ(BinGetStr(&text, &size), 1) << i;
            ASSERT_EQ(std::string(text), expected) << i;
            // The size has to be greater than the length, as the ending zero needs a place too.
            ASSERT_GT(size, static_cast<int>(expected.size()));
        } else {
            ASSERT_EQ(BinGetStrInto(field, sizeof field), 1) << i;
            // At most 63 characters fit beside the zero. For i = 2 the text has 74, so 11 are
            // dropped, and BinGetInt must still find the number behind them.
            ASSERT_EQ(std::string(field), expected.substr(0, sizeof field - 1)) << i;
        }
        ASSERT_EQ(BinGetInt(), i);
    }
    EXPECT_EQ(BinErrorCount(), 0);
    delete[] text;
    BinClose();
}

TEST_F(IobufTest, GetStrGrowsTheBufferByDoubling)
{
    // The zero is added as a string of its own, since a literal passed as a C string would end at
    // it.
    std::string bytes = "\x03" + std::string(1000, 'w') + std::string(1, '\0') + "\x05";
    WriteBytes(Path("s.bin"), bytes);
    ASSERT_EQ(BinOpen(Path("s.bin").c_str(), "rb"), 1);
    int size = 200;
    char* text = new char[size];
    EXPECT_EQ(BinGetStr(&text, &size), 1);
    // 1,000 characters and the zero need 1,001 bytes: 200, 400 and 800 are too small, 1,600 is
    // enough.
    EXPECT_EQ(size, 1600);
    EXPECT_EQ(std::string(text), std::string(1000, 'w'));
    // A byte that is no string tag stays to be read.
    EXPECT_EQ(BinGetStr(&text, &size), 0);
    EXPECT_EQ(BinGetByte(), 5);
    delete[] text;
    BinClose();
}

TEST_F(IobufTest, StringLongerThanItsFieldIsCutAndSkipped)
{
    OpenHex("03" + Hex("abcdefghijklmnop") + "00" + "0000002a");
    char field[10];
    EXPECT_EQ(BinGetStrInto(field, sizeof field), 1);
    // Nine characters and the zero fill the field. The other seven and the string's own zero are
    // read past, so the int 2a, 42, comes next.
    EXPECT_STREQ(field, "abcdefghi");
    EXPECT_EQ(BinGetInt(), 42);
    // No string here: the byte stays, the field is emptied.
    EXPECT_EQ(BinGetStrInto(field, sizeof field), 0);
    EXPECT_STREQ(field, "");
    BinClose();
}

TEST_F(IobufTest, TruncatedValuesAreEndOfFileErrors)
{
    // The bytes are the start of a value of that kind, broken off before its end. The point has
    // nine bytes: a whole x and one byte of y.
    struct Case {
        const char* hex;
        int kind;  // 0 int, 1 short, 2 real, 3 point, 4 string, 5 float
    } cases[] = {
        {"", 0},       {"000001", 0}, {"ff", 1}, {"3ff00000", 2}, {"3ff000000000000000", 3},
        {"036162", 4}, {"3fc0", 5},
    };
    for (const Case& c : cases) {
        // The values start at offset 0, where descriptor mode needs no filling, so the same bytes
        // serve both modes.
        for (int mode = 1; mode >= 0; --mode) {
            SetBinFileMode(mode);
            // Cleared for each run so that the single error expected below comes from this case
            // and this mode.
            ResetBinErrorCount();
            ClearBinError();
            OpenHex(c.hex);
            int size = 8;
            char* text = new char[size];
            switch (c.kind) {
            case 0:
                EXPECT_EQ(BinGetInt(), 0);
                break;
            case 1:
                EXPECT_EQ(BinGetShort(), 0);
                break;
            case 2:
                EXPECT_EQ(BinGetReal(), 0.0);
                break;
            case 3:
                // The x was complete in the data, yet it comes back as 0: a point cut short is
                // dropped as a whole.
                EXPECT_EQ(BinGetPoint().x, 0.0);
                break;
            case 4:
                // A string without its ending zero is still delivered with the characters that
                // were there. The result is 1, so the last error is what tells the caller about
                // the damage.
                EXPECT_EQ(BinGetStr(&text, &size), 1);
                EXPECT_STREQ(text, "ab");
                break;
            case 5:
                EXPECT_EQ(BinGetFloat(), 0.0);
                break;
            }
            delete[] text;
            // One value cut short counts one error, however many of its bytes are missing.
            EXPECT_EQ(BinErrorCount(), 1) << c.hex << " mode " << mode;
            ASSERT_NE(BinLastError(), nullptr);
            EXPECT_STREQ(BinLastError(), "EndOfFileError");
            // What was left of the broken value has been used up, so the next byte is the end.
            EXPECT_EQ(BinGetByte(), -1);
            BinClose();
        }
    }
}

TEST_F(IobufTest, CountsBeyondTheDataTakeNoMemory)
{
    // Two billion strings announced, one there.
    OpenHex("7fffffff"
            "03616200");
    strseq* names = BinGetStrSeq();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(CountSeq(names), 1);
    // The small capacity shows that the sequence grows with the strings that arrive and not with
    // the count in the file, which damaged data can make as large as 2,147,483,647.
    EXPECT_LE(names->capacity, 4);
    EXPECT_STREQ(BinLastError(), "EndOfFileError");
    DeleteStrSeq(names);
    BinClose();

    ClearBinError();
    // The count is 1,000,000, followed by a single real, 2.5.
    OpenHex("000f4240"
            "4004000000000000");
    fseq* values = BinGetFSeq();
    EXPECT_EQ(CountSeq(values), 1);
    EXPECT_LE(values->capacity, 4);
    EXPECT_STREQ(BinLastError(), "EndOfFileError");
    DeleteSeq(values);
    BinClose();

    // A negative count is an empty sequence, silently.
    ClearBinError();
    // As a signed number this count is -1.
    OpenHex("ffffffff");
    strseq* none = BinGetStrSeq();
    EXPECT_EQ(CountSeq(none), 0);
    EXPECT_EQ(BinLastError(), nullptr);
    DeleteStrSeq(none);
    BinClose();
}

TEST_F(IobufTest, EmbeddedFileLengths)
{
    std::string target = Path("target.bin");
    // Longer than what remains: nothing is created.
    OpenHex("05"
            "7fffffff"
            "6162");
    // The length is compared with the two bytes left before the target is opened, so no
    // half-filled file is left behind.
    EXPECT_EQ(BinGetFile(CStr(target.c_str())), 0);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_STREQ(BinLastError(), "EndOfFileError");
    BinClose();

    // Length 0: nothing is created, no error.
    ClearBinError();
    OpenHex("05"
            "00000000");
    // The result is 0 as for a failure; the missing error name is what tells the two apart.
    EXPECT_EQ(BinGetFile(CStr(target.c_str())), 0);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(BinLastError(), nullptr);
    BinClose();

    // A target that cannot be made: the bytes are skipped.
    OpenHex("05"
            "00000003"
            "00ff01"
            "00000009");
    // The three bytes are passed over although they go nowhere. Otherwise BinGetInt would take
    // 00ff0100 for the next number.
    EXPECT_EQ(BinGetFile(CStr(Path("no/such/dir/x").c_str())), 0);
    EXPECT_EQ(BinGetInt(), 9);
    BinClose();

    // Another tag: nothing.
    OpenHex("03");
    // The tag 03 belongs to a string, so nothing is copied to the target.
    EXPECT_EQ(BinGetFile(CStr(target.c_str())), 0);
    BinClose();

    // A missing source is embedded with the length 0.
    ASSERT_EQ(BinOpen(Path("e.bin").c_str(), "wb"), 1);
    BinPutFile(CStr(Path("missing").c_str()));
    BinClose();
    // The tag is written even so, which keeps the stream readable: the reader meets a length of 0,
    // as tested above.
    EXPECT_EQ(Hex(ReadBytes(Path("e.bin"))), "0500000000");
}

TEST_F(IobufTest, NestedFilesResumeWhereTheyWere)
{
    WriteBytes(Path("a.bin"), Unhex("0000000100000002"));
    WriteBytes(Path("b.bin"), Unhex("00000063"));
    ASSERT_EQ(BinOpen(Path("a.bin").c_str(), "rb"), 1);
    EXPECT_EQ(BinGetInt(), 1);
    // The second open puts b.bin on top of a.bin; BinClose takes it off, and a.bin goes on with
    // its second number.
    ASSERT_EQ(BinOpen(Path("b.bin").c_str(), "rb"), 1);
    EXPECT_EQ(BinGetInt(), 99);
    BinClose();
    EXPECT_EQ(BinGetInt(), 2);
    // A missing file leaves the current one current.
    EXPECT_EQ(BinOpen(Path("missing.bin").c_str(), "rb"), 0);
    // Two ints of a.bin have been read, so the position is 8. A failed open must neither move it
    // nor take a file off the stack.
    EXPECT_EQ(BinTell(), 8);
    BinSeekRead(4);
    EXPECT_EQ(BinGetInt(), 2);
    BinClose();

    // A pushed stream belongs to its caller.
    FILE* own = fopen(Path("b.bin").c_str(), "rb");
    // The caller opened this stream, so it is taken back with PopBinFile, which hands it over
    // unclosed, and closed with fclose.
    PushBinFile(own);
    EXPECT_EQ(BinPeekInt(), 99);
    EXPECT_EQ(BinGetInt(), 99);
    EXPECT_EQ(PopBinFile(), own);
    fclose(own);
}

// Files of this opener take no bytes, as on a full disk: they are opened for reading only.
FILE* OpenRefusingWrites(const char* path, const char* mode)
{
    if (std::strchr(mode, 'w')) {
        // The file is made first, since opening for reading needs one that exists. Writes to the
        // stream opened below then fail.
        if (FILE* made = fopen(path, "wb")) fclose(made);
    }
    return fopen(path, "rb");
}

TEST_F(IobufTest, FailedStreamWritesAreReportedOnClose)
{
    SetBinStreamOpener(OpenRefusingWrites);
    ASSERT_EQ(BinOpen(Path("full.bin").c_str(), "wb"), 1);
    // The opener matters just while a file is opened, so the ordinary one returns at once and
    // good.bin below can be written.
    SetBinStreamOpener(nullptr);
    EXPECT_EQ(BinWriteFailed(), 0);
    BinPutInt(7);
    BinPutStr("lost");
    EXPECT_EQ(BinWriteFailed(), 1);
    EXPECT_STREQ(BinLastError(), "IncompleteWriteError");
    EXPECT_EQ(BinErrorCount(), 1);  // signalled once per file, not per byte
    // A good file opened meanwhile neither takes nor clears the mark.
    ASSERT_EQ(BinOpen(Path("good.bin").c_str(), "wb"), 1);
    // The mark belongs to the file on top of the stack, not to the whole process.
    EXPECT_EQ(BinWriteFailed(), 0);
    BinPutStr("fine");
    EXPECT_EQ(BinClose(), 0);
    // With good.bin closed the first file is current again, and its mark is still there.
    EXPECT_EQ(BinWriteFailed(), 1);
    BinPutByte(2);
    // The failure is also the result of closing, for callers that do not ask BinWriteFailed.
    EXPECT_EQ(BinClose(), EOF);
    // The literal is split because "\x03f" would be read as one longer hex escape. The 5 counts
    // the tag and four letters, and the ending zero is added behind.
    EXPECT_EQ(ReadBytes(Path("good.bin")), std::string("\x03"
                                                       "fine",
                                                       5) +
                                               '\0');
}

TEST_F(IobufTest, NestedWriting)
{
    ASSERT_EQ(BinOpen(Path("outer.bin").c_str(), "wb"), 1);
    BinPutInt(1);
    ASSERT_EQ(BinOpen(Path("inner.bin").c_str(), "wb"), 1);
    BinPutShort(2);
    BinClose();
    BinPutInt(3);
    // The outer file stood at 4 when the inner one was opened, and four more bytes make 8; the
    // inner short is not counted.
    EXPECT_EQ(BinTell(), 8);
    BinClose();
    EXPECT_EQ(Hex(ReadBytes(Path("outer.bin"))), "0000000100000003");
    EXPECT_EQ(Hex(ReadBytes(Path("inner.bin"))), "0002");
}

TEST_F(IobufTest, SeekWriteOverwritesInPlace)
{
    // The first entry is for stream mode, the second for descriptor mode, so the index below is
    // turned round from the mode.
    const char* expected[] = {"0000000a0000001400000003", "0a000000140000000300000000"};
    for (int mode = 0; mode <= 1; ++mode) {
        SetBinFileMode(mode);
        std::string out = Path("seek.bin");
        ASSERT_EQ(BinOpen(out.c_str(), "wb"), 1);
        BinPutInt(1);
        BinPutInt(2);
        BinPutInt(3);
        BinSeekWrite(0);
        BinPutInt(10);
        BinPutInt(20);
        // Back to the end: the third int, untouched by the two rewritten ones, ends at 12.
        BinSeekWrite(12);
        // The extra byte makes 13 in descriptor mode. No zeros follow it, since filling goes in
        // front of a value and not behind the last one.
        if (mode == 0) BinPutByte(0);
        BinFlush();
        // Descriptor mode has no length to tell and answers -1.
        EXPECT_EQ(BinFileLength(), mode ? 12 : -1);
        BinClose();
        EXPECT_EQ(Hex(ReadBytes(out)), expected[mode == 1 ? 0 : 1]) << "mode " << mode;
    }
}

TEST_F(IobufTest, PeekAndPutBack)
{
    // 0x2a00002a reads the same in both byte orders.
    const int32_t value = 0x2a00002a;
    for (int mode = 1; mode >= 0; --mode) {
        SetBinFileMode(mode);
        OpenHex("2a00002a"
                "000000");
        EXPECT_EQ(BinPeekByte(), 42);
        EXPECT_EQ(BinPeekInt(), value);
        EXPECT_EQ(BinGetInt(), value);
        EXPECT_EQ(BinGetByte(), 0);
        // The byte just read goes back, and the next read has to return it again.
        BinUngetByte(0);
        EXPECT_EQ(BinGetByte(), 0);
        BinClose();
        OpenHex("2a00002a");
        EXPECT_EQ(BinGetInt(), value);
        // The whole value goes back at once, four bytes, in whichever order the mode stores them.
        BinUngetInt(value);
        EXPECT_EQ(BinGetInt(), value);
        // At the end: nothing to peek, the position stays.
        long at = BinTell();
        // A peek at the end gives -1, moves nothing and counts no error, so a loop can use it to
        // look for the end.
        EXPECT_EQ(BinPeekByte(), -1);
        EXPECT_EQ(BinTell(), at);
        EXPECT_EQ(BinErrorCount(), 0);
        BinClose();
    }
}

// Putting back goes into the stream's buffer; at the buffer's first byte the stream cannot take
// it and the reader must still land on the same byte. Every offset around the buffer sizes of
// the C runtimes (512, 4,096) is tried, with the position and the length checked each time.
TEST_F(IobufTest, PutBackAcrossStreamBufferEdges)
{
    std::string bytes(9000, '\0');
    // Neighbouring bytes differ by 7, so a position wrong by a few bytes shows: 3, 10, 17, 24 and
    // so on.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    WriteBytes(Path("edges.bin"), bytes);
    // Unsigned, so that a byte above 127 is not widened to a negative number when the int is put
    // together.
    auto at = [&](long i) { return static_cast<unsigned char>(bytes[static_cast<size_t>(i)]); };
    for (long start : {0L, 1L, 508L, 511L, 512L, 513L, 4092L, 4095L, 4096L, 4097L, 8191L, 8192L}) {
        ASSERT_EQ(BinOpen(Path("edges.bin").c_str(), "rb"), 1);
        BinSeekRead(start);
        EXPECT_EQ(BinFileLength(), 9000);
        // Stream mode has the highest byte first: at offset 0 the bytes 3, 10, 17 and 24 give
        // 030a1118.
        int32_t expected = static_cast<int32_t>(at(start) << 24 | at(start + 1) << 16 |
                                                at(start + 2) << 8 | at(start + 3));
        EXPECT_EQ(BinPeekInt(), expected) << start;
        EXPECT_EQ(BinTell(), start) << start;
        EXPECT_EQ(BinGetInt(), expected) << start;
        // Putting back four bytes may cross the edge of a buffer, and the position must return to
        // start all the same.
        BinUngetInt(expected);
        EXPECT_EQ(BinTell(), start) << start;
        int first = BinGetByte();
        EXPECT_EQ(first, at(start)) << start;
        BinUngetByte(first);
        EXPECT_EQ(BinGetByte(), at(start)) << start;
        // Reading goes on with the following byte, so putting one back has neither doubled nor
        // lost anything.
        EXPECT_EQ(BinGetByte(), at(start + 1)) << start;
        EXPECT_EQ(BinTell(), start + 2) << start;
        // Asking for the length again must find the same size after the bytes put back.
        EXPECT_EQ(BinFileLength(), 9000);
        EXPECT_EQ(BinErrorCount(), 0);
        BinClose();
    }
}

// The reader reads ahead in chunks of its own: bulk reads across a chunk's edge, seeks back
// into the last chunk and far away, and a stream handed back or written after reading must all
// stand where the reader stood.
TEST_F(IobufTest, ReadingAheadKeepsThePositionExact)
{
    std::string bytes(150000, '\0');
    // Bytes 256 apart would be equal without the part i / 251, and a position wrong by 256 would
    // go unnoticed.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 13 + i / 251) & 0xFF);
    WriteBytes(Path("big.bin"), bytes);
    ASSERT_EQ(BinOpen(Path("big.bin").c_str(), "rb"), 1);
    // One byte first, so that the bulk read begins inside the part read ahead and not at its
    // start.
    EXPECT_EQ(BinGetByte(), static_cast<unsigned char>(bytes[0]));
    std::string got(70000, '\0');
    EXPECT_EQ(BinGetBytes(got.data(), 70000), 70000);
    EXPECT_EQ(got, bytes.substr(1, 70000));
    // 1 + 70,000 bytes, however far ahead the reader has fetched.
    EXPECT_EQ(BinTell(), 70001);
    // Eleven bytes back, close to where the reader stands; the seeks to 3 and 149,990 then go far
    // away.
    BinSeekRead(69990);
    EXPECT_EQ(BinGetByte(), static_cast<unsigned char>(bytes[69990]));
    BinSeekRead(3);
    EXPECT_EQ(BinTell(), 3);
    EXPECT_EQ(BinGetByte(), static_cast<unsigned char>(bytes[3]));
    BinSeekRead(149990);
    // Ten bytes are left of the twenty asked for. They are delivered and counted in the result,
    // and the shortage is signalled as an error.
    EXPECT_EQ(BinGetBytes(got.data(), 20), 10);
    EXPECT_EQ(got.substr(0, 10), bytes.substr(149990));
    EXPECT_TRUE(BinEof());
    EXPECT_STREQ(BinLastError(), "EndOfFileError");
    BinSeekRead(5);
    // A seek takes the end mark away, so reading can go on.
    EXPECT_FALSE(BinEof());
    BinClose();

    FILE* own = fopen(Path("big.bin").c_str(), "rb");
    ASSERT_NE(own, nullptr);
    PushBinFile(own);
    EXPECT_EQ(BinGetInt(), static_cast<int32_t>(static_cast<uint8_t>(bytes[0]) << 24 |
                                                static_cast<uint8_t>(bytes[1]) << 16 |
                                                static_cast<uint8_t>(bytes[2]) << 8 |
                                                static_cast<uint8_t>(bytes[3])));
    EXPECT_EQ(PopBinFile(), own);
    // The caller goes on with the C functions, so the stream has to stand at 4, behind the int,
    // and not behind the bytes fetched ahead.
    EXPECT_EQ(ftell(own), 4);
    EXPECT_EQ(fgetc(own), static_cast<unsigned char>(bytes[4]));
    fclose(own);

    // Written after reading: the bytes land where the reader stood.
    WriteBytes(Path("rw.bin"), Unhex("0102030405"));
    ASSERT_EQ(BinOpen(Path("rw.bin").c_str(), "rb+"), 1);
    EXPECT_EQ(BinGetShort(), 0x0102);
    // The reader stands at 2 behind the short, so the aa replaces the 03. Had the write gone where
    // the reading ahead had stopped, it would have landed behind the 05.
    BinPutByte(0xAA);
    EXPECT_EQ(BinTell(), 3);
    // The position is 3 already. The seek turns the stream from writing back to reading, which the
    // C library requires between the two.
    BinSeekRead(3);
    EXPECT_EQ(BinGetByte(), 4);
    EXPECT_EQ(BinClose(), 0);
    EXPECT_EQ(Hex(ReadBytes(Path("rw.bin"))), "0102aa0405");
}

// The length is remembered for the reader's checks, so a write must make it measured again.
TEST_F(IobufTest, LengthFollowsWrites)
{
    ASSERT_EQ(BinOpen(Path("grow.bin").c_str(), "wb+"), 1);
    BinPutInt(1);
    EXPECT_EQ(BinFileLength(), 4);
    BinPutInt(2);
    BinPutStr("abc");
    // Two ints take 8 bytes, and "abc" with its tag and zero takes 5.
    EXPECT_EQ(BinFileLength(), 13);
    BinSeekRead(0);
    EXPECT_EQ(BinGetInt(), 1);
    EXPECT_EQ(BinClose(), 0);
}

TEST_F(IobufTest, SignalledErrorsAreCountedAndLogged)
{
    // With no hooks set the result is 0. The count adds up while the name kept is that of the
    // latest error.
    EXPECT_EQ(IOSignalException("BadMagicError", "kernel/x/reader", 12), 0);
    EXPECT_EQ(IOSignalException("OtherError", "kernel/x/reader", 13), 0);
    EXPECT_EQ(BinErrorCount(), 2);
    EXPECT_STREQ(BinLastError(), "OtherError");
    // Both errors go to the log file as well, with the place that signalled them.
    std::string log = ReadBytes((fs::path(GetErrorLogDir()) / "log.cfg").string());
    EXPECT_NE(log.find("\"kernel/x/reader\", line 12: Ostravend Error, "), std::string::npos);
    EXPECT_NE(log.find("IOSignalException BadMagicError\n"), std::string::npos);
    ClearBinError();
    EXPECT_EQ(BinLastError(), nullptr);
    ResetBinErrorCount();
    EXPECT_EQ(BinErrorCount(), 0);
    // Opening a file in stream mode starts a new count.
    IOSignalException("E", "f", 1);
    WriteBytes(Path("x.bin"), "x");
    ASSERT_EQ(BinOpen(Path("x.bin").c_str(), "rb"), 1);
    EXPECT_EQ(BinErrorCount(), 0);
    EXPECT_EQ(BinLastError(), nullptr);
    BinClose();
}

// The hooks are plain function pointers and can carry nothing with them, so what they receive is
// left in these globals.
std::string gAutoloadText;
std::string gAutoloadElement;
int AutoloadRunning() { return 1; }
int AutoloadLog(const char* text, int newline, const char* element)
{
    gAutoloadText = text;
    gAutoloadElement = element;
    // The 7 is a mark of its own: when IOSignalException returns it, the hook was called with a
    // newline wanted and its result was passed on.
    return newline ? 7 : 0;
}

TEST_F(IobufTest, AutoloadRunsGetTheLocatedMessage)
{
    SetBinAutoloadHooks(&AutoloadRunning, &AutoloadLog);
    // The text has the place on its first line and the error on the second, and the signalling
    // function's name comes separately as the element.
    EXPECT_EQ(IOSignalException("ReadError", "kernel/x/reader", 5), 7);
    EXPECT_EQ(gAutoloadText, "\"kernel/x/reader\", line 5:\nIOSignalException ReadError");
    EXPECT_EQ(gAutoloadElement, "IOSignalException");
}

}  // namespace
