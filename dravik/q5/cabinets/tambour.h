// The tambour cabinets: small white metal cabinets of the series with a roll front of slats, in
// two widths. They take the white metal cabinets' colours and front exchange and list one
// article keyed by their class and front finish.
#pragma once

#include <cstdint>

struct Graph;

void InitMetalWhiteCabinetG38Class();
void InitMetalWhiteCabinetH38Class();

// The slats of a roll front w wide on the front plane of a carcass d deep and h high: 0.07 apart
// when coarse (the toolbox and class pictures), else 0.02; the last one in palette colour 1.
Graph* DravikQ5NewTambourSlats(double w, double d, double h, uint32_t colour, int32_t coarse);
// How many slats a front of the height has.
int32_t DravikQ5TambourSlatCount(double h, int32_t coarse);
