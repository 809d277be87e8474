// The program's entry: brings the kernel and the platform layer up in the start-up order and
// runs the main loop; its result is the exit code. Steps of subsystems that do not exist yet are
// absent, not faked.
#include "kernel/arch/win32/sysdep/sysdep.h"

static void CloseMainWindow() { ZrDestroyWindow(ZrGetMainWindow()); }

extern "C" int __stdcall WinMain(ZrInstance instance, ZrInstance, char*, int showCommand)
{
    ZrSetProgramInstance(instance, showCommand);
    ZrInitControls();

    ZrWidget mainWindow = ZrCreateWindow(nullptr, 1024, 768, "Dravik Design", nullptr);
    ZrSetWindowDestroyNotify(mainWindow, CloseMainWindow);
    ZrShowWindowAsStarted(mainWindow);

    return ZrNotifyMainLoop(mainWindow);
}
