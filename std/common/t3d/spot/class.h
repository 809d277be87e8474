// Spotlights: a lamp placed in the plan and aimed at a target point. SpotlightClass holds the
// selection behaviour, the status text and the spot light handed to a render; Spotlight, the
// class drawings hold, adds the plan symbol (the target marker and the whole cone while it is
// active), the five handles, the outline, the render-area test, the context menu and the
// toolbox entry. The shadow and cone-edge tables are shared with the sun.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitSpotlightClass();
void InitSpotlight();
int32_t IsSpotlight(const Snapper* obj);

// What a shadow item hands to a light.
struct LightShadow {
    int32_t shadows = 1, resolution = 800, sharp = 0;
};
LightShadow ShadowOfItem(const char* item);
// The fraction of the cone over which the light fades at its edge; 0 for "Normal" and any other
// item, whose edge is the renderer's own.
int32_t ConeEdgeOfItem(const char* item, double* factor);
// The spot's intensity from the brightness figure and the full cone angle in radians.
double SpotlightIntensity(int32_t brightness, double cone);

// The plan symbol (s scale, d target distance, a half angle, lengths in metres) and the body
// outline; the cone out to twice the target distance, for the render-area test.
Graph* SpotlightGraph(int32_t active, int32_t on, double s, double d, double a, rgb colour);
Graph* SpotlightGraph2(double s);
Graph* SpotlightConeGraph(const Snapper* spot);
// With a list the five handles are placed again in order; without one they are made.
Snap* SpotlightSnaps(Snap* list, double s, double d, double a);

void SpotlightReshape(Snapper* spot);
void SpotlightShowMessage(Snapper* spot);
void SpotlightGetLight3D(Snapper* spot, int32_t quality);
int32_t SpotlightSelectionAreaAccept3D(Snapper* spot, Graph* area, PointValue p, double rot);
// The plan target: the point the light axis reaches at the target distance.
PointValue SpotlightTarget(const Snapper* spot);

// Off the screen and out of the grid, reshaped, back and redrawn, the updates flushed.
void RedrawSpotlight(Snapper* spot);
// The same without the update step: inside a refresh batch (an apply over many objects) the
// spotlight comes back with the others when the batch ends.
void RefreshSpotlight(Snapper* spot);
// After a change of its colour alone: the symbol's body and lens take the colour where they are,
// nothing built again; false when the symbol is not its own, and nothing was done.
bool RecolourSpotlight(Snapper* spot);

SnapperClass* DefSpotlightSelect(const char* toolboxPkg, int32_t a, int32_t b);
// A spotlight standing at from and aimed at to (the program's own, e.g. the photograph's).
Snapper* NewSpotlightAimed(PointValue from, PointValue to);
