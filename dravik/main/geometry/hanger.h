// The clothes hanger of the garment rails: its flat outline in its own plane (u across, v down,
// the hook's top at the origin), that outline as a filled band, and the 2.5D hanger as five
// square rods with its plane along the depth. Also the band builder over any path.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;

// The 2.5D hanger with the flag, else the flat band.
Graph* DravikNewHangerGraph(int32_t flag, rgb colour);
// The rail seen end-on (GPath) and the hanger's open outline (GPath2).
Graph* DravikNewHangerOutlineGraph();
Graph* DravikNewHangerBandGraph(rgb colour);
Graph* DravikNewHanger25DGraph(rgb colour);
// The path's outline (arcs broken into steps of the angle) widened by half the width to either
// side into one closed filled outline; null for a node that is no path.
Graph* DravikNewPathBandGraph(const Graph* path, double width, double arcStep, rgb fill);
