// The main frame window of class zr-window with its three-part status bar, and the hand-over of a
// file from a second instance.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

ZrWidget ZrCreateWindow(void* ignored, int width, int height, const char* title, void* ignored2);
void ZrCreateStatusBar(ZrWidget mainWindow);
void ZrLayoutStatusBar();
void ZrShowWindowAsStarted(ZrWidget window);
void ZrSetWindowDestroyNotify(ZrWidget window, void (*callback)());
// What the main window does on the help request (F1); null does nothing.
void ZrSetHelpRequest(void (*callback)());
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

// A second instance hands its file to the running one: 1 when a running main window took it.
int ZrHandOverToRunningInstance(const char* path);
