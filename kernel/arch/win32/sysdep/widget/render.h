// Render canvases (class zr-render): child windows that show a stored image, the picture the 3D
// renderer delivered, and hand paint, size, context-menu and mouse-move events to their
// creator's callbacks.
#pragma once

#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

typedef void (*ZrRenderPaintFn)(ZrWidget window, RectValue rect);
typedef void (*ZrRenderSizeFn)(ZrWidget window, int width, int height);
typedef void (*ZrRenderContextMenuFn)(ZrWidget window, int x, int y);
typedef void (*ZrRenderMouseMoveFn)(ZrWidget window, int x, int y, int leftDown, int rightDown);
// Answers nonzero to be called again later (its picture could not be made yet).
typedef int (*ZrRenderResizedFn)(ZrWidget window);

ZrWidget ZrCreateRenderWindow(ZrWidget parent, int x, int y, int width, int height, int border,
                              ZrRenderPaintFn paint, ZrRenderSizeFn size,
                              ZrRenderContextMenuFn contextMenu);
// The window owns the image from now on; a previous one is freed.
void ZrStoreRenderImage(ZrWidget window, ZrMemBmpRec* image);
void ZrRemoveRenderImage(ZrWidget window);
void ZrRegisterRenderMouseMove(ZrWidget window, ZrRenderMouseMoveFn callback);
// Called once the messages queued before a size change are answered (once for a run of them), so
// that the picture is made again at the new size with no further input.
void ZrRegisterRenderResized(ZrWidget window, ZrRenderResizedFn callback);
// Copies the rectangle of the stored image onto the window and calls the paint callback: 1 when
// it was called.
int ZrRenderRepaintEvent(ZrWidget window, int x, int y, int width, int height);
// At the main window's end: every stored image and callback is forgotten.
void ZrFreeRenderWindows();
