// A small program for the end-to-end tests of the main loop and the crash guard, started as the
// program is (a private installation, its main window of class zr-window with the status bar) but
// without packages, and told by its switches what to exercise:
//   selftest    an input window whose title lists the events it gets; idle work and a timer
//               writing into the status bar
//   dumptest    a stack dump written at start
//   crashtest   an access violation from idle work
//   crashtwice  another one from a timer while the first one's dialog is on screen
//   timerquit   the program quit from a timer while idle work is left, as a menu command
//               quits it
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/guard.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/os/stackdump.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/crash.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/timer.h"
#include "tests/probe/inputprobe.h"

ZR_SOURCE_NAME("tests/probe/loopprobe");

namespace {

ZrWidget gProbe;
int32_t gIdleRounds;

void ProbeHandler(ZrEvent* e)
{
    char line[64];
    snprintf(line, sizeof line, "%d:%d:%d ", static_cast<int>(e->kind), static_cast<int>(e->key),
             static_cast<int>(e->flags));
    // Short enough to be read back through the window text.
    char text[400];
    char old[400] = "";
    ZrWindowTitle(e->window, old, sizeof old);
    // The newest events count; the oldest fall off the front.
    size_t keep = strlen(old);
    const char* from = old;
    if (keep + strlen(line) >= sizeof text) from = old + (keep + strlen(line) - sizeof text + 1);
    snprintf(text, sizeof text, "%s%s", from, line);
    ZrSetWindowTitle(e->window, text);
}

int32_t SelfTestIdleStep()
{
    gIdleRounds++;
    char text[64];
    snprintf(text, sizeof text, "idle %d", static_cast<int>(gIdleRounds));
    ZrSetStatusText(1, text);
    return gIdleRounds < 3;
}

int32_t SelfTestTimer()
{
    ZrSetStatusText(0, "timer");
    return 0;
}

int32_t Crash()
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}

int32_t QuitFromTimer()
{
    ZrPostQuit();
    return 0;
}

// Idle work left to do keeps the loop taking one message between idle rounds.
int32_t BusyIdleStep() { return 1; }

void ArmSelfTests(ZrWidget mainWindow)
{
    if (!IsDeveloperMode()) return;
    if (ZrHasArgument("selftest")) {
        gProbe = CreateInputProbe(mainWindow, 20, 20, 200, 150);
        PutEventHandler(gProbe, ProbeHandler);
        ZrPutIdleWork(SelfTestIdleStep, 1, "SelfTest");
        PutTimer(SelfTestTimer, 200);
    }
    if (ZrHasArgument("dumptest")) {
        char path[260];
        mSafeSPrintf(path, "%s/stackdump.log", GetUserDataDir());
        WriteStackDump(path, "dumptest");
    }
    if (ZrHasArgument("crashtest")) ZrPutIdleWork(Crash, 1, "CrashTest");
    if (ZrHasArgument("timerquit")) {
        ZrPutIdleWork(BusyIdleStep, 1, "Busy");
        PutTimer(QuitFromTimer, 300);
    }
    if (ZrHasArgument("crashtwice")) {
        // The second crash comes from the timer while the first one's dialog is on screen.
        ZrPutIdleWork(Crash, 1, "CrashTest");
        PutTimer(Crash, 1000);
    }
}

int RunMainLoop() { return ZrNotifyMainLoop(ZrGetMainWindow()); }

void CloseMainWindow() { ZrDestroyWindow(ZrGetMainWindow()); }

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), showCommand);
    ZrInitNotices();
    ZrSplitCommandLine();
    RegisterHomeDirs();
    ZrExcludeFromErrorReporting();
    char temp[260];
    std::snprintf(temp, sizeof temp, "%s/tt", GetUserDataDir());
    MakeParentDirs(temp);
    if (ZrHasArgument("dev")) SetDeveloperMode(1, 0);
    BasicInit();
    ZrInitControls();
    ZrWidget mainWindow = ZrCreateWindow(nullptr, 640, 480, "loopprobe", nullptr);
    ZrSetWindowDestroyNotify(mainWindow, CloseMainWindow);
    ZrShowWindowAsStarted(mainWindow);
    ArmSelfTests(mainWindow);
    ZrSetFloatControlWord();
    return ZrRunGuarded(RunMainLoop, CrashFilter, ShowExceptionBox, 1);
}
