// The kitchen package's symbols. Their qualified names ("StdCommonKitchen:snaptype(CupToPlate)")
// are stored in drawing files, so the spellings and their order of registration never change
// ("Zink" and "FirePlace" included).
#pragma once

#include "kernel/common/prop.h"

// clang-format off
#define KITCHEN_SNAPTYPES(X) \
    X(CabinetLeft) X(CabinetRight) X(CabinetBack) X(CabinetBackLeft) X(CabinetBackRight) \
    X(WallCabinetLeft) X(WallCabinetRight) X(WallCabinetBack) X(WallCabinetBackLeft) \
    X(WallCabinetBackRight) X(Table1Edge) X(InnerCorner) X(OuterCorner) X(WallCabinetFront) \
    X(CupToPlate)

#define KITCHEN_ZNAMES(X) \
    X(CabinetBack) X(CabinetBackLeft) X(CabinetBackRight) X(WallCabinetBack) \
    X(WallCabinetBackLeft) X(WallCabinetBackRight) X(WallCabinetFront)

#define KITCHEN_ZGROUPS(X) X(WallCabinetFront)

#define KITCHEN_GIDS(X) \
    X(GPathKnifeHandle) X(GPathKnifeBlade) X(GPathForkHandle) X(GPathForkFrontBack) \
    X(GPathForkFrontMid) X(GPathForkFrontPin) X(GPathPlate1) X(GPathPlate2) X(GPathPlate3)

#define KITCHEN_PROPERTIES(X) \
    X(HasCabinetWall, PROP_BOOL) X(CabinetWallHeight, PROP_REAL) X(WorkBenchType, PROP_INT) \
    X(WorkBenchPosition, PROP_INT) X(HasCuttingBoard, PROP_BOOL) X(HasTopDoor, PROP_BOOL) \
    X(TopDoorHeight, PROP_REAL) X(IsTopDoorHandleDown, PROP_BOOL) X(HandleType, PROP_INT) \
    X(HandlePosition, PROP_INT) X(NrOfSize1Drawers, PROP_INT) X(NrOfSize2Drawers, PROP_INT) \
    X(NrOfSize3Drawers, PROP_INT) X(NrOfSize4Drawers, PROP_INT) X(NrOfDoors, PROP_INT) \
    X(LeftHangedDoor, PROP_BOOL) X(NrOfDoorsOnEachRow, PROP_INT) X(SkirtingHeight, PROP_REAL) \
    X(CabinetActive, PROP_BOOL) X(WallCornerCabinetDepth, PROP_REAL) \
    X(OuterWallCornerCabinetSaveW, PROP_REAL) X(OuterWallCornerCabinetSaveD, PROP_REAL) \
    X(InnerWallCornerCabinetSaveW, PROP_REAL) X(InnerWallCornerCabinetSaveD, PROP_REAL) \
    X(WallCabinetTotalHeight, PROP_REAL) X(InnerRadius, PROP_REAL) X(OuterRadius, PROP_REAL) \
    X(PillarRadius, PROP_REAL) X(BaseRadius, PROP_REAL)
// clang-format on

#define KITCHEN_DECLARE(name) extern snaptype name;
namespace KitchenSnap {
KITCHEN_SNAPTYPES(KITCHEN_DECLARE)
}
#undef KITCHEN_DECLARE
#define KITCHEN_DECLARE(name) extern zname name;
namespace KitchenZname {
KITCHEN_ZNAMES(KITCHEN_DECLARE)
}
#undef KITCHEN_DECLARE
#define KITCHEN_DECLARE(name) extern zgroup name;
namespace KitchenZgroup {
KITCHEN_ZGROUPS(KITCHEN_DECLARE)
}
#undef KITCHEN_DECLARE
#define KITCHEN_DECLARE(name) extern gid name;
namespace KitchenGid {
KITCHEN_GIDS(KITCHEN_DECLARE)
}
#undef KITCHEN_DECLARE
#define KITCHEN_DECLARE(name, ...) extern property name;
namespace KitchenProp {
KITCHEN_PROPERTIES(KITCHEN_DECLARE)
}
#undef KITCHEN_DECLARE

// Registers the 61 symbols and the property types once per process; 1 when this call did.
int32_t RegisterKitchenSymbols();
