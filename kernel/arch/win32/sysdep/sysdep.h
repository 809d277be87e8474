// The platform layer's interface: everything above kernel/arch/win32 calls Windows through these
// Zr* functions and the kernel's own types; no Windows header is visible from here.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

// A widget is a window handle; its data live in tables keyed by the handle.
typedef struct ZrWidgetRec* ZrWidget;
// The program's module handle as passed to the entry.
typedef struct ZrInstanceRec* ZrInstance;

// Start-up state kept for the platform layer.
void ZrSetProgramInstance(ZrInstance instance, int showCommand);
ZrInstance ZrGetProgramInstance();
int ZrGetShowCommand();

// Common controls and the platform layer's own tables, once per process.
void ZrInitControls();
void ZrInitWidgets();
void ZrExitWidgets();

// Main frame window of class zr-window with its three-part status bar.
ZrWidget ZrCreateWindow(void* ignored, int width, int height, const char* title, void* ignored2);
void ZrCreateStatusBar(ZrWidget mainWindow);
void ZrLayoutStatusBar();
ZrWidget ZrGetMainWindow();
void ZrShowWindowAsStarted(ZrWidget window);
void ZrSetWindowDestroyNotify(ZrWidget window, void (*callback)());
void ZrDestroyWindow(ZrWidget window);
void ZrSetStatusText(int part, const char* text);
void ZrStatusBarEnterMenuMode();
void ZrShowMenuHelp(const char* text);
void ZrStatusBarExitMenuMode();
void ZrSetWindowIcon(ZrWidget window, void* icon);
// Lowers the height of a rectangle of the main window by the status bar's height.
void ZrExcludeStatusBarRect(ZrWidget window, RectValue* rect);
void ZrGetScreenRect(void* ignored, RectValue* out);
int ZrGetLogPixelsX();
int ZrGetLogPixelsY();

// Window utilities for any top-level window.
void ZrSetWindowTitle(ZrWidget window, const char* text);
void ZrWindowTitle(ZrWidget window, char* buffer, int size);
void ZrWindowToFront(ZrWidget window);
void ZrGetWindowRect(ZrWidget window, RectValue* out);
void ZrGetClientRect(ZrWidget window, RectValue* out);
void ZrSetWindowRect(ZrWidget window, RectValue rect, int activate);
// Shortens the path so that the prefix and the path fit in the main window's caption
// ("C:\...\end of folder\file", or "...\file"); answers the buffer.
char* ZrFitPathInTitle(const char* prefix, char* path, int size);

// Main loop: runs until the quit message and answers its code.
int ZrNotifyMainLoop(ZrWidget mainWindow);
// Idle work: the callback answers nonzero to stay queued.
void ZrPutIdleWork(int32_t (*callback)(), int32_t priority, const char* name);
// Peek-only pumps; the quit callback learns the code of a WM_QUIT met outside the main loop.
void ZrPumpOneMessage(void (*quitCallback)(int code));
void ZrPumpMessages(void (*quitCallback)(int code));
int ZrIsMainLoopRunning();
void ZrClearMainLoopFlag();
void ZrSetStartupCallback(void (*callback)());
void ZrPostQuit();
void ZrQuit();

// Hooks of the drawing layer: opening a drawing file (the command line's document, a file handed
// over by another process) and the load test. Without a hook the step is left out.
void ZrSetOpenDocumentHook(void (*open)(const char* path));
void ZrSetLoadTestHook(void (*run)());
// A second instance hands its file to the running one: 1 when a running main window took it.
int ZrHandOverToRunningInstance(const char* path);


// Exception guards. The filter sees what the platform knows of an exception that nothing inside
// the guarded call handled, and answers a verdict of kernel/basic/crash.h; on "execute handler"
// the handler runs with the code and the process ends with the handler's exit code.
struct ZrExceptionInfo {
    uint32_t code;
    uint32_t flags;
    void* address;
    // 1 for the floating-point codes (denormal to underflow, and the SSE multiple-trap codes).
    int32_t floatTrap;
};
int ZrRunGuarded(int (*body)(), int32_t (*filter)(const ZrExceptionInfo* info),
                 void (*handler)(uint32_t code), int handlerExitCode);

// OLE for the whole process: constructed before the entry runs, destroyed at process exit.
class ZrOleScope {
public:
    ZrOleScope();
    ~ZrOleScope();
    ZrOleScope(const ZrOleScope&) = delete;
    ZrOleScope& operator=(const ZrOleScope&) = delete;
};

// Floating point: every exception masked, rounding to nearest, 53-bit precision and projective
// infinity where the processor has them (the x86-64 control word has neither).
void ZrSetFloatControlWord();
