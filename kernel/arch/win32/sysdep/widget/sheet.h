// The sheet: the program's grid widget (class zr-sheet). It keeps no cell data: its owner answers
// callbacks for the table's size and, cell by cell, how a cell looks and behaves, at every paint
// and hit test. The sheet lays cells out in columns from the view origin (leading fixed columns
// and rows stay in view), paints them through a memory bitmap, scrolls, selects, presses button
// and check-box cells, edits cells in place and opens the drop-down list of choice cells.
// Not yet: check-box cells have no picture of their own (the owner draws them).
#pragma once

#include <cstdint>
#include <string>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct PixWindowRec;
struct pseq;

enum SheetCellAlign : int32_t {
    SHEET_ALIGN_LEFT = 0,
    SHEET_ALIGN_RIGHT = 1,
    SHEET_ALIGN_CENTRE = 2,
    SHEET_ALIGN_DECIMAL = 3,
};

enum SheetCellKind : int32_t {
    SHEET_CELL_TEXT = 0,
    SHEET_CELL_BUTTON = 1,
    SHEET_CELL_CHOICE = 2,
    SHEET_CELL_CHECK_BOX = 3,
};

typedef void (*SheetButtonCB)(ZrWidget sheet, int column, int row);
typedef void (*SheetChoiceCB)(ZrWidget sheet, const char* title, const char* name);
// Appends SheetChoiceItem records to the list and writes the current entry's name into the buffer.
typedef void (*SheetChoiceListCB)(ZrWidget sheet, pseq* list, char* buffer, int size);

// One cell as the owner describes it; the sheet fills the defaults once per walk and reuses the
// record, so an owner sets every field it uses on every request.
struct SheetCell {
    int32_t width;  // 0: takes no room, never drawn or hit
    int32_t verticalLineType;
    int32_t height;
    int32_t horizontalLineType;
    rgb background;
    rgb textColour;
    int32_t align;
    const char* text;
    int32_t clip;
    int32_t fontSize;
    FontWord font;
    int32_t selectable;
    int32_t current;
    int32_t selected;
    int32_t editable;
    const char* integerPart;
    const char* fractionPart;
    int32_t fractionWidth;
    int32_t kind;
    SheetButtonCB buttonCallback;
    SheetChoiceCB choiceCallback;
    SheetChoiceListCB choiceListCallback;
    int32_t openOnFirstClick;
    int32_t dropDownMinWidth;
    int32_t dropDownMaxWidth;
    int32_t dropDownMinHeight;
    int32_t dropDownMaxListHeight;
    SheetButtonCB checkCallback;
    // Above 0: a left-aligned text wider than this is drawn cut, ending in "...", within it (the
    // cell's tip shows the whole text).
    int32_t ellipsisWidth;
};

typedef void (*SheetSelectCB)(ZrWidget sheet, int column, int row);
typedef int (*SheetActivateCB)(ZrWidget sheet, int column, int row);
typedef void (*SheetReleaseCB)(ZrWidget none, int column, int row);
typedef void (*SheetCellCB)(ZrWidget sheet, int column, int row, SheetCell* cell, int sizesOnly);
typedef void (*SheetSizeCB)(ZrWidget sheet, int32_t* columns, int32_t* rows);
typedef void (*SheetViewCB)(ZrWidget sheet, int column, int row);
typedef void (*SheetDrawCellCB)(ZrWidget sheet, PixWindowRec* px, int column, int row, double x,
                                double y);
// buffer holds kSheetTooltipSize characters.
typedef void (*SheetTooltipCB)(ZrWidget sheet, int column, int row, char* buffer);
// Appends ZrMenuItem records (menu.h) for the cell, or for (-1, -1) outside the cells.
typedef void (*SheetContextMenuCB)(ZrWidget sheet, pseq* items, int column, int row);
typedef void (*SheetBeginEditCB)(ZrWidget sheet, int column, int row);
typedef int (*SheetAcceptEditCB)(ZrWidget sheet, int column, int row, const char* text);
typedef void (*SheetTextChangedCB)(ZrWidget sheet, int column, int row, const char* text);
typedef void (*SheetEndEditCB)(ZrWidget sheet, int column, int row);

constexpr int kSheetTooltipSize = 4000;

struct SheetInfo {
    PixWindowRec* pixwindow;
    RectValue bounds;
    int32_t viewColumn, viewRow;
    int32_t visibleColumns, visibleRows;  // of the last paint
    int32_t fixedColumns, fixedRows;
    int32_t thumbTracking;
    int32_t horizontalScrollBar, verticalScrollBar;
    SheetSelectCB selectCallback;
    SheetActivateCB activateCallback;
    SheetReleaseCB releaseCallback;
    SheetCellCB cellCallback;
    SheetSizeCB sizeCallback;
    SheetViewCB viewCallback;
    SheetDrawCellCB drawCellCallback;
    SheetTooltipCB tooltipCallback;
    SheetContextMenuCB contextMenuCallback;
    ZrWidget edit;
    int32_t editColumn, editRow;
    RectValue editRect;
    SheetBeginEditCB beginEditCallback;
    SheetAcceptEditCB acceptEditCallback;
    SheetTextChangedCB textChangedCallback;
    SheetEndEditCB endEditCallback;
    rgb background;
    int32_t horizontalStep, verticalStep;
    ZrWidget sheet;
    int32_t pooled;  // the pixel-window pool holds the pixel window (else the record does)
};

// The pressable area of the last selected button or choice cell, shared by all sheets.
struct SheetPressState {
    RectValue rect;
    PointValue cell;  // column in x, row in y
    int32_t valid;
    int32_t down;
};

// ---- Records, creation and callbacks ----
void ZrInitSheets();
void ZrDeleteAllSheets();
SheetInfo* ZrGetSheetInfo(ZrWidget sheet);
void DeleteZrSheet(SheetInfo* record);
void InitSheetCell(SheetCell* cell);

ZrWidget ZrCreateSheet(ZrWidget parent, int x, int y, int width, int height, int horizontalScroll,
                       int verticalScroll);
ZrWidget ZrCreateVScrollSheet(ZrWidget parent, int x, int y, int width, int height);
void ZrRegisterSheetCallbacks(ZrWidget sheet, SheetSelectCB select, SheetActivateCB activate,
                              SheetReleaseCB release, SheetCellCB cell, SheetSizeCB size,
                              SheetViewCB view, SheetDrawCellCB drawCell);
void ZrRegisterSheetCallbacks(ZrWidget sheet, SheetBeginEditCB beginEdit,
                              SheetAcceptEditCB acceptEdit, SheetTextChangedCB textChanged,
                              SheetEndEditCB endEdit);
void ZrRegisterSheetCallbacks(ZrWidget sheet, SheetTooltipCB tooltip,
                              SheetContextMenuCB contextMenu);

// ---- Operations ----
void ZrSetSheetFixedColumns(ZrWidget sheet, int n);
void ZrSetSheetFixedRows(ZrWidget sheet, int n);
void ZrSetSheetThumbTracking(ZrWidget sheet, int flag);
void ZrAutoSizeSheet(ZrWidget sheet, int columns, int rows);
int ZrAutoSizeSheetToHeight(ZrWidget sheet, int columns, int maxHeight);
int ZrGetSheetInnerWidth(ZrWidget sheet);
int ZrGetSheetFrameWidth(ZrWidget sheet, int columns);
int ZrGetDefaultSheetFrameWidth(int columns);
void ZrSheetViewStart(ZrWidget sheet, int* column, int* row);
void ZrSetSheetViewStart(ZrWidget sheet, int column, int row);
int ZrGetSheetVisibleColumns(ZrWidget sheet);
int ZrGetSheetVisibleRows(ZrWidget sheet);
ZrWidget ZrGetSheetEdit(ZrWidget sheet);
void ZrClearSheet(ZrWidget sheet);
void ZrSelectSheet(ZrWidget sheet, int column, int row);
void ZrActivateSheetCell(ZrWidget sheet, int column, int row);
void ZrRepaintSheet(ZrWidget sheet);
// The sheet's half of ZrUpdateScrollBar (pnllist.h), which serves both kinds of list.
void UpdateSheetScrollBars(ZrWidget sheet);
void ViewStartXAdjustToBound(ZrWidget sheet, int oldColumn);
void ViewStartYAdjustToBound(ZrWidget sheet, int oldRow);
void ViewStartXAdjustToCurrentX(ZrWidget sheet, int column);
void ViewStartYAdjustToCurrentY(ZrWidget sheet, int row);
RectValue GetSheetCellRect(ZrWidget sheet, SheetInfo* record, int column, int row);
// The texts the clipboard copies get: cells joined by tabs, rows ended by "\r\n".
std::string SheetText(ZrWidget sheet);
std::string SheetViewText(ZrWidget sheet, int withHeader);
void ZrCopySheetToClipboard(ZrWidget sheet);
void ZrCopySheetViewToClipboard(ZrWidget sheet, int withHeader);

// ---- Painting ----
void PaintSheet(ZrWidget sheet);
SheetPressState* ZrSheetPressState();

// ---- Interaction ----
// The cell under a point of the client area and its content rectangle; (-1, -1) for none. The
// loose form also hits cells that are not selectable.
struct SheetHit {
    int column, row;
    RectValue rect;
};
SheetHit SheetCellAtPoint(ZrWidget sheet, int x, int y);
SheetHit SheetCellAtPointLoose(ZrWidget sheet, int x, int y, SheetCell* cell);
void ClickSheetCell(ZrWidget sheet, int column, int row, RectValue rect);
void ScrollSheetByWheel(ZrWidget sheet, int wheel);
void ShowSheetContextMenu(ZrWidget sheet, int x, int y);
void SheetTooltipText(ZrWidget sheet, char* text, FontWord* font, int32_t* size, RectValue* rect,
                      int32_t* keepOnScreen, int32_t* hideOnHover, int32_t* useWidgetFont);

// ---- In-place editing ----
void BeginSheetEdit(ZrWidget sheet, SheetInfo* record, double x, double y, double width,
                    double height, int column, int row);
void EndSheetEdit(ZrWidget sheet);
int AcceptSheetEdit(ZrWidget sheet);
void SheetEditMoveDown(ZrWidget sheet);
void SheetEditMoveUp(ZrWidget sheet);
void SheetEditMoveRight(ZrWidget sheet);
void SheetEditMoveLeft(ZrWidget sheet);
void ZrSetSheetEdit(ZrWidget edit, const char* text);

// ---- The choice drop-down ----
// An entry of a choice cell's list; an entry with a sub-list is a group heading. Its texts are
// malloc'd; the sheet frees the entries, their texts and sub-lists once the list is shown.
struct SheetChoiceItem {
    char* title;
    char* name;  // the entry's key, or null
    pseq* subList;
};
SheetChoiceItem* NewSheetChoiceItem(const char* title, const char* name, pseq* subList);

struct TreeView;
struct TreeViewItem;
// The open drop-down: one at a time for all sheets.
struct SheetDropDown {
    ZrWidget sheet;
    ZrWidget window;
    SheetInfo* info;
    TreeView* tree;
    RectValue cellRect;
    SheetCell cell;  // as it was at opening, its font 2 larger and without its text
};

void OpenSheetChoiceDropDown(ZrWidget sheet, RectValue rect, const SheetCell* cell);
ZrWidget ZrCreateSheetChoiceDropDown(ZrWidget sheet, SheetInfo* record, RectValue rect,
                                     const SheetCell* cell);
void CloseSheetDropDown();
// Closes the open drop-down when it belongs to the sheet (the sheet is going).
void CloseSheetDropDownOf(ZrWidget sheet);
SheetDropDown* ZrGetSheetDropDown();
TreeViewItem* FillChoiceTree(TreeView* tree, TreeViewItem* parent, TreeViewItem* found,
                             const char* currentName, pseq* list);
void SheetDropDownSelect(TreeViewItem* item, int cause);
