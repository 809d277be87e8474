// The soak: the program in developer mode runs its random test for a while (a minute unless
// told) with a fixed seed, on the objects of the toolbox pages of its first group, from an empty
// drawing or from the plan it is given. It passes when the program neither crashed nor hung, no
// dialog stopped it (an error report shows one), the error log stayed empty and the test reached
// its end. The run's console log is kept under artifacts/ for a person to read; each dialog is
// kept with the cycle it came in, a picture of it and the log so far, and the failure names the
// run again that replays the same actions up to that cycle (ZR_SOAK_SEED, ZR_SOAK_CYCLES).
//   test_soak PROGRAM [drawing=PATH] [seconds=N] [name=NAME]
// NAME (default "soak") names the artifacts: NAME-console.log, NAME-errors.log, NAME-user/,
// NAME-dialog-K.bmp and NAME-dialog-K.log.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/dialogs.h"
#include "tests/harness/harness.h"

namespace {

std::string gProgramPath;
std::string gDrawing;
std::string gDrawingArg;  // as given, for the run again
std::string gName = "soak";
int gSeconds = 60;

constexpr int kSeed = 20261217;

// Every visible dialog box of the process.
std::vector<HWND> Dialogs(const harness::Process& p)
{
    struct Args {
        DWORD pid;
        std::vector<HWND> found;
    } args {p.pid, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) CALLBACK -> BOOL {
            auto* a = reinterpret_cast<Args*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == a->pid && IsWindowVisible(hwnd) && harness::ClassName(hwnd) == "#32770")
                a->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&args));
    return args.found;
}

// The cycle the console log has come to: its last progress line's, which is written every fifth.
int LastCycle(const std::string& log)
{
    const std::string mark = "iteration ";
    const size_t at = log.rfind(mark);
    return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + mark.size());
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class Soak : public ::testing::Test {
protected:
    Soak() : sandbox_(gProgramPath) { }
    void TearDown() override { harness::Kill(process_); }

    // Closes the main window as a user would; the drawing the test made is not saved (the
    // question before the end is answered with its "don't save" button).
    DWORD CloseWithoutSaving(HWND window)
    {
        PostMessageA(window, WM_CLOSE, 0, 0);
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 180000u) {
            if (WaitForSingleObject(process_.handle, 250) == WAIT_OBJECT_0)
                return harness::WaitForExit(process_, 0);
            for (HWND d : Dialogs(process_)) {
                std::string answer;
                for (const std::string& b : harness::DialogButtonTexts(d))
                    if (answer.empty() && (b.rfind("Don", 0) == 0 || b == "No")) answer = b;
                if (answer.empty() || !harness::ClickDialogButton(d, answer))
                    PostMessageA(d, WM_CLOSE, 0, 0);
            }
        }
        return harness::WaitForExit(process_, 0);
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
};

TEST_F(Soak, RandomActionsEndCleanly)
{
    ASSERT_TRUE(sandbox_.Ok());
    const std::string errorLog = sandbox_.UserDataDir() + "\\log.cfg";
    const std::string before = harness::ReadTextFile(errorLog);
    // The seed is fixed; a person may try another with ZR_SOAK_SEED, and log every action with
    // ZR_SOAK_DETAIL.
    const char* seedText = std::getenv("ZR_SOAK_SEED");
    const std::string seed = seedText ? std::string(seedText) : std::to_string(kSeed);
    std::vector<std::string> args = {"rand", "dev", "seed=" + seed,
                                     "seconds=" + std::to_string(gSeconds)};
    // A run again stops at the cycle where the fault showed.
    if (const char* cycles = std::getenv("ZR_SOAK_CYCLES"))
        args.push_back("cycles=" + std::string(cycles));
    // A copy in the sandbox: nothing the program does may touch the plan it was given.
    if (std::getenv("ZR_SOAK_DETAIL")) args.push_back("detail");
    if (!gDrawing.empty()) {
        const std::string copy =
            sandbox_.Dir() + "\\" + std::filesystem::path(gDrawing).filename().string();
        ASSERT_TRUE(CopyFileA(gDrawing.c_str(), copy.c_str(), FALSE)) << gDrawing;
        args.push_back(copy);  // the program opens it at its start
    }
    process_ = harness::Launch(sandbox_.Exe(), args);
    ASSERT_NE(process_.handle, nullptr);
    HWND window = harness::WaitForWindow(process_, "zr-window", 60000);
    std::string shown;
    for (HWND d : Dialogs(process_))
        shown += harness::WindowText(d) + ": " + harness::DialogStaticText(d) + "\n";
    ASSERT_NE(window, nullptr) << "no main window; dialogs: " << shown;

    // A dialog would stop the test for good: each is read and counted as a fault once; an error
    // report is ignored from then on, any other dialog answered with its first button.
    const std::string consoleLog = sandbox_.Dir() + "\\c.log";
    const std::string artifact = "artifacts/" + gName;
    std::filesystem::create_directories("artifacts");
    // The dialogs an earlier run kept go: what lies there is this run's.
    std::error_code gone;
    for (const auto& entry : std::filesystem::directory_iterator("artifacts", gone))
        if (entry.path().filename().string().rfind(gName + "-dialog-", 0) == 0)
            std::filesystem::remove(entry.path(), gone);
    std::vector<std::string> seen, dialogs;
    // A fault kept as it came: a picture of the window that showed it, the log so far and the
    // cycle it came in, with the run again that replays the actions up to there.
    auto keep = [&](const std::string& what, HWND shown) {
        const std::string kept = artifact + "-dialog-" + std::to_string(dialogs.size());
        if (shown) harness::SaveShot(harness::CaptureWindow(shown), kept + ".bmp");
        const std::string log = harness::ReadTextFile(consoleLog);
        if (FILE* f = std::fopen((kept + ".log").c_str(), "wb")) {
            std::fwrite(log.data(), 1, log.size(), f);
            std::fclose(f);
        }
        // A progress line comes every fifth cycle: the run again goes five past it.
        const int cycle = LastCycle(log);
        dialogs.push_back(what + "\n  near cycle " + std::to_string(cycle) + " (" + kept +
                          ".log); run again up to it: ZR_SOAK_SEED=" + seed + " ZR_SOAK_CYCLES=" +
                          std::to_string(cycle + 5) + " ZR_SOAK_DETAIL=1 ./soak " +
                          std::to_string(gSeconds + 600) + " " + gDrawingArg);
    };
    size_t logged = before.size();
    bool complete = false;
    bool exited = false;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < (gSeconds + 240) * 1000u) {
        if (WaitForSingleObject(process_.handle, 250) == WAIT_OBJECT_0) {
            exited = true;
            break;
        }
        for (HWND d : Dialogs(process_)) {
            const std::string text = harness::WindowText(d) + ": " + harness::DialogStaticText(d);
            if (std::find(seen.begin(), seen.end(), text) == seen.end()) {
                seen.push_back(text);
                keep("dialog: " + text, d);
            }
            std::vector<std::string> buttons = harness::DialogButtonTexts(d);
            if (!harness::ClickDialogButton(d, "Ignore") &&
                !harness::ClickDialogButton(d, "IgnoreZrErrorBtn") &&
                (buttons.empty() || !harness::ClickDialogButton(d, buttons.front())))
                PostMessageA(d, WM_CLOSE, 0, 0);
            // The warning that follows an ignored report.
            if (HWND warning = harness::WaitForDialogWithButton(process_, "Continue", 2000))
                harness::ClickDialogButton(warning, "Continue");
        }
        // An entry in the error log without a dialog is kept the same way.
        if (const std::string errors = harness::ReadTextFile(errorLog); errors.size() > logged) {
            keep("error log: " + errors.substr(logged), window);
            logged = errors.size();
        }
        if (harness::ReadTextFile(consoleLog).find("TestRandom complete") != std::string::npos) {
            complete = true;
            break;
        }
    }
    DWORD code = exited ? harness::WaitForExit(process_, 0) : CloseWithoutSaving(window);

    const std::string log = harness::ReadTextFile(consoleLog);
    std::error_code missing;
    std::filesystem::copy_file(consoleLog, artifact + "-console.log",
                               std::filesystem::copy_options::overwrite_existing, missing);
    // What the program left in its user folder (a crash's stack dump among it) for a person.
    std::filesystem::remove_all(artifact + "-user", missing);
    std::filesystem::copy(sandbox_.UserDataDir(), artifact + "-user",
                          std::filesystem::copy_options::recursive, missing);
    const std::string errors = harness::ReadTextFile(errorLog);
    if (errors.size() > before.size())
        std::filesystem::copy_file(errorLog, artifact + "-errors.log",
                                   std::filesystem::copy_options::overwrite_existing, missing);

    EXPECT_FALSE(exited) << "the program ended by itself with code " << code;
    EXPECT_TRUE(complete) << "the random test did not finish";
    EXPECT_EQ(code, 0u);
    for (const std::string& d : dialogs) ADD_FAILURE() << d;
    EXPECT_EQ(errors.substr(std::min(before.size(), errors.size())), "") << "error log";
    EXPECT_NE(log.find("  TestRandom "), std::string::npos);
    // The cycles ran: a progress line every fifth cycle.
    EXPECT_GE(Count(log, "  Random test "), 2u) << log.substr(0, 2000);
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: test_soak PATH-OF-PROGRAM [drawing=PATH] [seconds=N] [name=NAME]\n");
        return 2;
    }
    gProgramPath = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // A folder of the source tree as the program under Wine sees it.
        if (arg.rfind("drawing=", 0) == 0) {
            gDrawingArg = arg.substr(8);
            gDrawing = (arg.size() > 8 && arg[8] == '/' ? "Z:" : "") + arg.substr(8);
        }
        if (arg.rfind("seconds=", 0) == 0) gSeconds = std::max(1, std::atoi(arg.c_str() + 8));
        if (arg.rfind("name=", 0) == 0) gName = arg.substr(5);
    }
    if (!gDrawing.empty() && GetFileAttributesA(gDrawing.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "test_soak: no drawing at %s\n", gDrawing.c_str());
        return 2;
    }
    if (GetFileAttributesA(gProgramPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "test_soak: no program at %s\n", gProgramPath.c_str());
        return 2;
    }
    return RUN_ALL_TESTS();
}
