// The tests' own folder copy and removal: every byte and folder comes over, as files made now and
// writable (the program compares its files' times with those it noted), over what is there; the
// removal takes read-only files and leaves alone what a link to a folder points to.
#include "tests/support/file_tree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

bool ReadOnly(const fs::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.wstring().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

TEST(FileTree, CopiesEveryByteAsNewWritableFilesOverWhatIsThere)
{
    TempDir dir("filetree");
    const fs::path from = dir.path() / "from", to = dir.path() / "to";
    // More than the copy's buffer, in a folder two down.
    std::string big(3 << 20, '\0');
    for (size_t i = 0; i < big.size(); i++) big[i] = char(i * 7 + i / 4096);
    WriteBytes(from / "sub" / "deeper" / "big.bin", big);
    WriteBytes(from / "a.txt", "first");
    WriteBytes(from / "sub" / "old.txt", "old");
    WriteBytes(from / "empty.txt", "");
    fs::create_directories(from / "none");
    const auto month = std::chrono::hours(24 * 30);
    fs::last_write_time(from / "sub" / "old.txt", fs::file_time_type::clock::now() - month);
    SetFileAttributesW((from / "sub" / "old.txt").wstring().c_str(), FILE_ATTRIBUTE_READONLY);

    ASSERT_TRUE(filetree::Copy(from, to));
    EXPECT_EQ(ReadBytes(to / "sub" / "deeper" / "big.bin"), big);
    EXPECT_EQ(ReadBytes(to / "a.txt"), "first");
    EXPECT_EQ(ReadBytes(to / "sub" / "old.txt"), "old");
    EXPECT_TRUE(fs::exists(to / "empty.txt"));
    EXPECT_EQ(fs::file_size(to / "empty.txt"), 0u);
    EXPECT_TRUE(fs::is_directory(to / "none"));
    EXPECT_FALSE(ReadOnly(to / "sub" / "old.txt"));
    EXPECT_GT(fs::last_write_time(to / "sub" / "old.txt"),
              fs::last_write_time(from / "sub" / "old.txt") + month / 2);

    WriteBytes(from / "a.txt", "second, longer");
    ASSERT_TRUE(filetree::Copy(from, to));
    EXPECT_EQ(ReadBytes(to / "a.txt"), "second, longer");

    EXPECT_FALSE(filetree::Copy(dir.path() / "missing", dir.path() / "elsewhere"));
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
}

TEST(FileTree, RemovesReadOnlyFilesAndALinkButNotWhatItPointsTo)
{
    TempDir dir("filetree");
    const fs::path tree = dir.path() / "tree", kept = dir.path() / "kept";
    WriteBytes(tree / "sub" / "locked.txt", "locked");
    SetFileAttributesW((tree / "sub" / "locked.txt").wstring().c_str(), FILE_ATTRIBUTE_READONLY);
    WriteBytes(kept / "inside.txt", "stays");
    const bool linked = CreateSymbolicLinkW((tree / "link").wstring().c_str(),
                                            kept.wstring().c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);

    EXPECT_TRUE(filetree::Remove(tree.wstring()));
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_EQ(ReadBytes(kept / "inside.txt"), "stays");
    // Gone already: nothing to do, and so said.
    EXPECT_TRUE(filetree::Remove(tree.wstring()));
    EXPECT_TRUE(linked) << "no link to a folder made (" << GetLastError() << ")";
}

}  // namespace
