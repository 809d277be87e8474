// The 3D side of surfaces: the materials and texture-space shaders that the kernel's surfaces
// give primitives, and the average colour of a picture as the renderer sees it.
#pragma once

#include "kernel/basic/colour.h"

// Fills the surface module's 3D hooks; called once by the start-up.
void RegisterSurface3D();

// A temporary box with the picture wrapped on it in auto-axis mapping (scale 0.05); its
// material's average colour, each component times 255 cut towards zero. Black without renderer.
rgb GetTextureAverageRGB(const char* imageFile);
