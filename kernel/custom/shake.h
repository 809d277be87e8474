// The shake gesture: a handle moved quickly back and forth three times while it is dragged.
// Snap classes feed the dragged value (one coordinate, model units) into ShakeDetected on each
// move and open the rotation display when it answers 1. One global state: one dragged value at a
// time.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

int32_t ShakeDetected(double value);
// The same with the clock reading given (milliseconds).
int32_t ShakeDetectedAt(double value, double now);
// Forgets every swing; the next call starts afresh.
void ResetShake();

// The turn pivot marker: the heads-up display's rotation marker, centred on the point an object
// turns about (its size the marker's own times the factor), drawn again for the pointer, and
// taken away. Without a heads-up display nothing shows.
void ShowTurnPivot(PointValue pivot, double factor);
void DrawTurnPivot(Snapper* obj, PointValue pointer);
void EndTurnPivot(Snapper* obj);
