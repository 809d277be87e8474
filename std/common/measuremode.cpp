#include "std/common/measuremode.h"

namespace {
int32_t gMeasureMode = 0;
}  // namespace

int32_t IsMeasureMode() { return gMeasureMode; }
void SetMeasureMode(int32_t on) { gMeasureMode = on ? 1 : 0; }
