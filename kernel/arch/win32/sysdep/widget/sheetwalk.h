// Private to the sheet's files: the table's dimensions and the walk over the cells in painting
// order that painting, hit tests and the cell rectangle share.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/sheet.h"

// The window properties that mark a scroll bar as set by the sheet (removed with the window).
constexpr const char kSheetVScrollSet[] = "ZrSheetVScrollSet";
constexpr const char kSheetHScrollSet[] = "ZrSheetHScrollSet";

// The owner's dimensions; false while the sheet lacks its size or cell callback.
inline bool SheetDimensions(ZrWidget sheet, SheetInfo* info, int32_t* columns, int32_t* rows)
{
    *columns = 0;
    *rows = 0;
    if (!info->sizeCallback || !info->cellCallback) return false;
    info->sizeCallback(sheet, columns, rows);
    if (*columns < 0) *columns = 0;
    if (*rows < 0) *rows = 0;
    return true;
}

// Columns from the view column, each column's rows from the view row; the first fixed positions
// show the fixed columns and rows instead. One x position per row of a column, starting at 4.
struct SheetWalk {
    SheetWalk(const SheetInfo* info, int32_t, int32_t rows)
        : viewColumn(info->viewColumn),
          viewRow(info->viewRow),
          fixedColumns(info->fixedColumns),
          fixedRows(info->fixedRows),
          x(size_t(rows > 0 ? rows : 0) + size_t(info->viewRow < 0 ? -info->viewRow : 0), 4)
    {
    }
    int ShownColumn(int c) const { return c < viewColumn + fixedColumns ? c - viewColumn : c; }
    int ShownRow(int r) const { return r < viewRow + fixedRows ? r - viewRow : r; }
    int viewColumn, viewRow, fixedColumns, fixedRows;
    std::vector<int> x;
};

// Removes the window's record from the table and hands it to the caller.
SheetInfo* TakeSheetInfo(ZrWidget sheet);

// A text's width and its font's ascent and descent, measured in the font the painter draws with.
struct SheetTextExtentValue {
    int width, ascent, descent;
};
SheetTextExtentValue SheetTextExtent(FontWord font, int size, const char* text);
