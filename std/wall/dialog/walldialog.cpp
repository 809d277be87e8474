// The wall properties dialog.
#include "std/wall/dialog/walldialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/snaptools.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/classkit.h"
#include "std/wall/pillar/pillar.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wall/wallkit.h"
#include "std/wall/wallsyms.h"

namespace {

constexpr const char* kPkg = "StdCommonWall";
constexpr const char* kPopup = "Wall";

EnumSym gAnchor = nullptr;
bool gHooked = false;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

bool IsA(const Snapper* obj, const char* className)
{
    auto* klass = GetClass(kPkg, className);
    return obj && obj->klass && klass && IsInstanceOf(klass, obj);
}

bool Changed(double now, double before) { return std::fabs(now - before) >= 1e-10; }

void Limit(Snapper* obj, int32_t slot, double* v)
{
    if (auto limit = ObjSlot<void (*)(Snapper*, double*)>(obj, slot)) limit(obj, v);
}

// A checked item's name as a number; nothing checked (or a name that is no number) leaves the
// value as it is.
bool ReadItem(const char* name, int32_t* value)
{
    if (!name || !*name) return false;
    char* end = nullptr;
    long v = std::strtol(name, &end, 10);
    if (*end) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

int32_t IntOr0(const Snapper* obj, EnumSym s)
{
    return HasProp(obj, s) ? static_cast<int32_t>(GetProp(obj, s)) : 0;
}

struct Applying {
    Snapper* obj;
    const WallDialogInput& in;
    const char** error;
    bool changed = false;

    int32_t Refuse(const char* key)
    {
        *error = key;
        return 0;
    }
    void PutReal(EnumSym s, double v)
    {
        PutRealProp(obj, s, v);
        changed = true;
    }
    void PutHeights(double h)
    {
        PutReal(&zp::WallLeftHeight, h);
        PutReal(&zp::WallRightHeight, h);
    }

    int32_t Wall()
    {
        if (!in.height.ok) return Refuse("HeightError");
        if (Changed(in.height.value, Real(obj, &zp::WallLeftHeight))) PutHeights(in.height.value);
        // The width and depth open only with an end picked.
        if (!in.anchor) return 1;
        if (!in.width.ok) return Refuse("WidthError");
        if (!in.depth.ok) return Refuse("DepthError");
        const double w0 = Real(obj, &zcs::width), d0 = Real(obj, &zcs::depth);
        double w = in.width.value, d = in.depth.value;
        Limit(obj, kStdLimitWidth, &w);
        Limit(obj, kStdLimitDepth, &d);
        if (!Changed(w, w0) && !Changed(d, d0)) return 1;
        RefreshObj(obj, [&] {
            PutReal(&zcs::width, w);
            PutReal(&zcs::depth, d);
            ReshapeObj(obj);
        });
        const PointValue v = GetGlobalOffset(obj, MakePoint(w - w0, d - d0));
        if (auto move = ObjSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(
                obj, kWallSlotMoveNeighbors))
            move(obj, v, 0, in.anchor);
        if (Changed(d, d0)) UpdateWallEndChains(obj);
        // Grown at its left or up side, the wall moves back so that the other end stays.
        if (in.anchor == &zn::left || in.anchor == &zn::up)
            MoveConnected(obj, MakePoint(-v.x, -v.y), 0);
        return 1;
    }

    int32_t RoundWall()
    {
        if (!in.depth.ok) return Refuse("DepthError");
        if (!in.height.ok) return Refuse("HeightError");
        if (Changed(in.height.value, Real(obj, &zp::WallLeftHeight))) PutHeights(in.height.value);
        double d = in.depth.value;
        Limit(obj, kStdLimitDepth, &d);
        if (in.anchor && Changed(d, Real(obj, &zcs::depth)))
            RefreshObj(obj, [&] {
                PutReal(&zcs::depth, d);
                ReshapeObj(obj);
            });
        return 1;
    }

    int32_t Window()
    {
        if (!in.startHeight.ok) return Refuse("HeightError");
        if (Changed(in.startHeight.value, Real(obj, &StdWallProp::WindowStartH)))
            PutReal(&StdWallProp::WindowStartH, in.startHeight.value);
        if (!in.windowHeight.ok) return Refuse("HeightError");
        if (Changed(in.windowHeight.value, Real(obj, &StdWallProp::WindowHeight)))
            PutReal(&StdWallProp::WindowHeight, in.windowHeight.value);
        return 1;
    }

    int32_t Door()
    {
        if (!in.doorHeight.ok) return Refuse("HeightError");
        if (Changed(in.doorHeight.value, Real(obj, &StdWallProp::WindowHeight)))
            PutReal(&StdWallProp::WindowHeight, in.doorHeight.value);
        int32_t angle = 0;
        if (ReadItem(in.doorAngle, &angle) && angle != IntOr0(obj, &StdWallProp::DoorAngle)) {
            PutProp(obj, &StdWallProp::DoorAngle, angle);
            changed = true;
        }
        if (changed) RefreshObj(obj, [&] { ReshapeObj(obj); });
        return 1;
    }

    int32_t Pillar()
    {
        if (!in.pillarHeight.ok) return Refuse("HeightError");
        if (Changed(in.pillarHeight.value, GetPillarHeight(obj))) PutHeights(in.pillarHeight.value);
        return 1;
    }
};

// ---- the dialog ----

WallDialogField ReadDist(const char* name)
{
    const double v = ZrDistFieldInput(W(name));
    return {v, !ZrDistFieldInputError() && std::isfinite(v)};
}

void Check(const char* group, int32_t value)
{
    char text[100];
    std::snprintf(text, sizeof text, "%d", value);
    ZrSelectCheckBoxWidget(W(group), text);
}

void Fill(Snapper* obj)
{
    ZrEnableChildren(W("Control"), 0);
    for (const char* b : {"ExecuteButton", "ApplyButton", "CancelButton", "In3DCheckBox"})
        ZrEnableWidget(W(b), 1);
    const WallDialogKind kind = GetWallDialogKind(obj);
    if (kind == kWallDialogOther) {
        ZrEnableChildren(W("Control"), 0);
        ZrEnableWidget(W("CancelButton"), 1);
        return;
    }
    Check("In3DCheckBox", IntOr0(obj, &StdWallProp::Wall3DType));
    gAnchor = nullptr;
    Snap* selected = GetSelectSnap();
    auto stretchable = ObjSlot<intptr_t (*)(Snapper*, Snap*)>(obj, kStdStretchable);
    const bool mayStretch =
        selected && selected->obj == obj && (!stretchable || stretchable(obj, selected));
    switch (kind) {
    case kWallDialogWall: {
        ZrEnableChildren(W("WallContainer"), 1);
        ZrEnableWidget(W("WallContainer"), 1);
        ZrSetDistFieldInput(W("WallWidthDF"), Real(obj, &zcs::width));
        ZrSetDistFieldInput(W("WallDepthDF"), Real(obj, &zcs::depth));
        ZrSetDistFieldInput(W("WallHeightDF"), Real(obj, &zp::WallLeftHeight));
        WallDialogAnchor a = GetWallDialogAnchor(mayStretch ? GetSnapName(selected) : nullptr);
        gAnchor = a.snap;
        ZrEnableWidget(W("WallWidthDF"), a.width);
        ZrEnableWidget(W("WallDepthDF"), a.depth);
        ZrSetWidgetFocus(W(a.depth ? "WallDepthDF" : a.width ? "WallWidthDF" : "WallHeightDF"));
        break;
    }
    case kWallDialogRoundWall:
        ZrEnableChildren(W("WallContainer"), 1);
        ZrEnableWidget(W("WallContainer"), 1);
        ZrSetDistFieldInput(W("WallDepthDF"), Real(obj, &zcs::depth));
        ZrSetDistFieldInput(W("WallHeightDF"), Real(obj, &zp::WallLeftHeight));
        ZrSetTextFieldInput(W("WallWidthDF"), "-");
        ZrEnableWidget(W("WallWidthDF"), 0);
        if (mayStretch && GetSnapName(selected) == &zcn::extendDepth) gAnchor = &zcn::extendDepth;
        ZrEnableWidget(W("WallDepthDF"), gAnchor ? 1 : 0);
        ZrSetWidgetFocus(W("WallHeightDF"));
        break;
    case kWallDialogWindow:
        ZrEnableChildren(W("WindowContainer"), 1);
        ZrEnableWidget(W("WindowContainer"), 1);
        ZrSetDistFieldInput(W("WindowStartHeightDF"), Real(obj, &StdWallProp::WindowStartH));
        ZrSetDistFieldInput(W("WindowHeightDF"), Real(obj, &StdWallProp::WindowHeight));
        ZrSetWidgetFocus(W("WindowHeightDF"));
        break;
    case kWallDialogDoor:
        ZrEnableChildren(W("DoorContainer"), 1);
        ZrEnableWidget(W("DoorContainer"), 1);
        ZrSetDistFieldInput(W("DoorHeightDF"), Real(obj, &StdWallProp::WindowHeight));
        Check("DoorAngleCheckBox", IntOr0(obj, &StdWallProp::DoorAngle));
        ZrSetWidgetFocus(W("DoorHeightDF"));
        break;
    case kWallDialogPillar:
        ZrEnableChildren(W("PillarContainer"), 1);
        ZrEnableWidget(W("PillarContainer"), 1);
        ZrSetDistFieldInput(W("PillarHeightDF"), GetPillarHeight(obj));
        ZrSetWidgetFocus(W("PillarHeightDF"));
        break;
    default:
        break;
    }
}

int32_t ApplyFromDialog()
{
    Snapper* obj = GetSelectObj();
    if (!obj) return 0;
    WallDialogInput in {};
    in.width = ReadDist("WallWidthDF");
    in.depth = ReadDist("WallDepthDF");
    in.height = ReadDist("WallHeightDF");
    in.startHeight = ReadDist("WindowStartHeightDF");
    in.windowHeight = ReadDist("WindowHeightDF");
    in.doorHeight = ReadDist("DoorHeightDF");
    in.pillarHeight = ReadDist("PillarHeightDF");
    in.in3D = ZrCheckBoxWidgetSelected2(W("In3DCheckBox"));
    in.doorAngle = ZrCheckBoxWidgetSelected2(W("DoorAngleCheckBox"));
    in.anchor = gAnchor;
    const char* error = nullptr;
    int32_t done = ApplyWallDialogTo(obj, in, &error);
    if (error) ZrDoNoticeRs(kPkg, nullptr, error, 2, 1, "Ok", "_nil", "_nil");
    return done;
}

int PressExecute(ZrWidget) { return ApplyFromDialog(); }
int PressApply(ZrWidget)
{
    ApplyFromDialog();
    return 0;
}
void NoChange(ZrWidget, const char*, const char*) { }

void Shown(ZrWidget)
{
    if (Snapper* obj = GetSelectObj()) Fill(obj);
}

bool Visible() { return W("Window") && ZrIsPopupVisible(W("Window")); }

void Selected(Snapper* obj, Snapper*)
{
    if (Visible()) Fill(obj);
}

void Deselected(Snapper*, Snapper*)
{
    if (!Visible()) return;
    ZrEnableChildren(W("Control"), 0);
    ZrEnableWidget(W("CancelButton"), 1);
}

// The sections in two columns of equal widths, clear of each other; the buttons under the right
// column, flush with its right edge.
void Layout()
{
    for (auto [a, b] : {std::pair {"WallContainer", "WindowContainer"},
                        std::pair {"DoorContainer", "PillarContainer"}}) {
        const int32_t w = std::max(ZrGetWidgetWidth(W(a)), ZrGetWidgetWidth(W(b)));
        ZrSetWidgetWidth(W(a), w);
        ZrSetWidgetWidth(W(b), w);
    }
    const int32_t wallRight = ZrGetWidgetRight(W("WallContainer"));
    if (ZrGetWidgetX(W("DoorContainer")) < wallRight + 20)
        for (const char* c : {"DoorContainer", "PillarContainer"})
            ZrSetWidgetX(W(c), wallRight + 20);
    ZrWidget pillar = W("PillarContainer");
    ZrWidget apply = W("ApplyButton"), cancel = W("CancelButton"), execute = W("ExecuteButton");
    const int32_t y = ZrGetWidgetY(pillar) + ZrGetWidgetHeight(pillar) + 70;
    ZrSetWidgetPos(apply, ZrGetWidgetRight(pillar) - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(execute, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(execute), y);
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
        BeginScriptDialog(kPkg, kPopup, "popup/wall.res", &Reopen, &Shown, look);
    ZrWidget window = frame.window, control = frame.control;
    const struct {
        const char* container;
        const char* fields[3];
        const char* checkBox;
    } sections[] = {
        {"WallContainer", {"WallWidthDF", "WallDepthDF", "WallHeightDF"}, nullptr},
        {"WindowContainer", {"WindowStartHeightDF", "WindowHeightDF", nullptr}, nullptr},
        {"DoorContainer", {"DoorHeightDF", nullptr, nullptr}, "DoorAngleCheckBox"},
        {"PillarContainer", {"PillarHeightDF", nullptr, nullptr}, nullptr},
    };
    for (const auto& s : sections) {
        ResetRSWidgetProps();
        ZrWidget box = CreateRSContainer(kPkg, kPopup, s.container, control, nullptr);
        Put(s.container, box);
        for (const char* f : s.fields) {
            if (!f) continue;
            ResetRSWidgetProps();
            Put(f, CreateRSDistField(kPkg, kPopup, f, box, nullptr, nullptr, nullptr));
        }
        if (s.checkBox) {
            ResetRSWidgetProps();
            Put(s.checkBox, CreateRSCheckBox(kPkg, kPopup, s.checkBox, box, &NoChange));
        }
        ZrAutoSizeContainerDefault(box);
    }
    ResetRSWidgetProps();
    Put("In3DCheckBox", CreateRSCheckBox(kPkg, kPopup, "In3DCheckBox", control, &NoChange));
    ResetRSWidgetProps();
    Put("ExecuteButton", CreateRSButton(kPkg, kPopup, "ExecuteButton", control, &PressExecute));
    ResetRSWidgetProps();
    Put("CancelButton", CreateRSButton(kPkg, kPopup, "CancelButton", control, &ZrAllowPopupClose));
    ResetRSWidgetProps();
    Put("ApplyButton", CreateRSButton(kPkg, kPopup, "ApplyButton", control, &PressApply));
    ClearForthDict();
    Layout();
    if (!gHooked) {
        gHooked = true;
        PutSelectedHook(&Selected);
        PutDeselectedHook(&Deselected);
    }
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

WallDialogKind GetWallDialogKind(const Snapper* obj)
{
    if (IsA(obj, "Wall")) return kWallDialogWall;
    if (IsA(obj, "RoundWall")) return kWallDialogRoundWall;
    if (IsA(obj, "Window")) return kWallDialogWindow;
    if (IsA(obj, "Door")) return kWallDialogDoor;
    if (IsA(obj, "Pillar1") || IsA(obj, "Pillar2")) return kWallDialogPillar;
    if (IsA(obj, "Floor")) return kWallDialogFloor;
    return kWallDialogOther;
}

WallDialogAnchor GetWallDialogAnchor(EnumSym name)
{
    if (name == &zn::left || name == &zn::upLeft || name == &zn::downLeft) return {&zn::left, 1, 0};
    if (name == &zn::right || name == &zn::upRight || name == &zn::downRight)
        return {&zn::right, 1, 0};
    if (name == &zn::up || name == &zn::down) return {name, 0, 1};
    return {nullptr, 0, 0};
}

int32_t ApplyWallDialogTo(Snapper* obj, const WallDialogInput& in, const char** error)
{
    *error = nullptr;
    if (!obj || !IsFullyAlive(obj)) return 0;
    const WallDialogKind kind = GetWallDialogKind(obj);
    UndoChangeObj(obj);
    Applying a {obj, in, error};
    int32_t type = 0;
    if (kind != kWallDialogOther && ReadItem(in.in3D, &type) &&
        type != IntOr0(obj, &StdWallProp::Wall3DType)) {
        PutProp(obj, &StdWallProp::Wall3DType, type);
        a.changed = true;
    }
    int32_t result = 0;
    switch (kind) {
    case kWallDialogWall:
        result = a.Wall();
        break;
    case kWallDialogRoundWall:
        result = a.RoundWall();
        break;
    case kWallDialogWindow:
        result = a.Window();
        break;
    case kWallDialogDoor:
        result = a.Door();
        break;
    case kWallDialogPillar:
        result = a.Pillar();
        break;
    default:
        break;
    }
    if (a.changed) {
        Invalidate3DObj(obj);
        FlushUpdates();
    }
    EndUndoStep();
    return result;
}

void OpenWallDialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}
