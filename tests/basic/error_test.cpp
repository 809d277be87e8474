// The error reporter: log entries byte for byte, rotation, once-flags and silenced sites, the
// dialog's button flow, recovery points, masking and the bounded formatting helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/file.h"
#include "kernel/basic/iobuf.h"
#include "tests/support/core_fixture.h"

// Makes deliberate error reports and checks what reaches the log, the dialog and the caller. A
// report is written to log.cfg, then shown in a dialog whose answers the tests queue with Script
// or Answers, as button positions counted from 1; Shown() keeps every box for inspection. The
// answer decides whether the call returns, silences its site or, in user mode, unwinds to a
// recovery point. Ignored sites and other reporter settings outlive a single test, so several
// tests use fresh line numbers or put settings back. The name given on this line is the one
// expected in the log for reports made through ZR_ERROR.
ZR_SOURCE_NAME("tests/basic/error_test");

namespace {

// The ctime text of a second, built here from strftime pieces rather than by the reporter's code.
std::string CtimeOf(std::time_t t)
{
    std::tm* local = std::localtime(&t);
    char front[16], back[32], day[8];
    std::strftime(front, sizeof(front), "%a %b ", local);
    // ctime pads a one-digit day with a space where strftime's %d would write a zero: day 5
    // becomes " 5", not "05".
    std::snprintf(day, sizeof(day), "%2d", local->tm_mday);
    std::strftime(back, sizeof(back), " %H:%M:%S %Y\n", local);
    return std::string(front) + day + back;
}

// An entry as it must appear, for either second the report may have been made in.
bool IsEntry(const std::string& actual, const std::string& head, const std::string& body,
             std::time_t before, std::time_t after)
{
    // The clock may tick between the two readings, so each second from before to after is tried.
    // CtimeOf ends in a line feed, which puts body on a line of its own.
    for (std::time_t t = before; t <= after; ++t)
        if (actual == head + CtimeOf(t) + body) return true;
    return false;
}

// Reports from one fixed site with a caller-owned flag. The flag adds the ignore button to the
// dialog and is set once the user confirms ignoring.
int32_t ReportAt(int32_t* once)
{
    return ZrDoError("disk full", "ERROR", "kernel/basic/sample", 12, once);
}

}  // namespace

using ErrorLog = CoreTest;
using ErrorDialog = CoreTest;
using Recovery = CoreTest;
using SafeFormat = CoreTest;

TEST_F(ErrorLog, EntryIsByteExact)
{
    std::time_t before = std::time(nullptr);
    // The text is a finished message, not a format, so the lone % must come through unchanged. The
    // null flag means this site cannot be ignored, hence just two buttons below.
    ZrDoError("bad % value", "ASSERT", "kernel/basic/sample", 12, nullptr);
    std::time_t after = std::time(nullptr);
    // The entry starts with a line feed even though the log was empty before.
    EXPECT_TRUE(IsEntry(ReadFile("log.cfg"),
                        "\n\"kernel/basic/sample\", line 12: Ostravend Error, ",
                        "ASSERT: bad % value\n", before, after))
        << ReadFile("log.cfg");
    ASSERT_EQ(Shown().size(), 1u);
    // The dialog puts the message first and the place after it, the reverse of the log, and
    // carries no time.
    EXPECT_EQ(Shown()[0].text, "ASSERT: bad % value\nFile: \"kernel/basic/sample\", Line: 12\n");
    EXPECT_EQ(Shown()[0].labels, (std::vector<std::string> {"Quit", "SendCrashInfoBtn"}));
    EXPECT_EQ(Shown()[0].icon, 1);
}

TEST_F(ErrorLog, RotatesOnlyPastTwentyFiveThousandBytes)
{
    struct Case {
        size_t existing;
        bool rotates;
    };
    // The entry's leading line feed counts towards the size. 24999 bytes become 25000, which still
    // fits; 25000 become 25001, and the log is rotated.
    for (Case c : {Case {24999, false}, Case {25000, true}}) {
        SCOPED_TRACE(c.existing);
        std::string old(c.existing, 'x');
        WriteFile("log.cfg", old);
        // The old content shows whether log2.cfg was replaced by the rotation or left alone.
        WriteFile("log2.cfg", "stale");
        std::time_t before = std::time(nullptr);
        ZrDoError("m", "ERROR", "f", 3, nullptr);
        std::time_t after = std::time(nullptr);
        const std::string head = "\"f\", line 3: Ostravend Error, ";
        if (c.rotates) {
            // The line feed was written before the rotation, so it ends the old file, and the new
            // log begins directly with the head.
            EXPECT_EQ(ReadFile("log2.cfg"), old + "\n");
            EXPECT_TRUE(IsEntry(ReadFile("log.cfg"), head, "ERROR: m\n", before, after));
        } else {
            EXPECT_EQ(ReadFile("log2.cfg"), "stale");
            EXPECT_TRUE(
                IsEntry(ReadFile("log.cfg"), old + "\n" + head, "ERROR: m\n", before, after));
        }
    }
}

TEST_F(ErrorLog, MissingFolderStillShowsTheDialog)
{
    // The log cannot be opened in a folder that does not exist; the report must still reach the
    // user.
    SetErrorLogDir((Dir() + "/no/such/folder").c_str());
    ZrDoError("m", "ERROR", "f", 1, nullptr);
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(ErrorDialog, IgnoreSilencesTheSiteForTheRun)
{
    // The site's flag lives as long as the process: when this test runs again in the same run,
    // the site it ignored before must stay silent.
    static bool ignoredBefore = false;
    // All three passes run the same ZR_ERROR line, so they share one site flag. The first pass
    // shows the report and its warning, and the other two show nothing.
    for (int i = 0; i < 3; ++i) {
        Script({2, 1});  // Ignore, then Continue in the warning
        ZR_ERROR("ERROR", "pass %d failed", i);
    }
    // On a repeated run the site is silent from the first pass on: no dialog and no log entry.
    if (ignoredBefore) {
        EXPECT_TRUE(Shown().empty());
        EXPECT_FALSE(Exists("log.cfg")) << ReadFile("log.cfg");
        return;
    }
    ignoredBefore = true;
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].labels,
              (std::vector<std::string> {"Quit", "IgnoreZrErrorBtn", "SendCrashInfoBtn"}));
    EXPECT_EQ(Shown()[1].caption, "OstravendWarning");
    EXPECT_EQ(Shown()[1].text, "IgnoreZrErrorDisclaimer");
    EXPECT_EQ(Shown()[1].icon, 4);
    EXPECT_EQ(Shown()[1].labels, (std::vector<std::string> {"Continue", "Cancel"}));
    // One entry in the log: a line feed, the head and the body.
    std::string log = ReadFile("log.cfg");
    // Equal first and last positions mean there is no second entry. The two checks below rule out
    // an empty log.
    EXPECT_EQ(log.find("Ostravend Error"), log.rfind("Ostravend Error"));
    EXPECT_NE(log.find("\"tests/basic/error_test\", line "), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: pass 0 failed\n"), std::string::npos);
}

TEST_F(ErrorDialog, ButtonFlows)
{
    struct Case {
        const char* name;
        std::vector<int> answers;
        int32_t flagAfter;
        size_t dialogs;
        size_t lastLabelCount;
    };
    // Take {2, 2, 2, 1}: Ignore opens the warning, Cancel returns to the three buttons, Ignore
    // opens the warning again and Continue accepts it. That makes four boxes, the last with two
    // labels, and the flag is set. In {3, 2, 2, 1} the send button is gone after the first answer,
    // so the final box has two labels and Quit leaves the flag at 0.
    const Case cases[] = {
        {"quit keeps the flag", {1}, 0, 1, 3},
        {"cancel in the warning returns to three buttons", {2, 2, 2, 1}, 1, 4, 2},
        {"send, then ignore from two buttons", {3, 2, 1}, 1, 3, 2},
        {"send, cancel: back to two buttons, quit", {3, 2, 2, 1}, 0, 4, 2},
        {"closed box shows the dialog again", {0, 1}, 0, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so boxes and answers left from the previous case must be
        // replaced.
        Shown().clear();
        Answers().assign(c.answers.begin(), c.answers.end());
        int32_t flag = 0;
        int32_t answer = ReportAt(&flag);
        // The return value mirrors the flag: 0 when the site is now ignored, 1 when the report
        // stands.
        EXPECT_EQ(answer, flag ? 0 : 1);
        EXPECT_EQ(flag, c.flagAfter);
        ASSERT_EQ(Shown().size(), c.dialogs);
        EXPECT_EQ(Shown().back().labels.size(), c.lastLabelCount);
    }
}

TEST_F(ErrorDialog, SendCrashInfoComposesTheReport)
{
    // The composer is passed as a plain function, so its lambda cannot capture and needs a static
    // to write to. A static keeps its value when the test is repeated, hence the clear.
    static std::string sent;
    sent.clear();
    SetCrashReportComposer(
        [](const char* text, const char* kind) { sent = std::string(kind) + "|" + text; });
    // Sending does not close the matter: the dialog comes back without the send button, and the 1
    // then presses Quit.
    Script({3, 1});
    int32_t flag = 0;
    ReportAt(&flag);
    SetCrashReportComposer(nullptr);
    EXPECT_EQ(sent, "ERROR|ERROR: disk full\nFile: \"kernel/basic/sample\", Line: 12\n");
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1].labels, (std::vector<std::string> {"Quit", "IgnoreZrErrorBtn"}));
}

TEST_F(ErrorDialog, UnlessIgnoredRemembersTheSiteKey)
{
    // Ignored sites are kept for the run: each pass of the test takes two lines not used before.
    static int32_t passes = 0;
    const int32_t line = 40 + 2 * passes++;
    EXPECT_EQ(ZrDoErrorUnlessIgnored("m", "ERROR", "kernel/basic/scan", line), 1);
    Script({2, 1});
    // No flag is passed here, so the reporter itself has to remember the ignored file and line.
    EXPECT_EQ(ZrDoErrorUnlessIgnored("m", "ERROR", "kernel/basic/scan", line), 0);
    std::string logBefore = ReadFile("log.cfg");
    size_t dialogs = Shown().size();
    // The message differs but the place is the same, and the place decides: no box and no log
    // entry.
    EXPECT_EQ(ZrDoErrorUnlessIgnored("other", "ERROR", "kernel/basic/scan", line), 0);
    EXPECT_EQ(Shown().size(), dialogs);
    EXPECT_EQ(ReadFile("log.cfg"), logBefore);
    // Another line of the same file is another site.
    EXPECT_EQ(ZrDoErrorUnlessIgnored("m", "ERROR", "kernel/basic/scan", line + 1), 1);
}

TEST_F(ErrorDialog, PasswordTextNeverReported)
{
    // The variable's address identifies the secret for registering and unregistering; its value is
    // not used.
    int field = 0;
    ZrRegisterSecretText(&field, "hunter2");
    ZrDoError("login hunter2 refused for hunter2", "ERROR", "f", 1, nullptr);
    // This comes before the checks because a failed ASSERT leaves the test at once and would keep
    // the secret registered for later tests.
    ZrUnregisterSecretText(&field);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text.find("hunter2"), std::string::npos);
    EXPECT_NE(Shown()[0].text.find("login **** refused for ****"), std::string::npos);
    EXPECT_EQ(ReadFile("log.cfg").find("hunter2"), std::string::npos);
}

TEST_F(ErrorDialog, PasswordTextNeverReachesAnyLog)
{
    int field = 0;
    ZrRegisterSecretText(&field, "hunter2");
    ZrSetConsoleLogDir(Dir().c_str());
    // This one call writes to both log.cfg and the console log, so both files are checked below.
    IOSignalException("hunter2", "kernel/basic/sample", 3);
    if (FILE* log = OpenErrorLog("kernel/basic/sample", 4)) {
        // The secret arrives through an argument, so masking has to work on the formatted line;
        // checking the format string would miss it.
        ErrorLogPrintf(log, "direct %s line\n", "hunter2");
        FClose(log);
    }
    zprintf("console %s\n", "hunter2");
    // The console log is detached before c.log is read back.
    ZrSetConsoleLogDir(nullptr);
    ZrUnregisterSecretText(&field);
    std::string log = ReadFile("log.cfg");
    EXPECT_EQ(log.find("hunter2"), std::string::npos) << log;
    EXPECT_NE(log.find("IOSignalException ****\n"), std::string::npos) << log;
    EXPECT_NE(log.find("direct **** line\n"), std::string::npos) << log;
    EXPECT_EQ(ReadFile("c.log"), "IOSignalException kernel/basic/sample ****\nconsole ****\n");
}

TEST_F(ErrorDialog, ShortPasswordIsMaskedOnlyWhereItStandsAlone)
{
    int field = 0;
    // A secret below four characters is masked only with no letter or digit beside it. So "7"
    // survives in "17", and "ab1ab1" stays whole because each half touches the other, while the
    // brackets in "(ab1)" leave it alone and it is masked.
    struct Case {
        const char* secret;
        const char* message;
        const char* shown;
    } cases[] = {
        {"a", "a cat ate a banana", "**** cat ate **** banana"},
        {"7", "line 17 code 7", "line 17 code ****"},
        {"ab1", "ab1ab1 (ab1)", "ab1ab1 (****)"},
        {"long", "longer long", "****er ****"},  // four characters are masked everywhere
    };
    for (const Case& c : cases) {
        Shown().clear();
        ZrRegisterSecretText(&field, c.secret);
        ZrDoError(c.message, "ERROR", "f", 1, nullptr);
        ASSERT_EQ(Shown().size(), 1u);
        // rfind with start position 0 tests for a prefix, so the place lines after the message do
        // not matter.
        EXPECT_EQ(Shown()[0].text.rfind(std::string("ERROR: ") + c.shown + "\n", 0), 0u)
            << c.secret << ": " << Shown()[0].text;
    }
    ZrUnregisterSecretText(&field);
}

TEST_F(ErrorDialog, DialogShownFlagOnlyWhileOnScreen)
{
    // The value -1 would show that the notice function was not called. It is static because the
    // lambda cannot capture.
    static int32_t seen = -1;
    SetErrorNoticeFunction([](const char*, const char*, const char*, int32_t, int32_t,
                              const char* label1, const char*, const char*) {
        seen = IsErrorDialogShown();
        // Returning the first label counts as pressing the first button, which ends the dialog.
        return label1;
    });
    ZrDoError("m", "ERROR", "f", 1, nullptr);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(IsErrorDialogShown(), 0);
}

TEST_F(Recovery, UserModeUnwindsToTheInnermostPoint)
{
    SetDeveloperMode(0, 0);
    bool after = false;
    // The result is empty when the body runs to its end, and holds the unwind's status when it was
    // left early.
    auto status = WithRecoveryPoint([&] {
        ZrDoError("m", "ERROR", "f", 1, nullptr);
        after = true;
    });
    ASSERT_TRUE(status.has_value());
    // An unwind started by a report carries -1.
    EXPECT_EQ(*status, -1);
    EXPECT_FALSE(after);
    // The point is removed by the unwind as well, so a later report cannot jump to a scope that
    // has ended.
    EXPECT_EQ(GetRecoveryPoint(), nullptr);
    // The next report works normally.
    EXPECT_EQ(WithRecoveryPoint([] { ZrDoError("m", "ERROR", "f", 2, nullptr); }).value_or(0), -1);
    EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(Recovery, PointsNestLikeAStack)
{
    SetDeveloperMode(0, 0);
    RecoveryPoint* outerPoint = nullptr;
    bool outerGoesOn = false;
    auto outer = WithRecoveryPoint([&] {
        outerPoint = GetRecoveryPoint();
        // The 7 stops at the inner point. The outer body goes on with its own point current again
        // and ends normally, so outer stays empty.
        auto inner = WithRecoveryPoint([] { RecoverFromError(7); });
        EXPECT_EQ(inner.value_or(0), 7);
        EXPECT_EQ(GetRecoveryPoint(), outerPoint);
        outerGoesOn = true;
    });
    EXPECT_FALSE(outer.has_value());
    EXPECT_TRUE(outerGoesOn);
    EXPECT_EQ(GetRecoveryPoint(), nullptr);
}

TEST_F(Recovery, DeveloperModeReturnsEvenWithAPoint)
{
    bool after = false;
    auto status = WithRecoveryPoint([&] {
        // Developer mode is on unless a test turns it off. The report then returns 1 to its caller
        // and leaves the recovery point unused.
        EXPECT_EQ(ZrDoError("m", "ERROR", "f", 1, nullptr), 1);
        after = true;
    });
    EXPECT_FALSE(status.has_value());
    EXPECT_TRUE(after);
}

TEST_F(Recovery, IgnoredSiteReturnsInUserMode)
{
    SetDeveloperMode(0, 0);
    Script({2, 1});
    int32_t flag = 0;
    // Ignoring the site makes the report return 0 even in user mode, so the body finishes and no
    // status is set.
    auto status = WithRecoveryPoint([&] { EXPECT_EQ(ReportAt(&flag), 0); });
    EXPECT_FALSE(status.has_value());
    EXPECT_EQ(flag, 1);
}

TEST_F(Recovery, CallbackKeepsTheUnwindForItsCaller)
{
    SetDeveloperMode(0, 0);
    bool callerGoesOn = false;
    // The status 9 is caught at the callback's edge, where the guard returns the fallback -5 and
    // keeps the unwind pending. ZrRethrowPendingUnwind then carries the same 9 to this point, so
    // callerGoesOn stays false.
    auto status = WithRecoveryPoint([&] {
        // As a window procedure would: the unwind stops at the callback's edge...
        int answer = ZrGuardCallback<int>(-5, []() -> int { RecoverFromError(9); });
        EXPECT_EQ(answer, -5);
        EXPECT_EQ(HasPendingUnwind(), 1);
        // ...and goes on once the kernel code that called Windows is back.
        ZrRethrowPendingUnwind();
        callerGoesOn = true;
    });
    EXPECT_EQ(status.value_or(0), 9);
    EXPECT_FALSE(callerGoesOn);
    // The rethrow uses up the pending unwind, so a later call cannot raise it a second time.
    EXPECT_EQ(HasPendingUnwind(), 0);
}

TEST(Signals, Names)
{
    const char* fixed[] = {"abort",     "floating point exception", "ill",
                           "interrupt", "segmentation fault",       "term",
                           "break"};
    // Numbers 1 to 7 map to fixed[0] to fixed[6]; anything outside gets a text with the number in
    // it.
    for (int n = 1; n <= 7; ++n) EXPECT_STREQ(SignalName(n), fixed[n - 1]);
    EXPECT_STREQ(SignalName(0), "unknown signal 0");
    EXPECT_STREQ(SignalName(8), "unknown signal 8");
    EXPECT_STREQ(SignalName(-1), "unknown signal -1");
}

TEST(SourceName, FromTheRepositoryRootWithoutExtension)
{
    EXPECT_STREQ(ZrSourceName("/src/planner/kernel/basic/error.cpp"), "kernel/basic/error");
    // Backslashes become slashes, and everything before the source root folder, here std, is
    // dropped along with the extension.
    EXPECT_STREQ(ZrSourceName("C:\\src\\zr\\std\\common\\room.cpp"), "std/common/room");
    EXPECT_STREQ(ZrSourceName("kernel/arch/win32/sysdep/timer"), "kernel/arch/win32/sysdep/timer");
    // With no known root folder in the path the text comes back as it is, extension included.
    EXPECT_STREQ(ZrSourceName("plain.c"), "plain.c");
}

TEST_F(SafeFormat, CutsAndReports)
{
    // Sixteen bytes hold 15 characters and the terminating zero.
    char buffer[16];
    // 15 characters fit exactly: no report.
    EXPECT_EQ(mSafeSPrintf(buffer, "%s", "123456789012345"), 15);
    EXPECT_STREQ(buffer, "123456789012345");
    EXPECT_TRUE(Shown().empty());

    // The full text would be 16 + 1 + 2 = 19 characters. The result is the length kept, 15, unlike
    // snprintf, which would answer 19.
    EXPECT_EQ(mSafeSPrintf(buffer, "%s-%d", "abcdefghijklmnop", 42), 15);
    EXPECT_STREQ(buffer, "abcdefghijklmno");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text.rfind(
                  "ERROR: mSafeSPrintf: buffer overwrite, size 16 written 'abcdefghijklmno'\n", 0),
              0u)
        << Shown()[0].text;

    std::strcpy(buffer, "0123456789");
    // Ten characters are already there, so five of the eight fit and the total is 15.
    EXPECT_EQ(mSafeStrCat(buffer, "abcdefgh"), 15);
    EXPECT_STREQ(buffer, "0123456789abcde");
    EXPECT_NE(Shown().back().text.find(
                  "mSafeStrCat: buffer overwrite, size 16 written '0123456789abcde'"),
              std::string::npos);

    EXPECT_EQ(mSafeStrCpy(buffer, "short"), 5);
    EXPECT_STREQ(buffer, "short");
    EXPECT_EQ(mSafeStrCpy(buffer, "a text that is far too long"), 15);
    EXPECT_STREQ(buffer, "a text that is ");
    EXPECT_NE(Shown().back().text.find(
                  "mSafeStrCpy: buffer overwrite, size 16 written 'a text that is '"),
              std::string::npos);

    // The number is cut as plain text: 12 characters up to the point, then three of the seven
    // decimals, without rounding.
    EXPECT_EQ(mSafeSPrintDecimal(buffer, "-1234567890.1234567"), 15);
    EXPECT_NE(Shown().back().text.find(
                  "mSafeSPrintDecimal: buffer overwrite, size 16 written '-1234567890.123'"),
              std::string::npos);
    // Each of the four cut results gave one report; the two texts that fit gave none.
    EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(SafeFormat, PointerSizedBufferIsReported)
{
    // An array as large as a pointer looks the same by its size as a pointer passed by mistake.
    // The call is reported although "7" fits, and the text is still written.
    char small[sizeof(char*)];
    mSafeSPrintf(small, "%d", 7);
    EXPECT_STREQ(small, "7");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].text.find("mSafeSPrintf: bufsize == sizeof(CHAR*)"), std::string::npos);
    // With the size given explicitly there is nothing to suspect.
    char other[sizeof(char*)];
    mSafeSPrintfN(other, sizeof(other), "%d", 8);
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(SafeFormat, IgnoredSiteStaysSilentButStillCuts)
{
    // Ignored sites are kept for the run: each pass of the test reports from a line of its own,
    // past the end of this file.
    static int32_t passes = 0;
    const int32_t line = 10000 + passes++;
    // Room for four characters and the zero, so "overlong" becomes "over".
    char buffer[5];
    for (int i = 0; i < 3; ++i) {
        Script({2, 1});
        // The first pass reports and is ignored. The next two show nothing, yet the text must
        // still be cut, since silencing a report must not lift the bound.
        mSafeStrCpyAt(kZrSourceName, line, buffer, sizeof(buffer), "overlong");
        EXPECT_STREQ(buffer, "over");
    }
    EXPECT_EQ(Shown().size(), 2u);  // the report and its warning, once
}
