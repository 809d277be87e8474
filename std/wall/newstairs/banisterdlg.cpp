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

// Edits the stored type of the selected banister through the shared dialog kit, which gets these
// functions in gDialog. Taking up a banister lays out the window and shows its type; pressing a
// button applies the choice, reshapes the banister and reads the type back. Build makes the window
// once, on the first opening.
bool Takes(Snapper* obj);
void TakeUpFor(Snapper* obj, TakeUpWhy why);
void ApplyOne(Snapper* obj);
void Build();
Dialog gDialog {"Banister", false, &Takes, &TakeUpFor, &ApplyOne, &Build};

ZrWidget Wd(const char* name) { return W(gDialog, name); }

bool Is(const Snapper* obj) { return obj && IsBanister(obj); }

void EnableApply(bool on) { ZrEnableWidget(Wd("ApplyButton"), on ? 1 : 0); }
void ChoiceChanged(ZrWidget, const char*, const char*) { EnableApply(true); }

// The order matters: the frame's height is read from the placed radio group, and the footer is
// placed from the sized frame. Each call also sets the apply-to list back to the selected object.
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
    // A type other than 1, or none at all, shows as steel.
    ZrSelectCheckBoxWidget(Wd("MaterialCheckBox"),
                           GetPropOrNil(obj, &StdWallProp::BanisterType) == 1 ? "wood" : "steel");
}

void ApplyOne(Snapper* obj)
{
    // Other kinds of object are passed over before anything is recorded for undo.
    if (!Is(obj)) return;
    RecordApplyUndo(obj);
    const char* choice = ZrCheckBoxWidgetSelected2(Wd("MaterialCheckBox"));
    RefreshObj(obj, [&] {
        // No choice counts as steel. The reshape follows inside the same refresh, so the plan's
        // rail is redrawn in the new colour.
        SetBanisterType(obj, choice && std::strcmp(choice, "wood") == 0 ? 1 : 0);
        ReshapeObj(obj);
    });
    Fill(obj);
    EnableApply(false);
    Invalidate3DObj(obj);
    FlushUpdates();
}

bool Takes(Snapper* obj) { return Is(obj); }

void TakeUpFor(Snapper* obj, TakeUpWhy why)
{
    LayOut();
    Fill(obj);
    // Apply starts disabled when the dialog is shown and is enabled when a banister is taken up
    // for another reason.
    EnableApply(why != kTakeUpShown);
}

void Build()
{
    ZrWidget control =
        NewPopup(gDialog, "BanisterSetupPopupLabel", &Shown<gDialog>, &Reopen<gDialog>);
    ZrWidget props = NewFrame(gDialog, control, "BanisterPropertiesContainer", "PropertiesLabel");
    NewRadio(gDialog, props, "MaterialCheckBoxMessage", "Material", "MaterialCheckBox",
             {{"Wood", "wood"}, {"Steel", "steel"}}, &ChoiceChanged);
    NewFooter(gDialog, control, &PressOk<gDialog>, &PressApply<gDialog>, &ChoiceChanged);
    HookSelection<gDialog>();
    // Needs all widgets in place, so it comes last.
    LayOut();
}

}  // namespace

void OpenBanisterDialog()
{
    // A window that exists is shown again, so the selection hook is not added a second time.
    if (!Wd("Window")) Build();
    ZrPopupShow(Wd("Window"));
}
