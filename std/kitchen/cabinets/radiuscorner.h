// The rounded floor corner cabinets over RadiusCornerCabinetBase and the rounded wall corner
// cabinets over RadiusWallCornerCabinetBase (each a round object about the centre of its arcs):
// family 3 a ring sector, family 4 the same sector with each arc replaced by its two end tangents;
// each an Inner class (the toolbox's) and its Outer twin, which a drag picks by the side of the
// neighbour the pointer is on. The inner edge's radius never goes below 0.
#pragma once

#include <cstdint>

struct Graph;
struct PropertyHolder;

void InitRadiusCornerCabinetBaseClass();
void InitRadiusWallCornerCabinetBaseClass();
// The class initialiser of Inner/OuterCornerCabinet3/4 or Inner/OuterWallCornerCabinet3/4, else
// null.
void (*GetRadiusCornerCabinetInit(const char* name))();

// The plan symbol of the holder (class record or cabinet) of that class.
Graph* MakeRadiusCornerPlanGraph(const PropertyHolder* holder, const char* className);
