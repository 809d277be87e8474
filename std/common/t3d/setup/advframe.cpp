// The advanced dialogs' shared frame.
#include "std/common/t3d/setup/advframe.h"

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/cstr.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

namespace advdlg {

namespace {
constexpr const char* kPkg = "StdCommon";
// Writes no setting. Edits left in the controls are overwritten when the next show fills the
// dialog.
int Cancelled(ZrWidget) { return ReturnTrue(); }
}  // namespace

ZrWidget Find(const char* popup, const char* name) { return ZrGetWidgetExact(kPkg, popup, name); }

// Find sees just the second registration, which is keyed by package, popup and name. The widget is
// handed back so that a caller can create, register and keep it in one expression.
ZrWidget Keep(const char* popup, const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, popup, name, widget);
    return widget;
}

ZrWidget BeginDialog(const char* popup, const char* resFile, ReopenFn reopen, ShownFn shown)
{
    ScriptDialogWindow look;
    look.positionMode = 3;
    look.ownerPkg = kPkg;
    return BeginScriptDialog(kPkg, popup, resFile, reopen, shown, look).control;
}

// Looks Control up by name, so BeginDialog must have run for this popup.
void AddButtons(const char* popup, PressFn execute, PressFn apply)
{
    ZrWidget control = Find(popup, "Control");
    ResetRSWidgetProps();
    Keep(popup, "ExecuteButton", CreateRSButton(kPkg, popup, "ExecuteButton", control, execute));
    ResetRSWidgetProps();
    Keep(popup, "CancelButton", CreateRSButton(kPkg, popup, "CancelButton", control, &Cancelled));
    ResetRSWidgetProps();
    Keep(popup, "ApplyButton", CreateRSButton(kPkg, popup, "ApplyButton", control, apply));
}

// Called once all widgets are registered, the buttons included: the layouts fetch them by name and
// end by placing the buttons.
void EndBuild(const char* popup, void (*layout)())
{
    ClearForthDict();
    layout();
    ZrAutoSizeWidget(Find(popup, "Control"), 6);
    ZrAutoSizePopup(Find(popup, "Window"));
}

void OpenDialog(const char* popup, void (*build)())
{
    if (!Find(popup, "Window")) build();
    // Looked up again, since the build may just have registered it; without a window nothing is
    // shown.
    if (ZrWidget window = Find(popup, "Window")) ZrPopupShow(window);
}

void PlaceButtons(const char* popup, ZrWidget container)
{
    ZrWidget ok = Find(popup, "ExecuteButton"), cancel = Find(popup, "CancelButton");
    ZrWidget apply = Find(popup, "ApplyButton");
    // Placed from right to left, each button measured from the one before. With the container
    // ending at 300 and buttons 70 wide, Apply stands at 230, Cancel at 154 and Execute at 78. The
    // container must already have its final place and size.
    ZrSetWidgetPos(apply, Right(container) - ZrGetWidgetWidth(apply), Bottom(container) + 12);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(apply));
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(apply));
    ZrAutoSizeWidget(Find(popup, "Control"), 6);
    ZrFitPopupToChildren(Find(popup, "Window"));
}

void RebuildAt(const char* popup, void (*build)(), double x, double y)
{
    build();
    if (ZrWidget window = Find(popup, "Window")) {
        // Shown first: a show centres these popups over the main window, the move then keeps
        // the place the dialog had before the reload.
        ZrPopupShow(window);
        ZrSetWidgetPos(window, x, y);
    }
}

// Does nothing while no Apply button is registered, so a change callback that runs during the
// build has no effect.
void EnableApply(const char* popup, int32_t on)
{
    if (ZrWidget apply = Find(popup, "ApplyButton")) ZrEnableWidget(apply, on);
}

// Measured in the parent's coordinates like the widget's own position, so these results compare
// between widgets of the same parent.
int32_t Right(ZrWidget w) { return ZrGetWidgetX(w) + ZrGetWidgetWidth(w); }
int32_t Bottom(ZrWidget w) { return ZrGetWidgetY(w) + ZrGetWidgetHeight(w); }

void LabelBefore(ZrWidget label, ZrWidget control)
{
    ZrSetWidgetPos(label, ZrGetWidgetX(control) - 5 - ZrGetWidgetWidth(label),
                   ZrGetWidgetY(control) + 2);
}

}  // namespace advdlg
