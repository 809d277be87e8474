// The angle popup.
#include "kernel/ui/popup/angle.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"

ZR_SOURCE_NAME("kernel/ui/popup/angle");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "Angle";
constexpr double kPi = 3.14159265358979323846;

AnglePopupHooks gHooks;
// The state last given to the controls, which lets EnableAngleControls skip repeated calls. It has
// to match the widgets, so building the popup sets it back to 1 for the fresh, enabled ones.
int32_t gEnabled = 1;

ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }

// A hook, once set, decides alone: when it answers null, the drawing's own selection is not asked.
Snapper* Selected() { return gHooks.selectedObject ? gHooks.selectedObject() : GetSelectObj(); }

int PressOk(ZrWidget) { return ApplyAngle(); }
// Drops the result of ApplyAngle and answers 0, which keeps the popup open even after a successful
// turn; OK passes the result on and so closes on success.
int PressApply(ZrWidget)
{
    ApplyAngle();
    return 0;
}
int PressCancel(ZrWidget) { return CancelAngle(); }

// The order matters, as each place is computed from widgets already laid out: the children size
// their boxes, the boxes give the button row its height and right edge, and the buttons run from
// right to left. The control is fitted before the window around it.
void LayOut()
{
    ZrWidget field = Find("TextField");
    ZrWidget angleBox = Find("AngleContainer");
    ZrWidget steps = Find("StepCheckBox");
    ZrWidget stepBox = Find("StepContainer");
    ZrWidget ok = Find("OkButton");
    ZrWidget cancel = Find("CancelButton");
    ZrWidget apply = Find("ApplyButton");
    ZrSetWidgetPos(field, 14, 12);
    ZrSetWidgetSize(angleBox, ZrGetWidgetRight(field) + 12, ZrGetWidgetDown(field) + 12);
    ZrSetWidgetPos(steps, 7, 12);
    ZrSetWidgetSize(stepBox, ZrGetWidgetRight(steps) + 12, ZrGetWidgetHeight(angleBox));
    ZrSetWidgetPos(stepBox, ZrGetWidgetRight(angleBox) + 6, ZrGetWidgetY(angleBox));
    const int32_t y = ZrGetWidgetDown(stepBox) + 12;
    ZrSetWidgetPos(apply, ZrGetWidgetRight(stepBox) - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
    ZrAutoSizeWidget(Find("Control"), 6);
    ZrAutoSizePopup(Find("Window"));
}

void ShownCB(ZrWidget window) { AnglePopupShown(window); }

}  // namespace

void SetAnglePopupHooks(const AnglePopupHooks& hooks) { gHooks = hooks; }
const AnglePopupHooks& GetAnglePopupHooks() { return gHooks; }

// The inverse of AnglePopupRotationFor: a stored rotation of 3/2 pi is shown as 90.
void FormatAnglePopupDegrees(double rotation, char* out, int size)
{
    SNPrintDecimal(out, size, NegAngle(rotation) * 180 / kPi, 0, 1, 1);
}

double AnglePopupRotationFor(double degrees)
{
    // fmod keeps the sign of its input, so negative angles need a full turn added. Typed 450
    // becomes 90 degrees, and typed -30 becomes 330, which is then mirrored to 30 degrees, stored
    // as pi/6.
    double a = std::fmod(degrees * kPi / 180, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    a = NegAngle(a);
    // A mirrored angle that reaches a full turn is folded to 0, which keeps the range half open.
    return a >= 2 * kPi ? 0 : a;
}

void ShowAnglePopup()
{
    if (!Find("Window")) BuildAnglePopup();
    ZrPopupShow(Find("Window"));
}

void OpenAnglePopup()
{
    // Has to come before the refresh, because RefreshAnglePopup does nothing while the window is
    // hidden.
    ShowAnglePopup();
    if (Snapper* obj = Selected()) RefreshAnglePopup(obj);
}

// Creates the widgets and registers each under a name. The other functions reach them only through
// Find, so a name changed here must change there too.
void BuildAnglePopup()
{
    if (!GetRSPkgParent("ZRAngle")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenAnglePopup);
    gEnabled = 1;
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &ShownCB, nullptr, 1, nullptr, nullptr,
                    100, 100, GetRs("ZRAngle", "AnglePopupTitle"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ZrPutWidget(kPkg, kPopup, "Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    ZrPutWidget(kPkg, kPopup, "Control", control);
    ZrWidget angleBox =
        CreateContainer(control, nullptr, 10, 10, 100, 60, GetRs("ZRAngle", "Angle"));
    ZrPutWidget(kPkg, kPopup, "AngleContainer", angleBox);
    ZrPutWidget(
        kPkg, kPopup, "TextField",
        CreateTxtField(angleBox, nullptr, nullptr, nullptr, 14, 12, 80, 8, "", 0, 0, nullptr, 1));
    ZrWidget stepBox =
        CreateContainer(control, nullptr, 120, 10, 100, 60, GetRs("ZRAngle", "Step"));
    ZrPutWidget(kPkg, kPopup, "StepContainer", stepBox);
    ZrWidget steps = CreateCheckBox(stepBox, nullptr, 7, 12, "", 1, 0, 0, nullptr);
    // The second text of each pair is the item's value. RefreshAnglePopup looks it up with one
    // decimal and ApplyAngle parses it back to a number, so a new step must be written in the same
    // form, such as "10.0".
    const char* items[][2] = {{"Degree1", "1.0"},
                              {"Degree5", "5.0"},
                              {"Degree15", "15.0"},
                              {"Degree30", "30.0"},
                              {"Degree45", "45.0"}};
    for (const auto& item : items) ZrAppendCheckBox(steps, GetRs("ZRAngle", item[0]), item[1]);
    ZrPutWidget(kPkg, kPopup, "StepCheckBox", steps);
    ZrPutWidget(
        kPkg, kPopup, "OkButton",
        CreateButton(control, &PressOk, 10, 80, GetRs("ZRAngle", "OkButtonLabel"), 1, 0, nullptr));
    ZrPutWidget(
        kPkg, kPopup, "CancelButton",
        CreateButton(control, &PressCancel, 90, 80, GetRs("ZRAngle", "Cancel"), 0, 1, nullptr));
    ZrPutWidget(
        kPkg, kPopup, "ApplyButton",
        CreateButton(control, &PressApply, 170, 80, GetRs("ZRAngle", "Apply"), 0, 0, nullptr));
    // Runs last because it finds the widgets by name; it replaces the rough positions and sizes
    // given above.
    LayOut();
}

void AnglePopupShown(ZrWidget)
{
    if (Snapper* obj = Selected())
        RefreshAnglePopup(obj);
    else
        EnableAngleControls(0);
}

// Copies the object's angle and step into the widgets, overwriting whatever was typed but not yet
// applied.
void RefreshAnglePopup(Snapper* obj)
{
    ZrWidget window = Find("Window");
    if (!obj || !window || !ZrIsPopupVisible(window)) return;
    EnableAngleControls(1);
    char text[100];
    FormatAnglePopupDegrees(GetObjRot(obj), text, sizeof text);
    ZrSetTextFieldInput(Find("TextField"), text);
    char step[64];
    // The step is stored in radians: pi/12 gives "15.0" and ticks that item. A step without an
    // item of its own, such as 10 degrees, leaves the ticked one as it was.
    snprintf(step, sizeof step, "%.1f", GetRealProp(obj, &zcp::RotateStep) * 180 / kPi);
    ZrWidget steps = Find("StepCheckBox");
    if (ZrIsMemberCheckBoxWidget(steps, step)) ZrSelectCheckBoxWidget(steps, step);
}

// Checks the input before it changes anything, then stores the step, turns the object and reads
// the result back. Wrong input therefore leaves both step and angle alone.
int32_t ApplyAngle()
{
    const char* text = ZrTextFieldInput(Find("TextField"));
    while (text && (*text == ' ' || *text == '\t')) ++text;
    // An empty field counts as nothing to do, and a newly chosen step is not stored either.
    if (!text || !*text) return 1;
    double degrees = 0;
    // Infinity and not-a-number read as numbers but name no angle.
    if (!ParseDecimal(text, &degrees, 1) || !std::isfinite(degrees)) {
        ZrDoNoticeRs("ZRAngle", Find("Window"), "InputError", 2, 1, "Continue", nullptr, nullptr);
        ZrSetWidgetFocus(Find("TextField"));
        return 0;
    }
    Snapper* obj = Selected();
    // The selection can be gone by the time a button is pressed; the controls are then greyed
    // instead.
    if (!obj) {
        ResetAnglePopup();
        return 1;
    }
    double step = 0;
    const char* chosen = ZrCheckBoxWidgetSelected2(Find("StepCheckBox"));
    if (chosen && sscanf(chosen, "%lf", &step) == 1) {
        // The step goes to every live member of the connected set, not just to the selected
        // object. The set may be null, and it is released here after use.
        pseq* set = GetConnectedSet(obj, 1, 0, 1, 0);
        for (int i = set ? set->first : 0; set && i <= set->last; ++i) {
            auto* member = static_cast<Snapper*>(set->cells[i]);
            if (IsFullyAlive(member)) PutRealProp(member, &zcp::RotateStep, step * kPi / 180);
        }
        if (set) DeleteSeq(set);
    }
    const double rotation = AnglePopupRotationFor(degrees);
    if (GetAnimation()) EndAnyAnimation();
    if (gHooks.rotateObject) gHooks.rotateObject(obj, rotation);
    FlushUpdates();
    // Shows the angle the object really has now: if the group refused to turn, the old value
    // replaces the typed one.
    RefreshAnglePopup(obj);
    return 1;
}

void EnableAngleControls(int32_t flag)
{
    if (flag == gEnabled) return;
    ZrEnableChildren(Find("Control"), flag);
    // Cancel is a child of the control too, so it is switched back on; otherwise nothing in the
    // popup could be pressed without a selection.
    ZrEnableWidget(Find("CancelButton"), 1);
    gEnabled = flag;
}

void ResetAnglePopup()
{
    ZrWidget window = Find("Window");
    if (window && ZrIsPopupVisible(window)) EnableAngleControls(0);
}

// Puts the object's own angle back into the field, so an edit that was not applied is not there
// when the popup is next shown.
int CancelAngle()
{
    if (Snapper* obj = Selected())
        RefreshAnglePopup(obj);
    else
        ResetAnglePopup();
    return 1;
}

// Builds new widgets even if a window is registered, unlike ShowAnglePopup, and puts them at the
// old place. The old size is ignored, since the layout follows from the new texts.
void ReopenAnglePopup(double x, double y, float, float)
{
    BuildAnglePopup();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}
