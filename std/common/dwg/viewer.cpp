// The window of the imported drawings' layers, from the drawing's exchange model.
#include "std/common/dwg/viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/sheetwalk.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/model.h"

namespace {

// Shows the layers of the drawing's exchange model as a sheet, one row per layer below a header
// row, and lets clicks switch a layer's flags. Nothing is copied from the model: the sheet's
// callbacks ask for the row count and for each cell's text and colour when they are called, so a
// repaint is enough to show a change. A click goes from the sheet's select callback to the public
// click function, which alters the layer, marks the drawing modified and redraws the blocks. The
// selected row is kept here as one shared number, and the widgets are found again by their
// registered names.
constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "DwgGlobalDataViewer";
constexpr int kColumns = 7;
constexpr int kWidths[kColumns] = {20, 160, 50, 40, 40, 40, 40};
// The headers' resource texts (the row number's "#" has none).
constexpr const char* kHeaders[kColumns] = {nullptr,       "DwgLayersName",   "DwgLayersHandle",
                                            "DwgLayersOn", "DwgLayersLocked", "DwgLayersRef",
                                            "DwgLayers3D"};
constexpr int kColumn3D = 6;
// The layer's colour swatch, from the name cell's corner.
constexpr int kSwatchX = 148;

const char* Flag(bool set) { return GetRs(kPkg, set ? "DwgLayersTrue" : "DwgLayersFalse"); }

// The columns whose cells act as switches; ClickGlobalDwgLayerCell must have a branch for each of
// them, and it marks the drawing modified on the strength of this test.
bool IsSwitchColumn(int column) { return column == 3 || column == 4 || column == kColumn3D; }

// The row of the last click, -1 before the first one. It is a row number and not a layer, so it
// stays on the same line when the model's layers change.
int32_t gSelectedRow = -1;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

// The column's width, wider where its bold header needs more to keep a gap on both sides (the
// German headers); measured again only when a header's text changes.
int ColumnWidth(int column)
{
    // The sheet may ask about a column outside the table; width 0 keeps the arrays below from
    // being read out of range.
    if (column < 0 || column >= kColumns) return 0;
    static std::string measured[kColumns];
    static int widths[kColumns] = {};
    const char* header = kHeaders[column] ? GetRs(kPkg, kHeaders[column]) : "";
    if (!header) header = "";
    // A width of 0 means not measured yet, which also covers the number column, whose header is
    // the empty text here. With a least width of 50, a header 61.3 wide gives 62 + 8 = 70, while
    // one 30 wide leaves the 50.
    if (widths[column] == 0 || measured[column] != header) {
        measured[column] = header;
        const double text = SheetTextExtent(MakeFont(4, 1, 0), 11, header).width;
        widths[column] = std::max(kWidths[column], static_cast<int>(std::ceil(text)) + 8);
    }
    return widths[column];
}

// Fills in one cell for the sheet. Layout fields are set on each call, text and colours only when
// the cell is to be painted.
void Cell(ZrWidget, int column, int row, SheetCell* cell, int sizeOnly)
{
    // The one buffer serves all cells, so a cell's text holds only until the next call that is not
    // for size alone.
    static char text[300];
    cell->width = ColumnWidth(column);
    cell->height = 18;
    cell->fontSize = 11;
    cell->font = MakeFont(4, row == 0 ? 1 : 0, 0);
    // Centred, so that neighbouring headers keep a gap between them.
    cell->align = column == 1 ? SHEET_ALIGN_LEFT : SHEET_ALIGN_CENTRE;
    // A long name ends before its colour swatch; its tip shows it whole.
    cell->ellipsisWidth = column == 1 && row > 0 ? kSwatchX - 2 : 0;
    // Columns 1 and 2 can be selected too: a click there moves the highlight but switches nothing.
    // The header row and the reference count are left out.
    cell->selectable = ((column >= 0 && column <= 4) || column == kColumn3D) && row >= 1;
    cell->selected = 0;
    cell->current = 0;
    cell->editable = 0;
    // For measuring, the fields above suffice; the text buffer keeps what the last painted cell
    // put there.
    if (sizeOnly) return;
    // Emptied first, so that the handle column and a row without a layer show a blank cell and not
    // the previous cell's text.
    text[0] = 0;
    cell->text = text;
    // The highlight compares with the row set by the last click; the test for row > 0 keeps the
    // header out of it.
    cell->background = row == gSelectedRow && row > 0 ? MakeRgb(185, 201, 219) : GetIndexColor(3);
    cell->textColour = MakeRgbKind(1);
    if (row == 0) {
        cell->background = GetIndexColor(0);
        if (column >= 0 && column < kColumns)
            std::snprintf(text, sizeof text, "%s",
                          kHeaders[column] ? GetRs(kPkg, kHeaders[column]) : "#");
        return;
    }
    const CLayer* layer = GetGlobalDwgLayerByRow(row);
    if (!layer) return;
    const rgb yes = MakeRgb(0, 255, 0), no = MakeRgb(255, 0, 0);
    switch (column) {
    case 0:
        std::snprintf(text, sizeof text, "%d", row);
        break;
    case 1:
        std::snprintf(text, sizeof text, "%s", layer->GetName());
        break;
    case 3:
        std::snprintf(text, sizeof text, "%s", Flag(layer->IsOn()));
        cell->textColour = layer->IsOn() ? yes : no;
        break;
    case 4:
        std::snprintf(text, sizeof text, "%s", Flag(layer->IsLocked()));
        cell->textColour = layer->IsLocked() ? yes : no;
        break;
    case 5:
        // A layer nothing was ever put on keeps an uncounted -1: it holds nothing.
        std::snprintf(text, sizeof text, "%d", std::max(0, int(layer->GetRefCount())));
        break;
    case kColumn3D:
        std::snprintf(text, sizeof text, "%s", Flag(layer->IsShow3d()));
        cell->textColour = layer->IsShow3d() ? yes : no;
        break;
    default:
        break;
    }
}

void Size(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = kColumns;
    *rows = CountGlobalDwgLayers() + 1;
}

// The whole sheet is repainted, because a click changes both the newly selected row and the one
// that loses its highlight.
void Select(ZrWidget sheet, int column, int row)
{
    ClickGlobalDwgLayerCell(column, row);
    if (sheet) ZrRepaintSheet(sheet);
}

// The layer's colour beside its name.
void AfterPaint(ZrWidget, PixWindowRec* px, int column, int row, double x, double y)
{
    // The header needs no test of its own: row 0 has no layer, so nothing is painted there.
    if (column != 1) return;
    if (const CLayer* layer = GetGlobalDwgLayerByRow(row))
        ScrnFillRect(px, x + kSwatchX, y + 4, 10.0, 12.0, layer->GetColor().GetRgb());
}

int PressClose(ZrWidget) { return 1; }

void CopySheet()
{
    if (ZrWidget sheet = W("LayerSheet")) ZrCopySheetToClipboard(sheet);
}

// The sheet's text onto the clipboard, for the developer's notes.
void SheetMenu(ZrWidget, pseq* items, int, int)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "DwgGlobalDataViewerCopy",
                                    GetRs(kPkg, "DwgGlobalDataViewerCopy"), "", "", 1, 0, 0,
                                    &CopySheet, nullptr));
}

// Creates the window and registers each widget by name, which is how W finds it later. The order
// of the steps matters, since each size is taken from the widgets made before it.
void Build()
{
    // The resource name is entered only once, although Build can run again when the popup is
    // reopened through the reload hook.
    if (!GetRSPkgParent("ZRDwgGlobalDataViewer")) PutRSPkg("ZRDwgGlobalDataViewer", kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenPopup<W, Build>);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), nullptr, nullptr, 1, nullptr, nullptr, 300,
                    300, GetRs(kPkg, "DwgGlobalDataViewerTitle"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put("Control", control);
    RSSheetCallbacks callbacks {};
    callbacks.cell = &Cell;
    callbacks.size = &Size;
    callbacks.select = &Select;
    callbacks.drawCell = &AfterPaint;
    callbacks.contextMenu = &SheetMenu;
    ZrWidget sheet =
        CreateSheet(control, kColumns, 12, 0, 1, 1, 0, 1, &callbacks, 10, 10, 100, 100);
    Put("LayerSheet", sheet);
    // The sheet must have its final size before the close button is placed, as the button is
    // aligned with the sheet's right edge, 12 below its bottom. The control is then sized around
    // both, and the window last.
    ZrAutoSizeSheet(sheet, kColumns, 12);
    ZrWidget close = CreateButton(control, &PressClose, 0, 0, GetRs(kPkg, "Close"), 0, 1, nullptr);
    Put("CloseButton", close);
    ZrSetWidgetPos(close, ZrGetWidgetRight(sheet) - ZrGetWidgetWidth(close),
                   ZrGetWidgetDown(sheet) + 12);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

int32_t CountGlobalDwgLayers()
{
    const CRoot* model = GetDwgModel(false);
    return model ? int32_t(model->GetLayers().size()) : 0;
}

// Row 1 is the first entry of the table, so row n is reached by n - 1 steps from the start. The
// layer still belongs to the model.
CLayer* GetGlobalDwgLayerByRow(int32_t row)
{
    const CRoot* model = GetDwgModel(false);
    if (!model || row < 1 || row > int32_t(model->GetLayers().size())) return nullptr;
    return std::next(model->GetLayers().begin(), row - 1)->second;
}

int32_t ClickGlobalDwgLayerCell(int32_t column, int32_t row)
{
    // The row is stored before anything is checked, so a click on a name or a handle highlights
    // its row although the function then returns -1.
    gSelectedRow = row;
    CLayer* layer = GetGlobalDwgLayerByRow(row);
    if (!layer || (column != 0 && !IsSwitchColumn(column))) return -1;
    if (column == 3) layer->SetOn(!layer->IsOn());
    if (column == 4) layer->SetLocked(!layer->IsLocked());
    if (column == kColumn3D) layer->SetShow3d(!layer->IsShow3d());
    // The model is stored with the drawing: a switched flag is a change to save.
    if (column != 0) SetDrawingModified(1);
    const int32_t count = RedrawDwgBlocksInView();
    zprintf(">>>> dwgBlockCount %d\n", int(count));
    return count;
}

void OpenDwgGlobalDataViewer()
{
    // The window is built at the first opening; later calls find it under its name and just show
    // it.
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}
