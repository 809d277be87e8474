// The record the cabinet geometry is drawn from, read from a placed cabinet or made from a
// floor cabinet's defaults.
#include "std/kitchen/geometry/look.h"

#include <cstring>

#include "kernel/common/prop.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/common/stdsyms.h"
#include "std/kitchen/symbols.h"

namespace {

namespace kp = KitchenProp;

// Fills a CabinetLook in one of two ways. ReadCabinetLook finds the class name of a placed cabinet
// and passes it to ReadHolderLook, which copies the properties and surface colours;
// FloorCabinetLook needs no object and takes its values from a table. In both, the class name
// decides by exact match whether the body is plain and the skirting left out.
int32_t Int(const PropertyHolder* obj, EnumSym symbol)
{
    return HasProp(obj, symbol) ? static_cast<int32_t>(GetProp(obj, symbol)) : 0;
}

}  // namespace

CabinetLook ReadCabinetLook(const Snapper* cabinet)
{
    // Without a cabinet or a class the name stays null, and ReadHolderLook makes an empty string
    // of it so that the comparisons further down have text to work on.
    const char* name = cabinet && cabinet->klass ? ObjClass(cabinet)->name : nullptr;
    return ReadHolderLook(cabinet, name);
}

CabinetLook ReadHolderLook(const PropertyHolder* cabinet, const char* name)
{
    CabinetLook k;
    // The record borrows this pointer and does not copy the text, so the name must outlive the
    // record.
    k.className = name ? name : "";
    // The record's initial values do not survive this reading: an absent width becomes 0, not 0.6.
    k.width = GetRealPropOrZero(cabinet, &zcs::width);
    k.depth = GetRealPropOrZero(cabinet, &zcs::depth);
    k.height = GetRealPropOrZero(cabinet, &zcs::height);
    k.nrOfDoors = Int(cabinet, &kp::NrOfDoors);
    // An absent count becomes 0 here in place of the record's initial 1, and the picture then lays
    // out no door rows.
    k.nrOfDoorsOnEachRow = Int(cabinet, &kp::NrOfDoorsOnEachRow);
    k.leftHangedDoor = Int(cabinet, &kp::LeftHangedDoor);
    k.doorType = Int(cabinet, &StdCommonProp::DoorType);
    k.handleType = Int(cabinet, &kp::HandleType);
    k.workBenchType = Int(cabinet, &kp::WorkBenchType);
    k.workBenchPosition = Int(cabinet, &kp::WorkBenchPosition);
    k.hasTopDoor = Int(cabinet, &kp::HasTopDoor);
    k.topDoorHeight = GetRealPropOrZero(cabinet, &kp::TopDoorHeight);
    // The index is the drawer size less one, the order in which the picture's table of drawer
    // heights is kept.
    k.drawers[0] = Int(cabinet, &kp::NrOfSize1Drawers);
    k.drawers[1] = Int(cabinet, &kp::NrOfSize2Drawers);
    k.drawers[2] = Int(cabinet, &kp::NrOfSize3Drawers);
    k.drawers[3] = Int(cabinet, &kp::NrOfSize4Drawers);
    k.skirtingHeight = GetRealPropOrZero(cabinet, &kp::SkirtingHeight);
    k.hasCuttingBoard = Int(cabinet, &kp::HasCuttingBoard);
    k.plainBody =
        !std::strcmp(k.className, "Cabinet4") || !std::strcmp(k.className, "WallCabinet5");
    // WallCabinet5 shares the plain body but not this flag, so it still gets a skirting of its own
    // skirtingHeight.
    k.noSkirting = !std::strcmp(k.className, "Cabinet4");
    k.refrigerator = !std::strcmp(k.className, "Refrigerator");
    const auto colour = [&](const char* surface) { return GetSurfaceRGB(cabinet, surface); };
    k.body = colour("CabinetBody");
    k.workBench = colour("WorkBench");
    k.door = colour("Door");
    k.glass = colour("DoorFramed");
    k.handle = colour("Handle");
    k.skirting = colour("Skirting");
    k.cuttingBoard = colour("CuttingBoard");
    k.sink = colour("WorkBenchZink");
    k.hob = colour("WorkBenchFirePlace");
    k.buttons = colour("Buttons");
    return k;
}

CabinetLook FloorCabinetLook(const char* className)
{
    // The columns after the width are positional. Cabinet21, for instance, has work bench type 41
    // at position 1 (left), no handle type, one drawer of size 2, door type 1 and no doors.
    struct Row {
        const char* name;
        double width;
        int32_t workBench, position, handle, size1, size2, doorType, doors, perRow;
    };
    // clang-format off
    static const Row kRows[] = {
        {"Cabinet1", 0.6, 2, 0, 3, 0, 0, 1, 1, 1},
        {"Cabinet2", 0.6, 2, 0, 3, 3, 2, 0, 0, 0},
        {"Cabinet3", 0.6, 2, 0, 3, 0, 1, 1, 1, 1},
        {"Cabinet4", 0.6, 2, 0, 0, 0, 0, 0, 0, 0},
        {"Cabinet11", 0.8, 20, 2, 3, 0, 0, 1, 2, 2},
        {"Cabinet21", 0.6, 41, 1, 0, 0, 1, 1, 0, 0},
    };
    // clang-format on
    CabinetLook k;
    k.className = "";
    for (const Row& row : kRows)
        if (className && !std::strcmp(row.name, className)) {
            // The table's own literal is stored, not the caller's string, so the record stays
            // valid after that string is gone.
            k.className = row.name;
            k.width = row.width;
            k.workBenchType = row.workBench;
            k.workBenchPosition = row.position;
            k.handleType = row.handle;
            k.drawers[0] = row.size1;
            k.drawers[1] = row.size2;
            k.doorType = row.doorType;
            k.nrOfDoors = row.doors;
            k.nrOfDoorsOnEachRow = row.perRow;
        }
    // These sizes hold for every row and for an unknown name. The skirting is part of the height,
    // which leaves 0.87 - 0.16 = 0.71 for the fronts; the three and two drawers of Cabinet2 take 3
    // * 0.124 + 2 * 0.156 = 0.684 of it.
    k.depth = 0.6;
    k.height = 0.87;
    k.skirtingHeight = 0.16;
    k.plainBody = k.noSkirting = !std::strcmp(k.className, "Cabinet4");
    // The surfaces' first colours: white, light grey, brown and dark grey of the palette.
    k.body = k.workBench = k.door = k.glass = k.handle = k.buttons = MakeRgb(255, 255, 255);
    k.skirting = k.sink = MakeRgb(220, 220, 220);
    k.cuttingBoard = MakeRgb(192, 176, 138);
    k.hob = MakeRgb(145, 145, 145);
    return k;
}
