// The drawing symbols of the wheel types: the plain foot with its base plate, the castors of
// types 2, 3 and 6, and type 5 as two half castors, one with its brake bar.
#pragma once

#include <cstdint>

struct Graph;

// A new graph with the symbol of the wheel type; type 1 without foot is empty, type 4 and unknown
// types give the base plate.
Graph* DravikWheelGraph(int32_t type, int32_t withFoot);
