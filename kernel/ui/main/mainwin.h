// The main window: the frame with its menu bar, the strip of icon buttons "InfoControl", the
// "ToolboxControl" that hosts the toolbox window and the drawing canvas "DrawCanvas"; its geometry
// kept in the preferences between runs, the start-up picture, the toolbox's size for the screen,
// the close request and the switch that keeps the user out while another window works.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

// Builds everything and answers the "Window" widget.
ZrWidget BuildMainWindow();
// The user-interface reload's rebuild at the old window's rectangle.
void RebuildMainWindow(RectValue place);
// The close request: saves the geometry and asks the quit command (nothing during a reload).
void OnMainWindowClose();

// Geometry kept in the preferences of package "ZR".
void ReadMainWindowGeometry(RectValue* rect, int32_t* maximized);
int32_t SaveMainWindowGeometry();
void PlaceMainWindow();
// The rectangle the window gets: the saved one, or the default size for the monitor when no size
// is saved (850 wide at most; the toolbox's bottom + 118 high on monitors over 650 high), then
// shrunk to the work area and moved inside it.
RectValue ComputeMainWindowRect(RectValue saved, RectValue monitor, RectValue work,
                                int32_t toolboxBottom);
void SetDeveloperWindowSize(int32_t width, int32_t height);
void ShowStartUpImage(RectValue rect);
// The picture shown at start-up for the preference text (or the default when empty): a "#"
// resource name unchanged, else the expanded path; "" when it is to be left out (unreadable or
// too long). Removes an unreadable stored preference.
const char* ResolveStartUpImage(char* buffer, int size);

// The toolbox's size.
void ScaleToolboxForScreen(RectValue monitor);
int32_t IsSmallScreen();
void ResizeToolbox(double width, double height);
// The height "ToolboxControl" takes in the window: its own, or down to the canvas's bottom when
// the window is taller (maximised).
int32_t ToolboxHeightInWindow();
// The canvas's resize callback: the toolbox follows the window's height and, while the main loop
// runs, the title is made again (its path fitted to the new width).
void OnCanvasResize(ZrWidget canvas, int width, int height);
void EnsureToolboxFits(double x, double y, float width, float height);
int32_t GetToolboxInnerRight();
ZrWidget GetToolboxControl();
int32_t GetToolboxRight();
// The last size given to "ToolboxControl".
int32_t GetRememberedToolboxWidth();
int32_t GetRememberedToolboxHeight();

// Widgets whose right edge follows the toolbox's inner right edge minus the offset.
void PutToolboxAlignedWidget(ZrWidget widget, int32_t offset);
void FreeToolboxAlignedWidgets();
void AlignWidgetsToToolbox();

// Render windows keep the user out of the main window while they work (in pairs).
void SetMainWindowEnabled(int32_t enable);
// In developer mode the keyboard focus goes to the main window.
void FocusMainWindow();

// How the toolbox model measures its strip and group bar, and where its window is redrawn
// (unset: a 32-pixel tab strip, no group bar, nothing redrawn).
struct MainWindowToolboxHooks {
    int32_t (*GetToolboxTabWidth)();
    int32_t (*GetToolboxGroupBarHeight)();
    void (*RefreshToolboxes)();
};
void SetMainWindowToolboxHooks(const MainWindowToolboxHooks& hooks);
