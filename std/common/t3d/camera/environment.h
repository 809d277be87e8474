// The render environment: the scene-environment settings turned into what the 3D kernel renders.
// A floor and a roof plane sized to the gathered scene (reaching Extend beyond it on every side)
// and cut open where stairs pass through them, the background behind the scene, the atmosphere
// in front of it (fog, ground fog, snow, light scattering) and the ambient light. The kernel's z
// axis points down: heights above the ground are negative z.
#pragma once

#include <cstdint>

struct seq;

// The roof plane, then the floor plane, when switched on; quality 0 (the preview) gives bare
// rectangles without holes, surfaces or texture spaces.
void AddCameraEnvPlanes(seq* primitives, int32_t quality);
void SetupCameraEnvShaders(int32_t quality);
void SetupCameraEnvBackground(int32_t quality);
void SetupCameraEnvAtmosphere(int32_t quality);
void SetupCameraEnvAmbient();

// The plane rectangle around the bounds (min, max corners), or 0 when the scene has no extent.
struct PlaneRect {
    double x0, y0, width, depth;
};
int32_t ComputePlaneRect(const float* min, const float* max, double extend, PlaneRect* rect);
