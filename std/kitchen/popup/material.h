// The kitchen's Material dialog: heights, doors, drawers, handles and worktop of the selected
// cabinet, written into that cabinet, its group, its room or the whole drawing as one undo step.
// Reading the widgets is kept apart from writing the values, so that the writing runs (and is
// tested) from a plain record.
#pragma once

#include <cstdint>

struct Snapper;

// The rows of the dialog in the order they are written; a row is written only when its use box
// is checked.
enum KitchenMaterialRow : int32_t {
    kMatTotalHeight,
    kMatCabinetHeight,
    kMatWallCabinetHeight,
    kMatTallCabinetHeight,
    kMatWorkBenchPosition,
    kMatDoorType,
    kMatHandleType,
    kMatLeftHangedDoor,
    kMatHasTopDoor,
    kMatIsTopDoorHandleDown,
    kMatHasCuttingBoard,
    kMatCabinetWallHeight,
    kMatSkirtingHeight,
    kMatTopDoorHeight,
    kMatDrawers,
    kMatDoors,
    kMatWorkBenchType,
    kMatRowCount
};

// What the dialog's widgets say. A list or radio value of -1 is no known item: the row then
// writes nothing. Lengths in metres.
struct KitchenMaterialValues {
    bool use[kMatRowCount] = {};
    double totalHeight = 0, cabinetHeight = 0, wallCabinetHeight = 0, tallCabinetHeight = 0;
    double cabinetWallHeight = 0, skirtingHeight = 0, topDoorHeight = 0;
    int32_t workBenchPosition = -1, doorType = -1, handleType = -1, leftHangedDoor = -1;
    int32_t hasTopDoor = -1, isTopDoorHandleDown = -1, hasCuttingBoard = -1, workBenchType = -1;
    int32_t drawers[4] = {0, 0, 0, 0};
    int32_t doors = 0, doorsOnEachRow = 0;
};

// An object of the kitchen package (the package made first when missing).
int32_t IsKitchenObject(Snapper* obj);

// Writes the checked rows into one object: height rows only into the cabinets of their kind,
// the others only into kitchen cabinets and appliances; counts and lengths below 0 are written
// as 0. A fireplace worktop (40, 41) then gets its fixed front. The object is recorded for the
// undo step, erased, written and refreshed once, and only when a value changes; 1 then.
int32_t ApplyKitchenMaterialValues(Snapper* obj, const KitchenMaterialValues& values);
// The same over an area ("SelectObj", "Group", "Room", "All") as one undo step.
void ApplyKitchenMaterialToArea(const char* area, const KitchenMaterialValues& values);

// The fixed front of a fireplace cabinet, written where it differs; 1 when something changed
// (the caller records and refreshes).
int32_t ApplyFirePlaceDefaults(Snapper* obj);

// The dialog: built on the first opening, shown again later; it follows the selection.
intptr_t ShowKitchenMaterialDialog();
void ReopenKitchenMaterialDialog(double x, double y, float, float);
// The dialog's widgets read into a record (for the dialog's OK and Apply).
KitchenMaterialValues ReadKitchenMaterialWidgets();
// Links the dialog to the cabinets' double click, menu entry and the package's popup slot.
void LinkKitchenMaterialDialog();
