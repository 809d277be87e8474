// A cabinet's parts as the plan shows them, each a new graph in the cabinet's frame (x along
// the width from its left side, y from the back to the front face at y = depth), owned by the
// caller; a builder with nothing to draw for the type answers null.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct CabinetLook;

Graph* NewCabinetOutlineGraph(double width, double depth, rgb fill);
Graph* NewCabinetDoorsGraph(double width, double depth, int32_t doorType, int32_t handleType,
                            rgb door, rgb handle, int32_t oneDoorPerRow, int32_t leftHanged,
                            int32_t hasDrawers, int32_t nrOfDoors);
Graph* NewCabinetDrawersGraph(double width, double depth, int32_t handleType, rgb door, rgb handle);
Graph* NewZinkGraph(double width, double depth, int32_t type, int32_t position, rgb sink);
Graph* NewFirePlaceGraph(double width, double depth, int32_t type, int32_t position, rgb hob);
Graph* NewButtonsGraph(double width, double depth, rgb workBench, rgb buttons);

// A floor cabinet's whole symbol: the outline, then its fronts, sink, hob and control strip.
Graph* NewFloorCabinetGraph(const CabinetLook& look);

// Where the sink's cut-out (e by s) and the hob (e by g) sit: centred, or moved to one side
// when both sizes are at their bounds.
struct KitchenCutOut {
    double e, s, cx, cy;
};
KitchenCutOut GetZinkCutOut(double width, double depth, int32_t position);
KitchenCutOut GetFirePlaceCutOut(double width, double depth, int32_t position);
