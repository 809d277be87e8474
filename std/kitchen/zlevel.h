// The one height rule of the kitchen: a kitchen object keeps z as its underside's height above
// the floor (positive up), while the kernel's stand-on levels (standOn3Dz, the level a drop takes
// from what it lands on) are negated heights. Every conversion goes through these two.
#pragma once

// The stand-on level of a surface at this height above the floor.
inline double KitchenStandOnLevel(double heightAboveFloor) { return 0.0 - heightAboveFloor; }
// The height above the floor of a stand-on level.
inline double KitchenHeightOfLevel(double standOnLevel) { return 0.0 - standOnLevel; }
