// A small program for the end-to-end test of dialogs built from layout scripts: it opens the
// "New room" dialog from the installed resource files in the given language and, when the dialog
// answers, writes the named arguments (or "cancelled") to the file named first and ends.
//   roomprobe OUTFILE LANGUAGE
#include <windows.h>

#include <cstdio>
#include <string>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/roomsetup.h"

namespace {

std::string gOut;

void Answered(void*, PopupCallArgs* args)
{
    if (FILE* f = fopen(gOut.c_str(), "wb")) {
        if (args->cancelled || !HasPopupArg(args, "name")) {
            fprintf(f, "cancelled\n");
        } else {
            fprintf(f, "name=%s\n", static_cast<const char*>(GetPopupArg(args, "name")));
            fprintf(f, "width=%.3f\n", *static_cast<double*>(GetPopupArg(args, "width")));
            fprintf(f, "depth=%.3f\n", *static_cast<double*>(GetPopupArg(args, "depth")));
            fprintf(f, "height=%d\n", *static_cast<int32_t*>(GetPopupArg(args, "height")));
            fprintf(f, "floor=%s\n", static_cast<const char*>(GetPopupArg(args, "floor")));
            fprintf(f, "walls=%s\n", static_cast<const char*>(GetPopupArg(args, "walls")));
            fprintf(f, "notes=%s\n", static_cast<const char*>(GetPopupArg(args, "notes")));
        }
        fclose(f);
    }
    PostQuitMessage(0);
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
    // No language's metrics are loaded: lengths are typed in metres.
    ZrWidget owner = ZrCreateWindow(nullptr, 10, 10, "roomprobe", nullptr);
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArgStr(args, "name", "Hall");
    OpenRoomSetup(owner, &Answered, args);
    return ZrNotifyMainLoop(owner);
}
