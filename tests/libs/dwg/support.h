// What the codec's tests share: a scratch folder of their own, removed afterwards, and the
// host's counts around a test.
#pragma once

#include "libs/dwg/crthost.h"
#include "libs/dwg/toolkit.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dwgtest {

class Scratch {
public:
    Scratch()
    {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() /
               ("dwgtest-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + std::to_string(reinterpret_cast<uintptr_t>(this) & 0xFFFFFF));
        fs::create_directories(dir_);
    }
    ~Scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The names of the staging files a save left in a folder (any "*.~tmp"), space-separated.
inline std::string StagingFiles(const std::filesystem::path& folder)
{
    std::string names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".~tmp") == 0) names += " " + name;
    }
    return names;
}

// Every stream the codec opened is closed and every block given back when it goes.
class HostBalance {
public:
    HostBalance() : before_(dwg::GetHostCounts()) { }
    void Expect() const
    {
        dwg::HostCounts now = dwg::GetHostCounts();
        EXPECT_EQ(now.openStreams, before_.openStreams);
        EXPECT_EQ(now.liveBlocks, before_.liveBlocks);
        EXPECT_EQ(now.liveBytes, before_.liveBytes);
    }

private:
    dwg::HostCounts before_;
};

}  // namespace dwgtest
