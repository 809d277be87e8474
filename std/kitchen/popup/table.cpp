// The kitchen table dialog, its widgets from the layout script popup/table.res.
#include "std/kitchen/popup/table.h"

#include <algorithm>
#include <cmath>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/custom/hud/arealist.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/classkit.h"
#include "std/common/popup/areadlg.h"
#include "std/kitchen/class/snapper/base.h"

namespace {

constexpr const char* kPkg = "StdCommonKitchen";
constexpr const char* kPopup = "KitchenTableSetup";
constexpr const char* kRsPkg = "StdCommonKitchenKitchenTableSetup";

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { PutAreaDialogWidget(kPkg, kPopup, name, widget); }
bool Shown() { return W("Window") && ZrIsPopupVisible(W("Window")); }
double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

// A size field's value through the table's limit slot.
double Limited(Snapper* table, int32_t slot, double value)
{
    if (auto limit = ObjSlot<void (*)(Snapper*, double*)>(table, slot)) limit(table, &value);
    return value;
}

void EnableApply(ZrWidget, const void*) { ZrEnableWidget(W("ApplyButton"), 1); }
void AreaChosen(ZrWidget, const char*, const char*) { ZrEnableWidget(W("ApplyButton"), 1); }

void Fill(Snapper* table)
{
    if (HasProp(table, &zcs::width))
        ZrSetDistFieldInput(W("WidthDistField"), Real(table, &zcs::width));
    if (ZrIsWidgetVisible(W("DepthDistField")) && HasProp(table, &zcs::depth))
        ZrSetDistFieldInput(W("DepthDistField"), Real(table, &zcs::depth));
}

// A table with connections keeps its size: its rows, the area and OK and Apply are greyed.
void Arrange(Snapper* table)
{
    ZrAutoSizeDropDownListBox(W("AreaListDropDown"), 0);
    const int on = table && CountConnects(table) > 0 ? 0 : 1;
    for (const char* name :
         {"DimensionContainer", "ApplyButton", "OkButton", "AreaListDropDown", "AreaListMessage"})
        ZrEnableWidget(W(name), on);
    ZrWidget box = W("DimensionContainer");
    ZrSetWidgetWidth(box, ZrGetWidgetRight(W("ApplyButton")) - 7 - ZrGetWidgetX(box));
}

void DisableAllButCancel() { EnableAreaDialog(kPkg, kPopup, 0); }

void ShowFor(Snapper* obj)
{
    if (!IsTable1(obj)) {
        DisableAllButCancel();
        return;
    }
    ZrEnableChildren(W("Control"), 1);
    Fill(obj);
    Arrange(obj);
}

void WindowShown(ZrWidget)
{
    ShowFor(GetSelectObj());
    if (IsTable1(GetSelectObj())) ZrEnableWidget(W("ApplyButton"), 0);
}

bool HooksActive() { return Shown() && !IsAutoInsert(); }
void Selected(Snapper* obj, Snapper*)
{
    if (HooksActive()) ShowFor(obj);
}
void Deselected(Snapper*, Snapper*)
{
    if (HooksActive()) DisableAllButCancel();
}
void Dropped(Snapper* obj, PointValue)
{
    if (HooksActive() && IsTable1(obj)) {
        Fill(obj);
        Arrange(obj);
    }
}

void ApplyFromFields(Snapper* obj)
{
    const double w = ZrDistFieldInput(W("WidthDistField"));
    const double d = ZrDistFieldInput(W("DepthDistField"));
    ApplyKitchenTableSize(obj, std::isfinite(w) ? w : 0, std::isfinite(d) ? d : 0);
}
int PressOk(ZrWidget widget)
{
    PressOkToArea<W, ApplyFromFields>(widget);
    return 1;
}
int PressApply(ZrWidget widget)
{
    PressApplyToArea<W, ApplyFromFields>(widget);
    ZrEnableWidget(W("ApplyButton"), 0);
    return 0;
}

// The width and depth rows from the script's DimensionNumericFieldList down, the fields lined up
// after the wider label.
void BuildRows(ZrWidget box)
{
    const PointValue start = GetRSPos(kPkg, kPopup, "DimensionNumericFieldList");
    const struct {
        const char* label;
        const char* field;
        int32_t maximum;
    } rows[] = {{"WidthLabel", "WidthDistField", 2000}, {"DepthLabel", "DepthDistField", 1200}};
    int32_t y = static_cast<int32_t>(start.y), widest = 0;
    for (const auto& r : rows) {
        ZrWidget label = ZrCreateFittedMessage(box, static_cast<int32_t>(start.x), y + 3,
                                               GetRs(kRsPkg, r.label), nullptr);
        ZrWidget field = ZrCreateDistField(box, ZrGetWidgetRight(label) + 5, y, 8, nullptr, 0, 0, 0,
                                           r.maximum, nullptr, nullptr, &EnableApply, nullptr);
        Put(r.label, label);
        Put(r.field, field);
        widest = std::max(widest, ZrGetWidgetRight(label));
        y = ZrGetWidgetY(field) + ZrGetWidgetHeight(field) + 4;
    }
    for (const auto& r : rows) ZrSetWidgetX(W(r.field), widest + 20);
    ZrAutoSizeWidget(box, 5);
}

void Build()
{
    const AreaDialogFrame frame =
        BeginAreaDialog(kPkg, kPopup, "popup/table.res", "DimensionContainer",
                        &ReopenPopup<W, Build>, &WindowShown);
    ZrWidget box = frame.rows;
    BuildRows(box);
    EndAreaDialog(kPkg, kPopup, frame.control, &AreaChosen, &PressOk, &PressApply);
    Arrange(nullptr);
    ZrAutoSizeWidget(frame.control, 6);
    ZrAutoSizePopup(frame.window);
    AddAreaDialogHooks(&Selected, &Deselected, &Dropped);
}

}  // namespace

int32_t IsTable1(const Snapper* obj)
{
    auto* klass = GetClass(kPkg, "Table1");
    return obj && obj->klass && klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

int32_t ApplyKitchenTableSize(Snapper* obj, double width, double depth)
{
    if (!obj || !IsFullyAlive(obj) || !IsTable1(obj) || CountConnects(obj) != 0) return 0;
    double w = Limited(obj, kStdLimitWidth, width);
    const double lo = Real(obj, &zcs::minWidth), hi = Real(obj, &zcs::maxWidth);
    if (w < lo - 1e-10) w = lo;
    if (w > hi + 1e-10) w = hi;
    const double d = Limited(obj, kStdLimitDepth, depth);
    if (std::fabs(w - Real(obj, &zcs::width)) < 1e-12 &&
        std::fabs(d - Real(obj, &zcs::depth)) < 1e-12)
        return 0;
    RecordApplyUndo(obj);
    EraseSnapper(obj);
    PutRealProp(obj, &zcs::width, w);
    PutRealProp(obj, &zcs::depth, d);
    RefreshChangedObject(obj);
    return 1;
}

void ApplyKitchenTableSizeToArea(const char* area, double width, double depth)
{
    static double w = 0, d = 0;
    const double outerW = w, outerD = d;
    w = width;
    d = depth;
    ApplyToAreaAsOneStep(area, [](Snapper* obj) { ApplyKitchenTableSize(obj, w, d); });
    w = outerW;
    d = outerD;
}

intptr_t OpenKitchenTableSetup()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
    return 0;
}

void LinkKitchenTableSetup()
{
    KitchenPopupHooks hooks = GetKitchenPopupHooks();
    hooks.openTableSetup = &OpenKitchenTableSetup;
    SetKitchenPopupHooks(hooks);
}
