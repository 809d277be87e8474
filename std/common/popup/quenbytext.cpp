// The label dialog: the text and its size for the selected label, its group, its room or every
// label, in one undo step. Its widgets come from the layout script popup/quenbytxt.res.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/custom/hud/arealist.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/classkit.h"
#include "std/common/popup/areadlg.h"
#include "std/common/stdsyms.h"
#include "std/common/text/quenbytext.h"

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "QuenbyText";

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget) { PutAreaDialogWidget(kPkg, kPopup, name, widget); }

bool IsShown() { return W("Window") && ZrIsPopupVisible(W("Window")); }

void EnableControls(int on) { EnableAreaDialog(kPkg, kPopup, on); }

void EnableApply(ZrWidget, const void*) { ZrEnableWidget(W("ApplyButton"), 1); }
void AreaChosen(ZrWidget, const char*, const char*) { ZrEnableWidget(W("ApplyButton"), 1); }

void ApplyToObj(Snapper* obj)
{
    if (!IsQuenbyText(obj)) return;
    RecordApplyUndo(obj);
    const char* text = ZrTextFieldInput(W("TextTF"));
    const double height = ZrNumericFieldInput(W("SizeNF")) / 100.0;
    if (auto changed = ObjSlot<void (*)(Snapper*, const char*, double)>(obj, kStdTextChanged))
        changed(obj, text ? text : "", height);
    FlushUpdates();
    ZrEnableWidget(W("ApplyButton"), 0);
}

void Shown(ZrWidget) { FollowQuenbyTextSelection(GetSelectObj()); }

void AfterSelected(Snapper* obj, Snapper*)
{
    if (IsShown() && !IsAutoInsert()) FollowQuenbyTextSelection(obj);
}

void AfterDeselected(Snapper*, Snapper*)
{
    if (IsShown() && !IsAutoInsert()) EnableControls(0);
}

void LayOut()
{
    ZrWidget text = W("TextTF"), size = W("SizeNF");
    const int x = std::max(ZrGetWidgetRight(W("TextMSG")), ZrGetWidgetRight(W("SizeMSG"))) + 6;
    ZrSetWidgetX(text, x);
    ZrSetWidgetX(size, x);
    ZrSetWidgetX(W("SizeMSG2"), ZrGetWidgetRight(size) + 6);
    const int bottomRow = ZrGetWidgetRight(W("ApplyButton")) - ZrGetWidgetX(W("AreaListMessage"));
    ZrSetWidgetWidth(W("FontContainer"), std::max(ZrGetWidgetRight(text) + 10, bottomRow));
    ZrWidget list = W("AreaListDropDown"), message = W("AreaListMessage");
    ZrSetWidgetY(message,
                 ZrGetWidgetY(list) + (ZrGetWidgetHeight(list) - ZrGetWidgetHeight(message)) / 2);
    ZrAutoSizeWidget(W("Control"), 6);
    ZrAutoSizePopup(W("Window"));
}

void Build();

void Build()
{
    const AreaDialogFrame frame = BeginAreaDialog(kPkg, kPopup, "popup/quenbytxt.res",
                                                  "FontContainer", &ReopenPopup<W, Build>, &Shown);
    ZrWidget font = frame.rows;
    for (const char* name : {"TextMSG", "SizeMSG", "SizeMSG2"}) {
        ResetRSWidgetProps();
        Put(name, CreateRSMessage(kPkg, kPopup, name, font));
    }
    ResetRSWidgetProps();
    Put("TextTF", CreateRSTxtField(kPkg, kPopup, "TextTF", font, nullptr, &EnableApply, nullptr));
    ResetRSWidgetProps();
    Put("SizeNF", CreateRSNumField(kPkg, kPopup, "SizeNF", font, nullptr, &EnableApply, nullptr));
    EndAreaDialog(kPkg, kPopup, frame.control, &AreaChosen, &PressOkToArea<W, ApplyToObj>,
                  &PressApplyToArea<W, ApplyToObj>);
    LayOut();
    AddAreaDialogHooks(&AfterSelected, &AfterDeselected, nullptr);
}

}  // namespace

void ShowQuenbyTextDialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

int32_t FillQuenbyTextDialog(Snapper* obj)
{
    if (!W("Window") || !IsQuenbyText(obj) || !HasProp(obj, &StdCommonProp::QuenbyText)) return 0;
    Graph* text = GetObjGraph(obj) ? FindGraphById(GetObjGraph(obj), &gd::Text) : nullptr;
    if (!text) return 0;
    ZrSetTextFieldInput(W("TextTF"), GetGText(text) ? GetGText(text) : "");
    ZrSetNumericFieldInput(W("SizeNF"), RoundToInt(GetGTextHeight(text) * 100));
    return 1;
}

void FollowQuenbyTextSelection(Snapper* obj)
{
    if (!IsShown()) return;
    if (FillQuenbyTextDialog(obj)) {
        EnableControls(1);
        ZrSelectDropDownListBoxStr2(W("AreaListDropDown"), "SelectObj");
        ZrEnableWidget(W("ApplyButton"), 0);
    } else {
        EnableControls(0);
    }
}
