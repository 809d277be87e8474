// A folder of a test's own under the system's temporary folder, named by area, process and
// serial so parallel test executables never share one; removed with everything in it at the end.
#pragma once

#include <process.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/file_tree.h"

class TempDir {
public:
    explicit TempDir(const std::string& area)
    {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("zr-" + area + "-" + std::to_string(_getpid()) + "-" + std::to_string(++serial));
        filetree::Remove(path_.wstring());
        std::filesystem::create_directories(path_);
        text_ = path_.string();
    }
    ~TempDir() { filetree::Remove(path_.wstring()); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::string& text() const { return text_; }

private:
    std::filesystem::path path_;
    std::string text_;
};

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Writes the file, making its folder first.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
