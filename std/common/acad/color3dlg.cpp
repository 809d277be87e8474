/*
 * Builds and runs a popup in which a colour index is picked from three sheets of painted cells and
 * handed to a callback. The sheet callbacks turn a cell into its index with ACad3ColorCellIndex,
 * and a click goes through SelectACad3Color, which stores the index in gState, repaints the sheets
 * and refreshes the buttons. OK and Apply send the stored index back through the popup-call
 * registry, and Returned forwards it to gDone. State and receiver are single globals, so one
 * caller is served at a time.
 */
#include "std/common/acad/color3dlg.h"

#include <cstdio>

#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/acad/colour.h"

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "ACad3Color";
constexpr int kCell = 15;

struct SheetShape {
    const char* name;
    int32_t columns, rows;
};
// The position in this table is the sheet number that SheetOf returns and ACad3ColorCellIndex
// expects, so the order must stay in step with both, and with the containers and titles in Build.
constexpr SheetShape kSheets[3] = {
    {"StdColorSheet", 9, 1}, {"GraysSheet", 6, 1}, {"FullSheet", 24, 10}};
// The palette's rows: the odd indices of a decade from 9 down, then the even ones from 0 up.
constexpr int32_t kDecadeRow[10] = {9, 7, 5, 3, 1, 0, 2, 4, 6, 8};

// Outlives the popup's widgets: current 0 means nothing was picked yet, changed marks a pick not
// yet returned to the caller, and disabled shows the colour without letting it be changed.
struct State {
    int32_t current = 0;
    int32_t changed = 0;
    int32_t disabled = 0;
};
State gState;

const char* Rs(const char* key) { return GetRs(kPkg, key); }
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

// Finds the sheet by comparing widgets under their stored names; the -1 for a stranger makes
// ACad3ColorCellIndex answer 0 and SheetSize 0 by 0.
int32_t SheetOf(ZrWidget sheet)
{
    for (int32_t i = 0; i < 3; i++)
        if (W(kSheets[i].name) == sheet) return i;
    return -1;
}

void UpdateStates()
{
    // The order matters: this switches all children at once, and the lines below then set the
    // exceptions. Cancel stays usable in a disabled dialog, and the number field is display only.
    if (ZrWidget control = W("Control")) ZrEnableChildren(control, gState.disabled ? 0 : 1);
    if (ZrWidget apply = W("ApplyButton"))
        ZrEnableWidget(apply, !gState.disabled && gState.changed ? 1 : 0);
    if (ZrWidget cancel = W("CancelButton")) ZrEnableWidget(cancel, 1);
    if (ZrWidget field = W("SelectedTF")) ZrEnableWidget(field, 0);
}

void SheetSize(ZrWidget sheet, int32_t* columns, int32_t* rows)
{
    const int32_t s = SheetOf(sheet);
    *columns = s < 0 ? 0 : kSheets[s].columns;
    *rows = s < 0 ? 0 : kSheets[s].rows;
}

void Cell(ZrWidget sheet, int column, int row, SheetCell* cell, int sizeOnly)
{
    cell->width = kCell;
    cell->height = kCell;
    cell->selectable = 1;
    cell->selected = 0;
    cell->current = 0;
    cell->editable = 0;
    // A size query stops here, before the text and background are set.
    if (sizeOnly) return;
    cell->text = "";
    cell->background = GetACIColor(ACad3ColorCellIndex(SheetOf(sheet), column, row));
}

void Clicked(ZrWidget sheet, int column, int row)
{
    const int32_t index = ACad3ColorCellIndex(SheetOf(sheet), column, row);
    if (index > 0) SelectACad3Color(index, 1);
}

// The current colour's cell framed in a muted red.
void Frame(ZrWidget sheet, PixWindowRec* px, int column, int row, double x, double y)
{
    if (ACad3ColorCellIndex(SheetOf(sheet), column, row) != gState.current) return;
    const rgb red = MakeRgb(210, 120, 120);
    // Four bars 2 pixels thick inside the 15 pixel cell; 13 is 15 less 2. The numbers repeat
    // kCell, so they must change with it.
    ScrnFillRect(px, x, y, 15.0, 2.0, red);
    ScrnFillRect(px, x, y, 2.0, 15.0, red);
    ScrnFillRect(px, x, y + 13, 15.0, 2.0, red);
    ScrnFillRect(px, x + 13, y, 2.0, 15.0, red);
}

void Tooltip(ZrWidget sheet, int column, int row, char* buffer)
{
    const int32_t index = ACad3ColorCellIndex(SheetOf(sheet), column, row);
    if (index > 0) std::snprintf(buffer, kSheetTooltipSize, "%s %d", Rs("ACad3ColorCell"), index);
}

// Shared by OK (close 1) and Apply (close 0). Without a fresh pick or a registered caller nothing
// is sent.
int Return(int close)
{
    if (gState.changed && FindPopupCallArgs(kPkg, kPopup)) {
        PopupCallArgs* args = FindPopupCallArgs(kPkg, kPopup);
        // The argument must be in place before ReturnPopup, as Returned reads it from there.
        PutPopupArgInt(args, "return color", gState.current);
        ReturnPopup(kPkg, kPopup, 0);
        // Looked up again because the entry may be gone after the return; if it remains, the
        // colour is removed so that a later end of the call does not carry it a second time.
        if (PopupCallArgs* still = FindPopupCallArgs(kPkg, kPopup))
            RemovePopupArg(still, "return color");
    }
    if (close) CancelPopup(kPkg, kPopup);
    // The pick is delivered, so Apply greys out until the next click.
    gState.changed = 0;
    UpdateStates();
    return close;
}

int PressOk(ZrWidget) { return Return(1); }
int PressApply(ZrWidget) { return Return(0); }
int PressCancel(ZrWidget) { return 1; }

int OnClose(ZrWidget)
{
    gState.changed = 0;
    // A call still registered at this point is ended with 1, where a delivered pick uses 0.
    if (FindPopupCallArgs(kPkg, kPopup)) ReturnPopup(kPkg, kPopup, 1);
    return 1;
}
void OnShow(ZrWidget) { UpdateStates(); }

intptr_t OnCall(PopupCallArgs* args)
{
    if (!args) return 0;
    const auto* disable = static_cast<const int32_t*>(GetPopupArg(args, "disable"));
    gState.disabled = disable ? *disable : 0;
    const auto* colour = static_cast<const int32_t*>(GetPopupArg(args, "color"));
    // Passing changed as 0 keeps the opening colour from counting as a pick, so Apply starts
    // greyed.
    if (!gState.disabled && colour) SelectACad3Color(*colour, 0);
    // Needed even after the selection above: a disabled call skips it, and an index such as 256
    // returns from it before refreshing anything.
    UpdateStates();
    return 0;
}

void Build()
{
    if (!GetRSPkgParent("StdCommonACad3Color")) PutRSPkg("StdCommonACad3Color", kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenPopup<W, Build>);
    PutPopupCallback(kPkg, kPopup, &OnCall);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &OnShow, &OnClose, 1, nullptr, nullptr,
                    500, 400, Rs("ACad3ColorPopup"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 500, 400, nullptr, 0, 0);
    Put("Control", control);
    RSSheetCallbacks callbacks {};
    callbacks.cell = &Cell;
    callbacks.size = &SheetSize;
    callbacks.select = &Clicked;
    callbacks.drawCell = &Frame;
    callbacks.tooltip = &Tooltip;
    const char* containers[3] = {"StdContainer", "GrayShadesContainer", "FullPaletteContainer"};
    const char* titles[3] = {"ACad3StdColors", "ACad3GrayShades", "ACad3FullPalette"};
    ZrWidget boxes[3] = {};
    for (int i = 0; i < 3; i++) {
        boxes[i] = CreateContainer(control, nullptr, 10, 10, 100, 40, Rs(titles[i]));
        Put(containers[i], boxes[i]);
        ZrWidget sheet = CreateSheet(boxes[i], kSheets[i].columns, kSheets[i].rows, 0, 0, 0, 0, 0,
                                     &callbacks, 8, 18, 100, 20);
        // SheetOf knows the sheet only once it is stored under this name; until then the callbacks
        // treat it as having no cells.
        Put(kSheets[i].name, sheet);
        ZrAutoSizeSheet(sheet, kSheets[i].columns, kSheets[i].rows);
        // The sheet starts 8 in from the left, so 16 more than its width leaves 8 on either side.
        ZrSetWidgetSize(boxes[i], ZrGetWidgetWidth(sheet) + 16, ZrGetWidgetDown(sheet) + 10);
    }
    ZrSetWidgetPos(boxes[1], ZrGetWidgetRight(boxes[0]) + 6, 10);
    ZrSetWidgetPos(boxes[2], 10, ZrGetWidgetDown(boxes[0]) + 12);
    ZrWidget selected = CreateContainer(control, nullptr, 10, ZrGetWidgetDown(boxes[2]) + 12, 100,
                                        44, Rs("SelectedColorContainer"));
    Put("SelectedContainer", selected);
    ZrWidget message = CreateMessage(selected, 15, 18, Rs("SelectedColor"), nullptr);
    Put("SelectedTFMsg", message);
    ZrWidget field =
        CreateNumField(selected, nullptr, nullptr, nullptr, ZrGetWidgetRight(message) + 6, 15, 0, 5,
                       "", 0, 1, 0, 256, nullptr);
    Put("SelectedTF", field);
    ZrSetWidgetSize(selected, ZrGetWidgetRight(field) + 15, ZrGetWidgetDown(field) + 8);
    ZrWidget ok = CreateButton(control, &PressOk, 0, 0, Rs("OkButtonLabel"), 1, 0, nullptr);
    ZrWidget cancel = CreateButton(control, &PressCancel, 0, 0, Rs("Cancel"), 0, 1, nullptr);
    ZrWidget apply = CreateButton(control, &PressApply, 0, 0, Rs("Apply"), 0, 0, nullptr);
    Put("OkButton", ok);
    Put("CancelButton", cancel);
    Put("ApplyButton", apply);
    // The buttons share the lower edge of the selected-colour box and are placed from right to
    // left, since each position depends on the one before: Apply, Cancel, OK.
    const int y = ZrGetWidgetDown(selected) - ZrGetWidgetHeight(apply);
    ZrSetWidgetPos(apply, ZrGetWidgetRight(boxes[2]) - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
    // A colour may have been selected before the field existed, so it is filled in here.
    if (gState.current) ZrSetNumericFieldInput(field, gState.current);
}

// Replaced by each call of CallACad3ColorDialog; null is allowed and drops the pick.
void (*gDone)(int32_t) = nullptr;

void Returned(void*, PopupCallArgs* args)
{
    // The registry owns the arguments and frees them when the call ends.
    const auto* picked = static_cast<const int32_t*>(GetPopupArg(args, "return color"));
    if (picked && !args->cancelled && gDone) gDone(*picked);
}

}  // namespace

int32_t ACad3ColorCellIndex(int32_t sheet, int32_t column, int32_t row)
{
    // Checked before kDecadeRow is indexed, so a negative or too large row cannot read outside it.
    if (sheet < 0 || sheet > 2 || column < 0 || row < 0 || column >= kSheets[sheet].columns ||
        row >= kSheets[sheet].rows)
        return 0;
    if (sheet == 0) return column + 1;
    if (sheet == 1) return column + 250;
    // Each column is one decade. Column 0, row 5 gives 10 + 0 + 0 = 10, and column 23, row 0 gives
    // 10 + 230 + 9 = 249.
    return 10 + 10 * column + kDecadeRow[row];
}

int32_t ACad3ColorIndexAt(const char* sheet, int x, int y)
{
    ZrWidget widget = W(sheet);
    if (!widget) return 0;
    const SheetHit hit = SheetCellAtPoint(widget, x, y);
    return ACad3ColorCellIndex(SheetOf(widget), hit.column, hit.row);
}

void SelectACad3Color(int32_t index, int32_t changed)
{
    // By block and by layer are no colours of their own.
    if (index <= 0 || index >= 256) return;
    gState.current = index;
    gState.changed = changed;
    // Each widget is looked up and tested, so a selection also works before the dialog is built.
    if (ZrWidget field = W("SelectedTF")) ZrSetNumericFieldInput(field, index);
    for (const SheetShape& s : kSheets)
        if (ZrWidget sheet = W(s.name)) ZrRepaintSheet(sheet);
    UpdateStates();
}

int32_t GetACad3ColorCurrent() { return gState.current; }

void ShowACad3ColorDialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

void CallACad3ColorDialog(int32_t colour, int32_t disable, void (*done)(int32_t picked))
{
    gDone = done;
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArgInt(args, "color", colour);
    PutPopupArgInt(args, "disable", disable);
    // The arguments are registered before the dialog is shown, and the callback runs last: on the
    // first opening it is Build that installs OnCall, which then reads them.
    PutPopupCaller(kPkg, kPopup, &Returned, args);
    ShowACad3ColorDialog();
    RunPopupCallback(kPkg, kPopup);
}
