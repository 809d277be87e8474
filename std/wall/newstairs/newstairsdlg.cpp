// The new-stairs dialog: height, step height, length, width, elevation and material of flights
// of steps, or of ramps with their gradient instead of the step height. It follows the
// selection while shown; the objects joined to a changed one follow its level.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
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

// Runs one window with two forms, one for flights of steps and one for ramps, sharing the fields
// for height, length, width and elevation. LayOut picks the form from the object taken up and
// records it in gRampMode, Fill writes the object's values into the fields, and ApplyOne reads
// them back according to the recorded form. The order matters: the form must be chosen before the
// fields are filled or read. Every widget is created once in Build, and changing the form only
// shows, hides and moves them.
bool Takes(Snapper* obj);
void TakeUpFor(Snapper* obj, TakeUpWhy why);
void ApplyOne(Snapper* obj);
void Build();
Dialog gDialog {"NewStairs", false, &Takes, &TakeUpFor, &ApplyOne, &Build};
// Describes the form on show, not the object being changed. When several objects are applied in
// turn, one of them may be of the other kind.
bool gRampMode = false;

ZrWidget Wd(const char* name) { return W(gDialog, name); }
double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

// Other members of the family, such as landings and banisters, are refused, and so is an object
// that is no longer fully alive.
int32_t IsNewStairsOrRamp(const Snapper* obj)
{
    return obj && IsFullyAlive(obj) && (IsNewStairs(obj) || IsRamp(obj)) ? 1 : 0;
}

// Holds a field's limits once for both uses: Build gives them to the input widget and Read checks
// the entry against them.
struct Field {
    const char* name;
    double minimum, maximum;
    const char* error;
};
// In the order they are read.
const Field kHeight {"StairsHeightDF", 0.1, 1000, "HeightError"};
const Field kStep {"StairsStepHeightDF", 0.15, 0.25, "HeightError"};
const Field kWidth {"StairsWidthDF", 0.1, 10, "WidthtError"};
const Field kLength {"StairsLengthDF", 0.1, 100, "DepthError"};
const Field kElevation {"ZValueDF", -1000, 1000, "HeightError"};

void ShowGradient(double height, double length)
{
    char text[500];
    FormatRampGradient(text, sizeof text, height, length);
    ZrSetMessageLabelStr(Wd("GradientValue"), text);
}

void EnableApply(bool on) { ZrEnableWidget(Wd("ApplyButton"), on ? 1 : 0); }

void Changed(ZrWidget, const void*) { EnableApply(true); }
void ChoiceChanged(ZrWidget, const char*, const char*) { EnableApply(true); }
// Takes the entries as they stand in the fields, so the gradient follows the input before anything
// is applied.
void GradientChanged(ZrWidget, const void*)
{
    ShowGradient(ZrDistFieldInput(Wd("StairsHeightDF")), ZrDistFieldInput(Wd("StairsLengthDF")));
    EnableApply(true);
}

// Chooses the form, then places its rows, then sizes the frames around them, each step needing the
// result of the one before. With a null object the step form is laid out and the enabled state of
// the length and width rows is left alone.
void LayOut(Snapper* obj)
{
    ZrAutoSizeDropDownListBox(Wd("AreaListDropDown"), 0);
    if (obj && obj->klass) {
        const FlightSizeFree free = GetFlightSizeFree(obj);
        EnableRow(gDialog, "StairsLength", "StairsLengthDF", free.length);
        EnableRow(gDialog, "StairsWidth", "StairsWidthDF", free.width);
    }
    // From here on this flag decides which rows and choices are visible, and later which material
    // group ApplyOne reads.
    gRampMode = obj && IsRamp(obj);
    ShowRow(gDialog, "StairsStepHeight", "StairsStepHeightDF", !gRampMode);
    // Each form has its own material group because the choices differ: wood or steel for steps,
    // concrete or steel for ramps.
    for (const char* n : {"MaterialCheckBoxMessage", "MaterialCheckBox"})
        gRampMode ? ZrHideWidget(Wd(n)) : ZrShowWidget(Wd(n));
    for (const char* n :
         {"RampMaterialCheckBoxMessage", "RampMaterialCheckBox", "GradientMsg", "GradientValue"})
        gRampMode ? ZrShowWidget(Wd(n)) : ZrHideWidget(Wd(n));
    // Names the labels of both forms, including the step height that ramps hide; the rows to be
    // placed are passed separately for each form.
    const auto labels = {"StairsHeight", "StairsStepHeight", "StairsLength", "StairsWidth",
                         "ZValue"};
    if (gRampMode) {
        PlaceRows(gDialog, labels, {"StairsHeight", "StairsLength", "StairsWidth", "ZValue"});
        PlaceRadio(gDialog, "RampMaterialCheckBoxMessage", "RampMaterialCheckBox", 9);
        ZrWidget group = Wd("RampMaterialCheckBox");
        // The gradient line has no row of its own and goes 20 below the ramp's material choice.
        const int32_t y = ZrGetWidgetY(group) + ZrGetWidgetHeight(group) + 20;
        ZrSetWidgetPos(Wd("GradientMsg"), 16, y);
        ZrSetWidgetPos(Wd("GradientValue"), ZrGetWidgetRight(Wd("GradientMsg")) + 6, y);
    } else {
        PlaceRows(gDialog, labels,
                  {"StairsHeight", "StairsLength", "StairsStepHeight", "StairsWidth", "ZValue"});
        PlaceRadio(gDialog, "MaterialCheckBoxMessage", "MaterialCheckBox", 9);
    }
    ZrWidget dims = Wd("StairsMeasuresContainer"), props = Wd("StairsPropertiesContainer");
    ZrWidget z = Wd("ZValueDF");
    ZrSetWidgetSize(dims, ZrGetWidgetRight(z) + 12, ZrGetWidgetY(z) + ZrGetWidgetHeight(z) + 12);
    ZrSetWidgetPos(props, ZrGetWidgetRight(dims) + 6, ZrGetWidgetY(dims));
    ZrAutoSizeContainer(props, 5);
    // The right edge is that of the properties frame or of the footer, whichever reaches further,
    // and the properties frame is then stretched to it.
    const int32_t right =
        std::max(ZrGetWidgetRight(props), ZrGetWidgetX(dims) + FooterWidth(gDialog));
    ZrSetWidgetSize(props, right - ZrGetWidgetX(props), ZrGetWidgetHeight(dims));
    PlaceFooter(gDialog, dims, right);
}

// Expects LayOut to have run for the same kind of object, since it fills only the material group
// that belongs to the object's kind. A null object leaves the fields as they are.
void Fill(Snapper* obj)
{
    if (!obj) return;
    const bool ramp = IsRamp(obj) != 0;
    ZrSetWindowTitle(Wd("Window"),
                     Rs(gDialog, ramp ? "RampSetupTitleLabel" : "StairsSetupTitleLabel"));
    ZrSetDistFieldInput(Wd("StairsHeightDF"), Real(obj, &zcs::height));
    ZrSetDistFieldInput(Wd("StairsStepHeightDF"),
                        ramp ? 0 : Real(obj, &StdWallProp::StairStepHeight));
    ZrSetDistFieldInput(Wd("StairsLengthDF"), Real(obj, &zcs::depth));
    ZrSetDistFieldInput(Wd("StairsWidthDF"), Real(obj, &zcs::width));
    ZrSetDistFieldInput(Wd("ZValueDF"), -Real(obj, &zp::z));
    const intptr_t material = GetPropOrNil(obj, &StdWallProp::Material);
    // Value 2 is concrete on a ramp and 0 is wood on a flight of steps. Everything else shows as
    // steel, so the same number can read differently in the two forms.
    if (ramp)
        ZrSelectCheckBoxWidget(Wd("RampMaterialCheckBox"), material == 2 ? "concrete" : "steel");
    else
        ZrSelectCheckBoxWidget(Wd("MaterialCheckBox"), material == 0 ? "wood" : "steel");
    ZrSetWidgetFocus(Wd("StairsHeightDF"));
    if (ramp) ShowGradient(Real(obj, &zcs::height), Real(obj, &zcs::depth));
}

// Switches the apply button off before and after filling, so the button ends up off even if
// setting a field reports a change.
void TakeUp(Snapper* obj)
{
    LayOut(obj);
    EnableApply(false);
    Fill(obj);
    EnableApply(false);
}

bool Read(const Field& f, double* v)
{
    return ReadField(gDialog, f.name, f.minimum, f.maximum, f.error, v);
}

// Writes the form's values to one object. The values go out together or not at all: the first
// field that fails ends the reading before SetNewStairsValues is called.
void ApplyOne(Snapper* obj)
{
    if (!IsNewStairsOrRamp(obj)) return;
    NewStairsValues v {};
    if (Read(kHeight, &v.height) && Read(kStep, &v.stepHeight) && Read(kWidth, &v.width) &&
        Read(kLength, &v.length) && Read(kElevation, &v.elevation)) {
        // Tells the receiver which form the values came from, as the object itself may be of the
        // other kind.
        v.rampShown = gRampMode ? 1 : 0;
        const char* choice =
            ZrCheckBoxWidgetSelected2(Wd(gRampMode ? "RampMaterialCheckBox" : "MaterialCheckBox"));
        // With nothing selected both forms fall back to 1, steel. Concrete gives 2 and can come
        // only from the ramp form, wood gives 0 and only from the step form.
        v.material = gRampMode ? (choice && std::strcmp(choice, "concrete") == 0 ? 2 : 1)
                               : (choice && std::strcmp(choice, "wood") == 0 ? 0 : 1);
        SetNewStairsValues(obj, v);
        // An object of the other kind would fill the fields of the form not shown, and the next
        // object of the area would read them.
        if ((IsRamp(obj) != 0) == gRampMode) Fill(obj);
    }
    // Reached after a failed reading too, so the button goes off until the next edit and the 3D
    // view is refreshed either way.
    EnableApply(false);
    Invalidate3DObj(obj);
    FlushUpdates();
}

bool Takes(Snapper* obj) { return IsNewStairsOrRamp(obj) != 0; }

// The reason for taking the object up plays no part here: the apply button is off after each one.
void TakeUpFor(Snapper* obj, TakeUpWhy) { TakeUp(obj); }

// Creates the widgets of both forms, hidden ones included, because LayOut and Fill address them by
// name whatever the kind of object.
void Build()
{
    ZrWidget control =
        NewPopup(gDialog, "StairsSetupTitleLabel", &Shown<gDialog>, &Reopen<gDialog>);
    ZrWidget dims = NewFrame(gDialog, control, "StairsMeasuresContainer", "Dimensions");
    // Height and length report to GradientChanged, since the gradient is worked out from these
    // two. The other fields only switch the apply button on.
    NewRow(gDialog, dims, "StairsHeight", "Height", kHeight.name, kHeight.minimum, kHeight.maximum,
           &GradientChanged);
    NewRow(gDialog, dims, "StairsStepHeight", "StairsStepHeight", kStep.name, kStep.minimum,
           kStep.maximum, &Changed);
    NewRow(gDialog, dims, "StairsLength", "Length", kLength.name, kLength.minimum, kLength.maximum,
           &GradientChanged);
    NewRow(gDialog, dims, "StairsWidth", "Width", kWidth.name, kWidth.minimum, kWidth.maximum,
           &Changed);
    NewRow(gDialog, dims, "ZValue", "Elevation", kElevation.name, kElevation.minimum,
           kElevation.maximum, &Changed);
    ZrWidget props = NewFrame(gDialog, control, "StairsPropertiesContainer", "PropertiesLabel");
    NewRadio(gDialog, props, "MaterialCheckBoxMessage", "Material", "MaterialCheckBox",
             {{"Wood", "wood"}, {"Steel", "steel"}}, &ChoiceChanged);
    NewRadio(gDialog, props, "RampMaterialCheckBoxMessage", "Material", "RampMaterialCheckBox",
             {{"Concrete", "concrete"}, {"Steel", "steel"}}, &ChoiceChanged);
    Put(gDialog, "GradientMsg",
        ZrCreateFittedMessage(props, 16, 60, Rs(gDialog, "GradientIs"), nullptr));
    // The sample text gives the label its room, and it is emptied at once; ShowGradient later
    // writes into that space.
    ZrWidget value = ZrCreateFittedMessageEx(props, 100, 60, "000 0000000000", 1, nullptr);
    ZrSetMessageLabelStr(value, "");
    Put(gDialog, "GradientValue", value);
    NewFooter(gDialog, control, &PressOk<gDialog>, &PressApply<gDialog>, &ChoiceChanged);
    ZrSelectDropDownListBoxStr2(Wd("AreaListDropDown"), "SelectObj");
    HookSelection<gDialog>();
    // Comes last because it moves and measures the widgets made above. A null object starts the
    // window in the step form.
    LayOut(nullptr);
}

}  // namespace

// Builds the window at the first call only; afterwards the existing one is shown again.
void OpenNewStairsDialog()
{
    if (!Wd("Window")) Build();
    ZrPopupShow(Wd("Window"));
}
