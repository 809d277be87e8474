// Widget tree (parents, children, kinds) and the widget registry (package, window and widget
// names joined into one key of at most 199 characters).
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/hash.h"

enum ZrWidgetKind : int32_t {
    ZR_WK_NIL = 0,
    ZR_WK_WINDOW = 1,
    ZR_WK_POPUP = 2,
    ZR_WK_CONTROL = 3,
    ZR_WK_MESSAGE = 4,
    ZR_WK_BUTTON = 5,
    ZR_WK_PANEL_LIST = 6,
    ZR_WK_SHEET = 7,
    ZR_WK_CANVAS = 8,
    ZR_WK_SETTING = 9,
    ZR_WK_CHECK_BOX = 10,
    ZR_WK_TXT_FIELD = 11,
    ZR_WK_NUM_FIELD = 12,
    ZR_WK_SLIDER = 13,
    ZR_WK_NOTICE = 14,
    ZR_WK_INNER = 15,
    ZR_WK_16 = 16,
    ZR_WK_DROP_DOWN_LIST_BOX = 17,
    ZR_WK_CCHOICE = 18,
    ZR_WK_COMBO_BOX = 19,
    ZR_WK_TAB_CONTROL = 20,
    ZR_WK_TAB_CONTROL_CONTAINER = 21,
    ZR_WK_MULTI_LINE_MESSAGE = 22,
    ZR_WK_MULTI_LINE_TXT_FIELD = 23,
    ZR_WK_DIST_FIELD = 24,
    ZR_WK_HYPERLINK = 28,
    ZR_WK_DIVIDER = 29,
    ZR_WK_TREE_VIEW = 30,
    ZR_WK_SLIDE_BAR = 31,
};

// Widget tree.
void ZrInitWidgetTree();
void ZrExitWidgetTree();
void ZrPutChild(ZrWidget parent, ZrWidget child, const char* kindName, int32_t kind);
void ZrDeleteChild(ZrWidget widget);
const char* ZrGetChildKindName(ZrWidget widget);
int32_t ZrGetWidgetKind(ZrWidget widget);
void ZrPutWidgetKind(ZrWidget widget, int32_t kind);
void ZrRemoveWidgetKind(ZrWidget widget);
int ZrCountChildren(ZrWidget widget);
// Every widget below the given one, depth first, each once; a new set the caller frees
// (DeleteHash).
HashSet* ZrGatherDescendants(ZrWidget widget);
void ZrPrintWidget(ZrWidget widget, int newline);

// Widget registry.
void ZrInitWidgetRegistry();
void ZrPutWidget(const char* package, const char* window, const char* name, ZrWidget widget);
ZrWidget ZrGetWidget(const char* package, const char* window, const char* name);
ZrWidget ZrGetWidgetExact(const char* package, const char* window, const char* name);
ZrWidget ZrGetWidgetByKey(const char* key);
const char* ZrGetWidgetKey(ZrWidget widget);
void ZrRemoveWidgetHandle(ZrWidget widget);
void ZrRemoveWidget(const char* package, const char* window, const char* name);
void ZrFreeWidgetRegistry();
int ZrIsToolboxControl(ZrWidget widget);

// The main window, set by the frame window when it is made and cleared when it goes; null before.
ZrWidget ZrGetMainWindow();
void ZrSetMainWindow(ZrWidget window);
// Whether the main loop runs (the loop keeps it; controls paint only while it runs).
int ZrIsMainLoopRunning();
void ZrSetMainLoopRunning(int running);
void ZrClearMainLoopFlag();
