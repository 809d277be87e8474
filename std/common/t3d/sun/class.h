// The sun: one distant light, parallel rays from one direction. In the plan a sun symbol with an
// arrow along the horizontal direction the light travels (the snapper's rotation); its elevation
// is the sun angle. A rotation handle turns it and keeps SunDirection in step.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitSun();
void InitSunSnapClass();
int32_t IsSun(const Snapper* obj);

// The light's travel: horizontally along the rotation, downward (the 3D frame's +z) with the
// elevation.
Point3Value SunLightDirection(double rotation, double elevation);
// "Daylight" 150, "Dusk" 100, "Moonlight" 65, anything else 0.
int32_t SunBrightnessValue(const char* item);

Graph* SunGraph(int32_t on, int32_t icon, double s, rgb colour);
// One circle of radius 0.2 at the origin: the small objects' outline.
Graph* NewSmallDiscGraph();
Snap* SunSnaps(Snap* list);

void SunReshape(Snapper* sun);
void SunGetLight3D(Snapper* sun, int32_t quality);
// Cleared at once in every view, reshaped, redrawn, the updates flushed.
void RedrawSun(Snapper* sun);
// Off the screen and out of the grid, reshaped, back and redrawn, without the update step: inside
// a refresh batch the sun comes back with the others when the batch ends.
void RefreshSun(Snapper* sun);

SnapperClass* DefSunSelect(const char* toolboxPkg, int32_t a, int32_t b);
Snapper* NewSunAt(PointValue p, double rotation, double sunAngle);
