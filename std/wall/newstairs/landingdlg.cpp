// The landing dialog: length, width, elevation and material of landings. It follows the
// selection while shown; a changed elevation carries the flights, landings and banisters
// joined to the landing along.
#include <algorithm>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "std/wall/newstairs/dlgkit.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/newstairs/stairsdlg.h"
#include "std/wall/wallsyms.h"

using namespace stairsdlg;

namespace {

// Edits the sizes, level and material of landings in one popup that is built at its first opening
// and kept. The shared dialog code works through the callbacks in gDialog: Takes decides whether
// an object belongs here, TakeUpFor lays out and fills the fields from it, and ApplyOne reads them
// back and writes them to it. Widgets are found by name, so the names given in Build must match
// those used everywhere else.
bool Takes(Snapper* obj);
void TakeUpFor(Snapper* obj, TakeUpWhy why);
void ApplyOne(Snapper* obj);
void Build();
// The callbacks are declared ahead because this table needs them, while their bodies reach their
// widgets through the table.
Dialog gDialog {"Landing", false, &Takes, &TakeUpFor, &ApplyOne, &Build};

ZrWidget Wd(const char* name) { return W(gDialog, name); }

bool Is(const Snapper* obj) { return obj && IsFullyAlive(obj) && IsLanding(obj); }

void EnableApply(bool on) { ZrEnableWidget(Wd("ApplyButton"), on ? 1 : 0); }
// An edit only switches the apply button on; the landing stays unchanged until ApplyOne runs.
void Changed(ZrWidget, const void*) { EnableApply(true); }
void ChoiceChanged(ZrWidget, const char*, const char*) { EnableApply(true); }

// Works from top to bottom, as each position is computed from widgets placed before it. The object
// may be null, as in Build, and then both size rows are disabled.
void LayOut(Snapper* obj)
{
    ZrAutoSizeDropDownListBox(Wd("AreaListDropDown"), 0);
    const bool free = obj && obj->klass && LandingSizeFree(obj);
    EnableRow(gDialog, "LandingLength", "LandingLengthDF", free);
    EnableRow(gDialog, "LandingWidth", "LandingWidthDF", free);
    const auto rows = {"LandingLength", "LandingWidth", "ZValue"};
    PlaceRows(gDialog, rows, rows);
    PlaceRadio(gDialog, "MaterialCheckBoxMessage", "MaterialCheckBox", 9);
    ZrWidget dims = Wd("LandingMeasuresContainer"), props = Wd("LandingPropertiesContainer");
    ZrWidget z = Wd("ZValueDF");
    // The elevation row is the last one, so its right and lower edges plus 12 give the frame's
    // size.
    ZrSetWidgetSize(dims, ZrGetWidgetRight(z) + 12, ZrGetWidgetY(z) + ZrGetWidgetHeight(z) + 12);
    ZrSetWidgetPos(props, ZrGetWidgetRight(dims) + 6, ZrGetWidgetY(dims));
    // The window must hold both the material choice and the footer, so the wider of the two sets
    // the right edge.
    const int32_t right =
        std::max(ZrGetWidgetX(props) + ZrGetWidgetRight(Wd("MaterialCheckBox")) + 10,
                 ZrGetWidgetX(dims) + FooterWidth(gDialog));
    ZrSetWidgetSize(props, right - ZrGetWidgetX(props), ZrGetWidgetHeight(dims));
    ZrSelectDropDownListBoxStr2(Wd("AreaListDropDown"), "SelectObj");
    PlaceFooter(gDialog, dims, right);
}

void Fill(Snapper* obj)
{
    if (!obj) return;
    ZrSetDistFieldInput(Wd("LandingLengthDF"), GetRealPropOrZero(obj, &zcs::depth));
    ZrSetDistFieldInput(Wd("LandingWidthDF"), GetRealPropOrZero(obj, &zcs::width));
    ZrSetDistFieldInput(Wd("ZValueDF"), -GetRealPropOrZero(obj, &zp::z));
    // Only material 0 counts as wood; every other value selects steel.
    ZrSelectCheckBoxWidget(Wd("MaterialCheckBox"),
                           GetPropOrNil(obj, &StdWallProp::Material) == 0 ? "wood" : "steel");
    ZrSetWidgetFocus(Wd("LandingLengthDF"));
}

void ApplyOne(Snapper* obj)
{
    if (!Is(obj)) return;
    LandingValues v {};
    // Reading stops at the first field that fails, and then none of the values is written. The
    // limits repeat those given to the rows in Build, so both places have to change together.
    if (ReadField(gDialog, "LandingWidthDF", 0.8, 40, "WidthtError", &v.width) &&
        ReadField(gDialog, "LandingLengthDF", 0.8, 40, "DepthError", &v.length) &&
        ReadField(gDialog, "ZValueDF", -1000, 1000, "HeightError", &v.elevation)) {
        const char* choice = ZrCheckBoxWidgetSelected2(Wd("MaterialCheckBox"));
        // Without a selected choice the material becomes steel (1).
        v.material = choice && std::strcmp(choice, "wood") == 0 ? 0 : 1;
        SetLandingValues(obj, v);
        // Filling again shows the values the landing really holds after the change.
        Fill(obj);
    }
    EnableApply(false);
    Invalidate3DObj(obj);
    FlushUpdates();
}

bool Takes(Snapper* obj) { return Is(obj); }

void TakeUpFor(Snapper* obj, TakeUpWhy why)
{
    LayOut(obj);
    Fill(obj);
    // Set after Fill, so that filling the fields cannot decide the final state. The button is off
    // when the dialog has just been shown and on for the other reasons.
    EnableApply(why != kTakeUpShown);
}

void Build()
{
    ZrWidget control =
        NewPopup(gDialog, "LandingSetupPopupLabel", &Shown<gDialog>, &Reopen<gDialog>);
    ZrWidget dims = NewFrame(gDialog, control, "LandingMeasuresContainer", "Dimensions");
    NewRow(gDialog, dims, "LandingLength", "Length", "LandingLengthDF", 0.8, 40, &Changed);
    NewRow(gDialog, dims, "LandingWidth", "Width", "LandingWidthDF", 0.8, 40, &Changed);
    NewRow(gDialog, dims, "ZValue", "Elevation", "ZValueDF", -1000, 1000, &Changed);
    ZrWidget props = NewFrame(gDialog, control, "LandingPropertiesContainer", "PropertiesLabel");
    NewRadio(gDialog, props, "MaterialCheckBoxMessage", "Material", "MaterialCheckBox",
             {{"Wood", "wood"}, {"Steel", "steel"}}, &ChoiceChanged);
    NewFooter(gDialog, control, &PressOk<gDialog>, &PressApply<gDialog>, &ChoiceChanged);
    HookSelection<gDialog>();
    // Gives the new widgets their places before any object has been taken up.
    LayOut(nullptr);
}

}  // namespace

// The window's presence tells whether Build has run, so later calls only show it again.
void OpenLandingDialog()
{
    if (!Wd("Window")) Build();
    ZrPopupShow(Wd("Window"));
}
