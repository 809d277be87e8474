// The crash guard's table of exception descriptions and the files of a crash report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "kernel/basic/crash.h"
#include "kernel/basic/crashreport.h"
#include "tests/support/temp_dir.h"

TEST(Crash, ExceptionCodesAreDescribed)
{
    const struct {
        uint32_t code;
        int known;
        const char* text;
    } cases[] = {
        {0x80000003, 1, "Break point"},
        {0xC0000005, 1, "Access violation"},
        {0xC000008E, 1, "Floating point division by zero"},
        {0xC0000094, 1, "Integer division by zero"},
        {0xC00000FD, 1, "Thread used up its stack"},
        {0xC0000001, 0, "Unhandled Exception"},
        {0, 0, "Unhandled Exception"},
    };
    for (const auto& c : cases) {
        char text[100] = "";
        EXPECT_EQ(DescribeException(text, c.code), c.known) << std::hex << c.code;
        EXPECT_STREQ(text, c.text);
    }
}

// ---- Crash files ----

namespace {

TempDir* gShared;
TempDir* gUser;
const char* SharedDir() { return gShared->text().c_str(); }
const char* UserDir() { return gUser->text().c_str(); }

class CrashFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        gShared = &shared_;
        gUser = &user_;
        SetCrashFileFolders(SharedDir, UserDir);
        AddCrashReportCallback(AttachCrashFiles);
    }
    void TearDown() override
    {
        RemoveCrashReportCallback(AttachCrashFiles);
        SetCrashFileFolders(nullptr, nullptr);
    }
    TempDir shared_ {"crash-shared"};
    TempDir user_ {"crash-user"};
};

std::string Unix(std::string text)
{
    std::erase(text, '\r');
    return text;
}

}  // namespace

TEST_F(CrashFiles, ExistingFilesAreAttachedOnceWithTheStackDump)
{
    WriteBytes(shared_.path() / "config.dat", "c");
    WriteBytes(user_.path() / "pref.dat", "p");
    WriteBytes(user_.path() / "log.cfg", "l");
    AddCrashReportCallback(AttachCrashFiles);  // a second registration runs it once
    ComposeCrashReport("CRASH: Access violation\n", "CRASH");

    const CrashReport& report = GetCrashReport();
    EXPECT_EQ(report.kind, "CRASH");
    std::vector<std::string> names;
    for (const std::string& path : report.attachments)
        names.push_back(std::filesystem::path(path).filename().string());
    std::sort(names.begin(), names.end());
    // log2.cfg does not exist and is left out.
    EXPECT_EQ(names,
              (std::vector<std::string> {"config.dat", "log.cfg", "pref.dat", "stackdump.log"}));

    std::string dump = Unix(ReadBytes(user_.path() / "stackdump.log"));
    const std::string rule = "\n////////////////////\n\n";
    EXPECT_EQ(dump.rfind("// Exception" + rule + "CRASH: Access violation\n\n\n// OS" + rule, 0),
              0u)
        << dump;
    size_t memory = dump.find("\n// Memory status" + rule);
    ASSERT_NE(memory, std::string::npos) << dump;
    // Each figure in kilobytes, at least six wide; the call stack comes last.
    const char* labels[] = {"Total phys: ", "Avail phys: ", "Total virt: ", "Avail virt: "};
    size_t at = memory;
    for (const char* label : labels) {
        at = dump.find(std::string("\n") + label, at + 1);
        ASSERT_NE(at, std::string::npos) << label << dump;
        std::string figure =
            dump.substr(at + 1 + strlen(label), dump.find(" K\n", at) - at - 1 - strlen(label));
        EXPECT_GE(figure.size(), 6u) << figure;
        EXPECT_GT(std::atoll(figure.c_str()), 0) << label;
    }
    EXPECT_GT(dump.find("\n\n// Call Stack" + rule), at) << dump;
}

TEST_F(CrashFiles, EmptyErrorTextIsUnknownAndMissingFilesAreNotAttached)
{
    ComposeCrashReport("", "ERROR");
    const CrashReport& report = GetCrashReport();
    EXPECT_EQ(report.errorText, "Unknown Error");
    ASSERT_EQ(report.attachments.size(), 1u);
    EXPECT_EQ(std::filesystem::path(*report.attachments.begin()).filename(), "stackdump.log");
    EXPECT_EQ(report.to, "CrashInfoDefaultMailAddress");  // no resources loaded: the key itself
}

TEST_F(CrashFiles, ACallbackThatThrowsIsSkipped)
{
    static int ran;
    ran = 0;
    CrashReportCallback throwing = [](CrashReport*) { throw std::runtime_error("broken"); };
    CrashReportCallback counting = [](CrashReport*) { ++ran; };
    RemoveCrashReportCallback(AttachCrashFiles);
    AddCrashReportCallback(throwing);
    AddCrashReportCallback(counting);
    AddCrashReportCallback(AttachCrashFiles);
    ComposeCrashReport("text", "ASSERT");
    RemoveCrashReportCallback(throwing);
    RemoveCrashReportCallback(counting);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(GetCrashReport().attachments.size(), 1u);  // the stack dump of the later callback
}
