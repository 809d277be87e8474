// The shadows popup.
#include "kernel/ui/popup/shadows.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/layer.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

// Shows the kernel's shadow settings in check boxes and sliders and writes them back on OK or
// Apply. The getters give an offset in hundredths while the setters take it in whole units, so a
// slider at 25 is stored as 0.25. ApplyShadows works in two passes: the sliders set the size
// first, then ApplyDirection gives that size its sign or makes it 0. Every change ends in the
// redraw hook, and the settings themselves are not copied here.
ZR_SOURCE_NAME("kernel/ui/popup/shadows");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "Shadows";
constexpr const char* kImpossible =
    "Ostravend has produced an error that should be logically impossible";

void (*gRedraw)();

ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }

// The widget is entered in both tables under one name; Find looks it up again by popup and name.
void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

void Redraw()
{
    if (gRedraw) gRedraw();
}

// One direction from its group: the present offset's size (1.0 when it has none) signed by the
// choice, 0 for "None"; the slider is usable only with an offset. Nothing without a choice.
void ApplyDirection(const char* group, const char* negative, const char* positive,
                    int32_t present100, void (*store)(double), const char* slider)
{
    // Called after the slider's size has been stored, so present100 already holds the new size.
    // With -25 present and "Right" chosen, m is 0.25 and +0.25 is stored; with 0 present, 1.0 is
    // stored.
    const char* choice = ZrCheckBoxWidgetSelected2(Find(group));
    if (!choice) return;
    double m = std::abs(present100) / 100.0;
    if (m == 0) m = 1.0;
    double offset;
    if (Is(choice, negative))
        offset = -m;
    else if (Is(choice, positive))
        offset = m;
    else if (Is(choice, "None"))
        offset = 0;
    else {
        ZR_ERROR("ERROR", kImpossible);
        return;
    }
    store(offset);
    ZrEnableWidget(Find(slider), offset != 0);
    // Shows the size really stored: a slider left at 0 jumps to 100 when a direction is chosen.
    // For "None" the slider keeps its value, ready for a later direction.
    if (offset != 0) ZrSetSliderWidgetValue(Find(slider), int(std::abs(offset) * 100));
}

}  // namespace

void SetShadowsRedrawHook(void (*redraw)()) { gRedraw = redraw; }
void (*GetShadowsRedrawHook())() { return gRedraw; }

void OpenShadowsPopup()
{
    if (!Find("Window")) BuildShadowsPopup();
    ZrPopupShow(Find("Window"));
}

void BuildShadowsPopup()
{
    ScriptDialogWindow look;
    look.place = kScriptInKernel;
    const ScriptDialogFrame frame = BeginScriptDialog(
        kPkg, kPopup, "popup/shadows.res", &ReopenShadowsPopup, &RefreshShadowsPopup, look);
    ZrWidget window = frame.window, control = frame.control;
    for (const char* group : {"LeftRightCheckBox", "UpDownCheckBox", "ColorCheckBox"}) {
        ResetRSWidgetProps();
        Put(group, CreateRSCheckBox(kPkg, kPopup, group, control, nullptr));
    }
    ResetRSWidgetProps();
    ZrWidget sizes = CreateRSContainer(kPkg, kPopup, "SizeContainer", control, nullptr);
    Put("SizeContainer", sizes);
    ResetRSWidgetProps();
    Put("XSliderMessage", CreateRSMessage(kPkg, kPopup, "XSliderMessage", sizes));
    ResetRSWidgetProps();
    Put("XSlider", CreateRSSlider(kPkg, kPopup, "XSlider", sizes, nullptr, nullptr));
    ResetRSWidgetProps();
    Put("YSliderMessage", CreateRSMessage(kPkg, kPopup, "YSliderMessage", sizes));
    ResetRSWidgetProps();
    Put("YSlider", CreateRSSlider(kPkg, kPopup, "YSlider", sizes, nullptr, nullptr));
    // The inner container gets its size before "Control", which is measured around it further
    // down.
    ZrAutoSizeWidget(sizes, 5);
    ResetRSWidgetProps();
    Put("OkButton", CreateRSButton(kPkg, kPopup, "OkButton", control, &ShadowsOk));
    ResetRSWidgetProps();
    Put("CancelButton", CreateRSButton(kPkg, kPopup, "CancelButton", control, &ShadowsOff));
    ResetRSWidgetProps();
    Put("ApplyButton", CreateRSButton(kPkg, kPopup, "ApplyButton", control, &ShadowsApply));
    ClearForthDict();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
    ZrWidget apply = Find("ApplyButton");
    ZrWidget cancel = Find("CancelButton");
    ZrWidget ok = Find("OkButton");
    // The buttons are placed from right to left, each measured from its right neighbour, so this
    // order and the earlier sizing of "Control" both matter. In a control 300 wide with buttons of
    // 70 they stand at 224, 148 and 72.
    ZrSetWidgetX(apply, ZrGetWidgetWidth(control) - 6 - ZrGetWidgetWidth(apply));
    ZrSetWidgetX(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel));
    ZrSetWidgetX(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok));
}

void ReopenShadowsPopup(double x, double y, float, float)
{
    BuildShadowsPopup();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

void RefreshShadowsPopup(ZrWidget)
{
    // During a user interface reload the controls are not set from the kernel's values.
    if (IsReloadingUI()) return;
    rgb colour = GetShadowColor();
    // A colour that is neither index 2 nor index 13 shows as "DarkGrey", and the next apply then
    // stores index 14 for it.
    const char* tone = colour == GetIndexColor(2)    ? "Grey"
                       : colour == GetIndexColor(13) ? "LightGrey"
                                                     : "DarkGrey";
    ZrSelectCheckBoxWidget(Find("ColorCheckBox"), tone);
    int32_t x = GetShadowX();
    int32_t y = GetShadowY();
    ZrSelectCheckBoxWidget(Find("LeftRightCheckBox"), x == 0 ? "None" : x < 0 ? "Left" : "Right");
    ZrSelectCheckBoxWidget(Find("UpDownCheckBox"), y == 0 ? "None" : y < 0 ? "Up" : "Down");
    // Sliders hold the size without its sign, in hundredths; the check boxes above hold the
    // direction.
    ZrSetSliderWidgetValue(Find("XSlider"), std::abs(x));
    ZrSetSliderWidgetValue(Find("YSlider"), std::abs(y));
}

void ApplyShadows()
{
    double x = ZrSliderWidgetValue(Find("XSlider")) / 100.0;
    // The old sign is kept for now and 0 counts as negative. If the group has no choice,
    // ApplyDirection leaves this value standing.
    SetShadowX(GetShadowX() <= 0 ? -x : x);
    double y = ZrSliderWidgetValue(Find("YSlider")) / 100.0;
    SetShadowY(GetShadowY() <= 0 ? -y : y);
    // Applying switches the shadows on even when both directions are "None"; only ShadowsOff
    // switches them off.
    SetShadowsOn(1);
    if (const char* tone = ZrCheckBoxWidgetSelected2(Find("ColorCheckBox"))) {
        if (Is(tone, "LightGrey"))
            SetShadowColorIndex(13);
        else if (Is(tone, "Grey"))
            SetShadowColorIndex(2);
        else if (Is(tone, "DarkGrey"))
            SetShadowColorIndex(14);
        else
            ZR_ERROR("ERROR", kImpossible);
    }
    // The getter is called again here on purpose, to pass the size stored from the slider above.
    ApplyDirection("LeftRightCheckBox", "Left", "Right", GetShadowX(), &SetShadowX, "XSlider");
    ApplyDirection("UpDownCheckBox", "Up", "Down", GetShadowY(), &SetShadowY, "YSlider");
    Redraw();
}

int ShadowsOk(ZrWidget)
{
    ApplyShadows();
    return 1;
}

int ShadowsApply(ZrWidget)
{
    ApplyShadows();
    return 0;
}

int ShadowsOff(ZrWidget)
{
    SetShadowsOn(0);
    Redraw();
    return 0;
}
