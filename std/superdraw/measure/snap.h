// Snapping onto superdraw geometry for objects of other packages (the connector's free end). The
// search belongs to the superdraw package, which registers it when it is built; until then there
// is no superdraw geometry and nothing is found.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

struct FeatureSnapHooks {
    // 1 when a feature of superdraw geometry lies at (x, y): the point on it, the direction there
    // (for a point feature the direction from it to (x, y)), the object that owns it and whether
    // it is a point feature.
    int32_t (*find)(Snapper* obj, double x, double y, PointValue* point, double* angle,
                    Snapper** owner, int32_t* isPoint);
};
void SetFeatureSnapHooks(const FeatureSnapHooks& hooks);
// The registered search's answer; 0 while nothing is registered.
int32_t FindFeatureSnap(Snapper* obj, double x, double y, PointValue* point, double* angle,
                        Snapper** owner, int32_t* isPoint);
