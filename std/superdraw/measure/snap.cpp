#include "std/superdraw/measure/snap.h"

namespace {
FeatureSnapFn gFind = nullptr;
}  // namespace

void SetFeatureSnapSource(FeatureSnapFn find) { gFind = find; }

int32_t FindFeatureSnap(Snapper* obj, double x, double y, PointValue* point, double* angle,
                        Snapper** owner, int32_t* isPoint)
{
    return gFind && gFind(obj, x, y, point, angle, owner, isPoint) ? 1 : 0;
}
