// The platform layer's interface: everything above kernel/arch/win32 calls Windows through these
// Zr* functions and the kernel's own types; no Windows header is visible from here.
#pragma once

#include <cstdint>

// A widget is a window handle; its data live in tables keyed by the handle.
typedef struct ZrWidgetRec* ZrWidget;
// The program's module handle as passed to the entry.
typedef struct ZrInstanceRec* ZrInstance;

// Start-up state kept for the platform layer.
void ZrSetProgramInstance(ZrInstance instance, int showCommand);
ZrInstance ZrGetProgramInstance();
int ZrGetShowCommand();

// Common controls, once per process.
void ZrInitControls();

// Main frame window.
ZrWidget ZrCreateWindow(void* ignored, int width, int height, const char* title, void* ignored2);
ZrWidget ZrGetMainWindow();
void ZrShowWindowAsStarted(ZrWidget window);
void ZrSetWindowDestroyNotify(ZrWidget window, void (*callback)());
void ZrDestroyWindow(ZrWidget window);
void ZrSetStatusText(int part, const char* text);
void ZrSetWindowTitle(ZrWidget window, const char* text);

// Main loop: runs until the quit message and answers its code.
int ZrNotifyMainLoop(ZrWidget mainWindow);
