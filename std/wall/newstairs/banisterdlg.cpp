// The banister dialog: the material of banisters, wood or steel. It follows the selection
// while shown.
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/hud/applyto.h"
#include "std/common/classkit.h"
#include "std/wall/newstairs/dlgkit.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/newstairs/stairsdlg.h"
#include "std/wall/wallsyms.h"

using namespace stairsdlg;

namespace {

Dialog gDialog {"Banister", false};

ZrWidget Wd(const char* name) { return W(gDialog, name); }

bool Is(const Snapper* obj) { return obj && IsBanister(obj); }

void EnableApply(bool on) { ZrEnableWidget(Wd("ApplyButton"), on ? 1 : 0); }
void ChoiceChanged(ZrWidget, const char*, const char*) { EnableApply(true); }

void LayOut()
{
    ZrAutoSizeDropDownListBox(Wd("AreaListDropDown"), 0);
    PlaceRadio(gDialog, "MaterialCheckBoxMessage", "MaterialCheckBox", 9);
    ZrWidget props = Wd("BanisterPropertiesContainer"), group = Wd("MaterialCheckBox");
    ZrSetWidgetSize(props, FooterWidth(gDialog),
                    ZrGetWidgetY(group) + ZrGetWidgetHeight(group) + 12);
    ZrSelectDropDownListBoxStr2(Wd("AreaListDropDown"), "SelectObj");
    PlaceFooter(gDialog, props, ZrGetWidgetRight(props));
}

// 1 is wood.
void Fill(Snapper* obj)
{
    ZrSelectCheckBoxWidget(Wd("MaterialCheckBox"),
                           GetPropOrNil(obj, &StdWallProp::BanisterType) == 1 ? "wood" : "steel");
}

void ApplyOne(Snapper* obj)
{
    if (!Is(obj)) return;
    RecordApplyUndo(obj);
    const char* choice = ZrCheckBoxWidgetSelected2(Wd("MaterialCheckBox"));
    RefreshObj(obj, [&] {
        SetBanisterType(obj, choice && std::strcmp(choice, "wood") == 0 ? 1 : 0);
        ReshapeObj(obj);
    });
    Fill(obj);
    EnableApply(false);
    Invalidate3DObj(obj);
    FlushUpdates();
}

int PressOk(ZrWidget)
{
    ApplyToArea(gDialog, &ApplyOne);
    return 1;
}

int PressApply(ZrWidget)
{
    ApplyToArea(gDialog, &ApplyOne);
    return 0;
}

void Shown(ZrWidget)
{
    Snapper* obj = GetSelectObj();
    if (!Is(obj)) {
        Disable(gDialog);
        return;
    }
    ZrEnableChildren(Wd("Control"), 1);
    LayOut();
    Fill(obj);
    EnableApply(false);
}

void Selected(Snapper* obj, Snapper*)
{
    if (!IsShown(gDialog) || IsAutoInsert() > 0) return;
    if (!Is(obj)) {
        Disable(gDialog);
        return;
    }
    ZrEnableChildren(Wd("Control"), 1);
    LayOut();
    Fill(obj);
    EnableApply(true);
}

void Deselected(Snapper*, Snapper*)
{
    if (IsShown(gDialog) && IsAutoInsert() <= 0) Disable(gDialog);
}

void Dropped(Snapper* obj, PointValue)
{
    if (!IsShown(gDialog) || IsAutoInsert() > 0 || !Is(obj)) return;
    LayOut();
    Fill(obj);
    EnableApply(true);
}

void Build();

void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(Wd("Window"), x, y);
    ZrPopupShow(Wd("Window"));
}

void Build()
{
    ZrWidget control = NewPopup(gDialog, "BanisterSetupPopupLabel", &Shown, &Reopen);
    ZrWidget props = NewFrame(gDialog, control, "BanisterPropertiesContainer", "PropertiesLabel");
    NewRadio(gDialog, props, "MaterialCheckBoxMessage", "Material", "MaterialCheckBox",
             {{"Wood", "wood"}, {"Steel", "steel"}}, &ChoiceChanged);
    NewFooter(gDialog, control, &PressOk, &PressApply, &ChoiceChanged);
    Hook(gDialog, &Selected, &Deselected, &Dropped);
    LayOut();
}

}  // namespace

void OpenBanisterDialog()
{
    if (!Wd("Window")) Build();
    ZrPopupShow(Wd("Window"));
}
