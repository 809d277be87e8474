// The wardrobes' class test, which the wardrobe fittings ask of their carrier.
#pragma once

#include <cstdint>

struct Snapper;

// 1 for an instance of EWardrobeGlass or of a class derived from it; 0 for null and while the
// wardrobes are not linked.
int32_t DravikIsWardrobe(const Snapper* obj);
