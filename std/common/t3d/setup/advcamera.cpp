// How the camera renders (AdvCamera): a transparent background, the orthographic projection
// where the preference offers it, and the photo renderings' depth of field with its aperture and
// lens flare. Every Execute marks the scene and the preview for a refresh.
#include <cmath>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/decimal.h"
#include "kernel/common/pref.h"
#include "kernel/core/input/update.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/t3d/opengl3d.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/preview/preview.h"
#include "std/common/t3d/setup/advanced.h"
#include "std/common/t3d/setup/advframe.h"

using namespace advdlg;

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "AdvCamera";
// The f-number range, and the value shown when the field's text does not parse as a number.
constexpr double kLowest = 1.8, kHighest = 22, kUsual = 5.6;
// Read when the dialog is built: a later change shows only after a rebuild.
int32_t gOrthographicOffered = 0;

ZrWidget W(const char* name) { return Find(kPopup, name); }

// A group that is not registered reads as unticked, so ExecuteAdvCamera then writes 0 for its
// items.
bool Ticked(const char* group, const char* item)
{
    ZrWidget g = W(group);
    return g && ZrIsCheckBoxWidgetSelected2(g, item);
}
void Tick(const char* group, const char* item, int32_t on)
{
    if (ZrWidget g = W(group)) ZrSetNonXCheckBoxWidget2(g, item, on ? 1 : 0, 1);
}

void BoxChanged(ZrWidget, const char*, const char*) { EnableApply(kPopup, 1); }
// Depth of field and flare share this group, so a click on either lands here. For flare the
// aperture field just gets the state it already had.
void PostprocessChanged(ZrWidget, const char*, const char*)
{
    EnableApertureField();
    EnableApply(kPopup, 1);
}
void Shown(ZrWidget) { FillAdvCamera(); }
int ExecutePressed(ZrWidget) { return ExecuteAdvCamera(); }
int ApplyPressed(ZrWidget) { return ApplyAdvCamera(); }

ZrWidget Make(const char* name, ZrWidget widget) { return Keep(kPopup, name, widget); }

}  // namespace

// 1.5 gives 1.8 and 30 gives 22, while 22 plus 1e-12 comes back as it is, so rounding noise at a
// bound does not count as a change. A NaN fails both comparisons and is returned unchanged.
double ClampAperture(double x)
{
    if (x < kLowest && kLowest - x >= 1e-10) return kLowest;
    if (x > kHighest && x - kHighest >= 1e-10) return kHighest;
    return x;
}

void ShowAperture(double x)
{
    char text[10];
    SafeSPrintDecimal(text, sizeof text, ClampAperture(x), 0, 0, 1);
    if (ZrWidget field = W("ApertureNF")) ZrSetTextFieldInput(field, text);
}

// Text that parses within the range stays as typed. 30 is rewritten as 22, and text that is no
// number is replaced by 5.6. Apply is enabled in each case, even when the value did not change.
void AcceptAperture(ZrWidget field, const void*)
{
    double v = 0;
    const char* text = field ? ZrTextFieldInput(field) : nullptr;
    if (ParseDecimal(text, &v, 1)) {
        const double c = ClampAperture(v);
        if (std::fabs(c - v) >= 1e-10) ShowAperture(c);
    } else {
        ShowAperture(kUsual);
    }
    EnableApply(kPopup, 1);
}

// Follows the tick in the dialog, not the stored setting, so the field reacts before anything is
// executed.
void EnableApertureField()
{
    if (ZrWidget field = W("ApertureNF"))
        ZrEnableWidget(field, Ticked("PostprocessCheck", "DepthOfField") ? 1 : 0);
}

void ShowAdvCamera() { OpenDialog(kPopup, &BuildAdvCamera); }

void BuildAdvCamera()
{
    ZrWidget control = BeginDialog(kPopup, "popup3d/advcamera.res", &ReopenAdvCamera, &Shown);
    ResetRSWidgetProps();
    Make("TranspCheckBox", CreateRSCheckBox(kPkg, kPopup, "TranspCheckBox", control, &BoxChanged));
    ResetRSWidgetProps();
    // Built even where the preference does not offer it; the layout then hides it. The hidden box
    // still takes the stored value in FillAdvCamera and hands it back in ExecuteAdvCamera, so the
    // setting survives.
    Make("ProjectionCheckBox",
         CreateRSCheckBox(kPkg, kPopup, "ProjectionCheckBox", control, &BoxChanged));
    // Must be set before EndBuild, whose layout reads it.
    gOrthographicOffered = GetPrefINT(kPkg, "EnableCameraOrthographic") != 0 ? 1 : 0;
    ResetRSWidgetProps();
    ZrWidget box = Make("PostprocessContainer",
                        CreateRSContainer(kPkg, kPopup, "PostprocessContainer", control, nullptr));
    ResetRSWidgetProps();
    Make("PostprocessCheck",
         CreateRSCheckBox(kPkg, kPopup, "PostprocessCheck", box, &PostprocessChanged));
    ResetRSWidgetProps();
    Make("ApertureLabel", CreateRSMessage(kPkg, kPopup, "ApertureLabel", box));
    ResetRSWidgetProps();
    Make("ApertureNF",
         CreateRSTxtField(kPkg, kPopup, "ApertureNF", box, &AcceptAperture, nullptr, nullptr));
    AddButtons(kPopup, &ExecutePressed, &ApplyPressed);
    EndBuild(kPopup, &LayoutAdvCamera);
}

// The former width and height are ignored: the layout works out the size again from the widgets.
void ReopenAdvCamera(double x, double y, float, float) { RebuildAt(kPopup, &BuildAdvCamera, x, y); }

// The stored aperture is clamped for display only; the setting itself changes at the next Execute
// or Apply. Apply is disabled last, so that nothing the setters trigger can leave it enabled.
void FillAdvCamera()
{
    Tick("TranspCheckBox", "Transp", IsCameraTransparent());
    Tick("ProjectionCheckBox", "Orthographic", IsCameraOrthographic());
    Tick("PostprocessCheck", "DepthOfField", IsCameraDepthOfField());
    ShowAperture(GetCameraAperture());
    Tick("PostprocessCheck", "Flare", IsCameraFlare());
    EnableApply(kPopup, 0);
}

void LayoutAdvCamera()
{
    ZrWidget transp = W("TranspCheckBox"), projection = W("ProjectionCheckBox"),
             box = W("PostprocessContainer");
    ZrWidget check = W("PostprocessCheck"), label = W("ApertureLabel"), field = W("ApertureNF");
    if (!transp || !projection || !box || !check || !label || !field) return;
    ZrSetWidgetPos(transp, 9, 15);
    // The lower of the check boxes in use; the container hangs 10 pixels below it, so a hidden
    // projection box leaves no gap.
    ZrWidget lowest = transp;
    if (gOrthographicOffered) {
        ZrShowWidget(projection);
        ZrSetWidgetPos(projection, 9, Bottom(transp));
        lowest = projection;
    } else {
        ZrHideWidget(projection);
    }
    ZrSetWidgetPos(box, 15, Bottom(lowest) + 10);
    ZrSetWidgetPos(check, 9, 14);
    // With the check box ending at 129 and a label 50 wide, the field starts at 199 and the label
    // at 144, 15 pixels after the check box.
    ZrSetWidgetPos(field, Right(check) + ZrGetWidgetWidth(label) + 20, ZrGetWidgetY(check) - 2);
    LabelBefore(label, field);
    ZrSetWidgetSize(box, Right(field) + 12, Bottom(check) + 6);
    PlaceButtons(kPopup, box);
    EnableApertureField();
}

int ExecuteAdvCamera()
{
    PutCameraTransparent(Ticked("TranspCheckBox", "Transp") ? 1 : 0);
    PutCameraOrthographic(Ticked("ProjectionCheckBox", "Orthographic") ? 1 : 0);
    PutCameraDepthOfField(Ticked("PostprocessCheck", "DepthOfField") ? 1 : 0);
    double aperture = 0;
    ZrWidget field = W("ApertureNF");
    // Text that does not parse leaves the stored aperture alone. The value comes from the
    // one-decimal text, so a stored 2.83 shown as 2.8 is written back as 2.8.
    if (field && ParseDecimal(ZrTextFieldInput(field), &aperture, 1)) PutCameraAperture(aperture);
    PutCameraFlare(Ticked("PostprocessCheck", "Flare") ? 1 : 0);
    // Tone mapping has no control here: its setting stays as it is.
    PutPreviewDirty3D(1);
    MarkPreviewStale();
    // Flushed last, when the settings are written and both refresh marks are set.
    FlushUpdates();
    return 1;
}

// Does the same writing as Execute but answers the button with 0 instead of 1, and disables Apply
// until the next change.
int ApplyAdvCamera()
{
    ExecuteAdvCamera();
    EnableApply(kPopup, 0);
    return 0;
}
