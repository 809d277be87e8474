// Pictures of a few objects of the drawing, drawn exactly as the drawing window draws them but in
// their printed look: into an enhanced metafile file, or into a bitmap (a DIB, or a BMP file) of
// a given size or at a given scale. Each call builds a private canvas window and view on the
// output, moves the objects into it, draws them and puts every object back into the view it came
// from; the drawing window's selection is kept.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/basic/hash.h"

struct Snapper;

// Nothing is written without a pixel window in the current view, or when the metafile, the
// window or its view cannot be made.
void ExportObjectsToEmf(const char* fileName, HashSet* set);
// 1 after the export when the set exists and is not empty, else 0.
int32_t ExportObjectsToEmfIfAny(const char* fileName, HashSet* set);

// A DIB of w x h pixels (the caller frees it with ZrFreeDIB), or null.
DibHandle RenderObjectsToDIB(HashSet* set, int32_t width, int32_t height, int32_t centre);
// The area (origin, size in metres) at scale 1:n; the picture's size follows from them.
DibHandle RenderObjectsAtScale(HashSet* set, double originX, double originY, float width,
                               float height, double n);
// The printable objects of the drawing window, centred; null when there are none.
DibHandle RenderDrawingToDIB(int32_t width, int32_t height);
// 0 when nothing was rendered, else the BMP writer's result.
int32_t SaveDrawingBitmap(const char* path, int32_t width, int32_t height);
// The printable objects of the snapper's connected set, centred; null for a null snapper.
DibHandle RenderGroupToDIB(Snapper* obj, int32_t width, int32_t height);
int32_t SaveGroupBitmap(const char* path, Snapper* obj, int32_t width, int32_t height);
