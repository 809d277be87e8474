// What the series' later accessory pages share with the wire shelves: the box outline of the
// straight shelves, the filing drawer's drop and connect, the chrome frame, and the exact tests
// of the metal and flex shelves with the flex shelf's other depth. A class that is not linked yet
// answers 0 in every test.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Graph;
struct Snapper;

// The second graph of the straight shelves: one filled path of line type 4 with three closed
// outlines through the shared projection: the top w x d, the back face w x h standing at y = d
// and the left face h x d. The first argument is not used.
Graph* BuildShelfBoxOutline(void* unused, Snapper* obj, double w, double d, double h);

// The filing drawer's drop and connect (also the wood plate's): the plate class's method first,
// then the object reshaped; connected also sets UpThick and DownThick to half its width and
// redraws it in place.
void FDrawerDrop(Snapper* obj, PointValue p);
void FDrawerConnected(Snapper* obj, Snapper* other);

// The object's FrameColor becomes the standard colour "Chrome".
void DravikSetChromeFrame(Snapper* obj);

int32_t IsExactlyMetalShelf(const Snapper* obj);
int32_t IsExactlyPerfMetalShelf(const Snapper* obj);
int32_t IsExactlyFlexShelf(const Snapper* obj);
// An exact flex shelf: 0.6 at the depth 0.383, else 0.383; any other object: its depth.
double GetFlexShelfOtherDepth(const Snapper* obj);
