// Popups: the top-level windows of class zr-popup (dialogs, floating panels), their placement by
// position mode with two cascades, showing and hiding through their callbacks, an optional status
// bar in percent parts, and per popup the tab order and the last focused widget.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/hash.h"

typedef void (*ZrPopupShowCB)(ZrWidget popup);
typedef int (*ZrPopupCloseCB)(ZrWidget popup);
typedef void (*ZrPopupDestroyCB)(ZrWidget popup);
typedef void (*ZrPopupResizeCB)(ZrWidget popup, int width, int height);
typedef void (*ZrPopupSizingCB)(ZrWidget popup, int* width, int* height, int edge);

struct PopupInfo {
    ZrWidget popup;
    ZrPopupShowCB showCB;
    ZrPopupCloseCB closeCB;
    ZrPopupDestroyCB destroyCB;
    ZrPopupResizeCB resizeCB;
    ZrPopupSizingCB sizingCB;
    int32_t minWidth, minHeight, maxWidth, maxHeight;
    ZrWidget statusBar;
    std::vector<int32_t> statusParts;  // percentages, -1 for a part to the right edge
    int32_t positionMode;
    uint32_t resizable : 1;
    uint32_t centred : 1;
    uint32_t shown : 1;
    uint32_t activated : 1;  // shown as the active window, not beside it
};

struct PopupFocus {
    std::vector<ZrWidget> tabOrder;  // in the order the widgets joined the tree
    ZrWidget lastFocus;
};

ZrWidget ZrCreatePopup(ZrWidget parent, int width, int height, const char* title, int positionMode,
                       int minWidth, int minHeight, int maxWidth, int maxHeight, int resizable,
                       int maximiseBox, int minimiseBox, int statusBar, ZrPopupShowCB showCB,
                       ZrPopupCloseCB closeCB, ZrPopupDestroyCB destroyCB, ZrPopupResizeCB resizeCB,
                       ZrPopupSizingCB sizingCB);
void ZrSetPopupDestroyCB(ZrWidget popup, ZrPopupDestroyCB callback);
void ZrSetPopupCentred(ZrWidget popup, int flag);
PopupInfo* ZrGetPopupInfo(ZrWidget popup);
int ZrGetPopupMode(ZrWidget popup);
// A new set of every popup handle; the caller frees it (DeleteHash).
HashSet* ZrGetAllPopups();
void ZrInitPopupTables();
void ZrFreePopupTables();

void ZrPopupShow(ZrWidget popup);
// Shown in front as ZrPopupShow shows it, but the active window stays active (a view that opens
// beside the user's work).
void ZrPopupShowInactive(ZrWidget popup);
int ZrPopupHide(ZrWidget popup);
// The button or close callback that does nothing but let its popup close (answers 1).
int ZrAllowPopupClose(ZrWidget widget);
int CallPopdownCB(ZrWidget popup);
int ZrIsPopupVisible(ZrWidget popup);
PointValue ZrPopupPosition(ZrWidget parent, ZrWidget popup, int mode);
void ZrUndoPopupCascade(ZrWidget popup);
void ZrSetPopupPos(ZrWidget popup, int x, int y);
// Moves the popup (keeping its size) to the middle of its owner, inside the work area of the
// owner's monitor: the same place at every opening whatever other popups did before.
void ZrCentrePopupOnOwner(ZrWidget popup);
// Centres the popup over the top window that holds the widget, wholly on its work area.
void ZrCentrePopupOver(ZrWidget popup, ZrWidget over);
// Moves the popup (keeping its size) beside the box, given in the widget's client pixels, so
// that the box stays in sight: right, left, below or above it, the first side where the popup
// fits on the work area, else the side with the most room; wholly on the work area.
void ZrPlacePopupBeside(ZrWidget popup, ZrWidget widget, RectValue box);
void ZrSetTopMost(ZrWidget window);
void ZrForceForeground(ZrWidget window);
void ZrHideFloatingPopups();

void ZrSetPopupStatusParts(ZrWidget popup, int count, const int* percentages);
void ZrLayoutPopupStatusBar(ZrWidget popup);
void ZrSetPopupStatusText(ZrWidget popup, int partAndStyle, const char* text);
int ZrHasPopupStatusBar(ZrWidget popup);
int ZrGetPopupStatusBarHeight(ZrWidget popup);
// The right edges of the status parts for a bar of the given width (-1: to the window's edge).
void ZrStatusPartEdges(int barWidth, int count, const int* percentages, int* edges);

// Tab order and focus memory.
ZrWidget ZrGetTabRoot(ZrWidget widget);
void ZrAddToTabOrder(ZrWidget widget);
ZrWidget ZrFirstTabWidget(ZrWidget widget);
ZrWidget ZrNextTabWidget(ZrWidget widget);
ZrWidget ZrPrevTabWidget(ZrWidget widget);
void ZrNotePopupFocus(ZrWidget widget);
int ZrRestorePopupFocus(ZrWidget widget);
ZrWidget ZrGetEnclosingPopup(ZrWidget widget);
ZrWidget ZrGetEnclosingTopLevel(ZrWidget widget);
int ZrHideEnclosingPopup(ZrWidget widget);
// Sends a wheel message on to the sheet or panel list under the mouse (lParam: screen position)
// unless that is the window itself; 1 when sent.
int ZrForwardWheelToList(ZrWidget window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void ZrSetPopupFocusWidget(ZrWidget root, ZrWidget widget);
ZrWidget ZrGetPopupFocusWidget(ZrWidget root);
PopupFocus* ZrGetPopupFocus(ZrWidget root);

void ZrBeginSizeMove(ZrWidget window);
void ZrEndSizeMove(ZrWidget window);
int ZrIsInSizeMove(ZrWidget widget);
