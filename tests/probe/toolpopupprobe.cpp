// A small program for the end-to-end test of the angle, measurement and programming popups: it
// reads its installation's texts, makes one object of a test class, selects it and opens the
// named popup as its menu command would. What the popup hands back is written to the file named
// first; the probe ends once the popup is hidden.
//   toolpopupprobe OUTFILE angle|measurement|programming
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/angle.h"
#include "kernel/ui/popup/develop.h"
#include "kernel/ui/popup/measure.h"

namespace {

// WinMain prepares the kit, texts and class layer, makes one object and opens the popup named in
// gPopup. Results come back by callback: Turn receives an angle through the hooks, Measured
// receives the measurement's arguments, and both append to the file through Write. A timer polls
// the popup by its widget name and ends the message loop once it is gone.
std::string gOut;
std::string gPopup;
Snapper* gObject = nullptr;

// Binary append adds nothing to the text, so callers supply their own newline and it stays a
// single byte.
void Write(const std::string& line)
{
    if (FILE* f = fopen(gOut.c_str(), "ab")) {
        fputs(line.c_str(), f);
        fclose(f);
    }
}

// Applies the angle to the object before logging it, one line per call; a quarter turn gives
// rotation=1.570796327.
int32_t Turn(Snapper* obj, double radians)
{
    SetObjRot(obj, radians);
    char line[64];
    snprintf(line, sizeof line, "rotation=%.9f\n", radians);
    Write(line);
    return 1;
}

// A cancelled popup writes nothing, but the arguments are freed either way. The length is read
// through a pointer obtained from them, so freeing comes last.
void Measured(void*, PopupCallArgs* args)
{
    if (!args->cancelled)
        if (const auto* length = static_cast<const double*>(GetPopupArg(args, "length"))) {
            char line[64];
            snprintf(line, sizeof line, "length=%.6f\n", *length);
            Write(line);
        }
    FreeMeasurementArgs(args);
}

// Any word but the first two means Programming, as in the last branch of WinMain; the two must
// stay in step, or WatchPopup looks for the wrong window.
const char* PopupName()
{
    if (gPopup == "angle") return "Angle";
    if (gPopup == "measurement") return "Measurement";
    return "Programming";
}

// A popup with no window counts as closed, so one that failed to open ends the probe at the first
// tick instead of leaving it running.
void CALLBACK WatchPopup(HWND, UINT, UINT_PTR, DWORD)
{
    ZrWidget window = ZrGetWidget("ZR", PopupName(), "Window");
    if (!window || !ZrIsPopupVisible(window)) PostQuitMessage(0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (__argc < 3) return 2;
    gOut = __argv[1];
    gPopup = __argv[2];
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    ZrInitControls();
    RegisterHomeDirs();
    std::error_code ignored;
    // The error code overload keeps a failure from throwing; the result is not looked at.
    std::filesystem::create_directories(GetUserDataDir(), ignored);
    if (!LoadPrefs(1)) return 3;
    InitRs();
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    LoadResFileIn(GetHomeDir(), "/res/draw/common.res", static_cast<int32_t>(0x80000000u));
    ZrWidget main = ZrCreateWindow(nullptr, 10, 10, "toolpopupprobe", nullptr);
    ZrPutWidget("ZR", "Main", "Window", main);

    InitKernelSymbols();
    InitClassLayer();
    SnapperClass* klass = NewSnapperClass("Probe", "Box", GetBasicClass(), nullptr, nullptr);
    gObject = NewSnapper(klass, 0);
    SetObjRot(gObject, 0);
    SetAnglePopupHooks({[] { return gObject; }, &Turn});
    // Empty braces leave the hooks not set here at their defaults.
    MeasurementApplyHooks hooks {};
    hooks.selectedObject = [] { return gObject; };
    SetMeasurementApplyHooks(hooks);

    if (gPopup == "angle") {
        OpenAnglePopup();
    } else if (gPopup == "measurement") {
        PopupCallArgs* args = NewPopupCallArgs(gObject);
        PutPopupArgStr(args, "title", "Box");
        for (const char* flag : {"useLength", "useWidth", "useHeight", "useZ", "useLockZ"})
            PutPopupArgInt(args, flag, 1);
        PutPopupArgReal(args, "length", 1.2);
        PutPopupArgReal(args, "width", 0.6);
        PutPopupArgReal(args, "height", 2.1);
        PutPopupArgReal(args, "z", 0);
        PutPopupArgReal(args, "maxLength", 3);
        // Caller and arguments are registered before the popup opens. Measured frees the
        // arguments, so they must not be used here afterwards.
        PutPopupCaller("ZR", "Measurement", &Measured, args);
        OpenMeasurementPopup();
    } else {
        OpenProgrammingPopup();
    }
    // Started after the popup is opened, since WatchPopup takes an absent one for closed. With no
    // window of its own, the timer ticks through this thread's message loop.
    SetTimer(nullptr, 0, 100, &WatchPopup);
    return ZrNotifyMainLoop(main);
}
