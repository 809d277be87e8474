// Widgets laid out without a layout script: one constructor per kind with position, size and
// options as arguments; the context menu of sheet cells; the main window; and three shared values
// (the screen's pixels per metre, the double-click time, the margin of toolbox fields).
#pragma once

#include <cstdint>

#include "kernel/rswidget/rswidget.h"

void InitScreenPixelsPerMetre();
double GetScreenPixelsPerMetreX();
double GetScreenPixelsPerMetreY();
void PutTimeClick2(int32_t milliseconds);
int32_t GetTimeClick2();
// 1 on a small screen (narrower than 850 pixels), else 2.
int GetFieldMargin();
// The screen width that decides it; the main window registers its own, else the system's.
typedef int (*ScreenWidthFn)();
void SetSmallScreenSource(ScreenWidthFn width);

// Appends ZrMenuItem records for the cell; a sub-menu's items follow the item that carries it and
// name that sub-menu's record as their menu.
typedef void (*CellMenuFillFn)(ZrWidget widget, pseq* items, int column, int row);
void ShowCellContextMenu(ZrWidget widget, int x, int y, int column, int row, CellMenuFillFn fill);

ZrWidget CreateMainWindow(int width, int height, const char* title, const char* iconName,
                          void (*destroy)(), void* ignored, void* ignored2);

ZrWidget CreatePopup(ZrWidget parent, ZrPopupShowCB show, ZrPopupCloseCB close, int positionMode,
                     ZrPopupResizeCB resize, ZrPopupSizingCB value, int width, int height,
                     const char* title, int x, int y, int resizable, int maximizeBox,
                     int minimizeBox, int statusWindow, int minW, int maxW, int minH, int maxH);
ZrWidget CreateControl(ZrWidget parent, ZrRepaintHandler handler, ZrSizeHandler handlerData, int x,
                       int y, int width, int height, const char* colour, int stdCmap, int border);
ZrWidget CreateContainer(ZrWidget parent, ZrContainerPaintCB data, int x, int y, int width,
                         int height, const char* label);
ZrWidget CreateDivider(ZrWidget parent, int bold, int x, int y, int width, const char* label,
                       const char* colour);
ZrWidget CreateMessage(ZrWidget parent, int x, int y, const char* label, const char* colour);
ZrWidget CreateStyledMessage(ZrWidget parent, int bold, int x, int y, const char* label,
                             const char* colour);
ZrWidget CreateHyperLink(ZrWidget parent, int x, int y, const char* title, const char* label,
                         const char* link, int bold, int above);
ZrWidget CreateButton(ZrWidget parent, ZrButtonCB press, int x, int y, const char* label,
                      int defaultItem, int cancelItem, const char* colour);
ZrWidget CreateSheet(ZrWidget parent, int columns, int rows, int fixedColumns, int fixedRows,
                     int thumbTracking, int horizontalScroll, int verticalScroll,
                     const RSSheetCallbacks* callbacks, int x, int y, int width, int height);
ZrWidget NewMenuHandle();
ZrWidget CreateRenderCanvas(ZrWidget parent, ZrRenderPaintFn paint, ZrRenderSizeFn size,
                            ZrRenderContextMenuFn handler, int x, int y, int width, int height,
                            int border);
ZrWidget CreateSetting(ZrWidget parent, ZrSettingSelectCB select, int x, int y, const char* label,
                       int exclusive, int vertical, int above, int rows);
ZrWidget CreateCheckBox(ZrWidget parent, ZrCheckBoxSelectCB change, int x, int y, const char* label,
                        int exclusive, int vertical, int above, const char* colour);
// Fields: a text length of 0 passes minus the width (pixels).
ZrWidget CreateTxtField(ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change, void* data,
                        int x, int y, int width, int textLength, const char* label, int above,
                        int readOnly, const char* colour, int echo);
ZrWidget CreateMultiLineTxtField(ZrWidget parent, int hScroll, int vScroll, ZrTextFieldCB accept,
                                 ZrTextFieldCB change, void* data, int x, int y, int width,
                                 int textLength, int height, const char* label, int above,
                                 int readOnly, const char* colour);
ZrWidget CreateNumField(ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change, void* data,
                        int x, int y, int width, int textLength, const char* label, int above,
                        int readOnly, int minimum, int maximum, const char* colour);
ZrWidget CreateDistField(ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change,
                         ZrTextFieldFocusCB focus, int x, int y, int width, int textLength,
                         const char* label, int above, int readOnly, int minimum, int maximum,
                         const char* colour);
ZrWidget CreateSlider(ZrWidget parent, ZrSliderCB drag, ZrSliderCB change, int x, int y,
                      const char* label, int minimum, int maximum, int value, int width, int ticks,
                      const char* colour, int vertical, int showValue, int showMaxMin);
ZrWidget CreateDropDownListBox(ZrWidget parent, ZrComboBoxSelectCB select, int x, int y, int width,
                               int height);
ZrWidget CreateTabControl(ZrWidget parent, ZrTabSelectCB select, int x, int y, int width,
                          int height);
// A null or empty name gives no picture.
ZrWidget CreatePicture(int border, int clientEdge, ZrWidget parent, ZrSizeHandler size,
                       ZrDropHandler drop, ZrContextMenuHandler contextMenu, const char* name,
                       int x, int y, int width, int height);
ZrWidget CreateBorderedPicture(int clientEdge, ZrWidget parent, ZrSizeHandler size,
                               ZrDropHandler drop, ZrContextMenuHandler contextMenu,
                               const char* name, int x, int y, int width, int height);
ZrWidget CreateTreeView(ZrWidget parent, const TreeViewCallbacks* data, int x, int y, int width,
                        int height, int flag, TreeView** outTree);
