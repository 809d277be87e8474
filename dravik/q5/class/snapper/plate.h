// Q5PlateClass, the base of the series' plates: horizontal accessories that lie on a carrier at
// their center snap and carry other horizontal items on their ShelfHor line.
#pragma once

#include <cstdint>

struct Snapper;

void InitQ5PlateClass();
// An instance of Q5PlateClass (or of a plate derived from it).
int32_t DravikQ5IsPlate(Snapper* obj);
