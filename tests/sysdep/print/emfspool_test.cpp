// The spool file: pages appended and read back byte for byte, their numbers and offsets, a
// failed write that loses nothing, damaged files refused, and a file that holds something never
// truncated.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "tests/support/report_capture.h"

namespace {

// A metafile of n filled rectangles: more rectangles, a longer image.
HENHMETAFILE__* Recorded(int n)
{
    // The recording device context is made from refPx, so the reference context and its window
    // stay alive until the metafile is closed, and are released only afterwards.
    HDC reference = CreateCompatibleDC(nullptr);
    PixWindowRec* refPx = NewPixWindow(nullptr, nullptr, reference, nullptr, 0);
    RectValue frame = MakeRect(0, 0, 200, 100);
    PixWindowRec* px = NewEnhMetaFilePixWindow(refPx, nullptr, "spool test", &frame);
    HDC dc = reinterpret_cast<HDC>(px->dc);
    // Each rectangle is 30 by 20 units and starts 5 right and 2 down from the one before. The
    // largest page here has 11, so its last one spans 50,20 to 80,40 and stays inside the 200 by
    // 100 frame.
    for (int i = 0; i < n; ++i) Rectangle(dc, 5 * i, 2 * i, 5 * i + 30, 2 * i + 20);
    HENHMETAFILE__* metafile = ZrCloseEnhMetaFile(px);
    ZrClearPixWindow(px);
    ZrClearPixWindow(refPx);
    DeleteDC(reference);
    return metafile;
}

// The first call, with no buffer, asks only for the size; the second copies the image. The handle
// stays valid, so a metafile can be read here and appended to a spool afterwards.
std::vector<uint8_t> Bits(HENHMETAFILE__* metafile)
{
    HENHMETAFILE h = reinterpret_cast<HENHMETAFILE>(metafile);
    std::vector<uint8_t> bytes(GetEnhMetaFileBits(h, 0, nullptr));
    GetEnhMetaFileBits(h, UINT(bytes.size()), bytes.data());
    return bytes;
}

// The fixture owns every metafile that Page records, whether or not a spool accepted it. Pages
// that SpoolFileGet returns are not in made_, so each test deletes those itself.
class SpoolTest : public ReportCapture {
protected:
    SpoolTest() : ReportCapture("spool") { }

    void TearDown() override
    {
        for (HENHMETAFILE__* m : made_) ZrDeleteEnhMetaFile(m);
        ReportCapture::TearDown();
    }

    // The handle stays in made_, so tests can reach it again as made_.back() or by its index. They
    // must not delete it, or TearDown would do so a second time.
    HENHMETAFILE__* Page(int n)
    {
        made_.push_back(Recorded(n));
        return made_.back();
    }

    std::string File(const char* name) const { return (dir() / name).string(); }

    std::vector<HENHMETAFILE__*> made_;
};

TEST_F(SpoolTest, PagesComeBackByteForByteAtTheirOffsets)
{
    EmfSpoolFile* spool = NewSpoolFile();
    EXPECT_EQ(spool->lastPage, -1);
    EXPECT_EQ(SpoolFileCount(spool), 0);
    ASSERT_EQ(SpoolFileCreate(spool, File("s.spl").c_str()), 1);
    std::vector<std::vector<uint8_t>> expected;
    // Running end of the file, and so the offset where the next page must start. Page 0 is at 0,
    // page 1 at the size of page 0, with no header or padding between images.
    int64_t end = 0;
    for (int i = 0; i < 3; ++i) {
        // Pages of 1, 6 and 11 rectangles have different lengths, so a wrong offset or a swapped
        // page shows up in the comparison.
        HENHMETAFILE__* m = Page(1 + 5 * i);
        expected.push_back(Bits(m));
        EXPECT_EQ(SpoolFileAppend(nullptr, spool, m), i);
        EXPECT_EQ((*spool->offsets)[size_t(i)], end);
        EXPECT_EQ(SpoolFileGetEmfSize(spool, end), expected.back().size());
        end += int64_t(expected.back().size());
    }
    EXPECT_EQ(SpoolFileCount(spool), 3);
    EXPECT_EQ(std::filesystem::file_size(File("s.spl")), uint64_t(end));
    for (int round = 0; round < 2; ++round) {
        // A page read back and deleted reads again: the spool hands out no bytes of its own.
        for (int i = 2; i >= 0; --i) {
            EmfSpoolPage* page = SpoolFileGet(nullptr, spool, i);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->page, i);
            EXPECT_EQ(Bits(page->metafile), expected[size_t(i)]);
            DeleteSpoolPage(page);
        }
    }
    // Three pages are numbered 0 to 2, so 3 is the first number past the end.
    for (int bad : {-1, 3, 100}) EXPECT_EQ(SpoolFileGet(nullptr, spool, bad), nullptr);
    EXPECT_EQ(SpoolFileAppend(nullptr, spool, nullptr), -1);
    DeleteSpoolFile(spool);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SpoolTest, AnEmptySpoolHasNothingToRead)
{
    EmfSpoolFile* spool = NewSpoolFile();
    EXPECT_EQ(SpoolFileGet(nullptr, spool, 0), nullptr);
    // No file has been attached yet, so there is nowhere to write and the append answers -1.
    EXPECT_EQ(SpoolFileAppend(nullptr, spool, Page(1)), -1);
    ASSERT_EQ(SpoolFileCreate(spool, File("e.spl").c_str()), 1);
    EXPECT_EQ(SpoolFileGet(nullptr, spool, 0), nullptr);
    EXPECT_EQ(SpoolFileGet(nullptr, spool, -1), nullptr);
    SpoolFileClose(spool);
    EXPECT_EQ(SpoolFileIsOpen(spool), 0);
    EXPECT_EQ(SpoolFileCount(spool), 0);
    DeleteSpoolFile(spool);
}

TEST_F(SpoolTest, AFileThatHoldsSomethingIsNeverTruncated)
{
    {
        // The inner block closes the stream, which puts the text on disk before SpoolFileCreate
        // looks at the file.
        std::ofstream out(File("keep.spl"), std::ios::binary);
        out << "somebody's data";
    }
    EmfSpoolFile* spool = NewSpoolFile();
    EXPECT_EQ(SpoolFileCreate(spool, File("keep.spl").c_str()), 0);
    EXPECT_EQ(SpoolFileAppend(nullptr, spool, Page(2)), -1);
    DeleteSpoolFile(spool);
    // The text is 15 characters long, so an unchanged size shows that neither the refused create
    // nor the append touched it.
    EXPECT_EQ(std::filesystem::file_size(File("keep.spl")), 15u);
}

TEST_F(SpoolTest, AFailedWriteLosesNoStoredPage)
{
    EmfSpoolFile* spool = NewSpoolFile();
    ASSERT_EQ(SpoolFileCreate(spool, File("w.spl").c_str()), 1);
    std::vector<uint8_t> first = Bits(Page(3));
    // made_.back() is the metafile just read into first, so the stored page can later be compared
    // with it.
    ASSERT_EQ(SpoolFileAppend(nullptr, spool, made_.back()), 0);
    // The same file again, read only: every write fails.
    ASSERT_EQ(SpoolFileOpen(spool, File("w.spl").c_str(), "rb"), 1);
    // The page index is rebuilt from the file itself, which is why the count below is 1 again
    // after reopening.
    ASSERT_EQ(SpoolFileReindex(spool), 1);
    ASSERT_EQ(SpoolFileCount(spool), 1);
    EXPECT_EQ(SpoolFileAppend(nullptr, spool, Page(4)), -1);
    EXPECT_EQ(spool->lastPage, 0);
    EXPECT_EQ(SpoolFileCount(spool), 1);
    EmfSpoolPage* page = SpoolFileGet(nullptr, spool, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Bits(page->metafile), first);
    DeleteSpoolPage(page);
    DeleteSpoolFile(spool);
}

TEST_F(SpoolTest, DamagedSpoolFilesAreRefused)
{
    EmfSpoolFile* spool = NewSpoolFile();
    ASSERT_EQ(SpoolFileCreate(spool, File("d.spl").c_str()), 1);
    // The two declarations run in order, so made_[0] is the page of 2 rectangles and made_[1] the
    // page of 6, matching a and b.
    std::vector<uint8_t> a = Bits(Page(2)), b = Bits(Page(6));
    ASSERT_EQ(SpoolFileAppend(nullptr, spool, made_[0]), 0);
    ASSERT_EQ(SpoolFileAppend(nullptr, spool, made_[1]), 1);
    DeleteSpoolFile(spool);
    std::vector<uint8_t> whole = a;
    whole.insert(whole.end(), b.begin(), b.end());

    auto write = [&](const std::vector<uint8_t>& bytes) {
        std::ofstream out(File("d.spl"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    // Returns the answer of the reindexing and puts the number of pages that could really be
    // fetched in *pages. The two can differ, as the last case shows. A page that was refused goes
    // to DeleteSpoolPage as null.
    auto readable = [&](int* pages) {
        EmfSpoolFile* s = NewSpoolFile();
        SpoolFileOpen(s, File("d.spl").c_str(), "rb");
        int indexed = SpoolFileReindex(s);
        *pages = 0;
        for (int i = 0; i < SpoolFileCount(s); ++i) {
            EmfSpoolPage* page = SpoolFileGet(nullptr, s, i);
            *pages += page != nullptr;
            DeleteSpoolPage(page);
        }
        DeleteSpoolFile(s);
        return indexed;
    };
    int pages = 0;
    write(whole);
    EXPECT_EQ(readable(&pages), 1);
    EXPECT_EQ(pages, 2);

    // Dropping 8 bytes leaves the second image shorter than its header says, which refuses the
    // index as a whole.
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 8);
    write(cut);
    EXPECT_EQ(readable(&pages), 0);

    // The second image's length word promises far more than the file holds.
    std::vector<uint8_t> huge = whole;
    // The image length is the 32-bit field at offset 48 of the metafile header, low byte first.
    // Offset 3 within it is the top byte, so the length becomes at least 0x7F000000.
    huge[a.size() + 48 + 3] = 0x7F;
    write(huge);
    EXPECT_EQ(readable(&pages), 0);

    // A record inside the first page runs past its image: the length chain still holds, but
    // the page is not handed to the window system.
    std::vector<uint8_t> record = whole;
    // Bytes 4 and up of the image hold the size of the header record, so the first record after it
    // starts at headerSize.
    uint32_t headerSize = uint32_t(a[4]) | uint32_t(a[5]) << 8;
    // A record's own size is 4 bytes into it. The low bytes F0 FF make it at least 65520, still a
    // multiple of four, so only its reach is wrong.
    record[headerSize + 4] = 0xF0;
    record[headerSize + 5] = 0xFF;
    write(record);
    EXPECT_EQ(readable(&pages), 1);
    // The second page is intact and still comes back; only the damaged one is refused.
    EXPECT_EQ(pages, 1);
}

}  // namespace
