/*
 * Runs a dialog that merges chosen layers into one target layer, and does the merge on the model.
 * The two sheets are views computed from one shared state: the left shows the layer dialog's rows
 * not yet chosen, the right the chosen ones, and the handlers change that state, then repaint.
 * Pressing merge finds or creates the target by name, then gives each merged layer's old handle an
 * alias to the target inside one model step. The merge and target-creation functions don't use the
 * dialog state, so they can be called without the dialog.
 */
#include "std/common/acad/mergelayer.h"

#include <algorithm>
#include <cstdio>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/acad/drawing3.h"

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "MergeLayer3";

// Shared by all the callbacks of the dialog and reset by OnShow. It holds bare handles, looked up
// again in the layer dialog's rows whenever a name is needed.
struct State {
    std::vector<ACad3Handle*> chosen;  // the layers to merge, in the order they were added
    // Highlighted rows of the left and right sheet. A right mark may outlast its row, since
    // PressRemove takes layers out of `chosen` but leaves the marks.
    std::vector<ACad3Handle*> leftMarks, rightMarks;
    // At most 511 bytes: both places that fill it cut the name there.
    std::string target;
};
State gState;

const char* Rs(const char* key) { return GetRs(kPkg, key); }
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

bool Has(const std::vector<ACad3Handle*>& list, ACad3Handle* h)
{
    return std::find(list.begin(), list.end(), h) != list.end();
}
// Marks an unmarked handle and unmarks a marked one. New marks go to the end, so the list keeps
// the order of the clicks, which PressAdd passes on to `chosen`.
void Toggle(std::vector<ACad3Handle*>* list, ACad3Handle* h)
{
    auto it = std::find(list->begin(), list->end(), h);
    if (it == list->end())
        list->push_back(h);
    else
        list->erase(it);
}
void Drop(std::vector<ACad3Handle*>* list, ACad3Handle* h)
{
    list->erase(std::remove(list->begin(), list->end(), h), list->end());
}

// Searches the layer dialog's current rows and returns a pointer into them, so it must not be kept
// across a change of those rows. Null when no row has this handle.
const ACad3LayerRow* RowOf(ACad3Handle* h)
{
    for (const ACad3LayerRow& r : GetDrawing3Rows()->rows)
        if (r.handle == h) return &r;
    return nullptr;
}

// The layer dialog's rows not chosen yet, in its order.
std::vector<ACad3Handle*> Available()
{
    std::vector<ACad3Handle*> out;
    for (const ACad3LayerRow& r : GetDrawing3Rows()->rows)
        if (!Has(gState.chosen, r.handle)) out.push_back(r.handle);
    return out;
}

// Empty when the handle has no row, which callers can't tell from a layer with an empty name.
std::string NameOf(ACad3Handle* h)
{
    const ACad3LayerRow* r = RowOf(h);
    return r ? r->name : std::string();
}

// Merge needs both a chosen layer and a target name, Add needs a left mark. Each button is looked
// up and passed over if absent.
void UpdateStates()
{
    if (ZrWidget b = W("MergeButton"))
        ZrEnableWidget(b, !gState.chosen.empty() && !gState.target.empty() ? 1 : 0);
    if (ZrWidget b = W("AddButton")) ZrEnableWidget(b, gState.leftMarks.empty() ? 0 : 1);
    // Marks alone aren't enough for Remove: one must still be among the chosen. With A marked and
    // just removed, the mark remains but the button goes off.
    bool removable = false;
    for (ACad3Handle* h : gState.rightMarks) removable = removable || Has(gState.chosen, h);
    if (ZrWidget b = W("RemoveButton")) ZrEnableWidget(b, removable ? 1 : 0);
}

void Repaint()
{
    for (const char* name : {"LayerListSheet", "SelectedLayersSheet"})
        if (ZrWidget sheet = W(name)) ZrRepaintSheet(sheet);
    UpdateStates();
}

// Both sheets share the cell and size callbacks, so the widget itself decides which list is meant;
// whatever isn't the left sheet counts as the right one.
bool IsLeft(ZrWidget sheet) { return sheet == W("LayerListSheet"); }

// Row 0 is the header, so row 1 is list[0]. With three layers, row 3 gives list[2] and row 4 gives
// null. The answer depends on the present choice, so handlers take the handle before they change
// `chosen`.
ACad3Handle* RowHandle(ZrWidget sheet, int row)
{
    if (row < 1) return nullptr;
    const std::vector<ACad3Handle*> list = IsLeft(sheet) ? Available() : gState.chosen;
    return size_t(row - 1) < list.size() ? list[size_t(row - 1)] : nullptr;
}

void SheetSize(ZrWidget sheet, int32_t* columns, int32_t* rows)
{
    *columns = 1;
    *rows = static_cast<int32_t>((IsLeft(sheet) ? Available() : gState.chosen).size()) + 1;
}

// Fills in one cell. A size query ends before text and colours are set, so it gets only the
// measures, font and flags.
void Cell(ZrWidget sheet, int, int row, SheetCell* cell, int sizeOnly)
{
    // The cell is handed a pointer to this one buffer, so its text lasts only until the next cell
    // is drawn. Longer names are cut to 519 bytes.
    static char text[520];
    cell->width = 150;
    cell->height = row == 0 ? 20 : 14;
    cell->fontSize = row == 0 ? 11 : 10;
    cell->font = MakeFont(4, row == 0 ? 1 : 0, 0);
    cell->align = 0;
    cell->selectable = 1;
    cell->editable = 0;
    cell->selected = 0;
    cell->current = 0;
    if (sizeOnly) return;
    text[0] = 0;
    cell->text = text;
    cell->textColour = MakeRgb(0, 0, 0);
    if (row == 0) {
        cell->background = MakeRgb(128, 220, 128);
        std::snprintf(text, sizeof text, "%s",
                      Rs(IsLeft(sheet) ? "LayerListHeaderTitle" : "MergeListHeaderTitle"));
        return;
    }
    ACad3Handle* h = RowHandle(sheet, row);
    if (!h) return;
    std::snprintf(text, sizeof text, "%s", NameOf(h).c_str());
    const bool marked = Has(IsLeft(sheet) ? gState.leftMarks : gState.rightMarks, h);
    cell->background = marked ? MakeRgb(155, 197, 230) : MakeRgb(255, 255, 255);
}

// Sets the state and the text field together. An empty name is accepted and turns Merge off at the
// next UpdateStates.
void SetTarget(const std::string& name)
{
    gState.target = name.substr(0, 511);
    if (ZrWidget field = W("ToLayerTF")) ZrSetTextFieldInput(field, gState.target.c_str());
}

void LeftClicked(ZrWidget sheet, int, int row)
{
    if (ACad3Handle* h = RowHandle(sheet, row)) Toggle(&gState.leftMarks, h);
    Repaint();
}

int LeftDoubleClicked(ZrWidget sheet, int, int row)
{
    if (ACad3Handle* h = RowHandle(sheet, row)) {
        // No duplicate can arise here: the handle comes from Available, which leaves out the
        // chosen ones.
        gState.chosen.push_back(h);
        // A layer that moves to the right must not stay marked on the left, or Add would stay
        // enabled for a row no longer shown.
        Drop(&gState.leftMarks, h);
    }
    Repaint();
    return 0;
}

void RightClicked(ZrWidget sheet, int, int row)
{
    if (ACad3Handle* h = RowHandle(sheet, row)) {
        Toggle(&gState.rightMarks, h);
        // The clicked layer becomes the target whether the click marked or unmarked it. It may be
        // one of the chosen; MergeACad3Layers then skips it.
        SetTarget(NameOf(h));
    }
    Repaint();
}

int RightDoubleClicked(ZrWidget sheet, int, int row)
{
    if (ACad3Handle* h = RowHandle(sheet, row)) {
        Drop(&gState.chosen, h);
        // The layer goes back to the left sheet, so its marks on both sides are dropped and it
        // reappears there unmarked.
        Drop(&gState.leftMarks, h);
        Drop(&gState.rightMarks, h);
    }
    Repaint();
    return 0;
}

// Moves the marked layers to the end of the chosen list in the order they were marked, then clears
// the marks.
int PressAdd(ZrWidget)
{
    for (ACad3Handle* h : gState.leftMarks)
        if (!Has(gState.chosen, h)) gState.chosen.push_back(h);
    gState.leftMarks.clear();
    Repaint();
    return 0;
}

int PressRemove(ZrWidget)
{
    for (ACad3Handle* h : gState.rightMarks) Drop(&gState.chosen, h);
    Repaint();
    return 0;
}

void Typed(ZrWidget field, const void*)
{
    const char* text = ZrGetTextFieldText(field);
    // Emptying the field keeps the name it had.
    if (text && *text) gState.target = std::string(text).substr(0, 511);
    UpdateStates();
}

// Returns 1 only after a merge was run. A missing model, an incomplete choice or a declined
// question returns 0 with the state untouched.
int PressMerge(ZrWidget)
{
    ACad3Model* model = GetACad3Model();
    if (!model || gState.chosen.empty() || gState.target.empty()) return 0;
    auto* target =
        static_cast<ACad3LayerRec*>(GetItemByName(model, gState.target.c_str(), kACad3LayerItem));
    // An unknown name is not an error: the user is asked first, and the layer is created later,
    // inside the model step.
    if (!target) {
        char text[700];
        std::snprintf(text, sizeof text, Rs("ACad3MergeLayerAddNew"), gState.target.c_str());
        const char* answer = DoNoticeCaption(kPkg, Rs("ACad3NoMatchingLayer"), text,
                                             kNoticeIconQuestion, 1, "Ok", "Cancel", "_nil");
        if (!answer || std::string(answer) != "Ok") return 0;
    }
    // Pushed only after the last early return, so each push meets its pop below.
    ZrPushCursor(ZR_CURSOR_WAIT);
    const std::vector<ACad3Handle*> chosen = gState.chosen;
    const std::string name = gState.target;
    // Creating the target and merging into it run in the same step, so the new layer belongs to
    // the same change as the merge.
    RunACad3ModelStep(model, [&] {
        ACad3LayerRec* into = target ? target : CreateMergeTargetLayer(model, name.c_str());
        MergeACad3Layers(model, chosen, into);
    });
    SetDrawingModified(1);
    // These lists hold handles from before the merge, while the merged layers have since received
    // new ones, so they are emptied before the layer dialog is refreshed.
    gState.chosen.clear();
    gState.leftMarks.clear();
    gState.rightMarks.clear();
    RefreshDrawing3Dialog();
    ZrPopCursor();
    return 1;
}

int PressCancel(ZrWidget) { return 1; }

// Each showing starts from nothing: no choice, no marks, no target, and both sheets scrolled to
// the start.
void OnShow(ZrWidget)
{
    gState = State {};
    if (ZrWidget field = W("ToLayerTF")) ZrSetTextFieldInput(field, "");
    for (const char* name : {"LayerListSheet", "SelectedLayersSheet"})
        if (ZrWidget sheet = W(name)) ZrSetSheetViewStart(sheet, 0, 0);
    Repaint();
}

int OnClose(ZrWidget)
{
    gState.chosen.clear();
    return 1;
}

// Places widgets from left to right, each from the edges of those already placed, so the order
// matters: the field needs the right sheet, Cancel needs both, and Merge needs Cancel.
void LayOut()
{
    ZrWidget left = W("LayerListSheet"), right = W("SelectedLayersSheet");
    ZrWidget add = W("AddButton"), remove = W("RemoveButton"), field = W("ToLayerTF");
    ZrWidget cancel = W("CancelButton"), merge = W("MergeButton");
    ZrSetWidgetPos(left, 10, 10);
    const int side = ZrGetWidgetWidth(add);
    ZrSetWidgetSize(add, side, side);
    ZrSetWidgetSize(remove, side, side);
    // Add and Remove sit around the left sheet's middle, 4 apart. With a sheet height of 200 and a
    // side of 24, middle is 110: Add spans 84 to 108 and Remove starts at 112.
    const int middle = 10 + ZrGetWidgetHeight(left) / 2;
    const int x = ZrGetWidgetRight(left) + 6;
    ZrSetWidgetPos(add, x, middle - 2 - side);
    ZrSetWidgetPos(remove, x, middle + 2);
    ZrSetWidgetPos(right, x + side + 6, 10);
    const int fx = ZrGetWidgetRight(right) + 6;
    ZrSetWidgetPos(field, fx, 10 + (ZrGetWidgetHeight(right) - ZrGetWidgetHeight(field)) / 4);
    ZrSetWidgetPos(cancel, ZrGetWidgetRight(field) - ZrGetWidgetWidth(cancel),
                   ZrGetWidgetDown(right) - ZrGetWidgetHeight(cancel));
    ZrSetWidgetPos(merge, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(merge), ZrGetWidgetY(cancel));
}

void Build()
{
    ScriptDialogWindow look;
    look.closing = &OnClose;
    const ScriptDialogFrame frame = BeginScriptDialog(kPkg, kPopup, "popup/mergeLayer3.res",
                                                      &ReopenPopup<W, Build>, &OnShow, look);
    ZrWidget window = frame.window, control = frame.control;
    RSSheetCallbacks left {};
    left.cell = &Cell;
    left.size = &SheetSize;
    left.select = &LeftClicked;
    left.activate = &LeftDoubleClicked;
    // The copy keeps the shared cell and size callbacks; only the click handlers differ.
    RSSheetCallbacks right = left;
    right.select = &RightClicked;
    right.activate = &RightDoubleClicked;
    for (const auto& [name, callbacks] :
         {std::pair {"LayerListSheet", &left}, std::pair {"SelectedLayersSheet", &right}}) {
        ResetRSWidgetProps();
        ZrWidget sheet = CreateRSSheet(kPkg, kPopup, name, control, 1, 20, 0, 1, 1, callbacks);
        // Registered before it is sized, because IsLeft recognises the left sheet by looking up
        // its name.
        Put(name, sheet);
        ZrAutoSizeSheet(sheet, 1, 20);
    }
    ResetRSWidgetProps();
    Put("ToLayerTF",
        CreateRSTxtField(kPkg, kPopup, "ToLayerTF", control, nullptr, &Typed, nullptr));
    ResetRSWidgetProps();
    Put("CancelButton", CreateRSButton(kPkg, kPopup, "CancelButton", control, &PressCancel));
    ResetRSWidgetProps();
    Put("MergeButton", CreateRSButton(kPkg, kPopup, "MergeButton", control, &PressMerge));
    ResetRSWidgetProps();
    Put("AddButton", CreateRSButton(kPkg, kPopup, "AddButton", control, &PressAdd));
    ResetRSWidgetProps();
    Put("RemoveButton", CreateRSButton(kPkg, kPopup, "RemoveButton", control, &PressRemove));
    ClearForthDict();
    LayOut();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

// Makes a layer and adds it to the model, without checking whether the name is taken; PressMerge
// looks it up first. Null for a missing model or an empty name.
ACad3LayerRec* CreateMergeTargetLayer(ACad3Model* model, const char* name)
{
    if (!model || !name || !*name) return nullptr;
    ACad3LayerRec* layer = nullptr;
    if (auto* zero = static_cast<ACad3LayerRec*>(GetItemByName(model, "0", kACad3LayerItem))) {
        // The new layer takes its properties from layer "0". The copy duplicates the handle
        // pointers too, so the line type and drawing handles are shared again for this second
        // holder.
        layer = new ACad3LayerRec(*zero);
        ShareACad3Handle(layer->ltype);
        ShareACad3Handle(layer->drawing);
    } else {
        layer = new ACad3LayerRec;
        layer->v[0] = -1;
        layer->color = 0;
        auto* continuous =
            static_cast<ACad3LTypeRec*>(GetItemByName(model, "CONTINUOUS", kACad3LTypeItem));
        // Without a CONTINUOUS line type in the model, the layer has none.
        layer->ltype = continuous ? ShareACad3Handle(continuous->own) : nullptr;
    }
    layer->name = std::string(name).substr(0, 511);
    // Must replace the handle copied from layer "0", or two layers would have the same one.
    layer->own = NewACad3Handle(model);
    AddLayerItem(model, layer, 0);
    return layer;
}

// Returns how many layers were merged. With A, B and target B it returns 1, since B is skipped. A
// merged layer isn't deleted: it stays in the model under its name with a new handle, while its
// old handle is aliased to the target.
int32_t MergeACad3Layers(ACad3Model* model, const std::vector<ACad3Handle*>& layers,
                         ACad3LayerRec* target)
{
    if (!model || !target || !target->own) return 0;
    int32_t merged = 0;
    for (ACad3Handle* h : layers) {
        // Never into itself; a layer gone meanwhile is left out.
        if (h == target->own) continue;
        auto* layer =
            static_cast<ACad3LayerRec*>(h && h->type == kACad3LayerItem ? h->item : nullptr);
        if (!layer) continue;
        // Taken out while it still has its old handle and name, since both are passed to the
        // removal.
        RemoveItem(model, layer->own, layer->name.c_str(), kACad3LayerItem, layer, 0);
        auto* alias = new ACad3Alias {h, target->own, kACad3LayerItem};
        // When the alias is refused, it is freed here and the layer is put back with its old
        // handle, uncounted.
        if (!AddAlias(model, alias)) {
            delete alias;
            AddLayerItem(model, layer, 0);
            continue;
        }
        // The old handle now stands for the target, so the layer needs another one before it is
        // added again.
        layer->own = NewACad3Handle(model);
        AddLayerItem(model, layer, 0);
        merged++;
    }
    return merged;
}

// Builds the window only when none is registered; later calls show the existing one again.
void ShowMergeLayer3Dialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
    RunPopupCallback(kPkg, kPopup);
}

std::vector<std::string> GetMergeLayer3Available()
{
    std::vector<std::string> out;
    for (ACad3Handle* h : Available()) out.push_back(NameOf(h));
    return out;
}

// Names in the order the layers were added, which is also the merge order. A chosen layer whose
// row has gone gives an empty string, so the length still matches the choice.
std::vector<std::string> GetMergeLayer3Chosen()
{
    std::vector<std::string> out;
    for (ACad3Handle* h : gState.chosen) out.push_back(NameOf(h));
    return out;
}
