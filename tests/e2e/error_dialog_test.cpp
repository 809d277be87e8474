// The error dialog and notices in real windows: a user ignores a failing site, quits in user
// mode, meets a report inside a report, and answers a notice.
#include "tests/e2e/e2e.h"
#include "tests/harness/dialogs.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// errprobe.exe is built beside the test executable.
std::string ProbePath() { return ProbeBeside("errprobe.exe"); }

// Each test starts one probe in a mode of its own, answers its windows by their button labels, and
// judges the outcome by the exit code or by the log the probe leaves in the test's folder.
class ErrorDialogE2E : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT has left the test early, so a probe still waiting in a
    // dialog does not outlive its test.
    void TearDown() override
    {
        if (process_.handle) harness::Kill(process_);
    }
    // The reference is to the member that TearDown kills, so one start per test: a second would
    // overwrite the first probe's handle.
    harness::Process& Start(const char* mode)
    {
        process_ = harness::Launch(ProbePath(), {dir_.text(), mode});
        return process_;
    }
    std::string Log() const { return ReadBytes(dir_.path() / "log.cfg"); }
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    TempDir dir_ {"errdlg"};
    harness::Process process_;
};

}  // namespace

TEST_F(ErrorDialogE2E, IgnoredSiteStaysSilent)
{
    harness::Process& p = Start("ignore");
    ASSERT_NE(p.handle, nullptr) << "cannot start " << ProbePath();
    HWND dialog = harness::WaitForDialogWithButton(p, "IgnoreZrErrorBtn");
    ASSERT_NE(dialog, nullptr) << "no error dialog appeared";
    EXPECT_EQ(harness::WindowText(dialog), "OstravendError");
    // Compares the number and order of the buttons as well as their labels.
    EXPECT_EQ(harness::DialogButtonTexts(dialog),
              (std::vector<std::string> {"Quit", "IgnoreZrErrorBtn", "SendCrashInfoBtn"}));
    std::string text = harness::DialogStaticText(dialog);
    EXPECT_NE(text.find("ERROR: probe failure in pass 0"), std::string::npos) << text;
    // Stops before the line number, so that edits to the probe's source do not break the test.
    EXPECT_NE(text.find("File: \"tests/probe/errprobe\", Line: "), std::string::npos) << text;

    ASSERT_TRUE(harness::ClickDialogButton(dialog, "IgnoreZrErrorBtn"));
    HWND warning = harness::WaitForDialogWithButton(p, "Continue");
    ASSERT_NE(warning, nullptr) << "no warning after Ignore";
    EXPECT_EQ(harness::WindowText(warning), "OstravendWarning");
    ASSERT_TRUE(harness::ClickDialogButton(warning, "Continue"));

    // The second pass at the same site shows nothing: the probe ends by itself.
    EXPECT_EQ(harness::WaitForExit(p, 20000), 0u);
    // Read only after the probe has ended, when it can write no more.
    std::string log = Log();
    // One entry for two passes: the ignored site is silent in the log as well as on screen.
    EXPECT_EQ(Count(log, "Ostravend Error, "), 1u) << log;
    EXPECT_EQ(Count(log, "ERROR: probe failure in pass 0\n"), 1u) << log;
    // rfind from position 0 can match only at the very start, so the log has to open with this
    // line.
    EXPECT_EQ(log.rfind("\n\"tests/probe/errprobe\", line ", 0), 0u) << log;
}

TEST_F(ErrorDialogE2E, QuitInUserModeEndsWithMinusOne)
{
    harness::Process& p = Start("user");
    HWND dialog = harness::WaitForDialogWithButton(p, "Quit");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(harness::ClickDialogButton(dialog, "Quit"));
    EXPECT_EQ(harness::WaitForExit(p, 20000), static_cast<DWORD>(-1));
}

TEST_F(ErrorDialogE2E, ReportWithinAReportEndsWithFailure)
{
    harness::Process& p = Start("nested");
    // This dialog is left unanswered, as the second report has to arrive while it is open.
    ASSERT_NE(harness::WaitForDialogWithButton(p, "IgnoreZrErrorBtn"), nullptr);
    // The timer's report arrives while the first dialog is on screen.
    HWND box = harness::WaitForDialogWithButton(p, "OK");
    ASSERT_NE(box, nullptr) << "no nested-report box";
    EXPECT_EQ(harness::DialogStaticText(box),
              "Unrecoverable error. ZrDoError() within a  ZrDoError()");
    ASSERT_TRUE(harness::ClickDialogButton(box, "OK"));
    EXPECT_EQ(harness::WaitForExit(p, 20000), 3u);
}

TEST_F(ErrorDialogE2E, NoticeAnswersTheChosenLabel)
{
    harness::Process& p = Start("notice");
    HWND box = harness::WaitForDialogWithButton(p, "No");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(harness::WindowText(box), "Probe");
    EXPECT_EQ(harness::DialogButtonTexts(box), (std::vector<std::string> {"Yes", "No", "Cancel"}));
    ASSERT_TRUE(harness::ClickDialogButton(box, "No"));
    // The answer comes back as the exit code: "No" is the second label and gives 2, as the second
    // label of the wide box does.
    EXPECT_EQ(harness::WaitForExit(p, 20000), 2u);
}

TEST_F(ErrorDialogE2E, LongLabelWidensItsButtonAndTheRowStaysCentred)
{
    harness::Process& p = Start("wide");
    const std::string wide = "Discard every change made so far and start again";
    HWND box = harness::WaitForDialogWithButton(p, wide);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(harness::DialogButtonTexts(box), (std::vector<std::string> {"Keep", wide}));
    RECT keep, discard, client;
    GetWindowRect(harness::FindDialogButton(box, "Keep"), &keep);
    GetWindowRect(harness::FindDialogButton(box, wide), &discard);
    GetClientRect(box, &client);
    // Takes the RECT as two points from screen to client coordinates, so that it can be measured
    // against the client area, which starts at 0, 0.
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&keep), 2);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&discard), 2);
    EXPECT_GT(discard.right - discard.left, 2 * (keep.right - keep.left));
    EXPECT_EQ(discard.left - keep.right, 7);  // the gap between buttons
    // One pixel of play, as an odd remainder cannot be halved: a row of 300 in a width of 401
    // leaves 50 and 51.
    EXPECT_NEAR(keep.left - client.left, client.right - discard.right, 1);
    // With margins at most a pixel apart, a total of 28 or more leaves at least 14 on either side.
    EXPECT_GE(client.right - client.left, discard.right - keep.left + 28);
    ASSERT_TRUE(harness::ClickDialogButton(box, wide));
    EXPECT_EQ(harness::WaitForExit(p, 20000), 2u);
}
