// Stand-on placement: an object dropped onto another takes its height from the object under it
// (that object's standOn3Dz slot) and its layers from it, so that things placed on a table or a
// cabinet stand on it and draw above it. Objects marked IgnoreObjStandOnZ are looked through.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/basic/hash.h"

struct Snapper;

Snapper* ObjUnder(Snapper* obj, PointValue p);
void ObjsUnder(Snapper* obj, PointValue p, HashSet* set);
void SetStandOnZ(Snapper* obj, Snapper* under, PointValue p);
Snapper* SetStandOnZAt(Snapper* obj, PointValue p);
void TakeLayerFrom(Snapper* obj, Snapper* under);
Snapper* StandOnObjUnder(Snapper* obj, PointValue p);
// What stands on a thing of a height: its own z minus the height, or (a thing that always stands
// on the floor or its carrier) minus the height alone. Absent values count as 0.
double StandOnObjZMinusHeight(Snapper* obj, PointValue p);
double GetMinusHeightZ(Snapper* obj, PointValue p);

// The floor surfaces drawn by the superdraw package answer what stands on them through this slot,
// which that package fills; empty, everything stands on the floor.
struct SurfaceBelowHooks {
    // The standOn3Dz answer of the floor surface under the point, or 0 when there is none.
    double (*standOn3Dz)(Snapper* obj, PointValue p);
};
void SetSurfaceBelowHooks(const SurfaceBelowHooks& hooks);
// The stand-on level (a negated height) of the floor surface under the point, 0 over the floor.
double StandOnSurfaceBelow(Snapper* obj, PointValue p);
