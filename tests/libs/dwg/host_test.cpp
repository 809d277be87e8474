// The host functions over the C runtime, case by case as the codec relies on them.
#include "libs/dwg/host.h"
#include "tests/libs/dwg/support.h"

#include <cerrno>
#include <cstring>
#include <thread>
#include <windows.h>

namespace {

using dwgtest::Scratch;

// size counts the closing NUL and must not exceed the 64 bytes of buf. The result holds each line
// as it was handed out, with the terminator that was kept.
std::vector<std::string> Lines(const std::string& path, int32_t size)
{
    std::vector<std::string> lines;
    void* f = ACad3HostOpenRead(path.c_str());
    EXPECT_NE(f, nullptr);
    char buf[64];
    while (char* p = ACad3HostGetLine(buf, size, f)) {
        EXPECT_EQ(p, buf);
        lines.emplace_back(buf);
        // Stops at 21 lines, so a reader that never returned null would fail the comparison
        // instead of hanging the test.
        if (lines.size() > 20) break;
    }
    ACad3HostClose(f);
    return lines;
}

TEST(DwgHost, LinesKeepTheirFirstTerminatorAndPairsCountOnce)
{
    Scratch s;
    // CR LF and LF CR each end one line and leave only their first character; two CRs are no pair
    // and end two lines. With size 4 a long line comes in pieces of three characters and a NUL:
    // abc, def, gh. An empty file gives one empty line before null, but a terminator at the very
    // end adds no empty line.
    struct Case {
        const char* bytes;
        size_t length;
        int32_t size;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\n\rc", 7, 64, {"a\r", "b\n", "c"}},
        {"a\r\rb", 4, 64, {"a\r", "\r", "b"}},
        {"one\ntwo\n", 8, 64, {"one\n", "two\n"}},
        {"abcdefgh\n", 9, 4, {"abc", "def", "gh\n"}},
        {"", 0, 64, {""}},
    };
    for (const Case& c : cases) {
        std::string path = s.Path("lines.txt");
        dwgtest::WriteFile(path, std::string(c.bytes, c.length));
        EXPECT_EQ(Lines(path, c.size), c.lines) << std::string(c.bytes, c.length);
    }
}

TEST(DwgHost, ReadingAtTheEndOrIntoNoRoomGivesNull)
{
    Scratch s;
    std::string path = s.Path("x.txt");
    dwgtest::WriteFile(path, "x");
    void* f = ACad3HostOpenRead(path.c_str());
    char buf[8];
    // No room means null and nothing taken from the file: the next call still gets x.
    EXPECT_EQ(ACad3HostGetLine(buf, 0, f), nullptr);
    EXPECT_EQ(ACad3HostGetc(f), 'x');
    // The end is not known after the last character, only once a read has run past it.
    EXPECT_EQ(ACad3HostEof(f), 0);
    EXPECT_EQ(ACad3HostGetc(f), -1);
    EXPECT_NE(ACad3HostEof(f), 0);
    EXPECT_EQ(ACad3HostGetLine(buf, 8, f), nullptr);
    EXPECT_EQ(ACad3HostClose(f), 0);
}

TEST(DwgHost, FileLengthLeavesThePositionAndSeekTellFollowTheOrigins)
{
    Scratch s;
    std::string path = s.Path("ten.bin");
    dwgtest::WriteFile(path, "0123456789");
    void* f = ACad3HostOpenRead(path.c_str());
    ASSERT_NE(f, nullptr);
    // Origin 0 counts from the start, 1 from the current position and 2 from the end. After
    // reading '4' the position is 5, so 2 more leads to '7'; -1 from the end of ten bytes leads to
    // '9'. Any other origin, such as the 3 below, must be refused.
    EXPECT_EQ(ACad3HostSeek(f, 4, 0), 0);
    EXPECT_EQ(ACad3HostFileLength(f), 10);
    EXPECT_EQ(ACad3HostTell(f), 4);
    EXPECT_EQ(ACad3HostGetc(f), '4');
    EXPECT_EQ(ACad3HostSeek(f, 2, 1), 0);
    EXPECT_EQ(ACad3HostGetc(f), '7');
    EXPECT_EQ(ACad3HostSeek(f, -1, 2), 0);
    EXPECT_EQ(ACad3HostGetc(f), '9');
    EXPECT_NE(ACad3HostSeek(f, 0, 3), 0);
    char buf[4];
    EXPECT_EQ(ACad3HostSeek(f, 8, 0), 0);
    // Two bytes are left at position 8, which is one item of two although two items were asked
    // for.
    EXPECT_EQ(ACad3HostRead(buf, 2, 2, f), 1);  // whole items only
    ACad3HostClose(f);
    EXPECT_EQ(ACad3HostTell(nullptr), -1);
}

TEST(DwgHost, WritesPutsAndAccess)
{
    Scratch s;
    std::string path = s.Path("out.txt");
    // Mode 0 asks only whether the file exists, and it does not yet.
    EXPECT_EQ(ACad3HostAccess(path.c_str(), 0), -1);
    void* f = ACad3HostOpen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_GE(ACad3HostPuts("ab", f), 0);
    // Returns items and not bytes: two items of two bytes. The text put before it got no newline,
    // as the file's six characters show.
    EXPECT_EQ(ACad3HostWrite("cdef", 2, 2, f), 2);
    EXPECT_EQ(ACad3HostClose(f), 0);
    EXPECT_EQ(dwgtest::ReadFile(path), "abcdef");
    // 2 asks for writing, 4 for reading and 6 for both. Mode 1 is refused even for a file that
    // exists.
    for (int32_t mode : {0, 2, 4, 6}) EXPECT_EQ(ACad3HostAccess(path.c_str(), mode), 0) << mode;
    EXPECT_EQ(ACad3HostAccess(path.c_str(), 1), -1);
    EXPECT_EQ(ACad3HostOpen(s.Path("no/such/dir/x").c_str(), "wb"), nullptr);
    EXPECT_EQ(ACad3HostOpenRead(s.Path("missing").c_str()), nullptr);
}

TEST(DwgHost, MemoryIsCountedCopiedModulo65536AndCeilinged)
{
    dwg::ResetHostCounts();
    dwg::HostCounts before = dwg::GetHostCounts();
    // More than 65536 bytes each, so a copy of that length would fit and only the 16-bit length
    // can keep it from happening.
    char* a = static_cast<char*>(ACad3HostMalloc(70000));
    char* b = static_cast<char*>(ACad3HostMalloc(70000));
    ASSERT_TRUE(a && b);
    memset(a, 'a', 70000);
    memset(b, 'b', 70000);
    EXPECT_EQ(ACad3HostMemcpy(b, a, 3), 1);
    EXPECT_EQ(std::string(b, 4), "aaab");
    EXPECT_EQ(ACad3HostMemcpy(b, a, uint16_t(65536u)), 1);  // a length of 65536 copies nothing
    // Still the old letter: a real copy of 65536 bytes would have put an 'a' here.
    EXPECT_EQ(b[3], 'b');
    // Exactly the sizes asked for, 2 * 70000, with no overhead counted.
    EXPECT_EQ(dwg::GetHostCounts().liveBytes - before.liveBytes, 140000);
    EXPECT_EQ(ACad3HostFree(a), 1);
    EXPECT_EQ(ACad3HostFree(b), 1);
    EXPECT_EQ(dwg::GetHostCounts().liveBlocks, before.liveBlocks);
    // Room for 1000 bytes more: 2000 are refused and 100 still fit, so one refusal does not block
    // the next request.
    dwg::SetHostMemoryCeiling(before.liveBytes + 1000);
    EXPECT_EQ(ACad3HostMalloc(2000), nullptr);
    void* small = ACad3HostMalloc(100);
    EXPECT_NE(small, nullptr);
    ACad3HostFree(small);
    // The ceiling holds for the whole process, so it has to be lifted for the tests that follow.
    dwg::SetHostMemoryCeiling(0);
}

TEST(DwgHost, AtofReadsTheLeadingNumber)
{
    // Leading spaces, the sign and the exponent are read and the rest is ignored: -12.5 * 100 =
    // -1250, stopping at x. Text without a number gives 0 and no error.
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"  -12.5e2xyz", -1250}, {"+.5", 0.5}, {"abc", 0}, {"", 0}, {"7", 7}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ACad3HostAtof(c.text), c.value) << c.text;
}

TEST(DwgHost, RenameReplacesTheTarget)
{
    Scratch s;
    dwgtest::WriteFile(s.Path("new"), "new");
    dwgtest::WriteFile(s.Path("old"), "old");
    EXPECT_EQ(ACad3HostRename(s.Path("new").c_str(), s.Path("old").c_str()), 0);
    EXPECT_EQ(dwgtest::ReadFile(s.Path("old")), "new");
    EXPECT_EQ(ACad3HostRemove(s.Path("old").c_str()), 0);
    // The second removal fails because the first really took the file away.
    EXPECT_NE(ACad3HostRemove(s.Path("old").c_str()), 0);
}

// A file another program holds open for a moment (a scanner that opened the staged file right
// after it was written, a reader of the old one) is waited out: the move goes through once it is
// let go. A file held for good is refused as in use, and the old file stays.
TEST(DwgHost, RenameWaitsOutABriefHoldAndRefusesALastingOne)
{
    struct Case {
        const char* held;  // "new" (the staged file) or "old" (the target)
        DWORD ms;          // INFINITE: not let go while the move tries
    };
    for (const Case c : {Case {"new", 400}, Case {"old", 400}, Case {"new", INFINITE}}) {
        SCOPED_TRACE(std::string(c.held) + (c.ms == INFINITE ? " held" : " let go"));
        Scratch s;
        dwgtest::WriteFile(s.Path("new"), "new");
        dwgtest::WriteFile(s.Path("old"), "old");
        // Others may read and write but not delete, and that is what blocks a move of this file or
        // onto it.
        HANDLE hold =
            CreateFileA(s.Path(c.held).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(hold, INVALID_HANDLE_VALUE);
        // Lets go from a second thread, since this one is inside the rename meanwhile. In the
        // lasting case it ends at once and the handle is closed further down.
        std::thread release([&] {
            if (c.ms != INFINITE) {
                Sleep(c.ms);
                CloseHandle(hold);
            }
        });
        const int32_t moved = ACad3HostRename(s.Path("new").c_str(), s.Path("old").c_str());
        // Kept right after the call, before join() or anything else can change errno.
        const int error = errno;
        release.join();
        if (c.ms == INFINITE) {
            // Closed only after the rename has given up, so the file was held for the whole
            // attempt.
            CloseHandle(hold);
            EXPECT_NE(moved, 0);
            EXPECT_EQ(error, EBUSY);
            EXPECT_EQ(dwgtest::ReadFile(s.Path("old")), "old");
        } else {
            EXPECT_EQ(moved, 0);
            EXPECT_EQ(dwgtest::ReadFile(s.Path("old")), "new");
        }
    }
}

}  // namespace
