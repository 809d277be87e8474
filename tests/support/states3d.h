// The kernel's 67 named states as materials of the kit, with the shaders and arguments the
// kernel gives them (see-through variants aside), built through the entry points of a room3d::Kit.
// The two picture states name "<home>/textures/wood/beech.lwi" and
// "<home>/textures/floors/floorbd2.lwi".
#pragma once

#include <cstddef>
#include <string>

#include "tests/support/room3d.h"

namespace room3d {

// The names in the kernel's order.
size_t NamedStateCount();
const char* NamedStateName(size_t i);

// A new material of the named state (0 for an unknown name); the caller owns its reference.
LtHandle NamedState(const Kit& kit, const std::string& name, const std::string& home = "");

}  // namespace room3d
