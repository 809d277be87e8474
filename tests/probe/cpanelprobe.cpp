// A small program for the end-to-end test of the control panel: it reads the preferences of its
// installation, puts the common ones into effect, registers the kernel's tabs and file locations
// and opens the control panel as the menu command does (the single-page one when the preference
// "UseOldControlPanel" is set); it ends once the panel is hidden (OK, Cancel, close box).
//   cpanelprobe
#include <windows.h>

#include <filesystem>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/ui/filelocation.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/singlepanel.h"

namespace {

void CALLBACK WatchPanel(HWND, UINT, UINT_PTR, DWORD)
{
    if (!ZrIsPopupVisible(ZrGetWidgetExact("ZR", "TabbedControlPanel", "Window")) &&
        !ZrIsPopupVisible(ZrGetWidgetExact("ZR", "ControlPanel", "Window")))
        PostQuitMessage(0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    ZrInitControls();
    RegisterHomeDirs();
    std::error_code ignored;
    std::filesystem::create_directories(GetUserDataDir(), ignored);
    if (!LoadPrefs(1)) return 3;
    InitRs();
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    ApplyCommonPrefs();
    LoadResFileIn(GetHomeDir(), "/res/draw/common.res", static_cast<int32_t>(0x80000000u));
    ZrWidget main = ZrCreateWindow(nullptr, 10, 10, "cpanelprobe", nullptr);
    ZrPutWidget("ZR", "Main", "Window", main);
    RegisterDefaultFileLocations();
    RegisterKernelControlPanelTabs();
    OpenControlPanel();
    SetTimer(nullptr, 0, 100, &WatchPanel);
    return ZrNotifyMainLoop(main);
}
