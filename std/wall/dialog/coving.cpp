// The coving and skirting dialog.
#include "std/wall/dialog/coving.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/classkit.h"
#include "std/wall/wallsyms.h"

namespace {

constexpr const char* kPkg = "StdCommonWall";
constexpr const char* kPopup = "Lists";

ListsValues gValues {};
bool gHooked = false;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

void SetListsOnObj(Snapper* obj)
{
    if (!IsFullyAlive(obj) || !HasListsSettings(obj)) return;
    // An object that already has the settings is left as it is: no undo record, no writes (an
    // "All" over a drawing mostly set already costs nothing for those).
    const bool height = std::fabs(gValues.height - GetListsHeight(obj)) >= 1e-10;
    const std::pair<EnumSym, int32_t> flags[] = {{&StdWallProp::CovingType, gValues.coving},
                                                 {&StdWallProp::SkirtingType, gValues.skirting}};
    bool changed = height;
    for (auto [symbol, on] : flags) changed |= (GetPropOrNil(obj, symbol) != 0) != (on != 0);
    if (!changed) return;
    UndoChangeObj(obj);
    if (height) {
        // Both ends: a wall's top runs through its two heights.
        PutRealProp(obj, &zp::WallLeftHeight, gValues.height);
        PutRealProp(obj, &zp::WallRightHeight, gValues.height);
    }
    for (auto [symbol, on] : flags) PutProp(obj, symbol, on ? 1 : 0);
    // A changed object is rebuilt at once, in the plan and for the 3D preview, not left stale
    // until something else rebuilds it.
    RefreshObj(obj, [obj] { ReshapeObj(obj); });
    Invalidate3DObj(obj);
}

void Fill(Snapper* obj)
{
    if (!HasListsSettings(obj)) return;
    ZrSetDistFieldInput(W("HeightDF"), GetListsHeight(obj));
    ZrSetNonXCheckBoxWidget(W("SkirtingCheckBox"), "OnOff",
                            static_cast<int>(GetPropOrNil(obj, &StdWallProp::SkirtingType)));
    ZrSetNonXCheckBoxWidget(W("CovingCheckBox"), "OnOff",
                            static_cast<int>(GetPropOrNil(obj, &StdWallProp::CovingType)));
}

void Shown(ZrWidget)
{
    Snapper* obj = GetSelectObj();
    if (obj && HasListsSettings(obj)) {
        Fill(obj);
        ZrEnableChildren(W("Control"), 1);
    }
}

void Selected(Snapper* obj, Snapper*)
{
    if (!W("Window") || !ZrIsPopupVisible(W("Window"))) return;
    ZrEnableChildren(W("Control"), HasListsSettings(obj) ? 1 : 0);
    Fill(obj);
}

void Deselected(Snapper*, Snapper*)
{
    if (!W("Window") || !ZrIsPopupVisible(W("Window"))) return;
    ZrEnableChildren(W("Control"), 0);
    ZrEnableWidget(W("CancelButton"), 1);
}

// 0 when the height does not read: nothing is written and the dialog stays.
int32_t ApplyFromDialog()
{
    const double height = ZrDistFieldInput(W("HeightDF"));
    if (ZrDistFieldInputError() || !std::isfinite(height)) {
        ZrDoNoticeRs(kPkg, nullptr, "HeightError", 2, 1, "Ok", "_nil", "_nil");
        return 0;
    }
    ListsValues v {height, ZrCheckBoxWidgetSelected(W("CovingCheckBox")) ? 1 : 0,
                   ZrCheckBoxWidgetSelected(W("SkirtingCheckBox")) ? 1 : 0};
    const char* area = ZrGetDropDownListBoxSelection2(W("ApplyToArea"));
    ApplyListsToArea(area ? area : "SelectObj", v);
    return 1;
}

int PressExecute(ZrWidget) { return ApplyFromDialog(); }
int PressApply(ZrWidget)
{
    ApplyFromDialog();
    return 0;
}

void Build();

void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

void Build()
{
    ScriptDialogWindow look;
    look.loadFlags = static_cast<int32_t>(0x80000000u);
    const ScriptDialogFrame frame =
        BeginScriptDialog(kPkg, kPopup, "popup/lists.res", &Reopen, &Shown, look);
    ZrWidget window = frame.window, control = frame.control;
    for (const char* m : {"HeightMSG", "AreaMSG"}) {
        ResetRSWidgetProps();
        Put(m, CreateRSMessage(kPkg, kPopup, m, control));
    }
    ResetRSWidgetProps();
    Put("HeightDF",
        CreateRSDistField(kPkg, kPopup, "HeightDF", control, nullptr, nullptr, nullptr));
    for (const char* c : {"CovingCheckBox", "SkirtingCheckBox"}) {
        ResetRSWidgetProps();
        Put(c, CreateRSCheckBox(kPkg, kPopup, c, control, nullptr));
    }
    ResetRSWidgetProps();
    Put("ApplyToArea", CreateRSDropDownListBox(kPkg, kPopup, "ApplyToArea", control, nullptr));
    ResetRSWidgetProps();
    Put("ExecuteButton", CreateRSButton(kPkg, kPopup, "ExecuteButton", control, &PressExecute));
    ResetRSWidgetProps();
    Put("CancelButton", CreateRSButton(kPkg, kPopup, "CancelButton", control, &ZrAllowPopupClose));
    ResetRSWidgetProps();
    Put("ApplyButton", CreateRSButton(kPkg, kPopup, "ApplyButton", control, &PressApply));
    ClearForthDict();
    ZrSelectDropDownListBoxStr2(W("ApplyToArea"), "SelectObj");
    if (!gHooked) {
        gHooked = true;
        PutSelectedHook(&Selected);
        PutDeselectedHook(&Deselected);
    }
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

int32_t HasListsSettings(const Snapper* obj)
{
    return obj && obj->klass &&
           (HasProp(obj, &StdWallProp::CovingType) || HasProp(obj, &StdWallProp::SkirtingType));
}

double GetListsHeight(const Snapper* obj)
{
    // A pillar of the toolbox or an old drawing may have no height of its own.
    if (HasProp(obj, &zp::WallLeftHeight)) return GetRealPropOrZero(obj, &zp::WallLeftHeight);
    return GetRealPropOrZero(obj, &zcs::height);
}

void ApplyListsToArea(const char* area, const ListsValues& values)
{
    Snapper* selected = GetSelectObj();
    if (selected && IsFullyAlive(selected)) {
        gValues = values;
        const struct {
            const char* name;
            void (*apply)(ApplyFn);
        } areas[] = {{"SelectObj", ApplyToSelectObj},
                     {"Group", ApplyToGroup},
                     {"Room", ApplyToRoom},
                     {"All", ApplyToAll}};
        // The area's objects come back to the screen and the grid together, drawn as one area.
        BeginRefreshBatch();
        for (const auto& a : areas)
            if (area && std::strcmp(area, a.name) == 0) a.apply(&SetListsOnObj);
        EndRefreshBatch();
        EndUndoStep();
    }
    FlushUpdates();
}

void OpenListsDialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}
