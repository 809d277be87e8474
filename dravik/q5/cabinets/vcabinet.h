// What the cabinets share with the V-front cabinets' file: their toolbox availability.
#pragma once

#include <cstdint>

struct Snapper;

// The prototype's own colours from its toolbox, then whether CabinetValidColor has a row for
// its class and frame colour (a prototype without a frame colour is not offered).
int32_t DravikQ5VCabinetSelectActive(Snapper* obj, void* reason);
