// The lights under the wall cabinets: the round CabinetSpot and the stretchable light bar
// CabinetArmature. They slide to a free place on a wall cabinet's front line, hang at its
// underside, light the worktop below through spot lights, go with their cabinet and list one
// article each.
#pragma once

#include <cstdint>

struct Snapper;

void InitCabinetSpotClass();
void InitCabinetArmatureClass();
// The extractor fan under a wall cabinet: a hood stretched in width and depth on the front.
void InitCabinetFan1Class();

// The spot lights a fitting hands to the scene (light coordinates: z is minus the height above
// the floor), in the order they are made.
struct CabinetLight {
    double x, y, z, tx, ty, tz, cone, intensity;
};
int32_t GetCabinetLights(Snapper* fitting, CabinetLight* lights, int32_t capacity);
