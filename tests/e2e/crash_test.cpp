// A crash inside a window procedure or a timer procedure, which the system would swallow at the
// callback's dispatch, reaches the crash guard: the log line, the error dialog, the crash files
// of the report and the exception's exit code.
#include "tests/e2e/e2e.h"
#include "tests/harness/dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// crashprobe.exe is built beside the test executable.
std::string CrashProbePath() { return ProbeBeside("crashprobe.exe"); }

std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

class CrashE2E : public ::testing::Test {
protected:
    CrashE2E() : sandbox_(CrashProbePath()) { }

    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.Ok()) << "cannot set up the private installation";
        // Debug mode on for the probe, and the symbol file beside it, so the stack is dumped.
        programKey_ = "Software\\Ostravend\\" + sandbox_.BaseName();
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (programKey_ + "\\DebugMode").c_str(), 0,
                                  nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        DWORD on = 1;
        RegSetValueExA(key, "Debug", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
        RegCloseKey(key);
        std::filesystem::copy_file(SymbolFile(), sandbox_.Dir() + "\\zr.pdb");
        // The installation's shared config.dat and a preference file of the user's, both attached.
        std::filesystem::create_directories(sandbox_.UserDataDir());
        std::ofstream(sandbox_.Dir() + "\\zrdat\\config.dat") << "config\n";
        std::ofstream(UserFile("pref.dat")) << "prefs\n";
    }

    void TearDown() override
    {
        harness::Kill(process_);
        RegDeleteKeyA(HKEY_CURRENT_USER, (programKey_ + "\\DebugMode").c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, programKey_.c_str());
    }

    // The probe's symbol file, built beside it under the name the stack dump looks for.
    static std::string SymbolFile()
    {
        std::string probe = CrashProbePath();
        return probe.substr(0, probe.size() - 4) + "-symbols\\zr.pdb";
    }
    std::string UserFile(const char* name) const { return sandbox_.UserDataDir() + "\\" + name; }

    // Starts the probe, sends the crash information from the error dialog and waits for the end.
    DWORD CrashAndSend(const char* mode, std::string* dialogText)
    {
        process_ = harness::Launch(sandbox_.Exe(), {mode});
        EXPECT_NE(process_.handle, nullptr);
        HWND dialog = harness::WaitForDialogWithButton(process_, "SendCrashInfoBtn", 60000);
        if (!dialog) return STILL_ACTIVE;
        *dialogText = harness::DialogStaticText(dialog);
        harness::ClickDialogButton(dialog, "SendCrashInfoBtn");
        // Writing the stack dump reads the program's symbols: slow on a busy machine.
        return harness::WaitForExit(process_, 120000);
    }

    harness::Sandbox sandbox_;
    std::string programKey_;
    harness::Process process_;
};

}  // namespace

TEST_F(CrashE2E, CrashInAWindowProcedureIsReportedWithItsFiles)
{
    std::string text;
    EXPECT_EQ(CrashAndSend("window", &text), 0xC0000005u);
    EXPECT_NE(text.find("CRASH: Access violation"), std::string::npos) << text;
    std::string log = harness::ReadTextFile(UserFile("log.cfg"));
    EXPECT_NE(log.find("CRASH: Access violation\n"), std::string::npos) << log;

    std::string report = WithoutCarriageReturns(harness::ReadTextFile(UserFile("report.txt")));
    EXPECT_NE(report.find("to CrashInfoDefaultMailAddress\n"), std::string::npos) << report;
    EXPECT_NE(report.find("kind CRASH\n"), std::string::npos) << report;
    for (const char* name : {"config.dat", "pref.dat", "log.cfg", "stackdump.log"})
        EXPECT_NE(report.find(std::string(name) + "\n"), std::string::npos) << name << "\n"
                                                                            << report;
    EXPECT_EQ(report.find("log2.cfg"), std::string::npos) << report;

    std::string dump = WithoutCarriageReturns(harness::ReadTextFile(UserFile("stackdump.log")));
    const std::string rule = "\n////////////////////\n\n";
    EXPECT_EQ(dump.rfind("// Exception" + rule + "CRASH: Access violation\n\n\n// OS" + rule, 0),
              0u)
        << dump;
    size_t memory = dump.find("// Memory status" + rule);
    ASSERT_NE(memory, std::string::npos) << dump;
    for (const char* label : {"Total phys: ", "Avail phys: ", "Total virt: ", "Avail virt: "}) {
        size_t at = dump.find(std::string("\n") + label, memory);
        ASSERT_NE(at, std::string::npos) << label << "\n" << dump;
        long long kilobytes = std::atoll(dump.c_str() + at + 1 + strlen(label));
        EXPECT_GT(kilobytes, 0) << label;
    }
    EXPECT_GT(dump.find("// Call Stack" + rule), memory) << dump;
    // The crashing function and the window procedure, by name, with their source lines.
    EXPECT_NE(dump.find(" - CrashHere\t["), std::string::npos) << dump;
    EXPECT_NE(dump.find("crashprobe.cpp:"), std::string::npos) << dump;
    EXPECT_NE(dump.find(" - ProbeWindowProc"), std::string::npos) << dump;
}

// A guard whose own filter faults (as on a damaged heap) ends the process with the fault's code
// instead of faulting round after round until its main thread's stack is gone.
TEST_F(CrashE2E, AFaultInsideTheGuardEndsTheProcess)
{
    process_ = harness::Launch(sandbox_.Exe(), {"nested"});
    ASSERT_NE(process_.handle, nullptr);
    EXPECT_EQ(harness::WaitForExit(process_, 120000), 0xC0000005u);
}

TEST_F(CrashE2E, CrashInATimerProcedureIsReported)
{
    std::string text;
    EXPECT_EQ(CrashAndSend("timer", &text), 0xC0000005u);
    EXPECT_NE(text.find("CRASH: Access violation"), std::string::npos) << text;
    std::string log = harness::ReadTextFile(UserFile("log.cfg"));
    EXPECT_NE(log.find("CRASH: Access violation\n"), std::string::npos) << log;
    std::string dump = WithoutCarriageReturns(harness::ReadTextFile(UserFile("stackdump.log")));
    // The crash site with its source line, reached from the message dispatch.
    EXPECT_NE(dump.find(" - CrashHere\t["), std::string::npos) << dump;
    EXPECT_NE(dump.find("crashprobe.cpp:"), std::string::npos) << dump;
    EXPECT_NE(dump.find(" - DispatchMessageA"), std::string::npos) << dump;
}

TEST_F(CrashE2E, DivisionByZeroInAWindowProcedureIsReported)
{
    std::string text;
    EXPECT_EQ(CrashAndSend("divide", &text), 0xC0000094u);
    EXPECT_NE(text.find("CRASH: Integer division by zero"), std::string::npos) << text;
}
