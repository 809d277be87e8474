// The surfaces of the imported drawings' layers: one hidden holder object keeps a table with an
// RGB surface in each layer's colour, which the user may change in the surface window; the
// table follows the model's layers and is kept in the drawing file's model section.
#pragma once

#include <cstdint>

struct Snapper;
struct SurfaceTable;
struct SurfaceRecord;
struct ACad3LayerRec;

void InitACad3SurfacesClass();

// The holder when it is there and alive, else null.
Snapper* GetACad3Surfaces();
// The holder, made with a surface for every layer of the current model; null when the model
// has no layer.
Snapper* GetOrMakeACad3Surfaces();
// The layer's surface in the object's own table (made when it has none): a copy of `source`'s
// surface of that name when there is one, else a plain one in the layer's colour; a surface the
// table has stays.
void PutACad3LayerSurface(Snapper* obj, const ACad3LayerRec* layer, const SurfaceTable* source);
// The holder's table, or null.
SurfaceTable* GetACad3SurfaceTable();
// The surface window on the holder (nothing without one), showing the named layer's surface when
// a name is given.
void OpenACad3LayerSurfaces(const char* layer);
// The colour of the layer's surface in the holder, or `fallback` when there is none or it is no
// plain colour.
uint32_t GetACad3LayerSurfaceRgb(const char* layer, uint32_t fallback);
// The layer's surface made again in its colour (a colour chosen in the layer dialog wins).
void ResetACad3LayerSurface(const ACad3LayerRec* layer);
// A plain surface in the layer's colour, named after it.
SurfaceRecord* NewACad3LayerSurface(const ACad3LayerRec* layer);
// Each surface of `source` whose name `target` lacks moves into `target` and leaves `source`;
// the surfaces `target` has stay.
void CopyMissingSurfaces(SurfaceTable* target, SurfaceTable* source);
// A table read from a drawing file joins the holder's (made when there is none); the table is
// used up.
void MergeACad3SurfaceTable(SurfaceTable* table);

// Whose surface of the layer gives a 3D primitive of the object its look: the object's own
// table when it has the layer, else the holder's; null when neither has it (a plain colour then).
const Snapper* PickACad3SurfaceOwner(const Snapper* obj, const Snapper* holder, const char* layer);
// The owner's surface of the layer on the primitive, with "local auto axis" as the mapping of a
// texture that has none of its own.
void ApplyACad3LayerSurface(const Snapper* owner, uint32_t primitive, const char* layer);
// The 3D views drawn again with the layers' surfaces as they are now: the objects' 3D is built
// from them each time.
void RefreshACad3SurfaceLooks();

// The model section's part: the holder's table, or the form of none (read back through
// MergeACad3SurfaceTable).
void SaveACad3Surfaces();
