// The colour index palette and the colour rules of imported entities.
#include "std/common/acad/colour.h"

namespace {

// Indexed directly by colour number, with no offset. Five entries stand on a line, so index 10
// opens the third line; inserting or dropping an entry would shift all later colours.
const uint8_t kPalette[256][3] = {
    {0, 0, 0},       {255, 0, 0},     {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
    {0, 0, 255},     {255, 0, 255},   {0, 0, 0},       {132, 130, 132}, {198, 195, 198},
    {255, 0, 0},     {255, 125, 123}, {206, 0, 0},     {206, 101, 99},  {156, 0, 0},
    {156, 77, 74},   {123, 0, 0},     {123, 60, 57},   {74, 0, 0},      {74, 36, 33},
    {255, 60, 0},    {255, 158, 123}, {206, 48, 0},    {206, 125, 99},  {156, 36, 0},
    {156, 93, 74},   {123, 28, 0},    {123, 77, 57},   {74, 16, 0},     {74, 44, 33},
    {255, 125, 0},   {255, 190, 123}, {206, 101, 0},   {206, 154, 99},  {156, 77, 0},
    {156, 113, 74},  {123, 60, 0},    {123, 93, 57},   {74, 36, 0},     {74, 56, 33},
    {255, 190, 0},   {255, 223, 123}, {206, 154, 0},   {206, 178, 99},  {156, 113, 0},
    {156, 134, 74},  {123, 93, 0},    {123, 109, 57},  {74, 56, 0},     {74, 65, 33},
    {255, 255, 0},   {255, 255, 123}, {206, 207, 0},   {206, 207, 99},  {156, 154, 0},
    {156, 154, 74},  {123, 125, 0},   {123, 125, 57},  {74, 77, 0},     {74, 77, 33},
    {189, 255, 0},   {222, 255, 123}, {156, 207, 0},   {181, 207, 99},  {115, 154, 0},
    {132, 154, 74},  {90, 125, 0},    {107, 125, 57},  {57, 77, 0},     {66, 77, 33},
    {123, 255, 0},   {189, 255, 123}, {99, 207, 0},    {156, 207, 99},  {74, 154, 0},
    {115, 154, 74},  {57, 125, 0},    {90, 125, 57},   {33, 77, 0},     {57, 77, 33},
    {57, 255, 0},    {156, 255, 123}, {49, 207, 0},    {123, 207, 99},  {33, 154, 0},
    {90, 154, 74},   {24, 125, 0},    {74, 125, 57},   {16, 77, 0},     {41, 77, 33},
    {0, 255, 0},     {123, 255, 123}, {0, 207, 0},     {99, 207, 99},   {0, 154, 0},
    {74, 154, 74},   {0, 125, 0},     {57, 125, 57},   {0, 77, 0},      {33, 77, 33},
    {0, 255, 57},    {123, 255, 156}, {0, 207, 49},    {99, 207, 123},  {0, 154, 33},
    {74, 154, 90},   {0, 125, 24},    {57, 125, 74},   {0, 77, 16},     {33, 77, 41},
    {0, 255, 123},   {123, 255, 189}, {0, 207, 99},    {99, 207, 156},  {0, 154, 74},
    {74, 154, 115},  {0, 125, 57},    {57, 125, 90},   {0, 77, 33},     {33, 77, 57},
    {0, 255, 189},   {123, 255, 222}, {0, 207, 156},   {99, 207, 181},  {0, 154, 115},
    {74, 154, 132},  {0, 125, 90},    {57, 125, 107},  {0, 77, 57},     {33, 77, 66},
    {0, 255, 255},   {123, 255, 255}, {0, 207, 206},   {99, 207, 206},  {0, 154, 156},
    {74, 154, 156},  {0, 125, 123},   {57, 125, 123},  {0, 77, 74},     {33, 77, 74},
    {0, 190, 255},   {123, 223, 255}, {0, 154, 206},   {99, 178, 206},  {0, 113, 156},
    {74, 134, 156},  {0, 93, 123},    {57, 109, 123},  {0, 56, 74},     {33, 65, 74},
    {0, 125, 255},   {123, 190, 255}, {0, 101, 206},   {99, 154, 206},  {0, 77, 156},
    {74, 113, 156},  {0, 60, 123},    {57, 93, 123},   {0, 36, 74},     {33, 56, 74},
    {0, 60, 255},    {123, 158, 255}, {0, 48, 206},    {99, 125, 206},  {0, 36, 156},
    {74, 93, 156},   {0, 28, 123},    {57, 77, 123},   {0, 16, 74},     {33, 44, 74},
    {0, 0, 255},     {123, 125, 255}, {0, 0, 206},     {99, 101, 206},  {0, 0, 156},
    {74, 77, 156},   {0, 0, 123},     {57, 60, 123},   {0, 0, 74},      {33, 36, 74},
    {57, 0, 255},    {156, 125, 255}, {49, 0, 206},    {123, 101, 206}, {33, 0, 156},
    {90, 77, 156},   {24, 0, 123},    {74, 60, 123},   {16, 0, 74},     {41, 36, 74},
    {123, 0, 255},   {189, 125, 255}, {99, 0, 206},    {156, 101, 206}, {74, 0, 156},
    {115, 77, 156},  {57, 0, 123},    {90, 60, 123},   {33, 0, 74},     {57, 36, 74},
    {189, 0, 255},   {222, 125, 255}, {156, 0, 206},   {181, 101, 206}, {115, 0, 156},
    {132, 77, 156},  {90, 0, 123},    {107, 60, 123},  {57, 0, 74},     {66, 36, 74},
    {255, 0, 255},   {255, 125, 255}, {206, 0, 206},   {206, 101, 206}, {156, 0, 156},
    {156, 77, 156},  {123, 0, 123},   {123, 60, 123},  {74, 0, 74},     {74, 36, 74},
    {255, 0, 189},   {255, 125, 222}, {206, 0, 156},   {206, 101, 181}, {156, 0, 115},
    {156, 77, 132},  {123, 0, 90},    {123, 60, 107},  {74, 0, 57},     {74, 36, 66},
    {255, 0, 123},   {255, 125, 189}, {206, 0, 99},    {206, 101, 156}, {156, 0, 74},
    {156, 77, 115},  {123, 0, 57},    {123, 60, 90},   {74, 0, 33},     {74, 36, 57},
    {255, 0, 57},    {255, 125, 156}, {206, 0, 49},    {206, 101, 123}, {156, 0, 33},
    {156, 77, 90},   {123, 0, 24},    {123, 60, 74},   {74, 0, 16},     {74, 36, 41},
    {49, 48, 49},    {90, 89, 90},    {132, 134, 132}, {173, 174, 173}, {214, 214, 214},
    {255, 255, 255},
};

}  // namespace

// Whatever lies outside 1 to 255 comes out black instead of reading beyond the table. That covers
// 0 and 256, which callers are expected to resolve to a real index first.
rgb GetACIColor(int32_t index)
{
    if (index < 1 || index > 255) return MakeRgb(0, 0, 0);
    return MakeRgb(kPalette[index][0], kPalette[index][1], kPalette[index][2]);
}

// A missing layer is treated as index 0 and so gives black.
rgb GetACad3LayerColor(const ACad3LayerRec* layer) { return GetACIColor(layer ? layer->color : 0); }

// Decides who supplies the colour, not the colour itself. The return value tells what type carrier
// points to: a drawing, a layer, or an entity, which may be the insert instead of ent. The carrier
// can be null when the layer or entity concerned is missing. Example inside an insert of colour 3
// on a layer of colour 5: an entity of colour 7 keeps 7, one of colour 0 gets 3, and one of colour
// 256 on layer "0" gets 5.
int32_t ResolveACad3EntColor(const ACad3Ent* ent, const ACad3LayerRec* layer,
                             const ACad3DrawingRec* drawing, const ACad3InsertContext& context,
                             const void** carrier)
{
    const void* by = nullptr;
    int32_t source = kACad3ColorFromEntity;
    const int32_t c = ent ? ent->header.color : 0;
    const ACad3Ent* insert = context.insert;
    // Tested first, so a forced colour overrides entity, layer and insert alike. Zero counts as
    // forced; only a negative value leaves the other rules in effect.
    if (drawing && drawing->forceColor >= 0) {
        source = kACad3ColorFromDrawing;
        by = drawing;
    } else if (!context.inside || !insert) {
        // Outside an insert only 256 is special. Colour 0 has no insert to take from, so the
        // entity stays the carrier and its index remains 0.
        if (c == 256) {
            source = kACad3ColorFromLayer;
            by = layer;
        } else {
            by = ent;
        }
    } else if (c == 256) {
        // Layer "0" inside an insert stands for the insert's layer. This holds even when the
        // insert has a colour of its own, which is not consulted here.
        if (layer && layer->name == "0") {
            source = kACad3ColorFromLayer;
            by = context.insertLayer;
        } else if (layer && layer->color != 0) {
            // An ordinary layer with a colour keeps it inside the insert, so an entity on a layer
            // of colour 2 gets 2 whatever the insert has.
            source = kACad3ColorFromLayer;
            by = layer;
        } else if (insert->header.color == 256) {
            // Reached when the layer is missing or its colour is 0: the entity then follows the
            // insert, by the same two steps as colour 0 below.
            source = kACad3ColorFromLayer;
            by = context.insertLayer;
        } else {
            by = insert;
        }
    } else if (c == 0) {
        // The entity takes the insert's colour; if the insert itself is set to 256, that means the
        // layer the insert lies on. An insert of colour 0 is returned as it is, and its index
        // comes out as 0.
        if (insert->header.color == 256) {
            source = kACad3ColorFromLayer;
            by = context.insertLayer;
        } else {
            by = insert;
        }
    } else {
        by = ent;
    }
    // The carrier is optional, for callers that need only the kind of source.
    if (carrier) *carrier = by;
    return source;
}

// Turns the carrier into an index, with 0 where there is none. The value 256 of an entity or
// insert is never returned from here, because ResolveACad3EntColor sends those cases to a layer.
int32_t GetACad3EntColorIndex(const ACad3Ent* ent, const ACad3LayerRec* layer,
                              const ACad3DrawingRec* drawing, const ACad3InsertContext& context)
{
    const void* by = nullptr;
    // The casts rely on the returned source matching the carrier's type, so a new source needs its
    // own case here as well as in ResolveACad3EntColor.
    switch (ResolveACad3EntColor(ent, layer, drawing, context, &by)) {
    case kACad3ColorFromDrawing:
        // No null test is needed: this source is only chosen once the drawing is known to exist.
        return static_cast<const ACad3DrawingRec*>(by)->forceColor;
    case kACad3ColorFromLayer:
        return by ? static_cast<const ACad3LayerRec*>(by)->color : 0;
    default:
        // Serves both the entity's own colour and one taken from the insert, as both are ACad3Ent.
        return by ? static_cast<const ACad3Ent*>(by)->header.color : 0;
    }
}

// An unresolved index of 0, from a missing layer or a colour 0 outside an insert, ends up black
// through GetACIColor.
rgb GetACad3EntRgb(const ACad3Ent* ent, const ACad3LayerRec* layer, const ACad3DrawingRec* drawing,
                   const ACad3InsertContext& context)
{
    return GetACIColor(GetACad3EntColorIndex(ent, layer, drawing, context));
}
