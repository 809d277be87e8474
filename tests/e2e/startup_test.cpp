// The program starts in a private installation, shows its main frame window with a status bar,
// delivers input to the registered handler, runs idle work and timers, and ends with the right
// exit code on WM_CLOSE, on a forced quit and on a caught crash.
#include "tests/e2e/e2e.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

struct Running {
    harness::Process process;
    HWND window = nullptr;
};

class StartupTest : public ::testing::Test {
protected:
    StartupTest() : sandbox_(gProgramPath) { }
    // Another program on the installed program's data tree.
    explicit StartupTest(const std::string& program) : sandbox_(program, gProgramPath) { }

    void TearDown() override { harness::Kill(run_.process); }

    // Starts the sandboxed program and waits for its main window.
    void Start(const std::vector<std::string>& args = {})
    {
        ASSERT_TRUE(sandbox_.Ok()) << "cannot set up the private installation";
        run_.process = harness::Launch(sandbox_.Exe(), args);
        ASSERT_NE(run_.process.handle, nullptr) << "cannot start " << sandbox_.Exe();
        run_.window = harness::WaitForWindow(run_.process, "zr-window");
        ASSERT_NE(run_.window, nullptr) << "no visible zr-window appeared";
    }

    std::string UserFile(const char* name) const { return sandbox_.UserDataDir() + "\\" + name; }

    harness::Sandbox sandbox_;
    Running run_;
};

// loopprobe.exe, built beside the test executable: the program's main loop and crash guard with
// the developer switches that exercise them.
std::string LoopProbePath() { return ProbeBeside("loopprobe.exe"); }

class LoopProbeTest : public StartupTest {
protected:
    LoopProbeTest() : StartupTest(LoopProbePath()) { }
};

// Length of the text of a status bar part (the text itself lives in the other process).
int StatusTextLength(HWND status, int part)
{
    return LOWORD(SendMessageA(status, SB_GETTEXTLENGTHA, part, 0));
}

}  // namespace

TEST_F(StartupTest, MainWindowAppearsAndClosesWithCodeZero)
{
    Start();
    // The main package's title, once the packages have loaded.
    EXPECT_TRUE(harness::WaitForText(run_.window, "Ostravend V5.60 Dravik Design V5.2"))
        << harness::WindowText(run_.window);
    HWND status = FindWindowExA(run_.window, nullptr, "msctls_statusbar32", nullptr);
    ASSERT_NE(status, nullptr) << "no status bar";
    // Three parts ending at fixed pixels, blank to the right of the last one.
    ASSERT_EQ(SendMessageA(status, SB_GETPARTS, 0, 0), 3);

    harness::Capture shot = harness::CaptureWhen(
        run_.window, [](const harness::Capture& c) { return c.DistinctColours() >= 4; });
    EXPECT_GT(shot.width, 200);
    EXPECT_GT(shot.height, 200);
    // A frame, a title bar, a client area and a status bar: never a single flat colour.
    EXPECT_GE(shot.DistinctColours(), 4u);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/main-window.bmp"));

    EXPECT_EQ(harness::CloseAndWait(run_.process, run_.window), 0u);
    // Start-up made the per-user data folder with its temp folder's parent.
    EXPECT_TRUE(std::filesystem::is_directory(sandbox_.UserDataDir()));
    // The shipped packages started with their resource files and databases, and nothing was
    // reported on the way.
    std::string log = harness::ReadTextFile(UserFile("log.cfg"));
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
    // Both packages were created: their preference defaults were stored.
    std::string prefs = harness::ReadTextFile(UserFile("pref.dat"));
    EXPECT_NE(prefs.find("DravikMain\x01"
                         "ArrangementsMainPath\x01"),
              std::string::npos);
    EXPECT_NE(prefs.find("StdCommon\x01"
                         "RoomLev1\x01"
                         "Section\x01"),
              std::string::npos);
}

TEST_F(StartupTest, ForcedQuitEndsWithTheQuitCode)
{
    Start();
    ASSERT_TRUE(harness::PostQuit(run_.window, 7));
    EXPECT_EQ(harness::WaitForExit(run_.process), 7u);
}

// A quit from inside a message's handling (a menu command, a timer) ends with code 0, not with
// that message's parameter.
TEST_F(LoopProbeTest, AQuitFromATimerEndsWithCodeZero)
{
    Start({"dev", "timerquit"});
    EXPECT_EQ(harness::WaitForExit(run_.process, 15000), 0u);
}

// The probe's event log without enter, exit and plain moves, which the pointer of the display
// may add at any time.
std::string ButtonAndKeyEvents(HWND probe)
{
    std::string text = harness::WindowText(probe), kept, token;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != ' ') {
            token += text[i];
            continue;
        }
        if (token != "1:0:0" && token != "2:0:0" && token != "3:0:0") kept += token + " ";
        token.clear();
    }
    return kept;
}

bool WaitForEvents(HWND probe, const std::string& part)
{
    DWORD start = GetTickCount();
    do {
        if (ButtonAndKeyEvents(probe).find(part) != std::string::npos) return true;
        Sleep(50);
    } while (GetTickCount() - start < 10000);
    return false;
}

TEST_F(LoopProbeTest, ClicksAndKeysReachTheRegisteredHandler)
{
    Start({"dev", "selftest"});
    HWND probe = harness::WaitForChild(run_.window, "zr-inputprobe");
    ASSERT_NE(probe, nullptr);

    // The mouse coming onto the probe is an enter event (1); then left down (9) and up (11).
    harness::PostClick(probe, 30, 30);
    EXPECT_TRUE(harness::WaitForText(probe, "1:0:0 ")) << harness::WindowText(probe);
    EXPECT_TRUE(WaitForEvents(probe, "9:0:0 11:0:0 ")) << harness::WindowText(probe);

    // A press moved by 3 pixels is still a click; at 4 pixels it becomes a drag (4), ended by 6.
    PostMessageA(probe, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    PostMessageA(probe, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(53, 50));
    PostMessageA(probe, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(54, 50));
    PostMessageA(probe, WM_LBUTTONUP, 0, MAKELPARAM(54, 50));
    EXPECT_TRUE(WaitForEvents(probe, "11:0:0 9:0:0 4:0:0 6:0:0 ")) << harness::WindowText(probe);

    // Escape down and up (key 27 with and without the down bit); the character Escape that the
    // key-down makes, and Enter typed as a character, arrive as keys 27 and 10 with the down bit.
    harness::PostKey(probe, VK_ESCAPE);
    EXPECT_TRUE(WaitForEvents(probe, "13:27:1 13:27:0 ")) << harness::WindowText(probe);
    harness::PostChar(probe, '\r');
    EXPECT_TRUE(WaitForEvents(probe, "13:10:1 ")) << harness::WindowText(probe);

    // The idle job ran three rounds and the timer fired: "idle 3" and "timer" in the status bar.
    HWND status = FindWindowExA(run_.window, nullptr, "msctls_statusbar32", nullptr);
    ASSERT_NE(status, nullptr);
    DWORD start = GetTickCount();
    while ((StatusTextLength(status, 0) != 5 || StatusTextLength(status, 1) != 6) &&
           GetTickCount() - start < 10000) {
        harness::PostMove(probe, 5, 5);  // idle rounds follow messages
        Sleep(50);
    }
    EXPECT_EQ(StatusTextLength(status, 0), 5);  // "timer"
    EXPECT_EQ(StatusTextLength(status, 1), 6);  // "idle 3"

    EXPECT_EQ(harness::CloseAndWait(run_.process, run_.window), 0u);
}

TEST_F(LoopProbeTest, CrashIsLoggedShownAndEndsTheProcess)
{
    Start({"dev", "crashtest"});
    HWND dialog = harness::WaitForDialog(run_.process);
    ASSERT_NE(dialog, nullptr) << "no error dialog";
    std::vector<std::string> buttons = harness::ButtonTexts(dialog);
    ASSERT_FALSE(buttons.empty());
    ASSERT_TRUE(harness::ClickButton(dialog, buttons[0]));
    // Passed on after the dialog: the process ends as for any unhandled access violation.
    EXPECT_EQ(harness::WaitForExit(run_.process), 0xC0000005u);
    std::string log = harness::ReadTextFile(UserFile("log.cfg"));
    EXPECT_NE(log.find("CRASH: Access violation\n"), std::string::npos) << log;
}

TEST_F(LoopProbeTest, CrashWhileHandlingACrashEndsWithNonZeroCode)
{
    Start({"dev", "crashtwice"});
    ASSERT_NE(harness::WaitForDialog(run_.process), nullptr) << "no error dialog";
    // The timer's crash arrives while the first crash's dialog is on screen.
    EXPECT_EQ(harness::WaitForExit(run_.process, 15000), 3u);
    std::string log = harness::ReadTextFile(UserFile("log.cfg"));
    EXPECT_NE(log.find("Crashed in exception handler\n"), std::string::npos) << log;
}

TEST_F(LoopProbeTest, StackDumpFileIsWritten)
{
    Start({"dev", "dumptest"});
    EXPECT_EQ(harness::CloseAndWait(run_.process, run_.window), 0u);
    std::string dump = harness::ReadTextFile(UserFile("stackdump.log"));
    // A text file: line ends as the platform writes them.
    std::erase(dump, '\r');
    EXPECT_EQ(
        dump.rfind(
            "// Exception\n////////////////////\n\ndumptest\n\n// OS\n////////////////////\n\n", 0),
        0u)
        << dump;
    EXPECT_NE(
        dump.find(
            "\n\n// Call Stack\n////////////////////\n\nDumpCallStack: Debug mode disabled.\n"),
        std::string::npos)
        << dump;
}

TEST_F(LoopProbeTest, StackDumpWithDebugModeListsTheFrames)
{
    // The debug-mode flag of the program's registry key, and a symbol file in the "Path" folder.
    std::string programKey = "Software\\Ostravend\\" + sandbox_.BaseName();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (programKey + "\\DebugMode").c_str(), 0, nullptr,
                              0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD on = 1;
    RegSetValueExA(key, "Debug", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
    std::string probe = LoopProbePath();
    std::filesystem::copy_file(probe.substr(0, probe.size() - 4) + "-symbols\\zr.pdb",
                               sandbox_.Dir() + "\\zr.pdb");

    Start({"dev", "dumptest"});
    // Reading the symbol file for the frames takes Wine's dbghelp a while on a busy machine.
    EXPECT_EQ(harness::CloseAndWait(run_.process, run_.window, 180000), 0u);
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_CURRENT_USER, (programKey + "\\DebugMode").c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, programKey.c_str());

    std::string dump = harness::ReadTextFile(UserFile("stackdump.log"));
    std::erase(dump, '\r');
    size_t stack = dump.find("// Call Stack\n////////////////////\n\n");
    ASSERT_NE(stack, std::string::npos) << dump;
    std::string frames = dump.substr(stack);
    // Frames from 01 on, the dump routine's own frame left out, down to the thread's start; the
    // program's own frames named from its symbol file, with their source lines.
    EXPECT_NE(frames.find("\n<01> - "), std::string::npos) << dump;
    EXPECT_EQ(frames.find("\n<00>"), std::string::npos) << dump;
    EXPECT_NE(frames.find(" - WriteStackDump\t["), std::string::npos) << dump;
    EXPECT_NE(frames.find("crash.cpp:"), std::string::npos) << dump;
    EXPECT_NE(frames.find(" - WinMain\t["), std::string::npos) << dump;
    EXPECT_NE(frames.find(" - BaseThreadInitThunk\t["), std::string::npos) << dump;
}
