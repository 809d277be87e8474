// A cabinet's toolbox picture: an oblique 2.5D view through the shared projection context, x
// along the width, y from the back to the front face at y = depth, z down from the top (0) to
// the underside (height). Each builder answers a new graph the caller owns, and leaves the
// shared context unturned and unmoved.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct CabinetLook;

Graph* NewCabinetShape(const CabinetLook& look);

Graph* NewCabinetBodyShape(const CabinetLook& look, double w, double d, double h, rgb body);
Graph* NewSkirtingShape(double x, double y, double z, double w, double h, rgb colour);
Graph* NewCuttingBoardShape(double x, double y, double z, double w, double h, rgb colour);
Graph* NewCabinetDoorShape(double x, double y, double z, double w, double h, int32_t doorType,
                           rgb door, rgb glass, int32_t handleLeft, rgb handle);
Graph* NewCabinetDrawerShape(double x, double y, double z, double w, double h, rgb door,
                             rgb handle);
Graph* NewZinkShape(double w, double d, int32_t type, int32_t position, rgb sink);
Graph* NewFirePlaceShape(double w, double d, double level, int32_t type, int32_t position, rgb hob);
Graph* NewDishwasherKnobsShape(double w, double d, double h, rgb handle);
Graph* NewRefrigeratorShape(double w, double d, double h, double topDoor, rgb colour);

// The front rows of the picture, for those who check its layout: each door row and drawer front
// from the top (z) down, as NewCabinetShape lays them out.
struct CabinetFront {
    double z, h;
    int32_t doors;  // 0 a drawer front, 1 one door, 2 a pair
};
int32_t GetCabinetFronts(const CabinetLook& look, CabinetFront* fronts, int32_t capacity);
