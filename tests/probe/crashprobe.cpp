// A small program for the end-to-end tests of the crash guard: it runs a message loop inside the
// guard, as the program runs its main loop, and crashes where it is told to.
//   crashprobe window   an access violation inside a window procedure, at the window's creation
//   crashprobe timer    an access violation inside a timer procedure
//   crashprobe divide   an integer division by zero inside a window procedure (a posted message)
//   crashprobe nested   an access violation whose guard filter faults as well, with a second
//                       thread alive (as the system's helper threads are in the program)
// The system runs the first two through its own callback dispatch, which would swallow them.
// The crash files go to the per-user data folder of its installation, as the program's do; in
// the mail layer's place, report.txt there lists the composed report's recipient and files.
#include <windows.h>

#include <cstdio>
#include <string>

#include "kernel/arch/win32/sysdep/os/guard.h"
#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/crash.h"
#include "kernel/basic/crashreport.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"

namespace {

const char* NoEnv(const char*) { return nullptr; }

constexpr UINT kCrashMessage = WM_APP + 1;
std::string gMode;
volatile int gZero = 0;

// Its own frame in the stack dump: neither inlined nor known not to throw (no tail calls to it).
__attribute__((noinline, noipa)) int CrashHere(int how)
{
    if (how == 1) return 100 / gZero;
    volatile int* nowhere = nullptr;
    return *nowhere;
}

LRESULT CALLBACK ProbeWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kCrashMessage || (msg == WM_CREATE && gMode == "window"))
        return ZrGuardCallback<LRESULT>(
            0, [&] { return LRESULT(CrashHere(msg == kCrashMessage ? int(wParam) : 0)); });
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void CALLBACK ProbeTimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    // One crash: the error dialog's own message loop must not run the timer again.
    KillTimer(nullptr, id);
    ZrGuardCallback<int>(0, [] { return CrashHere(0); });
}

void WriteReportList(const CrashReport& report)
{
    char path[400];
    snprintf(path, sizeof path, "%s/report.txt", GetUserDataDir());
    FILE* file = fopen(path, "w");
    if (!file) return;
    fprintf(file, "to %s\nkind %s\ntext %s\n", report.to.c_str(), report.kind.c_str(),
            report.errorText.c_str());
    for (const std::string& attached : report.attachments)
        fprintf(file, "file %s\n", attached.c_str());
    fclose(file);
}

int RunLoop()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc {};
    wc.lpfnWndProc = ProbeWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "zr-crashprobe";
    RegisterClassA(&wc);
    HWND window = CreateWindowA("zr-crashprobe", "crashprobe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr, instance, nullptr);
    if (gMode == "divide") PostMessageA(window, kCrashMessage, 1, 0);
    if (gMode == "timer") SetTimer(nullptr, 0, 100, ProbeTimerProc);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;  // not reached: the crash ends the process
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    if (__argc < 2) return 2;
    gMode = __argv[1];
    if (gMode == "nested") {
        CreateThread(
            nullptr, 0, [](LPVOID) WINAPI -> DWORD { return Sleep(INFINITE), 0; }, nullptr, 0,
            nullptr);
        return ZrRunGuarded([] { return CrashHere(0); },
                            [](const ZrExceptionInfo*) -> int32_t { return CrashHere(0); }, nullptr,
                            1);
    }
    if (gMode != "window" && gMode != "timer" && gMode != "divide") return 2;
    ZrInitNotices();
    RegisterHomeDirs();
    char temp[400];
    snprintf(temp, sizeof temp, "%s/tt", GetUserDataDir());
    MakeParentDirs(temp);
    SetDeveloperEnvSource(NoEnv);
    SetDeveloperMode(1, 0);
    SetCrashReportComposer(ComposeCrashReport);
    AddCrashReportCallback(AttachCrashFiles);
    SetCrashReportSender(WriteReportList);
    SetCrashFileFolders(GetDataHomeDir, GetUserDataDir);
    return ZrRunGuarded(RunLoop, CrashFilter, ShowExceptionBox, 1);
}
