// Canvases and controls: the plain child windows that hand painting, sizing, erasing and
// context menus to their creator's callbacks and turn mouse, key, wheel and scroll messages into
// input events. Also the follow-the-parent layout of children created with width or height 0, the
// set of canvas-like windows, and the two scroll-bar operations.
// A canvas with a drop handler takes files dropped on it (widget/droptarget.h).
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

typedef void (*ZrRepaintHandler)(ZrWidget window, RectValue rect, int last);
typedef void (*ZrSizeHandler)(ZrWidget window, int width, int height);
typedef void (*ZrDropHandler)(ZrWidget window, const char* file);
typedef void (*ZrContextMenuHandler)(ZrWidget window, int x, int y);
typedef void (*ZrEraseCallback)(ZrWidget window);

// Mask bits: 2 page, 4 position, 8 range, 16 track position.
struct ZrScrollInfo {
    int32_t mask;
    int32_t minimum;
    int32_t maximum;
    int32_t page;
    int32_t position;
    int32_t trackPosition;
};

ZrWidget ZrCreateCanvas(ZrWidget parent, int x, int y, int width, int height, const char* text,
                        int border, int clientEdge, ZrRepaintHandler repaint, ZrSizeHandler size,
                        ZrDropHandler drop, ZrContextMenuHandler contextMenu,
                        int horizontalScrollBar, int verticalScrollBar);
ZrWidget ZrCreateControl(ZrWidget parent, int x, int y, int width, int height, const char* text,
                         int ignored, int border, ZrRepaintHandler repaint, ZrSizeHandler size);

// Calls the window's repaint handler while the main loop runs: 1 when it was called.
int ZrInjectRepaintEvent(ZrWidget window, int x, int y, int width, int height, int last);
void ZrSetEraseCallbacks(ZrWidget window, ZrEraseCallback before, ZrEraseCallback after);

// Follow-the-parent layout: a registered child keeps reaching the parent's right (width) or
// bottom (height) client edge whenever the parent runs ZrStretchChildren.
void ZrStretchWidthWithParent(ZrWidget parent, ZrWidget child);
void ZrStretchHeightWithParent(ZrWidget parent, ZrWidget child);
void ZrStretchWithParent(ZrWidget parent, ZrWidget child);
void ZrStretchChildren(ZrWidget parent);
// The child no longer follows any parent (it is going away).
void ZrStopFollowing(ZrWidget child);

// The steps that a canvas, a control and a render window share after creation: the layout of
// children made with width or height 0, the canvas-like set and the cursor table.
void ZrEnterCanvasLike(ZrWidget parent, ZrWidget window, int width, int height);
void ZrAddCanvasWidget(ZrWidget window);
void ZrRemoveCanvasWidget(ZrWidget window);
int ZrIsCanvasWidget(ZrWidget window);
int ZrIsCanvas(ZrWidget window);
int ZrIsControl(ZrWidget window);

uint32_t ZrScrollMaskToWin(int32_t mask);
int ZrScrollBarSet(ZrWidget window, int horizontal, ZrScrollInfo* info);
int ZrScrollBarGet(ZrWidget window, int horizontal, ZrScrollInfo* info);

void ZrInitCanvas();
void ZrExitCanvas();
