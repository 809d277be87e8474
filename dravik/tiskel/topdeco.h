// The compact series' top decorations: the chrome bar (Topdeco) and the black knobs (Topdeco2)
// on an upright's top corner in the plan, and the lamps TopdecoLight and TopdecoLight2 on a
// bar's free end.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Snapper;

void InitTiskelTopdecoClass();
void InitTiskelTopdeco2Class();
void InitTiskelTopdecoLightClass();
void InitTiskelTopdecoLight2Class();

// Any member of the family (the lamps derive from the bar); the knobs.
int32_t DravikTiskelIsTopdeco(Snapper* obj);
int32_t DravikTiskelIsTopdeco2(Snapper* obj);
// The height of the highest thing hung in the section's elevation (minus its stand-on value), 0
// for none or no section.
double DravikTiskelHighestAccStand(Snapper* section);
// 1 when a shelf in the section or in its neighbour past that corner's edge stands higher than
// the gable's top less 0.0775: a decoration there would sit on it.
int32_t DravikTiskelIsTopdecoCornerBlocked(Snapper* deco, Attach* attach);
// The article key: "Tiskel Topdeco" or "Tiskel TopdecoLight" (a small lamp on it) with the
// colour and the length in cm; the knobs' "Tiskel Topdeco2..."; the large lamp's shared
// "Q5 TopdecoLight2<colour>"; "" for the small lamp, which its bar's key carries.
void DravikTiskelTopdecoKey(Snapper* obj, char* key, int32_t size);
// Where a lamp's light shines: above the gable top under its bar (height 0 on no bar).
Point3Value DravikTiskelLampLightPos(Snapper* lamp);
