// The placement of a block's entities through the inserts they are drawn through: one stack for
// every walker (graphs, 3D, use counts, exports). Each element holds the whole transform from
// the block's coordinates to the drawing's, the insert and the layer its "0" entities take,
// and the stack answers whether a block is being expanded already, so that a block that
// inserts itself is drawn once.
#pragma once

#include <cstdint>

#include "std/common/acad/colour.h"
#include "std/common/acad/model.h"

// An affine transform: p' = m[i][0] x + m[i][1] y + m[i][2] z + m[i][3].
struct ACad3Transform {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    ACad3Point Apply(const ACad3Point& p) const;
    ACad3Transform Then(const ACad3Transform& inner) const;  // this after inner
};

struct ACad3InsertElement {
    ACad3Transform forward;
    const ACad3Ent* insert = nullptr;
    const ACad3LayerRec* insertLayer = nullptr;
    const ACad3BlockRec* block = nullptr;
};

// The current element (the drawing's own at the bottom, never popped).
const ACad3InsertElement& GetInsertTransform();
// Enters an insert's block, in the MINSERT cell (column, row): the extrusion's plane, the
// insertion point, the rotation, the cell's offset, the scales and the block's base point, in
// that order from the outside. 0 (nothing pushed) when the block is being expanded already.
int32_t PushInsertContext(const ACad3Ent* insert, const ACad3BlockRec* block, int32_t column,
                          int32_t row, const ACad3LayerRec* insertLayer);
void PopInsertContext();
void ClearInsertTransforms();
int32_t IsBlockBeingExpanded(const ACad3BlockRec* block);
// The colour context of the innermost insert.
ACad3InsertContext GetInsertColorContext();
// The layer an entity takes: its own, or for layer "0" inside an insert the insert's.
const ACad3LayerRec* GetEntityLayer(const ACad3Ent* ent);

// What an insert or a dimension draws, for the walks of a drawing (its plan and its 3D): an
// insert's block through each of its cells, then the insert's attributes, which stand where their
// own coordinates put them; a dimension's block, whose lines are in world coordinates, placed as
// they are. `entities` walks a list of entities, inside a cell on the insert stack (a block being
// expanded already is not entered); `full` stops the cells, and `entered` counts each one tried.
template <class Entities, class Full, class Entered>
void WalkACad3Insert(const ACad3Ent* e, Entities entities, Full full, Entered entered)
{
    const ACad3Payload& p = *e->payload;
    auto* block = GetItemAs<ACad3BlockRec>(p.block, kACad3BlockItem);
    auto cell = [&](const ACad3Ent* insert, int32_t column, int32_t row) {
        if (full()) return;
        entered();
        if (!PushInsertContext(insert, block, column, row, GetEntityLayer(insert))) return;
        entities(block->ents);
        PopInsertContext();
    };
    if (e->header.kind == kACad3Insert) {
        if (block) {
            const int32_t rows = p.i[0] > 1 ? p.i[0] : 1, columns = p.i[1] > 1 ? p.i[1] : 1;
            for (int32_t row = 0; row < rows && !full(); row++)
                for (int32_t column = 0; column < columns && !full(); column++)
                    cell(e, column, row);
        }
        entities(p.attribs);
        return;
    }
    if (!block) return;
    ACad3Ent place;
    place.header = e->header;
    place.header.extrusion = {0, 0, 1};
    place.payload.reset(new ACad3Payload);
    place.payload->d[0] = place.payload->d[1] = place.payload->d[2] = 1;
    place.payload->p[0] = block->base;
    cell(&place, 0, 0);
}
