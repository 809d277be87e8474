// The camera paste dialog.
#include "std/common/t3d/camera/paste/popup.h"

#include <algorithm>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/paste/class.h"

// Runs the dialog that sets the frame and the detail level of the selected paste. The widgets are
// built on first use, kept in the registry by name and shown again later. Selecting a paste fills
// and enables the dialog, and losing the selection greys it out. Apply and OK write the frame to
// the paste but the level to a preference, which ApplyCameraPasteDetail then reads back to rebuild
// the picture. The dialog must be visible before it can be filled, enabled or disabled.
ZR_SOURCE_NAME("std/common/t3d/camera/paste/popup");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "CameraPaste";
constexpr const char* kImpossible =
    "Ostravend has produced an error that should be logically impossible";

namespace sp = StdCommonProp;

// One for each of the three error reports, so that their states stay apart.
int32_t gFrameOnce = 0, gDetailOnce = 0, gFillOnce = 0;

// Widgets are looked up at each use and not kept in variables here, so a rebuilt dialog leaves no
// old pointers behind.
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Rs(const char* key) { return GetRs("StdCommonCameraPaste", key); }
// A null text, as a check box without a choice might give, equals nothing.
bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

bool Visible()
{
    ZrWidget window = W("Window");
    return window && ZrIsPopupVisible(window);
}

Snapper* SelectedPaste()
{
    Snapper* obj = GetSelectObj();
    return obj && IsCameraPaste(obj) ? obj : nullptr;
}

void EnableApply(ZrWidget, const char*, const char*) { ZrEnableWidget(W("ApplyButton"), 1); }

// Brings the dialog in line with the selection: another kind of object counts the same as none.
void Refresh(ZrWidget)
{
    if (Snapper* paste = SelectedPaste())
        EnableCameraPasteDialog(paste);
    else
        DisableCameraPasteDialog();
}

int Apply(ZrWidget button) { return ApplyCameraPasteDialog(button); }
int Ok(ZrWidget button) { return OkCameraPasteDialog(button); }

void Layout()
{
    ZrWidget frameBox = W("FrameContainer"), frame = W("FrameCheckBox");
    ZrWidget detailBox = W("DetailContainer"), detail = W("DetailLevelCheckBox");
    ZrWidget ok = W("OkButton"), cancel = W("CancelButton"), apply = W("ApplyButton");
    // The order matters: the boxes are sized first, the detail box is placed from the final width
    // of the frame box, the buttons from the final heights, and the control and window are fitted
    // last.
    ZrAutoSizeContainerDefault(frameBox);
    ZrAutoSizeContainerDefault(detailBox);
    ZrSetWidgetPos(frame, 7, 11);
    ZrSetWidgetWidth(frameBox, ZrGetWidgetRight(frame) + 8);
    ZrSetWidgetHeight(frameBox, ZrGetWidgetDown(frame) + 1);
    ZrSetWidgetPos(detailBox, ZrGetWidgetX(frameBox) + ZrGetWidgetWidth(frameBox) + 6,
                   ZrGetWidgetY(frameBox));
    ZrSetWidgetPos(detail, 7, 9);
    ZrSetWidgetWidth(detailBox, ZrGetWidgetRight(detail) + 8);
    ZrSetWidgetHeight(detailBox, ZrGetWidgetDown(detail) + 5);
    // The three buttons and the two gaps of 6 between them. With buttons 75 wide this is 237: a
    // detail box ending at 200 is taken to 237, which puts Apply at 162, Cancel at 81 and OK at 0.
    // Without it OK would start left of the control.
    const int b = ZrGetWidgetWidth(apply) + ZrGetWidgetWidth(cancel) + ZrGetWidgetWidth(ok) + 12;
    if (ZrGetWidgetRight(detailBox) <= b) ZrSetWidgetRight(detailBox, b);
    // Both boxes get the height of the taller one, so their lower edges line up above the buttons.
    const int height = std::max(ZrGetWidgetHeight(frameBox), ZrGetWidgetHeight(detailBox));
    ZrSetWidgetHeight(frameBox, height);
    ZrSetWidgetHeight(detailBox, height);
    ZrSetWidgetPos(apply, ZrGetWidgetRight(detailBox) - ZrGetWidgetWidth(apply),
                   ZrGetWidgetDown(detailBox) + 12);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(apply));
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(cancel));
    ZrAutoSizeWidget(W("Control"), 6);
    ZrAutoSizePopup(W("Window"));
}

// Below the widget before it, as a dialog built in code places its widgets.
ZrWidget Button(ZrWidget parent, ZrWidget previous, ZrButtonCB press, const char* label,
                int defaultItem, int cancelItem)
{
    return CreateButton(parent, press, ZrGetWidgetX(previous), ZrGetWidgetDown(previous) + 12,
                        label, defaultItem, cancelItem, nullptr);
}

bool ApplyToSelection()
{
    Snapper* paste = SelectedPaste();
    if (!paste) return false;
    // Apply stays off until a check box changes again and EnableApply turns it on.
    ZrEnableWidget(W("ApplyButton"), 0);
    const char* frame = ZrCheckBoxWidgetSelected2(W("FrameCheckBox"));
    if (Is(frame, "ON") || Is(frame, "OFF")) {
        const int32_t on = Is(frame, "ON") ? 1 : 0;
        // Changes the shown graph only; the property on the next line lets UpdateCameraPaste carry
        // the frame over to a parked full picture as well.
        SetGraphLineTypeById(GetObjGraph(paste), &gd::Frame, on);
        PutProp(paste, &sp::frameOn, on);
    } else {
        ZrDoError(kImpossible, "ERROR", kZrSourceName, __LINE__, &gFrameOnce);
    }
    const char* detail = ZrCheckBoxWidgetSelected2(W("DetailLevelCheckBox"));
    // The level goes into the preference and not into the paste, so later pastes start with it
    // too. Other existing pastes keep their level until it is applied to them.
    if (Is(detail, "Low") || Is(detail, "Medium") || Is(detail, "High"))
        PutPrefINT(kPkg, "CameraPastePolyLineDetail",
                   Is(detail, "Low")      ? 0
                   : Is(detail, "Medium") ? 1
                                          : 2);
    else
        ZrDoError(kImpossible, "ERROR", kZrSourceName, __LINE__, &gDetailOnce);
    // Has to follow the preference, from which it takes the level; it also copies the level into
    // the paste.
    ApplyCameraPasteDetail(paste);
    EraseSnapper(paste);
    RedrawSnapper(paste, 0);
    FlushUpdates();
    return true;
}

}  // namespace

void OpenCameraPasteDialog()
{
    ShowCameraPasteDialog();
    // Comes after the window is shown, because the enabling and disabling functions return at once
    // while it is hidden.
    RunPopupCallback(kPkg, kPopup);
}

void ShowCameraPasteDialog()
{
    if (!W("Window")) BuildCameraPasteDialog();
    if (ZrWidget window = W("Window")) ZrPopupShow(window);
}

void BuildCameraPasteDialog()
{
    char rsPkg[400];
    mSafeSPrintf(rsPkg, "%s%s", kPkg, kPopup);
    // Gives the package StdCommonCameraPaste, which Rs reads, StdCommon as its parent. It is done
    // before the first text is fetched, and skipped when the dialog is built again.
    if (!GetRSPkgParent(rsPkg)) PutRSPkg(rsPkg, kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenCameraPasteDialog);
    ZrWidget window =
        CreatePopup(ZrGetWidget(kPkg, "Main", "Window"), &Refresh, nullptr, 0, nullptr, nullptr,
                    485, 302, Rs("CameraPasteLabel"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Nothing has been stored under Window yet, so the next call of ShowCameraPasteDialog tries to
    // build the dialog again.
    if (!window) return;
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 485, 302, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget frameBox = CreateContainer(control, nullptr, 15, 15, 100, 20, Rs("FrameLabel"));
    Put("FrameContainer", frameBox);
    ZrWidget frame = CreateCheckBox(frameBox, &EnableApply, 15, 15, "", 1, 1, 0, nullptr);
    ZrAppendCheckBox(frame, Rs("On"), "ON");
    ZrAppendCheckBox(frame, Rs("Off"), "OFF");
    Put("FrameCheckBox", frame);
    ZrAutoSizeContainer(frameBox, 5);
    ZrWidget detailBox =
        CreateContainer(control, nullptr, 15, 15, 100, 20, Rs("CameraPasteDetailLabel"));
    Put("DetailContainer", detailBox);
    ZrWidget detail = CreateCheckBox(detailBox, &EnableApply, 15, 15, "", 1, 0, 0, nullptr);
    // Each name serves both as the key of the visible text and as the value that ApplyToSelection
    // compares, so it must match the names there and in FillCameraPasteDialog.
    for (const char* level : {"Low", "Medium", "High"}) ZrAppendCheckBox(detail, Rs(level), level);
    Put("DetailLevelCheckBox", detail);
    ZrAutoSizeContainer(detailBox, 5);
    // These places are provisional, each button below the one before; Layout then sets them in a
    // row.
    ZrWidget ok = Button(control, detailBox, &Ok, Rs("OkButtonLabel"), 1, 0);
    Put("OkButton", ok);
    ZrWidget cancel = Button(control, ok, &ZrAllowPopupClose, Rs("Cancel"), 0, 1);
    Put("CancelButton", cancel);
    Put("ApplyButton", Button(control, cancel, &Apply, Rs("Apply"), 0, 0));
    Layout();
}

// Registered as the reload handler: builds the widgets anew and shows the window at the given
// place.
void ReopenCameraPasteDialog(double x, double y, float, float)
{
    BuildCameraPasteDialog();
    if (ZrWidget window = W("Window")) {
        ZrSetWidgetPos(window, x, y);
        ZrPopupShow(window);
    }
}

void EnableCameraPasteDialog(Snapper* paste)
{
    // Selecting a paste calls this whether or not the dialog is open, so a hidden dialog is the
    // ordinary case and not an error.
    if (!Visible() || !paste || !IsCameraPaste(paste)) return;
    ZrEnableChildren(W("Control"), 1);
    FillCameraPasteDialog(paste);
    // Must come last: enabling all children also enabled Apply, although nothing has been changed
    // yet.
    ZrEnableWidget(W("ApplyButton"), 0);
}

void DisableCameraPasteDialog()
{
    if (!Visible()) return;
    ZrEnableChildren(W("Control"), 0);
    // Cancel is turned on again so that the dialog can still be dismissed with nothing selected.
    ZrEnableWidget(W("CancelButton"), 1);
}

void FillCameraPasteDialog(Snapper* paste)
{
    ZrSelectCheckBoxWidget2(W("FrameCheckBox"), GetPropOrNil(paste, &sp::frameOn) ? "ON" : "OFF",
                            0);
    // Level 2 is called High here, while the label in the drawing calls it Full.
    static const char* const kLevels[] = {"Low", "Medium", "High"};
    const intptr_t detail = GetPropOrNil(paste, &sp::CameraPasteDetail);
    // A level outside 0 to 2 is reported and the check box keeps its last choice; the frame has
    // been filled in by then.
    if (detail < 0 || detail > 2) {
        ZrDoError(kImpossible, "ERROR", kZrSourceName, __LINE__, &gFillOnce);
        return;
    }
    ZrSelectCheckBoxWidget2(W("DetailLevelCheckBox"), kLevels[detail], 0);
}

int ApplyCameraPasteDialog(void*)
{
    ApplyToSelection();
    return 0;
}

// Differs from the Apply handler only in answering 1 instead of 0, whether or not a paste was
// selected.
int OkCameraPasteDialog(void*)
{
    ApplyToSelection();
    return 1;
}
