// The stairs dialog ("Stairs" of StdCommonWall, layout popup/stairs.res): the measures of
// straight stairs in rows built here, their kind, turn, material and railing from the script.
// It follows the selection while shown and writes over the chosen area in one undo step.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/custom/hud/arealist.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/classkit.h"
#include "std/wall/newstairs/dlgkit.h"
#include "std/wall/stairs/stairs.h"
#include "std/wall/wallsyms.h"

namespace {

constexpr const char* kPkg = "StdCommonWall";
constexpr const char* kPopup = "Stairs";
constexpr const char* kRsPkg = "StdCommonWallStairs";

// Declared ahead because the gDialog table below takes their addresses, while their bodies need
// the widget helpers that follow it.
bool Takes(Snapper* obj);
void TakeUpFor(Snapper* obj, stairsdlg::TakeUpWhy why);
void ApplyOne(Snapper* obj);
void Build();
// Ties this dialog to the shared stairsdlg code, whose templates (Reopen, Shown, PressOk,
// PressApply, HookSelection) take gDialog as their argument and reach the functions here through
// it.
stairsdlg::Dialog gDialog {"Stairs", false, &Takes, &TakeUpFor, &ApplyOne, &Build};

// Looks the widget up by name on each call, so no widget pointer is kept between calls.
// OpenStairsDialog relies on a null result to tell that the window has yet to be built.
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

// Registers the widget in two places under one name. The second is the one W searches, so a widget
// that skips this step cannot be found by the rest of the dialog.
void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }
// False also when the group has no selection, so a caller's fallback branch covers both "another
// item" and "none".
bool Picked(const char* group, const char* name)
{
    const char* item = ZrCheckBoxWidgetSelected2(W(group));
    return item && std::strcmp(item, name) == 0;
}
// A null name matches nothing, which lets callers pass a list's selection straight in.
bool Is(const char* itemOrNull, const char* name)
{
    return itemOrNull && std::strcmp(itemOrNull, name) == 0;
}

void EnableApply(bool on) { ZrEnableWidget(W("ApplyButton"), on ? 1 : 0); }
void Changed(ZrWidget, const void*) { EnableApply(true); }
void ChoiceChanged(ZrWidget, const char*, const char*) { EnableApply(true); }

void KindChanged(ZrWidget, const char*, const char* name)
{
    // The turn only means something with a landing, so plain stairs grey out both the buttons and
    // their caption.
    const int on = Is(name, "plainstairs") ? 0 : 1;
    ZrEnableWidget(W("DirectionCheckBox"), on);
    ZrEnableWidget(W("DirectionCheckBoxMessage"), on);
    EnableApply(true);
}

void RailingChanged(ZrWidget, const char*, const char*)
{
    // Asks the check box for its present state instead of using the callback's arguments; a null
    // selection means the railing is off and its side cannot be chosen.
    ZrEnableWidget(W("RailingSelectionCheckBox"),
                   ZrCheckBoxWidgetSelected2(W("RailingCheckBox")) ? 1 : 0);
    EnableApply(true);
}

int32_t Right(const char* name) { return ZrGetWidgetRight(W(name)); }

void LayOut()
{
    // Finds the right edge of the longest caption so that the choices start in one column:
    // captions ending at 70, 95, 88 and 60 give 95, and 101 with the gap added below.
    int32_t c = 0;
    for (const char* m : {"RailingCheckBoxMessage", "PropertiesListMessage",
                          "DirectionCheckBoxMessage", "MaterialCheckBoxMessage"})
        c = std::max(c, Right(m));
    c += 6;
    ZrWidget dims = W("StairsMeasuresContainer"), props = W("StairsPropertiesContainer");
    // The measures box is sized first because the properties box is placed from its width.
    ZrAutoSizeContainer(dims, 5);
    ZrSetWidgetPos(props, ZrGetWidgetX(dims) + ZrGetWidgetWidth(dims) + 8, ZrGetWidgetY(dims));
    for (const char* n : {"PropertiesListDropDown", "DirectionCheckBox", "MaterialCheckBox",
                          "RailingSelectionCheckBox"})
        ZrSetWidgetX(W(n), c);
    // Sized only after the choices have moved to their column, since the box has to enclose their
    // new positions. The measures box then takes the same height.
    ZrAutoSizeContainer(props, 5);
    ZrSetWidgetHeight(dims, ZrGetWidgetHeight(props));
    const int32_t below = ZrGetWidgetY(props) + ZrGetWidgetHeight(props) + 12;
    ZrSetWidgetY(W("AreaListMessage"), below + 4);
    ZrSetWidgetY(W("AreaListDropDown"), below);
    // Buttons run from the right edge leftwards, so the array is in reverse of the order seen: OK,
    // Cancel, Apply. With the edge at 400 and Apply 80 wide, Apply starts at 320 and the next
    // button ends at 314.
    int32_t x = ZrGetWidgetRight(props);
    for (const char* b : {"ApplyButton", "CancelButton", "OkButton"}) {
        x -= ZrGetWidgetWidth(W(b));
        ZrSetWidgetPos(W(b), x, ZrGetWidgetY(W("AreaListDropDown")) + 34);
        x -= 6;
    }
    // Inner before outer: the window is fitted to the control, so the control needs its final size
    // first.
    ZrAutoSizeWidget(W("Control"), 6);
    ZrFitPopupToChildren(W("Window"));
}

void Fill(Snapper* s)
{
    ZrSetDistFieldInput(W("StairsHeightDF"), Real(s, &zcs::height));
    ZrSetDistFieldInput(W("StairsStepHeightDF"), Real(s, &StdWallProp::StairStepHeight));
    ZrSetDistFieldInput(W("StairsLengthDF"), Real(s, &zcs::depth));
    ZrSetDistFieldInput(W("StairsWidthDF"), Real(s, &zcs::width));
    const bool landing = GetPropOrNil(s, &StdWallProp::StairType) != 0;
    ZrSelectDropDownListBoxStr2(W("PropertiesListDropDown"), landing ? "landing" : "plainstairs");
    // Plain stairs leave the turn buttons showing whatever they showed before.
    if (landing)
        ZrSelectCheckBoxWidget(W("DirectionCheckBox"),
                               GetPropOrNil(s, &StdWallProp::mir) ? "right" : "left");
    ZrSelectCheckBoxWidget(W("MaterialCheckBox"),
                           GetPropOrNil(s, &StdWallProp::Material) ? "steel" : "wood");
    const int railing = GetPropOrNil(s, &StdWallProp::StairHasRailing) ? 1 : 0;
    ZrSetNonXCheckBoxWidget2(W("RailingCheckBox"), "OnOff", railing, 0);
    // Set here as well as in RailingChanged, so the side buttons match the object just read.
    ZrEnableWidget(W("RailingSelectionCheckBox"), railing);
    if (railing) {
        const intptr_t type = GetPropOrNil(s, &StdWallProp::StairRailingType);
        // A stored side outside 1 to 3 selects nothing and leaves the buttons as they are.
        if (type >= 1 && type <= 3)
            ZrSelectCheckBoxWidget(W("RailingSelectionCheckBox"), type == 1   ? "left"
                                                                  : type == 2 ? "right"
                                                                              : "both");
    }
    ZrSetWidgetFocus(W("StairsHeightDF"));
}

void TakeUp(Snapper* s, bool enableAll)
{
    LayOut();
    // Must come before Fill, which disables the side buttons again for stairs without a railing.
    if (enableAll) ZrEnableChildren(W("Control"), 1);
    EnableApply(true);
    Fill(s);
}

// Reads the field in metres; false after the notice of the key.
bool Read(const char* field, const char* errorKey, double* v)
{
    *v = ZrDistFieldInput(W(field));
    // The error query takes no field, so it has to follow the read directly. Infinite and NaN
    // results are refused along with unreadable text.
    if (!ZrDistFieldInputError() && std::isfinite(*v)) return true;
    ZrDoNoticeRs(kRsPkg, nullptr, errorKey, 2, 1, "Ok", "_nil", "_nil");
    return false;
}

void ApplyOne(Snapper* s)
{
    if (!s || !IsStairs(s)) return;
    // Recorded before SetStairsValues changes the object, so that undo has the earlier state.
    RecordApplyUndo(s);
    StairsValues v {};
    // The chain stops at the first field that fails, so one notice appears at most and none of the
    // values is written unless all four measures read.
    if (Read("StairsHeightDF", "HeightError", &v.height) &&
        Read("StairsStepHeightDF", "HeightError", &v.stepHeight) &&
        Read("StairsWidthDF", "WidthtError", &v.width) &&
        Read("StairsLengthDF", "DepthError", &v.length)) {
        // No selection counts as a landing here; likewise the fallbacks below are right, steel and
        // both sides.
        v.landing =
            Is(ZrGetDropDownListBoxSelection2(W("PropertiesListDropDown")), "plainstairs") ? 0 : 1;
        v.right = Picked("DirectionCheckBox", "left") ? 0 : 1;
        v.steel = Picked("MaterialCheckBox", "wood") ? 0 : 1;
        v.railing = ZrCheckBoxWidgetSelected2(W("RailingCheckBox")) ? 1 : 0;
        v.railingType = Picked("RailingSelectionCheckBox", "left")    ? 1
                        : Picked("RailingSelectionCheckBox", "right") ? 2
                                                                      : 3;
        // The values go in before the reshape, which builds on them; the message slot runs last
        // and is skipped when the class leaves it empty.
        RefreshObj(s, [&] {
            SetStairsValues(s, v);
            ReshapeObj(s);
            if (auto show = ObjSlot<void (*)(Snapper*)>(s, kStdShowMessage)) show(s);
        });
        // Reads the object back because SetStairsValues may store something other than what was
        // typed: 2.7 m at 0.2 m a step would be 13.5 steps, so a measure has to give way.
        Fill(s);
    }
    // Stays off until a field or choice changes, or an object is taken up again.
    EnableApply(false);
    Invalidate3DObj(s);
    FlushUpdates();
}

bool Takes(Snapper* obj) { return obj && IsStairs(obj); }

void TakeUpFor(Snapper* obj, stairsdlg::TakeUpWhy why)
{
    // Stairs taken up because they were dropped leave the controls' enabled state alone, apart
    // from Apply and the railing sides.
    TakeUp(obj, why != stairsdlg::kTakeUpDropped);
}

// The four measure rows from the script's StairsMeasures down, fields aligned after the labels.
void BuildRows(ZrWidget box)
{
    const PointValue start = GetRSPos(kPkg, kPopup, "StairsMeasures");
    const struct {
        const char* label;
        const char* field;
        int32_t minimum, maximum;
    } rows[] = {{"StairsHeight", "StairsHeightDF", 0, 1000000},
                {"StairsStepHeight", "StairsStepHeightDF", 150, 250},
                {"StairsLength", "StairsLengthDF", 0, 1000000},
                {"StairsWidth", "StairsWidthDF", 0, 1000000}};
    int32_t y = int32_t(start.y), widest = 0;
    for (const auto& r : rows) {
        // The label sits 3 lower than its field to line up with the text in it. Its key serves as
        // both the text resource and the widget name.
        ZrWidget label =
            ZrCreateFittedMessage(box, int32_t(start.x), y + 3, GetRs(kRsPkg, r.label), nullptr);
        ZrWidget field =
            ZrCreateDistField(box, ZrGetWidgetRight(label) + 5, y, 15, nullptr, 0, 0, r.minimum,
                              r.maximum, nullptr, &Changed, nullptr, nullptr);
        Put(r.label, label);
        Put(r.field, field);
        widest = std::max(widest, ZrGetWidgetRight(label));
        // The next row starts from the field's actual height, so the rows do not overlap if that
        // height changes.
        y = ZrGetWidgetY(field) + ZrGetWidgetHeight(field) + 4;
    }
    // A second pass, because the widest label is known only once the four exist: labels ending at
    // 60, 85, 70 and 65 put each field at 87.
    for (const auto& r : rows) ZrSetWidgetX(W(r.field), widest + 2);
}

void Build()
{
    ScriptDialogWindow look;
    look.loadFlags = static_cast<int32_t>(0x80000000u);
    const ScriptDialogFrame frame =
        BeginScriptDialog(kPkg, kPopup, "popup/stairs.res", &stairsdlg::Reopen<gDialog>,
                          &stairsdlg::Shown<gDialog>, look);
    ZrWidget window = frame.window, control = frame.control;
    ResetRSWidgetProps();
    ZrWidget dims = CreateRSContainer(kPkg, kPopup, "StairsMeasuresContainer", control, nullptr);
    Put("StairsMeasuresContainer", dims);
    BuildRows(dims);
    ZrAutoSizeContainer(dims, 5);
    ResetRSWidgetProps();
    ZrWidget props = CreateRSContainer(kPkg, kPopup, "StairsPropertiesContainer", control, nullptr);
    Put("StairsPropertiesContainer", props);
    // Captions and button groups are made in the order of the calls below, each registered by Put
    // as soon as it exists.
    auto message = [&](const char* name) {
        ResetRSWidgetProps();
        Put(name, CreateRSMessage(kPkg, kPopup, name, props));
    };
    auto group = [&](const char* name, ZrCheckBoxSelectCB change) {
        ResetRSWidgetProps();
        Put(name, CreateRSCheckBox(kPkg, kPopup, name, props, change));
    };
    message("PropertiesListMessage");
    ResetRSWidgetProps();
    Put("PropertiesListDropDown",
        CreateRSDropDownListBox(kPkg, kPopup, "PropertiesListDropDown", props, &KindChanged));
    message("DirectionCheckBoxMessage");
    group("DirectionCheckBox", &ChoiceChanged);
    message("MaterialCheckBoxMessage");
    group("MaterialCheckBox", &ChoiceChanged);
    group("RailingCheckBox", &RailingChanged);
    message("RailingCheckBoxMessage");
    group("RailingSelectionCheckBox", &ChoiceChanged);
    ZrAutoSizeContainer(props, 5);
    // Put is handed over so that the area list and the buttons are registered too; LayOut and
    // EnableApply look them up by name.
    CreateRSAreaListAndButtons(kPkg, kPopup, control, &ChoiceChanged, &stairsdlg::PressOk<gDialog>,
                               &stairsdlg::PressApply<gDialog>, &Put);
    ClearForthDict();
    // Starting choices for a dialog that has not taken up any stairs yet; Fill replaces the kind
    // once it has.
    ZrSelectDropDownListBoxStr2(W("PropertiesListDropDown"), "plainstairs");
    ZrSelectDropDownListBoxStr2(W("AreaListDropDown"), "SelectObj");
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
    // Hooked last, since taking up a selected object looks up widgets that must already be
    // registered.
    stairsdlg::HookSelection<gDialog>();
}

}  // namespace

void OpenStairsDialog()
{
    // Built on first use; later calls show the same window again as long as it is still
    // registered.
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}
