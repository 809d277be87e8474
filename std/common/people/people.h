// People and head gear: a standing person (CommonPeople) whose pose is five packs of angles, and
// a head gear (StdCommonHeadGearClass), a hat, that stands on what lies under it, a person's head
// for one. A person is drawn from above in its four colours and has a body of limbs in its pose
// (trunk, head, arms, legs and feet) in 3D; the hat is a brim and a crown, kept only on a head:
// its snap "HeadGear1" of type "HeadGear" joins the person's attach on the head, and it sits at
// the height of the head's top.
#pragma once

#include <cstdint>

struct Snapper;

// Four angles in whole degrees, each rounded down, one signed byte each: a in the top byte, d in
// the lowest. Unpacked a byte v is v degrees up to 128 and v - 256 above, in radians.
int32_t PackAngles(double a, double b, double c, double d);
void UnpackAngles(int32_t pack, double* a, double* b, double* c, double* d);

// The standing height of legs posed by the upper and lower leg packs: the longer side at six
// times the model's size.
double PeopleLegHeightOf(int32_t upLegPack, int32_t lowLegPack);
double GetPeopleLegHeight(Snapper* person);

// Class initialisers, registered by name with the standard package's classes.
void InitCommonPeopleClass();
void InitHeadGearClass();
