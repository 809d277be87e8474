// The groups of the installed editions' scenarios run side by side, each on an installation of
// its own (tools/wine-run with ZR_INSTALLATION): a copy of the build's, registered in the group's
// prefix, its programs linked and what a run may write copied, so that what a run writes touches
// only the copy and never the build's installation the other groups copy and start.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/e2e.h"
#include "tests/harness/installed.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsProgram(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".exe" || ext == ".dll" || ext == ".pdb";
}

}  // namespace

TEST(OwnInstallationE2E, WhatARunWritesTouchesOnlyTheGroupsCopy)
{
    const harness::Installed installed(harness::Edition::Design, gProgramPath);
    ASSERT_TRUE(installed.Ok()) << installed.Why();
    const fs::path home = installed.Home();
    const fs::path shared = fs::path(harness::ToWinPath(gProgramPath)).parent_path();

    // Every file of the build's installation is there; the programs are the build's own (no
    // copy of their hundred megabytes per group), every other file a file of the copy's own.
    int programs = 0, files = 0;
    std::vector<std::string> unlinked, linked;
    for (const auto& entry : fs::recursive_directory_iterator(shared)) {
        // The compiled copies of resource and table files are written beside their texts by
        // whichever run reads them first, and every run starts its console log c.log afresh,
        // also in the build's installation while this group runs: no files of the copy.
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || ext == ".rso" || ext == ".dbo" ||
            entry.path().filename() == "c.log")
            continue;
        const fs::path mine = home / fs::relative(entry.path(), shared);
        ASSERT_TRUE(fs::exists(mine)) << mine << " is missing from the group's installation";
        const bool same = harness::SameFile(mine.string(), entry.path().string());
        if (IsProgram(entry.path())) {
            ++programs;
            if (!same) unlinked.push_back(mine.string());
        } else {
            ++files;
            if (same) linked.push_back(mine.string());
        }
    }
    EXPECT_GE(programs, 2);
    EXPECT_GT(files, 100);
    EXPECT_TRUE(unlinked.empty()) << unlinked.size() << " programs copied, such as "
                                  << unlinked.front();
    EXPECT_TRUE(linked.empty()) << linked.size() << " of " << files
                                << " files are the build's, where a write reaches every group, "
                                   "such as "
                                << linked.front();

    // A price list applied rewrites the catalogue's prices (put back by the installation's
    // scope); a new file next to them.
    const fs::path prices = fs::path("dravik") / "res" / "main" / "price.db";
    const std::string before = Bytes(shared / prices);
    ASSERT_FALSE(before.empty());
    std::ofstream(home / prices, std::ios::binary | std::ios::app) << "changed\r\n";
    const fs::path added = fs::path("dravik") / "res" / "main" / "owncopy.txt";
    std::ofstream(home / added) << "new\r\n";
    EXPECT_TRUE(Bytes(home / prices) != before) << "the write did not reach the group's copy";
    EXPECT_TRUE(Bytes(shared / prices) == before) << "the build's price file changed";
    EXPECT_FALSE(fs::exists(shared / added)) << "a new file appeared in the build's installation";
    fs::remove(home / added);
}
