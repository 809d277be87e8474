// The outline search of a surface: from the drop point a ray runs to the right; from each of its
// crossings with the geometry a walk follows the lines, arcs and elliptic arcs, at every meeting
// point trying the piece that turns most to the left first, until it comes back; the first closed
// walk around the drop point is the outline. Closed shapes inside it that do not touch it
// (islands) are cut out behind bridges. The search's own help lines (the ray, the cuts, the
// bridges) are geometry only it sees: nothing enters the drawing, the undo list or the screen.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Graph;
struct Snapper;
struct SnapperClass;

// The area path (filled, holes joined by bridges) of the region around the surface's position,
// in the surface's frame, or null when there is none; *outline gets the outline path of the same
// region (bridges left out). The caller owns both.
Graph* MakeSurfaceOutline(Snapper* surface, Graph** outline, int32_t islands);
// 1 while a search runs.
int32_t IsMakingSurfaceOutline();

// Which objects bound a surface: "SurfaceIgnoreAllButSpd" 0 (all), 1 (superdraw walls, the
// default), 2 (superdraw walls and windows); measures never, nor what is not printed.
int32_t GetSurfaceSensitivity();
int32_t IsSurfaceBoundary(const Snapper* obj, int32_t mode);
// The windows' class of the sensitivity 2 (the package's BasicWindow when null).
void SetSurfaceWindowClass(SnapperClass* klass);
