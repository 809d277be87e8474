// The tests' own folder copy and removal: every byte and folder comes over, as files made now and
// writable (the program compares its files' times with those it noted), over what is there; the
// removal takes read-only files and leaves alone what a link to a folder points to.
#include "tests/support/file_tree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

// Under tools/wine-run a folder of the temporary folder goes into the run's bin in one move,
// whatever it holds; a folder elsewhere is removed file by file, and without a bin everything is.
TEST(FileTree, ARemovedTemporaryFolderGoesWholeIntoTheRunsBin)
{
    wchar_t saved[MAX_PATH] = L"";
    const bool had = GetEnvironmentVariableW(L"ZR_TRASH", saved, MAX_PATH) > 0;
    const fs::path temp = fs::temp_directory_path();
    const std::string own = std::to_string(GetCurrentProcessId());
    const fs::path bin = temp / ("zrtrash-test-" + own), tree = temp / ("zr-bintest-" + own);
    TempDir elsewhere("filetree");
    fs::create_directories(bin);
    SetEnvironmentVariableW(L"ZR_TRASH", bin.wstring().c_str());
    WriteBytes(tree / "sub" / "locked.txt", "locked");
    SetFileAttributesW((tree / "sub" / "locked.txt").wstring().c_str(), FILE_ATTRIBUTE_READONLY);
    WriteBytes(elsewhere.path() / "deeper" / "tree" / "a.txt", "a");

    EXPECT_TRUE(filetree::Remove(tree.wstring()));
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(filetree::Remove((elsewhere.path() / "deeper").wstring()));
    EXPECT_FALSE(fs::exists(elsewhere.path() / "deeper"));
    std::vector<fs::path> held;
    for (const auto& entry : fs::directory_iterator(bin)) held.push_back(entry.path());
    ASSERT_EQ(held.size(), 1u) << "the bin holds the temporary folder alone";
    EXPECT_EQ(ReadBytes(held[0] / "sub" / "locked.txt"), "locked");

    SetEnvironmentVariableW(L"ZR_TRASH", nullptr);
    WriteBytes(tree / "b.txt", "b");
    EXPECT_TRUE(filetree::Remove(tree.wstring()));
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(filetree::Remove(bin.wstring()));
    EXPECT_FALSE(fs::exists(bin));
    SetEnvironmentVariableW(L"ZR_TRASH", had ? saved : nullptr);
}

}  // namespace
