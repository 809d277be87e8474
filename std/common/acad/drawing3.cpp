// The layer dialog of imported drawings and its 3D dialog.
#include "std/common/acad/drawing3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/acadblock.h"
#include "std/common/acad/body3d.h"
#include "std/common/acad/color3dlg.h"
#include "std/common/acad/colour.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/mergelayer.h"
#include "std/common/acad/surfaces.h"
#include "std/common/acad/undo.h"
#include "std/common/stdui.h"

namespace {

// Lets the user edit the layers and drawing settings of the imported model on a working copy.
// Rebuild copies the layer records into gList; edits of on, frozen, colour and 3D change those
// rows and set gPending; Apply writes rows and settings back as one undo step and then calls
// Rebuild. Rebuild also runs when the dialog is shown and, while it is visible, after undo or
// redo. The 3D and colour dialogs answer through callbacks that change the selected rows. Changes
// to the model must be noted in an open undo step first, as Apply and RunACad3ModelStep do.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "Drawing3";
constexpr const char* kExtrusion = "ACad3Extrusion";
constexpr int kColumns = 6;
// The column number ties kWidths, kHeaders, Value, SheetCell and SheetClicked together: 0 name, 1
// uses, 2 colour, 3 on, 4 frozen, 5 3D. A column that is added or moved has to change in all of
// them.
constexpr int kWidths[kColumns] = {150, 80, 50, 70, 70, 90};
constexpr const char* kHeaders[kColumns] = {"LayerList",    "NumEnts",          "Color",
                                            "LayerOnTitle", "LayerFrozenTitle", "Layer3DTitle"};

// The working copy behind the layer sheet. Row positions change with each sort and the rows are
// made anew by Rebuild, so neither an index nor a row pointer should be kept across those.
ACad3LayerList gList;
// True while edits wait in gList or the widgets. Apply does nothing without it; Rebuild and Cancel
// clear it.
bool gPending = false;
// Keeps a second InstallDrawing3Dialogs from adding the restore listener twice.
bool gHooked = false;
// The Advanced tab: the drawing whose settings it shows (by handle: undo makes new records) and
// the colour its forced-colour button carries.
ACad3Handle* gCurrent = nullptr;
// Held without the minus sign that marks an unforced colour in the drawing record.
int32_t gForceIndex = 7;

const char* Rs(const char* key) { return GetRs(kPkg, key); }
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
ZrWidget X(const char* name) { return ZrGetWidgetExact(kPkg, kExtrusion, name); }
void PutX(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kExtrusion, name, widget); }

int CompareNames(const std::string& a, const std::string& b, int32_t flag)
{
    const int c = std::strcmp(a.c_str(), b.c_str());
    return flag ? c : -c;
}

// The default case stands for column 5; Compare sends only columns 1 to 5 here.
int64_t Value(const ACad3LayerRow& r, int32_t column)
{
    switch (column) {
    case 1:
        return r.uses;
    case 2:
        return r.colour;
    case 3:
        return r.on;
    case 4:
        return r.frozen;
    default:
        return r.mode3D;
    }
}

// Names and numbers run in opposite directions for the same flag: with the flag set, names go from
// A up but numbers from the largest down. For uses of 5 and 2, d is 2 - 5 = -3, so the answer is
// -1 and the 5 comes first. Equal values are ordered by name, with the same flag.
int Compare(const ACad3LayerList& list, const ACad3LayerRow& a, const ACad3LayerRow& b)
{
    if (list.sortColumn <= 0 || list.sortColumn >= kColumns)
        return CompareNames(a.name, b.name, list.sortFlag);
    const int64_t d = Value(b, list.sortColumn) - Value(a, list.sortColumn);
    if (d != 0) return (list.sortFlag ? d : -d) < 0 ? -1 : 1;
    return CompareNames(a.name, b.name, list.sortFlag);
}

// The window doesn't exist until the dialog is first built, so its absence counts as not shown.
bool Shown()
{
    ZrWidget window = W("Window");
    return window && ZrIsPopupVisible(window);
}

void UpdateStates()
{
    if (ZrWidget apply = W("ApplyButton")) ZrEnableWidget(apply, gPending ? 1 : 0);
    bool chosen = false;
    for (const ACad3LayerRow& r : gList.rows) chosen = chosen || r.selected;
    // The dialogs for the chosen layers are offered while some are chosen.
    for (const char* name : {"ColorButton", "SurfacesButton", "ExportTo3DButton"})
        if (ZrWidget b = W(name)) ZrEnableWidget(b, chosen ? 1 : 0);
}

void Repaint()
{
    if (ZrWidget sheet = W("LayerSheet")) ZrRepaintSheet(sheet);
    UpdateStates();
}

// A preference that was not set yet counts as hiding the empty layers.
bool ShowsEmptyLayers()
{
    return HasPref("Std", "ACad3ShowEmptyLayers") && GetPrefINT("Std", "ACad3ShowEmptyLayers") != 0;
}

// Looked up by handle at each call, because undo replaces the records. Callers must test for null
// and not hold the record across an undo.
ACad3DrawingRec* Current() { return GetItemAs<ACad3DrawingRec>(gCurrent, kACad3DrawingItem); }

// A box that isn't built reads as unchecked, which is why WriteSettings asks for DevOptionsCB
// itself before storing its value.
bool Checked(const char* box, const char* item)
{
    ZrWidget w = W(box);
    return w && ZrGetNonXCheckBoxWidget(w, item);
}

void Check(const char* box, const char* item, bool on)
{
    if (ZrWidget w = W(box)) ZrSetNonXCheckBoxWidget2(w, item, on ? 1 : 0, 0);
}

void SetForceIndex(int32_t index)
{
    gForceIndex = index;
    char label[200];
    std::snprintf(label, sizeof label, "%s %d...", Rs("ACad3ColorCell"), index);
    if (ZrWidget b = W("DrawingColorButton")) ZrSetButtonLabel(b, label);
}

// The current drawing's settings into the Advanced tab's widgets, without notifications.
void ShowDrawingSettings()
{
    const ACad3DrawingRec* d = Current();
    // Without a current drawing the settings are greyed and keep the values they showed last.
    if (ZrWidget box = W("DrawingSettingsContainer")) ZrEnableChildren(box, d ? 1 : 0);
    if (!d) return;
    Check("ShowDrawingCB", "Show", d->show != 0);
    // The sign of forceColor carries the choice: 5 means forced to colour 5, while -5 means not
    // forced with 5 remembered. The button below shows 5 in both cases.
    Check("ForceColorCB", "ForceColor", d->forceColor >= 0);
    Check("Show3DCB", "Show3D", d->show3D != 0);
    // Every quality item is set on or off, so that the previous drawing's choice is cleared too.
    for (const char* q : {"4", "2", "0"}) Check("QualityCB", q, std::atoi(q) == d->quality);
    Check("DevOptionsCB", "Optimise3D", d->optimise3D != 0);
    if (ZrWidget p = W("Precision3DDF")) ZrSetDistFieldInput(p, d->precision3D);
    SetForceIndex(d->forceColor >= 0 ? d->forceColor : -d->forceColor);
}

// Goes from the model to the widgets and drops the edits that were not applied. Only the rows are
// replaced; the sort column and the selection anchor stay in gList.
void Rebuild()
{
    BuildACad3LayerRows(&gList, GetACad3Model(), CountViewLayerUse(), ShowsEmptyLayers());
    Check("HideEmptyLayerCB", "HideEmptyLayer", !ShowsEmptyLayers());
    // Cleared before Repaint, whose UpdateStates greys the Apply button from this flag.
    gPending = false;
    ShowDrawingSettings();
    if (ZrWidget sheet = W("DrawingSheet")) ZrRepaintSheet(sheet);
    Repaint();
}

// The imported drawings' objects into the open undo step: their shapes change with the layers.
std::vector<Snapper*> ACad3Objects()
{
    // The objects are gathered before callers act on them, so DeleteAllACad3Objects isn't walking
    // the view's list while it deletes.
    std::vector<Snapper*> objects;
    View* view = GetCurView();
    if (!view || !view->objects) return objects;
    // The walk begins at the entry after the list's first one, as CountViewLayerUse does; entries
    // without a link are passed over.
    for (ViewEntry* e = view->objects->next; e; e = e->next)
        if (e->link && (IsACad3Object(e->link->obj) || IsACad3Block(e->link->obj)))
            objects.push_back(e->link->obj);
    return objects;
}

// Belongs after BeginUndoStep and before the first change, so that the step holds the objects as
// they were.
void NoteACad3Objects()
{
    for (Snapper* obj : ACad3Objects()) UndoChangeObj(obj);
}

// ---- the 3D dialog ----

std::function<void(int32_t, double, double)> gExtrusionReturn;
// Set by an edit in the 3D dialog. OK and Apply answer only while it is set: the dialog shows the
// first selected row's values, and an OK without an edit must not copy them over the other
// selected rows.
bool gExtrusionDirty = false;

void UpdateExtrusionStates()
{
    ZrWidget list = X("3DSettingLB");
    // Index 2 is the extrude mode, the only one for which height and elevation can be typed.
    const bool extruded = list && ZrGetDropDownListBoxSelectionIndex(list) == 2;
    if (ZrWidget c = X("ExtrusionContainer")) ZrEnableChildren(c, extruded ? 1 : 0);
    if (ZrWidget apply = X("ApplyButton")) ZrEnableWidget(apply, gExtrusionDirty ? 1 : 0);
}

void ExtrusionChanged()
{
    gExtrusionDirty = true;
    UpdateExtrusionStates();
}
void ExtrusionChosen(ZrWidget, const char*, const char*) { ExtrusionChanged(); }
void ExtrusionTyped(ZrWidget, const void*) { ExtrusionChanged(); }

// Sends the values to the function given to OpenExtrusion. The function is kept afterwards, so
// Apply can answer several times during one opening; OK and Cancel drop it.
void ReturnExtrusion()
{
    if (gExtrusionDirty && gExtrusionReturn)
        gExtrusionReturn(ZrGetDropDownListBoxSelectionIndex(X("3DSettingLB")),
                         ZrDistFieldInput(X("HeightDF")), ZrDistFieldInput(X("ElevationDF")));
    gExtrusionDirty = false;
    UpdateExtrusionStates();
}

int ExtrusionOk(ZrWidget)
{
    ReturnExtrusion();
    // A later OK finds no function and so can't write into rows it was not opened for.
    gExtrusionReturn = nullptr;
    return 1;
}
int ExtrusionApply(ZrWidget)
{
    ReturnExtrusion();
    return 0;
}
int ExtrusionCancel(ZrWidget)
{
    gExtrusionDirty = false;
    gExtrusionReturn = nullptr;
    return 1;
}

void BuildExtrusion()
{
    // This function can run again through ReopenPopup, so the text package is put only when it
    // isn't there yet. It has to be there before the label texts are fetched from it below.
    if (!GetRSPkgParent("StdCommonACad3Extrusion")) PutRSPkg("StdCommonACad3Extrusion", kPkg);
    PutReloadPopup(kPkg, kExtrusion, "Window", &ReopenPopup<X, BuildExtrusion>);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), nullptr, nullptr, 1, nullptr, nullptr, 100,
                    100, Rs("ACad3ExtrusionTitle"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    PutX("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    PutX("Control", control);
    ZrWidget list = CreateDropDownListBox(control, &ExtrusionChosen, 12, 12, 160, 120);
    // Items are appended in the order of the mode numbers, so the selected index is used directly
    // as mode3D: 0 on, 1 off, 2 extrude.
    for (int32_t i = 0; i < 3; i++)
        ZrAppendDropDownListBox(list, ACad3ExtrusionItemLabel(i),
                                i == 0   ? "3d"
                                : i == 1 ? "2d_Only"
                                         : "extrude");
    ZrAutoSizeDropDownListBox(list, 10);
    PutX("3DSettingLB", list);
    ZrWidget box = CreateContainer(control, nullptr, 12, ZrGetWidgetDown(list) + 12, 100, 100, "");
    PutX("ExtrusionContainer", box);
    const char* heightText = GetRs("StdCommonACad3Extrusion", "HeightLabel");
    const char* floorText = GetRs("StdCommonACad3Extrusion", "ElevationLabel");
    ZrWidget heightLabel = CreateMessage(box, 10, 14, heightText, nullptr);
    ZrWidget floorLabel = CreateMessage(box, 10, 44, floorText, nullptr);
    // Both fields start right of the wider label: labels 40 and 62 wide give 10 + 62 + 2 = 74.
    const int x = 10 + std::max(ZrGetWidgetWidth(heightLabel), ZrGetWidgetWidth(floorLabel)) + 2;
    PutX("HeightLabel", heightLabel);
    PutX("ElevationLabel", floorLabel);
    // A height is limited to 0 and above, while the elevation field below also takes negative
    // values.
    PutX("HeightDF", CreateDistField(box, &ExtrusionTyped, nullptr, nullptr, x, 12, 0, 11, "", 0, 0,
                                     0, 1000000, nullptr));
    PutX("ElevationDF", CreateDistField(box, &ExtrusionTyped, nullptr, nullptr, x, 42, 0, 11, "", 0,
                                        0, -1000000, 1000000, nullptr));
    ZrAutoSizeContainer(box, 8);
    ZrWidget ok = CreateButton(control, &ExtrusionOk, 0, 0, Rs("OkButtonLabel"), 1, 0, nullptr);
    ZrWidget cancel = CreateButton(control, &ExtrusionCancel, 0, 0, Rs("Cancel"), 0, 1, nullptr);
    ZrWidget apply = CreateButton(control, &ExtrusionApply, 0, 0, Rs("Apply"), 0, 0, nullptr);
    PutX("OkButton", ok);
    PutX("CancelButton", cancel);
    PutX("ApplyButton", apply);
    // The box must be at least as wide as the buttons: widths of 60, 70 and 60 with the two 12s
    // need 214, so a box of 180 is widened to 214. The list then takes the box's final width.
    const int buttons =
        ZrGetWidgetWidth(ok) + ZrGetWidgetWidth(cancel) + ZrGetWidgetWidth(apply) + 12 + 12;
    if (ZrGetWidgetWidth(box) < buttons) ZrSetWidgetWidth(box, buttons);
    ZrSetWidgetWidth(list, ZrGetWidgetWidth(box));
    const int y = ZrGetWidgetDown(box) + 12;
    // The buttons are placed from right to left, each from the x of the one before, so the box
    // must have its final width by now.
    ZrSetWidgetPos(apply, ZrGetWidgetRight(box) - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

// Opens the 3D dialog on the values, answering through the function.
void OpenExtrusion(int32_t mode, double height, double floor,
                   std::function<void(int32_t, double, double)> answer)
{
    // Shown first, because the first call builds the widgets that the next lines fill in.
    ShowACad3ExtrusionDialog();
    // A mode outside the list is brought to the nearest item: 5 selects extrude and -1 selects on.
    ZrSelectDropDownListBox(X("3DSettingLB"), std::clamp(mode, 0, 2));
    ZrSetDistFieldInput(X("HeightDF"), height);
    ZrSetDistFieldInput(X("ElevationDF"), floor);
    gExtrusionReturn = std::move(answer);
    // Reset after the fields were filled, so that opening the dialog doesn't count as an edit.
    gExtrusionDirty = false;
    UpdateExtrusionStates();
}

// ---- the layer dialog ----

void SheetCell(ZrWidget, int column, int row, SheetCell* cell, int sizeOnly)
{
    // One buffer serves all cells and the cell keeps a pointer to it, so a cell's text holds only
    // until the next call that writes one.
    static char text[600];
    cell->width = column >= 0 && column < kColumns ? kWidths[column] : 0;
    cell->height = row == 0 ? 20 : 14;
    cell->fontSize = row == 0 ? 11 : 10;
    cell->font = MakeFont(4, row == 0 ? 1 : 0, 0);
    cell->align = 0;
    cell->selectable = 1;
    cell->selected = 0;
    cell->current = 0;
    cell->editable = 0;
    // When only the size is asked for, the text and the colours are left alone.
    if (sizeOnly) return;
    text[0] = 0;
    cell->text = text;
    rgb background = MakeRgb(255, 255, 255);
    if (row == 0) {
        background = MakeRgb(128, 220, 128);
        // The sorted column's title carries the direction, [>] while the sort flag is set and [<]
        // while it isn't.
        if (column >= 0 && column < kColumns)
            std::snprintf(text, sizeof text, "%s%s", Rs(kHeaders[column]),
                          column != gList.sortColumn ? ""
                          : gList.sortFlag           ? "  [>]"
                                                     : "  [<]");
    } else if (row - 1 < static_cast<int>(gList.rows.size())) {
        const ACad3LayerRow& r = gList.rows[size_t(row - 1)];
        // Selection wins over state: a selected row is blue even when its layer is off or frozen,
        // and an unselected one is grey in those cases.
        background = r.selected            ? MakeRgb(155, 197, 230)
                     : (r.on && !r.frozen) ? MakeRgb(255, 255, 255)
                                           : MakeRgb(220, 220, 220);
        // Added to a value that differs from the one loaded, so the user sees what Apply would
        // change.
        const char* mark = " [x]";
        switch (column) {
        case 0:
            std::snprintf(text, sizeof text, "%s", r.name.c_str());
            break;
        case 1:
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(r.uses));
            break;
        case 2:
            std::snprintf(text, sizeof text, "%d%s", r.colour, r.colour != r.colour0 ? mark : "");
            // The colour cell shows the layer's own colour, also in a selected row.
            background = GetACIColor(r.colour);
            break;
        case 3:
            std::snprintf(text, sizeof text, "%s%s", Rs(r.on ? "LayerOn" : "LayerOff"),
                          r.on != r.on0 ? mark : "");
            break;
        case 4:
            std::snprintf(text, sizeof text, "%s%s", Rs(r.frozen ? "LayerFrozen" : "LayerThawed"),
                          r.frozen != r.frozen0 ? mark : "");
            break;
        case 5:
            std::snprintf(text, sizeof text, "%s%s", ACad3ExtrusionItemLabel(r.mode3D),
                          r.Is3DChanged() ? mark : "");
            break;
        default:
            break;
        }
    }
    cell->background = background;
    // Worked out last, from the final background, since the colour cell may have replaced it and
    // the text must still contrast.
    cell->textColour = GetIndexColor(GetContrastColorIndex(background));
}

void SheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = kColumns;
    *rows = static_cast<int32_t>(gList.rows.size()) + 1;
}

// A click on a row that is already selected keeps the whole selection, so the cell's action
// reaches all selected rows; on another row the selection changes first.
void SelectUnlessSelected(int32_t index)
{
    if (!gList.rows[size_t(index)].selected)
        SelectACad3LayerRow(&gList, index, ZrIsShiftDown() != 0, ZrIsCtrlDown() != 0);
}

// The 3D dialog for the selected rows, opened on the first one's values.
void OpenSelectedExtrusion()
{
    // The first selected row in the present sort order; its values open the dialog.
    const ACad3LayerRow* first = nullptr;
    for (const ACad3LayerRow& r : gList.rows)
        if (r.selected && !first) first = &r;
    if (!first) return;
    // The answer goes through the rows selected at the moment it arrives and doesn't capture
    // first, whose address may have gone through a sort or a rebuild while the dialog was open.
    OpenExtrusion(first->mode3D, first->height, first->floor, [](int32_t mode, double h, double f) {
        for (ACad3LayerRow& s : gList.rows)
            if (s.selected) s.mode3D = mode, s.height = h, s.floor = f;
        gPending = true;
        Repaint();
    });
}

int PressExtrusion(ZrWidget)
{
    OpenSelectedExtrusion();
    return 0;
}

// The colour dialog for the selected rows, opened on the first one's colour.
void OpenColour()
{
    const ACad3LayerRow* first = nullptr;
    for (const ACad3LayerRow& r : gList.rows)
        if (r.selected && !first) first = &r;
    if (!first) return;
    // As with the 3D dialog, the selection is read when the answer comes, and the one colour goes
    // to all selected rows.
    CallACad3ColorDialog(first->colour, 0, [](int32_t colour) {
        for (ACad3LayerRow& r : gList.rows)
            if (r.selected) r.colour = colour;
        gPending = true;
        UpdateStates();
        Repaint();
    });
}

int PressColour(ZrWidget)
{
    OpenColour();
    return 0;
}

// The surface window on the layers' surfaces, showing the first chosen layer's.
int PressSurfaces(ZrWidget)
{
    // With no row selected the surface window is opened without a layer name.
    const ACad3LayerRow* first = nullptr;
    for (const ACad3LayerRow& r : gList.rows)
        if (r.selected && !first) first = &r;
    if (!GetOrMakeACad3Surfaces()) return 0;
    OpenACad3LayerSurfaces(first ? first->name.c_str() : nullptr);
    return 0;
}

int PressMerge(ZrWidget)
{
    ShowMergeLayer3Dialog();
    return 0;
}

// A click on the title row sorts by that column. On a layer row, the on and frozen cells toggle at
// once, the colour and 3D cells open their dialogs, and the other cells only change the selection.
void SheetClicked(ZrWidget, int column, int row)
{
    if (row == 0) {
        SortACad3LayerRowsBy(&gList, column);
    } else if (row > 0 && row - 1 < static_cast<int>(gList.rows.size())) {
        const int32_t i = row - 1;
        switch (column) {
        case 3:
        case 4: {
            SelectUnlessSelected(i);
            // The new value comes from the clicked row alone and is given to all selected rows. If
            // the clicked layer is on and two others are off, all three end up off.
            const int32_t v =
                column == 3 ? !gList.rows[size_t(i)].on : !gList.rows[size_t(i)].frozen;
            for (ACad3LayerRow& r : gList.rows)
                if (r.selected) (column == 3 ? r.on : r.frozen) = v;
            gPending = true;
            break;
        }
        case 2:
            SelectUnlessSelected(i);
            // gPending isn't set here: the dialog's answer sets it, and a dialog that is cancelled
            // leaves nothing to apply.
            OpenColour();
            break;
        case 5:
            SelectUnlessSelected(i);
            OpenSelectedExtrusion();
            break;
        default:
            SelectACad3LayerRow(&gList, i, ZrIsShiftDown() != 0, ZrIsCtrlDown() != 0);
            break;
        }
    }
    // A toggle may have changed the very column the rows are sorted by. The clicked index no
    // longer holds after this.
    SortACad3LayerRows(&gList);
    Repaint();
}

// The Advanced tab's values: the preference of empty layers, the current drawing's settings.
void WriteSettings()
{
    // The box says hide and the preference says show, so a checked box stores 0. It is written
    // before the test for a drawing, so it is kept when none is chosen too.
    PutPrefINT("Std", "ACad3ShowEmptyLayers",
               Checked("HideEmptyLayerCB", "HideEmptyLayer") ? 0 : 1);
    ACad3DrawingRec* d = Current();
    if (!d) return;
    ACad3DrawingSettings settings;
    settings.show = Checked("ShowDrawingCB", "Show");
    settings.forced = Checked("ForceColorCB", "ForceColor");
    // Passed without a sign; WriteACad3DrawingSettings negates it when the colour isn't forced.
    settings.colour = gForceIndex;
    settings.show3D = Checked("Show3DCB", "Show3D");
    settings.hideEmptyLayers = Checked("HideEmptyLayerCB", "HideEmptyLayer");
    // If no item is checked, the quality keeps the initial value of the settings struct.
    for (const char* q : {"4", "2", "0"})
        if (Checked("QualityCB", q)) settings.quality = std::atoi(q);
    WriteACad3DrawingSettings(settings, d);
    // The developer's options of the 3D mesh.
    if (W("DevOptionsCB")) d->optimise3D = Checked("DevOptionsCB", "Optimise3D") ? 1 : 0;
    if (ZrWidget p = W("Precision3DDF")) d->precision3D = ZrDistFieldInput(p);
}

void Apply()
{
    if (!gPending) return;
    ZrPushCursor(ZR_CURSOR_WAIT);
    // A step the last click left finished is committed first, so that this one is its own.
    FlushUpdates();
    BeginUndoStep();
    // The objects and the model are noted before anything is written, since the step must hold the
    // state from before the edits.
    NoteACad3Objects();
    NoteACad3ModelChange(GetACad3Model());
    // A colour chosen here is the layer's surface colour too; the holder goes back with the step.
    Snapper* surfaces = GetACad3Surfaces();
    if (surfaces) UndoChangeObj(surfaces);
    // The hidden holder chosen for the surface window stays no selection of the plan's.
    if (surfaces && GetSelectObj() == surfaces) ClearSelectObj(GetObjWindow(surfaces));
    WriteACad3LayerRows(gList, GetACad3Model());
    // Relies on colour0 still holding the loaded colour, so it has to run before the Rebuild at
    // the end, which makes both equal. Only layers with a new colour have their surface reset.
    for (const ACad3LayerRow& r : gList.rows)
        if (surfaces && r.colour != r.colour0)
            ResetACad3LayerSurface(GetItemAs<ACad3LayerRec>(r.handle, kACad3LayerItem));
    WriteSettings();
    // The shapes are rebuilt inside the step, after both layers and settings were written, as they
    // depend on them.
    RefreshAllACad3Objects();
    EndUndoStep();
    FlushUpdates();
    SetDrawingModified(1);
    // Loads the written values as the new starting ones, which removes the marks and greys Apply.
    Rebuild();
    ZrPopCursor();
}

int PressOk(ZrWidget)
{
    Apply();
    return 1;
}
int PressApply(ZrWidget)
{
    Apply();
    return 0;
}
int PressCancel(ZrWidget)
{
    // The edited rows stay in gList until OnShow rebuilds them at the next opening.
    gPending = false;
    return 1;
}
int PressDeleteEmpty(ZrWidget)
{
    ZrPushCursor(ZR_CURSOR_WAIT);
    // Use is counted afresh here, because the rows may leave out the empty layers. The drawing is
    // marked modified only if a layer was deleted.
    if (DeleteEmptyACad3Layers(GetACad3Model(), CountViewLayerUse()) > 0) SetDrawingModified(1);
    Rebuild();
    // The list may have become shorter, so the sheet goes back to its top.
    if (ZrWidget sheet = W("LayerSheet")) ZrSetSheetViewStart(sheet, 0, 0);
    ZrPopCursor();
    return 0;
}

void OnShow(ZrWidget) { Rebuild(); }

// After an undo or redo of the model: its layers are new records, drawn again.
void Restored(int32_t)
{
    RefreshAllACad3Objects();
    // The current drawing is found again by its handle (none when undo removed it).
    if (!Current()) gCurrent = nullptr;
    // A hidden dialog can wait, as OnShow rebuilds it; a visible one would still show the values
    // from before the undo.
    if (Shown()) Rebuild();
}

// ---- the Advanced tab ----

std::vector<ACad3DrawingRec*> Drawings() { return SortedACad3Drawings(GetACad3Model()); }

void DrawingSheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = 1;
    *rows = static_cast<int32_t>(Drawings().size()) + 1;
}

void DrawingSheetCell(ZrWidget, int, int row, ::SheetCell* cell, int sizeOnly)
{
    static char text[600];
    cell->width = 300;
    cell->height = 20;
    cell->fontSize = 11;
    cell->font = MakeFont(4, row == 0 ? 1 : 0, 0);
    cell->align = 0;
    cell->selectable = row > 0;
    cell->selected = 0;
    cell->current = 0;
    cell->editable = 0;
    if (sizeOnly) return;
    text[0] = 0;
    cell->text = text;
    rgb background = MakeRgb(255, 255, 255);
    if (row == 0) {
        background = MakeRgb(128, 220, 128);
        std::snprintf(text, sizeof text, "%s", Rs("DrawingList"));
    } else {
        // Labels and records come from the same sorted order, so one index serves both.
        const std::vector<std::string> labels = ACad3DrawingLabels(GetACad3Model());
        const std::vector<ACad3DrawingRec*> list = Drawings();
        if (size_t(row - 1) < labels.size()) {
            std::snprintf(text, sizeof text, "%s", labels[size_t(row - 1)].c_str());
            // Compared by handle, the form in which the current drawing is remembered.
            if (list[size_t(row - 1)]->own == gCurrent) background = MakeRgb(155, 197, 230);
        }
    }
    cell->background = background;
    cell->textColour = GetIndexColor(GetContrastColorIndex(background));
}

void DrawingClicked(ZrWidget sheet, int, int row)
{
    const std::vector<ACad3DrawingRec*> list = Drawings();
    if (row < 1 || size_t(row - 1) >= list.size()) return;
    ACad3DrawingRec* d = list[size_t(row - 1)];
    // Clicking the current drawing again asks nothing and loses nothing; only a change of drawing
    // reaches the question.
    if (d->own != gCurrent) {
        if (gPending) {
            const char* answer = DoNoticeCaption(
                kPkg, Rs("ACadChangesToDrawingInfoTitle"), Rs("ACadChangesToDrawingInfo"),
                kNoticeIconQuestion, 1, "Continue", "Cancel", "_nil");
            // Only "Cancel" stops the change. With any other answer the Rebuild below drops the
            // pending edits, those of the layers included.
            if (answer && std::strcmp(answer, "Cancel") == 0) return;
        }
        // Set before Rebuild, which fills the Advanced tab from the current drawing.
        gCurrent = d->own;
        Rebuild();
    }
    ZrRepaintSheet(sheet);
}

void SettingChanged(ZrWidget, const char*, const char*)
{
    gPending = true;
    UpdateStates();
}

void PrecisionTyped(ZrWidget, const void*)
{
    gPending = true;
    UpdateStates();
}

void EmptyLayersChanged(ZrWidget, const char*, const char*)
{
    gPending = true;
    UpdateStates();
}

int PressDrawingColour(ZrWidget)
{
    // A colour can be chosen only for an existing drawing whose colour is being forced.
    if (!Current() || !Checked("ForceColorCB", "ForceColor")) return 0;
    CallACad3ColorDialog(gForceIndex, 0, [](int32_t colour) {
        // The drawing may have gone while the colour dialog was open, for example through undo.
        if (!Current()) return;
        SetForceIndex(colour);
        gPending = true;
        UpdateStates();
    });
    return 0;
}

// Developer mode: the current drawing's 3D as a Viz3I file.
int PressViz3IExport(ZrWidget)
{
    ACad3DrawingRec* d = Current();
    Snapper* holder = nullptr;
    // Any one object of the drawing will do, so the first match is taken.
    for (Snapper* obj : ACad3Objects())
        if (!holder && GetACad3DataDrawing(GetACad3Data(obj)) == d) holder = obj;
    // Testing d as well rejects an object that was matched only because neither side has a
    // drawing.
    if (!d || !holder) return 0;
    strpseq* filters = NewStrPSeq(2);
    AppendStrPSeq(filters, Rs("FilterViz3IText"), const_cast<char*>("*.3d"));
    AppendStrPSeq(filters, Rs("FilterViz3IBinary"), const_cast<char*>("*.3dc"));
    char file[kFileDialogPathSize] = "";
    int index = 0;
    const bool chosen = OpenFileDialog(file, W("Window"), filters, &index, "3d", nullptr) && *file;
    DeleteStrPSeq(filters);
    if (!chosen) return 0;
    ZrPushCursor(ZR_CURSOR_WAIT);
    WriteACad3Viz3I(holder, file);
    ZrPopCursor();
    return 0;
}

// Developer mode: every imported drawing of the window deleted and the model emptied, as one
// undo step that brings both back.
int PressRemoveAll(ZrWidget)
{
    ZrPushCursor(ZR_CURSOR_WAIT);
    DeleteAllACad3Objects();
    // The handle's drawing has just been deleted, so it is dropped before Rebuild, which then
    // greys the settings.
    gCurrent = nullptr;
    Rebuild();
    ZrPopCursor();
    return 0;
}

void BuildAdvancedTab(ZrWidget page)
{
    RSSheetCallbacks callbacks {};
    callbacks.cell = &DrawingSheetCell;
    callbacks.size = &DrawingSheetSize;
    callbacks.select = &DrawingClicked;
    ZrWidget drawings = CreateSheet(page, 1, 6, 0, 1, 0, 0, 1, &callbacks, 10, 10, 100, 100);
    Put("DrawingSheet", drawings);
    // Sized before the settings box is made, because that box starts at the sheet's right edge.
    ZrAutoSizeSheet(drawings, 1, 6);
    ZrWidget box = CreateContainer(page, nullptr, ZrGetWidgetRight(drawings) + 12, 10, 100, 100,
                                   Rs("DrawingSettingsLabel"));
    Put("DrawingSettingsContainer", box);
    ZrWidget show = CreateCheckBox(box, &SettingChanged, 10, 20, "", 0, 1, 0, nullptr);
    ZrAppendCheckBox(show, Rs("ShowDrawingLabel"), "Show");
    Put("ShowDrawingCB", show);
    ZrWidget force =
        CreateCheckBox(box, &SettingChanged, 10, ZrGetWidgetDown(show) + 6, "", 0, 1, 0, nullptr);
    ZrAppendCheckBox(force, Rs("ForceColorLabel"), "ForceColor");
    Put("ForceColorCB", force);
    ZrWidget colour = CreateButton(box, &PressDrawingColour, ZrGetWidgetRight(force) + 6,
                                   ZrGetWidgetY(force), "", 0, 0, nullptr);
    Put("DrawingColorButton", colour);
    // The button is found by name, so it must be registered before its label can be set.
    SetForceIndex(gForceIndex);
    // A fixed width, set after the first label, keeps the button the same whether the index has
    // one digit or three.
    ZrSetWidgetSize(colour, 90, ZrGetWidgetHeight(colour));
    ZrWidget in3D = CreateCheckBox(box, &SettingChanged, 10,
                                   std::max(ZrGetWidgetDown(force), ZrGetWidgetDown(colour)) + 6,
                                   "", 0, 1, 0, nullptr);
    ZrAppendCheckBox(in3D, Rs("ShowACad3D"), "Show3D");
    Put("Show3DCB", in3D);
    ZrWidget quality = CreateCheckBox(box, &SettingChanged, 10, ZrGetWidgetDown(in3D) + 10,
                                      Rs("QualityLabel"), 1, 1, 1, nullptr);
    // The item strings are the quality numbers themselves, read back with atoi: low is 4, medium 2
    // and high 0, so a smaller number means finer.
    ZrAppendCheckBox(quality, Rs("QualityLow"), "4");
    ZrAppendCheckBox(quality, Rs("QualityMedium"), "2");
    ZrAppendCheckBox(quality, Rs("QualityHigh"), "0");
    Put("QualityCB", quality);
    // Outside developer mode these widgets don't exist, and the code that shows or writes their
    // values looks for them first.
    if (IsDeveloperMode()) {
        ZrWidget dev = CreateCheckBox(box, &SettingChanged, 10, ZrGetWidgetDown(quality) + 10, "",
                                      0, 1, 0, nullptr);
        ZrAppendCheckBox(dev, Rs("Optimise3DLabel"), "Optimise3D");
        Put("DevOptionsCB", dev);
        Put("Precision3DDF",
            CreateDistField(box, &PrecisionTyped, nullptr, nullptr, ZrGetWidgetRight(dev) + 6,
                            ZrGetWidgetY(dev), 0, 8, "", 0, 0, 0, 1000000, nullptr));
        ZrWidget viz3i = CreateButton(box, &PressViz3IExport, 10, ZrGetWidgetDown(dev) + 10,
                                      Rs("ACad3Viz3IExportLabel"), 0, 0, nullptr);
        Put("ExportViz3IButton", viz3i);
    }
    ZrAutoSizeWidget(box, 10);
    // Global to the model, so outside the current drawing's settings.
    if (IsDeveloperMode())
        Put("RemoveAllACad", CreateButton(page, &PressRemoveAll, 10, ZrGetWidgetDown(drawings) + 10,
                                          Rs("RemoveAllACadLabel"), 0, 0, nullptr));
}

void Build()
{
    if (!GetRSPkgParent("StdCommonDrawing3")) PutRSPkg("StdCommonDrawing3", kPkg);
    // Names Build as the function that makes this popup again when it is reopened after a reload.
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenPopup<W, Build>);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &OnShow, nullptr, 1, nullptr, nullptr, 100,
                    100, Rs("DrawingData"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget outer = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put("Control", outer);
    ZrWidget tabs = ZrCreateTabControl(outer, 6, 6, 200, 200, nullptr);
    Put("TabCtrl", tabs);
    ZrWidget control =
        ZrCreateControl(ZrGetTabControl(tabs), 0, 0, 150, 150, "", 0, 0, nullptr, nullptr);
    Put("LayerTab", control);
    ZrAppendTabControl(tabs, control, Rs("LayerTabLabel"), "LayerTab");
    RSSheetCallbacks callbacks {};
    callbacks.cell = &SheetCell;
    callbacks.size = &SheetSize;
    callbacks.select = &SheetClicked;
    ZrWidget sheet =
        CreateSheet(control, kColumns, 14, 0, 1, 0, 0, 1, &callbacks, 10, 10, 100, 100);
    Put("LayerSheet", sheet);
    ZrAutoSizeSheet(sheet, kColumns, 14);
    ZrWidget remove =
        CreateButton(control, &PressDeleteEmpty, 0, 0, Rs("DeleteEmptyLayersLabel"), 0, 0, nullptr);
    Put("DeleteEmptyLayersButton", remove);
    // The row under the sheet is a chain: each button is placed from the right edge of the one
    // before, so changing their order means changing these calls too.
    ZrSetWidgetPos(remove, ZrGetWidgetX(sheet), ZrGetWidgetDown(sheet) + 12);
    ZrWidget colour = CreateButton(control, &PressColour, 0, 0, Rs("ColorButton"), 0, 0, nullptr);
    Put("ColorButton", colour);
    ZrSetWidgetPos(colour, ZrGetWidgetRight(remove) + 6, ZrGetWidgetY(remove));
    ZrWidget merge =
        CreateButton(control, &PressMerge, 0, 0, Rs("MergeLayerButton"), 0, 0, nullptr);
    Put("MergeLayerButton", merge);
    ZrSetWidgetPos(merge, ZrGetWidgetRight(colour) + 6, ZrGetWidgetY(remove));
    ZrWidget surfaces =
        CreateButton(control, &PressSurfaces, 0, 0, Rs("ColorSelectTitleBTNLabel"), 0, 0, nullptr);
    Put("SurfacesButton", surfaces);
    ZrSetWidgetPos(surfaces, ZrGetWidgetRight(merge) + 6, ZrGetWidgetY(remove));
    ZrWidget to3D =
        CreateButton(control, &PressExtrusion, 0, 0, Rs("ExportTo3DLabel"), 0, 0, nullptr);
    Put("ExportTo3DButton", to3D);
    ZrSetWidgetPos(to3D, ZrGetWidgetRight(surfaces) + 6, ZrGetWidgetY(remove));
    ZrWidget hide = CreateCheckBox(control, &EmptyLayersChanged, ZrGetWidgetRight(to3D) + 12,
                                   ZrGetWidgetY(remove) + 4, "", 0, 1, 0, nullptr);
    ZrAppendCheckBox(hide, Rs("HideEmptyLayerLabel"), "HideEmptyLayer");
    Put("HideEmptyLayerCB", hide);
    // Sized once its children stand. The tab control below is sized only after both pages, and the
    // buttons under it need its final bottom and right edges.
    ZrAutoSizeWidget(control, 6);
    ZrWidget advanced =
        ZrCreateControl(ZrGetTabControl(tabs), 0, 0, 150, 150, "", 0, 0, nullptr, nullptr);
    Put("AdvancedTab", advanced);
    ZrAppendTabControl(tabs, advanced, Rs("AdvancedTabLabel"), "AdvancedTab");
    BuildAdvancedTab(advanced);
    ZrAutoSizeWidget(advanced, 6);
    ZrAutoSizeTabControl(tabs, 100, 100);
    ZrUpdateTabControl(tabs);
    ZrSelectTabControlTabStr(tabs, "LayerTab");
    ZrWidget ok = CreateButton(outer, &PressOk, 0, 0, Rs("OkButtonLabel"), 1, 0, nullptr);
    ZrWidget cancel = CreateButton(outer, &PressCancel, 0, 0, Rs("Cancel"), 0, 1, nullptr);
    ZrWidget apply = CreateButton(outer, &PressApply, 0, 0, Rs("Apply"), 0, 0, nullptr);
    Put("OkButton", ok);
    Put("CancelButton", cancel);
    Put("ApplyButton", apply);
    const int y = ZrGetWidgetDown(tabs) + 10;
    // From right to left: with the tabs ending at 600 and buttons 60 wide, Apply starts at 540,
    // Cancel at 474 and OK at 408.
    ZrSetWidgetPos(apply, ZrGetWidgetRight(tabs) - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
    // The control first, then the popup, once all buttons are in place.
    ZrAutoSizeWidget(outer, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

bool ACad3LayerRow::Is3DChanged() const
{
    // The small tolerance keeps rounding noise from counting as an edit: a height that moved by
    // 1e-13 is unchanged, one that moved by 0.001 is changed.
    return mode3D != mode3D0 || std::fabs(floor - floor0) > 1e-12 ||
           std::fabs(height - height0) > 1e-12;
}

// Selection and use count are left out, as neither is written back to a layer.
bool ACad3LayerRow::IsChanged() const
{
    return on != on0 || frozen != frozen0 || colour != colour0 || Is3DChanged();
}

void BuildACad3LayerRows(ACad3LayerList* list, const ACad3Model* model,
                         const std::unordered_map<const ACad3LayerRec*, int64_t>& uses,
                         bool showEmpty)
{
    // Cleared before the model is tested, so a null model leaves an empty list and no old rows.
    list->rows.clear();
    if (!model) return;
    for (void* item : ACad3Items(model, kACad3LayerItem)) {
        const auto* layer = static_cast<const ACad3LayerRec*>(item);
        // The map is keyed by record address, so it has to be counted on the present records and
        // not kept across an undo. A layer absent from it has no uses.
        const auto found = uses.find(layer);
        const int64_t n = found == uses.end() ? 0 : found->second;
        if (n == 0 && !showEmpty) continue;
        ACad3LayerRow r;
        // The handle is kept instead of the record's address, so that the layer can be found again
        // after undo has made new records.
        r.handle = layer->own;
        // Cut to 512 bytes, which fits the 600-byte text of a sheet cell.
        r.name = layer->name.substr(0, 512);
        r.uses = n;
        // Each value is stored twice, the second copy being the loaded one that IsChanged compares
        // with. On and frozen are brought to 0 or 1 so that any nonzero value compares equal.
        r.on = r.on0 = layer->on ? 1 : 0;
        r.frozen = r.frozen0 = layer->frozen ? 1 : 0;
        r.colour = r.colour0 = layer->color;
        r.mode3D = r.mode3D0 = layer->show3D;
        r.floor = r.floor0 = layer->floor;
        r.height = r.height0 = layer->height;
        list->rows.push_back(r);
    }
    SortACad3LayerRows(list);
}

void SortACad3LayerRows(ACad3LayerList* list)
{
    // Rows that compare equal keep their order, so sorting again after a click doesn't shuffle
    // them.
    std::stable_sort(list->rows.begin(), list->rows.end(),
                     [list](const ACad3LayerRow& a, const ACad3LayerRow& b) {
                         return Compare(*list, a, b) < 0;
                     });
}

void SortACad3LayerRowsBy(ACad3LayerList* list, int32_t column)
{
    if (column < 0 || column >= kColumns) return;
    // A second click on the same column turns the direction round; another column starts with the
    // flag set, which means names from A and numbers from the largest.
    list->sortFlag = column == list->sortColumn ? !list->sortFlag : 1;
    list->sortColumn = column;
    SortACad3LayerRows(list);
}

// Selects as list boxes commonly do: a plain click takes one row, control toggles one, shift takes
// a range from the anchor. A row outside the list changes nothing.
void SelectACad3LayerRow(ACad3LayerList* list, int32_t row, bool shift, bool control)
{
    const int32_t n = static_cast<int32_t>(list->rows.size());
    if (row < 0 || row >= n) return;
    if (!control)
        for (ACad3LayerRow& r : list->rows) r.selected = 0;
    if (shift) {
        // Without an anchor the range starts at row 0, and an anchor beyond a list that got
        // shorter is moved to the last row.
        const int32_t from = list->anchor < 0 ? 0 : std::min(list->anchor, n - 1);
        // Works in both directions: with the anchor at 2, shift on row 5 selects 2 to 5, and shift
        // on row 0 then selects 0 to 2.
        for (int32_t i = std::min(from, row); i <= std::max(from, row); i++)
            list->rows[size_t(i)].selected = 1;
    } else {
        ACad3LayerRow& r = list->rows[size_t(row)];
        r.selected = control ? !r.selected : 1;
    }
    // Shift alone leaves the anchor, so the next shift click measures from the same row.
    if (!shift || control) list->anchor = row;
}

int32_t WriteACad3LayerRows(const ACad3LayerList& list, ACad3Model* model)
{
    int32_t changed = 0;
    if (!model) return 0;
    for (const ACad3LayerRow& r : list.rows) {
        // Untouched rows are skipped, so the answer counts only layers that were really written.
        if (!r.IsChanged()) continue;
        auto* layer = GetItemAs<ACad3LayerRec>(r.handle, kACad3LayerItem);
        // A layer that can no longer be found by its handle is passed over without being counted.
        if (!layer) continue;
        // All the row's fields are written together, whichever of them changed; the caller must
        // have noted the model for undo.
        layer->on = r.on;
        layer->frozen = r.frozen;
        layer->color = static_cast<int16_t>(r.colour);
        layer->show3D = r.mode3D;
        layer->floor = r.floor;
        layer->height = r.height;
        changed++;
    }
    return changed;
}

std::unordered_map<const ACad3LayerRec*, int64_t> CountViewLayerUse()
{
    std::unordered_map<const ACad3LayerRec*, int64_t> uses;
    View* view = GetCurView();
    if (!view || !view->objects) return uses;
    for (ViewEntry* e = view->objects->next; e; e = e->next)
        if (e->link && (IsACad3Object(e->link->obj) || IsACad3Block(e->link->obj)))
            if (const ACad3Data* d = GetACad3Data(e->link->obj)) CountLayerUse(d->ents, &uses);
    return uses;
}

int32_t DeleteEmptyACad3Layers(ACad3Model* model,
                               const std::unordered_map<const ACad3LayerRec*, int64_t>& uses)
{
    if (!model) return 0;
    // Gathered first, so that no undo step is opened when there is nothing to delete.
    std::vector<ACad3LayerRec*> empty;
    for (void* item : ACad3Items(model, kACad3LayerItem)) {
        auto* layer = static_cast<ACad3LayerRec*>(item);
        const auto found = uses.find(layer);
        // Layer "0" stays even when unused, as each AutoCAD drawing has it.
        if ((found == uses.end() || found->second == 0) && layer->name != "0")
            empty.push_back(layer);
    }
    if (empty.empty()) return 0;
    // Its own undo step: undo brings the layers back, and older steps keep their snapshots.
    RunACad3ModelStep(model, [&] {
        for (ACad3LayerRec* layer : empty) RemoveAndFreeItem(model, kACad3LayerItem, layer, 0);
    });
    return static_cast<int32_t>(empty.size());
}

std::vector<ACad3DrawingRec*> SortedACad3Drawings(const ACad3Model* model)
{
    std::vector<ACad3DrawingRec*> out;
    if (!model) return out;
    for (void* item : ACad3Items(model, kACad3DrawingItem))
        out.push_back(static_cast<ACad3DrawingRec*>(item));
    // Drawings with the same path keep the model's order, which the numbers in ACad3DrawingLabels
    // follow.
    std::stable_sort(out.begin(), out.end(),
                     [](const ACad3DrawingRec* a, const ACad3DrawingRec* b) {
                         return std::strcmp(a->path.c_str(), b->path.c_str()) < 0;
                     });
    return out;
}

std::vector<std::string> ACad3DrawingLabels(const ACad3Model* model)
{
    std::vector<std::string> labels;
    const std::vector<ACad3DrawingRec*> list = SortedACad3Drawings(model);
    for (size_t i = 0; i < list.size(); i++) {
        std::string text = list[i]->path;
        // A file's name without its folder and extension.
        if (text.find('.') != std::string::npos) {
            // Only a text with a dot is shortened: "plans/a.b.dwg" becomes "a.b", while
            // "plans/site" stays whole. A dot at the very start is kept, so ".dwg" doesn't become
            // empty.
            const size_t slash = text.find_last_of("/\\");
            if (slash != std::string::npos) text = text.substr(slash + 1);
            const size_t dot = text.rfind('.');
            if (dot != std::string::npos && dot > 0) text = text.substr(0, dot);
        }
        int32_t same = 0;
        // Counts equal full paths up to and including this one: the first gets no number, the
        // second " [2]", the third " [3]". The same file name in two folders isn't numbered.
        for (size_t j = 0; j <= i; j++) same += list[j]->path == list[i]->path;
        if (same >= 2) text += " [" + std::to_string(same) + "]";
        labels.push_back(text);
    }
    return labels;
}

void WriteACad3DrawingSettings(const ACad3DrawingSettings& s, ACad3DrawingRec* drawing)
{
    if (!drawing) return;
    drawing->show = s.show ? 1 : 0;
    // Not forced: the colour is kept, negative, for the next time.
    drawing->forceColor = s.forced ? s.colour : -s.colour;
    drawing->show3D = s.show3D ? 1 : 0;
    drawing->hideEmptyLayers = s.hideEmptyLayers ? 1 : 0;
    drawing->quality = s.quality;
}

// The frame for one change to the model: earlier updates are flushed so they stay out of this
// step, objects and model are noted, the change runs inside the open step, and the shapes are
// rebuilt before it ends.
void RunACad3ModelStep(ACad3Model* model, const std::function<void()>& change)
{
    FlushUpdates();
    BeginUndoStep();
    NoteACad3Objects();
    NoteACad3ModelChange(model);
    change();
    RefreshAllACad3Objects();
    EndUndoStep();
    FlushUpdates();
}

void RefreshDrawing3Dialog()
{
    // A hidden dialog is left alone, since OnShow loads the model anyway.
    if (Shown()) Rebuild();
}

void DeleteAllACad3Objects()
{
    ACad3Model* model = GetACad3Model();
    // Taken before anything is deleted, as the objects are found through the view's list.
    const std::vector<Snapper*> objects = ACad3Objects();
    if (!model && objects.empty()) return;
    FlushUpdates();
    BeginUndoStep();
    if (model) NoteACad3ModelChange(model);
    for (Snapper* obj : objects) {
        // The deletion is recorded for undo before the object goes to the deadpool.
        UndoDeleteObj(obj);
        PutInDeadpool(obj, 1);
    }
    // What undo keeps of the model; the blocks stay, the restored objects' entities name them.
    if (model) {
        for (void* d : ACad3Items(model, kACad3DrawingItem))
            RemoveAndFreeItem(model, kACad3DrawingItem, d, 0);
        RemoveAllACad3Layers(model, 1);
        RemoveAllACad3Aliases(model);
    }
    EndUndoStep();
    FlushUpdates();
    SetDrawingModified(1);
    if (View* view = GetCurView()) FlushRedraw(view);
}

void RefreshAllACad3Objects()
{
    for (Snapper* obj : ACad3Objects()) RebuildACad3Object(obj);
    // One redraw after all objects were rebuilt, not one for each.
    if (View* view = GetCurView()) FlushRedraw(view);
}

// Serves both the 3D dialog's list and the sheet's 3D column, so that they show the same words; an
// unknown mode gives an empty text.
const char* ACad3ExtrusionItemLabel(int32_t mode)
{
    switch (mode) {
    case 0:
        return Rs("On");
    case 1:
        return Rs("Off");
    case 2:
        return Rs("ACad3Extrude");
    default:
        return "";
    }
}

void ShowDrawing3Dialog()
{
    // Built at the first showing only; later calls show the same window again.
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
    RunPopupCallback(kPkg, kPopup);
}

void OpenACad3ExtrusionDialog(int32_t mode, double height, double floor,
                              std::function<void(int32_t, double, double)> answer)
{
    OpenExtrusion(mode, height, floor, std::move(answer));
}

void ShowACad3ExtrusionDialog()
{
    if (!X("Window")) BuildExtrusion();
    ZrPopupShow(X("Window"));
}

void InstallDrawing3Dialogs()
{
    // Every undo of the model draws the imported drawings again, the dialog open or not.
    if (!gHooked) {
        gHooked = true;
        // Added at installation and not when the dialog is built, so undo redraws the drawings
        // even if the dialog was never opened.
        AddACad3RestoreListener(&Restored);
    }
    PutStdCommonDialog(kPopup, &ShowDrawing3Dialog);
    PutStdCommonDialog(kExtrusion, &ShowACad3ExtrusionDialog);
}

// Hands out the live list, not a copy: a change made through it shows in the sheet after a repaint
// but doesn't set gPending, and the next Rebuild replaces it.
ACad3LayerList* GetDrawing3Rows() { return &gList; }
