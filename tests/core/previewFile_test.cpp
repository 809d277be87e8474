// Preview sections: the data list's bytes and round trip, the readers of drawing files by
// version and header word, and damaged sections that must end the read cleanly.
#include "kernel/core/previewFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kernel/basic/cstr.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/pkg/pkg.h"
#include "tests/support/files_fixture.h"

using namespace files_test;

namespace {

// Builds drawing files and preview sections byte by byte, so that the readers and writers are
// checked against known bytes instead of against each other alone. Word and Str encode a number,
// high byte first, and a text; FakeDrawing strings them into a header of 32 words and a body.
// PreviewTest wraps the one binary stream that the section functions use without a handle: Written
// opens it, runs a writer and returns the file's bytes, while Read does the same for a reader. The
// writers further down get their content from slots of a main package that the last test sets up.
std::string Word(int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    return {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
}

// A text is the marker byte 3, its characters and a zero byte, so Str("2") is the three bytes 03
// 32 00. The zero is added with a count because a literal would end at it.
std::string Str(const std::string& text) { return "\x03" + text + std::string(1, '\0'); }

// A drawing file: the header with the given words, then the sections at their offsets.
struct FakeDrawing {
    // 32 words of four bytes make the 128 bytes in front of the body. A word left at 0 means that
    // no section was added for it.
    int32_t words[32] = {};
    std::string body;  // starts at offset 128

    FakeDrawing(int32_t version, bool compressed = false)
    {
        // Word 0 is the version; words 5 and 6 together mark the file as plain or compressed.
        words[0] = version;
        words[5] = compressed ? int32_t(0xABCD6321) : int32_t(0xABCD1236);
        words[6] = compressed ? int32_t(0xABDC6231) : int32_t(0xABDC1326);
        // Seven bytes stand in for the drawing's objects, so the first section starts at 135 and
        // not right behind the header.
        body = "objects";
    }
    // Appends a section and puts its offset into the word.
    void Section(int word, const std::string& bytes)
    {
        // Taken before the bytes are appended, so it is the section's start. A first section of 17
        // bytes at 135 puts the next one at 152.
        words[word] = static_cast<int32_t>(128 + body.size());
        body += bytes;
    }
    std::string Bytes() const
    {
        std::string out;
        // The words go out in index order, so word n sits at offset 4 * n.
        for (int32_t w : words) out += Word(w);
        return out + body;
    }
};

class PreviewTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // The directory must exist, since a passing preview.tmp may be put there; the tests later
        // check that none is left.
        std::filesystem::create_directories(GetUserDataDir());
        SetBinFileMode(1);
        // Kept because WritersTakeTheMainPackagesPictures stores another name.
        savedMainPkg_ = GetStoredMainPkgName();
    }
    void TearDown() override
    {
        // The converter is global. Left in place, it would make the first half of the JPEG test
        // succeed in a later run of the tests.
        SetPreviewImageConverter(nullptr);
        // The product stores its name once per run: what a test stored goes back to it.
        PutMainPkgName(savedMainPkg_.c_str());
        FreePkgInfo();
        FilesTest::TearDown();
    }
    std::string PathOf(const std::string& name) const { return (dir() / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        WriteBytes(dir() / name, bytes);
        return PathOf(name);
    }
    // Writes through the binary stream, as the drawing writer does.
    template <class Fn> std::string Written(const std::string& name, Fn write)
    {
        std::string path = PathOf(name);
        EXPECT_EQ(BinOpen(path.c_str(), "wb"), 1);
        write();
        EXPECT_EQ(BinClose(), 0);
        return ReadBytes(path);
    }
    // Reads through the binary stream.
    template <class Fn> auto Read(const std::string& path, Fn read)
    {
        EXPECT_EQ(BinOpen(path.c_str(), "rb"), 1);
        auto result = read();
        BinClose();
        return result;
    }
    bool UserDirHasPreviewTmp() const
    {
        return std::filesystem::exists(std::filesystem::path(GetUserDataDir()) / "preview.tmp");
    }
    std::string savedMainPkg_;
};

// Lets ListPtr free a list together with its test, also when an ASSERT leaves the test early.
struct ListDeleter {
    void operator()(PreviewDataSeq* list) const { DeletePreviewDataSeq(list); }
};
using ListPtr = std::unique_ptr<PreviewDataSeq, ListDeleter>;

TEST_F(PreviewTest, DataSectionBytes)
{
    ListPtr list(NewPreviewDataSeq());
    AddPreviewInt(list.get(), 2, -7);
    AddPreviewText(list.get(), 1, "Dravik");
    AddPreviewLine(list.get(), "Width", "600", 1, 0, 5);
    std::string bytes = Written("data.bin", [&] { EXPECT_EQ(SavePreviewDataSeq(list.get()), 1); });
    // Each entry is its code as a text followed by a value whose form depends on the code: a word,
    // a text or a line. A line is the marker word 32, three texts and five flag bytes; the
    // arguments 1 and 5 both come out as the byte 1. The length 5 is given because the flag bytes
    // contain zeros.
    std::string expected = Word(3) + Str("2") + Word(-7) + Str("1") + Str("Dravik") + Str("11") +
                           Word(32) + Str("") + Str("Width") + Str("600") +
                           std::string("\x01\x00\x00\x00\x01", 5);
    EXPECT_EQ(bytes, expected);

    // Unsupported codes are written as "0" without a value; an absent list as the count 0.
    ListPtr odd(NewPreviewDataSeq());
    AppendStrPSeq(odd.get(), "99", nullptr);
    // The answer 0 tells the caller that something was not stored, yet the section stays readable
    // because the count and the replacement key are still written.
    EXPECT_EQ(Written("odd.bin", [&] { EXPECT_EQ(SavePreviewDataSeq(odd.get()), 0); }),
              Word(1) + Str("0"));
    EXPECT_EQ(Written("none.bin", [&] { EXPECT_EQ(SavePreviewDataSeq(nullptr), 0); }), Word(0));
}

TEST_F(PreviewTest, DataRoundTrip)
{
    ListPtr list(NewPreviewDataSeq());
    for (int32_t code : {1, 9, 10, 14})
        AddPreviewText(list.get(), code, ("text " + std::to_string(code)).c_str());
    // The factor gives each code its own negative value that needs more than two bytes, up to
    // -12000036 for code 12, so a lost sign or byte would show.
    for (int32_t code : {2, 3, 4, 5, 6, 7, 8, 12}) AddPreviewInt(list.get(), code, code * -1000003);
    AddPreviewItem(list.get(), "KeyWidth", "1.2 m", "StdCommon", 0, 7, 1, 0, 0);
    AppendStrPSeq(list.get(), "11", nullptr);  // an absent line
    // The list takes over the pair; the test does not free it. The second text is null on purpose.
    auto* pair = new PreviewTextPair {{CopyStr("left"), nullptr}};
    AppendStrPSeq(list.get(), "15", pair);
    std::string path = PathOf("round.bin");
    Written("round.bin", [&] { EXPECT_EQ(SavePreviewDataSeq(list.get()), 1); });

    ListPtr back(NewPreviewDataSeq());
    EXPECT_EQ(Read(path, [&] { return LoadPreviewDataSeq(back.get()); }), 1);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(CountSeq(back.get()), CountSeq(list.get()));
    for (int i = 0; i < CountSeq(list.get()); ++i) {
        StrPair* a = GetStrPSeq(list.get(), i);
        StrPair* b = GetStrPSeq(back.get(), i);
        ASSERT_STREQ(a->key, b->key);
        int32_t code = PreviewEntryCode(a->key);
        // The code decides what the value pointer means: a line record, a pair of texts, a single
        // text or a number.
        if (code == 11 || code == 13) {
            auto* la = static_cast<PreviewLine*>(a->value);
            auto* lb = static_cast<PreviewLine*>(b->value);
            // An absent line must come back absent, not as a line with blank texts. The accessors
            // below accept null, so both cases run through the same checks.
            ASSERT_EQ(la == nullptr, lb == nullptr);
            for (int t = 0; t < 3; ++t)
                EXPECT_STREQ(GetPreviewLineText(la, t), GetPreviewLineText(lb, t));
            // Flags travel as one byte each: 7 comes back as 1.
            for (int f = 3; f <= 7; ++f)
                EXPECT_EQ(GetPreviewLineFlag(lb, f), GetPreviewLineFlag(la, f) ? 1 : 0) << f;
        } else if (code == 15) {
            auto* pb = static_cast<PreviewTextPair*>(b->value);
            EXPECT_STREQ(pb->text[0], "left");
            // The null text was written as an empty one, so the difference between the two is lost
            // on the way.
            EXPECT_STREQ(pb->text[1], "");
        } else if (code == 1 || code == 9 || code == 10 || code == 14) {
            EXPECT_STREQ(static_cast<char*>(b->value), static_cast<char*>(a->value));
        } else {
            // Here the pointer itself holds the number, so comparing the pointers compares the
            // values.
            EXPECT_EQ(b->value, a->value);
        }
    }
    // Absent records read as empty texts and flags 0, flag 7 as 1.
    EXPECT_STREQ(GetPreviewLineText(nullptr, 1), "");
    EXPECT_EQ(GetPreviewLineFlag(nullptr, 3), 0);
    EXPECT_EQ(GetPreviewLineFlag(nullptr, 7), 1);
}

TEST_F(PreviewTest, UnsupportedEntriesReadAsCodeZero)
{
    ListPtr odd(NewPreviewDataSeq());
    AppendStrPSeq(odd.get(), "42", nullptr);
    // A key that is no number is treated like a number without a known form.
    AppendStrPSeq(odd.get(), "x", nullptr);
    std::string path = PathOf("odd.bin");
    Written("odd.bin", [&] { SavePreviewDataSeq(odd.get()); });
    ListPtr back(NewPreviewDataSeq());
    // The answer is 0, but both entries are kept, so the reader goes on past an unsupported code
    // instead of stopping there.
    EXPECT_EQ(Read(path, [&] { return LoadPreviewDataSeq(back.get()); }), 0);
    ASSERT_EQ(CountSeq(back.get()), 2);
    EXPECT_STREQ(GetStrPSeq(back.get(), 0)->key, "0");
    EXPECT_STREQ(GetStrPSeq(back.get(), 1)->key, "0");
}

TEST_F(PreviewTest, ReadersFollowVersionAndHeaderWords)
{
    const std::string image = "image bytes\x01\x02";
    const std::string picture = "BM picture";
    const std::string data = Word(1) + Str("10") + Str("Dravik Design");
    // Each kind of preview has a first version: 311 for the image, 429 for the picture and 455 for
    // the data. The rows stand on both sides of each limit, for example 454 and 455. The sections
    // are present in every file, so the version alone decides whether they are read.
    struct Case {
        int32_t version;
        bool compressed;
        bool image, picture, data;
    } cases[] = {
        {560, false, true, true, true},    {560, true, true, true, true},
        {455, false, true, true, true},    {454, false, true, true, false},
        {429, false, true, true, false},   {428, false, true, false, false},
        {311, false, true, false, false},  {310, false, false, false, false},
        {150, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        FakeDrawing d(c.version, c.compressed);
        // Word 9 points to the image, word 12 to the picture and word 14 to the data. Image and
        // picture begin with their length, the data with its entry count.
        d.Section(9, Word(int32_t(image.size())) + image);
        d.Section(12, Word(int32_t(picture.size())) + picture);
        d.Section(14, data);
        std::string path = Write("d.zr", d.Bytes());
        std::string out = PathOf("out.bin");
        // Removed before each extraction, so that an existing file can only come from the call
        // that follows.
        std::filesystem::remove(out);

        EXPECT_EQ(ExtractPreviewImage(path.c_str(), out.c_str()), c.image ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(out) ? ReadBytes(out) : "", c.image ? image : "");
        std::filesystem::remove(out);
        EXPECT_EQ(ExtractPreviewPicture(path.c_str(), out.c_str()), c.picture ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(out) ? ReadBytes(out) : "", c.picture ? picture : "");
        EXPECT_FALSE(UserDirHasPreviewTmp());

        ListPtr list(NewPreviewDataSeq());
        EXPECT_EQ(LoadDrawingPreviewData(path.c_str(), list.get()), c.data ? 1 : 0);
        // The version and the path follow whatever was stored.
        ASSERT_EQ(CountSeq(list.get()), c.data ? 3 : 2);
        // Counted from the end, because the stored entries come first.
        StrPair* version = GetStrPSeq(list.get(), CountSeq(list.get()) - 2);
        StrPair* where = GetStrPSeq(list.get(), CountSeq(list.get()) - 1);
        EXPECT_STREQ(version->key, "3");
        // The number lives in the pointer and is cast back through intptr_t, as a pointer may be
        // wider than 32 bits.
        EXPECT_EQ(static_cast<int32_t>(reinterpret_cast<intptr_t>(version->value)), c.version);
        EXPECT_STREQ(where->key, "14");
        EXPECT_STREQ(static_cast<char*>(where->value), path.c_str());
        // Every reader closed the file.
        EXPECT_TRUE(std::filesystem::remove(path));
    }
}

TEST_F(PreviewTest, JpegPictureNeedsTheConverter)
{
    FakeDrawing d(560);
    d.Section(12, Word(4) + "JPEG");
    // Marks the picture as JPEG, so its bytes have to pass through a converter before they can be
    // handed out.
    d.words[13] = 1;
    std::string path = Write("j.zr", d.Bytes());
    std::string out = PathOf("out.bmp");
    // Without a converter the call fails and leaves no half-made output behind.
    EXPECT_EQ(ExtractPreviewPicture(path.c_str(), out.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    // Static because the converter is a plain function pointer: the lambda cannot capture, but it
    // can reach a static.
    static std::string driver;
    SetPreviewImageConverter([](const char* from, const char* to, const char* d) -> int32_t {
        driver = d;
        // Copies the bytes as they are, which is why the output below still reads JPEG.
        return std::filesystem::copy_file(from, to) ? 1 : 0;
    });
    EXPECT_EQ(ExtractPreviewPicture(path.c_str(), out.c_str()), 1);
    EXPECT_EQ(driver, "lidrvbmp");
    EXPECT_EQ(ReadBytes(out), "JPEG");
    // The unconverted picture must not stay behind in the user's directory.
    EXPECT_FALSE(UserDirHasPreviewTmp());
}

TEST_F(PreviewTest, DamagedSectionsEndTheRead)
{
    std::string out = PathOf("out.bin");
    // Each section lies in some way about what follows: a length of 1000 before five bytes, a
    // count of 0x7fffffff before one entry, a marker of 31 where a line needs 32. In the last row
    // the second key should start with the byte 3, but Word(5) starts with 0.
    struct Case {
        const char* what;
        int word;
        std::string section;
    } cases[] = {
        {"image longer than the file", 9, Word(1000) + "short"},
        {"negative image length", 9, Word(-4) + "abcd"},
        {"picture cut", 12, Word(10) + "12345"},
        {"count beyond the file", 14, Word(0x7fffffff) + Str("1") + Str("x")},
        {"negative count", 14, Word(-3) + Str("1") + Str("x")},
        {"bad line marker", 14, Word(1) + Str("11") + Word(31) + Str("a")},
        {"text cut", 14, Word(2) + Str("1") + "\x03unterminated"},
        {"no key", 14, Word(2) + Str("1") + Str("a") + Word(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDrawing d(560);
        d.Section(c.word, c.section);
        std::string path = Write("bad.zr", d.Bytes());
        ListPtr list(NewPreviewDataSeq());
        // The word picks the reader, as each section is damaged for the one that reads it.
        if (c.word == 14) {
            EXPECT_EQ(LoadDrawingPreviewData(path.c_str(), list.get()), 0);
        } else {
            int got = c.word == 9 ? ExtractPreviewImage(path.c_str(), out.c_str())
                                  : ExtractPreviewPicture(path.c_str(), out.c_str());
            EXPECT_EQ(got, 0);
            // The length is not believed until the bytes are there: a failed extraction leaves no
            // partial file.
            EXPECT_FALSE(std::filesystem::exists(out));
        }
        EXPECT_TRUE(std::filesystem::remove(path));
    }
    // Offsets outside the file and files that are no drawings.
    FakeDrawing d(560);
    // About a million, while the file is 135 bytes long.
    d.words[9] = 1 << 20;
    // Inside the file, but within the 128 bytes of the header, where no section begins.
    d.words[14] = 12;
    std::string path = Write("far.zr", d.Bytes());
    EXPECT_EQ(ExtractPreviewImage(path.c_str(), out.c_str()), 0);
    ListPtr list(NewPreviewDataSeq());
    EXPECT_EQ(LoadDrawingPreviewData(path.c_str(), list.get()), 0);
    // One file is shorter than the header; the other is long enough but has the wrong words in it.
    for (const std::string& bytes : {std::string("short"), std::string(200, '\x55')}) {
        std::string other = Write("other.zr", bytes);
        EXPECT_EQ(ExtractPreviewImage(other.c_str(), out.c_str()), 0);
        ListPtr none(NewPreviewDataSeq());
        EXPECT_EQ(LoadDrawingPreviewData(other.c_str(), none.get()), 0);
        // For a file that is no drawing not even the version and the path are added, unlike for a
        // drawing without data.
        EXPECT_EQ(CountSeq(none.get()), 0);
    }
}

TEST_F(PreviewTest, EveryCutOfADataSectionEndsWithoutHanging)
{
    ListPtr list(NewPreviewDataSeq());
    AddPreviewText(list.get(), 1, "Dravik Design");
    AddPreviewItem(list.get(), "Key", "Value", "Pkg", 1, 0, 1, 0, 1);
    // Placed last so that the final cuts fall inside a number, after cuts through the count, keys,
    // texts and flags.
    AddPreviewInt(list.get(), 12, 77);
    std::string section = Written("s.bin", [&] { SavePreviewDataSeq(list.get()); });
    // Runs over each proper beginning of the section. At 0 the offset equals the file's length,
    // and the last round lacks a single byte; the complete section is left out because it would
    // succeed.
    for (size_t cut = 0; cut < section.size(); ++cut) {
        FakeDrawing d(560);
        d.Section(14, section.substr(0, cut));
        std::string path = Write("cut.zr", d.Bytes());
        ListPtr back(NewPreviewDataSeq());
        EXPECT_EQ(LoadDrawingPreviewData(path.c_str(), back.get()), 0) << cut;
    }
}

TEST_F(PreviewTest, FileBytesRoundTrip)
{
    // The length 12 is given because the first byte is zero. Zero and 0xff show that the bytes are
    // copied raw and not treated as text.
    std::string source = Write("src.bin", std::string("\x00\xff pictures\n", 12));
    std::string missing = PathOf("missing.bin");
    std::string bytes = Written("sec.bin", [&] {
        WriteFileBytes(source.c_str());
        // A missing file still writes a length of 0, so a reader finds a section in its place and
        // stays in step.
        WriteFileBytes(missing.c_str());
    });
    EXPECT_EQ(bytes, Word(12) + std::string("\x00\xff pictures\n", 12) + Word(0));
    std::string a = PathOf("a.bin"), b = PathOf("b.bin");
    EXPECT_EQ(Read(PathOf("sec.bin"),
                   [&] { return ReadFileBytes(a.c_str()) + 2 * ReadFileBytes(b.c_str()); }),
              3);
    EXPECT_EQ(ReadBytes(a), std::string("\x00\xff pictures\n", 12));
    EXPECT_EQ(ReadBytes(b), "");
}

TEST_F(PreviewTest, WritersWithoutAMainPackageWriteNothing)
{
    std::string bytes = Written("w.bin", [&] {
        EXPECT_EQ(WriteDrawingPreviewImage(), 0);
        EXPECT_EQ(WriteDrawingPreviewPicture(1), 0);
        EXPECT_EQ(WritePreviewData(), 0);
    });
    // Not even a length or count of 0 is written, unlike SavePreviewDataSeq with an absent list.
    EXPECT_EQ(bytes, "");
}

// The main package's slots: pictures written into the path they are given, one data entry.
intptr_t gImageAnswer = 1;
intptr_t WriteImage(PkgObject*, const char* path, void* root)
{
    // Writes nothing when a root is passed, so the expected IMG bytes also show that the writer
    // passes null.
    if (root) return 0;
    WriteBytes(path, "IMG");
    // The file is written even when the answer is 0, so the writer has to go by the answer and not
    // by whether the file exists.
    return gImageAnswer;
}
intptr_t WritePicture(PkgObject*, const char* path, void*)
{
    WriteBytes(path, "PIC");
    return 1;
}
intptr_t FillData(PkgObject*, void* list)
{
    // The slot receives the list as an untyped pointer and fills it in place; the caller then
    // saves it.
    AddPreviewText(static_cast<PreviewDataSeq*>(list), 1, "Dravik");
    return 1;
}

TEST_F(PreviewTest, WritersTakeTheMainPackagesPictures)
{
    PkgClass* c = NewPkgClass("PreviewPkg", nullptr);
    SetPkgSlot(c, kSlotWritePreviewData, &WriteImage);
    SetPkgSlot(c, kSlotPreviewPicture, &WritePicture);
    SetPkgSlot(c, kSlotPreviewData, &FillData);
    PutPkg("PreviewPkg", NewPkg(c));
    // The writers find the package through this name. TearDown puts the earlier name back.
    PutMainPkgName("PreviewPkg");
    static std::string driver;
    SetPreviewImageConverter([](const char* from, const char* to, const char* d) -> int32_t {
        driver = d;
        WriteBytes(to, ReadBytes(from));
        return 1;
    });
    int32_t image = 0, plain = 0, jpeg = 0, data = 0, declined = 0;
    std::string bytes = Written("w.bin", [&] {
        // Four bytes in front keep the first section away from offset 0, which is the answer for
        // nothing written.
        BinPutInt(99);
        image = WriteDrawingPreviewImage();
        plain = WriteDrawingPreviewPicture(0);
        jpeg = WriteDrawingPreviewPicture(1);
        data = WritePreviewData();
        // The package now declines. The answer is set back afterwards because the variable
        // outlives the test.
        gImageAnswer = 0;
        declined = WriteDrawingPreviewImage();
        gImageAnswer = 1;
    });
    // The data entry ends the file: the declined image added no bytes, not even its length.
    EXPECT_EQ(bytes, Word(99) + Word(3) + "IMG" + Word(3) + "PIC" + Word(3) + "PIC" + Word(1) +
                         Str("1") + Str("Dravik"));
    // The writers return the offset at which their section starts, the value a header word needs.
    // Image and pictures take 4 + 3 = 7 bytes each, hence 4, 11, 18 and 25.
    EXPECT_EQ(image, 4);
    EXPECT_EQ(plain, 11);
    EXPECT_EQ(jpeg, 18);
    EXPECT_EQ(data, 25);
    EXPECT_EQ(declined, 0);
    // Writing a JPEG names a different driver from reading one, which asks for lidrvbmp.
    EXPECT_EQ(driver, "lidrvjpg");
}

}  // namespace
