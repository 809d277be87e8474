// The firm's finishes as 3D materials: one named state constructor per finish (chrome, lacquered
// metal, plastics, glass, veneers, laminates), registered with the 3D kernel under "DravikMain"
// and again after every renderer restart. Each builds its state from four shaders by name and
// sets their arguments; the birch veneers and chrome read the preference "3DSetting" ("Speed" or
// "Quality") each time they are built.
#pragma once

#include <cstdint>

struct State3D;

// Registers the 22 constructors in their order; the package init calls it and leaves it to run
// after every 3D reset.
void DravikRegisterMaterialStates();
// The names in the order of registration.
const char* const* DravikGetMaterialStateNames(int32_t* count);
