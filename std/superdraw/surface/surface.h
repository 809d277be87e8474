// The surface: a superdraw shape that fills the closed region of the plan around the point where
// it is dropped, the closed shapes inside it cut out. It keeps the region as an area path (filled
// with its "TopFace") and an outline path (drawn with its "LineFace"), reports area and edge
// length, stands things on its top and shows as a slab in 3D. New surfaces take their two
// colours from a table kept in the user's data folder ("stdsurfacedefault").
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct SurfaceTable;

// ---- The defaults table ----
// "TopFace" grey and "LineFace" black, both material states; the caller owns the table.
SurfaceTable* NewFactorySurfaceTable();
// The table of the file, or null when it is missing or damaged; the caller owns it.
SurfaceTable* LoadSurfaceDefaults();
SurfaceTable* LoadSurfaceDefaultsFile(const char* path);
// Written whole or not at all; 0 when it could not be.
int32_t SaveSurfaceDefaults(const SurfaceTable* table);
// A copy becomes the table new surfaces take.
void PutSurfaceDefaults(const SurfaceTable* table);
// The factory table on the class and in the file, the toolbox refreshed.
void ResetSurfaceDefaults();
// The surface dialog opened on a copy of the defaults; its Apply saves and puts them.
void EditSurfaceDefaults();
// The table new surfaces take (the class's), never null once the class exists.
const SurfaceTable* GetSurfaceDefaults();

// ---- Surfaces ----
// The status line's text: "<Area> a  <Edge length>: l  <Thickness>: h <Elevation>: e".
void FormatSurfaceStatus(Snapper* surface, char* buffer, int32_t size);
// The level the highest superdraw surface under the point gives what stands on it (minus its
// top), 0 where there is none; obj itself is passed over.
double StandOnSuperDrawSurface(Snapper* obj, PointValue p);

namespace superdraw {
void InitSurface();
void InitSurfaceSnapClass();
}  // namespace superdraw
