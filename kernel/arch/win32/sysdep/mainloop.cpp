// The main loop: the Windows message queue until WM_QUIT, whose code is the exit code.
// Not yet: the start callback, idle rounds, ZR_LOAD_TEST and peek-only pumps.
#include "kernel/arch/win32/sysdep/win32.h"

int ZrNotifyMainLoop(ZrWidget mainWindow)
{
    InvalidateRect(ToHwnd(mainWindow), nullptr, TRUE);
    UpdateWindow(ToHwnd(mainWindow));
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
