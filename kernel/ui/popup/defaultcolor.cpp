// The default colour dialog.
#include "kernel/ui/popup/defaultcolor.h"

#include <algorithm>
#include <cstring>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"

ZR_SOURCE_NAME("kernel/ui/popup/defaultcolor");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "DefaultColor";

bool gHooksPut = false;

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Text(const char* key) { return GetRs(kPkg, key); }

bool ResetAllChecked()
{
    return ZrGetNonXCheckBoxWidget(Find("ResetAllCheckBox"), "ResetAllCheck") == 1;
}

// The marked multi-selection, else the selected object; plural for the multi-selection.
Snapper* Target(bool* plural)
{
    const SurfaceSelectionHooks& hooks = GetSurfaceSelectionHooks();
    Snapper* multi = hooks.multiSelectObj ? hooks.multiSelectObj() : nullptr;
    *plural = multi && IsMarked(multi);
    return *plural ? multi : GetSelectObj();
}

bool Ask(const char* key)
{
    const char* answer =
        ZrDoNoticeRs(kPkg, nullptr, key, kNoticeIconQuestion, 1, "Continue", "Cancel", "_nil");
    return answer && std::strcmp(answer, "Continue") == 0;
}

void Tell(const char* key)
{
    ZrDoNoticeRs(kPkg, nullptr, key, kNoticeIconInfo, 1, "Continue", "_nil", "_nil");
}

int SetPressed(ZrWidget)
{
    bool plural = false;
    Snapper* target = Target(&plural);
    if (!target) return 1;
    if (Ask(plural ? "ApplyDefaultColorsQuestionLabel" : "ApplyDefaultColorQuestionLabel"))
        ApplyDefaultColors(target);
    return 1;
}

int ResetPressed(ZrWidget)
{
    if (ResetAllChecked())
        ResetAllDefaultColors();
    else
        ResetDefaultColors();
    return 1;
}

void ResetAllToggled(ZrWidget, const char*, const char*) { UpdateDefaultColorDialog(); }

int32_t Down(const char* n) { return ZrGetWidgetDown(Find(n)); }
int32_t Width(const char* n) { return ZrGetWidgetWidth(Find(n)); }

void LayoutDefaultColorDialog()
{
    const int32_t w =
        std::max(Width("SetDefaultColorContainer"), Width("ResetDefaultColorContainer"));
    ZrSetWidgetWidth(Find("SetDefaultColorContainer"), w);
    ZrSetWidgetWidth(Find("ResetDefaultColorContainer"), w);
    const int32_t b = std::max({Width("SetButton"), Width("ResetButton"), Width("CancelButton")});
    for (const char* button : {"SetButton", "ResetButton", "CancelButton"})
        ZrSetWidgetWidth(Find(button), b);
    ZrSetWidgetPos(Find("SetButton"), w - 13 - b, Down("SetDefaultColorMessage") + 12);
    ZrSetWidgetPos(Find("ResetButton"), w - 13 - b, Down("ResetDefaultColorMessage") + 12);
    ZrSetWidgetPos(Find("ResetAllCheckBox"), w - 13 - b - Width("ResetAllCheckBox") - 13,
                   ZrGetWidgetY(Find("ResetButton")) + 2);
    ZrWidget reset = Find("ResetDefaultColorContainer");
    ZrSetWidgetPos(Find("CancelButton"), ZrGetWidgetRight(reset) - b, ZrGetWidgetDown(reset) + 12);
    ZrAutoSizeWidget(Find("Control"), 6);
    ZrFitPopupToChildren(Find("Window"));
}

void Shown(ZrWidget)
{
    LayoutDefaultColorDialog();
    UpdateDefaultColorDialog();
}

}  // namespace

void ShowDefaultColorDialog()
{
    if (!Find("Window")) BuildDefaultColorDialog();
    ZrPopupShow(Find("Window"));
}

void BuildDefaultColorDialog()
{
    if (!GetRSPkgParent("ZRDefaultColor")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenDefaultColorDialog);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, nullptr, 1, nullptr, nullptr, 100,
                    100, Text("DefaultColorPopupLabel"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put("Control", control);

    ZrWidget set =
        CreateContainer(control, nullptr, 10, 10, 100, 20, Text("SetDefaultColorContainerLabel"));
    Put("SetDefaultColorContainer", set);
    ZrWidget setMessage = CreateMessage(set, 15, 15, Text("SetDefaultColorMessage"), nullptr);
    Put("SetDefaultColorMessage", setMessage);
    Put("SetButton",
        CreateButton(set, &SetPressed, ZrGetWidgetX(setMessage), ZrGetWidgetDown(setMessage) + 12,
                     Text("DefaultColorSetButtonLabel"), 0, 0, nullptr));
    ZrAutoSizeContainer(set, 10);

    ZrWidget reset = CreateContainer(control, nullptr, ZrGetWidgetX(set), ZrGetWidgetDown(set) + 12,
                                     100, 20, Text("ResetDefaultColorContainerLabel"));
    Put("ResetDefaultColorContainer", reset);
    ZrWidget resetMessage = CreateMessage(reset, 15, 15, Text("ResetDefaultColorMessage"), nullptr);
    Put("ResetDefaultColorMessage", resetMessage);
    ZrWidget all = CreateCheckBox(reset, &ResetAllToggled, ZrGetWidgetX(resetMessage),
                                  ZrGetWidgetDown(resetMessage) + 12, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(all, Text("ResetAllCheckLabel"), "ResetAllCheck");
    Put("ResetAllCheckBox", all);
    Put("ResetButton",
        CreateButton(reset, &ResetPressed, ZrGetWidgetRight(all) + 6, ZrGetWidgetY(all),
                     Text("DefaultColorResetButtonLabel"), 0, 0, nullptr));
    ZrAutoSizeContainer(reset, 10);
    Put("CancelButton", CreateButton(control, &ZrAllowPopupClose, ZrGetWidgetX(reset),
                                     ZrGetWidgetDown(reset) + 12, Text("Cancel"), 1, 1, nullptr));
    if (!gHooksPut) {
        PutSelectedHook(&DefaultColorSelectionHook);
        PutDeselectedHook(&DefaultColorSelectionHook);
        gHooksPut = true;
    }
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void ReopenDefaultColorDialog(double x, double y, float, float)
{
    BuildDefaultColorDialog();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

int32_t SelectionCanSetDefaultColor()
{
    Snapper* selected = GetSelectObj();
    if (!selected) return 0;
    pseq* group = GetGroupSet(selected, 1, 0);
    int32_t can = 0;
    for (int i = group ? group->first : 0; group && i <= group->last && !can; i++) {
        auto* obj = static_cast<Snapper*>(GetPSeq(group, i));
        if (obj && IsFullyAlive(obj) && CanSetDefaultColor(obj)) can = 1;
    }
    if (group) DeleteSeq(group);
    return can;
}

void UpdateDefaultColorDialog()
{
    const int can = SelectionCanSetDefaultColor();
    ZrEnableWidget(Find("SetButton"), can);
    ZrEnableWidget(Find("ResetButton"), ResetAllChecked() || can ? 1 : 0);
}

void DefaultColorSelectionHook(Snapper*, Snapper*)
{
    ZrWidget window = Find("Window");
    if (window && ZrIsPopupVisible(window)) UpdateDefaultColorDialog();
}

void ResetDefaultColors()
{
    bool plural = false;
    Snapper* target = Target(&plural);
    if (!target) return;
    if (!Ask(plural ? "ResetDefaultColorsQuestionLabel" : "ResetDefaultColorQuestionLabel")) return;
    pseq* group = GetGroupSet(target, 1, 0);
    for (int i = group ? group->first : 0; group && i <= group->last; i++) {
        auto* obj = static_cast<Snapper*>(GetPSeq(group, i));
        if (!obj || !IsFullyAlive(obj)) continue;
        char path[kPathBufSize];
        GetUserSurfaceFile(obj, path, sizeof path);
        if (FileExists(path)) RemoveFile(path);
    }
    if (group) DeleteSeq(group);
    Tell("ResetedDefaultColorsLabel");
}

void ResetAllDefaultColors()
{
    if (!Ask("ResetAllDefaultColorsQuestionLabel")) return;
    char folder[kPathBufSize];
    mSafeSPrintf(folder, "%s/surfaces/", GetUserDataDir());
    strseq* files = ListDirLower(folder, "srf", nullptr);
    if (!files) return;
    for (int i = files->first; i <= files->last; i++) {
        char path[kPathBufSize];
        mSafeSPrintf(path, "%s%s", folder, GetStrSeq(files, i));
        RemoveFile(path);
    }
    DeleteStrSeq(files);
    Tell("ResetedDefaultColorsLabel");
}
