// Input events: mouse, key, wheel and scroll messages of input windows turned into ZrEvent
// records and handed to the handler registered for the window.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

// Defines the records and codes in which input reaches a window's handler, and the calls that
// produce them. A window is signed up with PutEventHandler; its window procedure then passes raw
// messages to the matching entry, which builds a ZrEvent and calls the handler. The kind says
// which other fields carry a value. Mouse input also depends on the enter and exit calls being
// made around it.
enum ZrEventKind : int32_t {
    ZR_EV_NONE = 0,
    ZR_EV_ENTER = 1,
    ZR_EV_EXIT = 2,
    ZR_EV_MOVE = 3,
    ZR_EV_DRAG = 4,
    ZR_EV_DRAG_DOUBLE = 5,
    ZR_EV_DRAG_UP = 6,
    ZR_EV_DRAG_DOUBLE_UP = 7,
    ZR_EV_DRAG_EXIT = 8,
    ZR_EV_DOWN = 9,
    ZR_EV_DOUBLE = 10,
    ZR_EV_UP = 11,
    ZR_EV_DOUBLE_UP = 12,
    ZR_EV_KEY = 13,
    ZR_EV_RIGHT_DOWN = 14,
    ZR_EV_RIGHT_UP = 15,
    ZR_EV_CONTEXT_MENU = 16,
    ZR_EV_WHEEL = 17,
    ZR_EV_MIDDLE_DOWN = 18,
    ZR_EV_MIDDLE_UP = 19,
    ZR_EV_MIDDLE_DRAG = 20,
    ZR_EV_MIDDLE_DRAG_UP = 21,
    ZR_EV_MIDDLE_DRAG_EXIT = 22,
    ZR_EV_HSCROLL = 23,
    ZR_EV_VSCROLL = 24,
};

// These share the key field with typed characters, which arrive with their own code. The arrow and
// paging keys lie above 255, clear of single-byte characters.
enum ZrEventKeys : int32_t {
    ZR_KEY_RETURN = 10,
    ZR_KEY_ESCAPE = 27,
    ZR_KEY_DELETE = 127,
    ZR_KEY_UP = 257,
    ZR_KEY_LEFT = 259,
    ZR_KEY_RIGHT = 261,
    ZR_KEY_DOWN = 263,
    ZR_KEY_HOME = 269,
    ZR_KEY_END = 270,
    ZR_KEY_PAGE_UP = 271,
    ZR_KEY_PAGE_DOWN = 272,
};

// Flag bits of ZrEvent::flags.
enum : int32_t {
    // Bits that add up: pressing a key with Shift and Ctrl held gives 1 + 2 + 4 = 7. Key events
    // can carry all four, wheel events only Shift and Ctrl, and mouse and scroll events leave the
    // field 0.
    ZR_EVF_KEYDOWN = 1,
    ZR_EVF_SHIFT = 2,
    ZR_EVF_CTRL = 4,
    ZR_EVF_ALT = 8
};

// These are the program's own numbers, not the Windows SB_ codes, which use the same values for
// both bars; ZrHScrollAction and ZrVScrollAction translate.
enum ZrScrollAction : int32_t {
    ZR_SCROLL_OTHER = 0,
    ZR_SCROLL_END = 1,
    ZR_SCROLL_LEFT_END = 2,
    ZR_SCROLL_RIGHT_END = 3,
    ZR_SCROLL_LINE_LEFT = 4,
    ZR_SCROLL_LINE_RIGHT = 5,
    ZR_SCROLL_PAGE_LEFT = 6,
    ZR_SCROLL_PAGE_RIGHT = 7,
    ZR_SCROLL_THUMB_POSITION = 8,
    ZR_SCROLL_THUMB_TRACK = 9,
    ZR_SCROLL_BOTTOM = 10,
    ZR_SCROLL_LINE_DOWN = 11,
    ZR_SCROLL_LINE_UP = 12,
    ZR_SCROLL_PAGE_DOWN = 13,
    ZR_SCROLL_PAGE_UP = 14,
    ZR_SCROLL_TOP = 15,
};

// The record lives on the sender's stack, so a handler must copy what it wants to keep after it
// returns.
struct ZrEvent {
    int32_t kind;
    ZrWidget window;
    // Client coordinates of the window, set for mouse, wheel, enter and exit events; key and
    // scroll events leave them 0.
    double x, y;
    int32_t key;
    int32_t flags;
    int32_t wheelDelta;
    int32_t scrollAction;
    int32_t scrollPos;
};

typedef void (*ZrEventHandler)(ZrEvent* event);

// One handler per window: a second call replaces the first. A null window or handler is reported
// and changes nothing.
void PutEventHandler(ZrWidget window, ZrEventHandler handler);
// 1 when a handler is registered for the window: such a window is an input window.
int ZrHasEventHandler(ZrWidget window);
void ZrFinishEventEnter(ZrWidget window, int32_t x, int32_t y);
void ZrFinishEventExit(ZrWidget window, int32_t x, int32_t y);
// Message entries; message, wParam and lParam are the Windows message's own values.
void ZrInputEventHandler(ZrWidget window, uint32_t message, uintptr_t wParam, intptr_t lParam);
int32_t ZrClassifyMouseMessage(uint32_t message, intptr_t lParam);
void ZrSendMouseEvent(ZrWidget window, int32_t kind, uint32_t message, uintptr_t wParam,
                      intptr_t lParam);
void ZrSendKeyEvent(ZrWidget window, uint32_t virtualKey, intptr_t lParam, int down);
void ZrSendCharEvent(ZrWidget window, uint32_t character, intptr_t lParam);
void ZrSendWheelEvent(ZrWidget window, uintptr_t wParam, intptr_t lParam);
void ZrSendHScrollEvent(ZrWidget window, uintptr_t wParam, intptr_t lParam);
void ZrSendVScrollEvent(ZrWidget window, uintptr_t wParam, intptr_t lParam);
int32_t ZrHScrollAction(uint32_t request);
int32_t ZrVScrollAction(uint32_t request);

int ZrIsShiftOrCtrl();
// Each call needs its ZrEndForcedModifier, on early returns too.
void ZrBeginForcedModifier();
void ZrEndForcedModifier();
int ZrIsKeyDown(int virtualKey);
int ZrIsShiftDown();
int ZrIsCtrlDown();
int ZrIsLeftButtonDown();
void ZrFreeEventHandlers();
