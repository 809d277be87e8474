// System information and the crash report's mail: the systeminfo.txt layout and its values, the
// masking of secrets, and the mail composed and handed to the tests' own mail program through
// the system's Simple MAPI (nothing leaves the machine).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/basic/crashreport.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/notice.h"
#include "kernel/core/mail.h"
#include "kernel/custom/crashinfo.h"
#include "tests/custom/diag_fixture.h"
#include "tests/support/report_capture.h"

namespace {

using diag_test::Slurp;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text with the figures that other processes change between two readings (free memory and
// disk space) left out.
std::string Steady(const std::string& text)
{
    std::string out;
    for (const std::string& line : Lines(text)) {
        bool moving = line.rfind("Available ", 0) == 0 || line.rfind("Free disk space", 0) == 0;
        for (char c : line)
            if (!moving || c < '0' || c > '9') out += c;
        out += '\n';
    }
    return out;
}

// The value of "label: value" in the rendered text, or "(none)".
std::string ValueOf(const std::string& text, const std::string& label)
{
    for (const std::string& line : Lines(text))
        if (line.rfind(label + ": ", 0) == 0) return line.substr(label.size() + 2);
    return "(none)";
}

// "1,234,567 kb" (any one-character group separator) as a number.
uint64_t Number(const std::string& grouped)
{
    std::string digits;
    for (char c : grouped)
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? 0 : std::stoull(digits);
}

// Digits in threes from the right, joined by the separator.
std::string Grouped(uint64_t n, const std::string& separator)
{
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

struct Notice {
    std::string key;
    int32_t icon;
};
std::vector<Notice> gNotices;
std::vector<std::string> gAnswers;  // answers to the question notices, in order

const char* RecordNotice(const char*, const char* key, int32_t icon, int32_t, const char* label1,
                         const char*, const char*)
{
    gNotices.push_back({key ? key : "", icon});
    if (icon == kNoticeIconQuestion && !gAnswers.empty()) {
        static std::string answer;
        answer = gAnswers.front();
        gAnswers.erase(gAnswers.begin());
        return answer.c_str();
    }
    return label1;
}

class CrashInfo : public ReportCapture {
protected:
    CrashInfo() : ReportCapture("crashinfo") { }

    void SetUp() override
    {
        ReportCapture::SetUp();
        env_ = std::make_unique<diag_test::DiagEnv>(dir());
        ASSERT_TRUE(env_->Start(true));
        saved_ = GetNoticeFunctions();
        NoticeFunctions notices = saved_;
        notices.resource = RecordNotice;
        SetNoticeFunctions(notices);
        gNotices.clear();
        gAnswers.clear();
    }

    void TearDown() override
    {
        SetNoticeFunctions(saved_);
        SetCrashReportSender(nullptr);
        RemoveCrashReportCallback(AttachSystemInfo);
        RemoveCrashReportCallback(AttachTestFiles);
        ClearCrashInfo();
        env_.reset();
        ReportCapture::TearDown();
    }

    // Sets the recipient and attaches two files written in the test folder, out of byte order.
    static void AttachTestFiles(CrashReport* report)
    {
        SetCrashReportRecipient(report, GetRs("ZR", "CrashInfoDefaultMailAddress"));
        AddCrashReportAttachment(report, gFiles[1].c_str());
        AddCrashReportAttachment(report, gFiles[0].c_str());
        AddCrashReportAttachment(report, (gFiles[0] + ".missing").c_str());
    }
    static inline std::string gFiles[2];

    std::unique_ptr<diag_test::DiagEnv> env_;
    NoticeFunctions saved_ {};
};

TEST_F(CrashInfo, SystemInfoHasItsGroupsAndValuesInItsLayout)
{
    InitCrashInfo();
    std::string path = (dir() / "systeminfo.txt").string();
    ASSERT_EQ(WriteSystemInfo(path.c_str()), 1);
    // A text file: lines end in CR LF on disk.
    std::string file = Slurp(path), text = diag_test::Lf(file);
    EXPECT_EQ(file.size() - text.size(), size_t(std::count(text.begin(), text.end(), '\n')));
    EXPECT_EQ(Steady(text), Steady(std::string(RenderCrashInfo(": "))));

    // Each group: its name, an empty line, its entries, two empty lines.
    const char* groups[] = {"Program", "DWG exchange", "Rendering",
                            "PDF",     "Computer",     "Memory and disk"};
    std::vector<std::string> lines = Lines(text);
    size_t at = 0;
    for (const char* group : groups) {
        ASSERT_LT(at + 1, lines.size());
        EXPECT_EQ(lines[at], group);
        EXPECT_EQ(lines[at + 1], "");
        at += 2;
        while (at < lines.size() && !lines[at].empty()) {
            EXPECT_NE(lines[at].find(": "), std::string::npos) << lines[at];
            at++;
        }
        ASSERT_LT(at + 1, lines.size());
        EXPECT_EQ(lines[at], "");
        EXPECT_EQ(lines[at + 1], "");
        at += 2;
    }
    EXPECT_EQ(at, lines.size());

    EXPECT_EQ(ValueOf(text, "Product"), "Ostravend");  // no main package
    EXPECT_EQ(ValueOf(text, "Kernel version"), "5.60");
    EXPECT_EQ(ValueOf(text, "Built for version"), "5.21");
    EXPECT_EQ(ValueOf(text, "Library version"), "");  // no DWG library
    EXPECT_EQ(ValueOf(text, "Rendering library version"), "0.00");
    EXPECT_NE(ValueOf(text, "Operating system"), "(none)");

    // Memory and disk against the system's own figures, which move a little between readings.
    MEMORYSTATUSEX m {};
    m.dwLength = sizeof m;
    ASSERT_TRUE(GlobalMemoryStatusEx(&m));
    CStr separator;
    GetGroupSeparator(separator);
    std::string sep(separator);
    for (const char* label : {"Available physical memory", "Available virtual memory"}) {
        std::string value = ValueOf(text, label);
        EXPECT_EQ(value, Grouped(Number(value), sep) + " kb");
    }
    EXPECT_EQ(ValueOf(text, "Total physical memory"), Grouped(m.ullTotalPhys / 1024, sep) + " kb");
    EXPECT_EQ(ValueOf(text, "Total virtual memory"),
              Grouped(m.ullTotalVirtual / 1024, sep) + " kb");
    ULARGE_INTEGER freeBytes {};
    ASSERT_TRUE(GetDiskFreeSpaceExA(dirText().c_str(), &freeBytes, nullptr, nullptr));
    std::string disk = ValueOf(text, "Free disk space");
    EXPECT_EQ(disk, Grouped(Number(disk), sep) + " Mb");
    EXPECT_NEAR(double(Number(disk)), double(freeBytes.QuadPart / 1024 / 1024), 64.0);

    // Filling it again gives the same groups, without duplicates.
    InitCrashInfo();
    EXPECT_EQ(Lines(std::string(RenderCrashInfo(": "))).size(), lines.size());
    EXPECT_EQ(CrashInfoMaxLabelWidth(), int(std::strlen("Rendering library version")));
    EXPECT_NE(std::string(CrashInfoText()).find("Kernel version\t5.60\n"), std::string::npos);
}

TEST_F(CrashInfo, FreeDiskSpaceIsNotAvailableWithoutInstallationFolder)
{
    env_.reset();
    env_ = std::make_unique<diag_test::DiagEnv>(dir());
    ASSERT_TRUE(env_->Start(false));
    InitCrashInfo();
    EXPECT_EQ(ValueOf(std::string(RenderCrashInfo(": ")), "Free disk space"), "N/A");
}

TEST_F(CrashInfo, EntriesCallbacksAndSecrets)
{
    CrashInfoGroup* g = FindOrAddCrashInfoGroup("TestGroup");
    EXPECT_EQ(FindOrAddCrashInfoGroup("TestGroup"), g);
    AddCrashInfoText(g, "Owner", "Anna");
    AddCrashInfoText(g, "Owner", "twice");  // the label is there already
    AddCrashInfoCallback(g, "Broken", []() -> CStr { throw 1; });
    AddCrashInfoText(g, "Licence", "key hunter2-secret-code in use");
    int owner = 0;
    ZrRegisterSecretText(&owner, "hunter2-secret-code");
    std::string text(RenderCrashInfo(": "));
    ZrUnregisterSecretText(&owner);
    EXPECT_EQ(text,
              "TestGroup\n\nOwner: Anna\nBroken: N/A due to illegal use of callback function\n"
              "Licence: key **** in use\n\n\n");
    EXPECT_EQ(CrashInfoMaxLabelWidth(), 7);
}

TEST_F(CrashInfo, EmptyTableWritesNoFile)
{
    std::string path = (dir() / "systeminfo.txt").string();
    EXPECT_EQ(WriteSystemInfo(path.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(CrashInfoMaxLabelWidth(), 0);
    // Nor does the crash report attach one.
    CrashReport report;
    AttachSystemInfo(&report);
    EXPECT_TRUE(report.attachments.empty());
}

TEST_F(CrashInfo, CrashMailGoesToTheMailProgramWithItsAttachments)
{
    std::string record = (dir() / "received.txt").string();
    env_->UseTestMail(record);
    gFiles[0] = (dir() / "a-config.dat").string();
    gFiles[1] = (dir() / "b-pref.dat").string();
    std::ofstream(gFiles[0]) << "config";
    std::ofstream(gFiles[1]) << "prefs";
    InitCrashInfo();
    RegisterCrashMail();
    AddCrashReportCallback(AttachTestFiles);
    AddCrashReportCallback(AttachTestFiles);  // once only
    // Nothing clears the body within a run: an earlier report's text comes first.
    std::string before(GetCrashMail().body);
    ComposeCrashReport("", "ERROR");

    ASSERT_EQ(gNotices.size(), 1u);  // the information notice; no retry
    EXPECT_EQ(gNotices[0].key, "ErrorReportInfo");
    EXPECT_EQ(gNotices[0].icon, kNoticeIconWarning);
    EXPECT_EQ(std::string(GetCrashMail().subject), "(ERROR) Product: Ostravend Kernel: 5.60");

    std::string got = Slurp(record);
    std::string rule(61, '-');
    std::string body = "Please answer the questions below the following line:\n" + rule + "\n\n" +
                       GetRs("ZR", "ErrorReportQuestions") + "\n\n" + rule + "\n\n" +
                       GetRs("ZR", "CrashInfoDefaultMessage") + "\nUnknown Error\n" + rule;
    std::string info = std::string(GetErrorLogDir()) + "/systeminfo.txt";
    std::string expected = "send flags 9\n"  // the compose window (dialog) with logon
                           "subject (ERROR) Product: Ostravend Kernel: 5.60\n"
                           "note " +
                           before + body +
                           "\n"
                           "recipient 1|support@dravik-design.com|SMTP:support@dravik-design.com\n";
    // Attachments in byte-wise path order, whatever order they were added in.
    for (const std::string& path : std::set<std::string> {gFiles[0], gFiles[1], info})
        expected += "file " + path + "|(none)|4294967295|" + Slurp(path) + "\n";
    EXPECT_EQ(got, expected);

    // A second report of the run carries the first one's body before its own.
    ComposeCrashReport("Disk on fire", "CRASH");
    std::string second = std::string(GetCrashMail().body);
    // (An earlier pass of this test in the run has left the same body in front already.)
    EXPECT_EQ(second.rfind(before, 0), 0u);
    EXPECT_EQ(second.compare(before.size(), body.size(), body), 0) << second;
    EXPECT_NE(second.find("Disk on fire\n" + rule), std::string::npos);
    EXPECT_EQ(std::string(GetCrashMail().subject), "(CRASH) Product: Ostravend Kernel: 5.60");
}

TEST_F(CrashInfo, FailedSendAsksUntilTheUserCancels)
{
    std::string record = (dir() / "received.txt").string();
    env_->UseTestMail(record);
    RegisterCrashMail();
    struct Case {
        const char* answer;
        std::vector<std::string> choices;
        size_t sends, questions;
    } cases[] = {
        {"2", {"Continue", "Cancel"}, 2, 2},  // failure, retried once, then given up
        {"1", {}, 1, 0},                      // the user cancelled in the mail program
        {"0", {}, 1, 0},                      // sent
    };
    for (const Case& c : cases) {
        std::filesystem::remove(record);
        gNotices.clear();
        gAnswers = c.choices;
        SetEnvironmentVariableA("DRAVIK_TESTMAIL_ANSWER", c.answer);
        ComposeCrashReport("x", "ASSERT");
        std::string got = Slurp(record);
        size_t sends = 0;
        for (size_t at = got.find("send flags"); at != std::string::npos;
             at = got.find("send flags", at + 1))
            sends++;
        EXPECT_EQ(sends, c.sends) << c.answer;
        size_t questions = 0;
        for (const Notice& n : gNotices)
            if (n.key == "CrashInfoErrorRetryMessage") questions++;
        EXPECT_EQ(questions, c.questions) << c.answer;
    }
}

TEST_F(CrashInfo, WithoutSimpleMapiOneLogLineAndNoQuestion)
{
    env_->NoMail();
    RegisterCrashMail();
    ComposeCrashReport("x", "ERROR");
    EXPECT_EQ(SendCrashReport(), 1);
    std::string log = Slurp(dir() / "log.cfg");
    EXPECT_NE(log.find("Simple MAPI is not installed on this computer\n"), std::string::npos);
    for (const Notice& n : gNotices) EXPECT_NE(n.key, "CrashInfoErrorRetryMessage");
}

TEST_F(CrashInfo, MailMessageAnswersItsResultCodes)
{
    std::string record = (dir() / "received.txt").string();
    env_->UseTestMail(record);
    MailMessageHandle mail;
    ASSERT_EQ(CreateMailMessage(&mail), 1);
    ASSERT_EQ(IsMailAvailable(&mail), 1);
    EXPECT_EQ(AddMailTo(&mail, "", nullptr), kMapiBadRecipient);
    EXPECT_EQ(AddMailTo(&mail, nullptr, nullptr), kMapiMissingArgument);
    EXPECT_EQ(MailRecipientCount(&mail), 0);
    EXPECT_EQ(AddMailAttachment(&mail, (dir() / "absent.txt").string().c_str(), nullptr),
              kMapiAttachmentNotFound);
    EXPECT_EQ(SendMail(&mail, 0), kMapiNoRecipient);
    EXPECT_EQ(SetMailSubject(&mail, "Plan"), 0);
    char cut[3];
    EXPECT_STREQ(GetMailSubject(&mail, cut, sizeof cut), "Pl");
    EXPECT_TRUE(Reported("mSafeSPrintf: buffer overwrite"));
    EXPECT_EQ(MailSubjectLength(&mail), 4);
    EXPECT_EQ(AddMailCc(&mail, "office@dravik.example", "Office"), 0);
    EXPECT_EQ(MailRecipientCount(&mail), 1);
    ClearMailMessage(&mail);
    EXPECT_EQ(mail.message, nullptr);
    EXPECT_EQ(Slurp(record), "");  // nothing was sent

    env_->NoMail();
    MailMessageHandle none;
    ASSERT_EQ(CreateMailMessage(&none), 1);
    EXPECT_EQ(IsMailAvailable(&none), 0);
    AddMailTo(&none, "support@dravik.example", nullptr);
    EXPECT_EQ(SendMail(&none, 1), kMapiNoLibrary);
}

}  // namespace
