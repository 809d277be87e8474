// The widget creators of dialog builders: each runs the widget's layout script (a resource string
// keyed by package, popup and widget name), reads the properties it left and calls the platform
// creator with them and with the builder's callbacks. A builder declares its resource package
// (PutPopupRSPkg), runs InitForth, then per widget ResetRSWidgetProps, a creator, PutRSWidget and
// ZrPutWidget, and ends with ClearForthDict.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/basic/geom.h"

struct pseq;

// The script text of a widget: the resource string keyed by the widget name in the package
// "<package><popup>"; the widget name itself when there is none.
const char* OpenRSScript(const char* package, const char* popup, const char* widget);
void EvalRSScript(const char* package, const char* popup, const char* widget);
const char* GetRSPackageName();
const char* GetRSPopupName();
const char* GetRSWidgetName();
PointValue GetRSPoint(const char* package, const char* popup, const char* widget);
PointValue GetRSPos(const char* package, const char* popup, const char* widget);
const char* GetRSLabel(const char* package, const char* popup, const char* widget);

// The callback data of a field made by a creator (the platform's field callbacks carry none).
void* GetRSFieldData(ZrWidget field);

ZrWidget CreateRSPopup(const char* package, const char* popup, const char* widget, ZrWidget parent,
                       ZrPopupShowCB show, ZrPopupCloseCB close, int positionMode,
                       ZrPopupResizeCB resize, ZrPopupSizingCB value);
ZrWidget CreateRSControl(const char* package, const char* popup, const char* widget,
                         ZrWidget parent, ZrRepaintHandler handler, ZrSizeHandler handlerData);
ZrWidget CreateRSContainer(const char* package, const char* popup, const char* widget,
                           ZrWidget parent, ZrContainerPaintCB data);
ZrWidget CreateRSMenu(const char* package, const char* popup, const char* widget, ZrWidget parent);
ZrWidget CreateRSDivider(const char* package, const char* popup, const char* widget,
                         ZrWidget parent, int bold);
ZrWidget CreateRSMessage(const char* package, const char* popup, const char* widget,
                         ZrWidget parent);
ZrWidget CreateRSSizedMessage(const char* package, const char* popup, const char* widget,
                              ZrWidget parent, int bold);
ZrWidget CreateRSMultiLineMessage(const char* package, const char* popup, const char* widget,
                                  ZrWidget parent, int bold);
ZrWidget CreateRSHyperLink(const char* package, const char* popup, const char* widget,
                           ZrWidget parent);
ZrWidget CreateRSButton(const char* package, const char* popup, const char* widget, ZrWidget parent,
                        ZrButtonCB press);
ZrWidget CreateRSPanelList(const char* package, const char* popup, const char* widget,
                           ZrWidget parent, ZrPanelListSelectCB select,
                           ZrPanelListActivateCB activate, ZrPanelListOtherCB other);

// The sheet's callbacks in the platform's three groups.
struct RSSheetCallbacks {
    SheetSelectCB select;
    SheetActivateCB activate;
    SheetReleaseCB release;
    SheetCellCB cell;
    SheetSizeCB size;
    SheetViewCB view;
    SheetDrawCellCB drawCell;
    SheetBeginEditCB beginEdit;
    SheetAcceptEditCB acceptEdit;
    SheetTextChangedCB textChanged;
    SheetEndEditCB endEdit;
    SheetTooltipCB tooltip;
    SheetContextMenuCB contextMenu;
};
// settings: fixed columns, fixed rows (each clamped to the sheet's size) and thumb tracking.
ZrWidget CreateRSSheet(const char* package, const char* popup, const char* widget, ZrWidget parent,
                       int columns, int rows, int fixedColumns, int fixedRows, int thumbTracking,
                       const RSSheetCallbacks* callbacks);
ZrWidget CreateRSCanvas(const char* package, const char* popup, const char* widget, ZrWidget parent,
                        ZrRepaintHandler handler, ZrSizeHandler second, ZrDropHandler drop,
                        ZrContextMenuHandler third, const char* colorPref, int horizontalScrollBar,
                        int verticalScrollBar);
// The colour a canvas is given: the "ZR" preference of that name when it exists, else the colour
// of the script evaluated last.
const char* GetRSCanvasColor(const char* colorPref);
ZrWidget CreateRSRenderCanvas(const char* package, const char* popup, const char* widget,
                              ZrWidget parent, ZrRenderPaintFn paint, ZrRenderSizeFn size,
                              ZrRenderContextMenuFn handler);
ZrWidget CreateRSSetting(const char* package, const char* popup, const char* widget,
                         ZrWidget parent, ZrSettingSelectCB select);
ZrWidget CreateRSCheckBox(const char* package, const char* popup, const char* widget,
                          ZrWidget parent, ZrCheckBoxSelectCB change);
ZrWidget CreateRSTxtField(const char* package, const char* popup, const char* widget,
                          ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change, void* data);
ZrWidget CreateRSMultiLineTxtField(const char* package, const char* popup, const char* widget,
                                   ZrWidget parent, int hScroll, int vScroll, ZrTextFieldCB accept,
                                   ZrTextFieldCB change, void* data);
ZrWidget CreateRSNumField(const char* package, const char* popup, const char* widget,
                          ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change, void* data);
ZrWidget CreateRSDistField(const char* package, const char* popup, const char* widget,
                           ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change,
                           ZrTextFieldFocusCB focus);
ZrWidget CreateRSSlider(const char* package, const char* popup, const char* widget, ZrWidget parent,
                        ZrSliderCB drag, ZrSliderCB change);
ZrWidget CreateRSDropDownListBox(const char* package, const char* popup, const char* widget,
                                 ZrWidget parent, ZrComboBoxSelectCB select);
ZrWidget CreateRSTabControl(const char* package, const char* popup, const char* widget,
                            ZrWidget parent, ZrTabSelectCB select);
ZrWidget CreateRSPicture(const char* package, const char* popup, const char* widget, int clientEdge,
                         ZrWidget parent, ZrSizeHandler size, ZrDropHandler drop,
                         ZrContextMenuHandler contextMenu);
ZrWidget CreateRSTreeView(const char* package, const char* popup, const char* widget,
                          ZrWidget parent, const TreeViewCallbacks* data);

// Fills the tree from a choices list (of ForthValue*): a node followed by its children.
TreeViewItem* FillRSTree(TreeView* tree, TreeViewItem* parent, pseq* list);

// A picture canvas showing the named picture ("#<number>": a bitmap resource; any other name a
// file, made a full path); no name, no picture.
ZrWidget CreateNamedPicture(ZrWidget parent, const char* label, int x, int y, int width, int height,
                            int border, int clientEdge, ZrSizeHandler size, ZrDropHandler drop,
                            ZrContextMenuHandler contextMenu);
// The length a field is given: its text length, or minus its width in pixels when that is 0.
int FieldLengthFor(int width, int textLength);

// The shared pictures the picture canvases show: the picture cache registers its load, look-up
// and release (core/piccache.cpp). Unset: a picture canvas shows no picture.
struct RSPictureSource {
    int32_t (*load)(char* name, int32_t kind);
    DibHandle (*get)(char* name, int32_t lower);
    void (*release)(char* name, int32_t lower);
};
void SetRSPictureSource(const RSPictureSource& source);

void SetRSPicture(ZrWidget widget, const char* name);
void SetRSPictureTransparent(ZrWidget widget, int flag);
// The paint callback of picture canvases.
void PaintRSPicture(ZrWidget window, RectValue rect, int last);

// The event handler of picture canvases, the main window's canvas-area repaint; none until the
// drawing window registers it (a canvas that shows no drawing has nothing to repaint).
void SetRSCanvasAreaHandler(ZrEventHandler handler);
