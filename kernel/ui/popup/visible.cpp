// The visibility popup.
#include "kernel/ui/popup/visible.h"

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

// Shows four on/off flags as check boxes and applies them together. The flags live behind gHooks,
// which the owner of the drawing window installs, so this code keeps no state of its own beyond
// those function pointers. Refreshing goes from the getters to the boxes; Execute goes from the
// boxes to the setters and then runs the notice and the window refresh.
ZR_SOURCE_NAME("kernel/ui/popup/visible");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "Visibility";

VisibilityHooks gHooks;

ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }

// Registers the widget twice, by bare name for the resource layer and by package and popup for
// Find.
void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

// Ties a box to its flag by member pointer, so refreshing and applying walk the same table and
// cannot pair them differently.
struct Box {
    const char* name;
    VisibilityFlag VisibilityHooks::*flag;
};
// In the order they are made and applied.
constexpr Box kBoxes[] = {
    {"AssembleCheckBox", &VisibilityHooks::assembly},
    {"MeasureCheckBox", &VisibilityHooks::measure},
    {"DrawingHelpCheckBox", &VisibilityHooks::drawingHelp},
    {"ZRWallCheckBox", &VisibilityHooks::wallParts},
};

int Execute(ZrWidget) { return ApplyVisibility(); }

}  // namespace

void SetVisibilityHooks(const VisibilityHooks& hooks) { gHooks = hooks; }
const VisibilityHooks& GetVisibilityHooks() { return gHooks; }

void OpenVisibilityPopup()
{
    if (!Find("Window")) BuildVisibilityPopup();
    ZrPopupShow(Find("Window"));
}

void BuildVisibilityPopup()
{
    ScriptDialogWindow look;
    look.place = kScriptInKernel;
    const ScriptDialogFrame frame = BeginScriptDialog(
        kPkg, kPopup, "popup/visible.res", &ReopenVisibilityPopup, &RefreshVisibilityPopup, look);
    ZrWidget window = frame.window, control = frame.control;
    for (const Box& box : kBoxes) {
        ResetRSWidgetProps();
        Put(box.name, CreateRSCheckBox(kPkg, kPopup, box.name, control, nullptr));
    }
    ResetRSWidgetProps();
    Put("ExecuteButton", CreateRSButton(kPkg, kPopup, "ExecuteButton", control, &Execute));
    ResetRSWidgetProps();
    Put("CancelButton", CreateRSButton(kPkg, kPopup, "CancelButton", control, &ZrAllowPopupClose));
    ClearForthDict();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

// Always rebuilds, unlike OpenVisibilityPopup, which reuses a registered window.
void ReopenVisibilityPopup(double x, double y, float, float)
{
    BuildVisibilityPopup();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

void RefreshVisibilityPopup(ZrWidget)
{
    for (const Box& box : kBoxes) {
        const VisibilityFlag& flag = gHooks.*box.flag;
        // A missing getter shows the box as off.
        ZrSetNonXCheckBoxWidget(Find(box.name), "OnOff", flag.get ? flag.get() : 0);
    }
}

int ApplyVisibility()
{
    // All flags are set before the notice goes out, so objects reacting to it see the complete new
    // state and not a mixture; the redraw comes last.
    for (const Box& box : kBoxes) {
        const VisibilityFlag& flag = gHooks.*box.flag;
        if (flag.set) flag.set(ZrIsCheckBoxWidgetSelected2(Find(box.name), "OnOff"));
    }
    if (gHooks.notifyDrawingTypeChanged) gHooks.notifyDrawingTypeChanged();
    if (gHooks.refreshWindow) gHooks.refreshWindow();
    return 1;
}
