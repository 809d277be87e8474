// What a cabinet's plan symbol and toolbox picture are drawn from: its sizes, fronts, worktop and
// the colours of its surfaces, read once from the object so that the builders stay pure
// functions of the record.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct PropertyHolder;
struct Snapper;

// Work bench types; the positions are 0 centre, 1 left, 2 right.
enum KitchenWorkBench : int32_t {
    kWorkBenchNone = 0,
    kWorkBenchNormal = 1,
    kWorkBenchNormalWithEdge = 2,
    kWorkBenchDishwasher = 5,
    kWorkBenchZink1 = 20,
    kWorkBenchFirePlace1 = 40,
    kWorkBenchFirePlace2 = 41,
    kWorkBenchFirePlace3 = 42,
};

struct CabinetLook {
    double width = 0.6, depth = 0.6, height = 0.87;
    int32_t nrOfDoors = 0, nrOfDoorsOnEachRow = 1, leftHangedDoor = 0;
    int32_t doorType = 0, handleType = 0;
    int32_t workBenchType = 0, workBenchPosition = 0;
    int32_t hasTopDoor = 0;
    double topDoorHeight = 0;
    int32_t drawers[4] = {0, 0, 0, 0};  // of sizes 1 to 4
    double skirtingHeight = 0;
    int32_t hasCuttingBoard = 0;
    // The body drawn as lines only (an open shelf, a plain wall cabinet); no skirting at all.
    bool plainBody = false, noSkirting = false;
    bool refrigerator = false;
    rgb body = 0, workBench = 0, door = 0, glass = 0, handle = 0, skirting = 0, cuttingBoard = 0,
        sink = 0, hob = 0, buttons = 0;
    const char* className = "";  // for the console's words on sizes that do not fit

    bool HasDrawers() const
    {
        return drawers[0] > 0 || drawers[1] > 0 || drawers[2] > 0 || drawers[3] > 0;
    }
};

// The record of a placed cabinet; absent counts and flags read as 0.
CabinetLook ReadCabinetLook(const Snapper* cabinet);
// The same of a class record or an object, under the class name given.
CabinetLook ReadHolderLook(const PropertyHolder* holder, const char* className);

// A floor cabinet class's defaults (Cabinet1 to Cabinet4, Cabinet11, Cabinet21) in the colours
// its surfaces start with; an unknown name gives the base cabinet without fronts.
CabinetLook FloorCabinetLook(const char* className);
