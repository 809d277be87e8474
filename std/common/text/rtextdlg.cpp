// The "RText" dialog: lines, font, size, colour, frame and leader style of labels, for the
// selected label, its group, its room or every label. Only what the user changed since the dialog
// was filled is applied (the colour always), each changed widget shown in bold until then; a
// changed text that would reach two or more labels is applied only after a Yes/No/Cancel question.
// Built in code; the last applied font, height and frame become the preferences of new labels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/boldmark.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/divider.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/text/rtext.h"
#include "std/common/text/rtextdata.h"

namespace {

// Builds the label dialog, fills it from the selected label and writes changes back to the labels
// in a chosen area. Widgets are stored and found by name, and gState collects what was changed
// between a fill and an apply. Apply turns that state into flags, runs ApplyToObj over the area,
// stores the preferences and clears the state, all inside one undo bracket. Selection hooks grey
// the controls when no label is selected, unless a newly placed label is still waiting for its
// text.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "RText";
// The position in this list is the face number kept in the record, so reordering would change the
// font of existing labels.
const char* const kFonts[] = {"Times", "Arial", "Courier", "Symbol"};

// The dialog's state between a fill and an apply.
struct DialogState {
    // Holds the widgets themselves; Changed looks them up by name. FillDialog and ResetChanges
    // empty it.
    std::unordered_set<ZrWidget> changed;
    // Goes to every label reached, changed or not, so FillDialog has to load it from the selected
    // label first.
    rgb colour = 0;
    // "Yes", "No" or "Cancel": whether a changed text reaches every target, the selected one
    // only, or none.
    std::string decision = "Cancel";
    // CheckBoxChanged sets bold and italic at the click; PrepareApply derives the other four from
    // the changed widgets.
    bool size = false, font = false, bold = false, italic = false, frame = false, leader = false;
};
DialogState gState;
// The dialog can be built more than once, but its hooks must be registered only once.
bool gHooksAdded = false;
// A new label's dialog waits for its text: the insertion that goes on with the next label does
// not take the dialog from it.
bool gTextAwaited = false;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
const char* Rs(const char* key) { return GetRs(kPkg, key); }
// Null after Destroyed has dropped the window's name, so this is also the test for a dialog that
// does not exist.
bool IsShown() { return W("Window") && ZrIsPopupVisible(W("Window")); }

void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

void EnableControls(int on)
{
    // Cancel is a child of the control too, so it is switched on again afterwards; a greyed dialog
    // can still be dismissed.
    ZrEnableChildren(W("Control"), on);
    ZrEnableWidget(W("CancelButton"), 1);
}

void MarkChanged(ZrWidget widget)
{
    ZrEnableWidget(W("ApplyButton"), 1);
    gState.changed.insert(widget);
    ZrSetWidgetTextBold(widget, 1);
}

void ClearMarks()
{
    // Names without a widget are skipped, as this also runs while the window is being destroyed.
    for (const char* name : {"FontListDropDown", "TextTF", "SizeNF", "FontCHB", "FrameCHB",
                             "LineStyleDropDown", "ColorButton"})
        if (ZrWidget w = W(name)) ZrSetWidgetTextBold(w, 0);
}

void ListChanged(ZrWidget list, const char*, const char*) { MarkChanged(list); }
void FieldChanged(ZrWidget field, const void*) { MarkChanged(field); }

void CheckBoxChanged(ZrWidget group, const char*, const char* item)
{
    MarkChanged(group);
    // Bold and Italic share one widget, so each gets its own flag; making several labels bold then
    // leaves their italic as it was. The frame's check box uses this callback too, but its item
    // matches neither name.
    if (item && std::strcmp(item, "Bold") == 0) gState.bold = true;
    if (item && std::strcmp(item, "Italic") == 0) gState.italic = true;
}

// Choosing another area marks nothing as changed but still allows an apply, for instance to give
// the same colour to more labels.
void AreaChosen(ZrWidget, const char*, const char*) { ZrEnableWidget(W("ApplyButton"), 1); }

void PaintSwatch(ZrWidget swatch, RectValue, int)
{
    PixWindowRec* px = ZrGetPxWindow(swatch);
    if (!px) return;
    // LayOut makes the swatch square, so its height serves for both sides.
    const int side = ZrGetWidgetHeight(swatch);
    ScrnFillRect(px, 0.0, 0.0, static_cast<double>(side), static_cast<double>(side), gState.colour);
}

void RedrawSwatch()
{
    if (ZrWidget swatch = W("Swatch")) ZrInvalidateWidget(swatch, 1);
}

RTextData* LabelData(Snapper* obj) { return IsRTextObject(obj) ? GetRTextData(obj) : nullptr; }

int ChooseColour(ZrWidget)
{
    Snapper* obj = GetSelectObj();
    const RTextData* d = LabelData(obj);
    // Only a selected label can be recoloured, and the chooser starts from its stored colour, not
    // from one picked earlier and not yet applied.
    if (!d) return 0;
    const rgb chosen = ChooseColorDialog(W("Window"), d->colour);
    gState.colour = chosen;
    RedrawSwatch();
    MarkChanged(W("ColorButton"));
    return 0;
}

int32_t FaceOf(const char* name)
{
    for (int32_t i = 0; i < 4; i++)
        if (name && std::strcmp(name, kFonts[i]) == 0) return i;
    // A null or unknown name falls back to face 0, the first in kFonts.
    return 0;
}

bool IsTied(Snapper* obj)
{
    return GetSnapNameConnect(obj, &StdCommonZname::QuenbyTextSnap) != nullptr;
}

// Loads the widgets from the label and then forgets all marks. The clearing stays at the end, so
// anything marked while the fields were being set does not count as a change by the user. An
// object that is no label leaves the dialog as it is.
void FillDialog(Snapper* obj)
{
    const RTextData* d = LabelData(obj);
    if (!d) return;
    std::string text;
    // Each line, the last included, ends in the CR LF that the multi-line field expects.
    for (const std::string& line : d->lines) text += line + "\r\n";
    ZrSetTextFieldInput(W("TextTF"), text.c_str());
    const int32_t face = static_cast<int32_t>(d->font & 0xFFFF);
    // A face outside the four known ones leaves the list's selection alone, and the label keeps
    // its face unless the list is changed.
    if (face >= 0 && face < 4) ZrSelectDropDownListBoxStr2(W("FontListDropDown"), kFonts[face]);
    ZrSetNonXCheckBoxWidget(W("FontCHB"), "Bold", (d->font >> 16) & 0xFF ? 1 : 0);
    ZrSetNonXCheckBoxWidget(W("FontCHB"), "Italic", (d->font >> 24) & 0xFF ? 1 : 0);
    // Shown in whole centimetres: 0.132 m appears as 13. Because the size is applied only when
    // changed, altering something else does not round the label to 0.13 m.
    ZrSetNumericFieldInput(W("SizeNF"), static_cast<int32_t>(std::lround(d->height * 100)));
    ZrSetNonXCheckBoxWidget(W("FrameCHB"), "Frame",
                            GetPropOrNil(obj, &StdCommonProp::HasFrame) ? 1 : 0);
    const bool tied = IsTied(obj);
    // An untied label shows Dashed with the list greyed, even if its arrow property is set; the
    // stored value stays, as an unchanged list is not applied.
    ZrSelectDropDownListBoxStr2(W("LineStyleDropDown"),
                                tied && GetPropOrNil(obj, &StdCommonProp::HasArrow) ? "Arrow"
                                                                                    : "Dashed");
    ZrEnableWidget(W("LineStyleMessage"), tied ? 1 : 0);
    ZrEnableWidget(W("LineStyleDropDown"), tied ? 1 : 0);
    gState.colour = d->colour;
    RedrawSwatch();
    gState.changed.clear();
    ClearMarks();
    ZrEnableWidget(W("ApplyButton"), 0);
}

void Shown(ZrWidget)
{
    Snapper* obj = GetSelectObj();
    if (IsRTextObject(obj)) {
        // Must come before FillDialog, which greys Apply and, for an untied label, the leader
        // widgets; enabling all children afterwards would undo that.
        EnableControls(1);
        FillDialog(obj);
        const bool tied = IsTied(obj);
        ZrEnableWidget(W("LineStyleMessage"), tied ? 1 : 0);
        ZrEnableWidget(W("LineStyleDropDown"), tied ? 1 : 0);
    } else {
        EnableControls(0);
    }
}

void Destroyed(ZrWidget)
{
    ClearMarks();
    // With the name gone, OpenRTextDialog finds no window and builds a new one.
    ZrRemoveWidget(kPkg, kPopup, "Window");
}

// The live labels a choice reaches, counted before a changed text is applied.
int32_t CountReached(const char* area)
{
    // Returns 0 for the area "SelectObj", which the caller treats like a single label.
    Snapper* selected = GetSelectObj();
    int32_t n = 0;
    auto count = [&](pseq* set) {
        // The sequence's bounds are both inclusive, and a null set counts nothing.
        for (int i = set ? set->first : 0; set && i <= set->last; i++)
            if (IsRTextObject(static_cast<Snapper*>(set->cells[i]))) n++;
    };
    if (std::strcmp(area, "All") == 0) {
        View* view = GetCurView();
        // The list begins with a head entry that carries no object, so counting starts at its
        // successor.
        for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next)
            if (e->link && IsRTextObject(e->link->obj)) n++;
    } else if (std::strcmp(area, "Room") == 0 && selected) {
        auto* room = reinterpret_cast<Snapper*>(GetPropOrNil(selected, &zp::Room));
        if (room && IsAlive(room)) count(reinterpret_cast<pseq*>(GetPropOrNil(room, &zp::RoomSet)));
    } else if (std::strcmp(area, "Group") == 0 && selected) {
        pseq* group = GetGroupSet(selected, 0, 0);
        count(group);
        // The group's sequence is deleted here after counting, whereas the room's belongs to the
        // room's property and must be left alone.
        if (group) DeleteSeq(group);
    }
    return n;
}

bool Changed(const char* name) { return gState.changed.count(W(name)) != 0; }

void PrepareApply(const char* area)
{
    // Closed by EndUndoStep in ResetChanges, so the two have to stay paired in Apply.
    BeginUndoStep();
    gState.decision = "Cancel";
    if (Changed("TextTF")) {
        // With fewer than two labels in reach there is nothing to ask: "No" limits the text to the
        // selected label.
        if (CountReached(area) < 2) {
            gState.decision = "No";
        } else {
            const char* key = std::strcmp(area, "All") == 0    ? "RTextChangeAllTextMSG"
                              : std::strcmp(area, "Room") == 0 ? "RTextChangeRoomTextMSG"
                                                               : "RTextChangeGroupTextMSG";
            const char* answer = ZrDoNoticeRsCaption(kPkg, W("Window"), "RTextChangeTextTitle", key,
                                                     3, 1, "Yes", "No", "Cancel");
            // A dialog closed without an answer counts as Cancel. Cancel withholds only the text;
            // size, font, colour and the rest are still applied.
            gState.decision = answer ? answer : "Cancel";
        }
    }
    // Taken once before any label is touched, so each label in the area sees the same set of
    // changes.
    gState.size = Changed("SizeNF");
    gState.font = Changed("FontListDropDown");
    gState.frame = Changed("FrameCHB");
    gState.leader = Changed("LineStyleDropDown");
}

std::vector<std::string> FieldLines()
{
    std::vector<std::string> lines;
    // The split sequence is copied into strings and then deleted; a null result gives a label with
    // no lines.
    if (strseq* split = ZrGetMultiLineTextFieldStrSeq(W("TextTF"))) {
        for (int i = 0; i < CountSeq(split); i++) {
            const char* line = GetStrSeq(split, i);
            lines.emplace_back(line ? line : "");
        }
        DeleteStrSeq(split);
    }
    return lines;
}

// The preferences of new labels, written once per apply.
struct PrefsToSave {
    // Stays false when the area held no label, and the stored preferences are then left as they
    // were.
    bool any = false;
    double height = 0;
    int32_t face = 0, frame = 0;
};
PrefsToSave gPrefs;

void ApplyToObj(Snapper* obj)
{
    // The area may contain objects of other classes, which are passed over.
    if (!IsRTextObject(obj)) return;
    // The undo record has to be taken before the first change to the object.
    UndoChangeObj(obj);
    // Works on a copy, since the record may be the class's and a change in place would reach other
    // labels.
    RTextData* d = CopyRTextData(GetRTextData(obj));
    if (!d) return;
    // "No" reaches only the selected label, "Yes" every label in the area; "Cancel" matches
    // neither.
    if (gState.decision == "Yes" || (gState.decision == "No" && obj == GetSelectObj()))
        d->lines = FieldLines();
    // The field is in centimetres, so 25 is stored as 0.25 m.
    if (gState.size) d->height = ZrNumericFieldInput(W("SizeNF")) / 100.0;
    if (gState.font)
        d->font =
            (d->font & 0xFFFF0000u) |
            static_cast<uint32_t>(FaceOf(ZrGetDropDownListBoxSelection2(W("FontListDropDown"))));
    // Clears the whole style byte before setting it to 0 or 1, leaving face and italic untouched.
    if (gState.bold)
        d->font = (d->font & ~(0xFFu << 16)) |
                  (ZrIsCheckBoxWidgetSelected2(W("FontCHB"), "Bold") ? 1u << 16 : 0);
    if (gState.italic)
        d->font = (d->font & ~(0xFFu << 24)) |
                  (ZrIsCheckBoxWidgetSelected2(W("FontCHB"), "Italic") ? 1u << 24 : 0);
    d->colour = gState.colour;
    PutStructProp(obj, &StdCommonProp::RotatedText, reinterpret_cast<intptr_t>(d));
    if (gState.frame)
        PutProp(obj, &StdCommonProp::HasFrame,
                ZrIsCheckBoxWidgetSelected2(W("FrameCHB"), "Frame") ? 1 : 0);
    if (gState.leader) {
        const char* style = ZrGetDropDownListBoxSelection2(W("LineStyleDropDown"));
        PutProp(obj, &StdCommonProp::HasArrow, style && std::strcmp(style, "Arrow") == 0 ? 1 : 0);
    }
    gPrefs.any = true;
    gPrefs.height = d->height;
    gPrefs.face = static_cast<int32_t>(d->font & 0xFFFF);
    // The label holds its own copy.
    FreeRTextData(&d);
    // Read back after the property was stored, so it holds the label's value whether or not the
    // frame was changed.
    gPrefs.frame = GetPropOrNil(obj, &StdCommonProp::HasFrame) ? 1 : 0;
    // Runs the label's TextChanged, which rebuilds, regrids and redraws it; until then the new
    // record does not show.
    if (auto changed = ObjSlot<void (*)(Snapper*)>(obj, kStdTextChanged)) changed(obj);
    if (View* view = GetCurView()) FlushRedraw(view);
    ZrEnableWidget(W("ApplyButton"), 0);
}

void ResetChanges()
{
    // Runs after the last label is changed. The flags are cleared here so that the next apply
    // starts from nothing changed.
    EndUndoStep();
    SetDrawingModified(1);
    gState.changed.clear();
    ClearMarks();
    gState.decision = "Cancel";
    gState.size = gState.font = gState.bold = gState.italic = gState.frame = gState.leader = false;
    if (IsShown()) ZrSetWidgetFocus(W("TextTF"));
}

void Apply()
{
    // Once applied, the text is no longer awaited, and the selection hooks may grey the dialog
    // again.
    gTextAwaited = false;
    const char* area = ZrGetDropDownListBoxSelection2(W("AreaListDropDown"));
    // Without a selection in the list only the selected label is changed.
    if (!area) area = "SelectObj";
    BeginApplyUndo();
    // Has to precede ApplyToArea, which uses the decision and flags it sets; ResetChanges clears
    // them afterwards.
    PrepareApply(area);
    // Drops the values of the previous apply before labels are visited.
    gPrefs = PrefsToSave {};
    ApplyToArea(area, &ApplyToObj);
    // The last label's values, written once for the whole apply.
    if (gPrefs.any) {
        PutPrefREAL(kPkg, "RTextHeight", gPrefs.height);
        PutPrefINT(kPkg, "RTextFont", gPrefs.face);
        PutPrefINT(kPkg, "RTextHasFrame", gPrefs.frame);
        SavePrefs();
    }
    ResetChanges();
    FlushUpdates();
    InvalidatePrice();
    EndApplyUndo();
}

int PressOk(ZrWidget)
{
    Apply();
    // OK and Cancel return 1 and Apply returns 0; this result is the only difference between OK
    // and Apply.
    return 1;
}

int PressApply(ZrWidget)
{
    Apply();
    return 0;
}

int PressCancel(ZrWidget)
{
    // No label is touched; clearing the flag lets the hooks grey the dialog again.
    gTextAwaited = false;
    return 1;
}

void AfterSelected(Snapper* obj, Snapper*)
{
    // During automatic insertion selections change by themselves, so the dialog ignores them.
    if (!IsShown() || IsAutoInsert()) return;
    // A selected label enables the controls at once; anything else greys them unless a new label
    // still waits for its text.
    if (IsRTextObject(obj))
        EnableControls(1);
    else if (!gTextAwaited)
        EnableControls(0);
}

void AfterDeselected(Snapper*, Snapper*)
{
    if (IsShown() && !IsAutoInsert() && !gTextAwaited) EnableControls(0);
}

void AfterDrop(Snapper*, PointValue) { }

int Right(const char* name) { return ZrGetWidgetRight(W(name)); }

// The widgets placed from their measured sizes.
void LayOut()
{
    // The lists are sized first because the width and the positions below are measured from them.
    ZrAutoSizeDropDownListBox(W("FontListDropDown"), 70);
    ZrAutoSizeDropDownListBox(W("LineStyleDropDown"), 70);
    ZrAutoSizeDropDownListBox(W("AreaListDropDown"), 0);
    // The bottom row of area list and buttons sets the width of the whole dialog; the containers,
    // divider and text field are stretched to it.
    const int width = ZrGetWidgetWidth(W("ApplyButton")) + ZrGetWidgetWidth(W("OKButton")) +
                      ZrGetWidgetWidth(W("CancelButton")) +
                      ZrGetWidgetWidth(W("AreaListDropDown")) +
                      ZrGetWidgetWidth(W("AreaListMessage")) + 45;
    ZrWidget list = W("FontListDropDown");
    ZrSetWidgetPos(list, 15, 12);
    // Centres the check boxes on the list: with a list 22 high and boxes 16 high, y is 12 + 3 =
    // 15.
    ZrSetWidgetPos(W("FontCHB"), Right("FontListDropDown") + 5,
                   12 + (ZrGetWidgetHeight(list) - ZrGetWidgetHeight(W("FontCHB"))) / 2);
    const int row = 12 + ZrGetWidgetHeight(list) + 9;
    ZrSetWidgetPos(W("SizeNFLabel"), 15, row + 2);
    ZrSetWidgetPos(W("SizeNF"), Right("SizeNFLabel") + 5, row);
    ZrSetWidgetPos(W("SizeMSG"), Right("SizeNF") + 5, row + 2);
    const int buttonY = row + ZrGetWidgetHeight(W("SizeNF")) + 9;
    ZrSetWidgetPos(W("ColorButton"), 15, buttonY);
    ZrWidget swatch = W("Swatch");
    const int side = ZrGetWidgetHeight(W("ColorButton"));
    ZrSetWidgetSize(swatch, side, side);
    ZrSetWidgetPos(swatch, Right("ColorButton") + 15, buttonY);
    ZrWidget font = W("FontContainer");
    ZrSetWidgetPos(font, 10, 10);
    // Sized after its contents are placed, as its height follows from the last row inside it. The
    // children's positions count from the container's own corner.
    ZrSetWidgetSize(font, width, buttonY + side + 12);
    // From here y is the running top of the next block, each step adding the height of the block
    // before and a gap.
    int y = 10 + ZrGetWidgetHeight(font) + 6;
    ZrSetWidgetPos(W("TextDivider"), 10, y);
    ZrSetWidgetWidth(W("TextDivider"), width);
    y += ZrGetWidgetHeight(W("TextDivider")) + 6;
    ZrSetWidgetPos(W("TextTF"), 10, y);
    ZrSetWidgetWidth(W("TextTF"), width);
    y += ZrGetWidgetHeight(W("TextTF")) + 12;
    ZrWidget settings = W("SettingsContainer");
    ZrSetWidgetPos(W("FrameCHB"), 9, 10 + 8);
    const int leaderY = 18 + ZrGetWidgetHeight(W("FrameCHB")) + 5;
    ZrSetWidgetPos(W("LineStyleMessage"), 9, leaderY + 3);
    ZrSetWidgetPos(W("LineStyleDropDown"), Right("LineStyleMessage") + 5, leaderY);
    ZrSetWidgetPos(settings, 10, y);
    ZrSetWidgetSize(settings, width, leaderY + ZrGetWidgetHeight(W("LineStyleDropDown")) + 12);
    y += ZrGetWidgetHeight(settings) + 12;
    ZrSetWidgetPos(W("AreaListMessage"), 10, y + 3);
    ZrSetWidgetPos(W("AreaListDropDown"), Right("AreaListMessage") + 6, y);
    const int right = 10 + width;
    // The buttons are placed from right to left, Apply, Cancel, then OK, because each takes its x
    // from the one to its right.
    ZrSetWidgetPos(W("ApplyButton"), right - ZrGetWidgetWidth(W("ApplyButton")), y);
    ZrSetWidgetPos(W("CancelButton"),
                   ZrGetWidgetX(W("ApplyButton")) - 6 - ZrGetWidgetWidth(W("CancelButton")), y);
    ZrSetWidgetPos(W("OKButton"),
                   ZrGetWidgetX(W("CancelButton")) - 6 - ZrGetWidgetWidth(W("OKButton")), y);
    ZrSelectDropDownListBoxStr2(W("AreaListDropDown"), "SelectObj");
    // The control is fitted round its children before the popup is fitted round the control.
    ZrAutoSizeWidget(W("Control"), 6);
    ZrAutoSizePopup(W("Window"));
}

void Build();

void Reopen(double x, double y, float, float)
{
    // Registered in Build as the reload callback: the window is built anew and put back at the
    // position handed in.
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

// Creates all widgets at provisional places and stores each under its name. LayOut runs last,
// because it needs every widget to exist.
void Build()
{
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    PutPopupRSPkg(kPkg, kPopup);
    ZrWidget window =
        ZrCreatePopup(ZrGetWidget("ZR", "Main", "Window"), 100, 100, Rs("RTextPopupLabel"), 1, 0, 0,
                      0, 0, 0, 0, 0, 0, &Shown, nullptr, &Destroyed, nullptr, nullptr);
    Put("Window", window);
    ZrWidget control = ZrCreateControl(window, 0, 0, 100, 100, "", 0, 0, nullptr, nullptr);
    Put("Control", control);
    ZrWidget font = ZrCreateContainerWidget(control, Rs("Font"), 10, 10, 100, 100, 1, nullptr);
    Put("FontContainer", font);
    ZrWidget fonts = ZrCreateDropDownListBox(font, 15, 15, 130, 88, &ListChanged);
    Put("FontListDropDown", fonts);
    ZrWidget styles =
        ZrCreateCheckBoxWidget(font, 151, 15, nullptr, 0, 0, 0, nullptr, &CheckBoxChanged);
    ZrAppendCheckBox(styles, Rs("Bold"), "Bold");
    ZrAppendCheckBox(styles, Rs("Italic"), "Italic");
    Put("FontCHB", styles);
    Put("SizeNFLabel", ZrCreateFittedMessage(font, 15, 40, Rs("Size"), nullptr));
    Put("SizeNF", ZrCreateNumericField(font, 60, 40, 4, nullptr, 0, 0, 1, 1000, nullptr, nullptr,
                                       &FieldChanged, nullptr));
    Put("SizeMSG", ZrCreateFittedMessage(font, 100, 40, Rs("RTextPopupScale"), nullptr));
    Put("ColorButton",
        ZrCreateButton(font, 15, 70, Rs("FontColorLabel"), nullptr, 0, 0, &ChooseColour));
    Put("Swatch", ZrCreateCanvas(font, 100, 70, 20, 20, "", 1, 0, &PaintSwatch, nullptr, nullptr,
                                 nullptr, 0, 0));
    Put("TextDivider", ZrCreateDividerText(control, 10, 120, 100, Rs("Text"), 1, nullptr));
    Put("TextTF", ZrCreateMultiLineTextField(control, 10, 140, 100, 6, nullptr, 0, 0, 0, 1, nullptr,
                                             &FieldChanged, nullptr, nullptr));
    ZrWidget settings =
        ZrCreateContainerWidget(control, Rs("PropertiesLabel"), 10, 10, 100, 60, 1, nullptr);
    Put("SettingsContainer", settings);
    ZrWidget frame =
        ZrCreateCheckBoxWidget(settings, 9, 10, nullptr, 0, 0, 0, nullptr, &CheckBoxChanged);
    ZrAppendCheckBox(frame, Rs("Frame"), "Frame");
    Put("FrameCHB", frame);
    Put("LineStyleMessage", ZrCreateFittedMessage(settings, 12, 12, Rs("LineStyleLabel"), nullptr));
    ZrWidget leader = ZrCreateDropDownListBox(settings, 80, 12, 130, 88, &ListChanged);
    // The first text is the translated label and the second the fixed name that FillDialog and
    // ApplyToObj use, so the names must not be translated.
    ZrAppendDropDownListBox(leader, Rs("Dash"), "Dashed");
    ZrAppendDropDownListBox(leader, Rs("Arrows"), "Arrow");
    Put("LineStyleDropDown", leader);
    Put("AreaListMessage", ZrCreateFittedMessage(control, 12, 12, Rs("AreaListLabel"), nullptr));
    ZrWidget area = ZrCreateDropDownListBox(control, 80, 12, 130, 88, &AreaChosen);
    // The second names are what CountReached and ApplyToArea receive; a new area needs handling in
    // both.
    for (auto [label, name] : {std::pair<const char*, const char*> {"SelectObj", "SelectObj"},
                               {"SelectGroup", "Group"},
                               {"SelectRoom", "Room"},
                               {"SelectAll", "All"}})
        ZrAppendDropDownListBox(area, Rs(label), name);
    Put("AreaListDropDown", area);
    Put("OKButton", ZrCreateButton(control, 0, 0, Rs("OkButtonLabel"), nullptr, 1, 0, &PressOk));
    Put("CancelButton", ZrCreateButton(control, 0, 0, Rs("Cancel"), nullptr, 0, 1, &PressCancel));
    Put("ApplyButton", ZrCreateButton(control, 0, 0, Rs("Apply"), nullptr, 0, 0, &PressApply));
    if (!gHooksAdded) {
        gHooksAdded = true;
        PutSelectedHook(&AfterSelected);
        PutDeselectedHook(&AfterDeselected);
        PutAfterDropHook(&AfterDrop);
    }
    // Font names serve as label and value alike, since FaceOf compares the value with the same
    // list.
    for (const char* name : kFonts) ZrAppendDropDownListBox(fonts, name, name);
    ZrSelectDropDownListBoxStr2(area, "SelectObj");
    ZrSelectDropDownListBoxStr2(leader, "Dashed");
    // A freshly built dialog has nothing to apply yet; MarkChanged or a choice of area enables the
    // button.
    ZrEnableWidget(W("ApplyButton"), 0);
    LayOut();
}

}  // namespace

void OpenRTextDialog()
{
    // An existing window is shown again as it is, with its widgets and its place kept.
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

void OpenRTextDialogFocused()
{
    OpenRTextDialog();
    // Run explicitly after opening, before the test below decides whether the text field can take
    // the focus.
    RunPopupCallback(kPkg, kPopup);
    if (!IsShown()) return;
    ZrSetWidgetFocus(W("TextTF"));
    // Set last, since refreshing the dialog for a selection clears it. While it is set, selecting
    // something else does not grey the controls.
    gTextAwaited = true;
}

void RefreshRTextDialog(Snapper* obj)
{
    if (!IsShown()) return;
    // Selecting a label ends the wait for an earlier label's text; OpenRTextDialogFocused sets it
    // again when the label is new.
    gTextAwaited = false;
    FillDialog(obj);
    ZrSetWidgetFocus(W("TextTF"));
    ZrEnableWidget(W("ApplyButton"), 0);
    if (IsRTextObject(obj)) {
        const bool tied = IsTied(obj);
        ZrEnableWidget(W("LineStyleMessage"), tied ? 1 : 0);
        ZrEnableWidget(W("LineStyleDropDown"), tied ? 1 : 0);
    }
}

void RTextDialogDeselected()
{
    // Keeps the dialog dismissable after its label is deselected; greying the other controls is
    // left to AfterDeselected.
    if (IsShown()) ZrEnableWidget(W("CancelButton"), 1);
}
