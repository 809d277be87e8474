#include "std/superdraw/measure/snap.h"

namespace {
FeatureSnapHooks gHooks {};
}  // namespace

void SetFeatureSnapHooks(const FeatureSnapHooks& hooks) { gHooks = hooks; }

int32_t FindFeatureSnap(Snapper* obj, double x, double y, PointValue* point, double* angle,
                        Snapper** owner, int32_t* isPoint)
{
    return gHooks.find && gHooks.find(obj, x, y, point, angle, owner, isPoint) ? 1 : 0;
}
