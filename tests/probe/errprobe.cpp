// A small program for the end-to-end tests of the error reporter and notices: it raises reports
// or shows a notice as the real program would, with its log in the folder named first.
//   errprobe LOGDIR ignore   developer mode, automatic test running: the same site fails twice
//   errprobe LOGDIR user     user mode without a recovery point: Quit ends the process (-1)
//   errprobe LOGDIR nested   a timer reports while the first report's dialog is on screen
//   errprobe LOGDIR notice   a Yes/No/Cancel notice; the exit code is the button's number
//   errprobe LOGDIR wide     a two-button notice whose second label is long
#include <windows.h>

#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/wtimer.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("tests/probe/errprobe");

namespace {

const char* NoEnv(const char*) { return nullptr; }

LRESULT CALLBACK ProbeWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER)
        return ZrGuardCallback<LRESULT>(0, [] {
            ZrTimerEvent();
            return LRESULT(0);
        });
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int32_t ReportFromTimer()
{
    ZR_ERROR("ERROR", "%s", "report from a timer");
    return 0;
}

int RunIgnore()
{
    SetDeveloperMode(1, 0);
    SetAutoTestRunning(1);  // the error dialog is shown all the same
    for (int pass = 0; pass < 2; ++pass) ZR_ERROR("ERROR", "probe failure in pass %d", pass);
    return 0;
}

int RunUser()
{
    SetDeveloperMode(0, 0);
    ZR_ERROR("ERROR", "%s", "user mode failure");
    return 0;  // not reached: Quit without a recovery point ends the process
}

int RunNested(HINSTANCE instance)
{
    SetDeveloperMode(1, 0);
    WNDCLASSA wc {};
    wc.lpfnWndProc = ProbeWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "zr-errprobe";
    RegisterClassA(&wc);
    HWND window = CreateWindowA("zr-errprobe", "errprobe", 0, 0, 0, 10, 10, nullptr, nullptr,
                                instance, nullptr);
    InitTimers(reinterpret_cast<ZrWidget>(window));
    PutTimer(ReportFromTimer, 300);
    ZR_ERROR("ERROR", "%s", "first report");
    return 0;
}

int AnswerNumber(const char* answer, const char* const labels[3])
{
    for (int i = 0; i < 3; ++i)
        if (answer == labels[i]) return i + 1;
    return 0;
}

int RunNotice()
{
    const char* const labels[] = {"Yes", "No", "Cancel"};
    return AnswerNumber(
        ZrDoNotice("ZR", nullptr, "Probe", "Pick one", 3, 2, labels[0], labels[1], labels[2]),
        labels);
}

int RunWideNotice()
{
    const char* const labels[] = {"Keep", "Discard every change made so far and start again",
                                  "_nil"};
    return AnswerNumber(
        ZrDoNotice("ZR", nullptr, "Probe", "Go on?", 0, 5, labels[0], labels[1], labels[2]),
        labels);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (__argc < 3) return 2;
    ZrInitNotices();
    SetErrorLogDir(__argv[1]);
    SetDeveloperEnvSource(NoEnv);
    std::string mode = __argv[2];
    if (mode == "ignore") return RunIgnore();
    if (mode == "user") return RunUser();
    if (mode == "nested") return RunNested(instance);
    if (mode == "notice") return RunNotice();
    if (mode == "wide") return RunWideNotice();
    return 2;
}
