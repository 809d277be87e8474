// The file dialog of renderer content markers.
#include <cstring>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "std/common/rpc/rpc.h"
#include "std/common/stdsyms.h"

// Lets the user view and change the file path held by the selected marker. Widgets are registered
// by name in Build and looked up again by each function, so a lookup finds them only after Build
// has run. Browsing only fills the text field and enables Apply; ApplyRPCPopup is the step that
// carries the field's text to the marker's property. Selection hooks, installed by the first
// Build, keep the field and the enabled widgets in step with the selection while the window is
// visible.
ZR_SOURCE_NAME("std/common/rpc/popup");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "RPCPopup";

// Build runs again when the popup is reloaded, while the hooks stay installed; the flag keeps them
// from being added twice.
bool gHooked = false;

const char* Rs(const char* key) { return GetRs(kPkg, key); }

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

// Gives null both for an empty selection and for a selected object without the path property, so
// callers need a single test.
Snapper* SelectedMarker()
{
    Snapper* s = GetSelectObj();
    return s && HasProp(s, &StdCommonProp::rpcPath) ? s : nullptr;
}

void DisableApply()
{
    if (ZrWidget apply = W("ApplyButton")) ZrEnableWidget(apply, 0);
}

// obj only decides which widgets are enabled; the field's text comes from the current selection
// through RefreshRPCFileField. A hidden window is left alone, since Shown refreshes it on opening.
void UpdateRPCPopupForSelection(Snapper* obj)
{
    ZrWidget window = W("Window");
    if (!window || !ZrIsPopupVisible(window)) return;
    ZrWidget control = W("Control");
    const bool marker = obj && HasProp(obj, &StdCommonProp::rpcPath);
    ZrEnableChildren(control, marker ? 1 : 0);
    // Disabling the children also disabled Cancel, so it is enabled again afterwards; without a
    // marker it is the one button meant to work.
    if (!marker) ZrEnableWidget(W("CancelButton"), 1);
    // Has to follow ZrEnableChildren, which enables Apply along with the rest. The refresh after
    // it replaces a browsed path that was not applied.
    DisableApply();
    RefreshRPCFileField();
}

void Selected(Snapper* obj, Snapper*) { UpdateRPCPopupForSelection(obj); }
void Deselected(Snapper*, Snapper*) { UpdateRPCPopupForSelection(nullptr); }
void Dropped(Snapper* obj, PointValue) { UpdateRPCPopupForSelection(obj); }

// The hooks skip a hidden window, so the selection may have changed since it was last visible; the
// field is therefore filled anew at each showing.
void Shown(ZrWidget)
{
    RefreshRPCFileField();
    DisableApply();
}

int PressBrowse(ZrWidget)
{
    BrowseRPCFile();
    return 0;
}

int PressOk(ZrWidget)
{
    ApplyRPCPopup();
    DisableApply();
    return 1;
}

// Writes nothing to the marker. A browsed path may stay in the field, but the next showing
// overwrites it with the stored one.
int PressCancel(ZrWidget)
{
    DisableApply();
    return 1;
}

// Does the same work as PressOk but returns 0 where OK and Cancel return 1.
int PressApply(ZrWidget)
{
    ApplyRPCPopup();
    DisableApply();
    return 0;
}

// Each widget is placed from one already placed, so the order matters: Browse from the field, the
// container around Browse, then the buttons from right to left. With the container's right edge at
// 300, an Apply button 70 wide starts at 230, and a Cancel button 60 wide at 230 - 6 - 60 = 164.
void LayOut()
{
    ZrWidget field = W("FileTF"), browse = W("BrowseButton"), container = W("FileContainer");
    ZrSetWidgetPos(browse, ZrGetWidgetX(field) + ZrGetWidgetWidth(field) + 6,
                   ZrGetWidgetY(field) - 2);
    ZrSetWidgetHeight(container, ZrGetWidgetDown(browse) + 12);
    ZrSetWidgetWidth(container, ZrGetWidgetRight(browse) + 13);
    ZrWidget apply = W("ApplyButton"), cancel = W("CancelButton"), ok = W("OkButton");
    ZrSetWidgetPos(apply, ZrGetWidgetRight(container) - ZrGetWidgetWidth(apply),
                   ZrGetWidgetDown(container) + 12);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(apply));
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(cancel));
}

void Build();

// Called on a reload with the old window's place. The two size arguments are ignored because Build
// sizes the window from its contents.
void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

void Build()
{
    char rsPkg[400];
    mSafeSPrintf(rsPkg, "%s%s", kPkg, kPopup);
    // The popup's resource package "StdCommonRPCPopup" gets StdCommon as its parent once; a later
    // Build finds the parent and leaves it.
    if (!GetRSPkgParent(rsPkg)) PutRSPkg(rsPkg, kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, nullptr, 3, nullptr, nullptr, 300,
                    120, Rs("RPCPopupTitle"), 0, 0, 0, 0, 0, 0, 25, 1600, 40, 1200);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 300, 120, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget container =
        CreateContainer(control, nullptr, 10, 10, 80, 100, Rs("RPCFileContainerLabel"));
    Put("FileContainer", container);
    Put("FileTF",
        CreateTxtField(container, nullptr, nullptr, nullptr, 10, 10, 80, 50, "", 0, 1, nullptr, 0));
    Put("BrowseButton",
        CreateButton(container, &PressBrowse, 0, 0, Rs("RPCBrowseLabel"), 0, 0, nullptr));
    Put("OkButton", CreateButton(control, &PressOk, 10, 0, Rs("OkButtonLabel"), 1, 0, nullptr));
    Put("CancelButton", CreateButton(control, &PressCancel, 0, 0, Rs("Cancel"), 0, 1, nullptr));
    Put("ApplyButton", CreateButton(control, &PressApply, 0, 0, Rs("Apply"), 0, 0, nullptr));
    ZrAutoSizeContainer(container, 5);
    LayOut();
    if (!gHooked) {
        gHooked = true;
        PutSelectedHook(&Selected);
        PutAfterDropHook(&Dropped);
        PutDeselectedHook(&Deselected);
    }
    // Sizing goes from the inside out and comes after LayOut, because the control and then the
    // popup have to enclose the buttons at their final places.
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

void ShowRPCPopup()
{
    // The first showing builds the window; later ones reuse it, and the state left from last time
    // is reset by Shown.
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

void OpenRPCPopup()
{
    ShowRPCPopup();
    RunPopupCallback(kPkg, kPopup);
}

void RefreshRPCFileField()
{
    ZrWidget field = W("FileTF");
    // The field does not exist before the first Build, so an early call does nothing.
    if (!field) return;
    Snapper* marker = SelectedMarker();
    const char* path =
        marker ? reinterpret_cast<const char*>(GetPropOrNil(marker, &StdCommonProp::rpcPath)) : "";
    ZrSetTextFieldInput(field, path ? path : "");
}

void ApplyRPCPopup()
{
    // The marker is looked up at the moment of applying, so the text goes to whichever marker is
    // selected then. An unchanged text is written as well and also marks the drawing modified.
    Snapper* marker = SelectedMarker();
    ZrWidget field = W("FileTF");
    if (marker && field) {
        if (const char* text = ZrTextFieldInput(field)) {
            PutStrProp(marker, &StdCommonProp::rpcPath, text);
            Invalidate3DView();
        }
        // Only a marker's change changes the drawing.
        SetDrawingModified(1);
    }
}

void BrowseRPCFile()
{
    Snapper* marker = SelectedMarker();
    if (!marker) return;
    int index = GetPrefINT(kPkg, "RPCFilterInx");
    char start[260];
    const char* path = reinterpret_cast<const char*>(GetPropOrNil(marker, &StdCommonProp::rpcPath));
    mSafeSPrintf(start, "%s", path ? path : "");
    // The chooser starts at the marker's own file if that can be read; an empty or stale path
    // falls back to the preference.
    if (!CanReadFile(start)) mSafeSPrintf(start, "%s", GetPrefSTR("Std", "RPCPath"));
    strpseq* filters = NewStrPSeq(4);
    AppendStrPSeq(filters, Rs("FilterRPC"), const_cast<char*>("*.rpc"));
    AppendStrPSeq(filters, Rs("FilterAll"), const_cast<char*>("*.*"));
    char file[256] = "";
    // A cancelled choice or an empty name leaves the field and Apply as they were. The filter list
    // is freed after either outcome.
    if (ChooseFileToRead(file, W("Window"), filters, &index, start, nullptr) && *file) {
        ZrSetTextFieldInput(W("FileTF"), file);
        ZrEnableWidget(W("ApplyButton"), 1);
    }
    DeleteStrPSeq(filters);
}
