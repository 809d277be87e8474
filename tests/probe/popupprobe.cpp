// A small program for the end-to-end test of the password popups: it asks for the password
// "s3cret" with the change of password chained, from the installed resource files in the given
// language, writes what the popups answered and stored to the file named first, and ends when
// the change is done or cancelled.
//   popupprobe OUTFILE LANGUAGE
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/passwd.h"

namespace {

std::string gOut;

void Write(const std::string& line)
{
    if (FILE* f = fopen(gOut.c_str(), "ab")) {
        fputs(line.c_str(), f);
        fclose(f);
    }
}

int32_t Check(const char* typed) { return std::strcmp(typed, "s3cret") == 0; }

int32_t Store(const char* password)
{
    Write(std::string("stored=") + password + "\n");
    return 1;
}

void Answered(void* context, PopupCallArgs* args)
{
    int32_t ok = *static_cast<int32_t*>(GetPopupArg(args, "password ok"));
    Write("ok=" + std::to_string(ok) + "\n");
    ChainNewPasswd(context, args);
    if (!ok) PostQuitMessage(0);
}

// The new-password popup closes by OK or Cancel; then the probe ends.
void CALLBACK WatchNewPopup(HWND, UINT, UINT_PTR, DWORD)
{
    ZrWidget window = ZrGetWidget("ZR", "UINewPasswd", "Window");
    if (window && !IsWindowVisible(reinterpret_cast<HWND>(window))) PostQuitMessage(0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (__argc < 3) return 2;
    gOut = __argv[1];
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    ZrInitControls();
    InitRs();
    SetRsLanguage(__argv[2]);
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    ZrWidget owner = ZrCreateWindow(nullptr, 10, 10, "popupprobe", nullptr);
    ZrPutWidget("ZR", "Main", "Window", owner);
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArgStr(args, "description", "Administrator");
    PutPopupArg(args, "check password", reinterpret_cast<void*>(&Check));
    PutPopupArgInt(args, "password ok", 0);
    PutPopupArgBool(args, "new password", 1);
    PutPopupArg(args, "new password CB", reinterpret_cast<void*>(&Store));
    PutPopupArgStr(args, "new description", "New administrator password");
    PutPopupCaller("ZR", "UIPasswd", &Answered, args);
    OpenPasswdPopup();
    SetTimer(nullptr, 0, 100, &WatchNewPopup);
    return ZrNotifyMainLoop(owner);
}
