// The drawing canvas's window class: inserting with an object in hand, selecting and dragging,
// rubber bands and panning in empty space, wheel and key zoom, Escape and the control keys.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/geom.h"
#include "kernel/core/ui/canvas.h"

// The kernel's window classes: BasicWindowClass first (the others copy its slots), then the
// drawing window class.
void InitWindowClasses();
// Makes "DrawingWindowClass" from BasicWindowClass (which must exist) and its own slots.
WindowClass* InitDrawingWindowClass();

int32_t IsEscapeCancel();
PointValue GetLastDrawingPoint();
void SetStretchStarted(int32_t flag);
void NoteNoticeShown();
// Sets the scale n, rounded to tenths below 1 and to whole numbers from 1 on, keeping the model
// point under the pointer (x, y) where it is.
void ZoomAtPoint(CanvasWindow* w, double n, double x, double y);
// The scale ZoomAtPoint sets for n.
double RoundZoomScale(double n);
// The main menus' command a control key runs (Ctrl+S 19 saves), or null.
ZrMenuEntryCB GetDrawingKeyCommand(int32_t key);
// Forgets the class state (flags, points) for a fresh start.
void ResetDrawingWindowState();
