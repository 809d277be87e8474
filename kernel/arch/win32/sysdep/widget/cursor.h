// Mouse cursors: the system's arrow, wait and "no" cursors and the program's own tool cursors
// (built from one-bit icon files or read from cursor files), the cursor kind recorded per window
// and put back on WM_SETCURSOR, the cursor stack that long operations push and pop for every
// window at once, and where the mouse is.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

struct HICON__;

typedef int32_t CursorKind;

enum : CursorKind {
    ZR_CURSOR_ARROW = 1,
    ZR_CURSOR_WAIT = 2,
    ZR_CURSOR_STRETCH = 3,
    ZR_CURSOR_HEIGHT_STRETCH = 4,
    ZR_CURSOR_ANGLE = 5,
    ZR_CURSOR_BREAK_ANGLE = 6,
    ZR_CURSOR_BREAK_STRETCH = 7,
    ZR_CURSOR_ARROW2 = 8,
    ZR_CURSOR_REVERT = 9,
    ZR_CURSOR_HAND = 10,
    ZR_CURSOR_FILL = 11,
    ZR_CURSOR_MEASURE = 12,
    ZR_CURSOR_HYPERLINK_HAND = 13,
    ZR_CURSOR_NO = 14,
};

void ZrInitCursors();
void ZrExitCursors();

// A cursor from the one-bit icon "$ZR_HOME/res/draw/zrdib/cursors/<name>": black where the icon
// has ink, transparent elsewhere. Null when the icon cannot be read.
HICON__* ZrCreateCursorFromBitmap(const char* name, int hotX, int hotY);
// A cursor file "$ZR_HOME/res/draw/cursors/<name>"; null when it cannot be read.
HICON__* ZrLoadCursorFile(const char* name);

void ZrSetWidgetCursor(ZrWidget widget, CursorKind kind);
// The WM_SETCURSOR answer of a widget window: 1 when its recorded cursor was put back.
int ZrRestoreWidgetCursor(ZrWidget window, int hitTest);
void ZrRegisterWidgetCursor(ZrWidget window);
void ZrForgetWidgetCursor(ZrWidget window);
void ZrForgetAllWidgetCursors();

// The cursor stack: a refused push (before set-up, or while screen updates are blocked) answers
// 0 and must be matched by a pop that is refused as well.
int ZrPushCursor(CursorKind kind);
CursorKind ZrPopCursor();
CursorKind ZrPopCursorNow();
void ZrPopAllCursors();

PointValue ZrGetMouseScreenPos(PointValue* out);
PointValue ZrGetMouseWidgetPos(PointValue* out, ZrWidget window);
