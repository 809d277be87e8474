// The tests' own folder copy and removal: every byte and folder comes over, as files made now and
// writable (the program compares its files' times with those it noted), over what is there; the
// removal takes read-only files and leaves alone what a link to a folder points to.
#include "tests/support/file_tree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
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

// Every file's bytes and every folder under the tree, by their names inside it.
std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        tree[name] = entry.is_directory() ? std::string("(folder)") : ReadBytes(entry.path());
    }
    return tree;
}

std::wstring Pool()
{
    wchar_t pool[MAX_PATH] = L"";
    const DWORD n = GetEnvironmentVariableW(L"ZR_POOL", pool, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(pool) : std::wstring();
}

// The names of the ready copies of the tree in the run's pool.
std::set<std::wstring> Ready(const fs::path& from)
{
    const std::wstring key =
        filetree::PoolKey(fs::absolute(from).make_preferred().wstring()) + L"-";
    std::set<std::wstring> ready;
    for (const auto& entry : fs::directory_iterator(Pool()))
        if (entry.path().filename().wstring().compare(0, key.size(), key) == 0)
            ready.insert(entry.path().filename().wstring());
    return ready;
}

bool AwaitReady(const fs::path& from)
{
    for (int i = 0; i < 1200; i++) {
        if (!Ready(from).empty()) return true;
        Sleep(50);
    }
    return false;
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

// Under tools/wine-run a copy of the shipped home into a new folder takes a copy the script made
// ahead, once the program has asked for that tree: the same bytes and folders, files made since
// the program asked and writable; a copy into a folder that is there still goes over it.
TEST(FileTree, ACopyOfTheShippedHomeComesReadyFromTheRunsPool)
{
    ASSERT_FALSE(Pool().empty()) << "ZR_POOL unset: not run by tools/wine-run";
    TempDir dir("filetree");
    const fs::path shipped = fs::path(ZR_SHIPPED_HOME) / "std";
    const auto asked = fs::file_time_type::clock::now();
    ASSERT_TRUE(filetree::Copy(shipped, dir.path() / "first"));
    ASSERT_TRUE(AwaitReady(shipped)) << "no copy of " << shipped << " made ahead in a minute";
    const std::set<std::wstring> before = Ready(shipped);

    const fs::path second = dir.path() / "second";
    ASSERT_TRUE(filetree::Copy(shipped, second));
    const std::set<std::wstring> after = Ready(shipped);
    size_t taken = 0;
    for (const std::wstring& name : before) taken += after.count(name) == 0;
    EXPECT_EQ(taken, 1u) << "the copy took one ready copy";
    const auto want = Tree(shipped);
    ASSERT_GT(want.size(), 20u);
    EXPECT_EQ(Tree(dir.path() / "first"), want);
    EXPECT_EQ(Tree(second), want);
    const fs::path file = second / "res" / "kitchen" / "surfaces.res";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_FALSE(ReadOnly(file));
    EXPECT_GT(fs::last_write_time(file), asked - std::chrono::seconds(2));

    WriteBytes(second / "extra.txt", "mine");
    WriteBytes(file, "changed");
    ASSERT_TRUE(filetree::Copy(shipped, second));
    EXPECT_EQ(ReadBytes(second / "extra.txt"), "mine");
    EXPECT_EQ(ReadBytes(file), ReadBytes(shipped / "res" / "kitchen" / "surfaces.res"));
}

// A tree that a test may write (here one beside the test program, on the host's drive as the
// shipped home is) is never made ahead. The script answers the requests it found in one pass: a
// request made once the copies of an earlier one are there is answered in a later pass, after
// everything asked before it.
TEST(FileTree, OnlyTheShippedHomeIsMadeAhead)
{
    ASSERT_FALSE(Pool().empty()) << "ZR_POOL unset: not run by tools/wine-run";
    wchar_t program[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    TempDir dir("filetree");
    const fs::path own =
        fs::path(program).parent_path() / ("zr-filetree-" + std::to_string(GetCurrentProcessId()));
    struct Gone {
        fs::path path;
        ~Gone() { filetree::Remove(path.wstring()); }
    } gone {own};
    const fs::path shipped = fs::path(ZR_SHIPPED_HOME) / "zrdat";
    WriteBytes(own / "sub" / "a.txt", "a");
    ASSERT_TRUE(filetree::Copy(own, dir.path() / "one"));
    ASSERT_TRUE(filetree::Copy(shipped, dir.path() / "zrdat"));
    ASSERT_TRUE(AwaitReady(shipped)) << "no copy of " << shipped << " made ahead in a minute";
    const fs::path later = fs::path(ZR_SHIPPED_HOME) / "lw";
    ASSERT_TRUE(filetree::Copy(later, dir.path() / "lw"));
    ASSERT_TRUE(AwaitReady(later)) << "no copy of " << later << " made ahead in a minute";
    EXPECT_TRUE(Ready(own).empty());
    ASSERT_TRUE(filetree::Copy(own, dir.path() / "two"));
    EXPECT_EQ(Tree(dir.path() / "two"), Tree(own));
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
