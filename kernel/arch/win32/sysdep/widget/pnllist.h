// The panel list: the program's own list box (class zr-pnllist), one column of items in 16-pixel
// rows, each with a label (shown) and a name (the caller's key), one selected item, a vertical
// scroll bar, keyboard and wheel navigation, and callbacks on selection and double click. It paints
// itself through an off-screen bitmap. Recorded cursors are not restored on it yet.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct strseq;
struct PixWindowRec;

// flag: 1 when selected by a call, 0 by a click (press and release).
typedef void (*ZrPanelListSelectCB)(ZrWidget list, const char* label, const char* name, int index,
                                    int flag);
// A nonzero answer closes the popup that holds the list.
typedef int (*ZrPanelListActivateCB)(ZrWidget list, const char* label, const char* name, int index);
// Kept for the caller; the list never calls it.
typedef void (*ZrPanelListOtherCB)(ZrWidget list);

struct PanelListInfo {
    PixWindowRec* pixwindow;
    strseq* labels;
    strseq* names;     // parallel to the labels; a null name stays null
    int32_t selected;  // -1: nothing
    int32_t painted;   // the selection at the last paint; -2 before the first
    int32_t firstVisible;
    int32_t rowsDrawn;  // by the last paint: the page for keys, wheel and scroll bar
    ZrPanelListSelectCB selectCB;
    ZrPanelListActivateCB activateCB;
    ZrPanelListOtherCB otherCB;
    ZrWidget list;
    int32_t pooled;  // the pixwindow pool holds the pixwindow (else the record does)
};

constexpr int kPanelListRowHeight = 16;

ZrWidget ZrCreatePanelList(ZrWidget parent, int x, int y, int width, int height);
void ZrRegisterPanelListCallbacks(ZrWidget list, ZrPanelListSelectCB select,
                                  ZrPanelListActivateCB activate, ZrPanelListOtherCB other);
PanelListInfo* ZrGetPanelListInfo(ZrWidget list);

void ZrAppendPanelList(ZrWidget list, const char* label, const char* name);
void ZrClearPanelList(ZrWidget list);
int ZrPanelListCount(ZrWidget list);
int ZrGetPanelListCount(ZrWidget list);
const char* ZrGetPanelList(ZrWidget list, int index);
const char* ZrGetPanelList2(ZrWidget list, int index);
int ZrPanelListIndex2(ZrWidget list, const char* name);
const char* ZrGetPanelListSelected(ZrWidget list);
const char* ZrGetPanelListSelected2(ZrWidget list);
int ZrGetPanelListSelectedIndex(ZrWidget list);

void ZrSelectPanelList(ZrWidget list, int index);
void ZrActivatePanelListItem(ZrWidget list, int index);
void ZrSelectAndShowPanelList(ZrWidget list, int index);
int ZrSelectPanelListIfMember2(ZrWidget list, const char* name);
void ViewStartAdjustToBound(ZrWidget list);
int ZrPanelListVisibleRows(ZrWidget list);

void ZrRedrawPanelList(ZrWidget list);
void ZrPaintPanelList(ZrWidget list);
void ZrUpdateScrollBar(ZrWidget list);
void ZrScrollPanelListByWheel(ZrWidget list, int delta);
// The item under a point of the list's client area; -1 for an empty list.
int ZrPanelListHit(ZrWidget list, int x, int y);
// The same for the mouse position of a message (two signed 16-bit values).
int ZrPanelListHitFromLParam(ZrWidget list, intptr_t lParam);

void ZrInitPanelListTable();
void ZrFreePanelListTable();
void DeletePnlList(PanelListInfo* record);
