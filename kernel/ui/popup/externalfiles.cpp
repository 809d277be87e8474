// The external files dialog.
#include "kernel/ui/popup/externalfiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/layer.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"

// Lists a drawing's outside files in a six-column sheet, sorts them when a header is clicked,
// opens the settings behind a file and starts an archive. Widgets are looked up by name on each
// use, while the rows come from one shared list that is filled when the popup is shown and emptied
// when it closes. The sheet pulls its contents through callbacks, with row 0 as the header and row
// r showing entry r - 1. Column widths build on the texts measured by the fill, so the order is
// fill, reset widths, compute widths, repaint.
ZR_SOURCE_NAME("kernel/ui/popup/externalfiles");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "ExternalFiles";
constexpr int32_t kColumns = 6;
constexpr double kFontHeight = 11;
constexpr const char* kHeaders[kColumns] = {
    "ExternalFilesFileName",   "Size", nullptr, nullptr, "ExternalFilesPath",
    "ExternalFilesChangeLabel"};

// A positive entry is a fixed width, 0 is a column that takes no room, and -1 marks a width that
// ComputeWidths works out and GetColWidth looks up.
int32_t gWidths[kColumns] = {-1, 60, 0, 0, -1, 60};
int32_t gComputedName = 0, gComputedPath = 0;
int gPressedColumn = -1, gPressedRow = -1;
// Backs the text pointer that SheetCellOf hands out, so a cell's text holds until the next file
// cell is asked for.
std::string gCellText;

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Text(const char* key) { return GetRs(kPkg, key); }
FontWord SheetFont() { return MakeFont(4, 0, 0); }

// Measures in the same font and height that SheetCellOf gives its cells, so the results can be
// used as column widths. A null text measures as empty.
double TextWidth(const char* text)
{
    double width = 0;
    ScrnTextWidthUnrotated(kFontHeight, SheetFont(), text ? text : "", &width);
    return width;
}

// Returns a copy, since the CStr that GetName fills ends with this function.
std::string NameOf(CExternalFile* f)
{
    CStr name;
    f->GetName(name);
    return static_cast<const char*>(name);
}

std::string SizeText(CExternalFile* f)
{
    char text[220];
    ExternalFileSizeText(f, text, sizeof text);
    return text;
}

// Takes the size column's width from the last fill. After another fill this has to run again
// before ComputeWidths, or the old width stays in use.
void ResetWidths()
{
    const int32_t initial[kColumns] = {-1, GetExternalFileList().sizeWidth, 0, 0, -1, 60};
    std::copy(std::begin(initial), std::end(initial), gWidths);
}

// The name and path columns share what the fixed ones leave: the name at most three quarters.
void ComputeWidths()
{
    ZrWidget control = Find("Control");
    ZrWidget sheet = Find("FilesSheet");
    if (!control || !sheet) return;
    // n counts the columns that take room: those with a fixed width and the two computed ones.
    int32_t fixed = 0, n = 0;
    for (int32_t w : gWidths) {
        if (w > 0) fixed += w;
        if (w > 0 || w == -1) n++;
    }
    const int32_t scrollBar = 16;
    // With a control 430 wide, the sheet at x 10 and a size column of 60, fixed is 120 and n is 4,
    // so free is 430 - 20 - 120 - 41 = 249. The name then gets at most 186, and a measured name
    // width of 60 leaves 189 for the path.
    const int32_t free =
        ZrGetWidgetWidth(control) - 2 * ZrGetWidgetX(sheet) - fixed - (4 + 6 * n + scrollBar - 3);
    if (free > 0) {
        gComputedName = std::min(GetExternalFileList().nameWidth, 3 * free / 4);
        gComputedPath = free - gComputedName;
    } else {
        gComputedName = gComputedPath = 0;
    }
}

// Places everything from the control's size. When built is true the control and then the window
// shrink to fit their contents; otherwise the control first takes the window's client size and the
// contents follow it. Nothing is moved while one of the four widgets is missing.
void Layout(bool built)
{
    ResetWidths();
    ZrWidget control = Find("Control");
    ZrWidget close = Find("CloseBTN");
    ZrWidget save = Find("SaveBTN");
    ZrWidget sheet = Find("FilesSheet");
    if (!control || !close || !save || !sheet) return;
    if (!built) {
        ZrWidget window = Find("Window");
        ZrSetWidgetSize(control, ZrGetWidgetClientWidth(window), ZrGetWidgetClientHeight(window));
    }
    ComputeWidths();
    // The right margin equals the sheet's left one. Close has to be placed before Save and the
    // sheet, as both are positioned from it.
    ZrSetWidgetPos(close, ZrGetWidgetWidth(control) - ZrGetWidgetX(sheet) - ZrGetWidgetWidth(close),
                   ZrGetWidgetHeight(control) - ZrGetWidgetHeight(close) - 6);
    ZrSetWidgetPos(save, ZrGetWidgetX(close) - 6 - ZrGetWidgetWidth(save), ZrGetWidgetY(close));
    ZrAutoSizeSheetToHeight(sheet, kColumns, ZrGetWidgetY(close) - 12 - ZrGetWidgetY(sheet));
    if (built) {
        ZrAutoSizeWidget(control, 6);
        ZrAutoSizePopup(Find("Window"));
    }
    ZrRepaintSheet(sheet);
}

// ---- Sheet ----

void SheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = kColumns;
    *rows = GetExternalFileList().Count() + 1;
}

// GetAt gives null for the header row and past the end, so a press there edits nothing. The redraw
// is flushed in either case when there is a current view.
void ShowFile(ZrWidget, int, int row)
{
    if (CExternalFile* f = GetExternalFileList().GetAt(row)) f->EditExternalFile();
    if (View* view = GetCurView()) FlushRedraw(view);
}

// Sets defaults for a plain left-aligned text cell, then overrides them for the header row or by
// column. Columns 2 and 3 keep the empty text.
void SheetCellOf(ZrWidget, int column, int row, SheetCell* cell, int)
{
    cell->width = ExternalFiles::GetColWidth(column);
    cell->height = 16;
    cell->fontSize = 11;
    cell->font = SheetFont();
    cell->textColour = MakeRgbKind(RgbKindForeground);
    cell->background = MakeRgb(255, 255, 255);
    cell->selectable = 1;
    cell->editable = 0;
    cell->current = 0;
    cell->kind = SHEET_CELL_TEXT;
    cell->align = column == 1 ? SHEET_ALIGN_RIGHT : SHEET_ALIGN_LEFT;
    cell->text = "";
    if (row == 0) {
        cell->verticalLineType = cell->horizontalLineType = 1;
        cell->background = MakeRgbKind(RgbKindNone);
        cell->clip = 1;
        cell->text =
            column >= 0 && column < kColumns && kHeaders[column] ? Text(kHeaders[column]) : "";
        return;
    }
    cell->verticalLineType = cell->horizontalLineType = 0;
    CExternalFile* f = GetExternalFileList().GetAt(row);
    if (!f) return;
    switch (column) {
    case 0:
        gCellText = NameOf(f);
        break;
    case 1:
        gCellText = SizeText(f);
        break;
    case 4:
        gCellText = MakeAbsolutePath(f->path);
        break;
    case 5:
        gCellText = "...";
        cell->kind = SHEET_CELL_BUTTON;
        cell->buttonCallback = &ShowFile;
        cell->background = ZrGetBtnFaceColor();
        // Draws the button pressed when CellSelected last recorded this very cell.
        cell->selected = column == gPressedColumn && row == gPressedRow ? 1 : 0;
        break;
    default:
        return;
    }
    cell->text = gCellText.c_str();
}

void CellSelected(ZrWidget sheet, int column, int row)
{
    if (row == 0) {
        // Sorting can put another file in the remembered row, so the pressed cell is forgotten
        // first.
        gPressedColumn = gPressedRow = -1;
        GetExternalFileList().ClickHeader(column);
        ZrRepaintSheet(sheet);
        return;
    }
    gPressedColumn = column;
    gPressedRow = row;
}

// The direction arrow in the sort column's header.
void PaintArrow(ZrWidget, PixWindowRec* px, int column, int row, double x, double y)
{
    const CExternalFileList& list = GetExternalFileList();
    if (row != 0 || column != list.sortColumn) return;
    // The header key is never null here as long as sortColumn is set through ClickHeader, which
    // accepts just columns that have one.
    double w = TextWidth(Text(kHeaders[column]));
    if (column == 1) w = -w;
    const int n = static_cast<int>(std::floor(w + 0.5));
    const int width = ExternalFiles::GetColWidth(column);
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    // The arrow goes after a left-aligned title and before the right-aligned size title. A title
    // 40 wide gives cx + 47 in the name column; a title 20 wide in a size column of 60 gives cx +
    // 26.
    int d = column == 1 ? cx + width - 14 + n : cx + n + 7;
    // Keeps the arrow inside a narrow column: with width 60 and a title of 70, d would be cx + 77
    // and becomes cx + 53.
    if (cx + width < d + 7)
        d = cx + width - 7;
    else if (d < cx)
        d = cx + 1;
    const rgb shadow = ZrGetBtnShadowColor(), light = ZrGetBtnHighlightColor();
    // Ascending points up with its tip at cy + 5, descending points down with its tip at cy + 13.
    // Each is drawn as a shadow line and a light line, which gives a raised look.
    if (list.ascending) {
        ScrnSetPx2(px, 1, shadow);
        ScrnAddPolyLineXY(d - 1, cy + 12);
        ScrnAddPolyLineXY(d + 3, cy + 5);
        ScrnPolyLine(px);
        ScrnSetPx2(px, 1, light);
        ScrnAddPolyLineXY(d + 3, cy + 5);
        ScrnAddPolyLineXY(d + 7, cy + 12);
        ScrnAddPolyLineXY(d - 1, cy + 12);
        ScrnPolyLine(px);
    } else {
        ScrnSetPx2(px, 1, shadow);
        ScrnAddPolyLineXY(d + 4, cy + 13);
        ScrnAddPolyLineXY(d, cy + 6);
        ScrnAddPolyLineXY(d + 8, cy + 6);
        ScrnPolyLine(px);
        ScrnSetPx2(px, 1, light);
        ScrnAddPolyLineXY(d + 8, cy + 6);
        ScrnAddPolyLineXY(d + 4, cy + 13);
        ScrnPolyLine(px);
    }
}

void Tooltip(ZrWidget, int column, int row, char* buffer)
{
    buffer[0] = '\0';
    if (column == 5 && row >= 1) mSafeStrCpyN(buffer, 200, Text("ExternalFilesOpenSettingTooltip"));
}

// ---- Buttons and callbacks ----

int SavePressed(ZrWidget)
{
    CreatePkgArchive(GetMainPkgName());
    return 0;
}

int ClosePressed(ZrWidget)
{
    GetExternalFileList().Clear();
    return 1;
}

// The fill has to come before the layout, which takes its column widths from the measured texts.
void Shown(ZrWidget)
{
    GetExternalFileList().Fill();
    gPressedColumn = gPressedRow = -1;
    Layout(false);
}

// The list does not own its files, so its pointers are dropped when the popup goes away instead of
// being kept while hidden.
int Closing(ZrWidget)
{
    GetExternalFileList().Clear();
    return 1;
}

void Resized(ZrWidget, int, int) { Layout(false); }

void BuildExternalFiles()
{
    // A new window lists nothing until it is shown; what an old one listed may be gone.
    GetExternalFileList().Clear();
    if (!GetRSPkgParent("ZRExternalFiles")) PutPopupRSPkg(kPkg, kPopup);
    // Registers the function that builds the popup anew at a given position on a reload.
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenExternalFiles);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, &Closing, 1, &Resized, nullptr,
                    450, 320, Text("ExternalFilesTitle"), 0, 0, 1, 0, 0, 0, 450, 0, 300, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 430, 280, nullptr, 0, 0);
    Put("Control", control);
    RSSheetCallbacks callbacks {};
    callbacks.select = &CellSelected;
    callbacks.cell = &SheetCellOf;
    callbacks.size = &SheetSize;
    callbacks.drawCell = &PaintArrow;
    callbacks.tooltip = &Tooltip;
    Put("FilesSheet",
        CreateSheet(control, kColumns, 0, 0, 1, 1, 0, 1, &callbacks, 10, 10, 400, 200));
    Put("SaveBTN", CreateButton(control, &SavePressed, 10, 240, Text("SaveArchiveButtonLabel"), 1,
                                0, nullptr));
    Put("CloseBTN", CreateButton(control, &ClosePressed, 200, 240, Text("Close"), 0, 0, nullptr));
    // Comes after the widgets are registered, because Layout finds them by name and gives up if
    // one is missing.
    Layout(true);
}

}  // namespace

// ---- The list ----

CExternalFileList& GetExternalFileList()
{
    static CExternalFileList list;
    return list;
}

// Equal sizes or paths fall through to the name, in the same direction. Two files of the same size
// named a and b show as b, a when descending. Full equality gives false both ways, which the sort
// requires of its comparison. Names compare byte by byte, so Z comes before a.
bool CExternalFileList::Before(CExternalFile* a, CExternalFile* b) const
{
    if (sortColumn == 1) {
        const int64_t sa = a->GetFileSize(), sb = b->GetFileSize();
        if (sa != sb) return ascending ? sa < sb : sa > sb;
    } else if (sortColumn == 4) {
        const int c = std::strcmp(a->path, b->path);
        if (c != 0) return ascending ? c < 0 : c > 0;
    }
    const int c = std::strcmp(NameOf(a).c_str(), NameOf(b).c_str());
    return ascending ? c < 0 : c > 0;
}

// A stable sort keeps files that compare equal in their previous order.
void CExternalFileList::Sort()
{
    std::stable_sort(files_.begin(), files_.end(),
                     [this](CExternalFile* a, CExternalFile* b) { return Before(a, b); });
}

void CExternalFileList::ClickHeader(int32_t column)
{
    // Other columns return before any state changes, so sortColumn stays one that Before and
    // PaintArrow handle.
    if (column != 0 && column != 1 && column != 4) return;
    if (column == sortColumn) {
        ascending = !ascending;
    } else {
        sortColumn = column;
        ascending = true;
    }
    Sort();
}

void CExternalFileList::Fill()
{
    files_.clear();
    ListExternalFilesInUse(files_);
    // Both widths start at 60 as a minimum and grow to the widest text plus 5, with fractions cut
    // off: a text of 82.6 gives 87, one of 50 leaves 60.
    nameWidth = sizeWidth = 60;
    if (files_.empty()) return;
    Sort();
    for (CExternalFile* f : files_) {
        nameWidth = std::max(nameWidth, static_cast<int32_t>(TextWidth(NameOf(f).c_str()) + 5));
        sizeWidth = std::max(sizeWidth, static_cast<int32_t>(TextWidth(SizeText(f).c_str()) + 5));
    }
}

CExternalFile* CExternalFileList::GetAt(int32_t row) const
{
    return row >= 1 && row <= Count() ? files_[static_cast<size_t>(row - 1)] : nullptr;
}

void ExternalFileSizeText(CExternalFile* file, char* buffer, int size)
{
    char number[201];
    if (SNPrintDecimal(number, sizeof number, static_cast<double>(file->GetFileSize()), 0, 1, 0) <
        0)
        ZR_ERROR("ERROR", "mSafeSPrintDecimal: buffer overwrite, size %d written '%s'",
                 static_cast<int>(sizeof number), number);
    mSafeSPrintfN(buffer, static_cast<size_t>(size), "%s KB", number);
}

// Resolves the -1 entries to the computed widths. A column out of range gets 0, and the error is
// raised for developers alone.
int32_t ExternalFiles::GetColWidth(int32_t column)
{
    if (column < 0 || column >= kColumns) {
        if (IsDeveloper())
            ZR_ERROR("ERROR", "ExternalFiles::GetColWidth col out of bounds %d [0,%d]", column,
                     kColumns - 1);
        return 0;
    }
    if (gWidths[column] >= 0) return gWidths[column];
    if (column == 0) return gComputedName;
    if (column == 4) return gComputedPath;
    if (IsDeveloper())
        ZR_ERROR("ERROR", "%s",
                 "Ostravend has produced an error that should be logically impossible");
    return 0;
}

void OpenExternalFiles()
{
    if (!Find("Window")) BuildExternalFiles();
    ZrPopupShow(Find("Window"));
}

// Builds a new window even if one exists. The given size is ignored, since Layout fits the window
// to its contents.
void ReopenExternalFiles(double x, double y, float, float)
{
    BuildExternalFiles();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

// A hidden popup needs no work here, because Shown fills the list when it next appears.
void UpdateExternalFiles()
{
    ZrWidget window = Find("Window");
    if (!window || !ZrIsPopupVisible(window)) return;
    GetExternalFileList().Fill();
    ResetWidths();
    ComputeWidths();
    ZrRepaintSheet(Find("FilesSheet"));
}
