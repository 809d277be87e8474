// The program and its rendering kit: without lads.dll beside it the program starts and ends as
// usual, logs the missing library once and shows the kit's failed end on the debug console.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

}  // namespace

TEST(Renderer, WithoutTheKitTheProgramStartsEndsAndSaysSoOnlyOnTheConsoleAndInTheLog)
{
    harness::Sandbox sandbox(gProgramPath);
    ASSERT_TRUE(sandbox.Ok());
    std::error_code ignored;
    std::filesystem::remove(sandbox.Dir() + "\\lads.dll", ignored);
    // A library of that name in the folder the program starts in is never taken for the kit.
    std::filesystem::create_directories(sandbox.Dir() + "\\elsewhere", ignored);
    std::filesystem::copy_file(sandbox.Dir() + "\\pdflib.dll",
                               sandbox.Dir() + "\\elsewhere\\lads.dll", ignored);
    harness::Process process =
        harness::Launch(sandbox.Exe(), {"dev"}, sandbox.Dir() + "\\elsewhere");
    ASSERT_NE(process.handle, nullptr);
    HWND window = harness::WaitForWindow(process, "zr-window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(harness::CloseAndWait(process, window), 0u);
    // At the end the kit's end is reported as failed, once.
    std::string console = harness::ReadTextFile(sandbox.Dir() + "\\c.log");
    EXPECT_EQ(Count(console, "*** LI_STATUS_FAIL\n*** LightWorks error : mLiSystemTerminate()\n"),
              1)
        << console;
    std::string log = harness::ReadTextFile(sandbox.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(Count(log, "CLwDllBaseClass - LoadLibrary failed for lads.dll"), 1) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    harness::Kill(process);
}

TEST(Renderer, WithTheKitBesideItTheProgramEndsTheKitWithoutAReport)
{
    harness::Sandbox sandbox(gProgramPath);
    ASSERT_TRUE(sandbox.Ok());
    ASSERT_TRUE(std::filesystem::exists(sandbox.Dir() + "\\lads.dll"));
    harness::Process process = harness::Launch(sandbox.Exe(), {"dev"});
    ASSERT_NE(process.handle, nullptr);
    HWND window = harness::WaitForWindow(process, "zr-window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(harness::CloseAndWait(process, window), 0u);
    std::string console = harness::ReadTextFile(sandbox.Dir() + "\\c.log");
    EXPECT_EQ(console.find("LightWorks"), std::string::npos) << console;
    std::string log = harness::ReadTextFile(sandbox.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("lads.dll"), std::string::npos) << log;
    harness::Kill(process);
}
