// Copy and paste through the real clipboard: text with its locale, the program's own group data
// (framed, and refused when the frame is not sound), the picture other programs paste, and the
// listeners.
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// Binary mode keeps zero bytes and CR LF as they are, so the result can be compared byte for byte
// with what was written. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ClipboardTest : public SysdepTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first: dirText() below gives its folder for this test.
        SysdepTest::SetUp();
        ZrRegisterClipboardFormats();
        // The clipboard is shared by the whole desktop session, so whatever an earlier program or
        // test left there would otherwise count in the format checks.
        ZrClearClipboard();
        language_ = GetRsLanguage();
        // Paste files go to the system's temporary folder: the test's own here.
        tmp_ = Env("TMP");
        temp_ = Env("TEMP");
        // Windows looks up its temporary folder in TMP first and then in TEMP, so both are turned
        // to the test's folder. PasteFiles() relies on this.
        SetEnvironmentVariableA("TMP", dirText().c_str());
        SetEnvironmentVariableA("TEMP", dirText().c_str());
    }
    void TearDown() override
    {
        ZrClearClipboard();
        ZrFreeClipboardListeners();
        SetRsLanguage(language_.c_str());
        // A null value removes the variable, so one that was not set before the test does not come
        // back as an empty one.
        SetEnvironmentVariableA("TMP", tmp_.empty() ? nullptr : tmp_.c_str());
        SetEnvironmentVariableA("TEMP", temp_.empty() ? nullptr : temp_.c_str());
        SysdepTest::TearDown();
    }

    // On success the call returns the length without the closing zero, and for a buffer that is
    // too small the size it needs. The two comparisons thus accept up to 259 characters; an unset
    // or longer value gives "".
    static std::string Env(const char* name)
    {
        char value[MAX_PATH];
        DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
        return n > 0 && n < sizeof value ? value : "";
    }
    std::string tmp_, temp_, language_;

    // The block belongs to the clipboard: it is unlocked here but not freed. The length is bounded
    // by the block's size, since a block need not end in a zero. "(closed)" tells a clipboard that
    // could not be opened from an empty text.
    std::string Text(UINT format)
    {
        std::string text;
        if (!OpenClipboard(nullptr)) return "(closed)";
        if (HGLOBAL h = GetClipboardData(format)) {
            const char* p = static_cast<const char*>(GlobalLock(h));
            if (p) text.assign(p, strnlen(p, GlobalSize(h)));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return text;
    }

    // CF_LOCALE holds a four-byte locale identifier. 0 stands for a clipboard that would not open
    // as well as for a missing or shorter block.
    uint32_t Locale()
    {
        uint32_t locale = 0;
        if (!OpenClipboard(nullptr)) return 0;
        if (HGLOBAL h = GetClipboardData(CF_LOCALE)) {
            if (GlobalSize(h) >= 4) memcpy(&locale, GlobalLock(h), 4);
            GlobalUnlock(h);
        }
        CloseClipboard();
        return locale;
    }

    std::string GroupFile(const std::string& name, const std::string& bytes)
    {
        std::string path = (dir() / name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Puts raw blocks under the program's format names, as another program could.
    void PutRaw(const std::vector<std::pair<uint32_t, std::string>>& blocks)
    {
        ASSERT_EQ(ZrOpenClipboard(), 1);
        // Emptying once before the loop lets the blocks stand on the clipboard together, in the
        // order of the list.
        ZrEmptyClipboard();
        for (const auto& b : blocks)
            ASSERT_EQ(ZrClipboardPutBytes(b.second.data(), b.second.size(), b.first), 1);
        ZrCloseClipboard();
    }

    // The block is sized before the call because the framing writes straight into it: the header,
    // then the bytes. Empty input gives a header alone.
    static std::string Framed(const std::string& bytes)
    {
        std::string block(kGroupFrameHeader + bytes.size(), '\0');
        ZrFrameGroupData(bytes.data(), bytes.size(), &block[0]);
        return block;
    }

    // The temporary files the pastes left in the test's folder.
    int PasteFiles()
    {
        // A backward search from position 0 can match only at the start, so rfind(...) == 0 means
        // "begins with the prefix".
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir()))
            if (e.path().filename().string().rfind(TEMP_FILE_PREFIX, 0) == 0) n++;
        return n;
    }
};

TEST_F(ClipboardTest, TextGoesWithTheLocaleOfItsLanguage)
{
    strseq* lines = NewStrSeq(4);
    AppendStrSeq(lines, "Shelf\t12\r\n");
    AppendStrSeq(lines, "Door\t3");
    SetRsLanguage("german");
    // The lines are joined as they stand: the break in the expected text is the one the first line
    // brought along.
    ASSERT_EQ(ZrClipboardPutLinesCurrent(lines), 1);
    EXPECT_EQ(Text(CF_TEXT), "Shelf\t12\r\nDoor\t3");
    EXPECT_EQ(Locale(), 0x407u);
    // The language given here wins over the current one, which is still German: 0x809 is British
    // English, 0x407 German.
    ASSERT_EQ(ZrClipboardPutLines(lines, "english"), 1);
    EXPECT_EQ(Locale(), 0x809u);
    DeleteStrSeq(lines);
    // An unknown language does not stop the text. It goes with 0x400, the user's default locale.
    ASSERT_EQ(ZrClipboardPutText("x", "klingon"), 1);
    EXPECT_EQ(Text(CF_TEXT), "x");
    EXPECT_EQ(Locale(), 0x400u);
    EXPECT_FALSE(ZrIsGroupOnClipboard());
}

TEST_F(ClipboardTest, GroupDataMakesTheRoundTripAndTheCopiersFileIsGone)
{
    // The length is given because the data has a zero inside, where a plain literal would end. The
    // 31 bytes are the 30 written ones and the literal's own closing zero.
    std::string bytes("ZRDW\0\x01\x02group of three objects\xff", 31);
    // 1 puts the plain format, 0 the one with references. Each put replaces the one before, so
    // just one of the two queries holds in each round.
    for (int plain : {1, 0}) {
        std::string file = GroupFile("group.zr", bytes);
        ASSERT_EQ(ZrClipboardPutGroup(nullptr, file.c_str(), plain), 1);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(ZrIsGroupOnClipboard(), plain);
        EXPECT_EQ(ZrIsGroupRefsOnClipboard(), 1 - plain);
        char* pasted = ZrClipboardGetGroupFile();
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(ReadAll(pasted), bytes);
        // The pasted file is left to the caller. Without this removal the count at the end of the
        // test would not be 0.
        std::filesystem::remove(pasted);
    }
    // An empty group file puts nothing, and goes too.
    std::string empty = GroupFile("empty.zr", "");
    EXPECT_EQ(ZrClipboardPutGroup(nullptr, empty.c_str(), 1), 0);
    EXPECT_FALSE(std::filesystem::exists(empty));
    // The group put last by the loop must be gone too, not pasted in place of the empty one.
    EXPECT_EQ(ZrClipboardGetGroupFile(), nullptr);
    EXPECT_EQ(PasteFiles(), 0);
}

TEST_F(ClipboardTest, WithBothFormatsThePlainGroupIsPasted)
{
    // The references go first, so a paste that took the first format it met would return the wrong
    // group.
    PutRaw({{ZrGroupRefsClipboardFormat(), Framed("with references")},
            {ZrGroupClipboardFormat(), Framed("plain")}});
    char* pasted = ZrClipboardGetGroupFile();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(ReadAll(pasted), "plain");
    std::filesystem::remove(pasted);
}

TEST_F(ClipboardTest, GroupDataFromElsewhereIsCheckedBeforeAnythingIsWritten)
{
    std::string good = Framed("drawing bytes");
    std::string longer = good;
    // Byte 8 is the low byte of the length: 13 for "drawing bytes", 14 after this.
    longer[8] = char(good[8] + 1);  // counts one byte more than the block holds
    std::string flipped = good;
    // The fourth byte of the contents turns from 'w' to 'W'. The length still fits, so only a
    // check over the contents can notice it.
    flipped[kGroupFrameHeader + 3] ^= 0x20;
    std::string version = good;
    version[4] = 2;
    std::string huge = good;
    // The length of 13 becomes 0x7F00000D, over two thousand million bytes, in a block of a few
    // dozen.
    huge[11] = '\x7f';
    std::string unframed = "drawing bytes from another program";
    for (const std::string& block :
         {longer, flipped, version, huge, unframed, good.substr(0, kGroupFrameHeader - 1),
          good.substr(0, good.size() - 1), Framed("")}) {
        PutRaw({{ZrGroupClipboardFormat(), block}});
        // This query looks at the format's presence, not at its contents, so a damaged block still
        // counts as a group here.
        EXPECT_TRUE(ZrIsGroupOnClipboard());
        int damaged = 0;
        EXPECT_EQ(ZrClipboardGetGroupFile(&damaged), nullptr) << block.size();
        EXPECT_EQ(damaged, 1) << "not told apart from no group: " << block.size();
    }
    EXPECT_EQ(PasteFiles(), 0);
    // A block larger than its frame (the memory manager may round it up) is still sound.
    PutRaw({{ZrGroupClipboardFormat(), good + std::string(7, 'x')}});
    // Starts at 1 to show that a good paste clears it; the loop above starts at 0 to show that a
    // bad one sets it.
    int damaged = 1;
    char* pasted = ZrClipboardGetGroupFile(&damaged);
    EXPECT_EQ(damaged, 0);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(ReadAll(pasted), "drawing bytes");
    std::filesystem::remove(pasted);
}

TEST_F(ClipboardTest, OtherProgramsGetThePicture)
{
    RectValue frame {0, 0, 40, 30};
    HDC reference = CreateCompatibleDC(nullptr);
    PixWindowRec* refPx = NewPixWindow(nullptr, nullptr, reference, nullptr, 0);
    // The description is two strings, each with its own zero, ended by one more zero, which the
    // literal supplies.
    PixWindowRec* metafile = NewEnhMetaFilePixWindow(refPx, nullptr, "Dravik\0copy\0", &frame);
    DeletePixWindow(refPx);
    DeleteDC(reference);
    ASSERT_NE(metafile, nullptr);
    RECT r {2, 2, 30, 20};
    FillRect(reinterpret_cast<HDC>(metafile->dc), &r,
             static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    std::string file = GroupFile("group.zr", "objects");
    ASSERT_EQ(ZrClipboardPutGroup(metafile, file.c_str(), 0), 1);
    // The caller still owns the metafile window after the put, and what is on the clipboard must
    // outlive it.
    DeletePixWindow(metafile);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    EXPECT_TRUE(ZrIsGroupRefsOnClipboard());
    ASSERT_TRUE(OpenClipboard(nullptr));
    HENHMETAFILE picture = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    ENHMETAHEADER header {};
    ASSERT_NE(picture, nullptr);
    // The handle belongs to the clipboard, so the header is copied out before the clipboard is
    // closed.
    ASSERT_GT(GetEnhMetaFileHeader(picture, sizeof header, &header), 0u);
    CloseClipboard();
    EXPECT_GT(header.nRecords, 2u);  // the header, the fill and the end

    // A bitmap alone.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 6);
    ReleaseDC(nullptr, screen);
    ZrDibRec* dib = ZrBitmapToDIB(reinterpret_cast<HBITMAP__*>(bitmap), nullptr);
    DeleteObject(bitmap);
    ASSERT_NE(dib, nullptr);
    // A successful put hands the DIB over, so the test does not free it.
    ASSERT_EQ(ZrClipboardPutDIB(dib), 1);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    // Putting the bitmap replaced the picture from the first half of the test.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
}

// While another program holds the clipboard, the DIB cannot be put and is freed, not left to
// nobody.
TEST_F(ClipboardTest, ADibThatCannotBePutIsFreed)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 6);
    ReleaseDC(nullptr, screen);
    ZrDibRec* dib = ZrBitmapToDIB(reinterpret_cast<HBITMAP__*>(bitmap), nullptr);
    DeleteObject(bitmap);
    ASSERT_NE(dib, nullptr);
    // Manual-reset events stay signalled, so it does not matter whether the signal or the wait
    // comes first.
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    struct Holder {
        HANDLE held, done;
    } holder {held, done};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) WINAPI -> DWORD {
            auto* h = static_cast<Holder*>(p);
            const bool open = OpenClipboard(nullptr);
            // Signalled even when the open failed, so the test does not sit out its wait; the exit
            // code tells the two cases apart.
            SetEvent(h->held);
            // The limit ends the thread, and frees the clipboard for other programs, even if the
            // signal never comes.
            WaitForSingleObject(h->done, 5000);
            if (open) CloseClipboard();
            return open ? 0 : 1;
        },
        &holder, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(held, 5000);
    EXPECT_EQ(ZrClipboardPutDIB(dib), 0);
    SetEvent(done);
    // The thread uses the holder on this stack frame and both events, so it has to end before they
    // go.
    WaitForSingleObject(thread, 5000);
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 0u) << "the other thread could not hold the clipboard";
    CloseHandle(thread);
    CloseHandle(held);
    CloseHandle(done);
    // The DIB pointer is itself the global memory handle, and GlobalFlags answers
    // GMEM_INVALID_HANDLE for one that has been freed.
    EXPECT_EQ(GlobalFlags(reinterpret_cast<HGLOBAL>(dib)), UINT(GMEM_INVALID_HANDLE));
}

// Global because the listeners are lambdas without captures and can reach nothing in the fixture.
std::vector<std::string> gHeard;

TEST_F(ClipboardTest, ListenersHearInTheirOrder)
{
    gHeard.clear();
    ZrNotifyClipboardListeners();
    ZrAddClipboardListener([] { gHeard.push_back("paste menu"); });
    // A null listener is ignored: it neither fails when the others are notified nor takes a place
    // in the list.
    ZrAddClipboardListener(nullptr);
    ZrAddClipboardListener([] { gHeard.push_back("toolbar"); });
    ZrNotifyClipboardListeners();
    EXPECT_EQ(gHeard, std::vector<std::string>({"paste menu", "toolbar"}));
    ZrFreeClipboardListeners();
    ZrNotifyClipboardListeners();
    EXPECT_EQ(gHeard.size(), 2u);
}

}  // namespace
