// The scene modules of the 3D kernel joined to the program: the steps the 3D reset, the shutdown
// and the end of a run take from them, the meshes and extrusions that the kernel's middle makes
// of curves, the destruction of navigation primitives, the release of the caches at the end, and
// the start-up's shared states.
#pragma once

// Called once by the start-up, before the renderer's own registration.
void RegisterScene3D();
