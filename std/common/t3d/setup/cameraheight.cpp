// The height range dialog (CameraHeight): the lowest and highest height the camera's and the
// spotlight's height controls offer. A range that is empty or reversed is refused.
#include "std/common/t3d/setup/cameraheight.h"

#include <algorithm>
#include <cmath>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/cstr.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/t3d/camera/height3d.h"
#include "std/common/t3d/camera/setup.h"
#include "std/common/t3d/render/notice.h"
#include "std/common/t3d/spot/popup.h"

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "CameraHeight";

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

// The widget is recorded twice: PutRSWidget makes it known under its name to the dialog's script
// side, and ZrPutWidget files it under package and popup, which is where W finds it again.
void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

// Bound to both distance fields, so Apply comes alive with the first accepted entry;
// FillCameraHeight and ApplyCameraHeight turn it off again.
void Edited(ZrWidget, const void*)
{
    if (ZrWidget apply = W("ApplyButton")) ZrEnableWidget(apply, 1);
}

int ExecutePressed(ZrWidget) { return ExecuteCameraHeight(); }
int ApplyPressed(ZrWidget) { return ApplyCameraHeight(); }
int CancelPressed(ZrWidget) { return ReturnTrue(); }

void Shown(ZrWidget) { FillCameraHeight(); }

int32_t Right(ZrWidget w) { return ZrGetWidgetX(w) + ZrGetWidgetWidth(w); }
int32_t Bottom(ZrWidget w) { return ZrGetWidgetY(w) + ZrGetWidgetHeight(w); }

}  // namespace

// The dialog is built on the first request and afterwards just shown again. The window is looked
// up a second time because it exists only once the build has succeeded.
void ShowCameraHeight()
{
    if (!W("Window")) BuildCameraHeight();
    if (ZrWidget window = W("Window")) ZrPopupShow(window);
}

int PressHeightLimit(ZrWidget)
{
    ShowCameraHeight();
    RunPopupCallback(kPkg, kPopup);
    return 0;
}

void BuildCameraHeight()
{
    ScriptDialogWindow look;
    look.positionMode = 3;
    look.ownerPkg = kPkg;
    const ScriptDialogFrame frame = BeginScriptDialog(kPkg, kPopup, "popup3d/cameraheight.res",
                                                      &ReopenCameraHeight, &Shown, look);
    ZrWidget window = frame.window, control = frame.control;
    // The properties are reset before each widget so that what one widget's script set does not
    // carry over into the next.
    ResetRSWidgetProps();
    ZrWidget box = CreateRSContainer(kPkg, kPopup, "CameraContainer", control, nullptr);
    Put("CameraContainer", box);
    for (const char* name : {"CameraMaxMSG", "CameraMinMSG"}) {
        ResetRSWidgetProps();
        Put(name, CreateRSMessage(kPkg, kPopup, name, box));
    }
    for (const char* name : {"CameraMaxDF", "CameraMinDF"}) {
        ResetRSWidgetProps();
        Put(name, CreateRSDistField(kPkg, kPopup, name, box, &Edited, nullptr, nullptr));
    }
    ResetRSWidgetProps();
    Put("ExecuteButton", CreateRSButton(kPkg, kPopup, "ExecuteButton", control, &ExecutePressed));
    ResetRSWidgetProps();
    Put("CancelButton", CreateRSButton(kPkg, kPopup, "CancelButton", control, &CancelPressed));
    ResetRSWidgetProps();
    Put("ApplyButton", CreateRSButton(kPkg, kPopup, "ApplyButton", control, &ApplyPressed));
    ClearForthDict();
    // The layout needs the widgets' real sizes, so it runs after the last one is made and before
    // the control and the popup are sized around them.
    LayoutCameraHeight();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

// The dialog is made anew and put back at its former place; the former width and height go unused,
// since the layout decides the size.
void ReopenCameraHeight(double x, double y, float, float)
{
    BuildCameraHeight();
    if (ZrWidget window = W("Window")) {
        // A show centres the popup over the main window: moved after it, it keeps its place.
        ZrPopupShow(window);
        ZrSetWidgetPos(window, x, y);
    }
}

// Runs at each showing and after a refused range, so rejected entries are replaced by the limits
// in force. Apply goes off because the fields then match those limits.
void FillCameraHeight()
{
    if (ZrWidget f = W("CameraMaxDF")) ZrSetDistFieldInput(f, GetMaxHeight3D());
    if (ZrWidget f = W("CameraMinDF")) ZrSetDistFieldInput(f, GetMinHeight3D());
    if (ZrWidget apply = W("ApplyButton")) ZrEnableWidget(apply, 0);
}

// For example, 300 over 0 passes unchanged; 0 over -50 passes with the upper limit turned into 1;
// 5 over 5 is refused. The range is tested before the zero is replaced, so 0 over 0 is refused
// too. The new value goes back through the pointer, and the caller must store that one.
int32_t CheckHeightRange(double* upper, double lower)
{
    if (*upper < lower || std::fabs(*upper - lower) < 1e-10) return 0;
    if (std::fabs(*upper) < 1e-10) *upper = 1;
    return 1;
}

int ExecuteCameraHeight()
{
    ZrWidget maxField = W("CameraMaxDF"), minField = W("CameraMinDF");
    if (!maxField || !minField) return 0;
    double upper = ZrDistFieldInput(maxField);
    const double lower = ZrDistFieldInput(minField);
    if (!CheckHeightRange(&upper, lower)) {
        ZrDoNoticeRsCaption("StdCommonCameraHeight", nullptr, "CameraRange",
                            "InvalidHeightRangeMsg", 2, 1, "Ok", "_nil", "_nil");
        FillCameraHeight();
        return 0;
    }
    PutPrefREAL(kPkg, "MaxHeight3D", upper);
    PutPrefREAL(kPkg, "MinHeight3D", lower);
    // The range is taken all the same; the user hears that it was not kept for the next start.
    NoticeIfPrefsUnsaved(SavePrefs());
    // The limits are set before the spotlight dialog and the render setup dialog are told to take
    // them.
    SetHeight3DLimits(upper, lower);
    SpotlightDialogTakesHeightRange();
    RefreshRenderSetupCamera();
    return 1;
}

// Apply goes off whether the range was taken or refused; the 0 is returned in both cases, so the
// outcome is not passed on.
int ApplyCameraHeight()
{
    ExecuteCameraHeight();
    if (ZrWidget apply = W("ApplyButton")) ZrEnableWidget(apply, 0);
    return 0;
}

void LayoutCameraHeight()
{
    ZrWidget maxMsg = W("CameraMaxMSG"), minMsg = W("CameraMinMSG");
    ZrWidget maxField = W("CameraMaxDF"), minField = W("CameraMinDF"), box = W("CameraContainer");
    ZrWidget ok = W("ExecuteButton"), cancel = W("CancelButton"), apply = W("ApplyButton");
    // The fields share one left edge and the messages end 5 pixels before it. With messages 70 and
    // 60 wide the column is 95, so they start at 20 and 30 and both end at 90.
    const int32_t column = std::max(ZrGetWidgetWidth(maxMsg), ZrGetWidgetWidth(minMsg)) + 25;
    ZrSetWidgetPos(maxField, column, 12);
    ZrSetWidgetPos(minField, column, Bottom(maxField) + 9);
    ZrSetWidgetPos(maxMsg, column - ZrGetWidgetWidth(maxMsg) - 5, ZrGetWidgetY(maxField) + 2);
    ZrSetWidgetPos(minMsg, column - ZrGetWidgetWidth(minMsg) - 5, ZrGetWidgetY(minField) + 2);
    // The smallest box width that keeps the button row within it: the three buttons, two gaps of 6
    // and 2 to spare. Three buttons of 75 need 239.
    const int32_t buttons =
        ZrGetWidgetWidth(ok) + ZrGetWidgetWidth(cancel) + ZrGetWidgetWidth(apply) + 14;
    ZrSetWidgetSize(box, std::max(Right(minField) + 12, buttons), Bottom(minField) + 12);
    // The row is placed from the box's right edge leftwards, each button from the one before. In a
    // box 239 wide, buttons of 75 start 164, 83 and 2 pixels from its left edge.
    ZrSetWidgetPos(apply, Right(box) - ZrGetWidgetWidth(apply), Bottom(box) + 12);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(apply));
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(apply));
    ZrAutoSizeWidget(W("Control"), 6);
    ZrFitPopupToChildren(W("Window"));
}
