// ToolboxWindowClass, the window class of the toolbox canvas: the title strip with the auto-hide
// pin, hover feedback of the entries, the toolbox model's tabs, group buttons, menus and tool
// tips, the developers' keys, and drawing all of it. Other events take BasicWindowClass's slots.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct CanvasWindow;
struct PixWindowRec;
struct WindowClass;

// What the toolbox window needs of the tools above the class layer; each registers its own
// (non-null fields replace the registered ones). Unset: the step is left out.
struct ToolboxWindowHooks {
    // The measure tool off (mode 0, phase 0).
    void (*stopMeasuring)();
    // The extra drawings a package registered for its toolbox (model rectangle).
    void (*drawPkgExtras)(const char* pkg, RectValue rect);
    // The developer's test bitmap: 100 by 100 drawn like the toolbox's, its description on the
    // console.
    void (*printTestBitmap)();
};
void SetToolboxWindowHooks(const ToolboxWindowHooks& hooks);
void ClearToolboxWindowHooks();

// Fills the slots of "ToolboxWindowClass" from BasicWindowClass and its own.
WindowClass* InitToolboxWindowClass();

int32_t IsInToolboxTitle(CanvasWindow* w, double x, double y);
int32_t ToolboxTitlePress(CanvasWindow* w, double x, double y);
int32_t ToolboxTitleClick(CanvasWindow* w, double x, double y);
int32_t IsInAutoHideButton(double x, double y);
void DrawToolboxTitle(PixWindowRec* px, RectValue clip);
void TraceToolboxModel();
// The title strip's hover and the entry under the pointer, as the last move saw them.
int32_t IsToolboxTitleHovered();
struct Snapper;
Snapper* GetToolboxHoveredEntry();
void ResetToolboxWindowState();
