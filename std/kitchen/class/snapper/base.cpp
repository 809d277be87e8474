// The kitchen cabinets' root class.
#include "std/kitchen/class/snapper/base.h"

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/snapper/centres.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/snaptools.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/kitchen/symbols.h"
#include "std/kitchen/zlevel.h"

// Fills the class Base with the behaviour its kitchen cabinets share. InitKitchenBaseClass puts
// the functions here into the class's slots, and through those slots they come into play for
// stretching, moving, the status line, the panel, a double click and the context menu.
// BaseBeginDisplay makes the panel's fields during a stretch and BaseShowMessage refills them by
// name, so the names in the two must agree. The only shared state is gHooks, which is read at each
// use, so the dialogs may be linked after the class is made.
ZR_SOURCE_NAME("std/kitchen/class/snapper/base");

namespace {

constexpr const char* kPkg = "StdCommonKitchen";
constexpr int32_t kStretchCursorMode = 3;
constexpr double kWorktop = 0.03;

KitchenPopupHooks gHooks {};

// Symbols are compared by identity, not by text: a name matches only when it is the very symbol
// whose address is given.
bool Is(EnumSym name, EnumSym symbol) { return name == symbol; }

// A depth stretch (up, down) frees the sides, a width stretch (left, right) the back and front.
void ForStretchedSides(Snap* snap, void (*fn)(Snapper*, EnumSym))
{
    // A stretch without a snap, or through one that belongs to no object, breaks and mends
    // nothing.
    if (!snap || !snap->obj) return;
    const EnumSym name = GetSnapName(snap);
    // One pairing serves both the break and the mend, so the sides let go of at the start are the
    // same ones joined again at the end. A name outside these four touches neither pair.
    if (Is(name, &zn::up) || Is(name, &zn::down)) {
        fn(snap->obj, &zn::left);
        fn(snap->obj, &zn::right);
    } else if (Is(name, &zn::left) || Is(name, &zn::right)) {
        fn(snap->obj, &zn::up);
        fn(snap->obj, &zn::down);
    }
}

int32_t BaseBeginDisplay(Snapper* cabinet)
{
    // Answering 0 here leaves the panel unmade, which is why BaseShowMessage asks HasDisplay
    // before it fills any field.
    if (GetCursorMode() != kStretchCursorMode) return 0;
    SetDisplayTabs(cabinet, GetRs(kPkg, "BaseDisplayTab"));
    NewDisplayTextField(cabinet, "RectWidth", GetRs(kPkg, "Width"), 1);
    NewDisplayValueField(cabinet, "RectWidthValue", 0);
    NewDisplayLine(cabinet);
    NewDisplayTextField(cabinet, "RectDepth", GetRs(kPkg, "Depth"), 1);
    NewDisplayValueField(cabinet, "RectDepthValue", 0);
    NewDisplayLine(cabinet);
    NewDisplayTextField(cabinet, "RectHeight", GetRs(kPkg, "Height"), 1);
    NewDisplayValueField(cabinet, "RectHeightValue", 0);
    return 1;
}

int32_t BaseShowMessage(Snapper* cabinet)
{
    const int32_t mode = GetCursorMode();
    // Outside a stretch the cursor mode itself is the answer, not 0 or 1, and neither the panel
    // nor the status line is touched.
    if (mode != kStretchCursorMode) return mode;
    if (HasDisplay(cabinet)) {
        SetDisplayFieldDist(cabinet, "RectWidthValue", GetRealPropOrZero(cabinet, &zcs::width));
        SetDisplayFieldDist(cabinet, "RectDepthValue", GetRealPropOrZero(cabinet, &zcs::depth));
        SetDisplayFieldDist(cabinet, "RectHeightValue", GetRealPropOrZero(cabinet, &zcs::height));
        InvalidateDisplay(cabinet);
    }
    return MakeBaseStatusText(cabinet);
}

void OpenMaterialOnDoubleClick(Snapper*, PointValue) { OpenKitchenMaterialDialog(); }

}  // namespace

void SetKitchenPopupHooks(const KitchenPopupHooks& hooks) { gHooks = hooks; }
const KitchenPopupHooks& GetKitchenPopupHooks() { return gHooks; }

// Without a linked dialog this does nothing and answers 0, so a double click needs no test of its
// own.
intptr_t OpenKitchenMaterialDialog() { return gHooks.openMaterial ? gHooks.openMaterial() : 0; }

double CabinetStandOn3Dz(Snapper* cabinet, PointValue)
{
    // The top is the cabinet's own level plus its height: at z = 0 and 0.87 high it is 0.87, or
    // 0.90 with a worktop. KitchenStandOnLevel then turns that sum into the answer.
    double top = GetRealPropOrZero(cabinet, &zp::z) + GetRealPropOrZero(cabinet, &zcs::height);
    if (HasProp(cabinet, &KitchenProp::WorkBenchType) &&
        GetProp(cabinet, &KitchenProp::WorkBenchType) != 0)
        top += kWorktop;
    return KitchenStandOnLevel(top);
}

// The panel labels these same properties Width and Depth, so the words differ between the two: a
// cabinet 0.8 wide and 0.6 deep shows 0.8 under Length and 0.6 under Width here.
int32_t MakeBaseStatusText(Snapper* cabinet)
{
    char width[30], depth[30], height[30], text[100];
    FormatDist(height, sizeof height, GetRealPropOrZero(cabinet, &zcs::height));
    FormatDist(depth, sizeof depth, GetRealPropOrZero(cabinet, &zcs::depth));
    FormatDist(width, sizeof width, GetRealPropOrZero(cabinet, &zcs::width));
    // The width is the cabinet's length along the wall, its depth the width, as for rectangles.
    mSafeSPrintf(text, "%s %s  %s %s  %s %s", GetRs(kPkg, "Length"), width, GetRs(kPkg, "Width"),
                 depth, GetRs(kPkg, "Height"), height);
    PutStatusText(text);
    return 1;
}

void BaseStretchBreakObj(Snapper*, Snap* snap) { ForStretchedSides(snap, &BreakSnapNameConnect); }

void BaseStretchMendObj(Snapper*, Snap* snap, int32_t)
{
    ForStretchedSides(snap, &MendSnapNameConnect);
}

void BaseMoveNeighbors(Snapper* cabinet, PointValue move, double angle, const void* snapName)
{
    if (Is(snapName, &zn::left) || Is(snapName, &zn::right))
        MoveAttachConnected(cabinet, &zn::right, move, angle);
    // The drawings attached to the cabinet take the offset in its own frame, so the move is
    // converted first; the connected neighbours above take it as it came.
    const PointValue local = GetLocalOffset(cabinet, move);
    MoveDrawAttachConnected(cabinet, 0, local.x, local.y, angle);
}

// The entry's enabled state is fixed when the menu is built, while its action looks the hook up
// again when chosen.
intptr_t CabinetGetContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    // Greyed until the Material dialog is linked.
    AppendPSeq(items, ZrNewMenuItem(
                          nullptr, "SetupMenuItem", GetRs(kPkg, "SetupMenuItem"), "", "",
                          gHooks.openMaterial ? 1 : 0, 0, 0, [] { OpenKitchenMaterialDialog(); },
                          nullptr));
    return 0;
}

void InitKitchenBaseClass()
{
    // RectCenterClass has to be registered before this runs, because its record is handed on as
    // the parent.
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, "Base", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdClick2, &OpenMaterialOnDoubleClick);
    SetStdSlot(klass, kStdMoveNeighbors, &BaseMoveNeighbors);
    SetStdSlot(klass, kStdShowMessage, &BaseShowMessage);
    SetStdSlot(klass, kStdBeginDisplay, &BaseBeginDisplay);
    SetStdSlot(klass, kStdStretchBreakObj, &BaseStretchBreakObj);
    SetStdSlot(klass, kStdStretchMendObj, &BaseStretchMendObj);
    SetStdSlot(klass, kStdStandOn3Dz, &CabinetStandOn3Dz);
    SetStdSlot(klass, kStdGetContextMenu, &CabinetGetContextMenu);
}
