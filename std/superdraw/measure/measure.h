// What the superdraw measures share with other packages' dimension lines: their visibility
// follows the View menu's measures flag.
#pragma once

#include <cstdint>

struct Snapper;

// The measure is z-visible exactly when the View menu's measures flag is on; then it is reshaped.
// The drawingTypeChanged slot of measures.
intptr_t UpdateMeasureVisibility(Snapper* measure);
