// Old drawings and damaged ones: the upgrades the wall package's objects take by the file's
// version, and the refusal of sizes, angles and offsets that are not finite numbers, before a
// graph or a join is built from them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/common/prop.h"

// Below version 228 a stored LeftHeight or RightHeight moves to WallLeftHeight or
// WallRightHeight (the older value wins over nothing, the removed one is gone).
void UpgradeWallHeights(PropertyHolder* obj, int32_t version);
// Below version 305 the colour properties WallCode, WallCustCol and WallRGBColor are dropped.
void DropOldWallColours(PropertyHolder* obj, int32_t version);

// The real properties a wall, a round wall and an opening are built from.
extern const EnumSym kWallRealProps[];
extern const size_t kWallRealPropCount;
extern const EnumSym kRoundWallRealProps[];
extern const size_t kRoundWallRealPropCount;
extern const EnumSym kOpeningRealProps[];
extern const size_t kOpeningRealPropCount;

// The first of the symbols whose stored value (own or the class's) is not finite, else null.
EnumSym FindNonFiniteReal(const PropertyHolder* obj, const EnumSym* symbols, size_t count);

// 1 when the object's values and its position and rotation are finite; otherwise the load log
// names the class and the value, and 0 refuses the object.
int32_t CheckFiniteOnLoad(const PropertyHolder* obj, const char* className, PointValue pos,
                          double rot, const EnumSym* symbols, size_t count);
