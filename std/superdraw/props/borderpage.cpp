// The border page: whether a border line or arc is a cornice, a baseboard, both or neither. The
// value is written only when the user ticked or unticked a box, so Apply to a range leaves the
// other borders' choice alone.
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "std/superdraw/props/props.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

ZR_SOURCE_NAME("std/superdraw/props/borderpage");

namespace {

// BorderSelection: 1 neither, 2 cornice only, 3 baseboard only, 4 both.
constexpr int32_t kNeither = 1, kCornice = 2, kBaseboard = 3, kBoth = 4;

ZrWidget W(const char* name) { return SpdPropWidget(name); }

int32_t IsBorderShape(const Snapper* obj)
{
    return IsSpdInstance("BorderLine", obj) || IsSpdInstance("BorderArc", obj) ? 1 : 0;
}

void Layout()
{
    ZrWidget box = W("BorderContainer");
    ZrWidget group = W("BorderSelectionCheckbox");
    ZrSetWidgetPos(group, 9, 10);
    ZrAutoSizeContainerDefault(box);
    ZrSetWidgetHeight(box, ZrGetWidgetY(group) + ZrGetWidgetHeight(group) + 6);
    ZrSetWidgetWidth(box, ZrGetWidgetWidth(box) + 8);
}

void Build(ZrWidget page)
{
    ZrWidget box = SpdPropContainer(page, "BorderContainer", "SpdBasic3DContainerLabel");
    ZrSetWidgetPos(box, 10, 10);
    ZrWidget group =
        ZrCreateCheckBoxWidget(box, 10, 10, "", 0, 1, 0, nullptr, &SpdWidgetChangedPlainCB);
    ZrAppendCheckBox(group, SpdText("Cornice"), "cornice");
    ZrAppendCheckBox(group, SpdText("Baseboard"), "baseboard");
    PutSpdPropWidget("BorderSelectionCheckbox", group);
    ZrAutoSizeContainer(box, 5);
    Layout();
}

void Fill(Snapper* obj)
{
    if (!IsBorderShape(obj)) return;
    SpdEnableAll("BorderContainer", 1);
    const auto v = static_cast<int32_t>(GetPropOrNil(obj, &spd::BorderSelection));
    ZrWidget group = W("BorderSelectionCheckbox");
    ZrSetNonXCheckBoxWidget2(group, "cornice", v == kCornice || v == kBoth ? 1 : 0, 0);
    ZrSetNonXCheckBoxWidget2(group, "baseboard", v == kBaseboard || v == kBoth ? 1 : 0, 0);
}

const char* Apply(Snapper* obj, int32_t write)
{
    if (!write || !IsBorderShape(obj) || !IsSpdWidgetChanged("BorderSelectionCheckbox"))
        return nullptr;
    ZrWidget group = W("BorderSelectionCheckbox");
    const bool cornice = ZrIsCheckBoxWidgetSelected2(group, "cornice") != 0;
    const bool baseboard = ZrIsCheckBoxWidgetSelected2(group, "baseboard") != 0;
    PutProp(obj, &spd::BorderSelection,
            cornice ? (baseboard ? kBoth : kCornice) : (baseboard ? kBaseboard : kNeither));
    return nullptr;
}

}  // namespace

void RegisterSpdBorderPage()
{
    RegisterSpdPropertyPage(
        {22, "BorderTab", "BorderTabLabel", &Build, &Fill, &Apply, &IsBorderShape});
}
