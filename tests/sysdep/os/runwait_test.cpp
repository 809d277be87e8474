// Programs our code runs and waits for, on the stand-in ACIS converter: found along PATH but
// never in the current folder, its arguments (blanks, quotes, trailing backslashes) arriving as
// they were given, its exit code handed back, a hanging one ended at the time-out, a missing one
// told apart from one that ran.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/program.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class RunAndWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        char buffer[32768] = "";
        const DWORD n = GetEnvironmentVariableA("PATH", buffer, sizeof buffer);
        path_.assign(buffer, n);
        cwd_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("zr-runwait-" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(dir_ / "with space");
        SetEnvironmentVariableA("ZRSAT_LOG", log().string().c_str());
        // With its drive, as a PATH entry has it.
        char full[MAX_PATH] = "";
        GetFullPathNameA(ZR_FAKE_ZRSAT_DIR, MAX_PATH, full, nullptr);
        converter_ = fs::path(full).make_preferred();
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("PATH", path_.c_str());
        SetEnvironmentVariableA("ZRSAT_LOG", nullptr);
        fs::current_path(cwd_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void ConverterOnPath() const
    {
        SetEnvironmentVariableA("PATH", (converter_.string() + ";" + path_).c_str());
    }
    // The SAT text into a file; the converter's answer for it.
    ZrRunResult Convert(const std::string& text, uint32_t timeoutMs, uint32_t* code) const
    {
        std::ofstream(input(), std::ios::binary) << text;
        return ZrRunProgramAndWait("zrsat", {input().string(), output().string()}, timeoutMs, code);
    }
    fs::path input() const { return dir_ / "with space" / "body 1.sat"; }
    fs::path output() const { return dir_ / "with space" / "body.3d"; }
    fs::path log() const { return dir_ / "runs.log"; }
    std::string path_;
    fs::path cwd_, dir_, converter_;
};

TEST_F(RunAndWait, TheConvertersExitCodeAndOutputComeBackForEachBehaviour)
{
    ConverterOnPath();
    struct Case {
        const char* text;
        uint32_t code;
        bool written, cube;
    };
    for (const Case& c : {Case {"body\n", 0, true, true}, Case {"FAIL\n", 7, false, false},
                          Case {"EMPTY\n", 0, true, false}}) {
        SCOPED_TRACE(c.text);
        fs::remove(output());
        fs::remove(log());
        uint32_t code = 99;
        ASSERT_EQ(Convert(c.text, 20000, &code), kRunFinished);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(fs::exists(output()), c.written);
        EXPECT_EQ(Read(output()).find("(Mesh") != std::string::npos, c.cube);
        // Both arguments arrive whole, blanks and all.
        EXPECT_EQ(Read(log()), input().string() + "\n" + output().string() + "\n");
    }
}

TEST_F(RunAndWait, AHangingConverterIsEndedAtTheTimeOut)
{
    ConverterOnPath();
    const auto start = std::chrono::steady_clock::now();
    uint32_t code = 0;
    EXPECT_EQ(Convert("HANG\n", 500, &code), kRunTimedOut);
    // Ended, not left behind: its output folder can go at once.
    std::error_code ec;
    fs::remove_all(dir_ / "with space", ec);
    EXPECT_FALSE(ec) << ec.message();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(RunAndWait, AConverterOnlyInTheCurrentFolderIsNotFound)
{
    // The converter's folder is the current one but not on PATH: it is not run.
    fs::current_path(converter_);
    uint32_t code = 99;
    EXPECT_EQ(Convert("body\n", 20000, &code), kRunNotFound);
    EXPECT_FALSE(fs::exists(output()));
    EXPECT_EQ(ZrFindOwnProgram("zrsat"), "");
    // Nor through a relative PATH entry.
    SetEnvironmentVariableA("PATH", (".;" + path_).c_str());
    EXPECT_EQ(ZrFindOwnProgram("zrsat"), "");
    // Names that carry a folder are refused.
    ConverterOnPath();
    EXPECT_EQ(ZrFindOwnProgram((converter_ / "zrsat").string().c_str()), "");
    EXPECT_EQ(fs::path(ZrFindOwnProgram("zrsat")), converter_ / "zrsat.exe");
}

TEST(QuoteArgument, WordsComeBackAsTheCRuntimeReadsThem)
{
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c :
         {Case {"plain", "plain"}, Case {"", "\"\""}, Case {"a b", "\"a b\""},
          Case {"C:\\a b\\", "\"C:\\a b\\\\\""}, Case {"say \"hi\"", "\"say \\\"hi\\\"\""},
          Case {"x\\\"y", "\"x\\\\\\\"y\""}, Case {"C:\\dir\\f", "C:\\dir\\f"}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ZrQuoteArgument(c.in), c.out);
    }
}

}  // namespace
