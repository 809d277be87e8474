// What the series' later accessory pages share with the wire shelves: the box outline of the
// straight shelves, the filing drawer's drop and connect, the chrome frame, the exact tests of the
// metal, flex, terminal and CD shelves with the flex shelf's other depth, the 3D place of what
// stands on a shelf's line, and the plan piece an object lends its section. A class that is not
// linked yet answers 0 in every test.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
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
int32_t IsExactlyMetalWhiteShelf(const Snapper* obj);
int32_t IsExactlyTerminalShelf(const Snapper* obj);
int32_t IsExactlyCDShelf(const Snapper* obj);
// An exact flex shelf: 0.6 at the depth 0.383, else 0.383; any other object: its depth.
double GetFlexShelfOtherDepth(const Snapper* obj);

// The 3D place of an accessory that stands on a shelf's line by its snap ShelfAcc: the carrier's
// own place for that line, moved along x by how far the snap lies from the line's first point.
// Not hung there: the outputs are left as they are.
void GetShelfAccRef3DPos(Snapper* acc, Attach* line, double* x, double* y, double* z);

// The object's plan piece (Extra2d) replaced by the graph, the one it had freed; none removes it.
void DravikQ5PutExtra2d(Snapper* obj, Graph* graph);
