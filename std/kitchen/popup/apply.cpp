// Writing the Material dialog's values into cabinets: the per-object step and the area walk.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/pkg/pkg.h"
#include "std/common/stdsyms.h"
#include "std/kitchen/init.h"
#include "std/kitchen/popup/material.h"
#include "std/kitchen/symbols.h"

namespace {

constexpr const char* kPkg = "StdCommonKitchen";
namespace kp = KitchenProp;

bool Is(const Snapper* obj, const char* className)
{
    auto* klass = GetClass(kPkg, className);
    return klass && IsInstanceOf(klass, obj);
}

bool IsWallKind(const Snapper* obj)
{
    return Is(obj, "WallCabinetBase") || Is(obj, "WallCornerCabinetBase") ||
           Is(obj, "RadiusWallCornerCabinetBase");
}

// What the rows other than the heights may be written into: the package's cabinets and
// appliances. Other objects use some of the same property names for their own meanings (the
// product cabinets' door code), so nothing is written into them.
bool IsMaterialTarget(const Snapper* obj)
{
    return Is(obj, "Base") || Is(obj, "RadiusCornerCabinetBase") ||
           Is(obj, "RadiusWallCornerCabinetBase");
}

int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return HasProp(obj, symbol) ? static_cast<int32_t>(GetProp(obj, symbol)) : 0;
}

// One object's change: recorded and erased before its first write, refreshed once at the end.
struct Change {
    Snapper* obj;
    bool started = false;

    void Begin()
    {
        if (started) return;
        started = true;
        RecordApplyUndo(obj);
        EraseSnapper(obj);
    }
    void PutInt(EnumSym symbol, int32_t value)
    {
        if (HasProp(obj, symbol) && Int(obj, symbol) == value) return;
        Begin();
        PutProp(obj, symbol, value);
    }
    void PutReal(EnumSym symbol, double value)
    {
        if (HasProp(obj, symbol) && std::fabs(GetRealPropOrZero(obj, symbol) - value) < 1e-9)
            return;
        Begin();
        PutRealProp(obj, symbol, value);
    }
};

double Length(double metres) { return std::isfinite(metres) ? std::max(0.0, metres) : 0.0; }
int32_t Count(int32_t n) { return std::max<int32_t>(0, n); }

// The radio items write 1 for their first item and 0 for the second; the position has three.
void PutChoice(Change& c, EnumSym symbol, int32_t value)
{
    if (value >= 0) c.PutInt(symbol, value);
}

// The front of a cabinet whose worktop is a hob with an oven: one drawer of the second size.
struct FrontValue {
    EnumSym symbol;
    int32_t value;
};
const FrontValue kFireFront[] = {{&kp::NrOfDoors, 0},        {&kp::NrOfDoorsOnEachRow, 0},
                                 {&kp::NrOfSize1Drawers, 0}, {&kp::NrOfSize2Drawers, 1},
                                 {&kp::NrOfSize3Drawers, 0}, {&kp::NrOfSize4Drawers, 0},
                                 {&kp::HandleType, 0},       {&StdCommonProp::DoorType, 1}};

bool FrontDiffers(const Snapper* obj)
{
    for (const FrontValue& f : kFireFront)
        if (!HasProp(obj, f.symbol) || Int(obj, f.symbol) != f.value) return true;
    return false;
}

}  // namespace

int32_t IsKitchenObject(Snapper* obj)
{
    if (!obj || !obj->klass) return 0;
    if (!HasPkg(kPkg)) InitStdCommonKitchen();
    const char* pkg = GetObjPkgName(obj);
    return (pkg && !std::strcmp(pkg, kPkg)) || IsMaterialTarget(obj) ? 1 : 0;
}

int32_t ApplyFirePlaceDefaults(Snapper* obj)
{
    bool changed = false;
    for (const FrontValue& f : kFireFront)
        if (!HasProp(obj, f.symbol) || Int(obj, f.symbol) != f.value) {
            PutProp(obj, f.symbol, f.value);
            changed = true;
        }
    return changed ? 1 : 0;
}

int32_t ApplyKitchenMaterialValues(Snapper* obj, const KitchenMaterialValues& v)
{
    if (!obj || !IsFullyAlive(obj) || !IsMaterialTarget(obj)) return 0;
    Change c {obj};
    const bool wall = IsWallKind(obj);
    // The wall cabinets' height before their total height, so that the top ends at the total.
    static const int32_t kOrder[] = {kMatWallCabinetHeight, kMatTotalHeight,
                                     kMatCabinetHeight,     kMatTallCabinetHeight,
                                     kMatWorkBenchPosition, kMatDoorType,
                                     kMatHandleType,        kMatLeftHangedDoor,
                                     kMatHasTopDoor,        kMatIsTopDoorHandleDown,
                                     kMatHasCuttingBoard,   kMatCabinetWallHeight,
                                     kMatSkirtingHeight,    kMatTopDoorHeight,
                                     kMatDrawers,           kMatDoors,
                                     kMatWorkBenchType};
    static_assert(sizeof kOrder / sizeof kOrder[0] == kMatRowCount);
    for (int32_t row : kOrder) {
        if (!v.use[row]) continue;
        switch (row) {
        case kMatTotalHeight:
            if (wall) {
                // The cabinet moves by the change of its top: an offset below the old top stays.
                const double h = GetRealPropOrZero(obj, &zcs::height);
                const double total = Length(v.totalHeight);
                const double old = GetRealPropOrZero(obj, &kp::WallCabinetTotalHeight);
                const double z = GetRealPropOrZero(obj, &zp::z) - old + h;
                c.PutReal(&kp::WallCabinetTotalHeight, total);
                c.PutReal(&zp::z, total - h + z);
            }
            break;
        case kMatCabinetHeight:
            if (Is(obj, "CabinetBase") || Is(obj, "CornerCabinetBase"))
                c.PutReal(&zcs::height, Length(v.cabinetHeight));
            break;
        case kMatWallCabinetHeight:
            if (wall) {
                // A wall cabinet hangs from its top: a new height keeps the top where it is.
                const double h = GetRealPropOrZero(obj, &zcs::height);
                const double wanted = Length(v.wallCabinetHeight);
                c.PutReal(&zp::z, GetRealPropOrZero(obj, &zp::z) + h - wanted);
                c.PutReal(&zcs::height, wanted);
            }
            break;
        case kMatTallCabinetHeight:
            if (Is(obj, "TallCabinetBase")) c.PutReal(&zcs::height, Length(v.tallCabinetHeight));
            break;
        case kMatWorkBenchPosition:
            PutChoice(c, &kp::WorkBenchPosition, v.workBenchPosition);
            break;
        case kMatDoorType:
            PutChoice(c, &StdCommonProp::DoorType, v.doorType);
            break;
        case kMatHandleType:
            PutChoice(c, &kp::HandleType, v.handleType);
            break;
        case kMatLeftHangedDoor:
            PutChoice(c, &kp::LeftHangedDoor, v.leftHangedDoor);
            break;
        case kMatHasTopDoor:
            PutChoice(c, &kp::HasTopDoor, v.hasTopDoor);
            break;
        case kMatIsTopDoorHandleDown:
            PutChoice(c, &kp::IsTopDoorHandleDown, v.isTopDoorHandleDown);
            break;
        case kMatHasCuttingBoard:
            PutChoice(c, &kp::HasCuttingBoard, v.hasCuttingBoard);
            break;
        case kMatCabinetWallHeight:
            c.PutReal(&kp::CabinetWallHeight, Length(v.cabinetWallHeight));
            break;
        case kMatSkirtingHeight:
            c.PutReal(&kp::SkirtingHeight, Length(v.skirtingHeight));
            break;
        case kMatTopDoorHeight:
            c.PutReal(&kp::TopDoorHeight, Length(v.topDoorHeight));
            break;
        case kMatDrawers:
            c.PutInt(&kp::NrOfSize1Drawers, Count(v.drawers[0]));
            c.PutInt(&kp::NrOfSize2Drawers, Count(v.drawers[1]));
            c.PutInt(&kp::NrOfSize3Drawers, Count(v.drawers[2]));
            c.PutInt(&kp::NrOfSize4Drawers, Count(v.drawers[3]));
            break;
        case kMatDoors:
            c.PutInt(&kp::NrOfDoors, Count(v.doors));
            c.PutInt(&kp::NrOfDoorsOnEachRow, Count(v.doorsOnEachRow));
            break;
        case kMatWorkBenchType:
            PutChoice(c, &kp::WorkBenchType, v.workBenchType);
            break;
        }
    }
    // A hob with an oven keeps its fixed front, whatever the rows said; an unchanged front
    // records nothing.
    const int32_t bench = Int(obj, &kp::WorkBenchType);
    if ((bench == 40 || bench == 41) && FrontDiffers(obj)) {
        c.Begin();
        ApplyFirePlaceDefaults(obj);
    }
    if (!c.started) return 0;
    RefreshChangedObject(obj);
    return 1;
}

void ApplyKitchenMaterialToArea(const char* area, const KitchenMaterialValues& values)
{
    static const KitchenMaterialValues* current = nullptr;
    const KitchenMaterialValues* outer = current;
    current = &values;
    ApplyToAreaAsOneStep(area, [](Snapper* obj) {
        if (current) ApplyKitchenMaterialValues(obj, *current);
    });
    current = outer;
}
