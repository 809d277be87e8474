// The colours of imported drawings: the AutoCAD colour index palette, and which colour number an
// entity finally shows (its own, its layer's, its insert's, or the drawing's forced colour).
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "std/common/acad/model.h"

// The palette colour of an index; black for 0, 7 and anything outside 1 to 255.
rgb GetACIColor(int32_t index);
rgb GetACad3LayerColor(const ACad3LayerRec* layer);

// The innermost insert an entity is drawn through (none at the top level).
struct ACad3InsertContext {
    int32_t inside = 0;
    const ACad3Ent* insert = nullptr;
    const ACad3LayerRec* insertLayer = nullptr;
};

enum ACad3ColorSource : int32_t {
    kACad3ColorFromLayer = 1,
    kACad3ColorFromEntity = 3,
    kACad3ColorFromDrawing = 4,
};

// The source of an entity's colour and the record that carries it (a layer, an entity or the
// drawing).
int32_t ResolveACad3EntColor(const ACad3Ent* ent, const ACad3LayerRec* layer,
                             const ACad3DrawingRec* drawing, const ACad3InsertContext& context,
                             const void** carrier);
int32_t GetACad3EntColorIndex(const ACad3Ent* ent, const ACad3LayerRec* layer,
                              const ACad3DrawingRec* drawing, const ACad3InsertContext& context);
rgb GetACad3EntRgb(const ACad3Ent* ent, const ACad3LayerRec* layer, const ACad3DrawingRec* drawing,
                   const ACad3InsertContext& context);
