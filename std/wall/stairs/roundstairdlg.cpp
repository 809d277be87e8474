// The round stair dialog ("RoundStairSetup" of StdCommonWall, built in code): height, laps,
// step height, radius, material and turning direction of round stairs. It follows the
// selection while shown; Apply is enabled only while something changed since the dialog took
// up a stair or applied. Unreadable measures are refused with their notice.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/decimal.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "std/common/classkit.h"
#include "std/wall/newstairs/dlgkit.h"
#include "std/wall/stairs/roundstair.h"
#include "std/wall/wallsyms.h"

using namespace stairsdlg;

namespace {

// Edits a round stair through a window whose widgets are looked up by name. TakeUp copies the
// stair's properties into gLast and the fields, and the change callbacks then compare new input
// with gLast to decide whether Apply is enabled. On applying, the measures, lap, material and
// direction are read again from the widgets, packed into a RoundStairValues and written with
// SetRoundStairValues, followed by a reshape. The widgets must exist before a stair can be shown
// in them, so OpenRoundStairSetup runs Build first when there is no window.
bool Takes(Snapper* obj);
void TakeUpFor(Snapper* obj, TakeUpWhy why);
void ApplyOne(Snapper* obj);
void Build();
// The forward declarations above are needed because this initialiser takes the addresses of
// functions defined further down. Build passes gDialog as a template argument, so it has to stay
// an object at namespace scope.
Dialog gDialog {"RoundStairSetup", false, &Takes, &TakeUpFor, &ApplyOne, &Build};

// The values last shown or entered, against which the callbacks detect a change. The lap is in
// turns, direction is 1 for left and -1 for right, material is 0 for wood and 1 for steel. lapText
// holds the last lap text that was acceptable, for putting back after a bad keystroke.
struct Last {
    bool changed = false;
    double lap = 0, height = 0, step = 0, radius = 0;
    int32_t direction = 1, material = 0;
    std::string lapText;
} gLast;

ZrWidget Wd(const char* name) { return W(gDialog, name); }
double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }
bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

// Only Apply depends on the changed flag; the controls and Cancel are enabled on each call.
void UpdateButtons()
{
    ZrEnableChildren(Wd("Control"), 1);
    ZrEnableWidget(Wd("CancelButton"), 1);
    ZrEnableWidget(Wd("ApplyButton"), gLast.changed ? 1 : 0);
}

void MarkChange()
{
    gLast.changed = true;
    UpdateButtons();
}

// Moves *last along with the input, so each call compares with the previous value and not with the
// stair's. Going from 2.7 to 2.8 and back to 2.7 therefore counts as two changes and leaves Apply
// enabled.
void Follow(double value, double* last)
{
    if (std::fabs(value - *last) < 1e-10) return;
    *last = value;
    MarkChange();
}

void HeightChanged(ZrWidget field, const void*) { Follow(ZrDistFieldInput(field), &gLast.height); }
void StepChanged(ZrWidget field, const void*) { Follow(ZrDistFieldInput(field), &gLast.step); }
void RadiusChanged(ZrWidget field, const void*) { Follow(ZrDistFieldInput(field), &gLast.radius); }

void MaterialChanged(ZrWidget, const char*, const char* name)
{
    // A name other than "wood", null included, counts as steel; ApplyOne decides the same way.
    const int32_t v = Is(name, "wood") ? 0 : 1;
    if (v == gLast.material) return;
    gLast.material = v;
    MarkChange();
}

// The same encoding as the stair's: 1 left, -1 right.
void DirectionChanged(ZrWidget, const char*, const char* name)
{
    const int32_t v = Is(name, "Right") ? -1 : 1;
    if (v == gLast.direction) return;
    gLast.direction = v;
    MarkChange();
}

// False for null, for text that does not parse and for a value that is not finite. Callers supply
// their own fallback then and do not use what is left in *lap.
bool ReadLap(const char* text, double* lap)
{
    return text && ParseDecimal(text, lap, 1) && std::isfinite(*lap);
}

void LapEdited(ZrWidget field, const void* value)
{
    const char* text = static_cast<const char*>(value);
    double lap = 0;
    // Empty text is let through so that the field can be cleared before a new number is typed.
    // Other unreadable text is replaced by the last acceptable one.
    if (!text || !*text || ReadLap(text, &lap))
        gLast.lapText = text ? text : "";
    else
        ZrSetTextFieldInput(field, gLast.lapText.c_str());
    MarkChange();
}

void ShowLap(ZrWidget field, double lap)
{
    char text[64];
    ZrSetTextFieldInput(field, SPrintDecimalNoPad(text, lap, 2));
}

// Settles the typed lap: unreadable text falls back to gLast.lap, and the result is kept between
// half a turn and three turns. Typing 5 shows 3, typing 0.2 shows 0.5.
void LapAccepted(ZrWidget field, const void* value)
{
    double lap = 0;
    if (!ReadLap(static_cast<const char*>(value), &lap)) lap = gLast.lap;
    lap = std::clamp(lap, 0.5, 3.0);
    if (std::fabs(lap - gLast.lap) >= 1e-10) gLast.changed = true;
    ShowLap(field, lap);
    UpdateButtons();
}

// Enables Apply directly without touching gLast.changed, since another choice of area alters no
// value of the stair.
void AreaChanged(ZrWidget, const char*, const char*) { ZrEnableWidget(Wd("ApplyButton"), 1); }

// The steps depend on each other: the dimension frame is sized from the placed radius row, the
// property frame stands beside it, and the common right edge is taken from both before the footer
// is placed.
void LayOut()
{
    ZrAutoSizeDropDownListBox(Wd("AreaListDropDown"), 0);
    PlaceRowPairs(gDialog, {{"StairHeightDFLabel", "StairHeightDF"},
                            {"StairLapDFLabel", "StairLapDF"},
                            {"StepHeightDFLabel", "StepHeightDF"},
                            {"StairRadiusDFLabel", "StairRadiusDF"}});
    ZrWidget dims = Wd("StairContainer"), props = Wd("StairsPropertiesContainer"),
             radius = Wd("StairRadiusDF");
    ZrSetWidgetSize(dims, ZrGetWidgetRight(radius) + 12,
                    ZrGetWidgetY(radius) + ZrGetWidgetHeight(radius) + 12);
    PlaceRadio(gDialog, "MaterialCheckBoxMessage", "MaterialCheckBox", 9);
    ZrWidget material = Wd("MaterialCheckBox");
    PlaceRadio(gDialog, "DirectionCheckBoxMsg", "DirectionCheckBox",
               ZrGetWidgetY(material) + ZrGetWidgetHeight(material) + 6);
    // The two captions share a column.
    const int32_t bx = std::max(ZrGetWidgetWidth(Wd("MaterialCheckBoxMessage")),
                                ZrGetWidgetWidth(Wd("DirectionCheckBoxMsg"))) +
                       20;
    for (const char* g : {"MaterialCheckBox", "DirectionCheckBox"}) ZrSetWidgetX(Wd(g), bx);
    // Aligns the captions to end 2 to the left of the buttons. Captions 60 and 80 wide give bx =
    // 100 and start at 38 and 18, so both end at 98.
    for (const char* m : {"MaterialCheckBoxMessage", "DirectionCheckBoxMsg"})
        ZrSetWidgetX(Wd(m), bx - ZrGetWidgetWidth(Wd(m)) - 2);
    ZrSetWidgetPos(props, ZrGetWidgetRight(dims) + 6, ZrGetWidgetY(dims));
    // The widest of three needs: the property frame as it is, its direction buttons plus a margin,
    // and the footer. Positions inside a frame have the frame's own x added to bring them to the
    // same origin.
    const int32_t right =
        std::max({ZrGetWidgetRight(props),
                  ZrGetWidgetX(props) + ZrGetWidgetRight(Wd("DirectionCheckBox")) + 10,
                  ZrGetWidgetX(dims) + FooterWidth(gDialog)});
    ZrSetWidgetSize(props, right - ZrGetWidgetX(props), ZrGetWidgetHeight(dims));
    ZrSelectDropDownListBoxStr2(Wd("AreaListDropDown"), "SelectObj");
    PlaceFooter(gDialog, dims, right);
}

void Fill(Snapper* s)
{
    if (!IsRoundStair(s)) return;
    // Converted to double before dividing, so that 540 degrees gives 1.5 turns and not 1.
    gLast.lap = double(GetPropOrNil(s, &StdWallProp::StairDeg)) / 360;
    gLast.radius = Real(s, &zcp::radius);
    gLast.step = Real(s, &StdWallProp::StepHeight);
    gLast.height = Real(s, &zcs::height);
    // A mir other than -1 is shown as a left turn.
    gLast.direction = GetPropOrNil(s, &StdWallProp::mir) == -1 ? -1 : 1;
    gLast.material = GetPropOrNil(s, &StdWallProp::StairType) ? 1 : 0;
    ZrSelectCheckBoxWidget(Wd("MaterialCheckBox"), gLast.material ? "steel" : "wood");
    ZrSelectCheckBoxWidget(Wd("DirectionCheckBox"), gLast.direction == 1 ? "Left" : "Right");
    ZrSetDistFieldInput(Wd("StairHeightDF"), gLast.height);
    ShowLap(Wd("StairLapDF"), gLast.lap);
    // Taken back from the field, so that the text restored after a bad keystroke is the one shown.
    gLast.lapText = ZrTextFieldInput(Wd("StairLapDF")) ? ZrTextFieldInput(Wd("StairLapDF")) : "";
    ZrSetDistFieldInput(Wd("StepHeightDF"), gLast.step);
    ZrSetDistFieldInput(Wd("StairRadiusDF"), gLast.radius);
}

void TakeUp(Snapper* s)
{
    LayOut();
    Fill(s);
    // Cleared after Fill, so that a callback run while the fields are being set cannot leave Apply
    // enabled for an untouched stair.
    gLast.changed = false;
    UpdateButtons();
}

void ApplyOne(Snapper* s)
{
    if (!s || !IsRoundStair(s)) return;
    RecordApplyUndo(s);
    RoundStairValues v {};
    // The reads stop at the first refused field. Nothing is written to the stair then, and
    // gLast.changed stays as it was, so the input can be corrected and applied again.
    if (ReadField(gDialog, "StairHeightDF", 2.5, 8, "HeightError", &v.height) &&
        ReadField(gDialog, "StepHeightDF", 0.1, 0.25, "HeightError", &v.stepHeight) &&
        ReadField(gDialog, "StairRadiusDF", 0.5, 2.5, "DepthError", &v.radius)) {
        if (!ReadLap(ZrTextFieldInput(Wd("StairLapDF")), &v.lap)) v.lap = 0;
        v.left = ZrIsCheckBoxWidgetSelected2(Wd("DirectionCheckBox"), "Left") ? 1 : 0;
        v.steel = Is(ZrCheckBoxWidgetSelected2(Wd("MaterialCheckBox")), "wood") ? 0 : 1;
        // The properties are written before the reshape, which has to build from the new values.
        RefreshObj(s, [&] {
            SetRoundStairValues(s, v);
            ReshapeObj(s);
        });
        gLast.changed = false;
    }
    UpdateButtons();
    FlushUpdates();
}

bool Takes(Snapper* obj) { return IsRoundStair(obj); }

void TakeUpFor(Snapper* obj, TakeUpWhy) { TakeUp(obj); }

void Build()
{
    ZrWidget control =
        NewPopup(gDialog, "WindingStairsTitleLabel", &Shown<gDialog>, &Reopen<gDialog>);
    ZrWidget dims = NewFrame(gDialog, control, "StairContainer", "Dimensions");
    NewRow(gDialog, dims, "StairHeightDFLabel", "Height", "StairHeightDF", 2.5, 8, &HeightChanged);
    Put(gDialog, "StairLapDFLabel",
        ZrCreateFittedMessage(dims, 10, 10, Rs(gDialog, "LapLabel"), nullptr));
    Put(gDialog, "StairLapDF",
        ZrCreateTextField(dims, 100, 10, 15, nullptr, 0, 0, nullptr, 1, &LapEdited, &LapAccepted,
                          nullptr));
    NewRow(gDialog, dims, "StepHeightDFLabel", "StairsStepHeight", "StepHeightDF", 0.1, 0.25,
           &StepChanged);
    NewRow(gDialog, dims, "StairRadiusDFLabel", "Radius", "StairRadiusDF", 0.5, 2.5,
           &RadiusChanged);
    ZrWidget props = NewFrame(gDialog, control, "StairsPropertiesContainer", "PropertiesLabel");
    NewRadio(gDialog, props, "MaterialCheckBoxMessage", "Material", "MaterialCheckBox",
             {{"Wood", "wood"}, {"Steel", "steel"}}, &MaterialChanged);
    NewRadio(gDialog, props, "DirectionCheckBoxMsg", "Direction", "DirectionCheckBox",
             {{"Left", "Left"}, {"Right", "Right"}}, &DirectionChanged);
    // These starting choices match the defaults in gLast: material 0 and direction 1.
    ZrSelectCheckBoxWidget2(Wd("MaterialCheckBox"), "wood", 0);
    ZrSelectCheckBoxWidget2(Wd("DirectionCheckBox"), "Left", 0);
    NewFooter(gDialog, control, &PressOk<gDialog>, &PressApply<gDialog>, &AreaChanged);
    HookSelection<gDialog>();
    // Comes last because it measures and places widgets by name, the footer's among them.
    LayOut();
}

}  // namespace

// Builds the window on first use and shows the same one again later.
void OpenRoundStairSetup()
{
    if (!Wd("Window")) Build();
    ZrPopupShow(Wd("Window"));
}
