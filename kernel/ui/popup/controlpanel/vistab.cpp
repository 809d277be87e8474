// The visualization tab: tooltips, snap markers, the toolbox's auto-hide and look, and the
// angle and positioning steps that the general tab stores.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/controlpanel/tabs.h"

ZR_SOURCE_NAME("kernel/ui/popup/controlpanel/vistab");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kWindow = "TabbedControlPanel";

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kWindow, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kWindow, name, widget); }

ZrWidget Message(ZrWidget parent, const char* name, const char* key)
{
    ZrWidget msg = CreateMessage(parent, 5, 5, GetRs(kPkg, key), nullptr);
    Put(name, msg);
    return msg;
}

void SpeedChosen(ZrWidget, const char*, const char* name)
{
    ZrEnableWidget(Find("ToolTipFontSzCheckBox"), name && strcmp(name, "Off") != 0 ? 1 : 0);
    MarkControlPanelChanged();
}

int PressReset(ZrWidget)
{
    ResetVisualizationTab();
    return 0;
}

// The label ends gap pixels left of the widget at its top; the widget is then centred on it.
void CentreOnLabel(ZrWidget widget, ZrWidget label, int gap)
{
    ZrSetWidgetPos(label, ZrGetWidgetX(widget) - gap - ZrGetWidgetWidth(label),
                   ZrGetWidgetY(widget));
    int32_t half = (ZrGetWidgetHeight(label) + 1) / 2;
    half += half & 1;
    ZrSetWidgetY(widget, ZrGetWidgetY(label) + half - ZrGetWidgetHeight(widget) / 2);
}

void LayOut()
{
    ZrWidget tips = Find("ToolTipContainer");
    ZrWidget speedMsg = Find("ToolTipSpeedMsg");
    ZrWidget speed = Find("ToolTipSpeedCheckBox");
    ZrWidget sizeMsg = Find("ToolTipSizeMsg");
    ZrWidget size = Find("ToolTipFontSzCheckBox");
    ZrWidget snapper = Find("SnapperSettingsContainer");
    ZrWidget snapMsg = Find("SnapSizeMsg");
    ZrWidget snap = Find("SnapSizeDropDown");
    ZrWidget angleMsg = Find("AngleStepMsg");
    ZrWidget angle = Find("StepDropDownList");
    ZrWidget stepMsg = Find("StepMsg");
    ZrWidget step = Find("StepDF");
    ZrWidget autoHide = Find("AutoHideCheckBox");
    ZrWidget look = Find("ToolboxLookCheckBox");
    ZrWidget reset = Find("ResetDefaultsButtonVis");
    if (!tips || !speed || !size || !snapper || !snap || !angle || !step || !autoHide || !look ||
        !reset)
        return;
    ZrAutoSizeDropDownListBox(snap, 0);
    ZrAutoSizeDropDownListBox(angle, 0);

    const int32_t x1 = std::max(ZrGetWidgetWidth(speedMsg), ZrGetWidgetWidth(sizeMsg)) + 20;
    ZrSetWidgetPos(speed, x1, 9);
    ZrSetWidgetPos(size, x1, ZrGetWidgetDown(speed) + 9);
    ZrSetWidgetPos(speedMsg, x1 - 2 - ZrGetWidgetWidth(speedMsg), ZrGetWidgetY(speed));
    ZrSetWidgetPos(sizeMsg, x1 - 2 - ZrGetWidgetWidth(sizeMsg), ZrGetWidgetY(size));
    ZrSetWidgetSize(tips, std::max(ZrGetWidgetRight(speed), ZrGetWidgetRight(size)) + 8,
                    ZrGetWidgetDown(size) + 5);

    ZrSetWidgetPos(snapper, ZrGetWidgetX(tips), ZrGetWidgetDown(tips) + 12);
    const int32_t x2 = std::max({ZrGetWidgetWidth(snapMsg), ZrGetWidgetWidth(angleMsg),
                                 ZrGetWidgetWidth(stepMsg)}) +
                       20;
    ZrSetWidgetPos(snap, x2, 15);
    ZrSetWidgetWidth(angle, ZrGetWidgetWidth(snap));
    ZrSetWidgetPos(angle, x2, ZrGetWidgetDown(snap) + 12);
    ZrSetWidgetPos(step, x2, ZrGetWidgetDown(angle) + 9);
    CentreOnLabel(snap, snapMsg, 5);
    CentreOnLabel(angle, angleMsg, 5);
    ZrSetWidgetPos(stepMsg, ZrGetWidgetX(step) - 5 - ZrGetWidgetWidth(stepMsg),
                   ZrGetWidgetY(step) + 2);
    ZrSetWidgetSize(snapper, ZrGetWidgetWidth(tips), ZrGetWidgetDown(step) + 12);

    ZrSetWidgetPos(autoHide, ZrGetWidgetX(snapper) - 6 < 0 ? 0 : ZrGetWidgetX(snapper) - 6,
                   ZrGetWidgetDown(snapper) + 6);
    ZrSetWidgetPos(look, ZrGetWidgetX(autoHide), ZrGetWidgetDown(autoHide));
    ZrSetWidgetPos(reset, ZrGetWidgetX(snapper), ZrGetWidgetDown(look) + 4);
}

void SetOnOff(const char* name, int32_t on)
{
    if (ZrWidget box = Find(name)) ZrSetNonXCheckBoxWidget2(box, "1", on ? 1 : 0, 1);
}

int32_t IsOn(ZrWidget box) { return box && ZrGetNonXCheckBoxWidget(box, "1") ? 1 : 0; }

}  // namespace

void BuildVisualizationTab(const char* package, const char* window, ZrWidget page)
{
    (void)package;
    (void)window;
    ZrWidget tips = CreateContainer(page, nullptr, 5, 5, 300, 100, GetRs(kPkg, "HelpText"));
    Put("ToolTipContainer", tips);
    Message(tips, "ToolTipSpeedMsg", "ShowText");
    ZrWidget speed = CreateCheckBox(tips, &SpeedChosen, 80, 9, "", 1, 0, 0, nullptr);
    ZrAppendCheckBox(speed, GetRs(kPkg, "Fast"), "Fast");
    ZrAppendCheckBox(speed, GetRs(kPkg, "Slow"), "Slow");
    ZrAppendCheckBox(speed, GetRs(kPkg, "Never"), "Off");
    Put("ToolTipSpeedCheckBox", speed);
    Message(tips, "ToolTipSizeMsg", "Size");
    ZrWidget size = CreateCheckBox(tips, &MarkControlPanelChangedCB, 80, 40, "", 1, 0, 0, nullptr);
    for (const char* name : {"Small", "Normal", "Large"})
        ZrAppendCheckBox(size, GetRs(kPkg, name), name);
    Put("ToolTipFontSzCheckBox", size);
    ZrAutoSizeContainer(tips, 5);

    ZrWidget snapper = CreateContainer(page, nullptr, 5, 120, 300, 120, GetRs(kPkg, "Setup"));
    Put("SnapperSettingsContainer", snapper);
    Message(snapper, "SnapSizeMsg", "SnapSize");
    ZrWidget snap = CreateDropDownListBox(snapper, &MarkControlPanelChangedCB, 100, 15, 100, 88);
    static const char* const kSnap[][2] = {{"1/2", "0.50"},   {"3/4", "0.75"},   {"1", "1.00"},
                                           {"1 1/4", "1.25"}, {"1 1/2", "1.50"}, {"1 3/4", "1.75"},
                                           {"2", "2.00"},     {"3", "3.00"}};
    for (const auto& item : kSnap) ZrAppendDropDownListBox(snap, item[0], item[1]);
    ZrFitDropDownListBoxHeight(snap);
    Put("SnapSizeDropDown", snap);
    Message(snapper, "AngleStepMsg", "AngleStep");
    ZrWidget angle = CreateDropDownListBox(snapper, &MarkControlPanelChangedCB, 100, 40, 100, 88);
    static const char* const kAngles[][2] = {
        {"1", "1.0"}, {"5", "5.0"}, {"15", "15.0"}, {"30", "30.0"}, {"45", "45.0"}};
    for (const auto& item : kAngles) ZrAppendDropDownListBox(angle, GetRs(kPkg, item[0]), item[1]);
    ZrFitDropDownListBoxHeight(angle);
    Put("StepDropDownList", angle);
    Message(snapper, "StepMsg", "PositioningStepDFLabel");
    Put("StepDF", CreateDistField(snapper, &MarkControlPanelChangedField, nullptr, nullptr, 100, 70,
                                  0, 8, "", 0, 0, 1, 1000000, nullptr));
    ZrAutoSizeContainer(snapper, 5);

    ZrWidget autoHide =
        CreateCheckBox(page, &MarkControlPanelChangedCB, 5, 250, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(autoHide, GetRs(kPkg, "AutoHide"), "1");
    Put("AutoHideCheckBox", autoHide);
    ZrWidget look = CreateCheckBox(page, &MarkControlPanelChangedCB, 5, 275, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(look, GetRs(kPkg, "ToolboxLook"), "1");
    Put("ToolboxLookCheckBox", look);
    Put("ResetDefaultsButtonVis",
        CreateButton(page, &PressReset, 5, 300, GetRs(kPkg, "JpgDefaultLabel"), 0, 0, nullptr));
}

void RefreshVisualizationTab(ZrWidget)
{
    LayOut();
    ApplyCommonPrefs();
    char size[32];
    snprintf(size, sizeof size, "%.2f", GetCommonSnapSize());
    ZrWidget snap = Find("SnapSizeDropDown");
    if (ZrIsMemberDropDownListBoxStr2(snap, size)) {
        ZrSelectDropDownListBoxStr2(snap, size);
    } else {
        ZrSelectDropDownListBoxStr2(snap, "1.00");
        SetCommonSnapSize(1.0);
    }
    const char* tipSize = ZrToolTipSizeName();
    ZrSelectCheckBoxWidget2(Find("ToolTipFontSzCheckBox"), tipSize && *tipSize ? tipSize : "Normal",
                            1);
    const char* tipSpeed = ZrToolTipSpeedName();
    ZrSelectCheckBoxWidget2(Find("ToolTipSpeedCheckBox"), tipSpeed && *tipSpeed ? tipSpeed : "Fast",
                            1);
    SetOnOff("AutoHideCheckBox", GetAutoHideToolbox());
    SetOnOff("ToolboxLookCheckBox", GetToolboxFlatStyle());
}

int32_t ApplyVisualizationTab(ZrWidget)
{
    const ControlPanelHooks& hooks = GetControlPanelHooks();
    SetToolboxFlatStyle(IsOn(Find("ToolboxLookCheckBox")));
    ApplyToolboxAutoHide(IsOn(Find("AutoHideCheckBox")));
    double size = 0;
    const char* snap = ZrGetDropDownListBoxSelection2(Find("SnapSizeDropDown"));
    if (snap && sscanf(snap, "%lg", &size) == 1) {
        SetCommonSnapSize(size);
        if (hooks.RegridWindowObjects) hooks.RegridWindowObjects();
        if (hooks.RefreshWindow) hooks.RefreshWindow();
    }
    if (const char* tipSize = ZrCheckBoxWidgetSelected2(Find("ToolTipFontSzCheckBox")))
        ZrSetToolTipSize(tipSize);
    if (const char* tipSpeed = ZrCheckBoxWidgetSelected2(Find("ToolTipSpeedCheckBox")))
        ZrSetToolTipSpeed(tipSpeed);
    SaveCommonPrefs();
    if (hooks.FlushUpdates) hooks.FlushUpdates();
    return 1;
}

void ResetVisualizationTab()
{
    ZrSelectCheckBoxWidget2(Find("ToolTipFontSzCheckBox"), "Normal", 1);
    ZrSelectCheckBoxWidget2(Find("ToolTipSpeedCheckBox"), "Fast", 1);
    ZrSelectDropDownListBoxStr2(Find("SnapSizeDropDown"), "1.00");
    ZrSelectDropDownListBoxStr2(Find("StepDropDownList"), "15.0");
    ZrSetDistFieldInput(Find("StepDF"), 0.1);
    SetOnOff("AutoHideCheckBox", 0);
    SetOnOff("ToolboxLookCheckBox", 0);
    MarkControlPanelChanged();
}

void UpdateCountPriceCheckBoxes()
{
    const struct {
        const char* window;
        const char* box;
    } kPanels[] = {{"ControlPanel", "PriceCountCheck"},
                   {"TabbedControlPanel", "PriceCountCheckBox"}};
    for (const auto& panel : kPanels) {
        if (!ZrIsPopupVisible(ZrGetWidgetExact(kPkg, panel.window, "Window"))) continue;
        ZrWidget box = ZrGetWidgetExact(kPkg, panel.window, panel.box);
        if (!box) continue;
        ZrEnableWidget(box, 1);
        ZrSetNonXCheckBoxWidget2(box, "1", IsPriceCounted(), 0);
    }
}
