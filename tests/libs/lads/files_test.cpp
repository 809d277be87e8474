// Kit files written beside their target replace it only when complete.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "libs/lads/core/files.h"
#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return in ? s.str() : std::string("(missing)");
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct Target {
    std::string path = "lads-files-test.out";
    Target() { Write(path, "old"); }
    ~Target()
    {
        std::remove(path.c_str());
        std::remove((path + ".lads-new").c_str());
    }
};

TEST(LadsFiles, ReplacedOnlyWhenComplete)
{
    Kit kit;
    Target t;
    LtHandle f = LiFileOpen(t.path.c_str(), 2);
    ASSERT_NE(f, 0u);
    EXPECT_TRUE(lads::FileWrite(f, "new", 3));
    EXPECT_EQ(Read(t.path), "old");  // written beside it meanwhile
    EXPECT_NE(Read(t.path + ".lads-new"), "(missing)");
    EXPECT_EQ(LiFileClose(f), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(Read(t.path), "new");
    EXPECT_EQ(Read(t.path + ".lads-new"), "(missing)");
    EXPECT_EQ(LiFileClose(f), LtStatus(LI_STATUS_INVALID_CALL));
}

// Another program reading the old file for a moment (a viewer, a virus scanner): the close waits
// for it and the new file takes the old one's place.
TEST(LadsFiles, ABriefReaderOfTheTargetIsWaitedOut)
{
    Kit kit;
    Target t;
    LtHandle f = LiFileOpen(t.path.c_str(), 2);
    ASSERT_NE(f, 0u);
    EXPECT_TRUE(lads::FileWrite(f, "new", 3));
    std::FILE* reader = _fsopen(t.path.c_str(), "rb", 0x40 /* _SH_DENYNO */);
    ASSERT_NE(reader, nullptr);
    std::thread release([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        std::fclose(reader);
    });
    const LtStatus closed = LiFileClose(f);
    release.join();
    EXPECT_EQ(closed, LtStatus(LI_STATUS_OK));
    EXPECT_EQ(Read(t.path), "new");
    EXPECT_EQ(Read(t.path + ".lads-new"), "(missing)");
}

TEST(LadsFiles, FailedOrEmptyWritesKeepThePrevious)
{
    Kit kit;
    Target t;
    // A writer that gives up.
    LtHandle f = LiFileOpen(t.path.c_str(), 34);
    lads::FileWrite(f, "half", 4);
    lads::FileFail(f);
    EXPECT_FALSE(lads::FileWrite(f, "more", 4));
    EXPECT_EQ(LiFileClose(f), LtStatus(LI_STATUS_FAIL));
    EXPECT_EQ(Read(t.path), "old");
    EXPECT_EQ(Read(t.path + ".lads-new"), "(missing)");
    // Nothing written (no renderer drew into it).
    EXPECT_EQ(LiFileClose(LiFileOpen(t.path.c_str(), 2)), LtStatus(LI_STATUS_FAIL));
    EXPECT_EQ(Read(t.path), "old");
    // Still open when the kit ends: given up.
    f = LiFileOpen(t.path.c_str(), 2);
    lads::FileWrite(f, "cut", 3);
    LiZrTerminate();
    EXPECT_EQ(Read(t.path), "old");
    EXPECT_EQ(Read(t.path + ".lads-new"), "(missing)");
    LiInstallModules(1);
    // A folder that is not there: no file.
    EXPECT_EQ(LiFileOpen("no-such-folder/x.tga", 2), 0u);
    EXPECT_EQ(LiFileOpen(nullptr, 2), 0u);
}

TEST(LadsFiles, ReadingInPlace)
{
    Kit kit;
    Target t;
    LtHandle f = LiFileOpen(t.path.c_str(), 1);
    ASSERT_NE(f, 0u);
    char buf[8] = {};
    EXPECT_EQ(lads::FileRead(f, buf, sizeof buf), 3u);
    EXPECT_STREQ(buf, "old");
    EXPECT_FALSE(lads::FileWrite(f, "x", 1));
    EXPECT_EQ(LiFileClose(f), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(Read(t.path), "old");
}

}  // namespace
}  // namespace lads_test
